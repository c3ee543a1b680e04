#pragma once
// Texts kept in the settings masked, so that a password is not read at a glance.
#include <QString>

// Direction 1 (any non-zero) masks a text for storage in the settings, 0 unmasks it; a text
// that is not a masked value unmasks to an empty text.
QString MascheraTesto(const QString& testo, int direzione);
