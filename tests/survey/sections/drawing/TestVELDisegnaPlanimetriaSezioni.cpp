// The plan of sections: traces, points and names in the drawing, and the drawing saved as
// SA_<job>.dxf, read back by python3-ezdxf.
#include "survey/base/VELServiziRichiesti.h"
#include "survey/sections/drawing/VELDisegnaPlanimetriaSezioni.h"
#include "survey/sections/drawing/VELParametriTestiPlanSezioni.h"

#include "foundation/CADGlobali.h"
#include "platform/FileIni.h"
#include "support/Ezdxf.h"
#include "survey/sections/TabelleSezioni.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

namespace {

// Fixture for the plan drawing. It stores the settings, answers the dialog and leaves the sections
// and the register to the tests. DisegnaPlanimetriaSezioni then fills StatoCAD.ListaEntita, which
// the helpers search by entity type, and writes the DXF that is checked as a file.
class PlanimetriaSezioniTest : public TestConSezioni {
  protected:
    void SetUp() override {
        TestConSezioni::SetUp();
        IscriviLavoroInArchivio();
        // The trailing slash matters, because file names are appended to this folder by plain
        // concatenation.
        StatoCAD.CartellaDisegni = CartellaProgramma + "Disegni/";
        ASSERT_TRUE(QDir().mkpath(StatoCAD.CartellaDisegni));
        PreparaVista(800, 600, 1);
        // The expected sizes rest on these values: a text height of 2 mm at 1:500 makes 2 * 500 /
        // 1000 = 1 drawing unit.
        FileIni ini(FileImpostazioniRilievo());
        ini.ScriviTesto(SezionePlanimetriaSezioni, "ScalaTesti", "500");
        ini.ScriviTesto(SezionePlanimetriaSezioni, "6-HTesto", "2");
        ini.ScriviTesto(SezionePlanimetriaSezioni, "DisPunti", "1");
        ini.ScriviTesto(SezionePlanimetriaSezioni, "NuovoDisegno", "1");
        // Stands in for the user accepting the dialog, so the drawing goes on with the stored
        // settings.
        ServiziRilievo.DialogoPlanimetriaSezioni.Registra([] { return true; });
    }

