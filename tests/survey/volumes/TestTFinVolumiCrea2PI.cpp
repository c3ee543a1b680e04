// The two dialogs of the design planes that gather input only, over the real main window,
// offscreen: the two-planes dialog (on top at the corner, its points picked in the drawing
// with the node snap, the slope checked, "Salva dati" kept) and the plane-from-perimeter
// dialog (its six choices and sketch). Neither changes a table of the job.
#include "survey/volumes/TFinPianoPerimetro.h"
#include "survey/volumes/TFinVolumiCrea2PI.h"

#include "foundation/CADFunzioni.h"
#include "foundation/CADGlobali.h"
#include "platform/FileIni.h"
#include "platform/InterfacciaScriptata.h"
#include "platform/Percorsi.h"
#include "platform/Tabella.h"
#include "support/Ambiente.h"
#include "support/Dialoghi.h"
#include "support/FinestraDiProva.h"
#include "survey/jobs/FunzioniDBase.h"
#include "survey/jobs/VELFunzioni.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>

namespace {

// Checks that the two-planes dialog and the plane-from-perimeter dialog collect input and leave
// the job alone. SetUp builds a job of three drawn points and keeps the bytes of its four tables
// in Prima; TabelleIntatte compares the files with them after a test has acted. Apri opens the
// two-planes dialog from the menu and returns the live window, which is not modal, so tests click
// in the drawing while it stays up. The perimeter dialog is modal, and is handled by a callback
// registered before the menu call.
const char* const EstensioniDuePiani[] = {".vew", ".vet", ".vec", ".vef"};

class DuePianiSullaFinestra : public TestComandiSulDisegno {
  protected:
    void SetUp() override {
        TestComandiSulDisegno::SetUp();
        ImpostaInterfaccia(&Ui);
        ImpostaLavoroCorrente("PIANI");
        // The job is built before the tables are read into Prima, so the reference already holds
        // the three points.
        Lavoro();
        // Node snap: a click near a drawn point takes the point's own coordinates.
        StatoCAD.ModiOsnap = 1;
        // The picks below click 0.2 away from a point on each axis and count on this aperture to
        // reach it.
        StatoCAD.AperturaOsnap = 6;
        for (const char* e : EstensioniDuePiani)
            Prima[e] = ContenutoFile(File(e));
        Ui.Messaggi.clear();
    }
    void TearDown() override {
        if (TFinVolumiCrea2PI* d = FinestraCreaDuePiani())
            d->close();
        // Closing the dialog only schedules its deletion. The pending deletion is carried out
        // here, while the interface and the main window are still there.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Ui is a member of this fixture, so the program must not keep pointing at it once the
        // test is over.
        ImpostaInterfaccia(nullptr);
        TestComandiSulDisegno::TearDown();
    }
    static QString File(const char* estensione) {
        return RisolviPercorso(GlobaliLavoro.CartellaLavori + "PIANI" + estensione);
    }
    // P1 (10, 10) and P2 (40, 10) at 100, P3 (25, 30) at 101.
    static void Lavoro() {
        // The triangles, contours and info tables are created and left empty, so that
        // TabelleIntatte has four real files to compare.
        for (const auto& [tabella, e] : {std::pair{"PUNTI", ".vew"},
                                         {"TRIANGOLI", ".vet"},
                                         {"CONTORNI", ".vec"},
                                         {"INFO", ".vef"}})
            ASSERT_EQ(CreaTabellaDaStruct(tabella, File(e)), 0);
        Tabella t;
        ASSERT_TRUE(t.Apri(File(".vew")));
        const std::tuple<const char*, double, double, double> punti[] = {
            {"P1", 10, 10, 100}, {"P2", 40, 10, 100}, {"P3", 25, 30, 101}};
        // Only the first model, QUOTA1, is given heights, and so the dialog's list of models has a
        // single entry.
        for (const auto& [nome, est, nord, quota] : punti) {
            const int r = t.Aggiungi();
            t.ScriviTesto(r, "NUM", nome);
            t.ScriviReale(r, "EST", est);
            t.ScriviReale(r, "NORD", nord);
            t.ScriviReale(r, "QUOTA1", quota);
        }
        ASSERT_TRUE(t.Chiudi());
    }
    TFinVolumiCrea2PI* Apri() {
        Menu("VolumiCrea2PianiIncl");
        QApplication::processEvents();
        // Cleared after the opening, so Testi() holds just what the test's own actions cause. A
        // test about the opening's messages has to call Menu directly.
        Ui.Messaggi.clear();
        return FinestraCreaDuePiani();
    }
    QStringList Testi() const {
        QStringList testi;
        for (const auto& m : Ui.Messaggi)
            testi.append(m.Testo);
        return testi;
    }
    void TabelleIntatte() {
        // Compared byte by byte, so a rewrite that changed nothing but a header would be noticed
        // too.
        for (const char* e : EstensioniDuePiani)
            EXPECT_EQ(ContenutoFile(File(e)), Prima[e]) << e;
    }

    InterfacciaScriptata Ui;
    QMap<QString, QByteArray> Prima;
};

} // namespace

TEST_F(DuePianiSullaFinestra, SiApreInAltoASinistraSopraIlDisegnoSenzaBloccarlo) {
    TFinVolumiCrea2PI* d = Apri();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->windowTitle(), "Volumi - Crea strato da 2 piani");
    EXPECT_TRUE(d->isVisible());
    EXPECT_FALSE(d->isModal());
    EXPECT_TRUE(d->windowFlags() & Qt::WindowStaysOnTopHint);
    // The available geometry leaves out desktop panels, so the corner meant is the first usable
    // one of the dialog's own screen.
    EXPECT_EQ(d->pos(), d->screen()->availableGeometry().topLeft());
    EXPECT_EQ(d->ElencoStrati->count(), 1);
    EXPECT_EQ(d->ElencoStrati->currentIndex(), 0);
    EXPECT_EQ(d->CbPendenza->text(), "0.00");
    EXPECT_EQ(d->SBSelPuntoA->toolTip(), "Selezione grafica punto A");
    EXPECT_EQ(d->SBSelPuntoB->toolTip(), "Selezione grafica punto B");
    EXPECT_TRUE(d->CBSalvaDati->isChecked());
    // The menu again brings the same dialog forward.
    EXPECT_EQ(Apri(), d);
}

TEST_F(DuePianiSullaFinestra, LePreseRiempionoIlPuntoDelPassoEFinisconoConUnClic) {
    TFinVolumiCrea2PI* d = Apri();
    ASSERT_NE(d, nullptr);
    // Each pick: the click near the drawn point, the field of its own step only.
    const struct {
        QToolButton* pulsante;
        double x, y;
        QString a, b;
    } casi[] = {{d->SBSelPuntoA, 10.2, 9.8, "P1", ""},
                {d->SBSelPuntoB, 39.8, 10.2, "P1", "P2"},
                {d->SBSelPuntoA, 25.2, 29.8, "P3", "P2"}};
    for (const auto& caso : casi) {
        caso.pulsante->click();
        // The button starts the pick command and a single click ends it, which brings the command
        // back to 0. Nothing needs to be cancelled between picks.
        EXPECT_EQ(StatoComando.Comando, ComandoPuntiDuePiani);
        Clic(caso.x, caso.y);
        EXPECT_EQ(d->EdNomePtA->text(), caso.a);
        EXPECT_EQ(d->EdNomePtB->text(), caso.b);
        EXPECT_EQ(StatoComando.Comando, 0);
    }
    EXPECT_TRUE(Testi().isEmpty()) << Testi().join('|').toStdString();
    TabelleIntatte();
}

TEST_F(DuePianiSullaFinestra, NessunPuntoNelClicOTastoDestro) {
    TFinVolumiCrea2PI* d = Apri();
    ASSERT_NE(d, nullptr);
    // A name already in the field, to show that a failed pick does not wipe it.
    d->EdNomePtA->setText("P9");
    d->SBSelPuntoA->click();
    // Far from the three points, the nearest being P3 at (25, 30), so the snap finds nothing.
    Clic(70, 60);
    // The world position of the pixel clicked (the plan drawing framed the points).
    const QPoint pixel = Pixel(70, 60);
    // A click falls on a whole pixel, whose world position is not exactly (70, 60). The expected
    // text is therefore computed back from the pixel, with four decimals as in the message.
    EXPECT_EQ(Testi(), QStringList{"Attenzione: impossibile trovare il punto\n(" +
                                   QString::number(ConvertiXMondo(pixel.x()), 'f', 4) + "," +
                                   QString::number(ConvertiYMondo(pixel.y()), 'f', 4) + ")"});
    EXPECT_EQ(d->EdNomePtA->text(), "P9");
    EXPECT_EQ(StatoComando.Comando, 0);

    d->SBSelPuntoB->click();
    // A right click cancels even though it falls exactly on P1: field B stays empty and no "point
    // not found" message is given.
    Clic(10, 10, Qt::RightButton);
    EXPECT_EQ(StatoComando.Comando, 0);
    EXPECT_EQ(Ui.Righe.last(), "Comando annullato!");
    EXPECT_TRUE(d->EdNomePtB->text().isEmpty());
    EXPECT_EQ(Ui.CursoreDisegno, 1);
}

