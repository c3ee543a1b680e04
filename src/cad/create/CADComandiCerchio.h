#pragma once
// The circle commands: 4 centre and radius, 5 centre and a point of the circumference, 6 three
// points. Each finished circle is drawn and added, then the command waits for the next one.
#include <QString>

void ComandoCerchio(int tipo);
void AvviaCerchioCentroRaggio();
void AvviaCerchioCentroPunto();
void AvviaCerchio3Punti();
void ComandoCerchioMouseDown(int x, int y, int pulsante);
void ComandoCerchioKeyDown(int tasto, const QString& rigaComando);
void ComandoCerchioMouseMove(int x, int y);
void ComandoCerchio3PuntiMouseDown(int x, int y, int pulsante);
void ComandoCerchio3PuntiKeyDown(int tasto, const QString& rigaComando);
void ComandoCerchio3PuntiMouseMove(int x, int y);
// Erases the rubber band of a circle command, when one is shown; true when it drew.
bool CancellaElasticoCerchio();
// The rubber circle about point slot 1 through slot 2, inverting pen: drawn twice it vanishes.
void DisegnaElasticoCerchioCentro();

// How the circle commands end when cancelled: their rubber band goes.
void RegistraAnnullamentoCerchio();
