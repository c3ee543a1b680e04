#pragma once
// The entries of a folder that a mask and attribute letters take, as variant lists.
#include <QString>
#include <QVariant>

// Appends to `lista` (a variant list, VettoriVarianti.h) one item per directory entry matching
// `maschera` (a folder and a name with wildcards; "*.*" means every name) that the filter
// letters take: T all, D folders, R read-only (not writable by the owner), A regular files, H
// hidden (a name starting with ".", except "." and ".." which are taken like any folder). Each
// item is a list of 1 full path, 2 attribute letters out of "DRHA", 3 size (0 for folders), 4
// last-write QDateTime. Returns the number appended, -1 when `lista` is not a list.
int ElencaFile(QVariant& lista, const QString& maschera, const QString& filtro);
