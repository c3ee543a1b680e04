#pragma once
// The record navigator of the job store's table editors: the ten buttons above a grid
// (first, previous, next, last, insert, delete, edit, store, cancel, repaint) and the keys
// the grids share. Moving, editing and repainting work on the grid itself; inserting and
// deleting are each editor's own.
#include "forms/ControlliQt.h"

#include <functional>

class QBoxLayout;
class QKeyEvent;

struct AzioniNavigatore {
    std::function<void()> Inserisci;
    std::function<void()> Elimina;
    // F9: the unknown elevation into the current cell (none: F9 passes on).
    std::function<void()> QuotaSconosciuta = {};
};

// A tool button with the translated caption and hint (UTF-8) and the object name.
QToolButton* PulsanteStrumento(QWidget* genitore, const char* nome, const char* testo,
                               const char* suggerimento);

// Ends the edit in progress in the grid, writing what its editor holds when `salva`.
void ChiudiModificaGriglia(QTableView* griglia, bool salva);

// Adds the navigator's buttons (children of `pannello`) to `riga`.
void AggiungiNavigatore(QWidget* pannello, QBoxLayout* riga, QTableView* griglia,
                        const AzioniNavigatore& azioni);

// The keys of a grid with a navigator: Down on the last row is swallowed, so that the
// grid never appends a row by itself; Insert inserts; Ctrl+Del deletes; F9 without shift
// keys, where the editor has the action, sets the unknown elevation (F9 with them does
// nothing). True when the key was taken.
bool TastoGrigliaNavigatore(const QKeyEvent* tasto, const QTableView* griglia,
                            const AzioniNavigatore& azioni);

// The row commands of an editor's grid: the edit in progress written, a blank row made by
// `inserisci` (false: refused) at the current row ("Inserisce riga"; after the last when
// there is none) or after the last (`inFondo`, the button "A"), then current in the current
// column, the grid keeping the focus.
void InserisciRigaGriglia(QTableView* griglia, bool inFondo,
                          const std::function<bool(int riga)>& inserisci);
// The current row deleted by `elimina`, after "Eliminare la riga corrente?" when `chiedi`
// (No keeps it); the edit in progress is dropped; the row after it becomes current. False when
// nothing was deleted.
bool EliminaRigaGriglia(QTableView* griglia, bool chiedi,
                        const std::function<bool(int riga)>& elimina);
