// The triangulation run from the call to the triangle table written (checks, loads, front,
// one rewrite of the table), optimiser off, on the uniform jobs of 100,000 and 1,000,000
// points of the front's own benchmark (BenchTriangolazione: TriangolazioneFronte/100000/0 and
// /1000000/0 are the bare core on the same input; run them in the same process). Then the
// TIN drawing of the model as lines, whose drawn-side look-up is a hash: its time should grow
// about tenfold from 100,000 to 1,000,000 points. Run one size at a time: the larger job
// takes a few gigabytes.
#include "CartellaLavoriBench.h"
#include "LavoroBench.h"

#include "foundation/CADGlobali.h"
#include "platform/FileIni.h"
#include "platform/Tabella.h"
#include "survey/dtm/VELDisegnaTriangoli.h"
#include "survey/dtm/VELElaboraTriangoli.h"
#include "survey/jobs/FunzioniDBase.h"
#include "survey/jobs/VELFunzioni.h"

#include <benchmark/benchmark.h>

#include <map>
#include <memory>

namespace {

// The job "E<n>" in a folder of its own: the points and lines of the benchmark job in their
// tables, the triangle table empty.
struct LavoroElaborato {
    CartellaLavoriBench Cartella;
    QString Nome;
    size_t Attesi = 0; // triangles made by the front on the same input
};

LavoroElaborato& Lavoro(int n) {
    static std::map<int, std::unique_ptr<LavoroElaborato>> lavori;
    auto& trovato = lavori[n];
    if (trovato) {
        trovato->Cartella.Attiva();
        return *trovato;
    }
    trovato = std::make_unique<LavoroElaborato>();
    LavoroElaborato& l = *trovato;
    l.Nome = "E" + QString::number(n);
    const LavoroBench dati = CreaLavoroBench(n);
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
    for (const IPunti& p : dati.Punti) {
        const int r = punti.Aggiungi();
        punti.ScriviTesto(r, "NUM", p.Nome);
        punti.ScriviReale(r, "EST", p.X);
        punti.ScriviReale(r, "NORD", p.Y);
        punti.ScriviReale(r, "QUOTA1", p.Z);
    }
    punti.Chiudi();
    linee.Apri(base + ".vec");
    for (const ICont& c : dati.Lati) {
        const int r = linee.Aggiungi();
        linee.ScriviTesto(r, "PA", c.NomeA);
        linee.ScriviTesto(r, "PB", c.NomeB);
        linee.ScriviTesto(r, "TPL", c.Tipo);
        linee.ScriviTesto(r, "QUOTA", "QUOTA1");
    }
    linee.Chiudi();
    FileIni(FileImpostazioniRilievo()).ScriviTesto("ELABORA_TRIANGOLI", "Optimizer", "0");
    return l;
}

int RigheTriangoli(const LavoroElaborato& l) {
    Tabella t;
    return t.Apri(l.Cartella.Lavori + l.Nome + ".vet") ? t.ContaRecord() : -1;
}

void ElaborazioneTriangoli(benchmark::State& stato) {
    // A main window made by an earlier benchmark of the run installs the TIN drawing's dialog,
    // which the run would wait on: the drawing is declined, the run alone is timed.
    ImpostaDialogoDisegnaTriangoli(nullptr);
    LavoroElaborato& l = Lavoro(int(stato.range(0)));
    GlobaliLavoro.NomeLavoro = l.Nome;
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

} // namespace
