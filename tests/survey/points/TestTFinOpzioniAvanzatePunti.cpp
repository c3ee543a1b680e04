// The advanced point tools over the real main window, offscreen, with scripted answers, on
// the sample job's tables rewritten by the test: each page's tool, its refusals, and the
// frame's Ok and Annulla with their files; tables read back by python3-dbfread.
#include "survey/points/TFinOpzioniAvanzatePunti.h"

#include "foundation/CADGlobali.h"
#include "platform/FileIni.h"
#include "platform/InterfacciaScriptata.h"
#include "platform/Percorsi.h"
#include "platform/SostituzioneFile.h"
#include "support/Ambiente.h"
#include "support/Dialoghi.h"
#include "support/FinestraDiProva.h"
#include "support/LettoreDbf.h"
#include "support/TabelleLavoro.h"
#include "survey/jobs/FunzioniDBase.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELImpostaLavoro.h"
#include "survey/jobs/VELLavori.h"
#include "survey/jobs/VELModelli.h"
#include "survey/jobs/VELTransazioneLavoro.h"
#include "survey/points/ModelloPunti.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTableView>
#include <QTreeWidget>

namespace {

// A line or triangle with its ends' coordinates, as the checks keep them.
struct LineaOpzioniAvanzate {
    QString Pa, Pb;
    double Xa, Ya, Xb, Yb;
    // The QUOTA column of the line's model, not the name shown to the user. Lines that leave it
    // out belong to the first model.
    QString Modello = QStringLiteral("QUOTA1");
};

// Fixture for the advanced tools. Lavoro and Linee write a small job to disk, Apri opens the page
// given by its tag, and the test fills in the fields and presses the tool's button. Most checks
// compare Tabelle() before and after, or read a column back with Colonna. Helpers with a job name
// also serve the second jobs that some tools read or create.
class FinestraOpzioniAvanzate : public TestConFinestra {
  protected:
    void SetUp() override {
        TestConFinestra::SetUp();
        Avvia();
        ImpostaInterfaccia(&Ui);
        ImpostaLavoroCorrente("ESEMPIO");
        Ui.Messaggi.clear();
    }
    void TearDown() override {
        Finestra_.reset();
        TestConFinestra::TearDown();
    }
    static QString File(const char* estensione, const QString& lavoro = "ESEMPIO") {
        // The tests ask for ".vew" even where a new job's table is called "SEL.VEW" on disk, so
        // the name is resolved and not used just as it is put together.
        return RisolviPercorso(GlobaliLavoro.CartellaLavori + lavoro + estensione);
    }
    // The job's points replaced by these, with `modelli` models with notes; its lines and
    // triangles emptied.
    static void Lavoro(int modelli, std::initializer_list<PuntoProva> punti,
                       const QString& lavoro = "ESEMPIO") {
        // For a job other than ESEMPIO the caller must create it first with CreaLavoro: the points
        // table is made here, but the .vec and .vet tables are opened and must already exist.
        ASSERT_EQ(CreaTabellaDaStruct("PUNTI", File(".vew", lavoro)), 0);
        Tabella t;
        ASSERT_TRUE(t.Apri(File(".vew", lavoro)));
        // Adds models until the count reaches `modelli`, starting from those the structure already
        // brings. The result must be below zero, which is how success is reported.
        while (ContaModelliTabella(t) < modelli)
            ASSERT_LT(AggiungiModelloPunti(t, lavoro, true, 0, QuotaSconosciuta), 0);
        ScriviPuntiProva(t, punti);
        ASSERT_TRUE(t.Chiudi());
        for (const char* e : {".vec", ".vet"}) {
            Tabella vuota;
            ASSERT_TRUE(vuota.Apri(File(e, lavoro)));
            ASSERT_TRUE(vuota.Azzera());
        }
    }
    static void Linee(std::initializer_list<LineaOpzioniAvanzate> linee,
                      const QString& lavoro = "ESEMPIO") {
        Tabella t;
        ASSERT_TRUE(t.Apri(File(".vec", lavoro)));
        for (const LineaOpzioniAvanzate& l : linee) {
            // Rows are appended and nothing is cleared, so Lavoro must come before. The end
            // coordinates are written as given and are not looked up in the points; a test can
            // thus place a line's end where no point lies.
            const int r = t.Aggiungi();
            t.ScriviTesto(r, "PA", l.Pa);
            t.ScriviTesto(r, "PB", l.Pb);
            t.ScriviTesto(r, "TPL", "D");
            t.ScriviTesto(r, "QUOTA", l.Modello);
            t.ScriviReale(r, "XA", l.Xa);
            t.ScriviReale(r, "YA", l.Ya);
            t.ScriviReale(r, "XB", l.Xb);
            t.ScriviReale(r, "YB", l.Yb);
        }
        ASSERT_TRUE(t.Chiudi());
    }
    void Apri(int tag) {
        Finestra_ = std::make_unique<TFinOpzioniAvanzatePunti>(tag, Finestra.get());
        // FormShow must succeed before the window is shown. An unknown tag also passes this check,
        // and is reported by a message instead.
        ASSERT_TRUE(Finestra_->FormShow());
        Finestra_->show();
        QApplication::processEvents();
    }
    static QStringList Colonna(const QString& campo, const char* estensione = ".vew",
                               const QString& lavoro = "ESEMPIO") {
        return RecordUnitiDaFuori(File(estensione, lavoro), {campo}, "");
    }
    static QMap<QString, QByteArray> Tabelle() {
        QMap<QString, QByteArray> tabelle =
            ContenutoTabellePunti(GlobaliLavoro.CartellaLavori + "ESEMPIO");
        // Besides the points, lines and triangles, the snapshot takes the .vef file and the model
        // names from the jobs archive. A model name left behind after an undo would therefore make
        // the comparison fail, even with all tables restored.
        tabelle[".vef"] = ContenutoFile(File(".vef"));
        tabelle["nomi"] =
            QStringList(LeggiNomiModelliArchivio("ESEMPIO").values()).join('|').toUtf8();
        return tabelle;
    }
    QStringList Testi() const {
        QStringList testi;
        for (const auto& m : Ui.Messaggi)
            testi.append(m.Testo);
        return testi;
    }
    static QStringList Copie() {
        return QDir(StatoCAD.CartellaTemporanea).entryList({"ESEMPIO*.ol*"}, QDir::Files);
    }
    // setText does not emit textEdited as typing would, and a validator does not stop it, so the
    // tests can enter texts such as "x".
    static void Imposta(QLineEdit* campo, const QString& testo) { campo->setText(testo); }

