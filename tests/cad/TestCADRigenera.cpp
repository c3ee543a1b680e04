// The regeneration with the CAD layer's kinds registered, as the program draws.
#include "cad/files/CADDXF.h"
#include "cad/kinds/CADFunzioniCerchio.h"
#include "cad/kinds/CADFunzioniLinea.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADRigenera.h"
#include "foundation/CADTela.h"
#include "foundation/CADTipoLinea.h"
#include "support/Ambiente.h"
#include "support/DisegnoVuoto.h"

#include <QFile>
#include <QPdfWriter>

namespace {

// A 100 x 80 image, one world unit per pixel, origin at national-grid coordinates.
class RigeneraTest : public TestConDisegno {
  protected:
    void SetUp() override {
        TestConDisegno::SetUp();
        PreparaVista(100, 80, 1, E0, N0);
    }

    // Whether the pixel of the point (E0 + de, N0 + dn) is painted.
    static bool Acceso(int de, int dn) {
        const int x = de, y = 80 - dn - 1;
        return QColor(StatoCAD.ImmagineDisegno.pixel(x, y)) != QColor(Qt::black);
    }

    static void Linea(double x1, double y1, double x2, double y2, int layer = 0) {
        CreaEntitaLinea(layer, -1, -1, E0 + x1, N0 + y1, 0, E0 + x2, N0 + y2, 0, 0, 0, ' ', 0, 0,
                        0);
    }

    static void Polilinea(std::initializer_list<std::pair<double, double>> vertici,
                          int layerVertici = 0) {
        CreaTestaPolilinea(0, 0, ' ', 0, 0);
        const int testa = StatoCAD.UltimaTestaCreata;
        int k = 0;
        for (const auto& [x, y] : vertici)
            AggiungiVerticePolilinea(layerVertici, -1, -1, E0 + x, N0 + y, 0, 0, 0, 0, testa + ++k,
                                     ' ', 0, 0, 0);
    }
};

} // namespace

TEST_F(RigeneraTest, LineeDisegnateDirettamenteEDallaListaUguali) {
    Linea(10, 10, 60, 10);
    Linea(20, 5, 20, 70);
    Polilinea({{30, 30}, {50, 30}, {50, 50}});
    StatoCAD.ModoVisualizzazione = 0;
    RigeneraDisegno(true);
    const QImage diretta = StatoCAD.ImmagineDisegno.copy();
    EXPECT_TRUE(Acceso(30, 10));
    EXPECT_TRUE(Acceso(20, 40));
    EXPECT_TRUE(Acceso(50, 40));
    EXPECT_TRUE(StatoCAD.ListaRigenera.empty());

    StatoCAD.ModoVisualizzazione = 1;
    RigeneraDisegno(true);
    EXPECT_EQ(StatoCAD.ListaRigenera.size(), 4u); // two lines, two polyline segments
    EXPECT_EQ(StatoCAD.ModoVisualizzazione, 1);
    EXPECT_EQ(StatoCAD.ImmagineDisegno, diretta);
    // A repaint without rebuild replays the same list.
    RigeneraDisegno(false);
    EXPECT_EQ(StatoCAD.ImmagineDisegno, diretta);
    EXPECT_GT(Ui.AggiornamentiDisegno, 0);
}

// A circle's chords and a contour's many segments are kept as one record each, drawn again
// by their kind's drawer: the picture is the one the entities give, and an entity whose box is
// off the image is passed over.
TEST_F(RigeneraTest, EntitaDaMoltiSegmentiRegistrateUnaVolta) {
    Linea(5, 5, 90, 5);
    AggiungiCerchio(0, -1, -1, E0 + 30, N0 + 40, 0, 12, 0, 0, ' ', 0, 0, 0);
    Polilinea({{50, 20}, {60, 30}, {70, 20}, {80, 30}, {90, 20}, {95, 40}, {60, 60}});
    StatoCAD.ModoVisualizzazione = 0;
    RigeneraDisegno(true);
    const QImage diretta = StatoCAD.ImmagineDisegno.copy();
    EXPECT_TRUE(Acceso(42, 40));

    StatoCAD.ModoVisualizzazione = 1;
    RigeneraDisegno(true);
    const auto& lista = StatoCAD.ListaRigenera;
    ASSERT_EQ(lista.size(), 3u);
    EXPECT_EQ(lista[0].Tipo, 1);
    EXPECT_EQ(lista[1].Tipo, 5);
    EXPECT_EQ(lista[1].Valore, 1);
    EXPECT_NEAR(lista[1].X1, E0 + 18, 1e-6);
    EXPECT_NEAR(lista[1].Y2, N0 + 52, 1e-6);
    EXPECT_EQ(lista[2].Tipo, 5);
    EXPECT_EQ(lista[2].Valore, 2);
    EXPECT_EQ(StatoCAD.ImmagineDisegno, diretta);

    // Seen from elsewhere nothing of them is drawn; back in view, all of it again.
    StatoCAD.OrigineVistaX = E0 + 1000;
    RigeneraDisegno(false);
    EXPECT_EQ(StatoCAD.ImmagineDisegno.pixel(0, 0), qRgb(0, 0, 0));
    StatoCAD.OrigineVistaX = E0;
    RigeneraDisegno(false);
    EXPECT_EQ(StatoCAD.ImmagineDisegno, diretta);
}

