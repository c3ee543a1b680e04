#pragma once
// Two profiles of one section brought onto common points, before any area between them is
// computed: the rows of their common stretch get the elevation each lacks, interpolated on
// its own profile, and a row is added where the two profiles cross. A section holds one
// profile per model column QUOTAn (VELSezioni.h); 999999.999 is an unknown elevation.
//
// The common stretch runs from the later of the two models' first rows with a known
// elevation to the earlier of their last ones (rows in the table's order, which is the
// order of DPROG). A missing elevation of a model at a row is CalcolaQuotaSuSegmento of the
// nearest rows before and after it where that model is known (rows completed just before
// count), by plan distance from EST and NORD; a row without a known row of its model on
// both sides keeps its unknown elevation. An added crossing row has OP "/", EST, NORD and
// DPROG of the crossing, both models at the crossing's elevation and every other model
// unknown; no row is added where one already stands at the same EST and NORD written with
// the drawing's coordinate decimals (StatoCAD.PrecisioneCoordinate). Afterwards the section
// is sorted by DPROG and checked in mode 2 with rows of one distance merged
// (ControllaSezioni), which renumbers and measures it again.
//
// Every failure is one message and its result code: the completions return the message,
// their commands (Calcola...) show it in a box. A refusal (models, section, known
// elevations) comes before any change and leaves the section byte for byte as it was; the
// rows completed are written with the rest of the table, whole, at the end.
#include "foundation/AvvisoCalcolo.h"

#include <QString>
#include <QStringList>

class FaseAttesa;
class Tabella;

// Result codes of the completions.
enum EsitoNuoviPunti {
    NuoviPuntiEseguito = 0,
    NuoviPuntiAnnullato = 1,           // the dialog was cancelled
    NuoviPuntiModello1Inesistente = 2, // "Attenzione: lo strato/modello %s non esiste"
    // The second model does not exist, or the section does not open ("Attenzione:
    // impossibile aprire la sezione") or could not be written back.
    NuoviPuntiModello2Inesistente = 3,
    // "Attenzione: lo strato/modello %s non contiene quote conosciute" (also when the section
    // lacks the model's column).
    NuoviPuntiModello1SenzaQuote = 4,
    NuoviPuntiModello2SenzaQuote = 5,
    // "Attenzione: gli strati/modelli %s e %s non hanno punti in comune". (Codes 6 and 7, a
    // model whose last known row came before its first, cannot arise: one scan finds both.)
    NuoviPuntiSenzaTrattoComune = 8,
};

// A model's column of an open section (negative when the section lacks it) and its name.
struct ColonnaProfilo {
    int Colonna = -1;
    QString Campo;
};
// What keeps two profiles from a common stretch, in the order it is checked.
enum class MancanzaTratto { Nessuna, Modello1SenzaQuote, Modello2SenzaQuote, SenzaPuntiComuni };
// The common stretch of two models of a section, rows Inizio to Fine, or what it lacks with
// the message that says so (the models named by their Campo): the commands on two profiles
// refuse with it, each with its own code.
struct TrattoComune {
    MancanzaTratto Mancanza = MancanzaTratto::Nessuna;
    QString Messaggio;
    int Inizio = 0, Fine = -1;
};
TrattoComune CercaTrattoComune(const Tabella& sezione, const ColonnaProfilo& modello1,
                               const ColonnaProfilo& modello2);

// The section, a name (<jobs folder><name>.vez), a name with its extension, or a path: a
// name without a folder is taken in the jobs folder, one without an extension gets ".vez".
QString PercorsoSezione(const QString& sezione);

// Completes every row of the common stretch of the two models and, with `incroci`, adds the
// crossing rows, then sorts and checks the section. The models are display names or model
// columns of the current job (CercaCampoModello); with `progresso` the wait window shows
// "Calcolo nuovi punti..." and "Ricerca intersezioni...". An empty section shows the dialog
// "Calcolo nuovi punti" for one section, whose section and models are used instead (code 1
// when cancelled). Without `incroci` the section is neither sorted nor checked.
int CalcolaNuoviPuntiSezione(QString sezione, QString modello1, QString modello2, bool incroci,
                             bool progresso);

// What a completion gives its command: the code above and, when it failed, the message the
// command shows (an error box when the section could not be written back, else a warning).
struct RisultatoNuoviPunti {
    int Esito = NuoviPuntiEseguito;
    AvvisoCalcolo Avviso;
};
// CalcolaNuoviPuntiSezione on the section named, without a dialog and without a word to the
// user: the caller shows the message.
RisultatoNuoviPunti CompletaNuoviPuntiSezione(const QString& sezione, const QString& modello1,
                                              const QString& modello2, bool incroci,
                                              bool progresso);

// The completion alone, on the rows `inizio` to `fine` of an open section whose model columns
// stand at `colonna1` and `colonna2`: only the table in memory changes, and the caller
// writes it or abandons it. `attesa`, when given, advances by row.
void CompletaTrattoComune(Tabella& sezione, int colonna1, int colonna2, int inizio, int fine,
                          FaseAttesa* attesa);

// The dialog for the whole group, then CalcolaNuoviPuntiSezione on the section of every row
// of the register <job>.veg, in order, crossings and wait window on: a section that fails
// has told its message and the run goes on. A register that does not open: "Attenzione:
// impossibile accedere al gruppo di sezioni!". The two models are those of the dialog.
void CalcolaNuoviPuntiGruppoSez(QString modello1, QString modello2);

// For the area against a reference elevation: only the two ends of the common stretch get
// the elevation each model lacks, and the crossings are found by following each profile
// through its own known rows (a stretch of the first model between two of its known rows
// against every stretch of the second it overlaps in DPROG, a crossing counting inside
// both, vertical stretches included). The section is always <jobs folder><nome>.vez and no
// dialog is shown; the codes are those above (1 never). The section is always sorted and
// checked afterwards.
int CalcolaNuoviPuntiEstremiSezione(const QString& nome, const QString& modello1,
                                    const QString& modello2, bool incroci, bool progresso);
// The same, its message returned instead of shown.
RisultatoNuoviPunti CompletaNuoviPuntiEstremiSezione(const QString& nome, const QString& modello1,
                                                     const QString& modello2, bool incroci,
                                                     bool progresso);

// What the dialog "Calcolo nuovi punti" chose: the section (single mode; the job's name in
// group mode) and the two models' display names as shown.
struct SceltaNuoviPuntiSezione {
    QString Sezione, Modello1, Modello2;
};

// ZOV.ini [SEZIONI_CALCOLA], which the completion and both area methods share.
inline const QString SezioneCalcoloSezioni = QStringLiteral("SEZIONI_CALCOLA");

// The display names of the model columns of every section of the job's register, in order
// of first appearance (register order, then column order); false when the register does
// not open (the caller tells the user). Sections that do not open add nothing.
bool LeggiNomiModelliGruppoSezioni(const QString& nomeLavoro, QStringList& nomi);
