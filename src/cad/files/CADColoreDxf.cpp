/*
 * Turns a stored RGB colour into a palette number. Exact matches come first; any other colour has
 * its channels stretched to the full range and quantised to five levels to find a hue row, then
 * the spread between its strongest and weakest channel sets the step within the row.
 */
#include "cad/files/CADColoreDxf.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

struct ColoreNumerato {
    int R, G, B;
    int Numero;
};

// Red sits in the low byte, as in the stored colours: 255, 128, 0 gives 255 + 128 * 256 = 33023.
constexpr int Rgb(int r, int g, int b) {
    return r | (g << 8) | (b << 16);
}

// Colours that keep their own palette number instead of the hue-and-shade estimate.
constexpr std::array<ColoreNumerato, 14> ColoriEsatti{{{0, 0, 0, 250},
                                                       {255, 0, 0, 1},
                                                       {255, 255, 0, 2},
                                                       {0, 255, 0, 3},
                                                       {0, 255, 255, 4},
                                                       {0, 0, 255, 5},
                                                       {255, 0, 255, 6},
                                                       {255, 255, 255, 7},
                                                       {127, 127, 127, 8},
                                                       {191, 191, 191, 9},
                                                       {85, 85, 85, 251},
                                                       {136, 136, 136, 252},
                                                       {170, 170, 170, 253},
                                                       {221, 221, 221, 254}}};

// The first number of each hue row of the palette, by the quantised stretched colour.
constexpr std::array<ColoreNumerato, 34> BasiTinta{{
    {0xFF, 0x00, 0x00, 10},  {0xFF, 0x3F, 0x00, 20},  {0xFF, 0x7F, 0x00, 30},
    {0xFF, 0xBF, 0x00, 40},  {0xFF, 0xFF, 0x00, 50},  {0xBF, 0xFF, 0x00, 60},
    {0x7F, 0xFF, 0x00, 70},  {0x3F, 0xFF, 0x00, 80},  {0x00, 0xFF, 0x00, 90},
    {0x00, 0xFF, 0x3F, 100}, {0x00, 0xFF, 0x7F, 110}, {0x00, 0xFF, 0xBF, 120},
    {0x00, 0xFF, 0xFF, 130}, {0x00, 0xBF, 0xFF, 140}, {0x00, 0x7F, 0xFF, 150},
    {0x00, 0x3F, 0xFF, 160}, {0x00, 0x00, 0xFF, 170}, {0x3F, 0x00, 0xFF, 180},
    {0x7F, 0x00, 0xFF, 190}, {0xBF, 0x00, 0xFF, 200}, {0xFF, 0x00, 0xFF, 210},
    {0xFF, 0x00, 0xBF, 220}, {0xFF, 0x00, 0x7F, 230}, {0xFF, 0x00, 0x3F, 240},
    {0x00, 0x00, 0x00, 250}, {0x3F, 0x00, 0x00, 12},  {0x7F, 0x00, 0x00, 15},
    {0xBF, 0x00, 0x00, 17},  {0x00, 0x3F, 0x00, 92},  {0x00, 0x7F, 0x00, 95},
    {0x00, 0xBF, 0x00, 97},  {0x00, 0x00, 0x3F, 172}, {0x00, 0x00, 0x7F, 175},
    {0x00, 0x00, 0xBF, 177},
}};

// The results must be exactly the five levels used in BasiTinta, because the lookup compares for
// equality.
int Quantizza(int v) {
    if (v <= 30)
        return 0x00;
    if (v <= 94)
        return 0x3F;
    if (v <= 158)
        return 0x7F;
    if (v <= 222)
        return 0xBF;
    return 0xFF;
}

// Stretches a channel so that the weakest channel becomes 0 and the strongest 255.
int Stira(int c, int minimo, int ampiezza) {
    // Equal channels have no spread, and the fixed quotient avoids a division by zero.
    const double quoziente = ampiezza == 0 ? 1.0 : double(c - minimo) / ampiezza;
    return static_cast<int>(std::nearbyint(255.0 * quoziente));
}

} // namespace

int ConvertiColoreInIndiceDxf(qint64 colore) {
    // Tested before the channels are taken apart: masked byte by byte, -1 would read as 255, 255,
    // 255.
    if (colore == -1)
        return 256;
    for (const ColoreNumerato& esatto : ColoriEsatti)
        if (colore == Rgb(esatto.R, esatto.G, esatto.B))
            return esatto.Numero;
    const int r = static_cast<int>(colore & 0xFF);
    const int g = static_cast<int>((colore >> 8) & 0xFF);
    const int b = static_cast<int>((colore >> 16) & 0xFF);
    const int minimo = std::min({r, g, b});
    const int ampiezza = std::max({r, g, b}) - minimo;
    const int qr = Quantizza(Stira(r, minimo, ampiezza));
    const int qg = Quantizza(Stira(g, minimo, ampiezza));
    const int qb = Quantizza(Stira(b, minimo, ampiezza));
    int base = 7;
    // With unequal channels one is now 0x00 and another 0xFF, and the first 24 rows hold every
    // such combination.
    for (const ColoreNumerato& tinta : BasiTinta)
        if (tinta.R == qr && tinta.G == qg && tinta.B == qb) {
            base = tinta.Numero;
            break;
        }
    // Less spread means a higher step. For 200, 100, 50 the spread is 150 and the stretched
    // channels 255, 85, 0 quantise to FF, 3F, 00: base 20 plus 105 / 15 = 7 gives 27.
    int numero = base + (255 - ampiezza) / 15;
    // Numbers from 250 up are not hue rows, so the last row wraps to the first: 240 + 10 becomes
    // 10.
    if (numero > 249)
        numero -= 240;
    return numero;
}
