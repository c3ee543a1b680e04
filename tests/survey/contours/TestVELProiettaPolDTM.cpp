/*
 * Checks how polylines and points are draped over a triangle model. The geometry tests give
 * ProiettaPolilinea and ProiettaPunto an index built on a square of two triangles. The fixture
 * tests write a square to the job's .vet, mark entities in StatoCAD, run ProiettaPolilineeSuDTM or
 * ProiettaPuntiSuDTM, and then look at the drawing and at the .vew and .vec tables. Several runs
 * are made to fail or to find nothing, to show what must stay as it was.
 */
#include "survey/contours/VELProiettaPolDTM.h"

#include "QuadratoProva.h"
#include "survey/contours/VELProiettaPuntiDTM.h"

#include "cad/kinds/CADFunzioniLinea.h"
#include "cad/kinds/CADFunzioniPunto.h"
#include "foundation/CADAnnulla.h"
#include "foundation/CADUndo.h"
#include "support/TabelleLavoro.h"

#include <QFile>
#include <QRegularExpression>

namespace {

// A(0,0,100), B(10,0,100), C(10,10,110), D(0,10,100); triangles ABD and BCD, where
// BCD is the plane z = x + y + 90.
const std::vector<TriangoloProiezione> Quadrato = {
    {{0, 10, 0}, {0, 0, 10}, {100, 100, 100}},
    {{10, 10, 0}, {0, 10, 10}, {100, 110, 100}},
};

// Sorts a copy by distance along the polyline. The sort is stable, so points at the same distance,
// such as the two on a side shared by two triangles, stay in the order found.
std::vector<PuntoProiezione> Ordinati(std::vector<PuntoProiezione> p) {
    std::stable_sort(p.begin(), p.end(), [](const auto& a, const auto& b) {
        return ConfrontaDistanzaProgressiva(a, b) < 0;
    });
    return p;
}

class ProiettaPolTest : public TestConTabelleLavoro {
  protected:
    void SetUp() override {
        TestConTabelleLavoro::SetUp();
        IscriviLavoroInArchivio();
        // With one model in the job, QUOTA1 is the source and a new model becomes QUOTA2. The
        // triangles are stored under QUOTA1 to match Opzioni().
        Modelli(1);
        ScriviQuadratoProva(File(".vet"), "QUOTA1");
    }

    // A selected polyline through the points.
    static void Polilinea(std::initializer_list<std::array<double, 2>> vertici) {
        CreaTestaPolilinea({.Marca = 1});
        for (const auto& v : vertici)
            AggiungiVerticePolilinea(v[0], v[1], 0, 0, int(StatoCAD.ListaEntita.size()),
                                     {.Marca = 1});
        ++StatoCAD.ContatoreSelezionati;
    }

    // Common start for the polyline runs: from QUOTA1 to a new model, on layer DRAPE. Each test
    // switches on the outputs it wants.
    static OpzioniProiettaPol Opzioni() {
        OpzioniProiettaPol o;
        o.Layer = "DRAPE";
        o.ModelloSorgente = "QUOTA1";
        o.ModelloDestinazione = VoceNuovoModello();
        return o;
    }

    // Role 'E' finds heads and single entities, 'C' the vertices of polylines. The pointers belong
    // to StatoCAD.ListaEntita, so ask again after a run that may remove entities.
    static std::vector<const InfoEntita*> Entita(char tipo, char ruolo = 'E') {
        std::vector<const InfoEntita*> e;
        for (const auto& r : StatoCAD.ListaEntita)
            if (r->Tipo == tipo && r->Ruolo == ruolo)
                e.push_back(r.get());
        return e;
    }
};

} // namespace

