#pragma once
// "Input sequenziale Cont/Disc": chains of boundary or break lines over a range of point
// numbers, or the removal of a model's lines within a range, on the table of the graphic line
// editor; the two ends of the range can be picked in the drawing (command 813).
#include "forms/ControlliQt.h"

#include <QDialog>

class TFinOpzAvanzateContDisc : public QDialog {
    Q_OBJECT

  public:
    explicit TFinOpzAvanzateContDisc(QWidget* genitore = nullptr);

    void FormShow();
    void SceltaOperazioneClick();
    void OkClick();
    void EliminaClick();
    // "Scelta dei punti da grafica": the tool closes and command 813 waits for two picks.
    void ContClick();
    void AnullaClick();

    QComboBox* StratoModello;
    QComboBox* SceltaContDisc;
    QButtonGroup* SceltaOperazione;
    QGroupBox* GruppoInserimento;
    QGroupBox* GruppoCancellazione;
    QLineEdit* PuntoIniziale;
    QLineEdit* PuntoFinale;
    QLineEdit* PunInizCanc;
    QLineEdit* PunFinCanc;
    QPushButton* Cont;
    QPushButton* Ok;
    QPushButton* CancellaDaGrafica;
    QPushButton* Elimina;
    QPushButton* Anulla;

  private:
    // The end of an operation: the editor's full check and provisional lines.
    void Concludi();
    bool Grafica = false;
};

// Opens the tool modally over the graphic line editor; when it closes the editor takes its
// model, and runs its check and Aggiorna. Nothing without an open graphic line editor.
void ApriOpzioniAvanzateContDisc();
// The mouse-down step of command 813 (button 0 left, 1 right).
void SelezionaPuntoOpzioniContDisc(int x, int y, int pulsante);
