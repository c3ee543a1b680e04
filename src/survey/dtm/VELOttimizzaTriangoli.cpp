#include "survey/dtm/VELOttimizzaTriangoli.h"

#include "foundation/CADGeometria.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADProgressBar.h"
#include "foundation/FunzioniVarie.h"
#include "platform/Tabella.h"
#include "platform/Traduzione.h"
#include "survey/dtm/VELTriangoli.h"
#include "survey/jobs/FunzioniDBase.h"
#include "survey/jobs/VELFunzioni.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <unordered_map>

namespace {

// Passes made at most when the user set no limit: a pass swaps only on a strict
// improvement, so the passes end, but a stubborn job must not keep the user waiting.
constexpr int PassiSenzaLimite = 100;

QString PercorsoLavoro(const QString& estensione) {
    return GlobaliLavoro.CartellaLavori + GlobaliLavoro.NomeLavoro + estensione;
}

bool DelModello(const Tabella& tabella, int riga, const QString& quota) {
    return quota.isEmpty() ||
           tabella.LeggiTesto(riga, "QUOTA").trimmed().toUpper() == quota.trimmed().toUpper();
}

bool CaricaTriangoli(const QString& quota, std::vector<RTrian>& triangoli) {
    Tabella tabella;
    if (ApriTabella(tabella, PercorsoLavoro(".vet")) != 0) {
        MostraMessaggio(Traduci("Attenzione: impossibile accedere all'archivio dei triangoli!"),
                        MB_OK | MB_ICONWARNING);
        return false;
    }
    for (int r = 0; r < tabella.ContaRecord(); ++r) {
        if (tabella.Cancellato(r) || !DelModello(tabella, r, quota))
            continue;
        triangoli.push_back({tabella.LeggiTesto(r, "VERTICE_A"), tabella.LeggiTesto(r, "VERTICE_B"),
                             tabella.LeggiTesto(r, "VERTICE_C"), tabella.LeggiReale(r, "XA"),
                             tabella.LeggiReale(r, "YA"), tabella.LeggiReale(r, "ZA"),
                             tabella.LeggiReale(r, "XB"), tabella.LeggiReale(r, "YB"),
                             tabella.LeggiReale(r, "ZB"), tabella.LeggiReale(r, "XC"),
                             tabella.LeggiReale(r, "YC"), tabella.LeggiReale(r, "ZC"),
                             tabella.LeggiTesto(r, "QUOTA").trimmed()});
    }
    ChiudiTabella(tabella);
    return true;
}

bool CaricaDiscontinuita(const QString& quota, std::vector<ContDisc>& discontinuita) {
    Tabella tabella;
    if (ApriTabella(tabella, PercorsoLavoro(".vec")) != 0) {
        MostraMessaggio(
            Traduci("Attenzione: impossibile accedere all'archivio dei contorni-discontinuità!"),
            MB_OK | MB_ICONWARNING);
        return false;
    }
    for (int r = 0; r < tabella.ContaRecord(); ++r)
        if (!tabella.Cancellato(r) && DelModello(tabella, r, quota) &&
            tabella.LeggiTesto(r, "TPL").trimmed().toUpper() == LineaDiscontinuita)
            discontinuita.push_back({tabella.LeggiTesto(r, "PA"), tabella.LeggiTesto(r, "PB"),
                                     tabella.LeggiTesto(r, "QUOTA").trimmed(),
                                     tabella.LeggiReale(r, "XA"), tabella.LeggiReale(r, "YA"),
                                     tabella.LeggiReale(r, "XB"), tabella.LeggiReale(r, "YB")});
    ChiudiTabella(tabella);
    return true;
}

// Replaces the model's rows (every row for all models) with the triangles in load order.
bool RiscriviTriangoli(const QString& quota, const std::vector<RTrian>& triangoli) {
    Tabella tabella;
    if (ApriTabella(tabella, PercorsoLavoro(".vet")) != 0)
        return false;
    if (quota.isEmpty()) {
        tabella.Azzera();
    } else {
        for (int r = 0; r < tabella.ContaRecord(); ++r)
            if (DelModello(tabella, r, quota))
                tabella.Cancella(r);
        tabella.Compatta();
    }
    const bool scritti = ScriviTriangoli(tabella, triangoli);
    return ChiudiTabella(tabella) == 0 && scritti;
}

void InCoppia(const RTrian& t, Pt1* p) {
    p[0] = {t.XA, t.YA, t.ZA, t.NomeA};
    p[1] = {t.XB, t.YB, t.ZB, t.NomeB};
    p[2] = {t.XC, t.YC, t.ZC, t.NomeC};
}

void DaVertici(RTrian& t, const Pt1& a, const Pt1& b, const Pt1& c) {
    t.NomeA = a.Nome, t.XA = a.X, t.YA = a.Y, t.ZA = a.Z;
    t.NomeB = b.Nome, t.XB = b.X, t.YB = b.Y, t.ZB = b.Z;
    t.NomeC = c.Nome, t.XC = c.X, t.YC = c.Y, t.ZC = c.Z;
}

// The triangles by the plan position of their vertices, in cells of a millimetre: two
// vertices within the tolerance of each other lie in the same or in neighbouring cells,
// so the triangles that may share a side with one are found without a scan.
class IndiceVertici {
  public:
    void Aggiungi(const RTrian& t, int id) {
        for (const auto& [x, y] : Vertici(t))
            Celle[Chiave(Cella(x), Cella(y))].push_back(id);
    }
    void Togli(const RTrian& t, int id) {
        for (const auto& [x, y] : Vertici(t))
            std::erase(Celle[Chiave(Cella(x), Cella(y))], id);
    }
    // The triangles after `id` with a vertex near one of its vertices, in list order.
    void Vicini(const RTrian& t, int id, std::vector<int>& trovati) const {
        trovati.clear();
        for (const auto& [x, y] : Vertici(t)) {
            const qint64 cx = Cella(x), cy = Cella(y);
            for (qint64 dx = -1; dx <= 1; ++dx)
                for (qint64 dy = -1; dy <= 1; ++dy) {
                    const auto cella = Celle.find(Chiave(cx + dx, cy + dy));
                    if (cella == Celle.end())
                        continue;
                    for (int altro : cella->second)
                        if (altro > id)
                            trovati.push_back(altro);
                }
        }
        std::sort(trovati.begin(), trovati.end());
        trovati.erase(std::unique(trovati.begin(), trovati.end()), trovati.end());
    }

