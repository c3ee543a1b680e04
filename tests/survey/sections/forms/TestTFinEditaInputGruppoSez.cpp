// The section group window over the real main window, offscreen, with scripted answers, on
// the job CAVA and small sections the test writes: the menu items and their panels, the row
// editing of the register, Ok and Annulla with their files, and the panels' refusals.
#include "survey/sections/forms/TFinEditaInputGruppoSez.h"

#include "platform/FileIni.h"
#include "support/TestiInteri.h"
#include "survey/base/TFinImpostaEditaInputPunti.h"
#include "survey/jobs/ModelloTabella.h"
#include "survey/sections/SezioniSullaFinestraQt.h"
#include "survey/sections/forms/TFinGruppoSezExpNuovoLav.h"
#include "survey/sections/group/VELGruppoSezExpNuovoLav.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>

namespace {

// Fixture that writes a register CAVA.veg and its sections, opens the group window on them, and
// reads the results back from the files. A test calls Righe, and DuePunti where sections must
// exist, before Apri.
class FinestraGruppoSez : public TestSezioniSullaFinestra {
  protected:
    // The group window was built on Finestra.get(), so it is destroyed before the base class takes
    // its own things down.
    void TearDown() override {
        Gruppo.reset();
        TestSezioniSullaFinestra::TearDown();
    }
    static QString Registro() { return GlobaliLavoro.CartellaLavori + "CAVA.veg"; }
    // Builds a new register with one record for each name. Only SEZIONE is filled and nothing
    // checks that the section file exists, so names like "R1" will do. A failed ASSERT here leaves
    // this helper only, and the test goes on.
    static void Righe(const QStringList& sezioni) {
        ASSERT_EQ(CreaTabellaDaStruct("GRUPPO_SEZ", Registro()), 0);
        Tabella t;
        ASSERT_TRUE(t.Apri(Registro()));
        for (const QString& s : sezioni)
            ASSERT_TRUE(t.ScriviTesto(t.Aggiungi(), "SEZIONE", s));
        // The register must be closed before the window opens it: a table still held open makes
        // the window refuse, as RegistroBloccatoRifiutaLeOperazioni shows.
        ASSERT_TRUE(t.Chiudi());
    }
    // Point A is at 0 and B at 10, with two model columns: QUOTA1 holds 15 and 25, QUOTA2 holds 1
    // and 2. Later expectations are worked out from these numbers.
    static void DuePunti(const QString& nome) {
        Sezione(nome, {{"A", 0, 0, 0, {15, 1}}, {"B", 10, 0, 10, {25, 2}}});
    }
    // The tag chooses the operation and so the panel shown. FormShow is called directly so that
    // its result can be asserted before the window becomes visible. Messages raised while opening
    // are kept, and some tests read them.
    void Apri(int tag) {
        Gruppo = std::make_unique<TFinEditaInputGruppoSez>(tag, Finestra.get());
        ASSERT_TRUE(Gruppo->FormShow());
        Gruppo->show();
        QApplication::processEvents();
    }
    // Makes a row current through the grid, as a user's click would. The insert and delete
    // operations work on that current row.
    void Riga(int riga) {
        Gruppo->GrigliaGruppo->setCurrentIndex(Gruppo->Modello()->index(riga, 0));
    }
    static QStringList Sezioni() { return ColonnaDaFuori(Registro(), "SEZIONE"); }
    // Lists the copies of the register (olg) and of the sections (olz) that the window keeps in
    // the temporary folder while it is open. An empty list after closing means that none was left
    // behind.
    static QStringList Copie() {
        return QDir(CartellaTemporaneaTabelle()).entryList({"*.olg", "*.olz"}, QDir::Files);
    }
    // Takes the values from the table file and not from the window's model, so a change counts
    // here only once it is on disk.
    static QStringList ColonnaDaFuori(const QString& file, const QString& campo) {
        QStringList valori;
        for (const auto& record : RecordDaFuori(file))
            valori.append(record.value(campo));
        return valori;
    }

