// The terrain model from contour lines: the grid, its nodes and triangles on hand-made and
// analytic contours, the tables it replaces (read back by python3-dbfread), and the refusals
// that leave every table as it was.
#include "survey/dtm/VELImportaDTMdaCurveLiv.h"

#include "platform/InterfacciaScriptata.h"
#include "support/Ambiente.h"
#include "support/TabelleLavoro.h"

#include <QDir>
#include <QFile>

#include <cmath>

namespace {

QString DatiProva(const char* nome) {
    return FileDatiTest(nome);
}

// A DXF of 3D polylines, each given by its vertices.
void ScriviDxfCurve(const QString& file, const std::vector<std::vector<PuntoXYZ>>& curve) {
    // A DXF is a run of pairs, a group code on one line and its value on the next, so the list
    // must keep an even number of entries. Code 66 with value 1 says that vertices follow, up to
    // SEQEND; the 70 flags mark the polyline and its vertices as 3D.
    QStringList righe{"0", "SECTION", "2", "ENTITIES"};
    for (const auto& curva : curve) {
        righe << "0"
              << "POLYLINE"
              << "8"
              << "CURVE"
              << "66"
              << "1"
              << "70"
              << "8";
        // Seventeen significant digits bring back the same double when read, so the file adds no
        // rounding of its own to the heights checked later.
        for (const PuntoXYZ& v : curva)
            righe << "0"
                  << "VERTEX"
                  << "8"
                  << "CURVE"
                  << "10" << QString::number(v.X, 'g', 17) << "20" << QString::number(v.Y, 'g', 17)
                  << "30" << QString::number(v.Z, 'g', 17) << "70"
                  << "32";
        righe << "0"
              << "SEQEND";
    }
    righe << "0"
          << "ENDSEC"
          << "0"
          << "EOF";
    QFile f(file);
    // A fatal assertion needs a function returning void, and it leaves this helper alone: the
    // calling test goes on and would fail later at the import.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(righe.join('\n').toLatin1() + '\n');
}

PolilineaLetta Curva(std::vector<PuntoXYZ> vertici) {
    return {QStringLiteral("CURVE"), std::move(vertici)};
}

// The contours of z = 100 + 0.5 x + 0.25 y at every whole metre across [0, 40]², each with a
// vertex in its middle too.
std::vector<std::vector<PuntoXYZ>> CurvePiano() {
    std::vector<std::vector<PuntoXYZ>> curve;
    // The plane rises from 100 at the origin to 130 at (40, 40). Levels 0 and 30 would touch the
    // square at one corner and give a contour of no length, so k stops short of both.
    for (int k = 1; k <= 29; ++k) {
        // 0.5 x + 0.25 y = k, that is y = 4k - 2x, clipped to the square.
        const double xa = std::max(0.0, (4.0 * k - 40) / 2), xb = std::min(40.0, 2.0 * k);
        // For k = 15, xa = (60 - 40) / 2 = 10 and xb = min(40, 30) = 30: the contour runs (10,
        // 40), (20, 20), (30, 0) at height 115.
        const auto punto = [&](double x) { return PuntoXYZ{x, 4.0 * k - 2 * x, 100.0 + k}; };
        // The middle vertex lies on the straight line between the ends, so a grid line can pass
        // exactly through the joint of two segments: with a step of 2, x = 20 meets contour 15 at
        // its vertex (20, 20).
        curve.push_back({punto(xa), punto((xa + xb) / 2), punto(xb)});
    }
    return curve;
}

double Piano(double x, double y) {
    return 100 + 0.5 * x + 0.25 * y;
}

// Twice the signed area in plan: negative when clockwise.
double AreaDoppia(const NodoCurve& a, const NodoCurve& b, const NodoCurve& c) {
    return (b.X - a.X) * (c.Y - a.Y) - (c.X - a.X) * (b.Y - a.Y);
}

// Starts each test from a job that already holds points, a line and a triangle far from the
// contours, so that a test can tell replaced tables from those left alone.
class DTMCurveTest : public TestConTabelleLavoro {
  protected:
    void SetUp() override {
        TestConTabelleLavoro::SetUp();
        IscriviLavoroInArchivio();
        // C1 and C7 take the letter C, which the naming of separate vertices then has to avoid.
        Punti({{"P1", 500, 500, {90}}, {"C1", 501, 501, {91}}, {"C7", 502, 502, {92}}});
        Linee({{"P1", "C1", "C"}});
        Triangoli({{"P1", "C1", "C7"}});
    }
    static void Linee(std::initializer_list<LineaProva> nuove) {
        ScriviLineeProva(File(".vec"), nuove);
    }
    // The tables' bytes, keyed by extension: comparing two of these maps shows a change in any of
    // the tables held, even one that leaves the records equal.
    static QMap<QString, QByteArray> Tabelle() { return ContenutoTabellePunti(File("")); }
    static bool TemporaneiRimasti() {
        const QDir tmp(StatoCAD.CartellaTemporanea);
        return !tmp.entryList({"CurLiv*", "Punt.*", "*.tmp"}, QDir::Files).isEmpty();
    }
};

} // namespace

