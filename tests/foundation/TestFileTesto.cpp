/*
 * Checks that SalvaRighe replaces a file as a whole or not at all: a failed save returns false,
 * keeps the earlier bytes and leaves no extra Righe file beside it.
 */
#include "foundation/FileTesto.h"

#include "support/Ambiente.h"
#include "support/LimiteFile.h"

#include <QDir>
#include <QFile>

TEST_F(TestConCartella, SalvaRigheTuttoONienteAncheADiscoPieno) {
    const QString file = CartellaProgramma + "Righe.txt";
    ASSERT_TRUE(SalvaRighe(file, {"prima", "città"}));
    QFile letto(file);
    ASSERT_TRUE(letto.open(QIODevice::ReadOnly));
    // Each line ends in a single line feed, and the accented letter is the one byte E0, not a
    // two-byte UTF-8 sequence.
    EXPECT_EQ(letto.readAll(), "prima\ncitt\xE0\n");
    letto.close();

    // A file size limit cuts every write short, as a full disk does: the old file stays.
    const QStringList lunghe(50, QString(100, u'x'));
    // Both cases exceed the limit of 100: one line of 300 characters, and fifty lines that make 50
    // * 101 = 5050 bytes with their line feeds.
    for (const QStringList& righe : {QStringList{QString(300, u'y')}, lunghe}) {
        bool salvato = true;
        {
            const LimiteFile limite(100);
            ASSERT_TRUE(limite.Attivo);
            salvato = SalvaRighe(file, righe);
        }
        EXPECT_FALSE(salvato);
        ASSERT_TRUE(letto.open(QIODevice::ReadOnly));
        EXPECT_EQ(letto.readAll(), "prima\ncitt\xE0\n");
        letto.close();
        EXPECT_EQ(QDir(CartellaProgramma).entryList({"Righe*"}, QDir::Files | QDir::Hidden),
                  QStringList{"Righe.txt"});
    }
}
