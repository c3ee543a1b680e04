/*
 * Checks the life of a job on disk: the control of its name, the creation of its tables and
 * archive row, the upgrade of the archive, new jobs folders, and the choice of the files that
 * belong to it. The tests work on real files under a temporary program folder and read the results
 * back from the tables and settings. Messages are collected in Ui, and answers to questions are
 * queued there before the call that asks them. Several functions share the current jobs folder and
 * job name in GlobaliLavoro, so a test that changes these affects the calls after it.
 */
#include "survey/jobs/VELLavori.h"

#include "foundation/CADGlobali.h"
#include "platform/FileIni.h"
#include "platform/Percorsi.h"
#include "platform/Tabella.h"
#include "support/LavoroVuoto.h"
#include "survey/jobs/VELFunzioni.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// Puts the default STRUCT.INF in the program folder, since the creation of a job takes the table
// structures from there. A test can overwrite that copy to make the creation fail.
class TestVELLavori : public TestConLavori {
  protected:
    void SetUp() override {
        TestConLavori::SetUp();
        ASSERT_TRUE(QFile::copy(CartellaDefaultProgramma() + "STRUCT.INF",
                                CartellaProgramma + "STRUCT.INF"));
    }

    // Gives the names in record order, so a comparison also catches rows that were moved. The
    // opening uses EXPECT because a fatal assertion cannot be used in a function that returns a
    // value.
    QStringList NomiInArchivio() const {
        Tabella archivio;
        EXPECT_TRUE(archivio.Apri(ArchivioLavori())) << archivio.Errore().toStdString();
        QStringList nomi;
        for (int riga = 0; riga < archivio.ContaRecord(); ++riga)
            nomi.append(archivio.LeggiTesto(riga, "NOME"));
        return nomi;
    }
};

struct CasoNome {
    const char* Percorso; // "%L" stands for the jobs folder, "%A" for another folder
    bool Valido;
    const char* Messaggio;
};

TEST_F(TestVELLavori, IlNomeDelLavoroRifiutaConIlSuoMessaggio) {
    ScriviFile("Dati/ESISTE.VEW", "");
    QDir().mkpath(CartellaProgramma + "Altri");
    // The messages quote the name in upper case, whatever was typed, and "esiste.vew" is refused
    // for the same reason: it meets ESISTE.VEW. The two long names lie on either side of the 30
    // character limit. A name without extension is accepted.
    const CasoNome casi[] = {
        {"%LScavo 1.vew", false, "Carattere del nome lavoro non previsto: '   '  in SCAVO 1"},
        {"%LSCAVO-1.VEW", false, "Carattere del nome lavoro non previsto: ' - '  in SCAVO-1"},
        {"%LAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAB.VEW", false,
         "Il nome del lavoro deve essere lungo massimo 30 caratteri"},
        {"%LAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA.VEW", true, ""},
        {"%Lesiste.vew", false,
         "Esiste già un lavoro col nome ESISTE.VEW\n"
         "Eliminarlo con l'apposita funzione prima di ricrearlo"},
        {"%ASCAVO1.VEW", false, "Il lavoro deve essere creato nella directory dei lavori"},
        {"%LSCAVO1.DBF", false, "Estensione del nome lavoro non valida"},
        {"%L.VEW", false, "Nome di file non valido"},
        {"%LSCAVO1", true, ""},
    };
    for (const CasoNome& caso : casi) {
        // The messages pile up in Ui, so they are cleared for the exact comparison at the end of
        // the round.
        Ui.Messaggi.clear();
        QString percorso = QString::fromUtf8(caso.Percorso);
        // The folder is passed in lower case to check that the comparison with the jobs folder
        // ignores case.
        percorso.replace("%L", GlobaliLavoro.CartellaLavori.toLower())
            .replace("%A", CartellaProgramma + "Altri/");
        EXPECT_EQ(ControllaNomeLavoro(percorso), caso.Valido) << caso.Percorso;
        // A valid name must leave no message at all, not just return true.
        const QStringList attesi =
            caso.Valido ? QStringList{} : QStringList{QString::fromUtf8(caso.Messaggio)};
        EXPECT_EQ(Testi(), attesi) << caso.Percorso;
    }
}

