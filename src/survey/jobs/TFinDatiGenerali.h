#pragma once
// The general data of the current job, "Lavoro corrente: %s": three pages of the job's
// record in the jobs archive (job and site, client, technician), the technicians of
// Personal.ini to choose from, and a technician's data stored there for later jobs. Nothing
// is written to the archive but by "Ok", which refuses a date that is not one.
#include "forms/FinestraModuloQt.h"
#include <QList>

class QTabWidget;

class TFinDatiGenerali : public FinestraModulo {
    Q_OBJECT
  public:
    explicit TFinDatiGenerali(QWidget* genitore = nullptr);

    void FormShow() override;
    void ChiudiButtonClick();
    void PagSuccButtonClick();
    void DataCommissExit();
    void DataInizioExit();
    void DataFineExit();
    void NominativoTecnicoChange();
    void NominativoTecnicoExit();
    void SalvaButtonClick();

    QTabWidget* Pagine;
    QLineEdit* DataCommiss;
    QLineEdit* DataInizio;
    QLineEdit* DataFine;
    QComboBox* NominativoTecnico;
    QComboBox* QualificaTecnico;
    QComboBox* ProvAlboTecnico;
    QPushButton* SalvaButton;
    QPushButton* ChiudiButton;
    QPushButton* PagSuccButton;
    // Every control in the order of CampiDatiGenerali (line edits and combo boxes).
    QList<QWidget*> Controlli;

  protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

  private:
    QString Testo(int controllo) const;
    void ImpostaTesto(int controllo, const QString& testo);
    void AggiornaData(QLineEdit* data);
    // False, the user told and the field given back the focus, when it holds no date.
    bool ControllaData(QLineEdit* data);
    void CompletaTecnico();

    // A date check runs: the focus moves it causes must not start another one.
    bool ControlloData = false;
};

// Shows the general data of the current job modally and releases the dialog.
void MostraDatiGenerali(QWidget* genitore);
