#pragma once
// "Zoom": the tool window over the job's points, boundary and break lines or triangles; a
// click on a row zooms the drawing behind it to that item, with the aperture typed at its foot
// as margin. It can lie as a strip along the top or the right edge of the screen.
#include "forms/FinestraModuloQt.h"
#include "survey/contours/VELZoom.h"

class ModelloElencoZoom;

class TFinZoom : public FinestraModulo {
  public:
    explicit TFinZoom(QWidget* genitore = nullptr);

    int Tag = ZoomPunto;

    void FormShow() override;
    void FormClose();
    void GzClick();
    void AltoClick();
    void DestraClick();
    void ChiudiClick();

    QTableView* Gz;
    QWidget* Pannello;
    QLabel* EtichettaZoom;
    QLineEdit* Apzoom;
    QToolButton* Alto;
    QToolButton* Destra;
    QPushButton* Chiudi;

  protected:
    void resizeEvent(QResizeEvent* evento) override;
    void done(int risultato) override;

  private:
    void AggiornaTitolo();
    void ApplicaColonne();
    void Colloca(QPoint angolo, const QSize& dimensione, bool aDestra);

    ElencoZoom Elenco;
    ModelloElencoZoom* Modello;
    int UltimaRiga = -1; // the row last zoomed to; -1 none since the window opened
    bool Chiusa = false;
};

// Opens the window on the current job's points (1), lines (2) or triangles (3) and waits until
// it closes.
void MostraZoom(int tipo);
