// The haul moments and the cut/fill plans as the user reaches them: "&MOMENTO DI TRASPORTO"
// and the "PLANIMETRIA ..." items on the real main window, offscreen, the dialogs' checks and
// settings, the moves drawn with the animation.
#include "survey/earthworks/TFinMomentiTrasporto.h"
#include "survey/earthworks/TFinPlanimSterriRiporti.h"

#include "cad/edit/BottoneColoreQt.h"
#include "foundation/CADGlobali.h"
#include "platform/FileIni.h"
#include "platform/InterfacciaScriptata.h"
#include "platform/Tabella.h"
#include "support/Ambiente.h"
#include "support/Dialoghi.h"
#include "support/FinestraDiProva.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELLavori.h"
#include "survey/jobs/VELModelli.h"

#include <QAbstractButton>
#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Puts the haul-moment dialog and the cut/fill plan dialog through their paces by triggering
// main-window actions on a small job that SetUp writes to disk for each test. A test first
// registers a handler with QuandoAperto, then triggers the action: the handler fills in and clicks
// the open dialog, and the checks on files, settings and drawn entities come after the trigger
// returns. The handler and the test body share Ui, which collects messages and editor openings and
// hands out queued answers. Global job and drawing state is set in SetUp, so the folders must
// exist before the job is created.
class FinMomentiTest : public TestConFinestra {
  protected:
    void SetUp() override {
        TestConFinestra::SetUp();
        Avvia();
        ImpostaInterfaccia(&Ui);
        GlobaliLavoro.NomeLavoro = "CAVA";
        StatoCAD.CartellaTesti = Cartella + "/Testi/";
        ASSERT_TRUE(QDir().mkpath(StatoCAD.CartellaTesti));
        ASSERT_TRUE(QDir().mkpath(StatoCAD.CartellaTemporanea));
        ASSERT_TRUE(QDir().mkpath(GlobaliLavoro.CartellaLavori));
        QString percorso = GlobaliLavoro.CartellaLavori + "CAVA.VEW";
        ASSERT_EQ(CreaLavoro(nullptr, percorso), 0);
        Tabella punti;
        ASSERT_TRUE(punti.Apri(percorso));
        // Success is a negative number here, whereas CreaLavoro just above signals it with 0, so
        // the two checks must not be swapped. The models have to exist before the point rows below
        // write to QUOTA1 and QUOTA2.
        for (int k = 0; k < 2; ++k)
            ASSERT_LT(AggiungiModelloPunti(punti, "CAVA", true, 0, QuotaSconosciuta), 0);
        // Model 1 flat at 0; model 2 one metre above on the west triangle, below on the east.
        const double pt[6][3] = {{0, 0, 1},   {6, 0, 1},   {0, 6, 1},
                                 {16, 0, -1}, {22, 0, -1}, {16, 6, -1}};
        // The points and the triangles further down share the array pt, so the names P1 to P6, the
        // plan coordinates and the model-2 elevations agree between the two tables.
        for (int i = 0; i < 6; ++i) {
            const int r = punti.Aggiungi();
            ASSERT_TRUE(punti.ScriviTesto(r, "NUM", QStringLiteral("P%1").arg(i + 1)));
            ASSERT_TRUE(punti.ScriviReale(r, "EST", pt[i][0]));
            ASSERT_TRUE(punti.ScriviReale(r, "NORD", pt[i][1]));
            ASSERT_TRUE(punti.ScriviReale(r, "QUOTA1", 0));
            ASSERT_TRUE(punti.ScriviReale(r, "QUOTA2", pt[i][2]));
        }
        ASSERT_TRUE(punti.Chiudi());
        Tabella triangoli;
        ASSERT_TRUE(triangoli.Apri(GlobaliLavoro.CartellaLavori + "CAVA.vet"));
        // Writes two rows for model 1, then the same two triangles for model 2, four rows in all.
        // The twins have identical vertices in plan and differ only in elevation.
        for (const char* modello : {"QUOTA1", "QUOTA2"})
            for (int t = 0; t < 2; ++t) {
                const int r = triangoli.Aggiungi();
                const char* v[3] = {"A", "B", "C"};
                for (int k = 0; k < 3; ++k) {
                    // Triangle t takes three consecutive entries of pt: for t = 1 and k = 2 the
                    // index is 5, which is point P6.
                    const int i = 3 * t + k;
                    // The QLatin1String wrapper makes this a comparison of text; a plain ==
                    // between two char pointers would compare addresses.
                    const double z = QLatin1String(modello) == "QUOTA1" ? 0 : pt[i][2];
                    ASSERT_TRUE(triangoli.ScriviTesto(r, QStringLiteral("VERTICE_") + v[k],
                                                      QStringLiteral("P%1").arg(i + 1)));
                    ASSERT_TRUE(triangoli.ScriviReale(r, QStringLiteral("X") + v[k], pt[i][0]));
                    ASSERT_TRUE(triangoli.ScriviReale(r, QStringLiteral("Y") + v[k], pt[i][1]));
                    ASSERT_TRUE(triangoli.ScriviReale(r, QStringLiteral("Z") + v[k], z));
                }
                ASSERT_TRUE(triangoli.ScriviTesto(r, "QUOTA", modello));
            }
        ASSERT_TRUE(triangoli.Chiudi());
    }
    // The argument is the object name of the action, not its visible caption, and it must exist
    // because the result is used directly. The action has finished by the time this returns, so a
    // dialog handler has to be registered beforehand.
    void Menu(const char* nome) { Finestra->findChild<QAction*>(nome)->trigger(); }
    // Gives the texts in the order they were recorded, which lets a test compare the whole
    // sequence and so notice an extra message too.
    QStringList Testi() const {
        QStringList testi;
        for (const auto& m : Ui.Messaggi)
            testi.append(m.Testo);
        return testi;
    }

