#pragma once
// Circles: the three circle commands, the circle and arc drawers, the circle adders and
// the extents of a circle record.
#include "foundation/CADEntita.h"

#include <QString>

class Tela;

// The circle as a kind of the regeneration, and how the circle commands end when cancelled.
void RegistraTipoCerchio();

// Commands 4 (centre and radius), 5 (centre and point), 6 (three points).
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

// The arc from the start point to the end point about the centre, counter-clockwise (the
// full circle when they coincide). Code -2 solid and -5 dotted drawn directly; -3 dotted and
// -4 solid chords; -1 and n >= 0 chords with the line type.
void DisegnaArcoCanvas(int modoPenna, int codice, int layer, double cx, double cy, double quota,
                       double raggioX, double raggioY, double rotazione, double xi, double yi,
                       double xf, double yf, int colore, Tela& tela, int extra);
// The circle of centre (cx, cy) through (px, py).
void DisegnaCerchio(int modoPenna, int codice, int layer, double cx, double cy, double quota,
                    double px, double py, int colore, Tela& tela, int extra);
// The circle through three points; nothing for collinear points.
void DisegnaCerchio3Punti(int modoPenna, int codice, int layer, double x1, double y1, double quota,
                          double x2, double y2, double x3, double y3, Tela& tela, int extra);
// The centre of the circle through three points; false when they are collinear.
bool CalcolaCentroCerchio3Punti(double x1, double y1, double x2, double y2, double x3, double y3,
                                double& cx, double& cy);

void AggiornaEstensioneCerchio(int indice, int conteggio, const ListaInfoEntita& lista);

void AggiungiCerchioDaPunto(int layer, int tipoLinea, int colore, double cx, double cy, double cz,
                            double px, double py, double pz, qint16 nascosto, qint16 marca,
                            char stato, int gruppo, int codiceAnnulla, int idOperazione);
void AggiungiCerchio(int layer, int tipoLinea, int colore, double cx, double cy, double cz,
                     double raggio, qint16 nascosto, qint16 marca, char stato, int gruppo,
                     int codiceAnnulla, int idOperazione);
void AggiungiCerchio3Punti(int layer, int tipoLinea, int colore, double x1, double y1, double z1,
                           double x2, double y2, double z2, double x3, double y3, double z3,
                           qint16 nascosto, qint16 marca, char stato, int gruppo, int codiceAnnulla,
                           int idOperazione);
