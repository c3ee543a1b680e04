#include "survey/dtm/VELImportaDTMdaCurveLiv.h"

#include "foundation/CADGeometria.h"
#include "foundation/CADGlobali.h"
#include "foundation/FinestraAttesa.h"
#include "foundation/Messaggi.h"
#include "platform/Tabella.h"
#include "platform/Traduzione.h"
#include "survey/base/VELFunzioniGeometria.h"
#include "survey/base/VELServiziRichiesti.h"
#include "survey/dtm/VELDisegnaTriangoli.h"
#include "survey/dtm/VELTriangolazione.h"
#include "survey/dtm/VELTriangoli.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELModelli.h"
#include "survey/jobs/VELTransazioneLavoro.h"

#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace {

// Two crossings, or two nodes, this close in every coordinate are one.
constexpr double ToleranzaCurve = 0.002;
// Candidates this much farther than the nearest crossing in North still take part in the
// choice of the nearest, whose rule lets a later one within ToleranzaCurve win.
constexpr double FinestraVicini = 0.01;

struct SegmentoCurva {
    double X1, Y1, Z1, X2, Y2, Z2; // X1 <= X2
};

struct Incrocio {
    double X, Y, Z;
};

struct Estensione {
    double MinX = 0, MaxX = 0, MinY = 0, MaxY = 0;
};

bool Sconosciuta(double z) {
    return std::abs(z - QuotaSconosciuta) < TolleranzaGeometrica;
}

// The segments between consecutive vertices, the west end first, sorted by East and runs of
// equal East by North; the extent over every vertex. False when there is no vertex.
bool SegmentiCurve(const std::vector<PolilineaLetta>& curve, std::vector<SegmentoCurva>& segmenti,
                   Estensione& e) {
    bool primo = true;
    for (const PolilineaLetta& p : curve)
        for (size_t k = 0; k < p.Vertici.size(); ++k) {
            const PuntoXYZ& v = p.Vertici[k];
            if (primo) {
                e = {v.X, v.X, v.Y, v.Y};
                primo = false;
            }
            e.MinX = std::min(e.MinX, v.X), e.MaxX = std::max(e.MaxX, v.X);
            e.MinY = std::min(e.MinY, v.Y), e.MaxY = std::max(e.MaxY, v.Y);
            if (k == 0)
                continue;
            const PuntoXYZ& u = p.Vertici[k - 1];
            if (Sconosciuta(u.Z) || Sconosciuta(v.Z))
                continue;
            if (u.X <= v.X)
                segmenti.push_back({u.X, u.Y, u.Z, v.X, v.Y, v.Z});
            else
                segmenti.push_back({v.X, v.Y, v.Z, u.X, u.Y, u.Z});
        }
    std::stable_sort(segmenti.begin(), segmenti.end(),
                     [](const SegmentoCurva& a, const SegmentoCurva& b) { return a.X1 < b.X1; });
    for (auto inizio = segmenti.begin(); inizio != segmenti.end();) {
        auto fine = inizio + 1;
        while (fine != segmenti.end() && fine->X1 - (fine - 1)->X1 < TolleranzaGeometrica)
            ++fine;
        std::stable_sort(inizio, fine, [](const SegmentoCurva& a, const SegmentoCurva& b) {
            return a.Y1 < b.Y1;
        });
        inizio = fine;
    }
    return !primo;
}

// The crossings already taken, by cells of ToleranzaCurve in plan, so that a repeated one is
// found among its neighbours instead of among all.
class IndiceIncroci {
  public:
    explicit IndiceIncroci(const std::vector<Incrocio>& incroci) : Incroci(incroci) {}

    bool Ripetuto(const Incrocio& c) const {
        const long long cx = Cella(c.X), cy = Cella(c.Y);
        for (long long i = cx - 1; i <= cx + 1; ++i)
            for (long long j = cy - 1; j <= cy + 1; ++j) {
                const auto [da, a] = Celle.equal_range(Chiave(i, j));
                for (auto it = da; it != a; ++it) {
                    const Incrocio& p = Incroci[size_t(it->second)];
                    if (std::abs(p.X - c.X) <= ToleranzaCurve &&
                        std::abs(p.Y - c.Y) <= ToleranzaCurve &&
                        std::abs(p.Z - c.Z) <= ToleranzaCurve)
                        return true;
                }
            }
        return false;
    }
    void Aggiungi(int indice) {
        const Incrocio& c = Incroci[size_t(indice)];
        Celle.emplace(Chiave(Cella(c.X), Cella(c.Y)), indice);
    }

