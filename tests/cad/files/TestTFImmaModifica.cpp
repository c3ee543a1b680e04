// Picking pixels on a picture through the raster view and its magnifier.
#include "cad/files/CADImmaginiRaster.h"
#include "cad/files/TFImmaModifica.h"
#include "foundation/CADGlobali.h"
#include "support/Dialoghi.h"
#include "support/DisegnoVuoto.h"

#include <QGraphicsView>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace {

class SceltaPunti : public TestConDisegno {
  protected:
    // A 300 × 200 picture in the test's folder, loaded as image 0.
    QString Figura() {
        QImage figura(300, 200, QImage::Format_RGB32);
        figura.fill(qRgb(40, 80, 120));
        const QString file = CartellaProgramma + "figura.png";
        EXPECT_TRUE(figura.save(file));
        EXPECT_EQ(CaricaImmagine(file), 0);
        return file;
    }

    using Azione = std::function<void(TFImmaModifica&)>;

    // One action per round of the view, in order: each waits for its own showing.
    static void Turni(std::vector<Azione> azioni, size_t k = 0) {
        if (k >= azioni.size())
            return;
        QuandoAperto<TFImmaModifica>([azioni, k](TFImmaModifica& vista) {
            Turni(azioni, k + 1);
            azioni[k](vista);
        });
    }

    // A round that picks the magnifier's pixel at `punto` (-1: its far corner). (1, 1) lies on
    // the square's top-left pixel; QTest takes (0, 0) for the widget's centre.
    static Azione ClicNellaLente(QPoint punto) {
        return [punto](TFImmaModifica& vista) {
            ASSERT_TRUE(vista.Lente && vista.Lente->isVisible());
            const int lato = vista.Lente->MultiImg->height();
            const QPoint p = punto.x() < 0 ? QPoint(lato - 1, lato - 1) : punto;
            QTest::mouseClick(vista.Lente->MultiImg, Qt::LeftButton, {}, p);
        };
    }
};

// Three-point mode with P1 picked: the next clicks fill P2 and P3, then the view closes.
TEST_F(SceltaPunti, TrePuntiRiempitiInOrdine) {
    const QString file = Figura();
    auto& punti = StatoCAD.ListaImmagini[0]->PuntiCalPar;
    punti[0] = {"P1", 10, 20, 0, 0, 1};
    // The square stays 0, 0, 99, 99: the magnifier's corners.
    Turni({ClicNellaLente({1, 1}), ClicNellaLente({-1, -1})});
    ASSERT_TRUE(SelezionaPuntoImmagine(file, 0, false, 0));
    EXPECT_EQ(punti[0].XImmagine, 10);
    EXPECT_EQ(punti[1].XImmagine, 1);
    EXPECT_EQ(punti[1].YImmagine, 199);
    EXPECT_EQ(punti[1].Peso, 1);
    EXPECT_EQ(punti[2].XImmagine, 99);
    EXPECT_EQ(punti[2].YImmagine, 101);
    EXPECT_EQ(punti[2].Peso, 1);
}

// Closing the view from its title bar picks nothing; "Chiudi" ends the N-point picking.
TEST_F(SceltaPunti, ChiusuraSenzaSceltaNonPrendeNulla) {
    const QString file = Figura();
    Turni({[](TFImmaModifica& vista) {
        QTest::mouseMove(vista.Lente->MultiImg, QPoint(40, 40));
        vista.close();
    }});
    ASSERT_TRUE(SelezionaPuntoImmagine(file, 0, false, 0));
    for (const auto& p : StatoCAD.ListaImmagini[0]->PuntiCalPar)
        EXPECT_EQ(p.Peso, 0);

    std::vector<std::pair<int, int>> presi;
    Turni({ClicNellaLente({1, 1}), ClicNellaLente({1, 1}),
           [](TFImmaModifica& vista) { vista.Chiudi->click(); }});
    ASSERT_TRUE(SelezionaPuntoImmagine(file, 1, false, 0, [&](const PixelScelto& p) {
        presi.push_back({p.X, p.Y});
    }));
    EXPECT_EQ(presi, (std::vector<std::pair<int, int>>{{1, 199}, {1, 199}}));
}

TEST_F(SceltaPunti, VistaSoloPerGuardare) {
    const QString file = Figura();
    QuandoAperto<TFImmaModifica>([file](TFImmaModifica& vista) {
        EXPECT_EQ(vista.windowTitle(), file);
        EXPECT_FALSE(vista.ZoomIn->isHidden());
        EXPECT_EQ(vista.Lente, nullptr);
        vista.Zoom1a1Bt->click();
        vista.ZoomIn->click();
        EXPECT_DOUBLE_EQ(vista.PMImg->transform().m11(), 1.5);
        vista.ZoomOut->click();
        EXPECT_DOUBLE_EQ(vista.PMImg->transform().m11(), 1.125);
        vista.Chiudi->click();
    });
    MostraImmagineRaster(file);
}

} // namespace
