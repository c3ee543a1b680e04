// The triangulation run from the call to the triangle table written (checks, loads, front,
// one rewrite of the table), optimiser off, on the uniform jobs of 100,000 and 1,000,000
// points of the front's own benchmark (BenchTriangolazione: TriangolazioneFronte/100000/0 and
// /1000000/0 are the bare core on the same input; run them in the same process). Then the
// TIN drawing of the model as lines, whose drawn-side look-up is a hash: its time should grow
// about tenfold from 100,000 to 1,000,000 points. Run one size at a time: the larger job
// takes a few gigabytes.
//
// The optimisation of a job of two models on the 100,000 points (the ground on every point,
// a surface under it on about half of them), all models at once as the run's default, to
// convergence: the whole of it, tables read and written, beside the sum of its passes on the
// triangles in memory (the same passes, counted), and beside the triangulation of the same
// job, whose resident memory at its peak the optimisation's is held against.
#include "CartellaLavoriBench.h"
#include "IngressoBench.h"
#include "LavoroBench.h"
#include "MemoriaBench.h"

#include "foundation/CADGlobali.h"
#include "platform/FileIni.h"
#include "platform/InterfacciaScriptata.h"
#include "platform/Tabella.h"
#include "survey/base/VELServiziRichiesti.h"
#include "survey/dtm/VELDisegnaTriangoli.h"
#include "survey/dtm/VELElaboraTriangoli.h"
#include "survey/dtm/VELOttimizzaTriangoli.h"
#include "survey/jobs/FunzioniDBase.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELModelli.h"

#include <QFile>
#include <QSet>

#include <benchmark/benchmark.h>

#include <map>
#include <memory>

namespace {

// The job "E<n>" in a folder of its own: the points and lines of the benchmark job in their
// tables, the triangle table empty. With two models, the job "O<n>": the ground on every point
// and a surface 2 m under it on the lines' points and every other point besides, each model
// with the job's boundary and break lines.
struct LavoroElaborato {
    CartellaLavoriBench Cartella;
    QString Nome;
    size_t Attesi = 0;      // triangles made by the front on the same input, the ground's
    QByteArray Triangolata; // the triangle table as a triangulation wrote it, when one did
    int Linee = 0;
    QString File(const char* estensione) const { return Cartella.Lavori + Nome + estensione; }
};

LavoroElaborato& Lavoro(int n, bool dueModelli = false) {
    static std::map<std::pair<int, bool>, std::unique_ptr<LavoroElaborato>> lavori;
    auto& trovato = lavori[{n, dueModelli}];
    if (trovato) {
        trovato->Cartella.Attiva();
        return *trovato;
    }
    trovato = std::make_unique<LavoroElaborato>();
    LavoroElaborato& l = *trovato;
    l.Nome = (dueModelli ? "O" : "E") + QString::number(n);
    const LavoroBench dati = CreaLavoroBench(n);
    QSet<QString> sulleLinee;
    for (const ICont& c : dati.Lati)
        sulleLinee << c.NomeA << c.NomeB;
    l.Linee = int(dati.Lati.size());
    {
        std::vector<ICont> aperto = dati.Aperto, lati = dati.Lati;
        ModelloTriangolato modello;
        QStringList fermi;
        TriangolaModello(dati.Punti, aperto, lati, "QUOTA1", modello, {}, fermi);
        l.Attesi = modello.Triangoli.size();
    }
    const QString base = l.Cartella.Lavori + l.Nome;
    CreaTabellaDaStruct("PUNTI", base + ".vew");
    CreaTabellaDaStruct("CONTORNI", base + ".vec");
    CreaTabellaDaStruct("TRIANGOLI", base + ".vet");
    Tabella punti, linee;
    punti.Apri(base + ".vew");
    if (dueModelli)
        AggiungiModelloPunti(punti, l.Nome, true, 0, QuotaSconosciuta);
    for (const IPunti& p : dati.Punti) {
        const int r = punti.Aggiungi();
        punti.ScriviTesto(r, "NUM", p.Nome);
        punti.ScriviReale(r, "EST", p.X);
        punti.ScriviReale(r, "NORD", p.Y);
        punti.ScriviReale(r, "QUOTA1", p.Z);
        if (dueModelli)
            punti.ScriviReale(r, "QUOTA2",
                              sulleLinee.contains(p.Nome) || r % 2 == 0 ? p.Z - 2
                                                                        : QuotaSconosciuta);
    }
    punti.Chiudi();
    linee.Apri(base + ".vec");
    for (const QString& quota :
         dueModelli ? QStringList{"QUOTA1", "QUOTA2"} : QStringList{"QUOTA1"})
        for (const ICont& c : dati.Lati) {
            const int r = linee.Aggiungi();
            linee.ScriviTesto(r, "PA", c.NomeA);
            linee.ScriviTesto(r, "PB", c.NomeB);
            linee.ScriviTesto(r, "TPL", c.Tipo);
            linee.ScriviTesto(r, "QUOTA", quota);
        }
    linee.Chiudi();
    FileIni(FileImpostazioniRilievo()).ScriviTesto("ELABORA_TRIANGOLI", "Optimizer", "0");
    return l;
}

int RigheTriangoli(const LavoroElaborato& l) {
    Tabella t;
    return t.Apri(l.Cartella.Lavori + l.Nome + ".vet") ? t.ContaRecord() : -1;
}

// The job's points and lines are in their tables.
bool PuntiELinee(benchmark::State& stato, const LavoroElaborato& l, int n) {
    const QString base = l.Cartella.Lavori + l.Nome;
    return IngressoBench(stato, {{base + ".vew", n}, {base + ".vec", l.Linee}});
}

void ElaborazioneTriangoli(benchmark::State& stato) {
    // The TIN drawing's dialog, which the run would wait on, is declined: the run alone is timed.
    ServiziRilievo.DialogoDisegnaTriangoli.Registra(
        [](bool) { return std::optional<ImpostazioniDisegnoTriangoli>(); });
    LavoroElaborato& l = Lavoro(int(stato.range(0)));
    GlobaliLavoro.NomeLavoro = l.Nome;
    if (!PuntiELinee(stato, l, int(stato.range(0))))
        return;
    int esito = -1;
    for (auto _ : stato) {
        stato.PauseTiming();
        CreaTabellaDaStruct("TRIANGOLI", l.Cartella.Lavori + l.Nome + ".vet");
        stato.ResumeTiming();
        esito = EseguiTriangolazione(-2);
    }
    const int righe = RigheTriangoli(l);
    if (esito != ElaborazioneFinita || size_t(righe) != l.Attesi)
        stato.SkipWithError("l'elaborazione non ha scritto i triangoli del fronte");
    stato.counters["triangoli"] = righe;
}
BENCHMARK(ElaborazioneTriangoli)
    ->Arg(100000)
    ->Arg(1000000)
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond);

