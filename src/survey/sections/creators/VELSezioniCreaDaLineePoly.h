#pragma once
// Sections from section lines crossing drawing entities: the lines and polylines of layer
// SEZIONI0 are cut across those of layer CURVEZ (contours carrying their elevation; a rounded
// polyline along its curve), from a DXF file or from the drawing. Each crossing takes the
// elevation of the crossed entity, each end and bend of the section line the elevation
// interpolated, or continued, along the section; only the job's first model is filled.
#include "survey/sections/creators/VELSezioniCreaDaTriangoli.h"
#include "survey/sections/creators/VELTaglioSezioni.h"

#include <QString>

struct ScelteSezioniDaLineePoly {
    bool DaDisegno = false; // every visible entity of the two layers, else the DXF file
    QString NomeDxf;
    bool Aggiungi = false;
    double MaxDistPunti = 0.01;
};

// [SEZIONI_LINEEPOLY] TipoPoly, AggiungiSez; [DISTANZE] MaxDistPunti.
extern const GruppoImpostazioni<OrigineSezioni> ImpostazioniSezioniDaLineePoly;
ScelteSezioniDaLineePoly LeggiScelteSezioniDaLineePoly();

// 0 done, 1 cancelled, 2 waiting, 3 DXF not readable, 4 no section lines, 5 no entities to
// cut, 6 register not openable.
int CreaSezioniDaLineeSuEntita();
// The return button's code that enters CreaSezioniDaLineeSuEntita again; its entry is registered at
// start-up.
constexpr int RitornoSezioniDaLineePoly = 3;
void RegistraRitornoSezioniDaLineePoly();
int EseguiSezioniDaLineeSuEntita(const ScelteSezioniDaLineePoly& scelte);

// An entity to cut: its vertices with their elevations.
struct EntitaDaTagliare {
    std::vector<double> X, Y, Z;
};

// The points found where the section lines cross the entities (first model only), merged
// with the tolerance, in the order of the plain loop: entity, segment, line, segment; each
// pair adds the crossing, then P and Q at the unknown elevation.
std::vector<ISez> TagliaEntitaConLinee(const std::vector<LineaSezione>& linee,
                                       const std::vector<EntitaDaTagliare>& entita, int modelli,
                                       double tolleranza);

// The unknown elevations of a section's column filled in row order: between the nearest
// known rows before and after by plan distance, else continuing the slope of the two nearest
// known rows on one side; a row filled counts as known for the rows after it.
void CompletaQuoteSezione(const std::vector<double>& est, const std::vector<double>& nord,
                          std::vector<double>& quote);
