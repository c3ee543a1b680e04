// Planes over a model. The variable horizontal plane at 100 elevations and the mean
// inclination search on 10,000 and 100,000 triangles loaded once, each beside one prism sum
// over the same triangles (the unit both repeat): the growth from the smaller to the larger
// should stay near ten. The support triangle of a sphere or cone from the boundary of the
// plan hull on 100,000 points of a plane, beside the plain scan of every pair on 10,000 (held
// equal on 2,000 first, or the benchmark fails). The inclined plane through a point on
// 5,000 and 50,000 lines whose ends are found by exact name and place.
#include "CartellaLavoriBench.h"
#include "IngressoBench.h"
#include "platform/FileIni.h"
#include "platform/Interfaccia.h"
#include "platform/InterfacciaScriptata.h"
#include "platform/Tabella.h"
#include "survey/base/VELServiziRichiesti.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELLavori.h"
#include "survey/jobs/VELModelli.h"
#include "survey/volumes/VELFiguraGeometrica.h"
#include "survey/volumes/VELFunzioniVolumi.h"
#include "survey/volumes/VELVolumiCrea.h"
#include "survey/volumes/VELVolumiRicerca.h"

#include <QFile>
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>

namespace {

// About `triangoli` triangles over a 1 km square of rolling ground, two to a grid cell.
std::vector<ITri> TerrenoPiani(int triangoli) {
    const int n = std::max(2, int(std::sqrt(triangoli / 2.0)));
    const double passo = 1000.0 / n;
    const auto z = [](double x, double y) {
        return 100 + 5 * std::sin(x / 90) + 4 * std::cos(y / 70) + 0.01 * x;
    };
    std::vector<ITri> lista;
    lista.reserve(size_t(2 * n * n));
    const auto triangolo = [&](double xa, double ya, double xb, double yb, double xc, double yc) {
        ITri t;
        t.XA = xa, t.YA = ya, t.ZA = z(xa, ya);
        t.XB = xb, t.YB = yb, t.ZB = z(xb, yb);
        t.XC = xc, t.YC = yc, t.ZC = z(xc, yc);
        t.AREA = passo * passo / 2;
        lista.push_back(t);
    };
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            const double x0 = i * passo, y0 = j * passo, x1 = x0 + passo, y1 = y0 + passo;
            triangolo(x0, y0, x1, y0, x1, y1);
            triangolo(x0, y0, x1, y1, x0, y1);
        }
    return lista;
}

void SommaPrismi(benchmark::State& stato) {
    std::vector<ITri> lista = TerrenoPiani(int(stato.range(0)));
    for (ITri& t : lista)
        t.ZR1 = t.ZR2 = t.ZR3 = 103;
    for (auto _ : stato)
        benchmark::DoNotOptimize(SommaVolumiPiano(lista));
    stato.counters["triangoli"] = double(lista.size());
}
BENCHMARK(SommaPrismi)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void PianoVariabileCentoQuote(benchmark::State& stato) {
    std::vector<ITri> lista = TerrenoPiani(int(stato.range(0)));
    for (auto _ : stato) {
        const auto righe = CalcolaRighePianoVariabile(lista, 95, 114.8, 0.2);
        if (righe.size() != 100)
            stato.SkipWithError("quote mancanti");
    }
    stato.counters["triangoli"] = double(lista.size());
}
BENCHMARK(PianoVariabileCentoQuote)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void InclinazioneMedia(benchmark::State& stato) {
    std::vector<ITri> lista = TerrenoPiani(int(stato.range(0)));
    double cx = 0, cy = 0;
    BaricentroTriangoli(lista, cx, cy);
    const double w = *QuotaCompensoTriangoli(lista);
    int iterazioni = 0;
    for (auto _ : stato) {
        const EsitoInclinazione e = CercaInclinazioneMedia(lista, cx, cy, w);
        if (!e.Raggiunta)
            stato.SkipWithError("ricerca senza esito");
        iterazioni = e.Iterazioni;
    }
    stato.counters["triangoli"] = double(lista.size());
    stato.counters["iterazioni"] = iterazioni;
}
BENCHMARK(InclinazioneMedia)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

std::vector<PuntoFigura> PuntiPiano(int quanti) {
    std::mt19937 generatore(7);
    std::uniform_real_distribution<double> caso(0, 1000);
    std::vector<PuntoFigura> punti(static_cast<size_t>(quanti));
    for (PuntoFigura& p : punti) {
        p.E = caso(generatore);
        p.N = caso(generatore);
        p.Z = 100 + 0.01 * p.E - 0.005 * p.N;
    }
    return punti;
}

void SupportoInvolucro(benchmark::State& stato) {
    const std::vector<PuntoFigura> controllo = PuntiPiano(2000);
    if (CercaTriangoloSupporto(controllo) != CercaTriangoloSupportoTuttiICoppie(controllo))
        stato.SkipWithError("triangolo diverso dalla scansione completa");
    const std::vector<PuntoFigura> punti = PuntiPiano(int(stato.range(0)));
    for (auto _ : stato)
        benchmark::DoNotOptimize(CercaTriangoloSupporto(punti));
}
BENCHMARK(SupportoInvolucro)->Arg(100000)->Unit(benchmark::kMillisecond);

