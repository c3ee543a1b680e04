#pragma once
// Programs nobody here wrote, run on the files the program writes (pdftotext, pdfinfo,
// qpdf, unrtf) or on the numbers it computes (cs2cs, CartConvert): their standard output, or
// empty with `ok` false when they fail.
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <array>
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

// A program of numbers (PROJ's cs2cs, GeographicLib's CartConvert and GeodSolve, GDAL's
// gdaltransform) run once on several lines of N numbers, written with ten decimals: the numbers
// of each line it prints, in order. Ask it for enough decimals in `argomenti` (cs2cs -f %.10f,
// CartConvert and GeodSolve -p 9).
template <size_t N>
std::vector<std::vector<double>> CalcoloEsterno(const QString& programma,
                                                const QStringList& argomenti,
                                                const std::vector<std::array<double, N>>& righe) {
    QProcess processo;
    processo.start(programma, argomenti);
    QByteArray ingresso;
    for (const auto& riga : righe) {
        QStringList numeri;
        for (const double valore : riga)
            numeri << QString::number(valore, 'f', 10);
        ingresso += (numeri.join(u' ') + u'\n').toUtf8();
    }
    processo.write(ingresso);
    processo.closeWriteChannel();
    const bool ok = processo.waitForFinished(30000) && processo.exitCode() == 0;
    EXPECT_TRUE(ok) << programma.toStdString() << " non disponibile";
    std::vector<std::vector<double>> uscita;
    for (const QString& linea :
         QString::fromUtf8(processo.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts)) {
        std::vector<double> valori;
        for (const QString& parte : linea.split(QRegularExpression("\\s+"), Qt::SkipEmptyParts))
            valori.push_back(parte.toDouble());
        uscita.push_back(valori);
    }
    EXPECT_EQ(uscita.size(), righe.size()) << programma.toStdString();
    uscita.resize(righe.size());
    return uscita;
}

// The same on lines of three numbers, which callers may also give as a braced list.
inline std::vector<std::vector<double>>
CalcoloEsterno(const QString& programma, const QStringList& argomenti,
               const std::vector<std::array<double, 3>>& righe) {
    return CalcoloEsterno<3>(programma, argomenti, righe);
}
