// The table browser over the real main window, offscreen, with scripted answers: opened from
// "&Apri database...", the status line, inserting in the middle, the sort cycle and the
// refusal to insert while sorted, deleting with its confirmation, the PDF of a sorted table
// and tables that cannot be opened. Tables are read back with python3-dbfread.
#include "survey/jobs/TFinBrowse.h"

#include "foundation/CADGlobali.h"
#include "platform/InterfacciaScriptata.h"
#include "platform/Percorsi.h"
#include "print/CADPDFFunzioni.h"
#include "support/Dialoghi.h"
#include "support/FinestraDiProva.h"
#include "support/LettoreDbf.h"
#include "support/ProgrammiEsterni.h"
#include "survey/jobs/ModelloTabella.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>

namespace {

class Browser : public TestConFinestra {
  protected:
    void SetUp() override {
        TestConFinestra::SetUp();
        Avvia();
        // The interface is replaced after Avvia, so from here on the message boxes, file choices
        // and text prints of a test go to Ui, which answers from its queues and records what was
        // asked.
        ImpostaInterfaccia(&Ui);
    }
    void TearDown() override {
        // Most tests here leave the browser open in the global FinBrowse, so it is closed before
        // the base class takes the main window down. The same call removes the temporary index
        // file of a sorted table.
        ChiudiBrowseTabella();
        TestConFinestra::TearDown();
    }
    // A table of `quanti` records NUM 1.., DESCR "Linea n", VALORE (quanti - n) * 1.5.
    QString Tabella10(const QString& nome, int quanti = 10) {
        const QString percorso = Cartella + nome;
        Tabella t;
        // NUM is a character field although it holds numbers, so sorting on it follows text order:
        // "10" falls between "1" and "2".
        EXPECT_TRUE(
            t.Crea(percorso, {{"NUM", 'C', 10, 0}, {"DESCR", 'C', 20, 0}, {"VALORE", 'N', 12, 3}}));
        for (int i = 1; i <= quanti; ++i) {
            const int r = t.Aggiungi();
            t.ScriviTesto(r, "NUM", QString::number(i));
            t.ScriviTesto(r, "DESCR", "Linea " + QString::number(i));
            // The values fall as NUM rises: with ten records, record 1 holds 13.5, record 4 holds
            // 9.0 and record 10 holds 0. An ascending sort on VALORE is therefore the reverse of
            // the file order.
            t.ScriviReale(r, "VALORE", (quanti - i) * 1.5);
        }
        // The table must be closed before the browser opens it, because a table still held by
        // another Tabella is reported as occupied.
        EXPECT_TRUE(t.Chiudi());
        return percorso;
    }
    QString Stato() const { return FinBrowse->StatusBar1->text(); }
    // The column is read from the file on disk by the external reader, not from the browser's
    // model, so a change that stayed in memory would not pass.
    QStringList Colonna(const QString& file, const QString& campo) const {
        QStringList valori;
        for (const auto& record : RecordDaFuori(file))
            valori.append(record.value(campo));
        return valori;
    }
    void DoppioClic() {
        QTableView* g = FinBrowse->GrigliaDBF;
        const QRect cella = g->visualRect(g->model()->index(0, 1));
        // The first click of the two selects the cell, as the user's does.
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, cella.center());
        // The point comes from visualRect, which is in viewport coordinates, so the events are
        // sent to the viewport and not to the view itself.
        QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, cella.center());
        QApplication::processEvents();
    }
    // The texts come in the order the messages were shown and pile up over the whole test, unless
    // Ui.Messaggi is cleared in between.
    QStringList Testi() const {
        QStringList testi;
        for (const auto& m : Ui.Messaggi)
            testi.append(m.Testo);
        return testi;
    }

    InterfacciaScriptata Ui;
};

} // namespace

