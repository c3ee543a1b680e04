/*
 * Runs the real main window on a temporary program folder and sends it mouse, keyboard and menu
 * input. The base fixture resets StatoCAD and leaves the window to Avvia; the drawing fixture
 * starts it at once and fixes the view, so world points map to known pixels.
 */
#include "support/FinestraDiProva.h"

#include "foundation/CADAnnulla.h"
#include "foundation/CADFunzioni.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADTela.h"
#include "platform/Interfaccia.h"
#include "platform/Percorsi.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

void TestConFinestra::SetUp() {
    TelaSchermo().Rilascia();
    StatoCAD = TStatoCAD{};
    ASSERT_TRUE(Casa.isValid());
    Cartella = Casa.path() + "/zov/";
    ASSERT_TRUE(PreparaCartellaProgramma(Cartella));
}

void TestConFinestra::TearDown() {
    // Finestra is null when a test never called Avvia. The modified mark is cleared first, so the
    // window closes on a drawing that counts as unchanged.
    if (Finestra) {
        StatoCAD.DisegnoModificato = false;
        Finestra->close();
        Finestra.reset();
    }
    // An installed interface can be a member of the fixture, as in TestLavoroSulDisegno, and dies
    // with it.
    ImpostaInterfaccia(nullptr);
}

void TestConFinestra::Avvia(const QStringList& argomenti) {
    Finestra = std::make_unique<TFinPrincipale>(Cartella, argomenti);
    Finestra->resize(900, 700);
    Finestra->show();
    QApplication::processEvents();
}

QStringList TestConFinestra::Righe() const {
    QStringList righe;
    for (int i = 0; i < Finestra->Messaggio->count(); ++i)
        righe.append(Finestra->Messaggio->item(i)->text());
    return righe;
}

// The command is cancelled while its entities still exist; the counters must drop to zero together
// with the list.
void TestComandiSulDisegno::Svuota() {
    AnnullaComando();
    StatoCAD.ListaEntita.clear();
    StatoCAD.ContatoreEntita = 0;
    StatoCAD.ContatoreSelezionati = 0;
    SegnalaEntitaModificate();
}

void TestComandiSulDisegno::SetUp() {
    TestConFinestra::SetUp();
    Avvia();
    // At this scale world x 10 lies 20 pixels from the left edge.
    StatoCAD.ScalaVista = 0.5;
    StatoCAD.OrigineVistaX = 0;
    StatoCAD.OrigineVistaY = 0;
    StatoCAD.ModiOsnap = 0;
}

QPoint TestComandiSulDisegno::Pixel(double x, double y) {
    return {ConvertiXSchermo(x), ConvertiYSchermo(y)};
}

void TestComandiSulDisegno::Clic(double x, double y, Qt::MouseButton pulsante) {
    QTest::mouseMove(Finestra->Disegno, Pixel(x, y));
    QTest::mouseClick(Finestra->Disegno, pulsante, {}, Pixel(x, y));
}

void TestComandiSulDisegno::Digita(const QString& testo) {
    QTest::keyClicks(Finestra->Comando, testo);
    QTest::keyClick(Finestra->Comando, Qt::Key_Return);
}

void TestComandiSulDisegno::Menu(const char* nome) {
    // The name must belong to an action of the window, since the result of findChild is used at
    // once.
    Finestra->findChild<QAction*>(nome)->trigger();
}
