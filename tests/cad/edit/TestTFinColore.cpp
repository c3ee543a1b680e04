// "Gestore colore" driven through its widgets: codes typed on the palette page and on the RGB
// page, refused ones keeping the dialog open, the buttons by layer and by block, the palette
// cells and the spectrum; command 501 and the colour list's last item making the answer
// current through the toolbar's colour list, undone in one step.
#include "cad/edit/CADScegliColore.h"
#include "cad/edit/TFinColore.h"
#include "cad/kinds/CADFunzioniLinea.h"
#include "foundation/CADGlobali.h"
#include "foundation/Costanti.h"
#include "foundation/CreazioneFinestre.h"
#include "platform/Interfaccia.h"
#include "shell/CADCommandi.h"
#include "support/Dialoghi.h"
#include "support/FinestraDiProva.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace {

const QString Refuso = "Attenzione! Nome o valore del colore non valido.";

int Rgb(int r, int g, int b) {
    return r | (g << 8) | (b << 16);
}

class FinestraColoreTest : public TestComandiSulDisegno {
  protected:
    // Runs `azione` on the colour dialog as soon as it is up.
    static void AlColore(std::function<void(TFinColore*)> azione) {
        QuandoAppareDialogo([](QWidget* d) { return qobject_cast<TFinColore*>(d) != nullptr; },
                            [azione](QWidget* d) { azione(static_cast<TFinColore*>(d)); });
    }

    // OK pressed on a code that is refused: the text of the warning.
    static QString OkRifiutato(TFinColore* d) {
        QString testo;
        RispondiAlMessaggio(IDOK, &testo);
        d->OkButton->click();
        return testo;
    }

    // The generic picker on `iniziale` with a code typed on a page, then OK; a refused code
    // gives its warning in `avviso` and the dialog, still open, is cancelled.
    static std::optional<int> Scegli(int iniziale, int pagina, const QString& codice,
                                     bool rifiutato, QString& avviso, bool& apertoDopoOk) {
        AlColore([=, &avviso, &apertoDopoOk](TFinColore* d) {
            d->TN_Tab->setCurrentIndex(pagina);
            (pagina == 0 ? d->E_CodColore : d->E_CodColore2)->setText(codice);
            if (!rifiutato) {
                d->OkButton->click();
                return;
            }
            avviso = OkRifiutato(d);
            apertoDopoOk = d->isVisible();
            d->AnnullaButton->click();
        });
        int scelto = -7;
        if (!ScegliColore(iniziale, scelto, false, false)) {
            EXPECT_EQ(scelto, iniziale);
            return std::nullopt;
        }
        return scelto;
    }
};

} // namespace

TEST_F(FinestraColoreTest, CodiciAccettatiERifiutati) {
    const struct {
        int Pagina;
        const char* Codice;
        std::optional<int> Atteso;
    } casi[] = {
        {0, "bianco", Bianco},
        {0, "256", 0},
        {0, "7", Bianco},
        {0, "0", std::nullopt},
        {0, "abc", std::nullopt},
        {1, "10,20", std::nullopt},
        {1, "10,20,30", Rgb(10, 20, 30)},
    };
    for (const auto& c : casi) {
        QString avviso;
        bool aperto = false;
        EXPECT_EQ(Scegli(0x123456, c.Pagina, c.Codice, !c.Atteso, avviso, aperto), c.Atteso)
            << c.Codice;
        EXPECT_EQ(avviso, c.Atteso ? QString() : Refuso) << c.Codice;
        EXPECT_EQ(aperto, !c.Atteso) << c.Codice;
    }
}

