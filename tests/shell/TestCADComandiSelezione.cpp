// The selection commands and the erase, driven through the real main window: menus, clicks
// on the drawing surface, keys typed in the command line.
#include "cad/edit/CADCancella.h"
#include "cad/kinds/CADFunzioniLinea.h"
#include "foundation/CADAnnulla.h"
#include "foundation/CADFunzioni.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADRigenera.h"
#include "shell/CADCommandi.h"
#include "support/FinestraDiProva.h"
#include "support/StampaQt.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace {

QList<int> CodiciGancio;

class ComandiSelezioneTest : public TestComandiSulDisegno {
  protected:
    void SetUp() override {
        TestComandiSulDisegno::SetUp();
        StatoCAD.SelezioneTrasparente = false;
        CodiciGancio.clear();
        StatoCAD.GancioCancella = [](int codice) { CodiciGancio.append(codice); };
    }

    // Horizontal lines of length 20 at y = 10, 20, ..., logged as one drawing operation.
    static void Linee(int quante) {
        const int id = ++StatoCAD.IdOperazioneAnnulla;
        for (int i = 1; i <= quante; ++i)
            CreaEntitaLinea(10, 10 * i, 0, 30, 10 * i, 0, {.CodiceComando = 1, .IdOperazione = id});
    }

    static void Seleziona(std::initializer_list<int> righe) {
        for (int riga : righe)
            StatoCAD.ListaEntita[riga]->MarcaSelezione = 1;
        StatoCAD.ContatoreSelezionati += static_cast<int>(righe.size());
    }

    static QList<double> Quote() {
        QList<double> y;
        for (const auto& entita : StatoCAD.ListaEntita)
            y.append(entita->Y1);
        return y;
    }

    // The lines printed since `prima` lines were there.
    QStringList RigheDa(int prima) const { return Righe().mid(prima); }
};

} // namespace

TEST_F(ComandiSelezioneTest, VociDeiMenuModificaEdEdita) {
    const struct {
        const char* Nome;
        const char* Testo;
        int Codice;
    } voci[] = {
        {"ModificaSelezioneFinestra", "Selezione &Finestra", 397},
        {"ModificaSelezionaTutto", "&Seleziona Tutto", 398},
        {"ModificaDeselezionaTutto", "&Deseleziona Tutto", 399},
        {"ModificaCancella", "&Cancella", 122},
        {"EditaCancella", "&Cancella", 122},
        {"CANCELLAPUNTO1", "CANCELLA PUNTI", 2010},
        {"CANCELLAPUNTOCONTDISCTRIANGOLI1", "CANCELLA PUNTI - TRIANGOLI  E/O CONT_DISC -", 2011},
        {"CANCELLAPUNTOCONTDISCRACCORDA1", "CANCELLA PUNTO - CONT/DISC E RACCORDA", 2013},
        {"CANCELLATRIANGOLO1", "CANCELLA TRIANGOLI", 2012},
        {"InvertiTriangolo", "INVERTI COPPIA TRIANGOLO", 2014},
    };
    for (const auto& voce : voci) {
        const QAction* azione = Finestra->findChild<QAction*>(voce.Nome);
        ASSERT_NE(azione, nullptr) << voce.Nome;
        EXPECT_EQ(azione->text(), voce.Testo);
        EXPECT_EQ(azione->data().toInt(), voce.Codice);
        // Esc stays with the command line: the menu shows it beside "Deseleziona Tutto" but
        // takes it only while the menu itself is open.
        if (voce.Codice == 399) {
            EXPECT_EQ(azione->shortcut(), QKeySequence(Qt::Key_Escape));
            EXPECT_EQ(azione->shortcutContext(), Qt::WidgetShortcut);
        } else {
            EXPECT_TRUE(azione->shortcut().isEmpty()) << voce.Nome;
        }
    }
    QStringList menu;
    for (const QAction* azione : Finestra->menuBar()->actions())
        menu.append(azione->text());
    EXPECT_EQ(menu.indexOf("&Edita"), menu.indexOf("Impo&sta") + 1);
    // The survey menus stand between "&Edita" and "&UTILITY".
    EXPECT_EQ(menu.indexOf("&LAVORI"), menu.indexOf("&Edita") + 1);
    EXPECT_EQ(menu.indexOf("&UTILITY"), menu.indexOf("&GRUPPO SEZIONI") + 1);
}

