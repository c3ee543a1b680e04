#pragma once
// "Osnap" (command 450, the popup's "Imposta Osnap"): the snap modes, the size of the snap
// search area, the elevation a snapped point keeps, the snap marker's look; and, hidden, the
// choice of the drawing cursors' set.
#include "cad/edit/CADImpostaOsnap.h"
#include "forms/FinestraModuloQt.h"

#include <array>

class QFrame;
class QSlider;

class TFinImpostaOsnap : public FinestraModulo {
    Q_OBJECT
  public:
    explicit TFinImpostaOsnap(QWidget* padre = nullptr);

    // One box per mode bit, 1 ... 512; the tangent box (64) is never shown.
    std::array<QCheckBox*, 10> Modi{};
    QPushButton* TuttiButton;
    QPushButton* NessunoButton;
    QPushButton* InvertiButton;
    QSlider* Dimensione;
    QLabel* Esempio;
    QCheckBox* QuotaReale;
    QCheckBox* UsaContrassegno;
    QFrame* ColoreCont;
    QSlider* DimContr;
    QCheckBox* Calamita;
    QCheckBox* Descriz;
    QRadioButton* UltimoOsnap;
    QRadioButton* OsnapDefault;
    QLabel* antContr;

    void FormShow() override;
    void DisegnaAnteprimaContrassegno();
    void TuttiButtonClick();
    void NessunoButtonClick();
    void InvertiButtonClick();
    void DimensioneChange();
    void ColoreContClick();
    void OkButtonClick();
    // Double click on the example, F10 released on the size: the cursor set.
    void ScegliInsiemeCursori();

  protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

  private:
    int IdOperazione = 0;
    int Colore = 0;
};

// Command 450: the dialog under a new operation id; whichever way it closes, the drawing
// surface takes the cursor of the command in progress and the snap modes.
void MostraImpostaOsnap();
