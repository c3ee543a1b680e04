#pragma once
// Triangle optimisation: pairs of triangles that share a side and form a convex
// quadrilateral take the other diagonal when that makes the flatter of the two less flat
// and the new diagonal crosses no break line. Passes run on the job's tables until one
// changes nothing, the pass limit is reached or the user stops.
#include "survey/dtm/VELTriangolazione.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <vector>

class CProgressBar;
class Tabella;

// One triangle of the pass: its vertices (names and coordinates) and its model column.
// A swapped pair is stored counter-clockwise, as the front stores its triangles.
struct RTrian {
    VerticeFronte A, B, C;
    QString Quota;
};

// One break line of the pass.
struct ContDisc {
    QString A, B;
    QString Quota;
    double XA = 0, YA = 0, XB = 0, YB = 0;
};

// One vertex of the pair under examination.
struct Pt1 {
    double X = 0, Y = 0, Z = 0;
    QString Nome{};
};

// Sum of the two shorter plan sides over the longest: 1 collapsed, 2 equilateral.
double CalcolaSchiacciamento(double x1, double y1, double x2, double y2, double x3, double y3);
// Side i1-i2 of the pair's first triangle and side j1-j2 of the second coincide in plan
// (positions 1 to 6 of `coppia`: 1-3 the first triangle, 4-6 the second).
bool LatiCoincidenti(const Pt1 coppia[6], int i1, int i2, int j1, int j2);
// The diagonal may be drawn: over the model's break lines in load order, true at the first
// that joins the same two names, false at the first that it crosses, true when none does.
bool DiagonaleAmmessa(const QString& nome1, const QString& nome2, const QString& quota, double x1,
                      double y1, double x2, double y2, const std::vector<ContDisc>& discontinuita);

// The same answers from an index of the break lines (by model, by pair of names, by place),
// for a pass that asks for every candidate swap.
class IndiceDiscontinuita {
  public:
    explicit IndiceDiscontinuita(const std::vector<ContDisc>& discontinuita);
    bool Ammessa(const QString& nome1, const QString& nome2, const QString& quota, double x1,
                 double y1, double x2, double y2) const;

  private:
    // One model's break lines: the first line of each pair of names, and a grid of cells
    // listing, in load order, the lines whose extent meets each cell.
    struct Modello {
        QString Quota;
        QHash<QString, int> Coppie;
        double X0 = 0, Y0 = 0, Passo = 1;
        int Colonne = 1, Righe = 1;
        std::vector<int> Inizio, Linee;
    };
    const Modello* Cerca(const QString& quota) const;
    const std::vector<ContDisc>& Discontinuita;
    std::vector<Modello> Modelli;
    mutable std::vector<quint32> Viste;
    mutable quint32 Timbro = 0;
};

// Where the passes find their tables: the current job's, or those of a change of the job not
// yet committed, its triangle table on a scratch file that each pass rewrites and its lines
// table open in memory.
struct TabelleOttimizzazione {
    QString Triangoli;              // the job's <job>.vet when empty
    const Tabella* Linee = nullptr; // the job's <job>.vec when null
};

// One pass over the triangles of the model (all models when `quota` is empty) of the
// current job: loads them and the break lines, swaps diagonals, rewrites the model's rows.
// The number of swaps; 0 when a table cannot be opened or the stop was asked for; -1, the
// user told, when the rows could not be rewritten (the table keeps the previous pass).
int OttimizzaTriangoli(const QString& quota, CProgressBar& barra, double fattore,
                       const TabelleOttimizzazione& tabelle = {});
// In memory: the swaps of one pass over the list (Esc polled through `barra` when given).
int OttimizzaListaTriangoli(std::vector<RTrian>& triangoli,
                            const std::vector<ContDisc>& discontinuita, double fattore,
                            CProgressBar* barra);

// The passes after a triangulation, with their progress window: for each model of the
// list, or for all models at once when the list is empty. `passiMassimi` 0 means no limit
// of the user's; the total number of swaps, or -1 when a pass could not be written (the
// passes before it stand; the user is told).
int EseguiOttimizzazioneTriangoli(const QStringList& modelli, double fattore, int passiMassimi,
                                  const TabelleOttimizzazione& tabelle = {});
