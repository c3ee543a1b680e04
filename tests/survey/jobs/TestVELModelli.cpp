/*
 * Checks the elevation models of a job, which are numbered QUOTA columns in the points and section
 * tables, with their displayed names kept in the job's archive row. The fixture writes a small
 * archive and points table, and the tests add or remove models and then look at columns, rows and
 * messages. Adding or removing a model rebuilds the table through a scratch file in the temporary
 * folder, yet the caller's table object must stay open on the result. Such calls return the model
 * number with its sign changed on success, as -3 for QUOTA3, and a positive code on failure.
 */
#include "survey/jobs/VELModelli.h"

#include "foundation/CADGlobali.h"
#include "platform/FileIni.h"
#include "platform/Tabella.h"
#include "support/LavoroVuoto.h"
#include "survey/jobs/VELFunzioni.h"

#include <QDir>

namespace {

using Campi = QList<DefinizioneCampo>;

// One row of the points table. Descrizione is the text from which a point is recognised as
// generated from a given model.
struct PuntoModelli {
    const char* Num;
    double Quota1;
    const char* Nota1;
    double Quota2;
    const char* Descrizione;
};

// The descriptions are chosen for the removal of generated points: they differ in case, QUOTA10
// begins like QUOTA1, and the last has a trailing blank and lacks the word "generato". The
// 999999.999 of point 2 is the unknown elevation and just fills a column of width 10 with 3
// decimals.
const PuntoModelli PuntiModelli[] = {
    {"1", 10.5, "A", 11.25, ""},
    {"2", 20.0, "B", 999999.999, "generato QUOTA1"},
    {"3", 30.125, "", 31.0, "GENERATO QUOTA10"},
    {"4", 40.0, "D", 41.5, "quota12 "},
};

class TestVELModelli : public TestConLavori {
  protected:
    void SetUp() override {
        TestConLavori::SetUp();
        // The current job must match the archive row and the points table made by the next two
        // calls.
        GlobaliLavoro.NomeLavoro = "CAVA";
        CreaArchivio();
        CreaPunti();
    }

    // Two jobs: the other one first, so that a lookup that ignores the job name fails.
    void CreaArchivio() {
        Tabella archivio;
        ASSERT_TRUE(archivio.Crea(Lavori("DTMWORK.DBW"), {{"NOME", 'C', 30, 0},
                                                          {"QUOTA1", 'C', 20, 0},
                                                          {"QUOTA2", 'C', 20, 0},
                                                          {"QUOTA3", 'C', 20, 0}}));
        // "Cava " differs from CAVA in case and has a trailing blank, so the lookup of the job
        // must ignore both. QUOTA1 and QUOTA3 are left without a name, to exercise the fallback to
        // the column name.
        const QStringList righe[] = {{"ALTRO", "", "PROGETTO ALTRO", ""},
                                     {"Cava ", "", "Progetto", ""}};
        for (const QStringList& valori : righe) {
            const int r = archivio.Aggiungi();
            // Values are written by position, so their order must follow the fields given to Crea.
            for (int c = 0; c < valori.size(); ++c)
                archivio.ScriviTesto(r, c, valori[c]);
        }
        ASSERT_TRUE(archivio.Chiudi());
    }

    void CreaPunti() {
        Tabella punti;
        ASSERT_TRUE(punti.Crea(Lavori("CAVA.vew"), {{"NUM", 'C', 10, 0},
                                                    {"EST", 'N', 14, 4},
                                                    {"NORD", 'N', 14, 4},
                                                    {"QUOTA1", 'N', 10, 3},
                                                    {"NOTA1", 'C', 15, 0},
                                                    {"QUOTA2", 'N', 10, 3},
                                                    {"NOTA2", 'C', 15, 0},
                                                    {"DESCRIZION", 'C', 30, 0}}));
        for (const PuntoModelli& p : PuntiModelli) {
            const int r = punti.Aggiungi();
            punti.ScriviTesto(r, "NUM", p.Num);
            // Coordinates are derived from the row number, which lets ControllaPunti work them out
            // again and notice a row lost or moved by a rebuild.
            punti.ScriviReale(r, "EST", 1000 + r);
            punti.ScriviReale(r, "NORD", 2000 + r);
            punti.ScriviReale(r, "QUOTA1", p.Quota1);
            punti.ScriviTesto(r, "NOTA1", p.Nota1);
            punti.ScriviReale(r, "QUOTA2", p.Quota2);
            punti.ScriviTesto(r, "NOTA2", "N" + QString(p.Num));
            punti.ScriviTesto(r, "DESCRIZION", p.Descrizione);
        }
        ASSERT_TRUE(punti.Chiudi());
    }

