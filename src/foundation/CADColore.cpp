/*
 * Converts between colour integers and the texts and pictures that the colour manager and the
 * toolbar's colour list show or accept. A typed palette code is tried as a translated word, then
 * as a number; an RGB code is split into three numbers; text that fits neither form gives an empty
 * optional. In the other direction the exact palette number is looked up first, and the label
 * falls back to "r,g,b" when there is none. VoceColoreElenco alone touches the toolbar's list,
 * which it may extend.
 */
#include "foundation/CADColore.h"

#include "foundation/CADColori.h"
#include "foundation/CADGlobali.h"
#include "platform/Interfaccia.h"
#include "platform/Traduzione.h"

#include <QColor>
#include <QImage>
#include <QStringList>

#include <array>

namespace {

constexpr std::array<const char*, 7> NomiColori = {"Rosso", "Giallo",  "Verde", "Ciano",
                                                   "Blu",   "Magenta", "Bianco"};
// Units digit of each row of the large panel, from the top.
constexpr std::array<int, 10> UnitaRighe = {8, 6, 4, 2, 0, 1, 3, 5, 7, 9};
constexpr int UltimoIndice = 255;
// Accepted as typed input although the palette table ends at UltimoIndice.
constexpr int IndiceNero = 256;
constexpr int Nero = 0;
constexpr int PosizioneDaLayer = 0;
constexpr int PosizioneDaBlocco = 1;
constexpr int PrimaPosizioneColore = 2;

// Channel 0 is red, 1 green and 2 blue: 16711680 gives 255 for channel 2 and 0 for the other two.
int Canale(int colore, int canale) {
    return (colore >> (8 * canale)) & 0xFF;
}

int ColoreRGB(int rosso, int verde, int blu) {
    return rosso | (verde << 8) | (blu << 16);
}

std::optional<int> InteroFra(const QString& testo, int minimo, int massimo) {
    bool valido = false;
    // `valido` turns false for empty text, stray letters or a number too large for int, so the 0
    // that toInt returns then is not taken for a typed 0.
    const int valore = testo.trimmed().toInt(&valido);
    if (!valido || valore < minimo || valore > massimo)
        return std::nullopt;
    return valore;
}

bool Uguale(const QString& testo, const char* parola) {
    return testo.compare(Traduci(parola), Qt::CaseInsensitive) == 0;
}

int ColorePalette(int indice) {
    int colore = Nero;
    ConvertiIndiceColoreRGB(indice, colore);
    return colore;
}

} // namespace

QString NomeIndiceColore(int indice) {
    if (indice >= 1 && indice <= static_cast<int>(NomiColori.size()))
        return Traduci(NomiColori[static_cast<size_t>(indice - 1)]);
    return QString::number(indice);
}

int IndiceNomeColore(const QString& testo) {
    const QString cercato = testo.trimmed();
    for (size_t i = 0; i < NomiColori.size(); ++i)
        if (Uguale(cercato, NomiColori[i]))
            return static_cast<int>(i) + 1;
    return 0;
}

// Column 0, row 0 gives 18 and column 23, row 9 gives 249. `riga` indexes the array unchecked, so
// it must be from 0 to 9.
int NumeroCellaPaletteGrande(int colonna, int riga) {
    return 10 * (colonna + 1) + UnitaRighe[static_cast<size_t>(riga)];
}

int NumeroCellaPalettePiccola(int colonna, int riga) {
    return riga == 0 ? colonna + 1 : 250 + colonna;
}

std::optional<int> LeggiCodicePalette(const QString& testo, bool daLayer, bool daBlocco) {
    const QString codice = testo.trimmed();
    if (daLayer && Uguale(codice, "DaLayer"))
        return ColoreDaLayer;
    if (daBlocco && Uguale(codice, "DaBlocco"))
        return ColoreDaBlocco;
    // The word for by layer or by block, when not offered, falls through to here and ends as no
    // colour unless it also matches a name.
    if (const int nome = IndiceNomeColore(codice); nome > 0)
        return ColorePalette(nome);
    const std::optional<int> numero = InteroFra(codice, 1, IndiceNero);
    if (!numero)
        return std::nullopt;
    return *numero == IndiceNero ? Nero : ColorePalette(*numero);
}

