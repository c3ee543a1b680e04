#pragma once
// Object snap: the search that moves a clicked point onto a characteristic point of a
// nearby entity, the same search run for the marker that follows the pointer, the
// finders of each mode and the marker drawers.
#include <QString>
#include <functional>

// Marker kinds (TipoContrassegnoOsnap).
enum TipoContrassegnoOsnap : int {
    OsnapNodo = 0,
    OsnapFine = 1,
    OsnapMedio = 2,
    OsnapCentro = 3,
    OsnapIntersezione = 4,
    OsnapPerpendicolare = 5,
    OsnapTangente = 6,
    OsnapVicino = 7,
    OsnapTesto = 8,
    OsnapTratteggio = 9,
    OsnapNessuno = 10,
};

// Marker-search switches: the click search is never interrupted; the main window makes the
// marker search interruptible while it runs.
struct TStatoOsnap {
    bool OsnapNonInterrompibile = true;
    bool OsnapInterrotto = false;
};
extern TStatoOsnap StatoOsnap;

// Every finder: x, y, z written only when it takes a candidate; migliore is the distance of
// the candidate held (-1 none); true when a candidate is held on return.
using CercatoreOsnap = bool (*)(double& x, double& y, double& z, double pickX, double pickY,
                                double apertura, double& migliore);
bool CercaOsnapNodo(double& x, double& y, double& z, double pickX, double pickY, double apertura,
                    double& migliore);
bool CercaOsnapTesto(double& x, double& y, double& z, double pickX, double pickY, double apertura,
                     double& migliore);
bool CercaOsnapFine(double& x, double& y, double& z, double pickX, double pickY, double apertura,
                    double& migliore);
bool CercaOsnapMedio(double& x, double& y, double& z, double pickX, double pickY, double apertura,
                     double& migliore);
bool CercaOsnapCentro(double& x, double& y, double& z, double pickX, double pickY, double apertura,
                      double& migliore);
bool CercaOsnapVicino(double& x, double& y, double& z, double pickX, double pickY, double apertura,
                      double& migliore);
bool CercaOsnapIntersezione(double& x, double& y, double& z, double pickX, double pickY,
                            double apertura, double& migliore);
// The foot dropped from the point the running command accepted last (point slot 1).
bool CercaOsnapPerpendicolare(double& x, double& y, double& z, double pickX, double pickY,
                              double apertura, double& migliore);

// The aperture in world units: 4, 6 or 11 pixels by the aperture setting, else 0.
double CalcolaAperturaOsnap();

// Click search: the point of the nearest candidate over the modes set; without one the pick
// point at the default elevation. numeroPunti = points the command accepted (perpendicular
// only above 0; -1 never).
bool CercaPuntoOsnap(int numeroPunti, double& x, double& y, double& z, double pickX, double pickY);

// Marker search: the kind of the nearest candidate (OsnapNessuno for none) and its point in
// x, y, z; gives up on the remaining finders when the pointer moves meanwhile.
int CercaContrassegnoOsnap(int numeroPunti, double& x, double& y, double& z, double pickX,
                           double pickY);

// True (and latched in StatoOsnap) when the marker search should give way to a newer
// pointer move; always false while the search is not interruptible.
bool OsnapInterrottoDaMouse();
// Who tells whether the pointer moved since the marker search began; nullptr restores the
// default, which compares the screen position of the pointer.
// A hook for the tests, which script the pointer's movement through it.
void ImpostaVerificaMovimentoOsnap(std::function<bool()> verifica);
// Called by the main window as a marker search begins: the pointer position to compare with.
void IniziaRicercaContrassegno();

// The word shown after "Osnap: " for a marker kind.
QString NomeContrassegnoOsnap(int tipo);

// The marker and the grid sight, exclusive-or on the drawing image: drawn twice they vanish.
void DisegnaContrassegnoOsnap(int px, int py, int tipo);
void DisegnaMirinoPuntatore(int px, int py);
