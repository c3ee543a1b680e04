// The triangle and line editors as the user reaches them: the D&TM menu items on the real
// main window, offscreen, the grids driven and the drawing clicked; the tables checked after
// Ok and Annulla.
#include "survey/dtm/TFinEditaInputContDisc.h"
#include "survey/dtm/TFinEditaInputTriangoli.h"
#include "survey/dtm/TFinInputContDiscDaNota.h"
#include "survey/dtm/TFinOpzAvanzateContDisc.h"

#include "cad/kinds/CADFunzioniPunto.h"
#include "foundation/CADGlobali.h"
#include "platform/FileIni.h"
#include "platform/InterfacciaScriptata.h"
#include "platform/Tabella.h"
#include "shell/CADCommandi.h"
#include "support/Ambiente.h"
#include "support/Dialoghi.h"
#include "support/FinestraDiProva.h"
#include "support/LettoreDbf.h"
#include "survey/dtm/VELEditaInputTriangoli.h"
#include "survey/jobs/FunzioniDBase.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELLavori.h"
#include "survey/jobs/VELModelli.h"
#include "survey/points/TFinEditaInputPunti.h"
#include "survey/points/VELEditaInputPunti.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

namespace {

// The fixture builds job "CAVA" with three models and four points, and draws the same points so
// that clicks in the drawing find them. The table editors are modal and are driven by handlers
// registered with Quando before the menu call. The graphic editors stay open beside the drawing
// and are reached through their accessor functions. Both kinds work on the job's own tables and
// keep a safety copy, so the tests compare file contents and look for that copy after the editor
// has closed.
class FinEditaInputTriangoliTest : public TestComandiSulDisegno {
  protected:
    void SetUp() override {
        TestComandiSulDisegno::SetUp();
        ImpostaInterfaccia(&Ui);
        GlobaliLavoro.NomeLavoro = "CAVA";
        ASSERT_TRUE(QDir().mkpath(GlobaliLavoro.CartellaLavori));
        // The editors put their safety copies below this folder, and one test replaces it with a
        // file to make the copy fail.
        ASSERT_TRUE(QDir().mkpath(StatoCAD.CartellaTemporanea));
        QString percorso = File(".VEW");
        ASSERT_EQ(CreaLavoro(nullptr, percorso), 0);
        Tabella punti;
        ASSERT_TRUE(punti.Apri(File(".vew")));
        while (ContaModelliTabella(punti) < 3)
            ASSERT_LT(AggiungiModelloPunti(punti, "CAVA", true, 0, QuotaSconosciuta), 0);
        // The points are the corners of a square with a side of 20. The later clicks rely on this:
        // (20,10) is the middle of side 1-2 and (20,20) is the middle of segment 2-3. Point 4 has
        // no elevation in QUOTA1.
        const struct {
            const char* Num;
            double E, N, Z1;
        } elenco[] = {{"1", 10, 10, 101},
                      {"2", 30, 10, 102},
                      {"3", 10, 30, 103},
                      {"4", 30, 30, QuotaSconosciuta}};
        for (const auto& p : elenco) {
            const int r = punti.Aggiungi();
            punti.ScriviTesto(r, "NUM", p.Num);
            punti.ScriviReale(r, "EST", p.E);
            punti.ScriviReale(r, "NORD", p.N);
            punti.ScriviReale(r, "QUOTA1", p.Z1);
            // QUOTA2 has an elevation at every point and QUOTA3 has none, so a point can be usable
            // in one model and not in another.
            punti.ScriviReale(r, "QUOTA2", 200);
            punti.ScriviReale(r, "QUOTA3", QuotaSconosciuta);
            // Draws the point at the coordinates just stored, so that a click there can be matched
            // with its row in the table.
            AggiungiPunto(p.E, p.N, p.Z1, {.Stato = '*'});
        }
        ASSERT_TRUE(punti.Chiudi());
        // QUOTA1 gets the display name "Terreno", while the other models show their column name.
        // The tests use the difference to tell a name that was looked up from a raw column name.
        ASSERT_TRUE(ScriviNomeModello("CAVA", "Terreno", "QUOTA1"));
    }
    void TearDown() override {
        // A graphic editor a failed test left open goes before the main window.
        if (EditorGraficoTriangoli())
            EditorGraficoTriangoli()->close();
        if (EditorGraficoContDisc())
            EditorGraficoContDisc()->close();
        // Lets the closing of the editors finish before the main window is taken down.
        QApplication::processEvents();
        TestComandiSulDisegno::TearDown();
    }
    static QString File(const char* estensione) {
        return GlobaliLavoro.CartellaLavori + "CAVA" + estensione;
    }
    // Each editor keeps its copy in a folder named after it.
    static QString Copia(const char* estensione) {
        // Every extension other than ".vet" leads to the folder of the line editor.
        const bool triangoli = QString::fromLatin1(estensione) == ".vet";
        return FileCopiaSicurezza(File(estensione), CartellaTemporaneaTabelle() +
                                                        (triangoli ? "TFinEditaInputTriangoli/"
                                                                   : "TFinEditaInputContDisc/"));
    }
    // Row k gets A followed by k as its first vertex, a name that no point has. Odd rows go to
    // QUOTA1 and even rows to QUOTA2, so five rows alternate and end on QUOTA1.
    static void Triangoli(int quanti) {
        Tabella t;
        ASSERT_TRUE(t.Apri(File(".vet")));
        for (int k = 1; k <= quanti; ++k) {
            const int r = t.Aggiungi();
            t.ScriviTesto(r, "VERTICE_A", QStringLiteral("A%1").arg(k));
            t.ScriviTesto(r, "VERTICE_B", "2");
            t.ScriviTesto(r, "VERTICE_C", "3");
            t.ScriviTesto(r, "QUOTA", k % 2 ? "QUOTA1" : "QUOTA2");
        }
        ASSERT_TRUE(t.Chiudi());
    }
    // Reads through the grid's model, so it returns the display names and just the rows that the
    // current tab shows.
    static QStringList Colonna(const QAbstractItemModel* m, int colonna) {
        QStringList valori;
        for (int r = 0; r < m->rowCount(); ++r)
            valori << m->index(r, colonna).data().toString();
        return valori;
    }
    // The handler is chosen by the type of the dialog that appears. It must be registered before
    // the action that opens the dialog, because a modal dialog gives control back after it closes.
    template <class T> static void Quando(std::function<void(T&)> azione) {
        QuandoAppareDialogo([](QWidget* d) { return qobject_cast<T*>(d) != nullptr; },
                            [azione](QWidget* d) { azione(*qobject_cast<T*>(d)); });
    }
    void Clic(double x, double y, Qt::MouseButton pulsante = Qt::LeftButton) {
        TestComandiSulDisegno::Clic(x, y, pulsante);
    }

