// The rebuild of a job's tables to the present definitions (the job dialog's "Verifica") on
// jobs of 10,000 and 100,000 points with twice as many triangles and 20 sections, beside a
// plain copy of the same files: what the rebuild costs over moving the bytes once.
#include "CartellaLavoriBench.h"
#include "IngressoBench.h"
#include "foundation/CADGlobali.h"
#include "platform/Tabella.h"
#include "survey/jobs/FunzioniDBase.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELLavori.h"
#include "survey/jobs/VELModelli.h"
#include "survey/jobs/VELVerificaLavori.h"

#include <QDir>
#include <QFile>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>

namespace {

constexpr int Sezioni = 20;
constexpr int PuntiSezione = 60;

// One job folder per size, made once for the whole run.
using LavoroProva = CartellaLavoriBench;

void Riempi(const QString& percorso, int righe, const std::function<void(Tabella&, int)>& riga) {
    Tabella tabella;
    tabella.Apri(percorso);
    for (int i = 0; i < righe; ++i)
        riga(tabella, tabella.Aggiungi());
    tabella.Chiudi();
}

QString NomeSezione(int s) {
    return QString("CAVA_%1").arg(s, 3, 10, QChar('0'));
}

// A job "CAVA" with two models, `punti` points, twice as many triangles and 20 sections.
LavoroProva& LavoroDaVerificare(int punti) {
    static std::map<int, std::unique_ptr<LavoroProva>> lavori;
    auto& lavoro = lavori[punti];
    if (lavoro) {
        lavoro->Attiva();
        return *lavoro;
    }
    lavoro = std::make_unique<LavoroProva>();
    QString percorso = lavoro->Lavori + "CAVA";
    CreaLavoro(nullptr, percorso);
    {
        Tabella tabella;
        tabella.Apri(percorso);
        AggiungiModelloPunti(tabella, "CAVA", true, 2, 999999.999);
    }
    Riempi(percorso, punti, [](Tabella& t, int r) {
        t.ScriviTesto(r, "NUM", QString::number(r + 1));
        t.ScriviReale(r, "EST", 1500000 + (r % 1000) * 1.5);
        t.ScriviReale(r, "NORD", 5000000 + (r / 1000) * 1.5);
        t.ScriviReale(r, "QUOTA1", 100 + (r % 97) * 0.01);
        t.ScriviReale(r, "QUOTA2", 99 + (r % 89) * 0.01);
        t.ScriviTesto(r, "NOTA1", "RILIEVO");
    });
    // Every vertex names a point of the job, or the rebuild's check refuses the job.
    Riempi(lavoro->Lavori + "CAVA.vet", 2 * punti, [punti](Tabella& t, int r) {
        const auto vertice = [&](int passo) {
            return QString::number((r / 2 + passo) % punti + 1);
        };
        t.ScriviTesto(r, "VERTICE_A", vertice(0));
        t.ScriviTesto(r, "VERTICE_B", vertice(1));
        t.ScriviTesto(r, "VERTICE_C", vertice(1000));
        t.ScriviTesto(r, "QUOTA", r % 2 ? "QUOTA2" : "QUOTA1");
        for (const char* campo : {"XA", "YA", "ZA", "XB", "YB", "ZB", "XC", "YC", "ZC", "AREA"})
            t.ScriviReale(r, campo, 1000 + r * 0.25);
    });
    // The register names each section by its file, as the section tools write it.
    Riempi(lavoro->Lavori + "CAVA.veg", Sezioni, [](Tabella& t, int r) {
        t.ScriviTesto(r, "SEZIONE", NomeSezione(r + 1) + ".vez");
        t.ScriviReale(r, "DISTANZA", r * 20.0);
    });
    for (int s = 1; s <= Sezioni; ++s) {
        const QString sezione = lavoro->Lavori + NomeSezione(s) + ".vez";
        CreaTabellaDaStruct("SINGOLA_SEZ", sezione);
        {
            Tabella tabella;
            tabella.Apri(sezione);
            AggiungiModelloSezione(tabella, "CAVA", 2, NomeSezione(s), 999999.999);
        }
        Riempi(sezione, PuntiSezione, [](Tabella& t, int r) {
            t.ScriviReale(r, "PUNTO", r + 1);
            t.ScriviReale(r, "DPROG", r * 2.5);
            t.ScriviReale(r, "QUOTA1", 100 + r * 0.1);
            t.ScriviReale(r, "QUOTA2", 99 + r * 0.1);
        });
    }
    return *lavoro;
}

// The job's tables hold the rows the size names.
bool LavoroIntero(benchmark::State& stato, const LavoroProva& lavoro, int punti) {
    return IngressoBench(stato, {{lavoro.Lavori + "CAVA.vew", punti},
                                 {lavoro.Lavori + "CAVA.vet", 2 * punti}}) &&
           SezioniBench(stato, lavoro.Lavori + "CAVA.veg", Sezioni, PuntiSezione);
}

void AggiornaStruttura(benchmark::State& stato) {
    const int punti = int(stato.range(0));
    const LavoroProva& lavoro = LavoroDaVerificare(punti);
    if (!LavoroIntero(stato, lavoro, punti))
        return;
    const QString aggiornato = " - Il lavoro " + lavoro.Lavori + "CAVA è stato aggiornato!\n";
    for (auto _ : stato) {
        QString rapporto;
        AggiornaStrutturaLavoro("CAVA", 1, rapporto);
        if (!rapporto.endsWith(aggiornato)) {
            std::fprintf(stderr, "%s", qUtf8Printable(rapporto));
            stato.SkipWithError("il lavoro non è stato aggiornato");
        }
    }
    // Every row is still there after the rebuilds.
    if (LavoroIntero(stato, lavoro, punti))
        stato.counters["punti"] = punti;
}
BENCHMARK(AggiornaStruttura)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);

// The yardstick: every file of the job copied once to another folder.
void CopiaSemplice(benchmark::State& stato) {
    const int punti = int(stato.range(0));
    const LavoroProva& lavoro = LavoroDaVerificare(punti);
    if (!LavoroIntero(stato, lavoro, punti))
        return;
    const QString copia = lavoro.Programma + "Copia/";
    QDir().mkpath(copia);
    const QStringList file = QDir(lavoro.Lavori).entryList(QDir::Files);
    for (auto _ : stato) {
        for (const QString& nome : file) {
            QFile::remove(copia + nome);
            if (!QFile::copy(lavoro.Lavori + nome, copia + nome))
                stato.SkipWithError("copia non riuscita");
        }
    }
    stato.counters["punti"] = punti;
}
BENCHMARK(CopiaSemplice)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