TEST_F(TestVELLavori, LEstensioneSiCercaNelNomeDelFileNonNelleCartelle) {
    // The dot of ".local" is the trap: for ".../.local/share/zov/Dati/X" a search for the last dot
    // in the whole path would take "local/share/zov/Dati/X" as the extension and refuse a good
    // name.
    GlobaliLavoro.CartellaLavori = "/home/u/.local/share/zov/Dati/";
    const CasoNome casi[] = {
        {"/home/u/.local/share/zov/Dati/X.vew", true, ""},
        {"/home/u/.local/share/zov/Dati/X", true, ""},
        {"/home/u/.local/share/zov/Dati/X.DBF", false, "Estensione del nome lavoro non valida"},
    };
    for (const CasoNome& caso : casi) {
        Ui.Messaggi.clear();
        EXPECT_EQ(ControllaNomeLavoro(caso.Percorso), caso.Valido) << caso.Percorso;
        const QStringList attesi =
            caso.Valido ? QStringList{} : QStringList{QString::fromUtf8(caso.Messaggio)};
        EXPECT_EQ(Testi(), attesi) << caso.Percorso;
    }
}

TEST_F(TestVELLavori, UnNuovoLavoroHaLeSueTabelleELaRigaInArchivio) {
    // Passed by reference and rewritten by CreaLavoro: "scavo1" comes back in upper case and with
    // its extension, and the tables take their names from that form.
    QString percorso = Lavori("scavo1");
    ASSERT_EQ(CreaLavoro(nullptr, percorso), 0) << Testi().join("|").toStdString();
    EXPECT_EQ(percorso, Lavori("SCAVO1.VEW"));
    for (const char* file :
         {"SCAVO1.VEW", "SCAVO1.vec", "SCAVO1.vet", "SCAVO1.vep", "SCAVO1.veg", "SCAVO1.vef"})
        EXPECT_TRUE(QFile::exists(Lavori(file))) << file;

    Tabella archivio;
    ASSERT_TRUE(archivio.Apri(ArchivioLavori()));
    ASSERT_EQ(archivio.ContaRecord(), 1);
    EXPECT_EQ(archivio.LeggiTesto(0, "NOME"), "SCAVO1");
    const QString oggi = QDate::currentDate().toString("dd-MM-yyyy");
    // The three dates of a new job start from the day of its creation.
    for (const char* campo : {"DATA_COMM", "DATA_INIZ", "DATA_FINE"})
        EXPECT_EQ(archivio.LeggiTesto(0, campo), oggi) << campo;
    EXPECT_TRUE(Testi().isEmpty());
}

TEST_F(TestVELLavori, UnaTabellaNonCreataNonLasciaNessunaTabellaDelLavoro) {
    // Defines the points table and none of the others, so the creation stops partway with result
    // 2. What was already written must then be removed, which the empty jobs folder proves.
    ScriviFile("STRUCT.INF", "[PUNTI]\nLenght=1\nC1=NOME,C,10,0\n");
    QString percorso = Lavori("SCAVO1.VEW");
    EXPECT_EQ(CreaLavoro(nullptr, percorso), 2);
    EXPECT_EQ(Testi().last(), "Errore nella creazione del lavoro SCAVO1");
    EXPECT_TRUE(QDir(GlobaliLavoro.CartellaLavori).entryList(QDir::Files).isEmpty());
}

