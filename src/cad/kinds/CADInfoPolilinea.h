#pragma once
// What the information dialogs of polylines, hatches, areas and 3D faces show and write back.
// The head's settings and measures are filled by the browser and read back after the dialog
// closed; the vertices or sides are shown one at a time and stored by the dialog's own
// navigation ("Primo", "Prec.", "Succ.", "Ultimo", through ValoriInfo::Reagisci), each only
// in the fields the user changed; a polyline is closed or opened after the dialog closed.
struct ValoriInfo;

// A polyline's measures in the UCS: plan and space length along its segments (arcs by their
// bulges) and the area enclosed with the chord back to the first vertex, each arc's circular
// segment added with its bulge's sign to the signed sum of the chords.
struct MisurePolilinea {
    double Lunghezza2D = 0, Lunghezza3D = 0, Area = 0;
};
MisurePolilinea CalcolaMisurePolilinea(int testa, int fine);

// The row of the last vertex a polyline's dialog shows: the closing vertex of a closed one
// (a last record repeating the first) is never shown.
bool ConVerticeChiusura(int testa, int fine);

void RiempiInfoPolilinea(int testa, int fine, ValoriInfo& valori);
void LeggiInfoPolilinea(int testa, int fine, const ValoriInfo& valori, const ValoriInfo& prima);
void RiempiInfoTratteggio(int testa, int fine, ValoriInfo& valori);
void LeggiInfoTratteggio(int testa, int fine, const ValoriInfo& valori, const ValoriInfo& prima);
// Areas and 3D faces (a face has no vertex colour and no inner borders to show).
void RiempiInfoArea(int testa, int fine, ValoriInfo& valori);
void LeggiInfoArea(int testa, int fine, const ValoriInfo& valori, const ValoriInfo& prima);
