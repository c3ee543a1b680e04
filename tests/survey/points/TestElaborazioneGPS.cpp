// A base/rover processing run end to end: RTKLIB's rnx2rtkp (Debian rtklib) on RINEX written
// by tests/data/rinex_sintetico.py from known positions, the rover checked against PROJ's UTM
// of its true place; programs that fail, write nothing or are missing; the settings files.
#include "survey/points/PuntiGNSSLavoro.h"

#include "platform/FileIni.h"
#include "support/Ezdxf.h"
#include "support/ProgrammiEsterni.h"
#include "support/TabelleLavoro.h"

#include <QFile>
#include <QStandardPaths>

namespace {

class ElaborazioneGPSTest : public TestConTabelleLavoro {
  protected:
    void TearDown() override {
        PulisciFileElaborazione(false);
        TestConTabelleLavoro::TearDown();
    }

    // Writes the synthetic recordings into the jobs folder; the true base and rover X, Y, Z.
    std::vector<double> Registrazioni() {
        const QByteArray uscita =
            EseguiScriptDati("rinex_sintetico.py", {GlobaliLavoro.CartellaLavori});
        std::vector<double> numeri;
        for (const QByteArray& parte : uscita.simplified().split(' '))
            numeri.push_back(parte.toDouble());
        EXPECT_EQ(numeri.size(), 7u) << uscita.toStdString();
        QFile sta(GlobaliLavoro.CartellaLavori + "ROVER.STA");
        EXPECT_TRUE(sta.open(QIODevice::WriteOnly));
        sta.write("STA {\nID: \"P1\"\nDESC: palo\nGTIM: " +
                  QByteArray::number(numeri.at(6), 'f', 1) + "\nHI: 1.5\nENABLE: 1\n}\n");
        return numeri;
    }

    QString Percorso(const char* nome) const { return GlobaliLavoro.CartellaLavori + nome; }

    CoppiaRegistrazioniGPS Coppia(const std::vector<double>& vere) const {
        CoppiaRegistrazioniGPS c;
        c.Base = Percorso("BASE.OBS");
        c.Rover = Percorso("ROVER.OBS");
        c.NomeBase = "auto";
        c.PosizioneBase = QStringLiteral("%1;%2;%3")
                              .arg(vere[0], 0, 'f', 4)
                              .arg(vere[1], 0, 'f', 4)
                              .arg(vere[2], 0, 'f', 4);
        return c;
    }

    static DestinazionePuntiGPS Destinazione(bool svuota) {
        DestinazionePuntiGPS d;
        d.ColonnaModello = "QUOTA1";
        d.ColonnaNota = "NOTA1";
        d.ModoCoordinate = 2;
        d.SvuotaLavoro = svuota;
        return d;
    }

    // A program of the processing replaced by a script.
    void Programma(const char* chiave, const QString& percorso) {
        FileIni zov(FileImpostazioniRilievo());
        ASSERT_TRUE(zov.ScriviTesto("Programmi", chiave, percorso));
    }

    QString Script(const char* nome, const QByteArray& corpo) {
        const QString percorso = Percorso(nome);
        QFile file(percorso);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\n" + corpo + "\n");
        file.close();
        file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
        return percorso;
    }
};

} // namespace

TEST_F(ElaborazioneGPSTest, IlRoverCadeSullaSuaPosizioneVera) {
    if (QStandardPaths::findExecutable("rnx2rtkp").isEmpty())
        GTEST_SKIP() << "rnx2rtkp (Debian rtklib) non installato: ./zov lo installa";
    if (!NumpyPresente())
        GTEST_SKIP() << "python3-numpy non installato";
    const std::vector<double> vere = Registrazioni();
    ASSERT_EQ(vere.size(), 7u);
    ASSERT_TRUE(PreparaModuliElaborazione());
    OpzioniElaborazioneGPS opzioni;
    opzioni.SoloGPS = true;
    QStringList rapporto;
    ASSERT_TRUE(ElaboraFileGPS(Coppia(vere), Destinazione(false), opzioni, rapporto));
    EXPECT_TRUE(Ui.Messaggi.isEmpty()) << Ui.Messaggi.value(0).Testo.toStdString();

    const auto letti = RecordDaFuori(File(".vew"));
    ASSERT_EQ(letti.size(), 2);
    EXPECT_EQ(letti[0]["NUM"], "BASE");
    EXPECT_EQ(letti[1]["NUM"], "P1");
    EXPECT_EQ(letti[1]["NOTA1"], "palo");
    EXPECT_TRUE(letti[1]["DESCRIZION"].startsWith("1;7;")) << letti[1]["DESCRIZION"].toStdString();
    const std::vector<double> utm =
        Cs2cs({"+proj=geocent", "+datum=WGS84", "+to", "+proj=utm", "+zone=32", "+datum=WGS84"},
              vere[3], vere[4], vere[5]);
    ASSERT_GE(utm.size(), 2u);
    EXPECT_NEAR(letti[1]["EST"].toDouble(), utm[0], 0.01);
    EXPECT_NEAR(letti[1]["NORD"].toDouble(), utm[1], 0.01);
    ASSERT_GE(rapporto.size(), 4);
    EXPECT_TRUE(rapporto[3].startsWith("P1")) << rapporto[3].toStdString();

    // The single positions of the base average near its true place (no atmosphere in the
    // observations, the broadcast ionosphere model applied: a few metres).
    PosizioneMedia media;
    ASSERT_TRUE(CalcolaPosizioneMediaRegistrazione(Percorso("BASE.OBS"), false, opzioni, media));
    EXPECT_NEAR(media.Latitudine, 45.5, 1e-4);
    EXPECT_NEAR(media.Longitudine, 9.17, 1e-4);
}

