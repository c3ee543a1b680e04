/*
 * Gives each test a temporary program folder and a recording interface, with helpers to find, read
 * and write files. SetUp sets CartellaProgramma, makes the basic folders, runs the
 * CartellaPreparata hook if there is one and installs Ui last. TearDown takes Ui away while the
 * fixture that owns it still exists.
 */
#include "support/Ambiente.h"

#include "platform/Codifica.h"
#include "platform/Percorsi.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

QString FileDistribuito(const QString& nome) {
    return QDir::cleanPath(QStringLiteral(ZOV_DATI_TEST "/../../share/") + nome);
}

QString FileDatiTest(const QString& nome) {
    return QStringLiteral(ZOV_DATI_TEST "/") + nome;
}

QByteArray ContenutoFile(const QString& percorso) {
    QFile file(percorso);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString ScriviContenuto(const QString& percorso, const QByteArray& dati) {
    QDir().mkpath(QFileInfo(percorso).path());
    QFile file(percorso);
    // A short write fails the test just like a file that does not open; the path is returned in
    // either case.
    EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write(dati) == dati.size())
        << percorso.toStdString();
    return percorso;
}

void TestConCartella::SetUp() {
    ASSERT_TRUE(Cartella.isValid());
    CartellaProgramma = Cartella.path() + '/';
    QDir().mkpath(CartellaProgramma + "Dati");
    QDir().mkpath(CartellaProgramma + "Tmp");
    if (CartellaPreparata)
        CartellaPreparata(CartellaProgramma);
    ImpostaInterfaccia(&Ui);
}

void TestConCartella::TearDown() {
    ImpostaInterfaccia(nullptr);
}

QString TestConCartella::ScriviFile(const QString& nome, const QString& contenuto) {
    const QString percorso = CartellaProgramma + nome;
    QDir().mkpath(QFileInfo(percorso).path());
    QFile file(percorso);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(AWindows1252(contenuto));
    return percorso;
}

QStringList FileProgrammaPredefiniti() {
    const QString sorgente = CartellaDefaultProgramma();
    QStringList files;
    QDirIterator it(sorgente, QDir::Files, QDirIterator::Subdirectories);
    // Paths are made relative to the source folder, so files in subfolders keep their folder part.
    while (it.hasNext())
        files.append(QDir(sorgente).relativeFilePath(it.next()));
    return files;
}
