#pragma once
// A list to choose one entry from, by OK or a double click. The caller sets the caption and
// fills `Lista`; `Tag` is the chosen entry's index after the dialog, -1 when it was cancelled
// or nothing was chosen.
#include "forms/FinestraModuloQt.h"

class TFinScelte : public FinestraModulo {
    Q_OBJECT
  public:
    explicit TFinScelte(QWidget* genitore = nullptr);

    QLabel* Richiesta = nullptr;
    QListWidget* Lista = nullptr;
    QPushButton* Ok = nullptr;
    QPushButton* Annulla = nullptr;
    int Tag = -1;

  private:
    void OkClick();
    void AnnullaClick();
};
