#include "support/SalvataggiDimenticati.h"

#include "platform/Tabella.h"

#include <QStringList>

#include <cstdio>
#include <mutex>

#include <gtest/gtest.h>

namespace {

std::mutex Guardia;
QStringList Dimenticati; // paths, since the last test ended

void Registra(const QString& percorso) {
    const std::scoped_lock blocco(Guardia);
    Dimenticati.append(percorso);
}

void Stampa(const QString& dove) {
    QStringList percorsi;
    {
        const std::scoped_lock blocco(Guardia);
        percorsi.swap(Dimenticati);
    }
    for (const QString& percorso : percorsi)
        std::printf("SALVATAGGIO DIMENTICATO in %s: %s\n", qUtf8Printable(dove),
                    qUtf8Printable(percorso));
    std::fflush(stdout);
}

class Elenco : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo& test) override {
        Stampa(QStringLiteral("%1.%2").arg(test.test_suite_name(), test.name()));
    }
    void OnTestProgramEnd(const ::testing::UnitTest&) override {
        Stampa(QStringLiteral("nessun test"));
    }
};

} // namespace

void ControllaSalvataggiDimenticati() {
    ImpostaAvvisoSalvataggioDimenticato(Registra);
    ::testing::UnitTest::GetInstance()->listeners().Append(new Elenco);
}