std::optional<int> LeggiCodiceRGB(const QString& testo) {
    // Splitting keeps empty fields, so "1,,2" has three of them and fails on the middle one.
    // Blanks around a number are allowed: "10, 20, 30" gives 10 + 20 * 256 + 30 * 65536 = 1971210.
    const QStringList campi = testo.split(u',');
    if (campi.size() != 3)
        return std::nullopt;
    std::array<int, 3> canali{};
    for (int i = 0; i < 3; ++i) {
        const std::optional<int> valore = InteroFra(campi[i], 0, UltimoIndice);
        if (!valore)
            return std::nullopt;
        canali[static_cast<size_t>(i)] = *valore;
    }
    return ColoreRGB(canali[0], canali[1], canali[2]);
}

QString CodiceRGB(int colore) {
    return QStringLiteral("%1,%2,%3")
        .arg(Canale(colore, 0))
        .arg(Canale(colore, 1))
        .arg(Canale(colore, 2));
}

QString CodicePalette(int colore) {
    if (colore == ColoreDaLayer)
        return Traduci("DaLayer");
    if (colore == ColoreDaBlocco)
        return Traduci("DaBlocco");
    // Black (0) is not among the palette's entries, so it shows as "-1", a text that
    // LeggiCodicePalette does not read back.
    int indice = -1;
    ConvertiRGBIndiceColore(colore, indice);
    return NomeIndiceColore(indice);
}

// Both sizes must be above zero. With a 256 by 256 image and base 255 (red), the pixel at 128, 128
// has fx = fy = 0.5: red is 0.5 * 255 = 127.5, cut to 127, and green and blue are 0.5 * 127.5 =
// 63.75, cut to 63.
int ColoreSpettro(int x, int y, int larghezza, int altezza, int base) {
    const double fx = static_cast<double>(x) / larghezza;
    const double fy = static_cast<double>(y) / altezza;
    std::array<int, 3> canali{};
    for (int c = 0; c < 3; ++c)
        canali[static_cast<size_t>(c)] =
            static_cast<int>((1 - fy) * ((1 - fx) * 255 + fx * Canale(base, c)));
    return ColoreRGB(canali[0], canali[1], canali[2]);
}

void DisegnaSpettro(QImage& immagine, int base) {
    const int w = immagine.width(), h = immagine.height();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int colore = ColoreSpettro(x, y, w, h, base);
            // QRgb keeps red in the high colour byte, the reverse of the colours here, so the
            // channels are repacked. The image must have a direct-colour format: in an indexed one
            // setPixel expects a table index.
            immagine.setPixel(x, y, qRgb(Canale(colore, 0), Canale(colore, 1), Canale(colore, 2)));
        }
}

void DisegnaGradazioni(QImage& immagine) {
    const int h = immagine.height();
    constexpr int GiroTinte = 360;
    for (int y = 0; y < h; ++y) {
        // The last row reaches 360, which the remainder brings back to 0 because hues end at 359.
        // With 7 rows the hues are 0, 60, 120, 180, 240, 300 and 0. A single row would divide by
        // zero, hence the test.
        const int tinta = h > 1 ? (GiroTinte * y / (h - 1)) % GiroTinte : 0;
        const QRgb colore = QColor::fromHsv(tinta, 255, 255).rgb();
        for (int x = 0; x < immagine.width(); ++x)
            immagine.setPixel(x, y, colore);
    }
}

QString EtichettaColoreElenco(int colore) {
    int indice = -1;
    ConvertiRGBIndiceColore(colore, indice);
    if (indice >= 1 && indice <= static_cast<int>(NomiColori.size()))
        return NomeIndiceColore(indice);
    if (indice > 0)
        return Traduci("Colore") + ' ' + QString::number(indice);
    return CodiceRGB(colore);
}

int VoceColoreElenco(int colore) {
    if (colore == ColoreDaLayer)
        return PosizioneDaLayer;
    if (colore == ColoreDaBlocco)
        return PosizioneDaBlocco;
    const QStringList voci = UI().ColoriElencoBarra();
    const QString cercato = TestoColoreElenco(colore);
    // The last item is left out of the search, as it is the command that opens the colour choice.
    for (int posizione = PrimaPosizioneColore; posizione < voci.size() - 1; ++posizione)
        if (voci[posizione] == cercato)
            return posizione;
    UI().AggiungiColoreElencoBarra(EtichettaColoreElenco(colore), colore);
    // `voci` was taken before the addition, so its last position is where the new item now stands:
    // with 10 items before, the answer is 9.
    return static_cast<int>(voci.size()) - 1;
}
