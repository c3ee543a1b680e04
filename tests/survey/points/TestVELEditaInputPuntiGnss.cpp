// The GNSS point imports without their pages, on the job "CAVA": the field log (benchmark,
// base point, quality text, coded lines, zones, a second import over the first) and the
// post-processing result file (its markers, the model added or kept). Tables are read back
// with python3-dbfread.
#include "survey/points/VELEditaInputPuntiGnss.h"

#include "platform/Codifica.h"
#include "support/Ambiente.h"
#include "support/TabelleLavoro.h"
#include "survey/jobs/VELModelli.h"

namespace {

// Each test writes its rows to a file under "Gps/", imports it through ImportaNeiPunti and
// compares the tables read from outside with values worked out by hand.
class InputGnss : public TestConTabelleLavoro {
  protected:
    void SetUp() override {
        TestConTabelleLavoro::SetUp();
        IscriviLavoroInArchivio();
        // Scrivi needs this folder in place: QFile creates a missing file but not a missing
        // directory.
        ASSERT_TRUE(QDir().mkpath(Cartella()));
        Modelli(1);
    }

    QString Cartella() const { return CartellaProgramma + "Gps/"; }

    // The text is encoded in Windows-1252, where the separator P is a single byte. The local QFile
    // is closed when it is destroyed, so the content is on disk before the import opens it; a
    // second call with the same name replaces the file.
    QString Scrivi(const QStringList& righe, const QString& nome = "log.txt") const {
        QFile file(Cartella() + nome);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(AWindows1252(righe.join("\r\n") + "\r\n"));
        return nome;
    }

    // The changes in altro come after the defaults, so a test can override any of them. An empty
    // std::function is skipped because calling it would throw.
    RisultatoInputGnss Log(const QStringList& righe,
                           std::function<void(RichiestaInputGpsLog&)> altro = {}) {
        RichiestaInputGpsLog r;
        r.Cartella = Cartella();
        r.File = Scrivi(righe);
        r.Strato = "QUOTA1";
        if (altro)
            altro(r);
        return ImportaNeiPunti(r, ImportaGpsLog);
    }

    // No model is named in this request: the import chooses it and reports it in Modello.
    RisultatoInputGnss Risultati(const QStringList& righe, bool cancella = false) {
        RichiestaInputRisultatiGnss r;
        r.Cartella = Cartella();
        r.File = Scrivi(righe, "ris.PPU");
        r.CancellaDati = cancella;
        return ImportaNeiPunti(r, ImportaRisultatiGnss);
    }

    QStringList Letti(const QString& modello = "QUOTA1") const {
        QStringList righe;
        for (const auto& r : RecordDaFuori(File(".vew")))
            righe.append(QStringList{r["NUM"], r["EST"], r["NORD"], r[modello]}.join('|'));
        return righe;
    }
};

const QString P = QString(QChar(0x00A7));

} // namespace

// With a benchmark the logged height is subtracted from it: 100 - 1.25 = 98.75. The quality text
// does not follow the order of the log: the 12 of NSAT comes before the 0.012 of RNAV.
TEST_F(InputGnss, CaposaldoEQualita) {
    ASSERT_TRUE(Log({"[#<POINT]",
                     "0|A|100|200|1.25||nota|NAVTYPE:50" + P + "RNAV:0.012" + P + "NSAT:12" + P +
                         "GDOP:1.4" + P,
                     "[#POINT>]"},
                    [](RichiestaInputGpsLog& r) {
                        r.CBCaposaldo = true;
                        r.Caposaldo = "100";
                    })
                    .Modificato);
    EXPECT_EQ(Letti(), QStringList{"A|100.0|200.0|98.75"});
    EXPECT_EQ(ColonnaDaFuori(File(".vew"), "DESCRIZION"), QStringList{"1;12;0.012;1.4"});
    EXPECT_EQ(ColonnaDaFuori(File(".vew"), "NOTA1"), QStringList{"nota"});
    // Absent keys fall back to 0 or 0.00, so the text still has its four parts.
    EXPECT_EQ(QualitaPuntoGnss("STATXYZ:1" + P + "NAVTYPE:16" + P), "1;0;0.00;0.00");
}

// The row starting with 1 is the base, and C after it is measured from it: 101 - 100, 202 - 200,
// 13 - 10. A comes before the base and keeps its own coordinates.
TEST_F(InputGnss, LocaleRiferitoAllaBase) {
    ASSERT_TRUE(
        Log({"0|A|5|5|5||", "1|B|100|200|10||", "0|C|101|202|13||"}, [](RichiestaInputGpsLog& r) {
            r.ImportaLocali = true;
        }).Modificato);
    EXPECT_EQ(Letti(), (QStringList{"A|5.0|5.0|5.0", "B|0.0|0.0|0.0", "C|1.0|2.0|3.0"}));
}

