#pragma once
// What an independent reader (Python's csv module) finds in a delimited text file.
#include <QList>
#include <QString>
#include <QStringList>

// The rows of the file, each the list of its fields, cut at `separatore`.
QList<QStringList> RigheCsvDaFuori(const QString& file, QChar separatore = u',');
