/*
 * Adds a current job to the started window and collects the message texts.
 */
#include "support/LavoroSulDisegno.h"

#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELLavori.h"

#include <gtest/gtest.h>

void TestLavoroSulDisegno::SetUp() {
    TestComandiSulDisegno::SetUp();
    // Installed before the job is created, so messages from those calls land in Ui.
    ImpostaInterfaccia(&Ui);
    QString punti = GlobaliLavoro.CartellaLavori + "CAVA.vew";
    ASSERT_EQ(CreaLavoro(nullptr, punti), 0);
    ASSERT_TRUE(ImpostaLavoroCorrente("CAVA"));
}

QStringList TestLavoroSulDisegno::Testi() const {
    QStringList testi;
    for (const auto& m : Ui.Messaggi)
        testi.append(m.Testo);
    return testi;
}
