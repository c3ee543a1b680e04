/*
 * ScomponiModelli overlays two terrain models of the current job and writes a new job with the
 * pieces sorted into cut, fill and the rest, once for each model. The tests write triangles
 * through open tables, Scomponi closes these and runs the decomposition, and SommeNuovo reads the
 * new rows back as counts, areas and volumes. In the new job QUOTA1 to QUOTA3 hold the first
 * model's cut, fill and remaining pieces, QUOTA4 to QUOTA6 the second's. Two further groups call
 * the zero line splitting and the overlay directly on lists of triangles.
 */
#include "survey/earthworks/VELScomponiModelli.h"

#include "foundation/CADGlobali.h"
#include "platform/FileIni.h"
#include "platform/Percorsi.h"
#include "platform/Tabella.h"
#include "support/Ambiente.h"
#include "support/LavoroVuoto.h"
#include "support/LettoreDbf.h"
#include "support/TabelleLavoro.h"
#include "survey/jobs/FunzioniDBase.h"
#include "survey/jobs/VELLavori.h"
#include "survey/jobs/VELModelli.h"
#include "survey/volumes/PezziVolume.h"
#include "survey/volumes/RiferimentoVolumi.h"
#include "survey/volumes/VELFunzioniVolumi.h"

#include <QDir>
#include <QFile>

#include <cmath>
#include <map>

namespace {

// A piece with the first model's elevation and then the second's at each vertex; their difference,
// second minus first, decides between cut and fill. Area and volumes are left for the function
// under test to fill in.
PezzoScomposto Pezzo(double xa, double ya, double za, double zra, double xb, double yb, double zb,
                     double zrb, double xc, double yc, double zc, double zrc) {
    PezzoScomposto p;
    p.T.XA = xa, p.T.YA = ya, p.T.ZA = za, p.T.ZR1 = zra;
    p.T.XB = xb, p.T.YB = yb, p.T.ZB = zb, p.T.ZR2 = zrb;
    p.T.XC = xc, p.T.YC = yc, p.T.ZC = zc, p.T.ZR3 = zrc;
    return p;
}

// Half the cross product of two sides, taken without its sign, so the order of the vertices in the
// row does not matter.
double AreaPianaRecord(const QMap<QString, QString>& r) {
    const double xa = r["XA"].toDouble(), ya = r["YA"].toDouble(), xb = r["XB"].toDouble(),
                 yb = r["YB"].toDouble(), xc = r["XC"].toDouble(), yc = r["YC"].toDouble();
    return std::abs((xb - xa) * (yc - ya) - (xc - xa) * (yb - ya)) / 2;
}

// The rows of one model of a decomposed job: how many, their plan area, cut and fill.
struct Somme {
    int Righe = 0;
    double Area = 0, Sterro = 0, Riporto = 0;
};

// A current job CORR whose triangles the test writes with their coordinates; the new job
// is NUOVO.
class ScomposizioneModelli : public TestConLavori {
  protected:
    void SetUp() override {
        TestConLavori::SetUp();
        ASSERT_TRUE(QDir().mkpath(GlobaliLavoro.CartellaLavori));
        ASSERT_TRUE(QDir().mkpath(StatoCAD.CartellaTemporanea));
        CreaLavoroCorrente("CORR");
        // Both tables stay open while the test writes its rows and are closed by Scomponi, or by
        // TearDown if the test never gets that far.
        ASSERT_TRUE(Triangoli.Apri(Lavori("CORR.vet")));
        ASSERT_TRUE(Punti.Apri(Lavori("CORR.vew")));
    }
    void TearDown() override {
        Triangoli.Chiudi();
        Punti.Chiudi();
        TestConLavori::TearDown();
    }

    void Punto(const QString& nome, double e, double n) {
        const int r = Punti.Aggiungi();
        Punti.ScriviTesto(r, "NUM", nome);
        Punti.ScriviReale(r, "EST", e);
        Punti.ScriviReale(r, "NORD", n);
    }

    // Just the model and the coordinates are written, no vertex names. The names checked in the
    // new job therefore come from the decomposition.
    void Triangolo(const QString& modello, double xa, double ya, double za, double xb, double yb,
                   double zb, double xc, double yc, double zc) {
        const int r = Triangoli.Aggiungi();
        Triangoli.ScriviTesto(r, "QUOTA", modello);
        const std::pair<const char*, double> v[] = {{"XA", xa}, {"YA", ya}, {"ZA", za},
                                                    {"XB", xb}, {"YB", yb}, {"ZB", zb},
                                                    {"XC", xc}, {"YC", yc}, {"ZC", zc}};
        for (const auto& [campo, valore] : v)
            Triangoli.ScriviReale(r, campo, valore);
    }