    InterfacciaScriptata Ui;
    std::unique_ptr<TFinOpzioniAvanzatePunti> Finestra_;
};

} // namespace

// ---- Frame ------------------------------------------------------------------------------

TEST_F(FinestraOpzioniAvanzate, IlMenuApreOgniPaginaColSuoTitoloEAnnullaNonCambiaNulla) {
    Lavoro(2, {{"1", 0, 0, {10, 20}}});
    // Just the first model gets a name. The second tab must then show the column's name, "QUOTA2".
    ScriviNomeModello("ESEMPIO", "Terreno", "QUOTA1");
    const auto prima = Tabelle();
    struct Caso {
        const char* Voce;
        const char* Titolo;
        const char* Pannello;
    };
    // The last two menu items lead to the same panel under the same title, which is why nine items
    // cover eight panels.
    const Caso casi[] = {
        {"PianoQuotOpzAvSommaPianiQ", "Somma di piani quotati", "PannelloSomma"},
        {"PianoQuotOpzAvDivisionePianiQ", "Divisione piano quotato in 2 piani quotati",
         "PannelloDividi"},
        {"PianoQuotOpzAvAmplModifAzzQuote", "Amplifica-Modifica-Azzera quote",
         "PannelloAmplModQuote"},
        {"PianoQuotOpzAvSpostaStiraEstNord", "Sposta rilievo-Stira valori in Est e Nord",
         "PannelloSpostaStira"},
        {"PianoQuotOpzAvCopiaPunti", "Copia punti in un nuovo lavoro", "PannelloCopia"},
        {"PianoQuotOpzAvCancellaPunti", "Cancella punti", "PannelloCancella"},
        {"PianoQuotOpzAvCopiaAzzeraQuote", "Copia-Azzera quote", "PannelloCopiaAzzera"},
        {"PianoQuotOpzAvCompensa", "Calibrazione punti", "PannelloCalibraPunti"},
        {"PianoQuotOpzAvCompensaCL", "Calibrazione punti", "PannelloCalibraPunti"},
    };
    for (const Caso& caso : casi) {
        bool visto = false;
        // Prepared before the trigger, because the window runs inside it. The click on Annulla at
        // the end of the handler lets trigger() return, and `visto` proves that the handler ran at
        // all.
        QuandoAppareDialogo(
            [](QWidget* w) { return w->objectName() == "FinOpzioniAvanzatePunti"; },
            [&](QWidget* w) {
                auto* f = static_cast<TFinOpzioniAvanzatePunti*>(w);
                EXPECT_EQ(f->windowTitle(), caso.Titolo);
                EXPECT_TRUE(f->windowState() & Qt::WindowMaximized);
                QWidget* pannello = f->findChild<QWidget*>(caso.Pannello);
                EXPECT_TRUE(pannello && pannello->isVisible()) << caso.Pannello;
                QStringList pagine;
                for (int i = 0; i < f->Pagine->count(); ++i)
                    pagine << f->Pagine->tabText(i);
                EXPECT_EQ(pagine, (QStringList{"Vista totale", "Terreno", "QUOTA2"}));
                EXPECT_FALSE(
                    f->GrigliaPunti->model()->flags(f->GrigliaPunti->model()->index(0, 0)) &
                    Qt::ItemIsEditable);
                visto = true;
                f->AnnullaButton->click();
            });
        Finestra->findChild<QAction*>(caso.Voce)->trigger();
        EXPECT_TRUE(visto) << caso.Voce;
    }
    EXPECT_EQ(Tabelle(), prima);
    EXPECT_TRUE(Copie().isEmpty());

    Apri(9);
    EXPECT_EQ(Testi(), QStringList{"ATTENZIONE: Operazione sconosciuta!!"});
    EXPECT_EQ(Finestra_->windowTitle(), "Operazione sconosciuta");
    Finestra_->AnnullaButtonClick();
    EXPECT_TRUE(Copie().isEmpty());
}

TEST_F(FinestraOpzioniAvanzate, OkTieneSenzaCopieEScriveUnoStileValido) {
    Lavoro(1, {{"1", 0, 0, {10}}});
    // A font style of 5 is outside the range 0 to 3. Ok must replace it with a valid one when it
    // saves the settings, as checked at the end of the test.
    FileIni(FileImpostazioniRilievo()).ScriviIntero("EDITAINPUTMANUALE", "StileFont", 5);
    FileIni(FileImpostazioniRilievo()).ScriviTesto("EDITAINPUTMANUALE", "NascNote", "1");
    Apri(2);
    // The note column hides on "Vista totale" and shows on its model's tab.
    const int nota = Finestra_->ApolloPunti.PosizioneCampo("NOTA1");
    EXPECT_TRUE(Finestra_->GrigliaPunti->isColumnHidden(nota));
    Finestra_->Pagine->setCurrentIndex(1);
    EXPECT_FALSE(Finestra_->GrigliaPunti->isColumnHidden(nota));
    Finestra_->Pagine->setCurrentIndex(0);
    Finestra_->AmplModCheckQuota->setChecked(true);
    Imposta(Finestra_->AmplModQuota, "1");
    Finestra_->AmplModButton->click();
    // The tool notes the column it has written, and the grid draws that column with its own
    // background. The quota goes from 10 to 11.
    EXPECT_EQ(Finestra_->ColonneModificate(), QStringList{"QUOTA1"});
    const QModelIndex cella =
        Finestra_->Modello()->index(0, Finestra_->ApolloPunti.PosizioneCampo("QUOTA1"));
    EXPECT_EQ(cella.data(Qt::BackgroundRole).value<QColor>(), QColor(0, 128, 128));
    Finestra_->OkButton->click();
    EXPECT_EQ(Colonna("QUOTA1"), QStringList{"11.0"});
    EXPECT_TRUE(Copie().isEmpty());
    const int stile =
        FileIni(FileImpostazioniRilievo()).LeggiIntero("EDITAINPUTMANUALE", "StileFont", -1);
    EXPECT_GE(stile, 0);
    EXPECT_LE(stile, 3);
}

// ---- Page 2 -----------------------------------------------------------------------------

