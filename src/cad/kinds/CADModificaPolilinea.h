#pragma once
// The polyline's answers to the edit commands (CADRisposteTipo.h): its segments as curves (a
// bulged one as its arc), positions along it by plan length, the pieces a cut or a break
// keeps, the end an extension lengthens; and move, copy, rotate.
#include "foundation/CADRisposteTipo.h"

RisposteTipo RispostePolilinea();
