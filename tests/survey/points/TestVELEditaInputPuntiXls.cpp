// The spreadsheet import without its page, on the job "CAVA": a dBase IV sheet written with
// shapelib and the same sheet as an .xlsx workbook written with python3-openpyxl, read through
// xlsx2csv; a model the job lacks is added, empty cells stay unknown, empty names take the row
// number; a file that is no sheet leaves the job as it was. Tables are read back with
// python3-dbfread.
#include "survey/points/VELEditaInputPuntiXls.h"

#include "support/Ambiente.h"
#include "support/TabelleLavoro.h"
#include "survey/jobs/VELInfoLavoro.h"
#include "survey/jobs/VELModelli.h"

#include <QProcess>
#include <QStandardPaths>

#include <shapefil.h>

namespace {

// The sheet of the tests: NUM, EST, NORD, QUOTA1, QUOTA3, NOTA3; row 7 has no name, row 2 no
// QUOTA3, row 1 the name 12.
struct RigaFoglio {
    // An empty name makes the import use the row number, or "X" and the number when PuntoSenzaNum
    // is set.
    QString Num;
    double Est, Nord;
    // Foglio fills Quota1 in every row, and both writers dereference it without a check; a row
    // without it would need a test there first, as there is for Quota3.
    std::optional<double> Quota1, Quota3;
    QString Nota3;
};

// Both writers take their rows from here, so the two formats hold the same data. Row 2, for
// example, is P2, 102, 202.5, 12, no QUOTA3, n2. The fractions .25 and .5 are exact in binary, so
// the values read back can be compared as text.
std::vector<RigaFoglio> Foglio() {
    std::vector<RigaFoglio> righe;
    for (int i = 1; i <= 8; ++i)
        righe.push_back({i == 1   ? "12"
                         : i == 7 ? ""
                                  : "P" + QString::number(i),
                         100.0 + i, 200.5 + i, 10.0 + i,
                         i == 2 ? std::nullopt : std::optional<double>(20.25 + i),
                         "n" + QString::number(i)});
    return righe;
}

class InputXls : public TestConTabelleLavoro {
  protected:
    void SetUp() override {
        TestConTabelleLavoro::SetUp();
        IscriviLavoroInArchivio();
        ASSERT_TRUE(QDir().mkpath(Cartella()));
        Modelli(1);
        // A point already in the job.
        Punti({{"OLD", 1, 1, {5}}});
    }

    QString Cartella() const { return CartellaProgramma + "Excel/"; }

    // Returns the bare name, since the request takes the folder separately. The column numbers in
    // the write calls follow the order of the DBFAddField calls, so a field added in the middle
    // shifts those after it.
    QString Dbf() const {
        const QString file = Cartella() + "foglio.dbf";
        DBFHandle h = DBFCreate(file.toLocal8Bit().constData());
        // EXPECT and not ASSERT, because ASSERT macros can only be used in functions that return
        // void.
        EXPECT_NE(h, nullptr);
        DBFAddField(h, "NUM", FTString, 10, 0);
        DBFAddField(h, "EST", FTDouble, 14, 3);
        DBFAddField(h, "NORD", FTDouble, 14, 3);
        DBFAddField(h, "QUOTA1", FTDouble, 12, 3);
        DBFAddField(h, "QUOTA3", FTDouble, 12, 3);
        DBFAddField(h, "NOTA3", FTString, 20, 0);
        int r = 0;
        for (const RigaFoglio& f : Foglio()) {
            DBFWriteStringAttribute(h, r, 0, f.Num.toLatin1().constData());
            DBFWriteDoubleAttribute(h, r, 1, f.Est);
            DBFWriteDoubleAttribute(h, r, 2, f.Nord);
            DBFWriteDoubleAttribute(h, r, 3, *f.Quota1);
            if (f.Quota3)
                DBFWriteDoubleAttribute(h, r, 4, *f.Quota3);
            else
                DBFWriteNULLAttribute(h, r, 4);
            DBFWriteStringAttribute(h, r, 5, f.Nota3.toLatin1().constData());
            ++r;
        }
        // Shapelib holds the current record in memory until it moves on or closes, so without this
        // the last row could be missing when the import reads the file.
        DBFClose(h);
        return "foglio.dbf";
    }

