#pragma once
// The glyph of every colour button of the program: the colour a button holds, shown.
class QAbstractButton;

// Stores the colour (Windows RGB; -1 by layer, -2 by block) in the button's "Tag" property
// and shows it in its glyph: a square of the colour inside a black border, or the by-layer
// or by-block picture.
void ImpostaColoreBottone(QAbstractButton* bottone, int colore);
// The colour a button holds.
int ColoreBottone(const QAbstractButton* bottone);
