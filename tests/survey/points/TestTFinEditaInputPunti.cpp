// The points editor over the real main window, offscreen, with scripted answers, on a job
// the test writes: the menu and the commands that open it, insert and delete of rows, Ok
// and Annulla with their files, the model commands, the elevation tools, the check and its
// colours, the GNSS description, the compact view, the search, the colouring and the
// settings dialogs.
#include "survey/points/TFinEditaInputPunti.h"

#include "foundation/CADGlobali.h"
#include "platform/FileIni.h"
#include "platform/InterfacciaScriptata.h"
#include "platform/Percorsi.h"
#include "shell/CADCommandi.h"
#include "support/Ambiente.h"
#include "support/Dialoghi.h"
#include "support/FinestraDiProva.h"
#include "support/LettoreDbf.h"
#include "survey/base/TFinImpostaEditaInputPunti.h"
#include "survey/jobs/FunzioniDBase.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELLavori.h"
#include "survey/jobs/VELModelli.h"
#include "survey/points/ModelloPunti.h"
#include "survey/points/TFinColora.h"
#include "survey/points/TFinRicercaPunto.h"
#include "survey/points/TFinVistaCompEditaInputManuale.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTableView>
#include <QTest>
#include <QToolButton>

namespace {

// One record for Punti() to write. Quote goes by position, the first value to the first model
// column, and may be shorter than the number of models: what is left out is written as an unknown
// elevation, not as zero.
struct PuntoScritto {
    QString Num;
    double Est, Nord;
    std::vector<double> Quote;
    QString Descrizione = {};
};

// Common ground of the tests. Punti() writes the job's table on disk, Apri() opens the editor on
// it, the helpers act through the grid as a user would, and ColonnaFuori() reads back from the
// file what was really saved. Questions are answered from Ui.Risposte, which has to be filled
// before the action that asks.
class EditorPunti : public TestConFinestra {
  protected:
    // The scripted interface is put in place before the job is chosen. Messages left by the start
    // are then dropped, because the tests compare the whole list and not just its last entry.
    void SetUp() override {
        TestConFinestra::SetUp();
        Avvia();
        ImpostaInterfaccia(&Ui);
        ImpostaLavoroCorrente("ESEMPIO");
        Ui.Messaggi.clear();
    }
    // The editor was built over the main window, so it goes first, while that window is still
    // there; the base fixture takes down its own things afterwards.
    void TearDown() override {
        Editor.reset();
        TestConFinestra::TearDown();
    }
    QString Lavori(const QString& nome) const { return GlobaliLavoro.CartellaLavori + nome; }
    QString Vew() const { return RisolviPercorso(Lavori("ESEMPIO.vew")); }
    // The job's points replaced by these, with `modelli` model columns (and notes).
    void Punti(int modelli, const std::vector<PuntoScritto>& punti) {
        // An ASSERT in a helper leaves the helper and not the test that called it: after a failure
        // here the test still goes on, with whatever table is there.
        ASSERT_EQ(CreaTabellaDaStruct("PUNTI", Vew()), 0);
        Tabella t;
        ASSERT_TRUE(t.Apri(Vew()));
        // Success is a negative result here. The ASSERT also ends the loop: if adding a column
        // failed without it, the count would never reach `modelli`.
        while (ContaModelliTabella(t) < modelli)
            ASSERT_LT(AggiungiModelloPunti(t, "ESEMPIO", true, 0, QuotaSconosciuta), 0);
        // The names are read back after the columns are made, so the values follow the table's own
        // order of models rather than names assumed here.
        const QStringList colonne = LeggiModelliPunti(&t, "ESEMPIO");
        for (const PuntoScritto& p : punti) {
            const int r = t.Aggiungi();
            t.ScriviTesto(r, "NUM", p.Num);
            t.ScriviTesto(r, "DESCRIZION", p.Descrizione);
            t.ScriviReale(r, "EST", p.Est);
            t.ScriviReale(r, "NORD", p.Nord);
            // With two models, {"1", 1, 1, {10}} gives 10 to the first column and the unknown
            // elevation to the second, which the file shows as 999999.999.
            for (int m = 0; m < colonne.size(); ++m)
                t.ScriviReale(r, colonne[m],
                              m < int(p.Quote.size()) ? p.Quote[m] : QuotaSconosciuta);
        }
        // Closed before any editor opens: a table still held open makes the editor refuse the job,
        // as the "occupata" case below shows.
        ASSERT_TRUE(t.Chiudi());
        Ui.Messaggi.clear();
    }
    // FormShow() is called by hand before show() because its result says whether the job could be
    // opened. The check of the points also runs in here, so a test whose points have errors must
    // queue its answers before calling Apri(). The events are then processed so that the window is
    // really shown when the test goes on.
    void Apri() {
        Editor = std::make_unique<TFinEditaInputPunti>(0, Finestra.get());
        ASSERT_TRUE(Editor->FormShow());
        Editor->show();
        QApplication::processEvents();
    }
    QTableView* Griglia() const { return Editor->GrigliaPunti; }
    ModelloPunti* Modello() const { return Editor->Modello(); }
    // The position of a field in the table serves as the column of the model. It is looked up at
    // each call, since adding or removing a model can move the columns.
    int Colonna(const char* campo) const { return Editor->ApolloPunti.PosizioneCampo(campo); }
    void Vai(int riga, const char* campo) {
        Griglia()->setCurrentIndex(Modello()->index(riga, Colonna(campo)));
    }
    // Types into a cell through its editor; with `invio` false the editor stays open.
    void Scrivi(int riga, const char* campo, const QString& testo, bool invio = true) {
        const QModelIndex cella = Modello()->index(riga, Colonna(campo));
        Griglia()->setCurrentIndex(cella);
        Griglia()->edit(cella);
        // While a cell is being edited, indexWidget() returns its editor. Null means that the cell
        // did not open, for instance because it is read-only, and typing would go nowhere.
        auto* editore = qobject_cast<QLineEdit*>(Griglia()->indexWidget(cella));
        ASSERT_NE(editore, nullptr) << campo;
        // The old value is selected so that the typed text replaces it: "5.5" over "1.0" must not
        // end up joined to it.
        editore->selectAll();
        QTest::keyClicks(editore, testo);
        if (invio)
            QTest::keyClick(editore, Qt::Key_Return);
    }
    // The key goes to the grid itself and not to a cell editor, so this is for the commands on
    // rows, such as Insert, Down and Ctrl+Delete.
    void Tasto(int tasto, Qt::KeyboardModifiers modificatori = Qt::NoModifier) {
        QTest::keyClick(Griglia(), Qt::Key(tasto), modificatori);
    }
    // The messages in the order they were shown. Comparing the full list also catches a message
    // too many, or one shown twice.
    QStringList Testi() const {
        QStringList testi;
        for (const auto& m : Ui.Messaggi)
            testi.append(m.Testo);
        return testi;
    }
    // The values as text, taken from the file on disk and not from the editor's open table, so
    // they prove what was saved. The decimals count in the comparison: 10 is read back as "10.0".
    QStringList ColonnaFuori(const QString& file, const QString& campo) const {
        QStringList valori;
        for (const auto& record : RecordDaFuori(file))
            valori.append(record.value(campo));
        return valori;
    }
    // Files under the job's name in the temporary folder. The tests expect none once the editor
    // has closed, whichever way it closed, and none when it did not open.
    QStringList Copie() const {
        return QDir(StatoCAD.CartellaTemporanea).entryList({"ESEMPIO*.ol*"}, QDir::Files);
    }

