/*
 * Drives the two progress windows directly: a test fills a data struct, passes it to Mostra, then
 * reads back the child widgets and the geometry of the window. Several tests call Mostra again on
 * the same window, because the later call must replace the size, position and values left by the
 * earlier one. Expected positions are computed from the screen the window is on, so they do not
 * depend on a resolution.
 */
#include "foundation/TFProgBar.h"
#include "foundation/TFinAttesa.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>

#include <gtest/gtest.h>

namespace {

// The whole screen rectangle, including space a taskbar may take, which availableGeometry() would
// leave out.
QRect Schermo(const QWidget& finestra) {
    return finestra.screen()->geometry();
}

TEST(AttesaQtFinestre, FinestraAttesaCresceConLeRigheEStaInBasso) {
    TFinAttesa finestra;
    DatiFinestraAttesa dati{"Velmar Green", "Calcolo volumi", 40, 10, false};
    finestra.Mostra(dati);
    ASSERT_TRUE(finestra.isVisible());
    EXPECT_FALSE(finestra.isModal());
    EXPECT_EQ(finestra.windowTitle(), "Velmar Green");
    EXPECT_EQ(finestra.Messaggio->text(), "Calcolo volumi");
    EXPECT_EQ(finestra.Barra->maximum(), 40);
    EXPECT_EQ(finestra.Barra->value(), 10);
    EXPECT_EQ(finestra.width(), 382);
    EXPECT_EQ(finestra.Barra->height(), 25);
    // QRect::bottom() is y + height - 1, so the + 1 gives the first row below the bar, which
    // equals the window height when the bar touches the lower edge.
    EXPECT_EQ(finestra.Barra->geometry().bottom() + 1, finestra.height());
    EXPECT_EQ(finestra.Barra->y(), finestra.Messaggio->height() + 2);
    EXPECT_EQ(finestra.frameGeometry().center().y(), Schermo(finestra).center().y());
    const int unaRiga = finestra.height();

    dati.Messaggio = "Calcolo volumi\nSezione 12";
    dati.InBasso = true;
    finestra.Mostra(dati);
    EXPECT_GT(finestra.height(), unaRiga);
    // The frame ends 40 pixels above the lower edge of the screen; both sides carry the + 1 of
    // QRect::bottom().
    EXPECT_EQ(finestra.frameGeometry().bottom() + 1, Schermo(finestra).bottom() + 1 - 40);
    EXPECT_EQ(finestra.frameGeometry().center().x(), Schermo(finestra).center().x());

    dati.Messaggio.clear();
    finestra.Mostra(dati);
    EXPECT_EQ(finestra.height(), unaRiga); // an empty label still takes a line
}

TEST(AttesaQtFinestre, FinestraAttesaSenzaMassimoRestaVuota) {
    TFinAttesa finestra;
    finestra.Mostra({"Titolo", "Attendere", 0, 0, false});
    EXPECT_GT(finestra.Barra->maximum(), finestra.Barra->minimum()); // no busy animation
    EXPECT_EQ(finestra.Barra->value(), 0);
    // A value beyond the maximum is limited to it: 9 out of 5 shows as 5.
    finestra.Mostra({"Titolo", "Attendere", 5, 9, false});
    EXPECT_EQ(finestra.Barra->value(), 5);
}

TEST(AttesaQtFinestre, ProgressBarSenzaSecondaBarraEPiuBassa) {
    TFProgBar finestra;
    DatiBarraProgresso dati;
    dati.Messaggio = "Triangolazione";
    dati.TestoBarra1 = "Modello 1 di 3";
    dati.TestoBarra2 = "Punti";
    dati.Percentuale1 = 33;
    dati.Percentuale2 = 80;
    dati.DueBarre = true;
    finestra.Mostra(dati);
    ASSERT_TRUE(finestra.isVisible());
    EXPECT_EQ(finestra.windowTitle(), "ProgressBar");
    EXPECT_EQ(finestra.LbGen->text(), "Triangolazione");
    EXPECT_EQ(finestra.LbBar1->text(), "Modello 1 di 3");
    EXPECT_EQ(finestra.LbBar2->text(), "Punti");
    EXPECT_EQ(finestra.Bar1->value(), 33);
    EXPECT_EQ(finestra.Bar2->value(), 80);
    EXPECT_TRUE(finestra.PnlBar2->isVisible());
    EXPECT_EQ(finestra.frameGeometry().center(), Schermo(finestra).center());
    const int dueBarre = finestra.height();

    dati.DueBarre = false;
    finestra.Mostra(dati);
    EXPECT_FALSE(finestra.PnlBar2->isVisible());
    // A hidden panel keeps its height, so it still tells by how much the window must have shrunk.
    EXPECT_EQ(finestra.height(), dueBarre - finestra.PnlBar2->height());
    EXPECT_EQ(finestra.PnlBar1->geometry().bottom() + 1, finestra.height());
}

} // namespace