TEST_F(ComandiSelezioneTest, SelezionaTuttoMarcaOgniRecordEDeselezionaNeStampaIlNumero) {
    Linee(3);
    StatoCAD.ListaEntita[1]->Nascosto = 1;        // on a frozen layer: marked too
    StatoCAD.ListaEntita[2]->MarcaSelezione = -1; // inert
    const int prima = Finestra->Messaggio->count();
    Menu("ModificaSelezionaTutto");
    EXPECT_EQ(RigheDa(prima), QStringList({"Seleziona tutto:", "trovati 3"}));
    EXPECT_EQ(StatoCAD.ListaEntita[0]->MarcaSelezione, 1);
    EXPECT_EQ(StatoCAD.ListaEntita[1]->MarcaSelezione, 1);
    EXPECT_EQ(StatoCAD.ListaEntita[2]->MarcaSelezione, -1);
    EXPECT_EQ(StatoCAD.ContatoreSelezionati, 3);
    EXPECT_EQ(StatoCAD.UltimoComando, 398);

    Menu("ModificaDeselezionaTutto");
    EXPECT_EQ(Righe().last(), "Deselezionati: 3");
    EXPECT_EQ(StatoCAD.ListaEntita[0]->MarcaSelezione, 0);
    EXPECT_EQ(StatoCAD.ListaEntita[2]->MarcaSelezione, -1);
    EXPECT_EQ(StatoCAD.ContatoreSelezionati, 0);
}

TEST_F(ComandiSelezioneTest, FineDellaCancellaConDestroOEscCancellaInUnaNuovaOperazione) {
    for (const Qt::MouseButton fine : {Qt::RightButton, Qt::NoButton}) {
        StatoCAD.ListaEntita.clear();
        StatoCAD.ContatoreEntita = 0;
        StatoCAD.ContatoreSelezionati = 0;
        Linee(4);
        Menu("ModificaCancella");
        EXPECT_EQ(Righe().last(), "CANCELLA: Selezionare le entita'");
        EXPECT_EQ(StatoCAD.StatoComando.Comando, 122);
        Seleziona({0, 2});
        const int operazione = StatoCAD.IdOperazioneAnnulla;
        const int prima = Finestra->Messaggio->count();
        if (fine == Qt::RightButton)
            Clic(100, 100, fine);
        else
            QTest::keyClick(Finestra->Comando, Qt::Key_Escape);
        EXPECT_EQ(RigheDa(prima).first(), "CANCELLA: 2 entita' cancellate");
        EXPECT_EQ(Quote(), QList<double>({20, 40}));
        EXPECT_EQ(StatoCAD.StatoComando.Comando, 0);
        EXPECT_EQ(StatoCAD.ContatoreEntita, 2);
        EXPECT_EQ(StatoCAD.ContatoreSelezionati, 0);
        EXPECT_EQ(StatoCAD.IdOperazioneAnnulla, operazione + 1);
        EXPECT_EQ(CodiciGancio.last(), 122);
        QTest::mouseMove(Finestra->Disegno, Pixel(60, 60 + 10 * (fine == Qt::NoButton)));
        EXPECT_EQ(Finestra->Oggetti->text(), "Ogg.:2/Sel.:0");

        // One undo brings back exactly the two erased lines; the drawing operation stays.
        Menu("ModificaAnnulla");
        EXPECT_EQ(Quote(), QList<double>({20, 40, 10, 30}));
        EXPECT_EQ(StatoCAD.ContatoreEntita, 4);
        EXPECT_EQ(StatoCAD.ContatoreSelezionati, 0);
    }
}

TEST_F(ComandiSelezioneTest, CancellaSenzaSelezioneAnnullataECancSubitoConSelezione) {
    Linee(3);
    Menu("EditaCancella");
    Clic(100, 100, Qt::RightButton);
    EXPECT_EQ(Righe().last(), "- Annullato -");
    EXPECT_EQ(StatoCAD.StatoComando.Comando, 0);
    EXPECT_EQ(StatoCAD.ListaEntita.size(), 3u);
    EXPECT_TRUE(CodiciGancio.isEmpty());

    // Delete on an empty command line with a selection erases at once.
    Seleziona({1});
    QTest::keyClick(Finestra->Comando, Qt::Key_Delete);
    EXPECT_EQ(Righe().last(), "CANCELLA: 1 entita' cancellate");
    EXPECT_EQ(Quote(), QList<double>({10, 30}));
    EXPECT_EQ(StatoCAD.UltimoComando, 122);
    EXPECT_EQ(StatoCAD.StatoComando.Comando, 0);
    EXPECT_EQ(CodiciGancio, QList<int>{122});
}

