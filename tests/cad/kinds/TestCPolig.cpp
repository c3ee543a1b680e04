/*
 * Checks polygon geometry on small figures whose results can be worked by hand, then on random
 * pairs measured by shapely. Helpers turn lists of points into a polygon with optional holes,
 * leaving the rings open, and the tests call the polygon's own operations on it. These cover
 * closing and reversing a ring, area, point location, relations between two polygons, splitting of
 * self-crossing rings and intersection. One test instead builds an area entity in the drawing
 * state and loads the polygon from it. The random comparison writes its pairs to a JSON file, runs
 * a Python script on it and matches the output lines to the pairs by position.
 */
#include "cad/kinds/CPolig.h"

#include "cad/kinds/CADFunzioniLinea.h"
#include "foundation/CADGlobali.h"
#include "support/Ambiente.h"
#include "support/DisegnoVuoto.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <cmath>
#include <numbers>
#include <random>

namespace {

struct P {
    double X, Y;
};

// Points go in as given, with no closing vertex: a ring of four points holds four vertices until
// Normalizza closes it. Holes are lists of points in the same form.
CPolig Poligono(const std::vector<P>& punti, const std::vector<std::vector<P>>& buchi = {}) {
    CPolig poligono;
    for (const P& p : punti)
        poligono.AggiungiVertice(p.X, p.Y, 0);
    for (const auto& buco : buchi) {
        // Index -1 opens a new hole; the index returned by the first call is passed back so that
        // the remaining points join that same hole. It must restart at -1 for the next hole.
        int indice = -1;
        for (const P& p : buco)
            indice = poligono.AggiungiVerticeBuco(indice, p.X, p.Y, 0);
    }
    return poligono;
}

// Corners run counter-clockwise from the lower left with Y upwards, the direction for which
// Orientamento gives false.
std::vector<P> QuadratoPoligono(double x, double y, double lato) {
    return {{x, y}, {x + lato, y}, {x + lato, y + lato}, {x, y + lato}};
}

// Measures a copy, so a const polygon can be passed and the caller's vertices stay as they were.
// The area is net of holes.
double AreaPoligono(const CPolig& poligono) {
    CPolig copia = poligono;
    return copia.CalcolaArea(true);
}

// Sums net areas, so pieces that overlapped would be counted twice. An empty list gives 0, which
// lets an empty intersection be compared with a common area of 0.
double AreaTotale(const std::vector<CPolig>& poligoni) {
    double area = 0;
    for (const CPolig& p : poligoni)
        area += AreaPoligono(p);
    return area;
}

class PoligonoTest : public TestConDisegno {};

} // namespace

TEST_F(PoligonoTest, QuadratoAperto) {
    CPolig quadrato = Poligono(QuadratoPoligono(0, 0, 1));
    EXPECT_FALSE(quadrato.Orientamento());
    // The first call appends the closing vertex, 4 to 5; the second finds the ring already closed
    // and reports no change.
    EXPECT_EQ(quadrato.Normalizza(0), PoligonoCambiato);
    ASSERT_EQ(quadrato.Vertici.size(), 5u);
    EXPECT_EQ(quadrato.Normalizza(0), PoligonoInvariato);
    EXPECT_DOUBLE_EQ(quadrato.CalcolaArea(true), 1);
    quadrato.Inverti();
    EXPECT_TRUE(quadrato.Orientamento());
    // The area carries no sign: reversing the ring flips Orientamento but leaves 1.
    EXPECT_DOUBLE_EQ(quadrato.CalcolaArea(true), 1);

    // Three distinct points are the smallest polygon with an area; two have none.
    CPolig triangolo = Poligono({{0, 0}, {2, 0}, {0, 2}});
    EXPECT_DOUBLE_EQ(triangolo.CalcolaArea(false), 2);
    // The third point repeats the first, so the ring is already closed and only two distinct
    // points remain.
    CPolig segmento = Poligono({{0, 0}, {2, 0}, {0, 0}});
    EXPECT_EQ(segmento.Normalizza(0), PoligonoTroppoCorto);
    EXPECT_EQ(segmento.CalcolaArea(false), 0);
    CPolig vuoto;
    EXPECT_EQ(vuoto.Normalizza(0), PoligonoVuoto);
    EXPECT_EQ(vuoto.CalcolaArea(true), 0);
    // A degenerate hole makes the polygon so.
    CPolig bucato = Poligono(QuadratoPoligono(0, 0, 4), {{{1, 1}, {2, 2}}});
    EXPECT_EQ(bucato.Normalizza(0), PoligonoBucoDegenere);
}

