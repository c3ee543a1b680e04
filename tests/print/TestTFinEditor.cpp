/*
 * Exercises the text editor window and ApriFileEditor, the function that decides whether a file
 * opens in that editor, in an external program or not at all. Answers and file names are queued
 * first, then the call under test consumes them, so each one must be queued before the action that
 * asks. Messages and requests to open the editor are recorded in Ui and read back afterwards. The
 * window's own behaviour is checked on a TFinEditor built directly, loaded with CaricaFile and
 * driven with keys and clicks. Results are read from the file's bytes, from the status panels, or
 * from external tools that read the RTF and PDF output.
 */
#include "print/TFinEditor.h"

#include "foundation/CADGlobali.h"
#include "platform/Codifica.h"
#include "print/REMain.h"
#include "support/Dialoghi.h"
#include "support/FinestreStampa.h"
#include "support/ProgrammiEsterni.h"

#include <QAction>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QToolButton>

namespace {

// Fixture for the tests that work on files in the program folder and on the scripted interface Ui.
class EditorTesto : public TestConCartella {
  protected:
    // Writes the bytes untouched, so the caller chooses line ends and encoding, and returns the
    // full path. The name is appended directly to CartellaProgramma, and a subfolder in it must
    // already exist. The local QFile closes on return, so the content is on disk before the editor
    // reads it.
    QString Scrivi(const QString& nome, const QByteArray& contenuto) {
        const QString file = CartellaProgramma + nome;
        QFile f(file);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(contenuto);
        return file;
    }
};

// A volume report of a large job (5.6 MB) opens without a word; only a file the editor would
// take long over asks first, naming no other program.
TEST_F(EditorTesto, LimiteDiDimensione) {
    const QString relazione = Scrivi("relazione.txt", QByteArray(5600000, 'a'));
    ApriFileEditor(relazione, "", true, false);
    // A file of exactly the limit, 16000000 bytes, still opens unasked; one byte more brings the
    // question.
    const QString giusto = Scrivi("giusto.txt", QByteArray(LimiteDimensioneEditor, 'a'));
    ApriFileEditor(giusto, "", true, false);
    EXPECT_TRUE(Ui.Messaggi.isEmpty());
    ASSERT_EQ(Ui.Editor.size(), 2);
    EXPECT_EQ(Ui.Editor[1].File, giusto);
    // Leaves one recorded request, so the next editor to open is found at index 1.
    Ui.Editor.removeFirst();

    const QString grande = Scrivi("grande.txt", QByteArray(LimiteDimensioneEditor + 1, 'a'));
    // Cancel gives up: the message is recorded but the number of editor requests stays at 1.
    Ui.Risposte.enqueue(IDCANCEL);
    ApriFileEditor(grande, "", true, false);
    ASSERT_EQ(Ui.Messaggi.size(), 1);
    EXPECT_TRUE(Ui.Messaggi[0].Testo.startsWith(
        "Attenzione! Il file ha una dimensione ragguardevole (16000001 byte).\nIl "
        "visualizzatore interno impiegherebbe molto tempo ad aprirlo."));
    for (const char* parola : {"memoria", "Word", "WordPerfect"})
        EXPECT_FALSE(Ui.Messaggi[0].Testo.contains(parola)) << parola;
    // The mask keeps the button bits, so an icon flag in the same value does not affect the
    // comparison.
    EXPECT_EQ(Ui.Messaggi[0].Flag & MB_MASCHERA_PULSANTI, MB_YESNOCANCEL);
    EXPECT_EQ(Ui.Editor.size(), 1);
    // No goes on with the internal editor. The font, the editable flag and the maximized flag must
    // reach it unchanged, so this call passes values opposite to the earlier ones.
    Ui.Risposte.enqueue(IDNO);
    ApriFileEditor(grande, "Arial", false, true);
    ASSERT_EQ(Ui.Editor.size(), 2);
    EXPECT_EQ(Ui.Editor[1].Fonte, "Arial");
    EXPECT_FALSE(Ui.Editor[1].Editabile);
    EXPECT_TRUE(Ui.Editor[1].Massimizzato);

    // A missing file is reported with its path in capitals, and no editor request is added.
    ApriFileEditor(CartellaProgramma + "manca.txt", "", true, false);
    EXPECT_EQ(Ui.Messaggi.last().Testo,
              "Attenzione! File " + (CartellaProgramma + "manca.txt").toUpper() + " non trovato");
    EXPECT_EQ(Ui.Editor.size(), 2);
}

// The path contains a space and must reach the external program as one argument.
TEST_F(EditorTesto, EditorEsternoConPercorsoTraVirgolette) {
    const QString cartella = CartellaProgramma + "bin/";
    QDir().mkpath(cartella);
    const QString uscita = CartellaProgramma + "argomenti.txt";
    // The fake editor writes each argument followed by a bar. One argument gives "con spazi.txt|",
    // while a path split at the space would give "con|spazi.txt|". Only %1 is filled in by arg; %s
    // is left for the shell's printf.
    const QString script = Scrivi("bin/editorfinto", QStringLiteral("#!/bin/sh\nprintf '%s|' "
                                                                    "\"$@\" > '%1'\n")
                                                         .arg(uscita)
                                                         .toUtf8());
    // Without the execute permission the script could not be started as a program.
    QFile::setPermissions(script, QFile::permissions(script) | QFile::ExeOwner);
    // The search path is kept so that it can be put back; the script's folder goes in front
    // because CAD.INI names the program without a folder.
    const QByteArray percorso = qgetenv("PATH");
    qputenv("PATH", cartella.toUtf8() + ':' + percorso);
    ScriviFile("CAD.INI", "[Editor]\nTipo=1\nAltroEdit=editorfinto\n");
    const QString file = Scrivi("con spazi.txt", "testo");
    ApriFileEditor(file, "", true, false);
    QElapsedTimer tempo;
    tempo.start();
    // The external editor runs on its own after ApriFileEditor returns, so its output is polled,
    // for at most 60 seconds.
    while (ContenutoFile(uscita).isEmpty() && tempo.elapsed() < 60000)
        QTest::qWait(20);
    // Restored before the checks, so the second program is looked up with the original search
    // path.
    qputenv("PATH", percorso);
    EXPECT_EQ(ContenutoFile(uscita), (file + '|').toUtf8());
    EXPECT_TRUE(Ui.Editor.isEmpty());
    // A program that does not exist is reported.
    ScriviFile("CAD.INI", "[Editor]\nTipo=1\nAltroEdit=nessuneditor.exe\n");
    ApriFileEditor(file, "", true, false);
    ASSERT_FALSE(Ui.Messaggi.isEmpty());
    EXPECT_TRUE(Ui.Messaggi.last().Testo.startsWith("File non trovato: nessuneditor.exe"));
}

TEST_F(EditorTesto, SoloVisioneNonSalvaENonChiede) {
    // The file has CR LF line ends, while the document below shows plain LF; the last check
    // compares the bytes on disk.
    const QString file = Scrivi("leggi.txt", "riga uno\r\nriga due\r\n");
    TFinEditor editor;
    ASSERT_TRUE(editor.CaricaFile(file, false));
    editor.show();
    EXPECT_EQ(editor.windowTitle(), "leggi.txt - norBA EDITOR");
    EXPECT_EQ(editor.TestoPannello(3), "Solo visione");
    EXPECT_EQ(editor.TestoPannello(4), file);
    EXPECT_TRUE(editor.LineeTesto->isReadOnly());
    EXPECT_FALSE(editor.FileSalva->isEnabled());
    EXPECT_FALSE(editor.FileApri->isEnabled());
    QTest::keyClicks(editor.LineeTesto, "xyz");
    EXPECT_EQ(editor.LineeTesto->toPlainText(), "riga uno\nriga due\n");
    // Typing cannot modify a read-only text, so the flag is forced. Saving must still be refused,
    // and closing must still ask nothing.
    editor.LineeTesto->document()->setModified(true);
    EXPECT_FALSE(editor.FileSave());
    editor.close();
    EXPECT_FALSE(editor.isVisible());
    EXPECT_TRUE(Ui.Messaggi.isEmpty());
    EXPECT_EQ(ContenutoFile(file), "riga uno\r\nriga due\r\n");
}

TEST_F(EditorTesto, ChiusuraChiedeDiSalvareIlTesto) {
    const QString file = Scrivi("modifica.txt", "prima\r\n");
    TFinEditor editor;
    ASSERT_TRUE(editor.CaricaFile(file, true));
    editor.show();
    // After loading, the cursor is at the start, so the typed word lands before "prima".
    QTest::keyClicks(editor.LineeTesto, "nuova ");
    EXPECT_EQ(editor.TestoPannello(2), "Modificato");
    // Cancel keeps the window open with the text unsaved; the second close, answered Yes, saves
    // and then closes.
    Ui.Risposte.enqueue(IDCANCEL);
    editor.close();
    EXPECT_TRUE(editor.isVisible());
    EXPECT_EQ(Ui.Messaggi.last().Testo, "Salvare le modifiche in " + file + "?");
    Ui.Risposte.enqueue(IDYES);
    editor.close();
    EXPECT_FALSE(editor.isVisible());
    // A plain file stays plain, in Windows-1252 with CR LF.
    EXPECT_EQ(ContenutoFile(file), "nuova prima\r\n");
}

TEST_F(EditorTesto, RtfSalvatoLettoDaUnrtfERisalvatoRtf) {
    TFinEditor editor;
    // An empty name starts a new document, titled "Nuovo", instead of reading a file.
    ASSERT_TRUE(editor.CaricaFile("", true));
    editor.show();
    EXPECT_EQ(editor.Documento(), "Nuovo");
    QTest::keyClicks(editor.LineeTesto, "Titolo");
    editor.LineeTesto->selectAll();
    editor.BoldButton->click();
    editor.CenterAlign->click();
    // Moving to the end drops the selection, so the clicks that follow leave the title as it is.
    editor.LineeTesto->moveCursor(QTextCursor::End);
    QTest::keyClick(editor.LineeTesto, Qt::Key_Return);
    // The new paragraph inherits bold and centring from the title; this click switches bold off
    // for the text typed next.
    editor.BoldButton->click();
    editor.LeftAlign->click();
    QTest::keyClicks(editor.LineeTesto, "Testo libero");
    const QString file = CartellaProgramma + "nota.rtf";
    // FileSaveAs takes its file name from this queue instead of showing a dialog.
    Ui.FileScelti.enqueue(file);
    ASSERT_TRUE(editor.FileSaveAs());
    EXPECT_TRUE(ContenutoFile(file).startsWith("{\\rtf1"));
    // An independent reader extracts the text, so the file is checked as valid RTF and not just by
    // its first bytes.
    const QString testo = EseguiEsterno("unrtf", {"--text", file});
    EXPECT_TRUE(testo.contains("Titolo")) << testo.toStdString();
    EXPECT_TRUE(testo.contains("Testo libero"));
    editor.close();

    // Opened again: the formatting is back and "Salva" keeps the file rich text.
    TFinEditor riaperto;
    ASSERT_TRUE(riaperto.CaricaFile(file, true));
    const QTextBlock titolo = riaperto.LineeTesto->document()->begin();
    EXPECT_EQ(titolo.text(), "Titolo");
    EXPECT_TRUE(titolo.begin().fragment().charFormat().font().bold());
    // The alignment value may also carry vertical bits; the mask leaves the horizontal part for
    // the comparison.
    EXPECT_EQ(titolo.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    riaperto.LineeTesto->moveCursor(QTextCursor::End);
    riaperto.LineeTesto->insertPlainText(" aggiunto");
    ASSERT_TRUE(riaperto.FileSave());
    EXPECT_TRUE(ContenutoFile(file).startsWith("{\\rtf1"));
    EXPECT_TRUE(EseguiEsterno("unrtf", {"--text", file}).contains("Testo libero aggiunto"));
}

TEST_F(EditorTesto, SostituisceSoloLaSelezioneCheCorrisponde) {
    TFinEditor editor;
    ASSERT_TRUE(editor.CaricaFile("", true));
    editor.LineeTesto->setPlainText("uno due uno due uno");
    QTextCursor cursore = editor.LineeTesto->textCursor();
    // Selects characters 4 to 7, the first "due", which differs from the text to find.
    cursore.setPosition(4);
    cursore.setPosition(7, QTextCursor::KeepAnchor);
    editor.LineeTesto->setTextCursor(cursore);
    editor.TestoTrova = "uno";
    editor.TestoSostituisci = "tre";
    // False replaces one occurrence, true replaces them all. A selection that does not match is
    // left alone and the search moves on from it, to the "uno" at 8.
    editor._SostReplace(false);
    // "due" was selected: it stays, the next "uno" is selected instead.
    EXPECT_EQ(editor.LineeTesto->toPlainText(), "uno due uno due uno");
    EXPECT_EQ(editor.LineeTesto->textCursor().selectionStart(), 8);
    // The selection is now the "uno" at 8, so this second call replaces it.
    editor._SostReplace(false);
    EXPECT_EQ(editor.LineeTesto->toPlainText(), "uno due tre due uno");
    editor.TestoSostituisci = "";
    // Replacing all covers the whole document, not just what follows the cursor: the "uno" at 0
    // goes as well as the one at 16. An empty replacement deletes the matches and leaves the
    // spaces around them.
    editor._SostReplace(true);
    EXPECT_EQ(editor.LineeTesto->toPlainText(), " due tre due ");
    editor.TestoTrova = "assente";
    editor._SostReplace(false);
    EXPECT_EQ(Ui.Messaggi.last().Testo, "Testo assente non trovato.");
    // Find from the end of the selection; F3 repeats.
    editor.LineeTesto->moveCursor(QTextCursor::Start);
    editor.TestoTrova = "due";
    // In " due tre due " the word starts at 1 and at 9. The third search finds nothing after the
    // second match and returns false instead of starting again from the top.
    EXPECT_TRUE(editor._FTrovaFind());
    EXPECT_TRUE(editor.RipetiTrova->isEnabled());
    EXPECT_EQ(editor.LineeTesto->textCursor().selectionStart(), 1);
    EXPECT_TRUE(editor._FTrovaFind());
    EXPECT_EQ(editor.LineeTesto->textCursor().selectionStart(), 9);
    EXPECT_FALSE(editor._FTrovaFind());
    EXPECT_EQ(Ui.Messaggi.last().Testo, "Testo due non trovato");
}

TEST_F(EditorTesto, TastiSuggerimentiEStato) {
    TFinEditor editor;
    ASSERT_TRUE(editor.CaricaFile("", true));
    EXPECT_TRUE(editor.FileEsci->shortcut().isEmpty());
    EXPECT_EQ(editor.EditaTaglia->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_X));
    EXPECT_EQ(editor.FileApri->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_A));
    EXPECT_EQ(editor.LeftAlign->toolTip(), "Allinea a sinistra");
    EXPECT_EQ(editor.RightAlign->toolTip(), "Allinea a destra");
    EXPECT_EQ(editor.CenterAlign->toolTip(), "Allinea al centro");
    editor.LineeTesto->setPlainText("ab\ncd\nef");
    editor.LineeTesto->moveCursor(QTextCursor::End);
    editor.SelectionChange();
    EXPECT_EQ(editor.TestoPannello(1), "Lin:3 Col: 3");
    // Mode 1 shows the cursor's offset in the whole text; mode 2 shows the character after the
    // cursor with its code, and at the end of the text there is none.
    editor.ImpostaModoStato(1);
    EXPECT_EQ(editor.TestoPannello(1), "Car: 8");
    editor.ImpostaModoStato(2);
    EXPECT_EQ(editor.TestoPannello(1), "Nessun Carattere");
    // The panel follows the cursor by itself here, with no call to SelectionChange.
    editor.LineeTesto->moveCursor(QTextCursor::Start);
    EXPECT_EQ(editor.TestoPannello(1), "Carattere 'a': 97");
    EXPECT_EQ(InizioRigaEditor(*editor.LineeTesto->document(), 2), 3);
    EXPECT_EQ(InizioRigaEditor(*editor.LineeTesto->document(), 99), 6);
    const QStringList stato = editor.RigheStato();
    EXPECT_EQ(stato.value(0), "Stato Editor: Editabile");
    EXPECT_EQ(stato.value(2), "Nuovo");
    EXPECT_EQ(stato.value(4), "Dimensione: 3 linee, 8 caratteri");
    EXPECT_EQ(stato.value(6), "Selezione: Nessuna");
    editor.LineeTesto->selectAll();
    editor.Maiuscolo1Click();
    EXPECT_EQ(editor.LineeTesto->toPlainText(), "AB\nCD\nEF");
}

