// The steps that replace whole files, the failpoint that stops them, and the table written in
// two halves (Prepara, then adopted or dropped).
#include "platform/SostituzioneFile.h"
#include "platform/Tabella.h"
#include "support/Ambiente.h"
#include "support/LettoreDbf.h"
#include "support/ProcessoFiglio.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdlib>

namespace {

class SostituzioneFileTest : public TestConCartella {
  protected:
    void TearDown() override {
        ProgrammaGuasto(0);
        TestConCartella::TearDown();
    }

    QString Dati(const QString& nome) const { return CartellaProgramma + "Dati/" + nome; }

    // A table of points named as given.
    QString Punti(const QString& nome, const QStringList& nomi) {
        Tabella t;
        EXPECT_TRUE(t.Crea(Dati(nome), {{"NUM", 'C', 10, 0}, {"EST", 'N', 14, 4}}));
        for (const QString& n : nomi)
            EXPECT_TRUE(t.ScriviTesto(t.Aggiungi(), "NUM", n));
        EXPECT_TRUE(t.Chiudi());
        return Dati(nome);
    }

    QStringList File() const {
        return QDir(CartellaProgramma + "Dati").entryList(QDir::Files | QDir::Hidden);
    }

    static QStringList Nomi(const QString& file) { return RecordUnitiDaFuori(file, {"NUM"}, ""); }
};

} // namespace

TEST(SostituzioneFile, ITemporaneiSiRiconosconoDalNome) {
    const std::pair<const char*, const char*> casi[] = {
        {".CAVA.vew.0k3x9q2.tmp", "CAVA.vew"},
        {".CAVA_001.vez.zzzzzzz.tmp", "CAVA_001.vez"},
        {".DTMWORK.DBW.1234567.tmp", "DTMWORK.DBW"},
        {".GRANDE.VEW.wzctkp.tmp", "GRANDE.VEW"},       // earlier versions: unpadded
        {".GRANDE_001.vez.k3x9.tmp", "GRANDE_001.vez"}, // and as short as four
        {".CAVA.vew.0k3x9q2x.tmp", ""},                 // eight is none of ours
        {"CAVA.vew.0k3x9q2.tmp", ""},                   // not hidden
        {".CAVA.vew.0k3x9q2", ""},                      // no .tmp
        {".CAVA.vew.bak.tmp", ""},                      // too few letters and digits
        {".CAVA.vew.0K3X9Q2.tmp", ""},                  // upper case is not ours
        {".CAVA.vew.tmp~", ""},                         // the old kind of copy
        {"..0k3x9q2.tmp", ""},                          // stands for no file
    };
    for (const auto& [nome, destinazione] : casi)
        EXPECT_EQ(DestinazioneTemporaneo(nome), destinazione) << nome;
}

TEST_F(SostituzioneFileTest, UnTemporaneoNuovoSiRiconosceEdENascosto) {
    QString errore;
    const QString temporaneo = CreaFileTemporaneo(Dati("CAVA.vew"), errore);
    ASSERT_FALSE(temporaneo.isEmpty()) << errore.toStdString();
    EXPECT_EQ(DestinazioneTemporaneo(QFileInfo(temporaneo).fileName()), "CAVA.vew");
    EXPECT_EQ(QFileInfo(temporaneo).size(), 0);
}

TEST_F(SostituzioneFileTest, UnaRiscritturaFermataAOgniPassoLasciaIlFileComEra) {
    const QString file = Punti("CAVA.vew", {"1", "2"});
    const QByteArray prima = ContenutoFile(file);
    // A whole rewrite is two steps: the write of the temporary, its rename.
    for (int passo = 1; passo <= 2; ++passo) {
        Tabella t;
        ASSERT_TRUE(t.Apri(file));
        t.ScriviTesto(0, "NUM", "N1");
        ProgrammaGuasto(passo);
        EXPECT_FALSE(t.SalvaIntera()) << passo;
        EXPECT_TRUE(t.Errore().contains(TestoErrno(EIO))) << t.Errore().toStdString();
        t.Abbandona();
        EXPECT_EQ(ContenutoFile(file), prima) << passo;
        EXPECT_EQ(File(), QStringList{"CAVA.vew"}) << passo;
    }
    ProgrammaGuasto(0);
    Tabella t;
    ASSERT_TRUE(t.Apri(file));
    t.ScriviTesto(0, "NUM", "N1");
    EXPECT_TRUE(t.SalvaIntera());
    EXPECT_EQ(PassiFileEseguiti(), 2);
    // Saving records in place is a step too.
    t.ScriviTesto(1, "NUM", "N2");
    ProgrammaGuasto(1);
    EXPECT_FALSE(t.Salva());
    EXPECT_TRUE(t.Salva());
    t.Chiudi();
    EXPECT_EQ(Nomi(file), (QStringList{"N1", "N2"}));
}

