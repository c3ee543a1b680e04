// The job dialog over the real main window, offscreen, with scripted answers: the list, making
// a job current with its drawing, new, delete, duplicate, general data, rebuild, save, load,
// the support e-mail, and the start-up rebuild after an installation.
#include "survey/jobs/TFinImpostaLavoro.h"

#include "foundation/CADGlobali.h"
#include "platform/FileIni.h"
#include "platform/InterfacciaScriptata.h"
#include "platform/Percorsi.h"
#include "platform/SostituzioneFile.h"
#include "platform/Tabella.h"
#include "print/TFinestraDiTesto.h"
#include "shell/CADCommandi.h"
#include "shell/CADMain.h"
#include "support/Ambiente.h"
#include "support/ApritoreFinto.h"
#include "support/Dialoghi.h"
#include "support/FinestraDiProva.h"
#include "support/LettoreDbf.h"
#include "support/TestiInteri.h"
#include "survey/jobs/FunzioniDBase.h"
#include "survey/jobs/TFinDatiGenerali.h"
#include "survey/jobs/TFinImportDirettoServer.h"
#include "survey/jobs/VELDatiGenerali.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELImpostaLavoro.h"
#include "survey/jobs/VELLavori.h"
#include "survey/jobs/VELTransazioneLavoro.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

namespace {

// Scripted answers, with the job label written on the main window as the program does.
class InterfacciaConEtichetta : public InterfacciaScriptata {
  public:
    // The base call comes first, so the scripted interface still handles the name before the text
    // reaches the real label. TestoEtichettaLavoro composes that text: for ESEMPIO the label reads
    // "Lavoro Corrente: ESEMPIO".
    void ImpostaEtichettaLavoro(const QString& nome) override {
        InterfacciaScriptata::ImpostaEtichettaLavoro(nome);
        if (Etichetta)
            Etichetta->setText(TestoEtichettaLavoro(nome));
    }
    // Not owned: it points at a label of the main window and stays null until SetUp sets it, hence
    // the test before its use.
    QLabel* Etichetta = nullptr;
};

// Fixture for the tests of the job dialog. The main window is real, the questions and file choices
// are answered from the queues in Ui, and Dialogo is the dialog under test. A test prepares
// archive, files and settings first and then calls Apri, because the dialog reads them when it
// opens.
class DialogoLavori : public TestConFinestra {
  protected:
    // Avvia has to come before the label is taken, since Finestra->Lc belongs to the window it
    // starts. Ui is installed only afterwards, so it holds no messages of the start-up itself.
    void SetUp() override {
        TestConFinestra::SetUp();
        Avvia();
        Ui.Etichetta = Finestra->Lc;
        ImpostaInterfaccia(&Ui);
        QDir().mkpath(StatoCAD.CartellaDisegni);
    }
    // The dialog goes before the main window is torn down. StatoImpostaLavoro is global, so it is
    // set back to its defaults or the next test would inherit this one's list and visible flag.
    void TearDown() override {
        Dialogo.reset();
        TestConFinestra::TearDown();
        StatoImpostaLavoro = TStatoImpostaLavoro{};
    }

    // Builds a new dialog at each call, so a second Apri in one test shows what the dialog reads
    // from the settings and the archive anew. It uses show and not a modal loop, which leaves the
    // test in control; processEvents lets the showing and the layout happen before anything is
    // measured.
    void Apri() {
        Dialogo = std::make_unique<TFinImpostaLavoro>();
        Dialogo->show();
        QApplication::processEvents();
    }
    // Plain concatenation: `nome` is a file name with its extension, or a bare job name where a
    // job's path is wanted.
    QString Lavori(const QString& nome) const { return GlobaliLavoro.CartellaLavori + nome; }
    QTableWidget* Griglia() const { return Dialogo->ElencoLavori; }
    // A cell without an item reads as an empty string, so a row or column out of range gives a
    // failed comparison and not a crash.
    QString Cella(int riga, int colonna) const {
        const QTableWidgetItem* cella = Griglia()->item(riga, colonna);
        return cella ? cella->text() : QString();
    }
    // Looks in column 1, NOME, and gives the first match or -1. The row has to be asked for again
    // after a job is added or deleted, since the list may then be in other rows.
    int RigaDi(const QString& lavoro) const {
        for (int r = 0; r < Griglia()->rowCount(); ++r)
            if (Cella(r, 1) == lavoro)
                return r;
        return -1;
    }
    // A fatal assertion inside a helper leaves only the helper: the test is marked failed but goes
    // on, with the row that was current before.
    void Seleziona(const QString& lavoro) {
        ASSERT_GE(RigaDi(lavoro), 0) << lavoro.toStdString();
        Griglia()->setCurrentCell(RigaDi(lavoro), 1);
    }
    // The texts of the messages since the last Ui.Messaggi.clear(), in order. Comparing the whole
    // list also proves that no other message came out.
    QStringList Testi() const {
        QStringList testi;
        for (const auto& messaggio : Ui.Messaggi)
            testi.append(messaggio.Testo);
        return testi;
    }
    // Makes the job through CreaLavoro directly, without the dialog, so no file is asked for and
    // the general data window does not open. Zero means success.
    void NuovoLavoroDiProva(const QString& nome) {
        QString percorso = Lavori(nome);
        ASSERT_EQ(CreaLavoro(nullptr, percorso), 0);
    }
    // Reads the archive file through RecordDaFuori and not through the dialog's list, so it tells
    // what was really written. An empty map means that no record has that name, which is how the
    // tests check a deletion.
    QMap<QString, QString> RecordArchivio(const QString& nome) const {
        for (const auto& record : RecordDaFuori(ArchivioLavori()))
            if (record.value("NOME") == nome)
                return record;
        return {};
    }
    // A drawing of the job's kind in the drawings folder, `eta` seconds old.
    QString Disegno(const QString& nome, int eta) {
        const QString percorso = StatoCAD.CartellaDisegni + nome;
        // QFile::copy does not overwrite, so a name can be used once in a test. The checks here
        // are EXPECT because a function that returns a value cannot use ASSERT.
        EXPECT_TRUE(QFile::copy(FileDatiTest("esterno_r12.dxf"), percorso));
        QFile file(percorso);
        // Qt sets a file's time only while the file is open; ReadWrite does not truncate the copy.
        EXPECT_TRUE(file.open(QIODevice::ReadWrite));
        // A larger `eta` is an older file: 60 gives a drawing newer than one made with 3600.
        EXPECT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(-eta),
                                     QFileDevice::FileModificationTime));
        return percorso;
    }
    // Builds a new FileIni at each call, so a check made after a click does not go through an
    // object created before the dialog wrote.
    FileIni Zov() const { return FileIni(FileImpostazioniRilievo()); }

    // Declared before Dialogo, so it is destroyed after it: the dialog can still call the
    // interface while it goes.
    InterfacciaConEtichetta Ui;
    std::unique_ptr<TFinImpostaLavoro> Dialogo;
};

