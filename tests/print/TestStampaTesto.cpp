/*
 * Tests the printing of text reports to PDF by reading the finished pages back with external
 * programs. Lines in the report notation go through Rapporto, then the fixture's Pdf hands them to
 * CreaPdfRapporto with the settings under test, and pdftotext, pdfinfo or qpdf tell what the file
 * holds. The fixture fixes the print clock, so the date line has a known text. Where position and
 * size matter, Parole gives the box of each word. The last tests cover the settings file and the
 * formatting of dates, page numbers, colours and font styles.
 */
#include "print/StampaTesto.h"

#include "foundation/CADGlobali.h"
#include "platform/FileIni.h"
#include "print/CADPDFFunzioni.h"
#include "print/FormatoRapportoTesto.h"
#include "support/Ambiente.h"
#include "support/ProgrammiEsterni.h"
#include "support/RapportoProva.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QFile>
#include <QImage>
#include <QPageLayout>
#include <QPdfWriter>
#include <QRegularExpression>

namespace {

QStringList Rapporto(const QStringList& righe) {
    return PreparaRigheRapporto(RigheProva(righe));
}

// The C and X lines describe columns: number, caption, width, format. A semicolon breaks the
// caption over two lines, and R3 or R2 sets the decimals, so 215.4 prints as 215.400. The X column
// stays off the page until its printing is switched on.
const QStringList RapportoEsempio = Rapporto(
    {"|S|3", "|C|1|Punto|10|S|0000|", "|C|2|Est|20|R3|0000|", "|X|3|Quota;terreno|15|R2|0000|",
     "Elenco dei punti|C|1|0|1|0|1.5|", "|101|215.4|88.25|", "|102|219.03|88.7|", "-|"});

// Row i holds i and i * 1.5, so the last row tells whether the whole table was printed: with 200
// rows it ends in 300.00.
QStringList TabellaLunga(int righe) {
    QStringList linee{"|S|2", "|C|1|Numero;riga|10|S|", "|C|2|Valore|10|R2|"};
    for (int i = 1; i <= righe; ++i)
        linee.append(QStringLiteral("|%1|%2|").arg(i).arg(i * 1.5));
    return Rapporto(linee);
}

class StampaTesto : public TestConCartella {
  protected:
    void SetUp() override {
        TestConCartella::SetUp();
        StatoCAD.IntestazioneProgramma = "ZOV";
        // The header prints date and time; with this fixed moment its text can be compared
        // exactly.
        ImpostaOrologioStampa([] { return QDateTime(QDate(2026, 12, 10), QTime(14, 5, 9)); });
    }
    void TearDown() override {
        // The clock is shared by the whole process, so the fixed one is removed before the next
        // test runs.
        ImpostaOrologioStampa({});
        TestConCartella::TearDown();
    }

    // Each call in a test writes the same path and replaces the PDF before it, so read what you
    // need from one before asking for the next. A failed creation is recorded with EXPECT, since
    // ASSERT cannot be used in a function that returns a value.
    QString Pdf(const QStringList& righe, const ImpostazioniStampaTesto& imp = {},
                const QString& titolo = {}) {
        const QString file = CartellaProgramma + "rapporto.pdf";
        QString errore;
        EXPECT_TRUE(CreaPdfRapporto(righe, imp, titolo, file, errore)) << errore.toStdString();
        return file;
    }

