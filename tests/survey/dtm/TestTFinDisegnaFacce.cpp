// The faces drawing as the user reaches it: the D&TM menu items on the real main window,
// offscreen, the dialog driven; its refusals in order, the checks of the sheet's numbers
// before anything is stored, the class buttons, and the default classes of the sheet.
#include "survey/dtm/TFinClassi.h"
#include "survey/dtm/TFinDisegnaFacce.h"

#include "foundation/CADGlobali.h"
#include "platform/FileIni.h"
#include "platform/InterfacciaScriptata.h"
#include "platform/Tabella.h"
#include "support/Dialoghi.h"
#include "support/FinestraDiProva.h"
#include "survey/base/ScelteRadioQt.h"
#include "survey/jobs/FunzioniDBase.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELLavori.h"
#include "survey/jobs/VELModelli.h"

#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace {

// The fixture builds job "CAVA" with two elevation models, QUOTA1 and QUOTA2, and one triangle in
// each, so a plain drawing of both models gives exactly two faces. The tests then open the dialog
// through the menu or through MostraDisegnaFacce and read the result from the drawing, the
// settings file and the messages collected in Ui.
class FinDisegnaFacceTest : public TestConFinestra {
  protected:
    void SetUp() override {
        TestConFinestra::SetUp();
        Avvia();
        // Installed before the job is created, so that a message raised while the tables are being
        // built ends up in Ui as well.
        ImpostaInterfaccia(&Ui);
        // File() spells "CAVA" out again instead of reading this global, so the two must be
        // changed together.
        GlobaliLavoro.NomeLavoro = "CAVA";
        ASSERT_TRUE(QDir().mkpath(GlobaliLavoro.CartellaLavori));
        StatoCAD.CartellaDisegni = Cartella + "Disegni/";
        ASSERT_TRUE(QDir().mkpath(StatoCAD.CartellaDisegni));
        QString percorso = File(".VEW");
        ASSERT_EQ(CreaLavoro(nullptr, percorso), 0);
        Tabella punti;
        ASSERT_TRUE(punti.Apri(File(".vew")));
        // A return value of zero or more makes the assertion leave SetUp, so a model that cannot
        // be added does not keep the loop running.
        while (ContaModelliTabella(punti) < 2)
            ASSERT_LT(AggiungiModelloPunti(punti, "CAVA", true, 0, QuotaSconosciuta), 0);
        ASSERT_TRUE(punti.Chiudi());
        Tabella t;
        ASSERT_TRUE(t.Apri(File(".vet")));
        // Row m holds the vertex elevations of one model: QUOTA1 spans 100 to 120 and QUOTA2 spans
        // 90 to 95. The class tests below depend on these limits.
        const double z[2][3] = {{100, 110, 120}, {90, 95, 91}};
        for (int m = 0; m < 2; ++m) {
            const int r = t.Aggiungi();
            const double xy[3][2] = {{0, 0}, {10, 0}, {0, 10}};
            for (int v = 0; v < 3; ++v) {
                // Vertices 0, 1 and 2 become the suffixes A, B and C, which complete column names
                // such as VERTICE_A, XA, YA and ZA.
                const QString s = QString(QChar('A' + v));
                t.ScriviTesto(r, "VERTICE_" + s, QStringLiteral("P%1").arg(v));
                // The second triangle is moved 50 along X, so it covers 50 to 60 and does not
                // touch the first, which covers 0 to 10.
                t.ScriviReale(r, "X" + s, xy[v][0] + 50 * m);
                t.ScriviReale(r, "Y" + s, xy[v][1]);
                t.ScriviReale(r, "Z" + s, z[m][v]);
            }
            t.ScriviTesto(r, "QUOTA", QStringLiteral("QUOTA%1").arg(m + 1));
        }
        ASSERT_TRUE(t.Chiudi());
    }
    static QString File(const char* estensione) {
        return GlobaliLavoro.CartellaLavori + "CAVA" + estensione;
    }
    // The name must be the objectName of an action below the main window, because the pointer
    // found is used directly. The tests check the outcome straight after this call, so the
    // dialog's handler has to be registered before it.
    void Menu(const char* nome) { Finestra->findChild<QAction*>(nome)->trigger(); }
    // Each comparison adds 0 or 1, so entities of type 'F' with another role are left out of the
    // count.
    static int Facce() {
        int n = 0;
        for (const auto& e : StatoCAD.ListaEntita)
            n += e->Tipo == 'F' && e->Ruolo == 'E';
        return n;
    }

    // Messages pile up here until a test clears them, which matters wherever a test reads the
    // first or the last one.
    InterfacciaScriptata Ui;
};

} // namespace

