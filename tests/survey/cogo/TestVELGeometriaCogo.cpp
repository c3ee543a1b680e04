// The constructions of the coordinate-geometry problems against hand geometry, against
// shapely for lines, and, on random inputs, against what defines them (the distances of a
// trilateration, the radius and equal chords of a curve).
#include "survey/cogo/VELGeometriaCogo.h"

#include "support/Ambiente.h"
#include "survey/jobs/VELModelli.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <array>
#include <cmath>
#include <numbers>
#include <random>

#include <gtest/gtest.h>

namespace {

// An unknown height must come out of a construction as this same value, not averaged or
// interpolated as if it were a measure.
constexpr double Ignota = QuotaSconosciuta;

struct CasoPunto {
    const char* Nome;
    PuntoCogo Ottenuto;
    PuntoCogo Atteso;
    double Tolleranza = 1e-9;
};

// Failures do not stop the loop, so one run names every case that is off. The third coordinate is
// compared like the others, which lets a table pass a radius in Z.
void Confronta(const std::vector<CasoPunto>& casi) {
    for (const CasoPunto& c : casi) {
        EXPECT_NEAR(c.Ottenuto.E, c.Atteso.E, c.Tolleranza) << c.Nome;
        EXPECT_NEAR(c.Ottenuto.N, c.Atteso.N, c.Tolleranza) << c.Nome;
        EXPECT_NEAR(c.Ottenuto.Z, c.Atteso.Z, c.Tolleranza) << c.Nome;
    }
}

// A missing element becomes NaN, which no tolerance accepts: a list that is too short fails under
// its case's name instead of being read past its end.
PuntoCogo Elemento(const std::vector<PuntoCogo>& punti, size_t i) {
    return i < punti.size() ? punti[i] : PuntoCogo{NAN, NAN, NAN};
}

// Anticlockwise about the origin for positive degrees, so it fits only circles centred there. (-3,
// 4) turned by -60 gives about (1.964, 4.598), still 5 from the origin.
PuntoCogo Ruotato(PuntoCogo p, double gradi) {
    const double a = gradi * std::numbers::pi / 180;
    return {p.E * std::cos(a) - p.N * std::sin(a), p.E * std::sin(a) + p.N * std::cos(a), p.Z};
}

// In plan: the heights do not count.
double Distanza(const PuntoCogo& a, const PuntoCogo& b) {
    return std::hypot(a.E - b.E, a.N - b.N);
}

// Positive when P lies on the left of A->B.
double Lato(const PuntoCogo& a, const PuntoCogo& b, const PuntoCogo& p) {
    // The value is the distance of P from the line times the length of A->B, so a tolerance on it
    // has to grow with that length. On the line it is zero.
    return (b.E - a.E) * (p.N - a.N) - (b.N - a.N) * (p.E - a.E);
}

} // namespace