TEST_F(FinestraOpzioniAvanzate, FattoreEAddendoConIntervalliInclusivi) {
    // Values chosen at the limits. With factor 1.5 on 100 to 200 and 10 added on 150 to 160, 150
    // gives 150 x 1.5 + 10 = 235. The 100 becomes 150 and gets no addend, so both ranges test the
    // quota as it was before the factor.
    Lavoro(1, {{"1", 0, 0, {150}},
               {"2", 1, 0, {170}},
               {"3", 2, 0, {210}},
               {"4", 3, 0, {100}},
               {"5", 4, 0, {200}},
               {"6", 5, 0, {}}});
    const auto prima = Tabelle();
    Apri(2);
    Finestra_->AmplModCheckFattore->setChecked(true);
    Imposta(Finestra_->AmplModFattore, "1.5");
    Finestra_->AmplModFattoreApplica->button(1)->click();
    Imposta(Finestra_->AmplModFattoreMin, "100");
    Imposta(Finestra_->AmplModFattoreMax, "200");
    Finestra_->AmplModCheckQuota->setChecked(true);
    Imposta(Finestra_->AmplModQuota, "10");
    Finestra_->AmplModQuotaApplica->button(1)->click();
    Imposta(Finestra_->AmplModQuotaMin, "150");
    Imposta(Finestra_->AmplModQuotaMax, "160");
    EXPECT_TRUE(Finestra_->AmplModFattoreMin->isEnabled());
    Finestra_->AmplModButton->click();
    // The limits count as inside: 100 becomes 150 and 200 becomes 300, while 210 stays. The point
    // without a quota keeps 999999.999 and is not multiplied.
    EXPECT_EQ(Colonna("QUOTA1"),
              (QStringList{"235.0", "255.0", "210.0", "150.0", "300.0", "999999.999"}));
    EXPECT_EQ(Testi(), QStringList());
    Finestra_->AnnullaButton->click();
    EXPECT_EQ(Tabelle(), prima);
    EXPECT_TRUE(Copie().isEmpty());
}

TEST_F(FinestraOpzioniAvanzate, FattoreZeroChiedeEUnRisultatoCheNonEntraNonScriveNulla) {
    Lavoro(1, {{"1", 0, 0, {150}}, {"2", 1, 0, {}}});
    Apri(2);
    Finestra_->AmplModCheckFattore->setChecked(true);
    Imposta(Finestra_->AmplModFattore, "0");
    const auto prima = Tabelle();
    // A zero factor asks first. No leaves the tables untouched; Yes on the second click turns 150
    // into 0 but leaves the unset quota unset.
    Ui.Risposte.enqueue(IDNO);
    Finestra_->AmplModButton->click();
    EXPECT_EQ(Testi(), QStringList{"ATTENZIONE: Il fattore moltiplicativo è uguale a 0! Tutte le "
                                   "quote verranno azzerate!\nContinuare?"});
    EXPECT_EQ(Tabelle(), prima);
    Ui.Risposte.enqueue(IDYES);
    Finestra_->AmplModButton->click();
    EXPECT_EQ(Colonna("QUOTA1"), (QStringList{"0.0", "999999.999"}));
    Finestra_->OkButton->click();

    // Doubling 999999 gives 1999998, which does not fit the field. The message must name P9, and
    // point 1, whose 10 would fit, must not be written either: the tool changes all the quotas or
    // none.
    Lavoro(1, {{"1", 0, 0, {5}}, {"P9", 1, 0, {999999}}});
    const auto intatte = Tabelle();
    Ui.Messaggi.clear();
    Apri(2);
    Finestra_->AmplModCheckFattore->setChecked(true);
    Imposta(Finestra_->AmplModFattore, "2");
    Finestra_->AmplModButton->click();
    ASSERT_EQ(Testi().size(), 1);
    EXPECT_TRUE(Testi()[0].contains("P9")) << Testi()[0].toStdString();
    EXPECT_EQ(Tabelle(), intatte);
    // A number that does not convert stops before anything, with the field's message.
    Imposta(Finestra_->AmplModFattore, "x");
    Ui.Messaggi.clear();
    Finestra_->AmplModButton->click();
    EXPECT_EQ(Testi(), QStringList{"Attenzione: il fattore moltiplicativo non è corretto"});
    EXPECT_EQ(Tabelle(), intatte);
    Finestra_->AnnullaButton->click();
}

// ---- Page 6 -----------------------------------------------------------------------------

TEST_F(FinestraOpzioniAvanzate, CopiaEAzzeraQuote) {
    Lavoro(2, {{"1", 0, 0, {10, 5}}, {"2", 1, 0, {0, 7}}, {"3", 2, 0, {}}});
    Apri(6);
    Finestra_->CopAzzCheckCopia->setChecked(true);
    Finestra_->CopAzzCopiaAzzera->setChecked(true);
    // Both boxes at index 0 mean the same model as source and target. This is refused before
    // anything is written.
    Finestra_->CopAzzCopiaDa->setCurrentIndex(0);
    Finestra_->CopAzzCopiaSu->setCurrentIndex(0);
    const auto prima = Tabelle();
    Finestra_->CopiaAzzeraQuoteButton->click();
    EXPECT_EQ(Testi(), QStringList{"ATTENZIONE: Lo strato/modello origine e quello di "
                                   "destinazione devono essere diversi"});
    EXPECT_EQ(Tabelle(), prima);
    Finestra_->CopAzzCopiaSu->setCurrentIndex(1);
    Finestra_->CopAzzCheckAzzera->setChecked(true);
    Finestra_->CopiaAzzeraQuoteButton->click();
    // The copy replaces the target's values: 10 takes the place of 5, and the 7 of point 2 does
    // not survive. With both operations ticked, the source's 0 ends as an unset quota in QUOTA2.
    EXPECT_EQ(Colonna("QUOTA2"), (QStringList{"10.0", "999999.999", "999999.999"}));
    EXPECT_EQ(Colonna("QUOTA1"), (QStringList{"999999.999", "999999.999", "999999.999"}));
    // The list keeps repeats, so two columns touched by two operations in one click give four
    // entries.
    EXPECT_EQ(Finestra_->ColonneModificate(),
              (QStringList{"QUOTA1", "QUOTA2", "QUOTA1", "QUOTA2"}));
    Finestra_->AnnullaButton->click();
    EXPECT_EQ(Tabelle(), prima);
}

// ---- Page 3 -----------------------------------------------------------------------------

