#pragma once
// The volume of a layer: between a model of the job and, piece by piece, whichever other
// model lies nearest above it ("SOPRA") or below it ("SOTTO"). The chosen model's triangles
// are cut along the triangle edges of every other model, so that over each piece every
// model is one plane; each piece takes the model whose mean elevation over it is nearest on
// the asked side (the earlier model in the points table's order on a tie) and its prism,
// the mean difference times the plan area. Surface 1 of the results is always the chosen
// model, surface 2 the neighbour.
//
// Every step works in memory; the lookups over the job's triangles and over the pieces go
// through plan indexes that give the answers of the plain walks the computation describes.
#include "survey/volumes/VELFunzioniVolumi.h"

#include <QString>

#include <array>
#include <vector>

class Tabella;

enum EsitoSopraSotto {
    SopraSottoEseguito = 0,
    SopraSottoLavoroInaccessibile = 1,    // the job's triangles cannot be read
    SopraSottoSenzaTriangoli = 2,         // the job has no triangle at all
    SopraSottoSovrapposizioneFallita = 3, // or stopped with Esc, or out of memory there
    SopraSottoSenzaMemoria = 4,
};

// The trace of the last computation: <text output folder>VolumeSopraSotto.txt.
QString FileTracciaSopraSotto();

// The volume between the model `modello` and the models above it (`sopra`) or below it.
// The job's triangles come from `tabellaTriangoli` from its first row when it is given
// (it stays open), else from <jobs folder><lavoro>.vet, opened and closed here; rows
// marked deleted are passed over. On success (0) `triangoli` holds one volume triangle per
// piece (names, X, Y, both elevations, NZA..NZC, AREA, STERRO or RIPORTO; surface 2
// 999999.999 where no model was chosen) and `punti` their vertices, shared by position
// and named by a running number with gaps where a vertex was met again. The trace file is
// written ("x,y,zA/zB" for each vertex, then "area = volume", for every piece that chose a
// model) and the register row, when given, receives AREA_A (the plan area of the model's
// triangles), TRIANG_A (the pieces), AREA_B 0, TRIANG_B 0, STERRO, RIPORTO and SCARTO and
// is saved. Every failure is shown to the user, with both lists left empty and neither the
// trace nor the row touched: 1 the triangles cannot be read, 2 the job has none, 3 the
// cutting against another model failed (when the model itself has no usable triangle the
// engine's message alone says so; a stop with Esc in it says nothing more), 4 memory ran out
// ("Memoria insufficiente per il calcolo dei volumi").
int CalcolaVolumeSopraSotto(const QString& modello, bool sopra, const QString& lavoro,
                            std::vector<ITri>& triangoli, std::vector<Volumi::IPunti>& punti,
                            RigaTabella registro, Tabella* tabellaTriangoli);

// The lookups of the computation, exposed so that their answers can be held against the
// plain walks.
//
// `ordinati`: the job's triangles with their vertices ordered by X and sorted by XA (the
// table's order among equal XA). For each piece, the elevations of the model `modello` at
// its three vertices: for each vertex the plane of the last triangle of that model, in
// list order and before the first triangle whose XA passes the piece's largest X, that
// holds the vertex in plan or on its border; 999999.999 where none does.
std::vector<std::array<double, 3>> CercaQuoteModelloSuPezzi(const std::vector<ITri>& ordinati,
                                                            const QString& modello,
                                                            const std::vector<ITri>& pezzi);
// For each piece, the pieces (itself among them) whose plan vertices coincide with its own
// within the tolerance in some order, ascending.
std::vector<std::vector<int>> CercaPezziCoincidenti(const std::vector<ITri>& pezzi);
