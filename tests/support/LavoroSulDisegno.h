#pragma once
// The main window started for a drawing command (TestComandiSulDisegno), with the scripted
// interface installed and an empty job "CAVA" made and current.
#include "platform/InterfacciaScriptata.h"
#include "support/FinestraDiProva.h"

#include <QStringList>
#include <functional>

// The scripted interface with a say at the moment a job has just become current (its label
// is set).
class InterfacciaConLavoro : public InterfacciaScriptata {
  public:
    std::function<void(const QString&)> AlCambioLavoro;
    void ImpostaEtichettaLavoro(const QString& nomeLavoro) override;
};

class TestLavoroSulDisegno : public TestComandiSulDisegno {
  protected:
    void SetUp() override;

    // The texts of the message boxes shown, in order.
    QStringList Testi() const;

    InterfacciaConLavoro Ui;
};