TEST_F(FinestraOpzioniAvanzate, StiraSpostaELeLineeEITriangoliSeguono) {
    Lavoro(1, {{"1", 100, 0, {1}}, {"2", 150, 10, {2}}, {"3", 200, 20, {3}}});
    Linee({{"1", "3", 100, 0, 200, 20}});
    ScriviTriangoliProva(File(".vet"), {{"1", "2", "3"}});
    {
        Tabella t;
        // The helper above gave the triangle its three names; the corners are set here. With
        // (100,0), (200,0) and (100,20) the area is 100 x 20 / 2 = 1000.
        ASSERT_TRUE(t.Apri(File(".vet")));
        // A triangle of area 1000 on points 1, 3 and a corner of the extent.
        for (auto [campo, v] : {std::pair{"XA", 100.0},
                                {"YA", 0.0},
                                {"XB", 200.0},
                                {"YB", 0.0},
                                {"XC", 100.0},
                                {"YC", 20.0}})
            t.ScriviReale(0, campo, v);
        ASSERT_TRUE(t.Chiudi());
    }
    const auto prima = Tabelle();
    Apri(3);
    EXPECT_EQ(Finestra_->SpoStiDatiEstMin->text(), "100.0000");
    EXPECT_EQ(Finestra_->SpoStiDatiNordMax->text(), "20.0000");
    Finestra_->SpoStiCheckStira->setChecked(true);
    // The target extent is still 0 to 0 in both directions, which cannot be stretched to. One
    // message is given and nothing changes.
    Finestra_->SpoStiButton->click();
    EXPECT_EQ(Testi().size(), 1); // fields at "0": refused
    EXPECT_EQ(Tabelle(), prima);
    Ui.Messaggi.clear();
    Imposta(Finestra_->SpoStiStiraEstMin, "0");
    Imposta(Finestra_->SpoStiStiraEstMax, "1000");
    Imposta(Finestra_->SpoStiStiraNordMin, "0");
    Imposta(Finestra_->SpoStiStiraNordMax, "20");
    Finestra_->SpoStiButton->click();
    // East 100 to 200 is mapped on 0 to 1000, so 150, halfway, becomes 500. North goes from 0 to
    // 20 onto the same range and stays as it was.
    EXPECT_EQ(Colonna("EST"), (QStringList{"0.0", "500.0", "1000.0"}));
    EXPECT_EQ(Colonna("NORD"), (QStringList{"0.0", "10.0", "20.0"}));
    EXPECT_EQ(RecordUnitiDaFuori(File(".vec"), {"XA", "YA", "XB", "YB"}, ","),
              QStringList{"0.0,0.0,1000.0,20.0"});
    // The triangle's corner moves with the points and its area is computed again: ten times as
    // wide and equally high, 1000 becomes 10000.
    EXPECT_EQ(RecordUnitiDaFuori(File(".vet"), {"XB", "AREA"}, ","), QStringList{"1000.0,10000.0"});

    Finestra_->SpoStiCheckStira->setChecked(false);
    Finestra_->SpoStiCheckSposta->setChecked(true);
    Imposta(Finestra_->SpoStiSpostaEst, "10");
    Imposta(Finestra_->SpoStiSpostaNord, "-5");
    Finestra_->SpoStiButton->click();
    EXPECT_EQ(Colonna("EST"), (QStringList{"10.0", "510.0", "1010.0"}));
    EXPECT_EQ(Colonna("NORD"), (QStringList{"-5.0", "5.0", "15.0"}));
    // After a run the extent shown and the stretch fields are read again from the moved points:
    // 1000 + 10 gives 1010 and 0 - 5 gives -5.
    EXPECT_EQ(Finestra_->SpoStiDatiEstMax->text(), "1010.0000");
    EXPECT_EQ(Finestra_->SpoStiStiraEstMax->text(), "1010.0000");
    EXPECT_EQ(Finestra_->SpoStiStiraNordMin->text(), "-5.0000");
    // The stretch fields now hold the extent: stretching again moves nothing.
    Finestra_->SpoStiCheckSposta->setChecked(false);
    Finestra_->SpoStiCheckStira->setChecked(true);
    const auto spostate = Tabelle()[".vew"];
    Finestra_->SpoStiButton->click();
    EXPECT_EQ(Colonna("EST"), (QStringList{"10.0", "510.0", "1010.0"}));
    EXPECT_EQ(Testi(), QStringList());
    Finestra_->AnnullaButton->click();
    // Annulla takes back the stretch, the shift and the second stretch together, with lines and
    // triangles, because `prima` was read before the window opened.
    EXPECT_EQ(Tabelle(), prima);
}

// ---- Page 5 -----------------------------------------------------------------------------

TEST_F(FinestraOpzioniAvanzate, CancellaPerIntervalliAlternatiEVicini) {
    Lavoro(2, {{"1", 50, 0, {10, 20}},
               {"2", 100, 0, {10, 20}},
               {"3", 150, 0, {10}},
               {"4", 200, 0, {10, 20}},
               {"5", 250, 0, {60, 20}},
               {"6", 300, 0, {10, 20}},
               {"7", 350, 0, {10, 20}}});
    struct Caso {
        std::function<void(TFinOpzioniAvanzatePunti*)> Prepara;
        QStringList Restano;
    };
    // For the quota range, all of a point's quotas must be inside: point 5 stays because of its
    // 60, and point 3 because its second quota is unset. The East range includes its limits, so
    // 100, 150 and 200 all go.
    const Caso casi[] = {
        {[](TFinOpzioniAvanzatePunti* f) {
             f->CancCheckEst->setChecked(true);
             f->CancEstMin->setText("100");
             f->CancEstMax->setText("200");
         },
         {"1", "5", "6", "7"}},
        {[](TFinOpzioniAvanzatePunti* f) {
             f->CancCheckQuota->setChecked(true);
             f->CancQuotaMin->setText("0");
             f->CancQuotaMax->setText("50");
         },
         {"3", "5"}},
        {[](TFinOpzioniAvanzatePunti* f) { f->CancCheckAlternati->setChecked(true); },
         {"1", "3", "5", "7"}},
        // Alternate among the points inside the range only.
        {[](TFinOpzioniAvanzatePunti* f) {
             // East 200 to 350 picks points 4, 5, 6 and 7. Counting starts among these, so the
             // second and fourth go, 5 and 7, and point 4 is kept though its row number is even.
             f->CancCheckAlternati->setChecked(true);
             f->CancCheckEst->setChecked(true);
             f->CancEstMin->setText("200");
             f->CancEstMax->setText("350");
         },
         {"1", "2", "3", "4", "6"}},
    };
    for (const Caso& caso : casi) {
        const auto prima = Tabelle();
        Apri(5);
        caso.Prepara(Finestra_.get());
        // The same window first gets No, which must leave the tables alone, and then Yes, which
        // deletes with the same settings. Annulla at the end brings the points back, so the next
        // case starts again from seven.
        Ui.Risposte.enqueue(IDNO);
        Finestra_->CancellaButton->click();
        EXPECT_EQ(Tabelle(), prima);
        Ui.Risposte.enqueue(IDYES);
        Finestra_->CancellaButton->click();
        EXPECT_EQ(Colonna("NUM"), caso.Restano);
        Finestra_->AnnullaButton->click();
        EXPECT_EQ(Tabelle(), prima);
    }
    Ui.Messaggi.clear();
    Apri(5);
    Finestra_->CancCheckAlternati->setChecked(true);
    Ui.Risposte.enqueue(IDNO);
    Finestra_->CancellaButton->click();
    EXPECT_EQ(Testi(), QStringList{"Lista dei punti che verrano eliminati:\n\nPunto: 2\nPunto: "
                                   "4\nPunto: 6\n\n\nEliminarli definitivamente ?"});
    Finestra_->AnnullaButton->click();
}