TEST_F(PoligonoTest, QuadratoConBuco) {
    CPolig p = Poligono(QuadratoPoligono(0, 0, 1), {QuadratoPoligono(0.25, 0.25, 0.5)});
    EXPECT_DOUBLE_EQ(p.CalcolaArea(true), 0.75);
    EXPECT_DOUBLE_EQ(p.CalcolaArea(false), 1);
    // The two kinds of edge are told apart: a point on the hole's rim, (0.25, 0.5), counts as
    // inside, while one on the outer ring, (0, 0.5), is on the border.
    const struct {
        double X, Y;
        int Atteso;
    } casi[] = {
        {0.5, 0.5, PuntoFuori},   {0.25, 0.5, PuntoDentro}, {0, 0.5, PuntoSulBordo},
        {0.1, 0.1, PuntoDentro},  {1.5, 0.5, PuntoFuori},   {1, 1, PuntoSulBordo},
        {0.1, 0.25, PuntoDentro}, // a ray along the hole's lower edge
    };
    for (const auto& c : casi)
        EXPECT_EQ(p.PuntoInPoligono(true, c.X, c.Y), c.Atteso) << c.X << "," << c.Y;
    // With false the holes are ignored, so the centre of the hole is inside.
    EXPECT_EQ(p.PuntoInPoligono(false, 0.5, 0.5), PuntoDentro);
    // A ray through a vertex where both edges go up crosses nothing; through one where the
    // boundary passes across it crosses once.
    const CPolig v = Poligono({{0, 0}, {2, 2}, {4, 0}, {4, 4}, {0, 4}});
    EXPECT_EQ(v.PuntoInPoligono(false, 1, 2), PuntoDentro);
    EXPECT_EQ(v.PuntoInPoligono(false, 3, 2), PuntoDentro);
    // Below the notch: a horizontal line through (2, 1) meets two edges on either side, at x 0 and
    // 1 and at x 3 and 4, so the parity says outside.
    EXPECT_EQ(v.PuntoInPoligono(false, 2, 1), PuntoFuori);
    const CPolig rombo = Poligono({{2, 0}, {4, 2}, {2, 4}, {0, 2}});
    // The line Y = 4 only grazes the rhombus at its top vertex (2, 4), which must not count as one
    // crossing. On Y = 2 the line goes through (0, 2) and (4, 2), where the boundary does pass
    // across.
    EXPECT_EQ(rombo.PuntoInPoligono(false, -1, 4), PuntoFuori);
    EXPECT_EQ(rombo.PuntoInPoligono(false, 1, 2), PuntoDentro);

    double x = 0, y = 0;
    // The centre of the square lies in the hole, so the point must come from the frame around it.
    // The frame is 0.25 wide, which leaves room for the 0.05 clearance.
    ASSERT_TRUE(p.CercaPuntoInterno(x, y, true, 0.05));
    EXPECT_EQ(p.PuntoInPoligono(true, x, y), PuntoDentro);
    EXPECT_GT(p.DistanzaMinimaBordo(x, y), 0.05);
}

TEST_F(PoligonoTest, PuntoInternoDiUnaElle) {
    // The box centre and the vertex mean fall outside an L: another candidate serves.
    const CPolig elle = Poligono({{0, 0}, {10, 0}, {10, 1}, {1, 1}, {1, 10}, {0, 10}});
    // The box centre is (5, 5) and the vertex mean about (3.67, 3.67), both beyond arms that are 1
    // wide.
    double x = 0, y = 0;
    ASSERT_TRUE(elle.CercaPuntoInterno(x, y, false, 0.1));
    EXPECT_EQ(elle.PuntoInPoligono(false, x, y), PuntoDentro);
    EXPECT_FALSE(Poligono({{0, 0}, {1, 1}}).CercaPuntoInterno(x, y, false, 0));
}

