// "CREA LISTA CAPOSALDI" and "CREA LISTA STAZIONI" through the real main window: the list
// table made, the job points clicked in the drawing added, the navigator's insertion and
// deletion, read back with python3-dbfread; the refusals.
#include "cad/kinds/CADFunzioniPunto.h"
#include "foundation/CADGlobali.h"
#include "platform/InterfacciaScriptata.h"
#include "platform/Tabella.h"
#include "support/LavoroSulDisegno.h"
#include "support/LettoreDbf.h"
#include "support/TestiInteri.h"
#include "survey/cogo/TFinListaRiferimenti.h"
#include "survey/cogo/VELListaRiferimenti.h"
#include "survey/contours/VELRuotaPiano.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELLavori.h"

#include <QFile>
#include <QTableView>
#include <QToolButton>
#include <QWindow>
#include <gtest/gtest.h>

namespace {

// Node snap: a click near a point entity takes the point exactly.
constexpr qint16 SnapNodo = 1;

class ListaRiferimentiTest : public TestLavoroSulDisegno {
  protected:
    void SetUp() override {
        TestLavoroSulDisegno::SetUp();
        Tabella t;
        ASSERT_TRUE(t.Apri(GlobaliLavoro.CartellaLavori + "CAVA.vew"));
        for (const auto& [num, e, n] : {std::tuple{"K1", 10.25, 20.5}, {"K2", 30.0, 40.0}}) {
            const int r = t.Aggiungi();
            ASSERT_TRUE(t.ScriviTesto(r, "NUM", num));
            ASSERT_TRUE(t.ScriviReale(r, "EST", e));
            ASSERT_TRUE(t.ScriviReale(r, "NORD", n));
        }
        ASSERT_TRUE(t.Chiudi());
        // The job's points drawn, with their elevations.
        AggiungiPunto(10.25, 20.5, 5.125, {.Stato = '*'});
        AggiungiPunto(30, 40, 7, {.Stato = '*'});
        StatoCAD.ModiOsnap = SnapNodo;
    }

    void TearDown() override {
        if (TFinListaRiferimenti* finestra = FinestraListaRiferimenti()) {
            finestra->close();
            delete finestra;
        }
        TestLavoroSulDisegno::TearDown();
    }

    static QString Lista(int tipo) { return FileListaRiferimenti("CAVA", tipo); }

    static QTableView& Griglia() { return *FinestraListaRiferimenti()->DBGRef; }

    static void Premi(const char* pulsante) {
        FinestraListaRiferimenti()->DBNRef->findChild<QToolButton*>(pulsante)->click();
    }

    // A list of these names only, made before the window opens.
    static void ListaDi(const QStringList& nomi) {
        Tabella t;
        ASSERT_TRUE(t.Crea(Lista(ListaCaposaldi), {{"NUM", 'C', 15, 0},
                                                   {"EST", 'N', 13, 3},
                                                   {"NORD", 'N', 13, 3},
                                                   {"QUOTA", 'N', 10, 3}}));
        for (const QString& nome : nomi)
            ASSERT_TRUE(t.ScriviTesto(t.Aggiungi(), "NUM", nome));
        ASSERT_TRUE(t.Chiudi());
    }
};

} // namespace

