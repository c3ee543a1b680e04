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
        EXPECT_EQ(finestra.Valori, QStringList{"5"});
    }
}

TEST_F(MessaggiEValori, AnnullaNelDialogoLasciaTestoVuoto) {
    Ui.RisposteValori.enqueue(std::nullopt);
    QString valore = "prima";
    ChiediValoreTipizzato("I", "5", "Numero", "", "", valore);
    EXPECT_TRUE(valore.isEmpty());
    EXPECT_TRUE(Ui.Messaggi.isEmpty());
}

TEST_F(MessaggiEValori, DueValoriRifiutatiNelloStessoGiro) {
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
        Ui.Messaggi.clear();
        Ui.FinestreValori.clear();
        Ui.RisposteValori.clear();
        Ui.RisposteValori.enqueue(caso.Valori);
        Ui.Risposte.clear();
        for (int risposta : caso.Risposte)
            Ui.Risposte.enqueue(risposta);
        QString primo = "1", secondo = "2";
        EXPECT_EQ(ChiediDueValoriTipizzati("I", primo, "I", secondo, "T", "", "", ""), 0);
        EXPECT_EQ(primo, "1");
        EXPECT_EQ(secondo, "2");
        EXPECT_EQ(Ui.Messaggi.size(), caso.MessaggiAttesi);
        EXPECT_EQ(Ui.FinestreValori.size(), 1);
    }
}

QString Visibili(const ColonneGriglia& griglia) {
    QStringList nomi;
    for (const ColonnaGriglia& colonna : griglia)
        if (colonna.Visibile)
            nomi << colonna.NomeCampo;
    return nomi.join(',');
}

TEST(ColonneGriglia, HelpersPerCampoTitoloEPrefisso) {
    const ColonneGriglia iniziale = {{"NUM", "Punto", true},
                                     {"QUOTA1", "Quota 1", true},
                                     {"QUOTA2", "Quota 2", false},
                                     {"QUOTA_PR", "Quota progetto", true},
                                     {"NOTA1", "Nota", false}};
    struct Caso {
        const char* Nome;
        std::function<int(ColonneGriglia*)> Esegui;
        const char* Visibili;
    };
    const Caso casi[] = {
        {"prefisso", [](ColonneGriglia* g) { return NascondiColonnePrefisso(g, " quota"); }, "NUM"},
        {"nascondi elenco",
         [](ColonneGriglia* g) {
             return NascondiColonneElenco(g, {" quota1 ", "num", "ALTRO"});
         },
         "QUOTA_PR"},
        {"nascondi tutte", [](ColonneGriglia* g) { return NascondiColonneGriglia(g); }, ""},
        {"mostra tutte", [](ColonneGriglia* g) { return MostraColonneGriglia(g); },
         "NUM,QUOTA1,QUOTA2,QUOTA_PR,NOTA1"},
        {"mostra titoli",
         [](ColonneGriglia* g) {
             return MostraColonneTitolo(g, {"NOTA ", "Quota2"});
         },
         "NUM,QUOTA1,QUOTA_PR,NOTA1"},
        {"mostra elenco", [](ColonneGriglia* g) { return MostraColonneElenco(g, {"quota2"}); },
         "NUM,QUOTA1,QUOTA2,QUOTA_PR"},
        {"elimina", [](ColonneGriglia* g) { return EliminaColonneGriglia(g); }, ""},
        {"aggiungi",
         [](ColonneGriglia* g) {
             return AggiungiColonneGriglia(g, {"EST", "NORD"});
         },
         "NUM,QUOTA1,QUOTA_PR,EST,NORD"},
    };
    for (const Caso& caso : casi) {
        ColonneGriglia griglia = iniziale;
        EXPECT_EQ(caso.Esegui(&griglia), 0) << caso.Nome;
        EXPECT_EQ(Visibili(griglia), caso.Visibili) << caso.Nome;
        EXPECT_EQ(caso.Esegui(nullptr), 2) << caso.Nome;
    }
}

TEST(ColonneGriglia, EliminaEAggiungiRicostruisconoLaGriglia) {
    ColonneGriglia griglia = {{"NUM", "Punto", false}};
    EXPECT_EQ(EliminaColonneGriglia(&griglia), 0);
    EXPECT_TRUE(griglia.isEmpty());
    EXPECT_EQ(AggiungiColonneGriglia(&griglia, {"NORD", "EST"}), 0);
    ASSERT_EQ(griglia.size(), 2);
    EXPECT_EQ(griglia[0].NomeCampo, "NORD");
    EXPECT_EQ(griglia[0].Titolo, "NORD");
    EXPECT_TRUE(griglia[0].Visibile);
    EXPECT_EQ(griglia[1].NomeCampo, "EST");
}

} // namespace
