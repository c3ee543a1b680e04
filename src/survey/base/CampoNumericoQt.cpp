/*
 * Checks a number field, using one file-wide flag to silence checks set off by its own focus
 * change.
 */
#include "survey/base/CampoNumericoQt.h"

#include "foundation/Messaggi.h"

#include <QLineEdit>

namespace {

bool FuocoInRitorno = false;

} // namespace

bool ControllaCampoNumerico(QLineEdit* campo, const QString& messaggio) {
    if (FuocoInRitorno)
        return true;
    bool numero = false;
    // Empty text fails the conversion too.
    campo->text().trimmed().toDouble(&numero);
    if (numero)
        return true;
    MostraMessaggio(messaggio, MB_OK | MB_ICONWARNING);
    FuocoInRitorno = true;
    campo->setFocus();
    FuocoInRitorno = false;
    return false;
}
