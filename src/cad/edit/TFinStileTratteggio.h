#pragma once
// "Stile Tratteggio" (command 506): the pattern new hatches take (none, solid or one of the
// pattern file's) and its scale, fixed or automatic; another pattern file may be loaded.
#include "cad/edit/CADImpostaStili.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

class TFinStileTratteggio : public QDialog {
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
    QPushButton* OkButton;
    QPushButton* AnnullaButton;

    void FormShow();
    void ElencoClick();
    void CaricaButtonClick();
    void OkButtonClick();

  protected:
    void showEvent(QShowEvent* evento) override;

  private:
    void RiempiElenco(const ListaRecord<InfoModelloTratteggio>& modelli);

    int IdOperazione = 0;
    SceltaStileTratteggio Scelta;
};

void MostraStileTratteggio();
