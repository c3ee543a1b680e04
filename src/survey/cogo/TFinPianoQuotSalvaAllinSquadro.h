#pragma once
// The list of the saved alignment-and-offset problems of the jobs folder, with the name and
// the note of the one to save or to recall. The caller sets the caption and the text of
// `OkButton` ("Salva" or "Richiama").
#include "survey/cogo/VELAllineamentoSquadro.h"

#include <QDialog>

class QLineEdit;
class QListWidget;
class QPushButton;

class TFinPianoQuotSalvaAllinSquadro : public QDialog {
    Q_OBJECT
  public:
    explicit TFinPianoQuotSalvaAllinSquadro(QWidget* genitore = nullptr);

    void FormShow();
    void ElencoProblemiClick();
    void OkButtonClick();

    QListWidget* ElencoProblemi;
    QLineEdit* NomeProblema;
    QLineEdit* NotaProblema;
    QPushButton* OkButton;
    QPushButton* AnnullaButton;

  protected:
    void showEvent(QShowEvent* evento) override;

  private:
    std::vector<ProblemaAllineamento> Problemi;
};