TEST_F(TestVELLavori, LAvvioAllargaIlNomeDellArchivioATrentaTenendoOgniLavoro) {
    Tabella vecchio;
    // An archive with the narrower name field of 20 characters. The upgrade has to widen it to 30
    // and carry over the rows in their order.
    ASSERT_TRUE(
        vecchio.Crea(Lavori("DTMWORK.DBW"), {{"NOME", 'C', 20, 0}, {"CODICE", 'C', 10, 0}}));
    for (const char* nome : {"SCAVO1", "RILIEVO_STRADA", "ESEMPIO"}) {
        const int riga = vecchio.Aggiungi();
        vecchio.ScriviTesto(riga, "NOME", nome);
    }
    ASSERT_TRUE(vecchio.Chiudi());

    // False is not a failure here: the checks below find the archive upgraded and no message
    // shown.
    EXPECT_FALSE(AggiornaStrutturaArchivi());

    Tabella archivio;
    ASSERT_TRUE(archivio.Apri(ArchivioLavori()));
    EXPECT_EQ(archivio.Struttura()[archivio.PosizioneCampo("NOME")].Larghezza, 30);
    // Closed first because NomiInArchivio opens the same table again.
    archivio.Chiudi();
    EXPECT_EQ(NomiInArchivio(), (QStringList{"SCAVO1", "RILIEVO_STRADA", "ESEMPIO"}));
    EXPECT_TRUE(Ui.Messaggi.isEmpty()) << Testi().join("|").toStdString();
}

TEST_F(TestVELLavori, UnAvvioSenzaLavoroCorrenteNonMostraMessaggi) {
    EXPECT_FALSE(AggiornaStrutturaArchivi());
    EXPECT_TRUE(Ui.Messaggi.isEmpty()) << Testi().join("|").toStdString();
    // The archive must open after the start and have no rows.
    EXPECT_TRUE(NomiInArchivio().isEmpty());
}

TEST_F(TestVELLavori, IlLavoroCorrenteRestaNelleImpostazioni) {
    ImpostaLavoroCorrente("SCAVO1");
    EXPECT_EQ(GlobaliLavoro.NomeLavoro, "SCAVO1");
    EXPECT_EQ(FileIni(FileImpostazioniRilievo()).LeggiTesto("General", "Lavoro"), "SCAVO1");
}

} // namespace

TEST_F(TestVELLavori, NuovaCartellaDeiLavori) {
    const QString vecchia = GlobaliLavoro.CartellaLavori;
    // A parameter file in the current folder, to check that it is carried into the new one.
    ScriviFile("Dati/STAZIONE.PRA", "parametri");
    // Neither level of this path exists yet, and it has a space in it.
    const QString nuova = CartellaProgramma + "Cantiere 2/lavori/";
    Ui.Risposte.enqueue(IDNO);
    // The results are 2 when the user declines, with nothing created, 0 when the folder is made,
    // and 1 when it already exists. A blank path also gives 0.
    EXPECT_EQ(CreaDirectoryLavori(nuova), 2);
    EXPECT_FALSE(QFile::exists(nuova));

    Ui.Risposte.enqueue(IDYES);
    ASSERT_EQ(CreaDirectoryLavori(nuova), 0);
    EXPECT_EQ(GlobaliLavoro.CartellaLavori, vecchia); // switching is the caller's choice
    EXPECT_TRUE(QFile::exists(nuova + "DTMWORK.DBW"));
    // The new folder starts with a job of its own, NUOVO, which INFODIR.INI names as the last one
    // used.
    EXPECT_TRUE(QFile::exists(nuova + "NUOVO.VEW"));
    EXPECT_TRUE(QFile::exists(nuova + "STAZIONE.PRA"));
    EXPECT_EQ(FileIni(nuova + "INFODIR.INI").LeggiTesto("GENERAL", "LastWork"), "NUOVO");
    EXPECT_EQ(CreaDirectoryLavori(nuova), 1);
    EXPECT_EQ(CreaDirectoryLavori("  "), 0);
}

