// The model tools on volume triangles. Projection in place and fusion of two models of 10,000
// and 100,000 triangles over one square, from points of their own, beside the volume engine on
// the same pair: the look-ups of points and pieces are indexed, so ten times the triangles
// should cost little more than ten times the time, and the fusion stay within a few times the
// engine. The deletion of cut-only triangles and the regeneration of models on a table of
// 1,000,000 rows, beside one plain read and rewrite of the job's tables.
#include "CartellaLavoriBench.h"
#include "IngressoBench.h"
#include "platform/Interfaccia.h"
#include "platform/InterfacciaScriptata.h"
#include "platform/Tabella.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELImpostaLavoro.h"
#include "survey/jobs/VELLavori.h"
#include "survey/jobs/VELModelli.h"
#include "survey/volumes/PezziVolume.h"
#include "survey/volumes/VELVolumiCancTriang.h"
#include "survey/volumes/VELVolumiOpzAvRigenModelli.h"
#include "survey/volumes/VELVolumiOpzAvScomponiTri.h"

#include <QFile>
#include <benchmark/benchmark.h>

#include <cmath>
#include <functional>
#include <map>
#include <memory>

namespace {

const QString LavoroModelli = QStringLiteral("CAVA");

QString FileModelli(const char* estensione) {
    return GlobaliLavoro.CartellaLavori + LavoroModelli + estensione;
}

// The interface that answers and records, for the run of one benchmark.
struct InterfacciaBench {
    InterfacciaBench() : Prima(&UI()) { ImpostaInterfaccia(&Ui); }
    ~InterfacciaBench() { ImpostaInterfaccia(Prima); }
    InterfacciaScriptata Ui;
    Interfaccia* Prima;
};

struct Superficie {
    int Celle;        // cells a side of the square
    QString Prefisso; // of its points' names
    std::function<double(double, double)> Quota;
};

// A model as a grid over [0, 1000]^2, each cell two triangles, with `volumi` its cut (x above
// the middle) or fill.
void ScriviModello(Tabella& punti, Tabella& triangoli, int modello, const Superficie& s,
                   bool volumi) {
    const double passo = 1000.0 / s.Celle;
    const QString colonna = QStringLiteral("QUOTA%1").arg(modello);
    const auto nome = [&](int i, int j) { return s.Prefisso + QString::number(i * 10000 + j); };
    for (int i = 0; i <= s.Celle; ++i)
        for (int j = 0; j <= s.Celle; ++j) {
            const int r = punti.Aggiungi();
            punti.ScriviTesto(r, "NUM", nome(i, j));
            punti.ScriviReale(r, "EST", i * passo);
            punti.ScriviReale(r, "NORD", j * passo);
            punti.ScriviReale(r, "QUOTA1",
                              modello == 1 ? s.Quota(i * passo, j * passo) : QuotaSconosciuta);
            punti.ScriviReale(r, "QUOTA2",
                              modello == 2 ? s.Quota(i * passo, j * passo) : QuotaSconosciuta);
        }
    const auto triangolo = [&](int i0, int j0, int i1, int j1, int i2, int j2) {
        const int r = triangoli.Aggiungi();
        const int ii[3] = {i0, i1, i2}, jj[3] = {j0, j1, j2};
        const char* v[3] = {"A", "B", "C"};
        for (int k = 0; k < 3; ++k) {
            const double x = ii[k] * passo, y = jj[k] * passo;
            triangoli.ScriviTesto(r, QStringLiteral("VERTICE_") + v[k], nome(ii[k], jj[k]));
            triangoli.ScriviReale(r, QStringLiteral("X") + v[k], x);
            triangoli.ScriviReale(r, QStringLiteral("Y") + v[k], y);
            triangoli.ScriviReale(r, QStringLiteral("Z") + v[k], s.Quota(x, y));
        }
        triangoli.ScriviTesto(r, "QUOTA", colonna);
        if (volumi)
            triangoli.ScriviReale(r, i0 * 2 >= s.Celle ? "STERRO" : "RIPORTO",
                                  i0 * 2 >= s.Celle ? -1.5 : 1.5);
    };
    for (int i = 0; i < s.Celle; ++i)
        for (int j = 0; j < s.Celle; ++j) {
            triangolo(i, j, i + 1, j, i + 1, j + 1);
            triangolo(i, j, i + 1, j + 1, i, j + 1);
        }
}

// The job CAVA with the two models; its points and triangles kept aside as the originals of
// every run, and seen in them before anything is timed.
bool PreparaModelli(benchmark::State& stato, CartellaLavoriBench& cartelle, const Superficie& s1,
                    const Superficie& s2, bool volumi) {
    cartelle.Attiva();
    GlobaliLavoro.NomeLavoro = LavoroModelli;
    QString percorso = cartelle.Lavori + LavoroModelli;
    CreaLavoro(nullptr, percorso);
    Tabella punti, triangoli;
    punti.Apri(FileModelli(".vew"));
    AggiungiModelloPunti(punti, LavoroModelli, true, 2, QuotaSconosciuta);
    triangoli.Apri(FileModelli(".vet"));
    ScriviModello(punti, triangoli, 1, s1, volumi);
    ScriviModello(punti, triangoli, 2, s2, volumi);
    punti.Chiudi();
    triangoli.Chiudi();
    // The points table under the name CreaLavoro gives it, upper case.
    for (const char* e : {".VEW", ".vet"})
        QFile::copy(FileModelli(e), cartelle.Programma + "originale" + e);
    const auto nodi = [](const Superficie& s) { return (s.Celle + 1) * (s.Celle + 1); };
    const auto facce = [](const Superficie& s) { return 2 * s.Celle * s.Celle; };
    return IngressoBench(stato, {{cartelle.Programma + "originale.VEW", nodi(s1) + nodi(s2)},
                                 {cartelle.Programma + "originale.vet", facce(s1) + facce(s2)}});
}

void RimettiModelli(const CartellaLavoriBench& cartelle) {
    for (const char* e : {".VEW", ".vet"}) {
        QFile::remove(FileModelli(e));
        QFile::copy(cartelle.Programma + "originale" + e, FileModelli(e));
    }
}

// Two models of about `triangoli` triangles each over one square, from different points,
// crossing each other.
bool PreparaCoppia(benchmark::State& stato, CartellaLavoriBench& cartelle) {
    const int celle = int(std::lround(std::sqrt(double(stato.range(0)) / 2.0)));
    return PreparaModelli(stato, cartelle,
                          {celle, "A", [](double x, double) { return 100 + 0.01 * x; }},
                          {celle + 3, "B", [](double, double y) { return 105 - 0.01 * y; }}, false);
}

void ProiezioneNelLavoro(benchmark::State& stato) {
    InterfacciaBench ui;
    CartellaLavoriBench cartelle;
    if (!PreparaCoppia(stato, cartelle))
        return;
    for (auto _ : stato) {
        stato.PauseTiming();
        RimettiModelli(cartelle);
        stato.ResumeTiming();
        if (ProiettaModelli("QUOTA1", "QUOTA2", 2) != ProiezioneFatta)
            stato.SkipWithError("proiezione non fatta");
    }
    stato.counters["triangoli"] = double(stato.range(0));
}
BENCHMARK(ProiezioneNelLavoro)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void FusioneModelli(benchmark::State& stato) {
    InterfacciaBench ui;
    CartellaLavoriBench cartelle;
    if (!PreparaCoppia(stato, cartelle))
        return;
    for (auto _ : stato) {
        ui.Ui.Risposte.enqueue(IDNO);
        if (ProiettaModelliScelti({"FUS", "QUOTA1", "QUOTA2"}, 1) != ProiezioneFatta)
            stato.SkipWithError("fusione non fatta");
        stato.PauseTiming();
        RimuoviLavoro("FUS");
        stato.ResumeTiming();
    }
    stato.counters["triangoli"] = double(stato.range(0));
}
BENCHMARK(FusioneModelli)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The yardstick of both: the volume engine on the same pair.
void MotoreSullaCoppia(benchmark::State& stato) {
    InterfacciaBench ui;
    CartellaLavoriBench cartelle;
    if (!PreparaCoppia(stato, cartelle))
        return;
    PezziVolume pezzi;
    for (auto _ : stato)
        if (CalcolaVolumiTraModelli("QUOTA1", "QUOTA2", LavoroModelli, nullptr, {}, {}, pezzi) != 0)
            stato.SkipWithError("volumi non calcolati");
    stato.counters["triangoli"] = double(stato.range(0));
}
BENCHMARK(MotoreSullaCoppia)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// 1,000,000 rows: two twin models of 500,000 triangles, cut where x > 500, fill elsewhere.
bool PreparaMilione(benchmark::State& stato, CartellaLavoriBench& cartelle) {
    const auto quota = [](double x, double) { return 100 + 0.01 * x; };
    return PreparaModelli(stato, cartelle, {500, "P", quota}, {500, "P", quota}, true);
}

void CancellaSoloSterro(benchmark::State& stato) {
    InterfacciaBench ui;
    CartellaLavoriBench cartelle;
    if (!PreparaMilione(stato, cartelle))
        return;
    for (auto _ : stato) {
        stato.PauseTiming();
        RimettiModelli(cartelle);
        stato.ResumeTiming();
        ui.Ui.Risposte.enqueue(IDYES);
        if (CancellaTriangoli(-1, {"QUOTA1", 1}) != CancTriFatta)
            stato.SkipWithError("triangoli non cancellati");
    }
}
BENCHMARK(CancellaSoloSterro)->Unit(benchmark::kMillisecond)->Iterations(3);

void RigeneraInviluppo(benchmark::State& stato) {
    InterfacciaBench ui;
    CartellaLavoriBench cartelle;
    if (!PreparaMilione(stato, cartelle))
        return;
    for (auto _ : stato) {
        ui.Ui.Risposte.enqueue(IDNO);
        if (RigeneraModelli({"RIGEN", "QUOTA1", "QUOTA2", 0}) != 0)
            stato.SkipWithError("modelli non rigenerati");
        stato.PauseTiming();
        RimuoviLavoro("RIGEN");
        stato.ResumeTiming();
    }
}
BENCHMARK(RigeneraInviluppo)->Unit(benchmark::kMillisecond)->Iterations(3);

// The yardstick: the job's tables, the triangles' 1,000,000 rows and the points, each read
// and written back whole.
void LeggiRiscriviMilione(benchmark::State& stato) {
    CartellaLavoriBench cartelle;
    if (!PreparaMilione(stato, cartelle))
        return;
    for (auto _ : stato)
        for (const char* e : {".vet", ".vew"}) {
            Tabella t;
            if (!t.Apri(FileModelli(e)) || !t.SalvaIntera() || !t.Chiudi())
                stato.SkipWithError("tabella non riscritta");
        }
}
BENCHMARK(LeggiRiscriviMilione)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
