/*
 * Checks that a second start on the same folder hands its arguments to the first and that a start
 * on another folder does not. One test does it with objects inside the test process, the other
 * runs the real executable twice under a temporary home.
 */
#include "platform/IstanzaSingolaQt.h"

#include "support/StampaQt.h"
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

TEST(IstanzaSingola, LaSecondaPartenzaPassaGliArgomentiAllaPrima) {
    // The process id keeps two runs of this test at the same time from sharing a name.
    const QString nome = QStringLiteral("zov-test-%1").arg(QCoreApplication::applicationPid());
    IstanzaSingola prima(nome, "/tmp/zov/");
    IstanzaSingola altrove(nome, "/tmp/altro/");
    // Must come before Ascolta: with nobody listening yet there is no one to take the arguments.
    EXPECT_FALSE(prima.InoltraAdAltraIstanza({}));
    ASSERT_TRUE(prima.Ascolta());
    // A program on another folder is a program of its own.
    EXPECT_FALSE(altrove.InoltraAdAltraIstanza({}));
    QStringList ricevuti;
    int richieste = 0;
    QObject::connect(&prima, &IstanzaSingola::AttivazioneRichiesta,
                     [&](const QStringList& argomenti) {
                         ricevuti = argomenti;
                         ++richieste;
                     });
    // The second start blocks until the first has read it: serve it from a thread.
    QThread* client = QThread::create([&] {
        IstanzaSingola altra(nome, "/tmp/zov/");
        EXPECT_TRUE(altra.InoltraAdAltraIstanza({"/SHOWVER", "pianta.dxf"}));
    });
    client->start();
    QElapsedTimer tempo;
    tempo.start();
    // The test has no running event loop, so events are pumped by hand here; after 60 seconds the
    // loop gives up and the count below fails.
    while (richieste == 0 && tempo.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    // The thread must have ended before the delete, since destroying a running QThread aborts the
    // program.
    client->wait();
    delete client;
    EXPECT_EQ(richieste, 1);
    EXPECT_EQ(ricevuti, QStringList({"/SHOWVER", "pianta.dxf"}));
}

TEST(IstanzaSingola, ProgrammaVeroAvviatoDueVolte) {
    QTemporaryDir casa;
    ASSERT_TRUE(casa.isValid());
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert("ZOV_HOME", casa.path() + "/zov");
    ambiente.insert("QT_QPA_PLATFORM", "offscreen");
    QProcess prima;
    prima.setProcessEnvironment(ambiente);
    prima.start(QStringLiteral(ZOV_ESEGUIBILE), {});
    ASSERT_TRUE(prima.waitForStarted(10000));
    // Wait until the first instance has seeded its folder and is up.
    QElapsedTimer tempo;
    tempo.start();
    while (!QFile::exists(casa.path() + "/zov/CAD.INI") && tempo.elapsed() < 20000)
        QThread::msleep(100);
    // CAD.INI shows only that seeding has begun, so some time is left for the rest of the start.
    QThread::msleep(1500);

    QProcess seconda;
    seconda.setProcessEnvironment(ambiente);
    seconda.start(QStringLiteral(ZOV_ESEGUIBILE), {casa.path() + "/altro.dxf"});
    ASSERT_TRUE(seconda.waitForFinished(20000));
    EXPECT_EQ(seconda.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(seconda.exitCode(), 0);
    EXPECT_EQ(prima.state(), QProcess::Running);
    prima.kill();
    prima.waitForFinished(5000);
}
