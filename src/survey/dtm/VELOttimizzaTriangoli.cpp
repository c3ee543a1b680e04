#include "survey/dtm/VELOttimizzaTriangoli.h"

#include "foundation/CADGeometria.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADProgressBar.h"
#include "foundation/Messaggi.h"
#include "platform/SostituzioneFile.h"
#include "platform/Tabella.h"
#include "platform/Traduzione.h"
#include "survey/dtm/VELTriangoli.h"
#include "survey/jobs/FunzioniDBase.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELTransazioneLavoro.h"

#include <QFile>

#include <algorithm>
#include <bit>
#include <cmath>
#include <optional>
#include <unordered_map>

namespace {

// Triangles between two looks at the second gauge, its label and Esc. A look repaints the
// window and runs its events, a millisecond or two, while a pass goes over a few thousand
// triangles a millisecond: with one every 20 triangles a pass over a large model spent ten
// times as long on them as on its swaps. A fixed count, so that a pass looks as often whatever
// the machine's speed.
constexpr size_t TriangoliTraControlli = 4096;

// Passes made at most when the user set no limit: a pass swaps only on a strict
// improvement, so the passes end, but a stubborn job must not keep the user waiting.
constexpr int PassiSenzaLimite = 100;

QString PercorsoLavoro(const QString& estensione) {
    return GlobaliLavoro.CartellaLavori + GlobaliLavoro.NomeLavoro + estensione;
}

QString FileTriangoli(const TabelleOttimizzazione& tabelle) {
    return tabelle.Triangoli.isEmpty() ? PercorsoLavoro(".vet") : tabelle.Triangoli;
}

// The models whose passes run apart, as a row's QUOTA is compared with them; one entry, empty,
// for all models at once.
struct ModelliDaOttimizzare {
    explicit ModelliDaOttimizzare(const QStringList& modelli) {
        for (const QString& m : modelli)
            if (!Chiavi.contains(m.trimmed().toUpper()))
                Chiavi << m.trimmed().toUpper();
        if (Chiavi.isEmpty())
            Chiavi << QString();
    }
    bool Tutti() const { return Chiavi.first().isEmpty(); }
    // The entry of a row with this QUOTA, -1 for a model left as it is.
    qsizetype Di(const QString& quota) const {
        return Tutti() ? 0 : Chiavi.indexOf(quota.trimmed().toUpper());
    }
    QStringList Chiavi;
};

// Each model's triangles, from the table walked once; the walk stays open, and the table
// with it locked, until the rewrite.
bool CaricaTriangoli(LetturaTabella& tabella, const QString& file,
                     const ModelliDaOttimizzare& modelli,
                     std::vector<TriangoliDaOttimizzare>& triangoli) {
    if (!tabella.Apri(file)) {
        MostraMessaggio(Traduci("Attenzione: impossibile accedere all'archivio dei triangoli!"),
                        MB_OK | MB_ICONWARNING);
        return false;
    }
    const CampiTriangolo campi(tabella);
    const bool senzaCampi = campi.Quota < 0 || std::ranges::any_of(campi.Vertici, [](const int* v) {
                                return std::ranges::any_of(v, v + 4, [](int c) { return c < 0; });
                            });
    if (senzaCampi) {
        MostraMessaggio(Traduci("Attenzione: impossibile accedere all'archivio dei triangoli!"),
                        MB_OK | MB_ICONWARNING);
        return false;
    }
    // One list for all models: room for every row from the start, since a list grown row by
    // row holds two copies at times.
    if (modelli.Tutti())
        triangoli.front().Triangoli.reserve(size_t(tabella.ContaRecord()));
    while (tabella.Avanza()) {
        if (tabella.Cancellato())
            continue;
        const QString quota = tabella.LeggiTesto(campi.Quota).trimmed();
        const qsizetype d = modelli.Di(quota);
        if (d < 0)
            continue;
        auto vertice = [&](int v) {
            const int* c = campi.Vertici[v];
            return VerticeFronte{tabella.LeggiTesto(c[0]), tabella.LeggiReale(c[1]),
                                 tabella.LeggiReale(c[2]), tabella.LeggiReale(c[3])};
        };
        triangoli[size_t(d)].Aggiungi({vertice(0), vertice(1), vertice(2), quota});
    }
    if (tabella.Errore().isEmpty())
        return true;
    MostraMessaggio(Traduci("Attenzione: impossibile accedere all'archivio dei triangoli!") +
                        "\n(" + tabella.Errore() + ')',
                    MB_OK | MB_ICONWARNING);
    return false;
}

void LeggiDiscontinuita(const Tabella& tabella, const ModelliDaOttimizzare& modelli,
                        std::vector<std::vector<ContDisc>>& discontinuita) {
    for (int r = 0; r < tabella.ContaRecord(); ++r) {
        if (tabella.Cancellato(r) ||
            tabella.LeggiTesto(r, "TPL").trimmed().toUpper() != LineaDiscontinuita)
            continue;
        const qsizetype d = modelli.Di(tabella.LeggiTesto(r, "QUOTA"));
        if (d >= 0)
            discontinuita[size_t(d)].push_back(
                {tabella.LeggiTesto(r, "PA"), tabella.LeggiTesto(r, "PB"),
                 tabella.LeggiTesto(r, "QUOTA").trimmed(), tabella.LeggiReale(r, "XA"),
                 tabella.LeggiReale(r, "YA"), tabella.LeggiReale(r, "XB"),
                 tabella.LeggiReale(r, "YB")});
    }
}

// Each model's break lines, from the change's table or the job's.
bool CaricaDiscontinuita(const Tabella* linee, const ModelliDaOttimizzare& modelli,
                         std::vector<std::vector<ContDisc>>& discontinuita) {
    if (linee) {
        LeggiDiscontinuita(*linee, modelli, discontinuita);
        return true;
    }
    Tabella tabella;
    if (ApriTabella(tabella, PercorsoLavoro(".vec")) != 0) {
        MostraMessaggio(
            Traduci("Attenzione: impossibile accedere all'archivio dei contorni-discontinuità!"),
            MB_OK | MB_ICONWARNING);
        return false;
    }
    LeggiDiscontinuita(tabella, modelli, discontinuita);
    ChiudiTabella(tabella);
    return true;
}

// The table replaced in one rewrite under a temporary name: the live rows of the other models
// (none for all models), then each model's triangles in load order. On failure the table stays
// as it was.
// The change the optimisation of the job's triangles is, and what its stop leaves.
QString OperazioneOttimizzazione() {
    return Traduci("Ottimizzazione triangoli");
}

QString SenzaOttimizzazione() {
    return Traduci(StatoTriangolazioneSenzaOttimizzazione);
}

// The new table: the rows of the other models, then the models' triangles. Over the table
// walked (a change's scratch table), or, when the job's own is walked, as a temporary beside it
// that the job's commit puts in place.
bool RiscriviTriangoli(LetturaTabella& tabella, const ModelliDaOttimizzare& modelli,
                       const std::vector<TriangoliDaOttimizzare>& triangoli,
                       TransazioneLavoro* transazione, QString& errore) {
    const int quota = CampiTriangolo(tabella).Quota;
    const auto tenuta = [&](const LetturaTabella& riga) {
        return !modelli.Tutti() && !riga.Cancellato() && modelli.Di(riga.LeggiTesto(quota)) < 0;
    };
    const auto aggiungi = [&](ScritturaTabella& nuova) {
        const CampiTriangolo campi(nuova);
        for (const TriangoliDaOttimizzare& modello : triangoli)
            for (size_t i = 0; i < modello.Quanti(); ++i) {
                const RTrian t = modello.Triangolo(i);
                if (!ScriviTriangolo(nuova, campi, t.A, t.B, t.C, t.Quota))
                    return false;
            }
        return true;
    };
    if (!transazione)
        return RiscriviTriangoliInBlocchi(tabella, tenuta, aggiungi, errore);
    const QString file = tabella.Percorso();
    const QString nuova = CreaFileTemporaneo(file, errore);
    const bool scritta =
        !nuova.isEmpty() && ScriviTriangoliInBlocchi(tabella, tenuta, aggiungi, nuova, errore);
    tabella.Chiudi();
    if (scritta)
        transazione->AggiungiFileSpostato(nuova, file);
    // Moved into the commit's temporary, or copied there when it could not be moved.
    if (!nuova.isEmpty())
        QFile::remove(nuova);
    if (scritta && transazione->Conferma())
        return true;
    if (scritta)
        errore = transazione->Errore();
    return false;
}

void ScritturaNonRiuscita(const QString& errore) {
    MostraMessaggio(Traduci("Attenzione: impossibile scrivere l'archivio dei triangoli! "
                            "Ottimizzazione interrotta") +
                        "\n(" + errore + ')',
                    MB_OK | MB_ICONWARNING);
}

using Vertice = TriangoliDaOttimizzare::Vertice;
using Vertici3 = TriangoliDaOttimizzare::Vertici3;

// The triangle a, b, c (vertex numbers) stored counter-clockwise: a first, the other two turned
// round when they run clockwise.
void DaVertici(Vertici3& t, const std::vector<Vertice>& vertici, int a, int b, int c) {
    const Vertice &va = vertici[size_t(a)], &vb = vertici[size_t(b)], &vc = vertici[size_t(c)];
    const bool orario = (vb.X - va.X) * (vc.Y - va.Y) - (vb.Y - va.Y) * (vc.X - va.X) < 0;
    t.V[0] = a;
    t.V[1] = orario ? c : b;
    t.V[2] = orario ? b : c;
}

double Schiacciamento(const std::vector<Vertice>& vertici, const Vertici3& t) {
    const Vertice &a = vertici[size_t(t.V[0])], &b = vertici[size_t(t.V[1])],
                  &c = vertici[size_t(t.V[2])];
    return CalcolaSchiacciamento(a.X, a.Y, b.X, b.Y, c.X, c.Y);
}

// A vertex's name and place, the coordinates bit for bit (the table writes back what it read).
size_t ImprontaVertice(QStringView nome, double x, double y, double z) {
    size_t h = qHash(nome);
    for (const double c : {x, y, z})
        h = (h ^ std::bit_cast<quint64>(c)) * 0x9E3779B97F4A7C15ULL;
    return h ^ (h >> 29);
}

bool StessoPosto(const Vertice& a, const VerticeFronte& b) {
    return std::bit_cast<quint64>(a.X) == std::bit_cast<quint64>(b.X) &&
           std::bit_cast<quint64>(a.Y) == std::bit_cast<quint64>(b.Y) &&
           std::bit_cast<quint64>(a.Z) == std::bit_cast<quint64>(b.Z);
}

QString ChiaveCoppia(const QString& nome1, const QString& nome2) {
    return nome1 < nome2 ? nome1 + QChar(0x1f) + nome2 : nome2 + QChar(0x1f) + nome1;
}

} // namespace

