// Reading a 50 MB DXF file of lines and polylines (R12 layout, ten layers, handles) as the
// drawing, beside GDAL's ogrinfo reading the same file in the same run. `ogrinfo -al -so`
// counts the features and computes the extents of the DXF layer, and the DXF driver has no
// shortcut for either: it parses every entity, without printing them. ogrinfo is Debian's
// gdal-bin; without it those benchmarks are skipped.
//
// A user opens a file once per process, so the first read in a new process counts most: the
// reader's own program (zovleggidxf: the start-up the reader needs, then the read) and
// ogrinfo, each spawned as a process of its own, one pair per repetition, with the file in the
// page cache and with it dropped from the cache before each process. Each reports its peak
// resident memory; the reader's process gives the digest of what it read, which must be the
// digest of the read in this process.
#include "ImprontaDisegno.h"
#include "TestoDXF.h"
#include "cad/files/CADDXF.h"
#include "foundation/CADGlobali.h"
#include "platform/Percorsi.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <fcntl.h>
#include <map>
#include <random>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

constexpr qint64 Dimensione = 50LL * 1024 * 1024;
constexpr int VerticiPolilinea = 12;

// The file, written once per run in a temporary folder.
const QString& FileGrande() {
    static QTemporaryDir cartella;
    static QString percorso;
    if (!percorso.isEmpty())
        return percorso;
    percorso = cartella.filePath("grande.dxf");
    QByteArray testo;
    testo.reserve(Dimensione + 4096);
    InizioDXF(testo);
    testo += "0\r\nENDSEC\r\n0\r\nSECTION\r\n2\r\nENTITIES\r\n";
    std::mt19937 caso(7);
    std::uniform_real_distribution<double> est(1500000, 1502000), nord(5000000, 5002000),
        quota(100, 200), passo(-5, 5);
    qint64 handle = 0x100;
    for (int n = 0; testo.size() < Dimensione; ++n) {
        const QByteArray layer = "RILIEVO" + QByteArray::number(n % 10);
        double x = est(caso), y = nord(caso), z = quota(caso);
        if (n % 2 == 0) {
            TestaEntitaDXF(testo, "LINE", handle, layer);
            PuntoDXF(testo, 10, x, y, z);
            const double x2 = x + passo(caso);
            PuntoDXF(testo, 11, x2, y + passo(caso), z);
            continue;
        }
        TestaEntitaDXF(testo, "POLYLINE", handle, layer);
        GruppoDXF(testo, 66, "1");
        GruppoDXF(testo, 70, "8");
        for (int v = 0; v < VerticiPolilinea; ++v) {
            TestaEntitaDXF(testo, "VERTEX", handle, layer);
            PuntoDXF(testo, 10, x, y, z);
            GruppoDXF(testo, 70, "32");
            x += passo(caso), y += passo(caso), z += passo(caso) / 10;
        }
        GruppoDXF(testo, 0, "SEQEND");
        GruppoDXF(testo, 8, layer);
    }
    testo += "0\r\nENDSEC\r\n0\r\nEOF\r\n";
    if (!ScriviTestoDXF(percorso, testo))
        percorso.clear();
    return percorso;
}

// The program folder of every read, in this process and in the reader's.
const QString& CartellaProgramma() {
    static QTemporaryDir cartella;
    static const QString percorso = [] {
        const QString p = cartella.path() + "/zov/";
        PreparaCartellaProgramma(p);
        return p;
    }();
    return percorso;
}

void PreparaLettura() {
    StatoCAD.CartellaProgramma = CartellaProgramma();
    CreaListeDisegno();
}

// The digest of the file read in this process, read once.
const QByteArray& ImprontaInterna() {
    static const QByteArray impronta = [] {
        PreparaLettura();
        QString errore;
        return LeggiFileDXF(0, FileGrande(), errore) ? ImprontaDisegno() : QByteArray();
    }();
    return impronta;
}

// Reads `file` as the drawing at each iteration; false, the benchmark skipped, when the file
// could not be written or read. With `giaLetto` the file is read once before the timing:
// the rows then time the reads that follow a first one in the process.
bool LeggiAOgniGiro(benchmark::State& stato, const QString& file, bool giaLetto = false) {
    if (file.isEmpty()) {
        stato.SkipWithError("impossibile scrivere il file di prova");
        return false;
    }
    PreparaLettura();
    if (QString errore; giaLetto && !LeggiFileDXF(0, file, errore)) {
        stato.SkipWithError(errore.toStdString().c_str());
        return false;
    }
    for (auto _ : stato) {
        // The previous drawing is freed apart: that belongs to closing it, not to reading.
        stato.PauseTiming();
        InizializzaNuovoDisegno();
        stato.ResumeTiming();
        QString errore;
        if (!LeggiFileDXF(0, file, errore)) {
            stato.SkipWithError(errore.toStdString().c_str());
            return false;
        }
    }
    stato.counters["entita"] = StatoCAD.ContatoreEntita;
    return true;
}

