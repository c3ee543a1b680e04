// Saving a job to another folder and loading saved jobs back, read by dbfread.
#include "survey/jobs/VELSalvaLavoro.h"

#include "foundation/CADGlobali.h"
#include "platform/FileIni.h"
#include "platform/Percorsi.h"
#include "platform/SostituzioneFile.h"
#include "platform/Tabella.h"
#include "support/LavoroVuoto.h"
#include "support/LettoreDbf.h"
#include "support/ProcessoFiglio.h"
#include "survey/jobs/FunzioniDBase.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELImpostaLavoro.h"
#include "survey/jobs/VELLavori.h"
#include "survey/jobs/VELTransazioneLavoro.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// Sorted by name with capitals first, which puts SCAVO.VEW before SCAVO.vec in the expected lists.
// Subfolders are left out, and a missing folder gives an empty list.
QStringList Nomi(const QString& cartella) {
    return QDir(cartella).entryList(QDir::Files, QDir::Name);
}

// Runs whole saves and loads of a job between the jobs folder and a second folder, then compares
// listings, file bytes, archive records and messages. Each test starts with the jobs SCAVO and
// SCAVO_2 registered and the destination empty. Folder and file choices are queued in
// Ui.FileScelti and answers in Ui.Risposte, in the order in which the calls will ask for them. A
// refused operation is checked by comparing the listing and the archive with copies taken before
// it.
class SalvaCaricaTest : public TestConLavori {
  protected:
    void SetUp() override {
        TestConLavori::SetUp();
        StatoCAD.FileImpostazioniRilievo = "ZOV.ini";
        StatoCAD.IntestazioneProgramma = "Velmar Green 15.00 (96)";
        ASSERT_TRUE(QFile::copy(CartellaDefaultProgramma() + "STRUCT.INF",
                                CartellaProgramma + "STRUCT.INF"));
        // The folder name contains a dot on purpose: code that looks for the extension in the
        // whole path would cut it in the wrong place.
        Salvati = CartellaProgramma + "Chiavetta.usb/lavori/";
        QDir().mkpath(Salvati);
        // SCAVO with two sections in its register, general data and a settings file; the
        // job SCAVO_2 beside it.
        for (const char* nome : {"SCAVO", "SCAVO_2"}) {
            QString percorso = Lavori(nome);
            ASSERT_EQ(CreaLavoro(nullptr, percorso), 0);
        }
        {
            Tabella archivio;
            ASSERT_TRUE(archivio.Apri(ArchivioLavori()));
            // Row 0 is SCAVO because it was the first job created. These values let the tests tell
            // a record carried over in full from one holding the name alone.
            archivio.ScriviTesto(0, "DESCRIZION", "Scavo di fondazione");
            archivio.ScriviTesto(0, "NOMIN_CLI", "Comune di Prova");
            archivio.ScriviTesto(0, "QUOTA1", "TERRENO");
            ASSERT_TRUE(archivio.Chiudi());
        }
        // SCAVO_2_001.vez also begins with "SCAVO_", but belongs to the other job. A save that
        // picked sections by prefix would take it along.
        for (const char* sezione : {"SCAVO_001.vez", "SCAVO_002.vez", "SCAVO_2_001.vez"})
            ASSERT_EQ(CreaTabellaDaStruct("SINGOLA_SEZ", Lavori(sezione)), 0);
        Tabella registro;
        ASSERT_TRUE(registro.Apri(Lavori("SCAVO.veg")));
        for (const char* sezione : {"SCAVO_001", "SCAVO_002"})
            registro.ScriviTesto(registro.Aggiungi(), "SEZIONE", sezione);
        ASSERT_TRUE(registro.Chiudi());
        ScriviFile("Dati/SCAVO.ven", "[STRATUM]\nRefStratum_Field=QUOTA1\n");
        CaricaElencoLavori(false);
    }
    void TearDown() override {
        // The job list is global and would otherwise reach the next test with the rows of this
        // one.
        StatoImpostaLavoro = TStatoImpostaLavoro{};
        TestConLavori::TearDown();
    }

    // An empty map means that the job is not registered. The name is compared exactly, so a record
    // stored in another case counts as absent.
    QMap<QString, QString> RecordArchivio(const QString& nome) const {
        for (const auto& record : RecordDaFuori(ArchivioLavori()))
            if (record.value("NOME") == nome)
                return record;
        return {};
    }

