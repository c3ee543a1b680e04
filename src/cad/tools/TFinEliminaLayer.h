#pragma once
// "Elimina Layer Vuoti": the layers no entity uses, listed for the user to choose which go.
#include <QDialog>

class QListWidget;
class QPushButton;

class TFinEliminaLayer : public QDialog {
    Q_OBJECT
  public:
    explicit TFinEliminaLayer(QWidget* padre = nullptr);

    QListWidget* Elenco;
    QPushButton* EliminaButton;
    QPushButton* ChiudiButton;
    QPushButton* SelezTuttoButton;
    QPushButton* DeselTuttoButton;
};

// Lists the empty layers and removes the chosen ones as one undo operation; "Chiudi", or
// "Elimina" with nothing chosen, changes nothing.
void MostraEliminaLayerVuoti();
