/*
 * Checks how typed values are asked for, one or two at a time, and what the caller's strings hold
 * afterwards. Each test first queues what the user will do: RisposteValori answers the value
 * windows and Risposte the message boxes. The calls then leave their traces in FinestreValori and
 * Messaggi. A refused value raises an OK/Cancel message: OK opens the window again with the
 * starting text, Cancel gives up.
 */
#include "foundation/CADGlobali.h"
#include "support/Ambiente.h"
#include "survey/jobs/VARFinG.h"

namespace {

const QString Reinserisci =
    QStringLiteral("\nScegliere \"OK\" per reinserirlo oppure \"Annulla\" per uscire");

class MessaggiEValori : public TestConCartella {
  protected:
    void SetUp() override {
        TestConCartella::SetUp();
        StatoCAD.IntestazioneProgramma = "Prova 15.00 (96)";
    }
};

// Type codes work in either case, and accepted text comes back as typed: " -12 " keeps its spaces.
// The long "I" value is the largest signed 64-bit integer, and 29-02-2004 passes because 2004 is a
// leap year.
TEST_F(MessaggiEValori, CodiciDelValoreTipizzato) {
    struct Caso {
        const char* Tipo;
        const char* Testo;
        bool Ammesso;
    };
    const Caso casi[] = {
        {"I", "12.5", false},
        {"i", " -12 ", true},
        {"I", "9223372036854775807", true},
        {"F", " 3.25 ", true},
        {"F", "abc", false},
        {"D", "29-02-2004", true},
        {"D", "31/02/2004", false},
        {"MACRO", "A", true},
        {"macro", "z", true},
        {"MACRO", "AB", false},
        {"MACRO", "1", false},
        {"VERPREGEO", "0", false},
        {"VERPREGEO", "12.3", true},
        {"VERPREGEO", "Fg. 0", false},
        {"VERPREGEO", "abc", true},
        {"S", "", true},
    };
    for (const Caso& caso : casi) {
        Ui.Messaggi.clear();
        Ui.RisposteValori.enqueue(QStringList{caso.Testo});
        // Only a refused value uses this answer. Accepted cases leave theirs in the queue, which
        // does no harm because all of them are IDCANCEL. So "12.5" as "I" gives one message and
        // leaves "iniziale".
        Ui.Risposte.enqueue(IDCANCEL);
        QString valore;
        ChiediValoreTipizzato(caso.Tipo, "iniziale", "Valore", "Valore:", "", valore);
        EXPECT_EQ(valore, caso.Ammesso ? QString(caso.Testo) : QString("iniziale"))
            << caso.Tipo << ' ' << caso.Testo;
        EXPECT_EQ(Ui.Messaggi.size(), caso.Ammesso ? 0 : 1) << caso.Tipo << ' ' << caso.Testo;
    }
}

TEST_F(MessaggiEValori, ValoreRifiutatoSiReinserisceDalTestoIniziale) {
    Ui.RisposteValori.enqueue(QStringList{"12.5"});
    Ui.Risposte.enqueue(IDOK);
    Ui.RisposteValori.enqueue(QStringList{"7"});
    QString valore;
    ChiediValoreTipizzato("I", "5", "Numero punti", "Quanti punti?", "da 1 a 99", valore);

    EXPECT_EQ(valore, "7");
    ASSERT_EQ(Ui.Messaggi.size(), 1);
    EXPECT_EQ(Ui.Messaggi[0].Testo,
              "Il valore inserito in Numero punti non è ammesso!" + Reinserisci);
    EXPECT_EQ(Ui.Messaggi[0].Flag, MB_OKCANCEL | MB_ICONQUESTION);
    ASSERT_EQ(Ui.FinestreValori.size(), 2);
    for (const DatiFinestraValori& finestra : Ui.FinestreValori) {
        EXPECT_EQ(finestra.Titolo, "Numero punti");
        EXPECT_EQ(finestra.Etichette, QStringList({"Quanti punti?", "da 1 a 99"}));
        // Both windows start from "5": the refused "12.5" is not offered again.
        EXPECT_EQ(finestra.Valori, QStringList{"5"});
    }
}

TEST_F(MessaggiEValori, AnnullaNelDialogoLasciaTestoVuoto) {
    // An empty optional stands for Annulla in the value window. It empties the result, whereas
    // Cancel on the refusal message gives back the starting text.
    Ui.RisposteValori.enqueue(std::nullopt);
    QString valore = "prima";
    ChiediValoreTipizzato("I", "5", "Numero", "", "", valore);
    EXPECT_TRUE(valore.isEmpty());
    EXPECT_TRUE(Ui.Messaggi.isEmpty());
}

TEST_F(MessaggiEValori, DueValoriRifiutatiNelloStessoGiro) {
    // Both values fail in one round, so two messages come before the single new window, and each
    // needs its own IDOK.
    Ui.RisposteValori.enqueue(QStringList{"abc", "31/02/2004"});
    Ui.Risposte.enqueue(IDOK);
    Ui.Risposte.enqueue(IDOK);
    Ui.RisposteValori.enqueue(QStringList{"1.5", "29-02-2004"});
    QString primo = "2", secondo = "01-01-2004";
    EXPECT_EQ(
        ChiediDueValoriTipizzati("f", primo, "D", secondo, "Rilievo", "Scala", "Data", "nota"), 1);

    EXPECT_EQ(primo, "1.5");
    EXPECT_EQ(secondo, "29-02-2004");
    ASSERT_EQ(Ui.Messaggi.size(), 2);
    EXPECT_EQ(Ui.Messaggi[0].Testo,
              "Il primo valore inserito in Rilievo non è ammesso!" + Reinserisci);
    EXPECT_EQ(Ui.Messaggi[1].Testo,
              "Il secondo valore inserito in Rilievo non è ammesso!" + Reinserisci);
    ASSERT_EQ(Ui.FinestreValori.size(), 2);
    // The second window shows the values held before the call, not the refused "abc" and
    // "31/02/2004".
    EXPECT_EQ(Ui.FinestreValori[1].Valori, QStringList({"2", "01-01-2004"}));
    EXPECT_EQ(Ui.FinestreValori[1].Etichette, QStringList({"Scala", "Data", "nota"}));
}

TEST_F(MessaggiEValori, DueValoriRinunciaOAnnulla) {
    struct Caso {
        std::optional<QStringList> Valori;
        QList<int> Risposte;
        int MessaggiAttesi;
    };
    // Giving up at the first refusal still checks the second value of that round.
    for (const Caso& caso :
         {Caso{QStringList{"x", "y"}, {IDCANCEL, IDOK}, 2},
          Caso{QStringList{"1", "y"}, {IDCANCEL}, 1}, Caso{std::nullopt, {}, 0}}) {
        // Queues and records are emptied for each case, so nothing left by one can answer or be
        // counted in the next.
        Ui.Messaggi.clear();
        Ui.FinestreValori.clear();
        Ui.RisposteValori.clear();
        Ui.RisposteValori.enqueue(caso.Valori);
        Ui.Risposte.clear();
        for (int risposta : caso.Risposte)
            Ui.Risposte.enqueue(risposta);
        QString primo = "1", secondo = "2";
        EXPECT_EQ(ChiediDueValoriTipizzati("I", primo, "I", secondo, "T", "", "", ""), 0);
        // On giving up, both strings keep their values, even the "1" accepted in the second case.
        EXPECT_EQ(primo, "1");
        EXPECT_EQ(secondo, "2");
        EXPECT_EQ(Ui.Messaggi.size(), caso.MessaggiAttesi);
        EXPECT_EQ(Ui.FinestreValori.size(), 1);
    }
}

} // namespace
