// Sections drawn in 3D: the profile on the plan trace, the shift to the origin, the slope
// labels along the trace, the bands in the section's plane, the register one section a file.
#include "survey/base/VELServiziRichiesti.h"
#include "survey/sections/drawing/VELSezioniDisegna3D.h"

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

#include <array>
#include <cmath>

namespace {

// Tests here write settings to the ini file, draw, and then read the result back from the
// drawing's entity list or from the DXF. That list is global state: a test that draws twice
// empties it between the runs, and the pointers returned by TestiSu last no longer than the
// entities they point to.
class Disegno3DTest : public TestConSezioni {
  protected:
    void SetUp() override {
        TestConSezioni::SetUp();
        IscriviLavoroInArchivio();
        StatoCAD.CartellaDisegni = CartellaProgramma + "Disegni/";
        ASSERT_TRUE(QDir().mkpath(StatoCAD.CartellaDisegni));
        PreparaVista(800, 600, 1);
        FileIni ini(FileImpostazioniRilievo());
        for (const auto& [k, v] : {std::pair{"NomeSez", "CAVA_001"},
                                   {"ElencoQuote", "1"},
                                   {"FattAlt", "1"},
                                   {"QRif", "90"},
                                   {"ScalaTesti", "1000"},
                                   {"NuovoDisegno", "1"}})
            ini.ScriviTesto(SezioneDisegno3D, k, v);
        // The dialog's service accepts at once, so the drawing goes ahead with the settings
        // written above.
        ServiziRilievo.DialogoDisegno3D.Registra([](int) { return true; });
    }
    static void Imposta(const char* chiave, const char* valore) {
        FileIni(FileImpostazioniRilievo()).ScriviTesto(SezioneDisegno3D, chiave, valore);
    }
    // Each step is a 3-4-5 triangle: 3 east, 4 north, 5 along the trace. The distances 0, 5 and 10
    // and the slopes of 1 in 5 therefore come out exact.
    void Obliqua(const QString& nome = "CAVA_001") {
        ScriviSezione(
            nome,
            {{"A", 100, 200, 0, {100}}, {"B", 103, 204, 5, {101}}, {"C", 106, 208, 10, {100}}});
    }
    static QString Layer(const InfoEntita& e) { return StatoCAD.ListaLayer[size_t(e.Layer)]->Nome; }
    static std::vector<std::vector<std::array<double, 3>>> Polilinee(const QString& layer) {
        std::vector<std::vector<std::array<double, 3>>> tutte;
        const auto& lista = StatoCAD.ListaEntita;
        for (size_t i = 0; i + 1 < lista.size(); ++i) {
            // The layer is taken from the record after the polyline's head, its first vertex. The
            // loop stops one short of the end so that this record exists.
            if (lista[i]->Ruolo != 'E' || lista[i]->Tipo != 'O' || Layer(*lista[i + 1]) != layer)
                continue;
            tutte.emplace_back();
            // The vertices are the run of 'C' records behind the head, up to the first record with
            // another role.
            for (size_t j = i + 1; j < lista.size() && lista[j]->Ruolo == 'C'; ++j)
                tutte.back().push_back({lista[j]->X1, lista[j]->Y1, lista[j]->Z1});
        }
        return tutte;
    }
    static std::vector<const InfoEntita*> TestiSu(const QString& layer) {
        std::vector<const InfoEntita*> t;
        for (const auto& e : StatoCAD.ListaEntita)
            if (e->Ruolo == 'E' && e->Tipo == 'T' && Layer(*e) == layer)
                t.push_back(e.get());
        return t;
    }
};

TEST_F(Disegno3DTest, ProfiloSullaTracciaOppureDallOrigine) {
    struct Caso {
        const char* Orienta;
        // With "1" the section keeps its plan coordinates; with "0" its first point moves to 0, 0.
        // The elevations are the same in both cases.
        double E0, N0;
    } casi[] = {{"1", 100, 200}, {"0", 0, 0}};
    Obliqua();
    for (const Caso& c : casi) {
        StatoCAD.ListaEntita.clear();
        Imposta("OrientaSez", c.Orienta);
        // The second pass can find the DXF of the first one, and the queued yes lets the drawing
        // replace it.
        Ui.Risposte.enqueue(IDYES);
        ASSERT_EQ(DisegnaSezione3D(1), Disegno2DEseguito);
        const auto profili = Polilinee("SEZIONIZ");
        ASSERT_EQ(profili.size(), 1u);
        const std::vector<std::array<double, 3>> attesi{
            {c.E0, c.N0, 100}, {c.E0 + 3, c.N0 + 4, 101}, {c.E0 + 6, c.N0 + 8, 100}};
        ASSERT_EQ(profili[0].size(), 3u);
        for (size_t i = 0; i < 3; ++i)
            for (size_t k = 0; k < 3; ++k)
                EXPECT_NEAR(profili[0][i][k], attesi[i][k], 1e-9) << c.Orienta << i << k;
        // The first slope label: the middle of the first interval, along the trace.
        const auto pendenze = TestiSu("PENDENZE");
        // Two intervals give two labels: 1 up over 5 is 0.20, 1 down over 5 is -0.20.
        ASSERT_EQ(pendenze.size(), 2u);
        EXPECT_EQ(pendenze[0]->Testo, "0.20");
        EXPECT_NEAR(pendenze[0]->X1, c.E0 + 1.5, 1e-9);
        EXPECT_NEAR(pendenze[0]->Y1, c.N0 + 2, 1e-9);
        EXPECT_NEAR(pendenze[0]->Z1, 100.5, 1e-9);
        EXPECT_NEAR(pendenze[0]->Angolo1, std::atan2(4, 3), 1e-9);
        EXPECT_EQ(pendenze[1]->Testo, "-0.20");
    }
    EXPECT_TRUE(QFile::exists(StatoCAD.CartellaDisegni + "PS_CAVA_001.dxf"));
}

TEST_F(Disegno3DTest, FinceNelPianoDellaSezione) {
    Obliqua();
    FileIni ini(FileImpostazioniRilievo());
    // The positions order the bands from Q downwards: numbers between 90 and 88, partial distances
    // between 88 and 86.
    ini.ScriviTesto(SezioneTestiSezioni, "NUMPPos", "1");
    ini.ScriviTesto(SezioneTestiSezioni, "PARZQ0Pos", "2");
    ASSERT_EQ(DisegnaSezione3D(2), Disegno2DEseguito);
    // Point numbers in the first band under Q (90 - 2 mm at 1:1000), at each point, across it.
    const auto numeri = TestiSu("Numeri");
    ASSERT_EQ(numeri.size(), 3u);
    const double a = std::atan2(4, 3), h = 1.8;
    const double tacca = (2 - 1.8) / 6;
    // The cosine of a is 3/5, so the label stands 0.54 east of B's 103, and its height is 88 +
    // 0.033 + 0.9. Its angle is the trace's plus a right angle.
    EXPECT_NEAR(numeri[1]->X1, 103 + std::cos(a) * h / 2, 1e-9);
    EXPECT_NEAR(numeri[1]->Z1, 88 + tacca + h / 2, 1e-9);
    EXPECT_NEAR(numeri[1]->Angolo1, a + M_PI / 2, 1e-9);
    // Partial distances between the points, in the second band (none before the first).
    const auto parziali = TestiSu("DParz");
    ASSERT_EQ(parziali.size(), 2u);
    EXPECT_EQ(parziali[0]->Testo, "5.00");
    // Half height: "5.00" at 1.8 is longer than the interval of 5.
    EXPECT_NEAR(parziali[0]->Z1, 86 + (2 - 1.8) / 2 + h / 4, 1e-9);
    // The reference line runs along the trace at Q, from the title column on.
    bool riferimento = false;
    // One match among the polylines of this layer is enough. The size is tested first, which keeps
    // p[3] inside the vector.
    for (const auto& p : Polilinee("TAVOLA"))
        riferimento |= p.size() == 4 && std::abs(p[3][0] - 106) < 1e-9 &&
                       std::abs(p[3][1] - 208) < 1e-9 && std::abs(p[3][2] - 90) < 1e-9;
    EXPECT_TRUE(riferimento);
}

TEST_F(Disegno3DTest, DxfEsistenteAnnullaLoLascia) {
    Obliqua();
    const QString dxf = StatoCAD.CartellaDisegni + "PS_CAVA_001.dxf";
    QFile f(dxf);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("0\nEOF\n");
    f.close();
    Ui.Risposte.enqueue(IDCANCEL);
    // Cancelling returns the same code as a finished drawing, so only the bytes of the file can
    // show that it was left alone.
    EXPECT_EQ(DisegnaSezione3D(1), Disegno2DEseguito);
    EXPECT_EQ(ContenutoFile(dxf), QByteArray("0\nEOF\n"));
}

TEST_F(Disegno3DTest, RegistroUnaSezionePerFile) {
    Obliqua("CAVA_001");
    Obliqua("CAVA_003");
    // CAVA_002 is in the register but no section was written for it: the group has to report it
    // and still go on to CAVA_003.
    Registro({{"CAVA_001.vez", "A1"}, {"CAVA_002.vez", "A1"}, {"CAVA_003.vez", "A1"}});
    ASSERT_EQ(DisegnaGruppoSezioni3D(0), Disegno2DEseguito);
    EXPECT_EQ(Testi(), QStringList{"Attenzione: impossibile aprire la sezione CAVA_002"});
    for (const char* nome : {"PS_CAVA_001.dxf", "PS_CAVA_003.dxf"})
        ASSERT_TRUE(QFile::exists(StatoCAD.CartellaDisegni + nome)) << nome;
    EXPECT_FALSE(QFile::exists(StatoCAD.CartellaDisegni + "PS_CAVA_002.dxf"));
    // Two files were written, yet the drawing in memory holds one profile: sections do not pile up
    // in it.
    EXPECT_EQ(Polilinee("SEZIONIZ").size(), 1u);
    // The skip leaves the test here, after the checks that do not need Python have run.
    if (!EzdxfPresente())
        GTEST_SKIP() << "python3-ezdxf non installato: ./zov lo installa";
    const QJsonArray entita =
        QJsonDocument::fromJson(
            EseguiScriptDati("vista_ezdxf.py", {StatoCAD.CartellaDisegni + "PS_CAVA_001.dxf"}))
            .object()
            .value("entita")
            .toArray();
    int profili = 0;
    for (const QJsonValue& v : entita) {
        const QJsonObject e = v.toObject();
        if (e.value("layer").toString() != "SEZIONIZ")
            continue;
        ++profili;
        EXPECT_TRUE(e.value("3d").toBool());
        // Index 1 is point B and index 2 its Z, which is 101 in Obliqua.
        EXPECT_NEAR(e.value("punti").toArray()[1].toArray()[2].toDouble(), 101, 1e-6);
    }
    // Output that is not JSON turns into an empty array and the loop checks nothing; the count
    // then stays at 0 and fails here.
    EXPECT_EQ(profili, 1);
}

} // namespace