TEST_F(FinestraOpzioniAvanzate, CancellaIVicinizElencatiEOltreTrentaPuntini) {
    // C lies 0.3 from A, within the 0.5 allowed, and B is far from both. Of two near points the
    // one that comes first in the table stays, so C is deleted and A is kept.
    Lavoro(1, {{"A", 10, 10, {1}}, {"B", 5, 5, {1}}, {"C", 10.3, 10, {1}}});
    Apri(5);
    Finestra_->CancCheckDist->setChecked(true);
    Imposta(Finestra_->CancDistMax, "0.5");
    Ui.Risposte.enqueue(IDYES);
    Finestra_->CancellaButton->click();
    EXPECT_EQ(Testi(), QStringList{"Lista dei punti che verrano eliminati:\n\nPunto: "
                                   "C\n\n\nEliminarli definitivamente ?"});
    EXPECT_EQ(Colonna("NUM"), (QStringList{"A", "B"}));
    Finestra_->OkButton->click();

    Lavoro(1, {});
    {
        Tabella t;
        ASSERT_TRUE(t.Apri(File(".vew")));
        // Forty-five points at East 1 to 45, more than the question lists by name. All are below
        // the maximum of 100 set further down.
        for (int i = 1; i <= 45; ++i) {
            const int r = t.Aggiungi();
            t.ScriviTesto(r, "NUM", QString::number(i));
            t.ScriviReale(r, "EST", i);
            t.ScriviReale(r, "QUOTA1", 1);
        }
        ASSERT_TRUE(t.Chiudi());
    }
    Ui.Messaggi.clear();
    Apri(5);
    Finestra_->CancCheckEst->setChecked(true);
    Imposta(Finestra_->CancEstMax, "100");
    Ui.Risposte.enqueue(IDNO);
    Finestra_->CancellaButton->click();
    ASSERT_EQ(Testi().size(), 1);
    // The question names thirty points and then puts dots for the other fifteen, which keeps its
    // length bounded.
    EXPECT_EQ(Testi()[0].count("Punto: "), 30);
    EXPECT_TRUE(Testi()[0].contains("Punto: 30\n......")) << Testi()[0].toStdString();
    Finestra_->AnnullaButton->click();
}

// ---- Pages 1 and 4 ----------------------------------------------------------------------

TEST_F(FinestraOpzioniAvanzate, DividiECopiaSuNuoviLavoriSenzaToccareIlCorrente) {
    Lavoro(2, {{"1", 0, 0, {150, 250}}, {"2", 1, 0, {50, 300}}, {"3", 2, 0, {120, 180}}});
    const auto prima = Tabelle();
    Apri(1);
    EXPECT_FALSE(Finestra_->DividiButton->isEnabled());
    Ui.FileScelti.enqueue(GlobaliLavoro.CartellaLavori + "SEL.vew");
    Finestra_->DivSfogliaSelButton->click();
    // A name already taken is refused and changes no label.
    Ui.FileScelti.enqueue(GlobaliLavoro.CartellaLavori + "ESEMPIO.vew");
    Finestra_->DivSfogliaRimButton->click();
    EXPECT_EQ(Finestra_->DivNomeLavoroRim->text(), "");
    Ui.FileScelti.enqueue(GlobaliLavoro.CartellaLavori + "RIM.vew");
    Finestra_->DivSfogliaRimButton->click();
    EXPECT_EQ(Finestra_->DivNomeLavoroSel->text(), "SEL.VEW");
    EXPECT_TRUE(Finestra_->DividiButton->isEnabled());
    Imposta(Finestra_->DivQuotaMin, "100");
    Imposta(Finestra_->DivQuotaMax, "200");
    Finestra_->DividiButton->click();
    // Point 1 has 150 inside 100 to 200 and 250 outside, and still goes to SEL. Point 2, with 50
    // and 300, goes to RIM. The copy on page 4 is stricter with the same limits.
    EXPECT_EQ(Colonna("NUM", ".vew", "SEL"), (QStringList{"1", "3"}));
    EXPECT_EQ(Colonna("NUM", ".vew", "RIM"), QStringList{"2"});
    EXPECT_EQ(CampiDaFuori(File(".vew", "SEL")), CampiDaFuori(File(".vew")));
    EXPECT_EQ(Tabelle(), prima);
    Finestra_->OkButton->click();
    EXPECT_TRUE(QFileInfo::exists(File(".vew", "SEL")));

    Apri(4);
    // A name chosen makes no job: only the filled job is ever listed.
    Ui.FileScelti.enqueue(GlobaliLavoro.CartellaLavori + "VUOTO.vew");
    Finestra_->CopiaSfogliaButton->click();
    EXPECT_EQ(Finestra_->CopiaNomeLavoro->text(), "VUOTO.VEW");
    EXPECT_FALSE(QFileInfo::exists(RisolviPercorso(GlobaliLavoro.CartellaLavori + "VUOTO.vew")));
    Ui.FileScelti.enqueue(GlobaliLavoro.CartellaLavori + "COPIA.vew");
    Finestra_->CopiaSfogliaButton->click();
    EXPECT_FALSE(QFileInfo::exists(RisolviPercorso(GlobaliLavoro.CartellaLavori + "VUOTO.vew")));
    Finestra_->CopiaCheckQuota->setChecked(true);
    Imposta(Finestra_->CopiaQuotaMin, "100");
    Imposta(Finestra_->CopiaQuotaMax, "200");
    Finestra_->CopiaButton->click();
    // Here both quotas must be inside the range. Point 3 passes with 120 and 180, while point 1 is
    // left out because of its 250.
    EXPECT_EQ(Colonna("NUM", ".vew", "COPIA"), QStringList{"3"});
    EXPECT_EQ(Tabelle(), prima);
    // A target named and left unfilled at Annulla leaves nothing.
    Ui.FileScelti.enqueue(GlobaliLavoro.CartellaLavori + "ABBANDONATO.vew");
    Finestra_->CopiaSfogliaButton->click();
    EXPECT_EQ(Finestra_->CopiaNomeLavoro->text(), "ABBANDONATO.VEW");
    Finestra_->AnnullaButton->click();
    EXPECT_FALSE(
        QFileInfo::exists(RisolviPercorso(GlobaliLavoro.CartellaLavori + "ABBANDONATO.VEW")));
    // Annulla restores the current job but does not remove a new job that has already been filled:
    // COPIA stays, and the name that was just chosen leaves no file.
    EXPECT_TRUE(QFileInfo::exists(File(".vew", "COPIA")));
}

