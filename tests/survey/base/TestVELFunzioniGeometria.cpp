#include "survey/base/VELFunzioniGeometria.h"

#include "cad/kinds/CADFunzioniLinea.h"
#include "foundation/CADGlobali.h"
#include "support/DisegnoVuoto.h"

#include <QColor>

#include <cmath>
#include <numbers>

namespace {
using std::numbers::pi;
}

TEST(KernelDTM, IncrocioSegmenti) {
    struct Caso {
        double X3, Y3, X4, Y4;
        int Conta;
        double XP, YP, XQ, YQ;
    };
    // Against (0,0)-(10,0) ...
    const Caso casi[] = {
        {5, -5, 5, 5, 1, 5, 0, -1, -1},     // a crossing
        {20, -5, 20, 5, 0, -1, -1, -1, -1}, // the lines cross outside the first segment
        {5, 0, 15, 0, 2, 5, 0, 10, 0},      // collinear overlap
        {10, 0, 20, 0, 1, 10, 0, 10, 0},    // collinear, one common point
        {11, 0, 20, 0, 0, -1, -1, -1, -1},  // collinear, apart
        {0, 3, 10, 3, 0, -1, -1, -1, -1},   // parallel
    };
    for (const Caso& c : casi) {
        double xp = -1, yp = -1, xq = -1, yq = -1;
        const int n =
            CalcolaIncrocioSegmentiDTM(xp, yp, xq, 0, 0, 10, 0, c.X3, c.Y3, c.X4, c.Y4, yq);
        SCOPED_TRACE(testing::Message() << c.X3 << "," << c.Y3 << " " << c.X4 << "," << c.Y4);
        EXPECT_EQ(n, c.Conta);
        if (n > 0) {
            EXPECT_NEAR(xp, c.XP, 1e-12);
            EXPECT_NEAR(yp, c.YP, 1e-12);
        }
        if (c.XQ >= 0) {
            EXPECT_NEAR(xq, c.XQ, 1e-12);
            EXPECT_NEAR(yq, c.YQ, 1e-12);
        }
    }
    // Vertical segments: parallel at different X, collinear at the same X.
    double xp = -1, yp = -1, xq = -1, yq = -1;
    EXPECT_EQ(CalcolaIncrocioSegmentiDTM(xp, yp, xq, 0, 0, 0, 10, 5, 2, 5, 8, yq), 0);
    EXPECT_EQ(CalcolaIncrocioSegmentiDTM(xp, yp, xq, 0, 0, 0, 10, 0, 5, 0, 15, yq), 2);
    EXPECT_EQ(std::vector<double>({xp, yp, xq, yq}), std::vector<double>({0, 5, 0, 10}));
    // A vertical segment across a sloping one, given second and given first, and short of it.
    EXPECT_EQ(CalcolaIncrocioSegmentiDTM(xp, yp, xq, 0, 0, 10, 10, 4, 0, 4, 9, yq), 1);
    EXPECT_NEAR(xp, 4, 1e-12);
    EXPECT_NEAR(yp, 4, 1e-9);
    xp = yp = -1;
    EXPECT_EQ(CalcolaIncrocioSegmentiDTM(xp, yp, xq, 4, 9, 4, 0, 0, 0, 10, 10, yq), 1);
    EXPECT_NEAR(xp, 4, 1e-12);
    EXPECT_NEAR(yp, 4, 1e-9);
    EXPECT_EQ(CalcolaIncrocioSegmentiDTM(xp, yp, xq, 4, 9, 4, 5, 0, 0, 10, 10, yq), 0);
}

