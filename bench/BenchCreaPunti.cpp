// "PUNTI SU POLILINEA" on a polyline of 500 vertices into a job of 10,000 points and of 5,000
// vertices into one of 100,000: every vertex snapped, named with the first free name,
// stored and marked in the drawing, the table held once for the whole run. Before anything
// is timed the result is checked: one new point per vertex, named V1, V2 ...
#include "CartellaLavoriBench.h"
#include "DisegnoBench.h"
#include "IngressoBench.h"
#include "cad/kinds/CADFunzioniLinea.h"
#include "foundation/CADGlobali.h"
#include "platform/Interfaccia.h"
#include "platform/InterfacciaScriptata.h"
#include "platform/Tabella.h"
#include "survey/jobs/FunzioniDBase.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/points/VELPunto.h"

#include <QFile>
#include <benchmark/benchmark.h>

#include <map>

namespace {

CartellaLavoriBench& Cartelle() {
    static CartellaLavoriBench cartelle;
    return cartelle;
}

QString File(const QString& lavoro, const char* estensione = ".vew") {
    return Cartelle().Lavori + lavoro + estensione;
}

// Points "P<i>" on a grid of 1 m away from the polyline; the job in the jobs archive.
const QString& Lavoro(int n) {
    static std::map<int, QString> fatti;
    if (const auto f = fatti.find(n); f != fatti.end())
        return f->second;
    Cartelle().Attiva();
    const QString lavoro = "CP" + QString::number(n);
    CreaTabellaDaStruct("PUNTI", File(lavoro));
    CreaTabellaDaStruct("CONTORNI", File(lavoro, ".vec"));
    Tabella punti;
    punti.Apri(File(lavoro));
    punti.Riserva(n);
    for (int i = 0; i < n; ++i) {
        const int r = punti.Aggiungi();
        punti.ScriviTesto(r, "NUM", "P" + QString::number(i));
        punti.ScriviReale(r, "EST", X0Bench + 10000 + i % 1000);
        punti.ScriviReale(r, "NORD", Y0Bench + i / 1000);
        punti.ScriviReale(r, "QUOTA1", 100);
    }
    punti.Chiudi();
    QFile::copy(File(lavoro), File(lavoro, ".originale"));
    return fatti[n] = lavoro;
}

void Prepara(const QString& lavoro, int vertici) {
    QFile::remove(File(lavoro));
    QFile::copy(File(lavoro, ".originale"), File(lavoro));
    DisegnoVuotoBench(size_t(vertici) * 3 + 10);
    CreaTestaPolilinea({.Marca = 1});
    for (int i = 0; i < vertici; ++i)
        AggiungiVerticePolilinea(X0Bench + 0.7 * i, Y0Bench + (i % 2) * 3.1, 0, 0,
                                 int(StatoCAD.ListaEntita.size()), {.Marca = 1});
    StatoCAD.ContatoreSelezionati = 1;
}

SceltePunto Scelte() {
    SceltePunto s;
    s.Prefisso = "V";
    s.TuttiModelli = true;
    s.Quota = 5;
    return s;
}

bool Giusto(const QString& lavoro, int n, int vertici) {
    Tabella punti;
    if (!punti.Apri(File(lavoro)) || punti.ContaRecord() != n + vertici)
        return false;
    for (int k = 0; k < vertici; ++k)
        if (punti.LeggiTesto(n + k, "NUM").trimmed() != "V" + QString::number(k + 1))
            return false;
    return true;
}

void CreaPuntiSuPolilinea(benchmark::State& stato) {
    InterfacciaScriptata ui;
    Interfaccia* prima = &UI();
    ImpostaInterfaccia(&ui);
    const int n = int(stato.range(0)), vertici = n / 20;
    const QString& lavoro = Lavoro(n);
    Cartelle().Attiva();
    if (!IngressoBench(stato, {{File(lavoro, ".originale"), n}})) {
        ImpostaInterfaccia(prima);
        return;
    }
    GlobaliLavoro.NomeLavoro = lavoro;
    Prepara(lavoro, vertici);
    AvviaCreaPuntiSuPolilinee(Scelte());
    if (!Giusto(lavoro, n, vertici) || !ui.Messaggi.isEmpty())
        stato.SkipWithError("i punti dei vertici non sono quelli attesi");
    for (auto _ : stato) {
        stato.PauseTiming();
        Prepara(lavoro, vertici);
        stato.ResumeTiming();
        AvviaCreaPuntiSuPolilinee(Scelte());
    }
    stato.counters["punti"] = n;
    stato.counters["vertici"] = vertici;
    ImpostaInterfaccia(prima);
}
BENCHMARK(CreaPuntiSuPolilinea)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

} // namespace
