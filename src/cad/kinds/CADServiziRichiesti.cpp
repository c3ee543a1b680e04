/*
 * Defines the shared service table and reports its gaps.
 */
#include "cad/kinds/CADServiziRichiesti.h"

// Elenco, declared first, is constructed before the services taking it.
TServiziCAD ServiziCAD;

QStringList ServiziCADMancanti() {
    return ServiziCAD.Elenco.Mancanti();
}
