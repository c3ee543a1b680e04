#pragma once
// "Disegna triangoli": how the TIN drawing draws (layers, text scale, entity kind, numbers,
// what becomes of the drawing) and, in the plain variant, which models; in the sheet variant
// the models ticked and their layout ("Affianca" in rows, or "Sovrapponi" inside the sheet
// frame). "Ok" stores the values in ZOV.ini; a number that does not read is refused with its
// message and the focus goes back to its field.
#include "survey/dtm/SceltaModelliQt.h"
#include "survey/dtm/VELDisegnaTriangoli.h"

#include <QDialog>

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;

class TFinDisegnaTriangoli : public QDialog {
    Q_OBJECT
  public:
    explicit TFinDisegnaTriangoli(bool tavola, QWidget* genitore = nullptr);

    void FormShow();
    void GruppoDisegnaClick();
    void GruppoGestioneClick();
    void FoglioButtonClick();
    void OkButtonClick();
    // The checks on leaving an edit: false, after the message, with the focus back on it.
    bool HTestoExit();
    bool RotazioneExit();
    bool DistRigheExit();
    bool HTitoloExit();
    // The values the drawing takes, the sheet's ticked models included.
    ImpostazioniDisegnoTriangoli Valori() const;

    const bool Tavola;
    QButtonGroup* GruppoDisegna;
    QComboBox* ElencoQuote;
    QButtonGroup* GruppoLayer;
    QButtonGroup* GruppoScalaTesti;
    QButtonGroup* GruppoEntita;
    QLineEdit* HTesto;
    QLineEdit* Rotazione;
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
std::optional<ImpostazioniDisegnoTriangoli> MostraDisegnaTriangoli(bool tavola);
