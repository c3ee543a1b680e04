/*
 * Exercises the modal input dialog through the function that opens it. That call blocks until the
 * dialog closes, so a test first queues, with QuandoAperta, the action that inspects the fields
 * and presses a button. The result then comes back twice, as the returned flag and in the text
 * passed by reference.
 */
#include "foundation/TFinInserisciValore.h"
#include "support/Ambiente.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

namespace {

class TFinInserisciValoreTest : public TestConCartella {};

} // namespace

namespace {

// Runs `azione` on the input dialog once it is shown modally.
void QuandoAperta(std::function<void(TFinInserisciValore&)> azione) {
    // A zero timer fires once an event loop runs, here the dialog's own, so the action has to be
    // queued before the opening call; afterwards nothing would be left to press a button.
    QTimer::singleShot(0, [azione] {
        auto* finestra = qobject_cast<TFinInserisciValore*>(QApplication::activeModalWidget());
        ASSERT_NE(finestra, nullptr);
        azione(*finestra);
    });
}

} // namespace

TEST_F(TFinInserisciValoreTest, FinestraInserisciValoreOk) {
    QuandoAperta([](TFinInserisciValore& finestra) {
        EXPECT_EQ(finestra.windowTitle(), "Distanza");
        EXPECT_EQ(finestra.findChild<QLabel*>("Messaggio")->text(), "Distanza (m):");
        auto* valore = finestra.findChild<QComboBox*>("Valore");
        EXPECT_EQ(valore->currentText(), "10");
        valore->setEditText("12.75");
        finestra.findChild<QPushButton*>("OkButton")->click();
    });
    QString valore = "10";
    EXPECT_TRUE(MostraFinestraInserisciValore("Distanza", "Distanza (m):", valore, false));
    EXPECT_EQ(valore, "12.75");
}

TEST_F(TFinInserisciValoreTest, FinestraInserisciValoreAnnullaTieneIlValore) {
    QuandoAperta([](TFinInserisciValore& finestra) {
        // The text is edited before cancelling so that a discarded edit can be told from no edit
        // at all.
        finestra.findChild<QComboBox*>("Valore")->setEditText("scritto");
        finestra.findChild<QPushButton*>("AnnullaButton")->click();
    });
    QString valore = "10";
    EXPECT_FALSE(MostraFinestraInserisciValore("Distanza", "Distanza:", valore, false));
    EXPECT_EQ(valore, "10");
}

TEST_F(TFinInserisciValoreTest, FinestraInserisciValoreEstesa) {
    QuandoAperta([](TFinInserisciValore& finestra) {
        const QRect valore = finestra.Valore->geometry();
        EXPECT_EQ(valore.x(), 5);
        // x + width is the first column after the field, so the gap to the button is exactly 10
        // pixels.
        EXPECT_EQ(valore.x() + valore.width(), finestra.OkButton->x() - 10);
        finestra.OkButton->click();
    });
    QString valore = "Via Roma";
    EXPECT_TRUE(MostraFinestraInserisciValore("Nome", "Nome:", valore, true));
    EXPECT_EQ(valore, "Via Roma");
}