// In the form the archive keeps its dates in, as in 12-12-2026, so it compares directly with a
// field read back.
const QString Oggi = QDate::currentDate().toString("dd-MM-yyyy");

} // namespace

// Three ways in: the menu action, then the commands 2000 and 2600. `titolo` starts empty at each
// turn, so a way that opens no dialog fails the comparison and cannot pass on the title of the
// turn before.
TEST_F(DialogoLavori, DalMenuEDalRegistroSiApreIlDialogo) {
    for (int via = 0; via < 3; ++via) {
        QString titolo;
        // Registered before the command runs: the handler reads the title and closes the dialog,
        // and only then does the test reach its checks.
        QuandoAperto<TFinImpostaLavoro>([&](TFinImpostaLavoro& dialogo) {
            titolo = dialogo.windowTitle();
            dialogo.OkButton->click();
        });
        if (via == 0)
            Finestra->findChild<QAction*>("LavoriImpostaLavoro")->trigger();
        else
            EseguiComando(via == 1 ? 2000 : 2600);
        EXPECT_EQ(titolo, "Imposta codice lavoro") << via;
    }
    EXPECT_FALSE(StatoImpostaLavoro.Visibile);
}

// The archive starts with ESEMPIO as record 0; the 29 jobs added here, LAVORO02 to LAVORO30, make
// 30 rows. LAVORO10 is then record 9.
TEST_F(DialogoLavori, LElencoHaDodiciColonneEIlLavoroCorrenteInVista) {
    {
        Tabella archivio;
        ASSERT_TRUE(archivio.Apri(ArchivioLavori()));
        for (int i = 2; i <= 30; ++i)
            archivio.ScriviTesto(archivio.Aggiungi(), "NOME",
                                 QString("LAVORO%1").arg(i, 2, 10, QChar('0')));
        // Record 4 is LAVORO05, so the text is looked for in row 4, column 6 of the grid.
        archivio.ScriviTesto(4, "DESCRIZION", "Collina con scavo e riporto");
        // The table must be closed before the dialog opens: an archive still held open is refused
        // as already in use.
        ASSERT_TRUE(archivio.Chiudi());
    }
    // The name is in the archive but the job has no tables on disk. The dialog says so in its
    // first message and still marks the job as the current one.
    GlobaliLavoro.NomeLavoro = "LAVORO10";
    Apri();
    EXPECT_EQ(Testi().value(0),
              "Lavoro LAVORO10 non trovato nella  directory " + GlobaliLavoro.CartellaLavori);
    ASSERT_EQ(Griglia()->columnCount(), 12);
    QStringList titoli;
    for (int c = 1; c <= 6; ++c)
        titoli << Griglia()->horizontalHeaderItem(c)->text();
    EXPECT_EQ(titoli,
              (QStringList{"NOME", "CODICE", "DATA", "TECNICO", "COMMITTENTE", "DESCRIZIONE"}));
    EXPECT_EQ(Griglia()->rowCount(), 30);
    EXPECT_EQ(Cella(0, 1), "ESEMPIO");
    EXPECT_EQ(Cella(0, 2), "ES-01");
    EXPECT_EQ(Cella(0, 3), "12-12-2026");
    // The current job is row 10 of the grid (the headings are row 0): rows 6.. in view.
    EXPECT_EQ(Cella(9, 1), "LAVORO10");
    // Checks all 30 rows, so a second ">" left on another row would be seen.
    for (int r = 0; r < 30; ++r)
        EXPECT_EQ(Cella(r, 0), r == 9 ? ">" : " ") << r;
    EXPECT_EQ(Griglia()->currentRow(), 9);
    // RigaSuperiore counts the headings as row 0, while the widget's rows start at the first job:
    // 6 here is row 5 there, which the next check finds at the top of the view.
    EXPECT_EQ(StatoImpostaLavoro.Elenco.RigaSuperiore, 6);
    EXPECT_EQ(Griglia()->rowAt(0), 5);
    // The first widths are at least the program's own, wider where a title or a value needs it.
    EXPECT_GE(Griglia()->columnWidth(1), 70);
    EXPECT_GT(Griglia()->columnWidth(5), 90);
    // The columns of nothing take no room, and a description of several words gets the room
    // they leave: the columns fill the grid.
    for (int c = 7; c < 12; ++c)
        EXPECT_TRUE(Griglia()->isColumnHidden(c)) << c;
    EXPECT_EQ(Cella(4, 6), "Collina con scavo e riporto");
    // Only columns 0 to 6 are added up, since 7 to 11 are hidden. The sum may fall short of the
    // view by 2 pixels at most.
    int larghezza = 0;
    for (int c = 0; c < 7; ++c)
        larghezza += Griglia()->columnWidth(c);
    EXPECT_GE(larghezza, Griglia()->viewport()->width() - 2);
    EXPECT_GT(Griglia()->columnWidth(6), 108);

    // The widths the user gives the columns come back at the next showing, however narrow.
    const TagliVoluti colonneStrette;
    // Each column gets a different width, from 20 for column 0 to 38 for column 6, so widths saved
    // under the wrong column would show.
    for (int c = 0; c < 7; ++c)
        Griglia()->setColumnWidth(c, 20 + 3 * c);
    Dialogo->OkButton->click();
    EXPECT_FALSE(Dialogo->isVisible());
    // Closing with Ok is what stores the widths. The default -1 shows that the hidden columns 7 to
    // 11 got no entry: Col6 reads 38, Col7 reads -1.
    for (int c = 0; c < 12; ++c)
        EXPECT_EQ(Zov().LeggiIntero("SetWork", "Col" + QString::number(c), -1),
                  c < 7 ? 20 + 3 * c : -1)
            << c;
    Apri();
    for (int c = 0; c < 7; ++c)
        EXPECT_EQ(Griglia()->columnWidth(c), 20 + 3 * c) << c;
}

