#pragma once
// STIRA (219, 220): the parts of entities that lie inside one or more windows move by a plan
// displacement while the parts outside stay, so that lines, polylines, areas and hatch
// boundaries stretch; one undo operation.
#include "cad/input/CADSelezione.h"
#include "cad/kinds/CADEvidenzia.h"

#include <QString>

// ComandoStira (219) stands with the search, which treats its windows apart, and MarcaStira
// with the highlight, which keeps it on the vertices and sides it redraws.
constexpr int ComandoStiraSpostamento = 220;

// Moves by (secondo - base) in plan what the windows took: each entity whose head is selected
// (mark above 0), or one of whose attributes a window took, is copied to the undo log under
// `codice` (219), stamped with `id`, and stretched by its kind: points, arcs, circles,
// ellipses, texts and inserts whole, a line's ends by the inside flags, the vertices and sides
// that carry `marca`, a hatch boundary's ends by their flags. Elevations never change. Frozen
// entities stay. Returns 0.
int StiraEntitaSelezionate(int marca, int codice, int id, double baseX, double baseY,
                           double secondoX, double secondoY);

// Start routine of the registry entry 219: any selection is cleared, the windows are asked for.
void AvviaComandoStira();

// Steps. 219: windows by two clicked or typed corners, as many as wanted, "Trovati: n" after
// each; the right button or Esc ends them (and the command when nothing was found). 220: the
// base point and the second point, clicked (snapped) or typed, with the rubber band between;
// the right button or Esc cancels, the selection staying selected.
void StiraFinestraMouseDown(int x, int y, int pulsante);
void StiraFinestraKeyDown(int tasto, const QString& rigaComando);
void StiraSpostamentoMouseDown(int x, int y, int pulsante);
void StiraSpostamentoKeyDown(int tasto, const QString& rigaComando);
void StiraSpostamentoMouseMove(int x, int y);

// How STIRA ends when another command starts: the rubber band and the window marks go, the
// entities taken stay selected.
void RegistraAnnullamentoStira();
