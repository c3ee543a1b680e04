// "Stile Punto", "Unita' Di Misura" and "Stile Tratteggio" driven through their widgets in
// the main window: sizes, units and scales accepted and refused with the dialog kept, the
// settings written to CAD.INI (read back by tests/data/leggi_ini.py) and shown again at the
// next opening, one undo each; a pattern file loaded only by OK.
#include "cad/edit/TFinStilePunto.h"
#include "cad/edit/TFinStileTratteggio.h"
#include "cad/edit/TFinUnitaMisura.h"
#include "foundation/CADGlobali.h"
#include "platform/Interfaccia.h"
#include "support/Dialoghi.h"
#include "support/Ezdxf.h"
#include "support/FinestraDiProva.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFile>
#include <QFileDialog>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include <gtest/gtest.h>
#include <numbers>

namespace {

// Opens the point, unit and hatch settings from their menu entries, changes them through the
// widgets and compares StatoCAD with CAD.INI and with what the next opening shows. Apri queues the
// action and then triggers the menu, so the values captured by the action are ready when it
// returns. Rifiutato covers the refused values and Sezione reads the saved ones through a separate
// parser. Several tests set StatoCAD directly first, because the expected texts, codes and undo
// results depend on that starting state.
class FinestreStiliTest : public TestComandiSulDisegno {
  protected:
    // The action is queued before the menu entry is triggered, because it has to run while the
    // dialog is open. It must close the dialog itself, or the menu call would not get back to the
    // checks.
    template <class Dialogo> void Apri(const char* voce, std::function<void(Dialogo*)> azione) {
        QuandoAppareDialogo([](QWidget* d) { return qobject_cast<Dialogo*>(d) != nullptr; },
                            [azione](QWidget* d) { azione(static_cast<Dialogo*>(d)); });
        Menu(voce);
    }

    // A section of CAD.INI as python's configparser reads it.
    QJsonObject Sezione(const char* nome) const {
        // A missing file, section or key ends up as an empty string in the comparison and so fails
        // it, without a crash. Values come back as text, hence the toString comparisons.
        return QJsonDocument::fromJson(EseguiScriptDati("leggi_ini.py", {Cartella + "CAD.INI"}))
            .object()[nome]
            .toObject();
    }

    // OK on a value that is refused: the text of the box, and whether the dialog stayed with
    // the focus in `campo`.
    static QString Rifiutato(QDialog* d, QPushButton* ok, QWidget* campo, bool& rimasto) {
        QString testo;
        // Queued before the click, which does not return until the message box has been answered.
        RispondiAlMessaggio(IDOK, &testo);
        ok->click();
        // Both conditions matter: the dialog must still be open, and the cursor must be back in
        // the box with the wrong value.
        rimasto = d->isVisible() && d->focusWidget() == campo;
        return testo;
    }
};

} // namespace

TEST_F(FinestreStiliTest, StilePuntoPixelEMetri) {
    // A positive ScalaPunto is a size in pixels and a negative one a size in metres, so 5 opens
    // with Pixel checked and -0.5 stands for half a metre.
    StatoCAD.TipoPunto = 1;
    StatoCAD.ScalaPunto = 5;
    // Kept to show that size and type, changed together by one OK, add a single undo step.
    const size_t operazioni = StatoCAD.ListaOperazioniAnnulla.size();
    QString mezzoPixel;
    bool rimasto = false;
    Apri<TFinStilePunto>("ImpostaStilePunto", [&](TFinStilePunto* d) {
        EXPECT_TRUE(d->Pixel->isChecked());
        EXPECT_EQ(d->Dimensione->text(), "5");
        EXPECT_EQ(d->Tag, 1);
        d->Dimensione->setText("0.5");
        mezzoPixel = Rifiutato(d, d->OkButton, d->Dimensione, rimasto);
        d->findChild<QToolButton*>("Stile35")->click();
        // Pixel sizes keep only their whole part: 2.7 is stored as 2, while 0.5, whose whole part
        // is 0, was refused above.
        d->Dimensione->setText("2.7");
        d->OkButton->click();
    });
    EXPECT_EQ(mezzoPixel, "La dimensione in pixel deve essere intera e maggiore di zero");
    EXPECT_TRUE(rimasto);
    EXPECT_EQ(StatoCAD.ScalaPunto, 2);
    EXPECT_EQ(StatoCAD.TipoPunto, 35);
    EXPECT_EQ(Sezione("PUNTO")["Scala"].toString(), "2");
    EXPECT_EQ(Sezione("PUNTO")["Tipo"].toString(), "35");
    EXPECT_EQ(StatoCAD.ListaOperazioniAnnulla.size(), operazioni + 1);

    Apri<TFinStilePunto>("ImpostaStilePunto", [](TFinStilePunto* d) {
        d->Metri->setChecked(true);
        d->Dimensione->setText("0.5");
        d->OkButton->click();
    });
    // The box holds 0.5 and the sign records the unit, so CAD.INI too must get "-0.5".
    EXPECT_EQ(StatoCAD.ScalaPunto, -0.5);
    EXPECT_EQ(Sezione("PUNTO")["Scala"].toString(), "-0.5");
    Menu("ModificaAnnulla");
    // Only the second OK is undone, which brings back the 2 pixels of the first one and not the
    // initial 5.
    EXPECT_EQ(StatoCAD.ScalaPunto, 2);

    // A stored size in metres opens as metres with the coordinate decimals.
    StatoCAD.ScalaPunto = -0.25;
    QString metri;
    bool suMetri = false;
    Apri<TFinStilePunto>("ImpostaStilePunto", [&](TFinStilePunto* d) {
        metri = d->Dimensione->text();
        suMetri = d->Metri->isChecked();
        // Text that is not a number gets the same message as a size that is not positive.
        d->Dimensione->setText("abc");
        bool r = false;
        EXPECT_EQ(Rifiutato(d, d->OkButton, d->Dimensione, r),
                  "La dimensione in metri deve essere maggiore di zero");
        d->AnnullaButton->click();
    });
    EXPECT_EQ(metri, "0.2500");
    EXPECT_TRUE(suMetri);
    // The refused text and the cancel together must leave the stored size as it was.
    EXPECT_EQ(StatoCAD.ScalaPunto, -0.25);
}