    static int Pagine(const QString& file) {
        const QString info = EseguiEsterno("pdfinfo", {file});
        const qsizetype inizio = info.indexOf("Pages:");
        // Takes what stands between "Pages:", six characters long, and the end of its line. With
        // "Pages: 3" at position 0 the line ends at 8, so 8 - 0 - 6 = 2 characters are cut, " 3",
        // which trim and convert to 3.
        return info.mid(inizio + 6, info.indexOf('\n', inizio) - inizio - 6).trimmed().toInt();
    }
};

TEST_F(StampaTesto, EsempioInPdfStampabileProtettoSoloARichiesta) {
    const QString file = Pdf(RapportoEsempio);
    const QString testo = TestoPdf(file);
    EXPECT_TRUE(testo.contains("Elenco dei punti")) << testo.toStdString();
    EXPECT_TRUE(testo.contains("215.400"));
    EXPECT_TRUE(testo.contains("219.030"));
    // 88.25 and "terreno" belong to the hidden column: neither its values nor its caption may
    // reach the page.
    EXPECT_FALSE(testo.contains("88.25"));
    EXPECT_FALSE(testo.contains("terreno"));
    // The date line of the header, on the right of page 1.
    EXPECT_TRUE(testo.contains("Roma, Giovedi' 10/12/2026, 14:05:09"));
    // Nothing asked: no restriction at all, the PDF prints in any viewer.
    const QString libero = EseguiEsterno("pdfinfo", {file});
    EXPECT_TRUE(libero.contains(QRegularExpression("Encrypted:\\s+no"))) << libero.toStdString();
    bool ok = false;
    EXPECT_TRUE(EseguiEsterno("qpdf", {"--show-encryption", file}, &ok).contains("not encrypted"));

    // Protection asked for: changes refused, printing still allowed.
    ASSERT_TRUE(ProteggiPdfRichiesto.Scrivi(true));
    // Printed again to the same path, so file now names the protected PDF.
    Pdf(RapportoEsempio);
    // pdfinfo gets no password here, so these checks also show that the protected file opens
    // without one; the owner password is needed only to lift the restrictions.
    const QString info = EseguiEsterno("pdfinfo", {file});
    EXPECT_TRUE(info.contains("print:yes")) << info.toStdString();
    EXPECT_TRUE(info.contains("copy:yes"));
    EXPECT_TRUE(info.contains("change:no"));
    EXPECT_TRUE(info.contains("addNotes:no"));
    EXPECT_TRUE(info.contains("AES")) << info.toStdString();
    const QString cifratura =
        EseguiEsterno("qpdf", {"--password=quillmesk", "--show-encryption", file}, &ok);
    EXPECT_TRUE(ok);
    EXPECT_TRUE(cifratura.contains("owner password")) << cifratura.toStdString();
    EXPECT_TRUE(cifratura.contains("print high resolution: allowed")) << cifratura.toStdString();
    EXPECT_TRUE(cifratura.contains("extract for any purpose: allowed"));
    EXPECT_TRUE(cifratura.contains("modify other: not allowed"));
    // A wrong password is no owner password.
    const QString sbagliata =
        EseguiEsterno("qpdf", {"--password=altro", "--show-encryption", file});
    EXPECT_FALSE(sbagliata.contains("Supplied password is owner password"));
}

TEST_F(StampaTesto, ColonnaNascostaSpuntataStampaLaQuota) {
    // Works on a copy, since the sample report is shared by the other tests.
    QStringList righe = RapportoEsempio;
    // The columns count from 0, so 2 is the third one, the X column.
    ImpostaStampaColonna(righe, 2, true);
    const QString testo = TestoPdf(Pdf(righe));
    EXPECT_TRUE(testo.contains("88.70")) << testo.toStdString();
    EXPECT_TRUE(testo.contains("Quota"));
    EXPECT_TRUE(testo.contains("terreno"));
    // "Quota" stands above "terreno" in the same column.
    const QStringList linee = testo.split('\n');
    // If neither word is found both stay -1, and the final comparison still fails, -1 against 0.
    int quota = -1, terreno = -1;
    for (int i = 0; i < linee.size(); ++i) {
        if (linee[i].contains("Quota"))
            quota = i;
        if (linee[i].contains("terreno"))
            terreno = i;
    }
    EXPECT_EQ(terreno, quota + 1);
}

TEST_F(StampaTesto, NumeriDiPaginaEDidascalieRipetute) {
    ImpostazioniStampaTesto imp;
    imp.InserirePagina = true;
    // The printed number is the first number plus the pages before: page 1 shows 5 and page 3
    // shows 5 + 2 = 7.
    imp.InizioPagina = 5;
    imp.TestoPieDiPagina = "Piede";
    const QString file = Pdf(TabellaLunga(200), imp);
    // Fatal on purpose of the reads below, which ask for page 3 by number.
    ASSERT_GE(Pagine(file), 3);
    EXPECT_TRUE(TestoPdf(file, 1, 1).contains("Pagina 5"));
    EXPECT_TRUE(TestoPdf(file, 3, 3).contains("Pagina 7"));
    const QString seconda = TestoPdf(file, 2, 2);
    EXPECT_TRUE(seconda.contains("Numero")) << seconda.toStdString();
    EXPECT_TRUE(seconda.contains("Valore"));
    EXPECT_TRUE(seconda.contains("Piede"));
    // The header (date) is on page 1 only by default.
    EXPECT_FALSE(seconda.contains("14:05:09"));
    // The value of the last row, 200 * 1.5, read from the whole file: the page breaks have not cut
    // the table short.
    EXPECT_TRUE(TestoPdf(file).contains("300.00"));
}

TEST_F(StampaTesto, PieDiPaginaDallaSecondaPagina) {
    ImpostazioniStampaTesto imp;
    imp.TestoPieDiPagina = "Piede di prova";
    // With 1 the footer starts on the second page; the table must therefore run over at least two
    // for the test to mean something.
    imp.TutteONoPrima = 1;
    const QString file = Pdf(TabellaLunga(120), imp);
    ASSERT_GE(Pagine(file), 2);
    EXPECT_FALSE(TestoPdf(file, 1, 1).contains("Piede di prova"));
    EXPECT_TRUE(TestoPdf(file, 2, 2).contains("Piede di prova"));
}

TEST_F(StampaTesto, RapportoSempliceConTitoloETabulazioni) {
    const QString file = Pdf(PreparaRigheRapporto({"uno\tdue", R("-|"), "tre"}), {}, "TITOLO");
    const QString testo = TestoPdf(file);
    EXPECT_TRUE(testo.contains("TITOLO"));
    // The tab became blanks up to the next stop: both words on one line.
    EXPECT_TRUE(testo.contains(QRegularExpression("uno +due"))) << testo.toStdString();
    EXPECT_TRUE(testo.contains("tre"));
    EXPECT_EQ(Pagine(file), 1);
}

TEST_F(StampaTesto, RapportoVuotoSenzaDivisioniPerZero) {
    // A report without lines still gives a valid PDF of one page.
    EXPECT_EQ(Pagine(Pdf(PreparaRigheRapporto({}))), 1);
    // Widths all 0: nothing is divided by zero, and the column is as wide as its value.
    const QString file = Pdf(Rapporto({"|S|1", "|C|1|A|0|R2", "|1.5|"}));
    EXPECT_TRUE(TestoPdf(file).contains("1.50"));
}

// The boxes of the words of a PDF, as pdftotext -bbox gives them, in page order.
struct Parola {
    QString Testo;
    // In points from the top left corner of the page, with y growing downwards, so Alto is smaller
    // than Basso.
    double Sinistra, Alto, Destra, Basso;
};
QList<Parola> Parole(const QString& file, double* larghezzaPagina = nullptr) {
    const QString caselle = EseguiEsterno("pdftotext", {"-bbox", file, "-"});
    // One pattern with two alternatives: group 1 is filled for a page tag, groups 2 to 6 for a
    // word, the four edges and then its text.
    const QRegularExpression parola(
        R"re(<page width="([\d.]+)"|<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)<)re");
    QList<Parola> parole;
    for (const QRegularExpressionMatch& m : parola.globalMatch(caselle)) {
        // A page tag yields no word. Its width goes to the caller if asked for, and in a file of
        // several pages the last one read remains.
        if (!m.captured(1).isEmpty()) {
            if (larghezzaPagina)
                *larghezzaPagina = m.captured(1).toDouble();
            continue;
        }
        parole.append({m.captured(6), m.captured(2).toDouble(), m.captured(3).toDouble(),
                       m.captured(4).toDouble(), m.captured(5).toDouble()});
    }
    return parole;
}

// A number wider than its column's share keeps all its digits and the report's size: the
// column widens to it, the other column giving up the room, instead of the number being
// clipped to its last digits (123456.7890 read as 56.7890) or printed smaller than its row.
TEST_F(StampaTesto, NumeroPiuLargoDellaColonnaStampatoIntero) {
    ImpostazioniStampaTesto imp;
    // The second column has 5 of 100 parts of the width, too little for the eleven characters of
    // 123456.7890, the value with the four decimals of R4.
    const QString file =
        Pdf(Rapporto({"|S|2", "|C|1|Nome|95|S|", "|C|2|Volume|5|R4|", "|P1|123456.789|"}), imp);
    double larghezzaPagina = 0;
    const QList<Parola> parole = Parole(file, &larghezzaPagina);
    const auto trova = [&](const QString& testo) {
        for (const Parola& p : parole)
            if (p.Testo == testo)
                return p;
        // A missing word is recorded as a failure but does not stop the lambda, which has to
        // return something: an empty box, on which the comparisons below go on.
        ADD_FAILURE() << testo.toStdString();
        return Parola{};
    };
    const Parola numero = trova("123456.7890"), nome = trova("P1");
    // Points in a millimetre, about 2.835: the settings give margins in millimetres, the boxes are
    // in points. A distance of 21 mm is about 59.5 points.
    const double mm = 72 / 25.4;
    // Right-aligned 1 mm inside the right margin, at the size of the row's other cell.
    EXPECT_NEAR(numero.Destra, larghezzaPagina - (imp.MargDx + 1) * mm, 0.5);
    EXPECT_GT(numero.Sinistra, nome.Destra);
    // The height of a word's box follows its font size, so equal heights mean that the number was
    // not shrunk.
    EXPECT_NEAR(numero.Basso - numero.Alto, nome.Basso - nome.Alto, 0.01);
}

// A table too wide for the page at 7 points is laid out at 7 points, each row over more
// lines: its columns in bands, the continuation indented, each band under its own captions,
// and no row split between two pages. A narrow table keeps one line a row at its size.
TEST_F(StampaTesto, TabellaTroppoLargaContinuaSuPiuRighe) {
    QStringList linee{"|S|12"};
    // Columns 1 and 12 are text and the ten between them are numbers with three decimals.
    for (int c = 1; c <= 12; ++c)
        linee << QStringLiteral("|C|%1|Colonna %1|10|%2|0000|")
                     .arg(c)
                     .arg(c == 1 || c == 12 ? "S" : "R3");
    for (int r = 1; r <= 150; ++r) {
        // Each row starts with R and its number and ends with E and the same number. These marks
        // let the test find both ends of a row once it is spread over several lines.
        QString riga = QStringLiteral("|R%1").arg(r);
        // Long values make the table too wide: for r = 1 and c = 2 the cell is -2469135.782 - 1 =
        // -2469136.782, twelve characters.
        for (int c = 2; c < 12; ++c)
            riga += QStringLiteral("|%1").arg(-1234567.891 * c - r, 0, 'f', 3);
        linee << riga + QStringLiteral("|E%1|").arg(r);
    }
    const QStringList rapporto = Rapporto(linee);
    ImpostazioniStampaTesto imp;
    QString errore;
    const QPageLayout a4(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF());
    // Measures the layout without writing a PDF. An empty result means an error, with its text in
    // errore.
    const std::optional<MisuraRapporto> misura = MisuraRapportoSuPagina(rapporto, imp, a4, errore);
    ASSERT_TRUE(misura) << errore.toStdString();
    // The size painted, in whole pixels of the measure's 600 dpi page: 7 points rounded up to
    // 59 pixels, never below; 10 points the nearest, 83.
    const double pixel = 72.0 / 600;
    // One pixel is 72 / 600 = 0.12 points. 7 / 0.12 = 58.3 goes up to 59, that is 7.08 points,
    // while 10 / 0.12 = 83.3 goes to 83, that is 9.96.
    EXPECT_NEAR(misura->Punti, 59 * pixel, 1e-9);
    EXPECT_GE(misura->Punti, CarattereMinimoRapporto);
    EXPECT_GE(misura->RighePerRiga, 2);
    const std::optional<MisuraRapporto> stretta =
        MisuraRapportoSuPagina(TabellaLunga(3), imp, a4, errore);
    ASSERT_TRUE(stretta);
    EXPECT_EQ(stretta->RighePerRiga, 1);
    EXPECT_NEAR(stretta->Punti, 83 * pixel, 1e-9);

    const QString file = Pdf(rapporto, imp);
    ASSERT_GT(Pagine(file), 1);
    // pdftotext ends a page with a form feed, so the split gives one text per page and the empty
    // piece after the last is dropped.
    const QStringList pagine = TestoPdf(file).split(u'\f', Qt::SkipEmptyParts);
    // The first finds a line that begins with a row's R mark, the second a line that ends with its
    // E mark. Continuation lines in the middle of a row match neither.
    static const QRegularExpression inizio(R"(^\s*R(\d+)\s)"), fine(R"(\sE(\d+)\s*$)");
    int righe = 0;
    for (const QString& pagina : pagine) {
        QStringList primi, ultimi;
        for (const QString& riga : pagina.split(u'\n')) {
            if (const auto m = inizio.match(riga); m.hasMatch())
                primi << m.captured(1);
            if (const auto m = fine.match(riga); m.hasMatch())
                ultimi << m.captured(1);
        }
        // Equal lists mean that the rows begun on this page also end on it, in the same order. A
        // row split by the page break would leave its R number here and its E number on the next
        // page.
        EXPECT_EQ(primi, ultimi);
        // The last column's caption, once on a page, shows that the captions are repeated on every
        // page but not for every row. "Colonna 1" would not do for this count, being also the
        // start of 10, 11 and 12.
        EXPECT_EQ(pagina.count(QStringLiteral("Colonna 12")), 1);
        righe += int(primi.size());
    }
    EXPECT_EQ(righe, 150);
}

// Captions wider than their columns' shares stand whole, side by side in their columns'
// order, at one size: the columns widen to them. Clipped, "FALDA" would read "ALD" and
// "Str/Mod A" run over "Str/Mod B", as the volume reports' narrow columns had it.
TEST_F(StampaTesto, DidascaliePiuLargheDellaColonnaStampateIntere) {
    ImpostazioniStampaTesto imp;
    // The widths are shares, 8, 10, 10 and 130 out of 158: the wide last column has the room that
    // the three narrow captions need.
    const QString file = Pdf(Rapporto({"|S|4", "|C|1|FALDA|8|D|0000|", "|C|2|Str/Mod A|10|S|0000|",
                                       "|C|3|Str/Mod B|10|S|0000|", "|C|4|AREA|130|R3|0000|",
                                       "|17A|TERRENO|PROGETTO|123.456|"}),
                             imp);
    double larghezzaPagina = 0;
    QList<Parola> didascalie;
    for (const Parola& p : Parole(file, &larghezzaPagina))
        if (QStringList{"FALDA", "Str/Mod", "A", "B", "AREA"}.contains(p.Testo))
            didascalie.append(p);
    // pdftotext splits at blanks, so the four captions come as six words, "Str/Mod A" and "Str/Mod
    // B" counting two each. The count is fatal because the loop below indexes all six.
    ASSERT_EQ(didascalie.size(), 6);
    const double mm = 72 / 25.4;
    EXPECT_GE(didascalie.first().Sinistra, imp.MargSx * mm);
    EXPECT_LE(didascalie.last().Destra, larghezzaPagina - imp.MargDx * mm);
    // One line, in the columns' order, at one size, none running into the next.
    const QStringList ordine{"FALDA", "Str/Mod", "A", "Str/Mod", "B", "AREA"};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(didascalie[i].Testo, ordine[i]);
        EXPECT_EQ(didascalie[i].Alto, didascalie[0].Alto);
        EXPECT_NEAR(didascalie[i].Basso - didascalie[i].Alto,
                    didascalie[0].Basso - didascalie[0].Alto, 0.01);
        if (i > 0) {
            // Strictly to the right of the end of the word before: touching or overlapping
            // captions fail.
            EXPECT_GT(didascalie[i].Sinistra, didascalie[i - 1].Destra) << i;
        }
    }
}

