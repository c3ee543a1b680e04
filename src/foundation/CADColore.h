#pragma once
// The colour manager ("Gestore colore") without its window: the names of the palette's first
// seven colours, the layout of its palette page, the codes typed on either page, the RGB
// page's pictures, and the items of the toolbar's colour list. Colours are RGB integers with
// red in the low byte; -1 is by layer, -2 by block.
#include <QString>

#include <optional>

class QImage;

// "Rosso" ... "Bianco" (translated) for 1 to 7, otherwise the number in decimal.
QString NomeIndiceColore(int indice);
// The number 1 to 7 whose translated name the text is (trimmed, letter case aside); 0 none.
int IndiceNomeColore(const QString& testo);

// The palette number of a cell of the large panel, columns and rows counted from 0: column c
// holds 10 (c + 1) to 10 (c + 1) + 9, its rows from the top the units 8, 6, 4, 2, 0, 1, 3, 5,
// 7, 9.
int NumeroCellaPaletteGrande(int colonna, int riga);
// The small panel: 1 to 9 in its first row, 250 to 255 in its second (beyond 255: no cell).
int NumeroCellaPalettePiccola(int colonna, int riga);
constexpr int ColonnePaletteGrande = 24, RighePaletteGrande = 10;
constexpr int ColonnePalettePiccola = 9, RighePalettePiccola = 2;

// The colour of the palette page's code: the translated "DaLayer" or "DaBlocco" while
// offered, a colour name, or a palette number from 1 to 256 (256 black). Nothing for any
// other text (0 included).
std::optional<int> LeggiCodicePalette(const QString& testo, bool daLayer, bool daBlocco);
// The colour of the RGB page's code: three whole numbers from 0 to 255 (red, green, blue)
// joined by two ",". Nothing for any other text.
std::optional<int> LeggiCodiceRGB(const QString& testo);
// The RGB page's code of a colour: "r,g,b".
QString CodiceRGB(int colore);
// What the palette page's code box shows for a colour: "DaLayer", "DaBlocco", the palette
// number's name, or "-1" for a colour the palette lacks.
QString CodicePalette(int colore);

// The spectrum of the RGB page for a base colour: white at the left blending into the base
// at the right, faded towards black from top to bottom. Every pixel of the image is set.
int ColoreSpettro(int x, int y, int larghezza, int altezza, int base);
void DisegnaSpettro(QImage& immagine, int base);
// The strip of saturated hues: red at the top through yellow, green, cyan, blue and magenta
// back to red at the bottom.
void DisegnaGradazioni(QImage& immagine);

// The label of a colour's item in the toolbar's colour list: the name of 1 to 7, "Colore n"
// for the other palette colours, "r,g,b" for a colour the palette lacks.
QString EtichettaColoreElenco(int colore);
// The position of the colour's item in the toolbar's colour list: by layer 0, by block 1, the
// fixed and added colours after them; a colour the list lacks is added before "Seleziona
// colore..." with its label. Nothing is shown or applied.
int VoceColoreElenco(int colore);
