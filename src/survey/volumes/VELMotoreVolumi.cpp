// The volume engine between two models: loading, sorting, refinement of each model with
// the other's vertices, the overlay, the prisms and the totals of the volume register.
#include "survey/volumes/VELFunzioniVolumi.h"

#include "foundation/CADFunzioni.h"
#include "foundation/CADGlobali.h"
#include "foundation/FinestraAttesa.h"
#include "foundation/Messaggi.h"
#include "platform/Interfaccia.h"
#include "platform/RiservaMemoria.h"
#include "platform/Tabella.h"
#include "platform/Traduzione.h"
#include "survey/base/IndiciVolumi.h"
#include "survey/base/VELFunzioniGeometria.h"
#include "survey/jobs/FunzioniDBase.h"
#include "survey/volumes/PezziVolume.h"
#include "survey/volumes/VELCellaInserimento.h"
#include "survey/volumes/VELCellaVolumi.h"
#include "survey/volumes/VELGeometriaVolumi.h"
#include "survey/volumes/VELSovrapposizione.h"

#include <malloc.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <chrono>
#include <cmath>
#include <functional>
#include <future>
#include <new>
#include <optional>
#include <system_error>

namespace {

constexpr double Tol = TolleranzaGeometrica;
// Work lists up to this long are searched by walking them.
constexpr int LavoroSenzaIndice = 16;

// Trimmed, with the letters a to z upper-cased.
QString Normalizza(const QString& testo) {
    QString s = testo.trimmed();
    for (qsizetype i = 0; i < s.size(); ++i)
        if (s.at(i) >= u'a' && s.at(i) <= u'z')
            s[i] = QChar(s.at(i).unicode() - u'a' + u'A');
    return s;
}

TriangoloModello CreaTriangolo(const double x[3], const double y[3], const double z[3],
                               int origine) {
    const std::array<int, 3> o = OrdineVerticiPerX(x[0], x[1], x[2]);
    TriangoloModello t;
    for (int k = 0; k < 3; ++k)
        t.X[k] = x[o[size_t(k)]], t.Y[k] = y[o[size_t(k)]], t.Z[k] = z[o[size_t(k)]];
    t.Origine = origine;
    return t;
}

// A model: its triangles; once they are refined, the triangles as loaded, whose planes the
// refined ones lie in; the number of each one loaded among the model's input triangles (from
// 1, those left out counted too), which its pieces carry; and the sum of their plan areas. Once
// sorted, the loaded triangles are numbered by their place in the list.
struct Modello {
    QString Colonna;
    std::vector<TriangoloModello> Triangoli;
    std::vector<TriangoloModello> Piani;
    std::vector<qint32> Falde;
    qint32 Letti = 0;
    double Area = 0;
};

// The triangles of a caller's list.
class TriangoliDaLista : public TriangoliDaCaricare {
  public:
    explicit TriangoliDaLista(const std::vector<ITri>& lista) : Lista(lista) {}
    int Conta() const override { return int(Lista.size()); }
    bool Leggi(int i, TriangoloDaCaricare& t) const override {
        const ITri& r = Lista[size_t(i)];
        t = {{r.XA, r.XB, r.XC}, {r.YA, r.YB, r.YC}, {r.ZA, r.ZB, r.ZC}, r.QUOTA};
        return true;
    }
    std::array<QString, 3> Nomi(int i) const override {
        const ITri& r = Lista[size_t(i)];
        return {r.VERTICE_A, r.VERTICE_B, r.VERTICE_C};
    }

