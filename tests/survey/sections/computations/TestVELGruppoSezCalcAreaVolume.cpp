// Areas and volumes of the section group between two models: the strips by hand, small
// groups made here and read back by python3-dbfread (the register, the work table), the
// areas of random profiles against shapely, the refusals that leave the register as it was,
// the area mode, and the reports (text file, paper, drawing).
#include "survey/base/VELServiziRichiesti.h"
#include "survey/sections/computations/VELGruppoSezCalcAreaVolume.h"

#include "survey/sections/TabelleSezioni.h"
#include "survey/sections/computations/VELSezioniArea.h"
#include "survey/sections/group/VELGruppoSezRelazioni.h"

#include "foundation/CADGlobali.h"
#include "foundation/stringhe.h"
#include "platform/FileIni.h"
#include "support/Ambiente.h"
#include "survey/jobs/VELFunzioni.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRandomGenerator>

namespace {

// What the scripted dialog hands back as the user's choice. It is a global, so a test changes it
// between two computations and the next call sees the change.
ImpostazioniGruppoSezCalcola SceltaProva;
// Plays the options dialog, and true stands for a confirmed one. The mode number is ignored, so
// areas and volumes run with the same choice.
bool DialogoProva(int, ImpostazioniGruppoSezCalcola& scelta) {
    scelta = SceltaProva;
    return true;
}

// A section's rows along East: (East, model 1, model 2); North 0, DPROG = East.
using RigheProfilo = std::vector<std::tuple<double, double, double>>;

// A test writes the sections with Profili, then the register with RegistroDistanze, runs the
// computation and compares what is on disk. The register may name a section that has no file:
// nothing here checks it, and one test relies on that.
class GruppoSezTest : public TestConSezioni {
  protected:
    // The base class must run first. The two models have to be in the job before any test picks
    // QUOTA1 and QUOTA2 for the computation.
    void SetUp() override {
        TestConSezioni::SetUp();
        IscriviLavoroInArchivio();
        Modelli(2);
        // The tests look for this same 4 after good runs and after failed ones: the computation
        // has to leave the precision as it found it.
        StatoCAD.PrecisioneCoordinate = 4;
        StatoCAD.CartellaTesti = CartellaProgramma + "Testi/";
        ASSERT_TRUE(QDir().mkpath(StatoCAD.CartellaTesti));
        // Cleared for each test because the global outlives the fixture; otherwise the print and
        // drawing flags set by the report test would carry over into the next one.
        SceltaProva = {};
        SceltaProva.Q1 = "QUOTA1";
        SceltaProva.Q2 = "QUOTA2";
        // Registered again for each test, since one of them ends by putting a cancelling dialog in
        // its place.
        ServiziRilievo.DialogoGruppoSezCalcola.Registra(DialogoProva);
    }

    // Writes a section with two model columns from its profile. As DPROG equals East, the strip
    // widths can be read straight from the numbers in a test: points at 0, 10 and 20 make two
    // strips of 10.
    static void Profili(const QString& nome, const RigheProfilo& righe) {
        std::vector<RigaSezioneProva> r;
        for (const auto& [e, q1, q2] : righe)
            r.push_back({QString(), e, 0, e, {q1, q2}});
        ScriviSezione(nome, r, 2);
    }

    // Register rows: the section (without extension) and its DISTANZA.
    static void RegistroDistanze(std::initializer_list<std::pair<QString, double>> righe) {
        // The register is created again on each call, so the rows replace the earlier ones. The
        // loops over cases count on this when they expect exactly two or three records.
        ASSERT_EQ(CreaTabellaDaStruct("GRUPPO_SEZ", File(".veg")), 0);
        Tabella t;
        ASSERT_TRUE(t.Apri(File(".veg")));
        for (const auto& [sezione, distanza] : righe) {
            const int r = t.Aggiungi();
            // The extension is added here, which is why tests pass "CAVA_001" but expect
            // "CAVA_001.vez" in messages and reports.
            ASSERT_TRUE(t.ScriviTesto(r, "SEZIONE", sezione + ".vez"));
            ASSERT_TRUE(t.ScriviReale(r, "DISTANZA", distanza));
            ASSERT_TRUE(t.ScriviTesto(r, "ORIGINE", "**"));
        }
        ASSERT_TRUE(t.Chiudi());
    }

