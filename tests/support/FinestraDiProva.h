#pragma once
// A test that drives the real main window, offscreen, with its own program folder and a
// fresh engine state.
#include "shell/TFinPrincipale.h"

#include <QEvent>
#include <QObject>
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

// The main window started for a drawing command: half a world unit per pixel from the
// origin, object snap off; the user's clicks, typing and menu choices.
class TestComandiSulDisegno : public TestConFinestra {
  protected:
    void SetUp() override;

    // An empty drawing in the same window, no command running.
    static void Svuota();

    static QPoint Pixel(double x, double y);
    void Clic(double x, double y, Qt::MouseButton pulsante = Qt::LeftButton);
    // The text typed in the command line, then Enter.
    void Digita(const QString& testo);
    // Chooses the menu item of that object name.
    void Menu(const char* nome);
};

// Counts the paintings of the widgets it is installed on.
class ContaDisegni : public QObject {
  public:
    int Disegni = 0;
    bool eventFilter(QObject*, QEvent* evento) override {
        Disegni += evento->type() == QEvent::Paint;
        return false;
    }
};
