// Copying boundaries between models: which lines each variant copies, keeps or deletes, the
// end-point elevations it fills, the counts it reports, and whole-name matching of models and
// points.
#include "survey/dtm/VELDTMCopiaCont.h"

#include "platform/InterfacciaScriptata.h"
#include "support/TabelleLavoro.h"

#include <algorithm>

namespace {

struct LineaXY {
    QString Pa, Pb, Tipo, Modello;
    double XA, YA, ZA, XB, YB, ZB;
};

class CopiaContTest : public TestConTabelleLavoro {
  protected:
    void SetUp() override {
        TestConTabelleLavoro::SetUp();
        IscriviLavoroInArchivio();
        Modelli(3);
    }
    static void Linee(std::initializer_list<LineaXY> nuove) {
        Tabella t;
        ASSERT_TRUE(t.Apri(File(".vec")));
        for (const LineaXY& l : nuove) {
            const int r = t.Aggiungi();
            ASSERT_TRUE(t.ScriviTesto(r, "PA", l.Pa));
            ASSERT_TRUE(t.ScriviTesto(r, "PB", l.Pb));
            ASSERT_TRUE(t.ScriviTesto(r, "TPL", l.Tipo));
            ASSERT_TRUE(t.ScriviTesto(r, "QUOTA", l.Modello));
            const std::pair<const char*, double> numeri[] = {
                {"XA", l.XA}, {"YA", l.YA}, {"ZA", l.ZA}, {"XB", l.XB}, {"YB", l.YB}, {"ZB", l.ZB}};
            for (const auto& [campo, valore] : numeri)
                ASSERT_TRUE(t.ScriviReale(r, campo, valore));
        }
        ASSERT_TRUE(t.Chiudi());
    }
    // Each live line as "PA-PB TPL QUOTA", sorted, as python3-dbfread reads them.
    static QStringList LineeLette() {
        QStringList righe;
        for (const auto& r : RecordDaFuori(File(".vec")))
            righe << r["PA"] + '-' + r["PB"] + ' ' + r["TPL"] + ' ' + r["QUOTA"];
        righe.sort();
        return righe;
    }
    static QStringList CampoLinee(const char* campo) {
        QStringList valori;
        for (const auto& r : RecordDaFuori(File(".vec")))
            valori << r[campo];
        return valori;
    }
    // The elevation of the point in the model, as the points table holds it.
    static double Quota(const QString& num, const QString& modello) {
        for (const auto& r : RecordDaFuori(File(".vew")))
            if (r["NUM"] == num)
                return r[modello].toDouble();
        return -1;
    }
    // A square of model 1 P1..P4 with a break line, a boundary of model 2, a break line of
    // model 2 and a line of model 3.
    static void Quadrato() {
        Punti({{"P1", 0, 0, {100, QuotaSconosciuta}},
               {"P2", 10, 0, {101, 55}},
               {"P3", 10, 10, {102}},
               {"P4", 0, 10, {103}}});
        Linee({{"P1", "P2", "C", "QUOTA1", 0, 0, 100, 10, 0, 101},
               {"P2", "P3", "C", "QUOTA1", 10, 0, 101, 10, 10, 102},
               {"P1", "P3", "D", "QUOTA1", 0, 0, 100, 10, 10, 102},
               {"Q1", "Q2", "C", "QUOTA2", 50, 50, 1, 60, 50, 2},
               {"Q2", "Q3", "D", "QUOTA2", 60, 50, 2, 60, 60, 3},
               {"R1", "R2", "C", "QUOTA3", 70, 70, 1, 80, 70, 2}});
    }
};

SceltaCopiaCont Scelta(bool copiaC, bool copiaD, bool elimC, bool elimD,
                       const QString& a = "QUOTA1", const QString& b = "QUOTA2") {
    return {a, b, copiaC, copiaD, elimC, elimD};
}

} // namespace

TEST_F(CopiaContTest, Tipo0CopiaEdEliminaSecondoLeCaselle) {
    struct Caso {
        SceltaCopiaCont Scelta;
        QStringList Modello2;
        const char* Messaggio;
    };
    const Caso casi[] = {
        {Scelta(true, false, true, false),
         {"P1-P2 C QUOTA2", "P2-P3 C QUOTA2", "Q2-Q3 D QUOTA2"},
         "Operazione terminata!\nSono stati copiati: 2 contorni e 0 discontinuità\n"
         "Sono stati eliminati: 1 contorni e 0 discontinuità"},
        {Scelta(true, true, false, true),
         {"P1-P2 C QUOTA2", "P1-P3 D QUOTA2", "P2-P3 C QUOTA2", "Q1-Q2 C QUOTA2"},
         "Operazione terminata!\nSono stati copiati: 2 contorni e 1 discontinuità\n"
         "Sono stati eliminati: 0 contorni e 1 discontinuità"},
        {Scelta(false, false, false, false),
         {"Q1-Q2 C QUOTA2", "Q2-Q3 D QUOTA2"},
         "Operazione terminata!\nSono stati copiati: 0 contorni e 0 discontinuità\n"
         "Sono stati eliminati: 0 contorni e 0 discontinuità"},
    };
    for (const Caso& caso : casi) {
        Ricomincia();
        Modelli(3);
        Quadrato();
        EXPECT_EQ(CopiaContorni(0, caso.Scelta), CopiaContFatta);
        QStringList modello2 = LineeLette().filter("QUOTA2");
        EXPECT_EQ(modello2, caso.Modello2);
        EXPECT_EQ(LineeLette().filter("QUOTA1").size(), 3); // the source stays
        EXPECT_EQ(Testi().last(), QString::fromUtf8(caso.Messaggio));
    }
}

