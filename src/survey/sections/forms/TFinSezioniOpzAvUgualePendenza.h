#pragma once
// "Cancella punti consecutivi con uguale pendenza": the section (chosen in the section
// chooser), its models to thin, the kind of removal and the slope tolerance; it shows and
// keeps ZOV.ini [ELIMINAPENDENZA] (VELSezioniOpzAvUgualePendenza.h). Ok refuses a missing
// section, kind or model and a tolerance that is not a number.
#include "forms/FinestraModuloQt.h"
#include "survey/sections/computations/VELSezioniOpzAvUgualePendenza.h"

class TFinSezioniOpzAvUgualePendenza : public FinestraModulo {
  public:
    explicit TFinSezioniOpzAvUgualePendenza(QWidget* genitore = nullptr);

    void FormShow() override;
    void ScegliButtonClick();
    void OkButtonClick();
    SceltaUgualePendenza Scelta() const;

    QGroupBox* GruppoSezione;
    QLabel* Sezione;
    QPushButton* ScegliButton;
    QListWidget* ElencoQuoteOp;
    QGroupBox* GruppoTipo;
    QButtonGroup* TipoOp; // 0 "Elimina punto", 1 "Annulla quota"
    QGroupBox* GruppoScarto;
    QLineEdit* ScartoOp;

  private:
    // The list refilled with the models of the section shown (of the points table when it
    // has no table), checked from the stored ElencoQuote.
    void RiempiModelli();
};

// The dialog shown modally (ServiziRilievo.DialogoUgualePendenza): true when Ok.
bool MostraSezioniOpzAvUgualePendenza(SceltaUgualePendenza& scelta);