    // Hides the function of the same name in the base class: that one appends rows, this one reads
    // them back.
    static QList<QMap<QString, QString>> Registro() { return RecordDaFuori(File(".veg")); }
    // One string per row of the work table, with the asked fields joined by a bar. A blank field
    // leaves nothing between two bars, so "CAVA_001.vez||40.000" has no distance.
    static QStringList Lavoro(const QStringList& campi) {
        return RecordUnitiDaFuori(FileVolumeGruppoSez(), campi, "|");
    }
    // Files left in the temporary folder with the working copies' extension.
    static QStringList Copie() {
        return QDir(CartellaTemporaneaTabelle())
            .entryList({"*.tmp"}, QDir::Files | QDir::CaseSensitive);
    }
};

} // namespace

// A and B are the signed values at the two ends of a strip and D is its width; positive is fill,
// negative is cut. When the signs differ the strip splits where the line crosses zero. For 3, -1
// and 8 the crossing is at 8 * 3 / 4 = 6, so fill is 3 * 6 / 2 = 9, cut is 1 * 2 / 2 = 1 and the
// net is 8.
TEST_F(GruppoSezTest, VolumeDiUnaStriscia) {
    const struct {
        double A, B, D, Riporto, Scavo, Netto;
    } casi[] = {
        {2, -2, 10, 5, 5, 0},  {0, -2, 10, 0, 10, -10},  {2, 2, -10, 20, 0, -20},
        {2, 2, 10, 20, 0, 20}, {-2, -4, 10, 0, 30, -30}, {0, 0, 10, 0, 0, 0},
        {3, -1, 8, 9, 1, 8},   {-1, 3, 8, 9, 1, 8},      {0, 4, 10, 20, 0, 20},
        {1, -3, 0, 0, 0, 0},
    };
    for (const auto& c : casi) {
        // With a negative width both parts stay positive and only the net changes sign: 2, 2 and
        // -10 give fill 20 and net -20. So net equals fill minus cut only when the width is not
        // negative. A width of 0 gives three zeros, even with ends of opposite sign.
        const VolumeStriscia v = CalcolaVolumeStriscia(c.A, c.B, c.D);
        EXPECT_NEAR(v.Riporto, c.Riporto, 1e-12) << c.A << " " << c.B << " " << c.D;
        EXPECT_NEAR(v.Scavo, c.Scavo, 1e-12) << c.A << " " << c.B << " " << c.D;
        EXPECT_NEAR(v.Netto, c.Netto, 1e-12) << c.A << " " << c.B << " " << c.D;
    }
}

