#include "EsecuzioneBench.h"

#include "foundation/CADGlobali.h"
#include "platform/Interfaccia.h"
#include "platform/Tabella.h"
#include "shell/CADMain.h"
#include "support/ServiziAnnullati.h"

#include <QApplication>
#include <QStringList>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <unistd.h>

namespace {

std::mutex GuardiaDimenticate;
QStringList Dimenticate;

// A table dropped with unsaved changes: its changes are gone, so whatever the row timed
// afterwards ran on less than its set-up meant. Said at once, and the row fails.
void RegistraDimenticata(const QString& percorso) {
    std::fprintf(stderr, "Tabella %s lasciata con modifiche non salvate\n",
                 qUtf8Printable(percorso));
    const std::lock_guard<std::mutex> guardia(GuardiaDimenticate);
    Dimenticate.append(percorso);
}

QStringList PrendiDimenticate() {
    const std::lock_guard<std::mutex> guardia(GuardiaDimenticate);
    return std::exchange(Dimenticate, {});
}

// The value of an option given as --nome=valore, empty when it is not given: read before the
// library takes its options out of the arguments.
std::string Opzione(int argc, char** argv, const std::string& nome) {
    const std::string prefisso = "--" + nome + "=";
    for (int i = 1; i < argc; ++i)
        if (const std::string argomento = argv[i]; argomento.rfind(prefisso, 0) == 0)
            return argomento.substr(prefisso.size());
    return {};
}

// The reporter the library would show the rows with: the console one in colour on a
// terminal, JSON when asked.
std::unique_ptr<benchmark::BenchmarkReporter> ReporterRichiesto(int argc, char** argv) {
    if (Opzione(argc, argv, "benchmark_format") == "json")
        return std::make_unique<benchmark::JSONReporter>();
    return std::make_unique<benchmark::ConsoleReporter>(isatty(STDOUT_FILENO)
                                                            ? benchmark::ConsoleReporter::OO_Color
                                                            : benchmark::ConsoleReporter::OO_None);
}

// What every row starts from, whatever the row before it left: the dialogs answered as closed,
// as a test's, so that no row waits on a window nobody sees (a row that needs another answer
// registers its own); the silent interface; a new drawing, unmodified, so that no command
// asks whether to save the one a row left.
void StatoDiPartenza() {
    AnnullaServiziRilievo();
    ImpostaInterfaccia(nullptr);
    InizializzaNuovoDisegno();
    StatoCAD.FileDisegno.clear();
    StatoCAD.DisegnoModificato = false;
}

// Shows the rows through the reporter asked for and counts those that failed; a row during
// which a table was dropped unsaved is shown failed too. After each row the program goes back
// to the state every row starts from.
class ReporterConEsito : public benchmark::BenchmarkReporter {
  public:
    explicit ReporterConEsito(std::unique_ptr<benchmark::BenchmarkReporter> interno)
        : Interno(std::move(interno)) {}

    bool ReportContext(const Context& contesto) override {
        return Interno->ReportContext(contesto);
    }

    void ReportRuns(const std::vector<Run>& esecuzioni) override {
        std::vector<Run> segnate = esecuzioni;
        const QStringList dimenticate = PrendiDimenticate();
        for (Run& esecuzione : segnate) {
            if (!dimenticate.isEmpty() && !esecuzione.error_occurred) {
                esecuzione.error_occurred = true;
                esecuzione.error_message =
                    ("tabella " + dimenticate.first() + " lasciata con modifiche non salvate")
                        .toStdString();
            }
            Fallite += esecuzione.error_occurred;
        }
        Interno->ReportRuns(segnate);
        StatoDiPartenza();
    }

    void Finalize() override { Interno->Finalize(); }

    int Fallite = 0;

  private:
    std::unique_ptr<benchmark::BenchmarkReporter> Interno;
};

} // namespace

int EseguiBenchmark(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication applicazione(argc, argv);
    RegistraServiziProgramma();
    ImpostaAvvisoSalvataggioDimenticato(RegistraDimenticata);
    StatoDiPartenza();
    ReporterConEsito reporter(ReporterRichiesto(argc, argv));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    if (reporter.Fallite == 0)
        return 0;
    std::fprintf(stderr, "%d esecuzioni terminate con un errore\n", reporter.Fallite);
    return 1;
}
