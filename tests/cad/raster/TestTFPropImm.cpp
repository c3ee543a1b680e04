// The image manager driven through its widgets, and the two commands that open it.
#include "cad/raster/CADGestioneImmagini.h"
#include "cad/raster/CADImmaginiRaster.h"
#include "cad/raster/TFPropImm.h"
#include "cad/raster/TFRasterCalProi.h"
#include "foundation/CADGlobali.h"
#include "support/Ambiente.h"
#include "support/Dialoghi.h"
#include "support/DisegnoVuoto.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTest>

namespace {

QString Dato(const QString& nome) {
    return FileDatiTest("immagini/" + nome);
}

class GestioneImmagini : public TestConDisegno {
  protected:
    void SetUp() override {
        TestConDisegno::SetUp();
        UltimaSchedaPrima = TFPropImm::UltimaScheda();
        TFPropImm::UltimaScheda() = 0;
    }
    void TearDown() override {
        Finestra.reset();
        TFPropImm::UltimaScheda() = UltimaSchedaPrima;
        TestConDisegno::TearDown();
    }

    void Apri(int immagini, int scheda = 0) {
        for (int k = 0; k < immagini; ++k)
            ASSERT_GE(CaricaImmagine(Dato(k % 2 ? "quadri.bmp" : "quadri.png")).Indice, 0);
        Finestra = std::make_unique<TFPropImm>();
        Finestra->RicostruisciSchede(scheda);
        Finestra->show();
    }

    // Types a text into a field and leaves it with Enter.
    static void Scrivi(QLineEdit* campo, const QString& testo) {
        campo->setFocus();
        campo->clear();
        QTest::keyClicks(campo, testo);
        QTest::keyClick(campo, Qt::Key_Return);
    }

