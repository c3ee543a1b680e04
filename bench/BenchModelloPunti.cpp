// The points editor's grid model on 100,000 points (three models with notes), beside opening
// and reading the table, the reference it must stay far below:
// - the cells of one screen (40 rows, every column, the roles the grid asks for) at rows 0,
//   50,000 and 99,960: any screen costs about the first one, as only those rows are read;
// - one cell typed and written: one record saved, never the whole table;
// - a row inserted at the middle, beside the same on 10,000 points: the rows after it move
//   once, so ten times the points cost about ten times as much.
#include "CartellaLavoriBench.h"
#include "IngressoBench.h"

#include "foundation/CADGlobali.h"
#include "platform/Tabella.h"
#include "survey/jobs/FunzioniDBase.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELModelli.h"
#include "survey/points/ModelloPunti.h"

#include <QFile>
#include <benchmark/benchmark.h>

#include <map>
#include <memory>

namespace {

constexpr int RigheSchermata = 40;

CartellaLavoriBench& Cartella() {
    static CartellaLavoriBench cartella;
    cartella.Attiva();
    return cartella;
}

// The points table of job "P<n>", made once per run.
QString CreaTabellaPunti(int punti) {
    static std::map<int, QString> fatte;
    Cartella();
    const QString nome = "P" + QString::number(punti);
    GlobaliLavoro.NomeLavoro = nome;
    const QString percorso = GlobaliLavoro.CartellaLavori + nome + ".vew";
    if (fatte.count(punti))
        return percorso;
    CreaTabellaDaStruct("PUNTI", percorso);
    Tabella t;
    t.Apri(percorso);
    while (ContaModelliTabella(t) < 3)
        AggiungiModelloPunti(t, nome, true, 0, QuotaSconosciuta);
    for (int i = 0; i < punti; ++i) {
        const int r = t.Aggiungi();
        t.ScriviTesto(r, "NUM", QString::number(i + 1));
        t.ScriviReale(r, "EST", 1000 + i * 0.5);
        t.ScriviReale(r, "NORD", 2000 + (i % 977) * 0.25);
        t.ScriviReale(r, "QUOTA1", 100 + (i % 311) * 0.01);
        t.ScriviReale(r, "QUOTA2", i % 7 == 0 ? QuotaSconosciuta : 90 + (i % 53) * 0.1);
        t.ScriviTesto(r, "NOTA1", "TERRENO");
    }
    t.Chiudi();
    fatte[punti] = percorso;
    return percorso;
}

// The same, its points seen in it before a row times anything; empty when they are not there
// (the row has stopped).
QString TabellaPunti(benchmark::State& stato, int punti) {
    const QString percorso = CreaTabellaPunti(punti);
    return IngressoBench(stato, {{percorso, punti}}) ? percorso : QString();
}

void AperturaTabella(benchmark::State& stato) {
    const QString percorso = TabellaPunti(stato, 100000);
    if (percorso.isEmpty())
        return;
    for (auto _ : stato) {
        Tabella t;
        t.Apri(percorso);
        benchmark::DoNotOptimize(t.ContaRecord());
        t.Chiudi();
    }
}
BENCHMARK(AperturaTabella)->Unit(benchmark::kMillisecond)->Iterations(10);

void Schermata(benchmark::State& stato) {
    const QString percorso = TabellaPunti(stato, 100000);
    if (percorso.isEmpty())
        return;
    Tabella t;
    t.Apri(percorso);
    ModelloPunti modello(t, GlobaliLavoro.NomeLavoro);
    const int riga = int(stato.range(0));
    // The model shows what the table holds.
    if (modello.index(riga, 0).data().toString() != t.LeggiTesto(riga, "NUM"))
        stato.SkipWithError("il modello non mostra la tabella");
    for (auto _ : stato) {
        qsizetype quanti = 0;
        for (int r = riga; r < std::min(riga + RigheSchermata, modello.rowCount()); ++r)
            for (int c = 0; c < modello.columnCount(); ++c) {
                const QModelIndex cella = modello.index(r, c);
                quanti += cella.data(Qt::DisplayRole).toString().size();
                quanti += cella.data(Qt::BackgroundRole).isValid();
                quanti += cella.data(Qt::TextAlignmentRole).toInt();
                quanti += cella.data(ModelloPunti::RuoloRiquadro).isValid();
            }
        benchmark::DoNotOptimize(quanti);
    }
    t.Chiudi();
}
BENCHMARK(Schermata)
    ->Arg(0)
    ->Arg(50000)
    ->Arg(99960)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(200);

void ModificaCella(benchmark::State& stato) {
    const QString percorso = TabellaPunti(stato, 100000);
    if (percorso.isEmpty())
        return;
    Tabella t;
    t.Apri(percorso);
    ModelloPunti modello(t, GlobaliLavoro.NomeLavoro);
    const QModelIndex cella = modello.index(50000, t.PosizioneCampo("QUOTA1"));
    int volta = 0;
    for (auto _ : stato)
        modello.setData(cella, QString::number(100 + (++volta % 2)), Qt::EditRole);
    if (t.LeggiReale(50000, "QUOTA1") != 100 + volta % 2)
        stato.SkipWithError("la cella non e' stata scritta");
    t.Chiudi();
}
BENCHMARK(ModificaCella)->Unit(benchmark::kMicrosecond)->Iterations(200);

void Inserimento(benchmark::State& stato) {
    const int punti = int(stato.range(0));
    const QString percorso = TabellaPunti(stato, punti);
    if (percorso.isEmpty())
        return;
    const QString copia = percorso + ".copia";
    QFile::remove(copia);
    QFile::copy(percorso, copia);
    for (auto _ : stato) {
        stato.PauseTiming();
        QFile::remove(percorso);
        QFile::copy(copia, percorso);
        auto t = std::make_unique<Tabella>();
        t->Apri(percorso);
        auto modello = std::make_unique<ModelloPunti>(*t, GlobaliLavoro.NomeLavoro);
        stato.ResumeTiming();
        modello->InserisciRiga(punti / 2);
        stato.PauseTiming();
        if (t->ContaRecord() != punti + 1 || !t->LeggiTesto(punti / 2, "NUM").isEmpty())
            stato.SkipWithError("riga non inserita");
        modello.reset();
        t->Chiudi();
        stato.ResumeTiming();
    }
    QFile::remove(percorso);
    QFile::rename(copia, percorso);
}
BENCHMARK(Inserimento)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace
