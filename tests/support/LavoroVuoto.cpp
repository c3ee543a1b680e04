/*
 * Points the program's global state at folders inside the test's own program folder, so that jobs
 * can be created or copied there. SetUp extends the base fixture's, and TearDown puts the job
 * globals back to their defaults before the base one runs. A test then calls CreaLavoroCorrente or
 * CopiaLavoroEsempio, which fill the jobs folder and set the current job name.
 */
#include "support/LavoroVuoto.h"

#include "foundation/CADGlobali.h"
#include "platform/Percorsi.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELLavori.h"

#include <QDir>
#include <QFile>

void TestConLavori::SetUp() {
    TestConDisegno::SetUp();
    StatoCAD.CartellaTemporanea = CartellaProgramma + "Tmp/";
    // The drawings and reports a command saves go to the test's own folder, never to the
    // folder the test program runs in.
    StatoCAD.CartellaDisegni = CartellaProgramma + "Disegni/";
    StatoCAD.CartellaTesti = CartellaProgramma + "Testi/";
    ASSERT_TRUE(QDir().mkpath(StatoCAD.CartellaDisegni) && QDir().mkpath(StatoCAD.CartellaTesti));
    // The reset has to come before the folder is set, or it would wipe the path.
    GlobaliLavoro = TGlobaliLavoro{};
    // The trailing slash is needed: Lavori appends the name directly, so "A.VEW" gives
    // ".../Dati/A.VEW".
    GlobaliLavoro.CartellaLavori = CartellaProgramma + "Dati/";
}

void TestConLavori::TearDown() {
    GlobaliLavoro = TGlobaliLavoro{};
    TestConDisegno::TearDown();
}

QString TestConLavori::Lavori(const QString& nome) const {
    return GlobaliLavoro.CartellaLavori + nome;
}

QStringList TestConLavori::Testi() const {
    QStringList testi;
    for (const auto& messaggio : Ui.Messaggi)
        testi.append(messaggio.Testo);
    return testi;
}

void TestConLavori::CopiaStruttura() {
    ASSERT_TRUE(
        QFile::copy(CartellaDefaultProgramma() + "STRUCT.INF", CartellaProgramma + "STRUCT.INF"));
    // QFile::copy carries the source's permissions over, so a read-only shipped file would give a
    // read-only copy.
    QFile::setPermissions(CartellaProgramma + "STRUCT.INF", QFile::ReadOwner | QFile::WriteOwner);
}

void TestConLavori::CopiaLavoroEsempio() {
    const QDir esempi(CartellaDefaultProgramma() + "Dati");
    for (const QString& nome : esempi.entryList({"ESEMPIO.*"}, QDir::Files))
        ASSERT_TRUE(QFile::copy(esempi.filePath(nome), Lavori(nome))) << nome.toStdString();
    GlobaliLavoro.NomeLavoro = "ESEMPIO";
}

void TestConLavori::CreaLavoroCorrente(const QString& nome) {
    const QString struttura = CartellaProgramma + "STRUCT.INF";
    // QFile::copy refuses to overwrite, so the copy is skipped when a table is already there, from
    // CopiaStruttura or an earlier job.
    if (!QFile::exists(struttura)) {
        ASSERT_TRUE(QFile::copy(CartellaDefaultProgramma() + "STRUCT.INF", struttura));
    }
    QString percorso = Lavori(nome + ".VEW");
    // A failed ASSERT leaves the function here, and the current job name stays as it was.
    ASSERT_EQ(CreaLavoro(nullptr, percorso), 0);
    GlobaliLavoro.NomeLavoro = nome;
}
