/*
 * Does the geometry of cutting sections: merges found points that lie close together, picks the
 * elements each line segment may touch, and writes distances along a line. PuntiSezione keeps its
 * points in insertion order and looks for an earlier one through a hash of square cells.
 * PercorriCoppieTaglio finds candidate pairs with a grid over the elements' boxes, then reports
 * them by element, line and segment, the order a full scan has. That order matters to a caller
 * that merges points, because the first point found at a place fixes its coordinates and type.
 */
#include "survey/sections/creators/VELTaglioSezioni.h"

#include "foundation/CADGeometria.h"
#include "platform/Tabella.h"
#include "platform/Traduzione.h"
#include "survey/base/VELFunzioniGeometria.h"
#include "survey/jobs/VELModelli.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr double Tolleranza = 1e-7;
// The boxes of a pair come within this of each other whenever the pair can give anything: the
// crossing and point-in-triangle tests accept 1e-7 beyond each segment.
constexpr double Margine = 1e-6;
// Cells of the found points' index beyond this index no longer tell neighbours apart.
constexpr double CellaMassima = 1e15;

// NaN counts as unknown too, since the comparison is then false.
bool QuotaNota(double z) {
    return std::abs(z - QuotaSconosciuta) > Tolleranza;
}

// A triangle whose corners stand in a row has no plane to take an elevation from.
bool HaPiano(const TriangoloTaglio& t) {
    // Cross product of two sides: corners (0,0), (1,0), (0,1) give 1, while (0,0), (1,1), (2,2)
    // give 0 and are refused.
    const double doppiaArea =
        (t.X[1] - t.X[0]) * (t.Y[2] - t.Y[0]) - (t.X[2] - t.X[0]) * (t.Y[1] - t.Y[0]);
    return std::abs(doppiaArea) > 1e-9;
}

} // namespace

// With a usable triangle `z` is ignored and the elevation comes from the triangle's plane at the
// stored point's own position, which may differ from the vertex or crossing just found. Inside the
// triangle it replaces even a known value; outside it only fills an unknown one. For corners
// (0,0,10), (10,0,20), (0,10,10) a point at (5,2) gets 15. Without such a triangle `z` fills an
// unknown value and never replaces a known one. `modello` must be a valid index of Quote.
void UnisciQuotaSezione(ISez& p, int modello, double z, const TriangoloTaglio* t) {
    double& quota = p.Quote[size_t(modello)];
    if (t && HaPiano(*t)) {
        const bool dentro =
            ControllaPuntoInTriangolo(p.Est, p.Nord, 0, t->X[0], t->Y[0], t->Z[0], t->X[1], t->Y[1],
                                      t->Z[1], t->X[2], t->Y[2], t->Z[2]);
        if (dentro || !QuotaNota(quota))
            quota = CalcolaQuotaPianoTrePunti(p.Est, p.Nord, t->X[0], t->Y[0], t->Z[0], t->X[1],
                                              t->Y[1], t->Z[1], t->X[2], t->Y[2], t->Z[2]);
        return;
    }
    if (!QuotaNota(quota))
        quota = z;
}

// A cell is twice the tolerance wide, so a point within the window is at most one cell away. A
// zero tolerance makes the side 0, which is why the other methods test the tolerance before they
// divide by it.
PuntiSezione::PuntiSezione(int modelli, double tolleranza)
    : Modelli(std::max(modelli, 1)), Tolleranza(tolleranza), Lato(2 * tolleranza) {}

// The shifts make the order of the parts count, so cells (1,2) and (2,1) do not collide by
// construction.
size_t PuntiSezione::HashCella::operator()(const Cella& c) const {
    size_t h = std::hash<qint64>()(c.X);
    h ^= std::hash<qint64>()(c.Y) + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
    h ^= std::hash<qint32>()(c.Linea) + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
    return h;
}

bool PuntiSezione::CellaDi(double x, double y, qint64& cx, qint64& cy) const {
    const double fx = std::floor(x / Lato), fy = std::floor(y / Lato);
    // Written as a negation so that NaN is refused as well; the casts below then stay within
    // range. With side 0.02, x = 12.345 falls in cell 617. floor, unlike truncation, sends -0.01
    // to cell -1 and not to 0.
    if (!(std::abs(fx) < CellaMassima && std::abs(fy) < CellaMassima))
        return false;
    cx = qint64(fx);
    cy = qint64(fy);
    return true;
}

bool PuntiSezione::Vicino(const ISez& p, int linea, double x, double y) const {
    // Here Tolleranza is the member, not the constant of the same name above. The window is a
    // square with open edges: at 0.01 an offset of (0.009, 0.009) matches although the distance is
    // about 0.0127.
    return p.Linea == linea && std::abs(p.Est - x) < Tolleranza &&
           std::abs(p.Nord - y) < Tolleranza;
}

