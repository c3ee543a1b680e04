#pragma once
// The dialogs of the forms, which the test programs below the shell do not link, answered as
// a user who closes them would: false, nothing chosen, "cancelled", a window shown and closed.
// Those programs register these answers before every test (tests/main.cpp); a test that
// needs another answer registers its own, which lasts until the next test starts.
#include "cad/files/CADSalva.h"
#include "cad/kinds/CADServiziRichiesti.h"

// What closing the dialog gives: false, nothing chosen, no value at all.
template <typename Risultato, typename... Argomenti>
void Annulla(Servizio<Risultato(Argomenti...)>& servizio) {
    servizio.Registra([](Argomenti...) { return Risultato(); });
}

// The CAD layer's DWG conversion dialog, and its save-as, which asks the file name of the
// scripted interface (none, unless the test queued one).
inline void AnnullaServiziCAD() {
    ServiziCAD.DialogoSalvaConNome.Registra(SalvaConNomeSenzaDialogo);
    Annulla(ServiziCAD.DialogoConvertiDwg);
}
