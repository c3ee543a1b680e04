#pragma once
// UNISCI (214): the selected lines, arcs and polylines become as few polylines as their
// touching ends allow, under one undo operation.
#include "foundation/CADRisposteTipo.h"

#include <vector>

constexpr int ComandoUnisci = 214;

// Two ends are one point of a chain when they are closer than this in E, in N and in
// elevation; ends a millimetre apart as typed are not, though binary numbers bring them a
// hair closer (10.001 - 10 is 0.00099999999999944578): hence the engine tolerance off it.
constexpr double TolleranzaUnione = 0.001 - 1e-7;

// A vertex of a joined chain: where it stands, the bulge of the way on to the next vertex, and
// the layer, colour and line type of the piece that ends on it (the first vertex: of the piece
// it starts), as the polyline adder takes them.
struct VerticeUnione {
    double X = 0, Y = 0, Z = 0;
    double Bulge = 0;
    int Layer = 0, Colore = 0, TipoLinea = 0;

    bool operator==(const VerticeUnione&) const = default;
};

// The chains the pieces make. Each piece is first turned to run eastwards (from the end of the
// smaller E; a piece whose ends share E runs from its second end) and the pieces are ordered
// by the E of their start, pieces of equal E in the order given. A chain starts at the first
// piece, in that order, with an end no other piece touches (from that end, its start when
// both are free), or, when only rings are left, at the first piece from its start; it goes on
// with the first piece that touches its last point, by its start before its end, until none
// does. A ring ends on its first point; no chain is closed or rounded.
std::vector<std::vector<VerticeUnione>> CateneUnione(std::vector<PezzoUnione> pezzi);

// The selected (mark 1), visible lines, arcs and polylines become the polylines of their
// chains, stamped with `id` and logged under `codice`; the entities joined are copied to the
// undo log and removed, the object count lowered by their number. Other selected entities
// stay, deselected. Returns the number of entities joined.
int UnisciEntitaSelezionate(int codice, int id);

// Start routine of the registry entry 214: with a selection it joins at once, otherwise it
// opens the selection phase of 214.
void AvviaComandoUnisci();
// The join of the selection and its report "UNISCI: n entita' unite", as the start with a
// selection does it; also the end of the selection phase of 214.
void UnisciSelezione();

// How the selection phase of 214 ends: the selection is joined.
void RegistraFineSelezioneUnisci();