TEST_F(FinDisegnaFacceTest, DalMenuAlDisegno) {
    // Set inside the handler: if the dialog never opened, the expectations in there would not run
    // and could not fail, so this flag is checked afterwards.
    bool visto = false;
    QuandoAperto<TFinDisegnaFacce>([&](TFinDisegnaFacce& d) {
        visto = true;
        EXPECT_EQ(d.Rotazione->text(), "0"); // across the sheet, in the user's radians
        EXPECT_TRUE(d.ColoreButton[ColoreUnico]->isVisible());
        d.GruppoColore->button(FacceOrografia)->click();
        EXPECT_FALSE(d.ColoreButton[ColoreUnico]->isVisible());
        EXPECT_TRUE(d.ColoreButton[ColoreQuotaMax]->isVisible());
        d.GruppoNuovoDisegno->button(1)->click();
        d.Rotazione->setText("0");
        d.OkButton->click();
    });
    Menu("TriangoliDisegnaFacce");
    EXPECT_TRUE(visto);
    EXPECT_EQ(Facce(), 2);
    EXPECT_TRUE(QFile::exists(StatoCAD.CartellaDisegni + "FC_CAVA.dxf"));
    // Opened after the dialog has closed, so that it reads what "Ok" stored. The defaults -1 and
    // "" differ from the expected values, so a key that was never written fails the test.
    const FileIni zov(FileImpostazioniRilievo());
    EXPECT_EQ(zov.LeggiIntero("DISEGNAFACCE", "Colorazione", -1), FacceOrografia);
    EXPECT_EQ(zov.LeggiTesto("TESTI-TRIANGOLI", "NumRotazione", ""), "0");
}

// The refusals of "Ok", in their order, each keeping the dialog open.
TEST_F(FinDisegnaFacceTest, RifiutiInOrdine) {
    QStringList visti;
    QuandoAperto<TFinDisegnaFacce>([&](TFinDisegnaFacce& d) {
        // Every choice is emptied first, so that a value proposed by the dialog cannot satisfy a
        // check. Each later step then supplies one missing choice and uncovers the next refusal.
        for (QButtonGroup* g : {d.GruppoDisegna, d.GruppoLayer, d.GruppoScalaTesti, d.GruppoColore,
                                d.GruppoNuovoDisegno})
            SelezionaScelta(g, -1);
        d.ElencoQuote->setCurrentIndex(-1);
        // The list is not cleared between clicks: a refusal without a message would record the
        // previous text again and break the comparison below.
        const auto ok = [&] {
            d.OkButton->click();
            visti << (Ui.Messaggi.isEmpty() ? QString() : Ui.Messaggi.last().Testo);
        };
        ok();
        d.GruppoDisegna->button(1)->click();
        ok();
        d.ElencoQuote->setCurrentIndex(0);
        ok();
        d.GruppoLayer->button(0)->click();
        ok();
        d.GruppoScalaTesti->button(0)->click();
        ok();
        d.GruppoColore->button(0)->click();
        ok();
        // The destination is still missing at the sixth click, so no "Ok" has been accepted by
        // this point.
        EXPECT_TRUE(d.isVisible());
        d.AnnullaButton->click();
    });
    EXPECT_EQ(MostraDisegnaFacce(false), std::nullopt);
    EXPECT_EQ(visti, (QStringList{"ATTENZIONE: E' necessario specificare quali entità disegnare!",
                                  "ATTENZIONE: E' necessario specificare uno strato/modello!",
                                  "ATTENZIONE: E' necessario specificare il tipo di layer!",
                                  "ATTENZIONE: E' necessario specificare una scala per i testi!",
                                  "ATTENZIONE: E' necessario specificare il tipo di colorazione!",
                                  "ATTENZIONE: E' necessario specificare la destinazione del nuovo "
                                  "disegno!"}));
    EXPECT_FALSE(FileIni(FileImpostazioniRilievo()).EsisteSezione("DISEGNAFACCE"));
}

