/*
 * Checks the conversions between what the user sees or types and the internal values: world and
 * pixels, angles in the user's convention and in radians, points as text, and the status bar
 * coordinates. The functions read their settings from the shared StatoCAD, so a test writes scale,
 * origin, angle convention, coordinate order or precision there before it calls them. Printed
 * points are read back from Ui.Righe. The parametrised tests run once per origin, so what holds
 * near zero is also checked on large grid coordinates.
 */
#include "foundation/CADFunzioni.h"
#include "foundation/CADGlobali.h"
#include "support/DisegnoVuoto.h"

#include <QLocale>
#include <cmath>
#include <limits>
#include <numbers>

namespace {

using std::numbers::pi;

class TrasformazioniTest : public TestConDisegno, public ::testing::WithParamInterface<Origine> {
  protected:
    double E(double x) const { return x + GetParam().E; }
    double N(double y) const { return y + GetParam().N; }

    // Scale 0.5, origin (100, 200), 600 rows.
    void ImpostaVista() {
        StatoCAD.ScalaVista = 0.5;
        StatoCAD.OrigineVistaX = E(100);
        StatoCAD.OrigineVistaY = N(200);
        StatoCAD.AltezzaVista = 600;
    }
};

// Test names must be unique, so this naming works only while at most one origin has east 0 and at
// most one has another east.
INSTANTIATE_TEST_SUITE_P(, TrasformazioniTest, ::testing::ValuesIn(Origini), [](const auto& info) {
    return std::string(info.param.E == 0 ? "Locale" : "Nazionale");
});

using AngoliTest = TestConDisegno;
using PuntiDigitatiTest = TestConDisegno;

TEST_P(TrasformazioniTest, DalMondoAlloSchermoArrotondaAlPariEToglieLaRigaPrimaDiArrotondare) {
    ImpostaVista();
    struct Caso {
        double Mondo;
        int Pixel;
    };
    // At half a unit per pixel, 100.25 is 0.5 pixels and goes to the even 0, 100.75 is 1.5 and
    // goes to 2, and 99.25 is -1.5 and goes to -2.
    for (const Caso& caso : {Caso{100.25, 0}, Caso{100.75, 2}, Caso{100.5, 1}, Caso{100, 0},
                             Caso{99.75, 0}, Caso{99.25, -2}, Caso{350, 500}}) {
        SCOPED_TRACE(caso.Mondo);
        EXPECT_EQ(ConvertiXSchermo(E(caso.Mondo)), caso.Pixel);
    }
    // Rows count down from 599 at north 200. For 200.25 the row is 599 - 0.5 = 598.5, which goes
    // to the even 598; rounding the 0.5 first would give 599.
    for (const Caso& caso : {Caso{200, 599}, Caso{200.25, 598}, Caso{200.75, 598}, Caso{499.5, 0},
                             Caso{500, -1}, Caso{199.5, 600}}) {
        SCOPED_TRACE(caso.Mondo);
        EXPECT_EQ(ConvertiYSchermo(N(caso.Mondo)), caso.Pixel);
    }
}

TEST_P(TrasformazioniTest, DalloSchermoAlMondo) {
    ImpostaVista();
    EXPECT_EQ(ConvertiXMondo(0), E(100));
    EXPECT_EQ(ConvertiXMondo(3), E(101.5));
    EXPECT_EQ(ConvertiXMondo(-4), E(98));
    EXPECT_EQ(ConvertiYMondo(599), N(200));
    EXPECT_EQ(ConvertiYMondo(0), N(499.5));
    EXPECT_EQ(ConvertiYMondo(600), N(199.5));
}

TEST_P(TrasformazioniTest, IlPixelTornaSeStessoPassandoPerIlMondo) {
    for (double scala : {0.5, 0.0123456789, 3.7, 1e-4}) {
        StatoCAD.ScalaVista = scala;
        StatoCAD.OrigineVistaX = E(123.456);
        StatoCAD.OrigineVistaY = N(-78.9);
        StatoCAD.AltezzaVista = 1080;
        // Pixels outside the view have to survive too. The tightest case is scale 1e-4 near north
        // 5000000, where doubles are about 1e-9 apart: some 1e-5 of a pixel, far from the half
        // that would change the result.
        for (int pixel = -2000; pixel <= 4000; pixel += 7) {
            ASSERT_EQ(ConvertiXSchermo(ConvertiXMondo(pixel)), pixel) << scala;
            ASSERT_EQ(ConvertiYSchermo(ConvertiYMondo(pixel)), pixel) << scala;
        }
    }
}

TEST_P(TrasformazioniTest, UnPuntoLontanissimoNonRientraDallAltraParte) {
    ImpostaVista();
    // A distance of 1e9 is now 1e12 pixels, beyond an int, and must stop at the limit on its own
    // side. North is up, so a far north gives the minimum.
    StatoCAD.ScalaVista = 1e-3;
    EXPECT_EQ(ConvertiXSchermo(E(1e9)), std::numeric_limits<int>::max());
    EXPECT_EQ(ConvertiXSchermo(E(-1e9)), std::numeric_limits<int>::min());
    EXPECT_EQ(ConvertiYSchermo(N(1e9)), std::numeric_limits<int>::min());
}

TEST_P(TrasformazioniTest, AngoloDiDirezioneDaEstInSensoAntiorario) {
    struct Caso {
        double X, Y, Angolo;
    };
    // Offsets of 5e-8 count as zero: with 3 north the angle is pi/2, and with no other offset the
    // points coincide and give 0, not pi.
    for (const Caso& caso : {Caso{0, 0, 0}, Caso{5e-8, 3, pi / 2}, Caso{-5e-8, -3, 3 * pi / 2},
                             Caso{-5e-8, 0, 0}, Caso{-1, 0, pi}, Caso{1, -1, 7 * pi / 4},
                             Caso{1, 1, pi / 4}, Caso{-1, -1, 5 * pi / 4}, Caso{3, 0, 0}}) {
        SCOPED_TRACE(testing::Message() << caso.X << "," << caso.Y);
        EXPECT_DOUBLE_EQ(CalcolaAngoloDirezione(E(0), N(0), E(caso.X), N(caso.Y)), caso.Angolo);
    }
}

TEST_P(TrasformazioniTest, AzimutDaNordInSensoOrario) {
    struct Caso {
        double X, Y, Azimut;
    };
    for (const Caso& caso :
         {Caso{0, 0, 0}, Caso{0, -1, pi}, Caso{-1, 1, 7 * pi / 4}, Caso{1, 1, pi / 4},
          Caso{1, -1, 3 * pi / 4}, Caso{-1, 0, 3 * pi / 2}, Caso{0, 2, 0}}) {
        SCOPED_TRACE(testing::Message() << caso.X << "," << caso.Y);
        EXPECT_DOUBLE_EQ(CalcolaAzimut(E(0), N(0), E(caso.X), N(caso.Y)), caso.Azimut);
    }
}

TEST_P(TrasformazioniTest, LAzimutNonHaTolleranzaLAngoloDiDirezioneSi) {
    // The smallest step east: 1e-12 near zero, one unit in the last place on the grid.
    const double passo = std::max(1e-12, std::nextafter(E(0), 2 * E(1)) - E(0));
    EXPECT_DOUBLE_EQ(CalcolaAzimut(E(0), N(0), E(0) + passo, N(0)), pi / 2);
    EXPECT_DOUBLE_EQ(CalcolaAzimut(E(0), N(0), E(0) - passo, N(0)), 3 * pi / 2);
    EXPECT_EQ(CalcolaAngoloDirezione(E(0), N(0), E(0) + passo, N(0)), 0);
}

// From the origin towards (β, α), east and north, the bearing is atan2(β, α) in [0, 2π).
TEST_F(AngoliTest, AzimutComeArcotangenteDiEstSuNord) {
    EXPECT_NEAR(CalcolaAzimut(2, 3, 2 + std::sqrt(3.0), 4), pi / 3, 1e-12);
    for (const double beta : {-2.0, -0.5, 0.7, 3.0})
        for (const double alfa : {-1.5, 0.25, 2.0}) {
            // East goes first in atan2, so the angle starts from north. East -0.5 and north 2 give
            // -0.245, brought up a turn to 6.038.
            double atteso = std::atan2(beta, alfa);
            if (atteso < 0)
                atteso += 2 * pi;
            EXPECT_NEAR(CalcolaAzimut(0, 0, beta, alfa), atteso, 1e-12) << beta << " " << alfa;
        }
}

TEST_F(AngoliTest, ConversioneTraAngoliDellUtenteEAngoliInterni) {
    struct Caso {
        double Fattore;
        int Direzione, Senso, Modo;
        double Valore, Atteso;
    };
    const double gon = pi / 200, grado = pi / 180;
    // Direzione counts quarter turns counter-clockwise from east to the zero, and Senso 1 is
    // clockwise: with zero north, 100 gon clockwise is east, hence 0. Internal results are rounded
    // to eight decimals before a turn is added or taken off. Towards the user 1e-8 becomes 0, but
    // a value just below a full turn stays. Modes 2 and -1 return the value unchanged.
    const Caso casi[] = {
        {gon, 1, 1, AngoloUtenteAInterno, 100, 0},
        {gon, 1, 1, AngoloInternoAUtente, pi / 2, 0},
        {gon, 1, 1, AngoloUtenteAInterno, 50, 0.78539816},
        {gon, 1, 1, AngoloInternoAUtente, 0, 100},
        {grado, 1, 1, AngoloInternoAUtente, pi / 4, 45},
        {grado, 0, 0, AngoloUtenteAInterno, 90, 1.57079633},
        {grado, 0, 0, AngoloUtenteAInterno, -90, -1.57079633 + 2 * pi},
        // One correction only: 900 degrees stays above a full turn.
        {grado, 0, 0, AngoloUtenteAInterno, 450, 7.85398163 - 2 * pi},
        {grado, 0, 0, AngoloUtenteAInterno, 900, 15.70796327 - 2 * pi},
        {grado, 2, 0, AngoloInternoAUtente, 0, 180},
        {1, 3, 0, AngoloUtenteAInterno, 0, 4.71238898},
        {1, 0, 0, AngoloInternoAUtente, 1e-8, 0},
        {1, 0, 0, AngoloInternoAUtente, 2 * pi - 1e-8, 2 * pi - 1e-8},
        {grado, 1, 1, 2, 123.456, 123.456},
        {grado, 1, 1, -1, -7, -7},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(testing::Message() << caso.Modo << ": " << caso.Valore);
        StatoCAD.FattoreAngoli = caso.Fattore;
        StatoCAD.DirezioneAngoli = caso.Direzione;
        StatoCAD.SensoAngoli = caso.Senso;
        EXPECT_NEAR(ConvertiAngolo(caso.Modo, caso.Valore), caso.Atteso, 1e-12);
    }
}

// The rotation a box proposes for texts across the sheet, in each unit and convention.
TEST_F(AngoliTest, RotazioneOrizzontaleNellaConvenzioneDellUtente) {
    // The text is the direction east in each convention: with zero north it is 90 degrees
    // clockwise but 270 counter-clockwise.
    const struct {
        double Fattore;
        int Direzione, Senso;
        const char* Testo;
    } casi[] = {{1, 0, 0, "0"},         {pi / 200, 1, 1, "100"}, {pi / 180, 1, 1, "90"},
                {pi / 200, 0, 0, "0"},  {pi / 180, 1, 0, "270"}, {1, 1, 1, "1.57079632679"},
                {pi / 180, 2, 0, "180"}};
    for (const auto& caso : casi) {
        StatoCAD.FattoreAngoli = caso.Fattore;
        StatoCAD.DirezioneAngoli = caso.Direzione;
        StatoCAD.SensoAngoli = caso.Senso;
        EXPECT_EQ(TestoRotazioneOrizzontale(), caso.Testo)
            << caso.Fattore << " " << caso.Direzione << " " << caso.Senso;
    }
}

TEST_F(AngoliTest, UnAngoloDigitatoTieneOttoDecimali) {
    StatoCAD.FattoreAngoli = pi / 180;
    const double interno = ConvertiAngolo(AngoloUtenteAInterno, 30);
    EXPECT_EQ(interno, 0.52359878);
    // The rounding to eight decimals moves the angle by about 4.4e-9 radians, or 2.5e-7 degrees,
    // hence the wider tolerance.
    EXPECT_NEAR(ConvertiAngolo(AngoloInternoAUtente, interno), 30, 1e-6);
}

TEST_P(TrasformazioniTest, UnPuntoSiStampaNellOrdineDelleCoordinate) {
    struct Caso {
        int Ordine, Precisione;
        double Est, Nord, Quota;
        const char* Riga;
    };
    const bool griglia = GetParam().E != 0;
    // Order 0 puts east first, while 1 and 7 both put north first. The precision applies to the
    // height too, so 0.4 without decimals prints as 0.
    const Caso casi[] = {
        {0, 4, 10.12346, 20.5, 3,
         griglia ? "(1500010.1235,5000020.5000,3.0000)" : "(10.1235,20.5000,3.0000)"},
        {1, 3, 10.12346, 20.5, -3.25,
         griglia ? "(5000020.500,1500010.123,-3.250)" : "(20.500,10.123,-3.250)"},
        {7, 0, 10.2, 20.7, 0.4, griglia ? "(5000021,1500010,0)" : "(21,10,0)"},
    };
    Ui.Righe.clear(); // the style-file lines of the new drawing
    for (const Caso& caso : casi) {
        StatoCAD.OrdineCoordinate = caso.Ordine;
        StatoCAD.PrecisioneCoordinate = caso.Precisione;
        ScriviCoordinate(E(caso.Est), N(caso.Nord), caso.Quota);
        EXPECT_EQ(Ui.Righe.last(), caso.Riga);
    }
    EXPECT_EQ(Ui.Righe.size(), 3);
}

TEST_F(PuntiDigitatiTest, CampiSeparatiDaVirgoleNellOrdineDelleCoordinate) {
    struct Caso {
        int Ordine;
        const char* Testo;
        double Est, Nord, Quota;
    };
    // A comma only separates fields, so "1,5" is east 1 and north 5. A missing or empty third
    // field takes QuotaDefault, and 1e10 in either sign is still accepted.
    const Caso casi[] = {
        {0, "10,20", 10, 20, 7.5},
        {1, "10,20", 20, 10, 7.5},
        {0, "1,5", 1, 5, 7.5},
        {0, "1.5,2.25,3.75", 1.5, 2.25, 3.75},
        {0, " 10 , -20 , 30 ", 10, -20, 30},
        {0, "10,20,", 10, 20, 7.5},
        {0, "-1e10,1e10", -1e10, 1e10, 7.5},
        {1, "5000000.25,1500000.125,100", 1500000.125, 5000000.25, 100},
    };
    StatoCAD.QuotaDefault = 7.5;
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.Testo);
        StatoCAD.OrdineCoordinate = caso.Ordine;
        EXPECT_EQ(LeggiEstDaTesto(caso.Testo), caso.Est);
        EXPECT_EQ(LeggiNordDaTesto(caso.Testo), caso.Nord);
        EXPECT_EQ(LeggiQuotaDaTesto(caso.Testo), caso.Quota);
        double e = 0, n = 0, q = 0;
        ASSERT_TRUE(LeggiPuntoDaTesto(caso.Testo, e, n, q));
        EXPECT_EQ(e, caso.Est);
        EXPECT_EQ(n, caso.Nord);
        EXPECT_EQ(q, caso.Quota);
    }
}

