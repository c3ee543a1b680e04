#pragma once
// The typed-value dialogs: TFinGen asks for one value, TFinGen2 for two. They only
// gather the texts; the checks of the values are the callers' (VARFinG).
#include "forms/ControlliQt.h"

#include <QDialog>

struct DatiFinestraValori;

// A bold prompt, the value, a note under it, OK and Annulla.
class TFinGen : public QDialog {
    Q_OBJECT
  public:
    explicit TFinGen(QWidget* genitore = nullptr);

    void ChiudiClick();
    void AnnullaClick();

    QLabel* Scrgen;
    QLineEdit* edfg;
    QLabel* Scrnota;
    QPushButton* Chiudi;
    QPushButton* Annulla;
    // Hidden: checked only by OK, so any other way out counts as Annulla.
    QCheckBox* CBox;
};

// Two values, each under its label, a third label under them, OK and Annulla.
class TFinGen2 : public QDialog {
    Q_OBJECT
  public:
    explicit TFinGen2(QWidget* genitore = nullptr);

    void AnnullaButtonClick();

    QLabel* EtichettaPrimo;
    QLineEdit* PrimoValore;
    QLabel* EtichettaSecondo;
    QLineEdit* SecondoValore;
    QLabel* Nota;
    QPushButton* OkButton;
    QPushButton* AnnullaButton;
    // Hidden: unchecked only by Annulla, so closing the window in any other way accepts.
    QCheckBox* cbValido;
};

// Show the dialog with dati's caption, labels and values; true, with the values typed,
// unless the dialog was left with Annulla.
bool MostraFinestraGen(DatiFinestraValori& dati);
bool MostraFinestraGen2(DatiFinestraValori& dati);