    // Held by the fixture and not by the test body, so TearDown closes the window even when an
    // ASSERT ends the test early.
    std::unique_ptr<TFinEditaInputGruppoSez> Gruppo;
};

} // namespace

// Opens the window from each menu item in the table, checks it while it is up, and leaves with
// Annulla so that the next item starts from the same files.
TEST_F(FinestraGruppoSez, OgniVoceApreLaSuaOperazione) {
    DuePunti("CAVA_001");
    Righe({"CAVA_001.vez"});
    // Two panels serve two operations each: PannelloRovesciaTaglia for reversing and cutting,
    // PannelloAmplModQuote for changing heights and copying a model. In those cases only the title
    // tells the operations apart.
    const struct {
        const char* Voce;
        QString Titolo;
        const char* Pannello;
    } casi[] = {
        {"GruppoSezEditManuale", "Edita - Input manuale", "PannelloInputManuale"},
        {"GruppoSezOpzAvDuplicaGruppo", "Opzioni avanzate - Duplica gruppo",
         "PannelloDuplicaGruppo"},
        {"GruppoSezOpzAvCancellaGruppo", "Opzioni avanzate - Cancella gruppo",
         "PannelloCancellaGruppo"},
        {"GruppoSezOpzAvRovescia", "Opzioni avanzate - Rovescia sezioni", "PannelloRovesciaTaglia"},
        {"GruppoSezOpzAvCancellaPunti", "Opzioni avanzate - Cancella punti",
         "PannelloCancellaPunti"},
        {"GruppoSezOpzAvAmplModQuote", "Opzioni avanzate - Amplificca/Modifica/Azzera quote",
         "PannelloAmplModQuote"},
        {"GruppoSezOpzAvSommaSezioni", "Opzioni avanzate - Somma di sezioni", "PannelloSomma"},
        {"GruppoSezOpzAvRicercaQ", "Opzioni avanzate - Ricerca quote", "PannelloRicercaQ"},
        {"GruppoSezOpzAvTagliaPunti", "Opzioni avanzate - Taglia punti non quotati agli estremi",
         "PannelloRovesciaTaglia"},
        {"GruppoSezOpzAvImpostaDist", "Opzioni avanzate - Imposta distanza tra sezioni",
         "PannelloImpDist"},
        {"GRUPPOCOPIASTRATO", "Opzioni avanzate - Copia Strato/Modello", "PannelloAmplModQuote"},
    };
    for (const auto& caso : casi) {
        // Set by the watcher. Without it a menu item that opened nothing would pass, since the
        // checks inside the watcher would never run.
        bool visto = false;
        QuandoAppare<TFinEditaInputGruppoSez>(
            "FinEditaInputGruppoSez", [&](TFinEditaInputGruppoSez* f) {
                visto = true;
                EXPECT_EQ(f->windowTitle(), caso.Titolo);
                EXPECT_TRUE(f->isMaximized());
                EXPECT_TRUE(f->findChild<QWidget*>(caso.Pannello)->isVisible()) << caso.Voce;
                // With the window open there must be a copy of the register and one of its only
                // section. After Annulla the Copie check below the menu call wants both gone.
                EXPECT_TRUE(QFile::exists(CartellaTemporaneaTabelle() + "CAVA.olg"));
                EXPECT_TRUE(QFile::exists(CartellaTemporaneaTabelle() + "CAVA_001.olz"));
                // The grid is green for manual input, tag 0, and red for the other operations.
                EXPECT_EQ(f->GrigliaGruppo->palette().color(QPalette::Base),
                          f->Tag() == 0 ? QColor(205, 255, 202) : QColor(255, 192, 192));
                EXPECT_EQ(f->PannelloGenerale->text(),
                          " Lavoro corrente: CAVA - Linea corrente: 1/1");
                f->AnnullaButton->click();
            });
        Menu(caso.Voce);
        EXPECT_TRUE(visto) << caso.Voce;
        EXPECT_TRUE(Copie().isEmpty()) << caso.Voce;
    }
}

