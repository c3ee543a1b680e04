// CONGELA LAYER, CAMBIA LAYER and COLORE LAYER through the "&Modifica" items of the real main
// window, with clicked and typed picks and one undo each; and the freeze/thaw by kind dialog
// driven through its boxes. The drawing saved and read back by python3-ezdxf.
#include "cad/edit/TFinCongelaScongela.h"
#include "cad/files/CADDXF.h"
#include "cad/kinds/CADFunzioniLinea.h"
#include "foundation/CADGlobali.h"
#include "support/Dialoghi.h"
#include "support/Ezdxf.h"
#include "support/FinestraDiProva.h"

#include <QCheckBox>
#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

constexpr int Rosso = 0x0000FF;
constexpr int Verde = 0x00FF00;
constexpr int Blu = 0xFF0000;

class ComandiLayerTest : public TestComandiSulDisegno {
  protected:
    // Layers 0 (current), B (green), C (blue); a line on 0 at y = 10, one on B at y = 20, one
    // on C at y = 30.
    void SetUp() override {
        TestComandiSulDisegno::SetUp();
        AggiungiLayer("B", Verde, 2, StatoCAD.ListaLayer, 0);
        AggiungiLayer("C", Blu, 2, StatoCAD.ListaLayer, 0);
        for (int layer : {0, 1, 2})
            Linea(layer, 10 + 10 * layer);
        AggiornaElencoLayer();
    }

    static int Linea(int layer, double y, int colore = -1) {
        CreaEntitaLinea(0, y, 0, 40, y, 0, {.Layer = layer, .Colore = colore});
        return static_cast<int>(StatoCAD.ListaEntita.size()) - 1;
    }

    static InfoEntita& R(int riga) { return *StatoCAD.ListaEntita[static_cast<size_t>(riga)]; }

    // The line lying at height y.
    static InfoEntita& LineaA(double y) {
        for (const auto& r : StatoCAD.ListaEntita)
            if (r->Tipo == 'L' && r->Y1 == y)
                return *r;
        throw std::runtime_error("nessuna linea");
    }
};

} // namespace

TEST_F(ComandiLayerTest, CongelaLayerNonCongelaQuelloCorrente) {
    Menu("ModificaCongelaLayer");
    EXPECT_EQ(Righe().last(), "CONGELA LAYER: Selezionare le entita'");
    Clic(20, 10);
    Clic(20, 20);
    Clic(20, 20, Qt::RightButton);
    EXPECT_EQ(StatoCAD.ListaLayer[0]->Congelato, 0);
    EXPECT_EQ(StatoCAD.ListaLayer[1]->Congelato, 1);
    EXPECT_EQ(StatoCAD.ListaLayer[2]->Congelato, 0);
    EXPECT_EQ(LineaA(20).Nascosto, 1);
    EXPECT_EQ(LineaA(10).Nascosto, 0);
    EXPECT_EQ(StatoCAD.ContatoreSelezionati, 0);
    EXPECT_EQ(StatoCAD.StatoComando.Comando, 0);
    EXPECT_EQ(Finestra->ElencoLayer->itemText(1), "- B");
    Menu("ModificaAnnulla");
    EXPECT_EQ(StatoCAD.ListaLayer[1]->Congelato, 0);
    EXPECT_EQ(LineaA(20).Nascosto, 0);
}

// Onto an entity of a frozen layer (shown again by a thaw by kind): the moved lines hide; a
// pick on nothing and a typed text that is no point keep the step; one undo restores.
TEST_F(ComandiLayerTest, CambiaLayerSuUnLayerCongelatoEUnAnnulla) {
    StatoCAD.ListaLayer[2]->Congelato = 1; // its line stays shown until the layers refresh
    const int quarta = Linea(0, 40);
    Menu("ModificaCambiaLayer");
    EXPECT_EQ(Righe().last(), "CAMBIA LAYER: Selezionare le entita'");
    Clic(20, 10);
    Clic(20, 40);
    Clic(60, 60, Qt::RightButton);
    EXPECT_EQ(Righe().last(), "CAMBIA LAYER: selezionare l'entita' sul layer di destinazione");
    Clic(60, 60);
    EXPECT_EQ(Righe().last(), "Entita' non trovata - Selezionarne un'altra");
    Digita("abc");
    EXPECT_EQ(Righe().last(), "Punto non valido - Reinserirlo");
    EXPECT_EQ(StatoCAD.StatoComando.Comando, 297);
    Digita("20,30");
    EXPECT_EQ(LineaA(10).Layer, 2);
    EXPECT_EQ(LineaA(40).Layer, 2);
    EXPECT_EQ(LineaA(10).Nascosto, 1);
    EXPECT_EQ(LineaA(20).Layer, 1);
    EXPECT_EQ(StatoCAD.StatoComando.Comando, 0);
    Menu("ModificaAnnulla");
    EXPECT_EQ(LineaA(10).Layer, 0);
    EXPECT_EQ(LineaA(40).Layer, 0);
    EXPECT_EQ(LineaA(10).Nascosto, 0);
    EXPECT_EQ(StatoCAD.ListaEntita.size(), static_cast<size_t>(quarta) + 1);
}

