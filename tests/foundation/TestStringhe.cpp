/*
 * Checks the text helpers: padding, trimming, capitals, field extraction, strict number and date
 * parsing, tab expansion and shortening to a pixel width. Most tests walk a table of inputs and
 * expected results, printing the input on failure. Long inputs recur throughout, to show which
 * helpers have a limit of 255 and which handle thousands of characters. No state is shared between
 * tests except the default locale, which one test changes and restores.
 */
#include "foundation/stringhe.h"

#include "support/StampaQt.h"
#include <QFont>
#include <QFontMetrics>
#include <QLocale>

#include <gtest/gtest.h>

namespace {

const QString Lungo2000 = QString(2000, u'x');

QString Blank(int n) {
    return QString(n, u' ');
}

} // namespace

TEST(Stringhe, PaddingHaSempreLaLarghezza) {
    struct Caso {
        QString (*Funzione)(const QString&, int, QChar);
        QString Testo;
        int Larghezza;
        QChar Riempimento;
        QString Atteso;
    };
    const QString trecento(300, u'k');
    // The width is exact: short text is padded and long text keeps its first characters, even when
    // padding on the left, as "123456" at width 3 gives "123". When centring, the odd character
    // goes to the right: "abc" at width 8 has 5 to fill, 2 before and 3 after. A negative width
    // gives an empty text.
    const Caso casi[] = {
        {CentraTesto, "abc", 8, u'*', "**abc***"},
        {CentraTesto, "abcdefghij", 4, u' ', "abcd"},
        {CentraTesto, "ab", 4, u'.', ".ab."},
        {CentraTesto, "abc", 3, u'.', "abc"},
        {CentraTesto, "abc", -5, u'.', ""},
        {RiempiASinistra, "42", 5, u'0', "00042"},
        {RiempiASinistra, "123456", 3, u'0', "123"},
        {RiempiADestra, "ab", 4, u'-', "ab--"},
        {RiempiADestra, trecento, 10, u' ', QString(10, u'k')},
        {RiempiADestra, "", 0, u' ', ""},
    };
    for (const Caso& c : casi)
        EXPECT_EQ(c.Funzione(c.Testo, c.Larghezza, c.Riempimento), c.Atteso)
            << qPrintable(c.Testo) << " " << c.Larghezza;
}

TEST(Stringhe, LarghezzeEConteggiNonSuperano255) {
    EXPECT_EQ(CentraTesto("x", 1000, u'.').size(), 255);
    EXPECT_EQ(CentraTesto(Lungo2000, 1000, u'.'), QString(255, u'x'));
    EXPECT_EQ(RiempiASinistra(Lungo2000, 300, u'0').size(), 255);
    EXPECT_EQ(RiempiADestra("", 256, u'0').size(), 255);
    EXPECT_EQ(RipetiTesto("ab", 3), "ababab");
    EXPECT_EQ(RipetiTesto("ab", 0), "");
    // The limit of 255 applies to the repetitions and not to the length: 255 times 2 characters is
    // 510.
    EXPECT_EQ(RipetiTesto("ab", 1000).size(), 510);
}

TEST(Stringhe, SpaziEMaiuscole) {
    EXPECT_EQ(TogliSpazi("\t a b \r\n"), "a b");
    // Control characters are trimmed like spaces, while the inner space of "a b" above is kept.
    EXPECT_EQ(TogliSpazi(" \x01 "), "");
    EXPECT_EQ(ConvertiMaiuscolo("àbc-z"), "ÀBC-Z");
    // Capitals are made one character at a time, so the length stays 6; full Unicode rules would
    // turn the sharp s into SS and give 7.
    EXPECT_EQ(ConvertiMaiuscolo(QString::fromUtf8("straße")).size(), 6);
    EXPECT_EQ(ConvertiInizialiMaiuscole("  mario  rossi"), "Mario  Rossi");
    EXPECT_EQ(ConvertiInizialiMaiuscole("PAOLO DE ROSSI "), "Paolo De Rossi");
    // The digit already starts the word, so the letter after it is not raised. Runs of spaces are
    // kept as they are.
    EXPECT_EQ(ConvertiInizialiMaiuscole("1a via"), "1a Via");
    EXPECT_EQ(ConvertiInizialiMaiuscole(QString("ab ").repeated(700)).count(u'A'), 700);
}

