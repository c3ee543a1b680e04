// The listings of a job's points, triangles and lines: the exact report lines (columns with
// the table's widths, title, info block, rows), the models chosen by the dialog, the hand
// checks of the complete triangles listing (a 3-4-5 triangle), and every refusal: a table
// held by another, an empty model column, a missing field.
#include "survey/base/VELServiziRichiesti.h"
#include "survey/points/VELStampaContDisc.h"
#include "survey/points/VELStampaPunti.h"
#include "survey/points/VELStampaTriangoli.h"

#include "support/RapportoProva.h"
#include "support/TabelleLavoro.h"

#include "platform/FileIni.h"
#include "survey/jobs/VELInfoLavoro.h"

namespace {

// Layout of a points table with two height columns: QUOTA, 10 wide and followed by its note column
// NOTA, and QUOTA1, 11 wide and without a note. The different widths let the column lines show
// that each width is read from the table. TMP belongs to the table but never shows up in the
// expected listing.
QList<DefinizioneCampo> CampiDueModelli() {
    return {{"NUM", 'C', 10, 0},    {"DESCRIZION", 'C', 40, 0}, {"EST", 'N', 17, 3},
            {"NORD", 'N', 17, 3},   {"QUOTA", 'N', 10, 3},      {"NOTA", 'C', 15, 0},
            {"QUOTA1", 'N', 11, 3}, {"TMP", 'C', 1, 0}};
}

// The handlers below are plain functions with no state of their own, so a test sets its answer in
// these variables before calling a listing and reads back from them what the dialog was offered.
SceltaStampaPunti SceltaPunti;
SceltaStampaTriangoli SceltaTriangoli;
QStringList NomiOfferti;
// Number of text windows already open when the dialog of triangles or lines last ran; -1 until it
// has run once.
qsizetype FinestreAlDialogo = -1;
// Borrowed from the running fixture: set in SetUp and cleared in TearDown. DialogoTriangoli
// dereferences it without a check, so it may run only between the two.
const InterfacciaScriptata* UiProva = nullptr;

bool DialogoPunti(const QStringList& nomi, SceltaStampaPunti& scelta) {
    NomiOfferti = nomi;
    scelta = SceltaPunti;
    return true;
}

bool DialogoTriangoli(const QStringList& nomi, SceltaStampaTriangoli& scelta) {
    NomiOfferti = nomi;
    FinestreAlDialogo = UiProva->FinestreTesto.size();
    scelta = SceltaTriangoli;
    return true;
}

// Returning false stands for a cancelled dialog; the choice is left as it was.
bool Annulla(const QStringList&, SceltaStampaTriangoli&) {
    return false;
}

// Each test gets a fresh fixture with the job ESEMPIO as the current one, but the variables above
// outlive it, so a test that goes through a dialog sets its own choice first.
class StampaArchiviTest : public TestConLavori {
  protected:
    void SetUp() override {
        TestConLavori::SetUp();
        CreaLavoroCorrente("ESEMPIO");
        UiProva = &Ui;
        ServiziRilievo.DialogoStampaPunti.Registra(DialogoPunti);
        ServiziRilievo.DialogoStampaTriangoli.Registra(DialogoTriangoli);
        // The listing of lines takes the same kind of choice as that of triangles, so one handler
        // serves both.
        ServiziRilievo.DialogoStampaContDisc.Registra(DialogoTriangoli);
        StatoCAD.PrecisioneCoordinate = 4;
    }
    void TearDown() override {
        UiProva = nullptr;
        TestConLavori::TearDown();
    }