// The reads of a drawing after the first in a process (a session opening another drawing): the
// first read, whose fresh memory the system must clear and map, is the first-read rows' below.
void LetturaDXF(benchmark::State& stato) {
    const QString& file = FileGrande();
    if (!LeggiAOgniGiro(stato, file, true))
        return;
    stato.SetBytesProcessed(stato.iterations() * QFile(file).size());
    stato.SetLabel("impronta " + ImprontaDisegno().left(12).toStdString());
}

void LetturaGdal(benchmark::State& stato) {
    const QString ogrinfo = QStandardPaths::findExecutable("ogrinfo");
    if (ogrinfo.isEmpty()) {
        stato.SkipWithError("ogrinfo non trovato (pacchetto gdal-bin): confronto con GDAL saltato");
        return;
    }
    const QString& file = FileGrande();
    for (auto _ : stato) {
        QProcess processo;
        processo.setStandardOutputFile(QProcess::nullDevice());
        processo.start(ogrinfo, {"-ro", "-al", "-so", file});
        if (!processo.waitForFinished(-1) || processo.exitCode() != 0) {
            stato.SkipWithError("ogrinfo non ha letto il file");
            return;
        }
    }
    stato.SetBytesProcessed(stato.iterations() * QFile(file).size());
}

// A child process run to its end: its time from the spawn, its peak resident memory.
struct Processo {
    bool Riuscito = false;
    double Secondi = 0;
    double PiccoMB = 0;
};

// The peak memory of a child is read by /usr/bin/time, which starts it afresh: a process
// spawned from this one would report this one's peak as its own.
constexpr const char* Tempo = "/usr/bin/time";