    InterfacciaScriptata Ui;
};

} // namespace

TEST_F(FinEditaInputTriangoliTest, GrigliaDeiTriangoliEAnnulla) {
    Triangoli(5);
    // Kept as bytes, so that the comparison after "Annulla" covers the whole file, header
    // included.
    const QByteArray prima = ContenutoFile(File(".vet"));
    bool visto = false;
    Quando<TFinEditaInputTriangoli>([&](TFinEditaInputTriangoli& d) {
        visto = true;
        EXPECT_EQ(d.windowTitle(), "Edit triangoli");
        EXPECT_TRUE(QFile::exists(Copia(".vet")));
        QTableView* g = d.Griglia;
        const QAbstractItemModel* m = g->model();
        ASSERT_EQ(m->rowCount(), 5);
        EXPECT_EQ(m->headerData(3, Qt::Horizontal).toString(), "Strato/Modello");
        EXPECT_EQ(Colonna(m, 3),
                  QStringList({"Terreno", "QUOTA2", "Terreno", "QUOTA2", "Terreno"}));
        // A blank row in front of row 3; the old rows 3-5 become 4-6.
        g->setCurrentIndex(m->index(2, 0));
        d.InserisciRigaCorrente();
        EXPECT_EQ(Colonna(m, 0), QStringList({"A1", "A2", "", "A3", "A4", "A5"}));
        // Down on the last row adds nothing; "A" appends.
        g->setCurrentIndex(m->index(5, 0));
        QTest::keyClick(g, Qt::Key_Down);
        EXPECT_EQ(m->rowCount(), 6);
        d.AppendButton->click();
        EXPECT_EQ(m->rowCount(), 7);
        // No to the question keeps the row.
        Ui.Risposte.enqueue(IDNO);
        g->setCurrentIndex(m->index(0, 0));
        d.EliminaRigaCorrente();
        EXPECT_EQ(m->rowCount(), 7);
        // The model typed by its display name; a name of no model leaves the field.
        auto* modello = const_cast<QAbstractItemModel*>(m);
        // Case and the trailing space are ignored, so "terreno " is accepted as Terreno. This
        // moves A2 out of QUOTA2.
        EXPECT_TRUE(modello->setData(m->index(1, 3), "terreno "));
        EXPECT_FALSE(modello->setData(m->index(1, 3), "Nessuno"));
        EXPECT_EQ(m->index(1, 3).data().toString(), "Terreno");
        // The tab of a model shows its rows only.
        d.Pagine->setCurrentIndex(2);
        // A2 was given to Terreno above, so A4 is the one row left in QUOTA2.
        EXPECT_EQ(Colonna(m, 0), QStringList({"A4"}));
        // Back to the overall tab, where row 0 is A1 again. On the tab of QUOTA2, row 0 would be
        // A4.
        d.Pagine->setCurrentIndex(0);
        // The check's codes paint the rows: A1 names no point (TMP "1", red).
        d.CheckManualeButton->click();
        EXPECT_EQ(m->index(0, 0).data(Qt::BackgroundRole).value<QColor>(), QColor(255, 0, 0));
        d.AnnullaButton->click();
    });
    Menu("TriangoliEditaInputManuale");
    EXPECT_TRUE(visto);
    // The inserted and appended rows, the changed model and whatever the check wrote must all be
    // gone.
    EXPECT_EQ(ContenutoFile(File(".vet")), prima);
    EXPECT_FALSE(QFile::exists(Copia(".vet")));
    ASSERT_FALSE(Ui.FinestreTesto.isEmpty());
}

