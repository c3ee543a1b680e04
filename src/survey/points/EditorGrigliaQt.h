#pragma once
// The frame the windows over a job's table in a grid share: the points windows (FinestraPunti),
// the section editor and the section group window. Such a window is left only through Ok or
// Annulla (no close box; Esc is Annulla); at its foot stand the status line, "Imposta", "Ok" and
// "Annulla". Before its table opens it copies the tables it may change (CopiaTabelle); Ok lets
// the grid go, closes the table, writing it, and drops the copies; Annulla lets the grid go,
// gives the table up and puts the copies back. The grid is green while the user types in it,
// pink over an operation that only shows it.
#include "forms/ControlliQt.h"

#include <QDialog>

class Tabella;

// The foot of the windows over a table: the status line taking the room left, then "Imposta",
// "Ok" and "Annulla".
QHBoxLayout* RigaStato(QLabel* stato, QPushButton* imposta, QPushButton* ok, QPushButton* annulla);

class EditorGriglia : public QDialog {
  public:
    QLabel* PannelloGenerale = nullptr;
    QPushButton* ImpostaButton = nullptr;
    QPushButton* OkButton = nullptr;
    QPushButton* AnnullaButton = nullptr;

    // The background of a grid: green when it is edited, pink when it is only shown.
    static void ColoraGriglia(QTableView* griglia, bool modifica);

  protected:
    EditorGriglia(const char* nome, QWidget* genitore);

    // The status line, "Imposta", "Ok" and "Annulla", made in this order where the window
    // makes them (the tab order follows).
    void CreaFondo();
    // The foot: the status line taking the room left, then the three buttons.
    QHBoxLayout* RigaFondo() const;
    // A grid of single rows, not edited until the window says so.
    static void PreparaGriglia(QTableView* griglia);

    // The window's copies of the tables it may change: taken, dropped, put back.
    virtual bool PrendiCopie() = 0;
    virtual void EliminaCopie() = 0;
    virtual void RipristinaCopie() = 0;
    // The grid lets the table go: the view loses its model, the model is deleted.
    virtual void LasciaGriglia() = 0;

    // The copies taken; false when they could not be (the user was told): nothing changed.
    bool CopiaTabelle();
    bool CopiePrese() const { return CopiaPresa; }
    // Ok, once the table is closed: the copies go.
    void TieniModifiche();
    // Annulla, once the table is given up: the copies come back.
    void AnnullaModifiche();
    // The grid let go and the table closed; false, after telling the user, when its records
    // could not be written (the copies stay).
    bool ChiudiTabella(Tabella& tabella);
    // The grid let go and the table given up, nothing written.
    void AbbandonaTabella(Tabella& tabella);
    // "Imposta" of the section windows: the delete confirmation and the grid's font, taken
    // back when the dialog is confirmed, or whatever way it is closed with `sempre`.
    void ImpostaGriglia(QTableView* griglia, bool& confermaCancella, bool sempre);

  private:
    bool CopiaPresa = false;
};
