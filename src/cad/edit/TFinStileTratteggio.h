#pragma once
// "Stile Tratteggio" (command 506): the pattern new hatches take (none, solid or one of the
// pattern file's) and its scale, fixed or automatic; another pattern file may be loaded.
#include "cad/edit/CADImpostaStili.h"
#include "forms/FinestraModuloQt.h"

class TFinStileTratteggio : public FinestraModulo {
    Q_OBJECT
  public:
    explicit TFinStileTratteggio(QWidget* padre = nullptr);

    QLineEdit* Scala;
    QCheckBox* Automatico;
    QListWidget* Elenco;
    QLabel* Selezionato;
    QPushButton* NessunoButton;
    QPushButton* PienoButton;
    QPushButton* CaricaButton;

    void FormShow() override;
    void ElencoClick();
    void CaricaButtonClick();
    void OkButtonClick();

  private:
    void RiempiElenco(const ListaRecord<InfoModelloTratteggio>& modelli);

    int IdOperazione = 0;
    SceltaStileTratteggio Scelta;
};

void MostraStileTratteggio();
