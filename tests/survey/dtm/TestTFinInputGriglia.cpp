// The grid levelling window as the user reaches it from the "&LAVORI" menu, offscreen: typing,
// F9, inserted rows, the grey unread cells, the definition dialog and its checks, Annulla
// putting the job back, and Ok converting the grid under tag 10.
#include "survey/dtm/TFinInputGriglia.h"

#include "platform/InterfacciaScriptata.h"
#include "platform/Tabella.h"
#include "shell/CADCommandi.h"
#include "support/Ambiente.h"
#include "support/Dialoghi.h"
#include "support/FinestraDiProva.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELLavori.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTableView>
#include <QTest>

namespace {

// These tests drive a levelling grid of 3 rows by 4 columns in which only the first row has been
// read. The window shows one model as staff readings on its first page and as heights on the
// second, where a height is the definition's 100 minus the reading. Edits reach the job's files
// while the window is open, so the cancel test compares the files byte by byte with copies taken
// beforehand. The same window opens in two forms, one with export controls and one, under tag 10,
// whose Ok turns the grid into points. The fixture must create the job before it defines and fills
// the grid.
class FinInputGrigliaTest : public TestConFinestra {
  protected:
    void SetUp() override {
        TestConFinestra::SetUp();
        Avvia();
        ImpostaInterfaccia(&Ui);
        ASSERT_TRUE(QDir().mkpath(GlobaliLavoro.CartellaLavori));
        QString percorso = GlobaliLavoro.CartellaLavori + "CAVA.VEW";
        ASSERT_EQ(CreaLavoro(nullptr, percorso), 0);
        GlobaliLavoro.NomeLavoro = "CAVA";
        ASSERT_TRUE(ScriviDefinizioneGriglia("CAVA", {10, 5, 100, 1000, 2000}));
        Tabella g;
        ASSERT_EQ(RidefinisciTabellaGriglia(g, "CAVA", 3, 4), 0);
        // Row 0 gets the readings 1.000, 1.250, 1.500 and 1.750. The other two rows are never
        // written, so their eight cells count as unread.
        for (int c = 0; c < 4; ++c)
            ASSERT_TRUE(g.ScriviReale(0, c, 1 + c * 0.25));
        ASSERT_TRUE(g.Chiudi());
    }
    static QString File(const char* estensione) {
        return GlobaliLavoro.CartellaLavori + "CAVA" + estensione;
    }
    void Menu(const char* nome) { Finestra->findChild<QAction*>(nome)->trigger(); }

    InterfacciaScriptata Ui;
};

} // namespace

TEST_F(FinInputGrigliaTest, AnnullaRimetteGrigliaEPunti) {
    // Copied before the window opens, as the reference for what cancelling must restore.
    const QByteArray punti = ContenutoFile(File(".VEW")), griglia = ContenutoFile(File(".ver"));
    bool visto = false;
    QuandoAperto<TFinInputGriglia>([&](TFinInputGriglia& d) {
        visto = true;
        EXPECT_EQ(d.windowTitle(), "Input a griglia");
        EXPECT_EQ(d.NumRig->text(), "Righe: 3");
        QAbstractItemModel* m = d.GrigliaDati->model();
        ASSERT_NE(m, nullptr);
        // An unread cell shows this value on the readings page, on a grey background.
        EXPECT_EQ(m->data(m->index(2, 3)).toString(), "999999.999");
        EXPECT_EQ(m->data(m->index(2, 3), Qt::BackgroundRole).value<QColor>(),
                  QColor(128, 128, 128));
        EXPECT_TRUE(m->setData(m->index(0, 1), "1.250"));
        d.Pagine->setCurrentIndex(1);
        // The same cell seen as a height: 100 - 1.250 = 98.750. An unread cell has no height and
        // is shown empty.
        EXPECT_EQ(m->data(m->index(0, 1)).toString(), "98.750");
        EXPECT_EQ(m->data(m->index(2, 3)).toString(), "");
        d.Pagine->setCurrentIndex(0);
        // F9 on a cell: not read.
        d.GrigliaDati->setCurrentIndex(m->index(0, 0));
        QTest::keyClick(d.GrigliaDati, Qt::Key_F9);
        EXPECT_EQ(m->data(m->index(0, 0)).toString(), "999999.999");
        // Inserted at row 2: an unread row there, the old row 2 moved down.
        d.GrigliaDati->setCurrentIndex(m->index(1, 0));
        QTest::keyClick(d.GrigliaDati, Qt::Key_Insert);
        EXPECT_EQ(m->rowCount(), 4);
        EXPECT_EQ(m->data(m->index(1, 2)).toString(), "999999.999");
        // Ctrl+Del asks first; No keeps the row, Yes deletes it.
        Ui.Risposte.enqueue(IDNO);
        QTest::keyClick(d.GrigliaDati, Qt::Key_Delete, Qt::ControlModifier);
        EXPECT_EQ(m->rowCount(), 4);
        Ui.Risposte.enqueue(IDYES);
        QTest::keyClick(d.GrigliaDati, Qt::Key_Delete, Qt::ControlModifier);
        EXPECT_EQ(m->rowCount(), 3);
        // The row now at index 1 is the grid's own second row, back in its place and unread as
        // well.
        EXPECT_EQ(m->data(m->index(1, 2)).toString(), "999999.999");
        // Redefined, and exported to the current job.
        QuandoAperto<TFinInputGrigliaDefinisci>([](TFinInputGrigliaDefinisci& def) {
            def.NumCol->setValue(6);
            def.Ok->click();
        });
        d.Definisci->click();
        EXPECT_EQ(m->columnCount(), 6);
        Ui.FileScelti.enqueue(File(".VEW"));
        d.ExpSfoglia->click();
        // Only the job name is shown, without folder or extension.
        EXPECT_EQ(d.ExpNomeLavoro->text(), "CAVA");
        d.ExpElencoQuote->setCurrentText("< Nuovo >");
        d.Esporta->click();
        EXPECT_EQ(Ui.Messaggi.last().Testo, "Operazione terminata!");
        // Shows that the export really changed the points file, so the comparison after cancelling
        // proves a restore and not just that nothing was written.
        EXPECT_NE(ContenutoFile(File(".VEW")), punti);
        d.AnnullaButton->click();
    });
    // The window with the export and import opens from the typed command (the menu's item
    // opens the one that turns the grid into the job's points).
    QTest::keyClicks(Finestra->Comando, "INPUTAGRIGLIA");
    QTest::keyClick(Finestra->Comando, Qt::Key_Return);
    EXPECT_TRUE(visto);
    EXPECT_EQ(ContenutoFile(File(".VEW")), punti);
    EXPECT_EQ(ContenutoFile(File(".ver")), griglia);
}

