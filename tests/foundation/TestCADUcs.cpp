#include "foundation/CADFunzioni.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADUcs.h"
#include "support/DisegnoVuoto.h"

#include <numbers>

namespace {

constexpr double Pi = std::numbers::pi;

using UcsTest = TestConDisegno;

// Gon, degrees and radians with every zero direction and sense.
struct Impostazione {
    double Fattore;
    int Direzione, Senso;
};

void Imposta(const Impostazione& i) {
    StatoCAD.FattoreAngoli = i.Fattore;
    StatoCAD.DirezioneAngoli = i.Direzione;
    StatoCAD.SensoAngoli = i.Senso;
}

} // namespace

TEST_F(UcsTest, AngoloUtenteDalMondoAllUcsEIndietro) {
    StatoCAD.UcsAttivo = true;
    struct Caso {
        Impostazione Angoli;
        double Rotazione;
        int Direzione;
        double Angolo, Atteso;
    };
    const double gon = Pi / 200, grado = Pi / 180;
    const Caso casi[] = {
        // Gon, zero north, clockwise: the offset is the rotation minus 100.
        {{gon, 1, 1}, 98, UcsDaMondo, 399, 1},
        {{gon, 1, 1}, 102, UcsDaMondo, 1, 399},
        {{gon, 1, 1}, 102, UcsAMondo, 399, 1},
        // Gon, zero east, counter-clockwise, the UCS turned 50: typed 0 and 100 point to
        // pi/4 and 3pi/4.
        {{gon, 0, 0}, 50, UcsAMondo, 0, 50},
        {{gon, 0, 0}, 50, UcsAMondo, 100, 150},
        {{gon, 0, 0}, 50, UcsDaMondo, 10, 360},
        // Degrees, zero east, counter-clockwise.
        {{grado, 0, 0}, 30, UcsAMondo, 350, 20},
        {{grado, 0, 0}, 30, UcsDaMondo, 20, 350},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(testing::Message() << c.Rotazione << " " << c.Direzione << " " << c.Angolo);
        Imposta(c.Angoli);
        StatoCAD.UcsRotazione = c.Rotazione;
        EXPECT_NEAR(TrasformaAngoloUcs(c.Direzione, c.Angolo), c.Atteso, 1e-6);
    }
    // The typed angles of the arc command: user to UCS to internal.
    Imposta({gon, 0, 0});
    StatoCAD.UcsRotazione = 50;
    EXPECT_NEAR(ConvertiAngolo(AngoloUtenteAInterno, TrasformaAngoloUcs(UcsAMondo, 0)), Pi / 4,
                1e-8);
    EXPECT_NEAR(ConvertiAngolo(AngoloUtenteAInterno, TrasformaAngoloUcs(UcsAMondo, 100)),
                3 * Pi / 4, 1e-8);
}

TEST_F(UcsTest, AngoloMostratoEDigitatoConcordanoConOgniConvenzione) {
    StatoCAD.UcsAttivo = true;
    const Impostazione impostazioni[] = {
        {Pi / 200, 1, 1}, {Pi / 200, 0, 0}, {Pi / 180, 2, 0}, {Pi / 180, 3, 1}, {1, 0, 1}};
    for (const Impostazione& i : impostazioni) {
        Imposta(i);
        StatoCAD.UcsRotazione = ConvertiAngolo(AngoloInternoAUtente, 0.7);
        for (const double interno : {0.0, 0.3, 2.0, 4.5, 6.0}) {
            SCOPED_TRACE(testing::Message()
                         << i.Fattore << " " << i.Direzione << " " << i.Senso << " " << interno);
            // What the UCS shows for a direction, typed back, is that direction.
            const double mostrato =
                TrasformaAngoloUcs(UcsDaMondo, ConvertiAngolo(AngoloInternoAUtente, interno));
            EXPECT_NEAR(
                ConvertiAngolo(AngoloUtenteAInterno, TrasformaAngoloUcs(UcsAMondo, mostrato)),
                interno, 1e-7);
            // And it agrees with the conversion in radians.
            EXPECT_NEAR(ConvertiAngolo(AngoloUtenteAInterno, mostrato),
                        TrasformaAngoloRadiantiUcs(UcsDaMondo, interno), 1e-7);
        }
    }
}

TEST_F(UcsTest, SpentoOAltraDirezioneLAngoloResta) {
    StatoCAD.FattoreAngoli = Pi / 200;
    StatoCAD.UcsRotazione = 50;
    StatoCAD.UcsAttivo = false;
    EXPECT_DOUBLE_EQ(TrasformaAngoloUcs(UcsAMondo, 123.4), 123.4);
    StatoCAD.UcsAttivo = true;
    EXPECT_DOUBLE_EQ(TrasformaAngoloUcs(2, 123.4), 123.4);
}
