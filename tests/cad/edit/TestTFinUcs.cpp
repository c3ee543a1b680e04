// "Imposta UCS" through the main window: the rotation typed and checked, or taken from a
// line or polyline of the drawing; the origin picked; the dialog back after every pick.
#include "cad/edit/TFinUcs.h"
#include "cad/kinds/CADFunzioniLinea.h"
#include "foundation/CADGlobali.h"
#include "platform/FileIni.h"
#include "platform/Interfaccia.h"
#include "support/Dialoghi.h"
#include "support/FinestraDiProva.h"

#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>
#include <numbers>

namespace {

class FinestraUcsTest : public TestComandiSulDisegno {
  protected:
    void SetUp() override {
        TestComandiSulDisegno::SetUp();
        // Gon, zero east, counter-clockwise.
        StatoCAD.FattoreAngoli = std::numbers::pi / 200;
        StatoCAD.DirezioneAngoli = 0;
        StatoCAD.SensoAngoli = 0;
        StatoCAD.PrecisioneAngoli = 3;
        StatoCAD.PrecisioneCoordinate = 4;
    }

    // Runs `azione` on the dialog as soon as it is up.
    static void AlDialogo(std::function<void(TFinUcs*)> azione) {
        QuandoAppareDialogo([](QWidget* d) { return qobject_cast<TFinUcs*>(d) != nullptr; },
                            [azione](QWidget* d) { azione(static_cast<TFinUcs*>(d)); });
    }

    // The message box the OK button raises, answered; its text.
    static QString Ok(TFinUcs* dialogo) {
        QString testo;
        RispondiAlMessaggio(IDOK, &testo);
        dialogo->OkButton->click();
        return testo;
    }

    // A polyline (0,0), (10,0), (10,10).
    static void Polilinea() {
        CreaTestaPolilinea({});
        const double vertici[][2] = {{0, 0}, {10, 0}, {10, 10}};
        for (const auto& v : vertici)
            AggiungiVerticePolilinea(v[0], v[1], 0, 0,
                                     static_cast<int>(StatoCAD.ListaEntita.size()), {});
    }
};

} // namespace

TEST_F(FinestraUcsTest, RotazioneControllataPrimaDiOgniScrittura) {
    StatoCAD.UcsRotazione = 12.5;
    StatoCAD.UcsOrigineX = 1500000.12345;
    bool controllato = false;
    AlDialogo([&](TFinUcs* d) {
        EXPECT_EQ(d->windowTitle(), "Imposta UCS");
        EXPECT_FALSE(d->GruppoOrigine->isVisible());
        EXPECT_FALSE(d->GruppoScala->isVisible());
        EXPECT_TRUE(d->GruppoRot->isVisible());
        EXPECT_EQ(d->edRot->text(), "12.500");
        // Origin and scales travel through unchanged, to the last digit.
        EXPECT_EQ(d->edOrigX->text(), "1500000.12345");
        d->edRot->setText("400.5");
        EXPECT_EQ(Ok(d), "Inserire un valore compreso tra 0 e 400");
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(d->focusWidget(), d->edRot);
        d->edRot->setText("x");
        EXPECT_EQ(Ok(d), "Valore non valido");
        EXPECT_EQ(d->focusWidget(), d->edRot);
        d->edRot->setText("10");
        d->edScalaX->setText("0");
        EXPECT_EQ(Ok(d), "Inserire un valore maggiore di 0");
        d->edScalaX->setText("1");
        d->edOrigZ->setText("x");
        EXPECT_EQ(Ok(d), "Valore non valido");
        EXPECT_TRUE(d->isVisible());
        // Nothing stored while a field is wrong.
        EXPECT_DOUBLE_EQ(StatoCAD.UcsRotazione, 12.5);
        d->edOrigZ->setText("3");
        d->edRot->setText("400");
        d->OkButton->click();
        EXPECT_EQ(d->edRot->text(), "0");
        controllato = true;
    });
    Menu("ImpostaUcs");
    ASSERT_TRUE(controllato);
    EXPECT_DOUBLE_EQ(StatoCAD.UcsRotazione, 0);
    EXPECT_DOUBLE_EQ(StatoCAD.UcsOrigineX, 1500000.12345);
    EXPECT_DOUBLE_EQ(StatoCAD.UcsOrigineZ, 3);
    const FileIni ini(Cartella + "CAD.INI");
    EXPECT_DOUBLE_EQ(ini.LeggiReale("UCS", "Rotazione", -1), 0);
    EXPECT_DOUBLE_EQ(ini.LeggiReale("UCS", "xOrigine", -1), 1500000.12345);
    EXPECT_DOUBLE_EQ(ini.LeggiReale("UCS", "zOrigine", -1), 3);
    for (const char* chiave : {"yOrigine", "xScala", "yScala", "zScala"})
        EXPECT_FALSE(ini.LeggiTesto("UCS", chiave, "").isEmpty()) << chiave;

    // "Annulla" stores nothing and the next showing starts from the stored values.
    AlDialogo([](TFinUcs* d) {
        d->edRot->setText("55");
        d->AnnullaButton->click();
    });
    Menu("ImpostaUcs");
    QString mostrata;
    AlDialogo([&](TFinUcs* d) {
        mostrata = d->edRot->text();
        d->AnnullaButton->click();
    });
    Menu("ImpostaUcs");
    EXPECT_EQ(mostrata, "0.000");
    EXPECT_DOUBLE_EQ(StatoCAD.UcsRotazione, 0);
}

