#pragma once
// Forms created when first needed and freed at once, under the hourglass.
#include "platform/Interfaccia.h"

// Creates the form when the variable is empty (an existing one is left as it is).
// False when the construction throws.
template <class T> bool CreaFinestra(T*& finestra) {
    UI().CursoreAttesa(true);
    bool riuscita = true;
    try {
        if (!finestra)
            finestra = new T();
    } catch (...) {
        riuscita = false;
    }
    UI().CursoreAttesa(false);
    return riuscita;
}

// Frees the form at once and empties the variable; nothing to do for an empty one.
template <class T> bool EliminaFinestra(T*& finestra) {
    UI().CursoreAttesa(true);
    bool riuscita = true;
    try {
        delete finestra;
        finestra = nullptr;
    } catch (...) {
        riuscita = false;
    }
    UI().CursoreAttesa(false);
    return riuscita;
}