  private:
    const std::vector<ITri>& Lista;
};

// The rows of an open triangle table from a row on; deleted rows hold no triangle.
class TriangoliDaTabella : public TriangoliDaCaricare {
  public:
    TriangoliDaTabella(const Tabella& tabella, int primaRiga)
        : T(tabella), Prima(std::max(primaRiga, 0)), Quota(tabella.PosizioneCampo("QUOTA")) {
        for (int k = 0; k < 3; ++k) {
            const QString lettera(QChar(u'A' + k));
            Vertici[k] = tabella.PosizioneCampo("VERTICE_" + lettera);
            XYZ[k][0] = tabella.PosizioneCampo("X" + lettera);
            XYZ[k][1] = tabella.PosizioneCampo("Y" + lettera);
            XYZ[k][2] = tabella.PosizioneCampo("Z" + lettera);
        }
    }
    int Conta() const override { return std::max(0, T.ContaRecord() - Prima); }
    bool Leggi(int i, TriangoloDaCaricare& t) const override {
        const int riga = Prima + i;
        if (T.Cancellato(riga))
            return false;
        t.Modello = T.LeggiTesto(riga, Quota);
        for (int k = 0; k < 3; ++k) {
            t.X[k] = T.LeggiReale(riga, XYZ[k][0]);
            t.Y[k] = T.LeggiReale(riga, XYZ[k][1]);
            t.Z[k] = T.LeggiReale(riga, XYZ[k][2]);
        }
        return true;
    }
    std::array<QString, 3> Nomi(int i) const override {
        const int riga = Prima + i;
        return {T.LeggiTesto(riga, Vertici[0]), T.LeggiTesto(riga, Vertici[1]),
                T.LeggiTesto(riga, Vertici[2])};
    }

  private:
    const Tabella& T;
    int Prima, Quota;
    int Vertici[3], XYZ[3][3];
};

// The job's own triangle table, held only while the triangles load (at a million triangles
// a model it fills a gigabyte).
class TriangoliDelLavoro : public TriangoliDaCaricare {
  public:
    bool Apri(const QString& lavoro) {
        if (ApriTabella(Propria, GlobaliLavoro.CartellaLavori + lavoro + QStringLiteral(".vet")) !=
            0)
            return false;
        Righe.emplace(Propria, 0);
        return true;
    }
    int Conta() const override { return Righe ? Righe->Conta() : 0; }
    bool Leggi(int i, TriangoloDaCaricare& t) const override { return Righe && Righe->Leggi(i, t); }
    std::array<QString, 3> Nomi(int i) const override {
        return Righe ? Righe->Nomi(i) : std::array<QString, 3>{};
    }
    void Caricati() const override {
        Righe.reset();
        ChiudiTabella(Propria);
    }

  private:
    // Let go by Caricati, which the engine calls on the source it only reads.
    mutable Tabella Propria;
    mutable std::optional<TriangoliDaTabella> Righe;
};

// A failure: the wait window closed, the default cursor back, the message shown.
int Fallisci(int esito, const QString& messaggio) {
    AggiornaFinestraAttesa(AttesaChiudi, 0, QString());
    UI().CursoreAttesa(false);
    MostraMessaggio(messaggio, MB_OK | MB_ICONWARNING);
    return esito;
}

// What the engine's other threads free stays in heaps of their own, where this thread's
// later work cannot reuse it: it goes back to the system once they are done, or the
// process would hold it twice (at a million triangles, some hundred megabytes).
void RestituisciMemoriaLibera() {
    malloc_trim(0);
}

// Even so, at the peak the threads' heaps hold memory this thread has already freed there:
// every thread of the process shares one heap, which measured no slower for the engine and
// keeps a million-triangle computation about 150 MB smaller.
void UnSoloHeapPerTuttiIFili() {
    static const bool fatto = mallopt(M_ARENA_MAX, 1) == 1;
    (void)fatto;
}

// The wait window of the computation, its caption telling that Esc stops it (the window
// is narrow: the program's name would leave no room for it).
void ApriAttesa() {
    AggiornaFinestraAttesa(AttesaApri, 100, Traduci("Caricamento dati..."));
    AggiornaFinestraAttesa(AttesaTitolo, 0, Traduci("(Premere ESC per terminare)"));
}

// Positions already known to have a vertex of the model within the merge distance, by
// their exact coordinates: a vertex comes again in each of its half dozen triangles, a few
// thousand triangles apart in the sorted list, where the index of the model's vertices
// would read a place anywhere in a table of the model's size. What is known stays true, as
// vertices are only added; a position met again but forgotten (two share a slot) only goes
// to the index. Only finite coordinates are kept: the index finds no vertex at a NaN or an
// infinity, not even one added there.
class PosizioniNote {
  public:
    bool Nota(double x, double y) const {
        const Voce& v = Voci[Slot(x, y)];
        return v.X == std::bit_cast<quint64>(x) && v.Y == std::bit_cast<quint64>(y) && v.X != Vuota;
    }
    void Annota(double x, double y) {
        if (std::isfinite(x) && std::isfinite(y))
            Voci[Slot(x, y)] = {std::bit_cast<quint64>(x), std::bit_cast<quint64>(y)};
    }