TEST_F(ComandiSelezioneTest, IlGancioVedeIlCodiceDiAvvioAncheSeLUltimoComandoDiceAltro) {
    Linee(4);
    // A survey erase opened with nothing selected: its code rides with the phase.
    AvviaComandoCancella(2010);
    StatoCAD.UltimoComando = 122;
    Seleziona({0});
    QTest::keyClick(Finestra->Comando, Qt::Key_Escape);
    // Then a plain Delete, although the last command run is a survey erase.
    StatoCAD.UltimoComando = 2010;
    Seleziona({1});
    QTest::keyClick(Finestra->Comando, Qt::Key_Delete);
    // And the menu item, with a selection already there.
    Seleziona({0});
    Menu("ModificaCancella");
    EXPECT_EQ(CodiciGancio, QList<int>({2010, 122, 122}));
    EXPECT_EQ(StatoCAD.ListaEntita.size(), 1u);
}

TEST_F(ComandiSelezioneTest, PuntiSuPolilineaConDestroSenzaSelezioneEConEscAnnullato) {
    Menu("DisegnaPuntiPolilinea");
    EXPECT_EQ(StatoCAD.StatoComando.Comando, 230);
    int prima = Finestra->Messaggio->count();
    Clic(50, 50, Qt::RightButton);
    EXPECT_EQ(RigheDa(prima), QStringList({"PUNTI SU POLILINEA: 0 entita' selezionate",
                                           "PUNTI SU POLILINEA: 0 punti aggiunti"}));
    EXPECT_EQ(StatoCAD.StatoComando.Comando, 0);

    Menu("DisegnaPuntiPolilinea");
    prima = Finestra->Messaggio->count();
    QTest::keyClick(Finestra->Comando, Qt::Key_Escape);
    EXPECT_EQ(RigheDa(prima).first(), "- Annullato -");
    EXPECT_EQ(StatoCAD.StatoComando.Comando, 0);
}

TEST_F(ComandiSelezioneTest, PuntoDigitatoIllegibileLasciaIlPassoComE) {
    Menu("ModificaSelezioneFinestra");
    EXPECT_EQ(Righe().last(), "SELEZIONE FINESTRA: Inserire il primo punto (e,n)");
    EXPECT_EQ(StatoCAD.StatoComando.Comando, 111);
    for (const QString& testo : {QString("abc"), QString(""), QString("12")}) {
        Digita(testo);
        EXPECT_EQ(Righe().last(), "Punto non valido - Reinserirlo") << testo.toStdString();
        EXPECT_EQ(StatoCAD.StatoComando.Comando, 111);
        EXPECT_EQ(StatoCAD.StatoComando.Passo, 0);
    }
    // Ending the window selection itself runs nothing.
    Clic(50, 50, Qt::RightButton);
    EXPECT_EQ(Righe().last(), "- Annullato -");
    EXPECT_EQ(StatoCAD.StatoComando.Comando, 0);
}

TEST_F(ComandiSelezioneTest, DestroSulDisegnoInattivoApreIlMenuENonDeseleziona) {
    Linee(2);
    Seleziona({1});
    const int prima = Finestra->Messaggio->count();
    Clic(50, 50, Qt::RightButton);
    EXPECT_TRUE(Finestra->MenuRapido->isVisible());
    Finestra->MenuRapido->hide();
    EXPECT_EQ(StatoCAD.ListaEntita[1]->MarcaSelezione, 1);
    EXPECT_EQ(StatoCAD.ContatoreSelezionati, 1);
    EXPECT_EQ(Finestra->Messaggio->count(), prima);
}

TEST_F(ComandiSelezioneTest, ClicSceglieUnEntitaOAprePoiChiudeLaFinestra) {
    Linee(3); // y = 10, 20, 30, from x = 10 to 30
    Clic(20, 10);
    EXPECT_EQ(Righe().last(), "Trovato: 1");
    EXPECT_EQ(StatoCAD.ListaEntita[0]->MarcaSelezione, 1);
    EXPECT_EQ(StatoCAD.ContatoreSelezionati, 1);

    // A click on nothing opens a window; the button may be released in between.
    Clic(50, 5);
    EXPECT_EQ(Righe().last(), "Inserire il secondo punto");
    EXPECT_EQ(StatoCAD.StatoComando.Passo, 1);
    QTest::mouseMove(Finestra->Disegno, Pixel(40, 15));
    // Dragged leftwards over the lines' middle: crossing finds the two lines it cuts, of
    // which one is already selected.
    Clic(15, 25);
    EXPECT_EQ(Righe().last(), "Trovati: 1");
    EXPECT_EQ(StatoCAD.ListaEntita[1]->MarcaSelezione, 1);
    EXPECT_EQ(StatoCAD.ListaEntita[2]->MarcaSelezione, 0);
    EXPECT_EQ(StatoCAD.ContatoreSelezionati, 2);
    EXPECT_EQ(StatoCAD.StatoComando.Passo, 0);
    EXPECT_EQ(StatoCAD.StatoComando.Comando, 0);
}