TEST_F(Browser, DalMenuUtilityApreLaTabella) {
    const QString file = Tabella10("punti.dbf");
    // This answers the file dialog of the menu command and has to be queued before the action is
    // triggered.
    Ui.FileScelti.enqueue(file);
    QString titolo, stato;
    bool stampa = false;
    // The browser opened from the menu is modal, so trigger() returns only after the handler has
    // clicked ChiudiButton. The handler copies what it sees into locals, because FinBrowse is
    // already null when the checks run.
    QuandoAppareDialogo([](QWidget* d) { return qobject_cast<TFinBrowse*>(d) != nullptr; },
                        [&](QWidget* d) {
                            auto* b = qobject_cast<TFinBrowse*>(d);
                            titolo = b->windowTitle();
                            stato = b->StatusBar1->text();
                            stampa = b->StampaButton->isVisible() && b->BtPDF->isVisible();
                            b->ChiudiButton->click();
                        });
    Finestra->findChild<QAction*>("UtilityApriDatabase")->trigger();
    // The file was created as "punti.dbf": the title shows the name in capitals.
    EXPECT_EQ(titolo, "PUNTI.DBF");
    EXPECT_EQ(stato, " Linea n. 1/10");
    EXPECT_TRUE(stampa);
    EXPECT_EQ(FinBrowse, nullptr);
}

TEST_F(Browser, StatoInserimentoInMezzoECancellazione) {
    const QString file = Tabella10("DIECI.DBF");
    PreparaBrowseTabella(file, "DIECI", 1, true);
    // Tag is 0 for a table that was opened and 1 for one that was refused. The rest of the test
    // works on the open table, hence the ASSERT.
    ASSERT_EQ(FinBrowse->Tag, 0);
    FinBrowse->show();
    EXPECT_EQ(Stato(), " Linea n. 1/10");
    // Records count from 0 here and from 1 in the status line, so record 3 reads as 4/10.
    FinBrowse->VaiAlRecord(3);
    EXPECT_EQ(Stato(), " Linea n. 4/10");
    FinBrowse->Navigatore[4]->click(); // "Aggiunge riga"
    // The blank record takes the current position and the old fourth record moves to the fifth, so
    // the line number stays at 4 while the total grows to 11.
    EXPECT_EQ(Stato(), " Linea n. 4/11");
    EXPECT_EQ(Colonna(file, "NUM"),
              (QStringList{"1", "2", "3", "", "4", "5", "6", "7", "8", "9", "10"}));
    // Index 4 is the fifth record, the former number 4, with (10 - 4) * 1.5 = 9.0: the whole
    // record moved down, not just its NUM.
    EXPECT_EQ(Colonna(file, "VALORE").value(4), "9.0");

    // Cancel keeps the record, OK removes it from the file.
    Ui.Risposte.enqueue(IDCANCEL);
    FinBrowse->Navigatore[5]->click();
    EXPECT_EQ(Testi(), QStringList{"Cancellare la linea corrente?"});
    EXPECT_EQ(Colonna(file, "NUM").size(), 11);
    EXPECT_EQ(Stato(), " Linea n. 4/11");
    Ui.Risposte.enqueue(IDOK);
    FinBrowse->Navigatore[5]->click();
    Ui.Risposte.enqueue(IDOK);
    FinBrowse->Navigatore[5]->click();
    // The first OK removed the blank line and the second removed "4", which had come up into its
    // place. The position stays at 4 and now stands on "5".
    EXPECT_EQ(Colonna(file, "NUM"), (QStringList{"1", "2", "3", "5", "6", "7", "8", "9", "10"}));
    EXPECT_EQ(Stato(), " Linea n. 4/9");
}