// The division failing at each of its file steps in the jobs folder in turn, then the current
// job opened again (which finishes a change already decided): both new jobs, all their tables
// and their records in the jobs archive are all absent or all there, never a listed job left
// empty or one job without the other.
TEST_F(FinestraOpzioniAvanzate, DividiUnGuastoAOgniPassoLasciaINuoviLavoriAssentiOInteri) {
    Lavoro(2, {{"1", 0, 0, {150, 250}}, {"2", 1, 0, {50, 300}}, {"3", 2, 0, {120, 180}}});
    Apri(1);
    const QMap<QString, QByteArray> prima = ContenutoCartella(GlobaliLavoro.CartellaLavori);
    // The action is run again for each failing step, so it names both jobs and sets the limits
    // every time. Its result says whether the division has taken place, judged by the points table
    // of SEL.
    const QMap<QString, QByteArray> dopo = GuastoAOgniPasso("ESEMPIO", [this] {
        Ui.FileScelti.enqueue(GlobaliLavoro.CartellaLavori + "SEL.vew");
        Finestra_->DivSfogliaSelButton->click();
        Ui.FileScelti.enqueue(GlobaliLavoro.CartellaLavori + "RIM.vew");
        Finestra_->DivSfogliaRimButton->click();
        Imposta(Finestra_->DivQuotaMin, "100");
        Imposta(Finestra_->DivQuotaMax, "200");
        Finestra_->DividiButton->click();
        return QFileInfo::exists(File(".vew", "SEL"));
    });
    // Thirteen entries: six files for each of the two new jobs, and the archive DTMWORK.DBW. No
    // file of ESEMPIO is among them, so the division leaves the current job as it was, and no
    // journal remains either.
    EXPECT_EQ(
        DifferenzeCartella(prima, dopo),
        (QStringList{"DTMWORK.DBW", "RIM.VEW", "RIM.vec", "RIM.vef", "RIM.veg", "RIM.vep",
                     "RIM.vet", "SEL.VEW", "SEL.vec", "SEL.vef", "SEL.veg", "SEL.vep", "SEL.vet"}));
    EXPECT_EQ(Colonna("NUM", ".vew", "SEL"), (QStringList{"1", "3"}));
    EXPECT_EQ(Colonna("NUM", ".vew", "RIM"), QStringList{"2"});
    // Each listed, its first model named in its record.
    Tabella archivio;
    ASSERT_TRUE(archivio.Apri(ArchivioLavori()));
    for (const char* lavoro : {"SEL", "RIM"}) {
        const int riga = RigaLavoroInArchivio(archivio, lavoro);
        ASSERT_GE(riga, 0) << lavoro;
        // Without a name of its own, the model is listed in the archive under its column's name.
        // The text is trimmed because the fields of the table have a fixed width.
        EXPECT_EQ(archivio.LeggiTesto(riga, "QUOTA1").trimmed(), "QUOTA1") << lavoro;
    }
    archivio.Chiudi();
    Finestra_->OkButton->click();
}

// ---- Page 7 -----------------------------------------------------------------------------

TEST_F(FinestraOpzioniAvanzate, CalibrazioneSuDueMisureDelRiferimento) {
    Lavoro(1, {});
    {
        Tabella t;
        ASSERT_TRUE(t.Apri(File(".vew")));
        for (int i = 1; i <= 10; ++i) {
            const int r = t.Aggiungi();
            t.ScriviTesto(r, "NUM", QString::number(i));
            t.ScriviReale(r, "EST", i);
            // Points 3 and 8 measure the same reference, 100.0 and 100.1. Their descriptions "BM"
            // and " bm" must match in spite of the case and the blank in front. Point 5 has no
            // quota, but its row still counts as a step between them.
            t.ScriviReale(r, "QUOTA1",
                          i == 3   ? 100.0
                          : i == 8 ? 100.1
                          : i == 5 ? QuotaSconosciuta
                                   : 50.0);
            t.ScriviTesto(r, "DESCRIZION", i == 3 ? "BM" : i == 8 ? " bm" : "");
        }
        ASSERT_TRUE(t.Chiudi());
    }
    Apri(7);
    Finestra_->CalPuntiButton->click();
    // The mean is 100.05, so the correction is +0.05 at row 3 and -0.05 at row 8, or -0.02 for
    // each row. The same slope goes on outside the two references: +0.09 at row 1 and -0.09 at row
    // 10.
    EXPECT_EQ(Colonna("QUOTA1"), (QStringList{"50.09", "50.07", "100.05", "50.03", "999999.999",
                                              "49.99", "49.97", "100.05", "49.93", "49.91"}));
    Finestra_->OkButton->click();
}

TEST_F(FinestraOpzioniAvanzate, CalibrazioneSenzaDifferenzeNonCambiaNulla) {
    Lavoro(1, {});
    {
        Tabella t;
        ASSERT_TRUE(t.Apri(File(".vew")));
        for (int i = 1; i <= 6; ++i) {
            const int r = t.Aggiungi();
            t.ScriviTesto(r, "NUM", QString::number(i));
            t.ScriviReale(r, "EST", i);
            // The three "CP" points with a quota all read 7.0, so there is no difference to
            // spread. The fourth "CP" has no quota and must not count as a measure, or its
            // 999999.999 would distort all the others.
            t.ScriviReale(r, "QUOTA1", i % 2 ? 7.0 : i == 4 ? QuotaSconosciuta : 7.5);
            t.ScriviTesto(r, "DESCRIZION", i % 2 ? "CP" : i == 4 ? "CP" : "");
        }
        ASSERT_TRUE(t.Chiudi());
    }
    Apri(7);
    Finestra_->CalPuntiButton->click();
    EXPECT_EQ(Colonna("QUOTA1"), (QStringList{"7.0", "7.5", "7.0", "999999.999", "7.0", "7.5"}));
    Finestra_->AnnullaButton->click();
}

