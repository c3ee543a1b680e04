// The alignment-and-offset dialog offscreen: its editing keys, what "Ok" refuses, and named
// problems saved and recalled through the problem list, checked as bytes on disk.
#include "survey/cogo/TFinPianoQuotAllinSquadro.h"

#include "foundation/CADGlobali.h"
#include "platform/Codifica.h"
#include "platform/InterfacciaScriptata.h"
#include "support/Ambiente.h"
#include "support/Dialoghi.h"
#include "support/FinestraDiProva.h"
#include "survey/cogo/TFinPianoQuotSalvaAllinSquadro.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELLavori.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

namespace {

// Named problems are files in the jobs folder, so each test gets a job of its own in the temporary
// folder, a dialog already on show and an interface that records the messages.
class AllinSquadroTest : public TestConFinestra {
  protected:
    void SetUp() override {
        TestConFinestra::SetUp();
        Avvia();
        ImpostaInterfaccia(&Ui);
        // The closing slash matters: the paths are made by plain concatenation, here and in the
        // tests.
        GlobaliLavoro.CartellaLavori = Cartella + "Dati/";
        ASSERT_TRUE(QDir().mkpath(GlobaliLavoro.CartellaLavori));
        GlobaliLavoro.NomeLavoro = "CAVA";
        QString percorso = GlobaliLavoro.CartellaLavori + "CAVA.VEW";
        ASSERT_EQ(CreaLavoro(nullptr, percorso), 0);
        Dialogo = std::make_unique<TFinPianoQuotAllinSquadro>();
        Dialogo->show();
        // Lets the pending show events run before a test sends keys to the grid.
        QApplication::processEvents();
    }
    void TearDown() override {
        // The dialog goes first, while the job globals and the main window still stand; the
        // globals are then reset so that "CAVA" does not reach the next test.
        Dialogo.reset();
        GlobaliLavoro = TGlobaliLavoro{};
        TestConFinestra::TearDown();
    }

    QTableWidget& Griglia() { return *Dialogo->GrigliaValori; }

    // The row keys act on the current cell's row, so the cell is set first. Column 0 holds the row
    // number, hence column 1.
    void Tasto(int riga, Qt::Key tasto, Qt::KeyboardModifiers modi = Qt::NoModifier) {
        Griglia().setCurrentCell(riga, 1);
        QTest::keyClick(&Griglia(), tasto, modi);
    }

    // A cell without an item reads as empty, so a freshly added row compares equal to a blank one.
    QStringList Colonna(int colonna) {
        QStringList valori;
        for (int r = 0; r < Griglia().rowCount(); ++r)
            valori.append(Griglia().item(r, colonna) ? Griglia().item(r, colonna)->text() : "");
        return valori;
    }

    // The problem list, when it opens, given a name and a note, then its button.
    static void NelElenco(const QString& nome, const QString& nota, QStringList* elencati = nullptr,
                          const char* pulsante = "OkButton") {
        // The handler runs after this function has returned, so it copies the name and the note;
        // the list behind the pointer must live until the dialog has been handled.
        QuandoAppareDialogo(
            [](QWidget* d) { return qobject_cast<TFinPianoQuotSalvaAllinSquadro*>(d); },
            [=](QWidget* d) {
                auto& f = *qobject_cast<TFinPianoQuotSalvaAllinSquadro*>(d);
                if (elencati)
                    for (int i = 0; i < f.ElencoProblemi->count(); ++i)
                        elencati->append(f.ElencoProblemi->item(i)->text());
                f.NomeProblema->setText(nome);
                f.NotaProblema->setText(nota);
                f.findChild<QPushButton*>(pulsante)->click();
                // A refused name leaves the list open: give it up.
                if (f.isVisible())
                    f.AnnullaButton->click();
            });
    }

    QStringList Testi() const {
        QStringList testi;
        for (const auto& m : Ui.Messaggi)
            testi.append(m.Testo);
        return testi;
    }

