// The placement of a scanned map from three corners of an axis-aligned rectangle, against
// placements known beforehand and against the refusals of figures that fix none.
#include "cad/raster/CADImmagineCalibra3P.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADImmaginiRaster.h"

#include <cmath>
#include <numbers>

#include <QPointF>
#include <QTransform>

#include <gtest/gtest.h>

namespace {

using PuntiNoti = std::array<InfoImgPtCal, 3>;

PuntiNoti PixelCalibrati(double x1, double y1, double x2, double y2, double x3, double y3) {
    PuntiNoti p;
    p[0].XImmagine = x1, p[0].YImmagine = y1;
    p[1].XImmagine = x2, p[1].YImmagine = y2;
    p[2].XImmagine = x3, p[2].YImmagine = y3;
    return p;
}

// A picture placed with its lower-left corner at (origineE, origineN), turned clockwise by
// `alfaGon`, `scala` drawing units per pixel: the pixel of a world point.
struct Collocazione {
    double OrigineE, OrigineN, AlfaGon, Scala;
    void PixelDi(double e, double n, double& x, double& y) const {
        const double a = AlfaGon * std::numbers::pi / 200;
        const double de = e - OrigineE, dn = n - OrigineN;
        x = (de * std::cos(a) - dn * std::sin(a)) / Scala;
        y = (de * std::sin(a) + dn * std::cos(a)) / Scala;
    }
};

// A picture of that size placed where a three-point calibration puts it.
InfoImmagini Collocata(const RisultatoTrePunti& r, int larghezza, int altezza) {
    InfoImmagini im;
    im.Larghezza = larghezza;
    im.Altezza = altezza;
    im.OrigineE = r.OrigineE;
    im.OrigineN = r.OrigineN;
    im.ScalaE = r.ScalaE;
    im.ScalaN = r.ScalaN;
    im.Rotazione = RotazioneDaAlfa(r.AlfaGon) * 10000;
    return im;
}

} // namespace

// The unrotated sheet worked by hand: P1 (100,100), P2 (1100,100), P3 (1100,600) on the
// picture, P1 at N 5000 E 2000 and P3 at N 5100 E 2200: 1000 px for 200 m east, 500 px for
// 100 m north, and the corner 100 px = 20 m left of and below P1.
TEST(CalibrazioneTrePunti, FoglioDirittoCalcolatoAMano) {
    const RisultatoTrePunti r = CalcolaParametriTrePunti(
        PixelCalibrati(100, 100, 1100, 100, 1100, 600), 5000, 2000, 5100, 2200);
    ASSERT_EQ(r.Esito, EsitoTrePunti::Calcolata);
    EXPECT_NEAR(r.AlfaGon, 0, 1e-12);
    EXPECT_NEAR(r.ScalaE, 0.2, 1e-12);
    EXPECT_NEAR(r.ScalaN, 0.2, 1e-12);
    EXPECT_NEAR(r.OrigineE, 1980, 1e-9);
    EXPECT_NEAR(r.OrigineN, 4980, 1e-9);
    EXPECT_NEAR(RotazioneDaAlfa(r.AlfaGon), std::numbers::pi / 2, 1e-12);
}

// Pictures placed beforehand (turned 10, 150 and 350 gon, and 0, at 0.25 m a pixel, on the
// national grid too): the three corners' pixels, read back from that placement, give it back.
TEST(CalibrazioneTrePunti, CollocazioniNoteRitrovate) {
    const Collocazione casi[] = {{1000, 2000, 10, 0.25},
                                 {1000, 2000, 150, 0.25},
                                 {1000, 2000, 350, 0.25},
                                 {1500000.5, 5000000.25, 350, 0.25},
                                 {-30, 40, 0, 0.25}};
    for (const Collocazione& c : casi) {
        // The rectangle's corners in the world: P1 least, P2 east of it, P3 greatest.
        const double e1 = c.OrigineE + 40, n1 = c.OrigineN + 30;
        const double e3 = e1 + 120, n3 = n1 + 70;
        PuntiNoti p;
        c.PixelDi(e1, n1, p[0].XImmagine, p[0].YImmagine);
        c.PixelDi(e3, n1, p[1].XImmagine, p[1].YImmagine);
        c.PixelDi(e3, n3, p[2].XImmagine, p[2].YImmagine);
        const RisultatoTrePunti r = CalcolaParametriTrePunti(p, n1, e1, n3, e3);
        ASSERT_EQ(r.Esito, EsitoTrePunti::Calcolata) << c.AlfaGon;
        EXPECT_NEAR(r.AlfaGon, c.AlfaGon, 1e-9) << c.AlfaGon;
        EXPECT_NEAR(r.ScalaE, c.Scala, 1e-9) << c.AlfaGon;
        EXPECT_NEAR(r.ScalaN, c.Scala, 1e-9) << c.AlfaGon;
        EXPECT_NEAR(r.OrigineE, c.OrigineE, 1e-9) << c.AlfaGon;
        EXPECT_NEAR(r.OrigineN, c.OrigineN, 1e-9) << c.AlfaGon;
    }
}

