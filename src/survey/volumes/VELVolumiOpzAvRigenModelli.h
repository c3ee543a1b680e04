#pragma once
// "V&OLUMI" > "OPZIONI &AVANZATE" > "&RIGENERA NUOVI MODELLI...": from two models of the
// current job whose triangles each carry only cut or only fill (as the projection of models
// leaves them), a new job whose models combine the two surfaces. The first model is the
// reference, the second the compared one: fill where the second lies above the first, cut
// where below. By solution:
//   0 "Soluzione A": QUOTA1 the lower of the two surfaces everywhere;
//   1 "Soluzione B": QUOTA1 the first model, QUOTA2 the second where it lies below the first;
//   2 "Soluzione C": QUOTA1 the higher of the two surfaces everywhere;
//   3 "Soluzione D": QUOTA1 the first model, QUOTA2 the second where it lies above the first.
// Triangles without cut and fill (where the surfaces coincide, or one model only covers the
// ground) go to QUOTA1, once. The new job's points are the vertices of its triangles. The new
// job is put in place whole by one commit, or not at all.
#include "survey/volumes/VELVolumiOpzAvScomponiTri.h"

#include <optional>

// Results besides 0 done and 1 cancelled (or the current job's triangles not accessible):
// 2 the first model not found, or the triangles not split; 3 the second model not found, or
// the jobs archive not accessible; 4 the job not created; 6 to 9 a table of the new or the
// current job not accessible or not written (the new job then not created, unless its commit
// was decided: it is finished at the next opening of the current job).
int RigeneraModelli(const SceltaModelliLavoro& scelta);

// The dialog, then the operation.
int RigeneraNuoviModelli();
