/*
 * Hands out the corner for a plan and then takes back how far it reached, so each ProssimoPiano
 * needs one PianoPosato before the next corner is asked for.
 */
#include "survey/points/VELTavolaAffiancata.h"

#include <algorithm>

TavolaAffiancata::TavolaAffiancata(double distanza, int perRiga)
    : Distanza(distanza), PerRiga(std::max(perRiga, 1)) {}

void TavolaAffiancata::ProssimoPiano(double& xSinistra, double& yAlto) {
    X += Distanza;
    AltoPiano = Y;
    xSinistra = X;
    yAlto = Y;
}

void TavolaAffiancata::PianoPosato(double xDestra, double yBasso) {
    X = xDestra;
    BassoRiga = std::min({BassoRiga, yBasso, AltoPiano});
    if (++Posati % PerRiga == 0) {
        Posati = 0;
        X = 0;
        Y = BassoRiga - Distanza;
        BassoRiga = 0;
    } else {
        Y = AltoPiano;
    }
}