TEST_F(DTMCurveTest, DueCurveParalleleCreanoPuntiETriangoli) {
    ASSERT_EQ(CreaDTMDaCurve(0, {DatiProva("curve_livello_parallele.dxf"), 5, 5}), 0);
    EXPECT_TRUE(Testi().isEmpty()) << Testi().join('|').toStdString();
    const auto punti = RecordDaFuori(File(".vew"));
    ASSERT_EQ(punti.size(), 9);
    // Nodes are numbered from south to north, then column by column eastwards: k = 5 is point 6,
    // in column 5 / 3 = 1 and row 5 % 3 = 2, so at (5, 10) with height 110.
    for (int k = 0; k < 9; ++k) {
        const auto& p = punti[k];
        EXPECT_EQ(p["NUM"], QString::number(k + 1));
        EXPECT_EQ(p["EST"].toDouble(), 5.0 * (k / 3));
        EXPECT_EQ(p["NORD"].toDouble(), 5.0 * (k % 3));
        EXPECT_EQ(p["QUOTA1"].toDouble(), 100 + 5.0 * (k % 3));
    }
    // Each cell split from north-west to south-east, every triangle clockwise.
    EXPECT_EQ(TriangoliDaFuori(File(".vet")), QStringList({"1,2,4", "2,3,5", "4,5,7", "5,6,8",
                                                           "5,4,2", "6,5,3", "8,7,5", "9,8,6"}));
    // The triangle rows carry coordinates beside the names, so the turning direction is checked
    // from the table alone: 1,2,4 is (0, 0), (0, 5), (5, 0), with a doubled area of -25.
    for (const auto& t : RecordDaFuori(File(".vet"))) {
        EXPECT_EQ(t["QUOTA"], "QUOTA1");
        const NodoCurve a{t["XA"].toDouble(), t["YA"].toDouble()},
            b{t["XB"].toDouble(), t["YB"].toDouble()}, c{t["XC"].toDouble(), t["YC"].toDouble()};
        EXPECT_LT(AreaDoppia(a, b, c), 0);
        EXPECT_EQ(t["ZA"].toDouble(), 100 + t["YA"].toDouble());
    }
    // The old lines would name the new points: they go too.
    EXPECT_TRUE(LineeDaFuori(File(".vec")).isEmpty());
    EXPECT_FALSE(TemporaneiRimasti());
}

TEST_F(DTMCurveTest, SoloModelloLasciaPuntiELineeENominaIVerticiAParte) {
    const auto prima = Tabelle();
    // The cells are split along the same diagonal as in variant 0, but the rows come in another
    // order: here the two halves of a cell follow each other, while variant 0 writes the first
    // halves of the four cells and then the second ones.
    ASSERT_EQ(CreaDTMDaCurve(1, {DatiProva("curve_livello_parallele.dxf"), 5, 5}), 0);
    const auto dopo = Tabelle();
    EXPECT_EQ(dopo[".vew"], prima[".vew"]);
    EXPECT_EQ(dopo[".vec"], prima[".vec"]);
    // C1 and C7 are job points: the nodes take the next free letter.
    EXPECT_EQ(TriangoliDaFuori(File(".vet")),
              QStringList({"N1,N2,N4", "N2,N5,N4", "N2,N3,N5", "N3,N6,N5", "N4,N5,N7", "N5,N8,N7",
                           "N5,N6,N8", "N6,N9,N8"}));
    EXPECT_FALSE(TemporaneiRimasti());
}

