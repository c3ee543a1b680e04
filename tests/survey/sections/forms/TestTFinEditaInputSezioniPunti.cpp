// The input of a section by picking job points in the drawing, over the real main window,
// offscreen: the menu opens the small window on top over a new section, "Aggiungi" starts
// operation 820, snapped clicks on the drawn points append rows and trace the section, Ok
// registers it "PB", Annulla leaves nothing behind, a locked register keeps everything.
#include "cad/kinds/CADFunzioniPunto.h"
#include "foundation/CADFunzioni.h"
#include "platform/FileIni.h"
#include "platform/Tabella.h"
#include "shell/CADCommandi.h"
#include "survey/jobs/FunzioniDBase.h"
#include "survey/points/VELEditaInputPunti.h"
#include "survey/sections/SezioniSullaFinestraQt.h"
#include "survey/sections/forms/TFinEditaInputSezioni.h"
#include "survey/sections/store/ModelloSezione.h"

#include <QApplication>
#include <QFile>
#include <QTabBar>
#include <QTableView>
#include <QTest>

namespace {

// Each test starts from the same view and snap settings and from a snapshot of the register. What
// a test added is then whatever follows the snapshot, whatever rows the register already held.
class SezioneDaPunti : public TestSezioniSullaFinestra {
  protected:
    void SetUp() override {
        TestSezioniSullaFinestra::SetUp();
        // A scale no pixel of which falls on a point: only the snap finds them.
        StatoCAD.ScalaVista = 0.0513;
        StatoCAD.OrigineVistaX = 4.987;
        StatoCAD.OrigineVistaY = 15.0021;
        // Node snap: a click near a drawn point takes the point's own coordinates.
        StatoCAD.ModiOsnap = 1;
        StatoCAD.AperturaOsnap = 1;
        // Taken before any window opens. Tests either compare the whole register with it, to prove
        // nothing was written, or skip its length with mid() to see only the appended rows.
        RegistroPrima = RecordDaFuori(FileRegistro());
    }
    // A test may end with the window still open, by design or after a failed ASSERT. It is
    // cancelled first, and the deferred deletes are delivered by hand because no event loop runs
    // here to do so. Only then does the base class take down what the window was built over.
    void TearDown() override {
        if (TFinEditaInputSezioni* editor = EditorSezioneDaPunti())
            editor->AnnullaButtonClick();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        TestSezioniSullaFinestra::TearDown();
    }

    // The job name is fixed, not read from GlobaliLavoro.NomeLavoro, so the path stays on CAVA
    // even when a test changes the current job. The folder is joined without a separator and has
    // to end with one.
    static QString FileRegistro() { return GlobaliLavoro.CartellaLavori + "CAVA.veg"; }

    // Writes the points into the job's archive only; nothing appears in the drawing. A failed
    // ASSERT leaves just this helper, and the test body goes on.
    static void Punti(std::initializer_list<PuntoProva> punti) {
        Tabella t;
        ASSERT_TRUE(t.Apri(FilePunti()));
        ScriviPuntiProva(t, punti);
        ASSERT_TRUE(t.Chiudi());
    }
    // Draws a point without adding it to the archive. A pick needs both: the drawn point to snap
    // to and an archive point at the same coordinates to name the row.
    static void Disegna(double x, double y) { AggiungiPunto(x, y, 0, {}); }

    void Apri() {
        Menu("SezioniCreaDaPunti");
        ASSERT_NE(EditorSezioneDaPunti(), nullptr);
        QApplication::processEvents();
        // Messages from the opening are dropped, so later checks on the texts see only what the
        // test itself caused.
        Ui.Messaggi.clear();
    }
    // P1 (10, 20) and P2 (13, 24), drawn, picked one after the other.
    void DuePuntiPresi() {
        Punti({{"P1", 10, 20, {}}, {"P2", 13, 24, {}}});
        Disegna(10, 20);
        Disegna(13, 24);
        Apri();
        Editor()->AggiungiButton->click();
        Clic(10, 20);
        Clic(13, 24);
    }
    TFinEditaInputSezioni* Editor() const { return EditorSezioneDaPunti(); }
    // The coordinates become a whole pixel, so the drawing receives a place near the point and not
    // on it. Exact values in the rows and the trace can therefore come only from the snap.
    void Clic(double x, double y, Qt::MouseButton pulsante = Qt::LeftButton) {
        const QPoint pixel(ConvertiXSchermo(x), ConvertiYSchermo(y));
        QTest::mouseMove(Finestra->Disegno, pixel);
        QTest::mouseClick(Finestra->Disegno, pulsante, {}, pixel);
    }
    // Reads one field from every record on disk, in file order. A field name that doesn't exist
    // gives empty strings, not an error, so the list keeps its length.
    static QStringList Registro(const char* campo) {
        QStringList valori;
        for (const auto& record : RecordDaFuori(FileRegistro()))
            valori.append(record.value(campo));
        return valori;
    }
    static bool CopiaPresente(const QString& sezione) {
        return QFile::exists(FileCopiaSicurezza(FileSezione(sezione)));
    }

