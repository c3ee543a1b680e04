// GNSS traverses: the store of the jobs folder read back byte for byte, the deletion asked
// first, the stations handed to a rover of the multiple grid, the best solution of a
// post-processor's file and the station row computed from it (PROJ's geocentric numbers as
// truth), the report, and the checks made before a computation.
#include "gnss/NBPoligonali.h"

#include "foundation/CADGlobali.h"
#include "gnss/NBImpElabNBPP.h"
#include "platform/Codifica.h"
#include "platform/FileIni.h"
#include "support/Ezdxf.h"
#include "support/LavoroVuoto.h"
#include "support/ProgrammiEsterni.h"
#include "survey/jobs/VELFunzioni.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>

namespace {

// Each test starts with the jobs folder and the CAD temporary folder in place. The rows built by
// Righe have a different text in every cell, so that a swapped row or column shows up in a plain
// comparison.
class Poligonali : public TestConLavori {
  protected:
    // The override hides the base class's SetUp, which therefore has to be called by hand. When
    // one of the assertions fails, googletest skips the test body, so no test runs without its
    // folders.
    void SetUp() override {
        TestConLavori::SetUp();
        ASSERT_TRUE(QDir().mkpath(GlobaliLavoro.CartellaLavori));
        ASSERT_TRUE(QDir().mkpath(StatoCAD.CartellaTemporanea));
    }
    // A cell reads prefix, row counted from 1, a point, column counted from 0: Righe(2, "c")[1][3]
    // is "c2.3". The expected texts in the tests below rely on this numbering.
    static RighePoligonale Righe(int quante, const QString& prefisso) {
        RighePoligonale righe;
        for (int r = 0; r < quante; ++r) {
            QStringList riga;
            for (int c = 0; c < ColonnePoligonale; ++c)
                riga.append(QStringLiteral("%1%2.%3").arg(prefisso).arg(r + 1).arg(c));
            righe.append(riga);
        }
        return righe;
    }
};

// Covers the round trip of the store at three levels: the functions' own reading, the exact bytes
// on disk, and an independent INI reader. A hand-written store then shows where the reading stops.
TEST_F(Poligonali, StoreScrittoERilettoFinoAllaPrimaChiaveMancante) {
    const RighePoligonale p1 = Righe(3, "a"), p2 = Righe(1, "b");
    ASSERT_TRUE(SalvaPoligonale("P1", p1));
    ASSERT_TRUE(SalvaPoligonale("P2", p2));
    ASSERT_TRUE(SalvaPoligonale("P1", Righe(2, "c"))); // fewer rows: the old R3 goes
    // Saving a traverse writes its section anew, at the end of the store.
    EXPECT_EQ(ElencaPoligonali(), (QStringList{"P2", "P1"}));
    // The bytes are spelled out, CRLF included, and compared with the end of the file: this proves
    // the encoding, that P1 is now the last section, and that nothing is left after its second
    // row.
    const QByteArray atteso = "[P1]\r\nR1=" + AWindows1252(Righe(2, "c")[0].join("§")) +
                              "\r\nR2=" + AWindows1252(Righe(2, "c")[1].join("§")) + "\r\n";
    const QByteArray file = ContenutoFile(FileStorePoligonali());
    EXPECT_TRUE(file.endsWith(atteso)) << file.toStdString();
    // The literal is split in two because a hexadecimal escape takes as many hex digits as follow:
    // in one piece, \xA7 and the next "c1" would be read as a single oversized character.
    EXPECT_TRUE(file.contains("c1.0\xA7"
                              "c1.1\xA7"));
    EXPECT_EQ(CaricaPoligonale("P1"), Righe(2, "c"));
    EXPECT_EQ(CaricaPoligonale("P2"), p2);
    // Python's own INI reader finds the rows in the Windows code page.
    bool letto = false;
    // Python receives the store's path as sys.argv[1]. Turning interpolation off leaves percent
    // signs as plain text, optionxform=str keeps the case of the keys, and the value goes out as
    // raw UTF-8 bytes, independent of the console's encoding.
    const QString python =
        EseguiEsterno("/usr/bin/python3",
                      {"-c",
                       "import configparser,sys\nc=configparser.ConfigParser(interpolation=None)\n"
                       "c.optionxform=str\nc.read(sys.argv[1],encoding='cp1252')\n"
                       "sys.stdout.buffer.write(c['P1']['R2'].encode('utf-8'))",
                       FileStorePoligonali()},
                      &letto);
    EXPECT_TRUE(letto);
    EXPECT_EQ(python, Righe(2, "c")[1].join("§"));
    // A gap in the keys ends the traverse; a missing or empty R1, or a blank name, is one
    // empty row.
    ScriviFile("Dati/GPSPOL.STA", "[G]\r\nR1=x§y\r\nR2=z\r\nR4=w\r\n[V]\r\nR1=\r\nR2=q\r\n");
    // R1 fills columns 0 and 1 and R2 only column 0, while the other cells stay as in an empty
    // row. R4 is not read, because R3 is missing: two rows, not three.
    RighePoligonale g{RigaPoligonaleVuota(), RigaPoligonaleVuota()};
    g[0][0] = "x";
    g[0][1] = "y";
    g[1][0] = "z";
    EXPECT_EQ(CaricaPoligonale("G"), g);
    // Section V does have an R2, but its empty R1 already decides the result, so "q" must not
    // appear.
    for (const char* nome : {"V", "NESSUNA", " "})
        EXPECT_EQ(CaricaPoligonale(nome), RighePoligonale{RigaPoligonaleVuota()}) << nome;
    EXPECT_TRUE(SalvaPoligonale("", p1)); // an empty name saves nothing
    // The hand-written file replaced the whole store, so P1 and P2 are gone. The call with the
    // empty name returned true and still added no section.
    EXPECT_EQ(ElencaPoligonali(), (QStringList{"G", "V"}));
}

// Name and rows are passed by reference: after a deletion they hold the traverse to show next, and
// after a refusal they must be what they were.
TEST_F(Poligonali, CancellaPoligonaleDopoLaDomanda) {
    ASSERT_TRUE(SalvaPoligonale("P1", Righe(2, "a")));
    ASSERT_TRUE(SalvaPoligonale("P2", Righe(3, "b")));
    QString nome = "P1";
    RighePoligonale righe = Righe(2, "a");
    // The answers are queued before the call that asks the question, since the call does not
    // return until it has one.
    Ui.Risposte.enqueue(IDNO);
    EXPECT_FALSE(CancellaPoligonale(nome, righe));
    EXPECT_EQ(ElencaPoligonali(), (QStringList{"P1", "P2"}));
    EXPECT_EQ(nome, "P1");
    Ui.Risposte.enqueue(IDYES);
    EXPECT_TRUE(CancellaPoligonale(nome, righe));
    // With P1 gone, the first traverse left is loaded in its place, name and rows together.
    EXPECT_EQ(nome, "P2");
    EXPECT_EQ(righe, Righe(3, "b"));
    Ui.Risposte.enqueue(IDYES);
    EXPECT_TRUE(CancellaPoligonale(nome, righe));
    // Deleting the last traverse leaves an empty name and one empty row, not an empty list, so the
    // caller still has a row to work on.
    EXPECT_EQ(nome, "");
    EXPECT_EQ(righe, RighePoligonale{RigaPoligonaleVuota()});
    EXPECT_TRUE(ElencaPoligonali().isEmpty());
    // The first question appears twice: once for the refusal and once for the confirmed deletion.
    EXPECT_EQ(Testi(), (QStringList{"Eliminare la poligonale P1?", "Eliminare la poligonale P1?",
                                    "Eliminare la poligonale P2?"}));
    EXPECT_FALSE(CancellaPoligonale(nome, righe)); // no name: nothing asked
    // The count is still three, which shows that the call without a name returned before asking.
    EXPECT_EQ(Testi().size(), 3);
}

TEST_F(Poligonali, RigheInseriteCancellateEFileScelto) {
    // Righe is the number of rows to start from, Corrente the index handed in by reference, and
    // CorrenteDopo its value after the deletion.
    struct Caso {
        int Righe, Corrente;
        QStringList Dopo; // the names left, "" an empty row
        int CorrenteDopo;
    };
    // Deleting row 1 of 3 keeps index 1, now on a3; deleting the last row moves the index back
    // from 2 to 1; the only row is replaced by an empty one; index 5 on two rows changes nothing,
    // not even the index.
    const Caso casi[] = {
        {3, 1, {"a1.0", "a3.0"}, 1}, {3, 2, {"a1.0", "a2.0"}, 1}, {1, 0, {""}, 0},
        {2, 5, {"a1.0", "a2.0"}, 5}, {3, 0, {"a2.0", "a3.0"}, 0},
    };
    const auto nomi = [](const RighePoligonale& righe) {
        QStringList n;
        for (const QStringList& riga : righe)
            n.append(riga[PolNome]);
        return n;
    };
    for (const Caso& caso : casi) {
        RighePoligonale righe = Righe(caso.Righe, "a");
        int corrente = caso.Corrente;
        CancellaRigaPoligonale(righe, corrente);
        EXPECT_EQ(nomi(righe), caso.Dopo) << caso.Righe << ' ' << caso.Corrente;
        EXPECT_EQ(corrente, caso.CorrenteDopo);
        // The replacement for the only row must have the full width too, because the columns are
        // addressed by index.
        EXPECT_EQ(righe.last().size(), ColonnePoligonale);
    }
    RighePoligonale righe = Righe(3, "a");
    InserisciRigaPoligonale(righe, 1);
    // The new row takes the given index and pushes the old one down: a2 moves from 1 to 2. The
    // file choices below work on that moved row.
    EXPECT_EQ(nomi(righe), (QStringList{"a1.0", "", "a2.0", "a3.0"}));
    EXPECT_EQ(righe[1], RigaPoligonaleVuota());

    const QString file = ScriviFile("S2.OEM", "x");
    // An empty name stands for a cancelled file dialog: the call returns false and the store is
    // not even created.
    Ui.FileScelti.enqueue(QString());
    EXPECT_FALSE(ScegliFilePoligonale("P1", righe, 2));
    EXPECT_FALSE(QFile::exists(FileStorePoligonali()));
    Ui.FileScelti.enqueue(file);
    ASSERT_TRUE(ScegliFilePoligonale("P1", righe, 2));
    EXPECT_EQ(righe[2][PolFile], file);
    // Choosing a file saves the whole traverse at once. The empty row inserted at index 1 comes
    // back as well, so a blank row in the middle does not end the traverse as a missing key does.
    EXPECT_EQ(CaricaPoligonale("P1"), righe);
    Ui.FileScelti.enqueue(QString());
    ScegliFilePoligonale("P1", righe, 2);
    // Cancelled requests are recorded too: one cancelled, one answered, one cancelled again.
    ASSERT_EQ(Ui.FileChiesti.size(), 3);
    EXPECT_EQ(Ui.FileChiesti[0].value(0), "Registrazione");
    EXPECT_EQ(Ui.FileChiesti[0].value(1), ""); // the row had no file yet
    // The third request proposes the file picked in the second, which shows that the row's current
    // file is handed to the dialog.
    EXPECT_EQ(Ui.FileChiesti[2].value(1), file);
}

// The selected grid row is replaced by one row for each station of the traverse, all with the same
// rover, and the rows around it keep their order.
TEST_F(Poligonali, StazioniComeBasiDellaRoverSelezionata) {
    const QString file = ScriviFile("ROVER.OEM", "x");
    // Column 0 holds a base and column 1 a rover, each cell being a list of fields closed by "§".
    // Five rows leave neighbours on both sides of the selected one.
    QList<QStringList> griglia;
    for (int r = 1; r <= 5; ++r)
        griglia.append({QStringLiteral("B%1§").arg(r), QStringLiteral("R%1§%2§").arg(r).arg(file)});
    RighePoligonale poligonale = Righe(3, "s");
    poligonale[0][PolNome] = "PRIN";
    poligonale[1][PolNome] = "S2";
    poligonale[2][PolNome] = "S3";
    // Row 1, column 1 is the second rover, R2. Its old base B2 disappears, so five rows become 4 +
    // 3 = 7.
    ASSERT_TRUE(AggiungiPoligonaleARover(griglia, 1, 1, poligonale));
    const QString rover = "R2§" + file + "§";
    // The principal station gets AUTO in the third field. The others get their offsets from it,
    // columns 1 to 3 of the traverse, each preceded by "#": for S2 that is #s2.1#s2.2#s2.3.
    const QList<QStringList> attesa = {
        {"B1§", "R1§" + file + "§"},
        {"PRIN§§AUTO§AUTO§0.0§0§", rover},
        {"S2§§#s2.1#s2.2#s2.3§AUTO§0.0§0§", rover},
        {"S3§§#s3.1#s3.2#s3.3§AUTO§0.0§0§", rover},
        {"B3§", "R3§" + file + "§"},
        {"B4§", "R4§" + file + "§"},
        {"B5§", "R5§" + file + "§"},
    };
    EXPECT_EQ(griglia, attesa);
    EXPECT_TRUE(Testi().isEmpty());

    struct Caso {
        int Riga, Colonna;
        QString Rover;
        RighePoligonale Poligonale;
        QString Messaggio;
    };
    // The cases follow the checks one by one: column 0 is no rover, row 9 lies outside the one-row
    // grid, the rover cell is blank, its file does not exist, the traverse has only an empty row.
    // In the last case the file exists, so that only the traverse can be refused.
    const QList<Caso> casi = {
        {0, 0, rover, poligonale, "Operazione fallita!\nE' necessario selezionare una rover"},
        {9, 1, rover, poligonale, "Operazione fallita!\nE' necessario selezionare una rover"},
        {0, 1, " ", poligonale, "Operazione fallita!\nNessn dato trovato della rover selezionata"},
        {0, 1, "R§/manca.OEM§", poligonale,
         "Operazione fallita!\nFile della rover non trovato: /manca.OEM"},
        {0,
         1,
         rover,
         {RigaPoligonaleVuota()},
         "Operazione fallita!\nPoligonale vuota o non valida"},
    };
    for (const Caso& caso : casi) {
        Ui.Messaggi.clear();
        QList<QStringList> g = {{"B§", caso.Rover}};
        EXPECT_FALSE(AggiungiPoligonaleARover(g, caso.Riga, caso.Colonna, caso.Poligonale));
        EXPECT_EQ(Testi(), QStringList{caso.Messaggio});
        // A refusal must leave the grid as it was, without a half-done replacement.
        EXPECT_EQ(g, (QList<QStringList>{{"B§", caso.Rover}}));
    }
}

// A ".POS" line as the post-processor's results are rewritten: fields 3-5 X, Y, Z, 6 the
// quality, 14-16 the standard deviations.
QString RigaPos(double x, double y, double z, int q, double s1, double s2, double s3) {
    // Indexes count from 0 and fields from 1, so field 3 is campi[2] and field 16 is campi[15].
    // The fields not set below stay "0".
    QStringList campi(16, "0");
    campi[2] = QString::number(x, 'f', 4);
    campi[3] = QString::number(y, 'f', 4);
    campi[4] = QString::number(z, 'f', 4);
    campi[5] = QString::number(q);
    campi[13] = QString::number(s1);
    campi[14] = QString::number(s2);
    campi[15] = QString::number(s3);
    return campi.join("§");
}

// Quality decides first, then the standard deviations, then the position in the file. The number
// of epochs is counted apart from the choice of the best line.
TEST_F(Poligonali, MiglioreSoluzioneLettaDallUltimaRiga) {
    struct Caso {
        const char* Nome;
        QStringList Righe; // in file order
        double X;          // of the best line
        int Qualita, Epoche;
    };
    // In the first case quality 1 wins although its deviations are 0.5 against 0.001. In the
    // fourth, three solutions have quality 0, 5 and 2: the last is the best and the only one
    // counted as an epoch. Without any usable line the quality stays 1000 and X stays 0.
    const QList<Caso> casi = {
        {"la qualità 1 vince sulla 2",
         {RigaPos(1, 0, 0, 1, 0.5, 0.5, 0.5), RigaPos(2, 0, 0, 2, 0.001, 0, 0)},
         1,
         1,
         2},
        {"a parità, lo scarto minore",
         {RigaPos(1, 0, 0, 1, 0.02, 0, 0), RigaPos(2, 0, 0, 1, 0.03, 0, 0)},
         1,
         1,
         2},
        {"a parità di tutto, la riga più vicina alla fine",
         {RigaPos(1, 0, 0, 1, 0.02, 0, 0), RigaPos(2, 0, 0, 1, 0.02, 0, 0)},
         2,
         1,
         2},
        {"la qualità 0 non conta, la 5 non è un'epoca valida",
         {"% intestazione §", RigaPos(1, 0, 0, 0, 0, 0, 0), RigaPos(3, 0, 0, 5, 0.1, 0, 0),
          "senza separatori", RigaPos(4, 0, 0, 2, 0.2, 0, 0)},
         4,
         2,
         1},
        {"nessuna riga utile", {"% solo intestazione", RigaPos(1, 0, 0, 0, 0, 0, 0)}, 0, 1000, 0},
    };
    for (const Caso& caso : casi) {
        const QString pos = ScriviFile("S.POS", caso.Righe.join("\r\n") + "\r\n");
        // A new object for each case: the last one expects the initial values, which a solution
        // left from the case before would hide.
        SoluzionePoligonale s;
        // The result is true even for a file without usable lines; false is expected below for a
        // file that does not exist. Callers must therefore look at Qualita as well.
        ASSERT_TRUE(LeggiMiglioreSoluzione(pos, s)) << caso.Nome;
        EXPECT_EQ(s.X, caso.X) << caso.Nome;
        EXPECT_EQ(s.Qualita, caso.Qualita) << caso.Nome;
        EXPECT_EQ(s.Epoche, caso.Epoche) << caso.Nome;
    }
    SoluzionePoligonale s;
    EXPECT_FALSE(LeggiMiglioreSoluzione(CartellaProgramma + "manca.POS", s));
}

TEST_F(Poligonali, RigaDellaStazioneUnChilometroAEst) {
    // The principal station, and a station 1,000 m east of it at the same ellipsoidal height:
    // PROJ turns the local East/Up offset into geocentric coordinates, and the Up that keeps
    // the height comes from PROJ's height of the tangent-plane point.
    const std::vector<double> p = Cs2cs(
        {"+proj=longlat", "+datum=WGS84", "+to", "+proj=geocent", "+datum=WGS84"}, 12.5, 41.9, 100);
    // With +inv, cct goes from local East, North, Up at the principal station to geocentric X, Y,
    // Z. Only Up varies; East is fixed at 1000 and North at 0. The six decimals keep rounding far
    // below the millimetre tolerances.
    const auto daLocali = [](double su) {
        return CalcoloEsterno("cct",
                              {"-d", "6", "+proj=topocentric", "+ellps=WGS84", "+lon_0=12.5",
                               "+lat_0=41.9", "+h_0=100", "+inv"},
                              {{1000, 0, su}})
            .at(0);
    };
    // A point 1,000 m along the tangent plane lies above the ellipsoidal height of its origin,
    // because the ellipsoid curves away beneath it.
    const std::vector<double> tangente = daLocali(0);
    const double quota =
        Cs2cs({"+proj=geocent", "+datum=WGS84", "+to", "+proj=longlat", "+datum=WGS84"},
              tangente.at(0), tangente.at(1), tangente.at(2))
            .at(2);
    // With N about 6,387,700 m at this latitude, 1000² / (2 · 6,387,700) gives 0.078 m. This
    // checks the test's own reference before it is used as truth.
    ASSERT_NEAR(quota - 100, 0.078, 0.001); // d²/2N at 1 km
    // Lowering the point by the excess, an Up of about -0.078, brings it back to height 100, so
    // the expected height difference is zero.
    const std::vector<double> est = daLocali(100 - quota);
    ASSERT_EQ(p.size(), 3u);
    ASSERT_GE(est.size(), 3u);
    SoluzionePoligonale s;
    s.X = est[0];
    s.Y = est[1];
    s.Z = est[2];
    s.Sqm[0] = 0.00123;
    s.Sqm[1] = 0.5;
    s.Sqm[2] = 2;
    s.Epoche = 321;
    QStringList riga = RigaPoligonaleVuota();
    riga[PolNome] = "S2";
    CompilaRigaPoligonale(riga, {p[0], p[1], p[2]}, s);
    // Distance and height difference share one cell, separated by a slash; the report splits them
    // again.
    const QStringList distDisl = riga[PolDistDisl].split('/');
    ASSERT_EQ(distDisl.size(), 2);
    EXPECT_NEAR(distDisl[0].toDouble(), 1000.0, 0.001);
    EXPECT_NEAR(distDisl[1].toDouble(), 0.0, 0.001);
    // The sign convention is station minus principal, written with three decimals.
    EXPECT_EQ(riga[PolDeltaX], QString::asprintf("%.3f", est[0] - p[0]));
    EXPECT_EQ(riga[PolX + 2], QString::asprintf("%.3f", est[2]));
    // The three deviations and the number of epochs sit in adjacent columns, so one slice covers
    // them. Deviations have four decimals: 0.00123 becomes 0.0012.
    EXPECT_EQ(riga.mid(PolSqmE, 4), (QStringList{"0.0012", "0.5000", "2.0000", "321"}));
    EXPECT_EQ(riga[PolNome], "S2");
}

// The first row is printed as the reference base, with file and coordinates only. The rows after
// it add offsets, deviations, distance, height difference and epochs, all relative to the first.
TEST_F(Poligonali, RapportoRigaPerRiga) {
    RighePoligonale righe = Righe(2, "r");
    // This cell needs a real pair, since the report takes the distance from before the slash and
    // the height difference from after it.
    righe[1][PolDistDisl] = "1000.000/0.078";
    const QStringList atteso = {
        "",
        "POLIGONALE DI BASI GPS P1",
        "",
        "",
        "Base di riferimento : r1.0",
        "File : r1.5",
        "  Coordinate geocentriche WGS84 (X,Y,Z) : ...... r1.6 , r1.7 , r1.8",
        "",
        "Base : r2.0",
        "File : r2.5",
        "  Coordinate geocentriche WGS84 (X,Y,Z) : ...... r2.6 , r2.7 , r2.8",
        "  Delta X,Y,Z da base di riferimento : ......... r2.1 , r2.2 , r2.3",
        "  Scarti elaborazione in est,Nord,Quota: ....... r2.9 , r2.10 , r2.11",
        "  Distanza da base di riferimento : ............ 1000.000",
        "  Dislivello da base di riferimento : .......... 0.078",
        "  Epoche di elaborazione valide : .............. r2.12",
    };
    ASSERT_TRUE(StampaPoligonale("P1", righe));
    const QString file = StatoCAD.CartellaTesti + "GPSBasePolyg.TXT";
    // Only as many lines as expected are compared, so what follows them is left open. A carriage
    // return before a line end would make the comparison fail.
    EXPECT_EQ(DaWindows1252(ContenutoFile(file)).split('\n').mid(0, atteso.size()), atteso);
    ASSERT_EQ(Ui.Editor.size(), 1);
    EXPECT_EQ(Ui.Editor[0].File, file);
    EXPECT_TRUE(Ui.Editor[0].Editabile && Ui.Editor[0].Massimizzato);
    // An empty list of rows is refused with a message.
    EXPECT_FALSE(StampaPoligonale("P1", {}));
    EXPECT_EQ(Testi(), QStringList{"Non ci sono dati validi su poligonali di basi GPS!"});
}

// Names and files are checked for the rows before anything is computed, so a refusal leaves no
// trace in the rows or in the store.
TEST_F(Poligonali, CalcoloRifiutatoPrimaDiIniziare) {
    const QString file = ScriviFile("BASE.OBS", "x");
    struct Caso {
        QStringList Nomi, File;
        QString Messaggio;
    };
    // The messages count rows from 1 and show the name in capitals: "s2" is reported as S2. A
    // blank name counts as missing, and an empty file name is treated like a file that does not
    // exist.
    const QList<Caso> casi = {
        {{"P", " "},
         {file, file},
         "Nome della base non specificato in riga 2.\n\nImpossibile continuare!"},
        {{"P", "s2"},
         {file, CartellaProgramma + "manca.OBS"},
         "File di registrazione della base S2 non trovato: 2.\n\nImpossibile continuare!"},
        {{"P", "S2"},
         {file, ""},
         "File di registrazione della base S2 non trovato: 2.\n\nImpossibile continuare!"},
    };
    for (const Caso& caso : casi) {
        Ui.Messaggi.clear();
        RighePoligonale righe(2, RigaPoligonaleVuota());
        for (int r = 0; r < 2; ++r) {
            righe[r][PolNome] = caso.Nomi[r];
            righe[r][PolFile] = caso.File[r];
        }
        const RighePoligonale prima = righe;
        EXPECT_FALSE(CalcolaPoligonaleInterna("P1", righe, false, 10));
        EXPECT_EQ(Testi(), QStringList{caso.Messaggio});
        // The capitals of the message must not reach the rows: "s2" stays "s2".
        EXPECT_EQ(righe, prima);
        EXPECT_FALSE(QFile::exists(FileStorePoligonali()));
    }
}

// The whole computation on the post-processor (Debian rtklib) over synthetic RINEX recordings
// of known places: the station's baseline from the principal one is the true one, whatever
// the few metres by which the principal's mean single position misses its place.
TEST_F(Poligonali, CalcoloConIModuliPropri) {
    // The post-processor and numpy are external requirements; without them the test is skipped,
    // not failed.
    if (QStandardPaths::findExecutable("rnx2rtkp").isEmpty())
        GTEST_SKIP() << "rnx2rtkp (Debian rtklib) non installato: ./zov lo installa";
    if (!NumpyPresente())
        GTEST_SKIP() << "python3-numpy non installato";
    GlobaliLavoro.NomeLavoro = "POL";
    const QByteArray uscita =
        EseguiScriptDati("rinex_sintetico.py", {GlobaliLavoro.CartellaLavori});
    // The script prints its numbers separated by blanks: the first three are the true position of
    // BASE, the next three that of ROVER.
    std::vector<double> vere;
    for (const QByteArray& parte : uscita.simplified().split(' '))
        vere.push_back(parte.toDouble());
    ASSERT_EQ(vere.size(), 7u) << uscita.toStdString();
    // This file exists, so it passes the check on missing files, but its format is not accepted:
    // the row is reported and skipped while the computation goes on.
    const QString altro = ScriviFile("Dati/ALTRO.TXT", "x");
    RighePoligonale righe(3, RigaPoligonaleVuota());
    righe[0][PolNome] = "BASE";
    righe[0][PolFile] = GlobaliLavoro.CartellaLavori + "BASE.OBS";
    // The two marker texts tell the outcomes apart: "vecchio" must be cleared from the computed
    // principal row, while "rimane" must survive in the skipped one.
    righe[0][PolSqmE] = "vecchio";
    righe[1][PolNome] = "ALTRO";
    righe[1][PolFile] = altro;
    righe[1][PolX] = "rimane";
    righe[2][PolNome] = "ROVER";
    righe[2][PolFile] = GlobaliLavoro.CartellaLavori + "ROVER.OBS";
    ASSERT_TRUE(CalcolaPoligonaleInterna("P1", righe, true, 10));
    const QStringList messaggi = Testi();
    // Further messages, such as those on the quality of a solution, are allowed; only the first is
    // fixed.
    ASSERT_GE(messaggi.size(), 1);
    EXPECT_EQ(messaggi[0], "Formato base in riga 2 non corretto: " + altro);
    EXPECT_EQ(righe[1][PolX], "rimane");
    EXPECT_EQ(righe[0][PolSqmE], "");
    // Differences are compared, not positions: an error common to both stations cancels out, which
    // is why 0.02 m can be asked for.
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(righe[2][PolDeltaX + k].toDouble(), vere[3 + k] - vere[k], 0.02) << k;
    EXPECT_GT(righe[2][PolEpoche].toInt(), 0);
    EXPECT_EQ(CaricaPoligonale("P1"), righe);
}

// The post-processor replaced by a script that answers each run with a solution of its own:
// the principal station's single positions, a float-only solution, and no solution at all.
TEST_F(Poligonali, SoluzioniScadentiOAssentiNelCalcolo) {
    GlobaliLavoro.NomeLavoro = "POL";
    const QString cartella = GlobaliLavoro.CartellaLavori;
    // Each station has its observations and a navigation file of the same name beside them. Their
    // content does not matter, because the script below looks only at the file names.
    for (const char* nome : {"BASE", "S2", "S3"}) {
        ScriviFile(QStringLiteral("Dati/%1.OBS").arg(nome), "osservazioni");
        ScriviFile(QStringLiteral("Dati/%1.NAV").arg(nome), "navigazione");
    }
    const char* intestazione =
        "%  GPST  x-ecef(m) y-ecef(m) z-ecef(m) Q ns sdx sdy sdz sdxy sdyz sdzx age ratio\n";
    ScriviFile("base.pos", QString(intestazione) +
                               "2449 129600.000 4641797.7851 1029061.7940 4237409.8563 5 7 "
                               "1.2 1.1 1.5 0 0 0 0 0\n");
    // Two float lines and a single one. The third has the smallest deviations, 0.0010, but quality
    // 5, so it must lose to the second, the better of the two with quality 2.
    ScriviFile("s2.pos", QString(intestazione) +
                             "2449 129600.000 4641581.3000 1030038.0000 4237409.9000 2 7 "
                             "0.0300 0.0200 0.0400 0 0 0 0 2.1\n"
                             "2449 129601.000 4641581.3471 1030038.0900 4237409.8563 2 7 "
                             "0.0100 0.0100 0.0100 0 0 0 0 2.1\n"
                             "2449 129602.000 4641581.0000 1030038.0000 4237409.0000 5 7 "
                             "0.0010 0.0010 0.0010 0 0 0 0 0\n");
    ScriviFile("s3.pos", intestazione);
    // The script walks through its arguments, remembers the one after -o and picks the answer from
    // the observation file's name; without S2 or S3 it answers for the principal station. It also
    // creates an empty .stat file beside the output.
    const QString script = ScriviFile(
        "elabora.sh",
        "#!/bin/sh\nrisposta=base.pos\nwhile [ $# -gt 0 ]; do [ \"$1\" = -o ] && out=\"$2\"; "
        "case \"$1\" in *S2.OBS) risposta=s2.pos;; *S3.OBS) risposta=s3.pos;; "
        "esac; shift; done\ncp '" +
            CartellaProgramma + "'\"$risposta\" \"$out\"\n: > \"$out.stat\"\n");
    // A file just written is not executable, and the script could not be started without this
    // permission.
    QFile::setPermissions(script, QFile::permissions(script) | QFileDevice::ExeOwner);
    // The settings name the program to run, so the computation picks up the script without any
    // change to its own code.
    FileIni(FileImpostazioniRilievo()).ScriviTesto("Programmi", "ElaboratoreGNSS", script);

    RighePoligonale righe(3, RigaPoligonaleVuota());
    const char* nomi[] = {"BASE", "S2", "S3"};
    for (int r = 0; r < 3; ++r) {
        righe[r][PolNome] = nomi[r];
        righe[r][PolFile] = cartella + nomi[r] + ".OBS";
    }
    righe[2][PolX] = "precedente";
    const RighePoligonale prima = righe;
    // Poor or absent solutions give a message for their row, counted from 1, but do not make the
    // whole computation fail.
    ASSERT_TRUE(CalcolaPoligonaleInterna("P1", righe, true, 10));
    EXPECT_EQ(Testi(), (QStringList{"Qualità scadente della soluzione in linea 2",
                                    "Qualità scadente della soluzione in linea 3"}));
    // The principal's only solution has quality 5 and is accepted without a message, unlike the
    // float solution of S2.
    EXPECT_EQ(righe[0][PolX], "4641797.785");
    EXPECT_EQ(righe[1][PolX], "4641581.347"); // the smaller deviations among the float lines
    // Three lines in the file but two epochs: the one with quality 5 is not counted.
    EXPECT_EQ(righe[1][PolEpoche], "2");
    // 4641581.3471 - 4641797.7851 = -216.4380, station minus principal.
    EXPECT_EQ(righe[1][PolDeltaX], "-216.438");
    // Only the form is checked, digits with exactly four decimals, not the values.
    for (int k = 0; k < 3; ++k)
        EXPECT_TRUE(QRegularExpression("^\\d+\\.\\d{4}$").match(righe[1][PolSqmE + k]).hasMatch())
            << righe[1][PolSqmE + k].toStdString();
    EXPECT_EQ(righe[2], prima[2]); // no solution: the row keeps what it had
    EXPECT_EQ(CaricaPoligonale("P1"), righe);
}

} // namespace
