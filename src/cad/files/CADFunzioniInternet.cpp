#include "cad/files/CADFunzioniInternet.h"

#include "foundation/CADGlobali.h"
#include "foundation/FoglioCalcolo.h"

void InviaEMail(const QString& destinatario, const QString& oggetto, const QString& corpo,
                const QStringList& allegati) {
    QStringList argomenti{"--utf8", "--subject", oggetto, "--body", corpo};
    for (const QString& allegato : allegati)
        argomenti << "--attach" << allegato;
    if (!destinatario.trimmed().isEmpty())
        argomenti << destinatario.trimmed();
    AvviaProgrammaEsterno("xdg-email", argomenti, StatoCAD.CartellaProgramma);
}
