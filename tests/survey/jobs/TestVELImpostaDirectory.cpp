// The work folders and the job manager's settings without their windows: the [Dir]
// defaults, the checks before OK, switching the jobs folder, a new jobs folder, the chooser
// that seeds a jobs folder, the decimals of areas and the rebuild of the current job's
// model-info and triangles tables. INI files are read back with Python's configparser and
// tables with python3-dbfread.
#include "survey/jobs/VELImpostaDirectory.h"

#include "platform/FileIni.h"
#include "platform/Percorsi.h"
#include "support/TabelleLavoro.h"
#include "survey/jobs/VELImpostaLavoro.h"
#include "survey/jobs/VELImpostazioni.h"
#include "survey/jobs/VELLavori.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

namespace {

// What Python's configparser reads: "section/key=value" per key, keys as written.
QMap<QString, QString> IniDaFuori(const QString& file) {
    // Interpolation is off so that a percent sign stays as written, and strict=False accepts
    // repeated sections and keys instead of stopping at them. The reading does not pass through
    // FileIni, so an error shared by its reader and writer cannot hide.
    QProcess python;
    python.start("/usr/bin/python3",
                 {"-c",
                  "import configparser,sys\n"
                  "c=configparser.ConfigParser(interpolation=None,strict=False)\n"
                  "c.optionxform=str\n"
                  "c.read(sys.argv[1],encoding='cp1252')\n"
                  "for s in c.sections():\n"
                  "  for k,v in c.items(s):\n"
                  "    print(s+'/'+k+'='+v)\n",
                  file});
    python.waitForFinished(30000);
    QMap<QString, QString> valori;
    // Section and key are put in upper case, the values are not: Dir/DirTmp is looked up as
    // DIR/DIRTMP. The split is at the first equals sign, so a value may contain others. The blank
    // lines between the printed pairs are dropped.
    for (const QString& riga : QString::fromUtf8(python.readAllStandardOutput()).split('\n'))
        if (riga.contains('='))
            valori.insert(riga.section('=', 0, 0).toUpper(), riga.section('=', 1));
    return valori;
}

// Fixture with the sample job ESEMPIO in the jobs folder and its record in the archive. Dialogs
// are played by Ui: a test queues the answers and chosen folders before the call that will ask for
// them, then reads what was shown from Ui.Messaggi and Ui.CartelleChieste.
class TestVELImpostaDirectory : public TestConTabelleLavoro {
  protected:
    void SetUp() override {
        TestConTabelleLavoro::SetUp();
        ASSERT_TRUE(
            QFile::copy(CartellaDefaultProgramma() + "Dati/DTMWORK.DBW", Lavori("DTMWORK.DBW")));
        CopiaLavoroEsempio();
        // Two section files that differ in owner: the first belongs to ESEMPIO, the second to a
        // job named ESEMPIO_2. The seeding test relies on the second to show that a shared prefix
        // is not enough to be copied.
        for (const char* sezione : {"ESEMPIO_001.vez", "ESEMPIO_2_001.vez"})
            ASSERT_TRUE(QFile::copy(Lavori("ESEMPIO.vef"), Lavori(sezione)));
    }
    void TearDown() override {
        // The state of the job manager is global, and some tests leave a list or a sort order in
        // it.
        StatoImpostaLavoro = TStatoImpostaLavoro{};
        TestConTabelleLavoro::TearDown();
    }
    QString Cartella(const QString& nome) const { return CartellaProgramma + nome + '/'; }
    QString Ini() const { return FileImpostazioniRilievo(); }
    // The six folders, all existing, with the jobs folder given.
    CartelleLavoro Tutte(const QString& lavori) const {
        // The fields are filled by position, so the order here must follow the struct; two folders
        // swapped would still compile. The same order, counted from 0, gives the numbers returned
        // by ControllaCartelleLavoro.
        CartelleLavoro c{lavori,          Cartella("Disegni"), Cartella("Support"),
                         Cartella("Drv"), Cartella("OutTxt"),  Cartella("Tmp")};
        // The jobs folder is not created here: a test that passes a new one must make it first.
        for (const QString& cartella : {c.Disegni, c.Support, c.Driver, c.Testo, c.Temp})
            QDir().mkpath(cartella);
        return c;
    }
};

TEST_F(TestVELImpostaDirectory, PredefiniteDelProgrammaMaiLaTemporaneaNeiLavori) {
    // No folder has been set yet, so these are the defaults under the program folder.
    const CartelleLavoro c = LeggiCartelleLavoro();
    EXPECT_EQ(c.Lavori, CartellaProgramma + "Dati/");
    EXPECT_EQ(c.Driver, CartellaProgramma + "Drv/");
    EXPECT_EQ(c.Temp, CartellaProgramma + "Tmp/");
    FileIni(Ini()).ScriviTesto("Dir", "DirTmp", CartellaProgramma + "Altro");
    // Written without a final slash and read back with one, which the rest of the code needs to
    // append file names.
    EXPECT_EQ(LeggiCartelleLavoro().Temp, CartellaProgramma + "Altro/");
    // An emptied key is the default, never the root of the disk.
    FileIni(Ini()).ScriviTesto("Dir", "DirTmp", "  ");
    EXPECT_EQ(LeggiCartelleLavoro().Temp, CartellaProgramma + "Tmp/");
}

TEST_F(TestVELImpostaDirectory, CartellaMancanteOTemporaneaUgualeAiLavori) {
    CartelleLavoro c = Tutte(GlobaliLavoro.CartellaLavori);
    // -1 means that all the folders are accepted; otherwise the result is the position of the one
    // at fault, 1 for the drawings, 2 for the support files, 5 for the temporary files.
    EXPECT_EQ(ControllaCartelleLavoro(c), -1);
    c.Disegni = CartellaProgramma + "NonCe";
    EXPECT_EQ(ControllaCartelleLavoro(c), 1);
    ASSERT_FALSE(Ui.Messaggi.isEmpty());
    EXPECT_EQ(Ui.Messaggi.last().Testo, "La directory dei disegni (" + CartellaProgramma +
                                            "NonCe/) non esiste!\r\nSi consiglia di "
                                            "ricontrollare la directory!");
    // Built afresh for each case so that one folder at a time is wrong.
    c = Tutte(GlobaliLavoro.CartellaLavori);
    c.Support = " ";
    EXPECT_EQ(ControllaCartelleLavoro(c), 2);
    c = Tutte(GlobaliLavoro.CartellaLavori);
    c.Temp = GlobaliLavoro.CartellaLavori;
    // The folder exists, so it is refused purely for being the same as the jobs folder.
    EXPECT_EQ(ControllaCartelleLavoro(c), 5);
    EXPECT_TRUE(Ui.Messaggi.last().Testo.startsWith(
        "La directory dei file temporanei non può coincidere con la directory dei lavori!"));
}

TEST_F(TestVELImpostaDirectory, AltraCartellaDeiLavoriConIlSuoLavoro) {
    const QString prima = GlobaliLavoro.CartellaLavori;
    const QString altra = Cartella("Altri");
    QDir().mkpath(altra);
    Ui.FileScelti.enqueue(altra);
    // The chosen folder is empty and -1 marks the choice of a jobs folder, so the call also puts
    // the sample job and an archive in it. The checks below depend on that.
    ASSERT_EQ(SelezionaDirectory(prima, "Directory dei lavori", -1), altra);
    // The columns are set up before the switch, which fills the list that is read below.
    ImpostaColonneElencoLavori();
    // The second argument is the jobs folder in use before. A true result means that it changed
    // and that a current job was chosen again.
    EXPECT_TRUE(ApplicaCartelleLavoro(Tutte(altra), prima));
    EXPECT_EQ(GlobaliLavoro.CartellaLavori, altra);
    EXPECT_EQ(GlobaliLavoro.NomeLavoro, "ESEMPIO");
    const auto ini = IniDaFuori(Ini());
    EXPECT_EQ(ini.value("DIR/DIRLAVORI"), altra);
    EXPECT_EQ(ini.value("DIR/DIRDISEGNI"), Cartella("Disegni"));
    EXPECT_EQ(ini.value("DIR/DIRSUPPORT"), Cartella("Support"));
    EXPECT_EQ(ini.value("DIR/DIRDRIVER"), Cartella("Drv"));
    EXPECT_EQ(ini.value("DIR/DIROUTTXT"), Cartella("OutTxt"));
    EXPECT_EQ(ini.value("DIR/DIRTMP"), Cartella("Tmp"));
    EXPECT_EQ(ini.value("GENERAL/LAVORO"), "ESEMPIO");
    // The job list comes from the new folder's archive.
    ASSERT_EQ(StatoImpostaLavoro.Elenco.Celle.size(), 2);
    EXPECT_EQ(StatoImpostaLavoro.Elenco.Celle[1].value(1), "ESEMPIO");

    // The same folder again keeps the current job.
    GlobaliLavoro.NomeLavoro = "CAVA";
    // Trailing spaces do not make it a different folder. A real switch would have picked ESEMPIO,
    // so CAVA still being current shows that no job was chosen.
    EXPECT_FALSE(ApplicaCartelleLavoro(Tutte(altra + "  "), altra));
    EXPECT_EQ(GlobaliLavoro.NomeLavoro, "CAVA");
}

TEST_F(TestVELImpostaDirectory, CartellaSenzaEsempioPrendeLUltimoLavoroOppureNessuno) {
    const QString prima = GlobaliLavoro.CartellaLavori;
    const QString nuova = Cartella("Nuova");
    // Answers the confirmation that CreaDirectoryLavori asks for.
    Ui.Risposte.enqueue(IDYES);
    ASSERT_EQ(CreaDirectoryLavori(nuova), 0);
    EXPECT_TRUE(ApplicaCartelleLavoro(Tutte(nuova), prima));
    // The new folder has no ESEMPIO, so the choice falls on the job that it does contain.
    EXPECT_EQ(GlobaliLavoro.NomeLavoro, "NUOVO");

    const QString vuota = Cartella("Vuota");
    QDir().mkpath(vuota);
    EXPECT_TRUE(ApplicaCartelleLavoro(Tutte(vuota), nuova));
    // The question mark stands for no current job, and it is written to the settings too, so that
    // the previous folder's job is not kept there.
    EXPECT_EQ(GlobaliLavoro.NomeLavoro, "?");
    EXPECT_EQ(IniDaFuori(Ini()).value("GENERAL/LAVORO"), "?");
}

TEST_F(TestVELImpostaDirectory, NuovaCartellaDeiLavoriContataUnaVolta) {
    QString nuova = Cartella("Lavori2026");
    Ui.Risposte.enqueue(IDYES);
    // The result is 0 when the folder is created, 1 when it already exists and 2 when the user
    // declines.
    EXPECT_EQ(CreaNuovaDirectoryLavori(nuova), 0);
    EXPECT_EQ(Ui.Messaggi.last().Testo, "Creazione directory dei lavori: " + nuova +
                                            "\n\nCreazione della nuova directory completata "
                                            "con successo!");
    auto ini = IniDaFuori(Ini());
    // NUM counts the folders created by the user and each path goes under DIR followed by its
    // number, so the first is DIR1.
    EXPECT_EQ(ini.value("USERWORKDIR/NUM"), "1");
    EXPECT_EQ(ini.value("USERWORKDIR/DIR1"), nuova);
    EXPECT_TRUE(QFile::exists(nuova + "DTMWORK.DBW"));
    // The jobs folder is not switched by the creation.
    EXPECT_EQ(GlobaliLavoro.CartellaLavori, CartellaProgramma + "Dati/");

    EXPECT_EQ(CreaNuovaDirectoryLavori(nuova), 1);
    EXPECT_TRUE(
        Ui.Messaggi.last().Testo.endsWith("Impossibile creare la directory poichè esiste già!"));
    // The refused attempt must not raise the counter, or NUM would announce a DIR2 that does not
    // exist.
    EXPECT_EQ(IniDaFuori(Ini()).value("USERWORKDIR/NUM"), "1");

    // Declined: nothing shown, nothing counted.
    QString rifiutata = Cartella("Rifiutata");
    const qsizetype messaggi = Ui.Messaggi.size();
    Ui.Risposte.enqueue(IDNO);
    EXPECT_EQ(CreaNuovaDirectoryLavori(rifiutata), 2);
    EXPECT_EQ(Ui.Messaggi.size(), messaggi + 1); // the question only
    EXPECT_FALSE(QFileInfo::exists(rifiutata));
}

TEST_F(TestVELImpostaDirectory, SceltaDiUnaCartellaVuotaLaPreparaPerILavori) {
    {
        Tabella archivio;
        ASSERT_TRUE(archivio.Apri(Lavori("DTMWORK.DBW")));
        const int esempio = RigaLavoroInArchivio(archivio, "ESEMPIO");
        ASSERT_GE(esempio, 0);
        // Recognisable values in the current archive, so that the seeded record can be seen to be
        // a copy and not a blank one with the job's name.
        archivio.ScriviTesto(esempio, "DESCRIZION", "Lavoro dimostrativo");
        archivio.ScriviTesto(esempio, "NOMIN_CLI", "Comune di Prova");
        // Closed before the folder is chosen, because the seeding reads this archive from disk.
        ASSERT_TRUE(archivio.Chiudi());
    }
    const QString vuota = Cartella("Vuota");
    QDir().mkpath(vuota);
    Ui.FileScelti.enqueue(vuota);
    EXPECT_EQ(SelezionaDirectory(CartellaProgramma, "Directory dei lavori", -1), vuota);
    const auto record = RecordDaFuori(vuota + "DTMWORK.DBW");
    // One record: the other jobs of the current archive are not carried over.
    ASSERT_EQ(record.size(), 1);
    EXPECT_EQ(record[0].value("NOME"), "ESEMPIO");
    EXPECT_EQ(record[0].value("DESCRIZION"), "Lavoro dimostrativo");
    EXPECT_EQ(record[0].value("NOMIN_CLI"), "Comune di Prova");
    QStringList file = QDir(vuota).entryList(QDir::Files, QDir::Name);
    // Sorted by character code, so capitals precede small letters and the dot precedes the
    // underscore. ESEMPIO_2_001.vez is in the source folder but not here, as it belongs to another
    // job.
    EXPECT_EQ(file, (QStringList{"DTMWORK.DBW", "ESEMPIO.VEW", "ESEMPIO.vec", "ESEMPIO.vef",
                                 "ESEMPIO.veg", "ESEMPIO.vep", "ESEMPIO.vet", "ESEMPIO_001.vez"}));
    // The tables copied are the sample's.
    EXPECT_EQ(LettoDaFuori({vuota + "ESEMPIO.vet"}).value(vuota + "ESEMPIO.vet"),
              LettoDaFuori({Lavori("ESEMPIO.vet")}).value(Lavori("ESEMPIO.vet")).mid(0));

    // The current archive cannot be read: the record still names the sample job.
    const QString seconda = Cartella("Seconda");
    QDir().mkpath(seconda);
    QFile::remove(Lavori("DTMWORK.DBW"));
    Ui.FileScelti.enqueue(seconda);
    EXPECT_EQ(SelezionaDirectory(CartellaProgramma, "Directory dei lavori", -1), seconda);
    const auto soloNome = RecordDaFuori(seconda + "DTMWORK.DBW");
    ASSERT_EQ(soloNome.size(), 1);
    EXPECT_EQ(soloNome[0].value("NOME"), "ESEMPIO");
    EXPECT_EQ(soloNome[0].value("DESCRIZION"), "");

    // Any folder: nothing seeded.
    const QString altra = Cartella("Qualsiasi");
    QDir().mkpath(altra);
    Ui.FileScelti.enqueue(altra);
    // With 0 in place of -1 the choice is for an ordinary folder.
    EXPECT_EQ(SelezionaDirectory(CartellaProgramma, "Directory dei disegni", 0), altra);
    EXPECT_TRUE(QDir(altra).isEmpty());
}

TEST_F(TestVELImpostaDirectory, AnnullaOCartellaIllegibileRestituisconoLaPartenza) {
    const QString partenza = Cartella("Partenza");
    // An empty path is what the chooser gives back when the user cancels.
    Ui.FileScelti.enqueue(QString());
    EXPECT_EQ(SelezionaDirectory(partenza, "Directory dei lavori", -1), partenza);
    // A starting folder that does not exist opens the chooser on the program folder.
    EXPECT_EQ(Ui.CartelleChieste.value(0),
              (QStringList{"Directory dei lavori", CartellaProgramma}));
    // Now that the folder exists, the second request must open on it and not on the program
    // folder.
    QDir().mkpath(partenza);
    Ui.FileScelti.enqueue(QString());
    EXPECT_EQ(SelezionaDirectory(partenza, "Directory file temporanei", 0), partenza);
    EXPECT_EQ(Ui.CartelleChieste.value(1), (QStringList{"Directory file temporanei", partenza}));
    // A folder that cannot be read: gone by the time it is chosen (a removed medium).
    const QString chiusa = Cartella("Chiusa");
    // The folder is queued but was never created, which makes it unreadable when the call looks at
    // it.
    Ui.FileScelti.enqueue(chiusa);
    EXPECT_EQ(SelezionaDirectory(partenza, "Directory dei lavori", -1), partenza);
    ASSERT_FALSE(Ui.Messaggi.isEmpty());
    EXPECT_TRUE(
        Ui.Messaggi.last().Testo.startsWith("Impossibile accedere all'unità specificata\n("));
    EXPECT_FALSE(QFile::exists(chiusa + "DTMWORK.DBW"));
}

TEST_F(TestVELImpostaDirectory, DecimaliDelleAreeNelleDefinizioniENelLavoro) {
    GlobaliLavoro.NomeLavoro = "CAVA";
    ASSERT_EQ(CreaTabellaDaStruct("INFO", File(".vef")), 0);
    Triangoli({{"1", "2", "3"}, {"2", "3", "4"}});
    {
        Tabella t;
        ASSERT_TRUE(t.Apri(File(".vet")));
        // Just the first of the two triangles gets an area, so the second shows how an empty
        // number comes through the rebuild: it stays empty and does not become 0.
        t.ScriviReale(0, "AREA", 12.3456789);
        ASSERT_TRUE(t.Chiudi());
    }
    const QString struttura = CartellaProgramma + "STRUCT.INF";
    // With C8 gone from the definition, saving has to write the whole field again and not just
    // change its decimals.
    FileIni(struttura).EliminaChiave("INFO", "C8");
    ImpostazioniGestioneLavori i = LeggiImpostazioniGestioneLavori();
    EXPECT_EQ(i.DecimaliAree, "6");

    i.DecimaliAree = "3";
    // Saving changes the definitions and then rebuilds the current job's tables to match. With
    // three decimals 12.3456789 becomes 12.346, while columns that were not involved, such as
    // VERTICE_A, keep their values.
    SalvaImpostazioni(i);
    const auto ini = IniDaFuori(struttura);
    EXPECT_EQ(ini.value("TRIANGOLI/C14"), "AREA,N,20,3");
    EXPECT_EQ(ini.value("TRIANGOLI/C18"), "AREA3,N,20,3");
    EXPECT_EQ(ini.value("INFO/C8"), "A_PIANA, N, 20,3");
    EXPECT_EQ(ini.value("INFO/C9"), "A_INCL,N,20,3");
    // The first line read back describes the columns, the records come after it.
    const QStringList vet = LettoDaFuori({File(".vet")}).value(File(".vet"));
    EXPECT_TRUE(vet.value(0).contains("AREA,N,20,3;AREA_INCL,N,20,3"))
        << vet.value(0).toStdString();
    EXPECT_EQ(ColonnaDaFuori(File(".vet"), "AREA"), (QStringList{"12.346", "None"}));
    EXPECT_EQ(ColonnaDaFuori(File(".vet"), "VERTICE_A"), (QStringList{"1", "2"}));
    EXPECT_TRUE(
        LettoDaFuori({File(".vef")}).value(File(".vef")).value(0).contains("A_INCL,N,20,3"));
    const auto varie = IniDaFuori(Ini());
    EXPECT_EQ(varie.value("VARIE/AGGDIS"), "1");
    EXPECT_EQ(varie.value("VARIE/SALVATAGGIAUTOMATICI"), "1");

    // No decimals chosen: the definitions stay whole.
    const QByteArray prima = [&] {
        QFile f(struttura);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    // Empty decimals skip the definitions, but the other settings are still applied: the sort
    // order becomes 2.
    i.DecimaliAree.clear();
    i.ModoOrdinaLav = 2;
    SalvaImpostazioni(i);
    QFile f(struttura);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), prima);
    EXPECT_EQ(StatoImpostaLavoro.Ordine, 2);
}

