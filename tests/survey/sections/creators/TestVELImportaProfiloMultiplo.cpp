// The multiple profile from polylines: an axis polyline gives the section and its first
// model, each later pass the elevations of the nearest lateral vertices in space, within the
// maximum distance when asked; the polylines go to their layers.
#include "survey/base/VELServiziRichiesti.h"
#include "survey/sections/creators/VELImportaProfiloMultiplo.h"

#include "survey/sections/TabelleSezioni.h"

#include "cad/kinds/CADFunzioniLinea.h"
#include "foundation/CADGlobali.h"

namespace {

SceltaProfiloMultiplo SceltaProva;
bool DialogoProva(SceltaProfiloMultiplo& scelta) {
    scelta = SceltaProva;
    return true;
}

class ProfiloMultiploTest : public TestConSezioni {
  protected:
    void SetUp() override {
        TestConSezioni::SetUp();
        IscriviLavoroInArchivio();
        SceltaProva = {};
        SceltaProva.Sezione = "CAVA_001";
        ServiziRilievo.DialogoProfiloMultiplo.Registra(DialogoProva);
    }

    // A selected 3D polyline through the vertices; the head's row.
    static int Polilinea(std::initializer_list<std::array<double, 3>> vertici) {
        const int testa = int(StatoCAD.ListaEntita.size());
        CreaTestaPolilinea({});
        for (const auto& v : vertici)
            AggiungiVerticePolilinea(v[0], v[1], v[2], 0, int(StatoCAD.ListaEntita.size()), {});
        StatoCAD.ListaEntita[size_t(testa)]->MarcaSelezione = 1;
        ++StatoCAD.ContatoreSelezionati;
        return testa;
    }

    static QString Layer(int riga) {
        return StatoCAD.ListaLayer[size_t(StatoCAD.ListaEntita[size_t(riga)]->Layer)]->Nome;
    }
};

} // namespace

TEST_F(ProfiloMultiploTest, AsseELaterali) {
    for (const bool controlla : {false, true}) {
        StatoCAD.ListaEntita.clear();
        StatoCAD.ContatoreSelezionati = 0;
        QFile::remove(Sezione("CAVA_001"));
        SceltaProva.ControllaDist = controlla;
        SceltaProva.MaxDist = 6;
        ASSERT_FALSE(ImportaProfiloMultiplo());
        EXPECT_EQ(StatoComando.Comando, ComandoProfiloMultiplo);
        // Enter with nothing selected runs no pass.
        ImportaProfiloMultiploKeyDown(13, QString());
        EXPECT_FALSE(QFile::exists(Sezione("CAVA_001")));
        const int asse = Polilinea({{0, 0, 100}, {10, 0, 101}, {20, 0, 102}});
        ImportaProfiloMultiploKeyDown(13, QString());
        EXPECT_EQ(ColonnaSezione("CAVA_001", "QUOTA1"), (QStringList{"100.0", "101.0", "102.0"}));
        EXPECT_EQ(ColonnaSezione("CAVA_001", "DPROG"), (QStringList{"0.0", "10.0", "20.0"}));
        EXPECT_EQ(ColonnaSezione("CAVA_001", "PUNTO"), (QStringList{"1", "2", "3"}));
        EXPECT_EQ(Layer(asse), "ASSE");
        EXPECT_EQ(StatoCAD.ContatoreSelezionati, 0);
        const int laterale = Polilinea({{0, 5, 99}, {20, 5, 98}});
        ImportaProfiloMultiploKeyDown(32, QString());
        EXPECT_EQ(ColonnaSezione("CAVA_001", "QUOTA2"),
                  controlla ? (QStringList{"99.0", "999999.999", "999999.999"})
                            : (QStringList{"99.0", "99.0", "98.0"}));
        EXPECT_EQ(Layer(laterale), "LATERALI");
        // A pass whose selection holds no vertex leaves the model unknown.
        CreaTestaPolilinea({});
        StatoCAD.ListaEntita.back()->MarcaSelezione = 1;
        StatoCAD.ContatoreSelezionati = 1;
        ImportaProfiloMultiploKeyDown(13, QString());
        EXPECT_EQ(ColonnaSezione("CAVA_001", "QUOTA3"),
                  (QStringList{"999999.999", "999999.999", "999999.999"}));
        ImportaProfiloMultiploKeyDown(27, QString());
        EXPECT_EQ(StatoComando.Comando, 0);
    }
    // Equally near vertices: the first in drawing order.
    StatoCAD.ListaEntita.clear();
    StatoCAD.ContatoreSelezionati = 0;
    SceltaProva.ControllaDist = false;
    ASSERT_FALSE(ImportaProfiloMultiplo());
    Polilinea({{0, 0, 100}, {10, 0, 100}});
    ImportaProfiloMultiploKeyDown(13, QString());
    Polilinea({{0, 3, 97}, {0, -3, 103}});
    ImportaProfiloMultiploKeyDown(13, QString());
    EXPECT_EQ(ColonnaSezione("CAVA_001", "QUOTA2").first(), "97.0");
    // The right button runs the pass and ends with "- Annullato -".
    Polilinea({{0, -3, 103}, {0, 3, 97}});
    ImportaProfiloMultiploMouseDown(0, 0, 1);
    EXPECT_EQ(ColonnaSezione("CAVA_001", "QUOTA3").first(), "103.0");
    EXPECT_EQ(StatoComando.Comando, 0);
    EXPECT_EQ(Ui.Righe.last(), "- Annullato -");
}
