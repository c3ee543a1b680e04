#pragma once
// The decomposition of two elevation models of the current job into a new job of six
// models: where model 2 lies below model 1 (cut), where it lies above (fill) and where
// neither holds (not overlapped, or equal), each once with model 1's and once with model
// 2's elevations (QUOTA1 to QUOTA3, QUOTA4 to QUOTA6).
//
// The two models are cut into pieces by the volume engine's refinement and overlay (a
// vertex of the other model a centimetre from a point already there not inserted; the
// slivers this leaves beside it kept), the pieces split at the line where the surfaces
// cross, classed, and put back together into the job's own triangle wherever all the
// pieces of that triangle fall in one class. What goes for its size is counted in the
// message list with its area: parts outside the other model that it covers after all, and
// triangles whose vertices come to one point once stored. Differences are model 2 less model 1:
// fill
// ("RIPORTO") positive, cut ("STERRO") negative.
#include "survey/jobs/VELFunzioni.h"

#include <QString>

#include <array>
#include <vector>

// A piece of the decomposition: the piece, the row of the job's triangle table it lies in
// (-3 while none is known) and its class: 1 cut only, 2 fill only, 3 neither, -10 to be
// removed.
struct PezzoScomposto {
    ITri T;
    qint32 Padre = -3;
    qint32 Marca = 0;
};

// Splits every piece whose surfaces cross inside it (a difference below -1e-7 and another
// above 1e-7) along the zero line into three pieces appended at the end, each wholly on one
// side, and removes it; every other piece gets its differences (NZA..NZC), plan area and
// volume (STERRO when negative, RIPORTO when positive). A piece with an unknown elevation
// keeps all of them 0.
void SpezzaTriangoliLineaZero(std::vector<PezzoScomposto>& pezzi);

// What the new job is called and how its six models are shown (QUOTA1 to QUOTA6).
struct NuovoLavoroScomposto {
    QString Nome;
    std::array<QString, 6> NomiModelli;
};

// Results of ScomponiModelli.
enum EsitoScomposizione {
    ScomposizioneFatta = 0,
    ScomposizioneSenzaLavoro = 1,   // the current job's triangles cannot be opened
    ScomposizioneModello1Vuoto = 2, // model 1 has no triangles
    ScomposizioneModello2Vuoto = 3, // model 2 has none, or the jobs archive is locked
    ScomposizioneErrore1 = 4,       // model 1 not refined, or the new job not made
    ScomposizioneErrore2 = 5,       // model 2 not refined
    ScomposizioneInterrotta = 6,    // Esc, confirmed
    ScomposizioneSenzaMemoria = 7,
};

// Decomposes the models of columns `colonna1` and `colonna2` of the current job into the new
// job, under the wait window, every failure shown to the user. The current job is only
// read and stays current. The new job's tables, settings and record in the jobs archive land
// together or not at all (LavoriNuovi): it exists only when the result is 0, or when a commit
// already decided failed and is finished at the next opening of the current job (the user is
// told). Ends with "Lavoro creato correttamente".
int ScomponiModelli(const QString& colonna1, const QString& colonna2,
                    const NuovoLavoroScomposto& nuovo);
