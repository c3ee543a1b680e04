// The job written for the handheld: 10,000 and 100,000 points in 3 models with twice as many
// triangles, beside one plain read of both tables (every record read, every exported field's
// bytes looked at) in the same run. The export holds each model's display name once, so the
// time is the read plus the writing of the lines.
#include "CartellaLavoriBench.h"

#include "foundation/CADGlobali.h"
#include "platform/Tabella.h"
#include "survey/jobs/VELEsportaPalmare.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELLavori.h"
#include "survey/jobs/VELModelli.h"

#include <QFile>
#include <benchmark/benchmark.h>

#include <map>

namespace {

constexpr int ModelliPalmare = 3;

CartellaLavoriBench& CartellaPalmare() {
    static CartellaLavoriBench cartella;
    cartella.Attiva();
    StatoCAD.CartellaTesti = cartella.Programma;
    return cartella;
}

// Job "PALM<n>": n points, each known in the models its number allows (one in seven lacks
// the third), and 2n triangles over the three models.
QString LavoroPalmare(int punti) {
    static std::map<int, QString> fatti;
    const CartellaLavoriBench& cartella = CartellaPalmare();
    const QString nome = "PALM" + QString::number(punti);
    GlobaliLavoro.NomeLavoro = nome;
    if (fatti.count(punti))
        return nome;
    QString percorso = cartella.Lavori + nome;
    CreaLavoro(nullptr, percorso);
    {
        Tabella t;
        t.Apri(cartella.Lavori + nome + ".vew");
        while (ContaModelliTabella(t) < ModelliPalmare)
            AggiungiModelloPunti(t, nome, false, 0, QuotaSconosciuta);
        const int num = t.PosizioneCampo("NUM"), est = t.PosizioneCampo("EST"),
                  nord = t.PosizioneCampo("NORD");
        t.Riserva(punti);
        for (int i = 0; i < punti; ++i) {
            QByteArray record = t.RecordVuoto();
            t.ScriviGrezzoNelRecord(record, num, QByteArray::number(i + 1).toStdString());
            t.ScriviRealeNelRecord(record, est, 1000 + (i % 1000) * 1.25);
            t.ScriviRealeNelRecord(record, nord, 2000 + (i / 1000) * 1.5);
            for (int m = 1; m <= ModelliPalmare; ++m)
                t.ScriviRealeNelRecord(record, t.PosizioneCampo("QUOTA" + QString::number(m)),
                                       m == 3 && i % 7 == 0 ? QuotaSconosciuta
                                                            : 100 + m + (i % 97) * 0.01);
            t.AggiungiRecord(record);
        }
        t.Chiudi();
    }
    {
        Tabella t;
        t.Apri(cartella.Lavori + nome + ".vet");
        t.Riserva(2 * punti);
        for (int i = 0; i < 2 * punti; ++i) {
            QByteArray record = t.RecordVuoto();
            t.ScriviGrezzoNelRecord(record, t.PosizioneCampo("QUOTA"),
                                    "QUOTA" + std::to_string(i % ModelliPalmare + 1));
            for (const char* campo : {"XA", "YA", "ZA", "XB", "YB", "ZB", "XC", "YC", "ZC"})
                t.ScriviRealeNelRecord(record, t.PosizioneCampo(campo), 100 + (i % 1013) * 0.5);
            t.AggiungiRecord(record);
        }
        t.Chiudi();
    }
    ScriviNomeModello(nome, "RILIEVO", "QUOTA1");
    fatti[punti] = nome;
    return nome;
}

void EsportazionePalmare(benchmark::State& stato) {
    const QString nome = LavoroPalmare(int(stato.range(0)));
    const QString file = StatoCAD.CartellaTesti + nome + ".vce";
    for (auto _ : stato)
        if (!ScriviFilePalmare(file))
            stato.SkipWithError("file non scritto");
    stato.counters["punti"] = double(stato.range(0));
    stato.counters["byte"] = double(QFileInfo(file).size());
}
BENCHMARK(EsportazionePalmare)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The reference: both tables opened and every exported field's bytes walked once.
void LetturaTabellePalmare(benchmark::State& stato) {
    const QString nome = LavoroPalmare(int(stato.range(0)));
    for (auto _ : stato) {
        size_t byte = 0;
        for (const char* estensione : {".vew", ".vet"}) {
            Tabella t;
            t.Apri(GlobaliLavoro.CartellaLavori + nome + estensione);
            for (int r = 0; r < t.ContaRecord(); ++r)
                for (int c = 0; c < t.Struttura().size(); ++c)
                    byte += t.Grezzo(r, c).size();
            t.Abbandona();
        }
        benchmark::DoNotOptimize(byte);
    }
    stato.counters["punti"] = double(stato.range(0));
}
BENCHMARK(LetturaTabellePalmare)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace
