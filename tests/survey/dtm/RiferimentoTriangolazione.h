#pragma once
// The advancing front written plainly, step by step over the plain lists, as the reference
// that the indexed triangulation must match triangle for triangle.
#include "survey/dtm/VELOttimizzaTriangoli.h"
#include "survey/dtm/VELTriangolazione.h"

#include <QString>
#include <vector>

// One triangle written out: names and coordinates of its vertices, and its model.
struct TriangoloPiano {
    QString NomeA, NomeB, NomeC;
    double XA = 0, YA = 0, ZA = 0, XB = 0, YB = 0, ZB = 0, XC = 0, YC = 0, ZC = 0;
    QString Quota;
};

// The front's triangles written out, in the order made; and as the optimisation loads them.
std::vector<TriangoloPiano> Piani(const ModelloTriangolato& modello);
std::vector<RTrian> DaOttimizzare(const ModelloTriangolato& modello);
// The optimisation's triangles written out.
std::vector<TriangoloPiano> Piani(const std::vector<RTrian>& triangoli);
// One optimisation pass over the triangles, through the list the passes hold: the swaps.
int PassaggioLista(std::vector<RTrian>& triangoli, const std::vector<ContDisc>& discontinuita,
                   double fattore);

// The steps as written, area test included: a candidate whose triangle measures 0 moves the
// front all the same and leaves a hole. `senzaPunti` also leaves out the refusal of
// candidates that would cover a point of the model, as the front was first written: the
// triangles it gives where no point was left out are the ones the front must still give.
int TriangolaRiferimento(const std::vector<IPunti>& punti, std::vector<ICont> aperto,
                         std::vector<ICont> lati, const QString& quota,
                         std::vector<TriangoloPiano>& triangoli, QString& nomeA, QString& nomeB,
                         bool senzaPunti = false);

// What makes a model whole, on a boundary of one ring: every point of the model inside the
// boundary is a vertex, or lies on one within the tolerance (a duplicate); T =
// 2n - b - 2; every triangle counter-clockwise, their areas adding up to the boundary's
// to 1e-9 of it; each boundary side the side of one triangle, each break line of two, and
// no side crossing a break line. Empty when all hold, else the first that does not.
QString DifettoModello(const std::vector<IPunti>& punti, const std::vector<ICont>& linee,
                       const QString& quota, const std::vector<TriangoloPiano>& triangoli);

// A random job for the comparisons: points, boundary and break lines, sorted as the run
// sorts them.
struct LavoroCasuale {
    std::vector<IPunti> Punti;
    std::vector<ICont> Lati;   // edge list
    std::vector<ICont> Aperto; // boundary copy
    int PuntiContorno = 0;
    double AreaContorno = 0;
};

struct OpzioniLavoro {
    int Punti = 300;
    bool Concavo = false;   // a U-shaped boundary instead of the square
    int Discontinuita = 0;  // break lines (chains of a few segments)
    bool EstUguali = false; // Easts rounded to 0.5 m: many points share their East
    bool Allineati = false; // rows of collinear points
    double Lato = 100;
    // A cluster of this many points in a square metre at the middle of the square.
    int Addensati = 0;
    // The square's south-west corner, East and North.
    double Est = 0, Nord = 0;
    bool Millimetri = false; // coordinates rounded to the millimetre, as the tables keep them
};

LavoroCasuale CreaLavoroCasuale(unsigned seme, const OpzioniLavoro& opzioni);