int PuntiSezione::Trova(int linea, double x, double y) const {
    if (!(Tolleranza > 0))
        return -1;
    qint64 cx = 0, cy = 0;
    // Far from the origin for so small a window the cells are no guide: the whole list is.
    if (!CellaDi(x, y, cx, cy) || std::abs(cx) > CellaMassima - 10 ||
        std::abs(cy) > CellaMassima - 10) {
        // The strip of 10 cells below the limit is scanned this way too, because a neighbour just
        // past the limit is in Elenco but not in Indice.
        for (size_t i = 0; i < Elenco.size(); ++i)
            if (Vicino(Elenco[i], linea, x, y))
                return int(i);
        return -1;
    }
    // A point within the window lies in this cell or a neighbour; each cell lists its points in
    // insertion order, so its first match is its earliest.
    int trovato = -1;
    for (qint64 dx = -1; dx <= 1; ++dx)
        for (qint64 dy = -1; dy <= 1; ++dy) {
            const auto cella = Indice.find({linea, cx + dx, cy + dy});
            if (cella == Indice.end())
                continue;
            for (int i : cella->second) {
                // Indices rise within a cell, so once 7 is found a cell listing 3 and 9 has only 3
                // tested.
                if (trovato >= 0 && i >= trovato)
                    break;
                if (Vicino(Elenco[size_t(i)], linea, x, y)) {
                    trovato = i;
                    break;
                }
            }
        }
    return trovato;
}

void PuntiSezione::Aggiungi(int linea, int modello, quint8 tipo, double x, double y, double z,
                            const TriangoloTaglio* triangolo) {
    const int trovato = Trova(linea, x, y);
    if (trovato >= 0) {
        // An unknown elevation changes nothing on an existing point, even when a triangle is
        // given.
        if (QuotaNota(z))
            UnisciQuotaSezione(Elenco[size_t(trovato)], modello, z, triangolo);
        return;
    }
    // Position, line and type are fixed here; later merges touch only Quote.
    ISez punto;
    punto.Est = x;
    punto.Nord = y;
    punto.Quote.assign(size_t(Modelli), QuotaSconosciuta);
    punto.Quote[size_t(modello)] = z;
    punto.Linea = linea;
    punto.Tipo = tipo;
    Elenco.push_back(std::move(punto));
    qint64 cx = 0, cy = 0;
    // A point without a valid cell stays in Elenco alone, where the full scan of Trova still finds
    // it.
    if (Tolleranza > 0 && CellaDi(x, y, cx, cy))
        Indice[{linea, cx, cy}].push_back(int(Elenco.size() - 1));
}

RiquadroTaglio RiquadroDi(std::initializer_list<VerticeLinea> vertici) {
    // Starts inside out, so the first vertex sets all four sides.
    RiquadroTaglio r{
        std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity(),
        -std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()};
    for (const VerticeLinea& v : vertici) {
        r.MinX = std::min(r.MinX, v.X);
        r.MinY = std::min(r.MinY, v.Y);
        r.MaxX = std::max(r.MaxX, v.X);
        r.MaxY = std::max(r.MaxY, v.Y);
    }
    return r;
}

