#pragma once
#include <QString>
#include <functional>
// What the interactive drawing commands share when they take a point: the prompt suffix,
// the point of a click with its snap, the point typed in user coordinates, the echo.

struct PuntoComando3D {
    double X = 0, Y = 0, Z = 0;
};

// "(e,n,q)", or "(n,e,q)" when the coordinate order is north first, translated.
QString SuffissoCoordinate();
// The prompt with its coordinate suffix: text + " " + suffix.
QString RichiestaPunto(const char* testo);

// The world point of a pixel at the default elevation, moved by object snap when a target
// is found (numeroPunti as for CercaPuntoOsnap).
PuntoComando3D PuntoDaPixel(int x, int y);
void AgganciaPunto(int numeroPunti, PuntoComando3D& punto);

// A typed "e,n[,q]" (or "n,e[,q]") in user coordinates: `digitato` as typed, `mondo`
// converted to world. False, with both untouched, when the text does not convert.
bool LeggiPuntoDigitato(const QString& testo, PuntoComando3D& mondo, PuntoComando3D& digitato);

// Echo of a world point in user coordinates; of a typed point as typed.
void ScriviPuntoUtente(const PuntoComando3D& mondo);
void ScriviPuntoDigitato(const PuntoComando3D& digitato);

// The marker of an accepted point: a plus of 3 pixels with the copy pen.
void SegnaPunto(const PuntoComando3D& punto);

// The start of a drawing command: the running one cancelled, the prompt printed, the
// command line emptied, the pen white for the current layer, the command id set at step 0,
// a new undo operation.
void AvviaComandoDisegno(int comando, const QString& richiesta);
// The end by Esc or the right button: "- Annullato -", command line emptied, idle, cursor 1.
void ChiudiComandoDisegno();

// Point slots of the command (1 current, 2 new, 3 first).
PuntoComando3D LeggiSlot(int n);
void ScriviSlot(int n, const PuntoComando3D& punto);

// The current line type as the drawers take it.
int TipoLineaComando();
// A click of the left (0) or right (1) button takes the place of what was typed.
void ClicSvuotaRigaComando(int pulsante);
// Ends the drawing on the image and shows it.
void MostraDisegno();
// A new entity drawn for good: while the display list is in use it is drawn once more
// with recording on, so that the next repaint has it.
void DisegnaDefinitivo(const std::function<void()>& disegna);
