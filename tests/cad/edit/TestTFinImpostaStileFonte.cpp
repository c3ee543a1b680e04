// "Stile Del Testo" through the main window (command 505): a style added and listed, the
// refusals of the new/modify dialog, "Modifica" keeping its name, OK and "Annulla" on the
// current style, undo of the table, and a .fnt of our own loaded once.
#include "cad/edit/TFinImpostaStileFonte.h"
#include "foundation/CADGlobali.h"
#include "platform/FileIni.h"
#include "platform/Interfaccia.h"
#include "shell/CADCommandi.h"
#include "support/Dialoghi.h"
#include "support/FinestraDiProva.h"
#include "support/ProgrammiEsterni.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Drives the text style dialogs through their widgets and checks what they leave in StatoCAD and
// CAD.INI. A test queues an action with Al, then runs command 505 or clicks the button that opens
// the dialog. Actions nest: the one for the style list queues the one for the new/modify dialog
// before clicking. Locals captured by reference carry texts and counts out of the dialogs, to be
// checked once the command has returned. SetUp fixes the system fonts and the font of style 0,
// because the tests compare font rows and stored font codes as plain numbers.
class FinestraStileTest : public TestComandiSulDisegno {
  protected:
    void SetUp() override {
        TestComandiSulDisegno::SetUp();
        StatoCAD.FontiSistema = QStringList({"ALFA", "BETA"});
        // A system font is stored as minus its position counted from one: -1 is ALFA (row 0), -2
        // is BETA (row 1).
        StatoCAD.ListaStili[0]->Fonte = -1;
    }

    // Call it before the click or command that opens the dialog, because the action runs while
    // that call is still in progress. The predicate matches on T, which is what makes the
    // static_cast valid.
    template <class T> static void Al(std::function<void(T*)> azione) {
        QuandoAppareDialogo([](QWidget* d) { return qobject_cast<T*>(d) != nullptr; },
                            [azione](QWidget* d) { azione(static_cast<T*>(d)); });
    }

    // Fills the new/modify dialog and presses OK; the message it gave when one is awaited.
    static QString Compila(TFinNuovoModificaStile* d, const QString& nome, int fonteWin,
                           const QString& altezza, const QString& larghezza,
                           bool messaggioAtteso = true) {
        d->Nome->setText(nome);
        // A negative row leaves the font as the dialog already has it.
        if (fonteWin >= 0) {
            // Clicked, as the user chooses it: the other list's choice goes.
            QListWidget* elenco = d->ElencoFontiWin;
            QTest::mouseClick(elenco->viewport(), Qt::LeftButton, {},
                              elenco->visualItemRect(elenco->item(fonteWin)).center());
            // Without this check a click that missed the row would surface only later, as a wrong
            // font in the style.
            EXPECT_EQ(elenco->currentRow(), fonteWin);
        }
        d->Altezza->setText(altezza);
        d->Larghezza->setText(larghezza);
        // Filled during the click below, so the answer has to be queued first. It stays empty when
        // no message is awaited.
        QString messaggio;
        if (messaggioAtteso)
            RispondiAlMessaggio(IDOK, &messaggio);
        d->OkButton->click();
        return messaggio;
    }
};

} // namespace

