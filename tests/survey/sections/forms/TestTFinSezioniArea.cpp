// The area of a section and its new points over the real main window, offscreen, with
// scripted answers: the menus open their dialogs, the dialogs check and keep their
// settings, the area table is shown and its outputs run (the text file, the printed report
// turned into a PDF read by pdftotext, the report placed in the drawing by operation 960).
#include "survey/sections/forms/TFinSezioni1Calcola.h"
#include "survey/sections/forms/TFinSezioniArea.h"

#include "survey/sections/SezioniSullaFinestraQt.h"

#include "foundation/CADFunzioni.h"
#include "foundation/stringhe.h"
#include "platform/FileIni.h"
#include "print/CADPDFFunzioni.h"
#include "print/ImpostazioniStampaTesto.h"
#include "print/StampaTesto.h"
#include "support/ProgrammiEsterni.h"
#include "survey/jobs/TFinBrowse.h"
#include "survey/sections/computations/VELSezioniArea.h"
#include "survey/sections/drawing/VELSezioniAreaDisegno.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// One section with two models is the common ground: model 2 lies 1 above model 1 at A and B and 1
// below it at C, with 10 between points. Tests write the settings first, because the dialog reads
// them when it is shown, then arm a handler for each window and run the menu. The area goes into a
// work table, which the viewer shows and from which the text file, the print and the drawing are
// made; its values are what the tests compare in the end.
class AreaSullaFinestra : public TestSezioniSullaFinestra {
  protected:
    void SetUp() override {
        TestSezioniSullaFinestra::SetUp();
        Sezione("CAVA_001", {{"A", 0, 0, 0, {100, 101}},
                             {"B", 10, 0, 10, {100, 101}},
                             {"C", 20, 0, 20, {100, 99}}});
    }

    static void Impostazioni(std::initializer_list<std::pair<const char*, QString>> chiavi) {
        FileIni ini(FileImpostazioniRilievo());
        for (const auto& [chiave, valore] : chiavi)
            ini.ScriviTesto("SEZIONI_CALCOLA", chiave, valore);
    }
    static QString Impostazione(const char* chiave) {
        // A new FileIni for each reading, so the value comes from the file and not from an object
        // filled earlier.
        return FileIni(FileImpostazioniRilievo()).LeggiTesto("SEZIONI_CALCOLA", chiave);
    }
};

} // namespace