TEST(GeometriaCogo, PuntiELineeComeAMano) {
    const PuntoCogo a{0, 0, 100}, b{100, 0, 110};
    const PuntoCogo c{0, 0, 100}, d{10, 0, 110};
    // No crossing becomes NaN and fails its case. P and Q have height 0, so the heights expected
    // below come from the line C-D alone.
    const auto incrocio = [&](PuntoCogo p, PuntoCogo q) {
        return IntersezioneAllineamenti(c, d, p, q).value_or(PuntoCogo{NAN, NAN, NAN});
    };
    const auto parallelo = [](double s, size_t i) {
        return Elemento(SegmentoParallelo({0, 0, 1}, {10, 0, 2}, s), i);
    };
    // Heights follow the slope of A-B, also outside it: 10 beyond B at 1 in 10 gives 111, 10
    // behind A gives 99. On C-D, which climbs 1 in 1, the crossing at -20 lies at 80. The fourth
    // vertex is first plus third less second: (0 + 10 - 0, 10 + 0 - 0, 1 + 3 - 2) = (10, 10, 2).
    // The offset is positive to the right, so -7 on a line due north falls to the west.
    Confronta({
        {"punto medio", PuntoMedio({0, 0, 10}, {10, 20, 30}), {5, 10, 20}},
        {"punto medio di quota ignota", PuntoMedio({0, 0, Ignota}, {10, 20, 100}), {5, 10, Ignota}},
        {"allungamento da B",
         PuntoAllungamento(a, b, DistanzaAllungamento(a, b, 1, 10)),
         {110, 0, 111}},
        {"allungamento da A",
         PuntoAllungamento(a, b, DistanzaAllungamento(a, b, 2, 10)),
         {10, 0, 101}},
        {"allungamento da A all'indietro",
         PuntoAllungamento(a, b, DistanzaAllungamento(a, b, 2, -10)),
         {-10, 0, 99}},
        {"incrocio tra A e B", incrocio({5, 5, 0}, {5, -5, 0}), {5, 0, 105}},
        {"incrocio dietro A, in discesa", incrocio({-20, 5, 0}, {-20, -5, 0}), {-20, 0, 80}},
        {"quarto vertice",
         QuartoVerticeParallelogrammo({0, 10, 1}, {0, 0, 2}, {10, 0, 3}),
         {10, 10, 2}},
        {"quarto vertice di quota ignota",
         QuartoVerticeParallelogrammo({0, 10, 1}, {0, 0, Ignota}, {10, 0, 3}),
         {10, 10, Ignota}},
        {"piede", PiedePerpendicolare({0, 0, 0}, {10, 0, 0}, {3, 4, 0}), {3, 0, 0}},
        {"piede dietro A", PiedePerpendicolare(c, d, {-5, 3, 0}), {-5, 0, 95}},
        {"parallelo a sinistra A'", parallelo(2, 0), {0, 2, 1}},
        {"parallelo a sinistra B'", parallelo(2, 1), {10, 2, 2}},
        {"parallelo a destra A'", parallelo(-2, 0), {0, -2, 1}},
        {"parallelo a destra B'", parallelo(-2, 1), {10, -2, 2}},
        {"parallelo nullo", parallelo(0, 1), {10, 0, 2}},
        {"squadro a destra di un nord",
         PuntoAllineamentoSquadro({0, 0, 0}, {0, 100, 0}, 10, 5).Punto,
         {5, 10, 0}},
        {"squadro a sinistra",
         PuntoAllineamentoSquadro({0, 0, 100}, {0, 100, 110}, 50, -7).Punto,
         {-7, 50, 105}},
        {"squadro dietro A",
         PuntoAllineamentoSquadro({0, 0, 100}, {0, 100, 110}, -10, 3).Punto,
         {3, -10, 99}},
    });
    EXPECT_FALSE(IntersezioneAllineamenti(c, d, {0, 5, 0}, {10, 5, 0}));
    // P and Q are the same point and give no direction, so there is no crossing, as with the
    // parallel lines above.
    EXPECT_FALSE(IntersezioneAllineamenti(c, d, {3, 5, 0}, {3, 5, 0}));
    // Coincidence is judged in plan, whatever the heights: 5e-8 apart is one point, 2e-7 apart is
    // two.
    EXPECT_TRUE(PuntiCoincidenti({1, 2, 0}, {1, 2 + 5e-8, 9}));
    EXPECT_FALSE(PuntiCoincidenti({1, 2, 0}, {1, 2 + 2e-7, 9}));
}

