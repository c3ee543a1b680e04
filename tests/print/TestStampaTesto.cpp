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
#include <QPdfWriter>
#include <QRegularExpression>

namespace {

QStringList Rapporto(const QStringList& righe) {
    return PreparaRigheRapporto(RigheProva(righe));
}

const QStringList RapportoEsempio = Rapporto(
    {"|S|3", "|C|1|Punto|10|S|0000|", "|C|2|Est|20|R3|0000|", "|X|3|Quota;terreno|15|R2|0000|",
     "Elenco dei punti|C|1|0|1|0|1.5|", "|101|215.4|88.25|", "|102|219.03|88.7|", "-|"});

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
        ImpostaOrologioStampa([] { return QDateTime(QDate(2026, 12, 10), QTime(14, 5, 9)); });
    }
    void TearDown() override {
        ImpostaOrologioStampa({});
        TestConCartella::TearDown();
    }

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
        return info.mid(inizio + 6, info.indexOf('\n', inizio) - inizio - 6).trimmed().toInt();
    }
};

TEST_F(StampaTesto, EsempioInPdfStampabileProtettoSoloARichiesta) {
    const QString file = Pdf(RapportoEsempio);
    const QString testo = TestoPdf(file);
    EXPECT_TRUE(testo.contains("Elenco dei punti")) << testo.toStdString();
    EXPECT_TRUE(testo.contains("215.400"));
    EXPECT_TRUE(testo.contains("219.030"));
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
    Pdf(RapportoEsempio);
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
    QStringList righe = RapportoEsempio;
    ImpostaStampaColonna(righe, 2, true);
    const QString testo = TestoPdf(Pdf(righe));
    EXPECT_TRUE(testo.contains("88.70")) << testo.toStdString();
    EXPECT_TRUE(testo.contains("Quota"));
    EXPECT_TRUE(testo.contains("terreno"));
    // "Quota" stands above "terreno" in the same column.
    const QStringList linee = testo.split('\n');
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
    imp.InizioPagina = 5;
    imp.TestoPieDiPagina = "Piede";
    const QString file = Pdf(TabellaLunga(200), imp);
    ASSERT_GE(Pagine(file), 3);
    EXPECT_TRUE(TestoPdf(file, 1, 1).contains("Pagina 5"));
    EXPECT_TRUE(TestoPdf(file, 3, 3).contains("Pagina 7"));
    const QString seconda = TestoPdf(file, 2, 2);
    EXPECT_TRUE(seconda.contains("Numero")) << seconda.toStdString();
    EXPECT_TRUE(seconda.contains("Valore"));
    EXPECT_TRUE(seconda.contains("Piede"));
    // The header (date) is on page 1 only by default.
    EXPECT_FALSE(seconda.contains("14:05:09"));
    EXPECT_TRUE(TestoPdf(file).contains("300.00"));
}

TEST_F(StampaTesto, PieDiPaginaDallaSecondaPagina) {
    ImpostazioniStampaTesto imp;
    imp.TestoPieDiPagina = "Piede di prova";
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
    EXPECT_EQ(Pagine(Pdf(PreparaRigheRapporto({}))), 1);
    // Widths all 0: no column gets any width, nothing is divided by zero.
    const QString file = Pdf(Rapporto({"|S|1", "|C|1|A|0|R2", "|1.5|"}));
    EXPECT_FALSE(TestoPdf(file).contains("1.50"));
}

