#include "foundation/FileTesto.h"

#include "platform/Codifica.h"

#include <QSaveFile>

bool SalvaRighe(const QString& nomeFile, const QStringList& righe) {
    QSaveFile file(nomeFile);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray testo =
        righe.isEmpty() ? QByteArray() : AWindows1252(righe.join(u'\n') + u'\n');
    // A write cut short (a full disk) is a failure: the save file would otherwise put the part
    // written in place of the old file and report success.
    if (file.write(testo) != testo.size() || !file.flush()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}