  private:
    static constexpr int Bit = 13;
    // A NaN: no position kept has it.
    static constexpr quint64 Vuota = 0x7FF8000000000000ULL;
    struct Voce {
        quint64 X = Vuota, Y = Vuota;
    };
    static size_t Slot(double x, double y) {
        const quint64 k = std::bit_cast<quint64>(x) * 0x9E3779B97F4A7C15ULL ^
                          std::bit_cast<quint64>(y) * 0xC2B2AE3D27D4EB4FULL;
        return size_t(k >> (64 - Bit));
    }
    std::vector<Voce> Voci = std::vector<Voce>(size_t(1) << Bit);
};

// The distinct vertices of a model (none within the merge distance in X and Y of an earlier
// one), in the order of its triangles.
class VerticiModello {
  public:
    explicit VerticiModello(double fusione) : Fusione(fusione) {}
    void Costruisci(const std::vector<TriangoloModello>& triangoli, AvanzamentoAttesa& gauge,
                    int& passo) {
        // Only the building asks for the vertices by position: the index goes back when it
        // is done, as the two models' vertices are held at once.
        IndicePuntiVicini vicini(Fusione);
        // A triangulation has about half as many vertices as triangles.
        vicini.Riserva(triangoli.size());
        PosizioniNote note;
        X.clear(), Y.clear();
        for (const TriangoloModello& t : triangoli) {
            for (int k = 0; k < 3; ++k) {
                if (note.Nota(t.X[k], t.Y[k]))
                    continue;
                if (vicini.Cerca(t.X[k], t.Y[k]) < 0) {
                    vicini.Aggiungi(t.X[k], t.Y[k]);
                    X.push_back(t.X[k]), Y.push_back(t.Y[k]);
                }
                note.Annota(t.X[k], t.Y[k]);
            }
            gauge.Posizione(++passo);
        }
        Griglia.Prepara(int(X.size()), 0, [&](int i, double* x, double* y) {
            x[0] = x[1] = x[2] = X[size_t(i)];
            y[0] = y[1] = y[2] = Y[size_t(i)];
        });
    }
    // The vertices inside the triangle or on its border, in list order: those filed in the
    // cells the grown triangle meets that the point test takes. A vertex is filed in one
    // cell, so it comes once, with no mark to keep; the few taken are then put in order.
    // Most vertices met lie off the triangle's box grown by MargineRiquadri, where the point
    // test can only say no: such a vertex is neither within the tolerance of a corner nor
    // inside the triangle, and the test's own box refuses it. They are passed over first, so
    // the sides are worked out only for a triangle with a vertex near it.
    const std::vector<int>& Dentro(const TriangoloModello& t) {
        Trovati.clear();
        const double x0 = std::min({t.X[0], t.X[1], t.X[2]}) - MargineRiquadri;
        const double x1 = std::max({t.X[0], t.X[1], t.X[2]}) + MargineRiquadri;
        const double y0 = std::min({t.Y[0], t.Y[1], t.Y[2]}) - MargineRiquadri;
        const double y1 = std::max({t.Y[0], t.Y[1], t.Y[2]}) + MargineRiquadri;
        std::optional<LatiTriangolo> lati; // made for the first vertex near
        Griglia.PercorriForma(t.X, t.Y, 10 * Tol, [&](int i) {
            const double x = X[size_t(i)], y = Y[size_t(i)];
            if (x < x0 || x > x1 || y < y0 || y > y1)
                return;
            if (!lati)
                lati.emplace(t.X, t.Y);
            if (PuntoInTriangolo(x, y, t.X, t.Y, *lati))
                Trovati.push_back(i);
        });
        // Mostly none or one: no call to sort them.
        if (Trovati.size() > 1)
            std::sort(Trovati.begin(), Trovati.end());
        return Trovati;
    }
    std::vector<double> X, Y;

  private:
    double Fusione;
    GrigliaForme Griglia;
    std::vector<int> Trovati;
};

class MotoreVolumi {
  public:
    MotoreVolumi(const QString& modelloA, const QString& modelloB,
                 const RegoleSovrapposizione& regole)
        : Regole(regole) {
        A.Colonna = Normalizza(modelloA);
        B.Colonna = Normalizza(modelloB);
        // A design plane's triangle can make one cell of half a million points.
        Cella.Controllo = [this] { Gauge.ControllaEsc(); };
    }

