// The plan of points on a job the test fills: which entities go on which layer, where and
// how high, what a model without elevations and the zero-elevation mode leave, the sheet
// placement and the extents given back, and the refusals.
#include "survey/points/VELDisegnaPlanimetriaPunti.h"

#include "foundation/CADGlobali.h"
#include "platform/FileIni.h"
#include "support/TabelleLavoro.h"
#include "survey/jobs/VELFunzioni.h"

#include <QFile>

#include <cmath>
#include <limits>

namespace {

// A flat copy of one drawn entity with its layer given by name, so that the tests can compare
// values without following the drawing's own objects.
struct Entita {
    char Tipo;
    QString Layer;
    double X, Y, Z;
    QString Testo;
    double Altezza; // texts only
    char Stato;
};

// Tests write a job's tables, call DisegnaPuntiStrati and then inspect StatoCAD through Su, which
// filters the copies made by Disegnate by layer and type.
class PlanimetriaPuntiTest : public TestConTabelleLavoro {
  protected:
    void SetUp() override {
        TestConTabelleLavoro::SetUp();
        // The expected strings depend on these two settings: "10.500" has three decimals, and
        // coordinates read "100.000 , 200.000".
        StatoCAD.PrecisioneCoordinate = 3;
        StatoCAD.FormatoCoordinate = "%.3f , %.3f";
    }

    // Copies keep the order of ListaEntita, and the indexes used in the tests rely on it. The
    // height is the distance between an entity's two ends, so for a line it is the line's length.
    static std::vector<Entita> Disegnate() {
        std::vector<Entita> entita;
        for (const auto& e : StatoCAD.ListaEntita)
            entita.push_back({e->Tipo, StatoCAD.ListaLayer[size_t(e->Layer)]->Nome, e->X1, e->Y1,
                              e->Z1, e->Testo, std::hypot(e->X2 - e->X1, e->Y2 - e->Y1), e->Stato});
        return entita;
    }
    static std::vector<Entita> Su(const QString& layer, char tipo) {
        std::vector<Entita> scelte;
        for (const Entita& e : Disegnate())
            if (e.Layer == layer && e.Tipo == tipo)
                scelte.push_back(e);
        return scelte;
    }
    static QStringList Layer() {
        QStringList nomi;
        for (const auto& l : StatoCAD.ListaLayer)
            nomi.append(l->Nome);
        return nomi;
    }
    static FileIni Zov() { return FileIni(FileImpostazioniRilievo()); }

    // A job with two models: P1 known in both, P2 only in the first, P3 in neither.
    static void DueModelli() {
        // P1 has two elevations, P2 one and P3 none; the missing ones count as unknown, which
        // makes the three points tell the drawing modes apart.
        Modelli(2);
        Punti({{"P1", 100, 200, {10.5, 11.25}}, {"P2", 140, 260, {12}}, {"P3", 90, 180, {}}});
    }
};

} // namespace

