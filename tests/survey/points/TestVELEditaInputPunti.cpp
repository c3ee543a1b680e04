// The points editor's computing side on a job "CAVA" made by the test: the shifting insert,
// sum and product of elevations with their refusals, the range report, the points without
// elevations, duplicate and removal of models (the unnumbered QUOTA too), the search, the
// GNSS quality, the backups and their restore, and the grid model's colours.
#include "survey/points/VELEditaInputPunti.h"

#include "foundation/CADGlobali.h"
#include "platform/FileIni.h"
#include "support/ProcessoFiglio.h"
#include "support/TabelleLavoro.h"
#include "survey/dtm/VELCancellaContDiscTri.h"
#include "survey/dtm/VELEditaInputContDisc.h"
#include "survey/dtm/VELEditaInputTriangoli.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELModelli.h"
#include "survey/jobs/VELTransazioneLavoro.h"
#include "survey/points/ModelloPunti.h"
#include "survey/sections/store/ModelloSezione.h"

#include <QDir>
#include <QFile>

#include <functional>

namespace {

// Tests build the job's tables, let the editor's functions work on an open Tabella through
// ConPunti, and then read the files back from outside to see what really reached the disk.
class EditaInputPunti : public TestConTabelleLavoro {
  protected:
    void SetUp() override {
        TestConTabelleLavoro::SetUp();
        ImpostaInterfaccia(&Ui);
    }
    // N points "P1".."Pn" with QUOTA1 = 100 + i.
    static void PuntiNumerati(int quanti) {
        // An ASSERT in this helper returns from the helper only: the failure is recorded, but the
        // calling test goes on.
        Tabella punti;
        ASSERT_TRUE(punti.Apri(File(".vew")));
        for (int i = 1; i <= quanti; ++i)
            ScriviPunti(punti, {{"P" + QString::number(i), double(i), double(i), {100.0 + i}}});
        ASSERT_TRUE(punti.Chiudi());
    }
    // Opens the points table, hands it to the callable and closes it, so the reads that follow see
    // the finished file. A failed ASSERT inside the callable leaves just the callable, and the
    // table is still closed.
    template <class F> static void ConPunti(F&& usa) {
        Tabella punti;
        ASSERT_TRUE(punti.Apri(File(".vew")));
        usa(punti);
        ASSERT_TRUE(punti.Chiudi());
    }
};

} // namespace

TEST_F(EditaInputPunti, InserimentoSpostaLeRigheSeguentiESvuotaQuellaNuova) {
    const struct {
        int Riga;
        QStringList Nomi;
    } casi[] = {
        {0, {"", "P1", "P2", "P3", "P4"}},
        {2, {"P1", "P2", "", "P3", "P4"}},
        {3, {"P1", "P2", "P3", "", "P4"}}, // before the last row: one step
        {4, {"P1", "P2", "P3", "P4", ""}}, // the row count appends
    };
    for (const auto& caso : casi) {
        // Each case needs a fresh job, or the row inserted by the previous one would shift the
        // expected positions.
        Ricomincia();
        Modelli(2);
        PuntiNumerati(4);
        ConPunti([&](Tabella& punti) { ASSERT_TRUE(InserisciPunto(punti, caso.Riga)); });
        const TabellaLetta letti = LeggiDaFuori(File(".vew"));
        EXPECT_EQ(letti.Colonna("NUM"), caso.Nomi) << caso.Riga;
        // The new row must hold the unknown elevation in both models; a zero would pass for a
        // measured one. value() gives an empty string if the row is missing, so the check fails
        // without going out of range.
        EXPECT_EQ(letti.Colonna("QUOTA1").value(caso.Riga), "999999.999");
        EXPECT_EQ(letti.Colonna("QUOTA2").value(caso.Riga), "999999.999");
        // P1 is at row 1 after an insertion at 0 and at row 0 otherwise. Its 101.0 shows that the
        // elevations move along with the name.
        EXPECT_EQ(letti.Colonna("QUOTA1").value(caso.Riga == 0 ? 1 : 0), "101.0");
    }
}

TEST_F(EditaInputPunti, UnaRigaScrittaSenzaNomeVieneSegnata) {
    PuntiNumerati(1);
    ConPunti([](Tabella& punti) {
        ASSERT_TRUE(InserisciPunto(punti, 1));
        // Row 1 was just inserted and has no NUM, so its TMP becomes "1"; row 0 is P1 and stays
        // unmarked.
        SegnaPuntoScritto(punti, 1);
        SegnaPuntoScritto(punti, 0);
    });
    EXPECT_EQ(ColonnaDaFuori(File(".vew"), "TMP"), (QStringList{"", "1"}));
}