TEST(Stringhe, EstraiCampo) {
    struct Caso {
        QString Testo;
        int N;
        QString Separatore;
        QString Atteso;
    };
    const Caso casi[] = {
        {"1,2,,4", 3, ",", ""},
        {"1,2,,4", 4, ",", "4"},
        {"1,2,,4", 5, ",", ""},
        {"10;20", 2, ";", "20"},
        {"senza separatori", 1, ",", "senza separatori"},
        {"a,b", 0, ",", ""},
        {"a,b", 2, "", "b"}, // an empty separator is a comma
        {"a,", 2, ",", ""},
        // One character is skipped after a field whatever the separator's length.
        {"a<->b", 2, "<->", "->b"},
    };
    for (const Caso& c : casi)
        EXPECT_EQ(EstraiCampo(c.Testo, c.N, c.Separatore), c.Atteso)
            << qPrintable(c.Testo) << " " << c.N;
    // The closing comma leaves an empty field 40001; asking for fields far beyond the end also
    // gives an empty text.
    const QString lungo = QString("7,").repeated(40000);
    EXPECT_EQ(EstraiCampo(lungo, 40000), "7");
    EXPECT_EQ(EstraiCampo(lungo, 40001), "");
    EXPECT_EQ(EstraiCampo(lungo, 100000), "");
}

TEST(Stringhe, CaratteriECifre) {
    EXPECT_EQ(ContaCarattere("a.b.c", "."), 2);
    EXPECT_EQ(ContaCarattere("aAa", "a"), 2);
    // The second argument must be exactly one character; a longer or empty one counts as 0.
    EXPECT_EQ(ContaCarattere("abc", "ab"), 0);
    EXPECT_EQ(ContaCarattere("abc", ""), 0);
    EXPECT_EQ(AggiungiBarraFinale(""), "/");
    EXPECT_EQ(AggiungiBarraFinale(" /tmp "), "/tmp/");
    EXPECT_EQ(AggiungiBarraFinale("/tmp/"), "/tmp/");

    EXPECT_TRUE(ControllaSoloCifre("0123"));
    // An empty text passes, so callers that need at least one digit must check for that
    // separately.
    EXPECT_TRUE(ControllaSoloCifre(""));
    EXPECT_FALSE(ControllaSoloCifre("12.3"));
    // Despite the name the decimal point is kept, while the minus sign and the superscript two are
    // dropped.
    EXPECT_EQ(EstraiCifre("P-12.5 m²"), "12.5");
}

TEST(Stringhe, Interi) {
    struct Caso {
        QString Testo;
        // Validity refers to the 64-bit range. A valid number may still not fit in 32 bits, and
        // then the 32-bit conversion gives 0.
        bool Valido;
        qint64 Valore64;
        int Valore32;
    };
    // Both "$" and "0x" introduce hexadecimal, so "$1F" is 1 * 16 + 15 = 31, but a leading zero
    // does not mean octal: "010" is 10. The sign must touch the number. 9223372036854775808 is one
    // past the 64-bit maximum, hence invalid.
    const Caso casi[] = {
        {" 42 ", true, 42, 42},
        {"-7", true, -7, -7},
        {"+5", true, 5, 5},
        {"$1F", true, 31, 31},
        {"0x10", true, 16, 16},
        {"-$10", true, -16, -16},
        {"010", true, 10, 10},
        {"3000000000", true, 3000000000LL, 0}, // outside 32 bits
        {"-2147483648", true, -2147483648LL, INT32_MIN},
        {"9223372036854775807", true, INT64_MAX, 0},
        {"9223372036854775808", false, 0, 0},
        {"1.5", false, 0, 0},
        {"12a", false, 0, 0},
        {"- 5", false, 0, 0},
        {"$", false, 0, 0},
        {"", false, 0, 0},
    };
    for (const Caso& c : casi) {
        EXPECT_EQ(ControllaIntero(c.Testo), c.Valido) << qPrintable(c.Testo);
        EXPECT_EQ(ConvertiTestoIntero64(c.Testo), c.Valore64) << qPrintable(c.Testo);
        EXPECT_EQ(ConvertiTestoIntero(c.Testo), c.Valore32) << qPrintable(c.Testo);
    }
}