TEST_F(PlanimetriaPuntiTest, DueModelliACoordinateVere) {
    DueModelli();
    double x = 0, y = 0;
    // Across these tests, a first argument of 1 adds the lines, the second admits points of
    // unknown elevation and the third puts points at Z 0. The fourth selects the sheet, the fifth
    // is the scale, and the sixth chooses between a layer per model ("P_A") and a single "Punti".
    ASSERT_EQ(
        DisegnaPuntiStrati(0, false, false, 0, 2000, 1, {"QUOTA1", "QUOTA2"}, {"A", "B"}, x, y),
        PianoDisegnato);
    for (const Entita& e : Disegnate())
        EXPECT_EQ(e.Stato, '*');
    // A point known in both models gets a point entity per model.
    ASSERT_EQ(Su("P_A", 'P').size(), 2u);
    ASSERT_EQ(Su("P_B", 'P').size(), 1u);
    EXPECT_EQ(Su("P_B", 'P')[0].X, 100);
    EXPECT_EQ(Su("P_B", 'P')[0].Z, 11.25);
    // Number, description and coordinates once per point.
    const auto nomi = Su("Nomi", 'T');
    ASSERT_EQ(nomi.size(), 2u);
    EXPECT_EQ(nomi[0].Testo, "P1");
    // Text height follows the scale: 3.6 at 2000 here, 1.8 at 1000 in the next test.
    EXPECT_NEAR(nomi[0].Altezza, 3.6, 1e-9);
    EXPECT_EQ(Su("Descriz", 'T').size(), 2u);
    const auto coordinate = Su("Coordinate", 'T');
    ASSERT_EQ(coordinate.size(), 2u);
    EXPECT_EQ(coordinate[0].Testo, "100.000 , 200.000");
    // Elevations per model, the second model's 4 units further north, text Z 0.
    const auto quoteA = Su("Q_A", 'T'), quoteB = Su("Q_B", 'T');
    ASSERT_EQ(quoteA.size(), 2u);
    ASSERT_EQ(quoteB.size(), 1u);
    EXPECT_EQ(quoteA[0].Testo, "10.500");
    EXPECT_EQ(quoteB[0].Testo, "11.250");
    EXPECT_NEAR(quoteA[0].Altezza, 3.6, 1e-9);
    EXPECT_DOUBLE_EQ(quoteB[0].Y - quoteA[0].Y, 4);
    EXPECT_EQ(quoteA[0].X, quoteB[0].X);
    EXPECT_EQ(quoteA[0].Z, 0);
    // Largest X and smallest Y of what was drawn; no layer left empty.
    EXPECT_EQ(x, 140);
    EXPECT_EQ(y, 200);
    EXPECT_FALSE(Layer().contains("Cont"));
    EXPECT_FALSE(Layer().contains("T_A"));
}

TEST_F(PlanimetriaPuntiTest, ConUnSoloModelloITestiStannoAllaQuotaDelPunto) {
    DueModelli();
    double x = 0, y = 0;
    ASSERT_EQ(DisegnaPuntiStrati(0, false, false, 0, 1000, 0, {"QUOTA2"}, {"B"}, x, y),
              PianoDisegnato);
    ASSERT_EQ(Su("Punti", 'P').size(), 1u);
    for (const Entita& e : Disegnate()) {
        // Only P1 is known in QUOTA2, so its point and its texts share Z 11.25, while the
        // two-model drawing above leaves the elevation text at Z 0.
        EXPECT_EQ(e.Z, 11.25) << e.Testo.toStdString();
        if (e.Tipo == 'T') {
            EXPECT_NEAR(e.Altezza, 1.8, 1e-9);
        }
    }
}

TEST_F(PlanimetriaPuntiTest, UnModelloSenzaQuoteNonDisegnaNullaENonConta) {
    Modelli(2);
    Punti({{"P1", 100, 200, {QuotaSconosciuta, 7}}});
    // Non-zero starting values show that a plan with nothing to draw leaves the caller's x and y
    // alone instead of resetting them.
    double x = -5, y = -6;
    ASSERT_EQ(DisegnaPuntiStrati(0, false, false, 0, 2000, 1, {"QUOTA1"}, {"A"}, x, y),
              PianoDisegnato);
    EXPECT_TRUE(StatoCAD.ListaEntita.empty());
    EXPECT_EQ(x, -5);
    EXPECT_EQ(y, -6);
    // Before a model that has elevations it takes no place among the elevation rows.
    x = y = 0;
    ASSERT_EQ(
        DisegnaPuntiStrati(0, false, false, 0, 2000, 1, {"QUOTA1", "QUOTA2"}, {"A", "B"}, x, y),
        PianoDisegnato);
    const auto quote = Su("Q_B", 'T');
    ASSERT_EQ(quote.size(), 1u);
    // Y is P1's own north with no offset of 4: model B is second in the list but takes the first
    // elevation row, because A drew nothing.
    EXPECT_EQ(quote[0].Y, 200);
    EXPECT_TRUE(Su("P_A", 'P').empty());
}