    // SetUp() hands out the address of this object. Being declared before Editor, it is destroyed
    // after it, so an editor still alive at the end has someone to speak to.
    InterfacciaScriptata Ui;
    std::unique_ptr<TFinEditaInputPunti> Editor;
};

} // namespace

// The menu entry and the two commands must lead to the same window, so one set of expectations is
// run three times.
TEST_F(EditorPunti, IlMenuEIComandiApronoLEditorManualeMassimizzato) {
    Punti(2, {{"1", 0, 0, {10}}});
    const auto apri = [&](const std::function<void()>& avvia) {
        // Set by the handler and read once `avvia` returns. Without it a command that opened
        // nothing would pass, as the expectations inside the handler would not run at all.
        bool visto = false;
        QuandoAppareDialogo([](QWidget* w) { return w->objectName() == "FinEditaInputPunti"; },
                            [&](QWidget* w) {
                                auto* editor = static_cast<TFinEditaInputPunti*>(w);
                                EXPECT_EQ(editor->windowTitle(), "Edita - Input manuale");
                                EXPECT_TRUE(editor->windowState() & Qt::WindowMaximized);
                                // One page for the total view and one for each model: two models
                                // give 3 pages.
                                EXPECT_EQ(editor->Pagine->count(), 3);
                                EXPECT_EQ(editor->Pagine->tabText(0), "Vista totale");
                                EXPECT_EQ(editor->GrigliaPunti->palette().color(QPalette::Base),
                                          QColor(205, 255, 202));
                                EXPECT_TRUE(editor->PannelloInputManuale->isVisible());
                                visto = true;
                                // The handler has to close the window it was called for, so that
                                // control comes back to `avvia` and the next way of opening starts
                                // with no editor on screen.
                                editor->AnnullaButton->click();
                            });
        avvia();
        EXPECT_TRUE(visto);
    };
    apri([&] { Finestra->findChild<QAction*>("LavoriEditaInputManuale")->trigger(); });
    apri([] { EseguiComando(2001); });
    apri([] { EseguiComando(2603); });
    EXPECT_TRUE(Copie().isEmpty());
}