    static QStringList NomiCampi(const Tabella& t) {
        QStringList nomi;
        for (const auto& c : t.Struttura())
            nomi.append(c.Nome);
        return nomi;
    }

    // Every point keeps its number, coordinates and first model elevation.
    static void ControllaPunti(const Tabella& t) {
        // Rows are compared by position, so this is meant for tables that still have the four
        // points and the QUOTA1 column.
        ASSERT_EQ(t.ContaRecord(), std::size(PuntiModelli));
        for (int r = 0; r < t.ContaRecord(); ++r) {
            EXPECT_EQ(t.LeggiTesto(r, "NUM"), PuntiModelli[r].Num);
            EXPECT_DOUBLE_EQ(t.LeggiReale(r, "EST"), 1000 + r);
            EXPECT_DOUBLE_EQ(t.LeggiReale(r, "QUOTA1"), PuntiModelli[r].Quota1);
        }
    }
};

TEST_F(TestVELModelli, ModelliENomiVisualizzati) {
    EXPECT_EQ(LeggiModelliPunti(nullptr, "CAVA"), QStringList({"QUOTA1", "QUOTA2"}));
    // QUOTA1 has no name in the archive and is shown as its column; QUOTA2 is shown as "Progetto".
    // The notes are not taken for models.
    EXPECT_EQ(LeggiNomiModelliPunti(nullptr, "cava"), QStringList({"QUOTA1", "Progetto"}));

    struct Caso {
        const char* Nome;
        const char* Campo;
    };
    // The search ignores case and outer blanks, and accepts the column name for a model without a
    // name. "PROGETTO ALTRO" belongs to the other job, so here it gives an empty string, like an
    // unknown name.
    const Caso casi[] = {{"progetto ", "QUOTA2"},
                         {" PROGETTO", "QUOTA2"},
                         {"quota1", "QUOTA1"},
                         {"PROGETTO ALTRO", ""},
                         {"nessuno", ""}};
    for (const Caso& c : casi)
        EXPECT_EQ(CercaCampoModello(nullptr, "CAVA", c.Nome), c.Campo) << c.Nome;
}

TEST_F(TestVELModelli, CampiDiNotaENuovoModello) {
    struct Caso {
        Campi Struttura;
        const char* Modello;
        const char* Nota;
        const char* Nuovo;
    };
    // The new number is the highest plus one, not the first gap: QUOTA1 and QUOTA12 give QUOTA13.
    // Numbers are compared whole, so NOTA10 is not the note of QUOTA1, and as a note it does not
    // count as a model either. Without models the first is QUOTA1.
    const Caso casi[] = {
        {{{"QUOTA10", 'N', 10, 3}, {"NOTA10", 'C', 15, 0}}, "QUOTA10", "NOTA10", "QUOTA11"},
        {{{"QUOTA1", 'N', 10, 3}, {"QUOTA12", 'N', 10, 3}}, "QUOTA1", "", "QUOTA13"},
        {{{"QUOTA1", 'N', 10, 3}, {"NOTA10", 'C', 15, 0}}, "QUOTA1", "", "QUOTA2"},
        {{{"NUM", 'C', 10, 0}}, "QUOTA1", "", "QUOTA1"},
    };
    for (const Caso& c : casi) {
        Tabella t;
        ASSERT_TRUE(t.Crea(Lavori("PROVA.vew"), c.Struttura));
        EXPECT_EQ(CercaCampoNota(t, c.Modello), c.Nota) << c.Modello;
        EXPECT_EQ(CalcolaNuovoCampoModello(t), c.Nuovo) << c.Nuovo;
    }
}

TEST_F(TestVELModelli, AggiungereEliminareModelliTieneOgniPunto) {
    Tabella punti;
    ASSERT_TRUE(punti.Apri(Lavori("CAVA.vew")));

    ASSERT_EQ(AggiungiModelloPunti(punti, "CAVA", true, 0, QuotaSconosciuta), -3);
    ASSERT_TRUE(punti.Aperta());
    // The fixture's table has eight columns, so what follows position 8 is the new elevation with
    // its note.
    EXPECT_EQ(NomiCampi(punti).mid(8), QStringList({"QUOTA3", "NOTA3"}));
    ControllaPunti(punti);
    // Points that were already there get the fill value passed to the call, not zero, which would
    // read as a real elevation.
    for (int r = 0; r < punti.ContaRecord(); ++r)
        EXPECT_EQ(punti.LeggiTesto(r, "QUOTA3"), "999999.999");
    EXPECT_EQ(LeggiNomeModello("CAVA", "QUOTA3"), "QUOTA3");
    // Refused with code 1 and a message. The message is cleared below so that the last check
    // concerns the removal alone.
    EXPECT_EQ(AggiungiModelloPunti(punti, "CAVA", false, 2, QuotaSconosciuta), 1);
    ASSERT_EQ(Ui.Messaggi.size(), 1);
    EXPECT_EQ(Ui.Messaggi[0].Testo,
              "Si è verificato un errore (1) imprevisto! Impossibile aggiungere una nuova quota");
    Ui.Messaggi.clear();

    // The column is found despite the leading blank and lower case, and its note goes with it.
    // QUOTA3 keeps its number, because the names in the archive are tied to the columns.
    ASSERT_EQ(EliminaModelloPunti(punti, "CAVA", " quota2"), -2);
    ASSERT_TRUE(punti.Aperta());
    EXPECT_EQ(NomiCampi(punti), QStringList({"NUM", "EST", "NORD", "QUOTA1", "NOTA1", "DESCRIZION",
                                             "QUOTA3", "NOTA3"}));
    ControllaPunti(punti);
    // The table replaced in one rename: neither the scratch table nor a copy of the old one
    // is left behind.
    EXPECT_EQ(QDir(CartellaProgramma + "Tmp").entryList(QDir::Files | QDir::Hidden), QStringList());
    EXPECT_TRUE(Ui.Messaggi.isEmpty());
}

TEST_F(TestVELModelli, UnaRicostruzioneFallitaLasciaLaTabella) {
    Tabella punti;
    ASSERT_TRUE(punti.Apri(Lavori("CAVA.vew")));
    struct Caso {
        const char* Nome;
        const char* Temporanea; // the folder of the work tables
        double Riempimento;
        int Risultato;
        const char* Messaggio;
    };
    // Two points of failure in the rebuild: the scratch table cannot be created in a missing
    // folder, or a value cannot be written to it. 1e12 has 13 digits before the decimal point and
    // does not fit a column of width 10.
    const Caso casi[] = {
        {"cartella di lavoro assente", "Manca/", QuotaSconosciuta, 3,
         "Errore (3) durante l'agiunta della nuova quota"},
        {"valore che non entra nella colonna", "Tmp/", 1e12, 4,
         "Errore (4) durante l'aggiunta della nuova quota"},
    };
    for (const Caso& c : casi) {
        Ui.Messaggi.clear();
        StatoCAD.CartellaTemporanea = CartellaProgramma + c.Temporanea;
        // The same open table serves both rounds, so a failure that closed it or left a column
        // behind would also upset the next one.
        EXPECT_EQ(AggiungiModelloPunti(punti, "CAVA", true, 0, c.Riempimento), c.Risultato)
            << c.Nome;
        ASSERT_EQ(Ui.Messaggi.size(), 1) << c.Nome;
        EXPECT_EQ(Ui.Messaggi[0].Testo, c.Messaggio);
        ASSERT_TRUE(punti.Aperta()) << c.Nome;
        EXPECT_EQ(NomiCampi(punti).size(), 8) << c.Nome;
        ControllaPunti(punti);
    }
    // Removal goes through the temporary folder too, so a missing one must stop it before the
    // table is touched.
    StatoCAD.CartellaTemporanea = CartellaProgramma + "Manca/";
    EXPECT_EQ(EliminaModelloPunti(punti, "CAVA", "QUOTA2"), 2);
    ControllaPunti(punti);
    EXPECT_TRUE(punti.PosizioneCampo("QUOTA2") >= 0);
}

TEST_F(TestVELModelli, PuntiGeneratiDelSoloModello) {
    struct Caso {
        int Modello;
        int Risposta;
        QStringList Restano;
    };
    // The cases run in order on one table and the removals add up: model 1 takes point 2, model 12
    // then takes point 4, and model 5 finds nothing. Point 3, generated from QUOTA10, survives
    // model 1 because the whole number has to match.
    const Caso casi[] = {
        {1, IDNO, {"1", "2", "3", "4"}},
        {1, IDYES, {"1", "3", "4"}},
        {12, IDYES, {"1", "3"}},
        {5, IDYES, {"1", "3"}},
    };
    Tabella punti;
    ASSERT_TRUE(punti.Apri(Lavori("CAVA.vew")));
    for (const Caso& c : casi) {
        Ui.Messaggi.clear();
        Ui.Risposte.enqueue(c.Risposta);
        EliminaPuntiGeneratiModello(punti, c.Modello);
        QStringList restano;
        for (int r = 0; r < punti.ContaRecord(); ++r)
            restano.append(punti.LeggiTesto(r, "NUM"));
        EXPECT_EQ(restano, c.Restano) << c.Modello;
        if (c.Modello != 5) {
            // With value() a question that was never asked gives an empty text and a failed check,
            // where an index would go out of range.
            EXPECT_EQ(Ui.Messaggi.value(0).Testo,
                      "Eliminare i punti generati da QUOTA" + QString::number(c.Modello) + "?");
        }
        // An answer that was not used must not reach the question of the next case.
        Ui.Risposte.clear();
    }
}

} // namespace

