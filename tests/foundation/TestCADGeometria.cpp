/*
 * Checks the geometry routines for distances, projections and intersections of points, lines,
 * segments, circles and arcs. Cases are written in small local coordinates; E() and N() shift them
 * to the origin of the current run, and AttendiPunto shifts the expected point in the same way.
 * Most tests walk a table of cases, compare the returned flag or count first, and then check just
 * the points which that result makes meaningful. The tables also fix the order in which two
 * intersection points come back and what the outputs hold when there is none.
 */
#include "foundation/CADGeometria.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

namespace {

using std::numbers::pi;
constexpr double Grado = pi / 180;
// Points come back within a few units in the last place of a national-grid coordinate.
constexpr double Scarto = 1e-8;

// Local coordinates: a P must pass through E() and N() before it is given to a routine.
struct P {
    double X, Y;
};

struct OrigineNominata {
    const char* Nome;
    double E, N;
};

// GoogleTest finds this overload through the type's namespace and prints the origin's name in
// failure messages.
void PrintTo(const OrigineNominata& origine, std::ostream* uscita) {
    *uscita << origine.Nome;
}

// Every case runs at the origin and again on the national grid, each point shifted; the
// fractional grid origin makes the squares of the coordinates inexact.
class GeometriaTest : public ::testing::TestWithParam<OrigineNominata> {
  protected:
    // Only positions are shifted. Radii, distances, angles and heights go to the routines as they
    // are.
    double E(double x) const { return x + GetParam().E; }
    double N(double y) const { return y + GetParam().N; }

