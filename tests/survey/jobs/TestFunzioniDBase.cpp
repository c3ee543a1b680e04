/*
 * Exercises creation, restructuring, sorting and opening of dBase tables against real files on
 * disk. Where a definition is needed, a test writes STRUCT.INF first, calls the function, then
 * reopens the table with Tabella to see what was really stored. Outcomes are judged by the return
 * code, the messages collected in Ui.Messaggi and the files left behind. The cases of a loop share
 * that message list, so the loops that check it clear it before each run.
 */
#include "survey/jobs/FunzioniDBase.h"

#include "foundation/CADGlobali.h"
#include "platform/FileIni.h"
#include "platform/Percorsi.h"
#include "platform/Tabella.h"
#include "support/LavoroVuoto.h"
#include "survey/jobs/VELFunzioni.h"

#include <QFile>

namespace {

using Campi = QList<DefinizioneCampo>;

class TestFunzioniDBase : public TestConLavori {
  protected:
    // A failed opening is reported but does not stop the test: ASSERT_TRUE cannot be used in a
    // function that returns a value.
    static Campi StrutturaDi(const QString& percorso) {
        Tabella t;
        EXPECT_TRUE(t.Apri(percorso)) << t.Errore().toStdString();
        return t.Struttura();
    }
};

// Risultato is 0 when the table is made, 1 when the section is absent or its Lenght is zero, and 2
// when the keys give no valid table. Attesi counts only for 0, Messaggio only for the other two.
struct CasoCreazione {
    const char* Nome;
    const char* Sezione; // the STRUCT.INF text
    int Risultato;
    Campi Attesi;
    const char* Messaggio; // "%p" stands for the path of the new table
};

TEST_F(TestFunzioniDBase, CreaTabellaDaStructLeggeLeChiaviNellOrdine) {
    // Lenght is the highest key number to look for, not a count of fields: with Lenght=5 and only
    // C1, C2 and C4 written, the table gets three fields in that order. Gaps are accepted, but no
    // key at all gives 2, and so does a name repeated in another case, as NOME and nome. Section,
    // key and type are read without regard to case, and spaces around the parts are dropped.
    const CasoCreazione casi[] = {
        {"chiavi mancanti saltate",
         "[T]\nLenght=5\nC1=NOME,C,30,0\nC2=QUOTA1,N,10,3\nC4=DATA,D,8,0\n",
         0,
         {{"NOME", 'C', 30, 0}, {"QUOTA1", 'N', 10, 3}, {"DATA", 'D', 8, 0}},
         ""},
        {"parti con spazi e tipo minuscolo",
         "[t]\nlenght=1\nc1= QUOTA1, n ,10, 3 \n",
         0,
         {{"QUOTA1", 'N', 10, 3}},
         ""},
        {"larghezza non numerica",
         "[T]\nLenght=2\nC1=QUOTA1,N,dieci,3\nC2=NOTA1,C,15,0\n",
         2,
         {},
         "Errore nella creazione del file %p alla posizione 1 (QUOTA1, N, dieci, 3)\n"
         "('dieci' non è un numero intero valido)"},
        {"tipo sconosciuto alla seconda chiave",
         "[T]\nLenght=2\nC1=NOME,C,30,0\nC2=X,Q,3,0\n",
         2,
         {},
         "Errore nella creazione del file %p alla posizione 2 (X, Q, 3, 0)\n"},
        {"sezione assente",
         "[ALTRA]\nLenght=1\nC1=NOME,C,30,0\n",
         1,
         {},
         "Mancano le informazioni sulla creazione del file %p"},
        {"lunghezza zero",
         "[T]\nLenght=0\nC1=NOME,C,30,0\n",
         1,
         {},
         "Mancano le informazioni sulla creazione del file %p"},
        {"nessuna chiave scritta", "[T]\nLenght=3\n", 2, {}, "Errore nella creazione del file %p"},
        {"nome ripetuto",
         "[T]\nLenght=2\nC1=NOME,C,30,0\nC2=nome,C,10,0\n",
         2,
         {},
         "Errore nella creazione del file %p"},
    };
    for (const CasoCreazione& caso : casi) {
        SCOPED_TRACE(caso.Nome);
        Ui.Messaggi.clear();
        ScriviFile("STRUCT.INF", caso.Sezione);
        const QString percorso = Lavori(QStringLiteral("nuova.vew"));
        QFile::remove(percorso);
        EXPECT_EQ(CreaTabellaDaStruct("T", percorso), caso.Risultato);
        if (caso.Risultato == 0) {
            EXPECT_TRUE(Ui.Messaggi.isEmpty());
            EXPECT_EQ(StrutturaDi(percorso), caso.Attesi);
            continue;
        }
        EXPECT_FALSE(QFile::exists(percorso));
        ASSERT_EQ(Ui.Messaggi.size(), 1);
        const QString atteso = QString::fromUtf8(caso.Messaggio).replace("%p", percorso);
        EXPECT_TRUE(Ui.Messaggi[0].Testo.startsWith(atteso)) << Ui.Messaggi[0].Testo.toStdString();
    }
}

// Creation over an existing file replaces it whole: the old NOME field and its one record are both
// gone, and the new table starts with no records.
TEST_F(TestFunzioniDBase, CreaTabellaDaStructSostituisceUnFileEsistente) {
    ScriviFile("STRUCT.INF", "[T]\nLenght=1\nC1=QUOTA,N,10,3\n");
    const QString percorso = StatoCAD.CartellaTemporanea + "AGGQUO__.TMP";
    Tabella vecchia;
    ASSERT_TRUE(vecchia.Crea(percorso, {{"NOME", 'C', 5, 0}}));
    vecchia.Aggiungi();
    ASSERT_TRUE(vecchia.Chiudi());
    EXPECT_EQ(CreaTabellaDaStruct("T", percorso), 0);
    Tabella nuova;
    ASSERT_TRUE(nuova.Apri(percorso));
    EXPECT_EQ(nuova.Struttura(), Campi({{"QUOTA", 'N', 10, 3}}));
    EXPECT_EQ(nuova.ContaRecord(), 0);
}

TEST_F(TestFunzioniDBase, IlSTRUCTINFDistribuitoCreaOgniTabella) {
    const QString distribuito = CartellaDefaultProgramma() + "STRUCT.INF";
    ASSERT_TRUE(QFile::copy(distribuito, CartellaProgramma + "STRUCT.INF"));
    const FileIni struttura(distribuito);
    const QStringList sezioni = struttura.LeggiSezioni();
    for (const char* attesa :
         {"GENERALE", "PUNTI", "CONTORNI", "TRIANGOLI", "PIANI", "GRUPPO_SEZ", "INFO",
          "SINGOLA_SEZ", "CLASSI", "MOVIMENTI", "ASCII_18", "SEZIONI_RELAZIONE1",
          "SEZIONI_RELAZIONE2", "GRUPPOSEZ_RELAZIONE", "PUNTINTERSEZIONE"})
        EXPECT_TRUE(sezioni.contains(QString::fromLatin1(attesa))) << attesa;
    for (const QString& sezione : sezioni) {
        SCOPED_TRACE(sezione.toStdString());
        const QString percorso = StatoCAD.CartellaTemporanea + sezione + ".dbf";
        EXPECT_EQ(CreaTabellaDaStruct(sezione, percorso), 0);
        // Missing keys are skipped without an error, so a result of 0 does not prove a section
        // complete; comparing the field count with Lenght does show a gap in the numbering.
        EXPECT_EQ(StrutturaDi(percorso).size(), struttura.LeggiIntero(sezione, "Lenght", 0));
    }
    EXPECT_EQ(Testi(), QStringList());
    const auto campo = [&](const char* sezione, const char* nome) {
        const Campi campi = StrutturaDi(StatoCAD.CartellaTemporanea + sezione + ".dbf");
        for (const DefinizioneCampo& c : campi)
            if (c.Nome == nome)
                return c;
        return DefinizioneCampo{};
    };
    EXPECT_EQ(campo("GENERALE", "NOME"), (DefinizioneCampo{"NOME", 'C', 30, 0}));
    EXPECT_EQ(campo("GRUPPO_SEZ", "SEZIONE"), (DefinizioneCampo{"SEZIONE", 'C', 40, 0}));
    // These read the raw text by key, so they fix the position of the fields as well as their
    // sizes: QUOTA1 must stay fifth and NOTA1 sixth in PUNTI.
    EXPECT_EQ(struttura.LeggiTesto("PUNTI", "C5"), "QUOTA1,N,10,3");
    EXPECT_EQ(struttura.LeggiTesto("PUNTI", "C6"), "NOTA1,C,15,0");
    EXPECT_EQ(struttura.LeggiTesto("SINGOLA_SEZ", "C5"), "QUOTA1,N,10,3");
    EXPECT_EQ(struttura.LeggiTesto("SINGOLA_SEZ", "C12"), "E_QUOTA1,C,18,0");
}

struct CasoRistrutturazione {
    const char* Nome;
    const char* Definizione; // the section's keys after the change
    const char* Riassunto;
};

TEST_F(TestFunzioniDBase, RistrutturaTabellaTieneIRecordERiassumeLeModifiche) {
    const char* iniziale = "[PUNTI]\nLenght=3\nC1=NOME,C,10,0\nC2=NORD,N,12,3\nC3=NOTA,C,15,0\n";
    // One change can appear on more than one line of the summary. Dropping NOTA takes the table
    // from three fields to two, hence "Eliminati 1", and its name is no longer found, hence
    // "Rinominati/eliminati 1". Renaming NOTA to NOTE keeps three fields, so only the second line
    // appears. NORD going from N,12,3 to C,12,0 counts as a change of type and of precision.
    const CasoRistrutturazione casi[] = {
        {"due campi aggiunti e uno allargato",
         "Lenght=5\nC1=NOME,C,20,0\nC2=NORD,N,12,3\nC3=NOTA,C,15,0\nC4=EST,N,12,3\n"
         "C5=QUOTA1,N,10,3\n",
         "Modifiche eseguite:\n- Aggiunti 2 campi\n- Modificato la dimensione a 1 campi"},
        {"definizione immutata", "Lenght=3\nC1=NOME,C,10,0\nC2=NORD,N,12,3\nC3=NOTA,C,15,0\n",
         "Nessuna modifica eseguita"},
        {"campo tolto e precisione cambiata", "Lenght=2\nC1=NOME,C,10,0\nC2=NORD,N,12,2\n",
         "Modifiche eseguite:\n- Eliminati 1 campi\n- Rinominati/eliminati 1 campi\n"
         "- Modificato la precisione a 1 campi"},
        {"campo rinominato e tipo cambiato",
         "Lenght=3\nC1=NOME,C,10,0\nC2=NORD,C,12,0\nC3=NOTE,C,15,0\n",
         "Modifiche eseguite:\n- Rinominati/eliminati 1 campi\n"
         "- Modificato il tipo dei dati a 1 campi\n- Modificato la precisione a 1 campi"},
    };
    for (const CasoRistrutturazione& caso : casi) {
        SCOPED_TRACE(caso.Nome);
        Ui.Messaggi.clear();
        ScriviFile("STRUCT.INF", iniziale);
        const QString percorso = Lavori("PROVA.vew");
        ASSERT_EQ(CreaTabellaDaStruct("PUNTI", percorso), 0);
        Tabella t;
        ASSERT_TRUE(t.Apri(percorso));
        for (const char* nome : {"P1", "P2"}) {
            const int r = t.Aggiungi();
            t.ScriviTesto(r, "NOME", nome);
            t.ScriviReale(r, "NORD", 1234.5);
        }
        ASSERT_TRUE(t.Chiudi());
        ScriviFile("STRUCT.INF", QStringLiteral("[PUNTI]\n") + caso.Definizione);

        RistrutturaTabella(percorso, "PUNTI", "Punti", true);

        EXPECT_EQ(Testi(), QStringList{QStringLiteral("Punti : Ristrutturazione terminata\n") +
                                       caso.Riassunto});
        ASSERT_TRUE(t.Apri(percorso));
        ASSERT_EQ(t.ContaRecord(), 2);
        EXPECT_EQ(t.LeggiTesto(1, "NOME"), "P2");
        // Read as text and converted, because one case turns NORD into a character field; 1234.5
        // must survive that as well as the cut to two decimals.
        EXPECT_EQ(t.LeggiTesto(1, "NORD").toDouble(), 1234.5);
        t.Chiudi();
        // The former table is kept beside the new one with the extension OLD, still with its three
        // fields.
        EXPECT_EQ(StrutturaDi(Lavori("PROVA.OLD")).size(), 3);
        EXPECT_FALSE(QFile::exists(StatoCAD.CartellaTemporanea + "DBRESTRUCT_TMP.TMP"));
    }
}

TEST_F(TestFunzioniDBase, RistrutturaTabellaSiFermaSenzaToccareLaTabella) {
    struct Caso {
        const char* Nome;
        const char* Struttura;
        const char* File;
        const char* Messaggio;
    };
    // Each case stops for a different reason: no section for the table, no file to work on, a
    // width that is not a number, and last a copy where 1234.5 needs four digits before the point
    // and NORD offers three.
    const Caso casi[] = {
        {"nessuna definizione", "[ALTRO]\nLenght=1\nC1=NOME,C,10,0\n", "PROVA.vew",
         "Nessuna informazione trovata sulla struttura: Punti"},
        {"file assente", "[PUNTI]\nLenght=1\nC1=NOME,C,10,0\n", "ASSENTE.vew",
         "Attenzione! File Punti non trovato"},
        {"definizione errata", "[PUNTI]\nLenght=1\nC1=NOME,C,x,0\n", "PROVA.vew",
         "Errore durante la creazione della struttura: Punti"},
        {"valori che non entrano", "[PUNTI]\nLenght=1\nC1=NORD,N,3,0\n", "PROVA.vew",
         "Errore durante la copia dei dati: Punti"},
    };
    const Campi iniziali{{"NOME", 'C', 10, 0}, {"NORD", 'N', 12, 3}};
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.Nome);
        Ui.Messaggi.clear();
        const QString percorso = Lavori("PROVA.vew");
        Tabella t;
        ASSERT_TRUE(t.Crea(percorso, iniziali));
        t.ScriviReale(t.Aggiungi(), "NORD", 1234.5);
        ASSERT_TRUE(t.Chiudi());
        ScriviFile("STRUCT.INF", caso.Struttura);

