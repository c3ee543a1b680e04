/*
 * Cuts the triangles of elevation models with horizontal planes and draws the resulting contours.
 * For one model at a time the triangles are read from the job's table, each is cut into segments,
 * and the segments are sorted and freed of duplicates before they are drawn as lines or chained
 * into polylines with labels. Cleaning has to come before drawing, because a repeated segment
 * would be drawn twice or disturb the chaining. Entities and layers go straight into the lists of
 * StatoCAD, so a stop halfway leaves what was already added.
 */
#include "survey/contours/VELCurveLivello.h"

#include "cad/kinds/CADFunzioniLinea.h"
#include "cad/kinds/CADFunzioniTesto.h"
#include "foundation/CADFunzioni.h"
#include "foundation/CADGeometria.h"
#include "foundation/CADGlobali.h"
#include "foundation/Costanti.h"
#include "foundation/FinestraAttesa.h"
#include "foundation/Messaggi.h"
#include "platform/Interfaccia.h"
#include "platform/Tabella.h"
#include "platform/Traduzione.h"
#include "survey/base/VELFunzioniGeometria.h"
#include "survey/jobs/FunzioniDBase.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELModelli.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <numbers>
#include <unordered_map>

namespace {

constexpr double Tol = TolleranzaGeometrica;
constexpr int RigaContinua = 2;

// Strictly below the tolerance, and not transitive: a may coincide with b and b with c while a and
// c do not.
bool Coincidono(double a, double b) {
    return std::abs(a - b) < Tol;
}

// Nearest integer, halves to the even one.
double Arrotonda(double x) {
    return std::nearbyint(x);
}

QString Attesa(const char* testo) {
    return Traduci(QString::fromUtf8(testo)) + "\n" + Traduci("(Premere ESC per terminare)");
}

// Esc since the last poll, and the user confirms the stop.
bool FermaSuEsc() {
    return UI().EscPremuto() &&
           UI().MessageBox(StatoCAD.IntestazioneProgramma, Traduci("Terminare l'operazione?"),
                           MB_YESNO | MB_ICONQUESTION) == IDYES;
}

// The wait window's gauge, moved only when its percentage changes: a repaint per row would
// cost more than the cut.
class Indicatore {
  public:
    void Massimo(int massimo) {
        Max = massimo;
        // -1 matches no percentage, so the first position after a new maximum is sent even when it
        // is 0 percent.
        Percento = -1;
        AggiornaFinestraAttesa(AttesaMassimo, massimo, QString());
    }
    void Posizione(int posizione) {
        // The product is taken in 64 bits because a position of 25 million times 100 no longer
        // fits an int. A maximum of zero counts as finished and avoids the division. Position 37
        // of 250 gives 14.
        const int percento = Max > 0 ? int(qint64(posizione) * 100 / Max) : 100;
        if (percento == Percento)
            return;
        Percento = percento;
        AggiornaFinestraAttesa(AttesaProgresso, posizione, QString());
    }

  private:
    int Max = 0;
    int Percento = -1;
};

struct Punto3 {
    double X, Y, Z;
};

// The crossing of the edge P1-P2 with the level, in the vertical plane of the edge's longer
// plan extent. An edge without plan length gives none: its two neighbours find the crossing.
bool IncrocioLato(const Punto3& p1, const Punto3& p2, double livello, Punto3& incrocio) {
    const double dx = p1.X - p2.X, dy = p1.Y - p2.Y;
    double cp = 0, zp = 0, cq = 0, zq = 0;
    // The longer plan extent serves as the axis, so that the division further down is by the
    // larger of the two differences.
    if (std::abs(dy) > std::abs(dx)) {
        if (CalcolaIncrocioSegmentiDTM(cp, zp, cq, p1.Y, p1.Z, p2.Y, p2.Z, p1.Y, livello, p2.Y,
                                       livello, zq) == 0)
            return false;
        // The remaining coordinate follows in proportion. For P1 (0, 0, 10), P2 (2, 8, 14) and
        // level 11, cp is 2 and X becomes 0 + 2 * -2 / -8 = 0.5.
        incrocio = {p1.X + (cp - p1.Y) * dx / dy, cp, zp};
        return true;
    }
    // Here |dy| is not above |dx|, so a dx within the tolerance means that both extents are, and
    // dividing by dx would be meaningless.
    if (std::abs(dx) < Tol)
        return false;
    if (CalcolaIncrocioSegmentiDTM(cp, zp, cq, p1.X, p1.Z, p2.X, p2.Z, p1.X, livello, p2.X, livello,
                                   zq) == 0)
        return false;
    incrocio = {cp, p1.Y + (cp - p1.X) * dy / dx, zp};
    return true;
}

// The layer rows and colours of one pass, created the first time a contour needs them.
class StratiCurve {
  public:
    StratiCurve(const ParametriCurve& p, const QString& nome, double minimo, double massimo)
        : P(p), Nome(nome), L(minimo), K(massimo) {}