// A line joins neighbours with the same code: 1-2 and 2-3 for D, 5-6 for C. Point 4, alone with X,
// is joined to neither side.
TEST_F(InputGnss, LineeDaiCodiciEUnSecondoImportNonRaddoppia) {
    const QStringList log = {"0|1|0|0|1|||T:D" + P, "0|2|1|0|1|||T:D" + P, "0|3|2|0|1|||T:D" + P,
                             "0|4|3|0|1|||T:X" + P, "0|5|4|0|1|||T:C" + P, "0|6|5|0|1|||T:C" + P};
    const auto opzioni = [](RichiestaInputGpsLog& r) { r.ImportaCD = true; };
    // Both passes must give the same six points and three lines; an import that appended would
    // leave twelve and six after the second.
    for (int volta = 0; volta < 2; ++volta) {
        SCOPED_TRACE(volta);
        if (volta == 1)
            Ui.Risposte.enqueue(IDYES); // the model holds elevations now
        ASSERT_TRUE(Log(log, opzioni).Modificato);
        EXPECT_EQ(ColonnaDaFuori(File(".vew"), "NUM"), (QStringList{"1", "2", "3", "4", "5", "6"}));
        EXPECT_EQ(LineeDaFuori(File(".vec")), (QStringList{"1-2", "2-3", "5-6"}));
        EXPECT_EQ(ColonnaDaFuori(File(".vec"), "TPL"), (QStringList{"D", "D", "C"}));
    }
}

TEST_F(InputGnss, UnCambioDiZonaScartaLaRigaEDiceQuale) {
    ASSERT_TRUE(
        Log({"0|A|0|0|10|||Zone:32" + P, "0|B|1|0|50|||Zone:33" + P, "0|C|2|0|52|||Zone:33" + P})
            .Modificato);
    // B is dropped; C follows on from A: 52 + (10 - 50).
    EXPECT_EQ(Letti(), (QStringList{"A|0.0|0.0|10.0", "C|2.0|0.0|12.0"}));
    // The size is asserted before element 0 is read. Rows are counted from 1, so B is "Riga 2".
    ASSERT_EQ(Ui.FinestreTesto.size(), 1);
    EXPECT_TRUE(Ui.FinestreTesto[0].Righe.join('\n').contains("Riga 2"));
}

TEST_F(InputGnss, SeparatoreNonValidoELavoroIntatto) {
    const auto prima = ContenutoTabellePunti(GlobaliLavoro.CartellaLavori + "CAVA");
    EXPECT_FALSE(Log({"0,A,1,2,3"}).Modificato);
    ASSERT_FALSE(Ui.Messaggi.isEmpty());
    EXPECT_EQ(Ui.Messaggi.last().Testo, "ATTENZIONE: Separatore non valido");
    EXPECT_EQ(ContenutoTabellePunti(GlobaliLavoro.CartellaLavori + "CAVA"), prima);
}

// Only the rows between the START and END markers count, and the two lines after START are
// headings. The first field of a row is ignored; name, east, north, elevation and note follow.
// QUOTA1 exists already, so the import adds QUOTA2 and the notes land in NOTA2.
TEST_F(InputGnss, FileDeiRisultati) {
    const QStringList file = {"testa",
                              "START NORBA FORMAT: NB_UTM",
                              "intestazione 1",
                              "intestazione 2",
                              "x" + P + "P1" + P + "100.5" + P + "200.5" + P + "10.25" + P + "n1",
                              "x" + P + "P2" + P + "101" + P + "201" + P + "11" + P + "n2",
                              "x" + P + "P3" + P + "102" + P + "202" + P + "12" + P + "n3",
                              "END NORBA FORMAT"};
    const RisultatoInputGnss r = Risultati(file);
    ASSERT_TRUE(r.Modificato);
    EXPECT_EQ(r.Modello, "QUOTA2");
    EXPECT_EQ(Letti("QUOTA2"),
              (QStringList{"P1|100.5|200.5|10.25", "P2|101.0|201.0|11.0", "P3|102.0|202.0|12.0"}));
    EXPECT_EQ(ColonnaDaFuori(File(".vew"), "NOTA2"), (QStringList{"n1", "n2", "n3"}));
    // "Cancella": the points go into the first model, the only one left.
    const RisultatoInputGnss c = Risultati(file, true);
    EXPECT_EQ(c.Modello, "QUOTA1");
    // The filter keeps each field whose name contains "QUOTA", so a leftover QUOTA2 would show
    // here.
    EXPECT_EQ(CampiDaFuori(File(".vew")).filter("QUOTA"), QStringList{"QUOTA1"});
    EXPECT_EQ(Letti("QUOTA1").size(), 3);
}

// The new model's number has two digits: in text order QUOTA9 follows QUOTA11, so the next number
// cannot be taken from sorted names.
TEST_F(InputGnss, RisultatiConDieciModelliEFileSenzaMarcatori) {
    Modelli(11);
    const RisultatoInputGnss r =
        Risultati({"START NORBA FORMAT: NB_LOCAL", "h1", "h2",
                   "x" + P + "P1" + P + "1" + P + "2" + P + "3" + P, "END NORBA FORMAT"});
    EXPECT_EQ(r.Modello, "QUOTA12");
    EXPECT_EQ(Letti("QUOTA12"), QStringList{"P1|1.0|2.0|3.0"});
    // Taken after the first import, so that the comparison covers only the file without markers,
    // whose row is otherwise well formed.
    const auto prima = ContenutoTabellePunti(GlobaliLavoro.CartellaLavori + "CAVA");
    EXPECT_FALSE(Risultati({"x" + P + "P9" + P + "1" + P + "2" + P + "3"}).Modificato);
    EXPECT_EQ(ContenutoTabellePunti(GlobaliLavoro.CartellaLavori + "CAVA"), prima);
}
