#include "support/LettoreDbf.h"

#include <QProcess>

#include <gtest/gtest.h>

QMap<QString, QStringList> LettoDaFuori(const QStringList& file) {
    QProcess lettore;
    // The system interpreter: the reader is a Debian package.
    lettore.start("/usr/bin/python3", QStringList{ZOV_DATI_TEST "/leggi_dbf.py"} + file);
    EXPECT_TRUE(lettore.waitForFinished(30000));
    EXPECT_EQ(lettore.exitCode(), 0) << lettore.readAllStandardError().toStdString();
    QMap<QString, QStringList> letto;
    QString corrente;
    for (const QString& riga : QString::fromUtf8(lettore.readAllStandardOutput()).split('\n')) {
        if (riga.startsWith("FILE ")) {
            corrente = riga.section('\t', 0, 0).mid(5);
            letto[corrente] << riga.section('\t', 1);
        } else if (riga.startsWith("RECORD ")) {
            letto[corrente] << riga.mid(7);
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
    return NomiCampi(LettoDaFuori({file}).value(file).value(0));
}

QList<QMap<QString, QString>> RecordDaFuori(const QString& file) {
    const QStringList letto = LettoDaFuori({file}).value(file);
    const QStringList nomi = NomiCampi(letto.value(0));
    QList<QMap<QString, QString>> record;
    for (const QString& riga : letto.mid(1)) {
        const QStringList valori = riga.split('|');
        QMap<QString, QString> campi;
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