TEST_F(EditorTesto, LaRigaDiStatoMostraIlPercorsoComeSulDisco) {
    QDir().mkpath(CartellaProgramma + "OutTxt");
    const QString file = Scrivi("OutTxt/Volumi.txt", "volumi\r\n");
    // Asked as written, and asked in another case (a name as the program spells it).
    for (const QString& chiesto : {file, CartellaProgramma + "outtxt/VOLUMI.TXT"}) {
        TFinEditor editor;
        ASSERT_TRUE(editor.CaricaFile(chiesto, false)) << chiesto.toStdString();
        // Both requests must show the spelling found on disk. On a case-sensitive file system the
        // path as asked in the second round would name no file.
        EXPECT_EQ(editor.TestoPannello(4), file) << chiesto.toStdString();
        EXPECT_TRUE(QFileInfo(editor.TestoPannello(4)).isFile());
        EXPECT_EQ(editor.RigheStato().value(2), file) << chiesto.toStdString();
    }
}

// A report's text file printed from the editor: its table line, wider than the page even at the
// smallest readable size, keeps every number whole between the margins, going on over the next
// lines instead of shrinking below 7 points; its long free line goes on over the next line.
TEST_F(EditorTesto, StampaIFileDiTestoConLaStessaImpaginazioneDeiRapporti) {
    // The line is 10 characters plus 12 columns of 15, so 190. At 7 points a Courier character is
    // about 4.2 points wide, which makes 798 points against the 397 available between the margins.
    QString tabella = "    Totale";
    for (int i = 0; i < 12; ++i)
        tabella += QString::number(-1234567.891 - i, 'f', 3).rightJustified(15);
    const QString prosa =
        "Il volume totale spostato e' di mc. 123456789.12 lungo una distanza di mt. 98765.4, " +
        QString("con il momento massimo del progetto ").repeated(5) + "di mc per m. -1295508.42";
    const QString file = Scrivi("Momento.txt", (tabella + "\r\n" + prosa + "\r\n").toLatin1());
    TFinEditor editor;
    ASSERT_TRUE(editor.CaricaFile(file, false));
    QFont fonte("Courier New", 10);
    editor.LineeTesto->document()->setDefaultFont(fonte);
    QPrinter stampante(QPrinter::HighResolution);
    stampante.setOutputFormat(QPrinter::PdfFormat);
    stampante.setOutputFileName(CartellaProgramma + "editor.pdf");
    stampante.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
    ASSERT_TRUE(editor.StampaDocumento(stampante));
    const QStringList pagina = TestoPdf(CartellaProgramma + "editor.pdf").split(u'\n');
    // Line breaks and runs of spaces become single spaces, so numbers on different lines still
    // compare in order, while a number cut in two would have a space inside it and fail.
    const QString unite = pagina.join(u' ').simplified();
    QString numeri = "Totale";
    for (int i = 0; i < 12; ++i)
        numeri += " " + QString::number(-1234567.891 - i, 'f', 3);
    EXPECT_TRUE(unite.contains(numeri)) << unite.toStdString();
    // The table line went on over the next ones, each number whole.
    ASSERT_EQ(pagina.filter("Totale").size(), 1);
    // This is the last of the twelve numbers, -1234567.891 less 11; its absence from the first
    // line shows that the table wrapped.
    EXPECT_FALSE(pagina.filter("Totale").first().contains("-1234578.891"));
    EXPECT_TRUE(unite.contains("123456789.12")) << unite.toStdString();
    EXPECT_TRUE(unite.contains("m. -1295508.42")) << unite.toStdString();
    // The free line went on over the next one.
    EXPECT_EQ(pagina.filter("Il volume totale").size(), 1);
    EXPECT_FALSE(pagina.filter("Il volume totale").first().contains("-1295508.42"));
    // With -bbox the tool gives the box of each word in points, so the margins can be measured on
    // the finished page.
    const QString caselle =
        EseguiEsterno("pdftotext", {"-bbox", CartellaProgramma + "editor.pdf", "-"});
    const QRegularExpression parola(R"re(<word xMin="([\d.]+)" yMin="[\d.]+" xMax="([\d.]+)")re");
    // Two centimetres inside the printer's margins.
    const double mm = 72 / 25.4, larghezza = 210 * mm;
    for (const QRegularExpressionMatch& m : parola.globalMatch(caselle)) {
        EXPECT_GE(m.captured(1).toDouble(), 35 * mm - 0.3);
        EXPECT_LE(m.captured(2).toDouble(), larghezza - 35 * mm + 0.3);
    }
}

