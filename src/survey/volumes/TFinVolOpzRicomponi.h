#pragma once
// "Ricomponi Modelli": the models of the current job to put together again and the name of
// the new job that receives them. The choice is kept in ZOV.ini [RICOMPOSIZIONE].
#include "forms/FinestraModuloQt.h"

class TFinVolOpzRicomponi : public FinestraModulo {
    Q_OBJECT
  public:
    explicit TFinVolOpzRicomponi(QWidget* genitore = nullptr);

    void FormShow() override;
    void SfogliaClick();
    void OkClick();

    QListWidget* ElencoQuote;
    QLineEdit* NomeLavoro;
    QPushButton* Sfoglia;
    QPushButton* Ok;
    QPushButton* Annulla;
};

// On a job not marked as decomposed asks first (No ends); then shows the dialog modally.
void ApriRicomponiModelli();