TEST_F(PlanimetriaPuntiTest, QuotaZeroDisegnaOgniPuntoSenzaQuotaPerGliSconosciuti) {
    DueModelli();
    double x = 0, y = 0;
    ASSERT_EQ(DisegnaPuntiStrati(0, false, true, 0, 2000, 0, {"QUOTA2"}, {"B"}, x, y),
              PianoDisegnato);
    const auto punti = Su("Punti", 'P');
    ASSERT_EQ(punti.size(), 3u);
    for (const Entita& p : punti)
        EXPECT_EQ(p.Z, 0);
    // Only P1 is known in the second model.
    const auto quote = Su("Q_B", 'T');
    ASSERT_EQ(quote.size(), 1u);
    EXPECT_EQ(quote[0].Testo, "11.250");
    EXPECT_EQ(Su("Nomi", 'T').size(), 3u);
    EXPECT_EQ(x, 140);
    // P3's north of 180 now counts, since this mode draws it as well.
    EXPECT_EQ(y, 180);

    // The unknown ones alone, at Z 0, with quotaScon.
    StatoCAD.ListaEntita.clear();
    ASSERT_EQ(DisegnaPuntiStrati(0, true, false, 0, 2000, 0, {"QUOTA2"}, {"B"}, x, y),
              PianoDisegnato);
    const auto tutti = Su("Punti", 'P');
    ASSERT_EQ(tutti.size(), 3u);
    EXPECT_EQ(tutti[0].Z, 11.25);
    EXPECT_EQ(tutti[1].Z, 0);
}

TEST_F(PlanimetriaPuntiTest, InTavolaIlPuntoPiuAOvestEPiuANordCadonoSugliOffset) {
    DueModelli();
    // In sheet mode x and y go in as the offsets of the plan's top left corner and come back as
    // its extents.
    double x = 25, y = -10;
    ASSERT_EQ(DisegnaPuntiStrati(0, true, false, 1, 2000, 1, {"QUOTA1"}, {"A"}, x, y),
              PianoDisegnato);
    const auto punti = Su("P_A", 'P');
    ASSERT_EQ(punti.size(), 3u);
    // Known points P1 (100, 200) and P2 (140, 260): origin E 100, N 260.
    EXPECT_EQ(punti[0].X, 25);
    // Coordinates move without being scaled: -10 + (200 - 260) = -70 for P1, and -10 + (260 - 260)
    // = -10 for P2.
    EXPECT_EQ(punti[0].Y, -70);
    EXPECT_EQ(punti[1].Y, -10);
    // P3, drawn only because of quotaScon, lies beyond.
    EXPECT_EQ(punti[2].X, 15);
    EXPECT_EQ(x, 65);
    // P3 does count in the returned extents: -10 + (180 - 260) = -90, while x is P2's 25 + (140 -
    // 100) = 65.
    EXPECT_EQ(y, -90);
    // Every pass of a sheet labels its points.
    EXPECT_EQ(Su("Nomi", 'T').size(), 3u);
}

TEST_F(PlanimetriaPuntiTest, NordUTMOltreIlMilioneRestituisconoLEstensione) {
    // Northings near 5,034,000 lie beyond 999999.999: the extents still come back.
    Modelli(1);
    Punti({{"A", 1512121.002, 5034087.591, {221.382}}, {"B", 1512047.303, 5034063.513, {217.9}}});
    double x = 0, y = 0;
    ASSERT_EQ(DisegnaPuntiStrati(0, false, false, 0, 2000, 0, {"QUOTA1"}, {"T"}, x, y),
              PianoDisegnato);
    // The largest east comes from A and the smallest north from B, so neither point alone would
    // give both values.
    EXPECT_DOUBLE_EQ(x, 1512121.002);
    EXPECT_DOUBLE_EQ(y, 5034063.513);
}

