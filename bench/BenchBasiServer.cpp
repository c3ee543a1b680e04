// The join of a day of a base's hourly recordings (24 files of 5 MB) into one file, written
// under a temporary name and renamed into place, beside one plain buffered copy of a single
// file of the same 120 MB; both with the written file synced to disk and both without. The
// join should stay within twice its reference.
#include "gnss/NBBasiServer.h"
#include "platform/SostituzioneFile.h"

#include "RiferimentiFile.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <unistd.h>

namespace {

constexpr qint64 Ora = 5 << 20;
constexpr int Ore = 24;
constexpr qint64 Giorno = Ora * Ore;
constexpr qint64 Blocco = 1 << 20;

void ScriviCasuale(const QString& percorso, qint64 dimensione, quint32 seme) {
    QFile file(percorso);
    file.open(QIODevice::WriteOnly);
    QRandomGenerator generatore(seme);
    QByteArray blocco(Blocco, Qt::Uninitialized);
    for (qint64 scritti = 0; scritti < dimensione; scritti += Blocco) {
        generatore.fillRange(reinterpret_cast<quint32*>(blocco.data()), blocco.size() / 4);
        file.write(blocco.constData(), qMin(Blocco, dimensione - scritti));
    }
}

struct File {
    QTemporaryDir Cartella;
    QString Unico;
    QStringList Orarie;
    File() {
        Unico = Cartella.filePath("GIORNO.OEM");
        ScriviCasuale(Unico, Giorno, 1);
        for (int ora = 0; ora < Ore; ++ora) {
            Orarie << Cartella.filePath(
                QStringLiteral("ROMA_20090305_%1_1.OEM").arg(ora, 2, 10, QChar('0')));
            ScriviCasuale(Orarie.back(), Ora, quint32(ora + 2));
        }
    }
};

File& Dati() {
    static File dati;
    return dati;
}

void UnioneOrarie(benchmark::State& stato) {
    ImpostaSincronizzazione(stato.range(0) != 0);
    const QString destinazione = Dati().Cartella.filePath("ROMA_20090305_00_24H.OEM");
    for (auto _ : stato)
        if (!UnisciFileBinari(destinazione, Dati().Orarie))
            stato.SkipWithError("unione non eseguita");
    ImpostaSincronizzazione(true);
    stato.SetBytesProcessed(stato.iterations() * Giorno);
}

void CopiaUnica(benchmark::State& stato) {
    const QString destinazione = Dati().Cartella.filePath("COPIA.OEM");
    QByteArray blocco(Blocco, Qt::Uninitialized);
    for (auto _ : stato)
        CopiaFileInUno({Dati().Unico}, destinazione, blocco, stato.range(0) != 0);
    stato.SetBytesProcessed(stato.iterations() * Giorno);
}

} // namespace

BENCHMARK(UnioneOrarie)->ArgName("sincronizza")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(CopiaUnica)->ArgName("sincronizza")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