    // The highlight test comes first, so a highlighted level takes the highlight layer and its
    // colour even when grading is on. The layer indices are kept between calls, which spares a
    // lookup for each contour.
    void PerLivello(double z, int& layer, int& colore) {
        if (Evidenziato(z)) {
            if (Evidenza < 0)
                Evidenza =
                    AggiungiLayer(P.LayerPerModello ? Traduci("CL2_") + Nome : Traduci("CURVEZ2"),
                                  P.ColoreEvidenza, RigaContinua, StatoCAD.ListaLayer, 0);
            layer = Evidenza;
            colore = ColoreDaLayer;
            return;
        }
        if (Ordinario < 0) {
            // With grading each entity carries its own colour, so the layer itself is just white.
            const int coloreLayer = P.Colorazione == 1 ? Bianco : P.ColoreLayer;
            Ordinario = AggiungiLayer(P.LayerPerModello ? Traduci("CL_") + Nome : Traduci("CURVEZ"),
                                      coloreLayer, RigaContinua, StatoCAD.ListaLayer, 0);
            // The shared layer takes this run's colour even when it was there before.
            if (!P.LayerPerModello)
                StatoCAD.ListaLayer[size_t(Ordinario)]->Colore = coloreLayer;
        }
        layer = Ordinario;
        colore = P.Colorazione == 1 ? Graduato(z) : ColoreDaLayer;
    }

    int Quote() {
        if (Etichette < 0)
            Etichette = AggiungiLayer(P.LayerPerModello ? Traduci("QCL_") + Nome : Traduci("QUOTA"),
                                      Bianco, RigaContinua, StatoCAD.ListaLayer, 0);
        return Etichette;
    }

  private:
    // Every N-th level: z / e / N has no fractional part at 10 decimals.
    bool Evidenziato(double z) const {
        // An interval count below 1 is refused here, before it can become a divisor.
        if (!P.Evidenzia || P.NumeroCurve < 1)
            return false;
        // Printing with 10 decimals rounds away binary noise: 0.3 / 0.1 / 3 comes out just under 1
        // but prints as 1.0000000000, whose fraction is 0. With interval 1 and every fifth level,
        // 15 gives 3.0 and is highlighted, 12 gives 2.4 and is not.
        const QString testo = QString::number(z / P.Equidistanza / P.NumeroCurve, 'f', 10);
        const qsizetype punto = testo.indexOf('.');
        const double frazione = punto < 0 ? 0 : testo.mid(punto, 15).trimmed().toDouble();
        return std::abs(frazione) < Tol;
    }

    int Graduato(double z) const {
        // When the pass has a single level, K - L is zero; the substitute divisor leaves the
        // percentage at 0 and the level gets ColoreQuotaMin.
        const double divisore = K - L < Tol ? 100 : K - L;
        const double percento = (z - L) * 100 / divisore;
        int rgb = 0;
        // The three bytes of the colour are graded separately. With L = 100, K = 200 and z = 150,
        // a byte running from 0 to 255 gets 127.5, rounded to 128. The limits 0 and 255 keep a
        // result from spilling into the neighbouring byte.
        for (int spostamento : {0, 8, 16}) {
            const int minimo = (P.ColoreQuotaMin >> spostamento) & 0xFF;
            const int massimo = (P.ColoreQuotaMax >> spostamento) & 0xFF;
            const int c =
                std::min(255, minimo + int(Arrotonda((massimo - minimo) * percento / 100)));
            rgb |= std::max(0, c) << spostamento;
        }
        return rgb;
    }

