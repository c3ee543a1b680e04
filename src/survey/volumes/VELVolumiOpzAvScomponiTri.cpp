#include "survey/volumes/VELVolumiOpzAvScomponiTri.h"

#include "foundation/CADFunzioni.h"
#include "foundation/CADGlobali.h"
#include "foundation/Clessidra.h"
#include "foundation/FinestraAttesa.h"
#include "foundation/Messaggi.h"
#include "platform/CantiereBlocchi.h"
#include "platform/Percorsi.h"
#include "platform/SostituzioneFile.h"
#include "platform/Tabella.h"
#include "platform/Traduzione.h"
#include "survey/base/IndiciVolumi.h"
#include "survey/base/VELFunzioniGeometria.h"
#include "survey/base/VELServiziRichiesti.h"
#include "survey/dtm/VELTriangoli.h"
#include "survey/jobs/FunzioniDBase.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELGrigliaPiana.h"
#include "survey/jobs/VELImpostaLavoro.h"
#include "survey/jobs/VELLavori.h"
#include "survey/jobs/VELModelli.h"
#include "survey/jobs/VELRicerche.h"
#include "survey/jobs/VELTransazioneLavoro.h"
#include "survey/volumes/PezziVolume.h"
#include "survey/volumes/VELGeometriaVolumi.h"
#include "survey/volumes/VELSovrapposizione.h"
#include "survey/volumes/VELVolumiCalcola.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <map>
#include <mutex>
#include <thread>

namespace {

constexpr double TolleranzaProiezione = 1e-7;

int AvvisaProiezione(const char* testo, int esito) {
    MostraMessaggio(Traduci(QString::fromUtf8(testo)), MB_OK | MB_ICONWARNING);
    return esito;
}

QString Normalizzato(const QString& testo) {
    return testo.trimmed().toUpper();
}

// The job whose tables a run reads and writes.
struct LavoroProiezione {
    QString Nome, Cartella;
    QString File(const char* estensione) const { return Cartella + Nome + estensione; }
};

// The destination's points and triangles, held for the whole run; false when either cannot
// be had (the user told).
bool ApriTabelleProiezione(const LavoroProiezione& lavoro, Tabella& punti, Tabella& triangoli) {
    if (punti.Apri(lavoro.File(".vew")) && triangoli.Apri(lavoro.File(".vet")))
        return true;
    AvvisaProiezione("Attenzione: impossibile accedere al lavoro (1)", ProiezioneSenzaTabelle);
    return false;
}

// The points of the destination found as the scan of the table in "EST" order from its first
// row finds them: the first row, in that order (equal EST in record order), within the
// tolerance in "EST" and "NORD"; but a row east of the point that does not match ends the scan
// first. The rows within the tolerance come from a hash by position, and the end of the scan
// from the index on "EST".
class PuntiPerEst {
  public:
    explicit PuntiPerEst(const Tabella& punti) {
        const int num = punti.PosizioneCampo("NUM");
        const int est = punti.PosizioneCampo("EST"), nord = punti.PosizioneCampo("NORD");
        Vicini.Riserva(size_t(punti.ContaRecord()));
        for (int r = 0; r < punti.ContaRecord(); ++r)
            if (!punti.Cancellato(r))
                Aggiungi(r, punti.LeggiReale(r, est), punti.LeggiReale(r, nord),
                         punti.LeggiTesto(r, num));
    }
    int Cerca(double x, double y) const {
        int primo = -1;
        Vicini.PercorriVicini(x, y, [&](int i) {
            const Voce& v = Voci[size_t(i)];
            if (primo < 0 || v.Est < Voci[size_t(primo)].Est ||
                (v.Est == Voci[size_t(primo)].Est && i < primo))
                primo = i;
        });
        if (primo < 0)
            return -1;
        const Voce& trovato = Voci[size_t(primo)];
        if (trovato.Est > x && Indice.upper_bound(x)->second != trovato.Riga)
            return -1;
        return trovato.Riga;
    }
    // "XX" followed by the new row's record number, or the next number no point bears.
    QString NomeNuovo(int riga) const {
        for (qint64 n = Tabella::Recno(riga);; ++n) {
            const QString nome = QStringLiteral("XX") + QString::number(n);
            if (!Nomi.contains(nome))
                return nome;
        }
    }
    void Aggiungi(int riga, double est, double nord, const QString& nome) {
        Vicini.Aggiungi(est, nord);
        Voci.push_back({est, riga});
        Indice.emplace(est, riga);
        Nomi.insert(Normalizzato(nome));
    }

