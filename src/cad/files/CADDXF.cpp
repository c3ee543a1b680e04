#include "cad/files/CADDXF.h"

#include "platform/Traduzione.h"

// The DXF reader is not part of this edition yet: it refuses, so that no caller reports
// a drawing as loaded when it was not.

bool LeggiFileDXF(int, const QString&, QString& errore) {
    errore = Traduci("lettura DXF non ancora disponibile");
    return false;
}
