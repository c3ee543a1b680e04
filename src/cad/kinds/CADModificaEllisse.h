#pragma once
// The answers of ellipses to the edit commands (CADRisposteTipo.h). Positions along an
// ellipse are its parameters turned from the start; a whole ellipse runs round. A point off
// the curve is brought onto it along its ray from the centre.
#include "foundation/CADRisposteTipo.h"

RisposteTipo RisposteEllisse();
