#pragma once
// Searches over horizontal and inclined planes laid on a model of the current job: the cut
// and fill of a horizontal plane at a range of elevations ("PIANO ORIZZONTALE VARIABILE -
// LAMINAZIONE"), the balancing elevation of each model (the horizontal plane whose fill
// equals its cut) and the mean inclination (the plane through the model's centroid at that
// elevation that moves the least earth). Each writes the report "Volumi.txt" in the text
// output folder, replacing the last one; the balancing values go to the model-info table
// and to ZOV.ini [VOLUMI], where the design planes find them.
//
// The plane is the second surface: fill ("Riporto", positive) where it lies above the
// terrain, cut ("Sterro", negative) below.
#include "survey/jobs/VELFunzioni.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

class Tabella;

// The live rows of the open triangle table whose QUOTA (trimmed, upper case) is `modello`
// (every row when it is empty), in table order: names, coordinates, AREA = plan area and
// QUOTA (trimmed, upper case). `righe`, when given, receives the row of each.
std::vector<ITri> LeggiTriangoliModello(const Tabella& triangoli, const QString& modello,
                                        std::vector<int>* righe = nullptr);
// The first of those rows with a vertex at 999999.999, -1 when there is none.
int CercaTriangoloQuotaSconosciuta(const Tabella& triangoli, const QString& modello);
// Opens the current job's triangle table for the searches and the design planes: false,
// after "Attenzione: impossibile aprire il lavoro" or "Attenzione: non sono presenti i
// triangoli! Impossibile continuare", when it does not open or holds no live row; then a
// row of `modello` (of any model when empty) with a vertex at 999999.999 is refused with
// "Attenzione: sono presenti dei punti a quota sconosciuta nel triangolo alla linea %s"
// (its record number) and the table closed. `esito` says which: 0 ready, 1 not opened, 2
// no triangles, 3 unknown elevation.
bool ApriTriangoliPiano(Tabella& triangoli, const QString& modello, int& esito);

// The live row of the model-info table whose CAMPO (trimmed, upper case) is the column,
// -1 when there is none.
int RigaInfoModello(const Tabella& info, const QString& campo);
// The same row, added with its column and the model's display name when missing.
int RigaInfoNuovoModello(Tabella& info, const QString& campo);

// The area-weighted mean of the triangles' plan centroids (by their AREA); (0, 0) when their
// area is below the guard of a division.
void BaricentroTriangoli(const std::vector<ITri>& triangoli, double& cx, double& cy);

// Cut and fill of the plane at the elevations ZR1..ZR3 already set in every triangle.
struct VolumiPiano {
    double Riporto = 0, Sterro = 0;
};
VolumiPiano SommaVolumiPiano(std::vector<ITri>& triangoli);

// One row of the variable horizontal plane.
struct RigaPianoVariabile {
    double Quota = 0, Riporto = 0, Sterro = 0;
};
// The elevations da, da + passo, da + 2 passo ... while not above `a` (by more than a
// billionth of the step: the last elevation is never lost to rounding), at most
// `massimo` + 1 of them; none when `passo` is not above 0.
std::vector<double> QuotePianoVariabile(double da, double a, double passo, long long massimo);
// The variable plane refuses more rows than this.
constexpr long long MassimoQuotePianoVariabile = 100000;
// The cut and fill of the plane at each of those elevations (at most MassimoQuotePianoVariabile
// + 1). Esc, confirmed, stops it: `interrotta` then true and nothing returned.
std::vector<RigaPianoVariabile> CalcolaRighePianoVariabile(const std::vector<ITri>& triangoli,
                                                           double da, double a, double passo,
                                                           bool* interrotta = nullptr);
// The lines of "Volumi.txt" for those rows: the three centred titles, the column heads,
// then per row the elevation, fill, cut and balance right-aligned in 18, 22, 19 and 19
// characters with the decimals of the coordinate precision.
QStringList RelazionePianoVariabile(const QString& lavoro, const QString& da, const QString& a,
                                    const QString& passo,
                                    const std::vector<RigaPianoVariabile>& righe);
// <text output folder>Volumi.txt.
QString FileVolumiTesto();

// The range the dialog proposes from the points of the model: its lowest and highest known
// elevation with three decimals. False, both left as they were, when the points table does
// not open or no point has an elevation in the model.
bool EstremiQuoteModello(const QString& modello, QString& da, QString& a);

// "PIANO ORIZZONTALE VARIABILE - LAMINAZIONE...": the dialog, then the table of volumes for
// the model and range of ZOV.ini [VOLUMI] "Quota", "QuotaDa", "QuotaA", "Passo", shown
// read-only in the text viewer. Every refusal is told and writes nothing.
void CalcolaVolumiPianoVariabile();

// The balancing elevation of the triangles: the area-weighted mean of their mean elevations;
// nothing when their plan area is 1e-7 or less.
std::optional<double> QuotaCompensoTriangoli(const std::vector<ITri>& triangoli);

// The slopes of the plane through (cx, cy, w) that moves the least earth (fill less cut),
// by a pattern search from the level plane with step 0.01, shrunk fivefold whenever the
// present slopes stay best, until the five trials differ by less than 1 cubic metre.
struct EsitoInclinazione {
    double PendEst = 0, PendNord = 0, Riporto = 0, Sterro = 0;
    int Iterazioni = 0;
    bool Raggiunta = false;  // the trials came within the tolerance
    bool Interrotta = false; // Esc, confirmed
};
// At most this many iterations: a search that does not settle (a spread that is not a
// number) stops there, not reached.
constexpr int MassimoIterazioniInclinazione = 1000;
EsitoInclinazione CercaInclinazioneMedia(const std::vector<ITri>& triangoli, double cx, double cy,
                                         double w);

// The balancing elevation of every model of the current job, reported and stored in the
// model-info table (Q_COMP); with `conInclinazione` the mean inclination follows
// (CalcolaInclinazioneMedia) with the same `mostra`, else with `mostra` the report is shown.
// True when the run went to its end and the job's first model got its balancing values
// (with the inclination, the settings QuotaPunto, PendEst and PendNord are then its own).
bool CalcolaQuotaCompenso(int conInclinazione, int mostra);
// For each entry "model|elevation" (column or display name) the mean inclination: reported
// with the model's areas, volumes and elevation figures, stored in the model-info table
// (BAR_X, BAR_Y, BAR_Z, M_INCL_X, M_INCL_Y) and in the triangles' AREA and AREA_INCL; the
// first entry's values also in ZOV.ini [VOLUMI] "QuotaPunto", "PendEst", "PendNord". A
// search stopped before it settled is said in the report and stores nothing. True when every
// entry was done.
bool CalcolaInclinazioneMedia(const QStringList& lista, int mostra);
