/*
 * Parses xBase expressions against a small table and checks their values, operator precedence,
 * error messages and ordering as keys. The fixture writes two records, one filled and one blank
 * and deleted, and the expected texts depend on its field widths. An expression goes through
 * Analizza, which resolves fields and checks types against the table, and then through Valuta for
 * one row. Valore joins the two steps and turns the result into text with TestoValore, so a single
 * comparison checks both type and value.
 */
#include "platform/Codifica.h"
#include "platform/EspressioneXBase.h"
#include "platform/Tabella.h"
#include "support/Ambiente.h"

namespace {

// The value as a test reads it: texts in quotes, numbers, .T./.F., dates as YYYYMMDD.
QString TestoValore(const ValoreXBase& v) {
    // There is no default label, so a compiler that warns about incomplete switches can point out
    // a new TipoXBase without a case here.
    switch (v.Tipo) {
    case TipoXBase::Testo:
        // The quotes make trailing padding visible and tell the text "7" from the number 7.
        return '"' + DaWindows1252(v.Testo) + '"';
    case TipoXBase::Numero:
        // Fifteen significant digits are as many as a double always keeps, so binary noise in the
        // last places stays out of the comparison.
        return QString::number(v.Numero, 'g', 15);
    case TipoXBase::Data:
        return v.Data.toString("yyyyMMdd");
    case TipoXBase::Logico:
        return v.Logico ? ".T." : ".F.";
    }
    // Reached only if Tipo holds none of the four enumerators.
    return QString();
}

// Tests address records by row from 0: row 0 holds the values below, row 1 is blank and deleted.
class TabellaEspressioni : public TestConCartella {
  protected:
    void SetUp() override {
        TestConCartella::SetUp();
        // These widths show up in the expected values: NOME is 10 wide, so "cava" reads back with
        // six spaces after it, and NOTA is 6 wide, so "AB" gets four.
        ASSERT_TRUE(T.Crea(CartellaProgramma + "Dati/ESPR.vew", {{"NOME", 'C', 10, 0},
                                                                 {"EST", 'N', 14, 4},
                                                                 {"DATA", 'D', 8, 0},
                                                                 {"OK", 'L', 1, 0},
                                                                 {"NOTA", 'C', 6, 0}}));
        const int r = T.Aggiungi();
        T.ScriviTesto(r, "NOME", "cava");
        T.ScriviReale(r, "EST", 1234.5678);
        T.ScriviData(r, "DATA", QDate(2026, 3, 15));
        T.ScriviLogico(r, "OK", true);
        T.ScriviTesto(r, "NOTA", "AB");
        // Left blank on purpose: row 1 gives the empty date, the zero number and the true
        // DELETED() of the tests on deleted records.
        T.Cancella(T.Aggiungi());
        ASSERT_TRUE(T.Salva());
    }

    // A refused expression comes back as its message after "errore: ", so a parse failure appears
    // in the failed comparison instead of being evaluated.
    QString Valore(const QString& espressione, int riga = 0) {
        EspressioneXBase e;
        if (!e.Analizza(espressione, T))
            return "errore: " + e.Errore();
        return TestoValore(e.Valuta(T, riga));
    }

