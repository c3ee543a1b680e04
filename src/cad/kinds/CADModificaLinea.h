#pragma once
// The answers of lines, areas and 3D faces to the edit commands (CADRisposteTipo.h). A line
// is one segment: cut, broken and lengthened along it, the elevation kept on the straight
// line through its ends. Areas and faces offer their sides as edges; an area takes the
// selected areas as its holes when it is cut.
#include "foundation/CADRisposteTipo.h"

RisposteTipo RisposteLinea();
// `area`: the answers of an area ('R'), else of a 3D face ('F').
RisposteTipo RisposteContorno(bool area);