// ---- Page 0 -----------------------------------------------------------------------------

TEST_F(FinestraOpzioniAvanzate, SommaDueModelliSuNuoviModelliConLeLinee) {
    Lavoro(1, {{"P1", 10, 10, {1}}, {"P2", 20, 20, {2}}});
    QString nuovo = GlobaliLavoro.CartellaLavori + "ALTRO.vew";
    ASSERT_EQ(CreaLavoro(nullptr, nuovo), 0);
    // A lies where P1 does, at (10,10), and is merged with it; B matches no point and is added. B
    // has no second quota, so the sum has to carry over an unset value too.
    Lavoro(2, {{"A", 10, 10, {5, 6}}, {"B", 30, 30, {7}}}, "ALTRO");
    ASSERT_TRUE(ScriviNomeModello("ALTRO", "Progetto lungo", "QUOTA2"));
    // The first line can be copied with its ends renamed. The second ends at (99,99), where no
    // point lies, so it must be left out and reported.
    Linee({{"A", "B", 10, 10, 30, 30, "QUOTA2"}, {"A", "Z", 10, 10, 99, 99, "QUOTA2"}}, "ALTRO");
    const auto prima = Tabelle();
    Apri(0);
    EXPECT_EQ(Finestra_->SommaElencoStrati->currentText(), "< Nuovo >");
    // The current job cannot be summed to itself.
    Ui.FileScelti.enqueue(File(".vew"));
    Finestra_->SommaSfogliaButton->click();
    EXPECT_EQ(Testi(), QStringList{"Attenzione: il lavoro da sommare deve essere diverso dal "
                                   "lavoro corrente"});
    Ui.Messaggi.clear();
    Ui.FileScelti.enqueue(File(".vew", "ALTRO"));
    Finestra_->SommaSfogliaButton->click();
    ASSERT_EQ(Finestra_->SommaTabellaStrati->topLevelItemCount(), 2);
    EXPECT_EQ(Finestra_->SommaTabellaStrati->topLevelItem(1)->text(0), "Progetto lungo");
    EXPECT_EQ(Finestra_->SommaTabellaStrati->topLevelItem(1)->text(1), "< Nuovo >");
    Finestra_->SommaButton->click();
    // The two source models both go to "< Nuovo >", so they follow the existing one: the source's
    // QUOTA1 becomes QUOTA2 and its QUOTA2 becomes QUOTA3.
    EXPECT_EQ(CampiDaFuori(File(".vew")).filter("QUOTA"),
              (QStringList{"QUOTA1", "QUOTA2", "QUOTA3"}));
    EXPECT_EQ(Colonna("NUM"), (QStringList{"P1", "P2", "B"}));
    EXPECT_EQ(Colonna("QUOTA1"), (QStringList{"1.0", "2.0", "999999.999"}));
    EXPECT_EQ(Colonna("QUOTA2"), (QStringList{"5.0", "999999.999", "7.0"}));
    EXPECT_EQ(Colonna("QUOTA3"), (QStringList{"6.0", "999999.999", "999999.999"}));
    // A has become P1 and the line's model has moved to QUOTA3. The line towards Z is missing here
    // and accounts for the single row in the text window.
    EXPECT_EQ(RecordUnitiDaFuori(File(".vec"), {"PA", "PB", "QUOTA"}, "-"),
              QStringList{"P1-B-QUOTA3"});
    ASSERT_EQ(Ui.FinestreTesto.size(), 1);
    EXPECT_EQ(Ui.FinestreTesto[0].Righe.size(), 1);
    EXPECT_EQ(Testi(), QStringList());
    Finestra_->AnnullaButton->click();
    EXPECT_EQ(Tabelle(), prima);
    EXPECT_TRUE(Copie().isEmpty());
}

TEST_F(FinestraOpzioniAvanzate, UnaSommaFallitaToglieIModelliNuoviCheHaCreato) {
    Lavoro(1, {{"P1", 10, 10, {1}}, {"P2", 20, 20, {2}}});
    QString nuovo = GlobaliLavoro.CartellaLavori + "ALTRO.vew";
    ASSERT_EQ(CreaLavoro(nullptr, nuovo), 0);
    Lavoro(2, {{"A", 10, 10, {5, 6}}, {"B", 30, 30, {7}}}, "ALTRO");
    Linee({{"A", "B", 10, 10, 30, 30, "QUOTA2"}}, "ALTRO");
    const auto prima = Tabelle();
    // Opens the window and chooses the source job again. This is needed at the start and after
    // each Annulla, which closes the window; after a run that stopped, the same window is used
    // again.
    const auto apri = [&] {
        Apri(0);
        Ui.FileScelti.enqueue(File(".vew", "ALTRO"));
        Finestra_->SommaSfogliaButton->click();
        ASSERT_EQ(Finestra_->SommaTabellaStrati->topLevelItemCount(), 2);
    };
    apri();
    // Each file step of the jobs folder in turn fails, as a full disk would make it. A run that
    // stops leaves no model made for "< Nuovo >" behind, nor its name; one that goes on past a
    // step that it can do without is undone by Annulla before the next step is tried.
    int fermate = 0;
    // The loop has no fixed end: it stops when a run gets through without reaching the failing
    // step, or when the sum was already decided at the moment of the failure.
    for (int passo = 1;; ++passo) {
        Ui.Messaggi.clear();
        ProgrammaGuasto(passo, ModoGuasto::Errore, GlobaliLavoro.CartellaLavori);
        Finestra_->SommaButton->click();
        // Whether the failure really came into play. The count is read before ProgrammaGuasto(0)
        // switches the failures off, so that the checks below can use the files normally.
        const bool guasto = PassiFileEseguiti() >= passo;
        ProgrammaGuasto(0);
        // Once its commit record is written the sum is decided, and the next opening of the
        // job finishes it: the new models stay.
        if (QFile::exists(GlobaliLavoro.CartellaLavori + "ESEMPIO.jnl")) {
            EXPECT_TRUE(RecuperaLavoro("ESEMPIO")) << passo;
            EXPECT_EQ(CampiDaFuori(File(".vew")).filter("QUOTA"),
                      (QStringList{"QUOTA1", "QUOTA2", "QUOTA3"}));
            break;
        }
        // Three QUOTA columns on disk mean that the sum was made: the job's own and the two new
        // ones.
        const bool sommata = CampiDaFuori(File(".vew")).filter("QUOTA").size() == 3;
        if (!guasto) {
            EXPECT_TRUE(sommata);
            break;
        }
        if (sommata) {
            Finestra_->AnnullaButton->click();
            EXPECT_EQ(Tabelle(), prima) << passo;
            apri();
            continue;
        }
        ++fermate;
        EXPECT_FALSE(Testi().isEmpty()) << passo;
        EXPECT_EQ(Tabelle(), prima) << passo;
        // The open window's table must have as many fields as the file again. A column left just
        // in memory would make the next run of the loop start from a different structure.
        EXPECT_EQ(Finestra_->ApolloPunti.Struttura().size(), CampiDaFuori(File(".vew")).size())
            << passo;
    }
    // The first model, the second and the commit.
    EXPECT_GE(fermate, 3);
    Finestra_->AnnullaButton->click();
    EXPECT_EQ(Tabelle(), prima);
}

