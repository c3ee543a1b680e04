/*
 * Composes e-mails for the desktop's mail program, either from given parts or around the current
 * drawing's file. The drawing version checks that there is a name, offers to save, checks the file
 * on disk, and only then passes it on as the single attachment.
 */
#include "cad/files/CADFunzioniInternet.h"

#include "cad/files/CADSalva.h"
#include "foundation/CADGlobali.h"
#include "foundation/FoglioCalcolo.h"
#include "foundation/Messaggi.h"
#include "platform/Interfaccia.h"
#include "platform/Traduzione.h"

#include <QFileInfo>

void InviaEMail(const QString& destinatario, const QString& oggetto, const QString& corpo,
                const QStringList& allegati) {
    QStringList argomenti{"--utf8", "--subject", oggetto, "--body", corpo};
    for (const QString& allegato : allegati)
        argomenti << "--attach" << allegato;
    // The recipient is the one argument without an option before it; a blank one is left out
    // rather than passed as an empty address.
    if (!destinatario.trimmed().isEmpty())
        argomenti << destinatario.trimmed();
    AvviaProgrammaEsterno("xdg-email", argomenti, StatoCAD.CartellaProgramma,
                          Traduci("Nessun programma di posta elettronica associato"));
}

void InviaDisegnoEMail(const QString& destinatario, const QString& programma) {
    if (StatoCAD.FileDisegno.trimmed().isEmpty()) {
        MostraMessaggio(Traduci("Il disegno da spedire non ha un nome! Usare prima la funzione "
                                "SALVA o APRI."),
                        MB_OK);
        return;
    }
    // What goes is the file on disk: the changes on screen first, when the user wants them.
    if (!ConfermaAbbandonoDisegno(true))
        return;
    // The path is taken and tested after the save, which may have just created the file. Being
    // absolute, it does not depend on the mail program's working folder.
    const QString file = QFileInfo(StatoCAD.FileDisegno.trimmed()).absoluteFilePath();
    if (!QFileInfo::exists(file)) {
        MostraMessaggio(TraduciFormato("Disegno %s non trovato!", {file}), MB_OK);
        return;
    }
    const QString nome = QFileInfo(file).fileName();
    InviaEMail(destinatario, TraduciFormato("E-Mail da %s", {programma}),
               TraduciFormato("Spett.le servizio di assistenza,\n"
                              "si allega il disegno %s realizzato con %s.\n"
                              "Cordiali saluti.",
                              {nome, programma}),
               {file});
}
