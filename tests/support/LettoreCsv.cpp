/*
 * Runs a Python script on the file and turns each line of its output, a JSON array of fields, back
 * into a row.
 */
#include "support/LettoreCsv.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>

#include <gtest/gtest.h>

QList<QStringList> RigheCsvDaFuori(const QString& file, QChar separatore) {
    QProcess lettore;
    // The system interpreter and its standard library.
    lettore.start("/usr/bin/python3", {ZOV_DATI_TEST "/righe_csv.py", file, separatore});
    EXPECT_TRUE(lettore.waitForFinished(30000));
    EXPECT_EQ(lettore.exitCode(), 0) << lettore.readAllStandardError().toStdString();
    QList<QStringList> righe;
    // JSON escapes a line break inside a field, so cutting at '\n' cannot split a row.
    for (const QByteArray& riga : lettore.readAllStandardOutput().split('\n')) {
        // A final newline leaves an empty last piece, which is no row.
        if (riga.isEmpty())
            continue;
        QStringList campi;
        for (const QJsonValue& campo : QJsonDocument::fromJson(riga).array())
            campi.append(campo.toString());
        righe.append(campi);
    }
    return righe;
}