// A number wider than its column keeps all its digits, inside the column, instead of being
// clipped to its last ones (123456.7890 read as 56.7890).
TEST_F(StampaTesto, NumeroPiuLargoDellaColonnaStampatoIntero) {
    ImpostazioniStampaTesto imp;
    const QString file =
        Pdf(Rapporto({"|S|2", "|C|1|Nome|95|S|", "|C|2|Volume|5|R4|", "|P1|123456.789|"}), imp);
    const QString caselle = EseguiEsterno("pdftotext", {"-bbox", file, "-"});
    const QRegularExpression parola(
        R"re(<page width="([\d.]+)"|<word xMin="([\d.]+)" yMin="[\d.]+" xMax="([\d.]+)"[^>]*>123456\.7890<)re");
    double larghezzaPagina = 0, sinistra = -1, destra = -1;
    for (const QRegularExpressionMatch& m : parola.globalMatch(caselle)) {
        if (!m.captured(1).isEmpty())
            larghezzaPagina = m.captured(1).toDouble();
        else {
            sinistra = m.captured(2).toDouble();
            destra = m.captured(3).toDouble();
        }
    }
    ASSERT_GT(sinistra, 0) << caselle.toStdString();
    // The column in points: from 95% of the printable width to the right margin.
    const double mm = 72 / 25.4, pagina = larghezzaPagina / mm;
    const double stampabile = pagina - imp.MargSx - imp.MargDx;
    EXPECT_GE(sinistra, (imp.MargSx + 0.95 * stampabile) * mm - 0.5);
    EXPECT_LE(destra, (pagina - imp.MargDx) * mm + 0.5);
}

// A caption wider than its column is printed smaller and whole inside it: clipped, "FALDA"
// would read "ALD" and "Str/Mod A" run over "Str/Mod B", as the volume reports' narrow
// columns had it.
TEST_F(StampaTesto, DidascaliePiuLargheDellaColonnaStampateIntere) {
    ImpostazioniStampaTesto imp;
    const double larghezze[] = {8, 10, 10, 130};
    const QString file = Pdf(Rapporto({"|S|4", "|C|1|FALDA|8|D|0000|", "|C|2|Str/Mod A|10|S|0000|",
                                       "|C|3|Str/Mod B|10|S|0000|", "|C|4|AREA|130|R3|0000|",
                                       "|17A|TERRENO|PROGETTO|123.456|"}),
                             imp);
    const QString caselle = EseguiEsterno("pdftotext", {"-bbox", file, "-"});
    const QRegularExpression pagina(R"re(<page width="([\d.]+)")re");
    const double mm = 72 / 25.4;
    const double stampabile =
        pagina.match(caselle).captured(1).toDouble() / mm - imp.MargSx - imp.MargDx;
    // Each caption word and the column it belongs to.
    const struct {
        const char* Parola;
        int Colonna;
        int Volta; // the how-manieth of that word
    } parole[] = {{"FALDA", 0, 0},   {"Str/Mod", 1, 0}, {"A", 1, 0},
                  {"Str/Mod", 2, 1}, {"B", 2, 0},       {"AREA", 3, 0}};
    for (const auto& p : parole) {
        const QRegularExpression parola(
            QStringLiteral(R"re(<word xMin="([\d.]+)" yMin="[\d.]+" xMax="([\d.]+)"[^>]*>%1<)re")
                .arg(QRegularExpression::escape(p.Parola)));
        QList<QRegularExpressionMatch> trovate;
        for (const QRegularExpressionMatch& m : parola.globalMatch(caselle))
            trovate.append(m);
        ASSERT_GT(trovate.size(), p.Volta) << p.Parola << caselle.toStdString();
        double sinistra = imp.MargSx;
        for (int c = 0; c < p.Colonna; ++c)
            sinistra += larghezze[c] * stampabile / 158;
        const double destra = sinistra + larghezze[p.Colonna] * stampabile / 158;
        EXPECT_GE(trovate[p.Volta].captured(1).toDouble(), sinistra * mm - 0.5) << p.Parola;
        EXPECT_LE(trovate[p.Volta].captured(2).toDouble(), destra * mm + 0.5) << p.Parola;
    }
}

