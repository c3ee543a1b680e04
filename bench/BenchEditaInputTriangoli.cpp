// The graphic triangle and line editors: the rows of the faces (lines) selected in the drawing
// deleted from the job's table, 100 of 10,000 and 1,000 of 100,000, beside the walk that looks
// each one up from the first row in every vertex order and packs the table after each row;
// both leave the same table, checked on the files before anything is timed. And "Aggiorna"
// on 100,000 triangles: the faces added and one regeneration, beside a face drawn at a time.
#include "CartellaLavoriBench.h"
#include "DisegnoBench.h"
#include "IngressoBench.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADRigenera.h"
#include "platform/SostituzioneFile.h"
#include "platform/Tabella.h"
#include "survey/base/VELFunzioniGeometria.h"
#include "survey/dtm/VELEditaInputContDisc.h"
#include "survey/dtm/VELEditaInputTriangoli.h"
#include "survey/jobs/FunzioniDBase.h"
#include "survey/jobs/VELFunzioni.h"

#include <QFile>
#include <benchmark/benchmark.h>

#include <cmath>
#include <map>
#include <memory>

namespace {

const char* const Campi[9] = {"XA", "YA", "ZA", "XB", "YB", "ZB", "XC", "YC", "ZC"};

CartellaLavoriBench& Cartelle() {
    static CartellaLavoriBench cartelle;
    return cartelle;
}

QString Originale(const char* tipo, int righe) {
    return Cartelle().Programma + QStringLiteral("%1_%2.dbf").arg(tipo).arg(righe);
}

QString Lavoro(const char* estensione) {
    return Cartelle().Lavori + "CAVA" + estensione;
}

// Coordinates of row r's vertex k on a grid of triangles 1.5 m apart.
double Coordinata(int r, int campo) {
    const int vertice = campo / 3, asse = campo % 3, i = r / 2 % 300 + vertice % 2,
              j = r / 600 + (vertice == 2 ? 1 : 0) + (r % 2 && vertice == 1 ? 1 : 0);
    return asse == 0   ? 1500000 + i * 1.5
           : asse == 1 ? 5000000 + j * 1.5
                       : 100 + (i + j) % 97 * 0.01;
}

// The table of `righe` triangles (or lines: the first two vertices), made once per size.
void Prepara(const char* tipo, int righe) {
    const QString file = Originale(tipo, righe);
    if (QFile::exists(file))
        return;
    Cartelle().Attiva();
    const bool linee = QString(tipo) == "CONTORNI";
    CreaTabellaDaStruct(tipo, file);
    Tabella t;
    t.Apri(file);
    t.Riserva(righe);
    for (int r = 0; r < righe; ++r) {
        t.Aggiungi();
        for (int c = 0; c < (linee ? 6 : 9); ++c)
            t.ScriviReale(r, Campi[c], Coordinata(r, c));
        t.ScriviTesto(r, "QUOTA", "QUOTA1");
    }
    t.Chiudi();
}

// The faces of every (righe / scelte)-th row, every other one in the order C, A, B.
std::vector<FacciaTriangolo> Facce(int righe, int scelte) {
    std::vector<FacciaTriangolo> facce;
    for (int r = 0; r < righe; r += righe / scelte) {
        FacciaTriangolo f;
        const int inizio = r % 2 ? 2 : 0;
        for (int v = 0; v < 3; ++v)
            for (int a = 0; a < 3; ++a)
                f[size_t(3 * v + a)] = Coordinata(r, 3 * ((v + inizio) % 3) + a);
        facce.push_back(f);
    }
    return facce;
}

std::vector<SegmentoLinea> Segmenti(int righe, int scelte) {
    std::vector<SegmentoLinea> segmenti;
    for (int r = 0; r < righe; r += righe / scelte) {
        SegmentoLinea s;
        for (int c = 0; c < 6; ++c)
            s[size_t(c)] = Coordinata(r, r % 2 ? (c + 3) % 6 : c);
        segmenti.push_back(s);
    }
    return segmenti;
}

// The walk the editor's steps describe: for each face, each vertex order from the first row,
// the row deleted and the table packed at once.
void EliminaRigaPerRiga(Tabella& t, const std::vector<std::vector<double>>& elementi,
                        const std::vector<std::vector<int>>& ordini) {
    for (const auto& e : elementi)
        for (const auto& ordine : ordini) {
            bool trovato = false;
            for (int r = 0; r < t.ContaRecord() && !trovato; ++r) {
                bool uguale = !t.Cancellato(r);
                for (size_t c = 0; uguale && c < ordine.size(); ++c)
                    uguale = t.LeggiReale(r, Campi[c]) == ValoreCercato(e[size_t(ordine[c])]);
                if (uguale) {
                    t.Cancella(r);
                    t.Compatta();
                    trovato = true;
                }
            }
            if (trovato)
                break;
        }
}

std::vector<std::vector<int>> OrdiniFacce() {
    std::vector<std::vector<int>> ordini;
    const int vertici[6][3] = {{0, 1, 2}, {0, 2, 1}, {1, 0, 2}, {2, 0, 1}, {1, 2, 0}, {2, 1, 0}};
    for (const auto& v : vertici) {
        std::vector<int> ordine;
        for (int k : v)
            for (int a = 0; a < 3; ++a)
                ordine.push_back(3 * k + a);
        ordini.push_back(ordine);
    }
    return ordini;
}

struct Caso {
    const char* Tipo;
    int Righe, Scelte;
};

QString Copia(const Caso& c) {
    const QString file = Lavoro(QString(c.Tipo) == "CONTORNI" ? ".vec" : ".vet");
    QFile::remove(file);
    QFile::copy(Originale(c.Tipo, c.Righe), file);
    return file;
}

// The editor holds the table open: the deletion is what is timed, pack included.
void EliminaConIndice(Tabella& t, const Caso& c) {
    bool scritta = true;
    if (QString(c.Tipo) == "CONTORNI")
        EliminaLineeSegmenti(t, Segmenti(c.Righe, c.Scelte), scritta);
    else
        EliminaTriangoliFacce(t, Facce(c.Righe, c.Scelte), scritta);
}

void EliminaRigaPerRiga(Tabella& t, const Caso& c) {
    std::vector<std::vector<double>> elementi;
    if (QString(c.Tipo) == "CONTORNI") {
        for (const auto& s : Segmenti(c.Righe, c.Scelte))
            elementi.emplace_back(s.begin(), s.end());
        EliminaRigaPerRiga(t, elementi, {{0, 1, 2, 3, 4, 5}, {3, 4, 5, 0, 1, 2}});
    } else {
        for (const auto& f : Facce(c.Righe, c.Scelte))
            elementi.emplace_back(f.begin(), f.end());
        EliminaRigaPerRiga(t, elementi, OrdiniFacce());
    }
}

QByteArray Contenuto(const Caso& c) {
    QFile file(Lavoro(QString(c.Tipo) == "CONTORNI" ? ".vec" : ".vet"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Both ways leave the same table, `scelte` rows shorter.
bool StessiRisultati(const Caso& c) {
    static std::map<std::pair<QString, int>, bool> verificati;
    const auto chiave = std::make_pair(QString(c.Tipo), c.Righe);
    if (auto v = verificati.find(chiave); v != verificati.end())
        return v->second;
    Tabella t;
    t.Apri(Copia(c));
    EliminaRigaPerRiga(t, c);
    t.Chiudi();
    const QByteArray riferimento = Contenuto(c);
    t.Apri(Copia(c));
    EliminaConIndice(t, c);
    const bool conta = t.ContaRecord() == c.Righe - c.Scelte;
    t.Chiudi();
    const bool uguali = conta && Contenuto(c) == riferimento;
    return verificati[chiave] = uguali;
}

template <class Elimina> void Misura(benchmark::State& stato, const Caso& c, Elimina elimina) {
    ImpostaSincronizzazione(false);
    Prepara(c.Tipo, c.Righe);
    Cartelle().Attiva();
    if (!IngressoBench(stato, {{Originale(c.Tipo, c.Righe), c.Righe}}))
        return;
    if (c.Righe <= 10000 && !StessiRisultati(c))
        stato.SkipWithError("le due ricerche non cancellano le stesse righe");
    for (auto _ : stato) {
        stato.PauseTiming();
        Tabella t;
        t.Apri(Copia(c));
        stato.ResumeTiming();
        elimina(t, c);
        stato.PauseTiming();
        t.Chiudi();
        stato.ResumeTiming();
    }
    stato.counters["righe"] = c.Righe;
    stato.counters["scelte"] = c.Scelte;
}

void EliminaFacce(benchmark::State& stato) {
    Misura(stato, {"TRIANGOLI", int(stato.range(0)), int(stato.range(1))}, EliminaConIndice);
}
BENCHMARK(EliminaFacce)
    ->Args({10000, 100})
    ->Args({100000, 1000})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(8);

// The yardstick, on the smaller table only: on the larger one it rewrites 1,000 tables of
// 100,000 rows.
void EliminaFacceRigaPerRiga(benchmark::State& stato) {
    Misura(stato, {"TRIANGOLI", int(stato.range(0)), int(stato.range(1))},
           [](Tabella& t, const Caso& c) { EliminaRigaPerRiga(t, c); });
}
BENCHMARK(EliminaFacceRigaPerRiga)
    ->Args({10000, 100})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

void EliminaLinee(benchmark::State& stato) {
    Misura(stato, {"CONTORNI", int(stato.range(0)), int(stato.range(1))}, EliminaConIndice);
}
BENCHMARK(EliminaLinee)
    ->Args({10000, 100})
    ->Args({100000, 1000})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(8);

void EliminaLineeRigaPerRiga(benchmark::State& stato) {
    Misura(stato, {"CONTORNI", int(stato.range(0)), int(stato.range(1))},
           [](Tabella& t, const Caso& c) { EliminaRigaPerRiga(t, c); });
}
BENCHMARK(EliminaLineeRigaPerRiga)
    ->Args({10000, 100})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// "Aggiorna": the provisional faces of 100,000 rows, then one regeneration.
template <class Aggiungi> void MisuraAggiorna(benchmark::State& stato, Aggiungi aggiungi) {
    constexpr int Righe = 100000;
    Prepara("TRIANGOLI", Righe);
    if (!IngressoBench(stato, {{Originale("TRIANGOLI", Righe), Righe}}))
        return;
    Tabella t;
    t.Apri(Originale("TRIANGOLI", Righe));
    std::vector<int> righe(Righe);
    for (int r = 0; r < Righe; ++r)
        righe[size_t(r)] = r;
    for (auto _ : stato) {
        stato.PauseTiming();
        DisegnoVuotoBench(size_t(Righe) * 4);
        stato.ResumeTiming();
        aggiungi(t, righe);
        RigeneraDisegno(true);
    }
    t.Abbandona();
}

void AggiornaTriangoli(benchmark::State& stato) {
    MisuraAggiorna(stato, [](const Tabella& t, const std::vector<int>& righe) {
        AggiungiTriangoliProvvisori(t, righe, 0x00FF00);
    });
}
BENCHMARK(AggiornaTriangoli)->Unit(benchmark::kMillisecond)->Iterations(8);

// The yardstick: each face drawn on the image as it is added.
void AggiornaTriangoliUnoAllaVolta(benchmark::State& stato) {
    MisuraAggiorna(stato, [](const Tabella& t, const std::vector<int>& righe) {
        for (int r : righe) {
            double v[9];
            for (int k = 0; k < 9; ++k)
                v[k] = t.LeggiReale(r, Campi[k]);
            DisegnaTriangoloProvvisorio(
                0xFFFFFF, 0x00FF00, -1,
                {{{v[0], v[1], v[2]}, {v[3], v[4], v[5]}, {v[6], v[7], v[8]}}}, -2);
        }
    });
}
BENCHMARK(AggiornaTriangoliUnoAllaVolta)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