// The room the window gains after the list was filled (maximised, widened) goes to the
// description it cut, with no width of the user's; widths the user gave stay as given.
TEST_F(DialogoLavori, LaDescrizionePrendeLoSpazioDellaFinestraAllargata) {
    // Longer than the 60 characters the description field takes, hence the left(60) wherever it is
    // written or compared.
    const QString descrizione = "Rilievo celerimetrico della cava nord con sezioni di progetto, "
                                "scarpate e piani di scavo per il computo dei volumi";
    {
        Tabella archivio;
        ASSERT_TRUE(archivio.Apri(ArchivioLavori()));
        ASSERT_TRUE(archivio.ScriviTesto(0, "DESCRIZION", descrizione.left(60)));
        ASSERT_TRUE(archivio.Chiudi());
    }
    const TagliVoluti descrizioneTagliata;
    Apri();
    // Measured in the grid's own font, so the check holds whatever font the machine has.
    const int testo = Griglia()->fontMetrics().horizontalAdvance(descrizione.left(60));
    ASSERT_EQ(Cella(0, 6), descrizione.left(60));
    // The starting condition: if the text already fitted at the first size, the widening below
    // would prove nothing.
    EXPECT_LT(Griglia()->columnWidth(6), testo) << "cut at the first size";
    const int primaDella = Griglia()->columnWidth(5);
    // The resize reaches the grid through events, so they are processed before the widths are read
    // again.
    Dialogo->resize(1600, 460);
    QApplication::processEvents();
    EXPECT_GE(Griglia()->columnWidth(6), testo);
    EXPECT_EQ(Griglia()->columnWidth(5), primaDella) << "the others keep their width";

    // Widths the user gave come back as given, however wide the window.
    for (int c = 0; c < 7; ++c)
        Griglia()->setColumnWidth(c, 40 + c);
    // Ok stores widths 40 to 46. The next dialog is widened as well, to show that stored widths
    // are not stretched to fill the room.
    Dialogo->OkButton->click();
    Apri();
    Dialogo->resize(1600, 460);
    QApplication::processEvents();
    for (int c = 0; c < 7; ++c)
        EXPECT_EQ(Griglia()->columnWidth(c), 40 + c) << c;
}

// The dates are stored as day-month-year text, and the data is chosen so that text order and date
// order differ. Descending as text, 02-01-2025 would come before 01-12-2026; by date, NUOVO of
// December 2026 comes before VECCHIO of January 2025.
TEST_F(DialogoLavori, LOrdinePerDataEQuelloDelleDate) {
    {
        Tabella archivio;
        ASSERT_TRUE(archivio.Apri(ArchivioLavori()));
        for (const auto& [nome, data] :
             {std::pair{"VECCHIO", "02-01-2025"}, std::pair{"NUOVO", "01-12-2026"},
              std::pair{"SENZADATA", ""}}) {
            const int r = archivio.Aggiungi();
            archivio.ScriviTesto(r, "NOME", nome);
            archivio.ScriviTesto(r, "DATA_COMM", data);
        }
        ASSERT_TRUE(archivio.Chiudi());
    }
    FileIni zov = Zov();
    // With these two settings the jobs come latest first, and the one without a date goes last.
    zov.ScriviIntero("Varie", "ModoOrdinaLav", 3);
    zov.ScriviBooleano("Varie", "TipoOrd", true);
    Apri();
    QStringList ordine;
    for (int r = 0; r < Griglia()->rowCount(); ++r)
        ordine << Cella(r, 1);
    EXPECT_EQ(ordine, (QStringList{"ESEMPIO", "NUOVO", "VECCHIO", "SENZADATA"}));
    // The same archive by name, ascending. This differs from the order of the records, where
    // VECCHIO was added before NUOVO, so an unsorted list would fail too.
    zov.ScriviBooleano("Varie", "TipoOrd", false);
    zov.ScriviIntero("Varie", "ModoOrdinaLav", 1);
    // A new dialog is needed for the changed settings to count.
    Apri();
    ordine.clear();
    for (int r = 0; r < Griglia()->rowCount(); ++r)
        ordine << Cella(r, 1);
    EXPECT_EQ(ordine, (QStringList{"ESEMPIO", "NUOVO", "SENZADATA", "VECCHIO"}));
}

TEST_F(DialogoLavori, ImpostaRendeCorrenteIlLavoroEneApreIlDisegnoPiuRecente) {
    // Two drawings of the same job under different prefixes, one an hour old and one a minute old:
    // the choice must follow the file time, not the name.
    Disegno("ND_ESEMPIO.dxf", 3600);
    const QString recente = Disegno("PQ_ESEMPIO.dxf", 60);
    Apri();
    EXPECT_EQ(Finestra->Lc->text(), "Lavoro Corrente: ESEMPIO"); // the archive's first job
    Seleziona("ESEMPIO");
    Dialogo->ImpostaButton->click();
    EXPECT_EQ(Zov().LeggiTesto("General", "Lavoro"), "ESEMPIO");
    EXPECT_EQ(Finestra->Lc->text(), "Lavoro Corrente: ESEMPIO");
    EXPECT_TRUE(Dialogo->isVisible());
    EXPECT_EQ(Cella(RigaDi("ESEMPIO"), 0), ">");
    EXPECT_EQ(StatoCAD.FileDisegno, recente);
    EXPECT_FALSE(StatoCAD.ListaEntita.empty());
    // Each drawing read adds one such line, so the count tells how many times a file was loaded.
    // It must still be 1 after the job is chosen a second time.
    EXPECT_EQ(Ui.Righe.filter("DXF caricato correttamente").size(), 1);
    // Chosen again (a double click does the same): the drawing open is not read again.
    Griglia()->cellDoubleClicked(RigaDi("ESEMPIO"), 1);
    EXPECT_EQ(Ui.Righe.filter("DXF caricato correttamente").size(), 1);
    EXPECT_TRUE(Ui.Messaggi.isEmpty()) << Testi().join('|').toStdString();
}

// The job's drawing comes with the colour scheme of its kind, told by its name: a plan of
// points ("PQ_") takes the points' colour on its layer "PUNTI", a plan of sections ("SA_")
// leaves that layer as the file has it.
TEST_F(DialogoLavori, IlDisegnoDelLavoroPrendeIColoriDelSuoTipo) {
    NuovoLavoroDiProva("SCAVO");
    // The colour is written under both the black and the white scheme, so the result does not
    // depend on which background is in use.
    Zov().ScriviIntero("COLORE_LAYER_NERO", "PQ__PUNTO1", 1234);
    Zov().ScriviIntero("COLORE_LAYER_BIANCO", "PQ__PUNTO1", 1234);
    // Copies the sample drawing with its layer LINEE renamed to PUNTI. The two replacements cover
    // both kinds of line end, and the newline in front keeps the match to whole lines. The file is
    // closed when the lambda ends, before the dialog reads it.
    const auto disegnoConPunti = [&](const QString& nome) {
        QFile esterno(FileDatiTest("esterno_r12.dxf"));
        ASSERT_TRUE(esterno.open(QIODevice::ReadOnly));
        QFile file(StatoCAD.CartellaDisegni + nome);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(esterno.readAll()
                       .replace("\nLINEE\r\n", "\nPUNTI\r\n")
                       .replace("\nLINEE\n", "\nPUNTI\n"));
    };
    disegnoConPunti("PQ_ESEMPIO.dxf");
    disegnoConPunti("SA_SCAVO.dxf");
    // Gives -1 when the layer is missing. The second half of the test checks against -1 first,
    // because a drawing without the layer would also differ from 1234.
    const auto colorePunti = [] {
        const int layer = CercaLayer("PUNTI", StatoCAD.ListaLayer);
        return layer < 0 ? -1 : StatoCAD.ListaLayer[static_cast<size_t>(layer)]->Colore;
    };
    Apri();
    Seleziona("ESEMPIO");
    Dialogo->ImpostaButton->click();
    ASSERT_TRUE(StatoCAD.FileDisegno.endsWith("PQ_ESEMPIO.dxf"));
    EXPECT_EQ(colorePunti(), 1234);

    Seleziona("SCAVO");
    Dialogo->ImpostaButton->click();
    ASSERT_TRUE(StatoCAD.FileDisegno.endsWith("SA_SCAVO.dxf"));
    EXPECT_NE(colorePunti(), -1);
    EXPECT_NE(colorePunti(), 1234);
    EXPECT_TRUE(Ui.Messaggi.isEmpty()) << Testi().join('|').toStdString();
}

