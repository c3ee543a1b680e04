/*
 * Routes the boxes through UI(): errors and messages get a title built from the program's heading
 * and a clipped text, warnings and information pass title and text on whole, and the value request
 * works on a text copy of its default.
 */
#include "foundation/Messaggi.h"

#include "foundation/CADGlobali.h"
#include "platform/Traduzione.h"

namespace {

QString TitoloProgramma(const char* modello) {
    return TraduciFormato(QString::fromUtf8(modello), {StatoCAD.IntestazioneProgramma});
}

} // namespace

int MostraErrore(const QString& testo, unsigned flag) {
    return UI().MessageBox(TitoloProgramma("Errore %s"), testo.left(LunghezzaMassimaMessaggio),
                           flag);
}

int MostraMessaggio(const QString& testo, unsigned flag) {
    return UI().MessageBox(TitoloProgramma("Messaggio %s"), testo.left(LunghezzaMassimaMessaggio),
                           flag);
}

int MostraAvviso(const QString& titolo, const QString& testo) {
    return UI().MessageBox(titolo, testo, MB_OK | MB_ICONWARNING);
}

int MostraInformazione(const QString& titolo, const QString& testo) {
    return UI().MessageBox(titolo, testo, MB_OK | MB_ICONINFORMATION);
}

QVariant ChiediValore(const QString& titolo, const QString& richiesta,
                      const QVariant& predefinito) {
    QString valore = predefinito.toString();
    // Cancelling hands back the default with its own type, while confirming gives text: an integer
    // default of 5, confirmed as it stands, returns as "5".
    if (!UI().ChiediTesto(titolo, richiesta, valore, false))
        return predefinito;
    return QVariant(valore);
}