TEST(GeometriaCogo, CurveDivisioniCerchiEArchiComeAMano) {
    // Ten degrees: a chord of 10 on a radius of 10 spans 60 degrees, two stakes cut it into three
    // steps of 20, and so they stand 10 degrees either side of the middle of the arc.
    const double s10 = std::sin(std::numbers::pi / 18), c10 = std::cos(std::numbers::pi / 18);
    const CurvaCogo curva = PicchettiCurva({0, 0, 0}, {10, 0, 0}, 10, 2);
    // The chord is the diameter here, the smallest radius possible: the centre falls on the chord
    // at (5, 0) and the single stake stands at (5, 5), on the left of A->B.
    const CurvaCogo semicerchio = PicchettiCurva({0, 0, 100}, {10, 0, 100}, 5, 1);
    // Three points at 10 from the origin, a quarter turn clockwise from one to the next.
    const PuntoCogo ca{-6, 8, 0}, cb{8, 6, 0}, cp{6, -8, 0};
    const auto cerchio = CerchioTrePunti(ca, cb, cp);
    ASSERT_TRUE(cerchio);
    // The flag chooses the start: without it the stakes run clockwise from north, with it from the
    // first point. Four stakes make steps of 90 degrees, so (-6, 8) is followed by (8, 6), (6, -8)
    // and (-8, -6).
    const auto ortogonali = PicchettiCerchio(*cerchio, ca, cb, cp, 4, false);
    const auto dalPrimo = PicchettiCerchio(*cerchio, ca, cb, cp, 4, true);
    // The ends lie opposite each other on a circle of radius 5, so the middle point alone decides
    // which half is staked: clockwise through (4, 3), anticlockwise through (0, -5). Two stakes
    // cut the 180 degrees into steps of 60.
    const PuntoCogo aa{-3, 4, 0}, ab{4, 3, 0}, ap{3, -4, 0}, sotto{0, -5, 0};
    const auto arco = CerchioTrePunti(aa, ab, ap);
    ASSERT_TRUE(arco);
    const auto sopra = PicchettiArco(*arco, aa, ab, ap, 2);
    const auto antiorario = PicchettiArco(*arco, aa, sotto, ap, 2);
    const auto divisione = PuntiDivisione({0, 0, 0}, {8, 0, 4}, 4);
    // The centre (1, 0) shares its easting with the second point and its northing with the other
    // two.
    const auto condiviso = CerchioTrePunti({0, 0, 0}, {1, 1, 0}, {2, 0, 0});
    ASSERT_TRUE(condiviso);
    Confronta({
        {"centro della curva", {curva.CentroE, curva.CentroN, 0}, {5, -5 * std::sqrt(3.0), 0}},
        {"picchetto 1",
         Elemento(curva.Picchetti, 0),
         {5 - 10 * s10, 10 * c10 - 5 * std::sqrt(3.0), 0}},
        {"picchetto 2",
         Elemento(curva.Picchetti, 1),
         {5 + 10 * s10, 10 * c10 - 5 * std::sqrt(3.0), 0}},
        {"semicerchio a sinistra", Elemento(semicerchio.Picchetti, 0), {5, 5, 100}},
        {"divisione 1", Elemento(divisione, 0), {2, 0, 1}},
        {"divisione 2", Elemento(divisione, 1), {4, 0, 2}},
        {"divisione 3", Elemento(divisione, 2), {6, 0, 3}},
        {"centro e raggio", {cerchio->E, cerchio->N, cerchio->Raggio}, {0, 0, 10}},
        {"nord", Elemento(ortogonali, 0), {0, 10, 0}},
        {"est", Elemento(ortogonali, 1), {10, 0, 0}},
        {"sud", Elemento(ortogonali, 2), {0, -10, 0}},
        {"ovest", Elemento(ortogonali, 3), {-10, 0, 0}},
        {"dal primo 1", Elemento(dalPrimo, 0), {-6, 8, 0}},
        {"dal primo 2", Elemento(dalPrimo, 1), {8, 6, 0}},
        {"dal primo 3", Elemento(dalPrimo, 2), {6, -8, 0}},
        {"dal primo 4", Elemento(dalPrimo, 3), {-8, -6, 0}},
        {"cerchio con nord ed est in comune",
         {condiviso->E, condiviso->N, condiviso->Raggio},
         {1, 0, 1}},
        {"arco sopra 1", Elemento(sopra, 0), Ruotato(aa, -60)},
        {"arco sopra 2", Elemento(sopra, 1), Ruotato(aa, -120)},
        {"arco singolo", Elemento(PicchettiArco(*arco, aa, ab, ap, 1), 0), {4, 3, 0}},
        {"arco sotto 1", Elemento(antiorario, 0), Ruotato(aa, 60)},
        {"arco sotto 2", Elemento(antiorario, 1), Ruotato(aa, 120)},
    });
    EXPECT_EQ(curva.Picchetti.size(), 2u);
    EXPECT_EQ(divisione.size(), 3u);
    // One part has no inner point, where four parts give three.
    EXPECT_TRUE(PuntiDivisione({0, 0, 0}, {8, 0, 4}, 1).empty());
    EXPECT_TRUE(ArcoOrario(aa, ab, ap));
    EXPECT_FALSE(ArcoOrario(aa, sotto, ap));
    // Three points on one line have no circle.
    EXPECT_FALSE(CerchioTrePunti({0, 0, 0}, {1, 1, 0}, {3, 3, 0}));
    // The stakes of a circle and of an arc take the plane of the three given points.
    const auto inclinati = PicchettiCerchio(*cerchio, {-6, 8, 8}, {8, 6, 6}, {6, -8, -8}, 4, false);
    // The three heights equal the northings, so the plane is Z = N: the east stake (10, 0) lies at
    // 0, the north stake (0, 10) at 10.
    EXPECT_NEAR(Elemento(inclinati, 1).Z, 0, 1e-9);
    EXPECT_NEAR(Elemento(inclinati, 0).Z, 10, 1e-9);
}