    // Held by reference: the parameters must outlive this object.
    const ParametriCurve& P;
    QString Nome;
    double L, K;
    // -1 stands for a layer not yet asked for in this pass; afterwards the index into ListaLayer.
    int Evidenza = -1, Ordinario = -1, Etichette = -1;
};

// Zero-length pieces out, the rest by X1, duplicates (same model, every coordinate within
// the tolerance) out; `minimo` and `massimo` the lowest and highest level left. False when
// the user stopped with Esc.
bool PulisciSegmenti(std::vector<ILinee>& segmenti, double& minimo, double& massimo) {
    // Compares plan coordinates alone, since the two ends of a segment lie on the same level.
    std::erase_if(segmenti,
                  [](const ILinee& s) { return Coincidono(s.X1, s.X2) && Coincidono(s.Y1, s.Y2); });
    AggiornaFinestraAttesa(AttesaMessaggio, 0, Attesa("Ordinamento punti"));
    OrdinaSegmentiCurve(segmenti, 0, int(segmenti.size()) - 1);
    // Starting values reversed on purpose, so that the first segment replaces both. If no segment
    // is left they stay reversed.
    minimo = QuotaSconosciuta;
    massimo = -QuotaSconosciuta;
    std::vector<char> doppio(segmenti.size(), 0);
    for (size_t i = 0; i < segmenti.size(); ++i) {
        if (doppio[i])
            continue;
        const ILinee& a = segmenti[i];
        minimo = std::min(minimo, a.Z1);
        massimo = std::max(massimo, a.Z1);
        // The sort by X1 makes this short: the scan ends at the first record whose X1 is out of
        // tolerance. A triangle stored twice in the table yields such pairs. Comparing first end
        // with first end is enough because the cut puts the ends of a segment in a fixed order.
        for (size_t j = i + 1; j < segmenti.size() && Coincidono(segmenti[j].X1, a.X1); ++j) {
            const ILinee& b = segmenti[j];
            if (!doppio[j] && Coincidono(a.Y1, b.Y1) && Coincidono(a.Z1, b.Z1) &&
                Coincidono(a.X2, b.X2) && Coincidono(a.Y2, b.Y2) && Coincidono(a.Z2, b.Z2) &&
                a.Quota == b.Quota)
                doppio[j] = 1;
        }
        if (FermaSuEsc())
            return false;
    }
    // Compacts in place and keeps the relative order, so the list is still sorted by X1
    // afterwards.
    size_t tenuti = 0;
    for (size_t i = 0; i < segmenti.size(); ++i)
        if (!doppio[i])
            segmenti[tenuti++] = std::move(segmenti[i]);
    segmenti.resize(tenuti);
    return true;
}

// Where a pass puts its points: the origin, less the table shift.
struct Spostamento {
    // With OrigineX 1000 and O 350, a table X of 400 is drawn at 1050. With O and P at zero the
    // origin is simply added.
    double OrigineX, OrigineY, O, P;
    double X(double x) const { return OrigineX + x - O; }
    double Y(double y) const { return OrigineY + y - P; }
};

int DisegnaLinee(const std::vector<ILinee>& segmenti, StratiCurve& strati, const Spostamento& s,
                 double& maxX, double& minY) {
    Indicatore gauge;
    AggiornaFinestraAttesa(AttesaMessaggio, 0, Attesa("Disegno curve di livello => linee"));
    gauge.Massimo(int(segmenti.size()));
    for (size_t i = 0; i < segmenti.size(); ++i) {
        const ILinee& seg = segmenti[i];
        int layer = 0, colore = 0;
        strati.PerLivello(seg.Z1, layer, colore);
        const double x1 = s.X(seg.X1), y1 = s.Y(seg.Y1), x2 = s.X(seg.X2), y2 = s.Y(seg.Y2);
        CreaEntitaLinea(x1, y1, seg.Z1, x2, y2, seg.Z2,
                        {.Layer = layer, .Colore = colore, .Stato = CodiceDisegniRilievo});
        // The extremes are taken after the shift, in drawing coordinates, because the caller hands
        // them back as the new origin.
        maxX = std::max({maxX, x1, x2});
        minY = std::min({minY, y1, y2});
        gauge.Posizione(int(i) + 1);
        if (FermaSuEsc())
            return CurveInterrotte;
    }
    return CurveCompletate;
}

int DisegnaPolilinee(const ParametriCurve& p, std::vector<ILinee>& segmenti, StratiCurve& strati,
                     const Spostamento& s, double inizio, double fine, int indice, int quanti,
                     double& maxX, double& minY) {
    const double e = p.Equidistanza;
    // Number of gauge steps for one model; the maximum set below is this times the number of
    // models.
    const int n = int(Arrotonda((fine - inizio) / e));
    Indicatore gauge;
    AggiornaFinestraAttesa(AttesaMessaggio, 0, Attesa("Disegno curve di livello => polilinee 3D"));
    gauge.Massimo(quanti * n);
    // The levels as the walk from the lowest reaches them, one by one.
    std::vector<double> livelli;
    // The caller has already widened the range by one interval at both ends. With 9, 13.4 and
    // interval 1 the levels are 9, 10, 11, 12 and 13.
    for (double j = inizio; j <= fine; j += e)
        livelli.push_back(j);
    // Each segment goes to the first level within the tolerance of its elevation, which is
    // the level whose walk would take it; one that none takes is never drawn.
    std::vector<std::vector<int>> perLivello(livelli.size());
    for (size_t i = 0; i < segmenti.size(); ++i) {
        // Estimates the index by division and then tries it with its two neighbours, instead of
        // searching the whole list. Z1 = 12 from a start of 9 with interval 1 gives 3, so indices
        // 2 to 4 are tried and 3 is taken.
        const long long k = std::llround((segmenti[i].Z1 - inizio) / e);
        for (long long c = std::max(0LL, k - 1); c <= k + 1 && c < (long long)livelli.size(); ++c)
            if (std::abs(segmenti[i].Z1 - livelli[size_t(c)]) < Tol) {
                perLivello[size_t(c)].push_back(int(i));
                break;
            }
    }
    // Counts the segments not yet handed to a level, so the walk can end early. Segments that no
    // level took keep it above zero, and the walk then runs to the last level.
    size_t rimasti = segmenti.size();
    for (size_t k = 0; k < livelli.size() && rimasti > 0; ++k) {
        const double j = livelli[k];
        std::vector<ILinee> livello;
        livello.reserve(perLivello[k].size());
        // Moves the records out: from here on the entries of segmenti are spent and must not be
        // read again.
        for (int i : perLivello[k])
            livello.push_back(std::move(segmenti[size_t(i)]));
        rimasti -= livello.size();
        OrdinaSegmentiCurve(livello, 0, int(livello.size()) - 1);
        for (const CatenaCurva& catena : ConcatenaSegmentiCurve(livello)) {
            int layer = 0, colore = 0;
            // Asked once a chain exists, so a level without segments creates no layer.
            strati.PerLivello(j, layer, colore);
            // The header is appended at the end of the list, so the size before the call is its
            // index.
            const int testa = int(StatoCAD.ListaEntita.size());
            CreaTestaPolilinea({.Stato = CodiceDisegniRilievo});
            // Misura carries the closed flag of the polyline. The last point of a closed chain
            // still repeats the first and is added as a vertex too.
            StatoCAD.ListaEntita[size_t(testa)]->Misura = catena.Chiusa ? 1.0 : 0.0;
            // The vertices take the level j rather than the elevations of the crossings, so the
            // whole polyline lies at exactly one height.
            for (const auto& [x, y] : catena.Punti) {
                AggiungiVerticePolilinea(
                    s.X(x), s.Y(y), j, 0, int(StatoCAD.ListaEntita.size()),
                    {.Layer = layer, .Colore = colore, .Stato = CodiceDisegniRilievo});
                maxX = std::max(maxX, s.X(x));
                minY = std::min(minY, s.Y(y));
            }
            // The points go in unshifted, because the label routine applies origin and table shift
            // itself; passing shifted ones would move the labels twice.
            if (p.AltezzaQuote > Tol)
                DisegnaQuotaCurva(catena.Punti, p.ScalaTesti, p.PrecisioneQuote, j, p.AltezzaQuote,
                                  p.PosizioneQuote, p.DistanzaQuote, strati.Quote(), 0, 0,
                                  s.OrigineX, s.OrigineY, s.O, s.P);
        }
        // Steps of the models before this one plus those of this one. With n = 4, indice = 1,
        // inizio = 9, j = 10 and interval 1 this is 4 + 2 = 6.
        gauge.Posizione(n * indice + int(Arrotonda((j + e - inizio) / e)));
        if (FermaSuEsc())
            return CurveInterrotte;
    }
    return CurveCompletate;
}

// The ends of a level's segments by plan cell, so that a chaining step looks only at the
// segments ending near its point. Cells are ten tolerances wide: two ends within the
// tolerance lie in the same cell or in neighbouring ones.
class IndiceEstremi {
  public:
    // Stores positions in the list, not copies. The list must therefore keep its order, size and
    // coordinates while the index lives; the used flags may change and are read afresh at each
    // search.
    explicit IndiceEstremi(const std::vector<ILinee>& segmenti) : Segmenti(segmenti) {
        Celle.reserve(segmenti.size() * 2);
        for (size_t i = 0; i < segmenti.size(); ++i) {
            // A segment is entered under both of its ends. If they share a cell it appears there
            // twice, and the comparison with migliore in Cerca passes over the second entry.
            Celle[Chiave(Cella(segmenti[i].X1), Cella(segmenti[i].Y1))].push_back(int(i));
            Celle[Chiave(Cella(segmenti[i].X2), Cella(segmenti[i].Y2))].push_back(int(i));
        }
    }