TEST_F(FinEditaInputTriangoliTest, OkTieneLeModificheELasciaLaCopia) {
    Triangoli(2);
    Quando<TFinEditaInputTriangoli>([&](TFinEditaInputTriangoli& d) {
        // The answer has to be in the queue before the deletion asks its question.
        Ui.Risposte.enqueue(IDYES);
        d.Griglia->setCurrentIndex(d.Griglia->model()->index(0, 0));
        d.EliminaRigaCorrente();
        d.OkButton->click();
    });
    Menu("TriangoliEditaInputManuale");
    // Read from the file after the dialog has closed, so it shows what was really stored: A1 is
    // gone and A2 stays.
    EXPECT_EQ(RecordUnitiDaFuori(File(".vet"), {"VERTICE_A"}, ","), QStringList({"A2"}));
    EXPECT_FALSE(QFile::exists(Copia(".vet")));
}

TEST_F(FinEditaInputTriangoliTest, TabellaOccupataOCopiaImpossibile) {
    {
        // Holds the table open for the whole block, so that the editor finds it taken.
        Tabella occupata;
        ASSERT_TRUE(occupata.Apri(File(".vet")));
        Quando<TFinEditaInputTriangoli>([](TFinEditaInputTriangoli& d) {
            // The dialog still opens when the table is taken, but its grid is left without a
            // model.
            EXPECT_EQ(d.Griglia->model(), nullptr);
            d.AnnullaButton->click();
        });
        Menu("TriangoliEditaInputManuale");
        ASSERT_FALSE(Ui.Messaggi.isEmpty());
        EXPECT_TRUE(Ui.Messaggi.first().Testo.startsWith("Errore durante l'apertura del lavoro"));
    }
    // The temporary folder cannot take the copy: the editor does not open at all.
    Ui.Messaggi.clear();
    ASSERT_TRUE(QDir(StatoCAD.CartellaTemporanea).removeRecursively());
    // A plain file takes the place of the folder, so the folder cannot be made again and the copy
    // fails. cleanPath removes the trailing slash, which a file name cannot have.
    QFile bloccante(QDir::cleanPath(StatoCAD.CartellaTemporanea));
    ASSERT_TRUE(bloccante.open(QIODevice::WriteOnly));
    bloccante.close();
    // No handler is registered here because no dialog may appear. The check for an active modal
    // widget below confirms it.
    Menu("TriangoliEditaInputManuale");
    ASSERT_FALSE(Ui.Messaggi.isEmpty());
    EXPECT_TRUE(Ui.Messaggi.first().Testo.startsWith("Impossibile fare la copia di sicurezza"));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    // Frees the path again, so that the temporary folder can be created later.
    ASSERT_TRUE(QFile::remove(bloccante.fileName()));
}

