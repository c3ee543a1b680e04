// Point, triangle and section lookups over small tables.
#include "survey/jobs/VELRicerche.h"

#include "foundation/CADEntita.h"
#include "foundation/VettoriVarianti.h"
#include "platform/Interfaccia.h"
#include "support/TabelleLavoro.h"
#include "survey/base/VELFunzioniGeometria.h"

#include <QRandomGenerator>

namespace {

// Drives the point, triangle and section lookups against real job tables on disk. The fixture
// gives the job CAVA two models and three points. Tests then open its .vew or .vet table, or
// create a .veg register, call the lookups and compare results, records and messages. Questions
// put to the user take their answers from Ui.Risposte and shown texts collect in Ui.Messaggi, so
// an answer must be queued before the call that asks. Tests that changed a table just to read it
// end with Abbandona instead of Chiudi.
class RicercheTest : public TestConTabelleLavoro {
  protected:
    // The three points carry cases used further down: P12 has one elevation for two models, so its
    // QUOTA2 stays unknown, and the East 0.3 of P13 serves the comparison with a sum that is not
    // exactly 0.3. Record numbers follow this order from 0, which is why later tests write to
    // record 0 for P12.
    void SetUp() override {
        TestConTabelleLavoro::SetUp();
        Modelli(2);
        Punti({{"P12", 10, 20, {5.5}}, {"P13", 0.3, 7, {1, 2}}, {"P14", 30, 40, {3, 4}}});
    }

    // A triangles table of its own with these rows (model, XA, YA, ZA ... ZC).
    struct Riga {
        QString Modello;
        double V[9];
    };
    // Appends to whatever the table already holds, so a second call adds rows after those of the
    // first. V is stored in the order of the names below, three values a vertex: V[5], for
    // example, goes to ZB.
    static void ScriviTriangoli(Tabella& t, std::initializer_list<Riga> righe) {
        static const char* campi[9] = {"XA", "YA", "ZA", "XB", "YB", "ZB", "XC", "YC", "ZC"};
        for (const Riga& r : righe) {
            const int i = t.Aggiungi();
            t.ScriviTesto(i, "QUOTA", r.Modello);
            for (int k = 0; k < 9; ++k)
                t.ScriviReale(i, campi[k], r.V[k]);
        }
    }
};

} // namespace

TEST_F(RicercheTest, PuntoPerNomeConUnValorePerModello) {
    double est = 0, nord = 0;
    QVariant quote;
    // The blanks and the lower case of " p12 " must not matter, while P1, the beginning of a
    // stored name, must not match further down.
    ASSERT_TRUE(CercaPuntoPerNome("CAVA", " p12 ", est, quote, nord));
    EXPECT_EQ(est, 10);
    EXPECT_EQ(nord, 20);
    // The count is two, yet the values are read at positions 1 and 2: the list starts with a slot
    // at 0 that is not an elevation. Code indexing from 0 would shift the models by one.
    ASSERT_EQ(ContaElementiVettore(quote), 2);
    EXPECT_EQ(quote.toList()[1].toDouble(), 5.5);
    EXPECT_EQ(quote.toList()[2].toDouble(), QuotaSconosciuta);
    EXPECT_FALSE(CercaPuntoPerNome("CAVA", "P1", est, quote, nord));
    // A job without points table: told, not found.
    EXPECT_FALSE(CercaPuntoPerNome("ALTRO", "P12", est, quote, nord));
    // Comparing the whole list also shows that the failed search for P1 above said nothing: a
    // missing name is silent, a missing table is told.
    EXPECT_EQ(Testi(), QStringList{"File " + Lavori("ALTRO.vew") + " non trovato !"});
}

TEST_F(RicercheTest, PuntoPerCoordinate) {
    QString nome;
    // In doubles 0.1 + 0.2 is slightly more than 0.3, so an exact comparison would miss P13. The
    // tolerance must still be narrow enough to refuse 0.3001 below.
    EXPECT_TRUE(CercaPuntoPerCoordinate("CAVA", nome, 0.1 + 0.2, 7));
    EXPECT_EQ(nome, "P13");
    EXPECT_FALSE(CercaPuntoPerCoordinate("CAVA", nome, 0.3001, 7));
}

