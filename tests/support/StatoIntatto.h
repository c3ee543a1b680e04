#pragma once
// What a command that is not available must leave as it found: the drawing list record by
// record, every file of the jobs folder byte for byte, the drawing's modified flag.
#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>

struct StatoIntatto {
    QStringList Disegno;
    QMap<QString, QByteArray> FileLavori;
    bool DisegnoModificato = false;

    // The present state of the engine and of the jobs folder (GlobaliLavoro).
    static StatoIntatto Leggi();
};

// Expects `dopo` to equal `prima`, naming `voce` in each failure.
void ConfrontaStatoIntatto(const StatoIntatto& prima, const StatoIntatto& dopo,
                           const QString& voce);