// Follows the order of the rows from the grid to the file: a row inserted in the middle must be
// saved in the middle, and one appended must be saved at the end.
TEST_F(EditorPunti, InserireUnaRigaSpostaLeAltreEOkLaTiene) {
    Punti(2, {{"1", 1, 1, {10}}, {"2", 2, 2, {20}}, {"3", 3, 3, {30}}, {"4", 4, 4, {40}}});
    Apri();
    Vai(1, "NUM");
    // Insert works at the current row: the empty row takes place 1, point "2" moves to 2, and the
    // current cell stays on the new row, ready for typing.
    Tasto(Qt::Key_Insert);
    EXPECT_EQ(Modello()->rowCount(), 5);
    EXPECT_EQ(Griglia()->currentIndex().row(), 1);
    // Down on the last row adds none.
    Vai(4, "NUM");
    Tasto(Qt::Key_Down);
    EXPECT_EQ(Modello()->rowCount(), 5);
    // A point typed in a new row, its editor still open at Ok, is kept.
    Editor->AppendButtonClick();
    // The return key is left out on purpose: the text is still in the cell editor when Ok is
    // clicked, and Ok has to take it into the table before saving.
    Scrivi(5, "NUM", "NUOVO", false);
    Editor->OkButton->click();
    EXPECT_EQ(ColonnaFuori(Vew(), "NUM"), (QStringList{"1", "", "2", "3", "4", "NUOVO"}));
    // The elevations show that whole records moved and not just the names. The two new rows have
    // the unknown elevation in each model, because a zero would pass for a measured height.
    EXPECT_EQ(ColonnaFuori(Vew(), "QUOTA1"),
              (QStringList{"10.0", "999999.999", "20.0", "30.0", "40.0", "999999.999"}));
    EXPECT_EQ(ColonnaFuori(Vew(), "QUOTA2")[1], "999999.999");
    EXPECT_TRUE(Copie().isEmpty());
    // No option was touched in this test, yet the keys must be in the settings file after the
    // editor closes.
    const FileIni ini(FileImpostazioniRilievo());
    for (const char* chiave :
         {"ConfCanc", "NascDesc", "NascNote", "NomeFont", "DimFont", "StileFont"})
        EXPECT_TRUE(ini.EsisteChiave("EDITAINPUTMANUALE", chiave)) << chiave;
}

// A points table that does not open (damaged, or held by another program) is told naming
// the file and the cause, and the editor does not open over an empty grid: nothing is left
// behind, the table as it was.
TEST_F(EditorPunti, UnaTabellaCheNonSiApreLoDiceENonApreLEditor) {
    Punti(1, {{"1", 0, 0, {10}}});
    const QByteArray buona = ContenutoFile(Vew());
    // Causa is the end of the expected message, with its closing parenthesis; the opening one and
    // the path are added where the message is compared. Dati is both what is written to the file
    // and what must still be there afterwards.
    const struct {
        const char* Caso;
        QByteArray Dati;
        bool Occupata;
        QString Causa;
    } casi[] = {
        {"danneggiata", "non sono una tabella", false, " non è una tabella dBase)"},
        {"occupata", buona, true, " è già aperto, da questo o da un altro programma)"},
    };
    for (const auto& caso : casi) {
        {
            // The inner block closes the file, and so flushes it, before the table is opened. The
            // second round writes back the good bytes that the first one replaced.
            QFile file(Vew());
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(caso.Dati);
        }
        Tabella altro;
        if (caso.Occupata) {
            // Held open through a second table object for as long as the menu command runs; this
            // alone makes the good file fail to open.
            ASSERT_TRUE(altro.Apri(Vew()));
        }
        Ui.Messaggi.clear();
        Finestra->findChild<QAction*>("LavoriEditaInputManuale")->trigger();
        bool aperto = false;
        // The editor would be created by the menu command and not by this test, so it is searched
        // for by name among the top-level windows.
        for (const QWidget* w : QApplication::topLevelWidgets())
            aperto = aperto || (w->objectName() == "FinEditaInputPunti" && w->isVisible());
        EXPECT_FALSE(aperto) << caso.Caso;
        EXPECT_EQ(Testi(), QStringList{"Errore durante l'apertura del lavoro\n(Il file " + Vew() +
                                       caso.Causa})
            << caso.Caso;
        // Released before the bytes are compared, and before the next round, so that the file is
        // free to be read and rewritten.
        altro.Chiudi();
        // A failed opening must not repair, convert or empty the table: the damaged bytes have to
        // stay as they were too.
        EXPECT_EQ(ContenutoFile(Vew()), caso.Dati) << caso.Caso;
        EXPECT_TRUE(Copie().isEmpty()) << caso.Caso;
    }
}