  private:
    struct Voce {
        double Est;
        int Riga;
    };
    IndicePuntiVicini Vicini{TolleranzaProiezione};
    std::vector<Voce> Voci;            // by the number the hash gives
    std::multimap<double, int> Indice; // equal EST in record order
    QSet<QString> Nomi;
};

// The final triangles and their points.
struct TriangoliProiettati {
    std::vector<Volumi::IPunti> Punti;
    std::vector<ITri> Triangoli;
};

// The overlay of the two models of the table, split where the surfaces cross, with prisms.
int SovrapponiModelli(const QString& m1, const QString& m2, Tabella& triangoli,
                      TriangoliProiettati& esito) {
    PezziVolume pezzi;
    const int motore =
        CalcolaVolumiTraModelli(m1, m2, QString(), nullptr, {&triangoli, 0}, {}, pezzi);
    if (motore != 0) {
        UI().CursoreAttesa(false);
        return AvvisaProiezione("Attenzione: errore durante la scomposizione dei triangoli",
                                ProiezioneFallita);
    }
    CreaTriangoliVolume(pezzi, esito.Punti, esito.Triangoli);
    CalcolaVolumiPrismi(esito.Triangoli);
    return ProiezioneFatta;
}

// The vertices of the triangles take the names of their points in the destination: a point
// within the tolerance of one of its rows (which gets the two elevations), else a new row.
// A vertex is matched to its point by name and, where names repeat, by position.
bool ScriviPuntiProiezione(Tabella& punti, const QString& m1, const QString& m2,
                           TriangoliProiettati& p) {
    PuntiPerEst indice(punti);
    QStringList altri;
    for (const QString& colonna : LeggiModelliPunti(&punti, QString()))
        if (Normalizzato(colonna) != m1 && Normalizzato(colonna) != m2)
            altri.append(colonna);
    bool scritto = true;
    QHash<QString, std::vector<int>> perNome;
    for (size_t i = 0; i < p.Punti.size() && scritto; ++i) {
        Volumi::IPunti& q = p.Punti[i];
        perNome[Normalizzato(q.Nome)].push_back(int(i));
        int r = indice.Cerca(q.X, q.Y);
        if (r >= 0) {
            scritto = punti.ScriviReale(r, m1, q.Z1) && punti.ScriviReale(r, m2, q.Z2);
            q.Nome = punti.LeggiTesto(r, "NUM").trimmed();
        } else {
            r = punti.Aggiungi();
            const QString nome = indice.NomeNuovo(r);
            scritto = punti.ScriviTesto(r, "NUM", nome) && punti.ScriviReale(r, "EST", q.X) &&
                      punti.ScriviReale(r, "NORD", q.Y) && punti.ScriviReale(r, m1, q.Z1) &&
                      punti.ScriviReale(r, m2, q.Z2);
            // A new point has no elevation in the models the projection does not touch.
            for (const QString& colonna : altri)
                scritto = scritto && punti.ScriviReale(r, colonna, QuotaSconosciuta);
            indice.Aggiungi(r, q.X, q.Y, nome);
            q.Nome = nome;
        }
        if (i % 1000 == 0)
            AggiornaFinestraAttesa(AttesaProgresso, int(i), QString());
    }
    if (!scritto)
        return false;
    // The points bear their names in the destination now; each vertex, still under the name
    // the overlay gave it, finds its point again.
    const auto rinomina = [&](QString& nome, double x, double y) {
        const auto trovati = perNome.constFind(Normalizzato(nome));
        if (trovati == perNome.constEnd())
            return;
        int scelto = trovati->front();
        for (int k : *trovati)
            if (std::abs(p.Punti[size_t(k)].X - x) < TolleranzaProiezione &&
                std::abs(p.Punti[size_t(k)].Y - y) < TolleranzaProiezione) {
                scelto = k;
                break;
            }
        nome = p.Punti[size_t(scelto)].Nome;
    };
    for (ITri& t : p.Triangoli) {
        rinomina(t.VERTICE_A, t.XA, t.YA);
        rinomina(t.VERTICE_B, t.XB, t.YB);
        rinomina(t.VERTICE_C, t.XC, t.YC);
    }
    return true;
}

// The last row written as the twin a second row can copy: its number in a table held in
// memory, whether there is one in a table written front to back.
int Gemella(const Tabella& tabella, bool scritta) {
    return scritta ? tabella.ContaRecord() - 1 : -1;
}

bool Gemella(const ScritturaTabella&, bool scritta) {
    return scritta;
}

// A triangle of the two surfaces as rows of the table: under the first model where its first
// surface is known, under the second where its second is, each with the cut and fill; the
// second row, where both are written, a copy of the first with its own elevations.
template <class Triangoli>
bool ScriviTriangoloModelli(Triangoli& tabella, const CampiTriangoloVolumi& campi, const ITri& t,
                            const QString& m1, const QString& m2) {
    const bool primo = QuotaConosciuta(t.ZA) && QuotaConosciuta(t.ZB) && QuotaConosciuta(t.ZC);
    if (primo && !ScriviTriangolo(tabella, campi, t, {t.ZA, t.ZB, t.ZC}, m1, true))
        return false;
    return !(QuotaConosciuta(t.ZR1) && QuotaConosciuta(t.ZR2) && QuotaConosciuta(t.ZR3)) ||
           ScriviTriangolo(tabella, campi, t, {t.ZR1, t.ZR2, t.ZR3}, m2, true,
                           Gemella(tabella, primo));
}

// The end of the writing of a run: the wait window closed, a failure told with its reason.
int EsitoScrittura(bool scritto, const QString& errore) {
    AggiornaFinestraAttesa(AttesaChiudi, 0, QString());
    if (scritto)
        return ProiezioneFatta;
    MostraErrore(errore.isEmpty() ? Traduci("Attenzione: impossibile accedere al lavoro (1)")
                                  : errore,
                 MB_OK | MB_ICONERROR);
    return ProiezioneSenzaTabelle;
}

// The triangle table as the projection leaves it, written to the work file `nuova`: the rows
// of the other models (those marked deleted dropped), then each triangle under the first model
// where its first surface is known and under the second where its second is, with cut and
// fill; stably sorted by "QUOTA".
// `avanzamento` is where the wait window's gauge stands when it begins.
bool ScriviTriangoliProiezione(Tabella& triangoli, const QString& m1, const QString& m2,
                               const std::vector<ITri>& nuovi, const QString& nuova,
                               int avanzamento) {
    const QString condizione =
        QStringLiteral(".NOT. DELETED() .AND. .NOT. (ALLTRIM(UPPER(QUOTA)) == \"%1\" .OR. "
                       "ALLTRIM(UPPER(QUOTA)) == \"%2\")")
            .arg(m1, m2);
    Tabella tabella;
    if (!triangoli.CopiaIn(nuova, condizione) || !tabella.Apri(nuova))
        return false;
    tabella.Riserva(tabella.ContaRecord() + 2 * int(nuovi.size()));
    const CampiTriangoloVolumi campi(tabella);
    bool scritto = true;
    for (size_t i = 0; i < nuovi.size() && scritto; ++i) {
        const ITri& t = nuovi[i];
        scritto = ScriviTriangoloModelli(tabella, campi, t, m1, m2);
        if (i % 1000 == 0)
            AggiornaFinestraAttesa(AttesaProgresso, avanzamento + int(i), QString());
    }
    scritto = scritto && tabella.Ordina(QStringLiteral("QUOTA"));
    return tabella.Chiudi() && scritto;
}

// The projection of the two models in the open tables of a job: the points in `punti`, in
// memory, and the triangle table as it is to be into the work file `nuova`; then `scrivi`
// lands the two, false with the reason in its argument. The refusals are told before anything
// is written, a failure of the writing with its reason.
int ProiettaTabelle(const QString& modello1, const QString& modello2, Tabella& punti,
                    Tabella& triangoli, const QString& nuova,
                    const std::function<bool(QString&)>& scrivi) {
    const QString m1 = Normalizzato(modello1), m2 = Normalizzato(modello2);
    if (m1.isEmpty() || punti.PosizioneCampo(m1) < 0)
        return AvvisaProiezione("Attenzione: impossibile accedere al primo strato/modello",
                                ProiezioneSenzaModello1);
    if (m2.isEmpty() || punti.PosizioneCampo(m2) < 0)
        return AvvisaProiezione("Attenzione: impossibile accedere al secondo strato/modello",
                                ProiezioneSenzaModello2);
    TriangoliProiettati proiettati;
    const int esito = SovrapponiModelli(m1, m2, triangoli, proiettati);
    if (esito != ProiezioneFatta)
        return esito;
    Clessidra clessidra;
    AggiornaFinestraAttesa(AttesaApri,
                           triangoli.ContaRecord() + int(proiettati.Punti.size()) +
                               int(proiettati.Triangoli.size()),
                           Traduci("Elaborazione in corso..."));
    bool scritto = ScriviPuntiProiezione(punti, m1, m2, proiettati) &&
                   ScriviTriangoliProiezione(triangoli, m1, m2, proiettati.Triangoli, nuova,
                                             int(proiettati.Punti.size()));
    // The table is read no more: the work file takes its place.
    triangoli.Abbandona();
    QString errore;
    if (scritto)
        scritto = scrivi(errore);
    else
        errore = punti.Errore();
    punti.Abbandona();
    QFile::remove(nuova);
    return EsitoScrittura(scritto, errore);
}

// The projection of the two models in the job's own tables: both written or neither.
int ProiettaNelLavoro(const QString& modello1, const QString& modello2,
                      const LavoroProiezione& lavoro) {
    Tabella punti, triangoli;
    if (!ApriTabelleProiezione(lavoro, punti, triangoli))
        return ProiezioneSenzaTabelle;
    const QString nuova = FileAppoggio(lavoro.Nome + SuffissoProiezione);
    return ProiettaTabelle(modello1, modello2, punti, triangoli, nuova, [&](QString& errore) {
        TransazioneLavoro transazione(lavoro.Nome, Traduci("Proiezione di modelli"),
                                      lavoro.Cartella);
        transazione.Aggiungi(punti);
        transazione.AggiungiCopiaFile(nuova, lavoro.File(".vet"));
        const bool confermata = transazione.Conferma();
        errore = transazione.Errore();
        return confermata;
    });
}

// The same in a new job's tables prepared in the scratch folder, which its own commit puts
// in place: each table simply written.
int ProiettaNelPreparato(const QString& m1, const QString& m2, const LavoroProiezione& nuovo) {
    Tabella punti, triangoli;
    if (!ApriTabelleProiezione(nuovo, punti, triangoli))
        return ProiezioneSenzaTabelle;
    const QString nuova = nuovo.File(SuffissoProiezione);
    return ProiettaTabelle(m1, m2, punti, triangoli, nuova, [&](QString& errore) {
        if (!punti.Chiudi()) {
            errore = punti.Errore();
            return false;
        }
        return SostituisciFile(nuova, RisolviPercorso(nuovo.File(".vet")), errore, false);
    });
}

// The new job of a projection, prepared: the current job's points, lines and triangles with
// only the two models (the base column QUOTA too goes when it is not one of them). Scratch
// copies, which the new job's commit syncs as it puts them in place.
bool PreparaLavoroProiezione(const LavoroProiezione& corrente, const LavoroProiezione& nuovo,
                             const QString& m1, const QString& m2) {
    for (const char* e : {".vew", ".vec", ".vet"})
        if (!CopiaFileSovrascrivi(RisolviPercorso(corrente.File(e)), RisolviPercorso(nuovo.File(e)),
                                  false))
            return false;
    Tabella punti;
    if (!punti.Apri(nuovo.File(".vew")))
        return false;
    for (const QString& colonna : LeggiModelliPunti(&punti, nuovo.Nome))
        if (Normalizzato(colonna) != m1 && Normalizzato(colonna) != m2 &&
            EliminaModelloPunti(punti, nuovo.Nome, colonna) > 0)
            return false;
    if (!punti.Chiudi())
        return false;
    // The lines and triangles of the models dropped belong to no model of the new job.
    for (const char* e : {".vec", ".vet"}) {
        Tabella tabella;
        if (!tabella.Apri(nuovo.File(e)))
            return false;
        for (int r = 0; r < tabella.ContaRecord(); ++r) {
            const QString modello = Normalizzato(tabella.LeggiTesto(r, "QUOTA"));
            if (modello != m1 && modello != m2)
                tabella.Cancella(r);
        }
        if (!tabella.Compatta() || !tabella.Chiudi()) {
            tabella.Abbandona();
            return false;
        }
    }
    return true;
}

// --- Fusion ---------------------------------------------------------------------------------

// Corner points of one intersection closer than this in X and in Y are one.
constexpr double VicinanzaPezzo = 0.002;

// The triangles in order of their first vertex's X and, on equal X, Y; equals in the order
// they come.
void OrdinaPerVerticeA(std::vector<TriangoloModello>& triangoli) {
    std::stable_sort(triangoli.begin(), triangoli.end(),
                     [](const TriangoloModello& a, const TriangoloModello& b) {
                         return a.X[0] != b.X[0] ? a.X[0] < b.X[0] : a.Y[0] < b.Y[0];
                     });
}

// The triangles of the two models among the rows [da, a), appended to t1 and t2 in row order,
// vertex A the one of smallest X (the earlier of equals). The fusion names its own points:
// only the vertices' coordinates are read.
void TriangoliModelliRighe(const Tabella& tabella, const CampiTriangoloVolumi& campi,
                           const QString& m1, const QString& m2, int da, int a,
                           std::vector<TriangoloModello>& t1, std::vector<TriangoloModello>& t2) {
    const std::array<int, 9>& c = campi.Coordinate;
    for (int r = da; r < a; ++r) {
        if (tabella.Cancellato(r))
            continue;
        const QString modello = Normalizzato(tabella.LeggiTesto(r, campi.Quota));
        if (modello != m1 && modello != m2)
            continue;
        TriangoloModello t;
        for (size_t k = 0; k < 3; ++k) {
            t.X[k] = tabella.LeggiReale(r, c[3 * k]);
            t.Y[k] = tabella.LeggiReale(r, c[3 * k + 1]);
            t.Z[k] = tabella.LeggiReale(r, c[3 * k + 2]);
        }
        for (size_t k : {1, 2})
            if (t.X[0] > t.X[k]) {
                std::swap(t.X[0], t.X[k]), std::swap(t.Y[0], t.Y[k]);
                std::swap(t.Z[0], t.Z[k]);
            }
        if (modello == m1 && modello == m2)
            t2.push_back(t);
        (modello == m1 ? t1 : t2).push_back(t);
    }
}

// The triangles of a block of rows, for each model.
struct TriangoliRighe {
    std::vector<TriangoloModello> T1, T2;
};

// The rows of the table read in blocks, one for each thread: reading a row only reads.
class OperaioRighe : public CantiereBlocchi<TriangoliRighe>::Operaio {
  public:
    OperaioRighe(const Tabella& tabella, const CampiTriangoloVolumi& campi, const QString& m1,
                 const QString& m2)
        : T(tabella), Campi(campi), M1(m1), M2(m2) {}
    void Lavora(int primo, int fine, TriangoliRighe& blocco) override {
        blocco.T1.clear();
        blocco.T2.clear();
        TriangoliModelliRighe(T, Campi, M1, M2, primo, fine, blocco.T1, blocco.T2);
    }

