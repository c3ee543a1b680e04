// The first and last fix of a 100 MB OEM recording (time and position messages among others,
// the way a receiver logs a day) beside one plain buffered read of the same bytes; and the
// join of four 25 MB recordings into one beside one plain buffered read and write of the same
// 100 MB, both with the written file synced to disk as the join syncs it and both without.
// Each should stay within twice its reference.
#include "gnss/NBImpElabGrafNav.h"
#include "platform/InterfacciaScriptata.h"
#include "platform/SostituzioneFile.h"

#include "RiferimentiFile.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <bit>
#include <unistd.h>

namespace {

constexpr qint64 Dimensione = 100 << 20;
constexpr qint64 Blocco = 1 << 20;

QByteArray MessaggioOEM(int id, const QByteArray& dati) {
    return QByteArray("\xAA\x44\x12\x1C", 4) + BytePiccoli(id, 2) + QByteArray(22, '\0') + dati;
}

// A second of a receiver's log: its time, its position, and range messages of noise.
QByteArray SecondoOEM(int secondo, QRandomGenerator& generatore) {
    QByteArray dati = MessaggioOEM(
        101, QByteArray(28, '\0') + BytePiccoli(2009, 4) + BytePiccoli(3, 1) + BytePiccoli(5, 1) +
                 BytePiccoli(secondo / 3600 % 24, 1) + BytePiccoli(secondo / 60 % 60, 1) +
                 BytePiccoli(secondo % 60 * 1000, 4) + BytePiccoli(0, 4));
    dati +=
        MessaggioOEM(42, QByteArray(8, '\0') + BytePiccoli(std::bit_cast<quint64>(45.4), 8) +
                             BytePiccoli(std::bit_cast<quint64>(11.87), 8) +
                             BytePiccoli(std::bit_cast<quint64>(35.0), 8) + QByteArray(40, '\0'));
    QByteArray rumore(1500, Qt::Uninitialized);
    generatore.fillRange(reinterpret_cast<quint32*>(rumore.data()), rumore.size() / 4);
    return dati + MessaggioOEM(43, rumore);
}

void ScriviRegistrazione(const QString& percorso, qint64 dimensione) {
    QFile file(percorso);
    file.open(QIODevice::WriteOnly);
    QRandomGenerator generatore(88);
    QByteArray blocco;
    for (int secondo = 0; file.size() < dimensione; ++secondo) {
        blocco += SecondoOEM(secondo, generatore);
        if (blocco.size() >= Blocco || file.size() + blocco.size() >= dimensione) {
            file.write(blocco.left(dimensione - file.size()));
            blocco.clear();
        }
    }
}

struct File {
    QTemporaryDir Cartella;
    QString Registrazione;
    QStringList Parti;
    File() {
        Registrazione = Cartella.filePath("ROVER.OEM");
        ScriviRegistrazione(Registrazione, Dimensione);
        for (int i = 0; i < 4; ++i) {
            Parti << Cartella.filePath(QStringLiteral("PARTE%1.OEM").arg(i));
            ScriviRegistrazione(Parti.back(), Dimensione / 4);
        }
    }
};

File& Dati() {
    static File dati;
    return dati;
}

void LettoreTestata(benchmark::State& stato) {
    const QString percorso = Dati().Registrazione;
    for (auto _ : stato) {
        const TestataRegistrazione t = LeggiTestataRegistrazione(percorso, true);
        if (t.UltimaOra.isEmpty())
            stato.SkipWithError("nessun orario letto");
        benchmark::DoNotOptimize(t);
    }
    stato.SetBytesProcessed(stato.iterations() * Dimensione);
}

void LetturaSemplice(benchmark::State& stato) {
    QByteArray blocco(Blocco, Qt::Uninitialized);
    for (auto _ : stato)
        LeggiFileSemplice(Dati().Registrazione, blocco);
    stato.SetBytesProcessed(stato.iterations() * Dimensione);
}

void Somma(benchmark::State& stato) {
    ImpostaSincronizzazione(stato.range(0) != 0);
    InterfacciaScriptata ui; // the overwrite question takes its default, Yes
    ImpostaInterfaccia(&ui);
    const QString destinazione = Dati().Cartella.filePath("SOMMA.OEM");
    for (auto _ : stato) {
        if (!SommaFileRegistrazioni(Dati().Parti, destinazione, false))
            stato.SkipWithError("somma non eseguita");
        ui.Messaggi.clear();
    }
    ImpostaInterfaccia(nullptr);
    ImpostaSincronizzazione(true);
    stato.SetBytesProcessed(stato.iterations() * Dimensione);
}

void CopiaSemplice(benchmark::State& stato) {
    const QString destinazione = Dati().Cartella.filePath("COPIA.OEM");
    QByteArray blocco(Blocco, Qt::Uninitialized);
    for (auto _ : stato)
        CopiaFileInUno(Dati().Parti, destinazione, blocco, stato.range(0) != 0);
    stato.SetBytesProcessed(stato.iterations() * Dimensione);
}

} // namespace

BENCHMARK(LettoreTestata)->Unit(benchmark::kMillisecond);
BENCHMARK(LetturaSemplice)->Unit(benchmark::kMillisecond);
BENCHMARK(Somma)->ArgName("sincronizza")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(CopiaSemplice)->ArgName("sincronizza")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
