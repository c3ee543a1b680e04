#include "cad/files/CADDXFTesti.h"

#include <gtest/gtest.h>

// The header decides: Windows-1252 by default, UTF-8 from version 2007 (whatever the code
// page) or when the code page says so, another ANSI code page when it names one.
TEST(DecodificaTestiDXF, SecondoVersioneECodePage) {
    const QByteArray accentato("Citt\xE0"); // Windows-1252
    const QByteArray utf8 = QString::fromUtf8("Città").toUtf8();
    const QByteArray cirillico("\xC4\xEE\xF0\xEE\xE3\xE0"); // Windows-1251
    const struct {
        const char* Caso;
        const char* Versione;
        const char* CodePage;
        QByteArray Valore;
        QString Atteso;
    } casi[] = {
        {"nessuna intestazione", nullptr, nullptr, accentato, QString::fromUtf8("Città")},
        {"R12 in 1252", "AC1009", "ANSI_1252", accentato, QString::fromUtf8("Città")},
        {"2007 e oltre in UTF-8", "AC1021", "ANSI_1252", utf8, QString::fromUtf8("Città")},
        {"2018 in UTF-8", "AC1032", nullptr, utf8, QString::fromUtf8("Città")},
        {"code page 1251", "AC1015", "ANSI_1251", cirillico, QString::fromUtf8("Дорога")},
        {"code page UTF-8", nullptr, "UTF-8", utf8, QString::fromUtf8("Città")},
        {"code page sconosciuta", "AC1009", "ANSI_9999", accentato, QString::fromUtf8("Città")},
    };
    for (const auto& caso : casi) {
        DecodificaTestiDXF testo;
        if (caso.CodePage)
            testo.CodePage(caso.CodePage);
        if (caso.Versione)
            testo.Versione(caso.Versione);
        EXPECT_EQ(testo(caso.Valore), caso.Atteso) << caso.Caso;
    }
}

TEST(DecodificaTestiDXF, EscapeUnicode) {
    const struct {
        const char* Valore;
        QString Atteso;
    } casi[] = {
        {"12\\U+00B0", QString::fromUtf8("12°")},
        {"\\U+0414\\U+043e!", QString::fromUtf8("До!")},
        {"\\U+00", "\\U+00"},         // too short
        {"\\U+00G0 x", "\\U+00G0 x"}, // not hexadecimal
        {"a\\\\U+0041", "a\\A"},
        {"nessuno", "nessuno"},
    };
    for (const auto& caso : casi)
        EXPECT_EQ(DecodificaEscapeUnicode(QString::fromLatin1(caso.Valore)), caso.Atteso)
            << caso.Valore;
}

// Writing: Windows-1252 keeps its own characters and escapes the rest, so that reading
// gives them back; UTF-8 writes them as they are. No value line ever breaks.
TEST(CodificaTestoDXF, Windows1252ConEscapeOUtf8) {
    const QString testo = QString::fromUtf8("Città € Ж\nfine");
    EXPECT_FALSE(FuoriWindows1252(QString::fromUtf8("Città € „")));
    EXPECT_TRUE(FuoriWindows1252(testo));
    const QByteArray ansi = CodificaTestoDXF(testo, false);
    EXPECT_EQ(ansi, QByteArray("Citt\xE0 \x80 \\U+0416 fine"));
    EXPECT_EQ(CodificaTestoDXF(testo, true), QString::fromUtf8("Città € Ж fine").toUtf8());
    DecodificaTestiDXF lettura;
    EXPECT_EQ(lettura(ansi), QString::fromUtf8("Città € Ж fine"));
}