    // Around 5,000,000 neighbouring doubles are about 9.3e-10 apart, so Scarto leaves room for
    // some ten steps of rounding.
    void AttendiPunto(double x, double y, P atteso) const {
        EXPECT_NEAR(x, E(atteso.X), Scarto);
        EXPECT_NEAR(y, N(atteso.Y), Scarto);
    }
};

// The lambda's text becomes part of the test name, so each origin needs a unique name made of
// letters and digits.
INSTANTIATE_TEST_SUITE_P(, GeometriaTest,
                         ::testing::Values(OrigineNominata{"Locale", 0, 0},
                                           OrigineNominata{"Nazionale", 1500000, 5000000},
                                           OrigineNominata{"Rilievo", 1512345.678, 5034567.891}),
                         [](const auto& info) { return std::string(info.param.Nome); });

// The differences are (3, -4), giving 5, and (2, 3, 6), giving √(4 + 9 + 36) = 7.
TEST_P(GeometriaTest, DistanzeTraPunti) {
    EXPECT_NEAR(CalcolaDistanza2D(E(0), N(0), E(3), N(-4)), 5, Scarto);
    EXPECT_NEAR(CalcolaDistanza3D(E(0), N(0), 100, E(2), N(3), 106), 7, Scarto);
}

// Where the foot of the perpendicular falls outside the segment, the nearer end counts: from (12,
// 1) it is (10, 0), so √(4 + 1). With coinciding ends the distance is to that point, here 3 and 4
// apart and so 5. The vertical segments repeat both situations where a slope does not exist.
TEST_P(GeometriaTest, DistanzaDaUnSegmento) {
    struct Caso {
        P Punto, A, B;
        double Distanza;
    };
    const Caso casi[] = {
        {{5, 1}, {0, 0}, {10, 0}, 1},   {{12, 1}, {0, 0}, {10, 0}, std::sqrt(5.0)},
        {{10, 1}, {0, 0}, {10, 0}, 1}, // the foot is the end point
        {{-3, -4}, {0, 0}, {10, 0}, 5}, {{0, 10}, {0, 0}, {10, 10}, std::sqrt(50.0)},
        {{3, 5}, {0, 0}, {0, 10}, 3},   {{3, 12}, {0, 0}, {0, 10}, std::sqrt(13.0)},
        {{0, -1}, {3, 3}, {3, 3}, 5}, // ends coincide
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(testing::Message() << c.Punto.X << "," << c.Punto.Y);
        EXPECT_NEAR(CalcolaDistanzaPuntoSegmento(E(c.Punto.X), N(c.Punto.Y), E(c.A.X), N(c.A.Y),
                                                 E(c.B.X), N(c.B.Y)),
                    c.Distanza, 1e-7);
    }
}

// With ends 5e-8 apart the pair counts as a single point: the result is 5, while a horizontal line
// through them would give 4. For (20, -3) the answer is 3, where the segment routine would measure
// to the end and give √109.
TEST_P(GeometriaTest, DistanzaDaUnaRetta) {
    struct Caso {
        P Punto, A, B;
        double Distanza;
    };
    const Caso casi[] = {
        {{3, 4}, {0, 0}, {0, 0}, 5},
        {{3, 4}, {0, 0}, {5e-8, 0}, 5}, // coincident within the tolerance
        {{5, 5}, {0, 0}, {10, 0}, 5},
        {{20, -3}, {0, 0}, {10, 0}, 3}, // beyond the ends: the line is infinite
        {{0, 10}, {0, 0}, {10, 10}, std::sqrt(50.0)},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(testing::Message() << c.Punto.X << "," << c.Punto.Y);
        EXPECT_NEAR(CalcolaDistanzaPuntoRetta(E(c.Punto.X), N(c.Punto.Y), E(c.A.X), N(c.A.Y),
                                              E(c.B.X), N(c.B.Y)),
                    c.Distanza, 1e-7);
    }
}

// The distance is to the circumference, from inside as well as outside: the centre gives 5, and a
// point 2 from the centre gives 5 - 2 = 3.
TEST_P(GeometriaTest, DistanzaDaCerchiEArchi) {
    EXPECT_NEAR(CalcolaDistanzaPuntoCerchio(E(0), N(0), E(0), N(0), 5), 5, Scarto);
    EXPECT_NEAR(CalcolaDistanzaPuntoCerchio(E(8), N(0), E(0), N(0), 5), 3, Scarto);
    EXPECT_NEAR(CalcolaDistanzaPuntoCerchio(E(0), N(-2), E(0), N(0), 5), 3, Scarto);

    struct Caso {
        P Punto;
        double Inizio, Fine, Distanza;
    };
    // Outside the sweep the nearer end decides. From (0, -3) the end (5, 0) is √34 away and the
    // end (0, 5) is 8 away. From (-8, 0) both ends of the arc across zero are equally near, about
    // (4.924, ±0.868), which gives 12.953. The sweep from 350 degrees may end at 10 or at 370 with
    // the same result.
    const Caso casi[] = {
        {{0, 0}, 0.3, 1.2, 5},
        {{6, 8}, 0, pi / 2, 5},
        {{0, -3}, 0, pi / 2, std::sqrt(34.0)}, // outside the sweep: the nearer end
        {{8, 0}, 350 * Grado, 10 * Grado, 3},  // end below start: covers the direction 0
        {{-8, 0}, 350 * Grado, 10 * Grado, 12.953170277618396},
        {{8, 0}, 350 * Grado, 370 * Grado, 3},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(testing::Message() << c.Punto.X << "," << c.Punto.Y << " " << c.Inizio);
        EXPECT_NEAR(
            CalcolaDistanzaPuntoArco(E(c.Punto.X), N(c.Punto.Y), E(0), N(0), c.Inizio, c.Fine, 5),
            c.Distanza, Scarto);
    }
}

// The result is the smallest distance from an end of one segment to the other segment. Crossing
// diagonals therefore give √50 and not 0, so a caller that cares about crossings must test for
// them separately. In the last case the nearest ends are (10, 0) and (13, 4), 5 apart.
TEST_P(GeometriaTest, DistanzaTraSegmentiNonRiconosceLIncrocio) {
    struct Caso {
        P A, B, C, D;
        double Distanza;
    };
    const Caso casi[] = {
        {{0, 0}, {10, 10}, {0, 10}, {10, 0}, std::sqrt(50.0)},
        {{0, 0}, {10, 0}, {0, 3}, {10, 3}, 3},
        {{0, 0}, {10, 0}, {5, 2}, {5, 8}, 2},
        {{0, 0}, {10, 0}, {13, 4}, {20, 4}, 5},
    };
    for (const Caso& c : casi)
        EXPECT_NEAR(CalcolaDistanzaSegmenti(E(c.A.X), N(c.A.Y), E(c.B.X), N(c.B.Y), E(c.C.X),
                                            N(c.C.Y), E(c.D.X), N(c.D.Y)),
                    c.Distanza, 1e-7);
}

// The flag says whether the segments meet, while the point belongs to the infinite lines: segments
// that stop short return false and still give the crossing, as with (5, 0). Touching at an end
// counts, with a small tolerance: 5e-8 beyond the end is accepted and 2e-7 is not. Collinear
// segments return false even when they overlap.
TEST_P(GeometriaTest, IntersezioneDiSegmenti) {
    struct Caso {
        P A, B, C, D;
        bool Interseca;
        bool RetteIncidenti; // the point is meaningful
        P Punto;
    };
    const Caso casi[] = {
        {{0, 0}, {0, 10}, {0, 5}, {0, 15}, false, false, {}}, // both vertical
        {{0, 0}, {10, 0}, {5, 0}, {15, 0}, false, false, {}}, // collinear
        {{0, 0}, {10, 0}, {10, 0}, {10, 10}, true, true, {10, 0}},
        {{0, 0}, {10, 0}, {10.00000005, -1}, {10.00000005, 1}, true, true, {10.00000005, 0}},
        {{0, 0}, {10, 0}, {10.0000002, -1}, {10.0000002, 1}, false, true, {10.0000002, 0}},
        {{0, 0}, {10, 10}, {0, 10}, {10, 0}, true, true, {5, 5}},
        {{10, 10}, {0, 0}, {2, 0}, {2, 10}, true, true, {2, 2}},
        {{0, 0}, {10, 0}, {5, 1}, {5, 10}, false, true, {5, 0}},
        {{-4, 6}, {8, -3}, {8, 6}, {-4, -3}, true, true, {2, 1.5}},
        // A steep line touching at its end: its intercept would be huge on the grid.
        {{0, 0}, {0.001, 10}, {-5, 10}, {5, 10}, true, true, {0.001, 10}},
        {{0.001, 10}, {0, 0}, {-5, 10}, {5, 10}, true, true, {0.001, 10}},
        // Slopes 4e-8 apart: reported parallel although they cross at x = 500,000.
        {{0, 0}, {1000000, 0}, {0, -0.02}, {1000000, 0.02}, false, false, {}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(testing::Message() << c.C.X << "," << c.C.Y << " " << c.D.X << "," << c.D.Y);
        // The plain check and the routine that also gives the point must agree on each case.
        EXPECT_EQ(ControllaIntersezioneSegmenti(E(c.A.X), N(c.A.Y), E(c.B.X), N(c.B.Y), E(c.C.X),
                                                N(c.C.Y), E(c.D.X), N(c.D.Y)),
                  c.Interseca);
        double x = 0, y = 0;
        EXPECT_EQ(CalcolaIntersezioneSegmenti(E(c.A.X), N(c.A.Y), E(c.B.X), N(c.B.Y), E(c.C.X),
                                              N(c.C.Y), E(c.D.X), N(c.D.Y), x, y),
                  c.Interseca);
        // For lines reported as parallel the point has no meaning here, so x and y are left
        // unchecked.
        if (c.RetteIncidenti)
            AttendiPunto(x, y, c.Punto);
    }
}

// The lines run both ways from their point: the one through (-3, 2) at angle pi points away from x
// = 5, yet the crossing (5, 2) is found. For the same reason directions half a turn apart, such as
// 0.3 and 0.3 + pi, are parallel.
TEST_P(GeometriaTest, IntersezioneDiRetteDatePerPuntoEDirezione) {
    struct Caso {
        P A;
        double AngoloA;
        P B;
        double AngoloB;
        bool Incidenti;
        P Punto;
    };
    const Caso casi[] = {
        {{0, 0}, 0, {5, 5}, pi / 2, true, {5, 0}},
        {{0, 0}, pi / 4, {10, 0}, 3 * pi / 4, true, {5, 5}},
        {{5, 5}, 3 * pi / 2, {-3, 2}, pi, true, {5, 2}},
        {{0, 0}, 0.3, {5, 5}, 0.3, false, {}},
        {{0, 0}, 0.3, {5, 5}, 0.3 + pi, false, {}},
        {{0, 0}, pi / 2, {5, 5}, 3 * pi / 2, false, {}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(testing::Message() << c.AngoloA << " " << c.AngoloB);
        // Set before each call so that the parallel cases can show that the outputs are not
        // written.
        double x = -1, y = -1;
        EXPECT_EQ(CalcolaIntersezioneRette(E(c.A.X), N(c.A.Y), c.AngoloA, E(c.B.X), N(c.B.Y),
                                           c.AngoloB, x, y),
                  c.Incidenti);
        if (c.Incidenti) {
            AttendiPunto(x, y, c.Punto);
        } else {
            EXPECT_EQ(x, -1);
            EXPECT_EQ(y, -1);
        }
    }
}

// The two points only give the direction, so the crossing may lie outside them: y = x and x + y =
// 10 meet at (5, 5), well beyond the points given. The second pair checks a vertical line against
// a horizontal one.
TEST_P(GeometriaTest, IntersezioneDiRettePerDuePunti) {
    double x = -1, y = -1;
    EXPECT_TRUE(
        CalcolaIntersezioneRettaPunti(E(0), N(0), E(1), N(1), E(10), N(0), E(9), N(1), x, y));
    AttendiPunto(x, y, {5, 5});
    EXPECT_TRUE(
        CalcolaIntersezioneRettaPunti(E(3), N(-1), E(3), N(1), E(0), N(7), E(1), N(7), x, y));
    AttendiPunto(x, y, {3, 7});
    // The earlier calls wrote to both variables, so they are reset before the parallel pair.
    x = y = -1;
    EXPECT_FALSE(
        CalcolaIntersezioneRettaPunti(E(0), N(0), E(1), N(1), E(0), N(3), E(2), N(5), x, y));
    EXPECT_EQ(x, -1);
    EXPECT_EQ(y, -1);
}

// Each line is tried against the segment from (0, 0) to (10, 0). From (5, 5) the angles pi/2 and
// 3pi/2 both give (5, 0), as the line extends behind its point too. Hitting the end (0, 0) exactly
// counts as on the segment.
TEST_P(GeometriaTest, IntersezioneDiUnaRettaConUnSegmento) {
    struct Caso {
        P Punto;
        double Angolo;
        bool SulSegmento;
        bool Incidenti;
        P Atteso;
    };
    const Caso casi[] = {
        {{5, 5}, 3 * pi / 2, true, true, {5, 0}},
        {{5, 5}, pi / 2, true, true, {5, 0}},
        {{15, 5}, pi / 2, false, true, {15, 0}}, // beyond the end: the point is still given
        {{-2, 2}, 7 * pi / 4, true, true, {0, 0}},
        {{0, 5}, 0, false, false, {}}, // parallel: outputs untouched
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(testing::Message() << c.Punto.X << "," << c.Punto.Y << " " << c.Angolo);
        double x = -1, y = -1;
        EXPECT_EQ(CalcolaIntersezioneRettaSegmento(E(c.Punto.X), N(c.Punto.Y), c.Angolo, E(0), N(0),
                                                   E(10), N(0), x, y),
                  c.SulSegmento);
        if (c.Incidenti) {
            AttendiPunto(x, y, c.Atteso);
        } else {
            EXPECT_EQ(x, -1);
            EXPECT_EQ(y, -1);
        }
    }
}

TEST_P(GeometriaTest, PiedeDellaPerpendicolare) {
    double x = 0, y = 0;
    // The return value tells whether the foot lies on the segment; the foot is written in either
    // case, here at (15, 0), past the end.
    EXPECT_FALSE(CalcolaProiezionePuntoSegmento(E(15), N(3), E(0), N(0), E(10), N(0), x, y));
    AttendiPunto(x, y, {15, 0});
    EXPECT_TRUE(CalcolaProiezionePuntoSegmento(E(5), N(3), E(0), N(0), E(10), N(0), x, y));
    AttendiPunto(x, y, {5, 0});
    EXPECT_TRUE(CalcolaProiezionePuntoSegmento(E(0), N(10), E(0), N(0), E(10), N(10), x, y));
    AttendiPunto(x, y, {5, 5});
    EXPECT_TRUE(CalcolaProiezionePuntoSegmento(E(-4), N(7), E(0), N(0), E(0), N(10), x, y));
    AttendiPunto(x, y, {0, 7});

    // With two equal points there is no direction, and the line is taken as horizontal through
    // them: (3, 7) drops to (3, 0).
    EXPECT_TRUE(CalcolaProiezionePuntoRetta(E(3), N(7), E(0), N(0), E(0), N(0), x, y));
    AttendiPunto(x, y, {3, 0});
    EXPECT_TRUE(CalcolaProiezionePuntoRetta(E(20), N(0), E(0), N(0), E(10), N(10), x, y));
    AttendiPunto(x, y, {10, 10});
}

// Primo and Secondo hold expected values only as far as Conteggio goes; beyond it they stay zero
// and are not compared.
struct CasoCerchio {
    P Centro;
    double Raggio;
    P A, B;
    int Conteggio;
    P Primo, Secondo;
};

TEST_P(GeometriaTest, SegmentoControCerchio) {
    // Both coordinates of the point at 45 degrees on a circle of radius 5, about 3.5355.
    const double diagonale = 5 / std::sqrt(2.0);
    // The point with the larger x comes first, or the one with the larger y on a vertical line. A
    // tangent counts as 2. A single hit takes the first place: on the segment from (-10, 0) to (0,
    // 0) the candidate (5, 0) is off and (-5, 0) becomes the first.
    const CasoCerchio casi[] = {
        {{5, 0}, 3, {0, 0}, {10, 0}, 2, {8, 0}, {2, 0}},
        {{5, 3}, 3, {0, 0}, {10, 0}, 2, {5, 0}, {5, 0}}, // tangent: the same point twice
        {{0, 0}, 5, {5, -10}, {5, 10}, 2, {5, 0}, {5, 0}},
        {{0, 0}, 5, {5, 1}, {5, 10}, 0, {}, {}},
        {{0, 0}, 5, {-1, 0}, {1, 0}, 0, {}, {}}, // inside, not reaching the circle
        {{0, 0}, 5, {0, 0}, {10, 0}, 1, {5, 0}, {}},
        {{0, 0}, 5, {-10, 0}, {0, 0}, 1, {-5, 0}, {}}, // the second candidate moves up
        {{0, 0}, 5, {0, 10}, {0, -10}, 2, {0, 5}, {0, -5}},
        {{0, 0}, 5, {-10, -10}, {10, 10}, 2, {diagonale, diagonale}, {-diagonale, -diagonale}},
        {{0, 0}, 5, {0, 6}, {1, 6}, 0, {}, {}},
    };
    for (const CasoCerchio& c : casi) {
        SCOPED_TRACE(testing::Message() << c.A.X << "," << c.A.Y << " " << c.B.X << "," << c.B.Y);
        double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        const int n =
            CalcolaIntersezioniSegmentoCerchio(E(c.Centro.X), N(c.Centro.Y), c.Raggio, E(c.A.X),
                                               N(c.A.Y), E(c.B.X), N(c.B.Y), x1, y1, x2, y2);
        ASSERT_EQ(n, c.Conteggio);
        // The check without points returns the same count, not just yes or no.
        EXPECT_EQ(ControllaIntersezioneSegmentoCerchio(E(c.Centro.X), N(c.Centro.Y), c.Raggio,
                                                       E(c.A.X), N(c.A.Y), E(c.B.X), N(c.B.Y)),
                  n);
        if (n >= 1)
            AttendiPunto(x1, y1, c.Primo);
        if (n == 2)
            AttendiPunto(x2, y2, c.Secondo);
    }
}

// The points only define the line: (-1, 0) and (1, 0) lie inside the circle and give 0 for the
// segment but 2 here. On the vertical x = 3 the upper point comes first although the pair is given
// downwards.
TEST_P(GeometriaTest, RettaInfinitaControCerchio) {
    const CasoCerchio casi[] = {
        {{5, 0}, 3, {0, 0}, {1, 0}, 2, {8, 0}, {2, 0}},
        {{0, 0}, 5, {5, 1}, {5, 10}, 2, {5, 0}, {5, 0}},
        {{0, 0}, 5, {-1, 0}, {1, 0}, 2, {5, 0}, {-5, 0}},
        {{0, 0}, 5, {3, 1}, {3, -1}, 2, {3, 4}, {3, -4}},
        {{0, 0}, 5, {0, 6}, {1, 6}, 0, {}, {}},
        {{0, 0}, 5, {6, 0}, {6, 1}, 0, {}, {}},
    };
    for (const CasoCerchio& c : casi) {
        SCOPED_TRACE(testing::Message() << c.A.X << "," << c.A.Y << " " << c.B.X << "," << c.B.Y);
        double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        ASSERT_EQ(CalcolaIntersezioniRettaCerchio(E(c.Centro.X), N(c.Centro.Y), c.Raggio, E(c.A.X),
                                                  N(c.A.Y), E(c.B.X), N(c.B.Y), x1, y1, x2, y2),
                  c.Conteggio);
        if (c.Conteggio == 2) {
            AttendiPunto(x1, y1, c.Primo);
            AttendiPunto(x2, y2, c.Secondo);
        }
    }
}

// One sweep and one pair of points, with the count expected for the segment and the one for the
// infinite line through it.
struct CasoArco {
    double Inizio, Fine;
    P A, B;
    int SulSegmento, SullaRetta;
    P Primo, Secondo; // of the segment
};

TEST_P(GeometriaTest, SegmentoERettaControArco) {
    // Half the chord that x = 4.95 cuts on radius 5: √(25 - 24.5025). Seen from the centre the
    // points lie about 8.1 degrees either side of zero, within the 10 degrees of the arc.
    const double y = 0.7053367989832933;
    // A point must lie on the segment and within the sweep. These routines need the end above the
    // start, so an arc across zero is given as 350 to 370; with 350 to 10 they find nothing, while
    // the distance to an arc and the circle and arc intersections accept both forms. In the last
    // case the segment starts at y = 0 and misses the lower point, which the line still finds.
    const CasoArco casi[] = {
        {0, pi / 2, {-10, 3}, {10, 3}, 1, 1, {4, 3}, {}},
        {pi / 2, pi, {-10, 3}, {10, 3}, 1, 1, {-4, 3}, {}},
        {0, 2 * pi, {-10, 3}, {10, 3}, 2, 2, {4, 3}, {-4, 3}},
        {pi, 2 * pi, {-10, 3}, {10, 3}, 0, 0, {}, {}},
        {0, pi / 2, {-1, 3}, {1, 3}, 0, 1, {}, {}}, // the short segment does not reach
        // Across the zero direction: only with the end raised by a turn.
        {350 * Grado, 10 * Grado, {4.95, -10}, {4.95, 10}, 0, 0, {}, {}},
        {350 * Grado, 370 * Grado, {4.95, -10}, {4.95, 10}, 2, 2, {4.95, y}, {4.95, -y}},
        {350 * Grado, 370 * Grado, {4.95, 0}, {4.95, 10}, 1, 2, {4.95, y}, {}},
    };
    for (const CasoArco& c : casi) {
        SCOPED_TRACE(testing::Message()
                     << c.Inizio << "-" << c.Fine << " " << c.A.X << "," << c.A.Y);
        double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        const int n = CalcolaIntersezioniSegmentoArco(E(0), N(0), 5, c.Inizio, c.Fine, E(c.A.X),
                                                      N(c.A.Y), E(c.B.X), N(c.B.Y), x1, y1, x2, y2);
        ASSERT_EQ(n, c.SulSegmento);
        EXPECT_EQ(ControllaIntersezioneSegmentoArco(E(0), N(0), 5, c.Inizio, c.Fine, E(c.A.X),
                                                    N(c.A.Y), E(c.B.X), N(c.B.Y)),
                  n);
        if (n >= 1)
            AttendiPunto(x1, y1, c.Primo);
        if (n == 2)
            AttendiPunto(x2, y2, c.Secondo);
        // This call overwrites the segment's points, so it has to come after their checks. Only
        // its count is compared here.
        EXPECT_EQ(CalcolaIntersezioniRettaArco(E(0), N(0), 5, c.Inizio, c.Fine, E(c.A.X), N(c.A.Y),
                                               E(c.B.X), N(c.B.Y), x1, y1, x2, y2),
                  c.SullaRetta);
    }
}

// The line y = 3 cuts the circle at (4, 3) and (-4, 3). The first is outside the second quadrant,
// so the other must arrive in x1, y1.
TEST_P(GeometriaTest, RettaControArcoMetteDavantiIlPuntoValido) {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    ASSERT_EQ(CalcolaIntersezioniRettaArco(E(0), N(0), 5, pi / 2, pi, E(-1), N(3), E(1), N(3), x1,
                                           y1, x2, y2),
              1);
    AttendiPunto(x1, y1, {-4, 3});
}

// Two circles and the points expected, in the order in which the routine must return them.
struct CasoDueCerchi {
    P Centro1;
    double Raggio1;
    P Centro2;
    double Raggio2;
    int Conteggio;
    P Primo, Secondo;
};

TEST_P(GeometriaTest, DueCerchi) {
    // Centres 8 apart with radii 5 meet at x = 4, with y = ±√(25 - 16) = ±3. Swapping the circles
    // leaves the order unchanged: the larger x comes first, or the larger y when both have the
    // same x, so (4, -3) precedes (3, 4). Circles too far apart, one inside the other or with a
    // common centre give 0, even if they are identical.
    const CasoDueCerchi casi[] = {
        {{0, 0}, 5, {8, 0}, 5, 2, {4, 3}, {4, -3}},
        {{8, 0}, 5, {0, 0}, 5, 2, {4, 3}, {4, -3}},
        {{0, 0}, 5, {0, 8}, 5, 2, {3, 4}, {-3, 4}},
        {{0, 0}, 5, {7, 1}, 5, 2, {4, -3}, {3, 4}},
        {{0, 0}, 5, {10, 0}, 5, 2, {5, 0}, {5, 0}}, // tangent
        {{0, 0}, 5, {0, 0}, 3, 0, {}, {}},          // concentric
        {{0, 0}, 5, {0, 0}, 5, 0, {}, {}},          // identical
        {{0, 0}, 5, {20, 0}, 5, 0, {}, {}},
        {{0, 0}, 10, {1, 0}, 2, 0, {}, {}}, // one inside the other
    };
    for (const CasoDueCerchi& c : casi) {
        SCOPED_TRACE(testing::Message()
                     << c.Centro1.X << "," << c.Centro1.Y << " r" << c.Raggio1 << " " << c.Centro2.X
                     << "," << c.Centro2.Y << " r" << c.Raggio2);
        double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        ASSERT_EQ(CalcolaIntersezioniCerchi(E(c.Centro1.X), N(c.Centro1.Y), c.Raggio1,
                                            E(c.Centro2.X), N(c.Centro2.Y), c.Raggio2, x1, y1, x2,
                                            y2),
                  c.Conteggio);
        if (c.Conteggio == 2) {
            AttendiPunto(x1, y1, c.Primo);
            AttendiPunto(x2, y2, c.Secondo);
        }
    }
}

TEST_P(GeometriaTest, CerchioControArco) {
    struct Caso {
        double Inizio, Fine;
        int Conteggio;
        P Primo, Secondo;
    };
    const double estremo = std::atan(0.75); // the direction of (4, 3)
    // The circles meet at (4, 3) and (4, -3), about 36.87 and 323.13 degrees from the arc's
    // centre. The sweep from 300 to 60 holds both, so here an end below the start is understood as
    // crossing zero.
    const Caso casi[] = {
        {0, pi / 2, 1, {4, 3}, {}},
        {pi, 2 * pi, 1, {4, -3}, {}}, // the second point moves up
        {0, 2 * pi, 2, {4, 3}, {4, -3}},
        {pi / 2, pi, 0, {}, {}},
        {estremo, pi / 2, 1, {4, 3}, {}}, // an end of the arc counts
        {300 * Grado, 60 * Grado, 2, {4, 3}, {4, -3}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(testing::Message() << c.Inizio << "-" << c.Fine);
        double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        ASSERT_EQ(CalcolaIntersezioniCerchioArco(E(8), N(0), 5, E(0), N(0), 5, c.Inizio, c.Fine, x1,
                                                 y1, x2, y2),
                  c.Conteggio);
        if (c.Conteggio >= 1)
            AttendiPunto(x1, y1, c.Primo);
        if (c.Conteggio == 2)
            AttendiPunto(x2, y2, c.Secondo);
    }
}

// A point counts if it lies in both sweeps, each measured from its own centre. Seen from (8, 0),
// (4, 3) is at about 143 degrees and (4, -3) at about 217. In the second case the first arc admits
// one point and the second arc the other, so nothing is left. Arcs of the same circle give 0 even
// where their sweeps overlap.
TEST_P(GeometriaTest, DueArchi) {
    struct Caso {
        P Centro2;
        double Inizio1, Fine1, Inizio2, Fine2;
        int Conteggio;
        P Primo, Secondo;
    };
    const Caso casi[] = {
        {{8, 0}, 0, pi / 2, pi / 2, pi, 1, {4, 3}, {}},
        {{8, 0}, 0, pi / 2, pi, 3 * pi / 2, 0, {}, {}},
        {{8, 0}, 3 * pi / 2, 2 * pi, pi, 3 * pi / 2, 1, {4, -3}, {}},
        {{8, 0}, 300 * Grado, 60 * Grado, 0, 2 * pi, 2, {4, 3}, {4, -3}},
        {{0, 0}, 0, pi, pi / 2, 3 * pi / 2, 0, {}, {}}, // the same circle
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(testing::Message()
                     << c.Inizio1 << "-" << c.Fine1 << " " << c.Inizio2 << "-" << c.Fine2);
        double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        ASSERT_EQ(CalcolaIntersezioniArchi(E(0), N(0), 5, c.Inizio1, c.Fine1, E(c.Centro2.X),
                                           N(c.Centro2.Y), 5, c.Inizio2, c.Fine2, x1, y1, x2, y2),
                  c.Conteggio);
        // The table has counts from 0 to 2, and points beyond the count are not looked at.
        if (c.Conteggio >= 1)
            AttendiPunto(x1, y1, c.Primo);
        if (c.Conteggio == 2)
            AttendiPunto(x2, y2, c.Secondo);
    }
}

} // namespace
