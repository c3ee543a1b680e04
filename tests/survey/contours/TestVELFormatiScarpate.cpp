/*
 * Tests the stored slope formats: saving them to an ini file and loading them back, the checks on
 * their rows, and the default values and factor checks that go with them. Angles are given in the
 * user's unit and stored in radians. The factor and the number of decimals come from StatoCAD, so
 * a test sets them before it saves or loads.
 */
#include "survey/contours/VELFormatiScarpate.h"

#include "foundation/CADGlobali.h"
#include "platform/FileIni.h"
#include "support/DisegnoVuoto.h"

#include <QFile>
#include <numbers>

namespace {

class FormatiScarpateTest : public TestConDisegno {
  protected:
    void SetUp() override {
        TestConDisegno::SetUp();
        StatoCAD.CartellaProgramma = CartellaProgramma;
    }
    static FileIni Ini() { return FileIni(FileScarpate()); }
    // Reads the raw file, because an ini reader would decode the separator and hide that it is the
    // single byte 0xA7. A file that cannot be opened gives an empty array.
    static QByteArray Byte() {
        QFile file(FileScarpate());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

} // namespace

TEST_F(FormatiScarpateTest, RegistraScriveLeRigheInRadiantiColSeparatoreDelFile) {
    StatoCAD.FattoreAngoli = std::numbers::pi / 200;
    StatoCAD.PrecisioneAngoli = 3;
    EXPECT_EQ(RegistraFormatoScarpata(" Alfa ", {{"1", "2", "100"}, {" 0.5", "1 ", "50"}}), 1);
    // The literal is cut after each separator because a hex escape takes in all the hex digits
    // that follow it. 100 times pi/200 is 1.5707963268, and either line ending will do.
    EXPECT_TRUE(Byte().contains("Tratto1=1\xA7"
                                "2\xA7"
                                "1.5707963268\r\n") ||
                Byte().contains("Tratto1=1\xA7"
                                "2\xA7"
                                "1.5707963268\n"));
    EXPECT_EQ(Ini().LeggiTesto("FORMATO1", "Tratto2"), QString("0.5\u00A71\u00A70.7853981634"));
    EXPECT_EQ(Ini().LeggiTesto("FORMATI", "Tot"), "1");
    // The same name in other letters takes the stored format's place and its new spelling.
    EXPECT_EQ(RegistraFormatoScarpata("ALFA", {{"2", "3", "0"}}), 1);
    EXPECT_EQ(Ini().LeggiTesto("FORMATI", "Tot"), "1");
    EXPECT_EQ(Ini().LeggiTesto("FORMATO1", "Nome"), "ALFA");
    EXPECT_EQ(RegistraFormatoScarpata("Beta", {{"1", "1", "100"}}), 2);
    EXPECT_EQ(NomiFormatiScarpata(), (QStringList{"ALFA", "Beta"}));
    std::vector<RigaFormatoScarpata> righe;
    // Names match without regard to case, and the result is the format's place counted from 1. The
    // stored 1.5707963268 divided by pi/200 comes back as 100, written with the three decimals of
    // PrecisioneAngoli.
    EXPECT_EQ(CaricaFormatoScarpata("beta", righe), 2);
    ASSERT_EQ(righe.size(), 1u);
    EXPECT_EQ(righe[0], (RigaFormatoScarpata{"1", "1", "100.000"}));
    // An unknown name returns 0 and empties the vector, which still held Beta's row.
    EXPECT_EQ(CaricaFormatoScarpata("Gamma", righe), 0);
    EXPECT_TRUE(righe.empty());
}

TEST_F(FormatiScarpateTest, IControlliDelleRigheDicanoLaPrimaColpa) {
    struct Caso {
        QString nome;
        RigaFormatoScarpata riga;
        QString errore;
    };
    // The row under test goes in second, behind a good one, hence "tratto 2" in the messages. A
    // length may be negative but not 0, a distance must be above 0, and an angle of -998 passes
    // where -998.5 does not.
    const Caso casi[] = {
        {"A", {"-1", "1", "90"}, ""},
        {"A", {"1", "1", "-998"}, ""},
        {" ", {"1", "1", "90"}, "Attenzione: il nome del formato non è corretto"},
        {"A", {"0", "1", "90"}, "Attenzione: la lunghezza del tratto 2 non è corretta"},
        {"A", {"1", "0", "90"}, "Attenzione: la distanza del tratto 2 non è corretta"},
        {"A", {"1", "-1", "90"}, "Attenzione: la distanza del tratto 2 non è corretta"},
        {"A", {"1", "1", "x"}, "Attenzione: l'angolo del tratto 2 non è corretto"},
        {"A", {"1", "1", "-998.5"}, "Attenzione: l'angolo del tratto 2 non è corretto"},
    };
    for (const Caso& c : casi)
        EXPECT_EQ(ControllaDatiFormato(c.nome, {{"1", "1", "0"}, c.riga}), c.errore)
            << c.riga[0].toStdString() << c.riga[1].toStdString() << c.riga[2].toStdString();
}

TEST_F(FormatiScarpateTest, SenzaFileValgonoIPredefinitiEIFattoriTroppoPiccoliSonoRifiutati) {
    const UltimiValoriScarpate v = LeggiUltimiValoriScarpate();
    EXPECT_EQ(v.Lungh, "1.000");
    EXPECT_EQ(v.Dist, "1.000");
    EXPECT_EQ(v.Layer, "SCARPATE");
    EXPECT_TRUE(v.Ottimizza);
    EXPECT_EQ(v.Tipo, 0);
    EXPECT_TRUE(NomiFormatiScarpata().isEmpty());
    EXPECT_EQ(ErroreFattoreDistanza("0"),
              "Attenzione: il fattore moltiplicativo della distanza non è corretto");
    EXPECT_EQ(ErroreFattoreDistanza("-2"),
              "Attenzione: il fattore moltiplicativo della distanza non è corretto");
    // A positive factor can still be refused: 1e-8 is too small, while 0.5 passes even with blanks
    // around it.
    EXPECT_EQ(ErroreFattoreLunghezza("1e-8"),
              "Attenzione: il fattore moltiplicativo della lunghezza non è coretto");
    EXPECT_EQ(ErroreFattoreDistanza(" 0.5 "), "");
    EXPECT_EQ(ErroreFattoreLunghezza("abc"),
              "Attenzione: il fattore moltiplicativo della lunghezza non è coretto");
}
