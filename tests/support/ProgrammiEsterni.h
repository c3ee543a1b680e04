#pragma once
// Programs nobody here wrote, run on the files the program writes (pdftotext, pdfinfo,
// qpdf, unrtf): their standard output, or empty with `ok` false when they fail.
#include <QProcess>
#include <QString>
#include <QStringList>

inline QString EseguiEsterno(const QString& programma, const QStringList& argomenti,
                             bool* ok = nullptr) {
    QProcess processo;
    processo.start(programma, argomenti);
    const bool finito = processo.waitForFinished(60000);
    const bool riuscito =
        finito && processo.exitStatus() == QProcess::NormalExit && processo.exitCode() == 0;
    if (ok)
        *ok = riuscito;
    return QString::fromUtf8(processo.readAllStandardOutput());
}

// The text of a PDF as pdftotext -layout gives it; pages `prima` to `ultima` (0: all).
inline QString TestoPdf(const QString& file, int prima = 0, int ultima = 0) {
    QStringList argomenti{"-layout"};
    if (prima > 0)
        argomenti << "-f" << QString::number(prima);
    if (ultima > 0)
        argomenti << "-l" << QString::number(ultima);
    argomenti << file << "-";
    return EseguiEsterno("pdftotext", argomenti);
}
