// The section group's operations on 30 and 300 sections of 100 points: the point deletion by
// ranges, the change of elevations, the elevation search and the window's backups with their
// restore (Annulla), each beside one plain read and rewrite of the same tables; the sum of
// another group on sections of 100 and 1,000 points; and the export to a new job of 30 and
// 300 sections, whose archive is first checked against the plain search by coordinates.
#include "CartellaLavoriBench.h"
#include "IngressoBench.h"

#include "foundation/CADGlobali.h"
#include "platform/Tabella.h"
#include "survey/base/VELFunzioniGeometria.h"
#include "survey/jobs/FunzioniDBase.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELLavori.h"
#include "survey/jobs/VELModelli.h"
#include "survey/sections/group/VELEditaInputGruppoSez.h"
#include "survey/sections/group/VELGruppoSezExpNuovoLav.h"
#include "survey/sections/store/VELSezioni.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <benchmark/benchmark.h>

#include <cmath>
#include <map>
#include <memory>

namespace {

QString NomeSezioneBench(const QString& lavoro, int s) {
    return QStringLiteral("%1_%2").arg(lavoro).arg(s + 1, 3, 10, QLatin1Char('0'));
}

// Sections of job `lavoro` in the jobs folder, `punti` points each along North from
// progressive `inizio` with step `passo`, two models, and the job's register listing them.
void ScriviGruppoBench(const QString& cartella, const QString& lavoro, int sezioni, int punti,
                       double inizio, double passo) {
    CreaTabellaDaStruct("GRUPPO_SEZ", cartella + lavoro + ".veg");
    Tabella registro;
    registro.Apri(cartella + lavoro + ".veg");
    for (int s = 0; s < sezioni; ++s) {
        const QString nome = NomeSezioneBench(lavoro, s);
        const QString file = cartella + nome + ".vez";
        CreaTabellaDaStruct("SINGOLA_SEZ", file);
        Tabella t;
        t.Apri(file);
        AggiungiModelloSezione(t, lavoro, 2, nome, QuotaSconosciuta);
        t.Riserva(punti);
        for (int i = 0; i < punti; ++i) {
            const int r = t.Aggiungi();
            const double d = inizio + i * passo;
            t.ScriviReale(r, "EST", 1000 + s * 20);
            t.ScriviReale(r, "NORD", 5000 + d);
            t.ScriviReale(r, "DPROG", d);
            t.ScriviReale(r, "QUOTA1", 100 + std::sin(i * 0.37 + s));
            t.ScriviReale(r, "QUOTA2", 100 + 0.01 * i);
        }
        t.Chiudi();
        registro.ScriviTesto(registro.Aggiungi(), "SEZIONE", nome + ".vez");
    }
    registro.Chiudi();
}

// A job "GE" with `sezioni` sections of `punti` points, made once per size.
CartellaLavoriBench& LavoroGruppo(int sezioni, int punti) {
    static std::map<std::pair<int, int>, std::unique_ptr<CartellaLavoriBench>> lavori;
    auto& lavoro = lavori[{sezioni, punti}];
    GlobaliLavoro.NomeLavoro = "GE";
    if (lavoro) {
        lavoro->Attiva();
        return *lavoro;
    }
    lavoro = std::make_unique<CartellaLavoriBench>();
    QString archivio = lavoro->Lavori + "GE";
    CreaLavoro(nullptr, archivio);
    {
        Tabella punti;
        punti.Apri(archivio);
        while (ContaModelliTabella(punti) < 2)
            AggiungiModelloPunti(punti, "GE", true, 0, QuotaSconosciuta);
    }
    ScriviGruppoBench(lavoro->Lavori, "GE", sezioni, punti, 0, 0.5);
    return *lavoro;
}

// The yardstick: every table of the group read field by field and written back whole.
void LetturaRiscritturaPiana(const QString& cartella) {
    Tabella registro;
    registro.Apri(cartella + "GE.veg");
    for (const QString& sezione : SezioniGruppo(registro)) {
        Tabella t;
        t.Apri(cartella + sezione);
        double somma = 0;
        for (int r = 0; r < t.ContaRecord(); ++r)
            for (int c = 0; c < t.Struttura().size(); ++c)
                somma += t.Grezzo(r, c).size();
        benchmark::DoNotOptimize(somma);
        t.SalvaIntera();
        t.Chiudi();
    }
    registro.SalvaIntera();
    registro.Chiudi();
}

enum OperazioneBench { Piana, CancellaPunti, Amplifica, Ricerca, CopieEAnnulla };

void GruppoOperazioni(benchmark::State& stato) {
    const int sezioni = int(stato.range(1));
    CartellaLavoriBench& lavoro = LavoroGruppo(sezioni, 100);
    if (!SezioniBench(stato, lavoro.Lavori + "GE.veg", sezioni, 100))
        return;
    const auto operazione = OperazioneBench(stato.range(0));
    // Bounds that hold no point and a factor of one: every run finds the same group.
    CriteriGruppo criteri;
    criteri.Est = IntervalloValori{false, -10, -5};
    ModificaQuote modifica;
    modifica.Fattore = 1;
    for (auto _ : stato) {
        if (operazione == Piana) {
            LetturaRiscritturaPiana(lavoro.Lavori);
            continue;
        }
        if (operazione == CopieEAnnulla) {
            CopiaSicurezzaGruppo copia;
            PrendiCopiaSicurezzaGruppo(copia);
            RipristinaCopiaSicurezzaGruppo(copia);
            continue;
        }
        Tabella registro;
        registro.Apri(lavoro.Lavori + "GE.veg");
        if (operazione == CancellaPunti)
            CancellaPuntiGruppoSez(registro, criteri, "GE");
        else if (operazione == Amplifica)
            AmplificaQuoteGruppoSez(registro, QString(), modifica, "GE");
        else
            benchmark::DoNotOptimize(
                RicercaQuotaGruppoSez(registro, 100.5, "100.5", QString(), "GE"));
        registro.Chiudi();
    }
    stato.counters["sezioni"] = sezioni;
}
BENCHMARK(GruppoOperazioni)
    ->ArgsProduct({{Piana, CancellaPunti, Amplifica, Ricerca, CopieEAnnulla}, {30, 300}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->Repetitions(3)
    ->ReportAggregatesOnly();

// The sum of job "AL"'s three sections, their points between the current ones, into three
// sections of `punti` points; each run on the group as made.
void GruppoSomma(benchmark::State& stato) {
    const int punti = int(stato.range(0));
    CartellaLavoriBench& lavoro = LavoroGruppo(3, punti);
    static std::map<int, bool> fatto;
    if (!fatto[punti]) {
        ScriviGruppoBench(lavoro.Lavori, "AL", 3, punti, 0.25, 0.5);
        for (int s = 0; s < 3; ++s)
            QFile::copy(lavoro.Lavori + NomeSezioneBench("GE", s) + ".vez",
                        lavoro.Programma + NomeSezioneBench("GE", s) + ".vez");
        fatto[punti] = true;
    }
    // The group's sections as each run starts from them, and the group added to them.
    std::vector<TabellaAttesa> originali;
    for (int s = 0; s < 3; ++s)
        originali.push_back({lavoro.Programma + NomeSezioneBench("GE", s) + ".vez", punti});
    if (!IngressoBench(stato, originali) ||
        !SezioniBench(stato, lavoro.Lavori + "AL.veg", 3, punti))
        return;
    int righe = 0;
    for (auto _ : stato) {
        stato.PauseTiming();
        for (int s = 0; s < 3; ++s) {
            const QString nome = NomeSezioneBench("GE", s) + ".vez";
            QFile::remove(lavoro.Lavori + nome);
            QFile::copy(lavoro.Programma + nome, lavoro.Lavori + nome);
        }
        Tabella registro;
        registro.Apri(lavoro.Lavori + "GE.veg");
        stato.ResumeTiming();
        SommaGruppoSez(registro, "AL", 0, "GE");
        stato.PauseTiming();
        registro.Chiudi();
        Tabella prima;
        prima.Apri(lavoro.Lavori + NomeSezioneBench("GE", 0) + ".vez");
        righe = prima.ContaRecord();
        stato.ResumeTiming();
    }
    if (righe != 2 * punti)
        stato.SkipWithError("la somma non ha dato le righe attese");
    stato.counters["punti"] = punti;
}
BENCHMARK(GruppoSomma)
    ->Arg(100)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->Repetitions(3)
    ->ReportAggregatesOnly();

// Whether every exported section point of job `lavoro` names the archive point the plain
// search by coordinates finds.
bool ArchivioComeLaRicercaPiana(const QString& cartella, const QString& lavoro, int sezioni) {
    Tabella punti;
    punti.Apri(cartella + lavoro + ".VEW");
    for (int s = 0; s < sezioni; ++s) {
        Tabella t;
        t.Apri(cartella + NomeSezioneBench(lavoro, s) + ".vez");
        for (int r = 0; r < t.ContaRecord(); ++r) {
            QString nome;
            if (CercaPuntoPerCoordinate(punti, nome, t.LeggiReale(r, "EST"),
                                        t.LeggiReale(r, "NORD")) < 0 ||
                nome != t.LeggiTesto(r, "PUNTOBC"))
                return false;
        }
    }
    return true;
}

// A jobs folder of its own below the group's, holding a copy of job "GE"'s tables and
// sections and the new job `nuovo`, made the jobs folder: what a user's folder holds when
// the export begins, however many runs went before.
QString CartellaEsportazione(const CartellaLavoriBench& lavoro, const QString& nuovo) {
    const QString cartella = lavoro.Lavori + nuovo + "/";
    QDir().mkpath(cartella);
    for (const QString& file : FileTabelleLavoro("GE", lavoro.Lavori))
        QFile::copy(file, cartella + QFileInfo(file).fileName());
    GlobaliLavoro.CartellaLavori = cartella;
    QString percorso = cartella + nuovo + ".vew";
    CreaLavoro(nullptr, percorso);
    return percorso;
}

void GruppoEsporta(benchmark::State& stato) {
    const int sezioni = int(stato.range(0));
    CartellaLavoriBench& lavoro = LavoroGruppo(sezioni, 100);
    if (!SezioniBench(stato, lavoro.Lavori + "GE.veg", sezioni, 100))
        return;
    static int lavori = 0;
    QString nuovo, cartella;
    for (auto _ : stato) {
        stato.PauseTiming();
        nuovo = "EXP" + QString::number(++lavori);
        const QString percorso = CartellaEsportazione(lavoro, nuovo);
        cartella = GlobaliLavoro.CartellaLavori;
        stato.ResumeTiming();
        EsportaGruppoSezNuovoLavoro(percorso, NotaNomeSezione);
        stato.PauseTiming();
        lavoro.Attiva();
        stato.ResumeTiming();
    }
    if (!ArchivioComeLaRicercaPiana(cartella, nuovo, sezioni))
        stato.SkipWithError("l'archivio esportato non è quello della ricerca piana");
    stato.counters["sezioni"] = sezioni;
}
BENCHMARK(GruppoEsporta)
    ->Arg(30)
    ->Arg(300)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly();

} // namespace