TEST_F(EditaInputPunti, SommaEProdottoLascianoLeQuoteSconosciute) {
    Modelli(2);
    Punti({{"A", 0, 0, {100.0, QuotaSconosciuta}}, {"B", 1, 1, {-2.25, 7.0}}});
    ConPunti([](Tabella& punti) {
        EXPECT_TRUE(ModificaQuoteModelli(punti, {"QUOTA1", "QUOTA2"}, SommaQuote, 1.5));
    });
    EXPECT_EQ(ColonnaDaFuori(File(".vew"), "QUOTA1"), (QStringList{"101.5", "-0.75"}));
    // The unknown marker is not summed: 999999.999 stays as it is, while 7.0 + 1.5 gives 8.5.
    EXPECT_EQ(ColonnaDaFuori(File(".vew"), "QUOTA2"), (QStringList{"999999.999", "8.5"}));
    ConPunti([](Tabella& punti) {
        // Zero is a valid factor: the known 8.5 becomes 0.0 and the unknown elevation remains
        // unknown.
        EXPECT_TRUE(ModificaQuoteModelli(punti, {"QUOTA2"}, MoltiplicaQuote, 0));
    });
    EXPECT_EQ(ColonnaDaFuori(File(".vew"), "QUOTA2"), (QStringList{"999999.999", "0.0"}));
    // QUOTA1 was not in the list of the second call and keeps the values of the first.
    EXPECT_EQ(ColonnaDaFuori(File(".vew"), "QUOTA1"), (QStringList{"101.5", "-0.75"}));
    EXPECT_TRUE(Testi().isEmpty());
}

TEST_F(EditaInputPunti, UnRisultatoCheNonEntraONonEQuotaFermaTutto) {
    // The three results are 1000010 and -9999900, both too large for the column, and 999998.499 +
    // 1.5 = 999999.999, which fits but would turn a known elevation into the unknown marker.
    const struct {
        double Quota, Valore;
        int Operazione;
        const char* Messaggio;
    } casi[] = {
        {999990.0, 20.0, SommaQuote,
         "Attenzione: il risultato del punto B non entra nella colonna QUOTA1! Nessuna quota è "
         "stata modificata"},
        {-99999.0, 100.0, MoltiplicaQuote,
         "Attenzione: il risultato del punto B non entra nella colonna QUOTA1! Nessuna quota è "
         "stata modificata"},
        {999998.499, 1.5, SommaQuote,
         "Attenzione: il risultato del punto B nella colonna QUOTA1 coinciderebbe con la quota "
         "sconosciuta 999999.999! Nessuna quota è stata modificata"},
    };
    for (const auto& caso : casi) {
        Ricomincia();
        // A comes first and its own result would be acceptable. The refusal caused by B must
        // therefore come before anything is written, or A would already be changed.
        Punti({{"A", 0, 0, {10.0}}, {"B", 1, 1, {caso.Quota}}});
        const QByteArray prima = ContenutoFile(File(".vew"));
        ConPunti([&](Tabella& punti) {
            EXPECT_FALSE(ModificaQuoteModelli(punti, {"QUOTA1"}, caso.Operazione, caso.Valore));
        });
        EXPECT_EQ(Testi(), QStringList{QString::fromUtf8(caso.Messaggio)});
        // Comparing the file's bytes catches a change anywhere in the table, not just in QUOTA1.
        EXPECT_EQ(ContenutoFile(File(".vew")), prima);
    }
}