    // The wait window is open from the start; the caller closes it.
    int Esegui(const TriangoliDaCaricare& triangoli, RigaTabella tabellaRisultati,
               PezziVolume& pezzi) {
        UnSoloHeapPerTuttiIFili();
        Sorgente = &triangoli;
        Carica();
        if (A.Triangoli.empty())
            return Fallisci(2, MessaggioVuoto(A.Colonna));
        if (B.Triangoli.empty())
            return Fallisci(3, MessaggioVuoto(B.Colonna));
        AggiornaFinestraAttesa(AttesaMessaggio, 0, Traduci("Ordinamento triangoli in corso..."));
        // The refined lists come about twice as long as the loaded ones: room for their keys
        // from the first sort on, so that the second writes again on the pages of the first.
        const size_t attesi = 2 * std::max(A.Triangoli.size(), B.Triangoli.size());
        MemoriaOrdine.Voci.reserve(attesi);
        MemoriaOrdine.Chiavi.reserve(attesi + 1);
        Ordina();
        NumeraCaricati();
        AggiornaFinestraAttesa(AttesaMessaggio, 0, Traduci("Elaborazione in corso..."));
        Affina();
        RestituisciMemoriaLibera();
        AggiornaFinestraAttesa(AttesaMessaggio, 0, Traduci("Ordinamento triangoli in corso..."));
        Ordina();
        // The sorts are done: their work memory goes before the overlay's peak.
        MemoriaOrdine = {};
        // Each piece gets its prisms and joins the sums as it is made, in the order made.
        const int tralasciati = SovrapponiModelli(
            {A.Triangoli, A.Piani, A.Falde}, {B.Triangoli, B.Piani, B.Falde}, pezzi, Gauge, Regole);
        RestituisciMemoriaLibera();
        if (tralasciati > 0)
            ScriviMessaggio(TraduciFormato(
                "Attenzione: %s parti esterne all'altro modello non calcolate: nessun incrocio "
                "le delimita",
                {QString::number(tralasciati)}));
        const TotaliVolumi& s = pezzi.Totali();
        if (tabellaRisultati.Tab &&
            !ScriviRigaRegistroVolumi(tabellaRisultati, {{"AREA_A", A.Area},
                                                         {"TRIANG_A", double(A.Triangoli.size())},
                                                         {"AREA_B", B.Area},
                                                         {"TRIANG_B", double(B.Triangoli.size())},
                                                         {"STERRO", s.Sterro},
                                                         {"RIPORTO", s.Riporto},
                                                         {"SCARTO", s.Sterro + s.Riporto},
                                                         {"A2D_STER", s.Area2DSterro},
                                                         {"A2D_RIP", s.Area2DRiporto},
                                                         {"A3DQ1_ST", s.Area1Sterro},
                                                         {"A3DQ1_RI", s.Area1Riporto},
                                                         {"A3DQ2_ST", s.Area2Sterro},
                                                         {"A3DQ2_RI", s.Area2Riporto}}))
            return Fallisci(1, Traduci("Attenzione: impossibile accedere al lavoro") +
                                   QStringLiteral("\n") + tabellaRisultati.Tab->Errore());
        return 0;
    }

  private:
    static QString MessaggioVuoto(const QString& colonna) {
        return TraduciFormato("Attenzione: lo strato/modello %s non contiene triangoli", {colonna});
    }

    // --- loading ---

    void Carica() {
        const int n = Sorgente->Conta();
        Riserva(size_t(n));
        Gauge.Massimo(n);
        TriangoloDaCaricare t;
        for (int i = 0; i < n; ++i) {
            if (Sorgente->Leggi(i, t))
                Prendi(t, i);
            Gauge.Posizione(i + 1);
            Gauge.Controlla();
        }
        Sorgente->Caricati();
    }

    // Room for every input triangle in each model's lists: what is not filled costs no
    // memory, and the lists never move while they are loaded.
    void Riserva(size_t n) {
        for (Modello* m : {&A, &B}) {
            m->Triangoli.reserve(n);
            m->Falde.reserve(n);
        }
    }

