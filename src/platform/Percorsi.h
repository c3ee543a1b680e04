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

// Seeds the program folder from the shipped defaults, whether the folder is new or was
// left empty: every file of the defaults that the folder lacks is copied, and no file the
// folder has is ever overwritten. Two exceptions: the sample job of Dati/ only while the
// folder has no jobs archive, and ZOV.ini not while DAZOrida.INI, from which the start-up
// restores it, is there.
// Returns false when the folder cannot be created.
bool PreparaCartellaProgramma(const QString& cartella);

// The extension of the file name (never of the folders), upper-cased, without the dot.
QString EstensioneFile(const QString& percorso);