// "Stampa..." of a report's text file proposes, for printing to a file, the PDF of the report's
// name in the report's own folder, a path the user can write, where Qt's dialog would join the
// home folder and the document's full path.
TEST_F(EditorTesto, StampaSuFileProponeIlPdfAccantoAlDocumento) {
    const QString file = Scrivi("Volumi.txt", "Volume totale 1234567.890\r\n");
    TFinEditor editor;
    ASSERT_TRUE(editor.CaricaFile(file, false));
    QString proposto;
    // Registered before FilePrint, which does not return while its dialog is open; the handler
    // reads the proposal and then rejects the dialog to let it go on.
    QuandoAppareDialogo([](QWidget* d) { return qobject_cast<QPrintDialog*>(d) != nullptr; },
                        [&](QWidget* d) {
                            // Looks up the file name field of Qt's dialog by its object name. If
                            // it is not there, the proposal stays empty and the comparison below
                            // fails.
                            if (auto* campo = d->findChild<QLineEdit*>("filename"))
                                proposto = campo->text();
                            qobject_cast<QDialog*>(d)->reject();
                        });
    editor.FilePrint();
    EXPECT_EQ(proposto, CartellaProgramma + "Volumi.pdf");
    EXPECT_TRUE(QFileInfo(QFileInfo(proposto).absolutePath()).isWritable());
    // A new document: the text-output folder.
    StatoCAD.CartellaTesti = CartellaProgramma + "OutTxt/";
    QDir().mkpath(StatoCAD.CartellaTesti);
    // No file has been loaded, so the proposed name comes from the title "Nuovo" and the folder
    // from CartellaTesti.
    const TFinEditor nuovo;
    EXPECT_EQ(nuovo.FilePdfProposto(), CartellaProgramma + "OutTxt/Nuovo.pdf");
}