TEST_F(EditaInputPunti, IlRapportoDelleQuoteMinimeEMassime) {
    // The points give two elevations at most, so QUOTA3 is unknown throughout and tests the
    // wording without a number.
    Modelli(3);
    Punti({{"A", 0, 0, {10.0, 8.0}},
           {"B", 1, 1, {20.0, QuotaSconosciuta}},
           {"C", 2, 2, {15.0, 5.0}}});
    QStringList righe;
    ConPunti([&](Tabella& punti) { righe = RigheDislivello(punti, "CAVA"); });
    // Numbers are padded on the right to 30 characters: "20.0000" has 7 and takes 23 spaces,
    // "5.0000" has 6 and takes 24. The two title rows are centred in 80, with the odd space on the
    // right: 34 + 11 + 35.
    const QString spazi(30 - 7, ' ');
    const QStringList attese = {
        "   ",
        QString(34, ' ') + "Lavoro CAVA" + QString(35, ' '),
        QString(26, ' ') + "Ricerca della quota Min/Max" + QString(27, ' '),
        "   ",
        "   ",
        "   ",
        "Quota Min tra tutti gli strati =   5.0000" + QString(24, ' '),
        "Quota Max tra tutti gli strati =   20.0000" + spazi,
        "   ",
        "Quota Max dello strato QUOTA1 =   20.0000" + spazi,
        "Quota Min dello strato QUOTA1 =   10.0000" + spazi,
        "Quota Max dello strato QUOTA2 =   8.0000" + QString(24, ' '),
        "Quota Min dello strato QUOTA2 =   5.0000" + QString(24, ' '),
        // A model without any elevation shows no number.
        "Quota Max dello strato QUOTA3 =   nessuna quota nota",
        "Quota Min dello strato QUOTA3 =   nessuna quota nota",
    };
    EXPECT_EQ(righe, attese);
}

TEST_F(EditaInputPunti, PuntiSenzaQuoteTuttiGliStratiOUnoSolo) {
    Modelli(2);
    Punti({{"A", 0, 0, {QuotaSconosciuta, 3.0}},
           {"B", 1, 1, {}},
           {"C", 2, 2, {4.0, QuotaSconosciuta}}});
    // Without a model name a point goes only if it is unknown in every model, which is B. The next
    // call names QUOTA1 and removes A too, although A has an elevation in QUOTA2.
    ConPunti([](Tabella& punti) { EXPECT_EQ(EliminaPuntiSenzaQuote(punti, QString()), 1); });
    EXPECT_EQ(ColonnaDaFuori(File(".vew"), "NUM"), (QStringList{"A", "C"}));
    ConPunti([](Tabella& punti) { EXPECT_EQ(EliminaPuntiSenzaQuote(punti, "QUOTA1"), 1); });
    EXPECT_EQ(ColonnaDaFuori(File(".vew"), "NUM"), (QStringList{"C"}));
}

TEST_F(EditaInputPunti, DuplicareQuota1AccantoAQuota3DaQuota2) {
    Modelli(3);
    Punti({{"A", 0, 0, {10.0, 1.0, 3.0}}, {"B", 1, 1, {QuotaSconosciuta, 2.0, 4.0}}});
    ConPunti([](Tabella& punti) {
        // Removing QUOTA2 leaves a gap between QUOTA1 and QUOTA3, and the copy must take that free
        // number instead of QUOTA4. The removal reports success here with a negative value.
        ASSERT_LT(EliminaModelloPunti(punti, "CAVA", "QUOTA2"), 0);
        punti.ScriviTesto(0, "NOTA1", "ROCCIA");
        EXPECT_EQ(DuplicaModello(punti, "CAVA", "QUOTA1", true), "QUOTA2");
    });
    const TabellaLetta letti = LeggiDaFuori(File(".vew"));
    // The unknown elevation of B is copied as unknown, and the note travels with the elevations
    // into NOTA2.
    EXPECT_EQ(letti.Colonna("QUOTA2"), (QStringList{"10.0", "999999.999"}));
    EXPECT_EQ(letti.Colonna("NOTA2"), (QStringList{"ROCCIA", ""}));
    EXPECT_EQ(letti.Colonna("QUOTA3"), (QStringList{"3.0", "4.0"}));
}

TEST_F(EditaInputPunti, TogliereUnModelloTogliePureLineeETriangoliSuoi) {
    Modelli(3);
    Punti({{"A", 0, 0, {1, 2, 3}}, {"B", 1, 0, {1, 2, 3}}, {"C", 0, 1, {1, 2, 3}}});
    // One line for each model, and triangles for two of them, so the rows left after the removal
    // show whose were taken.
    Linee({{"A", "B", "C", "QUOTA1"}, {"B", "C", "D", "QUOTA2"}, {"C", "A", "D", "QUOTA3"}});
    Triangoli({{"A", "B", "C", "QUOTA2"}, {"A", "B", "C", "QUOTA3"}});
    ConPunti([](Tabella& punti) { EXPECT_TRUE(RimuoviModello(punti, "CAVA", "QUOTA2")); });
    EXPECT_EQ(CampiDaFuori(File(".vew")).filter("QUOTA"), (QStringList{"QUOTA1", "QUOTA3"}));
    EXPECT_EQ(ColonnaDaFuori(File(".vec"), "QUOTA"), (QStringList{"QUOTA1", "QUOTA3"}));
    EXPECT_EQ(ColonnaDaFuori(File(".vet"), "QUOTA"), (QStringList{"QUOTA3"}));
}

