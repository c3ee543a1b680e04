/*
 * Drives the main window through its menu actions, command line, drawing area and close request,
 * and checks the result in the widgets, in the global StatoCAD, in the message lines and in the
 * files of the fixture's folder. Files that start-up reads are written before Avvia(), which
 * brings the window up. Dialogs here are mostly modal, so the handler that answers one is armed
 * before the action that opens it; armed afterwards, it would never get its turn. Tests that build
 * a state by hand, pushing entities straight into ListaEntita, also set by hand the counters they
 * rely on, or run a command that recounts.
 */
#include "cad/blocks/TFBlocchi.h"
#include "cad/edit/TFinImpostaStileFonte.h"
#include "cad/kinds/CADBlocchi.h"
#include "cad/kinds/CADFunzioniLinea.h"
#include "foundation/CADFunzioni.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADImpostazioni.h"
#include "foundation/CADRigenera.h"
#include "foundation/CADTela.h"
#include "foundation/Clessidra.h"
#include "foundation/FinestraAttesa.h"
#include "foundation/Messaggi.h"
#include "platform/FileIni.h"
#include "platform/Interfaccia.h"
#include "platform/Percorsi.h"
#include "shell/CADCommandi.h"
#include "shell/TFinChiusura.h"
#include "shell/TFinPrincipale.h"
#include "support/Ambiente.h"
#include "support/Dialoghi.h"
#include "support/FinestraDiProva.h"
#include "survey/jobs/TFinImpostaLavoro.h"
#include "survey/jobs/VELCancellaRilievo.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELLavori.h"

#include "support/StampaQt.h"
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QWheelEvent>

#include <functional>

#include <gtest/gtest.h>

namespace {

using FinestraPrincipaleTest = TestConFinestra;

// Copies the captions in list order, so a whole combo box can be compared with one QStringList and
// a missing, extra or misplaced item fails the check.
QStringList Voci(const QComboBox* elenco) {
    QStringList voci;
    for (int i = 0; i < elenco->count(); ++i)
        voci.append(elenco->itemText(i));
    return voci;
}

} // namespace

TEST_F(FinestraPrincipaleTest, AvvioMostraTitoloLavoroEContatori) {
    Avvia();
    EXPECT_EQ(Finestra->windowTitle(), "Velmar Green 15.00 (96)");
    EXPECT_EQ(Finestra->Lc->text(), "Lavoro Corrente: ?");
    EXPECT_EQ(Finestra->Oggetti->text(), "Ogg.:0/Sel.:0");
    EXPECT_EQ(Voci(Finestra->ElencoLayer), QStringList{"+ 0"});
    // Only the first three entries are compared, so the line types that follow may change without
    // touching this test. The layer list above is compared whole.
    EXPECT_EQ(Voci(Finestra->ElencoTipoLinea).mid(0, 3),
              QStringList({"DaLayer", "DaBlocco", "CONTINUA"}));
    EXPECT_FALSE(Finestra->ModificaAnnulla->isEnabled());
    EXPECT_FALSE(StatoCAD.ImmagineDisegno.isNull());
    // Pixel rows are turned into world Y by counting up from the bottom of the view, so a height
    // differing from the image's would shift every coordinate read from the drawing.
    EXPECT_EQ(StatoCAD.AltezzaVista, StatoCAD.ImmagineDisegno.height());
    EXPECT_FALSE(StatoCAD.DisegnoModificato);
    EXPECT_FALSE(Finestra->Timer.isActive());
    EXPECT_EQ(StatoCAD.CartellaTemporanea, Cartella + "Tmp/");
    // The survey commands follow the CAD ones, with the survey erase hook.
    EXPECT_EQ(StatoCAD.ElencoComandi[86]->Codice, 2000);
    // Index 86 in the check above means that exactly 86 entries come before the survey block.
    // Registering one more command ahead of it moves the block and fails that check, even with the
    // codes unchanged.
    EXPECT_EQ(StatoCAD.ElencoComandi.back()->Codice, 2614);
    EXPECT_EQ(StatoCAD.GancioCancella, &CancellaElementiRilievo);
}

// Takes one modified drawing through the three answers of the closing question. The flag is set
// once and must survive both Annulla and the failed save, since the third close has to ask again
// for "NoButton" to be pressed.
TEST_F(FinestraPrincipaleTest, ChiusuraChiedeSoloConDisegnoModificato) {
    Avvia();
    StatoCAD.DisegnoModificato = true;
    // Armed first because close() does not return until the question has been answered.
    PremiNelProssimoDialogo("AnnullaButton");
    EXPECT_FALSE(Finestra->close());
    EXPECT_TRUE(Finestra->isVisible());

    // "Si" with a save that fails keeps the program open: nothing is lost.
    StatoCAD.FileDisegno = Casa.path() + "/manca/pianta.dxf";
    QString errore;
    // Two windows appear in turn during the next close(): the question, then the error box of the
    // save, which cannot write into a folder "manca" that was never created. Each needs its own
    // handler.
    PremiNelProssimoDialogo("SiButton");
    RispondiAlMessaggio(IDOK, &errore);
    EXPECT_FALSE(Finestra->close());
    EXPECT_TRUE(Finestra->isVisible());
    EXPECT_TRUE(StatoCAD.DisegnoModificato);
    // Compared only up to the opening bracket; the reason that follows it is left free.
    EXPECT_TRUE(
        errore.startsWith("Si e' verificato un errore durante il salvataggio del file DXF\n("));

    PremiNelProssimoDialogo("NoButton");
    EXPECT_TRUE(Finestra->close());
    Finestra.reset();
}