TEST_F(DuePianiSullaFinestra, OkControllaLaPendenzaESalvaSoloLaScelta) {
    const struct {
        const char* pendenza;
        bool salva;
        // Letters and an empty field are refused with a message, while spaces around a number are
        // accepted. In each case the dialog closes and the "Salva dati" choice is stored.
        QStringList messaggi;
    } casi[] = {{"abc", false, {"Attenzione: la pendenza non è corretta"}},
                {" 2.5 ", true, {}},
                {"", false, {"Attenzione: la pendenza non è corretta"}}};
    for (const auto& caso : casi) {
        TFinVolumiCrea2PI* d = Apri();
        ASSERT_NE(d, nullptr);
        d->CbPendenza->setText(QString::fromUtf8(caso.pendenza));
        d->CBSalvaDati->setChecked(caso.salva);
        d->OkButton->click();
        // The deletion scheduled by the closing has to be carried out before FinestraCreaDuePiani
        // can return null, and before the next turn opens a new dialog.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(FinestraCreaDuePiani(), nullptr);
        EXPECT_EQ(Testi(), caso.messaggi) << caso.pendenza;
        // The default is the opposite of the value expected, so a missing key cannot pass for a
        // saved one.
        EXPECT_EQ(
            FileIni(FileImpostazioniRilievo()).LeggiBooleano("VOLUMI", "SalvaDati", !caso.salva),
            caso.salva);
        TabelleIntatte();
    }
}

TEST_F(DuePianiSullaFinestra, PendenzaNonNumericaAllUscitaDalCampo) {
    TFinVolumiCrea2PI* d = Apri();
    ASSERT_NE(d, nullptr);
    d->CbPendenza->setText("x1");
    // Called directly, as when the field loses focus. Its wording differs from the one Ok uses for
    // the same field, and a negative slope is accepted.
    EXPECT_FALSE(d->CbPendenzaExit());
    EXPECT_EQ(Testi(), QStringList{"Attenzione: il dislivello non è corretto"});
    d->CbPendenza->setText("-1.5");
    EXPECT_TRUE(d->CbPendenzaExit());
}

TEST_F(DuePianiSullaFinestra, PianoDaPerimetroOffreLeSceltaENonCambiaNulla) {
    // The confirming and the cancelling button are both tried, because neither may change a table.
    for (const char* pulsante : {"BtConferma", "BtCancella"}) {
        // Filled by the callback while Menu is still running the modal dialog, and checked after
        // it returns. The starting values are wrong on purpose, so a dialog that never opened
        // fails.
        QStringList voci;
        int scelta = -1;
        QSize figura;
        bool modale = false;
        QuandoAperto<TFinPianoPerimetro>([&](TFinPianoPerimetro& d) {
            modale = d.isModal();
            EXPECT_EQ(d.windowTitle(), "Volumi - Crea piano da perimetro");
            EXPECT_EQ(d.RgPianoPerimetro->title(), "Crea piano da perimetro impostando");
            for (QAbstractButton* b : d.SceltePianoPerimetro->buttons())
                voci << b->text();
            // Read before the choice is changed to 4 below.
            scelta = d.SceltePianoPerimetro->checkedId();
            figura = d.ImgFigura->pixmap().size();
            EXPECT_EQ(d.BtConferma->text(), "Conferma");
            EXPECT_EQ(d.BtCancella->text(), "Indietro");
            d.SceltePianoPerimetro->button(4)->setChecked(true);
            d.findChild<QPushButton*>(pulsante)->click();
        });
        Menu("VolumiPianoPerimetro");
        EXPECT_TRUE(modale);
        EXPECT_EQ(voci, (QStringList{"Le quote esistenti", "La quota più bassa esistente",
                                     "La quota più alta esistente", "La quota media",
                                     "Una quota utente", "Una quota selezionando un punto"}));
        // This holds on the second turn too, although the first was confirmed with choice 4: the
        // dialog starts again from the first one.
        EXPECT_EQ(scelta, 0);
        EXPECT_EQ(figura, QSize(256, 256));
        TabelleIntatte();
    }
}

TEST_F(DuePianiSullaFinestra, SenzaLavoroCorrenteNessunDialogo) {
    // A name of "?" means that there is no current job. Menu is used instead of Apri, which would
    // clear the very message expected here.
    GlobaliLavoro.NomeLavoro = "?";
    Menu("VolumiCrea2PianiIncl");
    EXPECT_EQ(FinestraCreaDuePiani(), nullptr);
    EXPECT_EQ(Testi(), QStringList{"Nessun lavoro corrente: aprire o creare un lavoro"});
}
