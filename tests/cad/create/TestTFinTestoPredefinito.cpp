// The predefined-text window over the main window: its title list, the prepared title and
// height, and the title placed by a typed point.
#include "cad/create/CADTestoPredefinito.h"
#include "cad/create/TFinTestoPredefinito.h"
#include "cad/edit/TFinImpostaStileFonte.h"
#include "foundation/CADGlobali.h"
#include "platform/FileIni.h"
#include "platform/Interfaccia.h"
#include "shell/CADCommandi.h"
#include "support/Dialoghi.h"
#include "support/FinestraDiProva.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

class FinestraTestoPredefinitoTest : public TestComandiSulDisegno {
  protected:
    void TearDown() override {
        if (TFinTestoPredefinito* finestra = FinestraTestoPredefinito())
            finestra->close();
        QApplication::processEvents();
        TestComandiSulDisegno::TearDown();
    }

    TFinTestoPredefinito* Apri() {
        EseguiComando(ComandoTestoPredefinito);
        QApplication::processEvents();
        return FinestraTestoPredefinito();
    }

    static QStringList Titoli(const TFinTestoPredefinito* f) {
        QStringList titoli;
        for (int i = 0; i < f->ListaTesti->count(); ++i)
            titoli.append(f->ListaTesti->item(i)->text());
        return titoli;
    }

    // "Inserisci in lista" with the title typed in its box.
    static void NuovoTitolo(TFinTestoPredefinito* f, const QString& titolo) {
        QuandoAppareDialogo(
            [](QWidget* d) { return d->findChild<QComboBox*>("Valore") != nullptr; },
            [titolo](QWidget* d) {
                d->findChild<QComboBox*>("Valore")->setEditText(titolo);
                d->findChild<QAbstractButton*>("OkButton")->click();
            });
        f->InserisciInLista->click();
    }
};

} // namespace

TEST_F(FinestraTestoPredefinitoTest, ListaDeiTitoliScrittaNelFile) {
    TFinTestoPredefinito* f = Apri();
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(f->windowTitle(), "Inserisci testo");
    EXPECT_EQ(f->ListaTesti->count(), 0);
    EXPECT_FALSE(QFile::exists(Cartella + "Nb_Tito.txt"));
    NuovoTitolo(f, "PLANIMETRIA");
    NuovoTitolo(f, "SEZIONE A-A");
    EXPECT_EQ(Titoli(f), (QStringList{"PLANIMETRIA", "SEZIONE A-A"}));
    EXPECT_EQ(f->ListaTesti->currentRow(), 1);
    EXPECT_EQ(LeggiTitoli(FileTitoli), (QStringList{"PLANIMETRIA", "SEZIONE A-A"}));
    // A cancelled box adds nothing.
    QuandoAppareDialogo(
        [](QWidget* d) { return d->findChild<QComboBox*>("Valore") != nullptr; },
        [](QWidget* d) { d->findChild<QAbstractButton*>("AnnullaButton")->click(); });
    f->InserisciInLista->click();
    EXPECT_EQ(f->ListaTesti->count(), 2);

    // Removing asks first; "Annulla" keeps the title.
    f->ListaTesti->setCurrentRow(1);
    QString domanda;
    RispondiAlMessaggio(IDCANCEL, &domanda);
    f->EliminaDaLista->click();
    EXPECT_EQ(domanda, "Quest'operazione eliminera' definitivamente dalla lista il titolo "
                       "selezionato. Continuare?");
    EXPECT_EQ(f->ListaTesti->count(), 2);
    RispondiAlMessaggio(IDOK);
    f->EliminaDaLista->click();
    EXPECT_EQ(Titoli(f), QStringList{"PLANIMETRIA"});
    EXPECT_EQ(f->ListaTesti->currentRow(), 0);
    EXPECT_EQ(LeggiTitoli(FileTitoli), QStringList{"PLANIMETRIA"});

    // Opened again, the list comes from the file.
    f->close();
    QApplication::processEvents();
    f = Apri();
    EXPECT_EQ(Titoli(f), QStringList{"PLANIMETRIA"});
    EXPECT_EQ(f->ListaTesti->currentRow(), 0);
}