  private:
    const Tabella& T;
    const CampiTriangoloVolumi& Campi;
    const QString M1, M2;
};

// The two models' triangles for the fusion: vertex A the one of smallest X (the earlier of
// equals), in order of XA and, on equal XA, of YA. The rows are decoded by a few threads in
// blocks, taken in their order; a table without every field as it should be is read on this
// thread alone, which tells what is wrong.
void TriangoliPerX(const Tabella& tabella, const QString& m1, const QString& m2,
                   std::vector<TriangoloModello>& t1, std::vector<TriangoloModello>& t2) {
    const CampiTriangoloVolumi campi(tabella);
    const auto numerico = [&](int c) {
        return c >= 0 && (tabella.Struttura()[c].Tipo == 'N' || tabella.Struttura()[c].Tipo == 'F');
    };
    const bool completa = campi.Quota >= 0 && std::ranges::all_of(campi.Coordinate, numerico);
    if (completa) {
        CantiereBlocchi<TriangoliRighe> cantiere(0, tabella.ContaRecord(), [&] {
            return std::make_unique<OperaioRighe>(tabella, campi, m1, m2);
        });
        for (int b = 0; b < cantiere.Blocchi(); ++b) {
            TriangoliRighe& blocco = cantiere.Attendi(b);
            t1.insert(t1.end(), blocco.T1.begin(), blocco.T1.end());
            t2.insert(t2.end(), blocco.T2.begin(), blocco.T2.end());
            cantiere.Registrato(b);
        }
    } else {
        TriangoliModelliRighe(tabella, campi, m1, m2, 0, tabella.ContaRecord(), t1, t2);
    }
    for (std::vector<TriangoloModello>* lista : {&t1, &t2})
        OrdinaPerVerticeA(*lista);
}

RettangoloPiano Scatola(const TriangoloModello& t) {
    return {t.X[0], std::min({t.Y[0], t.Y[1], t.Y[2]}), std::max(t.X[1], t.X[2]),
            std::max({t.Y[0], t.Y[1], t.Y[2]})};
}

bool SovrapposteStrettamente(const RettangoloPiano& a, const RettangoloPiano& b) {
    return b.MinX < a.MaxX && b.MaxX > a.MinX && b.MinY < a.MaxY && b.MaxY > a.MinY;
}

// Whether a vertex lies in (or on) a triangle of the other model, as ControllaPuntoInTriangolo
// answers, for the vertex and triangle asked about last at the same place: a vertex is shared
// by several triangles of its model, each of which may meet the same triangle of the other.
class RicordoDentro {
  public:
    // `triangolo` is the triangle's position in its list, `modello` its model (0 or 1).
    template <class Calcola>
    bool operator()(double x, double y, int triangolo, int modello, Calcola calcola) {
        // The coordinates by their bits: -0 and 0 are not taken for one another.
        const Voce chiave{std::bit_cast<quint64>(x), std::bit_cast<quint64>(y),
                          quint64(quint32(triangolo)) << 1 | quint64(modello)};
        Voce& v = Voci[Posto(chiave)];
        if (v.X != chiave.X || v.Y != chiave.Y || v.Triangolo != chiave.Triangolo) {
            v = chiave;
            v.Dentro = calcola();
        }
        return v.Dentro;
    }