TEST_F(FinestreStiliTest, UnitaDiMisuraInGradi) {
    // FattoreAngoli is the number of radians in one unit of angle, so 1 means radians, shown as
    // choice 1.
    StatoCAD.FattoreAngoli = 1;
    Apri<TFinUnitaMisura>("ImpostaUnitaMisura", [](TFinUnitaMisura* d) {
        EXPECT_EQ(d->FormatoAngoli->checkedId(), 1);
        d->FormatoAngoli->button(2)->click();
        d->Direzione->button(1)->click();
        d->Senso->button(1)->click();
        d->OkButton->click();
    });
    // Choice 2 is decimal degrees, and one degree is pi / 180 radians.
    EXPECT_DOUBLE_EQ(StatoCAD.FattoreAngoli, std::numbers::pi / 180);
    EXPECT_EQ(StatoCAD.DirezioneAngoli, 1);
    EXPECT_EQ(StatoCAD.SensoAngoli, 1);
    const QJsonObject unita = Sezione("UNITAMISURA");
    // The file stores the number of the chosen button, not the factor derived from it.
    EXPECT_EQ(unita["FormatoAngoli"].toString(), "2");
    EXPECT_EQ(unita["DirezioneAngoli"].toString(), "1");
    EXPECT_EQ(unita["SensoAngoli"].toString(), "1");
    QString scelto;
    Apri<TFinUnitaMisura>("ImpostaUnitaMisura", [&](TFinUnitaMisura* d) {
        scelto = d->FormatoAngoli->checkedButton()->text();
        d->AnnullaButton->click();
    });
    EXPECT_EQ(scelto, "Angoli Decimali (0-360)");
    // The second dialog was cancelled and adds no undo step, so this undoes the first OK, angle
    // factor and direction together.
    Menu("ModificaAnnulla");
    EXPECT_DOUBLE_EQ(StatoCAD.FattoreAngoli, 1);
    EXPECT_EQ(StatoCAD.DirezioneAngoli, 0);
}

TEST_F(FinestreStiliTest, StileTratteggioAutomaticoEScaleRifiutate) {
    StatoCAD.ScalaTratteggio = 2;
    QString zero, lettere, mostrata;
    bool rimasto = false;
    Apri<TFinStileTratteggio>("ImpostaStileTratteggio", [&](TFinStileTratteggio* d) {
        mostrata = d->Scala->text();
        EXPECT_EQ(d->Selezionato->text(), "Tratteggio Pieno");
        d->Scala->setText("0");
        // Zero and text that is not a number get two different messages, so both refusals are
        // needed.
        zero = Rifiutato(d, d->OkButton, d->Scala, rimasto);
        d->Scala->setText("x");
        bool r = false;
        lettere = Rifiutato(d, d->OkButton, d->Scala, r);
        d->Automatico->click();
        // With the automatic scale on, OK goes through although the last text typed in the box was
        // the refused "x".
        EXPECT_FALSE(d->Scala->isEnabled());
        d->NessunoButton->click();
        d->OkButton->click();
    });
    EXPECT_EQ(mostrata, "2.0000");
    EXPECT_EQ(zero, "Il fattore di ingrandimento deve essere maggiore di zero");
    EXPECT_EQ(lettere, "Il fattore di ingrandimento non e' corretto");
    EXPECT_TRUE(rimasto);
    // -1 stands for the automatic scale here; in CodiceTratteggio below, -1 means no hatch and -2
    // the solid one.
    EXPECT_EQ(StatoCAD.ScalaTratteggio, -1);
    EXPECT_EQ(StatoCAD.CodiceTratteggio, -1);
    EXPECT_EQ(Sezione("TRATTEGGIO")["Scala"].toString(), "-1");
    // These start at the opposite of what is expected, so an action that never ran would fail the
    // checks.
    bool automatico = false, abilitata = true;
    QString vuota = "?";
    Apri<TFinStileTratteggio>("ImpostaStileTratteggio", [&](TFinStileTratteggio* d) {
        automatico = d->Automatico->isChecked();
        abilitata = d->Scala->isEnabled();
        vuota = d->Scala->text();
        d->AnnullaButton->click();
    });
    EXPECT_TRUE(automatico);
    EXPECT_FALSE(abilitata);
    EXPECT_EQ(vuota, "");
    Menu("ModificaAnnulla");
    // One undo restores scale and hatch code together, back to 2 and the solid hatch.
    EXPECT_EQ(StatoCAD.ScalaTratteggio, 2);
    EXPECT_EQ(StatoCAD.CodiceTratteggio, -2);
}

