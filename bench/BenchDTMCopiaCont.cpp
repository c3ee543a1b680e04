// The update of coinciding boundaries (Tipo 1, both boxes ticked) on 5,000 and 50,000
// boundary lines of each of two models, half of model 2's coinciding with model 1's: the
// coincidence is a look-up of the exact end pair, so ten times the lines should cost about ten
// times the time.
#include "CartellaLavoriBench.h"
#include "IngressoBench.h"
#include "platform/Interfaccia.h"
#include "platform/InterfacciaScriptata.h"
#include "platform/Tabella.h"
#include "survey/dtm/VELDTMCopiaCont.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELLavori.h"
#include "survey/jobs/VELModelli.h"

#include <QFile>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

QString FileLinee() {
    return GlobaliLavoro.CartellaLavori + "CAVA.vec";
}

// A job with models QUOTA1 and QUOTA2 and `linee` boundary lines each; its line table is kept
// aside as the original of every run.
QString Prepara(CartellaLavoriBench& cartelle, int linee) {
    cartelle.Attiva();
    GlobaliLavoro.NomeLavoro = "CAVA";
    QString percorso = cartelle.Lavori + "CAVA";
    CreaLavoro(nullptr, percorso);
    Tabella punti;
    punti.Apri(cartelle.Lavori + "CAVA.vew");
    AggiungiModelloPunti(punti, "CAVA", true, 2, QuotaSconosciuta);
    punti.Chiudi();
    Tabella t;
    t.Apri(FileLinee());
    for (int modello = 1; modello <= 2; ++modello)
        for (int k = 0; k < linee; ++k) {
            const int r = t.Aggiungi();
            t.ScriviTesto(r, "PA", QString::number(k));
            t.ScriviTesto(r, "PB", QString::number(k + 1));
            t.ScriviTesto(r, "TPL", "C");
            t.ScriviTesto(r, "QUOTA", QStringLiteral("QUOTA%1").arg(modello));
            t.ScriviReale(r, "XA", 1500000 + k);
            t.ScriviReale(r, "YA", 5000000 + (modello == 2 && k % 2 ? 0.001 : 0));
            t.ScriviReale(r, "XB", 1500000 + k + 1);
            t.ScriviReale(r, "YB", 5000000);
        }
    t.Chiudi();
    const QString originale = cartelle.Programma + QStringLiteral("linee%1.vec").arg(linee);
    QFile::copy(FileLinee(), originale);
    return originale;
}

void AggiornaContorniCoincidenti(benchmark::State& stato) {
    InterfacciaScriptata ui;
    Interfaccia* prima = &UI();
    ImpostaInterfaccia(&ui);
    CartellaLavoriBench cartelle;
    const int linee = int(stato.range(0));
    const QString originale = Prepara(cartelle, linee);
    // A row stopped here runs no iteration.
    IngressoBench(stato, {{originale, 2 * linee}});
    for (auto _ : stato) {
        stato.PauseTiming();
        QFile::remove(FileLinee());
        QFile::copy(originale, FileLinee());
        stato.ResumeTiming();
        if (CopiaContorni(1, {"QUOTA1", "QUOTA2", true, false, true, false}) != CopiaContFatta)
            stato.SkipWithError("contorni non aggiornati");
    }
    Tabella t;
    t.Apri(FileLinee());
    if (t.ContaRecord() != linee + linee / 2)
        stato.SkipWithError("righe rimaste sbagliate");
    stato.counters["linee"] = 2.0 * linee;
    ImpostaInterfaccia(prima);
}
BENCHMARK(AggiornaContorniCoincidenti)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond);

} // namespace