    std::unique_ptr<TFPropImm> Finestra;
    int UltimaSchedaPrima = 0;
};

TEST_F(GestioneImmagini, CampiRifiutatiTengonoIlValoreEIlFuoco) {
    Apri(1);
    InfoImmagini& im = *StatoCAD.ListaImmagini[0];
    im.ScalaE = 0.5;
    const struct {
        QLineEdit* Campo;
        const char* Testo;
        const char* Messaggio;
    } casi[] = {{Finestra->MoltX->lineEdit(), "0",
                 "Attenzione: il fattore moltiplicativo Est non e' corretto"},
                {Finestra->MoltX->lineEdit(), "-1",
                 "Attenzione: il fattore moltiplicativo Est non e' corretto"},
                {Finestra->MoltY->lineEdit(), "abc",
                 "Attenzione: il fattore moltiplicativo Nord non e' corretto"},
                {Finestra->Est, "x", "Attenzione: cordinata origine Est non corretta"},
                {Finestra->Nord, "1,2,3", "Attenzione: cordinata origine Nord non corretta"},
                {Finestra->Angolo->lineEdit(), "nord",
                 "Attenzione: l'angolo di rotazione non e' corretto"}};
    for (const auto& caso : casi) {
        Ui.Messaggi.clear();
        Scrivi(caso.Campo, caso.Testo);
        ASSERT_FALSE(Ui.Messaggi.isEmpty()) << caso.Testo;
        EXPECT_EQ(Ui.Messaggi.back().Testo, caso.Messaggio);
        EXPECT_TRUE(Finestra->focusWidget() == caso.Campo ||
                    Finestra->focusWidget() == caso.Campo->parentWidget())
            << caso.Testo;
    }
    EXPECT_EQ(im.ScalaE, 0.5);
    EXPECT_EQ(im.ScalaN, 1);
    EXPECT_EQ(im.OrigineE, 0);
    EXPECT_EQ(im.Rotazione, RotazioneImmagineDiritta);

    Ui.Messaggi.clear();
    Scrivi(Finestra->MoltY->lineEdit(), "1");
    Scrivi(Finestra->MoltX->lineEdit(), "2.5");
    Scrivi(Finestra->Est, "1500000.25");
    EXPECT_TRUE(Ui.Messaggi.isEmpty());
    EXPECT_EQ(im.ScalaE, 2.5);
    EXPECT_EQ(im.OrigineE, 1500000.25);
    EXPECT_EQ(Finestra->DimM->text(), "Dimensioni in metri (L x H): 17.50 x 5.00");
    EXPECT_EQ(Finestra->DimP->text(), "Dimensioni in pixel (L x H): 7 x 5");
}

TEST_F(GestioneImmagini, TrasparenzaScrittaEMostrata) {
    Apri(2);
    Scrivi(Finestra->Trasparenza->lineEdit(), "100");
    EXPECT_EQ(StatoCAD.ListaImmagini[0]->LivelloTrasparenza, 100);
    Finestra->TabControl1->setCurrentIndex(1);
    Finestra->TabControl1->setCurrentIndex(0);
    EXPECT_EQ(Finestra->Trasparenza->currentText(), "100");

    StatoCAD.ListaImmagini[1]->LivelloTrasparenza = 255;
    Finestra->TabControl1->setCurrentIndex(1);
    EXPECT_EQ(Finestra->Trasparenza->currentText(), "Trasparente");
    Finestra->OkButton->click();
    EXPECT_EQ(StatoCAD.ListaImmagini[1]->LivelloTrasparenza, 255);
    EXPECT_EQ(StatoCAD.ListaImmagini[0]->LivelloTrasparenza, 100);
    EXPECT_EQ(TFPropImm::UltimaScheda(), 1);

    const std::pair<const char*, int> testi[] = {
        {"opaca", 0}, {" Medio-Alta ", 171}, {"300", 300}, {"boh", 0}};
    for (const auto& [testo, livello] : testi)
        EXPECT_EQ(LivelloTrasparenzaDaTesto(testo), livello) << testo;
}

TEST_F(GestioneImmagini, EliminareLUltimaSchedaSelezionaLaPrecedente) {
    Apri(3, 2);
    EXPECT_EQ(Finestra->TabControl1->tabText(0), "Quadri");
    Ui.Risposte.enqueue(IDYES);
    Finestra->EliminaButton->click();
    EXPECT_EQ(StatoCAD.ListaImmagini.size(), 2u);
    EXPECT_EQ(Finestra->TabControl1->count(), 2);
    EXPECT_EQ(Finestra->TabControl1->currentIndex(), 1);

    Ui.Risposte.enqueue(IDYES);
    Finestra->Azzera->click();
    EXPECT_TRUE(StatoCAD.ListaImmagini.empty());
    EXPECT_EQ(Finestra->Titolo->text(), "NESSUNA IMMAGINE INSERITA!");
    EXPECT_TRUE(Finestra->EliminaButton->isHidden());
}

TEST_F(GestioneImmagini, ConCentoImmaginiNienteAltreInserzioni) {
    Apri(1);
    while (StatoCAD.ListaImmagini.size() < static_cast<size_t>(MaxImmagini))
        StatoCAD.ListaImmagini.push_back(
            std::make_unique<InfoImmagini>(*StatoCAD.ListaImmagini[0]));
    Finestra->RicostruisciSchede(0);
    EXPECT_FALSE(Finestra->Inserisci->isEnabled());
    EXPECT_FALSE(Finestra->Salva->isEnabled());
    Ui.FileScelti.enqueue(Dato("quadri.gif"));
    InserisciImmagine();
    EXPECT_TRUE(Ui.FileChiesti.isEmpty());
    EXPECT_EQ(StatoCAD.ListaImmagini.size(), static_cast<size_t>(MaxImmagini));
}

// Command 98 loads the chosen picture and shows the manager on it; its four-point button
// opens that calibration on the picture.
TEST_F(GestioneImmagini, ComandoInserisciApreIlGestore) {
    Ui.FileScelti.enqueue(Dato("quadri_due_pagine.tif"));
    QString titolo, calibrazione;
    int pagine = 0;
    QuandoAperto<TFPropImm>([&](TFPropImm& f) {
        titolo = f.Titolo->text();
        pagine = f.PagTif->maximum();
        QuandoAperto<TFRasterCalProi>([&](TFRasterCalProi& d) {
            calibrazione = d.windowTitle();
            d.Annulla->click();
        });
        f.CalibraProiettiva->click();
        f.OkButton->click();
    });
    InserisciImmagine();
    ASSERT_EQ(StatoCAD.ListaImmagini.size(), 1u);
    EXPECT_EQ(titolo, Dato("quadri_due_pagine.tif"));
    EXPECT_EQ(pagine, 2);
    ASSERT_EQ(Ui.FileChiesti.size(), 1);
    EXPECT_EQ(Ui.FileChiesti[0][0], "Inserisci Immagine");
    EXPECT_TRUE(Ui.FileChiesti[0][2].contains("*.tif") && Ui.FileChiesti[0][2].contains("*.TIF"));
    EXPECT_EQ(calibrazione, "Calibrazione proiettiva e bilineare per 4 punti");
    EXPECT_FALSE(Ui.Righe.join('\n').contains("Comando non ancora disponibile"));
}

// "Pagina TIF" 2 then Ok: the second page becomes the drawn picture, with its own size.
TEST_F(GestioneImmagini, PaginaTifScelta) {
    ASSERT_GE(CaricaImmagine(Dato("quadri_due_pagine.tif")).Indice, 0);
    Finestra = std::make_unique<TFPropImm>();
    Finestra->RicostruisciSchede(0);
    Finestra->show();
    EXPECT_TRUE(Finestra->PagTif->isEnabled());
    Finestra->PagTif->setValue(2);
    Finestra->OkButton->click();
    const InfoImmagini& im = *StatoCAD.ListaImmagini[0];
    EXPECT_EQ(im.Bitmap.size(), QSize(4, 3));
    EXPECT_EQ(im.Larghezza, 4);
    EXPECT_EQ(im.Altezza, 3);
    EXPECT_EQ(im.PaginaTif, 1);
}

} // namespace