// Both answers are tried on the same change of job: Annulla first, which must leave everything as
// it was, then No, which goes on from that untouched state.
TEST_F(DialogoLavori, UnDisegnoModificatoSiOffreDaSalvarePrimaDiCambiareLavoro) {
    NuovoLavoroDiProva("SCAVO");
    const QString esempio = Disegno("PQ_ESEMPIO.dxf", 60);
    const QString scavo = Disegno("PQ_SCAVO.dxf", 60);
    Apri();
    Seleziona("ESEMPIO");
    Dialogo->ImpostaButton->click();
    ASSERT_EQ(StatoCAD.FileDisegno, esempio);
    // Setting the flag is enough to bring the question; no entity has to be edited.
    StatoCAD.DisegnoModificato = true;
    const size_t entita = StatoCAD.ListaEntita.size();

    // Annulla keeps both the drawing and the current job.
    Seleziona("SCAVO");
    Ui.Risposte.enqueue(IDCANCEL);
    Dialogo->ImpostaButton->click();
    ASSERT_EQ(Ui.Messaggi.size(), 1);
    EXPECT_EQ(Ui.Messaggi[0].Testo, "Il disegno e' stato modificato! Salvare le modifiche?");
    // The question comes before any part of the change. After Annulla the name in memory, the one
    // in the settings, the drawing, its modified flag and the ">" mark all still belong to
    // ESEMPIO.
    EXPECT_EQ(GlobaliLavoro.NomeLavoro, "ESEMPIO");
    EXPECT_EQ(Zov().LeggiTesto("General", "Lavoro"), "ESEMPIO");
    EXPECT_EQ(StatoCAD.FileDisegno, esempio);
    EXPECT_TRUE(StatoCAD.DisegnoModificato);
    EXPECT_EQ(StatoCAD.ListaEntita.size(), entita);
    EXPECT_EQ(Cella(RigaDi("ESEMPIO"), 0), ">");

    // No: the changes go, the job's drawing comes, without a second question.
    Seleziona("SCAVO");
    Ui.Risposte.enqueue(IDNO);
    Dialogo->ImpostaButton->click();
    // The messages were not cleared, so 2 means one question for each attempt.
    EXPECT_EQ(Ui.Messaggi.size(), 2);
    EXPECT_EQ(GlobaliLavoro.NomeLavoro, "SCAVO");
    EXPECT_EQ(StatoCAD.FileDisegno, scavo);
    EXPECT_FALSE(StatoCAD.DisegnoModificato);
    EXPECT_EQ(Cella(RigaDi("SCAVO"), 0), ">");
}

TEST_F(DialogoLavori, UnNuovoLavoroHaLeSueTabelleEApreISuoiDatiGenerali) {
    Apri();
    Seleziona("ESEMPIO");
    Dialogo->ImpostaButton->click();
    QString titolo;
    // "Nuovo" opens the general data window by itself, so its handler has to be waiting before the
    // click. It leaves with Annulla, and the job made before it stays.
    QuandoAperto<TFinDatiGenerali>([&](TFinDatiGenerali& dati) {
        titolo = dati.windowTitle();
        dati.AnnullaButton->click();
    });
    // Chosen in lower case on purpose: the job, its tables and its record must come out as SCAVO1.
    Ui.FileScelti.enqueue(Lavori("scavo1"));
    Dialogo->NuovoButton->click();
    EXPECT_EQ(titolo, "Lavoro corrente: SCAVO1");
    EXPECT_EQ(GlobaliLavoro.NomeLavoro, "SCAVO1");
    EXPECT_EQ(Cella(RigaDi("SCAVO1"), 0), ">");
    for (const char* tabella :
         {"SCAVO1.VEW", "SCAVO1.vec", "SCAVO1.vet", "SCAVO1.vep", "SCAVO1.veg", "SCAVO1.vef"}) {
        EXPECT_TRUE(QFile::exists(Lavori(tabella))) << tabella;
        // Existing is not enough: the table must also give some content when read from outside the
        // program.
        EXPECT_FALSE(LettoDaFuori({Lavori(tabella)}).value(Lavori(tabella)).isEmpty()) << tabella;
    }
    const auto record = RecordArchivio("SCAVO1");
    EXPECT_EQ(record.value("QUOTA1"), "QUOTA1");
    for (const char* data : {"DATA_COMM", "DATA_INIZ", "DATA_FINE"})
        EXPECT_EQ(record.value(data), Oggi) << data;

    // With CopiaDatiGen the new job takes the general data of the job that was current.
    {
        Tabella archivio;
        ASSERT_TRUE(archivio.Apri(ArchivioLavori()));
        // Each general data field of SCAVO1 gets a value made from its own column name, so two
        // fields swapped in the copy would not match.
        const int riga = RigaLavoroInArchivio(archivio, "SCAVO1");
        for (const CampoDatiGenerali& campo : CampiDatiGenerali)
            archivio.ScriviTesto(riga, campo.Colonna, QString("v") + campo.Colonna);
        ASSERT_TRUE(archivio.Chiudi());
    }
    Zov().ScriviBooleano("Varie", "CopiaDatiGen", true);
    QuandoAperto<TFinDatiGenerali>([](TFinDatiGenerali& dati) { dati.AnnullaButton->click(); });
    Ui.FileScelti.enqueue(Lavori("SCAVO2"));
    Dialogo->NuovoButton->click();
    // Compares the two records as read back, not with the text written above, so a value shortened
    // to its field's width still compares equal.
    const auto prima = RecordArchivio("SCAVO1"), copia = RecordArchivio("SCAVO2");
    for (const CampoDatiGenerali& campo : CampiDatiGenerali)
        EXPECT_EQ(copia.value(campo.Colonna), prima.value(campo.Colonna)) << campo.Colonna;
    // Guards the loop above, which would also pass if both records were empty.
    EXPECT_EQ(copia.value("DESCRIZION"), "vDESCRIZION");
    EXPECT_EQ(Zov().LeggiTesto("General", "Lavoro"), "SCAVO2");
}

