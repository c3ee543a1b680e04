// The text window filled with the lines of a report of 10,000 and 100,000 rows, shown and
// laid out, beside a bare QPlainTextEdit given the same text: 10 times the lines in under
// 13 times the time. In the program of the forms (bench/finestre/main.cpp).
#include "RapportoBench.h"
#include "print/TFinestraDiTesto.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <benchmark/benchmark.h>

namespace {

void FinestraDiTesto(benchmark::State& stato) {
    const QStringList righe = RapportoBench(int(stato.range(0)));
    for (auto _ : stato) {
        TFinestraDiTesto finestra;
        finestra.Mostra(QStringLiteral("Elenco"), righe, QStringLiteral("BENCH"), true);
        finestra.show();
        QApplication::processEvents();
    }
}

void RiferimentoTestoSemplice(benchmark::State& stato) {
    const QStringList righe = RapportoBench(int(stato.range(0)));
    for (auto _ : stato) {
        QPlainTextEdit testo;
        testo.setPlainText(righe.join(u'\n'));
        testo.show();
        QApplication::processEvents();
    }
}

BENCHMARK(FinestraDiTesto)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(RiferimentoTestoSemplice)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

} // namespace
