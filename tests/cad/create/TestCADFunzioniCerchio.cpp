/*
 * Checks how circles are computed, stored and drawn, and how points are turned by the user
 * coordinate system and by the orthogonal constraint. The circle tests go from the centre through
 * three points to the record in the entity list, then to the image, either directly with the
 * inverting pen or through a full regeneration. The others set the shared StatoCAD fields first,
 * since the transforms and the correction read origin, scale, rotation and running command from
 * there rather than from arguments.
 */
#include "cad/create/CADFunzioniCerchio.h"
#include "cad/create/CADFunzioniLinea.h"
#include "cad/create/CADOrto.h"
#include "foundation/CADFunzioni.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADRigenera.h"
#include "foundation/CADTela.h"
#include "foundation/CADUcs.h"
#include "support/DisegnoVuoto.h"

#include <numbers>

using CerchiTest = TestConDisegno;
using UcsOrtoTest = TestConDisegno;

// Equal x or y make a chord vertical or horizontal, where a solution by slopes would divide by
// zero. In the second case the angle at (0, 0) is right, so the centre is the middle of the
// opposite side, (1.5, 2).
TEST_F(CerchiTest, CentroPerTrePuntiAncheConXOYUguali) {
    const struct {
        double X1, Y1, X2, Y2, X3, Y3;
        bool Valido;
        double Cx, Cy;
    } casi[] = {
        {0, 0, 4, 3, 7, -1, true, 3.5, -0.5}, {0, 0, 0, 4, 3, 0, true, 1.5, 2}, // x1 = x2
        {0, 0, 4, 0, 4, 2, true, 2, 1},    // y1 = y2 and x2 = x3
        {0, 0, 5, 5, 10, 10, false, 0, 0}, // collinear
        {1, 1, 1, 1, 3, 3, false, 0, 0},   // two points coincide
    };
    for (const auto& c : casi) {
        double cx = 0, cy = 0;
        EXPECT_EQ(CalcolaCentroCerchio3Punti(c.X1, c.Y1, c.X2, c.Y2, c.X3, c.Y3, cx, cy), c.Valido);
        // For a refused triple just the return value counts; what is left in cx and cy is not part
        // of the contract tested here.
        if (c.Valido) {
            EXPECT_NEAR(cx, c.Cx, 1e-12);
            EXPECT_NEAR(cy, c.Cy, 1e-12);
        }
    }
}

TEST_F(CerchiTest, AdderEdEstensione) {
    // A radius of 2 around (0, 0) at elevation 5 takes the extents to -2 and 2 in plan, while both
    // elevation limits stay at 5 because the circle lies flat.
    AggiungiCerchio(0, -1, 255, 0, 0, 5, 2, 0, 0, ' ', 0, 4, 0);
    const InfoEntita& c = *StatoCAD.ListaEntita[0];
    EXPECT_DOUBLE_EQ(c.X2, 0);
    EXPECT_DOUBLE_EQ(c.Y2, 2); // the point north of the centre
    EXPECT_DOUBLE_EQ(c.Misura, 2);
    EXPECT_EQ(StatoCAD.ContatoreEntita, 1);
    EXPECT_DOUBLE_EQ(StatoCAD.EstensioneMinX, -2);
    EXPECT_DOUBLE_EQ(StatoCAD.EstensioneMaxY, 2);
    EXPECT_DOUBLE_EQ(StatoCAD.EstensioneMinZ, 5);
    EXPECT_DOUBLE_EQ(StatoCAD.EstensioneMaxZ, 5);
    // A negative mark is a temporary record: not counted, extents untouched.
    AggiungiCerchio(0, -1, 255, 100, 0, 0, 1, 0, -1, ' ', 0, 4, 0);
    EXPECT_EQ(StatoCAD.ContatoreEntita, 1);
    // Had the temporary circle at x = 100 been counted, the limit would now be 101.
    EXPECT_DOUBLE_EQ(StatoCAD.EstensioneMaxX, 2);
    // Three collinear points add nothing.
    AggiungiCerchio3Punti(0, -1, 255, 0, 0, 0, 1, 1, 0, 2, 2, 0, 0, 0, ' ', 0, 6, 0);
    // The two records are the counted circle and the temporary one: a temporary record does enter
    // the list, though not the count.
    EXPECT_EQ(StatoCAD.ListaEntita.size(), 2u);
}

// The inverting pen undoes itself, so drawing the same shape again restores the image. That holds
// only if both calls touch exactly the same pixels, whichever of the three codes is drawn.
TEST_F(CerchiTest, ElasticoDisegnatoDueVolteSparisce) {
    PreparaVista(200, 200, 1);
    const QImage prima = StatoCAD.ImmagineDisegno.copy();
    for (int codice : {-2, -4, -1}) {
        DisegnaCerchio(PennaInverti, codice, 0, 100, 100, 0, 130, 110, 255, TelaSchermo(), 0);
        TelaSchermo().Rilascia();
        // Without this check a call that draws nothing would pass the comparison after the second
        // drawing.
        EXPECT_NE(StatoCAD.ImmagineDisegno, prima) << codice;
        DisegnaCerchio(PennaInverti, codice, 0, 100, 100, 0, 130, 110, 255, TelaSchermo(), 0);
        TelaSchermo().Rilascia();
        EXPECT_EQ(StatoCAD.ImmagineDisegno, prima) << codice;
    }
}

