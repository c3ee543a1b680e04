#pragma once
// The selection commands and the selection phase that many commands share: entities are
// picked one by one or by windows (clicked or typed corners) until the right button or Esc
// ends the phase and runs the command that opened it.
#include <QString>

// "Seleziona finestra" (397): a selection phase of its own (code 111).
void ComandoSelezioneFinestra();
// "Seleziona tutto" (398): every unmarked record takes the user's mark, frozen ones too.
void SelezionaTutto();
// "Deseleziona tutto" (399): clears the selection with its message and regenerates.
void ComandoDeselezionaTutto();

// Opens the selection phase of command `codice` (the caller has printed its prompt):
// waiting for a pick or a first corner, selection cursor, empty command line.
void AvviaFaseSelezione(int codice);

// Step handlers of the selecting codes: a click (button 0 left, 1 right), the rubber
// rectangle of a window being dragged, Enter (a typed pick or corner) and Esc.
void SelezioneMouseDown(int x, int y, int pulsante);
void SelezioneFinestraMouseMove(int x, int y);
void SelezioneKeyDown(int tasto, const QString& rigaComando);

// While entities are selected the toolbar lists of layers, colours and line types show the
// selection's common values (no item where they differ); the positions they showed before
// are kept until the next deselection puts them back.
void AggiornaElenchiDaSelezione();
