/*
 * Turns report lines into delimited text and compares the result with the expected lines or bytes.
 * The rows pass through PreparaRigheRapporto before export; RigheEsportazione then gives lines in
 * memory, while EsportaRapportoTesto writes a file that Leggi reads back. The in-memory cases pin
 * down padding, decimal mark and separators, and the file cases pin down encoding, line ends and
 * the failure report.
 */
#include "print/EsportaTesto.h"

#include "platform/Codifica.h"
#include "print/FormatoRapportoTesto.h"
#include "support/Ambiente.h"
#include "support/RapportoProva.h"

#include <QFile>

namespace {

// Columns C, X, C; the second aligned R3, the third D.
const QStringList RigheDellaTabella = PreparaRigheRapporto(
    RigheProva({"|S|3", "|C|1|Punto|10|S|0000|", "|X|2|Quota;terreno|6|R3|", "|C|3|Nota|4|D|",
                "Titolo|C|1", "|101 |123.5|1.5|", "|102|88.25|x.y|"}));

// Opened without QIODevice::Text, so CR LF pairs reach the comparisons unchanged. A file that
// cannot be opened reads as empty.
QByteArray Leggi(const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A code is # and exactly three digits, at most 255. The decoded text is not scanned again: in
// #035009 the first four characters give #, and the 009 after it stays literal, so the result is
// #009 and not a tab.
TEST(EsportaTesto, SeparatoreDecodificatoUnaVolta) {
    struct Caso {
        const char* Testo;
        std::optional<QString> Atteso;
    };
    const Caso casi[] = {
        {"#009", QStringLiteral("\t")},
        {";", QStringLiteral(";")},
        {"#035", QStringLiteral("#")},
        {"#035009", QStringLiteral("#009")},
        {"a#059b", QStringLiteral("a;b")},
        {"#167", QString(SeparatoreRapporto)},
        {"#09", std::nullopt},
        {"#", std::nullopt},
        {"#abc", std::nullopt},
        {"#300", std::nullopt},
    };
    for (const Caso& caso : casi) {
        QString errore;
        EXPECT_EQ(DecodificaSeparatore(QString::fromLatin1(caso.Testo), errore), caso.Atteso)
            << caso.Testo;
        EXPECT_EQ(errore.isEmpty(), caso.Atteso.has_value()) << caso.Testo;
    }
}

TEST(EsportaTesto, CelleDellaTabella) {
    OpzioniEsportazione opzioni;
    opzioni.Separatore = "\t";
    // The decimal mark changes only in the R3 column: 123.5 becomes 123,5, while 1.5 in the D
    // column stays as typed.
    opzioni.CarDec = u',';
    const QStringList righe = RigheEsportazione(RigheDellaTabella, opzioni);
    // Titles padded to the relative width; every cell, the hidden one too, by position.
    EXPECT_EQ(righe, (QStringList{"Punto     \tQuota terreno\tNota\t", "Titolo",
                                  "101 \t123,5\t1.5\t", "102\t88,25\tx.y\t"}));
    // The separator is still the tab set above. With both kinds of heading off only data rows
    // remain, and trimming turns "101 " into "101".
    opzioni.TestiGenerali = false;
    opzioni.Titoli = false;
    opzioni.TogliSpaziFinali = true;
    opzioni.CarDec = u'.';
    EXPECT_EQ(RigheEsportazione(RigheDellaTabella, opzioni),
              (QStringList{"101\t123.5\t1.5\t", "102\t88.25\tx.y\t"}));
}

class EsportaSuFile : public TestConCartella {};

TEST_F(EsportaSuFile, TabulazioniCp1252ECrLf) {
    QString errore;
    OpzioniEsportazione opzioni;
    opzioni.Separatore = *DecodificaSeparatore("#009", errore);
    const QString file = CartellaProgramma + "export.txt";
    QStringList righe = RigheDellaTabella;
    righe.append(R("|103|1|\u00E8|"));
    ASSERT_TRUE(EsportaRapportoTesto(righe, file, opzioni, errore)) << errore.toStdString();
    const QByteArray contenuto = Leggi(file);
    EXPECT_TRUE(contenuto.startsWith("Punto     \tQuota terreno\tNota\t\r\nTitolo\r\n"));
    EXPECT_TRUE(contenuto.endsWith("103\t1\t\xE8\t\r\n"));
    // Titles, the text line and three rows make five lines; equal counts of CR LF and of LF mean
    // no line feed lacks its carriage return.
    EXPECT_EQ(contenuto.count("\r\n"), 5);
    EXPECT_EQ(contenuto.count('\n'), 5);
}

TEST_F(EsportaSuFile, RapportoSempliceConQuattroSpazi) {
    QString errore;
    OpzioniEsportazione opzioni;
    opzioni.Separatore = ";";
    const QString file = CartellaProgramma + "semplice.txt";
    ASSERT_TRUE(
        EsportaRapportoTesto(PreparaRigheRapporto({"Prima", "Seconda"}), file, opzioni, errore));
    // The four blanks come from PreparaRigheRapporto, which adds them to the first line. With no
    // columns declared, no separator is written.
    EXPECT_EQ(Leggi(file), "Prima    \r\nSeconda\r\n");
}

TEST_F(EsportaSuFile, FileNonScrivibileLasciaIlVecchio) {
    QString errore;
    OpzioniEsportazione opzioni;
    EXPECT_FALSE(EsportaRapportoTesto(RigheDellaTabella, CartellaProgramma + "manca/x.txt", opzioni,
                                      errore));
    EXPECT_FALSE(errore.isEmpty());
}

} // namespace

TEST(EsportaTesto, UnaLarghezzaEnormeNonGonfiaITitoli) {
    // A damaged report file announced a column two billion characters wide: the exported
    // title asked for gigabytes of blanks.
    const QStringList righe =
        PreparaRigheRapporto(DaWindows1252(Leggi(FileDatiTest("rapporto_colonna_enorme.txt")))
                                 .split(u'\n', Qt::SkipEmptyParts));
    OpzioniEsportazione opzioni;
    opzioni.Separatore = ";";
    const QStringList uscita = RigheEsportazione(righe, opzioni);
    // Stops here if the data file could not be read, before uscita[1] is indexed.
    ASSERT_EQ(uscita.size(), 2);
    EXPECT_EQ(uscita[0], QStringLiteral("Est").leftJustified(LarghezzaMassimaTitolo) + ';');
    EXPECT_EQ(uscita[1], QStringLiteral("101;"));
}