    // Declared before the dialog, and so destroyed after it: the dialog does not outlive the
    // interface that takes its messages.
    InterfacciaScriptata Ui;
    std::unique_ptr<TFinPianoQuotAllinSquadro> Dialogo;
};

} // namespace

TEST_F(AllinSquadroTest, ITastiAggiungonoInserisconoETolgonoRigheENumeranoSempreDaUno) {
    EXPECT_EQ(Griglia().rowCount(), 1);
    EXPECT_EQ(Griglia().columnWidth(0), 25);
    EXPECT_EQ(Griglia().horizontalHeaderItem(5)->text(), "Nota");
    Dialogo->ImpostaRighe({{"1", "", "", "", ""}, {"2", "", "", "", ""}});
    // Row 0 of two is not the last, so the count stays at 2; the same key on row 1 then adds a
    // blank third row.
    Tasto(0, Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(Griglia().rowCount(), 2) << "Shift+Down adds a row only on the last one";
    Tasto(1, Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(Colonna(1), (QStringList{"1", "2", ""}));
    // The blank row goes in above the current one: "2" moves from the second place to the third.
    Tasto(1, Qt::Key_Insert);
    EXPECT_EQ(Colonna(1), (QStringList{"1", "", "2", ""}));
    Tasto(0, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(Colonna(1), (QStringList{"", "2", ""}));
    // Column 0 is numbered afresh after a removal: the row holding "2" is still number 2, now
    // because of its place.
    EXPECT_EQ(Colonna(0), (QStringList{"1", "2", "3"}));
    Dialogo->ImpostaRighe({{"1", "", "", "", ""}});
    Tasto(0, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(Griglia().rowCount(), 1) << "one row always stays";
}

TEST_F(AllinSquadroTest, OkRifiutaNumeriMancantiONonValidiENomiTroppoLunghi) {
    // The first three cells must be numbers with a decimal point: an empty cell and "1,5" are
    // refused like "abc". The name may have 10 characters: the first row's "ABCDEFGHIJ" passes,
    // the eleven of "ABCDEFGHIJK" do not, and the message counts rows from one.
    const struct {
        RigaAllineamento Riga;
        QString Messaggio; // empty: accepted
    } casi[] = {
        {{"10", "0", "5", "P1", "nota"}, ""},
        {{"abc", "0", "5", "", ""}, "Attenzione: i valori inseriti non sono corretti"},
        {{"10", "", "5", "", ""}, "Attenzione: i valori inseriti non sono corretti"},
        {{"10", "0", "1,5", "", ""}, "Attenzione: i valori inseriti non sono corretti"},
        {{"10", "0", "5", "ABCDEFGHIJK", ""},
         "Attenzione: il nome del punto della riga 2 supera i 10 caratteri dei nomi dei punti"},
    };
    for (const auto& c : casi) {
        Ui.Messaggi.clear();
        // One dialog serves the whole table and an accepted "Ok" hides it, so it is shown again
        // for the next case.
        Dialogo->show();
        Dialogo->ImpostaRighe({{"1", "0", "0", "ABCDEFGHIJ", ""}, c.Riga});
        Dialogo->OkButton->click();
        EXPECT_EQ(Testi(), c.Messaggio.isEmpty() ? QStringList() : QStringList{c.Messaggio});
        // The result alone would not do, since the first case has already left the dialog accepted
        // once; a refusal must also leave it visible.
        EXPECT_EQ(Dialogo->result() == QDialog::Accepted && !Dialogo->isVisible(),
                  c.Messaggio.isEmpty())
            << c.Riga[0].toStdString();
        // Grid column 4 is cell 3 of the row, because column 0 is taken by the number.
        EXPECT_EQ(Colonna(4)[1], c.Riga[3]) << "the grid stays as it was";
    }
}

TEST_F(AllinSquadroTest, SalvaERichiamaUnProblemaDallElenco) {
    Dialogo->ImpostaRighe({{"10", "0", "5", "P1", "prima nota"}, {" 0", "12.5", "-3", "", ""}});
    // The blanks around the name and the note are dropped, giving AS_strada.PRA and "*lato nord",
    // while the cell " 0" keeps its blank.
    NelElenco(" strada ", " lato nord ");
    Dialogo->SalvaButton->click();
    const QString file = GlobaliLavoro.CartellaLavori + "AS_strada.PRA";
    // The note comes first behind an asterisk, then one line per row. Empty cells keep their
    // commas: five cells give four commas, as in " 0,12.5,-3,,".
    EXPECT_EQ(ContenutoFile(file), "*lato nord\r\n10,0,5,P1,prima nota\r\n 0,12.5,-3,,\r\n");

    // A comma inside a cell would shift the row on recall: refused, the old file kept.
    Dialogo->ImpostaRighe({{"1", "0", "0", "A,B", ""}});
    // The same name as before, so a save that went through would replace the first file.
    NelElenco("strada", "altra");
    Dialogo->SalvaButton->click();
    EXPECT_EQ(Testi(), QStringList{"Attenzione: Errore durante il salvataggio del problema\n"
                                   "(il carattere \",\" non può stare in una cella: riga 1)"});
    EXPECT_EQ(ContenutoFile(file), "*lato nord\r\n10,0,5,P1,prima nota\r\n 0,12.5,-3,,\r\n");

    // A name no file can bear is refused in the list itself.
    Ui.Messaggi.clear();
    NelElenco("../fuori", "");
    Dialogo->SalvaButton->click();
    EXPECT_EQ(Testi(), QStringList{"Attenzione: il nome del problema non è valido"});
    // One folder above Dati/, where "../" leads from the jobs folder.
    EXPECT_FALSE(QFile::exists(Cartella + "fuori.PRA"));

    // Recall: listed with the name of the file, the rows back and numbered.
    QFile scritto(GlobaliLavoro.CartellaLavori + "AS_Altro.PRA");
    ASSERT_TRUE(scritto.open(QIODevice::WriteOnly));
    // Written by hand in Windows-1252, where "à" is a single byte, so the recall is tested on its
    // decoding and not just on what the dialog saved.
    scritto.write(AWindows1252("*nota\r\n1,2,3,Città,x\r\n"));
    scritto.close();
    QStringList elencati;
    NelElenco("strada", "", &elencati);
    Dialogo->RichiamaButton->click();
    EXPECT_EQ(elencati, (QStringList{"Altro", "strada"}));
    // The grid still held the refused "A,B" row, so these rows can only have come from the file.
    EXPECT_EQ(Dialogo->Righe(), (RigheAllineamento{{"10", "0", "5", "P1", "prima nota"},
                                                   {" 0", "12.5", "-3", "", ""}}));
    EXPECT_EQ(Colonna(0), (QStringList{"1", "2"}));
    // Typed in lower case, the name still finds AS_Altro.PRA.
    NelElenco("altro", "");
    Dialogo->RichiamaButton->click();
    EXPECT_EQ(Dialogo->Righe(), (RigheAllineamento{{"1", "2", "3", "Città", "x"}}));

    // A file that cannot be read leaves the grid as it was.
    Ui.Messaggi.clear();
    // A folder under a problem's name exists but cannot be opened as a file, whatever the rights
    // of the user running the test.
    ASSERT_TRUE(QDir().mkpath(GlobaliLavoro.CartellaLavori + "AS_cartella.PRA"));
    NelElenco("cartella", "");
    Dialogo->RichiamaButton->click();
    // An assertion that stops the test, because the next line reads the first message.
    ASSERT_EQ(Ui.Messaggi.size(), 1);
    EXPECT_TRUE(Ui.Messaggi[0].Testo.startsWith(
        "Attenzione: Errore durante il caricamento del problema\n("));
    EXPECT_EQ(Dialogo->Righe(), (RigheAllineamento{{"1", "2", "3", "Città", "x"}}));
}