    Tabella T;
};

// Row 0 is used throughout. NOTA - "CD" moves the left operand's trailing spaces to the end,
// giving "ABCD" and four spaces, while + leaves them in the middle. A negative start in SUBSTR
// counts from the end, so -2 on "ABCDEF" gives "EF". Division by zero gives 0 and no error.
TEST_F(TabellaEspressioni, ValoriSulRecord) {
    // STR(EST,10,2) rounds 1234.5678 to 1234.57, seven characters, and puts three spaces before
    // it. STR(123456,3) has six digits for three places and gives asterisks. STR(-2.5) rounds the
    // half away from zero, to -3. STRZERO(-0.001,6,2) rounds to zero and loses its sign.
    const QList<std::pair<const char*, const char*>> casi = {
        // Character fields keep their padding: TRIM is needed to drop it.
        {R"(ALLTRIM(UPPER(NOME)) == "CAVA")", ".T."},
        {R"(UPPER(NOME) == "CAVA")", ".F."},
        {R"(NOME)", "\"cava      \""},
        {R"(NOME = "cava")", ".T."},
        {R"(NOME == "cava")", ".F."},
        // = on texts compares as many characters as the right operand has.
        {R"("QUOTA10" = "QUOTA1")", ".T."},
        {R"("QUOTA1" == "QUOTA10")", ".F."},
        {R"("QUOTA1" = "QUOTA10")", ".F."},
        {R"("ABC" = "")", ".T."},
        {R"("ABC" <> "AB")", ".F."},
        {R"("ABC" # "ABD")", ".T."},
        {R"("ABC" != "ABD")", ".T."},
        {R"("ABC" >= "ABD")", ".F."},
        {R"("Z" < "a")", ".T."},
        {R"('semplici' == "semplici")", ".T."},
        {R"(STR(EST,10,2))", "\"   1234.57\""},
        {R"(STR(7))", "\"         7\""},
        {R"(STR(-2.5))", "\"        -3\""},
        {R"(STR(123456,3))", "\"***\""},
        {R"(STRZERO(EST,10,2))", "\"0001234.57\""},
        {R"(STRZERO(-12.5,8,2))", "\"-0012.50\""},
        {R"(STRZERO(7))", "\"0000000007\""},
        {R"(STRZERO(-0.001,6,2))", "\"000.00\""},
        {R"(STRZERO(123456,3))", "\"***\""},
        {R"(VAL("12.5")+1)", "13.5"},
        {R"(VAL("  -3abc"))", "-3"},
        {R"(VAL("x"))", "0"},
        {R"(.NOT. DELETED())", ".T."},
        {R"(DTOS(DATA) >= "20260101")", ".T."},
        {R"(DTOS(DATA))", "\"20260315\""},
        {R"(DATA)", "20260315"},
        {R"(ok .AND. est > 1000)", ".T."},
        // .AND. binds tighter than .OR., .NOT. tighter than .AND.
        {R"(.T. .OR. .F. .AND. .F.)", ".T."},
        {R"((.T. .OR. .F.) .AND. .F.)", ".F."},
        {R"(.NOT. .F. .AND. .F.)", ".F."},
        {R"(!OK .OR. EST = 1234.5678)", ".T."},
        {R"(1 + 2 * 3)", "7"},
        {R"(-EST / 2)", "-617.2839"},
        {R"(10 / 0)", "0"},
        {R"(RECNO())", "1"},
        {R"(NOTA + "CD")", "\"AB    CD\""},
        {R"(NOTA - "CD")", "\"ABCD    \""},
        {R"(TRIM(NOTA) + "|" + RTRIM(" x ") + LTRIM(" y ") + "|")", "\"AB| xy |\""},
        {R"(SUBSTR("ABCDEF", 2, 3) + SUBSTR("ABCDEF", -2) + SUBSTR("ABCDEF", 5))", "\"BCDEFEF\""},
        {R"(LEFT("ABCDEF", 2) + RIGHT("ABCDEF", 2) + LEFT("AB", 5))", "\"ABEFAB\""},
        {"UPPER(\"perch\u00e9\") + LOWER(\"\u00c0B\")", "\"PERCH\u00c9\u00e0b\""},
    };
    for (const auto& [espressione, atteso] : casi)
        EXPECT_EQ(Valore(QString::fromUtf8(espressione)), QString::fromUtf8(atteso)) << espressione;
}

TEST_F(TabellaEspressioni, FunzioniDelRecordCancellato) {
    EXPECT_EQ(Valore("!DELETED()", 1), ".F.");
    EXPECT_EQ(Valore("RECNO()", 1), "2");
    // A blank date becomes eight spaces, as wide as a YYYYMMDD, so keys built by joining texts
    // keep their alignment.
    EXPECT_EQ(Valore("DTOS(DATA)", 1), "\"        \"");
    EXPECT_EQ(Valore("EST", 1), "0");
}

TEST_F(TabellaEspressioni, ErroriRiferitiSenzaValutare) {
    // Wrong types and wrong argument counts are found while parsing, before a record is read.
    // Positions in messages count from 1: in "NOME @ 1" the @ is character 6.
    const QList<std::pair<const char*, const char*>> casi = {
        {"NOME ==", "sintassi"},
        {"ALLTRIM(NOME", "sintassi"},
        {"\"aperta", "sintassi"},
        {"", "sintassi"},
        {"1 2", "posizione 3"},
        {"NOME @ 1", "posizione 6"},
        {".AND. .T.", "sintassi"},
        {"MANCA = 1", "campo MANCA"},
        {"NOME + 1", "operatore +"},
        {"EST .AND. .T.", "operatore .AND."},
        {"-NOME", "operatore -"},
        {"FOO(1)", "funzione FOO"},
        {"STR(\"a\")", "Argomenti errati per la funzione STR"},
        {"SUBSTR(NOME)", "Argomenti errati per la funzione SUBSTR"},
        {"RECNO(1)", "Argomenti errati per la funzione RECNO"},
    };
    for (const auto& [espressione, motivo] : casi) {
        EspressioneXBase e;
        EXPECT_FALSE(e.Analizza(espressione, T)) << espressione;
        EXPECT_TRUE(e.Errore().contains(motivo)) << e.Errore().toStdString();
        // After a failed parse Vera answers false, so a refused condition matches no record.
        EXPECT_FALSE(e.Vera(T, 0));
    }
    // Nesting deep enough to exhaust the stack is refused, while a deep real one reads.
    const QString profonde[] = {
        QString(100000, u'(') + "1" + QString(100000, u')'), QString(100000, u'-') + "1",
        QString(50000, u' ').replace(" ", ".NOT. ") + ".T.", QString(100000, u'(')};
    for (const QString& profonda : profonde) {
        EspressioneXBase e;
        EXPECT_FALSE(e.Analizza(profonda, T));
        // The last text never closes its brackets, yet it too must report the nesting: the limit
        // has to stop the parser before it reaches the end and finds a syntax error.
        EXPECT_TRUE(e.Errore().startsWith("Espressione troppo annidata"))
            << e.Errore().left(80).toStdString();
    }
    // Sixty levels must pass, so a lower limit would refuse expressions that are accepted today.
    EspressioneXBase annidata;
    EXPECT_TRUE(annidata.Analizza(QString(60, u'(') + "EST + 1" + QString(60, u')'), T));
    EspressioneXBase e;
    // NOME alone is a valid expression, but its value is a text; AnalizzaCondizione also demands a
    // logical result.
    EXPECT_FALSE(e.AnalizzaCondizione("NOME", T));
    EXPECT_TRUE(e.Errore().contains("non è una condizione"));
    // The same object is parsed again after a failure and must keep nothing of it. The condition
    // holds because = compares only the one character of 'c' with "cava".
    EXPECT_TRUE(e.AnalizzaCondizione("nome = 'c'", T));
    EXPECT_TRUE(e.Vera(T, 0));
}

TEST_F(TabellaEspressioni, ChiaviOrdinateComeLeConfrontaOrdina) {
    // EXPECT is used because ASSERT returns without a value, which a lambda returning one cannot
    // do.
    const auto valore = [&](const char* espressione) {
        EspressioneXBase e;
        EXPECT_TRUE(e.Analizza(espressione, T));
        return e.Valuta(T, 0);
    };
    // Unlike the = operator, the ordering does not stop at the shorter text: "AB" comes before
    // "ABC".
    EXPECT_LT(ConfrontaValoriXBase(valore("\"AB\""), valore("\"ABC\"")), 0);
    // Letters follow their codes, not the alphabet: 'a' is 97 and 'Z' is 90.
    EXPECT_GT(ConfrontaValoriXBase(valore("\"a\""), valore("\"Z\"")), 0);
    EXPECT_EQ(ConfrontaValoriXBase(valore("EST"), valore("1234.5678")), 0);
    EXPECT_LT(ConfrontaValoriXBase(valore("-1"), valore("0.5")), 0);
    EXPECT_LT(ConfrontaValoriXBase(valore(".F."), valore(".T.")), 0);
    EspressioneXBase data;
    ASSERT_TRUE(data.Analizza("DATA", T));
    EXPECT_LT(ConfrontaValoriXBase(data.Valuta(T, 1), data.Valuta(T, 0)), 0); // blank first
}

} // namespace

