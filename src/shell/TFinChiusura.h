#pragma once
// The question asked before a modified drawing is closed or replaced.
#include "forms/ControlliQt.h"

#include <QDialog>

class TFinChiusura : public QDialog {
    Q_OBJECT
  public:
    explicit TFinChiusura(QWidget* padre = nullptr);

    // Shows the question modally: IDYES "Sì", IDNO "No", IDCANCEL "Annulla" (also on Esc).
    int Chiedi();

    QLabel* Testo;
    QPushButton* SiButton;
    QPushButton* NoButton;
    QPushButton* AnnullaButton;
};
