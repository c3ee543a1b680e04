// Processed GNSS points written into the job and the renumbering after an import, on a job
// whose tables python3-dbfread reads back; the UTM coordinates are PROJ's (cs2cs).
#include "survey/points/PuntiGNSSLavoro.h"

#include "platform/SostituzioneFile.h"
#include "support/LettoreDbf.h"
#include "support/ProgrammiEsterni.h"
#include "support/TabelleLavoro.h"

#include <QFile>

#include <array>
#include <vector>

namespace {

// Fills a job's tables, runs the renumbering or the import on them, and compares what the files
// then hold with what is expected. The expected coordinates come from the same geocentric list as
// the input points, so a position in that list ties a point to its converted row. The import case
// goes through the records one by one, then repeats a smaller import in local coordinates. The
// failing cases compare the table contents before and after the call and read the messages that
// the scripted interface collected.
class PuntiGNSSLavoroTest : public TestConTabelleLavoro {};

} // namespace

// Numbering in record order turns B, a and C into 1, 2 and 3. The triangle C, A, B must then read
// 3,2,1 and the line A-C 2-3, so references have to follow their points. The point "a" is referred
// to as "A", which makes the match independent of case.
TEST_F(PuntiGNSSLavoroTest, RinumeraSoloSeRichiesto) {
    Punti({{"B", 1, 1, {5}}, {"a", 2, 2, {6}}, {"C", 3, 3, {7}}});
    Triangoli({{"C", "A", "B"}});
    ScriviLineeProva(File(".vec"), {{"A", "C"}});
    const auto prima = ContenutoTabellePunti(File(""));

    EXPECT_TRUE(RinumeraPuntiLavoro(0));
    EXPECT_EQ(ContenutoTabellePunti(File("")), prima);

    EXPECT_TRUE(RinumeraPuntiLavoro(2));
    EXPECT_EQ(ColonnaDaFuori(File(".vew"), "NUM"), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(TriangoliDaFuori(File(".vet")), (QStringList{"3,2,1"}));
    EXPECT_EQ(LineeDaFuori(File(".vec")), (QStringList{"2-3"}));
    EXPECT_TRUE(Ui.Messaggi.isEmpty());

    // Without a points table: 0 does not even look for it, another choice says it is missing.
    ASSERT_TRUE(QFile::remove(File(".vew")));
    EXPECT_TRUE(RinumeraPuntiLavoro(0));
    EXPECT_TRUE(Ui.Messaggi.isEmpty());
    EXPECT_FALSE(RinumeraPuntiLavoro(1));
    ASSERT_EQ(Ui.Messaggi.size(), 1);
    EXPECT_TRUE(Ui.Messaggi[0].Testo.startsWith("Errore durante l'apertura del lavoro"))
        << Ui.Messaggi[0].Testo.toStdString();
    // The line file is still there without the points table, and the refused call must leave it as
    // the earlier renumbering wrote it.
    EXPECT_EQ(LineeDaFuori(File(".vec")), (QStringList{"2-3"}));
}

namespace {

// The quality figures set here come back as one text, quality;satellites;precision;GDOP, with
// three decimals for the precision and one for the GDOP: 1, 9, 0.012 and 1.44 read
// "1;9;0.012;1.4".
RPtGPS Processato(const char* nome, double x, double y, double z, int tipo = 2) {
    RPtGPS p;
    p.Nome = QString::fromUtf8(nome);
    p.Nota = "nota " + p.Nome;
    p.X = x;
    p.Y = y;
    p.Z = z;
    p.Tipo = tipo;
    p.Qualita = 1;
    p.Satelliti = 9;
    p.PrecisioneSpaziale = 0.012;
    p.GDOP = 1.44;
    return p;
}

// Geocentric points a few hundred metres apart near Milan (UTM zone 32).
const std::vector<std::array<double, 3>> Geocentriche = {
    {4398306.123, 704150.456, 4550154.789}, {4398406.5, 704250.25, 4550054.125},
    {4398206.0, 704350.0, 4550254.0},       {4398506.0, 704050.0, 4549954.0},
    {4398106.0, 704450.0, 4550354.0},       {4398006.0, 704550.0, 4550454.0}};

// Row k of the result belongs to Geocentriche[k]. Ten decimals keep the converter's rounding far
// below the 0.001 tolerance of the comparisons.
std::vector<std::vector<double>> Utm() {
    return CalcoloEsterno("cs2cs",
                          {"+proj=geocent", "+datum=WGS84", "+to", "+proj=utm", "+zone=32",
                           "+datum=WGS84", "-f", "%.10f"},
                          Geocentriche);
}

} // namespace

TEST_F(PuntiGNSSLavoroTest, ImportaNelLavoro) {
    const auto utm = Utm();
    // A failed or partial conversion stops the test here, before utm is indexed.
    ASSERT_EQ(utm.size(), Geocentriche.size());
    // A point already at the fifth position (to the millimetre), another named "DUP".
    Punti(
        {{"VECCHIO", std::round(utm[4][0] * 1000) / 1000, std::round(utm[4][1] * 1000) / 1000, {5}},
         {"DUP", 10, 10, {6}}});
    const auto g = [&](int k) { return Geocentriche[size_t(k)]; };
    // An undetermined point gets no record; its name is returned in scartati instead.
    RPtGPS nonDeterminato = Processato("ND", 0, 0, 0);
    nonDeterminato.Determinato = false;
    std::vector<RPtGPS> punti = {Processato("BS1", g(0)[0], g(0)[1], g(0)[2], 1),
                                 Processato("P1", g(1)[0], g(1)[1], g(1)[2]),
                                 Processato("dup", g(2)[0], g(2)[1], g(2)[2]),
                                 nonDeterminato,
                                 Processato("NUOVO", g(4)[0], g(4)[1], g(4)[2]),
                                 Processato("A\"B", g(5)[0], g(5)[1], g(5)[2])};
    // Quality 2 with precision 0.04 is expected back as 3 and 0.200, so the import converts these
    // two figures instead of copying them.
    punti[2].Qualita = 2;
    punti[2].PrecisioneSpaziale = 0.04;
    // The nameless point is the last in the list but takes coordinate 3. The Utm column below
    // therefore holds the coordinate index, not the place in punti.
    punti.push_back(Processato("", g(3)[0], g(3)[1], g(3)[2]));

    QStringList scartati;
    ASSERT_TRUE(ImportaPuntiGPSLavoro(punti, "QUOTA1", "NOTA1", false, scartati));
    EXPECT_EQ(scartati, QStringList{"ND"});
    const auto letti = RecordDaFuori(File(".vew"));
    // A name that is taken or empty becomes X plus the record's place counted from 1: "dup" lands
    // fifth as X5 and the nameless point seventh as X7. NUOVO adds no record because it falls on
    // VECCHIO, which receives its description and note.
    const struct {
        QString Nome;
        int Utm;
        QString Descrizione, Nota;
    } attesi[] = {
        {"VECCHIO", 4, "1;9;0.012;1.4", "nota NUOVO"}, // kept its name and place
        {"DUP", -1, "", ""},
        {"BS1", 0, "1;9;0.012;1.4", "nota BS1"},
        {"P1", 1, "1;9;0.012;1.4", "nota P1"},
        {"X5", 2, "3;9;0.200;1.4", "nota dup"}, // "dup" is taken
        {QString::fromUtf8("A\"B"), 5, "1;9;0.012;1.4", QString::fromUtf8("nota A\"B")},
        {"X7", 3, "1;9;0.012;1.4", "nota "},
    };
    // Two old records plus seven imported points, less ND and NUOVO, make seven.
    ASSERT_EQ(letti.size(), qsizetype(std::size(attesi)));
    for (qsizetype k = 0; k < letti.size(); ++k) {
        const auto& atteso = attesi[k];
        SCOPED_TRACE(atteso.Nome.toStdString());
        EXPECT_EQ(letti[k]["NUM"], atteso.Nome);
        // DUP matches no imported position, so only its name is compared.
        if (atteso.Utm < 0)
            continue;
        EXPECT_EQ(letti[k]["DESCRIZION"], atteso.Descrizione);
        EXPECT_EQ(letti[k]["NOTA1"].trimmed(), atteso.Nota.trimmed());
        const auto& vero = utm[size_t(atteso.Utm)];
        EXPECT_NEAR(letti[k]["EST"].toDouble(), vero[0], 0.001);
        EXPECT_NEAR(letti[k]["NORD"].toDouble(), vero[1], 0.001);
        EXPECT_NEAR(letti[k]["QUOTA1"].toDouble(), vero[2], 0.001);
    }
    EXPECT_EQ(letti[0]["EST"].toDouble(), std::round(utm[4][0] * 1000) / 1000);

    // Local coordinates: the first point at the origin, the others relative to it.
    Ricomincia();
    ASSERT_TRUE(ImportaPuntiGPSLavoro({punti[0], punti[1]}, "QUOTA1", "", true, scartati));
    const auto locali = RecordDaFuori(File(".vew"));
    ASSERT_EQ(locali.size(), 2);
    EXPECT_EQ(locali[0]["EST"].toDouble(), 0);
    EXPECT_EQ(locali[0]["NORD"].toDouble(), 0);
    EXPECT_EQ(locali[0]["QUOTA1"].toDouble(), 0);
    EXPECT_NEAR(locali[1]["EST"].toDouble(), utm[1][0] - utm[0][0], 0.001);
    EXPECT_NEAR(locali[1]["NORD"].toDouble(), utm[1][1] - utm[0][1], 0.001);
    EXPECT_NEAR(locali[1]["QUOTA1"].toDouble(), utm[1][2] - utm[0][2], 0.001);
}

TEST_F(PuntiGNSSLavoroTest, NienteScrittoSeLaTabellaNonSiScrive) {
    Punti({{"A", 1, 1, {5}}});
    const auto prima = ContenutoTabellePunti(File(""));
    QStringList scartati;
    // The fault covers this one call. The result is kept in a variable so that the fault is off
    // again before the checks read the files.
    ProgrammaGuasto(1);
    const bool fatto = ImportaPuntiGPSLavoro(
        {Processato("P1", Geocentriche[0][0], Geocentriche[0][1], Geocentriche[0][2])}, "QUOTA1",
        "NOTA1", false, scartati);
    ProgrammaGuasto(0);
    EXPECT_FALSE(fatto);
    EXPECT_EQ(ContenutoTabellePunti(File("")), prima);
    ASSERT_EQ(Ui.Messaggi.size(), 1);
    EXPECT_TRUE(Ui.Messaggi[0].Testo.contains("CAVA")) << Ui.Messaggi[0].Testo.toStdString();

    ASSERT_TRUE(QFile::remove(File(".vew")));
    // Even an empty list fails without the points table, so opening it does not depend on there
    // being points to write.
    EXPECT_FALSE(ImportaPuntiGPSLavoro({}, "QUOTA1", "NOTA1", false, scartati));
    EXPECT_TRUE(Ui.Messaggi.last().Testo.startsWith("Impossibile aprire il file"));
}