TEST_F(FinEditaInputTriangoliTest, TipoDelleLineeNellaGriglia) {
    Tabella linee;
    ASSERT_TRUE(linee.Apri(File(".vec")));
    const int r = linee.Aggiungi();
    linee.ScriviTesto(r, "PA", "1");
    linee.ScriviTesto(r, "PB", "2");
    // The table stores one letter, and the grid shows the word for it: "D" appears as
    // "Discontinuità".
    linee.ScriviTesto(r, "TPL", "D");
    linee.ScriviTesto(r, "QUOTA", "QUOTA1");
    ASSERT_TRUE(linee.Chiudi());
    const QByteArray prima = ContenutoFile(File(".vec"));
    QStringList letti;
    Quando<TFinEditaInputContDisc>([&](TFinEditaInputContDisc& d) {
        EXPECT_EQ(d.windowTitle(), "Edit contorni - discontinuità");
        auto* m = d.Griglia->model();
        EXPECT_EQ(m->index(0, 2).data().toString(), "Discontinuità");
        // A small letter is accepted and stored as a capital. The "x" that follows is no known
        // type, so the stored "C" stays, which is why the list holds "C" twice.
        m->setData(m->index(0, 2), "c");
        // Read from the table below the grid while the dialog is open, since "Annulla" undoes the
        // change.
        letti << d.ApolloTabella.LeggiTesto(0, "TPL");
        m->setData(m->index(0, 2), "x");
        letti << d.ApolloTabella.LeggiTesto(0, "TPL");
        d.AnnullaButton->click();
    });
    Menu("TriangoliElabAutoContDiscEditaInputManuale");
    EXPECT_EQ(letti, QStringList({"C", "C"}));
    EXPECT_EQ(ContenutoFile(File(".vec")), prima);
    EXPECT_FALSE(QFile::exists(Copia(".vec")));
}

TEST_F(FinEditaInputTriangoliTest, TriangoliSceltiNelDisegno) {
    // The graphic editor does not block: the menu call returns with the window open, and the test
    // goes on clicking in the drawing.
    Menu("TriangoliEditGrafico");
    TFinEditaInputTriangoli* editor = EditorGraficoTriangoli();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->windowTitle(), "Edit grafico triangoli");
    editor->AggiungiButton->click();
    // The three clicks fall on points 1, 2 and 3, and the third completes the triangle and writes
    // its row.
    Clic(10, 10);
    Clic(30, 10);
    Clic(10, 30);
    ASSERT_EQ(editor->ApolloTabella.ContaRecord(), 1);
    EXPECT_EQ(editor->ApolloTabella.LeggiTesto(0, "VERTICE_C"), "3");
    // No model was chosen, so the row goes to the first one in the list.
    EXPECT_EQ(editor->ApolloTabella.LeggiTesto(0, "QUOTA"), "QUOTA1");
    // Point 4 has no elevation in the model: refused, nothing written, back to step 0.
    Clic(10, 10);
    Clic(30, 10);
    Clic(30, 30);
    EXPECT_EQ(editor->ApolloTabella.ContaRecord(), 1);
    // The command stays active after the refusal and waits for a first point again. The right
    // click further down is what ends it.
    EXPECT_EQ(StatoCAD.StatoComando.Passo, 0);
    ASSERT_FALSE(Ui.Messaggi.isEmpty());
    // The message names the model as Terreno, its display name, and not by the column QUOTA1.
    EXPECT_EQ(Ui.Messaggi.last().Testo.toStdString(),
              "Attenzione: impossibile trovare il terzo punto\n(30.0000,30.0000,999999.9990) sullo "
              "Strato/Modello Terreno");
    Clic(10, 10, Qt::RightButton);
    EXPECT_EQ(StatoCAD.StatoComando.Comando, 0);
    // The face of the new triangle, picked on a side and deleted with its row.
    editor->AggiornaButton->click();
    editor->EliminaButton->click();
    // (20,10) lies halfway along side 1-2. The left click selects the face, and the right click
    // confirms and asks the question.
    Clic(20, 10);
    Ui.Risposte.enqueue(IDYES);
    Clic(20, 10, Qt::RightButton);
    EXPECT_EQ(editor->ApolloTabella.ContaRecord(), 0);
    int facce = 0;
    // Faces of every role are counted, so zero means that none at all is left in the drawing.
    for (const auto& e : StatoCAD.ListaEntita)
        facce += e->Tipo == 'F';
    EXPECT_EQ(facce, 0);
    editor->OkButton->click();
    // The window goes away while events are processed, and from then on the accessor gives null.
    // The local pointer must not be used after this.
    QApplication::processEvents();
    EXPECT_EQ(EditorGraficoTriangoli(), nullptr);
    EXPECT_FALSE(QFile::exists(Copia(".vet")));
}