TEST_F(EditaInputPunti, TogliereIlModelloQuotaSenzaNumero) {
    // An older table whose first model is the unnumbered QUOTA.
    Tabella punti;
    ASSERT_TRUE(punti.Crea(File(".vew"), {{"NUM", 'C', 10, 0},
                                          {"EST", 'N', 17, 3},
                                          {"NORD", 'N', 17, 3},
                                          {"QUOTA", 'N', 10, 3},
                                          {"NOTA", 'C', 15, 0},
                                          {"QUOTA1", 'N', 10, 3}}));
    ASSERT_TRUE(punti.Chiudi());
    Linee({{"A", "B", "C", "QUOTA"}, {"B", "C", "D", "QUOTA1"}});
    Triangoli({{"A", "B", "C", "QUOTA"}, {"A", "B", "C", "QUOTA1"}});
    // "QUOTA" is also the beginning of "QUOTA1". The model has to be matched by its whole name, or
    // the lines and triangles of QUOTA1 would disappear as well.
    ConPunti([](Tabella& t) { EXPECT_TRUE(RimuoviModello(t, "CAVA", "QUOTA")); });
    // The unnumbered NOTA goes together with its QUOTA.
    EXPECT_EQ(CampiDaFuori(File(".vew")), (QStringList{"NUM", "EST", "NORD", "QUOTA1"}));
    EXPECT_EQ(ColonnaDaFuori(File(".vec"), "QUOTA"), (QStringList{"QUOTA1"}));
    EXPECT_EQ(ColonnaDaFuori(File(".vet"), "QUOTA"), (QStringList{"QUOTA1"}));
}

