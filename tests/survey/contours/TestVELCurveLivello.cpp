/*
 * Checks the contour lines computed from a model's triangles, from cutting and chaining to layers,
 * colours, labels and interruption. Most tests store triangles with TriangoliXYZ, run the
 * computation with a set of parameters and read the result back from StatoCAD.ListaEntita; the
 * chaining and labelling routines are also called directly. The entity list is shared and the
 * computation appends to it, so a test that computes more than once clears it in between. Expected
 * values come from shapes with a known answer, a plane and a cone, or from a slower reference
 * algorithm.
 */
#include "survey/contours/VELCurveLivello.h"

#include "TabelleCurve.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <map>
#include <numbers>

namespace {

class CurveLivelloTest : public TestConCurve {};

// Draws each cut as a separate line. The correction is added to the elevations before cutting, to
// keep vertices off the levels.
ParametriCurve ConLinee(double e = 1, double correzione = 0) {
    ParametriCurve p;
    p.Equidistanza = e;
    p.Correzione = correzione;
    return p;
}

// Same parameters, but Entita 1 chains the cuts of each level into polylines.
ParametriCurve ConPolilinee(double e = 1, double correzione = 0) {
    ParametriCurve p = ConLinee(e, correzione);
    p.Entita = 1;
    return p;
}

double Arrotondato(double v) {
    return std::round(v * 1000) / 1000;
}

// The chaining as a plain scan of the level list from its start at every step: what the
// index of the ends must answer, step by step.
std::vector<CatenaCurva> ConcatenaConScansione(std::vector<ILinee> livello) {
    // The tolerance applies to each axis on its own, not to the distance between the points.
    const double tol = 1e-7;
    auto su = [tol](double x1, double y1, double x2, double y2) {
        return std::abs(x1 - x2) < tol && std::abs(y1 - y2) < tol;
    };
    std::vector<CatenaCurva> catene;
    while (!livello.empty()) {
        // The first segment left in the list starts each chain, so the order of the list decides
        // both the chains and their direction.
        livello[0].Usato = true;
        std::deque<std::pair<double, double>> punti;
        // Follows the chain from one end, adding the far end of each matching segment. After every
        // match the scan restarts from the head of the list, so where several segments meet the
        // earliest unused one wins; an indexed version has to make the same choice.
        auto prolunga = [&](double x, double y, bool davanti) {
            for (bool trovato = true; trovato;) {
                trovato = false;
                for (ILinee& s : livello) {
                    if (s.Usato)
                        continue;
                    // The first end is tested before the second, which settles the direction when
                    // a tiny segment matches with both.
                    const bool primo = su(s.X1, s.Y1, x, y);
                    if (!primo && !su(s.X2, s.Y2, x, y))
                        continue;
                    s.Usato = true;
                    x = primo ? s.X2 : s.X1, y = primo ? s.Y2 : s.Y1;
                    davanti ? punti.emplace_front(x, y) : punti.emplace_back(x, y);
                    trovato = true;
                    break;
                }
            }
        };
        const ILinee avvio = livello[0];
        // The front is extended before the start segment's own ends are added, so a closed loop is
        // used up here and the later call finds nothing. Segments (0,0)-(1,0), (1,0)-(1,1),
        // (1,1)-(0,0) give (1,0), (1,1), (0,0), (1,0): four points, closed.
        prolunga(avvio.X1, avvio.Y1, true);
        punti.emplace_back(avvio.X1, avvio.Y1);
        punti.emplace_back(avvio.X2, avvio.Y2);
        prolunga(avvio.X2, avvio.Y2, false);
        CatenaCurva c;
        c.Punti.assign(punti.begin(), punti.end());
        c.Chiusa =
            su(punti.front().first, punti.front().second, punti.back().first, punti.back().second);
        catene.push_back(c);
        // Used segments are dropped and the others keep their order, so the loop always ends: each
        // pass removes at least the start segment.
        std::erase_if(livello, [](const ILinee& s) { return s.Usato; });
    }
    return catene;
}

} // namespace

