#pragma once
// "Allineamento e squadro": the grid of stations, partials, offsets, point names and notes
// of problem 313, with "Salva..." and "Richiama..." of named problems. Shift+Down on the
// last row adds a row, Insert opens an empty row at the current one, Ctrl+Delete removes
// the current row (one row always stays). Column 0 numbers the rows.
#include "forms/FinestraModuloQt.h"
#include "survey/cogo/VELAllineamentoSquadro.h"

class TFinPianoQuotAllinSquadro : public FinestraModulo {
    Q_OBJECT
  public:
    explicit TFinPianoQuotAllinSquadro(QWidget* genitore = nullptr);

    void FormShow() override;
    void OkButtonClick();
    void SalvaButtonClick();
    void RichiamaButtonClick();
    void GrigliaValoriKeyDown(QKeyEvent* evento);

    // The data rows (grid rows 1 ..), columns 1 to 5, as typed; and the grid given rows.
    RigheAllineamento Righe() const;
    void ImpostaRighe(const RigheAllineamento& righe);

    QTableWidget* GrigliaValori;
    QPushButton* SalvaButton;
    QPushButton* RichiamaButton;

  protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

  private:
    void AggiungiRiga();
    void Numera();
};

// The hook of the command: the dialog at the screen's top left, modal; true on "Ok", with
// the rows it held.
bool MostraAllineamentoSquadro(RigheAllineamento& righe);
