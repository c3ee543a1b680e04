#pragma once
// Straight segments drawn with a line type, on the drawing image or on a print target.
// Line-type argument: -3 dotted preview, -2 solid, -1 the layer's line type, n >= 0 row n of
// ListaTipiLinea (low 8 bits only); record values go through CalcolaTipoLineaEffettivo.
// On the drawing image the pen mode and style are set here and the caller's operation
// releases the image; a print target keeps the pen its printing code set up.
#include <QtGlobal>

class Tela;

// The line-type row the drawers take for a record's line-type value on a layer: a value
// n >= 0 gives its row n + 2; by layer and by block give the layer's row (-1 without a
// layer); any value outside the list gives -2, a plain line.
int CalcolaTipoLineaEffettivo(qint64 tipoLinea, int layer);

// A record's line-type value and the position that shows it in the line-type lists and
// combos (DaLayer, DaBlocco, then the rows of ListaTipiLinea from CONTINUA on): -1 is at 0,
// -2 at 1, n at n + 2. A value or position outside the table gives the by-layer one.
int ConvertiTipoLineaInPosizione(qint64 tipoLinea);
qint64 ConvertiPosizioneInTipoLinea(int posizione);

// One segment, its pattern starting afresh at (x1, y1). A negative layer counts as layer 0.
// `riferimento` (the entity's handle) goes to the display list with dotted and zero-length
// segments. A zero-length segment is drawn one pixel long to the east.
void DisegnaLineaTipo(int modoPenna, int tipoLinea, int layer, double x1, double y1, double x2,
                      double y2, qint32 riferimento, Tela& tela);

// Whether DisegnaLineaTipo takes a segment of that line type on the layer to the screen as
// plain segments lying along it (up to the rounding of the pattern's points, and to the
// tolerance that makes a near-vertical direction vertical): every line type but those whose
// pattern draws crosses across the line.
bool SegmentiSullaLinea(int tipoLinea, int layer);

// How far a chain of segments of that line type runs as plain segments: without end for a
// line type with no pattern, the length of the dash at the line-type scale for a pattern of
// one dash (CONTINUA), 0 for any other pattern.
double LunghezzaTrattoUnico(int tipoLinea, int layer);

// The pattern state a chain starts with: element 1 and its length at the line-type scale (0
// when that length is out of range or the line type has no pattern).
void IniziaTrattoTipoLinea(double& rimanente, int& elemento, int tipoLinea, int layer);

// One segment of a chain (chord of an arc, side of a polyline) carrying the pattern on from
// the previous segment: `elemento` (1-based) and the length still `rimanente` in it come in
// and go out. A chain starts with element 1 and its length times the line-type scale.
// `pezziCatena`, when given (0 at the start of the chain), counts the pieces drawn along the
// whole chain: past the line-type limit the rest of the chain is drawn plain, so that a huge
// curve of many chords costs no more than one segment at the limit.
void DisegnaTrattoTipoLinea(double& rimanente, int& elemento, int modoPenna, Tela& tela, int layer,
                            int tipoLinea, double x1, double y1, double x2, double y2,
                            int* pezziCatena = nullptr);