// The triangles of the job as lines, no numbers, on a drawing emptied before each pass.
void DisegnoTriangoliLinee(benchmark::State& stato) {
    LavoroElaborato& l = Lavoro(int(stato.range(0)));
    GlobaliLavoro.NomeLavoro = l.Nome;
    if (RigheTriangoli(l) <= 0) {
        CreaTabellaDaStruct("TRIANGOLI", l.Cartella.Lavori + l.Nome + ".vet");
        EseguiTriangolazione(-2);
    }
    if (!PuntiELinee(stato, l, int(stato.range(0))) ||
        !IngressoBench(stato, {{l.Cartella.Lavori + l.Nome + ".vet", int(l.Attesi)}}))
        return;
    CreaListeDisegno();
    size_t linee = 0;
    for (auto _ : stato) {
        stato.PauseTiming();
        StatoCAD.ListaEntita.clear();
        StatoCAD.ListaEntita.shrink_to_fit();
        double x = 0, y = 0;
        stato.ResumeTiming();
        DisegnaTriangoliModelli(false, 2000, 1, 0, 0, LineeInQuota, {"QUOTA1"}, {"QUOTA1"}, x, y);
        linee = StatoCAD.ListaEntita.size();
    }
    // Each side once: the triangles' sides less those shared.
    stato.counters["linee"] = double(linee);
    stato.counters["triangoli"] = RigheTriangoli(l);
    StatoCAD.ListaEntita.clear();
}
BENCHMARK(DisegnoTriangoliLinee)
    ->Arg(100000)
    ->Arg(1000000)
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond);

// The interface as the program's windows are to a run: each state of the wait and progress
// windows shown, not kept (the recording interface keeps every one, megabytes a pass).
struct InterfacciaSenzaStoria : InterfacciaScriptata {
    InterfacciaSenzaStoria() { ImpostaInterfaccia(this); }
    ~InterfacciaSenzaStoria() override { ImpostaInterfaccia(Prima); }
    void MostraFinestraAttesa(const DatiFinestraAttesa& dati) override { FinestraAttesa = dati; }
    void MostraBarraProgresso(const DatiBarraProgresso& dati) override { BarraProgresso = dati; }
    Interfaccia* const Prima = &UI();
};

