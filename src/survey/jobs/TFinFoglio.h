#pragma once
// "Impostazioni foglio": what the next sheet of a survey plan holds (title blocks, frame and
// margin, label height, spacings of the labels, crosses and grid lines), ZOV.ini [FOGLIO].
// The plan dialogs open it from their sheet button. "&Ok" stores every value, or none
// when one is not a number (the field is named and takes the focus); "&Annulla" stores
// nothing.
#include "forms/FinestraModuloQt.h"

class TFinFoglio : public FinestraModulo {
    Q_OBJECT
  public:
    explicit TFinFoglio(QWidget* genitore = nullptr);

    void FormShow() override;
    void OkButtonClick();

    QCheckBox* DatTec;
    QCheckBox* DatStat;
    QCheckBox* Squad;
    QLineEdit* DistBordo;
    QComboBox* HTxPar;
    QComboBox* EstPar;
    QComboBox* CrocePar;
    QComboBox* LineaPar;
};

// Shows "Impostazioni foglio" modally and releases it.
void MostraImpostazioniFoglio();

// The "Righe:" box of the sheet dialogs that lay models side by side: the distance between
// them, how many per row (1 to 99) and the title height, named "DistRighe", "NumRighe",
// "HTitolo" inside a box named "GruppoAffianca".
QGroupBox* RiquadroRigheTavola(QWidget* genitore, QLineEdit*& distanza, QSpinBox*& perRiga,
                               QLineEdit*& altezzaTitolo);
