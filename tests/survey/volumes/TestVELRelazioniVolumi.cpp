// The volume reports: the prism report's lines in the three destinations and levels, its
// labels and totals, the original numbering with the exchange sort's order, the register
// listings, and the delivery to the printer, the text viewer and the spreadsheet program.
#include "survey/volumes/VELRelazioniVolumi.h"

#include "survey/volumes/PezziVolume.h"

#include "RiferimentoVolumi.h"
#include "foundation/CADGlobali.h"
#include "platform/Codifica.h"
#include "print/StampaTesto.h"
#include "support/ApritoreFinto.h"
#include "support/ProgrammiEsterni.h"
#include "support/TabelleLavoro.h"

#include <QDir>
#include <QFile>
#include <QPdfWriter>
#include <QTest>

#include <algorithm>
#include <map>

namespace {

// A record over the triangle (x, 0), (x + 2, 0), (x, 2): one prism of fill `riporto` or
// three pieces, surfaces at 10 and 11.
ITri Record(double x, int falda, double riporto, bool pezzi = false) {
    ITri t;
    t.Falda = falda;
    t.XA = x, t.YA = 0, t.XB = x + 2, t.YB = 0, t.XC = x, t.YC = 2;
    t.ZA = t.ZB = t.ZC = 10;
    t.ZR1 = t.ZR2 = t.ZR3 = 11;
    if (pezzi) {
        // The three piece areas add up to 2, the same as the whole prism's, so both kinds of
        // record weigh equally in the area total. With `riporto` 0.75 the fill is 0.75 + 0.5 =
        // 1.25 and the cut -0.25.
        t.AREA1 = 1, t.AREA2 = 0.5, t.AREA3 = 0.5;
        t.RIPORTO1 = riporto, t.STERRO2 = -0.25, t.RIPORTO3 = 0.5;
    } else {
        t.AREA = 2, t.RIPORTO = riporto;
    }
    return t;
}

// Fixture for the reports: the text folder sits under the test's own program folder, `Righe`
// builds report lines without delivering them, and `File` reads back what a delivery wrote.
class RelazioniVolumi : public TestConTabelleLavoro {
  protected:
    void SetUp() override {
        TestConTabelleLavoro::SetUp();
        // The trailing slash is needed because file names are appended to this folder as they are.
        // The base set-up runs first, since the path starts from `CartellaProgramma`.
        StatoCAD.CartellaTesti = CartellaProgramma + "OutTxt/";
        ASSERT_TRUE(QDir().mkpath(StatoCAD.CartellaTesti));
        // The expected texts rely on three decimals, as in "6.000" or "-0.250".
        StatoCAD.PrecisioneCoordinate = 3;
    }
    // The job and both labels are fixed: the first label has two inner spaces that must survive,
    // the second is empty. The tests that need other labels call `RigheRelazioneVolumi`
    // themselves.
    static QStringList Righe(const std::vector<ITri>& t, int livello, int destinazione,
                             int numerazione = NumeroProgressivo) {
        return RigheRelazioneVolumi(PezziVolume(t, {}), "CAVA", "Terreno  rilievo", "", livello,
                                    destinazione, numerazione);
    }
    // This hides the base class's `File`, which takes an extension, so the tests here must write
    // `TestConTabelleLavoro::File(".vet")` to reach a job table. A report that can't be opened
    // gives the single line "mancante"; callers that index with `value()` then get an empty string
    // instead of a failed assertion.
    static QStringList File(bool foglio) {
        QFile file(FileRelazioneVolumi(foglio));
        return file.open(QIODevice::ReadOnly) ? DaWindows1252(file.readAll()).split("\r\n")
                                              : QStringList{"mancante"};
    }
};

} // namespace