// The triangles by the plan position of their vertices, in cells of a millimetre: two
// vertices within the tolerance of each other lie in the same cell or in cells that the
// tolerance reaches, so the triangles that may share a side with one are found without a
// scan. A swap only regroups four vertices that are there already, so the cells are known
// from the start: each gets a number and room for its triangles. The index serves pass after
// pass, each swap moving its two triangles.
class PassaggiOttimizzazione::IndiceVertici {
  public:
    explicit IndiceVertici(const TriangoliDaOttimizzare& triangoli) : Vertici(triangoli.Vertici) {
        // A cell for each place at most: the table grows if there are more.
        size_t posti = 16;
        while (posti < Vertici.size() + 16)
            posti *= 2;
        Chiavi.assign(posti, {0, 0, -1});
        std::vector<int> conta;
        for (const Vertici3& t : triangoli.Triangoli)
            for (const int k : t.V) {
                const Vertice& v = Vertici[size_t(k)];
                const int numero = Numero(Cella(v.X), Cella(v.Y), true);
                if (numero >= int(conta.size()))
                    conta.push_back(0);
                ++conta[size_t(numero)];
            }
        // Room for the triangles a cell has, and a few more that swaps may bring.
        Inizio.assign(conta.size() + 1, 0);
        for (size_t c = 0; c < conta.size(); ++c)
            Inizio[c + 1] = Inizio[c] + conta[c] + Margine;
        Quanti.assign(conta.size(), 0);
        Voci.assign(size_t(Inizio.back()), -1);
        for (size_t t = 0; t < triangoli.Triangoli.size(); ++t)
            Aggiungi(triangoli.Triangoli[t], int(t));
    }
    void Aggiungi(const Vertici3& t, int id) {
        for (const int k : t.V) {
            const Vertice& v = Vertici[size_t(k)];
            const size_t c = size_t(Numero(Cella(v.X), Cella(v.Y), false));
            if (Quanti[c] < Inizio[c + 1] - Inizio[c])
                Voci[size_t(Inizio[c] + Quanti[c]++)] = id;
            else
                Oltre[int(c)].push_back(id);
        }
    }
    void Togli(const Vertici3& t, int id) {
        for (const int k : t.V) {
            const Vertice& v = Vertici[size_t(k)];
            const size_t c = size_t(Numero(Cella(v.X), Cella(v.Y), false));
            const auto oltre = Oltre.find(int(c));
            if (oltre != Oltre.end() && std::erase(oltre->second, id) > 0)
                continue;
            int* da = Voci.data() + Inizio[c];
            int* a = da + Quanti[c];
            int* trovato = std::find(da, a, id);
            if (trovato != a) {
                *trovato = a[-1];
                --Quanti[c];
            }
        }
    }
    // The triangles after `id` with a vertex within the tolerance's reach of one of its
    // vertices, in list order.
    void Vicini(const Vertici3& t, int id, std::vector<int>& trovati) const {
        trovati.clear();
        for (const int n : t.V) {
            const Vertice& v = Vertici[size_t(n)];
            for (qint64 cx = Cella(v.X - Portata); cx <= Cella(v.X + Portata); ++cx)
                for (qint64 cy = Cella(v.Y - Portata); cy <= Cella(v.Y + Portata); ++cy) {
                    const int c = Cerca(cx, cy);
                    if (c < 0)
                        continue;
                    for (int k = Inizio[size_t(c)]; k < Inizio[size_t(c)] + Quanti[size_t(c)]; ++k)
                        if (Voci[size_t(k)] > id)
                            trovati.push_back(Voci[size_t(k)]);
                    if (const auto oltre = Oltre.find(c); oltre != Oltre.end())
                        for (int altro : oltre->second)
                            if (altro > id)
                                trovati.push_back(altro);
                }
        }
        std::sort(trovati.begin(), trovati.end());
        trovati.erase(std::unique(trovati.begin(), trovati.end()), trovati.end());
    }

