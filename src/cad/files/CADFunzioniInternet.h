#pragma once
// E-mail through the user's mail client: the message is composed with its recipient, subject,
// body and attachments and shown to the user, who sends it from the client.
#include <QString>
#include <QStringList>

// Hands the message to the desktop's mail composer (xdg-email) and returns at once; the
// attachments are full paths, in order. When the composer cannot start or refuses the
// message (a missing attachment, no mail client), a box captioned "Errore" says why.
void InviaEMail(const QString& destinatario, const QString& oggetto, const QString& corpo,
                const QStringList& allegati);