    // The vertex names of an input triangle as the messages show them.
    std::array<QString, 3> NomiNormalizzati(int posizione) const {
        const std::array<QString, 3> nomi = Sorgente->Nomi(posizione);
        std::array<QString, 3> normalizzati;
        for (size_t k = 0; k < 3; ++k)
            normalizzati[k] = Normalizza(nomi[k]);
        return normalizzati;
    }

    // A triangle of either model joins its list, unless it is a segment at the tolerance or
    // has an unknown elevation: neither makes a surface, and the other model's points would
    // get a made-up elevation in it. A thin sliver is a surface like any other: its
    // neighbours leave its strip to it, and leaving it out would lose the volume over the
    // strip; its exact area counts in the model's, where Heron's formula would give it none
    // under some 3.2e-4 m2.
    void Prendi(const TriangoloDaCaricare& letto, int posizione) {
        const QString& modello = ModelloNormalizzato(letto.Modello);
        Modello* m = modello == A.Colonna ? &A : modello == B.Colonna ? &B : nullptr;
        if (!m)
            return;
        ++m->Letti;
        const bool piatto = TriangoloDegenere(letto.X[0], letto.Y[0], letto.X[1], letto.Y[1],
                                              letto.X[2], letto.Y[2]);
        const bool ignota = std::any_of(letto.Z, letto.Z + 3, QuotaIgnota);
        if (piatto || ignota) {
            const std::array<QString, 3> nomi = NomiNormalizzati(posizione);
            ScriviMessaggio(TraduciFormato(
                piatto ? "Attenzione: triangolo di area nulla non considerato (%s: %s - %s - %s)"
                       : "Attenzione: triangolo con quota sconosciuta non considerato (%s: %s - "
                         "%s - %s)",
                {m->Colonna, nomi[0], nomi[1], nomi[2]}));
            return;
        }
        const double area = AreaPianaTriangolo(letto.X[0], letto.Y[0], letto.X[1], letto.Y[1],
                                               letto.X[2], letto.Y[2]);
        m->Falde.push_back(m->Letti);
        m->Triangoli.push_back(CreaTriangolo(letto.X, letto.Y, letto.Z, int(m->Triangoli.size())));
        m->Area += area;
    }

    // A model's triangles mostly follow one another: the name of the last one read is
    // normalised once for all of them.
    const QString& ModelloNormalizzato(const QString& letto) {
        if (letto != UltimoLetto) {
            UltimoLetto = letto;
            UltimoNormalizzato = Normalizza(letto);
        }
        return UltimoNormalizzato;
    }

    // --- sorting ---

    // The models' sorts share their work memory, and the room A's list leaves is where B's
    // sorted list goes: fewer new pages, each cleared by the system on first touch. The spare
    // room is let go after each pass, the rest once the refined triangles are sorted.
    void Ordina() {
        Gauge.Massimo(int(A.Triangoli.size() + B.Triangoli.size()));
        for (Modello* m : {&A, &B})
            OrdinaPerXeY(
                m->Triangoli, [](const TriangoloModello& t) { return t.X[0]; },
                [](const TriangoloModello& t) { return t.Y[0]; }, MemoriaOrdine);
        MemoriaOrdine.Ricambio = {};
        Gauge.Posizione(int(A.Triangoli.size() + B.Triangoli.size()));
    }

    // The loaded triangles take their place in the sorted list as their number, and their
    // input numbers follow them: the refined triangles and the pieces then find their
    // planes near one another.
    void NumeraCaricati() {
        for (Modello* m : {&A, &B}) {
            std::vector<qint32> falde(m->Falde.size());
            for (size_t i = 0; i < m->Triangoli.size(); ++i) {
                TriangoloModello& t = m->Triangoli[i];
                falde[i] = m->Falde[size_t(t.Origine)];
                t.Origine = int(i);
            }
            m->Falde = std::move(falde);
        }
    }

    // --- refinement ---

