// The section editor and its advanced operations over the real main window, offscreen, with
// scripted answers, on a job CAVA and small sections the test writes: the menus, rows, pages
// and their check, model columns, Ok and Annulla with their files, and each operation's panel.
#include "survey/sections/forms/TFinEditaInputSezioni.h"

#include "foundation/CADGlobali.h"
#include "platform/FileIni.h"
#include "platform/InterfacciaScriptata.h"
#include "platform/Percorsi.h"
#include "platform/Tabella.h"
#include "shell/CADCommandi.h"
#include "support/Ambiente.h"
#include "support/Dialoghi.h"
#include "support/FinestraDiProva.h"
#include "support/LettoreDbf.h"
#include "survey/jobs/FunzioniDBase.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELLavori.h"
#include "survey/jobs/VELModelli.h"
#include "survey/sections/forms/TFinSceltaSezione.h"
#include "survey/sections/store/ModelloSezione.h"
#include "survey/sections/store/VELEditaInputSezioni.h"
#include "survey/sections/store/VELSezioni.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

namespace {

// One row as the tests write it, used both for the job's points and for sections. Punti does not
// use Dprog, since it writes only the name, the coordinates and the heights.
struct Riga {
    QString Punto;
    double Est = 0, Nord = 0, Dprog = 0;
    // May be shorter than the number of models: the columns left over are filled with
    // QuotaSconosciuta, which the files show as 999999.999.
    std::vector<double> Quote{};
};

// Fixture that creates a fresh job CAVA for each test, with a scripted interface in place of real
// messages and file choices. Punti and Sezione write the tables, Apri opens the editor, and
// Colonna and Tabelle read the files back.
class EditorSezioni : public TestConFinestra {
  protected:
    void SetUp() override {
        TestConFinestra::SetUp();
        Avvia();
        // The scripted interface is in place before the job is created, and its messages are
        // cleared afterwards, so a test sees only those it causes itself.
        ImpostaInterfaccia(&Ui);
        QString percorso = Lavori("CAVA.vew");
        ASSERT_EQ(CreaLavoro(nullptr, percorso), 0);
        ImpostaLavoroCorrente("CAVA");
        Ui.Messaggi.clear();
    }
    void TearDown() override {
        // The editor was built on Finestra.get(), so it goes before the base class takes its own
        // things down.
        Editor.reset();
        TestConFinestra::TearDown();
    }
    static QString Lavori(const QString& nome) {
        return RisolviPercorso(GlobaliLavoro.CartellaLavori + nome);
    }
    // The job's points with `modelli` model columns.
    static void Punti(int modelli, std::initializer_list<Riga> punti) {
        // The table is created anew each time, so a second call in the same test replaces the
        // points instead of adding to them.
        ASSERT_EQ(CreaTabellaDaStruct("PUNTI", Lavori("CAVA.vew")), 0);
        Tabella t;
        ASSERT_TRUE(t.Apri(Lavori("CAVA.vew")));
        // A successful addition returns a negative number. On any other result the ASSERT leaves
        // the helper, which also keeps this loop from running forever when no column gets added.
        while (ContaModelliTabella(t) < modelli)
            ASSERT_LT(AggiungiModelloPunti(t, "CAVA", true, 0, QuotaSconosciuta), 0);
        // The column names are read only after the models have been added, so the new ones are
        // filled too.
        const QStringList colonne = LeggiModelliPunti(&t, "CAVA");
        for (const Riga& p : punti) {
            const int r = t.Aggiungi();
            t.ScriviTesto(r, "NUM", p.Punto);
            t.ScriviReale(r, "EST", p.Est);
            t.ScriviReale(r, "NORD", p.Nord);
            for (int m = 0; m < colonne.size(); ++m)
                t.ScriviReale(r, colonne[m],
                              m < int(p.Quote.size()) ? p.Quote[m] : QuotaSconosciuta);
        }
        ASSERT_TRUE(t.Chiudi());
    }
    static void Sezione(const QString& nome, std::initializer_list<Riga> righe, int modelli = 1) {
        ASSERT_EQ(CreaTabellaDaStruct("SINGOLA_SEZ", FileSezione(nome)), 0);
        Tabella t;
        ASSERT_TRUE(t.Apri(FileSezione(nome)));
        // A new section already has model 1, so counting starts at 2. AggiungiModelloSezione
        // answers with the model's number made negative, so adding model 2 must give -2.
        for (int n = 2; n <= modelli; ++n)
            ASSERT_EQ(AggiungiModelloSezione(t, "CAVA", n, nome, QuotaSconosciuta), -n);
        const QStringList colonne = LeggiModelliSezione(&t, nome);
        for (const Riga& r : righe) {
            const int i = t.Aggiungi();
            t.ScriviTesto(i, "PUNTOBC", r.Punto);
            t.ScriviReale(i, "EST", r.Est);
            t.ScriviReale(i, "NORD", r.Nord);
            t.ScriviReale(i, "DPROG", r.Dprog);
            for (int m = 0; m < colonne.size(); ++m)
                t.ScriviReale(i, colonne[m],
                              m < int(r.Quote.size()) ? r.Quote[m] : QuotaSconosciuta);
        }
        ASSERT_TRUE(t.Chiudi());
    }
    // Opens the editor with the given operation and drops the messages raised meanwhile. A test
    // that wants to see those messages builds the editor itself, as
    // SezioneOccupataOOperazioneSconosciuta does.
    void Apri(int tag, const QString& sezione = "CAVA_001") {
        Editor = std::make_unique<TFinEditaInputSezioni>(tag, sezione, Finestra.get());
        ASSERT_TRUE(Editor->FormShow());
        Editor->show();
        QApplication::processEvents();
        Ui.Messaggi.clear();
    }
    QTableView* Griglia() const { return Editor->GrigliaSezione; }
    ModelloSezione* Modello() const { return Editor->Modello(); }
    // The field must be on the page shown: Colonna gives -1 for a column that is hidden, and then
    // no cell becomes current.
    void Vai(int riga, const char* campo) {
        Griglia()->setCurrentIndex(Modello()->index(riga, Modello()->Colonna(campo)));
    }
    // Writes a value as a user does, through the cell's own editor and the keyboard, so the checks
    // on the typed text run as well. Setting the data in the model would go round the editor.
    void Scrivi(int riga, const char* campo, const QString& testo) {
        const QModelIndex cella = Modello()->index(riga, Modello()->Colonna(campo));
        ASSERT_TRUE(cella.isValid()) << campo;
        Griglia()->setCurrentIndex(cella);
        Griglia()->edit(cella);
        auto* editore = qobject_cast<QLineEdit*>(Griglia()->indexWidget(cella));
        ASSERT_NE(editore, nullptr) << campo;
        // Selects the old text so that the typed one replaces it and is not added to it.
        editore->selectAll();
        QTest::keyClicks(editore, testo);
        QTest::keyClick(editore, Qt::Key_Return);
        // The grid's delegate commits the value by a queued call.
        QApplication::processEvents();
    }
    // The key goes to the grid and not to a cell editor, which is where the shortcuts for
    // inserting, deleting and F9 are expected.
    void Tasto(int tasto, Qt::KeyboardModifiers modificatori = Qt::NoModifier) {
        QTest::keyClick(Griglia(), Qt::Key(tasto), modificatori);
    }
    QStringList Testi() const {
        QStringList testi;
        for (const auto& m : Ui.Messaggi)
            testi.append(m.Testo);
        return testi;
    }
    // Reads one field of all the rows from the section's file, so what is compared is what has
    // really been written and not what the grid shows.
    static QStringList Colonna(const QString& campo, const QString& sezione = "CAVA_001") {
        QStringList valori;
        for (const auto& record : RecordDaFuori(FileSezione(sezione)))
            valori.append(record.value(campo));
        return valori;
    }
    // The pattern takes any extension starting with "ol", so a leftover copy of any of the job's
    // tables is noticed.
    static QStringList Copie() {
        return QDir(StatoCAD.CartellaTemporanea).entryList({"*.ol*"}, QDir::Files);
    }
    // The bytes of every table of the job and its sections.
    static QMap<QString, QByteArray> Tabelle() {
        // Contents are keyed by file name, so comparing two of these maps finds a table added or
        // removed as well as one changed.
        QMap<QString, QByteArray> contenuti;
        for (const QString& nome : QDir(GlobaliLavoro.CartellaLavori)
                                       .entryList({"CAVA*.ve?", "DTMWORK.DBW"}, QDir::Files))
            contenuti[nome] = ContenutoFile(GlobaliLavoro.CartellaLavori + nome);
        return contenuti;
    }

