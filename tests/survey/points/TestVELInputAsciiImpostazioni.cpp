// The settings of the ASCII layouts kept in ZOV.ini and STRUCT.INF: the ranges, the first
// separator, the factors, the widths of the fixed-width layouts and the Leica decimals.
#include "survey/points/VELInputAsciiImpostazioni.h"

#include "platform/FileIni.h"
#include "support/TabelleLavoro.h"
#include "survey/points/VELEditaInputPuntiAscii.h"
#include "survey/points/VELImpostaLeica.h"

namespace {

class ImpostazioniAscii : public TestConTabelleLavoro {};

} // namespace

// Values out of range are brought to the nearest limit when read: 500 becomes 99 and -3 becomes 1.
// They are written straight to the file here, to get past the module's own writer.
TEST_F(ImpostazioniAscii, PredefinitiIntervalliEPrimoSeparatore) {
    ImpostazioniInputAscii i = LeggiImpostazioniInputAscii();
    EXPECT_EQ(i.PosEst, 16);
    EXPECT_EQ(i.CodNord, 37);
    EXPECT_EQ(i.Separatori[0], ",");
    FileIni(FileImpostazioniRilievo()).ScriviTesto("INPUTASCII", "DimEst", "500");
    FileIni(FileImpostazioniRilievo()).ScriviTesto("INPUTASCII", "PosNota", "-3");
    i = LeggiImpostazioniInputAscii();
    EXPECT_EQ(i.DimEst, 99);
    EXPECT_EQ(i.PosNota, 1);
    // A blank first separator is stored as a comma, while the second and third are stored as
    // given.
    i.Separatori = {"  ", "C0059", ";"};
    i.FattEst = "abc";
    ScriviImpostazioniInputAscii(i);
    const FileIni ini(FileImpostazioniRilievo());
    EXPECT_EQ(ini.LeggiTesto("INPUTASCII", "Separ1"), ",");
    EXPECT_EQ(ini.LeggiTesto("INPUTASCII", "Separ2"), "C0059");
    // The key on disk for the third separator is spelled Spear3, and the reader and writer must
    // agree on it; Separ3 must not appear.
    EXPECT_EQ(ini.LeggiTesto("INPUTASCII", "Spear3"), ";");
    EXPECT_FALSE(ini.EsisteChiave("INPUTASCII", "Separ3"));
    // The factor is stored even when it is not a number; judging it is left to ControllaFattore.
    EXPECT_EQ(ini.LeggiTesto("INPUTASCII", "FattEst"), "abc");
}

// An empty message means the factor is accepted. Blanks around the number are ignored, and text
// that is not a number gets a different message from a number that is zero or negative.
TEST_F(ImpostazioniAscii, FattoriMoltiplicativi) {
    const std::pair<const char*, const char*> casi[] = {
        {"1", ""},
        {" 0.5 ", ""},
        {"0", "Attenzione: il fattore moltiplicativo deve essere maggiore di zero"},
        {"-2", "Attenzione: il fattore moltiplicativo deve essere maggiore di zero"},
        {"abc", "Attenzione: il fattore moltiplicativo non è corretto"},
        {"", "Attenzione: il fattore moltiplicativo non è corretto"}};
    for (const auto& [testo, messaggio] : casi)
        EXPECT_EQ(ControllaFattore(testo), QString::fromUtf8(messaggio)) << testo;
}

// The widths cut by character position, not at blanks: after 8, 12 and 12 characters the next 9
// are "10.25NOTA". The last field takes the 15 characters left although it is 20 wide, and the
// blanks inside the fields are kept.
TEST_F(ImpostazioniAscii, LarghezzeDeiLayoutFissi) {
    // Code 15 over the shipped section: only the widths change, and the import cuts there.
    ASSERT_TRUE(ScriviLarghezzeStrutturaAscii(15, {8, 12, 12, 9, 20}));
    const FileIni struttura(CartellaProgramma + "STRUCT.INF");
    // The third item is the width; name, type and decimals must come through unchanged.
    EXPECT_EQ(struttura.LeggiTesto("ASCII_15", "C2"), "EST,N,12,3");
    EXPECT_EQ(struttura.LeggiTesto("ASCII_15", "C5"), "NOTA,C,20,0");
    StagingAscii staging;
    ASSERT_TRUE(CaricaStagingAscii(15, "P1234567     100.5   200.125    10.25NOTA LUNGA OLTRE 15",
                                   staging));
    QStringList valori;
    for (int c = 0; c < staging.ContaCampi(); ++c)
        valori.append(staging.Valore(0, c).toString());
    EXPECT_EQ(valori, (QStringList{"P1234567", "     100.5  ", " 200.125    ", "10.25NOTA",
                                   " LUNGA OLTRE 15"}));
    // Code 16 over a section without keys: the defaults in the layout's order.
    FileIni(CartellaProgramma + "STRUCT.INF").EliminaSezione("ASCII_16");
    // Layout 16 has North before East, so the rebuilt section must not reuse the order of layout
    // 15.
    ASSERT_TRUE(ScriviLarghezzeStrutturaAscii(16, {15, 13, 13, 10, 15}));
    const FileIni nuova(CartellaProgramma + "STRUCT.INF");
    EXPECT_EQ(nuova.LeggiTesto("ASCII_16", "C1"), "NUM,        C,15, 0");
    EXPECT_EQ(nuova.LeggiTesto("ASCII_16", "C2"), "NORD,       N,13, 3");
    EXPECT_EQ(nuova.LeggiTesto("ASCII_16", "C3"), "EST,        N,13, 3");
    EXPECT_EQ(nuova.LeggiTesto("ASCII_16", "C4"), "QUOTA,      N,10, 3");
    EXPECT_EQ(nuova.LeggiTesto("ASCII_16", "C5"), "NOTA,       C,15, 0");
    EXPECT_EQ(nuova.LeggiIntero("ASCII_16", "Lenght", 0), 5);
    // A line shorter than the first field still yields the full five fields.
    ASSERT_TRUE(CaricaStagingAscii(16, "P1", staging));
    EXPECT_EQ(staging.ContaCampi(), 5);
}

TEST_F(ImpostazioniAscii, DecimaliLeica) {
    EXPECT_EQ(LeggiImpostazioniLeica().CoordDec, 3);
    // The values are given in the order CoordDec, QuotaDec; using two different numbers exposes a
    // swap.
    ScriviImpostazioniLeica({2, 7});
    const ImpostazioniLeica letta = LeggiImpostazioniLeica();
    EXPECT_EQ(letta.CoordDec, 2);
    EXPECT_EQ(letta.QuotaDec, 7);
}