TEST_F(PuntiDigitatiTest, UnCampoVuotoONonNumericoERifiutato) {
    // One field is enough to read an east, but asking for the north then throws, whereas
    // LeggiPuntoDaTesto returns false.
    EXPECT_EQ(LeggiEstDaTesto("10"), 10);
    EXPECT_THROW(LeggiNordDaTesto("10"), ErroreConversione);
    // A fourth value, or a coordinate no drawing can hold, is no point either.
    for (const char* testo :
         {"10", "", "10,", ",20", "a,b", "10,20,x", "10;20", "1,5.5.5", "10 20", "10,2O",
          "10,20,30,40", "1,2,3,", "99999999999999999999,1", "1,-2e10", "1,2,1e11"}) {
        SCOPED_TRACE(testo);
        // Start values that show a refused point leaves the caller's variables alone. An empty
        // third field is allowed, but "1,2,3," is refused for its fourth.
        double e = -1, n = -2, q = -3;
        EXPECT_FALSE(LeggiPuntoDaTesto(testo, e, n, q));
        EXPECT_EQ(e, -1);
        EXPECT_EQ(n, -2);
        EXPECT_EQ(q, -3);
    }
}

TEST_F(PuntiDigitatiTest, IlPuntoDecimaleNonDipendeDallaLingua) {
    // Italian writes decimals with a comma, which would clash with the field separator. The
    // default locale holds for the whole process, so it is saved here and put back before the
    // checks.
    const QLocale precedente;
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
    double e = 0, n = 0, q = 0;
    const bool letto = LeggiPuntoDaTesto("1.5,2,3.25", e, n, q);
    StatoCAD.PrecisioneCoordinate = 2;
    ScriviCoordinate(1.5, 2, 3.25);
    QLocale::setDefault(precedente);
    EXPECT_TRUE(letto);
    EXPECT_EQ(e, 1.5);
    EXPECT_EQ(n, 2);
    EXPECT_EQ(q, 3.25);
    EXPECT_EQ(Ui.Righe.last(), "(1.50,2.00,3.25)");
}

} // namespace