TEST_F(RicercheTest, QuotaDiUnPuntoPerNomeOPosizione) {
    Tabella punti;
    ASSERT_TRUE(punti.Apri(File(".vew")));
    // With a name given, the position is ignored: 0, 0 is nowhere near P14 at 30, 40 and its
    // elevation is still read. The position counts once the name is empty, as in the third check.
    // A missing column or point gives QuotaSconosciuta rather than an error.
    EXPECT_EQ(LeggiQuotaPunto(punti, "P14", "QUOTA2", 0, 0), 4);
    EXPECT_EQ(LeggiQuotaPunto(punti, "p14 ", "QUOTA1", 0, 0), 3);
    EXPECT_EQ(LeggiQuotaPunto(punti, "", "QUOTA1", 30, 40), 3);
    EXPECT_EQ(LeggiQuotaPunto(punti, "", "QUOTA1", 30.0001, 40), QuotaSconosciuta);
    EXPECT_EQ(LeggiQuotaPunto(punti, "P14", "QUOTA9", 0, 0), QuotaSconosciuta);
    EXPECT_EQ(LeggiQuotaPunto(punti, "P99", "QUOTA1", 0, 0), QuotaSconosciuta);
}

TEST_F(RicercheTest, ScriviQuotaPerPosizioneChiedePrimaDiSovrascrivere) {
    // Three decimals make positions closer than 0.001 the same place. The calls below give 10.0008
    // and 19.9992 for P12 at 10, 20, each 0.0008 away, so they must land on its record and add
    // none.
    StatoCAD.PrecisioneCoordinate = 3;
    const struct {
        const char* Modello;
        std::optional<int> Risposta; // the question, when one is expected
        double Attesa;
    } casi[] = {
        {"QUOTA1", IDNO, 5.5},
        {"QUOTA1", IDYES, 77},
        // An unknown value is written without asking.
        {"QUOTA2", std::nullopt, 77},
    };
    for (const auto& caso : casi) {
        Tabella punti;
        ASSERT_TRUE(punti.Apri(File(".vew")));
        // Both elevations are put back at the start of each round, because Chiudi saved what the
        // round before had written: after the IDYES case QUOTA1 would otherwise start from 77.
        punti.ScriviReale(0, "QUOTA1", 5.5);
        punti.ScriviReale(0, "QUOTA2", QuotaSconosciuta);
        Ui.Messaggi.clear();
        if (caso.Risposta)
            Ui.Risposte.enqueue(*caso.Risposta);
        ScriviQuotaPunto(punti, "CAVA", "", 10.0008, 19.9992, 77, caso.Modello, "nota", true, true);
        EXPECT_EQ(punti.ContaRecord(), 3);
        EXPECT_EQ(punti.LeggiReale(0, caso.Modello), caso.Attesa) << caso.Modello;
        // The count catches both mistakes: a question missing where a known value is about to be
        // replaced, and one asked where the value was unknown.
        ASSERT_EQ(Ui.Messaggi.size(), caso.Risposta ? 1 : 0);
        if (caso.Risposta) {
            EXPECT_EQ(Ui.Messaggi[0].Testo, "Attenzione: lo strato/modello specificato contiene "
                                            "già un valore per questo punto. Sovrascriverlo?");
            EXPECT_EQ(Ui.Messaggi[0].Flag & MB_MASCHERA_PULSANTI, MB_YESNO);
        }
        ASSERT_TRUE(punti.Chiudi());
    }
    // Without the question the known value goes.
    Tabella punti;
    ASSERT_TRUE(punti.Apri(File(".vew")));
    // The last round left QUOTA1 at 5.5, so 8 replaces a known value here. The final argument,
    // false, is what leaves out the question.
    ScriviQuotaPunto(punti, "CAVA", "", 10, 20, 8, "QUOTA1", "", true, false);
    EXPECT_EQ(punti.LeggiReale(0, "QUOTA1"), 8);
    // 0.002 away is another place.
    ScriviQuotaPunto(punti, "CAVA", "", 10.002, 20, 9, "QUOTA1", "", true, true);
    EXPECT_EQ(punti.ContaRecord(), 4);
    ASSERT_TRUE(punti.Chiudi());
}

TEST_F(RicercheTest, UnPuntoNuovoSenzaNomePrendeUnNomeLibero) {
    Tabella punti;
    // The three starting records make the next number 4. Writing the taken name as "x4" also
    // checks that the search for a free name disregards case.
    ASSERT_TRUE(punti.Apri(File(".vew")));
    // X4 would be the next record number: it is taken, so the new point is X5.
    punti.ScriviTesto(2, "NUM", "x4");
    ScriviQuotaPunto(punti, "CAVA", " ", 1, 2, 42, "QUOTA2", " bordo ", false, true);
    ScriviQuotaPunto(punti, "CAVA", " N1 ", 3, 4, 43, "QUOTA1", "", true, true);
    ASSERT_TRUE(punti.Chiudi());
    const TabellaLetta letti = LeggiDaFuori(File(".vew"));
    EXPECT_EQ(letti.Colonna("NUM"), (QStringList{"P12", "P13", "x4", "X5", "N1"}));
    // Skipping the first three rows leaves the two new points. Each has its elevation in the model
    // it was written for and 999999.999, the stored form of an unknown elevation, in the other
    // one. A new record left at zero would instead pass for a real elevation.
    EXPECT_EQ(letti.Colonna("QUOTA1").mid(3), (QStringList{"999999.999", "43.0"}));
    EXPECT_EQ(letti.Colonna("QUOTA2").mid(3), (QStringList{"42.0", "999999.999"}));
    // The note goes to the column of the same model as the elevation, NOTA2 for QUOTA2, and loses
    // its outer blanks.
    EXPECT_EQ(letti.Colonna("NOTA2")[3], "bordo");
    EXPECT_EQ(letti.Colonna("EST")[4], "3.0");
}

