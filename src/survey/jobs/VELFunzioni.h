#pragma once
// Job globals and the job services the shell needs at start-up.
#include <QString>

class Tabella;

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

// A job has been chosen: its name is neither empty nor "?".
bool LavoroImpostato();

// The survey settings file (ZOV.ini) of the program folder.
QString FileImpostazioniRilievo();
// The extension of a job's settings file, without its dot: the file is the job's path (its
// folder and name) with it.
inline constexpr char EstensioneImpostazioniLavoro[] = "VEN";
// A job's settings file, `lavoro` the job's path without extension; spelled as the file on
// disk is when it exists.
QString FileImpostazioniDelLavoro(const QString& lavoro);
// The current job's settings file, in the jobs folder.
QString FileImpostazioniLavoro();

// Boundary and break-line colours from [COLORI] of the survey settings file.
void CaricaColoriContDisc();

// A job's drawing: of the files of the drawings folder named two characters, "_" and the
// job name with the extension dxf, the one modified last; empty when there is none.
QString DisegnoDelLavoro(const QString& nomeLavoro);
// The current job's drawing into GlobaliLavoro.FileDisegnoLavoro.
void CercaDisegnoLavoro();

// Brings the jobs archive (created when the jobs folder has none) and the current job's
// section register to their present record layout, silently. Always false.
bool AggiornaStrutturaArchivi();

// The first live row of the open points table whose EST and NORD are exactly the given
// coordinates, its name in `nome`; -1 (and `nome` left alone) when there is none.
int CercaPuntoPerCoordinate(const Tabella& punti, QString& nome, double est, double nord);
// The first live row of the open points table named exactly `nome`, -1 when there is none.
int CercaRigaPuntoPerNome(const Tabella& punti, const QString& nome);

// A triangle of a terrain model as the volume engine, the in-memory triangulation, the
// digital model and the design surfaces exchange it. Field names follow the triangle
// table's columns; the first-surface elevations are ZA..ZC, the second's ZR1..ZR3, and
// NZA..NZC the second less the first. A volume triangle keeps its whole prism in AREA,
// A3DQ1 (3D area on the first surface), A3DQ2, STERRO (cut, zero or negative) and RIPORTO
// (fill), or, when the surfaces cross inside it, its three pieces in the fields numbered
// 1 to 3. MascheraVertici is the work integer of the routine that builds the list; Falda
// the number of the first-surface triangle a volume piece comes from, for the reports.
struct ITri {
    qint32 MascheraVertici = 0;
    qint32 Falda = 0;
    QString VERTICE_A;
    double XA = 0, YA = 0, ZA = 0;
    QString VERTICE_B;
    double XB = 0, YB = 0, ZB = 0;
    QString VERTICE_C;
    double XC = 0, YC = 0, ZC = 0;
    double ZR1 = 0, ZR2 = 0, ZR3 = 0;
    double XBA = 0, YBA = 0;
    double NZA = 0, NZB = 0, NZC = 0;
    double AREA = 0, AREA1 = 0, AREA2 = 0, AREA3 = 0;
    double A3DQ1 = 0, A3DQ1_1 = 0, A3DQ1_2 = 0, A3DQ1_3 = 0;
    double A3DQ2 = 0, A3DQ2_1 = 0, A3DQ2_2 = 0, A3DQ2_3 = 0;
    double STERRO = 0, STERRO1 = 0, STERRO2 = 0, STERRO3 = 0;
    double RIPORTO = 0, RIPORTO1 = 0, RIPORTO2 = 0, RIPORTO3 = 0;
    QString QUOTA;
};
