/*
 * Lists a folder through a name mask and appends the entries that pass a letter filter to the
 * caller's variant list. Each entry is first turned into a string of attribute letters, which
 * decides whether it is taken and then travels with it in the item.
 */
#include "foundation/ElencoFile.h"

#include "foundation/VettoriVarianti.h"
#include "platform/Percorsi.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace {

// The attribute letters of an entry, in the order D R H A.
QString Attributi(const QFileInfo& voce) {
    const QString nome = voce.fileName();
    QString lettere;
    if (voce.isDir())
        lettere += u'D';
    if (!voce.permission(QFile::WriteOwner))
        lettere += u'R';
    if (nome.startsWith(u'.') && nome != QStringLiteral(".") && nome != QStringLiteral(".."))
        lettere += u'H';
    if (voce.isFile())
        lettere += u'A';
    return lettere;
}

// One shared letter is enough: filter "RH" takes a read-only file "RA" that isn't hidden, while an
// empty filter takes nothing.
bool VocePresa(const QString& filtro, const QString& attributi) {
    return filtro.contains(u'T') ||
           std::any_of(attributi.begin(), attributi.end(),
                       [&filtro](QChar lettera) { return filtro.contains(lettera); });
}

} // namespace

int ElencaFile(QVariant& lista, const QString& maschera, const QString& filtro) {
    if (ContaElementiVettore(lista) < 0)
        return -1;
    // Without a slash lastIndexOf gives -1, so the folder is empty and the whole mask is the name
    // pattern.
    const QString cartella = maschera.left(maschera.lastIndexOf(u'/') + 1);
    QString nomi = maschera.mid(cartella.size());
    if (nomi == QStringLiteral("*.*"))
        nomi = QStringLiteral("*");
    const QDir dir(cartella.isEmpty() ? QStringLiteral(".") : RisolviPercorso(cartella));
    const QFileInfoList voci = dir.entryInfoList(
        {nomi}, QDir::AllEntries | QDir::Hidden | QDir::System, QDir::Name | QDir::IgnoreCase);
    const QString lettere = filtro.toUpper();
    int aggiunte = 0;
    for (const QFileInfo& voce : voci) {
        const QString attributi = Attributi(voce);
        if (!VocePresa(lettere, attributi))
            continue;
        // The empty first element puts the fields at 1 to 4.
        AggiungiElementoVettore(lista,
                                QVariantList{QVariant(), cartella + voce.fileName(), attributi,
                                             voce.isDir() ? 0 : voce.size(), voce.lastModified()});
        ++aggiunte;
    }
    return aggiunte;
}
