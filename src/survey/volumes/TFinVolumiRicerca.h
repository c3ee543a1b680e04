#pragma once
// "Piano di progetto - Calcolo volumi" for the variable horizontal plane: the model and the
// range of elevations, kept in ZOV.ini [VOLUMI]; with "Salva dati" the range is proposed
// from the model's points, and again from the new model's whenever the user picks another.
#include "forms/FinestraModuloQt.h"
#include "survey/volumes/VELVolumiRicerca.h"

class TFinVolumiRicerca : public FinestraModulo {
    Q_OBJECT
  public:
    explicit TFinVolumiRicerca(QWidget* genitore = nullptr);

    void FormShow() override;
    // Another model chosen: its lowest and highest elevation proposed as the range.
    void ElencoStratiChange();
    void OkButtonClick();
    bool QuotaDaExit();
    bool QuotaAExit();
    bool PassoExit();

    QGroupBox* GruppoElencoStrati;
    QComboBox* ElencoStrati;
    QGroupBox* GruppoPianoOrizVar;
    QLabel* TitQuotaDa;
    QLineEdit* QuotaDa;
    QLabel* TitQuotaA;
    QLineEdit* QuotaA;
    QLabel* TitPasso;
    QLineEdit* Passo;
    QCheckBox* CBSalvaDati;

  protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override;
};

// Shows the dialog modally; true on Ok.
bool MostraVolumiRicerca();