  private:
    static std::array<std::pair<double, double>, 3> Vertici(const RTrian& t) {
        return {{{t.XA, t.YA}, {t.XB, t.YB}, {t.XC, t.YC}}};
    }
    static qint64 Cella(double v) { return qint64(std::floor(v * 1000)); }
    // Two cells may share a key: their triangles are only offered together, never lost.
    static quint64 Chiave(qint64 cx, qint64 cy) {
        return quint64(cx) * 0x9E3779B97F4A7C15ULL ^ quint64(cy);
    }
    std::unordered_map<quint64, std::vector<int>> Celle;
};

double Schiacciamento(const RTrian& t) {
    return CalcolaSchiacciamento(t.XA, t.YA, t.XB, t.YB, t.XC, t.YC);
}

} // namespace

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
        return CalcolaDistanza2D(coppia[j - 1].X, coppia[j - 1].Y, coppia[i - 1].X,
                                 coppia[i - 1].Y) <= TolleranzaGeometrica;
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

int OttimizzaListaTriangoli(std::vector<RTrian>& triangoli,
                            const std::vector<ContDisc>& discontinuita, double fattore,
                            CProgressBar* barra) {
    // Sides of the first triangle against sides of the second, in the order they are tried;
    // then the vertex of each opposite the shared side.
    static constexpr int LatiPrimo[3][3] = {{1, 2, 3}, {1, 3, 2}, {2, 3, 1}};
    static constexpr int LatiSecondo[3][3] = {{4, 5, 6}, {4, 6, 5}, {5, 6, 4}};
    int scambi = 0;
    if (barra)
        barra->ImpostaMassimoBarra2(double(triangoli.size()) - 1);
    IndiceVertici indice;
    for (size_t t = 0; t < triangoli.size(); ++t)
        indice.Aggiungi(triangoli[t], int(t));
    std::vector<int> vicini;
    for (size_t s = 0; s < triangoli.size(); ++s) {
        if (barra) {
            if (s % 20 == 0)
                barra->ImpostaPosizioneBarra2(double(s));
            if (s % 100 == 0)
                barra->ImpostaTestoBarra2(Traduci("Parziale triangoli modificati: ") +
                                          QString::number(scambi));
            if (barra->InterruzioneRichiesta)
                break;
        }
        const double fs = Schiacciamento(triangoli[s]);
        if (fs > fattore)
            continue;
        // Only triangles with a vertex near one of s's can share a side with it: they are
        // tried in list order, as a scan of every later triangle would meet them.
        indice.Vicini(triangoli[s], int(s), vicini);
        for (const int u : vicini) {
            if (triangoli[u].Quota != triangoli[s].Quota)
                continue;
            Pt1 p[6];
            InCoppia(triangoli[s], p);
            InCoppia(triangoli[u], p + 3);
            int primo = -1, secondo = -1;
            for (int i = 0; i < 3; ++i)
                for (int j = 0; j < 3; ++j)
                    if (LatiCoincidenti(p, LatiPrimo[i][0], LatiPrimo[i][1], LatiSecondo[j][0],
                                        LatiSecondo[j][1]))
                        primo = i, secondo = j;
            if (primo < 0)
                continue;
            const double fu = Schiacciamento(triangoli[u]);
            const Pt1& a = p[LatiPrimo[primo][2] - 1];
            const Pt1& j = p[LatiPrimo[primo][0] - 1];
            const Pt1& k = p[LatiPrimo[primo][1] - 1];
            const Pt1& i = p[LatiSecondo[secondo][2] - 1];
            const double nuovo = std::min(CalcolaSchiacciamento(a.X, a.Y, i.X, i.Y, j.X, j.Y),
                                          CalcolaSchiacciamento(a.X, a.Y, i.X, i.Y, k.X, k.Y));
            // Only a strict improvement: equal values would swap the pair back and forth on
            // every pass.
            if (!(nuovo > std::min(fs, fu)))
                continue;
            if (!ControllaIntersezioneSegmenti(j.X, j.Y, k.X, k.Y, a.X, a.Y, i.X, i.Y))
                continue;
            if (!DiagonaleAmmessa(a.Nome, i.Nome, triangoli[s].Quota, a.X, a.Y, i.X, i.Y,
                                  discontinuita))
                continue;
            const Pt1 va = a, vi = i, vj = j, vk = k;
            indice.Togli(triangoli[s], int(s));
            indice.Togli(triangoli[u], u);
            DaVertici(triangoli[s], va, vi, vj);
            DaVertici(triangoli[u], va, vi, vk);
            indice.Aggiungi(triangoli[s], int(s));
            indice.Aggiungi(triangoli[u], u);
            ++scambi;
            break;
        }
    }
    if (barra)
        barra->ImpostaTestoBarra2(Traduci("Parziale triangoli modificati: ") +
                                  QString::number(scambi));
    return scambi;
}

