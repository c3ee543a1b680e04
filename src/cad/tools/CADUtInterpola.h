#pragma once
// Elevations of the vertices of selected polylines growing linearly with the plan distance
// along the polyline, from a start elevation to an end one or with a slope (elevation over
// plan distance: 0.02 for 2 per cent).
#include <optional>
#include <vector>

// A selected polyline of the drawing list: its head, the run of its selected vertices and
// their plan length.
struct PolilineaDaInterpolare {
    int Testa = -1;
    std::vector<int> Vertici; // rows of the vertices, in order
    double Lunghezza = 0;     // sum of the plan distances between consecutive vertices
    int Successiva = 0;       // the row after the last vertex
};

// The first polyline head at or after `inizio` with a selection mark other than 0; its
// vertices are the record after it and every following selected vertex record. Nothing
// when no such head stands before the last record.
std::optional<PolilineaDaInterpolare> CercaPolilineaDaInterpolare(int inizio);

// How many polyline heads the drawing holds (`totale`) and how many of them are selected.
int PolilineeSelezionate(int& totale);

// The three end values, each given or not.
struct QuoteInterpola {
    std::optional<double> Quota1, Pendenza, Quota2;
};

// The start and end elevations and the slope over a plan length: with both elevations the
// slope follows, else the missing elevation from the other and the slope. False when two of
// the three are not given or the length is 0.
bool CompletaQuoteInterpola(QuoteInterpola& quote, double lunghezza);

// Gives the vertices of `polilinea` the elevations from `quota1` to `quota2` by plan
// distance along it, as one undo operation `id` of command `codice`; the drawing is marked
// modified and regenerated.
void InterpolaQuotePolilinea(const PolilineaDaInterpolare& polilinea, double quota1, double quota2,
                             int codice, int id);