        RistrutturaTabella(Lavori(caso.File), "PUNTI", "Punti", true);

        ASSERT_FALSE(Ui.Messaggi.isEmpty());
        EXPECT_EQ(Ui.Messaggi.last().Testo, caso.Messaggio);
        EXPECT_EQ(StrutturaDi(percorso), iniziali);
        EXPECT_FALSE(QFile::exists(Lavori("PROVA.OLD")));
        Ui.Messaggi.clear();
        // The same failure again with the last argument false: the table is still as it was, but
        // the closing message must not appear.
        RistrutturaTabella(Lavori(caso.File), "PUNTI", "Punti", false);
        EXPECT_FALSE(Testi().contains(caso.Messaggio));
    }
}

TEST_F(TestFunzioniDBase, OrdinaTabellaRiordinaOLasciaLaTabellaComEra) {
    struct Caso {
        const char* Chiave;
        bool Discendente;
        int Risultato;
        QList<double> Ordine;
    };
    // The key may be a field name or an expression. STR pads the number to ten characters, so as
    // text 5 comes before 10, as it would not with the bare digits. An unknown field or an
    // unfinished expression gives 1 and leaves the records in the order of insertion: 20, 5, 30,
    // 10.
    const Caso casi[] = {
        {"DPROG", true, 0, {30, 20, 10, 5}},
        {"DPROG", false, 0, {5, 10, 20, 30}},
        {"STR(DPROG,10,3)+NOME", false, 0, {5, 10, 20, 30}},
        {"ASSENTE", false, 1, {20, 5, 30, 10}},
        {"DPROG +", false, 1, {20, 5, 30, 10}},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.Chiave);
        const QString percorso = Lavori("LAV_001.vez");
        Tabella t;
        ASSERT_TRUE(t.Crea(percorso, {{"NOME", 'C', 10, 0}, {"DPROG", 'N', 10, 3}}));
        for (double d : {20.0, 5.0, 30.0, 10.0})
            t.ScriviReale(t.Aggiungi(), "DPROG", d);
        ASSERT_TRUE(t.Chiudi());
        ASSERT_EQ(ApriTabella(t, percorso), 0);

        EXPECT_EQ(OrdinaTabella(t, caso.Chiave, caso.Discendente), caso.Risultato);

        // The table is still open after the sort, whether it worked or not. Closing and reopening
        // it makes the check read the order stored on disk.
        ASSERT_EQ(ChiudiTabella(t), 0);
        ASSERT_TRUE(t.Apri(percorso));
        QList<double> ordine;
        for (int r = 0; r < t.ContaRecord(); ++r)
            ordine.append(t.LeggiReale(r, "DPROG"));
        EXPECT_EQ(ordine, caso.Ordine);
        t.Chiudi();
        EXPECT_FALSE(QFile::exists(StatoCAD.CartellaTemporanea + "SORT_IDX.TMP"));
        EXPECT_FALSE(QFile::exists(StatoCAD.CartellaTemporanea + "SORT_CPY.TMP"));
    }
    Tabella chiusa;
    EXPECT_EQ(OrdinaTabella(chiusa, "DPROG", false), 4);
}

