#pragma once
// The text commands: TESTO (10) and DEFINIZIONE ATTRIBUTO (25).
#include <QString>

// TESTO: insertion point, height (skipped when the style has one), rotation, then one line
// per Enter until an empty line adds the text; the command goes on with the next text until
// Esc or the right button. Every text of one run is one undo operation.
void ComandoTesto();
// DEFINIZIONE ATTRIBUTO (25): the steps of TESTO up to the default value, then the new
// definition in its information dialog; one definition per run.
void ComandoDefinizioneAttributo();
void ComandoTestoMouseDown(int x, int y, int pulsante);
void ComandoTestoKeyDown(int tasto, const QString& rigaComando);
// True while TESTO collects the lines of a text: a space typed there belongs to the text.
bool RigheTestoInCorso();