    // The first unused segment in list order with an end on (x, y), -1 when none; `primo`
    // tells whether its first end is the one (tested before the second, as a scan would).
    int Cerca(double x, double y, bool& primo) const {
        // Looks through the cell of the point and its eight neighbours and keeps the lowest
        // position, so the result does not depend on the order in which the cells are visited.
        // When nothing is found, primo is left untouched.
        int migliore = -1;
        const long long cx = Cella(x), cy = Cella(y);
        for (long long dx = -1; dx <= 1; ++dx)
            for (long long dy = -1; dy <= 1; ++dy) {
                const auto trovata = Celle.find(Chiave(cx + dx, cy + dy));
                if (trovata == Celle.end())
                    continue;
                for (int i : trovata->second) {
                    const ILinee& s = Segmenti[size_t(i)];
                    if (s.Usato || (migliore >= 0 && i >= migliore))
                        continue;
                    if ((Coincidono(s.X1, x) && Coincidono(s.Y1, y)) ||
                        (Coincidono(s.X2, x) && Coincidono(s.Y2, y)))
                        migliore = i;
                }
            }
        if (migliore >= 0) {
            const ILinee& s = Segmenti[size_t(migliore)];
            primo = Coincidono(s.X1, x) && Coincidono(s.Y1, y);
        }
        return migliore;
    }

