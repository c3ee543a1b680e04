#pragma once
// "Gestione colori": the colour scheme of the survey drawings for the current background
// preference, one page per drawing ("Piano quotato", "ZOV", "Volumi", "Planimetria delle
// sezioni", "Sezioni", "Foglio"), one colour button per key. A click opens the colour
// picker; nothing is stored until OK, which writes all 108 keys of the background's section
// of ZOV.ini and recolours the drawing's layers for the page shown. Annulla writes nothing.
// The colour buttons show their colour through ImpostaColoreBottone.
#include "cad/edit/BottoneColoreQt.h"

#include "forms/FinestraModuloQt.h"
#include <QList>

class QAbstractButton;
class QTabWidget;

class TFinGestioneColori : public FinestraModulo {
    Q_OBJECT
  public:
    explicit TFinGestioneColori(QWidget* genitore = nullptr);

    void FormShow() override;
    // The one click handler of the 108 colour buttons.
    void BitBtnPQpunto1Click(QAbstractButton* bottone);
    void B_OkClick();

    QTabWidget* PC_Colore;
    // The colour buttons in the keys' order (ElementiColore, suffixes 1 to 4 each).
    QList<QPushButton*> Bottoni;
    QPushButton* B_Ok;
    QPushButton* B_Anulla;
};

// Shows "Gestione colori" modally and releases it.
void MostraGestioneColori();
