#pragma once
// "Calcolo nuovi punti": the section and the two models whose profiles the completion brings
// onto common points (VELSezioniCalcola.h). For one section: "Seleziona..." opens the
// section chooser and the lists hold the section's models; for the whole group of sections
// the job stands in place of the section and the lists hold every model of the register's
// sections. Ok checks that all three are given and keeps them in ZOV.ini [SEZIONI_CALCOLA]
// (NomeSez, Q1, Q2).
#include "forms/FinestraModuloQt.h"
#include "survey/sections/computations/VELSezioniCalcola.h"

class TFinSezioni1Calcola : public FinestraModulo {
  public:
    explicit TFinSezioni1Calcola(bool gruppo, QWidget* genitore = nullptr);

    void FormShow() override;
    void SelezionaButtonClick();
    void OkButtonClick();
    SceltaNuoviPuntiSezione Scelta() const;

    QGroupBox* GruppoSezione;
    QLabel* NomeSezione;
    QPushButton* SelezionaButton;
    QGroupBox* GruppoQuota;
    QComboBox* NomeQuota1;
    QComboBox* NomeQuota2;

  private:
    bool Gruppo;
};

// The dialog for the completion (ServiziRilievo.DialogoNuoviPuntiSezione): true when Ok.
bool MostraSezioni1Calcola(bool gruppo, SceltaNuoviPuntiSezione& scelta);