TEST_F(FinestraOpzioniAvanzate, SommaRifiutaCartellaOLavoroMancantiENonCopiaLeLineeSeCiSonoErrori) {
    Lavoro(1, {{"P1", 10, 10, {1}}});
    QString nuovo = GlobaliLavoro.CartellaLavori + "ALTRO.vew";
    ASSERT_EQ(CreaLavoro(nullptr, nuovo), 0);
    // The source's point P1 lies elsewhere: two points named P1 after the sum.
    Lavoro(1, {{"A", 10, 10, {5}}, {"P1", 30, 30, {7}}}, "ALTRO");
    Linee({{"A", "P1", 10, 10, 30, 30}}, "ALTRO");
    Apri(0);
    Ui.FileScelti.enqueue(File(".vew", "ALTRO"));
    Finestra_->SommaSfogliaButton->click();
    const auto prima = Tabelle();
    const QString cartella = Finestra_->SommaNomeDirectory->text();
    // The labels are changed directly to act as a folder and a job that vanished after they were
    // chosen. The folder is put right before the second click, so each click meets one fault and
    // gives its own message.
    Finestra_->SommaNomeDirectory->setText(cartella + "manca/");
    Finestra_->SommaButton->click();
    Finestra_->SommaNomeDirectory->setText(cartella);
    Finestra_->SommaNomeLavoro->setText("MANCA.VEW");
    Finestra_->SommaButton->click();
    EXPECT_EQ(Testi(), (QStringList{"ATTENZIONE: La directory specificata non esiste",
                                    "ATTENZIONE: Il lavoro specificato non esiste"}));
    EXPECT_EQ(Tabelle(), prima);
    Ui.Messaggi.clear();
    Finestra_->SommaNomeLavoro->setText(QFileInfo(File(".vew", "ALTRO")).fileName());
    Finestra_->SommaButton->click();
    // The points are summed in spite of the double name; just the lines are held back. The check
    // opens its text window under the job's key, and a message says why the lines are missing.
    EXPECT_EQ(Colonna("NUM"), (QStringList{"P1", "P1"}));
    EXPECT_EQ(LineeDaFuori(File(".vec")), QStringList());
    ASSERT_EQ(Ui.FinestreTesto.size(), 1);
    EXPECT_EQ(Ui.FinestreTesto[0].Chiave, "PTERRORS_ESEMPIO");
    EXPECT_EQ(Testi(), QStringList{"Attenzione: le linee dei modelli sommati non sono state "
                                   "copiate perché il controllo dei punti ha rilevato errori"});
    Finestra_->AnnullaButton->click();
    EXPECT_EQ(Tabelle()[".vew"], prima[".vew"]);
}

TEST_F(FinestraOpzioniAvanzate, UnModelloSenzaColonnaNonCambiaNulla) {
    Lavoro(1, {{"1", 0, 0, {10}}, {"2", 1, 0, {20}}});
    Apri(7);
    Finestra_->CalPuntiQualiStrati->button(1)->click();
    // The entry is added to the list by hand, so it names a model without a column in the table.
    // Button 1 selects calibration of this one model, and the tool must stop before it writes
    // anything.
    Finestra_->CalPuntiElencoStrati->addItem("Inesistente");
    Finestra_->CalPuntiElencoStrati->setCurrentIndex(Finestra_->CalPuntiElencoStrati->count() - 1);
    const auto prima = Tabelle();
    Finestra_->CalPuntiButton->click();
    EXPECT_EQ(Testi(),
              QStringList{"ATTENZIONE: Impossibile accedere allo strato/modello specificato"});
    EXPECT_EQ(Tabelle(), prima);
    Finestra_->AnnullaButton->click();
}

TEST_F(FinestraOpzioniAvanzate, UnaScritturaFallitaLasciaIlLavoroComeAllInizioDelloStrumento) {
    Lavoro(1, {{"1", 100, 0, {1}}, {"2", 200, 20, {2}}});
    Linee({{"1", "2", 100, 0, 200, 20}});
    const auto prima = Tabelle();
    Apri(3);
    Finestra_->SpoStiCheckSposta->setChecked(true);
    Imposta(Finestra_->SpoStiSpostaEst, "10");
    // The first file step of the commit fails, as a full disk would make it.
    ProgrammaGuasto(1, ModoGuasto::Errore, GlobaliLavoro.CartellaLavori);
    Finestra_->SpoStiButton->click();
    ProgrammaGuasto(0);
    EXPECT_EQ(Testi().size(), 1);
    EXPECT_EQ(Tabelle(), prima);
    // It is not enough that the files are intact: the table in memory and the extent on the page
    // must go back to 100 as well, otherwise the next attempt would shift the points twice.
    EXPECT_EQ(Finestra_->ApolloPunti.LeggiReale(0, "EST"), 100);
    EXPECT_EQ(Finestra_->SpoStiDatiEstMin->text(), "100.0000");
    Ui.Messaggi.clear();
    Finestra_->SpoStiButton->click();
    // The second click succeeds in the same window and moves the points by 10 once, 100 to 110 and
    // 200 to 210. The ends of the line follow.
    EXPECT_EQ(Colonna("EST"), (QStringList{"110.0", "210.0"}));
    EXPECT_EQ(RecordUnitiDaFuori(File(".vec"), {"XA", "XB"}, ","), QStringList{"110.0,210.0"});
    Finestra_->AnnullaButton->click();
    EXPECT_EQ(Tabelle(), prima);
}