  private:
    static long long Cella(double v) {
        return static_cast<long long>(std::floor(v / ToleranzaCurve));
    }
    static unsigned long long Chiave(long long i, long long j) {
        return static_cast<unsigned long long>(i) * 0x9E3779B97F4A7C15ull ^
               static_cast<unsigned long long>(j);
    }
    const std::vector<Incrocio>& Incroci;
    std::unordered_multimap<unsigned long long, int> Celle;
};

// Where the grid line of one abscissa meets the contours, kept apart from the other lines.
struct LineaGriglia {
    double X = 0;
    int Primo = 0, Fine = 0;     // its crossings in the list of all
    int PrimaRiga = 0, Nodi = 0; // its nodes: grid rows PrimaRiga .. PrimaRiga + Nodi - 1
    int PrimoNodo = 0;
};

// Cuts every grid line with the segments that may reach it: those starting west of it (plus
// the tolerance) and not yet ended. They are taken in sorted order, so each line sees them as
// a scan of the sorted list from its start would.
bool CalcolaIncroci(const std::vector<SegmentoCurva>& segmenti, const Estensione& e,
                    std::vector<LineaGriglia>& linee, std::vector<Incrocio>& incroci,
                    bool (*continua)()) {
    IndiceIncroci indice(incroci);
    std::vector<int> attivi;
    size_t prossimo = 0;
    for (LineaGriglia& linea : linee) {
        if (continua && !continua())
            return false;
        const double x = linea.X;
        while (prossimo < segmenti.size() && segmenti[prossimo].X1 <= x + ToleranzaCurve)
            attivi.push_back(int(prossimo++));
        std::erase_if(attivi, [&](int s) { return segmenti[size_t(s)].X2 < x - ToleranzaCurve; });
        linea.Primo = int(incroci.size());
        for (int s : attivi) {
            const SegmentoCurva& g = segmenti[size_t(s)];
            double cx = 0, cy = 0;
            if (!CalcolaIntersezioneSegmenti(x, e.MinY - 10, x, e.MaxY + 10, g.X1, g.Y1, g.X2, g.Y2,
                                             cx, cy))
                continue;
            const Incrocio c{cx, cy,
                             CalcolaQuotaSuSegmento(g.X1, g.Y1, g.Z1, g.X2, g.Y2, g.Z2, cx, cy)};
            if (indice.Ripetuto(c))
                continue;
            incroci.push_back(c);
            indice.Aggiungi(int(incroci.size()) - 1);
        }
        linea.Fine = int(incroci.size());
    }
    return true;
}

// The crossings a grid line's nodes are interpolated between: those within the tolerance of
// its abscissa, in the order they were found (the lines near it, west to east).
std::vector<int> IncrociDellaLinea(const std::vector<LineaGriglia>& linee, size_t i,
                                   const std::vector<Incrocio>& incroci) {
    size_t da = i, a = i;
    while (da > 0 && linee[i].X - linee[da - 1].X <= 2 * ToleranzaCurve)
        --da;
    while (a + 1 < linee.size() && linee[a + 1].X - linee[i].X <= 2 * ToleranzaCurve)
        ++a;
    std::vector<int> scelti;
    for (size_t k = da; k <= a; ++k)
        for (int c = linee[k].Primo; c < linee[k].Fine; ++c)
            if (std::abs(incroci[size_t(c)].X - linee[i].X) <= ToleranzaCurve)
                scelti.push_back(c);
    return scelti;
}

// The nearest of the candidates (in the line's order) to (x, y) in plan; a later one within
// the tolerance of the current distance takes its place. -1 when there is none.
int VicinoCurve(const std::vector<Incrocio>& incroci, std::vector<int> candidati, double x,
                double y, double partenza) {
    std::sort(candidati.begin(), candidati.end());
    int scelto = -1;
    double distanza = partenza;
    for (int c : candidati) {
        const double d = CalcolaDistanza2D(x, y, incroci[size_t(c)].X, incroci[size_t(c)].Y);
        if (d < distanza + ToleranzaCurve)
            scelto = c, distanza = d;
    }
    return scelto;
}

