#pragma once
// Erasing survey objects from the drawing and from the job's tables together. The survey
// erase commands run through the CAD erase: once the user has confirmed the selection, the
// erase core calls this hook with the code of the command that started it, and only then
// deletes the entities still selected (mark 1). The hook keeps the current job's points
// (.vew), triangles (.vet) and boundary and break lines (.vec) in step with what is about
// to disappear from the drawing:
//   2010 the selected points leave the points table;
//   2011 the same, with every triangle and line that names them (a vertex that carries the
//        name of a point that stays elsewhere belongs to that point and keeps its row);
//   2012 the selected triangle polylines leave the triangles table: each takes the first
//        row of its model with its three vertices, in whatever order it was drawn;
//   2013 one selected point leaves the points table and its two lines become one;
//   2014 two selected triangles are replaced by the two of their other diagonal.
// Any other code (122, the plain erase, among them) leaves the job alone. A question
// answered No, or an operation the tables do not allow, clears the whole selection, so that
// the erase that follows deletes nothing. Every table is opened exclusively and closed
// before the hook returns. The tables a code may rewrite are first copied aside; when the
// erase changed them, its undo operation is entrusted with putting them back (through the
// job's commit, only while they are still as the erase left it), and takes away the points and
// lines the hook drew itself.

#include <QtGlobal>

#include <vector>

// The erase hook of the survey workbench (engine hook GancioCancella).
void CancellaElementiRilievo(int codiceCancella);

// What the user selected (mark 1) for a survey erase, found in one walk of the drawing list:
// the positions of the point entities, and the polylines with the places of their vertices.
struct PuntoSelezionato {
    double X = 0, Y = 0;
    bool operator==(const PuntoSelezionato&) const = default;
};
struct PolilineaSelezionata {
    qint64 Layer = 0;
    std::vector<PuntoSelezionato> Vertici;
};
struct SelezioneRilievo {
    std::vector<PuntoSelezionato> Punti;
    std::vector<PolilineaSelezionata> Polilinee;
    int RecordPolilinea = 0; // heads and vertices alike
};
SelezioneRilievo CercaSelezioneRilievo();
