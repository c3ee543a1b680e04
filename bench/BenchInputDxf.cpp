// The point imports from drawing records: a DXF file of points and elevation texts (variant
// "Punto 2D e Testo Quota") of 50,000 points and 50,000 texts, and of 5,000 and 5,000 (the
// growth), each beside the extracting reading of the same file alone, in the same run; the
// crossings of 20,000 and 2,000 lines; the triangles of 40,000 and 4,000 3D faces over 20,000
// and 2,000 shared corners; the naming of 10,000 and 1,000 new points among the 100,000 and
// 10,000 names of a job. Before timing, the indexed searches are checked against plain scans
// on the smaller case: the text each point gets, the crossings found, the corner each face
// takes, the names given.
#include "CartellaLavoriBench.h"
#include "IngressoBench.h"

#include "cad/files/CADDXF.h"
#include "foundation/CADGeometria.h"
#include "foundation/CADGlobali.h"
#include "platform/Tabella.h"
#include "survey/jobs/FunzioniDBase.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELLavori.h"
#include "survey/jobs/VELModelli.h"
#include "survey/points/VELEditaInputPuntiDxf.h"
#include "survey/points/VELImportaEntitaPunti.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <array>
#include <benchmark/benchmark.h>
#include <functional>
#include <map>
#include <random>
#include <unistd.h>

