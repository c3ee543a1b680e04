#pragma once
// "Allineamento e squadro": the grid of stations, partials, offsets, point names and notes
// of problem 313, with "Salva..." and "Richiama..." of named problems. Shift+Down on the
// last row adds a row, Insert opens an empty row at the current one, Ctrl+Delete removes
// the current row (one row always stays). Column 0 numbers the rows.
#include "survey/cogo/VELAllineamentoSquadro.h"

#include <QDialog>

class QPushButton;
class QTableWidget;

class TFinPianoQuotAllinSquadro : public QDialog {
    Q_OBJECT
  public:
    explicit TFinPianoQuotAllinSquadro(QWidget* genitore = nullptr);

    void FormShow();
    void OkButtonClick();
    void SalvaButtonClick();
    void RichiamaButtonClick();
    void GrigliaValoriKeyDown(QKeyEvent* evento);

    // The data rows (grid rows 1 ..), columns 1 to 5, as typed; and the grid given rows.
    RigheAllineamento Righe() const;
    void ImpostaRighe(const RigheAllineamento& righe);

    QTableWidget* GrigliaValori;
    QPushButton* OkButton;
    QPushButton* AnnullaButton;
    QPushButton* SalvaButton;
    QPushButton* RichiamaButton;

  protected:
    void showEvent(QShowEvent* evento) override;
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

  private:
    void AggiungiRiga();
    void Numera();
};

// The hook of the command: the dialog at the screen's top left, modal; true on "Ok", with
// the rows it held.
bool MostraAllineamentoSquadro(RigheAllineamento& righe);