TEST_F(CurveLivelloTest,
       UnVerticeSulLivelloValeAppenaSopraEUnTriangoloPiattoNienteEUnDoppioneUnaVolta) {
    // With a correction of 0.0001 the lowest vertex sits at 100.0001, so level 100 misses the
    // triangle, while the top one reaches 101.0001 and is just cut by level 101.
    const TriangoloCurve vertice{{0, 10, 0}, {0, 0, 10}, {100.0, 100.5, 101.0}};
    const TriangoloCurve piatto{{20, 30, 20}, {0, 0, 10}, {100.0, 100.0, 100.0}};
    const struct {
        const char* Nome;
        std::vector<TriangoloCurve> Triangoli;
        size_t Linee;
    } casi[] = {
        {"vertice a quota 100", {vertice}, 1},
        {"piatto", {piatto}, 0},
        {"doppione", {vertice, vertice}, 1},
    };
    for (const auto& caso : casi) {
        // Each case starts over with an empty drawing, because the line count is taken over the
        // whole list.
        Ricomincia();
        StatoCAD.ListaEntita.clear();
        TriangoliXYZ(caso.Triangoli);
        EXPECT_EQ(Calcola(ConLinee(1, 0.0001)), CurveCompletate) << caso.Nome;
        const std::vector<int> linee = Teste('L');
        ASSERT_EQ(linee.size(), caso.Linee) << caso.Nome;
        for (int r : linee) {
            // Level 101, which the correction lifts the top vertex just above: near it.
            const InfoEntita& l = *StatoCAD.ListaEntita[size_t(r)];
            EXPECT_NEAR(l.Z1, 101, 1e-6) << caso.Nome;
            // The cut is 0.0001 below the top vertex (0, 10): about 0.001 away along the side from
            // (0, 0), which rises 1 over 10, and 0.003 along the other, which rises 0.5 over
            // 14.14. Both are within 0.01.
            for (auto [x, y] : {std::pair{l.X1, l.Y1}, std::pair{l.X2, l.Y2}})
                EXPECT_LT(std::hypot(x, y - 10), 0.01) << caso.Nome;
            EXPECT_EQ(l.Stato, '*');
            EXPECT_EQ(NomeLayer(l), "CURVEZ");
        }
    }
}

TEST_F(CurveLivelloTest, OgniEnnesimoLivelloVaSulLayerEvidenziato) {
    // e 1, N 5 over -6..11: -5, 0, 5 and 10 are highlighted; with e 0.5 and N 10 the level
    // 2.5 (half of 5) is not.
    TriangoliXYZ({{{0, 10, 0}, {0, 0, 10}, {-6.2, 11.3, 3}}});
    ParametriCurve p = ConLinee(1, 0);
    p.Evidenzia = true;
    p.NumeroCurve = 5;
    ASSERT_EQ(Calcola(p), CurveCompletate);
    std::map<QString, std::vector<double>> perLayer;
    for (int r : Teste('L')) {
        const InfoEntita& l = *StatoCAD.ListaEntita[size_t(r)];
        // Rounded so that the levels can be compared exactly with whole numbers below.
        perLayer[NomeLayer(l)].push_back(std::round(l.Z1));
        if (NomeLayer(l) == "CURVEZ2") {
            EXPECT_EQ(l.Colore, ColoreDaLayer);
        }
    }
    std::vector<double>& evidenziati = perLayer["CURVEZ2"];
    std::sort(evidenziati.begin(), evidenziati.end());
    EXPECT_EQ(evidenziati, (std::vector<double>{-5, 0, 5, 10}));
    // Levels -6 to 11 are 18, one line each in a single triangle; the four highlighted ones are on
    // the other layer.
    EXPECT_EQ(perLayer["CURVEZ"].size(), 18u - 4u);
    EXPECT_EQ(StatoCAD.ListaLayer[size_t(CercaLayer("CURVEZ2", StatoCAD.ListaLayer))]->Colore,
              16777215);

    // The other settings are kept: 10 levels of 0.5 again make a highlighted one every 5 units.
    StatoCAD.ListaEntita.clear();
    p.Equidistanza = 0.5;
    p.NumeroCurve = 10;
    ASSERT_EQ(Calcola(p), CurveCompletate);
    for (int r : Teste('L')) {
        const InfoEntita& l = *StatoCAD.ListaEntita[size_t(r)];
        // std::remainder measures from the nearest multiple, so 4.9999999 counts as 5 just as
        // 5.0000001 does; 2.5 leaves 2.5 and is not highlighted.
        const bool atteso = std::abs(std::remainder(l.Z1, 5)) < 1e-6;
        EXPECT_EQ(NomeLayer(l) == "CURVEZ2", atteso) << l.Z1;
    }

    // N below 1 highlights nothing (it would divide by zero).
    StatoCAD.ListaEntita.clear();
    p.NumeroCurve = 0;
    ASSERT_EQ(Calcola(p), CurveCompletate);
    for (int r : Teste('L'))
        EXPECT_EQ(NomeLayer(*StatoCAD.ListaEntita[size_t(r)]), "CURVEZ");
}

