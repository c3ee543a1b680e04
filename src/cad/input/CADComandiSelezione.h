#pragma once
// The selection commands and the selection phase that many commands share: entities are
// picked one by one or by windows (clicked or typed corners) until the right button or Esc
// ends the phase and runs the command that opened it, through the end that command
// registered.
#include <QString>

// "Seleziona finestra" (397): a selection phase of its own (code 111).
void ComandoSelezioneFinestra();
// "Seleziona tutto" (398): every unmarked record takes the user's mark, frozen ones too.
void SelezionaTutto();
// "Deseleziona tutto" (399): clears the selection with its message and regenerates.
void ComandoDeselezionaTutto();

// The start of a command over the selection: the running command cancelled; with entities
// selected `suSelezione` runs at once, otherwise the prompt is printed and the selection phase
// of `codice` opens, whose end runs it.
void AvviaSuSelezione(int codice, const char* richiesta, void (*suSelezione)());

// How the selection phase of a command ends (the right button or Esc), which the command
// registers at start-up: `Azione` runs with the selected count when `Condizione` holds (null:
// when something is selected); otherwise, and for a command that registered nothing, the
// phase is cancelled ("- Annullato -"). With `ElenchiBarraFermi` the picks of the phase leave
// the toolbar lists as they are instead of showing the selection's values.
struct FineSelezione {
    void (*Azione)(int selezionati) = nullptr;
    bool (*Condizione)(int selezionati, bool conEsc) = nullptr;
    bool ElenchiBarraFermi = false;
};
void RegistraFineSelezione(int codice, const FineSelezione& fine);
// The conditions: something selected; always, even with nothing selected.
bool ConSelezione(int selezionati, bool conEsc);
bool SempreFineSelezione(int selezionati, bool conEsc);
// The end that runs `azione` with the selected count, even when nothing is selected.
void RegistraFineSelezione(int codice, void (*azione)(int selezionati));

// Opens the selection phase of command `codice` (the caller has printed its prompt):
// waiting for a pick or a first corner, selection cursor, empty command line.
void AvviaFaseSelezione(int codice);

// How a point given to a selection by picks and windows selects. At step 0 a pick takes the
// first entity of the kinds `Tipi` ("*" every kind) under it, or, without `ConScelta` or
// with nothing there, the point becomes a window's first corner (step 1); at step 1 the point
// closes the window, which takes those inside it (or crossing it, dragged leftwards). The
// heads found take the user's mark 1, their vertices and sides inside the window
// `MarcaParte`.
struct ModoSelezione {
    QString Tipi = QStringLiteral("*");
    int MarcaParte = 1;
    bool ConScelta = true;
};

// A world point given to the running command's selection by a click (`clic`: its selection
// also shows in the toolbar lists) or typed: "Trovato: 1" or "Trovati: n" is printed and the
// selected count grows by what was found.
void PuntoSelezione(double x, double y, bool clic, const ModoSelezione& modo = {});
// The rubber rectangle of the window being dragged comes off the image, when it is on it (a
// view change takes it away with the regeneration and leaves the window open without it).
void TogliRettangoloFinestra();

// How a command over the selection went: `nessuna` when it did nothing, `inParte` with the
// number done and the number ignored when it did fewer than were selected, else `tutte` with
// the number done.
void ScriviEsitoSelezione(int fatte, int selezionate, const char* nessuna, const char* inParte,
                          const char* tutte);

// Step handlers of the selecting codes: a click (button 0 left, 1 right), the rubber
// rectangle of a window being dragged, Enter (a typed pick or corner) and Esc.
void SelezioneMouseDown(int x, int y, int pulsante);
void SelezioneFinestraMouseMove(int x, int y);
void SelezioneKeyDown(int tasto, const QString& rigaComando);

// While entities are selected the toolbar lists of layers, colours and line types show the
// selection's common values (no item where they differ); the positions they showed before
// are kept until the next deselection puts them back.
void AggiornaElenchiDaSelezione();
