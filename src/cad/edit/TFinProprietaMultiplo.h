#pragma once
// "Proprieta'" (command 124): one check box per property, each enabling its control; OK
// gives the ticked choices to PROPRIETA', refusing a text height that is no number above 0.
#include "cad/edit/CADProprietaMultiplo.h"
#include "forms/FinestraModuloQt.h"

class TFinProprietaMultiplo : public FinestraModulo {
    Q_OBJECT
  public:
    explicit TFinProprietaMultiplo(QWidget* padre = nullptr);

    QCheckBox* ModificaColoreBordo;
    QToolButton* ColoreBordoButton;
    QCheckBox* ModificaLayer;
    QComboBox* ElencoLayer;
    QCheckBox* ModificaTipolinea;
    QComboBox* ElencoTipolinea;
    QCheckBox* ModificaStile;
    QComboBox* ElencoStili;
    QCheckBox* ModificaHTesto;
    QLineEdit* Htesto;
    QCheckBox* ModificaTratteggio;
    QComboBox* ElencoTratteggi;
    QCheckBox* TrattNessuno;
    QCheckBox* TrattPieno;
    QCheckBox* ModificaColoreTratt;
    QToolButton* ColoreTrattButton;
    QCheckBox* ModificaCongela;
    QRadioButton* Scongelato;
    QRadioButton* Congelato;
    QCheckBox* ModificaBlocco;
    QComboBox* ElencoBlocchi;

    // The choices as the dialog holds them.
    ProprietaMultiple Proprieta() const;
    void OkButtonClick();

  private:
    void AggiornaAbilitazioni();
};

// The service of PROPRIETA': the dialog modal over the active window, then released.
bool MostraDialogoProprieta(ProprietaMultiple& proprieta);
