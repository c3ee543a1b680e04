#pragma once
// "Esporta sezioni su un nuovo lavoro": the current job's group, the new job (named by
// "Sfoglia...", made by the export) and what the note column of its points is to hold.
#include "forms/FinestraModuloQt.h"

class TFinGruppoSezExpNuovoLav : public FinestraModulo {
  public:
    explicit TFinGruppoSezExpNuovoLav(QWidget* genitore = nullptr);

    void FormShow() override;
    // The save dialog on the jobs folder; a name the job store refuses is told and not taken.
    // Nothing is made yet.
    void SfogliaButtonClick();
    // Refuses to go on without a job named.
    void OkButtonClick();

    QLabel* NomeGruppo;
    QLabel* NomeLavoro;
    QPushButton* SfogliaButton;
    QGroupBox* GruppoNota;
    QButtonGroup* GruppoNotaScelte;
};

// "ESPORTA SEZIONI SU UN &NUOVO LAVORO...": the dialog, then CreaLavoroDaGruppoSez. 1 when
// cancelled, else its result.
int EsportaGruppoSezNuovoLavoro();