    // Every triangle of each model is cut by the vertices of the other model that lie in
    // it, so that no vertex of either lies strictly inside a triangle of the other. The
    // models are cut at once, B by a thread of its own where the system gives one; this
    // thread keeps the gauge and the polls of Esc.
    void Affina() {
        Gauge.Massimo(int(2 * (A.Triangoli.size() + B.Triangoli.size())));
        int passo = 0;
        VerticiModello diB(Regole.FusioneAffinamento), diA(Regole.FusioneAffinamento);
        diB.Costruisci(B.Triangoli, Gauge, passo);
        diA.Costruisci(A.Triangoli, Gauge, passo);
        std::vector<TriangoloModello> nuoviA, nuoviB;
        std::atomic<bool> fermo{false};
        TriangolazioneCella cellaB;
        cellaB.Controllo = [&] {
            if (fermo.load(std::memory_order_relaxed))
                throw InterruzioneVolumi{};
        };
        // B's triangles move the gauge and poll Esc from this thread, one step each as A's,
        // whether they were cut meanwhile or are waited for: the polls are the same at every
        // run, however the two threads share the time.
        std::atomic<int> fattiB{0};
        const auto affinaB = [&] {
            AffinaModello(B, diA, nuoviB, cellaB, [&] {
                cellaB.Controllo();
                fattiB.fetch_add(1, std::memory_order_relaxed);
            });
        };
        int vistiB = 0;
        const auto seguiB = [&] {
            for (const int fatti = fattiB.load(std::memory_order_relaxed); vistiB < fatti; ++vistiB)
                Gauge.Posizione(++passo);
        };
        std::future<void> b;
        try {
            b = std::async(std::launch::async, affinaB);
        } catch (const std::system_error&) {
        }
        // Leaving, on Esc or a want of memory too, the thread is stopped at its next triangle and
        // waited for.
        const struct Ferma {
            std::atomic<bool>& Fermo;
            std::future<void>& B;
            ~Ferma() {
                Fermo = true;
                if (B.valid())
                    B.wait();
            }
        } ferma{fermo, b};
        AffinaModello(A, diB, nuoviA, Cella, [&] { Gauge.Posizione(++passo); });
        if (b.valid()) {
            while (b.wait_for(std::chrono::milliseconds(20)) != std::future_status::ready)
                seguiB();
            b.get();
        } else {
            affinaB();
        }
        seguiB();
        A.Piani = std::move(A.Triangoli);
        A.Triangoli = std::move(nuoviA);
        B.Piani = std::move(B.Triangoli);
        B.Triangoli = std::move(nuoviB);
    }

    // The refined triangles of the model into `nuovi`, `avanza` called after each of its
    // triangles.
    void AffinaModello(const Modello& m, VerticiModello& altri,
                       std::vector<TriangoloModello>& nuovi, TriangolazioneCella& cella,
                       const std::function<void()>& avanza) const {
        nuovi.reserve(m.Triangoli.size() * 2);
        std::vector<TriangolazioneCella::Punto> lavoro;
        std::vector<std::array<int, 3>> inseriti;
        IndicePuntiVicini vicini(Regole.FusioneAffinamento);
        for (const TriangoloModello& t : m.Triangoli) {
            lavoro.clear();
            for (int k = 0; k < 3; ++k)
                lavoro.push_back({t.X[k], t.Y[k], t.Z[k]});
            vicini.Svuota();
            for (int i : altri.Dentro(t)) {
                const double x = altri.X[size_t(i)], y = altri.Y[size_t(i)];
                if (PresenteNelLavoro(lavoro, vicini, x, y))
                    continue;
                lavoro.push_back({x, y, t.Quota(x, y)});
                if (vicini.Conta() > 0)
                    vicini.Aggiungi(x, y);
            }
            // With no point of the other model in it the triangle is its own and only cell.
            // The cell triangulation would give it back, save on a sliver a few tenths of a
            // micrometre thick, where its search for a third vertex finds none and fails.
            if (lavoro.size() == 3) {
                nuovi.push_back(t);
                avanza();
                continue;
            }
            // Where the front finds no third vertex for an edge (points of the other model
            // nearly in line with a corner, or along a sliver's side), the cell is
            // triangulated by insertion, which cannot fail.
            const bool fronte = cella.Esegui(lavoro) == 0;
            if (!fronte)
                inseriti = TriangolaCellaPerInserimento(lavoro);
            for (const std::array<int, 3>& v : fronte ? cella.Triangoli() : inseriti) {
                double x[3], y[3], z[3];
                for (int k = 0; k < 3; ++k) {
                    const TriangolazioneCella::Punto& p = lavoro[size_t(v[size_t(k)])];
                    x[k] = p.X, y[k] = p.Y, z[k] = p.Z;
                }
                nuovi.push_back(CreaTriangolo(x, y, z, t.Origine));
            }
            avanza();
        }
    }