  private:
    // Rounds down instead of towards zero, which would make the cell around the origin twice as
    // wide. With a width of 1e-6, 0.95e-6 falls in cell 0 and 1.02e-6 in cell 1, though the two
    // coincide; hence the search of neighbours.
    static long long Cella(double v) { return (long long)std::floor(v / (10 * Tol)); }
    // Two different cells may get the same key. That costs time but not correctness, as Cerca
    // compares the real coordinates of each candidate. The unsigned product is allowed to wrap.
    static unsigned long long Chiave(long long x, long long y) {
        return (unsigned long long)x * 0x9E3779B97F4A7C15ULL ^ (unsigned long long)y;
    }

    const std::vector<ILinee>& Segmenti;
    std::unordered_map<unsigned long long, std::vector<int>> Celle;
};

} // namespace

void TagliaTriangoloCurve(const TriangoloCurve& t, double equidistanza, double correzione,
                          const QString& quota, std::vector<ILinee>& segmenti, double& minimo,
                          double& massimo) {
    const Punto3 v[3] = {{t.X[0], t.Y[0], t.Z[0] + correzione},
                         {t.X[1], t.Y[1], t.Z[1] + correzione},
                         {t.X[2], t.Y[2], t.Z[2] + correzione}};
    const double zmin = std::min({v[0].Z, v[1].Z, v[2].Z});
    const double zmax = std::max({v[0].Z, v[1].Z, v[2].Z});
    // The multiple nearest to the lowest vertex, which may lie below it. A triangle from 10.3 to
    // 12.4 with interval 1 starts at 10, which crosses nothing, then gives 11 and 12; one from
    // 10.7 starts at 11.
    const double primo = equidistanza * Arrotonda(zmin / equidistanza);
    minimo = std::min(minimo, primo);
    massimo = std::max(massimo, zmax);
    // A level triangle has no contour direction. It leaves after the range has been updated, so it
    // still counts in minimo and massimo.
    if (zmin == zmax)
        return;
    static constexpr int Lati[3][2] = {{0, 1}, {0, 2}, {1, 2}};
    // The top is excluded: a level equal to zmax would at most touch the triangle's highest vertex
    // or edge.
    for (double livello = primo; livello < zmax; livello += equidistanza) {
        Punto3 punti[2];
        int trovati = 0;
        for (const auto& lato : Lati) {
            // The count is tested before the call because punti has room for two crossings and a
            // third would be written past its end.
            if (trovati < 2 && IncrocioLato(v[lato[0]], v[lato[1]], livello, punti[trovati]))
                ++trovati;
        }
        if (trovati < 2)
            continue;
        // The western end first; of two on a north-south line, the southern one.
        const bool ordinati = punti[1].X > punti[0].X ||
                              (Coincidono(punti[0].X, punti[1].X) && punti[1].Y > punti[0].Y);
        const Punto3& a = ordinati ? punti[0] : punti[1];
        const Punto3& b = ordinati ? punti[1] : punti[0];
        ILinee s;
        s.X1 = a.X, s.Y1 = a.Y, s.Z1 = a.Z;
        s.X2 = b.X, s.Y2 = b.Y, s.Z2 = b.Z;
        s.Quota = quota;
        segmenti.push_back(std::move(s));
    }
}

void OrdinaSegmentiCurve(std::vector<ILinee>& segmenti, int primo, int ultimo) {
    Quicksort(segmenti, primo, ultimo,
              [](const ILinee& a, const ILinee& b) { return a.X1 < b.X1; });
}