TEST_F(FinestraStileTest, AggiungiRifiutiModificaEOk) {
    QStringList messaggi;
    QString riga, intestazione;
    Al<TFinImpostaStileFonte>([&](TFinImpostaStileFonte* g) {
        intestazione = g->Intestazione->text();
        Al<TFinNuovoModificaStile>([&](TFinNuovoModificaStile* d) {
            // Each tuple breaks one rule, and the same dialog has to stay open through all five
            // refusals for the sixth, valid attempt to work. The lower case "standard" is refused
            // because names are compared without regard to case.
            for (const auto& [nome, altezza, larghezza] :
                 {std::tuple{"standard", "0", "1"}, std::tuple{"  ", "0", "1"},
                  std::tuple{"titoli", "0", "0"}, std::tuple{"titoli", "-1", "1"},
                  std::tuple{"titoli", "x", "1"}})
                messaggi << Compila(d, nome, 1, altezza, larghezza);
            Compila(d, "titoli", 1, "2.5", "0.8", false);
        });
        g->AggiungiButton->click();
        // Read before the style is modified, so it shows height 2.5 and width 0.8 although the
        // stored height ends up 0.
        riga = g->ElencoStili->item(1)->text();
        // Modified with its own name: accepted, and the combo goes to [TESTO] Default.
        g->ElencoStili->setCurrentRow(1);
        // The name differs from TITOLI in nothing, so the duplicate check has to skip the style
        // being edited. Height 0 is accepted here, while -1 was refused above.
        Al<TFinNuovoModificaStile>([&](TFinNuovoModificaStile* d) {
            d->CBFontPredefinito->setCurrentIndex(1);
            messaggi << Compila(d, "TITOLI", -1, "0", "1", false);
        });
        g->ModificaButton->click();
        g->OkButton->click();
    });
    EseguiComando(505);
    // Five refusals in the order of the tuples, then the empty text of the accepted change.
    EXPECT_EQ(messaggi, QStringList({"Questo stile esiste gia'. Usare un altro nome",
                                     "Nome non valido. Usare un altro nome",
                                     "Il fattore di larghezza deve essere maggiore di zero",
                                     "L'altezza del testo deve essere maggiore di zero",
                                     "L'altezza del testo non e' corretta", ""}));
    EXPECT_EQ(riga, "TITOLI     BETA                     2.5000     0.8000");
    EXPECT_EQ(intestazione, "Stile      Font                    Altezza  Larghezza");
    ASSERT_EQ(StatoCAD.ListaStili.size(), 2u);
    EXPECT_EQ(StatoCAD.ListaStili[1]->Altezza, 0);
    // Row 1 was clicked when the style was added and the change passed no row, so the code is
    // still that of BETA, -(1 + 1) = -2.
    EXPECT_EQ(StatoCAD.ListaStili[1]->Fonte, -2);
    EXPECT_EQ(StatoCAD.StileTestoCorrente, 1);
    EXPECT_EQ(FileIni(Cartella + "CAD.INI").LeggiTesto("TESTO", "Default", ""), "BETA");
    // A single undo takes back both the addition and the change, leaving only the first style.
    EseguiComando(120);
    EXPECT_EQ(StatoCAD.ListaStili.size(), 1u);
}

TEST_F(FinestraStileTest, AnnullaTieneLoStileNonLaScelta) {
    Al<TFinImpostaStileFonte>([&](TFinImpostaStileFonte* g) {
        Al<TFinNuovoModificaStile>([&](TFinNuovoModificaStile* d) {
            // Neither list chosen: no font for the style.
            d->ElencoFontiWin->clearSelection();
            d->ElencoFontiVetto->clearSelection();
            // This click must be refused with the dialog still open, since the next line fills in
            // the same dialog again, this time with font row 0.
            EXPECT_FALSE(Compila(d, "NUOVO", -1, "0", "1").isEmpty());
            Compila(d, "NUOVO", 0, "0", "1", false);
        });
        g->AggiungiButton->click();
        // Row 1 is selected before cancelling so that the current style staying at 0 proves the
        // choice was dropped.
        g->ElencoStili->setCurrentRow(1);
        g->AnnullaButton->click();
    });
    EseguiComando(505);
    EXPECT_EQ(StatoCAD.ListaStili.size(), 2u);
    EXPECT_EQ(StatoCAD.StileTestoCorrente, 0);
}