// A list file that cannot be written: the user is told, the list stays as shown.
TEST_F(FinestraTestoPredefinitoTest, ListaNonScrivibile) {
    TFinTestoPredefinito* f = Apri();
    ASSERT_TRUE(QDir(Cartella).mkdir("Nb_Tito.txt"));
    QString testo;
    RispondiAlMessaggio(IDOK, &testo);
    NuovoTitolo(f, "PLANIMETRIA");
    EXPECT_EQ(testo, "Errore nel salvataggio della lista dei testi.");
    EXPECT_EQ(Titoli(f), QStringList{"PLANIMETRIA"});
}

TEST_F(FinestraTestoPredefinitoTest, ImpostazioniLetteDalFile) {
    FileIni ini(Cartella + "CAD.INI");
    ini.ScriviTesto("ParamTesti", "HText", "abc");
    ini.ScriviIntero("ParamTesti", "Scala", 99);
    ini.ScriviBooleano("ParamTesti", "FattoreScala", true);
    TFinTestoPredefinito* f = Apri();
    EXPECT_EQ(f->EAltezza->text(), "1");
    EXPECT_TRUE(f->findChild<QRadioButton*>("Scala0")->isChecked());
    EXPECT_EQ(f->findChild<QRadioButton*>("Scala0")->text(), "50");
    EXPECT_TRUE(f->CBFattoreScala->isChecked());
    EXPECT_EQ(f->RGScala->title(), "Scala 1:");
    EXPECT_TRUE(f->LStile->text().startsWith("Stile: "));
}

// "Stile" opens the text-style manager: the style chosen there with OK becomes current and
// the window names it; "Annulla" leaves both as they were.
TEST_F(FinestraTestoPredefinitoTest, StileSceltoNelGestore) {
    AggiungiStileTesto("TITOLI", 0, StatoCAD.ListaStili, 2.5, 1);
    TFinTestoPredefinito* f = Apri();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->LStile->text(), "Stile: STANDARD");
    for (const bool ok : {false, true}) {
        QuandoAperto<TFinImpostaStileFonte>([ok](TFinImpostaStileFonte& gestore) {
            gestore.ElencoStili->setCurrentRow(1);
            (ok ? gestore.OkButton : gestore.AnnullaButton)->click();
        });
        f->BStile->click();
        EXPECT_EQ(StatoCAD.StileTestoCorrente, ok ? 1 : 0) << ok;
        EXPECT_EQ(f->LStile->text(), ok ? "Stile: TITOLI" : "Stile: STANDARD") << ok;
    }
}

