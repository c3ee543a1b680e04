// Planes over a model: the variable horizontal plane, the balancing elevation and mean
// inclination, the design planes and the two standard design models, on 5 m grid jobs whose
// answers are known in closed form.
#include "survey/base/VELServiziRichiesti.h"
#include "survey/volumes/VELVolumiCrea.h"
#include "survey/volumes/VELVolumiRicerca.h"

#include "foundation/CADGlobali.h"
#include "foundation/stringhe.h"
#include "platform/Codifica.h"
#include "platform/FileIni.h"
#include "platform/InterfacciaScriptata.h"
#include "support/TabelleLavoro.h"
#include "survey/dtm/VELElaboraTriangoli.h"
#include "survey/jobs/VELInfoLavoro.h"
#include "survey/jobs/VELModelli.h"
#include "survey/volumes/PezziVolume.h"
#include "survey/volumes/VELFunzioniVolumi.h"

#include <QDir>
#include <QFile>

#include <cmath>
#include <functional>

namespace {

using Superficie = std::function<double(double, double)>;

// The last answers the dialogs give: the keys of ZOV.ini [VOLUMI] they write on Ok.
QList<std::pair<QString, QString>> ValoriDialogo;
// What the scripted dialogs return. False plays a cancel, although the values in ValoriDialogo are
// still written to the settings.
bool DialogoOk = true;
// Plays a dialog by leaving its answers in the settings file. A key missing from ValoriDialogo
// keeps what an earlier call wrote, and RifiutiLascianoLeTabelleIntatte relies on this.
bool ScriviValoriDialogo() {
    FileIni ini(FileImpostazioniRilievo());
    for (const auto& [chiave, valore] : ValoriDialogo)
        ini.ScriviTesto("VOLUMI", chiave, valore);
    return DialogoOk;
}
// The tag passed to the last creation dialog: the tests expect 1 for the horizontal plane and 3
// for the inclined plane of type 2.
int TagDialogo = 0;
bool DialogoCrea(int tag) {
    TagDialogo = tag;
    return ScriviValoriDialogo();
}

class PianiTest : public TestConTabelleLavoro {
  protected:
    // The base set-up comes first because the steps after it work on its job and settings.
    // ValoriDialogo and DialogoOk are globals that outlive a test, so they are put back here;
    // otherwise a cancel played in one test would carry over to the next.
    void SetUp() override {
        TestConTabelleLavoro::SetUp();
        IscriviLavoroInArchivio();
        FileIni(FileImpostazioniRilievo()).ScriviTesto("ELABORA_TRIANGOLI", "Optimizer", "0");
        StatoCAD.CartellaTesti = CartellaProgramma + "OutTxt/";
        ASSERT_TRUE(QDir().mkpath(StatoCAD.CartellaTesti));
        ValoriDialogo.clear();
        DialogoOk = true;
        ServiziRilievo.DialogoVolumiRicerca.Registra(ScriviValoriDialogo);
        ServiziRilievo.DialogoVolumiCrea.Registra(DialogoCrea);
        Ui.Messaggi.clear();
    }

    // Points "1" ... "25" on a 5 m grid over [0, 20]^2 (row by row from the south-west), the
    // four sides as boundary lines of QUOTA1, triangulated by the run.
    void Griglia(const Superficie& z) {
        // The ASSERT macros here leave this helper and not the calling test, so after a failure in
        // here the test body still runs on an incomplete job.
        Tabella punti;
        ASSERT_TRUE(punti.Apri(File(".vew")));
        // Names run along each row from the south-west: i = 2, j = 2 gives 2 * 5 + 2 + 1 = "13" at
        // (10, 10), the centre point that several tests read.
        for (int j = 0; j <= 4; ++j)
            for (int i = 0; i <= 4; ++i) {
                const int r = punti.Aggiungi();
                punti.ScriviTesto(r, "NUM", QString::number(j * 5 + i + 1));
                punti.ScriviReale(r, "EST", 5.0 * i);
                punti.ScriviReale(r, "NORD", 5.0 * j);
                punti.ScriviReale(r, "QUOTA1", z(5.0 * i, 5.0 * j));
            }
        // Closed before the triangulation is run, since a table still held can be refused, as the
        // test on refusals shows for the lines.
        ASSERT_TRUE(punti.Chiudi());
        const auto nome = [](int i, int j) { return QString::number(j * 5 + i + 1); };
        // Grid indices of the perimeter points, counter-clockwise from (0, 0). Each of the four
        // loops stops one point short of its far corner, which the next loop adds, so the 4 * 4 =
        // 16 points have no duplicates.
        std::vector<std::pair<int, int>> giro;
        for (int i = 0; i < 4; ++i)
            giro.push_back({i, 0});
        for (int j = 0; j < 4; ++j)
            giro.push_back({4, j});
        for (int i = 4; i > 0; --i)
            giro.push_back({i, 4});
        for (int j = 4; j > 0; --j)
            giro.push_back({0, j});
        Tabella linee;
        ASSERT_TRUE(linee.Apri(File(".vec")));
        for (size_t k = 0; k < giro.size(); ++k) {
            const auto [i1, j1] = giro[k];
            // The remainder closes the ring: the last point, k = 15 at (0, 1), is joined to k = 0
            // at (0, 0).
            const auto [i2, j2] = giro[(k + 1) % giro.size()];
            const int r = linee.Aggiungi();
            linee.ScriviTesto(r, "PA", nome(i1, j1));
            linee.ScriviTesto(r, "PB", nome(i2, j2));
            linee.ScriviTesto(r, "TPL", "C");
            linee.ScriviTesto(r, "QUOTA", "QUOTA1");
            // A line stores the coordinates of its ends besides their names, so they come from the
            // same indices and the same function z as the points and agree with them.
            linee.ScriviReale(r, "XA", 5.0 * i1);
            linee.ScriviReale(r, "YA", 5.0 * j1);
            linee.ScriviReale(r, "ZA", z(5.0 * i1, 5.0 * j1));
            linee.ScriviReale(r, "XB", 5.0 * i2);
            linee.ScriviReale(r, "YB", 5.0 * j2);
            linee.ScriviReale(r, "ZB", z(5.0 * i2, 5.0 * j2));
        }
        ASSERT_TRUE(linee.Chiudi());
        ASSERT_EQ(EseguiTriangolazione(-2), ElaborazioneFinita);
        // Drops what the triangulation reported, so that a test can check Testi() for the messages
        // of its own calls.
        Ui.Messaggi.clear();
    }