TEST_F(RigeneraTest, LayerCongelatoNeDisegnatoNeRegistrato) {
    AggiungiLayer("FERMO", 0xFFFFFF, 2, StatoCAD.ListaLayer, 1);
    Polilinea({{10, 10}, {60, 10}}, 1);
    Linea(10, 50, 60, 50, 1);
    AggiornaStatoEntitaDaLayer();
    StatoCAD.ModoVisualizzazione = 1;
    RigeneraDisegno(true);
    EXPECT_TRUE(StatoCAD.ListaRigenera.empty());
    EXPECT_FALSE(Acceso(30, 10));
    EXPECT_FALSE(Acceso(30, 50));
}

TEST_F(RigeneraTest, PolilineeDegeneriNonDisturbanoLeAltre) {
    Polilinea({{10, 10}});                     // a single vertex draws nothing
    CreaTestaPolilinea(0, 0, ' ', 0, 0);       // a head without vertices
    Linea(10, 40, 60, 40);                     // drawn normally after it
    Polilinea({{10, 60}, {40, 60}, {40, 70}}); // last records of the list
    StatoCAD.ModoVisualizzazione = 0;
    RigeneraDisegno(false);
    EXPECT_FALSE(Acceso(10, 10));
    EXPECT_TRUE(Acceso(30, 40));
    EXPECT_TRUE(Acceso(40, 65));
}

TEST_F(RigeneraTest, SegmentiSottoIlPixelDallaLista) {
    StatoCAD.ModoVisualizzazione = 1;
    Linea(30, 30, 30, 30); // zero length
    Linea(50.1, 20.1, 50.2, 20.1);
    Linea(50.2, 20.1, 50.3, 20.2);
    RigeneraDisegno(true);
    EXPECT_TRUE(Acceso(30, 30));
    EXPECT_TRUE(Acceso(50, 20));
}

TEST_F(RigeneraTest, SenzaListaLaRicostruzioneNonFaNulla) {
    StatoCAD.ModoVisualizzazione = 0;
    Linea(10, 10, 60, 10);
    RigeneraListaVisualizzazione();
    EXPECT_TRUE(StatoCAD.ListaRigenera.empty());
    RigeneraDisegno(false);
    const QImage senza = StatoCAD.ImmagineDisegno.copy();
    RigeneraDisegno(true);
    EXPECT_EQ(StatoCAD.ImmagineDisegno, senza);
}

TEST_F(RigeneraTest, EstensioniDelDisegno) {
    StatoCAD.EstensioneMinX = -5;
    StatoCAD.EstensioneMaxX = 5;
    CalcolaEstensioneTotale(); // empty drawing: extents kept
    EXPECT_EQ(StatoCAD.EstensioneMinX, -5);
    EXPECT_EQ(StatoCAD.EstensioneMaxX, 5);

    Linea(10, 10, 60, 20);
    Linea(-3, 4, 2, 70, 1);
    AggiungiLayer("FERMO", 0xFFFFFF, 2, StatoCAD.ListaLayer, 1);
    AggiornaStatoEntitaDaLayer();
    CalcolaEstensioneVisibile();
    EXPECT_EQ(StatoCAD.EstensioneMinX, E0 + 10);
    EXPECT_EQ(StatoCAD.EstensioneMaxY, N0 + 20);
    CalcolaEstensioneTotale();
    EXPECT_EQ(StatoCAD.EstensioneMinX, E0 - 3);
    EXPECT_EQ(StatoCAD.EstensioneMaxY, N0 + 70);
}

TEST_F(RigeneraTest, RettangoloSelezioneDisegnatoDueVolteSparisce) {
    const QImage prima = StatoCAD.ImmagineDisegno.copy();
    DisegnaRettangoloSelezione(10, 10, 50, 40, 1);
    EXPECT_NE(StatoCAD.ImmagineDisegno, prima);
    EXPECT_NE(QColor(StatoCAD.ImmagineDisegno.pixel(10, 10)), QColor(Qt::black));
    DisegnaRettangoloSelezione(10, 10, 50, 40, 1);
    EXPECT_EQ(StatoCAD.ImmagineDisegno, prima);

    // Dragged right to left it is the dotted crossing window: gaps along a side.
    StatoCAD.SelezioneTrasparente = false;
    DisegnaRettangoloSelezione(60, 10, 20, 40, 2);
    int accesi = 0;
    for (int x = 21; x < 60; ++x)
        accesi += QColor(StatoCAD.ImmagineDisegno.pixel(x, 10)) != QColor(Qt::black);
    EXPECT_GT(accesi, 0);
    EXPECT_LT(accesi, 39);
    DisegnaRettangoloSelezione(60, 10, 20, 40, 2);
    EXPECT_EQ(StatoCAD.ImmagineDisegno, prima);
    // With the transparent selection on, the plain window is not drawn.
    StatoCAD.SelezioneTrasparente = true;
    DisegnaRettangoloSelezione(10, 10, 50, 40, 2);
    EXPECT_EQ(StatoCAD.ImmagineDisegno, prima);
}