// The rotation from the polyline's segment nearest the pick, even one parallel to an axis;
// the dialog is back with it, and back again after a cancelled pick.
TEST_F(FinestraUcsTest, RotazioneDaUnaPolilineaDelDisegno) {
    Polilinea();
    AlDialogo([](TFinUcs* d) { d->SelRot->click(); });
    Menu("ImpostaUcs");
    EXPECT_EQ(StatoComando.Comando, ComandoRotazioneUcs);
    EXPECT_EQ(Righe().last(),
              "IMPOSTA ROTAZIONE UCS: Selezionare la linea/polilinea di riferimento");
    QString letta;
    AlDialogo([&](TFinUcs* d) {
        letta = d->edRot->text();
        d->OkButton->click();
    });
    Clic(10, 5);
    EXPECT_EQ(letta, "100.000");
    EXPECT_TRUE(Righe().contains("Trovato: 1"));
    EXPECT_TRUE(Righe().contains("IMPOSTA ROTAZIONE UCS: Rotazione impostata correttamente"));
    EXPECT_EQ(StatoComando.Comando, 0);
    EXPECT_DOUBLE_EQ(StatoCAD.UcsRotazione, 100);
    EXPECT_EQ(StatoCAD.ContatoreSelezionati, 0);
    for (const auto& e : StatoCAD.ListaEntita)
        EXPECT_LE(e->MarcaSelezione, 0);

    // The right button cancels the pick; the dialog comes back all the same.
    AlDialogo([](TFinUcs* d) { d->SelRot->click(); });
    Menu("ImpostaUcs");
    bool tornato = false;
    AlDialogo([&](TFinUcs* d) {
        tornato = true;
        d->AnnullaButton->click();
    });
    Clic(50, 50, Qt::RightButton);
    EXPECT_TRUE(tornato);
    EXPECT_EQ(Righe().last(), "- Annullato -");
    EXPECT_EQ(StatoComando.Comando, 0);
}

// The origin: the clicked point, moved by object snap, in world coordinates.
TEST_F(FinestraUcsTest, OrigineScelta) {
    Polilinea();
    StatoCAD.ModiOsnap = 2; // end points
    AlDialogo([](TFinUcs* d) { d->SelOrig->click(); });
    Menu("ImpostaUcs");
    EXPECT_EQ(StatoComando.Comando, ComandoOrigineUcs);
    EXPECT_EQ(Righe().last(), "IMPOSTA ORIGINE UCS: Selezionare il punto di origine");
    QStringList origine;
    AlDialogo([&](TFinUcs* d) {
        origine = {d->edOrigX->text(), d->edOrigY->text(), d->edOrigZ->text()};
        d->OkButton->click();
    });
    Clic(10.5, 10.5);
    EXPECT_EQ(origine, (QStringList{"10.0000", "10.0000", "0.0000"}));
    EXPECT_EQ(Righe().last(), "IMPOSTA ORIGINE UCS: Punto di origine impostato correttamente");
    EXPECT_DOUBLE_EQ(StatoCAD.UcsOrigineX, 10);
    EXPECT_DOUBLE_EQ(StatoCAD.UcsOrigineY, 10);

    // Esc in the command line cancels the pick as the right button does.
    AlDialogo([](TFinUcs* d) { d->SelOrig->click(); });
    Menu("ImpostaUcs");
    bool tornato = false;
    AlDialogo([&](TFinUcs* d) {
        tornato = true;
        d->AnnullaButton->click();
    });
    QTest::keyClick(Finestra->Comando, Qt::Key_Escape);
    EXPECT_TRUE(tornato);
    EXPECT_EQ(StatoComando.Comando, 0);
    EXPECT_DOUBLE_EQ(StatoCAD.UcsOrigineX, 10);
}