    // Helpers that return a value check with EXPECT, because a googletest ASSERT needs a function
    // returning void.
    static std::vector<ITri> TriangoliDi(const QString& modello) {
        Tabella t;
        EXPECT_TRUE(t.Apri(File(".vet")));
        return LeggiTriangoliModello(t, modello);
    }

    static QStringList Relazione() {
        QFile f(FileVolumiTesto());
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        // A report that ends with a line break gives one empty string more at the end of the list,
        // which the exact size checks have to count.
        return DaWindows1252(f.readAll()).split("\r\n");
    }

    // The model-info row of the column as python3-dbfread reads it.
    static QMap<QString, QString> Info(const QString& campo) {
        for (const QMap<QString, QString>& r : RecordDaFuori(File(".vef")))
            if (r.value("CAMPO").trimmed() == campo)
                return r;
        // Without a row for the column the map is empty, and each value looked up in it reads as
        // an empty string.
        return {};
    }

    // The values of the column in the points table, by point name.
    static QMap<QString, double> Colonna(const QString& campo) {
        // When two points share a name the later record wins, and a name not in the table reads as
        // 0 through the map's operator[].
        Tabella t;
        EXPECT_TRUE(t.Apri(File(".vew")));
        QMap<QString, double> valori;
        for (int r = 0; r < t.ContaRecord(); ++r)
            valori[t.LeggiTesto(r, "NUM").trimmed()] = t.LeggiReale(r, campo);
        return valori;
    }

    // Cut and fill of the volume engine between two models.
    std::pair<double, double> Motore(const char* a, const char* b) {
        // The engine writes its totals to a record added to the .vep table. They are read back
        // while the table is still open, because it is then let go with Abbandona and not with
        // Chiudi. The pair holds cut first and fill second, the order in which callers unpack it.
        Tabella registro;
        EXPECT_TRUE(registro.Apri(File(".vep")));
        const int r = registro.Aggiungi();
        PezziVolume pezzi;
        EXPECT_EQ(CalcolaVolumiTraModelli(a, b, "CAVA", nullptr, {}, {&registro, r}, pezzi), 0);
        const std::pair<double, double> volumi{registro.LeggiReale(r, "STERRO"),
                                               registro.LeggiReale(r, "RIPORTO")};
        registro.Abbandona();
        return volumi;
    }
};

// Over the grid square it goes from 100 at (0, 0) to 101.4 at (20, 20). The mean of a plane over
// the square is its value at the centre: 100 + 0.5 + 0.2 = 100.7.
double Inclinata(double x, double y) {
    return 100 + 0.05 * x + 0.02 * y;
}
// Rises eastwards only, from 100 to 101 over 20 m, with mean 100.5. Being constant northwards, it
// makes the volumes against a horizontal plane simple prisms.
double Pendente(double x, double) {
    return 100 + 0.05 * x;
}

} // namespace

// Calls the calculation directly on triangles in memory, without dialog or report, to check both
// which elevations get a row and the volumes in each.
TEST_F(PianiTest, PianoVariabileInMemoriaSegueLaFormulaChiusa) {
    Griglia(Pendente);
    std::vector<ITri> lista = TriangoliDi("QUOTA1");
    // The 5 m grid has 4 * 4 = 16 cells of two triangles each.
    ASSERT_EQ(lista.size(), 32u);
    // Every row against fill 200 (z - 100)^2 and cut -200 (101 - z)^2.
    struct Caso {
        double Passo;
        std::vector<double> Quote;
    };
    // A step that does not divide the range stops short of its end: from 100.9 the next 0.3 would
    // pass 101, so no row is made for 101. With 0.2 and 0.1, which binary numbers cannot hold
    // exactly, the row at 101 must still come out.
    const Caso casi[] = {
        {0.5, {100, 100.5, 101}},
        {0.3, {100, 100.3, 100.6, 100.9}},
        {0.2, {100, 100.2, 100.4, 100.6, 100.8, 101}},
        {0.1, {100, 100.1, 100.2, 100.3, 100.4, 100.5, 100.6, 100.7, 100.8, 100.9, 101}}};
    for (const Caso& c : casi) {
        const std::vector<RigaPianoVariabile> righe =
            CalcolaRighePianoVariabile(lista, 100, 101, c.Passo);
        ASSERT_EQ(righe.size(), c.Quote.size()) << c.Passo;
        for (size_t k = 0; k < righe.size(); ++k) {
            const double z = righe[k].Quota;
            EXPECT_NEAR(z, c.Quote[k], 1e-12);
            // The ground lies below z for x up to 20 (z - 100), a triangular section of area 10 (z
            // - 100)^2 that runs 20 m northwards. At z = 100.5 this is 2.5 * 20 = 50. Cut is the
            // mirror case and is negative.
            EXPECT_NEAR(righe[k].Riporto, 200 * (z - 100) * (z - 100), 1e-9) << z;
            EXPECT_NEAR(righe[k].Sterro, -200 * (101 - z) * (101 - z), 1e-9) << z;
        }
    }
    // First equal to last: one row.
    EXPECT_EQ(CalcolaRighePianoVariabile(lista, 100.25, 100.25, 1).size(), 1u);
}

