#pragma once
// One cell of the character-set table: a character of the current text style's font drawn
// in white on black, and the way to type it.
class QPainter;
class QString;

// The side of a cell in pixels.
constexpr int LatoCellaCarattere = 70;

// "A" for the printable ASCII codes 32..126, "Alt+0233" for 127..255, empty for the rest.
QString EtichettaCarattere(int codice);

// The font a style's font reference names (n > 0 a shape font, negative a system font);
// empty when it names none.
QString NomeFonteStile(int fonte);

// Paints the cell of `codice` (a black square of LatoCellaCarattere) with the character of
// the font `fonte` names: a shape font's strokes from (15, 50) scaled to 40 pixels per
// design height, or the system font 70 pixels high from the top-left (15, 0). Codes outside
// 32..255, a font named by no table and a shape font of height 0 leave the cell black.
void DisegnaCarattereSet(QPainter& pittore, int codice, int fonte);