    // ImpostaInterfaccia receives the address of this member, so it has to live as long as the
    // window that uses it, and not just for one call.
    InterfacciaScriptata Ui;
    std::unique_ptr<TFinEditaInputSezioni> Editor;
};

// Chooses the section at row `riga` of the chooser that comes up, then lets `azione` work
// on the window of the section.
void ScegliEPoi(int riga, std::function<void(TFinEditaInputSezioni*)> azione) {
    // The second watcher is set from inside the first, just before Ok, because that press is what
    // brings up the section's window. The functions are captured by value, as they run after
    // ScegliEPoi has returned. The casts rely on the object names tested beforehand.
    QuandoAppareDialogo(
        [](QWidget* w) { return w->objectName() == "FinSceltaSezione"; },
        [riga, azione](QWidget* w) {
            auto* scelta = static_cast<TFinSceltaSezione*>(w);
            scelta->ElencoSezioni->setCurrentItem(scelta->ElencoSezioni->topLevelItem(riga));
            QuandoAppareDialogo(
                [](QWidget* f) { return f->objectName() == "FinEditaInputSezioni"; },
                [azione](QWidget* f) { azione(static_cast<TFinEditaInputSezioni*>(f)); });
            scelta->OkButton->click();
        });
}

} // namespace

TEST_F(EditorSezioni, IlMenuEIlComandoApronoLEditorSullaSezioneScelta) {
    Punti(2, {});
    Sezione("CAVA_001", {{"A", 0, 0, 0, {1}}}, 2);
    // Runs the same checks for two ways of opening the editor, given as a function. visto is false
    // again in each run, so an opening that shows no window fails.
    const auto apri = [&](const std::function<void()>& avvia) {
        bool visto = false;
        ScegliEPoi(0, [&](TFinEditaInputSezioni* editor) {
            EXPECT_EQ(editor->windowTitle(), "Edita singola sezione: CAVA_001");
            EXPECT_TRUE(editor->windowState() & Qt::WindowMaximized);
            // There are seven pages of data. The height pages are one for all the models plus one
            // for each, so two models make three.
            EXPECT_EQ(editor->PagineDati->count(), 7);
            EXPECT_EQ(editor->PagineDati->tabText(6), "Input espressioni - progressive");
            EXPECT_EQ(editor->PagineQuote->count(), 3);
            EXPECT_EQ(editor->PagineQuote->tabText(0), "Vista totale");
            EXPECT_TRUE(editor->PannelloInputManuale->isVisible());
            EXPECT_FALSE(editor->PannelloCancella->isVisible());
            EXPECT_EQ(editor->GrigliaSezione->palette().color(QPalette::Base),
                      QColor(205, 255, 202));
            EXPECT_FALSE(editor->QuotaSconosciutaButton->isEnabled());
            EXPECT_EQ(editor->PannelloGenerale->text(),
                      " Lavoro corrente: CAVA - Linea corrente: 1/1");
            visto = true;
            editor->AnnullaButton->click();
        });
        avvia();
        EXPECT_TRUE(visto);
        // The choice made in the chooser stays as the current section even though the editor was
        // left with Annulla.
        EXPECT_EQ(SezioneCorrente, "CAVA_001");
    };
    // The menu item and command 2404 must lead to the same chooser and the same window.
    apri([&] { Finestra->findChild<QAction*>("SezioniEditaSingola")->trigger(); });
    apri([] { EseguiComando(2404); });
    EXPECT_TRUE(Copie().isEmpty());
    // Cancelling the chooser opens nothing.
    QuandoAppareDialogo([](QWidget* w) { return w->objectName() == "FinSceltaSezione"; },
                        [](QWidget* w) { static_cast<TFinSceltaSezione*>(w)->reject(); });
    // A cancelled chooser gives 1 as the result.
    EXPECT_EQ(EditaSingolaSezione(0), 1);
}