// Takes the same calculation through the dialog's settings to the text report and the viewer,
// checking the layout to the character.
TEST_F(PianiTest, PianoVariabileScriveLaRelazioneEApreIlVisore) {
    Griglia(Pendente);
    ValoriDialogo = {{"Quota", "QUOTA1"}, {"QuotaDa", "100"}, {"QuotaA", "101"}, {"Passo", "0.5"}};
    CalcolaVolumiPianoVariabile();
    EXPECT_TRUE(Testi().isEmpty());
    const QStringList righe = Relazione();
    ASSERT_GE(righe.size(), 9);
    EXPECT_EQ(righe[0], CentraTesto("Lavoro CAVA", 80, ' '));
    EXPECT_EQ(righe[1], CentraTesto("Calcolo volumi con simulazione di piano orizzontale variabile",
                                    80, ' '));
    EXPECT_EQ(righe[2], CentraTesto("da m 100 a m 101 con passo 0.5", 80, ' '));
    EXPECT_EQ(righe[0].size(), 80);
    EXPECT_EQ(righe[3], "   ");
    EXPECT_EQ(righe[4], "      Quota di progetto       Riporto mc.         Sterro mc.            "
                        "Scarto      ");
    // Builds a row with its four numbers right-aligned to end at columns 18, 40, 59 and 78, so a
    // change of width or decimals in the report shows up here.
    const auto riga = [](const char* z, const char* r, const char* s, const char* b) {
        return QString(18 - int(strlen(z)), ' ') + z + QString(22 - int(strlen(r)), ' ') + r +
               QString(19 - int(strlen(s)), ' ') + s + QString(19 - int(strlen(b)), ' ') + b;
    };
    // The last column is fill plus cut, cut being negative: 0 - 200 = -200 here, 50 - 50 = 0 at
    // the balancing elevation 100.5, and 200 + 0 = 200 at the top.
    EXPECT_EQ(righe[6], riga("100.0000", "0.0000", "-200.0000", "-200.0000"));
    EXPECT_EQ(righe[7], riga("100.5000", "50.0000", "-50.0000", "0.0000"));
    EXPECT_EQ(righe[8], riga("101.0000", "200.0000", "0.0000", "200.0000"));
    ASSERT_EQ(Ui.Editor.size(), 1);
    EXPECT_EQ(Ui.Editor[0].File, FileVolumiTesto());
    EXPECT_EQ(Ui.Editor[0].Fonte, "Courier New");
    EXPECT_FALSE(Ui.Editor[0].Editabile);
}

TEST_F(PianiTest, SalvaDatiProponeLaQuotaMinimaEMassima) {
    Griglia(Pendente);
    // Values no calculation would give, so that it shows whether the call has filled them in.
    QString da = "x", a = "y";
    ASSERT_TRUE(EstremiQuoteModello("QUOTA1", da, a));
    EXPECT_EQ(da, "100.000");
    EXPECT_EQ(a, "101.000");
    // A model with no known elevation leaves both as they were.
    Modelli(2);
    da = "x";
    EXPECT_FALSE(EstremiQuoteModello("QUOTA2", da, a));
    EXPECT_EQ(da, "x");
}

TEST_F(PianiTest, QuotaDiCompensoEInclinazioneMedia) {
    Griglia(Inclinata);
    // Called first with 0 and then with 1. The checks after the second call also cover the
    // barycentre, the mean inclinations and the report's statistics.
    ASSERT_TRUE(CalcolaQuotaCompenso(0, 1));
    EXPECT_TRUE(Relazione().contains(
        "La quota di progetto del piano orizzontale di compenso è di m. 100.7000"));
    EXPECT_EQ(Info("QUOTA1").value("Q_COMP").toDouble(), 100.7);

    ASSERT_TRUE(CalcolaQuotaCompenso(1, 1));
    const QMap<QString, QString> info = Info("QUOTA1");
    EXPECT_EQ(info.value("BAR_X").toDouble(), 10);
    EXPECT_EQ(info.value("BAR_Y").toDouble(), 10);
    EXPECT_EQ(info.value("BAR_Z").toDouble(), 100.7);
    EXPECT_EQ(info.value("M_INCL_X").toDouble(), 0.05);
    EXPECT_EQ(info.value("M_INCL_Y").toDouble(), 0.02);
    const QStringList righe = Relazione();
    // The laser figure is the slope as centimetres of rise over 100 m: 0.05 * 100 m = 5 m = 500
    // cm.
    EXPECT_TRUE(righe.contains("Pendenza asse Est:  0.050 - Sistema Laser cm. 500.000 / mt. 100"));
    EXPECT_TRUE(righe.contains("Pendenza asse Nord: 0.020 - Sistema Laser cm. 200.000 / mt. 100"));
    // The ground is itself a plane, so the mean inclined plane coincides with it and leaves
    // neither fill nor cut.
    EXPECT_TRUE(
        righe.contains("Volumi di Riporto (mc.) =      " + RiempiADestra("0.0000", 30, ' ')));
    EXPECT_TRUE(
        righe.contains("Volumi di sterro (mc.) =       " + RiempiADestra("0.0000", 30, ' ')));
    EXPECT_TRUE(
        righe.contains("Quota di compenso  =           " + RiempiADestra("100.7000", 30, ' ')));
    EXPECT_TRUE(righe.contains("Superficie Piana (mq.) =       " + RiempiADestra("400", 30, ' ')));
    EXPECT_TRUE(
        righe.contains("Quota Minima =                 " + RiempiADestra("100.0000", 30, ' ')));
    EXPECT_TRUE(
        righe.contains("Quota Massima =                " + RiempiADestra("101.4000", 30, ' ')));
    const FileIni ini(FileImpostazioniRilievo());
    // The results also go to [VOLUMI] in the settings. PendEst is the same key the inclined plane
    // through a point takes its slope from.
    EXPECT_EQ(ini.LeggiTesto("VOLUMI", "QuotaPunto"), "100.7");
    EXPECT_DOUBLE_EQ(ini.LeggiReale("VOLUMI", "PendEst", 0), 0.05);
    // Each triangle's inclined area is its plan area times sqrt(1 + 0.05^2 + 0.02^2).
    for (const QMap<QString, QString>& t : RecordDaFuori(File(".vet")))
        EXPECT_NEAR(t.value("AREA_INCL").toDouble(), t.value("AREA").toDouble() * std::sqrt(1.0029),
                    1e-6);
    // One viewer for each of the two calls.
    ASSERT_EQ(Ui.Editor.size(), 2);
}

