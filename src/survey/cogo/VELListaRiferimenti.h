#pragma once
// The job's two short lists of reference points, benchmarks ("caposaldi", `<job>_1.REF`) and
// stations ("stazioni", `<job>_2.REF`): a plain table each in the jobs folder, filled by
// clicking job points in the drawing while the list's window is open (command 830).
#include <QString>

class Tabella;

constexpr int ComandoListaRiferimenti = 830;
constexpr int ListaCaposaldi = 0;
constexpr int ListaStazioni = 1;

// `<jobs folder><job>_<tipo + 1>.REF`.
QString FileListaRiferimenti(const QString& lavoro, int tipo);

// Opens the list of the current job (made with NUM C 15, EST N 13.3, NORD N 13.3, QUOTA N 10.3
// when missing), closing the one open before. Refused with a message when no job is current
// or the file cannot be made or opened; false then, and no list is open.
bool ApriListaRiferimenti(int tipo);
// Closes the open list (nothing when none is).
void ChiudiListaRiferimenti();
// The open list; a closed table when none is.
Tabella& TabellaListaRiferimenti();

// The drawing click of command 830: the left button (0) snaps at the pixel and, when the
// snapped point lies on a job point (EST and NORD equal), appends its NUM, E, N and the snapped
// elevation to the open list; a click off every job point adds nothing and says nothing. Other
// buttons do nothing.
void ListaRiferimentiMouseDown(int x, int y, int pulsante);
// A blank row at `riga` of the open list, the rows from there moving one down; written at once.
bool InserisciRigaRiferimenti(int riga);
// The row deleted and the file packed at once.
bool EliminaRigaRiferimenti(int riga);

// What the window does after a click added a row (its grid reads the list again).
void ImpostaAvvisoRigaRiferimenti(void (*avviso)());
