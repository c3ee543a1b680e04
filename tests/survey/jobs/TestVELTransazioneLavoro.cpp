// A job's tables change together: the commit routine on its own (every step failing in turn),
// the recovery of what an interrupted change left (records whole, cut short, foreign, a rename
// that fails again, temporaries without a record), the operations that go through the routine
// stopped at each of their file steps in a child process (the section group's operations
// among them), and the job check that sees every broken reference: names of points that do
// not exist or are deleted, register rows naming missing sections.
#include "survey/jobs/VELTransazioneLavoro.h"

#include "foundation/CADGlobali.h"
#include "platform/FileIni.h"
#include "platform/Interfaccia.h"
#include "platform/Percorsi.h"
#include "platform/SostituzioneFile.h"
#include "platform/Tabella.h"
#include "support/ProcessoFiglio.h"
#include "support/ProgrammiEsterni.h"
#include "support/TabelleLavoro.h"
#include "survey/jobs/FunzioniDBase.h"
#include "survey/jobs/VELImpostaLavoro.h"
#include "survey/jobs/VELLavori.h"
#include "survey/jobs/VELModelli.h"
#include "survey/jobs/VELVerificaLavori.h"
#include "survey/points/VELEditaInputPunti.h"
#include "survey/points/VELEditaInputPuntiAscii.h"
#include "survey/points/VELIndicizzaGeneraAsciiPunti.h"
#include "survey/sections/TabelleSezioni.h"
#include "survey/sections/creators/VELSezioniCreaDaTriangoliConLinee.h"
#include "survey/sections/group/VELEditaInputGruppoSez.h"
#include "survey/sections/store/VELSezioniNuove.h"

#include <QDir>
#include <QFile>

#include <cstdlib>
#include <functional>
#include <optional>

#include <sys/file.h>

namespace {

using FileCartella = QMap<QString, QByteArray>;

class TransazioneLavoroTest : public TestConLavori {
  protected:
    void SetUp() override {
        TestConLavori::SetUp();
        CopiaStruttura();
        CopiaLavoroEsempio();
        ASSERT_TRUE(
            QFile::copy(CartellaDefaultProgramma() + "Dati/DTMWORK.DBW", Lavori("DTMWORK.DBW")));
        for (const QString& file : QDir(GlobaliLavoro.CartellaLavori).entryList(QDir::Files))
            QFile::setPermissions(Lavori(file), QFile::ReadOwner | QFile::WriteOwner);
    }
    void TearDown() override {
        ProgrammaGuasto(0);
        ImpostaSincronizzazione(true);
        TestConLavori::TearDown();
    }

    FileCartella Cartella() const { return ContenutoCartella(GlobaliLavoro.CartellaLavori); }

    // The jobs folder made to hold exactly these files, and the temporary folder emptied.
    void Ripristina(const FileCartella& stato) const {
        RipristinaCartella(GlobaliLavoro.CartellaLavori, stato);
        const QDir temporanea(StatoCAD.CartellaTemporanea);
        for (const QString& nome : temporanea.entryList(QDir::Files | QDir::Hidden))
            QFile::remove(temporanea.filePath(nome));
    }

    // Stops `operazione`, run in a child process, at each of its file steps in the jobs folder
    // in turn (a stop at a step on a scratch file leaves the jobs folder as a stop at the next
    // of these does), and reopens the job after each stop: every file of the jobs folder must
    // then be as before the operation or as after a complete run, never a mixture, and the
    // user told which. The number of steps.
    int InterrompiAOgniPasso(const std::function<void()>& operazione) {
        ImpostaSincronizzazione(false);
        const FileCartella prima = Cartella();
        EXPECT_EQ(EseguiInFiglio(operazione), 0);
        const FileCartella dopo = Cartella();
        EXPECT_NE(dopo, prima);
        for (const QString& nome : dopo.keys())
            EXPECT_TRUE(DestinazioneTemporaneo(nome).isEmpty() && !nome.endsWith(".jnl"))
                << nome.toStdString();
        int passo = 1;
        for (;; ++passo) {
            Ripristina(prima);
            const int esito = EseguiInFiglio([&] {
                ProgrammaGuasto(passo, ModoGuasto::Uscita, GlobaliLavoro.CartellaLavori);
                operazione();
            });
            if (esito == 0)
                break;
            if (esito != CodiceUscitaGuasto) {
                ADD_FAILURE() << "passo " << passo << ": uscita " << esito;
                break;
            }
            const bool registrata = QFile::exists(Esempio(".jnl"));
            Ui.Messaggi.clear();
            EXPECT_TRUE(RecuperaLavoro("ESEMPIO")) << passo;
            const FileCartella ora = Cartella();
            const QString detto = Testi().join('\n');
            // Said once, and always when the change had begun to replace tables.
            EXPECT_LE(Ui.Messaggi.size(), 1) << passo;
            EXPECT_TRUE(!registrata || !detto.isEmpty()) << passo;
            if (ora == dopo) {
                EXPECT_TRUE(detto.contains("è stata completata")) << passo;
            } else {
                EXPECT_EQ(DifferenzeCartella(ora, prima), QStringList()) << "passo " << passo;
                EXPECT_FALSE(detto.contains("completata")) << passo;
                EXPECT_TRUE(detto.isEmpty() || detto.contains("è stata annullata"))
                    << detto.toStdString();
            }
        }
        Ripristina(dopo);
        return passo - 1;
    }

    static QString Esempio(const char* estensione) {
        return RisolviPercorso(GlobaliLavoro.CartellaLavori + "ESEMPIO" + estensione);
    }

    // A small job CAVA of two tables, each with the names given.
    void DueTabelle(const QStringList& punti, const QStringList& triangoli) const {
        for (const auto& [estensione, nomi] :
             {std::pair{".vew", punti}, std::pair{".vet", triangoli}}) {
            Tabella t;
            ASSERT_TRUE(t.Crea(Lavori(QString("CAVA") + estensione), {{"NUM", 'C', 10, 0}}));
            for (const QString& nome : nomi)
                t.ScriviTesto(t.Aggiungi(), "NUM", nome);
            ASSERT_TRUE(t.Chiudi());
        }
    }

    // Three sections of ESEMPIO in its register, the last two the temporary ones of a cut
    // ("**", DISTANZA -1); each with an unknown elevation at both ends.
    static void SezioniEsempio() {
        const double u = QuotaSconosciuta;
        Tabella registro;
        ASSERT_TRUE(registro.Apri(Esempio(".veg")));
        for (int i = 1; i <= 3; ++i) {
            const QString nome = QStringLiteral("ESEMPIO_00") + QString::number(i);
            ScriviRigheSezione(
                nome, {{"A", 0, 0, 0, {u}}, {"B", 10, 0, 10, {2}}, {"C", 25, 0, 25, {u}}}, 1);
            const int r = registro.Aggiungi();
            ASSERT_TRUE(registro.ScriviTesto(r, "SEZIONE", nome + ".vez"));
            ASSERT_TRUE(registro.ScriviTesto(r, "ORIGINE", i == 1 ? "A1" : "**"));
            ASSERT_TRUE(registro.ScriviReale(r, "DISTANZA", i == 1 ? 0 : -1));
        }
        ASSERT_TRUE(registro.Chiudi());
    }

