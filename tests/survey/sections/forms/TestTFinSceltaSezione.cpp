// The section chooser over the real main window, offscreen, with scripted answers, on a job
// CAVA the test makes: its list, "Nuova..." and "Altre..." with their refusals, Ok.
#include "survey/sections/forms/TFinSceltaSezione.h"

#include "foundation/CADGlobali.h"
#include "platform/FileIni.h"
#include "platform/InterfacciaScriptata.h"
#include "platform/Percorsi.h"
#include "platform/Tabella.h"
#include "support/Ambiente.h"
#include "support/Dialoghi.h"
#include "support/FinestraDiProva.h"
#include "support/LettoreDbf.h"
#include "survey/jobs/FunzioniDBase.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELLavori.h"
#include "survey/sections/store/VELSezioni.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTreeWidget>

namespace {

// The job is built so that its register and its folder disagree: CAVA_001 is in both, CAVA_003 is
// in the register without a file, CAVA_002 and cava_004 are files the register does not name. The
// chooser is then created and filled by FormShow(), and the tests drive its buttons while Ui
// supplies the file names and answers queued beforehand and records the messages. Voci() and
// Testi() turn the list and the messages into plain strings to compare.
class SceltaSezione : public TestConFinestra {
  protected:
    void SetUp() override {
        TestConFinestra::SetUp();
        Avvia();
        // Set before the job is created, so that any message from the setup goes to Ui, where it
        // is cleared before the test starts.
        ImpostaInterfaccia(&Ui);
        QString percorso = GlobaliLavoro.CartellaLavori + "CAVA.vew";
        ASSERT_EQ(CreaLavoro(nullptr, percorso), 0);
        ImpostaLavoroCorrente("CAVA");
        Registro({"CAVA_001.vez", "CAVA_003.vez"});
        for (const char* nome : {"CAVA_001", "CAVA_002", "cava_004"})
            ASSERT_TRUE(CreaSezioneVuota(FileSezione(nome), "CAVA"));
        Ui.Messaggi.clear();
        Scelta = std::make_unique<TFinSceltaSezione>(Finestra.get());
        // FormShow() reads the register and the folder, so it has to come after both are ready;
        // files made later are not in the list until it runs again.
        Scelta->FormShow();
    }
    void TearDown() override {
        // The dialog is a child of the main window and must go first: a window that Qt deletes
        // takes its children with it, and the unique_ptr would then delete the dialog a second
        // time.
        Scelta.reset();
        TestConFinestra::TearDown();
    }
    static QString Lavori(const QString& nome) { return GlobaliLavoro.CartellaLavori + nome; }
    static void Registro(const QStringList& sezioni) {
        Tabella registro;
        // A failed ASSERT here leaves this helper alone, and the caller goes on; the test would
        // then fail later, on the list's contents.
        ASSERT_TRUE(registro.Apri(Lavori("CAVA.veg")));
        for (const QString& sezione : sezioni) {
            const int r = registro.Aggiungi();
            registro.ScriviTesto(r, "SEZIONE", sezione);
            // ORIGINE is what the list shows in its third column, so "A1" marks the rows that come
            // from the register.
            registro.ScriviTesto(r, "ORIGINE", "A1");
        }
        ASSERT_TRUE(registro.Chiudi());
    }
    QStringList Voci() const {
        QStringList voci;
        for (int i = 0; i < Scelta->ElencoSezioni->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* voce = Scelta->ElencoSezioni->topLevelItem(i);
            voci.append(voce->text(0) + "|" + voce->text(1) + "|" + voce->text(2));
        }
        return voci;
    }
    QStringList Testi() const {
        QStringList testi;
        for (const auto& m : Ui.Messaggi)
            testi.append(m.Testo);
        return testi;
    }

    InterfacciaScriptata Ui;
    std::unique_ptr<TFinSceltaSezione> Scelta;
};

} // namespace

