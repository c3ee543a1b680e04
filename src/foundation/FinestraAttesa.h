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
// The same actions on the second wait window, which shows the progress over a group of
// items while the first shows each item's work; it has no action 4 (its caption stays).
bool AggiornaFinestraAttesa2(int azione, int valore, const QString& messaggio,
                             char posizione = ' ');

// Esc typed since the last poll, and the user answered Yes to "Terminare l'operazione?".
bool InterruzioneConfermata();

// The wait window of one long operation, open for as long as the object lives and closed
// whatever way the operation ends. The gauge moves at every `passo`-th position, so that a
// walk of a large table costs few repaints.
class FaseAttesa {
  public:
    FaseAttesa(const QString& messaggio, int massimo, int passo = 10);
    ~FaseAttesa();
    FaseAttesa(const FaseAttesa&) = delete;
    FaseAttesa& operator=(const FaseAttesa&) = delete;

    void Avanza(int posizione) const;
    // The next stage of the operation: its message and a new gauge from 0.
    void Fase(const QString& messaggio, int massimo) const;

  private:
    int Passo;
};
