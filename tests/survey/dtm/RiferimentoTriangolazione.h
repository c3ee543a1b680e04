#pragma once
// The advancing front written plainly, step by step over the plain lists, as the reference
// that the indexed triangulation must match triangle for triangle.
#include "survey/dtm/VELTriangolazione.h"

#include <QString>
#include <vector>

// `senzaPunti` leaves out the refusal of candidates that would cover a point of the model,
// as the front was first written: the triangles it gives where no point was left out
// are the ones the front must still give.
int TriangolaRiferimento(const std::vector<IPunti>& punti, std::vector<ICont> aperto,
                         std::vector<ICont> lati, const QString& quota,
                         std::vector<TriangoloFronte>& triangoli, QString& nomeA, QString& nomeB,
                         bool senzaPunti = false);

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
};

LavoroCasuale CreaLavoroCasuale(unsigned seme, const OpzioniLavoro& opzioni);