TEST_F(RicercheTest, ScriviQuotaRifiutataNonScriveNulla) {
    Tabella punti;
    ASSERT_TRUE(punti.Apri(File(".vew")));
    // The job has two models, so QUOTA5 has no column to receive the value. The refusal must come
    // before a record is added, or a point without elevation would remain.
    ScriviQuotaPunto(punti, "CAVA", "N", 1, 2, 42, "QUOTA5", "", true, true);
    EXPECT_EQ(punti.ContaRecord(), 3);
    ASSERT_EQ(Ui.Messaggi.size(), 1);
    EXPECT_TRUE(Ui.Messaggi[0].Testo.contains("QUOTA5"));
    // An elevation too wide for QUOTA1 (10 characters, 3 decimals), on a point and anew.
    ScriviQuotaPunto(punti, "CAVA", "", 10, 20, 1e9, "QUOTA1", "", true, false);
    EXPECT_EQ(punti.LeggiReale(0, "QUOTA1"), 5.5);
    ScriviQuotaPunto(punti, "CAVA", "N", 1, 2, 1e9, "QUOTA1", "", true, false);
    ASSERT_EQ(Ui.Messaggi.size(), 3);
    // Starts at 1 because message 0 is the refusal of QUOTA5, which has another text.
    for (int m = 1; m < 3; ++m)
        EXPECT_TRUE(Ui.Messaggi[m].Testo.startsWith("Attenzione: il punto non è stato scritto.\n"))
            << Ui.Messaggi[m].Testo.toStdString();
    ASSERT_TRUE(punti.Chiudi());
    EXPECT_EQ(ColonnaDaFuori(File(".vew"), "NUM"), (QStringList{"P12", "P13", "P14"}));
}

TEST_F(RicercheTest, QuotaSuiTriangoli) {
    Tabella t;
    ASSERT_TRUE(t.Apri(File(".vet")));
    // The second row is the plane z = 10 + 10x/9 + 20y/9, which at 3, 3 gives 10 + 3.33 + 6.67 =
    // 20. Its model is stored as "quota1 ", so the lookup has to disregard case and outer blanks
    // in the table too.
    ScriviTriangoli(t, {{"QUOTA2", {0, 0, 1, 9, 0, 1, 0, 9, 1}},
                        {"quota1 ", {0, 0, 10, 9, 0, 20, 0, 9, 30}},
                        // Overlapping the first of its model: the earlier row answers.
                        {"QUOTA1", {0, 0, 50, 9, 0, 50, 0, 9, 50}},
                        {"QUOTA1", {9, 0, 70, 9, 9, 70, 0, 9, 70}}});
    EXPECT_DOUBLE_EQ(CalcolaQuotaSuTriangoli(t, "QUOTA1", 3, 3), 20);
    EXPECT_DOUBLE_EQ(CalcolaQuotaSuTriangoli(t, "QUOTA2", 3, 3), 1);
    // The point 8, 8 lies beyond the line x + y = 9 that closes the earlier triangles, so the last
    // row answers with 70.
    EXPECT_DOUBLE_EQ(CalcolaQuotaSuTriangoli(t, "QUOTA1", 8, 8), 70);
    EXPECT_EQ(CalcolaQuotaSuTriangoli(t, "QUOTA1", 10, 10), QuotaSconosciuta);
    EXPECT_EQ(CalcolaQuotaSuTriangoli(t, "QUOTA3", 3, 3), QuotaSconosciuta);
    // A changed table is searched as it now stands.
    t.Cancella(1);
    EXPECT_DOUBLE_EQ(CalcolaQuotaSuTriangoli(t, "QUOTA1", 3, 3), 50);
    t.ScriviReale(2, "ZA", 80);
    EXPECT_NE(CalcolaQuotaSuTriangoli(t, "QUOTA1", 3, 3), 50);
    t.Abbandona(); // changed for the test's reading alone
}

