// The pages of the points editor for other jobs, the spreadsheet and the GNSS files, over the
// real main window, offscreen, with scripted answers: each menu item opens its page with its
// caption; choosing a field book with only absolute coordinates sets "Assolute", disabled; a
// GNSS log and a result file are imported through their pages; Esc or Annulla after an import
// asks on every import page.
#include "survey/points/TFinEditaInputPunti.h"

#include "foundation/CADGlobali.h"
#include "platform/Codifica.h"
#include "platform/InterfacciaScriptata.h"
#include "platform/Percorsi.h"
#include "shell/CADCommandi.h"
#include "support/Ambiente.h"
#include "support/Dialoghi.h"
#include "support/FinestraDiProva.h"
#include "support/LettoreDbf.h"
#include "support/TabellaDbf.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELLavori.h"
#include "survey/points/ModelloPunti.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableView>

#include <shapefil.h>

#include <functional>

namespace {

// Each test starts from a newly made empty job, VUOTO, set as the current one, and answers file
// choices and questions through Ui instead of the screen. A test queues its answers in Ui before
// the click that needs them, opens the editor with Apri, drives its public widgets, and then
// compares the grid, the recorded messages and the job file on disk, whose path comes from Vew.
// Files to import are written under Cartella/Fonti, mostly by Scrivi or TabellaDbf.
class PagineAltre : public TestConFinestra {
  protected:
    void SetUp() override {
        TestConFinestra::SetUp();
        Avvia();
        ImpostaInterfaccia(&Ui);
        QString percorso = GlobaliLavoro.CartellaLavori + "VUOTO.VEW";
        ASSERT_EQ(CreaLavoro(nullptr, percorso), 0);
        ImpostaLavoroCorrente("VUOTO");
        ASSERT_TRUE(QDir().mkpath(Cartella + "Fonti/"));
        // Whatever the creation of the job reported is dropped, so a test sees only the messages
        // its own steps cause.
        Ui.Messaggi.clear();
    }
    void TearDown() override {
        // The editor is a child of Finestra and is also owned by this pointer. Deleting it first
        // takes it off its parent's list; if the window went first, Qt would delete the child and
        // the pointer would then delete it again.
        Editor.reset();
        TestConFinestra::TearDown();
    }

    // SetUp creates the job as VUOTO.VEW while the name here ends in .vew; on a case-sensitive
    // file system those are two names, so the path goes through RisolviPercorso.
    QString Vew() const { return RisolviPercorso(GlobaliLavoro.CartellaLavori + "VUOTO.vew"); }

    // The tag picks the page. A second call builds the new editor before the assignment deletes
    // the old one, so a test that rewrites the job file between two editors has to reset Editor
    // itself. The ASSERT leaves only this helper, not the test that called it.
    void Apri(int tag) {
        Editor = std::make_unique<TFinEditaInputPunti>(tag, Finestra.get());
        ASSERT_TRUE(Editor->FormShow());
        Editor->show();
        QApplication::processEvents();
    }

    // The text is stored one byte per character in Windows-1252: the separator U+00A7 used by the
    // GNSS tests becomes the single byte A7, where UTF-8 would give two. The file is closed when
    // the function returns, so the page can open it at once.
    QString Scrivi(const QString& nome, const QString& testo) const {
        QFile file(Cartella + "Fonti/" + nome);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(AWindows1252(testo));
        return file.fileName();
    }

    // Declared before Editor, so it is destroyed after it and outlives any use the editor makes of
    // it.
    InterfacciaScriptata Ui;
    std::unique_ptr<TFinEditaInputPunti> Editor;
};

} // namespace

