#pragma once
// The job dialog "Imposta codice lavoro": the jobs of the jobs folder in a grid, and the
// buttons that make one current, create, delete, duplicate, save, load and rebuild jobs,
// e-mail the current job to the technical support and open its general data. It shows the
// list of VELImpostaLavoro and hands the user's choices to the widget-free routines.
#include "forms/FinestraModuloQt.h"

class TFinImpostaLavoro : public FinestraModulo {
    Q_OBJECT
  public:
    explicit TFinImpostaLavoro(QWidget* genitore = nullptr);
    ~TFinImpostaLavoro() override;

    void FormShow() override;
    void OkButtonClick();
    void ImpostaButtonClick();
    void ElencoLavoriDblClick();
    void NuovoButtonClick();
    void EliminaButtonClick();
    void DuplicaButtonClick();
    void SalvaButtonClick();
    void CaricaButtonClick();
    void VerificaButtonClick();
    void VerificaTuttoClick();
    void DatiGenButtonClick();
    void DirectoryButtonClick();
    void ImpostaClick();
    void MailButtonClick();
    void BitBtnLavoriServerClick();
    void BtnUfficioServerClick();
    void BitBtnMacchineServerClick();

    QTableWidget* ElencoLavori;
    QPushButton* ImpostaButton;
    QPushButton* NuovoButton;
    QPushButton* EliminaButton;
    QPushButton* DuplicaButton;
    QPushButton* SalvaButton;
    QPushButton* CaricaButton;
    QPushButton* VerificaButton;
    QPushButton* VerificaTutto;
    QPushButton* MailButton;
    QGroupBox* GestLav;
    QPushButton* BitBtnLavoriServer;
    QPushButton* BtnUfficioServer;
    QPushButton* BitBtnMacchineServer;
    QGroupBox* SetGen;
    QPushButton* DatiGenButton;
    QPushButton* DirectoryButton;
    QPushButton* Imposta;
    QLabel* InfoCliente;

  protected:
    void showEvent(QShowEvent* evento) override;
    void hideEvent(QHideEvent* evento) override;
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

  private:
    // The list as VELImpostaLavoro holds it, into the grid.
    void MostraElenco();
    // The room the list has beyond its columns goes to the texts they cut (the description
    // first of all), the widths the user gave kept as given.
    void AllargaNelloSpazio();
};

// Shows the job dialog modally and releases it; 0.
int MostraImpostaLavoro();
// After an installation that asks for it: the rebuild of every job's tables without the
// question, its report in the text window, as the start-up runs it.
void VerificaLavoriDopoInstallazione();