TEST_F(AreaSullaFinestra, IlMenuCalcolaMostraEStampa) {
    Impostazioni(
        {{"NomeSez", "CAVA_001"}, {"StampaFile", "1"}, {"StampaCarta", "1"}, {"GeneraDxf", "1"}});
    QString titoloVisore;
    bool visto = false;
    QuandoAppare<TFinSezioniArea>("FinSezioniArea", [&](TFinSezioniArea* d) {
        EXPECT_EQ(d->windowTitle(), "Calcolo area");
        EXPECT_EQ(d->NomeSezione->text(), "CAVA_001");
        // The reference height belongs to the other menu, Sezioni2Area, which measures one model
        // against a fixed height.
        EXPECT_FALSE(d->QRif->isVisible());
        EXPECT_EQ(d->NomeQuota1->count(), 2);
        EXPECT_EQ(d->NomeQuota1->currentIndex(), 0);
        EXPECT_EQ(d->NomeQuota2->currentIndex(), 1);
        EXPECT_EQ(d->HTesto->text(), "1.8");
        EXPECT_EQ(d->Scala->currentText(), "1000");
        EXPECT_TRUE(d->HTesto->isEnabled());
        visto = true;
        // Armed inside the first handler and before Ok, since the viewer follows the dialog within
        // the same Menu() call.
        QuandoAppare<TFinBrowse>("FinBrowse", [&](TFinBrowse* b) {
            titoloVisore = b->windowTitle();
            EXPECT_EQ(b->Apollodbf.ContaRecord(), 4);
            EXPECT_FALSE(b->StampaButton->isVisible());
            b->reject();
        });
        d->OkButton->click();
    });
    // The question about the outputs comes while Menu() is still running, so its answer has to be
    // waiting already.
    Ui.Risposte.enqueue(IDYES);
    Menu("Sezioni1Area");
    ASSERT_TRUE(visto);
    const QString nome1 = LeggiNomeModello("CAVA", "QUOTA1");
    const QString nome2 = LeggiNomeModello("CAVA", "QUOTA2");
    EXPECT_EQ(titoloVisore, "Sezione CAVA_001 - Calcolo area tra " + nome1 + " e " + nome2);
    EXPECT_EQ(Testi(), QStringList{"Procedere con le stampe e/o generazione del file dxf?"});
    EXPECT_EQ(Impostazione("Q1"), nome1);
    EXPECT_EQ(Impostazione("Scala"), "1000");

    // The text file, opened for reading.
    const QString file = StatoCAD.CartellaTesti + "CAVA_001_CalcoloArea.txt";
    ASSERT_EQ(Ui.Editor.size(), 1);
    EXPECT_EQ(Ui.Editor[0].File, file);
    const QStringList righe = QString::fromLatin1(ContenutoFile(file)).split("\r\n");
    EXPECT_EQ(righe[0], CentraTesto("Sezione CAVA_001 del lavoro CAVA", 80, ' '));
    // From A to B model 2 is 101 - 100 = 1 above at both ends, over a distance of 10: the area is
    // 10.
    EXPECT_TRUE(righe[6].startsWith("S1 [(1.000 + 1.000) / 2] * 10.000"));

    // The printed report: its rows reach the PDF.
    ASSERT_EQ(Ui.StampeTesto.size(), 1);
    EXPECT_TRUE(Ui.StampeTesto[0].Righe[0].startsWith("§S§4§"));
    EXPECT_EQ(Ui.StampeTesto[0].Righe[1], "§C§1§Calcolo§160§S§0000§");
    const QString pdf = Cartella + "area.pdf";
    QString errore;
    // The scripted interface keeps the rows instead of printing them, so the PDF is made here from
    // those same rows.
    ASSERT_TRUE(
        CreaPdfRapporto(Ui.StampeTesto[0].Righe, ImpostazioniStampaTesto{}, {}, pdf, errore))
        << errore.toStdString();
    // simplified() reduces each run of blanks and line ends to one space, so the comparison does
    // not depend on how the columns are spaced in the PDF.
    const QString testo = TestoPdf(pdf).simplified();
    EXPECT_TRUE(testo.contains("Sezione CAVA_001 del lavoro CAVA")) << testo.toStdString();
    EXPECT_TRUE(testo.contains("S1 [(1.000 + 1.000) / 2] * 10.000 10.000 10.000"))
        << testo.toStdString();
    // From B to C the difference goes from 1 to -1, and the trapezoid gives (1 - 1) / 2 × 10 = 0;
    // the total is therefore the 10 of the first stretch, with no cut.
    EXPECT_TRUE(testo.contains("Totale: 0.000 10.000 10.000")) << testo.toStdString();

    // The drawing waits for the report's point.
    EXPECT_EQ(StatoComando.Comando, ComandoAreaSezione);
    EXPECT_EQ(Ui.Righe.last(),
              "SEZIONI - CALCOLO AREA: Inserire il punto iniziale del dxf (e,n,q)");
    QTest::keyClicks(Finestra->Comando, "100,200");
    QTest::keyClick(Finestra->Comando, Qt::Key_Return);
    EXPECT_EQ(StatoComando.Comando, 0);
    ASSERT_EQ(StatoCAD.ListaEntita.size(), 7u);
    // Seven steps of 2.5 below the point typed: 200 - 7 × 2.5 = 182.5.
    EXPECT_NEAR(StatoCAD.ListaEntita[3]->Y1, 182.5, 1e-9);
}

TEST_F(AreaSullaFinestra, NoAllaDomandaNonScriveNulla) {
    Impostazioni(
        {{"NomeSez", "CAVA_001"}, {"StampaFile", "1"}, {"StampaCarta", "1"}, {"GeneraDxf", "1"}});
    QuandoAppare<TFinSezioniArea>("FinSezioniArea", [](TFinSezioniArea* d) {
        QuandoAppare<TFinBrowse>("FinBrowse", [](TFinBrowse* b) { b->reject(); });
        d->OkButton->click();
    });
    Ui.Risposte.enqueue(IDNO);
    Menu("Sezioni1Area");
    EXPECT_FALSE(QFile::exists(StatoCAD.CartellaTesti + "CAVA_001_CalcoloArea.txt"));
    EXPECT_TRUE(Ui.StampeTesto.isEmpty());
    EXPECT_EQ(StatoComando.Comando, 0);
    // The table is computed before the question is asked, so No stops the outputs but not the
    // calculation.
    EXPECT_TRUE(QFile::exists(FileAreaSezione()));
    // Annulla: nothing at all, the settings as they were.
    QFile::remove(FileAreaSezione());
    QuandoAppare<TFinSezioniArea>("FinSezioniArea",
                                  [](TFinSezioniArea* d) { d->AnnullaButton->click(); });
    Menu("Sezioni2Area");
    EXPECT_FALSE(QFile::exists(FileAreaSezione()));
}

