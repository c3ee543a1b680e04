// The section check in mode 1 (the rows name job points) on the profile of a whole points
// archive: sections of 5,000 and 50,000 rows over as many points. The check finds each name
// through an index of the points' names; beside it, the walk of the points table for every
// row that the index replaced (5,000 rows only: at 50,000 it runs for minutes), after a check
// that both give the same row for every name (for every 100th name at 50,000).
#include "CartellaLavoriBench.h"
#include "IngressoBench.h"

#include "platform/Percorsi.h"
#include "platform/Tabella.h"
#include "survey/jobs/FunzioniDBase.h"
#include "survey/jobs/VELControlloDati.h"
#include "survey/jobs/VELControlloSezioni.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELLavori.h"
#include "survey/jobs/VELRicerche.h"

#include <QFile>
#include <benchmark/benchmark.h>

#include <map>
#include <memory>

namespace {

// A job "AP" of `righe` points along a gentle curve, with their names in lower and upper
// case and blanks around, and its profile section AP_001 naming every point in order.
CartellaLavoriBench& Lavoro(int righe) {
    static std::map<int, std::unique_ptr<CartellaLavoriBench>> lavori;
    auto& lavoro = lavori[righe];
    if (lavoro) {
        lavoro->Attiva();
        return *lavoro;
    }
    lavoro = std::make_unique<CartellaLavoriBench>();
    QString punti = lavoro->Lavori + "AP";
    CreaLavoro(nullptr, punti);
    Tabella tabella;
    tabella.Apri(punti);
    tabella.Riserva(righe);
    for (int i = 0; i < righe; ++i) {
        const int r = tabella.Aggiungi();
        tabella.ScriviTesto(r, "NUM", (i % 2 ? " p" : "P") + QString::number(i + 1));
        tabella.ScriviReale(r, "EST", 1500000 + i * 2.0);
        tabella.ScriviReale(r, "NORD", 5000000 + (i % 50) * 0.5);
        tabella.ScriviReale(r, "QUOTA1", 100 + (i % 97) * 0.01);
    }
    tabella.Chiudi();
    CreaTabellaDaStruct("SINGOLA_SEZ", lavoro->Lavori + "AP_001.vez");
    Tabella sezione;
    sezione.Apri(lavoro->Lavori + "AP_001.vez");
    sezione.Riserva(righe);
    for (int i = 0; i < righe; ++i)
        sezione.ScriviTesto(sezione.Aggiungi(), "PUNTOBC", "P" + QString::number(i + 1));
    sezione.Chiudi();
    return *lavoro;
}

void DueProfili(benchmark::internal::Benchmark* b) {
    b->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(7);
}

// The index and the walk give the same row for the names checked.
bool StesseRighe(int righe, int passo) {
    CartellaLavoriBench& lavoro = Lavoro(righe);
    Tabella punti, sezione;
    punti.Apri(RisolviPercorso(lavoro.Lavori + "AP.vew"));
    sezione.Apri(lavoro.Lavori + "AP_001.vez");
    std::vector<QString> nomi(size_t(punti.ContaRecord()));
    for (int r = 0; r < punti.ContaRecord(); ++r)
        nomi[size_t(r)] = NomeNormalizzato(punti.LeggiTesto(r, "NUM"));
    const ElencoPunti elenco(nomi);
    for (int r = 0; r < sezione.ContaRecord(); r += passo) {
        const QString nome = NomeNormalizzato(sezione.LeggiTesto(r, "PUNTOBC"));
        if (elenco.Cerca(nome) != CercaRigaPuntoNormalizzato(punti, nome))
            return false;
    }
    return true;
}

void ControlloSezioneDaPunti(benchmark::State& stato) {
    const int righe = int(stato.range(0));
    CartellaLavoriBench& lavoro = Lavoro(righe);
    if (!IngressoBench(stato,
                       {{lavoro.Lavori + "AP.vew", righe}, {lavoro.Lavori + "AP_001.vez", righe}}))
        return;
    if (!StesseRighe(righe, righe > 5000 ? 100 : 1)) {
        stato.SkipWithError("l'indice dei nomi non dà le righe della ricerca lineare");
        return;
    }
    const QString copia = lavoro.Lavori + "AP_002.vez";
    int esito = 0;
    for (auto _ : stato) {
        stato.PauseTiming();
        QFile::remove(copia);
        QFile::copy(lavoro.Lavori + "AP_001.vez", copia);
        Tabella sezione;
        sezione.Apri(copia);
        QStringList errori;
        stato.ResumeTiming();
        esito = ControllaSezioni(1, "AP", sezione, errori, true);
        sezione.Chiudi();
    }
    if (esito != 0)
        stato.SkipWithError("il controllo non ha trovato tutti i punti");
    stato.counters["righe"] = righe;
}
BENCHMARK(ControlloSezioneDaPunti)->Apply(DueProfili)->ReportAggregatesOnly();

// What the index replaced: each row's name looked for by a walk of the points table.
void RicercaLineareDeiNomi(benchmark::State& stato) {
    const int righe = int(stato.range(0));
    CartellaLavoriBench& lavoro = Lavoro(righe);
    if (!IngressoBench(stato,
                       {{lavoro.Lavori + "AP.vew", righe}, {lavoro.Lavori + "AP_001.vez", righe}}))
        return;
    Tabella punti, sezione;
    punti.Apri(RisolviPercorso(lavoro.Lavori + "AP.vew"));
    sezione.Apri(lavoro.Lavori + "AP_001.vez");
    int trovati = 0;
    for (auto _ : stato) {
        trovati = 0;
        for (int r = 0; r < sezione.ContaRecord(); ++r)
            trovati += CercaRigaPuntoNormalizzato(punti, sezione.LeggiTesto(r, "PUNTOBC")) >= 0;
    }
    if (trovati != righe)
        stato.SkipWithError("la ricerca lineare non ha trovato tutti i punti");
    stato.counters["righe"] = righe;
}
BENCHMARK(RicercaLineareDeiNomi)
    ->Arg(5000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly();

} // namespace
