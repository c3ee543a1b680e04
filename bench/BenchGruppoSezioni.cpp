// Areas and volumes of a section group by averaged sections: the whole run of mode 1 on 30
// and 300 sections of 100 points and on 30 sections of 1,000 points; and the matching of one
// pair of profiles (100 and 1,000 points) beside a plain reading of its steps (every
// counterpart looked for in the whole other profile, every placed point's neighbours found
// by walking), after a check that both give the same areas and volumes. Then a lateral pass
// of the multiple profile (1,000 rows on 100,000 and 1,000,000 selected vertices, checked
// against a plain walk of the drawing list), and the group's data printout of 300 sections
// beside one plain read of the same fields.
#include "CartellaLavoriBench.h"
#include "IngressoBench.h"

#include "foundation/CADGlobali.h"
#include "platform/Tabella.h"
#include "survey/base/VELFunzioniGeometria.h"
#include "survey/base/VELServiziRichiesti.h"
#include "survey/jobs/BrowseDB.h"
#include "survey/jobs/FunzioniDBase.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELLavori.h"
#include "survey/jobs/VELModelli.h"
#include "survey/jobs/VELRicerche.h"
#include "survey/sections/computations/VELGruppoSezCalcAreaVolume.h"
#include "survey/sections/creators/VELImportaProfiloMultiplo.h"
#include "survey/sections/group/VELGruppoSezRelazioni.h"
#include "survey/sections/group/VELGruppoSezStampa.h"

#include "cad/kinds/CADFunzioniLinea.h"
#include "foundation/CADAnnulla.h"
#include "foundation/CADFunzioni.h"
#include "foundation/CADGeometria.h"

#include <QFile>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <memory>