// A steep side, a micrometre wide over 12.25 m (the sliver the refinement leaves where a
// point of the other model lies a hair inside an edge), crossed by a level side, by a sloping
// one and by a vertical one, either given first, near the origin and at national-grid
// coordinates: the crossing is the exact one (in long double, from the ends' differences,
// which the doubles hold exactly) within a nanometre. Taken through the lines' intercepts,
// at national grid it moved by up to 4 mm along the steep side.
TEST(KernelDTM, IncrocioDiUnLatoRipidoAlReticoloNazionale) {
    for (const auto& [e0, n0] : {std::pair{0.0, 0.0}, std::pair{1521000.0, 5041000.0}}) {
        const double ripido[4] = {e0, n0, e0 + 1e-6, n0 + 12.25};
        const double altri[][4] = {{e0 - 3, n0 + 6.5, e0 + 4, n0 + 6.5},
                                   {e0 - 3, n0 + 6.75, e0 + 5, n0 + 6.25},
                                   {e0 + 5e-7, n0 - 1, e0 + 5e-7, n0 + 14}};
        for (const auto& altro : altri) {
            // Along the steep side from its first end: t = ((o - r) x v) / (d x v).
            using L = long double;
            const L dx = L(ripido[2] - ripido[0]), dy = L(ripido[3] - ripido[1]);
            const L vx = L(altro[2] - altro[0]), vy = L(altro[3] - altro[1]);
            const L ox = L(altro[0] - ripido[0]), oy = L(altro[1] - ripido[1]);
            const L t = (ox * vy - oy * vx) / (dx * vy - dy * vx);
            const double xe = double(L(ripido[0]) + t * dx), ye = double(L(ripido[1]) + t * dy);
            for (const bool primo : {true, false}) {
                SCOPED_TRACE(testing::Message() << e0 << " " << altro[1] - n0 << " " << primo);
                const double* a = primo ? ripido : altro;
                const double* b = primo ? altro : ripido;
                double xp = 0, yp = 0, xq = 0, yq = 0;
                ASSERT_EQ(CalcolaIncrocioSegmentiDTM(xp, yp, xq, a[0], a[1], a[2], a[3], b[0], b[1],
                                                     b[2], b[3], yq),
                          1);
                EXPECT_NEAR(xp, xe, 1e-9);
                EXPECT_NEAR(yp, ye, 1e-9);
            }
        }
    }
}

TEST(KernelDTM, AreeEBaricentro) {
    EXPECT_EQ(CalcolaAreaTriangolo3D(0, 0, 0, 0.01, 0, 0, 0, 0.01, 0), 0);
    EXPECT_NEAR(CalcolaAreaTriangolo3D(0, 0, 0, 0.1, 0, 0, 0, 0.1, 0), 0.005, 1e-12);
    EXPECT_GT(CalcolaAreaTriangolo3D(0, 0, 0, 10, 0, 5, 0, 10, 0),
              CalcolaAreaTriangolo3D(0, 0, 0, 10, 0, 0, 0, 10, 0));
    EXPECT_NEAR(CalcolaAreaTriangolo3D(0, 0, 7, 10, 0, 7, 0, 10, 7), 50, 1e-9);
    double x = -1, y = -1, z = -1;
    EXPECT_TRUE(CalcolaBaricentroTriangolo(x, y, z, 0, 0, 5, 3, 0, 5, 0, 3, 5));
    EXPECT_NEAR(x, 1, 1e-12);
    EXPECT_NEAR(y, 1, 1e-12);
    EXPECT_EQ(z, 0);
    EXPECT_FALSE(CalcolaBaricentroTriangolo(x, y, z, 0, 0, 0, -1, 0, 0, 1, 0, 0));
    EXPECT_EQ(std::vector<double>({x, y, z}), std::vector<double>({0, 0, 0}));
}

