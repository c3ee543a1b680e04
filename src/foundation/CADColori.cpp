/*
 * Holds the exchange palette as a constant table, converts between its numbers and engine RGB
 * values, and settles which colour an entity is stored with and drawn in. Lookups from number to
 * RGB index the table directly, while the way back scans it for an exact match. For drawing, a
 * colour passes through a fixed sequence: by layer is resolved, a clash with the background is
 * swapped, white is adapted to a printed page, and the result is set as both pen and font colour.
 */
#include "foundation/CADColori.h"

#include "foundation/CADGlobali.h"
#include "foundation/CADTela.h"
#include "foundation/Costanti.h"

#include <array>
#include <string_view>

namespace {

struct ColorePalette {
    int R, G, B;
};

// This is also the array's declared size: a list with fewer entries would still compile and leave
// black ones at its end.
constexpr int NumeroColoriPalette = 255;
constexpr int Nero = 0;

// Palette numbers 1 to 255 in order; from 10 on, each pair of lines is one hue.
// clang-format off
constexpr std::array<ColorePalette, NumeroColoriPalette> Palette{{
    // 1-9: named colours and two greys
    {255, 0, 0}, {255, 255, 0}, {0, 255, 0}, {0, 255, 255}, {0, 0, 255},
    {255, 0, 255}, {255, 255, 255}, {65, 65, 65}, {128, 128, 128},
    // 10-249: twenty-four hues, ten shades each
    {255, 0, 0}, {255, 170, 170}, {189, 0, 0}, {189, 126, 126}, {129, 0, 0},
    {129, 86, 86}, {104, 0, 0}, {104, 69, 69}, {79, 0, 0}, {79, 53, 53},
    {255, 63, 0}, {255, 191, 170}, {189, 46, 0}, {189, 141, 126}, {129, 31, 0},
    {129, 96, 86}, {104, 25, 0}, {104, 78, 69}, {79, 19, 0}, {79, 59, 53},
    {255, 127, 0}, {255, 212, 170}, {189, 94, 0}, {189, 157, 126}, {129, 64, 0},
    {129, 107, 86}, {104, 52, 0}, {104, 86, 69}, {79, 39, 0}, {79, 66, 53},
    {255, 191, 0}, {255, 234, 170}, {189, 141, 0}, {189, 173, 126}, {129, 96, 0},
    {129, 118, 86}, {104, 78, 0}, {104, 95, 69}, {79, 59, 0}, {79, 73, 53},
    {255, 255, 0}, {255, 255, 170}, {189, 189, 0}, {189, 189, 126}, {129, 129, 0},
    {129, 129, 86}, {104, 104, 0}, {104, 104, 69}, {79, 79, 0}, {79, 79, 53},
    {191, 255, 0}, {234, 255, 170}, {141, 189, 0}, {173, 189, 126}, {96, 129, 0},
    {118, 129, 86}, {78, 104, 0}, {95, 104, 69}, {59, 79, 0}, {73, 79, 53},
    {127, 255, 0}, {212, 255, 170}, {94, 189, 0}, {157, 189, 126}, {64, 129, 0},
    {107, 129, 86}, {52, 104, 0}, {86, 104, 69}, {39, 79, 0}, {66, 79, 53},
    {63, 255, 0}, {191, 255, 170}, {46, 189, 0}, {141, 189, 126}, {31, 129, 0},
    {96, 129, 86}, {25, 104, 0}, {78, 104, 69}, {19, 79, 0}, {59, 79, 53},
    {0, 255, 0}, {170, 255, 170}, {0, 189, 0}, {126, 189, 126}, {0, 129, 0},
    {86, 129, 86}, {0, 104, 0}, {69, 104, 69}, {0, 79, 0}, {53, 79, 53},
    {0, 255, 63}, {170, 255, 191}, {0, 189, 46}, {126, 189, 141}, {0, 129, 31},
    {86, 129, 96}, {0, 104, 25}, {69, 104, 78}, {0, 79, 19}, {53, 79, 59},
    {0, 255, 127}, {170, 255, 212}, {0, 189, 94}, {126, 189, 157}, {0, 129, 64},
    {86, 129, 107}, {0, 104, 52}, {69, 104, 86}, {0, 79, 39}, {53, 79, 66},
    {0, 255, 191}, {170, 255, 234}, {0, 189, 141}, {126, 189, 173}, {0, 129, 96},
    {86, 129, 118}, {0, 104, 78}, {69, 104, 95}, {0, 79, 59}, {53, 79, 73},
    {0, 255, 255}, {170, 255, 255}, {0, 189, 189}, {126, 189, 189}, {0, 129, 129},
    {86, 129, 129}, {0, 104, 104}, {69, 104, 104}, {0, 79, 79}, {53, 79, 79},
    {0, 191, 255}, {170, 234, 255}, {0, 141, 189}, {126, 173, 189}, {0, 96, 129},
    {86, 118, 129}, {0, 78, 104}, {69, 95, 104}, {0, 59, 79}, {53, 73, 79},
    {0, 127, 255}, {170, 212, 255}, {0, 94, 189}, {126, 157, 189}, {0, 64, 129},
    {86, 107, 129}, {0, 52, 104}, {69, 86, 104}, {0, 39, 79}, {53, 66, 79},
    {0, 63, 255}, {170, 191, 255}, {0, 46, 189}, {126, 141, 189}, {0, 31, 129},
    {86, 96, 129}, {0, 25, 104}, {69, 78, 104}, {0, 19, 79}, {53, 59, 79},
    {0, 0, 255}, {170, 170, 255}, {0, 0, 189}, {126, 126, 189}, {0, 0, 129},
    {86, 86, 129}, {0, 0, 104}, {69, 69, 104}, {0, 0, 79}, {53, 53, 79},
    {63, 0, 255}, {191, 170, 255}, {46, 0, 189}, {141, 126, 189}, {31, 0, 129},
    {96, 86, 129}, {25, 0, 104}, {78, 69, 104}, {19, 0, 79}, {59, 53, 79},
    {127, 0, 255}, {212, 170, 255}, {94, 0, 189}, {157, 126, 189}, {64, 0, 129},
    {107, 86, 129}, {52, 0, 104}, {86, 69, 104}, {39, 0, 79}, {66, 53, 79},
    {191, 0, 255}, {234, 170, 255}, {141, 0, 189}, {173, 126, 189}, {96, 0, 129},
    {118, 86, 129}, {78, 0, 104}, {95, 69, 104}, {59, 0, 79}, {73, 53, 79},
    {255, 0, 255}, {255, 170, 255}, {189, 0, 189}, {189, 126, 189}, {129, 0, 129},
    {129, 86, 129}, {104, 0, 104}, {104, 69, 104}, {79, 0, 79}, {79, 53, 79},
    {255, 0, 191}, {255, 170, 234}, {189, 0, 141}, {189, 126, 173}, {129, 0, 96},
    {129, 86, 118}, {104, 0, 78}, {104, 69, 95}, {79, 0, 59}, {79, 53, 73},
    {255, 0, 127}, {255, 170, 212}, {189, 0, 94}, {189, 126, 157}, {129, 0, 64},
    {129, 86, 107}, {104, 0, 52}, {104, 69, 86}, {79, 0, 39}, {79, 53, 66},
    {255, 0, 63}, {255, 170, 191}, {189, 0, 46}, {189, 126, 141}, {129, 0, 31},
    {129, 86, 96}, {104, 0, 25}, {104, 69, 78}, {79, 0, 19}, {79, 53, 59},
    // 250-255: grey ramp ending in white
    {51, 51, 51}, {80, 80, 80}, {105, 105, 105}, {130, 130, 130}, {190, 190, 190},
    {255, 255, 255},
}};
// clang-format on

constexpr int RGBMotore(const ColorePalette& c) {
    // Palette number 11, {255, 170, 170}, becomes 255 + 170 * 256 + 170 * 65536 = 11184895. The
    // conversion back compares whole integers, so it depends on this same packing.
    return c.R | (c.G << 8) | (c.B << 16);
}

// Kind letters of the records that carry a colour of their own.
bool TipoConColore(char tipo) {
    // Letter case counts. A kind missing from this string makes LeggiColoreEntita ignore the
    // record's own colour and return the default.
    return std::string_view("PLRACTOHFKE").find(tipo) != std::string_view::npos;
}

} // namespace