  private:
    static constexpr int Margine = 4;
    // Beyond the tolerance of LatiCoincidenti, with room for rounding.
    static constexpr double Portata = 2 * TolleranzaGeometrica;
    struct Chiave {
        qint64 X, Y;
        int Numero;
    };
    static qint64 Cella(double v) { return qint64(std::floor(v * 1000)); }
    size_t Inizio0(qint64 x, qint64 y) const {
        return size_t((quint64(x) * 0x9E3779B97F4A7C15ULL) ^ (quint64(y) * 0xC2B2AE3D27D4EB4FULL)) &
               (Chiavi.size() - 1);
    }
    int Cerca(qint64 x, qint64 y) const {
        for (size_t s = Inizio0(x, y);; s = (s + 1) & (Chiavi.size() - 1)) {
            if (Chiavi[s].Numero < 0)
                return -1;
            if (Chiavi[s].X == x && Chiavi[s].Y == y)
                return Chiavi[s].Numero;
        }
    }
    // The cell's number; a new one when `nuova` is allowed (the cells are all made first).
    int Numero(qint64 x, qint64 y, bool nuova) {
        for (size_t s = Inizio0(x, y);; s = (s + 1) & (Chiavi.size() - 1)) {
            if (Chiavi[s].Numero < 0) {
                if (!nuova)
                    return -1;
                if (2 * size_t(Celle + 1) > Chiavi.size()) {
                    Ingrandisci();
                    return Numero(x, y, nuova);
                }
                Chiavi[s] = {x, y, Celle++};
                return Chiavi[s].Numero;
            }
            if (Chiavi[s].X == x && Chiavi[s].Y == y)
                return Chiavi[s].Numero;
        }
    }
    void Ingrandisci() {
        std::vector<Chiave> vecchie(Chiavi.size() * 2, {0, 0, -1});
        vecchie.swap(Chiavi);
        for (const Chiave& c : vecchie)
            if (c.Numero >= 0) {
                size_t s = Inizio0(c.X, c.Y);
                while (Chiavi[s].Numero >= 0)
                    s = (s + 1) & (Chiavi.size() - 1);
                Chiavi[s] = c;
            }
    }
    const std::vector<Vertice>& Vertici;
    std::vector<Chiave> Chiavi;
    int Celle = 0;
    std::vector<int> Inizio, Quanti, Voci;
    std::unordered_map<int, std::vector<int>> Oltre; // the triangles beyond a cell's room
};

