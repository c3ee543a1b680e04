/*
 * Drives the print dialog, its preview and the plain text window through their real widgets, then
 * judges the outcome from the text of the PDF written, the keys in STAMPA.INI and the messages
 * recorded in Finestre. Tests open the dialog either with Apri, which shows it without blocking,
 * or through a library call that returns once the dialog has closed. In the second case the
 * handler must be registered before the call. Answers to message boxes and file choosers come from
 * queues in Finestre, so they too are enqueued before the click that consumes them. STAMPA.INI
 * carries settings from one dialog to the next within a test, which several tests rely on.
 */
#include "print/TFinStampaTesto.h"

#include "foundation/CADGlobali.h"
#include "foundation/InformazioniSistema.h"
#include "platform/FileIni.h"
#include "platform/Interfaccia.h"
#include "print/CADPDFFunzioni.h"
#include "print/StampaTesto.h"
#include "print/TFinAnteprimaTesto.h"
#include "print/TFinestraDiTesto.h"
#include "support/ApritoreFinto.h"
#include "support/Dialoghi.h"
#include "support/FinestreStampa.h"
#include "support/ProgrammiEsterni.h"
#include "support/RapportoProva.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

namespace {

const QStringList Esempio = RigheProva(
    {"|S|3", "|C|1|Punto|10|S|0000|", "|C|2|Est|20|R3|0000|", "|X|3|Quota;terreno|15|R2|0000|",
     "Elenco dei punti|C|1|0|1|0|1.5|", "|101|215.4|88.25|", "|102|219.03|88.7|", "-|"});

// Builds three lines of markup followed by `righe` data rows, so the list holds righe + 3 lines.
// Row i carries i * 1.5, which makes the last row recognisable in a PDF: with 3000 rows it prints
// 4500.00.
QStringList TabellaLunga(int righe) {
    QStringList linee{"|S|2", "|C|1|Numero;riga|10|S|", "|C|2|Valore|10|R2|"};
    for (int i = 1; i <= righe; ++i)
        linee.append(QStringLiteral("|%1|%2|").arg(i).arg(i * 1.5));
    return RigheProva(linee);
}

// Closes every preview that opens while it lives, counting them.
struct AnteprimeChiuse {
    // Polls every 10 ms instead of hooking the opening, because a modal preview runs its own event
    // loop and the timer still fires inside it. The connection captures `this` and ends with the
    // timer, which is a member, so it cannot outlive the object.
    AnteprimeChiuse() {
        Orologio.setInterval(10);
        QObject::connect(&Orologio, &QTimer::timeout, [this] {
            if (auto* a = qobject_cast<TFinAnteprimaTesto*>(QApplication::activeModalWidget())) {
                // Counted before closing: once rejected, the preview is no longer the active modal
                // widget, so later ticks do not count it again.
                ++Aperte;
                a->reject();
            }
        });
        Orologio.start();
    }
    QTimer Orologio;
    int Aperte = 0;
};

class FinestraStampaTesto : public TestConFinestreStampa {
  protected:
    // The base set-up runs first because the PDF folder is built from CartellaProgramma, which the
    // base fixture supplies. The trailing slash is kept so that tests can append a file name
    // directly.
    void SetUp() override {
        TestConFinestreStampa::SetUp();
        CartellaPdf = CartellaProgramma + "Pdf/";
        QDir().mkpath(CartellaPdf);
    }

    // The dialog opened by an entry, handed to `azione` while it is up.
    static void QuandoStampa(std::function<void(TFinStampaTesto*)> azione) {
        // `azione` is copied into the closure because it runs after this function has returned.
        // Callers often pass lambdas that capture their locals by reference, so the dialog has to
        // appear while those locals are still in scope.
        QuandoAppareDialogo([](QWidget* d) { return qobject_cast<TFinStampaTesto*>(d); },
                            [azione](QWidget* d) { azione(qobject_cast<TFinStampaTesto*>(d)); });
    }

    // Opens the dialog with show() rather than a modal loop, so the test goes on at once and can
    // press buttons and read fields in sequence. The returned pointer owns the dialog, which stays
    // readable after it has closed itself.
    std::unique_ptr<TFinStampaTesto> Apri(const QStringList& righe, bool pdf = false) {
        RichiestaStampaTesto richiesta;
        richiesta.Righe = PreparaRigheRapporto(righe);
        richiesta.Pdf = pdf;
        richiesta.FilePdf = "Prova";
        auto finestra = std::make_unique<TFinStampaTesto>(richiesta);
        finestra->show();
        return finestra;
    }