TEST_F(AreaSullaFinestra, IlDialogoRifiutaEScegli) {
    Sezione("CAVA_002", {{"A", 0, 0, 0, {100, 101, 102}}}, 3);
    // A section whose table is gone is not proposed.
    Impostazioni({{"NomeSez", "CAVA_009"}, {"GeneraDxf", "1"}});
    TFinSezioniArea d(2, Finestra.get());
    d.FormShow();
    // A widget inside a hidden dialog is never visible, so the dialog must be shown before QRif
    // can be checked.
    d.show();
    EXPECT_TRUE(d.QRif->isVisible());
    EXPECT_EQ(d.NomeSezione->text(), "");
    // Without a section the lists hold the job's models.
    EXPECT_EQ(d.NomeQuota1->count(), 3);
    d.OkButton->click();
    EXPECT_EQ(Testi(), QStringList{"Attenzione: è necessario specificare il nome della sezione"});
    // The models chosen stay chosen when a section is picked.
    d.NomeQuota1->setCurrentIndex(2);
    d.NomeQuota2->setCurrentIndex(1);
    // Tells the chooser which row to take; it must come before the click, which does not return
    // until the chooser has closed.
    ScegliNelSelettore(1);
    d.SelezionaButton->click();
    EXPECT_EQ(d.NomeSezione->text(), "CAVA_002");
    EXPECT_EQ(d.NomeQuota1->count(), 3);
    EXPECT_EQ(d.NomeQuota1->currentIndex(), 2);
    EXPECT_EQ(d.NomeQuota2->currentIndex(), 1);
    // Text sizes the report in the drawing could not use.
    const struct {
        const char* Campo;
        const char* Testo;
        QString Messaggio;
    } casi[] = {
        {"HTesto", "0", "L'altezza testo non è corretta"},
        {"Dist", "-1", "La distanza tra le righe non è corretta"},
        {"Scala", "1:500", "Attenzione: la scala dei testi non è corretta"},
        {"QRif", "cento", "La quota di riferimento non è corretta"},
    };
    for (const auto& caso : casi) {
        // Reloads the saved settings, so the value spoiled on the previous turn is gone and one
        // field is wrong at a time. It also drops the section, because the saved CAVA_009 has no
        // table, and the name is set again.
        d.FormShow();
        d.NomeSezione->setText("CAVA_002");
        // Scala is an editable combo box, so it cannot be found as a line edit by name like the
        // other three.
        if (QString(caso.Campo) == "Scala")
            d.Scala->setCurrentText(caso.Testo);
        else
            d.findChild<QLineEdit*>(caso.Campo)->setText(caso.Testo);
        Ui.Messaggi.clear();
        d.OkButton->click();
        EXPECT_EQ(Testi(), QStringList{caso.Messaggio}) << caso.Campo;
        EXPECT_TRUE(d.isVisible());
    }
    // Unchecked, the report's sizes are left alone; Ok keeps the choices.
    d.FormShow();
    d.NomeSezione->setText("CAVA_002");
    d.GeneraDxf->click();
    EXPECT_FALSE(d.HTesto->isEnabled());
    // The same 0 was refused above with the dxf checked; now it must pass, because no report will
    // be drawn with it.
    d.HTesto->setText("0");
    // The leading blank is part of the case: the number must still be accepted.
    d.QRif->setText(" 95.5");
    d.NomeQuota1->setCurrentIndex(2);
    Ui.Messaggi.clear();
    d.OkButton->click();
    EXPECT_TRUE(Testi().isEmpty());
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(Impostazione("GeneraDxf"), "0");
    // Trimmed because the setting may keep the blank as it was typed.
    EXPECT_EQ(Impostazione("QRif").trimmed(), "95.5");
    EXPECT_EQ(Impostazione("NomeSez"), "CAVA_002");
    EXPECT_EQ(Impostazione("Q1"), d.NomeQuota1->itemText(2));
    // A number field left with letters is told at once.
    Ui.Messaggi.clear();
    d.FormShow();
    d.GeneraDxf->setChecked(true);
    d.GeneraDxfClick();
    d.Dist->setText("x");
    // Called directly, as on leaving the field: it reports the error and returns false without
    // waiting for Ok.
    EXPECT_FALSE(d.DistExit());
    EXPECT_EQ(Testi(), QStringList{"La distanza tra le righe non è corretta"});
}