    // The name 12 is written as a number and the others as text, so the import also meets a
    // numeric cell in the name column. None leaves a cell empty. The default format of arg keeps
    // six significant digits, enough for values such as 201.5 or 21.25.
    QString Xlsx() const {
        QString script = "import openpyxl,sys\nwb=openpyxl.Workbook()\nws=wb.active\n"
                         "ws.append(['NUM','EST','NORD','QUOTA1','QUOTA3','NOTA3'])\n";
        for (const RigaFoglio& f : Foglio())
            script += QString("ws.append([%1,%2,%3,%4,%5,'%6'])\n")
                          .arg(f.Num.isEmpty() ? "None"
                               : f.Num == "12" ? "12"
                                               : "'" + f.Num + "'")
                          .arg(f.Est)
                          .arg(f.Nord)
                          .arg(*f.Quota1)
                          .arg(f.Quota3 ? QString::number(*f.Quota3) : "None")
                          .arg(f.Nota3);
        script += "wb.save(sys.argv[1])\n";
        QProcess python;
        // The path goes in as an argument, not inside the script, so it needs no Python quoting.
        python.start("/usr/bin/python3", {"-c", script, Cartella() + "foglio.xlsx"});
        EXPECT_TRUE(python.waitForFinished(60000));
        EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
        return "foglio.xlsx";
    }

    // The Yes is queued before the call because the import runs straight through and cannot wait
    // for a test to answer. The table is closed before returning, so Letti can follow at once.
    RisultatoInputXls Importa(const QString& file, bool senzaNum = false) {
        RichiestaInputXls r;
        r.Cartella = Cartella();
        r.File = file;
        r.PuntoSenzaNum = senzaNum;
        Ui.Risposte.enqueue(IDYES);
        Tabella punti;
        EXPECT_TRUE(punti.Apri(File(".vew")));
        const RisultatoInputXls risultato = ImportaFileXls(punti, r);
        EXPECT_TRUE(punti.Chiudi());
        return risultato;
    }

    QStringList Letti() const {
        QStringList righe;
        for (const auto& r : RecordDaFuori(File(".vew")))
            righe.append(
                QStringList{r["NUM"], r["EST"], r["NORD"], r["QUOTA1"], r["QUOTA3"], r["NOTA3"]}
                    .join('|'));
        return righe;
    }
};

} // namespace

TEST_F(InputXls, FoglioDBaseIV) {
    ASSERT_TRUE(Importa(Dbf()).Modificato);
    const QStringList letti = Letti();
    // OLD and the eight rows of the sheet. This is an ASSERT because the lines below index the
    // list.
    ASSERT_EQ(letti.size(), 9);
    // OLD was there before QUOTA3 was added, so its elevation in the new model is unknown.
    EXPECT_EQ(letti[0], "OLD|1.0|1.0|5.0|999999.999|");
    EXPECT_EQ(letti[1], "12|101.0|201.5|11.0|21.25|n1");
    EXPECT_EQ(letti[2], "P2|102.0|202.5|12.0|999999.999|n2");
    // OLD takes index 0, so index 7 is row 7 of the sheet, the one without a name.
    EXPECT_EQ(letti[7].section('|', 0, 0), "7");
    const auto info = RecordDaFuori(RisolviPercorso(FileInfoLavoro()));
    // Without this flag the test would pass even if no record for QUOTA3 existed, as the check
    // inside the loop would never run.
    bool trovato = false;
    for (const auto& r : info)
        if (r["CAMPO"].trimmed() == "QUOTA3") {
            trovato = true;
            EXPECT_EQ(r["ORIGINE"].trimmed(), "XL");
        }
    EXPECT_TRUE(trovato);
}

