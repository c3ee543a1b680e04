#pragma once
// What the information dialogs of points, lines, circles, arcs, texts and block inserts
// show of their entity and what they write back: the RiempiInfo and LeggiInfo answers of
// those kinds (each kind's registration puts them in its table entry).
struct InfoEntita;
struct ValoriInfo;

// A text (or attribute) given the height: point 2 goes that far above point 1 along the UCS
// Y axis, at point 1's elevation.
void PosizionaAltezzaTesto(InfoEntita& testo, double altezza);

void RiempiInfoPunto(int testa, int fine, ValoriInfo& valori);
void LeggiInfoPunto(int testa, int fine, const ValoriInfo& valori, const ValoriInfo& prima);
void RiempiInfoLinea(int testa, int fine, ValoriInfo& valori);
void LeggiInfoLinea(int testa, int fine, const ValoriInfo& valori, const ValoriInfo& prima);
// Point 2 of a circle follows its centre and radius: the radius east of the centre.
void RiempiInfoCerchio(int testa, int fine, ValoriInfo& valori);
void LeggiInfoCerchio(int testa, int fine, const ValoriInfo& valori, const ValoriInfo& prima);
// An end angle not above the start is raised by one turn: an arc runs counter-clockwise.
void RiempiInfoArco(int testa, int fine, ValoriInfo& valori);
void LeggiInfoArco(int testa, int fine, const ValoriInfo& valori, const ValoriInfo& prima);
// Point 2 of a text stays the height above point 1 along the UCS Y axis; of the attribute
// flags only the invisible (1) and constant (2) bits are the dialog's.
void RiempiInfoTesto(int testa, int fine, ValoriInfo& valori);
void LeggiInfoTesto(int testa, int fine, const ValoriInfo& valori, const ValoriInfo& prima);
// The attribute values that follow the insert are written back row by row; the constant
// attributes of the definition are shown only. A name that matches no definition stays.
void RiempiInfoBlocco(int testa, int fine, ValoriInfo& valori);
void LeggiInfoBlocco(int testa, int fine, const ValoriInfo& valori, const ValoriInfo& prima);
