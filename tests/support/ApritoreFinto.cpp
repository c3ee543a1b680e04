/*
 * Makes shell scripts stand in for desktop programs and talks to them through environment
 * variables. A started program inherits ZOV_PROVA_REGISTRO (where to record), ZOV_PROVA_USCITA
 * (the exit code) and ZOV_PROVA_PROGRAMMA (the answer of xdg-mime). The object must therefore
 * exist, and be told its values, before the code under test starts a program.
 */
#include "support/ApritoreFinto.h"

#include <QFile>
#include <QTest>

namespace {

// The record is written aside and moved into place, so a reader never sees half of it.
const char Copione[] = "#!/bin/sh\n"
                       "{ pwd; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; } "
                       "> \"$ZOV_PROVA_REGISTRO.tmp\"\n"
                       "mv \"$ZOV_PROVA_REGISTRO.tmp\" \"$ZOV_PROVA_REGISTRO\"\n"
                       "exit \"${ZOV_PROVA_USCITA:-0}\"\n";

// xdg-mime query default: the program named, if any, on a line of its own.
const char Associazioni[] = "#!/bin/sh\n"
                            "[ -n \"$ZOV_PROVA_PROGRAMMA\" ] && printf '%s\\n' "
                            "\"$ZOV_PROVA_PROGRAMMA\"\n"
                            "exit 0\n";

void ScriviCopione(const QString& percorso, const char* copione = Copione) {
    QFile file(percorso);
    if (file.open(QIODevice::WriteOnly))
        file.write(copione);
    file.close();
    // The execute right is what lets the script be started as a program.
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

} // namespace

ApritoreFinto::ApritoreFinto() : PathPrecedente(qgetenv("PATH")) {
    ScriviCopione(Cartella.filePath("xdg-open"));
    ScriviCopione(Cartella.filePath("xdg-email"));
    ScriviCopione(FoglioCalcolo());
    ScriviCopione(Cartella.filePath("xdg-mime"), Associazioni);
    qunsetenv("ZOV_PROVA_PROGRAMMA");
    // In front, so these scripts are found before the real ones; the old PATH stays behind them
    // because the scripts themselves need mv.
    qputenv("PATH", QFile::encodeName(Cartella.path()) + ':' + PathPrecedente);
    qputenv("ZOV_PROVA_REGISTRO", QFile::encodeName(Cartella.filePath("registro")));
    qunsetenv("ZOV_PROVA_USCITA");
}

ApritoreFinto::~ApritoreFinto() {
    qputenv("PATH", PathPrecedente);
    qunsetenv("ZOV_PROVA_REGISTRO");
    qunsetenv("ZOV_PROVA_USCITA");
    qunsetenv("ZOV_PROVA_PROGRAMMA");
}

void ApritoreFinto::ImpostaProgrammaAssociato(const QString& programma) {
    qputenv("ZOV_PROVA_PROGRAMMA", programma.toUtf8());
}

void ApritoreFinto::ImpostaUscita(int codice) {
    // Removed so that Registrato and AttendiRegistro answer for the next run only.
    QFile::remove(Cartella.filePath("registro"));
    qputenv("ZOV_PROVA_USCITA", QByteArray::number(codice));
}

QString ApritoreFinto::FoglioCalcolo() const {
    return Cartella.filePath("foglio calcolo");
}

bool ApritoreFinto::Registrato() const {
    return QFile::exists(Cartella.filePath("registro"));
}

QStringList ApritoreFinto::AttendiRegistro() const {
    // qWaitFor keeps processing events, so work waiting on the event loop goes on meanwhile.
    if (!QTest::qWaitFor([this] { return Registrato(); }, 60000))
        return {};
    QFile file(Cartella.filePath("registro"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Skipping empty parts drops the piece after the last newline, and would drop an empty
    // argument too.
    return QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
}