TEST_F(SceltaSezione, ElencaRegistrateELibereENonChiudeSenzaScelta) {
    EXPECT_EQ(Scelta->windowTitle(), "Scelta sezione");
    // Registered sections come first, in the register's order, even when the file is absent; the
    // free ones follow, and the lower-case file name is shown in capitals.
    EXPECT_EQ(Voci(), (QStringList{"CAVA_001|CAVA|A1", "CAVA_003|CAVA|A1", "CAVA_002|Libera|",
                                   "CAVA_004|Libera|"}));
    EXPECT_EQ(Scelta->ElencoSezioni->headerItem()->text(1), "Modello");
    Scelta->show();
    // With no current row there is nothing to fall back on; a row that is current but not selected
    // would be accepted, as the next test shows.
    Scelta->ElencoSezioni->setCurrentItem(nullptr);
    Scelta->OkButton->click();
    EXPECT_EQ(Testi(), QStringList{"E' necessario selezionare una sezione"});
    EXPECT_TRUE(Scelta->isVisible());
    Scelta->ElencoSezioni->setCurrentItem(Scelta->ElencoSezioni->topLevelItem(3));
    Scelta->OkButton->click();
    EXPECT_EQ(Scelta->result(), QDialog::Accepted);
    EXPECT_EQ(Scelta->SezioneScelta(), "CAVA_004");
}

TEST_F(SceltaSezione, LaRigaEvidenziataSenzaSelezioneValeComeScelta) {
    // Focus makes a row current without selecting it; the list shows it highlighted.
    Scelta->show();
    QTreeWidget* elenco = Scelta->ElencoSezioni;
    elenco->clearSelection();
    // NoUpdate moves the current row and leaves the selection alone, which setCurrentItem() would
    // not do.
    elenco->selectionModel()->setCurrentIndex(elenco->model()->index(1, 0),
                                              QItemSelectionModel::NoUpdate);
    // Checks the premise: if the row were selected, the test would pass without trying the
    // fallback.
    ASSERT_TRUE(elenco->selectedItems().isEmpty());
    Scelta->OkButton->click();
    EXPECT_EQ(Testi(), QStringList{});
    EXPECT_EQ(Scelta->result(), QDialog::Accepted);
    EXPECT_EQ(Scelta->SezioneScelta(), "CAVA_003");
}

TEST_F(SceltaSezione, NuovaProponeUnNomeLiberoERifiutaIFileSbagliati) {
    const QString altrove = Cartella + "Altrove/";
    const struct {
        QString File, Messaggio;
    } casi[] = {
        {Lavori("ALTRO_001.vez"), "Attenzione: il nome della sezione non è corretto"},
        {altrove + "CAVA_009.vez",
         "Attenzione: la sezione deve essere creata nella directory dei lavori"},
        {Lavori("CAVA_009.txt"), "Attenzione: l'estensione della sezione non è corretta"},
    };
    for (const auto& caso : casi) {
        Ui.Messaggi.clear();
        // Emptied on each turn so that entry 0 is the request made by this click.
        Ui.FileChiesti.clear();
        Ui.FileScelti.enqueue(caso.File);
        Scelta->NuovaButton->click();
        ASSERT_EQ(Ui.FileChiesti.size(), 1);
        // The proposal counts names from both sources: 001 to 004 are taken, 003 by the register
        // alone and 004 by a lower-case file, so 005 is offered.
        EXPECT_EQ(Ui.FileChiesti[0].mid(0, 2), (QStringList{"Nuova sezione", Lavori("CAVA_005")}));
        EXPECT_EQ(Testi(), QStringList{caso.Messaggio});
        EXPECT_FALSE(QFile::exists(caso.File));
    }
    EXPECT_EQ(Voci().size(), 4);

    // A good name: a free, empty section with the job's models, added and selected.
    Ui.Messaggi.clear();
    // The name is given without its extension, and the file made is CAVA_005.vez.
    Ui.FileScelti.enqueue(Lavori("CAVA_005"));
    Scelta->NuovaButton->click();
    EXPECT_TRUE(Testi().isEmpty());
    EXPECT_EQ(Voci().last(), "CAVA_005|Libera|");
    EXPECT_EQ(Scelta->SezioneScelta(), "CAVA_005");
    EXPECT_EQ(CampiDaFuori(Lavori("CAVA_005.vez")).filter("QUOTA"),
              (QStringList{"QUOTA1", "E_QUOTA1"}));
    // Creating a section does not register it: it stays free until something else adds it to the
    // group.
    EXPECT_EQ(RecordUnitiDaFuori(Lavori("CAVA.veg"), {"SEZIONE"}, ""),
              (QStringList{"CAVA_001.vez", "CAVA_003.vez"}));
}