TEST_F(DTMCurveTest, PianoAnaliticoNodiSulPianoTraLePrimeEUltimeIntersezioni) {
    std::vector<PolilineaLetta> curve;
    for (const auto& c : CurvePiano())
        curve.push_back(Curva(c));
    for (int variante : {0, 1}) {
        ModelloCurve m;
        ASSERT_EQ(CalcolaModelloCurve(curve, 2, 2, variante, m), ModelloCurveRiuscito);
        // The expected count is worked out apart from the code under test: on a grid line, nodes
        // exist from the lowest crossing to the highest. At x = 0 the crossings go from y = 4 to y
        // = 40, which gives 19 nodes; at x = 20 they go from 0 to 40, which gives 21.
        size_t attesi = 0;
        for (int i = 0; i <= 20; ++i) {
            const double x = 2.0 * i;
            // Crossings of line x at y = 4k - 2x for k = 1 .. 29 inside [0, 40].
            double basso = 1e9, alto = -1e9;
            for (int k = 1; k <= 29; ++k) {
                const double y = 4.0 * k - 2 * x;
                if (y >= 0 && y <= 40)
                    basso = std::min(basso, y), alto = std::max(alto, y);
            }
            for (double y = 0; y <= 40; y += 2)
                attesi += y >= basso && y <= alto;
        }
        EXPECT_EQ(m.Nodi.size(), attesi);
        for (const NodoCurve& n : m.Nodi) {
            // Interpolating between contours of a plane is exact, so the tolerance covers
            // floating-point rounding and nothing more.
            EXPECT_NEAR(n.Z, Piano(n.X, n.Y), 1e-9) << n.X << ' ' << n.Y;
            // The remainder is taken from the nearest multiple of 2, so an x a hair below a grid
            // line gives a value near 0, where fmod would give nearly 2.
            EXPECT_NEAR(std::remainder(n.X, 2), 0, 1e-12);
        }
        for (const auto& t : m.Triangoli)
            EXPECT_LT(AreaDoppia(m.Nodi[t[0]], m.Nodi[t[1]], m.Nodi[t[2]]), 0);
    }
    const QString dxf = GlobaliLavoro.CartellaLavori + "piano.dxf";
    ScriviDxfCurve(dxf, CurvePiano());
    ASSERT_EQ(CreaDTMDaCurve(0, {dxf, 2, 2}), 0);
    const auto punti = RecordDaFuori(File(".vew"));
    // Without this check an empty table would pass, since the loop below would compare nothing.
    ASSERT_FALSE(punti.isEmpty());
    for (const auto& p : punti)
        EXPECT_NEAR(p["QUOTA1"].toDouble(), Piano(p["EST"].toDouble(), p["NORD"].toDouble()),
                    0.0005);
}

TEST_F(DTMCurveTest, NodoSullUltimaIntersezionePrendeLaSuaQuota) {
    ModelloCurve m;
    ASSERT_EQ(
        CalcolaModelloCurve(
            {Curva({{0, 0, 100}, {10, 0, 100}}), Curva({{0, 10, 110}, {10, 10, 110}})}, 5, 5, 0, m),
        ModelloCurveRiuscito);
    ASSERT_EQ(m.Nodi.size(), 9u);
    // The nodes at y = 10 lie on the last contour, with no further one to interpolate towards, and
    // must still get 110; those at y = 5 get 105.
    for (const NodoCurve& n : m.Nodi)
        EXPECT_DOUBLE_EQ(n.Z, 100 + n.Y);
}

TEST_F(DTMCurveTest, LUltimaLineaDellaGrigliaNonSiPerde) {
    // 0.1 added three times passes 0.3: the line at the east edge is kept all the same.
    ModelloCurve m;
    ASSERT_EQ(CalcolaModelloCurve(
                  {Curva({{0, 0, 10}, {0.3, 0, 10}}), Curva({{0, 0.2, 12}, {0.3, 0.2, 12}})}, 0.1,
                  0.1, 1, m),
              ModelloCurveRiuscito);
    // Four lines of three nodes make 12, and 3 x 2 cells of two triangles make 12 again. Losing
    // the east line would leave 9 nodes and 8 triangles.
    EXPECT_EQ(m.Nodi.size(), 12u);
    EXPECT_EQ(m.Triangoli.size(), 12u);
}