TEST_F(TestVELLavori, DatiGeneraliCopiatiEFileSovrascritti) {
    for (const char* nome : {"CAVA", "CAVA_2"}) {
        // A named variable is needed because CreaLavoro writes the final path back into it. The
        // order of creation makes CAVA row 0 of the archive and CAVA_2 row 1, as the checks below
        // expect.
        QString percorso = Lavori(QString(nome) + ".VEW");
        ASSERT_EQ(CreaLavoro(nullptr, percorso), 0);
    }
    {
        Tabella archivio;
        ASSERT_TRUE(archivio.Apri(ArchivioLavori()));
        archivio.ScriviTesto(0, "DESCRIZION", "Cava di ghiaia");
        archivio.ScriviTesto(0, "NOMIN_CLI", "Comune di Prova");
        ASSERT_TRUE(archivio.Chiudi());
    }
    CopiaDatiLavoro("CAVA", "CAVA_2");
    CopiaDatiLavoro("CAVA", "MANCA"); // not in the archive: nothing happens
    Tabella archivio;
    ASSERT_TRUE(archivio.Apri(ArchivioLavori()));
    // The destination keeps its own name: copying NOME as well would leave two rows for CAVA.
    EXPECT_EQ(archivio.LeggiTesto(1, "NOME"), "CAVA_2");
    EXPECT_EQ(archivio.LeggiTesto(1, "DESCRIZION"), "Cava di ghiaia");
    EXPECT_EQ(archivio.LeggiTesto(1, "NOMIN_CLI"), "Comune di Prova");
    archivio.Chiudi();

    // A read-only destination is replaced; the source must exist.
    const QString da = ScriviFile("a.txt", "nuovo");
    const QString a = ScriviFile("b.txt", "vecchio");
    QFile::setPermissions(a, QFileDevice::ReadOwner);
    EXPECT_TRUE(CopiaFileSovrascrivi(da, a));
    QFile letto(a);
    ASSERT_TRUE(letto.open(QIODevice::ReadOnly));
    EXPECT_EQ(letto.readAll(), "nuovo");
    EXPECT_FALSE(CopiaFileSovrascrivi(CartellaProgramma + "manca.txt", a));

    // The layer is created on the first call; the second, in another case, must find that same one
    // and not add a duplicate.
    const int riga = CercaOCreaLayer("CONFINI");
    EXPECT_EQ(CercaOCreaLayer("confini"), riga);
    EXPECT_EQ(StatoCAD.ListaLayer[riga]->Colore, 0xFFFFFF);
}

TEST_F(TestVELLavori, IFileDiUnLavoroNonPrendonoQuelliDiUnAltro) {
    // The near misses are X_2.VEW, a job of its own that owns X_2_001.vez, then X_0001.vez with
    // four digits instead of three, and XY.VEW, which merely begins with the same letter.
    for (const char* nome :
         {"Dati/X.VEW", "Dati/X.vec", "Dati/X.ven", "Dati/X.ver", "Dati/X_001.vez",
          "Dati/x_012.VEZ", "Dati/X_2.VEW", "Dati/X_2_001.vez", "Dati/X_0001.vez", "Dati/XY.VEW",
          "Altrove/x.vew", "Altrove/X_003.vez", "Altrove/X.ven", "Altrove/X_2_003.vez"})
        ScriviFile(nome, "");
    const auto nomi = [](const QStringList& file) {
        QStringList nomi;
        for (const QString& percorso : file)
            nomi << QFileInfo(percorso).fileName();
        return nomi;
    };
    // The case of the name given does not matter, and files are returned as they are spelled on
    // disk. The order is part of the check: main table first, sections last.
    EXPECT_EQ(nomi(FileDelLavoro("x")),
              QStringList({"X.VEW", "X.vec", "X.ven", "X.ver", "X_001.vez", "x_012.VEZ"}));
    // A saved job in another folder: its tables and sections, never a settings file.
    EXPECT_EQ(nomi(FileTabelleLavoro("X", CartellaProgramma + "Altrove/")),
              QStringList({"x.vew", "X_003.vez"}));
    // The same list as FileDelLavoro gives, less the settings file X.ven.
    EXPECT_EQ(nomi(FileTabelleLavoro("x")),
              QStringList({"X.VEW", "X.vec", "X.ver", "X_001.vez", "x_012.VEZ"}));
}
