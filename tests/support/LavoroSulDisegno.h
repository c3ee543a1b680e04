#pragma once
// The main window started for a drawing command (TestComandiSulDisegno), with the scripted
// interface installed and an empty job "CAVA" made and current.
#include "platform/InterfacciaScriptata.h"
#include "support/FinestraDiProva.h"

#include <QStringList>

class TestLavoroSulDisegno : public TestComandiSulDisegno {
  protected:
    void SetUp() override;

    // The texts of the message boxes shown, in order.
    QStringList Testi() const;

    InterfacciaScriptata Ui;
};
