// The triangulation, the TIN drawing and the deletion as the user reaches them: the D&TM
// menu items and the registry on the real main window, offscreen, their dialogs driven.
#include "survey/dtm/TFinCancellaContDiscTri.h"
#include "survey/dtm/TFinDisegnaTriangoli.h"
#include "survey/dtm/TFinElaboraTriangoli.h"

#include "foundation/CADGlobali.h"
#include "platform/FileIni.h"
#include "platform/InterfacciaScriptata.h"
#include "platform/Tabella.h"
#include "shell/CADCommandi.h"
#include "support/Dialoghi.h"
#include "support/FinestraDiProva.h"
#include "survey/jobs/FunzioniDBase.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELLavori.h"
#include "survey/jobs/VELModelli.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace {

// These tests run the triangulation end to end against a small job written to disk by the fixture:
// four points at the corners of a square, two height models, and a closed boundary for the first
// model only. A test first registers what to do when a dialog of a given type appears, then fires
// a menu action or a command number, and the dialogs are driven before that call returns. Results
// are read back from the job's tables and settings files, from the CAD entity list, and from the
// messages collected by the scripted interface. The job name, folders and entity list are globals,
// so SetUp must point them at the test folder before it creates the job.
class FinElaboraTriangoliTest : public TestConFinestra {
  protected:
    void SetUp() override {
        TestConFinestra::SetUp();
        Avvia();
        ImpostaInterfaccia(&Ui);
        GlobaliLavoro.NomeLavoro = "CAVA";
        ASSERT_TRUE(QDir().mkpath(GlobaliLavoro.CartellaLavori));
        StatoCAD.CartellaDisegni = Cartella + "Disegni/";
        ASSERT_TRUE(QDir().mkpath(StatoCAD.CartellaDisegni));
        QString percorso = File(".VEW");
        ASSERT_EQ(CreaLavoro(nullptr, percorso), 0);
        Tabella punti;
        ASSERT_TRUE(punti.Apri(File(".vew")));
        // Models are added until the table holds two, whatever number a new job starts with.
        // Success here is a negative result, unlike CreaLavoro, which returns 0.
        while (ContaModelliTabella(punti) < 2)
            ASSERT_LT(AggiungiModelloPunti(punti, "CAVA", true, 0, QuotaSconosciuta), 0);
        // The corners go round the square in order, so joining consecutive points gives its sides
        // and never a diagonal.
        const double angoli[4][2] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
        for (int k = 0; k < 4; ++k) {
            const int r = punti.Aggiungi();
            punti.ScriviTesto(r, "NUM", QStringLiteral("P%1").arg(k + 1));
            punti.ScriviReale(r, "EST", angoli[k][0]);
            punti.ScriviReale(r, "NORD", angoli[k][1]);
            // QUOTA1 runs from 100 to 103 and QUOTA2 from 200 to 203, so both models have a height
            // at every point and differ only in the boundary.
            punti.ScriviReale(r, "QUOTA1", 100 + k);
            punti.ScriviReale(r, "QUOTA2", 200 + k);
        }
        ASSERT_TRUE(punti.Chiudi());
        Tabella linee;
        ASSERT_TRUE(linee.Apri(File(".vec")));
        for (int k = 0; k < 4; ++k) {
            const int r = linee.Aggiungi();
            linee.ScriviTesto(r, "PA", QStringLiteral("P%1").arg(k + 1));
            // The modulo closes the ring: k = 0 gives P1-P2, and k = 3 gives (3 + 1) % 4 + 1 = 1,
            // so P4-P1.
            linee.ScriviTesto(r, "PB", QStringLiteral("P%1").arg((k + 1) % 4 + 1));
            linee.ScriviTesto(r, "TPL", "C");
            // The lines belong to QUOTA1 alone. QUOTA2 stays without a boundary, which the tests
            // rely on to see it disabled in the dialog and skipped by the command.
            linee.ScriviTesto(r, "QUOTA", "QUOTA1");
        }
        ASSERT_TRUE(linee.Chiudi());
        FileIni(FileImpostazioniRilievo()).ScriviTesto("ELABORA_TRIANGOLI", "Optimizer", "0");
    }
    static QString File(const char* estensione) {
        return GlobaliLavoro.CartellaLavori + "CAVA" + estensione;
    }
    // Gives -1 when the table cannot be opened, so a result of 0 means a table that exists and is
    // empty.
    static int RigheTriangoli() {
        Tabella t;
        return t.Apri(File(".vet")) ? t.ContaRecord() : -1;
    }
    // Arms a handler that fires only for a dialog of type T, so it must be called before the
    // action that opens the dialog. The flag behind visto is written later through the pointer and
    // has to outlive the handler.
    template <class T> static void Quando(std::function<void(T&)> azione, bool* visto = nullptr) {
        QuandoAppareDialogo([](QWidget* d) { return qobject_cast<T*>(d) != nullptr; },
                            [azione, visto](QWidget* d) {
                                // Set before the action runs, so the dialog counts as seen even if
                                // a failed ASSERT leaves the action early.
                                if (visto)
                                    *visto = true;
                                azione(*qobject_cast<T*>(d));
                            });
    }
    // The name must be the object name of an action under the main window, because the lookup
    // result is used directly.
    void Menu(const char* nome) { Finestra->findChild<QAction*>(nome)->trigger(); }