TEST_F(PoligonoTest, Relazioni) {
    const CPolig a = Poligono(QuadratoPoligono(0, 0, 10));
    // The same square from another vertex, the other way round.
    const CPolig uguale = Poligono({{10, 10}, {10, 0}, {0, 0}, {0, 10}});
    const CPolig dentro = Poligono(QuadratoPoligono(2, 2, 3));
    const CPolig toccaDentro = Poligono(QuadratoPoligono(0, 2, 3));
    const CPolig accanto = Poligono(QuadratoPoligono(10, 0, 10));
    const CPolig lontano = Poligono(QuadratoPoligono(20, 20, 1));
    const CPolig sopra = Poligono(QuadratoPoligono(5, 5, 10));
    EXPECT_TRUE(a.Uguale(uguale, true));
    EXPECT_FALSE(a.Uguale(dentro, true));
    EXPECT_EQ(a.Relazione(uguale, true), PoligoniUguali);
    // The result describes the argument as seen from the receiver and is not symmetric:
    // containment is reported as PoligonoInterno only when the holder is the receiver, as the
    // swapped call below shows.
    EXPECT_EQ(a.Relazione(dentro, true), PoligonoInterno);
    EXPECT_EQ(dentro.Relazione(a, true), PoligonoEsternoToccante);
    EXPECT_EQ(a.Relazione(toccaDentro, true), PoligonoInternoToccante);
    EXPECT_EQ(a.Relazione(accanto, true), PoligonoEsternoToccante);
    EXPECT_EQ(a.Relazione(lontano, true), PoligoniSeparati);
    EXPECT_EQ(a.Relazione(sopra, true), PoligoniSovrapposti);
    // Boundaries that really cross, here at (10, 5) and (5, 10), give 2; a shared side gives 1; a
    // polygon inside with no contact gives 0.
    EXPECT_EQ(a.ControllaIncroci(sopra), 2);
    EXPECT_EQ(a.ControllaIncroci(accanto), 1);
    EXPECT_EQ(a.ControllaIncroci(dentro), 0);
    int in = 0, su = 0, fuori = 0;
    EXPECT_TRUE(a.ContaVertici(dentro, true, in, su, fuori));
    EXPECT_EQ(in, 4);
    // Of the neighbour's vertices, (10, 0) and (10, 10) lie on the shared side and the two at X =
    // 20 lie outside.
    EXPECT_FALSE(a.ContaVertici(accanto, true, in, su, fuori));
    EXPECT_EQ(su, 2);
    EXPECT_EQ(fuori, 2);
}

TEST_F(PoligonoTest, CambiDellAnello) {
    CPolig p = Poligono({{0, 0}, {1e-8, 0}, {4, 0}, {4, 4}, {0, 4}});
    // Vertices 1e-8 apart are merged even with argument 0, leaving (0,0), (4,0), (4,4), (0,4) and
    // the closing vertex. That is why index 2 below is (4, 4); with the near duplicate kept it
    // would be (4, 0).
    p.Normalizza(0);
    p.RuotaInizio(2);
    EXPECT_DOUBLE_EQ(p.Vertici.front().X, 4);
    EXPECT_DOUBLE_EQ(p.Vertici.front().Y, 4);
    // Rotation must renew the closing vertex too, so the last one equals the new first one.
    EXPECT_DOUBLE_EQ(p.Vertici.back().Y, 4);
    EXPECT_EQ(p.CercaVertice(0, 4), 1);
    EXPECT_EQ(p.CercaVertice(5, 5), -1);
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    p.CalcolaIngombro(x0, y0, x1, y1);
    EXPECT_NEAR(x0, 0, 1e-7);
    EXPECT_NEAR(y0, 0, 1e-7);
    EXPECT_NEAR(x1, 4, 1e-7);
    EXPECT_NEAR(y1, 4, 1e-7);
    double cx = 0, cy = 0;
    // The closing vertex is left out of the mean: counting (4, 4) twice would give 2.4 instead of
    // 2.
    p.CalcolaBaricentroVertici(cx, cy);
    EXPECT_NEAR(cx, 2, 1e-7);
    EXPECT_NEAR(cy, 2, 1e-7);
    EXPECT_NEAR(p.DistanzaMinimaBordo(2, 1), 1, 1e-7);

    // A copy carries the texts and the holes when asked.
    CPolig origine = Poligono(QuadratoPoligono(0, 0, 4), {QuadratoPoligono(1, 1, 1)});
    origine.Testo1 = "A";
    CPolig copia;
    origine.Copia(copia, false);
    EXPECT_EQ(copia.Testo1, "A");
    EXPECT_TRUE(copia.Buchi.empty());
    // Copying again into the same object replaces its content, so there is one hole.
    origine.Copia(copia, true);
    EXPECT_EQ(copia.Buchi.size(), 1u);
    copia.Svuota(true);
    EXPECT_TRUE(copia.Vertici.empty() && copia.Buchi.empty() && copia.Testo1.isEmpty());
}