TEST(GeometriaCogo, TrilaterazioneComeAMano) {
    // Distances 6 and 8 over a base of 10 make a right angle at the point: E = (36 - 64 + 100) /
    // 20 = 3.6 and N = sqrt(36 - 12.96) = 4.8, negative on the right. The height expected is A's
    // 7, not B's 9.
    const PuntoCogo a{0, 0, 7}, b{10, 0, 9};
    // Two ways to have no triangle: 6 + 3 falls short of the base of 10, and 20 - 3 exceeds it. A
    // zero distance and a negative one have outcomes of their own.
    struct Caso {
        double Da, Db;
        bool Destra;
        EsitoTrilaterazione Esito;
        PuntoCogo Atteso;
    } casi[] = {
        {6, 8, false, EsitoTrilaterazione::Risolta, {3.6, 4.8, 7}},
        {6, 8, true, EsitoTrilaterazione::Risolta, {3.6, -4.8, 7}},
        {6, 3, false, EsitoTrilaterazione::SenzaSoluzioni, {}},
        {20, 3, true, EsitoTrilaterazione::SenzaSoluzioni, {}},
        {0, 8, true, EsitoTrilaterazione::Inesistente, {}},
        {-6, 8, true, EsitoTrilaterazione::Imprecisa, {}},
    };
    for (const Caso& c : casi) {
        // Starts as NaN, so a case reported as solved without a point being written fails the
        // comparison.
        PuntoCogo x{NAN, NAN, NAN};
        EXPECT_EQ(PuntoTrilaterazione(a, b, c.Da, c.Db, c.Destra, x), c.Esito)
            << c.Da << " " << c.Db;
        if (c.Esito == EsitoTrilaterazione::Risolta)
            Confronta({{"trilaterazione", x, c.Atteso}});
    }
    PuntoCogo x;
    EXPECT_EQ(PuntoTrilaterazione(a, a, 6, 8, true, x), EsitoTrilaterazione::Inesistente);
}

TEST(GeometriaCogo, QuoteSullAllineamentoConSegnoEIgnoteChePassano) {
    // The line gains 0.1 per unit. At (150, 30) the height is taken at the foot, 150 along, giving
    // 115. Where A and B coincide there is no slope and A's height stands. The plane through the
    // three points is 1 + 0.1 E + 0.2 N, hence 4 at (10, 10).
    const PuntoCogo a{0, 0, 100}, b{100, 0, 110};
    struct Caso {
        const char* Nome;
        double Ottenuta, Attesa;
    } casi[] = {
        {"oltre B", QuotaSuAllineamento(a, b, 150, 30), 115},
        {"dietro A", QuotaSuAllineamento(a, b, -20, -4), 98},
        {"alla distanza con segno", QuotaLungoAllineamento(a, b, -50), 95},
        {"A e B coincidenti", QuotaSuAllineamento(a, {0, 0, 200}, 5, 5), 100},
        {"A ignota", QuotaSuAllineamento({0, 0, Ignota}, b, 10, 0), Ignota},
        {"B ignota", QuotaLungoAllineamento(a, {100, 0, Ignota}, 10), Ignota},
        {"piano", QuotaPianoTrePunti({0, 0, 1}, {10, 0, 2}, {0, 10, 3}, 10, 10), 4},
        {"piano con P ignota", QuotaPianoTrePunti({0, 0, 1}, {10, 0, 2}, {0, 10, Ignota}, 1, 1),
         Ignota},
        {"media", QuotaMedia(100, 110), 105},
        {"media con un'ignota", QuotaMedia(Ignota, 100), Ignota},
    };
    for (const Caso& c : casi)
        EXPECT_NEAR(c.Ottenuta, c.Attesa, 1e-9) << c.Nome;
}