using BarraStatoTest = TestConDisegno;

TEST_F(BarraStatoTest, CoordinateDellaBarraDiStato) {
    const struct {
        QString Formato;
        int Ordine;
        QString Atteso;
    } casi[] = {
        {"%.4f , %.4f", 0, "1500000.1250 , 5000000.5000"},
        {"%.2f , %.2f", 1, "5000000.50 , 1500000.13"},
        {"E=%.1f N=%.1f", 0, "E=1500000.1 N=5000000.5"},
        // A format that is not two reals never reaches the formatter.
        {"%s %s", 0, "1500000.1250 , 5000000.5000"},
        {"%.3f", 0, "1500000.1250 , 5000000.5000"},
        {"%.3f %.3f %n", 0, "1500000.1250 , 5000000.5000"},
    };
    // These four decimals apply only when the format is refused: "%.2f , %.2f" still gives two,
    // and there 1500000.125, an exact tie, goes up to .13.
    StatoCAD.PrecisioneCoordinate = 4;
    for (const auto& caso : casi) {
        StatoCAD.FormatoCoordinate = caso.Formato;
        StatoCAD.OrdineCoordinate = caso.Ordine;
        EXPECT_EQ(TestoCoordinate(1500000.125, 5000000.5), caso.Atteso)
            << caso.Formato.toStdString();
    }
}