TEST_F(FinestraPrincipaleTest, IlSiDelleDomandeHaLAccento) {
    Avvia();
    // A yes/no message box and the closing question: "Sì", as Italian writes it.
    QString si, no, siChiusura;
    // The buttons are named after the Windows result codes, 6 for IDYES and 7 for IDNO, so the
    // click on "Risposta7" is what makes MostraMessaggio return IDNO. The captions are copied out
    // while the box is still up.
    QuandoAppareDialogo([](QWidget* d) { return qobject_cast<QMessageBox*>(d) != nullptr; },
                        [&](QWidget* d) {
                            si = d->findChild<QPushButton*>("Risposta6")->text();
                            no = d->findChild<QPushButton*>("Risposta7")->text();
                            d->findChild<QPushButton*>("Risposta7")->click();
                        });
    EXPECT_EQ(MostraMessaggio("Continuare?", MB_YESNO), IDNO);
    EXPECT_EQ(si, QString::fromUtf8("Sì"));
    EXPECT_EQ(no, "No");
    StatoCAD.DisegnoModificato = true;
    QuandoAperto<TFinChiusura>([&](TFinChiusura& d) {
        siChiusura = d.SiButton->text();
        d.AnnullaButton->click();
    });
    EXPECT_FALSE(Finestra->close());
    EXPECT_EQ(siChiusura, QString::fromUtf8("Sì"));
    // Annulla left the flag set. Cleared here, a later close of the window finds nothing to ask,
    // with no handler left to answer it.
    StatoCAD.DisegnoModificato = false;
}

TEST_F(FinestraPrincipaleTest, ChiusuraSenzaModificheScriveLoSnap) {
    Avvia();
    StatoCAD.ModiOsnap = 1 | 4;
    EXPECT_TRUE(Finestra->close());
    // Each bit of ModiOsnap becomes one of eleven flags, lowest bit first, each followed by a
    // comma. 1 | 4 sets bits 0 and 2, hence a "1" in the first and third places; the trailing
    // comma is part of the stored text.
    EXPECT_EQ(FileIni(Cartella + "CAD.INI").LeggiTesto("OSNAP", "LastOsnap"),
              "1,0,1,0,0,0,0,0,0,0,0,");
    Finestra.reset();
}

TEST_F(FinestraPrincipaleTest, ZovIniMancanteSegnalatoETerminato) {
    // Removed before Avvia(), because the file is looked for during start-up. The message handler
    // is armed before it for the same reason.
    QFile::remove(Cartella + "ZOV.ini");
    QString testo;
    RispondiAlMessaggio(IDOK, &testo);
    Avvia();
    EXPECT_EQ(testo, "File ZOV.ini non trovato in " + Cartella);
    EXPECT_TRUE(Finestra->TerminazioneRichiesta());
    // The request to terminate is already set when Avvia() returns, while the window is checked
    // only after pending events have run, so that a close queued in the event loop has taken
    // place.
    QApplication::processEvents();
    EXPECT_FALSE(Finestra->isVisible());
}

TEST_F(FinestraPrincipaleTest, VersioneDaRigaDiComando) {
    QString testo;
    RispondiAlMessaggio(IDOK, &testo);
    Avvia({"/showver"});
    EXPECT_EQ(testo, "Versione : \n  15.00 96");
}

// Start-up must read the three AUTOSAVE keys and start the timer by itself. The interval is kept
// in minutes and the timer runs in milliseconds: 3 * 60 * 1000 = 180000.
TEST_F(FinestraPrincipaleTest, AutosalvataggioAvviatoDaCadIni) {
    FileIni cad(Cartella + "CAD.INI");
    cad.ScriviBooleano("AUTOSAVE", "Abilitato", true);
    cad.ScriviIntero("AUTOSAVE", "Intervallo", 3);
    cad.ScriviBooleano("AUTOSAVE", "Progressivo", true);
    // An empty CAD~0.SAV takes the first progressive name, so the autosave has to move on to
    // CAD~1.SAV, the name expected in the message below.
    QFile vecchio(Cartella + "CAD~0.SAV");
    ASSERT_TRUE(vecchio.open(QIODevice::WriteOnly));
    vecchio.close();
    Avvia();
    EXPECT_TRUE(Finestra->Timer.isActive());
    EXPECT_EQ(Finestra->Timer.interval(), 180000);
    // Restarted at 1 ms once the real interval has been checked, so the test does not wait three
    // minutes for a tick.
    Finestra->Timer.start(1);
    const QString attesa = "Autosalvataggio " + Cartella + "CAD~1.SAV ... OK";
    QElapsedTimer tempo;
    tempo.start();
    // The loop lets the timer fire and gives up after 60 seconds, so a missing autosave fails the
    // check below rather than hanging. The line is searched for among all of them, not just the
    // last, since further ticks may print more.
    while (!Righe().contains(attesa) && tempo.elapsed() < 60000)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_TRUE(Righe().contains(attesa));
}

TEST_F(FinestraPrincipaleTest, InfoSulSistemaDalMenu) {
    Avvia();
    QString titolo;
    QStringList righe;
    QuandoAppareDialogo([](QWidget* dialogo) { return dialogo->objectName() == "FinestraTesto"; },
                        [&](QWidget* dialogo) {
                            titolo = dialogo->windowTitle();
                            // Split into lines so that "MEMORIA" and "PRODOTTO" must each be a
                            // whole line of the report, not just a word somewhere in it.
                            righe =
                                dialogo->findChild<QPlainTextEdit*>()->toPlainText().split('\n');
                            dialogo->close();
                        });
    Finestra->findChild<QAction*>("UtilityCheckupSistema")->trigger();
    EXPECT_EQ(titolo, "Informazioni sul sistema");
    EXPECT_TRUE(righe.contains("MEMORIA"));
    EXPECT_TRUE(righe.contains("PRODOTTO"));
}

TEST_F(FinestraPrincipaleTest, EditorDalMenuUtility) {
    Avvia();
    // Only the presence of the item that opens an existing file is checked; the editor itself is
    // opened through the item for a new one.
    ASSERT_TRUE(Finestra->findChild<QAction*>("UtilityEditaFileEsistente"));
    QString titolo;
    bool editabile = false;
    QuandoAppareDialogo([](QWidget* dialogo) { return dialogo->objectName() == "FinEditor"; },
                        [&](QWidget* dialogo) {
                            titolo = dialogo->windowTitle();
                            editabile = !dialogo->findChild<QTextEdit*>("LineeTesto")->isReadOnly();
                            dialogo->close();
                        });
    Finestra->findChild<QAction*>("UtilityEditaNuovoFile")->trigger();
    EXPECT_EQ(titolo, "Nuovo - norBA EDITOR");
    EXPECT_TRUE(editabile);
}

