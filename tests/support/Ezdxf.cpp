#include "support/Ezdxf.h"

#include <QProcess>

namespace {

const QString Python = QStringLiteral("/usr/bin/python3");

// Asked of Python once per process: importing ezdxf alone takes most of a second of
// processor, and the answer cannot change while the tests run.
bool ImportaModulo(const char* modulo) {
    return QProcess::execute(Python, {"-c", QStringLiteral("import ") + modulo}) == 0;
}

} // namespace

bool EzdxfPresente() {
    static const bool presente = ImportaModulo("ezdxf");
    return presente;
}

bool NumpyPresente() {
    static const bool presente = ImportaModulo("numpy");
    return presente;
}

bool ShapelyPresente() {
    static const bool presente = ImportaModulo("shapely");
    return presente;
}

QByteArray EseguiScriptDati(const QString& script, const QStringList& argomenti) {
    QProcess processo;
    processo.start(Python, QStringList{QStringLiteral(ZOV_DATI_TEST "/") + script} + argomenti);
    if (!processo.waitForFinished(300000) || processo.exitStatus() != QProcess::NormalExit ||
        processo.exitCode() != 0)
        return "ERRORE " + processo.readAllStandardError();
    return processo.readAllStandardOutput();
}