// Uses up the list: the segments taken come back with Usato set, so a second call on the same list
// finds nothing to start from.
std::vector<CatenaCurva> ConcatenaSegmentiCurve(std::vector<ILinee>& livello) {
    std::vector<CatenaCurva> catene;
    const IndiceEstremi indice(livello);
    // Grows the chain from (x, y) taking segment after segment; each new point goes where
    // `aggiungi` puts it.
    auto prolunga = [&](double x, double y, auto&& aggiungi) {
        // Ends in any case, since each turn marks one more segment as used and Cerca skips those.
        for (;;) {
            bool primo = false;
            const int i = indice.Cerca(x, y, primo);
            if (i < 0)
                return;
            ILinee& s = livello[size_t(i)];
            s.Usato = true;
            // Steps to the opposite end of the segment just taken, whichever way round it is
            // stored.
            x = primo ? s.X2 : s.X1;
            y = primo ? s.Y2 : s.Y1;
            aggiungi(x, y);
            // Tests the flag of the end just reached: its point belongs to the chain, but the
            // growth stops there.
            if (primo ? s.Stop2 : s.Stop1)
                return;
        }
    };
    for (size_t inizio = 0; inizio < livello.size(); ++inizio) {
        ILinee& avvio = livello[inizio];
        if (avvio.Usato)
            continue;
        // Marked before the growth begins, otherwise the search at its own end would pick the
        // starting segment again.
        avvio.Usato = true;
        std::deque<std::pair<double, double>> punti;
        // Backward growth comes first and fills the front, then the start's own two ends follow.
        // For a ring of AB, AC and BC, going back from A takes AC and then BC, leaving B, C;
        // adding A and B gives B, C, A, B. Nothing is left for the forward growth, and the equal
        // ends mark the chain as closed.
        prolunga(avvio.X1, avvio.Y1, [&](double x, double y) { punti.emplace_front(x, y); });
        punti.emplace_back(avvio.X1, avvio.Y1);
        punti.emplace_back(avvio.X2, avvio.Y2);
        prolunga(avvio.X2, avvio.Y2, [&](double x, double y) { punti.emplace_back(x, y); });
        CatenaCurva catena;
        catena.Punti.assign(punti.begin(), punti.end());
        catena.Chiusa = Coincidono(punti.front().first, punti.back().first) &&
                        Coincidono(punti.front().second, punti.back().second);
        catene.push_back(std::move(catena));
    }
    return catene;
}

void DisegnaQuotaCurva(const std::vector<std::pair<double, double>>& punti, int scala,
                       int precisione, double livello, double altezza, int posizione,
                       double distanza, int layer, int codice, int idOperazione, double origineX,
                       double origineY, double o, double p) {
    if (punti.empty())
        return;
    // Paper millimetres to drawing units: 2.5 mm at 1:2000 gives 5.
    const double h = scala * altezza / 1000;
    const QString testo = QString::number(livello, 'f', precisione);
    double minX = punti[0].first, maxX = minX, minY = punti[0].second, maxY = minY;
    for (const auto& [x, y] : punti) {
        minX = std::min(minX, x), maxX = std::max(maxX, x);
        minY = std::min(minY, y), maxY = std::max(maxY, y);
    }
    const double cx = (minX + maxX) / 2, cy = (minY + maxY) / 2;
    // Both candidates start at the box centre, so a crossing counts for c1 or c2 just when it lies
    // on that one's side of it.
    struct Candidato {
        double X, Y, Angolo = 0;
        bool Trovato = false;
    } c1{cx, cy}, c2{cx, cy};
    const bool estMedio = posizione == 0 || posizione == 1;
    const double direzione = estMedio ? std::numbers::pi / 2 : 0;
    for (size_t i = 0; i + 1 < punti.size(); ++i) {
        const auto [xa, ya] = punti[i];
        const auto [xb, yb] = punti[i + 1];
        double x = 0, y = 0;
        if (!CalcolaIntersezioneRettaSegmento(cx, cy, direzione, xa, ya, xb, yb, x, y))
            continue;
        const double angolo = CalcolaAngoloDirezione(xa, ya, xb, yb);
        // c1 keeps the highest or westmost crossing, c2 below the lowest or eastmost. With the
        // centre at Y 50 and crossings at 58, 54 and 41, c1 ends at 58 and c2 at 41.
        if (estMedio ? y > c1.Y : x < c1.X) {
            (estMedio ? c1.Y : c1.X) = estMedio ? y : x;
            c1.Angolo = angolo, c1.Trovato = true;
        }
        if (estMedio ? y < c2.Y : x > c2.X) {
            (estMedio ? c2.Y : c2.X) = estMedio ? y : x;
            c2.Angolo = angolo, c2.Trovato = true;
        }
    }
    const double giro = 2 * std::numbers::pi;
    // Half the estimated text width, at 0.6 of the height per character: "125.000" at height 5
    // gives 7 * 5 * 0.6 / 2 = 10.5.
    const double w = testo.size() * h * 0.6 / 2;
    auto metti = [&](Candidato c) {
        double a = std::fmod(c.Angolo, giro);
        if (a < 0)
            a += giro;
        // A text never reads upside down.
        if (a > std::numbers::pi / 2 && a <= 3 * std::numbers::pi / 2)
            a = std::fmod(a + std::numbers::pi, giro);
        // Goes back half the width along the text, so that its middle falls on the crossing; the
        // next two lines shift it at right angles.
        double x = c.X - w * std::cos(a), y = c.Y - w * std::sin(a);
        x += distanza * std::cos(a + std::numbers::pi / 2);
        y += distanza * std::sin(a + std::numbers::pi / 2);
        const double tx = origineX + x - o, ty = origineY + y - p;
        AggiungiTesto(testo, StatoCAD.StileTestoCorrente, {tx, ty, livello}, {tx, ty + h, livello},
                      a, 1,
                      {.Layer = layer,
                       .Stato = CodiceDisegniRilievo,
                       .CodiceComando = codice,
                       .IdOperazione = idOperazione});
    };
    // A crossing on one side alone gets the label whatever the placement asks for. With none at
    // all, the last branch still places c1, at the box centre with angle 0.
    if (c1.Trovato && !c2.Trovato) {
        metti(c1);
    } else if (c2.Trovato && !c1.Trovato) {
        metti(c2);
    } else {
        metti(c1);
        if (posizione == 1 || posizione == 3)
            metti(c2);
    }
}