TEST_F(FinInputGrigliaTest, DefinizioneControllaICampi) {
    QuandoAperto<TFinInputGriglia>([&](TFinInputGriglia& d) {
        QuandoAperto<TFinInputGrigliaDefinisci>([](TFinInputGrigliaDefinisci& def) {
            // The checks stop at the first bad field, so the Est step must be put right before the
            // zero in the Nord step is reached. The focus shows which field was refused each time.
            def.PassoX->setText("x");
            def.Ok->click();
            EXPECT_TRUE(def.isVisible());
            EXPECT_EQ(def.focusWidget(), def.PassoX);
            def.PassoX->setText("10");
            def.PassoY->setText("0");
            def.Ok->click();
            EXPECT_EQ(def.focusWidget(), def.PassoY);
            def.Annulla->click();
        });
        d.Definisci->click();
        d.AnnullaButton->click();
    });
    EseguiComando(2005);
    // An ASSERT, because the next lines index the first two messages.
    ASSERT_GE(Ui.Messaggi.size(), 2);
    EXPECT_EQ(Ui.Messaggi[0].Testo, "Attenzione: il passo asse Est non è corretto");
    EXPECT_EQ(Ui.Messaggi[1].Testo, "Attenzione: il passo asse Nord deve essere maggiore di zero");
}

TEST_F(FinInputGrigliaTest, OkDelTag10ConverteLaGriglia) {
    QuandoAperto<TFinInputGriglia>([](TFinInputGriglia& d) {
        // Under this tag the export group is hidden and the conversion's own option takes its
        // place.
        EXPECT_FALSE(d.GruppoEsportaSuBC->isVisibleTo(&d));
        EXPECT_TRUE(d.AggCD->isVisibleTo(&d));
        d.OkButton->click();
    });
    Menu("INPUTAGRIGLIARize");
    Tabella punti;
    ASSERT_TRUE(punti.Apri(File(".VEW")));
    // Of the 3 * 4 = 12 cells only the four that were read become points; unread cells are left
    // out.
    ASSERT_EQ(punti.ContaRecord(), 4);
    EXPECT_EQ(punti.LeggiTesto(0, "NUM"), "GR1");
    // The fourth reading gives 100 - 1.75 = 98.25. These values are exact in binary, so plain
    // equality is enough.
    EXPECT_EQ(punti.LeggiReale(3, "QUOTA1"), 98.25);
    EXPECT_FALSE(QFile::exists(StatoCAD.CartellaTemporanea + "CAVA.olr"));
}

TEST_F(FinInputGrigliaTest, IlRegistroApreLaGrigliaConLaConversione) {
    // Starts at a value the test does not expect, so it also fails if the window never opens.
    int tag = -1;
    QuandoAperto<TFinInputGriglia>([&](TFinInputGriglia& d) {
        tag = d.Tag;
        d.AnnullaButton->click();
    });
    EseguiComando(2601);
    EXPECT_EQ(tag, 10);
}

TEST_F(FinInputGrigliaTest, LeStampeVannoAlRapporto) {
    // With a printer declared present, the printed text is collected in StampeTesto, in the order
    // of the clicks.
    Ui.StampantePresente = true;
    QuandoAperto<TFinInputGriglia>([](TFinInputGriglia& d) {
        d.StampaLetture->click();
        d.StampaQuoteMedie->click();
        d.AnnullaButton->click();
    });
    EseguiComando(2005);
    ASSERT_EQ(Ui.StampeTesto.size(), 2);
    EXPECT_TRUE(Ui.StampeTesto[0].Righe.join('\n').contains("STAMPA LETTURE ALLA STADIA"));
    // The row of readings as printed, with three decimals and each right-aligned in twelve
    // characters.
    EXPECT_TRUE(Ui.StampeTesto[0].Righe.join('\n').contains(
        "       1.000       1.250       1.500       1.750"));
    // The mean covers the read cells only: (99 + 98.75 + 98.5 + 98.25) / 4 = 98.625.
    EXPECT_TRUE(Ui.StampeTesto[1].Righe.join('\n').contains("Quota media generale: 98.625"));
}
