// The floating return button under the main window's drawing, and the road of a creator's
// "Definisci": the dialog closes, the button brings it back with the values typed.
#include "survey/base/TFinRitornaDaGrafica.h"

#include "foundation/CADGlobali.h"
#include "platform/Interfaccia.h"
#include "support/Dialoghi.h"
#include "support/FinestraDiProva.h"
#include "survey/base/VELRitornaDaGrafica.h"
#include "survey/sections/creators/VELSezioniCreaDaTriangoli.h"
#include "survey/sections/creators/VELSezioniCreaGriglia.h"
#include "survey/sections/forms/TFinSezioniCreaDaLinee.h"
#include "survey/sections/forms/TFinSezioniCreaGriglia.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

namespace {

// A glyph code no command owns: the real commands' entries stay as start-up registered them
// for the tests that run after these in the same process.
constexpr int CodiceDiProva = 70;

// Leaves the process as it found it: the return button and the command table outlive a test, so
// both are put back before the main window goes.
class RitornaDaGraficaTest : public TestConFinestra {
  protected:
    void SetUp() override {
        TestConFinestra::SetUp();
        Avvia();
    }
    void TearDown() override {
        // The lookup gives null as long as no button has been shown, so a test that fails early
        // still tears down.
        if (TFinRitornaDaGrafica* f = FinestraRitornoDaGrafica())
            f->hide();
        // The registered lambda holds a reference to a local of the test body, which is gone by
        // now; an empty function takes its place.
        RegistraComandoRitorno(CodiceDiProva, nullptr);
        TestConFinestra::TearDown();
    }
    // The drawing's rectangle in screen coordinates, the system in which x() and y() of a
    // top-level window like the button are given.
    QRect Disegno() const {
        const QWidget* disegno = Finestra->Disegno;
        return {disegno->mapToGlobal(QPoint(0, 0)), disegno->size()};
    }
};

TEST_F(RitornaDaGraficaTest, IlPulsanteStaSottoLAngoloDelDisegno) {
    const QString didascalia = "Ritorna alla creazione delle sezioni";
    MostraRitornoDaGrafica(RitornoSezioniDaTriangoli, didascalia);
    TFinRitornaDaGrafica* f = FinestraRitornoDaGrafica();
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(f->isVisible());
    EXPECT_TRUE(f->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(f->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(f->RitornaButton->text(), didascalia);
    EXPECT_EQ(f->RitornaButton->height(), 25);
    // The width follows the caption in the form's own font, so the expectation holds whichever
    // font the machine supplies.
    EXPECT_EQ(f->RitornaButton->width(),
              QFontMetrics(f->font()).horizontalAdvance(didascalia) + 20);
    EXPECT_EQ(f->size(), f->RitornaButton->size());
    const QRect disegno = Disegno();
    // Right edges are compared as x + width, since QRect::right() gives one pixel less.
    EXPECT_EQ(f->x() + f->width(), disegno.x() + disegno.width());
    EXPECT_EQ(f->y(), disegno.y() + disegno.height() + 5);

    // A glyph request: a 44 x 44 square without caption, the same window.
    bool entrato = false;
    RegistraComandoRitorno(CodiceDiProva, [&] { entrato = true; });
    QPixmap glifo(16, 16);
    glifo.fill(Qt::red);
    MostraRitornoDaGrafica(CodiceDiProva, QString(), QIcon(glifo));
    // The second request reuses the window, which is why f stays valid for the checks below.
    EXPECT_EQ(FinestraRitornoDaGrafica(), f);
    EXPECT_TRUE(f->RitornaButton->text().isEmpty());
    EXPECT_EQ(f->RitornaButton->size(), QSize(44, 44));
    // The width has changed from the caption's to 44, so the window must have moved to keep its
    // right edge on the drawing's.
    EXPECT_EQ(f->x() + f->width(), disegno.x() + disegno.width());
    f->RitornaButton->click();
    EXPECT_TRUE(entrato);
    EXPECT_FALSE(f->isVisible());

    // A code without a command only hides.
    MostraRitornoDaGrafica(12, QString());
    f->RitornaButton->click();
    EXPECT_FALSE(f->isVisible());
}

TEST_F(RitornaDaGraficaTest, DefinisciTieneIValoriDelDialogo) {
    bool aperto = false;
    // Armed before the call below, which returns its result once the dialog has closed.
    QuandoAppareDialogo(
        [](QWidget* d) { return qobject_cast<TFinSezioniCreaDaLinee*>(d) != nullptr; },
        [&](QWidget* d) {
            aperto = true;
            auto* dialogo = qobject_cast<TFinSezioniCreaDaLinee*>(d);
            EXPECT_EQ(dialogo->windowTitle(), "Crea sezioni dall'archivio dei triangoli");
            dialogo->MaxDistPunti->setText("0.5");
            dialogo->DefinisciButton->click();
        });
    // "Definisci" ends the call with its own result, distinct from the cancellation the grid test
    // below gets through "Annulla".
    EXPECT_EQ(CreaSezioniDaTriangoli(), CreazioneInAttesa);
    EXPECT_TRUE(aperto);
    TFinRitornaDaGrafica* f = FinestraRitornoDaGrafica();
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(f->RitornaButton->text(), "Ritorna alla creazione delle sezioni");
    // Stays empty if the dialog does not come back, so the comparison with "0.5" proves both the
    // return and the kept value.
    QString visto;
    QuandoAppareDialogo(
        [](QWidget* d) { return qobject_cast<TFinSezioniCreaDaLinee*>(d) != nullptr; },
        [&](QWidget* d) {
            auto* dialogo = qobject_cast<TFinSezioniCreaDaLinee*>(d);
            visto = dialogo->MaxDistPunti->text();
            dialogo->AnnullaButton->click();
        });
    f->RitornaButton->click();
    EXPECT_EQ(visto, "0.5");
    EXPECT_FALSE(f->isVisible());
    // After "Annulla" no dialog is held for this code.
    EXPECT_EQ(FinestraSezioniDaLinee(RitornoSezioniDaTriangoli), nullptr);
}

TEST_F(RitornaDaGraficaTest, LaGrigliaRifiutaDueEquidistanzeNulle) {
    QString messaggio;
    bool ancoraAperto = false;
    QuandoAppareDialogo(
        [](QWidget* d) { return qobject_cast<TFinSezioniCreaGriglia*>(d) != nullptr; },
        [&](QWidget* d) {
            auto* dialogo = qobject_cast<TFinSezioniCreaGriglia*>(d);
            dialogo->EqDistOriz->setText("0");
            dialogo->EqDistVert->setText("0");
            // The answer is prepared before the click because the warning comes up while "Ok" is
            // being handled.
            RispondiAlMessaggio(IDOK, &messaggio);
            dialogo->OkButton->click();
            // Read before "Annulla": afterwards the dialog is closed in either case and the
            // refusal could not be told from an acceptance.
            ancoraAperto = dialogo->isVisible();
            dialogo->AnnullaButton->click();
        });
    // The result comes from the "Annulla" in the handler; the refused "Ok" has not ended the call.
    EXPECT_EQ(CreaSezioniGriglia(false), CreazioneAnnullata);
    EXPECT_EQ(messaggio,
              "ATTENZIONE: E' necessario specificare almeno un'equidistanza diversa da zero");
    EXPECT_TRUE(ancoraAperto);
}

} // namespace