    InterfacciaScriptata Ui;
};

} // namespace

TEST_F(FinMomentiTest, IlMenuApreIlDialogoEDisegnaIMovimenti) {
    // Taken before the dialog opens, to prove afterwards that the run left the job's triangle
    // table byte for byte as it was.
    const QByteArray vet = ContenutoFile(GlobaliLavoro.CartellaLavori + "CAVA.vet");
    QStringList rifiuti;
    QuandoAperto<TFinMomentiTrasporto>([&](TFinMomentiTrasporto& d) {
        EXPECT_EQ(d.windowTitle(), "Momenti di Trasporto");
        // The defaults: "Maggior Est", no constraint, graphics on with delay 0, no statistics.
        EXPECT_EQ(d.Calcolo->checkedId(), 1);
        EXPECT_EQ(d.Vincoli->checkedId(), 0);
        EXPECT_TRUE(d.CheckGrafica->isChecked());
        EXPECT_TRUE(d.RitSec->isEnabled());
        EXPECT_EQ(d.RitSec->currentText(), "0");
        EXPECT_FALSE(d.Distanza->isEnabled());
        EXPECT_EQ(d.Distanza->text(), "");
        EXPECT_EQ(d.LatoTriBox->currentText(), "100");
        d.Strato1->setCurrentIndex(0);
        d.Strato2->setCurrentIndex(1);
        // The longest side in the job is 6·√2, about 8.5 m, so a limit of 1000 splits nothing and
        // the run keeps one fill triangle and one cut triangle.
        d.LatoTriBox->setEditText("1000");
        // Statistics ticked with an empty distance: refused, the dialog stays.
        d.CheckSta->click();
        EXPECT_TRUE(d.Distanza->isEnabled());
        d.OKButton->click();
        // Copied at this point so that the comparison after the dialog closes sees only what the
        // refused Ok produced, not messages of the accepted run.
        rifiuti = Testi();
        EXPECT_TRUE(d.isVisible());
        // The second click unticks the statistics, so the empty distance no longer stands in the
        // way of Ok.
        d.CheckSta->click();
        d.Calcolo->button(0)->click();
        d.OKButton->click();
        // If the second Ok is refused as well, the dialog has to be closed by hand; otherwise it
        // would stay open and the test would hang instead of failing with the recorded messages.
        if (d.isVisible()) {
            ADD_FAILURE() << Testi().join('\n').toStdString();
            d.reject();
        }
    });
    Menu("MOMENTODITRASPORTO1");
    EXPECT_EQ(rifiuti, QStringList{"Attenzione: la distanza non è corretta"});
    // The job's copies, the settings, the job untouched.
    EXPECT_TRUE(QFile::exists(StatoCAD.CartellaTemporanea + "CAVA.olt"));
    EXPECT_TRUE(QFile::exists(StatoCAD.CartellaTemporanea + "CAVA.olw"));
    EXPECT_EQ(ContenutoFile(GlobaliLavoro.CartellaLavori + "CAVA.vet"), vet);
    const FileIni ini(FileImpostazioniRilievo());
    // The default of -1 tells a missing key apart from the stored method 0.
    EXPECT_EQ(ini.LeggiIntero("Momento", "Metodo", -1), 0);
    EXPECT_EQ(ini.LeggiTesto("Momento", "LatoTri"), "1000");
    // One move drawn on "Momento", the triangles' sides on "Triangoli".
    const int momento = CercaLayer("Momento", StatoCAD.ListaLayer);
    const int triangoli = CercaLayer("Triangoli", StatoCAD.ListaLayer);
    ASSERT_GE(momento, 0);
    int mosse = 0, lati = 0;
    for (const auto& e : StatoCAD.ListaEntita) {
        if (e->Tipo != 'L')
            continue;
        if (e->Layer == momento) {
            ++mosse;
            // The ends of the line are the barycentres: (0 + 6 + 0) / 3 = 2 for the fill on the
            // west and (16 + 22 + 16) / 3 = 18 for the cut on the east. The line therefore runs
            // from fill to cut.
            EXPECT_DOUBLE_EQ(e->X1, 2);
            EXPECT_DOUBLE_EQ(e->X2, 18);
        }
        // Adds 1 when the comparison holds. Two triangles with three sides give 6, so the twins of
        // the second model are not drawn a second time.
        lati += e->Layer == triangoli;
    }
    EXPECT_EQ(mosse, 1);
    EXPECT_EQ(lati, 6);
    ASSERT_EQ(Ui.Editor.size(), 1);
    EXPECT_EQ(Ui.Editor[0].File, StatoCAD.CartellaTesti + "CAVA_Momento.txt");

    // Cancel: nothing runs.
    QuandoAperto<TFinMomentiTrasporto>([](TFinMomentiTrasporto& d) { d.AnnullaButton->click(); });
    Menu("MOMENTODITRASPORTO1");
    // The count is still the one left by the first run, so cancelling opened no second report.
    EXPECT_EQ(Ui.Editor.size(), 1);
}

