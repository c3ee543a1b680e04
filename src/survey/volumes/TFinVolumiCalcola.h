#pragma once
// The volume register dialog "Calcolo volumi tra piani": the current job's <job>.vep in a
// grid whose two model columns show and take display names, the record navigator, the
// computation of the current row with its reports or its new job, the register listings,
// the removal of the triangles without plan area and the grid settings. Every change goes
// to the file at once; Annulla puts back the copy taken when the dialog opened, computed
// rows included, and Ok keeps them with the settings.
#include "forms/ControlliQt.h"
#include "platform/Tabella.h"
#include "survey/jobs/NavigatoreTabellaQt.h"
#include "survey/volumes/VELVolumiCalcola.h"

#include <QDialog>
#include <memory>

class ModelloTabella;

class TFinVolumiCalcola : public QDialog {
  public:
    explicit TFinVolumiCalcola(QWidget* genitore = nullptr);
    ~TFinVolumiCalcola() override;

    // The backup, the models and the register. False only when the backup could not be
    // taken (the user was told): the dialog must not be shown. A register that does not
    // open is told and the dialog shows without it.
    bool FormShow();
    void CalcolaButtonClick(int tag);
    void AppendButtonClick();
    void InserisciRigaCorrente();
    void EliminaRigaCorrente();
    void StampaTabellaButtonClick();
    void StampaAreeButtonClick();
    void SBEliminaTriA0Click();
    void ImpostaButtonClick();
    void OkButtonClick();
    void AnnullaButtonClick();
    // The status line: job and current row of the row count.
    void AggiornaStato();

    QTableView* GrigliaPiani;
    QPushButton* CalcolaButton;
    QPushButton* MinimaButton;
    QPushButton* NormaleButton;
    QPushButton* EstesaButton;
    QCheckBox* NuovoLavoro;
    QButtonGroup* GruppoTipoStampa;
    QGroupBox* TipoStampa;
    QLabel* LbCercaT;
    QComboBox* CBCercaNumTrian;
    QPushButton* StampaTabellaButton;
    QPushButton* StampaAreeButton;
    QToolButton* SBEliminaTriA0;
    QToolButton* AppendButton;
    QLabel* PannelloGenerale;
    QPushButton* ImpostaButton;
    QPushButton* OkButton;
    QPushButton* AnnullaButton;
    Tabella ApolloPiani;

    ModelloTabella* Modello() const { return Griglia.get(); }
    const ModelliVolumi& Modelli() const { return ModelliLavoro; }

  protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override;
    void reject() override;

  private:
    QWidget* Navigatore();
    AzioniNavigatore Azioni();
    void StampaRegistro(bool aree);
    // Ends an edit in progress, writing it, and saves the register.
    void ChiudiModifica();
    void Vai(int riga);
    int RecordCorrente() const;
    void ImpostaGriglia();
    void ChiudiRegistro();

    ModelliVolumi ModelliLavoro;
    std::unique_ptr<ModelloTabella> Griglia;
    bool ConfCanc = true;
    bool CopiaPresa = false;
};

// Shows the dialog on the current job, modally and maximised, and releases it.
void ApriVolumiCalcola();
