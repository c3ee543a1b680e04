#pragma once
// "Vai alla riga": the number of the line the editor's caret jumps to.
#include "forms/FinestraModuloQt.h"

class TFinVaiAllaRiga : public FinestraModulo {
    Q_OBJECT
  public:
    // `righe`: the text's line count, shown as the range.
    explicit TFinVaiAllaRiga(int righe, QWidget* padre = nullptr);

    QSpinBox* Numero;
};