double CalcolaSchiacciamento(double x1, double y1, double x2, double y2, double x3, double y3) {
    const double a = CalcolaDistanza2D(x1, y1, x2, y2);
    const double b = CalcolaDistanza2D(x2, y2, x3, y3);
    const double c = CalcolaDistanza2D(x1, y1, x3, y3);
    if (a >= b && a >= c)
        return (b + c) / a;
    if (b >= a && b >= c)
        return (a + c) / b;
    return (a + b) / c;
}

bool LatiCoincidenti(const Pt1 coppia[6], int i1, int i2, int j1, int j2) {
    auto in = [&](int j, int i) {
        const Pt1 &p = coppia[j - 1], &q = coppia[i - 1];
        // Far apart on either axis: no need of the distance.
        if (std::abs(p.X - q.X) > 10 * TolleranzaGeometrica ||
            std::abs(p.Y - q.Y) > 10 * TolleranzaGeometrica)
            return false;
        return CalcolaDistanza2D(p.X, p.Y, q.X, q.Y) <= TolleranzaGeometrica;
    };
    return (in(j1, i1) && in(j2, i2)) || (in(j2, i1) && in(j1, i2));
}

bool DiagonaleAmmessa(const QString& nome1, const QString& nome2, const QString& quota, double x1,
                      double y1, double x2, double y2, const std::vector<ContDisc>& discontinuita) {
    for (const ContDisc& d : discontinuita) {
        if (d.Quota.toUpper() != quota.trimmed().toUpper())
            continue;
        if ((d.A == nome1 && d.B == nome2) || (d.A == nome2 && d.B == nome1))
            return true;
        if (ControllaIntersezioneSegmenti(x1, y1, x2, y2, d.XA, d.YA, d.XB, d.YB))
            return false;
    }
    return true;
}

