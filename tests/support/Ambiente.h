#pragma once
// Every test gets its own program folder, jobs folder and a recording interface.
#include "platform/InterfacciaScriptata.h"

#include "support/StampaQt.h"
#include <QTemporaryDir>
#include <functional>

#include <gtest/gtest.h>

// A file that the program ships in share/ (the defaults a first start copies).
QString FileDistribuito(const QString& nome);
// A file of tests/data: a fixture or a script that checks the program's output.
QString FileDatiTest(const QString& nome);
// The bytes of a file, empty when it cannot be read.
QByteArray ContenutoFile(const QString& percorso);
// Writes the bytes as the file, its folders made first; its path.
QString ScriviContenuto(const QString& percorso, const QByteArray& dati);

class TestConCartella : public ::testing::Test {
  public:
    // Told each test's program folder before the test runs: the test programs of the
    // drawing engine and above point the engine there.
    static inline std::function<void(const QString&)> CartellaPreparata;

  protected:
    void SetUp() override;
    void TearDown() override;

    // Writes a text file (Windows-1252) in the program folder and returns its path.
    QString ScriviFile(const QString& nome, const QString& contenuto);

    QTemporaryDir Cartella;
    QString CartellaProgramma; // with a trailing "/"
    InterfacciaScriptata Ui;
};

// The files the program ships for its folder (share/), relative to it.
QStringList FileProgrammaPredefiniti();
