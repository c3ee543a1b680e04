#pragma once
// The progress window: a general message and one or two gauges in percent, each with
// its text. It shows what it is given.
#include "platform/Interfaccia.h"

#include <QDialog>

class QFrame;
class QLabel;
class QProgressBar;

class TFProgBar : public QDialog {
  public:
    explicit TFProgBar(QWidget* genitore = nullptr);

    // Applies the data, hides the second panel when one gauge is enough, centres and
    // shows the window (non-modal), painted at once.
    void Mostra(const DatiBarraProgresso& dati);

    QLabel* LbGen;
    QFrame* PnlBar1;
    QLabel* LbBar1;
    QProgressBar* Bar1;
    QFrame* PnlBar2;
    QLabel* LbBar2;
    QProgressBar* Bar2;
};