TEST_F(Browser, TabellaVuotaEOrdineCiclico) {
    PreparaBrowseTabella(Tabella10("VUOTA.DBF", 0), "VUOTA", 0, false);
    FinBrowse->show();
    EXPECT_EQ(Stato(), " Vuoto");
    EXPECT_FALSE(FinBrowse->StampaButton->isVisible());

    const QString file = Tabella10("DIECI.DBF");
    // The second table is prepared without closing the first; FinBrowse then refers to the new
    // one.
    PreparaBrowseTabella(file, "DIECI", 1, true);
    DoppioClic();
    EXPECT_EQ(Stato(), " Linea n. 1/10 - Ordine crescente sulla colonna NUM");
    // Text order: "10" comes right after "1".
    EXPECT_EQ(FinBrowse->Modello->Record(1), 9);
    FinBrowse->Navigatore[4]->click();
    EXPECT_EQ(Testi(), QStringList{"L'archivio risulta indicizzato: inserimento non possibile."});
    // The refusal must also leave the file alone: still ten records, with no blank one appended.
    EXPECT_EQ(Colonna(file, "NUM").size(), 10);
    DoppioClic();
    EXPECT_TRUE(Stato().endsWith(" - Ordine calante sulla colonna NUM")) << Stato().toStdString();
    EXPECT_EQ(FinBrowse->Modello->Record(0), 8); // "9"
    // The click on the first row of the descending order chose record 9.
    DoppioClic();
    EXPECT_EQ(Stato(), " Linea n. 9/10");
    EXPECT_FALSE(FinBrowse->Modello->Ordinato());
    // Leaving the sort does not delete the index file; closing the browser does.
    EXPECT_TRUE(QFile::exists(FileIndiceBrowse()));
    ChiudiBrowseTabella();
    EXPECT_FALSE(QFile::exists(FileIndiceBrowse()));
}

TEST_F(Browser, PdfDiUnaTabellaOrdinataSullaTerzaColonna) {
    const QString file = Tabella10("PUNTI.DBF");
    PreparaBrowseTabella(file, "PUNTI.DBF", 1, true);
    FinBrowse->show();
    // The command sorts on the column of the current cell, so column 2, VALORE, is made current
    // first.
    FinBrowse->GrigliaDBF->setCurrentIndex(FinBrowse->Modello->index(0, 2));
    FinBrowse->Ordinecreascentecolonnaselezionata1Click();
    EXPECT_TRUE(Stato().endsWith(" - Ordine crescente sulla colonna VALORE"));
    FinBrowse->BtPDF->click();
    // The scripted interface records the print request instead of writing a file, so the test can
    // check it and then make the PDF from the recorded rows itself.
    ASSERT_EQ(Ui.StampeTesto.size(), 1);
    const RichiestaStampaTesto& richiesta = Ui.StampeTesto[0];
    EXPECT_TRUE(richiesta.Pdf);
    // The dot of the title becomes an underscore in the proposed name, which carries no extension
    // yet.
    EXPECT_EQ(richiesta.FilePdf, "PUNTI_DBF");
    EXPECT_EQ(richiesta.Titolo, "Stampa file PUNTI.DBF");
    const QString pdf = Cartella + "PUNTI_DBF.PDF";
    QString errore;
    ASSERT_TRUE(
        CreaPdfRapporto(richiesta.Righe, ImpostazioniStampaTesto{}, richiesta.Titolo, pdf, errore))
        << errore.toStdString();
    const QString testo = TestoPdf(pdf);
    // VALORE ascending is NUM descending: 10 first, 1 last.
    int ultima = -1;
    for (int n = 10; n >= 1; --n) {
        // The space after the number keeps "Linea 1 " from matching inside "Linea 10".
        const int dove = testo.indexOf(QStringLiteral("Linea %1 ").arg(n));
        // A missing line gives -1 from indexOf, which is not greater than the starting value of -1
        // either, so absence and wrong order both fail here.
        ASSERT_GT(dove, ultima) << n;
        ultima = dove;
    }
}

TEST_F(Browser, NascondereColonneLasciaSempreLUltima) {
    PreparaBrowseTabella(Tabella10("DIECI.DBF"), "DIECI", 0, true);
    FinBrowse->show();
    QTableView* g = FinBrowse->GrigliaDBF;
    g->setCurrentIndex(FinBrowse->Modello->index(0, 1));
    FinBrowse->Nascondicolonna1Click();
    EXPECT_TRUE(g->isColumnHidden(1));
    // Hiding the current column moves the current cell to a visible one: from column 1 to 0, then
    // from 0 to 2, the last one left. The third request is refused because it would leave no
    // column to show.
    EXPECT_EQ(g->currentIndex().column(), 0);
    FinBrowse->Nascondicolonna1Click();
    EXPECT_TRUE(g->isColumnHidden(0));
    EXPECT_EQ(g->currentIndex().column(), 2);
    FinBrowse->Nascondicolonna1Click();
    EXPECT_FALSE(g->isColumnHidden(2));
    FinBrowse->Visualizzatuttelecolonne1Click();
    for (int c = 0; c < 3; ++c)
        EXPECT_FALSE(g->isColumnHidden(c));
}