    // The square [x0, x0 + lato] x [y0, y0 + lato] of the model as a grid of cells `passo`
    // wide, each cut along its rising diagonal, or its falling one; elevations by the
    // function. Two grids of 5 and 4 metres cut each other at half metres: every point of
    // the decomposition is stored exactly.
    void Griglia(const QString& modello, double x0, double y0, double lato, double passo,
                 bool discendente, const std::function<double(double, double)>& z) {
        // The side should be a multiple of the step, or the last cells would stick out of the
        // square. With a step equal to the side, x0 + passo and x0 + lato are the same number, so
        // the loop stops after one cell even for a start such as 0.005.
        for (double x = x0; x < x0 + lato; x += passo)
            for (double y = y0; y < y0 + lato; y += passo) {
                const double x1 = x + passo, y1 = y + passo;
                if (discendente) {
                    Triangolo(modello, x, y, z(x, y), x1, y, z(x1, y), x, y1, z(x, y1));
                    Triangolo(modello, x1, y, z(x1, y), x1, y1, z(x1, y1), x, y1, z(x, y1));
                } else {
                    Triangolo(modello, x, y, z(x, y), x1, y, z(x1, y), x1, y1, z(x1, y1));
                    Triangolo(modello, x, y, z(x, y), x1, y1, z(x1, y1), x, y1, z(x, y1));
                }
            }
    }

    // The tables have to be closed first, because the decomposition gives up when it cannot get
    // access to the job's tables. The six names go to QUOTA1 to QUOTA6 in this order. After this
    // call Punto and Triangolo have no open table to write to.
    int Scomponi(const QString& a = "QUOTA", const QString& b = "QUOTA1") {
        EXPECT_TRUE(Triangoli.Chiudi());
        EXPECT_TRUE(Punti.Chiudi());
        return ScomponiModelli(
            a, b,
            {"NUOVO",
             {"S1_Scavo", "S1_Riporto", "S1_NNComuni", "S2_Scavo", "S2_Riporto", "S2_NNComuni"}});
    }

    // A model without rows has no entry in the map, and reading it with [] adds an empty one. A
    // test that wants a model to be absent must therefore call count() before it reads that model
    // with [].
    std::map<QString, Somme> SommeNuovo() {
        std::map<QString, Somme> somme;
        for (const QMap<QString, QString>& r : RecordDaFuori(Lavori("NUOVO.vet"))) {
            Somme& s = somme[r["QUOTA"]];
            ++s.Righe;
            s.Area += AreaPianaRecord(r);
            s.Sterro += r["STERRO"].toDouble();
            s.Riporto += r["RIPORTO"].toDouble();
        }
        return somme;
    }