// The two names are chosen because one begins with the other: SCAVO_001.vez is a section of SCAVO,
// while SCAVO_2_001.vez belongs to SCAVO_2 and must survive. A deletion by the bare prefix SCAVO
// would take both.
TEST_F(DialogoLavori, EliminaTogliSoloIlLavoroScelto) {
    for (const char* nome : {"SCAVO", "SCAVO_2"})
        NuovoLavoroDiProva(nome);
    for (const char* file : {"SCAVO.ver", "SCAVO.ven", "SCAVO_001.vez", "SCAVO_2_001.vez"}) {
        QFile scritto(Lavori(file));
        ASSERT_TRUE(scritto.open(QIODevice::WriteOnly));
    }
    GlobaliLavoro.NomeLavoro = "ESEMPIO";
    Apri();
    Seleziona("ESEMPIO");
    Dialogo->EliminaButton->click();
    EXPECT_EQ(Testi(), QStringList{"ESEMPIO è impostato come lavoro corrente. Sceglierne un'altro "
                                   "prima di eliminarlo"});
    // With another job current, the refusal of ESEMPIO can no longer come from its being the
    // current one: it is refused on its own account, with a different message.
    GlobaliLavoro.NomeLavoro = "SCAVO_2";
    Apri();
    // Clears what the opening itself may have said, so that the list compared below holds only the
    // answer to the click.
    Ui.Messaggi.clear();
    Seleziona("ESEMPIO");
    Dialogo->EliminaButton->click();
    EXPECT_EQ(Testi(), QStringList{"Impossibile eliminare il lavoro ESEMPIO"});

    Ui.Messaggi.clear();
    Seleziona("SCAVO");
    Ui.Risposte.enqueue(IDNO);
    Dialogo->EliminaButton->click();
    EXPECT_EQ(Testi(), QStringList{"Eliminare il lavoro SCAVO?"});
    EXPECT_TRUE(QFile::exists(Lavori("SCAVO.VEW")));
    Seleziona("SCAVO");
    Ui.Risposte.enqueue(IDYES);
    Dialogo->EliminaButton->click();
    EXPECT_EQ(RigaDi("SCAVO"), -1);
    EXPECT_TRUE(RecordArchivio("SCAVO").isEmpty());
    EXPECT_FALSE(RecordArchivio("SCAVO_2").isEmpty());
    // Lists whatever begins with SCAVO and sorts it by character code, which puts capitals first:
    // SCAVO_2.VEW comes before SCAVO_2.vec. The seven names left are the six tables of SCAVO_2 and
    // its section.
    QStringList rimasti = QDir(GlobaliLavoro.CartellaLavori).entryList({"SCAVO*"}, QDir::Files);
    rimasti.sort();
    EXPECT_EQ(rimasti, (QStringList{"SCAVO_2.VEW", "SCAVO_2.vec", "SCAVO_2.vef", "SCAVO_2.veg",
                                    "SCAVO_2.vep", "SCAVO_2.vet", "SCAVO_2_001.vez"}));
}

TEST_F(DialogoLavori, DuplicaCopiaTabelleSezioniERecord) {
    NuovoLavoroDiProva("SCAVO");
    for (const char* sezione : {"SCAVO_001.vez", "SCAVO_002.vez"})
        ASSERT_EQ(CreaTabellaDaStruct("SINGOLA_SEZ", Lavori(sezione)), 0);
    {
        Tabella registro;
        ASSERT_TRUE(registro.Apri(Lavori("SCAVO.veg")));
        for (const char* sezione : {"SCAVO_001", "SCAVO_002"})
            registro.ScriviTesto(registro.Aggiungi(), "SEZIONE", sezione);
        Tabella archivio;
        ASSERT_TRUE(archivio.Apri(ArchivioLavori()));
        archivio.ScriviTesto(RigaLavoroInArchivio(archivio, "SCAVO"), "DESCRIZION", "Fossato");
        // Both tables are closed before the dialog opens, because an archive still open makes the
        // duplication fail, as the last part of this test shows.
        ASSERT_TRUE(registro.Chiudi());
        ASSERT_TRUE(archivio.Chiudi());
    }
    Apri();
    Seleziona("SCAVO");
    Ui.FileScelti.enqueue(Lavori("copia"));
    Dialogo->DuplicaButton->click();
    EXPECT_TRUE(Ui.Messaggi.isEmpty()) << Testi().join('|').toStdString();
    for (const char* file : {"COPIA.VEW", "COPIA_001.vez", "COPIA_002.vez"})
        EXPECT_TRUE(QFile::exists(Lavori(file))) << file;
    QStringList sezioni;
    for (const auto& record : RecordDaFuori(Lavori("COPIA.veg")))
        sezioni << record.value("SEZIONE");
    EXPECT_EQ(sezioni, (QStringList{"COPIA_001", "COPIA_002"}));
    // The expected record is the whole record of SCAVO with only NOME changed, so a field lost in
    // the copy is found without listing the fields.
    auto atteso = RecordArchivio("SCAVO");
    atteso["NOME"] = "COPIA";
    EXPECT_EQ(RecordArchivio("COPIA"), atteso);
    EXPECT_EQ(atteso.value("DESCRIZION"), "Fossato");
    EXPECT_GE(RigaDi("COPIA"), 0);

    // An archive another program holds open: the copies made go again.
    const QStringList prima = QDir(GlobaliLavoro.CartellaLavori).entryList(QDir::Files);
    // Holds the archive open while the duplication runs, to make it fail at the archive. The
    // folder must then list the same names as before, with nothing of COPIA2 left behind.
    Tabella bloccato;
    ASSERT_TRUE(bloccato.Apri(ArchivioLavori()));
    Seleziona("SCAVO");
    Ui.FileScelti.enqueue(Lavori("COPIA2"));
    Dialogo->DuplicaButton->click();
    bloccato.Chiudi();
    EXPECT_EQ(Testi().last(), "Errore: Impossibile continuare\n(Il file " + ArchivioLavori() +
                                  " è già aperto, da questo o da un altro programma)");
    EXPECT_EQ(QDir(GlobaliLavoro.CartellaLavori).entryList(QDir::Files), prima);
}

TEST_F(DialogoLavori, DuplicaCompletaPrimaUnaModificaRimastaAMeta) {
    NuovoLavoroDiProva("SCAVO");
    // A change of SCAVO whose rename failed once its record was written: its points wait to
    // take the place of its volumes table.
    {
        TransazioneLavoro modifica("SCAVO", "Prova");
        modifica.AggiungiCopiaFile(Lavori("SCAVO.VEW"), Lavori("SCAVO.vep"));
        // The fault makes Conferma fail halfway and is switched off right after, or it would also
        // hit the completion that the dialog has to carry out.
        ProgrammaGuasto(2);
        EXPECT_FALSE(modifica.Conferma());
        ProgrammaGuasto(0);
    }
    Apri();
    Seleziona("SCAVO");
    Ui.Messaggi.clear();
    Ui.FileScelti.enqueue(Lavori("COPIA"));
    Dialogo->DuplicaButton->click();
    // The only message: the interrupted change of SCAVO was completed before its tables were
    // copied.
    EXPECT_EQ(Testi(), QStringList{"Il lavoro SCAVO aveva un'operazione interrotta (Prova): è "
                                   "stata completata (SCAVO.vep: sostituita ora)."});
    // The order shows here: COPIA.vep holds what SCAVO.vep was to receive, the content of
    // SCAVO.VEW. Had the copy been made first, it would hold the old table. The journal SCAVO.jnl
    // goes once the change is complete.
    EXPECT_EQ(ContenutoFile(Lavori("COPIA.vep")), ContenutoFile(Lavori("SCAVO.VEW")));
    EXPECT_FALSE(QFile::exists(Lavori("SCAVO.jnl")));
}

