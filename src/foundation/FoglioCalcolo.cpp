/*
 * Starts outside programs on files without waiting for them and reports a failed opening in a
 * message box. The spreadsheet and desktop openings each work out a program, its arguments and a
 * folder, then go through AvviaProgrammaEsterno, whose handlers turn a failed start or an exit
 * code into a message. Only the query about a MIME type waits for an answer, and for a limited
 * time.
 */
#include "foundation/FoglioCalcolo.h"

#include "foundation/CADGlobali.h"
#include "platform/ImpostazioniIni.h"
#include "platform/Interfaccia.h"
#include "platform/Traduzione.h"

#include <QFileInfo>
#include <QProcess>

namespace {

QString FileImpostazioniZov() {
    return StatoCAD.CartellaProgramma + StatoCAD.FileImpostazioniRilievo;
}
// The command that opens a spreadsheet; none: the desktop's own.
constexpr Impostazione<QString> ProgrammaFoglioCalcolo{FileImpostazioniZov, "Programmi",
                                                       "FoglioCalcolo", ""};

// Lies outside the 0 to 255 of exit statuses, so it can't be mistaken for one that a program
// returned.
constexpr int ProgrammaNonAvviato = -1;

constexpr int NessunProgrammaAssociato = 3;

void MostraAperturaFallita(int codice, const QString& senzaProgramma) {
    const QString messaggio = codice == NessunProgrammaAssociato && !senzaProgramma.isEmpty()
                                  ? senzaProgramma
                                  : MessaggioAperturaFallita(codice);
    // An empty message means no box, which keeps a successful end silent.
    if (!messaggio.isEmpty())
        UI().MessageBox(Traduci("Errore"), messaggio, MB_OK | MB_ICONERROR);
}

} // namespace

QStringList ComandoFoglioCalcolo() {
    // A setting of "foglio --nuovo" gives the program foglio and one argument; the file is added
    // after them by ApriFoglioCalcolo.
    const QStringList comando = QProcess::splitCommand(ProgrammaFoglioCalcolo.Valore().trimmed());
    return comando.isEmpty() ? QStringList{"xdg-open"} : comando;
}

QString MessaggioAperturaFallita(int codice) {
    switch (codice) {
    case ProgrammaNonAvviato:
    case 2:
        return Traduci("Il file specificato non è stato trovato!");
    case NessunProgrammaAssociato:
        return Traduci("Nessun programma associato al file specificato!");
    case 4:
        return Traduci("Operazione fallita!");
    default:
        return {};
    }
}

QProcess* AvviaProgrammaEsterno(const QString& programma, const QStringList& argomenti,
                                const QString& cartella, const QString& senzaProgramma) {
    // No parent: a launcher owned by a window would kill the program with it.
    auto* processo = new QProcess;
    processo->setProgram(programma);
    processo->setArguments(argomenti);
    processo->setWorkingDirectory(cartella);
    // Pipes to this program would break the program's output once this program ends.
    processo->setProcessChannelMode(QProcess::ForwardedChannels);
    // With the null device as input the program neither waits for nor takes what is typed to this
    // one.
    processo->setStandardInputFile(QProcess::nullDevice());
    // Both handlers are connected before the start, so an early failure isn't missed. QProcess
    // doesn't emit finished after FailedToStart, so each outcome has one handler that deletes the
    // launcher.
    QObject::connect(processo, &QProcess::errorOccurred, processo,
                     [processo](QProcess::ProcessError errore) {
                         if (errore != QProcess::FailedToStart)
                             return;
                         processo->deleteLater();
                         MostraAperturaFallita(ProgrammaNonAvviato, QString());
                     });
    QObject::connect(processo, &QProcess::finished, processo,
                     [processo, senzaProgramma](int codice, QProcess::ExitStatus stato) {
                         processo->deleteLater();
                         // An exit code means something only after a normal exit; a crash shows no
                         // box.
                         if (stato == QProcess::NormalExit)
                             MostraAperturaFallita(codice, senzaProgramma);
                     });
    processo->start();
    return processo;
}

QProcess* ApriConProgrammaDesktop(const QString& file, const QString& senzaProgramma) {
    const QFileInfo informazioni(file);
    // A web address has no folder of its own: the opener starts in the program's.
    const QString cartella =
        informazioni.isAbsolute() ? informazioni.absolutePath() : StatoCAD.CartellaProgramma;
    return AvviaProgrammaEsterno(
        QStringLiteral("xdg-open"), {file}, cartella,
        senzaProgramma.isEmpty()
            ? TraduciFormato("Impossibile aprire %s: nessun programma associato", {file})
            : senzaProgramma);
}

bool ProgrammaAssociatoAlTipo(const QString& tipo) {
    QProcess domanda;
    domanda.setProcessChannelMode(QProcess::SeparateChannels);
    domanda.setStandardInputFile(QProcess::nullDevice());
    domanda.start(QStringLiteral("xdg-mime"),
                  {QStringLiteral("query"), QStringLiteral("default"), tipo});
    // The caller is held for five seconds at most. On a timeout the query is killed, and the
    // second wait lets it end before its QProcess is destroyed.
    if (!domanda.waitForFinished(5000)) {
        domanda.kill();
        domanda.waitForFinished(1000);
        return false;
    }
    return domanda.exitStatus() == QProcess::NormalExit && domanda.exitCode() == 0 &&
           !domanda.readAllStandardOutput().trimmed().isEmpty();
}

QProcess* ApriFoglioCalcolo(const QString& file) {
    QStringList comando = ComandoFoglioCalcolo();
    // takeFirst needs a list that isn't empty, which the fallback in ComandoFoglioCalcolo ensures.
    const QString programma = comando.takeFirst();
    return AvviaProgrammaEsterno(programma, comando << file, QFileInfo(file).absolutePath());
}