// The first section is 2 m of cut over 20 m, an area of 40. The volume is the mean of the two
// areas times the distance: (40 + 40) / 2 * 10 = 400, then (40 + 20) / 2 * 10 = 300, and (40 + 80)
// / 2 * 10 = 600 for the section twice as long. They are negative because model 2 lies below model
// 1.
TEST_F(GruppoSezTest, DueSezioniNelRegistroENellaTabella) {
    const struct {
        const char* Caso;
        RigheProfilo Seconda;
        double ArScavo2, Volume;
    } casi[] = {
        {"uguali", {{0, 100, 98}, {10, 100, 98}, {20, 100, 98}}, 40, -400},
        {"progetto 99", {{0, 100, 99}, {10, 100, 99}, {20, 100, 99}}, 20, -300},
        // Matched by relative position along their lengths, not by equal distance.
        {"lunghezze 20 e 40", {{0, 100, 98}, {20, 100, 98}, {40, 100, 98}}, 80, -600},
    };
    for (const auto& caso : casi) {
        Profili("CAVA_001", {{0, 100, 98}, {10, 100, 98}, {20, 100, 98}});
        Profili("CAVA_002", caso.Seconda);
        // A distance runs from its own row to the next one. The 7 on the last row has no section
        // to reach, so it must enter no volume and still be in the register afterwards.
        RegistroDistanze({{"CAVA_001", 10}, {"CAVA_002", 7}});
        // Kept byte by byte, because completing a section adds points to it and that must happen
        // on the working copies only.
        const QByteArray sezioni[] = {ContenutoFile(Sezione("CAVA_001")),
                                      ContenutoFile(Sezione("CAVA_002"))};
        Ui.Messaggi.clear();
        // Mode 1 computes the volumes and writes the register; mode 2, used further down, lists
        // the areas of each section and leaves the register alone.
        ASSERT_EQ(CalcolaAreaVolumeGruppoSez(1), GruppoSezEseguito) << caso.Caso;
        EXPECT_TRUE(Testi().isEmpty()) << caso.Caso;
        const auto registro = Registro();
        ASSERT_EQ(registro.size(), 2);
        // AR_SCAVO and SCAVO hold positive amounts, while AREA and VOLUME carry the sign: the same
        // cut reads 40 in one column and -40 in the other.
        EXPECT_EQ(registro[0]["AR_SCAVO"].toDouble(), 40) << caso.Caso;
        EXPECT_EQ(registro[0]["AREA"].toDouble(), -40) << caso.Caso;
        EXPECT_EQ(registro[0]["SCAVO"].toDouble(), -caso.Volume) << caso.Caso;
        EXPECT_EQ(registro[0]["VOLUME"].toDouble(), caso.Volume) << caso.Caso;
        EXPECT_EQ(registro[1]["AR_SCAVO"].toDouble(), caso.ArScavo2) << caso.Caso;
        EXPECT_EQ(registro[1]["AREA"].toDouble(), -caso.ArScavo2) << caso.Caso;
        for (const auto& riga : registro) {
            EXPECT_EQ(riga["VOLUME"].toDouble(),
                      riga["RIPORTO"].toDouble() - riga["SCAVO"].toDouble());
            EXPECT_EQ(riga["AREA"].toDouble(),
                      riga["AR_RIPORTO"].toDouble() - riga["AR_SCAVO"].toDouble());
        }
        // The volume of a pair is written on the row of its first section, so the last row of a
        // register always ends with 0.
        EXPECT_EQ(registro[1]["SCAVO"].toDouble(), 0);
        EXPECT_EQ(registro[1]["VOLUME"].toDouble(), 0);
        EXPECT_EQ(registro[1]["DISTANZA"].toDouble(), 7);
        const QString v = QString::number(-caso.Volume, 'f', 3);
        // Section rows and distance rows alternate: a section row has the name and the areas, the
        // row between two sections has the distance and the volumes. A row of dashes and the total
        // close the table, which makes five rows for two sections.
        EXPECT_EQ(
            Lavoro({"NOMESEZ", "DISTANZA", "AR_SCAVO", "AR_RIP", "VOL_SCAVO", "VOL_RIP"}),
            (QStringList{"CAVA_001.vez||40.000|0.000||", "|10.000|||" + v + "|0.000",
                         "CAVA_002.vez||" + QString::number(caso.ArScavo2, 'f', 3) + "|0.000||",
                         "||||" + QString(20, '-') + "|" + QString(20, '-'),
                         "Totale:||||" + v + "|0.000"}))
            << caso.Caso;
        // The job's sections are not touched and no working copy stays.
        EXPECT_EQ(ContenutoFile(Sezione("CAVA_001")), sezioni[0]);
        EXPECT_EQ(ContenutoFile(Sezione("CAVA_002")), sezioni[1]);
        EXPECT_TRUE(Copie().isEmpty());
        EXPECT_EQ(StatoCAD.PrecisioneCoordinate, 4);
    }
    Tabella lavoro;
    ASSERT_TRUE(lavoro.Apri(FileVolumeGruppoSez()));
    // Read raw because the padding matters to the reports and is lost in the strings above.
    // Numbers are right-aligned in 20 characters (14 blanks and "10.000"), and "Totale:" is
    // right-aligned in the 40 of the name field.
    EXPECT_EQ(lavoro.LeggiGrezzo(3, "VOL_SCAVO"), QByteArray(20, '-'));
    EXPECT_EQ(lavoro.LeggiGrezzo(4, "NOMESEZ"), QByteArray(33, ' ') + "Totale:");
    EXPECT_EQ(lavoro.LeggiGrezzo(1, "DISTANZA"), QByteArray(14, ' ') + "10.000");
}

