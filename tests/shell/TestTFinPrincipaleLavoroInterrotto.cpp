// The start of the real main window, offscreen, on a current job that an interrupted change
// left behind: finished and told once, or, when its commit record is not ours, refused.
#include "platform/FileIni.h"
#include "platform/Interfaccia.h"
#include "support/Ambiente.h"
#include "support/Dialoghi.h"
#include "support/FinestraDiProva.h"
#include "survey/jobs/VELFunzioni.h"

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

QByteArray Impronta(const QByteArray& byte) {
    quint64 h = 14695981039346656037ULL;
    for (const char c : byte) {
        h ^= quint64(uchar(c));
        h *= 1099511628211ULL;
    }
    return QByteArray::number(h, 16).rightJustified(16, '0');
}

} // namespace

TEST_F(LavoroInterrottoTest, UnaRinumerazioneInterrottaSiCompletaAllAvvio) {
    // The new lines were in place under their temporary name when the program stopped.
    const QByteArray nuove = ContenutoFile(Dati("ESEMPIO.vet"));
    Scrivi(".ESEMPIO.vec.000abcd.tmp", nuove);
    const QByteArray registro = "ZOV LAVORO 1\nLAVORO ESEMPIO\nOPERAZIONE Rinumerazione punti\n"
                                "FILE .ESEMPIO.vec.000abcd.tmp\tESEMPIO.vec\n";
    Scrivi("ESEMPIO.jnl", registro + "FINE 1 " + Impronta(registro) + '\n');
    QString testo;
    RispondiAlMessaggio(IDOK, &testo);
    Avvia();
    EXPECT_EQ(testo, "Il lavoro ESEMPIO aveva un'operazione interrotta (Rinumerazione punti): "
                     "è stata completata.");
    EXPECT_EQ(GlobaliLavoro.NomeLavoro, "ESEMPIO");
    EXPECT_EQ(ContenutoFile(Dati("ESEMPIO.vec")), nuove);
    EXPECT_FALSE(QFile::exists(Dati("ESEMPIO.jnl")));
    EXPECT_FALSE(QFile::exists(Dati(".ESEMPIO.vec.000abcd.tmp")));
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
