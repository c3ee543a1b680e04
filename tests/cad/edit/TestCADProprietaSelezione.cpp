// Colour, line type and layer given to the selection from the toolbar combos: every changed
// record is logged, and one undo gives back each entity whole, in order.
#include "cad/edit/CADLayer.h"
#include "cad/edit/CADProprietaSelezione.h"
#include "cad/kinds/CADFunzioniLinea.h"
#include "cad/kinds/CADFunzioniTesto.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADUndo.h"
#include "support/DisegnoVuoto.h"

namespace {

class ProprietaSelezioneTest : public TestConDisegno {
  protected:
    void SetUp() override {
        TestConDisegno::SetUp();
        PreparaVista(100, 100, 1);
        AggiungiLayer("MURI", 255, 2, StatoCAD.ListaLayer, 0);
        // A line, a polyline of three vertices, a text, a line: rows 0, 1-4, 5, 6.
        CreaEntitaLinea(0, 0, 0, 10, 0, 0, {});
        const int testa = static_cast<int>(StatoCAD.ListaEntita.size());
        for (int i = 0; i < 3; ++i) {
            if (i == 0)
                CreaTestaPolilinea({});
            AggiungiVerticePolilinea(i * 10, 20, 0, 0,
                                     static_cast<int>(StatoCAD.ListaEntita.size()), {});
        }
        ASSERT_EQ(StatoCAD.ListaEntita[testa]->Ruolo, 'E');
        AggiungiTesto("TITOLO", 0, {0, 40, 0}, {0, 41, 0}, 0, 1, {});
        CreaEntitaLinea(0, 50, 0, 10, 50, 0, {});
        ASSERT_EQ(StatoCAD.ListaEntita.size(), 7u);
    }

    static QList<qint64> Colori() {
        QList<qint64> colori;
        for (const auto& e : StatoCAD.ListaEntita)
            colori.append(e->Colore);
        return colori;
    }

    static QString Ruoli() {
        QString ruoli;
        for (const auto& e : StatoCAD.ListaEntita)
            ruoli += QString(QLatin1Char(e->Ruolo)) + QLatin1Char(e->Tipo) + QLatin1Char(' ');
        return ruoli.trimmed();
    }
};

} // namespace

TEST_F(ProprietaSelezioneTest, ColoreAiSelezionatiEUnAnnullaLiRestituisce) {
    StatoCAD.ListaEntita[0]->MarcaSelezione = 1;
    StatoCAD.ListaEntita[6]->MarcaSelezione = 1;
    const int id = ++StatoCAD.IdOperazioneAnnulla;
    RegistraOperazioneAnnulla(id, -4, 1, false, false);
    EXPECT_EQ(AssegnaColoreSelezionate(255, id), 2);
    EXPECT_EQ(Colori(), (QList<qint64>{255, -1, -1, -1, -1, -1, 255}));
    ASSERT_EQ(StatoCAD.ListaOperazioniAnnulla.size(), 1u);
    AnnullaUltimaOperazione();
    EXPECT_EQ(Colori(), QList<qint64>(7, -1));
    EXPECT_EQ(StatoCAD.ListaEntita.size(), 7u);
    EXPECT_TRUE(StatoCAD.ListaCopieAnnulla.empty());
}

// A window that took the polyline's head and one vertex only: the polyline is logged whole,
// so the undo puts it back as one piece, its vertices after its head.
TEST_F(ProprietaSelezioneTest, PolilineaSelezionataInParteTornaIntera) {
    StatoCAD.ListaEntita[1]->MarcaSelezione = 1;
    StatoCAD.ListaEntita[3]->MarcaSelezione = 1;
    const QString prima = Ruoli();
    const int id = ++StatoCAD.IdOperazioneAnnulla;
    EXPECT_EQ(AssegnaLayerSelezionate(1, id), 2);
    EXPECT_EQ(StatoCAD.ListaEntita[1]->Layer, 1);
    EXPECT_EQ(StatoCAD.ListaEntita[2]->Layer, 0);
    EXPECT_EQ(StatoCAD.ListaEntita[3]->Layer, 1);
    AnnullaUltimaOperazione();
    // The polyline comes back at the end, whole and in order.
    EXPECT_EQ(Ruoli(), "EL ET EL EO CO CO CO");
    EXPECT_NE(Ruoli(), prima);
    for (size_t riga = 3; riga < 7; ++riga)
        EXPECT_EQ(StatoCAD.ListaEntita[riga]->Layer, 0) << riga;
    EXPECT_DOUBLE_EQ(StatoCAD.ListaEntita[4]->X1, 0);
    EXPECT_DOUBLE_EQ(StatoCAD.ListaEntita[6]->X1, 20);
}

