#pragma once
// "Esporta sezioni su un nuovo lavoro": the current job's group, the new job (made at once
// by "Sfoglia...") and what the note column of its points is to hold.
#include "forms/FinestraModuloQt.h"

class TFinGruppoSezExpNuovoLav : public FinestraModulo {
  public:
    explicit TFinGruppoSezExpNuovoLav(QWidget* genitore = nullptr);

    void FormShow() override;
    // The save dialog on the jobs folder; the job named is created at once (its own refusals
    // told) and its model QUOTA1 named.
    void SfogliaButtonClick();
    // Refuses a job file that does not exist.
    void OkButtonClick();

    QLabel* NomeGruppo;
    QLabel* NomeLavoro;
    QPushButton* SfogliaButton;
    QGroupBox* GruppoNota;
    QButtonGroup* GruppoNotaScelte;
};

// "ESPORTA SEZIONI SU UN &NUOVO LAVORO...": the dialog, then the export. 1 when cancelled,
// else the export's result.
int EsportaGruppoSezNuovoLavoro();
