#pragma once
// A test that drives the real main window, offscreen, with its own program folder and a
// fresh engine state.
#include "shell/TFinPrincipale.h"

#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

class TestConFinestra : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Creates and shows the main window with these command-line arguments.
    void Avvia(const QStringList& argomenti = {});
    // The lines of the message list.
    QStringList Righe() const;

    QTemporaryDir Casa;
    QString Cartella;
    std::unique_ptr<TFinPrincipale> Finestra;
};
