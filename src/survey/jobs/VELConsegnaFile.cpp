#include "survey/jobs/VELConsegnaFile.h"

#include "foundation/FoglioCalcolo.h"
#include "foundation/FunzioniVarie.h"
#include "platform/Codifica.h"
#include "platform/Interfaccia.h"
#include "platform/Percorsi.h"
#include "platform/Traduzione.h"
#include "print/REMain.h"
#include "survey/jobs/VARFinG.h"

#include <QSaveFile>

void ConsegnaFileStampa(const QString& file, const QStringList& righe, bool foglio,
                        const QString& domanda) {
    QSaveFile uscita(file);
    const bool scritto = uscita.open(QIODevice::WriteOnly) &&
                         uscita.write(AWindows1252(righe.join("\r\n") + "\r\n")) >= 0 &&
                         uscita.commit();
    if (!scritto) {
        MostraErrore(TraduciFormato("Impossibile scrivere il file %s", {file}) + "\n(" +
                         uscita.errorString() + ')',
                     MB_OK | MB_ICONERROR);
        return;
    }
    if (!foglio) {
        ApriFileEditor(file, QStringLiteral("Courier New"), false, true);
        return;
    }
    Clessidra clessidra;
    if (MostraMessaggioDomanda(domanda, 4) == IDYES)
        ApriFoglioCalcolo(RisolviPercorso(file));
}