TEST_F(PoligonoTest, OttoEStellaSiDividono) {
    // The diagonals cross at (1, 1) and leave two triangles of area 1 wound in opposite
    // directions, whose signed areas would cancel if the ring were measured whole.
    const CPolig otto = Poligono({{0, 0}, {2, 2}, {2, 0}, {0, 2}});
    EXPECT_TRUE(otto.AutoIntersecante());
    const std::vector<CPolig> pezzi = otto.DividiAutoIntersecante();
    ASSERT_EQ(pezzi.size(), 2u);
    for (const CPolig& pezzo : pezzi) {
        EXPECT_FALSE(pezzo.AutoIntersecante());
        EXPECT_DOUBLE_EQ(AreaPoligono(pezzo), 1);
    }
    EXPECT_FALSE(Poligono(QuadratoPoligono(0, 0, 1)).AutoIntersecante());
    // A ring that comes back through one of its vertices repeats it.
    EXPECT_TRUE(Poligono({{0, 0}, {2, 0}, {1, 1}, {2, 2}, {0, 2}, {1, 1}}).AutoIntersecante());

    // A pentagram runs round its centre twice: it splits into simple rings that hold each
    // tip once and the centre twice, so that filling them fills the whole star.
    std::vector<P> stella;
    for (int k = 0; k < 5; ++k) {
        // Each step turns by 144 degrees, two fifths of a turn, so consecutive points skip a tip
        // and five steps make two full turns.
        const double a = std::numbers::pi / 2 + 4 * std::numbers::pi * k / 5;
        stella.push_back({10 * std::cos(a), 10 * std::sin(a)});
    }
    const std::vector<CPolig> pezziStella = Poligono(stella).DividiAutoIntersecante();
    ASSERT_GE(pezziStella.size(), 2u);
    // Counts the pieces that strictly contain the point. A point on a piece's border is not
    // counted, so the samples must stay off the star's edges.
    auto copertura = [&](double x, double y) {
        int n = 0;
        for (const CPolig& pezzo : pezziStella)
            n += pezzo.PuntoInPoligono(false, x, y) == PuntoDentro;
        return n;
    };
    for (const CPolig& pezzo : pezziStella)
        EXPECT_FALSE(pezzo.AutoIntersecante());
    EXPECT_EQ(copertura(0, 0), 2);
    for (const P& punta : stella)
        EXPECT_EQ(copertura(0.9 * punta.X, 0.9 * punta.Y), 1);
    // Straight below the centre lies the gap between the two lower tips.
    EXPECT_EQ(copertura(0, -9), 0);
}

TEST_F(PoligonoTest, Intersezioni) {
    const CPolig a = Poligono(QuadratoPoligono(0, 0, 10));
    // The inner polygon, whichever of the two holds the other.
    const CPolig dentro = Poligono(QuadratoPoligono(2, 2, 3));
    EXPECT_DOUBLE_EQ(AreaTotale(a.Intersezione(dentro)), 9);
    EXPECT_DOUBLE_EQ(AreaTotale(dentro.Intersezione(a)), 9);
    EXPECT_DOUBLE_EQ(AreaTotale(a.Intersezione(a)), 100);
    EXPECT_TRUE(a.Intersezione(Poligono(QuadratoPoligono(20, 0, 5))).empty());
    // Contact along a side alone encloses no area and yields no piece.
    EXPECT_TRUE(a.Intersezione(Poligono(QuadratoPoligono(10, 0, 5))).empty());
    EXPECT_TRUE(a.Intersezione(Poligono({{0, 0}, {1, 1}})).empty());
    const std::vector<CPolig> angolo = a.Intersezione(Poligono(QuadratoPoligono(5, 5, 10)));
    ASSERT_EQ(angolo.size(), 1u);
    EXPECT_DOUBLE_EQ(AreaPoligono(angolo[0]), 25);
    // Outer rings come out with Orientamento true, though the operands had false, and holes the
    // opposite way, as checked below.
    EXPECT_TRUE(angolo[0].Orientamento());
    // Shared edges: the common half of two squares side by side.
    EXPECT_DOUBLE_EQ(AreaTotale(a.Intersezione(Poligono({{5, 0}, {15, 0}, {15, 10}, {5, 10}}))),
                     50);

    // A hole of one inside the other, and a hole cut in two.
    const CPolig bucato = Poligono(QuadratoPoligono(0, 0, 10), {QuadratoPoligono(4, 4, 2)});
    const std::vector<CPolig> conBuco = bucato.Intersezione(Poligono(QuadratoPoligono(1, 1, 8)));
    ASSERT_EQ(conBuco.size(), 1u);
    EXPECT_EQ(conBuco[0].Buchi.size(), 1u);
    EXPECT_FALSE(conBuco[0].Buchi[0].Orientamento());
    // The 8 by 8 square less the 2 by 2 hole: 64 - 4.
    EXPECT_DOUBLE_EQ(AreaTotale(conBuco), 60);
    // The overlap spans X 5 to 10 and Y 0 to 9, so 45. The edge X = 5 halves the hole, which takes
    // away 1 by 2.
    EXPECT_DOUBLE_EQ(AreaTotale(bucato.Intersezione(Poligono(QuadratoPoligono(5, -1, 10)))),
                     45 - 2);
    // A U cut by a bar across its arms: two pieces.
    const CPolig u = Poligono({{0, 0}, {3, 0}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}});
    const std::vector<CPolig> bracci = u.Intersezione(Poligono({{-1, 2}, {4, 2}, {4, 4}, {-1, 4}}));
    ASSERT_EQ(bracci.size(), 2u);
    // The bar starts at Y = 2, above the base of the U, so it cuts a 1 by 1 square from each arm.
    EXPECT_DOUBLE_EQ(AreaTotale(bracci), 2);
}