TEST_F(RicercheTest, QuotaSuiTriangoliComeLaScansioneDiOgniRiga) {
    Tabella t;
    ASSERT_TRUE(t.Apri(File(".vet")));
    // The fixed seed gives the same triangles and questions at each run, so a failure can be
    // repeated.
    QRandomGenerator casuale(3);
    for (int n = 0; n < 400; ++n) {
        const double x = casuale.bounded(100.0), y = casuale.bounded(100.0);
        const double l = 1 + casuale.bounded(15.0);
        // Two rows in three belong to QUOTA1, the others to QUOTA2, so a lookup that mixed the
        // models would show. The values are drawn inside a braced list, which C++ evaluates from
        // left to right; as plain function arguments their order could change with the compiler.
        ScriviTriangoli(t, {{n % 3 ? "QUOTA1" : "QUOTA2",
                             {x, y, casuale.bounded(50.0), x + l, y, casuale.bounded(50.0), x,
                              y + casuale.bounded(15.0), casuale.bounded(50.0)}}});
    }
    // A triangle with no area and a vertex shared by rows.
    ScriviTriangoli(t, {{"QUOTA1", {5, 5, 1, 5, 5, 1, 5, 5, 1}}});
    for (int q = 0; q < 500; ++q) {
        // The first ten questions fall exactly on the vertex of the triangle without area. The
        // others range from -10 to 110, past the square from 0 to 100 where the triangles start,
        // so that points held by no triangle are asked for too.
        const double e = q < 10 ? 5 : casuale.bounded(120.0) - 10;
        const double n = q < 10 ? 5 : casuale.bounded(120.0) - 10;
        double attesa = QuotaSconosciuta;
        // The reference answer: walk the rows in table order and stop at the first one of the
        // model that holds the point. Where triangles overlap, the order of the rows decides the
        // elevation.
        for (int r = 0; r < t.ContaRecord(); ++r) {
            if (t.LeggiTesto(r, "QUOTA") != "QUOTA1")
                continue;
            const double v[9] = {
                t.LeggiReale(r, "XA"), t.LeggiReale(r, "YA"), t.LeggiReale(r, "ZA"),
                t.LeggiReale(r, "XB"), t.LeggiReale(r, "YB"), t.LeggiReale(r, "ZB"),
                t.LeggiReale(r, "XC"), t.LeggiReale(r, "YC"), t.LeggiReale(r, "ZC")};
            // Zeros stand in for the elevations because containment is judged in plan; the real
            // ones enter with the plane below.
            if (ControllaPuntoInTriangolo(e, n, 0, v[0], v[1], 0, v[3], v[4], 0, v[6], v[7], 0)) {
                attesa = CalcolaQuotaPianoTrePunti(e, n, v[0], v[1], v[2], v[3], v[4], v[5], v[6],
                                                   v[7], v[8]);
                break;
            }
        }
        // Exact equality is meant: the lookup must pick the same row and reach the same double,
        // not merely a close elevation as another overlapping triangle might give.
        ASSERT_EQ(CalcolaQuotaSuTriangoli(t, "QUOTA1", e, n), attesa) << e << " " << n;
    }
    t.Abbandona(); // changed for the test's reading alone
}

// Looked up through an index per model, the answer stays that of the walk in table order:
// the first triangle holding the centroid, among the live ones, after every change.
TEST_F(RicercheTest, TriangoloContenenteIlPrimoInOrdineAncheAlternandoIModelli) {
    Tabella t;
    ASSERT_TRUE(t.Apri(File(".vet")));
    ScriviTriangoli(t, {{"QUOTA1", {0, 0, 1, 10, 0, 1, 0, 10, 1}},
                        {"QUOTA2", {0, 0, 1, 10, 0, 1, 0, 10, 1}},
                        {"QUOTA1", {0, 0, 1, 4, 0, 1, 0, 4, 1}},
                        {"QUOTA2", {20, 0, 1, 29, 0, 2, 20, 9, 3}}});
    int ordinale = 0;
    // Two rounds, each going from one model to the other, would expose an index kept from the
    // previous model. The ordinal counts from 1 among the rows of the model asked for: the last
    // row is number 2 of QUOTA2, though it is the fourth of the table.
    for (int giro = 0; giro < 2; ++giro) {
        EXPECT_TRUE(CercaTriangoloContenente(t, "QUOTA1", ordinale, 0, 0, 0, 3, 0, 0, 0, 3, 0));
        EXPECT_EQ(ordinale, 1);
        EXPECT_TRUE(CercaTriangoloContenente(t, "QUOTA2", ordinale, 21, 1, 0, 22, 1, 0, 21, 2, 0));
        EXPECT_EQ(ordinale, 2);
    }
    ASSERT_TRUE(t.Cancella(0));
    // The piece has its centroid at 1, 1, held by both QUOTA1 triangles. With the first one
    // deleted the smaller one answers and moves up from ordinal 2 to 1, because deleted rows are
    // not counted.
    EXPECT_TRUE(CercaTriangoloContenente(t, "QUOTA1", ordinale, 0, 0, 0, 3, 0, 0, 0, 3, 0));
    EXPECT_EQ(ordinale, 1);
    // The centroid 5.33, 3.33 lay inside the deleted triangle alone: 8.67 is under its limit of 10
    // but over the 4 of the one left. A failed search sets the ordinal to -1 rather than keeping
    // the previous one.
    EXPECT_FALSE(CercaTriangoloContenente(t, "QUOTA1", ordinale, 5, 3, 0, 6, 3, 0, 5, 4, 0));
    EXPECT_EQ(ordinale, -1);
    t.Abbandona(); // the deletion was for the lookups alone
}