  private:
    struct Voce {
        quint64 X = 0, Y = 0;
        quint64 Triangolo = ~quint64(0); // no triangle: an empty entry
        bool Dentro = false;
    };
    static size_t Posto(const Voce& v) {
        const quint64 k = v.X * 0x9E3779B97F4A7C15ULL ^ v.Y * 0xC2B2AE3D27D4EB4FULL ^
                          v.Triangolo * 0x165667B19E3779F9ULL;
        return size_t(k >> (64 - Bit));
    }
    static constexpr int Bit = 12;
    std::array<Voce, size_t(1) << Bit> Voci;
};

// The plan intersection of a pair of triangles of the two models: its corners, within the
// merge distance once, in order around their centre; an intersection narrower than the merge
// distance, whose merged corners would enclose less ground, keeps its true ones. What it reads
// is left as it is; one per thread, as it keeps its work lists.
class AngoliFusione {
  public:
    // The corners of the intersection of t1 and t2, at positions i1 and i2 of their lists;
    // none when they are fewer than three.
    const std::vector<Volumi::IPunti>& Interseca(const TriangoloModello& t1, int i1,
                                                 const TriangoloModello& t2, int i2) {
        Angoli.clear();
        Offerti.clear();
        Fusi = false;
        const std::array<std::array<double, 2>, 3> v1{
            {{t1.X[0], t1.Y[0]}, {t1.X[1], t1.Y[1]}, {t1.X[2], t1.Y[2]}}};
        const std::array<std::array<double, 2>, 3> v2{
            {{t2.X[0], t2.Y[0]}, {t2.X[1], t2.Y[1]}, {t2.X[2], t2.Y[2]}}};
        // Each side's line once, as CalcolaIncrocioSegmentiDTM would take it for every pair.
        const auto rette = [](const std::array<std::array<double, 2>, 3>& v) {
            return std::array<RettaSegmentoDTM, 3>{
                RettaSegmentoDTM(v[0][0], v[0][1], v[1][0], v[1][1]),
                RettaSegmentoDTM(v[1][0], v[1][1], v[2][0], v[2][1]),
                RettaSegmentoDTM(v[2][0], v[2][1], v[0][0], v[0][1])};
        };
        const std::array<RettaSegmentoDTM, 3> r1 = rette(v1), r2 = rette(v2);
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) {
                const auto &a = v1[size_t(i)], &b = v1[size_t((i + 1) % 3)];
                const auto &c = v2[size_t(j)], &d = v2[size_t((j + 1) % 3)];
                double xp = 0, yp = 0, xq = 0, yq = 0;
                const int n =
                    IncrocioSegmentiConRette(xp, yp, xq, a[0], a[1], b[0], b[1], c[0], c[1], d[0],
                                             d[1], yq, r1[size_t(i)], r2[size_t(j)]);
                if (n >= 1)
                    Offri(xp, yp);
                if (n == 2)
                    Offri(xq, yq);
            }
        // Vertices on a side count as inside: a ray through a vertex would miss them.
        const auto dentro = [&](const std::array<double, 2>& p, const TriangoloModello& t, int i,
                                int modello) {
            return Dentro(p[0], p[1], i, modello, [&] {
                return ControllaPuntoInTriangolo(p[0], p[1], 0, t.X[0], t.Y[0], 0, t.X[1], t.Y[1],
                                                 0, t.X[2], t.Y[2], 0);
            });
        };
        for (const auto& p : v1)
            if (dentro(p, t2, i2, 1))
                Offri(p[0], p[1]);
        for (const auto& p : v2)
            if (dentro(p, t1, i1, 0))
                Offri(p[0], p[1]);
        Veri = Fusi && TieniAngoliVeri();
        if (Angoli.size() < 3) {
            Angoli.clear();
            return Angoli;
        }
        double cx = 0, cy = 0;
        for (const Volumi::IPunti& p : Angoli)
            cx += p.X, cy += p.Y;
        cx /= double(Angoli.size()), cy /= double(Angoli.size());
        if (!OrdinaPerChiaviDirezione(Angoli, cx, cy))
            OrdinaPerAngoli(cx, cy);
        return Angoli;
    }
    // Whether the corners last given are the true ones of a sliver, none of them merged.
    bool AngoliVeri() const { return Veri; }

  private:
    // The exchange sort of the angles, whose order among equal angles is its own.
    void OrdinaPerAngoli(double cx, double cy) {
        const size_t n = Angoli.size();
        for (Volumi::IPunti& p : Angoli)
            p.Angolo = CalcolaAngoloDirezione(cx, cy, p.X, p.Y);
        for (size_t i = 0; i + 1 < n; ++i)
            for (size_t j = i + 1; j < n; ++j)
                if (Angoli[i].Angolo > Angoli[j].Angolo)
                    std::swap(Angoli[i], Angoli[j]);
    }

