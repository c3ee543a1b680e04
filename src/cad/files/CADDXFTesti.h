#pragma once
// Strings of a DXF file, and where its texts stand. Files up to version 2004 are in the code page
// their header names
// ($DWGCODEPAGE, Windows-1252 when absent), characters outside it written "\U+XXXX";
// version 2007 and later ($ACADVER from AC1021) are UTF-8.
#include <QByteArrayView>
#include <QString>
#include <QStringDecoder>
#include <QStringEncoder>
#include <memory>
#include <optional>

// Decodes the values of one file, as its header variables tell.
class DecodificaTestiDXF {
  public:
    // The value of $ACADVER and of $DWGCODEPAGE, in whichever order the header holds them.
    void Versione(QByteArrayView valore);
    void CodePage(QByteArrayView valore);

    // A value as text, "\U+XXXX" escapes decoded.
    QString operator()(QByteArrayView valore);

  private:
    void Decidi();

    bool VersioneUtf8 = false;
    bool CodePageUtf8 = false;
    QByteArray NomeCodePage;
    std::optional<QStringDecoder> AltraCodePage;
};

// "\U+XXXX" (four hexadecimal digits, one UTF-16 unit each) made the character it stands for.
QString DecodificaEscapeUnicode(const QString& testo);

// True when the text holds a character that Windows-1252 cannot.
bool FuoriWindows1252(const QString& testo);

// A value for a file: UTF-8, or Windows-1252 with "\U+XXXX" for every other character.
// Line breaks become blanks, since a value line must not split.
QByteArray CodificaTestoDXF(const QString& testo, bool utf8);

// How the strings of a file being written are encoded: UTF-8 (from version 2007), or a Windows
// code page, its $DWGCODEPAGE, with "\U+XXXX" for a character it lacks.
class CodificaDXF {
  public:
    // Windows-1252.
    CodificaDXF() = default;
    static CodificaDXF InUtf8();
    // Windows code page `numero`; none (false) when the text library has no such encoder.
    static std::optional<CodificaDXF> CodePage(int numero);

    bool Utf8() const { return Unicode; }
    int NumeroCodePage() const { return Numero; }
    // Whether the encoding holds the text without escapes.
    bool Contiene(const QString& testo) const;
    QByteArray operator()(const QString& testo) const;

  private:
    bool Unicode = false;
    int Numero = 1252;
    std::shared_ptr<QStringEncoder> Codifica;
    std::shared_ptr<QStringDecoder> Decodifica;
};

// The Windows code pages a file of a version before 2007 may name for strings that
// Windows-1252 cannot hold, in the order they are tried.
inline constexpr int CodePageAlternative[] = {1250, 1251, 1253, 1254, 1255, 1256, 1257,
                                              1258, 874,  932,  936,  949,  950};

// The width factor of text style `stile` of the drawing, 1 for a missing style or one whose
// width is no positive number. A text's group 41 is that times the text's own factor.
double LarghezzaStileTesto(qint64 stile);

// From a text's alignment point to the left end of its (first) base line, along the line and
// across it, as the text is drawn here: the text stands there, and a save gives the alignment
// point back from there.
struct ScostamentoTesto {
    double Lungo = 0, Su = 0;
};
// A text aligned `orizzontale` (72: 0 left, 1 centre, 2 right, 4 middle) and `verticale` (73:
// 0 base line, 1 bottom, 2 middle, 3 top), its line measured `misura`, `altezza` high.
struct MisuraRiga;
ScostamentoTesto ScostamentoAllineamento(int orizzontale, int verticale, const MisuraRiga& misura,
                                         double altezza);
// A multiline text (its lines as shown) at attachment point `attacco` (71: 1 to 9, top left to
// bottom right, row by row): its box as wide as its widest line, its lines spaced by
// `interlinea` (PassoRighe).
ScostamentoTesto ScostamentoAttacco(const QString& mostrato, int attacco, int stile, double altezza,
                                    double fattore, double interlinea);
