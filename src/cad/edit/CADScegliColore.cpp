/*
 * Passes on the answer of the interface's colour chooser only when it is a 24-bit RGB value or a
 * special choice the caller offered, so callers need no check.
 */
#include "cad/edit/CADScegliColore.h"

#include "foundation/CADGlobali.h"
#include "platform/Interfaccia.h"

#include <optional>

bool ScegliColore(int iniziale, int& scelto, bool daLayer, bool daBlocco) {
    scelto = iniziale;
    const std::optional<int> risposta = UI().ScegliColore(iniziale, daLayer, daBlocco);
    if (!risposta)
        return false;
    const bool valida = (*risposta >= 0 && *risposta <= 0xFFFFFF) ||
                        (*risposta == ColoreDaLayer && daLayer) ||
                        (*risposta == ColoreDaBlocco && daBlocco);
    if (valida)
        scelto = *risposta;
    return valida;
}
