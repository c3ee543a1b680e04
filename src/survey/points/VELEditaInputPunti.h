#pragma once
// The computing side of the points editor: the backups it takes on entry and puts back on
// Annulla, the shifting insert of a row, the rule applied when a row is written, the
// model-column tools (sum, product, range report, points without elevations, duplicate,
// removal), the point search, the GNSS quality of a description and the editor's settings.
// Everything works on the open points table the editor holds; nothing here shows a window
// except the messages of the failures, through the program's interface.
#include "platform/ImpostazioniIni.h"

#include <QColor>
#include <QFont>
#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class Tabella;

// ---- Backups ----------------------------------------------------------------------------

// The job as it was when the editor opened: its points, triangles, lines and model-info
// tables and its section tables <job>_NNN.vez, copied to the temporary folder (<job>.olw,
// .olt, .olc, .olv and <job>_NNN.olz), and the model display names of the jobs archive.
struct CopiaSicurezzaEditor {
    QString Lavoro;
    QMap<QString, QString> NomiModelli; // archive field -> display name, as stored
    // Other tables of the jobs folder that the editor changes, as paths: a section whose name
    // is not <job>_NNN (another suffix, another job's section) is not among the job's tables.
    QStringList AltreTabelle;
    // When not empty, the copy covers only the job's tables of these extensions ("vet"), and
    // not the display names: an editor of one table keeps its copy apart from the copies of
    // another editor open beside it.
    QStringList SoloEstensioni;
    // With SoloEstensioni: the section tables <job>_NNN.vez and AltreTabelle as well.
    bool ConSezioni = false;
    // Where the copies go: empty, the temporary folder; an editor that stays open beside the
    // table editors (the graphic editors of sections, triangles and lines) keeps them in a
    // folder of its own, so that none removes or overwrites another's.
    QString Cartella;
};

// Takes the backups of the current job, and of `altre` (paths in the jobs folder, kept in
// the copy's AltreTabelle). A table that is missing is not copied; a copy that cannot be
// written removes the copies made so far, tells the user and returns false: the editor
// must then not open, since Annulla could not undo its changes.
bool PrendiCopiaSicurezzaEditor(CopiaSicurezzaEditor& copia, const QStringList& altre = {});
// Puts every copy back over its table, all together (TransazioneLavoro), then the display
// names, and removes the copies. The tables must be closed. False when the tables could not
// be restored (the user is told why; the copies are kept) or the names not written.
bool RipristinaCopiaSicurezzaEditor(const CopiaSicurezzaEditor& copia);
// Removes the copies (Ok).
void EliminaCopiaSicurezzaEditor(const CopiaSicurezzaEditor& copia);

// ---- Rows -------------------------------------------------------------------------------

// A value counts as an elevation unless it is the unknown 999999.999.
bool QuotaNota(double valore);
// The note column of a model column (NOTA + its suffix) when the table has it, else empty.
QString ColonnaNotaDi(const Tabella& punti, const QString& modello);
// The model column of a note column (QUOTA + its suffix) when the table has it, else empty.
QString ColonnaModelloDi(const Tabella& punti, const QString& nota);

// A blank row at `riga` (0 .. rows): the rows from there on move one down whole, and the
// new row holds 999999.999 in every model. The row appended when `riga` is the row count.
// The table is saved as a whole new file.
bool InserisciPunto(Tabella& punti, int riga);
// The rule of a written row: TMP becomes " " when the point has a name, "1" when not.
void SegnaPuntoScritto(Tabella& punti, int riga);

// ---- Model tools ------------------------------------------------------------------------

enum OperazioneQuote { SommaQuote = 1, MoltiplicaQuote = 2 };
// Adds `valore` to, or multiplies by it, every known elevation of the columns; unknown ones
// stay. Every result is checked before any is written: one that does not fit its column or
// lands on 999999.999 stops the whole operation with a message naming the point, and the
// table is left as it was. True when written, as a whole new file.
bool ModificaQuoteModelli(Tabella& punti, const QStringList& colonne, int operazione,
                          double valore);
// The same with any change of a known elevation (`trasforma` gets the row and the value),
// made in the table's records only: the caller saves them.
bool TrasformaQuoteModelli(Tabella& punti, const QStringList& colonne,
                           const std::function<double(int riga, double z)>& trasforma);
// The same on one column whose values the caller has read already (`valori[riga]`, as
// LeggiReale gives them): for a tool that studies a column before changing it.
bool TrasformaQuoteColonna(Tabella& punti, const QString& colonna,
                           const std::vector<double>& valori,
                           const std::function<double(int riga, double z)>& trasforma);
