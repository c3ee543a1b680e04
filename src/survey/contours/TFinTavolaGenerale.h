#pragma once
// "Disegna tavola generale": which drawing kinds (a check list whose order the user changes by
// dragging an entry onto another), which models, layers, text scale, what becomes of the
// drawing and the layout of the tiles. "Ok" checks the numbers before anything is stored,
// stores the choices in ZOV.ini [TAVOLAGENERALE] (the kinds' marks in their initial order),
// closes and draws the sheet; the form's tag groups the tiles by model (1) or by kind (2).
#include "survey/contours/VELTavolaGenerale.h"
#include "survey/dtm/FinestraTavolaQt.h"

#include <QListWidget>

// The list of drawing kinds: an entry dragged with the left button and dropped on another
// takes its place; dropped below the last entry it goes to the end.
class ListaTipiTavola : public QListWidget {
  public:
    explicit ListaTipiTavola(QWidget* genitore);
    // Entry `da` dropped on entry `a` (-1: below the last): the entry, with its mark, moves
    // there. Nothing when `a` is `da`.
    void Sposta(int da, int a);

  protected:
    void dropEvent(QDropEvent* evento) override;
};

class TFinTavolaGenerale : public FinestraTavola {
    Q_OBJECT
  public:
    TFinTavolaGenerale(int tag, QWidget* genitore = nullptr);

    void FormShow() override;
    void OkButtonClick();
    // The values the sheet takes, the ticked models and kinds included.
    ImpostazioniTavolaGenerale Valori() const;

    const int Tag;
    ListaTipiTavola* ListaColonne;
    QButtonGroup* GruppoLayer;
    QButtonGroup* GruppoScalaTesti;
};

// The menu items: the dialog with its tag, then the sheet when the user pressed "Ok".
void MostraTavolaGenerale(int tag);