TEST(KernelDTM, PuntoInTriangoloEIntersezioni) {
    auto dentro = [](double x, double y) {
        return ControllaPuntoInTriangolo(x, y, 0, 0, 0, 0, 10, 0, 0, 0, 10, 0);
    };
    EXPECT_TRUE(dentro(2, 2));
    EXPECT_TRUE(dentro(5, 0));        // on a side
    EXPECT_TRUE(dentro(5, 5 + 5e-8)); // within the tolerance of the hypotenuse
    EXPECT_TRUE(dentro(10, 0));       // a vertex
    EXPECT_FALSE(dentro(12, 0));      // beyond a vertex along a side
    EXPECT_FALSE(dentro(6, 6));
    EXPECT_FALSE(dentro(-1, 3));
    // A triangle of no area, two corners on one place: the line test alone took points up to
    // a metre beyond it, along its line, as inside.
    auto segmento = [](double x, double y) {
        return ControllaPuntoInTriangolo(x, y, 0, 0, 0, 0, 10, 0, 0, 10, 0, 0);
    };
    EXPECT_TRUE(segmento(5, 0));
    EXPECT_TRUE(segmento(10, 0));
    EXPECT_FALSE(segmento(10.5, 1e-7));
    EXPECT_FALSE(segmento(10.9, 1e-7));
    // Sharing a side: not intersecting; crossing sides: intersecting; identical: not.
    const TriangoloXYZ angolo{{{0, 0, 0}, {10, 0, 0}, {0, 10, 0}}};
    EXPECT_FALSE(ControllaTriangoliIntersecanti(angolo, {{{10, 0, 0}, {0, 10, 0}, {10, 10, 0}}}));
    EXPECT_TRUE(ControllaTriangoliIntersecanti(angolo, {{{2, 2, 0}, {12, 2, 0}, {2, 12, 0}}}));
    EXPECT_FALSE(ControllaTriangoliIntersecanti(angolo, angolo));
    EXPECT_TRUE(SegmentiConEstremoComune(0, 0, 1, 1, 1, 1 + 5e-8, 3, 3));
    EXPECT_FALSE(SegmentiConEstremoComune(0, 0, 1, 1, 2, 2, 3, 3));
}

TEST(KernelDTM, IdentitaPerNomiECoordinate) {
    EXPECT_TRUE(ConfrontaTriangoliNomi("P1", "P2", "P3", "P3", "P1", "P2"));
    EXPECT_TRUE(ConfrontaTriangoliNomi("P1", "P2", "P3", "P2", "P1", "P3"));
    EXPECT_FALSE(ConfrontaTriangoliNomi("P1", "P2", "P3", "p1", "P2", "P3"));
    EXPECT_FALSE(ConfrontaTriangoliNomi("P1", "P2", "P3", "P1", "P2", "P2"));
    EXPECT_TRUE(ConfrontaLineeNomi("A", "B", "B", "A"));
    EXPECT_FALSE(ConfrontaLineeNomi("A", "B", "A ", "B"));
    const TriangoloXYZ triangolo{{{0, 0, 1}, {1, 0, 2}, {0, 1, 3}}};
    EXPECT_TRUE(
        ConfrontaTriangoliCoordinate(triangolo, {{{1, 0, 2 + 5e-8}, {0, 1, 3}, {0, 0, 1}}}));
    EXPECT_FALSE(ConfrontaTriangoliCoordinate(triangolo, {{{1, 0, 2.001}, {0, 1, 3}, {0, 0, 1}}}));
    EXPECT_TRUE(ConfrontaLineeCoordinate(0, 0, 0, 1, 1, 1, 1, 1, 1, 0, 0, 0));
    EXPECT_FALSE(ConfrontaLineeCoordinate(0, 0, 0, 1, 1, 1, 1, 1, 2, 0, 0, 0));
}

TEST(KernelDTM, Quote) {
    EXPECT_DOUBLE_EQ(CalcolaQuotaSuSegmento(0, 0, 10, 10, 0, 20, 2.5, 0), 12.5);
    EXPECT_DOUBLE_EQ(CalcolaQuotaSuSegmento(3, 3, 10, 3, 3, 20, 8, 8), 10);
    // P is not projected: its plan distance from A is used as it is.
    EXPECT_DOUBLE_EQ(CalcolaQuotaSuSegmento(0, 0, 0, 10, 0, 10, 0, 5), 5);
    for (double x : {0.0, 3.0, 7.5})
        EXPECT_NEAR(CalcolaQuotaPianoTrePunti(x, 4, 0, 0, 0, 10, 0, 10, 0, 10, 0), x, 1e-12);
    // Collinear in plan: both slopes are 1.
    EXPECT_NEAR(CalcolaQuotaPianoTrePunti(2, 3, 0, 0, 1, 1, 1, 5, 2, 2, 9), 1 + 2 + 3, 1e-12);
}

