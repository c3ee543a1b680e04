#pragma once
// "Crea nuovo punto": the name, prefix and suffix, description, note and elevation of the
// points that "PUNTO DA GRAFICA" (tag 1) and "PUNTI SU POLILINEA" (tag 2) store, the model
// they go to (or all of them), and for tag 2 whether the vertices are linked as boundary or
// break lines. Kept in ZOV.ini [VEL_PUNTO].
#include "forms/FinestraModuloQt.h"
#include "survey/points/VELPunto.h"

class TFinPunto : public FinestraModulo {
    Q_OBJECT
  public:
    explicit TFinPunto(QWidget* genitore = nullptr);

    void FormShow() override;
    void OKClick();
    void RadioQuoteClick();
    void CheckContDiscClick();
    // What Ok confirmed; false when a new model could not be added.
    bool Scelte(SceltePunto& scelte) const;

    int Tag = 1;
    QComboBox* NomePunto;
    QLineEdit* Prefisso;
    QLineEdit* Suffisso;
    QComboBox* Descrizion;
    QComboBox* Note;
    QLineEdit* Quota;
    QCheckBox* Quotaosnap;
    QCheckBox* Ripeti;
    QButtonGroup* RadioQuote;
    QComboBox* ComboStrMod;
    QCheckBox* CheckContDisc;
    QButtonGroup* RadioContDisc;
    QWidget* GruppoContDisc;
    QPushButton* OK;
    QPushButton* Annulla;
};

// "PUNTO DA GRAFICA" (1) and "PUNTI SU POLILINEA" (2): the dialog, then the command.
void MostraCreaPunto(int modo);
