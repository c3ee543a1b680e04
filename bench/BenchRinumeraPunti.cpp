// The renumbering of a job's points, with the new names carried into its lines and
// triangles, on jobs of 10,000 points, 20,000 triangles and 500 lines and of ten times as
// many, beside one read and one whole rewrite of the same three tables: the least any
// renumbering must do. The rewrite is timed twice: each table on its own, one after the other
// (how the renumbering wrote them before its tables changed together), and the three together
// through the commit routine (TransazioneLavoro), which the renumbering now uses; their
// difference is what the routine costs a renumbering. Before anything is timed the result is
// checked: every line end and triangle corner names the new name of the point it named before.
#include "CartellaLavoriBench.h"
#include "IngressoBench.h"
#include "platform/Interfaccia.h"
#include "platform/InterfacciaScriptata.h"
#include "platform/Tabella.h"
#include "survey/jobs/FunzioniDBase.h"
#include "survey/jobs/VELTransazioneLavoro.h"
#include "survey/points/VELIndicizzaGeneraAsciiPunti.h"

#include <QFile>
#include <benchmark/benchmark.h>

#include <map>
#include <random>

namespace {

const char* const Estensioni[] = {".vew", ".vec", ".vet"};

struct LavoroRinumera {
    QString Nome;
    int Punti = 0;
};

CartellaLavoriBench& Cartelle() {
    static CartellaLavoriBench cartelle;
    return cartelle;
}

QString File(const QString& lavoro, const char* estensione) {
    return Cartelle().Lavori + lavoro + estensione;
}

QString Originale(const QString& lavoro, const char* estensione) {
    return Cartelle().Programma + lavoro + estensione;
}

// Point i is named "N<n - i>", so that every name changes; the triangles join points
// drawn at random, the lines run from each point to the next.
void ScriviLavoro(const QString& lavoro, int n) {
    CreaTabellaDaStruct("PUNTI", File(lavoro, ".vew"));
    CreaTabellaDaStruct("CONTORNI", File(lavoro, ".vec"));
    CreaTabellaDaStruct("TRIANGOLI", File(lavoro, ".vet"));
    const auto nome = [n](int i) { return "N" + QString::number(n - i); };
    Tabella punti, linee, triangoli;
    punti.Apri(File(lavoro, ".vew"));
    punti.Riserva(n);
    for (int i = 0; i < n; ++i) {
        const int r = punti.Aggiungi();
        punti.ScriviTesto(r, "NUM", nome(i));
        punti.ScriviReale(r, "EST", 1500000 + i % 1000);
        punti.ScriviReale(r, "NORD", 5000000 + i / 1000);
        punti.ScriviReale(r, "QUOTA1", 100 + i % 97 * 0.01);
    }
    punti.Chiudi();
    linee.Apri(File(lavoro, ".vec"));
    for (int i = 0; i < n / 20; ++i) {
        const int r = linee.Aggiungi();
        linee.ScriviTesto(r, "PA", nome(i));
        linee.ScriviTesto(r, "PB", nome(i + 1));
        linee.ScriviTesto(r, "TPL", "D");
        linee.ScriviTesto(r, "QUOTA", "QUOTA1");
    }
    linee.Chiudi();
    std::mt19937 caso(7);
    std::uniform_int_distribution<int> punto(0, n - 1);
    triangoli.Apri(File(lavoro, ".vet"));
    triangoli.Riserva(2 * n);
    for (int t = 0; t < 2 * n; ++t) {
        const int r = triangoli.Aggiungi();
        for (const char* vertice : {"VERTICE_A", "VERTICE_B", "VERTICE_C"})
            triangoli.ScriviTesto(r, vertice, nome(punto(caso)));
        triangoli.ScriviTesto(r, "QUOTA", "QUOTA1");
    }
    triangoli.Chiudi();
    for (const char* e : Estensioni)
        QFile::copy(File(lavoro, e), Originale(lavoro, e));
}

const LavoroRinumera& LavoroDaRinumerare(int n) {
    static std::map<int, LavoroRinumera> fatti;
    if (const auto f = fatti.find(n); f != fatti.end())
        return f->second;
    Cartelle().Attiva();
    LavoroRinumera lavoro{"R" + QString::number(n), n};
    ScriviLavoro(lavoro.Nome, n);
    return fatti[n] = lavoro;
}

void RipristinaRinumera(const LavoroRinumera& lavoro) {
    for (const char* e : Estensioni) {
        QFile::remove(File(lavoro.Nome, e));
        QFile::copy(Originale(lavoro.Nome, e), File(lavoro.Nome, e));
    }
}

bool Rinumera(const LavoroRinumera& lavoro) {
    Tabella punti;
    return punti.Apri(File(lavoro.Nome, ".vew")) && RinumeraPunti(punti, lavoro.Nome, "", "") &&
           punti.Chiudi();
}

// The yardstick: each table read, then written whole again.
bool LeggiERiscrivi(const LavoroRinumera& lavoro) {
    bool riuscito = true;
    for (const char* e : Estensioni) {
        Tabella t;
        riuscito = t.Apri(File(lavoro.Nome, e)) && t.SalvaIntera() && t.Chiudi() && riuscito;
    }
    return riuscito;
}

// The same, the three tables written together as the renumbering writes them.
bool LeggiERiscriviInsieme(const LavoroRinumera& lavoro) {
    Tabella tabelle[std::size(Estensioni)];
    TransazioneLavoro transazione(lavoro.Nome, "Rinumerazione punti");
    for (size_t i = 0; i < std::size(Estensioni); ++i)
        if (!tabelle[i].Apri(File(lavoro.Nome, Estensioni[i])) || !transazione.Aggiungi(tabelle[i]))
            return false;
    return transazione.Conferma();
}

// Old name "N<k>" was point n - k, now named n - k + 1.
bool RiferimentiGiusti(const LavoroRinumera& lavoro) {
    Tabella originali, nuovi;
    const struct {
        const char* Estensione;
        QStringList Campi;
    } tabelle[] = {{".vec", {"PA", "PB"}}, {".vet", {"VERTICE_A", "VERTICE_B", "VERTICE_C"}}};
    for (const auto& t : tabelle) {
        if (!originali.Apri(Originale(lavoro.Nome, t.Estensione)) ||
            !nuovi.Apri(File(lavoro.Nome, t.Estensione)) ||
            nuovi.ContaRecord() != originali.ContaRecord())
            return false;
        for (int r = 0; r < nuovi.ContaRecord(); ++r)
            for (const QString& campo : t.Campi) {
                const int k = originali.LeggiTesto(r, campo).mid(1).toInt();
                if (nuovi.LeggiTesto(r, campo) != QString::number(lavoro.Punti - k + 1))
                    return false;
            }
    }
    return true;
}

template <typename Operazione>
void MisuraRinumera(benchmark::State& stato, int n, Operazione operazione) {
    InterfacciaScriptata ui;
    Interfaccia* prima = &UI();
    ImpostaInterfaccia(&ui);
    const LavoroRinumera& lavoro = LavoroDaRinumerare(n);
    Cartelle().Attiva();
    RipristinaRinumera(lavoro);
    const bool intero = IngressoBench(stato, {{Originale(lavoro.Nome, ".vew"), n},
                                              {Originale(lavoro.Nome, ".vec"), n / 20},
                                              {Originale(lavoro.Nome, ".vet"), 2 * n}});
    if (intero && (!Rinumera(lavoro) || !RiferimentiGiusti(lavoro) || !ui.Messaggi.isEmpty()))
        stato.SkipWithError("la rinumerazione non rinomina i riferimenti come deve");
    for (auto _ : stato) {
        stato.PauseTiming();
        RipristinaRinumera(lavoro);
        stato.ResumeTiming();
        if (!operazione(lavoro))
            stato.SkipWithError("operazione fallita");
    }
    stato.counters["punti"] = n;
    stato.counters["triangoli"] = 2 * n;
    stato.counters["linee"] = n / 20;
    ImpostaInterfaccia(prima);
}

void RinumeraPuntiLineeTriangoli(benchmark::State& stato) {
    MisuraRinumera(stato, int(stato.range(0)), Rinumera);
}
BENCHMARK(RinumeraPuntiLineeTriangoli)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

void LetturaERiscritturaTabelle(benchmark::State& stato) {
    MisuraRinumera(stato, int(stato.range(0)), LeggiERiscrivi);
}
BENCHMARK(LetturaERiscritturaTabelle)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

void LetturaERiscritturaInsieme(benchmark::State& stato) {
    MisuraRinumera(stato, int(stato.range(0)), LeggiERiscriviInsieme);
}
BENCHMARK(LetturaERiscritturaInsieme)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

} // namespace
