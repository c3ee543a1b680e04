#pragma once
// What an independent reader (python3-dbfread) finds in dBase tables.
#include <QMap>
#include <QString>
#include <QStringList>

// File -> its field line ("CAMPI NAME,TYPE,LEN,DEC;...") followed by its record lines.
QMap<QString, QStringList> LettoDaFuori(const QStringList& file);
