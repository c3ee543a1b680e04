// The mean position and the rewrite of the kinematic marks of a 100 MB GPB recording of each
// layout ("$" records of 200 bytes; old records of 68 bytes with 8 satellite blocks), beside
// one plain buffered read and one plain buffered copy of the same file. The rewrite is timed
// without syncing, as the copy is. Each should stay within three times its reference.
#include "gnss/NBGpb.h"
#include "platform/InterfacciaScriptata.h"
#include "platform/SostituzioneFile.h"

#include "RiferimentiFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <bit>

namespace {

// 100 MiB, 104,857,600 bytes. It is a threshold rather than an exact size, since the generator
// stops with the first record that reaches it.
constexpr qint64 DimensioneGpb = 100 << 20;
constexpr qint64 BloccoGpb = 1 << 20;

// Builds record n in either layout over a constant filler byte. Both layouts carry the same
// position and time, but at different offsets. Latitude grows by 1e-9 a record, so the mean is not
// simply a repeated constant, and time advances by 0.2.
QByteArray EpocaGpbBench(bool dollaro, int n) {
    const double t = 1000 + n * 0.2;
    if (dollaro) {
        QByteArray r(200, '\x11');
        // The record states its own length, so this value must change together with the array size
        // above.
        r.replace(4, 2, BytePiccoli(200, 2));
        r.replace(20, 8, BytePiccoli(std::bit_cast<quint64>(45.5 + n * 1e-9), 8));
        r.replace(28, 8, BytePiccoli(std::bit_cast<quint64>(9.25), 8));
        r.replace(36, 4, BytePiccoli(std::bit_cast<quint32>(120.5f), 4));
        r.replace(40, 8, BytePiccoli(std::bit_cast<quint64>(t), 8));
        r.replace(56, 8, BytePiccoli(std::bit_cast<quint64>(t), 8));
        return r;
    }
    // Eight blocks of 44 bytes follow the 68 fixed ones, 420 bytes in all; the count stored in
    // byte 2 must agree with them.
    QByteArray r(68 + 8 * 44, '\x22');
    r[2] = 8;
    r.replace(8, 8, BytePiccoli(std::bit_cast<quint64>(45.5 + n * 1e-9), 8));
    r.replace(16, 8, BytePiccoli(std::bit_cast<quint64>(9.25), 8));
    r.replace(24, 4, BytePiccoli(std::bit_cast<quint32>(120.5f), 4));
    r.replace(28, 8, BytePiccoli(std::bit_cast<quint64>(t), 8));
    r.replace(36, 8, BytePiccoli(std::bit_cast<quint64>(t), 8));
    return r;
}

// Each layout gets its own folder because the recordings share the name REC, and so would their
// REC.STA and REC.OLD companions.
struct FileGpb {
    QTemporaryDir Cartella;
    QString Percorso[2];
    FileGpb() {
        for (const bool dollaro : {true, false}) {
            QString& percorso = Percorso[dollaro ? 0 : 1];
            percorso = Cartella.filePath(dollaro ? "D/REC.GPB" : "V/REC.GPB");
            QDir().mkpath(QFileInfo(percorso).path());
            QFile file(percorso);
            file.open(QIODevice::WriteOnly);
            QByteArray blocco(dollaro ? 512 : 202, '\0');
            blocco[0] = dollaro ? '$' : 'G';
            qint64 scritti = 0;
            // The bytes still in the block count towards the size. With "$" records the loop ends
            // after 524,286 of them: 512 + 524,286 * 200 = 104,857,712 bytes, 112 past the
            // threshold.
            for (int n = 0; scritti + blocco.size() < DimensioneGpb; ++n) {
                blocco += EpocaGpbBench(dollaro, n);
                if (blocco.size() >= BloccoGpb) {
                    scritti += file.write(blocco);
                    blocco.clear();
                }
            }
            // The remainder, shorter than a full block, is still unwritten when the loop ends.
            file.write(blocco);
            QFile sta(QFileInfo(percorso).path() + "/REC.STA");
            sta.open(QIODevice::WriteOnly);
            // Kinematic and static marks alternate from time 1000 to 50500, inside both
            // recordings: the shorter one, in the old layout, ends at 50932.
            for (int s = 0; s < 100; ++s)
                sta.write(QByteArray(s % 2 ? "ID: \"STATIC_MARK\"\n" : "ID: \"KINEMATIC_MARK\"\n") +
                          "GTIM: " + QByteArray::number(1000 + s * 500) + "\n");
        }
    }
};

// The files are written on the first call, which the benchmarks make before their timed loops, and
// are then shared by every run until the program exits.
FileGpb& DatiGpb() {
    static FileGpb dati;
    return dati;
}

const QString& Registrazione(const benchmark::State& stato) {
    return DatiGpb().Percorso[stato.range(0) != 0 ? 0 : 1];
}

void MediaGpbBench(benchmark::State& stato) {
    const QString& percorso = Registrazione(stato);
    for (auto _ : stato) {
        MediaGpb media;
        if (!CalcolaPosizioneMediaGpb(percorso, media))
            stato.SkipWithError("nessuna media");
        benchmark::DoNotOptimize(media);
    }
    stato.SetBytesProcessed(stato.iterations() * QFileInfo(percorso).size());
}

void MarcheGpbBench(benchmark::State& stato) {
    const QString& percorso = Registrazione(stato);
    const QString vecchio = QFileInfo(percorso).path() + "/REC.OLD";
    InterfacciaScriptata ui;
    ImpostaInterfaccia(&ui);
    ImpostaSincronizzazione(false);
    // The recording is rewritten in place, so each pass after the first starts from the previous
    // result. REC.OLD is removed off the clock, so that every pass starts without it.
    for (auto _ : stato) {
        stato.PauseTiming();
        QFile::remove(vecchio);
        stato.ResumeTiming();
        // A nonzero result means failure. The loop is not left by a return, so the global settings
        // below are still restored.
        if (ImpostaMarcheCinematicheGpb(percorso))
            stato.SkipWithError("file non riscritto");
    }
    ImpostaSincronizzazione(true);
    // The interface is a local object, so its pointer must be withdrawn before the function ends.
    ImpostaInterfaccia(nullptr);
    stato.SetBytesProcessed(stato.iterations() * QFileInfo(percorso).size());
}

void LetturaGpbSemplice(benchmark::State& stato) {
    const QString& percorso = Registrazione(stato);
    QByteArray blocco(BloccoGpb, Qt::Uninitialized);
    for (auto _ : stato)
        LeggiFileSemplice(percorso, blocco);
    stato.SetBytesProcessed(stato.iterations() * QFileInfo(percorso).size());
}

void CopiaGpbSemplice(benchmark::State& stato) {
    const QString& percorso = Registrazione(stato);
    const QString copia = QFileInfo(percorso).path() + "/COPIA.GPB";
    QByteArray blocco(BloccoGpb, Qt::Uninitialized);
    for (auto _ : stato) {
        QFile ingresso(percorso), uscita(copia);
        ingresso.open(QIODevice::ReadOnly);
        uscita.open(QIODevice::WriteOnly | QIODevice::Truncate);
        // Zero ends the loop at the end of the file; a read error gives -1, which counts as true
        // and needs the explicit break.
        while (const qint64 letti = ingresso.read(blocco.data(), blocco.size())) {
            if (letti < 0)
                break;
            uscita.write(blocco.constData(), letti);
        }
        // Pushes Qt's buffer to the system within the timed pass, without forcing it to disk.
        uscita.flush();
    }
    stato.SetBytesProcessed(stato.iterations() * QFileInfo(percorso).size());
}

} // namespace

// Argument 1 selects the "$" layout and 0 the old one; each operation is registered just before
// its plain reference.
BENCHMARK(MediaGpbBench)->ArgName("dollaro")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(LetturaGpbSemplice)->ArgName("dollaro")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(MarcheGpbBench)->ArgName("dollaro")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(CopiaGpbSemplice)->ArgName("dollaro")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