namespace {

struct Coppia {
    int Elemento, Linea, Segmento;
    // Compares the fields in the order they are declared, so moving one would change the order of
    // the callbacks.
    auto operator<=>(const Coppia&) const = default;
};

bool Sovrapposti(const RiquadroTaglio& a, const RiquadroTaglio& b) {
    return a.MinX <= b.MaxX + Margine && b.MinX <= a.MaxX + Margine && a.MinY <= b.MaxY + Margine &&
           b.MinY <= a.MaxY + Margine;
}

// A uniform grid over the elements' boxes: each cell lists the elements whose box, widened by
// the margin, reaches it.
class GrigliaElementi {
  public:
    // Needs at least one element because of front(), and keeps a reference: the vector must
    // outlive the grid.
    explicit GrigliaElementi(const std::vector<RiquadroTaglio>& elementi) : Elementi(elementi) {
        Estensione = elementi.front();
        for (const RiquadroTaglio& r : elementi)
            Estensione = {std::min(Estensione.MinX, r.MinX), std::min(Estensione.MinY, r.MinY),
                          std::max(Estensione.MaxX, r.MaxX), std::max(Estensione.MaxY, r.MaxY)};
        Estensione = {Estensione.MinX - Margine, Estensione.MinY - Margine,
                      Estensione.MaxX + Margine, Estensione.MaxY + Margine};
        const double larghezza = Estensione.MaxX - Estensione.MinX;
        const double altezza = Estensione.MaxY - Estensione.MinY;
        // About one element per cell.
        Lato = std::max(std::sqrt(larghezza * altezza / double(elementi.size())),
                        std::max(larghezza, altezza) / 4096.0);
        if (!(Lato > 0) || !std::isfinite(Lato))
            Lato = 1;
        Colonne = std::max(1, int(std::ceil(larghezza / Lato)));
        Righe = std::max(1, int(std::ceil(altezza / Lato)));
        Inizi.assign(size_t(Colonne) * size_t(Righe) + 1, 0);
        // The first pass counts the entries of each cell, the second places them. Counts 2, 0, 1
        // become Inizi 0, 2, 2, 3, so the third cell's only entry is Contenuto[2].
        for (int passata = 0; passata < 2; ++passata) {
            std::vector<int> posizione;
            if (passata == 1) {
                for (size_t c = 1; c < Inizi.size(); ++c)
                    Inizi[c] += Inizi[c - 1];
                // A separate write position per cell leaves Inizi untouched as the table of
                // starts.
                posizione.assign(Inizi.begin(), Inizi.end() - 1);
                Contenuto.resize(size_t(Inizi.back()));
            }
            for (size_t e = 0; e < elementi.size(); ++e)
                PerCelle(elementi[e], [&](size_t cella) {
                    if (passata == 0)
                        ++Inizi[cella + 1];
                    else
                        Contenuto[size_t(posizione[cella]++)] = int(e);
                });
        }
        // Holds the last query that met each element. -1 is below every query number, so query 0
        // finds none marked.
        Visto.assign(elementi.size(), -1);
    }

    // The elements whose boxes come near segment P-Q, each once.
    void Candidati(const VerticeLinea& p, const VerticeLinea& q, int interrogazione,
                   std::vector<int>& trovati) {
        double t0 = 0, t1 = 1;
        if (!Ritaglia(p, q, t0, t1))
            return;
        const RiquadroTaglio segmento = RiquadroDi({p, q});
        const double dx = q.X - p.X, dy = q.Y - p.Y;
        // Pieces no longer than a cell keep a slanting segment from reading its whole box: a
        // diagonal across 100 by 100 cells takes 142 small pieces instead of 10000 cells.
        const int pezzi = std::max(1, int(std::ceil(std::hypot(dx, dy) * (t1 - t0) / Lato)));
        for (int i = 0; i < pezzi; ++i) {
            const double a = t0 + (t1 - t0) * i / pezzi, b = t0 + (t1 - t0) * (i + 1) / pezzi;
            const RiquadroTaglio pezzo =
                RiquadroDi({{p.X + dx * a, p.Y + dy * a}, {p.X + dx * b, p.Y + dy * b}});
            PerCelle(pezzo, [&](size_t cella) {
                for (int k = Inizi[cella]; k < Inizi[cella + 1]; ++k) {
                    const int e = Contenuto[size_t(k)];
                    if (Visto[size_t(e)] == interrogazione)
                        continue;
                    // Marked before the box test, which uses the whole segment, so an element
                    // refused once is not tested again in another cell.
                    Visto[size_t(e)] = interrogazione;
                    if (Sovrapposti(Elementi[size_t(e)], segmento))
                        trovati.push_back(e);
                }
            });
        }
    }

  private:
    template <class F> void PerCelle(const RiquadroTaglio& r, F&& fare) const {
        const int c0 = Colonna(r.MinX - Margine), c1 = Colonna(r.MaxX + Margine);
        const int r0 = Riga(r.MinY - Margine), r1 = Riga(r.MaxY + Margine);
        for (int riga = r0; riga <= r1; ++riga)
            for (int colonna = c0; colonna <= c1; ++colonna)
                fare(size_t(riga) * size_t(Colonne) + size_t(colonna));
    }
    int Colonna(double x) const {
        // Positions outside the extent go to the edge cells. Filling and searching share this
        // mapping, so the clamping loses no pair.
        return std::clamp(int(std::floor((x - Estensione.MinX) / Lato)), 0, Colonne - 1);
    }
    int Riga(double y) const {
        return std::clamp(int(std::floor((y - Estensione.MinY) / Lato)), 0, Righe - 1);
    }
    // The part t0..t1 of P-Q inside the grid's extent (Liang-Barsky); false when none.
    bool Ritaglia(const VerticeLinea& p, const VerticeLinea& q, double& t0, double& t1) const {
        const double dx = q.X - p.X, dy = q.Y - p.Y;
        const double pp[4] = {-dx, dx, -dy, dy};
        const double qq[4] = {p.X - Estensione.MinX, Estensione.MaxX - p.X, p.Y - Estensione.MinY,
                              Estensione.MaxY - p.Y};
        for (int i = 0; i < 4; ++i) {
            // Zero means the segment runs parallel to this side: it is either wholly outside it or
            // not limited by it. Otherwise a negative value marks entry and a positive one exit.
            // With x from 0 to 10, a segment from (-5,5) to (15,5) keeps 0.25 to 0.75.
            if (pp[i] == 0) {
                if (qq[i] < 0)
                    return false;
                continue;
            }
            const double t = qq[i] / pp[i];
            if (pp[i] < 0)
                t0 = std::max(t0, t);
            else
                t1 = std::min(t1, t);
        }
        return t0 <= t1;
    }

