// The layer manager without its window: which layers may go, the names a layer may take, the
// current and frozen layers, and the write-back that moves layers to other rows while every
// record of the drawing and of the blocks keeps its layer, undone in one step; the drawing
// saved and read back by python3-ezdxf.
#include "cad/edit/CADLayer.h"

#include "cad/files/CADDXF.h"
#include "cad/kinds/CADFunzioniLinea.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADUndo.h"
#include "foundation/Costanti.h"
#include "support/DisegnoVuoto.h"
#include "support/Ezdxf.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

const QString Spiegazione = "I layer contenenti oggetti, il layer corrente ed il layer 0 non "
                            "possono essere eliminati";

class LayerTest : public TestConDisegno {
  protected:
    // Layers 0, A, B, C with a line on B and one on C, and a block whose definition holds a
    // line on B and one on C; C current.
    void SetUp() override {
        TestConDisegno::SetUp();
        for (const char* nome : {"A", "B", "C"})
            AggiungiLayer(nome, 0x0000FF, 2, StatoCAD.ListaLayer, 0);
        Linea(2, 0);
        Linea(3, 1);
        auto testa = std::make_unique<InfoEntita>();
        testa->Ruolo = 'E';
        testa->Tipo = 'K';
        testa->Testo = "BLOCCO";
        StatoCAD.ListaBlocchi.push_back(std::move(testa));
        for (int layer : {2, 3}) {
            auto linea = std::make_unique<InfoEntita>(*StatoCAD.ListaEntita[0]);
            linea->Layer = layer;
            linea->Handle = CreaHandle(0);
            StatoCAD.ListaBlocchi.push_back(std::move(linea));
        }
        StatoCAD.LayerCorrente = 3;
    }

    static void Linea(int layer, double y) { CreaEntitaLinea(0, y, 0, 10, y, 0, {.Layer = layer}); }

    static QStringList Nomi() {
        QStringList nomi;
        for (const auto& layer : StatoCAD.ListaLayer)
            nomi << layer->Nome;
        return nomi;
    }

    // The names of the layers the records lie on.
    static QStringList LayerDi(const ListaInfoEntita& lista) {
        QStringList nomi;
        for (const auto& r : lista)
            if (r->Tipo != 'K')
                nomi << StatoCAD.ListaLayer[static_cast<size_t>(r->Layer)]->Nome;
        return nomi;
    }

    GestioneLayer Gestione;
};

} // namespace

TEST_F(LayerTest, EliminaSoloILayerVuotiNonCorrentiEDiceIlPerche) {
    Gestione.Apri();
    ASSERT_EQ(Gestione.Righe.size(), 4u);
    EXPECT_TRUE(Gestione.Righe[2].ConOggetti);
    EXPECT_FALSE(Gestione.Righe[1].ConOggetti);
    // B holds objects, C is current, A is empty.
    EXPECT_EQ(Gestione.Elimina({1, 2, 3}),
              "2 layer non possono essere eliminati\n\n" + Spiegazione);
    EXPECT_TRUE(Gestione.Righe[1].Eliminata);
    EXPECT_FALSE(Gestione.Righe[2].Eliminata);
    EXPECT_FALSE(Gestione.Righe[3].Eliminata);
    // Removed again, it comes back; "0" alone, and one refused among two.
    EXPECT_EQ(Gestione.Elimina({1}), "");
    EXPECT_FALSE(Gestione.Righe[1].Eliminata);
    EXPECT_EQ(Gestione.Elimina({0}),
              "Il layer selezionato non puo' essere eliminato\n\n" + Spiegazione);
    EXPECT_EQ(Gestione.Elimina({0, 1}), "1 layer non puo' essere eliminato\n\n" + Spiegazione);
    EXPECT_TRUE(Gestione.Righe[1].Eliminata);
}

TEST_F(LayerTest, NuovoLayerENomiAmmessi) {
    AggiungiLayer("layer1", Bianco, 2, StatoCAD.ListaLayer, 0);
    Gestione.Apri();
    const int nuovo = Gestione.NuovoLayer();
    const RigaLayer& riga = Gestione.Righe[static_cast<size_t>(nuovo)];
    EXPECT_EQ(riga.Nome, "Layer2");
    EXPECT_EQ(riga.Colore, Bianco);
    EXPECT_EQ(riga.TipoLinea, "CONTINUA");
    EXPECT_FALSE(riga.Congelata);
    EXPECT_FALSE(riga.ConOggetti);
    const QString univoco = "Nome layer non valido\n\nIl nome del layer deve essere univoco";
    const QString vuoto =
        "Nome layer non valido\n\nIl nome del layer deve avere almeno un carattere";
    EXPECT_EQ(Gestione.ControllaNome(1, " b "), univoco);
    EXPECT_EQ(Gestione.ControllaNome(1, "LAYER2"), univoco);
    EXPECT_EQ(Gestione.ControllaNome(1, "   "), vuoto);
    EXPECT_EQ(Gestione.ControllaNome(1, "a"), "");
    EXPECT_FALSE(Gestione.Rinominabile(0));
    // A name longer than twenty characters stays whole in the table.
    const QString lungo = "Venticinque_caratteri_XY";
    Gestione.Righe[static_cast<size_t>(nuovo)].Nome = lungo + "Z";
    Gestione.Scrivi();
    EXPECT_EQ(StatoCAD.ListaLayer.back()->Nome, lungo + "Z");
    EXPECT_EQ(StatoCAD.ListaLayer.back()->Nome.size(), 25);
}

