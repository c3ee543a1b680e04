/*
 * Verifies that tables written by the program can be read by a separate reader. A new job is
 * created, one point is stored, and LettoDaFuori returns for each file a list with the field line
 * first and the records after it. CampiDefiniti builds the expected field line from STRUCT.INF, so
 * the definitions are not repeated here.
 */
#include "platform/FileIni.h"
#include "platform/Percorsi.h"
#include "platform/Tabella.h"
#include "support/LavoroVuoto.h"
#include "support/LettoreDbf.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELLavori.h"
#include "survey/jobs/VELModelli.h"

#include <QFile>

namespace {

// The fields of a STRUCT.INF section as the reader prints them.
QString CampiDefiniti(const QString& sezione) {
    const FileIni strutture(CartellaDefaultProgramma() + "STRUCT.INF");
    QStringList campi;
    const int quanti = strutture.LeggiIntero(sezione, "Lenght", 0);
    for (int n = 1; n <= quanti; ++n) {
        const QStringList parti =
            strutture.LeggiTesto(sezione, "C" + QString::number(n)).split(',');
        // An empty key splits into one part and is skipped, as table creation skips it.
        if (parti.size() == 4)
            campi << QStringList{parti[0].trimmed().toUpper(), parti[1].trimmed().toUpper(),
                                 parti[2].trimmed(), parti[3].trimmed()}
                         .join(',');
    }
    return "CAMPI " + campi.join(';');
}

} // namespace

using LetturaEsternaTest = TestConLavori;

TEST_F(LetturaEsternaTest, LeTabelleDiUnLavoroSiLeggonoConUnAltroLettore) {
    ASSERT_TRUE(
        QFile::copy(CartellaDefaultProgramma() + "STRUCT.INF", CartellaProgramma + "STRUCT.INF"));
    QString percorso = Lavori("SCAVO1.VEW");
    ASSERT_EQ(CreaLavoro(nullptr, percorso), 0);
    {
        Tabella punti;
        ASSERT_TRUE(punti.Apri(percorso));
        const int riga = punti.Aggiungi();
        punti.ScriviTesto(riga, "NUM", "P1");
        punti.ScriviReale(riga, "EST", 1512345.678);
        punti.ScriviReale(riga, "NORD", 5034567.891);
        punti.ScriviReale(riga, "QUOTA1", 215.25);
        punti.ScriviTesto(riga, "NOTA1", QString::fromUtf8("città"));
        // Closed before the outside reader opens the file, since it sees only what is on disk.
        ASSERT_TRUE(punti.Chiudi());
    }
    const QMap<QString, QStringList> letto =
        LettoDaFuori({percorso, Lavori("SCAVO1.vec"), Lavori("SCAVO1.vet"), Lavori("DTMWORK.DBW")});
    ASSERT_EQ(letto.size(), 4);
    EXPECT_EQ(letto[percorso].value(0), CampiDefiniti("PUNTI"));
    // Unset fields print as nothing or as None, and 215.25 comes without the trailing zero of its
    // three decimals.
    EXPECT_EQ(letto[percorso].value(1),
              QString::fromUtf8("P1||1512345.678|5034567.891|215.25|città|None|||"));
    // Equality with a single line also proves that a new job starts with no lines and no
    // triangles.
    EXPECT_EQ(letto[Lavori("SCAVO1.vec")], QStringList{CampiDefiniti("CONTORNI")});
    EXPECT_EQ(letto[Lavori("SCAVO1.vet")], QStringList{CampiDefiniti("TRIANGOLI")});
    EXPECT_EQ(letto[Lavori("DTMWORK.DBW")].value(0), CampiDefiniti("GENERALE"));
    EXPECT_TRUE(letto[Lavori("DTMWORK.DBW")].value(1).startsWith("SCAVO1|"));
}
