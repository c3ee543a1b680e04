// The general sheet as the user reaches it: the UTILITY menu item on the real main window,
// offscreen; the kinds' list reordered by a drop, the marks kept by kind when the dialog shows
// again in the initial order; a number that does not read stops "Ok" before anything is
// stored.
#include "survey/contours/TFinTavolaGenerale.h"

#include "foundation/CADGlobali.h"
#include "platform/FileIni.h"
#include "platform/InterfacciaScriptata.h"
#include "support/Ambiente.h"
#include "support/Dialoghi.h"
#include "support/FinestraDiProva.h"
#include "survey/jobs/FunzioniDBase.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELLavori.h"

#include <QAction>
#include <QButtonGroup>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>

namespace {

class FinTavolaGeneraleTest : public TestConFinestra {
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
    void Menu(const char* nome) { Finestra->findChild<QAction*>(nome)->trigger(); }
    static QStringList Voci(const TFinTavolaGenerale& d) {
        QStringList voci;
        for (int r = 0; r < d.ListaColonne->count(); ++r)
            voci << QString(d.ListaColonne->item(r)->checkState() == Qt::Checked ? "+" : "-") +
                        d.ListaColonne->item(r)->text();
        return voci;
    }

    InterfacciaScriptata Ui;
};

} // namespace

// "Modello Digitale [MD]" dragged to the top and "Ok": shown again, the list is back in its
// initial order with MD still ticked and no other mark changed.
TEST_F(FinTavolaGeneraleTest, TrascinaERiapri) {
    FileIni(FileImpostazioniRilievo()).ScriviTesto("TAVOLAGENERALE", "Colonne", "101001");
    QStringList prima, dopo;
    QuandoAperto<TFinTavolaGenerale>([&](TFinTavolaGenerale& d) {
        EXPECT_EQ(d.windowTitle(), "Disegna tavola generale");
        EXPECT_EQ(d.Tag, 1);
        prima = Voci(d);
        d.ListaColonne->setCurrentRow(5);
        d.ListaColonne->Sposta(5, 0);
        EXPECT_EQ(Voci(d).first(), "+Modello Digitale [MD]");
        d.ListaColonne->Sposta(1, -1); // below the last entry: to the end
        EXPECT_EQ(Voci(d).last(), "+Piano Quotato [PQ]");
        d.GruppoNuovoDisegno->button(1)->click();
        d.OkButton->click();
    });
    Menu("DISEGNATAVOLAGENERALE11");
    EXPECT_EQ(prima,
              (QStringList{"+Piano Quotato [PQ]", "-Punti-Cont-Disc [PCD]", "+Triangoli [TR]",
                           "-Curve di Livello [CL]", "-Facce [FC]", "+Modello Digitale [MD]"}));
    EXPECT_EQ(FileIni(FileImpostazioniRilievo()).LeggiTesto("TAVOLAGENERALE", "Colonne", ""),
              "101001");
    // No model ticked: nothing drawn, the sheet saved all the same.
    EXPECT_TRUE(QFile::exists(StatoCAD.CartellaDisegni + "TAV_GEN_CAVA.dxf"));
    QuandoAperto<TFinTavolaGenerale>([&](TFinTavolaGenerale& d) {
        EXPECT_EQ(d.Tag, 2);
        dopo = Voci(d);
        d.AnnullaButton->click();
    });
    Menu("DISEGNATAVOLAGENERALE21");
    EXPECT_EQ(dopo, prima);
}

// "Ok" with a distance that does not read: the message, the focus back, nothing stored.
TEST_F(FinTavolaGeneraleTest, NumeriPrimaDiScrivere) {
    QuandoAperto<TFinTavolaGenerale>([&](TFinTavolaGenerale& d) {
        d.GruppoGestione->button(0)->click();
        EXPECT_FALSE(d.FoglioButton->isEnabled());
        d.HTitolo->setText("alto");
        d.OkButton->click();
        ASSERT_FALSE(Ui.Messaggi.isEmpty());
        EXPECT_EQ(Ui.Messaggi.last().Testo, "Attenzione: l'altezza del titolo non è corretta");
        EXPECT_TRUE(d.isVisible());
        EXPECT_TRUE(
            FileIni(FileImpostazioniRilievo()).LeggiTesto("TAVOLAGENERALE", "Gestione").isEmpty());
        d.AnnullaButton->click();
    });
    MostraTavolaGenerale(1);
}