TEST_F(SostituzioneFileTest, UnaTabellaPreparataVieneAdottataOScartata) {
    const QString file = Punti("CAVA.vew", {"1", "2"});
    const QByteArray prima = ContenutoFile(file);
    Tabella t;
    ASSERT_TRUE(t.Apri(file));
    t.ScriviTesto(0, "NUM", "A");
    const QString scartata = t.Prepara();
    ASSERT_FALSE(scartata.isEmpty()) << t.Errore().toStdString();
    EXPECT_EQ(ContenutoFile(file), prima);
    EXPECT_EQ(Nomi(scartata), (QStringList{"A", "2"}));
    t.ScartaPreparata();
    EXPECT_EQ(File(), QStringList{"CAVA.vew"});

    const QString preparata = t.Prepara();
    QString errore;
    ASSERT_TRUE(SostituisciFile(preparata, file, errore)) << errore.toStdString();
    t.AdottaPreparata();
    EXPECT_EQ(Nomi(file), (QStringList{"A", "2"}));
    // The table goes on with the new file, and holds it.
    EXPECT_TRUE(FileBloccato(file));
    t.ScriviTesto(1, "NUM", "B");
    EXPECT_TRUE(t.Chiudi());
    EXPECT_FALSE(FileBloccato(file));
    EXPECT_EQ(Nomi(file), (QStringList{"A", "B"}));
    EXPECT_EQ(File(), QStringList{"CAVA.vew"});

    // A copy, filtered, beside another file, which stays as it is until renamed over.
    const QString altro = Punti("ALTRO.vew", {"X"});
    ASSERT_TRUE(t.Apri(file));
    const QString copia = t.CopiaInTemporaneo(altro, "ALLTRIM(NUM) == \"B\"");
    ASSERT_FALSE(copia.isEmpty()) << t.Errore().toStdString();
    EXPECT_EQ(Nomi(altro), QStringList{"X"});
    EXPECT_EQ(Nomi(copia), QStringList{"B"});
    // A file another table holds is no destination.
    Tabella tenuta;
    ASSERT_TRUE(tenuta.Apri(altro));
    EXPECT_TRUE(t.CopiaInTemporaneo(altro).isEmpty());
    EXPECT_TRUE(t.Errore().contains("aperto")) << t.Errore().toStdString();
}

// The copy written while the table is filled is, byte for byte, the one written at its end, on
// both sides of a block: no record appended, fewer than a block, one, many, with records changed
// after they were sent and rows packed away since. Dropped, or failing at its end, it leaves
// nothing behind; a destination another table holds is refused.
TEST_F(SostituzioneFileTest, LaCopiaProgressivaEQuellaScrittaAllaFine) {
    struct Caso {
        int Righe, Blocco;
        bool Cambia, Compatta;
    };
    const Caso casi[] = {{0, 3, false, false},   {1, 3, false, false}, {2, 3, false, false},
                         {20, 3, true, false},   {20, 3, true, true},  {20, 1, true, true},
                         {20, 4096, true, false}};
    const QString destinazione = Dati("COPIA.vew");
    for (const Caso& c : casi) {
        SCOPED_TRACE(testing::Message()
                     << c.Righe << " righe a blocchi di " << c.Blocco
                     << (c.Cambia ? ", cambiate" : "") << (c.Compatta ? ", compattata" : ""));
        Tabella t;
        ASSERT_TRUE(t.Apri(Punti("CAVA.vew", {"A"})));
        CopiaProgressivaTabella copia(destinazione, c.Blocco);
        ASSERT_TRUE(copia.Inizia(t)) << copia.Errore().toStdString();
        for (int i = 0; i < c.Righe; ++i) {
            const int r = t.Aggiungi();
            t.ScriviTesto(r, "NUM", "P" + QString::number(i));
            t.ScriviReale(r, "EST", i * 1.25);
            copia.Segui(t);
        }
        if (c.Cambia) {
            t.ScriviTesto(1, "NUM", "CAMBIATO");
            t.ScriviReale(t.ContaRecord() - 1, "EST", -7);
        }
        if (c.Compatta) {
            t.Cancella(2);
            t.Cancella(5);
            ASSERT_TRUE(t.Compatta());
        }
        const QString attesa = t.CopiaInTemporaneo(destinazione);
        const QString scritta = copia.Concludi(t);
        ASSERT_FALSE(scritta.isEmpty()) << copia.Errore().toStdString();
        EXPECT_EQ(ContenutoFile(scritta), ContenutoFile(attesa));
        EXPECT_EQ(RecordUnitiDaFuori(scritta, {"NUM"}, "").size(), t.ContaRecord());
        QFile::remove(attesa);
        QFile::remove(scritta);
        EXPECT_TRUE(t.Chiudi());
        EXPECT_EQ(File(), QStringList{"CAVA.vew"});
    }
    Tabella t;
    ASSERT_TRUE(t.Apri(Dati("CAVA.vew")));
    {
        CopiaProgressivaTabella copia(destinazione, 2);
        ASSERT_TRUE(copia.Inizia(t)) << copia.Errore().toStdString();
        for (int i = 0; i < 9; ++i) {
            t.Aggiungi();
            copia.Segui(t);
        }
        EXPECT_EQ(File().size(), 2);
        ProgrammaGuasto(1);
        EXPECT_TRUE(copia.Concludi(t).isEmpty());
        EXPECT_TRUE(copia.Errore().contains("COPIA.vew")) << copia.Errore().toStdString();
        EXPECT_EQ(File(), QStringList{"CAVA.vew"});
        ASSERT_TRUE(copia.Inizia(t)) << copia.Errore().toStdString();
        for (int i = 0; i < 9; ++i) {
            t.Aggiungi();
            copia.Segui(t);
        }
    }
    EXPECT_EQ(File(), QStringList{"CAVA.vew"});
    const QString altro = Punti("ALTRO.vew", {"X"});
    Tabella tenuta;
    ASSERT_TRUE(tenuta.Apri(altro));
    CopiaProgressivaTabella copia(altro);
    EXPECT_FALSE(copia.Inizia(t));
    EXPECT_TRUE(copia.Concludi(t).isEmpty());
    EXPECT_TRUE(copia.Errore().contains("aperto")) << copia.Errore().toStdString();
    EXPECT_EQ(File(), (QStringList{"ALTRO.vew", "CAVA.vew"}));
    t.Abbandona();
}

