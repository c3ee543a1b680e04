// "Gestione layer" driven through its list, buttons, popup and rename editor in the main
// window: removals and their refusals, a new layer, names refused with the focus kept, the
// current and frozen layers, a colour chosen in the colour manager, Applica twice and one
// undo, Annulla; the saved drawing read back by python3-ezdxf.
#include "cad/edit/TFinColore.h"
#include "cad/edit/TFinImpostaLayer.h"
#include "cad/files/CADDXF.h"
#include "cad/kinds/CADFunzioniLinea.h"
#include "foundation/CADGlobali.h"
#include "platform/Interfaccia.h"
#include "support/Dialoghi.h"
#include "support/Ezdxf.h"
#include "support/FinestraDiProva.h"

#include <QAction>
#include <QApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

class FinestraLayerTest : public TestComandiSulDisegno {
  protected:
    // Layers 0, OGGETTI (a line on it), VUOTO, CORRENTE (current), ALTRO (a line on it).
    void SetUp() override {
        TestComandiSulDisegno::SetUp();
        for (const char* nome : {"OGGETTI", "VUOTO", "CORRENTE", "ALTRO"})
            AggiungiLayer(nome, 0xFF0000, 2, StatoCAD.ListaLayer, 0); // blue
        CreaEntitaLinea(0, 10, 0, 40, 10, 0, {.Layer = 1});
        CreaEntitaLinea(0, 20, 0, 40, 20, 0, {.Layer = 4});
        StatoCAD.LayerCorrente = 3;
        AggiornaElencoLayer();
    }

    // Runs `azione` on the layer manager as soon as "&Layer..." shows it.
    void Apri(std::function<void(TFinImpostaLayer*)> azione) {
        QuandoAppareDialogo(
            [](QWidget* d) { return qobject_cast<TFinImpostaLayer*>(d) != nullptr; },
            [azione](QWidget* d) { azione(static_cast<TFinImpostaLayer*>(d)); });
        Menu("ImpostaLayer");
    }

    static void Seleziona(TFinImpostaLayer* d, std::initializer_list<int> righe) {
        d->LV_Layer->clearSelection();
        for (int r : righe)
            d->LV_Layer->topLevelItem(r)->setSelected(true);
    }

    static void ClicCella(TFinImpostaLayer* d, int riga, int colonna, bool doppio = false) {
        const QRect cella = d->LV_Layer->visualRect(d->LV_Layer->model()->index(riga, colonna));
        QWidget* vista = d->LV_Layer->viewport();
        QTest::mouseClick(vista, Qt::LeftButton, {}, cella.center());
        if (!doppio)
            return;
        // As the system sends it: press, release, double click, release.
        QTest::mouseDClick(vista, Qt::LeftButton, {}, cella.center());
        QTest::mouseRelease(vista, Qt::LeftButton, {}, cella.center());
    }

    // The text of the box an action raises, answered with OK.
    static QString Messaggio(const std::function<void()>& azione) {
        QString testo;
        RispondiAlMessaggio(IDOK, &testo);
        azione();
        return testo;
    }

    static QStringList Riga(TFinImpostaLayer* d, int riga) {
        QStringList testi;
        for (int c = 0; c < 4; ++c)
            testi << d->LV_Layer->topLevelItem(riga)->text(c);
        return testi;
    }

    static QStringList Nomi() {
        QStringList nomi;
        for (const auto& layer : StatoCAD.ListaLayer)
            nomi << layer->Nome;
        return nomi;
    }
};

} // namespace

