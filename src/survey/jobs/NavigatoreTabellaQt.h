#pragma once
// The record navigator of the job store's table editors: the ten buttons above a grid
// (first, previous, next, last, insert, delete, edit, store, cancel, repaint) and the keys
// the grids share. Moving, editing and repainting work on the grid itself; inserting and
// deleting are each editor's own.
#include <functional>

class QBoxLayout;
class QKeyEvent;
class QTableView;
class QToolButton;
class QWidget;

struct AzioniNavigatore {
    std::function<void()> Inserisci;
    std::function<void()> Elimina;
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
// grid never appends a row by itself; Insert inserts; Ctrl+Del deletes. True when the key
// was taken.
bool TastoGrigliaNavigatore(const QKeyEvent* tasto, const QTableView* griglia,
                            const AzioniNavigatore& azioni);
