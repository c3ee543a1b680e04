// "Elimina Layer Vuoti" through the "&Modifica" item of the real main window: the layers
// offered, the records renumbered in the drawing and in the block definitions, one undo,
// and the choices that change nothing. The drawing saved is read by python3-ezdxf.
#include "cad/files/CADDXF.h"
#include "cad/kinds/CADBlocchi.h"
#include "cad/tools/CADEliminaLayerVuoti.h"
#include "cad/tools/TFinEliminaLayer.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADRigenera.h"
#include "foundation/CADUndo.h"
#include "support/Dialoghi.h"
#include "support/DisegnoComandi.h"
#include "support/DisegnoVuoto.h"
#include "support/Ezdxf.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QListWidget>
#include <QPushButton>

#include <gtest/gtest.h>

#include <tuple>

namespace {

class EliminaLayerVuotiTest : public TestModificaSulDisegno {
  protected:
    // Layers 0, A, B, C, D, E: lines on 0, B and D; block "BL" holds a line on D and one on
    // E, so only A and C are empty.
    void SetUp() override {
        TestModificaSulDisegno::SetUp();
        for (const char* nome : {"A", "B", "C", "D", "E"})
            AggiungiLayer(QString::fromLatin1(nome), 0xFFFFFF, 2, StatoCAD.ListaLayer, 0);
        for (int layer : {0, 2, 4})
            Linea(0, 10 * layer, 0, 40, 10 * layer, 0, layer);
        CreaDefinizioneBlocco("BL", "", 0, 0, 0, 0, -1);
        for (int layer : {4, 5}) {
            auto linea = std::make_unique<InfoEntita>();
            linea->Ruolo = 'E';
            linea->Tipo = 'L';
            linea->Layer = layer;
            linea->X2 = 5;
            linea->Handle = 100 + layer;
            StatoCAD.ListaBlocchi.push_back(std::move(linea));
        }
        AggiornaElencoLayer();
        StatoCAD.DisegnoModificato = false;
    }

    static std::vector<qint64> LayerDi(const ListaInfoEntita& lista) {
        std::vector<qint64> layer;
        for (const auto& r : lista)
            layer.push_back(r->Layer);
        return layer;
    }

    // Opens the dialog from the menu; `azione` sees the names offered and answers.
    void Apri(std::function<void(TFinEliminaLayer&)> azione) {
        QuandoAperto<TFinEliminaLayer>(std::move(azione));
        Menu("ModificaEliminaLayerVuoti");
    }

    // What the screen shows: each display list record's kind, colour, handle and ends.
    using Mostrati = std::vector<std::tuple<int, qint32, qint32, double, double, double, double>>;
    static Mostrati Mostrato() {
        Mostrati mostrati;
        for (const RFRigen& r : StatoCAD.ListaRigenera)
            mostrati.emplace_back(r.Tipo, r.Colore, r.Handle, r.X1, r.Y1, r.X2, r.Y2);
        return mostrati;
    }

    // The colour the display list gives the segment at height `y`.
    static qint32 ColoreMostrato(double y) {
        for (const RFRigen& r : StatoCAD.ListaRigenera)
            if (r.Tipo == 1 && r.Y1 == y && r.Y2 == y)
                return r.Colore;
        ADD_FAILURE() << "nessun segmento a quota " << y;
        return -1;
    }

    static QStringList Offerti(const TFinEliminaLayer& d) {
        QStringList nomi;
        for (int i = 0; i < d.Elenco->count(); ++i)
            nomi.append(d.Elenco->item(i)->text());
        return nomi;
    }
};

} // namespace

// Deleting A and C (rows 1 and 3): D's records move to row 2, B's to row 1, also inside the
// block; the file keeps every entity on its layer by name; one undo gives everything back.
TEST_F(EliminaLayerVuotiTest, EliminaRinumeraEAnnulla) {
    StatoCAD.LayerCorrente = 3;
    const auto entitaPrima = LayerDi(StatoCAD.ListaEntita);
    const auto blocchiPrima = LayerDi(StatoCAD.ListaBlocchi);
    const size_t operazioni = Operazioni();
    Apri([](TFinEliminaLayer& d) {
        EXPECT_EQ(Offerti(d), QStringList({"A", "C"}));
        EXPECT_TRUE(d.Elenco->selectedItems().isEmpty());
        d.SelezTuttoButton->click();
        EXPECT_EQ(d.Elenco->selectedItems().size(), 2);
        d.EliminaButton->click();
    });
    EXPECT_EQ(Nomi(StatoCAD.ListaLayer), QStringList({"0", "B", "D", "E"}));
    EXPECT_EQ(LayerDi(StatoCAD.ListaEntita), std::vector<qint64>({0, 1, 2}));
    EXPECT_EQ(LayerDi(StatoCAD.ListaBlocchi), std::vector<qint64>({0, 2, 3}));
    EXPECT_EQ(StatoCAD.LayerCorrente, 0);
    EXPECT_TRUE(StatoCAD.DisegnoModificato);
    EXPECT_EQ(Operazioni(), operazioni + 1);
    if (EzdxfPresente()) {
        const QString file = Cartella + "vuoti.dxf";
        QString errore;
        ASSERT_TRUE(ScriviFileDXF(file, 0, 4, OpzioniSalvataggioDXF, errore))
            << errore.toStdString();
        const QJsonObject letto =
            QJsonDocument::fromJson(EseguiScriptDati("layer_ezdxf.py", {file})).object();
        QStringList layer = letto["layer"].toObject().keys();
        layer.removeAll("Defpoints"); // ezdxf's own
        EXPECT_EQ(layer, QStringList({"0", "B", "D", "E"}));
        EXPECT_EQ(letto["modello"].toArray(), QJsonArray({"0", "B", "D"}));
        EXPECT_EQ(letto["blocchi"].toObject()["BL"].toArray(), QJsonArray({"D", "E"}));
    }
    Menu("ModificaAnnulla");
    EXPECT_EQ(Nomi(StatoCAD.ListaLayer), QStringList({"0", "A", "B", "C", "D", "E"}));
    EXPECT_EQ(LayerDi(StatoCAD.ListaEntita), entitaPrima);
    EXPECT_EQ(LayerDi(StatoCAD.ListaBlocchi), blocchiPrima);
    EXPECT_EQ(StatoCAD.LayerCorrente, 3);
    EXPECT_EQ(Operazioni(), operazioni);
}