// Every writer of the job's tables that the points, triangles and lines editors run, with the
// change it names itself as: killed at each of its file steps in the jobs folder, the job
// reopens as it was or as changed, and when the opening speaks it names that change, never a
// mere write of tables.
TEST_F(EditaInputPunti, OgniScritturaDelLavoroSiAnnuncia) {
    // Three corners as X, Y, Z each: A (0, 0, 10), B (1, 0, 11) and C (0, 1, 12), the same as the
    // points written below. The segment in the next line is the side from A to B.
    static constexpr FacciaTriangolo Vertici = {0, 0, 10, 1, 0, 11, 0, 1, 12};
    const auto Segmento = [] { return SegmentoLinea{0, 0, 10, 1, 0, 11}; };
    // The one face or segment picked was found, and the table written.
    const auto trovata = [](const std::function<std::vector<bool>(bool& scritta)>& cerca) {
        bool scritta = false;
        const std::vector<bool> trovate = cerca(scritta);
        return scritta && trovate == std::vector<bool>{true};
    };
    // One entry per writer. Operazione must appear in the recovery message exactly as spelled
    // here; with a null Estensione the Tabella passed is not opened, and the function opens what
    // it needs.
    const struct {
        const char* Operazione;
        const char* Estensione; // of the job's table it is given; none: it opens its own
        std::function<bool(Tabella&)> Scrivi;
        int Risposte = 0; // Sì to its questions
    } scritture[] = {
        {"Somma alle quote", ".vew",
         [](Tabella& p) { return ModificaQuoteModelli(p, {"QUOTA1"}, SommaQuote, 1.5); }},
        {"Moltiplicazione delle quote", ".vew",
         [](Tabella& p) { return ModificaQuoteModelli(p, {"QUOTA1"}, MoltiplicaQuote, 2); }},
        {"Inserimento di un punto", ".vew", [](Tabella& p) { return InserisciPunto(p, 1); }},
        {"Eliminazione dei punti senza quota", ".vew",
         [](Tabella& p) { return EliminaPuntiSenzaQuote(p, "QUOTA2") == 1; }},
        {"Duplica lo strato/modello selezionato", ".vew",
         [](Tabella& p) { return DuplicaModello(p, "CAVA", "QUOTA1", true) == "QUOTA3"; }},
        {"Eliminazione dello strato/modello QUOTA2", ".vew",
         [](Tabella& p) { return RimuoviModello(p, "CAVA", "QUOTA2"); }, 1},
        {"Modifica di un punto", ".vew",
         [](Tabella& p) {
             ModelloPunti griglia(p, "CAVA");
             return griglia.setData(griglia.index(0, p.PosizioneCampo("QUOTA1")), "7.5",
                                    Qt::EditRole);
         }},
        {"Eliminazione di un punto", ".vew",
         [](Tabella& p) { return ModelloPunti(p, "CAVA").EliminaRiga(1); }},
        {"Eliminazione di triangoli", ".vet",
         [&](Tabella& t) {
             // The pick is by coordinates, so it depends on the corners that the loop further down
             // writes into the table.
             return trovata([&](bool& s) { return EliminaTriangoliFacce(t, {Vertici}, s); });
         }},
        {"Eliminazione di contorni/discontinuità", ".vec",
         [&](Tabella& l) {
             return trovata([&](bool& s) { return EliminaLineeSegmenti(l, {Segmento()}, s); });
         }},
        {"Modifica di contorni/discontinuità", ".vec",
         [&](Tabella& l) {
             return trovata([&](bool& s) {
                 return CambiaTipoLineeSegmenti(l, {Segmento()}, "QUOTA2", "D", s);
             });
         }},
        {"Cancellazione di triangoli", nullptr,
         [](Tabella&) {
             // The first argument selects the table, 1 for triangles here and 0 for lines in the
             // next entry, and the flags after the model name change to match.
             return CancellaContDiscTriangoli(1, {VoceTuttiModelli(), false, false, true}) == 0;
         }},
        {"Cancellazione di contorni/discontinuità", nullptr,
         [](Tabella&) {
             return CancellaContDiscTriangoli(0, {VoceTuttiModelli(), true, true, false}) == 0;
         }},
        {"Eliminazione di una riga della sezione CAVA_001.vez", "_001.vez",
         [](Tabella& s) { return ModelloSezione(s).EliminaRiga(0); }},
    };
    Modelli(2);
    // B has no elevation in QUOTA2, which gives the deletion of points without elevation exactly
    // one row to remove.
    Punti({{"A", 0, 0, {10.0, 1.0}},
           {"B", 1, 0, {11.0, QuotaSconosciuta}},
           {"C", 0, 1, {12.0, 3.0}}});
    ConPunti([](Tabella& p) { p.ScriviTesto(2, "DESCRIZION", "QUOTA2"); });
    Linee({{"A", "B", "C", "QUOTA2"}});
    Triangoli({{"A", "B", "C", "QUOTA2"}});
    // The line and the triangle where the editors' picks find them.
    for (const char* estensione : {".vec", ".vet"}) {
        Tabella t;
        ASSERT_TRUE(t.Apri(File(estensione)));
        // The field name comes from k: the remainder by 3 picks the axis and the quotient the
        // corner, so k = 4 is "YB". Lines have two corners and stop at 6, triangles go to 9.
        for (int k = 0; k < (estensione == QLatin1String(".vec") ? 6 : 9); ++k)
            ASSERT_TRUE(
                t.ScriviReale(0, QString("XYZ"[k % 3]) + QChar('A' + k / 3), Vertici[size_t(k)]));
        ASSERT_TRUE(t.Chiudi());
    }
    // A section of the job, with rows of its own.
    ASSERT_TRUE(QFile::copy(File(".vew"), Lavori("CAVA_001.vez")));
    const QString lavori = GlobaliLavoro.CartellaLavori;
    // Taken after all the tables are ready; each writer and each interrupted run restarts from
    // this content.
    const QMap<QString, QByteArray> prima = ContenutoCartella(lavori);
    for (const auto& scrittura : scritture) {
        SCOPED_TRACE(scrittura.Operazione);
        // The whole operation as a child process runs it: it queues the answers, opens the table
        // if one is named, writes and closes. The closing belongs to it, since an interruption may
        // fall there too.
        const auto esegui = [&] {
            ImpostaSincronizzazione(false);
            for (int r = 0; r < scrittura.Risposte; ++r)
                Ui.Risposte.enqueue(IDYES);
            Tabella tabella;
            if (scrittura.Estensione) {
                ASSERT_TRUE(tabella.Apri(File(scrittura.Estensione)));
            }
            EXPECT_TRUE(scrittura.Scrivi(tabella));
            ASSERT_TRUE(tabella.Chiudi());
        };
        RipristinaCartella(lavori, prima);
        // A first run without interruptions yields the finished content, the one state besides the
        // initial one that recovery may leave.
        ASSERT_EQ(EseguiInFiglio(esegui), 0);
        const QMap<QString, QByteArray> dopo = ContenutoCartella(lavori);
        // If the writer changed nothing, before and after would be equal and the comparisons below
        // would prove nothing.
        ASSERT_NE(dopo, prima);
        QStringList nominate;
        // Each round interrupts the writer one file step later. The loop ends when the child exits
        // with 0, meaning that it finished before reaching that step; the limit of 100 stops a
        // writer that never gets there.
        for (int passo = 1;; ++passo) {
            SCOPED_TRACE(passo);
            ASSERT_LT(passo, 100);
            RipristinaCartella(lavori, prima);
            const int uscita = EseguiInFiglio([&] {
                // The fault is armed inside the child, so the restoring and recovering done by the
                // parent are not interrupted.
                ProgrammaGuasto(passo, ModoGuasto::Uscita, lavori);
                esegui();
            });
            if (uscita == 0)
                break;
            // Any other exit code means that the child failed for a reason of its own and not at
            // the planned step.
            ASSERT_EQ(uscita, CodiceUscitaGuasto);
            // Emptied before the reopening, so the texts collected afterwards come from the
            // recovery.
            Ui.Messaggi.clear();
            ASSERT_TRUE(RecuperaLavoro("CAVA"));
            const QMap<QString, QByteArray> ora = ContenutoCartella(lavori);
            // The entire folder is compared, so a mixture of old and new tables fails even when
            // each file is readable.
            EXPECT_TRUE(ora == prima || ora == dopo)
                << DifferenzeCartella(ora, prima).join(' ').toStdString();
            for (const auto& messaggio : Ui.Messaggi)
                nominate.append(messaggio.Testo);
        }
        // At least one interruption must have made the opening speak; with no texts the loop below
        // would pass without checking anything.
        ASSERT_FALSE(nominate.isEmpty());
        for (const QString& testo : nominate)
            EXPECT_TRUE(testo.contains(QStringLiteral("(%1)").arg(scrittura.Operazione)))
                << testo.toStdString();
    }
}

