#pragma once
// LINEA (1), POLILINEA (3), and the shared steps of AREA (11) and FACCIA 3D (16).
#include <QString>

void AvviaComandoLinea();
void AvviaComandoPolilinea();
// The start of any of the four: prompt with the command's name, command id, step 0.
void AvviaComandoLineaPolilinea(int comando, const char* nome);
void GestisciMouseLineaPolilinea(int x, int y, int pulsante);
void GestisciTastoLineaPolilinea(int tasto, const QString& rigaComando);
void DisegnaElasticoLineaPolilinea(int x, int y);

// How LINEA, POLILINEA, AREA and FACCIA 3D end when cancelled.
void RegistraAnnullamentoLineaPolilinea();
