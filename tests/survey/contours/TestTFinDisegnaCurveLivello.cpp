// "Disegna curve di livello" on the main window, offscreen: what Ok stores and draws, the
// refused interval, and the elevation tools driven by clicks and keys on the main window.
#include "survey/contours/TFinDisegnaCurveLivello.h"

#include "cad/kinds/CADFunzioniLinea.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADRigenera.h"
#include "foundation/CADUndo.h"
#include "platform/FileIni.h"
#include "platform/InterfacciaScriptata.h"
#include "platform/Tabella.h"
#include "support/Dialoghi.h"
#include "support/FinestraDiProva.h"
#include "survey/contours/TFinElevaAssegnaQuote.h"
#include "survey/contours/VELCurveQuote.h"
#include "survey/jobs/FunzioniDBase.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELLavori.h"

#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include <cmath>
#include <numbers>

namespace {

// Drives the contour and elevation dialogs from the main window's menu, on a job "CAVA" created
// afresh for each test. Apri arms a callback, fires the menu entry and lets the callback fill in
// and close the dialog; the test then looks at the settings file, the drawing and the running
// command. Messages and colour choices go through the scripted interface Ui, whose answers must be
// queued before the dialog asks for them. The job's folder and name are globals, set in SetUp and
// cleared in TearDown.
class FinCurveTest : public TestComandiSulDisegno {
  protected:
    void SetUp() override {
        TestComandiSulDisegno::SetUp();
        ImpostaInterfaccia(&Ui);
        GlobaliLavoro.CartellaLavori = Cartella + "Dati/";
        GlobaliLavoro.NomeLavoro = "CAVA";
        StatoCAD.CartellaDisegni = Cartella + "Disegni/";
        // Both folders must exist before use: the job's tables are created in the first, and the
        // contour drawing is written to the second.
        ASSERT_TRUE(QDir().mkpath(GlobaliLavoro.CartellaLavori));
        ASSERT_TRUE(QDir().mkpath(StatoCAD.CartellaDisegni));
        QString percorso = GlobaliLavoro.CartellaLavori + "CAVA.VEW";
        ASSERT_EQ(CreaLavoro(nullptr, percorso), 0);
    }
    void TearDown() override {
        // The job's globals outlive the fixture; resetting them keeps the next test from starting
        // with this folder and name.
        GlobaliLavoro = TGlobaliLavoro{};
        TestComandiSulDisegno::TearDown();
    }

    // Builds a new object at each call, so a check made after Ok does not lean on one opened
    // before the dialog wrote its values.
    static FileIni Zov() { return FileIni(FileImpostazioniRilievo()); }

    // A cone of 16 facets round (0, 0): apex 110, base 100 at radius 20.
    static void Cono() {
        // Needs the job made in SetUp, as it opens the existing triangle table and appends to it.
        Tabella t;
        ASSERT_TRUE(t.Apri(GlobaliLavoro.CartellaLavori + "CAVA.vet"));
        for (int i = 0; i < 16; ++i) {
            // Facet i spans the angles i and i + 1 sixteenths of a turn; the last one ends at the
            // full turn, where the ring closes on the first.
            const double a = 2 * std::numbers::pi * i / 16, b = 2 * std::numbers::pi * (i + 1) / 16;
            const double x[3] = {0, 20 * std::cos(a), 20 * std::cos(b)};
            const double y[3] = {0, 20 * std::sin(a), 20 * std::sin(b)};
            const double z[3] = {110, 100, 100};
            const int r = t.Aggiungi();
            t.ScriviTesto(r, "QUOTA", "QUOTA1");
            // The vertex letter completes the field names: k = 0 fills XA, YA and ZA, k = 2 fills
            // XC, YC and ZC.
            for (int k = 0; k < 3; ++k) {
                const QString l(QChar(u'A' + k));
                t.ScriviReale(r, "X" + l, x[k]);
                t.ScriviReale(r, "Y" + l, y[k]);
                t.ScriviReale(r, "Z" + l, z[k]);
            }
        }
        ASSERT_TRUE(t.Chiudi());
    }

    // `azione` runs while Menu is still executing, so it has to close the dialog itself, with Ok
    // or Annulla. The callback has to be armed before Menu, which would otherwise open the dialog
    // with nobody to answer it.
    template <class T> void Apri(const char* voce, std::function<void(T&)> azione) {
        bool aperto = false;
        QuandoAppareDialogo([](QWidget* d) { return qobject_cast<T*>(d) != nullptr; },
                            [&](QWidget* d) {
                                aperto = true;
                                azione(*qobject_cast<T*>(d));
                            });
        Menu(voce);
        // Without this check, a menu entry that opened no dialog of type T would skip the
        // expectations inside `azione` unnoticed.
        EXPECT_TRUE(aperto);
    }

    // Counts heads only (Ruolo 'E'), so a polyline counts once however many vertices follow it.
    static int Teste(const QString& layer) {
        int n = 0;
        for (const auto& e : StatoCAD.ListaEntita)
            if (e->Ruolo == 'E' && StatoCAD.ListaLayer[size_t(e->Layer)]->Nome == layer)
                ++n;
        return n;
    }

