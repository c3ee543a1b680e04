#pragma once
// The adders that put lines, areas, 3D faces and polylines into the drawing list, and
// the routines that widen the drawing extents with them. Records with a negative
// selection mark are temporary: they are neither counted nor added to the extents.
// Every record takes a new handle and, with an operation id other than 0, is logged
// for undo under that id and the command code.
#include "cad/kinds/CADAttributiEntita.h"
#include "foundation/CADEntita.h"

#include <QString>
#include <vector>

// A line with every field of the attributes.
void CreaEntitaLinea(double x1, double y1, double z1, double x2, double y2, double z2,
                     const AttributiEntita& attributi);

// The subtype of an area head that was a SOLID of a drawing file (a filled triangle or
// quadrilateral): a save writes it back as one while it keeps three or four sides and no holes.
constexpr qint32 AreaDaSolidoDXF = 1;
// The same for a TRACE, written back as one.
constexpr qint32 AreaDaTracciaDXF = 2;

// The subtype of a polyline head read from a drawing file as a LWPOLYLINE, written back as one
// in the versions that have it; and of one read from a SPLINE, whose own groups it keeps in
// Descrizione (written back as the spline while the polyline is still its curve).
constexpr qint32 PolilineaLeggeraDXF = 1;
constexpr qint32 PolilineaDaSplineDXF = 2;
// A polyline vertex read from a drawing file keeps in X2 and Y2 the widths at the start and at
// the end of the segment that starts at it, written back as they came.

// Head of an area ('R') or 3D face ('F'); not logged, the sides are. It reads every field of
// the attributes but the command code.
void CreaTestaEntita(char tipo, int coloreRiempimento, int fattore, double misura, double angolo,
                     double x, double y, const AttributiEntita& attributi);

// Side of the area or face being built, line type by layer; returns its row. Of the
// attributes it reads the colour, status, group, command code and operation id.
int AggiungiLatoEntita(char tipo, double x1, double y1, double z1, double x2, double y2, double z2,
                       const AttributiEntita& attributi);

// Opens an inner border (island) of the area whose head is at `rigaArea`. It reads every field
// of the attributes but the status and the command code.
void CreaBordoInterno(int fattore, int rigaArea, const AttributiEntita& attributi);

// Side of the inner border opened last on that area, line type by layer; returns its row among
// the borders. Of the attributes it reads the colour, status, group and operation id.
int AggiungiLatoBordoInterno(double x1, double y1, double z1, double x2, double y2, double z2,
                             int rigaArea, const AttributiEntita& attributi);

// Polyline head: it takes layer, line type and colour from its first vertex. Of the
// attributes it reads the hidden flag, mark, status, group and operation id.
void CreaTestaPolilinea(const AttributiEntita& attributi);

// Vertex at `riga` (the list length before the call); the bulge belongs to the segment that
// starts at this vertex. Layer, line type and colour are written into the record before too.
// It reads every field of the attributes.
void AggiungiVerticePolilinea(double x, double y, double z, double bulge, int riga,
                              const AttributiEntita& attributi);

// Closed flag of the polyline head: 1 when the two points coincide exactly, else 0.
void ImpostaChiusuraPolilinea(int rigaTesta, double x1, double y1, double z1, double x2, double y2,
                              double z2);

// Extents of the line at `riga`; with contatore 1 they are set from it alone.
void AggiornaEstensioneLinea(int riga, int contatore, const ListaInfoEntita& lista);

// Extents of the continuation records of kind `tipo` after the head at `rigaTesta`, arc
// segments of polylines and areas included; returns the row of the last of them.
int AggiornaEstensionePolilinea(int rigaTesta, int contatore, char tipo,
                                const ListaInfoEntita& lista);

// One piece of a polyline as it is drawn, picked and highlighted: a straight segment from
// (Xa, Ya) to (Xb, Yb), or the arc of a bulge: centre, radius and the angles it runs
// counter-clockwise between (Fine not below Inizio).
struct PezzoPolilinea {
    double Xa, Ya, Xb, Yb;
    bool Arco = false;
    double Cx = 0, Cy = 0, Raggio = 0, Inizio = 0, Fine = 0;
};
// The pieces of the polyline whose head is at `riga` of `lista`, its vertices of kind `tipo`
// (no segment closes it); a rounded one as the chords of its smooth curve.
std::vector<PezzoPolilinea> PezziPolilinea(int riga, char tipo, const ListaInfoEntita& lista);

// The continuation records of kind `tipo` after the head at `riga`; the records a list
// owns may be changed through it.
template <class Visita>
void PercorriLati(int riga, char tipo, const ListaInfoEntita& lista, Visita visita) {
    for (size_t r = static_cast<size_t>(riga) + 1;
         r < lista.size() && lista[r]->Ruolo == 'C' && lista[r]->Tipo == tipo; ++r)
        visita(*lista[r]);
}

// Lines, polylines, areas and 3D faces as kinds of the regeneration: their drawers,
// highlighters, extents and answers to the edit commands.
void RegistraTipiLinea();