// Figures that fix no placement are refused instead of giving a scale of 0, a division by
// zero or a turn of 100 gon taken from a direction of no length; picture points closer than
// half a pixel, or a point less than half a pixel off the line through the other two, are
// refused naming them, and so are picks taken clockwise, which only a mirrored picture fits,
// and a P3 that is not north-east of P1.
TEST(CalibrazioneTrePunti, FigureSenzaCollocazioneRifiutate) {
    const PuntiNoti buoni = PixelCalibrati(100, 100, 1100, 100, 1100, 600);
    const struct {
        const char* caso;
        PuntiNoti punti;
        double n1, e1, n3, e3;
        EsitoTrePunti esito;
    } casi[] = {
        {"nulla scritto", buoni, 0, 0, 0, 0, EsitoTrePunti::TuttiZero},
        {"stesso Est", buoni, 5000, 2000, 5100, 2000, EsitoTrePunti::AssiNonDistinti},
        {"stesso Nord", buoni, 5000, 2000, 5000, 2200, EsitoTrePunti::AssiNonDistinti},
        {"P2 su P1", PixelCalibrati(100, 100, 100, 100, 1100, 600), 5000, 2000, 5100, 2200,
         EsitoTrePunti::P1P2Coincidenti},
        {"P2 a 0.4 px da P1", PixelCalibrati(100, 100, 100.3, 99.8, 1100, 600), 5000, 2000, 5100,
         2200, EsitoTrePunti::P1P2Coincidenti},
        {"P1 su P3", PixelCalibrati(100, 100, 1100, 100, 100, 100), 5000, 2000, 5100, 2200,
         EsitoTrePunti::P1P3Coincidenti},
        {"P3 su P2", PixelCalibrati(100, 100, 1100, 100, 1100, 100), 5000, 2000, 5100, 2200,
         EsitoTrePunti::P2P3Coincidenti},
        {"tutti su un pixel", PixelCalibrati(7, 7, 7, 7, 7, 7), 5000, 2000, 5100, 2200,
         EsitoTrePunti::P1P2Coincidenti},
        {"P3 sulla retta P1-P2", PixelCalibrati(100, 100, 1100, 100, 1600, 100), 5000, 2000, 5100,
         2200, EsitoTrePunti::Allineati},
        {"P3 tra P1 e P2", PixelCalibrati(100, 100, 1100, 100, 600, 100), 5000, 2000, 5100, 2200,
         EsitoTrePunti::Allineati},
        {"allineati obliqui", PixelCalibrati(100, 100, 1100, 600, 2100, 1100), 5000, 2000, 5100,
         2200, EsitoTrePunti::Allineati},
        {"P3 a 0.4 px dalla retta", PixelCalibrati(100, 100, 1100, 100, 2100, 100.4), 5000, 2000,
         5100, 2200, EsitoTrePunti::Allineati},
        {"P3 sopra P1", PixelCalibrati(100, 100, 1100, 100, 100, 600), 5000, 2000, 5100, 2200,
         EsitoTrePunti::RettangoloDegenere},
        // No turn with positive scales takes these onto their real places.
        {"presi in senso orario", PixelCalibrati(200, 1450, 2200, 1450, 2200, 150), 5034400,
         1512300, 5034586.4098, 1512370.3704, EsitoTrePunti::Orari},
        {"orari e ruotati", PixelCalibrati(100, 100, 100, 1100, 600, 1100), 5000, 2000, 5100, 2200,
         EsitoTrePunti::Orari},
        {"P3 a sud-ovest di P1", buoni, 5100, 2200, 5000, 2000, EsitoTrePunti::P3NonANordEst},
        {"P3 a nord-ovest di P1", buoni, 5000, 2200, 5100, 2000, EsitoTrePunti::P3NonANordEst},
        {"P3 a sud-est di P1", buoni, 5100, 2000, 5000, 2200, EsitoTrePunti::P3NonANordEst},
    };
    for (const auto& c : casi)
        EXPECT_EQ(CalcolaParametriTrePunti(c.punti, c.n1, c.e1, c.n3, c.e3).Esito, c.esito)
            << c.caso;
    // A rectangle one pixel tall is still one.
    EXPECT_EQ(CalcolaParametriTrePunti(PixelCalibrati(100, 100, 1100, 100, 1100, 101), 5000, 2000,
                                       5100, 2200)
                  .Esito,
              EsitoTrePunti::Calcolata);
}