// "Seleziona..." once the models are chosen, as a surveyor does it: the area is computed
// between the models chosen. Two models that are one are refused with the reason, by the
// dialog (which stays open) and by the computation called without it.
TEST_F(AreaSullaFinestra, SelezionaTieneIModelliERifiutaDueUguali) {
    const QString nome1 = LeggiNomeModello("CAVA", "QUOTA1");
    const QString nome2 = LeggiNomeModello("CAVA", "QUOTA2");
    // No section is saved, but the models are, so what the lists show after "Seleziona..." depends
    // on the choice being carried over.
    Impostazioni({{"NomeSez", ""}, {"Q1", nome1}, {"Q2", nome2}});
    QString titoloVisore;
    QStringList rifiuti;
    QuandoAppare<TFinSezioniArea>("FinSezioniArea", [&](TFinSezioniArea* d) {
        EXPECT_EQ(d->NomeQuota2->currentText(), nome2);
        ScegliNelSelettore(0);
        d->SelezionaButton->click();
        EXPECT_EQ(d->NomeSezione->text(), "CAVA_001");
        EXPECT_EQ(d->NomeQuota1->currentText(), nome1);
        EXPECT_EQ(d->NomeQuota2->currentText(), nome2);
        // The same model twice: refused, the dialog open.
        d->NomeQuota2->setCurrentText(nome1);
        d->OkButton->click();
        // Copied while the dialog is still open, so that it holds what the refused Ok said and
        // nothing that comes later.
        rifiuti = Testi();
        EXPECT_TRUE(d->isVisible());
        // A valid pair again, so the second Ok passes; the viewer's handler is armed only now
        // because the first Ok must not get that far.
        d->NomeQuota2->setCurrentText(nome2);
        QuandoAppare<TFinBrowse>("FinBrowse", [&](TFinBrowse* b) {
            titoloVisore = b->windowTitle();
            b->reject();
        });
        d->OkButton->click();
    });
    Menu("Sezioni1Area");
    const QString motivo = "Attenzione: il primo e il secondo strato/modello sono lo stesso (" +
                           nome1 +
                           "): l'area tra un modello e se stesso è nulla; scegliere due "
                           "strati/modelli diversi";
    EXPECT_EQ(rifiuti, QStringList{motivo});
    EXPECT_EQ(titoloVisore, "Sezione CAVA_001 - Calcolo area tra " + nome1 + " e " + nome2);
    const QStringList totale = RecordUnitiDaFuori(FileAreaSezione(), {"SCAVO", "RIPORTO"}, "|");
    // The last record holds the totals: 10 of fill from A to B, and nothing from B to C, where 1
    // and -1 cancel out.
    EXPECT_EQ(totale.last(), "0.000|10.000") << totale.join('\n').toStdString();

    // Without the dialog, as the group and the 2D drawing call it: the same reason, no table.
    Ui.Messaggi.clear();
    QFile::remove(FileAreaSezione());
    // The lower-case "quota1" checks that two fields are recognised as one model whatever the case
    // of the letters.
    EXPECT_EQ(CalcolaAreaSezioneTrapezi("CAVA_001", "QUOTA1", "quota1", 0), AreaModelliUguali);
    EXPECT_EQ(Testi(), QStringList{motivo});
    EXPECT_FALSE(QFile::exists(FileAreaSezione()));
    // The calculation against a reference height refuses the pair too, and gives the reason in
    // Esito.
    EXPECT_EQ(TabellaAreaQuotaRif("CAVA_001", "QUOTA2", "QUOTA2", 0).Esito, AreaModelliUguali);
}

TEST_F(AreaSullaFinestra, QuotaDiRiferimentoDalMenu) {
    // Replaces the section from SetUp with one of two points, both models well above the reference
    // height of 100.
    Sezione("CAVA_001", {{"A", 0, 0, 0, {102, 101}}, {"B", 10, 0, 10, {102, 101}}});
    Impostazioni({{"NomeSez", "CAVA_001"}, {"QRif", "100"}});
    QuandoAppare<TFinSezioniArea>("FinSezioniArea", [](TFinSezioniArea* d) {
        EXPECT_TRUE(d->QRif->isVisible());
        EXPECT_EQ(d->QRif->text(), "100");
        QuandoAppare<TFinBrowse>("FinBrowse", [](TFinBrowse* b) { b->reject(); });
        d->OkButton->click();
    });
    Menu("Sezioni2Area");
    // No output was chosen: no question.
    EXPECT_TRUE(Testi().isEmpty());
    const QStringList exp = RecordUnitiDaFuori(FileAreaSezione(), {"EXP", "AREA1"}, "|");
    // Model 1 is 102 - 100 = 2 above the reference at both ends, so the area is (2 + 2) / 2 × 10 =
    // 20. Measured against model 2 it would have been half of that.
    EXPECT_EQ(exp[1], "[(2.000 + 2.000) / 2] * 10.000|20.000");
}