// The lines of the range report (Quote.txt): overall minimum and maximum, then each model's
// maximum and minimum. A model, or a table, without any known elevation shows no number.
QStringList RigheDislivello(const Tabella& punti, const QString& lavoro);
// Deletes (and packs away) the points with no known elevation in `colonna`, or in every
// model when it is empty (a table without models loses every point). The count deleted.
int EliminaPuntiSenzaQuote(Tabella& punti, const QString& colonna);
// Copies model column `sorgente` into a new model (the first free number) with its note
// when asked and the table has one: the column, its values and the model's name are written
// together (TransazioneLavoro), and the table is open again on the new file. The new column,
// or empty when the service refused or the change could not be written (the user was told).
QString DuplicaModello(Tabella& punti, const QString& lavoro, const QString& sorgente,
                       bool conNota);
// Drops the model column, its note column, the points generated from it (after the
// service's own question), and the lines and triangles tagged with it. False when the
// column could not be dropped (the service told the user).
bool RimuoviModello(Tabella& punti, const QString& lavoro, const QString& campo);
// Whether `nome` (trimmed, case ignored) is already the display name of a model of the job.
bool NomeModelloEsistente(const Tabella& punti, const QString& lavoro, const QString& nome);

// ---- Search -----------------------------------------------------------------------------

// Empties TMP on every point.
void CancellaMarcheRicerca(Tabella& punti);
// Clears the marks, then marks "R" in TMP every point whose field `campo` matches `valore`
// as the xBase "=" does: a text field when the value (as typed) begins it, a numeric field
// when the value is a number equal to it. One pass; the count marked.
int RicercaPunti(Tabella& punti, const QString& campo, const QString& valore);

// ---- GNSS quality -----------------------------------------------------------------------

// The quality class of a GNSS position: codes 48, 50, 51 -> 1 under 5 cm, else 2; 32, 34,
// 49 -> 3 under 50 cm, else 4; 16, 17, 18 -> 5; any other 0.
int ClasseQualitaGnss(int codice, double precisione);
// The value after `chiave` (e.g. "NAVTYPE:") in a record of the GNSS log, up to any ":" or
// "§" after it, without "Â"; `predefinito` when the key is missing.
QString EstraiValoreChiave(const QString& record, const QString& chiave,
                           const QString& predefinito);
// Whether a description holds the GNSS quality fields (more than two ";").
bool DescrizioneGnss(const QString& descrizione);
// The information box of such a description for the point `numero`.
QString TestoQualitaGnss(const QString& numero, const QString& descrizione);
// The inset colour of the description cell by its quality class; invalid when none.
QColor ColoreQualitaGnss(const QString& descrizione);

// ---- Settings ---------------------------------------------------------------------------

// ZOV.ini [EDITAINPUTMANUALE]: the editor's options and grid font.
struct OpzioniEditaInputPunti {
    bool AggDBInfo = true;
    bool ConfCanc = true;
    bool NascDesc = true;
    bool NascNote = true;
    QString NomeFont = QStringLiteral("Courier New");
    int DimFont = 10;
    int StileFont = 0; // 1 bold + 2 italic
};
OpzioniEditaInputPunti LeggiOpzioniEditaInputPunti();
void ScriviOpzioniEditaInputPunti(const OpzioniEditaInputPunti& opzioni);
// The part of the options the other grid editors share: the confirmation of deletions and
// the font.
extern const GruppoImpostazioni<OpzioniEditaInputPunti> ImpostazioniGrigliaEditaInput;
// The grid font the options describe (a style out of 0..3 is plain), and the options
// taking a font back.
QFont FontGrigliaPunti(const OpzioniEditaInputPunti& opzioni);
void ImpostaFontGrigliaPunti(OpzioniEditaInputPunti& opzioni, const QFont& font);

// The status line of the windows over the points table: the job and the grid's row
// (`riga` from 0, -1 when none) out of `righe`.
QString TestoStatoLavoro(int riga, int righe);

// ZOV.ini [COLORA_INPUT_PUNTI]: the value ranges the grid paints.
struct ColorazioneCelle {
    bool Nord = false, Est = false, Quota = false;
    QColor ColoreNord, ColoreEst, ColoreQuota;
    double DaNord = 0, ANord = 0, DaEst = 0, AEst = 0, DaQuota = 0, AQuota = 0;
};
// A bound that is no number reads as 0; a missing colour is the button face.
ColorazioneCelle CaricaColorazioneCelle();
// The stored value of the button face (a Windows system colour), the colours' default.
inline constexpr int ColoreFacciaPulsante = int(0x8000000F);
// One column's colouring as stored, the bounds as typed; the column's name ("NORD", "EST",
// "QUOTA") is the part.
struct ColoraColonna {
    bool Attiva = false;
    int Colore = ColoreFacciaPulsante;
    QString Da = QStringLiteral("0");
    QString A = QStringLiteral("0");
};
extern const GruppoImpostazioni<ColoraColonna> ImpostazioniColoraColonna;
// A stored colour: RGB with red in the low byte, or the button face for a system colour.
QColor ColoreCellaDaWindows(int valore);