    QList<QMap<QString, QString>> RegistroPrima;
};

TEST_F(SezioneDaPunti, DuePuntiPresiFannoLaSezioneRegistrataPB) {
    Punti({{"P1", 10, 20, {100.5, 101.5}}, {"P2", 13, 24, {102, 103}}});
    Disegna(10, 20);
    Disegna(13, 24);
    Apri();
    TFinEditaInputSezioni* editor = Editor();
    EXPECT_EQ(editor->windowTitle(), "Crea sezione dall'archivio dei punti: CAVA_001");
    EXPECT_FALSE(editor->isModal());
    EXPECT_TRUE(editor->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_FALSE(editor->isMaximized());
    EXPECT_TRUE(editor->PannelloCreaDaPunti->isVisible());
    EXPECT_FALSE(editor->PannelloInputManuale->isVisible());
    EXPECT_FALSE(editor->PagineDati->isVisible());
    EXPECT_EQ(editor->AggiornaButton->text(), "Aggiorna");
    EXPECT_EQ(editor->AggiungiButton->text(), "Aggiungi");
    // Along the bottom of the main window by default.
    const QRect principale = Finestra->frameGeometry();
    // QRect::bottom() is top + height - 1, hence the + 1. With a frame at 0,0 of 1000 x 800 the
    // window starts at y = 540 and is 250 high, which leaves 10 pixels below it and 5 on each
    // side.
    EXPECT_EQ(editor->geometry(), QRect(principale.left() + 5, principale.bottom() + 1 - 260,
                                        principale.width() - 10, 250));
    // The section file is there as soon as the window opens, before any Ok, which is why
    // cancelling has to remove it.
    EXPECT_TRUE(QFile::exists(FileSezione("CAVA_001")));
    EXPECT_EQ(SezioneCorrente, "CAVA_001");

    editor->AggiungiButton->click();
    EXPECT_EQ(StatoComando.Comando, ComandoInputSezioneDaPunti);
    // Both clicks are 0.01 off the points in x and y, yet the trace below must hold the exact 10,
    // 20 and 13, 24.
    Clic(10.01, 20.01);
    Clic(12.99, 23.99);
    EXPECT_TRUE(Testi().isEmpty()) << Testi().join('\n').toStdString();
    EXPECT_EQ(Colonna("PUNTOBC"), (QStringList{"P1", "P2"}));
    EXPECT_EQ(Colonna("QUOTA1"), (QStringList{"100.5", "102.0"}));
    EXPECT_EQ(Colonna("QUOTA2"), (QStringList{"101.5", "103.0"}));
    EXPECT_EQ(TracciaProvvisoria(), (std::vector<SegmentoTraccia>{{10, 20, 13, 24}}));
    EXPECT_EQ(editor->Modello()->rowCount(), 2);
    EXPECT_EQ(editor->GrigliaSezione->currentIndex().row(), 1);
    EXPECT_EQ(StatoComando.Comando, ComandoInputSezioneDaPunti);

    editor->OkButton->click();
    EXPECT_EQ(EditorSezioneDaPunti(), nullptr);
    // Distance along the section: from (10, 20) to (13, 24) is 3 and 4, so the second row stands
    // at 5.0.
    EXPECT_EQ(Colonna("DPROG"), (QStringList{"0.0", "5.0"}));
    EXPECT_EQ(Colonna("PUNTO"), (QStringList{"1", "2"}));
    EXPECT_EQ(Registro("SEZIONE").mid(RegistroPrima.size()), QStringList{"CAVA_001.vez"});
    EXPECT_EQ(Registro("ORIGINE").mid(RegistroPrima.size()), QStringList{"PB"});
    EXPECT_TRUE(TracciaProvvisoria().empty());
    EXPECT_EQ(StatoComando.Comando, 0);
    EXPECT_EQ(Ui.CursoreDisegno, 1);
    EXPECT_FALSE(CopiaPresente("CAVA_001"));
    // The window's place is kept for the next time.
    EXPECT_EQ(FileIni(FileImpostazioniRilievo()).LeggiIntero("EDITSEZIONI", "H", 0), 250);
}

TEST_F(SezioneDaPunti, AnnullaNonLasciaNeFileNeRiga) {
    DuePuntiPresi();
    // Without a trace at this point, finding none after the cancel would prove nothing.
    ASSERT_EQ(TracciaProvvisoria().size(), 1u);
    Editor()->AnnullaButton->click();
    EXPECT_EQ(EditorSezioneDaPunti(), nullptr);
    EXPECT_FALSE(QFile::exists(FileSezione("CAVA_001")));
    EXPECT_EQ(RecordDaFuori(FileRegistro()), RegistroPrima);
    EXPECT_TRUE(TracciaProvvisoria().empty());
    EXPECT_EQ(StatoComando.Comando, 0);
    EXPECT_FALSE(CopiaPresente("CAVA_001"));
}

TEST_F(SezioneDaPunti, SenzaPuntiPresiChiedePrimaDiRegistrareLaSezione) {
    Punti({{"P1", 10, 20, {}}});
    Apri();
    // No: nothing registered, the window stays for the points to be picked.
    Ui.Risposte.enqueue(IDNO);
    // The question is asked and answered inside click(), so the reply must already be in the
    // queue.
    Editor()->OkButton->click();
    EXPECT_EQ(Testi(), QStringList{"Attenzione: la sezione CAVA_001 non contiene punti. "
                                   "Registrarla vuota?"});
    ASSERT_NE(EditorSezioneDaPunti(), nullptr);
    EXPECT_TRUE(Editor()->TabellaAperta());
    EXPECT_EQ(RecordDaFuori(FileRegistro()), RegistroPrima);
    EXPECT_TRUE(CopiaPresente("CAVA_001"));
    // Yes: registered as before, empty.
    Ui.Risposte.enqueue(IDYES);
    Editor()->OkButton->click();
    EXPECT_EQ(EditorSezioneDaPunti(), nullptr);
    EXPECT_EQ(Registro("SEZIONE").mid(RegistroPrima.size()), QStringList{"CAVA_001.vez"});
    EXPECT_EQ(Registro("ORIGINE").mid(RegistroPrima.size()), QStringList{"PB"});
    EXPECT_FALSE(CopiaPresente("CAVA_001"));
}

TEST_F(SezioneDaPunti, UnPuntoDisegnatoCheNonEDelLavoroNonEntra) {
    Punti({{"P1", 10, 20, {}}});
    // Drawn one ten-thousandth off the job's point: the snap takes the drawn one.
    Disegna(10.0001, 20);
    Apri();
    Editor()->AggiungiButton->click();
    Clic(10.0001, 20);
    // The text shows four decimals, just enough to tell 10.0001 from the archive's 10.
    EXPECT_EQ(Testi(), QStringList{"Attenzione: impossibile trovare il punto\n(10.0001,20.0000)"});
    EXPECT_TRUE(Colonna("PUNTOBC").isEmpty());
    // Picking goes on.
    EXPECT_EQ(StatoComando.Comando, ComandoInputSezioneDaPunti);
}

TEST_F(SezioneDaPunti, TastoDestroOEscFermanoLaPresaLaCancellazioneRidisegnaLaTraccia) {
    Punti({{"P1", 10, 20, {}}, {"P2", 13, 24, {}}, {"P3", 16, 28, {}}});
    for (const auto& [x, y] : {std::pair{10.0, 20.0}, {13.0, 24.0}, {16.0, 28.0}})
        Disegna(x, y);
    Apri();
    TFinEditaInputSezioni* editor = Editor();
    editor->AggiungiButton->click();
    Clic(10, 20);
    Clic(13, 24);
    Clic(13, 24); // the same point twice: one row once checked
    Clic(16, 28);
    // Picking appends without looking for duplicates; the repeated P2 stays until Aggiorna.
    EXPECT_EQ(Colonna("PUNTOBC"), (QStringList{"P1", "P2", "P2", "P3"}));
    Clic(30, 30, Qt::RightButton);
    EXPECT_EQ(StatoComando.Comando, 0);
    EXPECT_EQ(EditorSezioneDaPunti(), editor);
    const qsizetype righe = Colonna("PUNTOBC").size();
    // A left click on a drawn point that would have added a row while the operation was running.
    Clic(10, 20);
    EXPECT_EQ(Colonna("PUNTOBC").size(), righe);
    // Esc in the command line ends it as well.
    editor->AggiungiButton->click();
    EXPECT_EQ(StatoComando.Comando, ComandoInputSezioneDaPunti);
    QTest::keyClick(Finestra->Comando, Qt::Key_Escape);
    EXPECT_EQ(StatoComando.Comando, 0);

    // Aggiorna drops the second P2 and recomputes the distances: two steps of 5 give 0, 5 and 10.
    // Three rows make two segments.
    editor->AggiornaButton->click();
    EXPECT_EQ(Colonna("PUNTOBC"), (QStringList{"P1", "P2", "P3"}));
    EXPECT_EQ(Colonna("DPROG"), (QStringList{"0.0", "5.0", "10.0"}));
    EXPECT_EQ(TracciaProvvisoria(),
              (std::vector<SegmentoTraccia>{{10, 20, 13, 24}, {13, 24, 16, 28}}));

    // The middle row deleted, the question answered Yes: the trace goes from P1 to P3.
    editor->GrigliaSezione->setFocus();
    // Row 1 is P2. No Aggiorna follows the deletion, so the new trace must come from the deletion
    // itself.
    editor->GrigliaSezione->setCurrentIndex(editor->Modello()->index(1, 0));
    Ui.Risposte.enqueue(IDYES);
    QTest::keyClick(editor->GrigliaSezione, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(Colonna("PUNTOBC"), (QStringList{"P1", "P3"}));
    EXPECT_EQ(TracciaProvvisoria(), (std::vector<SegmentoTraccia>{{10, 20, 16, 28}}));
}

TEST_F(SezioneDaPunti, UnRegistroBloccatoLasciaAperteFinestraECopie) {
    DuePuntiPresi();
    {
        // Holding the table open is what locks the register. The inner block ends its life, and
        // with it the lock, before the second Ok.
        Tabella bloccato;
        ASSERT_TRUE(bloccato.Apri(FileRegistro()));
        Editor()->OkButton->click();
    }
    EXPECT_TRUE(Testi().contains("Attenzione: impossibile salvare la sezione nel gruppo"))
        << Testi().join('\n').toStdString();
    ASSERT_NE(EditorSezioneDaPunti(), nullptr);
    EXPECT_TRUE(Editor()->TabellaAperta());
    EXPECT_EQ(Editor()->Modello()->rowCount(), 2);
    EXPECT_TRUE(CopiaPresente("CAVA_001"));
    EXPECT_EQ(RecordDaFuori(FileRegistro()), RegistroPrima);

    // Ok once more, the register free: registered once.
    Editor()->OkButton->click();
    EXPECT_EQ(EditorSezioneDaPunti(), nullptr);
    // Exactly one new row, so the refused attempt left none behind.
    EXPECT_EQ(Registro("ORIGINE").mid(RegistroPrima.size()), QStringList{"PB"});
    EXPECT_EQ(Colonna("DPROG"), (QStringList{"0.0", "5.0"}));
    EXPECT_FALSE(CopiaPresente("CAVA_001"));
}

TEST_F(SezioneDaPunti, MenuEComandoConLaFinestraApertaLaRiportanoSoltanto) {
    Punti({{"P1", 10, 20, {}}});
    Apri();
    TFinEditaInputSezioni* editor = Editor();
    Menu("SezioniCreaDaPunti");
    // The same pointer shows that the open window was reused, not replaced by a new one.
    EXPECT_EQ(EditorSezioneDaPunti(), editor);
    // The toolbar's command 2400 likewise.
    EseguiComando(2400);
    EXPECT_EQ(EditorSezioneDaPunti(), editor);
    // CAVA_002 would be the next section's file; its absence shows that neither call started
    // another section.
    EXPECT_FALSE(QFile::exists(FileSezione("CAVA_002")));
}

} // namespace

namespace {

// The job name changes between the picking and the Ok. The section must still be registered in
// CAVA, the job it was opened under.
TEST_F(SezioneDaPunti, UnAltroLavoroResoCorrenteNonPrendeLaSezione) {
    DuePuntiPresi();
    GlobaliLavoro.NomeLavoro = "ALTRO";
    Editor()->OkButton->click();
    // Put back right after the click, so the checks and the teardown run under the usual job name.
    GlobaliLavoro.NomeLavoro = "CAVA";
    EXPECT_EQ(EditorSezioneDaPunti(), nullptr);
    EXPECT_EQ(Registro("ORIGINE").mid(RegistroPrima.size()), QStringList{"PB"});
    EXPECT_EQ(Colonna("DPROG"), (QStringList{"0.0", "5.0"}));
}

} // namespace