TEST_F(InputXls, RigaSenzaNomeConLOpzione) {
    ASSERT_TRUE(Importa(Dbf(), true).Modificato);
    EXPECT_EQ(Letti()[7].section('|', 0, 0), "X7");
}

TEST_F(InputXls, LoStessoFoglioXlsxDaLeStesseTabelle) {
    if (QStandardPaths::findExecutable("xlsx2csv").isEmpty())
        GTEST_SKIP() << "xlsx2csv assente";
    ASSERT_TRUE(Importa(Dbf()).Modificato);
    const QStringList daDbf = Letti();
    // The job is set up again as in SetUp, with OLD in it, so both imports start from the same
    // state and the second does not run over the points of the first.
    Ricomincia();
    IscriviLavoroInArchivio();
    Modelli(1);
    Punti({{"OLD", 1, 1, {5}}});
    ASSERT_TRUE(Importa(Xlsx()).Modificato);
    EXPECT_EQ(Letti(), daDbf);
}

TEST_F(InputXls, UnFileCheNonEUnFoglioLasciaIlLavoroComEra) {
    QFile file(Cartella() + "testo.dbf");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("non sono una tabella\n");
    // The object lives until the end of the test, so without closing it the text could still sit
    // in its buffer when the import opens the file.
    file.close();
    const auto prima = ContenutoTabellePunti(GlobaliLavoro.CartellaLavori + "CAVA");
    EXPECT_FALSE(Importa("testo.dbf").Modificato);
    ASSERT_FALSE(Ui.Messaggi.isEmpty());
    EXPECT_EQ(Ui.Messaggi.last().Testo,
              "ATTENZIONE: Il file selezionato non è un file di Excel (DBF IV)");
    EXPECT_EQ(ContenutoTabellePunti(GlobaliLavoro.CartellaLavori + "CAVA"), prima);
}

// The sheet has a plain QUOTA column beside QUOTA1, and no NUM. The values 7, 8, 9 and 10 all
// differ, so a number put in the wrong column would show.
TEST_F(InputXls, UnaColonnaQuotaCheIlLavoroNonHaVieneSaltataEDetta) {
    const QString dbf = Cartella() + "quota_tmp.dbf";
    DBFHandle h = DBFCreate(dbf.toLocal8Bit().constData());
    ASSERT_NE(h, nullptr);
    DBFAddField(h, "EST", FTDouble, 14, 3);
    DBFAddField(h, "NORD", FTDouble, 14, 3);
    DBFAddField(h, "QUOTA", FTDouble, 12, 3);
    DBFAddField(h, "QUOTA1", FTDouble, 12, 3);
    DBFWriteDoubleAttribute(h, 0, 0, 7);
    DBFWriteDoubleAttribute(h, 0, 1, 8);
    DBFWriteDoubleAttribute(h, 0, 2, 9);
    DBFWriteDoubleAttribute(h, 0, 3, 10);
    DBFClose(h);
    ASSERT_TRUE(QFile::rename(dbf, Cartella() + "quota.dbf"));
    Tabella vuota;
    ASSERT_TRUE(vuota.Apri(File(".vew")));
    // A negative position means that the field is absent. The test makes sense only in that case,
    // and otherwise it is skipped once the table is closed.
    const bool senzaQuota = vuota.PosizioneCampo("QUOTA") < 0;
    ASSERT_TRUE(vuota.Chiudi());
    if (!senzaQuota)
        GTEST_SKIP() << "il lavoro di prova ha la colonna QUOTA";
    ASSERT_TRUE(Importa("quota.dbf").Modificato);
    EXPECT_FALSE(CampiDaFuori(File(".vew")).contains("QUOTA"));
    // OLD keeps 5, and the new point has the 10 of QUOTA1, not the 9 of the skipped column.
    EXPECT_EQ(ColonnaDaFuori(File(".vew"), "QUOTA1"), (QStringList{"5.0", "10.0"}));
    ASSERT_FALSE(Ui.FinestreTesto.isEmpty());
    EXPECT_TRUE(Ui.FinestreTesto.last().Righe.join('\n').contains("Colonna QUOTA"));
}
