#pragma once
// Alignment and offset (problem 313): points staked by station along A->B and offset square
// to it, from the rows of the dialog "Allineamento e squadro"; and the rows saved as named
// problems, "AS_<name>.PRA" in the jobs folder (Windows-1252 text, CR LF: "*" and the
// problem's note, then one line per row, its five cells joined by ","), shared by all jobs.
#include "survey/cogo/VELProblemiCogo.h"

#include <QString>

#include <array>
#include <vector>

// One row of the grid: Progressiva, Parziale, Squadro, Nome punto, Nota, as typed.
using RigaAllineamento = std::array<QString, 5>;
using RigheAllineamento = std::vector<RigaAllineamento>;

// The rows a run stakes at the most.
constexpr int MassimoRigheAllineamento = 100;

// What "Ok" refuses, as the message to show, empty when the rows are good: a station,
// partial or offset (column by column) that is no number, empty included; a point name
// wider than the job's point names, naming its row.
QString ControllaRigheAllineamento(const RigheAllineamento& righe);

// Stations, partials and offsets of the rows; a row with station 0 is staked at the previous
// row's station plus its partial. Each point goes into the drawing with the grade of AB at
// its foot, and is offered for storing under its row's name and note. Beyond 100 rows the
// user is told and the first 100 are used.
void CalcolaAllineamentoSquadro(const PuntoDato& a, const PuntoDato& b,
                                const RigheAllineamento& righe);

// A problem name that can stand in a file name ("/", "\" and ".." cannot), not empty.
bool NomeProblemaValido(const QString& nome);
// The file of a saved problem: jobs folder + "AS_" + the trimmed name + ".PRA", an existing
// one found whatever the case of its name.
QString FileProblemaAllineamento(const QString& nome);

// The saved problems of the jobs folder, in the order of their file names, each with the
// note of its first line.
struct ProblemaAllineamento {
    QString Nome, Nota;
};
std::vector<ProblemaAllineamento> ElencaProblemiAllineamento();

// Writes the rows, replacing the file only once the new one is whole. A "," inside a cell
// would shift the row's cells on recall: it is refused, naming the row. Every failure is
// told ("Errore durante il salvataggio del problema" and the reason); false then.
bool SalvaProblemaAllineamento(const QString& percorso, const QString& nota,
                               const RigheAllineamento& righe);
// Reads the rows of a saved problem into `righe`, which keeps what it held when the file
// has no row or cannot be read (told: "Errore durante il caricamento del problema" and the
// reason); false then.
bool CaricaProblemaAllineamento(const QString& percorso, RigheAllineamento& righe);