TEST_F(EditaInputPunti, LaRicercaConfrontaIlValoreSenzaComporreEspressioni) {
    Punti({{"1", 0, 0, {10.0}}, {"2", 1, 1, {20.0}}, {"3", 2, 2, {10.0}}, {"4", 3, 3, {10.0}}});
    ConPunti([](Tabella& punti) {
        // The value contains double quotes, which would end the string early in an expression put
        // together from text.
        punti.ScriviTesto(0, "DESCRIZION", "PALO \"A\"");
        punti.ScriviTesto(2, "DESCRIZION", "PALO \"A\"");
        punti.ScriviTesto(3, "DESCRIZION", "PALO \"A\" NUOVO");
        punti.ScriviTesto(1, "TMP", "3");
    });
    ConPunti([](Tabella& punti) {
        // "=" is the prefix compare: the third one begins with the value.
        EXPECT_EQ(RicercaPunti(punti, "DESCRIZION", "PALO \"A\""), 3);
    });
    // Hits are marked "R" in TMP, and the search also removes the old mark "3" of the second
    // point, which is not a hit.
    EXPECT_EQ(ColonnaDaFuori(File(".vew"), "TMP"), (QStringList{"R", "", "R", "R"}));
    // On a numeric column "20" finds 20.0. The marks of the search before it are gone, so results
    // do not add up.
    ConPunti([](Tabella& punti) { EXPECT_EQ(RicercaPunti(punti, "QUOTA1", "20"), 1); });
    EXPECT_EQ(ColonnaDaFuori(File(".vew"), "TMP"), (QStringList{"", "R", "", ""}));
    ConPunti([](Tabella& punti) {
        // Text that is not a number and a column that does not exist both find nothing instead of
        // failing, and no old mark is left behind.
        EXPECT_EQ(RicercaPunti(punti, "QUOTA1", "abc"), 0);
        EXPECT_EQ(RicercaPunti(punti, "NESSUNO", "1"), 0);
    });
    EXPECT_EQ(ColonnaDaFuori(File(".vew"), "TMP"), (QStringList{"", "", "", ""}));
}

