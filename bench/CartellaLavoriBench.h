#pragma once
// A program folder of its own for a survey benchmark, removed at the end of the run: the
// shipped STRUCT.INF, the jobs folder Dati/ and the temporary folder Tmp/.
#include <QString>
#include <QTemporaryDir>

struct CartellaLavoriBench {
    CartellaLavoriBench();
    // Makes the folders the program's and the jobs' (again, after another benchmark).
    void Attiva() const;

    QTemporaryDir Cartella;
    QString Programma, Lavori;
};