// A model without triangles has nothing to balance: the report says so, its stored elevation
// stays, and the other model is still worked out.
TEST_F(PianiTest, ModelloSenzaTriangoliTieneLaSuaQuotaDiCompenso) {
    Griglia(Pendente);
    Modelli(2);
    // The row of QUOTA2 has to be in the model-info table before the next lines look it up to
    // write to it.
    AggiornaInfoModelli(nullptr, nullptr);
    Tabella info;
    ASSERT_TRUE(info.Apri(File(".vef")));
    // 55 is far from the elevations of this job, so finding it again afterwards shows that the row
    // was not recalculated.
    ASSERT_TRUE(info.ScriviReale(RigaInfoModello(info, "QUOTA2"), "Q_COMP", 55));
    ASSERT_TRUE(info.Chiudi());
    ASSERT_TRUE(CalcolaQuotaCompenso(0, 1));
    const QStringList righe = Relazione();
    EXPECT_TRUE(righe.contains("Impossibile determinare la quota di progetto del piano "
                               "orizzontale di compenso"));
    EXPECT_EQ(Info("QUOTA2").value("Q_COMP").toDouble(), 55);
    EXPECT_EQ(Info("QUOTA1").value("Q_COMP").toDouble(), 100.5);
}

// With an empty list of models the report is only its heading.
TEST_F(PianiTest, InclinazioneSenzaElencoScriveTreRighe) {
    Griglia(Pendente);
    ASSERT_TRUE(CalcolaInclinazioneMedia({}, 1));
    const QStringList righe = Relazione();
    EXPECT_EQ(righe.mid(0, 3), QStringList({"   ", "   ", CentraTesto("Lavoro: CAVA", 80, ' ')}));
    EXPECT_EQ(righe.size(), 4); // the last line's end
}

TEST_F(PianiTest, LaRicercaSiFermaAlLimiteDiIterazioni) {
    // A cliff of slope 20 is 2000 steps of 0.01 away from the level start: the search
    // stops half-way, not reached, and says so.
    std::vector<ITri> lista(1);
    // The corners are (0, 0, 0), (10, 0, 200) and (0, 10, 0), which gives a rise of 200 over 10 m
    // east, none north, and the plan area 10 * 10 / 2 = 50. The search is started from their
    // barycentre, a third of each sum.
    lista[0].XB = 10;
    lista[0].YC = 10;
    lista[0].ZB = 200;
    lista[0].AREA = 50;
    const EsitoInclinazione e = CercaInclinazioneMedia(lista, 10.0 / 3, 10.0 / 3, 200.0 / 3);
    EXPECT_FALSE(e.Raggiunta);
    EXPECT_EQ(e.Iterazioni, MassimoIterazioniInclinazione);
    // An east slope of 10 is what 1000 steps of 0.01 reach from level. The slope found so far is
    // returned even though the search has not arrived.
    EXPECT_NEAR(e.PendEst, 10, 1e-6);
}

// The statistics come from the points and the inclination from the triangles, so the run can
// succeed with no measured elevation at all.
TEST_F(PianiTest, SenzaMisureLeStatisticheSonoNonDisponibili) {
    Griglia(Pendente);
    // The points lose their elevation in QUOTA1; the triangles keep theirs.
    Tabella punti;
    ASSERT_TRUE(punti.Apri(File(".vew")));
    for (int r = 0; r < punti.ContaRecord(); ++r)
        punti.ScriviReale(r, "QUOTA1", QuotaSconosciuta);
    ASSERT_TRUE(punti.Chiudi());
    // Each entry of the list is a model's name and its balancing elevation, parted by a bar.
    ASSERT_TRUE(CalcolaInclinazioneMedia({"QUOTA1|100.5"}, 0));
    const QStringList righe = Relazione();
    EXPECT_TRUE(righe.contains("Quota Media =                  " +
                               RiempiADestra("non disponibile", 30, ' ')));
    // A minimum or maximum still at the limit of a double, because no point has updated it, would
    // be printed with this exponent.
    for (const QString& r : righe)
        EXPECT_FALSE(r.contains("e+308")) << r.toStdString();
}

