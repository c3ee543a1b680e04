// The DXF and drawing pages of the points editor over the real main window, offscreen, with
// scripted answers: every menu item opens its page with its caption and the controls its
// variant uses; a DXF written by python3-ezdxf is imported through "Sfoglia..." and
// "Importa", and Annulla gives back the job as the editor found it; the drawing page imports
// the drawing's points.
#include "survey/points/TFinEditaInputPunti.h"

#include "foundation/CADGlobali.h"
#include "platform/InterfacciaScriptata.h"
#include "platform/Percorsi.h"
#include "support/Ambiente.h"
#include "support/Dialoghi.h"
#include "support/Ezdxf.h"
#include "support/FinestraDiProva.h"
#include "support/LettoreDbf.h"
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
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

namespace {

// Gives a test an empty job named VUOTO, made current, with a scripted interface answering the
// questions and file choices that would otherwise wait for a user. A test that needs the editor
// builds it with Apri; the menu test lets the main window build it instead. Results are then
// checked both in the editor's grid and in the points table as read from outside the program.
class PagineDxf : public TestConFinestra {
  protected:
    void SetUp() override {
        TestConFinestra::SetUp();
        Avvia();
        ImpostaInterfaccia(&Ui);
        QString percorso = GlobaliLavoro.CartellaLavori + "VUOTO.VEW";
        ASSERT_EQ(CreaLavoro(nullptr, percorso), 0);
        ImpostaLavoroCorrente("VUOTO");
        ASSERT_TRUE(QDir().mkpath(Cartella + "Dxf/"));
        // Creating the job may already have left messages in the script, so the list is emptied
        // and a test sees just those of its own steps.
        Ui.Messaggi.clear();
    }
    void TearDown() override {
        // The editor was built on the main window, so it is released first, while that window is
        // still there; the base class is torn down afterwards.
        Editor.reset();
        TestConFinestra::TearDown();
    }

    // SetUp created the job with the extension .VEW, while .vew is asked for here. On a
    // case-sensitive file system these are two names, so the path goes through RisolviPercorso
    // before it is read.
    QString Vew() const { return RisolviPercorso(GlobaliLavoro.CartellaLavori + "VUOTO.vew"); }

    // The tag chooses the page: 65 leads to the DXF controls and 80 to those of the drawing.
    // FormShow has to succeed before the form is shown.
    void Apri(int tag) {
        Editor = std::make_unique<TFinEditaInputPunti>(tag, Finestra.get());
        ASSERT_TRUE(Editor->FormShow());
        Editor->show();
        QApplication::processEvents();
    }

    InterfacciaScriptata Ui;
    std::unique_ptr<TFinEditaInputPunti> Editor;
};

} // namespace

TEST_F(PagineDxf, OgniVoceDelMenuApreLaSuaPagina) {
    const struct {
        const char* Voce;
        const char* Titolo;
        bool Testo, Linee;
    } casi[] = {
        {"LavoriInputDxfPunti", "Input da file DXF con Punti", false, false},
        {"LavoriInputDxfCurveLivello", "Input da file DXF con Curve di Livello (Disc.)", false,
         false},
        {"LavoriInputDxfPuntiNumContDisc",
         "Input da file DXF con Punti, Num e "
         "Contorni/Discontinuità",
         true, true},
        {"LavoriInputDxfFacce3D", "Input da file DXF con Facce 3D (Triangoli)", false, true},
        {"LavoriInputDxfBloccoNumQuota", "Input da file DXF con Blocco, Testo Num, Testo Quota",
         false, false},
        {"LavoriInputGraficaPunti", "Aggiorna da GRAFICA - Punti", false, false},
        {"LavoriInputGraficaCruceNum", "Aggiorna da GRAFICA - Croce in quota e Numero", true,
         false},
        {"LavoriInputGraficaFacce3D", "Aggiorna da GRAFICA - Facce 3D (Triangoli)", false, true},
    };
    // The handler must be registered before trigger(), because by the time trigger() returns the
    // dialog has already been shown and cancelled. The variable visto tells a page that passed its
    // checks from one that did not open at all.
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.Voce);
        QAction* voce = Finestra->findChild<QAction*>(caso.Voce);
        ASSERT_NE(voce, nullptr);
        bool visto = false;
        QuandoAppareDialogo(
            [](QWidget* w) { return w->objectName() == "FinEditaInputPunti"; },
            [&](QWidget* w) {
                auto* e = static_cast<TFinEditaInputPunti*>(w);
                EXPECT_EQ(e->windowTitle(), QString::fromUtf8(caso.Titolo));
                const bool dxf = e->PannelloInputDxf->isVisible();
                // The two panels exclude each other: unequal visibility means that exactly one is
                // shown. The flag dxf then picks the controls of the shown panel for the checks
                // below.
                EXPECT_NE(dxf, e->PannelloInputGrafica->isVisible());
                EXPECT_EQ((dxf ? e->DxfMaxDistTxt : e->GraficaMaxDistTxt)->isEnabled(), caso.Testo);
                EXPECT_EQ((dxf ? e->DxfMaxDistCont : e->GraficaMaxDistCont)->isEnabled(),
                          caso.Linee);
                // A DXF must be chosen before it can be imported, so that button starts disabled.
                // The drawing is already in memory, and its button is ready at once.
                if (dxf)
                    EXPECT_FALSE(e->DxfImportaButton->isEnabled());
                else
                    EXPECT_TRUE(e->GraficaImportaButton->isEnabled());
                // True for two of the entries, the DXF one and the drawing one, which must both
                // propose 0.01.
                if (QString(caso.Voce).endsWith("Facce3D")) {
                    EXPECT_EQ((dxf ? e->DxfMaxDistCont : e->GraficaMaxDistCont)->text(), "0.01");
                }
                visto = true;
                e->AnnullaButton->click();
            });
        voce->trigger();
        EXPECT_TRUE(visto);
    }
}