    void ScriviRegistro(const QByteArray& testo) const {
        QFile file(Lavori("CAVA.jnl"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(testo);
    }

    // The opening of the job over the record just written, whose last table is to become
    // "nuova vet" with the points table already replaced: completed, or refused saying
    // `rifiuto` with the folder as it was. The record and the temporaries are taken away after.
    void RecuperoDelRegistro(const char* caso, bool completato, const QByteArray& vecchia,
                             const QString& rifiuto) {
        const FileCartella prima = Cartella();
        Ui.Messaggi.clear();
        EXPECT_EQ(RecuperaLavoro("CAVA"), completato) << caso;
        EXPECT_EQ(Testi().size(), 1) << caso;
        const QString detto = Testi().value(0);
        if (completato) {
            EXPECT_EQ(ContenutoFile(Lavori("CAVA.vet")), "nuova vet") << caso;
            EXPECT_TRUE(detto.endsWith("è stata completata (CAVA.vew: era già sostituita; "
                                       "CAVA.vet: sostituita ora)."))
                << caso << ": " << detto.toStdString();
        } else {
            EXPECT_EQ(Cartella(), prima) << caso;
            EXPECT_EQ(ContenutoFile(Lavori("CAVA.vet")), vecchia) << caso;
            EXPECT_TRUE(detto.contains(rifiuto)) << caso << ": " << detto.toStdString();
        }
        for (const QString& nome :
             QDir(GlobaliLavoro.CartellaLavori)
                 .entryList({".CAVA*", "CAVA.jnl"}, QDir::Files | QDir::Hidden))
            QFile::remove(Lavori(nome));
    }
};

// FNV-1a 64 as the record's last line carries it, and the tables' lines of its second version.
QByteArray Impronta(const QByteArray& byte) {
    quint64 h = 14695981039346656037ULL;
    for (const char c : byte) {
        h ^= quint64(uchar(c));
        h *= 1099511628211ULL;
    }
    return QByteArray::number(h, 16).rightJustified(16, '0');
}

// XXH64 of a file as xxHash's own program gives it, the tables' fingerprint in the third
// version of the record.
QByteArray ImprontaXxh64(const QString& file) {
    bool ok = false;
    const QString uscita = EseguiEsterno("xxh64sum", {file}, &ok);
    EXPECT_TRUE(ok) << "xxh64sum (Debian xxhash) " << file.toStdString();
    return uscita.section(' ', 0, 0).toLatin1();
}

QByteArray RegistroIntero(const QByteArray& righe, int file, const QByteArray& lavoro = "CAVA",
                          int versione = 1) {
    const QByteArray testo = "ZOV LAVORO " + QByteArray::number(versione) + "\nLAVORO " + lavoro +
                             "\nOPERAZIONE Prova\n" + righe;
    return testo + "FINE " + QByteArray::number(file) + ' ' + Impronta(testo) + '\n';
}

} // namespace

TEST_F(TransazioneLavoroTest, OgniPassoCheFallisceLasciaLeTabellePrimaODopo) {
    ImpostaSincronizzazione(false);
    const auto cambia = [](Tabella& t, const QString& nome) {
        for (int r = 0; r < t.ContaRecord(); ++r)
            t.ScriviTesto(r, "NUM", nome + QString::number(r));
    };
    DueTabelle({"1", "2"}, {"1"});
    const FileCartella prima = Cartella();
    FileCartella dopo;
    // The announcement of the change, the two tables written, the record, the announcement
    // removed, two renames, the record removed: eight steps. The ninth is never reached: that
    // run gives the tables as a whole change leaves them. A record that cannot be removed
    // leaves the change to the next opening like a failed rename: one left behind would refuse
    // the job once its tables changed again.
    for (int passo = 9; passo >= 1; --passo) {
        Ripristina(prima);
        Tabella punti, triangoli;
        ASSERT_TRUE(punti.Apri(Lavori("CAVA.vew")));
        ASSERT_TRUE(triangoli.Apri(Lavori("CAVA.vet")));
        cambia(punti, "P");
        cambia(triangoli, "P");
        ProgrammaGuasto(passo);
        bool confermata = false;
        {
            TransazioneLavoro transazione("CAVA", "Prova");
            transazione.Aggiungi(punti);
            transazione.Aggiungi(triangoli);
            confermata = transazione.Conferma();
            EXPECT_EQ(confermata, passo >= 9) << passo << transazione.Errore().toStdString();
        }
        ProgrammaGuasto(0);
        // Before the record the tables stay open with what they were given; after it they
        // are let go, and the change is finished at the next opening.
        EXPECT_EQ(punti.Aperta(), passo <= 4 || passo >= 9) << passo;
        if (passo <= 4) {
            EXPECT_EQ(punti.LeggiTesto(1, "NUM"), "P1");
            EXPECT_EQ(Cartella(), prima) << passo;
        }
        punti.Abbandona();
        triangoli.Abbandona();
        Ui.Messaggi.clear();
        EXPECT_TRUE(RecuperaLavoro("CAVA"));
        EXPECT_EQ(!Testi().isEmpty(), passo >= 5 && passo <= 8) << passo;
        if (passo == 9) {
            dopo = Cartella();
            EXPECT_EQ(RecordUnitiDaFuori(Lavori("CAVA.vew"), {"NUM"}, ""),
                      QStringList({"P0", "P1"}));
            EXPECT_EQ(DifferenzeCartella(dopo, prima), QStringList({"CAVA.vet", "CAVA.vew"}));
        }
        EXPECT_EQ(DifferenzeCartella(Cartella(), passo <= 4 ? prima : dopo), QStringList())
            << passo;
    }
}

TEST_F(TransazioneLavoroTest, IlRegistroElencaIFileDaRinominareEPoiSparisce) {
    DueTabelle({"1"}, {"1"});
    // What the record says, seen from a step that stops the commit after writing it (the
    // removal of the change's announcement, which the record makes needless).
    const int esito = EseguiInFiglio([&] {
        ProgrammaGuasto(4, ModoGuasto::Uscita);
        TransazioneLavoro t("CAVA", "Rinumerazione punti");
        t.AggiungiCopiaFile(Lavori("CAVA.vet"), Lavori("CAVA.ver"));
        t.Conferma();
    });
    ASSERT_EQ(esito, CodiceUscitaGuasto);
    const QStringList righe = QString::fromUtf8(ContenutoFile(Lavori("CAVA.jnl"))).split('\n');
    ASSERT_EQ(righe.size(), 6);
    EXPECT_EQ(righe.mid(0, 3),
              (QStringList{"ZOV LAVORO 3", "LAVORO CAVA", "OPERAZIONE Rinumerazione punti"}));
    // The temporary, the table, the fingerprint of what the table is to hold.
    EXPECT_TRUE(righe[3].startsWith("FILE .CAVA.ver.") &&
                righe[3].endsWith(".tmp\tCAVA.ver\t" +
                                  QString::fromLatin1(ImprontaXxh64(Lavori("CAVA.vet")))))
        << righe[3].toStdString();
    EXPECT_TRUE(righe[4].startsWith("FINE 1 "));
    EXPECT_EQ(ContenutoFile(Lavori("CAVA.opr")),
              "ZOV OPERAZIONE 1\nLAVORO CAVA\nOPERAZIONE Rinumerazione punti\n");
    ASSERT_TRUE(RecuperaLavoro("CAVA"));
    EXPECT_FALSE(QFile::exists(Lavori("CAVA.opr")));
    EXPECT_EQ(Testi(), QStringList{"Il lavoro CAVA aveva un'operazione interrotta (Rinumerazione "
                                   "punti): è stata completata (CAVA.ver: sostituita ora)."});
    EXPECT_EQ(ContenutoFile(Lavori("CAVA.ver")), ContenutoFile(Lavori("CAVA.vet")));
    // Only files of the job's folder, and each once: anything else spoils the whole change.
    for (const QString& altro : {CartellaProgramma + "X.vep", Lavori("CAVA.vep")}) {
        TransazioneLavoro t("CAVA", "Prova");
        ASSERT_TRUE(t.AggiungiCopiaFile(Lavori("CAVA.vet"), Lavori("CAVA.vep")));
        EXPECT_FALSE(t.AggiungiCopiaFile(Lavori("CAVA.vet"), altro));
        EXPECT_FALSE(t.Conferma());
        EXPECT_FALSE(QFile::exists(Lavori("CAVA.vep")));
    }
    // The commit leaves nothing but the tables; the table goes on with its new file.
    Tabella punti;
    ASSERT_TRUE(punti.Apri(Lavori("CAVA.vew")));
    punti.ScriviTesto(0, "NUM", "N1");
    TransazioneLavoro transazione("CAVA", "Prova");
    ASSERT_TRUE(transazione.Aggiungi(punti));
    ASSERT_TRUE(transazione.AggiungiCopiaFile(Lavori("CAVA.vet"), Lavori("CAVA.vep")));
    ASSERT_TRUE(transazione.Conferma()) << transazione.Errore().toStdString();
    EXPECT_TRUE(punti.Aperta());
    EXPECT_TRUE(FileBloccato(Lavori("CAVA.vew")));
    EXPECT_EQ(QDir(GlobaliLavoro.CartellaLavori)
                  .entryList({"CAVA*", ".CAVA*"}, QDir::Files | QDir::Hidden),
              (QStringList{"CAVA.vep", "CAVA.ver", "CAVA.vet", "CAVA.vew"}));
    punti.Chiudi();
    EXPECT_EQ(RecordUnitiDaFuori(Lavori("CAVA.vew"), {"NUM"}, ""), QStringList{"N1"});
}

TEST_F(TransazioneLavoroTest, UnRegistroInteroSiCompletaUnoTroncatoSiAnnulla) {
    DueTabelle({"1"}, {"1"});
    const QByteArray vecchia = ContenutoFile(Lavori("CAVA.vet"));
    const QByteArray nuova = ContenutoFile(Lavori("CAVA.vew"));
    const QString temporaneo = ".CAVA.vet.0000abc.tmp";
    const QByteArray riga = "FILE " + temporaneo.toUtf8() + "\tCAVA.vet\n";
    const QByteArray intero = RegistroIntero(riga, 1);
    struct Caso {
        const char* Nome;
        QByteArray Registro;
        bool Completato;
    };
    const Caso casi[] = {
        {"intero", intero, true},
        {"senza l'ultima riga", intero.left(intero.lastIndexOf("FINE")), false},
        {"tagliato a metà", intero.left(intero.size() - 3), false},
        {"con un byte cambiato", QByteArray(intero).replace("Prova", "Prove"), false},
        {"tagliato nell'intestazione", "ZOV LAV", false},
        {"vuoto", "", false},
    };
    for (const Caso& caso : casi) {
        QFile::remove(Lavori("CAVA.vet"));
        QFile::copy(Lavori("CAVA.vew"), Lavori(temporaneo));
        {
            QFile file(Lavori("CAVA.vet"));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(vecchia);
        }
        ScriviRegistro(caso.Registro);
        Ui.Messaggi.clear();
        EXPECT_TRUE(RecuperaLavoro("CAVA")) << caso.Nome;
        EXPECT_EQ(ContenutoFile(Lavori("CAVA.vet")), caso.Completato ? nuova : vecchia)
            << caso.Nome;
        ASSERT_EQ(Testi().size(), 1) << caso.Nome;
        EXPECT_TRUE(Testi()[0].contains(caso.Completato ? "è stata completata"
                                                        : "è stata annullata, le tabelle sono "
                                                          "rimaste com'erano"))
            << caso.Nome << Testi()[0].toStdString();
        EXPECT_EQ(QDir(GlobaliLavoro.CartellaLavori)
                      .entryList({"CAVA*", ".CAVA*"}, QDir::Files | QDir::Hidden),
                  (QStringList{"CAVA.vet", "CAVA.vew"}))
            << caso.Nome;
    }
}

TEST_F(TransazioneLavoroTest, UnRegistroNonNostroRestaEIlLavoroNonDiventaCorrente) {
    DueTabelle({"1"}, {"1"});
    const QByteArray altroFile = "FILE .CAVA.vet.0000abc.tmp\t../CAVA.vet\n";
    const std::pair<const char*, QByteArray> casi[] = {
        {"testo qualsiasi", "appunti del geometra\n"},
        {"un file fuori dalla cartella", RegistroIntero(altroFile, 1)},
        {"un file che non è un temporaneo", RegistroIntero("FILE CAVA.vew\tCAVA.vet\n", 1)},
        {"di un altro lavoro", RegistroIntero("", 0, "ALTRO")},
    };
    GlobaliLavoro.NomeLavoro = "ESEMPIO";
    for (const auto& [nome, registro] : casi) {
        ScriviRegistro(registro);
        const FileCartella prima = Cartella();
        Ui.Messaggi.clear();
        EXPECT_FALSE(ImpostaLavoroCorrente("CAVA")) << nome;
        EXPECT_EQ(GlobaliLavoro.NomeLavoro, "ESEMPIO") << nome;
        EXPECT_EQ(Cartella(), prima) << nome;
        ASSERT_EQ(Testi().size(), 1) << nome;
        // Another job's record is ours all the same: the user is told whose it is.
        const QString motivo =
            QString(nome) == "di un altro lavoro"
                ? " è il registro delle operazioni del lavoro ALTRO, non di questo; spostarlo "
                  "nella cartella del suo lavoro o rinominarlo, poi aprire di nuovo il lavoro"
                : " non è un registro delle operazioni di questo programma";
        EXPECT_EQ(Testi()[0], "Il lavoro CAVA ha un'operazione interrotta non riconosciuta: il "
                              "file " +
                                  RisolviPercorso(Lavori("CAVA.jnl")) + motivo)
            << nome;
        // Nor can any change of the job begin over it.
        Tabella punti;
        ASSERT_TRUE(punti.Apri(Lavori("CAVA.vew")));
        TransazioneLavoro transazione("CAVA", "Prova");
        transazione.Aggiungi(punti);
        EXPECT_FALSE(transazione.Conferma()) << nome;
        EXPECT_EQ(ContenutoFile(Lavori("CAVA.jnl")), registro) << nome;
    }
}

// Two faults at once: the change stopped, then its record or a temporary damaged. Recovery
// must then touch nothing, keep the job closed and say what it found, naming the record and
// the tables.
TEST_F(TransazioneLavoroTest, UnRegistroDanneggiatoDopoLeRinomineLasciaTuttoEdEChiuso) {
    DueTabelle({"1", "2"}, {"1"});
    const FileCartella iniziale = Cartella();
    const QString registro = RisolviPercorso(Lavori("CAVA.jnl"));
    const auto primaRiga = [](const QByteArray& testo, const char* inizio) {
        const qsizetype da = testo.indexOf(inizio);
        return testo.mid(da, testo.indexOf('\n', da) - da);
    };
    struct Caso {
        const char* Nome;
        int Passo; // 5: the record written; 7: the first table replaced too
        std::function<void(const QByteArray& registro)> Guasta;
    };
    const Caso casi[] = {
        {"prima rinomina, registro tagliato a metà", 7,
         [&](const QByteArray& r) { ScriviRegistro(r.left(r.size() / 2)); }},
        {"prima rinomina, registro senza l'ultima riga", 7,
         [&](const QByteArray& r) { ScriviRegistro(r.left(r.lastIndexOf("FINE"))); }},
        {"prima rinomina, registro con l'impronta cambiata", 7,
         [&](const QByteArray& r) { ScriviRegistro(QByteArray(r).replace("Prova", "Prove")); }},
        {"prima rinomina, registro ridotto all'intestazione", 7,
         [&](const QByteArray&) { ScriviRegistro("ZOV LAVORO 2\n"); }},
        {"registro intero, manca il secondo temporaneo", 5,
         [&](const QByteArray& r) {
             QFile::remove(Lavori(primaRiga(r, "FILE .CAVA.vet").mid(5).split('\t')[0]));
         }},
        {"registro intero, manca il primo temporaneo", 5,
         [&](const QByteArray& r) {
             QFile::remove(Lavori(primaRiga(r, "FILE .CAVA.vew").mid(5).split('\t')[0]));
         }},
        {"prima rinomina, registro intero, manca il secondo temporaneo", 7,
         [&](const QByteArray& r) {
             QFile::remove(Lavori(primaRiga(r, "FILE .CAVA.vet").mid(5).split('\t')[0]));
         }},
        {"prima rinomina, temporaneo alterato", 7,
         [&](const QByteArray& r) {
             QFile file(Lavori(primaRiga(r, "FILE .CAVA.vet").mid(5).split('\t')[0]));
             ASSERT_TRUE(file.open(QIODevice::Append));
             file.write("x");
         }},
    };
    GlobaliLavoro.NomeLavoro = "ESEMPIO";
    for (const Caso& caso : casi) {
        Ripristina(iniziale);
        const int esito = EseguiInFiglio([&] {
            ProgrammaGuasto(caso.Passo, ModoGuasto::Uscita);
            Tabella punti, triangoli;
            punti.Apri(Lavori("CAVA.vew"));
            triangoli.Apri(Lavori("CAVA.vet"));
            punti.ScriviTesto(0, "NUM", "N1");
            triangoli.ScriviTesto(0, "NUM", "N1");
            TransazioneLavoro transazione("CAVA", "Prova");
            transazione.Aggiungi(punti);
            transazione.Aggiungi(triangoli);
            transazione.Conferma();
        });
        ASSERT_EQ(esito, CodiceUscitaGuasto) << caso.Nome;
        // The stop leaves the first table replaced (step 7) or none (step 5).
        ASSERT_EQ(RecordUnitiDaFuori(Lavori("CAVA.vew"), {"NUM"}, "").value(0),
                  caso.Passo == 7 ? "N1" : "1")
            << caso.Nome;
        caso.Guasta(ContenutoFile(registro));
        const FileCartella guasta = Cartella();
        Ui.Messaggi.clear();
        EXPECT_FALSE(ImpostaLavoroCorrente("CAVA")) << caso.Nome;
        EXPECT_EQ(GlobaliLavoro.NomeLavoro, "ESEMPIO") << caso.Nome;
        EXPECT_EQ(DifferenzeCartella(Cartella(), guasta), QStringList()) << caso.Nome;
        ASSERT_EQ(Testi().size(), 1) << caso.Nome;
        const QString detto = Testi()[0];
        for (const QString& parte :
             {QString("Il lavoro CAVA non può essere aperto"), registro,
              QString("Nessun file è stato modificato"), QString("\"Verifica\"")})
            EXPECT_TRUE(detto.contains(parte)) << caso.Nome << ": " << detto.toStdString();
        // Each table the record or the folder still names is named with what was found.
        EXPECT_TRUE(detto.contains("CAVA.vet: ")) << caso.Nome << ": " << detto.toStdString();
        EXPECT_FALSE(detto.contains("com'erano")) << caso.Nome;
        EXPECT_FALSE(detto.contains("completata")) << caso.Nome;
        // Asked again, the same answer: nothing was taken for done.
        Ui.Messaggi.clear();
        EXPECT_FALSE(RecuperaLavoro("CAVA")) << caso.Nome;
        EXPECT_EQ(Testi(), QStringList{detto}) << caso.Nome;
    }
}

// A record of the first version, which carries no fingerprints, is still carried out: the
// tables whose temporaries are gone must be the first ones, those an interrupted run renamed.
TEST_F(TransazioneLavoroTest,
       UnRegistroDelPrimoFormatoSiCompletaSoloSeITemporaneiMancantiSonoIPrimi) {
    DueTabelle({"1"}, {"1"});
    const QByteArray vecchia = ContenutoFile(Lavori("CAVA.vet"));
    const QByteArray righe = "FILE .CAVA.vew.0000abc.tmp\tCAVA.vew\n"
                             "FILE .CAVA.vet.0000abc.tmp\tCAVA.vet\n";
    struct Caso {
        const char* Nome;
        QByteArray Registro;
        bool PrimoPresente, Aperto;
    };
    const Caso casi[] = {
        {"intero, la prima tabella già sostituita", RegistroIntero(righe, 2), false, true},
        {"intero, manca il primo temporaneo ma non il secondo", RegistroIntero(righe, 2), true,
         false},
        {"tagliato, manca un temporaneo che nomina", RegistroIntero(righe, 2).left(90), false,
         false},
    };
    for (const Caso& caso : casi) {
        DueTabelle({"1"}, {"1"});
        ScriviFile("Dati/.CAVA.vet.0000abc.tmp", "nuova vet");
        if (caso.PrimoPresente) {
            QFile::remove(Lavori(".CAVA.vet.0000abc.tmp"));
            ScriviFile("Dati/.CAVA.vew.0000abc.tmp", "nuova vew");
        }
        ScriviRegistro(caso.Registro);
        RecuperoDelRegistro(caso.Nome, caso.Aperto, vecchia, "non può essere aperto");
    }
}

// The second version of the record fingerprints the tables with FNV-1a, the third with XXH64: a
// record left by either is carried out by its own fingerprints, and the other's are not its.
TEST_F(TransazioneLavoroTest, UnRegistroSiVerificaConLeImpronteDellaSuaVersione) {
    struct Caso {
        const char* Nome;
        int Versione;
        bool ImpronteXxh64, Aperto;
    };
    const Caso casi[] = {
        {"seconda versione, FNV-1a", 2, false, true},
        {"terza versione, XXH64", 3, true, true},
        {"seconda versione con impronte XXH64", 2, true, false},
        {"terza versione con impronte FNV-1a", 3, false, false},
    };
    for (const Caso& caso : casi) {
        DueTabelle({"1"}, {"1"});
        const QByteArray vecchia = ContenutoFile(Lavori("CAVA.vet"));
        // The points table already replaced, the triangles' temporary still waiting.
        ScriviFile("Dati/CAVA.vew", "nuova vew");
        ScriviFile("Dati/.CAVA.vet.0000abc.tmp", "nuova vet");
        const auto impronta = [&](const QString& file) {
            return caso.ImpronteXxh64 ? ImprontaXxh64(Lavori(file))
                                      : Impronta(ContenutoFile(Lavori(file)));
        };
        const QByteArray righe = "FILE .CAVA.vew.0000abc.tmp\tCAVA.vew\t" + impronta("CAVA.vew") +
                                 "\n" + "FILE .CAVA.vet.0000abc.tmp\tCAVA.vet\t" +
                                 impronta(".CAVA.vet.0000abc.tmp") + "\n";
        ScriviRegistro(RegistroIntero(righe, 2, "CAVA", caso.Versione));
        RecuperoDelRegistro(caso.Nome, caso.Aperto, vecchia,
                            "il file temporaneo .CAVA.vet.0000abc.tmp non è quello registrato");
    }
}

// A folder where the job's commit record goes: the job is not opened, with the path named,
// and no change of it can begin; once the folder is moved away all is as before.
TEST_F(TransazioneLavoroTest, UnaCartellaAlPostoDelRegistroTieneChiusoIlLavoro) {
    DueTabelle({"1"}, {"1"});
    ASSERT_TRUE(QDir().mkpath(Lavori("CAVA.jnl")));
    const QString registro = RisolviPercorso(Lavori("CAVA.jnl"));
    GlobaliLavoro.NomeLavoro = "ESEMPIO";
    const FileCartella prima = Cartella();
    EXPECT_FALSE(ImpostaLavoroCorrente("CAVA"));
    EXPECT_EQ(GlobaliLavoro.NomeLavoro, "ESEMPIO");
    ASSERT_EQ(Testi().size(), 1);
    EXPECT_EQ(Testi()[0],
              "Il lavoro CAVA non può essere aperto: al posto del registro delle "
              "operazioni " +
                  registro +
                  " c'è una cartella o altro che non è un file; spostarlo o rinominarlo, "
                  "poi aprire di nuovo il lavoro");
    {
        Tabella punti;
        ASSERT_TRUE(punti.Apri(Lavori("CAVA.vew")));
        punti.ScriviTesto(0, "NUM", "N1");
        TransazioneLavoro transazione("CAVA", "Prova");
        transazione.Aggiungi(punti);
        EXPECT_FALSE(transazione.Conferma());
        EXPECT_TRUE(transazione.Errore().contains(registro)) << transazione.Errore().toStdString();
        EXPECT_FALSE(transazione.Errore().contains("riaprire"));
        punti.Abbandona();
    }
    EXPECT_EQ(DifferenzeCartella(Cartella(), prima), QStringList());
    ASSERT_TRUE(QDir(Lavori("CAVA.jnl")).removeRecursively());
    EXPECT_TRUE(ImpostaLavoroCorrente("CAVA"));
    EXPECT_EQ(GlobaliLavoro.NomeLavoro, "CAVA");
}

TEST_F(TransazioneLavoroTest, UnaRinominaCheFallisceAncoraLasciaIlRegistroPerLaProssimaVolta) {
    DueTabelle({"1"}, {"1"});
    const QString temporaneo = ".CAVA.vep.0000abc.tmp";
    ASSERT_TRUE(QFile::copy(Lavori("CAVA.vew"), Lavori(temporaneo)));
    // A folder where the table should go: the rename cannot happen.
    ASSERT_TRUE(QDir().mkpath(Lavori("CAVA.vep/dentro")));
    const QByteArray registro = RegistroIntero("FILE " + temporaneo.toUtf8() + "\tCAVA.vep\n", 1);
    ScriviRegistro(registro);
    EXPECT_FALSE(ImpostaLavoroCorrente("CAVA"));
    ASSERT_EQ(Testi().size(), 1);
    EXPECT_TRUE(Testi()[0].startsWith("Il lavoro CAVA ha un'operazione interrotta (Prova) che "
                                      "non è stato possibile completare: impossibile sostituire"))
        << Testi()[0].toStdString();
    EXPECT_EQ(ContenutoFile(Lavori("CAVA.jnl")), registro);
    EXPECT_TRUE(QFile::exists(Lavori(temporaneo)));
    ASSERT_TRUE(QDir(Lavori("CAVA.vep")).removeRecursively());
    EXPECT_TRUE(ImpostaLavoroCorrente("CAVA"));
    EXPECT_EQ(GlobaliLavoro.NomeLavoro, "CAVA");
    EXPECT_EQ(ContenutoFile(Lavori("CAVA.vep")), ContenutoFile(Lavori("CAVA.vew")));
    EXPECT_FALSE(QFile::exists(Lavori("CAVA.jnl")));
}

// A file in the announcement's place that the program did not write for this job (garbage,
// empty, another job's) is told for what it is at every opening and left as it is, and no change
// of the job writes over it; an announcement's state that the program never writes is not
// repeated to the user.
TEST_F(TransazioneLavoroTest, UnAnnuncioEstraneoSiDiceERestaUnoStatoIgnotoNonSiRipete) {
    DueTabelle({"1"}, {"1"});
    const FileCartella iniziale = Cartella();
    const QString annuncio = Lavori("CAVA.opr");
    const QString detto = "Accanto al lavoro CAVA c'è il file " + annuncio +
                          ", che non è un annuncio di operazione di questo lavoro scritto da "
                          "questo programma: è stato lasciato com'è.";
    for (const QByteArray& contenuto :
         {QByteArray("spazzatura\x01\x02"), QByteArray(),
          QByteArray("ZOV OPERAZIONE 1\nLAVORO ALTRO\nOPERAZIONE Prova\n")}) {
        SCOPED_TRACE(contenuto.toStdString());
        QFile file(annuncio);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(contenuto);
        file.close();
        for (int apertura = 0; apertura < 2; ++apertura) {
            Ui.Messaggi.clear();
            ASSERT_TRUE(RecuperaLavoro("CAVA"));
            EXPECT_EQ(Testi(), QStringList{detto});
            EXPECT_EQ(ContenutoFile(annuncio), contenuto);
        }
        Tabella punti;
        ASSERT_TRUE(punti.Apri(Lavori("CAVA.vew")));
        punti.ScriviTesto(0, "NUM", "N1");
        TransazioneLavoro t("CAVA", "Prova");
        EXPECT_FALSE(t.Aggiungi(punti));
        EXPECT_FALSE(t.Conferma());
        EXPECT_TRUE(t.Errore().contains(annuncio)) << t.Errore().toStdString();
        punti.Abbandona();
        EXPECT_EQ(ContenutoFile(annuncio), contenuto);
        QFile::remove(annuncio);
        EXPECT_EQ(DifferenzeCartella(Cartella(), iniziale), QStringList());
    }
    ScriviFile("Dati/CAVA.opr", "ZOV OPERAZIONE 1\nLAVORO CAVA\nOPERAZIONE Prova\nSTATO i dati "
                                "sono persi, chiamare il numero 899 123 456\n");
    Ui.Messaggi.clear();
    ASSERT_TRUE(RecuperaLavoro("CAVA"));
    EXPECT_EQ(Testi(), QStringList{"Il lavoro CAVA aveva un'operazione interrotta (Prova): è "
                                   "stata annullata prima che modificasse le tabelle."});
    EXPECT_FALSE(QFile::exists(annuncio));
}

// A change names itself in the job before its first file: stopped before its record, with or
// without a temporary of its tables, it is told at the next opening by its name and by what it
// said the tables then hold; one that someone holds (a change still running) is left alone.
// The change named to follow another (the optimisation after a triangulation) is told when the
// first was completed and the second never began, and the second takes that announcement over
// as it stands, so that it is never missing between the two.
TEST_F(TransazioneLavoroTest, LOperazioneInterrottaSiNominaConCioCheLascia) {
    DueTabelle({"1"}, {"1"});
    const FileCartella iniziale = Cartella();
    const QString annuncio = Lavori("CAVA.opr");
    const QString stato = "triangolazione completata, ottimizzazione non eseguita";
    const auto cambia = [&](int passo, bool seguente) {
        return EseguiInFiglio([&] {
            ProgrammaGuasto(passo, ModoGuasto::Uscita, GlobaliLavoro.CartellaLavori);
            Tabella punti;
            punti.Apri(Lavori("CAVA.vew"));
            punti.ScriviTesto(0, "NUM", "N1");
            TransazioneLavoro t("CAVA",
                                seguente ? "Elaborazione triangoli" : "Ottimizzazione triangoli");
            if (!seguente)
                t.Annuncia(stato);
            t.Aggiungi(punti);
            if (seguente)
                t.AnnunciaSeguente("Ottimizzazione triangoli", stato);
            t.Conferma();
        });
    };
    const QString nonIniziata = "Il lavoro CAVA aveva un'operazione interrotta (Ottimizzazione "
                                "triangoli): è stata annullata prima che modificasse le tabelle; " +
                                stato + ".";
    // Stopped during its work, before any file of its tables: killed once named.
    ASSERT_EQ(EseguiInFiglio([&] {
                  TransazioneLavoro t("CAVA", "Ottimizzazione triangoli");
                  t.Annuncia(stato);
                  std::_Exit(CodiceUscitaGuasto);
              }),
              CodiceUscitaGuasto);
    EXPECT_EQ(ContenutoFile(annuncio), "ZOV OPERAZIONE 1\nLAVORO CAVA\nOPERAZIONE Ottimizzazione "
                                       "triangoli\nSTATO " +
                                           stato.toUtf8() + "\n");
    ASSERT_TRUE(RecuperaLavoro("CAVA"));
    EXPECT_EQ(Testi(), QStringList{nonIniziata});
    EXPECT_EQ(DifferenzeCartella(Cartella(), iniziale), QStringList());
    // Stopped at the write of its table's temporary, then at its record.
    for (const int passo : {2, 3}) {
        Ui.Messaggi.clear();
        ASSERT_EQ(cambia(passo, false), CodiceUscitaGuasto);
        ASSERT_TRUE(RecuperaLavoro("CAVA"));
        EXPECT_EQ(Testi(), QStringList{"Il lavoro CAVA aveva un'operazione interrotta "
                                       "(Ottimizzazione triangoli): è stata annullata; " +
                                       stato + " (CAVA.vew: rimasta com'era)."});
        EXPECT_EQ(DifferenzeCartella(Cartella(), iniziale), QStringList());
    }
    // Held: a change running in this program.
    {
        TransazioneLavoro t("CAVA", "Prova");
        ASSERT_TRUE(t.Annuncia());
        Ui.Messaggi.clear();
        ASSERT_TRUE(RecuperaLavoro("CAVA"));
        EXPECT_TRUE(Testi().isEmpty());
        EXPECT_TRUE(QFile::exists(annuncio));
    }
    EXPECT_FALSE(QFile::exists(annuncio));

    // The change to follow, named with a change that was completed: whole, then stopped once
    // its record was written.
    for (const int passo : {0, 5}) {
        SCOPED_TRACE(passo);
        RipristinaCartella(GlobaliLavoro.CartellaLavori, iniziale);
        Ui.Messaggi.clear();
        ASSERT_EQ(cambia(passo, true), passo == 0 ? 0 : CodiceUscitaGuasto);
        ASSERT_TRUE(RecuperaLavoro("CAVA"));
        EXPECT_EQ(DifferenzeCartella(Cartella(), iniziale), QStringList{"CAVA.vew"});
        QStringList attesi;
        if (passo > 0)
            attesi << "Il lavoro CAVA aveva un'operazione interrotta (Elaborazione triangoli): è "
                      "stata completata (CAVA.vew: sostituita ora).";
        EXPECT_EQ(Testi(), attesi << nonIniziata);
    }
    // Taken over as it stands by the change it names, held while that runs, gone with it.
    RipristinaCartella(GlobaliLavoro.CartellaLavori, iniziale);
    ASSERT_EQ(cambia(0, true), 0);
    const QByteArray seguente = ContenutoFile(annuncio);
    {
        TransazioneLavoro t("CAVA", "Ottimizzazione triangoli");
        ASSERT_TRUE(t.Annuncia("altro"));
        EXPECT_EQ(ContenutoFile(annuncio), seguente);
        EXPECT_TRUE(FileBloccato(annuncio));
    }
    EXPECT_FALSE(QFile::exists(annuncio));
}

TEST_F(TransazioneLavoroTest, ITemporaneiSenzaRegistroSonoTolti) {
    DueTabelle({"1"}, {"1"});
    // The jobs archive's too: a change of the job rewrites it when it names a new model.
    const QStringList nostri = {".CAVA.vew.0000abc.tmp", ".CAVA_001.vez.00000ab.tmp",
                                ".cava.VET.1234567.tmp", ".DTMWORK.DBW.wzctkp.tmp", "CAVA_gps.tmp"};
    const QStringList altri = {".CAVA_2.vew.0000abc.tmp", ".ESEMPIO.vew.0000abc.tmp",
                               ".CAVA.vew.tmp", "CAVA.txt", ".CAVA.vew.0000abd.tmp"};
    for (const QString& nome : nostri + altri)
        ScriviFile("Dati/" + nome, "x");
    // One that someone is writing stays.
    QFile tenuto(Lavori(".CAVA.vew.0000abd.tmp"));
    ASSERT_TRUE(tenuto.open(QIODevice::ReadWrite));
    ASSERT_EQ(::flock(tenuto.handle(), LOCK_EX), 0);
    ASSERT_TRUE(RecuperaLavoro("CAVA"));
    for (const QString& nome : nostri)
        EXPECT_FALSE(QFile::exists(Lavori(nome))) << nome.toStdString();
    for (const QString& nome : altri)
        EXPECT_TRUE(QFile::exists(Lavori(nome))) << nome.toStdString();
    // The section was to be made by the change: it is not said to be as it was.
    EXPECT_EQ(Testi(), QStringList{"Il lavoro CAVA aveva un'operazione interrotta (scrittura di "
                                   "tabelle): è stata annullata (CAVA.vew: rimasta com'era; "
                                   "CAVA_001.vez: non "
                                   "creata (non esisteva prima); DTMWORK.DBW: rimasta com'era; "
                                   "cava.VET: rimasta com'era)."});
    // Nothing left: nothing said.
    Ui.Messaggi.clear();
    ASSERT_TRUE(RecuperaLavoro("CAVA"));
    EXPECT_TRUE(Testi().isEmpty());
    // Only tables that were to be made.
    ScriviFile("Dati/.CAVA_002.vez.00000ab.tmp", "x");
    ASSERT_TRUE(RecuperaLavoro("CAVA"));
    EXPECT_EQ(Testi(), QStringList{"Il lavoro CAVA aveva un'operazione interrotta (scrittura di "
                                   "tabelle): è stata annullata (CAVA_002.vez: non creata (non "
                                   "esisteva prima))."});

    // A change of 30 sections, 20 of them new, stopped before its record: the box names each
    // section once, in a few lines that say what became of both kinds, never cut short; the
    // message list has every section.
    QStringList attese;
    for (int i = 1; i <= 30; ++i) {
        const QString sezione = QString("CAVA_%1.vez").arg(i, 3, 10, QChar('0'));
        ScriviFile("Dati/." + sezione + ".00000ab.tmp", "x");
        if (i > 20)
            ScriviFile("Dati/" + sezione, "vecchia");
        attese << sezione + (i > 20 ? ": rimasta com'era" : ": non creata (non esisteva prima)");
    }
    Ui.Messaggi.clear();
    Ui.Righe.clear();
    ASSERT_TRUE(RecuperaLavoro("CAVA"));
    EXPECT_EQ(Testi(), QStringList{"Il lavoro CAVA aveva un'operazione interrotta (scrittura di "
                                   "tabelle): è stata annullata (30 tabelle, elenco completo tra "
                                   "i messaggi\n"
                                   "- non creata (non esisteva prima): CAVA_001.vez, CAVA_002.vez, "
                                   "CAVA_003.vez … e altre 17\n"
                                   "- rimasta com'era: CAVA_021.vez, CAVA_022.vez, CAVA_023.vez … "
                                   "e altre 7)."});
    EXPECT_EQ(Ui.Righe, attese);
}

// The editors' backups of the job, in the temporary folder and in an editor's own folder in it,
// taken by a program that then ended as a kill ends it (a child process): opening the job
// removes them, silently, and nothing of another job nor of a folder that is no editor's. Kept
// while another running program has its mark in the temporary folder (its editor may be open),
// or while an editor of this program holds them.
TEST_F(TransazioneLavoroTest, LeCopieDegliEditorDiUnProgrammaFinitoSonoTolteAllApertura) {
    QString temporanea, propria;
    QStringList copie, altri;
    const auto prendi = [&] {
        for (const QString& cartella : {QString(), propria}) {
            CopiaSicurezzaEditor copia;
            copia.Cartella = cartella;
            ASSERT_TRUE(PrendiCopiaSicurezzaEditor(copia));
        }
    };
    const auto presenti = [&] {
        QStringList trovate;
        for (const QString& file : copie + altri)
            if (QFile::exists(file))
                trovate.append(file);
        return trovate;
    };
    struct Caso {
        const char* Nome;
        bool AltroProgrammaVivo, EditorAperto;
    };
    for (const Caso& caso :
         {Caso{"programma finito", false, false}, Caso{"altro programma vivo", true, false},
          Caso{"editor di questo programma", false, true}}) {
        SCOPED_TRACE(caso.Nome);
        // A temporary folder of its own, whose lock this program never held.
        temporanea =
            CartellaProgramma + "Tmp_" + QString::fromUtf8(caso.Nome).replace(' ', '_') + '/';
        StatoCAD.CartellaTemporanea = temporanea;
        propria = temporanea + "EditorGrafico/";
        copie = QStringList{temporanea + "ESEMPIO.olw", temporanea + "ESEMPIO.olt",
                            temporanea + "ESEMPIO.olc", temporanea + "ESEMPIO.olv",
                            propria + "ESEMPIO.olw"};
        // Not the editors': another job's, another kind, and a backup's name in a folder of the
        // user's.
        altri = QStringList{temporanea + "ALTRO.olw", temporanea + "ESEMPIO.txt",
                            temporanea + "Miei/ESEMPIO.olw"};
        ASSERT_TRUE(QDir().mkpath(temporanea));
        for (const QString& file : altri)
            ScriviFile(QDir(CartellaProgramma).relativeFilePath(file), "x");
        // Another running program's mark in the folder.
        std::optional<PresenzaInCartella> altroProgramma;
        if (caso.AltroProgrammaVivo) {
            altroProgramma.emplace(temporanea);
            ASSERT_TRUE(altroProgramma->Presente());
        }
        CopiaSicurezzaEditor aperta;
        if (caso.EditorAperto) {
            ASSERT_TRUE(PrendiCopiaSicurezzaEditor(aperta));
        } else {
            ASSERT_EQ(EseguiInFiglio(prendi), 0);
        }
        const QStringList prese = presenti();
        ASSERT_EQ(prese.size(), caso.EditorAperto ? 7 : 8);
        Ui.Messaggi.clear();
        ASSERT_TRUE(RecuperaLavoro("ESEMPIO"));
        EXPECT_TRUE(Testi().isEmpty());
        EXPECT_EQ(presenti(), caso.AltroProgrammaVivo || caso.EditorAperto ? prese : altri);
        // The holder ended, the editor closed: the copies go at the next opening.
        altroProgramma.reset();
        if (caso.EditorAperto)
            SegnaCopieSicurezzaInUso(temporanea, "ESEMPIO", false);
        ASSERT_TRUE(RecuperaLavoro("ESEMPIO"));
        EXPECT_EQ(presenti(), altri);
    }
}

// A change of 80 sections, stopped after the first 20 renames: the box says what happened to
// all of them in a few lines, never cut short; the message list has every table.
TEST_F(TransazioneLavoroTest, IlMessaggioDiUnaLungaOperazioneRestaLeggibile) {
    QByteArray righe;
    QStringList attese;
    for (int i = 1; i <= 80; ++i) {
        const QString sezione = QString("CAVA_%1.vez").arg(i, 3, 10, QChar('0'));
        const QString temporaneo = "." + sezione + ".0000abc.tmp";
        righe += "FILE " + temporaneo.toUtf8() + '\t' + sezione.toUtf8() + '\n';
        ScriviFile("Dati/" + (i <= 20 ? sezione : temporaneo), "nuova " + sezione);
        attese << sezione + (i <= 20 ? ": era già sostituita" : ": sostituita ora");
    }
    ScriviRegistro(RegistroIntero(righe, 80));
    Ui.Messaggi.clear();
    Ui.Righe.clear();
    ASSERT_TRUE(RecuperaLavoro("CAVA"));
    ASSERT_EQ(Testi().size(), 1);
    EXPECT_EQ(Testi()[0], "Il lavoro CAVA aveva un'operazione interrotta (Prova): è stata "
                          "completata (80 tabelle, elenco completo tra i messaggi\n"
                          "- era già sostituita: CAVA_001.vez, CAVA_002.vez, CAVA_003.vez … e "
                          "altre 17\n"
                          "- sostituita ora: CAVA_021.vez, CAVA_022.vez, CAVA_023.vez … e altre "
                          "57).");
    EXPECT_EQ(Ui.Righe, attese);
    for (int i = 1; i <= 80; ++i) {
        const QString sezione = QString("CAVA_%1.vez").arg(i, 3, 10, QChar('0'));
        EXPECT_EQ(ContenutoFile(Lavori(sezione)), ("nuova " + sezione).toUtf8());
    }
}

TEST_F(TransazioneLavoroTest, GliAppoggiDiUnProgrammaFinitoSonoToltiAllApertura) {
    struct Caso {
        const char* Nome;
        bool AltroProgrammaVivo, InUsoQui;
    };
    for (const Caso& caso :
         {Caso{"programma finito", false, false}, Caso{"altro programma vivo", true, false},
          Caso{"in uso in questo programma", false, true}}) {
        SCOPED_TRACE(caso.Nome);
        // A temporary folder of its own, whose lock this program never held.
        const QString temporanea = CartellaProgramma + "Tmp_appoggi_" +
                                   QString::fromUtf8(caso.Nome).replace(' ', '_') + '/';
        StatoCAD.CartellaTemporanea = temporanea;
        ASSERT_TRUE(QDir().mkpath(temporanea));
        const auto scrivi = [&](const QString& nome) {
            ScriviFile(QDir(CartellaProgramma).relativeFilePath(temporanea + nome), "x");
            return temporanea + nome;
        };
        // What a stopped section writer, a stopped preparation of new jobs, a sphere or cone
        // figure killed half-way, an empty section's making (and the copy every grid section
        // run of earlier versions left), a model column added to or removed from the points or
        // a section table half-way and the undo of a survey erase leave: files, and the
        // folders holding the last ones.
        const QStringList file{AppoggioSezioneVuota,
                               AppoggioBozzaSezione,
                               AppoggioSezioneInCostruzione,
                               AppoggioCopiaSezioneInCostruzione,
                               AppoggioCopiaSezioneVuota,
                               AppoggioFiguraPunti,
                               AppoggioFiguraTriangoli,
                               "AGGQUO__.TMP",
                               "ELIQUO__.TMP",
                               "ELIQUO__.TMZ"};
        QStringList appoggi, tenuti;
        for (const QString& nome : file)
            tenuti.append(scrivi(nome));
        appoggi = tenuti;
        for (const char* cartella : {"nuovi-a1B2c3", "annulla-x9Y8z7"}) {
            appoggi.append(scrivi(QString(cartella) + "/LAVORO.VEW"));
            tenuti.append(temporanea + cartella);
        }
        // Not theirs: another name, a job's table of a scratch file's name, a file of the
        // folders' pattern, a folder of another.
        const QStringList altri{scrivi("SEZNUOVA.TXT"),         scrivi("ELIQUO__.vew"),
                                scrivi("AGGQUO__.olw"),         scrivi("nuovi-abcdef"),
                                scrivi("nuovi-abc/LAVORO.VEW"), scrivi("annulla-abc/CAVA.vet")};
        // Another running program's mark in the folder.
        std::optional<PresenzaInCartella> altroProgramma;
        if (caso.AltroProgrammaVivo) {
            altroProgramma.emplace(temporanea);
            ASSERT_TRUE(altroProgramma->Presente());
        }
        if (caso.InUsoQui)
            for (const QString& tenuto : tenuti)
                SegnaAppoggioInUso(tenuto, true);
        const auto presenti = [&] {
            QStringList trovati;
            for (const QString& file : appoggi + altri)
                if (QFile::exists(file))
                    trovati.append(file);
            return trovati;
        };
        Ui.Messaggi.clear();
        ASSERT_TRUE(RecuperaLavoro("ESEMPIO"));
        EXPECT_TRUE(Testi().isEmpty());
        EXPECT_EQ(presenti(), caso.AltroProgrammaVivo || caso.InUsoQui ? appoggi + altri : altri);
        // The holder ended, the work let them go: they go at the next opening.
        altroProgramma.reset();
        if (caso.InUsoQui)
            for (const QString& tenuto : tenuti)
                SegnaAppoggioInUso(tenuto, false);
        ASSERT_TRUE(RecuperaLavoro("ESEMPIO"));
        EXPECT_EQ(presenti(), altri);
        EXPECT_FALSE(QFileInfo::exists(temporanea + "nuovi-a1B2c3"));
        EXPECT_FALSE(QFileInfo::exists(temporanea + "annulla-x9Y8z7"));
    }
    // The new jobs being prepared and the sections being made by this program stay whatever
    // job is opened meanwhile.
    StatoCAD.CartellaTemporanea.clear();
    QDir().mkpath(CartellaTemporaneaTabelle());
    {
        // A second model, which the empty section takes by rebuilding its table.
        Tabella punti;
        ASSERT_TRUE(punti.Apri(Lavori("ESEMPIO.VEW")));
        ASSERT_LT(AggiungiModelloPunti(punti, "ESEMPIO", false, 0, QuotaSconosciuta), 0);
        ASSERT_TRUE(punti.Chiudi());
    }
    LavoriNuovi nuovi("Prova");
    QString percorso = Lavori("NUOVO1.VEW");
    ASSERT_EQ(nuovi.Prepara(percorso), 0);
    ScritturaSezioniNuove sezioni;
    ASSERT_TRUE(sezioni.Apri("ESEMPIO", LeggiModelliPunti(nullptr, "ESEMPIO")));
    const QString modello = CartellaTemporaneaTabelle() + AppoggioSezioneVuota;
    ASSERT_TRUE(QFileInfo::exists(modello));
    // Making the empty section with the job's models leaves nothing of its own behind: neither
    // its scratch table nor the copies its rebuilds made of it.
    EXPECT_EQ(QDir(CartellaTemporaneaTabelle())
                  .entryList({"*.ba$", AppoggioSezioneInCostruzione}, QDir::Files),
              QStringList());
    ASSERT_TRUE(RecuperaLavoro("ESEMPIO"));
    EXPECT_TRUE(QFileInfo::exists(nuovi.Preparato(percorso)));
    EXPECT_TRUE(QFileInfo::exists(modello));
    sezioni.Annulla();
}

TEST_F(TransazioneLavoroTest, UnLavoroEliminatoNonLasciaOperazioniAUnoNuovoDelloStessoNome) {
    // A change left decided but unfinished: its temporary holds the old job's triangles.
    DueTabelle({"1"}, {"VECCHIO"});
    const QString temporaneo = ".CAVA.vet.0000abc.tmp";
    ASSERT_TRUE(QFile::copy(Lavori("CAVA.vet"), Lavori(temporaneo)));
    ScriviRegistro(RegistroIntero("FILE " + temporaneo.toUtf8() + "\tCAVA.vet\n", 1));
    ScriviFile("Dati/.CAVA_001.vez.00000ab.tmp", "x");
    ScriviFile("Dati/.CAVA_2.vew.0000abc.tmp", "x");
    // The previous register a restructure kept for the user is the job's too.
    ScriviFile("Dati/CAVA.OLD", "x");
    EXPECT_TRUE(RimuoviLavoro("CAVA"));
    EXPECT_EQ(QDir(GlobaliLavoro.CartellaLavori)
                  .entryList({"CAVA*", ".CAVA*"}, QDir::Files | QDir::Hidden),
              QStringList{".CAVA_2.vew.0000abc.tmp"});
    DueTabelle({"1"}, {"NUOVO"});
    EXPECT_TRUE(RecuperaLavoro("CAVA"));
    EXPECT_TRUE(Testi().isEmpty());
    EXPECT_EQ(RecordUnitiDaFuori(Lavori("CAVA.vet"), {"NUM"}, ""), QStringList{"NUOVO"});
    // A record that is not ours goes with nothing: the new job is told of it.
    ScriviRegistro("appunti del geometra\n");
    EXPECT_TRUE(RimuoviLavoro("CAVA"));
    EXPECT_EQ(ContenutoFile(Lavori("CAVA.jnl")), "appunti del geometra\n");
}

TEST_F(TransazioneLavoroTest, LaRinumerazioneInterrottaAOgniPasso) {
    ScriviTriangoliProva(
        Esempio(".vet"),
        {{"1", "2", "3"}, {"2", "3", "4"}, {"B1", "P1", "320"}, {"999", "1", "4"}});
    const int passi = InterrompiAOgniPasso([] {
        Tabella punti;
        punti.Apri(Esempio(".VEW"));
        RinumeraPunti(punti, "ESEMPIO", "E", QString());
        punti.Chiudi();
    });
    // The announcement, three tables written, the record, the announcement removed, three
    // renames, the record removed.
    EXPECT_EQ(passi, 10);
    EXPECT_EQ(TriangoliDaFuori(Esempio(".vet")),
              (QStringList{"E1,E2,E3", "E2,E3,E4", "E321,E325,E320", "E329,E1,E4"}));
    EXPECT_EQ(LineeDaFuori(Esempio(".vec")).first(), "E321-E322");
}

// Two new jobs made from ESEMPIO in one commit, stopped at each step: the opening of ESEMPIO
// then takes away the temporaries of the jobs that are not in the folder, which are no job's own
// yet, or finishes the commit. Then the same with one of them replacing a job already there,
// whose temporaries are the commit's too.
TEST_F(TransazioneLavoroTest, INuoviLavoriInterrottiAOgniPasso) {
    GlobaliLavoro.NomeLavoro = "ESEMPIO";
    struct Nuovo {
        const char* Nome;
        const char* Punto;
        bool Sostituisce;
    };
    const auto crea = [](std::vector<Nuovo> lavori) {
        return [lavori] {
            LavoriNuovi nuovi("Prova");
            for (const Nuovo& l : lavori) {
                QString percorso = GlobaliLavoro.CartellaLavori + l.Nome + ".vew";
                ASSERT_EQ(nuovi.Prepara(percorso, l.Sostituisce), 0);
                Tabella punti;
                ASSERT_TRUE(punti.Apri(nuovi.Preparato(percorso)));
                ASSERT_TRUE(punti.ScriviTesto(punti.Aggiungi(), "NUM", l.Punto));
                ASSERT_TRUE(punti.Chiudi());
            }
            ASSERT_TRUE(nuovi.Conferma());
        };
    };
    // The announcement, six tables of each job and the archive written, the record, the
    // announcement removed, as many renames, the record removed.
    EXPECT_EQ(InterrompiAOgniPasso(crea({{"PRIMO", "P1", false}, {"SECONDO", "S1", false}})), 30);
    EXPECT_GE(InterrompiAOgniPasso(crea({{"TERZO", "T1", false}, {"SECONDO", "S2", true}})), 30);
    for (const auto& [nome, punto] : {std::pair{"PRIMO", "P1"}, {"SECONDO", "S2"}, {"TERZO", "T1"}})
        EXPECT_EQ(RecordUnitiDaFuori(RisolviPercorso(Lavori(QString(nome) + ".VEW")), {"NUM"}, ""),
                  QStringList{punto});
    const QStringList lavori = RecordUnitiDaFuori(ArchivioLavori(), {"NOME"}, "");
    for (const char* nome : {"PRIMO", "SECONDO", "TERZO"})
        EXPECT_EQ(lavori.count(nome), 1) << nome << ": " << lavori.join(',').toStdString();
}

TEST_F(TransazioneLavoroTest, LEliminazioneDiUnModelloInterrottaAOgniPasso) {
    {
        Tabella punti;
        ASSERT_TRUE(punti.Apri(Esempio(".VEW")));
        ASSERT_EQ(AggiungiModelloPunti(punti, "ESEMPIO", true, 0, QuotaSconosciuta), -2);
    }
    ScriviLineeProva(Esempio(".vec"), {{"1", "2", "C", "QUOTA2"}, {"2", "3", "D", "QUOTA2"}});
    ScriviTriangoliProva(Esempio(".vet"), {{"1", "2", "3", "QUOTA2"}, {"1", "2", "4", "QUOTA1"}});
    const int passi = InterrompiAOgniPasso([] {
        Tabella punti;
        punti.Apri(Esempio(".VEW"));
        RimuoviModello(punti, "ESEMPIO", "QUOTA2");
        punti.Chiudi();
    });
    EXPECT_GE(passi, 8);
    EXPECT_EQ(CampiDaFuori(Esempio(".VEW")).filter("QUOTA"), QStringList{"QUOTA1"});
    EXPECT_EQ(TriangoliDaFuori(Esempio(".vet")), QStringList{"1,2,4"});
    EXPECT_EQ(LineeDaFuori(Esempio(".vec")).size(), 9);
}

TEST_F(TransazioneLavoroTest, UnImportConContorniInterrottoAOgniPasso) {
    FileIni ini(FileImpostazioniRilievo());
    const std::pair<const char*, const char*> impostazioni[] = {
        {"ImportaCD", "1"}, {"CarattereC", "C"}, {"CarattereD", "D"}, {"PosPunto", "1"},
        {"PosEst", "2"},    {"PosNord", "3"},    {"PosQuota", "4"},   {"PosNota", "5"}};
    for (const auto& [chiave, valore] : impostazioni)
        ini.ScriviTesto("INPUTASCII", chiave, valore);
    ScriviFile("Rilievi/punti.txt", "N1,1511990,5034000,210,C\nN2,1511990,5034010,211,C\n"
                                    "N3,1511995,5034020,212,D\nN4,1511999,5034030,213\n");
    RichiestaInputAscii richiesta;
    richiesta.Codice = 18;
    richiesta.Cartella = CartellaProgramma + "Rilievi/";
    richiesta.File = "punti.txt";
    richiesta.Strato = "QUOTA1";
    // "Lo strato indicato contiene dei dati...": yes, in every run.
    Ui.Risposte.enqueue(IDYES);
    const int passi = InterrompiAOgniPasso([&] {
        Tabella punti;
        punti.Apri(Esempio(".VEW"));
        ImportaFileAscii(punti, richiesta);
        punti.Chiudi();
    });
    EXPECT_GE(passi, 8);
    const QStringList linee = LineeDaFuori(Esempio(".vec"));
    EXPECT_EQ(linee.mid(linee.size() - 2), (QStringList{"N1-N2", "N2-N3"}));
    EXPECT_EQ(RecordUnitiDaFuori(Esempio(".VEW"), {"NUM"}, "").filter("N").size(), 4);
}

TEST_F(TransazioneLavoroTest, LeOperazioniSulleSezioniDelGruppoInterrotteAOgniPasso) {
    SezioniEsempio();
    // Another job's group of two sections, which the copy puts in place of ESEMPIO's three.
    ASSERT_EQ(CreaTabellaDaStruct("GRUPPO_SEZ", Lavori("CAVA.veg")), 0);
    {
        Tabella cava;
        ASSERT_TRUE(cava.Apri(Lavori("CAVA.veg")));
        for (const char* nome : {"CAVA_001", "CAVA_002"}) {
            ScriviRigheSezione(nome, {{"P", 0, 0, 0, {5}}, {"Q", 4, 0, 4, {6}}}, 1);
            cava.ScriviTesto(cava.Aggiungi(), "SEZIONE", QString(nome) + ".vez");
        }
        ASSERT_TRUE(cava.Chiudi());
    }
    // A previous version's group of two sections, outside the jobs folder.
    const QString vecchio = CartellaProgramma + "vecchio/";
    ASSERT_TRUE(QDir().mkpath(vecchio));
    ScriviSezioneVelmar8(vecchio, "PS1.DBF", 100);
    ScriviSezioneVelmar8(vecchio, "PS2.DBF", 200);
    ScriviGruppoVelmar8(vecchio, {"PS1.DBF", "PS2.DBF"});
    const FileCartella inizio = Cartella();
    const auto sulRegistro = [](const std::function<void(Tabella&)>& operazione) {
        Tabella registro;
        ASSERT_TRUE(registro.Apri(Esempio(".veg")));
        operazione(registro);
        ASSERT_TRUE(registro.Chiudi());
    };
    const struct {
        const char* Nome;
        std::function<void()> Operazione;
    } casi[] = {
        {"rovescia", [&] { sulRegistro([](Tabella& r) { RovesciaGruppoSez(r, "ESEMPIO"); }); }},
        {"taglia", [&] { sulRegistro([](Tabella& r) { TagliaPuntiGruppoSez(r); }); }},
        {"svuota", [&] { sulRegistro([](Tabella& r) { EXPECT_TRUE(CancellaGruppoSez(r, 1)); }); }},
        {"cancella",
         [&] { sulRegistro([](Tabella& r) { EXPECT_TRUE(CancellaGruppoSez(r, 2)); }); }},
        {"temporanee", [] { EXPECT_TRUE(EliminaSezioniTemporanee("ESEMPIO")); }},
        {"copia",
         [this] {
             Tabella cava;
             ASSERT_TRUE(cava.Apri(Lavori("CAVA.veg")));
             EXPECT_EQ(DuplicaGruppoSez(cava, "ESEMPIO", false), 2);
             cava.Abbandona();
         }},
        // Into a new model, whose display name the jobs archive takes with the sections.
        {"importa",
         [&] {
             sulRegistro([&](Tabella& r) {
                 EXPECT_TRUE(ImportaGruppoSezVelmar8(r, vecchio + "rgTEST.dbf", "QUOTA1", QString(),
                                                     "ESEMPIO"));
             });
         }},
    };
    for (const auto& caso : casi) {
        Ripristina(inizio);
        // Each section or removal and the register: more steps than one file's replacement.
        EXPECT_GE(InterrompiAOgniPasso(caso.Operazione), 4) << caso.Nome;
    }
}

TEST_F(TransazioneLavoroTest, LaVerificaInterrottaAOgniPasso) {
    const int passi = InterrompiAOgniPasso([] {
        QString rapporto;
        AggiornaStrutturaLavoro("ESEMPIO", 1, rapporto);
    });
    EXPECT_GE(passi, 14);
}

TEST_F(TransazioneLavoroTest, LaVerificaElencaIPuntiCheNonCiSono) {
    ScriviTriangoliProva(Esempio(".vet"), {{"1", "2", "3"}, {"1", "E7", "3"}, {" b1 ", "", "2"}});
    ScriviLineeProva(Esempio(".vec"), {{"NESSUNO", "1"}});
    QString rapporto;
    AggiornaStrutturaLavoro("ESEMPIO", 1, rapporto);
    const QString base = GlobaliLavoro.CartellaLavori + "ESEMPIO";
    EXPECT_EQ(rapporto.split('\n', Qt::SkipEmptyParts),
              (QStringList{" - Punto E7 del triangolo alla riga 2 non trovato",
                           " - Punto  del triangolo alla riga 3 non trovato",
                           " - Punto NESSUNO della linea alla riga 10 non trovato",
                           " - Il lavoro " + base +
                               " ha 3 riferimenti a punti inesistenti in triangoli o linee!"}));
    // The same job without them is updated.
    {
        Tabella t;
        ASSERT_TRUE(t.Apri(Esempio(".vet")));
        ASSERT_TRUE(t.Azzera());
        Tabella l;
        ASSERT_TRUE(l.Apri(Esempio(".vec")));
        l.Cancella(9);
        ASSERT_TRUE(l.Compatta());
    }
    AggiornaStrutturaLavoro("ESEMPIO", 1, rapporto);
    EXPECT_EQ(rapporto, " - Il lavoro " + base + " è stato aggiornato!\n");
}

// Each fixture breaks exactly one reference, beside rows that look broken and are not (a
// deleted triangle naming a missing point, a deleted register row naming a missing section).
TEST_F(TransazioneLavoroTest, LaVerificaVedeOgniRiferimentoRotto) {
    SezioniEsempio();
    const QString base = GlobaliLavoro.CartellaLavori + "ESEMPIO";
    const FileCartella inizio = Cartella();
    const auto cancellaUltima = [](const QString& file) {
        Tabella t;
        ASSERT_TRUE(t.Apri(file));
        ASSERT_TRUE(t.Cancella(t.ContaRecord() - 1));
        ASSERT_TRUE(t.Chiudi());
    };
    const struct {
        const char* Nome;
        std::function<void()> Rompi;
        QStringList Righe;
    } casi[] = {
        {"punto cancellato nominato da un triangolo",
         [&] {
             // Point 7 of the job, its record deleted: the triangle naming it is broken.
             Tabella punti;
             ASSERT_TRUE(punti.Apri(Esempio(".VEW")));
             int riga = -1;
             for (int r = 0; r < punti.ContaRecord() && riga < 0; ++r)
                 if (punti.LeggiTesto(r, "NUM").trimmed() == "7")
                     riga = r;
             ASSERT_GE(riga, 0);
             ASSERT_TRUE(punti.Cancella(riga));
             ASSERT_TRUE(punti.Chiudi());
             ScriviTriangoliProva(Esempio(".vet"), {{"1", "7", "3"}, {"1", "E7", "3"}});
             cancellaUltima(Esempio(".vet"));
         },
         {" - Punto 7 del triangolo alla riga 1 non trovato",
          " - Il lavoro " + base + " ha 1 riferimenti a punti inesistenti in triangoli o linee!"}},
        {"riga del registro senza la sua sezione",
         [&] {
             QFile::remove(FileSezione("ESEMPIO_002"));
             Tabella registro;
             ASSERT_TRUE(registro.Apri(Esempio(".veg")));
             registro.ScriviTesto(registro.Aggiungi(), "SEZIONE", "ESEMPIO_009.vez");
             ASSERT_TRUE(registro.Chiudi());
             cancellaUltima(Esempio(".veg"));
         },
         {" - Sezione ESEMPIO_002.vez della riga 2 del registro non trovata",
          " - Il lavoro " + base +
              " ha 1 righe del registro delle sezioni che nominano sezioni inesistenti!"}},
    };
    QString rapporto;
    AggiornaStrutturaLavoro("ESEMPIO", 1, rapporto);
    EXPECT_EQ(rapporto, " - Il lavoro " + base + " è stato aggiornato!\n");
    for (const auto& caso : casi) {
        Ripristina(inizio);
        caso.Rompi();
        AggiornaStrutturaLavoro("ESEMPIO", 1, rapporto);
        EXPECT_EQ(rapporto.split('\n', Qt::SkipEmptyParts), caso.Righe) << caso.Nome;
    }
}
