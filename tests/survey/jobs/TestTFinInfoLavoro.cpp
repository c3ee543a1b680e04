// The job information dialog over the real main window, offscreen, with scripted answers:
// its columns, edits and deletes undone by Annulla and kept by Ok, the delete question, the
// three print destinations and a model-info table that cannot be opened.
#include "survey/jobs/TFinInfoLavoro.h"

#include "foundation/CADGlobali.h"
#include "platform/FileIni.h"
#include "platform/InterfacciaScriptata.h"
#include "platform/Percorsi.h"
#include "print/StampaTesto.h"
#include "support/Ambiente.h"
#include "support/Dialoghi.h"
#include "support/FinestraDiProva.h"
#include "support/LettoreDbf.h"
#include "support/ProgrammiEsterni.h"
#include "survey/jobs/FunzioniDBase.h"
#include "survey/jobs/ModelloTabella.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELInfoLavoro.h"
#include "survey/jobs/VELLavori.h"
#include "survey/jobs/VELModelli.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

namespace {

// Drives one job information dialog at a time: SetUp leaves the current job with at least three
// models, Apri builds the dialog over the main window, and Scrivi and Cancella work its grid
// through keyboard input. Ui records the messages and supplies the queued answers.
class DialogoInfo : public TestConFinestra {
  protected:
    void SetUp() override {
        TestConFinestra::SetUp();
        Avvia();
        ImpostaInterfaccia(&Ui);
        // A global, so it is set here and again in TearDown. While it is false, Cancella removes a
        // row without asking and needs no queued answer.
        ConfermaCancellazione = false;
        ImpostaLavoroCorrente("ESEMPIO");
        // Three models, so that there are rows to edit and delete.
        Tabella punti;
        ASSERT_TRUE(punti.Apri(Lavori("ESEMPIO.VEW")));
        // The count is read again on each turn, so a sample that already holds one model gets two
        // more. A negative result means the model was added; anything else ends SetUp through the
        // assertion instead of looping forever.
        while (ContaModelliTabella(punti) < 3)
            ASSERT_LT(AggiungiModelloPunti(punti, "ESEMPIO", true, 0, QuotaSconosciuta), 0);
        // Changes to a table reach its file at Chiudi, so the new models must be saved before the
        // model information is brought up to date from the job.
        ASSERT_TRUE(punti.Chiudi());
        AggiornaInfoModelli(nullptr, nullptr);
        // Messages raised during the preparation are dropped, because the tests compare the whole
        // list.
        Ui.Messaggi.clear();
    }
    void TearDown() override {
        // The dialog was built on Finestra, so it goes before the base class takes its own things
        // down.
        Dialogo.reset();
        ConfermaCancellazione = false;
        TestConFinestra::TearDown();
    }
    QString Lavori(const QString& nome) const { return GlobaliLavoro.CartellaLavori + nome; }
    QString Vef() const { return RisolviPercorso(Lavori("ESEMPIO.vef")); }
    // Returns what FormShow answers; after a refusal the dialog object exists but is not shown. A
    // second call destroys the previous dialog before the new one runs FormShow, so a test can
    // open it again without a reset.
    bool Apri() {
        Dialogo = std::make_unique<TFinInfoLavoro>(nullptr, nullptr, Finestra.get());
        const bool aperto = Dialogo->FormShow();
        if (aperto) {
            Dialogo->show();
            QApplication::processEvents();
        }
        return aperto;
    }
    QTableView* Griglia() const { return Dialogo->GrigliaInfo; }
    // The field's position in the table is also the model's column number. It is not the place on
    // screen, which the header can change.
    int Colonna(const char* campo) const { return Dialogo->ApolloInfo.PosizioneCampo(campo); }
    // Types into a cell through its editor, as the user does.
    void Scrivi(int riga, const char* campo, const QString& testo) {
        const QModelIndex cella = Griglia()->model()->index(riga, Colonna(campo));
        Griglia()->setCurrentIndex(cella);
        Griglia()->edit(cella);
        // The view gives back the open editor here, or null when the cell cannot be edited. The
        // assertion then leaves only this helper, and the test goes on with its failure recorded.
        auto* editore = qobject_cast<QLineEdit*>(Griglia()->indexWidget(cella));
        ASSERT_NE(editore, nullptr) << campo;
        // With the old text selected, the typed text replaces it instead of being added to it;
        // Return then commits the cell.
        editore->selectAll();
        QTest::keyClicks(editore, testo);
        QTest::keyClick(editore, Qt::Key_Return);
    }
    // The deletion acts on the grid's current row, so that is set first. Ctrl+Del is sent to the
    // dialog itself, not to the grid.
    void Cancella(int riga) {
        Griglia()->setCurrentIndex(Griglia()->model()->index(riga, Colonna("DESCR")));
        QTest::keyClick(Dialogo.get(), Qt::Key_Delete, Qt::ControlModifier);
    }
    QStringList Testi() const {
        QStringList testi;
        for (const auto& m : Ui.Messaggi)
            testi.append(m.Testo);
        return testi;
    }

