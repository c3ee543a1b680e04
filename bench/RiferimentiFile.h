#pragma once
// What the file benchmarks share: the little-endian numbers their synthetic recordings are
// made of, and the plain reference they are timed beside, a copy of files into one block by
// block as any program would make it.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>

#include <benchmark/benchmark.h>
#include <cstdint>
#include <unistd.h>

// The `byte` lowest bytes of `valore`, least significant first.
inline QByteArray BytePiccoli(quint64 valore, int byte) {
    QByteArray dati;
    for (int k = 0; k < byte; ++k)
        dati.append(static_cast<char>((valore >> (8 * k)) & 0xFF));
    return dati;
}

// One plain read of `percorso` through `blocco`, touching a byte of every block so that the
// read cannot be optimised away.
inline void LeggiFileSemplice(const QString& percorso, QByteArray& blocco) {
    QFile file(percorso);
    file.open(QIODevice::ReadOnly);
    quint64 somma = 0;
    while (const qint64 letti = file.read(blocco.data(), blocco.size())) {
        if (letti < 0)
            break;
        somma += static_cast<uint8_t>(blocco[letti - 1]);
    }
    benchmark::DoNotOptimize(somma);
}

// `sorgenti` one after another into `destinazione`, through `blocco`, synced when asked.
inline void CopiaFileInUno(const QStringList& sorgenti, const QString& destinazione,
                           QByteArray& blocco, bool sincronizza) {
    QFile uscita(destinazione);
    uscita.open(QIODevice::WriteOnly | QIODevice::Truncate);
    for (const QString& sorgente : sorgenti) {
        QFile ingresso(sorgente);
        ingresso.open(QIODevice::ReadOnly);
        while (const qint64 letti = ingresso.read(blocco.data(), blocco.size())) {
            if (letti < 0)
                break;
            uscita.write(blocco.constData(), letti);
        }
    }
    uscita.flush();
    if (sincronizza)
        ::fsync(uscita.handle());
}
