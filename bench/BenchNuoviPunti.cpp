// "Salva" of the new-points window: the 100 stakes of a curve stored into jobs of 100,000
// and 1,000,000 points, beside one plain open and save of the same points table, the least
// any save must do. Each stake is looked up by position and named "X<n>" with a number no
// point bears: through the index of the table the whole save walks the table about once.
// Before anything is timed the result is checked: 100 new points, named X<n+1> ... X<n+100>,
// each with the grade of AB at its foot.
#include "CartellaLavoriBench.h"
#include "IngressoBench.h"
#include "cad/kinds/CADFunzioniPunto.h"
#include "foundation/CADGlobali.h"
#include "platform/Interfaccia.h"
#include "platform/InterfacciaScriptata.h"
#include "platform/Tabella.h"
#include "survey/base/VELServiziRichiesti.h"
#include "survey/cogo/VELGeometriaCogo.h"
#include "survey/cogo/VELNuoviPunti.h"
#include "survey/jobs/FunzioniDBase.h"
#include "survey/jobs/VELFunzioni.h"

#include <QFile>
#include <benchmark/benchmark.h>

#include <cmath>
#include <map>
#include <unistd.h>

namespace {

constexpr int Picchetti = 100;

CartellaLavoriBench& Cartelle() {
    static CartellaLavoriBench cartelle;
    return cartelle;
}

QString File(const QString& lavoro) {
    return Cartelle().Lavori + lavoro + ".vew";
}

QString Originale(const QString& lavoro) {
    return Cartelle().Programma + lavoro + ".vew";
}

// Point i is "P<i>" on a grid of 1 m, a thousand to a row, at elevation 100 + i/1000.
QString ScriviLavoro(int n) {
    const QString lavoro = "NP" + QString::number(n);
    CreaTabellaDaStruct("PUNTI", File(lavoro));
    Tabella punti;
    punti.Apri(File(lavoro));
    punti.Riserva(n);
    for (int i = 0; i < n; ++i) {
        const int r = punti.Aggiungi();
        punti.ScriviTesto(r, "NUM", "P" + QString::number(i));
        punti.ScriviReale(r, "EST", 1500000 + i % 1000);
        punti.ScriviReale(r, "NORD", 5000000 + i / 1000);
        punti.ScriviReale(r, "QUOTA1", 100 + i / 1000);
    }
    punti.Chiudi();
    QFile::copy(File(lavoro), Originale(lavoro));
    // The models are looked up by name in the jobs archive, which must hold the job.
    const QString archivio = Cartelle().Lavori + "DTMWORK.DBW";
    if (!QFile::exists(archivio))
        CreaTabellaDaStruct("GENERALE", archivio);
    Tabella lavori;
    lavori.Apri(archivio);
    lavori.ScriviTesto(lavori.Aggiungi(), "NOME", lavoro);
    lavori.Chiudi();
    return lavoro;
}

const QString& Lavoro(int n) {
    static std::map<int, QString> fatti;
    if (const auto f = fatti.find(n); f != fatti.end())
        return f->second;
    Cartelle().Attiva();
    return fatti[n] = ScriviLavoro(n);
}

// The table as it was, on the disk and in the page cache: the copy's own writing is not
// left for the save under measure to wait for.
void Ripristina(const QString& lavoro) {
    QFile::remove(File(lavoro));
    QFile::copy(Originale(lavoro), File(lavoro));
    QFile copia(File(lavoro));
    if (copia.open(QIODevice::ReadOnly)) {
        ::fsync(copia.handle());
        while (!copia.read(1 << 20).isEmpty()) {
        }
    }
}

// The curve between the middle point of the job and the one a row further north, its
// stakes inside the rows' gap, handed to the window as the solver hands them.
void PreparaProblema(int n) {
    const int a = n / 2 + 500;
    const PuntoCogo pa{1500000.0 + a % 1000, 5000000.0 + a / 1000, 0};
    const PuntoCogo pb{pa.E, pa.N + 1, 0};
    const CurvaCogo curva = PicchettiCurva(pa, pb, 0.5, Picchetti);
    std::vector<double> coordinate{pa.E, pa.N, pb.E, pb.N};
    StatoCAD.ListaEntita.clear();
    for (const PuntoCogo& s : curva.Picchetti) {
        coordinate.push_back(s.E);
        coordinate.push_back(s.N);
        AggiungiPunto(s.E, s.N, 0, {});
    }
    MostraNuoviPunti(7, {"P" + QString::number(a), "P" + QString::number(a + 1000)}, coordinate,
                     {double(Picchetti), 0.5});
}

bool Salva() {
    int salvataggi = 0;
    return SalvaNuoviPunti({{"QUOTA1", "QUOTA1"}, "QUOTA1", 0}, salvataggi);
}

bool SalvataggioGiusto(const QString& lavoro, int n) {
    Tabella punti;
    if (!punti.Apri(File(lavoro)) || punti.ContaRecord() != n + Picchetti)
        return false;
    const double za = 100 + (n / 2 + 500) / 1000;
    for (int k = 0; k < Picchetti; ++k) {
        const int r = n + k;
        const double dalA = punti.LeggiReale(r, "NORD") - (5000000 + (n / 2 + 500) / 1000);
        if (punti.LeggiTesto(r, "NUM") != "X" + QString::number(n + k + 1) ||
            std::abs(punti.LeggiReale(r, "QUOTA1") - (za + dalA)) > 1e-3)
            return false;
    }
    return true;
}

// The yardstick: the table opened and saved as it is.
bool ApriESalva(const QString& lavoro) {
    Tabella punti;
    return punti.Apri(File(lavoro)) && punti.Salva() && punti.Chiudi();
}

template <typename Operazione> void Misura(benchmark::State& stato, Operazione operazione) {
    InterfacciaScriptata ui;
    Interfaccia* prima = &UI();
    ImpostaInterfaccia(&ui);
    // The window of the new points, which would wait, is closed at once: the solution alone
    // is timed.
    ServiziRilievo.FinestraNuoviPunti.Registra([] {});
    const int n = int(stato.range(0));
    const QString& lavoro = Lavoro(n);
    Cartelle().Attiva();
    if (!IngressoBench(stato, {{Originale(lavoro), n}})) {
        ImpostaInterfaccia(prima);
        return;
    }
    GlobaliLavoro.NomeLavoro = lavoro;
    StatoCAD.PrecisioneCoordinate = 3;
    Ripristina(lavoro);
    PreparaProblema(n);
    if (!Salva() || !SalvataggioGiusto(lavoro, n) || !ui.Messaggi.isEmpty())
        stato.SkipWithError("il salvataggio non scrive i picchetti come deve");
    // Once more untimed: the first run of a size also pays for the memory it asks for.
    Ripristina(lavoro);
    PreparaProblema(n);
    operazione(lavoro);
    for (auto _ : stato) {
        stato.PauseTiming();
        Ripristina(lavoro);
        PreparaProblema(n);
        stato.ResumeTiming();
        if (!operazione(lavoro))
            stato.SkipWithError("operazione fallita");
    }
    stato.counters["punti"] = n;
    stato.counters["picchetti"] = Picchetti;
    ImpostaInterfaccia(prima);
}

void SalvaPicchettiNelLavoro(benchmark::State& stato) {
    Misura(stato, [](const QString&) { return Salva(); });
}
BENCHMARK(SalvaPicchettiNelLavoro)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

void AperturaESalvataggioPunti(benchmark::State& stato) {
    Misura(stato, ApriESalva);
}
BENCHMARK(AperturaESalvataggioPunti)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

} // namespace
