#pragma once
// "Vista compatta": the current point of the editor's table as a vertical form, name,
// description and coordinates, then every model whose grid column is visible with its note
// (a separator before each model but the first). What is typed goes to the editor's table
// through its grid model, as a typed cell does; F9 on a model stores the unknown elevation.
// The lines are built anew at every showing.
#include "forms/ControlliQt.h"

#include <QDialog>
#include <QList>

class QFrame;
class QScrollArea;
class TFinEditaInputPunti;

class TFinVistaCompEditaInputManuale : public QDialog {
  public:
    TFinVistaCompEditaInputManuale(TFinEditaInputPunti& editor, QWidget* genitore = nullptr);

    void FormShow();
    void FormClose();
    void AppendButtonClick();
    // Shows the values of the editor's current row.
    void MostraRiga();

    QLineEdit* DBNumero;
    QLineEdit* DBDescrizione;
    QLineEdit* DBEst;
    QLineEdit* DBNord;
    QScrollArea* Scrolla;
    QWidget* Righe;
    QToolButton* AppendButton;
    QPushButton* OkButton;

  protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

  private:
    // One edit bound to a field of the table.
    struct Legame {
        QWidget* Controllo;
        int Colonna;
    };
    void Lega(QLineEdit* edit, int colonna);
    void Scrivi(const Legame& legame, const QString& testo);
    void ColoraQuota(QLineEdit* edit);
    void Vai(int riga);

    TFinEditaInputPunti& Editor;
    QList<Legame> Legami;
};
