#pragma once
// The display list: primitives recorded while the drawing is regenerated in recording
// mode, replayed on later repaints.
#include <QString>
#include <QtGlobal>

// Appends one primitive to ListaRigenera. Segments (kinds 0 and 1) are stored with
// X1 <= X2: the two points are swapped when the second lies further west.
void AggiungiElementoRigenera(int tipo, int stilePenna, qint32 handle, qint32 colore, qint32 valore,
                              const QString& testo, double x1, double y1, double z1, double x2,
                              double y2, double z2);
