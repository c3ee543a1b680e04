#pragma once
// "Disegna modello digitale": the grid's base elevation, step and exaggeration, square or
// triangular top faces, which models (plain: a check list with the layer choice; sheet: its
// own check list with the layout of the tiles) and what becomes of the drawing. Each number is
// checked on leaving its edit; "Ok" checks them all again and then the choices, in order, and
// stores the values in ZOV.ini only when everything reads.
#include "survey/dtm/FinestraTavolaQt.h"
#include "survey/dtm/VELDisegnaModelloDigitale.h"

class TFinDisegnaModelloDigitale : public FinestraTavola {
    Q_OBJECT
  public:
    explicit TFinDisegnaModelloDigitale(bool tavola, QWidget* genitore = nullptr);

    void FormShow() override;
    // The checks on leaving an edit: false, after the message, with the focus back on it.
    bool QBaseExit();
    bool PassoExit();
    bool DeformaExit();
    void OkButtonClick();
    // The values the drawing takes, the ticked models included.
    ImpostazioniModelloDigitale Valori() const;

    QLineEdit* QBase;
    QLineEdit* Passo;
    QLineEdit* Deforma;
    QButtonGroup* GruppoFacce; // FacceTriang (0), FacceQuad (1)
    QListWidget* ElencoQuote;
    QButtonGroup* GruppoLayer; // LayerUnico (0), LayerStrato (1)
};

// Shows the dialog of the variant modally; the values (already stored), or nothing when
// cancelled.
std::optional<ImpostazioniModelloDigitale> MostraDisegnaModelloDigitale(bool tavola);