TEST_F(SceltaSezione, SovrascrivereChiedeELasciaIlVecchioSeNonRiesce) {
    {
        Tabella sezione;
        ASSERT_TRUE(sezione.Apri(Lavori("CAVA_002.vez")));
        // The record makes the old file differ from a newly made empty section, so an overwrite
        // would show in the bytes compared below.
        sezione.ScriviTesto(sezione.Aggiungi(), "PUNTOBC", "VECCHIO");
        ASSERT_TRUE(sezione.Chiudi());
    }
    const QByteArray prima = ContenutoFile(Lavori("CAVA_002.vez"));
    Ui.FileScelti.enqueue(Lavori("CAVA_002.vez"));
    Ui.Risposte.enqueue(IDNO);
    Scelta->NuovaButton->click();
    EXPECT_EQ(Testi(), QStringList{"Attenzione: la sezione " + Lavori("CAVA_002.vez") +
                                   " esiste già! Sovrascriverla?"});
    EXPECT_EQ(ContenutoFile(Lavori("CAVA_002.vez")), prima);

    // Without the definition of a section the old file stays as it was.
    FileIni(StatoCAD.CartellaProgramma + "STRUCT.INF").EliminaSezione("SINGOLA_SEZ");
    Ui.Messaggi.clear();
    Ui.FileScelti.enqueue(Lavori("CAVA_002.vez"));
    // The overwrite is accepted this time, so the old file is at stake: it may not be given up
    // before the new one has been made.
    Ui.Risposte.enqueue(IDYES);
    Scelta->NuovaButton->click();
    // The last message is compared because the overwrite question comes before it.
    EXPECT_EQ(Testi().last(), "Errore durante la creazione della sezione");
    EXPECT_EQ(ContenutoFile(Lavori("CAVA_002.vez")), prima);
    EXPECT_EQ(Voci().size(), 4);
}

TEST_F(SceltaSezione, AltreAggiungeUnaSezioneDellaCartellaDeiLavori) {
    ASSERT_TRUE(CreaSezioneVuota(Lavori("ALTRO_001.vez"), "CAVA"));
    const struct {
        QString File, Messaggio;
    } casi[] = {
        {Lavori("ALTRO_009.vez"), "Attenzione: la sezione indicata non esiste"},
        {Lavori("ALTRO_001.dbf"), "Attenzione: l'estensione della sezione non è corretta"},
        {Lavori("ALTRO_001"), ""},
        {Lavori("CAVA_002.vez"), ""},
    };
    for (const auto& caso : casi) {
        Ui.Messaggi.clear();
        Ui.FileScelti.enqueue(caso.File);
        Scelta->AltreButton->click();
        EXPECT_EQ(Testi(), caso.Messaggio.isEmpty() ? QStringList{} : QStringList{caso.Messaggio})
            << caso.File.toStdString();
    }
    // Four cases add one row: two are refused, and CAVA_002 was in the list already.
    EXPECT_EQ(Voci().size(), 5);
    EXPECT_EQ(Voci()[4], "ALTRO_001|Libera|");
    // A section already listed is selected, not added again.
    EXPECT_EQ(Scelta->SezioneScelta(), "CAVA_002");
}

TEST_F(SceltaSezione, UnRegistroOccupatoLasciaLElencoVuoto) {
    Tabella occupato;
    // Left open on purpose until the test ends, so the chooser cannot open the register itself.
    ASSERT_TRUE(occupato.Apri(Lavori("CAVA.veg")));
    Scelta->FormShow();
    // SetUp had filled the list with four rows; a failed reload must clear them rather than leave
    // old choices on show.
    EXPECT_TRUE(Voci().isEmpty());
    EXPECT_EQ(Testi(), QStringList{"Impossibile aprire il lavoro"});
}

TEST_F(SceltaSezione, ScegliSezioneDaIlNomeOppureNiente) {
    for (const bool conferma : {true, false}) {
        // ScegliSezione() opens a chooser of its own and waits for it, so the handler is armed
        // first. The object's name picks the window out, which also makes the cast below valid.
        QuandoAppareDialogo([](QWidget* w) { return w->objectName() == "FinSceltaSezione"; },
                            [conferma](QWidget* w) {
                                auto* scelta = static_cast<TFinSceltaSezione*>(w);
                                scelta->ElencoSezioni->setCurrentItem(
                                    scelta->ElencoSezioni->topLevelItem(1));
                                (conferma ? scelta->OkButton : scelta->AnnullaButton)->click();
                            });
        // The row was highlighted in both turns; Annulla must still return no name.
        EXPECT_EQ(ScegliSezione(), conferma ? "CAVA_003" : "");
    }
}