TEST_F(StampaTesto, ErroreNonScriveNulla) {
    const QString file = CartellaProgramma + "rotto.pdf";
    QFile vecchio(file);
    ASSERT_TRUE(vecchio.open(QIODevice::WriteOnly));
    vecchio.write("vecchio");
    vecchio.close();
    QString errore;
    EXPECT_FALSE(
        CreaPdfRapporto(Rapporto({"|S|1", "|C|1|A|10|R2", "|1|", "|abc|"}), {}, {}, file, errore));
    EXPECT_TRUE(errore.contains("riga 3")) << errore.toStdString();
    EXPECT_TRUE(MessaggioErroreStampa(errore).startsWith("Errore durante la stampa\n("));
    QFile letto(file);
    ASSERT_TRUE(letto.open(QIODevice::ReadOnly));
    EXPECT_EQ(letto.readAll(), "vecchio");
    // A header picture that cannot be loaded stops the run the same way.
    ImpostazioniStampaTesto imp;
    imp.InserireBmp = true;
    imp.NomeFileBmp = CartellaProgramma + "manca.bmp";
    EXPECT_FALSE(CreaPdfRapporto(RapportoEsempio, imp, {}, file, errore));
    EXPECT_TRUE(errore.contains("Impossibile caricare il file"));
}

TEST_F(StampaTesto, IntestazioneConImmagineECornice) {
    QImage immagine(20, 20, QImage::Format_RGB32);
    immagine.fill(Qt::red);
    ASSERT_TRUE(immagine.save(CartellaProgramma + "logo.bmp"));
    ImpostazioniStampaTesto imp;
    imp.InserireBmp = true;
    imp.NomeFileBmp = CartellaProgramma + "logo.bmp";
    imp.PosizioneBmp = 1;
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
    imp.RigheIntestazione = {"A"};
    imp.FonteIntestazione.Grassetto = true;
    imp.FonteIntestazione.Colore = 0xFF0000;
    ASSERT_TRUE(imp.Scrivi(FileImpostazioniStampa(), false));
    const FileIni ini(FileImpostazioniStampa());
    EXPECT_EQ(ini.LeggiTesto("INTESTAZIONE", "NumRighe"), "1");
    EXPECT_FALSE(ini.EsisteChiave("INTESTAZIONE", "Riga2"));
    EXPECT_EQ(ini.LeggiTesto("INTESTAZIONE", "StileFonte"), "Grassetto+");
    EXPECT_EQ(ini.LeggiTesto("DATA/ORA", "Formato"), "Roma, %G %g/%m/%s%a, %o:%n:%c");
    EXPECT_EQ(ini.LeggiTesto("PRINTFILE", "CarDec"), ",");
    ImpostazioniStampaTesto riletto;
    riletto.Leggi(FileImpostazioniStampa(), false);
    EXPECT_TRUE(riletto.FonteIntestazione.Grassetto);
    EXPECT_EQ(riletto.FonteIntestazione.ColoreQt(), QColor(0, 0, 255));
}

TEST(StampaTestoFormati, DataOraEColori) {
    const QDateTime momento(QDate(2026, 12, 10), QTime(14, 5, 9));
    EXPECT_EQ(FormattaDataOra("Roma, %G %g/%m/%s%a, %o:%n:%c", momento),
              "Roma, Giovedi' 10/12/2026, 14:05:09");
    EXPECT_EQ(FormattaDataOra("%M %g %g", momento), "Dicembre 10 %g");
    EXPECT_EQ(FormattaNumeroPagina("Pag. %p", 7), "Pag. 7");
    EXPECT_EQ(ColoreDaTesto("Rosso"), QColor(255, 0, 0));
    EXPECT_EQ(ColoreDaTesto("00FF0000"), QColor(0, 0, 255));
    EXPECT_EQ(ColoreDaTesto("boh"), QColor(Qt::black));
    EXPECT_EQ(TestoDaColore(QColor(0, 255, 255)), "Azzurro");
    EXPECT_EQ(TestoDaColore(QColor(1, 2, 3)), "00030201");
    QFont fonte;
    EXPECT_EQ(TestoStileFonte(fonte), "Normale");
    fonte.setBold(true);
    fonte.setStrikeOut(true);
    EXPECT_EQ(TestoStileFonte(fonte), "Grassetto+Barrato");
    QFont letta;
    ApplicaStileFonte(letta, "Corsivo+Sottolineato");
    EXPECT_TRUE(letta.italic() && letta.underline() && !letta.bold());
}

} // namespace
