// Saving the new points of a problem into a job, read back with python3-dbfread, and the
// drawing that follows each save.
#include "survey/cogo/VELNuoviPunti.h"

#include "cad/kinds/CADFunzioniPunto.h"
#include "foundation/CADGlobali.h"
#include "support/TabelleLavoro.h"
#include "survey/jobs/VELModelli.h"

namespace {

// Plays a coordinate problem through to the job: the fixture puts known points in two elevation
// models, Problema draws a solver's new points and hands the result to MostraNuoviPunti, and Salva
// stores them under a chosen elevation mode. The checks then compare the table read back from
// disk, the point entities in StatoCAD and the messages shown. Problema has to run before Salva,
// because Salva passes only the models and the mode, not the points. Salvataggi carries the count
// of saves from one call to the next.
class NuoviPuntiTest : public TestConTabelleLavoro {
  protected:
    void SetUp() override {
        TestConTabelleLavoro::SetUp();
        // The models are found by their names in the jobs archive: the job must be in it.
        IscriviLavoroInArchivio();
        // Three decimals give the texts such as E=5.000 in the window's message, and bear on when
        // a new point counts as one already in the job.
        StatoCAD.PrecisioneCoordinate = 3;
        Modelli(2);
        Punti({{"A1", 0, 0, {10, 50}},
               {"B1", 10, 20, {30, 70}},
               {"C1", 100, 0, {QuotaSconosciuta, 5}}});
    }

    // The problem as a solver hands it over, its new points already in the drawing.
    static void Problema(int problema, const QStringList& nomi, std::vector<double> coordinate,
                         std::vector<double> parametri, const std::vector<double>& quote) {
        // The coordinates are E,N pairs with the given points first, so the new ones start after
        // ContaPuntiDati pairs. For a midpoint of two points, six numbers leave one new pair at
        // index 4. A new point with no entry in `quote` is drawn at elevation 0.
        const size_t dati = size_t(ContaPuntiDati(problema));
        for (size_t k = 0; 2 * (dati + k) < coordinate.size(); ++k)
            AggiungiPunto(coordinate[2 * (dati + k)], coordinate[2 * (dati + k) + 1],
                          k < quote.size() ? quote[k] : 0, {});
        MostraNuoviPunti(problema, nomi, coordinate, parametri);
    }

    // `modelli` names one elevation model for each given point, in the order of the problem's
    // names; `nuovi` is the model written to, and `modo` is an index into ModiNuovaQuota for that
    // problem.
    bool Salva(QStringList modelli, const QString& nuovi, int modo) {
        return SalvaNuoviPunti({modelli, nuovi, modo}, Salvataggi);
    }

    // Each point entity as "E,N,Z,status".
    static QStringList Disegno() {
        QStringList punti;
        // Other entity types are skipped, and the list order is kept, so last() is the point added
        // latest.
        for (const auto& e : StatoCAD.ListaEntita)
            if (e->Tipo == 'P')
                punti.append(QString("%1,%2,%3,%4")
                                 .arg(QString::number(e->X1, 'g', 15),
                                      QString::number(e->Y1, 'g', 15),
                                      QString::number(e->Z1, 'g', 15), QString(QChar(e->Stato))));
        return punti;
    }

    static QStringList Righe(const TabellaLetta& t, std::initializer_list<const char*> campi) {
        QStringList righe;
        for (int r = 0; r < t.Record.size(); ++r) {
            QStringList valori;
            for (const char* campo : campi)
                valori.append(t.Colonna(campo)[r]);
            righe.append(valori.join(','));
        }
        return righe;
    }

    int Salvataggi = 0;
};

// How QuotaSconosciuta reads once it has gone through the table and come back as text.
const QString Ignota = "999999.999";

} // namespace