TEST_F(FinestraColoreTest, AperturaSuDaBloccoSuUnColoreLiberoEAnnulla) {
    QString codice, avviso;
    bool aperto = false;
    AlColore([&](TFinColore* d) {
        codice = d->E_CodColore->text();
        avviso = OkRifiutato(d);
        aperto = d->isVisible();
        d->AnnullaButton->click();
    });
    int scelto = 0;
    EXPECT_FALSE(ScegliColore(ColoreDaBlocco, scelto, true, false));
    EXPECT_EQ(codice, "DaBlocco");
    EXPECT_EQ(avviso, Refuso);
    EXPECT_TRUE(aperto);
    EXPECT_EQ(scelto, ColoreDaBlocco);

    // A colour the palette lacks opens the RGB page with its channels; OK gives it back.
    int pagina = -1;
    QString canali;
    AlColore([&](TFinColore* d) {
        pagina = d->TN_Tab->currentIndex();
        canali = d->E_CodColore2->text();
        d->OkButton->click();
    });
    EXPECT_TRUE(ScegliColore(Rgb(1, 2, 3), scelto, false, false));
    EXPECT_EQ(pagina, 1);
    EXPECT_EQ(canali, "1,2,3");
    EXPECT_EQ(scelto, Rgb(1, 2, 3));

    // Annulla on either page: no colour.
    for (int p : {0, 1}) {
        AlColore([p](TFinColore* d) {
            d->TN_Tab->setCurrentIndex(p);
            d->AnnullaButton->click();
        });
        EXPECT_FALSE(ScegliColore(Bianco, scelto, true, true)) << p;
        EXPECT_EQ(scelto, Bianco);
    }
}

// The third column's top cell is 38; the by-layer button offered; the spectrum of base red
// picked in its middle; a hue of the strip makes the spectrum's base.
TEST_F(FinestraColoreTest, PaletteBottoniESpettro) {
    QString cella, daLayer;
    QColor campione, centro, sceltoSpettro, baseVerde;
    QString canali;
    AlColore([&](TFinColore* d) {
        QTest::mouseMove(d->PaletteGrande, d->PaletteGrande->Cella(2, 0).center());
        QTest::mouseClick(d->PaletteGrande, Qt::LeftButton, {},
                          d->PaletteGrande->Cella(2, 0).center());
        cella = d->E_CodColore->text();
        campione = d->ColoreSelezionato->palette().color(QPalette::Window);
        d->Bt_DaLayer->click();
        daLayer = d->E_CodColore->text();
        d->TN_Tab->setCurrentIndex(1);
        const QImage& spettro = d->Img_SpettroColori->Immagine;
        centro = spettro.pixelColor(spettro.width() / 2, spettro.height() / 2);
        const QPoint meta(spettro.width() / 2, spettro.height() / 2);
        QTest::mousePress(d->Img_SpettroColori, Qt::LeftButton, {}, meta);
        QTest::mouseRelease(d->Img_SpettroColori, Qt::LeftButton, {}, meta);
        canali = d->E_CodColore2->text();
        sceltoSpettro = d->ColoreSelezionato2->palette().color(QPalette::Window);
        // A third of the way down the strip: green, the right edge of the spectrum's top row.
        QTest::mousePress(d->Img_Gradazioni, Qt::LeftButton, {}, QPoint(10, 54));
        QTest::mouseRelease(d->Img_Gradazioni, Qt::LeftButton, {}, QPoint(10, 54));
        baseVerde = spettro.pixelColor(spettro.width() - 1, 0);
        d->OkButton->click();
    });
    int scelto = 0;
    EXPECT_TRUE(ScegliColore(Bianco, scelto, true, false));
    EXPECT_EQ(cella, "38");
    EXPECT_EQ(campione, QColor(79, 39, 0));
    EXPECT_EQ(daLayer, "DaLayer");
    EXPECT_EQ(centro, QColor(127, 63, 63));
    EXPECT_EQ(canali, "127,63,63");
    EXPECT_EQ(sceltoSpettro, QColor(127, 63, 63));
    EXPECT_EQ(baseVerde.green(), 255);
    EXPECT_LT(baseVerde.red(), 10);
    EXPECT_EQ(scelto, Rgb(127, 63, 63));
}

