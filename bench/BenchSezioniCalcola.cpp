// The completion of two section profiles and the two area methods on sections of 5,000 and
// 50,000 rows: the first model known at every row in a square wave about 100 that crosses the
// second every 10 rows, the second known only at both ends (every interior row is filled).
// Beside the completion, its plain version (every missing elevation found by a walk back and
// forth from its row, every crossing's duplicate looked for in the whole table), on 5,000
// rows only, after a check that both leave the same file byte for byte.
#include "CartellaLavoriBench.h"
#include "IngressoBench.h"

#include "foundation/CADGlobali.h"
#include "platform/Tabella.h"
#include "survey/base/VELFunzioniGeometria.h"
#include "survey/jobs/FunzioniDBase.h"
#include "survey/jobs/VELControlloSezioni.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELLavori.h"
#include "survey/jobs/VELModelli.h"
#include "survey/jobs/VELRicerche.h"
#include "survey/sections/computations/VELSezioniArea.h"
#include "survey/sections/computations/VELSezioniCalcola.h"

#include <QFile>
#include <benchmark/benchmark.h>

#include <cmath>
#include <map>
#include <memory>

namespace {

// A job "SZ" with two models and its section SZ_001 of `righe` rows.
CartellaLavoriBench& Lavoro(int righe) {
    // Jobs are kept by row count for the life of the process, so rows and repetitions of the same
    // size share one folder and its SZ_001.
    static std::map<int, std::unique_ptr<CartellaLavoriBench>> lavori;
    auto& lavoro = lavori[righe];
    // A job already built still has to be made current again: the folders and the job name are
    // global state, and a row of the other size may have changed them since.
    if (lavoro) {
        lavoro->Attiva();
        GlobaliLavoro.NomeLavoro = "SZ";
        return *lavoro;
    }
    lavoro = std::make_unique<CartellaLavoriBench>();
    GlobaliLavoro.NomeLavoro = "SZ";
    QString punti = lavoro->Lavori + "SZ";
    CreaLavoro(nullptr, punti);
    {
        Tabella tabella;
        tabella.Apri(punti);
        while (ContaModelliTabella(tabella) < 2)
            AggiungiModelloPunti(tabella, "SZ", true, 0, QuotaSconosciuta);
    }
    const QString sezione = lavoro->Lavori + "SZ_001.vez";
    CreaTabellaDaStruct("SINGOLA_SEZ", sezione);
    Tabella t;
    t.Apri(sezione);
    AggiungiModelloSezione(t, "SZ", 2, "SZ_001", QuotaSconosciuta);
    t.Riserva(righe);
    // Rows lie one unit apart along EST, with DPROG equal to the row index. Rows 0 to 9 have
    // QUOTA1 at 100.5, rows 10 to 19 at 99.5, and so on, so 5,000 rows make 500 blocks and 499
    // changes of side about 100.
    for (int i = 0; i < righe; ++i) {
        const int r = t.Aggiungi();
        t.ScriviReale(r, "EST", 1500000 + i);
        t.ScriviReale(r, "NORD", 5000000);
        t.ScriviReale(r, "DPROG", i);
        t.ScriviReale(r, "QUOTA1", (i / 10) % 2 ? 99.5 : 100.5);
        t.ScriviReale(r, "QUOTA2", i == 0 || i == righe - 1 ? 100 : QuotaSconosciuta);
    }
    t.Chiudi();
    return *lavoro;
}

// Gives a fresh copy of SZ_001 under another name, leaving the source untouched. The old copy is
// removed first because QFile::copy does not overwrite an existing file.
QString Copia(const CartellaLavoriBench& lavoro, const QString& nome) {
    const QString copia = lavoro.Lavori + nome + ".vez";
    QFile::remove(copia);
    QFile::copy(lavoro.Lavori + "SZ_001.vez", copia);
    return copia;
}

bool Nota(const Tabella& t, int r, const char* campo) {
    return QuotaConosciuta(t.LeggiReale(r, campo));
}

// Two positions count as the same when they print alike at the drawing's coordinate precision, so
// the comparison works on rounded values and not on raw doubles.
QString Posizione(double est, double nord) {
    const int p = StatoCAD.PrecisioneCoordinate;
    return QString::asprintf("%20.*f%20.*f", p, est, p, nord);
}

// The completion as a plain reading of it: for every row of the common stretch a walk back
// and a walk forth to the nearest rows of each model, for every crossing a walk of the whole
// table for a row at its position.
void CompletaPiano(const QString& file) {
    Tabella t;
    t.Apri(file);
    const int n = t.ContaRecord();
    // The common stretch runs from the later of the two first known rows to the earlier of the two
    // last ones. Each model needs at least one known row, since that is what stops these walks.
    int inizio = 0, fine = n - 1;
    for (const char* campo : {"QUOTA1", "QUOTA2"}) {
        int primo = 0, ultimo = n - 1;
        while (!Nota(t, primo, campo))
            ++primo;
        while (!Nota(t, ultimo, campo))
            --ultimo;
        inizio = std::max(inizio, primo);
        fine = std::min(fine, ultimo);
    }
    for (int x = inizio; x <= fine; ++x)
        for (const char* campo : {"QUOTA1", "QUOTA2"}) {
            if (Nota(t, x, campo))
                continue;
            // Elevations are written in place, so the walk back normally stops at the row just
            // filled, while the walk forth goes to the next original one. With QUOTA2 known only
            // at the ends, row 1 of 5,000 walks forth to row 4,999: about 12.5 million steps over
            // the whole section.
            int a = x - 1, b = x + 1;
            while (a >= 0 && !Nota(t, a, campo))
                --a;
            while (b < n && !Nota(t, b, campo))
                ++b;
            if (a < 0 || b >= n)
                continue;
            t.ScriviReale(x, campo,
                          CalcolaQuotaSuSegmento(t.LeggiReale(a, "EST"), t.LeggiReale(a, "NORD"),
                                                 t.LeggiReale(a, campo), t.LeggiReale(b, "EST"),
                                                 t.LeggiReale(b, "NORD"), t.LeggiReale(b, campo),
                                                 t.LeggiReale(x, "EST"), t.LeggiReale(x, "NORD")));
        }
    // Crossings are appended after row n - 1 and fine is at most n - 1, so the pairs visited here
    // stay the original neighbouring rows while the table grows.
    for (int i = inizio; i < fine; ++i) {
        const double d1 = t.LeggiReale(i, "DPROG"), d2 = t.LeggiReale(i + 1, "DPROG");
        // Two rows at the same progressive have no slope: the divisions below would be by zero.
        if (std::abs(d2 - d1) < TolleranzaGeometrica)
            continue;
        // Each model is the line m * d + q between the two rows. For rows 9 and 10, QUOTA1 falls
        // from 100.5 to 99.5, so m1 = -1 and q1 = 109.5; QUOTA2 gives m2 = 0 and q2 = 100. They
        // meet at d = (100 - 109.5) / (-1 - 0) = 9.5.
        const double m1 = (t.LeggiReale(i + 1, "QUOTA1") - t.LeggiReale(i, "QUOTA1")) / (d2 - d1);
        const double q1 = t.LeggiReale(i, "QUOTA1") - d1 * m1;
        const double m2 = (t.LeggiReale(i + 1, "QUOTA2") - t.LeggiReale(i, "QUOTA2")) / (d2 - d1);
        const double q2 = t.LeggiReale(i, "QUOTA2") - d1 * m2;
        // Parallel or coinciding lines have no single crossing.
        if (std::abs(m1 - m2) < TolleranzaGeometrica)
            continue;
        const double d = (q2 - q1) / (m1 - m2);
        // Both ends are included, so a crossing that falls exactly on a row passes here and is
        // left to the duplicate search below.
        if (d < d1 || d > d2)
            continue;
        const double w = std::abs(d2 - d1), e1 = t.LeggiReale(i, "EST"),
                     n1 = t.LeggiReale(i, "NORD");
        const double est = e1 + (d - d1) * (t.LeggiReale(i + 1, "EST") - e1) / w;
        const double nord = n1 + (d - d1) * (t.LeggiReale(i + 1, "NORD") - n1) / w;
        bool esiste = false;
        // The row count is read again at each step, so crossings already appended are searched
        // too: one on a row shared by two pairs is not added twice.
        for (int r = 0; r < t.ContaRecord() && !esiste; ++r)
            esiste =
                Posizione(t.LeggiReale(r, "EST"), t.LeggiReale(r, "NORD")) == Posizione(est, nord);
        if (esiste)
            continue;
        const int r = t.Aggiungi();
        t.ScriviTesto(r, "OP", "/");
        t.ScriviReale(r, "EST", est);
        t.ScriviReale(r, "NORD", nord);
        t.ScriviReale(r, "DPROG", d);
        // Both models get the same value from the first line, so they meet exactly at the new row;
        // in the example above, -9.5 + 109.5 = 100.
        t.ScriviReale(r, "QUOTA1", m1 * d + q1);
        t.ScriviReale(r, "QUOTA2", m1 * d + q1);
    }
    // Sorting waits until the pairs are done, because it moves the appended rows between the
    // original ones and would upset the indexes used above.
    OrdinaTabella(t, "DPROG", false);
    QStringList errori;
    ControllaSezioni(2, "SZ", t, errori, true);
    t.SalvaIntera();
    t.Chiudi();
}

QByteArray Contenuto(const QString& file) {
    QFile f(file);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// One iteration for each of five repetitions: the benchmark function is entered anew each time,
// and the reported figures are aggregates over those runs.
void DueSezioni(benchmark::internal::Benchmark* b) {
    b->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
}

void NuoviPuntiSezione(benchmark::State& stato) {
    const int righe = int(stato.range(0));
    CartellaLavoriBench& lavoro = Lavoro(righe);
    if (!IngressoBench(stato, {{lavoro.Lavori + "SZ_001.vez", righe}}))
        return;
    // Both versions start from their own copy of SZ_001 and are compared before the timed loop, so
    // a different result stops the row without a measurement.
    if (righe <= 5000) {
        CompletaPiano(Copia(lavoro, "SZ_PIANO"));
        Copia(lavoro, "SZ_002");
        CalcolaNuoviPuntiSezione("SZ_002", "QUOTA1", "QUOTA2", true, false);
        if (Contenuto(lavoro.Lavori + "SZ_002.vez") != Contenuto(lavoro.Lavori + "SZ_PIANO.vez")) {
            stato.SkipWithError("la sezione completata non è quella della versione piana");
            return;
        }
    }
    int esito = 0, risultato = 0;
    for (auto _ : stato) {
        stato.PauseTiming();
        // The completion changes its file, so each iteration needs an uncompleted copy, made with
        // the clock stopped.
        Copia(lavoro, "SZ_002");
        stato.ResumeTiming();
        esito = CalcolaNuoviPuntiSezione("SZ_002", "QUOTA1", "QUOTA2", true, false);
        stato.PauseTiming();
        Tabella t;
        t.Apri(lavoro.Lavori + "SZ_002.vez");
        // The rows beyond the starting count are the crossings added, since filling an elevation
        // adds no row.
        risultato = t.ContaRecord();
        stato.ResumeTiming();
    }
    if (esito != 0)
        stato.SkipWithError("il completamento non è riuscito");
    stato.counters["righe"] = righe;
    stato.counters["incroci"] = risultato - righe;
}
BENCHMARK(NuoviPuntiSezione)->Apply(DueSezioni)->ReportAggregatesOnly();

void NuoviPuntiSezionePiano(benchmark::State& stato) {
    const int righe = int(stato.range(0));
    CartellaLavoriBench& lavoro = Lavoro(righe);
    if (!IngressoBench(stato, {{lavoro.Lavori + "SZ_001.vez", righe}}))
        return;
    for (auto _ : stato) {
        stato.PauseTiming();
        const QString copia = Copia(lavoro, "SZ_PIANO");
        stato.ResumeTiming();
        // The time covers opening, completing, sorting and saving the table, but not making the
        // copy.
        CompletaPiano(copia);
    }
    stato.counters["righe"] = righe;
}
BENCHMARK(NuoviPuntiSezionePiano)
    ->Arg(5000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly();

// Both area methods on the section completed with its crossings.
void AreaSezione(benchmark::State& stato, bool quotaRiferimento) {
    const int righe = int(stato.range(0));
    CartellaLavoriBench& lavoro = Lavoro(righe);
    if (!IngressoBench(stato, {{lavoro.Lavori + "SZ_001.vez", righe}}))
        return;
    // The completed section is made once for each size.
    if (!QFile::exists(lavoro.Lavori + "SZ_003.vez")) {
        // SZ_003 stays in the job folder of its size, so both area methods and all their
        // repetitions start from the same completed section.
        Copia(lavoro, "SZ_003");
        CalcolaNuoviPuntiSezione("SZ_003", "QUOTA1", "QUOTA2", true, false);
    }
    int esito = 0;
    for (auto _ : stato) {
        stato.PauseTiming();
        // Each iteration works on a new SZ_004, so nothing a run writes to it reaches the next one
        // or SZ_003.
        QFile::remove(lavoro.Lavori + "SZ_004.vez");
        QFile::copy(lavoro.Lavori + "SZ_003.vez", lavoro.Lavori + "SZ_004.vez");
        stato.ResumeTiming();
        esito = quotaRiferimento ? CalcolaAreaSezioneQuotaRif("SZ_004", "QUOTA1", "QUOTA2", 0, 90)
                                 : CalcolaAreaSezioneTrapezi("SZ_004", "QUOTA1", "QUOTA2", 0);
    }
    if (esito != 0)
        stato.SkipWithError("il calcolo dell'area non è riuscito");
    stato.counters["righe"] = righe;
}
// The captured flag chooses the method, giving two separately named rows over the same two sizes.
BENCHMARK_CAPTURE(AreaSezione, Trapezi, false)->Apply(DueSezioni)->ReportAggregatesOnly();
BENCHMARK_CAPTURE(AreaSezione, QuotaRiferimento, true)->Apply(DueSezioni)->ReportAggregatesOnly();

} // namespace