    InterfacciaScriptata Ui;
};

} // namespace

TEST_F(FinElaboraTriangoliTest, DalMenuAlDisegnoDeiTriangoli) {
    bool elabora = false, disegna = false;
    Quando<TFinElaboraTriangoli>(
        [](TFinElaboraTriangoli& d) {
            EXPECT_EQ(d.windowTitle(), "Elaborazione triangoli");
            // An ASSERT, because the lines below dereference items 0 and 1.
            ASSERT_EQ(d.ElencoQuote->count(), 2);
            EXPECT_EQ(d.ElencoQuote->item(0)->text(), "QUOTA1");
            EXPECT_EQ(d.ElencoQuote->item(1)->text(), "QUOTA2 (Mancano Cont/Disc)");
            EXPECT_FALSE(d.ElencoQuote->item(1)->flags() & Qt::ItemIsEnabled);
            // Choice 0 needs no list, so the list starts disabled; choice 1 turns on picking
            // single models.
            EXPECT_EQ(d.GruppoElabora->checkedId(), 0);
            EXPECT_FALSE(d.ElencoQuote->isEnabled());
            d.GruppoElabora->button(1)->click();
            EXPECT_TRUE(d.ElencoQuote->isEnabled());
            d.OkButton->click(); // no model ticked: refused
            EXPECT_TRUE(d.isVisible());
            d.ElencoQuote->item(0)->setCheckState(Qt::Checked);
            d.OkButton->click();
        },
        &elabora);
    Quando<TFinDisegnaTriangoli>(
        [](TFinDisegnaTriangoli& d) {
            EXPECT_EQ(d.windowTitle(), "Disegna triangoli");
            // Numbers across the sheet, in the user's radians, where the settings hold none.
            EXPECT_EQ(d.Rotazione->text(), "0");
            d.GruppoNuovoDisegno->button(1)->click();
            d.OkButton->click();
        },
        &disegna);
    // A single trigger goes through both dialogs, which is why both handlers are registered above.
    Menu("TriangoliElabAutoElaboraTriangoli");
    EXPECT_TRUE(elabora);
    EXPECT_TRUE(disegna);
    EXPECT_EQ(Ui.Messaggi.first().Testo,
              "ATTENZIONE: E' necessario specificare uno strato/modello!");
    const FileIni zov(FileImpostazioniRilievo());
    // One character per model in list order: QUOTA1 ticked gives 1, QUOTA2 left out gives 0.
    EXPECT_EQ(zov.LeggiTesto("ELABORA_TRIANGOLI", "ElencoQuote", ""), "10");
    EXPECT_EQ(zov.LeggiTesto("ELABORA_TRIANGOLI", "TuttiStrati", ""), "1");
    EXPECT_EQ(RigheTriangoli(), 2);
    int linee = 0;
    for (const auto& e : StatoCAD.ListaEntita)
        linee += e->Tipo == 'L' && e->Stato == '*';
    // Two triangles have 2 * 3 = 6 edges, but the diagonal is shared and drawn once: four sides
    // plus one diagonal make 5.
    EXPECT_EQ(linee, 5);
    int numeri = 0;
    for (const auto& e : StatoCAD.ListaEntita)
        if (e->Tipo == 'T') {
            ++numeri;
            EXPECT_EQ(e->Angolo1, 0) << e->Testo.toStdString();
        }
    // One number for each of the two triangles, at the angle the dialog proposed.
    EXPECT_EQ(numeri, 2);
    EXPECT_TRUE(QFile::exists(StatoCAD.CartellaDisegni + "FT_CAVA.dxf"));
}

TEST_F(FinElaboraTriangoliTest, AnnullaNonToccaNiente) {
    Quando<TFinElaboraTriangoli>([](TFinElaboraTriangoli& d) { d.AnnullaButton->click(); });
    Menu("TriangoliElabAutoElaboraTriangoli");
    // Expects 0 and not -1: the triangle table is already there in a new job, and cancelling
    // leaves it empty.
    EXPECT_EQ(RigheTriangoli(), 0);
    EXPECT_TRUE(Ui.Messaggi.isEmpty());
}

