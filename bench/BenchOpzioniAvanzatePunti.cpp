// The advanced point tools on large jobs, each beside one read and one whole rewrite of the
// tables it involves: the least any such tool must do.
// - The sum of a job of n points (half of them at positions of the current job's points) and
//   5,000 lines into a current job of n points, the lines' ends found among the points; the
//   current job's points and lines written together. n = 10,000 and 100,000. Beside it the
//   read and rewrite of the tables as the sum finds them, and as it leaves them (its write
//   holds half as many points again, and the lines).
// - The calibration of 100,000 points on a reference measured every 1,000 points, and the
//   deletion by an East range, alternate points and near points of the same job.
// Before anything is timed the results are checked.
#include "CartellaLavoriBench.h"
#include "IngressoBench.h"
#include "platform/Interfaccia.h"
#include "platform/InterfacciaScriptata.h"
#include "platform/Tabella.h"
#include "survey/jobs/FunzioniDBase.h"
#include "survey/jobs/VELTransazioneLavoro.h"
#include "survey/points/VELEditaInputPuntiAscii.h"
#include "survey/points/VELOpzioniAvanzatePunti.h"

#include <QFile>
#include <benchmark/benchmark.h>

#include <limits>
#include <malloc.h>
#include <map>

namespace {

CartellaLavoriBench& CartelleOpzioni() {
    static CartellaLavoriBench cartelle;
    return cartelle;
}

QString FileOpzioni(const QString& lavoro, const char* estensione) {
    return CartelleOpzioni().Lavori + lavoro + estensione;
}

QString OriginaleOpzioni(const QString& lavoro, const char* estensione) {
    return CartelleOpzioni().Programma + lavoro + estensione;
}

// n points on a 1000-wide grid from `primo`; every 1,000th described "BM"; `linee` lines from
// each point to the next.
void ScriviPuntiOpzioni(const QString& lavoro, int n, int primo, int linee) {
    CreaTabellaDaStruct("PUNTI", FileOpzioni(lavoro, ".vew"));
    CreaTabellaDaStruct("CONTORNI", FileOpzioni(lavoro, ".vec"));
    Tabella punti, contorni;
    punti.Apri(FileOpzioni(lavoro, ".vew"));
    punti.Riserva(n);
    const auto est = [](int i) { return 1500000.0 + i % 1000; };
    const auto nord = [](int i) { return 5000000.0 + i / 1000; };
    for (int i = 0; i < n; ++i) {
        const int r = punti.Aggiungi();
        punti.ScriviTesto(r, "NUM", lavoro.left(1) + QString::number(primo + i));
        punti.ScriviReale(r, "EST", est(primo + i));
        punti.ScriviReale(r, "NORD", nord(primo + i));
        punti.ScriviReale(r, "QUOTA1", 100 + i % 97 * 0.01 + (i % 1000 == 0 ? i * 1e-6 : 0));
        punti.ScriviTesto(r, "DESCRIZION", i % 1000 == 0 ? "BM" : "");
    }
    punti.Chiudi();
    contorni.Apri(FileOpzioni(lavoro, ".vec"));
    for (int i = 0; i < linee; ++i) {
        const int r = contorni.Aggiungi();
        contorni.ScriviTesto(r, "PA", lavoro.left(1) + QString::number(primo + i));
        contorni.ScriviTesto(r, "PB", lavoro.left(1) + QString::number(primo + i + 1));
        contorni.ScriviTesto(r, "TPL", "D");
        contorni.ScriviTesto(r, "QUOTA", "QUOTA1");
        contorni.ScriviReale(r, "XA", est(primo + i));
        contorni.ScriviReale(r, "YA", nord(primo + i));
        contorni.ScriviReale(r, "XB", est(primo + i + 1));
        contorni.ScriviReale(r, "YB", nord(primo + i + 1));
    }
    contorni.Chiudi();
    for (const char* e : {".vew", ".vec"})
        QFile::copy(FileOpzioni(lavoro, e), OriginaleOpzioni(lavoro, e));
}

// The current job "C<n>" and the job to add "S<n>", whose second half lies on the first's.
const QString& CoppiaLavori(int n) {
    static std::map<int, QString> fatte;
    if (const auto f = fatte.find(n); f != fatte.end())
        return f->second;
    CartelleOpzioni().Attiva();
    const QString nome = QString::number(n);
    ScriviPuntiOpzioni("C" + nome, n, 0, 0);
    // The job to add starts half-way through the current one: positions n/2 .. 3n/2.
    ScriviPuntiOpzioni("S" + nome, n, n / 2, 5000);
    return fatte[n] = nome;
}

// Both jobs as every run starts from them: n points each, the job to add with its 5,000 lines.
bool CoppiaIntera(benchmark::State& stato, const QString& nome, int n) {
    return IngressoBench(stato, {{OriginaleOpzioni("C" + nome, ".vew"), n},
                                 {OriginaleOpzioni("C" + nome, ".vec"), 0},
                                 {OriginaleOpzioni("S" + nome, ".vew"), n},
                                 {OriginaleOpzioni("S" + nome, ".vec"), 5000}});
}

void RipristinaOpzioni(const QString& lavoro) {
    for (const char* e : {".vew", ".vec"}) {
        QFile::remove(FileOpzioni(lavoro, e));
        QFile::copy(OriginaleOpzioni(lavoro, e), FileOpzioni(lavoro, e));
    }
}

const std::vector<RigaSomma> RigheBench = {{"QUOTA1", "NOTA1", "QUOTA1", "NOTA1"}};

bool Somma(const QString& nome, EsitoSommaLinee* esito = nullptr) {
    Tabella punti, linee, altra, altreLinee;
    if (!punti.Apri(FileOpzioni("C" + nome, ".vew")) ||
        !linee.Apri(FileOpzioni("C" + nome, ".vec")) ||
        !altra.Apri(FileOpzioni("S" + nome, ".vew")) ||
        !altreLinee.Apri(FileOpzioni("S" + nome, ".vec")))
        return false;
    IndicePosizioniPunti indice(punti, altra.ContaRecord());
    if (!SommaPunti(punti, altra, RigheBench, indice))
        return false;
    const EsitoSommaLinee copiate = SommaLinee(linee, punti, altreLinee, RigheBench, indice);
    if (esito)
        *esito = copiate;
    TransazioneLavoro transazione("C" + nome, "Somma di piani quotati");
    transazione.Aggiungi(punti);
    transazione.Aggiungi(linee);
    return transazione.Conferma();
}

// The yardstick of the sum: the four tables read, the current job's two written together.
// `corrente` names the current job: "C", as the sum finds it, or "R", the same job as the
// sum leaves it (half as many points again, and the 5,000 lines), so that the write is as
// large as the one the sum must make.
bool LeggiERiscriviSomma(const QString& nome, const QString& corrente = "C") {
    Tabella punti, linee, altra, altreLinee;
    if (!punti.Apri(FileOpzioni(corrente + nome, ".vew")) ||
        !linee.Apri(FileOpzioni(corrente + nome, ".vec")) ||
        !altra.Apri(FileOpzioni("S" + nome, ".vew")) ||
        !altreLinee.Apri(FileOpzioni("S" + nome, ".vec")))
        return false;
    TransazioneLavoro transazione(corrente + nome, "Somma di piani quotati");
    transazione.Aggiungi(punti);
    transazione.Aggiungi(linee);
    return transazione.Conferma();
}

bool SommaGiusta(const QString& nome, int n, const EsitoSommaLinee& esito) {
    Tabella punti, linee;
    return punti.Apri(FileOpzioni("C" + nome, ".vew")) && punti.ContaRecord() == n + n / 2 &&
           linee.Apri(FileOpzioni("C" + nome, ".vec")) && linee.ContaRecord() == 5000 &&
           esito.Copiate == 5000 && esito.Saltate.isEmpty() &&
           // the first line's first end is a point both jobs hold: the current job's name.
           linee.LeggiTesto(0, "PA") == "C" + QString::number(n / 2);
}

// Freed memory stays with the process, so that every timed round, after the untimed one
// that checks the results, finds its memory already mapped. Otherwise the sum, whose peak
// is larger, has its memory given back to the system after each round and faulted in
// afresh (the tables' reads included), while the smaller yardsticks reuse theirs.
void MemoriaMappata() {
    mallopt(M_TRIM_THRESHOLD, std::numeric_limits<int>::max());
    mallopt(M_MMAP_MAX, 0);
}

template <typename Operazione> void MisuraSomma(benchmark::State& stato, Operazione operazione) {
    MemoriaMappata();
    InterfacciaScriptata ui;
    Interfaccia* prima = &UI();
    ImpostaInterfaccia(&ui);
    const int n = int(stato.range(0));
    const QString& nome = CoppiaLavori(n);
    CartelleOpzioni().Attiva();
    if (!CoppiaIntera(stato, nome, n)) {
        ImpostaInterfaccia(prima);
        return;
    }
    RipristinaOpzioni("C" + nome);
    EsitoSommaLinee esito;
    if (!Somma(nome, &esito) || !SommaGiusta(nome, n, esito) || !ui.Messaggi.isEmpty())
        stato.SkipWithError("la somma non dà i punti e le linee attesi");
    // The job as the sum left it, for the yardstick of the sum's write.
    for (const char* e : {".vew", ".vec"}) {
        QFile::remove(FileOpzioni("R" + nome, e));
        QFile::copy(FileOpzioni("C" + nome, e), FileOpzioni("R" + nome, e));
    }
    for (auto _ : stato) {
        stato.PauseTiming();
        RipristinaOpzioni("C" + nome);
        stato.ResumeTiming();
        if (!operazione(nome))
            stato.SkipWithError("operazione fallita");
    }
    stato.counters["punti"] = n;
    ImpostaInterfaccia(prima);
}

void SommaPianiQuotati(benchmark::State& stato) {
    MisuraSomma(stato, [](const QString& nome) { return Somma(nome); });
}
BENCHMARK(SommaPianiQuotati)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(5);

void LetturaERiscritturaSomma(benchmark::State& stato) {
    MisuraSomma(stato, [](const QString& nome) { return LeggiERiscriviSomma(nome); });
}
BENCHMARK(LetturaERiscritturaSomma)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

void LetturaERiscritturaRisultatoSomma(benchmark::State& stato) {
    MisuraSomma(stato, [](const QString& nome) { return LeggiERiscriviSomma(nome, "R"); });
}
BENCHMARK(LetturaERiscritturaRisultatoSomma)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

// ---- Calibration and deletion on one job -------------------------------------------------

bool Calibra(const QString& nome) {
    Tabella punti;
    return punti.Apri(FileOpzioni("C" + nome, ".vew")) && CalibraPunti(punti, {"QUOTA1"}) &&
           punti.SalvaIntera();
}

bool CancellaPerCriteri(const QString& nome) {
    Tabella punti;
    if (!punti.Apri(FileOpzioni("C" + nome, ".vew")))
        return false;
    CriteriCancellazionePunti c;
    c.Est = true;
    c.IntervalloEst = {1500100, 1500199};
    c.Alternati = true;
    c.Vicini = true;
    c.Distanza = 0.5;
    std::vector<bool> elimina;
    if (!SelezionaPuntiDaCancellare(punti, c, elimina))
        return false;
    for (int r = 0; r < int(elimina.size()); ++r)
        if (elimina[size_t(r)])
            punti.Cancella(r);
    return punti.Compatta();
}

bool LeggiERiscriviPunti(const QString& nome) {
    Tabella punti;
    return punti.Apri(FileOpzioni("C" + nome, ".vew")) && punti.SalvaIntera();
}

// The calibration corrects the first point, the deletion takes 50 of every 1,000.
bool RisultatiPuntiGiusti(const QString& nome) {
    RipristinaOpzioni("C" + nome);
    {
        Tabella prova;
        if (!Calibra(nome) || !prova.Apri(FileOpzioni("C" + nome, ".vew")) ||
            prova.LeggiReale(0, "QUOTA1") == 100)
            return false;
    }
    RipristinaOpzioni("C" + nome);
    Tabella prova;
    return CancellaPerCriteri(nome) && prova.Apri(FileOpzioni("C" + nome, ".vew")) &&
           prova.ContaRecord() == 100000 - 100 * 50;
}

template <typename Operazione> void MisuraPunti(benchmark::State& stato, Operazione operazione) {
    MemoriaMappata();
    InterfacciaScriptata ui;
    Interfaccia* prima = &UI();
    ImpostaInterfaccia(&ui);
    const QString& nome = CoppiaLavori(100000);
    CartelleOpzioni().Attiva();
    if (!CoppiaIntera(stato, nome, 100000)) {
        ImpostaInterfaccia(prima);
        return;
    }
    RipristinaOpzioni("C" + nome);
    if (!RisultatiPuntiGiusti(nome) || !ui.Messaggi.isEmpty())
        stato.SkipWithError("calibrazione o cancellazione non danno i punti attesi");
    for (auto _ : stato) {
        stato.PauseTiming();
        RipristinaOpzioni("C" + nome);
        stato.ResumeTiming();
        if (!operazione(nome))
            stato.SkipWithError("operazione fallita");
    }
    stato.counters["punti"] = 100000;
    ImpostaInterfaccia(prima);
}

void CalibrazionePunti(benchmark::State& stato) {
    MisuraPunti(stato, Calibra);
}
BENCHMARK(CalibrazionePunti)->Unit(benchmark::kMillisecond)->Iterations(5);

void CancellazionePerCriteri(benchmark::State& stato) {
    MisuraPunti(stato, CancellaPerCriteri);
}
BENCHMARK(CancellazionePerCriteri)->Unit(benchmark::kMillisecond)->Iterations(5);

void LetturaERiscritturaPunti(benchmark::State& stato) {
    MisuraPunti(stato, LeggiERiscriviPunti);
}
BENCHMARK(LetturaERiscritturaPunti)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