int DisegnaCurveModello(const ParametriCurve& parametri, const std::vector<TriangoloCurve>& tri,
                        const QString& quota, const QString& nome, int indice, int quanti,
                        double origineX, double origineY, double o, double p, double& maxX,
                        double& minY) {
    AggiornaFinestraAttesa(AttesaApri, 0, Attesa("Calcolo curve di livello"));
    // Closes the wait window on the way out; the returns below go through it, or the window would
    // stay open.
    auto esito = [](int valore) {
        AggiornaFinestraAttesa(AttesaChiudi, 0, QString());
        return valore;
    };
    Indicatore gauge;
    gauge.Massimo(int(tri.size()));
    std::vector<ILinee> segmenti;
    double inizio = QuotaSconosciuta, fine = -QuotaSconosciuta;
    for (size_t i = 0; i < tri.size(); ++i) {
        TagliaTriangoloCurve(tri[i], parametri.Equidistanza, parametri.Correzione, quota, segmenti,
                             inizio, fine);
        gauge.Posizione(int(i) + 1);
        if (FermaSuEsc())
            return esito(CurveInterrotte);
    }
    // Lowest and highest level among the segments kept, used for grading colours. They differ from
    // inizio and fine, which bound the walk and include the top elevation of the triangles.
    double minimo = 0, massimo = 0;
    if (!PulisciSegmenti(segmenti, minimo, massimo))
        return esito(CurveInterrotte);
    // One interval of margin at both ends, so that rounding in the walk cannot cut off the first
    // or last level: 10 and 12.4 with interval 1 become 9 and 13.4.
    inizio -= parametri.Equidistanza;
    fine += parametri.Equidistanza;
    StratiCurve strati(parametri, nome, minimo, massimo);
    const Spostamento s{origineX, origineY, o, p};
    const int risultato = parametri.Entita == 0
                              ? DisegnaLinee(segmenti, strati, s, maxX, minY)
                              : DisegnaPolilinee(parametri, segmenti, strati, s, inizio, fine,
                                                 indice, quanti, maxX, minY);
    return esito(risultato);
}

