#pragma once
// Folders and file names. Folders are kept with a trailing "/". Files copied from
// Windows may differ in case from the names the program asks for, so existing files
// are looked up without regard to case inside their folder.
#include <QString>

// The path of an existing file or folder matching `percorso` case-insensitively in each
// component; `percorso` itself when nothing matches (a file about to be created).
QString RisolviPercorso(const QString& percorso);

// True when the file exists, whatever the case of its name.
bool EsisteFile(const QString& percorso);

// The program folder: $ZOV_HOME, else ~/.local/share/zov/, with a trailing "/".
QString CartellaProgrammaPredefinita();

// The folder of the defaults shipped with the program (share/ of the source tree).
QString CartellaDefaultProgramma();

// Seeds the program folder from the shipped defaults: on a first start (the folder does
// not exist yet) everything is copied, the sample job of Dati/ included; later, files that
// a newer version ships and the folder lacks are added, except ZOV.ini, whose absence the
// start-up reports, and the jobs.
// Returns false when the folder cannot be created.
bool PreparaCartellaProgramma(const QString& cartella);

// The extension of the file name (never of the folders), upper-cased, without the dot.
QString EstensioneFile(const QString& percorso);