// One chosen of two: only that one goes; the current layer becomes the first thawed one.
TEST_F(EliminaLayerVuotiTest, SoloIlLayerScelto) {
    StatoCAD.ListaLayer[0]->Congelato = 1;
    Apri([](TFinEliminaLayer& d) {
        d.Elenco->item(1)->setSelected(true);
        d.EliminaButton->click();
    });
    EXPECT_EQ(Nomi(StatoCAD.ListaLayer), QStringList({"0", "A", "B", "D", "E"}));
    EXPECT_EQ(LayerDi(StatoCAD.ListaEntita), std::vector<qint64>({0, 2, 3}));
    EXPECT_EQ(LayerDi(StatoCAD.ListaBlocchi), std::vector<qint64>({0, 3, 4}));
    EXPECT_EQ(StatoCAD.LayerCorrente, 1);
}

// "Chiudi", "Elimina" with nothing chosen (after "Deseleziona tutto"): tables, records,
// current layer, modified flag and undo log as they were.
TEST_F(EliminaLayerVuotiTest, NienteSceltoNienteCambia) {
    StatoCAD.ListaLayer[0]->Congelato = 1;
    StatoCAD.LayerCorrente = 3;
    const auto entitaPrima = LayerDi(StatoCAD.ListaEntita);
    const auto blocchiPrima = LayerDi(StatoCAD.ListaBlocchi);
    const size_t operazioni = Operazioni();
    const std::vector<std::function<void(TFinEliminaLayer&)>> risposte = {
        [](TFinEliminaLayer& d) {
            d.Elenco->item(0)->setSelected(true);
            d.ChiudiButton->click();
        },
        [](TFinEliminaLayer& d) {
            d.SelezTuttoButton->click();
            d.DeselTuttoButton->click();
            EXPECT_TRUE(d.Elenco->selectedItems().isEmpty());
            d.EliminaButton->click();
        },
    };
    for (const auto& risposta : risposte) {
        Apri(risposta);
        EXPECT_EQ(Nomi(StatoCAD.ListaLayer), QStringList({"0", "A", "B", "C", "D", "E"}));
        EXPECT_EQ(LayerDi(StatoCAD.ListaEntita), entitaPrima);
        EXPECT_EQ(LayerDi(StatoCAD.ListaBlocchi), blocchiPrima);
        EXPECT_EQ(StatoCAD.LayerCorrente, 3);
        EXPECT_FALSE(StatoCAD.DisegnoModificato);
        EXPECT_EQ(Operazioni(), operazioni);
    }
}

// After a deletion and after its undo the screen shows what a full rebuild of the display
// list shows: removing the empty A and C, and taking it back, leaves every line in its
// layer's colour; an undo that brings back a layer's colour changed since shows that colour
// again; removing B, which holds a line (at height 20), sends that line to layer "0", in 0's
// colour.
TEST_F(EliminaLayerVuotiTest, IlDisegnoMostratoEQuelloDiUnaRicostruzione) {
    const qint32 colori[] = {0x2020F0, 0x30F030, 0xF04040, 0x50A0A0, 0xA050A0, 0xA0A050};
    for (size_t riga = 0; riga < StatoCAD.ListaLayer.size(); ++riga)
        StatoCAD.ListaLayer[riga]->Colore = colori[riga];
    StatoCAD.ModoVisualizzazione = 1;
    RigeneraDisegno(true);
    const Mostrati prima = Mostrato();
    ASSERT_EQ(ColoreMostrato(20), colori[2]);
    const auto ricostruito = [] {
        const Mostrati mostrato = Mostrato();
        RigeneraDisegno(true);
        return mostrato == Mostrato();
    };

    ASSERT_TRUE(EliminaLayer({1, 3}, -11, ++StatoCAD.IdOperazioneAnnulla));
    EXPECT_EQ(Mostrato(), prima);
    EXPECT_TRUE(ricostruito());
    AnnullaUltimaOperazione();
    EXPECT_EQ(Mostrato(), prima);
    EXPECT_TRUE(ricostruito());

    ASSERT_TRUE(EliminaLayer({1, 3}, -11, ++StatoCAD.IdOperazioneAnnulla));
    ASSERT_EQ(Nomi(StatoCAD.ListaLayer), QStringList({"0", "B", "D", "E"}));
    StatoCAD.ListaLayer[1]->Colore = colori[5];
    RigeneraDisegno(true);
    ASSERT_EQ(ColoreMostrato(20), colori[5]);
    AnnullaUltimaOperazione();
    EXPECT_EQ(ColoreMostrato(20), colori[2]);
    EXPECT_TRUE(ricostruito());

    ASSERT_EQ(Nomi(StatoCAD.ListaLayer), QStringList({"0", "A", "B", "C", "D", "E"}));
    ASSERT_TRUE(EliminaLayer({2}, -11, ++StatoCAD.IdOperazioneAnnulla));
    EXPECT_EQ(ColoreMostrato(20), colori[0]);
    EXPECT_TRUE(ricostruito());
}
