#pragma once
// The volume register of the current job, <job>.vep, and what its dialog does without a
// window: the models shown by display name, the first rows of an empty register, the
// computation of a row (between two models, or a model and the models above or below it),
// the new job made of the two surfaces, the removal of the triangles without plan area,
// the backup that Annulla puts back and the dialog's settings.
//
// A row names its two models by their columns (QUOTA, QUOTA1 ...) or, in QUOTA_B, by the
// words "SOPRA" and "SOTTO"; a computation rewrites the results of its own row only. What
// the user is to be told comes back to the dialog, which shows it.
#include "foundation/AvvisoCalcolo.h"
#include "survey/volumes/VELFunzioniVolumi.h"

#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <vector>

class ScritturaTabella;
class Tabella;

// The job's models in the points table's order: display names and columns.
struct ModelliVolumi {
    QStringList Nomi;
    QStringList Colonne;
};
ModelliVolumi LeggiModelliVolumi(const QString& lavoro);

// What a model field shows: the stored value trimmed and upper case; "SOPRA" and "SOTTO"
// through the dictionary; a column by its display name; anything else nothing.
QString ModelloMostrato(const ModelliVolumi& modelli, const QString& valore);
// What a typed text stores: the untranslated word for the translated "SOPRA" or "SOTTO",
// else the column of the first display name equal to it (case and blanks ignored);
// nothing when it matches none, and the field then keeps its value.
std::optional<QString> ModelloDigitato(const ModelliVolumi& modelli, const QString& testo);

// What a step of the dialog's work gives the dialog: whether it was done, and the messages
// the dialog shows (why not, or what the user is told all the same). A step not done without
// a message has told the user itself, or was given up by the user.
struct EsitoVolumi {
    bool Fatto = false;
    AvvisiCalcolo Avvisi;
};

// <jobs folder><job>.vep and its backup <temporary folder><job>.olp.
QString FileRegistroVolumi();
QString FileCopiaRegistroVolumi();
// The backup taken when the dialog opens.
EsitoVolumi CopiaSicurezzaRegistroVolumi();
// Puts the backup back over the register (which must be closed) and removes it.
EsitoVolumi RipristinaRegistroVolumi();

// An empty register of a job with more than one model gets one row for each model after
// the first, against the first: true when rows were added.
bool PrecompilaRegistroVolumi(Tabella& registro, const ModelliVolumi& modelli);

// The register's grid: titles ([EDITAINPUTMANUALE] PianiTitoloC0 ... C14, defaults through
// the dictionary) and widths in pixels, column n showing field n + 1.
QStringList TitoliRegistroVolumi();
int LarghezzaColonnaRegistro(int colonna);

// [VOLUMI] of the survey settings.
struct ImpostazioniVolumi {
    int TipoStampa = 0;
    bool NuovoLavoro = false;
    int CercaTriangOrig = 1;
};
ImpostazioniVolumi LeggiImpostazioniVolumi();
void ScriviImpostazioniVolumi(const ImpostazioniVolumi& impostazioni);

// A row of a job's triangle table: the triangle's vertex names and plan positions with the
// elevations given, under the model given, and with `conVolumi` its cut and fill (STERRO ..
// STERRO3, RIPORTO .. RIPORTO3). False when a field could not be written.
bool ScriviTriangolo(Tabella& tabella, const ITri& t, const std::array<double, 3>& quote,
                     const QString& modello, bool conVolumi = false);
// The positions of the fields it writes in one table, for a writer of many rows.
struct CampiTriangoloVolumi {
    explicit CampiTriangoloVolumi(const Tabella& tabella);
    explicit CampiTriangoloVolumi(const ScritturaTabella& tabella);
    std::array<int, 3> Vertici;
    std::array<int, 9> Coordinate; // XA, YA, ZA, XB ... ZC
    int Quota;
    std::array<int, 8> Volumi; // STERRO .. STERRO3, RIPORTO .. RIPORTO3
};
// `gemella`, when not -1, is a row this function wrote for the same triangle with the same
// `conVolumi`: the new row starts as its copy and only the elevations and the model are
// written, so that a triangle under two models has its numbers formatted once.
bool ScriviTriangolo(Tabella& tabella, const CampiTriangoloVolumi& campi, const ITri& t,
                     const std::array<double, 3>& quote, const QString& modello,
                     bool conVolumi = false, int gemella = -1);
// The same row appended to a table written front to back; `gemella` true when the record
// begun last is the row of the same triangle under another model, with the same `conVolumi`.
bool ScriviTriangolo(ScritturaTabella& tabella, const CampiTriangoloVolumi& campi, const ITri& t,
                     const std::array<double, 3>& quote, const QString& modello,
                     bool conVolumi = false, bool gemella = false);

// The buttons of a computation, by tag: 1 "Calcola", 2 to 4 the reports.
enum TagCalcoloVolumi { TagCalcola = 1 };

// The command of the four buttons on the register's row `riga`: the volumes of its two
// models written into the row, then, by the tag, the new job (1, when asked) or the prism
// report at level 2 to 4 with the destination and numbering given. A failed computation
// writes no row, report or job. Done when the computation succeeded; the messages of a new
// job that could not be saved come with it.
EsitoVolumi CalcolaRigaVolumi(Tabella& registro, int riga, int tag, bool nuovoLavoro,
                              int tipoStampa, int numerazione);

// Saves the two surfaces of a computation as a new job chosen by the user in the jobs
// folder: the points with both elevations (QUOTA1 named "QUOTA1", QUOTA2), the pieces as
// triangles of QUOTA1 and, where the second surface is known, of QUOTA2, sorted by QUOTA. A
// job that cannot be completed is taken away again. Done when saved.
EsitoVolumi SalvaNuovoLavoroVolumi(const PezziVolume& pezzi);

// The question the dialog asks before EliminaTriangoliAreaZero.
QString DomandaEliminaTriangoliAreaZero();
// Checks the job's triangles against its points (which measures their AREA) and deletes
// those of no plan area, in one rewrite of <job>.vet; a check stopped or failed leaves the
// table as it was. The number deleted, -1 when none was, and what the user is told of it.
struct TriangoliEliminati {
    int Numero = -1;
    AvvisoCalcolo Avviso;
};
TriangoliEliminati EliminaTriangoliAreaZero();
