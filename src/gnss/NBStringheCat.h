#pragma once
// Text helpers of the GNSS forms: the fields of "§"-separated grid cells, counts of a
// character, repeated texts (stringhe.h: ContaCarattere, RipetiTesto) and paths without
// their final slash.
#include "foundation/stringhe.h"

#include <QString>

// The n-th field (from 1) of `testo` separated by `separatore` ("," when empty): empty beyond
// the last field and for n 0.
inline QString CampoTesto(const QString& testo, int n, const QString& separatore) {
    return EstraiCampo(testo, n, separatore);
}

// The path trimmed and without one final "/"; the root folder "/" stays as it is.
QString TogliBarraFinale(const QString& percorso);
