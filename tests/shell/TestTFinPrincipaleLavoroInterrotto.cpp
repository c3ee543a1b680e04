// The start of the real main window, offscreen, on a current job that an interrupted change
// left behind: finished and told once, or, when its commit record is not ours, refused.
#include "platform/FileIni.h"
#include "platform/Interfaccia.h"
#include "platform/SostituzioneFile.h"
#include "support/Ambiente.h"
#include "support/Dialoghi.h"
#include "support/FinestraDiProva.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELTransazioneLavoro.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

class LavoroInterrottoTest : public TestConFinestra {
  protected:
    void SetUp() override {
        TestConFinestra::SetUp();
        FileIni(Cartella + "ZOV.ini").ScriviTesto("General", "Lavoro", "ESEMPIO");
    }
    QString Dati(const QString& nome) const { return Cartella + "Dati/" + nome; }
    void Scrivi(const QString& nome, const QByteArray& contenuto) const {
        QFile file(Dati(nome));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(contenuto);
    }
};

} // namespace

TEST_F(LavoroInterrottoTest, UnaRinumerazioneInterrottaSiCompletaAllAvvio) {
    // A change whose first rename failed once its record was written: the new lines wait
    // under their temporary name for the next opening.
    const QByteArray nuove = ContenutoFile(Dati("ESEMPIO.vet"));
    {
        TransazioneLavoro transazione("ESEMPIO", "Rinumerazione punti", Dati(QString()));
        transazione.AggiungiCopiaFile(Dati("ESEMPIO.vet"), Dati("ESEMPIO.vec"));
        ProgrammaGuasto(2);
        EXPECT_FALSE(transazione.Conferma());
        ProgrammaGuasto(0);
    }
    ASSERT_TRUE(QFile::exists(Dati("ESEMPIO.jnl")));
    QString testo;
    RispondiAlMessaggio(IDOK, &testo);
    Avvia();
    EXPECT_EQ(testo, "Il lavoro ESEMPIO aveva un'operazione interrotta (Rinumerazione punti): "
                     "è stata completata (ESEMPIO.vec: sostituita ora).");
    EXPECT_EQ(GlobaliLavoro.NomeLavoro, "ESEMPIO");
    EXPECT_EQ(ContenutoFile(Dati("ESEMPIO.vec")), nuove);
    EXPECT_EQ(
        QDir(Dati(QString())).entryList({"ESEMPIO.jnl", ".ESEMPIO*"}, QDir::Files | QDir::Hidden),
        QStringList());
}

TEST_F(LavoroInterrottoTest, UnRegistroNonNostroLasciaIlProgrammaSenzaLavoroCorrente) {
    Scrivi("ESEMPIO.jnl", "appunti del geometra\n");
    QString testo;
    RispondiAlMessaggio(IDOK, &testo);
    Avvia();
    EXPECT_TRUE(testo.startsWith("Il lavoro ESEMPIO ha un'operazione interrotta non "
                                 "riconosciuta: il file "))
        << testo.toStdString();
    EXPECT_EQ(GlobaliLavoro.NomeLavoro, "?");
    // Nothing is written over it, and the next start tries the job again.
    EXPECT_EQ(ContenutoFile(Dati("ESEMPIO.jnl")), "appunti del geometra\n");
    EXPECT_EQ(FileIni(Cartella + "ZOV.ini").LeggiTesto("General", "Lavoro"), "ESEMPIO");
}