TEST_F(ElaborazioneGPSTest, UnProgrammaCheFallisceNonToccaIlLavoro) {
    if (!NumpyPresente())
        GTEST_SKIP() << "python3-numpy non installato";
    const std::vector<double> vere = Registrazioni();
    ASSERT_EQ(vere.size(), 7u);
    Punti({{"A", 1, 1, {5}}});
    Triangoli({{"A", "A", "A"}});
    const struct {
        QString Programma;
        const char* Messaggio;
    } casi[] = {
        {Script("esce1.sh", "exit 1"), "terminato con un errore"},
        {Script("muto.sh", "exit 0"), "non ha scritto la soluzione"},
        {Percorso("manca.sh"), "non trovato: installare rtklib"},
    };
    for (const auto& caso : casi) {
        Programma("ElaboratoreGNSS", caso.Programma);
        const auto prima = ContenutoTabellePunti(File(""));
        Ui.Messaggi.clear();
        QStringList rapporto;
        EXPECT_FALSE(ElaboraFileGPS(Coppia(vere), Destinazione(true), {}, rapporto));
        EXPECT_EQ(ContenutoTabellePunti(File("")), prima) << caso.Programma.toStdString();
        ASSERT_EQ(Ui.Messaggi.size(), 1) << caso.Programma.toStdString();
        EXPECT_TRUE(Ui.Messaggi[0].Testo.contains(caso.Messaggio))
            << Ui.Messaggi[0].Testo.toStdString();
        EXPECT_TRUE(Ui.Messaggi[0].Testo.contains(caso.Programma))
            << Ui.Messaggi[0].Testo.toStdString();
        EXPECT_TRUE(rapporto.isEmpty());
    }
}

TEST_F(ElaborazioneGPSTest, FileDiImpostazioni) {
    // Converter: GPS only, approximate position 0, 0, 5, OEM input.
    QFile registrazione(Percorso("ROV0012.OEM"));
    ASSERT_TRUE(registrazione.open(QIODevice::WriteOnly));
    registrazione.close();
    FileRinex rinex;
    const double posizione[3] = {0, 0, 5};
    ASSERT_TRUE(ScriviImpostazioniConversione(Percorso("ROV0012.OEM"), 3, 3, posizione, rinex));
    QFile ini(StatoCAD.CartellaProgramma + "NBRAW2RNX.INI");
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    const QByteArray conversione = ini.readAll();
    for (const char* riga :
         {"\r\napppos0=0.000\r\napppos1=0.000\r\napppos2=5.000\r\n", "\r\nnavsys=3\r\n",
          "\r\nformat=3\r\n[OPT]\r\n", "\r\n[VERSION]\r\nProg=NBRaw2Rnx\r\nVersion=1.0 (1)\r\n"})
        EXPECT_TRUE(conversione.contains(riga)) << riga;
    EXPECT_TRUE(rinex.Osservazioni.endsWith("ROV0012.OEM.obs"));

    // Post-processor: the base navigation only as .NavX is copied, silently.
    for (const char* nome : {"B.obs", "B.NavX", "R.obs", "R.Nav"}) {
        QFile f(Percorso(nome));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x\n");
    }
    const struct {
        int Modo;
        const char* Ambres;
        const char* Debug;
    } modi[] = {{3, "\r\nambres=1\r\n", "\r\ndebugstatus=0\r\n"},
                {2, "\r\nambres=3\r\n", "\r\ndebugstatus=1\r\n"}};
    for (const auto& m : modi) {
        ImpostazioniElaborazione dati;
        dati.Base = Percorso("B.obs");
        dati.Rover = Percorso("R.obs");
        dati.Uscita = Percorso("J.POS");
        dati.Modo = m.Modo;
        dati.MascheraElevazione = 10;
        dati.TipoRiferimento = 2;
        dati.Riferimento[2] = 5;
        EXPECT_EQ(ScriviImpostazioniElaborazione(Percorso("J.SET"), dati), 0);
        QFile set(Percorso("J.SET"));
        ASSERT_TRUE(set.open(QIODevice::ReadOnly));
        const QByteArray testo = set.readAll();
        for (const char* riga :
             {m.Ambres, m.Debug, "\r\nelmask=10.00\r\nsnrmask=0.00\r\n", "\r\nfieldsep=\xA7\r\n",
              "\r\nrefpostype=2\r\nrefpos1=0.000\r\n"
              "refpos2=0.000\r\nrefpos3=5.000\r\n"})
            EXPECT_TRUE(testo.contains(riga)) << riga;
        EXPECT_TRUE(testo.startsWith("[SET]\r\ntimestart=0\r\n"));
        EXPECT_TRUE(
            testo.endsWith("\r\n[VIEWER]\r\ncolor1=0\r\ncolor2=16777215\r\nfontname=Courier "
                           "New\r\nfontsize=9\r\n"));
    }
    EXPECT_TRUE(QFile::exists(Percorso("B.Nav")));
    EXPECT_TRUE(Ui.Messaggi.isEmpty());

    // No rover observations: nothing written.
    ASSERT_TRUE(QFile::remove(Percorso("J.SET")));
    ImpostazioniElaborazione senzaRover;
    senzaRover.Base = Percorso("B.obs");
    senzaRover.Rover = Percorso("manca.obs");
    EXPECT_EQ(ScriviImpostazioniElaborazione(Percorso("J.SET"), senzaRover), 2);
    EXPECT_FALSE(QFile::exists(Percorso("J.SET")));
    ASSERT_EQ(Ui.Messaggi.size(), 1);
    EXPECT_TRUE(Ui.Messaggi[0].Testo.contains("File osservazioni della rover"));
}
