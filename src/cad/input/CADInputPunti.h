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
void AgganciaPuntoComando(int numeroPunti, PuntoComando3D& punto);

// A typed "e,n[,q]" (or "n,e[,q]") in user coordinates: `digitato` as typed, `mondo`
// converted to world. False, with both untouched, when the text does not convert.
bool LeggiPuntoDigitato(const QString& testo, PuntoComando3D& mondo, PuntoComando3D& digitato);

// The same, printing "Punto non valido - Reinserirlo" when the text does not convert.
bool LeggiPuntoDigitatoOAvvisa(const QString& testo, PuntoComando3D& mondo,
                               PuntoComando3D& digitato);
// The same, the command line also emptied for the point to be typed again.
bool LeggiPuntoDigitatoORiprova(const QString& testo, PuntoComando3D& mondo,
                                PuntoComando3D& digitato);

// Echo of a world point in user coordinates; of a typed point as typed.
void ScriviPuntoUtente(const PuntoComando3D& mondo);
void ScriviPuntoDigitato(const PuntoComando3D& digitato);
// A typed number ("." as decimal separator, whatever the locale); false for anything else.
bool LeggiRealeDigitato(const QString& testo, double& valore);
// Echo of a distance with the coordinate decimals, of an angle with the angle decimals.
void ScriviDistanza(double distanza);
void ScriviAngolo(double angolo);

// The marker of an accepted point: a plus of 3 pixels with the copy pen.
void SegnaPunto(const PuntoComando3D& punto);
// A picked point marked in red on the screen only, not as an entity (the next regeneration
// takes it away): the point symbol `codice` of size `dimensione` (as DisegnaSimboloPunto takes
// them) and the label 16 pixels high, 4 pixels right of and above the point. The pen goes
// back to white on the current layer.
void SegnaPuntoPreso(const PuntoComando3D& punto, const QString& etichetta, int codice,
                     double dimensione);

// The start of a drawing command: the running one cancelled, the prompt printed, the
// command line emptied, the pen white for the current layer, the command id set at step 0,
// a new undo operation.
void AvviaComandoDisegno(int comando, const QString& richiesta);
// The end by Esc or the right button: "- Annullato -" unless the command made entities and
// has none in progress, command line emptied, idle, cursor 1.
void ChiudiComandoDisegno();
// The end of a command that did its work: command line emptied, idle, cursor 1.
void ConcludiComandoDisegno();

// The first point of a two-point step (the centre of the circle, arc and ellipse commands, the
// base point of a move): slots 1 and 2 take it (the rubber band starts with no size) and its
// marker is drawn.
void PrimoPuntoComando(const PuntoComando3D& primo);
// The second point is asked for on the echo line of the first ("- " and the prompt): the
// command line emptied, step 1, no rubber band yet.
void ChiediSecondoPunto(const char* richiesta);
// The rubber band from slot 1 to slot 2: exclusive-or, solid, white on the current layer, so
// that drawing it again takes it away.
void ElasticoPrimoSecondo();
// Takes that rubber band off the image when it is on it; true when it was.
bool TogliElasticoPrimoSecondo(int passo);

// Point slots of the command (1 current, 2 new, 3 first).
PuntoComando3D LeggiSlot(int n);
void ScriviSlot(int n, const PuntoComando3D& punto);

// The current line type as the drawers take it.
int TipoLineaComando();
// A click of the left (0) or right (1) button takes the place of what was typed.
void ClicSvuotaRigaComando(int pulsante);
// What a click does first in the commands that take points: the command line emptied, the
// right button ending the command through `termina`. True for a left click, the one that
// gives a point.
bool ClicSinistroOTermina(int pulsante, void (*termina)());
// The point of a click with object snap (numeroPunti as for CercaPuntoOsnap).
PuntoComando3D PuntoCliccato(int x, int y, int numeroPunti);
// A slot that follows the pointer (the world point of the pixel, no snap) with its rubber
// band: the band is erased where it was drawn and drawn at the new point.
void ElasticoSuPuntatore(int slot, int x, int y, void (*elastico)());
// Ends the drawing on the image and shows it.
void MostraDisegno();
// A new entity drawn for good: while the display list is in use it is drawn once more
// with recording on, so that the next repaint has it.
void DisegnaDefinitivo(const std::function<void()>& disegna);