TEST_F(PlanimetriaPuntiTest, TestiCompattiEParametriLetti) {
    {
        // A points table that has the description column.
        Tabella punti;
        ASSERT_TRUE(punti.Crea(File(".vew"), {{"NUM", 'C', 10, 0},
                                              {"DESCRIZION", 'C', 30, 0},
                                              {"EST", 'N', 17, 3},
                                              {"NORD", 'N', 17, 3},
                                              {"QUOTA1", 'N', 10, 3},
                                              {"NOTA1", 'C', 15, 0}}));
        ScriviPunti(punti, {{"P1", 0, 0, {5}}});
        ASSERT_TRUE(punti.ScriviTesto(0, "DESCRIZION", "Picchetto"));
        ASSERT_TRUE(punti.ScriviTesto(0, "NOTA1", "spigolo"));
        // The table is closed and its block ends before the plan opens the same file.
        ASSERT_TRUE(punti.Chiudi());
    }
    FileIni zov = Zov();
    // Mode 1 joins the description to the number and the note to the elevation. The digit that
    // begins the other keys selects the text they act on: 0 moves the one on "Nomi", 4 switches
    // off the coordinates.
    zov.ScriviIntero(SezioneTestiPlanimetria, "Modo-Testi", 1);
    zov.ScriviTesto(SezioneTestiPlanimetria, "0-SpostEst", "2");
    zov.ScriviTesto(SezioneTestiPlanimetria, "0-SpostNord", "-1");
    zov.ScriviBooleano(SezioneTestiPlanimetria, "4-Abilita", false);
    double x = 0, y = 0;
    ASSERT_EQ(DisegnaPuntiStrati(0, false, false, 0, 1000, 0, {"QUOTA1"}, {"T"}, x, y),
              PianoDisegnato);
    const auto nomi = Su("Nomi", 'T');
    ASSERT_EQ(nomi.size(), 1u);
    EXPECT_EQ(nomi[0].Testo, "P1, Picchetto");
    // The point lies at (0, 0), so the text's position is the configured shift itself: 2 east and
    // -1 north.
    EXPECT_EQ(nomi[0].X, 2);
    EXPECT_EQ(nomi[0].Y, -1);
    const auto quote = Su("Q_T", 'T');
    ASSERT_EQ(quote.size(), 1u);
    EXPECT_EQ(quote[0].Testo, "5.000, spigolo");
    EXPECT_TRUE(Su("Descriz", 'T').empty());
    EXPECT_TRUE(Su("T_T", 'T').empty());
    EXPECT_TRUE(Su("Coordinate", 'T').empty());
    EXPECT_FALSE(Layer().contains("Coordinate"));
}

TEST_F(PlanimetriaPuntiTest, ContorniEDiscontinuitaSuiLoroLayer) {
    Modelli(1);
    Punti({{"A", 0, 0, {1}}, {"B", 10, 0, {2}}, {"C", 10, 10, {3}}});
    {
        Tabella linee;
        ASSERT_TRUE(linee.Apri(File(".vec")));
        // Each row is one line as XA, YA, ZA, XB, YB, ZB. The second runs to (30, -5), outside the
        // three points, so that it alone can widen the extents.
        const double righe[][6] = {{0, 0, 1, 10, 0, 2}, {10, 0, 2, 30, -5, 3}};
        for (int i = 0; i < 2; ++i) {
            const int r = linee.Aggiungi();
            linee.ScriviTesto(r, "TPL", i == 0 ? "C" : "D");
            // The model's name is written in lower case on purpose of the check: the lines must
            // still match the "QUOTA1" passed to the drawing.
            linee.ScriviTesto(r, "QUOTA", "quota1");
            const char* campi[] = {"XA", "YA", "ZA", "XB", "YB", "ZB"};
            for (int c = 0; c < 6; ++c)
                linee.ScriviReale(r, campi[c], righe[i][c]);
        }
        ASSERT_TRUE(linee.Chiudi());
    }
    double x = 0, y = 0;
    ASSERT_EQ(DisegnaPuntiStrati(1, false, false, 0, 2000, 1, {"QUOTA1"}, {"T"}, x, y),
              PianoDisegnato);
    ASSERT_EQ(Su("C_T", 'L').size(), 1u);
    ASSERT_EQ(Su("D_T", 'L').size(), 1u);
    EXPECT_EQ(Su("D_T", 'L')[0].Z, 2);
    // The line's far end widens the extents.
    EXPECT_EQ(x, 30);
    EXPECT_EQ(y, -5);

    // Without the line table the drawing stops there and the offsets stay.
    ASSERT_TRUE(QFile::remove(File(".vec")));
    StatoCAD.ListaEntita.clear();
    x = y = 0;
    EXPECT_EQ(DisegnaPuntiStrati(1, false, false, 0, 2000, 1, {"QUOTA1"}, {"T"}, x, y),
              PianoLineeNonAperte);
    // The points were appended before the line table failed to open, and they stay in the drawing;
    // a caller that gets this result has a partial plan, with x and y not updated.
    EXPECT_EQ(Su("P_T", 'P').size(), 3u);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
}