// Sheets whose East and North pixel sizes differ, and a turned one: the placement's four
// corners against GDAL's affine through the same three points (P2 at the North of P1 and the
// East of P3), which passes through them exactly. Reference corners from GDAL 3.6's GCP
// transformer, `gdaltransform -output_xy -order 1 -gcp x H-y E N ...` (pixel, line from the
// top), fed the corner pixels (0 H), (0 0), (W 0), (W H).
TEST(CalibrazioneTrePunti, AngoliComeGdalConScaleDiverse) {
    struct Angolo {
        double E, N;
    };
    const struct {
        const char* Caso;
        int Larghezza, Altezza;
        PuntiNoti Punti;
        double N1, E1, N3, E3;
        double ScalaE, ScalaN;
        Angolo Gdal[4]; // lower-left, upper-left, upper-right, lower-right
    } casi[] = {
        // Pixels 0.2 m wide and 0.2006 m high: the origin was 0.198 m off.
        {"scale 0.2 e 0.2006",
         2000,
         1500,
         PixelCalibrati(600, 400, 1800, 400, 1800, 1300),
         4950080.24,
         680120,
         4950260.78,
         680360,
         0.2,
         0.2006,
         {{680000, 4950000}, {680000, 4950300.9}, {680400, 4950300.9}, {680400, 4950000}}},
        {"scale 0.2 e 0.3, Gauss-Boaga",
         2400,
         1800,
         PixelCalibrati(300, 200, 1500, 200, 1500, 1100),
         5000060,
         1500060,
         5000330,
         1500300,
         0.2,
         0.3,
         {{1500000, 5000000}, {1500000, 5000540}, {1500480, 5000540}, {1500480, 5000000}}},
        // Turned 30 gon with square pixels of 0.25 m.
        {"ruotata 30 gon",
         1000,
         800,
         PixelCalibrati(88.0821839014, 179.5592628609, 515.7653155118, 397.4747027359,
                        388.6479755847, 646.9565295087),
         2030,
         1040,
         2100,
         1160,
         0.25,
         0.25,
         {{1000, 2000},
          {1090.79809994791, 2178.20130483767},
          {1313.549730995, 2064.70367990279},
          {1222.75163104709, 1886.50237506511}}},
    };
    for (const auto& caso : casi) {
        const RisultatoTrePunti r =
            CalcolaParametriTrePunti(caso.Punti, caso.N1, caso.E1, caso.N3, caso.E3);
        ASSERT_EQ(r.Esito, EsitoTrePunti::Calcolata) << caso.Caso;
        EXPECT_NEAR(r.ScalaE, caso.ScalaE, 1e-9) << caso.Caso;
        EXPECT_NEAR(r.ScalaN, caso.ScalaN, 1e-9) << caso.Caso;
        const QTransform mondo = PixelImmagineAMondo(Collocata(r, caso.Larghezza, caso.Altezza));
        const QPointF pixel[4] = {{0, double(caso.Altezza)},
                                  {0, 0},
                                  {double(caso.Larghezza), 0},
                                  {double(caso.Larghezza), double(caso.Altezza)}};
        for (int k = 0; k < 4; ++k) {
            const QPointF angolo = mondo.map(pixel[k]);
            EXPECT_NEAR(angolo.x(), caso.Gdal[k].E, 1e-6) << caso.Caso << " angolo " << k;
            EXPECT_NEAR(angolo.y(), caso.Gdal[k].N, 1e-6) << caso.Caso << " angolo " << k;
        }
    }
}

// Whatever the scales and the turn, P1 lands on its real coordinates: the origin is taken back
// from P1 along the picture's own axes.
TEST(CalibrazioneTrePunti, P1SulleSueCoordinateReali) {
    const struct {
        PuntiNoti Punti;
        double N1, E1, N3, E3;
    } casi[] = {
        {PixelCalibrati(600, 400, 1800, 400, 1800, 1300), 4950080.24, 680120, 4950260.78, 680360},
        {PixelCalibrati(300, 200, 1500, 200, 1500, 1100), 5000060, 1500060, 5000330, 1500300},
        // Turned 30 gon with pixels 0.2 m wide and 0.3 m high.
        {PixelCalibrati(110.1027298767, 149.6327190508, 644.7066443898, 331.2289189466,
                        485.8099694809, 539.1304412572),
         2030, 1040, 2100, 1160},
    };
    for (const auto& caso : casi) {
        const RisultatoTrePunti r =
            CalcolaParametriTrePunti(caso.Punti, caso.N1, caso.E1, caso.N3, caso.E3);
        ASSERT_EQ(r.Esito, EsitoTrePunti::Calcolata);
        const QPointF p1 =
            PixelImmagineAMondo(Collocata(r, 2000, 2000))
                .map(QPointF(caso.Punti[0].XImmagine, 2000 - caso.Punti[0].YImmagine));
        EXPECT_NEAR(p1.x(), caso.E1, 1e-6) << caso.N1;
        EXPECT_NEAR(p1.y(), caso.N1, 1e-6) << caso.N1;
    }
}