// The list made with its four fields; a click on a job point adds its name, E, N and the
// drawn elevation, twice two rows; a click off every point and the right button add nothing;
// closing the window ends the clicks.
TEST_F(ListaRiferimentiTest, ClicSuiPuntiDelLavoro) {
    Menu("LavoriListaCaposaldi");
    TFinListaRiferimenti* finestra = FinestraListaRiferimenti();
    ASSERT_NE(finestra, nullptr);
    EXPECT_TRUE(finestra->isVisible());
    EXPECT_EQ(finestra->windowTitle(), "Crea lista caposaldi");
    // Over the main window, its own, and under the dialogs opened after it.
    EXPECT_FALSE(finestra->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(finestra->windowType(), Qt::Tool);
    EXPECT_EQ(finestra->windowHandle()->transientParent(), Finestra->windowHandle());
    EXPECT_EQ(finestra->size(), QSize(624, 442));
    EXPECT_EQ(StatoComando.Comando, ComandoListaRiferimenti);
    EXPECT_EQ(LettoDaFuori({Lista(ListaCaposaldi)}).value(Lista(ListaCaposaldi)).value(0),
              "CAMPI NUM,C,15,0;EST,N,13,3;NORD,N,13,3;QUOTA,N,10,3");

    Clic(10.5, 20.5);
    Clic(10.25, 20.75);
    Clic(29.5, 40);
    Clic(60, 60);
    Clic(30, 40, Qt::RightButton);
    EXPECT_EQ(StatoComando.Comando, ComandoListaRiferimenti);
    EXPECT_EQ(Griglia().model()->rowCount(), 3);
    finestra->close();
    EXPECT_EQ(StatoComando.Comando, 0);
    Clic(30, 40);

    const auto righe = RecordDaFuori(Lista(ListaCaposaldi));
    ASSERT_EQ(righe.size(), 3);
    const struct {
        const char *Num, *Est, *Nord, *Quota;
    } attese[] = {{"K1", "10.25", "20.5", "5.125"},
                  {"K1", "10.25", "20.5", "5.125"},
                  {"K2", "30.0", "40.0", "7.0"}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(righe[i]["NUM"], attese[i].Num) << i;
        EXPECT_EQ(righe[i]["EST"], attese[i].Est) << i;
        EXPECT_EQ(righe[i]["NORD"], attese[i].Nord) << i;
        EXPECT_EQ(righe[i]["QUOTA"], attese[i].Quota) << i;
    }
    EXPECT_TRUE(Testi().isEmpty()) << Testi().join('|').toStdString();
}

// Benchmarks of a real job: their names and coordinates stand whole in their columns.
TEST_F(ListaRiferimentiTest, ValoriInteriNelleColonne) {
    Tabella t;
    ASSERT_TRUE(t.Crea(
        Lista(ListaCaposaldi),
        {{"NUM", 'C', 15, 0}, {"EST", 'N', 13, 3}, {"NORD", 'N', 13, 3}, {"QUOTA", 'N', 10, 3}}));
    const int r = t.Aggiungi();
    ASSERT_TRUE(t.ScriviTesto(r, "NUM", "CAPOSALDO_1234"));
    ASSERT_TRUE(t.ScriviReale(r, "EST", 1512345.678));
    ASSERT_TRUE(t.ScriviReale(r, "NORD", 5034567.891));
    ASSERT_TRUE(t.ScriviReale(r, "QUOTA", 1234.567));
    ASSERT_TRUE(t.Chiudi());
    Menu("LavoriListaCaposaldi");
    ASSERT_EQ(Griglia().model()->rowCount(), 1);
    EXPECT_EQ(ColonneTagliate(&Griglia()), QStringList());
}

// The navigator on the third of five rows inserts a blank row there; a deletion packs the file
// at once.
TEST_F(ListaRiferimentiTest, InserimentoEdEliminazione) {
    ListaDi({"A", "B", "C", "D", "E"});
    Menu("LavoriListaCaposaldi");
    Griglia().setCurrentIndex(Griglia().model()->index(2, 0));
    Premi("NavInserisci");
    EXPECT_EQ(Griglia().currentIndex().row(), 2);
    EXPECT_EQ(RecordUnitiDaFuori(Lista(ListaCaposaldi), {"NUM"}, ""),
              (QStringList{"A", "B", "", "C", "D", "E"}));
    Griglia().setCurrentIndex(Griglia().model()->index(0, 0));
    Premi("NavElimina");
    EXPECT_EQ(Griglia().model()->rowCount(), 5);
    FinestraListaRiferimenti()->close();
    EXPECT_EQ(RecordUnitiDaFuori(Lista(ListaCaposaldi), {"NUM"}, ""),
              (QStringList{"B", "", "C", "D", "E"}));
    // Packed: no deleted record is left in the file.
    Tabella t;
    ASSERT_TRUE(t.Apri(Lista(ListaCaposaldi)));
    EXPECT_EQ(t.ContaRecord(), 5);
    for (int r = 0; r < t.ContaRecord(); ++r)
        EXPECT_FALSE(t.Cancellato(r)) << r;
}

// The other item while the window shows opens the other list under its caption; a command
// started meanwhile outlives the window.
TEST_F(ListaRiferimentiTest, AltraListaEComandoInCorso) {
    Menu("LavoriListaCaposaldi");
    Clic(30, 40);
    Menu("LavoriListaStazioni");
    EXPECT_EQ(FinestraListaRiferimenti()->windowTitle(), "Crea lista stazioni");
    EXPECT_EQ(Griglia().model()->rowCount(), 0);
    Clic(10.25, 20.5);
    EXPECT_EQ(RecordUnitiDaFuori(Lista(ListaCaposaldi), {"NUM"}, ""), QStringList{"K2"});
    EXPECT_EQ(RecordUnitiDaFuori(Lista(ListaStazioni), {"NUM"}, ""), QStringList{"K1"});

    Menu("RUOTAORIZZONTALE1");
    FinestraListaRiferimenti()->close();
    EXPECT_EQ(StatoComando.Comando, ComandoRuotaOrizzontale);
    Clic(0, 0, Qt::RightButton);
}

// No job: refused, nothing made in the jobs folder; a list held by another program: the
// message and no window.
TEST_F(ListaRiferimentiTest, Rifiuti) {
    GlobaliLavoro.NomeLavoro = "?";
    Menu("LavoriListaCaposaldi");
    EXPECT_EQ(Testi(), QStringList{"Nessun lavoro corrente: aprire o creare un lavoro"});
    EXPECT_FALSE(FinestraListaRiferimenti() && FinestraListaRiferimenti()->isVisible());
    EXPECT_FALSE(QFile::exists(GlobaliLavoro.CartellaLavori + "_1.REF"));
    EXPECT_FALSE(QFile::exists(GlobaliLavoro.CartellaLavori + "?_1.REF"));
    EXPECT_EQ(StatoComando.Comando, 0);

    GlobaliLavoro.NomeLavoro = "CAVA";
    ListaDi({"A"});
    Tabella altrui;
    ASSERT_TRUE(altrui.Apri(Lista(ListaCaposaldi)));
    Menu("LavoriListaCaposaldi");
    EXPECT_EQ(Ui.Messaggi.size(), 2);
    EXPECT_TRUE(Testi().last().contains("CAVA_1.REF")) << Testi().last().toStdString();
    EXPECT_FALSE(FinestraListaRiferimenti()->isVisible());
    EXPECT_EQ(StatoComando.Comando, 0);
}