    InterfacciaScriptata Ui;
    std::unique_ptr<TFinInfoLavoro> Dialogo;
};

} // namespace

TEST_F(DialogoInfo, ColonneLarghezzeEModificabili) {
    ASSERT_TRUE(Apri());
    const auto* modello = dynamic_cast<const ModelloTabella*>(Griglia()->model());
    ASSERT_NE(modello, nullptr);
    // Zero width is not the same as hidden: this column still counts as visible below, under its
    // title "Strato", while ORIGINE is really hidden.
    EXPECT_EQ(Griglia()->columnWidth(Colonna("CAMPO")), 0);
    EXPECT_EQ(Griglia()->columnWidth(Colonna("DESCR")), 500);
    EXPECT_EQ(Griglia()->columnWidth(Colonna("NOME")), 90);
    EXPECT_TRUE(Griglia()->isColumnHidden(Colonna("ORIGINE")));
    EXPECT_EQ(modello->Titolo(Colonna("CAMPO")), "Strato");
    EXPECT_EQ(modello->Titolo(Colonna("DESCR")), "Decrizione");
    QStringList modificabili, visibili;
    const QHeaderView* testata = Griglia()->horizontalHeader();
    for (int v = 0; v < modello->columnCount(); ++v) {
        // Walking by visual position and converting to the logical column makes both lists follow
        // the order on screen.
        const int c = testata->logicalIndex(v);
        if (!Griglia()->isColumnHidden(c))
            visibili.append(modello->Titolo(c));
        // Flags are asked on row 0, which exists because SetUp made the models.
        if (modello->flags(modello->index(0, c)) & Qt::ItemIsEditable)
            modificabili.append(Dialogo->ApolloInfo.Struttura()[c].Nome);
    }
    EXPECT_EQ(modificabili, (QStringList{"DESCR", "DATA"}));
    EXPECT_EQ(visibili,
              (QStringList{"Strato", "Nome", "Decrizione", "Area Piana", "Area Incl.", "Quota Bar.",
                           "Quota Comp.", "Pend. Est", "Pend. Nord", "Incl. Media Est",
                           "Incl. Media Nord", "Est Bar.", "Nord Bar.", "Data"}));
    EXPECT_EQ(modello->rowCount(), 3);
}

TEST_F(DialogoInfo, AnnullaRiportaLaTabellaComEraOkLaTiene) {
    // Both files are compared whole, so after Annulla even a rewrite that left the records equal
    // but changed other bytes would show.
    const QByteArray prima = ContenutoFile(Vef());
    const QString zov = ContenutoFile(FileImpostazioniRilievo());
    ASSERT_TRUE(Apri());
    Scrivi(0, "DESCR", "Rilievo di marzo");
    Scrivi(1, "DATA", "12/03/2026");
    // The last of the three rows is deleted, so the edited rows 0 and 1 keep their numbers.
    Cancella(2);
    EXPECT_EQ(Griglia()->model()->rowCount(), 2);
    // The print choice is changed too, to show that Annulla leaves it out of the settings file
    // while Ok stores it as 2.
    Dialogo->findChild<QRadioButton*>("TipoStampa2")->click();
    Dialogo->AnnullaButton->click();
    EXPECT_EQ(ContenutoFile(Vef()), prima);
    EXPECT_EQ(ContenutoFile(FileImpostazioniRilievo()), zov);

    ASSERT_TRUE(Apri());
    Scrivi(0, "DESCR", "Rilievo di marzo");
    Scrivi(1, "DATA", "12/03/2026");
    Cancella(2);
    Dialogo->findChild<QRadioButton*>("TipoStampa2")->click();
    Dialogo->OkButton->click();
    Dialogo.reset();
    const auto record = RecordDaFuori(Vef());
    // Three records less the deleted one. The assertion also guards the indexing of record[1]
    // below.
    ASSERT_EQ(record.size(), 2);
    EXPECT_EQ(record[0].value("DESCR"), "Rilievo di marzo");
    EXPECT_EQ(record[1].value("DATA"), "12/03/2026");
    // The default of -1 tells a key that was never written from a stored choice.
    EXPECT_EQ(FileIni(FileImpostazioniRilievo()).LeggiIntero("INFO", "TipoStampa", -1), 2);
    EXPECT_TRUE(Testi().isEmpty()) << Testi().join('|').toStdString();
}

