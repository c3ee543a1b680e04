/*
 * Keeps one command per integer code in a map shared by both functions; registering a code again
 * replaces its command.
 */
#include "survey/base/VELRitornaDaGrafica.h"

#include <map>

namespace {

std::map<int, ComandoRitorno>& Comandi() {
    // Built at the first call, so registering works even during static initialisation.
    static std::map<int, ComandoRitorno> comandi;
    return comandi;
}

} // namespace

void RegistraComandoRitorno(int codice, ComandoRitorno comando) {
    if (comando)
        Comandi()[codice] = std::move(comando);
    else
        Comandi().erase(codice);
}

bool EseguiComandoRitorno(int codice) {
    const auto trovato = Comandi().find(codice);
    if (trovato == Comandi().end())
        return false;
    // A copy: the command may register others while it runs.
    const ComandoRitorno comando = trovato->second;
    comando();
    return true;
}