    // QUOTA with its note NOTA, QUOTA1 without; P3 unknown in both.
    void PuntiDueModelli() {
        // P1 has a height only in QUOTA, P2 only in QUOTA1 and P3 in neither, so every combination
        // of model and filter keeps a different set of rows.
        Tabella t;
        ASSERT_TRUE(t.Crea(Lavori("ESEMPIO.vew"), CampiDueModelli()));
        const struct {
            const char *Num, *Descr;
            double E, N, Q, Q1;
            const char* Nota;
        } punti[] = {{"P1", "spigolo", 100.5, 200.25, 10.125, QuotaSconosciuta, "n1"},
                     {"P2", "", 101, 201, QuotaSconosciuta, 11.5, ""},
                     {"P3", "ignoto", 102, 202, QuotaSconosciuta, QuotaSconosciuta, ""}};
        for (const auto& p : punti) {
            const int r = t.Aggiungi();
            t.ScriviTesto(r, "NUM", p.Num);
            t.ScriviTesto(r, "DESCRIZION", p.Descr);
            t.ScriviReale(r, "EST", p.E);
            t.ScriviReale(r, "NORD", p.N);
            t.ScriviReale(r, "QUOTA", p.Q);
            t.ScriviReale(r, "QUOTA1", p.Q1);
            t.ScriviTesto(r, "NOTA", p.Nota);
        }
        // The table has to be closed here: the listing opens it by itself and returns 1 when
        // another holder still has it open.
        ASSERT_TRUE(t.Chiudi());
    }

    // The 3-4-5 triangle on the points A, B, C of model QUOTA1, and a second model QUOTA2
    // with one triangle.
    void TriangoliDueModelli() {
        Tabella punti;
        ASSERT_EQ(AggiungiModelloPunti(*ApriPunti(punti), "ESEMPIO", false, 2, QuotaSconosciuta),
                  -2);
        ScriviPuntiProva(
            punti,
            {{"A", 0, 0, {0, 1}}, {"B", 3, 0, {0, 1}}, {"C", 0, 4, {0, 1}}, {"D", 3, 4, {0, 1}}});
        ASSERT_TRUE(punti.Chiudi());
        // A triangle given without a model goes to QUOTA1. B, D, C has its right angle at D with
        // legs 4 and 3, so its area is 6 as well, and since its corners share one height the
        // inclined area is equal to the plane one.
        ScriviTriangoliProva(Lavori("ESEMPIO.vet"), {{"A", "B", "C"}, {"B", "D", "C", "QUOTA2"}});
    }

    // Hands back the table it was given, so that it can be opened inside an argument. It checks
    // with EXPECT because the ASSERT macros can be used only in functions returning void.
    Tabella* ApriPunti(Tabella& punti) {
        EXPECT_TRUE(punti.Apri(Lavori("ESEMPIO.vew")));
        return &punti;
    }

    // The lines the print dialog received; it pads the header line with blanks of its own.
    QStringList Stampate() const {
        // Without this check, last() would be called on an empty list when nothing has been
        // printed.
        if (Ui.StampeTesto.isEmpty())
            return {};
        QStringList righe = Ui.StampeTesto.last().Righe;
        righe[0] = righe[0].trimmed();
        return righe;
    }
};

} // namespace

TEST_F(StampaArchiviTest, PuntiConNotaSenzaNotaELeQuoteIgnote) {
    PuntiDueModelli();
    // A null list means every model of the table. The last argument 0 leaves out points with no
    // known height in the models listed: P2 stays thanks to QUOTA1, P3 goes.
    ASSERT_EQ(StampaArchivioPunti(0, "ESEMPIO", nullptr, 0), 0);
    const QStringList atteso = RigheProva(
        {"|S|7", "|C|1|Punto|10|S|0000", "|C|2|Descrizione|40|S|0000", "|C|3|Est|17|R3|0000",
         "|C|4|Nord|17|R3|0000", "|C|5|QUOTA|10|R3|0000", "|C|6|Nota;QUOTA|15|S|0000",
         "|C|7|QUOTA1|11|R3|0000", "Stampa archivio dei punti del lavoro ESEMPIO|C|1|0|1|0|1.5",
         QString(36, ' '), "|P1|spigolo|100.500|200.250|10.125|n1|999999.999",
         "|P2||101.000|201.000|999999.999||11.500"});
    EXPECT_EQ(Stampate(), atteso);

    // With the unknown points asked for, P3 too.
    ASSERT_EQ(StampaArchivioPunti(0, "ESEMPIO", nullptr, 1), 0);
    EXPECT_EQ(Stampate().last(), R("|P3|ignoto|102.000|202.000|999999.999||999999.999"));
}