// The totals run over all three records, the unprinted one included: area 2 + 2 + 2 = 6, fill 2 +
// 1.25 + 5 = 8.25, cut -0.25.
TEST_F(RelazioniVolumi, StampanteMinimaIntestazioneRigheETotali) {
    std::vector<ITri> t{Record(0, 1, 2), Record(4, 1, 0.75, true), Record(8, 2, 5)};
    t[2].ZR2 = QuotaSconosciuta; // not printed, but its area counts
    const QStringList righe = Righe(t, RelazioneMinima, SuStampante);
    // The order is positional and other tests index into it: the column count at 0, one line for
    // each column at 1 to 10, six titles at 11 to 16, then the rows, a blank line and the totals.
    // An empty label still takes its title line, as two spaces. The row values stay unrounded
    // here; only the totals line is already formatted.
    const QStringList attese = {
        "§S§10",
        "§C§1§FALDA§8§D§0000§",
        "§C§2§AREA§20§R3§0000§",
        "§C§3§QAA§15§R3§0000§",
        "§C§4§QPA§15§R3§0000§",
        "§C§5§QAB§15§R3§0000§",
        "§C§6§QPB§15§R3§0000§",
        "§C§7§QAC§15§R3§0000§",
        "§C§8§QPC§15§R3§0000§",
        "§C§9§RIPORTO§20§R3§0000§",
        "§C§10§STERRO§20§R3§0000§",
        "Lavoro CAVA§C§1§0§1§0§2§",
        "Relazione di calcolo volumi per prismi§C§1§0§1§0§2§",
        "tra gli Strati/Modelli§C§1§0§0§0§2§",
        "Terreno  rilievo§C§1§0§0§0§2§",
        " e §C§1§0§0§0§2§",
        "  §C§1§0§0§0§2§",
        "§1§2§10§11§10§11§10§11§2§0§",
        "§2§2§10§11§10§11§10§11§1.25§-0.25§",
        " ",
        "Area totale: 6.000 - Riporto totale: 8.250 - Sterro totale: -0.250§D",
    };
    EXPECT_EQ(righe, attese);
}

// Every level prints through the print layer, the empty label of a row above or below too.
TEST_F(RelazioniVolumi, OgniLivelloSiStampa) {
    const std::vector<ITri> t{Record(0, 1, 2), Record(4, 1, 0.75, true)};
    for (int livello : {RelazioneMinima, RelazioneNormale, RelazioneEstesa}) {
        const QString pdf = CartellaProgramma + QStringLiteral("relazione%1.pdf").arg(livello);
        // The writer lives for one pass of the loop, so each PDF is closed before the text of one
        // of them is read below.
        QPdfWriter scrittore(pdf);
        QString errore;
        EXPECT_TRUE(StampaRapportoSuDispositivo(scrittore, Righe(t, livello, SuStampante),
                                                ImpostazioniStampaTesto{}, QString(), errore))
            << livello << ": " << errore.toStdString();
    }
    // The digit in the file name is the value of the level. `simplified()` evens out the spacing
    // of the extracted text before the search. The totals are 2 + 2 = 4 for the area and 2 + 0.75
    // + 0.5 = 3.25 for the fill.
    EXPECT_TRUE(
        TestoPdf(CartellaProgramma + "relazione2.pdf")
            .simplified()
            .contains("Area totale: 4.000 - Riporto totale: 3.250 - Sterro totale: -0.250"));
}

