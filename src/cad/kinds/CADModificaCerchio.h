#pragma once
// The answers of circles and arcs to the edit commands (CADRisposteTipo.h). Positions along
// them are angles: from the start for an arc, from the east for a circle, which runs round.
// A point off the curve is brought onto it along its ray from the centre.
#include "foundation/CADRisposteTipo.h"

RisposteTipo RisposteCerchio();
RisposteTipo RisposteArco();