TEST_F(DialogoLavori, ITastiDelServerApronoLoScambioNellaLoroPagina) {
    Apri();
    // Button, page and mode expected. Two buttons share page 1 and differ only in the mode, so
    // both values are checked.
    const struct {
        QPushButton* Pulsante;
        int Pagina, Modo;
    } casi[] = {{Dialogo->BitBtnLavoriServer, 0, 0},
                {Dialogo->BtnUfficioServer, 1, 1},
                {Dialogo->BitBtnMacchineServer, 1, 2}};
    for (const auto& caso : casi) {
        // Starting values that no case expects, so a button that opens nothing fails.
        int pagina = -1, modo = -1;
        bool operazioni = true;
        QString esito;
        QuandoAperto<TFinImportDirettoServer>([&](TFinImportDirettoServer& scambio) {
            pagina = scambio.Pagine->currentIndex();
            modo = scambio.Modo;
            // isHidden tells whether the button itself was hidden; isVisible would also be false
            // just because a parent is not shown.
            operazioni = !scambio.Scarica->isHidden() || !scambio.SalvaSulServer->isHidden();
            esito = scambio.LabelEsito->text();
            scambio.ChiudiLavori->click();
        });
        caso.Pulsante->click();
        EXPECT_EQ(pagina, caso.Pagina);
        EXPECT_EQ(modo, caso.Modo);
        // No server is set: no group, so no operation is offered, and the reason is shown.
        EXPECT_FALSE(operazioni);
        EXPECT_TRUE(esito.startsWith("Elenco dei gruppi non disponibile: Server FTP non "
                                     "impostato") ||
                    esito.startsWith("Codice della macchina non disponibile"))
            << esito.toStdString();
    }
    EXPECT_TRUE(Ui.Messaggi.isEmpty());
}

TEST_F(DialogoLavori, UnArchivioVuotoNonLasciaNessunLavoroCorrente) {
    // Makes an empty archive in place of the one with ESEMPIO, while the program still believes
    // ESEMPIO to be current.
    ASSERT_EQ(CreaTabellaDaStruct("GENERALE", ArchivioLavori()), 0);
    GlobaliLavoro.NomeLavoro = "ESEMPIO";
    Apri();
    EXPECT_EQ(Griglia()->rowCount(), 0);
    // "?" is the name that stands for no current job; the old name must not outlive its record.
    EXPECT_EQ(GlobaliLavoro.NomeLavoro, "?");
    Ui.Messaggi.clear();
    Dialogo->EliminaButton->click();
    EXPECT_EQ(Testi(), QStringList{"Nessun lavoro selezionùato!"});
}

// A damaged jobs archive is told when the dialog opens, naming the file and the cause,
// instead of an empty list shown as if there were no jobs; "Nuovo" says the same and makes
// no job.
TEST_F(DialogoLavori, UnArchivioDanneggiatoLoDiceConFileECausa) {
    {
        QFile archivio(ArchivioLavori());
        ASSERT_TRUE(archivio.open(QIODevice::WriteOnly | QIODevice::Truncate));
        archivio.write("non sono una tabella");
    }
    // The same cause must follow both messages, the one at the opening and the one of "Nuovo".
    const QString causa = "\n(Il file " + ArchivioLavori() + " non è una tabella dBase)";
    Apri();
    EXPECT_EQ(Testi(), QStringList{"Impossibile leggere l'elenco dei lavori" + causa});
    EXPECT_EQ(Griglia()->rowCount(), 0);
    Ui.Messaggi.clear();
    // Taken before "Nuovo" and compared after it: the failure must leave no table of SCAVO1 in the
    // folder.
    const QStringList prima = QDir(GlobaliLavoro.CartellaLavori).entryList(QDir::Files);
    Ui.FileScelti.enqueue(Lavori("SCAVO1"));
    Dialogo->NuovoButton->click();
    EXPECT_EQ(Testi(), QStringList{"Errore: Impossibile continuare" + causa});
    EXPECT_EQ(QDir(GlobaliLavoro.CartellaLavori).entryList(QDir::Files), prima);
}

TEST_F(DialogoLavori, VerificaEsaminaMostranoIlRapporto) {
    Apri();
    Seleziona("ESEMPIO");
    Dialogo->VerificaButton->click();
    // Fatal, because the next lines read element 0. The title is the same for one job and for all
    // of them, so the key is what tells the two reports apart.
    ASSERT_EQ(Ui.FinestreTesto.size(), 1);
    EXPECT_EQ(Ui.FinestreTesto[0].Titolo, "Rapporto sull' operazione di esamina tutti i lavori");
    EXPECT_EQ(Ui.FinestreTesto[0].Chiave, "CHECKJOB_SINGLE");
    // The bytes before the question. A No must leave them as they are and open no second report.
    const QByteArray punti = ContenutoFile(RisolviPercorso(Lavori("ESEMPIO.VEW")));
    Ui.Risposte.enqueue(IDNO);
    Dialogo->VerificaTutto->click();
    EXPECT_EQ(Ui.FinestreTesto.size(), 1);
    EXPECT_EQ(ContenutoFile(RisolviPercorso(Lavori("ESEMPIO.VEW"))), punti);
    Ui.Risposte.enqueue(IDYES);
    Dialogo->VerificaTutto->click();
    ASSERT_EQ(Ui.FinestreTesto.size(), 2);
    EXPECT_EQ(Ui.FinestreTesto[1].Chiave, "CHECKJOB_ALL");
    EXPECT_EQ(Ui.FinestreTesto[1].Righe.last(),
              " - Il lavoro " + Lavori("ESEMPIO") + " è stato aggiornato!");
}