TEST_F(ComandiSelezioneTest, FinestraVersoDestraSoloDentroVersoSinistraAncheTagliate) {
    const struct {
        double X1, Y1, X2, Y2;
        int Trovati;
    } casi[] = {
        {15, 5, 50, 35, 0},  // to the right: no line lies wholly inside
        {50, 5, 15, 35, 3},  // to the left: crossing, every line cut
        {5, 5, 50, 25, 2},   // to the right around two whole lines
        {5, 25, 50, 5, 2},   // upwards: the vertical direction does not matter
        {50, 15, 40, 25, 0}, // to the left but touching nothing
    };
    Linee(3);
    for (const auto& caso : casi) {
        Menu("ModificaSelezioneFinestra");
        Digita(QStringLiteral("%1,%2").arg(caso.X1).arg(caso.Y1));
        EXPECT_EQ(Righe().last(), "Inserire il secondo punto");
        Digita(QStringLiteral("%1,%2").arg(caso.X2).arg(caso.Y2));
        EXPECT_EQ(Righe().last(), QStringLiteral("Trovati: %1").arg(caso.Trovati)) << caso.X1;
        EXPECT_EQ(StatoCAD.ContatoreSelezionati, caso.Trovati);
        EXPECT_EQ(StatoCAD.StatoComando.Comando, 111); // the phase goes on
        Clic(100, 100, Qt::RightButton);
        EXPECT_EQ(StatoCAD.StatoComando.Comando, 0);
        Menu("ModificaDeselezionaTutto");
    }
    // A typed pick on a line, north first: one found, the phase still waiting.
    StatoCAD.OrdineCoordinate = 1;
    Menu("ModificaSelezioneFinestra");
    EXPECT_EQ(Righe().last(), "SELEZIONE FINESTRA: Inserire il primo punto (n,e)");
    Digita("20,25,quota");
    EXPECT_EQ(Righe().last(), "Trovato: 1");
    EXPECT_EQ(StatoCAD.ListaEntita[1]->MarcaSelezione, 1);
    EXPECT_EQ(StatoCAD.StatoComando.Passo, 0);
}

TEST_F(ComandiSelezioneTest, IlRettangoloElasticoScompareAlSecondoAngolo) {
    Linee(1);
    RigeneraDisegno(true);
    const QImage prima = StatoCAD.ImmagineDisegno.copy();
    Clic(50, 50);
    QTest::mouseMove(Finestra->Disegno, Pixel(80, 70));
    QTest::mouseMove(Finestra->Disegno, Pixel(90, 80));
    // The rectangle of the last position is on the image, the one before is gone.
    EXPECT_NE(StatoCAD.ImmagineDisegno.pixelColor(Pixel(70, 80)), QColor(Qt::black));
    EXPECT_EQ(StatoCAD.ImmagineDisegno.pixelColor(Pixel(65, 70)), QColor(Qt::black));
    Clic(90, 80);
    EXPECT_EQ(Righe().last(), "Trovati: 0");
    EXPECT_EQ(StatoCAD.ImmagineDisegno, prima);
}

