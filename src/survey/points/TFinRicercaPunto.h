#pragma once
// "Ricerca": marks "R" in TMP every point of the editor's table whose chosen column holds
// the value typed or picked, so that the grid shows them pink. The columns listed are the
// grid's visible ones, models by their display name, each followed by its note. Annulla
// clears every mark (the check codes too).
#include "forms/FinestraModuloQt.h"

class TFinEditaInputPunti;

class TFinRicercaPunto : public FinestraModulo {
  public:
    TFinRicercaPunto(TFinEditaInputPunti& editor, QWidget* genitore = nullptr);

    void FormShow() override;
    void ComboCampiChange();
    void OkButtonClick();
    // The table field of a listed entry; empty when it names none.
    QString CampoDellaVoce(const QString& voce) const;

    QComboBox* ComboCampi;
    QComboBox* ComboValori;

  protected:
    void reject() override;

  private:
    TFinEditaInputPunti& Editor;
};