namespace {

TEST_F(TestVELModelli, ModelliDellaSezione) {
    Tabella sezione;
    // QUOTA1 has a companion E_ column and QUOTA2 has none, so a section may hold models of either
    // kind.
    ASSERT_TRUE(sezione.Crea(Lavori("S1.vez"), {{"PUNTO", 'N', 6, 0},
                                                {"QUOTA1", 'N', 10, 3},
                                                {"E_QUOTA1", 'C', 18, 0},
                                                {"QUOTA2", 'N', 10, 3}}));
    for (int p = 1; p <= 3; ++p)
        sezione.ScriviIntero(sezione.Aggiungi(), "PUNTO", p);
    // Writes the rows to disk while the table stays open for the calls below.
    ASSERT_TRUE(sezione.Salva());

    // Asking for a model that is already there succeeds with its number and adds no column. Number
    // 0, in the next call, asks for the next free one, 3, and brings the E_ column with it.
    EXPECT_EQ(AggiungiModelloSezione(sezione, "CAVA", 2, "S1", QuotaSconosciuta), -2);
    EXPECT_EQ(NomiCampi(sezione).size(), 4);
    ASSERT_EQ(AggiungiModelloSezione(sezione, "CAVA", 0, "S1", QuotaSconosciuta), -3);
    EXPECT_EQ(NomiCampi(sezione).mid(4), QStringList({"QUOTA3", "E_QUOTA3"}));
    EXPECT_EQ(LeggiModelliSezione(&sezione, "S1"), QStringList({"QUOTA1", "QUOTA2", "QUOTA3"}));

    // Both QUOTA1 and E_QUOTA1 go, while the remaining columns keep their order and the three rows
    // their values.
    ASSERT_EQ(EliminaModelloSezione(sezione, "S1", "QUOTA1"), -1);
    EXPECT_EQ(NomiCampi(sezione), QStringList({"PUNTO", "QUOTA2", "QUOTA3", "E_QUOTA3"}));
    ASSERT_EQ(sezione.ContaRecord(), 3);
    EXPECT_EQ(sezione.LeggiIntero(2, "PUNTO"), 3);
    EXPECT_EQ(QDir(CartellaProgramma + "Tmp").entryList(QDir::Files | QDir::Hidden), QStringList());
    // The next call is given no table and opens the section by its name, so the file is released
    // first.
    sezione.Chiudi();
    EXPECT_EQ(LeggiNomiModelliSezione(nullptr, "S1", "CAVA"), QStringList({"Progetto", "QUOTA3"}));
}

TEST_F(TestVELModelli, ModelloDiRiferimentoDeiVolumi) {
    Tabella volumi;
    // QUOTA1 has no column here, though it is a model of the points table; QUOTA2 is in both
    // tables and QUOTA3 in this one alone.
    ASSERT_TRUE(volumi.Crea(Lavori("CAVA.vep"), {{"QUOTA2", 'N', 14, 3}, {"QUOTA3", 'N', 14, 3}}));
    ASSERT_TRUE(volumi.Chiudi());
    struct Caso {
        const char* Impostato; // RefStratum_Field, null for none
        const char* Campo;
    };
    // Without a setting the reference is QUOTA1. A setting counts only if it names an existing
    // model, so QUOTA2 is taken and QUOTA7 falls back to QUOTA1.
    const Caso casi[] = {{nullptr, "QUOTA1"}, {"QUOTA2", "QUOTA2"}, {"QUOTA7", "QUOTA1"}};
    for (const Caso& c : casi) {
        // The settings file is removed first, or the field written in one round would still be
        // there in the next.
        QFile::remove(Lavori("CAVA.ven"));
        if (c.Impostato)
            FileIni(Lavori("CAVA.ven")).ScriviTesto("STRATUM", "RefStratum_Field", c.Impostato);
        QString campo, nome;
        ASSERT_TRUE(LeggiModelloRiferimento(campo, nome));
        EXPECT_EQ(campo, c.Campo);
        EXPECT_EQ(nome, LeggiNomeModello("CAVA", c.Campo));
    }
}

} // namespace
