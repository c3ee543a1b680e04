#pragma once
// The information dialog of an ellipse: every field is filled from the record
// (MostraDatiEllisse) and every edit takes effect in the record as soon as its field is left,
// all derived values shown again; after the dialog closed SalvaDatiEllisse applies the edits
// still pending and puts the record in order (a whole ellipse runs from 0 to 2*pi exactly, the
// longer axis is the stored one). A field whose text the user did not change is never read
// back, so an ellipse viewed and closed stays as it was, bit for bit.
struct ValoriInfo;

void MostraDatiEllisse(int riga, ValoriInfo& valori);
void SalvaDatiEllisse(int riga, const ValoriInfo& valori);

// The kind's answers for the browser.
void RiempiInfoEllisse(int testa, int fine, ValoriInfo& valori);
void LeggiInfoEllisse(int testa, int fine, const ValoriInfo& valori, const ValoriInfo& prima);
