// The real program started as a new user starts it: on a program folder that does not exist
// yet, on one that exists but is empty, and on one that holds only the user's CAD.INI.
#include "platform/Percorsi.h"
#include "support/Ambiente.h"

#include "support/StampaQt.h"
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

namespace {


QStringList Mancanti(const QString& cartella, const QStringList& files) {
    QStringList mancanti;
    for (const QString& file : files)
        if (!QFile::exists(cartella + file))
            mancanti.append(file);
    return mancanti;
}

} // namespace

TEST(AvvioProgramma, CartellaMancanteVuotaOConIlCadIniDellUtente) {
    const QStringList predefiniti = FileProgrammaPredefiniti();
    const QByteArray cadUtente = "[PUNTO]\r\nTipo=3\r\nScala=5\r\n";
    for (const char* caso : {"mancante", "vuota", "con CAD.INI"}) {
        QTemporaryDir casa;
        ASSERT_TRUE(casa.isValid());
        const QString cartella = casa.path() + "/zov/";
        if (QString(caso) != "mancante")
            QDir().mkpath(cartella);
        if (QString(caso) == "con CAD.INI") {
            QFile cad(cartella + "CAD.INI");
            ASSERT_TRUE(cad.open(QIODevice::WriteOnly));
            cad.write(cadUtente);
        }
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.insert("ZOV_HOME", cartella);
        ambiente.insert("QT_QPA_PLATFORM", "offscreen");
        QProcess programma;
        programma.setProcessEnvironment(ambiente);
        programma.start(QStringLiteral(ZOV_ESEGUIBILE), {});
        ASSERT_TRUE(programma.waitForStarted(10000)) << caso;
        QElapsedTimer tempo;
        tempo.start();
        while (!Mancanti(cartella, predefiniti).isEmpty() && tempo.elapsed() < 20000)
            QThread::msleep(100);
        EXPECT_EQ(Mancanti(cartella, predefiniti), QStringList()) << caso;
        // Still up a moment later: the start-up has gone through.
        QThread::msleep(1000);
        EXPECT_EQ(programma.state(), QProcess::Running) << caso;
        if (QString(caso) == "con CAD.INI") {
            QFile cad(cartella + "CAD.INI");
            ASSERT_TRUE(cad.open(QIODevice::ReadOnly));
            EXPECT_EQ(cad.readAll(), cadUtente);
        }
        programma.kill();
        programma.waitForFinished(5000);
    }
}