TEST_F(TabellaEspressioni, LunghezzeEPosizioniFuoriMisuraRestanoEntroUnTesto) {
    // Widths, decimals and positions far past any text (one per line of the file): an
    // expression is refused with a message or gives at most Clipper's longest text on every
    // record, never a conversion of a number past the integers.
    QFile file(FileDatiTest("espressioni_xbase_estreme.txt"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
    const QStringList righe = QString::fromLatin1(file.readAll()).split('\n', Qt::SkipEmptyParts);
    // Tied to the data file: a line added there needs this count changed too.
    ASSERT_EQ(righe.size(), 6);
    for (const QString& riga : righe) {
        EspressioneXBase e;
        // Refusal is an accepted outcome, provided it carries a message; what does parse is
        // evaluated on the blank record as well.
        if (!e.Analizza(riga, T)) {
            EXPECT_FALSE(e.Errore().isEmpty());
            continue;
        }
        for (int r = 0; r < T.ContaRecord(); ++r)
            EXPECT_LE(e.Valuta(T, r).Testo.size(), 65535) << riga.toStdString();
    }
    // So many decimals cannot fit in 12 places, so the whole width is filled with asterisks.
    EXPECT_EQ(Valore("STR(EST,12,999999999)"), "\"************\"");
    EspressioneXBase larga;
    // The leading zeros do not change the number: the width reads as 300040004 and is held to
    // 65535. The zeros fill the left side, so the rounded 1234.568 must still stand at the right
    // end.
    ASSERT_TRUE(larga.Analizza("STRZERO(EST,0000300040004,3)", T));
    const QByteArray testo = larga.Valuta(T, 0).Testo;
    EXPECT_EQ(testo.size(), 65535);
    EXPECT_TRUE(testo.endsWith("1234.568"));
}