TEST_F(NuoviPuntiTest, DueSalvataggiDiUnPuntoMedioInDueModelliEUnaSovrascritturaRifiutata) {
    // The midpoint of A1 and B1 is (5, 10), and its elevation in QUOTA1 is (10 + 30) / 2 = 20.
    Problema(1, {"A1", "B1"}, {0, 0, 10, 20, 5, 10}, {0}, {20});
    EXPECT_EQ(ModiNuovaQuota(1),
              (QStringList{"Calcolata", "Quota punto A", "Quota punto B", "Quota sconosciuta"}));
    ASSERT_TRUE(Salva({"QUOTA1", "QUOTA1"}, "QUOTA1", 0)) << Testi().join('\n').toStdString();
    // Mode 2 copies B's elevation, read here in QUOTA2: 70. The point is found again by its
    // position, so the value goes into the QUOTA2 field of X4 instead of making a fifth record.
    ASSERT_TRUE(Salva({"QUOTA1", "QUOTA2"}, "QUOTA2", 2));
    EXPECT_EQ(Salvataggi, 2);
    EXPECT_TRUE(Testi().isEmpty()) << Testi().join('\n').toStdString();
    EXPECT_EQ(Righe(LeggiDaFuori(File(".vew")), {"NUM", "EST", "NORD", "QUOTA1", "QUOTA2"}),
              (QStringList{"A1,0.0,0.0,10.0,50.0", "B1,10.0,20.0,30.0,70.0",
                           "C1,100.0,0.0," + Ignota + ",5.0", "X4,5.0,10.0,20.0,70.0"}));
    // The first save marks the point the solver had drawn with '*'; the second adds another point
    // at the same place with its own elevation.
    EXPECT_EQ(Disegno(), (QStringList{"5,10,20,*", "5,10,70,*"}));

    // The same model again: asked, and No leaves the point and the drawing as they were.
    Ui.Risposte.enqueue(IDNO);
    // Mode 1 would write A1's 10 over the stored 20. The call returns true even when the user
    // answers No, so only the table and the drawing tell the two outcomes apart.
    ASSERT_TRUE(Salva({"QUOTA1", "QUOTA1"}, "QUOTA1", 1));
    ASSERT_EQ(Testi(), QStringList{"Attenzione: lo strato/modello specificato contiene già un "
                                   "valore per questo punto. Sovrascriverlo?"});
    EXPECT_EQ(LeggiDaFuori(File(".vew")).Colonna("QUOTA1").last(), "20.0");
    EXPECT_EQ(Disegno().size(), 2);
    Ui.Risposte.enqueue(IDYES);
    ASSERT_TRUE(Salva({"QUOTA1", "QUOTA1"}, "QUOTA1", 1));
    EXPECT_EQ(LeggiDaFuori(File(".vew")).Colonna("QUOTA1").last(), "10.0");
    EXPECT_EQ(Disegno().last(), "5,10,10,*");
}

TEST_F(NuoviPuntiTest, UnaQuotaNecessariaEIgnotaORifiutataNonScriveNulla) {
    // C1 has no elevation in QUOTA1, so the midpoint (50, 0) cannot be computed there and is drawn
    // with the unknown value.
    Problema(1, {"A1", "C1"}, {0, 0, 100, 0, 50, 0}, {0}, {QuotaSconosciuta});
    const QByteArray prima = ContenutoFile(File(".vew"));
    // B's elevation is unknown in the last three cases too, yet the message is about a model: the
    // models, including the new point's, are checked before the elevations are read.
    const struct {
        QStringList Modelli;
        QString Nuovi;
        int Modo;
        QString Messaggio;
    } rifiuti[] = {
        {{"QUOTA1", "QUOTA1"}, "QUOTA1", 0, "Attenzione: la quota del punto B è sconosciuta"},
        {{"QUOTA1", "QUOTA1"}, "QUOTA1", 2, "Attenzione: la quota del punto B è sconosciuta"},
        {{"QUOTA9", "QUOTA1"}, "QUOTA1", 0, "Attenzione: lo strato/modello del punto A non esiste"},
        {{"QUOTA1", "ALTRO"}, "QUOTA1", 0, "Attenzione: lo strato/modello del punto B non esiste"},
        {{"QUOTA1", "QUOTA1"},
         "NESSUNO",
         0,
         "Attenzione: lo strato/modello del nuovo punto non esiste"},
    };
    for (const auto& r : rifiuti) {
        Ui.Messaggi.clear();
        EXPECT_FALSE(Salva(r.Modelli, r.Nuovi, r.Modo));
        EXPECT_EQ(Testi(), QStringList{r.Messaggio});
    }
    // Comparing the raw bytes also catches a change that would leave the fields reading the same.
    EXPECT_EQ(ContenutoFile(File(".vew")), prima);
    EXPECT_EQ(Disegno(), QStringList{"50,0,999999.999, "});

    // A table held by another is no job to write to.
    Ui.Messaggi.clear();
    {
        Tabella occupata;
        ASSERT_TRUE(occupata.Apri(File(".vew")));
        // Mode 1 needs only A1's elevation, which is known, and both models exist, so the open
        // table is the one obstacle. The inner block ends the hold before the last save.
        EXPECT_FALSE(Salva({"QUOTA1", "QUOTA2"}, "QUOTA1", 1));
    }
    EXPECT_EQ(Testi(), QStringList{"Attenzione: impossibile accedere al lavoro corrente"});
    EXPECT_EQ(ContenutoFile(File(".vew")), prima);
    EXPECT_EQ(Salvataggi, 0);

    // "Quota sconosciuta" needs no elevation and asks nothing.
    Ui.Messaggi.clear();
    EXPECT_TRUE(Salva({"QUOTA1", "QUOTA1"}, "QUOTA1", 3));
    EXPECT_TRUE(Testi().isEmpty());
    EXPECT_EQ(LeggiDaFuori(File(".vew")).Colonna("QUOTA1").last(), Ignota);
}