// "&Colore..." with palette 38: a new item "Colore 38" before the chooser, current; one undo
// gives the colour before. A free colour chosen twice from the list's last item is one item.
TEST_F(FinestraColoreTest, ColoreCorrenteDalMenuEDallElenco) {
    QComboBox* elenco = Finestra->ElencoColori;
    const int voci = elenco->count();
    AlColore([](TFinColore* d) {
        d->E_CodColore->setText("38");
        d->OkButton->click();
    });
    Menu("ImpostaColore");
    ASSERT_EQ(elenco->count(), voci + 1);
    EXPECT_EQ(elenco->itemText(voci - 1), "Colore 38");
    EXPECT_EQ(elenco->itemData(voci - 1).toString(), "79-39-0");
    EXPECT_EQ(elenco->itemText(voci), "Seleziona colore...");
    EXPECT_EQ(elenco->currentIndex(), voci - 1);
    EXPECT_EQ(StatoCAD.ColoreCorrente, Rgb(79, 39, 0));
    Menu("ModificaAnnulla");
    EXPECT_EQ(StatoCAD.ColoreCorrente, ColoreDaLayer);

    for (int volta = 0; volta < 2; ++volta) {
        AlColore([](TFinColore* d) {
            d->TN_Tab->setCurrentIndex(1);
            d->E_CodColore2->setText("1,2,3");
            d->OkButton->click();
        });
        elenco->setCurrentIndex(elenco->count() - 1);
        Q_EMIT elenco->activated(elenco->count() - 1);
        QApplication::processEvents();
    }
    EXPECT_EQ(elenco->count(), voci + 2);
    EXPECT_EQ(elenco->itemText(voci), "1,2,3");
    EXPECT_EQ(elenco->currentIndex(), voci);
    EXPECT_EQ(StatoCAD.ColoreCorrente, Rgb(1, 2, 3));

    // Annulla from the list: the item shown before comes back, nothing changes.
    elenco->setCurrentIndex(3);
    Q_EMIT elenco->activated(3);
    AlColore([](TFinColore* d) { d->AnnullaButton->click(); });
    Q_EMIT elenco->activated(elenco->count() - 1);
    QApplication::processEvents();
    EXPECT_EQ(StatoCAD.ColoreCorrente, Rgb(255, 255, 0));
    EXPECT_EQ(elenco->count(), voci + 2);
}

// A selection's colour shows in the list under the same labels, applied to nothing.
TEST_F(FinestraColoreTest, LaSelezioneAggiungeLeStesseEtichette) {
    CreaEntitaLinea(0, 10, 0, 40, 10, 0, {.Colore = Rgb(79, 39, 0)});
    CreaEntitaLinea(0, 20, 0, 40, 20, 0, {.Colore = Rgb(1, 2, 3)});
    const size_t operazioni = StatoCAD.ListaOperazioniAnnulla.size();
    QComboBox* elenco = Finestra->ElencoColori;
    const int voci = elenco->count();
    Clic(20, 10);
    EXPECT_EQ(elenco->itemText(voci - 1), "Colore 38");
    QTest::keyClick(Finestra->Comando, Qt::Key_Escape);
    Clic(20, 20);
    EXPECT_EQ(elenco->itemText(voci), "1,2,3");
    EXPECT_EQ(elenco->currentIndex(), voci);
    EXPECT_EQ(StatoCAD.ColoreCorrente, ColoreDaLayer);
    EXPECT_EQ(StatoCAD.ListaOperazioniAnnulla.size(), operazioni);
}

TEST_F(FinestraColoreTest, ColoreDelloSfondo3D) {
    QPushButton btColSfondo3D;
    CreaFinestra(FinColore);
    FinColore->ImpostaGestoreColore(false, false, Bianco);
    FinColore->E_CodColore->setText("rosso");
    FinColore->ImpostaColoreSfondo3D(&btColSfondo3D);
    EXPECT_EQ(btColSfondo3D.property("colore").toInt(), Rgb(255, 0, 0));
    EliminaFinestra(FinColore);
}
