#pragma once
// Programs nobody here wrote, run on the files the program writes (pdftotext, pdfinfo,
// qpdf, unrtf) or on the numbers it computes (cs2cs): their standard output, or empty with `ok`
// false when they fail.
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <vector>

#include <gtest/gtest.h>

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

// PROJ's cs2cs (Debian proj-bin) with these arguments on one line of three numbers: the
// numbers it prints, six decimals each.
inline std::vector<double> Cs2cs(const QStringList& argomenti, double a, double b, double c) {
    QProcess processo;
    processo.start("cs2cs", argomenti + QStringList{"-f", "%.6f"});
    processo.write(QStringLiteral("%1 %2 %3\n")
                       .arg(a, 0, 'f', 6)
                       .arg(b, 0, 'f', 6)
                       .arg(c, 0, 'f', 6)
                       .toUtf8());
    processo.closeWriteChannel();
    const bool ok = processo.waitForFinished(30000) && processo.exitCode() == 0;
    EXPECT_TRUE(ok) << "cs2cs (Debian proj-bin) non disponibile";
    std::vector<double> valori;
    for (const QString& parte : QString::fromUtf8(processo.readAllStandardOutput())
                                    .split(QRegularExpression("\\s+"), Qt::SkipEmptyParts))
        valori.push_back(parte.toDouble());
    return valori;
}
