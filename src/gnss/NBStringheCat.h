#pragma once
// Text helpers of the GNSS forms beside those of stringhe.h (EstraiCampo for the fields of
// "§"-separated grid cells, ContaCarattere, RipetiTesto): paths without their final slash.
#include <QString>

// The path trimmed and without one final "/"; the root folder "/" stays as it is.
QString TogliBarraFinale(const QString& percorso);
