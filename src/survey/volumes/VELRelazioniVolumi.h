#pragma once
// The reports of the volume register: the prism-by-prism report of one computation (to the
// printer in the "§" markup, to a text file or to a tab-separated spreadsheet file, at three
// levels of detail) and the two listings of the whole register, volumes and areas.
//
// Every total counts every record; a row is printed only for a record whose six elevations
// are known. Numbers of the files are fixed-point with the drawing's coordinate decimals,
// those of the printer rows in the shortest general form.
#include "survey/jobs/VELFunzioni.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class PezziVolume;
class Tabella;

// The buttons' tags, which choose the level.
enum LivelloRelazione { RelazioneMinima = 2, RelazioneNormale = 3, RelazioneEstesa = 4 };
// Where the report goes ([VOLUMI] TipoStampa).
enum DestinazioneRelazione { SuStampante = 0, SuFileTesto = 1, SuFileExcel = 2 };
// The label of a row ([VOLUMI] CercaTriangOrig): 0 the record's position from 1 over all
// records, 1 Falda, 2 Falda and the piece's letter (A, B, ...), 3 Falda "-" the piece's
// number, 4 Falda "_" the piece's number. A piece counts from 1 again whenever a printed
// record's Falda differs from the previous printed record's.
enum NumerazioneRelazione {
    NumeroProgressivo = 0,
    SoloFalda = 1,
    FaldaLettera = 2,
    FaldaTrattino = 3,
    FaldaSottolineato = 4,
};

// Falda of every piece: the ordinal among the first model's triangles of the open
// triangles table (table order) of the first one holding the piece's centroid, else the
// same in the second model, else -1; then the pieces are read in the order the exchange
// sort by Falda gives them (each position takes, in turn, every later record of strictly
// smaller Falda), which decides the pieces' letters.
void NumeraFalde(const Tabella& triangoliLavoro, const QString& modelloA, const QString& modelloB,
                 PezziVolume& pezzi);

// The lines of the report, with the two models' labels and the job's name, each handed to
// `riga` as it is made, the pieces read a block at a time.
void ScriviRigheRelazioneVolumi(const PezziVolume& pezzi, const QString& lavoro,
                                const QString& etichettaA, const QString& etichettaB, int livello,
                                int destinazione, int numerazione,
                                const std::function<void(const QString&)>& riga);
// The same lines, all of them.
QStringList RigheRelazioneVolumi(const PezziVolume& pezzi, const QString& lavoro,
                                 const QString& etichettaA, const QString& etichettaB, int livello,
                                 int destinazione, int numerazione);

// A model's label for the report: NOME, then "  " DESCR and "  " DATA where they are not
// blank, from the job's model-info table; empty for "SOPRA", "SOTTO" and any other word
// that has no row.
QString EtichettaModelloRelazione(const Tabella& info, const QString& colonna);

// <text output folder><job>_CalcoloVolumi.txt, or .xls for the spreadsheet.
QString FileRelazioneVolumi(bool foglio);

// The whole report of a computation of the current job: the model-info table brought up
// to date for the labels, the numbering (beyond 0) from <job>.vet, the lines delivered to
// the print dialog, or written and opened (the text viewer; the spreadsheet program after
// the question "Editare il file %s_CalcoloVolumi.xls?").
void StampaRelazioneVolumi(PezziVolume& pezzi, const QString& modelloA, const QString& modelloB,
                           int livello, int destinazione, int numerazione);

// The listing of every row of the open register: its volumes, or with `aree` its volumes
// and areas, models by display name; the register's current state is not touched.
QStringList RigheStampaRegistroVolumi(const Tabella& registro, const QString& lavoro, bool aree);
