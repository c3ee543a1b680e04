#pragma once
// TAGLIA (209): the core that cuts one picked entity at the crossings of the selected cutting
// edges, and what ESTENDI and SPEZZA share with it: the picked entity and the edges' curves.
#include "foundation/CADRisposteTipo.h"

#include <functional>
#include <vector>

constexpr int ComandoTaglia = 209;
// The marks of the pick commands: the edges (the user's selection), the picked entity, and
// the second pick of a fillet.
constexpr int MarcaBordi = 1;
constexpr int MarcaScelta = 2;
constexpr int MarcaSecondaScelta = 3;

// Clears every mark 2 and 3: a pick mark left behind would be taken for the next pick. True
// when there was one.
bool TogliMarcheScelta();
// The same when a pick command is cancelled: an entity that loses its mark loses its
// highlight too.
void AnnullaMarcheScelta();

// The row of the head of the first entity of the drawing list that carries `marca` on a
// record of it; -1 when none does.
int TestaMarcata(int marca);

// The start of an edit command that takes its own picks or windows: the running command
// cancelled, with `togliSelezione` any selection cleared, no pick mark left behind, the prompt,
// the pen white, the command line emptied, the command at step 0 with its cursor.
void AvviaComandoScelta(int comando, const char* richiesta, bool togliSelezione);

// A pick at the world point (x, y): the first entity of the kinds `tipi` ("*" every kind) not
// marked yet within the pick aperture takes `marca`. The row of its head, or -1 when none was
// found.
int ScegliInPunto(double x, double y, int marca, const char* tipi);

// The curves of every visible head that carries `marca` (cutting edges, boundaries), in list
// order, collected in one walk of the drawing list.
std::vector<Curva> CurveMarcate(int marca);

// What every pick core does around its work: the picked entity is the first record of the
// drawing list carrying mark 2 (taken at its head); its marks are cleared, `lavoro` runs on
// it with its kind's answers under the hourglass, the snap is told that records moved, and
// the drawing is regenerated. Returns what `lavoro` returned; 0 with no picked entity.
using LavoroSuScelta = std::function<int(const ModificaEntita& m, const RisposteTipo& tipo)>;
int LavoraSuEntitaScelta(int codice, int id, const LavoroSuScelta& lavoro);

// The pick aperture: four pixels in world units.
double AperturaScelta();

// Cuts the picked entity (mark 2) with the edges (mark 1) at the click (x, y), in world
// coordinates, unsnapped: the piece between the crossings that holds the click goes. A
// circle or whole ellipse needs two crossings and keeps the arc away from the click; a
// line, arc or polyline becomes one or two entities, the second of the same layer, colour
// and line type. Crossings on the picked entity's own ends do not count. A picked area
// instead takes the selected areas as holes. Every record changed is first copied to the
// undo log under `id` and `codice` (209) and stamped with `id`; new records carry `id`. The
// edges keep their mark. Returns 1 when the entity was cut, 0 when nothing changed (the
// undo log untouched).
int TagliaEntitaSelezionata(int codice, int id, double x, double y);