TEST(KernelDTM, PendenzaEdEsposizione) {
    EXPECT_NEAR(CalcolaPendenzaTriangolo(0, 0, 0, 10, 0, 0, 0, 10, 10), pi / 4, 1e-12);
    EXPECT_EQ(CalcolaPendenzaTriangolo(0, 0, 5, 10, 0, 5, 0, 10, 5), 0);
    // A plane rising 1 in 2 towards the east, whatever the vertex order.
    EXPECT_NEAR(CalcolaPendenzaTriangolo(0, 0, 0, 10, 0, 5, 0, 10, 0), std::atan(0.5), 1e-12);
    EXPECT_NEAR(CalcolaPendenzaTriangolo(10, 0, 5, 0, 10, 0, 0, 0, 0), std::atan(0.5), 1e-12);

    // The level line runs with the higher ground on its left: ground rising to the east
    // gives a level line running south, rising to the north one running east.
    EXPECT_NEAR(CalcolaEsposizioneTriangolo(0, 0, 0, 10, 0, 5, 0, 10, 0), 3 * pi / 2, 1e-9);
    EXPECT_NEAR(CalcolaEsposizioneTriangolo(0, 0, 0, 10, 0, 0, 0, 10, 5), 0, 1e-9);
    // Two vertices at the top: the level line is the top side, the triangle on its right.
    EXPECT_NEAR(CalcolaEsposizioneTriangolo(0, 0, 5, 10, 0, 5, 5, -10, 0), 0, 1e-9);
    // The obtuse angle at M: the higher ground (H) must still lie on the left.
    const double theta = CalcolaEsposizioneTriangolo(-8, -1, 0, 0, 0, 5, 10, 1, 10);
    const double px = -8 + 18 * 0.5, py = -1 + 2 * 0.5; // the point of L-H at M's elevation
    const double dx = std::cos(theta), dy = std::sin(theta);
    EXPECT_GT(dx * (1 - py) - dy * (10 - px), 0); // H left of the oriented level line
    EXPECT_NEAR(std::abs(std::sin(theta - std::atan2(0 - py, 0 - px))), 0, 1e-9);
}

TEST(KernelDTM, PendenzaEdEsposizioneDiPianiInOgniDirezione) {
    // Planes z = gx x + gy y over one triangle: the slope is atan |g|, the level line runs
    // with the rising direction g on its left, that is at the direction of g less pi/2.
    struct Caso {
        double Gx, Gy;
        double Esposizione;
    };
    const Caso casi[] = {
        {0.5, 0, 3 * pi / 2},
        {-0.5, 0, pi / 2},
        {0, 1, 0},
        {0, -1, pi},
        {1, 1, 7 * pi / 4},
        {-1, 1, pi / 4},
        {0.3, -0.4, std::atan2(-0.4, 0.3) + 3 * pi / 2},
    };
    const double piano[3][2] = {{0, 0}, {10, 0}, {0, 10}};
    const int ordini[3][3] = {{0, 1, 2}, {2, 0, 1}, {1, 0, 2}};
    for (const Caso& c : casi)
        for (const auto& ordine : ordini)
            for (const double origine : {0.0, 1.5e6}) { // also at national-grid coordinates
                double v[9];
                for (int k = 0; k < 3; ++k) {
                    const double* p = piano[ordine[k]];
                    v[3 * k] = origine + p[0], v[3 * k + 1] = origine + p[1];
                    v[3 * k + 2] = 100 + c.Gx * p[0] + c.Gy * p[1];
                }
                SCOPED_TRACE(testing::Message()
                             << c.Gx << "," << c.Gy << " ordine " << ordine[0] << ordine[1]
                             << ordine[2] << " origine " << origine);
                EXPECT_NEAR(
                    CalcolaPendenzaTriangolo(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8]),
                    std::atan(std::hypot(c.Gx, c.Gy)), 1e-9);
                const double e = CalcolaEsposizioneTriangolo(v[0], v[1], v[2], v[3], v[4], v[5],
                                                             v[6], v[7], v[8]);
                EXPECT_GE(e, 0);
                EXPECT_LT(e, 2 * pi);
                EXPECT_NEAR(std::remainder(e - c.Esposizione, 2 * pi), 0, 1e-7);
            }
}

