#pragma once
// The highlight of selected entities: the entity drawn over itself dotted in the background
// colour, which cuts it into dashes, and with `maniglie` its grips, squares in the highlight
// colour. Each kind's highlighter (its answer RisposteTipo::Evidenzia) draws with these; the
// selection draws the parts of a block insert with them. The polyline, hatch and area ones
// write `marca` into the records they redraw.
#include "foundation/CADEntita.h"

class Tela;

// What the windows of STIRA leave on the vertices and sides inside them: a polyline vertex
// or an area side that carries it keeps it through a highlight, unless the polyline is
// rounded.
constexpr int MarcaStira = 2;

void EvidenziaEntitaPunto(Tela& tela, double x, double y, bool maniglie);
// The highlight of the entity at `riga` of the drawing list by its point 1 alone, with its
// grip: a point, a block insert.
void EvidenziaPuntoEntita(Tela& tela, int riga);
void EvidenziaEntitaLinea(Tela& tela, int layer, double x1, double y1, double x2, double y2,
                          qint64 handle, bool maniglie);
void EvidenziaEntitaArco(Tela& tela, int layer, double cx, double cy, double raggio, double inizio,
                         double fine, bool maniglie);
void EvidenziaEntitaCerchio(Tela& tela, int layer, double cx, double cy, double raggio,
                            bool maniglie);
void EvidenziaEntitaEllisse(Tela& tela, int layer, double cx, double cy, double assex, double assey,
                            double rapporto, double inizio, double fine, bool maniglie);
// A text drawn again dotted, in the background colour when it is selected, else in the
// highlight colour; an installed font shows in the highlight colour. Its grip: the
// insertion point.
void EvidenziaEntitaTesto(Tela& tela, const InfoEntita& testo, bool maniglie);
void EvidenziaEntitaPolilinea(Tela& tela, int riga, int marca, bool maniglie);
void EvidenziaEntitaTratteggio(Tela& tela, int riga, int marca);
void EvidenziaEntitaComposta(Tela& tela, int riga, int marca, bool maniglie);
