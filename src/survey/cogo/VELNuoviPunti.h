#pragma once
// The new points of a coordinate-geometry problem offered for storing in the current job:
// what the window "nuovi punti" shows and what its "Salva" does, without the window. This
// is the only way the problems write to a job, and it writes one table, <job>.vew.
//
// Problems 1 to 12: midpoint, extension, intersection of two alignments, fourth point of a
// parallelogram, perpendicular, parallel segment, curve staking, division of a segment,
// circle and arc through three points, trilateration, alignment and offset. Each has two
// to four given points (A, B, P, Q) and one or more new points.
#include <QString>
#include <QStringList>

#include <vector>

// The problem the window is open on, kept until the next opening.
struct NuoviPuntiProblema {
    int Problema = 0;
    // The names of the given points in the order A, B, P, Q; for problem 12 followed by the
    // name and the note of each new point.
    QStringList Nomi;
    // East then North of each given point, then of each new point.
    std::vector<double> Coordinate;
    // The problem's numbers: the distance from A of the extension (2), the stakes and the
    // radius (7), the parts (8), the stakes (9, 10), the new points (12); one 0 otherwise.
    std::vector<double> Parametri;
};
extern NuoviPuntiProblema DatiNuoviPunti;

// How many given points the problem has (2, 3 or 4), and how many new points it holds.
int ContaPuntiDati(int problema);
int ContaNuoviPunti(const NuoviPuntiProblema& dati);

// The window's caption and its message (lines joined by a line feed), translated.
QString TitoloNuoviPunti(int problema);
QString MessaggioNuoviPunti(const NuoviPuntiProblema& dati);
// The ways of giving the new points an elevation, in the order of the window's list.
QStringList ModiNuovaQuota(int problema);

// What the window's lists hold when "Salva" is clicked: the display names of the models of
// the given points (A, B[, P[, Q]]) and of the new points, and the position of the way.
struct SceltaNuoviPunti {
    QStringList ModelliDati;
    QString ModelloNuovi;
    int Modo = 0;
};

// One click of "Salva": the elevations by the way chosen, written into the new points'
// model of the job's points table (a point already at a position, within 10^-precision,
// only gets that model, after a question when it holds a known value), then the drawing:
// at the first save (`salvataggi` 0) the problem's point entities, the last of the drawing,
// take the saved elevation and the survey status '*'; at a later one new point entities
// with that status are added. A point the user chose not to overwrite is left as it was,
// in the table and in the drawing. Every refusal is told (table held, model missing, an
// elevation needed but unknown, two alignments not in one plane) and writes nothing.
// True when the pass ran to the end; `salvataggi` then grows by one.
bool SalvaNuoviPunti(const SceltaNuoviPunti& scelta, int& salvataggi);

// Keeps the problem in DatiNuoviPunti and opens the window on it. The solver has already
// added the new points to the drawing, as its last entities, in the order of `coordinate`.
void MostraNuoviPunti(int problema, const QStringList& nomi, const std::vector<double>& coordinate,
                      const std::vector<double>& parametri);