TEST_F(EditorSezioni, IMenuDelleOpzioniAvanzateApronoIlLoroPannello) {
    Punti(1, {});
    Sezione("CAVA_001", {{"A", 0, 0, 0, {1}}});
    // The change of heights and the copy of a model share PannelloAmplModQuote, so only the title
    // separates those two cases.
    const struct {
        const char* Voce;
        QString Titolo;
        const char* Pannello;
    } casi[] = {
        {"SezioniOpzAvCancellaPun", "Opzioni avanzate - Cancella punti sezione: CAVA_001",
         "PannelloCancella"},
        {"SezioniOpzAvAmplModQuote",
         "Opzioni avanzate - Amplifica-Modifica-Azzera quote sezione: CAVA_001",
         "PannelloAmplModQuote"},
        {"SezioniOpzAvSommaSez", "Opzioni avanzate - Somma di sezioni - Sezione: CAVA_001",
         "PannelloSomma"},
        {"SezioniOpzAvImportaVelmar8",
         "Opzioni avanzate - Importa da velMAR 8.x - Sezione: CAVA_001", "PannelloImportaVelmar8"},
        {"COPIASTRATO", "Opzioni avanzate - Copia strato/modello - Sezione: CAVA_001",
         "PannelloAmplModQuote"},
    };
    // The import from the previous version shows once asked for.
    QTest::keyClicks(Finestra->Comando, "ENABLEOLDIMPORT");
    QTest::keyClick(Finestra->Comando, Qt::Key_Return);
    for (const auto& caso : casi) {
        bool visto = false;
        ScegliEPoi(0, [&](TFinEditaInputSezioni* editor) {
            EXPECT_EQ(editor->windowTitle(), caso.Titolo);
            EXPECT_EQ(editor->PagineDati->count(), 0);
            EXPECT_FALSE(editor->PannelloInputManuale->isVisible());
            // All four panels are looked at each time, so the test also fails when a panel of
            // another operation stays visible.
            for (const char* p : {"PannelloCancella", "PannelloAmplModQuote", "PannelloSomma",
                                  "PannelloImportaVelmar8"})
                EXPECT_EQ(editor->findChild<QWidget*>(p)->isVisible(), QString(p) == caso.Pannello)
                    << caso.Voce << " " << p;
            EXPECT_EQ(editor->GrigliaSezione->palette().color(QPalette::Base),
                      QColor(255, 192, 192));
            // In these operations the grid only shows the section: its cells cannot be edited, and
            // the red background marks the difference from manual input.
            EXPECT_FALSE(editor->Modello()->flags(editor->Modello()->index(0, 0)) &
                         Qt::ItemIsEditable);
            visto = true;
            // Ok is pressed without running the operation. The window must close and remove its
            // copies just as Annulla does.
            editor->OkButton->click();
        });
        Finestra->findChild<QAction*>(caso.Voce)->trigger();
        EXPECT_TRUE(visto) << caso.Voce;
    }
    EXPECT_TRUE(Copie().isEmpty());
}

