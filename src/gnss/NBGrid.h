#pragma once
// What the string grid TNBGrid computes apart from its widget: the column layout, the
// check of a typed cell by the type of its column, and the "§"-separated text of copied rows.
#include <QString>
#include <QStringList>

#include <vector>

// One entry of a column layout "index,title,width,type§index,title,width,type…".
struct ColonnaNBGrid {
    int Indice = -1;   // the grid column it describes (0 is the row number)
    QString Titolo;    // "top;bottom" for a grid with two header rows
    int Larghezza = 0; // 0 keep; negative: pixels; positive: percent of the width beside column 0
    QString Tipo;      // upper case: "R" real, "I" integer, "D" right-aligned text, else text
    int Decimali = 1;  // of a real column: "R;2"

    bool AllineataADestra() const;
};

// The entries of a column layout, in its order; an entry whose index is not an integer is
// left out.
std::vector<ColonnaNBGrid> LeggiColonneNBGrid(const QString& specifica);

// The text a cell keeps when the cursor leaves it. A real column writes its number with the
// column's decimals ("0." and the decimals' zeros for an empty cell), an integer column its
// integer ("0" when empty); another text in either becomes that zero and sets `rifiutato`.
// Other columns keep the text.
QString ValidaCellaNBGrid(const ColonnaNBGrid& colonna, const QString& testo, bool& rifiutato);

// The separator of copied cells.
inline const QString SeparatoreNBGrid = QStringLiteral("§");
// Rows of cells as the clipboard holds them: every cell followed by "§", all on one line.
QString TestoCopiaNBGrid(const std::vector<QStringList>& righe);
// The cells of a clipboard text: as many as the "§" it holds, each the text before its "§".
QStringList VociIncollaNBGrid(const QString& testo);
