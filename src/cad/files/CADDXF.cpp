#include "cad/files/CADDXF.h"

#include "platform/Traduzione.h"

// The DXF reader and writer are not part of this edition yet: both refuse, so that no
// caller reports a drawing as saved or loaded when it was not.

bool ScriviFileDXF(const QString&, int, int, const std::array<int, 15>&, QString& errore) {
    errore = Traduci("scrittura DXF non ancora disponibile");
    return false;
}

bool LeggiFileDXF(int, const QString&, QString& errore) {
    errore = Traduci("lettura DXF non ancora disponibile");
    return false;
}