    // A sliver narrower than the merge distance loses corners to one another, and with them
    // ground both models cover, or the whole piece: when the corners offered, each kept, enclose
    // more than the merged ones, they become the corners.
    bool TieniAngoliVeri() {
        Veri_.clear();
        for (const auto& p : Offerti)
            if (std::ranges::none_of(Veri_, [&](const std::array<double, 2>& q) {
                    return std::abs(q[0] - p[0]) < TolleranzaGeometrica &&
                           std::abs(q[1] - p[1]) < TolleranzaGeometrica;
                }))
                Veri_.push_back(p);
        if (Veri_.size() < 3)
            return false;
        Fusi_.clear();
        for (const Volumi::IPunti& p : Angoli)
            Fusi_.push_back({p.X, p.Y});
        if (AreaConvessa(Veri_) - AreaConvessa(Fusi_) <= TolleranzaGeometrica)
            return false;
        Angoli.clear();
        for (const auto& p : Veri_)
            Angoli.push_back({QString(), p[0], p[1], 0, 0, 0});
        return true;
    }

    // The area of the convex polygon of the points in any order.
    static double AreaConvessa(std::vector<std::array<double, 2>> punti) {
        if (punti.size() < 3)
            return 0;
        double cx = 0, cy = 0;
        for (const auto& p : punti)
            cx += p[0], cy += p[1];
        cx /= double(punti.size()), cy /= double(punti.size());
        // From the centre: survey coordinates in the millions would cancel the area away.
        for (auto& p : punti)
            p[0] -= cx, p[1] -= cy;
        std::ranges::sort(punti, {},
                          [](const std::array<double, 2>& p) { return std::atan2(p[1], p[0]); });
        double doppia = 0;
        for (size_t k = 0; k < punti.size(); ++k) {
            const auto &a = punti[k], &b = punti[(k + 1) % punti.size()];
            doppia += a[0] * b[1] - b[0] * a[1];
        }
        return std::abs(doppia) / 2;
    }

    void Offri(double x, double y) {
        Offerti.push_back({x, y});
        for (const Volumi::IPunti& p : Angoli)
            if (std::abs(p.X - x) < VicinanzaPezzo && std::abs(p.Y - y) < VicinanzaPezzo) {
                Fusi = Fusi || std::abs(p.X - x) >= TolleranzaGeometrica ||
                       std::abs(p.Y - y) >= TolleranzaGeometrica;
                return;
            }
        Angoli.push_back({QString(), x, y, 0, 0, 0});
    }

    std::vector<Volumi::IPunti> Angoli;
    std::vector<std::array<double, 2>> Offerti; // every corner offered, merged or not
    std::vector<std::array<double, 2>> Veri_, Fusi_;
    bool Fusi = false; // a corner offered was merged with one apart from it
    bool Veri = false; // the corners are the ones offered, none merged
    RicordoDentro Dentro;
};

// The intersections of a block of model 1's triangles with model 2's, as the threads of the
// overlay leave them: the pairs in the order they are met, each with its corners in order.
struct IntersezioniBlocco {
    struct Coppia {
        int T1, T2;        // the two triangles' positions in their lists
        int Inizio, Conta; // its corners in Angoli
        bool Veri;         // a sliver's true corners, none merged
    };
    std::vector<Coppia> Coppie;
    std::vector<std::array<double, 2>> Angoli;
};

// The intersections of a block of model 1's triangles with the triangles of model 2 whose
// boxes overlap their own strictly, in model 2's order. One for each thread.
class OperaioFusione : public CantiereBlocchi<IntersezioniBlocco>::Operaio {
  public:
    OperaioFusione(const std::vector<TriangoloModello>& t1, const std::vector<TriangoloModello>& t2,
                   const std::vector<RettangoloPiano>& scatole, const GrigliaPiana& griglia)
        : T1(t1), T2(t2), Scatole(scatole), Griglia(griglia) {}
    void Lavora(int primo, int fine, IntersezioniBlocco& blocco) override {
        blocco.Coppie.clear();
        blocco.Angoli.clear();
        for (int i = primo; i < fine; ++i) {
            const RettangoloPiano scatola = Scatola(T1[size_t(i)]);
            Griglia.CercaInParallelo(scatola, Candidati);
            for (int j : Candidati) {
                if (!SovrapposteStrettamente(scatola, Scatole[size_t(j)]))
                    continue;
                const std::vector<Volumi::IPunti>& angoli =
                    Taglio.Interseca(T1[size_t(i)], i, T2[size_t(j)], j);
                if (angoli.empty())
                    continue;
                blocco.Coppie.push_back(
                    {i, j, int(blocco.Angoli.size()), int(angoli.size()), Taglio.AngoliVeri()});
                for (const Volumi::IPunti& p : angoli)
                    blocco.Angoli.push_back({p.X, p.Y});
            }
        }
    }

  private:
    const std::vector<TriangoloModello>& T1;
    const std::vector<TriangoloModello>& T2;
    const std::vector<RettangoloPiano>& Scatole;
    const GrigliaPiana& Griglia;
    AngoliFusione Taglio;
    std::vector<int> Candidati;
};

// The pieces of the fusion: each intersection, in the order they are met, fanned into pieces
// whose corners carry both elevations.
class FusioneTriangoli {
  public:
    // `punti` about how many corners will come, all inside `estensione`; the pieces are
    // appended to `pezzi`.
    FusioneTriangoli(std::vector<ITri>& pezzi, size_t punti, const RettangoloPiano& estensione)
        : Pezzi(pezzi) {
        Vicini.Dimensiona(punti, estensione.MinX, estensione.MinY, estensione.MaxX,
                          estensione.MaxY);
        Creati.reserve(punti);
    }

    // The pieces of the intersection `coppia` of the block, of t1 and t2.
    void Registra(const IntersezioniBlocco& blocco, const IntersezioniBlocco::Coppia& coppia,
                  const TriangoloModello& t1, const TriangoloModello& t2) {
        Angoli.resize(size_t(coppia.Conta));
        for (int k = 0; k < coppia.Conta; ++k) {
            const std::array<double, 2>& a = blocco.Angoli[size_t(coppia.Inizio + k)];
            Angoli[size_t(k)] = {QString(), a[0], a[1], 0, 0, 0};
        }
        CreaTriangoliPezzo(t1, t2, coppia.Veri);
    }

