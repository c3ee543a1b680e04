/*
 * Checks ElencaFile against a real folder whose files differ in size, case, extension and
 * permissions, with one subfolder beside them. The local helper elenca runs one mask and filter
 * and turns the resulting list into a map keyed by file name, from which the tests read attribute
 * letters, size and time.
 */
#include "foundation/ElencoFile.h"

#include "foundation/VettoriVarianti.h"
#include "support/Ambiente.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>

TEST_F(TestConCartella, ElencaFile) {
    const QString cartella = CartellaProgramma + "Disegni/";
    QDir().mkpath(cartella + "sotto");
    const auto scrivi = [&](const QString& nome, const QByteArray& dati) {
        QFile file(cartella + nome);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(dati);
    };
    scrivi("a.dxf", "12345");
    scrivi("B.DXF", "");
    scrivi("c.txt", "");
    scrivi(".nascosto.dxf", "");
    scrivi("r.dxf", "");
    // Without write permission the file is listed with the letter R, checked below as RA.
    QFile::setPermissions(cartella + "r.dxf", QFile::ReadOwner | QFile::ReadGroup);

    const auto elenca = [&](const QString& maschera, const QString& filtro) {
        QVariant lista;
        CreaVettore(lista);
        const int aggiunte = ElencaFile(lista, maschera, filtro);
        QMap<QString, QVariantList> voci;
        // Element 0 of the list is not an entry and is skipped. Each entry is itself a list with
        // the full path at index 1; the folder prefix is cut off to give the key.
        for (const QVariant& voce : lista.toList().mid(1))
            voci.insert(voce.toList().value(1).toString().mid(cartella.size()), voce.toList());
        // Two entries with the same path would collapse in the map, so this also catches
        // duplicates.
        EXPECT_EQ(aggiunte, voci.size());
        return voci;
    };

    const auto dxf = elenca(cartella + "*.dxf", "a");
    // QMap sorts keys by character code: the dot first, then capitals, then small letters. The
    // mask *.dxf also finds B.DXF, so case is ignored.
    EXPECT_EQ(dxf.keys(), QStringList({".nascosto.dxf", "B.DXF", "a.dxf", "r.dxf"}));
    EXPECT_EQ(dxf["a.dxf"].value(2), QVariant("A"));
    EXPECT_EQ(dxf["a.dxf"].value(3).toLongLong(), 5);
    EXPECT_EQ(dxf["a.dxf"].value(4).toDateTime(), QFileInfo(cartella + "a.dxf").lastModified());
    EXPECT_EQ(dxf["r.dxf"].value(2), QVariant("RA"));
    EXPECT_EQ(dxf[".nascosto.dxf"].value(2), QVariant("HA"));

    const auto tutti = elenca(cartella + "*.*", "T");
    EXPECT_EQ(tutti.keys(), QStringList({".", "..", ".nascosto.dxf", "B.DXF", "a.dxf", "c.txt",
                                         "r.dxf", "sotto"}));
    EXPECT_EQ(tutti["sotto"].value(2), QVariant("D"));
    EXPECT_EQ(tutti["sotto"].value(3).toLongLong(), 0);

    EXPECT_EQ(elenca(cartella + "*", "d").keys(), QStringList({".", "..", "sotto"}));
    // The letters of a filter add up: one file is hidden and the other read-only, and neither is
    // both.
    EXPECT_EQ(elenca(cartella + "*", "HR").keys(), QStringList({".nascosto.dxf", "r.dxf"}));
    EXPECT_TRUE(elenca(cartella + "*", "").isEmpty());
    EXPECT_TRUE(elenca(cartella + "manca/*", "T").isEmpty());

    QVariant nonLista = 3;
    EXPECT_EQ(ElencaFile(nonLista, cartella + "*", "T"), -1);
}