// One unknown corner must stop each calculation that uses the model, with the same message and
// with the tables as they were.
TEST_F(PianiTest, TriangoloAQuotaSconosciutaFermaTuttoSenzaScrivere) {
    Griglia(Pendente);
    Tabella t;
    ASSERT_TRUE(t.Apri(File(".vet")));
    ASSERT_TRUE(t.ScriviReale(4, "ZB", QuotaSconosciuta));
    ASSERT_TRUE(t.Chiudi());
    // Taken after the triangle is spoiled, so the comparisons see just what the calls themselves
    // change.
    const auto prima = ContenutoTabellePunti(GlobaliLavoro.CartellaLavori + "CAVA");
    const QByteArray info = ContenutoFile(File(".vef"));
    ValoriDialogo = {{"Quota", "QUOTA1"}, {"QuotaProg", "12.5"}};
    const QString messaggio =
        "Attenzione: sono presenti dei punti a quota sconosciuta nel triangolo alla linea 5";
    // The wrapped calls return different types; the boolean one is turned into 0 or -1 so that one
    // loop can check them together.
    struct Caso {
        const char* Nome;
        std::function<int()> Esegui;
        int Esito;
    };
    const Caso casi[] = {
        {"compenso", [] { return CalcolaQuotaCompenso(1, 1) ? 0 : -1; }, -1},
        {"orizzontale", [] { return CreaPianoOrizzontale(0); }, PianoQuotaSconosciuta},
        {"baricentro", [] { return CreaPianoInclinato(0, 1); }, PianoQuotaSconosciuta},
    };
    for (const Caso& c : casi) {
        Ui.Messaggi.clear();
        EXPECT_EQ(c.Esegui(), c.Esito) << c.Nome;
        EXPECT_EQ(Testi(), QStringList{messaggio}) << c.Nome;
        EXPECT_EQ(ContenutoTabellePunti(GlobaliLavoro.CartellaLavori + "CAVA"), prima) << c.Nome;
        EXPECT_EQ(ContenutoFile(File(".vef")), info) << c.Nome;
    }
    Ui.Messaggi.clear();
    CalcolaVolumiPianoVariabile();
    EXPECT_EQ(Testi(), QStringList{messaggio});
    // The report is absent after the balancing case above as well as after this call: both stop
    // before writing it.
    EXPECT_FALSE(QFile::exists(FileVolumiTesto()));
}

// A small job made by hand, where the rows copied to the new model can be compared one by one with
// the rows they come from. It includes a point at elevation 0, one of unknown elevation and a line
// of another type.
TEST_F(PianiTest, PianoOrizzontaleSuTreTriangoli) {
    Punti({{"1", 0, 0, {10}},
           {"2", 10, 0, {11}},
           {"3", 10, 10, {12}},
           {"4", 0, 10, {0}},
           {"5", 20, 0, {13}},
           {"6", 30, 30, {QuotaSconosciuta}}});
    std::vector<ITri> tri(3);
    const std::array<std::array<int, 3>, 3> vertici{{{1, 2, 3}, {1, 3, 4}, {2, 5, 3}}};
    // Indexed directly by point name, so row 0 is a filler that no triangle uses. Point 6 belongs
    // to no triangle and has no row.
    const double xy[6][2] = {{0, 0}, {0, 0}, {10, 0}, {10, 10}, {0, 10}, {20, 0}};
    for (int k = 0; k < 3; ++k) {
        ITri& t = tri[size_t(k)];
        const auto v = vertici[size_t(k)];
        t.VERTICE_A = QString::number(v[0]);
        t.VERTICE_B = QString::number(v[1]);
        t.VERTICE_C = QString::number(v[2]);
        // Elevations go by corner and differ from each other, so the check for 12.5 in the copies
        // cannot pass with values carried over from the first model.
        t.XA = xy[v[0]][0], t.YA = xy[v[0]][1], t.ZA = 10;
        t.XB = xy[v[1]][0], t.YB = xy[v[1]][1], t.ZB = 11;
        t.XC = xy[v[2]][0], t.YC = xy[v[2]][1], t.ZC = 12;
        t.QUOTA = "QUOTA1";
    }
    TriangoliCompleti(tri);
    Linee({{"1", "2", "C"}, {"2", "5", "C"}, {"5", "3", "C"}, {"3", "4", "C"}, {"4", "1", "D"}});
    ValoriDialogo = {{"Quota", "QUOTA1"}, {"QuotaProg", "12.5"}};
    Ui.StoriaAttesa.clear();
    ASSERT_EQ(CreaPianoOrizzontale(0), PianoCreato);
    EXPECT_EQ(TagDialogo, 1);
    EXPECT_TRUE(Testi().isEmpty());
    // The gauge goes over the points, then over the triangles, the lines and the writing, to
    // its end: never a phase that only waits.
    QMap<QString, int> massimi, fine;
    // Keeps, for each message of the wait window, the last maximum and the highest progress shown.
    for (const DatiFinestraAttesa& a : Ui.StoriaAttesa) {
        massimi[a.Messaggio] = a.Massimo;
        fine[a.Messaggio] = std::max(fine[a.Messaggio], a.Progresso);
    }
    EXPECT_EQ(massimi.value("Aggiornamento punti..."), 6);
    // Three triangles, then one step for the lines and one for the writing.
    EXPECT_EQ(massimi.value("Elaborazione in corso..."), 3 + 2);
    EXPECT_EQ(fine.value("Elaborazione in corso..."), 3 + 1);
    const QMap<QString, double> quote = Colonna("QUOTA2");
    EXPECT_EQ(quote["4"], 12.5); // 0 is an elevation
    // A point with no elevation in the base model gets none in the plane either.
    EXPECT_EQ(quote["6"], QuotaSconosciuta);
    EXPECT_EQ(quote["1"], 12.5);
    const TabellaLetta vet = LeggiDaFuori(File(".vet"));
    // The new rows follow the old ones in the same order, so mid(3) is compared with mid(0, 3)
    // here, and mid(5) with mid(0, 5) for the lines.
    ASSERT_EQ(vet.Record.size(), 6);
    EXPECT_EQ(vet.Colonna("QUOTA").mid(3), QStringList({"QUOTA2", "QUOTA2", "QUOTA2"}));
    EXPECT_EQ(vet.Colonna("VERTICE_B").mid(3), vet.Colonna("VERTICE_B").mid(0, 3));
    EXPECT_EQ(vet.Colonna("XC").mid(3), vet.Colonna("XC").mid(0, 3));
    for (const char* z : {"ZA", "ZB", "ZC"})
        EXPECT_EQ(vet.Colonna(z).mid(3), QStringList({"12.5", "12.5", "12.5"})) << z;
    const TabellaLetta vec = LeggiDaFuori(File(".vec"));
    ASSERT_EQ(vec.Record.size(), 10);
    EXPECT_EQ(vec.Colonna("PA").mid(5), vec.Colonna("PA").mid(0, 5));
    EXPECT_EQ(vec.Colonna("TPL").mid(5), QStringList({"C", "C", "C", "C", "D"}));
    EXPECT_EQ(vec.Colonna("ZB").mid(5), QStringList(5, "12.5"));
    const QMap<QString, QString> info = Info("QUOTA2");
    EXPECT_EQ(info.value("ORIGINE"), "OR");
    EXPECT_EQ(info.value("DESCR"), "Piano di progetto orizzontale su Strato/Modello QUOTA1 a "
                                   "quota 12.5");
    EXPECT_FALSE(info.value("DATA").isEmpty());
}