    const std::vector<RiquadroTaglio>& Elementi;
    RiquadroTaglio Estensione;
    double Lato = 1;
    int Colonne = 1, Righe = 1;
    std::vector<int> Inizi;
    std::vector<int> Contenuto;
    std::vector<int> Visto;
};

} // namespace

void PercorriCoppieTaglio(const std::vector<RiquadroTaglio>& elementi,
                          const std::vector<LineaSezione>& linee, bool tutte,
                          const std::function<void(int, int, int)>& coppia) {
    if (elementi.empty())
        return;
    if (tutte) {
        // This nesting gives the same order as the sort at the end of the function.
        for (size_t e = 0; e < elementi.size(); ++e)
            for (size_t k = 0; k < linee.size(); ++k)
                for (size_t s = 0; s + 1 < linee[k].Vertici.size(); ++s)
                    coppia(int(e), int(k), int(s));
        return;
    }
    GrigliaElementi griglia(elementi);
    std::vector<Coppia> coppie;
    std::vector<int> trovati;
    int interrogazione = 0;
    for (size_t k = 0; k < linee.size(); ++k) {
        const std::vector<VerticeLinea>& v = linee[k].Vertici;
        for (size_t s = 0; s + 1 < v.size(); ++s) {
            // The first element gives every segment's ends their points.
            coppie.push_back({0, int(k), int(s)});
            trovati.clear();
            griglia.Candidati(v[s], v[s + 1], interrogazione++, trovati);
            // Element 0 is already listed for this segment; adding it again would call back twice.
            for (int e : trovati)
                if (e != 0)
                    coppie.push_back({e, int(k), int(s)});
        }
    }
    // The search went segment by segment; sorting puts the pairs back in element order.
    std::sort(coppie.begin(), coppie.end());
    for (const Coppia& c : coppie)
        coppia(c.Elemento, c.Linea, c.Segmento);
}

// The pointers lead into `punti`, so they hold only while that vector lives and is not resized.
std::vector<const ISez*> PuntiDellaLinea(const std::vector<ISez>& punti, int linea, bool vertici) {
    std::vector<const ISez*> scelti;
    for (const ISez& p : punti)
        if (p.Linea == linea && (vertici || p.Tipo != PuntoVertice))
            scelti.push_back(&p);
    return scelti;
}

// Each row within 0.001 of a segment gets the length of the segments before it plus its distance
// from that segment's start. On (0,0), (10,0), (10,5) a row at (10,2) gets 12, and one at the
// corner gets 10 from both segments. Where the line meets itself the last segment wins; a row near
// no segment keeps its DPROG. Saving the table is left to the caller.
bool ProgressiveSuLinea(Tabella& sezione, const LineaSezione& linea) {
    const int est = sezione.PosizioneCampo("EST"), nord = sezione.PosizioneCampo("NORD");
    const int dprog = sezione.PosizioneCampo("DPROG");
    double lunghezza = 0;
    for (size_t s = 0; s + 1 < linea.Vertici.size(); ++s) {
        const VerticeLinea& p = linea.Vertici[s];
        const VerticeLinea& q = linea.Vertici[s + 1];
        for (int r = 0; r < sezione.ContaRecord(); ++r) {
            const double x = sezione.LeggiReale(r, est), y = sezione.LeggiReale(r, nord);
            if (CalcolaDistanzaPuntoSegmento(x, y, p.X, p.Y, q.X, q.Y) < 0.001 &&
                !sezione.ScriviReale(r, dprog, lunghezza + CalcolaDistanza2D(p.X, p.Y, x, y)))
                return false;
        }
        lunghezza += CalcolaDistanza2D(p.X, p.Y, q.X, q.Y);
    }
    return true;
}

QString ControllaMaxDistPunti(double valore) {
    // Zero is accepted and switches merging off, since Trova then finds nothing. NaN, infinite and
    // negative values are refused.
    if (std::isfinite(valore) && valore >= 0)
        return QString();
    return Traduci("Attenzione: la distanza massima tra i punti non è corretta");
}