TEST_F(DTMCurveTest, UnaLineaSenzaIntersezioniNonDaNodi) {
    // The grid line at x = 5 passes between the contours and the short one further east:
    // it has no nodes, and the cells beside it no triangles.
    ModelloCurve m;
    // The short contour reaches x = 9.5, which stretches the grid far enough to have a line at x =
    // 5. The line at x = 0 meets two contours and gets nodes at y = 0, 5 and 10.
    ASSERT_EQ(
        CalcolaModelloCurve({Curva({{0, 0, 100}, {4, 0, 100}}), Curva({{0, 10, 110}, {4, 10, 110}}),
                             Curva({{9, 0, 100}, {9.5, 0, 100}})},
                            5, 5, 0, m),
        ModelloCurveRiuscito);
    ASSERT_EQ(m.Nodi.size(), 3u);
    for (const NodoCurve& n : m.Nodi)
        EXPECT_EQ(n.X, 0);
    EXPECT_TRUE(m.Triangoli.empty());
}

TEST_F(DTMCurveTest, RifiutiLascianoLeTabelleComeErano) {
    const QString senzaPolilinee = GlobaliLavoro.CartellaLavori + "linee.dxf";
    {
        // The inner block closes the file, and so flushes it, before the import opens it.
        QFile f(senzaPolilinee);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\n0\n20\n0\n30\n0\n11\n1\n21\n1\n31\n"
                "0\n0\nENDSEC\n0\nEOF\n");
    }
    const QString rotto = GlobaliLavoro.CartellaLavori + "rotto.dxf";
    {
        QFile f(rotto);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The coordinate is not a number, so this file fails in the reading, whereas the one above
        // reads well but holds a LINE and no polyline.
        f.write("0\nSECTION\n2\nENTITIES\n0\nPOLYLINE\n10\nabc\n");
    }
    struct Caso {
        SceltaDTMCurve Scelta;
        int Esito;
        QString Messaggio;
    };
    // Result 2 goes with a file that could not be read, 1 with a file that was read but gives no
    // model. The 0.001 step asks for about 10001 x 10001 nodes on the 10 m square, well over the
    // limit.
    const Caso casi[] = {
        {{rotto, 5, 5}, 2, "Attenzione: errore durante l'import del dxf\n("},
        {{GlobaliLavoro.CartellaLavori + "manca.dxf", 5, 5},
         2,
         "Attenzione: errore durante l'import del dxf\n("},
        {{senzaPolilinee, 5, 5}, 1, "Attenzione: il file dxf non contiene polilinee"},
        {{DatiProva("curve_livello_parallele.dxf"), 0.001, 0.001},
         1,
         "Attenzione: con questi passi la griglia supera 10000000 nodi: specificare passi "
         "maggiori"},
        {{DatiProva("curve_livello_parallele.dxf"), 50, 50},
         1,
         "Attenzione: le linee della griglia non incontrano le curve di livello: nessun "
         "triangolo creato"},
    };
    // Taken once, before the loops, so that every refusal is held against the starting tables and
    // not against what an earlier case left.
    const auto prima = Tabelle();
    for (int variante : {0, 1})
        for (const Caso& caso : casi) {
            // Emptied for each case, or a refusal that says nothing would pass on the message of
            // the case before.
            Ui.Messaggi.clear();
            EXPECT_EQ(CreaDTMDaCurve(variante, caso.Scelta), caso.Esito)
                << caso.Scelta.File.toStdString();
            ASSERT_FALSE(Testi().isEmpty());
            // Compared by its beginning, because the import errors go on with a detail after the
            // bracket.
            EXPECT_TRUE(Testi().last().startsWith(caso.Messaggio)) << Testi().last().toStdString();
            EXPECT_EQ(Tabelle(), prima);
        }
}

TEST_F(DTMCurveTest, TabellaCheNonSiApreLoDice) {
    // With the triangle table gone the contours are still good, so the failure can come only from
    // opening the job.
    ASSERT_TRUE(QFile::remove(File(".vet")));
    EXPECT_EQ(CreaDTMDaCurve(0, {DatiProva("curve_livello_parallele.dxf"), 5, 5}), 1);
    EXPECT_EQ(Testi().last(), "Errore durante l'apertura del lavoro");
}

TEST_F(DTMCurveTest, SenzaDialogoAnnullata) {
    const auto prima = Tabelle();
    // This test registers no dialog, so there is no file and no step to work with: the call gives
    // 1, as a refusal does, and changes nothing.
    EXPECT_EQ(CreaDTMDaCurveLivello(0), 1);
    EXPECT_EQ(Tabelle(), prima);
}
