// One triangulation per process, so that /usr/bin/time -v gives the peak memory of each
// triangulator alone on the benchmark's job:
//   build/bench/zovmisura lavoro|fronte|cgal|ottimizza <points> [clustered points]
// "lavoro" only builds the job (the memory every mode starts from); "ottimizza"
// triangulates, then times one optimisation pass. The time and the triangles made go to
// standard output. A clustered job lies at national-grid coordinates.
#include "LavoroBench.h"
#include "cgal/RiferimentoCGAL.h"

#include "survey/dtm/VELOttimizzaTriangoli.h"

#include <QElapsedTimer>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

int MisuraFronte(const LavoroBench& lavoro, bool ottimizza) {
    std::vector<ICont> aperto = lavoro.Aperto, lati = lavoro.Lati;
    ModelloTriangolato modello;
    QStringList fermi;
    QElapsedTimer orologio;
    orologio.start();
    const int esito = TriangolaModello(lavoro.Punti, aperto, lati, "QUOTA1", modello, {}, fermi);
    std::printf("fronte: esito %d, %zu triangoli in %lld ms\n", esito, modello.Triangoli.size(),
                orologio.elapsed());
    if (!fermi.isEmpty())
        std::printf("  fermo ai punti %s\n", qPrintable(fermi.mid(0, 10).join(", ")));
    if (!ottimizza)
        return esito;
    TriangoliDaOttimizzare triangoli;
    for (const TriangoloFronte& t : modello.Triangoli)
        triangoli.Aggiungi({modello.A(t), modello.B(t), modello.C(t), modello.Quota});
    std::vector<ContDisc> discontinuita;
    for (const ICont& l : lavoro.Discontinuita)
        discontinuita.push_back({l.NomeA, l.NomeB, l.Quota, l.XA, l.YA, l.XB, l.YB});
    orologio.restart();
    const int scambi = PassaggiOttimizzazione(triangoli, discontinuita).Passaggio(2.0, nullptr);
    std::printf("ottimizzazione: %d scambi in %lld ms\n", scambi, orologio.elapsed());
    return esito;
}

int MisuraCgal(const LavoroBench& lavoro) {
    const RiferimentoCGAL cgal(lavoro);
    QElapsedTimer orologio;
    orologio.start();
    const size_t triangoli = cgal.Triangola();
    std::printf("cgal: %zu triangoli in %lld ms\n", triangoli, orologio.elapsed());
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "uso: zovmisura lavoro|fronte|cgal|ottimizza <punti> [addensati]\n");
        return 2;
    }
    const int n = std::atoi(argv[2]);
    const int addensati = argc > 3 ? std::atoi(argv[3]) : 0;
    const bool nazionali = addensati > 0;
    const LavoroBench lavoro =
        CreaLavoroBench(n, addensati, nazionali ? 1500000 : 0, nazionali ? 5000000 : 0);
    if (std::strcmp(argv[1], "cgal") == 0)
        return MisuraCgal(lavoro);
    if (std::strcmp(argv[1], "lavoro") == 0)
        return 0;
    return MisuraFronte(lavoro, std::strcmp(argv[1], "ottimizza") == 0);
}