IndiceDiscontinuita::IndiceDiscontinuita(const std::vector<ContDisc>& discontinuita)
    : Discontinuita(discontinuita), Viste(discontinuita.size(), 0) {
    std::vector<std::vector<int>> perModello;
    for (int i = 0; i < int(discontinuita.size()); ++i) {
        const QString quota = discontinuita[size_t(i)].Quota.toUpper();
        auto modello = std::find_if(Modelli.begin(), Modelli.end(),
                                    [&](const Modello& m) { return m.Quota == quota; });
        if (modello == Modelli.end()) {
            Modelli.push_back({});
            Modelli.back().Quota = quota;
            perModello.emplace_back();
            modello = Modelli.end() - 1;
        }
        perModello[size_t(modello - Modelli.begin())].push_back(i);
    }
    for (size_t m = 0; m < Modelli.size(); ++m) {
        Modello& modello = Modelli[m];
        const std::vector<int>& linee = perModello[m];
        double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        for (size_t k = 0; k < linee.size(); ++k) {
            const ContDisc& d = discontinuita[size_t(linee[k])];
            const double ax = std::min(d.XA, d.XB), bx = std::max(d.XA, d.XB);
            const double ay = std::min(d.YA, d.YB), by = std::max(d.YA, d.YB);
            if (k == 0)
                x0 = ax, x1 = bx, y0 = ay, y1 = by;
            x0 = std::min(x0, ax), x1 = std::max(x1, bx);
            y0 = std::min(y0, ay), y1 = std::max(y1, by);
        }
        for (auto i = linee.rbegin(); i != linee.rend(); ++i) {
            const ContDisc& d = discontinuita[size_t(*i)];
            modello.Coppie.insert(ChiaveCoppia(d.A, d.B), *i); // the first in load order stays
        }
        const double w = std::max(x1 - x0, 1e-6), h = std::max(y1 - y0, 1e-6);
        const double celle = std::max(1.0, double(linee.size()));
        modello.Passo = std::max(std::sqrt(w * h / celle), std::max(w, h) / celle);
        modello.X0 = x0, modello.Y0 = y0;
        modello.Colonne = std::min(int(w / modello.Passo) + 1, 4096);
        modello.Righe = std::min(int(h / modello.Passo) + 1, 4096);
        modello.Inizio.assign(size_t(modello.Colonne) * size_t(modello.Righe) + 1, 0);
        // Each line in the cells its extent meets, widened by a margin beyond the
        // tolerance of the crossing test.
        auto celleDi = [&](const ContDisc& d, auto visita) {
            const double margine = 1e-6;
            const int c0 = std::clamp(int((std::min(d.XA, d.XB) - margine - x0) / modello.Passo), 0,
                                      modello.Colonne - 1);
            const int c1 = std::clamp(int((std::max(d.XA, d.XB) + margine - x0) / modello.Passo), 0,
                                      modello.Colonne - 1);
            const int r0 = std::clamp(int((std::min(d.YA, d.YB) - margine - y0) / modello.Passo), 0,
                                      modello.Righe - 1);
            const int r1 = std::clamp(int((std::max(d.YA, d.YB) + margine - y0) / modello.Passo), 0,
                                      modello.Righe - 1);
            for (int r = r0; r <= r1; ++r)
                for (int c = c0; c <= c1; ++c)
                    visita(size_t(r) * size_t(modello.Colonne) + size_t(c));
        };
        for (int i : linee)
            celleDi(discontinuita[size_t(i)], [&](size_t cella) { ++modello.Inizio[cella + 1]; });
        for (size_t c = 1; c < modello.Inizio.size(); ++c)
            modello.Inizio[c] += modello.Inizio[c - 1];
        modello.Linee.assign(size_t(modello.Inizio.back()), 0);
        std::vector<int> posto(modello.Inizio.begin(), modello.Inizio.end() - 1);
        for (int i : linee)
            celleDi(discontinuita[size_t(i)],
                    [&](size_t cella) { modello.Linee[size_t(posto[cella]++)] = i; });
    }
}

