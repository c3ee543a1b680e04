#pragma once
// Sections from 3D polylines: each polyline of layer SEZIONIZ of a DXF file, or each selected
// in the drawing, becomes one new section ("A0", DISTANZA 0) whose rows are its vertices, their
// elevation in the job's first model and every other model unknown.
#include "survey/sections/creators/VELSezioniCreaDaTriangoli.h"

#include <QString>

struct ScelteSezioniDaPoly3D {
    bool DaDisegno = false;
    QString NomeDxf;
    bool Aggiungi = false;
};

// [SEZIONI_POLY3D] TipoPoly, AggiungiSez.
extern const GruppoImpostazioni<OrigineSezioni> ImpostazioniSezioniDaPoly3D;
ScelteSezioniDaPoly3D LeggiScelteSezioniDaPoly3D();

// 0 done, 1 cancelled, 2 waiting, 3 DXF not readable, 4 no polylines, 5 register not
// openable.
int CreaSezioniDaPoly3D();
// The return button's code that enters CreaSezioniDaPoly3D again; its entry is registered at
// start-up.
constexpr int RitornoSezioniDaPoly3D = 2;
void RegistraRitornoSezioniDaPoly3D();
int EseguiSezioniDaPoly3D(const ScelteSezioniDaPoly3D& scelte);