TEST_F(SostituzioneFileTest, LaCopiaDiUnFileSiSostituisceInteraOPerNulla) {
    const QString sorgente = Punti("SORGENTE.vew", {"1", "2", "3"});
    const QString destinazione = Punti("CAVA.vew", {"9"});
    const QByteArray prima = ContenutoFile(destinazione);
    QString errore;
    ProgrammaGuasto(1);
    EXPECT_TRUE(CopiaInTemporaneo(sorgente, destinazione, errore).isEmpty());
    EXPECT_FALSE(errore.isEmpty());
    EXPECT_EQ(File(), (QStringList{"CAVA.vew", "SORGENTE.vew"}));
    const QString copia = CopiaInTemporaneo(sorgente, destinazione, errore);
    ASSERT_FALSE(copia.isEmpty()) << errore.toStdString();
    ProgrammaGuasto(1);
    EXPECT_FALSE(SostituisciFile(copia, destinazione, errore));
    EXPECT_EQ(ContenutoFile(destinazione), prima);
    ASSERT_TRUE(SostituisciFile(copia, destinazione, errore)) << errore.toStdString();
    EXPECT_EQ(ContenutoFile(destinazione), ContenutoFile(sorgente));
    EXPECT_EQ(File(), (QStringList{"CAVA.vew", "SORGENTE.vew"}));
}

TEST_F(SostituzioneFileTest, IlRegistroRestaBloccatoFinoAllaRimozione) {
    const QString percorso = Dati("CAVA.jnl");
    QString errore;
    {
        FileRegistro registro;
        ASSERT_TRUE(registro.Scrivi(percorso, "uno\n", errore)) << errore.toStdString();
        EXPECT_EQ(ContenutoFile(percorso), "uno\n");
        EXPECT_TRUE(FileBloccato(percorso));
        // One that exists is never written over.
        FileRegistro secondo;
        EXPECT_FALSE(secondo.Scrivi(percorso, "due\n", errore));
        EXPECT_EQ(ContenutoFile(percorso), "uno\n");
        ASSERT_TRUE(registro.Rimuovi(errore));
        EXPECT_FALSE(QFile::exists(percorso));
        ASSERT_TRUE(registro.Scrivi(percorso, "tre\n", errore));
    }
    // Left without removal: the file stays, free.
    EXPECT_EQ(ContenutoFile(percorso), "tre\n");
    EXPECT_FALSE(FileBloccato(percorso));
    // A failed write leaves nothing.
    QFile::remove(percorso);
    FileRegistro guasto;
    ProgrammaGuasto(1);
    EXPECT_FALSE(guasto.Scrivi(percorso, "quattro\n", errore));
    EXPECT_FALSE(QFile::exists(percorso));
}