TEST_F(CurveLivelloTest, ColoreVariabileConUnSoloLivelloPrendeIlColoreMinimo) {
    TriangoliXYZ({{{0, 10, 0}, {0, 0, 10}, {100.2, 100.5, 101.3}},
                  {{10, 10, 0}, {0, 10, 10}, {100.5, 100.6, 101.3}}});
    // Level 101 is the only whole one between 100.2 and 101.3, so lowest and highest level
    // coincide and a colour scale between them would have a zero range. Each triangle gives one
    // line, in the minimum colour.
    ParametriCurve p = ConLinee(1, 0);
    p.Colorazione = 1;
    p.ColoreQuotaMin = 0x203040;
    p.ColoreQuotaMax = 0xF0F0F0;
    ASSERT_EQ(Calcola(p), CurveCompletate);
    const std::vector<int> linee = Teste('L');
    ASSERT_EQ(linee.size(), 2u);
    for (int r : linee)
        EXPECT_EQ(StatoCAD.ListaEntita[size_t(r)]->Colore, 0x203040);
    // The variable colour goes on the lines themselves, while the layer keeps its own.
    EXPECT_EQ(StatoCAD.ListaLayer[size_t(CercaLayer("CURVEZ", StatoCAD.ListaLayer))]->Colore,
              16777215);
}

TEST_F(CurveLivelloTest, SuUnPianoOgniLivelloEUnaPolilineaApertaSulPiano) {
    const std::vector<TriangoloCurve> griglia = GrigliaPiano(20);
    TriangoliXYZ(griglia);
    for (const double correzione : {0.0, 0.0001}) {
        StatoCAD.ListaEntita.clear();
        ASSERT_EQ(Calcola(ConPolilinee(1, correzione)), CurveCompletate);
        const std::vector<int> teste = Teste('O');
        ASSERT_EQ(teste.size(), 15u) << correzione;
        std::vector<std::pair<double, double>> retta; // two points of the previous level
        for (size_t k = 0; k < teste.size(); ++k) {
            const InfoEntita& testa = *StatoCAD.ListaEntita[size_t(teste[k])];
            EXPECT_EQ(testa.Misura, 0.0);
            const std::vector<const InfoEntita*> vertici = Vertici(teste[k]);
            ASSERT_GE(vertici.size(), 2u);
            // The heads are expected in ascending order of level, from 101 to 115.
            const double livello = 101 + double(k);
            for (const InfoEntita* v : vertici) {
                EXPECT_EQ(v->Z1, livello);
                // The vertex carries the level itself, but it lies where the plane is lower by the
                // correction: with 0.0001, the curve marked 101 runs where the plane is at
                // 100.9999.
                EXPECT_NEAR(Piano(v->X1, v->Y1), livello - correzione, 1e-9);
            }
            if (!retta.empty()) {
                // Distance from this level's first vertex to the line of the level before.
                const auto [x1, y1] = retta[0];
                const auto [x2, y2] = retta[1];
                const double d = std::abs((x2 - x1) * (y1 - vertici[0]->Y1) -
                                          (x1 - vertici[0]->X1) * (y2 - y1)) /
                                 std::hypot(x2 - x1, y2 - y1);
                // The plane's gradient has length sqrt(0.3125), about 0.559, so levels one unit
                // apart in height are 1 / 0.559, about 1.789, apart in plan.
                EXPECT_NEAR(d, 1 / std::sqrt(0.3125), 1e-9);
            }
            retta = {{vertici.front()->X1, vertici.front()->Y1},
                     {vertici.back()->X1, vertici.back()->Y1}};
        }
    }
}

