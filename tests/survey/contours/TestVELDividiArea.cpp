/*
 * Checks the step that turns selected closed polylines into elevation models of a survey job, and
 * the point-in-polygon test by itself. The fixture registers a job, draws marked entities into the
 * shared StatoCAD, runs DividiAree() and reads the points in .vew and the lines in .vec back from
 * disk. The polygon test needs no job and compares a grid of samples with Shapely's answers.
 */
#include "survey/contours/VELDividiArea.h"

#include "cad/kinds/CADFunzioniLinea.h"
#include "cad/kinds/CADFunzioniPunto.h"
#include "support/Ezdxf.h"
#include "support/TabelleLavoro.h"

#include <QFile>

namespace {

class DividiAreaTest : public TestConTabelleLavoro {
  protected:
    void SetUp() override {
        TestConTabelleLavoro::SetUp();
        IscriviLavoroInArchivio();
    }

    static void Polilinea(std::initializer_list<std::array<double, 3>> vertici) {
        CreaTestaPolilinea({.Marca = 1});
        for (const auto& v : vertici)
            AggiungiVerticePolilinea(v[0], v[1], v[2], 0, int(StatoCAD.ListaEntita.size()),
                                     {.Marca = 1});
        // The helper marks the entities itself, so it also has to raise the selection count by
        // hand.
        ++StatoCAD.ContatoreSelezionati;
    }
};

} // namespace

TEST_F(DividiAreaTest, IlQuadratoDiventaUnModelloConAnelloPuntiEDiscontinuita) {
    Polilinea({{0, 0, 50}, {10, 0, 50}, {10, 10, 50}, {0, 10, 50}, {0, 0, 50}});
    AggiungiPunto(5, 5, 55, {});
    AggiungiPunto(15, 5, 7, {});
    CreaEntitaLinea(0, 0, 0, 5, 5, 0, {});
    CreaEntitaLinea(0, 0, 0, 10, 10, 0, {});
    // Five vertices give four corners, because the repeated closing one adds no point. (5,5) is
    // inside and becomes 2_5, while (15,5) is left out. The line to (10,10) joins two corners of
    // the ring and is not stored, so 2_1-2_5 is the one D line.
    EXPECT_EQ(DividiAree(), 1);
    EXPECT_TRUE(Testi().isEmpty());
    const auto punti = RecordDaFuori(File(".vew"));
    ASSERT_EQ(punti.size(), 5);
    QStringList visti;
    for (const auto& p : punti)
        visti << p["NUM"] + "=" + QString::number(p["QUOTA2"].toDouble());
    EXPECT_EQ(visti, (QStringList{"2_1=50", "2_2=50", "2_3=50", "2_4=50", "2_5=55"}));
    EXPECT_EQ(LineeDaFuori(File(".vec")),
              (QStringList{"2_1-2_2", "2_2-2_3", "2_3-2_4", "2_4-2_1", "2_1-2_5"}));
    const auto linee = RecordDaFuori(File(".vec"));
    EXPECT_EQ(linee[3]["TPL"], "C");
    EXPECT_EQ(linee[4]["TPL"], "D");
    EXPECT_EQ(linee[4]["QUOTA"], "QUOTA2");
    // The check wrote the ends' coordinates from the points.
    EXPECT_DOUBLE_EQ(linee[4]["XB"].toDouble(), 5);
    EXPECT_DOUBLE_EQ(linee[4]["ZB"].toDouble(), 55);
}

TEST_F(DividiAreaTest, UnaDiscontinuitaDi2_10NonNascondeQuellaDi2_1) {
    // 2_10-2_2 exists: 2_1-2_2 is another line, compared by whole names.
    ScriviLineeProva(File(".vec"), {{"2_10", "2_5", "D", "QUOTA2"}});
    Polilinea({{0, 0, 50}, {10, 0, 50}, {10, 10, 50}, {0, 10, 50}, {0, 0, 50}});
    AggiungiPunto(5, 5, 55, {});
    CreaEntitaLinea(0, 0, 0, 5, 5, 0, {});
    EXPECT_EQ(DividiAree(), 1);
    EXPECT_TRUE(LineeDaFuori(File(".vec")).contains("2_1-2_5"));
}

TEST_F(DividiAreaTest, UnaPolilineaApertaEAvvisataENonAggiungeNulla) {
    Polilinea({{0, 0, 50}, {10, 0, 50}, {10, 10, 50}, {0, 10.001, 50}});
    EXPECT_EQ(DividiAree(), 0);
    EXPECT_EQ(Testi(),
              QStringList{"Attenzione:\nla polilinea n° 1 non è chiusa e sarà pertanto ignorata"});
    EXPECT_TRUE(RecordDaFuori(File(".vew")).isEmpty());
    // The column is absent too: an ignored outline leaves no empty model behind.
    EXPECT_EQ(CampiDaFuori(File(".vew")).count("QUOTA2"), 0);
}

TEST(PuntoInPoligono, UnaEllePerShapely) {
    if (!ShapelyPresente())
        GTEST_SKIP() << "python3-shapely assente";
    // An L: the notch (6..10, 6..10) is outside, both arms inside.
    const VerticiArea elle = {{0, 0, 0},  {10, 0, 0}, {10, 6, 0}, {6, 6, 0},
                              {6, 10, 0}, {0, 10, 0}, {0, 0, 0}};
    QString poligono, punti;
    for (const auto& v : elle)
        poligono += QString("%1,%2;").arg(v[0]).arg(v[1]);
    std::vector<std::pair<double, double>> prove;
    // The steps miss x and y equal to 0, 6 and 10, the lines of the outline, so no sample sits on
    // an edge, where the two answers could differ.
    for (double x = -1.3; x < 12; x += 0.7)
        for (double y = -1.1; y < 12; y += 0.9)
            prove.push_back({x, y});
    // Seventeen significant digits bring a double back unchanged, so Shapely gets the same
    // coordinates.
    for (const auto& [x, y] : prove)
        punti += QString("%1,%2;").arg(x, 0, 'g', 17).arg(y, 0, 'g', 17);
    const QStringList attesi =
        QString::fromUtf8(EseguiScriptDati("dentro_shapely.py", {poligono, punti}))
            .simplified()
            .split(' ');
    ASSERT_EQ(attesi.size(), int(prove.size()));
    int dentro = 0;
    for (size_t i = 0; i < prove.size(); ++i) {
        const bool calcolato = PuntoInPoligono(elle, prove[i].first, prove[i].second);
        EXPECT_EQ(calcolato, attesi[int(i)] == "1") << prove[i].first << "," << prove[i].second;
        dentro += calcolato;
    }
    // 135 samples fall inside; the bound guards against a run where both sides say no everywhere.
    EXPECT_GT(dentro, 20);
    EXPECT_FALSE(PuntoInPoligono(elle, 8, 8));
    EXPECT_TRUE(PuntoInPoligono(elle, 8, 3));
    EXPECT_TRUE(PuntoInPoligono(elle, 3, 8));
}
