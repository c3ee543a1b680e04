#pragma once
// "Cambia layer": a small tool window that stays on top while the user keeps working in the
// drawing; its two buttons move the selection of that moment to "CONT" or "DISC".
#include "forms/ControlliQt.h"

#include <QDialog>

class TFinCambiaLayer : public QDialog {
    Q_OBJECT
  public:
    explicit TFinCambiaLayer(QWidget* genitore = nullptr);

    void BitBtnContClick();
    void BitBtnDiscClick();

    QGroupBox* GroupLayer;
    QPushButton* BitBtnCont;
    QPushButton* BitBtnDisc;
};

// Creates the window on demand and shows it without waiting; the hook of the command.
void MostraFinestraCambiaLayer();
// The window while it exists, else nullptr.
// A hook for the tests, which reach the open window through it.
TFinCambiaLayer* FinestraCambiaLayerAperta();
