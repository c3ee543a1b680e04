// The parts every dialog shares: FormShow at the shows the program makes (every time, or once
// until the form lets it run again), never at a show of the window system; "Ok" and "Annulla"
// as the dialog asks for them, and the row at the foot in its order.
#include "forms/FinestraModuloQt.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QSignalSpy>
#include <QSpontaneKeyEvent>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class ModuloDiProva : public FinestraModulo {
  public:
    explicit ModuloDiProva(Apertura apertura = Apertura::OgniVolta,
                           const SceltaOkAnnulla& scelta = {})
        : FinestraModulo(nullptr, apertura) {
        Campo = new QLineEdit(this);
        CreaOkAnnulla(scelta);
        Extra = Pulsante(this, "Extra", "Foglio", "Impostazioni del foglio");
        Riga = RigaPulsanti({Extra});
        auto* colonna = new QVBoxLayout(this);
        colonna->addWidget(Campo);
        colonna->addLayout(Riga);
    }

    void FormShow() override { ++Riempita; }

    // A show that comes from the window system, as after a minimise.
    void MostraDalSistema() {
        // sendEvent would clear the mark: the event goes to the window's own handler.
        QShowEvent evento;
        QSpontaneKeyEvent::setSpontaneous(&evento);
        event(&evento);
    }

    void RiapriAllaProssima() { FormAperta = false; }

    int Riempita = 0;
    QLineEdit* Campo;
    QPushButton* Extra;
    QHBoxLayout* Riga;
};

} // namespace

TEST(FinestraModulo, FormShowAlleAperturePerModo) {
    using Apertura = ModuloDiProva::Apertura;
    struct Caso {
        const char* Nome;
        Apertura Modo;
        bool Riapri; // the form lets the next show fill it again
        int DopoPrimaApertura, DopoSecondaApertura;
    };
    const Caso casi[] = {
        {"ogni volta", Apertura::OgniVolta, false, 1, 2},
        {"una volta", Apertura::UnaVolta, false, 1, 1},
        {"una volta, riaperta dal modulo", Apertura::UnaVolta, true, 1, 2},
        {"dal chiamante", Apertura::DalChiamante, true, 0, 0},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.Nome);
        ModuloDiProva modulo(caso.Modo);
        EXPECT_EQ(modulo.Riempita, 0);
        modulo.show();
        EXPECT_EQ(modulo.Riempita, caso.DopoPrimaApertura);
        modulo.MostraDalSistema();
        EXPECT_EQ(modulo.Riempita, caso.DopoPrimaApertura);
        modulo.hide();
        if (caso.Riapri)
            modulo.RiapriAllaProssima();
        modulo.show();
        EXPECT_EQ(modulo.Riempita, caso.DopoSecondaApertura);
        modulo.hide();
    }
}

TEST(FinestraModulo, OkEAnnullaComeLiChiedeIlDialogo) {
    {
        ModuloDiProva modulo;
        EXPECT_EQ(modulo.OkButton->objectName(), "OkButton");
        EXPECT_EQ(modulo.OkButton->text(), "Ok");
        EXPECT_EQ(modulo.AnnullaButton->objectName(), "AnnullaButton");
        EXPECT_EQ(modulo.AnnullaButton->text(), "Annulla");
        EXPECT_TRUE(modulo.OkButton->isDefault());
        EXPECT_FALSE(modulo.OkButton->autoDefault());
        EXPECT_FALSE(modulo.AnnullaButton->autoDefault());
        // Enter in a field presses the default button; Annulla cancels.
        QSignalSpy ok(modulo.OkButton, &QPushButton::clicked);
        modulo.show();
        QTest::keyClick(modulo.Campo, Qt::Key_Return);
        EXPECT_EQ(ok.count(), 1);
        modulo.AnnullaButton->click();
        EXPECT_EQ(modulo.result(), QDialog::Rejected);
        EXPECT_FALSE(modulo.isVisible());
    }
    {
        ModuloDiProva modulo(ModuloDiProva::Apertura::OgniVolta,
                             {.Ok = "&OK",
                              .Annulla = "&Annulla",
                              .OkPredefinito = false,
                              .Invio = InvioPulsante::AncheAttivo,
                              .AnnullaRifiuta = false});
        EXPECT_EQ(modulo.OkButton->text(), "&OK");
        EXPECT_EQ(modulo.AnnullaButton->text(), "&Annulla");
        EXPECT_FALSE(modulo.OkButton->isDefault());
        EXPECT_TRUE(modulo.OkButton->autoDefault());
        EXPECT_TRUE(modulo.AnnullaButton->autoDefault());
        // Annulla is the dialog's to connect: the dialog stays.
        modulo.show();
        modulo.AnnullaButton->click();
        EXPECT_TRUE(modulo.isVisible());
        modulo.hide();
    }
}

TEST(FinestraModulo, RigaInFondoNellOrdine) {
    ModuloDiProva modulo;
    QHBoxLayout* riga = modulo.Riga;
    ASSERT_EQ(riga->count(), 4);
    EXPECT_EQ(riga->itemAt(0)->widget(), modulo.Extra);
    EXPECT_NE(riga->itemAt(1)->spacerItem(), nullptr);
    EXPECT_EQ(riga->itemAt(2)->widget(), modulo.OkButton);
    EXPECT_EQ(riga->itemAt(3)->widget(), modulo.AnnullaButton);
    EXPECT_EQ(modulo.Extra->text(), "Foglio");
    EXPECT_EQ(modulo.Extra->toolTip(), "Impostazioni del foglio");
    // The tab order is the order the controls were made in: the field, Ok, Annulla, Foglio.
    EXPECT_EQ(modulo.Campo->nextInFocusChain(), modulo.OkButton);
    EXPECT_EQ(modulo.OkButton->nextInFocusChain(), modulo.AnnullaButton);
    EXPECT_EQ(modulo.AnnullaButton->nextInFocusChain(), modulo.Extra);
}
