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

void ScriviCopione(const QString& percorso) {
    QFile file(percorso);
    if (file.open(QIODevice::WriteOnly))
        file.write(Copione);
    file.close();
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

} // namespace

ApritoreFinto::ApritoreFinto() : PathPrecedente(qgetenv("PATH")) {
    ScriviCopione(Cartella.filePath("xdg-open"));
    ScriviCopione(Cartella.filePath("xdg-email"));
    ScriviCopione(FoglioCalcolo());
    qputenv("PATH", QFile::encodeName(Cartella.path()) + ':' + PathPrecedente);
    qputenv("ZOV_PROVA_REGISTRO", QFile::encodeName(Cartella.filePath("registro")));
    qunsetenv("ZOV_PROVA_USCITA");
}

ApritoreFinto::~ApritoreFinto() {
    qputenv("PATH", PathPrecedente);
    qunsetenv("ZOV_PROVA_REGISTRO");
    qunsetenv("ZOV_PROVA_USCITA");
}

void ApritoreFinto::ImpostaUscita(int codice) {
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
    if (!QTest::qWaitFor([this] { return Registrato(); }, 60000))
        return {};
    QFile file(Cartella.filePath("registro"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
}