// The reference drawn by layer gives its layer's colour; drawn by block too (a layer never
// takes -1 or -2); the layer's colour reaches the saved drawing.
TEST_F(ComandiLayerTest, ColoreLayerDalRiferimento) {
    const int daBlocco = Linea(2, 50, -2);
    const int colorata = Linea(2, 60, Rosso);
    for (const auto& [y, atteso] : {std::pair{30.0, Blu}, {50.0, Blu}, {60.0, Rosso}}) {
        StatoCAD.ListaLayer[1]->Colore = Verde;
        Menu("ModificaColoreLayer");
        EXPECT_EQ(Righe().last(), "COLORE LAYER: Selezionare le entita'");
        Clic(20, 20);
        Clic(60, 60, Qt::RightButton);
        EXPECT_EQ(Righe().last(), "COLORE LAYER: selezionare l'entita' sul layer di destinazione");
        Clic(20, y);
        EXPECT_EQ(StatoCAD.ListaLayer[1]->Colore, atteso) << y;
        EXPECT_EQ(StatoCAD.StatoComando.Comando, 0);
    }
    Menu("ModificaAnnulla");
    EXPECT_EQ(StatoCAD.ListaLayer[1]->Colore, Verde);
    Menu("ModificaColoreLayer");
    Clic(20, 20);
    Clic(60, 60, Qt::RightButton);
    Clic(20, 50);
    EXPECT_EQ(R(daBlocco).Colore, -2);
    EXPECT_EQ(R(colorata).Colore, Rosso);
    if (!EzdxfPresente())
        GTEST_SKIP() << "python3-ezdxf non installato: ./zov lo installa";
    const QString file = Cartella + "colore.dxf";
    QString errore;
    ASSERT_TRUE(ScriviFileDXF(file, 0, 4, OpzioniSalvataggioDXF, errore)) << errore.toStdString();
    const QJsonObject letto =
        QJsonDocument::fromJson(EseguiScriptDati("layer_ezdxf.py", {file})).object();
    EXPECT_EQ(letto["layer"].toObject()["B"].toInt(), 5);
}

TEST_F(ComandiLayerTest, CongelaScongelaPerTipo) {
    // An open polyline and a closed one.
    for (double chiusa : {0.0, 1.0}) {
        CreaTestaPolilinea({});
        const int testa = static_cast<int>(StatoCAD.ListaEntita.size()) - 1;
        for (const auto& [x, y] : {std::pair{0.0, 70.0}, {10.0, 80.0}, {20.0, 70.0}})
            AggiungiVerticePolilinea(x + 50 * chiusa, y, 0, 0,
                                     static_cast<int>(StatoCAD.ListaEntita.size()), {});
        R(testa).Misura = chiusa;
    }
    auto apri = [this](std::function<void(TFinCongelaScongela*)> azione) {
        QuandoAppareDialogo(
            [](QWidget* d) { return qobject_cast<TFinCongelaScongela*>(d) != nullptr; },
            [azione](QWidget* d) { azione(static_cast<TFinCongelaScongela*>(d)); });
        Menu("ModificaCongScong");
    };
    apri([](TFinCongelaScongela* d) {
        d->findChild<QCheckBox*>("PolilineeAperte")->setChecked(true);
        d->CongelaButton->click();
    });
    std::vector<qint16> polilinee;
    for (size_t r = 3; r < StatoCAD.ListaEntita.size(); ++r)
        polilinee.push_back(StatoCAD.ListaEntita[r]->Nascosto);
    EXPECT_EQ(polilinee, std::vector<qint16>({1, 1, 1, 1, 0, 0, 0, 0}));
    EXPECT_EQ(LineaA(10).Nascosto, 0);
    // Every box cleared at the next opening; "Tutti" and "Scongela" show everything again.
    apri([](TFinCongelaScongela* d) {
        for (QCheckBox* casella : d->Caselle)
            EXPECT_FALSE(casella->isChecked());
        d->TuttiButton->click();
        d->ScongelaButton->click();
    });
    for (const auto& r : StatoCAD.ListaEntita)
        EXPECT_EQ(r->Nascosto, 0);
    // Annulla changes nothing.
    apri([](TFinCongelaScongela* d) {
        d->TuttiButton->click();
        d->AnnullaButton->click();
    });
    for (const auto& r : StatoCAD.ListaEntita)
        EXPECT_EQ(r->Nascosto, 0);
}
