#pragma once
// "Elaborazione triangoli": which models the run triangulates (all, or those ticked; a model
// without boundary or break lines cannot be ticked), whether the drawing follows the work,
// and the optimisation that runs after it. "Ok" stores the choices in ZOV.ini
// [ELABORA_TRIANGOLI].
#include "forms/FinestraModuloQt.h"
#include "survey/dtm/VELElaboraTriangoli.h"

class TFinElaboraTriangoli : public FinestraModulo {
    Q_OBJECT
  public:
    explicit TFinElaboraTriangoli(QWidget* genitore = nullptr);

    void FormShow() override;
    void GruppoElaboraClick();
    void OkButtonClick();
    // What the dialog holds, as the run takes it.
    SceltaElaborazione Scelta() const;

    QButtonGroup* GruppoElabora;
    QListWidget* ElencoQuote;
    QCheckBox* AggiornaGrafica;
    QGroupBox* GBOttimizza;
    QCheckBox* CBOttimizza;
    QComboBox* CBFattSchiaccOttim;
    QComboBox* CBNIterOttim;
};

// Shows the dialog modally; the choices, or nothing when cancelled.
std::optional<SceltaElaborazione> MostraElaboraTriangoli();
