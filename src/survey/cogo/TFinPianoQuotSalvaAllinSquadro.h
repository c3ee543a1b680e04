#pragma once
// The list of the saved alignment-and-offset problems of the jobs folder, with the name and
// the note of the one to save or to recall. The caller sets the caption and the text of
// `OkButton` ("Salva" or "Richiama").
#include "forms/FinestraModuloQt.h"
#include "survey/cogo/VELAllineamentoSquadro.h"

class TFinPianoQuotSalvaAllinSquadro : public FinestraModulo {
    Q_OBJECT
  public:
    explicit TFinPianoQuotSalvaAllinSquadro(QWidget* genitore = nullptr);

    void FormShow() override;
    void ElencoProblemiClick();
    void OkButtonClick();

    QListWidget* ElencoProblemi;
    QLineEdit* NomeProblema;
    QLineEdit* NotaProblema;

  private:
    std::vector<ProblemaAllineamento> Problemi;
};