TEST_F(PoligonoTest, CaricaDaArea) {
    CreaTestaEntita('R', 0, -1, 1, 0, 0, 0, {.TipoLinea = -2, .Colore = 0xFFFFFF});
    // The inner border, its sides and the final load all refer to the head by this index.
    const int riga = StatoCAD.UltimaTestaCreata;
    const std::vector<P> esterno = QuadratoPoligono(0, 0, 10), isola = QuadratoPoligono(2, 2, 2);
    // The modulo makes the fourth side return to the first corner. Four sides thus load as a
    // closed ring of five vertices.
    for (size_t i = 0; i < 4; ++i)
        AggiungiLatoEntita('R', esterno[i].X, esterno[i].Y, 0, esterno[(i + 1) % 4].X,
                           esterno[(i + 1) % 4].Y, 0, {.Colore = 0xFF});
    CreaBordoInterno(-1, riga, {.TipoLinea = 5});
    for (size_t i = 0; i < 4; ++i)
        AggiungiLatoBordoInterno(isola[i].X, isola[i].Y, 0, isola[(i + 1) % 4].X,
                                 isola[(i + 1) % 4].Y, 0, riga, {.Colore = 0x00FF00});
    CPolig area;
    area.CaricaDaArea(StatoCAD.ListaEntita, riga);
    EXPECT_EQ(area.Vertici.size(), 5u);
    ASSERT_EQ(area.Buchi.size(), 1u);
    EXPECT_EQ(area.Buchi[0].Vertici.size(), 5u);
    // A side's colour travels with its vertex in Valore2; the island's green differs from the
    // outer ring's 0xFF, so a mix-up would show.
    EXPECT_EQ(area.Buchi[0].Vertici[1].Valore2, 0x00FF00);
    EXPECT_DOUBLE_EQ(area.CalcolaArea(true), 96);
}

