// "ZOOM PUNTO", "ZOOM CONT/DISC" and "ZOOM TRIANGOLO" through the real main window: the list
// of the job's items, a click on a row zooms the drawing behind the window to it with the
// aperture as margin; the aperture kept in ZOV.ini; the strips along the screen's edges.
#include "foundation/CADFunzioni.h"
#include "foundation/CADGlobali.h"
#include "platform/InterfacciaScriptata.h"
#include "platform/Tabella.h"
#include "support/Dialoghi.h"
#include "support/LavoroSulDisegno.h"
#include "support/TestiInteri.h"
#include "survey/contours/VELZoom.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELLavori.h"
#include "survey/jobs/VELModelli.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <gtest/gtest.h>

namespace {

struct RigaTabella {
    std::vector<std::pair<const char*, QString>> Testi;
    std::vector<std::pair<const char*, double>> Numeri;
};

class ZoomTest : public TestLavoroSulDisegno {
  protected:
    static void Riempi(const char* estensione, const std::vector<RigaTabella>& righe) {
        Tabella t;
        ASSERT_TRUE(t.Apri(GlobaliLavoro.CartellaLavori + "CAVA" + estensione));
        for (const RigaTabella& riga : righe) {
            const int r = t.Aggiungi();
            for (const auto& [campo, testo] : riga.Testi)
                ASSERT_TRUE(t.ScriviTesto(r, campo, testo));
            for (const auto& [campo, numero] : riga.Numeri)
                ASSERT_TRUE(t.ScriviReale(r, campo, numero));
        }
        ASSERT_TRUE(t.Chiudi());
    }

    // The menu item; `azione` works the window while it is up, then it is closed with Chiudi.
    void Zoom(const char* voce, std::function<void(QDialog&, QTableView&)> azione) {
        bool aperta = false;
        QuandoAppareDialogo([](QWidget* w) { return w->objectName() == "FinZoom"; },
                            [&](QWidget* w) {
                                aperta = true;
                                auto& finestra = *static_cast<QDialog*>(w);
                                azione(finestra, *finestra.findChild<QTableView*>("Gz"));
                                finestra.findChild<QPushButton*>("Chiudi")->click();
                            });
        Menu(voce);
        ASSERT_TRUE(aperta);
    }

    static void Scegli(QTableView& griglia, int riga) {
        const QModelIndex cella = griglia.model()->index(riga, 0);
        griglia.scrollTo(cella);
        QTest::mouseClick(griglia.viewport(), Qt::LeftButton, {},
                          griglia.visualRect(cella).center());
    }

    static void Apertura(QDialog& finestra, const QString& testo) {
        finestra.findChild<QLineEdit*>("Apzoom")->setText(testo);
    }

    static QStringList Titoli(const QTableView& griglia) {
        QStringList titoli;
        for (int c = 0; c < griglia.model()->columnCount(); ++c)
            titoli.append(griglia.model()->headerData(c, Qt::Horizontal).toString());
        return titoli;
    }

    static QString Cella(const QTableView& griglia, int riga, int colonna) {
        return griglia.model()->index(riga, colonna).data().toString();
    }

    // The view's lower-left corner, and whether the world box lies inside the view.
    static void VistaSu(double x1, double y1, double x2, double y2) {
        EXPECT_NEAR(StatoCAD.OrigineVistaX, x1, 1e-9);
        EXPECT_NEAR(StatoCAD.OrigineVistaY, y1, 1e-9);
        EXPECT_GE(StatoCAD.OrigineVistaX + StatoCAD.ImmagineDisegno.width() * StatoCAD.ScalaVista,
                  x2 - 1e-9);
        EXPECT_GE(StatoCAD.OrigineVistaY + StatoCAD.AltezzaVista * StatoCAD.ScalaVista, y2 - 1e-9);
    }
};

} // namespace

