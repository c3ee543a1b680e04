// The digital model drawing as the user reaches it: the D&TM menu items on the real main
// window, offscreen, the dialog driven; the checks of its numbers on leaving them and on "Ok"
// (nothing stored while one does not read), its refusals in order, and the stored values
// shown again.
#include "survey/dtm/TFinDisegnaModelloDigitale.h"

#include "foundation/CADGlobali.h"
#include "platform/FileIni.h"
#include "platform/InterfacciaScriptata.h"
#include "platform/Tabella.h"
#include "support/Ambiente.h"
#include "support/Dialoghi.h"
#include "support/FinestraDiProva.h"
#include "survey/base/ScelteRadioQt.h"
#include "survey/jobs/FunzioniDBase.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELLavori.h"
#include "survey/jobs/VELModelli.h"

#include <QAction>
#include <QButtonGroup>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>

namespace {

// The fixture builds job "CAVA" with two models, but its single triangle belongs to QUOTA1, so a
// test that expects faces must check the first row of the model list. The dialog is driven by
// handlers registered before it opens, and the outcome is read from the drawing, the returned
// settings and the settings file.
class FinModelloDigitaleTest : public TestConFinestra {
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
        while (ContaModelliTabella(punti) < 2)
            ASSERT_LT(AggiungiModelloPunti(punti, "CAVA", true, 0, QuotaSconosciuta), 0);
        // Used for both the point rows and the triangle, so that vertices P0, P1 and P2 lie
        // exactly on the points with the same names.
        const double xy[3][2] = {{0, 0}, {10, 0}, {0, 10}};
        for (int v = 0; v < 3; ++v) {
            const int r = punti.Aggiungi();
            punti.ScriviTesto(r, "NUM", QStringLiteral("P%1").arg(v));
            punti.ScriviReale(r, "EST", xy[v][0]);
            punti.ScriviReale(r, "NORD", xy[v][1]);
        }
        ASSERT_TRUE(punti.Chiudi());
        Tabella t;
        ASSERT_TRUE(t.Apri(File(".vet")));
        const int r = t.Aggiungi();
        for (int v = 0; v < 3; ++v) {
            const QString s = QString(QChar('A' + v));
            t.ScriviTesto(r, "VERTICE_" + s, QStringLiteral("P%1").arg(v));
            t.ScriviReale(r, "X" + s, xy[v][0]);
            t.ScriviReale(r, "Y" + s, xy[v][1]);
            // The vertices get 100, 101 and 102, so the base elevation of 100 used in the first
            // test is the lowest vertex.
            t.ScriviReale(r, "Z" + s, 100 + v);
        }
        t.ScriviTesto(r, "QUOTA", "QUOTA1");
        // Half of 10 by 10, the area of the right triangle written above.
        t.ScriviReale(r, "AREA", 50);
        ASSERT_TRUE(t.Chiudi());
    }
    static QString File(const char* estensione) {
        return GlobaliLavoro.CartellaLavori + "CAVA" + estensione;
    }
    void Menu(const char* nome) { Finestra->findChild<QAction*>(nome)->trigger(); }
    static int Facce() {
        int n = 0;
        for (const auto& e : StatoCAD.ListaEntita)
            n += e->Tipo == 'F' && e->Ruolo == 'E';
        return n;
    }
    // Types into the edit and leaves it as the user does.
    static void Scrivi(QLineEdit* campo, const QString& testo) {
        // setText does not emit editingFinished, so the signal is sent by hand once the new text
        // is in place. Tests that call setText alone therefore leave the checking to "Ok".
        campo->setText(testo);
        Q_EMIT campo->editingFinished();
    }

    InterfacciaScriptata Ui;
};

} // namespace