TEST_F(RicercheTest, TriangoloContenenteEQuoteDeiVertici) {
    Tabella t;
    ASSERT_TRUE(t.Apri(File(".vet")));
    ScriviTriangoli(t, {{"QUOTA1", {0, 0, 1, 9, 0, 2, 0, 9, 3}},
                        {"QUOTA2", {20, 0, 1, 29, 0, 2, 20, 9, 3}},
                        {"QUOTA1", {20, 0, 4, 29, 0, 5, 20, 9, 6}}});
    int ordinale = 0;
    // The centroid 21.33, 1.33 is held in plan by a QUOTA2 row as well; that row is neither chosen
    // nor counted, so the answer is 2 and not 3.
    EXPECT_TRUE(CercaTriangoloContenente(t, "quota1", ordinale, 21, 1, 0, 22, 1, 0, 21, 2, 0));
    EXPECT_EQ(ordinale, 2);
    EXPECT_FALSE(CercaTriangoloContenente(t, "QUOTA1", ordinale, 40, 1, 0, 42, 1, 0, 41, 2, 0));
    EXPECT_EQ(ordinale, -1);
    double za = 0, zb = 0, zc = 0;
    // The rows of QUOTA1 and QUOTA2 share these vertices, so the model decides between 4, 5, 6 and
    // 1, 2, 3.
    EXPECT_TRUE(LeggiQuoteTriangolo(t, "QUOTA1", 20, 0, 29, 0, 20, 9, za, zb, zc));
    EXPECT_EQ((std::vector<double>{za, zb, zc}), (std::vector<double>{4, 5, 6}));
    // The vertices in another order are another triangle.
    EXPECT_FALSE(LeggiQuoteTriangolo(t, "QUOTA1", 29, 0, 20, 0, 20, 9, za, zb, zc));
    // A failed read overwrites the three outputs with the unknown value, so the elevations of the
    // previous call cannot be taken for an answer.
    EXPECT_EQ((std::vector<double>{za, zb, zc}),
              (std::vector<double>{QuotaSconosciuta, QuotaSconosciuta, QuotaSconosciuta}));
    t.Abbandona(); // changed for the test's reading alone
}

// A triangle of no area holds no point beyond it: the piece whose centroid lies half a metre
// past its end belongs to the triangle after it in the table.
TEST_F(RicercheTest, TriangoloSenzaAreaNonContienePuntiOltre) {
    Tabella t;
    ASSERT_TRUE(t.Apri(File(".vet")));
    // Two vertices of the first row coincide, leaving a segment from 0 to 10. The piece looked up
    // has its centroid at 10.5, 1e-7, almost in line with that segment, where an area test with a
    // tolerance could accept it by mistake.
    ScriviTriangoli(t, {{"QUOTA1", {0, 0, 1, 10, 0, 2, 10, 0, 2}},
                        {"QUOTA1", {10.2, -1, 1, 11, -1, 1, 10.2, 1, 1}}});
    int ordinale = 0;
    EXPECT_TRUE(
        CercaTriangoloContenente(t, "QUOTA1", ordinale, 10.4, 0, 0, 10.6, 0, 0, 10.5, 3e-7, 0));
    EXPECT_EQ(ordinale, 2);
    // A point on the segment itself is still held by it. This function returns the table row,
    // counted from 0, while the ordinal above counts from 1.
    EXPECT_EQ(CercaRigaTriangoloContenente(t, "QUOTA1", 5, 0), 0);
    t.Abbandona(); // written for the lookups alone
}