// Every point listed (also one without coordinates); a row zooms once however often it is
// clicked, again after another row; aperture 0 leaves a window of no size, refused; the
// aperture typed last is in ZOV.ini after the window closed.
TEST_F(ZoomTest, PuntiZoomatiConLApertura) {
    Riempi(".vew", {{{{"NUM", "P1"}, {"DESCRIZION", "pozzetto"}}, {{"EST", 100}, {"NORD", 200}}},
                    {{{"NUM", "P2"}}, {{"EST", 0}, {"NORD", 0}}},
                    {{{"NUM", "P3"}}, {{"EST", 1234567.891}, {"NORD", 4987654.321}}}});
    AperZoom.Scrivi("5");
    const size_t viste = StatoCAD.ListaViste.size();
    Zoom("ZOOMPUNTO1", [&](QDialog& finestra, QTableView& griglia) {
        EXPECT_TRUE(finestra.windowTitle().startsWith("Zoom punto sul lavoro CAVA"));
        EXPECT_EQ(Titoli(griglia), (QStringList{"Punto", "Descrizione", "EST", "NORD"}));
        ASSERT_EQ(griglia.model()->rowCount(), 3);
        EXPECT_EQ(Cella(griglia, 0, 1), "pozzetto");
        EXPECT_EQ(Cella(griglia, 2, 2), "1234567.891");
        EXPECT_EQ(Cella(griglia, 2, 3), "4987654.321");
        // The coordinates right-aligned with three decimals: their points in one line.
        EXPECT_EQ(Cella(griglia, 0, 2), "100.000");
        EXPECT_EQ(Cella(griglia, 1, 3), "0.000");
        for (int c : {2, 3})
            EXPECT_EQ(griglia.model()->index(0, c).data(Qt::TextAlignmentRole).toInt(),
                      int(Qt::AlignRight | Qt::AlignVCenter));
        EXPECT_EQ(griglia.model()->index(0, 1).data(Qt::TextAlignmentRole).toInt(), 0);
        // Every column in sight at the window's first size, the coordinates whole: none
        // behind the horizontal scroll bar.
        int destra = 0;
        for (int c = 0; c < griglia.model()->columnCount(); ++c)
            destra += griglia.columnWidth(c);
        EXPECT_LE(destra, griglia.viewport()->width());
        EXPECT_FALSE(griglia.horizontalScrollBar()->isVisible());
        EXPECT_EQ(ColonneTagliate(&griglia), QStringList());
        EXPECT_EQ(finestra.findChild<QLineEdit*>("Apzoom")->text(), "5");
        // Nothing is zoomed until a row is chosen.
        EXPECT_EQ(StatoCAD.ListaViste.size(), viste);

        Scegli(griglia, 0);
        VistaSu(95, 195, 105, 205);
        Scegli(griglia, 0);
        EXPECT_EQ(StatoCAD.ListaViste.size(), viste + 1);
        Scegli(griglia, 2);
        VistaSu(1234562.891, 4987649.321, 1234572.891, 4987659.321);
        Scegli(griglia, 0);
        EXPECT_EQ(StatoCAD.ListaViste.size(), viste + 3);
        VistaSu(95, 195, 105, 205);

        const double scala = StatoCAD.ScalaVista;
        Apertura(finestra, "0");
        Scegli(griglia, 2);
        EXPECT_EQ(Testi().last(), "Impossibile effettuare lo zoom");
        EXPECT_EQ(StatoCAD.ScalaVista, scala);
        // An aperture that is not a number is 0.
        Apertura(finestra, "cinque");
        Scegli(griglia, 0);
        EXPECT_EQ(Testi().count("Impossibile effettuare lo zoom"), 2);
        Apertura(finestra, "7.5");
    });
    EXPECT_EQ(AperZoom.Valore(), "7.5");
}

// Lines and triangles: the window holds both ends or all three vertices; the model's display
// name and the triangle's number stand in their columns.
TEST_F(ZoomTest, LineeETriangoli) {
    ASSERT_TRUE(ScriviNomeModello("CAVA", "Terreno", "QUOTA1"));
    Riempi(".vec", {{{{"PA", "A"}, {"PB", "B"}, {"TPL", "D"}, {"QUOTA", "QUOTA1"}},
                     {{"XA", 10}, {"YA", 20}, {"XB", 30}, {"YB", 5}}}});
    Riempi(".vet",
           {{{{"VERTICE_A", "A"}, {"VERTICE_B", "B"}, {"VERTICE_C", "C"}, {"QUOTA", "QUOTA1"}},
             {{"XA", 0}, {"YA", 0}, {"XB", 10}, {"YB", 0}, {"XC", 5}, {"YC", 8}}}});
    AperZoom.Scrivi("1");
    const struct {
        const char* Voce;
        const char* Titolo;
        QStringList Riga;
        double X1, Y1, X2, Y2;
    } casi[] = {
        {"ZOOMCONTDISC1",
         "Zoom cont/disc sul lavoro CAVA",
         {"A", "B", "D", "Terreno", "10.000", "20.000", "30.000", "5.000"},
         9,
         4,
         31,
         21},
        {"ZOOMTRIANGOLO1",
         "Zoom triangolo sul lavoro CAVA",
         {"1", "A", "B", "C", "Terreno", "0.000", "0.000", "10.000", "0.000", "5.000", "8.000"},
         -1,
         -1,
         11,
         9},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.Voce);
        Zoom(c.Voce, [&](QDialog& finestra, QTableView& griglia) {
            EXPECT_TRUE(finestra.windowTitle().startsWith(c.Titolo));
            ASSERT_EQ(griglia.model()->rowCount(), 1);
            QStringList riga;
            for (int col = 0; col < griglia.model()->columnCount(); ++col)
                riga.append(Cella(griglia, 0, col));
            EXPECT_EQ(riga, c.Riga);
            Scegli(griglia, 0);
            VistaSu(c.X1, c.Y1, c.X2, c.Y2);
        });
    }
}