TEST_F(FinEditaInputTriangoliTest, LineeScelteNelDisegnoEAnnulla) {
    const QByteArray prima = ContenutoFile(File(".vec"));
    Menu("TriangoliElabAutoContDiscEditGrafico");
    TFinEditaInputContDisc* editor = EditorGraficoContDisc();
    ASSERT_NE(editor, nullptr);
    // The glyphs of the interface language, or the first picture of each list.
    for (QToolButton* b : {editor->Cont, editor->Disc, editor->SpostaCont, editor->SpostaDisc})
        EXPECT_FALSE(b->icon().isNull()) << b->objectName().toStdString();
    // Starts a chain: from the second point on, each new point adds a line from the previous one.
    // Points 1, 2 and 3 therefore give two rows, 1-2 and 2-3.
    editor->Cont->click();
    Clic(10, 10);
    Clic(30, 10);
    Clic(30, 10); // the same point again: nothing, the chain stays open
    Clic(10, 30);
    Clic(10, 30, Qt::RightButton);
    ASSERT_EQ(editor->ApolloTabella.ContaRecord(), 2);
    EXPECT_EQ(editor->ApolloTabella.LeggiTesto(1, "PA"), "2");
    EXPECT_EQ(editor->ApolloTabella.LeggiTesto(1, "PB"), "3");
    // The button that started the chain sets the type, here "C" for a boundary.
    EXPECT_EQ(editor->ApolloTabella.LeggiTesto(1, "TPL"), "C");
    // The overall tab draws the first model's lines green (red is the boundary colour).
    editor->AggiornaButton->click();
    int verdi = 0;
    for (const auto& e : StatoCAD.ListaEntita)
        verdi += e->Tipo == 'L' && e->Stato == 'X' && e->Colore == 0x00FF00;
    EXPECT_EQ(verdi, 2);
    // The line drawn 2 -> 1 is picked from the drawing and deleted.
    editor->EliminaButton->click();
    Clic(20, 10);
    // Queued before the right click, because that click is what asks for confirmation.
    Ui.Risposte.enqueue(IDYES);
    Clic(20, 10, Qt::RightButton);
    EXPECT_EQ(editor->ApolloTabella.ContaRecord(), 1);
    editor->AnnullaButton->click();
    QApplication::processEvents();
    EXPECT_EQ(EditorGraficoContDisc(), nullptr);
    // Two lines were added and one was deleted, and "Annulla" must undo both kinds of change.
    EXPECT_EQ(ContenutoFile(File(".vec")), prima);
}

TEST_F(FinEditaInputTriangoliTest, PosizioneDelloSchermo) {
    // The screen size is stored together with the position, so both are compared with the primary
    // screen.
    const QSize schermo = QGuiApplication::primaryScreen()->size();
    Menu("TriangoliElabAutoContDiscEditGrafico");
    TFinEditaInputContDisc* editor = EditorGraficoContDisc();
    ASSERT_NE(editor, nullptr);
    editor->move(40, 50);
    editor->OkButton->click();
    QApplication::processEvents();
    FileIni ini(FileImpostazioniRilievo());
    EXPECT_EQ(ini.LeggiIntero("EDITCONTORNI", "ScreenX", 0), schermo.width());
    EXPECT_EQ(ini.LeggiIntero("EDITCONTORNI", "ScreenY", 0), schermo.height());
    // The stored value is used for the comparison instead of 40, since the position a window
    // reports can differ from the one it was asked to take.
    const int x = ini.LeggiIntero("EDITCONTORNI", "X", -1);
    EseguiComando(2100); // the quick command list
    ASSERT_NE(EditorGraficoContDisc(), nullptr);
    // A new editor opens at the stored X, which shows that the position is read back and not just
    // written.
    EXPECT_EQ(EditorGraficoContDisc()->x(), x);
    EditorGraficoContDisc()->OkButton->click();
    QApplication::processEvents();
}