TEST_F(PagineAltre, OgniVoceDelMenuApreLaSuaPagina) {
    const struct {
        const char* Voce;
        const char* Titolo;
        const char* Pannello;
    } casi[] = {
        {"LavoriInputNorbaCatasto", "Input da norBA CATASTO", "PannelloInputNorba"},
        {"LavoriInputVelmar", "Input da velMAR 8.x", "PannelloInputVelmar"},
        {"LavoriInputExcel", "Input da file di Excel", "PannelloInputXls"},
        {"LavoriInputNbGps", "Input da file di NBgps", "PannelloInputNbGps"},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.Voce);
        QAction* voce = Finestra->findChild<QAction*>(caso.Voce);
        ASSERT_NE(voce, nullptr);
        // QAction::trigger does nothing on a disabled action, so the item is enabled by hand: the
        // test checks what the item opens, not when it is available.
        voce->setEnabled(true);
        bool visto = false;
        // The handler is set before the trigger because the editor is expected to open and close
        // within that call: the handler itself clicks Annulla, and visto is read as soon as
        // trigger returns.
        QuandoAppareDialogo([](QWidget* w) { return w->objectName() == "FinEditaInputPunti"; },
                            [&](QWidget* w) {
                                EXPECT_EQ(w->windowTitle(), QString::fromUtf8(caso.Titolo));
                                QWidget* pannello = w->findChild<QWidget*>(caso.Pannello);
                                ASSERT_NE(pannello, nullptr);
                                EXPECT_TRUE(pannello->isVisible());
                                EXPECT_FALSE(
                                    w->findChild<QWidget*>("PannelloInputManuale")->isVisible());
                                visto = true;
                                static_cast<TFinEditaInputPunti*>(w)->AnnullaButton->click();
                            });
        voce->trigger();
        EXPECT_TRUE(visto);
    }
}

// These commands are run by number, without the menu. Code 2602 must reach the same NBgps page
// that the menu item LavoriInputNbGps opens.
TEST_F(PagineAltre, ICodiciDelRegistroApronoLeLoroPagine) {
    const std::pair<int, const char*> casi[] = {
        {2002, "Input da norBA CATASTO"},
        {2004, "Input da file DXF con Punti"},
        {2602, "Input da file di NBgps"},
    };
    for (const auto& [codice, atteso] : casi) {
        // Stays empty if no editor appears, so the comparison below also fails in that case and no
        // separate flag is needed.
        QString titolo;
        QuandoAppareDialogo([](QWidget* w) { return w->objectName() == "FinEditaInputPunti"; },
                            [&titolo](QWidget* w) {
                                titolo = w->windowTitle();
                                static_cast<TFinEditaInputPunti*>(w)->AnnullaButton->click();
                            });
        EseguiComando(codice);
        EXPECT_EQ(titolo, QString::fromUtf8(atteso)) << codice;
    }
}

TEST_F(PagineAltre, UnLibrettoConSoloCoordinateAssolute) {
    // Shapelib gives the files it creates the extension .dbf, so the table is built under that
    // name and renamed to .nbw afterwards. The rename waits for DBFClose, which completes the
    // file.
    const QString dbf = Cartella + "Fonti/LIB_tmp.dbf";
    DBFHandle h = DBFCreate(dbf.toLocal8Bit().constData());
    ASSERT_NE(h, nullptr);
    for (const char* c : {"EST_LOC", "NORD_LOC", "EST_ASS", "NORD_ASS"})
        DBFAddField(h, c, FTDouble, 14, 3);
    // The fields are numbered in the order they were added: 0 and 1 are the local pair, left at
    // zero, and 2 and 3 the absolute pair, 1000 and 2000. The local fields exist, so it is their
    // zero values that must make the page treat them as absent.
    DBFWriteDoubleAttribute(h, 0, 0, 0);
    DBFWriteDoubleAttribute(h, 0, 1, 0);
    DBFWriteDoubleAttribute(h, 0, 2, 1000);
    DBFWriteDoubleAttribute(h, 0, 3, 2000);
    DBFClose(h);
    ASSERT_TRUE(QFile::rename(dbf, Cartella + "Fonti/LIB.nbw"));
    Apri(11);
    Ui.FileScelti.enqueue(Cartella + "Fonti/LIB.nbw");
    Editor->NorbaSfogliaButton->click();
    EXPECT_EQ(Editor->GruppoNorbaCoordinate->checkedId(), 1);
    EXPECT_FALSE(Editor->NorbaCoordinate->isEnabled());
    EXPECT_TRUE(Editor->NorbaImportaButton->isEnabled());
    EXPECT_FALSE(Editor->NorbaImportareLinee7->isEnabled());
}

