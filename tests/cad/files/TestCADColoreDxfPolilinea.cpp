#include "cad/files/CADColoreDxf.h"
#include "cad/kinds/CADPolilineaArrotondata.h"
#include "foundation/CADFunzioni.h"
#include "foundation/CADGeometria.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADRigenera.h"
#include "foundation/CADTela.h"
#include "support/DisegnoCompleto.h"
#include "support/DisegnoVuoto.h"
#include "support/ImmagineTest.h"

namespace {

constexpr qint64 Rgb(int r, int g, int b) {
    return r | (g << 8) | (b << 16);
}

TEST(ColoreDxf, NumeroDellaPalette) {
    const struct {
        qint64 Colore;
        int Numero;
    } casi[] = {
        {-1, 256},
        {Rgb(0, 0, 0), 250},
        {Rgb(255, 0, 0), 1},
        {Rgb(255, 255, 255), 7},
        {Rgb(127, 127, 127), 8},
        {Rgb(221, 221, 221), 254},
        // Hue row 10 (red), shade by the spread of the channels: 255 - 5 over 15.
        {Rgb(5, 0, 0), 26},
        {Rgb(255, 128, 0), 30},
        {Rgb(0, 0, 128), 178},
        // A grey that is no basic grey: every stretched channel is 255, base 7.
        {Rgb(100, 100, 100), 24},
    };
    for (const auto& caso : casi)
        EXPECT_EQ(ConvertiColoreInIndiceDxf(caso.Colore), caso.Numero) << caso.Colore;
}

using PolilineaArrotondata = TestConDisegno;

void PolilineaColorata(std::initializer_list<std::pair<double, double>> punti) {
    AggiungiRecord(StatoCAD.ListaEntita, 'E', 'O').Fattore = 1;
    for (const auto& [x, y] : punti) {
        InfoEntita& v = AggiungiRecord(StatoCAD.ListaEntita, 'C', 'O');
        v.X1 = x;
        v.Y1 = y;
    }
}

TEST_F(PolilineaArrotondata, PuntiDellaCurva) {
    StatoCAD.ArrotondamentoPolilinea = 0.5;
    StatoCAD.PrecisionePolilinea = 4;
    PolilineaColorata({{0, 0}, {10, 0}});
    PolilineaColorata({{0, 0}, {10, 0}, {10, 10}});
    PolilineaColorata({{0, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 0}});
    std::vector<PuntoXYZ> due, tre, quadrato;
    CalcolaPolilineaArrotondata(0, StatoCAD.ListaEntita, due);
    CalcolaPolilineaArrotondata(3, StatoCAD.ListaEntita, tre);
    CalcolaPolilineaArrotondata(7, StatoCAD.ListaEntita, quadrato);
    ASSERT_EQ(due.size(), 3u);
    EXPECT_NEAR(due[1].X, 5, 1e-9);
    ASSERT_EQ(tre.size(), 19u);
    EXPECT_NEAR(tre[1].X, 5, 1e-9);
    // The middle of the corner curve: C/4 + corner/2 + D/4.
    EXPECT_NEAR(tre[9].X, 8.75, 1e-9);
    EXPECT_NEAR(tre[9].Y, 1.25, 1e-9);
    ASSERT_EQ(quadrato.size(), 65u);
    EXPECT_NEAR(quadrato.front().X, quadrato.back().X, 1e-9);
    EXPECT_NEAR(quadrato.front().Y, quadrato.back().Y, 1e-9);
}

TEST_F(PolilineaArrotondata, ChiusaFinisceSulPrimoPuntoEFattoreSottoMetaValeMeta) {
    StatoCAD.PrecisionePolilinea = 4;
    PolilineaColorata({{0, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 0}});
    const struct {
        double Fattore;
        size_t Punti;
    } casi[] = {{0.5, 65}, {0.7, 66}, {0.8, 66}};
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.Fattore);
        StatoCAD.ArrotondamentoPolilinea = caso.Fattore;
        std::vector<PuntoXYZ> punti;
        CalcolaPolilineaArrotondata(0, StatoCAD.ListaEntita, punti);
        ASSERT_EQ(punti.size(), caso.Punti);
        EXPECT_DOUBLE_EQ(punti.front().X, punti.back().X);
        EXPECT_DOUBLE_EQ(punti.front().Y, punti.back().Y);
    }
    // Below one half the corner curves would overlap: the chain is that of one half.
    std::vector<PuntoXYZ> meta, sotto;
    StatoCAD.ArrotondamentoPolilinea = 0.5;
    CalcolaPolilineaArrotondata(0, StatoCAD.ListaEntita, meta);
    StatoCAD.ArrotondamentoPolilinea = 0.3;
    CalcolaPolilineaArrotondata(0, StatoCAD.ListaEntita, sotto);
    ASSERT_EQ(sotto.size(), meta.size());
    for (size_t i = 0; i < meta.size(); ++i) {
        EXPECT_DOUBLE_EQ(sotto[i].X, meta[i].X);
        EXPECT_DOUBLE_EQ(sotto[i].Y, meta[i].Y);
    }
}

