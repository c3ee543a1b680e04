#pragma once
// The rows of the command tables (CAD and survey) and how a row becomes a registry entry.
// Kept apart from the registry's own interface: only the units that register commands
// need it.

// One row of a command table. A row without a start procedure belongs to a command that
// is not built yet and only says so when run; a row with an object-snap word sets that word.
struct VoceComando {
    int Codice;
    const char* Descrizione; // caption before translation
    int Lista;               // image list and icon, -1 none
    int Indice;
    void (*Esegui)() = nullptr;
    bool SoloSenzaUcs = false;
    int ModiOsnap = -1;
};

#include <functional>

// Appends one entry to the registry, its caption translated.
void AggiungiComando(const VoceComando& voce);
// The same, started by `avvio` in place of the row's own procedure.
void AggiungiComando(const VoceComando& voce, std::function<void()> avvio);