TEST_F(TestFunzioniDBase, AperturaEConteggioDeiRecord) {
    const QString piena = Lavori("PIENA.vew");
    Tabella t;
    ASSERT_TRUE(t.Crea(piena, {{"NOME", 'C', 10, 0}}));
    t.Aggiungi();
    ASSERT_TRUE(t.Chiudi());
    ScriviFile("Dati/ROTTA.vew", "non una tabella");

    // False means that the table has records; a damaged or missing file counts as empty. The check
    // works with no table object and shows no message, while ApriTabella announces a missing file
    // but not a damaged one, returning 1 for both.
    EXPECT_FALSE(ControllaTabellaVuota(nullptr, piena));
    EXPECT_TRUE(ControllaTabellaVuota(nullptr, Lavori("ROTTA.vew")));
    EXPECT_TRUE(ControllaTabellaVuota(nullptr, Lavori("ASSENTE.vew")));
    EXPECT_EQ(ApriTabella(t, Lavori("ROTTA.vew")), 1);
    EXPECT_EQ(ApriTabella(t, piena), 0);
    EXPECT_FALSE(ControllaTabellaVuota(&t, piena));
    EXPECT_EQ(Testi(), QStringList());

    EXPECT_EQ(ApriTabella(t, Lavori("ASSENTE.vew")), 1);
    EXPECT_EQ(Testi(), QStringList{"File " + Lavori("ASSENTE.vew") + " non trovato !"});
}

// The folder for working tables is the temporary one, unless that is empty or is the jobs folder;
// then it is Tmp under the program folder, so that scratch tables do not mix with those of the
// jobs.
TEST_F(TestFunzioniDBase, LaCartellaDiLavoroNonEMaiQuellaDeiLavori) {
    StatoCAD.CartellaTemporanea = CartellaProgramma + "Altra/";
    EXPECT_EQ(CartellaTemporaneaTabelle(), CartellaProgramma + "Altra/");
    StatoCAD.CartellaTemporanea = GlobaliLavoro.CartellaLavori;
    EXPECT_EQ(CartellaTemporaneaTabelle(), CartellaProgramma + "Tmp/");
    StatoCAD.CartellaTemporanea.clear();
    EXPECT_EQ(CartellaTemporaneaTabelle(), CartellaProgramma + "Tmp/");
}

} // namespace
