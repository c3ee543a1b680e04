#pragma once
// Texts as entities: the text adders every part of the program uses, the text drawer for the
// screen, print pages and the explode, and the extents of a text.
//
// A text record ('E','T'; 'C','T' for an attribute following a block insert) holds the
// insertion point (point 1, the left end of the first line's base line), the height point
// (point 2: the height is their plane distance), the rotation in Angolo1 (radians,
// counter-clockwise from the world X axis), the text style's row in TipoLinea, the lines
// joined by line feeds in Testo, the height in Misura and the width factor in Fattore.
#include "cad/kinds/CADAttributiEntita.h"
#include "foundation/CADEntita.h"
#include "foundation/CADGeometria.h"

#include <QString>

class Tela;
struct InfoStile;

// The text fields of a record; the adders and the drawing-file reader fill records through
// CompilaTesto, so that both give a text the same role, kind and height.
struct DatiTesto {
    int Sottotipo = 0; // 0 TEXT, 1 MTEXT, 5 ATTRIB, 6 ATTDEF, -5 attribute after an insert
    qint32 Flag = 0;   // DXF group 70 of attributes
    QString Testo{};
    QString Etichetta{}, Richiesta{}; // attribute tag and prompt
    double X1 = 0, Y1 = 0, Z1 = 0;
    double X2 = 0, Y2 = 0, Z2 = 0;
    double Rotazione = 0;
    double Fattore = 1;
    int Stile = 0;
};
void CompilaTesto(InfoEntita& record, const DatiTesto& dati);
// The text fields of a text record: what a copy of it starts from.
DatiTesto DatiDiTesto(const InfoEntita& record);

// The text style of row `stile`: the first style for a row past the list; null when there is
// no style at all.
const InfoStile* StileDiTesto(int stile);

// How one line of text, as shown (CADCodiciTesto.h), stands on its base line as DisegnaTesto
// draws it, in drawing units:
// its advance along the line and how far its letters reach below it, for text style `stile`,
// height `altezza` and the text's own width factor `fattore` (the style's applies too).
struct MisuraRiga {
    double Larghezza = 0, Discesa = 0;
};
MisuraRiga MisuraRigaTesto(const QString& riga, int stile, double altezza, double fattore);

// The line spacing factor of a text: a multiline text's own (group 44, 0.25 to 4, kept in
// Angolo2; 1 when out of that range), 0 for every other text.
double InterlineaTesto(const InfoEntita& testo);
// How far apart the lines of a text of height `altezza` in style `stile` stand: in an installed
// font, as other programs space a multiline text, 5/3 of the height times the line spacing
// factor; one height for any other text (`interlinea` 0) and in a shape font, whose line feed
// the drawer follows.
double PassoRigheTesto(int stile, double altezza, double interlinea);

// The rotation in user units that the text command showed last: every text added leaves it
// as the default rotation of the next one (StatoCAD.UltimaRotazioneTesto), with its height
// in user units and its insertion point.
extern double RotazioneTestoMostrata;

// Appends a plain text (subtype 0). Counted and added to the extents unless its mark is
// negative; logged for undo with an operation id. The last text's point, height (in user
// units) and rotation (the one the text command showed) are remembered as the defaults of
// the next text. The text adders read every field of the attributes but the line type: a
// text record holds its style there.
void AggiungiTesto(const QString& testo, int stile, const PuntoXYZ& inserimento,
                   const PuntoXYZ& puntoAltezza, double rotazione, double fattore,
                   const AttributiEntita& attributi);
// The same for a text carrying attribute data; subtype -5 makes it a continuation of the
// block insert before it, not counted but still added to the extents.
void AggiungiTestoAttributo(const DatiTesto& dati, const AttributiEntita& attributi);

// Draws a text with its style's font: an installed font drawn by the painter, or a shape
// font of the style files stroke by stroke (dotted when asked). The height is the plane
// distance between the two points, times `moltiplicatoreAltezza`; the width follows the
// style's width factor times `moltiplicatoreLarghezza`. A style row past the list draws with
// the first style. On the screen, lines outside the view are skipped before any font work;
// while the display list records, a text in an installed font becomes one record of it.
// Without a target the text is exploded into the drawing: one text per line of an installed
// font, one line entity per pen-down stroke of a shape font (logged under the undo code and
// id given). True only when a shape-font text was exploded into lines. The text's "%%" codes
// show as their characters (CADCodiciTesto.h).
bool DisegnaTesto(const QString& testo, int stile, bool punteggiato, double x1, double y1,
                  double x2, double y2, double rotazione, Tela* tela, int codiceAnnulla,
                  int idOperazione, double moltiplicatoreLarghezza, double moltiplicatoreAltezza);

// The same for a text already as shown (TestoMostrato): its lines and its underline and overline
// switches, the lines of an installed font spaced by `interlinea` (PassoRighe); the drawer of
// text records and of the display list's texts.
bool DisegnaTestoMostrato(const QString& testo, int stile, bool punteggiato, double x1, double y1,
                          double x2, double y2, double rotazione, Tela* tela, int codiceAnnulla,
                          int idOperazione, double moltiplicatoreLarghezza,
                          double moltiplicatoreAltezza, double interlinea);

// The capital height of an installed family (empty: the painter's default font) over its em,
// 1 for a font without capitals: a text of height h in that family is drawn with an em of h
// over it, so that its capitals stand h high. Measured once per family.
double MaiuscoleSuEm(const QString& famiglia);

// Widens the extents with the text at `indice` of `lista` (contatore 1 opens them): the box
// of every line, one height per character wide, for an installed font; every point the
// strokes reach for a shape font.
void AggiornaIngombroTesto(int indice, int contatore, const ListaInfoEntita& lista);

// The text as a kind of the regeneration (drawer, highlighter, extents, answers to the edit
// commands) and the replay of its display-list records.
void RegistraTipoTesto();