TEST_F(RicercheTest, NomeDiUnaNuovaSezione) {
    const auto crea = [&](const QString& nome) { ScriviFile("Dati/" + nome, "x"); };
    QString nome = "prima";
    crea("SCAVO_001.vez");
    crea("scavo_002.VEZ");
    // The second file differs in case in both name and extension and must still take number 2;
    // otherwise the new section could overwrite it on a file system that disregards case.
    CercaNomeSezioneLibero(GlobaliLavoro.CartellaLavori, "SCAVO", nome);
    EXPECT_EQ(nome, "SCAVO_003");
    ASSERT_TRUE(QFile::remove(Lavori("SCAVO_001.vez")));
    CercaNomeSezioneLibero(GlobaliLavoro.CartellaLavori, "SCAVO", nome);
    // The lowest free number is given, so a gap left by a removed file is filled before going on
    // to 003.
    EXPECT_EQ(nome, "SCAVO_001");
    EXPECT_TRUE(Ui.Messaggi.isEmpty());
    for (int n = 1; n <= 999; ++n)
        crea("PIENO_" + QString::number(n).rightJustified(3, '0') + ".vez");
    // With the three digits used up the name comes back empty, replacing the one from the previous
    // call, and the single message names the last number tried. Callers have to check for the
    // empty name.
    CercaNomeSezioneLibero(GlobaliLavoro.CartellaLavori, "PIENO", nome);
    EXPECT_TRUE(nome.isEmpty());
    ASSERT_EQ(Ui.Messaggi.size(), 1);
    EXPECT_TRUE(Ui.Messaggi[0].Testo.contains("PIENO_999"));
}

TEST_F(RicercheTest, UnaNuovaSezioneNonPrendeIlNomeDiUnaRigaDelRegistro) {
    // CAVA_003 is registered though its file is gone; cava_004 is a file in another case.
    ASSERT_EQ(CreaTabellaDaStruct("GRUPPO_SEZ", File(".veg")), 0);
    {
        Tabella registro;
        ASSERT_TRUE(registro.Apri(File(".veg")));
        for (const char* sezione : {"CAVA_001.vez", " cava_003.VEZ"})
            ASSERT_TRUE(registro.ScriviTesto(registro.Aggiungi(), "SEZIONE", sezione));
        ASSERT_TRUE(registro.Chiudi());
    }
    for (const char* file : {"CAVA_001.vez", "CAVA_002.vez", "cava_004.vez"})
        ScriviFile(QStringLiteral("Dati/") + file, "x");
    QString nome;
    CercaNomeSezioneLibero(GlobaliLavoro.CartellaLavori, "CAVA", nome);
    // Number 1 is taken by file and row, 2 by a file alone, 3 by a row alone and 4 by a file in
    // lower case, so 5 is the first one free in both places.
    EXPECT_EQ(nome, "CAVA_005");
    // Register rows may carry blanks, lower case and the extension; the comparison works on the
    // name without them. A name with no extension passes through unchanged.
    EXPECT_EQ(NomeSezioneRegistro(" cava_003.VEZ "), "CAVA_003");
    EXPECT_EQ(NomeSezioneRegistro("CAVA_X"), "CAVA_X");
}

TEST_F(RicercheTest, NomiDiMolteNuoveSezioniInTurno) {
    // One read of the folder and of the register gives every name in turn: none twice, none
    // of a file in another case nor of a registered row.
    ASSERT_EQ(CreaTabellaDaStruct("GRUPPO_SEZ", File(".veg")), 0);
    Tabella registro;
    ASSERT_TRUE(registro.Apri(File(".veg")));
    ASSERT_TRUE(registro.ScriviTesto(registro.Aggiungi(), "SEZIONE", "CAVA_002.vez"));
    ScriviFile("Dati/cava_004.VEZ", "x");
    // The register is handed over while still open, with a row not yet saved, and that row has to
    // count: CAVA_002 is skipped below.
    NomiSezioniLibere nomi(GlobaliLavoro.CartellaLavori, "CAVA", &registro);
    QStringList dati;
    for (int i = 0; i < 4; ++i)
        dati.append(nomi.Prossimo());
    EXPECT_EQ(dati, (QStringList{"CAVA_001", "CAVA_003", "CAVA_005", "CAVA_006"}));
    EXPECT_TRUE(Ui.Messaggi.isEmpty());
    // Of 999 numbers two are taken, leaving 997. Four have been given, so exactly 993 more must
    // come before the empty name and its message.
    for (int i = 0; i < 993; ++i)
        ASSERT_FALSE(nomi.Prossimo().isEmpty());
    EXPECT_TRUE(nomi.Prossimo().isEmpty());
    ASSERT_EQ(Ui.Messaggi.size(), 1);
    EXPECT_TRUE(Ui.Messaggi[0].Testo.contains("CAVA_999"));
    registro.Abbandona(); // changed for the test's reading alone
}

