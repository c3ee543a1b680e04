#pragma once
// Where the section creators take their lines from: the lines and polylines of a DXF file
// (read without touching the drawing) or of the current drawing, each as a chain of 3D
// vertices with its layer name. A line is a chain of its two points; a polyline of its vertices
// (a closed one ends on its first vertex again).
#include "cad/kinds/CADPolilineaArrotondata.h"

#include <QString>

#include <functional>
#include <vector>

struct PolilineaLetta {
    QString Layer; // upper case, trimmed
    std::vector<PuntoXYZ> Vertici;
};

// Which layers take a rounded polyline along its curve (CalcolaPolilineaArrotondata) instead
// of along its vertices; empty: none.
using LayerArrotondati = std::function<bool(const QString& layer)>;

// The lines and polylines of the file (kinds `filtro`: "LO" both, "O" polylines), in file order,
// whose layer `scelta` accepts. False with the reader's reason in `errore` when the file could
// not be read; a missing Z is the unknown elevation 999999.999.
bool LeggiPolilineeDxf(const QString& file, const QString& filtro,
                       const std::function<bool(const QString&)>& scelta,
                       std::vector<PolilineaLetta>& polilinee, QString& errore,
                       const LayerArrotondati& arrotondati = nullptr);

// What is taken from the drawing.
struct SceltaDisegno {
    bool Linee = true;              // lines too, not only polylines
    bool SoloSelezionate = true;    // only selected heads (mark above 0); else every one
    bool VerticiSelezionati = true; // a polyline's vertices while selected: the first one that is
                                    // not ends it (a hidden one always does)
    bool VerticiNascosti = false;   // the vertices after a hidden one too
};

// The lines and polylines of the drawing, in list order, that are not hidden, chosen as
// `scelta` says, on a layer `layer` accepts.
std::vector<PolilineaLetta> PolilineeDisegno(const SceltaDisegno& scelta,
                                             const std::function<bool(const QString&)>& layer,
                                             const LayerArrotondati& arrotondati = nullptr);

// A test of layer names: the name, trimmed and upper case, equal to `nome`.
std::function<bool(const QString&)> LayerDiNome(const QString& nome);

// "Attenzione: errore durante l'import del dxf", a line break and the reader's reason in
// round brackets: what every section command says of a DXF it cannot read.
QString MessaggioErroreDxf(const QString& errore);
