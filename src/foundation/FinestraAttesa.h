#pragma once
// The wait window of long computations: one gauge and a message, driven by action codes.
// The window itself is drawn by the interface; this unit keeps what it shows.
#include <QString>

// Action codes of AggiornaFinestraAttesa.
constexpr int AttesaApri = 0;      // create or reuse, place, reset the gauge to `valore`
constexpr int AttesaMassimo = 1;   // new gauge maximum, progress back to 0
constexpr int AttesaMessaggio = 2; // new message, kept as given
constexpr int AttesaProgresso = 3; // progress, only forward
constexpr int AttesaTitolo = 4;    // new caption
constexpr int AttesaChiudi = 99;   // close and release

// Carries out one action; false for an unknown action, for an action on a window that
// does not exist, or when the interface failed. `posizione` 'B' (action 0 only) puts the
// window at the bottom of the screen instead of its centre.
bool AggiornaFinestraAttesa(int azione, int valore, const QString& messaggio, char posizione = ' ');
