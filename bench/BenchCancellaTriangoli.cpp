// The survey erase of triangles (code 2012): 10,000 selected triangle polylines of a job of
// 200,000 triangles leave the triangles table, beside the row-by-row search that walks the
// table from its first row for every polyline. Both delete the same rows: checked on the
// files they leave before anything is timed.
#include "CartellaLavoriBench.h"
#include "FinestraBench.h"
#include "IngressoBench.h"
#include "foundation/CADGlobali.h"
#include "platform/FileIni.h"
#include "platform/Interfaccia.h"
#include "platform/InterfacciaScriptata.h"
#include "platform/Tabella.h"
#include "survey/jobs/VELCancellaRilievo.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELLavori.h"
#include "survey/jobs/VELModelli.h"

#include <QFile>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

// A grid of 501 x 201 points 1.5 m apart, each square split into two triangles of model
// QUOTA1: 200,000 rows; every 20th is drawn and selected.
constexpr int Colonne = 500, Righe = 200, Passo = 20;

struct LavoroTriangoli {
    CartellaLavoriBench Cartelle;
    QString Originale;
};

QString FileTriangoli() {
    return GlobaliLavoro.CartellaLavori + "CAVA.vet";
}

void Vertice(Tabella& t, int r, char lettera, int i, int j) {
    const QString l(QChar::fromLatin1(lettera));
    t.ScriviTesto(r, "VERTICE_" + l, QString::number(j * (Colonne + 1) + i + 1));
    t.ScriviReale(r, "X" + l, 1500000 + i * 1.5);
    t.ScriviReale(r, "Y" + l, 5000000 + j * 1.5);
    t.ScriviReale(r, "Z" + l, 100 + (i + j) % 97 * 0.01);
}

// The job, the drawing of the selected triangles and the scripted answers, made once.
LavoroTriangoli& Prepara() {
    static std::unique_ptr<LavoroTriangoli> lavoro;
    if (lavoro)
        return *lavoro;
    lavoro = std::make_unique<LavoroTriangoli>();
    GlobaliLavoro.NomeLavoro = "CAVA";
    QString percorso = lavoro->Cartelle.Lavori + "CAVA";
    CreaLavoro(nullptr, percorso);
    ScriviNomeModello("CAVA", "Terreno", "QUOTA1");
    FileIni(lavoro->Cartelle.Lavori + "CAVA.VEN")
        .ScriviIntero("DISEGNA_TRIANGOLI", "Linea/Polilinea", 1);

    StatoCAD.ListaEntita.clear();
    const int layer = CercaOCreaLayer("F_Terreno");
    const auto accoda = [&](char ruolo, double x, double y) {
        auto e = std::make_unique<InfoEntita>();
        e->Ruolo = ruolo;
        e->Tipo = 'O';
        e->MarcaSelezione = 1;
        e->Layer = layer;
        e->Stato = '*';
        e->X1 = x, e->Y1 = y;
        StatoCAD.ListaEntita.push_back(std::move(e));
    };
    Tabella t;
    t.Apri(FileTriangoli());
    for (int j = 0; j < Righe; ++j)
        for (int i = 0; i < Colonne; ++i)
            for (int meta = 0; meta < 2; ++meta) {
                const int r = t.Aggiungi();
                // Lower triangle (i,j) (i+1,j) (i+1,j+1); upper (i,j) (i+1,j+1) (i,j+1).
                const int v[3][2] = {{i, j}, {i + 1, j + meta}, {i + meta, j + 1}};
                for (int k = 0; k < 3; ++k)
                    Vertice(t, r, char('A' + k), v[k][0], v[k][1]);
                t.ScriviTesto(r, "QUOTA", "QUOTA1");
                if (r % Passo != 0)
                    continue;
                // Drawn from its first vertex, as the triangle drawing does.
                accoda('E', 0, 0);
                for (int k : {0, 1, 2, 0})
                    accoda('C', 1500000 + v[k][0] * 1.5, 5000000 + v[k][1] * 1.5);
            }
    t.Chiudi();
    lavoro->Originale = lavoro->Cartelle.Programma + "originale.vet";
    QFile::copy(FileTriangoli(), lavoro->Originale);
    return *lavoro;
}

void Ripristina(const LavoroTriangoli& lavoro) {
    QFile::remove(FileTriangoli());
    QFile::copy(lavoro.Originale, FileTriangoli());
}

// The row-by-row search: for each selected polyline, the first live row from the table's
// first with the polyline's vertices in the row's order and its model.
void CancellaRigaPerRiga() {
    Tabella t;
    t.Apri(FileTriangoli());
    std::vector<double> v;
    const auto cerca = [&] {
        for (int riga = 0; riga < t.ContaRecord(); ++riga)
            if (!t.Cancellato(riga) && t.LeggiReale(riga, "XA") == v[0] &&
                t.LeggiReale(riga, "YA") == v[1] && t.LeggiReale(riga, "XB") == v[2] &&
                t.LeggiReale(riga, "YB") == v[3] && t.LeggiReale(riga, "XC") == v[4] &&
                t.LeggiReale(riga, "YC") == v[5] &&
                t.LeggiTesto(riga, "QUOTA").trimmed().compare("QUOTA1", Qt::CaseInsensitive) == 0) {
                t.Cancella(riga);
                return;
            }
    };
    for (const auto& e : StatoCAD.ListaEntita) {
        if (e->Ruolo == 'E') {
            v.clear();
            continue;
        }
        v.push_back(e->X1);
        v.push_back(e->Y1);
        if (v.size() == 8)
            cerca();
    }
    t.Compatta();
    t.Chiudi();
}