TEST_F(RelazioniVolumi, FileDiTestoEFoglioConLeTestateDate) {
    const std::vector<ITri> t{Record(0, 1, 2)};
    const QStringList testo = Righe(t, RelazioneMinima, SuFileTesto);
    // Six titles (0 to 5), four heading lines (6 to 9), the one row at 10, a separating line at 11
    // and the totals at 12.
    ASSERT_EQ(testo.size(), 13);
    // Titles are centred in 80 characters and an odd space goes to the right: "Lavoro CAVA" has
    // 11, which leaves 69, split 34 and 35.
    EXPECT_EQ(testo[0], QString(34, ' ') + "Lavoro CAVA" + QString(35, ' '));
    EXPECT_EQ(testo[4], QString(38, ' ') + " e " + QString(39, ' '));
    EXPECT_EQ(testo[5], QString(80, ' '));
    EXPECT_EQ(testo.mid(6, 4),
              (QStringList{"    ", "    ",
                           "    FALDA                AREA          QAA          QPA          QAB  "
                           "        QPB          QAC          QPC         RIPORTO         STERRO",
                           "    "}));
    // Field widths are 10 for the label, 20 for the area, 13 for each of the six elevations and 15
    // each for fill and cut, 138 characters in all.
    EXPECT_EQ(testo[10],
              "         1" + QString("2.000").rightJustified(20) +
                  QString("10.000").rightJustified(13) + QString("11.000").rightJustified(13) +
                  QString("10.000").rightJustified(13) + QString("11.000").rightJustified(13) +
                  QString("10.000").rightJustified(13) + QString("11.000").rightJustified(13) +
                  QString("2.000").rightJustified(15) + QString("0.000").rightJustified(15));
    // The elevations have no total, so their 6 * 13 characters stay blank to keep fill and cut
    // under their columns.
    EXPECT_EQ(testo[12], "    Totale" + QString("2.000").rightJustified(20) + QString(6 * 13, ' ') +
                             QString("2.000").rightJustified(15) +
                             QString("0.000").rightJustified(15));

    const QStringList foglio = Righe(t, RelazioneMinima, SuFileExcel);
    // The sheet keeps the text file's line positions, with the headings at 8 and the first row at
    // 10, but its titles aren't padded and its cells are split by tabs.
    EXPECT_EQ(foglio.mid(0, 10),
              (QStringList{"Lavoro CAVA", "Relazione di calcolo volumi per prismi",
                           "tra gli Strati/Modelli", "Terreno  rilievo", " e ", "", "", "",
                           "FALDA\tAREA\tQAA\tQPA\tQAB\tQPB\tQAC\tQPC\tRIPORTO\tSTERRO", "    "}));
    EXPECT_EQ(foglio[10], "1\t2.000\t10.000\t11.000\t10.000\t11.000\t10.000\t11.000\t2.000\t0.000");
    // Each elevation column gets a cell with one space; without these six cells the totals would
    // slide left under the elevations.
    EXPECT_EQ(foglio[12], "Totale\t2.000\t \t \t \t \t \t \t2.000\t0.000");

    const QStringList normale = Righe(t, RelazioneNormale, SuFileExcel);
    // The normal level adds a height after each pair of elevations, here 11 - 10 = 1.000, which
    // makes 13 columns instead of 10.
    EXPECT_EQ(normale[8], "FALDA\tAREA\tQAA\tQPA\tHA\tQAB\tQPB\tHB\tQAC\tQPC\tHC\tRIPORTO\tSTERRO");
    EXPECT_EQ(normale[10],
              "1\t2.000\t10.000\t11.000\t1.000\t10.000\t11.000\t1.000\t10.000\t11.000\t1.000\t2."
              "000\t0.000");
}

// A model's label longer than the 80 characters a title is centred in (its name, origin and
// date) stands whole in the text file; a short one is centred as before.
TEST_F(RelazioniVolumi, TitoliInteriNelFileDiTesto) {
    const QString lungo = "RILIEVO  Input dal file ascii /home/geometra/rilievi/collina_est.txt "
                          "PROGRAMMABILE (SEPARATORI)  16-10-2025";
    // Guards the test data: a label of 80 characters or fewer would be centred and the case would
    // prove nothing.
    ASSERT_GT(lungo.size(), 80);
    const QStringList testo =
        RigheRelazioneVolumi(PezziVolume({Record(0, 1, 2)}, {}), "CAVA", lungo,
                             "Piano orizzontale a quota 325  16-10-2025", RelazioneEstesa,
                             SuFileTesto, NumeroProgressivo);
    EXPECT_EQ(testo[3], lungo);
    // The short second label is still padded to 80, so a long first label doesn't change the width
    // used for the other titles.
    EXPECT_EQ(testo[5].trimmed(), "Piano orizzontale a quota 325  16-10-2025");
    EXPECT_EQ(testo[5].size(), 80);
}

// At the extended level a whole prism prints its volume in RIPORTO and 0 in the pieces.
TEST_F(RelazioniVolumi, EstesaSeparaPrismaEPezzi) {
    const std::vector<ITri> t{Record(0, 1, 2), Record(4, 1, 0.75, true)};
    const QStringList stampa = Righe(t, RelazioneEstesa, SuStampante);
    EXPECT_EQ(stampa[0], "§S§21");
    EXPECT_EQ(stampa[16], "§C§16§RIPORTO;TOTALE§20§R3§0000§");
    EXPECT_EQ(stampa[21], "§C§21§STERRO;TOTALE§20§R3§0000§");
    // Row 28 follows the count line, 21 column lines and 6 titles. After falda, area and nine
    // elevation cells come five fill cells (prism, three pieces, total) and five cut cells in the
    // same order.
    EXPECT_EQ(stampa[28], "§1§2§10§11§1§10§11§1§10§11§1§2§0§0§0§2§0§0§0§0§0");
    // For the record in pieces the prism cell is 0 and the total adds the pieces: 0.75 + 0 + 0.5 =
    // 1.25 of fill, and -0.25 of cut from the second piece alone.
    EXPECT_EQ(stampa[29], "§2§2§10§11§1§10§11§1§10§11§1§0§0.75§0§0.5§1.25§0§0§-0.25§0§-0.25");
    const QStringList testo = Righe(t, RelazioneEstesa, SuFileTesto);
    EXPECT_EQ(testo[9].left(151), QString(151, ' '));
    EXPECT_TRUE(testo[9].endsWith("STERRO3         TOTALE"));
    // 10 + 20 + 117 + 2 * 67 = 281 characters. The second heading line pushes the rows down by one
    // from the minimal layout, so the two records are at 11 and 12 and the totals at 14, with the
    // same width.
    EXPECT_EQ(testo[11].size(), 10 + 20 + 9 * 13 + 2 * (4 * 13 + 15));
    EXPECT_EQ(testo[14].size(), testo[11].size());
}