TEST_F(StampaTesto, ErroreNonScriveNulla) {
    const QString file = CartellaProgramma + "rotto.pdf";
    // A file already stands at the output path, so the test can tell a run that leaves it alone
    // from one that empties it before failing.
    QFile vecchio(file);
    ASSERT_TRUE(vecchio.open(QIODevice::WriteOnly));
    vecchio.write("vecchio");
    vecchio.close();
    QString errore;
    // The column wants a number with two decimals, and "abc" is none: the whole print is refused,
    // even though the row before it is good.
    EXPECT_FALSE(
        CreaPdfRapporto(Rapporto({"|S|1", "|C|1|A|10|R2", "|1|", "|abc|"}), {}, {}, file, errore));
    EXPECT_TRUE(errore.contains("riga 3")) << errore.toStdString();
    EXPECT_TRUE(MessaggioErroreStampa(errore).startsWith("Errore durante la stampa\n("));
    QFile letto(file);
    ASSERT_TRUE(letto.open(QIODevice::ReadOnly));
    // The old content is intact, so a failed print costs the user nothing of the previous PDF.
    EXPECT_EQ(letto.readAll(), "vecchio");
    // A header picture that cannot be loaded stops the run the same way.
    ImpostazioniStampaTesto imp;
    imp.InserireBmp = true;
    imp.NomeFileBmp = CartellaProgramma + "manca.bmp";
    EXPECT_FALSE(CreaPdfRapporto(RapportoEsempio, imp, {}, file, errore));
    EXPECT_TRUE(errore.contains("Impossibile caricare il file"));
}

