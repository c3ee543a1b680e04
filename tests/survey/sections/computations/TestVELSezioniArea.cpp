// The areas of small sections into AREA_SEZ.TMP, read back by python3-dbfread: the
// trapezoids by hand, before and after the crossings are added; the reference elevation by
// hand; both methods' cut and fill against the areas shapely gives for the regions under
// each profile; the refusals, which write nothing and whose message the computations
// return to their commands; the lines of the text file and of the printed report; and the
// report written as texts into the drawing.
#include "survey/sections/computations/VELSezioniArea.h"

#include "survey/sections/TabelleSezioni.h"
#include "survey/sections/computations/VELSezioniCalcola.h"
#include "survey/sections/drawing/VELSezioniAreaDisegno.h"

#include "foundation/CADGlobali.h"
#include "foundation/stringhe.h"
#include "platform/FileIni.h"
#include "support/Ambiente.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

namespace {

// Written into a row where a model has no elevation. Comparing with it by plain `!=` works because
// the same constant is copied unchanged into the test rows.
constexpr double U = QuotaSconosciuta;

// A profile as (progressive distance, elevation) pairs.
using Profilo = std::vector<std::pair<double, double>>;

// Each test writes section CAVA_001, runs a computation that refills the single work table
// FileAreaSezione(), then reads that table back. Every run replaces the previous one's rows, so a
// test that needs earlier figures has to keep them before calling again.
class AreaSezioneTest : public TestConSezioni {
  protected:
    void SetUp() override {
        TestConSezioni::SetUp();
        IscriviLavoroInArchivio();
        // Two models match the two elevation columns that Profili writes for each section.
        Modelli(2);
        StatoCAD.PrecisioneCoordinate = 4;
    }

    // Section `nome` along East (North 0) with DPROG = EST: (distance, model 1, model 2).
    static void Profili(const QString& nome,
                        const std::vector<std::tuple<double, double, double>>& righe) {
        // The distance goes in both as East and as progressive distance, so a strip between rows
        // at 10 and 20 is 10 wide whichever of the two is measured.
        std::vector<RigaSezioneProva> r;
        for (const auto& [d, q1, q2] : righe)
            r.push_back({QString(), d, 0, d, {q1, q2}});
        ScriviSezione(nome, r, 2);
    }

    // The work table's rows as python3-dbfread reads them, the fields joined by "|".
    static QStringList RigheArea(const QStringList& campi) {
        return RecordUnitiDaFuori(FileAreaSezione(), campi, "|");
    }

    // Cut and fill of the work table's "Totale" row.
    static std::pair<double, double> Totali() {
        // Searches by label instead of by position, because the reference method adds a
        // "Differenza:" row after the total while the trapezoid method ends with it. The match is
        // exact, so it relies on values that arrive without the blanks padding the field in the
        // file. An empty amount converts to 0.
        for (const auto& record : RecordDaFuori(FileAreaSezione()))
            if (record.value("EXP") == "Totale:")
                return {record.value("SCAVO").toDouble(), record.value("RIPORTO").toDouble()};
        // A function that returns a value cannot use the ASSERT macros; the failure is recorded
        // and the caller goes on with two zeros.
        ADD_FAILURE() << "nessuna riga Totale";
        return {};
    }

    // Areas of the regions under each profile down to `fondo` and of their intersection, by
    // shapely (tests/data/aree_poligoni.py).
    std::vector<double> AreeShapely(const Profilo& p1, const Profilo& p2, double fondo) {
        // Closes a profile into a ring: along its points, down to `fondo` at the last distance and
        // back to the first. `fondo` must lie below every elevation or the ring would cross
        // itself; the tests pass 90 with elevations from 98 up. A flat profile at 100 from 0 to 20
        // gives 20 * 10 = 200.
        const auto poligono = [fondo](const Profilo& p) {
            QJsonArray anello;
            for (const auto& [d, z] : p)
                anello.append(QJsonArray{d, z});
            anello.append(QJsonArray{p.back().first, fondo});
            anello.append(QJsonArray{p.front().first, fondo});
            return QJsonObject{{"esterno", anello}};
        };
        const QString file = CartellaProgramma + "profili.json";
        QFile uscita(file);
        EXPECT_TRUE(uscita.open(QIODevice::WriteOnly));
        uscita.write(
            QJsonDocument(QJsonArray{QJsonObject{{"a", poligono(p1)}, {"b", poligono(p2)}}})
                .toJson(QJsonDocument::Compact));
        // Closing flushes the buffered JSON to disk; the script started next could otherwise read
        // a truncated file.
        uscita.close();
        QProcess shapely;
        shapely.start("/usr/bin/python3", {FileDatiTest("aree_poligoni.py"), file});
        EXPECT_TRUE(shapely.waitForFinished(60000));
        EXPECT_EQ(shapely.exitCode(), 0) << shapely.readAllStandardError().toStdString();
        std::vector<double> aree;
        // A script that fails prints too few numbers, which the count below reports.
        for (const QString& valore :
             QString::fromUtf8(shapely.readAllStandardOutput()).split(' ', Qt::SkipEmptyParts))
            aree.push_back(valore.toDouble());
        // In order: area under the first profile, under the second, and common to both. The first
        // less the common is cut, the second less the common is fill, provided both profiles span
        // the same distances. Callers assert the size again before indexing, since this check does
        // not stop them.
        EXPECT_EQ(aree.size(), 3u);
        return aree;
    }

