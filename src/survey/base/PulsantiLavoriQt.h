#pragma once
// The choice of where the reports of the job store's forms go.
#include "forms/ControlliQt.h"

// The group "Stampa " of the three report destinations, "su stampante", "su file di testo"
// and "su file di Excel" (ids 0 to 2 in `gruppo`, objects TipoStampa0 to TipoStampa2).
QGroupBox* DestinazioniStampa(QWidget* genitore, QButtonGroup* gruppo);