// 2 mm at 1:500 with the scale appended: "PLANIMETRIA - Sc. 1/500" one unit high, placed at
// the point typed next; one Undo takes it away; the window stays open.
TEST_F(FinestraTestoPredefinitoTest, TitoloPreparatoEPosato) {
    ASSERT_TRUE(SalvaTitoli(FileTitoli, {"PLANIMETRIA", "SEZIONE"}));
    TFinTestoPredefinito* f = Apri();
    f->EAltezza->setText("2");
    f->findChild<QRadioButton*>("Scala4")->setChecked(true);
    f->CBFattoreScala->setChecked(true);
    f->activateWindow();
    QApplication::processEvents();
    f->SBInserisci->click();
    QApplication::processEvents();
    // The point is typed next in the command line: the keyboard is back there.
    EXPECT_EQ(QApplication::activeWindow(), Finestra.get());
    EXPECT_EQ(QApplication::focusWidget(), Finestra->Comando);
    EXPECT_EQ(TitoloPreparato(), "PLANIMETRIA - Sc. 1/500");
    EXPECT_DOUBLE_EQ(AltezzaPreparata(), 1);
    EXPECT_EQ(Righe().last(), "TESTO: Inserire il punto iniziale (e,n,q)");
    EXPECT_EQ(StatoComando.Comando, ComandoTestoPredefinito);
    const FileIni ini(Cartella + "CAD.INI");
    EXPECT_EQ(ini.LeggiTesto("ParamTesti", "HText", ""), "2");
    EXPECT_EQ(ini.LeggiIntero("ParamTesti", "Scala", 0), 4);
    EXPECT_TRUE(ini.LeggiBooleano("ParamTesti", "FattoreScala", false));

    const size_t prima = StatoCAD.ListaEntita.size();
    Digita("100,200");
    ASSERT_EQ(StatoCAD.ListaEntita.size(), prima + 1);
    const InfoEntita& testo = *StatoCAD.ListaEntita.back();
    EXPECT_EQ(testo.Testo, "PLANIMETRIA - Sc. 1/500");
    EXPECT_DOUBLE_EQ(testo.X1, 100);
    EXPECT_DOUBLE_EQ(testo.Y1, 200);
    EXPECT_DOUBLE_EQ(testo.Misura, 1);
    EXPECT_EQ(StatoComando.Comando, 0);
    EXPECT_TRUE(f->isVisible());
    Menu("ModificaAnnulla");
    EXPECT_EQ(StatoCAD.ListaEntita.size(), prima);

    // A double click on a title prepares it too, without the scale when not asked.
    f->CBFattoreScala->setChecked(false);
    f->ListaTesti->setCurrentRow(1);
    f->ListaTestiDblClick();
    EXPECT_EQ(TitoloPreparato(), "SEZIONE");
}

// Typed in the command line by its keyword, the capitals with Shift, the command opens the
// window: neither Shift nor the keyword of the plain text command it begins with ("TESTO")
// starts anything before Enter.
TEST_F(FinestraTestoPredefinitoTest, ParolaChiaveApreLaFinestra) {
    const QStringList prima = Righe();
    for (const QChar lettera : QStringLiteral("TESTOPREDEFINITO")) {
        QTest::keyPress(Finestra->Comando, Qt::Key_Shift);
        QTest::keyClicks(Finestra->Comando, lettera, Qt::ShiftModifier);
        QTest::keyRelease(Finestra->Comando, Qt::Key_Shift);
    }
    EXPECT_EQ(Finestra->Comando->text(), "TESTOPREDEFINITO");
    EXPECT_EQ(StatoComando.Comando, 0);
    QTest::keyClick(Finestra->Comando, Qt::Key_Return);
    QApplication::processEvents();
    TFinTestoPredefinito* f = FinestraTestoPredefinito();
    ASSERT_NE(f, nullptr) << Righe().join('\n').toStdString();
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(StatoComando.Comando, 0);
    EXPECT_EQ(Righe(), prima);
}

TEST_F(FinestraTestoPredefinitoTest, AltezzaNonNumerica) {
    TFinTestoPredefinito* f = Apri();
    for (const char* altezza : {"abc", "0"}) {
        f->EAltezza->setText(altezza);
        QString testo;
        RispondiAlMessaggio(IDOK, &testo);
        f->SBInserisci->click();
        EXPECT_EQ(testo, QString(altezza) == "0"
                             ? "L'altezza del testo deve essere maggiore di zero."
                             : "L'altezza del testo non ha un valore numerico.");
        EXPECT_EQ(StatoComando.Comando, 0) << altezza;
        EXPECT_EQ(f->focusWidget(), f->EAltezza) << altezza;
        EXPECT_EQ(f->EAltezza->selectedText(), altezza);
    }
    EXPECT_NE(FileIni(Cartella + "CAD.INI").LeggiTesto("ParamTesti", "HText", ""), "abc");
}