TEST_F(EditaInputPunti, QualitaGnss) {
    // The pairs sit on the limits: for code 50 a precision of 0.05 already falls in class 2 and
    // 0.049 is still class 1.
    const struct {
        int Codice;
        double Precisione;
        int Classe;
    } casi[] = {{50, 0.05, 2}, {50, 0.049, 1}, {48, 0.01, 1}, {34, 0.5, 4},
                {32, 0.49, 3}, {17, 99.0, 5},  {19, 0.0, 0}};
    for (const auto& c : casi)
        EXPECT_EQ(ClasseQualitaGnss(c.Codice, c.Precisione), c.Classe)
            << c.Codice << " " << c.Precisione;
    // The stored text holds four values divided by semicolons, in the order quality, satellites,
    // mean error and GDOP.
    EXPECT_EQ(TestoQualitaGnss("P7", "3;7;0.32;2.1"),
              QString::fromUtf8("Punto: P7\nQualità: 3 (scarsa)\nNumero satelliti usati: 7\n"
                                "Errore medio (sqm): 0.32 m.\nGDOP (qualità disposizione "
                                "satelliti): 2.1"));
    EXPECT_EQ(ColoreQualitaGnss("3;7;0.32;2.1"), QColor(255, 255, 0));
    // With three values instead of four there is no colour at all, where the complete text with
    // the same quality gives yellow.
    EXPECT_FALSE(ColoreQualitaGnss("3;7;0.32").isValid());
    // The space after the key is kept in the result, so a caller that wants a number has to allow
    // for it. The last argument comes back when the key is missing.
    EXPECT_EQ(EstraiValoreChiave("A:1 NAVTYPE: 5Â:x", "NAVTYPE:", "0"), " 5");
    EXPECT_EQ(EstraiValoreChiave("A:1", "NAVTYPE:", "0"), "0");
}

TEST_F(EditaInputPunti, LeCopieTornanoAlPostoEDiUnAltroLavoroNonSiTocca) {
    Modelli(2);
    Punti({{"A", 0, 0, {1, 2}}});
    Linee({{"A", "B"}});
    // CAVA_001 is a section of CAVA, while CAVA_2 and CAVA_2_001 merely begin with the same
    // letters. Choosing files by the prefix alone would copy all three.
    ASSERT_TRUE(QFile::copy(File(".vew"), Lavori("CAVA_001.vez")));
    ASSERT_TRUE(QFile::copy(File(".vew"), Lavori("CAVA_2.vez")));
    ASSERT_TRUE(QFile::copy(File(".vew"), Lavori("CAVA_2_001.vez")));
    const QStringList tabelle = {File(".vew"), File(".vet"), File(".vec"), Lavori("CAVA_001.vez")};
    QList<QByteArray> prima;
    for (const QString& t : tabelle)
        prima.append(ContenutoFile(t));
    CopiaSicurezzaEditor copia;
    ASSERT_TRUE(PrendiCopiaSicurezzaEditor(copia));
    EXPECT_TRUE(QFile::exists(StatoCAD.CartellaTemporanea + "CAVA_001.olz"));
    EXPECT_FALSE(QFile::exists(StatoCAD.CartellaTemporanea + "CAVA_2.olz"));
    EXPECT_FALSE(QFile::exists(StatoCAD.CartellaTemporanea + "CAVA_2_001.olz"));
    for (const QString& t : tabelle) {
        QFile file(t);
        ASSERT_TRUE(file.open(QIODevice::Append));
        // Extra bytes at the end are enough to make each table differ from its copy. The QFile
        // closes at the end of each round, so the restore finds the files free.
        file.write("guasto");
    }
    ASSERT_TRUE(RipristinaCopiaSicurezzaEditor(copia));
    for (int i = 0; i < tabelle.size(); ++i)
        EXPECT_EQ(ContenutoFile(tabelle[i]), prima[i]) << tabelle[i].toStdString();
    // A successful restore also uses up the copies, and none stays in the temporary folder.
    EXPECT_TRUE(QDir(StatoCAD.CartellaTemporanea).entryList({"CAVA*.ol*"}).isEmpty());
    EXPECT_TRUE(QFile::exists(Lavori("CAVA_2.vez")));
}

