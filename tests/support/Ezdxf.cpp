#include "support/Ezdxf.h"

#include <QProcess>

namespace {

const QString Python = QStringLiteral("/usr/bin/python3");

} // namespace

bool EzdxfPresente() {
    return QProcess::execute(Python, {"-c", "import ezdxf"}) == 0;
}

bool NumpyPresente() {
    return QProcess::execute(Python, {"-c", "import numpy"}) == 0;
}

bool ShapelyPresente() {
    return QProcess::execute(Python, {"-c", "import shapely"}) == 0;
}

QByteArray EseguiScriptDati(const QString& script, const QStringList& argomenti) {
    QProcess processo;
    processo.start(Python, QStringList{QStringLiteral(ZOV_DATI_TEST "/") + script} + argomenti);
    if (!processo.waitForFinished(300000) || processo.exitStatus() != QProcess::NormalExit ||
        processo.exitCode() != 0)
        return "ERRORE " + processo.readAllStandardError();
    return processo.readAllStandardOutput();
}
