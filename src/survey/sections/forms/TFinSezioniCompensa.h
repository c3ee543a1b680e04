#pragma once
// "Compensa sezioni": the section, chosen in the section chooser, and the method; every "Ok"
// compensates the section named at that moment and the dialog stays open for the next one
// (VELSezioniCompensa.h). "Annulla" closes it.
#include "forms/FinestraModuloQt.h"

class TFinSezioniCompensa : public FinestraModulo {
  public:
    explicit TFinSezioniCompensa(QWidget* genitore = nullptr);

    void SelezionaButtonClick();
    void OkButtonClick();

    QGroupBox* GruppoSezione;
    QLabel* NomeSezione;
    QPushButton* SelezionaButton;
    QGroupBox* GruppoTipo;
    QButtonGroup* TipoComp; // 0 orthogonal, 1 proportional, 2 none
};

// The dialog shown modally (ServiziRilievo.DialogoCompensaSezioni).
void MostraFinSezioniCompensa();
