#pragma once
// The arc commands: 7 centre, radius and two angles; 8 centre, a point of the circumference
// and two angles; 9 start point, centre and end point. Each finished arc is drawn and added,
// then the command waits for the next one; every arc of one run is one undo operation.
// Angles run counter-clockwise, or clockwise with the clockwise angle setting.
#include <QString>

// Starts the command of that code (7, 8 or 9).
void ComandoArco(int codice);
// Steps of codes 7 and 8: click (left 0, right 1 ends), Enter (13) or Esc (27), pointer move.
void ComandoArcoMouseDown(int x, int y, int pulsante);
void ComandoArcoKeyDown(int tasto, const QString& rigaComando);
void ComandoArcoMouseMove(int x, int y);
// The same steps of code 9.
void ComandoArco3PuntiMouseDown(int x, int y, int pulsante);
void ComandoArco3PuntiKeyDown(int tasto, const QString& rigaComando);
void ComandoArco3PuntiMouseMove(int x, int y);

// Erases the preview the running arc command has on the image, when it has one: the guide
// circle or the arc; true when it drew.
bool CancellaAnteprimaArco();

// How the arc commands end when cancelled: their preview goes.
void RegistraAnnullamentoArco();