// The nodes of one grid line at the grid rows between its lowest and highest crossing.
void NodiDellaLinea(LineaGriglia& linea, const std::vector<int>& propri,
                    const std::vector<Incrocio>& incroci, const Estensione& e, double passoNord,
                    std::vector<NodoCurve>& nodi) {
    linea.PrimoNodo = int(nodi.size());
    if (propri.empty())
        return;
    std::vector<int> perNord = propri; // by North; the line's order among equal ones
    std::stable_sort(perNord.begin(), perNord.end(),
                     [&](int a, int b) { return incroci[size_t(a)].Y < incroci[size_t(b)].Y; });
    const double G = incroci[size_t(perNord.front())].Y, H = incroci[size_t(perNord.back())].Y;
    const double partenza = e.MaxY - e.MinY;
    const double x = linea.X;
    int riga = std::max(0, int(std::floor((G - e.MinY) / passoNord)) - 1);
    linea.PrimaRiga = -1;
    for (;; ++riga) {
        const double y = e.MinY + riga * passoNord;
        if (y > H + TolleranzaGeometrica)
            break;
        if (y < G - TolleranzaGeometrica)
            continue;
        // perNord[0 .. sotto) lie at or below the node, the rest above it.
        const auto taglio =
            std::upper_bound(perNord.begin(), perNord.end(), y,
                             [&](double v, int c) { return v < incroci[size_t(c)].Y; });
        std::vector<int> sotto, sopra;
        for (auto it = taglio; it != perNord.begin();) {
            --it;
            if (incroci[size_t(*it)].Y < incroci[size_t(*(taglio - 1))].Y - FinestraVicini)
                break;
            sotto.push_back(*it);
        }
        for (auto it = taglio; it != perNord.end(); ++it) {
            if (incroci[size_t(*it)].Y > incroci[size_t(*taglio)].Y + FinestraVicini)
                break;
            sopra.push_back(*it);
        }
        const int a = VicinoCurve(incroci, sotto, x, y, partenza);
        const int b = VicinoCurve(incroci, sopra, x, y, partenza);
        double z = 0;
        if (a >= 0 && b >= 0) {
            const Incrocio &p = incroci[size_t(a)], &q = incroci[size_t(b)];
            z = CalcolaQuotaSuSegmento(p.X, p.Y, p.Z, q.X, q.Y, q.Z, x, y);
        } else {
            // On the line's first or last crossing (within the rounding): its own elevation.
            z = incroci[size_t(a >= 0 ? a : b)].Z;
        }
        if (linea.PrimaRiga < 0)
            linea.PrimaRiga = riga;
        nodi.push_back({x, y, z});
        ++linea.Nodi;
    }
    if (linea.PrimaRiga < 0)
        linea.PrimaRiga = 0;
}

// The node of grid line i and row j, -1 when there is none.
int NodoIn(const std::vector<LineaGriglia>& linee, long long i, long long j) {
    if (i < 0 || i >= (long long)linee.size())
        return -1;
    const LineaGriglia& l = linee[size_t(i)];
    if (j < l.PrimaRiga || j >= l.PrimaRiga + l.Nodi)
        return -1;
    return l.PrimoNodo + int(j - l.PrimaRiga);
}

void TriangoliGriglia(const std::vector<LineaGriglia>& linee, int variante,
                      std::vector<std::array<int, 3>>& triangoli) {
    for (size_t i = 0; i < linee.size(); ++i) {
        const LineaGriglia& l = linee[i];
        for (int k = 0; k < l.Nodi; ++k) {
            const long long j = l.PrimaRiga + k;
            const int p = l.PrimoNodo + k;
            const int u = NodoIn(linee, (long long)i, j + 1),
                      r = NodoIn(linee, (long long)i + 1, j);
            if (u >= 0 && r >= 0)
                triangoli.push_back({p, u, r});
            if (variante == 0) {
                const int d = NodoIn(linee, (long long)i, j - 1);
                const int s = NodoIn(linee, (long long)i - 1, j);
                if (d >= 0 && s >= 0)
                    triangoli.push_back({p, d, s});
            } else if (u >= 0 && r >= 0) {
                const int q = NodoIn(linee, (long long)i + 1, j + 1);
                if (q >= 0)
                    triangoli.push_back({u, q, r});
            }
        }
    }
}

} // namespace