// The plane onto a new model failing at each of its file steps in the jobs folder in turn,
// then the job opened again: the points, lines, triangles and the jobs archive with the
// model's display name are all as before, byte for byte, or all as after a run that got
// through; never a model written without its name.
TEST_F(PianiTest, UnGuastoAOgniPassoLasciaIlPianoEIlSuoNomeTuttiPrimaOTuttiDopo) {
    Griglia(Pendente);
    // DTMWORK.DBW is expected among the files that differ, so the archive must not already hold
    // the name that the run writes for QUOTA2.
    ASSERT_TRUE(ScriviNomeModello("CAVA", QString(), "QUOTA2"));
    ValoriDialogo = {{"Quota", "QUOTA1"}, {"QuotaProg", "101"}};
    const QMap<QString, QByteArray> prima = ContenutoCartella(GlobaliLavoro.CartellaLavori);
    const QMap<QString, QByteArray> dopo =
        GuastoAOgniPasso("CAVA", [] { return CreaPianoOrizzontale(0) == PianoCreato; });
    EXPECT_EQ(DifferenzeCartella(prima, dopo),
              (QStringList{"CAVA.vec", "CAVA.vef", "CAVA.vet", "CAVA.vew", "DTMWORK.DBW"}));
    EXPECT_TRUE(
        ColonnaDaFuori(GlobaliLavoro.CartellaLavori + "DTMWORK.DBW", "QUOTA2").contains("QUOTA2"));
    EXPECT_EQ(Colonna("QUOTA2")["13"], 101);
}

// Makes two planes on the same job, one through a point with given slopes and one through three
// points, so the second has to take QUOTA3.
TEST_F(PianiTest, PianiInclinatiPerUnPuntoEPerTrePunti) {
    Punti({{"10", 0, 0, {50}},
           {"1", 10, 10, {100}},
           {"2", 20, 10, {100}},
           {"A", 0, 0, {100}},
           {"B", 20, 0, {101}},
           {"C", 0, 20, {102}}});
    // Ground through A (0, 0, 100), B (20, 0, 101) and C (0, 20, 102): it rises 1 / 20 = 0.05
    // eastwards and 2 / 20 = 0.1 northwards, the slopes expected of the three-point plane.
    std::vector<ITri> tri(1);
    tri[0] = ITri{};
    tri[0].VERTICE_A = "A", tri[0].VERTICE_B = "B", tri[0].VERTICE_C = "C";
    tri[0].XB = 20, tri[0].YC = 20;
    tri[0].ZA = 100, tri[0].ZB = 101, tri[0].ZC = 102;
    tri[0].QUOTA = "QUOTA1";
    TriangoliCompleti(tri);
    Linee({{"1", "2", "D"}, {"10", "1", "D"}});
    {
        // Lines hold the coordinates of their ends.
        Tabella l;
        ASSERT_TRUE(l.Apri(File(".vec")));
        const double xy[2][4] = {{10, 10, 20, 10}, {0, 0, 10, 10}};
        for (int r = 0; r < 2; ++r)
            for (int k = 0; k < 4; ++k)
                ASSERT_TRUE(l.ScriviReale(r, QStringList{"XA", "YA", "XB", "YB"}[k], xy[r][k]));
        ASSERT_TRUE(l.Chiudi());
    }
    // Point 1 is at 100, so the plane passes 0.5 above it at 100.5 and, 10 m east with slope 0.01,
    // reaches 100.6 at point 2.
    ValoriDialogo = {{"Quota", "QUOTA1"},
                     {"NomePunto", "1"},
                     {"Dislivello", "0.5"},
                     {"PendEst", "0.01"},
                     {"PendNord", "0"}};
    ASSERT_EQ(CreaPianoInclinato(0, 2), PianoCreato);
    EXPECT_EQ(TagDialogo, 3);
    QMap<QString, double> q = Colonna("QUOTA2");
    EXPECT_NEAR(q["1"], 100.5, 1e-9); // point "1", not "10" before it
    EXPECT_NEAR(q["2"], 100.6, 1e-9); // 10 m east
    // The origin code follows the type of plane: I2 here, I3 for three points, OR for the
    // horizontal one.
    EXPECT_EQ(Info("QUOTA2").value("ORIGINE"), "I2");
    // Both lines are repeated: every end found by name and place.
    EXPECT_EQ(LineeDaFuori(File(".vec")).size(), 4);

    // Quota is left out because QUOTA1 is still in the settings from the first plane.
    ValoriDialogo = {{"PuntoA", "A"}, {"PuntoB", "B"}, {"PuntoC", "C"}};
    ASSERT_EQ(CreaPianoInclinato(0, 3), PianoCreato);
    q = Colonna("QUOTA3");
    // At (10, 10) the plane is 100 + 0.05 * 10 + 0.1 * 10 = 101.5, whatever elevation the point
    // has in QUOTA1.
    EXPECT_NEAR(q["1"], 101.5, 1e-9);
    const QMap<QString, QString> info = Info("QUOTA3");
    EXPECT_EQ(info.value("ORIGINE"), "I3");
    EXPECT_DOUBLE_EQ(info.value("INCL_X").toDouble(), 0.05);
    EXPECT_DOUBLE_EQ(info.value("INCL_Y").toDouble(), 0.1);
    // For a three-point plane the stored reference point is A and not the barycentre of the
    // triangles.
    EXPECT_EQ(info.value("BAR_X").toDouble(), 0);
    EXPECT_EQ(info.value("BAR_Z").toDouble(), 100);
    EXPECT_EQ(info.value("DESCR"), "Progetto inclinato da QUOTA1, punti = A / B / C");
}

