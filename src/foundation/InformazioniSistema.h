#pragma once
// The system-information report: processor, operating system, memory, disks, screen, the
// program's versions and its support files.
#include <QString>

// The report, written to `nomeFile` when it is not blank, else shown. False when the file
// cannot be written. The program's version comes from QCoreApplication::applicationVersion()
// read as "<version>.<decimal>.<build>".
bool MostraInformazioniSistema(const QString& nomeFile);