EsitoModelloCurve CalcolaModelloCurve(const std::vector<PolilineaLetta>& curve, double passoEst,
                                      double passoNord, int variante, ModelloCurve& modello,
                                      bool (*continua)()) {
    modello = {};
    std::vector<SegmentoCurva> segmenti;
    Estensione e;
    if (!SegmentiCurve(curve, segmenti, e))
        return ModelloCurveSenzaPolilinee;
    // Each abscissa from the first, not by repeated addition, which may lose the last line.
    const double colonne = std::floor((e.MaxX - e.MinX + TolleranzaGeometrica) / passoEst) + 1;
    const double righe = std::floor((e.MaxY - e.MinY + TolleranzaGeometrica) / passoNord) + 1;
    if (colonne * righe > double(MassimoNodiCurve))
        return ModelloCurveTroppiNodi;
    std::vector<LineaGriglia> linee(static_cast<size_t>(colonne));
    for (size_t i = 0; i < linee.size(); ++i)
        linee[i].X = e.MinX + double(i) * passoEst;

    std::vector<Incrocio> incroci;
    FaseAttesa attesa(Traduci("Calcolo delle intersezioni..."), int(linee.size()), 1);
    if (!CalcolaIncroci(segmenti, e, linee, incroci, continua))
        return ModelloCurveInterrotto;
    segmenti.clear();
    segmenti.shrink_to_fit();

    attesa.Fase(Traduci("Calcolo della griglia..."), int(linee.size()));
    for (size_t i = 0; i < linee.size(); ++i) {
        if (continua && !continua())
            return ModelloCurveInterrotto;
        attesa.Avanza(int(i) + 1);
        NodiDellaLinea(linee[i], IncrociDellaLinea(linee, i, incroci), incroci, e, passoNord,
                       modello.Nodi);
    }
    attesa.Fase(Traduci("Creazione dei triangoli..."), 1);
    TriangoliGriglia(linee, variante, modello.Triangoli);
    return ModelloCurveRiuscito;
}

namespace {

bool ContinuaCurve() {
    return !InterruzioneConfermata();
}

// Names for the nodes of the model alone: a letter and the node's number, with the first
// letter whose names no job point bears, so that the check of the triangles never takes a
// node for an unrelated point. Empty when every letter is taken.
QString PrefissoNodi(const Tabella& punti, int nodi) {
    QSet<QString> usati;
    const int num = punti.PosizioneCampo("NUM");
    for (int r = 0; r < punti.ContaRecord(); ++r)
        if (!punti.Cancellato(r))
            usati.insert(punti.LeggiTesto(r, num).trimmed().toUpper());
    static const QRegularExpression nomeNodo(QStringLiteral("^([A-Z])0*([1-9][0-9]*)$"));
    QSet<QChar> presi;
    for (const QString& nome : usati) {
        const QRegularExpressionMatch m = nomeNodo.match(nome);
        if (m.hasMatch() && m.captured(2).size() <= 9 && m.captured(2).toLongLong() <= nodi)
            presi.insert(m.captured(1).at(0));
    }
    for (char c : QByteArrayLiteral("CNTGHKMQVWXYZ"))
        if (!presi.contains(QChar(c)))
            return QString(QChar(c));
    return QString();
}

void CancellaTutte(Tabella& t) {
    for (int r = 0; r < t.ContaRecord(); ++r)
        t.Cancella(r);
}

// Appends the nodes as points: their number, place and elevation in QUOTA1, every other model
// unknown.
bool ScriviNodi(Tabella& punti, const ModelloCurve& modello) {
    const QStringList modelli = LeggiModelliPunti(&punti, GlobaliLavoro.NomeLavoro);
    const int num = punti.PosizioneCampo("NUM"), est = punti.PosizioneCampo("EST"),
              nord = punti.PosizioneCampo("NORD");
    std::vector<int> colonne;
    int quota1 = -1;
    for (const QString& m : modelli) {
        colonne.push_back(punti.PosizioneCampo(m));
        if (m.compare("QUOTA1", Qt::CaseInsensitive) == 0)
            quota1 = colonne.back();
    }
    punti.Riserva(punti.ContaRecord() + int(modello.Nodi.size()));
    for (size_t k = 0; k < modello.Nodi.size(); ++k) {
        const NodoCurve& n = modello.Nodi[k];
        const int r = punti.Aggiungi();
        bool scritto = r >= 0 && punti.ScriviTesto(r, num, QString::number(k + 1)) &&
                       punti.ScriviReale(r, est, n.X) && punti.ScriviReale(r, nord, n.Y);
        for (int c : colonne)
            scritto = scritto && punti.ScriviReale(r, c, c == quota1 ? n.Z : QuotaSconosciuta);
        if (!scritto)
            return false;
    }
    return true;
}

bool ScriviTriangoliCurve(Tabella& triangoli, const ModelloCurve& modello,
                          const QString& prefisso) {
    ModelloTriangolato m;
    m.Quota = QStringLiteral("QUOTA1");
    m.Vertici.reserve(modello.Nodi.size());
    for (size_t k = 0; k < modello.Nodi.size(); ++k) {
        const NodoCurve& n = modello.Nodi[k];
        m.Vertici.push_back({prefisso + QString::number(k + 1), n.X, n.Y, n.Z});
    }
    m.Triangoli.reserve(modello.Triangoli.size());
    for (const auto& t : modello.Triangoli)
        m.Triangoli.push_back({t[0], t[1], t[2]});
    return ScriviTriangoli(triangoli, m);
}

bool ApriTabellaCurve(Tabella& t, const char* estensione) {
    if (t.Apri(GlobaliLavoro.CartellaLavori + GlobaliLavoro.NomeLavoro + estensione))
        return true;
    MostraErrore(Traduci("Errore durante l'apertura del lavoro"), MB_OK | MB_ICONERROR);
    return false;
}

bool AvvisaCurve(const QString& testo) {
    MostraMessaggio(testo, MB_OK | MB_ICONWARNING);
    return false;
}

// Tells the user why no model came out; false.
bool SpiegaEsito(EsitoModelloCurve esito) {
    switch (esito) {
    case ModelloCurveSenzaPolilinee:
        return AvvisaCurve(Traduci("Attenzione: il file dxf non contiene polilinee"));
    case ModelloCurveTroppiNodi:
        return AvvisaCurve(TraduciFormato(
            "Attenzione: con questi passi la griglia supera %s nodi: specificare passi maggiori",
            {QString::number(MassimoNodiCurve)}));
    case ModelloCurveInterrotto:
        return false;
    case ModelloCurveRiuscito:
        break;
    }
    return true;
}

} // namespace