TEST(Stringhe, RealiColPuntoQualunqueSiaLaLocalizzazione) {
    // A default-constructed QLocale is a copy of the current default, kept here to restore it at
    // the end.
    const QLocale prima;
    // Italian writes decimals with a comma, so a conversion that followed the locale would accept
    // "1,5" and fail the table.
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
    struct Caso {
        QString Testo;
        bool Valido;
        double Valore;
    };
    // Only finite numbers in plain digits count: "inf", "nan", the overflowing 1e999 and a
    // superscript digit are refused, and refused text converts to 0. The 80 zeros put the 1 in the
    // 81st decimal place, giving 1e-81.
    const Caso casi[] = {
        {"", false, 0},
        {"1,5", false, 0},
        {"1.5", true, 1.5},
        {" -2.5e3 ", true, -2500},
        {".5", true, 0.5},
        {"1.000,5", false, 0},
        {"inf", false, 0},
        {"nan", false, 0},
        {"1e999", false, 0},
        {"+1.5", true, 1.5},
        {"+-1", false, 0},
        {"1e", false, 0},
        {"0." + QString(80, u'0') + "1", true, 1e-81},
        {QString::fromUtf8("1\u00B2"), false, 0},
    };
    for (const Caso& c : casi) {
        EXPECT_EQ(ControllaReale(c.Testo), c.Valido) << qPrintable(c.Testo);
        EXPECT_DOUBLE_EQ(ConvertiTestoReale(c.Testo), c.Valore) << qPrintable(c.Testo);
    }
    QLocale::setDefault(prima);
}

TEST(Stringhe, Date) {
    struct Caso {
        QString Testo;
        bool Valida;
    };
    // The order is day-month-year with hyphens, and the year has two or four digits. February 29
    // passes in 2024, a leap year, and fails in 2023.
    const Caso casi[] = {
        {"31-12-2024", true}, {" 1-2-2024 ", true},  {"29-02-2024", true},  {"29-02-2023", false},
        {"01-02-24", true},   {"2024-01-02", false}, {"01/02/2024", false}, {"1-2-203", false},
        {"1-2", false},       {"", false},           {"aa-bb-cccc", false},
    };
    for (const Caso& c : casi)
        EXPECT_EQ(ControllaData(c.Testo), c.Valida) << qPrintable(c.Testo);
}

// Tabs advance to the next multiple of 8 columns. After "ab" that takes 6 blanks; after 8
// characters, a full 8; after "abcdefg", two tabs take 1 + 8 = 9.
TEST(Stringhe, ConvertiTabulazioni) {
    EXPECT_EQ(ConvertiTabulazioni("\tx"), Blank(8) + "x");
    EXPECT_EQ(ConvertiTabulazioni("abcdefgh\tx"), "abcdefgh" + Blank(8) + "x");
    EXPECT_EQ(ConvertiTabulazioni("ab\tx"), "ab" + Blank(6) + "x");
    EXPECT_EQ(ConvertiTabulazioni("abcdefg\t\tx"), "abcdefg" + Blank(9) + "x");
    EXPECT_EQ(ConvertiTabulazioni(""), "");
    EXPECT_EQ(ConvertiTabulazioni(QString(2000, u'\t')), Blank(16000));
}