// Runs `argomenti` (the program first) under /usr/bin/time with its standard output into the
// file `uscita`.
Processo Esegui(const QStringList& argomenti, const QString& uscita) {
    static QTemporaryDir cartella;
    const QString memoria = cartella.filePath("memoria.txt");
    std::vector<QByteArray> testi{Tempo, "-f", "%M", "-o", QFile::encodeName(memoria)};
    for (const QString& a : argomenti)
        testi.push_back(QFile::encodeName(a));
    std::vector<char*> argv;
    for (QByteArray& t : testi)
        argv.push_back(t.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t azioni;
    posix_spawn_file_actions_init(&azioni);
    const QByteArray destinazione = QFile::encodeName(uscita);
    posix_spawn_file_actions_addopen(&azioni, STDOUT_FILENO, destinazione.constData(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    Processo esito;
    const auto inizio = std::chrono::steady_clock::now();
    pid_t figlio = 0;
    const int avvio = posix_spawn(&figlio, Tempo, &azioni, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&azioni);
    int stato = 0;
    if (avvio != 0 || waitpid(figlio, &stato, 0) != figlio)
        return esito;
    esito.Secondi =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - inizio).count();
    esito.Riuscito = WIFEXITED(stato) && WEXITSTATUS(stato) == 0;
    QFile picco(memoria);
    if (picco.open(QIODevice::ReadOnly))
        esito.PiccoMB = picco.readAll().trimmed().toDouble() / 1024; // kilobytes
    return esito;
}

// The file's pages dropped from the page cache, so that the next read fetches it from disk.
void TogliDallaCache(const QString& percorso) {
    const int fd = ::open(QFile::encodeName(percorso).constData(), O_RDONLY);
    if (fd < 0)
        return;
    ::fdatasync(fd);
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    ::close(fd);
}

// The first read in a new process, the reader's beside ogrinfo's: the reader's time is the
// benchmark's, ogrinfo's and the ratio of the two are counters, one pair per repetition.
void PrimaLettura(benchmark::State& stato, bool fredda) {
    const QString ogrinfo = QStandardPaths::findExecutable("ogrinfo");
    if (ogrinfo.isEmpty()) {
        stato.SkipWithError("ogrinfo non trovato (pacchetto gdal-bin): confronto con GDAL saltato");
        return;
    }
    if (!QFile::exists(Tempo)) {
        stato.SkipWithError("/usr/bin/time non trovato (pacchetto time)");
        return;
    }
    const QString& file = FileGrande();
    const QByteArray& attesa = ImprontaInterna();
    if (file.isEmpty() || attesa.isEmpty()) {
        stato.SkipWithError("impossibile scrivere o leggere il file di prova");
        return;
    }
    static QTemporaryDir uscite;
    const QString uscita = uscite.filePath("lettore.txt");
    const QString lettore = QStringLiteral(ZOV_LETTORE_DXF);
    // What the reader's process reads, checked once outside the timing: the digest takes
    // longer than the read.
    const auto risposta = [&] {
        QFile testo(uscita);
        return testo.open(QIODevice::ReadOnly) ? testo.readAll().trimmed().split(' ')
                                               : QList<QByteArray>();
    };
    if (!Esegui({lettore, CartellaProgramma(), file, "impronta"}, uscita).Riuscito ||
        risposta().value(2) != attesa) {
        stato.SkipWithError("il processo non ha letto il disegno letto qui");
        return;
    }
    for (auto _ : stato) {
        if (fredda)
            TogliDallaCache(file);
        const Processo nostro = Esegui({lettore, CartellaProgramma(), file}, uscita);
        if (fredda)
            TogliDallaCache(file);
        const Processo gdal =
            Esegui({ogrinfo, "-ro", "-al", "-so", file}, QStringLiteral("/dev/null"));
        const QList<QByteArray> campi = risposta();
        if (!nostro.Riuscito || !gdal.Riuscito || campi.size() != 2) {
            stato.SkipWithError("un processo non ha letto il file");
            return;
        }
        stato.SetIterationTime(nostro.Secondi);
        stato.counters["entita"] = campi[0].toDouble();
        stato.counters["lettura_ms"] = campi[1].toDouble();
        stato.counters["ogrinfo_ms"] = gdal.Secondi * 1000;
        stato.counters["volte"] = gdal.Secondi / nostro.Secondi;
        stato.counters["picco_MB"] = nostro.PiccoMB;
        stato.counters["picco_ogrinfo_MB"] = gdal.PiccoMB;
    }
    stato.SetLabel("impronta " + attesa.left(12).toStdString());
}

void PrimaLetturaInCache(benchmark::State& stato) {
    PrimaLettura(stato, false);
}
void PrimaLetturaDaDisco(benchmark::State& stato) {
    PrimaLettura(stato, true);
}

// A survey drawing of symbols: `blocchi` block definitions of six lines and a circle, and
// 30,000 inserts of them, each naming one at random. Every insert's extents ask for its block
// by name, so the read should cost about the same for 30 definitions as for 300: the two
// arguments side by side, the smaller the reference.
const QString& FileSimboli(int blocchi) {
    static QTemporaryDir cartella;
    static std::map<int, QString> percorsi;
    QString& percorso = percorsi[blocchi];
    if (!percorso.isEmpty())
        return percorso;
    QByteArray testo;
    InizioDXF(testo);
    testo += "0\r\nENDSEC\r\n0\r\nSECTION\r\n2\r\nBLOCKS\r\n";
    std::mt19937 caso(9);
    std::uniform_real_distribution<double> unita(-1, 1), est(1500000, 1502000),
        nord(5000000, 5002000), angolo(0, 360);
    qint64 handle = 0x100;
    for (int b = 0; b < blocchi; ++b) {
        GruppoDXF(testo, 0, "BLOCK");
        GruppoDXF(testo, 8, "0");
        GruppoDXF(testo, 2, "SIMBOLO" + QByteArray::number(b));
        GruppoDXF(testo, 70, "0");
        PuntoDXF(testo, 10, 0, 0, 0);
        for (int l = 0; l < 6; ++l) {
            TestaEntitaDXF(testo, "LINE", handle, "0");
            PuntoDXF(testo, 10, 0, 0, 0);
            PuntoDXF(testo, 11, unita(caso), unita(caso), 0);
        }
        TestaEntitaDXF(testo, "CIRCLE", handle, "0");
        PuntoDXF(testo, 10, 0, 0, 0);
        GruppoDXF(testo, 40, "0.5");
        GruppoDXF(testo, 0, "ENDBLK");
        GruppoDXF(testo, 8, "0");
    }
    testo += "0\r\nENDSEC\r\n0\r\nSECTION\r\n2\r\nENTITIES\r\n";
    std::uniform_int_distribution<int> quale(0, blocchi - 1);
    for (int n = 0; n < 30000; ++n) {
        TestaEntitaDXF(testo, "INSERT", handle, "RILIEVO" + QByteArray::number(n % 10));
        GruppoDXF(testo, 2, "SIMBOLO" + QByteArray::number(quale(caso)));
        PuntoDXF(testo, 10, est(caso), nord(caso), 0);
        GruppoDXF(testo, 50, NumeroDXF(angolo(caso)));
    }
    testo += "0\r\nENDSEC\r\n0\r\nEOF\r\n";
    const QString nome = cartella.filePath(QStringLiteral("simboli%1.dxf").arg(blocchi));
    if (ScriviTestoDXF(nome, testo))
        percorso = nome;
    return percorso;
}

void LetturaSimboli(benchmark::State& stato) {
    LeggiAOgniGiro(stato, FileSimboli(static_cast<int>(stato.range(0))));
}

double Minimo(const std::vector<double>& valori) {
    return *std::min_element(valori.begin(), valori.end());
}

// Five pairs each; the least and the median of the five.
void CinqueCoppie(benchmark::internal::Benchmark* b) {
    b->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(1)
        ->Repetitions(5)
        ->ComputeStatistics("min", Minimo)
        ->ReportAggregatesOnly(true);
}

} // namespace

BENCHMARK(LetturaDXF)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(LetturaGdal)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(PrimaLetturaInCache)->Apply(CinqueCoppie);
BENCHMARK(PrimaLetturaDaDisco)->Apply(CinqueCoppie);
BENCHMARK(LetturaSimboli)->Arg(30)->Arg(300)->Unit(benchmark::kMillisecond)->Iterations(5);
