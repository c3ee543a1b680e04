#pragma once
// Cancellation of the interactive command in progress.

// Ends the command in progress and leaves the engine idle; tells the user "- Annullato -"
// when a command was running, is not only suspended for a view change, and made nothing
// (a drawing command's lines, closed area or texts stay: they are not cancelled).
void AnnullaComando();

// The drawing command now starting at the undo operation now current: what it makes is
// found by that operation. True once the drawing command running has put a record into
// the drawing.
void SegnaOperazioneDisegno();
bool ComandoHaCreato();

// What a key (a Windows key code) does first at a step of a command: Esc ends the command
// through `termina`. True for Enter, the key that gives what was typed.
bool InvioOTermina(int tasto, void (*termina)());

// How a command of a higher layer ends when cancelled at step `passo` (above 0):
// `CancellaAnteprima` erases the preview it has on the image; `Concludi` finishes or drops
// the entity it was building, and is not called while the command is only suspended for a
// view change. Each returns true when it drew on the image; either may be left null. A
// command without an entry ends with the rubber band or selection window the core knows.
// `TogliMarche`, at any step but again not while suspended, clears the marks its picks left
// on entities, which another command would take for its own.
struct AnnullamentoComando {
    bool (*CancellaAnteprima)(int passo) = nullptr;
    bool (*Concludi)(int passo) = nullptr;
    void (*TogliMarche)() = nullptr;
};
void RegistraAnnullamentoComando(int comando, AnnullamentoComando annullamento);
