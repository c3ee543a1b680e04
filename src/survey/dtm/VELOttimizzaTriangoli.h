#pragma once
// Triangle optimisation: pairs of triangles that share a side and form a convex
// quadrilateral take the other diagonal when that makes the flatter of the two less flat
// and the new diagonal crosses no break line. The passes run on the triangles in memory
// until one changes nothing, the pass limit is reached or the user stops; the table is
// written once, at the end.
#include "survey/dtm/VELTriangolazione.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class CProgressBar;
class Tabella;
class TransazioneLavoro;

// One triangle as a row of the table holds it: its vertices (names and coordinates) and its
// model column. A swapped pair is stored counter-clockwise, as the front stores its triangles.
struct RTrian {
    VerticeFronte A, B, C;
    QString Quota;
};

// The triangles of the passes with each vertex held once (a vertex is a name and a place, as
// the table keeps them) and the names one after the other in one text: a triangle is its three
// vertices' numbers and its model's. A large model takes a fraction of the memory of as many
// RTrian, whose vertices repeat six times, each with a text of its own.
class TriangoliDaOttimizzare {
  public:
    struct Vertice {
        double X = 0, Y = 0, Z = 0;
        int Nome = 0, Lunghezza = 0; // the name's place in Nomi
    };
    struct Vertici3 {
        int V[3];
        int Modello; // in Modelli
    };
    // Appends the triangle, its vertices found among those held or added.
    void Aggiungi(const RTrian& t);
    size_t Quanti() const { return Triangoli.size(); }
    // The triangle as a row holds it.
    RTrian Triangolo(size_t i) const;
    QStringView Nome(int vertice) const {
        const Vertice& v = Vertici[size_t(vertice)];
        return QStringView(Nomi).mid(v.Nome, v.Lunghezza);
    }

    std::vector<Vertice> Vertici;
    std::vector<Vertici3> Triangoli;
    QStringList Modelli;

  private:
    int NumeroVertice(const VerticeFronte& v);
    VerticeFronte DiNumero(int vertice) const;
    QString Nomi;
    // The vertices by name and place: numbers in Vertici, -1 for a free slot.
    std::vector<int> Posti;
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
// yet committed, its triangle table on a scratch file and its lines table open in memory.
struct TabelleOttimizzazione {
    QString Triangoli;              // the job's <job>.vet when empty
    const Tabella* Linee = nullptr; // the job's <job>.vec when null
};

// The passes over one list in memory: the index of its triangles by the places of their
// vertices and that of the break lines are made once and kept up to date by the swaps. The
// list and the break lines are held by reference.
class PassaggiOttimizzazione {
  public:
    PassaggiOttimizzazione(TriangoliDaOttimizzare& triangoli,
                           const std::vector<ContDisc>& discontinuita);
    ~PassaggiOttimizzazione();
    PassaggiOttimizzazione(const PassaggiOttimizzazione&) = delete;
    PassaggiOttimizzazione& operator=(const PassaggiOttimizzazione&) = delete;
    // One pass over the list (Esc polled through `barra` when given): the number of swaps.
    int Passaggio(double fattore, CProgressBar* barra);

  private:
    class IndiceVertici;
    TriangoliDaOttimizzare& Triangoli;
    const IndiceDiscontinuita Linee;
    std::unique_ptr<IndiceVertici> Indice;
};

// The passes after a triangulation, with their progress window: for each model of the list,
// or for all models at once when the list is empty. The model's triangles (all models') are
// read once and the passes run on them in memory; the table gets them once, when the passes
// are over, in one rewrite that replaces it whole: the rows of the other models first, then
// the models' triangles, each model's in the order read. The job's own table changes through
// its commit, the change named in the job before the passes ("Ottimizzazione triangoli", the
// triangulation done and not optimised should it stop), so that a stop is told at the next
// opening for what it left. `passiMassimi` 0 means no limit of
// the user's. The total number of swaps written; 0, the table as it was, when a table could not
// be read (the user told) or the user stopped the passes (told in the message list: the swaps
// are dropped, of every model); -1, the table as it was and the user told, when it could not be
// written.
int EseguiOttimizzazioneTriangoli(const QStringList& modelli, double fattore, int passiMassimi,
                                  const TabelleOttimizzazione& tabelle = {});
// The optimisation that follows a run of the triangulation, named in the job with the run's
// commit (TransazioneLavoro::AnnunciaSeguente): a stop before its passes begin is told as one
// during them. False when it could not be added (the commit then fails too and says why).
bool AnnunciaOttimizzazione(TransazioneLavoro& triangolazione);