const IndiceDiscontinuita::Modello* IndiceDiscontinuita::Cerca(const QString& quota) const {
    const QString chiave = quota.trimmed().toUpper();
    for (const Modello& m : Modelli)
        if (m.Quota == chiave)
            return &m;
    return nullptr;
}

bool IndiceDiscontinuita::Ammessa(const QString& nome1, const QString& nome2, const QString& quota,
                                  double x1, double y1, double x2, double y2) const {
    const Modello* modello = Cerca(quota);
    if (!modello)
        return true;
    // The answer is the scan's: that of the first line in load order that joins the two
    // names or that the diagonal crosses.
    const int primaCoppia = modello->Coppie.value(ChiaveCoppia(nome1, nome2), -1);
    int primaIncrociata = -1;
    // Lines after the first that decides cannot change the answer.
    int limite = primaCoppia >= 0 ? primaCoppia : int(Discontinuita.size());
    ++Timbro;
    const double margine = 1e-6;
    const int c0 = std::clamp(int((std::min(x1, x2) - margine - modello->X0) / modello->Passo), 0,
                              modello->Colonne - 1);
    const int c1 = std::clamp(int((std::max(x1, x2) + margine - modello->X0) / modello->Passo), 0,
                              modello->Colonne - 1);
    const int r0 = std::clamp(int((std::min(y1, y2) - margine - modello->Y0) / modello->Passo), 0,
                              modello->Righe - 1);
    const int r1 = std::clamp(int((std::max(y1, y2) + margine - modello->Y0) / modello->Passo), 0,
                              modello->Righe - 1);
    for (int r = r0; r <= r1; ++r)
        for (int c = c0; c <= c1; ++c) {
            const size_t cella = size_t(r) * size_t(modello->Colonne) + size_t(c);
            for (int k = modello->Inizio[cella]; k < modello->Inizio[cella + 1]; ++k) {
                const int i = modello->Linee[size_t(k)];
                // The cell lists its lines in load order: the rest come after one found.
                if (i >= limite)
                    break;
                if (Viste[size_t(i)] == Timbro)
                    continue;
                Viste[size_t(i)] = Timbro;
                const ContDisc& d = Discontinuita[size_t(i)];
                if (ControllaIntersezioneSegmenti(x1, y1, x2, y2, d.XA, d.YA, d.XB, d.YB))
                    primaIncrociata = limite = i;
            }
        }
    return primaIncrociata < 0;
}

int TriangoliDaOttimizzare::NumeroVertice(const VerticeFronte& v) {
    const auto impronta = [&](int i) {
        return ImprontaVertice(Nome(i), Vertici[size_t(i)].X, Vertici[size_t(i)].Y,
                               Vertici[size_t(i)].Z);
    };
    // Half the slots free at least, so that a search ends soon.
    if (2 * (Vertici.size() + 1) > Posti.size()) {
        Posti.assign(std::bit_ceil(std::max<size_t>(64, 2 * (Vertici.size() + 1))), -1);
        for (size_t i = 0; i < Vertici.size(); ++i) {
            size_t s = impronta(int(i)) & (Posti.size() - 1);
            while (Posti[s] >= 0)
                s = (s + 1) & (Posti.size() - 1);
            Posti[s] = int(i);
        }
    }
    size_t s = ImprontaVertice(v.Nome, v.X, v.Y, v.Z) & (Posti.size() - 1);
    for (; Posti[s] >= 0; s = (s + 1) & (Posti.size() - 1))
        if (StessoPosto(Vertici[size_t(Posti[s])], v) && Nome(Posti[s]) == v.Nome)
            return Posti[s];
    Posti[s] = int(Vertici.size());
    Vertici.push_back({v.X, v.Y, v.Z, int(Nomi.size()), int(v.Nome.size())});
    Nomi += v.Nome;
    return Posti[s];
}

VerticeFronte TriangoliDaOttimizzare::DiNumero(int vertice) const {
    const Vertice& v = Vertici[size_t(vertice)];
    return {Nome(vertice).toString(), v.X, v.Y, v.Z};
}

void TriangoliDaOttimizzare::Aggiungi(const RTrian& t) {
    qsizetype modello = Modelli.indexOf(t.Quota);
    if (modello < 0) {
        modello = Modelli.size();
        Modelli << t.Quota;
    }
    Triangoli.push_back(
        {{NumeroVertice(t.A), NumeroVertice(t.B), NumeroVertice(t.C)}, int(modello)});
}

