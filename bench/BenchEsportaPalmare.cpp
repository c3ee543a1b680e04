// The job written for the handheld: 10,000 and 100,000 points in 3 models with twice as many
// triangles, beside two yardsticks in the same run: one plain read of both tables (every
// record read, every exported field's bytes summed) and the disk's part alone (the export's
// bytes written again as the export writes them). The export holds each model's display name
// once, so the time is the read plus the writing of the lines. The file's digest is the
// export's label, and the rewrite's: a faster export must write the same bytes.
#include "CartellaLavoriBench.h"
#include "ImprontaDisegno.h"
#include "IngressoBench.h"
#include "MemoriaBench.h"

#include "foundation/CADGlobali.h"
#include "platform/Tabella.h"
#include "survey/jobs/VELConsegnaFile.h"
#include "survey/jobs/VELEsportaPalmare.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELLavori.h"
#include "survey/jobs/VELModelli.h"

#include <QFile>
#include <benchmark/benchmark.h>

#include <map>
#include <string_view>
#include <vector>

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

// The job of the row's size, its points and triangles seen in their tables; empty when they
// are not there (the row has stopped).
QString LavoroPalmareIntero(benchmark::State& stato) {
    const int punti = int(stato.range(0));
    const QString nome = LavoroPalmare(punti);
    const QString base = GlobaliLavoro.CartellaLavori + nome;
    return IngressoBench(stato, {{base + ".vew", punti}, {base + ".vet", 2 * punti}}) ? nome
                                                                                      : QString();
}

void EsportazionePalmare(benchmark::State& stato) {
    const QString nome = LavoroPalmareIntero(stato);
    if (nome.isEmpty())
        return;
    const QString file = StatoCAD.CartellaTesti + nome + ".vce";
    for (auto _ : stato)
        if (!ScriviFilePalmare(file))
            stato.SkipWithError("file non scritto");
    stato.counters["punti"] = double(stato.range(0));
    stato.counters["byte"] = double(QFileInfo(file).size());
    stato.SetLabel("impronta " + ImprontaFile(file).toStdString());
    // Pages of a file mapped count as resident as much as memory of the process's own.
    stato.counters["memoria_MB"] = MemoriaDi([&] { ScriviFilePalmare(file); });
}
BENCHMARK(EsportazionePalmare)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The bytes of these fields of every record added up.
quint64 SommaCampi(const Tabella& tabella, const QStringList& campi) {
    std::vector<int> posizioni;
    for (const QString& campo : campi)
        posizioni.push_back(tabella.PosizioneCampo(campo));
    quint64 somma = 0;
    for (int r = 0; r < tabella.ContaRecord(); ++r)
        for (const int p : posizioni)
            for (const char c : tabella.Grezzo(r, p))
                somma += static_cast<unsigned char>(c);
    return somma;
}

// The first yardstick: both tables opened and the bytes of every exported field summed once,
// the sum kept, so that no byte can be left unread.
quint64 LeggiTabellePalmare(const QString& nome) {
    const QString base = GlobaliLavoro.CartellaLavori + nome;
    Tabella punti;
    punti.Apri(base + ".vew");
    quint64 somma =
        SommaCampi(punti, QStringList{"NUM", "EST", "NORD"} + LeggiModelliPunti(&punti, nome));
    punti.Abbandona();
    Tabella triangoli;
    triangoli.Apri(base + ".vet");
    somma += SommaCampi(triangoli, {"XA", "YA", "ZA", "XB", "YB", "ZB", "XC", "YC", "ZC", "QUOTA"});
    triangoli.Abbandona();
    return somma;
}

void LetturaTabellePalmare(benchmark::State& stato) {
    const QString nome = LavoroPalmareIntero(stato);
    if (nome.isEmpty())
        return;
    for (auto _ : stato)
        benchmark::DoNotOptimize(LeggiTabellePalmare(nome));
    stato.counters["punti"] = double(stato.range(0));
    stato.counters["memoria_MB"] = MemoriaDi([&] { LeggiTabellePalmare(nome); });
}
BENCHMARK(LetturaTabellePalmare)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The second yardstick, the disk's part: the export's bytes, made once beforehand, written
// again through the export's writer in pieces of a little over a megabyte ending at line
// ends, so under a temporary name, synced and renamed over the previous copy as the export's
// file is, with nothing read or built.
void ScritturaBytePalmare(benchmark::State& stato) {
    const QString nome = LavoroPalmareIntero(stato);
    if (nome.isEmpty())
        return;
    const QString esportato = StatoCAD.CartellaTesti + nome + ".vce";
    if (!ScriviFilePalmare(esportato)) {
        stato.SkipWithError("file non scritto");
        return;
    }
    QFile file(esportato);
    file.open(QIODevice::ReadOnly);
    const QByteArray byte = file.readAll();
    std::vector<std::string_view> pezzi; // without the CR LF that ends each
    for (qsizetype inizio = 0; inizio < byte.size();) {
        qsizetype fine = byte.indexOf("\r\n", inizio + (1 << 20) - 2);
        if (fine < 0) // the last piece: the file ends with a CR LF
            fine = byte.size() - 2;
        pezzi.emplace_back(byte.constData() + inizio, size_t(fine - inizio));
        inizio = fine + 2;
    }
    const QString copia = StatoCAD.CartellaTesti + nome + "-copia.vce";
    for (auto _ : stato) {
        ScritturaFileStampa uscita(copia);
        for (const std::string_view pezzo : pezzi)
            uscita.RigaWindows1252(pezzo);
        if (!uscita.Chiudi())
            stato.SkipWithError("copia non scritta");
    }
    stato.counters["byte"] = double(QFileInfo(copia).size());
    stato.SetLabel("impronta " + ImprontaFile(copia).toStdString());
}
BENCHMARK(ScritturaBytePalmare)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace
