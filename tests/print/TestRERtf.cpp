/*
 * Tests the conversion between a QTextDocument and RTF bytes in both directions. Componi builds a
 * sample document with a cursor; the round trip writes it with ScriviRtf and compares what
 * LeggiRtf brings back, first as plain text and then format by format. Two tests start from RTF
 * bytes instead, for font names and for content the reader has to skip. The last one hands the
 * written file to the external program unrtf, a reader independent of this code.
 */
#include "print/RERtf.h"

#include "support/Ambiente.h"
#include "support/ProgrammiEsterni.h"

#include <QFile>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>

namespace {

// A document with what the editor formats: a bold title centred, an italic underlined
// word in another font and size, two bulleted paragraphs, an indented right-aligned one.
void Componi(QTextDocument& documento) {
    QTextCursor cursore(&documento);
    QTextBlockFormat centro;
    centro.setAlignment(Qt::AlignHCenter);
    cursore.setBlockFormat(centro);
    QTextCharFormat grassetto;
    grassetto.setFontWeight(QFont::Bold);
    // Braces and the backslash are RTF's own syntax and the accented letter lies outside ASCII, so
    // the title comes back unchanged when writer and reader agree on the escapes.
    cursore.insertText("Relazione {tecnica} \\ per\u00E8", grassetto);
    // A fresh block format ends the centring; insertBlock without arguments would carry it into
    // this paragraph.
    cursore.insertBlock(QTextBlockFormat());
    QTextCharFormat normale;
    cursore.insertText("Quota ", normale);
    QTextCharFormat corsivo;
    corsivo.setFontItalic(true);
    corsivo.setFontUnderline(true);
    corsivo.setFontFamilies({"Arial"});
    corsivo.setFontPointSize(14);
    cursore.insertText("media", corsivo);
    cursore.insertText(" \u03B1 \u20AC", normale);
    cursore.insertBlock(QTextBlockFormat());
    cursore.createList(QTextListFormat::ListDisc);
    cursore.insertText("primo punto", normale);
    // Without an argument the new paragraph inherits the block format, list membership included,
    // so both points belong to one list.
    cursore.insertBlock();
    cursore.insertText("secondo punto", normale);
    QTextBlockFormat destra;
    destra.setAlignment(Qt::AlignRight);
    destra.setLeftMargin(36);
    // The negative indent makes a hanging paragraph: its first line starts at 36 - 18 = 18, the
    // following ones at 36. The format is a new one without a list, so this paragraph leaves the
    // bullets.
    destra.setTextIndent(-18);
    cursore.insertBlock(destra);
    cursore.insertText("Firma\tdata", normale);
}

TEST(RERtf, AndataERitorno) {
    QTextDocument documento;
    Componi(documento);
    const QByteArray rtf = ScriviRtf(documento, "Courier New");
    ASSERT_TRUE(ContenutoRtf(rtf));
    QTextDocument letto;
    ASSERT_TRUE(LeggiRtf(rtf, letto));
    EXPECT_EQ(letto.toPlainText(), documento.toPlainText());
    // The first paragraph plus four insertBlock calls make five blocks; the walk with next() below
    // relies on them.
    ASSERT_EQ(letto.blockCount(), 5);
    const QTextBlock titolo = letto.begin();
    EXPECT_EQ(titolo.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    EXPECT_TRUE(titolo.begin().fragment().charFormat().font().bold());
    const QTextBlock quota = titolo.next();
    bool corsivoTrovato = false;
    // Changes of character format split the line into fragments, and "media" must be one by
    // itself. The flag fails the test when no fragment matches, a case in which the checks inside
    // would simply not run.
    for (auto it = quota.begin(); !it.atEnd(); ++it) {
        const QTextCharFormat f = it.fragment().charFormat();
        if (it.fragment().text() == "media") {
            corsivoTrovato = true;
            EXPECT_TRUE(f.fontItalic());
            EXPECT_TRUE(f.fontUnderline());
            EXPECT_FALSE(f.font().bold());
            EXPECT_EQ(f.fontFamilies().toStringList().value(0), "Arial");
            EXPECT_DOUBLE_EQ(f.fontPointSize(), 14);
        }
    }
    EXPECT_TRUE(corsivoTrovato);
    EXPECT_TRUE(quota.next().textList());
    EXPECT_TRUE(quota.next().next().textList());
    const QTextBlock firma = letto.lastBlock();
    EXPECT_FALSE(firma.textList());
    EXPECT_EQ(firma.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    EXPECT_DOUBLE_EQ(firma.blockFormat().leftMargin(), 36);
    EXPECT_DOUBLE_EQ(firma.blockFormat().textIndent(), -18);
}

// A font named with bytes outside ASCII, one of them after a backslash, reads the same
// once written back: the escaped byte is a Windows-1252 letter like the others, and the
// replacement of a \u letter inside the font table is not part of the name.
TEST(RERtf, FontiConLettereNonAsciiRilette) {
    const QByteArray rtf = QByteArray::fromBase64(
        "e1xydGYxXGFuc2lcZGVmZjB7XGZvbnR0Ymx7XGYwIEFyaWFsO317XGYxXJqRlowgQ291cmllciBOZXc7fX0KXHBh"
        "cmRhYn17XCpccG5ccG5sdmxibHR9XGkgY29yc2l2byBcdWwgc290dG9saW5lYXRvdFxmMSAqXHRhYn17XCpccG5c"
        "cG5sdmxibHR9XGkgY29yc2l2byBcdWwgc290dG9saW5lYXRvXHWUbm9uZSBcc3RyaWtlIGJhcnJhdG9cc3RyaWtl"
        "MFxpMCBcdTIzMj8gXCdlOCBmaW5lXHBhcn0K");
    QTextDocument primo, secondo;
    ASSERT_TRUE(LeggiRtf(rtf, primo));
    const QByteArray scritto = ScriviRtf(primo, "Courier New");
    ASSERT_TRUE(LeggiRtf(scritto, secondo));
    EXPECT_EQ(secondo.toPlainText(), primo.toPlainText());
    // Writing the reread document must give the same bytes, so repeated saves do not drift.
    EXPECT_EQ(ScriviRtf(secondo, "Courier New"), scritto);
    QTextDocument nome;
    // 945 is U+03B1 in decimal and the question mark is the fallback for readers without Unicode.
    // The name is therefore A, alpha, B, without the mark or the closing semicolon.
    ASSERT_TRUE(LeggiRtf("{\\rtf1{\\fonttbl{\\f0 A\\u945?B;}}\\f0 x}", nome));
    EXPECT_EQ(nome.begin().begin().fragment().charFormat().fontFamilies().toStringList(),
              QStringList{QString::fromUtf8("A\u03B1B")});
}

TEST(RERtf, SaltaCioCheNonConosceETieneIlTesto) {
    // After \cf1 the first blank only ends the control word and the second is text, hence "Prima
    // riga" with one blank. The info, generator, bookmark and picture groups must leave nothing
    // behind.
    const QByteArray rtf =
        "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}{\\f1 Courier New;}}"
        "{\\colortbl;\\red255\\green0\\blue0;}{\\*\\generator Altro 1.0;}"
        "{\\info{\\title Titolo nascosto}}\\viewkind4\\uc1\\pard\\sa200\\f1\\fs20 "
        "Prima\\cf1  riga \\'e8 {\\*\\bkmkstart x}ok\\par "
        "{\\pict\\wmetafile8 0102ABCD}Seconda \\u8364? euro\\line a capo\\par}";
    QTextDocument documento;
    ASSERT_TRUE(LeggiRtf(rtf, documento));
    // \'e8 is the accented letter, 8364 is U+20AC, and \line becomes a line break in the plain
    // text. The final \par adds no empty paragraph.
    EXPECT_EQ(documento.toPlainText(),
              QString("Prima riga \u00E8 ok\nSeconda \u20AC euro\na capo"));
    // The text selects \f1, so its font must win over the default \f0, Arial.
    EXPECT_EQ(
        documento.begin().begin().fragment().charFormat().fontFamilies().toStringList().value(0),
        "Courier New");
    EXPECT_FALSE(LeggiRtf("testo semplice", documento));
}

class RtfConUnrtf : public TestConCartella {};

TEST_F(RtfConUnrtf, UnrtfLeggeIlTesto) {
    QTextDocument documento;
    Componi(documento);
    const QString file = CartellaProgramma + "relazione.rtf";
    QFile uscita(file);
    ASSERT_TRUE(uscita.open(QIODevice::WriteOnly));
    uscita.write(ScriviRtf(documento, "Courier New"));
    // Closed before unrtf starts, so that the buffered bytes are on disk when it reads the file.
    uscita.close();
    bool ok = false;
    const QString testo = EseguiEsterno("unrtf", {"--text", file}, &ok);
    EXPECT_TRUE(ok);
    // The phrases stop short of the accented letter and the symbols, so the check does not depend
    // on how unrtf renders them.
    for (const char* parola :
         {"Relazione {tecnica} \\ per", "Quota media", "primo punto", "secondo punto", "Firma"})
        EXPECT_TRUE(testo.contains(QString::fromUtf8(parola))) << parola << "\n"
                                                               << testo.toStdString();
}

} // namespace