TEST_F(FinElaboraTriangoliTest, IlRegistroElaboraTuttiIModelliSenzaDialogo) {
    bool disegna = false;
    // Cancelling the drawing does not undo the triangulation, so the two triangles are still
    // counted below.
    Quando<TFinDisegnaTriangoli>([](TFinDisegnaTriangoli& d) { d.AnnullaButton->click(); },
                                 &disegna);
    EseguiComando(2606);
    EXPECT_EQ(RigheTriangoli(), 2);
    EXPECT_TRUE(disegna);
    // QUOTA2 has no boundary: it is left out, not counted as processed.
    EXPECT_TRUE(Ui.Messaggi.last().Testo.startsWith(
        "Elaborazione terminata!\n\n"
        "Strato/Modello QUOTA1: trovati 2 triangoli\n"
        "Strato/Modello QUOTA2: manca il contorno, non elaborato\n"))
        << Ui.Messaggi.last().Testo.toStdString();
}

TEST_F(FinElaboraTriangoliTest, UnValoreNonNumericoTrattieneIlDialogo) {
    struct Caso {
        bool Tavola;
        // A pointer to member lets the one loop type into, and check the focus of, a different
        // field in each case.
        QLineEdit* TFinDisegnaTriangoli::*Campo;
        const char* Messaggio;
    };
    const Caso casi[] = {
        {false, &TFinDisegnaTriangoli::HTesto, "Attenzione: L'altezza del testo non è corretta"},
        {false, &TFinDisegnaTriangoli::Rotazione,
         "Attenzione: La rotazione del testo non è corretta"},
        {true, &TFinDisegnaTriangoli::DistRighe,
         "Attenzione: la distanza tra le righe non è corretta"},
        {true, &TFinDisegnaTriangoli::HTitolo, "Attenzione: l'altezza del titolo non è corretta"},
    };
    for (const Caso& caso : casi) {
        // Without this, first() below would return the message of the previous case.
        Ui.Messaggi.clear();
        bool rimasto = false;
        Quando<TFinDisegnaTriangoli>([&](TFinDisegnaTriangoli& d) {
            (d.*caso.Campo)->setText("abc");
            d.OkButton->click();
            // Must be read before the cancel click, which closes the dialog and would make the
            // check fail.
            rimasto = d.isVisible() && d.focusWidget() == d.*caso.Campo;
            d.AnnullaButton->click();
        });
        // The cancel inside the handler is what ends this call, and it comes back as an empty
        // optional.
        EXPECT_EQ(MostraDisegnaTriangoli(caso.Tavola), std::nullopt);
        EXPECT_TRUE(rimasto) << caso.Messaggio;
        ASSERT_FALSE(Ui.Messaggi.isEmpty());
        // The expected texts hold accented letters, so the bytes are converted explicitly as
        // UTF-8.
        EXPECT_EQ(Ui.Messaggi.first().Testo, QString::fromUtf8(caso.Messaggio));
    }
}

TEST_F(FinElaboraTriangoliTest, CancellaTriangoliDalMenu) {
    // The command ends by opening the drawing dialog, which has to be dismissed before the
    // deletion can be tried.
    Quando<TFinDisegnaTriangoli>([](TFinDisegnaTriangoli& d) { d.AnnullaButton->click(); });
    EseguiComando(2606);
    ASSERT_EQ(RigheTriangoli(), 2);
    Quando<TFinCancellaContDiscTri>([](TFinCancellaContDiscTri& d) {
        EXPECT_EQ(d.windowTitle(), "Elimina Triangoli");
        EXPECT_EQ(d.Strato1->currentText(), "< TUTTI >");
        // The entry for all models plus the two models of the job.
        EXPECT_EQ(d.Strato1->count(), 3);
        // isVisibleTo asks whether the control is shown within the dialog, whatever the state of
        // the dialog itself. Here only the triangle option is offered, not the boundary one.
        EXPECT_FALSE(d.ElimCont->isVisibleTo(&d));
        EXPECT_TRUE(d.ElimTri->isVisibleTo(&d));
        // The first model after the entry for all. Both triangles came from QUOTA1, so deleting
        // this one model empties the table.
        d.Strato1->setCurrentIndex(1);
        d.ElimTri->setChecked(true);
        d.EliminaBotton->click();
    });
    Menu("CancellaTriangoli");
    EXPECT_EQ(RigheTriangoli(), 0);
    // Deleting also resets the job's own record that the triangulation was done.
    EXPECT_EQ(FileIni(File(".VEN")).LeggiTesto("ELABORAZIONE_TRIANGOLI", "Eseguita", ""), "0");
}