TEST_F(GruppoSezTest, AreeComeShapelySuProfiliCasuali) {
    // A fixed seed: the same twenty profiles come out on every run, so a failing number p can be
    // reproduced.
    QRandomGenerator caso(54);
    QJsonArray coppie;
    std::vector<std::pair<double, double>> calcolate;
    for (int p = 0; p < 20; ++p) {
        RigheProfilo righe;
        QJsonArray anelloA, anelloB;
        // From 3 to 12 points. The first is at 0 exactly, and the others are shifted by less than
        // 4 from multiples of 5, so East keeps growing and no strip has zero width.
        const int punti = 3 + int(caso.bounded(10));
        for (int i = 0; i < punti; ++i) {
            const double e = std::round((i * 5.0 + (i > 0 ? caso.bounded(4.0) : 0)) * 1000) / 1000;
            const double z1 = std::round((100 + caso.bounded(6.0)) * 1000) / 1000;
            const double z2 = std::round((100 + caso.bounded(6.0)) * 1000) / 1000;
            righe.emplace_back(e, z1, z2);
            anelloA.append(QJsonArray{e, z1});
            anelloB.append(QJsonArray{e, z2});
        }
        // Each profile is closed into a ring down to elevation 90. Both models stay between 100
        // and 106, so the base is below them everywhere, and being common to the two rings it
        // cancels out in the differences.
        for (QJsonArray* anello : {&anelloA, &anelloB}) {
            anello->append(QJsonArray{std::get<0>(righe.back()), 90});
            anello->append(QJsonArray{0, 90});
        }
        coppie.append(QJsonObject{{"a", QJsonObject{{"esterno", anelloA}}},
                                  {"b", QJsonObject{{"esterno", anelloB}}}});
        // The same section twice: its two working copies must not be one file.
        Profili("CAVA_001", righe);
        RegistroDistanze({{"CAVA_001", 10}, {"CAVA_001", 0}});
        ASSERT_EQ(CalcolaAreaVolumeGruppoSez(1), GruppoSezEseguito) << p;
        const auto registro = Registro();
        calcolate.emplace_back(registro[0]["AR_SCAVO"].toDouble(),
                               registro[0]["AR_RIPORTO"].toDouble());
        // The two rows name one section, so their areas must agree to the last digit, and the
        // volume is simply that area times the distance of 10.
        EXPECT_EQ(registro[1]["AR_SCAVO"], registro[0]["AR_SCAVO"]);
        EXPECT_NEAR(registro[0]["VOLUME"].toDouble(), 10 * registro[0]["AREA"].toDouble(), 0.0051);
    }
    const QString file = CartellaProgramma + "profili.json";
    QFile uscita(file);
    ASSERT_TRUE(uscita.open(QIODevice::WriteOnly));
    uscita.write(QJsonDocument(coppie).toJson(QJsonDocument::Compact));
    // Closed before the process starts, so that the script reads the whole text and not just what
    // has already left the buffer.
    uscita.close();
    QProcess shapely;
    shapely.start("/usr/bin/python3", {FileDatiTest("aree_poligoni.py"), file});
    // Also false when python3 cannot be started, so a machine without it fails here and not on the
    // areas.
    ASSERT_TRUE(shapely.waitForFinished(60000));
    const QStringList righe =
        QString::fromUtf8(shapely.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    // One line per pair. A script that stopped halfway would give fewer lines, and the loop below
    // indexes them without looking.
    ASSERT_EQ(righe.size(), 20);
    // The crossings the completion adds are written with 3 decimals: each moves its
    // wedges by up to half a millimetre along the section.
    for (int p = 0; p < 20; ++p) {
        // The area under model 1, the area under model 2 and the area common to both. What model 1
        // has beyond the common part is cut, a - ab; what model 2 has beyond it is fill, b - ab.
        const QStringList aree = righe[p].split(' ');
        const double a = aree[0].toDouble(), b = aree[1].toDouble(), ab = aree[2].toDouble();
        EXPECT_NEAR(calcolate[size_t(p)].first, a - ab, 0.005) << p;
        EXPECT_NEAR(calcolate[size_t(p)].second, b - ab, 0.005) << p;
    }
}

// A distance of 0 on a row (what the section creators write, a longitudinal section placed
// before the cross sections) gives volumes 0 between that section and the next, the areas
// written all the same, the other pairs as before, and one warning naming those rows; a
// negative distance is used as it stands. Three sections of cut 2 m, 2 m and 1 m over 20 m.
TEST_F(GruppoSezTest, DistanzaZeroDaVolumiZeroEScriveLeAree) {
    // Areas 40, 40 and 20 give (40 + 40) / 2 * 10 = 400 for the first pair and (40 + 20) / 2 * 10
    // = 300 for the second. With a distance of -10 the first volume becomes +400.
    const struct {
        const char* Caso;
        double D1, D2;
        double Volume1, Volume2;
        QString Avviso;
    } casi[] = {
        {"distanze impostate", 10, 10, -400, -300, {}},
        {"prima riga", 0, 10, 0, -300, "riga 1 CAVA_001.vez"},
        {"riga di mezzo", 10, 0, -400, 0, "riga 2 CAVA_002.vez"},
        {"entrambe", 0, 0, 0, 0, "riga 1 CAVA_001.vez, riga 2 CAVA_002.vez"},
        {"negativa", -10, 10, 400, -300, {}},
    };
    Profili("CAVA_001", {{0, 100, 98}, {10, 100, 98}, {20, 100, 98}});
    Profili("CAVA_002", {{0, 100, 98}, {10, 100, 98}, {20, 100, 98}});
    Profili("CAVA_003", {{0, 100, 99}, {10, 100, 99}, {20, 100, 99}});
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.Caso);
        // The last row is 0 in every case and the warning never names it, because no volume starts
        // from it.
        RegistroDistanze({{"CAVA_001", caso.D1}, {"CAVA_002", caso.D2}, {"CAVA_003", 0}});
        Ui.Messaggi.clear();
        ASSERT_EQ(CalcolaAreaVolumeGruppoSez(1), GruppoSezEseguito);
        EXPECT_EQ(Testi(), caso.Avviso.isEmpty()
                               ? QStringList()
                               : QStringList{"Attenzione: nelle righe seguenti del gruppo di "
                                             "sezioni la distanza (colonna DISTANZA) è 0, e i "
                                             "volumi tra la loro sezione e la successiva sono "
                                             "0: " +
                                             caso.Avviso});
        const auto registro = Registro();
        ASSERT_EQ(registro.size(), 3);
        const double aree[] = {40, 40, 20}, volumi[] = {caso.Volume1, caso.Volume2, 0};
        for (int r = 0; r < 3; ++r) {
            EXPECT_EQ(registro[r]["AR_SCAVO"].toDouble(), aree[r]) << r;
            EXPECT_EQ(registro[r]["AREA"].toDouble(), -aree[r]) << r;
            EXPECT_EQ(registro[r]["VOLUME"].toDouble(), volumi[r]) << r;
            // The cut stays a positive amount even for the negative distance: there VOLUME is +400
            // and SCAVO is 400, so VOLUME is not RIPORTO minus SCAVO on that row.
            EXPECT_EQ(registro[r]["SCAVO"].toDouble(), std::abs(volumi[r])) << r;
            EXPECT_EQ(registro[r]["RIPORTO"].toDouble(), 0) << r;
        }
        // The total adds the amounts and not the signed volumes: for the negative distance it is
        // 400 + 300 = 700.
        const QString totale =
            QString::number(std::abs(caso.Volume1) + std::abs(caso.Volume2), 'f', 3);
        EXPECT_EQ(Lavoro({"NOMESEZ", "VOL_SCAVO", "VOL_RIP"}).last(),
                  "Totale:|" + totale + "|0.000");
        EXPECT_TRUE(Copie().isEmpty());
    }
}