int OttimizzaTriangoli(const QString& quota, CProgressBar& barra, double fattore) {
    if (barra.InterruzioneRichiesta)
        return 0;
    std::vector<RTrian> triangoli;
    std::vector<ContDisc> discontinuita;
    if (!CaricaTriangoli(quota, triangoli) || !CaricaDiscontinuita(quota, discontinuita))
        return 0;
    const int scambi = OttimizzaListaTriangoli(triangoli, discontinuita, fattore, &barra);
    RiscriviTriangoli(quota, triangoli);
    return scambi;
}

int EseguiOttimizzazioneTriangoli(const QStringList& modelli, double fattore, int passiMassimi) {
    CProgressBar barra;
    barra.DueBarre = true;
    barra.ControlloEsc = true;
    barra.TestoConferma = Traduci("Interrompere l'ottimizzazione dei triangoli?");
    barra.ImpostaTitolo(Traduci("Ottimizzazione triangoli"));
    barra.ImpostaMessaggio(Traduci("Ottimizzazione triangoli in corso...'ESC' per terminare"));
    barra.ImpostaTestoBarra1(Traduci("Totale"));
    barra.ImpostaTestoBarra2(Traduci("Parziale"));
    barra.Mostra();
    const double righe = [] {
        Tabella tabella;
        const int n = ApriTabella(tabella, PercorsoLavoro(".vet")) == 0 ? tabella.ContaRecord() : 0;
        ChiudiTabella(tabella);
        return double(n);
    }();
    const QStringList passate = modelli.isEmpty() ? QStringList{QString()} : modelli;
    const int limite = passiMassimi > 0 ? passiMassimi + 1 : PassiSenzaLimite;
    barra.ImpostaMassimoBarra1(double(passate.size()));
    int totale = 0;
    for (qsizetype d = 0; d < passate.size(); ++d) {
        const QString& quota = passate[d];
        barra.ImpostaPosizioneBarra1(double(d));
        for (int passi = 1; passi <= limite; ++passi) {
            const int scambi = OttimizzaTriangoli(quota, barra, fattore);
            if (scambi == 0)
                break;
            totale += scambi;
            barra.ImpostaTestoBarra1(
                quota.isEmpty() ? Traduci("Totale triangoli modificati: ") + QString::number(totale)
                                : TraduciFormato("Totale triangoli modificati: %s (%s)",
                                                 {QString::number(totale), quota}));
            barra.ImpostaPosizioneBarra1(righe < 2 ? double(d + 1)
                                                   : double(d + 1) -
                                                         std::log(scambi + 2.0) / std::log(righe));
        }
    }
    return totale;
}
