#pragma once
// "Gestione layer" (command 500 and the toolbar's "Layer"): the layers listed with their
// frozen state, colour and line type; new layers, names, removals and the current layer are
// edited in the list and written back whole by OK or "Applica".
#include "cad/edit/CADLayer.h"
#include "forms/FinestraModuloQt.h"

class QAction;
class QMenu;
class QTreeWidgetItem;

class TFinImpostaLayer : public FinestraModulo {
    Q_OBJECT
  public:
    explicit TFinImpostaLayer(QWidget* padre = nullptr);

    // The columns of the list.
    enum Colonna { ColonnaNome, ColonnaCongela, ColonnaColore, ColonnaTipoLinea };

    QTreeWidget* LV_Layer;
    QLabel* LayerCorrente;
    QLineEdit* TE_EditLayer;
    QPushButton* SP_ImpostaLayer;
    QPushButton* SP_ImpostaCorrente;
    QPushButton* SP_EliminaLayer;
    QPushButton* ApplicaButton;
    QMenu* PM_MenuLayer;
    QAction* PM_ImpostaCorrente;
    QAction* PM_NuovoLayer;
    QAction* PM_RinominaLayer;
    QAction* PM_EliminaLayer;
    QAction* PM_SelezionaTutto;
    QAction* PM_DeselezionaTutto;
    QAction* PM_SelezionaTranneCorrente;
    QAction* PM_InvertiSelezione;

    void FormShow() override;
    // A click on a row in a column, as the list reports it; a double click in the Nome column.
    void LV_LayerClick(int riga, int colonna);
    void LV_LayerDblClick(int riga, int colonna);
    void SP_ImpostaLayerClick();
    void SP_ImpostaCorrenteClick();
    void SP_EliminaLayerClick();
    // The rename editor over the name of the one selected row.
    void RinominaLayer();
    // The rename editor left: its name taken, or refused with the focus back in it.
    void TE_EditLayerExit();
    void OkButtonClick();
    void ApplicaButtonClick();
    // The popup's items enabled for the row under the mouse (-1 none).
    void PreparaMenu(int riga);

    const GestioneLayer& Gestione() const { return Stato; }

  protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

  private:
    void RiempiRighe();
    // "Layer corrente:" shows the row the table now holds as current.
    void MostraLayerCorrente();
    void AggiornaRiga(int riga);
    QList<int> RigheSelezionate() const;
    void Avvisa(const QString& testo);
    void ScegliColoreLayer(int riga);
    void ScegliTipoLinea(int riga);
    bool ScriviTabella();

    GestioneLayer Stato;
    int RigaRinomina = -1;
    int UltimaRigaNome = -1;
    bool ControlloNome = false;
    bool DoppioClic = false;
    QString NomeRifiutato;
};

// Command 500: the dialog over the layer table, the command in progress cancelled first.
void MostraGestioneLayer();