TEST_F(FinestraStileTest, FonteCaricataUnaVoltaEGuastaNonAggiunta) {
    const QString buona = Cartella + "Nostra.fnt";
    const QString guasta = Cartella + "guasta.fnt";
    // The QFile of each turn is destroyed at its end, which flushes and closes the file before a
    // dialog reads it.
    for (const auto& [file, testo] :
         {std::pair{buona, QByteArray("*0,4,prova\n6,2\n*065,2,A\n010,0\n")},
          std::pair{guasta, QByteArray("*0,4,prova\n6,2\n*65,1,A\n1,20,0\n")}}) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(testo);
    }
    QString messaggio;
    QList<int> fonti;
    Al<TFinImpostaStileFonte>([&](TFinImpostaStileFonte* g) {
        Al<TFinNuovoModificaStile>([&](TFinNuovoModificaStile* d) {
            // The damaged file goes first: the count after it must equal the starting one, which
            // separates its effect from that of the good file.
            ScegliFileNelProssimoDialogo(guasta);
            d->CaricaButton->click();
            fonti << d->ElencoFontiVetto->count();
            ScegliFileNelProssimoDialogo(buona);
            d->CaricaButton->click();
            fonti << d->ElencoFontiVetto->count();
            ScegliFileNelProssimoDialogo(buona);
            // Only the second load of the good file has a message awaited, the one saying that the
            // font is already there.
            RispondiAlMessaggio(IDOK, &messaggio);
            d->CaricaButton->click();
            fonti << d->ElencoFontiVetto->count();
            d->AnnullaButton->click();
        });
        g->AggiungiButton->click();
        g->AnnullaButton->click();
    });
    // Taken before the command, so the expected counts (n, n + 1, n + 1) start from the fonts
    // present before any load.
    const size_t prima = StatoCAD.ListaFonti.size();
    EseguiComando(505);
    EXPECT_EQ(fonti, QList<int>({int(prima), int(prima) + 1, int(prima) + 1}));
    EXPECT_EQ(messaggio, QString("La fonte %1 e' gia' caricata").arg(buona));
    // The path keeps its case on Linux.
    EXPECT_EQ(StatoCAD.FileFonte, buona);
}

// A new style and the default-font box start on the font CAD.INI names (ARIAL) as the system
// draws it, never on the first family of the list. A style read from another program's
// drawing keeps its font's name through a change of height; a font chosen here replaces it.
TEST_F(FinestraStileTest, FontePredefinitaENomeDellaFonteDelDisegno) {
    // Asks fontconfig which family stands in for Arial on this machine, since the name can differ
    // from one system to another.
    const QString arial = EseguiEsterno("fc-match", {"-f", "%{family[0]}", "Arial"}).trimmed();
    if (arial.isEmpty())
        GTEST_SKIP() << "fc-match (fontconfig) non installato: ./zov lo installa";
    // The family goes third, at row 2, so a dialog that merely proposed the first row would fail
    // the test.
    StatoCAD.FontiSistema = QStringList({"ALFA", "BETA", arial});
    // Read again after both commands, so the test relies on entry 0 remaining the same object
    // while it is edited.
    InfoStile& standard = *StatoCAD.ListaStili[0];
    // Code -3 is row 2, the family found above, while the name is the one a drawing would have
    // carried.
    standard.Fonte = -3;
    standard.NomeFonte = "arial.ttf";
    int proposta = -1;
    QString predefinita, predefinitaNuovo;
    Al<TFinImpostaStileFonte>([&](TFinImpostaStileFonte* g) {
        Al<TFinNuovoModificaStile>([&](TFinNuovoModificaStile* d) {
            proposta = d->ElencoFontiWin->currentRow();
            predefinitaNuovo = d->CBFontPredefinito->currentText();
            d->AnnullaButton->click();
        });
        g->AggiungiButton->click();
        g->ElencoStili->setCurrentRow(0);
        Al<TFinNuovoModificaStile>([&](TFinNuovoModificaStile* d) {
            predefinita = d->CBFontPredefinito->currentText();
            // Row -1 touches no font, so only the height changes and both the code and the font
            // name must survive.
            Compila(d, "STANDARD", -1, "2", "1", false);
        });
        g->ModificaButton->click();
        g->OkButton->click();
    });
    EseguiComando(505);
    EXPECT_EQ(proposta, 2);
    EXPECT_EQ(predefinitaNuovo, arial);
    EXPECT_EQ(predefinita, arial);
    EXPECT_EQ(standard.Altezza, 2);
    EXPECT_EQ(standard.Fonte, -3);
    EXPECT_EQ(standard.NomeFonte, "arial.ttf");

    Al<TFinImpostaStileFonte>([&](TFinImpostaStileFonte* g) {
        g->ElencoStili->setCurrentRow(0);
        Al<TFinNuovoModificaStile>(
            [&](TFinNuovoModificaStile* d) { Compila(d, "STANDARD", 1, "2", "1", false); });
        g->ModificaButton->click();
        g->OkButton->click();
    });
    EseguiComando(505);
    // Choosing row 1 gives code -2 and must also clear the old name, which would otherwise
    // contradict the code.
    EXPECT_EQ(standard.Fonte, -2);
    EXPECT_TRUE(standard.NomeFonte.isEmpty());
}
