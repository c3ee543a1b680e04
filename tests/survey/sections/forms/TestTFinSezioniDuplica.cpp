// The single-section tools of the sections' advanced options over the real main window,
// offscreen, with scripted answers: duplicate (with its question and a failing copy), the
// three kinds of delete with the register row found exactly, and the reversal.
#include "survey/sections/forms/TFinSezioniDuplica.h"

#include "survey/sections/SezioniSullaFinestraQt.h"
#include "survey/sections/forms/TFinSezioniCancella.h"
#include "survey/sections/store/VELSceltaSezione.h"

#include <QLabel>
#include <QRadioButton>

namespace {

// Exercises duplicating, deleting and reversing one section, partly through the menus and partly
// by calling the functions behind them. The helpers build the two kinds of state these tools
// depend on: section files, with or without rows, and the job's register, which lists the sections
// of the group. The return codes say little about the outcome, so the tests compare file contents,
// register rows and the messages shown. Answers and chooser picks are queued before the call that
// will use them.
class StrumentiSezione : public TestSezioniSullaFinestra {
  protected:
    static QString Registro() { return GlobaliLavoro.CartellaLavori + "CAVA.veg"; }
    static void Righe(const QStringList& sezioni) {
        ASSERT_EQ(CreaTabellaDaStruct("GRUPPO_SEZ", Registro()), 0);
        Tabella t;
        ASSERT_TRUE(t.Apri(Registro()));
        for (const QString& s : sezioni)
            ASSERT_TRUE(t.ScriviTesto(t.Aggiungi(), "SEZIONE", s));
        // The register must be released here: a table still open keeps the tools from opening it,
        // which the last part of the delete test relies on.
        ASSERT_TRUE(t.Chiudi());
    }
    static QStringList Sezioni() {
        QStringList valori;
        for (const auto& record : RecordDaFuori(Registro()))
            valori.append(record.value("SEZIONE"));
        return valori;
    }
    static void Vuota(const QString& nome) {
        // Creates the table without adding a row, so the file exists but the section counts as
        // empty.
        ASSERT_EQ(CreaTabellaDaStruct("SINGOLA_SEZ", FileSezione(nome)), 0);
    }
};

} // namespace

TEST_F(StrumentiSezione, DuplicaChiedePrimaDiSovrascrivere) {
    Sezione("CAVA_001", {{"A", 0, 0, 0, {1}}, {"B", 5, 0, 5, {2}}});
    Sezione("CAVA_002", {{"Z", 0, 0, 0, {9}}});
    Vuota("CAVA_003");
    Righe({"CAVA_001.vez"});
    const QByteArray registro = ContenutoFile(Registro());
    const QByteArray seconda = ContenutoFile(FileSezione("CAVA_002"));
    Ui.Risposte.enqueue(IDNO);
    // A refusal also returns 0, like a finished copy, so only the unchanged bytes of the
    // destination show that nothing was copied.
    EXPECT_EQ(DuplicaSezione("CAVA_001", "CAVA_002"), 0);
    EXPECT_EQ(Testi(), QStringList{"Attenzione: la sezione di destinazione contiene dei dati! "
                                   "Sovrascriverla?"});
    EXPECT_EQ(ContenutoFile(FileSezione("CAVA_002")), seconda);
    Ui.Messaggi.clear();
    Ui.Risposte.enqueue(IDYES);
    EXPECT_EQ(DuplicaSezione("CAVA_001", "CAVA_002"), 0);
    // The whole file is replaced: the old point Z is gone, not merged with A and B.
    EXPECT_EQ(ContenutoFile(FileSezione("CAVA_002")), ContenutoFile(FileSezione("CAVA_001")));
    // An empty section is copied onto without a question.
    Ui.Messaggi.clear();
    EXPECT_EQ(DuplicaSezione("CAVA_001", "CAVA_003"), 0);
    EXPECT_TRUE(Ui.Messaggi.isEmpty());
    EXPECT_EQ(ContenutoFile(FileSezione("CAVA_003")), ContenutoFile(FileSezione("CAVA_001")));
    // Duplicating touches section files only. The copies are not entered in the register, even
    // though their source is listed there.
    EXPECT_EQ(ContenutoFile(Registro()), registro);
    // A source that is not there: told, result 2, the destination as it was.
    EXPECT_EQ(DuplicaSezione("CAVA_009", "CAVA_003"), 2);
    EXPECT_EQ(Testi().last(),
              "Attenzione: impossibile copiare la sezione CAVA_009 sulla sezione CAVA_003");
    EXPECT_EQ(ContenutoFile(FileSezione("CAVA_003")), ContenutoFile(FileSezione("CAVA_001")));
}

TEST_F(StrumentiSezione, DuplicaDalMenuEAnnulla) {
    Sezione("CAVA_001", {{"A", 0, 0, 0, {1}}});
    Vuota("CAVA_002");
    QuandoAppare<TFinSezioniDuplica>("FinSezioniDuplica", [](TFinSezioniDuplica* d) {
        // The first Ok comes with both names empty; it is refused and the dialog stays open for
        // the second one.
        d->OkButton->click();
        d->SezOrig->setText("CAVA_001");
        d->SezDest->setText("CAVA_002");
        d->OkButton->click();
    });
    Menu("SezioniOpzAvDuplicaSez");
    // A single message in all: the destination is empty, so the accepted copy asks nothing.
    EXPECT_EQ(Testi(), QStringList{"Attenzione: è necessario specificare il nome della sezione"});
    EXPECT_EQ(ContenutoFile(FileSezione("CAVA_002")), ContenutoFile(FileSezione("CAVA_001")));
    PremiNelProssimoDialogo("AnnullaButton");
    // An empty source name makes the function open its dialog, and 1 reports that it was
    // cancelled. Together with the cases above: 0 for done or declined, 2 for a failed copy.
    EXPECT_EQ(DuplicaSezione({}, "CAVA_002"), 1);
}

