#pragma once
// "Elaborazione triangoli": which models the run triangulates (all, or those ticked; a model
// without boundary or break lines cannot be ticked), whether the drawing follows the work,
// and the optimisation that runs after it. "Ok" stores the choices in ZOV.ini
// [ELABORA_TRIANGOLI].
#include "survey/dtm/VELElaboraTriangoli.h"

#include <QDialog>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QListWidget;
class QPushButton;

class TFinElaboraTriangoli : public QDialog {
    Q_OBJECT
  public:
    explicit TFinElaboraTriangoli(QWidget* genitore = nullptr);

    void FormShow();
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
    QPushButton* OkButton;
    QPushButton* AnnullaButton;

  protected:
    void showEvent(QShowEvent* evento) override;
};

// Shows the dialog modally; the choices, or nothing when cancelled.
std::optional<SceltaElaborazione> MostraElaboraTriangoli();