// Random star-shaped polygons, some with a hole, against shapely's areas.
TEST_F(PoligonoTest, ConfrontoConShapely) {
    // A missing interpreter also gives a nonzero result, so the test is skipped in that case too.
    if (QProcess::execute("/usr/bin/python3", {"-c", "import shapely"}) != 0)
        GTEST_SKIP() << "python3-shapely non installato: ./zov lo installa";
    // A fixed seed repeats the same sample on a given standard library. Adding, removing or
    // reordering a draw changes the figures after it, and with them the counts checked at the end.
    std::mt19937 caso(20240611);
    std::uniform_real_distribution<double> unita(0, 1);
    // Vertices at angles evenly spaced up to a small shift, so that the ring is simple; the
    // hole's radii below 0.7 of the smallest outer one keep it inside.
    auto stella = [&](P centro, double rMin, double rMax, int n) {
        std::vector<P> punti;
        for (int k = 0; k < n; ++k) {
            // The shift is at most 0.3 of a step either way, so neighbouring angles stay between
            // 0.4 and 1.6 steps apart and never swap order.
            const double a = 2 * std::numbers::pi * (k + 0.6 * (unita(caso) - 0.5)) / n;
            const double r = rMin + (rMax - rMin) * unita(caso);
            punti.push_back({centro.X + r * std::cos(a), centro.Y + r * std::sin(a)});
        }
        return punti;
    };
    auto casuale = [&](P centro, double rMin, double rMax) {
        const int n = 8 + static_cast<int>(unita(caso) * 20);
        std::vector<std::vector<P>> buchi;
        // About two polygons in five get a hole. With 8 points an outer edge spans at most 72
        // degrees, so it comes no nearer to the centre than cos 36 = 0.81 of rMin, beyond the
        // hole's 0.65.
        if (unita(caso) < 0.4)
            buchi.push_back(
                stella(centro, 0.2 * rMin, 0.65 * rMin, 8 + static_cast<int>(unita(caso) * 8)));
        return std::make_pair(stella(centro, rMin, rMax, n), buchi);
    };
    auto json = [](const std::pair<std::vector<P>, std::vector<std::vector<P>>>& p) {
        auto anello = [](const std::vector<P>& punti) {
            QJsonArray a;
            for (const P& q : punti)
                a.append(QJsonArray{q.X, q.Y});
            return a;
        };
        QJsonArray buchi;
        for (const auto& b : p.second)
            buchi.append(anello(b));
        return QJsonObject{{"esterno", anello(p.first)}, {"buchi", buchi}};
    };
    QJsonArray coppie;
    std::vector<std::pair<CPolig, CPolig>> poligoni;
    for (int i = 0; i < 200; ++i) {
        const auto a = casuale({0, 0}, 2, 5);
        // The first polygon reaches at most 5 from the origin and the second 4 from its own
        // centre; centres up to 8 apart therefore give both separate and overlapping pairs.
        const double d = 8 * unita(caso), angolo = 2 * std::numbers::pi * unita(caso);
        const auto b = casuale({d * std::cos(angolo), d * std::sin(angolo)}, 1 + unita(caso), 4);
        coppie.append(QJsonObject{{"a", json(a)}, {"b", json(b)}});
        poligoni.emplace_back(Poligono(a.first, a.second), Poligono(b.first, b.second));
    }
    const QString file = CartellaProgramma + "coppie.json";
    QFile uscita(file);
    ASSERT_TRUE(uscita.open(QIODevice::WriteOnly));
    uscita.write(QJsonDocument(coppie).toJson(QJsonDocument::Compact));
    // Closing flushes the data to disk before the script opens the file.
    uscita.close();
    QProcess shapely;
    shapely.start("/usr/bin/python3", {FileDatiTest("aree_poligoni.py"), file});
    ASSERT_TRUE(shapely.waitForFinished(60000));
    ASSERT_EQ(shapely.exitCode(), 0) << shapely.readAllStandardError().toStdString();
    const QStringList righe =
        QString::fromUtf8(shapely.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    // One line for each pair, in the order written: area of a, area of b, common area.
    ASSERT_EQ(righe.size(), 200);
    int vuote = 0, buchi = 0;
    for (int i = 0; i < 200; ++i) {
        const QStringList valori = righe[i].split(' ');
        ASSERT_EQ(valori.size(), 3) << righe[i].toStdString();
        auto& [a, b] = poligoni[static_cast<size_t>(i)];
        buchi += !a.Buchi.empty() || !b.Buchi.empty();
        const double areaA = valori[0].toDouble(), areaB = valori[1].toDouble();
        const double comune = valori[2].toDouble();
        vuote += comune == 0;
        EXPECT_NEAR(AreaPoligono(a), areaA, 1e-9 * areaA) << "coppia " << i;
        EXPECT_NEAR(AreaPoligono(b), areaB, 1e-9 * areaB) << "coppia " << i;
        // The tolerance scales with the larger operand, not with the common area, which may be 0
        // and would then allow no rounding at all. Both call orders must agree with shapely.
        EXPECT_NEAR(AreaTotale(a.Intersezione(b)), comune, 1e-9 * std::max(areaA, areaB))
            << "coppia " << i;
        EXPECT_NEAR(AreaTotale(b.Intersezione(a)), comune, 1e-9 * std::max(areaA, areaB))
            << "coppia " << i;
    }
    // The sample holds apart, overlapping and holed pairs.
    EXPECT_GT(vuote, 5);
    EXPECT_LT(vuote, 150);
    // With a 0.4 chance for each polygon, about 64 pairs in 100 hold a hole, some 128 of the 200,
    // so 50 is a loose floor.
    EXPECT_GT(buchi, 50);
}
