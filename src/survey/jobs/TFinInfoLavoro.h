#pragma once
// The job information dialog: the current job's model-info table <job>.vef in a grid,
// where the user edits the description and date of each model, deletes rows, chooses the
// grid font and prints the table to the printer, a text file or a spreadsheet file. Every
// edit goes to the file at once; Annulla puts back the copy taken when the dialog opened,
// Ok keeps the edits and remembers the print destination.
#include "forms/ControlliQt.h"
#include "platform/Tabella.h"

#include <QDialog>
#include <memory>

class ModelloTabella;

class TFinInfoLavoro : public QDialog {
    Q_OBJECT
  public:
    // `punti` and `triangoli`: the tables of the editor that opens the dialog, from which
    // the models and their areas are brought up to date; null ones are read from the job's
    // files.
    explicit TFinInfoLavoro(const Tabella* punti = nullptr, const Tabella* triangoli = nullptr,
                            QWidget* genitore = nullptr);
    ~TFinInfoLavoro() override;

    // False when the table could not be opened or backed up (the user was told): the
    // dialog must not be shown.
    bool FormShow();
    void OkButtonClick();
    void AnnullaButtonClick();
    void ImpostaButtonClick();
    void StampaButtonClick();
    void FormClose();
    // The grid's delete command on the current row.
    void CancellaRigaCorrente();

    QTableView* GrigliaInfo;
    QButtonGroup* GruppoTipoStampa;
    QGroupBox* TipoStampa;
    QPushButton* StampaButton;
    QPushButton* ImpostaButton;
    QPushButton* OkButton;
    QPushButton* AnnullaButton;
    Tabella ApolloInfo;

  protected:
    void keyPressEvent(QKeyEvent* evento) override;
    void reject() override;

  private:
    void ImpostaColonneInfo();

    const Tabella* Punti;
    const Tabella* Triangoli;
    std::unique_ptr<ModelloTabella> Modello;
    bool Aperta = false;
};

// Shows the dialog modally over the editor that calls it and releases it.
void MostraInfoLavoro(const Tabella* punti, const Tabella* triangoli);
