#pragma once
// The table services every survey feature shares, and the one place where a table's
// columns are decided: tables are created from the sections of STRUCT.INF in the program
// folder, never described in the program itself.
#include <QList>
#include <QPair>
#include <QString>

#include <utility>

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

// The previous file of the restructured table `percorso`, <name>.OLD beside it. It is kept for
// the user, the way back to the table as it was: the restructure replaces the table only once
// the new one is complete, so it is no file of any recovery, and stays until the user removes
// it or the job it belongs to is removed.
QString FileCopiaRicostruzione(const QString& percorso);
// Rebuilds the table to the section's present definition keeping its records (fields
// matched by name); the previous file stays next to it as <name>.OLD (FileCopiaRicostruzione).
// With `mostraMessaggi` the user sees the failures and a summary of what changed.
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
// ---- Scratch of the program ------------------------------------------------------------
// Every scratch file and folder the program makes in the temporary folder is named here, by the
// work that makes it and removes it when it ends, whatever way it ends. A stop (a kill, a power
// cut) leaves it behind: the next opening of a job removes it (EliminaResiduiTemporanei), with
// our temporaries of its name that its whole rewrites leave (SostituzioneFile.h).
//
// The section writer's empty section and draft (VELSezioniNuove); an empty section while it
// takes the job's models (VELSezioni), and the copies the model rebuilds of earlier versions
// left of both;
inline constexpr const char* AppoggioSezioneVuota = "SEZNUOVA.TMZ";
inline constexpr const char* AppoggioBozzaSezione = "SEZBOZZA.TMZ";
inline constexpr const char* AppoggioSezioneInCostruzione = "SEZVUOTA.TMZ";
inline constexpr const char* AppoggioCopiaSezioneInCostruzione = "SEZVUOTA.ba$";
inline constexpr const char* AppoggioCopiaSezioneVuota = "SEZNUOVA.ba$";
// a section changed apart (VELSezioniNuove), a group's sections imported apart
// (VELEditaInputGruppoSez), the stretch the graphic section editor writes
// (VELSezioniEditorGrafico);
inline constexpr const char* AppoggioSezioneInDisparte = "SEZCAMBIO.TMZ";
inline constexpr const char* AppoggioSezioniImportate = "SEZIMPORT.TMZ";
inline constexpr const char* AppoggioTrattoSezione = "NUOVOSTR.TMZ";
// the points and triangles of a sphere or cone surface (VELFiguraGeometrica);
inline constexpr const char* AppoggioFiguraPunti = "FIGURA__.TMP";
inline constexpr const char* AppoggioFiguraTriangoli = "FIGURA__.TRI";
// the points or section table rebuilt with a model column added or removed (VELModelli), the
// points with a model duplicated (VELEditaInputPunti);
inline constexpr const char* AppoggioAggiuntaModello = "AGGQUO__.TMP";
inline constexpr const char* AppoggioEliminazioneModello = "ELIQUO__.TMP";
inline constexpr const char* AppoggioEliminazioneModelloSezione = "ELIQUO__.TMZ";
inline constexpr const char* AppoggioDuplicaModello = "DUPQUO__.TMP";
// a design plane's points with its model (VELVolumiCrea); a design surface's points and
// triangles, and the points, lines and triangles without the design models removed
// (VELInsiemeProgetto); the points, lines and triangles of an area divided into several models
// (VELDividiAreaMultiplo); the triangles of a projection between models, and the job's settings
// that earlier versions changed beside them (VELProiettaPuntiTraModelli); the points with the
// model the boundaries are copied to
// (VELDTMCopiaCont);
inline constexpr const char* AppoggioPiano = "PIANO___.TMP";
inline constexpr const char* AppoggioProgettoPunti = "PROGETTO.TMP";
inline constexpr const char* AppoggioProgettoTriangoli = "PROGETTO.TRI";
inline constexpr const char* AppoggioSenzaProgettoPunti = "PROGET_P.TMP";
inline constexpr const char* AppoggioSenzaProgettoLinee = "PROGET_L.TMP";
inline constexpr const char* AppoggioSenzaProgettoTriangoli = "PROGET_T.TMP";
inline constexpr const char* AppoggioDivisionePunti[2] = {"MULTI__0.TMP", "MULTI__1.TMP"};
inline constexpr const char* AppoggioDivisioneLinee = "MULTI__L.TMP";
inline constexpr const char* AppoggioDivisioneTriangoli = "MULTI__T.TMP";
inline constexpr const char* AppoggioProiezioneTriangoli = "PROIEZ_T.TMP";
inline constexpr const char* AppoggioProiezioneImpostazioni = "PROIEZ_I.TMP";
inline constexpr const char* AppoggioCopiaContorni = "COPIACON.TMP";
// the ASCII import's working copy of the points (VELEditaInputPuntiAscii), the model
// information an import updates (VELImportaPunti), a spreadsheet's first sheet and the copy of
// its table (VELEditaInputPuntiXls), the points reindexed (VELIndicizzaGeneraAsciiPunti);
inline constexpr const char* AppoggioImportazioneAscii = "IMP_ASC.VEW";
inline constexpr const char* AppoggioInfoImportazione = "IMP_INFO.VEF";
inline constexpr const char* AppoggioFoglioCsv = "XlsTemp.csv";
inline constexpr const char* AppoggioFoglioTabella = "XlsTemp.olx";
inline constexpr const char* AppoggioIndicizzazione = "IND_XXX2.TMP";
// the digital model's working copy of the triangles (VELDisegnaModelloDigitale);
inline constexpr const char* AppoggioModelloDigitale = "ModDig.tmp";
// a table restructured (FunzioniDBase), the record of a job loaded (VELSalvaLavoro), the table
// browser's index (BrowseDB, removed when the browser closes), the templates of the jobs'
// rebuild (VELVerificaLavori, any extension), the base/rover check's report (NBVerificaBaseRover);
inline constexpr const char* AppoggioRistrutturazione = "DBRESTRUCT_TMP.TMP";
inline constexpr const char* AppoggioRecordLavoro = "RECWORK.TMP";
inline constexpr const char* AppoggioIndiceBrowse = "BR1NTX.TMP";
inline constexpr const char* AppoggioModelloVerifica = "_DW_$_$_";
inline constexpr const char* AppoggioModelloVerificaSezione = "_DW_$_$__0.vez";
inline constexpr const char* AppoggioRapportoBaseRover = "REPORT DI DAVODOVOZ.TMP";
// folders: where new jobs are prepared (VELLavori), those keeping the tables as they were before
// a survey erase, for its undo (VELCancellaRilievo), where an import works on copies of the
// job's tables (VELImportaPunti), all made from the patterns by QTemporaryDir; the downloads of a
// job from the server (VELImportDirettoServer); the editors' own folders of backups, removed with
// the backups they hold: the graphic section editor's (VELSezioniEditorGrafico), the imports' of
// earlier versions, the terrain model editors' (FinestraDTM, named after their forms).
inline constexpr const char* AppoggioLavoriNuovi = "nuovi-XXXXXX";
inline constexpr const char* AppoggioAnnullaCancellazione = "annulla-XXXXXX";
inline constexpr const char* AppoggioImportazione = "importa-XXXXXX";
inline constexpr const char* AppoggioScambioServer = "ScambioServer";
inline constexpr const char* CartelleCopieEditor[] = {
    "EditorGrafico", "Importa", "TFinEditaInputTriangoli", "TFinEditaInputContDisc"};