TEST_F(CopiaContTest, Tipo1TieneSoloIContorniCoincidenti) {
    Linee({{"A", "B", "C", "QUOTA1", 0, 0, 1, 10, 0, 1},
           {"B", "C", "C", "QUOTA1", 10, 0, 1, 10, 10, 1},
           // model 2: the first reversed (kept), the second off in the last decimal (dropped)
           {"B", "A", "C", "QUOTA2", 10, 0, 2, 0, 0, 2},
           {"B", "C", "C", "QUOTA2", 10, 0, 2, 10, 10.001, 2},
           // one that only a line of model 3 matches (kept), one that only model 1's break
           // line matches (dropped)
           {"E", "F", "C", "QUOTA2", 70, 70, 2, 80, 70, 2},
           {"G", "H", "C", "QUOTA2", 0, 0, 2, 10, 10, 2},
           {"E", "F", "D", "QUOTA3", 70, 70, 3, 80, 70, 3},
           {"G", "H", "D", "QUOTA1", 0, 0, 1, 10, 10, 1}});
    EXPECT_EQ(CopiaContorni(1, Scelta(true, false, true, false)), CopiaContFatta);
    EXPECT_EQ(LineeLette().filter("QUOTA2"), QStringList({"B-A C QUOTA2", "E-F C QUOTA2"}));
    EXPECT_EQ(Testi().last(),
              "Operazione terminata!\nSono stati copiati: 2 contorni sullo Strato/Modello: "
              "QUOTA2.\nSono stati eliminati: 2 contorni sullo Strato/Modello: QUOTA2.\n"
              "Sono stati saltati: 2 contorni sullo Strato/Modello: QUOTA2.");
    // Only the deletion ticked: every boundary of model 2 goes.
    EXPECT_EQ(CopiaContorni(1, Scelta(false, false, true, false)), CopiaContFatta);
    EXPECT_TRUE(LineeLette().filter("QUOTA2").isEmpty());
}

TEST_F(CopiaContTest, Tipo2DueVolteLasciaLeRigheDiUnaSola) {
    Quadrato();
    EXPECT_EQ(CopiaContorni(2, Scelta(true, false, true, false)), CopiaContFatta);
    const QStringList prima = LineeLette();
    EXPECT_EQ(prima.filter("QUOTA2"),
              QStringList({"P1-P2 C QUOTA2", "P2-P3 C QUOTA2", "Q2-Q3 D QUOTA2"}));
    EXPECT_EQ(CopiaContorni(2, Scelta(true, false, true, false)), CopiaContFatta);
    EXPECT_EQ(LineeLette(), prima);
    EXPECT_FALSE(CampoLinee("TMP").contains("*"));
    // Unknown elevations of model 2 filled from the lines, a known one left.
    EXPECT_EQ(Quota("P1", "QUOTA2"), 100);
    EXPECT_EQ(Quota("P2", "QUOTA2"), 55);
    EXPECT_EQ(Quota("P3", "QUOTA2"), 102);
    EXPECT_EQ(Quota("P4", "QUOTA2"), QuotaSconosciuta);
}

TEST_F(CopiaContTest, Tipo2SenzaEliminareSaltaICoincidenti) {
    Quadrato();
    // Model 3 already has P1-P2 reversed: not copied; P2-P3 is.
    Linee({{"P2", "P1", "C", "QUOTA2", 10, 0, 7, 0, 0, 7}});
    EXPECT_EQ(CopiaContorni(2, Scelta(true, false, false, false)), CopiaContFatta);
    EXPECT_EQ(LineeLette().filter("QUOTA2"), QStringList({"P2-P1 C QUOTA2", "P2-P3 C QUOTA2",
                                                          "Q1-Q2 C QUOTA2", "Q2-Q3 D QUOTA2"}));
}