TEST_F(RicercheTest, InsiemiDiCoordinate) {
    const QString percorso = Lavori("LOCASS.vew");
    const struct {
        double Locale, Assoluta;
        int Risultato;
    } casi[] = {{0, 0, 0}, {5, 0, -1}, {0, 5, -2}, {5, 5, -3}};
    // The first row is zero in each case and the second carries the values, so the check has to
    // read past the first row. Local coordinates alone give -1, absolute ones alone -2 and both
    // -3; missing columns give 1, which is kept apart from the 0 of empty columns.
    for (const auto& caso : casi) {
        Tabella t;
        ASSERT_TRUE(t.Crea(
            percorso, {{"NUM", 'C', 10, 0}, {"EST_LOC", 'N', 17, 3}, {"EST_ASS", 'N', 17, 3}}));
        t.ScriviReale(t.Aggiungi(), "EST_LOC", 0);
        const int r = t.Aggiungi();
        t.ScriviReale(r, "EST_LOC", caso.Locale);
        t.ScriviReale(r, "EST_ASS", caso.Assoluta);
        EXPECT_EQ(ControllaCoordinateLocAss(&t, QString()), caso.Risultato);
        ASSERT_TRUE(t.Chiudi());
        EXPECT_EQ(ControllaCoordinateLocAss(nullptr, percorso), caso.Risultato);
    }
    // A points table without the two columns.
    EXPECT_EQ(ControllaCoordinateLocAss(nullptr, File(".vew")), 1);
}

TEST_F(RicercheTest, QuadrilateroComeFacce3D) {
    // A face is stored as a head entry followed by its sides, marked 'C'. The sides of one face
    // are therefore read from the entry after the head up to the first entry that is not a side.
    const auto lati = [](size_t testa) {
        std::vector<std::array<double, 4>> l;
        const auto& lista = StatoCAD.ListaEntita;
        for (size_t r = testa + 1; r < lista.size() && lista[r]->Ruolo == 'C'; ++r)
            l.push_back({lista[r]->X1, lista[r]->Y1, lista[r]->X2, lista[r]->Y2});
        return l;
    };
    AggiungiFacce3DQuadrilatero(0, 0, {{{0, 0, 1}, {10, 0, 2}, {10, 10, 3}, {0, 10, 4}}});
    auto& lista = StatoCAD.ListaEntita;
    // Two triangles of one head and three sides each make 8 entries, with the second head at index
    // 4. The diagonal from 0, 0 to 10, 10 closes the first triangle and opens the second. The
    // entity counter rises by 2, as sides are not counted.
    ASSERT_EQ(lista.size(), 8u);
    EXPECT_EQ(lista[0]->Tipo, 'F');
    EXPECT_EQ(lista[0]->Stato, '*');
    EXPECT_EQ(lista[0]->Colore, -1);
    EXPECT_EQ(lista[0]->TipoLinea, -1);
    EXPECT_EQ(lista[4]->Tipo, 'F');
    EXPECT_EQ(lati(0),
              (std::vector<std::array<double, 4>>{{0, 0, 10, 0}, {10, 0, 10, 10}, {10, 10, 0, 0}}));
    EXPECT_EQ(lati(4),
              (std::vector<std::array<double, 4>>{{0, 0, 10, 10}, {10, 10, 0, 10}, {0, 10, 0, 0}}));
    EXPECT_EQ(lista[7]->Z2, 1);
    EXPECT_EQ(StatoCAD.ContatoreEntita, 2);
    EXPECT_EQ(StatoCAD.EstensioneMaxX, 10);
    lista.clear();
    StatoCAD.ContatoreEntita = 0;
    // With 1 as first argument the quadrilateral stays whole: one head and four sides, 5 entries.
    AggiungiFacce3DQuadrilatero(1, 0, {{{0, 0, 1}, {10, 0, 2}, {10, 10, 3}, {0, 10, 4}}});
    ASSERT_EQ(lista.size(), 5u);
    EXPECT_EQ(lati(0).size(), 4u);
}
// The walk passes over rows far East or West of every position on a quick reading of the
// stored text: rows just across a whole unit or on negative East are still found as the
// plain comparison finds them (tolerance 0.01).
TEST_F(RicercheTest, LeRigheAlConfineDiUnUnitaSiTrovano) {
    StatoCAD.PrecisioneCoordinate = 2;
    struct Caso {
        double Est, Cercato;
        bool Trovato;
    } casi[] = {
        {99.995, 100, true},  {100.005, 100, true}, {99.98, 100, false},
        {100.02, 100, false}, {-0.005, 0, true},    {0.005, 0, true},
        {-5.005, -5, true},   {-4.995, -5, true},   {-5.02, -5, false},
    };
    for (const Caso& caso : casi) {
        Tabella punti;
        ASSERT_TRUE(punti.Apri(File(".vew")));
        ASSERT_TRUE(punti.Azzera());
        const int r = punti.Aggiungi();
        ASSERT_TRUE(punti.ScriviTesto(r, "NUM", "A"));
        ASSERT_TRUE(punti.ScriviReale(r, "EST", caso.Est));
        ASSERT_TRUE(punti.ScriviReale(r, "NORD", 7));
        // Writing without a name shows whether the row was found: if so the elevation lands on row
        // 0 and the count stays 1, otherwise a second row is added and row 0 keeps its own.
        ScriviQuotaPunto(punti, "CAVA", "", caso.Cercato, 7, 12.5, "QUOTA1", "", true, false);
        EXPECT_EQ(punti.ContaRecord(), caso.Trovato ? 1 : 2) << caso.Est;
        EXPECT_EQ(punti.LeggiReale(0, "QUOTA1") == 12.5, caso.Trovato) << caso.Est;
        ASSERT_TRUE(punti.Chiudi());
    }
}

