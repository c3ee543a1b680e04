/*
 * Reads dBase tables through a Python process that serves one request after another. A request is
 * one line of tab-separated file names; Risposta gathers the answer up to its FINE line, and
 * LettoDaFuori sorts the lines by file. The other functions build on that map, where a file's
 * first entry is its field line and the rest are its records.
 */
#include "support/LettoreDbf.h"

#include "support/InterpretePython.h"

#include <QProcess>

#include <gtest/gtest.h>

namespace {

// One reader for the whole test program, in the dbfread service of leggi_dbf.py.
QProcess& Lettore() {
    static QProcess* lettore = nullptr;
    QProcess& servizio =
        InterpreteInServizio(lettore, {ZOV_DATI_TEST "/leggi_dbf.py", "--servizio"});
    EXPECT_EQ(servizio.state(), QProcess::Running);
    return servizio;
}

// The reader's answer to one request, without its closing "FINE" line; empty, with a test
// failure, when the reader died or did not answer.
QByteArray Risposta(const QStringList& file) {
    QProcess& lettore = Lettore();
    lettore.write(file.join('\t').toUtf8() + '\n');
    QByteArray risposta;
    // The answer can arrive in pieces, so the end is looked for in all the text gathered. FINE
    // must fill a line of its own: a record that merely ends in "FINE" does not close the answer.
    while (!(risposta == "FINE\n" || risposta.endsWith("\nFINE\n"))) {
        // The 60 seconds apply to each wait, not to the whole answer.
        if (!lettore.waitForReadyRead(60000)) {
            ADD_FAILURE() << "dbfread did not answer";
            // The process is ended because a late answer would be taken for that of the next
            // request.
            lettore.kill();
            lettore.waitForFinished();
            return {};
        }
        risposta += lettore.readAllStandardOutput();
    }
    risposta.chop(5);
    return risposta;
}

} // namespace

QMap<QString, QStringList> LettoDaFuori(const QStringList& file) {
    QMap<QString, QStringList> letto;
    QString corrente;
    for (const QString& riga : QString::fromUtf8(Risposta(file)).split('\n')) {
        if (riga.startsWith("FILE ")) {
            // "FILE a.dbf", a tab and "CAMPI PA,C,10,0" give the key "a.dbf" and the first entry
            // "CAMPI PA,C,10,0".
            corrente = riga.section('\t', 0, 0).mid(5);
            letto[corrente] << riga.section('\t', 1);
        } else if (riga.startsWith("RECORD ")) {
            letto[corrente] << riga.mid(7);
        } else if (riga.startsWith("ERRORE ")) {
            ADD_FAILURE() << riga.toStdString();
        }
    }
    return letto;
}

namespace {

// "CAMPI NAME,TYPE,LEN,DEC;..." -> the names.
QStringList NomiCampi(const QString& riga) {
    QStringList nomi;
    for (const QString& campo : riga.mid(6).split(';', Qt::SkipEmptyParts))
        nomi.append(campo.section(',', 0, 0));
    return nomi;
}

} // namespace

QStringList CampiDaFuori(const QString& file) {
    // A file absent from the answer gives an empty line here, hence no names.
    return NomiCampi(LettoDaFuori({file}).value(file).value(0));
}

QList<QMap<QString, QString>> RecordDaFuori(const QString& file) {
    const QStringList letto = LettoDaFuori({file}).value(file);
    const QStringList nomi = NomiCampi(letto.value(0));
    QList<QMap<QString, QString>> record;
    for (const QString& riga : letto.mid(1)) {
        const QStringList valori = riga.split('|');
        QMap<QString, QString> campi;
        // Values pair with names by position; a record with fewer values than names leaves the
        // last fields empty.
        for (int i = 0; i < nomi.size(); ++i)
            campi[nomi[i]] = valori.value(i);
        record.append(campi);
    }
    return record;
}

QStringList RecordUnitiDaFuori(const QString& file, const QStringList& campi,
                               const QString& separatore) {
    QStringList uniti;
    for (const auto& record : RecordDaFuori(file)) {
        QStringList valori;
        for (const QString& campo : campi)
            valori.append(record.value(campo));
        uniti.append(valori.join(separatore));
    }
    return uniti;
}
