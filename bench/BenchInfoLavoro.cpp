// The model-info areas, the rebuild of the current job's triangles table and the table
// browser, each beside the reference that bounds it:
// - AggiornaAreeInfoModelli on 5 models and 100,000 or 1,000,000 triangles (one walk of the
//   triangles whatever the number of models), beside opening the triangles table; its
//   totals are first checked against a walk per model.
// - Making current a job whose tables already match STRUCT.INF (nothing rewritten), and the
//   rebuild of a 1,000,000-triangle table to new decimals, beside a plain copy of the file.
// - The browser on 100,000 rows: opening with the first screen drawn, beside opening the
//   table; then the cells of a screen at rows 50,000 and 99,960.
#include "IngressoBench.h"
#include "foundation/CADGlobali.h"
#include "platform/FileIni.h"
#include "platform/Percorsi.h"
#include "platform/Tabella.h"
#include "survey/jobs/FunzioniDBase.h"
#include "survey/jobs/ModelloTabella.h"
#include "survey/jobs/TFinBrowse.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELImpostazioni.h"
#include "survey/jobs/VELInfoLavoro.h"
#include "survey/jobs/VELLavori.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTableView>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cmath>
#include <map>
#include <memory>

namespace {

constexpr int Modelli = 5;

struct CartelleInfo {
    QTemporaryDir Radice;
    QString Programma, Lavori;
};

// One program and jobs folder for the whole run, with the shipped STRUCT.INF.
CartelleInfo& Ambiente() {
    static CartelleInfo cartelle;
    if (cartelle.Programma.isEmpty()) {
        cartelle.Programma = cartelle.Radice.path() + '/';
        cartelle.Lavori = cartelle.Programma + "Dati/";
        QDir().mkpath(cartelle.Lavori);
        QDir().mkpath(cartelle.Programma + "Tmp/");
        QFile::copy(CartellaDefaultProgramma() + "STRUCT.INF", cartelle.Programma + "STRUCT.INF");
    }
    StatoCAD.CartellaProgramma = cartelle.Programma;
    StatoCAD.CartellaTemporanea = cartelle.Programma + "Tmp/";
    StatoCAD.FileImpostazioniRilievo = "ZOV.ini";
    GlobaliLavoro.CartellaLavori = cartelle.Lavori;
    return cartelle;
}

// Job "T<n>" with n triangles spread over 5 models and one info row per model.
QString CreaLavoroConTriangoli(int triangoli) {
    static std::map<int, QString> fatti;
    Ambiente();
    const QString nome = "T" + QString::number(triangoli);
    GlobaliLavoro.NomeLavoro = nome;
    if (fatti.count(triangoli))
        return nome;
    QString percorso = GlobaliLavoro.CartellaLavori + nome;
    CreaLavoro(nullptr, percorso);
    {
        Tabella t;
        t.Apri(GlobaliLavoro.CartellaLavori + nome + ".vet");
        for (int i = 0; i < triangoli; ++i) {
            const int r = t.Aggiungi();
            t.ScriviTesto(r, "VERTICE_A", QString::number(i));
            t.ScriviTesto(r, "QUOTA", "QUOTA" + QString::number(i % Modelli + 1));
            t.ScriviReale(r, "AREA", 10 + (i % 1000) * 0.125);
            t.ScriviReale(r, "AREA_INCL", 11 + (i % 997) * 0.0625);
        }
        t.Chiudi();
    }
    {
        Tabella info;
        info.Apri(GlobaliLavoro.CartellaLavori + nome + ".vef");
        for (int m = 1; m <= Modelli; ++m)
            info.ScriviTesto(info.Aggiungi(), "CAMPO", "QUOTA" + QString::number(m));
        info.Chiudi();
    }
    fatti[triangoli] = nome;
    return nome;
}

// The same made current, its triangles and info rows seen in their tables before a row times
// anything; empty when they are not there (the row has stopped).
QString LavoroConTriangoli(benchmark::State& stato, int triangoli) {
    const QString nome = CreaLavoroConTriangoli(triangoli);
    const QString base = GlobaliLavoro.CartellaLavori + nome;
    return IngressoBench(stato, {{base + ".vet", triangoli}, {base + ".vef", Modelli}}) ? nome
                                                                                        : QString();
}

// The totals of a walk of the triangles per model: what the one-walk routine must match.
bool TotaliComeUnaPassataPerModello(const QString& nome) {
    Tabella t, info;
    t.Apri(GlobaliLavoro.CartellaLavori + nome + ".vet");
    info.Apri(GlobaliLavoro.CartellaLavori + nome + ".vef");
    for (int riga = 0; riga < info.ContaRecord(); ++riga) {
        double piana = 0;
        for (int r = 0; r < t.ContaRecord(); ++r)
            if (t.LeggiTesto(r, "QUOTA").trimmed() == info.LeggiTesto(riga, "CAMPO").trimmed())
                piana += std::nearbyint(t.LeggiReale(r, "AREA") * 1e6) / 1e6;
        if (std::abs(piana - info.LeggiReale(riga, "A_PIANA")) > 1e-3)
            return false;
    }
    return true;
}

void AreeModelli(benchmark::State& stato) {
    const QString nome = LavoroConTriangoli(stato, int(stato.range(0)));
    if (nome.isEmpty())
        return;
    AggiornaAreeInfoModelli(nullptr, nullptr);
    if (!TotaliComeUnaPassataPerModello(nome))
        stato.SkipWithError("totali diversi dalla passata per modello");
    for (auto _ : stato)
        AggiornaAreeInfoModelli(nullptr, nullptr);
    stato.counters["triangoli"] = double(stato.range(0));
}
BENCHMARK(AreeModelli)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);

