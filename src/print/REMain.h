#pragma once
// The text editor's services without its window: how a file is opened (the built-in
// editor or the outside one of CAD.INI [Editor]), loading and saving rich or plain text,
// the find, the line jump and the status texts.
#include <QString>
#include <QTextCursor>

class QTextDocument;

// A file larger than this asks before the built-in editor opens it: below it the editor opens
// the file in seconds (a volume report of a large job runs to several megabytes); above it the
// wait grows, about a second a megabyte on a busy machine.
inline constexpr qint64 LimiteDimensioneEditor = 16000000;

// Opens a file for the user: the outside editor when CAD.INI [Editor] Tipo is not 0,
// otherwise the built-in editor (an empty path opens an empty text). A missing file and
// an oversized one are told or asked first.
void ApriFileEditor(const QString& file, const QString& fonte, bool editabile, bool massimizzato);

// Starts a program from its command line (quoted arguments kept together); tells the
// user and returns false when it cannot start.
bool EseguiProgramma(const QString& rigaComando);

// Loads a file into the document: rich text when the file is RTF, plain Windows-1252 text
// otherwise; `rtf` says which. False with the reason in `errore`.
bool CaricaFileEditor(const QString& file, QTextDocument& documento, bool& rtf, QString& errore);
// Writes the document as RTF or plain text under a temporary name put in place of the
// file when complete. False with the reason in `errore` (the old file stays).
bool SalvaFileEditor(const QTextDocument& documento, const QString& file, bool rtf,
                     const QString& fontePredefinita, QString& errore);

// The first occurrence from `da` on, within the next 1,000,000 characters; a null
// cursor when there is none.
QTextCursor CercaTestoEditor(const QTextDocument& documento, const QString& testo, int da,
                             bool maiuscole, bool paroleIntere);
// True when the selection is exactly the find text (case ignored unless `maiuscole`).
bool SelezioneUgualeTesto(const QTextCursor& cursore, const QString& testo, bool maiuscole);

// Where line `riga` (from 1; larger numbers go to the last line) starts.
int InizioRigaEditor(const QTextDocument& documento, int riga);

// The first panel of the status bar: 0 line and column, 1 character number, 2 the
// character after the caret and its code.
QString TestoPosizioneEditor(int modo, const QTextCursor& cursore);