// Annulla has to undo more than cells: a new model changes the structure of the points table, and
// a rename is stored apart from the value typed. The comparison is byte by byte over the job's
// tables, taken before the editor opens.
TEST_F(EditorPunti, AnnullaRimetteTabelleENomiComeErano) {
    Punti(2, {{"1", 1, 1, {10}}, {"2", 2, 2, {20}}});
    // A copy of the points table is enough here: the file needs to exist as a table of the job so
    // that it can be compared with the others.
    ASSERT_TRUE(QFile::copy(Vew(), Lavori("ESEMPIO_001.vez")));
    // QUOTA1 gets a name of its own, so that restoring "TERRENO" can be told from falling back to
    // a default name.
    ScriviNomeModello("ESEMPIO", "TERRENO", "QUOTA1");
    const QStringList tabelle = {Vew(), RisolviPercorso(Lavori("ESEMPIO.vet")),
                                 RisolviPercorso(Lavori("ESEMPIO.vec")),
                                 RisolviPercorso(Lavori("ESEMPIO.vef")), Lavori("ESEMPIO_001.vez")};
    QList<QByteArray> prima;
    for (const QString& t : tabelle)
        prima.append(ContenutoFile(t));
    const QStringList nomi = LeggiNomiModelliPunti(nullptr, "ESEMPIO");
    Apri();
    Scrivi(0, "EST", "5.5");
    Editor->AggiungiQuotaButtonClick();
    Vai(0, "QUOTA1");
    Editor->NomeQuotaButtonClick();
    Editor->NomeQuota->setText("ROCCIA");
    Editor->NomeQuotaInvio();
    // The rename is already stored while the editor is open. Without this check the test would
    // also pass if the rename had never happened.
    EXPECT_EQ(LeggiNomeModello("ESEMPIO", "QUOTA1"), "ROCCIA");
    Editor->AnnullaButton->click();
    for (int i = 0; i < tabelle.size(); ++i)
        EXPECT_EQ(ContenutoFile(tabelle[i]), prima[i]) << tabelle[i].toStdString();
    EXPECT_EQ(LeggiNomiModelliPunti(nullptr, "ESEMPIO"), nomi);
    EXPECT_TRUE(Copie().isEmpty()) << Copie().join(',').toStdString();
}

