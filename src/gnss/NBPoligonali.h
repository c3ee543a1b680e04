#pragma once
// GNSS traverses: named chains of base stations whose positions are carried from the first
// (principal) station to the others by static baselines. A traverse is edited as rows of 13
// cells, kept in the jobs folder's store GPSPOL.STA (one section per traverse, keys R1..Rn,
// the cells of a row joined by "§"), computed with the program's own post-processing modules,
// reported as text and handed to the multiple-recordings grid as the bases of one rover.
// Everything here works on the rows as data; the form copies them to and from its grid.
#include <QList>
#include <QString>
#include <QStringList>

// The columns of a traverse row.
enum ColonnaPoligonale : int {
    PolNome = 0,
    PolDeltaX = 1, // 1..3 the geocentric baseline from the principal station
    PolDistDisl = 4,
    PolFile = 5,
    PolX = 6,    // 6..8 WGS84 geocentric coordinates
    PolSqmE = 9, // 9..11 standard deviations
    PolEpoche = 12,
    ColonnePoligonale = 13,
};

// The data rows of a traverse (the grid without its header), 13 cells each.
using RighePoligonale = QList<QStringList>;

// One empty row.
QStringList RigaPoligonaleVuota();

// The store of the jobs folder.
QString FileStorePoligonali();
// The traverses of the store, in its order.
QStringList ElencaPoligonali();
// Replaces the traverse's section with one key per row; nothing for an empty name. The
// store is written whole and renamed into place. False (told) when it cannot be written.
bool SalvaPoligonale(const QString& nome, const RighePoligonale& righe);
// The rows stored as R1, R2, ... up to the first missing key; one empty row when the name is
// blank or R1 is missing or empty.
RighePoligonale CaricaPoligonale(const QString& nome);
// "Cancella poligonale": after the question "Eliminare la poligonale %s?" the section goes;
// `nome` and `righe` become the store's first traverse, or an empty name and one empty row.
// False when the name is empty, the user says no or the store cannot be written.
bool CancellaPoligonale(QString& nome, RighePoligonale& righe);

// "Inserimento riga": an empty row at the current row, the rows from it on one lower.
void InserisciRigaPoligonale(RighePoligonale& righe, int corrente);
// "Cancella riga corrente": the rows below move up; the only row is emptied instead; the
// current row steps back when it now lies past the last.
void CancellaRigaPoligonale(RighePoligonale& righe, int& corrente);
// "Cerca file nel computer": the recording of the row chosen in the open dialog (started on
// the row's file when it exists) goes to column 5 and the traverse is saved. False when
// cancelled.
bool ScegliFilePoligonale(const QString& nome, RighePoligonale& righe, int riga);

// "Aggiungi poligonale riferita alla rover selezionata" on the multiple-recordings grid
// `griglia` (data rows; column 0 the bases, column 1 the rovers) with the rover cell at
// (`riga`, `colonna`) current: the stations become bases of copies of that rover, the first
// replacing the row's base, the others in new rows below it. False (told, grid unchanged) when
// the cell is not a rover cell, is empty, its file is missing or the traverse is empty.
bool AggiungiPoligonaleARover(QList<QStringList>& griglia, int riga, int colonna,
                              const RighePoligonale& poligonale);

// The best solution of a post-processor's ".POS" file for one station.
struct SoluzionePoligonale {
    double X = 0, Y = 0, Z = 0;
    double Sqm[3] = {0, 0, 0};
    int Qualita = 1000; // 1000: no usable line
    int Epoche = 0;     // lines of quality 1 or 2
};
// Reads the file from its last line to its first: the lower quality wins, then the strictly
// smaller root sum of squares of the deviations, so between equals the line nearer the end
// stays. False when the file cannot be read.
bool LeggiMiglioreSoluzione(const QString& pos, SoluzionePoligonale& soluzione);
// Writes a station's row from its solution and the principal station's X, Y, Z: deltas,
// "distance/height difference" in the principal station's horizon, coordinates, deviations
// ("%.4f") and epochs.
void CompilaRigaPoligonale(QStringList& riga, const double (&principale)[3],
                           const SoluzionePoligonale& soluzione);

// "Calcolo di tutti i delta dalla base principale" with the own modules: every row's name and
// recording are checked first (nothing is computed on the first failure); the principal
// station's mean position fills its X, Y, Z; every other station is processed against it.
// A row whose recording cannot be used or whose run gives no solution is named in a message
// and keeps its earlier cells. The traverse is saved at the end. False when the checks fail,
// the modules cannot start or a conversion fails (nothing saved then).
bool CalcolaPoligonaleInterna(const QString& nome, RighePoligonale& righe, bool soloGPS,
                              double mascheraElevazione);

// The same computation with the other maker's post-processor: the rows are checked as above,
// then the user is told that the program cannot run on this system. Always false.
bool CalcolaPoligonaleGrafNav(const RighePoligonale& righe);

// "Stampa dati poligonale": writes GPSBasePolyg.TXT in the text output folder and opens it
// in the editor. False (told) without rows or when the file cannot be written.
bool StampaPoligonale(const QString& nome, const RighePoligonale& righe);
// The report's lines.
QStringList RigheRapportoPoligonale(const QString& nome, const RighePoligonale& righe);