TEST_F(RelazioniVolumi, LettereDellaFaldaENumeriProgressivi) {
    std::vector<ITri> t{Record(0, 17, 1), Record(0, 17, 1), Record(0, 17, 1), Record(0, 17, 1),
                        Record(0, 18, 1)};
    t[1].ZA = QuotaSconosciuta; // skipped: neither a label nor a letter
    const auto etichette = [&](int numerazione) {
        QStringList e;
        // Rows start at 10 in the sheet, and four of the five records are printed.
        for (const QString& r : Righe(t, RelazioneMinima, SuFileExcel, numerazione).mid(10, 4))
            e.append(r.section('\t', 0, 0));
        return e;
    };
    EXPECT_EQ(etichette(FaldaLettera), (QStringList{"17A", "17B", "17C", "18A"}));
    EXPECT_EQ(etichette(SoloFalda), (QStringList{"17", "17", "17", "18"}));
    EXPECT_EQ(etichette(FaldaTrattino), (QStringList{"17-1", "17-2", "17-3", "18-1"}));
    EXPECT_EQ(etichette(FaldaSottolineato), (QStringList{"17_1", "17_2", "17_3", "18_1"}));
    // The progressive number is the record's place in the list, so the skipped second record
    // leaves a gap, while the counters within a falda above run on without one.
    EXPECT_EQ(etichette(NumeroProgressivo), (QStringList{"1", "3", "4", "5"}));
}

// A triangle cut into more pieces than letters goes on as a spreadsheet's columns: Z, AA,
// AB, ... AZ, BA, ... ZZ, AAA; the next triangle starts again at A.
TEST_F(RelazioniVolumi, LettereOltreLaZetaComeColonneDelFoglio) {
    // 26 one-letter labels, 676 two-letter ones and the first of three letters: 703 pieces, the
    // last being AAA.
    const int quanti = 26 + 26 * 26 + 1;
    std::vector<ITri> t(size_t(quanti), Record(0, 3293, 1));
    t.push_back(Record(0, 3294, 1));
    const QStringList righe = Righe(t, RelazioneMinima, SuFileExcel, FaldaLettera);
    // `pezzo` counts from 1, so piece 1 is at row 10.
    const auto etichetta = [&](int pezzo) { return righe[10 + pezzo - 1].section('\t', 0, 0); };
    const std::map<int, QString> attese{{1, "3293A"},    {26, "3293Z"},    {27, "3293AA"},
                                        {28, "3293AB"},  {52, "3293AZ"},   {53, "3293BA"},
                                        {702, "3293ZZ"}, {703, "3293AAA"}, {704, "3294A"}};
    for (const auto& [pezzo, attesa] : attese)
        EXPECT_EQ(etichetta(pezzo), attesa) << pezzo;
    // Only capitals, in the text file's label column too.
    for (int pezzo = 1; pezzo <= quanti; ++pezzo) {
        // Drops the four digits of 3293 and keeps the letters; the loop stops before the piece of
        // triangle 3294.
        const QString e = etichetta(pezzo).mid(4);
        EXPECT_TRUE(!e.isEmpty() && std::all_of(e.begin(), e.end(), [](QChar c) {
            return c >= u'A' && c <= u'Z';
        })) << pezzo;
    }
    const QStringList testo = Righe(t, RelazioneMinima, SuFileTesto, FaldaLettera);
    // Piece 703 is at row 10 + 702, and its seven characters are right-aligned in the ten of the
    // label column.
    EXPECT_EQ(testo[10 + 702].left(10), "   3293AAA");
}

