#include "support/SalvataggiDimenticati.h"

#include "platform/Tabella.h"

#include <atomic>

#include <gtest/gtest.h>

namespace {

std::atomic<QStringList*> Attesi{nullptr};

// Called on the thread that dropped the table, while the test that drove the work still
// runs: the failure lands on that test. A table dropped between tests fails the run.
void Registra(const QString& percorso) {
    if (QStringList* attesi = Attesi.load()) {
        attesi->append(percorso);
        return;
    }
    ADD_FAILURE() << "Salvataggio dimenticato: la tabella " << qUtf8Printable(percorso)
                  << " è stata lasciata con modifiche non salvate";
}

} // namespace

void ControllaSalvataggiDimenticati() {
    ImpostaAvvisoSalvataggioDimenticato(Registra);
}

SalvataggiDimenticatiAttesi::SalvataggiDimenticatiAttesi() {
    Attesi = &Percorsi;
}

SalvataggiDimenticatiAttesi::~SalvataggiDimenticatiAttesi() {
    Attesi = nullptr;
}