TEST_F(ProprietaSelezioneTest, TipoLineaSoloAlleEntitaCheNeHannoUno) {
    for (const auto& e : StatoCAD.ListaEntita)
        e->MarcaSelezione = 1;
    const qint64 testo = StatoCAD.ListaEntita[5]->TipoLinea;
    EXPECT_EQ(AssegnaTipoLineaSelezionate(1, ++StatoCAD.IdOperazioneAnnulla), 6);
    EXPECT_EQ(StatoCAD.ListaEntita[5]->TipoLinea, testo);
    for (int riga : {0, 1, 2, 3, 4, 6})
        EXPECT_EQ(StatoCAD.ListaEntita[riga]->TipoLinea, 1) << riga;
}

TEST_F(ProprietaSelezioneTest, NullaSelezionatoNullaRegistrato) {
    EXPECT_EQ(AssegnaColoreSelezionate(255, ++StatoCAD.IdOperazioneAnnulla), 0);
    EXPECT_TRUE(StatoCAD.ListaCopieAnnulla.empty());
    EXPECT_TRUE(StatoCAD.ListaOperazioniAnnulla.empty());
}

TEST_F(ProprietaSelezioneTest, FacciaTieneIlColoreAncheNelSecondoAngolo) {
    CreaTestaEntita('F', 0, 0, 0, 0, 0, 0, {.Marca = 1});
    AggiungiLatoEntita('F', 0, 0, 0, 5, 0, 0, {});
    AssegnaColoreSelezionate(65280, ++StatoCAD.IdOperazioneAnnulla);
    EXPECT_EQ(StatoCAD.ListaEntita[7]->Colore, 65280);
    EXPECT_DOUBLE_EQ(StatoCAD.ListaEntita[7]->Angolo2, 65280);
}

// The freeze icon of the layer list: the entities on the layer go out of sight at once; the
// current layer is never frozen there.
TEST_F(ProprietaSelezioneTest, CongelamentoDaElencoNascondeSubitoLeEntita) {
    StatoCAD.ListaEntita[6]->Layer = 1;
    StatoCAD.LayerCorrente = 0;
    EXPECT_FALSE(CommutaCongelamentoLayer(0));
    EXPECT_EQ(StatoCAD.ListaLayer[0]->Congelato, 0);
    EXPECT_TRUE(CommutaCongelamentoLayer(1));
    EXPECT_EQ(StatoCAD.ListaLayer[1]->Congelato, 1);
    EXPECT_EQ(StatoCAD.ListaEntita[6]->Nascosto, 1);
    EXPECT_EQ(StatoCAD.ListaEntita[0]->Nascosto, 0);
    EXPECT_TRUE(CommutaCongelamentoLayer(1));
    EXPECT_EQ(StatoCAD.ListaEntita[6]->Nascosto, 0);

    CommutaCongelamentoLayer(1);
    StatoCAD.ListaEntita[2]->Nascosto = 1;
    ScongelaTuttiLayer();
    EXPECT_EQ(StatoCAD.ListaLayer[1]->Congelato, 0);
    for (const auto& e : StatoCAD.ListaEntita)
        EXPECT_EQ(e->Nascosto, 0);
    EXPECT_TRUE(Ui.Righe.contains("Tutti i layer e tutte le entita' sono scongelati"));
}