// The falda of each piece from the job's triangles (the first model, else the second, else
// -1), then the order the exchange sort gives, which a stable sort would not: pieces 1 and
// 3 of falda 1 come out as 3, 1, and pieces 0 and 2 of falda 2 as 2, 0.
TEST_F(RelazioniVolumi, LaFaldaOriginaleEIlSuoOrdine) {
    std::vector<ITri> lista;
    QuadratoDiProva(lista, "QUOTA1", 0, 0, 10, false, [](double, double) { return 0.0; });
    QuadratoDiProva(lista, "QUOTA2", 20, 0, 10, false, [](double, double) { return 0.0; });
    TriangoliCompleti(lista);
    // Triangle 1 of QUOTA1 lies under the diagonal (x > y), triangle 2 above it.
    const auto pezzo = [](double x, double y, double nome) {
        ITri t;
        t.XA = x, t.YA = y, t.XB = x + 1, t.YB = y, t.XC = x, t.YC = y + 1;
        // `ZA` carries the piece's starting index, so the final order can be read back after the
        // pieces have been moved.
        t.ZA = nome;
        return t;
    };
    // Pieces 0 and 2 lie above the diagonal of QUOTA1, 1 and 3 below it, 4 outside both squares,
    // and 5 only in QUOTA2, where it falls in triangle 1.
    PezziVolume pezzi({pezzo(1, 7, 0), pezzo(7, 1, 1), pezzo(2, 6, 2), pezzo(6, 2, 3),
                       pezzo(50, 50, 4), pezzo(25, 1, 5)},
                      {});
    Tabella triangoli;
    ASSERT_TRUE(triangoli.Apri(TestConTabelleLavoro::File(".vet")));
    NumeraFalde(triangoli, "QUOTA1", "QUOTA2", pezzi);
    QList<int> ordine, falde;
    for (qsizetype i = 0; i < pezzi.ContaPezzi(); ++i) {
        const ITri t = pezzi.Pezzo(i);
        ordine.append(int(t.ZA)), falde.append(t.Falda);
    }
    EXPECT_EQ(falde, (QList<int>{-1, 1, 1, 1, 2, 2}));
    // Comparing each place with the later ones and swapping only when the falda is greater: the
    // first pass brings 4 to the front (4 0 2 3 1 5), the second gives 4 3 2 0 1 5, the third 4 3
    // 1 0 2 5, the fourth 4 3 1 5 2 0.
    EXPECT_EQ(ordine, (QList<int>{4, 3, 1, 5, 2, 0}));
    EXPECT_FALSE(Ui.FinestraAttesa);
}

TEST_F(RelazioniVolumi, LeStampeDelRegistroConLeLarghezzeDeiCampi) {
    IscriviLavoroInArchivio();
    Modelli(2);
    ScriviNomeModello("CAVA", "Terreno", "QUOTA1");
    Tabella registro;
    ASSERT_TRUE(registro.Apri(TestConTabelleLavoro::File(".vep")));
    const int r = registro.Aggiungi();
    registro.ScriviTesto(r, "QUOTA_A", "QUOTA1");
    registro.ScriviTesto(r, "QUOTA_B", "SOPRA");
    registro.ScriviReale(r, "STERRO", -1.5);
    registro.ScriviReale(r, "RIPORTO", 2);
    registro.ScriviReale(r, "SCARTO", 0.5);
    const QStringList volumi = RigheStampaRegistroVolumi(registro, "CAVA", false);
    // QUOTA1 is printed with its model name, Terreno, while SOPRA, which names no model here, is
    // printed as stored.
    EXPECT_EQ(volumi, (QStringList{"§S§5", "§C§1§Str/Mod A§10§S§0000§", "§C§2§Str/Mod B§10§S§0000§",
                                   "§C§3§Sterro§20§D§0000§", "§C§4§Riporto§20§D§0000§",
                                   "§C§5§Scarto§20§D§0000§",
                                   "Stampa dettagliata computo volumi - CAVA§C§1§0§0§0§1.5§",
                                   "§Terreno§SOPRA§-1.500§2.000§0.500§"}));
    const QStringList aree = RigheStampaRegistroVolumi(registro, "CAVA", true);
    ASSERT_EQ(aree.size(), 14);
    EXPECT_EQ(aree[0], "§S§11");
    EXPECT_EQ(aree[1], "§C§1§Str/;Mod;A§10§S§0000§");
    EXPECT_EQ(aree[11], "§C§11§Area 3D;Riporto;Mod B§20§D§0000§");
    EXPECT_EQ(aree[12], "Stampa dettagliata computo aree - CAVA§C§1§0§0§0§1.5§");
    // The six area fields were not written in the row and print as 0.000.
    EXPECT_EQ(aree[13], "§Terreno§SOPRA§-1.500§2.000§0.500§0.000§0.000§0.000§0.000§0.000§0.000§");
    for (const QStringList& righe : {volumi, aree}) {
        QPdfWriter scrittore(CartellaProgramma + "registro.pdf");
        QString errore;
        EXPECT_TRUE(StampaRapportoSuDispositivo(scrittore, righe, ImpostazioniStampaTesto{},
                                                QString(), errore))
            << errore.toStdString();
    }
    registro.Abbandona(); // the row was for the printouts alone
}

