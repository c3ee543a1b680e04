#pragma once
// Ellipses as an entity: the adder, extents, drawer and kind of the regeneration. Their
// arithmetic (points, lengths, crossings with lines) is foundation/CADGeometriaEllisse.h.
#include "cad/kinds/CADAttributiEntita.h"
#include "foundation/CADEntita.h"

class Tela;

// The ellipse as a kind of the regeneration (drawer, highlight, extents, answers to the edit
// commands).
void RegistraTipoEllisse();

// Appends an ellipse record with the parameters as given and every field of the attributes;
// counted and added to the extents unless its mark is negative; logged for undo with an
// operation id other than 0.
void AggiungiEllisse(double cx, double cy, double cz, double assex, double assey, double assez,
                     double rapporto, double inizio, double fine, const AttributiEntita& attributi);
// Extents of the ellipse at `indice`: the box of 17 points along its arc at the centre's
// elevation; with conteggio 1 they become that box (placed raster images widen them after
// every entity).
void AggiornaEstensioneEllisse(int indice, int conteggio, const ListaInfoEntita& lista);

// The elliptical arc as chords, one per step of the circle precision. Codes as for
// DisegnaArcoCanvas, except that -5 draws nothing and -2 draws dotted chords as -3. With no
// target the chords become a polyline appended to the drawing list (see DisegnaCordeCurva).
void DisegnaEllisse(int modoPenna, int codice, int layer, double cx, double cy, double quota,
                    double assex, double assey, double assez, double rapporto, double inizio,
                    double fine, int colore, Tela* tela, int indiceEntita = -1,
                    int codiceAnnulla = 0, int idOperazione = 0);

// When the second semi-axis of the ellipse at `riga` of the drawing list is the longer, it
// becomes the stored axis (ratio at most 1) and the parameters move so that the arc keeps its
// points. Returns 0 unchanged, 1 not an ellipse head, 4 axes exchanged.
int NormalizzaAssiEllisse(int riga);