TEST_F(FinModelloDigitaleTest, DalMenuAlDisegno) {
    bool visto = false;
    QuandoAperto<TFinDisegnaModelloDigitale>([&](TFinDisegnaModelloDigitale& d) {
        visto = true;
        EXPECT_EQ(d.windowTitle(), "Disegna modello digitale");
        EXPECT_EQ(d.Deforma->text(), "1.00");
        // The sheet's list and its arrangement choices stay hidden for a single drawing, and the
        // test named Tavola expects the opposite for the lists.
        EXPECT_FALSE(d.ElencoQuoteTav->isVisible());
        EXPECT_FALSE(d.GruppoAffianca->isVisible());
        // Asserted before the rows are used, because item(0) is dereferenced right below.
        ASSERT_EQ(d.ElencoQuote->count(), 2);
        // Row 0 is QUOTA1, the model that owns the triangle. With row 1 left unchecked the list is
        // stored as "10".
        d.ElencoQuote->item(0)->setCheckState(Qt::Checked);
        d.QBase->setText("100");
        // A step of 1 divides the 10 by 10 extent finely enough to give faces. Their exact number
        // is left open and the test asks for more than zero.
        d.Passo->setText("1");
        d.GruppoFacce->button(1)->click();
        d.GruppoNuovoDisegno->button(1)->click();
        d.OkButton->click();
    });
    Menu("TriangoliDisegnaModDigit");
    EXPECT_TRUE(visto);
    EXPECT_GT(Facce(), 0);
    EXPECT_TRUE(QFile::exists(StatoCAD.CartellaDisegni + "GR_CAVA.dxf"));
    // The temporary file of the drawing must be gone by the time the menu call returns.
    EXPECT_FALSE(QFile::exists(StatoCAD.CartellaTemporanea + "ModDig.tmp"));
    const FileIni zov(FileImpostazioniRilievo());
    EXPECT_EQ(zov.LeggiTesto("MODELLO_DIGITALE", "Passo", ""), "1");
    EXPECT_EQ(zov.LeggiTesto("MODELLO_DIGITALE", "ElencoQuote", ""), "10");
    EXPECT_EQ(zov.LeggiIntero("MODELLO_DIGITALE", "TipoFacce", -1), 1);

    // Shown again: the stored values, the exaggeration back to 1.
    QuandoAperto<TFinDisegnaModelloDigitale>([&](TFinDisegnaModelloDigitale& d) {
        EXPECT_EQ(d.Passo->text(), "1");
        EXPECT_EQ(d.QBase->text(), "100");
        EXPECT_EQ(d.Deforma->text(), "1.00");
        EXPECT_EQ(d.ElencoQuote->item(0)->checkState(), Qt::Checked);
        EXPECT_EQ(d.ElencoQuote->item(1)->checkState(), Qt::Unchecked);
        EXPECT_EQ(d.GruppoFacce->checkedId(), 1);
        d.AnnullaButton->click();
    });
    // Called directly instead of through the menu, so that the return value can be seen: a
    // cancelled dialog gives 1.
    EXPECT_EQ(DisegnaModelloDigitale(255, 0), 1);
}

// Each edit is checked on leaving it: the message and the focus back; the exaggeration is
// rewritten in its plain form.
TEST_F(FinModelloDigitaleTest, ControlliDeiCampi) {
    QuandoAperto<TFinDisegnaModelloDigitale>([&](TFinDisegnaModelloDigitale& d) {
        // The table lives inside the handler because it points at the edits of this one dialog.
        const struct {
            QLineEdit* Campo;
            const char* Testo;
            const char* Messaggio;
        } casi[] = {
            {d.Passo, "0", "Attenzione: il passo della griglia deve essere maggiore di zero"},
            {d.Passo, "x", "Attenzione: il passo della griglia non è corretto"},
            {d.QBase, "a", "Attenzione: la quota base di riferimento non è corretta"},
            {d.Deforma, "b", "Attenzione: la deformazione non è corretta"},
        };
        for (const auto& c : casi) {
            // Cleared for each case, so that the size check proves that leaving the edit gives
            // exactly one message and not a second one when the focus comes back.
            Ui.Messaggi.clear();
            Scrivi(c.Campo, c.Testo);
            ASSERT_EQ(Ui.Messaggi.size(), 1) << c.Testo;
            EXPECT_EQ(Ui.Messaggi.last().Testo, QString::fromUtf8(c.Messaggio));
            EXPECT_EQ(d.focusWidget(), c.Campo) << c.Testo;
            // A valid number goes back in before the next case, so that the wrong text is not
            // checked again when the focus moves to another edit.
            c.Campo->setText("1");
        }
        // The spaces around the number and the trailing zero are dropped, so " 2.50 " becomes
        // "2.5".
        Scrivi(d.Deforma, " 2.50 ");
        EXPECT_EQ(d.Deforma->text(), "2.5");
        d.AnnullaButton->click();
    });
    EXPECT_EQ(MostraDisegnaModelloDigitale(false), std::nullopt);
}