// With one section there is no pair, so nothing is computed, yet the outcome is still the good
// one. The work table gets a single unnamed row of zero areas, the dashes and a zero total.
TEST_F(GruppoSezTest, UnaSolaSezioneNonScriveIlRegistro) {
    Profili("CAVA_001", {{0, 100, 98}, {10, 100, 98}});
    RegistroDistanze({{"CAVA_001", 10}});
    const QByteArray registro = ContenutoFile(File(".veg"));
    const QByteArray sezione = ContenutoFile(Sezione("CAVA_001"));
    ASSERT_EQ(CalcolaAreaVolumeGruppoSez(1), GruppoSezEseguito);
    EXPECT_EQ(ContenutoFile(File(".veg")), registro);
    EXPECT_EQ(ContenutoFile(Sezione("CAVA_001")), sezione);
    EXPECT_EQ(Lavoro({"NOMESEZ", "AR_SCAVO", "AR_RIP", "VOL_SCAVO", "VOL_RIP"}),
              (QStringList{"|0.000|0.000||", "|||" + QString(20, '-') + "|" + QString(20, '-'),
                           "Totale:|||0.000|0.000"}));
}

// The failure is always in the third section, when the first pair has nothing wrong with it. The
// register must still be unchanged to the byte, so results may be written only after all the pairs
// have succeeded.
TEST_F(GruppoSezTest, UnaCoppiaFallitaLasciaIlRegistro) {
    const struct {
        const char* Caso;
        RigheProfilo Terza;
        int Esito;
        QString Messaggio;
    } casi[] = {
        {"modello sconosciuto",
         {{0, 100, QuotaSconosciuta}, {10, 100, QuotaSconosciuta}},
         GruppoSezNuoviPuntiSeconda,
         "Attenzione: lo strato/modello QUOTA2 non contiene quote conosciute"},
        {"lunghezza nulla",
         {{0, 100, 98}, {0, 100, 97}},
         GruppoSezLunghezzaNulla,
         "Attenzione: la sezione CAVA_003.vez non ha una lunghezza utile"},
    };
    for (const auto& caso : casi) {
        Profili("CAVA_001", {{0, 100, 98}, {10, 100, 98}});
        Profili("CAVA_002", {{0, 100, 98}, {10, 100, 98}});
        Profili("CAVA_003", caso.Terza);
        RegistroDistanze({{"CAVA_001", 10}, {"CAVA_002", 10}, {"CAVA_003", 0}});
        const QByteArray registro = ContenutoFile(File(".veg"));
        Ui.Messaggi.clear();
        EXPECT_EQ(CalcolaAreaVolumeGruppoSez(1), caso.Esito) << caso.Caso;
        EXPECT_EQ(Testi(), QStringList{caso.Messaggio}) << caso.Caso;
        EXPECT_EQ(ContenutoFile(File(".veg")), registro) << caso.Caso;
        EXPECT_TRUE(Copie().isEmpty()) << caso.Caso;
        EXPECT_EQ(StatoCAD.PrecisioneCoordinate, 4) << caso.Caso;
        // A failed run must not leave a partial work table that a report could take for a complete
        // one.
        EXPECT_FALSE(QFile::exists(FileVolumeGruppoSez())) << caso.Caso;
    }
    // A register row whose section file is gone.
    RegistroDistanze({{"CAVA_009", 10}, {"CAVA_001", 0}});
    const QByteArray senzaFile = ContenutoFile(File(".veg"));
    Ui.Messaggi.clear();
    // The missing section is on the first row, hence the outcome for the first of a pair; the
    // third sections above failed as the second of theirs.
    EXPECT_EQ(CalcolaAreaVolumeGruppoSez(1), GruppoSezCopiaPrimaNonAperta);
    EXPECT_EQ(Testi(), QStringList{"Attenzione: impossibile aprire la sezione CAVA_009.vez"});
    EXPECT_EQ(ContenutoFile(File(".veg")), senzaFile);
    RegistroDistanze({{"CAVA_001", 10}, {"CAVA_002", 10}, {"CAVA_003", 0}});
    // Esc between two sections, and Yes: nothing written.
    Profili("CAVA_003", {{0, 100, 98}, {10, 100, 98}});
    const QByteArray intero = ContenutoFile(File(".veg"));
    Ui.Messaggi.clear();
    // The first look at the keyboard finds nothing and the second finds Esc, so the computation is
    // already under way when it asks whether to stop.
    Ui.TastiEsc.enqueue(false);
    Ui.TastiEsc.enqueue(true);
    Ui.Risposte.enqueue(IDYES);
    EXPECT_EQ(CalcolaAreaVolumeGruppoSez(1), GruppoSezInterrotto);
    EXPECT_EQ(Testi(), QStringList{"Terminare l'operazione?"});
    EXPECT_EQ(ContenutoFile(File(".veg")), intero);
    EXPECT_TRUE(Copie().isEmpty());
    // The wait window must be gone after an interruption too. Its maximum of 3 equals the number
    // of register rows, not the number of pairs.
    EXPECT_FALSE(Ui.FinestraAttesa2);
    ASSERT_FALSE(Ui.StoriaAttesa2.isEmpty());
    EXPECT_EQ(Ui.StoriaAttesa2.first().Messaggio, "Elaborazione in corso...");
    EXPECT_EQ(Ui.StoriaAttesa2.first().Massimo, 3);
    // The areas need no distance.
    RegistroDistanze({{"CAVA_001", 10}, {"CAVA_002", 0}, {"CAVA_003", 0}});
    Ui.Messaggi.clear();
    EXPECT_EQ(CalcolaAreaVolumeGruppoSez(2), GruppoSezEseguito);
    // A register held by another program: nothing written.
    Tabella occupato;
    // Holding the register open here is enough to make the computation's own opening fail.
    ASSERT_TRUE(occupato.Apri(File(".veg")));
    Ui.Messaggi.clear();
    EXPECT_EQ(CalcolaAreaVolumeGruppoSez(1), GruppoSezRegistroNonAperto);
    EXPECT_EQ(Testi(), QStringList{"Attenzione: impossibile aprire il lavoro"});
    occupato.Abbandona();
    // Models that do not exist.
    SceltaProva.Q1 = "NESSUNO";
    Ui.Messaggi.clear();
    EXPECT_EQ(CalcolaAreaVolumeGruppoSez(1), GruppoSezModello1Inesistente);
    // The first model is put right before the second is spoiled, so that the second refusal can
    // only be about QUOTA2's place. The messages are not cleared in between, which is why both are
    // expected together.
    SceltaProva.Q1 = "QUOTA1";
    SceltaProva.Q2 = "NESSUNO";
    EXPECT_EQ(CalcolaAreaVolumeGruppoSez(2), GruppoSezModello2Inesistente);
    EXPECT_EQ(Testi(), (QStringList{"Attenzione: il primo strato/modello non esiste",
                                    "Attenzione: il secondo strato/modello non esiste"}));
    ServiziRilievo.DialogoGruppoSezCalcola.Registra(
        [](int, ImpostazioniGruppoSezCalcola&) { return false; });
    EXPECT_EQ(CalcolaAreaVolumeGruppoSez(1), GruppoSezAnnullato);
}