TEST_F(CurveLivelloTest, SuUnConoOgniLivelloEUnCerchioChiusoInScala) {
    TriangoliXYZ(Cono(64));
    ASSERT_EQ(Calcola(ConPolilinee(1, 0)), CurveCompletate);
    std::vector<std::pair<double, double>> anello;
    for (int i = 0; i < 64; ++i) {
        const double a = 2 * std::numbers::pi * i / 64;
        // The expected base ring is rounded to three decimals like the cone's, or the comparisons
        // at 1e-9 below would fail.
        anello.emplace_back(Arrotondato(20 * std::cos(a)), Arrotondato(20 * std::sin(a)));
    }
    // The shoelace formula; the last point is joined to the first by the modulo, so the ring must
    // not repeat its first point.
    auto area = [](const std::vector<std::pair<double, double>>& p) {
        double s = 0;
        for (size_t i = 0; i < p.size(); ++i) {
            const auto& [xa, ya] = p[i];
            const auto& [xb, yb] = p[(i + 1) % p.size()];
            s += xa * yb - xb * ya;
        }
        return std::abs(s) / 2;
    };
    const double areaAnello = area(anello);
    int trovati = 0;
    for (int testa : Teste('O')) {
        const std::vector<const InfoEntita*> vertici = Vertici(testa);
        const double livello = vertici.front()->Z1;
        if (livello < 100.5)
            continue; // the ring itself, at the base's elevation
        ++trovati;
        EXPECT_EQ(StatoCAD.ListaEntita[size_t(testa)]->Misura, 1.0) << livello;
        // One vertex for each of the 64 sides, plus the first repeated at the end to close the
        // polyline.
        ASSERT_EQ(vertici.size(), 65u) << livello;
        EXPECT_EQ(vertici.front()->X1, vertici.back()->X1);
        // The cone narrows from the base at 100 to the apex at 110, so each curve is a scaled copy
        // of the base: at 105 the scale is 0.5 and the area a quarter.
        const double scala = (110 - livello) / 10;
        std::vector<std::pair<double, double>> cerchio;
        for (size_t i = 0; i + 1 < vertici.size(); ++i) {
            cerchio.emplace_back(vertici[i]->X1, vertici[i]->Y1);
            // A curve may start from any side, so each vertex is compared with the whole ring
            // rather than with the one of the same index.
            bool vicino = false;
            for (const auto& [x, y] : anello)
                vicino = vicino || (std::abs(x * scala - vertici[i]->X1) < 1e-9 &&
                                    std::abs(y * scala - vertici[i]->Y1) < 1e-9);
            EXPECT_TRUE(vicino) << livello << " " << i;
        }
        EXPECT_NEAR(area(cerchio), scala * scala * areaAnello, 1e-9) << livello;
    }
    // Levels 101 to 109; the base is skipped above, and at 110 the cone is a single point.
    EXPECT_EQ(trovati, 9);
}

