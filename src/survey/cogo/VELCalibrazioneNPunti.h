#pragma once
// "CALIBRAZIONE MAPPA VETTORIALE CON N PUNTI": the whole drawing moved onto true coordinates by
// the plane similarity fitted on control points. The points are picked on the drawing
// (operation 701), their true coordinates typed in the dialog's grid or taken from the job's
// points or the known-points file POINTS.TXT of the program folder; the fit is
// CalcolaRototraslazione's, and its application one undoable operation.
#include "cad/raster/CADImmagineCalibra.h"

#include <QString>
#include <QStringList>
#include <vector>

constexpr int ComandoCalibrazioneNPunti = 701;
constexpr int MassimoPuntiCalibrazione = 100;

struct PuntoOrigineCalibrazione {
    double E = 0, N = 0, Q = 0;
};

// The points picked by the last run of operation 701, in picking order.
const std::vector<PuntoOrigineCalibrazione>& PuntiOrigineCalibrazione();

// The picking starts: the running command cancelled, the selection cleared silently, the
// first point asked for, no point yet.
void AvviaPresaPuntiCalibrazione();
// Left button: the snapped point, marked "P<n>" on the screen, up to 100 (a further one is
// refused with a message). Right button: the picking ends and the dialog comes back.
void CalibrazioneNPuntiMouseDown(int x, int y, int pulsante);
// Esc ends the picking as the right button does.
void CalibrazioneNPuntiKeyDown(int tasto, const QString& rigaComando);

// The last computation's results, kept for the report; none before the first.
const RisultatoCalibrazione* UltimaCalibrazione();
void RegistraUltimaCalibrazione(const RisultatoCalibrazione& risultato);
// Forgets it (a new dialog starts without one).
void DimenticaUltimaCalibrazione();

// The question before the application: scales, rotation and origin of the result.
QString DomandaCalibrazione(const RisultatoCalibrazione& r);
// The report of "Stampa dati": the table's columns, the title with the drawing's file name,
// the results (empty values before a computation) and one row per grid row (its ten first
// cells).
QStringList RapportoCalibrazione(const std::vector<QStringList>& righe, const QString& disegno,
                                 const RisultatoCalibrazione* risultato);

// The whole drawing moved by the result, as one undo operation of code 701; then the
// selection is cleared and the view fits the visible entities (not logged: one undo takes the
// calibration back).
void ApplicaCalibrazione(const RisultatoCalibrazione& r);

// A point of a list the destinations are taken from.
struct PuntoNotoCalibrazione {
    QString Nome, E, N;
};
// The job's points (modo 0: NUM, EST, NORD of its points table, in table order; nothing when
// it cannot be opened, after its message) or the lines of POINTS.TXT of the program folder
// (modo 1: name, east, north separated by commas; a missing field is empty; nothing when the
// file is missing).
std::vector<PuntoNotoCalibrazione> PuntiNotiCalibrazione(int modo);