TEST_F(StampaTesto, IntestazioneConImmagineECornice) {
    // The picture is made here and saved first, because the settings refer to it by file name and
    // it is loaded during the print.
    QImage immagine(20, 20, QImage::Format_RGB32);
    immagine.fill(Qt::red);
    ASSERT_TRUE(immagine.save(CartellaProgramma + "logo.bmp"));
    ImpostazioniStampaTesto imp;
    imp.InserireBmp = true;
    imp.NomeFileBmp = CartellaProgramma + "logo.bmp";
    imp.PosizioneBmp = 1;
    // Picture, frame with round corners and shadow, grids and separator are all on together. The
    // checks read text, so they show that header and table survive the drawing, not how the
    // drawing looks.
    imp.Cornice = 2;
    imp.CorniceArrotondata = true;
    imp.OmbraCornice = true;
    imp.RigheIntestazione = {"Studio Tecnico", "Via Roma 1"};
    imp.AllineamentoInt = 1;
    imp.GrigliaVerticale = imp.GrigliaOrizzontale = imp.LineeEsterne = true;
    imp.Separatore = 2;
    const QString testo = TestoPdf(Pdf(RapportoEsempio, imp));
    EXPECT_TRUE(testo.contains("Studio Tecnico"));
    EXPECT_TRUE(testo.contains("Via Roma 1"));
    EXPECT_TRUE(testo.contains("215.400"));
}