    static QString Trattini(int n) { return QString(n, '-'); }
};

} // namespace

TEST_F(AreaSezioneTest, TrapeziPrimaEDopoGliIncroci) {
    // The second model lies 1 above the first at 0 and 10 and 1 below at 20, so the profiles cross
    // at 15, between two rows.
    Profili("CAVA_001", {{0, 100, 101}, {10, 100, 101}, {20, 100, 99}});
    const QByteArray sezione = ContenutoFile(Sezione("CAVA_001"));
    EXPECT_EQ(CalcolaAreaSezioneTrapezi("CAVA_001", "QUOTA1", "QUOTA2", 0), 0);
    const QStringList campi{"EXP", "SCAVO", "RIPORTO", "AREA"};
    // The order of the fields in the table differs from the order in which `campi` asks for them.
    EXPECT_EQ(CampiDaFuori(FileAreaSezione()),
              (QStringList{"EXP", "AREA", "SCAVO", "RIPORTO", "VOLUME"}));
    // The strip across the crossing nets its fill and cut, filed as fill with 0.000.
    EXPECT_EQ(RigheArea(campi), (QStringList{"S1 [(1.000 + 1.000) / 2] * 10.000||10.000|10.000",
                                             "S2 [(1.000 + -1.000) / 2] * 10.000||0.000|0.000",
                                             Trattini(160) + "|" + Trattini(20) + "|" +
                                                 Trattini(20) + "|" + Trattini(20),
                                             "Totale:|0.000|10.000|10.000"}));
    {
        // The block releases the table before the next computation, which refuses with 10 while
        // the work table is held open.
        Tabella area;
        ASSERT_TRUE(area.Apri(FileAreaSezione()));
        // Record numbers start at 0, so 3 is the total after two strips and the dashes. The label
        // ends three blanks short of the field's 160 characters (150 + 7 + 3); amounts are flush
        // right in 20.
        EXPECT_EQ(area.LeggiGrezzo(3, "EXP"), QByteArray(150, ' ') + "Totale:   ");
        EXPECT_EQ(area.LeggiGrezzo(3, "RIPORTO"), QByteArray(14, ' ') + "10.000");
    }
    // The trapezoid method only reads the section: its bytes must not change.
    EXPECT_EQ(ContenutoFile(Sezione("CAVA_001")), sezione);

    // With the crossing added first, each strip has one sign.
    ASSERT_EQ(CalcolaNuoviPuntiSezione("CAVA_001", "QUOTA1", "QUOTA2", true, false), 0);
    EXPECT_EQ(CalcolaAreaSezioneTrapezi("CAVA_001", "QUOTA1", "QUOTA2", 0), 0);
    // The strip from 10 to 20 is now two of width 5, worth 2.5 of fill and 2.5 of cut. SCAVO holds
    // the cut as a positive amount, while AREA keeps the minus sign, so the total is 12.5 - 2.5 =
    // 10 as before.
    EXPECT_EQ(RigheArea(campi), (QStringList{"S1 [(1.000 + 1.000) / 2] * 10.000||10.000|10.000",
                                             "S2 [(1.000 + 0.000) / 2] * 5.000||2.500|2.500",
                                             "S3 [(0.000 + -1.000) / 2] * 5.000|2.500||-2.500",
                                             Trattini(160) + "|" + Trattini(20) + "|" +
                                                 Trattini(20) + "|" + Trattini(20),
                                             "Totale:|2.500|12.500|10.000"}));
    // The signed total stays; cut and fill are the regions of one profile outside the other.
    const std::vector<double> aree =
        AreeShapely({{0, 100}, {10, 100}, {20, 100}}, {{0, 101}, {10, 101}, {20, 99}}, 90);
    // Down to 90 the areas are 200 and 210, and the common part is 150 up to 15 plus 47.5 beyond
    // it, 197.5. That leaves 2.5 of cut and 12.5 of fill.
    ASSERT_EQ(aree.size(), 3u);
    EXPECT_NEAR(Totali().first, aree[0] - aree[2], 1e-9);
    EXPECT_NEAR(Totali().second, aree[1] - aree[2], 1e-9);
    EXPECT_TRUE(Testi().isEmpty());
}