TEST_F(DialogoLavori, SalvaECaricaDalDialogo) {
    const QString altrove = Cartella + "Salvati/";
    QDir().mkpath(altrove);
    Apri();
    Seleziona("ESEMPIO");
    Ui.FileScelti.enqueue(altrove);
    Dialogo->SalvaButton->click();
    const auto salvato = RecordDaFuori(altrove + "ESEMPIO.ves");
    ASSERT_EQ(salvato.size(), 1);
    // The .ves file is a table with a single record, equal in all its fields to the one in the
    // archive.
    EXPECT_EQ(salvato[0], RecordArchivio("ESEMPIO"));

    // The answers are taken in order: Yes to loading under another name, then the file to load,
    // then the path of the new job. The first choice is the source and the second the destination.
    Ui.Risposte.enqueue(IDYES);
    Ui.FileScelti.enqueue(altrove + "ESEMPIO.ves");
    Ui.FileScelti.enqueue(Lavori("CAVA"));
    Dialogo->CaricaButton->click();
    EXPECT_EQ(Testi(),
              QStringList{"Il lavoro ESEMPIO esiste già! \nCaricarlo con un nome diverso?"});
    EXPECT_GE(RigaDi("CAVA"), 0);
    EXPECT_EQ(RecordArchivio("CAVA").value("DESCRIZION"),
              RecordArchivio("ESEMPIO").value("DESCRIZION"));
    EXPECT_EQ(ContenutoFile(RisolviPercorso(Lavori("CAVA.vew"))),
              ContenutoFile(RisolviPercorso(Lavori("ESEMPIO.vew"))));
}

TEST_F(DialogoLavori, LaMailDelLavoroCorrenteAllegaLeSueTabelle) {
    // Stands in for the mail program and records the arguments it is given, so no mail window
    // opens. It has to exist before the click.
    ApritoreFinto composer;
    NuovoLavoroDiProva("SCAVO");
    // One table is removed to show that a missing one is left out of the attachments without
    // stopping the mail. The section SCAVO_2_001.vez, made below, must stay out because it belongs
    // to another job's name.
    ASSERT_TRUE(QFile::remove(Lavori("SCAVO.vep")));
    ASSERT_EQ(CreaTabellaDaStruct("SINGOLA_SEZ", Lavori("SCAVO_001.vez")), 0);
    ASSERT_EQ(CreaTabellaDaStruct("SINGOLA_SEZ", Lavori("SCAVO_2_001.vez")), 0);
    GlobaliLavoro.NomeLavoro = "SCAVO";
    Apri();
    Seleziona("ESEMPIO"); // the e-mail is the current job's, whatever the row
    Dialogo->MailButton->click();
    const QStringList registro = composer.AttendiRegistro();
    ASSERT_FALSE(registro.isEmpty());
    const qsizetype oggetto = registro.indexOf("--subject");
    ASSERT_GT(oggetto, 0);
    EXPECT_EQ(registro.value(oggetto + 1), "Richiesta assistenza tecnica");
    QStringList allegati;
    // Takes the argument after each "--attach"; stopping one short of the end keeps registro[i +
    // 1] within the list.
    for (qsizetype i = 0; i + 1 < registro.size(); ++i)
        if (registro[i] == "--attach")
            allegati << QFileInfo(registro[i + 1]).fileName();
    EXPECT_EQ(allegati, (QStringList{"SCAVO.VEW", "SCAVO.vec", "SCAVO.vef", "SCAVO.veg",
                                     "SCAVO.vet", "SCAVO_001.vez"}));
    EXPECT_TRUE(registro.join('\n').contains("relativi al lavoro SCAVO."));
    EXPECT_EQ(registro.last(), "assistenza@velmar.it");
}

// The general data dialog of the current job.
class DatiGeneraliTest : public DialogoLavori {
  protected:
    // The current job is set before the dialog is built, since the dialog shows that job's data.
    // The window must also be active: Qt gives the keyboard focus only inside the active window,
    // and the date checks depend on it.
    void SetUp() override {
        DialogoLavori::SetUp();
        GlobaliLavoro.NomeLavoro = "ESEMPIO";
        Dati = std::make_unique<TFinDatiGenerali>();
        Dati->show();
        Dati->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(Dati.get()));
    }
    void TearDown() override {
        Dati.reset();
        DialogoLavori::TearDown();
    }
    // Finds a field by its object name. Some fields are combo boxes, and for those it gives the
    // line edit inside, so the tests treat both kinds alike.
    QLineEdit* Campo(const char* nome) const {
        if (auto* combo = Dati->findChild<QComboBox*>(nome))
            return combo->lineEdit();
        return Dati->findChild<QLineEdit*>(nome);
    }
    // The focus leaves a field for another, as a Tab or a click would take it.
    void Lascia(QWidget* verso) {
        verso->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        QApplication::processEvents();
    }

    std::unique_ptr<TFinDatiGenerali> Dati;
};

TEST_F(DatiGeneraliTest, IDatiDelLavoroEUnaDataSbagliata) {
    EXPECT_EQ(Dati->windowTitle(), "Lavoro corrente: ESEMPIO");
    EXPECT_EQ(Campo("CodLavoro")->text(), "ES-01");
    EXPECT_EQ(Campo("DataCommiss")->text(), "12-12-2026");
    EXPECT_EQ(Campo("Descrizione")->maxLength(), 60);
    EXPECT_EQ(Campo("CapCantiere")->maxLength(), 5);

    // The field must have the focus first, because the check runs when the focus leaves it.
    // 31-02-2026 has the right form but is no real day.
    Campo("DataCommiss")->setFocus();
    Campo("DataCommiss")->setText("31-02-2026");
    // The page changes before the focus leaves, so the dialog has to bring page 0 back as well as
    // the focus.
    Dati->Pagine->setCurrentIndex(1);
    Lascia(Campo("NominativoCliente"));
    EXPECT_EQ(Testi(), QStringList{"La data di commissione non è corretta"});
    EXPECT_EQ(QApplication::focusWidget(), Campo("DataCommiss"));
    EXPECT_EQ(Dati->Pagine->currentIndex(), 0);

    // Ok refuses it too, and nothing is written.
    const QByteArray archivio = ContenutoFile(ArchivioLavori());
    Ui.Messaggi.clear();
    Dati->ChiudiButton->click();
    EXPECT_EQ(Testi(), QStringList{"La data di commissione non è corretta"});
    EXPECT_TRUE(Dati->isVisible());
    EXPECT_EQ(ContenutoFile(ArchivioLavori()), archivio);

    // A double click on an empty date puts today's without asking; on a date, it asks.
    Campo("DataCommiss")->clear();
    QTest::mouseDClick(Campo("DataCommiss"), Qt::LeftButton);
    EXPECT_EQ(Campo("DataCommiss")->text(), Oggi);
    Ui.Messaggi.clear();
    Campo("DataFine")->setText("01-01-2027");
    Ui.Risposte.enqueue(IDNO);
    QTest::mouseDClick(Campo("DataFine"), Qt::LeftButton);
    EXPECT_EQ(Testi(), QStringList{"E' già stata inserita una data! Si desidera aggiornarla?"});
    EXPECT_EQ(Campo("DataFine")->text(), "01-01-2027");

    Campo("Descrizione")->setText("Cava rilevata di nuovo");
    // Both dates are valid by now, so Ok closes the window and the three changed fields are read
    // back from the archive.
    Dati->ChiudiButton->click();
    EXPECT_FALSE(Dati->isVisible());
    const auto record = RecordArchivio("ESEMPIO");
    EXPECT_EQ(record.value("DATA_COMM"), Oggi);
    EXPECT_EQ(record.value("DATA_FINE"), "01-01-2027");
    EXPECT_EQ(record.value("DESCRIZION"), "Cava rilevata di nuovo");
}