namespace {

// The two models of point i of section s of `punti` points: a ground that waves about 100
// and a design at 100 with a slight tilt, so that every strip kind occurs.
double Terreno(int s, int i) {
    return 100 + std::sin(i * 0.37 + s) * 1.5;
}
double Progetto(int s, int i, int punti) {
    return 100 + 0.2 * (i - punti / 2) / double(punti) + 0.1 * (s % 3);
}

// A job "GS" with `sezioni` sections of `punti` points and its register.
CartellaLavoriBench& Lavoro(int sezioni, int punti) {
    static std::map<std::pair<int, int>, std::unique_ptr<CartellaLavoriBench>> lavori;
    auto& lavoro = lavori[{sezioni, punti}];
    GlobaliLavoro.NomeLavoro = "GS";
    if (lavoro) {
        lavoro->Attiva();
        return *lavoro;
    }
    lavoro = std::make_unique<CartellaLavoriBench>();
    QString archivio = lavoro->Lavori + "GS";
    CreaLavoro(nullptr, archivio);
    {
        Tabella tabella;
        tabella.Apri(archivio);
        while (ContaModelliTabella(tabella) < 2)
            AggiungiModelloPunti(tabella, "GS", true, 0, QuotaSconosciuta);
    }
    Tabella registro;
    registro.Apri(lavoro->Lavori + "GS.veg");
    for (int s = 0; s < sezioni; ++s) {
        const QString nome = QStringLiteral("GS_%1").arg(s + 1, 3, 10, QLatin1Char('0'));
        const QString file = lavoro->Lavori + nome + ".vez";
        CreaTabellaDaStruct("SINGOLA_SEZ", file);
        Tabella t;
        t.Apri(file);
        AggiungiModelloSezione(t, "GS", 2, nome, QuotaSconosciuta);
        t.Riserva(punti);
        for (int i = 0; i < punti; ++i) {
            const int r = t.Aggiungi();
            t.ScriviReale(r, "EST", 1000 + s * 20);
            t.ScriviReale(r, "NORD", 5000 + i * 0.5);
            t.ScriviReale(r, "DPROG", i * 0.5);
            t.ScriviReale(r, "QUOTA1", Terreno(s, i));
            t.ScriviReale(r, "QUOTA2", Progetto(s, i, punti));
        }
        t.Chiudi();
        const int r = registro.Aggiungi();
        registro.ScriviTesto(r, "SEZIONE", nome + ".vez");
        registro.ScriviReale(r, "DISTANZA", 20);
    }
    registro.Chiudi();
    return *lavoro;
}

bool Scelta(int, ImpostazioniGruppoSezCalcola& scelta) {
    scelta = {};
    scelta.Q1 = "QUOTA1";
    scelta.Q2 = "QUOTA2";
    return true;
}

void GruppoVolumi(benchmark::State& stato) {
    const int sezioni = int(stato.range(0)), punti = int(stato.range(1));
    CartellaLavoriBench& lavoro = Lavoro(sezioni, punti);
    if (!SezioniBench(stato, lavoro.Lavori + "GS.veg", sezioni, punti))
        return;
    ServiziRilievo.DialogoGruppoSezCalcola.Registra(Scelta);
    // The program shows the result table in a modal viewer, which would wait: the computation
    // alone is timed.
    ServiziRilievo.VisualizzatoreTabella.Registra([](const QString&, const QString&) {});
    int esito = 0;
    for (auto _ : stato)
        esito = CalcolaAreaVolumeGruppoSez(1);
    if (esito != 0)
        stato.SkipWithError("il calcolo del gruppo non è riuscito");
    Tabella registro;
    registro.Apri(lavoro.Lavori + "GS.veg");
    double volume = 0;
    for (int r = 0; r < registro.ContaRecord(); ++r)
        volume += registro.LeggiReale(r, "VOLUME");
    stato.counters["sezioni"] = sezioni;
    stato.counters["punti"] = punti;
    stato.counters["volume"] = volume;
}
BENCHMARK(GruppoVolumi)
    ->Args({30, 100})
    ->Args({300, 100})
    ->Args({30, 1000})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly();

// One profile as the pair matching receives it.
ProfiloGruppo Profilo(int s, int punti, double passo) {
    ProfiloGruppo p;
    for (int i = 0; i < punti; ++i)
        p.push_back({1000.0 + s * 20, 5000 + i * passo, i * passo, Terreno(s, i),
                     Progetto(s, i, punti), false});
    return p;
}

bool Noti(const PuntoProfiloGruppo& p) {
    return QuotaConosciuta(p.Quota1) && QuotaConosciuta(p.Quota2);
}

// The pair's steps read plainly, for the check and as the yardstick.
RisultatoCoppia CoppiaPiana(ProfiloGruppo a, ProfiloGruppo b, double distanza) {
    for (ProfiloGruppo* p : {&a, &b}) {
        while (!p->empty() && !Noti(p->front()))
            p->erase(p->begin());
        while (!p->empty() && !Noti(p->back()))
            p->pop_back();
        double d = 0;
        for (size_t i = 0; i < p->size(); ++i) {
            if (i > 0)
                d += std::hypot((*p)[i].Est - (*p)[i - 1].Est, (*p)[i].Nord - (*p)[i - 1].Nord);
            (*p)[i].Dprog = d;
        }
    }
    const double la = a.back().Dprog, lb = b.back().Dprog;
    const auto accoppia = [](const ProfiloGruppo& da, ProfiloGruppo& in, double fattore,
                             bool soloOriginali) {
        for (const PuntoProfiloGruppo& r : da) {
            if (soloOriginali && r.Inserito)
                continue;
            const double t = r.Dprog * fattore;
            bool trovato = false;
            for (const PuntoProfiloGruppo& q : in)
                trovato = trovato || std::abs(q.Dprog - t) < TolleranzaGeometrica;
            if (!trovato)
                in.push_back({QuotaSconosciuta, QuotaSconosciuta, t, QuotaSconosciuta,
                              QuotaSconosciuta, true});
        }
    };
    accoppia(a, b, lb / la, false);
    accoppia(b, a, la / lb, true);
    for (ProfiloGruppo* p : {&a, &b}) {
        std::stable_sort(p->begin(), p->end(),
                         [](const auto& x, const auto& y) { return x.Dprog < y.Dprog; });
        const int n = int(p->size());
        for (int i = 0; i < n; ++i) {
            PuntoProfiloGruppo& r = (*p)[size_t(i)];
            if (!r.Inserito)
                continue;
            int pp = i - 1, pn = i + 1;
            while (pp >= 0 && !QuotaConosciuta((*p)[size_t(pp)].Quota1))
                --pp;
            while (pn < n && !QuotaConosciuta((*p)[size_t(pn)].Quota1))
                ++pn;
            const PuntoProfiloGruppo& x = (*p)[size_t(std::max(pp, 0))];
            const PuntoProfiloGruppo& y = (*p)[size_t(std::min(pn, n - 1))];
            if (!Noti(x) || !Noti(y))
                continue;
            const double th = CalcolaAngoloDirezione(x.Est, x.Nord, y.Est, y.Nord);
            r.Est = x.Est + std::cos(th) * (r.Dprog - x.Dprog);
            r.Nord = x.Nord + std::sin(th) * (r.Dprog - x.Dprog);
            r.Quota1 = CalcolaQuotaSuSegmento(x.Est, x.Nord, x.Quota1, y.Est, y.Nord, y.Quota1,
                                              r.Est, r.Nord);
            r.Quota2 = CalcolaQuotaSuSegmento(x.Est, x.Nord, x.Quota2, y.Est, y.Nord, y.Quota2,
                                              r.Est, r.Nord);
        }
    }
    RisultatoCoppia c;
    for (size_t i = 0; i + 1 < a.size(); ++i) {
        if (!Noti(a[i]) || !Noti(b[i]) || !Noti(a[i + 1]) || !Noti(b[i + 1]))
            continue;
        const auto area = [](const PuntoProfiloGruppo& p, const PuntoProfiloGruppo& q) {
            return std::hypot(q.Est - p.Est, q.Nord - p.Nord) *
                   ((p.Quota2 - p.Quota1) + (q.Quota2 - q.Quota1)) / 2;
        };
        const VolumeStriscia v =
            CalcolaVolumeStriscia(area(a[i], a[i + 1]), area(b[i], b[i + 1]), distanza);
        c.VolScavo += v.Scavo;
        c.VolRiporto += v.Riporto;
        c.Volume += v.Netto;
    }
    return c;
}

void CoppiaSezioni(benchmark::State& stato) {
    const int punti = int(stato.range(0));
    const ProfiloGruppo a = Profilo(0, punti, 0.5), b = Profilo(1, punti * 3 / 4, 0.7);
    RisultatoCoppia c;
    CalcolaCoppiaSezioni(a, b, 20, c);
    const RisultatoCoppia piana = CoppiaPiana(a, b, 20);
    if (std::abs(c.Volume - piana.Volume) > 1e-6 || std::abs(c.VolScavo - piana.VolScavo) > 1e-6) {
        stato.SkipWithError("i volumi non sono quelli della lettura piana");
        return;
    }
    for (auto _ : stato)
        CalcolaCoppiaSezioni(a, b, 20, c);
    stato.counters["volume"] = c.Volume;
}
BENCHMARK(CoppiaSezioni)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void CoppiaSezioniPiana(benchmark::State& stato) {
    const int punti = int(stato.range(0));
    const ProfiloGruppo a = Profilo(0, punti, 0.5), b = Profilo(1, punti * 3 / 4, 0.7);
    RisultatoCoppia c;
    for (auto _ : stato)
        c = CoppiaPiana(a, b, 20);
    stato.counters["volume"] = c.Volume;
}
BENCHMARK(CoppiaSezioniPiana)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

} // namespace