    QString CartellaPdf;
};

TEST_F(FinestraStampaTesto, EsempioInPdfEColonnaSpuntata) {
    // Storing the folder beforehand makes the proposed name predictable: this folder, then the
    // name passed by the caller, then `.PDF`.
    FileIni(FileImpostazioniStampa()).ScriviTesto("STAMPA", "DirPDF", CartellaPdf);
    QString proposto, titolo;
    int schede = 0;
    // Registered before CreaPdfRapportoTesto, which does not come back until the dialog has
    // closed. Values are copied out here because the widgets are not available to the checks after
    // the call.
    QuandoStampa([&](TFinStampaTesto* f) {
        titolo = f->windowTitle();
        schede = f->Pagine->count();
        proposto = f->CBFilePDF->currentText();
        f->StampaButton->click();
    });
    CreaPdfRapportoTesto(Esempio, "Elenco", "Punti", "");
    EXPECT_EQ(titolo, "Crea PDF");
    // Opened directly for a PDF the dialog has four tabs; opened for printing it has five, the
    // extra one being the export to a text file at index 4.
    EXPECT_EQ(schede, 4);
    EXPECT_EQ(proposto, CartellaPdf + "Punti.PDF");
    ASSERT_TRUE(QFile::exists(CartellaPdf + "Punti.PDF"));
    const QString testo = TestoPdf(CartellaPdf + "Punti.PDF");
    EXPECT_TRUE(testo.contains("Elenco dei punti"));
    EXPECT_TRUE(testo.contains("215.400"));
    EXPECT_TRUE(testo.contains("219.030"));
    // 88.25 belongs to the third column, declared with `X`, so its absence shows that hidden
    // columns are left out of the PDF.
    EXPECT_FALSE(testo.contains("88.25"));
    const QString info = EseguiEsterno("pdfinfo", {CartellaPdf + "Punti.PDF"});
    // Written without restrictions: printable in any viewer.
    EXPECT_TRUE(info.contains(QRegularExpression("Encrypted:\\s+no"))) << info.toStdString();
    EXPECT_EQ(FileIni(FileImpostazioniStampa()).LeggiTesto("STAMPA", "DirPDF"), CartellaPdf);
    // The caller's lines are untouched: the dialog worked on its copy.
    EXPECT_EQ(Esempio[0], R("|S|3"));

    // Ticking the third column in "Edita" rewrites its state and the next PDF shows it.
    QString riga3;
    QuandoStampa([&](TFinStampaTesto* f) {
        f->Pagine->setCurrentIndex(3);
        EXPECT_EQ(f->ListaColonne->count(), 3);
        EXPECT_EQ(f->ListaColonne->item(1)->text(), "Est");
        EXPECT_EQ(f->ListaColonne->item(2)->checkState(), Qt::Unchecked);
        f->ListaColonne->item(2)->setCheckState(Qt::Checked);
        riga3 = f->Righe()[3];
        // A new name avoids the question about overwriting Punti.PDF, for which no answer is
        // queued.
        f->CBFilePDF->setEditText(CartellaPdf + "Quote.PDF");
        f->StampaButton->click();
    });
    CreaPdfRapportoTesto(Esempio, "Elenco", "Punti", "");
    EXPECT_TRUE(riga3.startsWith(R("|C|3|Quota;terreno")));
    const QString quote = TestoPdf(CartellaPdf + "Quote.PDF");
    // 88.7 in an `R2` column comes out as 88.70. The two words of the heading are searched
    // separately, so the check does not depend on how the extracted text joins them.
    EXPECT_TRUE(quote.contains("88.70")) << quote.toStdString();
    EXPECT_TRUE(quote.contains("Quota"));
    EXPECT_TRUE(quote.contains("terreno"));
}

// A PDF written is never an error: the message list says where it is, and the desktop's
// viewer opens it when the desktop names one for PDF files; without one a box (information,
// not error) says where the file is and that nothing opens it.
TEST_F(FinestraStampaTesto, PdfScrittoDiceDoveEAprePoiSeCeUnProgramma) {
    ApritoreFinto apritore;
    const QString file = CartellaPdf + "Volumi.PDF";
    for (const bool programma : {false, true}) {
        SCOPED_TRACE(programma);
        apritore.ImpostaProgrammaAssociato(programma ? "visore.desktop" : "");
        // Both lists are emptied and the file removed on each pass: messages from the first pass
        // would spoil the counts, and a PDF left behind would raise the overwrite question.
        Finestre.Messaggi.clear();
        Finestre.FileAperti.clear();
        QFile::remove(file);
        auto f = Apri(Esempio, true);
        f->CBFilePDF->setEditText(file);
        f->CBApriPDF->setChecked(true);
        f->StampaButton->click();
        ASSERT_TRUE(ContenutoFile(file).startsWith("%PDF"));
        EXPECT_EQ(Finestre.Righe.last(), "File PDF creato: " + file);
        if (programma) {
            EXPECT_EQ(Finestre.FileAperti, QStringList{file});
            EXPECT_TRUE(Finestre.Messaggi.isEmpty());
        } else {
            EXPECT_TRUE(Finestre.FileAperti.isEmpty());
            ASSERT_EQ(Finestre.Messaggi.size(), 1);
            EXPECT_EQ(Finestre.Messaggi[0].Testo,
                      "Il file PDF è stato creato:\n" + file +
                          "\nNessun programma del sistema è associato ai file PDF per aprirlo.");
            // The mask 0xF0 keeps the bits of the message box flags that hold the icon and drops
            // those that choose the buttons, so the check concerns the icon alone.
            EXPECT_EQ(Finestre.Messaggi[0].Flag & 0xF0u, MB_ICONINFORMATION);
        }
    }
}

TEST_F(FinestraStampaTesto, SovrascritturaENomeVuoto) {
    const QString file = CartellaPdf + "Esiste.PDF";
    QFile vecchio(file);
    ASSERT_TRUE(vecchio.open(QIODevice::WriteOnly));
    vecchio.write("PDF di prima");
    // Closed before the dialog is used, so the old content is on disk and can be compared after
    // the refusal.
    vecchio.close();
    auto f = Apri(Esempio, true);
    f->CBFilePDF->setEditText(file);
    // The box is answered from this queue while click() is still running, so the answer has to be
    // there first. With No the old content stays and the dialog remains open for another name.
    Finestre.Risposte.enqueue(IDNO);
    f->StampaButton->click();
    ASSERT_EQ(Finestre.Messaggi.size(), 1);
    EXPECT_EQ(Finestre.Messaggi[0].Testo, "Il file " + file + " esiste gia'! Sovrascriverlo?");
    EXPECT_EQ(ContenutoFile(file), "PDF di prima");
    EXPECT_TRUE(f->isVisible());
    // A name made of spaces counts as no name: the dialog reports it and stays open, as it does
    // after a refused overwrite.
    f->CBFilePDF->setEditText("  ");
    f->StampaButton->click();
    EXPECT_EQ(Finestre.Messaggi.last().Testo, "Non e' stato specificato il nome del file");
    EXPECT_TRUE(f->isVisible());
    // Yes replaces it only once the new document is complete.
    f->CBFilePDF->setEditText(file);
    Finestre.Risposte.enqueue(IDYES);
    f->StampaButton->click();
    EXPECT_TRUE(ContenutoFile(file).startsWith("%PDF"));
    EXPECT_FALSE(f->isVisible());
}

TEST_F(FinestraStampaTesto, PredefinitiSenzaStampaIniEScrittura) {
    // This test writes no STAMPA.INI beforehand, so the values checked below are the dialog's own
    // defaults. Printing then has to store those same values explicitly.
    auto f = Apri(Esempio);
    EXPECT_EQ(f->windowTitle(), "Stampa");
    EXPECT_EQ(f->Pagine->count(), 5);
    EXPECT_TRUE(f->OrVerticale->isChecked());
    EXPECT_EQ(f->NomeFonte->text(), "Courier New");
    EXPECT_EQ(f->Dimensione->text(), "10");
    EXPECT_EQ(f->Colore->text(), "Nero");
    EXPECT_EQ(f->Effetti->text(), "Normale");
    for (QSpinBox* margine : {f->MargSup, f->MargInf, f->MargDx, f->MargSx})
        EXPECT_EQ(margine->value(), 20);
    EXPECT_FALSE(f->GrigliaVerticale->isChecked());
    EXPECT_FALSE(f->GrigliaOrizzontale->isChecked());
    EXPECT_FALSE(f->LineeEsterne->isChecked());
    EXPECT_TRUE(f->StampaIntestazione->isChecked());
    EXPECT_EQ(f->PrimaOTutte->checkedId(), 0);
    EXPECT_TRUE(f->InserireDataOra->isChecked());
    EXPECT_EQ(f->PosizioneDataOra->checkedId(), 2);
    EXPECT_TRUE(f->StampaPieDiPagina->isChecked());
    EXPECT_EQ(f->TutteONoPrima->checkedId(), 0);
    EXPECT_FALSE(f->InserirePagina->isChecked());
    // The page number format follows its own box, which is unticked by default, even though the
    // footer as a whole is enabled.
    EXPECT_FALSE(f->FormatoPagina->isEnabled());
    // Unticking the header greys the picture and date controls whatever their boxes say.
    f->InserireBmp->setChecked(true);
    f->StampaIntestazione->click();
    EXPECT_FALSE(f->FormatoDataOra->isEnabled());
    EXPECT_FALSE(f->BmpLarghezza->isEnabled());
    f->StampaIntestazione->click();
    EXPECT_TRUE(f->FormatoDataOra->isEnabled());
    EXPECT_TRUE(f->BmpLarghezza->isEnabled());
    f->InserireBmp->setChecked(false);
    // setChecked() does not emit clicked(), so the enabled state is recomputed by hand after the
    // box is changed from code.
    f->AbilitaControlli();

    const QString file = CartellaProgramma + "stampa.pdf";
    // Sends the printer's output to a PDF file, so the ordinary print path runs without a device
    // and the page text can be read back.
    f->Stampante.setOutputFormat(QPrinter::PdfFormat);
    f->Stampante.setOutputFileName(file);
    f->StampaButton->click();
    EXPECT_TRUE(Finestre.Messaggi.isEmpty());
    const QString testo = TestoPdf(file);
    EXPECT_TRUE(testo.contains("215.400")) << testo.toStdString();
    // The header text includes the time down to the second, so this comparison holds only with a
    // clock that stands still during the test.
    EXPECT_TRUE(testo.contains("Roma, Giovedi' 10/12/2026, 14:05:09"));
    const FileIni ini(FileImpostazioniStampa());
    // The stored numbers mirror the widgets: orientation 1 goes with the ticked OrVerticale, and
    // the date position 2 is the id of the checked button in its group.
    EXPECT_EQ(ini.LeggiTesto("PRINTER", "Orient"), "1");
    EXPECT_EQ(ini.LeggiTesto("FONTETESTO", "Nome"), "Courier New");
    EXPECT_EQ(ini.LeggiTesto("FONTETESTO", "Colore"), "Nero");
    EXPECT_EQ(ini.LeggiTesto("MARGINI", "Sinistro"), "20");
    EXPECT_EQ(ini.LeggiTesto("GRIGLIA", "Verticale"), "0");
    EXPECT_EQ(ini.LeggiTesto("INTESTAZIONE", "Abilita"), "1");
    EXPECT_EQ(ini.LeggiTesto("DATA/ORA", "Posizione"), "2");
    EXPECT_EQ(ini.LeggiTesto("PIEDIPAGINA", "Abilita"), "1");
    EXPECT_EQ(ini.LeggiTesto("NUMEROPAGINA", "Abilita"), "0");
    EXPECT_EQ(ini.LeggiTesto("PRINTFILE", "Separator"), ";");
    // A dialog opened for printing does not store a PDF folder, even when its printer writes to a
    // PDF file.
    EXPECT_FALSE(ini.EsisteChiave("STAMPA", "DirPDF"));
}

TEST_F(FinestraStampaTesto, CampiControllatiAllUscita) {
    auto f = Apri(Esempio);
    // One bad entry for one field: the text to type, the exit check to run and the message
    // expected. The exit checks capture the dialog by reference, so the table must not outlive
    // `f`.
    struct Caso {
        QLineEdit* Campo;
        const char* Testo;
        std::function<bool()> Uscita;
        const char* Messaggio;
    };
    const Caso casi[] = {
        {f->BmpAltezza, "alta", [&] { return f->BmpAltezzaExit(); }, "L'altezza non e' corretta"},
        {f->BmpAltezza, "0", [&] { return f->BmpAltezzaExit(); },
         "L'altezza deve essere maggiore di zero"},
        {f->BmpLarghezza, "x", [&] { return f->BmpLarghezzaExit(); },
         "La larghezza non e' corretta"},
        {f->BmpLarghezza, "-2", [&] { return f->BmpLarghezzaExit(); },
         "La larghezza deve essere maggiore di zero"},
        {f->DistGriglia, "due", [&] { return f->DistGrigliaExit(); },
         "La distanza tra le righe non e' corretta"},
    };
    // Each exit check returns false when it rejects the text. For the picture sizes, text that is
    // not a number and a number not above zero are told apart: `alta` gives one message, `0` the
    // other.
    for (const Caso& caso : casi) {
        caso.Campo->setText(QString::fromLatin1(caso.Testo));
        EXPECT_FALSE(caso.Uscita()) << caso.Testo;
        EXPECT_EQ(Finestre.Messaggi.last().Testo, QString::fromUtf8(caso.Messaggio));
    }
    f->BmpAltezza->setText("12.5");
    EXPECT_TRUE(f->BmpAltezzaExit());
    // A picture that cannot be loaded: its message and the name cleared.
    ScriviFile("rotta.bmp", "non e' una bitmap");
    Finestre.FileScelti.enqueue(CartellaProgramma + "rotta.bmp");
    f->InserireBmp->setChecked(true);
    // click() on a disabled button does nothing, so the enabled state is brought up to date before
    // the browse button is pressed.
    f->AbilitaControlli();
    f->SfogliaButton->click();
    EXPECT_TRUE(Finestre.Messaggi.last().Testo.startsWith("Impossibile caricare il file " +
                                                          CartellaProgramma + "rotta.bmp\n("));
    EXPECT_TRUE(f->NomeFile->text().isEmpty());
}

TEST_F(FinestraStampaTesto, ErroreDelRapportoFermaLaStampa) {
    // `abc` sits in a numeric `R2` column. The message names row 2 because lines are counted from
    // zero: `|S|1` is 0, the column is 1 and the bad row is 2.
    auto f = Apri(RigheProva({"|S|1", "|C|1|A|10|R2", "|abc|"}));
    const QString file = CartellaProgramma + "rotta.pdf";
    f->Stampante.setOutputFormat(QPrinter::PdfFormat);
    f->Stampante.setOutputFileName(file);
    f->StampaButton->click();
    ASSERT_EQ(Finestre.Messaggi.size(), 1);
    EXPECT_TRUE(Finestre.Messaggi[0].Testo.startsWith("Errore durante la stampa\n(riga 2"))
        << Finestre.Messaggi[0].Testo.toStdString();
    // The failure must not leave a partial PDF behind.
    EXPECT_FALSE(QFile::exists(file));
}

TEST_F(FinestraStampaTesto, EditorDelleColonneTrascinate) {
    auto f = Apri(RigheProva({"|S|4", "|C|1|A|1|S", "|C|2|B|1|S", "|X|3|C|1|S", "|C|4|D|1|S"}));
    f->Pagine->setCurrentIndex(3);
    // A report with columns is edited through the column list, so the plain text editor is hidden;
    // for text without markup the roles are swapped. isHidden() looks at the widget's own state,
    // whichever tab is in front.
    EXPECT_TRUE(f->Testo->isHidden());
    const auto ordine = [&] {
        QString testo;
        for (int i = 0; i < f->ListaColonne->count(); ++i)
            testo += f->ListaColonne->item(i)->text();
        return testo;
    };
    // The second argument is the row before which the item is dropped, counted before the move.
    // Dragging A from 0 to 3 in ABCD puts it in front of D, giving BCAD.
    f->ListaColonneDragDrop(0, 3);
    EXPECT_EQ(ordine(), "BCAD");
    // C was declared with `X` and has moved from index 2 to 1, so its unticked state must have
    // travelled with it.
    EXPECT_EQ(f->ListaColonne->item(1)->checkState(), Qt::Unchecked);
    // -1 stands for a drop past the last item: A, now at index 2 of BCAD, goes to the end and
    // gives BCDA.
    f->ListaColonneDragDrop(2, -1);
    EXPECT_EQ(ordine(), "BCDA");
}

TEST_F(FinestraStampaTesto, TestoSempliceEditato) {
    auto f = Apri({"prima riga", "seconda"});
    f->Pagine->setCurrentIndex(3);
    EXPECT_TRUE(f->PannelloColonne->isHidden());
    // The editor does not show the input verbatim: the first line has four trailing spaces, which
    // the comparison has to include.
    EXPECT_EQ(f->Testo->toPlainText(), "prima riga    \nseconda");
    f->Testo->setPlainText("cambiata");
    // Leaves the editing tab before Righe() is read. The single new line must replace both of the
    // original ones, not just the first.
    f->Pagine->setCurrentIndex(0);
    EXPECT_EQ(f->Righe(), QStringList{"cambiata"});
}

TEST_F(FinestraStampaTesto, CreaFileConTabulazioni) {
    auto f = Apri(
        RigheProva({"|S|3", "|C|1|N|4|S|", "|X|2|Q|4|R3|", "|C|3|Nota|4|D|", "|101|123.5|1.5|"}));
    f->Pagine->setCurrentIndex(4);
    // `#009` names a character by its decimal code, here the tab, which appears as \t in the
    // exported text.
    f->CBSep->setEditText("#009");
    f->CBCarDec->setCurrentText(",");
    const QString file = CartellaProgramma + "esportato.txt";
    Finestre.FileScelti.enqueue(file);
    f->BtCreaFile->click();
    // Headings are padded to the column width of 4, values are not. The hidden `X` column is
    // exported as well. The decimal comma applies to the `R3` column, where 123.5 becomes 123,5
    // without being extended to three decimals, while 1.5 in the `D` column keeps its point. Every
    // line ends with a separator and then CR LF.
    EXPECT_EQ(ContenutoFile(file), "N   \tQ   \tNota\t\r\n101\t123,5\t1.5\t\r\n");
    EXPECT_EQ(f->LbLastFile->text(), file);
    const FileIni ini(FileImpostazioniStampa());
    EXPECT_EQ(ini.LeggiTesto("PRINTFILE", "Separator"), "#009");
    EXPECT_EQ(ini.LeggiTesto("PRINTFILE", "LastFile"), file);
    // A bad separator: its message, nothing written, STAMPA.INI untouched.
    const QByteArray prima = ContenutoFile(FileImpostazioniStampa());
    f->CBSep->setEditText("#9x");
    f->BtCreaFile->click();
    EXPECT_TRUE(Finestre.Messaggi.last().Testo.startsWith("Separatore non corretto"));
    EXPECT_EQ(ContenutoFile(FileImpostazioniStampa()), prima);
    // "Esporta in Excel" hands the tab-separated file to the desktop.
    Finestre.FileScelti.enqueue(CartellaProgramma + "foglio.txt");
    // The separator field still holds the rejected `#9x`, so reaching the desktop shows that this
    // button does not depend on it.
    f->BtExcel->click();
    EXPECT_EQ(Finestre.FileAperti.value(0), CartellaProgramma + "foglio.txt");
}

TEST_F(FinestraStampaTesto, AnteprimaPagineEZoom) {
    auto f = Apri(TabellaLunga(200));
    int primaPagina = 0, dopoSucc = 0, pagine = 0;
    double zoomIniziale = 0, zoomIn = 0;
    // Starts from a mode other than the expected one, so FitInView can come only from the handler
    // having run and the button having worked.
    QPrintPreviewWidget::ZoomMode modo = QPrintPreviewWidget::CustomZoom;
    QuandoAppareDialogo([](QWidget* d) { return qobject_cast<TFinAnteprimaTesto*>(d); },
                        [&](QWidget* d) {
                            auto* a = qobject_cast<TFinAnteprimaTesto*>(d);
                            // Lets the preview lay out its pages before their number is read.
                            QApplication::processEvents();
                            primaPagina = a->Sfondo->currentPage();
                            pagine = a->Sfondo->pageCount();
                            a->PaginaSuccButton->click();
                            dopoSucc = a->Sfondo->currentPage();
                            // Read after the page change and just before zooming, so the
                            // comparison measures the zoom button alone.
                            zoomIniziale = a->Sfondo->zoomFactor();
                            a->ZoomInButton->click();
                            zoomIn = a->Sfondo->zoomFactor();
                            a->ZoomPaginaButton->click();
                            modo = a->Sfondo->zoomMode();
                            // The preview is modal: without this the click on AnteprimaButton
                            // would not return.
                            a->ChiudiButton->click();
                        });
    f->AnteprimaButton->click();
    EXPECT_EQ(primaPagina, 1);
    EXPECT_GE(pagine, 3);
    EXPECT_EQ(dopoSucc, 2);
    EXPECT_GT(zoomIn, zoomIniziale);
    EXPECT_EQ(modo, QPrintPreviewWidget::FitInView);
}

// A report of more rows than the threshold is measured and painted under the wait window, one
// of as many rows or fewer without it.
TEST_F(FinestraStampaTesto, AttesaSoloPerIRapportiOltreLaSoglia) {
    // The two sizes on either side of the limit: exactly the threshold must not show the wait
    // window, one line more must.
    for (const qsizetype righe : {RigheAttesaRapporto, RigheAttesaRapporto + 1}) {
        SCOPED_TRACE(righe);
        Finestre.StoriaAttesa.clear();
        // The table's three lines of markup, then its rows.
        auto f = Apri(TabellaLunga(int(righe) - 3));
        ASSERT_EQ(f->Righe().size(), righe);
        QStringList messaggi;
        for (const DatiFinestraAttesa& d : Finestre.StoriaAttesa)
            messaggi.append(d.Messaggio);
        // The history can hold the same message many times, once for each recorded state of the
        // window, so repeats are dropped before comparing.
        messaggi.removeDuplicates();
        EXPECT_EQ(messaggi, righe > RigheAttesaRapporto
                                ? QStringList{"Impaginazione del rapporto..."}
                                : QStringList());
        EXPECT_FALSE(Finestre.FinestraAttesa);
    }
}

// Esc while a long report is measured, before its dialog shows, and Yes to the question: the
// dialog closes as it opens, no PDF and no STAMPA.INI written.
TEST_F(FinestraStampaTesto, EscNellaMisuraChiudeIlDialogoSenzaScrivere) {
    // Arms an Esc for the phase whose message begins with this text. The field is emptied when the
    // key is used, so finding it empty later proves that the measuring loop did look for Esc.
    Finestre.EscInFase = "Impaginazione del rapporto";
    Finestre.Risposte.enqueue(IDYES);
    // No handler is registered for the dialog, so the call can return only if the dialog closes by
    // itself.
    CreaPdfRapportoTesto(TabellaLunga(3000), "Lungo", "Lungo", "Prova");
    EXPECT_TRUE(Finestre.EscInFase.isEmpty()) << "no poll while measuring";
    ASSERT_EQ(Finestre.Messaggi.size(), 1);
    EXPECT_EQ(Finestre.Messaggi[0].Testo, "Terminare l'operazione?");
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_FALSE(Finestre.FinestraAttesa);
    EXPECT_FALSE(QFile::exists(FileImpostazioniStampa()));
    EXPECT_TRUE(QDir(CartellaProgramma).entryList({"*.PDF", "*.pdf"}, QDir::Files).isEmpty());
}

// Esc while the pages of a long report are painted, for the preview or the PDF: no preview,
// no file, STAMPA.INI as it was and the dialog up with its report. Without Esc the same
// buttons open the preview and write the PDF that the layout writes without a wait window.
TEST_F(FinestraStampaTesto, EscNelComporreLePagineLasciaIlDialogoComEra) {
    const QStringList righe = TabellaLunga(3000);
    auto f = Apri(righe, true);
    const QString pdf = CartellaPdf + "Lungo.PDF";
    f->CBFilePDF->setEditText(pdf);
    FileIni(FileImpostazioniStampa()).ScriviTesto("STAMPA", "DirPDF", CartellaPdf);
    // Taken after DirPDF has been written, so the later comparison reveals any change made by the
    // cancelled operations.
    const QByteArray ini = ContenutoFile(FileImpostazioniStampa());
    // Lives through both halves of the test: the count must still be 0 after the cancelled
    // attempts and reach 1 when the preview is allowed to open.
    AnteprimeChiuse anteprime;
    for (QPushButton* pulsante : {f->AnteprimaButton, f->StampaButton}) {
        SCOPED_TRACE(pulsante->objectName().toStdString());
        Finestre.Messaggi.clear();
        // Esc and its Yes are used up by one operation, so both are set again for each button.
        Finestre.EscInFase = "Composizione delle pagine";
        Finestre.Risposte.enqueue(IDYES);
        pulsante->click();
        EXPECT_TRUE(Finestre.EscInFase.isEmpty()) << "no poll while painting";
        ASSERT_EQ(Finestre.Messaggi.size(), 1);
        EXPECT_EQ(Finestre.Messaggi[0].Testo, "Terminare l'operazione?");
        EXPECT_FALSE(Finestre.FinestraAttesa);
        EXPECT_TRUE(f->isVisible());
        // Together with the visibility check, this shows the dialog was not accepted by the
        // interrupted operation.
        EXPECT_EQ(f->result(), 0);
    }
    EXPECT_EQ(anteprime.Aperte, 0);
    EXPECT_FALSE(QFile::exists(pdf));
    EXPECT_EQ(ContenutoFile(FileImpostazioniStampa()), ini);
    EXPECT_EQ(f->Righe(), PreparaRigheRapporto(righe));

    Finestre.Messaggi.clear();
    // With the viewer option off, success produces no box about a missing PDF program, so the
    // message list can be required to be empty.
    f->CBApriPDF->setChecked(false);
    f->AnteprimaButton->click();
    EXPECT_EQ(anteprime.Aperte, 1);
    f->StampaButton->click();
    EXPECT_FALSE(f->isVisible());
    EXPECT_TRUE(Finestre.Messaggi.isEmpty()) << Finestre.Messaggi.value(0).Testo.toStdString();
    ASSERT_TRUE(QFile::exists(pdf));
    const QString riferimento = CartellaProgramma + "riferimento.pdf";
    QString errore;
    // Builds a reference from the same rows and settings by calling the layout directly. The
    // dialog has closed by now but `f` still owns it, so its controls can be read.
    ASSERT_TRUE(CreaPdfRapporto(f->Righe(), f->LeggiControlli(), "ZOV", riferimento, errore));
    const QString testo = TestoPdf(pdf);
    EXPECT_TRUE(testo.contains("4500.00")) << "the last row";
    // Extracted text is compared rather than bytes, since a PDF can also carry details such as its
    // creation time.
    EXPECT_EQ(testo, TestoPdf(riferimento));
}

TEST_F(FinestraStampaTesto, InfoSistemaPropostoInPdf) {
    FileIni(FileImpostazioniStampa()).ScriviTesto("STAMPA", "DirPDF", CartellaPdf);
    QString proposto;
    QuandoAppareDialogo([](QWidget* d) { return qobject_cast<TFinestraDiTesto*>(d); },
                        [&](QWidget* d) {
                            auto* finestra = qobject_cast<TFinestraDiTesto*>(d);
                            // The inner handler is registered before BtCreaPDF is pressed, because
                            // that click blocks until the print dialog closes. `finestra` is
                            // captured by value, as it is a local of the outer handler. The print
                            // dialog is cancelled first, then the text window beneath it is
                            // closed.
                            QuandoStampa([&, finestra](TFinStampaTesto* s) {
                                proposto = s->CBFilePDF->currentText();
                                s->AnnullaButton->click();
                                finestra->OkButton->click();
                            });
                            finestra->BtCreaPDF->click();
                        });
    ASSERT_TRUE(MostraInformazioniSistema(QString()));
    // The proposed name comes from the key of the text window, not from its title.
    EXPECT_EQ(proposto, CartellaPdf + "SYSTEM_INFO.PDF");
    ASSERT_EQ(Finestre.FinestreTesto.size(), 1);
    EXPECT_EQ(Finestre.FinestreTesto[0].Chiave, "SYSTEM_INFO");
}

TEST_F(FinestraStampaTesto, FinestraDiTestoCreaPdfConTitolo) {
    FileIni(FileImpostazioniStampa()).ScriviTesto("STAMPA", "DirPDF", CartellaPdf);
    // The stored option makes the dialog open the PDF after writing it, so a program must be
    // associated too; otherwise a box would appear in place of an opened file.
    FileIni(FileImpostazioniStampa()).ScriviBooleano("STAMPA", "OpenPDF", true);
    ApritoreFinto apritore;
    apritore.ImpostaProgrammaAssociato("visore.desktop");
    QString proposto;
    QuandoAppareDialogo([](QWidget* d) { return qobject_cast<TFinestraDiTesto*>(d); },
                        [&](QWidget* d) {
                            auto* finestra = qobject_cast<TFinestraDiTesto*>(d);
                            QuandoStampa([&, finestra](TFinStampaTesto* s) {
                                proposto = s->CBFilePDF->currentText();
                                s->StampaButton->click();
                                finestra->OkButton->click();
                            });
                            finestra->BtCreaPDF->click();
                        });
    UI().MostraFinestraTesto("Controllo lavoro", {"riga uno", "riga due"}, false, "CHECKJOB_ALL",
                             true);
    EXPECT_EQ(proposto, CartellaPdf + "CHECKJOB_ALL.PDF");
    const QString testo = TestoPdf(CartellaPdf + "CHECKJOB_ALL.PDF");
    // The window's title is printed in capitals above the lines, whose own case is kept.
    EXPECT_TRUE(testo.contains("CONTROLLO LAVORO")) << testo.toStdString();
    EXPECT_TRUE(testo.contains("riga due"));
    // "Apri il file PDF" hands it to the desktop's viewer.
    EXPECT_EQ(Finestre.FileAperti.value(0), CartellaPdf + "CHECKJOB_ALL.PDF");
}

TEST_F(FinestraStampaTesto, FinestraDiTestoPosizioneESalva) {
    QStringList righe;
    for (int i = 1; i <= 500; ++i)
        righe.append(QStringLiteral("riga %1").arg(i));
    TFinestraDiTesto finestra;
    finestra.Mostra("Registro", righe, "", true);
    // With the last argument true the cursor goes to the end of the text, with false to position
    // 0. Calling Mostra twice on the same window also checks that the second call moves it back.
    EXPECT_EQ(finestra.Testo->textCursor().position(), finestra.Testo->toPlainText().size());
    EXPECT_TRUE(finestra.Testo->isReadOnly());
    finestra.Mostra("Registro", righe, "", false);
    EXPECT_EQ(finestra.Testo->textCursor().position(), 0);
    const QString file = CartellaProgramma + "salvato.txt";
    Finestre.FileScelti.enqueue(file);
    finestra.Salva->click();
    // Saved text has plain \n line ends, unlike the report export, which writes CR LF.
    EXPECT_TRUE(ContenutoFile(file).startsWith("riga 1\nriga 2\n"));
    // "Stampa..." hands the lines to the print dialog.
    QuandoStampa([](TFinStampaTesto* s) { s->AnnullaButton->click(); });
    finestra.StampaButton->click();
    ASSERT_EQ(Finestre.StampeTesto.size(), 1);
    EXPECT_FALSE(Finestre.StampeTesto[0].Pdf);
    EXPECT_EQ(Finestre.StampeTesto[0].Righe.size(), 500);
}

// A log opened at its last lines shows them from their first characters, not scrolled to
// the end of a long last line; opened at the start, it shows its first lines, from the left.
TEST_F(FinestraStampaTesto, FinestraDiTestoMostraLeRigheDalPrimoCarattere) {
    QStringList righe;
    // Two hundred rows of over 300 characters overflow the window in both directions, so both
    // scroll bars have somewhere to go.
    for (int i = 1; i <= 200; ++i)
        righe.append(QStringLiteral("riga %1 ").arg(i) + QString(300, u'x'));
    for (const bool mantieni : {true, false}) {
        TFinestraDiTesto finestra;
        finestra.Mostra("Registro", righe, "", mantieni);
        finestra.show();
        QApplication::processEvents();
        const QScrollBar* verticale = finestra.Testo->verticalScrollBar();
        EXPECT_EQ(finestra.Testo->horizontalScrollBar()->value(), 0) << mantieni;
        // Without a vertical range the start and the end would be the same position, and the next
        // check would pass whichever one was asked for.
        ASSERT_GT(verticale->maximum(), 0);
        EXPECT_EQ(verticale->value(), mantieni ? verticale->maximum() : 0) << mantieni;
    }
}

// An import's list of refused lines opens as wide as its lines (each a line of the file with
// its reason), every line in sight without scrolling sideways; a list wider than the screen
// opens as wide as the screen lets it, and scrolls.
TEST_F(FinestraStampaTesto, FinestraDiTestoLargaQuantoLeRighe) {
    const QStringList elenco{
        "Righe lette: 10; punti importati: 0 (nuovi 0, aggiornati 0); righe rifiutate: 10",
        "Righe del file non importate: 10",
        "Riga 1: coordinata Nord tagliata dal limite di colonna: P1              1507589.669      "
        "5036480.000          100.250NOTA"};
    TFinestraDiTesto finestra;
    finestra.Mostra("Attenzione: sono stati rilevati i seguenti errori", elenco, "PTERRORS_CAVA",
                    false);
    finestra.show();
    QApplication::processEvents();
    EXPECT_GT(finestra.width(), 562);
    // A maximum of 0 means there is nothing left to scroll to sideways, so the longest line fits
    // entirely.
    EXPECT_EQ(finestra.Testo->horizontalScrollBar()->maximum(), 0);

    TFinestraDiTesto larga;
    larga.Mostra("Registro", {QString(1000, u'x')}, "", false);
    larga.show();
    QApplication::processEvents();
    // Uses the frame, not just the content, because the window's borders must also fit the
    // available screen.
    EXPECT_LE(larga.frameGeometry().width(), larga.screen()->availableGeometry().width());
    EXPECT_GT(larga.Testo->horizontalScrollBar()->maximum(), 0);
}

// The row distance that follows the font shows as an empty field, not as -1, and stays -1
// in STAMPA.INI; a distance typed is kept and shown again.
TEST_F(FinestraStampaTesto, DistanzaRigheDalCarattereMostrataVuota) {
    const QString file = CartellaProgramma + "stampa.pdf";
    // The first pass prints with the field empty and stores -1; the second must show that -1 as
    // empty again, then types 6. The dialog opened after the loop reads the 6 back.
    for (const QString& scritta : {QString(), QStringLiteral("6")}) {
        auto f = Apri(Esempio);
        f->Pagine->setCurrentIndex(3);
        EXPECT_EQ(f->DistGriglia->text(), "") << scritta.toStdString();
        EXPECT_FALSE(f->DistGriglia->placeholderText().isEmpty());
        // An empty field is valid here, whereas a word such as `due` is refused by the same exit
        // check.
        EXPECT_TRUE(f->DistGrigliaExit());
        f->DistGriglia->setText(scritta);
        f->Stampante.setOutputFormat(QPrinter::PdfFormat);
        f->Stampante.setOutputFileName(file);
        f->StampaButton->click();
        EXPECT_EQ(FileIni(FileImpostazioniStampa()).LeggiTesto("GRIGLIA", "Distanza"),
                  scritta.isEmpty() ? "-1" : "6");
    }
    auto f = Apri(Esempio);
    EXPECT_EQ(f->DistGriglia->text(), "6");
    EXPECT_TRUE(Finestre.Messaggi.isEmpty());
}

// Without a printer "Stampa" of a report, or of a text window, opens the dialog as "Crea
// PDF" does, saying why and proposing the report's own file; the file exports stay. The PDF
// made holds the report.
TEST_F(FinestraStampaTesto, SenzaStampanteLaStampaOffreIlPdf) {
    Finestre.StampantePresente = false;
    FileIni(FileImpostazioniStampa()).ScriviTesto("STAMPA", "DirPDF", CartellaPdf);
    // Keeps the viewer out of it: with no program associated, opening the PDF would add a message,
    // and the list is expected to stay empty.
    FileIni(FileImpostazioniStampa()).ScriviBooleano("STAMPA", "OpenPDF", false);
    // A separator other than the default `;`, so the check below shows that the export tab has
    // loaded the stored value.
    FileIni(FileImpostazioniStampa()).ScriviTesto("PRINTFILE", "Separator", "|");
    QString proposto, nome, titolo, separatore;
    int schede = 0;
    QuandoStampa([&](TFinStampaTesto* s) {
        titolo = s->windowTitle();
        nome = s->Nome->text();
        schede = s->Pagine->count();
        separatore = s->CBSep->currentText();
        proposto = s->CBFilePDF->currentText();
        s->StampaButton->click();
    });
    StampaRapportoTesto(Esempio, "ESEMPIO_Volumi");
    EXPECT_EQ(titolo, "Crea PDF");
    EXPECT_EQ(nome, "Nessuna stampante installata: crea documento in formato PDF");
    // Five tabs although the title is that of the PDF dialog: the fallback keeps the export tab,
    // which a direct PDF request leaves out.
    EXPECT_EQ(schede, 5);
    EXPECT_EQ(separatore, "|");
    EXPECT_EQ(proposto, CartellaPdf + "ESEMPIO_Volumi.PDF");
    const QString testo = TestoPdf(CartellaPdf + "ESEMPIO_Volumi.PDF");
    EXPECT_TRUE(testo.contains("Elenco dei punti")) << testo.toStdString();
    EXPECT_TRUE(testo.contains("215.400"));
    EXPECT_TRUE(Finestre.Messaggi.isEmpty());

    QuandoAppareDialogo([](QWidget* d) { return qobject_cast<TFinestraDiTesto*>(d); },
                        [&](QWidget* d) {
                            auto* finestra = qobject_cast<TFinestraDiTesto*>(d);
                            QuandoStampa([&](TFinStampaTesto* s) {
                                proposto = s->CBFilePDF->currentText();
                                s->AnnullaButton->click();
                            });
                            // Returns once the inner handler has cancelled the print dialog, after
                            // which the text window can be closed.
                            finestra->StampaButton->click();
                            finestra->OkButton->click();
                        });
    UI().MostraFinestraTesto("Controllo lavoro", {"riga uno"}, false, "CHECKJOB_ALL", false);
    // `proposto` still held the name from the first half, so this value shows that the text window
    // took the PDF route as well.
    EXPECT_EQ(proposto, CartellaPdf + "CHECKJOB_ALL.PDF");
}

} // namespace