// A number that does not read stops "Ok" before anything is stored, with the focus back on
// its field.
TEST_F(FinDisegnaFacceTest, NumeriErratiNonScrivonoNiente) {
    // The field is named by a pointer to member because each case opens a new dialog object.
    // Tavola is passed on to MostraDisegnaFacce and selects the sheet, where the row distance and
    // the title height are tested.
    struct Caso {
        bool Tavola;
        QLineEdit* TFinDisegnaFacce::*Campo;
        const char* Messaggio;
    };
    const Caso casi[] = {
        {false, &TFinDisegnaFacce::HTesto, "Attenzione: L'altezza del testo non è corretta"},
        {false, &TFinDisegnaFacce::Rotazione, "Attenzione: La rotazione del testo non è corretta"},
        {true, &TFinDisegnaFacce::DistRighe, "Attenzione: la distanza tra le righe non è corretta"},
        {true, &TFinDisegnaFacce::HTitolo, "Attenzione: l'altezza del titolo non è corretta"},
    };
    for (const Caso& caso : casi) {
        Ui.Messaggi.clear();
        bool rimasto = false;
        QuandoAperto<TFinDisegnaFacce>([&](TFinDisegnaFacce& d) {
            (d.*caso.Campo)->setText("abc");
            d.OkButton->click();
            // Read before "Annulla", while the dialog is still open and its focus can be asked
            // for.
            rimasto = d.isVisible() && d.focusWidget() == d.*caso.Campo;
            d.AnnullaButton->click();
        });
        EXPECT_EQ(MostraDisegnaFacce(caso.Tavola), std::nullopt);
        EXPECT_TRUE(rimasto) << caso.Messaggio;
        ASSERT_FALSE(Ui.Messaggi.isEmpty());
        EXPECT_EQ(Ui.Messaggi.first().Testo, QString::fromUtf8(caso.Messaggio));
        const FileIni zov(FileImpostazioniRilievo());
        // The cases share one settings file, so a section written by an earlier case would be
        // noticed in the later ones too.
        EXPECT_FALSE(zov.EsisteSezione("TAVOLAFACCE"));
        EXPECT_FALSE(zov.EsisteSezione("TESTI-TRIANGOLI"));
    }
}

// "Strato base" opens the elevation classes of the reference model over its range.
TEST_F(FinDisegnaFacceTest, ClassiDelloStratoBase) {
    QString titolo;
    double minimo = 0, massimo = 0;
    QuandoAperto<TFinDisegnaFacce>([&](TFinDisegnaFacce& d) {
        d.GruppoColore->button(FacceClassiQuota)->click();
        EXPECT_TRUE(d.ImpostaCQBase->isVisible());
        // The inner handler is registered before the click that opens the classes dialog, since
        // control returns from that click after the classes have been closed.
        QuandoAperto<TFinClassi>([&](TFinClassi& c) {
            titolo = c.windowTitle();
            minimo = c.Minimo();
            massimo = c.Massimo();
            c.Ok->click();
        });
        d.ImpostaCQBase->click();
        d.AnnullaButton->click();
    });
    EXPECT_EQ(MostraDisegnaFacce(false), std::nullopt);
    EXPECT_EQ(titolo, "Classi dello strato base per quota");
    // The limits are those of QUOTA1 alone: a range taken over both models would start at 90
    // instead of 100.
    EXPECT_EQ(minimo, 100);
    EXPECT_EQ(massimo, 120);
}

// The sheet makes the default classes of both elevation tables on "Ok" and draws each model
// with its legend.
TEST_F(FinDisegnaFacceTest, TavolaConClassiPredefinite) {
    QuandoAperto<TFinDisegnaFacce>([](TFinDisegnaFacce& d) {
        for (int r = 0; r < d.ElencoQuoteTav->count(); ++r)
            d.ElencoQuoteTav->item(r)->setCheckState(Qt::Checked);
        d.GruppoColore->button(FacceClassiQuota)->click();
        d.GruppoNuovoDisegno->button(1)->click();
        d.OkButton->click();
    });
    Menu("DISEGNATAVOLAFACCE1");
    // The base table starts at 100, the lowest vertex of QUOTA1, while the other starts at 90,
    // which belongs to QUOTA2.
    Tabella base, riferiti;
    ASSERT_TRUE(base.Apri(GlobaliLavoro.CartellaLavori + "CAVA_Q1.CLS"));
    ASSERT_TRUE(riferiti.Apri(GlobaliLavoro.CartellaLavori + "CAVA_Q2.CLS"));
    EXPECT_EQ(base.ContaRecord(), 10);
    EXPECT_EQ(base.LeggiReale(0, "MINIMO"), 100);
    EXPECT_EQ(riferiti.LeggiReale(0, "MINIMO"), 90);
    // The two triangles account for two faces, so a larger count needs the faces of the legends.
    EXPECT_GT(Facce(), 2);
    EXPECT_TRUE(QFile::exists(StatoCAD.CartellaDisegni + "TAV_FC_CAVA.dxf"));
    // The list is stored as one character per row, so two checked models give "11".
    EXPECT_EQ(FileIni(FileImpostazioniRilievo()).LeggiTesto("TAVOLAFACCE", "ElencoQuote", ""),
              "11");
}