TEST_F(ComandiSelezioneTest, GliElenchiMostranoIValoriComuniDellaSelezioneEPoiQuelliDiPrima) {
    Linee(2);
    StatoCAD.ListaEntita[0]->Colore = 0x0000FF; // red
    StatoCAD.ListaEntita[1]->Colore = 0x0000FF;
    Finestra->ElencoColori->setCurrentIndex(4);
    Finestra->ElencoTipoLinea->setCurrentIndex(2);
    Clic(20, 10);
    EXPECT_EQ(Finestra->ElencoColori->currentIndex(), 2);    // "Rosso"
    EXPECT_EQ(Finestra->ElencoTipoLinea->currentIndex(), 0); // by layer
    EXPECT_EQ(Finestra->ElencoLayer->currentIndex(), 0);
    StatoCAD.ListaEntita[1]->Colore = 0x123456; // a colour the list lacks
    Clic(20, 20);
    EXPECT_EQ(Finestra->ElencoColori->currentIndex(), -1); // the two colours differ
    Menu("ModificaDeselezionaTutto");
    EXPECT_EQ(Finestra->ElencoColori->currentIndex(), 4);
    EXPECT_EQ(Finestra->ElencoTipoLinea->currentIndex(), 2);

    // A colour not in the list is added before the chooser and shown.
    Clic(20, 20);
    const int aggiunto = Finestra->ElencoColori->count() - 2;
    EXPECT_EQ(Finestra->ElencoColori->currentIndex(), aggiunto);
    EXPECT_EQ(Finestra->ElencoColori->itemData(aggiunto).toString(), "86-52-18");
    EXPECT_EQ(Finestra->ElencoColori->itemText(aggiunto + 1), "Seleziona colore...");
}

TEST_F(ComandiSelezioneTest, LaFineDellaFaseTogliePerSempreIlRettangoloTrasparente) {
    enum Fine { Destro, Esc, AngoloDigitato };
    for (const Fine fine : {Destro, Esc, AngoloDigitato}) {
        StatoCAD.ListaEntita.clear();
        StatoCAD.ContatoreEntita = StatoCAD.ContatoreSelezionati = 0;
        StatoCAD.SelezioneTrasparente = true;
        Linee(1);
        RigeneraDisegno(true);
        Menu("ModificaCancella");
        Seleziona({0});
        Clic(50, 50);
        QTest::mouseMove(Finestra->Disegno, Pixel(80, 70));
        EXPECT_NE(StatoCAD.ImmagineDisegno.pixelColor(Pixel(65, 60)), QColor(Qt::black));
        if (fine == Destro)
            Clic(90, 90, Qt::RightButton);
        else if (fine == Esc)
            QTest::keyClick(Finestra->Comando, Qt::Key_Escape);
        else
            Digita("80,70");
        // Whatever came after, the drawing under the rectangle is the drawing as it is now.
        QTest::mouseMove(Finestra->Disegno, Pixel(85, 75));
        EXPECT_EQ(StatoCAD.ImmagineDisegno.pixelColor(Pixel(65, 60)), QColor(Qt::black)) << fine;
        const bool cancellata = fine != AngoloDigitato;
        EXPECT_EQ(StatoCAD.ImmagineDisegno.pixelColor(Pixel(20, 10)) == QColor(Qt::black),
                  cancellata)
            << fine;
        EXPECT_EQ(StatoCAD.ListaEntita.empty(), cancellata) << fine;
        AnnullaComando();
    }
}

TEST_F(ComandiSelezioneTest, EscSulDisegnoInattivoChiudeLaFinestraAperta) {
    Linee(1);
    for (const bool trasparente : {false, true}) {
        StatoCAD.SelezioneTrasparente = trasparente;
        RigeneraDisegno(true);
        const QImage prima = StatoCAD.ImmagineDisegno.copy();
        Clic(50, 50);
        QTest::mouseMove(Finestra->Disegno, Pixel(80, 70));
        QTest::keyClick(Finestra->Comando, Qt::Key_Escape);
        EXPECT_EQ(StatoCAD.StatoComando.Passo, 0) << trasparente;
        EXPECT_EQ(Righe().last(), "Deselezionati: 0");
        // Moving on draws no rectangle any more.
        QTest::mouseMove(Finestra->Disegno, Pixel(90, 80));
        EXPECT_EQ(StatoCAD.ImmagineDisegno, prima) << trasparente;
    }
}