TEST(GeometriaCogo, SuDatiCasualiCurveCerchiETrilaterazioniRispettanoLaLoroDefinizione) {
    // A fixed seed, so a failing trial number points to the same data on the next run.
    std::mt19937 caso(20240611);
    std::uniform_real_distribution<double> coordinata(-1000, 1000), unita(0, 1);
    std::uniform_int_distribution<int> quanti(1, 100);
    for (int prova = 0; prova < 300; ++prova) {
        const PuntoCogo a{coordinata(caso), coordinata(caso), 0};
        const PuntoCogo b{coordinata(caso), coordinata(caso), 0};
        const double corda = Distanza(a, b);
        // From half the chord, below which no circle passes through both ends, up to twice the
        // chord.
        const double raggio = corda / 2 * (1 + 3 * unita(caso));
        const int n = quanti(caso);
        const CurvaCogo curva = PicchettiCurva(a, b, raggio, n);
        const PuntoCogo centro{curva.CentroE, curva.CentroN, 0};
        // Stops here on a wrong count, before the walk over the stakes relies on it.
        ASSERT_EQ(curva.Picchetti.size(), size_t(n));
        EXPECT_NEAR(Distanza(centro, a), raggio, 1e-9);
        EXPECT_NEAR(Distanza(centro, b), raggio, 1e-9);
        // Not a strict inequality: with a radius near half the chord the centre lies almost on it.
        // The factor turns the bound into a distance of 1e-6 from the line.
        EXPECT_LE(Lato(a, b, centro), 1e-6 * corda) << "the centre lies on the right of A->B";
        // A, the stakes and B in order: n stakes give n + 1 chords, and the first is the measure
        // for the rest.
        std::vector<PuntoCogo> giro{a};
        giro.insert(giro.end(), curva.Picchetti.begin(), curva.Picchetti.end());
        giro.push_back(b);
        const double lato = Distanza(giro[0], giro[1]);
        for (size_t i = 1; i + 1 < giro.size(); ++i) {
            EXPECT_NEAR(Distanza(centro, giro[i]), raggio, 1e-9) << prova;
            EXPECT_NEAR(Distanza(giro[i], giro[i + 1]), lato, 1e-9) << prova << " corda " << i;
        }

        const PuntoCogo p{coordinata(caso), coordinata(caso), 0};
        const auto cerchio = CerchioTrePunti(a, b, p);
        ASSERT_TRUE(cerchio);
        // Points almost in line give a very large circle, so the tolerance grows with the radius.
        for (const PuntoCogo& dato : {a, b, p})
            EXPECT_NEAR(Distanza({cerchio->E, cerchio->N, 0}, dato), cerchio->Raggio,
                        1e-9 * std::max(1.0, cerchio->Raggio));
        for (const PuntoCogo& s : PicchettiArco(*cerchio, a, b, p, n))
            EXPECT_NEAR(Distanza({cerchio->E, cerchio->N, 0}, s), cerchio->Raggio,
                        1e-9 * std::max(1.0, cerchio->Raggio));

        // Each distance is between 0.2 and 1.2 chords, so the trials include impossible triangles,
        // such as 0.3 and 0.4, as well as solvable ones.
        const double da = corda * (0.2 + unita(caso)), db = corda * (0.2 + unita(caso));
        const bool destra = unita(caso) < 0.5;
        PuntoCogo x;
        const EsitoTrilaterazione esito = PuntoTrilaterazione(a, b, da, db, destra, x);
        if (da + db <= corda * (1 + 1e-9) || std::abs(da - db) >= corda * (1 - 1e-9)) {
            EXPECT_NE(esito, EsitoTrilaterazione::Risolta);
            // Without a solution there is no point to measure, so the checks below are skipped.
            continue;
        }
        ASSERT_EQ(esito, EsitoTrilaterazione::Risolta) << prova;
        EXPECT_NEAR(Distanza(x, a), da, 1e-9);
        EXPECT_NEAR(Distanza(x, b), db, 1e-9);
        // Both distances fit the mirrored point too; the sign of the side is what ties the result
        // to the one asked for.
        EXPECT_EQ(Lato(a, b, x) < 0, destra);
    }
}