  private:
    // `veri`: the corners are a sliver's true ones, each a point of its own.
    void CreaTriangoliPezzo(const TriangoloModello& t1, const TriangoloModello& t2, bool veri) {
        const size_t n = Angoli.size();
        for (Volumi::IPunti& p : Angoli) {
            // A corner met before in the run takes that point's elevations; a sliver's corner
            // keeps its own, as its neighbour within the merge distance may be across it.
            int k = veri ? -1 : Vicini.Cerca(p.X, p.Y);
            if (k < 0) {
                k = Vicini.Aggiungi(p.X, p.Y);
                Creati.push_back(
                    {QString::number(k + 1), p.X, p.Y, t1.Quota(p.X, p.Y), t2.Quota(p.X, p.Y), 0});
            }
            const Volumi::IPunti& c = Creati[size_t(k)];
            p.Nome = c.Nome, p.Z1 = c.Z1, p.Z2 = c.Z2;
        }
        for (size_t i = 0; i + 2 < n; ++i) {
            const Volumi::IPunti &a = Angoli[0], &b = Angoli[i + 1], &c = Angoli[i + 2];
            // Corners in a line (triangles touching along a side) enclose nothing.
            if (std::abs(AreaPianaTriangolo(a.X, a.Y, b.X, b.Y, c.X, c.Y)) < TolleranzaGeometrica)
                continue;
            ITri t;
            t.VERTICE_A = a.Nome, t.XA = a.X, t.YA = a.Y, t.ZA = a.Z1, t.ZR1 = a.Z2;
            t.VERTICE_B = b.Nome, t.XB = b.X, t.YB = b.Y, t.ZB = b.Z1, t.ZR2 = b.Z2;
            t.VERTICE_C = c.Nome, t.XC = c.X, t.YC = c.Y, t.ZC = c.Z1, t.ZR3 = c.Z2;
            Pezzi.push_back(std::move(t));
        }
    }

    std::vector<ITri>& Pezzi;
    std::vector<Volumi::IPunti> Angoli; // of the intersection being fanned
    std::vector<Volumi::IPunti> Creati;
    IndicePuntiVicini Vicini{VicinanzaPezzo};
};

// Blocks of triangles handed over, in their order, to a work on a thread of its own, which
// takes them one after the other (Prendi): the two threads share only the blocks, a few of them
// waiting at most. A run given up (an exception, a failure before the end) stops the work.
class FiloTriangoli {
  public:
    // The work, on the thread: true when it succeeded.
    using Lavoro = std::function<bool(FiloTriangoli&)>;
    explicit FiloTriangoli(Lavoro lavoro)
        : Compito(std::move(lavoro)), Filo([this] { Esegui(); }) {}
    ~FiloTriangoli() {
        if (Filo.joinable()) {
            Termina(false);
            Filo.join();
        }
    }
    FiloTriangoli(const FiloTriangoli&) = delete;
    FiloTriangoli& operator=(const FiloTriangoli&) = delete;

    // Hands the triangles of `blocco` on, leaving it empty; false once the work has ended
    // (there is no use making more).
    bool Consegna(std::vector<ITri>& blocco) {
        std::vector<ITri> libero;
        {
            std::unique_lock blocca(Mutex);
            Cambio.wait(blocca, [&] { return Pronti.size() < BlocchiInAttesa || Terminata; });
            if (Terminata)
                return false;
            Pronti.push_back(std::move(blocco));
            if (!Liberi.empty()) {
                libero = std::move(Liberi.back());
                Liberi.pop_back();
            }
            Cambio.notify_all();
        }
        // Emptied here, not in the lock: a block's names are thousands of strings to release.
        libero.clear();
        blocco = std::move(libero);
        return true;
    }
    // Waits for the work to end, `conferma` telling it whether every block was handed over.
    // Whether it succeeded; an exception of the work is thrown here.
    bool Concludi(bool conferma) {
        Termina(conferma);
        Filo.join();
        if (Eccezione)
            std::rethrow_exception(Eccezione);
        return Riuscita;
    }
    // On the thread: the next block into `blocco` (the one used before given back); false at
    // the end, with whether the run was confirmed in `conferma`.
    bool Prendi(std::vector<ITri>& blocco, bool& conferma) {
        std::unique_lock blocca(Mutex);
        if (!blocco.empty())
            Liberi.push_back(std::move(blocco));
        blocco.clear();
        Cambio.wait(blocca, [&] { return !Pronti.empty() || Finite; });
        // A run given up takes no more of what it handed over.
        if (Pronti.empty() || (Finite && !Confermata)) {
            conferma = Confermata;
            return false;
        }
        blocco = std::move(Pronti.front());
        Pronti.pop_front();
        Cambio.notify_all();
        return true;
    }

  private:
    static constexpr size_t BlocchiInAttesa = 4;

    void Termina(bool conferma) {
        const std::lock_guard blocca(Mutex);
        Finite = true;
        Confermata = conferma;
        Cambio.notify_all();
    }
    void Esegui() {
        bool riuscita = false;
        try {
            riuscita = Compito(*this);
        } catch (...) {
            Eccezione = std::current_exception();
        }
        const std::lock_guard blocca(Mutex);
        Riuscita = riuscita;
        Terminata = true;
        Pronti.clear();
        Cambio.notify_all();
    }

    const Lavoro Compito;
    std::mutex Mutex;
    std::condition_variable Cambio;
    std::deque<std::vector<ITri>> Pronti;  // handed over, not yet taken
    std::vector<std::vector<ITri>> Liberi; // used, for the other thread to fill again
    bool Finite = false, Confermata = false, Terminata = false, Riuscita = false;
    std::exception_ptr Eccezione;
    std::thread Filo; // last: it starts once the rest is made
};

// Fused triangles and pieces handed on at a time: enough that the handing costs nothing beside
// them.
constexpr size_t TriangoliPerBlocco = 4096;
constexpr size_t PezziPerBlocco = 2048;

// The pieces of the fusion made volume triangles, with their points in `volume`'s list, on a
// thread of their own while the overlay goes on; the triangles go to `consegna` in blocks, in
// the order they are made, until it answers false.
bool VolumiDeiPezzi(FiloTriangoli& filo, TriangoliDaPezzi& volume,
                    const std::function<bool(std::vector<ITri>&)>& consegna) {
    std::vector<ITri> pezzi, triangoli;
    triangoli.reserve(2 * TriangoliPerBlocco);
    bool conferma = false;
    while (filo.Prendi(pezzi, conferma))
        for (const ITri& pezzo : pezzi) {
            volume.Aggiungi(pezzo, triangoli);
            if (triangoli.size() >= TriangoliPerBlocco && !consegna(triangoli))
                return false;
        }
    return conferma && (triangoli.empty() || consegna(triangoli));
}