TEST_F(StampaTesto, ImpostazioniPredefiniteEScritte) {
    ImpostazioniStampaTesto imp;
    // Read before this test has written any settings, so the values below are the defaults.
    imp.Leggi(FileImpostazioniStampa(), false);
    EXPECT_EQ(imp.Orientamento, 1);
    EXPECT_EQ(imp.NomeFonte, "Courier New");
    EXPECT_EQ(imp.DimensioneFonte, "10");
    EXPECT_EQ(imp.ColoreFonte, "Nero");
    EXPECT_EQ(imp.StileFonte, "Normale");
    EXPECT_EQ(imp.MargSup, 20);
    EXPECT_EQ(imp.MargSx, 20);
    EXPECT_FALSE(imp.GrigliaVerticale);
    EXPECT_TRUE(imp.StampaIntestazione);
    EXPECT_EQ(imp.PrimaOTutte, 0);
    EXPECT_TRUE(imp.InserireDataOra);
    EXPECT_EQ(imp.PosizioneDataOra, 2);
    EXPECT_TRUE(imp.StampaPieDiPagina);
    EXPECT_FALSE(imp.InserirePagina);
    EXPECT_EQ(imp.FormatoPagina, "Pagina %p");
    EXPECT_EQ(imp.SeparatoreFile, ";");
    EXPECT_EQ(imp.UltimoFile, "Nessun file generato");
    imp.RigheIntestazione = {"A", "B", "C"};
    ASSERT_TRUE(imp.Scrivi(FileImpostazioniStampa(), false));
    // From three header lines down to one: the second write must also delete the keys of the lines
    // that are gone, or a later reading could find a stale Riga2.
    imp.RigheIntestazione = {"A"};
    imp.FonteIntestazione.Grassetto = true;
    // The number holds blue in the high byte and red in the low one, so 0xFF0000 is blue, as the
    // colour read back at the end confirms.
    imp.FonteIntestazione.Colore = 0xFF0000;
    ASSERT_TRUE(imp.Scrivi(FileImpostazioniStampa(), false));
    const FileIni ini(FileImpostazioniStampa());
    EXPECT_EQ(ini.LeggiTesto("INTESTAZIONE", "NumRighe"), "1");
    EXPECT_FALSE(ini.EsisteChiave("INTESTAZIONE", "Riga2"));
    // In the file the style ends with a plus sign, unlike the text of TestoStileFonte, and it must
    // still be read back as bold.
    EXPECT_EQ(ini.LeggiTesto("INTESTAZIONE", "StileFonte"), "Grassetto+");
    EXPECT_EQ(ini.LeggiTesto("DATA/ORA", "Formato"), "Roma, %G %g/%m/%s%a, %o:%n:%c");
    EXPECT_EQ(ini.LeggiTesto("PRINTFILE", "CarDec"), ",");
    // A new object, so that what it holds comes from the file and not from the values set above.
    ImpostazioniStampaTesto riletto;
    riletto.Leggi(FileImpostazioniStampa(), false);
    EXPECT_TRUE(riletto.FonteIntestazione.Grassetto);
    EXPECT_EQ(riletto.FonteIntestazione.ColoreQt(), QColor(0, 0, 255));
}