// Works on a register of plain names, R1 to R5, and follows the order of the rows on disk after
// each insertion and deletion.
TEST_F(FinestraGruppoSez, InserisciCancellaEAggiungiRighe) {
    Righe({"R1", "R2", "R3", "R4", "R5"});
    Apri(0);
    EXPECT_EQ(Gruppo->Modello()->Titolo(0), "Nome sezione");
    EXPECT_EQ(Gruppo->Modello()->Titolo(8), "Origine");
    EXPECT_EQ(ColonneTagliate(Gruppo->GrigliaGruppo), QStringList());
    // Row 2 is R3, counting from 0. The new empty row takes its place and pushes R3 down.
    Riga(2);
    Gruppo->InserisciRigaCorrente();
    EXPECT_EQ(Sezioni(), (QStringList{"R1", "R2", "", "R3", "R4", "R5"}));

    // The whole file is kept, not just its names, so that answering No must leave every byte as it
    // was.
    const QByteArray prima = ContenutoFile(Registro());
    Riga(0);
    Ui.Risposte.enqueue(IDNO);
    Gruppo->EliminaRigaCorrente();
    EXPECT_EQ(ContenutoFile(Registro()), prima);
    Ui.Risposte.enqueue(IDYES);
    Gruppo->EliminaRigaCorrente();
    EXPECT_EQ(Sezioni(), (QStringList{"R2", "", "R3", "R4", "R5"}));
    // The row after a deleted one becomes current, the last row after the last: each deletion
    // takes the row shown as current, never the first.
    Riga(2);
    // From R2, "", R3, R4, R5 with row 2 current, the three passes remove R3, R4 and R5 in turn.
    // After the last one there is no following row, so row 1, the empty one, becomes current.
    for (int i = 0; i < 3; ++i) {
        Ui.Risposte.enqueue(IDYES);
        Gruppo->EliminaRigaCorrente();
    }
    EXPECT_EQ(Sezioni(), (QStringList{"R2", ""}));
    EXPECT_EQ(Gruppo->GrigliaGruppo->currentIndex().row(), 1);

    DuePunti("CAVA_001");
    Ui.Messaggi.clear();
    // The first name differs from the job only in letter case and is accepted, being stored as it
    // was chosen. The second begins with CAVB, so it is refused with the single message expected
    // below.
    Ui.FileScelti.enqueue(GlobaliLavoro.CartellaLavori + "cava_001.vez");
    Ui.FileScelti.enqueue(GlobaliLavoro.CartellaLavori + "CAVB_001.vez");
    Gruppo->AggiungiButtonClick();
    Gruppo->AggiungiButtonClick();
    EXPECT_EQ(Sezioni().last(), "cava_001.vez");
    EXPECT_EQ(ColonneTagliate(Gruppo->GrigliaGruppo), QStringList());
    EXPECT_EQ(Testi(),
              QStringList{"Attenzione: si possono aggiungere solo sezioni del lavoro corrente!"});
    // Ok keeps the three rows now in the register, R2, the empty one and the added section, and
    // removes the copies.
    Gruppo->OkButtonClick();
    EXPECT_TRUE(Copie().isEmpty());
    EXPECT_EQ(Sezioni().size(), 3);
}

