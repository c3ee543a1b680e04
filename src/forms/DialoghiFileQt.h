#pragma once
// The program's own file dialogs speak its language whatever the system's: Qt's dialog, not
// the desktop's, with the sizes, dates and kinds of the files in Italian; a kind the MIME
// database names in no Italian comment is named after the file's extension ("File VEW").
#include <QLocale>

class QFileDialog;
class QFileInfo;
class QString;

// The language of the program's dialogs: their numbers, dates and names of file kinds.
QLocale LinguaProgramma();

// The kind of a file as the dialogs name it: the MIME type's Italian comment, or "File" and
// the extension in capitals where there is none (a type the database does not know, or one
// it names in other languages only). The comment follows the default locale. GUI thread only:
// the answers of the database's entries are kept for the run.
QString TipoFileItaliano(const QFileInfo& file);

// Makes `dialogo` Qt's own dialog, showing sizes, kinds and dates in the program's language.
void PreparaDialogoFile(QFileDialog& dialogo);