TEST_F(TestVELImpostaDirectory, LavoroCorrenteAllineatoAlleDefinizioniSenzaRiscritture) {
    ASSERT_EQ(CreaTabellaDaStruct("INFO", File(".vef")), 0);
    Triangoli({{"1", "2", "3"}});
    const QDateTime vet = QFileInfo(File(".vet")).lastModified();
    const QDateTime vef = QFileInfo(File(".vef")).lastModified();
    // Leaves time for the clock to move, so that a needless rewrite would show as a later
    // modification time.
    QThread::msleep(20);
    ImpostaLavoroCorrente("CAVA");
    EXPECT_EQ(QFileInfo(File(".vet")).lastModified(), vet);
    EXPECT_EQ(QFileInfo(File(".vef")).lastModified(), vef);

    // A field added to the definition reaches the job's triangles, records kept.
    FileIni struttura(CartellaProgramma + "STRUCT.INF");
    // Lenght holds the number of fields, which are keyed from C1. It has to grow together with the
    // new key: with 18 fields the added one is C19 and Lenght becomes 19.
    const int lunghezza = struttura.LeggiIntero("TRIANGOLI", "Lenght", 0);
    struttura.ScriviIntero("TRIANGOLI", "Lenght", lunghezza + 1);
    struttura.ScriviTesto("TRIANGOLI", "C" + QString::number(lunghezza + 1), "CLASSE,C,4,0");
    ImpostaLavoroCorrente("CAVA");
    EXPECT_TRUE(CampiDaFuori(File(".vet")).contains("CLASSE"));
    EXPECT_EQ(ColonnaDaFuori(File(".vet"), "VERTICE_C"), QStringList{"3"});
    // Both folders are searched, as the rebuild uses the temporary folder as well as the jobs
    // folder. No file with this mark in its name may be left in either.
    for (const QString& cartella : {GlobaliLavoro.CartellaLavori, StatoCAD.CartellaTemporanea})
        for (const QString& file : QDir(cartella).entryList(QDir::Files))
            EXPECT_FALSE(file.contains("_$_$_")) << file.toStdString();

    // A rebuild that cannot finish keeps the table and says so.
    struttura.ScriviTesto("TRIANGOLI", "C" + QString::number(lunghezza + 1), "CLASSE,C,6,0");
    QFile triangoli(File(".vet"));
    ASSERT_TRUE(triangoli.open(QIODevice::ReadOnly));
    const QByteArray prima = triangoli.readAll();
    // Closed before the attempt, so that the table is not held open meanwhile and the next open
    // reads it from the start.
    triangoli.close();
    // A temporary folder that does not exist is what makes the rebuild fail.
    StatoCAD.CartellaTemporanea = CartellaProgramma + "NonCe/";
    ImpostaLavoroCorrente("CAVA");
    ASSERT_TRUE(triangoli.open(QIODevice::ReadOnly));
    EXPECT_EQ(triangoli.readAll(), prima);
    EXPECT_TRUE(Testi().join('\n').contains("Impossibile aggiornare la tabella"));

    // No current job: nothing at all.
    StatoCAD.CartellaTemporanea = CartellaProgramma + "Tmp/";
    const QStringList file = QDir(GlobaliLavoro.CartellaLavori).entryList(QDir::Files);
    ImpostaLavoroCorrente("?");
    EXPECT_EQ(QDir(GlobaliLavoro.CartellaLavori).entryList(QDir::Files), file);
}

} // namespace