    Tabella Triangoli, Punti;
};

TEST(SpezzaTriangoliLineaZero, TriangoloTagliatoDallaLineaZero) {
    // d = -1 + 0.2 (x + y) on A(0,0) B(10,0) C(0,10).
    std::vector<PezzoScomposto> pezzi{Pezzo(0, 0, 0, -1, 10, 0, 0, 1, 0, 10, 0, 1)};
    SpezzaTriangoliLineaZero(pezzi);
    ASSERT_EQ(pezzi.size(), 3u);
    struct Atteso {
        double X[3], Y[3], Area, Sterro, Riporto;
    };
    // A volume is the area times the mean of the three differences: 12.5 * (0 + 0 - 1) / 3 for the
    // corner at A, 12.5 * (0 + 0 + 1) / 3 for the second piece and 25 * (1 + 0 + 1) / 3 = 50/3 for
    // the last.
    const Atteso attesi[] = {{{5, 0, 0}, {0, 5, 0}, 12.5, -12.5 / 3, 0},
                             {{5, 0, 10}, {0, 5, 0}, 12.5, 0, 12.5 / 3},
                             {{0, 0, 10}, {10, 5, 0}, 25, 0, 50.0 / 3}};
    double area = 0, volume = 0;
    for (size_t k = 0; k < 3; ++k) {
        const ITri& t = pezzi[k].T;
        SCOPED_TRACE(k);
        EXPECT_NEAR(t.XA, attesi[k].X[0], 1e-12);
        EXPECT_NEAR(t.YA, attesi[k].Y[0], 1e-12);
        EXPECT_NEAR(t.XB, attesi[k].X[1], 1e-12);
        EXPECT_NEAR(t.YB, attesi[k].Y[1], 1e-12);
        EXPECT_NEAR(t.XC, attesi[k].X[2], 1e-12);
        EXPECT_NEAR(t.YC, attesi[k].Y[2], 1e-12);
        EXPECT_NEAR(t.AREA, attesi[k].Area, 1e-9);
        EXPECT_NEAR(t.STERRO, attesi[k].Sterro, 1e-9);
        EXPECT_NEAR(t.RIPORTO, attesi[k].Riporto, 1e-9);
        area += t.AREA, volume += t.STERRO + t.RIPORTO;
    }
    // Splitting must keep the totals of the whole triangle: area 50 and volume 50 * (-1 + 1 + 1) /
    // 3 = 50/3.
    EXPECT_NEAR(area, 50, 1e-9);
    EXPECT_NEAR(volume, 50.0 / 3, 1e-9);
}

TEST(SpezzaTriangoliLineaZero, PezziSenzaCambioDiSegnoOQuotaIgnota) {
    // Three pieces that must stay whole: one above zero throughout, one with a side lying on zero
    // and one with an unknown elevation.
    std::vector<PezzoScomposto> pezzi{
        Pezzo(0, 0, 0, 1, 10, 0, 0, 2, 0, 10, 0, 3),
        Pezzo(0, 0, 0, 0, 10, 0, 0, 0, 0, 10, 0, -3),
        Pezzo(0, 0, 0, QuotaSconosciuta, 10, 0, 0, 2, 0, 10, 0, 3),
    };
    SpezzaTriangoliLineaZero(pezzi);
    ASSERT_EQ(pezzi.size(), 3u);
    // The mean difference is (1 + 2 + 3) / 3 = 2 over an area of 50. The second piece has a mean
    // of (0 + 0 - 3) / 3 = -1 and gives -50.
    EXPECT_NEAR(pezzi[0].T.RIPORTO, 100, 1e-9);
    EXPECT_EQ(pezzi[0].T.STERRO, 0);
    EXPECT_EQ(pezzi[0].T.NZC, 3);
    EXPECT_NEAR(pezzi[1].T.STERRO, -50, 1e-9);
    // One unknown elevation is enough to leave area, volume and differences at 0, even at vertices
    // where both elevations are known.
    EXPECT_EQ(pezzi[2].T.AREA, 0);
    EXPECT_EQ(pezzi[2].T.RIPORTO, 0);
    EXPECT_EQ(pezzi[2].T.NZB, 0);
}

TEST_F(ScomposizioneModelli, UnTriangoloTagliatoDallaLineaZero) {
    Punto("1", 0, 0), Punto("2", 10, 0), Punto("3", 0, 10);
    Triangolo("QUOTA", 0, 0, 0, 10, 0, 0, 0, 10, 0);
    Triangolo("QUOTA1", 0, 0, -1, 10, 0, 1, 0, 10, 1);
    // Saving first puts the rows just written on disk, so the bytes compared after the
    // decomposition include them.
    const QMap<QString, QByteArray> prima = [&] {
        Triangoli.Salva(), Punti.Salva();
        QMap<QString, QByteArray> file;
        for (const char* e : {".vew", ".vet", ".vec", ".vep", ".ver", ".veg", ".vef"})
            file[e] = ContenutoFile(RisolviPercorso(Lavori(QString("CORR") + e)));
        return file;
    }();
    ASSERT_EQ(Scomponi(), ScomposizioneFatta);
    EXPECT_EQ(Ui.Messaggi.back().Testo, "Lavoro creato correttamente");
    EXPECT_EQ(GlobaliLavoro.NomeLavoro, "CORR");
    for (auto i = prima.begin(); i != prima.end(); ++i)
        EXPECT_EQ(ContenutoFile(RisolviPercorso(Lavori("CORR" + i.key()))), i.value())
            << i.key().toStdString();

    std::map<QString, Somme> somme = SommeNuovo();
    // The zero line from (5, 0) to (0, 5) leaves one cut triangle of 12.5 and two fill triangles,
    // 37.5 together, in each model. The two models cover the same ground, so nothing is left for
    // QUOTA3 and QUOTA6.
    EXPECT_EQ(somme["QUOTA1"].Righe, 1);
    EXPECT_NEAR(somme["QUOTA1"].Area, 12.5, 1e-6);
    EXPECT_NEAR(somme["QUOTA1"].Sterro, -12.5 / 3, 1e-3);
    EXPECT_EQ(somme["QUOTA2"].Righe, 2);
    EXPECT_NEAR(somme["QUOTA2"].Area, 37.5, 1e-6);
    EXPECT_EQ(somme["QUOTA4"].Righe, 1);
    EXPECT_EQ(somme["QUOTA5"].Righe, 2);
    EXPECT_EQ(somme.count("QUOTA3"), 0u);
    EXPECT_EQ(somme.count("QUOTA6"), 0u);

    // The points: the current job's, then the new ones numbered on.
    std::map<QString, std::pair<double, double>> punti;
    for (const QMap<QString, QString>& r : RecordDaFuori(Lavori("NUOVO.vew")))
        punti[r["NUM"].trimmed()] = {r["EST"].toDouble(), r["NORD"].toDouble()};
    // Three old points and the two ends of the zero line. The pieces of both models share these
    // ends, yet they are stored once.
    ASSERT_EQ(punti.size(), 5u);
    EXPECT_EQ(punti["4"], std::make_pair(0.0, 5.0));
    EXPECT_EQ(punti["5"], std::make_pair(5.0, 0.0));
    // Every vertex name is one of them, and the models are named.
    for (const QString& t : TriangoliDaFuori(Lavori("NUOVO.vet")))
        for (const QString& nome : t.split(','))
            EXPECT_TRUE(punti.count(nome.trimmed())) << t.toStdString();
    EXPECT_EQ(LeggiNomeModello("NUOVO", "QUOTA1"), "S1_Scavo");
    EXPECT_EQ(LeggiNomeModello("NUOVO", "QUOTA6"), "S2_NNComuni");
    EXPECT_EQ(FileIni(Lavori("NUOVO.VEN")).LeggiIntero("SCOMPOSIZIONE", "Eseguita", 0), 1);
}

// The decomposition failing at each of its file steps in the jobs folder in turn, CORR opened
// again after each: the new job's tables, its settings file and its record in the jobs archive
// are all there or none; CORR stays byte for byte.
TEST_F(ScomposizioneModelli, UnGuastoAOgniPassoLasciaIlNuovoLavoroAssenteOIntero) {
    Punto("1", 0, 0), Punto("2", 10, 0), Punto("3", 0, 10);
    Triangolo("QUOTA", 0, 0, 0, 10, 0, 0, 0, 10, 0);
    Triangolo("QUOTA1", 0, 0, -1, 10, 0, 1, 0, 10, 1);
    // The tables are closed before the folder is read, so the first picture holds the finished
    // files and the decomposition finds them free.
    ASSERT_TRUE(Triangoli.Chiudi());
    ASSERT_TRUE(Punti.Chiudi());
    const QMap<QString, QByteArray> prima = ContenutoCartella(GlobaliLavoro.CartellaLavori);
    const QMap<QString, QByteArray> dopo = GuastoAOgniPasso("CORR", [] {
        return ScomponiModelli("QUOTA", "QUOTA1",
                               {"NUOVO",
                                {"S1_Scavo", "S1_Riporto", "S1_NNComuni", "S2_Scavo", "S2_Riporto",
                                 "S2_NNComuni"}}) == ScomposizioneFatta;
    });
    // Once a run has gone through, the folder may differ in the new job's files and in the jobs
    // archive, and in nothing else.
    EXPECT_EQ(DifferenzeCartella(prima, dopo),
              (QStringList{"DTMWORK.DBW", "NUOVO.VEN", "NUOVO.VEW", "NUOVO.vec", "NUOVO.vef",
                           "NUOVO.veg", "NUOVO.vep", "NUOVO.vet"}));
    // The rows are sorted because their order in the table is not what is being checked: one cut
    // and two fill triangles per model.
    QStringList modelli = RecordUnitiDaFuori(Lavori("NUOVO.vet"), {"QUOTA"}, "");
    modelli.sort();
    EXPECT_EQ(modelli, (QStringList{"QUOTA1", "QUOTA2", "QUOTA2", "QUOTA4", "QUOTA5", "QUOTA5"}));
    EXPECT_EQ(RecordDaFuori(Lavori("NUOVO.vew")).size(), 5);
    EXPECT_EQ(LeggiNomeModello("NUOVO", "QUOTA4"), "S2_Scavo");
    EXPECT_EQ(FileIni(Lavori("NUOVO.VEN")).LeggiIntero("SCOMPOSIZIONE", "Eseguita", 0), 1);
}

// Model 1 level at 100, model 2 rising 0.1 a metre East and crossing it along x = 8.
double Orizzontale(double, double) {
    return 100;
}
double Inclinato(double x, double) {
    return 100 + 0.1 * (x - 8);
}

TEST_F(ScomposizioneModelli, ConservazioneDeiVolumi) {
    // Cells of 5 metres against cells of 4, with opposite diagonals, so the sides of the two
    // models cross in many places and the totals have to survive many small pieces.
    Griglia("QUOTA", 0, 0, 20, 5, false, Orizzontale);
    Griglia("QUOTA1", 0, 0, 20, 4, true, Inclinato);
    ASSERT_EQ(Scomponi(), ScomposizioneFatta);
    std::map<QString, Somme> s = SommeNuovo();
    // Each row's volume is stored to the millimetre.
    for (const char* q : {"QUOTA1", "QUOTA4"}) {
        // West of x = 8 the depth falls from 0.8 to 0, a mean of 0.4 over 8 * 20 = 160 square
        // metres: 64 of cut. East of it the height grows from 0 to 1.2, a mean of 0.6 over 240:
        // 144 of fill. Rounding costs up to half a thousandth per row, so the tolerance grows with
        // the rows.
        EXPECT_NEAR(s[q].Sterro, -64, 5e-4 * s[q].Righe) << q;
        EXPECT_EQ(s[q].Riporto, 0) << q;
        EXPECT_NEAR(s[q].Area, 160, 160e-9) << q;
    }
    for (const char* q : {"QUOTA2", "QUOTA5"}) {
        EXPECT_NEAR(s[q].Riporto, 144, 5e-4 * s[q].Righe) << q;
        EXPECT_EQ(s[q].Sterro, 0) << q;
        EXPECT_NEAR(s[q].Area, 240, 240e-9) << q;
    }
    EXPECT_EQ(s.count("QUOTA3"), 0u);
    EXPECT_EQ(s.count("QUOTA6"), 0u);
    // The engine on the new job's models.
    for (const auto& [a, b, sterro, riporto] :
         {std::tuple{"QUOTA1", "QUOTA4", -64.0, 0.0}, std::tuple{"QUOTA2", "QUOTA5", 0.0, 144.0}}) {
        // QUOTA1 and QUOTA4 cover the same ground with the elevations of the first and the second
        // model, so the volume between them must again be the cut; QUOTA2 and QUOTA5 do the same
        // for the fill.
        PezziVolume pezzi;
        ASSERT_EQ(CalcolaVolumiTraModelli(a, b, "NUOVO", nullptr, {}, {}, pezzi), 0);
        EXPECT_NEAR(pezzi.Totali().Sterro, sterro, 64e-6) << a;
        EXPECT_NEAR(pezzi.Totali().Riporto, riporto, 144e-6) << a;
    }
}

TEST_F(ScomposizioneModelli, RicompostiConLeQuoteDellAltroModello) {
    Griglia("QUOTA", 0, 0, 20, 5, false, Orizzontale);
    Griglia("QUOTA1", 0, 0, 20, 4, true, Inclinato);
    ASSERT_EQ(Scomponi(), ScomposizioneFatta);
    // Every row carries the other model's elevations and the differences, recomposed or not.
    int righe = 0;
    for (const QMap<QString, QString>& r : RecordDaFuori(Lavori("NUOVO.vet"))) {
        if (r["QUOTA"] != "QUOTA1")
            continue;
        ++righe;
        for (const char* v : {"A", "B", "C"}) {
            const double x = r[QString("X") + v].toDouble(), y = r[QString("Y") + v].toDouble();
            // The other model's elevations are numbered where the vertices have letters: ZR1
            // belongs to A, ZR2 to B and ZR3 to C.
            const QString k = QString(v == QString("A") ? "1" : v == QString("B") ? "2" : "3");
            EXPECT_NEAR(r["ZR" + k].toDouble(), Inclinato(x, y), 1e-3);
            EXPECT_NEAR(r[QString("NZ") + v].toDouble(), Inclinato(x, y) - 100, 1e-3);
        }
    }
    // Without this the test would pass even if no QUOTA1 row existed and the loop had compared
    // nothing.
    EXPECT_GT(righe, 0);
}

TEST_F(ScomposizioneModelli, TriangoloInParteScavatoEInParteScopertoNonSiRicompone) {
    // Model 2 a metre below model 1 over the western half only.
    Griglia("QUOTA", 0, 0, 20, 20, false, Orizzontale);
    Triangolo("QUOTA1", 0, 0, 99, 10, 0, 99, 10, 20, 99);
    Triangolo("QUOTA1", 0, 0, 99, 10, 20, 99, 0, 20, 99);
    ASSERT_EQ(Scomponi(), ScomposizioneFatta);
    std::map<QString, Somme> s = SommeNuovo();
    // Both triangles of model 1 reach across x = 10, so each is dug on one side and uncovered on
    // the other. Put together again whole, they would bring 400 square metres into one group in
    // place of 200 in each. The cut is 200 square metres, one metre deep.
    EXPECT_NEAR(s["QUOTA1"].Area, 200, 1e-9);
    EXPECT_NEAR(s["QUOTA1"].Sterro, -200, 1e-3 * s["QUOTA1"].Righe);
    EXPECT_NEAR(s["QUOTA3"].Area, 200, 1e-9);
    EXPECT_NEAR(s["QUOTA4"].Area, 200, 1e-9);
    EXPECT_EQ(s.count("QUOTA6"), 0u);
}

TEST_F(ScomposizioneModelli, VerticeVicinoNonRaddoppiaIlTriangolo) {
    // Model 2's corner 5 mm inside model 1's is not inserted: the part of model 1 outside
    // model 2 is the two slivers beside it (0.025 m2 each), never the whole triangle again.
    Triangolo("QUOTA", 0, 0, 0, 10, 0, 0, 0, 10, 0);
    Triangolo("QUOTA1", 0.005, 0.005, 0, 10, 0, 0, 0, 10, 0);
    ASSERT_EQ(Scomponi(), ScomposizioneFatta);
    std::map<QString, Somme> s = SommeNuovo();
    // Both models lie at 0, so their common part is neither cut nor fill and joins the uncovered
    // slivers in QUOTA3, 50 in total. Counting the whole triangle once more would give about 100.
    EXPECT_LE(s["QUOTA3"].Area, 50);
    EXPECT_GT(s["QUOTA3"].Area, 49.9);
    // A point where a sliver is cut off by the line of model 2's side is stored to the
    // millimetre.
    EXPECT_NEAR(s["QUOTA3"].Area, 50, 50e-6);
    // Model 2 lacks the two slivers: 50 - 2 * (10 * 0.005 / 2) = 49.95.
    EXPECT_NEAR(s["QUOTA6"].Area, 49.95, 50e-6);
    EXPECT_TRUE(Ui.Righe.filter("scartat").isEmpty()) << Ui.Righe.join('\n').toStdString();
}

TEST_F(ScomposizioneModelli, ScheggeDiUnMillimetroConservate) {
    // Model 2's corner 1 mm inside model 1's, with coordinates stored to the millimetre: the
    // slivers beside it (0.005 m2 each) keep their three distinct points and stay.
    StatoCAD.PrecisioneCoordinate = 3;
    Triangolo("QUOTA", 0, 0, 0, 10, 0, 0, 0, 10, 0);
    Triangolo("QUOTA1", 0.001, 0.001, 0, 10, 0, 0, 0, 10, 0);
    ASSERT_EQ(Scomponi(), ScomposizioneFatta);
    std::map<QString, Somme> s = SommeNuovo();
    EXPECT_NEAR(s["QUOTA3"].Area, 50, 50e-9);
    // The same sum with a corner 1 mm inside: 50 - 2 * (10 * 0.001 / 2) = 49.99.
    EXPECT_NEAR(s["QUOTA6"].Area, 49.99, 50e-9);
    EXPECT_TRUE(Ui.Righe.filter("scartat").isEmpty()) << Ui.Righe.join('\n').toStdString();
}

TEST_F(ScomposizioneModelli, ScheggeTraQuadratiSpostatiDiPochiMillimetri) {
    // Model 2 is model 1's square moved 5 mm East and 3 mm North, below it West of x = 15
    // and above it East. Every crossing falls on a millimetre, as stored. The areas and
    // volumes are shapely's (intersection, difference, split at x = 15, linear integrals).
    Griglia("QUOTA", 0, 0, 30, 30, false, Orizzontale);
    Griglia("QUOTA1", 0.005, 0.003, 30, 30, false, [](double x, double) { return 85 + x; });
    ASSERT_EQ(Scomponi(), ScomposizioneFatta);
    std::map<QString, Somme> s = SommeNuovo();
    // The common part is 29.997 high and runs from x = 0.005 to 30. West of 15 it measures 14.995
    // * 29.997 = 449.805015, East of it 15 * 29.997 = 449.955, and 900 less both leaves 0.239985
    // outside. The height difference is x - 15, so the fill is 15 * 15 / 2 * 29.997 = 3374.6625.
    const struct {
        const char* Quota;
        double Area, Volume;
    } attesi[] = {
        {"QUOTA1", 449.80501499999997, -3372.4130999625013},
        {"QUOTA2", 449.955, 3374.6625000000004},
        {"QUOTA3", 0.23998499999993328, 0},
        {"QUOTA4", 449.80501499999997, -3372.4130999625013},
        {"QUOTA5", 449.955, 3374.6625000000004},
        {"QUOTA6", 0.23998499999993328, 0},
    };
    for (const auto& a : attesi) {
        SCOPED_TRACE(a.Quota);
        EXPECT_NEAR(s[a.Quota].Area, a.Area, 900e-9);
        // Each row's volume is stored to the millimetre.
        EXPECT_NEAR(s[a.Quota].Sterro + s[a.Quota].Riporto, a.Volume,
                    3374e-6 + 5e-4 * s[a.Quota].Righe);
    }
    // The three groups of a model must cover its square of 30 by 30 once, with no gap and no
    // overlap.
    EXPECT_NEAR(s["QUOTA1"].Area + s["QUOTA2"].Area + s["QUOTA3"].Area, 900, 900e-6);
    EXPECT_NEAR(s["QUOTA4"].Area + s["QUOTA5"].Area + s["QUOTA6"].Area, 900, 900e-6);
    EXPECT_TRUE(Ui.Righe.filter("scartat").isEmpty()) << Ui.Righe.join('\n').toStdString();
}

TEST_F(ScomposizioneModelli, ModelliSovrappostiInParte) {
    Griglia("QUOTA", 0, 0, 20, 5, false, Orizzontale);
    Griglia("QUOTA1", 10, 0, 20, 4, true, Inclinato);
    ASSERT_EQ(Scomponi(), ScomposizioneFatta);
    std::map<QString, Somme> s = SommeNuovo();
    // The models share x from 10 to 20, where model 2 is above model 1 throughout. The mean
    // difference is 0.1 * (15 - 8) = 0.7 over 200 square metres, which makes 140 of fill and no
    // cut.
    for (const char* q : {"QUOTA2", "QUOTA5"}) {
        EXPECT_NEAR(s[q].Area, 200, 200e-9) << q;
        EXPECT_NEAR(s[q].Riporto, 140, 5e-4 * s[q].Righe) << q;
    }
    for (const char* q : {"QUOTA3", "QUOTA6"})
        EXPECT_NEAR(s[q].Area, 200, 200e-9) << q;
    EXPECT_NEAR(s["QUOTA1"].Area + s["QUOTA2"].Area + s["QUOTA3"].Area, 400, 400e-9);
    EXPECT_NEAR(s["QUOTA4"].Area + s["QUOTA5"].Area + s["QUOTA6"].Area, 400, 400e-9);
}

TEST_F(ScomposizioneModelli, SuperficiUgualiSalvoUnVertice) {
    // Two squares of the same plane; model 2 raises the vertex at (10, 10) only.
    auto piano = [](double x, double y) { return 50 + 0.01 * x + 0.02 * y; };
    const double xs[] = {0, 10, 20};
    for (double x0 : {0.0, 10.0})
        for (double y0 : {0.0, 10.0}) {
            for (const char* m : {"QUOTA", "QUOTA1"}) {
                auto z = [&](double x, double y) {
                    // The comparison with 10 is exact, which works because the corners are sums of
                    // whole numbers.
                    return piano(x, y) + (QString(m) == "QUOTA1" && x == 10 && y == 10 ? 1 : 0);
                };
                const double x1 = x0 + 10, y1 = y0 + 10;
                Triangolo(m, x0, y0, z(x0, y0), x1, y0, z(x1, y0), x1, y1, z(x1, y1));
                Triangolo(m, x0, y0, z(x0, y0), x1, y1, z(x1, y1), x0, y1, z(x0, y1));
            }
        }
    (void)xs;
    ASSERT_EQ(Scomponi(), ScomposizioneFatta);
    std::map<QString, Somme> s = SommeNuovo();
    // The triangles away from the raised vertex are flat: not cut, not fill.
    EXPECT_EQ(s.count("QUOTA1"), 0u);
    // With rising diagonals six of the eight triangles of a model touch (10, 10) and become fill.
    // The other two, at the corners (20, 0) and (0, 20), are equal in both models and go to the
    // third group.
    EXPECT_EQ(s["QUOTA3"].Righe, s["QUOTA6"].Righe);
    EXPECT_GT(s["QUOTA3"].Righe, 0);
    EXPECT_NEAR(s["QUOTA2"].Area + s["QUOTA3"].Area, 400, 1e-6);
    EXPECT_NEAR(s["QUOTA2"].Riporto, s["QUOTA5"].Riporto, 1e-9);
    EXPECT_GT(s["QUOTA2"].Riporto, 0);
    EXPECT_EQ(s["QUOTA3"].Riporto + s["QUOTA3"].Sterro, 0);
}

TEST_F(ScomposizioneModelli, ModelloSenzaTriangoli) {
    Triangolo("QUOTA", 0, 0, 0, 10, 0, 0, 0, 10, 0);
    Triangoli.Salva();
    // The archive is copied beforehand to show that a refused decomposition leaves no record of
    // the new job in it, just as it leaves no table.
    const QByteArray archivio = ContenutoFile(ArchivioLavori());
    ASSERT_EQ(Scomponi(), ScomposizioneModello2Vuoto);
    EXPECT_EQ(Ui.Messaggi.back().Testo,
              "Attenzione: lo strato/modello QUOTA1 non contiene triangoli");
    EXPECT_FALSE(QFile::exists(Lavori("NUOVO.vew")));
    EXPECT_EQ(ContenutoFile(ArchivioLavori()), archivio);
}

TEST_F(ScomposizioneModelli, LavoroEArchivioInaccessibili) {
    Triangolo("QUOTA", 0, 0, 0, 10, 0, 0, 0, 10, 0);
    Triangolo("QUOTA1", 0, 0, 1, 10, 0, 1, 0, 10, 1);
    // A second open table on the same file stands for another user: while it is open the
    // decomposition cannot get at the file.
    Tabella bloccata;
    ASSERT_TRUE(bloccata.Apri(ArchivioLavori()));
    // The result is the same one an empty second model gives, so the message is what tells the two
    // cases apart.
    ASSERT_EQ(Scomponi(), ScomposizioneModello2Vuoto);
    EXPECT_EQ(Ui.Messaggi.back().Testo,
              "Attenzione: impossibile accedere all'archivio dei lavori (3)");
    bloccata.Chiudi();
    EXPECT_FALSE(QFile::exists(Lavori("NUOVO.vew")));
    ASSERT_TRUE(bloccata.Apri(Lavori("CORR.vet")));
    // The second call finds Triangoli and Punti closed already, so Scomponi also needs Chiudi to
    // succeed on a closed table.
    EXPECT_EQ(Scomponi(), ScomposizioneSenzaLavoro);
    EXPECT_EQ(Ui.Messaggi.back().Testo, "Attenzione: impossibile accedere al lavoro");
    bloccata.Chiudi();
    EXPECT_FALSE(QFile::exists(Lavori("NUOVO.vew")));
}

TEST_F(ScomposizioneModelli, EscDopoLaCreazioneTogliIlLavoro) {
    Punto("1", 0, 0), Punto("2", 10, 0), Punto("3", 0, 10);
    Triangolo("QUOTA", 0, 0, 0, 10, 0, 0, 0, 10, 0);
    Triangolo("QUOTA1", 0, 0, -1, 10, 0, 1, 0, 10, 1);
    // Esc arrives while triangles are being saved, when the new job already exists, and the queued
    // answer confirms the question. The job's files must then be removed again.
    Ui.EscInFase = "Salvataggio triangoli su nuovo lavoro...";
    Ui.Risposte.enqueue(IDYES);
    ASSERT_EQ(Scomponi(), ScomposizioneInterrotta);
    EXPECT_EQ(Ui.Messaggi.back().Testo, "Terminare l'operazione?");
    EXPECT_TRUE(QDir(GlobaliLavoro.CartellaLavori).entryList({"NUOVO*"}).isEmpty());
    Tabella archivio;
    ASSERT_TRUE(archivio.Apri(ArchivioLavori()));
    // A record taken out of the archive may still be there, marked as deleted, so a row counts as
    // the new job's only if it is not marked.
    for (int r = 0; r < archivio.ContaRecord(); ++r)
        EXPECT_TRUE(archivio.Cancellato(r) ||
                    archivio.LeggiTesto(r, "NOME").trimmed().toUpper() != "NUOVO");
}

TEST_F(ScomposizioneModelli, NomiDiPuntoNonNumerici) {
    Punto("A7", 0, 0), Punto("12", 10, 0), Punto("3.5", 0, 10), Punto("", 3, 3);
    Triangolo("QUOTA", 0, 0, 0, 10, 0, 0, 0, 10, 0);
    Triangolo("QUOTA1", 0, 0, -1, 10, 0, 1, 0, 10, 1);
    ASSERT_EQ(Scomponi(), ScomposizioneFatta);
    QStringList nomi;
    for (const QMap<QString, QString>& r : RecordDaFuori(Lavori("NUOVO.vew")))
        nomi << r["NUM"].trimmed();
    // The old points keep their order and names, the empty one included. New numbers go on from
    // 12, the highest whole number; A7 and 3.5 do not affect them.
    EXPECT_EQ(nomi, QStringList({"A7", "12", "3.5", "", "13", "14"}));
}

// The overlay with the decomposition's rules, on a list.
class SovrapposizioneScomposizione : public ScomposizioneModelli {
  protected:
    // Both models go into one list, told apart by QUOTA, and the job name stays empty because no
    // table is read for them. The result is checked with EXPECT because ASSERT cannot be used in a
    // function that returns a value. The points read along with the pieces are dropped.
    std::vector<ITri> Pezzi(const std::vector<ITri>& triangoli) {
        RegoleSovrapposizione regole;
        regole.FusioneAffinamento = regole.FusionePoligono = 0.01;
        regole.AngoloAlLatoOpposto = true;
        PezziVolume pezzi;
        EXPECT_EQ(
            CalcolaVolumiTraModelli("QUOTA1", "QUOTA2", "", &triangoli, {}, {}, pezzi, regole), 0);
        std::vector<Volumi::IPunti> punti;
        std::vector<ITri> lista;
        LeggiPezziVolume(pezzi, punti, lista);
        return lista;
    }

