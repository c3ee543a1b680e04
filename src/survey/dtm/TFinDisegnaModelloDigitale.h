#pragma once
// "Disegna modello digitale": the grid's base elevation, step and exaggeration, square or
// triangular top faces, which models (plain: a check list with the layer choice; sheet: its
// own check list with the layout of the tiles) and what becomes of the drawing. Each number is
// checked on leaving its edit; "Ok" checks them all again and then the choices, in order, and
// stores the values in ZOV.ini only when everything reads.
#include "survey/dtm/SceltaModelliQt.h"
#include "survey/dtm/VELDisegnaModelloDigitale.h"

#include <QDialog>

class QButtonGroup;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;

class TFinDisegnaModelloDigitale : public QDialog {
    Q_OBJECT
  public:
    explicit TFinDisegnaModelloDigitale(bool tavola, QWidget* genitore = nullptr);

    void FormShow();
    void GruppoGestioneClick();
    // The checks on leaving an edit: false, after the message, with the focus back on it.
    bool QBaseExit();
    bool PassoExit();
    bool DeformaExit();
    bool DistRigheExit();
    bool HTitoloExit();
    void OkButtonClick();
    // The values the drawing takes, the ticked models included.
    ImpostazioniModelloDigitale Valori() const;

    const bool Tavola;
    QLineEdit* QBase;
    QLineEdit* Passo;
    QLineEdit* Deforma;
    QButtonGroup* GruppoFacce; // FacceTriang (0), FacceQuad (1)
    QListWidget* ElencoQuote;
    QButtonGroup* GruppoLayer; // LayerUnico (0), LayerStrato (1)
    QButtonGroup* GruppoNuovoDisegno;
    QListWidget* ElencoQuoteTav;
    QButtonGroup* GruppoGestione;
    QGroupBox* GruppoAffianca;
    QLineEdit* DistRighe;
    QSpinBox* NumRighe;
    QLineEdit* HTitolo;
    QPushButton* FoglioButton;
    QPushButton* OkButton;
    QPushButton* AnnullaButton;

  protected:
    void showEvent(QShowEvent* evento) override;

  private:
    ControlloNumeri Numeri;
};

// Shows the dialog of the variant modally; the values (already stored), or nothing when
// cancelled.
std::optional<ImpostazioniModelloDigitale> MostraDisegnaModelloDigitale(bool tavola);