TEST_F(AreaSezioneTest, RigheSenzaTrapezio) {
    // `Exp` lists the strips alone, without the closing rows. Numbering counts the strips kept, so
    // S1 may start at a later row. With a repeated position the strip starts from the second of
    // the two rows, hence 2.000 and not 1.000. The unknown elevation at 5 is interpolated between
    // 101 and 103 as 102, a difference of 2.
    const struct {
        const char* Caso;
        std::vector<std::tuple<double, double, double>> Righe;
        QStringList Exp;
    } casi[] = {
        // Coinciding profiles and a repeated plan position give no row and no number.
        {"coincidenti",
         {{0, 100, 100}, {10, 100, 100}, {20, 100, 101}},
         {"S1 [(0.000 + 1.000) / 2] * 10.000"}},
        {"stessa posizione",
         {{0, 100, 101}, {0, 100, 102}, {10, 100, 101}},
         {"S1 [(2.000 + 1.000) / 2] * 10.000"}},
        // A row with one model unknown takes that model's elevation along its profile.
        {"quota sconosciuta",
         {{0, 100, 101}, {5, 100, U}, {10, 100, 103}},
         {"S1 [(1.000 + 2.000) / 2] * 5.000", "S2 [(2.000 + 3.000) / 2] * 5.000"}},
        // Only the common stretch counts.
        {"estensioni diverse",
         {{0, 100, U}, {10, 100, 101}, {20, 100, 101}, {30, U, 105}},
         {"S1 [(1.000 + 1.000) / 2] * 10.000"}},
        // No pair passes: the dashes and a total of zeros.
        {"nessun trapezio", {{0, 100, 100}}, {}},
    };
    for (const auto& caso : casi) {
        Profili("CAVA_001", caso.Righe);
        ASSERT_EQ(CalcolaAreaSezioneTrapezi("CAVA_001", "QUOTA1", "QUOTA2", 0), 0) << caso.Caso;
        const QStringList exp = RigheArea({"EXP"});
        // Drops the dashes and the total, which close the table in every case. With no strip those
        // two rows are all there is, and the remainder is an empty list.
        EXPECT_EQ(exp.mid(0, exp.size() - 2), caso.Exp) << caso.Caso;
        EXPECT_EQ(exp.last(), "Totale:") << caso.Caso;
    }
    // Reads what the last pass of the loop left, so the case without trapezoids has to stay last
    // in the list.
    EXPECT_EQ(RigheArea({"SCAVO", "RIPORTO", "AREA"}).last(), "0.000|0.000|0.000");
}

TEST_F(AreaSezioneTest, RigheNoteInUnSoloModello) {
    // A pyramid (second model) on uneven ground, as the cutter writes it: the pyramid's break
    // points are rows known in the second model only, the ground's in the first only.
    const std::vector<std::tuple<double, double, double>> righe{
        {0, 100, 100}, {5, U, 100},  {10, 99.5, U}, {20, 100, 106},
        {30, 99.8, U}, {35, U, 100}, {40, 100, 100}};
    Profili("CAVA_001", righe);
    const QByteArray sezione = ContenutoFile(Sezione("CAVA_001"));
    ASSERT_EQ(CalcolaAreaSezioneTrapezi("CAVA_001", "QUOTA1", "QUOTA2", 0), 0);
    EXPECT_EQ(ContenutoFile(Sezione("CAVA_001")), sezione);
    // Kept here because the later runs overwrite the work table.
    const auto [scavo, riporto] = Totali();
    Profilo terreno, piramide;
    // Separates the rows into one polyline per model, each with only the points that model knows;
    // shapely then joins them by straight lines, as the computation is expected to interpolate.
    for (const auto& [d, q1, q2] : righe) {
        if (q1 != U)
            terreno.push_back({d, q1});
        if (q2 != U)
            piramide.push_back({d, q2});
    }
    const std::vector<double> aree = AreeShapely(terreno, piramide, 90);
    ASSERT_EQ(aree.size(), 3u);
    // The ground never rises above the pyramid, so the expected cut is zero and the fill carries
    // the check.
    EXPECT_NEAR(scavo, aree[0] - aree[2], 1e-9);
    EXPECT_NEAR(riporto, aree[1] - aree[2], 1e-9);
    // By hand: the pyramid's triangle above 100 (base 30, height 6) and the ground's two
    // dips below it (20 by 0.5 and 20 by 0.2, halved); rows of both models only would give 120.
    EXPECT_NEAR(riporto, 90 + 5 + 2, 1e-9);
    // As the group's areas find it: the section completed first, then the trapezoids.
    ASSERT_EQ(CalcolaNuoviPuntiSezione("CAVA_001", "QUOTA1", "QUOTA2", true, false), 0);
    ASSERT_EQ(CalcolaAreaSezioneTrapezi("CAVA_001", "QUOTA1", "QUOTA2", 0), 0);
    EXPECT_NEAR(Totali().first, scavo, 0.001);
    EXPECT_NEAR(Totali().second, riporto, 0.001);
    // The other method on the same section gives the same area.
    ASSERT_EQ(CalcolaAreaSezioneQuotaRif("CAVA_001", "QUOTA1", "QUOTA2", 0, 90), 0);
    EXPECT_NEAR(Totali().first, scavo, 0.001);
    EXPECT_NEAR(Totali().second, riporto, 0.001);
}