void CancellaConIlComando(InterfacciaScriptata& ui) {
    ui.Risposte.enqueue(IDYES);
    CancellaElementiRilievo(2012);
}

QByteArray Contenuto() {
    QFile file(FileTriangoli());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The same rows gone both ways, and the right number of them.
bool StessiRisultati(const LavoroTriangoli& lavoro, InterfacciaScriptata& ui) {
    static const bool uguali = [&] {
        Ripristina(lavoro);
        CancellaRigaPerRiga();
        const QByteArray riferimento = Contenuto();
        Ripristina(lavoro);
        CancellaConIlComando(ui);
        Tabella t;
        t.Apri(FileTriangoli());
        const bool conta = t.ContaRecord() == 2 * Colonne * Righe - 2 * Colonne * Righe / Passo;
        t.Chiudi();
        return conta && Contenuto() == riferimento;
    }();
    return uguali;
}

template <typename Cancella> void Misura(benchmark::State& stato, Cancella cancella) {
    InterfacciaScriptata ui;
    Interfaccia* prima = &UI();
    ImpostaInterfaccia(&ui);
    const LavoroTriangoli& lavoro = Prepara();
    if (IngressoBench(stato, {{lavoro.Originale, 2 * Colonne * Righe}}) &&
        !StessiRisultati(lavoro, ui))
        stato.SkipWithError("le due ricerche non cancellano le stesse righe");
    for (auto _ : stato) {
        stato.PauseTiming();
        Ripristina(lavoro);
        stato.ResumeTiming();
        cancella(ui);
    }
    stato.counters["triangoli"] = 2 * Colonne * Righe;
    stato.counters["selezionati"] = 2 * Colonne * Righe / Passo;
    ImpostaInterfaccia(prima);
}

void CancellaTriangoli(benchmark::State& stato) {
    Misura(stato, CancellaConIlComando);
}
BENCHMARK(CancellaTriangoli)->Unit(benchmark::kMillisecond)->Iterations(3);

// The yardstick: one walk from the first row per polyline.
void CancellaTriangoliRigaPerRiga(benchmark::State& stato) {
    Misura(stato, [](InterfacciaScriptata&) { CancellaRigaPerRiga(); });
}
BENCHMARK(CancellaTriangoliRigaPerRiga)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

namespace {

// The search of "Ricerca delle entità in corso....": two triangles selected among the 16,122
// a job's terrain drawing holds (80,610 records), through the main window, whose wait window
// is the one the user sees. The yardstick is a plain walk of the records counting the selected
// ones.
constexpr int TriangoliDisegnati = 16122;

// The drawing, kept apart from the other benchmarks' and put in place while one of these runs.
class TriangoliSelezionati {
  public:
    TriangoliSelezionati() {
        FinestraPrincipaleBench();
        if (Disegno().empty())
            Disegna();
        std::swap(Disegno(), StatoCAD.ListaEntita);
    }
    ~TriangoliSelezionati() { std::swap(Disegno(), StatoCAD.ListaEntita); }

  private:
    static ListaInfoEntita& Disegno() {
        static ListaInfoEntita disegno;
        return disegno;
    }
    static void Disegna() {
        const auto accoda = [](char ruolo, qint16 marca, double x, double y) {
            auto e = std::make_unique<InfoEntita>();
            e->Ruolo = ruolo;
            e->Tipo = 'O';
            e->MarcaSelezione = marca;
            e->X1 = x, e->Y1 = y;
            Disegno().push_back(std::move(e));
        };
        for (int t = 0; t < TriangoliDisegnati; ++t) {
            const qint16 marca = t == 40 || t == TriangoliDisegnati - 40 ? 1 : 0;
            const double x = 1500000 + (t % 127) * 1.5, y = 5000000 + (t / 127) * 1.5;
            accoda('E', marca, 0, 0);
            for (const auto& v : {std::pair{x, y}, {x + 1.5, y}, {x, y + 1.5}, {x, y}})
                accoda('C', marca, v.first, v.second);
        }
    }
};

void CercaSelezioneTriangoli(benchmark::State& stato) {
    const TriangoliSelezionati disegno;
    int polilinee = 0;
    for (auto _ : stato)
        polilinee = static_cast<int>(CercaSelezioneRilievo().Polilinee.size());
    if (polilinee != 2)
        stato.SkipWithError("la ricerca non trova i due triangoli selezionati");
    stato.counters["record"] = static_cast<double>(StatoCAD.ListaEntita.size());
}
BENCHMARK(CercaSelezioneTriangoli)->Unit(benchmark::kMillisecond);

void ScansioneSelezioneTriangoli(benchmark::State& stato) {
    const TriangoliSelezionati disegno;
    int selezionati = 0;
    for (auto _ : stato) {
        selezionati = 0;
        for (const auto& e : StatoCAD.ListaEntita)
            selezionati += e->MarcaSelezione == 1 && e->Tipo == 'O';
        benchmark::DoNotOptimize(selezionati);
    }
    if (selezionati != 10)
        stato.SkipWithError("la scansione non trova i due triangoli selezionati");
    stato.counters["record"] = static_cast<double>(StatoCAD.ListaEntita.size());
}
BENCHMARK(ScansioneSelezioneTriangoli)->Unit(benchmark::kMillisecond);

} // namespace