TEST_F(CurveLivelloTest, LeCateneConLIndiceSonoQuelleDellaScansione) {
    // The plane's and the cone's levels, and a level through a vertex where four triangles
    // meet (two chains touch there), each chained both ways.
    std::vector<TriangoloCurve> tri = GrigliaPiano(6);
    // The cone has radius 20 about the origin, so moving it by 40 puts it between x 20 and x 60,
    // away from the plane's grid.
    for (TriangoloCurve t : Cono(16)) {
        for (double& x : t.X)
            x += 40;
        tri.push_back(t);
    }
    // These four triangles share the vertex (50, 0) at elevation 1, so level 1 reaches it from
    // several sides and the choice of the next segment matters.
    tri.push_back({{50, 52, 50}, {0, 0, 2}, {1, 0, 2}});
    tri.push_back({{50, 52, 52}, {0, 0, -2}, {1, 0, 2}});
    tri.push_back({{50, 48, 50}, {0, 0, 2}, {1, 2, 2}});
    tri.push_back({{50, 48, 48}, {0, 0, -2}, {1, 2, 0}});
    std::vector<ILinee> segmenti;
    double minimo = 1e9, massimo = -1e9;
    for (const TriangoloCurve& t : tri)
        TagliaTriangoloCurve(t, 0.5, 0, "QUOTA1", segmenti, minimo, massimo);
    std::map<double, std::vector<ILinee>> livelli;
    // Rounding to the nearest half gathers the segments of a level under one key, even when their
    // elevations differ in the last digits.
    for (const ILinee& s : segmenti)
        livelli[std::round(s.Z1 * 2) / 2].push_back(s);
    // Makes sure that the comparison below does not pass on an almost empty set.
    ASSERT_GT(livelli.size(), 10u);
    for (auto& [livello, lista] : livelli) {
        // Both algorithms depend on the order of the list, so it is sorted once and the same list
        // is given to each; the scan works on its own copy.
        OrdinaSegmentiCurve(lista, 0, int(lista.size()) - 1);
        const std::vector<CatenaCurva> attese = ConcatenaConScansione(lista);
        const std::vector<CatenaCurva> ottenute = ConcatenaSegmentiCurve(lista);
        ASSERT_EQ(ottenute.size(), attese.size()) << livello;
        for (size_t c = 0; c < attese.size(); ++c) {
            // Compared exactly: chaining copies the ends of the segments and computes no new
            // coordinates.
            EXPECT_EQ(ottenute[c].Punti, attese[c].Punti) << livello;
            EXPECT_EQ(ottenute[c].Chiusa, attese[c].Chiusa) << livello;
        }
    }
}

TEST_F(CurveLivelloTest, LeQuoteStannoSulPuntoPiuAltoEMaiCapovolte) {
    // A circle of radius 10 round (5, 5), run clockwise and counter-clockwise.
    std::vector<std::pair<double, double>> cerchio;
    // Point 36 falls back on point 0, which closes the circle.
    for (int i = 0; i <= 36; ++i) {
        const double a = 2 * std::numbers::pi * i / 36;
        cerchio.emplace_back(5 + 10 * std::cos(a), 5 + 10 * std::sin(a));
    }
    const int layer = AggiungiLayer("QUOTA", 16777215, 2, StatoCAD.ListaLayer, 0);
    for (const bool orario : {false, true}) {
        for (const int posizione : {0, 1}) {
            StatoCAD.ListaEntita.clear();
            std::vector<std::pair<double, double>> punti = cerchio;
            if (orario)
                std::reverse(punti.begin(), punti.end());
            // Level 105 with 3 decimals gives the text "105.000", and a height of 1.8 at scale
            // 2000 becomes 1.8 x 2000 / 1000 = 3.6 drawing units.
            DisegnaQuotaCurva(punti, 2000, 3, 105, 1.8, posizione, 0, layer, 0, 0, 0, 0, 0, 0);
            const std::vector<int> testi = Teste('T');
            // Position 0 puts a label at the top only, position 1 one more at the bottom.
            ASSERT_EQ(testi.size(), posizione == 0 ? 1u : 2u);
            for (size_t i = 0; i < testi.size(); ++i) {
                const InfoEntita& t = *StatoCAD.ListaEntita[size_t(testi[i])];
                EXPECT_EQ(t.Testo, "105.000");
                EXPECT_NEAR(t.Y2 - t.Y1, 3.6, 1e-9);
                EXPECT_EQ(t.X2, t.X1);
                EXPECT_EQ(NomeLayer(t), "QUOTA");
                EXPECT_EQ(t.Stato, '*');
                const double a = t.Angolo1;
                // A text turned past a quarter turn, up to and including three quarters, would
                // read upside down; exactly pi / 2 is still allowed.
                EXPECT_FALSE(a > std::numbers::pi / 2 && a <= 3 * std::numbers::pi / 2) << a;
                // Centred on the crossing: the text's middle lies on the circle, at the top
                // for the first label, at the bottom for the second.
                const double w = 7 * 3.6 * 0.6 / 2;
                // Half the text's width is 7 characters x 3.6 x 0.6 / 2 = 7.56; going that far
                // from the insertion point along the text's angle reaches its middle.
                const double mx = t.X1 + w * std::cos(a), my = t.Y1 + w * std::sin(a);
                EXPECT_NEAR(mx, 5, 1e-9);
                EXPECT_NEAR(my, i == 0 ? 15 : -5, 0.1);
            }
        }
    }
}