TEST_F(LayerTest, IlCorrenteNonSiCongelaEUnCongelatoNonDiventaCorrente) {
    Gestione.Apri();
    EXPECT_EQ(Gestione.CommutaCongelamento(3), "Impossibile congelare il layer corrente");
    EXPECT_FALSE(Gestione.Righe[3].Congelata);
    EXPECT_EQ(Gestione.CommutaCongelamento(2), "");
    const QString rifiuto = "Il layer selezionato non puo' essere impostato come corrente\n\n"
                            "I layer congelati o eliminati non possono essere resi correnti";
    EXPECT_EQ(Gestione.ImpostaCorrente(2), rifiuto);
    Gestione.Elimina({1});
    EXPECT_EQ(Gestione.ImpostaCorrente(1), rifiuto);
    EXPECT_EQ(Gestione.RigaCorrente, 3);
    EXPECT_EQ(Gestione.ImpostaCorrente(0), "");
    Gestione.Scrivi();
    EXPECT_EQ(StatoCAD.LayerCorrente, 0);
    EXPECT_EQ(StatoCAD.ListaLayer[1]->Nome, "B");
    EXPECT_EQ(StatoCAD.ListaLayer[1]->Congelato, 1);
    EXPECT_EQ(StatoCAD.ListaEntita[0]->Nascosto, 1);
}

// A removed before B and C: the records of the drawing and of the block definition, and the
// current layer, follow B and C to their new rows; the saved drawing says so to ezdxf; one
// undo brings A back and every record to its row.
TEST_F(LayerTest, RimuovereUnLayerInMezzoNonCambiaIlLayerDiNessuno) {
    Gestione.Apri();
    Gestione.Elimina({1});
    Gestione.Scrivi();
    EXPECT_EQ(Nomi(), QStringList({"0", "B", "C"}));
    EXPECT_EQ(LayerDi(StatoCAD.ListaEntita), QStringList({"B", "C"}));
    EXPECT_EQ(LayerDi(StatoCAD.ListaBlocchi), QStringList({"B", "C"}));
    EXPECT_EQ(StatoCAD.ListaLayer[static_cast<size_t>(StatoCAD.LayerCorrente)]->Nome, "C");
    if (EzdxfPresente()) {
        const QString file = CartellaProgramma + "layer.dxf";
        QString errore;
        ASSERT_TRUE(ScriviFileDXF(file, 0, 4, OpzioniSalvataggioDXF, errore))
            << errore.toStdString();
        const QByteArray uscita = EseguiScriptDati("layer_ezdxf.py", {file});
        ASSERT_FALSE(uscita.startsWith("ERRORE")) << uscita.toStdString();
        const QJsonObject letto = QJsonDocument::fromJson(uscita).object();
        EXPECT_FALSE(letto["layer"].toObject().contains("A"));
        EXPECT_EQ(letto["modello"].toArray(), QJsonArray({"B", "C"}));
        EXPECT_EQ(letto["blocchi"].toObject()["BLOCCO"].toArray(), QJsonArray({"B", "C"}));
    }
    AnnullaUltimaOperazione();
    EXPECT_EQ(Nomi(), QStringList({"0", "A", "B", "C"}));
    EXPECT_EQ(LayerDi(StatoCAD.ListaEntita), QStringList({"B", "C"}));
    EXPECT_EQ(LayerDi(StatoCAD.ListaBlocchi), QStringList({"B", "C"}));
    EXPECT_EQ(StatoCAD.LayerCorrente, 3);
}

// Two write-backs of one opening are one undo operation: the table and the records come
// back as the manager found them.
TEST_F(LayerTest, ApplicaDueVolteEUnAnnulla) {
    AggiungiLayer("D", Bianco, 2, StatoCAD.ListaLayer, 0);
    Linea(4, 2);
    const size_t operazioni = StatoCAD.ListaOperazioniAnnulla.size();
    Gestione.Apri();
    Gestione.Elimina({1});
    Gestione.Righe[2].Nome = "BB";
    Gestione.Righe[4].Colore = 0x00FF00;
    Gestione.Scrivi();
    Gestione.NuovoLayer();
    Gestione.CommutaCongelamento(4);
    Gestione.Elimina({1});
    Gestione.Scrivi();
    EXPECT_EQ(Nomi(), QStringList({"0", "A", "BB", "C", "D", "Layer1"}));
    EXPECT_EQ(StatoCAD.ListaOperazioniAnnulla.size(), operazioni + 1);
    Gestione.Elimina({1});
    Gestione.Scrivi();
    EXPECT_EQ(LayerDi(StatoCAD.ListaEntita), QStringList({"BB", "C", "D"}));
    EXPECT_EQ(StatoCAD.ListaEntita[2]->Nascosto, 1);
    AnnullaUltimaOperazione();
    EXPECT_EQ(Nomi(), QStringList({"0", "A", "B", "C", "D"}));
    EXPECT_EQ(StatoCAD.ListaLayer[4]->Colore, Bianco);
    EXPECT_EQ(StatoCAD.ListaLayer[4]->Congelato, 0);
    EXPECT_EQ(LayerDi(StatoCAD.ListaEntita), QStringList({"B", "C", "D"}));
    EXPECT_EQ(StatoCAD.ListaEntita[2]->Nascosto, 0);
    EXPECT_EQ(StatoCAD.ListaOperazioniAnnulla.size(), operazioni);
}