TEST_F(AreaSezioneTest, QuotaDiRiferimento) {
    // Heights are taken from the reference: 102 is 2.000 above 100, giving 20.000 over 10 of
    // width, and 102.000 above 0, giving 1020.000. The cut is 10.000 both ways, and 0 counts as a
    // genuine reference elevation.
    for (double riferimento : {100.0, 0.0}) {
        Profili("CAVA_001", {{0, 102, 101}, {10, 102, 101}});
        EXPECT_EQ(CalcolaAreaSezioneQuotaRif("CAVA_001", "QUOTA1", "QUOTA2", 0, riferimento), 0);
        const QStringList righe = RigheArea({"SN", "EXP", "AREA1", "AREA2", "SCAVO", "RIPORTO"});
        const QString nome1 = LeggiNomeModello("CAVA", "QUOTA1");
        const QString nome2 = LeggiNomeModello("CAVA", "QUOTA2");
        const QString h1 = riferimento == 0 ? "102.000" : "2.000";
        const QString h2 = riferimento == 0 ? "101.000" : "1.000";
        const QString a1 = riferimento == 0 ? "1020.000" : "20.000";
        const QString a2 = riferimento == 0 ? "1010.000" : "10.000";
        // For each piece the table holds a numbered row with the first model's name and its
        // strips, the same for the second model, dashes, then both sums with their difference
        // under cut or fill. An empty row, dashes, the total and the difference close it, ten rows
        // here.
        EXPECT_EQ(righe, (QStringList{"1|" + nome1 + "||||",
                                      QStringLiteral("|[(%1 + %1) / 2] * 10.000|%2|||").arg(h1, a1),
                                      "1|" + nome2 + "||||",
                                      QStringLiteral("|[(%1 + %1) / 2] * 10.000||%2||").arg(h2, a2),
                                      "||" + Trattini(20) + "|" + Trattini(20) + "||",
                                      "||" + a1 + "|" + a2 + "|10.000|", "|||||",
                                      "||||" + Trattini(20) + "|" + Trattini(20),
                                      "|Totale:|||10.000|0.000", "|Differenza:|||10.000|"}))
            << riferimento;
    }
    Tabella area;
    ASSERT_TRUE(area.Apri(FileAreaSezione()));
    EXPECT_EQ(area.LeggiGrezzo(0, "SN"), "    1");
    // 146 blanks, 11 letters and 3 blanks fill the 160 characters, so this label ends in the same
    // column as "Totale:".
    EXPECT_EQ(area.LeggiGrezzo(9, "EXP"), QByteArray(146, ' ') + "Differenza:   ");
}