TEST_F(EditorSezioni, InserireCancellareEQuotaSconosciuta) {
    Punti(2, {});
    // Row n has height n in QUOTA1 and 10 + n in QUOTA2, so a value in the wrong row or column is
    // easy to recognise.
    Sezione("CAVA_001",
            {{"R1", 0, 0, 0, {1, 11}},
             {"R2", 1, 0, 1, {2, 12}},
             {"R3", 2, 0, 2, {3, 13}},
             {"R4", 3, 0, 3, {4, 14}},
             {"R5", 4, 0, 4, {5, 15}}},
            2);
    Apri(0);
    Vai(2, "PUNTOBC");
    // The new row goes in before the current one, at row 2, and stays current. Its name is empty
    // and both heights are set to unknown, not to 0.
    Tasto(Qt::Key_Insert);
    EXPECT_EQ(Modello()->rowCount(), 6);
    EXPECT_EQ(Griglia()->currentIndex().row(), 2);
    EXPECT_EQ(Colonna("PUNTOBC"), (QStringList{"R1", "R2", "", "R3", "R4", "R5"}));
    EXPECT_EQ(Colonna("QUOTA1"), (QStringList{"1.0", "2.0", "999999.999", "3.0", "4.0", "5.0"}));
    EXPECT_EQ(Colonna("QUOTA2")[2], "999999.999");
    // Down on the last row adds none.
    Vai(5, "PUNTOBC");
    Tasto(Qt::Key_Down);
    EXPECT_EQ(Modello()->rowCount(), 6);

    // Delete answered No keeps the row; Yes takes it away.
    Vai(2, "PUNTOBC");
    // The answers are queued before the key is pressed, as the question comes up during the key
    // press. After No the same empty row is still current, so the second press removes that one.
    Ui.Risposte.enqueue(IDNO);
    Tasto(Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(Modello()->rowCount(), 6);
    EXPECT_EQ(Testi(), QStringList{"Eliminare la riga corrente?"});
    Ui.Risposte.enqueue(IDYES);
    Tasto(Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(Colonna("PUNTOBC"), (QStringList{"R1", "R2", "R3", "R4", "R5"}));

    // F9 on a model column only.
    Vai(1, "QUOTA2");
    EXPECT_TRUE(Editor->QuotaSconosciutaButton->isEnabled());
    // F9 sets the current height to unknown. The button for it follows the current cell: on in
    // QUOTA2 and off in PUNTOBC, where the key does nothing.
    Tasto(Qt::Key_F9);
    EXPECT_EQ(Colonna("QUOTA2")[1], "999999.999");
    Vai(1, "PUNTOBC");
    EXPECT_FALSE(Editor->QuotaSconosciutaButton->isEnabled());
    Tasto(Qt::Key_F9);
    EXPECT_EQ(Colonna("PUNTOBC")[1], "R2");

    // A value that is no number is refused, the row unchanged.
    Ui.Messaggi.clear();
    // The refusal gives a message and leaves the 1.0 in the file, so a bad number never reaches
    // the table.
    Scrivi(0, "QUOTA1", "abc");
    EXPECT_EQ(Testi(), QStringList{"Attenzione: il valore inserito non è corretto"});
    EXPECT_EQ(Colonna("QUOTA1")[0], "1.0");
}

TEST_F(EditorSezioni, LasciareUnaPaginaControllaLaSezione) {
    Punti(1, {});
    Sezione("CAVA_001", {{""}, {""}, {""}});
    // With manual input the tag is also the number of the page to open, here the one where
    // distances along the section are typed.
    Apri(4);
    EXPECT_EQ(Editor->PagineDati->currentIndex(), 4);
    EXPECT_EQ(Modello()->Campo(1), "DPROG");
    EXPECT_EQ(Modello()->headerData(1, Qt::Horizontal).toString(), "Dist. progressiva");
    Scrivi(0, "DPROG", "10");
    Scrivi(1, "DPROG", "20");
    Scrivi(2, "DPROG", "35");
    // Leaving the page starts the check, which turns the typed distances into coordinates. 10, 20
    // and 35 become EST with NORD at 0.
    Editor->PagineDati->setCurrentIndex(0);
    EXPECT_EQ(Colonna("EST"), (QStringList{"10.0", "20.0", "35.0"}));
    EXPECT_EQ(Colonna("NORD"), (QStringList{"0.0", "0.0", "0.0"}));
    // Distances are then counted again from the first point, so 10, 20 and 35 become 0, 10 and 25.
    // DPARZ is the step to the next point, 10 and 15, with 0 for the last one.
    EXPECT_EQ(Colonna("DPROG"), (QStringList{"0.0", "10.0", "25.0"}));
    EXPECT_EQ(Colonna("DPARZ"), (QStringList{"10.0", "15.0", "0.0"}));
    EXPECT_EQ(Modello()->Campo(4), "QUOTA1");
    // On the first page this column is the distance along the section. The grid shows it with
    // three decimals, while the file reader gives 10.0.
    EXPECT_EQ(Modello()->data(Modello()->index(1, 2)).toString(), "10.000");
}

// On page 1 only the names of points are typed, and leaving it looks up their data in the job. P1
// exists and P9 does not.
TEST_F(EditorSezioni, IlControlloMarcaIPuntiMancantiENeScriveIMessaggi) {
    Punti(1, {{"P1", 100, 50, 0, {10}}});
    Sezione("CAVA_001", {{""}, {""}});
    Apri(1);
    Scrivi(0, "PUNTOBC", "P1");
    Scrivi(1, "PUNTOBC", "P9");
    Ui.Righe.clear();
    Editor->PagineDati->setCurrentIndex(2);
    // The missing point is marked with 1 in TMP. The message counts rows from 1, so the row with
    // index 1 is called row 2.
    EXPECT_EQ(Colonna("TMP"), (QStringList{"", "1"}));
    EXPECT_TRUE(Ui.Righe.contains("Punto P9 non trovato alla riga 2"))
        << Ui.Righe.join('\n').toStdString();
    const int est = Modello()->Colonna("EST");
    // The mark in TMP is what the user sees as a red cell. The row that was found has no
    // background of its own.
    EXPECT_EQ(Modello()->index(1, est).data(Qt::BackgroundRole).value<QColor>(), QColor(255, 0, 0));
    EXPECT_FALSE(Modello()->index(0, est).data(Qt::BackgroundRole).isValid());

    // With the points held elsewhere, leaving page 2 measures all the same.
    {
        Tabella occupata;
        // Holding the points open keeps the editor from reading them. Page 2 takes typed
        // coordinates: from P1 at (100, 50) to (103, 54) is 3 and 4, so the distance is 5.
        ASSERT_TRUE(occupata.Apri(Lavori("CAVA.vew")));
        Scrivi(1, "EST", "103");
        Scrivi(1, "NORD", "54");
        Editor->PagineDati->setCurrentIndex(0);
        EXPECT_EQ(Colonna("DPROG"), (QStringList{"0.0", "5.0"}));
    }
    // Once P9 exists the lookup clears the mark.
    Punti(1, {{"P1", 100, 50, 0, {10}}, {"P9", 106, 58, 0, {12}}});
    // Going into page 1 and leaving it again starts the lookup. P9 at (106, 58) is 6 and 8 away
    // from P1, so the distance becomes 10 and the typed coordinates are replaced.
    Editor->PagineDati->setCurrentIndex(1);
    Editor->PagineDati->setCurrentIndex(0);
    EXPECT_EQ(Colonna("TMP"), (QStringList{"", ""}));
    EXPECT_EQ(Colonna("DPROG"), (QStringList{"0.0", "10.0"}));
}

// Adds a model, renames it and deletes a row, then expects Annulla to undo all three in the tables
// and in the stored names.
TEST_F(EditorSezioni, AnnullaRimetteOgniTabellaEINomi) {
    Punti(2, {{"P1", 1, 1, 0, {10, 20}}});
    Sezione("CAVA_001", {{"A", 0, 0, 0, {1}}, {"B", 1, 0, 1, {2}}, {"C", 2, 0, 2, {3}}}, 2);
    Sezione("CAVA_002", {{"X", 0, 0, 0, {1}}});
    // This section has no number after the job's name, and it is the one edited, so the restoring
    // must not depend on a numbered name.
    Sezione("CAVA_ZETA", {{"Z", 0, 0, 0, {1}}});
    ASSERT_TRUE(ScriviNomeModello("CAVA", "Terreno", "QUOTA1"));
    const QMap<QString, QByteArray> prima = Tabelle();
    // Makes sure that the pattern in Tabelle takes in this section. Otherwise the comparison at
    // the end would say nothing about it.
    ASSERT_TRUE(prima.contains("CAVA_ZETA.vez"));
    const QMap<QString, QString> nomi = LeggiNomiModelliArchivio("CAVA");
    Apri(0, "CAVA_ZETA");
    Editor->AggiungiQuotaButtonClick();
    EXPECT_EQ(Editor->PagineQuote->count(), 3);
    Vai(0, "QUOTA2");
    ASSERT_TRUE(Editor->NomeQuotaButton->isEnabled());
    // The button opens the name box for the model of the current cell, and NomeQuotaInvio confirms
    // the text. The name is stored at once, before Ok, so Annulla has to put the old names back
    // too.
    Editor->NomeQuotaButton->click();
    Editor->NomeQuota->setText("Scavo");
    Editor->NomeQuotaInvio();
    EXPECT_EQ(LeggiNomeModello("CAVA", "QUOTA2"), "Scavo");
    EXPECT_EQ(Editor->PagineQuote->tabText(2), "Scavo");
    Vai(0, "PUNTOBC");
    Ui.Risposte.enqueue(IDYES);
    Tasto(Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(Modello()->rowCount(), 0);
    Editor->AnnullaButton->click();
    // The comparison covers the points and the other sections too, not just the section that was
    // open.
    EXPECT_EQ(Tabelle(), prima);
    EXPECT_EQ(LeggiNomiModelliArchivio("CAVA"), nomi);
    EXPECT_TRUE(Copie().isEmpty()) << Copie().join(',').toStdString();
}

TEST_F(EditorSezioni, OkTieneLeModificheEScriveLeImpostazioni) {
    Punti(1, {});
    Sezione("CAVA_001", {{"A", 0, 0, 0, {1}}});
    // The old settings are removed first, so the four keys found at the end are those this Ok has
    // written.
    FileIni(FileImpostazioniRilievo()).EliminaSezione("EDITAINPUTMANUALE");
    Apri(2);
    Scrivi(0, "QUOTA1", "7.5");
    Editor->OkButton->click();
    EXPECT_EQ(Colonna("QUOTA1"), QStringList{"7.5"});
    EXPECT_TRUE(Copie().isEmpty());
    EXPECT_EQ(FileIni(FileImpostazioniRilievo()).LeggiChiavi("EDITAINPUTMANUALE"),
              (QStringList{"ConfCanc", "NomeFont", "DimFont", "StileFont"}));
}

TEST_F(EditorSezioni, UnModelloAggiuntoTieneIlNomeDelLavoroEINomiDoppiSonoRifiutati) {
    Punti(1, {});
    // The section starts with two models while the points have one, so the next model added to it
    // is QUOTA3, for which the job already has a name.
    Sezione("CAVA_001", {{"A", 0, 0, 0, {1}}}, 2);
    ASSERT_TRUE(ScriviNomeModello("CAVA", "Progetto", "QUOTA3"));
    ASSERT_TRUE(ScriviNomeModello("CAVA", "Terreno", "QUOTA1"));
    Apri(0);
    Editor->AggiungiQuotaButtonClick();
    EXPECT_EQ(LeggiModelliSezione(&Editor->ApolloSezione, {}),
              (QStringList{"QUOTA1", "QUOTA2", "QUOTA3"}));
    // Adding the column must not reset the name the job had for it. The tab therefore reads
    // "Progetto", and the new heights are unknown.
    EXPECT_EQ(LeggiNomeModello("CAVA", "QUOTA3"), "Progetto");
    EXPECT_EQ(Editor->PagineQuote->tabText(3), "Progetto");
    EXPECT_EQ(Colonna("QUOTA3"), QStringList{"999999.999"});
    Vai(0, "QUOTA2");
    Editor->NomeQuotaButton->click();
    // "terreno" differs from the name of QUOTA1 only in letter case and still counts as the same
    // name. QUOTA2 keeps its own name, and the box closes.
    Editor->NomeQuota->setText("terreno");
    Editor->NomeQuotaInvio();
    EXPECT_EQ(Testi(), QStringList{"Nome quota già esistente"});
    EXPECT_EQ(LeggiNomeModello("CAVA", "QUOTA2"), "QUOTA2");
    EXPECT_FALSE(Editor->NomeQuota->isEnabled());

    // A model tab shows that model's column only; removing it asks first.
    Editor->PagineQuote->setCurrentIndex(3);
    EXPECT_EQ(Modello()->Colonna("QUOTA1"), -1);
    Vai(0, "QUOTA3");
    Ui.Messaggi.clear();
    // The question names the model by its stored name, "Progetto", and not by its column. After
    // Yes the column and its tab are gone.
    Ui.Risposte.enqueue(IDYES);
    Editor->TogliQuotaButton->click();
    EXPECT_EQ(Testi(), QStringList{"ATTENZIONE: Tutti i dati della colonna Progetto e dei "
                                   "relativi punti, contorni/discontinuità, triangoli verranno "
                                   "persi!\r\nEliminare la colonna Progetto?"});
    EXPECT_EQ(LeggiModelliSezione(&Editor->ApolloSezione, {}), (QStringList{"QUOTA1", "QUOTA2"}));
    EXPECT_EQ(Editor->PagineQuote->count(), 3);
}

TEST_F(EditorSezioni, SezioneOccupataOOperazioneSconosciuta) {
    Punti(1, {});
    Sezione("CAVA_001", {{"A", 0, 0, 0, {1}}});
    const QMap<QString, QByteArray> prima = Tabelle();
    {
        // Keeps the section's table open so that the editor cannot get it. The block ends this
        // hold before the files are compared.
        Tabella occupata;
        ASSERT_TRUE(occupata.Apri(FileSezione("CAVA_001")));
        // Built here and not with Apri, which would clear the very message to be checked. FormShow
        // returns true even so, but there is no model, and Annulla must work without one.
        Editor = std::make_unique<TFinEditaInputSezioni>(0, "CAVA_001", Finestra.get());
        EXPECT_TRUE(Editor->FormShow());
        EXPECT_EQ(Testi(), QStringList{"Errore durante l'apertura del lavoro\n(Il file " +
                                       RisolviPercorso(FileSezione("CAVA_001")) +
                                       " è già aperto, da questo o da un altro programma)"});
        EXPECT_EQ(Editor->Modello(), nullptr);
        Editor->AnnullaButton->click();
    }
    EXPECT_EQ(Tabelle(), prima);
    EXPECT_TRUE(Copie().isEmpty());

    Ui.Messaggi.clear();
    // An operation number that does not exist still opens the section and shows its names column,
    // with a message and a title that say so.
    Editor = std::make_unique<TFinEditaInputSezioni>(-9, "CAVA_001", Finestra.get());
    ASSERT_TRUE(Editor->FormShow());
    EXPECT_EQ(Testi(), QStringList{"ATTENZIONE: Operazione sconosciuta!!"});
    EXPECT_EQ(Editor->windowTitle(), "Operazione sconosciuta");
    EXPECT_EQ(Modello()->Campo(1), "PUNTOBC");
    Editor->AnnullaButton->click();
}

TEST_F(EditorSezioni, AmplificaEAzzeraDalPannello) {
    Punti(1, {});
    // C has no height, so it is stored as unknown. It must stay unknown through every operation of
    // this test.
    Sezione("CAVA_001", {{"A", 0, 0, 0, {15}}, {"B", 1, 0, 1, {25}}, {"C", 2, 0, 2, {}}});
    Apri(TagAmplModQuote);
    EXPECT_FALSE(Editor->AmplModFattore->isEnabled());
    EXPECT_FALSE(Editor->AmplModFattoreMin->isEnabled());
    EXPECT_FALSE(Editor->CopiaStrati->isVisible());
    // Neither the factor nor the sum is ticked, so there is nothing to do and the operation is
    // refused.
    Editor->AmplModButton->click();
    EXPECT_EQ(Testi(), QStringList{"ATTENZIONE: E' necessario specificare almeno una operazione "
                                   "da eseguire (\"Fattore moltiplicativo\" o \"Quota da "
                                   "sommare alla base\")"});
    Editor->AmplModCheckFattore->click();
    // Button 1 limits the factor to heights within a range, which is why the two range boxes
    // become available.
    Editor->GruppoAmplModFattoreApplica->button(1)->click();
    EXPECT_TRUE(Editor->AmplModFattoreMin->isEnabled());
    Editor->AmplModFattore->setText("2");
    Editor->AmplModFattoreMin->setText("10");
    Editor->AmplModFattoreMax->setText("20");
    Editor->AmplModCheckQuota->click();
    Editor->AmplModQuota->setText("1");
    Ui.Messaggi.clear();
    Editor->AmplModButton->click();
    EXPECT_TRUE(Testi().isEmpty());
    // A has 15, inside 10 to 20, and becomes 15 x 2 + 1 = 31. B has 25, outside the range, so it
    // skips the factor but still gets the sum: 26. The unknown height of C is left alone.
    EXPECT_EQ(Colonna("QUOTA1"), (QStringList{"31.0", "26.0", "999999.999"}));
    EXPECT_EQ(Editor->ColonneCambiate(), QStringList{"QUOTA1"});
    EXPECT_EQ(
        Modello()->index(0, Modello()->Colonna("QUOTA1")).data(Qt::BackgroundRole).value<QColor>(),
        QColor(0, 128, 128));

    // Factor 0 asks; No changes nothing.
    Editor->AmplModCheckQuota->click();
    Editor->GruppoAmplModFattoreApplica->button(0)->click();
    Editor->AmplModFattore->setText("0");
    Ui.Risposte.enqueue(IDNO);
    Editor->AmplModButton->click();
    EXPECT_EQ(Testi(), QStringList{"ATTENZIONE: Il fattore moltiplicativo è uguale a 0! Tutte "
                                   "le quote verranno azzerate!\nContinuare?"});
    EXPECT_EQ(Colonna("QUOTA1"), (QStringList{"31.0", "26.0", "999999.999"}));

    // Factor 10 on 150000 does not fit: refused, naming the row, the table untouched.
    Sezione("CAVA_002", {{"A", 0, 0, 0, {15}}, {"B", 1, 0, 1, {150000}}});
    // Ok closes the first editor before another is opened on CAVA_002, so its changes are saved
    // and its copies removed.
    Editor->OkButton->click();
    const QByteArray prima = ContenutoFile(FileSezione("CAVA_002"));
    Apri(TagAmplModQuote, "CAVA_002");
    Editor->AmplModCheckFattore->click();
    Editor->AmplModFattore->setText("10");
    Editor->AmplModButton->click();
    EXPECT_EQ(Testi(), QStringList{"Attenzione: il risultato della riga 2 non entra nella "
                                   "colonna QUOTA1! Nessuna quota è stata modificata"});
    // Row 1 would fit, as 15 x 10 is 150, but it is not written either: one result that does not
    // fit stops the whole change.
    EXPECT_EQ(ContenutoFile(FileSezione("CAVA_002")), prima);
    EXPECT_TRUE(Editor->ColonneCambiate().isEmpty());
}

TEST_F(EditorSezioni, UnNumeroSbagliatoSiDiceLasciandoLaCasella) {
    Punti(1, {});
    Sezione("CAVA_001", {{"A", 0, 0, 0, {15}}});
    Apri(TagCancellaPunti);
    Editor->CancCheckEst->click();
    // Leaving a box needs the focus, which only an active window gives.
    Editor->window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Editor->window()));
    Editor->CancEstMin->setFocus();
    // The text is only checked when the box loses the focus, so the bad value gives no message
    // until the next box is entered. The focus then comes back here.
    Editor->CancEstMin->setText("dieci");
    Editor->CancEstMax->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(Testi(), QStringList{"Attenzione: l'Est minore non è corretto"});
    EXPECT_EQ(Editor->CancEstMin->window()->focusWidget(), Editor->CancEstMin);
    // Pressed anyway, the button says it again and deletes nothing.
    Ui.Messaggi.clear();
    Editor->CancellaButton->click();
    // Only the first message is compared, because what matters is that the bad number is reported
    // again before the deletion.
    EXPECT_EQ(Testi().first(), "Attenzione: l'Est minore non è corretto");
    EXPECT_EQ(Colonna("PUNTOBC"), QStringList{"A"});
}

TEST_F(EditorSezioni, CancellaPerEstDalPannello) {
    Punti(1, {});
    Sezione("CAVA_001", {{"A", 50, 1, 0, {1}},
                         {"B", 100, 2, 50, {2}},
                         {"C", 150, 3, 100, {3}},
                         {"D", 200, 4, 150, {4}},
                         {"E", 250, 5, 200, {5}}});
    Apri(TagCancellaPunti);
    // The panel shows the smallest and largest coordinates found in the section, with four
    // decimals, before any limit is typed.
    EXPECT_EQ(Editor->CancDatiEstMin->text(), "50.0000");
    EXPECT_EQ(Editor->CancDatiNordMax->text(), "5.0000");
    EXPECT_FALSE(Editor->CancEstMin->isEnabled());
    EXPECT_FALSE(Editor->CancConfrontaQuota->isEnabled());
    // With no criterion ticked the deletion is refused, instead of taking every point as a match.
    Editor->CancellaButton->click();
    EXPECT_EQ(Testi(), QStringList{"ATTENZIONE: E' necessario specificare almeno un criterio per "
                                   "il confronto (\"Coordinata Nord\", \"Coordinata Est\" o "
                                   "\"Coordinata Quota\")"});
    Editor->CancCheckEst->click();
    EXPECT_TRUE(Editor->CancEstMin->isEnabled());
    // Both limits belong to the range: B at 100 and D at 200 are deleted along with C at 150,
    // while A and E remain.
    Editor->CancEstMin->setText("100");
    Editor->CancEstMax->setText("200");
    Ui.Messaggi.clear();
    // The deletion asks first, so Yes is queued before the button is pressed.
    Ui.Risposte.enqueue(IDYES);
    Editor->CancellaButton->click();
    EXPECT_EQ(Testi(), QStringList{"Procedere con la cancellazione dei punti?"});
    EXPECT_EQ(Colonna("PUNTOBC"), (QStringList{"A", "E"}));
    EXPECT_EQ(Colonna("DPROG"), (QStringList{"0.0", "200.0"}));
    EXPECT_EQ(Modello()->rowCount(), 2);
}

TEST_F(EditorSezioni, CopiaInUnNuovoModello) {
    Punti(1, {});
    Sezione("CAVA_001", {{"A", 0, 0, 0, {15}}, {"B", 1, 0, 1, {}}});
    Apri(TagCopiaStrato);
    EXPECT_FALSE(Editor->AmplModQualiStrati->isVisible());
    EXPECT_TRUE(Editor->CopiaButton->isVisible());
    // The destination list offers a new model as its first choice, so the copy adds a column
    // unless another one is picked.
    EXPECT_EQ(Editor->ElencoStratiA->currentText(), "< Nuovo >");
    Editor->AmplModCheckQuota->click();
    Editor->AmplModQuota->setText("0.5");
    Editor->CopiaButton->click();
    EXPECT_EQ(LeggiModelliSezione(&Editor->ApolloSezione, {}), (QStringList{"QUOTA1", "QUOTA2"}));
    // 15 + 0.5 gives 15.5, and the unknown height of B is copied as unknown without the sum. The
    // destination list then has three entries: the new one and the two models.
    EXPECT_EQ(Colonna("QUOTA2"), (QStringList{"15.5", "999999.999"}));
    EXPECT_EQ(Editor->ElencoStratiA->count(), 3);
    EXPECT_EQ(Editor->ColonneCambiate(), QStringList{"QUOTA2"});
    // A copy refused takes its new column away again.
    Editor->AmplModQuota->setText("999999.999");
    Editor->CopiaButton->click();
    EXPECT_TRUE(Testi().last().startsWith("Attenzione: il risultato della riga 1"));
    EXPECT_EQ(LeggiModelliSezione(&Editor->ApolloSezione, {}), (QStringList{"QUOTA1", "QUOTA2"}));
}

TEST_F(EditorSezioni, SommaEImportaDaiPannelli) {
    Punti(1, {});
    Sezione("CAVA_001",
            {{"S0", 0, 0, 0, {100}}, {"S1", 10, 0, 10, {101}}, {"S2", 20, 0, 20, {102}}});
    // All the points here have the same coordinates and differ only in distance, so the expected
    // EST values can only come from the current section.
    Sezione("CAVA_002", {{"A0", 0, 0, 0, {1}}, {"A1", 0, 0, 5, {2}}, {"A2", 0, 0, 10, {3}}});
    Apri(TagSommaSezioni);
    EXPECT_FALSE(Editor->SommaButton->isEnabled());
    QuandoAppareDialogo([](QWidget* w) { return w->objectName() == "FinSceltaSezione"; },
                        [](QWidget* w) {
                            auto* scelta = static_cast<TFinSceltaSezione*>(w);
                            // The section is searched by name, so its place in the list does not
                            // matter. value(0) gives a null pointer when nothing is found, where
                            // first() would fail.
                            const auto voci =
                                scelta->ElencoSezioni->findItems("CAVA_002", Qt::MatchExactly);
                            scelta->ElencoSezioni->setCurrentItem(voci.value(0));
                            scelta->OkButton->click();
                        });
    Editor->SommaScegliButton->click();
    EXPECT_EQ(Editor->SommaNomeSezione->text(), "CAVA_002");
    ASSERT_TRUE(Editor->SommaButton->isEnabled());
    Editor->SommaProgr->setText("10");
    Editor->SommaButton->click();
    // Moved by 10, the distances 0, 5 and 10 become 10, 15 and 20. The first and last fall on S1
    // and S2, so only the point at 15 becomes a new row.
    EXPECT_EQ(Colonna("DPROG"), (QStringList{"0.0", "10.0", "15.0", "20.0"}));
    // The new row gets its EST from its neighbours: halfway between 10 and 20 is 15.
    EXPECT_EQ(Colonna("EST"), (QStringList{"0.0", "10.0", "15.0", "20.0"}));
    // The heights of the other section go into a new column, QUOTA2. S0 at 0 has no point of that
    // section and stays unknown.
    EXPECT_EQ(Colonna("QUOTA2"), (QStringList{"999999.999", "1.0", "2.0", "3.0"}));
    EXPECT_EQ(Editor->ColonneCambiate(), QStringList{"QUOTA2"});
    // Saves the sum and closes the editor, so the import below starts from a section that already
    // has QUOTA2.
    Editor->OkButton->click();

    // The import of a file that is no table appends nothing.
    const QString testo = Cartella + "PS_TESTO";
    {
        // The block makes the file close, and so be fully written, before the editor opens it.
        QFile file(testo);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("niente\n");
    }
    const QByteArray prima = ContenutoFile(FileSezione("CAVA_001"));
    Apri(TagImportaVelmar8);
    EXPECT_FALSE(Editor->ImportaButton->isEnabled());
    EXPECT_EQ(Editor->ImportaElencoQAtt->currentText(), "QUOTA2");
    Editor->ImportaElencoQAtt->setCurrentIndex(2);
    Editor->ImportaElencoQProg->setCurrentIndex(2);
    // The file choice is queued before the browse button is pressed. The button only chooses the
    // file and stores its folder; the contents are not judged until the import itself.
    Ui.FileScelti.enqueue(testo);
    Editor->ImportaSfogliaButton->click();
    EXPECT_EQ(Ui.FileChiesti.last().value(0), "Seleziona sezione");
    EXPECT_EQ(FileIni(FileImpostazioniRilievo()).LeggiTesto("SEZIONI_OPZAV", "DirVelmar8"),
              Cartella);
    ASSERT_TRUE(Editor->ImportaButton->isEnabled());
    Editor->ImportaButton->click();
    EXPECT_EQ(Testi(), QStringList{"Errore durante l'import della sezione (1)"});
    // The section is compared as bytes before Annulla is pressed, so it is the failed import that
    // left it alone and not the restoring.
    EXPECT_EQ(ContenutoFile(FileSezione("CAVA_001")), prima);
    Editor->AnnullaButton->click();
}
