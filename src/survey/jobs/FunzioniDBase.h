#pragma once
// The table services every survey feature shares, and the one place where a table's
// columns are decided: tables are created from the sections of STRUCT.INF in the program
// folder, never described in the program itself.
#include <QList>
#include <QPair>
#include <QString>

class Tabella;

// Opens the table variable on the file, letting go of what it held first: changes it never
// saved are dropped, as anywhere else, never written on the way. 0 opened, 1 the file is
// missing (the user is told) or the table layer refused it. `inLettura` opens it with
// ApriInLettura, for a walk that only reads it.
int ApriTabella(Tabella& tabella, const QString& percorso, bool inLettura = false);
// 0 closed, 1 when the records could not be written back.
int ChiudiTabella(Tabella& tabella);
// Tells the user `messaggio` with the table layer's reason for the last failure of `tabella`
// in brackets on a new line.
void SpiegaErroreTabella(const Tabella& tabella, const QString& messaggio);
// Opens the table; when it does not open, tells the user `messaggio` with the table layer's
// reason in brackets on a new line, which names the file and the cause (missing, damaged,
// held by another program, not readable or writable). False when the table is not open.
bool ApriTabellaSpiegando(Tabella& tabella, const QString& percorso, const QString& messaggio);
// True when the table has no records, and also whenever it cannot be read: callers skip
// a table that offers nothing. `aperta` may be null; the file is then opened for the count.
bool ControllaTabellaVuota(const Tabella* aperta, const QString& percorso);
// Rewrites the open table in the order of the xBase key. 0 sorted, 1 the key cannot be
// evaluated on this table, 2 the sorted copy could not be written, 4 no table open. The
// sorted file replaces the old one only once complete, so every failure keeps the table
// as it was.
int OrdinaTabella(Tabella& tabella, const QString& chiave, bool discendente);
// Creates an empty table, replacing any file of that name, from the section's keys
// `Lenght` and C1..Cn ("NAME,TYPE,LEN,DEC"; blank or missing keys are skipped). 0 created,
// 1 no definition, 2 a bad field or a table that could not be written, 3 unexpected error;
// every failure is shown to the user.
int CreaTabellaDaStruct(const QString& sezione, const QString& percorso);

struct DefinizioneCampo;

// The fields of a table as the section's keys define them, without making the table: what
// CreaTabellaDaStruct would create at `percorso` (named in its messages). 0 read, 1 no
// definition, 2 a bad field; each failure is shown to the user.
int LeggiDefinizioneStruct(const QString& sezione, const QString& percorso,
                           QList<DefinizioneCampo>& campi);

// Rebuilds the table to the section's present definition keeping its records (fields
// matched by name); the previous file stays next to it as <name>.OLD. With `mostraMessaggi`
// the user sees the failures and a summary of what changed.
void RistrutturaTabella(const QString& percorso, const QString& sezione, const QString& descrizione,
                        bool mostraMessaggi);
// The one rebuild of a table to its STRUCT.INF definition that every feature shares. The
// empty table is made from the section as `temporaneo` (a name in the temporary folder,
// never in the jobs folder), the records of `percorso` are appended to it field by field
// (new columns empty, dropped ones lost), and the whole result is written beside
// `percorso` and renamed over it only once complete; a missing `percorso` is created empty.
// With `copiaSicurezza` the old file is copied there first. `temporaneo` never stays. On
// any failure the table is exactly as it was, with the reason in `errore`. `campiVecchi`
// and `campiNuovi`, when given, receive the layout before and after.
enum class EsitoRicostruzione { Ricostruita, StrutturaNonCreata, DatiNonCopiati };
EsitoRicostruzione RicostruisciTabella(const QString& percorso, const QString& sezione,
                                       const QString& temporaneo, const QString& copiaSicurezza,
                                       QString& errore,
                                       QList<DefinizioneCampo>* campiVecchi = nullptr,
                                       QList<DefinizioneCampo>* campiNuovi = nullptr);
