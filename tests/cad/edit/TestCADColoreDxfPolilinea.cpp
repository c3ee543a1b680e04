/*
 * Checks two independent conversions: a packed colour to its DXF palette number, and a polyline to
 * the points of its rounded curve. The colour cases need no drawing. The curve cases append
 * polylines to the shared entity list, then pass each head's index with the rounding and precision
 * held in StatoCAD.
 */
#include "cad/edit/CADColoreDxf.h"
#include "cad/edit/CADPolilineaArrotondata.h"
#include "foundation/CADGlobali.h"
#include "support/DisegnoCompleto.h"
#include "support/DisegnoVuoto.h"

namespace {

// Red sits in the low byte: Rgb(0, 0, 128) gives 0x800000. Channels must stay within 0-255, or
// they spill into the next one.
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

// Appends one head and then its vertices, so successive calls with 2, 3 and 5 points put heads at
// 0, 3 and 7.
void Polilinea(std::initializer_list<std::pair<double, double>> punti) {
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
    Polilinea({{0, 0}, {10, 0}});
    Polilinea({{0, 0}, {10, 0}, {10, 10}});
    Polilinea({{0, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 0}});
    std::vector<PuntoXYZ> due, tre, quadrato;
    CalcolaPolilineaArrotondata(0, StatoCAD.ListaEntita, due);
    CalcolaPolilineaArrotondata(3, StatoCAD.ListaEntita, tre);
    CalcolaPolilineaArrotondata(7, StatoCAD.ListaEntita, quadrato);
    ASSERT_EQ(due.size(), 3u);
    EXPECT_NEAR(due[1].X, 5, 1e-9);
    // Two end points plus 17 curve points, from leg midpoint (5,0) to (10,5); index 9 is the
    // middle one.
    ASSERT_EQ(tre.size(), 19u);
    EXPECT_NEAR(tre[1].X, 5, 1e-9);
    // The middle of the corner curve: C/4 + corner/2 + D/4.
    EXPECT_NEAR(tre[9].X, 8.75, 1e-9);
    EXPECT_NEAR(tre[9].Y, 1.25, 1e-9);
    // Repeating the first vertex closes the square: four corners of 16 steps, plus the closing
    // point.
    ASSERT_EQ(quadrato.size(), 65u);
    EXPECT_NEAR(quadrato.front().X, quadrato.back().X, 1e-9);
    EXPECT_NEAR(quadrato.front().Y, quadrato.back().Y, 1e-9);
}

} // namespace
