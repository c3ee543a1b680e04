/*
 * Pins down the grammar of a text report: row 0 declares the number of columns, that many column
 * lines follow, then the body of titles, rules and data rows. The tests go from single fields up
 * to whole lines, then to AnalizzaRapporto, which checks a complete report and says where it
 * stopped. The last test covers the editing functions, which change the column lines in place.
 * Most parsers return an optional and put the reason for a refusal in errore.
 */
#include "print/FormatoRapportoTesto.h"

#include "support/RapportoProva.h"
#include "support/StampaQt.h"

#include <gtest/gtest.h>

namespace {

// A report line from its fields separated by "|" (the section sign is hard to read).
// The example report: three column lines, the third hidden, a title and two rows.
const QStringList Esempio = RigheProva(
    {"|S|3", "|C|1|Punto|10|S|0000|", "|C|2|Est|20|R3|0000|", "|X|3|Quota;terreno|15|R2|0000|",
     "Elenco dei punti|C|1|0|1|0|1.5|", "|101|215.4|88.25|", "|102|219.03|88.7|", "-|"});

// The leading separator makes field 1 empty, so the first cell of a data row is field 2. A number
// past the end gives an empty string, and a line without separators is all field 1. CampiRapporto
// returns a list indexed from 0, so its value(3) is field 4.
TEST(FormatoRapportoTesto, CampiContatiDaUno) {
    const QString riga = R("|101|215.4|88.25|");
    EXPECT_EQ(CampoRapporto(riga, 1), "");
    EXPECT_EQ(CampoRapporto(riga, 2), "101");
    EXPECT_EQ(CampoRapporto(riga, 4), "88.25");
    EXPECT_EQ(CampoRapporto(riga, 5), "");
    EXPECT_EQ(CampoRapporto(riga, 9), "");
    EXPECT_EQ(CampoRapporto("senza campi", 1), "senza campi");
    EXPECT_EQ(CampiRapporto(riga).value(3), "88.25");
}

// The count is taken only when field 1 is empty, field 2 is S and field 3 is a number; anything
// else gives 0, which means a report without columns.
TEST(FormatoRapportoTesto, TipoDiRapportoDallaRigaZero) {
    EXPECT_EQ(NumeroColonneRapporto(Esempio), 3);
    EXPECT_EQ(NumeroColonneRapporto(RigheProva({"|S|0"})), 0);
    EXPECT_EQ(NumeroColonneRapporto(RigheProva({"|S|x"})), 0);
    EXPECT_EQ(NumeroColonneRapporto(RigheProva({"Titolo|S|3"})), 0);
    EXPECT_EQ(NumeroColonneRapporto({}), 0);
    // The four blanks the entries add do not disturb the count.
    EXPECT_EQ(NumeroColonneRapporto(PreparaRigheRapporto(Esempio)), 3);
    // Even an empty report gets a row 0, so later code can index it.
    EXPECT_EQ(PreparaRigheRapporto({}), QStringList{"    "});
    EXPECT_EQ(PreparaRigheRapporto(Esempio)[0], R("|S|3    "));
}

// A rule needs - or = with the separator right after it, and what follows is ignored. A data row
// is known by its leading separator alone.
TEST(FormatoRapportoTesto, FilettiERigheDati) {
    EXPECT_TRUE(RigaFiletto(R("-|")));
    EXPECT_TRUE(RigaFiletto(R("=|x")));
    EXPECT_FALSE(RigaFiletto(R("||")));
    EXPECT_FALSE(RigaFiletto(R("-")));
    EXPECT_TRUE(RigaDati(R("||vuota")));
    EXPECT_FALSE(RigaDati(R("testo|C")));
}

TEST(FormatoRapportoTesto, LetturaDelleColonne) {
    struct Caso {
        QString Riga;
        int Numero;
        QChar Allineamento;
        int Decimali;
        bool Nascosta, Stampata, Grassetto;
        QStringList Intestazione;
    };
    // C is shown and printed, X hidden and not printed, Z neither hidden nor printed. R3 comes
    // back as a lower case r with 3 decimals, whereas d comes back as D, and a missing alignment
    // becomes S. Column number 257 returns as 1, that is 257 - 256. Bold is read from the field
    // after the alignment, so the final 1 of the Z line does not set it. Heading lines stop at the
    // first empty part: A;;B gives only A.
    const Caso casi[] = {
        {"|C|2|Vol.;Scavo|10|R3|0000|", 2, u'r', 3, false, true, false, {"Vol.", "Scavo"}},
        {"|X|3|A;;B|15|d|1", 3, u'D', 0, true, false, true, {"A"}},
        {"|C|257|N|5|C", 1, u'C', 0, false, true, false, {"N"}},
        {"|Z|1|N|5|Q|0|1", 1, u'Q', 0, false, false, false, {"N"}},
        {"|C|1||5|", 1, u'S', 0, false, true, false, {}},
    };
    for (const Caso& caso : casi) {
        QString errore;
        const std::optional<Colonna> colonna = LeggiColonna(R(caso.Riga), 1, errore);
        ASSERT_TRUE(colonna) << caso.Riga.toStdString() << errore.toStdString();
        EXPECT_EQ(colonna->NumeroColonna, caso.Numero) << caso.Riga.toStdString();
        EXPECT_EQ(colonna->Allineamento, caso.Allineamento) << caso.Riga.toStdString();
        EXPECT_EQ(colonna->Decimali, caso.Decimali);
        EXPECT_EQ(colonna->Nascosta, caso.Nascosta);
        EXPECT_EQ(colonna->Stampata, caso.Stampata);
        EXPECT_EQ(colonna->Grassetto, caso.Grassetto);
        EXPECT_EQ(colonna->RigheIntestazione(), caso.Intestazione);
    }
}

// After the text come alignment, bold, italic, underline, one more flag and the size factor.
// Missing fields fall back to left and 1, but a factor that is present and not a number refuses
// the line.
TEST(FormatoRapportoTesto, RigheDiTesto) {
    QString errore;
    const FormatoRigaTesto titolo = *LeggiRigaTesto(Esempio[4], errore);
    EXPECT_EQ(titolo.Testo, "Elenco dei punti");
    EXPECT_EQ(titolo.Allineamento, AllineamentoRapporto::Centro);
    EXPECT_TRUE(titolo.Grassetto);
    EXPECT_FALSE(titolo.Corsivo);
    EXPECT_TRUE(titolo.Sottolineato);
    EXPECT_DOUBLE_EQ(titolo.Fattore, 1.5);
    EXPECT_EQ(LeggiRigaTesto(R("a|d"), errore)->Allineamento, AllineamentoRapporto::Destra);
    EXPECT_EQ(LeggiRigaTesto("semplice", errore)->Allineamento, AllineamentoRapporto::Sinistra);
    EXPECT_DOUBLE_EQ(LeggiRigaTesto("semplice", errore)->Fattore, 1);
    EXPECT_FALSE(LeggiRigaTesto(R("a|S|0|0|0|0|grande"), errore));
}

// Blanks around the number are dropped and decimals are padded or rounded to the column's count.
// An empty cell and a decimal comma both give no value, so a caller must tell blank from wrong by
// itself.
TEST(FormatoRapportoTesto, CelleNumeriche) {
    EXPECT_EQ(CellaNumerica("215.4", 3), "215.400");
    EXPECT_EQ(CellaNumerica(" 12 ", 3), "12.000");
    EXPECT_EQ(CellaNumerica("88.25", 0), "88");
    EXPECT_FALSE(CellaNumerica("", 2));
    EXPECT_FALSE(CellaNumerica("12,5", 2));
}

TEST(FormatoRapportoTesto, AnalisiFermaSuValoriNonNumerici) {
    struct Caso {
        QStringList Righe;
        const char* Parola; // a word the reason must hold
    };
    // Rows in the messages are counted from 0, the S line being row 0: in the fifth case 1,5
    // stands in the fourth line and is reported as riga 3. The last case declares 4 columns but
    // supplies one column line.
    const Caso casi[] = {
        {RigheProva({"|S|1", "|C|x|A|10|S"}), "riga 1"},
        {RigheProva({"|S|1", "|C|1|A|largo|S"}), "larghezza"},
        {RigheProva({"|S|1", "|C|1|A|10|Rx"}), "decimali"},
        {RigheProva({"|S|1", "|C|1|A|10|R2", "|abc|"}), "riga 2"},
        {RigheProva({"|S|1", "|C|1|A|10|R2", "|1.5|", "|1,5|"}), "riga 3"},
        {RigheProva({"|S|1", "|C|1|A|10|S", "titolo|C|0|0|0|0|due"}), "riga 2"},
        {RigheProva({"|S|4", "|C|1|A|10|S"}), "4"},
    };
    for (const Caso& caso : casi) {
        QString errore;
        EXPECT_FALSE(AnalizzaRapporto(caso.Righe, errore)) << caso.Righe.join('/').toStdString();
        EXPECT_TRUE(errore.contains(QString::fromUtf8(caso.Parola))) << errore.toStdString();
    }
    // A hidden numeric column is not printed, so its cells are not checked; a blank cell
    // holds no value.
    QString errore;
    EXPECT_TRUE(AnalizzaRapporto(RigheProva({"|S|1", "|X|1|A|10|R2", "|abc|"}), errore));
    EXPECT_TRUE(
        AnalizzaRapporto(RigheProva({"|S|1", "|C|1|A|10|R2", "|1.5|", "||", "| |"}), errore))
        << errore.toStdString();
    const std::optional<RapportoAnalizzato> esempio = AnalizzaRapporto(Esempio, errore);
    ASSERT_TRUE(esempio);
    EXPECT_EQ(esempio->Colonne.size(), 3);
    // Row 0 and three column lines, the hidden one included, put the title at index 4.
    EXPECT_EQ(esempio->PrimaRigaCorpo, 4);
}

TEST(FormatoRapportoTesto, EditorDelleColonne) {
    const QStringList quattro =
        RigheProva({"|S|4", "|C|1|A|1|S", "|C|2|B|1|S", "|C|3|C|1|S", "|C|4|D|1|S", "|1|2|3|4|"});
    // Column i stands in row i, because row 0 is the S line; field 3 is the column's own number,
    // which travels with it when the line moves.
    const auto ordine = [](const QStringList& righe) {
        QString ordine;
        for (int i = 1; i <= 4; ++i)
            ordine += CampoRapporto(righe[i], 3);
        return ordine;
    };
    struct Caso {
        int Da, Su;
        const char* Ordine;
    };
    // Both positions count from 0. Su is the place before which the column lands, counted before
    // it is taken out, and -1 means the end. Moving 0 to 3 puts column 1 in front of column 4,
    // giving 2314 and not 2341.
    const Caso casi[] = {
        {0, 3, "2314"}, {0, -1, "2341"}, {3, 1, "1423"}, {2, 2, "1234"}, {1, 0, "2134"}};
    for (const Caso& caso : casi) {
        QStringList righe = quattro;
        SpostaColonnaRapporto(righe, caso.Da, caso.Su);
        EXPECT_EQ(ordine(righe), caso.Ordine) << caso.Da << " su " << caso.Su;
        // Data rows are not rearranged: each column line keeps its number, which still tells which
        // cell belongs to it.
        EXPECT_EQ(righe.last(), quattro.last());
    }
    QStringList righe = quattro;
    // Index 2 is the third column, hence row 3. Only the letter switches between C and X, so
    // switching back restores the line exactly.
    ImpostaStampaColonna(righe, 2, false);
    EXPECT_EQ(righe[3], R("|X|3|C|1|S"));
    ImpostaStampaColonna(righe, 2, true);
    EXPECT_EQ(righe[3], R("|C|3|C|1|S"));
}

} // namespace