// A job whose points all lie on 0, 0: the message and an empty list; a job without its table:
// the opening's message and an empty list.
TEST_F(ZoomTest, SenzaCoordinateValide) {
    Riempi(".vew", {{{{"NUM", "P1"}}, {{"EST", 0}, {"NORD", 0}}}});
    Zoom("ZOOMPUNTO1",
         [](QDialog&, QTableView& griglia) { EXPECT_EQ(griglia.model()->rowCount(), 0); });
    EXPECT_EQ(Testi().last(), "Attenzione! Non sono state rilevate coordinate valide!");

    ASSERT_TRUE(QFile::remove(GlobaliLavoro.CartellaLavori + "CAVA.vet"));
    const qsizetype messaggi = Ui.Messaggi.size();
    Zoom("ZOOMTRIANGOLO1",
         [](QDialog&, QTableView& griglia) { EXPECT_EQ(griglia.model()->rowCount(), 0); });
    ASSERT_GT(Ui.Messaggi.size(), messaggi);
    EXPECT_TRUE(Ui.Messaggi.last().Testo.contains("CAVA.vet"))
        << Ui.Messaggi.last().Testo.toStdString();
}

// "Alto": the window's frame on the top-left corner of the screen, its client area the
// screen's whole width and 150 high; "Destra": the frame on the top-right corner, the client
// area 200 wide and 30 less high than the screen.
TEST_F(ZoomTest, StrisceLungoIBordiDelloSchermo) {
    Riempi(".vew", {{{{"NUM", "P1"}}, {{"EST", 1}, {"NORD", 2}}}});
    Zoom("ZOOMPUNTO1", [](QDialog& finestra, QTableView&) {
        const QRect area = finestra.screen()->availableGeometry();
        finestra.findChild<QToolButton*>("Alto")->click();
        EXPECT_EQ(finestra.frameGeometry().topLeft(), area.topLeft());
        EXPECT_EQ(finestra.geometry().size(), QSize(area.width(), 150));
        finestra.findChild<QToolButton*>("Destra")->click();
        EXPECT_EQ(finestra.frameGeometry().topRight(), area.topRight());
        EXPECT_EQ(finestra.geometry().size(), QSize(200, area.height() - 30));
        EXPECT_EQ(finestra.windowFlags() & Qt::WindowType_Mask, Qt::Tool);
    });
}

// The list lies over the middle of the drawing: the point chosen is shown whole, with its
// aperture, beside the list and never under it; its coordinates stand whole in their columns.
TEST_F(ZoomTest, IlPuntoSceltoNonFinisceSottoLaLista) {
    Riempi(".vew", {{{{"NUM", "P1"}}, {{"EST", 1234567.891}, {"NORD", 4987654.321}}}});
    Zoom("ZOOMPUNTO1", [this](QDialog& finestra, QTableView& griglia) {
        EXPECT_EQ(ColonneTagliate(&griglia), QStringList());
        const QRect lista = finestra.frameGeometry();
        const QSize disegno(StatoCAD.ImmagineDisegno.width(), StatoCAD.AltezzaVista);
        Ui.AreaDisegno =
            QRect(lista.center() - QPoint(disegno.width(), disegno.height()) / 2, disegno);
        ASSERT_TRUE(Ui.AreaDisegno.intersects(lista));
        Scegli(griglia, 0);
        for (const double e : {1234562.891, 1234567.891, 1234572.891})
            for (const double n : {4987649.321, 4987654.321, 4987659.321}) {
                const QPoint pixel(ConvertiXSchermo(e), ConvertiYSchermo(n));
                EXPECT_TRUE(QRect(QPoint(0, 0), disegno).contains(pixel)) << e << " " << n;
                EXPECT_FALSE(lista.contains(pixel + Ui.AreaDisegno.topLeft())) << e << " " << n;
            }
    });
}