// Both passes must save the font: the group window takes the choices of the settings dialog
// whether that dialog is closed with Ok or with Annulla.
TEST_F(FinestraGruppoSez, IlFontGrassettoCorsivoSiPrendeConOkEConAnnulla) {
    for (const bool conOk : {true, false}) {
        SCOPED_TRACE(conOk ? "Ok" : "Annulla");
        Righe({"CAVA_001.vez"});
        Apri(0);
        QuandoAppare<TFinImpostaEditaInputPunti>(
            "FinImpostaEditaInputPunti", [conOk](TFinImpostaEditaInputPunti* d) {
                // The size differs between the passes, 12 and then 14, so the second cannot
                // succeed on a value left in the settings by the first.
                QFont font("Courier New", conOk ? 12 : 14);
                font.setBold(true);
                font.setItalic(true);
                d->ImpostaFont(font);
                d->ConfermaCancel->setChecked(false);
                (conOk ? d->OkButton : d->AnnullaButton)->click();
            });
        Gruppo->ImpostaButtonClick();
        // The larger font keeps the names and titles whole.
        EXPECT_EQ(ColonneTagliate(Gruppo->GrigliaGruppo), QStringList());
        Gruppo->OkButtonClick();
        // The settings are read after the group window's own Ok. Bold and italic together give
        // StileFont 3. The defaults passed here, 0 and true, differ from the expected values, so a
        // missing key fails.
        const FileIni ini(FileImpostazioniRilievo());
        EXPECT_EQ(ini.LeggiIntero("EDITAINPUTMANUALE", "StileFont", 0), 3);
        EXPECT_EQ(ini.LeggiIntero("EDITAINPUTMANUALE", "DimFont", 0), conOk ? 12 : 14);
        EXPECT_FALSE(ini.LeggiBooleano("EDITAINPUTMANUALE", "ConfCanc", true));
    }
}

// An unknown tag does not stop FormShow: Apri asserts that it returns true. The user gets a
// message and a title, and the names cannot be edited.
TEST_F(FinestraGruppoSez, OperazioneSconosciuta) {
    Righe({"CAVA_001.vez"});
    Apri(12);
    EXPECT_EQ(Testi(), QStringList{"ATTENZIONE: Operazione sconosciuta!!"});
    EXPECT_EQ(Gruppo->windowTitle(), "Operazione sconosciuta");
    EXPECT_FALSE(Gruppo->Modello()->ColonnaModificabile(0));
}

TEST_F(FinestraGruppoSez, AnnullaDopoLEliminazioneRimetteTutto) {
    DuePunti("CAVA_001");
    DuePunti("CAVA_002");
    Righe({"CAVA_001.vez", "CAVA_002.vez"});
    // The register and both section files are kept as bytes, because the deletion below touches
    // all three and Annulla must bring back exactly the same contents.
    const QStringList file = {Registro(), FileSezione("CAVA_001"), FileSezione("CAVA_002")};
    QList<QByteArray> prima;
    for (const QString& f : file)
        prima.append(ContenutoFile(f));
    Apri(2);
    // With choice 2 the deletion goes beyond the rows of the register: the section files disappear
    // from the disk as well.
    Gruppo->GruppoCancellaGruppoTipo->button(2)->click();
    Ui.Risposte.enqueue(IDYES);
    Gruppo->CancellaGruppoButtonClick();
    EXPECT_FALSE(QFile::exists(FileSezione("CAVA_001")));
    EXPECT_TRUE(Sezioni().isEmpty());
    Gruppo->AnnullaButton->click();
    for (int i = 0; i < file.size(); ++i)
        EXPECT_EQ(ContenutoFile(file[i]), prima[i]) << file[i].toStdString();
    EXPECT_TRUE(Copie().isEmpty());
}

// Checks that a bad distance is refused before anything is written, and that a good one reaches
// every row of the register.
TEST_F(FinestraGruppoSez, DistanzaControllataEScritta) {
    Righe({"CAVA_001.vez", "CAVA_002.vez"});
    Apri(10);
    Gruppo->ImpDistDistanza->setText("x");
    Gruppo->ImpDistButtonClick();
    EXPECT_EQ(Testi(), QStringList{"Attenzione: la distanza non è corretta"});
    // The window is asked for its focus widget, which Qt keeps even when the window is not the
    // active one. The box itself would report no focus then.
    EXPECT_EQ(Gruppo->ImpDistDistanza->window()->focusWidget(), Gruppo->ImpDistDistanza);
    // The spaces around the number are accepted. 25 is written to both rows at once, before Ok,
    // and Ok leaves it there.
    Gruppo->ImpDistDistanza->setText(" 25 ");
    Gruppo->ImpDistButtonClick();
    EXPECT_EQ(ColonnaDaFuori(Registro(), "DISTANZA"), (QStringList{"25.0", "25.0"}));
    Gruppo->OkButtonClick();
    EXPECT_EQ(ColonnaDaFuori(Registro(), "DISTANZA"), (QStringList{"25.0", "25.0"}));
}