    // A level triangle of the given model, with the same elevation z at its three vertices.
    static ITri T(const char* q, double xa, double ya, double xb, double yb, double xc, double yc,
                  double z = 0) {
        ITri t;
        t.QUOTA = q;
        t.XA = xa, t.YA = ya, t.ZA = z, t.XB = xb, t.YB = yb, t.ZB = z, t.XC = xc, t.YC = yc,
        t.ZC = z;
        return t;
    }
};

TEST_F(SovrapposizioneScomposizione, TriangoliUguali) {
    const std::vector<ITri> p =
        Pezzi({T("QUOTA1", 0, 0, 10, 0, 0, 10), T("QUOTA2", 0, 0, 10, 0, 0, 10, 1)});
    // Equal triangles must give a single piece, with no slivers along the shared sides: 50 square
    // metres one metre high.
    ASSERT_EQ(p.size(), 1u);
    EXPECT_NEAR(p[0].RIPORTO, 50, 1e-9);
}

TEST_F(SovrapposizioneScomposizione, ModelloInteramenteAEst) {
    const std::vector<ITri> p =
        Pezzi({T("QUOTA1", 100, 0, 110, 0, 100, 10), T("QUOTA1", 110, 0, 110, 10, 100, 10),
               T("QUOTA2", 0, 0, 10, 0, 0, 10)});
    // Nothing overlaps, so the three triangles come back whole. The first two belong to model 1
    // and have an unknown elevation where model 2's would be.
    ASSERT_EQ(p.size(), 3u);
    for (size_t k = 0; k < 2; ++k) {
        EXPECT_EQ(p[k].ZR1, QuotaSconosciuta);
        EXPECT_EQ(p[k].ZR3, QuotaSconosciuta);
    }
}

TEST_F(SovrapposizioneScomposizione, PezziDelPrimoModelloNeCopronoLArea) {
    // Model 2 reaches into side BC of the triangle of model 1 with one corner.
    const std::vector<ITri> p =
        Pezzi({T("QUOTA1", 0, 0, 10, 0, 0, 10), T("QUOTA2", 4, 4, 20, 5, 5, 20)});
    double area = 0;
    // Pieces covered by model 2 alone have no elevation of model 1 in ZA, so the comparison with 0
    // picks out the pieces of model 1. Their areas must add up to its whole triangle.
    for (const ITri& t : p)
        if (t.ZA == 0)
            area += std::abs((t.XB - t.XA) * (t.YC - t.YA) - (t.XC - t.XA) * (t.YB - t.YA)) / 2;
    EXPECT_NEAR(area, 50, 1e-9);
}

TEST_F(SovrapposizioneScomposizione, VerticeVicinoNonInserito) {
    // A vertex of model 2 0.005 from a vertex of model 1 refines neither model, where the
    // volume computation's millimetre would cut model 1's triangle in three.
    ASSERT_EQ(CreaTabellaDaStruct("PIANI", Lavori("CORR.vep")), 0);
    Tabella registro;
    ASSERT_TRUE(registro.Apri(Lavori("CORR.vep")));
    const int riga = registro.Aggiungi();
    const std::vector<ITri> triangoli{T("QUOTA1", 0, 0, 10, 0, 0, 10),
                                      T("QUOTA2", 0.005, 0.005, 10, 0, 0, 10)};
    // The two corners are 0.005 * 1.414 = 0.0071 apart. That is within 0.01, so the vertex is
    // merged and the triangle stays one, but beyond 0.001, so the vertex is inserted and makes
    // three. Model 2 remains one triangle either way, as model 1's corner lies outside it.
    for (const auto& [fusione, attesi] : {std::pair{0.01, 1.0}, std::pair{0.001, 3.0}}) {
        RegoleSovrapposizione regole;
        regole.FusioneAffinamento = fusione;
        PezziVolume pezzi;
        ASSERT_EQ(CalcolaVolumiTraModelli("QUOTA1", "QUOTA2", "", &triangoli, {}, {&registro, riga},
                                          pezzi, regole),
                  0);
        EXPECT_EQ(registro.LeggiReale(riga, "TRIANG_A"), attesi) << fusione;
        EXPECT_EQ(registro.LeggiReale(riga, "TRIANG_B"), 1) << fusione;
    }
}

} // namespace