TEST_F(PagineAltre, LogGnssERisultatiDallePagine) {
    // Built from its code point, so the separator does not depend on how this source file is
    // encoded.
    const QString p = QString(QChar(0x00A7));
    const QString log = Scrivi("log.txt", "0|A|100|200|10|||NAVTYPE:50" + p + "RNAV:0.01" + p +
                                              "\r\n0|B|101|201|11||\r\n");
    Apri(150);
    Ui.FileScelti.enqueue(log);
    Editor->NbGpsSfogliaButton->click();
    Editor->NbGpsImportaButton->click();
    EXPECT_EQ(Editor->GrigliaPunti->model()->rowCount(), 2);
    Editor->OkButton->click();
    // Read from the job file itself and not from the grid, to prove that the two points outlast
    // the editor closed with Ok.
    EXPECT_EQ(RecordDaFuori(Vew()).size(), 2);

    // One data line between the two heading lines and the END line, hence one point.
    const QString ris =
        Scrivi("ris.PPU", "START NORBA FORMAT: NB_UTM\r\nh\r\nh\r\nx" + p + "R1" + p + "5" + p +
                              "6" + p + "7" + p + "\r\nEND NORBA FORMAT\r\n");
    Apri(160);
    EXPECT_TRUE(Editor->PannelloInputGrafNav->isVisible());
    // Nothing chosen yet: told so.
    Editor->ButtonImportaGrafNav->click();
    EXPECT_EQ(Ui.Messaggi.last().Testo,
              "ATTENZIONE: Nessun file selezionato per l' importazione dei dati");
    Ui.FileScelti.enqueue(ris);
    Editor->ButtonSfogliaGrafNav->click();
    Editor->ButtonImportaGrafNav->click();
    // The job still holds the two points of the log, so one more makes three rows.
    EXPECT_EQ(Editor->GrigliaPunti->model()->rowCount(), 3);
    Ui.Risposte.enqueue(IDYES); // the question on the point imported: discard it
    Editor->AnnullaButton->click();
    // Discarding undoes only what this window imported: R1 goes, while A and B, confirmed with Ok
    // in the earlier window, stay.
    EXPECT_EQ(RecordDaFuori(Vew()).size(), 2);
}