TEST(ProiettaPolilinea, TagliaOgniLatoEPrendeIVerticiSulModello) {
    const IndiceTriangoli indice(Quadrato);
    struct Caso {
        std::vector<std::array<double, 3>> Vertici;
        std::vector<std::array<double, 3>> Attesi; // sorted by distance
    };
    const Caso casi[] = {
        // Across both triangles: BD is crossed once per triangle.
        {{{-5, 5, 0}, {15, 5, 0}}, {{0, 5, 100}, {5, 5, 100}, {5, 5, 100}, {10, 5, 105}}},
        // A vertex inside BCD takes the plane's elevation, once per segment.
        {{{6, 5, 0}, {8, 6, 0}, {9, 5, 0}}, {{6, 5, 101}, {8, 6, 104}, {8, 6, 104}, {9, 5, 104}}},
        // Outside: nothing.
        {{{20, 20, 0}, {30, 20, 0}}, {}},
    };
    // The elevations passed with the vertices are 0 and do not show in the results: (8,6) gets 8 +
    // 6 + 90 = 104. The number 1 passed in comes back in each point as its polyline.
    for (const Caso& c : casi) {
        const auto punti = Ordinati(ProiettaPolilinea(c.Vertici, 1, indice));
        ASSERT_EQ(punti.size(), c.Attesi.size());
        for (size_t i = 0; i < punti.size(); ++i) {
            EXPECT_NEAR(punti[i].X, c.Attesi[i][0], 1e-9);
            EXPECT_NEAR(punti[i].Y, c.Attesi[i][1], 1e-9);
            EXPECT_NEAR(punti[i].Z, c.Attesi[i][2], 1e-9);
            EXPECT_EQ(punti[i].Polilinea, 1);
        }
    }
}

TEST(ProiettaPolilinea, FuoriERientroSaltaDrittoSulVuoto) {
    // Two squares apart: the draped line goes from the first straight to the second.
    std::vector<TriangoloProiezione> due = Quadrato;
    // Each t is a copy and due is a separate vector, so Quadrato stays unchanged while its shifted
    // triangles are appended.
    for (TriangoloProiezione t : Quadrato) {
        for (double& x : t.X)
            x += 30;
        due.push_back(t);
    }
    const auto punti =
        Ordinati(ProiettaPolilinea({{-5, 5, 0}, {45, 5, 0}}, 1, IndiceTriangoli(due)));
    ASSERT_EQ(punti.size(), 8u);
    // The squares give four points each, at x 0, 5, 5, 10 and 30, 35, 35, 40, and the gap between
    // them gives none.
    EXPECT_NEAR(punti[3].X, 10, 1e-9);
    EXPECT_NEAR(punti[4].X, 30, 1e-9);
}

TEST_F(ProiettaPolTest, ScriveIPuntiColPrimoNumeroLiberoEsattoELeLinee) {
    // Number 2 is taken, so the new points get 1, 3 and 4. Numbers have to be compared whole: a
    // search for part of the text would find 1 inside 10 and 11.
    Punti({{"2", 50, 50, {}}, {"10", 60, 60, {}}, {"11", 70, 70, {7}}});
    Polilinea({{-5, 5}, {15, 5}});
    OpzioniProiettaPol o = Opzioni();
    o.Polilinea3D = o.Punti3D = true;
    o.AggiornaPunti = o.ArchivioContorni = true;
    ASSERT_TRUE(ProiettaPolilineeSuDTM(o));
    // Four points are drawn, one per crossing, with (5,5) twice. The draped polyline has three
    // vertices and the table gets three new rows, because there the two at (5,5) become one.
    EXPECT_EQ(Entita('P').size(), 4u);
    ASSERT_EQ(Entita('O').size(), 2u);
    EXPECT_EQ(Entita('O', 'C').size(), 2u + 3u); // the original and the draped one
    const auto letti = RecordDaFuori(File(".vew"));
    ASSERT_EQ(letti.size(), 6);
    // Point 11 is elsewhere: the new column unknown, its own value kept.
    EXPECT_EQ(letti[2]["NUM"], "11");
    EXPECT_DOUBLE_EQ(letti[2]["QUOTA2"].toDouble(), QuotaSconosciuta);
    EXPECT_DOUBLE_EQ(letti[2]["QUOTA1"].toDouble(), 7);
    // The crossings in the order found: BD (5,5), DA (0,5), BC (10,5); BD again is 1.
    QMap<QString, std::pair<double, double>> nuovi;
    for (int r = 3; r < 6; ++r)
        nuovi[letti[r]["NUM"]] = {letti[r]["EST"].toDouble(), letti[r]["QUOTA2"].toDouble()};
    using Coppia = std::pair<double, double>;
    EXPECT_EQ(nuovi, (QMap<QString, Coppia>{{"1", {5, 100}}, {"3", {0, 100}}, {"4", {10, 105}}}));
    // Lines follow the distance along the polyline and not the numbers, so point 3, at x = 0,
    // comes first.
    EXPECT_EQ(LineeDaFuori(File(".vec")), (QStringList{"3-1", "1-4"}));
    const auto linee = RecordDaFuori(File(".vec"));
    EXPECT_EQ(linee[0]["TPL"], "C");
    EXPECT_EQ(linee[0]["QUOTA"], "QUOTA2");
    // A second run onto the first model finds the points in place: only that column is
    // written, and the lines of that model come in.
    o.ModelloDestinazione = "QUOTA1";
    o.Polilinea3D = o.Punti3D = false;
    Polilinea({{-5, 5}, {15, 5}});
    ASSERT_TRUE(ProiettaPolilineeSuDTM(o));
    const auto dopo = RecordDaFuori(File(".vew"));
    ASSERT_EQ(dopo.size(), 6);
    EXPECT_DOUBLE_EQ(dopo[5]["QUOTA1"].toDouble(), 105);
    EXPECT_DOUBLE_EQ(dopo[5]["QUOTA2"].toDouble(), 105);
    // Two lines under QUOTA2 and two under QUOTA1: the same pair of points counts as another line
    // when the model differs.
    EXPECT_EQ(LineeDaFuori(File(".vec")).size(), 4);
    // A third run onto it adds none.
    Polilinea({{-5, 5}, {15, 5}});
    ASSERT_TRUE(ProiettaPolilineeSuDTM(o));
    EXPECT_EQ(RecordDaFuori(File(".vew")).size(), 6);
    EXPECT_EQ(LineeDaFuori(File(".vec")).size(), 4);
}

