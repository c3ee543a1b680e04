#pragma once
// "Disegna triangoli": how the TIN drawing draws (layers, text scale, entity kind, numbers,
// what becomes of the drawing) and, in the plain variant, which models; in the sheet variant
// the models ticked and their layout ("Affianca" in rows, or "Sovrapponi" inside the sheet
// frame). "Ok" stores the values in ZOV.ini; a number that does not read is refused with its
// message and the focus goes back to its field.
#include "survey/dtm/FinestraDisegnoModelliQt.h"
#include "survey/dtm/VELDisegnaTriangoli.h"

class TFinDisegnaTriangoli : public FinestraDisegnoModelli {
    Q_OBJECT
  public:
    explicit TFinDisegnaTriangoli(bool tavola, QWidget* genitore = nullptr);

    void FormShow() override;
    void OkButtonClick();
    // The values the drawing takes, the sheet's ticked models included.
    ImpostazioniDisegnoTriangoli Valori() const;

    QButtonGroup* GruppoEntita;
};

// Shows the dialog of the variant modally; the values (already stored), or nothing when
// cancelled.
std::optional<ImpostazioniDisegnoTriangoli> MostraDisegnaTriangoli(bool tavola);
