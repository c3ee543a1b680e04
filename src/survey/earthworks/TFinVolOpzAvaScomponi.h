#pragma once
// "Scomponi Modelli": the two models of the current job to decompose, the new job's name and
// the display names of its six models. OK checks them, runs the decomposition and closes;
// Annulla closes and writes nothing.
#include "forms/ControlliQt.h"

#include <QDialog>

#include <array>

class TFinVolOpzAvaScomponi : public QDialog {
    Q_OBJECT
  public:
    explicit TFinVolOpzAvaScomponi(QWidget* genitore = nullptr);

    void FormCreate();
    void Strato1Change();
    void Strato2Change();
    void SfogliaClick();
    void OkClick();
    void AnnullaClick();

    QGroupBox* GruppoStrati;
    QComboBox* Strato1;
    QComboBox* Strato2;
    QGroupBox* GruppoLavoro;
    QLineEdit* NomeLavoro;
    QPushButton* Sfoglia;
    QGroupBox* GruppoNuoviLavori;
    QLineEdit* NuovoStrato1;
    QLineEdit* NuovoStrato2;
    QLineEdit* NonComuniS1;
    QLineEdit* NuovoStrato3;
    QLineEdit* NuovoStrato4;
    QLineEdit* NonComuniS2;
    QGroupBox* GruppoRisultato;
    QLabel* ImmagineRisultato;
    QPushButton* Ok;
    QPushButton* Annulla;

  private:
    // The six names in the order of the new job's models QUOTA1 to QUOTA6.
    std::array<QLineEdit*, 6> NomiModelli() const;
    // The checks of OK, in order: false after the refusal was shown (or the user declined
    // the shortening).
    bool Controlla();
};

// The hook of the menu item "&SCOMPONI MODELLI".
void MostraScomponiModelli();
