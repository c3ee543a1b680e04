// Opening a large drawing as the user does, from the command to the picture on the main
// window (offscreen), beside the bare reader on the same file in the same run. Three files:
// a million lines (R12 layout, ten layers, handles), a mixed survey drawing of about 48 MB
// (lines, polylines, light polylines, texts in four styles, points, circles, arcs and inserts
// of a block) and the same mix in 48 KB, whose open is mostly what any open costs. Besides the
// time, each open reports the memory it adds as a multiple of the file's size: what the drawing
// keeps (VmRSS after the open) and the peak while it is read (VmHWM), both against the process
// before the open.
#include "FinestraBench.h"
#include "TestoDXF.h"
#include "cad/files/CADDXF.h"
#include "cad/files/CADSalva.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADImpostazioni.h"
#include "foundation/CADRigenera.h"
#include "shell/TFinPrincipale.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <random>

namespace {

constexpr int LineeMilione = 1000000;
constexpr qint64 DimensioneMisto = 48LL * 1024 * 1024;
constexpr qint64 DimensioneMistoPiccolo = 48LL * 1024;

QTemporaryDir& CartellaApertura() {
    static QTemporaryDir cartella;
    return cartella;
}

void Linea(QByteArray& testo, qint64& handle, const QByteArray& layer, double x, double y, double z,
           double dx, double dy) {
    TestaEntitaDXF(testo, "LINE", handle, layer);
    PuntoDXF(testo, 10, x, y, z);
    PuntoDXF(testo, 11, x + dx, y + dy, z);
}

QString Scritto(const QString& nome, const QByteArray& testo) {
    const QString percorso = CartellaApertura().filePath(nome);
    return ScriviTestoDXF(percorso, testo) ? percorso : QString();
}

const QString& FileMilioneLinee() {
    static const QString percorso = [] {
        QByteArray testo;
        testo.reserve(120LL * 1024 * 1024);
        InizioDXF(testo);
        testo += "0\r\nENDSEC\r\n0\r\nSECTION\r\n2\r\nENTITIES\r\n";
        std::mt19937 caso(11);
        std::uniform_real_distribution<double> est(1500000, 1502000), nord(5000000, 5002000),
            quota(100, 200), passo(-5, 5);
        qint64 handle = 0x100;
        for (int n = 0; n < LineeMilione; ++n) {
            const double x = est(caso), y = nord(caso), z = quota(caso);
            const double dx = passo(caso), dy = passo(caso);
            Linea(testo, handle, "RILIEVO" + QByteArray::number(n % 10), x, y, z, dx, dy);
        }
        testo += "0\r\nENDSEC\r\n0\r\nEOF\r\n";
        return Scritto("milione_linee.dxf", testo);
    }();
    return percorso;
}

// Four text styles on fonts every installation has: the shipped shape font and DejaVu.
void TabellaStili(QByteArray& testo) {
    testo += "0\r\nTABLE\r\n2\r\nSTYLE\r\n70\r\n4\r\n";
    const std::pair<const char*, const char*> stili[] = {{"STANDARD", "txt.shx"},
                                                         {"QUOTE", "DejaVuSans.ttf"},
                                                         {"NOMI", "DejaVuSans-Bold.ttf"},
                                                         {"NOTE", "txt"}};
    for (const auto& [nome, fonte] : stili) {
        GruppoDXF(testo, 0, "STYLE");
        GruppoDXF(testo, 2, nome);
        GruppoDXF(testo, 70, "0");
        GruppoDXF(testo, 40, "0.0");
        GruppoDXF(testo, 41, "1.0");
        GruppoDXF(testo, 3, fonte);
    }
    testo += "0\r\nENDTAB\r\n";
}

void BloccoPicchetto(QByteArray& testo) {
    testo += "0\r\nSECTION\r\n2\r\nBLOCKS\r\n";
    GruppoDXF(testo, 0, "BLOCK");
    GruppoDXF(testo, 8, "0");
    GruppoDXF(testo, 2, "PICCHETTO");
    GruppoDXF(testo, 70, "0");
    GruppoDXF(testo, 10, "0.0");
    GruppoDXF(testo, 20, "0.0");
    GruppoDXF(testo, 30, "0.0");
    qint64 handle = 0x10;
    Linea(testo, handle, "0", -0.5, 0, 0, 1, 0);
    Linea(testo, handle, "0", 0, -0.5, 0, 0, 1);
    GruppoDXF(testo, 0, "CIRCLE");
    GruppoDXF(testo, 8, "0");
    GruppoDXF(testo, 10, "0.0");
    GruppoDXF(testo, 20, "0.0");
    GruppoDXF(testo, 30, "0.0");
    GruppoDXF(testo, 40, "0.3");
    GruppoDXF(testo, 0, "ENDBLK");
    GruppoDXF(testo, 8, "0");
    testo += "0\r\nENDSEC\r\n";
}

// One entity of the mixed drawing, chosen by n: lines 40%, polylines 15% (half of them
// light), texts 15%, points 10%, circles 10%, arcs 5%, inserts 5%.
void EntitaMista(QByteArray& testo, int n, std::mt19937& caso, qint64& handle) {
    std::uniform_real_distribution<double> est(1500000, 1502000), nord(5000000, 5002000),
        quota(100, 200), passo(-5, 5);
    const QByteArray layer = "RILIEVO" + QByteArray::number(n % 10);
    const double x = est(caso), y = nord(caso), z = quota(caso);
    const int tipo = n % 20;
    auto testa = [&](const char* nome) { TestaEntitaDXF(testo, nome, handle, layer); };
    if (tipo < 8) {
        const double dx = passo(caso), dy = passo(caso);
        Linea(testo, handle, layer, x, y, z, dx, dy);
    } else if (tipo < 10) {
        testa("POLYLINE");
        GruppoDXF(testo, 66, "1");
        GruppoDXF(testo, 70, "8");
        double vx = x, vy = y, vz = z;
        for (int v = 0; v < 8; ++v) {
            testa("VERTEX");
            PuntoDXF(testo, 10, vx, vy, vz);
            GruppoDXF(testo, 70, "32");
            vx += passo(caso), vy += passo(caso), vz += passo(caso) / 10;
        }
        GruppoDXF(testo, 0, "SEQEND");
        GruppoDXF(testo, 8, layer);
    } else if (tipo < 11) {
        testa("LWPOLYLINE");
        GruppoDXF(testo, 90, "10");
        GruppoDXF(testo, 70, n % 3 == 0 ? "1" : "0");
        GruppoDXF(testo, 38, NumeroDXF(z));
        double vx = x, vy = y;
        for (int v = 0; v < 10; ++v) {
            GruppoDXF(testo, 10, NumeroDXF(vx));
            GruppoDXF(testo, 20, NumeroDXF(vy));
            vx += passo(caso), vy += passo(caso);
        }
    } else if (tipo < 14) {
        static const char* const stili[] = {"STANDARD", "QUOTE", "NOMI", "NOTE"};
        testa("TEXT");
        PuntoDXF(testo, 10, x, y, z);
        GruppoDXF(testo, 40, "0.8");
        GruppoDXF(testo, 7, stili[n % 4]);
        GruppoDXF(testo, 50, NumeroDXF(passo(caso) * 18));
        GruppoDXF(testo, 1, "P" + QByteArray::number(n) + " q=" + NumeroDXF(z));
    } else if (tipo < 16) {
        testa("POINT");
        PuntoDXF(testo, 10, x, y, z);
    } else if (tipo < 18) {
        testa("CIRCLE");
        PuntoDXF(testo, 10, x, y, z);
        GruppoDXF(testo, 40, NumeroDXF(std::abs(passo(caso)) + 0.1));
    } else if (tipo < 19) {
        testa("ARC");
        PuntoDXF(testo, 10, x, y, z);
        GruppoDXF(testo, 40, NumeroDXF(std::abs(passo(caso)) + 0.1));
        GruppoDXF(testo, 50, "15.0");
        GruppoDXF(testo, 51, "160.0");
    } else {
        testa("INSERT");
        GruppoDXF(testo, 2, "PICCHETTO");
        PuntoDXF(testo, 10, x, y, z);
        GruppoDXF(testo, 41, "1.0");
        GruppoDXF(testo, 42, "1.0");
        GruppoDXF(testo, 43, "1.0");
        GruppoDXF(testo, 50, "0.0");
    }
}

QString FileMisto(const QString& nome, qint64 dimensione) {
    QByteArray testo;
    testo.reserve(dimensione + 4096);
    InizioDXF(testo);
    TabellaStili(testo);
    testo += "0\r\nENDSEC\r\n";
    BloccoPicchetto(testo);
    testo += "0\r\nSECTION\r\n2\r\nENTITIES\r\n";
    std::mt19937 caso(5);
    qint64 handle = 0x100;
    for (int n = 0; testo.size() < dimensione; ++n)
        EntitaMista(testo, n, caso, handle);
    testo += "0\r\nENDSEC\r\n0\r\nEOF\r\n";
    return Scritto(nome, testo);
}

// Each file written once per run, when first asked for.
const QString& FileDaArgomento(int argomento) {
    if (argomento == 0)
        return FileMilioneLinee();
    if (argomento == 1) {
        static const QString misto = FileMisto("misto.dxf", DimensioneMisto);
        return misto;
    }
    static const QString piccolo = FileMisto("misto_piccolo.dxf", DimensioneMistoPiccolo);
    return piccolo;
}

// A field of /proc/self/status in bytes.
qint64 MemoriaProcesso(const char* campo) {
    QFile stato(QStringLiteral("/proc/self/status"));
    if (!stato.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray chiave = QByteArray(campo) + ':';
    for (const QByteArray& riga : stato.readAll().split('\n'))
        if (riga.startsWith(chiave))
            return riga.mid(chiave.size()).trimmed().split(' ').value(0).toLongLong() * 1024;
    return 0;
}

// The process as it is before an open: what earlier drawings freed goes back to the system,
// and the peak starts from here.
qint64 MemoriaDiPartenza() {
    malloc_trim(0);
    QFile azzera(QStringLiteral("/proc/self/clear_refs"));
    if (azzera.open(QIODevice::WriteOnly))
        azzera.write("5");
    return MemoriaProcesso("VmRSS");
}

TFinPrincipale& Finestra() {
    return FinestraPrincipaleBench();
}

struct MisuraMemoria {
    qint64 Aggiunta = 0;
    qint64 Picco = 0;

    void Registra(qint64 partenza) {
        Aggiunta = std::max(Aggiunta, MemoriaProcesso("VmRSS") - partenza);
        Picco = std::max(Picco, MemoriaProcesso("VmHWM") - partenza);
    }
    void Riporta(benchmark::State& stato, qint64 dimensione) const {
        stato.counters["file_MB"] = double(dimensione) / (1024 * 1024);
        stato.counters["memoria/file"] = double(Aggiunta) / double(dimensione);
        stato.counters["picco/file"] = double(Picco) / double(dimensione);
        stato.counters["entita"] = StatoCAD.ContatoreEntita;
    }
};

// Argument: 0 the million lines, 1 the mixed drawing, 2 the small one.
void AperturaDallaFinestra(benchmark::State& stato) {
    TFinPrincipale& finestra = Finestra();
    const QString& file = FileDaArgomento(static_cast<int>(stato.range(0)));
    if (file.isEmpty()) {
        stato.SkipWithError("impossibile scrivere il file di prova");
        return;
    }
    MisuraMemoria memoria;
    for (auto _ : stato) {
        stato.PauseTiming();
        CreaNuovoDisegno(2);
        QApplication::processEvents();
        const qint64 partenza = MemoriaDiPartenza();
        stato.ResumeTiming();
        CaricaFileDisegno(file, true);
        finestra.Disegno->repaint();
        stato.PauseTiming();
        memoria.Registra(partenza);
        if (StatoCAD.FileDisegno != file) {
            stato.SkipWithError("il disegno non e' stato aperto");
            return;
        }
        stato.ResumeTiming();
    }
    memoria.Riporta(stato, QFileInfo(file).size());
}

// The recording of the whole display list of the mixed drawing, opened once through the window
// at zoom all. Argument: the rows of a block shared among threads, 0 for the calling thread
// alone (the yardstick).
void RegistrazioneLista(benchmark::State& stato) {
    Finestra();
    const QString& file = FileDaArgomento(1);
    if (StatoCAD.FileDisegno != file)
        CaricaFileDisegno(file, true);
    const int righe = BlocchiRegistrazione(static_cast<int>(stato.range(0)));
    for (auto _ : stato)
        RigeneraListaVisualizzazione();
    BlocchiRegistrazione(righe);
    stato.counters["primitive"] = static_cast<double>(StatoCAD.ListaRigenera.size());
}

// The same open with the drawing image painted in one band on the main thread, as it was
// before the bands: the reference of the bands' gain in the same run.
void AperturaDallaFinestraInUnaFascia(benchmark::State& stato) {
    ImpostaFasceRiproduzione(1);
    AperturaDallaFinestra(stato);
    ImpostaFasceRiproduzione(0);
}

// The repaint of the opened drawing at the open's view, the display list replayed onto the
// whole image: argument 0 in bands (one per core), 1 in one band. The mixed drawing, whose
// texts each have an angle of their own.
void RidisegnoDopoApertura(benchmark::State& stato) {
    TFinPrincipale& finestra = Finestra();
    const QString& file = FileDaArgomento(1);
    if (StatoCAD.FileDisegno != file) {
        CreaNuovoDisegno(2);
        QApplication::processEvents();
        CaricaFileDisegno(file, true);
        finestra.Disegno->repaint();
    }
    ImpostaFasceRiproduzione(static_cast<int>(stato.range(0)));
    for (auto _ : stato)
        RidisegnaListaVisualizzazione();
    stato.counters["fasce"] = FasceUltimaRiproduzione();
    ImpostaFasceRiproduzione(0);
}

// The reader alone on the same file, as the yardstick of the open: called straight, without
// the open's display list, zoom and picture, but in the program's state after its start-up
// (the main window made, its settings read), so that it reads the drawing the open reads: a
// style's shape font is found only in the data folder those settings name, and a text in a
// shape font costs its strokes' extents.
void LetturaNuda(benchmark::State& stato) {
    Finestra();
    const QString& file = FileDaArgomento(static_cast<int>(stato.range(0)));
    MisuraMemoria memoria;
    for (auto _ : stato) {
        stato.PauseTiming();
        InizializzaNuovoDisegno();
        const qint64 partenza = MemoriaDiPartenza();
        stato.ResumeTiming();
        QString errore;
        if (!LeggiFileDXF(0, file, errore)) {
            stato.SkipWithError(qPrintable(errore));
            return;
        }
        stato.PauseTiming();
        memoria.Registra(partenza);
        stato.ResumeTiming();
    }
    memoria.Riporta(stato, QFileInfo(file).size());
}

} // namespace

BENCHMARK(LetturaNuda)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);
BENCHMARK(RegistrazioneLista)
    ->Arg(0)
    ->Arg(4096)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2);
BENCHMARK(AperturaDallaFinestra)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);
BENCHMARK(AperturaDallaFinestraInUnaFascia)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);
BENCHMARK(RidisegnoDopoApertura)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(5);