TEST_F(FinestraGruppoSez, RegistroBloccatoRifiutaLeOperazioni) {
    Righe({"CAVA_001.vez"});
    // Holding the register open here makes the window's own attempt fail. FormShow still returns
    // true, so the window comes up with the error message and no usable register.
    Tabella bloccato;
    ASSERT_TRUE(bloccato.Apri(Registro()));
    Apri(10);
    EXPECT_EQ(Testi(), QStringList{"Errore durante l'apertura del gruppo"});
    Ui.Messaggi.clear();
    // The operation tries the register again and meets the same refusal, so the message comes a
    // second time instead of a write.
    Gruppo->ImpDistButtonClick();
    EXPECT_EQ(Testi(), QStringList{"Errore durante l'apertura del gruppo"});
    // The hold is given up before Annulla is pressed. Closing after a failed opening must leave no
    // copies either.
    bloccato.Abbandona();
    Gruppo->AnnullaButton->click();
    EXPECT_TRUE(Copie().isEmpty());
}

TEST_F(FinestraGruppoSez, AmplificaChiedeSulFattoreZeroECercaLeQuote) {
    DuePunti("CAVA_001");
    DuePunti("CAVA_002");
    Righe({"CAVA_001.vez", "CAVA_002.vez"});
    Apri(5);
    EXPECT_EQ(Gruppo->AmplModElencoStrati->count(), 2);
    Gruppo->AmplModCheckFattore->setChecked(true);
    Gruppo->AmplModFattore->setText("0");
    // Factor 0 would wipe out the heights, so the window asks first. The answer No must leave
    // QUOTA1 at 15 and 25.
    Ui.Risposte.enqueue(IDNO);
    Gruppo->AmplModButtonClick();
    ASSERT_EQ(Ui.Messaggi.size(), 1);
    EXPECT_TRUE(Ui.Messaggi[0].Testo.startsWith("ATTENZIONE: Il fattore moltiplicativo è uguale"));
    EXPECT_EQ(Colonna("QUOTA1", "CAVA_002"), (QStringList{"15.0", "25.0"}));
    Gruppo->AmplModFattore->setText("2");
    // Button 1 limits the change to the model chosen in the list, and position 1 is QUOTA2. With
    // factor 2 its 1 and 2 become 2 and 4, while QUOTA1 stays as it was.
    Gruppo->GruppoAmplModQualiStrati->button(1)->click();
    Gruppo->AmplModElencoStrati->setCurrentIndex(1);
    Gruppo->AmplModButtonClick();
    EXPECT_EQ(Colonna("QUOTA2", "CAVA_002"), (QStringList{"2.0", "4.0"}));
    EXPECT_EQ(Colonna("QUOTA1", "CAVA_002"), (QStringList{"15.0", "25.0"}));
    Gruppo->OkButtonClick();

    Apri(8);
    // Height 4 exists only after the doubling above, at point B in QUOTA2 of both sections, so the
    // search also proves that the first window's changes were saved.
    Gruppo->RicercaQuota->setText("4");
    Gruppo->RicercaButtonClick();
    ASSERT_EQ(Ui.FinestreTesto.size(), 1);
    EXPECT_EQ(Ui.FinestreTesto[0].Titolo, "Ricerca quote");
    EXPECT_EQ(Ui.FinestreTesto[0].Chiave, "ELEVFINDER_CAVA");
    // mid(3) skips the first three lines of the report. From there on each line names one point
    // found.
    EXPECT_EQ(Ui.FinestreTesto[0].Righe.mid(3),
              (QStringList{"Sezione CAVA_001.vez => Punto  (B) in QUOTA2",
                           "Sezione CAVA_002.vez => Punto  (B) in QUOTA2"}));
    Ui.Messaggi.clear();
    Gruppo->RicercaQuota->setText("99");
    Gruppo->RicercaButtonClick();
    EXPECT_EQ(Testi(), QStringList{"Nessun punto trovato alla quota specificata"});
    // The changes confirmed by the first window's Ok stay.
    Gruppo->AnnullaButton->click();
    // Annulla goes back to the state at the opening of this second window, which already had the
    // doubled heights.
    EXPECT_EQ(Colonna("QUOTA2", "CAVA_002"), (QStringList{"2.0", "4.0"}));
}