TEST_F(ProiettaPolTest, CancellaLePolilineeDopoLaCorsa) {
    Polilinea({{-5, 5}, {15, 5}});
    OpzioniProiettaPol o = Opzioni();
    o.Polilinea3D = o.CancellaIniziali = true;
    ASSERT_TRUE(ProiettaPolilineeSuDTM(o));
    ASSERT_EQ(Entita('O').size(), 1u);
    EXPECT_EQ(Entita('O', 'C').size(), 3u);
    EXPECT_EQ(Entita('O')[0]->Stato, '*');
    // One undo brings the original polyline back.
    AnnullaUltimaOperazione();
    // The draped polyline stays, so the deletion is an undo step of its own and the latest one.
    ASSERT_EQ(Entita('O').size(), 2u);
    EXPECT_EQ(Entita('O', 'C').size(), 3u + 2u);
}

TEST_F(ProiettaPolTest, UnaTabellaCheNonSiApreNonCancellaNienteENonScrive) {
    Polilinea({{-5, 5}, {15, 5}});
    // The missing lines table stops the run even though this test does not ask for
    // ArchivioContorni.
    ASSERT_TRUE(QFile::remove(File(".vec")));
    OpzioniProiettaPol o = Opzioni();
    o.Polilinea3D = o.CancellaIniziali = o.AggiornaPunti = true;
    EXPECT_FALSE(ProiettaPolilineeSuDTM(o));
    EXPECT_EQ(Testi(), QStringList{"Attenzione: impossibile aprire il lavoro"});
    // Drawing and deletion were both asked for, yet the original is alone and still marked, and
    // the points table has no new column. The tables must therefore open before anything is
    // changed.
    EXPECT_EQ(Entita('O').size(), 1u);
    EXPECT_EQ(Entita('O')[0]->MarcaSelezione, 1);
    EXPECT_TRUE(RecordDaFuori(File(".vew")).isEmpty());
    EXPECT_EQ(CampiDaFuori(File(".vew")).count("QUOTA2"), 0);
}

TEST_F(ProiettaPolTest, UnNuovoModelloNonAggiuntoFermaTuttoDopoIlSuoMessaggio) {
    Punti({{"2", 50, 50, {}}});
    Polilinea({{-5, 5}, {15, 5}});
    // The rebuild of the points table has nowhere to write its temporary file.
    StatoCAD.CartellaTemporanea = CartellaProgramma + "Manca/";
    OpzioniProiettaPol o = Opzioni();
    o.Polilinea3D = o.AggiornaPunti = o.CancellaIniziali = true;
    EXPECT_FALSE(ProiettaPolilineeSuDTM(o));
    // A single message: later steps add none of their own. The polyline stays marked for another
    // try, and the table keeps its one row without QUOTA2.
    EXPECT_EQ(Testi().size(), 1);
    EXPECT_EQ(Entita('O').size(), 1u);
    EXPECT_EQ(Entita('O')[0]->MarcaSelezione, 1);
    EXPECT_EQ(RecordDaFuori(File(".vew")).size(), 1);
    EXPECT_EQ(CampiDaFuori(File(".vew")).count("QUOTA2"), 0);
}