TEST_F(ComandiSelezioneTest, UnComandoAvviatoAFinestraApertaNonRimetteIlDisegnoDiPrima) {
    // A window opened on the idle drawing, then a command started from the keyboard or a
    // menu instead of the second corner: the drawing is the drawing as that command left it.
    enum Avvio { TastoCanc, MenuCancella, MenuLinea };
    for (const Avvio avvio : {TastoCanc, MenuCancella, MenuLinea}) {
        StatoCAD.ListaEntita.clear();
        StatoCAD.ContatoreEntita = StatoCAD.ContatoreSelezionati = 0;
        StatoCAD.SelezioneTrasparente = true;
        Linee(2);
        RigeneraDisegno(true);
        Seleziona({0});
        Clic(50, 50);
        QTest::mouseMove(Finestra->Disegno, Pixel(80, 70));
        EXPECT_NE(StatoCAD.ImmagineDisegno.pixelColor(Pixel(65, 60)), QColor(Qt::black));
        if (avvio == TastoCanc)
            QTest::keyClick(Finestra->Comando, Qt::Key_Delete);
        else
            Menu(avvio == MenuCancella ? "ModificaCancella" : "DisegnaLinea");
        const bool cancellata = avvio != MenuLinea;
        EXPECT_EQ(StatoCAD.ListaEntita.size(), cancellata ? 1u : 2u) << avvio;
        // Neither a move nor a click brings back the erased line or the rectangle.
        QTest::mouseMove(Finestra->Disegno, Pixel(85, 75));
        EXPECT_EQ(StatoCAD.ImmagineDisegno.pixelColor(Pixel(65, 60)), QColor(Qt::black)) << avvio;
        EXPECT_EQ(StatoCAD.ImmagineDisegno.pixelColor(Pixel(20, 10)) == QColor(Qt::black),
                  cancellata)
            << avvio;
        AnnullaComando();
        Clic(85, 75, Qt::RightButton);
        EXPECT_EQ(StatoCAD.ImmagineDisegno.pixelColor(Pixel(20, 10)) == QColor(Qt::black),
                  cancellata)
            << avvio;
        Finestra->MenuRapido->hide();
    }
}

TEST_F(ComandiSelezioneTest, UnaRotellaAFinestraApertaNonLasciaRettangoliNeDisegniVecchi) {
    Linee(1);
    // The transparent rectangle or the inverted one; the window ended by the second corner,
    // the right button or another command, at once (the wheel leaves the pointer where it
    // was) or after a move.
    enum Fine { Angolo, Destro, AltroComando };
    for (const bool trasparente : {true, false})
        for (const bool muovi : {false, true})
            for (const Fine fine : {Angolo, Destro, AltroComando}) {
                StatoCAD.SelezioneTrasparente = trasparente;
                StatoCAD.ScalaVista = 0.5;
                RigeneraDisegno(true);
                Clic(50, 50);
                QTest::mouseMove(Finestra->Disegno, Pixel(80, 70));
                const QPoint sotto = Pixel(80, 70);
                QWheelEvent avanti(QPointF(sotto), QPointF(Finestra->Disegno->mapToGlobal(sotto)),
                                   QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                                   Qt::NoScrollPhase, false);
                QApplication::sendEvent(Finestra->Disegno, &avanti);
                if (muovi)
                    QTest::mouseMove(Finestra->Disegno, Pixel(85, 75));
                if (fine == AltroComando) {
                    Menu("DisegnaLinea");
                    QTest::mouseMove(Finestra->Disegno, Pixel(90, 80));
                } else {
                    QTest::mouseClick(Finestra->Disegno,
                                      fine == Angolo ? Qt::LeftButton : Qt::RightButton, {},
                                      Pixel(90, 80));
                }
                EXPECT_EQ(StatoCAD.StatoComando.Passo, 0);
                // The drawing shown is the zoomed one, with no rectangle left on it.
                const QImage dopo = StatoCAD.ImmagineDisegno.copy();
                RigeneraDisegno(true);
                EXPECT_EQ(dopo, StatoCAD.ImmagineDisegno) << trasparente << muovi << fine;
                AnnullaComando();
            }
}

TEST_F(ComandiSelezioneTest, LAnnullamentoDiUnaGrandeCancellazioneNonRidisegnaLaBarraAOgniRecord) {
    // Painting the gauge once per record put back made the undo of a large erase last
    // seconds; it shows its progress in steps.
    constexpr int Quante = 5000;
    Linee(Quante);
    Menu("ModificaSelezionaTutto");
    QTest::keyClick(Finestra->Comando, Qt::Key_Delete);
    ASSERT_TRUE(StatoCAD.ListaEntita.empty());
    ContaDisegni conta;
    Finestra->Barra->installEventFilter(&conta);
    Menu("ModificaAnnulla");
    Finestra->Barra->removeEventFilter(&conta);
    EXPECT_EQ(StatoCAD.ListaEntita.size(), static_cast<size_t>(Quante));
    EXPECT_EQ(StatoCAD.ContatoreEntita, Quante);
    EXPECT_GT(conta.Disegni, 0);
    EXPECT_LT(conta.Disegni, 50);
}