// The differences are +1, +1 and -1 at 0, 10 and 20. The first strip is 10 of fill; the second
// crosses zero at 15 and gives 2.5 of fill and 2.5 of cut. The totals are 12.5 and 2.5, net 10,
// and the crossing becomes a fourth point of the section.
TEST_F(GruppoSezTest, AreeDelleSezioni) {
    Profili("CAVA_001", {{0, 100, 101}, {10, 100, 101}, {20, 100, 99}});
    Profili("CAVA_002", {{0, 100, QuotaSconosciuta}, {10, 100, QuotaSconosciuta}});
    RegistroDistanze({{"CAVA_001", 10}, {"CAVA_002", 0}});
    const QByteArray registro = ContenutoFile(File(".veg"));
    // A table left by an earlier computation is never copied under a failed section.
    ASSERT_EQ(CalcolaAreaSezioneTrapezi("CAVA_001", "QUOTA1", "QUOTA2", 0), 0);
    Ui.Messaggi.clear();
    // Unlike the volumes, the areas go on past a section that fails: the outcome is good, the
    // warning is shown, and that section is left with its heading and a blank row.
    ASSERT_EQ(CalcolaAreaVolumeGruppoSez(2), GruppoSezEseguito);
    EXPECT_EQ(Testi(),
              QStringList{"Attenzione: lo strato/modello QUOTA2 non contiene quote conosciute"});
    const QStringList righe = Lavoro({"EXP", "SCAVO", "RIPORTO", "AREA"});
    ASSERT_EQ(righe.size(), 9);
    EXPECT_EQ(righe[0], "- Sezione CAVA_001.vez|||");
    EXPECT_EQ(righe[1], "S1 [(1.000 + 1.000) / 2] * 10.000||10.000|10.000");
    EXPECT_EQ(righe[5], "Totale:|2.500|12.500|10.000");
    EXPECT_EQ(righe[6], "|||");
    EXPECT_EQ(righe[7], "- Sezione CAVA_002.vez|||");
    EXPECT_EQ(righe[8], "|||");
    // The crossing stays in the section; the register is not written.
    EXPECT_EQ(ColonnaSezione("CAVA_001", "DPROG").size(), 4);
    EXPECT_EQ(ContenutoFile(File(".veg")), registro);
}