    void Salva(const QString& cartella) {
        // The choice is queued first because SalvaLavoro asks for the folder while it runs. The
        // job is named in lower case although its files and record are in capitals.
        Ui.FileScelti.enqueue(cartella);
        SalvaLavoro("scavo");
    }

    void Carica(const QString& file) {
        Ui.FileScelti.enqueue(file);
        CaricaLavoro();
    }

    // SCAVO saved, then taken out of the jobs folder and of the archive.
    void SalvaERimuovi() {
        Salva(Salvati);
        // The files go first and the archive row after them; Compatta then really removes the row.
        // Messages are cleared last, so that the tests see just those of the load. A failed ASSERT
        // in here leaves this helper alone and the test goes on.
        for (const QString& file : FileDelLavoro("SCAVO"))
            QFile::remove(file);
        Tabella archivio;
        ASSERT_TRUE(archivio.Apri(ArchivioLavori()));
        archivio.Cancella(RigaLavoroInArchivio(archivio, "SCAVO"));
        ASSERT_TRUE(archivio.Compatta());
        Ui.Messaggi.clear();
    }

    QString Salvati;
};

} // namespace

TEST_F(SalvaCaricaTest, IlSalvataggioPortaTabelleSezioniERecordDellArchivio) {
    Salva(Salvati);
    EXPECT_TRUE(Testi().isEmpty()) << Testi().join('|').toStdString();
    // The exact list also shows what stays behind: the settings file SCAVO.ven and the section of
    // SCAVO_2. The .ves file holds the archive record of the job.
    EXPECT_EQ(Nomi(Salvati),
              (QStringList{"SCAVO.VEW", "SCAVO.vec", "SCAVO.vef", "SCAVO.veg", "SCAVO.vep",
                           "SCAVO.ves", "SCAVO.vet", "SCAVO_001.vez", "SCAVO_002.vez"}));
    const auto salvato = RecordDaFuori(Salvati + "SCAVO.ves");
    ASSERT_EQ(salvato.size(), 1);
    EXPECT_EQ(salvato[0], RecordArchivio("SCAVO"));
    EXPECT_EQ(salvato[0]["DESCRIZION"], "Scavo di fondazione");
    EXPECT_EQ(ContenutoFile(Salvati + "SCAVO_001.vez"), ContenutoFile(Lavori("SCAVO_001.vez")));

    // Saving again asks first; No leaves the saved job as it was.
    ASSERT_TRUE(QFile::remove(Salvati + "SCAVO.vef"));
    Ui.Risposte.enqueue(IDNO);
    Salva(Salvati);
    ASSERT_EQ(Ui.Messaggi.size(), 1);
    EXPECT_EQ(Ui.Messaggi[0].Testo,
              "Attenzione il lavoro SCAVO esiste già in " + Salvati + "! Continuare l'operazione?");
    EXPECT_FALSE(QFile::exists(Salvati + "SCAVO.vef"));
    Ui.Risposte.enqueue(IDYES);
    Salva(Salvati);
    EXPECT_TRUE(QFile::exists(Salvati + "SCAVO.vef"));
    // Saving over an existing job replaces its record; a second one would leave the load with two
    // to choose from.
    EXPECT_EQ(RecordDaFuori(Salvati + "SCAVO.ves").size(), 1);
}

TEST_F(SalvaCaricaTest, UnaModificaRimastaAMetaSiCompletaPrimaDelSalvataggio) {
    // A change of SCAVO decided but stopped before its rename: its points over its volumes.
    ASSERT_EQ(EseguiInFiglio([&] {
                  ProgrammaGuasto(5, ModoGuasto::Uscita);
                  TransazioneLavoro modifica("SCAVO", "Prova");
                  modifica.AggiungiCopiaFile(Lavori("SCAVO.VEW"), Lavori("SCAVO.vep"));
                  modifica.Conferma();
              }),
              CodiceUscitaGuasto);
    ASSERT_TRUE(QFile::exists(Lavori("SCAVO.jnl")));
    // The pending change has to be completed before the copy starts. Otherwise the saved volumes
    // would be the old ones, while the job itself would later move on to the new ones.
    Salva(Salvati);
    EXPECT_EQ(Testi(), QStringList{"Il lavoro SCAVO aveva un'operazione interrotta (Prova): è "
                                   "stata completata (SCAVO.vep: sostituita ora)."});
    EXPECT_EQ(ContenutoFile(Salvati + "SCAVO.vep"), ContenutoFile(Lavori("SCAVO.VEW")));
    EXPECT_EQ(ContenutoFile(Lavori("SCAVO.vep")), ContenutoFile(Lavori("SCAVO.VEW")));
    EXPECT_FALSE(QFile::exists(Lavori("SCAVO.jnl")));
    // One that is not ours stops the save: nothing is copied.
    ScriviFile("Dati/SCAVO.jnl", "appunti\n");
    // With the destination gone, its absence at the end shows that the save did not even create
    // it. No folder is queued for the call below either, as the refusal comes before the question.
    QDir(Salvati).removeRecursively();
    Ui.Messaggi.clear();
    SalvaLavoro("scavo");
    ASSERT_EQ(Testi().size(), 1);
    EXPECT_TRUE(Testi()[0].contains("non riconosciuta")) << Testi()[0].toStdString();
    EXPECT_FALSE(QFileInfo::exists(Salvati));
}

