// "Ricerca e analisi dei luoghi" opened on a job of 50,000 points: the table read, every point
// converted from UTM to WGS84, the list's model filled and the markers encoded for the page in
// one batch, as the dialog does before the map shows them; beside one plain read of the same
// table's fields in the same run. The map is a stand-in that only encodes the batch.
#include "CartellaLavoriBench.h"
#include "IngressoBench.h"
#include "foundation/CADGlobali.h"
#include "gnss/MappaLuoghiQt.h"
#include "gnss/TFGooMapSearch.h"
#include "platform/Tabella.h"
#include "survey/jobs/FunzioniDBase.h"
#include "survey/jobs/VELFunzioni.h"

#include <QWidget>
#include <benchmark/benchmark.h>

#include <random>

namespace {

constexpr int PuntiMappa = 50000;

CartellaLavoriBench& CartelleMappa() {
    static CartellaLavoriBench cartelle;
    return cartelle;
}

// The points of job MAPPA scattered over 20 km x 20 km of zone 32.
void ScriviLavoroMappa() {
    Tabella tabella;
    if (!tabella.Crea(CartelleMappa().Lavori + "MAPPA.vew", {{"NUM", 'C', 10, 0},
                                                             {"DESCRIZION", 'C', 30, 0},
                                                             {"EST", 'N', 17, 3},
                                                             {"NORD", 'N', 17, 3},
                                                             {"QUOTA", 'N', 10, 3}}))
        qFatal("%s", qPrintable(tabella.Errore()));
    std::mt19937 caso(11);
    std::uniform_real_distribution<double> est(500000, 520000), nord(5030000, 5050000),
        quota(200, 260);
    for (int i = 0; i < PuntiMappa; ++i) {
        const int r = tabella.Aggiungi();
        tabella.ScriviTesto(r, "NUM", QString::number(i + 1));
        tabella.ScriviTesto(r, "DESCRIZION", "TERRENO");
        tabella.ScriviReale(r, "EST", est(caso));
        tabella.ScriviReale(r, "NORD", nord(caso));
        tabella.ScriviReale(r, "QUOTA", quota(caso));
    }
    if (!tabella.Chiudi())
        qFatal("%s", qPrintable(tabella.Errore()));
}

// The job MAPPA made current, written once, its points seen in their table before a row times
// anything.
bool PreparaLavoroMappa(benchmark::State& stato) {
    static bool fatto = false;
    CartelleMappa().Attiva();
    GlobaliLavoro.NomeLavoro = "MAPPA";
    if (!std::exchange(fatto, true))
        ScriviLavoroMappa();
    return IngressoBench(stato, {{CartelleMappa().Lavori + "MAPPA.vew", PuntiMappa}});
}

// Encodes the markers as the web page does, and keeps nothing else.
class MappaBench : public MappaLuoghi {
  public:
    explicit MappaBench(QWidget* genitore) : VistaBench(new QWidget(genitore)) {}
    QWidget* Vista() override { return VistaBench; }
    void Crea(const OpzioniMappa&) override {}
    void Centra(double, double) override {}
    void ImpostaControllo(ControlloMappa, bool) override {}
    void MostraMirino(bool) override {}
    void MostraContrassegni(const std::vector<RGooPoint>& punti) override {
        Batch = ContrassegniJson(punti);
    }
    void AnimaContrassegno(int, bool) override {}
    void MostraContrassegno(int, bool) override {}
    std::pair<double, double> Centro() const override { return {0, 0}; }
    int Zoom() const override { return 0; }
    int Tipo() const override { return 0; }

    QWidget* VistaBench;
    QByteArray Batch;
};

void AperturaMappaLuoghi(benchmark::State& stato) {
    if (!PreparaLavoroMappa(stato))
        return;
    const CreatoreMappa precedente = CreatoreMappaLuoghi();
    CreatoreMappaLuoghi() = [](QWidget* genitore) -> std::unique_ptr<MappaLuoghi> {
        return std::make_unique<MappaBench>(genitore);
    };
    TFGooMapSearch dialogo;
    for (auto _ : stato) {
        dialogo.CaricaImpostazioni();
        benchmark::DoNotOptimize(dynamic_cast<MappaBench&>(dialogo.Mappa()).Batch.size());
    }
    if (dialogo.Punti().size() != PuntiMappa)
        stato.SkipWithError("punti non letti");
    CreatoreMappaLuoghi() = precedente;
    stato.SetItemsProcessed(stato.iterations() * PuntiMappa);
}
BENCHMARK(AperturaMappaLuoghi)->Unit(benchmark::kMillisecond);

// The reference: the same fields of every record read once, nothing else.
void LetturaTabellaMappa(benchmark::State& stato) {
    if (!PreparaLavoroMappa(stato))
        return;
    for (auto _ : stato) {
        Tabella tabella;
        if (ApriTabella(tabella, CartelleMappa().Lavori + "MAPPA.vew") != 0) {
            stato.SkipWithError("tabella non aperta");
            break;
        }
        double somma = 0;
        int nomi = 0;
        for (int r = 0; r < tabella.ContaRecord(); ++r) {
            nomi +=
                tabella.LeggiTesto(r, "NUM").size() + tabella.LeggiTesto(r, "DESCRIZION").size();
            somma += tabella.LeggiReale(r, "EST") + tabella.LeggiReale(r, "NORD") +
                     tabella.LeggiReale(r, "QUOTA");
        }
        tabella.Abbandona();
        benchmark::DoNotOptimize(somma);
        benchmark::DoNotOptimize(nomi);
    }
    stato.SetItemsProcessed(stato.iterations() * PuntiMappa);
}
BENCHMARK(LetturaTabellaMappa)->Unit(benchmark::kMillisecond);

} // namespace