namespace {

CartellaLavoriBench& CartellaDxf() {
    static CartellaLavoriBench cartella;
    return cartella;
}

// An empty job, or one of `nomi` points named 1, 2, ...; its tables copied aside once.
QString LavoroDxf(int nomi) {
    static std::map<int, QString> fatti;
    if (const auto f = fatti.find(nomi); f != fatti.end())
        return f->second;
    const QString nome = "D" + QString::number(nomi);
    QString percorso = CartellaDxf().Lavori + nome + ".VEW";
    CreaLavoro(nullptr, percorso);
    Tabella tabella;
    tabella.Apri(percorso);
    tabella.Riserva(nomi);
    for (int i = 0; i < nomi; ++i) {
        const int r = tabella.Aggiungi();
        tabella.ScriviTesto(r, "NUM", QString::number(i + 1));
        tabella.ScriviReale(r, "EST", 1000 + i);
        tabella.ScriviReale(r, "NORD", 2000);
        tabella.ScriviReale(r, "QUOTA1", 5);
    }
    tabella.Chiudi();
    QDir().mkpath(CartellaDxf().Programma + "Copie");
    for (const QString& f : QDir(CartellaDxf().Lavori).entryList({nome + ".*"}, QDir::Files))
        QFile::copy(CartellaDxf().Lavori + f, CartellaDxf().Programma + "Copie/" + f);
    return fatti[nomi] = nome;
}

// The job of `nomi` points as every run starts from it, seen in its copy; empty when it is not
// there (the row has stopped).
QString LavoroDxfIntero(benchmark::State& stato, int nomi) {
    const QString nome = LavoroDxf(nomi);
    return IngressoBench(stato, {{CartellaDxf().Programma + "Copie/" + nome + ".VEW", nomi}})
               ? nome
               : QString();
}

void RipristinaLavoroDxf(const QString& nome) {
    const QDir copie(CartellaDxf().Programma + "Copie");
    for (const QString& f : copie.entryList({nome + ".*"}, QDir::Files))
        CopiaFileSovrascrivi(copie.filePath(f), CartellaDxf().Lavori + f);
    GlobaliLavoro.NomeLavoro = nome;
}

// Points on a 1 m lattice, each with a text of its elevation 0.3 m away (some nearer to
// another point than to their own).
QString FileTesti(int punti) {
    static std::map<int, QString> fatti;
    if (const auto f = fatti.find(punti); f != fatti.end())
        return f->second;
    const QString percorso = CartellaDxf().Programma + QStringLiteral("testi%1.dxf").arg(punti);
    std::mt19937 caso(66);
    std::uniform_real_distribution<double> spostamento(-0.6, 0.6);
    QByteArray testo = "0\nSECTION\n2\nENTITIES\n";
    const int lato = int(std::sqrt(double(punti)));
    for (int i = 0; i < punti; ++i) {
        const double x = 1000 + i % lato, y = 2000 + i / lato;
        testo += "0\nPOINT\n8\nPUNTI\n10\n" + QByteArray::number(x, 'f', 3) + "\n20\n" +
                 QByteArray::number(y, 'f', 3) + "\n30\n0.0\n";
        testo += "0\nTEXT\n8\nQUOTE\n10\n" + QByteArray::number(x + spostamento(caso), 'f', 3) +
                 "\n20\n" + QByteArray::number(y + spostamento(caso), 'f', 3) +
                 "\n30\n0.0\n40\n0.2\n1\n" + QByteArray::number(100 + i % 997 * 0.01, 'f', 2) +
                 "\n";
    }
    testo += "0\nENDSEC\n0\nEOF\n";
    QFile file(percorso);
    file.open(QIODevice::WriteOnly);
    file.write(testo);
    return fatti[punti] = percorso;
}

// The elevation each point gets by the scan: texts in list order, best from T + 1000, taken
// below the best and below T, used texts out, points in list order.
std::vector<double> QuoteDaScansione(const ListaInfoEntita& lista, double t) {
    std::vector<double> quote;
    std::vector<char> usato(lista.size(), 0);
    for (const auto& p : lista) {
        if (p->Ruolo != 'E' || p->Tipo != 'P')
            continue;
        int scelto = -1;
        double migliore = t + 1000;
        for (size_t i = 0; i < lista.size(); ++i) {
            const InfoEntita& r = *lista[i];
            if (r.Ruolo != 'E' || r.Tipo != 'T' || usato[i])
                continue;
            const double d = CalcolaDistanza2D(r.X1, r.Y1, p->X1, p->Y1);
            if (d < migliore && d < t) {
                migliore = d;
                scelto = int(i);
            }
        }
        if (scelto >= 0)
            usato[size_t(scelto)] = 1;
        quote.push_back(scelto >= 0 ? lista[size_t(scelto)]->Testo.toDouble() : QuotaSconosciuta);
    }
    return quote;
}

RichiestaInputEntita RichiestaTesti(const QString& file) {
    RichiestaInputEntita r;
    r.Tag = 66;
    r.Cartella = QFileInfo(file).absolutePath() + "/";
    r.File = QFileInfo(file).fileName();
    r.MaxDistTesto = "0.5";
    r.EliminaDoppi = false;
    r.AggDBInfo = false;
    return r;
}

bool TestiComeLaScansione(int punti) {
    const QString file = FileTesti(punti);
    const QString lavoro = LavoroDxf(0);
    RipristinaLavoroDxf(lavoro);
    Tabella tabella;
    ApriTabella(tabella, CartellaDxf().Lavori + lavoro + ".VEW");
    ImportaFileDxf(tabella, RichiestaTesti(file));
    ListaInfoEntita lista;
    QString errore;
    LeggiFileDXF(10, file, lista, "PT", errore, 0, 0);
    TagliaCoordinateEntita(lista);
    const std::vector<double> attese = QuoteDaScansione(lista, 0.5);
    const int modello = tabella.PosizioneCampo("QUOTA2");
    bool uguali = modello >= 0 && tabella.ContaRecord() == int(attese.size());
    for (int r = 0; uguali && r < tabella.ContaRecord(); ++r)
        uguali = std::abs(tabella.LeggiReale(r, modello) - attese[size_t(r)]) < 1e-9;
    ChiudiTabella(tabella);
    return uguali;
}

void DxfLettura(benchmark::State& stato, int punti) {
    CartellaDxf().Attiva();
    const QString file = FileTesti(punti);
    size_t record = 0;
    for (auto _ : stato) {
        ListaInfoEntita lista;
        QString errore;
        LeggiFileDXF(10, file, lista, "PT", errore, 0, 0);
        record = lista.size();
    }
    stato.counters["record"] = double(record);
}

void DxfTestoQuota(benchmark::State& stato, int punti) {
    CartellaDxf().Attiva();
    static const bool comeLaScansione = TestiComeLaScansione(5000);
    if (!comeLaScansione) {
        stato.SkipWithError("il testo più vicino indicizzato non è quello della scansione");
        return;
    }
    const QString file = FileTesti(punti);
    const QString lavoro = LavoroDxfIntero(stato, 0);
    if (lavoro.isEmpty())
        return;
    int letti = 0;
    for (auto _ : stato) {
        stato.PauseTiming();
        RipristinaLavoroDxf(lavoro);
        ::sync();
        stato.ResumeTiming();
        Tabella tabella;
        ApriTabella(tabella, CartellaDxf().Lavori + lavoro + ".VEW");
        letti = ImportaFileDxf(tabella, RichiestaTesti(file)).Resoconto.Importati();
        ChiudiTabella(tabella);
    }
    stato.counters["punti"] = letti;
}

void DxfLettura50k(benchmark::State& s) {
    DxfLettura(s, 50000);
}
void DxfLettura5k(benchmark::State& s) {
    DxfLettura(s, 5000);
}
void DxfTestoQuota50k(benchmark::State& s) {
    DxfTestoQuota(s, 50000);
}
void DxfTestoQuota5k(benchmark::State& s) {
    DxfTestoQuota(s, 5000);
}

// ---- Passes on lists made here -----------------------------------------------------------

std::unique_ptr<InfoEntita> RecordBench(char ruolo, char tipo, double x, double y, double z) {
    auto r = std::make_unique<InfoEntita>();
    r->Ruolo = ruolo;
    r->Tipo = tipo;
    r->X1 = x;
    r->Y1 = y;
    r->Z1 = z;
    return r;
}

// Short random segments in a square whose side grows with their number: a few crossings each.
ListaInfoEntita Linee(int quante) {
    std::mt19937 caso(69);
    const double lato = std::sqrt(double(quante)) * 3;
    std::uniform_real_distribution<double> dove(0, lato), verso(-2, 2);
    ListaInfoEntita lista;
    for (int i = 0; i < quante; ++i) {
        auto r = RecordBench('E', 'L', dove(caso), dove(caso), 10);
        r->X2 = r->X1 + verso(caso);
        r->Y2 = r->Y1 + verso(caso);
        lista.push_back(std::move(r));
    }
    return lista;
}

// Two triangles per cell of a lattice of `punti` corners, each corner a little off between
// the faces that share it (within the tolerance).
ListaInfoEntita Facce(int punti) {
    const int lato = int(std::sqrt(double(punti)));
    std::mt19937 caso(75);
    std::uniform_real_distribution<double> rumore(-0.002, 0.002);
    ListaInfoEntita lista;
    const auto angolo = [&](int i, int j) {
        return RecordBench('C', 'F', i + rumore(caso), j + rumore(caso),
                           100 + 0.1 * ((i * 7 + j) % 10));
    };
    for (int i = 0; i + 1 < lato; ++i)
        for (int j = 0; j + 1 < lato; ++j) {
            using Tre = std::array<std::pair<int, int>, 3>;
            for (const Tre& t : {Tre{{{i, j}, {i + 1, j}, {i + 1, j + 1}}},
                                 Tre{{{i, j}, {i + 1, j + 1}, {i, j + 1}}}}) {
                lista.push_back(RecordBench('E', 'F', 0, 0, 0));
                for (const auto& [a, b] : t)
                    lista.push_back(angolo(a, b));
            }
        }
    return lista;
}

ListaInfoEntita PuntiSenzaNome(int quanti) {
    ListaInfoEntita lista;
    for (int i = 0; i < quanti; ++i)
        lista.push_back(RecordBench('E', 'P', 5000 + i, 9000, 3));
    return lista;
}

struct Passo {
    int Tag;
    double T, D;
    bool Doppi;
};

// The pass into the job (its tables as copied aside); the table left open for the checks.
EsitoEntita Esegui(Tabella& tabella, const QString& lavoro, ListaInfoEntita& lista,
                   const Passo& passo) {
    ApriTabella(tabella, CartellaDxf().Lavori + lavoro + ".VEW");
    ParametriEntita p;
    p.Variante = CercaVarianteEntita(passo.Tag);
    p.DistanzaTesto = passo.T;
    p.DistanzaLinee = passo.D;
    p.Doppi = passo.Doppi;
    p.CercaVertici = passo.Doppi;
    p.ConfrontaNomi = passo.Tag == 67;
    p.NomeLavoro = lavoro;
    return ImportaEntitaPunti(tabella, lista, p, {{QString(), "QUOTA1", "NOTA1"}});
}

ListaInfoEntita Copia(const ListaInfoEntita& lista) {
    ListaInfoEntita copia;
    for (const auto& r : lista)
        copia.push_back(std::make_unique<InfoEntita>(*r));
    return copia;
}

// The scans' answers on the smaller case.
bool CroceComeLaScansione() {
    ListaInfoEntita lista = Linee(2000);
    std::vector<std::pair<double, double>> attese;
    std::vector<char> usato(lista.size(), 0);
    for (size_t i = 0; i < lista.size(); ++i) {
        if (usato[i])
            continue;
        const InfoEntita& a = *lista[i];
        for (size_t j = 0; j < lista.size(); ++j) {
            double x = 0, y = 0;
            if (j == i || usato[j])
                continue;
            const InfoEntita& b = *lista[j];
            if (CalcolaIntersezioneSegmenti(a.X1, a.Y1, a.X2, a.Y2, b.X1, b.Y1, b.X2, b.Y2, x, y)) {
                usato[i] = usato[j] = 1;
                attese.push_back({x, y});
                break;
            }
        }
    }
    const QString lavoro = LavoroDxf(0);
    RipristinaLavoroDxf(lavoro);
    Tabella tabella;
    Esegui(tabella, lavoro, lista, {69, 1, 0, false});
    bool uguali = tabella.ContaRecord() == int(attese.size());
    for (int r = 0; uguali && r < tabella.ContaRecord(); ++r)
        uguali =
            tabella.LeggiReale(r, "EST") == std::round(attese[size_t(r)].first * 1000) / 1000 ||
            std::abs(tabella.LeggiReale(r, "EST") - attese[size_t(r)].first) < 1e-3;
    tabella.Abbandona();
    return uguali && !attese.empty();
}

bool FacceComeLaScansione() {
    ListaInfoEntita lista = Facce(2000);
    const double l = 0.01;
    struct P {
        double X, Y, Z;
    };
    std::vector<P> punti;
    std::vector<QString> attesi;
    for (const auto& r : lista) {
        if (r->Ruolo != 'C')
            continue;
        int trovato = -1;
        for (size_t k = 0; k < punti.size() && trovato < 0; ++k) {
            const double de = punti[k].X - r->X1, dn = punti[k].Y - r->Y1, dz = punti[k].Z - r->Z1;
            if (de <= l && de >= -l && dn <= l && dn >= -l && dz <= l && dz >= -l)
                trovato = int(k);
        }
        if (trovato < 0) {
            punti.push_back({r->X1, r->Y1, r->Z1});
            trovato = int(punti.size()) - 1;
        }
        attesi.push_back(QString::number(trovato + 1));
    }
    const QString lavoro = LavoroDxf(0);
    RipristinaLavoroDxf(lavoro);
    Tabella tabella;
    Esegui(tabella, lavoro, lista, {75, 1, l, true});
    tabella.Abbandona();
    QStringList letti;
    Tabella triangoli;
    triangoli.Apri(CartellaDxf().Lavori + lavoro + ".vet");
    for (int r = 0; r < triangoli.ContaRecord(); ++r)
        for (const char* v : {"VERTICE_A", "VERTICE_B", "VERTICE_C"})
            letti << triangoli.LeggiTesto(r, v).trimmed();
    triangoli.Abbandona();
    return letti == QStringList(attesi.begin(), attesi.end());
}

// The pass timed on fresh copies of the list and of the job of `nomi` points (made outside
// the timing); `misura` reads the result of the last run from the pass and the open table.
void MisuraPasso(benchmark::State& stato, int nomi, const ListaInfoEntita& modello,
                 const Passo& passo,
                 const std::function<void(const EsitoEntita&, const Tabella&)>& misura) {
    const QString lavoro = LavoroDxfIntero(stato, nomi);
    if (lavoro.isEmpty())
        return;
    for (auto _ : stato) {
        stato.PauseTiming();
        RipristinaLavoroDxf(lavoro);
        ListaInfoEntita lista = Copia(modello);
        stato.ResumeTiming();
        Tabella tabella;
        const EsitoEntita esito = Esegui(tabella, lavoro, lista, passo);
        stato.PauseTiming();
        misura(esito, tabella);
        tabella.Abbandona();
        stato.ResumeTiming();
    }
}

void Croce(benchmark::State& stato, int linee) {
    CartellaDxf().Attiva();
    static const bool comeLaScansione = CroceComeLaScansione();
    if (!comeLaScansione) {
        stato.SkipWithError("gli incroci indicizzati non sono quelli della scansione");
        return;
    }
    MisuraPasso(stato, 0, Linee(linee), {69, 1, 0, false},
                [&](const EsitoEntita& e, const Tabella&) {
                    stato.counters["punti"] = e.Resoconto.Importati();
                });
}

void Facce3D(benchmark::State& stato, int punti) {
    CartellaDxf().Attiva();
    static const bool comeLaScansione = FacceComeLaScansione();
    if (!comeLaScansione) {
        stato.SkipWithError("gli angoli indicizzati non sono quelli della scansione");
        return;
    }
    MisuraPasso(
        stato, 0, Facce(punti), {75, 1, 0.01, true},
        [&](const EsitoEntita& e, const Tabella&) { stato.counters["triangoli"] = e.Triangoli; });
}

void Nomi(benchmark::State& stato, int nomi) {
    CartellaDxf().Attiva();
    QString ultimo;
    MisuraPasso(stato, nomi, PuntiSenzaNome(nomi / 10), {67, 1, 0.001, false},
                [&](const EsitoEntita&, const Tabella& t) {
                    ultimo = t.LeggiTesto(t.ContaRecord() - 1, "NUM").trimmed();
                });
    // The scan's answer: every name 1 .. n taken, the new points n + 1 onwards.
    if (ultimo != QString::number(nomi + nomi / 10))
        stato.SkipWithError("i nomi dati non sono quelli della scansione");
    stato.counters["nomi"] = nomi;
}

void Croce20k(benchmark::State& s) {
    Croce(s, 20000);
}
void Croce2k(benchmark::State& s) {
    Croce(s, 2000);
}
void Facce40k(benchmark::State& s) {
    Facce3D(s, 20000);
}
void Facce4k(benchmark::State& s) {
    Facce3D(s, 2000);
}
void Nomi100k(benchmark::State& s) {
    Nomi(s, 100000);
}
void Nomi10k(benchmark::State& s) {
    Nomi(s, 10000);
}

// On a machine shared with other work the least of the repetitions is the one least disturbed.
double MinimoDxf(const std::vector<double>& tempi) {
    return *std::min_element(tempi.begin(), tempi.end());
}

} // namespace

#define MISURA_DXF(nome)                                                                           \
    BENCHMARK(nome)                                                                                \
        ->Unit(benchmark::kMillisecond)                                                            \
        ->UseRealTime()                                                                            \
        ->Iterations(1)                                                                            \
        ->Repetitions(5)                                                                           \
        ->ComputeStatistics("min", MinimoDxf)                                                      \
        ->ReportAggregatesOnly(true)

MISURA_DXF(DxfLettura50k);
MISURA_DXF(DxfTestoQuota50k);
MISURA_DXF(DxfLettura5k);
MISURA_DXF(DxfTestoQuota5k);
MISURA_DXF(Croce20k);
MISURA_DXF(Croce2k);
MISURA_DXF(Facce40k);
MISURA_DXF(Facce4k);
MISURA_DXF(Nomi100k);
MISURA_DXF(Nomi10k);