// Many points written at once are written as one after the other would be: each found by
// position among the rows before it (those appended by the earlier ones included), each
// blank name the first free "X<n>". And a name is found as the plain comparison of every
// row's text finds it, upper case "ß" included.
TEST_F(RicercheTest, ScrittureInFilaComeUnaDopoLAltraENomiComeIlConfrontoPieno) {
    StatoCAD.PrecisioneCoordinate = 3;
    QRandomGenerator caso(17);
    // Steps of 0.0007 are shorter than the tolerance of 0.001, so neighbouring positions can match
    // and several rows may qualify for one point. The first in table order must win.
    const auto posizione = [&] { return 1000 + caso.bounded(150) * 0.0007; };
    // The numbers from 1000 to 1149 cover those that blank names try first with some 1003 records
    // in the table, so many "X<n>" are already taken. "X0%1" is a different name despite the
    // similar number, and the bytes in "pa" plus two escapes are "ß" in UTF-8.
    const auto nome = [&]() -> QString {
        const QString n = QString::number(caso.bounded(1000, 1150));
        static const char* const forme[] = {"X%1", " x%1 ", "X0%1", "P%1", "pa\xc3\x9f%1", ""};
        return QString::fromUtf8(forme[caso.bounded(6)]).arg(n);
    };
    {
        Tabella punti;
        ASSERT_TRUE(punti.Apri(File(".vew")));
        for (int i = 0; i < 1000; ++i) {
            const int r = punti.Aggiungi();
            punti.ScriviTesto(r, "NUM", nome());
            punti.ScriviReale(r, "EST", posizione());
            punti.ScriviReale(r, "NORD", posizione());
            if (caso.bounded(10) == 0)
                punti.Cancella(r);
        }
        ASSERT_TRUE(punti.Chiudi());
    }
    const QString copia = Lavori("COPIA.vew");
    // Copied after Chiudi, so that both ways of writing start from identical files.
    ASSERT_TRUE(QFile::copy(File(".vew"), copia));

    Tabella punti;
    ASSERT_TRUE(punti.Apri(File(".vew")));
    for (int i = 0; i < 300; ++i) {
        // Every third search uses "PASS", the upper case form of the names stored with "ß": one
        // letter becomes two, which a comparison letter by letter would miss.
        const QString cercato = i % 3 == 0 ? "PASS" + QString::number(1000 + i % 150) : nome();
        int atteso = -1;
        for (int r = 0; r < punti.ContaRecord() && atteso < 0; ++r)
            if (!punti.Cancellato(r) &&
                NomeNormalizzato(punti.LeggiTesto(r, "NUM")) == NomeNormalizzato(cercato))
                atteso = r;
        ASSERT_EQ(CercaRigaPuntoNormalizzato(punti, cercato), atteso) << cercato.toStdString();
    }

    std::vector<QuotaDaScrivere> nuovi;
    for (int i = 0; i < 200; ++i)
        nuovi.push_back({i % 2 ? QString() : "N" + QString::number(i), posizione(), posizione(),
                         double(i), ""});
    for (const QuotaDaScrivere& p : nuovi)
        ASSERT_TRUE(ScriviQuotaPunto(punti, "CAVA", p.Nome, p.Est, p.Nord, p.Quota, "QUOTA1", "",
                                     true, false));
    // Takes away the 3 points of the fixture and the 1000 rows added above; deleted rows are still
    // in the count.
    const int aggiunti = punti.ContaRecord() - 1003;
    ASSERT_TRUE(punti.Chiudi());
    Tabella insieme;
    ASSERT_TRUE(insieme.Apri(copia));
    const std::vector<bool> scritti =
        ScriviQuotePunti(insieme, "CAVA", nuovi, "QUOTA1", true, false);
    EXPECT_EQ(std::count(scritti.begin(), scritti.end(), true), 200);
    ASSERT_TRUE(insieme.Chiudi());
    // Equality of the whole files covers more than the elevations: the order of the new rows,
    // their names and the deleted rows must match as well.
    EXPECT_EQ(ContenutoFile(copia), ContenutoFile(File(".vew")));
    // The sample holds both outcomes.
    EXPECT_GT(aggiunti, 30);
    EXPECT_LT(aggiunti, 170);
}