RTrian TriangoliDaOttimizzare::Triangolo(size_t i) const {
    const Vertici3& t = Triangoli[i];
    return {DiNumero(t.V[0]), DiNumero(t.V[1]), DiNumero(t.V[2]), Modelli[t.Modello]};
}

PassaggiOttimizzazione::PassaggiOttimizzazione(TriangoliDaOttimizzare& triangoli,
                                               const std::vector<ContDisc>& discontinuita)
    : Triangoli(triangoli), Linee(discontinuita),
      Indice(std::make_unique<IndiceVertici>(triangoli)) {}

PassaggiOttimizzazione::~PassaggiOttimizzazione() = default;

int PassaggiOttimizzazione::Passaggio(double fattore, CProgressBar* barra) {
    // Sides of the first triangle against sides of the second, in the order they are tried;
    // then the vertex of each opposite the shared side.
    static constexpr int LatiPrimo[3][3] = {{1, 2, 3}, {1, 3, 2}, {2, 3, 1}};
    static constexpr int LatiSecondo[3][3] = {{4, 5, 6}, {4, 6, 5}, {5, 6, 4}};
    std::vector<Vertici3>& lista = Triangoli.Triangoli;
    const std::vector<Vertice>& vertici = Triangoli.Vertici;
    int scambi = 0;
    if (barra)
        barra->ImpostaMassimoBarra2(double(lista.size()) - 1);
    std::vector<int> vicini;
    for (size_t s = 0; s < lista.size(); ++s) {
        if (barra && s % TriangoliTraControlli == 0) {
            barra->ImpostaTestoBarra2(Traduci("Parziale triangoli modificati: ") +
                                      QString::number(scambi));
            barra->ImpostaPosizioneBarra2(double(s));
            if (barra->InterruzioneRichiesta)
                break;
        }
        const double fs = Schiacciamento(vertici, lista[s]);
        if (fs > fattore)
            continue;
        // Only triangles with a vertex near one of s's can share a side with it: they are
        // tried in list order, as a scan of every later triangle would meet them.
        Indice->Vicini(lista[s], int(s), vicini);
        for (const int u : vicini) {
            if (lista[size_t(u)].Modello != lista[s].Modello)
                continue;
            // The pair's vertices, 1 to 3 of s and 4 to 6 of u, and their coordinates.
            const int n[6] = {lista[s].V[0],         lista[s].V[1],         lista[s].V[2],
                              lista[size_t(u)].V[0], lista[size_t(u)].V[1], lista[size_t(u)].V[2]};
            Pt1 p[6];
            for (int k = 0; k < 6; ++k) {
                const Vertice& v = vertici[size_t(n[k])];
                p[k].X = v.X, p[k].Y = v.Y, p[k].Z = v.Z;
            }
            int primo = -1, secondo = -1;
            for (int i = 0; i < 3; ++i)
                for (int j = 0; j < 3; ++j)
                    if (LatiCoincidenti(p, LatiPrimo[i][0], LatiPrimo[i][1], LatiSecondo[j][0],
                                        LatiSecondo[j][1]))
                        primo = i, secondo = j;
            if (primo < 0)
                continue;
            const double fu = Schiacciamento(vertici, lista[size_t(u)]);
            const int ia = LatiPrimo[primo][2] - 1, ij = LatiPrimo[primo][0] - 1;
            const int ik = LatiPrimo[primo][1] - 1, ii = LatiSecondo[secondo][2] - 1;
            const Pt1 &a = p[ia], &j = p[ij], &k = p[ik], &i = p[ii];
            const double nuovo = std::min(CalcolaSchiacciamento(a.X, a.Y, i.X, i.Y, j.X, j.Y),
                                          CalcolaSchiacciamento(a.X, a.Y, i.X, i.Y, k.X, k.Y));
            // Only a strict improvement: equal values would swap the pair back and forth on
            // every pass.
            if (!(nuovo > std::min(fs, fu)))
                continue;
            if (!ControllaIntersezioneSegmenti(j.X, j.Y, k.X, k.Y, a.X, a.Y, i.X, i.Y))
                continue;
            if (!Linee.Ammessa(Triangoli.Nome(n[ia]).toString(), Triangoli.Nome(n[ii]).toString(),
                               Triangoli.Modelli[lista[s].Modello], a.X, a.Y, i.X, i.Y))
                continue;
            Indice->Togli(lista[s], int(s));
            Indice->Togli(lista[size_t(u)], u);
            DaVertici(lista[s], vertici, n[ia], n[ii], n[ij]);
            DaVertici(lista[size_t(u)], vertici, n[ia], n[ii], n[ik]);
            Indice->Aggiungi(lista[s], int(s));
            Indice->Aggiungi(lista[size_t(u)], u);
            ++scambi;
            break;
        }
    }
    if (barra)
        barra->ImpostaTestoBarra2(Traduci("Parziale triangoli modificati: ") +
                                  QString::number(scambi));
    return scambi;
}