// Esc or Annulla after an import that went through asks on every import page, as on the ASCII
// page: the question names the points the imports brought; Annulla (its default, and Esc)
// stays in the window with the table as imported, No keeps the points and closes as Ok does,
// Sì puts the job back as the window found it. The table is read back with python3-dbfread.
TEST_F(PagineAltre, EscOAnnullaDopoUnImportazioneChiedonoSuOgniPagina) {
    const QString fonti = Cartella + "Fonti/";
    const QString p = QString(QChar(0x00A7));
    // DXF is read in pairs of lines, a group code and its value: 10, 20 and 30 carry x, y and z,
    // so the first point is 1.5, 2.5, 3.5. Two POINT entities give the 2 expected in the table of
    // cases.
    const QString dxf = Scrivi("punti.dxf", "0\nSECTION\n2\nENTITIES\n"
                                            "0\nPOINT\n8\n0\n10\n1.5\n20\n2.5\n30\n3.5\n"
                                            "0\nPOINT\n8\n0\n10\n4.5\n20\n5.5\n30\n6.5\n"
                                            "0\nENDSEC\n0\nEOF\n");
    // The spreadsheet page is fed a dBASE table here, with one point for each of its three
    // records.
    const QString foglio = fonti + "foglio.dbf";
    TabellaDbf(foglio,
               {{"NUM", FTString, 10, 0},
                {"EST", FTDouble, 12, 3},
                {"NORD", FTDouble, 12, 3},
                {"QUOTA1", FTDouble, 10, 3}},
               {{"F1", "10", "20", "30"}, {"F2", "11", "21", "31"}, {"F3", "12", "22", "32"}});
    const QString velmar = fonti + "BC0001.vml";
    TabellaDbf(velmar,
               {{"NUM", FTString, 10, 0},
                {"EST", FTDouble, 12, 3},
                {"NORD", FTDouble, 12, 3},
                {"QUOTA", FTDouble, 10, 3},
                {"QUOTA_PR", FTDouble, 10, 3},
                {"NOTA", FTString, 20, 0}},
               {{"V1", "10", "20", "30", "31", "A"}, {"V2", "11", "21", "31", "32", "B"}});
    // Local coordinates are zero and absolute ones are not, so the page settles on the absolute
    // pair by itself, as in UnLibrettoConSoloCoordinateAssolute, and the case needs no click to
    // choose.
    const QString libretto = fonti + "LIB.nbw";
    TabellaDbf(libretto,
               {{"RIGA", FTInteger, 2, 0},
                {"SI", FTString, 1, 0},
                {"SA", FTString, 1, 0},
                {"NUM", FTString, 10, 0},
                {"EST_LOC", FTDouble, 14, 3},
                {"NORD_LOC", FTDouble, 14, 3},
                {"EST_ASS", FTDouble, 14, 3},
                {"NORD_ASS", FTDouble, 14, 3},
                {"QUOTA_ASS", FTDouble, 10, 3},
                {"NOTA", FTString, 15, 0}},
               {{"2", "", "", "L1", "0", "0", "1000", "2000", "5", "A"},
                {"2", "", "", "L2", "0", "0", "1001", "2001", "6", "B"}});
    const QString log = Scrivi("log.txt", "0|A|100|200|10|||NAVTYPE:50" + p + "RNAV:0.01" + p +
                                              "\r\n0|B|101|201|11||\r\n");
    const QString ris =
        Scrivi("ris.PPU", "START NORBA FORMAT: NB_UTM\r\nh\r\nh\r\nx" + p + "R1" + p + "5" + p +
                              "6" + p + "7" + p + "\r\nEND NORBA FORMAT\r\n");
    // The GRAFICA page reads the drawing in memory, not a file, so its single point is placed
    // there once and serves all three of its runs. The move hands the entity to the list; punto is
    // empty afterwards.
    const int layer = AggiungiLayer("RILIEVO", 0, 2, StatoCAD.ListaLayer, 0);
    auto punto = std::make_unique<InfoEntita>();
    punto->Ruolo = 'E';
    punto->Tipo = 'P';
    punto->Layer = layer;
    punto->X1 = 10, punto->Y1 = 20, punto->Z1 = 30;
    StatoCAD.ListaEntita.push_back(std::move(punto));

    const auto sfoglia = [this](const QString& file, QPushButton* pulsante) {
        Ui.FileScelti.enqueue(file);
        pulsante->click();
    };
    // Punti is the number of points the page must bring in, which also goes into the expected
    // question. Importa reads Editor when it is called, so it acts on the editor opened for that
    // run, although the table is built before any exists.
    const struct {
        const char* Pagina;
        int Tag;
        int Punti;
        std::function<void()> Importa;
    } casi[] = {
        {"DXF", 60, 2,
         [&] {
             sfoglia(dxf, Editor->DxfSfogliaButton);
             Editor->DxfImportaButton->click();
         }},
        {"GRAFICA", 80, 1,
         [&] {
             Editor->GruppoGraficaImporta->button(0)->click();
             Ui.Risposte.enqueue(IDYES); // every point, triangle and line is rebuilt
             Editor->GraficaImportaButton->click();
         }},
        {"Excel", 100, 3,
         [&] {
             sfoglia(foglio, Editor->XlsSfogliaButton);
             Editor->XlsImportaButton->click();
         }},
        {"velMAR", 20, 2,
         [&] {
             sfoglia(velmar, Editor->VelmarSfogliaButton);
             Editor->VelmarImportareQAtt->setChecked(true);
             Editor->VelmarImportaButton->click();
         }},
        {"norBA CATASTO", 11, 2,
         [&] {
             sfoglia(libretto, Editor->NorbaSfogliaButton);
             Editor->NorbaImportaButton->click();
         }},
        {"NBgps", 150, 2,
         [&] {
             sfoglia(log, Editor->NbGpsSfogliaButton);
             Editor->NbGpsImportaButton->click();
         }},
        {"GrafNav", 160, 1,
         [&] {
             sfoglia(ris, Editor->ButtonSfogliaGrafNav);
             Editor->ButtonImportaGrafNav->click();
         }},
    };
    // Sent straight to the dialog, so the outcome does not depend on which widget has the focus
    // offscreen.
    const auto esc = [&] {
        QKeyEvent tasto(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(Editor.get(), &tasto);
        QApplication::processEvents();
    };
    // The bytes of the job before any import. They reset the job for each of the 21 runs, seven
    // pages by three answers, and are the reference that Sì must restore exactly.
    const QByteArray vuota = ContenutoFile(Vew());
    for (const auto& caso : casi) {
        for (const int risposta : {IDCANCEL, IDNO, IDYES}) {
            SCOPED_TRACE(std::string(caso.Pagina) + " " + std::to_string(risposta));
            {
                // The inner block closes the file, and so flushes it, before the editor opens the
                // same job.
                QFile f(Vew());
                ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
                f.write(vuota);
            }
            Apri(caso.Tag);
            caso.Importa();
            // An answer left over from the import would be taken by the question under test, and
            // every later answer would shift by one.
            ASSERT_TRUE(Ui.Risposte.isEmpty());
            // Read before any Ok: the import writes the job file at once, which is why leaving has
            // something to undo.
            ASSERT_EQ(RecordDaFuori(Vew()).size(), caso.Punti);
            const QByteArray importata = ContenutoFile(Vew());
            Ui.Messaggi.clear();
            Ui.Risposte.enqueue(risposta);
            if (risposta == IDNO)
                Editor->AnnullaButton->click();
            else
                esc();
            const QString n = QString::number(caso.Punti);
            EXPECT_EQ(Ui.Messaggi.size(), 1);
            // QList::value gives an empty message if none was recorded, so a missing question
            // fails the comparison instead of stopping the program on a bad index.
            EXPECT_EQ(Ui.Messaggi.value(0).Testo,
                      "Attenzione: le importazioni hanno portato nel lavoro " + n +
                          " punti. Annullarle e rimettere il lavoro com'era all'apertura della "
                          "finestra?\n(Sì: i " +
                          n +
                          " punti importati sono eliminati; No: sono mantenuti e la finestra "
                          "si chiude)");
            // The window must stay open with the file unchanged byte for byte. Annulla is then
            // pressed again and answered No, which shows that the question is put each time and
            // lets this run end in the same checks as No.
            if (risposta == IDCANCEL) {
                EXPECT_TRUE(Editor->isVisible());
                EXPECT_EQ(ContenutoFile(Vew()), importata);
                Ui.Risposte.enqueue(IDNO);
                Editor->AnnullaButton->click();
            }
            EXPECT_FALSE(Editor->isVisible());
            if (risposta == IDYES) {
                // The result tells the caller what became of the job: Rejected when it was put
                // back, Accepted when the points were kept, even though the window was left
                // through Esc or Annulla.
                EXPECT_EQ(Editor->result(), QDialog::Rejected);
                EXPECT_EQ(ContenutoFile(Vew()), vuota);
                EXPECT_TRUE(RecordDaFuori(Vew()).isEmpty());
            } else {
                EXPECT_EQ(Editor->result(), QDialog::Accepted);
                EXPECT_EQ(RecordDaFuori(Vew()).size(), caso.Punti);
            }
            // Deleted here, before the next turn rewrites the job file; leaving it to Apri would
            // keep the old editor alive through that rewrite.
            Editor.reset();
        }
    }
}
