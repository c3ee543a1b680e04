#pragma once
// E-mail through the user's mail client: the message is composed with its recipient, subject,
// body and attachments and shown to the user, who sends it from the client.
#include <QString>
#include <QStringList>

// Hands the message to the desktop's mail composer (xdg-email) and returns at once; the
// attachments are full paths, in order. When the composer cannot start or refuses the
// message (a missing attachment, no mail client: "Nessun programma di posta elettronica
// associato"), a box captioned "Errore" says why.
void InviaEMail(const QString& destinatario, const QString& oggetto, const QString& corpo,
                const QStringList& allegati);

// Sends the current drawing's file to `destinatario` (the support service), the subject
// naming `programma`. A drawing without a name, or whose file is gone, is refused with a
// message; a modified one is saved first when the user agrees ("No" sends the file as last
// saved, "Annulla" sends nothing).
void InviaDisegnoEMail(const QString& destinatario, const QString& programma);
