// The real program started as a new user starts it: on a program folder that does not exist
// yet, on one that exists but is empty, and on one that holds only the user's CAD.INI; and
// its start-up refused while a service is empty.
#include "cad/kinds/CADServiziRichiesti.h"
#include "foundation/CADServizi.h"
#include "platform/Percorsi.h"
#include "shell/CADMain.h"
#include "shell/CADMainQt.h"
#include "support/Ambiente.h"
#include "support/Dialoghi.h"
#include "support/StampaQt.h"
#include "survey/base/VELServiziRichiesti.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMessageBox>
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

// The start-up's check after the services are registered: every service of every layer is
// filled, and one left empty, of whichever layer, stops the start-up with a box naming it.
TEST(AvvioProgramma, UnServizioVuotoFermaLAvvioNominandolo) {
    ASSERT_EQ(ServiziProgrammaMancanti(), QStringList());
    const auto rifiutato = [](auto& servizio) {
        const auto registrato = servizio.Attuale();
        servizio.Registra(nullptr);
        QString testo;
        QuandoAppareDialogo([](QWidget* d) { return qobject_cast<QMessageBox*>(d) != nullptr; },
                            [&testo](QWidget* d) {
                                testo = qobject_cast<QMessageBox*>(d)->text();
                                qobject_cast<QMessageBox*>(d)->accept();
                            });
        const bool completi = ServiziProgrammaCompleti();
        servizio.Registra(registrato);
        EXPECT_FALSE(completi) << servizio.NomeServizio();
        return testo;
    };
    EXPECT_EQ(rifiutato(ServiziDisegno.ApriDisegno), "Servizi interni non registrati: ApriDisegno");
    EXPECT_EQ(rifiutato(ServiziCAD.DialogoConvertiDwg),
              "Servizi interni non registrati: DialogoConvertiDwg");
    EXPECT_EQ(rifiutato(ServiziRilievo.DialogoAreaMultiplo),
              "Servizi interni non registrati: DialogoAreaMultiplo");
    EXPECT_TRUE(ServiziProgrammaCompleti());
}
