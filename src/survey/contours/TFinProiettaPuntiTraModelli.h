#pragma once
// "Proietta punti tra modelli": the base model whose points are projected, the reference
// model whose triangles give the new elevations, whether only unknown elevations are filled,
// and the removal of the projections made before. "Conferma" stores the choice in ZOV.ini
// [VOLUMI] and is enabled only while the two models differ.
#include "forms/FinestraModuloQt.h"

class TFinProiettaPuntiTraModelli : public FinestraModulo {
    Q_OBJECT
  public:
    explicit TFinProiettaPuntiTraModelli(QWidget* genitore = nullptr);

    void FormShow() override;
    void CaricaElenchiModelli();
    void CbQuoteChange();
    void EliminaButtonClick();
    void BtConfermaClick();

    QLabel* LbPianoBase;
    QComboBox* CbQuoteBase;
    QLabel* LbPianoRife;
    QComboBox* CbQuoteRife;
    QCheckBox* CbQuotaScon;
    QPushButton* EliminaButton;
    QPushButton* BtCancella;
    QPushButton* BtConferma;
};

// The hook of the run: the dialog, modal; true when confirmed.
bool MostraProiettaPuntiTraModelli();
