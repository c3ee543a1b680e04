#pragma once
// Job globals and the job services the shell needs at start-up.
#include <QString>

struct TGlobaliLavoro {
    QString CartellaProgramma;                // ending in "/"
    QString CartellaLavori;                   // ZOV.ini [Dir] DirLavori
    QString NomeLavoro = QStringLiteral("?"); // "?" = no current job
    QString FileDisegnoLavoro;                // the current job's drawing, empty when none
    int ColoreContorni = 255;                 // boundary lines (RGB, red in the low byte)
    int ColoreDiscontinuita = 65280;
    bool CaricaBitmapStampe = false;
};

extern TGlobaliLavoro GlobaliLavoro;

// The survey settings file (ZOV.ini) of the program folder.
QString FileImpostazioniRilievo();

// Boundary and break-line colours from [COLORI] of the survey settings file.
void CaricaColoriContDisc();

// The current job's drawing: in the drawings folder, the files named two characters,
// "_" and the job name with the extension dxf, by file time; the first, or empty.
void CercaDisegnoLavoro();

// Brings the jobs archive (created when the jobs folder has none) and the current job's
// section register to their present record layout, silently. Always false.
bool AggiornaStrutturaArchivi();