TEST_F(SostituzioneFileTest, UnaUscitaProgrammataFermaIlProcessoPrimaDelPasso) {
    const QString file = Punti("CAVA.vew", {"1"});
    const QByteArray prima = ContenutoFile(file);
    for (int passo = 1; passo <= 3; ++passo) {
        const int esito = EseguiInFiglio([&] {
            Tabella t;
            t.Apri(file);
            t.ScriviTesto(0, "NUM", "N1");
            ProgrammaGuasto(passo, ModoGuasto::Uscita);
            t.SalvaIntera();
        });
        // Two steps: the third is never reached.
        EXPECT_EQ(esito, passo <= 2 ? CodiceUscitaGuasto : 0) << passo;
        EXPECT_EQ(Nomi(file), QStringList{passo <= 2 ? "1" : "N1"}) << passo;
        if (passo <= 2) {
            EXPECT_EQ(ContenutoFile(file), prima);
        }
    }
}

// A file moved into the temporary instead of copied: the same steps, the same end, the source
// gone only once it is the temporary; a failed step leaves the source where it was.
TEST_F(SostituzioneFileTest, UnFileSpostatoSiSostituisceInteroOPerNulla) {
    const QString destinazione = Punti("CAVA.vew", {"9"});
    const QByteArray prima = ContenutoFile(destinazione);
    const QString sorgente = Punti("SORGENTE.vew", {"1", "2", "3"});
    const QByteArray nuovo = ContenutoFile(sorgente);
    QString errore;
    ProgrammaGuasto(1);
    EXPECT_TRUE(SpostaInTemporaneo(sorgente, destinazione, errore).isEmpty());
    EXPECT_FALSE(errore.isEmpty());
    EXPECT_EQ(File(), (QStringList{"CAVA.vew", "SORGENTE.vew"}));
    EXPECT_EQ(ContenutoFile(sorgente), nuovo);
    errore.clear();
    const QString spostato = SpostaInTemporaneo(sorgente, destinazione, errore);
    ASSERT_FALSE(spostato.isEmpty()) << errore.toStdString();
    EXPECT_EQ(File(), (QStringList{QFileInfo(spostato).fileName(), "CAVA.vew"}));
    EXPECT_EQ(ContenutoFile(destinazione), prima);
    ASSERT_TRUE(SostituisciFile(spostato, destinazione, errore)) << errore.toStdString();
    EXPECT_EQ(ContenutoFile(destinazione), nuovo);
    EXPECT_EQ(File(), QStringList{"CAVA.vew"});
}

// Programs sharing a folder: each keeps its own mark there for as long as it runs. The folder
// is this program's alone only while no other running program's mark is in it; the mark a
// program left when it was killed is no longer held, and goes at the next look.
TEST_F(SostituzioneFileTest, IlSegnoDiUnProgrammaValeMentreVive) {
    const QString cartella = CartellaProgramma + "Condivisa/";
    ASSERT_TRUE(QDir().mkpath(cartella));
    const auto segni = [&] {
        return QDir(cartella).entryList({".zov-*.lck"}, QDir::Files | QDir::Hidden).size();
    };
    EXPECT_TRUE(SoloQuestoProgrammaNellaCartella(cartella));
    EXPECT_EQ(segni(), 1);
    {
        const PresenzaInCartella altro(cartella);
        ASSERT_TRUE(altro.Presente());
        EXPECT_EQ(segni(), 2);
        EXPECT_FALSE(SoloQuestoProgrammaNellaCartella(cartella));
        EXPECT_TRUE(QFileInfo::exists(altro.Percorso()));
    }
    EXPECT_EQ(segni(), 1);
    EXPECT_TRUE(SoloQuestoProgrammaNellaCartella(cartella));
    // Killed while its mark was there.
    ASSERT_EQ(EseguiInFiglio([&] {
                  new PresenzaInCartella(cartella);
                  std::_Exit(CodiceUscitaGuasto);
              }),
              CodiceUscitaGuasto);
    EXPECT_EQ(segni(), 2);
    EXPECT_TRUE(SoloQuestoProgrammaNellaCartella(cartella));
    EXPECT_EQ(segni(), 1);
    // The folder emptied under it: marked again.
    for (const QString& nome : QDir(cartella).entryList(QDir::Files | QDir::Hidden))
        QFile::remove(cartella + nome);
    EXPECT_TRUE(SoloQuestoProgrammaNellaCartella(cartella));
    EXPECT_EQ(segni(), 1);
}