TEST_F(CurveLivelloTest, LePolilineeConQuoteHannoLeEtichetteSulLayerDelModello) {
    TriangoliXYZ(Cono(32));
    ParametriCurve p = ConPolilinee(5, 0);
    p.AltezzaQuote = 1.8;
    p.PosizioneQuote = 1;
    p.LayerPerModello = true;
    double x = 0, y = 0;
    // The layer names are built from the display name "Terreno", with prefix CL_ for curves and
    // QCL_ for labels, not from the column QUOTA1.
    ASSERT_EQ(CalcolaCurveLivello(p, {"QUOTA1"}, {"Terreno"}, x, y), CurveCompletate);
    // Levels 100 and 105: two closed chains, two labels each.
    EXPECT_EQ(Teste('O').size(), 2u);
    const std::vector<int> testi = Teste('T');
    ASSERT_EQ(testi.size(), 4u);
    for (int r : testi)
        EXPECT_EQ(NomeLayer(*StatoCAD.ListaEntita[size_t(r)]), "QCL_Terreno");
    EXPECT_EQ(NomeLayer(*StatoCAD.ListaEntita[size_t(Teste('O')[0])]), "CL_Terreno");
}

TEST_F(CurveLivelloTest, QuoteSconosciuteFermanoSoloIlModelloCheLeHaENominandolo) {
    Modelli(2);
    TriangoliXYZ({{{0, 10, 0}, {0, 0, 10}, {100.2, 103.5, 101.3}}}, "QUOTA1");
    TriangoliXYZ({{{0, 10, 0}, {0, 0, 10}, {100.2, QuotaSconosciuta, 101.3}}}, "QUOTA2");
    double x = 0, y = 0;
    // The first model alone: the other's unknown elevations are no concern of it.
    EXPECT_EQ(CalcolaCurveLivello(ConLinee(), {"QUOTA1"}, {"Uno"}, x, y), CurveCompletate);
    EXPECT_TRUE(Ui.Messaggi.isEmpty());
    const size_t primo = Teste('L').size();
    // Levels 101, 102 and 103 between 100.2 and 103.5, one line each.
    EXPECT_EQ(primo, 3u);
    // Both: the first drawn, the second named and nothing of it drawn.
    StatoCAD.ListaEntita.clear();
    // The models are worked through in the order given, so the first is already drawn when the
    // second stops the computation.
    EXPECT_EQ(CalcolaCurveLivello(ConLinee(), {"QUOTA1", "QUOTA2"}, {"Uno", "Due"}, x, y),
              CurveFermate);
    ASSERT_EQ(Ui.Messaggi.size(), 1);
    EXPECT_TRUE(Ui.Messaggi[0].Testo.startsWith(
        "Attenzione: sono presenti dei triangoli con quota sconosciuta"));
    EXPECT_TRUE(Ui.Messaggi[0].Testo.contains("Due"));
    EXPECT_EQ(Teste('L').size(), primo);
}

