#pragma once
// What a command's steps receive and keep, declared once for every layer: the codes of the
// keys and mouse buttons the step handlers are given, the slots of StatoCAD.PuntiComando
// where a window picked on the drawing keeps its corners, and that window's rubber rectangle.
#include <cstddef>

// Keys as the command line hands them to a step.
inline constexpr int TastoInvio = 13;
inline constexpr int TastoEsc = 27;
// Mouse buttons as the drawing area hands them to a step.
inline constexpr int PulsanteSinistro = 0;
inline constexpr int PulsanteDestro = 1;

// The drawing area's cursors a step shows (Interfaccia::ImpostaCursoreDisegno): the crosshair,
// and the selection cursor of a step that picks entities without the object snap.
inline constexpr int CursorePiano = 1;
inline constexpr int CursoreSelezione = 4;
// The selection mark (MarcaSelezione) of the entities the user picked.
inline constexpr int MarcaUtente = 1;

// X, Y and Z of the first point (P1), then of the second (P2): a window's first corner and
// the pointer's last position. The elevations, at 2 and 5, are not read for a window.
inline constexpr size_t P1X = 0, P1Y = 1, P2X = 3, P2Y = 4;

// The kinds of rubber rectangle DisegnaRettangoloSelezione draws: solid (the zoom window), or
// the selection window (dotted while it crosses, right to left).
inline constexpr int RettangoloPieno = 1, RettangoloSelezione = 2;
// The rubber rectangle of that kind from P1 to P2 of StatoCAD.PuntiComando: drawn again, it
// disappears.
void DisegnaFinestraComando(int tipo);