TEST_F(Browser, TabellaNonValidaOOccupataNonSiMostra) {
    const QString testo = Cartella + "NOTE.DBF";
    QFile f(testo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("non sono una tabella\n");
    f.close();
    PreparaBrowseTabella(testo, "NOTE", 1, true);
    EXPECT_EQ(FinBrowse->Tag, 1);
    ASSERT_EQ(Testi().size(), 1);
    EXPECT_TRUE(Testi()[0].startsWith("File " + testo + " occupato o non corretto\n("))
        << Testi()[0].toStdString();
    EXPECT_TRUE(Testi()[0].endsWith(")"));

    const QString file = Tabella10("DIECI.DBF");
    Tabella altro;
    // This second Tabella keeps the file open until the end of the test, which is what makes the
    // browser find it occupied.
    ASSERT_TRUE(altro.Apri(file));
    Ui.Messaggi.clear();
    Ui.FileScelti.enqueue(file);
    ApriDatabase(); // would block in its modal window if it were shown
    EXPECT_EQ(Testi().size(), 1);
    EXPECT_TRUE(Testi().value(0).startsWith("File " + file + " occupato o non corretto"));
    // PreparaBrowseTabella left a browser with Tag 1 after its failure; ApriDatabase leaves none
    // at all.
    EXPECT_EQ(FinBrowse, nullptr);
}

TEST_F(Browser, LaTabellaDeiRisultatiSiApreMassimizzataConLeColonneIntere) {
    // A work table as the computations write it: a total far down, longer than every value
    // above it, in a character column and in a numeric one.
    const QString percorso = Cartella + "risultati.dbf";
    {
        Tabella t;
        ASSERT_TRUE(
            t.Crea(percorso, {{"EXP", 'C', 40, 0}, {"AREA", 'C', 20, 0}, {"VOLUME", 'N', 16, 3}}));
        // The total ends up as record 1501, so column widths taken from the first rows alone would
        // cut it off.
        for (int i = 0; i < 1500; ++i) {
            const int r = t.Aggiungi();
            t.ScriviTesto(r, "EXP", "S" + QString::number(i + 1));
            t.ScriviTesto(r, "AREA", "1.000");
            t.ScriviReale(r, "VOLUME", 1);
        }
        const int r = t.Aggiungi();
        t.ScriviTesto(r, "EXP", "Totale:");
        t.ScriviTesto(r, "AREA", "104123456.789");
        t.ScriviReale(r, "VOLUME", 987654321.125);
        ASSERT_TRUE(t.Chiudi());
    }
    const QStringList lunghi{"S1500", "104123456.789", "987654321.125"};
    bool visto = false;
    QuandoAppareDialogo(
        [](QWidget* d) { return qobject_cast<TFinBrowse*>(d) != nullptr; },
        [&](QWidget* d) {
            auto* b = qobject_cast<TFinBrowse*>(d);
            visto = true;
            EXPECT_TRUE(b->windowState() & Qt::WindowMaximized);
            EXPECT_FALSE(b->StampaButton->isVisible());
            const QTableView* g = b->GrigliaDBF;
            for (int c = 0; c < lunghi.size(); ++c)
                EXPECT_GT(g->columnWidth(c), g->fontMetrics().horizontalAdvance(lunghi[c]))
                    << lunghi[c].toStdString();
            // The window is modal: without this reject, VisualizzaTabella would not return.
            b->reject();
        });
    VisualizzaTabella(percorso, "Risultati");
    // The expectations on the window sit inside the handler, so a window that never appeared would
    // pass unnoticed without this flag.
    EXPECT_TRUE(visto);
    EXPECT_EQ(FinBrowse, nullptr);
}
