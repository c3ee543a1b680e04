/*
 * Checks the sample job shipped with the program: that it is delivered once, and that its points,
 * lines and job list hold the expected data. The tables are read straight from the default folder,
 * not from the prepared copy.
 */
#include "platform/Percorsi.h"
#include "platform/Tabella.h"
#include "support/LavoroVuoto.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELModelli.h"

#include <QDir>
#include <QFile>

using LavoroEsempioTest = TestConLavori;

TEST_F(LavoroEsempioTest, IlLavoroDiEsempioSiApreConLeSueTabelle) {
    // The first start puts it in the jobs folder; a later start does not bring it back.
    const QString cartella = CartellaProgramma + "zov/";
    ASSERT_TRUE(PreparaCartellaProgramma(cartella));
    ASSERT_TRUE(QFile::exists(cartella + "Dati/ESEMPIO.VEW"));
    // Stands for a user deleting the sample; the second preparation must succeed and leave it
    // deleted.
    QFile::remove(cartella + "Dati/ESEMPIO.VEW");
    ASSERT_TRUE(PreparaCartellaProgramma(cartella));
    EXPECT_FALSE(QFile::exists(cartella + "Dati/ESEMPIO.VEW"));

    GlobaliLavoro.CartellaLavori = CartellaDefaultProgramma() + "Dati/";
    GlobaliLavoro.NomeLavoro = "ESEMPIO";
    Tabella punti;
    ASSERT_TRUE(punti.Apri(Lavori("ESEMPIO.VEW"))) << punti.Errore().toStdString();
    EXPECT_GT(punti.ContaRecord(), 300);
    int sconosciute = 0;
    for (int riga = 0; riga < punti.ContaRecord(); ++riga) {
        const double quota = punti.LeggiReale(riga, "QUOTA1");
        // Counts the points of unknown elevation, which are left out of the range check; exactly
        // one is expected.
        sconosciute += quota == QuotaSconosciuta;
        if (quota != QuotaSconosciuta) {
            EXPECT_GT(quota, 200);
            EXPECT_LT(quota, 240);
        }
        EXPECT_GT(punti.LeggiReale(riga, "EST"), 1500000);
    }
    EXPECT_EQ(sconosciute, 1);
    punti.Chiudi();
    EXPECT_EQ(LeggiModelliPunti(nullptr, "ESEMPIO"), QStringList{"QUOTA1"});

    Tabella linee;
    ASSERT_TRUE(linee.Apri(Lavori("ESEMPIO.vec")));
    QStringList tipi;
    for (int riga = 0; riga < linee.ContaRecord(); ++riga)
        tipi << linee.LeggiTesto(riga, "TPL");
    EXPECT_EQ(tipi.count("C"), 6); // the boundary closes on itself through the bank's ends
    EXPECT_EQ(tipi.count("D"), 3); // the foot of the bank

    Tabella archivio;
    // The job list shipped beside the sample must name this job and no other.
    ASSERT_TRUE(archivio.Apri(Lavori("DTMWORK.DBW")));
    ASSERT_EQ(archivio.ContaRecord(), 1);
    EXPECT_EQ(archivio.LeggiTesto(0, "NOME"), "ESEMPIO");
}