TEST(KernelDTM, EspressioneSomma) {
    struct Caso {
        const char* Testo;
        double Valore;
        int Errore;
    };
    const Caso casi[] = {{"10+5-3", 12, 0},     {"-5", -5, 0}, {"", 0, 0},
                         {"2 + 3", 5, 0},       {"5+", 99, 1}, {"1e-3", 99, 1},
                         {"1.5+2.25", 3.75, 0}, {"a", 99, 1},  {"1,5", 99, 1}};
    for (const Caso& c : casi) {
        int errore = -1;
        EXPECT_DOUBLE_EQ(CalcolaEspressioneSomma(c.Testo, errore, 99), c.Valore) << c.Testo;
        EXPECT_EQ(errore, c.Errore) << c.Testo;
    }
}

class KernelDTMDisegno : public TestConDisegno {
  protected:
    void SetUp() override {
        TestConDisegno::SetUp();
        PreparaVista(100, 100, 1);
    }
};

TEST_F(KernelDTMDisegno, EntitaProvvisorieEliminatePerCodice) {
    CreaEntitaLinea(1, 1, 0, 5, 5, 0, {.Stato = CodiceDisegniRilievo});
    ASSERT_TRUE(DisegnaLineaProvvisoria(255, -2, 10, 10, 0, 60, 10, 0));
    ASSERT_TRUE(
        DisegnaTriangoloProvvisorio(65280, 255, -2, {{{10, 20, 1}, {50, 20, 2}, {30, 50, 3}}}, -2));
    CreaEntitaLinea(1, 2, 0, 5, 6, 0, {});
    const auto& lista = StatoCAD.ListaEntita;
    ASSERT_EQ(lista.size(), 7u);
    const InfoEntita& linea = *lista[1];
    EXPECT_EQ(linea.Tipo, 'L');
    EXPECT_EQ(linea.Stato, 'X');
    EXPECT_EQ(linea.Colore, 255);
    const InfoEntita& faccia = *lista[2];
    EXPECT_EQ(faccia.Ruolo, 'E');
    EXPECT_EQ(faccia.Tipo, 'F');
    EXPECT_EQ(faccia.TipoLinea, -2);
    EXPECT_EQ(faccia.Angolo2, 255);
    EXPECT_EQ(faccia.Misura, 1.0);
    EXPECT_EQ(faccia.Fattore, -2);
    for (int i = 3; i <= 5; ++i) {
        EXPECT_EQ(lista[i]->Ruolo, 'C');
        EXPECT_EQ(lista[i]->Stato, 'X');
    }
    EXPECT_EQ(lista[5]->X2, 10);
    EXPECT_EQ(lista[5]->Y2, 20);
    // The provisional line is on the screen, the triangle filled in its fill colour.
    EXPECT_EQ(QColor(StatoCAD.ImmagineDisegno.pixel(30, 100 - 10 - 1)), QColor(255, 0, 0));
    EXPECT_EQ(QColor(StatoCAD.ImmagineDisegno.pixel(30, 100 - 30 - 1)), QColor(255, 0, 0));

    ASSERT_TRUE(EliminaEntitaCodice(CodiceProvvisorio));
    ASSERT_EQ(lista.size(), 2u);
    EXPECT_EQ(lista[0]->Stato, '*');
    EXPECT_EQ(lista[1]->Stato, ' ');
    EXPECT_FALSE(Ui.Attesa);
}

TEST_F(KernelDTMDisegno, LunghezzaTesto) {
    StatoCAD.FontiSistema = QStringList{"DejaVu Sans"};
    AggiungiStileTesto("FORME", 0, StatoCAD.ListaStili, 0, 1);
    AggiungiStileTesto("SISTEMA", -1, StatoCAD.ListaStili, 0, 1);
    const int forme = CercaStileTesto("FORME", StatoCAD.ListaStili);
    const int sistema = CercaStileTesto("SISTEMA", StatoCAD.ListaStili);
    EXPECT_EQ(CalcolaLunghezzaTesto("", sistema, 2), 0);
    EXPECT_DOUBLE_EQ(CalcolaLunghezzaTesto("ABCD", forme, 2.5), 10);
    const double corto = CalcolaLunghezzaTesto("ii", sistema, 2);
    const double lungo = CalcolaLunghezzaTesto("WWWW", sistema, 2);
    EXPECT_GT(corto, 0);
    EXPECT_GT(lungo, 2 * corto);
    EXPECT_NEAR(CalcolaLunghezzaTesto("WWWW", sistema, 4), 2 * lungo, 1e-9);
}
