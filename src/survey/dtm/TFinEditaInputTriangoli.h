#pragma once
// The triangle editor over the current job's triangle table (<job>.vet): the table editor
// (Tag 0) with the grid's row commands, the job information and the check; the graphic
// editor (Tag 10) beside the drawing, which shows the rows as provisional faces, adds a
// triangle on three picked job points (command 800) and deletes the rows of the faces
// selected in the drawing (command 801).
#include "survey/dtm/FinestraDTMQt.h"

class QToolButton;

class TFinEditaInputTriangoli : public FinestraDTM {
    Q_OBJECT

  public:
    explicit TFinEditaInputTriangoli(int tag, QWidget* genitore = nullptr);

    void InfoButtonClick();
    void AggiornaButtonClick() override;
    void AggiungiButtonClick();
    void EliminaButtonClick();
    void ZoomButtonClick();
    void ColoreButtonClick();

    QToolButton* InfoButton;
    QToolButton* AggiungiButton;
    QToolButton* EliminaButton;
    QToolButton* ZoomButton;
    QToolButton* CheckGraficoButton;
    QToolButton* AggiornaButton;
    QToolButton* ColoreButton;

    // Colour of the next new triangle, and the one chosen by the user.
    int ColoreCorrente = 0x00FF00;
    int ColoreScelto = 0x00FF00;

  protected:
    int Controlla(bool tutte, QStringList& errori) override;
    void ImpostaModo() override;
    void SalvaPosizione() override;
    void ChiudiGrafico() override;

  private:
    void DipingiColore();
};

// The graphic triangle editor open now, or null.
// A hook for the tests, which reach the open window through it.
TFinEditaInputTriangoli* EditorGraficoTriangoli();

// "&EDIT TRIANGOLI..." (n 0) and "EDIT &GRAFICO TRIANGOLI..." (n 0).
int ApriEditaInputTriangoli(int n);
int ApriEditGraficoTriangoli(int n);

// The steps of commands 800 and 801, which the main window routes here (pixels, button 0
// left, 1 right).
void InserisciTriangoloGrafico(int x, int y, int pulsante);
void DisegnaElasticoTriangolo(int x, int y);
void EliminaTriangoliSelezionati(int x, int y, int pulsante);