TEST_F(StampaArchiviTest, PuntiDiUnModelloDalDialogoConInfoEDecimali) {
    PuntiDueModelli();
    // Changes the decimals declared in the coordinate column lines, R2 in place of R3; the cells
    // of the rows still carry three, as in 101.000.
    FileIni(FileImpostazioniRilievo()).ScriviIntero("STAMPE", "DecCoord", 2);
    // Has to come before the .vef table is opened: the loop below looks for an existing QUOTA1 row
    // and adds none.
    AggiornaInfoModelli(nullptr, nullptr);
    {
        Tabella info;
        ASSERT_TRUE(info.Apri(Lavori("ESEMPIO.vef")));
        // The trailing blanks must not reach the listing: the info line expected below has its
        // separator right after "rilievo".
        for (int r = 0; r < info.ContaRecord(); ++r)
            if (info.LeggiTesto(r, "CAMPO") == "QUOTA1")
                info.ScriviTesto(r, "DESCR", "rilievo  ");
        ASSERT_TRUE(info.Chiudi());
    }
    SceltaPunti = {"QUOTA1", false, true};
    // The caller proposes QUOTA but the dialog answers QUOTA1: the answer wins and is written back
    // into the list, while the dialog is offered all the models of the table.
    QStringList modelli{"QUOTA"};
    ASSERT_EQ(StampaArchivioPunti(1, "ESEMPIO", &modelli, 0), 0);
    EXPECT_EQ(NomiOfferti, (QStringList{"QUOTA", "QUOTA1"}));
    EXPECT_EQ(modelli, QStringList{"QUOTA1"});
    // Ten lines: the column count, five columns (QUOTA1 has no note), title, blank line, info line
    // and the row of P2.
    const QStringList righe = Stampate();
    // P1 is unknown in QUOTA1 and left out.
    ASSERT_EQ(righe.size(), 10) << righe.join('\n').toStdString();
    EXPECT_EQ(righe[0], R("|S|5"));
    EXPECT_EQ(righe[3], R("|C|3|Est|17|R2|0000"));
    EXPECT_EQ(righe[8], R("QUOTA1  rilievo|S|1|0|0|0|1.5|"));
    EXPECT_EQ(righe[9], R("|P2||101.000|201.000|11.500"));
}

TEST_F(StampaArchiviTest, PuntiRifiutati) {
    PuntiDueModelli();
    // An empty model column.
    QStringList vuoto{"QUOTA", " "};
    // One blank name is enough to refuse the whole request, even though QUOTA beside it is valid.
    EXPECT_EQ(StampaArchivioPunti(0, "ESEMPIO", &vuoto, 0), 3);
    EXPECT_EQ(Testi().last(),
              "Attenzione: impossibile accedere ad uno degli strati/modelli specificati");
    // A column the table lacks: the reason, nothing printed.
    QStringList mancante{"QUOTA7"};
    EXPECT_EQ(StampaArchivioPunti(0, "ESEMPIO", &mancante, 0), 4);
    EXPECT_TRUE(Testi().last().startsWith(
        "Attenzione: si è verificato un errore durante la lettura dei dati!\n("));
    EXPECT_TRUE(Testi().last().contains("QUOTA7"));
    // The table held by another.
    Tabella altro;
    // Stays open until the test ends, so the listing cannot get hold of the points table.
    ASSERT_TRUE(altro.Apri(Lavori("ESEMPIO.vew")));
    EXPECT_EQ(StampaArchivioPunti(0, "ESEMPIO", nullptr, 0), 1);
    EXPECT_EQ(Testi().last(), "Attenzione: impossibile aprire il lavoro ESEMPIO");
    // Covers all three refusals above: none of them sent anything to the printer.
    EXPECT_TRUE(Ui.StampeTesto.isEmpty());
}

