// Sections drawn in 2D: the profile, projection lines, bands and labels in the drawing, the
// area report of an accounting section, the PS_ and RG_ drawings read back by python3-ezdxf.
#include "survey/base/VELServiziRichiesti.h"
#include "survey/sections/drawing/VELSezioniDisegna2D.h"

#include "cad/kinds/CADFunzioniLinea.h"
#include "foundation/CADGlobali.h"
#include "platform/FileIni.h"
#include "support/Ezdxf.h"
#include "survey/base/VELFunzioniGeometria.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/sections/TabelleSezioni.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>
#include <numbers>

namespace {

// Fixture for the 2D drawings of one section or a group. Tests write sections and settings, call
// DisegnaSezione2D or DisegnaGruppoSezioni2D, and look up the result by layer and type in
// StatoCAD.ListaEntita or in the saved DXF. Settings live in the ini file in two groups, one for
// the drawing and one for the text rows, and a test changes just the keys it names, so the rest
// keep the values given here.
class Disegno2DTest : public TestConSezioni {
  protected:
    void SetUp() override {
        TestConSezioni::SetUp();
        IscriviLavoroInArchivio();
        StatoCAD.CartellaDisegni = CartellaProgramma + "Disegni/";
        ASSERT_TRUE(QDir().mkpath(StatoCAD.CartellaDisegni));
        PreparaVista(800, 600, 1);
        // Many expected heights follow from these values. With the reference fixed at 90 and
        // heights doubled, an elevation z is drawn at y = 90 + (z - 90) * 2, so 102 lands at 114.
        // At text scale 1:2000 one millimetre is 2 units.
        Imposta({{"NomeSez", "CAVA_001"},
                 {"ElencoQuote", "1"},
                 {"FattAlt", "2"},
                 {"QRif", "90"},
                 {"TipoQRif", "0"},
                 {"ScalaTesti", "2000"},
                 {"NuovoDisegno", "1"}});
        FileIni(FileImpostazioniRilievo()).ScriviTesto("Varie", "SalvataggiAutomatici", "1");
        ServiziRilievo.DialogoDisegno2D.Registra([](int) { return true; });
    }

    static void Imposta(std::initializer_list<std::pair<const char*, const char*>> chiavi) {
        FileIni ini(FileImpostazioniRilievo());
        for (const auto& [k, v] : chiavi)
            ini.ScriviTesto(SezioneDisegno2D, k, v);
    }
    // The key is the row's name joined to the field, so "NUMP" and "Pos" give "NUMPPos".
    static void Riga(const QString& chiave, const char* campo, const char* valore) {
        FileIni(FileImpostazioniRilievo()).ScriviTesto(SezioneTestiSezioni, chiave + campo, valore);
    }
    // The settings of a user who keeps every row out of the bands, 2 mm high each.
    static void SenzaFince() {
        for (const char* chiave : {"NUMP", "NOMEP", "Q0", "PARZQ0", "PROGQ0", "PENDQ0", "PENDFINQ0",
                                   "Q1", "PARZQ1", "PROGQ1", "PENDQ1", "PENDFINQ1"}) {
            // Position 0 takes the row out of the bands. The height is stored all the same, so a
            // test that later sets a position gets a band of known depth.
            Riga(chiave, "Pos", "0");
            Riga(chiave, "HFinc", "2");
        }
    }
    // What python3-ezdxf and shapely find of the texts of each file
    // (tests/data/testi_sovrapposti_ezdxf.py), by file.
    static QJsonObject TestiDaFuori(const QStringList& file) {
        return QJsonDocument::fromJson(EseguiScriptDati("testi_sovrapposti_ezdxf.py", file))
            .object();
    }
    // The pit: eight sections across a pit dug 5 m into uneven ground, its sides at one to
    // one, as the cutter writes them: the ground's points known in the ground alone, the
    // pit's break points in the pit alone, both known where the pit meets the ground.
    static QStringList Cava() {
        QStringList sezioni;
        for (int k = 1; k <= 8; ++k) {
            std::vector<RigaSezioneProva> righe;
            // For the first section the ground at 5 is 100 + 0.1 - 0.025 = 100.075. The slope term
            // grows with k, which makes the eight profiles differ.
            const auto terreno = [k](double d) { return 100 + 0.02 * k * d - 0.001 * d * d; };
            for (double d = 0; d <= 30; d += 2.5) {
                // The exact comparison of doubles holds because multiples of 2.5 in this range
                // have exact binary values.
                const bool bordo = d == 5 || d == 25 || d == 0 || d == 30;
                righe.push_back({QString::number(righe.size() + 1),
                                 d,
                                 0,
                                 d,
                                 {terreno(d), bordo ? terreno(d) : QuotaSconosciuta}});
            }
            // The break points stand 0.01 past 10 and 20, so they do not share a position with the
            // ground points there. Their elevation is 5 below the ground at the pit's edge, which
            // with edges at 5 and 25 gives sides of about one to one.
            for (double d : {10.0, 20.0})
                righe.push_back({QString::number(100 + d),
                                 d + 0.01,
                                 0,
                                 d + 0.01,
                                 {QuotaSconosciuta, terreno(5) - 5}});
            // The break points were appended after the ground's last point at 30. Sorting by
            // progressive distance puts them back between their neighbours.
            std::sort(righe.begin(), righe.end(),
                      [](const auto& a, const auto& b) { return a.Dprog < b.Dprog; });
            const QString nome = QStringLiteral("CAVA_%1").arg(k, 3, 10, QChar('0'));
            ScriviSezione(nome, righe, 2);
            sezioni.append(nome);
        }
        return sezioni;
    }
    // The three points whose numbers return in the tests: drawn with the fixture's settings, 100,
    // 102 and 101 become 110, 114 and 112, over a width of 20.
    void TreQuote(const QString& nome = "CAVA_001") {
        ScriviSezione(nome,
                      {{"A", 0, 0, 0, {100}}, {"B", 10, 0, 10, {102}}, {"C", 20, 0, 20, {101}}});
    }

