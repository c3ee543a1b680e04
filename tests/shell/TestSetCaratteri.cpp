// "Set Di &Caratteri..." through the "Impo&sta" item of the real main window: the labels of
// each page, the paging limits, and the cells painted from a shape font by hand geometry.
#include "cad/tools/TFinSetCaratteri.h"
#include "foundation/CADGlobali.h"
#include "support/Dialoghi.h"
#include "support/FinestraDiProva.h"

#include <QImage>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

class SetCaratteriTest : public TestConFinestra {
  protected:
    void SetUp() override {
        TestConFinestra::SetUp();
        Avvia();
    }

    // A shape font of design height `sopra` whose "A" is one pen-down stroke 10 long at
    // 0 rad, current through a style of its own.
    static void FonteForme(int sopra) {
        auto fonte = std::make_unique<InfoFonte>();
        fonte->Nome = QStringLiteral("PROVA");
        fonte->Sopra = sopra;
        fonte->Forme['A'] = {{1, 10, 0}};
        StatoCAD.ListaFonti.push_back(std::move(fonte));
        const int numero = static_cast<int>(StatoCAD.ListaFonti.size());
        StatoCAD.StileTestoCorrente = AggiungiStileTesto(QStringLiteral("FORME%1").arg(sopra),
                                                         numero, StatoCAD.ListaStili, 0, 1);
    }

    void Apri(std::function<void(TFinSetCaratteri&)> azione) {
        QuandoAperto<TFinSetCaratteri>(std::move(azione));
        Finestra->findChild<QAction*>("OpzioniSetDiCaratteri")->trigger();
    }

    static QImage Cella(TFinSetCaratteri& d, int i) {
        return d.Car[static_cast<size_t>(i)]->grab().toImage();
    }

    static bool Nera(const QImage& cella) {
        for (int y = 0; y < cella.height(); ++y)
            for (int x = 0; x < cella.width(); ++x)
                if (cella.pixel(x, y) != qRgb(0, 0, 0))
                    return false;
        return true;
    }
};

} // namespace

// Code 65 is "A", 233 "Alt+0233"; five "Succ." reach 232..271, whose cells past 255 are black
// and unlabelled; a sixth "Succ." and "Prec." on the first page do nothing.
TEST_F(SetCaratteriTest, EtichettePagine) {
    FonteForme(10);
    Apri([](TFinSetCaratteri& d) {
        EXPECT_EQ(d.windowTitle(), "Set Caratteri: PROVA");
        EXPECT_EQ(d.Primo(), 32);
        d.PrecButton->click();
        EXPECT_EQ(d.Primo(), 32);
        EXPECT_EQ(d.Etichette[65 - 32]->text(), "A");
        EXPECT_EQ(d.Etichette[0]->text(), " ");
        for (int i = 0; i < 5; ++i)
            d.SuccButton->click();
        EXPECT_EQ(d.Primo(), 232);
        EXPECT_EQ(d.Etichette[1]->text(), "Alt+0233");
        EXPECT_EQ(d.Etichette[23]->text(), "Alt+0255");
        for (int i = 24; i < TFinSetCaratteri::Celle; ++i) {
            EXPECT_TRUE(d.Etichette[static_cast<size_t>(i)]->text().isEmpty()) << i;
            EXPECT_TRUE(Nera(Cella(d, i))) << i;
        }
        d.SuccButton->click();
        EXPECT_EQ(d.Primo(), 232);
        d.PrecButton->click();
        EXPECT_EQ(d.Primo(), 192);
        EXPECT_EQ(d.Etichette[0]->text(), "Alt+0192");
        d.ChiudiButton->click();
    });
}

// "A" of height 10 drawn 40 pixels to the design height: one line on row 50 from column 15
// to 55, white on black; a character without strokes and a font of height 0 leave the cell
// black.
TEST_F(SetCaratteriTest, CellaDaFonteAForme) {
    for (int sopra : {10, 0}) {
        FonteForme(sopra);
        Apri([sopra](TFinSetCaratteri& d) {
            const QImage a = Cella(d, 65 - 32);
            ASSERT_EQ(a.size(), QSize(70, 70));
            if (sopra == 0) {
                EXPECT_TRUE(Nera(a));
            } else {
                for (int x = 15; x <= 55; ++x)
                    EXPECT_EQ(a.pixel(x, 50), qRgb(255, 255, 255)) << x;
                EXPECT_EQ(a.pixel(14, 50), qRgb(0, 0, 0));
                EXPECT_EQ(a.pixel(56, 50), qRgb(0, 0, 0));
                EXPECT_EQ(a.pixel(30, 49), qRgb(0, 0, 0));
            }
            EXPECT_TRUE(Nera(Cella(d, 66 - 32)));
            EXPECT_EQ(d.Etichette[66 - 32]->text(), "B");
            d.ChiudiButton->click();
        });
    }
}