namespace {

// A job "PM" whose drawing holds an axis polyline of 1,000 vertices along East; the lateral
// polyline beside it comes from AggiungiLaterale, both selected in turn.
void DisegnoProfilo() {
    StatoCAD.ListaEntita.clear();
    CreaTestaPolilinea({.Marca = 1});
    for (int i = 0; i < 1000; ++i)
        AggiungiVerticePolilinea(i, 0, 100 + (i % 7) * 0.1, 0, int(StatoCAD.ListaEntita.size()),
                                 {});
    StatoCAD.ContatoreSelezionati = 1;
}

void AggiungiLaterale(int laterali) {
    StatoCAD.ListaEntita.reserve(StatoCAD.ListaEntita.size() + size_t(laterali) + 1);
    CreaTestaPolilinea({.Marca = 1});
    const int colonne = laterali / 100;
    for (int i = 0; i < laterali; ++i)
        AggiungiVerticePolilinea((i % colonne) * 1000.0 / colonne, 1 + i / colonne,
                                 99 + (i % 13) * 0.1, 0, int(StatoCAD.ListaEntita.size()), {});
    StatoCAD.ContatoreSelezionati = 1;
}

bool SceltaProfilo(SceltaProfiloMultiplo& scelta) {
    scelta = {};
    scelta.Sezione = "PM_001";
    return true;
}

// The lateral elevations of every row as a plain walk of the drawing list would find them:
// for each row every vertex record of the selected polylines, the first strictly nearest.
std::vector<double> QuotePiane(const std::vector<std::array<double, 3>>& righe) {
    std::vector<double> quote;
    for (const auto& r : righe) {
        double migliore = QuotaSconosciuta, z = QuotaSconosciuta;
        bool selezionata = false;
        for (const auto& e : StatoCAD.ListaEntita) {
            if (e->Ruolo == 'E')
                selezionata = e->Tipo == 'O' && e->MarcaSelezione == 1;
            else if (selezionata) {
                const double d = CalcolaDistanza3D(e->X1, e->Y1, e->Z1, r[0], r[1], r[2]);
                if (d < migliore) {
                    migliore = d;
                    z = e->Z1;
                }
            }
        }
        quote.push_back(z);
    }
    return quote;
}

void ProfiloMultiplo(benchmark::State& stato) {
    const int laterali = int(stato.range(0));
    CartellaLavoriBench lavoro;
    GlobaliLavoro.NomeLavoro = "PM";
    QString archivio = lavoro.Lavori + "PM";
    CreaLavoro(nullptr, archivio);
    ServiziRilievo.DialogoProfiloMultiplo.Registra(SceltaProfilo);
    DisegnoProfilo();
    ImportaProfiloMultiplo();
    GeneraProfiloMultiplo();
    AggiungiLaterale(laterali);
    std::vector<std::array<double, 3>> righe;
    {
        Tabella t;
        t.Apri(lavoro.Lavori + "PM_001.vez");
        for (int r = 0; r < t.ContaRecord(); ++r)
            righe.push_back(
                {t.LeggiReale(r, "EST"), t.LeggiReale(r, "NORD"), t.LeggiReale(r, "QUOTA1")});
    }
    const std::vector<double> piane =
        laterali <= 100000 ? QuotePiane(righe) : std::vector<double>{};
    for (auto _ : stato)
        GeneraProfiloMultiplo();
    Tabella t;
    t.Apri(lavoro.Lavori + "PM_001.vez");
    for (size_t r = 0; r < piane.size(); ++r)
        if (std::abs(t.LeggiReale(int(r), "QUOTA2") - std::round(piane[r] * 1000) / 1000) > 1e-9) {
            stato.SkipWithError("un vertice diverso da quello della lettura piana");
            break;
        }
    stato.counters["vertici"] = laterali;
    AnnullaComando();
    StatoCAD.ListaEntita.clear();
    StatoCAD.ListaEntita.shrink_to_fit();
}
BENCHMARK(ProfiloMultiplo)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1);