TEST_F(FinestraLayerTest, EliminazioniNuovoLayerERinomina) {
    QString rifiuto, riga1, univoco, vuoto;
    QStringList nuovo;
    QString proposto;
    bool fuocoUnivoco = false, fuocoVuoto = false;
    const QString lungo = "Un_nome_di_25_caratteri_X";
    Apri([&](TFinImpostaLayer* d) {
        EXPECT_EQ(d->LayerCorrente->text(), "CORRENTE");
        ASSERT_EQ(d->LV_Layer->topLevelItemCount(), 5);
        EXPECT_EQ(Riga(d, 1), QStringList({"§ OGGETTI", "S", "0,0,255|Blu", "CONTINUA"}));
        Seleziona(d, {1, 2, 3});
        rifiuto = Messaggio([d] { d->SP_EliminaLayer->click(); });
        riga1 = d->LV_Layer->topLevelItem(2)->text(0);
        // Removed again, it comes back.
        Seleziona(d, {2});
        d->SP_EliminaLayer->click();
        EXPECT_EQ(d->LV_Layer->topLevelItem(2)->text(0), "/ VUOTO");

        d->SP_ImpostaLayer->click();
        nuovo = Riga(d, 5);
        proposto = d->TE_EditLayer->text();
        EXPECT_TRUE(d->TE_EditLayer->isVisible());
        d->TE_EditLayer->setText("altro");
        univoco = Messaggio([d] { QTest::keyClick(d->TE_EditLayer, Qt::Key_Return); });
        fuocoUnivoco = d->focusWidget() == d->TE_EditLayer && d->TE_EditLayer->isVisible();
        d->TE_EditLayer->setText("");
        vuoto = Messaggio([d] { QTest::keyClick(d->TE_EditLayer, Qt::Key_Return); });
        fuocoVuoto = d->focusWidget() == d->TE_EditLayer && d->TE_EditLayer->isVisible();
        d->TE_EditLayer->setText(lungo);
        QTest::keyClick(d->TE_EditLayer, Qt::Key_Return);
        EXPECT_FALSE(d->TE_EditLayer->isVisible());
        // The popup's rename on "0" is refused; on ALTRO it opens the editor, Esc gives up.
        Seleziona(d, {0});
        d->PreparaMenu(0);
        EXPECT_FALSE(d->PM_RinominaLayer->isEnabled());
        Seleziona(d, {4});
        d->PreparaMenu(4);
        d->PM_RinominaLayer->trigger();
        d->TE_EditLayer->setText("ZZZ");
        QTest::keyClick(d->TE_EditLayer, Qt::Key_Escape);
        EXPECT_FALSE(d->TE_EditLayer->isVisible());
        d->OkButton->click();
    });
    EXPECT_EQ(rifiuto, "2 layer non possono essere eliminati\n\nI layer contenenti oggetti, il "
                       "layer corrente ed il layer 0 non possono essere eliminati");
    EXPECT_EQ(riga1, "/EVUOTO");
    EXPECT_EQ(nuovo, QStringList({"/ Layer1", "S", "255,255,255|Bianco", "CONTINUA"}));
    EXPECT_EQ(proposto, "Layer1");
    EXPECT_EQ(univoco, "Nome layer non valido\n\nIl nome del layer deve essere univoco");
    EXPECT_EQ(vuoto, "Nome layer non valido\n\nIl nome del layer deve avere almeno un carattere");
    EXPECT_TRUE(fuocoUnivoco);
    EXPECT_TRUE(fuocoVuoto);
    EXPECT_EQ(Nomi(), QStringList({"0", "OGGETTI", "VUOTO", "CORRENTE", "ALTRO", lungo}));
    EXPECT_EQ(StatoCAD.ListaLayer.back()->Colore, 0xFFFFFF);
    EXPECT_EQ(StatoCAD.ListaLayer.back()->TipoLinea, 2);
    EXPECT_EQ(StatoCAD.ListaLayer.back()->Congelato, 0);
    EXPECT_EQ(StatoCAD.LayerCorrente, 3);
}

// Freezing the current layer is refused; a frozen layer, by button or double click, never
// becomes current; a colour chosen in the colour manager goes into the table and the saved
// drawing.
TEST_F(FinestraLayerTest, CongelatoCorrenteEColore) {
    QString congelaCorrente, daPulsante, daDoppio, colore;
    Apri([&](TFinImpostaLayer* d) {
        congelaCorrente = Messaggio([d] { ClicCella(d, 3, TFinImpostaLayer::ColonnaCongela); });
        EXPECT_EQ(d->LV_Layer->topLevelItem(3)->text(1), "S");
        ClicCella(d, 4, TFinImpostaLayer::ColonnaCongela);
        EXPECT_EQ(d->LV_Layer->topLevelItem(4)->text(1), "C");
        Seleziona(d, {4});
        daPulsante = Messaggio([d] { d->SP_ImpostaCorrente->click(); });
        daDoppio = Messaggio([d] { ClicCella(d, 4, TFinImpostaLayer::ColonnaNome, true); });
        QuandoAppareDialogo([](QWidget* w) { return qobject_cast<TFinColore*>(w) != nullptr; },
                            [](QWidget* w) {
                                auto* c = static_cast<TFinColore*>(w);
                                EXPECT_FALSE(c->Bt_DaLayer->isEnabled());
                                EXPECT_FALSE(c->Bt_DaBlocco->isEnabled());
                                EXPECT_EQ(c->E_CodColore->text(), "Blu");
                                c->E_CodColore->setText("giallo");
                                c->OkButton->click();
                            });
        ClicCella(d, 2, TFinImpostaLayer::ColonnaColore);
        colore = d->LV_Layer->topLevelItem(2)->text(2);
        d->OkButton->click();
    });
    EXPECT_EQ(congelaCorrente, "Impossibile congelare il layer corrente");
    const QString rifiuto = "Il layer selezionato non puo' essere impostato come corrente\n\n"
                            "I layer congelati o eliminati non possono essere resi correnti";
    EXPECT_EQ(daPulsante, rifiuto);
    EXPECT_EQ(daDoppio, rifiuto);
    EXPECT_EQ(colore, "255,255,0|Giallo");
    EXPECT_EQ(StatoCAD.LayerCorrente, 3);
    EXPECT_EQ(StatoCAD.ListaLayer[4]->Congelato, 1);
    EXPECT_EQ(StatoCAD.ListaLayer[2]->Colore, 0x00FFFF);
    if (!EzdxfPresente())
        GTEST_SKIP() << "python3-ezdxf non installato: ./zov lo installa";
    const QString file = Cartella + "layer.dxf";
    QString errore;
    ASSERT_TRUE(ScriviFileDXF(file, 0, 4, OpzioniSalvataggioDXF, errore)) << errore.toStdString();
    const QJsonObject layer = QJsonDocument::fromJson(EseguiScriptDati("layer_ezdxf.py", {file}))
                                  .object()["layer"]
                                  .toObject();
    EXPECT_EQ(layer["VUOTO"].toInt(), 2);
    // A frozen layer is written frozen, not off: its colour stays positive.
    EXPECT_EQ(layer["ALTRO"].toInt(), 5);
}

