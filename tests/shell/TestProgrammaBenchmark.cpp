// The benchmark program ends as a program should: after opening a drawing through the main
// window (the window the benchmarks keep from one open to the next) it exits with status 0.
// The program is the benchmarks' unoptimised build, which every build links; a short filter
// runs only the open of the small drawing and its bare read.
#ifdef ZOV_PROGRAMMA_BENCH

#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(ProgrammaBenchmark, FinisceConStatoZeroDopoLAperturaDallaFinestra) {
    // Its temporary files in a folder of this test's, gone with it whatever the program leaves.
    QTemporaryDir temporanei;
    ASSERT_TRUE(temporanei.isValid());
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert("TMPDIR", temporanei.path());
    ambiente.insert("QT_QPA_PLATFORM", "offscreen");
    QProcess programma;
    programma.setProcessEnvironment(ambiente);
    programma.start(QStringLiteral(ZOV_PROGRAMMA_BENCH),
                    {"--benchmark_filter=^(LetturaNuda|AperturaDallaFinestra)/2/"});
    ASSERT_TRUE(programma.waitForFinished(240000));
    const QString uscita = QString::fromLocal8Bit(programma.readAllStandardOutput());
    const QString errori = QString::fromLocal8Bit(programma.readAllStandardError());
    EXPECT_EQ(programma.exitStatus(), QProcess::NormalExit) << qPrintable(errori);
    EXPECT_EQ(programma.exitCode(), 0) << qPrintable(errori);
    // Both rows ran, neither stopped by an error of its own.
    for (const char* riga : {"LetturaNuda/2/", "AperturaDallaFinestra/2/"})
        EXPECT_TRUE(uscita.contains(QLatin1String(riga))) << riga << '\n' << qPrintable(uscita);
    EXPECT_FALSE(uscita.contains("ERROR OCCURRED")) << qPrintable(uscita);
}

#endif
