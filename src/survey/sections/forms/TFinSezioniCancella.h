#pragma once
// "Cancella sezione": the section chosen with the section chooser, and how it goes: emptied,
// taken out of the group (its file stays, a free section), or out of the group and deleted.
#include "forms/FinestraModuloQt.h"

class TFinSezioniCancella : public FinestraModulo {
  public:
    explicit TFinSezioniCancella(QWidget* genitore = nullptr);

    // Shows the chosen section and enables the kinds that apply to it: emptying when its
    // file holds rows, taking out of the group when the register lists it.
    void ScegliButtonClick();
    void OkButtonClick();
    // 1, 2, 3 by the checked button; 0 none.
    int Modo() const;

    QLabel* Sezione;
    QPushButton* ScegliButton;
    QRadioButton* TipoSvuotaArchivio;
    QRadioButton* TipoEliminaDaGruppo;
    QRadioButton* TipoEliminaArchivio;
};

// "&CANCELLA SEZIONE...": mode 1 empties the section, 2 removes its register row, 3 removes
// the row and then the file (only once the row is gone). With an empty name the dialog asks
// for the section and the mode; then "Procedere con il tipo di cancellazione prescelta?".
// True when the dialog was cancelled.
bool CancellaSezione(const QString& nomeSez, int modo);