TEST(Stringhe, TestiLunghiAttraversoOgniRoutine) {
    const QString lungo = QString("12.5 ").repeated(400); // 2000 characters
    // Only the final space goes, leaving 1999 of 2000 characters.
    EXPECT_EQ(TogliSpazi(lungo).size(), 1999);
    EXPECT_EQ(ConvertiMaiuscolo(Lungo2000), QString(2000, u'X'));
    EXPECT_EQ(EstraiCampo(lungo, 400, " "), "12.5");
    EXPECT_EQ(ContaCarattere(lungo, "."), 400);
    // Each group "12.5 " contributes four characters, three digits and the point: 400 * 4 = 1600.
    EXPECT_EQ(EstraiCifre(lungo).size(), 1600);
    EXPECT_FALSE(ControllaIntero(lungo));
    EXPECT_FALSE(ControllaReale(lungo));
    EXPECT_FALSE(ControllaData(lungo));
    EXPECT_EQ(ConvertiTestoIntero(QString(2000, u'9')), 0);
    EXPECT_EQ(AggiungiBarraFinale(Lungo2000).size(), 2001);
}

TEST(Stringhe, EstraiCampoSeparatore) {
    struct Caso {
        QString Testo, Separatore;
        int N;
        QString Atteso;
    };
    // Unlike EstraiCampo, the whole separator is skipped here: "a<->b" gives "b", not "->b". An
    // empty separator does not mean a comma either, but leaves the text undivided.
    const Caso casi[] = {
        {"a;;b", ";", 2, ""},
        {"a;;b", ";", 3, "b"},
        {"a<->b", "<->", 2, "b"},
        {"a", ";", 3, ""},
        {"a;b", ";", 0, ""},
        {"a;b", ";", 1, "a"},
        {"a;b", "", 1, "a;b"},
        {"a;b", "", 2, ""},
        {"a;", ";", 2, ""},
        {QString("x<->").repeated(500), "<->", 500, "x"},
        {QString("x<->").repeated(500), "<->", 501, ""},
    };
    for (const Caso& c : casi)
        EXPECT_EQ(EstraiCampoSeparatore(c.Testo, c.Separatore, c.N), c.Atteso)
            << qPrintable(c.Testo.left(20)) << " " << c.N;
    EXPECT_EQ(AggiungiBarraFinale(" /dati "), "/dati/");
    EXPECT_EQ(AggiungiBarraFinale(""), "/");
}

TEST(Stringhe, LeggiRealeDaTesto) {
    EXPECT_DOUBLE_EQ(LeggiRealeDaTesto(" 2.5 ", 0), 2.5);
    EXPECT_DOUBLE_EQ(LeggiRealeDaTesto("2,5", 9), 9);
}

TEST(Stringhe, AccorciaTestoLarghezza) {
    const QFontMetrics metriche{QFont()};
    const QString breve = "Quota";
    EXPECT_EQ(AccorciaTestoLarghezza(breve, metriche.horizontalAdvance(breve), metriche), breve);

    const QString lungo = "Descrizione molto lunga del punto di stazione";
    const int larghezza = metriche.horizontalAdvance("Descrizione");
    // The first 11 characters fit exactly, and three of them make room for the dots, leaving an
    // 8-character stem.
    const QString corto = AccorciaTestoLarghezza(lungo, larghezza, metriche);
    ASSERT_TRUE(corto.endsWith("..."));
    const QString radice = corto.chopped(3);
    EXPECT_TRUE(lungo.startsWith(radice));
    // The kept part fitted before three more characters were dropped.
    EXPECT_LE(metriche.horizontalAdvance(lungo.left(radice.size() + 3)), larghezza);
    EXPECT_GT(metriche.horizontalAdvance(lungo.left(radice.size() + 4)), larghezza);

    EXPECT_EQ(AccorciaTestoLarghezza("abc", -10, metriche), "...");
    EXPECT_EQ(AccorciaTestoLarghezza(QString(2000, u'w'), -1, metriche), "...");
    EXPECT_EQ(AccorciaTestoLarghezza("", -1, metriche), "");
}