TEST_F(RelazioniVolumi, LaRelazioneVaAllaStampaAlTestoEAlFoglio) {
    IscriviLavoroInArchivio();
    Modelli(2);
    ScriviNomeModello("CAVA", "Terreno", "QUOTA1");
    PezziVolume t({Record(0, 1, 2)}, {});
    StampaRelazioneVolumi(t, "QUOTA1", "QUOTA2", RelazioneMinima, SuStampante, NumeroProgressivo);
    ASSERT_EQ(Ui.StampeTesto.size(), 1);
    // With ten columns the first label is at 1 + 10 + 3 = 14 and the second at 16. QUOTA2 was
    // given no name, so its field name stands in.
    EXPECT_EQ(Ui.StampeTesto[0].Righe[14], "Terreno§C§1§0§0§0§2§");
    EXPECT_EQ(Ui.StampeTesto[0].Righe[16], "QUOTA2§C§1§0§0§0§2§");

    StampaRelazioneVolumi(t, "QUOTA1", "SOPRA", RelazioneNormale, SuFileTesto, NumeroProgressivo);
    EXPECT_EQ(File(false).value(3).trimmed(), "Terreno");
    // Unlike in the register listing, SOPRA leaves the second title blank in this report.
    EXPECT_EQ(File(false).value(5).trimmed(), "");
    ASSERT_EQ(Ui.Editor.size(), 1);
    EXPECT_EQ(Ui.Editor[0].File, FileRelazioneVolumi(false));
    EXPECT_EQ(Ui.Editor[0].Fonte, "Courier New");
    EXPECT_FALSE(Ui.Editor[0].Editabile);
    EXPECT_TRUE(Ui.Editor[0].Massimizzato);

    ApritoreFinto apritore;
    // The answer has to be queued before the call, because the question is asked while the report
    // is being delivered.
    Ui.Risposte.enqueue(IDYES);
    StampaRelazioneVolumi(t, "QUOTA1", "QUOTA2", RelazioneMinima, SuFileExcel, NumeroProgressivo);
    const QString xls = StatoCAD.CartellaTesti + "CAVA_CalcoloVolumi.xls";
    EXPECT_EQ(Ui.Messaggi.last().Testo,
              "Editare il file " + StatoCAD.CartellaTesti + "CAVA_CalcoloVolumi.xls?");
    EXPECT_EQ(apritore.AttendiRegistro().value(1), xls);
    EXPECT_EQ(File(true).value(8), "FALDA\tAREA\tQAA\tQPA\tQAB\tQPB\tQAC\tQPC\tRIPORTO\tSTERRO");

    // An opening that fails is told; the file stays.
    apritore.ImpostaUscita(2);
    Ui.Risposte.enqueue(IDYES);
    StampaRelazioneVolumi(t, "QUOTA1", "QUOTA2", RelazioneMinima, SuFileExcel, NumeroProgressivo);
    // The failure is reported after the call has returned, so the test keeps the event loop
    // running until the message appears, for at most 60 seconds.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return Ui.Messaggi.last().Testo == "Il file specificato non è stato trovato!"; },
        60000));
    EXPECT_EQ(Ui.Messaggi.last().Titolo, "Errore");
    EXPECT_TRUE(QFile::exists(xls));

    // No: the file is written, nothing opens.
    Ui.Risposte.enqueue(IDNO);
    // Removing the earlier file makes its presence below proof that this call wrote it.
    QFile::remove(xls);
    apritore.ImpostaUscita(0);
    StampaRelazioneVolumi(t, "QUOTA1", "QUOTA2", RelazioneMinima, SuFileExcel, NumeroProgressivo);
    EXPECT_TRUE(QFile::exists(xls));
    // An opening would start apart from the call, so a short wait gives it time to show up before
    // the check that there was none.
    QTest::qWait(200);
    EXPECT_FALSE(apritore.Registrato());
}