// True when the table's fields, read from its header alone, are exactly those the section
// defines now (name, type, width, decimals, order): a rebuild would change nothing. False
// also when either cannot be read (a bad definition is shown to the user).
bool StrutturaComeDefinizione(const QString& percorso, const QString& sezione);
// Empties the points and triangles tables of the job in the jobs folder; always 1.
int SvuotaPuntiTriangoliLavoro(const QString& nomeLavoro);
// The folder of the work tables: the setting, unless it is unset or is the jobs folder,
// whose tables a fixed work-table name could overwrite; then the program folder's "Tmp/".
QString CartellaTemporaneaTabelle();

// ---- The editors' backups ---------------------------------------------------------------
// An editor copies the tables it may change into the temporary folder (or a folder of its
// own in it) before changing them, and puts them back on Annulla.

// The tables an editor may change, by extension, each with the extension of its copy.
const QList<QPair<QString, QString>>& TabelleCopiaSicurezza();
// The copy in the temporary folder (or in `cartella`) of a job table (.vew -> .olw, _001.vez
// -> _001.olz ...).
QString FileCopiaSicurezza(const QString& tabella, const QString& cartella = QString());
// An editor of this program holds its backups of the job in the folder (`inUso`) from the
// moment it takes them until they are put back or removed.
void SegnaCopieSicurezzaInUso(const QString& cartella, const QString& nomeLavoro, bool inUso);
// ---- Scratch of changes being prepared --------------------------------------------------
// A change that builds files in the temporary folder before its commit names them here: the
// section writer's empty section and draft; an empty section while it takes the job's models,
// and the copy its rebuild leaves (earlier versions left it under the writer's name); the
// points and triangles of a new sphere or cone surface; the points or section table rebuilt
// with a model column added or removed; the folders where new jobs are
// prepared, and those keeping the tables as they were before a survey erase, for its undo
// (made from the patterns by QTemporaryDir).
inline constexpr const char* AppoggioSezioneVuota = "SEZNUOVA.TMZ";
inline constexpr const char* AppoggioBozzaSezione = "SEZBOZZA.TMZ";
inline constexpr const char* AppoggioSezioneInCostruzione = "SEZVUOTA.TMZ";
inline constexpr const char* AppoggioCopiaSezioneInCostruzione = "SEZVUOTA.ba$";
inline constexpr const char* AppoggioCopiaSezioneVuota = "SEZNUOVA.ba$";
inline constexpr const char* AppoggioFiguraPunti = "FIGURA__.TMP";
inline constexpr const char* AppoggioFiguraTriangoli = "FIGURA__.TRI";
inline constexpr const char* AppoggioAggiuntaModello = "AGGQUO__.TMP";
inline constexpr const char* AppoggioEliminazioneModello = "ELIQUO__.TMP";
inline constexpr const char* AppoggioEliminazioneModelloSezione = "ELIQUO__.TMZ";
inline constexpr const char* AppoggioLavoriNuovi = "nuovi-XXXXXX";
inline constexpr const char* AppoggioAnnullaCancellazione = "annulla-XXXXXX";
// This program holds the scratch file or folder `percorso` (`inUso`) from its making until it
// is removed.
void SegnaAppoggioInUso(const QString& percorso, bool inUso);

// On opening the job: what a program stopped while working left in the temporary folder. The
// editors' backups of the job, there and in the editors' folders within it: the tables the
// editors change are saved as the work goes, so such a backup is older than the job and no
// one's to put back. The scratch of changes being prepared: a change that stopped before its
// commit left the job as it was, and one that reached it no longer needs them. Removed, unless
// this program holds them or another running program shares the temporary folder (its editor
// or its change may be under way). True also when there was nothing to remove; false, with
// the files that could not be removed in `errore`.
bool EliminaResiduiTemporanei(const QString& nomeLavoro, QString& errore);