TEST_F(StampaArchiviTest, TriangoloCompletoVerificabileAMano) {
    TriangoliDueModelli();
    QStringList modelli{"QUOTA1"};
    ASSERT_EQ(StampaArchivioTriangoli(0, "ESEMPIO", &modelli, 2, 0), 0);
    // With 28 column lines after the count, the title falls at index 29 and the only triangle at
    // 31.
    const QStringList righe = Stampate();
    EXPECT_EQ(righe[0], R("|S|28"));
    EXPECT_EQ(righe[1], R("|C|1|N_T|9|S|0000"));
    EXPECT_EQ(righe[2], R("|C|2|V_A|8|S|0000"));
    EXPECT_EQ(righe[5], R("|X|5|X_A|17|R4|0000"));
    EXPECT_EQ(righe[7], R("|C|7|Z_A|12|R3|0000"));
    EXPECT_EQ(righe[14], R("|X|14|LP_AB|12|R4|0000"));
    EXPECT_EQ(righe[17], R("|X|17|P|15|R4|0000"));
    EXPECT_EQ(righe[23], R("|X|23|ERONE_P|90|S|0000"));
    EXPECT_EQ(righe[26], R("|C|26|AREA_P|20|R5|0000"));
    EXPECT_EQ(righe[28], R("|C|28|S_M|12|S|0000"));
    // The row starts with a separator, so celle[0] is empty and celle[n] belongs to column n;
    // hence 29 cells for 28 columns.
    const QStringList celle = righe[31].split(u'§');
    ASSERT_EQ(celle.size(), 29) << righe[31].toStdString();
    EXPECT_EQ(celle.mid(1, 4), (QStringList{"1", "A", "B", "C"}));
    // Sides AB 3, BC 5 and CA 4 give the perimeter 12. The lengths then repeat because all three
    // points lie at height 0, where inclined and plane measures agree. The right angle at A makes
    // the height over AB equal to CA, 4.
    EXPECT_EQ(celle.mid(14, 9), (QStringList{"3", "5", "4", "12", "3", "5", "4", "4", "4"}));
    // Half the perimeter is 6, and 6*3*1*2 = 36, whose root 6 matches base by height, 3*4/2.
    EXPECT_EQ(celle[23], "6.0000*(6.0000-3.0000)*(6.0000-5.0000)*(6.0000-4.0000)");
    EXPECT_EQ(celle[24], "(3.0000*4.0000)/2");
    EXPECT_EQ(celle[26], "6.000000");
    EXPECT_EQ(celle[28], "QUOTA1");
    EXPECT_EQ(righe.last(), R("Totale area: 6.00000 - Totale area inclinata: 6.00000|D|1|0|1|0|1"));
}

TEST_F(StampaArchiviTest, LatoABNulloLasciaVuoteAltezzeEProdotti) {
    // A and B coincide at (1, 1, 5) and C is at (4, 5, 5), so AB is 0 and the other two sides are
    // 5. A height over AB would need a division by zero, so the heights and the products built on
    // them stay empty, while Heron's formula is still written, with half perimeter 5.
    const double vertici[9] = {1, 1, 5, 1, 1, 5, 4, 5, 5};
    const QStringList celle = CelleCalcoloTriangolo(vertici, 0, 0, 3);
    ASSERT_EQ(celle.size(), 21);
    // These 21 cells are columns 5 to 25 of the complete row, so index 9 here is the side AB found
    // in cell 14 there.
    EXPECT_EQ(celle[9], "0");
    EXPECT_EQ(celle[16], "");
    EXPECT_EQ(celle[17], "");
    EXPECT_EQ(celle[18], "5.000*(5.000-0.000)*(5.000-5.000)*(5.000-5.000)");
    EXPECT_EQ(celle[19], "");
    EXPECT_EQ(celle[20], "");
}