TEST(GeometriaCogo, IncrociEPiediComeLiTrovaShapely) {
    std::mt19937 caso(7);
    std::uniform_real_distribution<double> coordinata(-500, 500);
    QJsonArray casi;
    // Keeps the points in the order of the JSON cases, because the answers are matched to them by
    // line number alone.
    std::vector<std::array<PuntoCogo, 4>> punti;
    for (int i = 0; i < 200; ++i) {
        std::array<PuntoCogo, 4> q;
        for (PuntoCogo& p : q)
            p = {coordinata(caso), coordinata(caso), 0};
        punti.push_back(q);
        const auto xy = [](const PuntoCogo& p) { return QJsonArray{p.E, p.N}; };
        // A-B and P-Q are the two lines to cross; P serves again as the point dropped onto A-B.
        casi.append(
            QJsonObject{{"a", xy(q[0])}, {"b", xy(q[1])}, {"p", xy(q[2])}, {"q", xy(q[3])}});
    }
    QTemporaryDir cartella;
    const QString file = cartella.filePath("rette.json");
    QFile uscita(file);
    ASSERT_TRUE(uscita.open(QIODevice::WriteOnly));
    uscita.write(QJsonDocument(casi).toJson(QJsonDocument::Compact));
    // Closed before the script starts, so that the whole text is on disk when the other process
    // reads it.
    uscita.close();
    QProcess shapely;
    // Needs a Python 3 with shapely at this path; if the script fails, the assertion on the exit
    // code prints its error output.
    shapely.start("/usr/bin/python3", {FileDatiTest("rette_shapely.py"), file});
    ASSERT_TRUE(shapely.waitForFinished(60000));
    ASSERT_EQ(shapely.exitCode(), 0) << shapely.readAllStandardError().toStdString();
    const QStringList righe =
        QString::fromUtf8(shapely.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(righe.size(), 200);
    for (int i = 0; i < 200; ++i) {
        const auto& [a, b, p, q] = punti[size_t(i)];
        const QStringList v = righe[i].split(' ');
        // Crossing E and N, then foot E and N. A line without a crossing has four fields as well,
        // so the foot can be checked before the case is skipped.
        ASSERT_EQ(v.size(), 4) << righe[i].toStdString();
        const PuntoCogo piede = PiedePerpendicolare(a, b, p);
        EXPECT_NEAR(piede.E, v[2].toDouble(), 1e-7) << i;
        EXPECT_NEAR(piede.N, v[3].toDouble(), 1e-7) << i;
        const auto incrocio = IntersezioneAllineamenti(a, b, p, q);
        // Lines meeting beyond a thousand lengths are too near parallel for the stand-in.
        if (v[0] == "nessuno")
            continue;
        ASSERT_TRUE(incrocio) << i;
        // Ten times the tolerance of the foot: the flatter the angle between two lines, the more
        // rounding moves their crossing.
        EXPECT_NEAR(incrocio->E, v[0].toDouble(), 1e-6) << i;
        EXPECT_NEAR(incrocio->N, v[1].toDouble(), 1e-6) << i;
    }
}