    // Whether a point within the merge distance in X and Y is already in the work list:
    // walked while the list is short, through the index once it grows.
    bool PresenteNelLavoro(const std::vector<TriangolazioneCella::Punto>& lavoro,
                           IndicePuntiVicini& vicini, double x, double y) const {
        if (vicini.Conta() == 0 && int(lavoro.size()) >= LavoroSenzaIndice)
            for (const TriangolazioneCella::Punto& p : lavoro)
                vicini.Aggiungi(p.X, p.Y);
        if (vicini.Conta() > 0)
            return vicini.Cerca(x, y) >= 0;
        return std::any_of(lavoro.begin(), lavoro.end(), [&](const TriangolazioneCella::Punto& p) {
            return std::abs(p.X - x) < Regole.FusioneAffinamento &&
                   std::abs(p.Y - y) < Regole.FusioneAffinamento;
        });
    }

    RegoleSovrapposizione Regole;
    Modello A, B;
    const TriangoliDaCaricare* Sorgente = nullptr;
    QString UltimoLetto, UltimoNormalizzato;
    AvanzamentoAttesa Gauge;
    TriangolazioneCella Cella;
    MemoriaOrdinePerXeY<TriangoloModello> MemoriaOrdine;
};

} // namespace

std::array<int, 3> OrdineVerticiPerX(double xa, double xb, double xc) {
    const double x[3] = {xa, xb, xc};
    const int a = (xa <= xb && xa <= xc) ? 0 : (xb <= xa && xb <= xc) ? 1 : 2;
    const int q = a == 0 ? 1 : 0, r = a == 2 ? 1 : 2;
    return x[q] < x[r] ? std::array{a, q, r} : std::array{a, r, q};
}

int CalcolaVolumiTraModelli(const QString& modelloA, const QString& modelloB,
                            const TriangoliDaCaricare& triangoli, RigaTabella tabellaRisultati,
                            PezziVolume& pezzi, const RegoleSovrapposizione& regole) {
    // The sorted, refined and indexed lists come and go by the hundred megabytes at a million
    // triangles: each new one takes the room of one let go. The room goes back to the system
    // on leaving, the engine's lists gone, and the pieces too where the computation failed.
    const RiusoMemoria riuso;
    int esito = 0;
    try {
        pezzi.Ricomincia();
        UI().CursoreAttesa(true);
        ApriAttesa();
        MotoreVolumi motore(modelloA, modelloB, regole);
        esito = motore.Esegui(triangoli, tabellaRisultati, pezzi);
        if (esito == 0)
            AggiornaFinestraAttesa(AttesaChiudi, 0, QString());
    } catch (const InterruzioneVolumi&) {
        esito = VolumiInterrotti;
        AggiornaFinestraAttesa(AttesaChiudi, 0, QString());
        UI().CursoreAttesa(false);
    } catch (const std::bad_alloc&) {
        // What was made is given back before the message asks for anything.
        pezzi.Svuota();
        esito = Fallisci(VolumiSenzaMemoria,
                         Traduci("Memoria insufficiente per il calcolo dei volumi"));
    }
    if (esito != 0)
        pezzi.Svuota();
    return esito;
}

int CalcolaVolumiTraModelli(const QString& modelloA, const QString& modelloB, const QString& lavoro,
                            const std::vector<ITri>* triangoli, RigaTabella tabellaTriangoli,
                            RigaTabella tabellaRisultati, PezziVolume& pezzi,
                            const RegoleSovrapposizione& regole) {
    if (triangoli)
        return CalcolaVolumiTraModelli(modelloA, modelloB, TriangoliDaLista(*triangoli),
                                       tabellaRisultati, pezzi, regole);
    if (tabellaTriangoli.Tab)
        return CalcolaVolumiTraModelli(
            modelloA, modelloB, TriangoliDaTabella(*tabellaTriangoli.Tab, tabellaTriangoli.Riga),
            tabellaRisultati, pezzi, regole);
    pezzi.Svuota();
    TriangoliDelLavoro propri;
    if (!propri.Apri(lavoro)) {
        UI().CursoreAttesa(true);
        return Fallisci(1, Traduci("Attenzione: impossibile accedere al lavoro"));
    }
    return CalcolaVolumiTraModelli(modelloA, modelloB, propri, tabellaRisultati, pezzi, regole);
}