// The converted entity keeps its centre, X1 = 10, and loses its radius, Misura going from 5 to 0.
// The drawing's point type also changes, from 1 to 3, so the conversion reaches beyond the entity
// itself.
TEST_F(FinestraPrincipaleTest, CerchiConvertitiInPuntiDalMenu) {
    Avvia();
    auto cerchio = std::make_unique<InfoEntita>();
    cerchio->Ruolo = 'E';
    cerchio->Tipo = 'C';
    cerchio->X1 = 10;
    cerchio->X2 = 15;
    cerchio->Misura = 5;
    StatoCAD.ListaEntita.push_back(std::move(cerchio));
    StatoCAD.TipoPunto = 1;
    // A line under way is given up first.
    Finestra->findChild<QAction*>("DisegnaLinea")->trigger();
    ASSERT_EQ(StatoCAD.StatoComando.Comando, 1);
    Finestra->findChild<QAction*>("CerchioToPunto")->trigger();
    EXPECT_EQ(StatoCAD.StatoComando.Comando, 0);
    // Read again from the list, because std::move left the local pointer empty when the circle was
    // handed over.
    const InfoEntita& punto = *StatoCAD.ListaEntita.back();
    EXPECT_EQ(punto.Tipo, 'P');
    EXPECT_EQ(punto.X1, 10);
    EXPECT_EQ(punto.Misura, 0);
    EXPECT_EQ(StatoCAD.TipoPunto, 3);
}

TEST_F(FinestraPrincipaleTest, SecondaPartenzaPassaIlDisegnoAllaPrima) {
    Avvia();
    QString testo;
    RispondiAlMessaggio(IDOK, &testo);
    Finestra->AttivazioneRichiesta({"/SHOWVER", Casa.path() + "/manca.dxf"});
    // The text must be the one about the missing file: "/SHOWVER" passed by a second start brings
    // up no version box, unlike the same switch given to Avvia().
    EXPECT_EQ(testo, "Attenzione!! File " + Casa.path() + "/manca.dxf non trovato");
    // A modified drawing is not replaced when the user keeps it.
    StatoCAD.DisegnoModificato = true;
    PremiNelProssimoDialogo("AnnullaButton");
    testo.clear();
    Finestra->AttivazioneRichiesta({Casa.path() + "/manca.dxf"});
    EXPECT_TRUE(testo.isEmpty());
    EXPECT_TRUE(StatoCAD.DisegnoModificato);
}

TEST_F(FinestraPrincipaleTest, EventiDelDisegnoEDellaRigaDiComando) {
    Avvia();
    StatoCAD.ScalaVista = 0.5;
    StatoCAD.OrigineVistaX = 1500000;
    StatoCAD.OrigineVistaY = 5000000;
    // At 0.5 world units per pixel, column 10 gives 1500000 + 10 * 0.5 = 1500005. Rows count from
    // the bottom one, AltezzaVista - 1, so this point lies 20 rows up and gives 5000000 + 20 * 0.5
    // = 5000010.
    QTest::mouseMove(Finestra->Disegno, QPoint(10, StatoCAD.AltezzaVista - 21));
    EXPECT_EQ(Finestra->Coordinate->text(), "1500005.0000 , 5000010.0000");

    // Typed keyword: the transparent selection switched off, kept in CAD.INI.
    QTest::keyClicks(Finestra->Comando, "selcolorenable 0");
    QTest::keyClick(Finestra->Comando, Qt::Key_Return);
    EXPECT_TRUE(Finestra->Comando->text().isEmpty());
    EXPECT_EQ(Righe().last(), "SELCOLORENABLE status: OFF");
    // The default passed is true, so a key that was never written would read as true and fail;
    // only a stored "off" passes.
    EXPECT_FALSE(FileIni(Cartella + "CAD.INI").LeggiBooleano("VARIE", "TraspSel", true));

    // The legacy import items, hidden and disabled in their menus, are shown by the keyword
    // in any letters; the text typed is echoed and taken by no command.
    QList<QAction*> vecchie;
    for (const char* nome : {"LavoriInputNorbaKimora", "LavoriInputVelmar",
                             "SezioniOpzAvImportaVelmar8", "GruppoSezOpzAvImpVelmar8"}) {
        QAction* voce = Finestra->findChild<QAction*>(nome);
        // An ASSERT, since the lines below use the pointer: a renamed action ends the test here
        // with its name instead of crashing.
        ASSERT_NE(voce, nullptr) << nome;
        ASSERT_FALSE(voce->isVisible()) << nome;
        ASSERT_FALSE(voce->isEnabled()) << nome;
        vecchie.append(voce);
    }
    QTest::keyClicks(Finestra->Comando, "EnableOldImport");
    QTest::keyClick(Finestra->Comando, Qt::Key_Return);
    for (const QAction* voce : vecchie) {
        EXPECT_TRUE(voce->isVisible()) << voce->objectName().toStdString();
        EXPECT_TRUE(voce->isEnabled()) << voce->objectName().toStdString();
    }
    EXPECT_EQ(Righe().last(), "EnableOldImport");
    EXPECT_TRUE(Finestra->Comando->text().isEmpty());
    EXPECT_EQ(StatoCAD.StatoComando.Comando, 0);

    // Esc deselects everything and repaints.
    auto linea = std::make_unique<InfoEntita>();
    linea->Ruolo = 'E';
    linea->Tipo = 'L';
    linea->MarcaSelezione = 1;
    StatoCAD.ListaEntita.push_back(std::move(linea));
    // The line was put in the list directly, bypassing the selection commands, so the count is set
    // to agree with its mark. Esc must then report one and clear the mark itself.
    StatoCAD.ContatoreSelezionati = 1;
    QTest::keyClick(Finestra->Comando, Qt::Key_Escape);
    EXPECT_EQ(Righe().last(), "Deselezionati: 1");
    EXPECT_EQ(StatoCAD.ListaEntita.back()->MarcaSelezione, 0);
}