// "Ok" refuses, in order, a number that does not read (nothing stored), then the missing
// face kind, layer kind and destination; each keeps the dialog open.
TEST_F(FinModelloDigitaleTest, RifiutiInOrdine) {
    // A settings file that does not exist counts as empty here and at the end, so the comparison
    // works whether or not the file was there before the dialog.
    const QByteArray prima = QFile::exists(FileImpostazioniRilievo())
                                 ? ContenutoFile(FileImpostazioniRilievo())
                                 : QByteArray();
    QStringList visti;
    QuandoAperto<TFinDisegnaModelloDigitale>([&](TFinDisegnaModelloDigitale& d) {
        // With no choice selected, each refusal shows up in turn as the choices are filled in one
        // at a time.
        for (QButtonGroup* g : {d.GruppoFacce, d.GruppoLayer, d.GruppoNuovoDisegno})
            SelezionaScelta(g, -1);
        // The messages are cleared before each click, so a refusal that said nothing would be
        // recorded as an empty string.
        const auto ok = [&] {
            Ui.Messaggi.clear();
            d.OkButton->click();
            visti << (Ui.Messaggi.isEmpty() ? QString() : Ui.Messaggi.last().Testo);
        };
        // Set without leaving the edit, so the refusal that follows comes from the check made by
        // "Ok" itself.
        d.Passo->setText("0");
        ok();
        d.Passo->setText("2");
        ok();
        d.GruppoFacce->button(0)->click();
        ok();
        d.GruppoLayer->button(0)->click();
        ok();
        EXPECT_TRUE(d.isVisible());
        d.AnnullaButton->click();
    });
    EXPECT_EQ(MostraDisegnaModelloDigitale(false), std::nullopt);
    EXPECT_EQ(visti,
              (QStringList{"Attenzione: il passo della griglia deve essere maggiore di zero",
                           "ATTENZIONE: E' necessario specificare il tipo di facce da disegnare "
                           "(triangolari o quadrate)!",
                           "ATTENZIONE: E' necessario specificare il tipo di layer!",
                           "ATTENZIONE: E' necessario specificare la destinazione del nuovo "
                           "disegno!"}));
    // The whole file is compared byte by byte, so a write to any section would be noticed, not
    // just one to the section of this dialog.
    EXPECT_EQ(QFile::exists(FileImpostazioniRilievo()) ? ContenutoFile(FileImpostazioniRilievo())
                                                       : QByteArray(),
              prima);
}

// The sheet: its own list and rows; a distance that does not read stops "Ok" before anything
// is stored; "Foglio" only while overlaid.
TEST_F(FinModelloDigitaleTest, Tavola) {
    QuandoAperto<TFinDisegnaModelloDigitale>([&](TFinDisegnaModelloDigitale& d) {
        EXPECT_FALSE(d.ElencoQuote->isVisible());
        EXPECT_TRUE(d.ElencoQuoteTav->isVisible());
        // Arrangement 0 uses the row fields and arrangement 1 uses "Foglio". The two sets of
        // controls exclude each other, so both directions are tried.
        d.GruppoGestione->button(0)->click();
        EXPECT_FALSE(d.FoglioButton->isEnabled());
        EXPECT_TRUE(d.DistRighe->isEnabled());
        d.GruppoGestione->button(1)->click();
        EXPECT_TRUE(d.FoglioButton->isEnabled());
        EXPECT_FALSE(d.DistRighe->isEnabled());
        // Back to arrangement 0, because the row distance tested next is disabled in the other
        // one.
        d.GruppoGestione->button(0)->click();
        // The second row is checked this time, which gives "01" in the settings and QUOTA2 in the
        // result.
        d.ElencoQuoteTav->item(1)->setCheckState(Qt::Checked);
        d.Passo->setText("1");
        d.GruppoFacce->button(0)->click();
        d.GruppoNuovoDisegno->button(1)->click();
        d.DistRighe->setText("venti");
        Ui.Messaggi.clear();
        d.OkButton->click();
        ASSERT_FALSE(Ui.Messaggi.isEmpty());
        EXPECT_EQ(Ui.Messaggi.last().Testo, "Attenzione: la distanza tra le righe non è corretta");
        // The step is valid and still must not be stored: one unreadable number holds back the
        // whole section.
        EXPECT_FALSE(FileIni(FileImpostazioniRilievo())
                         .LeggiTesto("TAVOLAMODELLO_DIGITALE", "Passo", "")
                         .size());
        // Corrected in the same dialog, which shows that a refusal leaves it usable and keeps the
        // other entries.
        d.DistRighe->setText("30");
        d.NumRighe->setValue(4);
        d.OkButton->click();
    });
    const std::optional<ImpostazioniModelloDigitale> i = MostraDisegnaModelloDigitale(true);
    // Asserted first, because the optional is dereferenced on the next line.
    ASSERT_TRUE(i);
    EXPECT_EQ(i->Modelli, QStringList{"QUOTA2"});
    const FileIni zov(FileImpostazioniRilievo());
    // The sheet has a section of its own, separate from the MODELLO_DIGITALE section of the single
    // drawing.
    EXPECT_EQ(zov.LeggiTesto("TAVOLAMODELLO_DIGITALE", "ElencoQuote", ""), "01");
    EXPECT_EQ(zov.LeggiReale("TAVOLAMODELLO_DIGITALE", "DistRighe", 0), 30);
    EXPECT_EQ(zov.LeggiIntero("TAVOLAMODELLO_DIGITALE", "NumRighe", 0), 4);
}