// Of a job, named after it: the editors' backups (FileCopiaSicurezza; the volume register's,
// VELVolumiCalcola; the levelling grid's, TFinInputGriglia; the model information's,
// VELInfoLavoro); the triangles without the zero-area ones (VELVolumiCalcola), the two models
// projected (VELVolumiOpzAvScomponiTri), the points of a GNSS import (PuntiGNSSLavoro), the
// levelling grid rebuilt (VELInputGriglia), a section's working copy in the group computation
// (VELGruppoSezCalcAreaVolume: "<job>_NNN.tmp"), the copy of the points table that the model
// rebuilds of earlier versions left, and the job's own tables that a load under its name stages
// there (VELSalvaLavoro, FileDelLavoro). The suffixes after the job's (or section's) name:
inline constexpr const char* SuffissoCopiaRegistroVolumi = ".olp";
inline constexpr const char* SuffissoCopiaGriglia = ".olr";
inline constexpr const char* SuffissoCopiaInfo = ".olf";
inline constexpr const char* SuffissoSenzaAreaZero = "_A0.TMP";
inline constexpr const char* SuffissoProiezione = "_PRO.TMP";
inline constexpr const char* SuffissoPuntiGps = "_gps.tmp";
inline constexpr const char* SuffissoGriglia = ".grd";
inline constexpr const char* SuffissoCopiaPuntiModello = ".bak";
inline constexpr const char* SuffissoCopiaSezioneCalcolo = ".tmp";
inline constexpr const char* AppoggiDelLavoro[] = {SuffissoCopiaRegistroVolumi,
                                                   SuffissoCopiaGriglia,
                                                   SuffissoCopiaInfo,
                                                   SuffissoSenzaAreaZero,
                                                   SuffissoProiezione,
                                                   SuffissoPuntiGps,
                                                   SuffissoGriglia,
                                                   SuffissoCopiaPuntiModello};
// A scratch file `nome` in the temporary folder.
QString FileAppoggio(const QString& nome);
// This program holds the scratch file or folder `percorso` (`inUso`) from its making until it
// is removed.
void SegnaAppoggioInUso(const QString& percorso, bool inUso);
// The same for as long as the object lives.
class AppoggioTenuto {
  public:
    explicit AppoggioTenuto(QString percorso) : Percorso(std::move(percorso)) {
        SegnaAppoggioInUso(Percorso, true);
    }
    ~AppoggioTenuto() { SegnaAppoggioInUso(Percorso, false); }
    AppoggioTenuto(const AppoggioTenuto&) = delete;
    AppoggioTenuto& operator=(const AppoggioTenuto&) = delete;

  private:
    QString Percorso;
};

// On opening the job: what a program stopped while working left in the temporary folder. The
// editors' backups of the job, there and in the editors' folders within it: the tables the
// editors change are saved as the work goes, so such a backup is older than the job and no
// one's to put back. The scratch of changes being prepared: a change that stopped before its
// commit left the job as it was, and one that reached it no longer needs them. Removed, unless
// this program holds them or another running program shares the temporary folder (its editor
// or its change may be under way). True also when there was nothing to remove; false, with
// the files that could not be removed in `errore`.
bool EliminaResiduiTemporanei(const QString& nomeLavoro, QString& errore);
