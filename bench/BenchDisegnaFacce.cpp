// The faces drawing pass over a model of 1,000,000 triangles beside the same over 100,000,
// with ten elevation classes (each triangle cut into the bands it crosses, split into
// triangles) and with ten slope classes (one class lookup per triangle), then the drawing of
// slope classes saved as DXF. Every pass only appends entities, so the time should grow with
// the triangles alone: ten times the triangles, well under thirteen times the time.
#include "CartellaLavoriBench.h"
#include "IngressoBench.h"
#include "TabellaTriangoliBench.h"
#include "cad/files/CADDXF.h"
#include "foundation/CADGlobali.h"
#include "platform/Tabella.h"
#include "survey/dtm/VELClassi.h"
#include "survey/dtm/VELDisegnaFacce.h"
#include "survey/jobs/FunzioniDBase.h"
#include "survey/jobs/VELFunzioni.h"

#include <QFileInfo>
#include <benchmark/benchmark.h>

#include <cmath>
#include <map>

namespace {

CartellaLavoriBench& CartelleFacce() {
    static CartellaLavoriBench cartelle;
    return cartelle;
}

void ScriviClassiBench(int tipo, int indice, double minimo, double passo) {
    const QString file = CreaNomeFileClassi(tipo, indice);
    CreaTabellaDaStruct("CLASSI", file);
    Tabella t;
    t.Apri(file);
    for (int k = 0; k < 10; ++k) {
        const int r = t.Aggiungi();
        t.ScriviReale(r, "MINIMO", minimo + k * passo);
        t.ScriviReale(r, "MASSIMO", minimo + (k + 1) * passo);
        t.ScriviIntero(r, "COLORE", InterpolaColore(65535, 255, k * 100.0 / 9));
    }
    t.Chiudi();
}

// The job FACCE<n>: a grid of square cells 2 m wide split into two triangles each, over
// rolling ground from 100 to 150 m (slopes up to about 40 per cent), the reference model
// QUOTA1, ten elevation classes of 5 m and ten slope classes of 4 per cent. Made once per
// size.
void LavoroFacce(int triangoli) {
    static std::map<int, bool> fatti;
    CartelleFacce().Attiva();
    GlobaliLavoro.NomeLavoro = "FACCE" + QString::number(triangoli);
    if (fatti[triangoli])
        return;
    const int colonne = 500;
    const auto z = [](int i, int j) {
        return 125 + 12.5 * std::sin(i * 0.05) + 12.5 * std::cos(j * 0.037);
    };
    const QString lavoro = GlobaliLavoro.CartellaLavori + GlobaliLavoro.NomeLavoro;
    ScriviTabellaTriangoli(lavoro + ".vet", triangoli, [&](int n) {
        const int cella = n / 2, i = cella % colonne, j = cella / colonne, meta = n % 2;
        const int v[3][2] = {{i, j}, {i + 1, j + meta}, {i + 1 - meta, j + 1}};
        ITri t{};
        const double x[3] = {v[0][0] * 2.0, v[1][0] * 2.0, v[2][0] * 2.0};
        const double y[3] = {v[0][1] * 2.0, v[1][1] * 2.0, v[2][1] * 2.0};
        t.XA = x[0], t.YA = y[0], t.ZA = z(v[0][0], v[0][1]);
        t.XB = x[1], t.YB = y[1], t.ZB = z(v[1][0], v[1][1]);
        t.XC = x[2], t.YC = y[2], t.ZC = z(v[2][0], v[2][1]);
        t.VERTICE_A = QString::number(v[0][1] * (colonne + 1) + v[0][0]);
        t.VERTICE_B = QString::number(v[1][1] * (colonne + 1) + v[1][0]);
        t.VERTICE_C = QString::number(v[2][1] * (colonne + 1) + v[2][0]);
        t.QUOTA = "QUOTA1";
        return t;
    });
    CreaTabellaDaStruct("PIANI", lavoro + ".vep");
    ScriviClassiBench(ClassiQuota, 1, 100, 5);
    ScriviClassiBench(ClassiPendenza, 0, 0, 4);
    fatti[triangoli] = true;
}

void Passaggio(int colorazione) {
    double x = 0, y = 0;
    DisegnaFacceModelli(2000, 1, colorazione, 0, 0, 0, 0, 2, false, true, 0, 0, {"QUOTA1"},
                        {"Terreno"}, false, x, y);
}

void Facce(benchmark::State& stato, int colorazione, bool dxf) {
    const int triangoli = int(stato.range(0));
    LavoroFacce(triangoli);
    if (!IngressoBench(
            stato, {{GlobaliLavoro.CartellaLavori + GlobaliLavoro.NomeLavoro + ".vet", triangoli},
                    {CreaNomeFileClassi(ClassiQuota, 1), 10},
                    {CreaNomeFileClassi(ClassiPendenza, 0), 10}}))
        return;
    const QString file = CartelleFacce().Programma + "facce.dxf";
    size_t entita = 0;
    for (auto _ : stato) {
        stato.PauseTiming();
        CreaListeDisegno();
        InizializzaNuovoDisegno();
        stato.ResumeTiming();
        Passaggio(colorazione);
        entita = StatoCAD.ListaEntita.size();
        if (entita <= size_t(triangoli)) {
            stato.SkipWithError("facce non disegnate");
            break;
        }
        QString errore;
        if (dxf && !ScriviFileDXF(file, 0, 4, OpzioniSalvataggioDXF, errore)) {
            stato.SkipWithError(qPrintable("salvataggio non riuscito: " + errore));
            break;
        }
    }
    stato.counters["entita"] = double(entita);
    if (dxf)
        stato.counters["MB_dxf"] = double(QFileInfo(file).size()) / 1e6;
    // The next size starts from an empty drawing.
    CreaListeDisegno();
    InizializzaNuovoDisegno();
}

void BandeClassiQuota(benchmark::State& stato) {
    Facce(stato, FacceClassiQuota, false);
}
void ClassiPendenzaFacce(benchmark::State& stato) {
    Facce(stato, FacceClassiPendenza, false);
}
void ClassiPendenzaFacceConDXF(benchmark::State& stato) {
    Facce(stato, FacceClassiPendenza, true);
}

} // namespace

// The reference of each is the same pass over a tenth of the triangles.
BENCHMARK(BandeClassiQuota)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(ClassiPendenzaFacce)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(ClassiPendenzaFacceConDXF)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