TEST_F(ProiettaPolTest, SenzaTriangoliOSenzaPolilineeUnAvviso) {
    // The first run has triangles but no polyline, the second a polyline but an emptied triangle
    // table, so each warning has one cause.
    OpzioniProiettaPol o = Opzioni();
    o.Punti3D = true;
    EXPECT_FALSE(ProiettaPolilineeSuDTM(o));
    Polilinea({{-5, 5}, {15, 5}});
    ASSERT_EQ(CreaTabellaDaStruct("TRIANGOLI", File(".vet")), 0);
    EXPECT_FALSE(ProiettaPolilineeSuDTM(o));
    EXPECT_EQ(Testi(), (QStringList{"Attenzione: impossibile trovare le polilinee",
                                    "Attenzione: non sono stati elaborati i triangoli"}));
    EXPECT_TRUE(Entita('P').empty());
}

TEST(ProiettaPunto, UnRisultatoPerTriangoloCheContieneIlPunto) {
    const IndiceTriangoli indice(Quadrato);
    struct Caso {
        double X, Y;
        std::vector<double> Quote;
    };
    // A point on a side or vertex shared by both triangles gives one result for each, so callers
    // must expect duplicates. C belongs to BCD alone and gives one.
    const Caso casi[] = {
        {2, 2, {100}},          // inside ABD
        {8, 6, {104}},          // inside BCD
        {5, 5, {100, 100}},     // on the shared side BD
        {10, 0, {100, 100}},    // on vertex B, shared
        {10, 10, {110}},        // on vertex C
        {10, 5, {105}},         // on side BC
        {20, 20, {}},           // outside
        {10.0000001, 5, {105}}, // beyond BC within the tolerance
    };
    for (const Caso& c : casi) {
        const auto punti = ProiettaPunto(c.X, c.Y, indice);
        ASSERT_EQ(punti.size(), c.Quote.size()) << c.X << "," << c.Y;
        // The margin is wider than in the tests above because at x = 10.0000001 the plane gives
        // 105.0000001, which 1e-9 would refuse.
        for (size_t i = 0; i < punti.size(); ++i)
            EXPECT_NEAR(punti[i].Z, c.Quote[i], 1e-6);
    }
}

TEST_F(ProiettaPolTest, PuntiSulModelloDisegnatiEScrittiUnaRigaPerPosizione) {
    for (auto [x, y] : {std::pair{2.0, 2.0}, std::pair{5.0, 5.0}, std::pair{30.0, 30.0}})
        AggiungiPunto(x, y, 0, {.Marca = 1});
    // The points are marked one by one above, and the count has to agree with them.
    StatoCAD.ContatoreSelezionati = 3;
    OpzioniProiettaPunti o;
    o.Punti3D = o.AggiornaPunti = o.CancellaIniziali = true;
    o.Layer = "DRAPE";
    o.ModelloSorgente = "QUOTA1";
    o.ModelloDestinazione = "QUOTA1";
    ASSERT_TRUE(ProiettaPuntiSuDTM(o));
    // The three selected points went; (2,2) gives one, (5,5) two, (30,30) none.
    const auto punti = Entita('P');
    ASSERT_EQ(punti.size(), 3u);
    EXPECT_DOUBLE_EQ(punti[0]->Z1, 100);
    EXPECT_DOUBLE_EQ(punti[1]->X1, 5);
    EXPECT_DOUBLE_EQ(punti[2]->X1, 5);
    const auto letti = RecordDaFuori(File(".vew"));
    // Both results at (5,5) go into one row, and (30,30) gets none although its point was deleted
    // with the others. The job had no points, so numbering starts at 1.
    ASSERT_EQ(letti.size(), 2);
    EXPECT_EQ(letti[0]["NUM"], "1");
    EXPECT_EQ(letti[1]["NUM"], "2");
    EXPECT_DOUBLE_EQ(letti[1]["QUOTA1"].toDouble(), 100);
}

