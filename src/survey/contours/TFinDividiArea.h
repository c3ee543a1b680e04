#pragma once
// "Dividi area": the confirmation that only points, boundary and break lines and the 3D
// polyline of the border are taken from the drawing. "Sì" starts the command.
#include "forms/ControlliQt.h"

#include <QDialog>

class TFinDividiArea : public QDialog {
    Q_OBJECT
  public:
    explicit TFinDividiArea(QWidget* genitore = nullptr);

    QLabel* Messaggio;
    QPushButton* OkButton;
    QPushButton* AnnullaButton;
};

// The hook of the menu item: the dialog, then the command when confirmed.
void MostraFinestraDividiArea();