// The pieces of the ground both models cover, as volume triangles and their points in `fusi`
// (made as the pieces come, never all held): the triangles go to `consegna` in blocks, in the
// order they are made, and the run stops when it answers false. Model 1's triangles are taken
// in order of their smallest X from the first that reaches east of model 2's west edge, up to
// those that begin at its east edge; each meets model 2's triangles whose boxes overlap its
// own strictly, in model 2's order. The work runs in stages on threads of their own, each
// taking what the one before made in its order, so that everything comes out as one thread
// alone makes it: the intersections, by a few threads in blocks of model 1's triangles; their
// pieces, points and names on this thread; the volume triangles made of the pieces; then, by
// `consegna`, their rows. False when `consegna` stopped the run.
bool PezziFusione(const std::vector<TriangoloModello>& t1, const std::vector<TriangoloModello>& t2,
                  std::vector<Volumi::IPunti>& fusi,
                  const std::function<bool(std::vector<ITri>&)>& consegna) {
    if (t1.empty() || t2.empty())
        return true;
    double minX2 = t2.front().X[0], maxX2 = t2.front().X[0];
    std::vector<RettangoloPiano> scatole;
    scatole.reserve(t2.size());
    RettangoloPiano estensione = Scatola(t2.front());
    for (const TriangoloModello& t : t2) {
        maxX2 = std::max({maxX2, t.X[0], t.X[1], t.X[2]});
        scatole.push_back(Scatola(t));
        estensione.Includi(scatole.back().MinX, scatole.back().MinY);
        estensione.Includi(scatole.back().MaxX, scatole.back().MaxY);
    }
    const GrigliaPiana griglia(scatole);
    // About four pieces a triangle of a pair over one ground.
    const size_t triangoli = t1.size() + t2.size();
    TriangoliDaPezzi volume(fusi, 4 * triangoli, estensione.MinX, estensione.MinY, estensione.MaxX,
                            estensione.MaxY);
    FiloTriangoli volumi(
        [&](FiloTriangoli& filo) { return VolumiDeiPezzi(filo, volume, consegna); });
    std::vector<ITri> pezzi;
    pezzi.reserve(2 * PezziPerBlocco);
    FusioneTriangoli fusione(pezzi, 2 * triangoli, estensione);
    size_t primo = 0;
    while (primo < t1.size() && t1[primo].X[0] <= minX2 && t1[primo].X[1] <= minX2 &&
           t1[primo].X[2] <= minX2)
        ++primo;
    size_t fine = primo;
    while (fine < t1.size() && t1[fine].X[0] < maxX2)
        ++fine;
    CantiereBlocchi<IntersezioniBlocco> cantiere(int(primo), int(fine - primo), [&] {
        return std::make_unique<OperaioFusione>(t1, t2, scatole, griglia);
    });
    bool consegnati = true;
    for (int b = 0; b < cantiere.Blocchi() && consegnati; ++b) {
        const IntersezioniBlocco& intersezioni = cantiere.Attendi(b);
        size_t c = 0;
        for (int i = cantiere.Primo(b); i < cantiere.Primo(b + 1) && consegnati; ++i) {
            for (; c < intersezioni.Coppie.size() && intersezioni.Coppie[c].T1 == i; ++c) {
                const IntersezioniBlocco::Coppia& coppia = intersezioni.Coppie[c];
                fusione.Registra(intersezioni, coppia, t1[size_t(i)], t2[size_t(coppia.T2)]);
            }
            if (pezzi.size() >= PezziPerBlocco)
                consegnati = volumi.Consegna(pezzi);
            if (i % 1000 == 0)
                AggiornaFinestraAttesa(AttesaProgresso, i, QString());
        }
        cantiere.Registrato(b);
    }
    consegnati = consegnati && (pezzi.empty() || volumi.Consegna(pezzi));
    return volumi.Concludi(consegnati) && consegnati;
}

// The rows of the fused triangles written into the new job's triangle table by a thread of its
// own while the overlay goes on: at 100,000 triangles a model they are about a gigabyte, whose
// writing costs as much as the overlay. The file is the one written on a single thread: the
// work file beside the table replaces it only when complete and confirmed.
class ScritturaTriangoliFusi {
  public:
    ScritturaTriangoliFusi(Tabella& triangoli, const QString& m1, const QString& m2)
        : Filo([this, &triangoli, m1, m2](FiloTriangoli& filo) {
              return RiscriviTriangoliInBlocchi(
                  triangoli, QString(),
                  [&](ScritturaTabella& nuova) {
                      const CampiTriangoloVolumi campi(nuova);
                      std::vector<ITri> blocco;
                      bool conferma = false;
                      while (filo.Prendi(blocco, conferma))
                          for (const ITri& t : blocco)
                              if (!ScriviTriangoloModelli(nuova, campi, t, m1, m2))
                                  return false;
                      return conferma;
                  },
                  Errore);
          }) {}

    // Hands the triangles of `blocco` on, leaving it empty; false once the writing has failed.
    bool Consegna(std::vector<ITri>& blocco) { return Filo.Consegna(blocco); }
    // Waits for the last rows: with `conferma` the table is replaced by the work file, without
    // it the work file is removed. True when the table holds every row; else `errore` says why
    // (empty when the run was not confirmed). An exception of the writing is thrown here.
    bool Concludi(bool conferma, QString& errore) {
        const bool riuscita = Filo.Concludi(conferma);
        errore = Errore;
        return riuscita;
    }

  private:
    QString Errore;
    FiloTriangoli Filo; // last: its thread starts once the rest is made
};

// The fused points as rows of the new job's points table, added as they are made: each call
// of Aggiungi adds those made since the call before, on the thread that makes them.
class PuntiFusiInTabella {
  public:
    PuntiFusiInTabella(Tabella& punti, const std::vector<Volumi::IPunti>& fusi, const QString& m1,
                       const QString& m2)
        : Punti(punti), Fusi(fusi), Num(punti.PosizioneCampo("NUM")),
          Est(punti.PosizioneCampo("EST")), Nord(punti.PosizioneCampo("NORD")),
          Z1(punti.PosizioneCampo(m1)), Z2(punti.PosizioneCampo(m2)) {}
    void Aggiungi() {
        for (; Scritti < Fusi.size(); ++Scritti) {
            const Volumi::IPunti& p = Fusi[Scritti];
            const int r = Punti.Aggiungi();
            Riuscita = Riuscita && Punti.ScriviTesto(r, Num, Normalizzato(p.Nome)) &&
                       Punti.ScriviReale(r, Est, p.X) && Punti.ScriviReale(r, Nord, p.Y) &&
                       Punti.ScriviReale(r, Z1, p.Z1) && Punti.ScriviReale(r, Z2, p.Z2);
        }
    }
    // The last points added and the table written: a table of the scratch folder, which the
    // new job's commit syncs as it puts it in place. False, with the reason in `errore`, when a
    // row or the table could not be written.
    bool Concludi(QString& errore) {
        Aggiungi();
        const bool salvata = Riuscita && Punti.Chiudi();
        errore = Punti.Errore();
        Punti.Abbandona();
        return salvata;
    }

  private:
    Tabella& Punti;
    const std::vector<Volumi::IPunti>& Fusi;
    const int Num, Est, Nord, Z1, Z2;
    size_t Scritti = 0;
    bool Riuscita = true;
};

