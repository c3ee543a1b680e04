#include "support/Ezdxf.h"

#include "support/InterpretePython.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

namespace {

// The exit code of one request, with what the script printed and its error output.
struct Esito {
    int codice = -1;
    QByteArray uscita;
    QByteArray errori;
};

// One interpreter for the whole test program runs every script (esegui_script.py).
QProcess& Interprete() {
    static QProcess* interprete = nullptr;
    return InterpreteInServizio(interprete, {ZOV_DATI_TEST "/esegui_script.py"});
}

// The interpreter's answer to one request; code -1 with the reason in `errori` when it died
// or did not answer within five minutes, as long as any check may take.
Esito Chiedi(const QJsonObject& richiesta) {
    QProcess& interprete = Interprete();
    interprete.write(QJsonDocument(richiesta).toJson(QJsonDocument::Compact) + '\n');
    const QDeadlineTimer scadenza(300000);
    QByteArray letto;
    qsizetype testa = -1;
    Esito esito;
    for (;;) {
        if (testa < 0 && (testa = letto.indexOf('\n')) >= 0) {
            const QList<QByteArray> campi = letto.left(testa).split(' ');
            esito.codice = campi.value(1).toInt();
            esito.uscita.resize(campi.value(2).toLongLong());
            esito.errori.resize(campi.value(3).toLongLong());
        }
        if (testa >= 0 && letto.size() >= testa + 1 + esito.uscita.size() + esito.errori.size()) {
            esito.uscita = letto.mid(testa + 1, esito.uscita.size());
            esito.errori = letto.mid(testa + 1 + esito.uscita.size(), esito.errori.size());
            return esito;
        }
        if (!interprete.waitForReadyRead(int(scadenza.remainingTime()))) {
            interprete.kill();
            interprete.waitForFinished();
            return {-1, {}, "the Python interpreter of the tests died or did not answer"};
        }
        letto += interprete.readAllStandardOutput();
    }
}

// Asked once per process: the answer cannot change while the tests run.
bool ImportaModulo(const char* modulo) {
    return Chiedi({{"importa", modulo}}).codice == 0;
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
    const Esito esito = Chiedi({{"cartella", QDir::currentPath()},
                                {"script", QStringLiteral(ZOV_DATI_TEST "/") + script},
                                {"argomenti", QJsonArray::fromStringList(argomenti)}});
    if (esito.codice != 0)
        return "ERRORE " + esito.errori;
    return esito.uscita;
}