TEST_F(FinEditaInputTriangoliTest, StrumentiDelleLinee) {
    Menu("TriangoliElabAutoContDiscEditGrafico");
    TFinEditaInputContDisc* editor = EditorGraficoContDisc();
    ASSERT_NE(editor, nullptr);
    // The range is given backwards, from 3 to 1. The lines still run upwards, 1-2 and 2-3, so row
    // 0 starts at point 1.
    Quando<TFinOpzAvanzateContDisc>([](TFinOpzAvanzateContDisc& d) {
        EXPECT_EQ(d.windowTitle(), "Input sequenziale Cont/Disc");
        d.PuntoIniziale->setText("3");
        d.PuntoFinale->setText("1");
        d.Ok->click();
        d.Anulla->click();
    });
    editor->OpzioniAvanzate->click();
    ASSERT_EQ(editor->ApolloTabella.ContaRecord(), 2);
    EXPECT_EQ(editor->ApolloTabella.LeggiTesto(0, "PA"), "1");
    // The check filled the coordinates of the new rows.
    EXPECT_EQ(editor->ApolloTabella.LeggiReale(1, "XB"), 10);
    // The second line ends at point 3, whose coordinates are (10,30).
    EXPECT_EQ(editor->ApolloTabella.LeggiReale(1, "YB"), 30);
    // The two ends picked in the drawing fill both ranges.
    Quando<TFinOpzAvanzateContDisc>([](TFinOpzAvanzateContDisc& d) { d.Cont->click(); });
    editor->OpzioniAvanzate->click();
    // The dialog has stepped aside, and command 813 now waits for two points from the drawing.
    EXPECT_EQ(StatoCAD.StatoComando.Comando, 813);
    Clic(30, 10);
    QStringList campi;
    // Registered between the two clicks, because the second one brings the dialog back and this
    // handler must be ready for it.
    Quando<TFinOpzAvanzateContDisc>([&](TFinOpzAvanzateContDisc& d) {
        campi << d.PuntoIniziale->text() << d.PuntoFinale->text() << d.PunInizCanc->text()
              << d.PunFinCanc->text();
        d.Anulla->click();
    });
    Clic(10, 30);
    // Gives the event loop time to show the dialog again and run the handler before the fields are
    // compared.
    QTest::qWait(100);
    EXPECT_EQ(campi, QStringList({"2", "3", "2", "3"}));
    editor->AnnullaButton->click();
    QApplication::processEvents();
}

TEST_F(FinEditaInputTriangoliTest, OperazioneSconosciuta) {
    // Operation 3 is not a known one. The editor is built directly and FormShow is called by hand,
    // so the refusal can be checked without a menu item.
    TFinEditaInputTriangoli editor(3);
    // The result is true even for an unknown operation. The refusal shows in the title, the
    // message and the empty grid.
    EXPECT_TRUE(editor.FormShow());
    EXPECT_EQ(editor.windowTitle(), "Operazione sconosciuta");
    EXPECT_EQ(editor.Griglia->model(), nullptr);
    // isVisibleTo asks whether the panel would show if the editor did. The editor itself is never
    // shown here, so isVisible would be false in any case and prove nothing.
    EXPECT_FALSE(editor.PannelloInputManuale->isVisibleTo(&editor));
    EXPECT_FALSE(editor.PannelloInputGrafico->isVisibleTo(&editor));
    ASSERT_FALSE(Ui.Messaggi.isEmpty());
    EXPECT_EQ(Ui.Messaggi.first().Testo, "ATTENZIONE: Operazione sconosciuta!!");
    EXPECT_FALSE(QFile::exists(Copia(".vet")));
}

TEST_F(FinEditaInputTriangoliTest, LaTabellaRestaDellEditorGrafico) {
    Menu("TriangoliEditGrafico");
    ASSERT_NE(EditorGraficoTriangoli(), nullptr);
    const QByteArray prima = ContenutoFile(File(".vet"));
    Tabella altra;
    // The open editor holds the table for itself, so a second open fails, and the attempt must
    // leave the file as it was.
    EXPECT_FALSE(altra.Apri(File(".vet")));
    EXPECT_EQ(ContenutoFile(File(".vet")), prima);
    // The table editor over the same table says so and leaves the graphic editor's copy.
    const QByteArray copia = ContenutoFile(Copia(".vet"));
    // Both triangle editors keep their copy in the same folder. Cancelling the one that could not
    // open the table must neither restore nor remove the copy that the graphic editor still needs.
    Quando<TFinEditaInputTriangoli>([](TFinEditaInputTriangoli& d) { d.AnnullaButton->click(); });
    Menu("TriangoliEditaInputManuale");
    ASSERT_FALSE(Ui.Messaggi.isEmpty());
    EXPECT_TRUE(Ui.Messaggi.last().Testo.startsWith("Errore durante l'apertura del lavoro"));
    EXPECT_EQ(ContenutoFile(Copia(".vet")), copia);
    EXPECT_EQ(ContenutoFile(File(".vet")), prima);
    // The close box keeps the changes, as Ok does: the copy goes, and its folder with it.
    EditorGraficoTriangoli()->close();
    QApplication::processEvents();
    EXPECT_EQ(EditorGraficoTriangoli(), nullptr);
    EXPECT_FALSE(QFile::exists(Copia(".vet")));
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(Copia(".vet")).path()));
    // The same object that was refused above can open the table now, so closing the editor has
    // released it.
    EXPECT_TRUE(altra.Apri(File(".vet")));
}