TEST_F(AreaSezioneTest, ScavoERiportoComeLeAreeDiShapely) {
    // Profiles that cross four times, each known at every row.
    const std::vector<double> d{0, 10, 20, 30, 40, 50};
    // First less second gives -2, 4, -3, 4, -3, -0.5: the sign changes in each of the first four
    // stretches and holds in the last. The first crossing falls at 10 * 2 / 6 = 3.333..., which
    // cannot be stored exactly in three decimals.
    const std::vector<double> z1{100, 104, 98, 103, 101, 99};
    const std::vector<double> z2{102, 100, 101, 99, 104, 99.5};
    std::vector<std::tuple<double, double, double>> righe;
    Profilo p1, p2;
    for (size_t i = 0; i < d.size(); ++i) {
        righe.emplace_back(d[i], z1[i], z2[i]);
        p1.emplace_back(d[i], z1[i]);
        p2.emplace_back(d[i], z2[i]);
    }
    const std::vector<double> aree = AreeShapely(p1, p2, 90);
    ASSERT_EQ(aree.size(), 3u);
    const double scavo = aree[0] - aree[2], riporto = aree[1] - aree[2];
    // By hand the cut is about 47.62 and the fill about 40.12. These floors keep the comparisons
    // below from passing on two empty areas.
    ASSERT_GT(scavo, 10);
    ASSERT_GT(riporto, 10);
    // Crossing rows carry 3 decimals: the areas follow within a few thousandths.
    Profili("CAVA_001", righe);
    ASSERT_EQ(CalcolaNuoviPuntiSezione("CAVA_001", "QUOTA1", "QUOTA2", true, false), 0);
    ASSERT_EQ(CalcolaAreaSezioneTrapezi("CAVA_001", "QUOTA1", "QUOTA2", 0), 0);
    EXPECT_NEAR(Totali().first, scavo, 0.01);
    EXPECT_NEAR(Totali().second, riporto, 0.01);
    // Written again so that the reference method starts from the original rows and has to find the
    // crossings by itself, not from the section completed above.
    Profili("CAVA_001", righe);
    ASSERT_EQ(CalcolaAreaSezioneQuotaRif("CAVA_001", "QUOTA1", "QUOTA2", 0, 90), 0);
    EXPECT_NEAR(Totali().first, scavo, 0.01);
    EXPECT_NEAR(Totali().second, riporto, 0.01);
    // The reference method split the section into one piece per stretch between crossings.
    EXPECT_EQ(ColonnaDaFuori(FileAreaSezione(), "SN").count("1"), 2);
    EXPECT_EQ(ColonnaDaFuori(FileAreaSezione(), "SN").count("5"), 2);
    EXPECT_EQ(ColonnaDaFuori(FileAreaSezione(), "SN").count("6"), 0);
}

TEST_F(AreaSezioneTest, IRifiutiNonScrivonoNulla) {
    Profili("CAVA_001", {{0, 100, 101}, {10, 100, 101}});
    ASSERT_EQ(CalcolaAreaSezioneTrapezi("CAVA_001", "QUOTA1", "QUOTA2", 0), 0);
    // A valid table from an accepted run; every refusal must leave exactly these bytes.
    const QByteArray area = ContenutoFile(FileAreaSezione());
    // The two flags make the test itself hold the section or the work table open, which is how the
    // opening is made to fail. A model name of one blank counts as missing. In the case for 9 each
    // model is known at one row only, at 0 and at 10, so there is no common stretch.
    const struct {
        std::vector<std::tuple<double, double, double>> Righe;
        QString Modello1, Modello2;
        bool SezioneOccupata, AreaOccupata;
        int Esito;
        QString Messaggio;
    } casi[] = {
        {{{0, 100, 101}},
         "",
         "QUOTA2",
         false,
         false,
         2,
         "Attenzione: il primo strato/modello non esiste"},
        {{{0, 100, 101}},
         "QUOTA1",
         " ",
         false,
         false,
         3,
         "Attenzione: il secondo strato/modello non esiste"},
        {{{0, 100, 101}},
         "QUOTA1",
         "QUOTA2",
         true,
         false,
         4,
         "Attenzione: impossibile aprire la sezione"},
        {{{0, U, 101}},
         "QUOTA1",
         "QUOTA2",
         false,
         false,
         5,
         "Attenzione: lo strato/modello QUOTA1 non contiene quote conosciute"},
        {{{0, 100, U}},
         "QUOTA1",
         "QUOTA2",
         false,
         false,
         6,
         "Attenzione: lo strato/modello QUOTA2 non contiene quote conosciute"},
        {{{0, 100, U}, {10, U, 101}},
         "QUOTA1",
         "QUOTA2",
         false,
         false,
         9,
         "Attenzione: gli strati/modelli QUOTA1 e QUOTA2 non hanno punti in comune"},
        {{{0, 100, 101}, {10, 100, 101}},
         "QUOTA1",
         "QUOTA2",
         false,
         true,
         10,
         "Attenzione: impossibile continuare"},
    };
    for (const auto& caso : casi)
        for (int metodo : {1, 2}) {
            // Rewritten for each method, since a run may have completed the section with new rows.
            Profili("CAVA_001", caso.Righe);
            const QByteArray sezione = ContenutoFile(Sezione("CAVA_001"));
            Ui.Messaggi.clear();
            // Declared outside the conditions so that the hold on the file lasts through the call.
            Tabella occupata, areaOccupata;
            if (caso.SezioneOccupata) {
                ASSERT_TRUE(occupata.Apri(Sezione("CAVA_001")));
            }
            if (caso.AreaOccupata) {
                ASSERT_TRUE(areaOccupata.Apri(FileAreaSezione()));
            }
            const int esito =
                metodo == 1
                    ? CalcolaAreaSezioneTrapezi("CAVA_001", caso.Modello1, caso.Modello2, 1)
                    : CalcolaAreaSezioneQuotaRif("CAVA_001", caso.Modello1, caso.Modello2, 1, 0);
            // Both are released before the files are read for comparison and before the second
            // round opens them again.
            occupata.Abbandona();
            areaOccupata.Abbandona();
            const std::string nome =
                caso.Messaggio.toStdString() + " metodo " + std::to_string(metodo);
            EXPECT_EQ(esito, caso.Esito) << nome;
            // One message, also when the reference method's completion met the fault first.
            EXPECT_EQ(Testi(), QStringList{caso.Messaggio}) << nome;
            EXPECT_EQ(ContenutoFile(FileAreaSezione()), area) << nome;
            // With 10 the failure comes at the work table, when the reference method may already
            // have completed the section, so its bytes are left out of the comparison.
            if (caso.Esito != 10) {
                EXPECT_EQ(ContenutoFile(Sezione("CAVA_001")), sezione) << nome;
            }

            // The computation alone returns that message for its command and shows nothing.
            Ui.Messaggi.clear();
            if (caso.SezioneOccupata) {
                ASSERT_TRUE(occupata.Apri(Sezione("CAVA_001")));
            }
            if (caso.AreaOccupata) {
                ASSERT_TRUE(areaOccupata.Apri(FileAreaSezione()));
            }
            // The commands above took the names as typed; these functions are given them trimmed,
            // so the single blank arrives as an empty name.
            const QString campo1 = caso.Modello1.trimmed(), campo2 = caso.Modello2.trimmed();
            const RisultatoArea risultato =
                metodo == 1 ? TabellaAreaTrapezi("CAVA_001", campo1, campo2)
                            : TabellaAreaQuotaRif("CAVA_001", campo1, campo2, 0);
            occupata.Abbandona();
            areaOccupata.Abbandona();
            EXPECT_EQ(risultato.Esito, caso.Esito) << nome;
            EXPECT_EQ(risultato.Avviso.Testo, caso.Messaggio) << nome;
            EXPECT_EQ(risultato.Avviso.Flag, MB_OK | MB_ICONWARNING) << nome;
            EXPECT_TRUE(Testi().isEmpty()) << nome;
            EXPECT_EQ(ContenutoFile(FileAreaSezione()), area) << nome;
        }
    // No dialog installed: the menu's call is cancelled.
    EXPECT_EQ(CalcolaAreaSezioneTrapezi({}, {}, {}, 1), 1);
    EXPECT_EQ(CalcolaAreaSezioneQuotaRif({}, {}, {}, 1, 0), 1);
}