TEST_F(GruppoSezTest, RelazioneSuFileCartaEDisegno) {
    Profili("CAVA_001", {{0, 100, 98}, {10, 100, 98}, {20, 100, 98}});
    Profili("CAVA_002", {{0, 100, 98}, {10, 100, 98}, {20, 100, 98}});
    RegistroDistanze({{"CAVA_001", 10}, {"CAVA_002", 0}});
    SceltaProva.StampaFile = SceltaProva.StampaCarta = SceltaProva.GeneraDxf = true;
    // The choice is stored in the settings as well as returned by the dialog, because the drawing
    // reads its text scale from there.
    ScriviImpostazioniGruppoSezCalcola(SceltaProva);
    Ui.Risposte.enqueue(IDYES);
    Ui.StampantePresente = false;
    ASSERT_EQ(CalcolaAreaVolumeGruppoSez(1), GruppoSezEseguito);
    const QString nome1 = LeggiNomeModello("CAVA", "QUOTA1"),
                  nome2 = LeggiNomeModello("CAVA", "QUOTA2");

    const QStringList file =
        QString::fromLatin1(ContenutoFile(FileRelazioneGruppoSez(1))).split("\r\n");
    EXPECT_EQ(FileRelazioneGruppoSez(1), StatoCAD.CartellaTesti + "CAVA_GrupSez_CalcoloVolume.txt");
    EXPECT_EQ(file[0], CentraTesto("Gruppo di sezioni del lavoro CAVA", 80, ' '));
    EXPECT_EQ(file[1], CentraTesto("Calcolo volume tra " + nome1 + " e " + nome2, 80, ' '));
    EXPECT_EQ(file[4], CentraTesto("Nome Sezione", 40, ' ') + " " +
                           QString("Distanza").rightJustified(20) + " " +
                           QString("Area Scavo").rightJustified(20) + " " +
                           QString("Area Riporto").rightJustified(20) + " " +
                           QString("Vol. Scavo").rightJustified(20) + " " +
                           QString("Vol. Riporto").rightJustified(20));
    EXPECT_EQ(file[6], QString("CAVA_001.vez").leftJustified(40) + " " + QString(20, ' ') + " " +
                           QString("40.000").rightJustified(20) + " " +
                           QString("0.000").rightJustified(20) + " " + QString(20, ' ') + " " +
                           QString(20, ' '));

    ASSERT_EQ(Ui.StampeTesto.size(), 1);
    EXPECT_TRUE(Ui.StampeTesto[0].Righe[0].startsWith("§S§6§"));
    // Without a printer the PDF is offered under the text file's name, not "Data".
    EXPECT_TRUE(Ui.StampeTesto[0].Pdf);
    EXPECT_EQ(Ui.StampeTesto[0].FilePdf, "CAVA_GrupSez_CalcoloVolume");
    Tabella lavoro;
    ASSERT_TRUE(lavoro.Apri(FileVolumeGruppoSez()));
    // Rebuilt from the work table still on disk, so the printed rows can be compared without going
    // through the printer.
    const QStringList carta = RigheStampaGruppoSez(lavoro, 1, "CAVA", nome1, nome2);
    lavoro.Abbandona();
    EXPECT_EQ(carta.mid(0, 3),
              (QStringList{"§S§6§", "§C§1§Nome;Sezione§40§S§0000§", "§C§2§Distanza§20§D§0000§"}));
    EXPECT_EQ(carta[7], "Gruppo di sezioni del lavoro CAVA§C§1§0§0§0§1.5§");
    EXPECT_EQ(carta.mid(9, 2), (QStringList{"     ", "     "}));
    EXPECT_EQ(carta[11],
              "§CAVA_001.vez§§" + QString(14, ' ') + "40.000§" + QString(15, ' ') + "0.000§§");

    // The report waits for its point; a text that is not a point is asked again.
    EXPECT_EQ(StatoComando.Comando, ComandoVolumiGruppoSez);
    // Emptied so that the entities counted below are the report's alone.
    StatoCAD.ListaEntita.clear();
    // Key 13 is Enter. A text that cannot be read as a point leaves the command pending, so the
    // next Enter can still place the report.
    AreaVolumeGruppoSezKeyDown(13, "abc");
    EXPECT_EQ(StatoComando.Comando, ComandoVolumiGruppoSez);
    EXPECT_EQ(Ui.Righe.last(), "Punto non valido - Reinserirlo");
    AreaVolumeGruppoSezKeyDown(13, "100,200");
    EXPECT_EQ(StatoComando.Comando, 0);
    const ListaInfoEntita& lista = StatoCAD.ListaEntita;
    // Three texts for the two titles and the column headings, then the five rows of the work
    // table, one entity each.
    ASSERT_EQ(lista.size(), 3u + 5u);
    const double basi[] = {197.5, 195, 187.5, 182.5, 180};
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_NEAR(lista[i]->Y1, basi[i], 1e-9) << i;
        EXPECT_NEAR(lista[i]->Y2 - lista[i]->Y1, 1.8, 1e-9) << i;
        EXPECT_DOUBLE_EQ(lista[i]->X1, 100);
    }
    // Names right-aligned in the drawing, the distance left-aligned.
    EXPECT_TRUE(lista[3]->Testo.startsWith(QString("CAVA_001.vez").rightJustified(40) + " " +
                                           QString(20, ' ') + " "));
    EXPECT_TRUE(lista[4]->Testo.startsWith(QString(40, ' ') + " " +
                                           QString("10.000").rightJustified(20) + " "));

    // Scale index 9 is 1:2500; Esc and the right button end without drawing.
    FileIni(FileImpostazioniRilievo()).ScriviIntero("GRUPPOSEZ_CALCOLA", "Scala", 9);
    StatoCAD.ListaEntita.clear();
    // No argument carries the scale: the value just written to the settings is used. The height
    // grows with the denominator, 1.8 * 2500 / 1000 = 4.5.
    DisegnaRelazioneAreeGruppoSez(0, 0);
    ASSERT_FALSE(StatoCAD.ListaEntita.empty());
    EXPECT_NEAR(StatoCAD.ListaEntita[0]->Y2 - StatoCAD.ListaEntita[0]->Y1, 4.5, 1e-9);
    EXPECT_EQ(DenominatoreScalaGruppoSez(9), 2500);
    // There are 14 scales, so the last valid index is 13; an index past the end falls back to
    // 1:1000.
    EXPECT_EQ(DenominatoreScalaGruppoSez(14), 1000);
    EXPECT_EQ(ScaleTestiGruppoSez().size(), 14);
}