TEST_F(FinEditaInputTriangoliTest, DueEditorApertiAnnullanoCiascunoLaSuaTabella) {
    Triangoli(2);
    // Both files are recorded before either editor opens, as each cancel must bring back its own
    // table and leave the other alone.
    const QByteArray triangoli = ContenutoFile(File(".vet"));
    const QByteArray punti = ContenutoFile(File(".vew"));
    Menu("TriangoliEditGrafico");
    TFinEditaInputTriangoli* grafico = EditorGraficoTriangoli();
    ASSERT_NE(grafico, nullptr);
    grafico->AggiungiButton->click();
    Clic(10, 10);
    Clic(30, 10);
    Clic(10, 30);
    Clic(10, 10, Qt::RightButton);
    ASSERT_EQ(grafico->ApolloTabella.ContaRecord(), 3);
    // Saved to the file on purpose, so that cancelling has to restore the copy and cannot succeed
    // by dropping unsaved changes.
    ASSERT_TRUE(grafico->ApolloTabella.Salva());
    // The points editor opens beside it, with the copies of every table of the job, and is
    // cancelled after a change of its own.
    {
        TFinEditaInputPunti editorPunti(0);
        ASSERT_TRUE(editorPunti.FormShow());
        // Moves point 1 from 10 to 55.5, and the save that follows puts the change in the file
        // before the cancel.
        ASSERT_TRUE(editorPunti.ApolloPunti.ScriviReale(0, "EST", 55.5));
        ASSERT_TRUE(editorPunti.ApolloPunti.Salva());
        editorPunti.AnnullaButton->click();
        QApplication::processEvents();
    }
    EXPECT_EQ(ContenutoFile(File(".vew")), punti);
    // The graphic editor's copy must outlive the points editor, or its own cancel below would have
    // nothing to restore.
    EXPECT_TRUE(QFile::exists(Copia(".vet")));
    // Emptied here, so that a message found below can come from the graphic editor's cancel alone.
    Ui.Messaggi.clear();
    grafico->AnnullaButton->click();
    QApplication::processEvents();
    // The text after the check is evaluated when the check fails, so last() is not called on an
    // empty list.
    EXPECT_TRUE(Ui.Messaggi.isEmpty()) << Ui.Messaggi.last().Testo.toStdString();
    // The third triangle was already saved and is gone again, leaving the two original rows.
    EXPECT_EQ(ContenutoFile(File(".vet")), triangoli);
    EXPECT_EQ(ContenutoFile(File(".vew")), punti);
    EXPECT_FALSE(QFile::exists(Copia(".vet")));
}

TEST_F(FinEditaInputTriangoliTest, LineeDalleNote) {
    Tabella punti;
    ASSERT_TRUE(punti.Apri(File(".vew")));
    // Points 1, 2 and 3 share one note and point 4 has a different one, so the dialog has one note
    // with several points and one with a single point.
    for (int r = 0; r < 3; ++r)
        punti.ScriviTesto(r, "NOTA1", "ciglio");
    punti.ScriviTesto(3, "NOTA1", "solo");
    ASSERT_TRUE(punti.Chiudi());
    Menu("TriangoliElabAutoContDiscEditGrafico");
    TFinEditaInputContDisc* editor = EditorGraficoContDisc();
    ASSERT_NE(editor, nullptr);
    QStringList note;
    Quando<TFinInputContDiscDaNota>([&](TFinInputContDiscDaNota& d) {
        EXPECT_EQ(d.windowTitle(), "Inserimento da Nota");
        for (int k = 0; k < d.TabellaNote->count(); ++k)
            note << d.TabellaNote->item(k)->text();
        EXPECT_FALSE(d.AvvisoSenzaNote->isVisibleTo(&d));
        // Index 1 stands for the break lines: the new rows get type "D", and the index is stored
        // in the settings for the next time.
        d.SceltaContDisc->setCurrentIndex(1);
        d.SelezionaTutto->click();
        EXPECT_EQ(d.DB->item(0, 0)->background().color(), QColor(254, 163, 150));
        d.Esegui->click();
        d.ChiudiButton->click();
    });
    editor->Cont_DiscDaNota->click();
    // A note is listed once however many points carry it.
    EXPECT_EQ(note, QStringList({"ciglio", "solo"}));
    // The three points of "ciglio" give the closed ring 1-2, 2-3, 3-1. The single point of "solo"
    // gives no line.
    ASSERT_EQ(editor->ApolloTabella.ContaRecord(), 3);
    EXPECT_EQ(editor->ApolloTabella.LeggiTesto(2, "PA"), "3");
    EXPECT_EQ(editor->ApolloTabella.LeggiTesto(2, "PB"), "1");
    EXPECT_EQ(editor->ApolloTabella.LeggiTesto(2, "TPL"), "D");
    EXPECT_EQ(FileIni(FileImpostazioniRilievo())
                  .LeggiIntero("INPUT_CONTDISC_DA_NOTA", "Indice_ContDisc", 0),
              1);
    editor->OkButton->click();
    QApplication::processEvents();
    // The rows are read from the file after "Ok", which shows that the lines were stored in the
    // order of the ring.
    EXPECT_EQ(RecordUnitiDaFuori(File(".vec"), {"PA", "PB"}, "-"),
              QStringList({"1-2", "2-3", "3-1"}));
}

