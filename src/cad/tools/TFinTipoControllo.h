#pragma once
// "Controllo entita'": which findings of the drawing check are repaired, by preset or one
// by one.
#include "forms/FinestraModuloQt.h"

#include <array>

struct OpzioniControllo;

class TFinTipoControllo : public FinestraModulo {
    Q_OBJECT
  public:
    explicit TFinTipoControllo(QWidget* padre = nullptr);

    // "Correzione automatica di errori ed imperfezioni", "Correzione automatica di errori",
    // "Correzione personalizzata...", "Nessuna correzione".
    std::array<QRadioButton*, 4> Tipo{};
    QGroupBox* CorrezPers;
    // In the order of OpzioniControllo: Poly2Vert ... RigeneraGestori.
    std::array<QCheckBox*, 8> Caselle{};

    // Preset 0 at every opening.
    void FormShow() override;
    void TipoClick(int voce);
    OpzioniControllo Opzioni() const;
};

// The check from the menu: with CAD.INI [COMPATIBILITA] CheckEntOptHide = 1 at once with
// every repair, handles renumbered too; otherwise as the dialog says. The report is shown.
void ControllaEntitaDisegno();