int EseguiOttimizzazioneTriangoli(const QStringList& modelli, double fattore, int passiMassimi,
                                  const TabelleOttimizzazione& tabelle) {
    CProgressBar barra;
    barra.DueBarre = true;
    barra.ControlloEsc = true;
    barra.TestoConferma = Traduci("Interrompere l'ottimizzazione dei triangoli?");
    barra.ImpostaTitolo(Traduci("Ottimizzazione triangoli"));
    barra.ImpostaMessaggio(Traduci("Ottimizzazione triangoli in corso...'ESC' per terminare"));
    barra.ImpostaTestoBarra1(Traduci("Totale"));
    barra.ImpostaTestoBarra2(Traduci("Parziale"));
    barra.Mostra();
    // The job's own triangles change through its commit, named before the passes: a stop
    // during them, or before the commit, is told at the next opening as what it leaves, the
    // triangulation without its optimisation.
    std::optional<TransazioneLavoro> transazione;
    if (tabelle.Triangoli.isEmpty()) {
        transazione.emplace(GlobaliLavoro.NomeLavoro, OperazioneOttimizzazione());
        if (!transazione->Annuncia(SenzaOttimizzazione()) && !transazione->Errore().isEmpty()) {
            ScritturaNonRiuscita(transazione->Errore());
            return -1;
        }
    }
    const ModelliDaOttimizzare passate(modelli);
    std::vector<TriangoliDaOttimizzare> triangoli(size_t(passate.Chiavi.size()));
    std::vector<std::vector<ContDisc>> discontinuita(triangoli.size());
    LetturaTabella tabella;
    if (!CaricaTriangoli(tabella, FileTriangoli(tabelle), passate, triangoli) ||
        !CaricaDiscontinuita(tabelle.Linee, passate, discontinuita))
        return 0;
    const double righe = tabella.ContaRecord();
    const int limite = passiMassimi > 0 ? passiMassimi + 1 : PassiSenzaLimite;
    barra.ImpostaMassimoBarra1(double(triangoli.size()));
    int totale = 0;
    QStringList perModello;
    for (size_t d = 0; d < triangoli.size() && !barra.InterruzioneRichiesta; ++d) {
        const QString& quota = passate.Chiavi[qsizetype(d)];
        barra.ImpostaPosizioneBarra1(double(d));
        PassaggiOttimizzazione passaggi(triangoli[d], discontinuita[d]);
        int delModello = 0;
        for (int passi = 1; passi <= limite && !barra.InterruzioneRichiesta; ++passi) {
            const int scambi = passaggi.Passaggio(fattore, &barra);
            if (scambi == 0 || barra.InterruzioneRichiesta)
                break;
            totale += scambi;
            delModello += scambi;
            barra.ImpostaTestoBarra1(
                quota.isEmpty() ? Traduci("Totale triangoli modificati: ") + QString::number(totale)
                                : TraduciFormato("Totale triangoli modificati: %s (%s)",
                                                 {QString::number(totale), quota}));
            barra.ImpostaPosizioneBarra1(righe < 2 ? double(d + 1)
                                                   : double(d + 1) -
                                                         std::log(scambi + 2.0) / std::log(righe));
        }
        if (!quota.isEmpty())
            perModello << QStringLiteral("%1: %2").arg(quota).arg(delModello);
    }
    // A stop drops every pass, of every model: the table keeps the triangulation's triangles
    // rather than some models or some passes done.
    if (barra.InterruzioneRichiesta) {
        UI().AggiungiRigaMessaggio(Traduci("Ottimizzazione interrotta: triangoli non ottimizzati"));
        return 0;
    }
    QString errore;
    if (!RiscriviTriangoli(tabella, passate, triangoli, transazione ? &*transazione : nullptr,
                           errore)) {
        ScritturaNonRiuscita(errore);
        return -1;
    }
    // The bar that counted them closes with the run: the count stays in the message list.
    UI().AggiungiRigaMessaggio(
        TraduciFormato("Totale triangoli modificati: %s", {QString::number(totale)}) +
        (perModello.size() > 1 ? QStringLiteral(" (") + perModello.join(QStringLiteral(", ")) + u')'
                               : QString()));
    return totale;
}

bool AnnunciaOttimizzazione(TransazioneLavoro& triangolazione) {
    return triangolazione.AnnunciaSeguente(OperazioneOttimizzazione(), SenzaOttimizzazione());
}