// Fusion of the models of the job `corrente` into the new job `nuovo`, just prepared.
int FondiModelli(const QString& m1, const QString& m2, const LavoroProiezione& corrente,
                 const LavoroProiezione& nuovo) {
    std::vector<TriangoloModello> t1, t2;
    {
        Tabella triangoli;
        if (!triangoli.Apri(corrente.File(".vet")))
            return AvvisaProiezione("Attenzione: impossibile accedere al lavoro (1)",
                                    ProiezioneSenzaTabelle);
        TriangoliPerX(triangoli, m1, m2, t1, t2);
    }
    Tabella punti, triangoli;
    if (!ApriTabelleProiezione(nuovo, punti, triangoli))
        return ProiezioneSenzaTabelle;
    // The new job's points table with the two model columns (its QUOTA1 dropped first). It has
    // no rows yet: it is made once with its final columns rather than rebuilt for each.
    if (RicreaPuntiConModelli(punti, QStringLiteral("QUOTA1"), {m1, m2}) != 0)
        return ProiezioneSenzaTabelle;
    Clessidra clessidra;
    AggiornaFinestraAttesa(AttesaApri, int(t1.size()), Traduci("Elaborazione in corso..."));
    std::vector<Volumi::IPunti> fusi;
    PuntiFusiInTabella righePunti(punti, fusi, m1, m2);
    size_t quanti = 0;
    ScritturaTriangoliFusi scrittura(triangoli, m1, m2);
    const bool fatti = PezziFusione(t1, t2, fusi, [&](std::vector<ITri>& blocco) {
        CalcolaVolumiPrismi(blocco);
        quanti += blocco.size();
        // The points made so far become rows meanwhile, on the thread that made them.
        righePunti.Aggiungi();
        return scrittura.Consegna(blocco);
    });
    AggiornaFinestraAttesa(AttesaMessaggio, 0,
                           TraduciFormato("Salvataggio %s punti", {QString::number(fusi.size())}));
    QString errore;
    const bool puntiScritti = fatti && righePunti.Concludi(errore);
    // A run given up leaves the table as it was made.
    if (!fatti)
        punti.Abbandona();
    AggiornaFinestraAttesa(AttesaMessaggio, 0,
                           TraduciFormato("Salvataggio %s triangoli", {QString::number(quanti)}));
    // A failure of the points is told before one of the triangles, which it stops.
    QString erroreTriangoli;
    const bool scritto = scrittura.Concludi(puntiScritti, erroreTriangoli) && puntiScritti;
    return EsitoScrittura(scritto, fatti && !puntiScritti ? errore : erroreTriangoli);
}

} // namespace

QString PreparaLavoroDaScelta(LavoriNuovi& nuovi, const QString& nomeLavoro, QString& percorso) {
    percorso = GlobaliLavoro.CartellaLavori +
               QFileInfo(nomeLavoro.trimmed()).completeBaseName().trimmed().toUpper() +
               QStringLiteral(".vew");
    if (nuovi.Prepara(percorso) != 0)
        return QString();
    // The first model is named as a new job's is.
    nuovi.NomeModello(percorso, QStringLiteral("QUOTA1"), Traduci("QUOTA1"));
    return QFileInfo(percorso).completeBaseName();
}

void LavoroNonCreato(const QString& nome) {
    MostraMessaggio(TraduciFormato("Il lavoro %s non è stato creato", {nome}),
                    MB_OK | MB_ICONWARNING);
}

bool ConfermaLavoroNuovo(LavoriNuovi& nuovi, const QString& nome) {
    if (nuovi.Conferma())
        return true;
    MostraErrore(nuovi.Errore(), MB_OK | MB_ICONERROR);
    // A change decided is finished at the next opening of the current job: the job will be.
    if (!nuovi.Decisa())
        LavoroNonCreato(nome);
    return false;
}

void ProponiLavoroCorrente(const QString& nome) {
    if (UI().MessageBox(StatoCAD.IntestazioneProgramma,
                        TraduciFormato("Impostare come corrente il lavoro: %s?", {nome}),
                        MB_YESNO | MB_ICONQUESTION) == IDYES)
        ImpostaLavoroCorrente(nome);
}

int ProiettaModelliScelti(const SceltaModelliLavoro& scelta, int modo, const QString& lavoro,
                          const QString& cartella) {
    if (modo == 2)
        return ProiettaNelLavoro(
            scelta.Strato1, scelta.Strato2,
            {lavoro.trimmed().isEmpty() ? GlobaliLavoro.NomeLavoro : lavoro.trimmed(),
             cartella.isEmpty() ? GlobaliLavoro.CartellaLavori : cartella});
    // The display names are looked up in the jobs archive, which the new job needs too.
    if (!Tabella().Apri(ArchivioLavori()))
        return AvvisaProiezione("Attenzione: impossibile accedere all'archivio dei lavori (3)",
                                ProiezioneSenzaModello2);
    const LavoroProiezione corrente{GlobaliLavoro.NomeLavoro, GlobaliLavoro.CartellaLavori};
    const QString m1 = Normalizzato(CercaCampoModello(nullptr, corrente.Nome, scelta.Strato1));
    if (m1.isEmpty())
        return AvvisaProiezione("Attenzione: impossibile accedere al primo strato/modello",
                                ProiezioneSenzaModello1);
    const QString m2 = Normalizzato(CercaCampoModello(nullptr, corrente.Nome, scelta.Strato2));
    if (m2.isEmpty())
        return AvvisaProiezione("Attenzione: impossibile accedere al secondo strato/modello",
                                ProiezioneSenzaModello2);
    LavoriNuovi nuovi(Traduci(modo == 0 ? "Proiezione di modelli" : "Fusione di modelli"));
    QString percorso;
    const QString nome = PreparaLavoroDaScelta(nuovi, scelta.NomeLavoro, percorso);
    if (nome.isEmpty())
        return ProiezioneFallita;
    // The two models are shown under their column names.
    for (const QString& m : {m1, m2})
        nuovi.NomeModello(percorso, m, QString());
    const LavoroProiezione nuovo{nome, QFileInfo(nuovi.Preparato(percorso)).absolutePath() + '/'};
    int esito = ProiezioneFatta;
    if (modo == 0) {
        esito = PreparaLavoroProiezione(corrente, nuovo, m1, m2)
                    ? ProiettaNelPreparato(m1, m2, nuovo)
                    : AvvisaProiezione("Attenzione: impossibile accedere al lavoro (1)",
                                       ProiezioneSenzaTabelle);
    } else {
        esito = FondiModelli(m1, m2, corrente, nuovo);
    }
    if (esito != ProiezioneFatta) {
        LavoroNonCreato(nome);
        return esito;
    }
    if (!ConfermaLavoroNuovo(nuovi, nome))
        return ProiezioneSenzaTabelle;
    ProponiLavoroCorrente(nome);
    return ProiezioneFatta;
}

int ProiettaModelli(const QString& modello1, const QString& modello2, int modo,
                    const QString& lavoro, const QString& cartella) {
    if (!modello1.trimmed().isEmpty() && !modello2.trimmed().isEmpty())
        return ProiettaModelliScelti({QString(), modello1, modello2, 0}, modo, lavoro, cartella);
    const std::optional<SceltaModelliLavoro> scelta = ServiziRilievo.DialogoScomponiTri(modo);
    if (!scelta)
        return ProiezioneAnnullata;
    return ProiettaModelliScelti(*scelta, modo);
}