TEST_F(NuoviPuntiTest, LIncrocioDiDueAllineamentiSiSalvaSoloSeStannoInUnPiano) {
    // These four follow the three points of SetUp, so they are records 3 to 6 and the saved
    // intersection becomes record 7.
    Punti(
        {{"A", 0, 0, {100}}, {"B", 10, 0, {110}}, {"P", 5, 5, {105, 90}}, {"Q", 5, -5, {105, 90}}});
    // The alignments cross at (5, 0). A-B rises from 100 to 110 and passes there at 105; P-Q is
    // level, at 105 in QUOTA1 and at 90 in QUOTA2.
    Problema(3, {"A", "B", "P", "Q"}, {0, 0, 10, 0, 5, 5, 5, -5, 5, 0}, {0}, {105});
    // With P and Q in QUOTA2 the two lines pass 15 apart, so mode 0 refuses. Mode 5 takes the
    // height on A-B, 105, mode 6 the one on P-Q, 90, and mode 7 their mean, (105 + 90) / 2 = 97.5.
    const struct {
        const char* ModelloPQ;
        int Modo;
        std::optional<double> Quota; // nothing: refused
    } casi[] = {
        {"QUOTA1", 0, 105}, {"QUOTA2", 0, std::nullopt}, {"QUOTA2", 5, 105},
        {"QUOTA2", 6, 90},  {"QUOTA2", 7, 97.5},         {"QUOTA2", 4, 90},
    };
    for (const auto& c : casi) {
        Ui.Messaggi.clear();
        // Saves after the first find a value in QUOTA1 and need a yes to replace it. Answers left
        // unused stay queued, which does not matter as they are all the same.
        Ui.Risposte.enqueue(IDYES);
        // value(7) gives an empty string while the record does not exist yet, where indexing would
        // go out of range.
        const QString prima = LeggiDaFuori(File(".vew")).Colonna("QUOTA1").value(7);
        EXPECT_EQ(Salva({"QUOTA1", "QUOTA1", c.ModelloPQ, c.ModelloPQ}, "QUOTA1", c.Modo),
                  bool(c.Quota))
            << c.Modo;
        const QString quota = LeggiDaFuori(File(".vew")).Colonna("QUOTA1").value(7);
        if (c.Quota) {
            EXPECT_EQ(quota.toDouble(), *c.Quota) << c.Modo;
        } else {
            EXPECT_EQ(Testi().value(0), "Attenzione: i 2 segmenti non appartengono allo stesso "
                                        "piano! Impossibile calcolare la quota");
            EXPECT_EQ(quota, prima);
        }
    }
}

TEST_F(NuoviPuntiTest, QuoteDeiPicchettiDelleDivisioniEDegliSquadriConNomiENote) {
    // Elevations come from the foot of each point on A1-B1, which climbs 20 over a squared length
    // of 500. For (20, 0) the fraction is 200 / 500 = 0.4, hence 10 + 0.4 * 20 = 18; for (-8, -4)
    // it is -160 / 500 = -0.32, hence 3.6. In problem 12 the names after A1 and B1 are pairs of
    // name and note, and a blank name receives an automatic one, X5.
    struct Caso {
        int Problema;
        QStringList Nomi;
        std::vector<double> Coordinate, Parametri;
        QStringList Attese; // NUM,QUOTA1,NOTA1 of each new record
    } casi[] = {
        // The grade of A1-B1 read at the feet, behind A going down.
        {7, {"A1", "B1"}, {0, 0, 10, 20, 20, 0, -8, -4}, {2, 60}, {"X4,18.0,", "X5,3.6,"}},
        {8,
         {"A1", "B1"},
         {0, 0, 10, 20, 2.5, 5, 5, 10, 7.5, 15},
         {4},
         {"X4,15.0,", "X5,20.0,", "X6,25.0,"}},
        {12,
         {"A1", "B1", "S1", "prima", " ", ""},
         {0, 0, 10, 20, -4, 2, 5, 10},
         {2},
         {"S1,10.0,prima", "X5,20.0,"}},
    };
    for (const Caso& c : casi) {
        Ricomincia();
        Modelli(2);
        Punti({{"A1", 0, 0, {10, 50}}, {"B1", 10, 20, {30, 70}}, {"C1", 100, 0, {0, 5}}});
        // Problema appends to the drawing, so the points of the previous case have to go first.
        StatoCAD.ListaEntita.clear();
        Salvataggi = 0;
        // With no elevations passed the new points are drawn at 0, so the expected values can only
        // come from the save.
        Problema(c.Problema, c.Nomi, c.Coordinate, c.Parametri, {});
        ASSERT_TRUE(Salva({"QUOTA1", "QUOTA1"}, "QUOTA1", 0)) << c.Problema;
        // mid(3) drops the three given points and leaves the records made by the save.
        EXPECT_EQ(Righe(LeggiDaFuori(File(".vew")), {"NUM", "QUOTA1", "NOTA1"}).mid(3), c.Attese)
            << c.Problema;
    }
}

