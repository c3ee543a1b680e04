// The 2D drawing of the whole section register on one sheet, saved as RG_<job>.dxf, with the
// pauses off: 200 sections of 300 rows and two models beside 20 (the reference of the same
// run). The command's time should grow with the sections alone. The per-section show (which
// repaints the whole sheet, so grows with the sheet) is measured apart, as is the drawing
// core alone.
// The construction grid of the graphic section editor, one batch and one regeneration:
// 1,000,000 points beside 100,000.
#include "CartellaLavoriBench.h"
#include "DisegnoBench.h"
#include "IngressoBench.h"

#include "foundation/CADGlobali.h"
#include "foundation/Pausa.h"
#include "platform/FileIni.h"
#include "platform/Tabella.h"
#include "survey/base/VELServiziRichiesti.h"
#include "survey/jobs/FunzioniDBase.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELLavori.h"
#include "survey/jobs/VELModelli.h"
#include "survey/sections/drawing/VELSezioniDisegna2D.h"
#include "survey/sections/drawing/VELSezioniEditorGrafico.h"
#include "survey/sections/store/VELSezioni.h"

#include <QFile>
#include <benchmark/benchmark.h>

#include <cmath>
#include <map>

namespace {

CartellaLavoriBench& CartelleSezioni() {
    static CartellaLavoriBench cartelle;
    return cartelle;
}

constexpr int RigheSezione = 300;

// The job SEZ<n>: n registered sections of 300 rows, two models, made once per size.
QString LavoroSezioni(int sezioni) {
    static std::map<int, QString> fatti;
    CartelleSezioni().Attiva();
    const QString nome = "SEZ" + QString::number(sezioni);
    GlobaliLavoro.NomeLavoro = nome;
    if (fatti.count(sezioni))
        return nome;
    const QString lavori = CartelleSezioni().Lavori;
    // A job of the archive, whose model names the drawing looks up.
    QString punti = lavori + nome;
    CreaLavoro(nullptr, punti);
    CreaTabellaDaStruct("GRUPPO_SEZ", lavori + nome + ".veg");
    Tabella registro;
    registro.Apri(lavori + nome + ".veg");
    for (int s = 1; s <= sezioni; ++s) {
        const QString sezione = nome + "_" + QString::number(s).rightJustified(3, '0');
        CreaTabellaDaStruct("SINGOLA_SEZ", lavori + sezione + ".vez");
        Tabella t;
        t.Apri(lavori + sezione + ".vez");
        AggiungiModelloSezione(t, nome, 2, sezione, QuotaSconosciuta);
        t.Riserva(RigheSezione);
        for (int i = 0; i < RigheSezione; ++i) {
            const int r = t.Aggiungi();
            t.ScriviIntero(r, "PUNTO", i + 1);
            t.ScriviTesto(r, "PUNTOBC", "P" + QString::number(i + 1));
            t.ScriviReale(r, "EST", 1500000 + i * 0.5);
            t.ScriviReale(r, "NORD", 5000000 + s * 20.0);
            t.ScriviReale(r, "DPROG", i * 0.5);
            t.ScriviReale(r, "QUOTA1", 200 + 3 * std::sin(i * 0.05 + s));
            t.ScriviReale(r, "QUOTA2", 199 + 2 * std::cos(i * 0.03 + s));
        }
        t.Chiudi();
        registro.ScriviTesto(registro.Aggiungi(), "SEZIONE", sezione + ".vez");
    }
    registro.Chiudi();
    fatti[sezioni] = nome;
    return nome;
}

// The job of the row's size made current, its register and sections seen whole before
// anything is timed.
bool LavoroSezioniIntero(benchmark::State& stato, int sezioni) {
    const QString nome = LavoroSezioni(sezioni);
    return SezioniBench(stato, CartelleSezioni().Lavori + nome + ".veg", sezioni, RigheSezione);
}

void ImpostaDisegno() {
    StatoCAD.CartellaDisegni = CartelleSezioni().Programma;
    FileIni ini(FileImpostazioniRilievo());
    for (const auto& [k, v] : {std::pair{"ElencoQuote", "11"},
                               {"FattAlt", "2"},
                               {"TipoQRif", "2"},
                               {"QRifInf", "2"},
                               {"Disposizione", "0"},
                               {"NumRighe", "10"},
                               {"NuovoDisegno", "1"},
                               {"TipoLayer", "1"}})
        ini.ScriviTesto(SezioneDisegno2D, k, v);
    for (const char* riga : {"NUMP", "Q0", "PARZQ0", "PROGQ0", "Q1"})
        ini.ScriviTesto(SezioneTestiSezioni, QString(riga) + "Pos", "1");
    ServiziRilievo.DialogoDisegno2D.Registra([](int) { return true; });
    ImpostaPausaMassima(0);
}

void GruppoSezioni2D(benchmark::State& stato) {
    const int sezioni = int(stato.range(0));
    if (!LavoroSezioniIntero(stato, sezioni))
        return;
    ImpostaDisegno();
    const QString rg = StatoCAD.CartellaDisegni + "RG_" + GlobaliLavoro.NomeLavoro + ".dxf";
    for (auto _ : stato) {
        stato.PauseTiming();
        DisegnoVuotoBench(size_t(sezioni) * RigheSezione * 20);
        QFile::remove(rg);
        stato.ResumeTiming();
        if (DisegnaGruppoSezioni2D(0) != Disegno2DEseguito || !QFile::exists(rg)) {
            stato.SkipWithError("gruppo non disegnato");
            break;
        }
    }
    stato.counters["entita"] = double(StatoCAD.ListaEntita.size());
}

// The show of one section on the sheet (two display-list rebuilds and repaints of the
// whole sheet; the pause itself 0) once the whole register is drawn: what the command adds
// per section while the user watches, the pauses aside.
void MostraSezione(benchmark::State& stato) {
    const int sezioni = int(stato.range(0));
    if (!LavoroSezioniIntero(stato, sezioni))
        return;
    ImpostaDisegno();
    DisegnoVuotoBench(size_t(sezioni) * RigheSezione * 20);
    DisegnaGruppoSezioni2D(0);
    for (auto _ : stato)
        MostraSezioneSulFoglio(0, 0, 160, -60);
    stato.counters["entita"] = double(StatoCAD.ListaEntita.size());
}

// The drawing core alone on the same sections and rows.
void ProfiliSezioni2D(benchmark::State& stato) {
    const int sezioni = int(stato.range(0));
    if (!LavoroSezioniIntero(stato, sezioni))
        return;
    const QString lavoro = GlobaliLavoro.NomeLavoro;
    ImpostaDisegno();
    QString errore;
    OpzioniProfilo2D opzioni;
    OpzioniDaImpostazioni(LeggiImpostazioniDisegno2D(), 0, opzioni, errore);
    QStringList voci;
    VociModelliDisegno(10, {}, voci);
    const auto righe = CostruisciElencoTesti2D(2, voci, "11", {}, {});
    for (auto _ : stato) {
        stato.PauseTiming();
        DisegnoVuotoBench(size_t(sezioni) * RigheSezione * 20);
        stato.ResumeTiming();
        double y = 0;
        for (int s = 1; s <= sezioni; ++s) {
            Tabella t;
            t.Apri(FileSezione(lavoro + "_" + QString::number(s).rightJustified(3, '0')));
            double x0 = 0, y0 = y, xd = 0, yb = 0;
            DisegnaProfiloSezione2D(lavoro, {}, opzioni, x0, y0, xd, yb, righe,
                                    {"QUOTA1", "QUOTA2"}, t);
            t.Abbandona();
            y = yb - 5;
        }
    }
    stato.counters["entita"] = double(StatoCAD.ListaEntita.size());
}

// The grid over 0..1000 x 0..1000 (plus a tenth): step 3.49 gives 99,856 points, 1.101 gives
// 1,000,000.
void GrigliaEditor(benchmark::State& stato) {
    CartelleSezioni().Attiva();
    const QString passo = stato.range(0) == 1000000 ? "1.101" : "3.49";
    FileIni ini(FileImpostazioniRilievo());
    ini.ScriviTesto(SezioneEditorGrafico, "GrigliaPuntiPassoOriz", passo);
    ini.ScriviTesto(SezioneEditorGrafico, "GrigliaPuntiPassoVert", passo);
    size_t punti = 0;
    for (auto _ : stato) {
        stato.PauseTiming();
        DisegnoVuotoBench(size_t(stato.range(0)) + 10);
        StatoCAD.EstensioneMinX = StatoCAD.EstensioneMinY = 0;
        StatoCAD.EstensioneMaxX = StatoCAD.EstensioneMaxY = 1000;
        stato.ResumeTiming();
        if (!AttivaGrigliaEditor()) {
            stato.SkipWithError("griglia rifiutata");
            break;
        }
        punti = StatoCAD.ListaEntita.size();
    }
    stato.counters["punti"] = double(punti);
}

} // namespace

BENCHMARK(GruppoSezioni2D)->Arg(20)->Arg(200)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(MostraSezione)->Arg(20)->Arg(200)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(ProfiliSezioni2D)->Arg(20)->Arg(200)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(GrigliaEditor)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(2);