void AperturaTriangoli(benchmark::State& stato) {
    const QString nome = LavoroConTriangoli(stato, int(stato.range(0)));
    if (nome.isEmpty())
        return;
    for (auto _ : stato) {
        Tabella t;
        if (!t.Apri(GlobaliLavoro.CartellaLavori + nome + ".vet"))
            stato.SkipWithError("tabella non aperta");
    }
    stato.counters["triangoli"] = double(stato.range(0));
}
BENCHMARK(AperturaTriangoli)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// A job made current whose tables match the definitions: nothing is rewritten.
void LavoroCorrenteAllineato(benchmark::State& stato) {
    const QString nome = LavoroConTriangoli(stato, 1000000);
    if (nome.isEmpty())
        return;
    const QString vet = GlobaliLavoro.CartellaLavori + nome + ".vet";
    const QDateTime prima = QFileInfo(vet).lastModified();
    for (auto _ : stato)
        ImpostaLavoroCorrente(nome);
    if (QFileInfo(vet).lastModified() != prima)
        stato.SkipWithError("la tabella è stata riscritta");
}
BENCHMARK(LavoroCorrenteAllineato)->Unit(benchmark::kMillisecond)->Iterations(10);

// The triangles table rebuilt to other decimals of its areas at every iteration.
void RicostruzioneTriangoli(benchmark::State& stato) {
    const QString nome = LavoroConTriangoli(stato, 1000000);
    if (nome.isEmpty())
        return;
    FileIni struttura(StatoCAD.CartellaProgramma + "STRUCT.INF");
    int decimali = 6;
    for (auto _ : stato) {
        stato.PauseTiming();
        decimali = decimali == 6 ? 5 : 6;
        struttura.ScriviTesto("TRIANGOLI", "C14", "AREA,N,20," + QString::number(decimali));
        stato.ResumeTiming();
        AggiornaTabellaTriangoliLavoro();
    }
    QList<DefinizioneCampo> campi;
    QString errore;
    LeggiStrutturaTabella(GlobaliLavoro.CartellaLavori + nome + ".vet", campi, errore);
    if (campi.value(13).Decimali != decimali)
        stato.SkipWithError("tabella non ricostruita");
    struttura.ScriviTesto("TRIANGOLI", "C14", "AREA,N,20,6");
    AggiornaTabellaTriangoliLavoro();
}
BENCHMARK(RicostruzioneTriangoli)->Unit(benchmark::kMillisecond)->Iterations(3);

void CopiaTriangoli(benchmark::State& stato) {
    const QString nome = LavoroConTriangoli(stato, 1000000);
    if (nome.isEmpty())
        return;
    const QString vet = GlobaliLavoro.CartellaLavori + nome + ".vet";
    const QString copia = StatoCAD.CartellaTemporanea + "copia.vet";
    for (auto _ : stato) {
        QFile::remove(copia);
        if (!QFile::copy(vet, copia))
            stato.SkipWithError("copia non riuscita");
    }
    QFile::remove(copia);
}
BENCHMARK(CopiaTriangoli)->Unit(benchmark::kMillisecond)->Iterations(3);

constexpr int RigheBrowse = 100000;

// A points-like table of 100,000 rows for the browser.
QString CreaTabellaBrowse() {
    static QString percorso;
    if (!percorso.isEmpty())
        return percorso;
    percorso = Ambiente().Programma + "PUNTI.DBF";
    Tabella t;
    t.Crea(percorso, {{"NUM", 'C', 10, 0},
                      {"EST", 'N', 14, 4},
                      {"NORD", 'N', 14, 4},
                      {"QUOTA1", 'N', 10, 3},
                      {"DESCRIZION", 'C', 40, 0}});
    for (int i = 0; i < RigheBrowse; ++i) {
        const int r = t.Aggiungi();
        t.ScriviTesto(r, "NUM", QString::number(i + 1));
        t.ScriviReale(r, "EST", 1500000 + i * 0.5);
        t.ScriviReale(r, "NORD", 5000000 + i * 0.25);
        t.ScriviReale(r, "QUOTA1", 100 + (i % 97) * 0.01);
        t.ScriviTesto(r, "DESCRIZION", "PUNTO RILEVATO");
    }
    t.Chiudi();
    return percorso;
}

// The same, its rows seen in it before a row times anything; empty when they are not there
// (the row has stopped).
QString TabellaBrowse(benchmark::State& stato) {
    const QString percorso = CreaTabellaBrowse();
    return IngressoBench(stato, {{percorso, RigheBrowse}}) ? percorso : QString();
}

void AperturaTabellaBrowse(benchmark::State& stato) {
    const QString percorso = TabellaBrowse(stato);
    if (percorso.isEmpty())
        return;
    for (auto _ : stato) {
        Tabella t;
        if (!t.Apri(percorso))
            stato.SkipWithError("tabella non aperta");
    }
}
BENCHMARK(AperturaTabellaBrowse)->Unit(benchmark::kMillisecond)->Iterations(10);

void BrowsePrimaSchermata(benchmark::State& stato) {
    const QString percorso = TabellaBrowse(stato);
    if (percorso.isEmpty())
        return;
    // The program's first window of the kind loads fonts and style once for the whole run:
    // that is not the browser's cost.
    PreparaBrowseTabella(percorso, "PUNTI.DBF", 1, true);
    FinBrowse->show();
    ChiudiBrowseTabella();
    for (auto _ : stato) {
        PreparaBrowseTabella(percorso, "PUNTI.DBF", 1, true);
        FinBrowse->show();
        FinBrowse->GrigliaDBF->viewport()->repaint();
        stato.PauseTiming();
        ChiudiBrowseTabella();
        stato.ResumeTiming();
    }
}
BENCHMARK(BrowsePrimaSchermata)->Unit(benchmark::kMillisecond)->Iterations(10);

// One screen of the grid further down: the cells of the rows in view, as the grid asks the
// model for them. Qt's painting of those cells costs the same at any row (about 1.5 ms here
// on the first screen too) and is left out.
void BrowseSchermata(benchmark::State& stato) {
    const QString percorso = TabellaBrowse(stato);
    if (percorso.isEmpty())
        return;
    PreparaBrowseTabella(percorso, "PUNTI.DBF", 1, true);
    FinBrowse->resize(760, 480);
    FinBrowse->show();
    QApplication::processEvents();
    QTableView* griglia = FinBrowse->GrigliaDBF;
    const ModelloTabella& modello = *FinBrowse->Modello;
    const int righe = griglia->viewport()->height() / std::max(griglia->rowHeight(0), 1) + 1;
    const int riga = int(stato.range(0));
    for (auto _ : stato) {
        qsizetype caratteri = 0;
        for (int r = riga; r < std::min(riga + righe, modello.rowCount()); ++r)
            for (int c = 0; c < modello.columnCount(); ++c)
                caratteri += modello.data(modello.index(r, c)).toString().size();
        benchmark::DoNotOptimize(caratteri);
    }
    stato.counters["righe"] = righe;
    ChiudiBrowseTabella();
}
BENCHMARK(BrowseSchermata)->Arg(50000)->Arg(99960)->Unit(benchmark::kMicrosecond)->Iterations(1000);

} // namespace
