#pragma once
// "Disegna modello a facce": which models (plain: one or all; sheet: the ticked ones and
// their layout), layers, text scale, numbers and borders, the colouring with its colours or
// its class tables (the buttons open the class editor over the range of the chosen models),
// and what becomes of the drawing. "Ok" checks the choices in order, stores the values in
// ZOV.ini and, in the sheet, makes the default classes of a class colouring; a value that does
// not read is refused with its message before anything is stored.
#include "forms/ControlliQt.h"
#include "survey/dtm/FinestraDisegnoModelliQt.h"
#include "survey/dtm/VELDisegnaFacce.h"

class TFinDisegnaFacce : public FinestraDisegnoModelli {
    Q_OBJECT
  public:
    explicit TFinDisegnaFacce(bool tavola, QWidget* genitore = nullptr);

    void FormShow() override;
    void GruppoColoreClick();
    void ColoreButtonClick(int colore);
    void ImpostaCQBaseClick();
    void ImpostaCQRiferitiClick();
    void ImpostaCPendenzaClick();
    void OkButtonClick();
    // The values the drawing takes, the sheet's ticked models included.
    ImpostazioniDisegnoFacce Valori() const;
    // The columns of the models the dialog has chosen: the ticked ones in the sheet, the
    // chosen one or all of the job in the plain drawing.
    QStringList ColonneScelte() const;

    QCheckBox* DisBordo;
    QButtonGroup* GruppoColore;
    QPushButton* ColoreButton[NumeroColoriFacce];
    QLabel* EtichettaColore[NumeroColoriFacce];
    QPushButton* ImpostaCQBase;
    QPushButton* ImpostaCQRiferiti;
    QPushButton* ImpostaCPendenza;
};

// Shows the dialog of the variant modally; the values (already stored), or nothing when
// cancelled.
std::optional<ImpostazioniDisegnoFacce> MostraDisegnaFacce(bool tavola);
