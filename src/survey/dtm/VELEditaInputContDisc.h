#pragma once
// The computing side of the boundary and break-line editor: a line stored from two picked
// job points, the removal and the change of type of the rows behind the lines selected in
// the drawing, the type typed into the grid, and the colours of the lines drawn while the
// graphic editor is open. Picks and job points as in VELEditaInputTriangoli.h.
#include "survey/dtm/VELEditaInputTriangoli.h"

// Appends to the open line table the line of type `tipo` ("C" or "D") of model `colonna`
// between two picked job points. As AggiungiTriangoloScelto: nothing written when the
// points table cannot be opened or a point is not found.
EsitoScelta AggiungiLineaScelta(Tabella& linee, const QString& lavoro, const QString& colonna,
                                const QString& modello, const QString& tipo, const PuntoScelto& p1,
                                const PuntoScelto& p2, QString& messaggio);

// A line of the drawing: X1, Y1, Z1, X2, Y2, Z2.
using SegmentoLinea = std::array<double, 6>;

// Deletes, for each segment in order, the first live row holding its two ends in either
// direction (coordinates exact after 15 significant digits); packs once. Whether each was
// found; false in `scritta` when the table could not be written.
std::vector<bool> EliminaLineeSegmenti(Tabella& linee, const std::vector<SegmentoLinea>& segmenti,
                                       bool& scritta);
// Gives `tipo` to the row of each segment within model `colonna` (compared whole, so that
// QUOTA never finds a line of QUOTA1). Whether each was found; false in `scritta` when the
// table could not be written.
std::vector<bool> CambiaTipoLineeSegmenti(Tabella& linee,
                                          const std::vector<SegmentoLinea>& segmenti,
                                          const QString& colonna, const QString& tipo,
                                          bool& scritta);
// "Attenzione: Contorno/Discontinuità non trovato" with the segment's coordinates, and,
// when `modello` is given, the model it was looked for in.
QString TestoLineaNonTrovata(const SegmentoLinea& s, const QString& modello = QString());

// The type of a text typed into the TPL column: "C" for "C", "Contorno" or its translation,
// "D" for "D", "Discontinuità" or its translation (blanks and letter case ignored); any
// other text gives back `attuale`.
QString TipoLineaDaTesto(const QString& testo, const QString& attuale);
// The word the grid shows for a stored type.
QString TestoTipoLinea(const QString& tipo);

// The colour of the lines of the model at position `k` (from 0) on the overall tab: the
// drawing palette's colour k mod 7 + 1, but green where that is the boundary colour and
// fuchsia where it is the break-line colour.
int ColoreModelloContDisc(int k, int coloreContorni, int coloreDiscontinuita);

// The provisional lines of the graphic editor for these rows of the line table, added to the
// drawing without drawing them (the caller regenerates once). Rows whose type is neither "C"
// nor "D" are skipped. With `perModello` (a model's tab) each takes the colour of its type;
// otherwise the colour of its model (ColoreModelloContDisc), a row of an unknown model the
// colour of the row before (white for the first).
void AggiungiLineeProvvisorie(const Tabella& linee, const std::vector<int>& righe,
                              const ModelliLavoro& modelli, bool perModello, int coloreContorni,
                              int coloreDiscontinuita);