TEST_F(PianiTest, RifiutiLascianoLeTabelleIntatte) {
    // Points 1, 2 and 3 lie on one line, y = 0, and point 4 has no elevation: one is for the
    // aligned case, the other for the point without an elevation.
    Punti({{"1", 0, 0, {100}},
           {"2", 10, 0, {100}},
           {"3", 20, 0, {100}},
           {"4", 0, 10, {QuotaSconosciuta}}});
    std::vector<ITri> tri(1);
    tri[0].VERTICE_A = "1", tri[0].VERTICE_B = "2", tri[0].VERTICE_C = "4";
    tri[0].XB = 10, tri[0].YC = 10;
    tri[0].ZA = tri[0].ZB = tri[0].ZC = 100;
    tri[0].QUOTA = "QUOTA1";
    TriangoliCompleti(tri);
    Linee({{"1", "2", "C"}});
    const auto prima = ContenutoTabellePunti(GlobaliLavoro.CartellaLavori + "CAVA");
    // Two of the cases end with the same code, so the message is what tells a missing point from
    // one without elevation.
    struct Caso {
        int Tipo;
        QList<std::pair<QString, QString>> Valori;
        int Esito;
        QString Messaggio;
    };
    // The order matters: the settings persist, so the cases that leave out Quota use the QUOTA1
    // written by the first. The one that writes QUOTA9, a model the job does not have, comes last.
    const QList<Caso> casi = {
        {2,
         {{"Quota", "QUOTA1"}, {"NomePunto", "99"}},
         PianoPuntoNonTrovato,
         "Attenzione: impossibile trovare il punto 99"},
        {2,
         {{"NomePunto", "4"}},
         PianoPuntoNonTrovato,
         "Attenzione: il punto 4 non ha quota nello strato/modello QUOTA1"},
        {3,
         {{"PuntoA", "1"}, {"PuntoB", "2"}, {"PuntoC", "3"}},
         PianoPuntiAllineati,
         "Attenzione: i punti 1, 2 e 3 sono allineati: impossibile definire il piano"},
        {3,
         {{"PuntoA", "1"}, {"PuntoB", "X"}, {"PuntoC", "3"}},
         PianoPuntoBNonTrovato,
         "Attenzione: impossibile trovare il punto B: X"},
        {1,
         {{"Quota", "QUOTA9"}},
         PianoSenzaModelloBase,
         "Attenzione: è necessario specificare lo strato/modello"},
    };
    for (const Caso& c : casi) {
        Ui.Messaggi.clear();
        ValoriDialogo = c.Valori;
        EXPECT_EQ(CreaPianoInclinato(0, c.Tipo), c.Esito) << c.Messaggio.toStdString();
        EXPECT_EQ(Testi(), QStringList{c.Messaggio});
        EXPECT_EQ(ContenutoTabellePunti(GlobaliLavoro.CartellaLavori + "CAVA"), prima);
    }
    // The lines table held by someone else: refused before anything is written.
    ValoriDialogo = {{"Quota", "QUOTA1"}, {"QuotaProg", "5"}};
    {
        // Holds the lines table for the length of this block, so it is free again when the tables
        // are compared below.
        Tabella tenuta;
        ASSERT_TRUE(tenuta.Apri(File(".vec")));
        Ui.Messaggi.clear();
        EXPECT_EQ(CreaPianoOrizzontale(0), PianoTriangoliVuoti);
    }
    EXPECT_EQ(ContenutoTabellePunti(GlobaliLavoro.CartellaLavori + "CAVA"), prima);
    // Cancelled: nothing.
    DialogoOk = false;
    // The dialog has written valid values all the same, so it is its false result alone that stops
    // the plane.
    EXPECT_EQ(CreaPianoOrizzontale(0), PianoAnnullato);
    EXPECT_EQ(ContenutoTabellePunti(GlobaliLavoro.CartellaLavori + "CAVA"), prima);
}

