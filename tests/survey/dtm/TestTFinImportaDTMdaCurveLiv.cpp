// The terrain model from contour lines as the user reaches it: the two D&TM menu items on the
// real main window, offscreen, the dialog's checks and the triangle drawing that follows.
#include "survey/dtm/TFinImportaDTMdaCurveLiv.h"

#include "platform/InterfacciaScriptata.h"
#include "platform/Tabella.h"
#include "support/Ambiente.h"
#include "support/Dialoghi.h"
#include "support/FinestraDiProva.h"
#include "survey/dtm/TFinDisegnaTriangoli.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELLavori.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// These tests build a terrain model from a contour drawing, starting each time from a newly
// created job. The scripted interface hands the queued drawing to the browse button, the handler
// types the grid steps and starts the triangulation, and the tests then count the rows in the
// job's point and triangle tables. Refused input must leave the dialog open with a message, so
// those handlers finish by cancelling. Handlers and queued files have to be in place before the
// menu action is triggered.
const QString CurveParallele = FileDatiTest("curve_livello_parallele.dxf");

class FinDTMCurveTest : public TestConFinestra {
  protected:
    void SetUp() override {
        TestConFinestra::SetUp();
        Avvia();
        ImpostaInterfaccia(&Ui);
        GlobaliLavoro.NomeLavoro = "CAVA";
        ASSERT_TRUE(QDir().mkpath(GlobaliLavoro.CartellaLavori));
        StatoCAD.CartellaDisegni = Cartella + "Disegni/";
        ASSERT_TRUE(QDir().mkpath(StatoCAD.CartellaDisegni));
        QString percorso = GlobaliLavoro.CartellaLavori + "CAVA.VEW";
        ASSERT_EQ(CreaLavoro(nullptr, percorso), 0);
    }
    // Gives -1 if the table cannot be opened, which keeps a missing table apart from an empty one.
    static int Righe(const char* estensione) {
        Tabella t;
        return t.Apri(GlobaliLavoro.CartellaLavori + "CAVA" + estensione) ? t.ContaRecord() : -1;
    }
    void Menu(const char* nome) { Finestra->findChild<QAction*>(nome)->trigger(); }

    InterfacciaScriptata Ui;
};

} // namespace

TEST_F(FinDTMCurveTest, DalMenuAlModelloEAlDisegno) {
    bool dialogo = false, disegno = false;
    // Queued first, because the browse click inside the handler takes its file from here.
    Ui.FileScelti.enqueue(CurveParallele);
    QuandoAperto<TFinImportaDTMdaCurveLiv>([&](TFinImportaDTMdaCurveLiv& d) {
        dialogo = true;
        EXPECT_EQ(d.windowTitle(), "Importa ZOV da Curve di Livello");
        EXPECT_TRUE(d.PassoEst->text().isEmpty());
        d.DxfSfoglia->click();
        // The label shows the file name without its folder.
        EXPECT_EQ(d.DxfNomeLavoro->text(), "curve_livello_parallele.dxf");
        d.PassoEst->setText("5");
        d.PassoNord->setText("5");
        d.Triangola->click();
    });
    // Reached only after the model is built; cancelling it skips the drawing but keeps the points
    // and triangles counted below.
    QuandoAperto<TFinDisegnaTriangoli>([&](TFinDisegnaTriangoli& d) {
        disegno = true;
        d.AnnullaButton->click();
    });
    Menu("ImportaDTMCurveLiv");
    EXPECT_TRUE(dialogo);
    EXPECT_TRUE(disegno);
    // Nine points and eight triangles are what a 3 by 3 grid gives: 2 * 2 = 4 cells, each split in
    // two.
    EXPECT_EQ(Righe(".vew"), 9);
    EXPECT_EQ(Righe(".vet"), 8);
}

TEST_F(FinDTMCurveTest, IPassiSbagliatiTrattengonoIlDialogo) {
    struct Caso {
        const char *Est, *Nord;
        QLineEdit* TFinImportaDTMdaCurveLiv::*Campo;
        const char* Messaggio;
    };
    // Each case spoils one step and keeps the other at 5, so the message can come from only one
    // field. Text that is not a number and a number not above zero have separate messages, and
    // both 0 and -1 count as too small.
    const Caso casi[] = {
        {"x", "5", &TFinImportaDTMdaCurveLiv::PassoEst,
         "ATTENZIONE: Il passo EST della griglia non e' corretto"},
        {"5", "x", &TFinImportaDTMdaCurveLiv::PassoNord,
         "ATTENZIONE: Il passo Nord della griglia non e' corretto"},
        {"0", "5", &TFinImportaDTMdaCurveLiv::PassoEst,
         "ATTENZIONE: Devi specifivare un passo EST maggiore di 0"},
        {"5", "-1", &TFinImportaDTMdaCurveLiv::PassoNord,
         "ATTENZIONE: Devi specifivare un passo Nord maggiore di 0"},
    };
    for (const Caso& caso : casi) {
        Ui.Messaggi.clear();
        // Every pass opens a new dialog and browses again, so each needs its own queued file.
        Ui.FileScelti.enqueue(CurveParallele);
        bool rimasto = false;
        QuandoAperto<TFinImportaDTMdaCurveLiv>([&](TFinImportaDTMdaCurveLiv& d) {
            d.DxfSfoglia->click();
            d.PassoEst->setText(caso.Est);
            d.PassoNord->setText(caso.Nord);
            d.Triangola->click();
            // Taken before the cancel click, while the dialog is still open and the focus shows
            // which field was rejected.
            rimasto = d.isVisible() && d.focusWidget() == d.*caso.Campo;
            d.Annulla->click();
        });
        Menu("IMPORTADTMDACURVE2");
        EXPECT_TRUE(rimasto) << caso.Messaggio;
        // Exactly one message: a refused step stops the run before any other check can speak.
        ASSERT_EQ(Ui.Messaggi.size(), 1);
        EXPECT_EQ(Ui.Messaggi.first().Testo, QString::fromUtf8(caso.Messaggio));
        // Nothing may reach the triangle table when a step is refused.
        EXPECT_EQ(Righe(".vet"), 0);
    }
}

TEST_F(FinDTMCurveTest, SenzaFileLaCartellaNonEsiste) {
    QuandoAperto<TFinImportaDTMdaCurveLiv>([](TFinImportaDTMdaCurveLiv& d) {
        // Both steps are valid, so the missing file is the only thing left to refuse.
        d.PassoEst->setText("5");
        d.PassoNord->setText("5");
        d.Triangola->click();
        // The refusal leaves the dialog open; this click closes it and gives the empty result
        // expected below.
        d.Annulla->click();
    });
    EXPECT_EQ(MostraImportaDTMdaCurveLiv(), std::nullopt);
    ASSERT_FALSE(Ui.Messaggi.isEmpty());
    EXPECT_EQ(Ui.Messaggi.first().Testo, "ATTENZIONE: La directory specificata non esiste");
}
