#include "cad/create/CADComandiPunto.h"
#include "cad/kinds/CADFunzioniLinea.h"
#include "cad/kinds/CADFunzioniPunto.h"
#include "foundation/CADFunzioni.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADTela.h"
#include "foundation/CADUndo.h"
#include "support/DisegnoVuoto.h"
#include "support/ImmagineTest.h"

namespace {

class PuntiTest : public TestConDisegno {
  protected:
    void SetUp() override {
        TestConDisegno::SetUp();
        PreparaVista(100, 100, 1);
    }

    // Painted pixels of the image.
    static int Dipinti() {
        int n = 0;
        const QImage& img = StatoCAD.ImmagineDisegno;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                n += img.pixelColor(x, y) != QColor(Qt::black);
        return n;
    }

    static void Simbolo(int codice, double dimensione) {
        TelaSchermo().ColorePenna = 0xFFFFFF;
        DisegnaSimboloPunto(PennaCopia, codice, TelaSchermo(), 50, 50, dimensione);
        TelaSchermo().Rilascia();
    }
};

} // namespace

TEST_F(PuntiTest, SimboliDelloStile) {
    // Row 49 is world y 50: the plus reaches 5 pixels on both sides, the tick only upwards.
    Simbolo(2, 5);
    EXPECT_EQ(RigaDi(StatoCAD.ImmagineDisegno, 49).mid(40, 21),
              Tratti({{5, '.'}, {10, '#'}, {6, '.'}}).left(21).replace(15, 1, "."));
    PreparaVista(100, 100, 1);
    Simbolo(0, 5);
    EXPECT_EQ(Dipinti(), 1); // a dot
    // "Nothing" is no invisible point: it lights the point's pixel as the dot does.
    PreparaVista(100, 100, 1);
    Simbolo(1, 5);
    EXPECT_EQ(Dipinti(), 1);
    EXPECT_EQ(StatoCAD.ImmagineDisegno.pixelColor(50, 49), QColor(Qt::white));
    PreparaVista(100, 100, 1);
    Simbolo(4, 5);
    EXPECT_EQ(ColonnaDi(StatoCAD.ImmagineDisegno, 50).mid(43, 8), ".######."); // and its point
    // Size in drawing units: the same figure whatever the zoom.
    PreparaVista(200, 200, 0.5);
    Simbolo(3, -2);
    EXPECT_EQ(StatoCAD.ImmagineDisegno.pixelColor(ConvertiXSchermo(51), ConvertiYSchermo(51)),
              QColor(Qt::white));
    // Enclosed codes add their frame; an unknown code is a dot.
    PreparaVista(100, 100, 1);
    Simbolo(65, 4);
    EXPECT_NEAR(Dipinti(), 33, 1); // an 8 by 8 outline and the point's pixel
    PreparaVista(100, 100, 1);
    Simbolo(7, 4);
    EXPECT_EQ(Dipinti(), 1);
    PreparaVista(100, 100, 1);
    Simbolo(33, 10);
    EXPECT_GT(Dipinti(), 40);
    EXPECT_EQ(StatoCAD.ImmagineDisegno.pixelColor(50, 49), QColor(Qt::white));
}

TEST_F(PuntiTest, PrimoPuntoDiUnDisegnoVuotoFissaLEstensione) {
    StatoCAD.TipoPunto = 2;
    StatoCAD.ScalaPunto = -1;
    AggiungiPunto(5, 6, 7, {.Colore = 255, .CodiceComando = 2});
    EXPECT_DOUBLE_EQ(StatoCAD.EstensioneMinX, 4);
    EXPECT_DOUBLE_EQ(StatoCAD.EstensioneMaxX, 6);
    EXPECT_DOUBLE_EQ(StatoCAD.EstensioneMinY, 5);
    EXPECT_DOUBLE_EQ(StatoCAD.EstensioneMaxY, 7);
    EXPECT_DOUBLE_EQ(StatoCAD.EstensioneMinZ, 6);
    EXPECT_DOUBLE_EQ(StatoCAD.EstensioneMaxZ, 8);
}

TEST_F(PuntiTest, PuntiSuiVerticiDellePolilineeSelezionateAnnullatiInsieme) {
    // A closed polyline whose last vertex repeats the first, and one not selected.
    CreaTestaPolilinea({});
    for (const auto& [x, y] : {std::pair{0.0, 0.0}, {10.0, 0.0}, {10.0, 10.0}, {0.0, 0.0}})
        AggiungiVerticePolilinea(x, y, 1, 0, static_cast<int>(StatoCAD.ListaEntita.size()),
                                 {.TipoLinea = 0, .Colore = 255, .CodiceComando = 3});
    StatoCAD.ListaEntita[0]->MarcaSelezione = 1;
    CreaTestaPolilinea({});
    AggiungiVerticePolilinea(50, 50, 1, 0, 6, {.TipoLinea = 0, .Colore = 255, .CodiceComando = 3});
    AggiungiVerticePolilinea(60, 50, 1, 0, 7, {.TipoLinea = 0, .Colore = 255, .CodiceComando = 3});
    // The first call, with nothing selected, asks for the polylines on an empty command line.
    StatoCAD.ContatoreSelezionati = 0;
    ComandoPuntiSuVerticiPolilinea();
    EXPECT_EQ(StatoComando.Comando, 230);
    EXPECT_EQ(Ui.Righe.last(), "PUNTI SU VERTICE DI POLILINEA: Selezionare le polilinee");
    EXPECT_EQ(Ui.SvuotamentiRigaComando, 1);
    StatoCAD.ContatoreSelezionati = 1;
    const size_t prima = StatoCAD.ListaEntita.size();

    ComandoPuntiSuVerticiPolilinea();
    ASSERT_EQ(StatoCAD.ListaEntita.size(), prima + 4);
    const InfoEntita& primo = *StatoCAD.ListaEntita[prima];
    const InfoEntita& ultimo = *StatoCAD.ListaEntita[prima + 3];
    EXPECT_EQ(primo.Tipo, 'P');
    EXPECT_EQ(primo.X1, ultimo.X1);
    EXPECT_EQ(primo.Y1, ultimo.Y1);
    EXPECT_EQ(Ui.Righe.last(), "PUNTI SU POLILINEA: 4 punti aggiunti");
    EXPECT_EQ(StatoCAD.ContatoreSelezionati, 0);
    EXPECT_EQ(StatoCAD.ListaEntita[0]->MarcaSelezione, 0);

    AnnullaUltimaOperazione();
    EXPECT_EQ(StatoCAD.ListaEntita.size(), prima);

    // Nothing selected: the command asks for the polylines.
    ComandoPuntiSuVerticiPolilinea();
    EXPECT_EQ(Ui.Righe.last(), "PUNTI SU VERTICE DI POLILINEA: Selezionare le polilinee");
    EXPECT_EQ(StatoCAD.StatoComando.Comando, 230);
}