// Here the editor really opens from another window, and the requests are recorded in Finestre
// instead of Ui.
class EditorDaFinestra : public TestConFinestreStampa {};

TEST_F(EditorDaFinestra, EditaScriveEApreIlFile) {
    const QString file = CartellaProgramma + "log.txt";
    // The name under which "Edita" writes the window's text before opening it.
    Finestre.FileScelti.enqueue(file);
    QString contenuto;
    // Both handlers are set before the window is shown, because the calls they serve block: this
    // one runs inside the click on "Edita" and must close the editor for that click to return.
    QuandoAppareDialogo([](QWidget* d) { return qobject_cast<TFinEditor*>(d); },
                        [&](QWidget* d) {
                            auto* editor = qobject_cast<TFinEditor*>(d);
                            contenuto = editor->LineeTesto->toPlainText();
                            editor->close();
                        });
    // "Edita" returns when the editor closes; then the window is closed.
    QuandoAppareDialogo([](QWidget* d) { return d->objectName() == "FinestraTesto"; },
                        [](QWidget* d) {
                            d->findChild<QPushButton*>("Edita")->click();
                            d->findChild<QPushButton*>("OkButton")->click();
                        });
    UI().MostraFinestraTesto("Registro", {"riga A", "riga B"}, false, "", false);
    // Each line passed to the window is written with a line end, the last one included.
    EXPECT_EQ(contenuto, "riga A\nriga B\n");
    ASSERT_EQ(Finestre.Editor.size(), 1);
    EXPECT_TRUE(Finestre.Editor[0].Editabile);
}

} // namespace