TEST_F(SalvaCaricaTest, SalvareNellaCartellaDeiLavoriOAnnullandoNonFaNulla) {
    const QStringList lavori = Nomi(GlobaliLavoro.CartellaLavori);
    const QByteArray archivio = ContenutoFile(ArchivioLavori());
    // The empty string is what a cancelled choice returns. Copying the jobs folder onto itself
    // must be just as harmless: no message, same files and same archive bytes.
    for (const QString& cartella : {GlobaliLavoro.CartellaLavori, QString()}) {
        Salva(cartella);
        EXPECT_EQ(Nomi(GlobaliLavoro.CartellaLavori), lavori);
        EXPECT_EQ(ContenutoFile(ArchivioLavori()), archivio);
        EXPECT_TRUE(Ui.Messaggi.isEmpty());
    }
    EXPECT_TRUE(Nomi(Salvati).isEmpty());
}

TEST_F(SalvaCaricaTest, UnLavoroSalvatoTornaConISuoiDati) {
    SalvaERimuovi();
    // A saved job on read-only media loads into writable files.
    for (const QString& file : Nomi(Salvati))
        QFile::setPermissions(Salvati + file, QFile::ReadOwner | QFile::ReadGroup);
    const auto salvato = RecordDaFuori(Salvati + "SCAVO.ves");
    Carica(Salvati + "SCAVO.ves");
    EXPECT_TRUE(Testi().isEmpty()) << Testi().join('|').toStdString();
    EXPECT_EQ(RecordArchivio("SCAVO"), salvato.value(0));
    for (const char* file : {"SCAVO.VEW", "SCAVO.vec", "SCAVO.vet", "SCAVO_002.vez"}) {
        EXPECT_EQ(ContenutoFile(Lavori(file)), ContenutoFile(Salvati + file)) << file;
        EXPECT_TRUE(QFileInfo(Lavori(file)).permissions() & QFile::WriteOwner) << file;
    }
    // The .ves file is merely the carrier of the record: its data enter the archive and no copy
    // remains beside the tables.
    EXPECT_FALSE(QFile::exists(Lavori("SCAVO.ves")));
    EXPECT_TRUE(Nomi(CartellaTemporaneaTabelle()).isEmpty());
    // The loaded job is listed, not made current.
    EXPECT_EQ(GlobaliLavoro.NomeLavoro, "?");
    EXPECT_EQ(StatoImpostaLavoro.Elenco.Celle.size(), 3);
}