    InterfacciaScriptata Ui;
};

} // namespace

TEST_F(FinCurveTest, OkScriveLeImpostazioniEDisegnaLeCurveDelModello) {
    // The triangles must be in the table before Ok, which computes the contours from them.
    Cono();
    Apri<TFinDisegnaCurveLivello>("CurLivDisegnaCurveLivello", [](TFinDisegnaCurveLivello& d) {
        EXPECT_EQ(d.windowTitle(), "Disegna curve di livello");
        EXPECT_FALSE(d.GruppoQuote->isVisible());
        EXPECT_EQ(d.ElencoQuote->currentText(), "QUOTA1");
        // Clicking the buttons, rather than setting them checked, also runs the handlers that
        // enable the dependent groups, such as the label settings checked just below.
        d.GruppoDisegna.Gruppo->button(1)->click();
        d.GruppoEntita.Gruppo->button(1)->click();
        d.GruppoLayer.Gruppo->button(1)->click();
        EXPECT_TRUE(d.GruppoTestiQuote->isEnabled());
        d.Equidistanza->setText("2");
        d.Quote.HTesto->setText("2.5");
        d.Quote.PosizioneEstSopraSotto->setChecked(true);
        d.OkButton->click();
    });
    EXPECT_EQ(Zov().LeggiTesto("DISEGNACURVE", "Equidistanza"), "2");
    EXPECT_EQ(Zov().LeggiTesto("DISEGNACURVE", "Entita"), "1");
    EXPECT_EQ(Zov().LeggiTesto("DISEGNACURVE", "TuttiStrati"), "1");
    EXPECT_EQ(Zov().LeggiTesto("DISEGNACURVE", "UltimoStrato"), "QUOTA1");
    // The dialog's untouched values are stored as well: no step here sets this colour.
    EXPECT_EQ(Zov().LeggiTesto("DISEGNACURVE", "ColQMax"), "255");
    EXPECT_EQ(Zov().LeggiTesto("TESTI-CURVE", "QuotaHTesto"), "2.5");
    EXPECT_EQ(Zov().LeggiTesto("TESTI-CURVE", "QuotaPosiz"), "1");
    // Levels 102 to 110 (110 a small ring round the apex), each with two labels.
    EXPECT_EQ(Teste("CL_QUOTA1") + Teste("CL2_QUOTA1"), 5);
    // Interval 2 between 100 and 110 gives the levels 102, 104, 106, 108 and 110; two labels on
    // each make 10.
    EXPECT_EQ(Teste("QCL_QUOTA1"), 2 * 5);
    // The file's name is built from the job's name.
    EXPECT_TRUE(QFile::exists(StatoCAD.CartellaDisegni + "CL_CAVA.dxf"));
}

TEST_F(FinCurveTest, UnEquidistanzaNullaERifiutataEIlCampoRiprendeIlFuoco) {
    Apri<TFinDisegnaCurveLivello>("CurLivDisegnaCurveLivello", [&](TFinDisegnaCurveLivello& d) {
        d.Equidistanza->setText("0");
        // "0" is a number but not a positive one, while "x" below is not a number: each has its
        // own message.
        EXPECT_FALSE(d.EquidistanzaExit());
        ASSERT_EQ(Ui.Messaggi.size(), 1);
        EXPECT_EQ(Ui.Messaggi[0].Testo, "Attenzione: l'equidistanza deve essere maggiore di zero");
        EXPECT_EQ(d.focusWidget(), d.Equidistanza);
        d.Equidistanza->setText("x");
        d.OkButton->click();
        // Ok with a bad interval leaves the dialog open, so Annulla is needed to end it.
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(Ui.Messaggi.last().Testo, "Attenzione: l'equidistanza non è corretta");
        d.AnnullaButton->click();
    });
    // Neither the refused Ok nor Annulla may leave settings behind, not even the section's
    // heading.
    EXPECT_FALSE(Zov().EsisteSezione("DISEGNACURVE"));
}

TEST_F(FinCurveTest, LaTavolaMostraIModelliDaSpuntare) {
    // Must be written before the dialog opens, since it is read to decide which models start
    // checked. The new job has a single model, hence one item.
    Zov().ScriviTesto("TAVOLACURVE", "ElencoQuote", "1");
    Apri<TFinDisegnaCurveLivello>("DISEGNATAVOLACURVELIVELLO1", [](TFinDisegnaCurveLivello& d) {
        EXPECT_FALSE(d.GruppoDisegna.Box->isVisible());
        ASSERT_EQ(d.ElencoQuoteTav->count(), 1);
        EXPECT_EQ(d.ElencoQuoteTav->item(0)->checkState(), Qt::Checked);
        EXPECT_FALSE(d.FoglioButton->isEnabled());
        // The second choice in this group swaps what is available: the sheet button becomes usable
        // and the side-by-side group is switched off.
        d.GruppoGestione.Gruppo->button(1)->click();
        EXPECT_TRUE(d.FoglioButton->isEnabled());
        EXPECT_FALSE(d.GruppoAffianca->isEnabled());
        d.AnnullaButton->click();
    });
}