TEST(StampaTestoFormati, DataOraEColori) {
    const QDateTime momento(QDate(2026, 12, 10), QTime(14, 5, 9));
    EXPECT_EQ(FormattaDataOra("Roma, %G %g/%m/%s%a, %o:%n:%c", momento),
              "Roma, Giovedi' 10/12/2026, 14:05:09");
    // A code is replaced once: the first %g becomes 10 and the second stays as it is.
    EXPECT_EQ(FormattaDataOra("%M %g %g", momento), "Dicembre 10 %g");
    EXPECT_EQ(FormattaNumeroPagina("Pag. %p", 7), "Pag. 7");
    EXPECT_EQ(ColoreDaTesto("Rosso"), QColor(255, 0, 0));
    // Eight hexadecimal digits are read with blue before green and red: 00 FF 00 00 is pure blue.
    // In the other direction red 1, green 2, blue 3 gives 00 03 02 01.
    EXPECT_EQ(ColoreDaTesto("00FF0000"), QColor(0, 0, 255));
    // A name that is neither known nor a number falls back to black.
    EXPECT_EQ(ColoreDaTesto("boh"), QColor(Qt::black));
    // A colour with a name is written by name, the others as hexadecimal digits.
    EXPECT_EQ(TestoDaColore(QColor(0, 255, 255)), "Azzurro");
    EXPECT_EQ(TestoDaColore(QColor(1, 2, 3)), "00030201");
    QFont fonte;
    EXPECT_EQ(TestoStileFonte(fonte), "Normale");
    fonte.setBold(true);
    fonte.setStrikeOut(true);
    EXPECT_EQ(TestoStileFonte(fonte), "Grassetto+Barrato");
    QFont letta;
    ApplicaStileFonte(letta, "Corsivo+Sottolineato");
    // Bold is checked too, to show that the styles not named in the text stay off.
    EXPECT_TRUE(letta.italic() && letta.underline() && !letta.bold());
}

} // namespace
