// The job-data checks and lookups on triangulated jobs:
// - the points check and the triangles check with its sides pass on jobs of 10,000 and
//   100,000 points (the time should grow about as the points do);
// - the deletion of points closer than a tolerance on 20,000 points, beside the comparison of
//   every pair in the same order, with identical deletions;
// - 10,000 elevations on the 200,000 triangles of the larger job, beside a scan of every
//   triangle in table order for each, with identical answers.
#include "IngressoBench.h"
#include "LavoroBench.h"

#include "foundation/CADGeometria.h"
#include "foundation/CADGlobali.h"
#include "platform/Percorsi.h"
#include "platform/Tabella.h"
#include "survey/base/VELFunzioniGeometria.h"
#include "survey/dtm/VELTriangoli.h"
#include "survey/jobs/FunzioniDBase.h"
#include "survey/jobs/VELControlloDati.h"
#include "survey/jobs/VELControlloPunti.h"
#include "survey/jobs/VELControlloTriangoli.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELGrigliaPiana.h"
#include "survey/jobs/VELModelli.h"
#include "survey/jobs/VELRicerche.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <random>

namespace {

// A program folder with STRUCT.INF and a jobs folder, for the life of the run.
const QString& CartellaControlli() {
    static QTemporaryDir cartella;
    static const QString percorso = [] {
        const QString c = cartella.path() + "/";
        QFile::copy(CartellaDefaultProgramma() + "STRUCT.INF", c + "STRUCT.INF");
        QDir().mkpath(c + "Dati");
        QDir().mkpath(c + "Tmp");
        StatoCAD.CartellaProgramma = c;
        StatoCAD.CartellaTemporanea = c + "Tmp/";
        GlobaliLavoro.CartellaLavori = c + "Dati/";
        return c;
    }();
    return percorso;
}

QString FileLavoro(const QString& lavoro, const char* estensione) {
    return CartellaControlli() + "Dati/" + lavoro + estensione;
}

// The job "T<n>": the points of the benchmark job and their triangulation, in tables.
struct Triangolato {
    QString Lavoro;
    int Triangoli = 0; // those the front made, less the slivers
};

const Triangolato& LavoroTriangolato(int n) {
    static std::map<int, Triangolato> fatti;
    if (const auto f = fatti.find(n); f != fatti.end())
        return f->second;
    const QString lavoro = "T" + QString::number(n);
    LavoroBench dati = CreaLavoroBench(n);
    // Triangulated on the millimetres the tables keep, so that the stored triangles are the
    // ones the front made.
    const auto mm = [](double& v) { v = std::round(v * 1000) / 1000; };
    for (IPunti& p : dati.Punti)
        mm(p.X), mm(p.Y), mm(p.Z);
    for (auto* lista : {&dati.Aperto, &dati.Lati})
        for (ICont& l : *lista)
            mm(l.XA), mm(l.YA), mm(l.ZA), mm(l.XB), mm(l.YB), mm(l.ZB);
    ModelloTriangolato modello;
    QStringList fermi;
    TriangolaModello(dati.Punti, dati.Aperto, dati.Lati, "QUOTA1", modello, {}, fermi);
    CreaTabellaDaStruct("PUNTI", FileLavoro(lavoro, ".vew"));
    CreaTabellaDaStruct("TRIANGOLI", FileLavoro(lavoro, ".vet"));
    Tabella punti, tabella;
    punti.Apri(FileLavoro(lavoro, ".vew"));
    for (const IPunti& p : dati.Punti) {
        const int r = punti.Aggiungi();
        punti.ScriviTesto(r, "NUM", p.Nome);
        punti.ScriviReale(r, "EST", p.X);
        punti.ScriviReale(r, "NORD", p.Y);
        punti.ScriviReale(r, "QUOTA1", p.Z);
    }
    tabella.Apri(FileLavoro(lavoro, ".vet"));
    ScriviTriangoli(tabella, modello);
    // Slivers whose area rounds to nothing once the coordinates are stored go, as the
    // digital-model drawing does before it checks the sides.
    QStringList errori;
    punti.Chiudi();
    ControllaTriangoli(lavoro, tabella, false, errori);
    const int schegge = EliminaTriangoliAreaNulla(tabella);
    tabella.Chiudi();
    return fatti[n] = {lavoro, int(modello.Triangoli.size()) - schegge};
}

// The job's points and triangles are in their tables, before anything is timed.
bool LavoroIntero(benchmark::State& stato, int n) {
    const Triangolato& t = LavoroTriangolato(n);
    return IngressoBench(
        stato, {{FileLavoro(t.Lavoro, ".vew"), n}, {FileLavoro(t.Lavoro, ".vet"), t.Triangoli}});
}

void DueLavori(benchmark::internal::Benchmark* b) {
    b->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
}

void ControlloPunti(benchmark::State& stato) {
    if (!LavoroIntero(stato, int(stato.range(0))))
        return;
    const QString lavoro = LavoroTriangolato(int(stato.range(0))).Lavoro;
    int risultato = 0;
    for (auto _ : stato) {
        stato.PauseTiming();
        Tabella punti;
        punti.Apri(FileLavoro(lavoro, ".vew"));
        QStringList errori;
        stato.ResumeTiming();
        risultato = ControllaPunti(punti, errori);
        stato.PauseTiming();
        punti.Chiudi();
        stato.ResumeTiming();
    }
    if (risultato != 0)
        stato.SkipWithError("il controllo ha trovato errori in un lavoro corretto");
    stato.counters["punti"] = double(stato.range(0));
}
BENCHMARK(ControlloPunti)->Apply(DueLavori)->Iterations(5)->Repetitions(5)->ReportAggregatesOnly();

void ControlloTriangoliConLati(benchmark::State& stato) {
    if (!LavoroIntero(stato, int(stato.range(0))))
        return;
    const QString lavoro = LavoroTriangolato(int(stato.range(0))).Lavoro;
    int risultato = 0, righe = 0;
    QStringList ultimi;
    for (auto _ : stato) {
        stato.PauseTiming();
        Tabella triangoli;
        triangoli.Apri(FileLavoro(lavoro, ".vet"));
        righe = triangoli.ContaRecord();
        QStringList errori;
        stato.ResumeTiming();
        risultato = ControllaTriangoli(lavoro, triangoli, true, errori);
        stato.PauseTiming();
        ultimi = errori;
        triangoli.Chiudi();
        stato.ResumeTiming();
    }
    if (risultato != 0) {
        for (const QString& riga : ultimi.mid(0, 12))
            std::fprintf(stderr, "%s\n", riga.toLocal8Bit().constData());
        stato.SkipWithError("il controllo ha trovato errori in una triangolazione corretta");
    }
    stato.counters["triangoli"] = double(righe);
}
BENCHMARK(ControlloTriangoliConLati)
    ->Apply(DueLavori)
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly();

// ---- Points within a tolerance ---------------------------------------------------------------

constexpr int PuntiTolleranza = 20000;
constexpr double Tolleranza = 2.0;

// 20,000 points over a square of 1 km, a fifth of them in tight clusters.
QString LavoroTolleranza() {
    static const QString lavoro = [] {
        const QString nome = "TOLL";
        CreaTabellaDaStruct("PUNTI", FileLavoro(nome, ".vew"));
        Tabella punti;
        punti.Apri(FileLavoro(nome, ".vew"));
        std::mt19937 caso(99);
        std::uniform_real_distribution<double> u(0, 1000), v(-3, 3);
        for (int i = 0; i < PuntiTolleranza; ++i) {
            const bool grappolo = i % 5 == 0;
            const double x = grappolo ? 500 + v(caso) * 10 : u(caso);
            const double y = grappolo ? 500 + v(caso) * 10 : u(caso);
            const int r = punti.Aggiungi();
            punti.ScriviTesto(r, "NUM", QString::number(i + 1));
            punti.ScriviReale(r, "EST", x);
            punti.ScriviReale(r, "NORD", y);
        }
        punti.Chiudi();
        return nome;
    }();
    return lavoro;
}

// A fresh copy of the 20,000 points for one run.
QString CopiaTolleranza() {
    const QString copia = FileLavoro("COPIA", ".vew");
    Tabella punti;
    punti.Apri(FileLavoro(LavoroTolleranza(), ".vew"));
    punti.CopiaIn(copia);
    return copia;
}

QStringList Nomi(const QString& file) {
    Tabella t;
    t.Apri(file);
    QStringList nomi;
    for (int r = 0; r < t.ContaRecord(); ++r)
        nomi.append(t.LeggiTesto(r, "NUM"));
    return nomi;
}

// The deletion as the walk over every later point of each kept point does it.
void EliminaOgniCoppia(Tabella& punti, double tolleranza) {
    const std::vector<int> ordine = OrdinaPerCoordinate(punti);
    const int n = int(ordine.size());
    std::vector<double> e(n), no(n);
    for (int k = 0; k < n; ++k) {
        e[k] = punti.LeggiReale(ordine[k], "EST");
        no[k] = punti.LeggiReale(ordine[k], "NORD");
    }
    std::vector<bool> marcati(n, false);
    for (int i = 0; i < n; ++i)
        if (!marcati[i])
            for (int j = i + 1; j < n; ++j)
                if (CalcolaDistanza2D(e[i], no[i], e[j], no[j]) < tolleranza)
                    marcati[j] = true;
    for (int k = 0; k < n; ++k)
        marcati[k] ? punti.Cancella(ordine[k]) : punti.Ripristina(ordine[k]);
    punti.Compatta();
}

// Runs the deletion on a fresh copy of the points each time (the copy outside the timing),
// once the points and a copy are seen to hold all 20,000; the names of the points left.
QStringList Elimina(benchmark::State& stato, void (*elimina)(Tabella&, double)) {
    const QString originale = FileLavoro(LavoroTolleranza(), ".vew");
    if (!IngressoBench(stato, {{originale, PuntiTolleranza},
                               {CopiaTolleranza(), PuntiTolleranza, ImprontaTabella(originale)}}))
        return {};
    QStringList restati;
    for (auto _ : stato) {
        stato.PauseTiming();
        Tabella punti;
        punti.Apri(CopiaTolleranza());
        stato.ResumeTiming();
        elimina(punti, Tolleranza);
        stato.PauseTiming();
        punti.Chiudi();
        restati = Nomi(FileLavoro("COPIA", ".vew"));
        stato.ResumeTiming();
    }
    stato.counters["eliminati"] = double(PuntiTolleranza - restati.size());
    return restati;
}

QStringList& RestatiOgniCoppia() {
    static QStringList restati;
    return restati;
}

void TolleranzaOgniCoppia(benchmark::State& stato) {
    RestatiOgniCoppia() = Elimina(stato, EliminaOgniCoppia);
}
BENCHMARK(TolleranzaOgniCoppia)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly();

void TolleranzaGriglia(benchmark::State& stato) {
    const QStringList restati = Elimina(stato, [](Tabella& punti, double tolleranza) {
        EliminaPuntiEntroTolleranza(punti, tolleranza);
    });
    if (RestatiOgniCoppia().isEmpty() || restati != RestatiOgniCoppia())
        stato.SkipWithError("punti eliminati diversi dal confronto di ogni coppia");
}
BENCHMARK(TolleranzaGriglia)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly();

// ---- Elevations on the triangles -------------------------------------------------------------

constexpr int Richieste = 10000;

std::vector<std::pair<double, double>> Posizioni() {
    std::mt19937 caso(7);
    std::uniform_real_distribution<double> u(-20, 1020);
    std::vector<std::pair<double, double>> posizioni(Richieste);
    for (auto& p : posizioni)
        p = {u(caso), u(caso)};
    return posizioni;
}

std::vector<double>& QuoteScansione() {
    static std::vector<double> quote;
    return quote;
}

// For each position, every triangle of the model in table order until one holds it: its
// coordinates read once from the table, a box test (1 mm wider than the triangle) before the
// containment test, so the scan is ten times quicker than the plain one and the comparison
// only harder.
void QuoteConScansione(benchmark::State& stato) {
    if (!LavoroIntero(stato, 100000))
        return;
    const QString lavoro = LavoroTriangolato(100000).Lavoro;
    const auto posizioni = Posizioni();
    int righe = 0;
    for (auto _ : stato) {
        stato.PauseTiming();
        Tabella triangoli;
        triangoli.Apri(FileLavoro(lavoro, ".vet"));
        stato.ResumeTiming();
        righe = triangoli.ContaRecord();
        struct T {
            bool Modello;
            double V[9];
            RettangoloPiano Scatola;
        };
        static const char* campi[9] = {"XA", "YA", "ZA", "XB", "YB", "ZB", "XC", "YC", "ZC"};
        std::vector<T> tutti(righe);
        for (int r = 0; r < righe; ++r) {
            tutti[r].Modello = !triangoli.Cancellato(r) &&
                               NomeNormalizzato(triangoli.LeggiTesto(r, "QUOTA")) == "QUOTA1";
            for (int k = 0; k < 9; ++k)
                tutti[r].V[k] = triangoli.LeggiReale(r, campi[k]);
            const double* v = tutti[r].V;
            tutti[r].Scatola = RettangoloPiano::DaPunti(v[0], v[1], v[3], v[4], 1e-3);
            tutti[r].Scatola.Includi(v[6] - 1e-3, v[7] - 1e-3);
            tutti[r].Scatola.Includi(v[6] + 1e-3, v[7] + 1e-3);
        }
        std::vector<double> quote;
        quote.reserve(Richieste);
        for (const auto& [e, n] : posizioni) {
            double q = QuotaSconosciuta;
            const RettangoloPiano punto{e, n, e, n};
            for (const T& t : tutti) {
                const double* v = t.V;
                if (t.Modello && t.Scatola.Incontra(punto) &&
                    ControllaPuntoInTriangolo(e, n, 0, v[0], v[1], 0, v[3], v[4], 0, v[6], v[7],
                                              0)) {
                    q = CalcolaQuotaPianoTrePunti(e, n, v[0], v[1], v[2], v[3], v[4], v[5], v[6],
                                                  v[7], v[8]);
                    break;
                }
            }
            quote.push_back(q);
        }
        QuoteScansione() = std::move(quote);
    }
    stato.counters["triangoli"] = double(righe);
}
BENCHMARK(QuoteConScansione)->Unit(benchmark::kMillisecond)->Iterations(1);

void QuoteConIndice(benchmark::State& stato) {
    if (!LavoroIntero(stato, 100000))
        return;
    const QString lavoro = LavoroTriangolato(100000).Lavoro;
    const auto posizioni = Posizioni();
    std::vector<double> quote;
    int fuori = 0;
    for (auto _ : stato) {
        // A table opened anew (outside the timing): the index is built again within it.
        stato.PauseTiming();
        Tabella triangoli;
        triangoli.Apri(FileLavoro(lavoro, ".vet"));
        stato.ResumeTiming();
        quote.clear();
        for (const auto& [e, n] : posizioni)
            quote.push_back(CalcolaQuotaSuTriangoli(triangoli, "QUOTA1", e, n));
    }
    for (double q : quote)
        fuori += q == QuotaSconosciuta;
    if (QuoteScansione().empty() || quote != QuoteScansione())
        stato.SkipWithError("quote diverse dalla scansione di ogni triangolo");
    stato.counters["fuori"] = fuori;
}
BENCHMARK(QuoteConIndice)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