TEST_F(DialogoInfo, LaDomandaSullaCancellazioneSoloQuandoImpostata) {
    ASSERT_TRUE(Apri());
    // The points editor's settings form: its column options hidden; Annulla keeps the
    // setting, Ok takes "Controllo sulla cancellazione delle linee".
    const auto imposta = [&](bool conferma, const char* pulsante) {
        // The reaction is registered before the click that opens the form, and picks the form by
        // its object name.
        QuandoAppareDialogo(
            [](QWidget* w) { return w->objectName() == "FinImpostaEditaInputPunti"; },
            [=](QWidget* w) {
                // isVisibleTo asks whether the box would show inside the form, so the answer does
                // not depend on the form's own state.
                EXPECT_FALSE(w->findChild<QCheckBox*>("NascondiDescr")->isVisibleTo(w));
                EXPECT_TRUE(w->findChild<QCheckBox*>("ConfermaCancel")->isVisibleTo(w));
                w->findChild<QCheckBox*>("ConfermaCancel")->setChecked(conferma);
                w->findChild<QPushButton*>(pulsante)->click();
            });
        Dialogo->ImpostaButton->click();
    };
    // The box is ticked in both calls and only the closing button differs, so the first one shows
    // that Annulla discards the tick.
    imposta(true, "AnnullaButton");
    EXPECT_FALSE(ConfermaCancellazione);
    imposta(true, "OkButton");
    EXPECT_TRUE(ConfermaCancellazione);
    EXPECT_TRUE(Testi().isEmpty());
    // The answer must be queued before the key press that raises the question. IDNO keeps the
    // three rows; the IDYES below brings them to two.
    Ui.Risposte.enqueue(IDNO);
    Cancella(1);
    EXPECT_EQ(Testi(), QStringList{"Eliminare la riga corrente?"});
    EXPECT_EQ(Griglia()->model()->rowCount(), 3);
    Ui.Risposte.enqueue(IDYES);
    Cancella(1);
    EXPECT_EQ(Griglia()->model()->rowCount(), 2);
    Dialogo->OkButton->click();
    EXPECT_EQ(RecordDaFuori(Vef()).size(), 2);
}

TEST_F(DialogoInfo, StampaSuStampanteConIlTitolo) {
    ASSERT_TRUE(Apri());
    Dialogo->findChild<QRadioButton*>("TipoStampa0")->click();
    Dialogo->StampaButton->click();
    // The printer choice hands its lines to the scripted interface. The test then renders those
    // lines to a PDF itself, to read back the text that would be printed.
    ASSERT_EQ(Ui.StampeTesto.size(), 1);
    QPrinter stampante(QPrinter::HighResolution);
    stampante.setOutputFormat(QPrinter::PdfFormat);
    const QString pdf = Cartella + "info.pdf";
    stampante.setOutputFileName(pdf);
    stampante.setFullPage(true);
    QString errore;
    ASSERT_TRUE(StampaRapportoSuDispositivo(stampante, Ui.StampeTesto[0].Righe,
                                            ImpostazioniStampaTesto{}, QString(), errore))
        << errore.toStdString();
    // Runs of spaces and line breaks become single spaces, so the page layout cannot split the
    // title being searched for.
    const QString testo = TestoPdf(pdf).simplified();
    EXPECT_TRUE(testo.contains("Informazioni relative agli Strati/Modelli del lavoro ESEMPIO"))
        << testo.toStdString();
    EXPECT_TRUE(testo.contains("Parametro"));

    Dialogo->findChild<QRadioButton*>("TipoStampa1")->click();
    Dialogo->StampaButton->click();
    const QString txt = StatoCAD.CartellaTesti + "ESEMPIO_Info.txt";
    // The text file must begin exactly with the title, an empty line and the column headings, with
    // CRLF line ends.
    EXPECT_TRUE(
        QString::fromLatin1(ContenutoFile(txt))
            .startsWith(
                "Informazioni relative agli Strati/Modelli del lavoro ESEMPIO\r\n\r\nNome  "));
}

TEST_F(DialogoInfo, SenzaTabellaNonSiApreENonScriveNulla) {
    QFile::remove(Vef());
    // The folder's file names are taken after the removal, so a table created again by the failed
    // opening would show as an extra name.
    const QStringList prima = QDir(GlobaliLavoro.CartellaLavori).entryList(QDir::Files);
    EXPECT_FALSE(Apri());
    EXPECT_EQ(Testi(), QStringList{"Errore durante l'apertura del lavoro\n(File " + Vef() +
                                   " non trovato)"});
    EXPECT_EQ(QDir(GlobaliLavoro.CartellaLavori).entryList(QDir::Files), prima);
    EXPECT_FALSE(QFile::exists(CartellaTemporaneaTabelle() + "ESEMPIO.olf"));

    // Held by another program: the same, the file untouched.
    ASSERT_EQ(CreaTabellaDaStruct("INFO", Lavori("ESEMPIO.vef")), 0);
    const QByteArray vuota = ContenutoFile(Vef());
    Tabella altro;
    // A second Tabella in this same process holds the file, and stays open until the dialog has
    // been refused.
    ASSERT_TRUE(altro.Apri(Vef()));
    // Drops the message of the missing file, so that the list below holds only the second refusal.
    Ui.Messaggi.clear();
    EXPECT_FALSE(Apri());
    EXPECT_EQ(Testi(), QStringList{"Errore durante l'apertura del lavoro\n(Il file " + Vef() +
                                   " è già aperto, da questo o da un altro programma)"});
    altro.Chiudi();
    EXPECT_EQ(ContenutoFile(Vef()), vuota);
}
