#pragma once
// The recomposition of decomposed models: a new job whose single model QUOTA1, shown as
// "Q_RICOMPO", holds the triangles and the point elevations of the chosen models of the
// current job. The current job is not changed.
#include <QString>

// True when the current job's settings mark it as decomposed ([SCOMPOSIZIONE] Eseguita).
bool LavoroScomposto();

// Results of RicomponiModelli.
constexpr int RicomposizioneFatta = 0;
constexpr int RicomposizioneRifiutata = 1; // no new job: the user was told
// No new job either (or, when its commit was decided before it failed, the job is finished at
// the next opening of the current job): the user was told.
constexpr int RicomposizioneFallita = 2;

// Builds the job `nomeLavoro` in the jobs folder from the current job: `scelta` holds one
// character per model of the job in the points table's order, "1" for the models to copy.
// Each triangle of a chosen model is copied (vertex names as text) under QUOTA "QUOTA1";
// each point's known elevation in a chosen model goes into QUOTA1 of the point at the same
// position (within the drawing's coordinate precision), or of a new point of that name; of
// several chosen models the later one's value stays. The job's tables and its record in the
// jobs archive land together or not at all (LavoriNuovi). "Lavoro creato correttamente" at
// the end.
int RicomponiModelli(const QString& nomeLavoro, const QString& scelta);
