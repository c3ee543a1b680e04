#pragma once
// The computing side of the section editor (TFinEditaInputSezioni): which columns each page
// of the grid shows and their titles, the status line, the check run when a data page is
// left, the display name given to a model and the settings the editor keeps. The editor's
// Tag chooses its operation: 0..6 editing on data page Tag (the input modes of
// ControllaSezioni), -1 the input of a section from points picked in the drawing, -2..-6
// the advanced operations 254..250 (VELOpzioniAvanzateSezione.h).
#include "foundation/AvvisoCalcolo.h"

#include <QString>
#include <QStringList>

class QFont;
class QRect;
class Tabella;

// The Tags of the editor.
enum TagEditaInputSezioni {
    TagInputDaPunti = -1,
    TagCancellaPunti = -2,  // code 254
    TagAmplModQuote = -3,   // 253
    TagSommaSezioni = -4,   // 252
    TagImportaVelmar8 = -5, // 251
    TagCopiaStrato = -6,    // 250
};
// The code of an advanced operation (250..254) as the editor's Tag, and back.
inline int TagOperazioneAvanzata(int codice) {
    return codice - 256;
}
inline bool TagOperazioneAvanzataValido(int tag) {
    return tag >= TagCopiaStrato && tag <= TagCancellaPunti;
}

// The fields the grid shows, in order. `pagina`: a data page 0..6, or a Tag below 0 (-1 the
// columns of page 1, -2..-6 those of the advanced operations). `modelli`: the model block,
// every model column of the section or the one of the chosen model tab; the expression pages
// show E_ before each.
QStringList ColonneSezione(int pagina, const QStringList& modelli);
// The title of a column: a model column its display name in job `nomeLavoro`, E_QUOTAn
// "Espr. " with the display name of QUOTAn, the others from ZOV.ini [EDITAINPUTMANUALE]
// SezioniTitoloC0 .. C9 ("Nome Punto", "Numero Punto", "Coordinata Est", "Coordinata Nord",
// "Dist. parziale", "Dist. progressiva", "Espr. dist. progr.", "Espr. Est", "Espr. Nord",
// "Nota" when unset), any other field its name.
QStringList TitoliColonneSezione(const QStringList& campi, const QString& nomeLavoro);

// The status line: the job (its length decides between "Lavoro corrente: ", "Lavoro: " and
// the bare name) and the current row `riga` (from 0; -1 none) out of `righe`.
QString TestoStatoSezione(const QString& nomeLavoro, int riga, int righe);

// The check of the data page being left (mode = the page, rows of one distance merged). The
// lines it finds go to the main window's message list when it finds errors, and the table
// is saved. The check's result.
int ControllaPaginaSezione(int pagina, const QString& nomeLavoro, Tabella& sezione);

// Gives model column `campo` the display name `nome` (trimmed) in the job's record of the
// jobs archive, and the model-info table <job>.vef follows. A name another model of the job
// (the archive's, the points table's or the open section's) already shows, or another
// model's column name, is refused with "Nome quota già esistente": the lookup of a model by
// its name would then find the other one. A name that cannot be written is told as "Errore
// durante il salvataggio del nome della quota" in an error box. True when written; an empty
// name changes nothing.
bool RinominaModelloSezione(const Tabella& sezione, const QString& nomeLavoro, const QString& campo,
                            const QString& nome);
// The rename alone, with `nome` already trimmed and not empty: the message of the refusal or
// the failure returned instead of shown, empty when the name was written.
AvvisoCalcolo ScriviNomeModelloSezione(const Tabella& sezione, const QString& nomeLavoro,
                                       const QString& campo, const QString& nome);

// ZOV.ini [EDITAINPUTMANUALE]: the editor writes the delete question (ConfCanc) and the grid
// font (NomeFont, DimFont, StileFont: 1 bold + 2 italic), and nothing else of the section.
void ScriviOpzioniEditaInputSezioni(bool confermaCancellazione, const QFont& font);

// ZOV.ini [EDITSEZIONI] X, W, Y, H: where the window of the input from points stands; by
// default along the bottom of the main window whose frame is `principale` (left + 5, width
// - 10, bottom - 260, 250 high).
QRect LeggiPosizioneEditorDaPunti(const QRect& principale);
void ScriviPosizioneEditorDaPunti(const QRect& posizione);

// The folder of the last section or group imported from the previous version, with "/".
QString CartellaImportazioneVelmar8();
void ScriviCartellaImportazioneVelmar8(const QString& cartella);
