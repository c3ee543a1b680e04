#pragma once
// Strings of a DXF file. Files up to version 2004 are in the code page their header names
// ($DWGCODEPAGE, Windows-1252 when absent), characters outside it written "\U+XXXX";
// version 2007 and later ($ACADVER from AC1021) are UTF-8.
#include <QByteArrayView>
#include <QString>
#include <QStringDecoder>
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

// The width factor of text style `stile` of the drawing, 1 for a missing style or one whose
// width is no positive number. A text's group 41 is that times the text's own factor.
double LarghezzaStileTesto(qint64 stile);