TEST_F(StrumentiSezione, CancellaNeiTreModi) {
    Sezione("CAVA_001", {{"A", 0, 0, 0, {1}}});
    Sezione("CAVA_0010", {{"A", 0, 0, 0, {1}}});
    Vuota("CAVA_002");
    // CAVA_001 is the beginning of CAVA_0010, and the longer name comes first, so a search by
    // prefix would remove the wrong row.
    Righe({"CAVA_0010.vez", "CAVA_001.vez"});
    // Mode 2: only the row naming exactly CAVA_001.vez goes; the file stays, a free section.
    Ui.Risposte.enqueue(IDYES);
    // CancellaSezione returns false in each of these cases, done, declined or failed; what
    // happened has to be read from the register and the disk.
    EXPECT_FALSE(CancellaSezione("CAVA_001", 2));
    EXPECT_EQ(Sezioni(), QStringList{"CAVA_0010.vez"});
    EXPECT_TRUE(QFile::exists(FileSezione("CAVA_001")));
    QList<VoceSezione> voci;
    ASSERT_TRUE(ElencaSezioniLavoro("CAVA", voci));
    // Out of the register but still on disk, the section is listed as free and with an empty group
    // name.
    EXPECT_TRUE(voci.contains(VoceSezione{"CAVA_001", OrigineSezioneLibera, ""}));
    // No: nothing changes.
    Ui.Risposte.enqueue(IDNO);
    EXPECT_FALSE(CancellaSezione("CAVA_0010", 3));
    EXPECT_TRUE(QFile::exists(FileSezione("CAVA_0010")));
    // Mode 3: the row, then the file.
    Ui.Risposte.enqueue(IDYES);
    EXPECT_FALSE(CancellaSezione("CAVA_0010", 3));
    EXPECT_TRUE(Sezioni().isEmpty());
    EXPECT_FALSE(QFile::exists(FileSezione("CAVA_0010")));
    // Mode 1 empties; with the register locked, mode 3 keeps the file.
    Ui.Risposte.enqueue(IDYES);
    EXPECT_FALSE(CancellaSezione("CAVA_001", 1));
    // Emptying removes the rows but keeps the file, which the last check of this test still finds.
    EXPECT_TRUE(Colonna("PUNTOBC").isEmpty());
    Tabella bloccato;
    // The table stays open to the end of the test, so the next delete cannot get at the register.
    // Because the register is opened before the file is removed, a failure there leaves the
    // section whole.
    ASSERT_TRUE(bloccato.Apri(Registro()));
    Ui.Messaggi.clear();
    Ui.Risposte.enqueue(IDYES);
    EXPECT_FALSE(CancellaSezione("CAVA_001", 3));
    EXPECT_EQ(Testi().last(), "Attenzione: impossibile aprire il gruppo di sezioni");
    EXPECT_TRUE(QFile::exists(FileSezione("CAVA_001")));
}

TEST_F(StrumentiSezione, IlDialogoAbilitaITipiCheValgono) {
    Sezione("CAVA_001", {{"A", 0, 0, 0, {1}}});
    Vuota("CAVA_002");
    Righe({"CAVA_002.vez"});
    const struct {
        int Riga;
        bool Svuota, DalGruppo;
    } casi[] = {{0, false, true}, {1, true, false}};
    for (const auto& caso : casi) {
        // A new dialog for each case starts with no type chosen, which the refusal at the end
        // needs.
        TFinSezioniCancella dialogo(Finestra.get());
        ScegliNelSelettore(caso.Riga);
        dialogo.ScegliButtonClick();
        EXPECT_EQ(dialogo.TipoSvuotaArchivio->isEnabled(), caso.Svuota) << caso.Riga;
        EXPECT_EQ(dialogo.TipoEliminaDaGruppo->isEnabled(), caso.DalGruppo) << caso.Riga;
        EXPECT_TRUE(dialogo.TipoEliminaArchivio->isEnabled());
        dialogo.OkButtonClick();
        EXPECT_EQ(Testi().last(), "Attenzione: è necessario specificare il tipo di cancellazione");
    }
}

TEST_F(StrumentiSezione, RovesciaDalMenu) {
    Sezione("CAVA_001", {{"A", 0, 0, 0, {1}}, {"B", 10, 0, 10, {2}}, {"C", 25, 0, 25, {3}}});
    Righe({"CAVA_001.vez"});
    ScegliNelSelettore(0);
    Menu("SezioniOpzAvRovesciaSez");
    EXPECT_EQ(Colonna("PUNTOBC"), (QStringList{"C", "B", "A"}));
    // Distances are counted again from the new first point: B goes from 10 to 25 - 10 = 15, and A
    // from 0 to 25.
    EXPECT_EQ(Colonna("DPROG"), (QStringList{"0.0", "15.0", "25.0"}));
    EXPECT_EQ(RovesciaSezione("CAVA_009"), 2);
}
