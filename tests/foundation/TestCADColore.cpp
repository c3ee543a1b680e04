// The colour manager's codes without its window: names and palette numbers typed on the
// palette page, the RGB page's channels, the palette layout, the spectrum's colours and the
// items the toolbar's colour list gains.
#include "foundation/CADColore.h"

#include "foundation/CADGlobali.h"
#include "foundation/Costanti.h"
#include "support/DisegnoVuoto.h"

#include <QImage>

namespace {

class ColoreTest : public TestConDisegno {};

constexpr int Nero = 0;

int Rgb(int r, int g, int b) {
    return r | (g << 8) | (b << 16);
}

} // namespace

TEST_F(ColoreTest, CodiciDellaPaginaPalette) {
    const struct {
        const char* Testo;
        bool DaLayer, DaBlocco;
        std::optional<int> Atteso;
    } casi[] = {
        {"bianco", false, false, Bianco},
        {"  ROSSO ", false, false, Rgb(255, 0, 0)},
        {"256", false, false, Nero},
        // The seven named numbers give their colours, not nothing.
        {"7", false, false, Bianco},
        {"1", false, false, Rgb(255, 0, 0)},
        {"38", false, false, Rgb(79, 39, 0)},
        {"255", false, false, Bianco},
        {"0", false, false, std::nullopt},
        {"257", false, false, std::nullopt},
        {"-3", false, false, std::nullopt},
        {"abc", false, false, std::nullopt},
        {"", false, false, std::nullopt},
        {"2.5", false, false, std::nullopt},
        {"DaLayer", true, false, ColoreDaLayer},
        {"dablocco", false, true, ColoreDaBlocco},
        // By layer and by block count only while offered.
        {"DaLayer", false, true, std::nullopt},
        {"DaBlocco", true, false, std::nullopt},
    };
    for (const auto& c : casi)
        EXPECT_EQ(LeggiCodicePalette(c.Testo, c.DaLayer, c.DaBlocco), c.Atteso) << c.Testo;
}

TEST_F(ColoreTest, CodiciDellaPaginaRGB) {
    const struct {
        const char* Testo;
        std::optional<int> Atteso;
    } casi[] = {
        {"10,20,30", Rgb(10, 20, 30)}, {" 0, 255 ,7", Rgb(0, 255, 7)}, {"10,20", std::nullopt},
        {"10,20,30,40", std::nullopt}, {"10,20,256", std::nullopt},    {"10,-1,3", std::nullopt},
        {"a,b,c", std::nullopt},       {"10,,30", std::nullopt},       {"1.5,2,3", std::nullopt},
    };
    for (const auto& c : casi)
        EXPECT_EQ(LeggiCodiceRGB(c.Testo), c.Atteso) << c.Testo;
    EXPECT_EQ(CodiceRGB(Rgb(10, 20, 30)), "10,20,30");
    EXPECT_EQ(CodicePalette(Bianco), "Bianco");
    EXPECT_EQ(CodicePalette(Rgb(79, 39, 0)), "38");
    EXPECT_EQ(CodicePalette(Rgb(1, 2, 3)), "-1");
    EXPECT_EQ(CodicePalette(ColoreDaBlocco), "DaBlocco");
}

TEST_F(ColoreTest, DisposizioneDellaPaletteENomi) {
    // The third column from the left: 30 to 39, 38 on top, 39 at the bottom.
    EXPECT_EQ(NumeroCellaPaletteGrande(2, 0), 38);
    EXPECT_EQ(NumeroCellaPaletteGrande(2, 4), 30);
    EXPECT_EQ(NumeroCellaPaletteGrande(2, 5), 31);
    EXPECT_EQ(NumeroCellaPaletteGrande(2, 9), 39);
    EXPECT_EQ(NumeroCellaPaletteGrande(0, 0), 18);
    EXPECT_EQ(NumeroCellaPaletteGrande(23, 9), 249);
    EXPECT_EQ(NumeroCellaPalettePiccola(0, 0), 1);
    EXPECT_EQ(NumeroCellaPalettePiccola(8, 0), 9);
    EXPECT_EQ(NumeroCellaPalettePiccola(5, 1), 255);
    EXPECT_EQ(NomeIndiceColore(5), "Blu");
    EXPECT_EQ(NomeIndiceColore(8), "8");
    EXPECT_EQ(IndiceNomeColore(" magenta"), 6);
    EXPECT_EQ(IndiceNomeColore("viola"), 0);
}

TEST_F(ColoreTest, SpettroDalBiancoAlColoreBaseVersoIlNero) {
    QImage spettro(268, 186, QImage::Format_RGB32);
    DisegnaSpettro(spettro, Rgb(255, 0, 0));
    EXPECT_EQ(QColor(spettro.pixel(134, 93)), QColor(127, 63, 63));
    EXPECT_EQ(QColor(spettro.pixel(0, 0)), QColor(255, 255, 255));
    EXPECT_EQ(ColoreSpettro(268, 0, 268, 186, Rgb(0, 0, 255)), Rgb(0, 0, 255));
    EXPECT_EQ(ColoreSpettro(100, 186, 268, 186, Rgb(0, 0, 255)), Nero);
    QImage strisce(26, 163, QImage::Format_RGB32);
    DisegnaGradazioni(strisce);
    EXPECT_EQ(QColor(strisce.pixel(5, 0)), QColor(255, 0, 0));
    EXPECT_EQ(QColor(strisce.pixel(5, 162)), QColor(255, 0, 0));
    EXPECT_EQ(QColor(strisce.pixel(5, 81)), QColor(0, 255, 255));
}

// Palette colours and free ones gain one item each, before "Seleziona colore...", under their
// labels; colours the list shows already are found, never added twice.
TEST_F(ColoreTest, VociDellElencoColori) {
    const int colore38 = Rgb(79, 39, 0);
    const int libero = Rgb(1, 2, 3);
    EXPECT_EQ(VoceColoreElenco(ColoreDaLayer), 0);
    EXPECT_EQ(VoceColoreElenco(ColoreDaBlocco), 1);
    EXPECT_EQ(VoceColoreElenco(Rgb(0, 0, 255)), 6);
    EXPECT_EQ(VoceColoreElenco(colore38), 9);
    EXPECT_EQ(VoceColoreElenco(libero), 10);
    EXPECT_EQ(VoceColoreElenco(colore38), 9);
    EXPECT_EQ(VoceColoreElenco(libero), 10);
    EXPECT_EQ(Ui.EtichetteColoriAggiunte, QStringList({"Colore 38", "1,2,3"}));
    EXPECT_EQ(Ui.ColoriElenco.mid(9), QStringList({"79-39-0", "1-2-3", ""}));
    EXPECT_TRUE(Ui.PosizioniApplicate.isEmpty());
}