// On ground that is itself a plane both automatic models are known beforehand: level at the mean
// 100.5, and a sloping one equal to the ground.
TEST_F(PianiTest, PianoOrizzontaleEInclinatoAutomatici) {
    Griglia(Pendente);
    // The first two arguments are the places wanted for the horizontal and the inclined plane,
    // QUOTA2 and QUOTA3.
    PreparaModelliProgetto(2, 3, 1, 0);
    EXPECT_TRUE(Testi().isEmpty()) << Testi().join('\n').toStdString();
    EXPECT_EQ(LeggiModelliPunti(nullptr, "CAVA"), QStringList({"QUOTA1", "QUOTA2", "QUOTA3"}));
    EXPECT_EQ(Colonna("QUOTA2")["13"], 100.5);
    EXPECT_EQ(Info("QUOTA2").value("DESCR"), "Compenso orizzontale");
    const QMap<QString, QString> inclinato = Info("QUOTA3");
    EXPECT_EQ(inclinato.value("DESCR"), "Minor lavoro");
    EXPECT_EQ(inclinato.value("BAR_X").toDouble(), 10);
    EXPECT_EQ(inclinato.value("BAR_Y").toDouble(), 10);
    EXPECT_EQ(inclinato.value("BAR_Z").toDouble(), 100.5);
    EXPECT_DOUBLE_EQ(inclinato.value("INCL_X").toDouble(), 0.05);
    EXPECT_EQ(inclinato.value("INCL_Y").toDouble(), 0);
    const auto [sterro2, riporto2] = Motore("QUOTA1", "QUOTA2");
    // From the formula for this ground, 200 * 0.5^2 = 50 of fill and as much cut, which is what
    // makes 100.5 the balancing elevation.
    EXPECT_NEAR(riporto2, 50, 1e-3);
    EXPECT_NEAR(sterro2, -50, 1e-3);
    const auto [sterro3, riporto3] = Motore("QUOTA1", "QUOTA3");
    EXPECT_NEAR(riporto3, 0, 1e-3);
    EXPECT_NEAR(sterro3, 0, 1e-3);

    // Again: the automatic planes take their own places.
    const int triangoli = TriangoliDaFuori(File(".vet")).size();
    // The models found at places 2 and 3 are now the automatic planes themselves, so they are
    // replaced: an unchanged triangle count shows that no second set was added.
    PreparaModelliProgetto(2, 3, 1, 0);
    EXPECT_EQ(LeggiModelliPunti(nullptr, "CAVA"), QStringList({"QUOTA1", "QUOTA2", "QUOTA3"}));
    EXPECT_EQ(TriangoliDaFuori(File(".vet")).size(), triangoli);
    // With two models the design surfaces need nothing.
    PreparaModelliProgetto(2, 3, 1, 2);
    EXPECT_EQ(LeggiModelliPunti(nullptr, "CAVA").size(), 3);
}

// The opposite of the repeated run: a QUOTA2 that is not an automatic plane must keep its values,
// and the planes move on to free places.
TEST_F(PianiTest, UnQuota2DellUtenteRestaAlSuoPosto) {
    Griglia(Pendente);
    Modelli(2);
    Tabella punti;
    ASSERT_TRUE(punti.Apri(File(".vew")));
    for (int r = 0; r < punti.ContaRecord(); ++r)
        punti.ScriviReale(r, "QUOTA2", 7);
    ASSERT_TRUE(punti.Chiudi());
    PreparaModelliProgetto(2, 3, 1, 0);
    EXPECT_EQ(LeggiModelliPunti(nullptr, "CAVA"),
              QStringList({"QUOTA1", "QUOTA2", "QUOTA3", "QUOTA4"}));
    EXPECT_EQ(Colonna("QUOTA2")["1"], 7);
    EXPECT_EQ(Info("QUOTA3").value("DESCR"), "Compenso orizzontale");
    EXPECT_EQ(Info("QUOTA4").value("DESCR"), "Minor lavoro");
    EXPECT_TRUE(Ui.Righe.contains("Lo strato/modello QUOTA2 è già in uso: il piano è stato "
                                  "aggiunto come QUOTA3"))
        << Ui.Righe.join('\n').toStdString();
    // The inclined plane wanted QUOTA3, which the horizontal one had just taken after being moved
    // from QUOTA2, so it moves on in turn.
    EXPECT_TRUE(Ui.Righe.contains("Lo strato/modello QUOTA3 è già in uso: il piano è stato "
                                  "aggiunto come QUOTA4"));
}

// Both planes are built from the balancing of the first model. Without it no model is added, even
// though QUOTA2 could be balanced.
TEST_F(PianiTest, SenzaCompensoDelPrimoModelloNessunPianoAutomatico) {
    Griglia(Pendente);
    Modelli(2);
    // The triangles belong to QUOTA2 only: the first model has no balancing elevation.
    Tabella t;
    ASSERT_TRUE(t.Apri(File(".vet")));
    for (int r = 0; r < t.ContaRecord(); ++r)
        ASSERT_TRUE(t.ScriviTesto(r, "QUOTA", "QUOTA2"));
    ASSERT_TRUE(t.Chiudi());
    // QUOTA2's balancing still gives its triangles their areas; points and lines stay.
    const QByteArray punti = ContenutoFile(File(".vew")), linee = ContenutoFile(File(".vec"));
    PreparaModelliProgetto(2, 3, 1, 0);
    EXPECT_EQ(LeggiModelliPunti(nullptr, "CAVA"), QStringList({"QUOTA1", "QUOTA2"}));
    EXPECT_EQ(ContenutoFile(File(".vew")), punti);
    EXPECT_EQ(ContenutoFile(File(".vec")), linee);
}
