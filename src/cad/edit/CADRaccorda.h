#pragma once
// RACCORDA (221): two picked lines meet in a sharp corner; each has one end moved onto the
// crossing of their lines, so that one is lengthened or shortened to the other. No radius, no
// arc; one undo operation.
#include <QString>

constexpr int ComandoRaccorda = 221;

// The first line is the entity marked 2, the second the one marked 3, each a single straight
// piece of some plan length whose ends can move (a line). Where the two crossing lines meet
// within both, each keeps the part on the side of its pick ((e1, n1) for the first, (e2, n2)
// for the second, world coordinates); otherwise each has its end nearer the corner moved
// there (its second end on a tie). A moved end stays on the straight line through the old
// ends, in elevation too, also behind the first end. Both are copied to the undo log under
// `codice` (221) and stamped with `id` before they change. False, with nothing changed or
// logged, when either is missing or no such line, or when the lines are parallel.
bool RaccordaLinee(int codice, int id, double e1, double n1, double e2, double n2);

// Start routine of the registry entry 221: any selection is cleared, the first line is asked
// for.
void AvviaComandoRaccorda();

// Steps of 221: the first line, then the second, each clicked or typed "e,n"; the fillet ends
// the command. The right button or Esc cancels at either step.
void RaccordaMouseDown(int x, int y, int pulsante);
void RaccordaKeyDown(int tasto, const QString& rigaComando);

// How RACCORDA ends when another command starts: the pick mark goes.
void RegistraAnnullamentoRaccorda();