TEST_F(RigeneraTest, LineaSuUnaPaginaPdf) {
    // The same drawer paints on a print target: a PDF page through QPdfWriter.
    const QString file = CartellaProgramma + "pagina.pdf";
    {
        QPdfWriter pdf(file);
        pdf.setResolution(72);
        QPainter pittore(&pdf);
        Tela pagina(pittore, QSize(pdf.width(), pdf.height()));
        StatoCAD.AltezzaVista = pdf.height();
        DisegnaLineaTipo(PennaCopia, -2, 0, E0 + 10, N0 + 10, E0 + 200, N0 + 300, 0, pagina);
        // A patterned line too: CONTINUA is row 2.
        DisegnaLineaTipo(PennaCopia, 2, 0, E0 + 10, N0 + 10, E0 + 300, N0 + 10, 0, pagina);
        EXPECT_NE(pagina.Posizione(), QPoint(0, 0));
    }
    QFile pdf(file);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.read(5).startsWith("%PDF"));
    EXPECT_GT(pdf.size(), 500);
    // The screen image is untouched by printing.
    EXPECT_FALSE(Acceso(30, 10));
}

TEST_F(RigeneraTest, CerchioEnormeTratteggiatoRigeneratoEntroIlLimiteDelTipoLinea) {
    // A circle of radius 1e85 with a line type of half-unit dashes: every chord would ask for
    // the whole limit of pieces; the limit counted over the curve leaves it one segment's work.
    QString errore;
    ASSERT_TRUE(LeggiFileDXF(0, FileDatiTest("cerchio_enorme_tratteggiato.dxf"), errore))
        << errore.toStdString();
    ASSERT_EQ(StatoCAD.ListaEntita.size(), 1u);
    const InfoEntita& cerchio = *StatoCAD.ListaEntita[0];
    EXPECT_EQ(cerchio.Tipo, 'C');
    EXPECT_DOUBLE_EQ(cerchio.Misura, 1e85);
    // The view near the centre lies far inside the circle: nothing of it is painted there.
    PreparaVista(100, 80, 1, 0, 0);
    StatoCAD.ModoVisualizzazione = 0;
    RigeneraDisegno(true);
    for (int de = 0; de < 100; de += 10)
        for (int dn = 0; dn < 80; dn += 10)
            EXPECT_FALSE(Acceso(de, dn)) << de << " " << dn;
}

TEST_F(RigeneraTest, TestoAltoPiuDiOgniSchermoDisegnatoSenzaTraboccare) {
    // A file may give a text a height of 1e85: its pixel size must stay a count a font takes.
    QString errore;
    ASSERT_TRUE(LeggiFileDXF(0, FileDatiTest("testo_altezza_enorme.dxf"), errore))
        << errore.toStdString();
    ASSERT_EQ(StatoCAD.ListaEntita.size(), 1u);
    EXPECT_EQ(StatoCAD.ListaEntita[0]->Tipo, 'T');
    PreparaVista(100, 80, 1, 0, 0);
    StatoCAD.ModoVisualizzazione = 0;
    RigeneraDisegno(true);
    CalcolaEstensioneTotale();
}

// The repaints and list rebuilds asked while a feature adds its entities are made once, at
// the end of the outermost hold, with the rebuild that one of them asked for.
TEST_F(RigeneraTest, UnaRigenerazioneAllaFineDellAttesa) {
    Linea(10, 10, 60, 10);
    StatoCAD.ModoVisualizzazione = 1;
    static int ridisegni = 0;
    ridisegni = 0;
    StatoCAD.GancioRigenera = [] {
        if (StatoCAD.ModoVisualizzazione != 2)
            ++ridisegni;
    };
    {
        RigenerazioneUnica esterna;
        {
            RigenerazioneUnica interna;
            RigeneraDisegno(false);
            Linea(20, 5, 20, 70);
            RigeneraListaVisualizzazione();
        }
        RigeneraDisegno(false);
        EXPECT_EQ(ridisegni, 0);
        EXPECT_TRUE(StatoCAD.ListaRigenera.empty());
    }
    EXPECT_EQ(ridisegni, 1);
    EXPECT_EQ(StatoCAD.ListaRigenera.size(), 2u);
    EXPECT_TRUE(Acceso(20, 40));
    StatoCAD.GancioRigenera = ProceduraVuota;
}
