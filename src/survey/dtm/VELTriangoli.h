#pragma once
// The triangle table (<job>.vet) and the boundary and break-line table (<job>.vec) as the
// terrain model reads and writes them. Both hold every model of the job; a row belongs to
// a model through its field QUOTA, the model's column in the points table.
#include "survey/dtm/VELTriangolazione.h"

#include <QString>
#include <QStringList>

#include <functional>

class LetturaTabella;
class PuntiLetti;
class ScritturaTabella;
class Tabella;

// Line types of the line table, and those the front uses only in memory.
inline const QString LineaContorno = QStringLiteral("C");      // side of the boundary
inline const QString LineaDiscontinuita = QStringLiteral("D"); // break line
inline const QString LatoFronte = QStringLiteral("S");         // one triangle so far
inline const QString LatoDoppio = QStringLiteral("V");         // wants a triangle each side

// The column of the current job's model with this display name (or column name), upper case;
// empty, after "ATTENZIONE: Impossibile trovare lo strato/modello %s!", when there is none.
QString ColonnaModello(const QString& nome);

// The xBase filter of a model's rows in either table.
QString FiltroModello(const QString& campo);

// One record per live point and model whose elevation is known, in table order, then sorted
// for the front (East, runs of equal East by North), from the points read from their table
// (still open). Names upper case and trimmed. `avanzamento`, when given, is called with each
// row before it is taken and stops the load by returning false (the result is then false and
// the list holds what was taken).
bool CaricaPuntiModelli(const PuntiLetti& punti, const QStringList& modelli,
                        std::vector<IPunti>& lista,
                        const std::function<bool(int)>& avanzamento = {});
// Rewrites the models' rows whose ends run from East to West with their ends swapped, so
// that XA <= XB. The number of rows rewritten.
int NormalizzaLineeModelli(Tabella& linee, const QStringList& modelli);
// The models' edges sorted by XA (runs of equal XA by XB) and a copy of their boundary
// sides, by XA, as the open boundary.
void CaricaLineeModelli(const Tabella& linee, const QStringList& modelli, std::vector<ICont>& lati,
                        std::vector<ICont>& aperto);
// The positions of the triangle table's fields (-1 for a field the table lacks): rows are
// read and written by position, a lookup by name for every value costing more than the rest.
struct CampiTriangolo {
    explicit CampiTriangolo(const Tabella& t);
    explicit CampiTriangolo(const ScritturaTabella& t);
    explicit CampiTriangolo(const LetturaTabella& t);
    int Vertici[3][4]; // VERTICE_, X, Y, Z of A, B and C
    int Quota;
};

// Appends one row: the vertex names and coordinates, counter-clockwise, and the model.
// False when the row could not be written.
bool ScriviTriangolo(Tabella& triangoli, const VerticeFronte& a, const VerticeFronte& b,
                     const VerticeFronte& c, const QString& quota);
// The same on a table written front to back, its fields' positions found once.
bool ScriviTriangolo(ScritturaTabella& triangoli, const CampiTriangolo& campi,
                     const VerticeFronte& a, const VerticeFronte& b, const VerticeFronte& c,
                     const QString& quota);
// Appends one row per triangle of the model, in the order made. False when a row could not
// be written.
bool ScriviTriangoli(Tabella& triangoli, const ModelloTriangolato& modello);
// The same on a table written front to back, for a large model: its rows are never all held.
bool ScriviTriangoli(ScritturaTabella& triangoli, const ModelloTriangolato& modello);
// A new triangle table in place of the open one: its rows that satisfy the xBase `condizione`
// (all of them when it is empty), then the rows `aggiungi` writes, written front to back under
// a temporary name beside the table and renamed over it; the rows are never all held in
// memory. The open table is closed on success; on failure it stays open and untouched and
// `errore` says why.
bool RiscriviTriangoliInBlocchi(Tabella& triangoli, const QString& condizione,
                                const std::function<bool(ScritturaTabella&)>& aggiungi,
                                QString& errore);
// The same for a table too large to be opened whole, walked with LetturaTabella: its rows for
// which `tenuta` holds, then those `aggiungi` writes. The walk is closed on success, and left
// open on failure.
bool RiscriviTriangoliInBlocchi(LetturaTabella& triangoli,
                                const std::function<bool(const LetturaTabella&)>& tenuta,
                                const std::function<bool(ScritturaTabella&)>& aggiungi,
                                QString& errore);
// The same written as the new table `destinazione` (created or replaced), the open table left
// as it is; on failure nothing is left at `destinazione`.
bool ScriviTriangoliInBlocchi(const Tabella& triangoli, const QString& condizione,
                              const std::function<bool(ScritturaTabella&)>& aggiungi,
                              const QString& destinazione, QString& errore);
bool ScriviTriangoliInBlocchi(LetturaTabella& triangoli,
                              const std::function<bool(const LetturaTabella&)>& tenuta,
                              const std::function<bool(ScritturaTabella&)>& aggiungi,
                              const QString& destinazione, QString& errore);
// Records in the job's settings file that its triangles were computed, or (`eseguita` false)
// that they must be computed again.
bool RegistraTriangolazioneEseguita(const QString& nomeLavoro, bool eseguita = true);
// The same in the settings file `fileImpostazioni` (a copy of the job's, for a change that
// writes it with the triangles).
bool RegistraTriangolazioneEseguitaIn(const QString& fileImpostazioni, bool eseguita = true);