void ConvertiIndiceColoreRGB(int indice, int& colore) {
    // Numbers start at 1 and the array at 0, hence the shift by one. The range test comes first,
    // so 0, 256 or a negative number never reaches the table.
    colore = indice >= 1 && indice <= NumeroColoriPalette ? RGBMotore(Palette[indice - 1]) : Nero;
}

// Some colours occur twice, and the scan from 1 upwards makes the lowest number win: pure red is
// both 1 and 10 and gives 1, white is both 7 and 255 and gives 7. Converting a number to RGB and
// back may therefore change it. The by-layer and by-block values are negative and match no entry.
void ConvertiRGBIndiceColore(int colore, int& indice) {
    indice = -1;
    for (int numero = 1; numero <= NumeroColoriPalette; ++numero) {
        if (RGBMotore(Palette[numero - 1]) == colore) {
            indice = numero;
            return;
        }
    }
}

qint32 LeggiColoreEntita(const ListaInfoEntita& lista, int riga, qint32 predefinito) {
    // Rows may be out of range or hold a null entry; both are checked before the record is
    // dereferenced.
    if (riga < 0 || riga >= static_cast<int>(lista.size()) || !lista[riga])
        return predefinito;
    const InfoEntita& record = *lista[riga];
    if (record.Ruolo != 'E' || !TipoConColore(record.Tipo))
        return predefinito;
    // Zero is a real colour, black, so it is accepted here and not treated as unset. The mask
    // keeps the low 32 bits, which is what the result type can hold.
    if (record.Colore >= 0)
        return static_cast<qint32>(record.Colore & 0xFFFFFFFF);
    // Of the negative values just these two have a meaning; another one, such as -7, gives the
    // default.
    if (record.Colore == ColoreDaLayer || record.Colore == ColoreDaBlocco)
        return static_cast<qint32>(record.Colore);
    return predefinito;
}

void ImpostaColoreDisegno(int colore, int layer) {
    // Layer -1 skips both the by-layer lookup and the background swap, but not the page rule
    // further down.
    if (layer != -1) {
        const auto& layers = StatoCAD.ListaLayer;
        // With a layer index outside the list the colour stays by layer. By block is not resolved
        // here at all.
        if (colore == ColoreDaLayer && layer >= 0 && layer < static_cast<int>(layers.size()))
            colore = layers[layer]->Colore;
        // This must follow the by-layer lookup, since the layer's colour may itself equal the
        // background. Black on black turns white, white on white turns black, and red on a red
        // background turns black.
        if (colore == StatoCAD.ColoreSfondo)
            colore = colore == Nero ? Bianco : Nero;
    }
    // The page rule comes last because the swap above can produce white: a black entity on a black
    // background becomes white there and black again here, so it shows on the page.
    Tela& tela = TelaColori();
    // White disappears on paper.
    if (tela.PaginaDisegno() && colore == Bianco)
        colore = Nero;
    // Lines and text share the colour, so both are set together.
    tela.ColorePenna = colore;
    tela.ColoreFonte = colore;
}