// The data of 300 sections of 100 points to a text file's lines, beside one plain read of
// every section's fields.
void StampaGruppo(benchmark::State& stato) {
    CartellaLavoriBench& lavoro = Lavoro(300, 100);
    if (!SezioniBench(stato, lavoro.Lavori + "GS.veg", 300, 100))
        return;
    const QStringList campi{"PUNTO", "EST", "NORD", "QUOTA1", "QUOTA2", "DPROG"};
    int righe = 0;
    for (auto _ : stato) {
        Tabella registro;
        registro.Apri(lavoro.Lavori + "GS.veg");
        righe = int(RigheFileDatiGruppoSez(registro, "GS", campi, 3).size());
    }
    stato.counters["righe"] = righe;
}
BENCHMARK(StampaGruppo)->Unit(benchmark::kMillisecond);

void LetturaGruppo(benchmark::State& stato) {
    CartellaLavoriBench& lavoro = Lavoro(300, 100);
    if (!SezioniBench(stato, lavoro.Lavori + "GS.veg", 300, 100))
        return;
    const QStringList campi{"PUNTO", "EST", "NORD", "QUOTA1", "QUOTA2", "DPROG"};
    qsizetype caratteri = 0;
    for (auto _ : stato) {
        Tabella registro;
        registro.Apri(lavoro.Lavori + "GS.veg");
        for (int r = 0; r < registro.ContaRecord(); ++r) {
            Tabella t;
            t.Apri(lavoro.Lavori + registro.LeggiTesto(r, "SEZIONE").trimmed());
            for (int p = 0; p < t.ContaRecord(); ++p)
                for (const QString& campo : campi)
                    caratteri += t.LeggiTesto(p, campo).size();
        }
    }
    stato.counters["caratteri"] = double(caratteri);
}
BENCHMARK(LetturaGruppo)->Unit(benchmark::kMillisecond);

} // namespace