TEST_F(CurveLivelloTest, UnModelloSenzaTriangoliESaltatoENominato) {
    Modelli(2);
    TriangoliXYZ({{{0, 10, 0}, {0, 0, 10}, {100.2, 103.5, 101.3}}}, "QUOTA2");
    double x = 0, y = 0;
    EXPECT_EQ(CalcolaCurveLivello(ConLinee(), {"QUOTA1", "QUOTA2"}, {"Uno", "Due"}, x, y),
              CurveCompletate);
    // An empty model is reported on the command line, without a message box to answer, and does
    // not change the result.
    EXPECT_TRUE(Ui.Righe.contains("Attenzione: lo strato/modello Uno non contiene triangoli"));
    EXPECT_EQ(Teste('L').size(), 3u);
}

TEST_F(CurveLivelloTest, EscConfermatoFermaTenendoQuantoDisegnato) {
    TriangoliXYZ(GrigliaPiano(4));
    // Answered No, the computation goes on to the same drawing.
    ASSERT_EQ(Calcola(ConLinee()), CurveCompletate);
    const size_t tutte = Teste('L').size();
    StatoCAD.ListaEntita.clear();
    Esc({false, true}); // a press before the start is discarded
    // The answer is queued beforehand, as the question is asked from within Calcola.
    Ui.Risposte.enqueue(IDNO);
    EXPECT_EQ(Calcola(ConLinee()), CurveCompletate);
    EXPECT_EQ(Teste('L').size(), tutte);
    ASSERT_EQ(Ui.Messaggi.size(), 1);
    EXPECT_EQ(Ui.Messaggi[0].Testo, "Terminare l'operazione?");
    // Yes while the lines are drawn: those drawn so far stay, the wait window is closed.
    StatoCAD.ListaEntita.clear();
    const int polls = 1 + 32 + int(tutte); // the first read, each triangle, each segment
    std::vector<bool> tasti(size_t(polls + 3), false);
    // The press comes three key reads after those of the cutting phase, 1 + 32 + tutte, so it
    // falls while lines are being drawn: some are in place, but not all.
    tasti[size_t(polls + 3 - 1)] = true;
    Ui.TastiEsc.clear();
    for (bool t : tasti)
        Ui.TastiEsc.enqueue(t);
    Ui.Risposte.enqueue(IDYES);
    const int esito = Calcola(ConLinee());
    EXPECT_EQ(esito, CurveInterrotte);
    EXPECT_GT(Teste('L').size(), 0u);
    EXPECT_LT(Teste('L').size(), tutte);
    EXPECT_FALSE(Ui.FinestraAttesa.has_value());
}

TEST_F(CurveLivelloTest, InTabellaLAngoloInAltoASinistraVaSullOrigine) {
    TriangoliXYZ(GrigliaPiano(4));
    // x and y go in as the point where the model's top left corner must land, and come back as the
    // right and bottom limits of what was drawn.
    double x = 100, y = 0;
    ParametriCurve p = ConLinee();
    p.ModoTavola = 1;
    ASSERT_EQ(CalcolaCurveLivello(p, {"QUOTA1"}, {"QUOTA1"}, x, y), CurveCompletate);
    // The limits start inverted, so the first line replaces all four.
    double maxX = -1e9, minY = 1e9, minX = 1e9, maxY = -1e9;
    for (int r : Teste('L')) {
        const InfoEntita& l = *StatoCAD.ListaEntita[size_t(r)];
        maxX = std::max({maxX, l.X1, l.X2}), minY = std::min({minY, l.Y1, l.Y2});
        minX = std::min({minX, l.X1, l.X2}), maxY = std::max({maxY, l.Y1, l.Y2});
    }
    // The model spans 0..4 in both: shifted by (100, -4).
    EXPECT_GE(minX, 100);
    EXPECT_LE(maxY, 0);
    EXPECT_LE(maxX, 104);
    EXPECT_GE(minY, -4);
    EXPECT_EQ(x, maxX);
    EXPECT_EQ(y, minY);
}