    static QString Layer(const InfoEntita& e) { return StatoCAD.ListaLayer[size_t(e.Layer)]->Nome; }
    // Picks the head records, Ruolo 'E', and leaves out the 'C' records that hold a polyline's
    // vertices. The pointers belong to ListaEntita and are valid only while those entities stay in
    // it.
    static std::vector<const InfoEntita*> Teste(char tipo) {
        std::vector<const InfoEntita*> scelte;
        for (const auto& e : StatoCAD.ListaEntita)
            if (e->Ruolo == 'E' && e->Tipo == tipo)
                scelte.push_back(e.get());
        return scelte;
    }
    static QString FileDxf() { return StatoCAD.CartellaDisegni + "SA_CAVA.dxf"; }
};

TEST_F(PlanimetriaSezioniTest, TracciaPuntiENomeDellaSezione) {
    // A to C runs along (3, 4), a length of 5, which gives the trace the unit direction (0.6,
    // 0.8). B lies halfway but has no known elevation, so it must be missing from vertices, points
    // and elevation texts.
    ScriviSezione("CAVA_001", {{"A", 100, 200, 0, {10}},
                               {"B", 101.5, 202, 2.5, {QuotaSconosciuta}},
                               {"C", 103, 204, 5, {12}}});
    // CAVA_002 is registered without having been written, to show that one unreadable section does
    // not stop the plan or change its result.
    Registro({{"CAVA_001.vez", "A1"}, {"CAVA_002.vez", "A1"}});
    ASSERT_EQ(DisegnaPlanimetriaSezioni(0, false, true), PlanimetriaSezioniDisegnata);
    // The missing section is named in the message list, the other drawn.
    EXPECT_TRUE(Ui.Righe.contains("Planimetria sezioni: impossibile aprire la sezione CAVA_002"))
        << Ui.Righe.join('\n').toStdString();
    const auto tracce = Teste('O');
    ASSERT_EQ(tracce.size(), 1u);
    EXPECT_EQ(Layer(*tracce[0]), "SZ_" + LeggiNomeModello("CAVA", "QUOTA1"));
    EXPECT_EQ(tracce[0]->Stato, ' ');
    // Its vertices: the two points whose elevation is known.
    std::vector<std::array<double, 3>> vertici;
    // A polyline's vertices are separate 'C' records in the same list. With one trace in the
    // drawing, they need no sorting by owner.
    for (const auto& e : StatoCAD.ListaEntita)
        if (e->Ruolo == 'C' && e->Tipo == 'O')
            vertici.push_back({e->X1, e->Y1, e->Z1});
    ASSERT_EQ(vertici.size(), 2u);
    EXPECT_EQ(vertici[0], (std::array<double, 3>{100, 200, 10}));
    EXPECT_EQ(vertici[1], (std::array<double, 3>{103, 204, 12}));
    EXPECT_EQ(Teste('P').size(), 2u);
    const InfoEntita* nome = nullptr;
    for (const InfoEntita* t : Teste('T'))
        if (t->Testo == "CAVA_001")
            nome = t;
    ASSERT_NE(nome, nullptr);
    EXPECT_EQ(Layer(*nome), "Nome_Sez");
    // The name starts 8 units before A, against the direction of the trace: 100 - 8 * 0.6 = 95.2
    // and 200 - 8 * 0.8 = 193.6.
    EXPECT_NEAR(nome->X1, 95.2, 1e-9);
    EXPECT_NEAR(nome->Y1, 193.6, 1e-9);
    EXPECT_NEAR(nome->Misura, 1, 1e-9);
    EXPECT_NEAR(nome->Angolo1, std::atan2(4, 3), 1e-9);
    // No elevation text for the unknown elevation.
    int quote = 0;
    for (const InfoEntita* t : Teste('T'))
        quote += Layer(*t).startsWith("Q_") ? 1 : 0;
    EXPECT_EQ(quote, 2);

    ASSERT_TRUE(QFile::exists(FileDxf()));
    // The skip leaves the test here, so it is placed after the checks on the drawing in memory,
    // which run without python3-ezdxf too.
    if (!EzdxfPresente())
        GTEST_SKIP() << "python3-ezdxf non installato: ./zov lo installa";
    const QJsonObject vista =
        QJsonDocument::fromJson(EseguiScriptDati("vista_ezdxf.py", {FileDxf()})).object();
    // Without this flag a DXF lacking the name would pass, because the loop would then compare
    // nothing.
    bool trovato = false;
    for (const QJsonValue& v : vista.value("entita").toArray()) {
        const QJsonObject e = v.toObject();
        if (e.value("tipo").toString() != "TEXT" || e.value("testo").toString() != "CAVA_001")
            continue;
        trovato = true;
        EXPECT_EQ(e.value("layer").toString(), "Nome_Sez");
        EXPECT_NEAR(e.value("inserimento").toArray().at(0).toDouble(), 95.2, 1e-3);
        EXPECT_NEAR(e.value("inserimento").toArray().at(1).toDouble(), 193.6, 1e-3);
        // The entity holds its angle in radians and the DXF in degrees: atan2(4, 3) is about
        // 0.927, or 53.13 degrees.
        EXPECT_NEAR(e.value("rotazione").toDouble(), std::atan2(4, 3) * 180 / M_PI, 1e-3);
        EXPECT_NEAR(e.value("altezza").toDouble(), 1, 1e-6);
    }
    EXPECT_TRUE(trovato);
}

TEST_F(PlanimetriaSezioniTest, UnDxfEsistenteSiConservaSuAnnulla) {
    FileIni(FileImpostazioniRilievo()).ScriviTesto("Varie", "SalvataggiAutomatici", "1");
    ScriviSezione("CAVA_001", {{"A", 100, 200, 0, {10}}, {"C", 103, 204, 5, {12}}});
    Registro({{"CAVA_001.vez", "A1"}});
    QFile f(FileDxf());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("0\nEOF\n");
    // Closing puts the bytes on disk before the drawing code looks at the file and before they are
    // compared.
    f.close();
    // The answer has to be queued before the call, which asks its question while it runs.
    Ui.Risposte.enqueue(IDCANCEL);
    // Cancelling refuses the overwrite and not the plan, so the result is still that of a
    // completed drawing.
    ASSERT_EQ(DisegnaPlanimetriaSezioni(0, false, true), PlanimetriaSezioniDisegnata);
    ASSERT_EQ(Testi().size(), 1);
    EXPECT_TRUE(Testi()[0].contains("esiste già")) << Testi()[0].toStdString();
    EXPECT_EQ(ContenutoFile(FileDxf()), QByteArray("0\nEOF\n"));
}

} // namespace