TEST_F(FinMomentiTest, IlPianoPerTriangoliSceglieIColoriESalvaIlDisegno) {
    // The plan is saved as a drawing, so the folder is moved under the test's own directory and
    // created before the dialog runs.
    StatoCAD.CartellaDisegni = Cartella + "/Disegni/";
    ASSERT_TRUE(QDir().mkpath(StatoCAD.CartellaDisegni));
    QuandoAperto<TFinPlanimSterriRiporti>([&](TFinPlanimSterriRiporti& d) {
        EXPECT_EQ(d.windowTitle(), "Planimetria sterri e riporti - Media dei triangoli");
        EXPECT_FALSE(d.ImpClassi->isVisible());
        EXPECT_FALSE(d.TestiPlan->isVisible());
        EXPECT_EQ(d.ScalaTesti->currentText(), "1 : 2000");
        EXPECT_EQ(d.Decimali->currentText(), "3");
        EXPECT_EQ(ColoreBottone(d.Sterro), 65535);
        // The colour must be queued before the click, since the click itself asks the interface
        // for it.
        Ui.ColoriScelti.enqueue(0x00FF00);
        d.Sterro->click();
        EXPECT_EQ(ColoreBottone(d.Sterro), 0x00FF00);
        d.Strato2->setCurrentIndex(1);
        // A height that is no number is refused on Ok: the dialog stays.
        d.HTesto->setText("alto");
        // The refusal is checked twice: here by the dialog staying open, and after the menu call
        // by the message among the recorded texts. The valid height typed next lets the same
        // dialog go through.
        d.OkButton->click();
        EXPECT_TRUE(d.isVisible());
        d.HTesto->setText("1.8");
        d.OkButton->click();
        if (d.isVisible()) {
            ADD_FAILURE() << Testi().join('\n').toStdString();
            d.reject();
        }
    });
    Menu("VolumiPlanimSterriRiporti");
    EXPECT_TRUE(Testi().contains("Attenzione: L'altezza del testo non è corretta"));
    EXPECT_TRUE(QFile::exists(StatoCAD.CartellaDisegni + "SRM_CAVA.dxf"));
    // The default of 0 differs from the chosen colour, so the check passes only if the colour was
    // really stored.
    EXPECT_EQ(FileIni(FileImpostazioniRilievo()).LeggiIntero("Legenda", "ColSterro", 0), 0x00FF00);
    // Both conditions are evaluated before the addition, so an entity counts once when it has type
    // F and role E. The expected 2 matches the two triangles of the job.
    int facce = 0;
    for (const auto& e : StatoCAD.ListaEntita)
        facce += e->Tipo == 'F' && e->Ruolo == 'E';
    EXPECT_EQ(facce, 2);

    // The class plan hides the zero-line colour and offers the classes.
    QuandoAperto<TFinPlanimSterriRiporti>([](TFinPlanimSterriRiporti& d) {
        EXPECT_EQ(d.windowTitle(), "Planimetria sterri e riporti - Classi");
        EXPECT_FALSE(d.Passaggio->isVisible());
        EXPECT_TRUE(d.ImpClassi->isVisible());
        d.AnnullaButton->click();
    });
    Menu("PLANIMETRIASTERRIERIPORTIPERCLASSI1");
}
