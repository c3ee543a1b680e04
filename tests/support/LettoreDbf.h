#pragma once
// What an independent reader (python3-dbfread) finds in dBase tables.
#include <QMap>
#include <QString>
#include <QStringList>

// File -> its field line ("CAMPI NAME,TYPE,LEN,DEC;...") followed by its record lines.
QMap<QString, QStringList> LettoDaFuori(const QStringList& file);
// The records of one table as that reader gives them: field name -> value, one map a record.
QList<QMap<QString, QString>> RecordDaFuori(const QString& file);
// Each record as the values of these fields joined by `separatore` ("PA-PB" of a line).
QStringList RecordUnitiDaFuori(const QString& file, const QStringList& campi,
                               const QString& separatore);
// Its field names in table order.
QStringList CampiDaFuori(const QString& file);