TEST_F(FinestraGruppoSez, EsportaSuUnNuovoLavoroDalMenu) {
    DuePunti("CAVA_001");
    Righe({"CAVA_001.vez"});
    QuandoAppare<TFinGruppoSezExpNuovoLav>(
        "FinGruppoSezExpNuovoLav", [this](TFinGruppoSezExpNuovoLav* d) {
            EXPECT_EQ(d->NomeGruppo->text(), "CAVA");
            EXPECT_EQ(d->GruppoNotaScelte->checkedId(), int(NotaNessuna));
            // The first Ok comes with no job chosen. It is refused with a message and the dialog
            // stays up, so the watcher can go on to choose one.
            d->OkButton->click();
            // The scripted file choice must be in the queue before the browse button is pressed,
            // because the press asks for it at once.
            Ui.FileScelti.enqueue(GlobaliLavoro.CartellaLavori + "nuovo.vew");
            d->SfogliaButton->click();
            d->GruppoNotaScelte->button(NotaNomePunto)->click();
            d->OkButton->click();
        });
    Menu("GruppoSezEsportaNuovoLavoro");
    EXPECT_EQ(Testi(), QStringList{"Attenzione: il lavoro specificato non esiste!"});
    // The chosen name "nuovo" gives files in capitals, and the section takes the new job's name
    // while keeping its number: CAVA_001 becomes NUOVO_001.
    EXPECT_EQ(ColonnaDaFuori(GlobaliLavoro.CartellaLavori + "NUOVO.veg", "SEZIONE"),
              QStringList{"NUOVO_001.vez"});
    // With the note set to the point name, the names A and B arrive in NOTA1 of the new job's
    // points.
    EXPECT_EQ(ColonnaDaFuori(GlobaliLavoro.CartellaLavori + "NUOVO.vew", "NOTA1"),
              (QStringList{"A", "B"}));
    EXPECT_EQ(LeggiNomeModello("NUOVO", "QUOTA1"), "QUOTA1");
}

