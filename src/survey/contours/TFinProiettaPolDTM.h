#pragma once
// "Proietta polilinea su ZOV": what a drape of the selected polylines produces, the model it
// is laid on and the model the job's tables receive. The check boxes are kept in ZOV.ini
// [PROIETTA_POL_SU_DTM]; the lists are filled afresh at every opening.
#include "forms/FinestraModuloQt.h"
#include "survey/contours/VELProiettaPolDTM.h"

class TFinProiettaPolDTM : public FinestraModulo {
    Q_OBJECT
  public:
    explicit TFinProiettaPolDTM(QWidget* genitore = nullptr);

    void FormShow() override;
    void FormPaint();
    void OkButtonClick();
    // The run the dialog was confirmed with.
    OpzioniProiettaPol Opzioni() const;

    QCheckBox* CB3DPol;
    QCheckBox* CB3DPunti;
    QLabel* EtichettaLayer;
    QComboBox* ComboLayer;
    QCheckBox* CBContDisc;
    QButtonGroup* RGContDisc;
    QCheckBox* CBAggArchPunti;
    QCheckBox* CBAggArchCD;
    QButtonGroup* RGArchContDisc;
    QLabel* EtichettaModelloArchivi;
    QComboBox* CBQuoteDest;
    QLabel* EtichettaModelloOrigine;
    QComboBox* ComboQuote;
    QCheckBox* CBPolIniz;
};

// The bottom of the drape dialogs under their options: the source model, the erase of the
// originals, Ok and Annulla (which closes).
struct FondoProiezione {
    QLabel* EtichettaModelloOrigine;
    QComboBox* ComboQuote;
    QCheckBox* Cancella;
    QPushButton* OkButton;
    QPushButton* AnnullaButton;
};
FondoProiezione CreaFondoProiezione(QDialog* dialogo, QWidget* opzioni, const char* nomeCancella,
                                    const char* testoCancella);

// What the drape dialogs share: the layers of the drawing (at most 20 characters, the first
// chosen), the job's models, and the destination models after "< Nuovo >" (the first model
// chosen when the job has no points, else "< Nuovo >"); the layer typed, or the current
// one when none is; the refusal of an Ok with nothing to do.
void RiempiElenchiProiezione(QComboBox* layer, QComboBox* sorgente, QComboBox* destinazione);
QString LayerScelto(const QComboBox* layer);
void AvvisaNessunaOperazione();

// The hook of the menu item: the dialog, then the run or its selection phase.
void MostraFinestraProiettaPol();