TEST_F(FinCurveTest, AssegnaQuoteDalMenuConClicEInvioSullaFinestra) {
    // Two polylines across the view at y 20 and 40.
    for (double y : {20.0, 40.0}) {
        // Vertices belong to the head that comes before them in the list, so each is inserted at
        // the current end, after its own head.
        CreaTestaPolilinea({});
        for (double x : {10.0, 60.0})
            AggiungiVerticePolilinea(x, y, 0, 0, int(StatoCAD.ListaEntita.size()), {});
    }
    // The polylines were added straight to the list; the view is regenerated before they are
    // picked with the mouse.
    RigeneraDisegno(true);
    Apri<TFinElevaAssegnaQuote>("CurLivAssegnaQuote", [](TFinElevaAssegnaQuote& d) {
        EXPECT_EQ(d.TitQuota->text(), "Quota di partenza:");
        EXPECT_TRUE(d.EquiDist->isVisible());
        d.Quota->setText("100");
        d.EquiDist->setText("5");
        d.OkButton->click();
    });
    EXPECT_EQ(StatoCAD.StatoComando.Comando, ComandoAssegnaQuote);
    // Each click falls on a polyline and the empty entry confirms it. The first takes the starting
    // elevation, 100, and the second 100 + 5 = 105.
    Clic(30, 20);
    Digita("");
    Clic(30, 40);
    Digita("");
    const auto& lista = StatoCAD.ListaEntita;
    // Keyed by the Y of the first vertex, the row right after the head, which identifies the
    // polyline. The loop stops one row early so that r + 1 stays inside the list.
    std::map<double, double> quote;
    for (size_t r = 0; r + 1 < lista.size(); ++r)
        if (lista[r]->Ruolo == 'E' && lista[r]->Tipo == 'O')
            quote[lista[r + 1]->Y1] = lista[r + 1]->Z1;
    EXPECT_EQ(quote[20], 100);
    EXPECT_EQ(quote[40], 105);
    // The command stays active after each assignment, ready for another polyline, until the right
    // button ends it.
    Clic(30, 30, Qt::RightButton);
    EXPECT_EQ(StatoCAD.StatoComando.Comando, 0);
    EXPECT_EQ(Zov().LeggiTesto("ELEVA_ASSEGNA_QUOTE", "QuotaPartenza"), "100");
}

TEST_F(FinCurveTest, ElevaRifiutaUnaQuotaNonNumericaEAnnullaNonAvviaNulla) {
    // The same dialog class serves both commands; for this one the title changes and the interval
    // field is hidden, as a single elevation is applied.
    Apri<TFinElevaAssegnaQuote>("CurLivEleva", [&](TFinElevaAssegnaQuote& d) {
        EXPECT_EQ(d.TitQuota->text(), "Nuova quota:");
        EXPECT_FALSE(d.EquiDist->isVisible());
        d.Quota->setText("cento");
        EXPECT_FALSE(d.QuotaExit());
        ASSERT_EQ(Ui.Messaggi.size(), 1);
        EXPECT_EQ(Ui.Messaggi[0].Testo, "Attenzione: la quota non è valida");
        EXPECT_EQ(d.focusWidget(), d.Quota);
        d.AnnullaButton->click();
    });
    // Annulla must leave no command waiting for clicks on the drawing.
    EXPECT_EQ(StatoCAD.StatoComando.Comando, 0);
    EXPECT_FALSE(Zov().EsisteSezione("ELEVA_ASSEGNA_QUOTE"));
}

TEST_F(FinCurveTest, IlPulsanteColoreTieneIlColoreScelto) {
    // Answers are used in the order of the requests: the first click gets 0x0000FF, stored as
    // decimal 255, and the second gets a cancelled choice.
    Ui.ColoriScelti.enqueue(0x0000FF);
    Ui.ColoriScelti.enqueue(std::nullopt);
    Apri<TFinDisegnaCurveLivello>("CurLivDisegnaCurveLivello", [](TFinDisegnaCurveLivello& d) {
        d.ColDaLay->click();
        d.ColEvid->click(); // cancelled: the colour stays
        d.OkButton->click();
    });
    EXPECT_EQ(Zov().LeggiTesto("DISEGNACURVE", "ColDaLay"), "255");
    // 16777215 is 0xFFFFFF, the colour the button already had.
    EXPECT_EQ(Zov().LeggiTesto("DISEGNACURVE", "ColEvid"), "16777215");
    // The cancelled request is recorded too, so there are two; the first was opened on the
    // button's own colour, 65280, which is 0x00FF00.
    ASSERT_EQ(Ui.RichiesteColore.size(), 2);
    EXPECT_EQ(Ui.RichiesteColore[0].Iniziale, 65280);
    EXPECT_FALSE(Ui.RichiesteColore[0].DaLayer);
}
