#include "foundation/CADUcs.h"

#include "foundation/CADFunzioni.h"
#include "foundation/CADGlobali.h"

#include <cmath>
#include <numbers>

namespace {

bool Attivo(int direzione) {
    return StatoCAD.UcsAttivo && (direzione == UcsDaMondo || direzione == UcsAMondo);
}

// The stored rotation is in the user's angle unit: recomputed at every call so that a
// change of the angle settings is followed at once.
double Rotazione() {
    return ConvertiAngolo(AngoloUtenteAInterno, StatoCAD.UcsRotazione);
}

} // namespace

double TrasformaXUcs(int direzione, double x, double y) {
    if (!Attivo(direzione))
        return x;
    const double r = Rotazione();
    if (direzione == UcsDaMondo)
        return (std::cos(r) * (x - StatoCAD.UcsOrigineX) +
                std::sin(r) * (y - StatoCAD.UcsOrigineY)) /
               StatoCAD.UcsScalaX;
    return StatoCAD.UcsOrigineX + std::cos(r) * (StatoCAD.UcsScalaX * x) -
           std::sin(r) * (StatoCAD.UcsScalaY * y);
}

double TrasformaYUcs(int direzione, double x, double y) {
    if (!Attivo(direzione))
        return y;
    const double r = Rotazione();
    if (direzione == UcsDaMondo)
        return (std::cos(r) * (y - StatoCAD.UcsOrigineY) -
                std::sin(r) * (x - StatoCAD.UcsOrigineX)) /
               StatoCAD.UcsScalaY;
    return StatoCAD.UcsOrigineY + std::sin(r) * (StatoCAD.UcsScalaX * x) +
           std::cos(r) * (StatoCAD.UcsScalaY * y);
}

double TrasformaQuotaUcs(int direzione, double z) {
    if (!Attivo(direzione))
        return z;
    if (direzione == UcsDaMondo)
        return (z - StatoCAD.UcsOrigineZ) / StatoCAD.UcsScalaZ;
    return StatoCAD.UcsOrigineZ + z * StatoCAD.UcsScalaZ;
}

double TrasformaAngoloUcs(int direzione, double angolo) {
    if (!Attivo(direzione))
        return angolo;
    const double interno = ConvertiAngolo(AngoloUtenteAInterno, angolo);
    return ConvertiAngolo(AngoloInternoAUtente, TrasformaAngoloRadiantiUcs(direzione, interno));
}

double TrasformaAngoloRadiantiUcs(int direzione, double angolo) {
    if (!Attivo(direzione))
        return angolo;
    constexpr double giro = 2 * std::numbers::pi;
    double risultato = direzione == UcsDaMondo ? angolo - Rotazione() : angolo + Rotazione();
    if (risultato >= giro)
        risultato -= giro;
    else if (risultato < 0)
        risultato += giro;
    return risultato;
}

double ScalaLunghezzaXUcs(int direzione, double lunghezza) {
    if (!Attivo(direzione))
        return lunghezza;
    return direzione == UcsDaMondo ? lunghezza / StatoCAD.UcsScalaX
                                   : lunghezza * StatoCAD.UcsScalaX;
}

double QuotaPredefinitaPunto() {
    return StatoCAD.QuotaDefault + (StatoCAD.UcsAttivo ? StatoCAD.UcsOrigineZ : 0.0);
}