TEST_F(SalvaCaricaTest, UnLavoroGiaPresenteSiCaricaSoloConUnAltroNome) {
    Salva(Salvati);
    const QStringList lavori = Nomi(GlobaliLavoro.CartellaLavori);
    const QByteArray archivio = ContenutoFile(ArchivioLavori());
    // No; Yes and then no name; Yes and a name already in the archive: nothing happens.
    Ui.Risposte.enqueue(IDNO);
    Carica(Salvati + "SCAVO.ves");
    ASSERT_EQ(Ui.Messaggi.size(), 1);
    EXPECT_EQ(Ui.Messaggi[0].Titolo, "Attenzione");
    EXPECT_EQ(Ui.Messaggi[0].Testo, "Il lavoro SCAVO esiste già! \nCaricarlo con un nome diverso?");
    Ui.Risposte.enqueue(IDYES);
    Carica(Salvati + "SCAVO.ves");
    Ui.Risposte.enqueue(IDYES);
    Ui.FileScelti.enqueue(Salvati + "SCAVO.ves");
    // The second choice gives the new name. Typed in lower case, it must still be recognised as
    // the registered SCAVO_2.
    Ui.FileScelti.enqueue(Lavori("scavo_2"));
    CaricaLavoro();
    EXPECT_TRUE(Testi().last().startsWith("Esiste già un lavoro col nome SCAVO_2.VEW"));
    EXPECT_EQ(Nomi(GlobaliLavoro.CartellaLavori), lavori);
    EXPECT_EQ(ContenutoFile(ArchivioLavori()), archivio);

    Ui.Messaggi.clear();
    Ui.Risposte.enqueue(IDYES);
    Ui.FileScelti.enqueue(Salvati + "SCAVO.ves");
    Ui.FileScelti.enqueue(Lavori("nuovo2"));
    CaricaLavoro();
    ASSERT_EQ(Ui.Messaggi.size(), 1) << Testi().join('|').toStdString();
    // The new name is put in capitals and applied to the tables and to the section files, which
    // keep their number: SCAVO_001 becomes NUOVO2_001.
    for (const char* file : {"NUOVO2.VEW", "NUOVO2.vec", "NUOVO2.vet", "NUOVO2.vep", "NUOVO2.vef",
                             "NUOVO2.veg", "NUOVO2_001.vez", "NUOVO2_002.vez"})
        EXPECT_TRUE(QFile::exists(Lavori(file))) << file;
    QStringList sezioni;
    // The register rows must be renamed with the files; left as they were, the new job would point
    // to the sections of SCAVO.
    for (const auto& record : RecordDaFuori(Lavori("NUOVO2.veg")))
        sezioni << record.value("SEZIONE");
    EXPECT_EQ(sezioni, (QStringList{"NUOVO2_001", "NUOVO2_002"}));
    // The general data come along under the new name; SCAVO stays as it was.
    QMap<QString, QString> atteso = RecordArchivio("SCAVO");
    atteso["NOME"] = "NUOVO2";
    EXPECT_EQ(RecordArchivio("NUOVO2"), atteso);
    EXPECT_TRUE(Nomi(CartellaTemporaneaTabelle()).isEmpty())
        << Nomi(CartellaTemporaneaTabelle()).join(',').toStdString();
}

TEST_F(SalvaCaricaTest, UnNomeDiversoNelSalvataggioSiCorreggeEDice) {
    SalvaERimuovi();
    // Two files are renamed while the record inside the .ves still says SCAVO, so file name and
    // content disagree. The file name wins, and the rest of the record is kept under FOSSO.
    ASSERT_TRUE(QFile::rename(Salvati + "SCAVO.ves", Salvati + "FOSSO.ves"));
    ASSERT_TRUE(QFile::rename(Salvati + "SCAVO.VEW", Salvati + "FOSSO.vew"));
    // Asked for in lower case while the file on disk is FOSSO.ves, so the load has to find it
    // whatever the case, even where the file system tells them apart.
    Carica(Salvati + "fosso.ves");
    ASSERT_EQ(Ui.Messaggi.size(), 1);
    EXPECT_EQ(Ui.Messaggi[0].Testo, "RILEVATA E CORRETTA UN'IMPRECISIONE\n\nIl nome del lavoro "
                                    "SCAVO era diverso dal nome del file FOSSO");
    EXPECT_EQ(RecordArchivio("FOSSO").value("DESCRIZION"), "Scavo di fondazione");
    EXPECT_TRUE(RecordArchivio("SCAVO").isEmpty());
    EXPECT_TRUE(QFile::exists(Lavori("FOSSO.vew")));
}

TEST_F(SalvaCaricaTest, UnArchivioDeiPuntiDaSoloRegistraIlNome) {
    SalvaERimuovi();
    ASSERT_TRUE(QFile::remove(Salvati + "SCAVO.ves"));
    // The path has dots in its folders: only the file's own name counts.
    Carica(Salvati + "SCAVO.VEW");
    EXPECT_TRUE(Testi().isEmpty()) << Testi().join('|').toStdString();
    const auto record = RecordArchivio("SCAVO");
    ASSERT_FALSE(record.isEmpty());
    // The general data lived in the .ves file. Without it the record holds the name and leaves the
    // other fields empty.
    EXPECT_EQ(record.value("DESCRIZION"), "");
    EXPECT_EQ(record.value("DATA_COMM"), "");
    EXPECT_TRUE(QFile::exists(Lavori("SCAVO.VEW")));

    // A points table already in the jobs folder is registered without any copy.
    const QStringList prima = Nomi(GlobaliLavoro.CartellaLavori);
    QString percorso = Lavori("ORFANO");
    ASSERT_EQ(CreaLavoro(nullptr, percorso), 0);
    Tabella archivio;
    ASSERT_TRUE(archivio.Apri(ArchivioLavori()));
    archivio.Cancella(RigaLavoroInArchivio(archivio, "ORFANO"));
    ASSERT_TRUE(archivio.Compatta());
    // Closed before the load, which needs the archive for its own writing.
    archivio.Chiudi();
    Carica(Lavori("ORFANO.VEW"));
    EXPECT_FALSE(RecordArchivio("ORFANO").isEmpty());
    EXPECT_EQ(Nomi(GlobaliLavoro.CartellaLavori).size(), prima.size() + 6);
}

