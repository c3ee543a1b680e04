#include "platform/FiltroEscQt.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

void Clic(QWidget& destinatario, const QRect& dove) {
    const QPointF centro = QRectF(dove).center();
    const QPointF schermo = destinatario.mapToGlobal(centro);
    for (const QEvent::Type tipo : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QCoreApplication::postEvent(
            &destinatario,
            new QMouseEvent(tipo, centro, schermo, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
    }
}

void Clic(QPushButton& pulsante) {
    Clic(pulsante, pulsante.rect());
}

void Tasto(QWidget& destinatario, int tasto, const QString& testo = QString()) {
    QCoreApplication::postEvent(&destinatario,
                                new QKeyEvent(QEvent::KeyPress, tasto, Qt::NoModifier, testo));
}

class AttesaFiltroEsc : public ::testing::Test {
  protected:
    void TearDown() override { FiltroEsc::Istanza().Disattiva(); }
};

TEST_F(AttesaFiltroEsc, TrattieneLInputEAnnotaEsc) {
    QWidget finestra;
    QPushButton pulsante("OK", &finestra);
    QLineEdit campo(&finestra);
    campo.move(0, 40);
    finestra.show();
    int clic = 0;
    QObject::connect(&pulsante, &QPushButton::clicked, [&] { ++clic; });

    FiltroEsc::Istanza().Attiva();
    Tasto(campo, Qt::Key_Escape);
    Tasto(campo, Qt::Key_A, "a");
    Clic(pulsante);
    EXPECT_TRUE(FiltroEsc::Istanza().LeggiEAzzera());
    EXPECT_FALSE(FiltroEsc::Istanza().LeggiEAzzera());
    EXPECT_EQ(clic, 0);
    EXPECT_EQ(campo.text(), "");

    FiltroEsc::Istanza().Disattiva();
    Tasto(campo, Qt::Key_Escape);
    Tasto(campo, Qt::Key_A, "a");
    Clic(pulsante);
    QApplication::processEvents();
    EXPECT_FALSE(FiltroEsc::Istanza().LeggiEAzzera());
    EXPECT_EQ(clic, 1);
    EXPECT_EQ(campo.text(), "a");
}

// Work that polls Esc while no work window holds the input back (between two of its windows,
// or before the first) delivers nothing: the Esc would reach the dialog that started the work
// and close it, its tables with it, in the middle of the work. The Esc waits for the event
// loop, or for the next window, which notes it.
TEST_F(AttesaFiltroEsc, SenzaFinestraLaLetturaNonConsegnaLInput) {
    QDialog modulo;
    modulo.show();
    Tasto(modulo, Qt::Key_Escape);
    EXPECT_FALSE(FiltroEsc::Istanza().LeggiEAzzera());
    EXPECT_TRUE(modulo.isVisible());
    FiltroEsc::Istanza().Attiva();
    EXPECT_TRUE(FiltroEsc::Istanza().LeggiEAzzera());
    EXPECT_TRUE(modulo.isVisible());
}

// An Esc typed at the end of the work, still pending when the work's window closes, does
// not reach the dialog shown next (it would close a report before the user read it).
TEST_F(AttesaFiltroEsc, EscInSospesoAllaFineNonRaggiungeLaFinestraDopo) {
    QDialog rapporto;
    rapporto.show();
    FiltroEsc::Istanza().Attiva();
    Tasto(rapporto, Qt::Key_Escape);
    FiltroEsc::Istanza().Disattiva();
    QApplication::processEvents();
    EXPECT_TRUE(rapporto.isVisible());
    EXPECT_EQ(rapporto.result(), 0);
}

TEST_F(AttesaFiltroEsc, LaDomandaApertaDuranteIlLavoroRiceveLInput) {
    QDialog giaAperta;
    QPushButton fuori("Annulla", &giaAperta);
    giaAperta.setModal(true);
    giaAperta.show();
    int clicFuori = 0;
    QObject::connect(&fuori, &QPushButton::clicked, [&] { ++clicFuori; });
    FiltroEsc::Istanza().Attiva();
    Clic(fuori); // a modal window of before the work is held back like any other
    EXPECT_FALSE(FiltroEsc::Istanza().LeggiEAzzera());
    EXPECT_EQ(clicFuori, 0);

    QDialog domanda(&giaAperta);
    QPushButton si("Si", &domanda);
    domanda.setModal(true);
    domanda.show();
    ASSERT_EQ(QApplication::activeModalWidget(), &domanda);
    int clicSi = 0;
    QObject::connect(&si, &QPushButton::clicked, [&] { ++clicSi; });
    Clic(si);
    Clic(fuori);
    Tasto(si, Qt::Key_Escape);
    EXPECT_FALSE(FiltroEsc::Istanza().LeggiEAzzera()); // Esc belongs to the question
    EXPECT_EQ(clicSi, 1);
    EXPECT_EQ(clicFuori, 0);
}

// A window opened while the work runs (a report's viewer) gets the input of the menus it pops
// up: a menu takes the mouse and the keyboard, and held back it would freeze the window.
TEST_F(AttesaFiltroEsc, IMenuDellaFinestraApertaDuranteIlLavoroRicevonoLInput) {
    FiltroEsc::Istanza().Attiva();
    QDialog visore;
    QMenuBar barra(&visore);
    QMenu* file = barra.addMenu("&File");
    QAction* esci = file->addAction("&Esci");
    int uscite = 0;
    QObject::connect(esci, &QAction::triggered, [&] { ++uscite; });
    visore.setModal(true);
    visore.show();
    ASSERT_EQ(QApplication::activeModalWidget(), &visore);
    Clic(barra, barra.actionGeometry(file->menuAction()));
    QApplication::processEvents();
    ASSERT_TRUE(file->isVisible());
    Clic(*file, file->actionGeometry(esci));
    EXPECT_FALSE(FiltroEsc::Istanza().LeggiEAzzera());
    EXPECT_EQ(uscite, 1);
    EXPECT_FALSE(file->isVisible());
    // Esc on an open menu closes the menu: the work is not asked to stop.
    Clic(barra, barra.actionGeometry(file->menuAction()));
    QApplication::processEvents();
    ASSERT_TRUE(file->isVisible());
    Tasto(*file, Qt::Key_Escape);
    EXPECT_FALSE(FiltroEsc::Istanza().LeggiEAzzera());
    EXPECT_FALSE(file->isVisible());
}

} // namespace