TEST_F(EditaInputPunti, UnaCopiaImpossibileFermaLEditorPrimaDiOgniModifica) {
    // A folder where the copy of the lines must go: the copy cannot be written.
    ASSERT_TRUE(QDir().mkpath(StatoCAD.CartellaTemporanea + "CAVA.olc"));
    CopiaSicurezzaEditor copia;
    EXPECT_FALSE(PrendiCopiaSicurezzaEditor(copia));
    ASSERT_EQ(Testi().size(), 1);
    EXPECT_TRUE(Testi()[0].startsWith("Impossibile fare la copia di sicurezza del file"));
    // The copy of the points must not remain either: a failed backup leaves no partial set that
    // could be restored later.
    EXPECT_FALSE(QFile::exists(StatoCAD.CartellaTemporanea + "CAVA.olw"));
}

TEST_F(EditaInputPunti, IColoriDellaGriglia) {
    Modelli(2);
    Punti(
        {{"A", 10, 10, {5.0, QuotaSconosciuta}}, {"B", 20, 20, {6.0, 7.0}}, {"C", 30, 30, {1, 1}}});
    Tabella punti;
    ASSERT_TRUE(punti.Apri(File(".vew")));
    punti.ScriviTesto(1, "TMP", "1");
    punti.ScriviTesto(2, "TMP", "R");
    // The model works on the table opened here, so the edits made through it can be read from
    // punti before the closing.
    ModelloPunti modello(punti, "CAVA");
    // A cell without a colour gives an invalid variant, which is what the isValid checks look for.
    const auto sfondo = [&](int riga, const char* campo) {
        return modello.index(riga, punti.PosizioneCampo(campo)).data(Qt::BackgroundRole);
    };
    const QColor grigio(128, 128, 128), rosso(255, 0, 0), rosa(255, 128, 192);
    // Unknown: grey and empty, its note too; a checked row red except those cells.
    EXPECT_EQ(sfondo(0, "QUOTA2").value<QColor>(), grigio);
    EXPECT_EQ(sfondo(0, "NOTA2").value<QColor>(), grigio);
    EXPECT_EQ(modello.index(0, punti.PosizioneCampo("QUOTA2")).data().toString(), "");
    EXPECT_EQ(sfondo(1, "NUM").value<QColor>(), rosso);
    EXPECT_FALSE(sfondo(0, "NUM").isValid());
    EXPECT_EQ(sfondo(2, "EST").value<QColor>(), rosa);
    // A range colours its cells before the search hit; highlighted columns hide both.
    ColorazioneCelle c;
    c.Est = true;
    // Both limits are 30 and C lies exactly there, so the range includes its ends.
    c.DaEst = c.AEst = 30;
    c.ColoreEst = QColor(1, 2, 3);
    modello.ImpostaColorazione(c);
    EXPECT_EQ(sfondo(2, "EST").value<QColor>(), QColor(1, 2, 3));
    // The range covers just the EST cell; the rest of the row keeps the pink of the search hit.
    EXPECT_EQ(sfondo(2, "NUM").value<QColor>(), rosa);
    modello.ImpostaEvidenziate({"QUOTA1"});
    EXPECT_EQ(sfondo(2, "QUOTA1").value<QColor>(), QColor(255, 255, 128));
    EXPECT_FALSE(sfondo(2, "EST").isValid());
    // A cell that is not a number, or too wide, is refused and the row keeps its value.
    const QModelIndex quota = modello.index(1, punti.PosizioneCampo("QUOTA1"));
    EXPECT_FALSE(modello.setData(quota, "abc"));
    EXPECT_FALSE(modello.setData(quota, "12345678.5"));
    EXPECT_EQ(Testi(), (QStringList{"Attenzione: il valore inserito non è corretto",
                                    "Attenzione: il valore 12345678.5 non entra nella colonna "
                                    "QUOTA1"}));
    EXPECT_EQ(punti.LeggiReale(1, "QUOTA1"), 6.0);
    // Unlike the plan's text parameters, the grid accepts a decimal comma, and "6,5" is stored as
    // 6.5.
    EXPECT_TRUE(modello.setData(quota, "6,5"));
    // An accepted edit clears the row's mark, which was "1" until now.
    EXPECT_EQ(punti.LeggiTesto(1, "TMP"), "");
    ASSERT_TRUE(punti.Chiudi());
    // After the closing the file holds the accepted 6.5; neither refused value left a trace.
    EXPECT_EQ(ColonnaDaFuori(File(".vew"), "QUOTA1"), (QStringList{"5.0", "6.5", "1.0"}));
}