TEST_F(PlanimetriaPuntiTest, NomiLunghiDiModelloNonCondividonoIlLayer) {
    DueModelli();
    double x = 0, y = 0;
    // The two names agree in their first 26 characters. If layer names were cut shorter than that,
    // the three points would end up on one layer instead of 2 and 1.
    const QString primo = "Rilievo del piano di cava prima",
                  secondo = "Rilievo del piano di cava dopo";
    ASSERT_EQ(DisegnaPuntiStrati(0, false, false, 0, 2000, 1, {"QUOTA1", "QUOTA2"},
                                 {primo, secondo}, x, y),
              PianoDisegnato);
    EXPECT_EQ(Su("P_" + primo, 'P').size(), 2u);
    EXPECT_EQ(Su("P_" + secondo, 'P').size(), 1u);
}

TEST_F(PlanimetriaPuntiTest, UnParametroNonNumericoFermaIlPianoPrimaDiDisegnare) {
    DueModelli();
    // One case for each of the five parameters, each under a different leading digit, with the
    // message it must give.
    const struct {
        const char* Chiave;
        const char* Messaggio;
    } casi[] = {
        {"1-HTesto", "ATTENZIONE: L'altezza testo non è corretta!"},
        {"0-SpostEst", "ATTENZIONE: Lo spostamento in est non è corretto!"},
        {"4-SpostNord", "ATTENZIONE: Lo spostamento in nord non è corretto!"},
        {"2-Rotazione", "ATTENZIONE: La rotazione non è corretta!"},
        {"3-Distanza", "ATTENZIONE: La distanza tra le righe non è corretta!"},
    };
    for (const auto& caso : casi) {
        // The settings file goes away between cases, otherwise the bad value of the previous case
        // would still be there and could stop the plan first. A missing file is fine, hence the
        // second condition.
        ASSERT_TRUE(QFile::remove(FileImpostazioniRilievo()) ||
                    !QFile::exists(FileImpostazioniRilievo()));
        // The decimal comma makes this value invalid here, since these parameters take a point.
        Zov().ScriviTesto(SezioneTestiPlanimetria, caso.Chiave, "1,5");
        Ui.Messaggi.clear();
        double x = 1, y = 2;
        EXPECT_EQ(DisegnaPuntiStrati(0, false, false, 0, 2000, 1, {"QUOTA1"}, {"A"}, x, y),
                  PianoTestiErrati)
            << caso.Chiave;
        EXPECT_TRUE(StatoCAD.ListaEntita.empty());
        EXPECT_EQ(Testi(), QStringList{QString::fromUtf8(caso.Messaggio)}) << caso.Chiave;
        EXPECT_EQ(x, 1);
    }
}

TEST_F(PlanimetriaPuntiTest, SenzaTabellaPuntiNienteDisegnoENessunaRigenerazione) {
    DueModelli();
    // A static counter can be reached by a lambda without captures. Its initialiser runs once per
    // process, so the assignment below resets it if the test is repeated.
    static int rigenerazioni = 0;
    rigenerazioni = 0;
    StatoCAD.GancioRigenera = [] { ++rigenerazioni; };
    double x = 0, y = 0;
    ASSERT_EQ(
        DisegnaPuntiStrati(0, false, false, 0, 2000, 1, {"QUOTA1", "QUOTA2"}, {"A", "B"}, x, y),
        PianoDisegnato);
    // The entities are only appended: whoever shows the plan regenerates once.
    EXPECT_EQ(rigenerazioni, 0);
    StatoCAD.ListaEntita.clear();
    // Without the points table the call must fail before it draws or touches x and y, which keep
    // their 3.
    ASSERT_TRUE(QFile::remove(File(".vew")));
    x = y = 3;
    EXPECT_EQ(DisegnaPuntiStrati(0, false, false, 0, 2000, 1, {"QUOTA1"}, {"A"}, x, y),
              PianoPuntiNonAperti);
    EXPECT_TRUE(StatoCAD.ListaEntita.empty());
    EXPECT_EQ(x, 3);
}
