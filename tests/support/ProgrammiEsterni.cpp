/*
 * Runs a command-line program to its end and returns its standard output; TestoPdf builds the
 * arguments for pdftotext.
 */
#include "support/ProgrammiEsterni.h"

#include <QProcess>

QString EseguiEsterno(const QString& programma, const QStringList& argomenti, bool* ok) {
    QProcess processo;
    processo.start(programma, argomenti);
    const bool finito = processo.waitForFinished(60000);
    // The exit code means something only after a normal exit, so a crash is ruled out first.
    const bool riuscito =
        finito && processo.exitStatus() == QProcess::NormalExit && processo.exitCode() == 0;
    if (ok)
        *ok = riuscito;
    return QString::fromUtf8(processo.readAllStandardOutput());
}

QString TestoPdf(const QString& file, int prima, int ultima) {
    QStringList argomenti{"-layout"};
    if (prima > 0)
        argomenti << "-f" << QString::number(prima);
    if (ultima > 0)
        argomenti << "-l" << QString::number(ultima);
    // The closing "-" sends the text to standard output instead of a file.
    argomenti << file << "-";
    return EseguiEsterno("pdftotext", argomenti);
}