TEST_F(SalvaCaricaTest, ConIlPercorsoDelServerNonChiedeIlFile) {
    SalvaERimuovi();
    FileIni(FileImpostazioniRilievo())
        .ScriviTesto("IMPORTCARTELLA", "PercServer", Salvati + "SCAVO.ves");
    // A choice that must remain unused: had the load asked for a file, it would have taken this
    // one from the queue and the size would be 0.
    Ui.FileScelti.enqueue(CartellaProgramma + "non questo.ves");
    CaricaLavoro();
    EXPECT_EQ(Ui.FileScelti.size(), 1);
    EXPECT_FALSE(RecordArchivio("SCAVO").isEmpty());
}

TEST_F(SalvaCaricaTest, UnFileCheNonEUnLavoroSalvatoNonCaricaNulla) {
    SalvaERimuovi();
    const QStringList lavori = Nomi(GlobaliLavoro.CartellaLavori);
    const QByteArray archivio = ContenutoFile(ArchivioLavori());
    // Each case writes its own file, or none, in the saved folder and expects exactly one message.
    // The two cases for SCAVO.ves share the text because bytes that are no table and a table
    // without NOME are the same to the user: no saved job in it.
    const struct {
        const char* File;
        QByteArray Contenuto; // empty: a DBF without NOME
        const char* Messaggio;
    } casi[] = {
        {"SCAVO.ves", "non sono una tabella",
         "Il file %1SCAVO.ves non contiene i dati di un lavoro salvato: nessun lavoro caricato"},
        {"SCAVO.ves", "",
         "Il file %1SCAVO.ves non contiene i dati di un lavoro salvato: nessun lavoro caricato"},
        {"SCAVO.txt", "x", "Estensione del file non valida"},
        {".ves", "x", "Nome di file non valido"},
        {"SCAVO-1.ves", "x", "Carattere del nome lavoro non previsto: ' - '  in SCAVO-1"},
        {"MANCA.ves", nullptr, "File %1MANCA.ves non trovato !"},
    };
    for (const auto& caso : casi) {
        Ui.Messaggi.clear();
        const QString file = Salvati + caso.File;
        // Null is tested before empty because a null QByteArray is empty too. nullptr gives the
        // null one, for a file that must be missing, while "" gives an empty one that is not null,
        // for the table without NOME.
        if (caso.Contenuto.isNull()) {
            QFile::remove(file);
        } else if (caso.Contenuto.isEmpty()) {
            Tabella tabella;
            ASSERT_TRUE(tabella.Crea(file, {{"CODICE", 'C', 10, 0}}));
            tabella.ScriviTesto(tabella.Aggiungi(), "CODICE", "X");
            ASSERT_TRUE(tabella.Chiudi());
        } else {
            QFile scritto(file);
            ASSERT_TRUE(scritto.open(QIODevice::WriteOnly));
            scritto.write(caso.Contenuto);
        }
        Carica(file);
        // The folder is known only at run time, so %1 is filled in here. Comparing the whole list
        // also rules out a second message after the refusal.
        EXPECT_EQ(Testi(), QStringList{QString::fromUtf8(caso.Messaggio).replace("%1", Salvati)})
            << caso.File;
        // Whatever the reason for the refusal, nothing may remain of the attempt: no file among
        // the jobs, no change in the archive and no working table in the temporary folder.
        EXPECT_EQ(Nomi(GlobaliLavoro.CartellaLavori), lavori) << caso.File;
        EXPECT_EQ(ContenutoFile(ArchivioLavori()), archivio) << caso.File;
        EXPECT_TRUE(Nomi(CartellaTemporaneaTabelle()).isEmpty()) << caso.File;
    }
}