TEST_F(ProiettaPolTest, PuntiSenzaSelezioneOSenzaTabellaNonCambianoNulla) {
    OpzioniProiettaPunti o;
    o.AggiornaPunti = o.CancellaIniziali = true;
    o.ModelloSorgente = "QUOTA1";
    o.ModelloDestinazione = VoceNuovoModello();
    // Nothing is marked yet, so the run is refused although the tables are in place.
    EXPECT_FALSE(ProiettaPuntiSuDTM(o));
    AggiungiPunto(2, 2, 0, {.Marca = 1});
    ASSERT_TRUE(QFile::remove(File(".vew")));
    EXPECT_FALSE(ProiettaPuntiSuDTM(o));
    EXPECT_EQ(Testi(), (QStringList{"Attenzione: impossibile trovare i punti",
                                    "Attenzione: impossibile aprire il lavoro"}));
    // CancellaIniziali was set, yet the point is still there and marked: deletion has to wait
    // until the job has opened.
    ASSERT_EQ(Entita('P').size(), 1u);
    EXPECT_EQ(Entita('P')[0]->MarcaSelezione, 1);
}

// "< Nuovo >" on a run that finds nothing on the model (every point, every polyline outside
// the square): the model it added goes again, display names and all; one thing on the model
// keeps it.
TEST_F(ProiettaPolTest, IlNuovoModelloSenzaNullaSopraSeNeVa) {
    // Reads the column names from disk at each call. It uses EXPECT_ because ASSERT_ returns
    // without a value, which a lambda with a result does not allow.
    const auto campi = [] {
        Tabella t;
        EXPECT_TRUE(t.Apri(File(".vew")));
        QStringList nomi;
        for (const DefinizioneCampo& c : t.Struttura())
            nomi << c.Nome;
        t.Abbandona();
        return nomi;
    };
    struct Caso {
        const char* Nome;
        double X; // where the selected point or polyline lies
        bool Polilinee, Resta;
    } casi[] = {
        {"punti fuori", 30, false, false},
        {"polilinea fuori", 30, true, false},
        {"punto dentro", 2, false, true},
        {"polilinea dentro", 2, true, true},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.Nome);
        // The drawing is emptied between cases but the job carries over, so each case compares
        // with a snapshot taken just before its own run.
        StatoCAD.ListaEntita.clear();
        StatoCAD.ContatoreSelezionati = 0;
        const QStringList campiPrima = campi();
        const auto recordPrima = RecordDaFuori(File(".vew"));
        const QMap<QString, QString> nomiPrima = LeggiNomiModelliArchivio("CAVA");
        if (c.Polilinee) {
            // At X = 30 the line goes from (30,2) to (31,3), off the square. At X = 2 it goes from
            // (2,2) to (3,3), inside ABD, where it crosses no side and its vertices alone put
            // something on the model.
            Polilinea({{c.X, 2}, {c.X + 1, 3}});
            OpzioniProiettaPol o = Opzioni();
            o.AggiornaPunti = true;
            // Finding nothing on the model still counts as success, unlike a missing selection or
            // table.
            ASSERT_TRUE(ProiettaPolilineeSuDTM(o));
        } else {
            AggiungiPunto(c.X, 2, 0, {.Marca = 1});
            StatoCAD.ContatoreSelezionati = 1;
            OpzioniProiettaPunti o;
            o.AggiornaPunti = true;
            o.Layer = "DRAPE";
            o.ModelloSorgente = "QUOTA1";
            o.ModelloDestinazione = VoceNuovoModello();
            ASSERT_TRUE(ProiettaPuntiSuDTM(o));
        }
        if (c.Resta) {
            // Taking the old names away leaves what the run added: two columns, of which the
            // pattern picks the elevation one. Without a match value(0) gives an empty string, and
            // the check after it stops the test.
            QStringList nuove = campi();
            for (const QString& n : campiPrima)
                nuove.removeAll(n);
            ASSERT_EQ(nuove.size(), 2) << nuove.join(',').toStdString();
            const QString modello = nuove.filter(QRegularExpression("^QUOTA\\d+$")).value(0);
            ASSERT_FALSE(modello.isEmpty()) << nuove.join(',').toStdString();
            EXPECT_FALSE(LeggiNomiModelliArchivio("CAVA").value(modello).trimmed().isEmpty());
            // The next case starts from the job as it was.
            ASSERT_TRUE(TogliModelloNuovo(modello, nomiPrima));
            ASSERT_EQ(campi(), campiPrima);
            continue;
        }
        EXPECT_EQ(campi(), campiPrima);
        // Whole records are compared, so an added row or a changed value would show here as well.
        EXPECT_EQ(RecordDaFuori(File(".vew")), recordPrima);
        EXPECT_EQ(LeggiNomiModelliArchivio("CAVA"), nomiPrima);
    }
}
