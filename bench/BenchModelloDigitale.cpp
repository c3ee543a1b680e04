// The digital model of a 50,000-triangle model over 1 km² drawn at step 1 (1,000,000 grid
// nodes, about as many faces) beside the same at step 3.16 (100,000 nodes, the reference),
// and at step 10 (10,000 nodes), the row the tests run:
// each node is looked up only among the triangles filed under its row for the current node
// column, so the time should grow with the nodes alone, well under thirteen times for ten
// times the nodes. The grid itself is held four node columns at a time: the peak memory grows
// with the faces added to the drawing, not with a grid.
#include "CartellaLavoriBench.h"
#include "IngressoBench.h"
#include "TabellaTriangoliBench.h"
#include "foundation/CADGlobali.h"
#include "platform/Tabella.h"
#include "survey/dtm/VELDisegnaModelloDigitale.h"
#include "survey/jobs/FunzioniDBase.h"
#include "survey/jobs/VELFunzioni.h"

#include <QFile>
#include <benchmark/benchmark.h>

#include <cmath>

namespace {

constexpr int Celle = 158;

CartellaLavoriBench& CartelleModello() {
    static CartellaLavoriBench cartelle;
    return cartelle;
}

// The job DIGITALE: a grid of 158 x 158 square cells over 0..1000 m split into two triangles
// each (49,928 triangles) over rolling ground from 100 to 150 m, their areas stored as a
// triangulation leaves them, and the four corner points that give the job's extent.
void LavoroModello() {
    static bool fatto = false;
    CartelleModello().Attiva();
    GlobaliLavoro.NomeLavoro = "DIGITALE";
    if (fatto)
        return;
    const int celle = Celle;
    const double lato = 1000.0 / celle;
    const auto z = [](int i, int j) {
        return 125 + 12.5 * std::sin(i * 0.05) + 12.5 * std::cos(j * 0.037);
    };
    const QString lavoro = GlobaliLavoro.CartellaLavori + GlobaliLavoro.NomeLavoro;
    ScriviTabellaTriangoli(lavoro + ".vet", 2 * celle * celle, [&](int n) {
        const int cella = n / 2, i = cella % celle, j = cella / celle, meta = n % 2;
        const int v[3][2] = {{i, j}, {i + 1, j + meta}, {i + 1 - meta, j + 1}};
        ITri t{};
        t.XA = v[0][0] * lato, t.YA = v[0][1] * lato, t.ZA = z(v[0][0], v[0][1]);
        t.XB = v[1][0] * lato, t.YB = v[1][1] * lato, t.ZB = z(v[1][0], v[1][1]);
        t.XC = v[2][0] * lato, t.YC = v[2][1] * lato, t.ZC = z(v[2][0], v[2][1]);
        t.VERTICE_A = QString::number(v[0][1] * (celle + 1) + v[0][0]);
        t.VERTICE_B = QString::number(v[1][1] * (celle + 1) + v[1][0]);
        t.VERTICE_C = QString::number(v[2][1] * (celle + 1) + v[2][0]);
        t.QUOTA = "QUOTA1";
        return t;
    });
    Tabella t;
    t.Apri(lavoro + ".vet");
    const int area = t.PosizioneCampo("AREA");
    for (int r = 0; r < t.ContaRecord(); ++r)
        t.ScriviReale(r, area, lato * lato / 2);
    t.Chiudi();
    CreaTabellaDaStruct("PUNTI", lavoro + ".vew");
    Tabella punti;
    punti.Apri(lavoro + ".vew");
    for (const auto& [e, n] :
         {std::pair{0.0, 0.0}, {1000.0, 0.0}, {0.0, 1000.0}, {1000.0, 1000.0}}) {
        const int r = punti.Aggiungi();
        punti.ScriviReale(r, "EST", e);
        punti.ScriviReale(r, "NORD", n);
    }
    punti.Chiudi();
    fatto = true;
}

// The peak resident memory of the process so far, in megabytes.
double PiccoMemoria() {
    QFile stato("/proc/self/status");
    if (!stato.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& riga : stato.readAll().split('\n'))
        if (riga.startsWith("VmHWM:"))
            return riga.mid(6).trimmed().split(' ').value(0).toDouble() / 1024;
    return 0;
}

// range(0): the grid step in centimetres.
void ModelloDigitale(benchmark::State& stato) {
    const double passo = double(stato.range(0)) / 100;
    LavoroModello();
    const QString lavoro = GlobaliLavoro.CartellaLavori + GlobaliLavoro.NomeLavoro;
    if (!IngressoBench(stato, {{lavoro + ".vet", 2 * Celle * Celle}, {lavoro + ".vew", 4}}))
        return;
    size_t entita = 0;
    for (auto _ : stato) {
        stato.PauseTiming();
        CreaListeDisegno();
        InizializzaNuovoDisegno();
        stato.ResumeTiming();
        double x = 0, y = 0;
        const int esito =
            DisegnaModelloDigitaleStrati(false, 0, 1, 1, 100, passo, {"QUOTA1"}, {"QUOTA1"}, x, y);
        entita = StatoCAD.ListaEntita.size();
        if (esito != ModelloDigitaleDisegnato || entita == 0) {
            stato.SkipWithError("modello digitale non disegnato");
            break;
        }
    }
    const double lati = std::round(1000.4 / passo) + 2;
    stato.counters["nodi"] = lati * lati;
    stato.counters["entita"] = double(entita);
    stato.counters["MB_picco"] = PiccoMemoria();
    // The next size starts from an empty drawing.
    CreaListeDisegno();
    InizializzaNuovoDisegno();
}

} // namespace

// The reference is the same model at step 3.16: a tenth of the nodes.
BENCHMARK(ModelloDigitale)
    ->Arg(316)
    ->Arg(100)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
