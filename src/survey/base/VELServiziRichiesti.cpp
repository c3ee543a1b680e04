/*
 * Defines the survey layer's shared service list and reports its unregistered entries.
 */
#include "survey/base/VELServiziRichiesti.h"

TServiziRilievo ServiziRilievo;

QStringList ServiziRilievoMancanti() {
    return ServiziRilievo.Elenco.Mancanti();
}