TEST_F(PagineDxf, UnDxfImportatoEAnnullaRidaIlLavoroDiPartenza) {
    if (!EzdxfPresente())
        GTEST_SKIP() << "python3-ezdxf assente";
    const QString file = Cartella + "Dxf/curve.dxf";
    ASSERT_FALSE(EseguiScriptDati("punti_dxf_ezdxf.py", {"scrivi", "polilinea_chiusa", file})
                     .startsWith("ERRORE"));
    // Taken before the editor opens, so that the comparison after Annulla covers whatever the
    // editor itself writes.
    const QByteArray prima = ContenutoFile(Vew());
    Apri(65);
    // The answer has to be queued before the click, since the file choice is made while the click
    // is being handled.
    Ui.FileScelti.enqueue(file);
    Editor->DxfSfogliaButton->click();
    EXPECT_TRUE(Editor->DxfImportaButton->isEnabled());
    EXPECT_EQ(Editor->DxfNomeLavoro->text(), "curve.dxf");
    Editor->DxfImportaButton->click();
    EXPECT_EQ(Editor->GrigliaPunti->model()->rowCount(), 5);
    // The five points are on disk before any OK. Annulla therefore has to put the old table back,
    // not just drop what the grid shows.
    EXPECT_EQ(RecordDaFuori(Vew()).size(), 5);
    Ui.Risposte.enqueue(IDYES); // the question on the points imported: discard them
    Editor->AnnullaButton->click();
    EXPECT_EQ(ContenutoFile(Vew()), prima);
}

TEST_F(PagineDxf, LaPaginaDellaGraficaImportaIPuntiDelDisegno) {
    // The drawing is filled directly in StatoCAD: a layer, then one point entity on it at 10, 20,
    // 30. The list takes ownership of the entity through std::move, so punto is empty afterwards.
    const int layer = AggiungiLayer("RILIEVO", 0, 2, StatoCAD.ListaLayer, 0);
    auto punto = std::make_unique<InfoEntita>();
    punto->Ruolo = 'E';
    punto->Tipo = 'P';
    punto->Layer = layer;
    punto->X1 = 10;
    punto->Y1 = 20;
    punto->Z1 = 30;
    StatoCAD.ListaEntita.push_back(std::move(punto));
    Apri(80);
    Editor->GruppoGraficaImporta->button(0)->click();
    Ui.Risposte.enqueue(IDYES);
    Editor->GraficaImportaButton->click();
    EXPECT_EQ(Editor->GrigliaPunti->model()->rowCount(), 1);
    Editor->OkButton->click();
    const auto punti = RecordDaFuori(Vew());
    ASSERT_EQ(punti.size(), 1);
    // The Z of 30 comes back from the table as text with one decimal, in the height field of the
    // first model.
    EXPECT_EQ(punti[0]["QUOTA1"], "30.0");
}