TEST_F(AreaSullaFinestra, LOperazione960SuClicEDigitazione) {
    // The operation draws from the work table, so the table is computed first, here without any
    // dialog.
    ASSERT_EQ(CalcolaAreaSezioneTrapezi("CAVA_001", "QUOTA1", "QUOTA2", 0), 0);
    Impostazioni({{"NomeSez", "CAVA_001"}});
    // A fixed view with no object snap, so that the pixel clicked converts back to exactly (100,
    // 200) and is not pulled to another point.
    StatoCAD.ScalaVista = 0.5;
    StatoCAD.OrigineVistaX = 0;
    StatoCAD.OrigineVistaY = 0;
    StatoCAD.ModiOsnap = 0;
    const auto digita = [&](const QString& testo) {
        QTest::keyClicks(Finestra->Comando, testo);
        QTest::keyClick(Finestra->Comando, Qt::Key_Return);
    };
    const auto clic = [&](double x, double y, Qt::MouseButton pulsante) {
        // Takes drawing coordinates and turns them into pixels with the view set above, so the
        // tests can speak of points in the drawing.
        const QPoint p(ConvertiXSchermo(x), ConvertiYSchermo(y));
        QTest::mouseMove(Finestra->Disegno, p);
        QTest::mouseClick(Finestra->Disegno, pulsante, {}, p);
    };
    // A click at (100, 200): the base lines one step below, and so on.
    AvviaRelazioneAreaSezione();
    clic(100, 200, Qt::LeftButton);
    EXPECT_EQ(StatoComando.Comando, 0);
    ASSERT_EQ(StatoCAD.ListaEntita.size(), 7u);
    // Steps of 2.5 below 200, with gaps left between some of the rows: 1, 2, 5, 7, 8, 9 and 10
    // steps, so the third is 200 - 5 × 2.5 = 187.5.
    const std::vector<double> basi{197.5, 195.0, 187.5, 182.5, 180.0, 177.5, 175.0};
    for (size_t i = 0; i < basi.size(); ++i) {
        EXPECT_NEAR(StatoCAD.ListaEntita[i]->Y1, basi[i], 1e-9) << i;
        EXPECT_NEAR(StatoCAD.ListaEntita[i]->X1, 100, 1e-9) << i;
        EXPECT_EQ(StatoCAD.ListaEntita[i]->Stato, '*');
    }
    // A text that is no point keeps it waiting; then the typed point.
    StatoCAD.ListaEntita.clear();
    AvviaRelazioneAreaSezione();
    digita("abc");
    EXPECT_EQ(Ui.Righe.last(), "Punto non valido - Reinserirlo");
    EXPECT_EQ(StatoComando.Comando, ComandoAreaSezione);
    digita("100,200");
    ASSERT_EQ(StatoCAD.ListaEntita.size(), 7u);
    EXPECT_NEAR(StatoCAD.ListaEntita[0]->Y1, 197.5, 1e-9);
    EXPECT_EQ(Ui.EtichettaOggetti, "Ogg.:7/Sel.:0");
    // Esc and the right button: nothing drawn.
    StatoCAD.ListaEntita.clear();
    AvviaRelazioneAreaSezione();
    // The number of lines before Esc is the index of the first line Esc adds. value() gives an
    // empty text if there is none, so the test fails instead of reading past the end.
    const qsizetype prima = Ui.Righe.size();
    QTest::keyClick(Finestra->Comando, Qt::Key_Escape);
    EXPECT_EQ(Ui.Righe.value(prima), "- Annullato -");
    EXPECT_EQ(StatoComando.Comando, 0);
    // Esc ended the operation, so it must be started again before the right button can be tried.
    AvviaRelazioneAreaSezione();
    clic(100, 200, Qt::RightButton);
    EXPECT_EQ(Ui.Righe.last(), "- Annullato -");
    EXPECT_EQ(StatoComando.Comando, 0);
    EXPECT_TRUE(StatoCAD.ListaEntita.empty());
    // No work table: told, nothing drawn, the operation over.
    QFile::remove(FileAreaSezione());
    AvviaRelazioneAreaSezione();
    // The missing table is noticed when the point arrives, not when the operation starts, so a
    // valid point is needed to get the message.
    digita("100,200");
    EXPECT_EQ(Testi(), QStringList{"Attenzione: errore durante la generazione del dxf"});
    EXPECT_TRUE(StatoCAD.ListaEntita.empty());
    EXPECT_EQ(StatoComando.Comando, 0);
}

