// Draping a polyline of 1,000 vertices on models of 100,000 and 1,000,000 triangles (cells
// of 1 m split along a diagonal, the plane z = 100 + x/10 + y/20), every draped point written
// into a points table of 50,000 points through the hashes of their names and positions: the
// grid over the triangles beside the plain way on the smaller model, where every segment
// scans every triangle; the grid also on 2,000 triangles, the row the tests run, the polyline
// shrunk to the corner they cover. Before anything is timed both give the same records.
#include "CartellaLavoriBench.h"
#include "IngressoBench.h"
#include "platform/Tabella.h"
#include "survey/base/VELFunzioniGeometria.h"
#include "survey/contours/VELProiettaPolDTM.h"
#include "survey/jobs/ArchiviLavoro.h"
#include "survey/jobs/FunzioniDBase.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELModelli.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <map>

namespace {

constexpr int PuntiLavoro = 50000;
constexpr int VerticiPolilinea = 1000;

CartellaLavoriBench& Cartelle() {
    static CartellaLavoriBench cartelle;
    return cartelle;
}

double Piano(double x, double y) {
    return 100 + x / 10 + y / 20;
}

const std::vector<TriangoloProiezione>& Modello(int n) {
    static std::map<int, std::vector<TriangoloProiezione>> fatti;
    auto& t = fatti[n];
    if (!t.empty())
        return t;
    const int lato = int(std::sqrt(n / 2.0));
    for (int i = 0; i < lato; ++i)
        for (int j = 0; j < lato; ++j) {
            const double x0 = i, y0 = j, x1 = i + 1, y1 = j + 1;
            t.push_back(
                {{x0, x1, x1}, {y0, y0, y1}, {Piano(x0, y0), Piano(x1, y0), Piano(x1, y1)}});
            t.push_back(
                {{x0, x1, x0}, {y0, y1, y1}, {Piano(x0, y0), Piano(x1, y1), Piano(x0, y1)}});
        }
    return t;
}

// A zigzag over the corner 200 m x 200 m that both models cover; on a model smaller than that
// corner (the brief check's), over as much of it as the model covers.
std::vector<std::array<double, 3>> Polilinea(const std::vector<TriangoloProiezione>& triangoli) {
    const double lato = std::sqrt(double(triangoli.size()) / 2);
    const double scala = std::min(1.0, (lato - 10) / 190);
    std::vector<std::array<double, 3>> v;
    for (int i = 0; i < VerticiPolilinea; ++i)
        v.push_back({5 + 0.19 * scala * i, 5 + (i % 2 == 0 ? 0.0 : 3.7) + 0.1 * (i % 37), 0});
    return v;
}

// Points away from the polyline: "1" ... "50", which the free-number search must pass,
// then "P51" ...
QString TabellaPunti() {
    Cartelle().Attiva();
    const QString file = Cartelle().Lavori + "PP.vew";
    if (QFile::exists(file))
        return file;
    CreaTabellaDaStruct("PUNTI", file);
    Tabella punti;
    punti.Apri(file);
    punti.Riserva(PuntiLavoro);
    for (int i = 0; i < PuntiLavoro; ++i) {
        const int r = punti.Aggiungi();
        punti.ScriviTesto(r, "NUM", (i < 50 ? "" : "P") + QString::number(i + 1));
        punti.ScriviReale(r, "EST", 10000 + i % 1000);
        punti.ScriviReale(r, "NORD", 10000 + i / 1000);
        punti.ScriviReale(r, "QUOTA1", 50);
    }
    punti.Chiudi();
    return file;
}

std::vector<PuntoProiezione> ConIndice(const std::vector<TriangoloProiezione>& triangoli,
                                       Tabella& punti) {
    const IndiceTriangoli indice(triangoli);
    std::vector<PuntoProiezione> esito = ProiettaPolilinea(Polilinea(triangoli), 1, indice);
    ArchivioPunti archivio(punti, {"QUOTA1"});
    for (const PuntoProiezione& p : esito)
        archivio.ScriviQuota(p.X, p.Y, p.Z, "QUOTA1");
    return esito;
}

// The plain way: every triangle for every segment; the points table is written as above.
std::vector<PuntoProiezione> ConScansione(const std::vector<TriangoloProiezione>& triangoli,
                                          Tabella& punti) {
    std::vector<PuntoProiezione> esito;
    const auto v = Polilinea(triangoli);
    double percorsa = 0;
    for (size_t s = 0; s + 1 < v.size(); ++s) {
        const double x1 = v[s][0], y1 = v[s][1], x2 = v[s + 1][0], y2 = v[s + 1][1];
        auto aggiungi = [&](double x, double y, double z) {
            esito.push_back({x, y, z, percorsa + std::hypot(x - x1, y - y1), 1});
        };
        for (const TriangoloProiezione& t : triangoli) {
            for (int a = 0; a < 3; ++a) {
                const int b = (a + 1) % 3;
                double xp = 0, yp = 0, xq = 0, yq = 0;
                if (CalcolaIncrocioSegmentiDTM(xp, yp, xq, x1, y1, x2, y2, t.X[a], t.Y[a], t.X[b],
                                               t.Y[b], yq) > 0)
                    aggiungi(xp, yp,
                             CalcolaQuotaSuSegmento(t.X[a], t.Y[a], t.Z[a], t.X[b], t.Y[b], t.Z[b],
                                                    xp, yp));
            }
            for (const auto& p : {v[s], v[s + 1]})
                if (ControllaPuntoInTriangolo(p[0], p[1], 0, t.X[0], t.Y[0], t.Z[0], t.X[1], t.Y[1],
                                              t.Z[1], t.X[2], t.Y[2], t.Z[2]))
                    aggiungi(p[0], p[1],
                             CalcolaQuotaPianoTrePunti(p[0], p[1], t.X[0], t.Y[0], t.Z[0], t.X[1],
                                                       t.Y[1], t.Z[1], t.X[2], t.Y[2], t.Z[2]));
        }
        percorsa += std::hypot(x2 - x1, y2 - y1);
    }
    ArchivioPunti archivio(punti, {"QUOTA1"});
    for (const PuntoProiezione& p : esito)
        archivio.ScriviQuota(p.X, p.Y, p.Z, "QUOTA1");
    return esito;
}

QStringList Righe(Tabella& punti) {
    QStringList righe;
    for (int r = 0; r < punti.ContaRecord(); ++r)
        righe << punti.LeggiTesto(r, "NUM").trimmed() + " " + punti.LeggiTesto(r, "EST") + " " +
                     punti.LeggiTesto(r, "NORD") + " " + punti.LeggiTesto(r, "QUOTA1");
    return righe;
}

bool StessiRecord(const std::vector<TriangoloProiezione>& triangoli) {
    Tabella a, b;
    if (!a.Apri(TabellaPunti()))
        return false;
    const auto pa = ConIndice(triangoli, a);
    const QStringList ra = Righe(a);
    a.Abbandona();
    if (!b.Apri(TabellaPunti()))
        return false;
    const auto pb = ConScansione(triangoli, b);
    const QStringList rb = Righe(b);
    b.Abbandona();
    if (pa.size() != pb.size() || pa.empty() || ra != rb || ra.size() <= PuntiLavoro)
        return false;
    for (size_t i = 0; i < pa.size(); ++i)
        if (pa[i].X != pb[i].X || pa[i].Y != pb[i].Y || pa[i].Z != pb[i].Z)
            return false;
    return true;
}

template <typename Operazione> void Misura(benchmark::State& stato, Operazione operazione) {
    const auto& triangoli = Modello(int(stato.range(0)));
    if (!IngressoBench(stato, {{TabellaPunti(), PuntiLavoro}}))
        return;
    // Checked once per model up to 100,000 triangles: the larger one is the smaller's grid.
    static std::map<int, bool> stessi;
    const int controllato = std::min(int(stato.range(0)), 100000);
    if (!stessi.contains(controllato))
        stessi[controllato] = StessiRecord(Modello(controllato));
    if (!stessi[controllato])
        stato.SkipWithError("la griglia non dà i record della scansione");
    size_t punti = 0;
    for (auto _ : stato) {
        stato.PauseTiming();
        Tabella tabella;
        tabella.Apri(TabellaPunti());
        stato.ResumeTiming();
        punti = operazione(triangoli, tabella).size();
        stato.PauseTiming();
        tabella.Abbandona();
        stato.ResumeTiming();
    }
    stato.counters["triangoli"] = double(triangoli.size());
    stato.counters["punti_drappeggiati"] = double(punti);
}

void ProiettaPolilineaConIndice(benchmark::State& stato) {
    Misura(stato, ConIndice);
}
BENCHMARK(ProiettaPolilineaConIndice)
    ->Arg(2000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

void ProiettaPolilineaConScansione(benchmark::State& stato) {
    Misura(stato, ConScansione);
}
BENCHMARK(ProiettaPolilineaConScansione)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