TEST_F(NuoviPuntiTest, UnNuovoPuntoVicinoAUnoEsistenteDiventaQuelPunto) {
    // The new point is 0.0004 away from C1 in each coordinate, below the three decimals in use. C1
    // takes the mean from QUOTA2, (50 + 70) / 2 = 60, and no question comes up because its QUOTA1
    // was unknown.
    Problema(11, {"A1", "B1"}, {0, 0, 10, 20, 100.0004, -0.0004}, {0}, {});
    ASSERT_TRUE(Salva({"QUOTA2", "QUOTA2"}, "QUOTA1", 0));
    EXPECT_EQ(Righe(LeggiDaFuori(File(".vew")), {"NUM", "QUOTA1"}).last(), "C1,60.0");
    EXPECT_EQ(LeggiDaFuori(File(".vew")).Record.size(), 3);
}

TEST_F(NuoviPuntiTest, TitoliEMessaggiDellaFinestra) {
    // These functions need only the problem's data, so nothing is drawn or saved here. For the
    // curve, the parameters are the number of pegs and then the radius: {1, 5} reads as radius
    // 5.000 and 1 peg.
    const struct {
        NuoviPuntiProblema Dati;
        QString Titolo, Messaggio;
        int Modi;
    } casi[] = {
        {{1, {"A1", "B1"}, {0, 0, 10, 20, 5, 10}, {0}},
         "Punto medio",
         "Punto medio tra il punto A1 (A) ed il punto B1 (B)\nCoordinate: E=5.000, N=10.000",
         4},
        {{3, {"A", "B", "P", "Q"}, {0, 0, 1, 0, 0, 1, 1, 1, 0.5, 0.25}, {0}},
         "Intersezione di 2 allineamenti",
         "Intersezione di 2 allineamenti A:A - B:B  P:P - Q:Q\nCoordinate: E=0.500, N=0.250",
         9},
        {{6, {"A", "B"}, {0, 0, 1, 0, 0, 2, 1, 2}, {2}},
         "Segmento parallelo",
         "Segmento parallelo ad A: A, B: B\nCoordinate: E=0.000, N=2.000  -  E=1.000, N=2.000",
         4},
        {{7, {"A", "B"}, {0, 0, 10, 0, 5, 5}, {1, 5}},
         "Picchettamento di una curva",
         "Picchettamento della curva dal punto A (A) al punto B (B) con raggio 5.000. "
         "Picchetti: 1",
         4},
        {{10, {"A", "B", "P"}, {0, 0, 1, 1, 2, 0, 1, 1}, {1}},
         "Arco da tre punti",
         "Arco creato dai punti A (A), B (B), P (P) con 1 picchetti",
         5},
        {{12, {"A", "B", "N", ""}, {0, 0, 1, 0, 1, 1}, {1}},
         "Allineamento e squadro",
         "Allineamento e squadro dai punti A (A) e B (B)",
         5},
    };
    for (const auto& c : casi) {
        EXPECT_EQ(TitoloNuoviPunti(c.Dati.Problema), c.Titolo);
        EXPECT_EQ(MessaggioNuoviPunti(c.Dati), c.Messaggio);
        // The number of modes depends on the problem, so an index valid for one can mean something
        // else or not exist in another.
        EXPECT_EQ(ModiNuovaQuota(c.Dati.Problema).size(), c.Modi) << c.Dati.Problema;
    }
    EXPECT_EQ(ModiNuovaQuota(12).first(), "Quota calcolata su A-B");
    EXPECT_EQ(ModiNuovaQuota(11).first(), "Quota media A-B");
}