TEST_F(AreaSezioneTest, RigheDelFileEDellaStampa) {
    Profili("CAVA_001", {{0, 100, 101}, {10, 100, 101}, {20, 100, 99}});
    ASSERT_EQ(CalcolaAreaSezioneTrapezi("CAVA_001", "QUOTA1", "QUOTA2", 0), 0);
    {
        // The block lets go of the table before the reference method below refills it.
        Tabella area;
        ASSERT_TRUE(area.Apri(FileAreaSezione()));
        const QStringList file = RigheFileArea(area, "CAVA_001", "CAVA", "Terreno", "Progetto");
        // Two titles, two blank lines, the heading and the line under it make six; the table's
        // four rows follow at 6 to 9.
        ASSERT_EQ(file.size(), 10);
        EXPECT_EQ(file[0], CentraTesto("Sezione CAVA_001 del lavoro CAVA", 80, ' '));
        // The title is 32 characters long, so centring it in 80 leaves (80 - 32) / 2 = 24 blanks
        // before it.
        EXPECT_EQ(file[0].indexOf("Sezione"), 24);
        EXPECT_EQ(file[1], CentraTesto("Calcolo area tra Terreno e Progetto", 80, ' '));
        EXPECT_EQ(file.mid(2, 2), (QStringList{"     ", "     "}));
        // Headings follow the widths of the fields, 160 and 20, so that they stand over the
        // amounts.
        EXPECT_EQ(file[4], CentraTesto("Calcolo", 160, ' ') + QString("Scavo").rightJustified(20) +
                               QString("Riporto").rightJustified(20) +
                               QString("Area  ").rightJustified(20));
        EXPECT_EQ(file[6], QString("S1 [(1.000 + 1.000) / 2] * 10.000").leftJustified(160) +
                               QString(20, ' ') + QString("10.000").rightJustified(20) +
                               QString("10.000").rightJustified(20));
        // The 18 blanks are the 3 left after the label in its 160 characters and the 15 that push
        // "0.000" to the right of its 20.
        EXPECT_EQ(file[9], QString(150, ' ') + "Totale:" + QString(18, ' ') + "0.000" +
                               QString(14, ' ') + "10.000" + QString(14, ' ') + "10.000");

        const QStringList carta = RigheStampaArea(area, "CAVA_001", "CAVA", "Terreno", "Progetto");
        // The first line carries the number of columns, 4, and one line per column follows with
        // its heading and width. Two titles and two blank lines come next, so the table's rows
        // start at 9 and the total, the fourth, is at 12.
        EXPECT_EQ(carta.mid(0, 10),
                  (QStringList{"§S§4§", "§C§1§Calcolo§160§S§0000§", "§C§2§Scavo§20§D§0000§",
                               "§C§3§Riporto§20§D§0000§", "§C§4§Area§20§D§0000§",
                               "Sezione CAVA_001 del lavoro CAVA§C§1§0§0§0§1.5§",
                               "Calcolo area tra Terreno e Progetto§C§1§0§0§0§1.3§", "     ",
                               "     ", "§S1 [(1.000 + 1.000) / 2] * 10.000§§10.000§10.000"}));
        EXPECT_EQ(carta[12], "§Totale:§0.000§10.000§10.000");
        EXPECT_EQ(carta.size(), 13);
    }
    Profili("CAVA_001", {{0, 102, 101}, {10, 102, 101}});
    ASSERT_EQ(CalcolaAreaSezioneQuotaRif("CAVA_001", "QUOTA1", "QUOTA2", 0, 100), 0);
    Tabella area;
    ASSERT_TRUE(area.Apri(FileAreaSezione()));
    const QStringList file = RigheFileArea(area, "CAVA_001", "CAVA", "Terreno", "Progetto");
    // The calculation heading spans 165 characters, the 5 of SN and the 160 of EXP. The two area
    // columns are headed with the names passed in the call.
    EXPECT_EQ(file[4], CentraTesto("Calcolo", 165, ' ') + QString("Terreno").rightJustified(20) +
                           QString("Progetto").rightJustified(20) +
                           QString("Scavo").rightJustified(20) +
                           QString("Riporto").rightJustified(20));
    // The rows carry the names the computation wrote.
    const QString nome1 = LeggiNomeModello("CAVA", "QUOTA1");
    // The number right-aligned in five characters, a blank, the name, and four empty amounts of
    // 20.
    EXPECT_EQ(file[6], "    1 " + nome1.leftJustified(160) + QString(80, ' '));
    const QStringList carta = RigheStampaArea(area, "CAVA_001", "CAVA", "Terreno", "Progetto");
    EXPECT_EQ(carta.mid(0, 6), (QStringList{"§S§5§", "§C§1§Calcolo§165§S§0000§",
                                            "§C§2§Terreno§20§D§0000§", "§C§3§Progetto§20§D§0000§",
                                            "§C§4§Scavo§20§D§0000§", "§C§5§Riporto§20§D§0000§"}));
    // With five columns the layout takes one line more and a single blank line follows the titles,
    // so the table's rows still start at 9.
    EXPECT_EQ(carta[8], "     ");
    // SN and EXP share the first cell; the four amounts after it are empty.
    EXPECT_EQ(carta[9], "§1 " + nome1 + "§§§§");
    // The empty row after the piece prints as six blanks.
    EXPECT_EQ(carta[9 + 6], "      ");
}

