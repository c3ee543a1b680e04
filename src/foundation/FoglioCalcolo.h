#pragma once
// The spreadsheet program that exported tables and reports are handed to: the program named
// in the survey settings (ZOV.ini [Programmi] "FoglioCalcolo"), else the desktop's opener
// xdg-open, which finds the program the desktop associates with the file.
#include <QString>
#include <QStringList>

class QProcess;

// The program and its own arguments, before the file: the setting split as a shell would
// (quotes keep blanks together), or "xdg-open" when the setting is missing or blank.
QStringList ComandoFoglioCalcolo();

// The message of a failed opening by the opener's exit code: 2 the file was not found, 3 no
// program is associated with it, 4 the opening failed; empty for any other code (0 included).
// -1 stands for a program that could not be started at all.
QString MessaggioAperturaFallita(int codice);

// Starts `programma` with its arguments in the folder `cartella` and returns at once: the
// program may stay open for hours. When it cannot start, or ends with one of the codes above,
// a box captioned "Errore" says why; `senzaProgramma`, when given, says it in place of the
// message of code 3 (what has no program: the DXF files, a mail client). Its output goes to
// this program's own; it is never killed when this program ends. The launcher deletes itself
// once the program has ended (or failed to start): the pointer only serves to wait for that.
QProcess* AvviaProgrammaEsterno(const QString& programma, const QStringList& argomenti,
                                const QString& cartella, const QString& senzaProgramma = {});

// Hands `file` (a path, or a web address) to the desktop's opener, xdg-open, which finds the
// program the desktop associates with it, and returns at once, as AvviaProgrammaEsterno does.
// When the opener finds no program for it, a box captioned "Errore" says `senzaProgramma`, or
// names the file: "Impossibile aprire %s: nessun programma associato".
QProcess* ApriConProgrammaDesktop(const QString& file, const QString& senzaProgramma = {});

// Whether the desktop names a program for files of the MIME type `tipo` ("application/pdf"):
// what `xdg-mime query default` answers. False when it names none or cannot be asked.
bool ProgrammaAssociatoAlTipo(const QString& tipo);

// Starts the spreadsheet program on `file` (an absolute path), with the file's folder as
// working folder, and returns at once: a spreadsheet may stay open for hours. When the program
// cannot start, or ends with one of the codes above, a box captioned "Errore" says why. The
// program's output goes to the program's own; it is never killed when this program ends. The
// launcher deletes itself once the program has ended (or failed to start): the pointer only
// serves to wait for that.
QProcess* ApriFoglioCalcolo(const QString& file);
