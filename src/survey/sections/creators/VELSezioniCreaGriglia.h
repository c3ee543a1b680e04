#pragma once
// Sections on a grid laid over the extent of the job's TIN: lines parallel to the east axis
// every `EqDistOriz` ("GE", from south to north) and then parallel to the north axis every
// `EqDistVert` ("GN", from west to east), each reaching 100 m beyond the extent, the first at
// minimum + spacing, cut across the triangles by the cutter. Without "Crea archivio numerico"
// only their traces are left in the drawing.
#include <QString>

struct ScelteSezioniGriglia {
    double EqDistOriz = 1, EqDistVert = 1; // 0: that family is not drawn
    bool CreaArchivio = true;
    bool Aggiungi = true;
    double MaxDistPunti = 0.001;
};

// More lines than this are refused: the spacing is surely a slip.
constexpr int MassimoLineeGriglia = 100000;

// [SEZIONI_GRIGLIA] of ZOV.ini, with the defaults for missing keys; its writing by "Ok".
ScelteSezioniGriglia LeggiScelteSezioniGriglia();
void ScriviScelteSezioniGriglia(const ScelteSezioniGriglia& scelte);

// What "Ok" refuses, as the user is told; empty when the spacings are acceptable: each 0 or
// above 0, not both 0.
QString ControllaScelteGriglia(const ScelteSezioniGriglia& scelte);

// 0 done, 1 cancelled, 4 no grid lines (or too many), 5 triangle table (or register) not
// openable, 6 no triangles. `silenzioso` takes the stored choices without the dialog.
int CreaSezioniGriglia(bool silenzioso);
int EseguiSezioniGriglia(const ScelteSezioniGriglia& scelte);
