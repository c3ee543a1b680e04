#pragma once
// "DIVIDI AREA MULTIPLO": the area of a model of the current job, enclosed by its boundary,
// divided along straight lines the user draws (lines, or polylines segment by segment), each
// extended both ways to the boundary. The pieces go, at the user's choice, into the model
// itself (the boundary split at the cuts, the cuts as break lines, its own break lines
// kept), into new models of the job (each piece its points, the new points on its border and
// its boundary, the description "Multi") or into new jobs "Multi_<job>_<k>" (the piece's
// points in QUOTA1 and its boundary). Elevations come from the chosen model.
//
// The pieces are written together, whole or not at all: one change of the job, or of the jobs
// folder for new jobs. In modes 0 and 1 the models the division makes are triangulated within
// that change, their triangles landing with their points and lines; the other models'
// triangles stay as they are.
#include "survey/volumes/VELInsiemeProgetto.h"

#include <QString>
#include <QStringList>

constexpr int RitornoDividiAreaMultiplo = 6;

// ZOV.ini [SEZ] "AreaMultiplo_Modo" (0 the model, 1 new models, 2 new jobs) and
// "AreaMultiplo_Quota_Progetto" (the reference model column).
struct SceltaAreaMultiplo {
    int Modo = 0;
    QString Riferimento;
};
SceltaAreaMultiplo LeggiSceltaAreaMultiplo();
void ScriviSceltaAreaMultiplo(const SceltaAreaMultiplo& scelta);

// The dividing segments of the drawing: visible lines, and each segment of the visible
// polylines, in drawing order.
Progetto::TArrayLinea SegmentiDivisione();
// "Trovate 2 linee e 1 polilinea (5 linee totali)" and the like.
QString TestoLineeTrovate();

// Each segment replaced by its chord across the boundary (the boundary crossings named
// "<PA>_<PB>" after the boundary line they lie on); one wholly inside is tagged "NO". False
// when one crosses the boundary once: the run then says "Qualcuna delle linee selezionate non
// interseca il contorno in almeno 2 punti".
bool EstendiLineeAlContorno(const Progetto::TArrayLinea& contorni, Progetto::TArrayLinea& linee);
// P lies on the unbounded line within the tolerance of the plan cross product.
bool PuntoSuLinea(const Progetto::TPunto& p, const Progetto::TLinea& linea);

// The pieces of a division: the job points tagged with their piece, the cut points (chord
// ends, triangle-edge crossings, crossings of two cuts) and the division lines (boundary
// pieces and cut segments), each tagged with the pieces it belongs to.
struct DivisioneArea {
    Progetto::TArrayPunto Punti, Taglio;
    Progetto::TArrayLinea Linee;
    int Pezzi = 0;
};
// The whole computation in memory, for the mode (which decides where a point on a cut goes).
DivisioneArea CalcolaDivisione(int modo, const Progetto::TArrayPunto& punti, int numeroMassimo,
                               const Progetto::TArrayLinea& linee,
                               const Progetto::TArrayTriangolo& triangoli,
                               const Progetto::TArrayLinea& segmenti);

enum EsitoAreaMultiplo {
    AreaMultiploFatta = 0,
    AreaMultiploAnnullata = 1,
    AreaMultiploSenzaLinee = 2,
    AreaMultiploLavoroNonAperto = 3,
    AreaMultiploSenzaContorni = 4,
    AreaMultiploSenzaTriangoli = 5,
    AreaMultiploContornoNonTagliato = 6,
};
// The run for the choice and the segments of the drawing, without the dialog: the division
// computed first, then, in mode 2, the question before each job of a piece's name is
// replaced, then the one change; the messages of the computation and of the write are shown
// once it is over.
int EseguiAreaMultiplo(const SceltaAreaMultiplo& scelta);
// Whether divisions into new models exist; with `elimina` they go with their points, lines
// and triangles, and every model is triangulated again.
bool CercaEliminaAreaMultiplo(bool elimina);

// The menu entry and the return button's.
int DividiAreaMultiplo();
// Its entry for the return button (RitornoDividiAreaMultiplo), registered at start-up.
void RegistraRitornoDividiAreaMultiplo();