TEST_F(StampaArchiviTest, TriangoliRidottiTuttiOUnModello) {
    TriangoliDueModelli();
    // Every model, not grouped: seven columns, the model's name in each row, no total.
    SceltaTriangoli = {true, QString(), false, false};
    ASSERT_EQ(StampaArchivioTriangoli(1, "ESEMPIO", nullptr, 1, 1), 0);
    QStringList righe = Stampate();
    EXPECT_EQ(righe[0], R("|S|7"));
    EXPECT_EQ(righe[7], R("|C|7|Strato/Modello|12|S|0000"));
    EXPECT_EQ(righe.mid(8),
              RigheProva({"Stampa archivio dei triangoli del lavoro ESEMPIO|C|1|0|1|0|1.5",
                          QString(36, ' '), "|1|A|B|C|6.000000|6.000000|QUOTA1",
                          "|2|B|D|C|6.000000|6.000000|QUOTA2"}));
    // One model: grouped, six columns, one heading and its total.
    SceltaTriangoli = {false, "QUOTA2", false, false};
    QStringList modelli;
    // The empty list is filled with the model chosen in the dialog. In the rows below the triangle
    // keeps number 2, its position in the table, though it is the only one printed.
    ASSERT_EQ(StampaArchivioTriangoli(1, "ESEMPIO", &modelli, 1, 1), 0);
    EXPECT_EQ(modelli, QStringList{"QUOTA2"});
    righe = Stampate();
    EXPECT_EQ(righe[0], R("|S|6"));
    EXPECT_EQ(
        righe.mid(7),
        RigheProva({"Stampa archivio dei triangoli del lavoro ESEMPIO|C|1|0|1|0|1.5",
                    QString(36, ' '), "Triangoli relativi allo strato/modello QUOTA2|S|0|0|0|0|1",
                    "|2|B|D|C|6.000000|6.000000", QString(33, ' '),
                    "Totale area: 6.00000 - Totale area inclinata: 6.00000|D|1|0|1|0|1",
                    QString(33, ' ')}));
    // Cancelled.
    ServiziRilievo.DialogoStampaTriangoli.Registra(Annulla);
    // A cancelled dialog gives 2, distinct from the codes of the refusals.
    EXPECT_EQ(StampaArchivioTriangoli(1, "ESEMPIO", nullptr, 1, 1), 2);
}

TEST_F(StampaArchiviTest, ErroriDelControlloPrimaDelDialogo) {
    TriangoliDueModelli();
    // Z is not among the points of the job, so the check has an error to report.
    ScriviTriangoliProva(Lavori("ESEMPIO.vet"), {{"A", "B", "Z"}});
    SceltaTriangoli = {true, QString(), false, false};
    // The errors are shown but do not stop the listing: it still returns 0 and prints once.
    ASSERT_EQ(StampaArchivioTriangoli(1, "ESEMPIO", nullptr, 1, 1), 0);
    ASSERT_EQ(Ui.FinestreTesto.size(), 1);
    // The dialog already found one window open, which proves that the errors are shown before the
    // user is asked to choose.
    EXPECT_EQ(FinestreAlDialogo, 1);
    EXPECT_EQ(Ui.FinestreTesto[0].Chiave, "TRIERRORS_ESEMPIO");
    EXPECT_EQ(Ui.FinestreTesto[0].Titolo, "Attenzione: sono stati rilevati i seguenti errori");
    EXPECT_EQ(Ui.StampeTesto.size(), 1);
}

TEST_F(StampaArchiviTest, ContorniEDiscontinuita) {
    TriangoliDueModelli();
    ScriviLineeProva(Lavori("ESEMPIO.vec"),
                     {{"A", "B", "C"}, {"B", "C", "c"}, {"C", "A", "D", "QUOTA2"}});
    // Every model, not grouped: four columns, rows in table order; "c" is a boundary too.
    ASSERT_EQ(StampaArchivioContDisc(0, "ESEMPIO", nullptr, 0), 0);
    QStringList righe = Stampate();
    EXPECT_EQ(righe.mid(0, 5),
              RigheProva({"|S|4", "|C|1|Punto A|10|S|0000", "|C|2|Punto B|10|S|0000",
                          "|C|3|Cont/Disc|20|C|0000", "|C|4|Strato/Modello|10|S|0000"}));
    EXPECT_EQ(righe.mid(7), RigheProva({"|A|B|Contorno|QUOTA1", "|B|C|Contorno|QUOTA1",
                                        "|C|A|Discontinuità|QUOTA2"}));
    // One model from the dialog: grouped, three columns.
    SceltaTriangoli = {false, "QUOTA2", true, false};
    // Grouping moves the model's name from its column to a heading. Unlike the triangles, the
    // group closes with a blank line and no total.
    ASSERT_EQ(StampaArchivioContDisc(1, "ESEMPIO", nullptr, 0), 0);
    righe = Stampate();
    EXPECT_EQ(righe[0], R("|S|3"));
    EXPECT_EQ(
        righe.mid(4),
        RigheProva({"Stampa archivio dei contorni-discontinuità del lavoro ESEMPIO|C|1|0|1|0|1.5",
                    QString(36, ' '),
                    "Contorni-Discontinuità relativi allo strato/modello QUOTA2|S|0|0|0|0|1",
                    "|C|A|Discontinuità", QString(33, ' ')}));
}