// An Esc that closes a question or a dialog is theirs: its release, which reaches the command
// line once the window is gone, leaves the selection as it was. An Esc of the command line
// still deselects.
TEST_F(FinestraPrincipaleTest, LEscCheChiudeUnaDomandaNonDeseleziona) {
    Avvia();
    for (const char* punto : {"1,1", "2,2"}) {
        Finestra->findChild<QAction*>("DisegnaPunto")->trigger();
        QTest::keyClicks(Finestra->Comando, punto);
        QTest::keyClick(Finestra->Comando, Qt::Key_Return);
        // Esc ends the point command, so that each round starts the command afresh and none is
        // under way when everything is selected.
        QTest::keyClick(Finestra->Comando, Qt::Key_Escape);
    }
    Finestra->findChild<QAction*>("ModificaSelezionaTutto")->trigger();
    ASSERT_EQ(StatoCAD.ContatoreSelezionati, 2);
    bool chiusa = false;
    // Sends only the press, to the widget that has the focus or to the window itself if none has.
    // The matching release is sent to the command line later, in the order a real keyboard gives
    // when the window closes between the two.
    const auto escNellaFinestra = [&](QWidget* finestra) {
        QKeyEvent tasto(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(finestra->focusWidget() ? finestra->focusWidget() : finestra,
                                &tasto);
        QApplication::processEvents();
        chiusa = !finestra->isVisible();
    };
    // Taken after the selection, so any line printed by the two stray releases, such as a
    // "Deselezionati" one, shows up as a difference.
    const QStringList prima = Righe();
    // A question that Esc answers.
    QuandoAppareDialogo([](QWidget* d) { return qobject_cast<QMessageBox*>(d) != nullptr; },
                        escNellaFinestra);
    EXPECT_EQ(MostraMessaggio("Continuare?", MB_OKCANCEL | MB_ICONQUESTION), IDCANCEL);
    EXPECT_TRUE(chiusa);
    QTest::keyRelease(Finestra->Comando, Qt::Key_Escape);
    // A dialog of the program's own.
    QDialog dialogo(Finestra.get());
    // Reset because the message box already set it to true; without this the dialog's check would
    // pass even if Esc left it open.
    chiusa = false;
    QuandoAppareDialogo([&](QWidget* d) { return d == &dialogo; }, escNellaFinestra);
    EXPECT_EQ(dialogo.exec(), QDialog::Rejected);
    EXPECT_TRUE(chiusa);
    QTest::keyRelease(Finestra->Comando, Qt::Key_Escape);
    EXPECT_EQ(StatoCAD.ContatoreSelezionati, 2);
    EXPECT_EQ(Righe(), prima);
    // A full click, press and release both on the command line, is what deselects; the releases
    // alone, above, did not.
    QTest::keyClick(Finestra->Comando, Qt::Key_Escape);
    EXPECT_EQ(Righe().last(), "Deselezionati: 2");
}

TEST_F(FinestraPrincipaleTest, SpazioRipeteLUltimoComandoCancEliminaDallaRigaVuota) {
    Avvia();
    EseguiComando(119); // Ridisegna
    const int righe = Finestra->Messaggio->count();
    QTest::keyClick(Finestra->Comando, Qt::Key_Space);
    EXPECT_EQ(StatoCAD.UltimoComando, 119);
    EXPECT_TRUE(Finestra->Comando->text().isEmpty());
    EXPECT_EQ(Finestra->Messaggio->count(), righe); // a repaint prints nothing
    // On an empty command line Canc runs command 122 instead of editing text.
    QTest::keyClick(Finestra->Comando, Qt::Key_Delete);
    EXPECT_EQ(StatoCAD.UltimoComando, 122);
    EXPECT_TRUE(StatoCAD.DisegnoModificato);
}

TEST_F(FinestraPrincipaleTest, RotellaTrascinamentoEZoomFinestraDalDisegno) {
    Avvia();
    StatoCAD.ScalaVista = 1;
    StatoCAD.OrigineVistaX = 1500000;
    StatoCAD.OrigineVistaY = 5000000;
    const QPoint sotto(100, 80);
    QTest::mouseMove(Finestra->Disegno, sotto);
    // The world point under the pointer, taken before the zoom. Column 100 is 1500100 at scale 1,
    // so after halving the scale the origin has to become 1500100 - 100 * 0.5 = 1500050 for the
    // point to stay put. The tolerance below allows for rounding on such large coordinates.
    const double x = ConvertiXMondo(sotto.x()), y = ConvertiYMondo(sotto.y());
    // An angle delta of 120 is one notch of an ordinary wheel, turned forward; it halves
    // ScalaVista, which zooms in.
    QWheelEvent avanti(QPointF(sotto), QPointF(Finestra->Disegno->mapToGlobal(sotto)), QPoint(),
                       QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(Finestra->Disegno, &avanti);
    EXPECT_DOUBLE_EQ(StatoCAD.ScalaVista, 0.5);
    EXPECT_NEAR(ConvertiXMondo(sotto.x()), x, 1e-6);
    EXPECT_NEAR(ConvertiYMondo(sotto.y()), y, 1e-6);

    // A purely horizontal middle drag does not pan; a diagonal one does.
    const double origineX = StatoCAD.OrigineVistaX, origineY = StatoCAD.OrigineVistaY;
    QTest::mousePress(Finestra->Disegno, Qt::MiddleButton, {}, QPoint(50, 50));
    QTest::mouseMove(Finestra->Disegno, QPoint(90, 50));
    QTest::mouseRelease(Finestra->Disegno, Qt::MiddleButton, {}, QPoint(90, 50));
    EXPECT_EQ(StatoCAD.OrigineVistaX, origineX);
    QTest::mousePress(Finestra->Disegno, Qt::MiddleButton, {}, QPoint(50, 50));
    QTest::mouseMove(Finestra->Disegno, QPoint(90, 70));
    QTest::mouseRelease(Finestra->Disegno, Qt::MiddleButton, {}, QPoint(90, 70));
    // The drawing follows the pointer, so the origin moves the opposite way. 40 pixels to the
    // right at scale 0.5 take 20 from X; 20 pixels down add 10 to Y, because screen rows grow
    // downwards while world Y grows upwards.
    EXPECT_DOUBLE_EQ(StatoCAD.OrigineVistaX, origineX - 40 * 0.5);
    EXPECT_DOUBLE_EQ(StatoCAD.OrigineVistaY, origineY + 20 * 0.5);

    // Zoom window from the registry, its two corners clicked on the drawing.
    EseguiComando(101);
    EXPECT_EQ(StatoCAD.StatoComando.Comando, 101);
    QTest::mouseClick(Finestra->Disegno, Qt::LeftButton, {}, QPoint(20, 20));
    QTest::mouseMove(Finestra->Disegno, QPoint(60, 40));
    QTest::mouseClick(Finestra->Disegno, Qt::LeftButton, {}, QPoint(60, 40));
    EXPECT_EQ(StatoCAD.StatoComando.Comando, 0);
    // The window is 40 by 20 pixels, a small part of the view. Enlarging it to fill the view needs
    // fewer world units per pixel, so the scale drops.
    EXPECT_LT(StatoCAD.ScalaVista, 0.5);
}

TEST_F(FinestraPrincipaleTest, MenuRapidoOffreDiRipetereLUltimoComando) {
    Avvia();
    StatoCAD.ScalaVista = 1;
    QTest::mouseClick(Finestra->Disegno, Qt::RightButton, {}, QPoint(40, 40));
    ASSERT_TRUE(Finestra->MenuRapido->isVisible());
    EXPECT_FALSE(Finestra->Ripeticomando1->isVisible()); // nothing to repeat yet
    // The menu does not block the test while it is up, so it is hidden by hand before the next
    // step.
    Finestra->MenuRapido->hide();

    Finestra->findChild<QAction*>("Vista102")->trigger(); // Zoom in, through the registry
    EXPECT_DOUBLE_EQ(StatoCAD.ScalaVista, 0.5);
    QTest::mouseClick(Finestra->Disegno, Qt::RightButton, {}, QPoint(40, 40));
    EXPECT_TRUE(Finestra->Ripeticomando1->isVisible());
    EXPECT_EQ(Finestra->Ripeticomando1->text(), "Ripeti Zoom in");
    // Repeating runs the command itself again, not just its caption: the scale halves once more,
    // from 0.5 to 0.25.
    Finestra->Ripeticomando1->trigger();
    Finestra->MenuRapido->hide();
    EXPECT_DOUBLE_EQ(StatoCAD.ScalaVista, 0.25);
}

TEST_F(FinestraPrincipaleTest, RettangoloTrasparenteDellaFinestraEMirino) {
    Avvia();
    StatoCAD.SelezioneTrasparente = true;
    StatoCAD.ScalaVista = 1;
    EseguiComando(101);
    QTest::mouseClick(Finestra->Disegno, Qt::LeftButton, {}, QPoint(20, 20));
    QTest::mouseMove(Finestra->Disegno, QPoint(80, 60));
    // Dragged to the right: the bluish window fill shows inside.
    const QColor dentro = StatoCAD.ImmagineDisegno.pixelColor(50, 40);
    // The point (50, 40) is the centre of the rectangle from (20, 20) to (80, 60). Comparing blue
    // with red, rather than with an exact colour, leaves the shade and the opacity of the fill
    // free; on the bare black background the two would be equal.
    EXPECT_GT(dentro.blue(), dentro.red());
    QTest::mouseClick(Finestra->Disegno, Qt::LeftButton, {}, QPoint(80, 60));
    EXPECT_EQ(StatoCAD.StatoComando.Comando, 0);
    EXPECT_LT(StatoCAD.ScalaVista, 1);

    // The full-screen crosshair inverts one row and one column, and moves with the pointer.
    StatoCAD.CursoreACAD = true;
    RigeneraDisegno(false);
    QTest::mouseMove(Finestra->Disegno, QPoint(30, 30));
    // The second move is the one under test: the cross drawn at (30, 30) has to go before the new
    // one appears at (40, 50).
    QTest::mouseMove(Finestra->Disegno, QPoint(40, 50));
    // White is the black background inverted. (5, 50) lies on the new row and (40, 5) on the new
    // column, both away from the crossing; (5, 30), on the old row, must be black again.
    EXPECT_EQ(StatoCAD.ImmagineDisegno.pixelColor(5, 50), QColor(Qt::white));
    EXPECT_EQ(StatoCAD.ImmagineDisegno.pixelColor(40, 5), QColor(Qt::white));
    EXPECT_EQ(StatoCAD.ImmagineDisegno.pixelColor(5, 30), QColor(Qt::black));
}

TEST_F(FinestraPrincipaleTest, ScorciatoieDaTastiera) {
    QFile tasti(Cartella + "CAD_KEY.INI");
    ASSERT_TRUE(tasti.open(QIODevice::WriteOnly));
    // Each K line holds a command name and its shortcut, and Tot gives how many lines there are.
    // One shortcut is in capitals and the other in small letters on purpose: typed text is
    // compared in capitals, so "zf" finds "ZF" while "zp" becomes "ZP" and does not find "zp".
    tasti.write("[Keys]\r\nTot=2\r\nK1=ZoomFinestra,ZF\r\nK2=ZoomPrecedente,zp\r\n");
    tasti.close();
    Avvia();
    // Typed in any case, it runs without Enter.
    QTest::keyClicks(Finestra->Comando, "zf");
    EXPECT_EQ(StatoCAD.StatoComando.Comando, 101);
    EXPECT_TRUE(Finestra->Comando->text().isEmpty());
    QTest::mouseClick(Finestra->Disegno, Qt::RightButton, {}, QPoint(10, 10)); // cancels
    EXPECT_EQ(StatoCAD.StatoComando.Comando, 0);
    // A shortcut written in lower case never matches; Enter on it says so.
    QTest::keyClicks(Finestra->Comando, "zp");
    EXPECT_EQ(Finestra->Comando->text(), "zp");
    QTest::keyClick(Finestra->Comando, Qt::Key_Return);
    EXPECT_EQ(Righe().last(), "Comando ZP non definito!!");
    EXPECT_TRUE(Finestra->Comando->text().isEmpty());
}

TEST_F(FinestraPrincipaleTest, DisegniRecentiNelMenuFile) {
    Avvia();
    // Reads the items that are shown, in menu order; those in FileRiapri with no drawing to offer
    // are hidden, not removed.
    const auto visibili = [this] {
        QStringList voci;
        for (QAction* voce : Finestra->FileRiapri)
            if (voce->isVisible())
                voci << voce->text();
        return voci;
    };
    Finestra->AggiornaMenuFileRecenti();
    EXPECT_TRUE(visibili().isEmpty());
    // With no recent drawing, one disabled item stands in the menu in place of the list; it
    // disappears as soon as there is a drawing to offer.
    EXPECT_TRUE(Finestra->MI_Disegniprecedenti->isVisible());
    EXPECT_FALSE(Finestra->MI_Disegniprecedenti->isEnabled());

    AggiornaFileRecenti("/lavori/a.dxf");
    AggiornaFileRecenti("/lavori/b.dxf");
    Finestra->AggiornaMenuFileRecenti();
    // The latest comes first: b.dxf, added after a.dxf, takes number 1. The "&" before the digit
    // makes it the item's access key.
    EXPECT_EQ(visibili(), QStringList({"&1 /lavori/b.dxf", "&2 /lavori/a.dxf"}));
    EXPECT_FALSE(Finestra->MI_Disegniprecedenti->isVisible());

    // Reopening one that cannot be read: reported, and the drawing keeps its (empty) name.
    QString testo;
    RispondiAlMessaggio(IDOK, &testo);
    Finestra->FileRiapri[0]->trigger();
    EXPECT_TRUE(testo.startsWith("Si e' verificato un errore durante la lettura del file DXF\n("));
    EXPECT_TRUE(Righe().contains("Apri /lavori/b.dxf ..."));
    EXPECT_TRUE(StatoCAD.FileDisegno.isEmpty());
}

TEST_F(FinestraPrincipaleTest, ConLoSnapIComandiVedonoIlNodoDellaGriglia) {
    Avvia();
    StatoCAD.ScalaVista = 1;
    StatoCAD.OrigineVistaX = 0;
    StatoCAD.OrigineVistaY = 0;
    StatoCAD.GrigliaPasso = 10;
    StatoCAD.GrigliaXMax = StatoCAD.GrigliaYMax = 1000;
    StatoCAD.SnapGriglia = true;
    const int alto = StatoCAD.AltezzaVista - 1;
    // With scale 1 and the origin at 0 this pixel is the world point (23, 27). With a step of 10
    // the nearest node is (20, 30), one coordinate rounding down and the other up.
    QTest::mouseMove(Finestra->Disegno, QPoint(23, alto - 27));
    EXPECT_EQ(Finestra->Coordinate->text(), "20.0000 , 30.0000");
    // The zoom window takes the node as its first corner.
    EseguiComando(101);
    QTest::mouseClick(Finestra->Disegno, Qt::LeftButton, {}, QPoint(23, alto - 27));
    // The command must receive the node as well, not the raw 23 and 27: a snap applied only to the
    // label would pass the check above and fail here.
    EXPECT_EQ(StatoCAD.PuntiComando[0], 20);
    EXPECT_EQ(StatoCAD.PuntiComando[1], 30);
}

TEST_F(FinestraPrincipaleTest, MenuFileSalvaConNomeEAltreVoci) {
    Avvia();
    EXPECT_EQ(Finestra->findChild<QAction*>("FileApri")->shortcut(), QKeySequence(Qt::Key_F3));
    EXPECT_EQ(Finestra->findChild<QAction*>("FileSalva")->shortcut(), QKeySequence(Qt::Key_F2));
    ASSERT_NE(Finestra->findChild<QAction*>("FileImporta"), nullptr);
    const QString file = Casa.path() + "/pianta.dxf";
    QuandoAppareDialogo([](QWidget* dialogo) { return dialogo->objectName() == "TFinSalva"; },
                        [file](QWidget* dialogo) {
                            dialogo->findChild<QLineEdit*>("NomeF")->setText(file);
                            dialogo->findChild<QAbstractButton*>("SalvaButton")->click();
                        });
    Finestra->findChild<QAction*>("FileSalvaConNome")->trigger();
    EXPECT_TRUE(QFile::exists(file));
    EXPECT_EQ(StatoCAD.FileDisegno, file);
    EXPECT_EQ(Finestra->windowTitle(), "Velmar Green 15.00 (96) - [" + file + "]");
    EXPECT_EQ(Righe().last(), "Salva " + file + " ... OK");

    // A recent drawing opens the path after the "&n " of its caption.
    StatoCAD.FileRecenti = {Casa.path() + "/altro.dxf"};
    // FileRecenti was assigned directly, so the captions are stale until the menu is brought up to
    // date.
    Finestra->AggiornaMenuFileRecenti();
    QString errore;
    RispondiAlMessaggio(IDOK, &errore);
    Finestra->FileRiapri[0]->trigger();
    EXPECT_TRUE(Righe().contains("Apri " + Casa.path() + "/altro.dxf ..."))
        << Righe().join('\n').toStdString();
}

// Long work polls Esc once a row; the window delivers the pending events only every few
// milliseconds, and a press made in between waits for that round instead of being lost.
TEST_F(FinestraPrincipaleTest, EscDuranteIlLavoroLettoUnaVolta) {
    Avvia();
    AggiornaFinestraAttesa(AttesaApri, 100, "Lavoro...");
    // This first poll's answer is ignored. It uses up the current round of event delivery, so the
    // Esc posted next falls between two rounds, the case under test.
    UI().EscPremuto();
    QCoreApplication::postEvent(Finestra.get(),
                                new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    bool premuto = false;
    QElapsedTimer tempo;
    tempo.start();
    // Polls as a long job would, until the queued press is delivered. The 60 second limit turns a
    // lost press into a failure instead of an endless loop.
    while (!premuto && tempo.elapsed() < 60000)
        premuto = UI().EscPremuto();
    EXPECT_TRUE(premuto);
    tempo.start();
    // The press was consumed by the poll that reported it, so for the next 20 ms every poll must
    // answer false; otherwise one Esc would stop two jobs.
    while (tempo.elapsed() < 20)
        EXPECT_FALSE(UI().EscPremuto());
    AggiornaFinestraAttesa(AttesaChiudi, 0, QString());
}

// The status bar's "Ogg./Sel." follows every change of the drawing list and of the
// selection at once, with no pointer moved over the drawing: points typed, "Seleziona tutto",
// Esc that deselects, and entities that a drawing of the survey added behind the counts' back.
TEST_F(FinestraPrincipaleTest, ContatoriDellaBarraDiStatoSempreAggiornati) {
    Avvia();
    // Lets pending events run before reading the label, so an update that waits for the event loop
    // is seen, yet no pointer move or key is needed to cause it.
    const auto etichetta = [this] {
        QApplication::processEvents();
        return Finestra->Oggetti->text();
    };
    ASSERT_EQ(etichetta(), "Ogg.:0/Sel.:0");
    Finestra->findChild<QAction*>("DisegnaPunto")->trigger();
    for (const char* punto : {"1,1", "2,2", "3,3"}) {
        QTest::keyClicks(Finestra->Comando, punto);
        QTest::keyClick(Finestra->Comando, Qt::Key_Return);
    }
    EXPECT_EQ(etichetta(), "Ogg.:3/Sel.:0");
    // Leaves the point command, which is still waiting for another point, before everything is
    // selected.
    QTest::keyClick(Finestra->Comando, Qt::Key_Escape);
    Finestra->findChild<QAction*>("ModificaSelezionaTutto")->trigger();
    EXPECT_EQ(etichetta(), "Ogg.:3/Sel.:3");
    QTest::keyClick(Finestra->Comando, Qt::Key_Escape);
    EXPECT_EQ(Righe().last(), "Deselezionati: 3");
    EXPECT_EQ(etichetta(), "Ogg.:3/Sel.:0");

    for (int i = 0; i < 5; ++i) {
        auto linea = std::make_unique<InfoEntita>();
        linea->Ruolo = 'E';
        linea->Tipo = 'L';
        linea->MarcaSelezione = i == 0;
        StatoCAD.ListaEntita.push_back(std::move(linea));
    }
    // The five lines went into the list without touching any counter, and only the first is
    // marked. The redraw has to count again from the list: 3 + 5 = 8 entities and 1 selected.
    Finestra->findChild<QAction*>("VistaRidisegna")->trigger();
    EXPECT_EQ(etichetta(), "Ogg.:8/Sel.:1");
    EXPECT_EQ(StatoCAD.ContatoreEntita, 8);
    EXPECT_EQ(StatoCAD.ContatoreSelezionati, 1);

    // Long work that draws under the hourglass and ends with no input after it (its progress
    // let the event loop run while the drawing was half made).
    {
        Clessidra clessidra;
        EXPECT_EQ(etichetta(), "Ogg.:8/Sel.:1");
        auto linea = std::make_unique<InfoEntita>();
        linea->Ruolo = 'E';
        linea->Tipo = 'L';
        StatoCAD.ListaEntita.push_back(std::move(linea));
    }
    // No command runs after the last line was added. The end of the block, which destroys the
    // hourglass, has to be enough for the label to reach 9.
    EXPECT_EQ(etichetta(), "Ogg.:9/Sel.:1");
}

// "Crea PDF..." of a text window opens the PDF dialog over the text window, not over the
// main window: when the PDF is made the text window is still there, in front.
TEST_F(FinestraPrincipaleTest, CreaPdfDallaFinestraDiTestoLaLasciaAperta) {
    Avvia();
    const QString cartella = Cartella + "Pdf/";
    ASSERT_TRUE(QDir().mkpath(cartella));
    FileIni stampa(Cartella + "STAMPA.INI");
    stampa.ScriviTesto("STAMPA", "DirPDF", cartella);
    // With OpenPDF off the finished file is not handed to a viewer, so the test starts no outside
    // program.
    stampa.ScriviBooleano("STAMPA", "OpenPDF", false);
    // The name, taken while the dialog is up: the text window is gone once its Ok is clicked.
    QString padreDelDialogo;
    bool apertaDopo = false;
    QuandoAppareDialogo(
        [](QWidget* dialogo) { return dialogo->objectName() == "FinestraTesto"; },
        [&](QWidget* testo) {
            QuandoAppareDialogo(
                [](QWidget* dialogo) { return dialogo->objectName() == "FinStampaTesto"; },
                [&](QWidget* pdf) {
                    if (pdf->parentWidget())
                        padreDelDialogo = pdf->parentWidget()->objectName();
                    pdf->findChild<QPushButton*>("StampaButton")->click();
                });
            // The handler for the PDF dialog is armed inside the text window's own handler, before
            // this click, because the click returns only when that dialog has closed. The
            // visibility read just after it is therefore the state once the PDF is made.
            testo->findChild<QPushButton*>("BtCreaPDF")->click();
            QApplication::processEvents();
            apertaDopo = testo->isVisible();
            // Closes the text window, which lets the modal call below return.
            testo->findChild<QPushButton*>("OkButton")->click();
        });
    UI().MostraFinestraTesto("Controllo lavoro", {"riga uno", "riga due"}, false, "CHECKJOB_ALL",
                             false);
    EXPECT_EQ(padreDelDialogo, "FinestraTesto");
    EXPECT_TRUE(apertaDopo);
    EXPECT_TRUE(QFile::exists(cartella + "CHECKJOB_ALL.PDF"));
}

namespace {

// The pixels of the drawing area as the screen shows them (the window's backing store, not a
// fresh painting of the widget) that are not the background colour.
int PixelDipinti(TFinPrincipale& finestra) {
    QApplication::processEvents();
    const QImage schermo = finestra.screen()->grabWindow(finestra.winId()).toImage();
    // The grab covers the whole window, so the drawing area's rectangle is first mapped into the
    // window's coordinates. It is then used directly on the image, which requires one image pixel
    // per widget pixel.
    const QRect area(finestra.Disegno->mapTo(&finestra, QPoint(0, 0)), finestra.Disegno->size());
    // The top left pixel stands for the background, so the count is right only while nothing is
    // drawn in that corner.
    const QRgb sfondo = schermo.pixel(area.topLeft());
    int dipinti = 0;
    // bottom() and right() are the last row and column inside the rectangle, not one past it,
    // hence <=.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            dipinti += schermo.pixel(x, y) != sfondo;
    return dipinti;
}

} // namespace

// The screen follows the drawing: a job made current shows its drawing, or an empty one when it
// has none, and File > Nuovo with the prototype chooser cancelled shows the empty drawing, at
// once, where the drawing before stayed in view until the next zoom.
TEST_F(FinestraPrincipaleTest, LoSchermoMostraIlDisegnoDopoIlCambioDiLavoroEIlNuovo) {
    Avvia();
    const QString disegni = StatoCAD.CartellaDisegni;
    QDir().mkpath(disegni);
    // A job finds its drawing under its own name with "PQ_" in front. ESEMPIO gets one here, while
    // SCAVO, created below, has none.
    ASSERT_TRUE(QFile::copy(FileDatiTest("esterno_r12.dxf"), disegni + "PQ_ESEMPIO.dxf"));
    QString percorso = GlobaliLavoro.CartellaLavori + "SCAVO";
    ASSERT_EQ(CreaLavoro(nullptr, percorso), 0);
    const struct {
        const char* Lavoro;
        bool ConDisegno;
    } lavori[] = {{"ESEMPIO", true}, {"SCAVO", false}, {"ESEMPIO", true}};
    // The order matters: the middle job has to clear a screen that shows a drawing, and the last
    // has to fill an empty one again.
    for (const auto& caso : lavori) {
        SCOPED_TRACE(caso.Lavoro);
        // A modified drawing could bring up the question about saving, which no handler here would
        // answer.
        StatoCAD.DisegnoModificato = false;
        QuandoAperto<TFinImpostaLavoro>([&](TFinImpostaLavoro& d) {
            for (int r = 0; r < d.ElencoLavori->rowCount(); ++r)
                if (d.ElencoLavori->item(r, 1) && d.ElencoLavori->item(r, 1)->text() == caso.Lavoro)
                    d.ElencoLavori->setCurrentCell(r, 1);
            d.ImpostaButton->click();
            d.OkButton->click();
        });
        Finestra->findChild<QAction*>("LavoriImpostaLavoro")->trigger();
        // An ASSERT, so the pixels are not judged against the wrong job if the row was not found
        // or the choice was not taken.
        ASSERT_EQ(GlobaliLavoro.NomeLavoro, caso.Lavoro);
        EXPECT_EQ(StatoCAD.ContatoreEntita > 0, caso.ConDisegno);
        EXPECT_EQ(PixelDipinti(*Finestra) > 0, caso.ConDisegno);
    }
    // Cancels the prototype chooser. Calling reject by name works on the plain QWidget the handler
    // receives, with no cast.
    QuandoAppareDialogo([](QWidget* d) { return qobject_cast<QFileDialog*>(d) != nullptr; },
                        [](QWidget* d) { QMetaObject::invokeMethod(d, "reject"); });
    Finestra->findChild<QAction*>("FileNuovo")->trigger();
    EXPECT_TRUE(StatoCAD.ListaEntita.empty());
    EXPECT_EQ(PixelDipinti(*Finestra), 0);
}

// A command marks the drawing modified only when it changed something of it: the blocks
// manager closed with OK, a block renamed to its own name, the text styles closed with Annulla
// and the undo of a zoom leave an empty new drawing unmarked; a real rename, a style added and
// the undo of an erase mark it.
TEST_F(FinestraPrincipaleTest, SoloUnCambiamentoSegnaIlDisegnoModificato) {
    Avvia();
    CreaDefinizioneBlocco("P", "", 0, 0, 0, 0, 0);
    const auto blocchi = [&](const char* nuovo) {
        Finestra->findChild<QAction*>("ImpostaBlocchi")->trigger();
        // Fetched after the trigger, which returns with the blocks window still open, so no
        // handler is needed here, unlike for the styles.
        TFBlocchi* f = FinestraGestioneBlocchi();
        if (nuovo) {
            f->RinominaBlk->setText(nuovo);
            f->Rinomina->click();
        }
        f->OkButton->click();
    };
    const auto stili = [&](bool aggiungi) {
        QuandoAperto<TFinImpostaStileFonte>([aggiungi](TFinImpostaStileFonte& d) {
            if (aggiungi) {
                QuandoAperto<TFinNuovoModificaStile>([](TFinNuovoModificaStile& n) {
                    n.Nome->setText("QUOTE");
                    n.OkButton->click();
                });
                // Opens the second dialog, whose handler was armed just above. Its OK adds the
                // style at once, so Annulla on the outer dialog does not take it back and the
                // drawing counts as modified.
                d.AggiungiButton->click();
            }
            d.AnnullaButton->click();
        });
        Finestra->findChild<QAction*>("ImpostaStileTesto")->trigger();
    };
    const auto annullaZoom = [&] {
        Finestra->findChild<QAction*>("Vista102")->trigger();
        Finestra->ModificaAnnulla->trigger();
    };
    const auto annullaCancellazione = [&] {
        // The line is created already selected, and the counters are raised to match, so the erase
        // command has something to act on.
        CreaEntitaLinea(0, 0, 0, 10, 10, 0, {.Marca = 1});
        ++StatoCAD.ContatoreEntita;
        StatoCAD.ContatoreSelezionati = 1;
        Finestra->findChild<QAction*>("ModificaCancella")->trigger();
        // The erase itself marks the drawing. Cleared between the two steps, the flag can only be
        // set again by the undo, which is what this case measures.
        StatoCAD.DisegnoModificato = false;
        Finestra->ModificaAnnulla->trigger();
    };
    // The cases share one drawing and run in this order: renaming "P" to itself needs the block
    // still called "P", so it comes before the rename to "Q".
    const struct {
        const char* Nome;
        std::function<void()> Azione;
        bool Modificato;
    } casi[] = {
        {"blocchi con OK", [&] { blocchi(nullptr); }, false},
        {"blocco rinominato uguale", [&] { blocchi("P"); }, false},
        {"blocco rinominato", [&] { blocchi("Q"); }, true},
        {"stili con Annulla", [&] { stili(false); }, false},
        {"stile aggiunto poi Annulla", [&] { stili(true); }, true},
        {"zoom annullato", annullaZoom, false},
        {"cancellazione annullata", annullaCancellazione, true},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.Nome);
        StatoCAD.DisegnoModificato = false;
        caso.Azione();
        EXPECT_EQ(StatoCAD.DisegnoModificato, caso.Modificato);
    }
}
