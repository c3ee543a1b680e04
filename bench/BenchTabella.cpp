// The table layer on a job of 100,000 points: open and read every field (beside the same on
// 10,000, which shows the growth linear), sort by number, append 100,000 rows.
#include "IngressoBench.h"
#include "platform/Tabella.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// The full job size; the sort and the append use it as it is, the reading also at a tenth of it.
constexpr int Punti = 100000;

// The C fields are written and read as text, the N fields as reals; NUM is text even though it
// holds a number, which matters to the sort.
const QList<DefinizioneCampo> CampiPunti = {{"NUM", 'C', 10, 0},
                                            {"EST", 'N', 14, 4},
                                            {"NORD", 'N', 14, 4},
                                            {"QUOTA1", 'N', 10, 3},
                                            {"NOTA1", 'C', 15, 0}};

// Points numbered backwards, so that sorting by number has work to do.
QString CreaPunti(const QTemporaryDir& cartella, const QString& nome, int punti = Punti) {
    const QString percorso = cartella.filePath(nome);
    Tabella tabella;
    tabella.Crea(percorso, CampiPunti);
    for (int i = 0; i < punti; ++i) {
        const int riga = tabella.Aggiungi();
        // With 100,000 points, row 0 gets number 100000 and the last row number 1.
        tabella.ScriviTesto(riga, "NUM", QString::number(punti - i));
        tabella.ScriviReale(riga, "EST", 1500000 + i * 0.37);
        tabella.ScriviReale(riga, "NORD", 5000000 + i * 0.11);
        tabella.ScriviReale(riga, "QUOTA1", 100 + (i % 500) * 0.01);
        tabella.ScriviTesto(riga, "NOTA1", "PICCHETTO");
    }
    // Closed before the path is returned, since callers open the same file again through a table
    // of their own.
    tabella.Chiudi();
    return percorso;
}

void ApriLeggiChiudi(benchmark::State& stato) {
    QTemporaryDir cartella;
    const QString percorso = CreaPunti(cartella, "LAVORO.vew", static_cast<int>(stato.range(0)));
    if (!IngressoBench(stato, {{percorso, static_cast<int>(stato.range(0))}}))
        return;
    for (auto _ : stato) {
        Tabella tabella;
        tabella.Apri(percorso);
        double somma = 0;
        for (int riga = 0; riga < tabella.ContaRecord(); ++riga) {
            // The text that is read has no other use, so DoNotOptimize keeps the compiler from
            // dropping the work; the reals are kept alive through their sum instead.
            benchmark::DoNotOptimize(tabella.LeggiTesto(riga, "NUM"));
            somma += tabella.LeggiReale(riga, "EST") + tabella.LeggiReale(riga, "NORD") +
                     tabella.LeggiReale(riga, "QUOTA1");
            benchmark::DoNotOptimize(tabella.LeggiTesto(riga, "NOTA1"));
        }
        benchmark::DoNotOptimize(somma);
        tabella.Chiudi();
    }
}

void OrdinaPerNumero(benchmark::State& stato) {
    QTemporaryDir cartella;
    for (auto _ : stato) {
        // The table is written afresh outside the timing, so that each pass sorts rows still in
        // backward order and not the result of the pass before.
        stato.PauseTiming();
        const QString percorso = CreaPunti(cartella, "ORDINA.vew");
        if (!IngressoBench(stato, {{percorso, Punti}}))
            break;
        Tabella tabella;
        tabella.Apri(percorso);
        stato.ResumeTiming();
        // VAL compares the numbers and not their text, in which "10" would come before "9". The
        // close that follows is timed too.
        tabella.Ordina("VAL(NUM)");
        tabella.Chiudi();
    }
}

void AggiungiRighe(benchmark::State& stato) {
    QTemporaryDir cartella;
    for (auto _ : stato) {
        stato.PauseTiming();
        const QString percorso = cartella.filePath("NUOVA.vew");
        // Removed while the clock is stopped, so that each pass starts with no file; on the first
        // pass there is nothing to remove and the call just returns false.
        QFile::remove(percorso);
        stato.ResumeTiming();
        // The timed part is the whole of CreaPunti: creating the table, appending the rows and
        // closing it.
        CreaPunti(cartella, "NUOVA.vew");
    }
}

} // namespace

BENCHMARK(ApriLeggiChiudi)->Arg(Punti / 10)->Arg(Punti)->Unit(benchmark::kMillisecond);
BENCHMARK(OrdinaPerNumero)->Unit(benchmark::kMillisecond);
BENCHMARK(AggiungiRighe)->Unit(benchmark::kMillisecond);