TEST_F(AreaSullaFinestra, NuoviPuntiDaiDueMenu) {
    // Model 1 rises from 100 to 102 while model 2 stays at 101, so they cross halfway, 5 from A.
    Sezione("CAVA_001", {{"A", 0, 0, 0, {100, 101}}, {"B", 10, 0, 10, {102, 101}}});
    // Model 1 starts 3 below model 2 and ends 1 above it, so they cross after three quarters of
    // the 20, at 15.
    Sezione("CAVA_002", {{"A", 0, 0, 0, {100, 103}}, {"B", 20, 0, 20, {104, 103}}});
    {
        Tabella registro;
        // The group is made of the sections in the register, so both are entered, and the table is
        // closed before the menus need it.
        ASSERT_TRUE(registro.Apri(GlobaliLavoro.CartellaLavori + "CAVA.veg"));
        for (const char* sezione : {"CAVA_001.vez", "CAVA_002.vez"}) {
            const int r = registro.Aggiungi();
            registro.ScriviTesto(r, "SEZIONE", sezione);
        }
        ASSERT_TRUE(registro.Chiudi());
    }
    const QString nome1 = LeggiNomeModello("CAVA", "QUOTA1");
    const QString nome2 = LeggiNomeModello("CAVA", "QUOTA2");
    // One section: chosen in the chooser, then Ok.
    bool visto = false;
    QuandoAppare<TFinSezioni1Calcola>("FinSezioni1Calcola", [&](TFinSezioni1Calcola* d) {
        EXPECT_EQ(d->windowTitle(), "Calcolo nuovi punti");
        EXPECT_EQ(d->GruppoSezione->title(), "Selezionare la sezione:");
        EXPECT_EQ(d->NomeSezione->text(), "");
        // Ok without a section is refused and the dialog stays open, so the same handler can go on
        // to choose one.
        d->OkButton->click();
        EXPECT_EQ(Testi(),
                  QStringList{"Attenzione: è necessario specificare il nome della sezione"});
        ScegliNelSelettore(0);
        d->SelezionaButton->click();
        EXPECT_EQ(d->NomeSezione->text(), "CAVA_001");
        d->NomeQuota2->setCurrentIndex(1);
        visto = true;
        d->OkButton->click();
    });
    Menu("Sezioni1NuoviPunti");
    ASSERT_TRUE(visto);
    // Two points have become three: the crossing was inserted between A and B and marked "/" in
    // OP.
    EXPECT_EQ(Colonna("OP"), (QStringList{"", "/", ""}));
    // This setting is what the group's dialog proposes as its second model further down.
    EXPECT_EQ(FileIni(FileImpostazioniRilievo()).LeggiTesto("SEZIONI_CALCOLA", "Q2"), nome2);
    // The group: the job's name in the section's place, every section done.
    visto = false;
    QuandoAppare<TFinSezioni1Calcola>("FinSezioni1Calcola", [&](TFinSezioni1Calcola* d) {
        EXPECT_EQ(d->GruppoSezione->title(), "Gruppo di sezioni:");
        EXPECT_EQ(d->NomeSezione->text(), "CAVA");
        EXPECT_FALSE(d->SelezionaButton->isVisible());
        EXPECT_EQ(d->NomeQuota1->currentText(), nome1);
        EXPECT_EQ(d->NomeQuota2->currentText(), nome2);
        visto = true;
        d->OkButton->click();
    });
    Menu("CALCOLANUOVIPUNTI1");
    ASSERT_TRUE(visto);
    EXPECT_EQ(Colonna("OP", "CAVA_002"), (QStringList{"", "/", ""}));
    // CAVA_001 has now been computed twice and still has one crossing: a second run must not
    // insert it again.
    EXPECT_EQ(Colonna("OP"), (QStringList{"", "/", ""}));
}
