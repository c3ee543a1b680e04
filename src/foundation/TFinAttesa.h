#pragma once
// The wait window: a message over one gauge. It shows what it is given and changes
// only when the running operation hands it new data.
#include "platform/Interfaccia.h"

#include <QDialog>

class QLabel;
class QProgressBar;

class TFinAttesa : public QDialog {
  public:
    explicit TFinAttesa(QWidget* genitore = nullptr);

    // Applies the data, lays out, places and shows the window (non-modal), painted at once.
    void Mostra(const DatiFinestraAttesa& dati);

    QLabel* Messaggio;
    QProgressBar* Barra;

  private:
    void Disponi();
    void Posiziona(bool inBasso);
};
