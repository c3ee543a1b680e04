#pragma once
// What the kill-test programs share: the job GRANDE in a folder of their own, the lines they
// print for the Python script that drives them, and the opening that puts right what an
// interrupted change left.
#include <QString>
#include <QStringList>

#include <initializer_list>
#include <utility>

class InterfacciaScriptata;

inline const QString LavoroInterrotto = QStringLiteral("GRANDE");

// One line on standard output, flushed at once: the script reads it before a kill.
void Scrivi(const QString& riga);

// The start every kill-test program shares: at least a command and a folder in `argomenti`
// (else the usage `uso` on standard error and false), the scripted answers in place of the
// user, the dialogs answered as closed, and the program, temporary and jobs folders under that
// folder made, GRANDE the current job.
bool AvviaProgrammaInterrotto(const QStringList& argomenti, const char* uso,
                              InterfacciaScriptata& interfaccia);

// The job's table with that extension, e.g. ".vew".
QString FileLavoro(const QString& estensione);

// STRUCT.INF copied beside the job, and an empty table made for each pair of a STRUCT.INF
// section and the table's extension.
bool CreaTabelleLavoro(std::initializer_list<std::pair<const char*, const char*>> tabelle);

// Opens the job as the program does when it is made current; prints "MESSAGGIO <text>" for
// each message the opening showed. False when the job could not be opened.
bool ApriLavoroInterrotto(const InterfacciaScriptata& interfaccia);

// Prints "AVANZI <n>": the temporary files, commit records, announcements of changes and of new
// jobs left in the jobs folder.
void ScriviAvanzi();

// The job GRANDE with a terrain model: a point at every node of a grid of 30 x 20 one-metre
// squares (QUOTA1), two triangles in every square, and an empty section register.
bool CreaLavoroQuadrettato();

// The section grid over the job's model at that spacing, replacing its sections ("Cancella le
// sezioni esistenti").
bool SezioniInGriglia(double passo);
