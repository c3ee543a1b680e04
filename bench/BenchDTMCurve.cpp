// The terrain model from contour lines, both variants, from a DXF of 100,000 and of 1,000,000
// contour vertices over 1 km² with grid steps of 5 and 2 m: the whole run, from the reading of
// the file to the replaced tables. The crossings already found and the nodes are looked up by
// position, so ten times the vertices should cost about ten times the time, and the points
// the first variant writes besides the triangles well under as much again.
#include "CartellaLavoriBench.h"
#include "platform/Interfaccia.h"
#include "platform/InterfacciaScriptata.h"
#include "platform/Tabella.h"
#include "survey/dtm/VELImportaDTMdaCurveLiv.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELLavori.h"

#include <QFile>
#include <benchmark/benchmark.h>

#include <cmath>
#include <map>
#include <memory>

namespace {

constexpr int VerticiCurva = 1000; // one a metre across the square

struct LavoroCurve {
    CartellaLavoriBench Cartelle;
    std::map<int, QString> File; // contours -> DXF
};

// Parallel wavy contours half a metre of elevation apart across the square.
QString ScriviCurve(const QString& file, int curve) {
    QFile f(file);
    f.open(QIODevice::WriteOnly);
    f.write("0\nSECTION\n2\nENTITIES\n");
    const double distanza = 1000.0 / curve;
    for (int c = 0; c < curve; ++c) {
        f.write("0\nPOLYLINE\n8\nCURVE\n66\n1\n70\n8\n");
        for (int v = 0; v < VerticiCurva; ++v) {
            const double x = v * 1000.0 / (VerticiCurva - 1);
            const double y = c * distanza + 0.3 * distanza * std::sin(x / 40);
            f.write(QStringLiteral("0\nVERTEX\n8\nCURVE\n10\n%1\n20\n%2\n30\n%3\n70\n32\n")
                        .arg(1500000 + x, 0, 'f', 3)
                        .arg(5000000 + y, 0, 'f', 3)
                        .arg(100 + c * 0.5, 0, 'f', 3)
                        .toLatin1());
        }
        f.write("0\nSEQEND\n");
    }
    f.write("0\nENDSEC\n0\nEOF\n");
    return file;
}

LavoroCurve& Prepara(int curve) {
    static std::unique_ptr<LavoroCurve> lavoro;
    if (!lavoro) {
        lavoro = std::make_unique<LavoroCurve>();
        GlobaliLavoro.NomeLavoro = "CAVA";
        QString percorso = lavoro->Cartelle.Lavori + "CAVA";
        CreaLavoro(nullptr, percorso);
    }
    lavoro->Cartelle.Attiva();
    GlobaliLavoro.NomeLavoro = "CAVA";
    if (!lavoro->File.count(curve))
        lavoro->File[curve] = ScriviCurve(
            lavoro->Cartelle.Programma + QStringLiteral("curve%1.dxf").arg(curve), curve);
    return *lavoro;
}

int Righe(const char* estensione) {
    Tabella t;
    return t.Apri(GlobaliLavoro.CartellaLavori + "CAVA" + estensione) ? t.ContaRecord() : -1;
}

// Arguments: variant, contours (100 or 1000 of 1,000 vertices), grid step in metres.
void DTMDaCurve(benchmark::State& stato) {
    InterfacciaScriptata ui;
    Interfaccia* prima = &UI();
    ImpostaInterfaccia(&ui);
    const int variante = int(stato.range(0)), curve = int(stato.range(1));
    const double passo = double(stato.range(2));
    const LavoroCurve& lavoro = Prepara(curve);
    for (auto _ : stato)
        if (CreaDTMDaCurve(variante, {lavoro.File.at(curve), passo, passo}) != 0)
            stato.SkipWithError("modello non creato");
    stato.counters["vertici"] = double(curve) * VerticiCurva;
    stato.counters["triangoli"] = Righe(".vet");
    ImpostaInterfaccia(prima);
}
BENCHMARK(DTMDaCurve)
    ->ArgsProduct({{1, 0}, {100, 1000}, {5, 2}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

} // namespace