TEST_F(CopiaContTest, Tipo3NuovoModelloContaOgniPuntoUnaVolta) {
    Quadrato();
    EXPECT_EQ(CopiaContorni(3, Scelta(false, false, false, false, "QUOTA1", VoceNuovoModello())),
              CopiaContFatta);
    EXPECT_EQ(LineeLette().filter("QUOTA4"), QStringList({"P1-P2 C QUOTA4", "P2-P3 C QUOTA4"}));
    EXPECT_EQ(Testi().last(),
              "Operazione terminata!\nSono stati copiati: 2 contorni sullo Strato/Modello: "
              "QUOTA4.\nSono stati aggiunti: 3 punti sullo Strato/Modello: QUOTA4.");
    EXPECT_EQ(Quota("P2", "QUOTA4"), 101);
    // Copies keep the places and elevations of their ends.
    const auto righe = RecordDaFuori(File(".vec"));
    const auto copia = std::find_if(righe.begin(), righe.end(), [](const auto& r) {
        return r["PA"] == "P2" && r["QUOTA"] == "QUOTA4";
    });
    ASSERT_NE(copia, righe.end());
    EXPECT_EQ((*copia)["ZA"].toDouble(), 101);
    EXPECT_EQ((*copia)["ZB"].toDouble(), 102);
    EXPECT_EQ((*copia)["YB"].toDouble(), 10);
    EXPECT_EQ(Quota("P4", "QUOTA4"), QuotaSconosciuta);
}

// The copy onto a new model failing at each of its file steps in the jobs folder in turn,
// then the job opened again (which finishes a change already decided): the points, the lines
// and the jobs archive with the model's display name are all as before, byte for byte, or all
// as after a run that got through; never a new empty model without its lines.
TEST_F(CopiaContTest, Tipo3UnGuastoAOgniPassoLasciaTuttoPrimaOTuttoDopo) {
    Quadrato();
    ASSERT_TRUE(ScriviNomeModello("CAVA", QString(), "QUOTA4"));
    const SceltaCopiaCont scelta = Scelta(false, false, false, false, "QUOTA1", VoceNuovoModello());
    const QMap<QString, QByteArray> prima = ContenutoCartella(GlobaliLavoro.CartellaLavori);
    const QMap<QString, QByteArray> dopo =
        GuastoAOgniPasso("CAVA", [&] { return CopiaContorni(3, scelta) == CopiaContFatta; });
    EXPECT_EQ(DifferenzeCartella(prima, dopo),
              (QStringList{"CAVA.vec", "CAVA.vew", "DTMWORK.DBW"}));
    EXPECT_EQ(LeggiNomeModello("CAVA", "QUOTA4"), "QUOTA4");
}

TEST_F(CopiaContTest, ModelliEPuntiPerNomeIntero) {
    Tabella punti;
    ASSERT_TRUE(punti.Apri(File(".vew")));
    ASSERT_LT(AggiungiModelloPunti(punti, "CAVA", true, 10, QuotaSconosciuta), 0);
    ASSERT_TRUE(punti.Chiudi());
    // "10" comes first: a prefix search for "1" would find it.
    Punti({{"10", 5, 5}, {"1", 0, 0}, {"2", 10, 0}});
    Linee({{"1", "2", "C", "QUOTA1", 0, 0, 100, 10, 0, 101},
           {"10", "2", "C", "QUOTA10", 5, 5, 7, 10, 0, 7}});
    EXPECT_EQ(CopiaContorni(2, Scelta(true, false, false, false, "QUOTA1", "QUOTA2")),
              CopiaContFatta);
    EXPECT_EQ(LineeLette().filter("QUOTA2"), QStringList({"1-2 C QUOTA2"}));
    EXPECT_EQ(Quota("1", "QUOTA2"), 100);
    EXPECT_EQ(Quota("10", "QUOTA2"), QuotaSconosciuta);
}

TEST_F(CopiaContTest, RifiutiSenzaToccareLeTabelle) {
    Quadrato();
    const auto prima = ContenutoTabellePunti(File(""));
    struct Caso {
        int Tipo;
        SceltaCopiaCont Scelta;
        int Esito;
        const char* Messaggio;
    };
    const Caso casi[] = {
        {0, Scelta(true, true, true, true, "QUOTA1", "quota1 "), CopiaContAnnullata,
         "Attenzione: Utilizzare due strati/modelli diversi"},
        {0, Scelta(true, true, true, true, "TERRENO"), CopiaContSenzaModello1,
         "Attenzione: impossibile accedere al primo strato/modello"},
        {2, Scelta(true, true, true, true, "QUOTA1", "TERRENO"), CopiaContSenzaModello2,
         "Attenzione: impossibile accedere al secondo strato/modello"},
    };
    for (const Caso& caso : casi) {
        EXPECT_EQ(CopiaContorni(caso.Tipo, caso.Scelta), caso.Esito);
        EXPECT_EQ(Testi().last(), QString::fromUtf8(caso.Messaggio));
        EXPECT_EQ(ContenutoTabellePunti(File("")), prima);
    }
    ASSERT_TRUE(QFile::remove(File(".vew")));
    EXPECT_EQ(CopiaContorni(3, Scelta(false, false, false, false, "QUOTA1", VoceNuovoModello())),
              CopiaContSenzaModello1); // no points table: no model either
}

TEST_F(CopiaContTest, SenzaDialogoAnnullata) {
    EXPECT_EQ(CopiaContorniTraStrati(0), CopiaContAnnullata);
}