TEST_F(PolilineaArrotondata, IlMotivoProsegueLungoLaCatena) {
    // 30 units along a row of 300 pixels, chain points 0.3 apart, dash 1 gap 1: about half
    // is painted. Started afresh at each point every chord would be all dash.
    PreparaVista(300, 10, 0.1);
    auto tipo = std::make_unique<InfoTipoLinea>();
    tipo->Nome = "TRATTI";
    tipo->Elementi = {{2, 1, {}}, {1, 1, {}}};
    StatoCAD.ListaTipiLinea.push_back(std::move(tipo));
    const int riga = static_cast<int>(StatoCAD.ListaTipiLinea.size()) - 1;
    std::vector<PuntoXYZ> punti;
    for (int i = 0; i <= 100; ++i)
        punti.push_back({i * 0.3, 0.5, 0});
    Tela& tela = TelaSchermo();
    tela.ColorePenna = 0xFFFFFF;
    DisegnaListaPuntiTipoLinea(punti, PennaCopia, riga, 0, tela);
    tela.Rilascia();
    const QString disegnata = RigaDi(StatoCAD.ImmagineDisegno, 4);
    const auto accesi = disegnata.count('#');
    EXPECT_GT(accesi, 130) << disegnata.toStdString();
    EXPECT_LT(accesi, 170) << disegnata.toStdString();
}

TEST_F(PolilineaArrotondata, LaRigenerazioneDisegnaLaCurvaNonIVertici) {
    StatoCAD.ArrotondamentoPolilinea = 0.5;
    StatoCAD.PrecisionePolilinea = 4;
    PreparaVista(60, 60, 0.2, -1, -1);
    StatoCAD.ModoVisualizzazione = 0;
    PolilineaColorata({{0, 0}, {10, 0}, {10, 10}});
    StatoCAD.ListaEntita[0]->Colore = -1;
    StatoCAD.ContatoreEntita = 1;
    RigeneraDisegno(true);
    TelaSchermo().Rilascia();
    const QImage& immagine = StatoCAD.ImmagineDisegno;
    // A pixel lit at the point or next to it: the chords are rasterised.
    const auto acceso = [&](double x, double y) {
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                if (immagine.pixel(ConvertiXSchermo(x) + dx, ConvertiYSchermo(y) + dy) !=
                    QColor(Qt::black).rgb())
                    return true;
        return false;
    };
    EXPECT_TRUE(acceso(2, 0));       // the straight start of the first side
    EXPECT_TRUE(acceso(8.75, 1.25)); // the middle of the corner curve
    EXPECT_FALSE(acceso(10, 0));     // the corner itself is cut
}

} // namespace