// Two "Applica" of one opening and then one undo: the table as it was.
TEST_F(FinestraLayerTest, ApplicaDueVolteEUnAnnullaEAnnullaNonCambiaNulla) {
    Apri([](TFinImpostaLayer* d) {
        Seleziona(d, {2});
        d->SP_EliminaLayer->click();
        d->ApplicaButton->click();
        EXPECT_EQ(d->LV_Layer->topLevelItem(2)->text(0), "/EVUOTO");
        ClicCella(d, 4, TFinImpostaLayer::ColonnaCongela);
        d->SP_ImpostaLayer->click();
        QTest::keyClick(d->TE_EditLayer, Qt::Key_Return);
        d->ApplicaButton->click();
        d->AnnullaButton->click();
    });
    EXPECT_EQ(Nomi(), QStringList({"0", "OGGETTI", "CORRENTE", "ALTRO", "Layer1"}));
    EXPECT_EQ(StatoCAD.ListaLayer[3]->Congelato, 1);
    EXPECT_EQ(StatoCAD.LayerCorrente, 2);
    EXPECT_EQ(StatoCAD.ListaEntita[1]->Layer, 3);
    EXPECT_EQ(StatoCAD.ListaEntita[1]->Nascosto, 1);
    Menu("ModificaAnnulla");
    EXPECT_EQ(Nomi(), QStringList({"0", "OGGETTI", "VUOTO", "CORRENTE", "ALTRO"}));
    EXPECT_EQ(StatoCAD.ListaLayer[4]->Congelato, 0);
    EXPECT_EQ(StatoCAD.LayerCorrente, 3);
    EXPECT_EQ(StatoCAD.ListaEntita[0]->Layer, 1);
    EXPECT_EQ(StatoCAD.ListaEntita[1]->Layer, 4);
    EXPECT_EQ(StatoCAD.ListaEntita[1]->Nascosto, 0);

    // Annulla after changes: nothing reaches the table.
    Apri([](TFinImpostaLayer* d) {
        Seleziona(d, {2});
        d->SP_EliminaLayer->click();
        d->SP_ImpostaLayer->click();
        QTest::keyClick(d->TE_EditLayer, Qt::Key_Return);
        d->AnnullaButton->click();
    });
    EXPECT_EQ(Nomi(), QStringList({"0", "OGGETTI", "VUOTO", "CORRENTE", "ALTRO"}));
}

// "Layer corrente:" follows "Imposta corrente" and "Applica", as the toolbar does.
TEST_F(FinestraLayerTest, LayerCorrenteMostratoDopoImpostaEApplica) {
    QString dopoImposta, dopoApplica;
    Apri([&](TFinImpostaLayer* d) {
        EXPECT_EQ(d->LayerCorrente->text(), "CORRENTE");
        Seleziona(d, {1});
        d->SP_ImpostaCorrente->click();
        dopoImposta = d->LayerCorrente->text();
        d->ApplicaButton->click();
        dopoApplica = d->LayerCorrente->text();
        d->AnnullaButton->click();
    });
    EXPECT_EQ(dopoImposta, "OGGETTI");
    EXPECT_EQ(dopoApplica, "OGGETTI");
    EXPECT_EQ(StatoCAD.ListaLayer[StatoCAD.LayerCorrente]->Nome, "OGGETTI");
}