namespace {

bool QuotaIgnota(double z) {
    return std::abs(z - QuotaSconosciuta) < Tol;
}

// The model's live triangles of the open table, in table order. False when one of them has
// a vertex at the unknown elevation.
bool LeggiTriangoliModello(const Tabella& tabella, const QString& quota,
                           std::vector<TriangoloCurve>& triangoli) {
    // Expects quota already trimmed and in upper case, as the rows are normalised that way before
    // the comparison. Field positions are looked up once, ahead of the rows: XA, YA, ZA up to ZC.
    const int campoQuota = tabella.PosizioneCampo("QUOTA");
    int campi[3][3];
    for (int k = 0; k < 3; ++k) {
        const QString lettera(QChar(u'A' + k));
        campi[k][0] = tabella.PosizioneCampo("X" + lettera);
        campi[k][1] = tabella.PosizioneCampo("Y" + lettera);
        campi[k][2] = tabella.PosizioneCampo("Z" + lettera);
    }
    bool ignote = false;
    for (int riga = 0; riga < tabella.ContaRecord(); ++riga) {
        if (tabella.Cancellato(riga) ||
            tabella.LeggiTesto(riga, campoQuota).trimmed().toUpper() != quota)
            continue;
        TriangoloCurve t;
        for (int k = 0; k < 3; ++k) {
            t.X[k] = tabella.LeggiReale(riga, campi[k][0]);
            t.Y[k] = tabella.LeggiReale(riga, campi[k][1]);
            t.Z[k] = tabella.LeggiReale(riga, campi[k][2]);
            // Reading goes on after an unknown elevation, so on a false result the list still
            // holds such triangles and must not be drawn.
            ignote = ignote || QuotaIgnota(t.Z[k]);
        }
        triangoli.push_back(t);
    }
    return !ignote;
}

} // namespace

std::optional<bool> ModelliConTriangoli(const QStringList& modelli) {
    Tabella tabella;
    if (ApriTabella(tabella, GlobaliLavoro.CartellaLavori + GlobaliLavoro.NomeLavoro + ".vet") != 0)
        return std::nullopt;
    // Both sides of the comparison are trimmed and put in upper case, so the caller may pass the
    // names as they stand in its columns.
    QStringList cercati;
    for (const QString& modello : modelli)
        cercati << modello.trimmed().toUpper();
    const int campoQuota = tabella.PosizioneCampo("QUOTA");
    for (int riga = 0; riga < tabella.ContaRecord(); ++riga)
        if (!tabella.Cancellato(riga) &&
            cercati.contains(tabella.LeggiTesto(riga, campoQuota).trimmed().toUpper()))
            return true;
    return false;
}

int CalcolaCurveLivello(const ParametriCurve& parametri, const QStringList& modelli,
                        const QStringList& nomi, double& origineX, double& origineY) {
    // A press before the start is no request to stop.
    UI().EscPremuto();
    // Extremes are gathered in locals because origineX and origineY remain the drawing origin for
    // all the models; updating them inside the loop would displace the later ones.
    double maxX = -QuotaSconosciuta, minY = QuotaSconosciuta;
    auto restituisci = [&](int esito) {
        // Still at its starting value means that nothing was drawn, and the caller's coordinate is
        // kept. The exits of the loop use this too, so an interrupted run also reports what it
        // drew.
        if (std::abs(maxX + QuotaSconosciuta) > Tol)
            origineX = maxX;
        if (std::abs(minY - QuotaSconosciuta) > Tol)
            origineY = minY;
        return esito;
    };
    for (int m = 0; m < modelli.size(); ++m) {
        const QString quota = modelli[m].trimmed().toUpper();
        // Falls back to the normalised model name when nomi is shorter than modelli.
        const QString nome = nomi.value(m, quota);
        std::vector<TriangoloCurve> triangoli;
        {
            Tabella tabella;
            if (ApriTabella(tabella,
                            GlobaliLavoro.CartellaLavori + GlobaliLavoro.NomeLavoro + ".vet") != 0)
                return restituisci(CurveFermate);
            const bool note = LeggiTriangoliModello(tabella, quota, triangoli);
            // Closed before any drawing starts, since the triangles are now in memory.
            ChiudiTabella(tabella);
            if (!note) {
                MostraMessaggio(TraduciFormato("Attenzione: sono presenti dei triangoli con quota "
                                               "sconosciuta nello strato/modello %s",
                                               {nome}),
                                MB_OK | MB_ICONWARNING);
                return restituisci(CurveFermate);
            }
        }
        if (triangoli.empty()) {
            ScriviMessaggio(
                TraduciFormato("Attenzione: lo strato/modello %s non contiene triangoli", {nome}));
            continue;
        }
        double o = 0, p = 0;
        // Finds the top-left corner, smallest X and largest Y. With corner (350, 900) and origin
        // (1000, 500), a vertex at (400, 880) is drawn at (1050, 480).
        if (parametri.ModoTavola == 1) {
            o = triangoli[0].X[0], p = triangoli[0].Y[0];
            for (const TriangoloCurve& t : triangoli)
                for (int k = 0; k < 3; ++k)
                    o = std::min(o, t.X[k]), p = std::max(p, t.Y[k]);
        }
        const int esito =
            DisegnaCurveModello(parametri, triangoli, quota, nome, m, int(modelli.size()), origineX,
                                origineY, o, p, maxX, minY);
        if (esito != CurveCompletate)
            return restituisci(esito);
    }
    return restituisci(CurveCompletate);
}