// The same key is pressed twice with different answers: after No both rows stay, after Yes row 0
// goes and point "2" is what Ok saves. Both questions must appear in the list, so neither deletion
// went ahead unasked.
TEST_F(EditorPunti, CancellareUnaRigaChiedeQuandoImpostato) {
    Punti(1, {{"1", 1, 1, {10}}, {"2", 2, 2, {20}}});
    Apri();
    // Set here rather than taken from the saved settings, which could have the confirmation turned
    // off.
    Editor->Opzioni.ConfCanc = true;
    Vai(0, "NUM");
    Ui.Risposte.enqueue(IDNO);
    Tasto(Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(Modello()->rowCount(), 2);
    Ui.Risposte.enqueue(IDYES);
    Tasto(Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(Testi(), (QStringList{"Eliminare la riga corrente?", "Eliminare la riga corrente?"}));
    Editor->OkButton->click();
    EXPECT_EQ(ColonnaFuori(Vew(), "NUM"), QStringList{"2"});
}

TEST_F(EditorPunti, TogliereRinominareEDuplicareModelli) {
    Punti(3, {{"1", 1, 1, {10, 11, 12}}, {"2", 2, 2, {20, 21, 22}}});
    Tabella linee;
    // The contour table gets one record for each model, so that it can be seen whether removing a
    // model takes its own record and spares the others.
    ASSERT_TRUE(linee.Apri(RisolviPercorso(Lavori("ESEMPIO.vec"))));
    ASSERT_TRUE(linee.Azzera());
    for (const char* modello : {"QUOTA1", "QUOTA2", "QUOTA3"})
        linee.ScriviTesto(linee.Aggiungi(), "QUOTA", modello);
    ASSERT_TRUE(linee.Chiudi());
    Apri();
    // The current cell tells the editor which model the buttons work on, so it is placed on a
    // model column before the button is used.
    Vai(0, "QUOTA2");
    EXPECT_TRUE(Editor->TogliQuotaButton->isEnabled());
    Ui.Risposte.enqueue(IDYES);
    Editor->TogliQuotaButton->click();
    EXPECT_EQ(Testi(), QStringList{QString::fromUtf8(
                           "ATTENZIONE: Tutti i dati delle colonne QUOTA2, Nota QUOTA2 e dei "
                           "relativi contorni/discontinuità, triangoli, sezioni verranno "
                           "persi!\r\nEliminare le colonne QUOTA2 e Nota QUOTA2?")});
    // The models left are not renumbered: QUOTA3 keeps its name and QUOTA2 becomes a gap. The
    // contours refer to models by column name, so renumbering would tie them to the wrong one.
    EXPECT_EQ(CampiDaFuori(Vew()).filter("QUOTA"), (QStringList{"QUOTA1", "QUOTA3"}));
    EXPECT_EQ(ColonnaFuori(Lavori("ESEMPIO.vec"), "QUOTA"), (QStringList{"QUOTA1", "QUOTA3"}));
    // Three models less one leave two, and with the total view there are 3 pages.
    EXPECT_EQ(Editor->Pagine->count(), 3);

    // Any display name already in use is refused, the model's own included.
    Ui.Messaggi.clear();
    const QString nome = LeggiNomeModello("ESEMPIO", "QUOTA1");
    // The second name is given in lower case: names that differ only by case count as equal.
    for (const QString& esistente : {nome, LeggiNomeModello("ESEMPIO", "QUOTA3").toLower()}) {
        Vai(0, "QUOTA1");
        Editor->NomeQuotaButtonClick();
        Editor->NomeQuota->setText(esistente);
        Editor->NomeQuotaInvio();
        // After a refusal the name field is closed again, so each round has to start the rename
        // anew.
        EXPECT_FALSE(Editor->NomeQuota->isEnabled());
    }
    EXPECT_EQ(Testi(), QStringList(2, QString::fromUtf8("Nome quota già esistente")));
    EXPECT_EQ(LeggiNomeModello("ESEMPIO", "QUOTA1"), nome);

    Vai(0, "QUOTA1");
    Ui.Risposte.enqueue(IDNO);
    Editor->DuplicaQuotaButton->click();
    EXPECT_EQ(Modello()->Evidenziate(), (QStringList{"QUOTA2", "QUOTA1"}));
    Editor->OkButton->click();
    // The duplicate takes the gap left by the removed model, QUOTA2, and carries the elevations of
    // QUOTA1, 10 and 20.
    EXPECT_EQ(ColonnaFuori(Vew(), "QUOTA2"), (QStringList{"10.0", "20.0"}));
}

TEST_F(EditorPunti, SommaProdottoERapportoDelleQuote) {
    Punti(2, {{"A", 1, 1, {100, QuotaSconosciuta}}, {"B", 2, 2, {10, 5}}, {"C", 3, 3, {20, 8}}});
    Apri();
    // Button 0 applies the operation to all the models, button 1 to the one chosen in the list,
    // which is why both columns are highlighted after the sum and one after the product.
    Editor->GruppoModificaQuote->button(0)->click();
    Editor->Valore->setText("1.5");
    Editor->Somma->click();
    EXPECT_EQ(Modello()->Evidenziate(), (QStringList{"QUOTA1", "QUOTA2"}));
    Editor->Valore->setText("0");
    Editor->GruppoModificaQuote->button(1)->click();
    EXPECT_TRUE(Editor->ElencoStrati->isEnabled());
    Editor->ElencoStrati->setCurrentIndex(1);
    Editor->Moltiplica->click();
    EXPECT_EQ(Modello()->Evidenziate(), QStringList{"QUOTA2"});
    // With the list emptied no model is chosen, so the sum must stop at the message and change
    // nothing.
    Editor->ElencoStrati->clear();
    Editor->Somma->click();
    EXPECT_EQ(Testi(), QStringList{"ATTENZIONE: E' necessario specificare quale strato/modello "
                                   "modificare"});
    Editor->OkButton->click();
    // QUOTA1 has the sum alone: 100, 10 and 20 plus 1.5. In QUOTA2 the 5 and 8 first become 6.5
    // and 9.5, then 0 through the product, while point A keeps its unknown elevation.
    EXPECT_EQ(ColonnaFuori(Vew(), "QUOTA1"), (QStringList{"101.5", "11.5", "21.5"}));
    EXPECT_EQ(ColonnaFuori(Vew(), "QUOTA2"), (QStringList{"999999.999", "0.0", "0.0"}));
    EXPECT_EQ(FileIni(FileImpostazioniRilievo()).LeggiTesto("MODIFICAQUOTE", "Valore"), "0");

    Punti(2, {{"A", 1, 1, {10, 5}}, {"B", 2, 2, {20, 8}}, {"C", 3, 3, {15, 6}}});
    Apri();
    Editor->Dislivello->click();
    const QString file = StatoCAD.CartellaTesti + "Quote.txt";
    ASSERT_EQ(Ui.Editor.size(), 1);
    EXPECT_EQ(Ui.Editor[0].File, file);
    const auto spazi = [](int n) { return QByteArray(n, ' '); };
    // The report is compared to the byte, spaces included. The two title lines fill 80 columns,
    // 33+14+33 and 26+27+27. In the lines of values the padding shrinks as the number grows: 24
    // spaces after 5.0000, 23 after 20.0000, so lines of the same kind end at the same column.
    const QByteArray atteso = "   \n" + spazi(33) + "Lavoro ESEMPIO" + spazi(33) + "\n" +
                              spazi(26) + "Ricerca della quota Min/Max" + spazi(27) +
                              "\n   \n   \n   \n" + "Quota Min tra tutti gli strati =   5.0000" +
                              spazi(24) + "\n" + "Quota Max tra tutti gli strati =   20.0000" +
                              spazi(23) + "\n   \n" + "Quota Max dello strato QUOTA1 =   20.0000" +
                              spazi(23) + "\n" + "Quota Min dello strato QUOTA1 =   10.0000" +
                              spazi(23) + "\n" + "Quota Max dello strato QUOTA2 =   8.0000" +
                              spazi(24) + "\n" + "Quota Min dello strato QUOTA2 =   5.0000" +
                              spazi(24) + "\n";
    EXPECT_EQ(ContenutoFile(file), atteso);
}

// One point has no name and the other two share their coordinates, so a single job raises both the
// list of errors and the question about the duplicates.
TEST_F(EditorPunti, IlControlloColoraElencaEChiedeDiEliminareIDoppi) {
    Punti(2, {{"", 1, 1, {10}}, {"A", 5, 5, {30, 1}}, {"B", 5, 5, {30, 1}}});
    // Queued before Apri() because the check runs during the opening. With No the three rows stay,
    // which the second check needs.
    Ui.Risposte.enqueue(IDNO);
    Apri();
    ASSERT_EQ(Ui.FinestreTesto.size(), 1);
    EXPECT_EQ(Ui.FinestreTesto[0].Titolo, "Attenzione: sono stati rilevati i seguenti errori");
    EXPECT_EQ(Ui.FinestreTesto[0].Chiave, "PTERRORS_ESEMPIO");
    EXPECT_FALSE(Ui.FinestreTesto[0].Massimizzata);
    EXPECT_EQ(Testi(), QStringList{"Esistono dei punti con coordinate uguali! Si desidera "
                                   "eliminarli?"});
    // The row of the empty name red, its unknown elevation grey.
    Griglia()->setCurrentIndex({});
    const auto sfondo = [&](int riga, const char* campo) {
        return Modello()->index(riga, Colonna(campo)).data(Qt::BackgroundRole).value<QColor>();
    };
    EXPECT_EQ(sfondo(0, "NUM"), QColor(255, 0, 0));
    EXPECT_EQ(sfondo(0, "EST"), QColor(255, 0, 0));
    // The grey of an unknown elevation wins over the red of its row; the cells of the same row
    // that have a value of their own are red.
    EXPECT_EQ(sfondo(0, "QUOTA2"), QColor(128, 128, 128));
    // The check again, answering Yes: the second equal point goes.
    Ui.Risposte.enqueue(IDYES);
    // The nameless point is still there, so the list of errors appears a second time, and the
    // three rows become two.
    Editor->CheckButton->click();
    EXPECT_EQ(Ui.FinestreTesto.size(), 2);
    EXPECT_EQ(Modello()->rowCount(), 2);
}

TEST_F(EditorPunti, UnaDescrizioneGnssHaRiquadroEInformazioni) {
    // The four parts between semicolons are, in the order the message shows them, quality,
    // satellites used, mean error and GDOP.
    Punti(1, {{"P1", 1, 1, {10}, "3;7;0.32;2.1"}});
    Apri();
    Editor->Opzioni.NascDesc = false;
    // Writing to Opzioni does not touch the grid by itself: going through the page change again
    // applies the hidden and shown columns.
    Editor->PagineChange(0);
    EXPECT_EQ(Modello()->index(0, Colonna("DESCRIZION")).data(ModelloPunti::RuoloRiquadro),
              QVariant(QColor(255, 255, 0)));
    Vai(0, "DESCRIZION");
    Griglia()->edit(Griglia()->currentIndex());
    auto* editore = qobject_cast<QLineEdit*>(Griglia()->indexWidget(Griglia()->currentIndex()));
    ASSERT_NE(editore, nullptr);
    // The action belongs to the cell's line editor, so it can be found only while the cell is
    // being edited.
    auto* ellissi = editore->findChild<QAction*>("EllissiDescrizione");
    ASSERT_NE(ellissi, nullptr);
    ellissi->trigger();
    EXPECT_EQ(Testi(), QStringList{QString::fromUtf8(
                           "Punto: P1\nQualità: 3 (scarsa)\nNumero satelliti usati: 7\nErrore "
                           "medio (sqm): 0.32 m.\nGDOP (qualità disposizione satelliti): 2.1")});
}

// The compact view works on the current row, and what is changed there must pass through two
// confirmations, its own Ok and the editor's, to reach the file.
TEST_F(EditorPunti, VistaCompattaSeparatoriEF9) {
    Punti(3, {{"P1", 1, 1, {10, 20, 30}}});
    Apri();
    Editor->Opzioni.NascNote = false;
    Editor->PagineChange(0);
    Vai(0, "NUM");
    QuandoAppareDialogo(
        [](QWidget* w) { return w->objectName() == "FinVistaCompEditaInputManuale"; },
        [&](QWidget* w) {
            // Separators stand between the models, so three models have two.
            EXPECT_EQ(w->findChildren<QFrame*>(QRegularExpression("^Sep")).size(), 2);
            EXPECT_NE(w->findChild<QComboBox*>("DBNota2"), nullptr);
            auto* quota = w->findChild<QLineEdit*>("DBQuota2");
            ASSERT_NE(quota, nullptr);
            // The view shows three decimals, while the same elevation is read from the file as
            // "20.0".
            EXPECT_EQ(quota->text(), "20.000");
            // F9 with Shift must leave the elevation alone; F9 by itself turns it into the unknown
            // one, shown on the same grey as in the grid.
            QTest::keyClick(quota, Qt::Key_F9, Qt::ShiftModifier);
            EXPECT_EQ(Editor->ApolloPunti.LeggiReale(0, "QUOTA2"), 20.0);
            QTest::keyClick(quota, Qt::Key_F9);
            EXPECT_EQ(quota->text(), "999999.999");
            EXPECT_EQ(quota->palette().color(QPalette::Base), QColor(128, 128, 128));
            w->findChild<QPushButton*>("OkButton")->click();
        });
    Editor->VistaCompattaButton->click();
    Editor->OkButton->click();
    EXPECT_EQ(ColonnaFuori(Vew(), "QUOTA2"), QStringList{"999999.999"});
}

TEST_F(EditorPunti, RicercaColorazioneEImpostazioni) {
    Punti(1, {{"1", 1, 1, {10}, "PALO"},
              {"2", 2, 2, {20}, "PALO"},
              {"3", 3, 3, {30}, "MURO"},
              {"4", 4, 4, {40}, "PALO"}});
    Apri();
    Editor->Opzioni.NascDesc = false;
    Editor->PagineChange(0);
    // Runs one search through its dialog. The field is chosen before the value, since the value is
    // meant for that field.
    const auto cerca = [&](const QString& colonna, const QString& valore) {
        QuandoAppareDialogo([](QWidget* w) { return w->objectName() == "FinRicercaPunto"; },
                            [=](QWidget* w) {
                                auto* d = static_cast<TFinRicercaPunto*>(w);
                                d->ComboCampi->setCurrentText(colonna);
                                d->ComboValori->setEditText(valore);
                                d->OkButton->click();
                            });
        Editor->RicercaButton->click();
    };
    cerca("DESCRIZION", "PALO");
    QStringList marche;
    for (int r = 0; r < 4; ++r)
        marche.append(Editor->ApolloPunti.LeggiTesto(r, "TMP"));
    EXPECT_EQ(marche, (QStringList{"R", "R", "", "R"}));
    // A new search starts from clean marks: the three "R" of the search before must go, and row 2
    // alone is marked.
    cerca("DESCRIZION", "MURO");
    marche.clear();
    for (int r = 0; r < 4; ++r)
        marche.append(Editor->ApolloPunti.LeggiTesto(r, "TMP"));
    EXPECT_EQ(marche, (QStringList{"", "", "R", ""}));
    // Cancelling the search clears every mark.
    PremiNelProssimoDialogo("AnnullaButton");
    Editor->RicercaButton->click();
    marche.clear();
    for (int r = 0; r < 4; ++r)
        marche.append(Editor->ApolloPunti.LeggiTesto(r, "TMP"));
    EXPECT_EQ(marche, QStringList(4, ""));

    // "Evidenzia": a bound that is no number is refused; Annulla writes nothing.
    const QByteArray zov = ContenutoFile(FileImpostazioniRilievo());
    QuandoAppareDialogo([](QWidget* w) { return w->objectName() == "FinColora"; },
                        [](QWidget* w) {
                            auto* d = static_cast<TFinColora*>(w);
                            d->Gruppi[0].Check->setChecked(true);
                            d->Gruppi[0].Da->setText("abc");
                            d->OkButton->click();
                            // The refused Ok leaves the dialog open so that the bound can be
                            // corrected; the handler then has to close it with Annulla.
                            EXPECT_TRUE(d->isVisible());
                            d->AnnullaButton->click();
                        });
    Editor->ColoraButton->click();
    EXPECT_EQ(Testi(), QStringList{QString::fromUtf8(
                           "Attenzione: il dato inserito non è un valore numerico!")});
    EXPECT_EQ(ContenutoFile(FileImpostazioniRilievo()), zov);

    // "Imposta": Annulla discards, Ok takes the options.
    const auto imposta = [&](const char* pulsante) {
        QuandoAppareDialogo(
            [](QWidget* w) { return w->objectName() == "FinImpostaEditaInputPunti"; },
            [=](QWidget* w) {
                auto* d = static_cast<TFinImpostaEditaInputPunti*>(w);
                d->ConfermaCancel->setChecked(false);
                d->NascondiNote->setChecked(false);
                d->findChild<QPushButton*>(pulsante)->click();
            });
        Editor->ImpostaButton->click();
    };
    // Starts from true, the opposite of what the dialog sets, so that a discarded change and an
    // accepted one can be told apart.
    Editor->Opzioni.ConfCanc = true;
    imposta("AnnullaButton");
    EXPECT_TRUE(Editor->Opzioni.ConfCanc);
    imposta("OkButton");
    EXPECT_FALSE(Editor->Opzioni.ConfCanc);
    // Ok also applies the options to the grid at once: the notes column shows with no change of
    // page.
    EXPECT_FALSE(Griglia()->isColumnHidden(Colonna("NOTA1")));
}

TEST_F(EditorPunti, UnValoreCheNonENumeroNonCambiaNulla) {
    Punti(1, {{"A", 1, 1, {100}}});
    Apri();
    // Text that is no number and an empty field have different messages, expected in this order.
    for (const char* valore : {"abc", ""}) {
        Editor->Valore->setText(valore);
        Editor->Somma->click();
    }
    EXPECT_EQ(Testi(),
              (QStringList{QString::fromUtf8("Attenzione: il valore inserito non è corretto"),
                           "ATTENZIONE: E' necessario specificare il valore da sommare"}));
    // No column is highlighted and the file still has 100.0: the refused value was not taken as
    // zero, nor did the sum run halfway.
    EXPECT_TRUE(Modello()->Evidenziate().isEmpty());
    Editor->OkButton->click();
    EXPECT_EQ(ColonnaFuori(Vew(), "QUOTA1"), QStringList{"100.0"});
}

TEST_F(EditorPunti, EscEAnnullaNonScrivonoIPuntiOkLiScrive) {
    // Three ways to close after the same edit. Esc is sent to the editor window itself and must
    // count as Annulla, not as Ok.
    const struct {
        const char* Caso;
        std::function<void(TFinEditaInputPunti&)> Chiudi;
        bool Scritto;
    } casi[] = {
        {"Esc", [](TFinEditaInputPunti& e) { QTest::keyClick(&e, Qt::Key_Escape); }, false},
        {"Annulla", [](TFinEditaInputPunti& e) { e.AnnullaButton->click(); }, false},
        {"Ok", [](TFinEditaInputPunti& e) { e.OkButton->click(); }, true},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.Caso);
        Punti(1, {{"1", 1, 1, {10}}, {"2", 2, 2, {20}}});
        const QByteArray prima = ContenutoFile(Vew());
        Apri();
        // The return key confirms the cell, so the new value has left the cell editor before
        // closing: what Esc and Annulla discard is an edit already accepted by the grid.
        Scrivi(1, "EST", "7.25");
        caso.Chiudi(*Editor);
        EXPECT_FALSE(Editor->isVisible());
        // The editor is destroyed before the file is read, and before the next round creates the
        // table again, so that nothing still holds it.
        Editor.reset();
        if (caso.Scritto)
            EXPECT_EQ(ColonnaFuori(Vew(), "EST"), (QStringList{"1.0", "7.25"}));
        else
            EXPECT_EQ(ContenutoFile(Vew()), prima);
    }
}