TEST_F(FinestraGruppoSez, SommaDiUnGruppoScelto) {
    Sezione("CAVA_001", {{"A", 0, 0, 0, {1}}, {"B", 20, 0, 20, {2}}});
    Righe({"CAVA_001.vez"});
    // The other group has one point at 5 with height 7. Its register gets no rows here, and the
    // sum must still find section DESIGN_001.
    Sezione("DESIGN_001", {{"P", 0, 0, 5, {7}}});
    ASSERT_EQ(CreaTabellaDaStruct("GRUPPO_SEZ", GlobaliLavoro.CartellaLavori + "DESIGN.veg"), 0);
    Apri(6);
    EXPECT_FALSE(Gruppo->SommaButton->isEnabled());
    QFile altro(GlobaliLavoro.CartellaLavori + "ALTRO.txt");
    ASSERT_TRUE(altro.open(QIODevice::WriteOnly));
    altro.close();
    // Three choices in order: the current job's own register, a file that is no register, and a
    // good one. The first two give one message each, and only the third enables the sum.
    for (const char* file : {"CAVA.veg", "ALTRO.txt", "DESIGN.veg"})
        Ui.FileScelti.enqueue(GlobaliLavoro.CartellaLavori + file);
    for (int i = 0; i < 3; ++i)
        Gruppo->SommaScegliButtonClick();
    EXPECT_EQ(Testi(), (QStringList{"Attenzione: il gruppo selezionato appartiene al lavoro "
                                    "corrente",
                                    "Attenzione: il gruppo selezionato non è corretto"}));
    EXPECT_TRUE(Gruppo->SommaButton->isEnabled());
    Ui.Messaggi.clear();
    Gruppo->SommaProgr->setText("dieci");
    Gruppo->SommaButtonClick();
    EXPECT_EQ(Testi(), QStringList{"Attenzione: la distanza da sommare alla progressiva non è "
                                   "corretta"});
    Gruppo->SommaProgr->setText("10");
    Gruppo->SommaButtonClick();
    // The point at 5 moves by the 10 typed and lands at 15, between the two existing points at 0
    // and 20, with its height 7 in QUOTA1.
    EXPECT_EQ(Colonna("DPROG"), (QStringList{"0.0", "15.0", "20.0"}));
    EXPECT_EQ(Colonna("QUOTA1"), (QStringList{"1.0", "7.0", "2.0"}));
    Gruppo->AnnullaButton->click();
    EXPECT_EQ(Colonna("DPROG"), (QStringList{"0.0", "20.0"}));
}

TEST_F(FinestraGruppoSez, ImportaRifiutaLoStessoModello) {
    Sezione("CAVA_001", {{"A", 0, 0, 0, {1}}}, 1);
    Righe({"CAVA_001.vez"});
    const QString vecchio = GlobaliLavoro.CartellaLavori + "rgVECCHIO.dbf";
    {
        // The block closes the old table before the window reads it. It has the two columns but no
        // rows, so an accepted import adds nothing to the register.
        Tabella t;
        ASSERT_TRUE(t.Crea(vecchio, {{"SEZIONE", 'C', 40, 0}, {"ORIG", 'C', 10, 0}}));
        ASSERT_TRUE(t.Chiudi());
    }
    Apri(7);
    EXPECT_EQ(Gruppo->windowTitle(), "Opzioni avanzate - Importa da Velmar 8.x");
    EXPECT_TRUE(Gruppo->PannelloImportaVelmar8->isVisible());
    EXPECT_EQ(Gruppo->ImportaElencoQAtt->count(), 2);
    EXPECT_EQ(Gruppo->ImportaElencoQAtt->currentIndex(), 1);
    Ui.FileScelti.enqueue(vecchio);
    Gruppo->ImportaSfogliaButtonClick();
    EXPECT_TRUE(Gruppo->ImportaButton->isEnabled());
    // Choosing a file also stores its folder in the settings, without waiting for Ok.
    EXPECT_EQ(FileIni(FileImpostazioniRilievo()).LeggiTesto("SEZIONI_OPZAV", "DirVelmar8", ""),
              GlobaliLavoro.CartellaLavori);
    // The refusal must hold at any position where the two lists agree, so both entries are tried.
    for (int posizione : {1, 0}) {
        Ui.Messaggi.clear();
        Gruppo->ImportaElencoQAtt->setCurrentIndex(posizione);
        Gruppo->ImportaElencoQProg->setCurrentIndex(posizione);
        Gruppo->ImportaButtonClick();
        EXPECT_EQ(Testi(), QStringList{"ATTENZIONE: Non è possibile importare la quota attuale e "
                                       "di progetto sullo stesso strato/modello"});
    }
    Ui.Messaggi.clear();
    // The loop ends with both lists at 0. Moving only the second to 1 makes them differ, and the
    // import now runs without a message.
    Gruppo->ImportaElencoQProg->setCurrentIndex(1);
    Gruppo->ImportaButtonClick();
    EXPECT_TRUE(Testi().isEmpty());
    EXPECT_EQ(Sezioni(), QStringList{"CAVA_001.vez"});
}
