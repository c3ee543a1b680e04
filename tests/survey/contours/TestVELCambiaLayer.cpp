/*
 * Checks moving the selected entities onto the contour or discontinuity layer. Lines are created
 * with or without a selection mark, the move is run, and the layer names, colours, marks and
 * wait-window history are read back from the shared state.
 */
#include "survey/contours/VELCambiaLayer.h"

#include "cad/kinds/CADFunzioniLinea.h"
#include "foundation/CADGlobali.h"
#include "support/LavoroVuoto.h"
#include "survey/jobs/VELFunzioni.h"

namespace {

class CambiaLayerTest : public TestConLavori {
  protected:
    // The mark and the selection counter are raised together, as a real selection keeps them in
    // step.
    static void Linea(double y, int marca) {
        CreaEntitaLinea(0, y, 0, 10, y, 0, {.Marca = qint16(marca)});
        if (marca > 0)
            ++StatoCAD.ContatoreSelezionati;
    }
    static QString LayerRiga(size_t riga) {
        return StatoCAD.ListaLayer[size_t(StatoCAD.ListaEntita[riga]->Layer)]->Nome;
    }
};

} // namespace

TEST_F(CambiaLayerTest, SenzaSelezioneNienteCambiaENessunaAttesa) {
    Linea(0, 0);
    // With nothing selected, the target layer must not be created either.
    const size_t layer = StatoCAD.ListaLayer.size();
    SpostaSelezioneSuLayer(LayerContorni);
    EXPECT_EQ(StatoCAD.ListaLayer.size(), layer);
    EXPECT_TRUE(Ui.StoriaAttesa.isEmpty());
    EXPECT_EQ(LayerRiga(0), "0");
}

TEST_F(CambiaLayerTest, LaSelezioneVaSulLayerCreatoColColoreDelLavoroEPoiSiDeseleziona) {
    // Three distinct colours show the source: the new "CONT" takes the job's 123, while "DISC",
    // already there with 789, does not take 456.
    GlobaliLavoro.ColoreContorni = 123;
    GlobaliLavoro.ColoreDiscontinuita = 456;
    AggiungiLayer("DISC", 789, 0, StatoCAD.ListaLayer, 0);
    Linea(0, 1);
    Linea(1, 0);
    Linea(2, 1);
    SpostaSelezioneSuLayer(LayerContorni);
    EXPECT_EQ(LayerRiga(0), "CONT");
    EXPECT_EQ(LayerRiga(1), "0");
    EXPECT_EQ(LayerRiga(2), "CONT");
    EXPECT_EQ(StatoCAD.ListaLayer[size_t(CercaLayer("CONT", StatoCAD.ListaLayer))]->Colore, 123);
    ASSERT_FALSE(Ui.StoriaAttesa.isEmpty());
    EXPECT_EQ(Ui.StoriaAttesa.front().Messaggio, "Spostamento entità selezionate sul layer CONT");
    EXPECT_FALSE(Ui.FinestraAttesa.has_value());
    for (const auto& e : StatoCAD.ListaEntita)
        EXPECT_EQ(e->MarcaSelezione, 0);
    // An existing "DISC" keeps its own colour.
    StatoCAD.ListaEntita[1]->MarcaSelezione = 1;
    StatoCAD.ContatoreSelezionati = 1;
    SpostaSelezioneSuLayer(LayerDiscontinuita);
    EXPECT_EQ(LayerRiga(1), "DISC");
    EXPECT_EQ(StatoCAD.ListaLayer[size_t(CercaLayer("DISC", StatoCAD.ListaLayer))]->Colore, 789);
}