    // A DXF already there: a few bytes that must stay as they are.
    static void DxfFinto(const QString& file) {
        // The file is closed, and its bytes written out, when f goes out of scope at the end of
        // the helper.
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("0\nEOF\n");
    }
    // A line of the user's own on layer "PROPRIA".
    static void CreaEntitaLineaDiProva() {
        // The returned value is the layer's index in ListaLayer, which is what an entity stores
        // and what Layer() turns back into a name.
        const int l = AggiungiLayer("PROPRIA", 0xFFFFFF, 0, StatoCAD.ListaLayer, 0);
        CreaEntitaLinea(-50, -50, 0, -40, -40, 0, {.Layer = l});
    }

    static QString Layer(const InfoEntita& e) { return StatoCAD.ListaLayer[size_t(e.Layer)]->Nome; }
    // Takes head records only, so a polyline counts once whatever its number of vertices. The
    // pointers become invalid when the list is cleared for another drawing.
    static std::vector<const InfoEntita*> Su(const QString& layer, char tipo) {
        std::vector<const InfoEntita*> scelte;
        for (const auto& e : StatoCAD.ListaEntita)
            if (e->Ruolo == 'E' && e->Tipo == tipo && Layer(*e) == layer)
                scelte.push_back(e.get());
        return scelte;
    }
    // The vertices of every polyline on the layer, one list per polyline.
    static std::vector<std::vector<std::pair<double, double>>> Polilinee(const QString& layer) {
        std::vector<std::vector<std::pair<double, double>>> tutte;
        const auto& lista = StatoCAD.ListaEntita;
        for (size_t i = 0; i < lista.size(); ++i) {
            // The layer is read from the record after the head, so this relies on a polyline head
            // being followed by its first vertex.
            if (lista[i]->Ruolo != 'E' || lista[i]->Tipo != 'O' || Layer(*lista[i + 1]) != layer)
                continue;
            tutte.emplace_back();
            // A polyline's vertices are the unbroken run of 'C' records after its head. The next
            // record with another role ends it.
            for (size_t j = i + 1; j < lista.size() && lista[j]->Ruolo == 'C'; ++j)
                tutte.back().emplace_back(lista[j]->X1, lista[j]->Y1);
        }
        return tutte;
    }
    static QStringList TestiSu(const QString& layer) {
        QStringList t;
        for (const InfoEntita* e : Su(layer, 'T'))
            t.append(e->Testo);
        return t;
    }
    // Output that is not valid JSON gives an empty array in Qt, not an error, so callers must
    // check how many entities they found.
    QJsonArray EntitaDxf(const QString& file) {
        return QJsonDocument::fromJson(EseguiScriptDati("vista_ezdxf.py", {file}))
            .object()
            .value("entita")
            .toArray();
    }
};

TEST(QuotaRiferimento, ArrotondataInferioreFissa) {
    struct Caso {
        int Tipo;
        double Zmin, Inferiore, Passo, Fissa, Attesa;
    } casi[] = {
        {1, 97.3, 0, 5, 0, 95},   {1, -2.3, 0, 1, 0, -3},  {1, 100, 0, 5, 0, 100},
        {2, 97.3, 2, 0, 0, 95.3}, {0, 97.3, 2, 5, 90, 90},
    };
    for (const Caso& c : casi)
        EXPECT_NEAR(CalcolaQuotaRiferimento(c.Tipo, c.Zmin, c.Inferiore, c.Passo, c.Fissa),
                    c.Attesa, 1e-9)
            << c.Tipo << " " << c.Zmin;
}

TEST_F(Disegno2DTest, RigheSenzaFinceProfiloProiezioniEEtichette) {
    SenzaFince();
    TreQuote();
    ASSERT_EQ(DisegnaSezione2D(2), Disegno2DEseguito);
    const auto profili = Polilinee("SEZIONIZ");
    ASSERT_EQ(profili.size(), 1u);
    // Elevations are stretched about the reference line: 90 + (100 - 90) * 2 = 110, then 114 and
    // 112 in the same way.
    const std::vector<std::pair<double, double>> attesi{{0, 110}, {10, 114}, {20, 112}};
    ASSERT_EQ(profili[0].size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(profili[0][i].first, attesi[i].first, 1e-9);
        EXPECT_NEAR(profili[0][i].second, attesi[i].second, 1e-9);
    }
    // Each known point drops to F (zmin - Q) / 3 above the reference line, then to it.
    const auto proiezioni = Su("PROIEZ", 'L');
    // Two segments for each of the three points. The 20 in the next check is the drawn height of
    // the lowest point above the reference, 110 - 90, and not the 10 of the real elevations.
    ASSERT_EQ(proiezioni.size(), 6u);
    EXPECT_NEAR(proiezioni[0]->Y2, 90 + 20.0 / 3, 1e-9);
    EXPECT_NEAR(proiezioni[1]->Y2, 90, 1e-9);
    bool riferimento = false;
    // The line may be any of those on the table's layer, so the loop looks for one running from x
    // 0 to 20 at y 90, in that direction.
    for (const InfoEntita* l : Su("TAVOLA", 'L'))
        riferimento |= std::abs(l->Y1 - 90) < 1e-9 && std::abs(l->Y2 - 90) < 1e-9 &&
                       std::abs(l->X1) < 1e-9 && std::abs(l->X2 - 20) < 1e-9;
    EXPECT_TRUE(riferimento);
    EXPECT_TRUE(TestiSu("Scala").contains("1:2000"));
    // The height scale is the text scale divided by the height factor: 2000 / 2 = 1000.
    EXPECT_TRUE(TestiSu("Scala").contains("1:1000"));
    EXPECT_EQ(TestiSu("QRIF"), QStringList{"Quota di riferimento 90.00"});
    EXPECT_TRUE(Su("BARBETTE", 'L').empty());
    EXPECT_TRUE(TestiSu("Numeri").isEmpty());
    // Every entity of the drawing must carry the survey's own state code, whatever its layer.
    for (const auto& e : StatoCAD.ListaEntita)
        EXPECT_EQ(e->Stato, CodiceDisegniRilievo);

    const QString dxf = StatoCAD.CartellaDisegni + "PS_CAVA_001.dxf";
    ASSERT_TRUE(QFile::exists(dxf));
    if (!EzdxfPresente())
        GTEST_SKIP() << "python3-ezdxf non installato: ./zov lo installa";
    // Counting the polylines keeps the test from passing on a file without a profile.
    int polilinee = 0;
    for (const QJsonValue& v : EntitaDxf(dxf)) {
        const QJsonObject e = v.toObject();
        if (e.value("layer").toString() != "SEZIONIZ")
            continue;
        ++polilinee;
        const QJsonArray punti = e.value("punti").toArray();
        ASSERT_EQ(punti.size(), 3);
        EXPECT_NEAR(punti[1].toArray()[1].toDouble(), 114, 1e-6);
    }
    EXPECT_EQ(polilinee, 1);
}

TEST_F(Disegno2DTest, NumeriInUnaFinceSottoIlRiferimento) {
    SenzaFince();
    TreQuote();
    // This undoes SenzaFince for the numbers alone, so the sheet has one band, with the stored
    // height of 2 mm.
    Riga("NUMP", "Pos", "1");
    ASSERT_EQ(DisegnaSezione2D(2), Disegno2DEseguito);
    const QStringList numeri = TestiSu("Numeri");
    EXPECT_EQ(numeri.size(), 3);
    for (const InfoEntita* t : Su("Numeri", 'T')) {
        // 3.6 units at 1:2000 are a text 1.8 mm high. The angle of half pi sets it upright in the
        // band.
        EXPECT_NEAR(t->Misura, 3.6, 1e-9);
        EXPECT_NEAR(t->Angolo1, std::numbers::pi / 2, 1e-9);
    }
    // The band: from the reference line 2 mm at 1:2000 down.
    bool fondo = false;
    // The band's lower border is at 90 - 2 * 2000 / 1000 = 86.
    for (const InfoEntita* l : Su("TAVOLA", 'L'))
        fondo |= std::abs(l->Y1 - 86) < 1e-9 && std::abs(l->Y2 - 86) < 1e-9;
    EXPECT_TRUE(fondo);
    EXPECT_EQ(Su("BARBETTE", 'L').size(), 6u);
}

TEST_F(Disegno2DTest, ScritteSovrappostePerSceltaDellUtente) {
    // Three points half a metre apart: at 1:2000 their numbers (3.6 high) overlap.
    ScriviSezione("CAVA_001",
                  {{"A", 0, 0, 0, {100}}, {"B", 0.5, 0, 0.5, {101}}, {"C", 1, 0, 1, {100}}});
    Riga("NUMP", "Pos", "1");
    struct Caso {
        const char* Sov;
        // Half of the 3.6 height is 1.8, so ticks at 0, 0.5 and 1 give 1.8, 2.3 and 2.8. Choice 1
        // drops the numbers that would overlap the first. Choice 2 spaces them one height apart:
        // 1.8, 5.4 and 9.0.
        std::vector<double> X; // insertion x of the numbers, half a height right of the tick
    } casi[] = {{"0", {1.8, 2.3, 2.8}}, {"1", {1.8}}, {"2", {1.8, 5.4, 9.0}}};
    for (const Caso& c : casi) {
        // The helpers search the whole list, so what an earlier case drew would be counted again.
        StatoCAD.ListaEntita.clear();
        Imposta({{"ScritteSov", c.Sov}});
        ASSERT_EQ(DisegnaSezione2D(2), Disegno2DEseguito);
        std::vector<double> x;
        for (const InfoEntita* t : Su("Numeri", 'T'))
            x.push_back(t->X1);
        ASSERT_EQ(x.size(), c.X.size()) << c.Sov;
        for (size_t i = 0; i < x.size(); ++i)
            EXPECT_NEAR(x[i], c.X[i], 1e-9) << c.Sov << " " << i;
    }
    // Moved texts: the projection line bends to reach the text's tick on the reference line.
    const auto proiezioni = Su("PROIEZ", 'L');
    ASSERT_EQ(proiezioni.size(), 6u);
    EXPECT_NEAR(proiezioni[3]->X1, 0.5, 1e-9);
    EXPECT_NEAR(proiezioni[3]->X2, 3.6, 1e-9);
}

TEST_F(Disegno2DTest, UnaSolaQuotaNotaNessunProfilo) {
    // A profile needs two known elevations. The single known point still gets its two projection
    // segments.
    ScriviSezione("CAVA_001", {{"A", 0, 0, 0, {100}},
                               {"B", 10, 0, 10, {QuotaSconosciuta}},
                               {"C", 20, 0, 20, {QuotaSconosciuta}}});
    ASSERT_EQ(DisegnaSezione2D(2), Disegno2DEseguito);
    EXPECT_TRUE(Polilinee("SEZIONIZ").empty());
    EXPECT_EQ(Su("PROIEZ", 'L').size(), 2u);
}

TEST_F(Disegno2DTest, ModelloEsclusoSpostaLeChiavi) {
    // In the mask "01" the first character leaves out Terreno and the second keeps Progetto. The
    // keys keep the model's place in the full list, so Progetto is Q1 even as the only model
    // drawn, and ModelliEsclusi counts the one skipped before it.
    const auto righe = CostruisciElencoTesti2D(2, {"Terreno", "Progetto"}, "01", {}, {});
    QStringList chiavi;
    for (const ITesti& r : righe)
        chiavi.append(r.Chiave);
    EXPECT_EQ(chiavi, (QStringList{"NUMP", "NOMEP", "Q1", "PARZQ1", "PROGQ1", "PENDQ1", "PENDFINQ1",
                                   "QRIF", "SCAL", "NSEZ"}));
    EXPECT_EQ(righe[2].ModelliEsclusi, 1);
    EXPECT_EQ(righe[3].Descrizione, "Distanza parziale Progetto");
    ScriviElencoTesti(righe);
    const FileIni ini(FileImpostazioniRilievo());
    EXPECT_GT(ini.LeggiReale(SezioneTestiSezioni, "NUMPHFinc", 0), 2);
    EXPECT_EQ(ini.LeggiTesto(SezioneTestiSezioni, "Q1Titolo"), "Progetto");
    // The bands of a first sheet, under the reference line in the list's order.
    EXPECT_EQ(ini.LeggiTesto(SezioneTestiSezioni, "NUMPPos"), "1");
    // Position 0 means outside the bands. Such rows use up no number, so Q1 follows NUMP as band 2
    // although NOMEP stands between them.
    EXPECT_EQ(ini.LeggiTesto(SezioneTestiSezioni, "NOMEPPos"), "0");
    EXPECT_EQ(ini.LeggiTesto(SezioneTestiSezioni, "Q1Pos"), "2");
    EXPECT_EQ(ini.LeggiTesto(SezioneTestiSezioni, "PARZQ1Pos"), "3");
    EXPECT_EQ(ini.LeggiTesto(SezioneTestiSezioni, "PROGQ1Pos"), "4");
    EXPECT_EQ(ini.LeggiTesto(SezioneTestiSezioni, "PENDQ1Pos"), "0");
}

TEST_F(Disegno2DTest, IlPrimoFoglioHaLeFinceEIValoriViStanno) {
    if (!EzdxfPresente())
        GTEST_SKIP() << "python3-ezdxf non installato: ./zov lo installa";
    Cava();
    // Both models are switched on, the ground by the first character and the pit by the second.
    Imposta({{"ElencoQuote", "11"}});
    ASSERT_EQ(DisegnaSezione2D(2), Disegno2DEseguito);
    const QString dxf = StatoCAD.CartellaDisegni + "PS_CAVA_001.dxf";
    QJsonObject testi = TestiDaFuori({dxf}).value(dxf).toObject();
    // Every value of both models is written, and none runs through the border of a band.
    // The ground known at its 13 points, the pit at its 4 edges and 2 break points.
    EXPECT_EQ(TestiSu("Quota").size(), 13 + 6) << TestiSu("Quota").join(' ').toStdString();
    // One number per row of the section, whichever model knows it: 13 ground points and 2 break
    // points.
    EXPECT_EQ(TestiSu("Numeri").size(), 15);
    EXPECT_FALSE(TestiSu("DProg").isEmpty());
    EXPECT_EQ(testi.value("attraversati").toArray(), QJsonArray())
        << QJsonDocument(testi).toJson().toStdString();

    // A user's own band heights stay as stored, even when the values cross them.
    for (const char* chiave : {"NUMP", "Q0", "PARZQ0", "PROGQ0", "Q1", "PARZQ1", "PROGQ1"})
        Riga(chiave, "HFinc", "2");
    // Cleared so that the second sheet does not contain the texts of the first, which would
    // confuse the search for crossed borders.
    StatoCAD.ListaEntita.clear();
    ASSERT_EQ(DisegnaSezione2D(2), Disegno2DEseguito);
    testi = TestiDaFuori({dxf}).value(dxf).toObject();
    EXPECT_FALSE(testi.value("attraversati").toArray().isEmpty());
    EXPECT_EQ(FileIni(FileImpostazioniRilievo()).LeggiTesto(SezioneTestiSezioni, "Q0HFinc"), "2");
}

TEST_F(Disegno2DTest, OgniProfiloNelColoreDelSuoModello) {
    ScriviSezione(
        "CAVA_001",
        {{"A", 0, 0, 0, {100, 100}}, {"B", 10, 0, 10, {102, 98}}, {"C", 20, 0, 20, {101, 101}}}, 2);
    Imposta({{"ElencoQuote", "11"}});
    ASSERT_EQ(DisegnaSezione2D(2), Disegno2DEseguito);
    if (!EzdxfPresente())
        GTEST_SKIP() << "python3-ezdxf non installato: ./zov lo installa";
    QStringList colori;
    for (const QJsonValue& v : EntitaDxf(StatoCAD.CartellaDisegni + "PS_CAVA_001.dxf")) {
        const QJsonObject e = v.toObject();
        if (e.value("layer").toString() == "SEZIONIZ")
            colori.append(e.value("colore").toString());
    }
    ASSERT_EQ(colori.size(), 2);
    // The two profiles share the layer SEZIONIZ, so the colour has to be set on the entities
    // themselves to tell the models apart.
    EXPECT_NE(colori[0], colori[1]);
}

TEST_F(Disegno2DTest, SpostaLeScritteSovrappostePerOgniSezioneDellaCava) {
    if (!EzdxfPresente())
        GTEST_SKIP() << "python3-ezdxf non installato: ./zov lo installa";
    const QStringList sezioni = Cava();
    Imposta({{"ElencoQuote", "11"}});
    // Drawn as they come, the slopes of the two profiles and of neighbouring sides overlap;
    // moved, no two texts of any sheet do.
    for (const char* scelta : {"0", "2"}) {
        Imposta({{"ScritteSov", scelta}});
        QStringList file;
        for (const QString& sezione : sezioni) {
            // The temporary bytes of toUtf8() live until the end of this statement, and Imposta
            // has written them to the ini file by then.
            Imposta({{"NomeSez", sezione.toUtf8().constData()}});
            StatoCAD.ListaEntita.clear();
            ASSERT_EQ(DisegnaSezione2D(2), Disegno2DEseguito) << sezione.toStdString();
            file.append(StatoCAD.CartellaDisegni + "PS_" + sezione + ".dxf");
        }
        // The script is run once for the eight files. It has to run inside the outer loop, because
        // the next choice writes sheets with the same names.
        const QJsonObject fuori = TestiDaFuori(file);
        int sovrapposte = 0;
        for (const QString& f : file) {
            const QJsonObject testi = fuori.value(f).toObject();
            // A sheet with few or no texts would have no overlaps for the wrong reason, so a
            // minimum is required first.
            EXPECT_GT(testi.value("testi").toInt(), 50) << f.toStdString();
            sovrapposte += int(testi.value("sovrapposti").toArray().size());
            // The conversion to QByteArray compares the characters. Two const char pointers would
            // be compared by address.
            if (QByteArray(scelta) == "2") {
                EXPECT_EQ(testi.value("sovrapposti").toArray(), QJsonArray())
                    << f.toStdString() << QJsonDocument(testi).toJson().toStdString();
            }
        }
        if (QByteArray(scelta) == "0") {
            // The sum over the eight sheets shows that the pit does produce overlaps when nothing
            // is moved. Without it, the clean result of choice 2 would prove little.
            EXPECT_GT(sovrapposte, 8);
        }
    }
}

TEST_F(Disegno2DTest, ImpostazioniInutilizzabiliRifiutatePrimaDelDisegno) {
    TreQuote();
    struct Caso {
        const char *Chiave, *Valore, *Messaggio;
    } casi[] = {
        {"FattAlt", "0", "Attenzione: il rapporto deformazione scala altezze non è corretto"},
        {"FattAlt", "x", "Attenzione: il rapporto deformazione scala altezze non è corretto"},
        {"QRifArr", "0", "Attenzione: la quota di riferimento deve essere maggiore di zero"},
        {"QRifArr", "-1", "Attenzione: la quota di riferimento deve essere maggiore di zero"},
    };
    for (const Caso& c : casi) {
        // Valid values are put back first, or the bad FattAlt of the earlier cases would still be
        // refused when QRifArr is tested. TipoQRif 1 selects the rounded reference, the type that
        // uses a rounding step.
        Imposta({{"FattAlt", "2"}, {"QRifArr", "5"}, {"TipoQRif", "1"}});
        Imposta({{c.Chiave, c.Valore}});
        Ui.Messaggi.clear();
        EXPECT_EQ(DisegnaSezione2D(2), Disegno2DAnnullato) << c.Chiave << c.Valore;
        ASSERT_EQ(Testi().size(), 1);
        EXPECT_EQ(Testi()[0], c.Messaggio);
        // The refusal has to come before the first entity and before the file, so that bad
        // settings leave nothing half drawn.
        EXPECT_TRUE(StatoCAD.ListaEntita.empty());
        EXPECT_FALSE(QFile::exists(StatoCAD.CartellaDisegni + "PS_CAVA_001.dxf"));
    }
}

TEST_F(Disegno2DTest, SezioneBloccataLasciaIlDisegno) {
    TreQuote();
    Tabella occupata;
    // The table stays open in this scope for the whole call, and that is what keeps the drawing
    // from opening the section.
    ASSERT_TRUE(occupata.Apri(FileSezione("CAVA_001")));
    EXPECT_EQ(DisegnaSezione2D(2), Disegno2DNonAperto);
    EXPECT_EQ(Testi(), QStringList{"Attenzione: impossibile aprire il lavoro!"});
    EXPECT_TRUE(StatoCAD.ListaEntita.empty());
}

TEST_F(Disegno2DTest, ContabileConRelazioneAllaDestra) {
    SenzaFince();
    // The two models meet at both ends, 100 and 101, and lie 4 apart in the middle, so they
    // enclose an area for the report.
    ScriviSezione(
        "CAVA_001",
        {{"A", 0, 0, 0, {100, 100}}, {"B", 10, 0, 10, {102, 98}}, {"C", 20, 0, 20, {101, 101}}}, 2);
    // These keys belong to the drawing's settings and hold model names. They are not the Q1 rows
    // of the text settings. The names are read from the job, so the test does not depend on their
    // wording.
    Imposta({{"Q1", LeggiNomeModello("CAVA", "QUOTA1").toUtf8().constData()},
             {"Q2", LeggiNomeModello("CAVA", "QUOTA2").toUtf8().constData()},
             {"GenRelaz", "1"},
             {"RelazHTesto", "1.8"}});
    ASSERT_EQ(DisegnaSezione2D(1), Disegno2DEseguito) << Testi().join('\n').toStdString();
    EXPECT_EQ(Polilinee("SEZIONIZ").size(), 2u);
    const auto relazione = Su("RELAZIONE", 'T');
    ASSERT_FALSE(relazione.empty());
    double xMin = 1e9;
    for (const InfoEntita* t : relazione)
        xMin = std::min(xMin, t->X1);
    // x0 0 and right end 20: one tenth of the width further right.
    EXPECT_NEAR(xMin, 22, 1e-9);
    // No graphic slopes on an accounting section, area labels instead.
    EXPECT_TRUE(Su("PENDENZE", 'T').empty());
}

TEST_F(Disegno2DTest, DxfEsistenteConservatoSuAnnulla) {
    TreQuote();
    const QString dxf = StatoCAD.CartellaDisegni + "PS_CAVA_001.dxf";
    DxfFinto(dxf);
    Ui.Risposte.enqueue(IDCANCEL);
    // Declining the overwrite leaves the result as executed. What must hold is that the file keeps
    // its bytes.
    EXPECT_EQ(DisegnaSezione2D(2), Disegno2DEseguito);
    ASSERT_EQ(Testi().size(), 1);
    EXPECT_TRUE(Testi()[0].contains("esiste già"));
    EXPECT_EQ(ContenutoFile(dxf), QByteArray("0\nEOF\n"));
}

TEST_F(Disegno2DTest, GruppoSulloStessoFoglioInColonne) {
    SenzaFince();
    TreQuote("CAVA_001");
    TreQuote("CAVA_003");
    // CAVA_002 is in the register but was not written. It gives one message and takes no column,
    // so CAVA_003 comes right after CAVA_001.
    Registro({{"CAVA_001.vez", "A1"}, {"CAVA_002.vez", "A1"}, {"CAVA_003.vez", "A1"}});
    // With a single row per column, the second section cannot go below the first and has to open a
    // new column.
    Imposta({{"Disposizione", "0"}, {"NumRighe", "1"}, {"DistRig", "5"}});
    ASSERT_EQ(DisegnaGruppoSezioni2D(0), Disegno2DEseguito);
    EXPECT_EQ(Testi(), QStringList{"Attenzione: impossibile aprire la sezione CAVA_002"});
    const auto profili = Polilinee("SEZIONIZ");
    ASSERT_EQ(profili.size(), 2u);
    // The second in a new column: right of the first's table (20 + half the gap 5) plus the
    // gap, at the same height.
    EXPECT_NEAR(profili[0][0].first, 0, 1e-9);
    // 20 + 5 / 2 + 5 = 27.5.
    EXPECT_NEAR(profili[1][0].first, 27.5, 1e-9);
    EXPECT_NEAR(profili[1][0].second, profili[0][0].second, 1e-9);
    EXPECT_TRUE(QFile::exists(StatoCAD.CartellaDisegni + "RG_CAVA.dxf"));
}

TEST_F(Disegno2DTest, UnaPerFoglioOgniFileUnaSezione) {
    TreQuote("CAVA_001");
    TreQuote("CAVA_002");
    Registro({{"CAVA_001.vez", "A1"}, {"CAVA_002.vez", "A1"}});
    Imposta({{"Disposizione", "1"}, {"NuovoDisegno", "1"}});
    // A drawing already there stays in every file.
    CreaEntitaLineaDiProva();
    ASSERT_EQ(DisegnaGruppoSezioni2D(0), Disegno2DEseguito);
    EXPECT_TRUE(Testi().isEmpty()) << Testi().join('\n').toStdString();
    for (const char* nome : {"PS_CAVA_001.dxf", "PS_CAVA_002.dxf"})
        ASSERT_TRUE(QFile::exists(StatoCAD.CartellaDisegni + nome)) << nome;
    if (!EzdxfPresente())
        GTEST_SKIP() << "python3-ezdxf non installato: ./zov lo installa";
    for (const char* nome : {"PS_CAVA_001.dxf", "PS_CAVA_002.dxf"}) {
        // One profile per file shows that a sheet does not carry over the section drawn before it,
        // and one PROPRIA line that the user's drawing is kept without being doubled.
        int profili = 0, proprie = 0;
        for (const QJsonValue& v : EntitaDxf(StatoCAD.CartellaDisegni + nome)) {
            const QString layer = v.toObject().value("layer").toString();
            profili += layer == "SEZIONIZ";
            proprie += layer == "PROPRIA";
        }
        EXPECT_EQ(profili, 1) << nome;
        EXPECT_EQ(proprie, 1) << nome;
    }
}

TEST_F(Disegno2DTest, UnaPerFoglioChiedeUnaVoltaSeEsistono) {
    TreQuote("CAVA_001");
    TreQuote("CAVA_002");
    Registro({{"CAVA_001.vez", "A1"}, {"CAVA_002.vez", "A1"}});
    Imposta({{"Disposizione", "1"}});
    const QString dxf = StatoCAD.CartellaDisegni + "PS_CAVA_002.dxf";
    // The existing file belongs to the second section. The question must therefore come before the
    // first is saved, or PS_CAVA_001.dxf would already be there when the answer is no.
    DxfFinto(dxf);
    Ui.Risposte.enqueue(IDNO);
    // Answering no gives up the whole group, yet the call still reports it as executed. The empty
    // drawing and the absent first file are what show that nothing was done.
    EXPECT_EQ(DisegnaGruppoSezioni2D(0), Disegno2DEseguito);
    EXPECT_EQ(Testi().size(), 1);
    EXPECT_TRUE(StatoCAD.ListaEntita.empty());
    EXPECT_FALSE(QFile::exists(StatoCAD.CartellaDisegni + "PS_CAVA_001.dxf"));
    EXPECT_EQ(ContenutoFile(dxf), QByteArray("0\nEOF\n"));
}

} // namespace
