#pragma once
// The drawing check: the drawing's settings and tables, then every entity of the drawing
// list by its kind's own checks, repaired as the options allow, as one undo operation; the
// report lists every finding and the totals.
#include "foundation/CADControlloDisegno.h"

#include <QString>

// The undo code of the check, named in the undo names file.
constexpr int CodiceControlloEntita = -13;

// Runs the check under undo operation `id` and returns the report. Nothing is logged when
// nothing changes.
QString EseguiControlloDisegno(const OpzioniControllo& opzioni, int id);

// The report as a message box shows it, within `massimo` characters: when it is longer, the
// finding lines that fit, a line telling how many more there are, and the totals, which a box
// cutting the text at its end would lose.
QString RapportoInBreve(const QString& rapporto, qsizetype massimo);