void SupportoTutteLeCoppie(benchmark::State& stato) {
    const std::vector<PuntoFigura> punti = PuntiPiano(int(stato.range(0)));
    for (auto _ : stato)
        benchmark::DoNotOptimize(CercaTriangoloSupportoTuttiICoppie(punti));
}
BENCHMARK(SupportoTutteLeCoppie)->Arg(10000)->Unit(benchmark::kMillisecond);

bool DialogoSempreOk(int) {
    return true;
}

// A job of `linee` break lines of QUOTA1 along a chain of points, one triangle; the tables
// kept aside as the originals of every run.
void PreparaLinee(CartellaLavoriBench& cartelle, int linee) {
    cartelle.Attiva();
    GlobaliLavoro.NomeLavoro = "CAVA";
    QString percorso = cartelle.Lavori + "CAVA";
    CreaLavoro(nullptr, percorso);
    Tabella punti;
    punti.Apri(cartelle.Lavori + "CAVA.vew");
    for (int k = 0; k <= linee; ++k) {
        const int r = punti.Aggiungi();
        punti.ScriviTesto(r, "NUM", QString::number(k + 1));
        punti.ScriviReale(r, "EST", k);
        punti.ScriviReale(r, "NORD", k % 7);
        punti.ScriviReale(r, "QUOTA1", 100);
    }
    punti.Chiudi();
    Tabella l;
    l.Apri(cartelle.Lavori + "CAVA.vec");
    for (int k = 0; k < linee; ++k) {
        const int r = l.Aggiungi();
        l.ScriviTesto(r, "PA", QString::number(k + 1));
        l.ScriviTesto(r, "PB", QString::number(k + 2));
        l.ScriviTesto(r, "TPL", "D");
        l.ScriviTesto(r, "QUOTA", "QUOTA1");
        l.ScriviReale(r, "XA", k);
        l.ScriviReale(r, "YA", k % 7);
        l.ScriviReale(r, "XB", k + 1);
        l.ScriviReale(r, "YB", (k + 1) % 7);
    }
    l.Chiudi();
    Tabella t;
    t.Apri(cartelle.Lavori + "CAVA.vet");
    const int r = t.Aggiungi();
    t.ScriviTesto(r, "VERTICE_A", "1");
    t.ScriviTesto(r, "VERTICE_B", "2");
    t.ScriviTesto(r, "VERTICE_C", "3");
    t.ScriviReale(r, "XB", 1);
    t.ScriviReale(r, "YB", 1);
    t.ScriviReale(r, "XC", 2);
    t.ScriviReale(r, "YC", 2);
    t.ScriviTesto(r, "QUOTA", "QUOTA1");
    t.Chiudi();
    // The points table under the name CreaLavoro gives it, upper case.
    for (const char* e : {".VEW", ".vec", ".vet", ".vef"})
        QFile::copy(cartelle.Lavori + "CAVA" + e, cartelle.Programma + "originale" + e);
    FileIni ini(FileImpostazioniRilievo());
    for (const auto& [chiave, valore] : {std::pair{"Quota", "QUOTA1"},
                                         {"NomePunto", "1"},
                                         {"Dislivello", "0.5"},
                                         {"PendEst", "0.01"},
                                         {"PendNord", "0"}})
        ini.ScriviTesto("VOLUMI", chiave, valore);
}

void PianoPerUnPuntoSulleLinee(benchmark::State& stato) {
    InterfacciaScriptata ui;
    Interfaccia* prima = &UI();
    ImpostaInterfaccia(&ui);
    const auto dialogo = ServiziRilievo.DialogoVolumiCrea.Attuale();
    ServiziRilievo.DialogoVolumiCrea.Registra(DialogoSempreOk);
    CartellaLavoriBench cartelle;
    const int linee = int(stato.range(0));
    PreparaLinee(cartelle, linee);
    // A row stopped here runs no iteration.
    const QString originale = cartelle.Programma + "originale";
    IngressoBench(
        stato,
        {{originale + ".VEW", linee + 1}, {originale + ".vec", linee}, {originale + ".vet", 1}});
    for (auto _ : stato) {
        stato.PauseTiming();
        for (const char* e : {".VEW", ".vec", ".vet", ".vef"}) {
            QFile::remove(cartelle.Lavori + "CAVA" + e);
            QFile::copy(cartelle.Programma + "originale" + e, cartelle.Lavori + "CAVA" + e);
        }
        stato.ResumeTiming();
        if (CreaPianoInclinato(0, 2) != PianoCreato)
            stato.SkipWithError("piano non creato");
    }
    Tabella l;
    l.Apri(cartelle.Lavori + "CAVA.vec");
    if (l.ContaRecord() != 2 * linee)
        stato.SkipWithError("linee non ripetute");
    stato.counters["linee"] = linee;
    ServiziRilievo.DialogoVolumiCrea.Registra(dialogo);
    ImpostaInterfaccia(prima);
}
BENCHMARK(PianoPerUnPuntoSulleLinee)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond);

} // namespace