// With different scales on the two axes, rotation and scaling cannot be swapped: the way back has
// to undo them in reverse order for (7, -2) to return.
TEST_F(UcsOrtoTest, TrasformazioniAndataERitorno) {
    StatoCAD.UcsAttivo = true;
    StatoCAD.UcsOrigineX = 100, StatoCAD.UcsOrigineY = 50, StatoCAD.UcsOrigineZ = 10;
    StatoCAD.UcsScalaX = 2, StatoCAD.UcsScalaY = 3, StatoCAD.UcsScalaZ = 4;
    // UcsRotazione is held in the user's angle unit, so the 0.3 radians are converted before being
    // stored.
    StatoCAD.UcsRotazione = ConvertiAngolo(AngoloInternoAUtente, 0.3);
    const double x = TrasformaXUcs(UcsAMondo, 7, -2), y = TrasformaYUcs(UcsAMondo, 7, -2);
    EXPECT_NEAR(TrasformaXUcs(UcsDaMondo, x, y), 7, 1e-9);
    EXPECT_NEAR(TrasformaYUcs(UcsDaMondo, x, y), -2, 1e-9);
    // Elevation is scaled, then shifted by the origin: 1 * 4 + 10. A length is scaled alone, 5 *
    // 2, with no origin added.
    EXPECT_DOUBLE_EQ(TrasformaQuotaUcs(UcsAMondo, 1), 14);
    EXPECT_DOUBLE_EQ(ScalaLunghezzaXUcs(UcsAMondo, 5), 10);
    EXPECT_DOUBLE_EQ(QuotaPredefinitaPunto(), StatoCAD.QuotaDefault + 10);
    // Any other direction, or the UCS off, leaves the values.
    EXPECT_DOUBLE_EQ(TrasformaXUcs(2, 7, -2), 7);
    StatoCAD.UcsAttivo = false;
    EXPECT_DOUBLE_EQ(TrasformaXUcs(UcsAMondo, 7, -2), 7);
    EXPECT_DOUBLE_EQ(QuotaPredefinitaPunto(), StatoCAD.QuotaDefault);
}

// The point is projected onto the nearer axis through the previous point, here (0, 0): (10, 3)
// goes to the east axis, (2, -9) to the north one with its sign kept.
TEST_F(UcsOrtoTest, OrtoSoloPerLineaEPolilineaDopoIlPrimoPunto) {
    StatoCAD.StatoComando.Comando = 1;
    StatoCAD.StatoComando.Passo = 1;
    double x = 10, y = 3;
    CorreggiOrto(x, y, 0, 0);
    EXPECT_NEAR(x, 10, 1e-12); // projected onto the east axis
    EXPECT_NEAR(y, 0, 1e-12);
    x = 2, y = -9;
    CorreggiOrto(x, y, 0, 0);
    EXPECT_NEAR(x, 0, 1e-12);
    EXPECT_LT(y, 0);
    // Turned axes follow the UCS rotation.
    StatoCAD.UcsRotazione = ConvertiAngolo(AngoloInternoAUtente, std::numbers::pi / 4);
    // With the axes turned by 45 degrees, (10, 9) falls on the diagonal at (9.5, 9.5), so equal
    // coordinates are the sign of a right projection.
    x = 10, y = 9;
    CorreggiOrto(x, y, 0, 0);
    EXPECT_NEAR(x, y, 1e-6);
    // AREA points are never corrected.
    StatoCAD.StatoComando.Comando = 11;
    x = 10, y = 3;
    CorreggiOrto(x, y, 0, 0);
    EXPECT_DOUBLE_EQ(y, 3);
}

TEST_F(CerchiTest, SegmentiAdArcoDellePolilineeERegistratiNellaRigenerazione) {
    PreparaVista(100, 100, 1, -50, -50);
    StatoCAD.ModoVisualizzazione = 0;
    CreaTestaPolilinea(0, 0, ' ', 0, 0);
    // A half circle counter-clockwise from (0, 0) to (20, 0): it passes below, through (10, -10).
    AggiungiVerticePolilinea(0, -1, 0xFFFFFF, 0, 0, 0, 1, 0, 0, 1, ' ', 0, 3, 0);
    AggiungiVerticePolilinea(0, -1, 0xFFFFFF, 20, 0, 0, 0, 0, 0, 2, ' ', 0, 3, 0);
    AggiungiCerchio(0, -1, 0xFFFFFF, -30, 0, 0, 5, 0, 0, ' ', 0, 4, 0);
    RigeneraDisegno(false);
    const QImage& img = StatoCAD.ImmagineDisegno;
    // Looks at the 3 x 3 pixels around the point, so that rounding a curve to the pixel grid does
    // not decide the outcome.
    auto acceso = [&](double x, double y) {
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                if (img.pixelColor(ConvertiXSchermo(x) + dx, ConvertiYSchermo(y) + dy) !=
                    QColor(Qt::black))
                    return true;
        return false;
    };
    EXPECT_TRUE(acceso(10, -10));
    // An arc bent to the wrong side would pass through here.
    EXPECT_FALSE(acceso(10, 10));
    EXPECT_TRUE(acceso(-30, 5)); // the circle
    EXPECT_FALSE(acceso(-30, 0));
}