TEST_F(AreaSezioneTest, LaRelazioneNelDisegno) {
    Profili("CAVA_001", {{0, 100, 101}, {10, 100, 101}, {20, 100, 99}});
    ASSERT_EQ(CalcolaAreaSezioneTrapezi("CAVA_001", "QUOTA1", "QUOTA2", 0), 0);
    FileIni ini(FileImpostazioniRilievo());
    ini.ScriviTesto("SEZIONI_CALCOLA", "NomeSez", "CAVA_001");
    ini.ScriviTesto("SEZIONI_CALCOLA", "Q1", "QUOTA1");
    // Not a field name, unlike Q1: the title below shows it as it is, whereas QUOTA1 is replaced
    // by the name of its model.
    ini.ScriviTesto("SEZIONI_CALCOLA", "Q2", "Progetto");
    // Height and line step follow the scale, so halving 1000 to 500 halves both. HTesto and Dist
    // are not written here.
    const struct {
        int Scala;
        double Altezza, Passo;
    } casi[] = {{1000, 1.8, 2.5}, {500, 0.9, 1.25}};
    for (const auto& caso : casi) {
        // Emptied on each pass, so that the count and the positions below concern one report only.
        StatoCAD.ListaEntita.clear();
        ini.ScriviIntero("SEZIONI_CALCOLA", "Scala", caso.Scala);
        double xFine = 0, yFine = 0;
        DisegnaRelazioneAreaSezione(100, 200, xFine, yFine);
        const ListaInfoEntita& lista = StatoCAD.ListaEntita;
        // Two titles and the heading, then the table's two strips, dashes and total. Blank lines
        // move the position down without leaving an entity.
        ASSERT_EQ(lista.size(), 3u + 4u) << caso.Scala;
        const double d = caso.Passo;
        // Baselines counted in steps below the starting height of 200; steps 3, 4 and 6 are lines
        // with no text. At 1:1000 the step is 2.5, so the first text is at 197.5 and the last at
        // 175.
        const std::vector<double> basi{200 - d,     200 - 2 * d, 200 - 5 * d, 200 - 7 * d,
                                       200 - 8 * d, 200 - 9 * d, 200 - 10 * d};
        for (size_t i = 0; i < lista.size(); ++i) {
            const InfoEntita& t = *lista[i];
            EXPECT_EQ(t.Tipo, 'T');
            EXPECT_EQ(t.Stato, '*');
            EXPECT_EQ(t.Operazione, 0);
            EXPECT_DOUBLE_EQ(t.X1, 100);
            EXPECT_NEAR(t.Y1, basi[i], 1e-9) << caso.Scala << " riga " << i;
            EXPECT_NEAR(t.Y2 - t.Y1, caso.Altezza, 1e-9);
        }
        EXPECT_EQ(lista[0]->Testo, CentraTesto("Sezione CAVA_001 del lavoro CAVA", 80, ' '));
        EXPECT_EQ(
            lista[1]->Testo,
            CentraTesto("Calcolo area tra " + LeggiNomeModello("CAVA", "QUOTA1") + " e Progetto",
                        80, ' '));
        // Here "Area" is flush right, without the two blanks that follow it in the text file's
        // heading.
        EXPECT_EQ(lista[2]->Testo,
                  CentraTesto("Calcolo", 160, ' ') + QString("Scavo").rightJustified(20) +
                      QString("Riporto").rightJustified(20) + QString("Area").rightJustified(20));
        EXPECT_TRUE(lista[3]->Testo.startsWith("S1 [(1.000 + 1.000) / 2] * 10.000"));
        // The returned height is one step below the last line, 172.5 at 1:1000, where further
        // drawing can go on.
        EXPECT_NEAR(yFine, 200 - 11 * d, 1e-9);
        EXPECT_GT(xFine, 100);
    }
    EXPECT_TRUE(Testi().isEmpty());

    // Sizes the report cannot use, and no work table: nothing is drawn.
    const struct {
        const char *Chiave, *Valore;
        QString Messaggio;
    } rifiuti[] = {
        {"HTesto", "0", "L'altezza testo non è corretta"},
        {"Dist", "-2", "La distanza tra le righe non è corretta"},
        {"Scala", "0", "Attenzione: la scala dei testi non è corretta"},
    };
    for (const auto& r : rifiuti) {
        // Clears the value refused in the previous pass, so that only the key under test is wrong.
        // The section name goes too, yet the message expected is still the one about the size.
        FileIni(FileImpostazioniRilievo()).EliminaSezione("SEZIONI_CALCOLA");
        FileIni(FileImpostazioniRilievo()).ScriviTesto("SEZIONI_CALCOLA", r.Chiave, r.Valore);
        StatoCAD.ListaEntita.clear();
        Ui.Messaggi.clear();
        // Starting from -1, a value no successful drawing from (100, 200) would return here, shows
        // that a refusal leaves the outputs untouched.
        double xFine = -1, yFine = -1;
        DisegnaRelazioneAreaSezione(100, 200, xFine, yFine);
        EXPECT_EQ(Testi(), QStringList{r.Messaggio});
        EXPECT_TRUE(StatoCAD.ListaEntita.empty());
        EXPECT_EQ(xFine, -1);
    }
    // Removes the zero scale left by the last case; its message would otherwise come up in place
    // of the one for the missing table.
    FileIni(FileImpostazioniRilievo()).EliminaSezione("SEZIONI_CALCOLA");
    ASSERT_TRUE(QFile::remove(FileAreaSezione()));
    Ui.Messaggi.clear();
    double xFine = -1, yFine = -1;
    DisegnaRelazioneAreaSezione(100, 200, xFine, yFine);
    EXPECT_EQ(Testi(), QStringList{"Attenzione: errore durante la generazione del dxf"});
    EXPECT_TRUE(StatoCAD.ListaEntita.empty());
    EXPECT_EQ(yFine, -1);
}
