#pragma once
// The dialog "Scarica dati dal server": the date, start hour and length in hours of the
// recording of a base station to download.
#include "forms/FinestraModuloQt.h"

class TFElabGNData : public FinestraModulo {
    Q_OBJECT
  public:
    explicit TFElabGNData(QWidget* genitore = nullptr);

    QComboBox* CBGiorno = nullptr;
    QComboBox* CBMese = nullptr;
    QComboBox* CBAnno = nullptr;
    QComboBox* CBOra = nullptr;
    QComboBox* CBDurata = nullptr;
    QPushButton* OkData = nullptr;      // "OK"
    QPushButton* AnnullaData = nullptr; // "Annulla"

  private:
    void OkDataClick();
};

// Asks the recording's date, start hour and length. With `anno` not 0 the lists show the
// values given; else they show the last ones confirmed, and a confirmation stores the new
// ones. True on OK, with the values shown (0 for an empty list); a date that does not exist is
// refused with a message and the dialog stays.
bool ChiediDataRegistrazione(int& anno, int& mese, int& giorno, int& ora, int& durata);
