// Picking pixels on a picture through the raster view and its magnifier.
#include "cad/raster/CADImmaginiRaster.h"
#include "cad/raster/TFImmaModifica.h"
#include "foundation/CADGlobali.h"
#include "support/Dialoghi.h"
#include "support/DisegnoVuoto.h"

#include <QGraphicsView>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QWindow>

namespace {

class SceltaPunti : public TestConDisegno {
  protected:
    // A 300 × 200 picture in the test's folder, loaded as image 0.
    QString Figura() {
        QImage figura(300, 200, QImage::Format_RGB32);
        figura.fill(qRgb(40, 80, 120));
        const QString file = CartellaProgramma + "figura.png";
        EXPECT_TRUE(figura.save(file));
        EXPECT_EQ(CaricaImmagine(file).Indice, 0);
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
            // Over the view, and off the square it enlarges.
            EXPECT_EQ(vista.Lente->windowHandle()->transientParent(), vista.windowHandle());
            const QPoint scelto = vista.PMImg->viewport()->mapToGlobal(
                vista.PMImg->mapFromScene(QRectF(vista.RettangoloIngrandito).center()));
            EXPECT_FALSE(vista.Lente->frameGeometry().contains(scelto));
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

// The points already entered are marked in yellow on the view's picture, the magnifier's
// stays plain: P1 of the image by its name in mode 0; in the four-point mode the pixel picked
// in the first round gets its cross in the second (bars 5a long and a thick around it).
TEST_F(SceltaPunti, PuntiGiaInseritiSegnati) {
    const QString file = Figura();
    const auto giallo = [](const QImage& figura, const QRect& zona) {
        for (int y = zona.top(); y <= zona.bottom(); ++y)
            for (int x = zona.left(); x <= zona.right(); ++x)
                if (figura.valid(x, y) && figura.pixel(x, y) == qRgb(255, 255, 0))
                    return true;
        return false;
    };
    StatoCAD.ListaImmagini[0]->PuntiCalPar[0] = {"P1", 150, 100, 0, 0, 1};
    bool nome = false, altrove = true, lente = true;
    Turni({[&](TFImmaModifica& vista) {
        const QImage vista1 = vista.Mostrata();
        // The name's text stands on the point (column 150, row 200 - 100), up and right.
        nome = giallo(vista1, QRect(150, 80, 60, 21));
        altrove = giallo(vista1, QRect(0, 0, 140, 200)) || giallo(vista1, QRect(0, 105, 300, 95));
        lente = giallo(vista.Lente->MultiImg->pixmap().toImage(), QRect(0, 0, 100, 100));
        vista.Chiudi->click();
    }});
    ASSERT_TRUE(SelezionaPuntoImmagine(file, 0, false, 0));
    EXPECT_TRUE(nome);
    EXPECT_FALSE(altrove);
    EXPECT_FALSE(lente);

    std::vector<PuntoSegnato> griglia;
    bool primo = true;
    int a = 0;
    QImage seconda;
    QStringList titoli;
    Turni({[&](TFImmaModifica& vista) {
               titoli << vista.windowTitle();
               primo = giallo(vista.Mostrata(), QRect(0, 0, 300, 200));
               // The magnifier's pixel (1, 1) is the picture's (1, 199): row 1 from the top.
               ClicNellaLente({1, 1})(vista);
           },
           [&](TFImmaModifica& vista) {
               a = std::max(
                   1, static_cast<int>(std::lround(200.0 / vista.PMImg->viewport()->height() * 2)));
               seconda = vista.Mostrata();
               titoli << vista.windowTitle();
               vista.Chiudi->click();
           }});
    ASSERT_TRUE(SelezionaPuntoImmagine(
        file, 2, false, 0,
        [&](const PixelScelto& p) {
            griglia.push_back({"A", p.X, p.Y});
        },
        [&] { return griglia; }, [&] { return griglia.empty() ? "A" : "B"; }));
    ASSERT_EQ(griglia.size(), 1u);
    // Each round's caption names the row its pick fills, in place of the previous one.
    const QString titolo = "Selezionare la parte da ingrandire: - " + file;
    EXPECT_EQ(titoli,
              QStringList({titolo + " [Inserimento punto A]", titolo + " [Inserimento punto B]"}));
    EXPECT_FALSE(primo);
    ASSERT_FALSE(seconda.isNull());
    const struct {
        QPoint Pixel;
        bool Giallo;
    } casi[] = {{{1, 1}, true},
                {{1 + 5 * a, 1}, true},
                {{1, 1 + 5 * a}, true},
                // Just past the vertical bar, below and beside it (the name stands above
                // and right of the cross's centre).
                {{1, 1 + 5 * a + 1}, false},
                {{1 + a + 1, 1 + 4 * a}, false},
                {{150, 100}, false}};
    for (const auto& c : casi)
        EXPECT_EQ(seconda.pixel(c.Pixel) == qRgb(255, 255, 0), c.Giallo)
            << c.Pixel.x() << "," << c.Pixel.y() << " a=" << a;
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