int CreaDTMDaCurve(int tipo, const SceltaDTMCurve& scelta) {
    Tabella triangoli, punti, linee;
    if (!ApriTabellaCurve(triangoli, ".VET") || !ApriTabellaCurve(punti, ".VEW") ||
        (tipo == 0 && !ApriTabellaCurve(linee, ".VEC")))
        return 1;
    if (punti.PosizioneCampo("QUOTA1") < 0) {
        AvvisaCurve(Traduci("Attenzione: impossibile accedere allo strato/modello"));
        return 1;
    }
    std::vector<PolilineaLetta> curve;
    QString errore;
    if (!LeggiPolilineeDxf(
            scelta.File, QStringLiteral("O"), [](const QString&) { return true; }, curve, errore)) {
        MostraErrore(MessaggioErroreDxf(errore), MB_OK | MB_ICONERROR);
        return 2;
    }
    ModelloCurve modello;
    if (!SpiegaEsito(CalcolaModelloCurve(curve, scelta.PassoEst, scelta.PassoNord, tipo, modello,
                                         ContinuaCurve)))
        return 1;
    curve.clear();
    if (modello.Triangoli.empty()) {
        AvvisaCurve(
            Traduci("Attenzione: le linee della griglia non incontrano le curve di livello: "
                    "nessun triangolo creato"));
        return 1;
    }
    QString prefisso;
    if (tipo != 0) {
        prefisso = PrefissoNodi(punti, int(modello.Nodi.size()));
        if (prefisso.isEmpty()) {
            AvvisaCurve(Traduci(
                "Attenzione: impossibile dare ai vertici nomi diversi da quelli dei punti"));
            return 1;
        }
    }
    CancellaTutte(triangoli);
    bool scritto = ScriviTriangoliCurve(triangoli, modello, prefisso);
    if (tipo == 0) {
        CancellaTutte(punti);
        CancellaTutte(linee);
        scritto = scritto && ScriviNodi(punti, modello);
    }
    if (!scritto) {
        MostraErrore(Traduci("Attenzione: impossibile scrivere il modello nel lavoro"),
                     MB_OK | MB_ICONERROR);
        return 1;
    }
    TransazioneLavoro transazione(GlobaliLavoro.NomeLavoro,
                                  Traduci("Creazione ZOV da curve di livello"));
    const QString vive = QStringLiteral(".NOT. DELETED()");
    transazione.AggiungiCopia(triangoli, triangoli.Percorso(), vive);
    if (tipo == 0) {
        transazione.AggiungiCopia(punti, punti.Percorso(), vive);
        transazione.AggiungiCopia(linee, linee.Percorso(), vive);
    }
    const bool confermata = transazione.Conferma();
    for (Tabella* t : {&triangoli, &punti, &linee})
        t->Abbandona();
    if (!confermata) {
        MostraErrore(transazione.Errore(), MB_OK | MB_ICONERROR);
        return 1;
    }
    return 0;
}

int CreaDTMDaCurveLivello(int tipo) {
    const std::optional<SceltaDTMCurve> scelta = ServiziRilievo.DialogoDTMCurve();
    if (!scelta)
        return 1;
    const int esito = CreaDTMDaCurve(tipo, *scelta);
    if (esito == 0)
        DisegnaTriangoliStrati(255, 0, -1);
    return esito;
}