TEST_F(DatiGeneraliTest, AnnullaNonScriveNullaNeppureConUnaDataSbagliata) {
    const QByteArray archivio = ContenutoFile(ArchivioLavori());
    Campo("Descrizione")->setText("da non salvare");
    Campo("DataInizio")->setFocus();
    Campo("DataInizio")->setText("32-13-2026");
    // A real mouse click and not click(): pressing the button takes the focus from the wrong date,
    // which would normally bring the message. On the way to Annulla it must stay silent.
    QTest::mouseClick(Dati->AnnullaButton, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_FALSE(Dati->isVisible());
    EXPECT_TRUE(Ui.Messaggi.isEmpty()) << Testi().join('|').toStdString();
    EXPECT_EQ(ContenutoFile(ArchivioLavori()), archivio);

    // Closing the window leaves the same way.
    TFinDatiGenerali altro;
    // A second window is needed since the first is already closed. Its field is looked up directly
    // because Campo searches only in Dati.
    altro.show();
    altro.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&altro));
    auto* data = altro.findChild<QLineEdit*>("DataFine");
    data->setFocus();
    data->setText("00-00-0000");
    altro.close();
    QApplication::processEvents();
    EXPECT_FALSE(altro.isVisible());
    EXPECT_TRUE(Ui.Messaggi.isEmpty()) << Testi().join('|').toStdString();
    EXPECT_EQ(ContenutoFile(ArchivioLavori()), archivio);
}

TEST_F(DatiGeneraliTest, ITecniciDiPersonalIni) {
    Dati->Pagine->setCurrentIndex(2);
    // Eleven values in the order of the technician's fields in CampiDatiGenerali, starting at
    // PrimoCampoTecnico.
    const QStringList valori = {"Rossi Mario", "Via Roma 1", "20100",  "Milano",   "MI", "Italia",
                                "02 123",      "02 456",     "r@x.it", "Geometra", "MI"};
    for (int i = 0; i < valori.size(); ++i)
        Campo(CampiDatiGenerali[PrimoCampoTecnico + i].Controllo)->setText(valori[i]);
    Dati->SalvaButton->click();
    const FileIni personale(Cartella + "Personal.ini");
    // One entry holds all the fields joined by "§", so their order in the file is the order of the
    // table of fields.
    EXPECT_EQ(personale.LeggiTesto("TECNICI", "N1"), valori.join(QStringLiteral("\u00A7")));
    EXPECT_EQ(personale.LeggiIntero("TECNICI", "MaxNum", 0), 1);
    // The list shows name, title and province of the register, which are values 0, 9 and 10 of the
    // entry.
    EXPECT_EQ(Dati->NominativoTecnico->itemText(0), "Rossi Mario,Geometra,MI");

    // A "§" in a field is refused: it would split the entry.
    Campo("IndirizzoTecnico")->setText("Via \u00A7 2");
    Dati->SalvaButton->click();
    EXPECT_EQ(Testi().last(), "Il carattere \u00A7 non è ammesso nei dati del tecnico");
    EXPECT_EQ(personale.LeggiTesto("TECNICI", "N1"), valori.join(QStringLiteral("\u00A7")));

    // A name with a comma that matches nobody leaves what the user typed.
    Campo("IndirizzoTecnico")->setText("Via Verdi 3");
    // Leaving the name field is what starts the search for a known technician, so the focus goes
    // there first and then to the address.
    Campo("NominativoTecnico")->setFocus();
    Campo("NominativoTecnico")->setText("Bianchi, ingegnere");
    Lascia(Campo("IndirizzoTecnico"));
    EXPECT_EQ(Campo("IndirizzoTecnico")->text(), "Via Verdi 3");
    EXPECT_EQ(Campo("NominativoTecnico")->text(), "Bianchi, ingegnere");

    // Chosen from the list, an entry short of fields fills the rest empty.
    FileIni(Cartella + "Personal.ini")
        .ScriviTesto("TECNICI", "N1", QStringLiteral("Rossi Mario\u00A7Via Roma 1"));
    // Reads the list again, because the entry was changed behind the open window.
    Dati->FormShow();
    Dati->NominativoTecnico->setCurrentIndex(0);
    // Changing the index from code does not emit textActivated, which Qt keeps for a choice by the
    // user, so the test emits it itself.
    Dati->NominativoTecnico->textActivated(Dati->NominativoTecnico->currentText());
    EXPECT_EQ(Campo("NominativoTecnico")->text(), "Rossi Mario");
    EXPECT_EQ(Campo("IndirizzoTecnico")->text(), "Via Roma 1");
    // This field held "Milano" until now: the empty text shows that the choice clears what the
    // short entry lacks and leaves nothing of the previous technician.
    EXPECT_EQ(Campo("ComuneTecnico")->text(), "");
    EXPECT_EQ(Campo("ProvAlboTecnico")->text(), "");
}

// The start-up after an installation that asks for the jobs' rebuild.
class AvvioDopoInstallazione : public TestConFinestra {};

TEST_F(AvvioDopoInstallazione, SiRicostruisconoTuttiILavoriESiMostraIlRapporto) {
    // Written before Avvia, because the start-up is what reads it. This fixture does not start the
    // window in its SetUp, which leaves room for that.
    FileIni(Cartella + "ZOV.ini").ScriviTesto("Varie", "InstMsg", "AGGLAV");
    QString domanda;
    // Both answers are prepared before Avvia, since the question and then the report come up while
    // it is still running.
    RispondiAlMessaggio(IDYES, &domanda);
    QString titolo, testo;
    QuandoAperto<TFinestraDiTesto>([&](TFinestraDiTesto& finestra) {
        titolo = finestra.windowTitle();
        testo = finestra.Testo->toPlainText();
        finestra.OkButton->click();
    });
    Avvia();
    EXPECT_TRUE(domanda.contains("Eseguire il controllo su tutti i lavori?"))
        << domanda.toStdString();
    EXPECT_EQ(titolo, "Rapporto sull' operazione di esamina tutti i lavori");
    EXPECT_TRUE(testo.contains("Il lavoro " + GlobaliLavoro.CartellaLavori +
                               "ESEMPIO è stato "
                               "aggiornato!"))
        << testo.toStdString();
    // The default "x" would come back for a missing key, so this check tells a cleared entry from
    // one that is gone.
    EXPECT_EQ(FileIni(Cartella + "ZOV.ini").LeggiTesto("Varie", "InstMsg", "x"), "");
    EXPECT_FALSE(StatoImpostaLavoro.Visibile);
}