// A file loaded and then cancelled leaves the patterns, their file and the line type alone;
// loaded and confirmed, its patterns replace the list and the code names the chosen one, or
// "Tratteggio Pieno" when the new file lacks it.
TEST_F(FinestreStiliTest, CaricaSoloConOk) {
    const QString nostro = Cartella + "NOSTRI.PAT";
    QFile file(nostro);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("*PRIMO,uno\n0, 0,0, 0,1\n*SECONDO,due\n90, 0,0, 0,1\n");
    // Closed by hand because the QFile lives until the end of the test, and its data must be on
    // disk before the dialog reads it.
    file.close();
    const QString filePrima = StatoCAD.FileTratteggi;
    const int modelliPrima = static_cast<int>(StatoCAD.ListaTratteggi.size());
    // More than two patterns are needed so that the two of the new file can be told from the old
    // list, and so that index 1 exists.
    ASSERT_GT(modelliPrima, 2);
    StatoCAD.TipoLineaCorrente = 0;
    // A code from 0 upwards is an index into ListaTratteggi, so 1 is its second pattern.
    StatoCAD.CodiceTratteggio = 1;
    const QString nomeVecchio = StatoCAD.ListaTratteggi[1]->Nome;
    auto carica = [nostro](TFinStileTratteggio* d) {
        QuandoAppareDialogo(
            [](QWidget* w) { return qobject_cast<QFileDialog*>(w) != nullptr; },
            [nostro](QWidget* w) {
                auto* scelta = static_cast<QFileDialog*>(w);
                scelta->setDirectory(QFileInfo(nostro).absolutePath());
                // This is the object name inside Qt's own file dialog; a native one would have no
                // such child.
                scelta->findChild<QLineEdit*>("fileNameEdit")->setText("NOSTRI.PAT");
                // Invoked by name because accept is protected in QFileDialog.
                QMetaObject::invokeMethod(scelta, "accept");
            });
        d->CaricaButton->click();
    };
    int righe = 0;
    Apri<TFinStileTratteggio>("ImpostaStileTratteggio", [&](TFinStileTratteggio* d) {
        EXPECT_EQ(d->Selezionato->text(), nomeVecchio);
        carica(d);
        righe = d->Elenco->count();
        d->AnnullaButton->click();
    });
    // The dialog already lists the two new patterns while StatoCAD still holds the old ones: the
    // load lives in the dialog until OK.
    EXPECT_EQ(righe, 2);
    EXPECT_EQ(static_cast<int>(StatoCAD.ListaTratteggi.size()), modelliPrima);
    EXPECT_EQ(StatoCAD.FileTratteggi, filePrima);
    EXPECT_EQ(StatoCAD.CodiceTratteggio, 1);

    // The old pattern's name stays chosen: the new file lacks it.
    Apri<TFinStileTratteggio>("ImpostaStileTratteggio", [&](TFinStileTratteggio* d) {
        carica(d);
        d->OkButton->click();
    });
    EXPECT_EQ(StatoCAD.ListaTratteggi.size(), 2u);
    // The old index 1 would be valid in the new list too, as SECONDO. Falling back to -2 shows
    // that the pattern is looked up by name.
    EXPECT_EQ(StatoCAD.CodiceTratteggio, -2);
    EXPECT_EQ(StatoCAD.FileTratteggi, nostro);
    EXPECT_EQ(Sezione("TRATTEGGIO")["Nome"].toString(), nostro);
    EXPECT_EQ(StatoCAD.TipoLineaCorrente, 0);

    Apri<TFinStileTratteggio>("ImpostaStileTratteggio", [&](TFinStileTratteggio* d) {
        carica(d);
        d->Elenco->setCurrentRow(1);
        // setCurrentRow does not emit itemClicked, so the signal is sent by hand to have the
        // dialog take the choice.
        Q_EMIT d->Elenco->itemClicked(d->Elenco->item(1));
        EXPECT_EQ(d->Selezionato->text(), "SECONDO");
        d->OkButton->click();
    });
    EXPECT_EQ(StatoCAD.CodiceTratteggio, 1);
}