QByteArray Contenuto(const QString& percorso) {
    QFile file(percorso);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The job of two models, triangulated once with the optimiser off.
LavoroElaborato& DueModelli(int n) {
    LavoroElaborato& l = Lavoro(n, true);
    GlobaliLavoro.NomeLavoro = l.Nome;
    if (l.Triangolata.isEmpty()) {
        ServiziRilievo.DialogoDisegnaTriangoli.Registra(
            [](bool) { return std::optional<ImpostazioniDisegnoTriangoli>(); });
        EseguiTriangolazione(-2);
        l.Triangolata = Contenuto(l.File(".vet"));
    }
    return l;
}

void RimettiTriangolata(const LavoroElaborato& l) {
    QFile file(l.File(".vet"));
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(l.Triangolata);
}

// The triangulation of the job, optimiser off: the memory it takes at its peak.
void TriangolazioneDueModelli(benchmark::State& stato) {
    const InterfacciaSenzaStoria ui;
    LavoroElaborato& l = DueModelli(int(stato.range(0)));
    int esito = -1;
    double memoria = 0;
    for (auto _ : stato) {
        stato.PauseTiming();
        CreaTabellaDaStruct("TRIANGOLI", l.File(".vet"));
        stato.ResumeTiming();
        memoria = MemoriaDi([&] { esito = EseguiTriangolazione(-2); });
    }
    // The same table but for the date of its writing (bytes 1 to 3).
    if (esito != ElaborazioneFinita || Contenuto(l.File(".vet")).mid(4) != l.Triangolata.mid(4))
        stato.SkipWithError("la triangolazione non ha scritto i triangoli di prima");
    stato.counters["MB_picco"] = memoria;
}
BENCHMARK(TriangolazioneDueModelli)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);

// The whole optimisation after the triangulation: both models at once, to convergence.
void OttimizzazioneDueModelli(benchmark::State& stato) {
    const InterfacciaSenzaStoria ui;
    LavoroElaborato& l = DueModelli(int(stato.range(0)));
    int scambi = 0;
    double memoria = 0;
    for (auto _ : stato) {
        stato.PauseTiming();
        RimettiTriangolata(l);
        stato.ResumeTiming();
        memoria = MemoriaDi([&] { scambi = EseguiOttimizzazioneTriangoli({}, 2.0, 0); });
    }
    stato.counters["scambi"] = scambi;
    stato.counters["MB_picco"] = memoria;
}
BENCHMARK(OttimizzazioneDueModelli)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);

// The triangles and break lines of the job, all models, as the passes take them.
void CaricaDueModelli(const LavoroElaborato& l, TriangoliDaOttimizzare& triangoli,
                      std::vector<ContDisc>& discontinuita) {
    Tabella t;
    t.Apri(l.File(".vet"));
    for (int r = 0; r < t.ContaRecord(); ++r) {
        auto v = [&](const char* nome, const char* x, const char* y, const char* z) {
            return VerticeFronte{t.LeggiTesto(r, nome), t.LeggiReale(r, x), t.LeggiReale(r, y),
                                 t.LeggiReale(r, z)};
        };
        triangoli.Aggiungi({v("VERTICE_A", "XA", "YA", "ZA"), v("VERTICE_B", "XB", "YB", "ZB"),
                            v("VERTICE_C", "XC", "YC", "ZC"), t.LeggiTesto(r, "QUOTA").trimmed()});
    }
    Tabella linee;
    linee.Apri(l.File(".vec"));
    for (int r = 0; r < linee.ContaRecord(); ++r)
        if (linee.LeggiTesto(r, "TPL").trimmed() == "D")
            discontinuita.push_back({linee.LeggiTesto(r, "PA"), linee.LeggiTesto(r, "PB"),
                                     linee.LeggiTesto(r, "QUOTA").trimmed(),
                                     linee.LeggiReale(r, "XA"), linee.LeggiReale(r, "YA"),
                                     linee.LeggiReale(r, "XB"), linee.LeggiReale(r, "YB")});
}

// The yardstick: the same passes on the triangles in memory, until one swaps nothing.
void PassaggiDueModelli(benchmark::State& stato) {
    const InterfacciaSenzaStoria ui;
    LavoroElaborato& l = DueModelli(int(stato.range(0)));
    RimettiTriangolata(l);
    int passaggi = 0, scambi = 0;
    for (auto _ : stato) {
        stato.PauseTiming();
        TriangoliDaOttimizzare triangoli;
        std::vector<ContDisc> discontinuita;
        CaricaDueModelli(l, triangoli, discontinuita);
        passaggi = scambi = 0;
        stato.ResumeTiming();
        PassaggiOttimizzazione passi(triangoli, discontinuita);
        for (int s = 1; s > 0 && passaggi < 100; ++passaggi) {
            s = passi.Passaggio(2.0, nullptr);
            scambi += s;
        }
    }
    stato.counters["passaggi"] = passaggi;
    stato.counters["scambi"] = scambi;
}
BENCHMARK(PassaggiDueModelli)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