TEST_F(FinEditaInputTriangoliTest, AnnullaSenzaCopiaLoDice) {
    Menu("TriangoliEditGrafico");
    ASSERT_NE(EditorGraficoTriangoli(), nullptr);
    // Another editor of the job took the copy away meanwhile.
    ASSERT_TRUE(QFile::remove(Copia(".vet")));
    EditorGraficoTriangoli()->AnnullaButton->click();
    QApplication::processEvents();
    ASSERT_FALSE(Ui.Messaggi.isEmpty());
    EXPECT_TRUE(Ui.Messaggi.last().Testo.startsWith("Impossibile annullare le modifiche"));
    // With nothing to restore from, the table itself must stay in place and not be lost in the
    // attempt.
    EXPECT_TRUE(QFile::exists(File(".vet")));
}

TEST_F(FinEditaInputTriangoliTest, TipoCambiatoDalDisegnoSoloNelModelloScelto) {
    Tabella linee;
    ASSERT_TRUE(linee.Apri(File(".vec")));
    const int r = linee.Aggiungi();
    // One boundary from point 2 to point 3 that belongs to QUOTA1, the first entry in the list of
    // models.
    linee.ScriviTesto(r, "PA", "2");
    linee.ScriviTesto(r, "PB", "3");
    linee.ScriviTesto(r, "TPL", "C");
    linee.ScriviTesto(r, "QUOTA", "QUOTA1");
    ASSERT_TRUE(linee.Chiudi());
    Menu("TriangoliElabAutoContDiscEditGrafico");
    TFinEditaInputContDisc* editor = EditorGraficoContDisc();
    ASSERT_NE(editor, nullptr);
    // The show's check gave the row its coordinates; Aggiorna drew it.
    EXPECT_EQ(editor->ApolloTabella.LeggiReale(0, "XB"), 10);
    // In the second model the line is not found, and stays as it was (the list changed without
    // its tab, so that the overall tab still draws the line).
    editor->ElencoStrati->blockSignals(true);
    editor->ElencoStrati->setCurrentIndex(1);
    editor->ElencoStrati->blockSignals(false);
    editor->SpostaDisc->click();
    // (20,20) is halfway between (30,10) and (10,30), so the click picks the line even though
    // another model is selected.
    Clic(20, 20);
    Ui.Risposte.enqueue(IDYES);
    Clic(20, 20, Qt::RightButton);
    EXPECT_EQ(editor->ApolloTabella.LeggiTesto(0, "TPL"), "C");
    ASSERT_FALSE(Ui.Messaggi.isEmpty());
    EXPECT_TRUE(
        Ui.Messaggi.last().Testo.startsWith("Attenzione: Contorno/Discontinuità non trovato"));
    // QUOTA2 was given no display name, so the message falls back on the column name.
    EXPECT_TRUE(Ui.Messaggi.last().Testo.endsWith(" sullo Strato/Modello QUOTA2"));
    // In its own model it becomes a break line.
    editor->ElencoStrati->blockSignals(true);
    editor->ElencoStrati->setCurrentIndex(0);
    editor->ElencoStrati->blockSignals(false);
    // The command is started again for the second attempt, this time with the line's own model
    // selected.
    editor->SpostaDisc->click();
    Clic(20, 20);
    Ui.Risposte.enqueue(IDYES);
    Clic(20, 20, Qt::RightButton);
    EXPECT_EQ(editor->ApolloTabella.LeggiTesto(0, "TPL"), "D");
    // Zoom on the current row: the view closes in on the segment.
    const double scala = StatoCAD.ScalaVista;
    // The zoom works on the current row, so the row is selected first. The scale was saved above
    // to show that the view has changed.
    editor->Griglia->setCurrentIndex(editor->Griglia->model()->index(0, 0));
    editor->ZoomButton->click();
    EXPECT_NE(StatoCAD.ScalaVista, scala);
    editor->OkButton->click();
    QApplication::processEvents();
}
