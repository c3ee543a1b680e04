/*
 * Parses an xBase expression into a list of typed nodes and computes it for a row of a table.
 * Analizza has AnalizzatoreXBase split the text into symbols and descend over them; a node is
 * appended after its operands, so the last one is the root, where Valuta starts. Types, argument
 * counts and field positions are settled while parsing, and the evaluation relies on them without
 * checking again. An expression must therefore be analysed before it is evaluated, and evaluated
 * on a table with the same fields in the same positions. Texts are Windows-1252 bytes throughout.
 */
#include "platform/EspressioneXBase.h"

#include "platform/Codifica.h"
#include "platform/Tabella.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>

namespace {

// One symbol of the expression. Tipo tells which field counts: Numero for a number, Testo for a
// quoted constant, Segno for a name or an operator.
struct Simbolo {
    enum class Genere { Fine, Numero, Testo, Nome, Segno };

    Genere Tipo = Genere::Fine;
    QString Segno; // names upper case; operators in one spelling (".NOT." for "!", ...)
    QByteArray Testo;
    double Numero = 0;
    int Posizione = 0; // from 1, for messages
};

// ASCII digits only, unlike QChar::isDigit, because std::from_chars understands no others.
bool Cifra(QChar c) {
    return c >= '0' && c <= '9';
}

// Digits are accepted too, but Scomponi tests for a number first, so a name cannot begin with one:
// "2A" splits into the number 2 and the name A.
bool LetteraNome(QChar c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || Cifra(c);
}

// Operators and dotted words, each with the one spelling the parser knows it by.
bool LeggiSegno(const QString& testo, qsizetype& i, QString& segno) {
    // The first match wins, so a longer operator must come before its own beginning: with "<"
    // ahead of "<=", the text "<=" would be read as two symbols.
    static const std::array<std::pair<const char*, const char*>, 24> segni = {{
        {".AND.", ".AND."}, {".OR.", ".OR."}, {".NOT.", ".NOT."}, {".T.", ".T."}, {".F.", ".F."},
        {".Y.", ".T."},     {".N.", ".F."},   {"==", "=="},       {"<>", "<>"},   {"!=", "<>"},
        {"<=", "<="},       {">=", ">="},     {"=", "="},         {"#", "<>"},    {"<", "<"},
        {">", ">"},         {"!", ".NOT."},   {"+", "+"},         {"-", "-"},     {"*", "*"},
        {"/", "/"},         {"(", "("},       {")", ")"},         {",", ","},
    }};
    for (const auto& [scritto, canonico] : segni) {
        const QLatin1String forma(scritto);
        if (testo.mid(i, forma.size()).compare(forma, Qt::CaseInsensitive) == 0) {
            segno = QLatin1String(canonico);
            i += forma.size();
            return true;
        }
    }
    return false;
}

// Reads digits with an optional fraction. The point is taken only when a digit follows it, so
// "1.AND." gives the number 1 and leaves ".AND." whole, while ".5" is read as 0.5. There is no
// sign and no exponent here: the sign is left to the parser.
void LeggiNumero(const QString& testo, qsizetype& i, double& numero) {
    qsizetype fine = i;
    while (fine < testo.size() && Cifra(testo[fine]))
        ++fine;
    if (fine + 1 < testo.size() && testo[fine] == '.' && Cifra(testo[fine + 1]))
        for (++fine; fine < testo.size() && Cifra(testo[fine]);)
            ++fine;
    const QByteArray cifre = testo.mid(i, fine - i).toLatin1();
    // Does not depend on the locale, so the point is the decimal separator everywhere.
    std::from_chars(cifre.constData(), cifre.constData() + cifre.size(), numero);
    i = fine;
}

// Reads the symbols of the expression; -1 when all went well, else the position of the
// first character that is not understood.
int Scomponi(const QString& testo, std::vector<Simbolo>& simboli) {
    qsizetype i = 0;
    while (true) {
        while (i < testo.size() && (testo[i] == ' ' || testo[i] == '\t'))
            ++i;
        Simbolo s;
        s.Posizione = static_cast<int>(i) + 1;
        // The Fine symbol closes the list even for an empty text. The parser never steps past it,
        // which is why Corrente needs no bounds check.
        if (i == testo.size()) {
            simboli.push_back(s);
            return -1;
        }
        const QChar c = testo[i];
        // Tested before the operators, since a point can open both ".5" and ".T.".
        if (Cifra(c) || (c == '.' && i + 1 < testo.size() && Cifra(testo[i + 1]))) {
            s.Tipo = Simbolo::Genere::Numero;
            LeggiNumero(testo, i, s.Numero);
        } else if (c == '"' || c == '\'') {
            // A constant ends at the next quote of the same kind, with no escape; the other kind
            // can stand inside it, as in "dell'area". An unclosed one is reported at its opening
            // quote.
            const qsizetype chiusa = testo.indexOf(c, i + 1);
            if (chiusa < 0)
                return s.Posizione;
            s.Tipo = Simbolo::Genere::Testo;
            // Kept as bytes, because texts are compared and cut byte by byte during the
            // evaluation.
            s.Testo = AWindows1252(testo.mid(i + 1, chiusa - i - 1));
            i = chiusa + 1;
        } else if (LetteraNome(c)) {
            const qsizetype inizio = i;
            while (i < testo.size() && LetteraNome(testo[i]))
                ++i;
            s.Tipo = Simbolo::Genere::Nome;
            // Upper case makes field and function names independent of how they were typed.
            s.Segno = testo.mid(inizio, i - inizio).toUpper();
        } else if (LeggiSegno(testo, i, s.Segno)) {
            s.Tipo = Simbolo::Genere::Segno;
        } else {
            return s.Posizione;
        }
        simboli.push_back(s);
    }
}

ValoreXBase ValoreTesto(QByteArray testo) {
    ValoreXBase v;
    v.Tipo = TipoXBase::Testo;
    v.Testo = std::move(testo);
    return v;
}

ValoreXBase ValoreNumero(double numero) {
    ValoreXBase v;
    v.Tipo = TipoXBase::Numero;
    v.Numero = numero;
    return v;
}

// Tipo is left as it is constructed, so this relies on a new ValoreXBase being of type Logico.
ValoreXBase ValoreLogico(bool logico) {
    ValoreXBase v;
    v.Logico = logico;
    return v;
}

ValoreXBase ValoreData(const QDate& data) {
    ValoreXBase v;
    v.Tipo = TipoXBase::Data;
    v.Data = data;
    return v;
}

// Maps the type letter of a table field to the type the operators are checked against. A letter
// not listed counts as text, so such a field can be joined and compared but not used in a
// calculation.
TipoXBase TipoDelCampo(char tipo) {
    switch (tipo) {
    case 'N':
    case 'F':
        return TipoXBase::Numero;
    case 'D':
        return TipoXBase::Data;
    case 'L':
        return TipoXBase::Logico;
    default:
        return TipoXBase::Testo;
    }
}

// Strips the space character alone, not tabs; a text of blanks becomes empty.
QByteArray SenzaBianchiADestra(const QByteArray& testo) {
    qsizetype fine = testo.size();
    while (fine > 0 && testo[fine - 1] == ' ')
        --fine;
    return testo.left(fine);
}

QByteArray SenzaBianchiASinistra(const QByteArray& testo) {
    qsizetype inizio = 0;
    while (inizio < testo.size() && testo[inizio] == ' ')
        ++inizio;
    return testo.mid(inizio);
}

// Case tables of Windows-1252: letters whose other case is also a Windows-1252 character.
struct Maiuscole {
    std::array<char, 256> Alte{};
    std::array<char, 256> Basse{};

    // Goes through Unicode for each of the 256 bytes once, so that changing the case of a text is
    // then one lookup per byte and keeps its length.
    Maiuscole() {
        for (int b = 0; b < 256; ++b) {
            const QByteArray byte(1, static_cast<char>(b));
            const QChar c = DaWindows1252(byte)[0];
            Alte[b] = Converti(byte, c.toUpper());
            Basse[b] = Converti(byte, c.toLower());
        }
    }

    // AWindows1252 answers "?" for a character it lacks; the byte then stays as it was. The micro
    // sign 0xB5 has the Greek capital mu as its upper case, which Windows-1252 lacks, so it
    // remains 0xB5. The second test lets a real question mark through.
    static char Converti(const QByteArray& byte, QChar altro) {
        const QByteArray convertito = AWindows1252(QString(altro));
        return convertito == "?" && altro != '?' ? byte[0] : convertito[0];
    }
};

QByteArray CambiaMaiuscole(QByteArray testo, bool alte) {
    // Built at the first call and shared by the later ones.
    static const Maiuscole tabelle;
    const std::array<char, 256>& tabella = alte ? tabelle.Alte : tabelle.Basse;
    for (char& c : testo)
        c = tabella[static_cast<unsigned char>(c)];
    return testo;
}

// VAL(): the number at the start of the text, after any blanks; 0 when there is none.
double NumeroIniziale(const QByteArray& testo) {
    // The scan stops at the first character that is neither a digit nor a point, so "12.5abc"
    // gives 12.5 and "1E5" gives 1, with no exponent.
    const QByteArray t = SenzaBianchiASinistra(testo);
    const char* inizio = t.constData();
    const char* fine = inizio + t.size();
    const char* p = inizio + (t.startsWith('-') || t.startsWith('+') ? 1 : 0);
    while (p < fine && (std::isdigit(static_cast<unsigned char>(*p)) || *p == '.'))
        ++p;
    double valore = 0;
    // std::from_chars accepts a leading minus but not a plus, so the plus is skipped. When no
    // number can be read it leaves `valore` at 0.
    const char* cifre = t.startsWith('+') ? inizio + 1 : inizio;
    std::from_chars(cifre, p, valore);
    return valore;
}

// The longest text Clipper builds; a wider STR() would only fill memory with blanks.
constexpr int LunghezzaMassimaTesto = 65535;

// STR(): the number in `larghezza` characters, or that many asterisks when FormattaNumeroXBase
// gives no text. A width of zero or less gives an empty text.
QByteArray Str(double numero, int larghezza, int decimali) {
    if (larghezza <= 0)
        return QByteArray();
    larghezza = std::min(larghezza, LunghezzaMassimaTesto);
    // As many decimals as the width never fit: asterisks all the same, without writing them.
    return FormattaNumeroXBase(numero, larghezza, std::clamp(decimali, 0, larghezza))
        .value_or(QByteArray(larghezza, '*'));
}

// STRZERO(): STR() with the blanks before the number turned into zeros and the minus sign,
// if any, moved to the first place: -12.5 in 8 with 2 decimals is "-0012.50".
QByteArray StrZero(double numero, int larghezza, int decimali) {
    QByteArray testo = Str(numero, larghezza, decimali);
    // For -12.5 the text "  -12.50" first loses its sign, "   12.50", then becomes "00012.50" and
    // at last "-0012.50". Blanking the sign first lets the zeros run through its place. A text of
    // asterisks has neither sign nor blanks and passes unchanged.
    const qsizetype meno = testo.indexOf('-');
    if (meno >= 0)
        testo[meno] = ' ';
    for (qsizetype i = 0; i < testo.size() && testo[i] == ' '; ++i)
        testo[i] = '0';
    if (meno >= 0)
        testo[0] = '-';
    return testo;
}

// SUBSTR(): start from 1; a negative start counts from the end.
QByteArray Sottostringa(const QByteArray& testo, qint64 inizio, std::optional<qint64> quanti) {
    // From "ABCDE", a start of -2 gives offset 3, hence "DE"; a start of -9 gives -4, which is
    // raised to 0. A start of 0 counts as 1.
    qint64 da = inizio > 0 ? inizio - 1 : (inizio < 0 ? testo.size() + inizio : 0);
    da = std::max<qint64>(da, 0);
    // A missing count means up to the end of the text, while a count of zero or less gives
    // nothing; the two must not be confused.
    if (da >= testo.size() || (quanti && *quanti <= 0))
        return QByteArray();
    return quanti ? testo.mid(da, *quanti) : testo.mid(da);
}

// Year, month and day in eight digits, so that comparing the texts compares the dates: 5 March
// 2024 is "20240305". An invalid date gives eight blanks, which sort before the digits and keep
// the length fixed.
QByteArray Dtos(const QDate& data) {
    if (!data.isValid())
        return QByteArray(8, ' ');
    return data.toString(QStringLiteral("yyyyMMdd")).toLatin1();
}

// The comparison of every operator but ==: as many characters as the right text has.
int ConfrontoNonEsatto(const QByteArray& a, const QByteArray& b) {
    // The order of the operands matters: "ROSSI" against "RO" gives 0, equal, while "RO" against
    // "ROSSI" gives -1. An empty right text equals whatever stands on the left.
    const int c = std::memcmp(a.constData(), b.constData(), std::min(a.size(), b.size()));
    if (c != 0)
        return c < 0 ? -1 : 1;
    return a.size() < b.size() ? -1 : 0;
}

// The sign of the difference, found without subtracting, so that it cannot overflow and also works
// for sizes and logical values.
template <typename T> int Segno(T a, T b) {
    return (a > b) - (a < b);
}

// An invalid date becomes the smallest number, so empty dates are equal to each other and come
// before the valid ones.
qint64 GiornoDi(const QDate& data) {
    return data.isValid() ? data.toJulianDay() : std::numeric_limits<qint64>::min();
}

} // namespace

// Orders two values of the same type; only the type of `a` is looked at, so the caller must see to
// it that `b` has it too. Texts are compared over their full length, a text coming before its own
// extensions ("RO" before "ROSSI"), and false comes before true.
int ConfrontaValoriXBase(const ValoreXBase& a, const ValoreXBase& b) {
    switch (a.Tipo) {
    case TipoXBase::Testo: {
        const int c = std::memcmp(a.Testo.constData(), b.Testo.constData(),
                                  std::min(a.Testo.size(), b.Testo.size()));
        return c != 0 ? (c < 0 ? -1 : 1) : Segno(a.Testo.size(), b.Testo.size());
    }
    case TipoXBase::Numero:
        return Segno(a.Numero, b.Numero);
    case TipoXBase::Data:
        return Segno(GiornoDi(a.Data), GiornoDi(b.Data));
    case TipoXBase::Logico:
        return Segno(a.Logico, b.Logico);
    }
    return 0;
}

// Recursive descent over the symbols, from the loosest operator (.OR.) to the tightest;
// each node is checked for the types of its operands as it is made.
class AnalizzatoreXBase {
  public:
    using Op = EspressioneXBase::Operazione;

    // Keeps references only, so the expression, the text and the table must outlive the parser;
    // Analizza uses it as a temporary within one statement.
    AnalizzatoreXBase(EspressioneXBase& espressione, const QString& testo, const Tabella& tabella)
        : Espressione(espressione), Testo(testo), Fonte(tabella) {}

    // A valid beginning is not enough: the symbols must be used up to Fine. "1 2" parses the 1 and
    // then fails at position 3, where the second number stands.
    bool Esegui() {
        const int errore = Scomponi(Testo, Simboli);
        if (errore >= 0) {
            Sintassi(errore);
            return false;
        }
        if (Disgiunzione() < 0)
            return false;
        if (Corrente().Tipo == Simbolo::Genere::Fine)
            return true;
        Sintassi(Corrente().Posizione);
        return false;
    }

  private:
    // A function as the parser knows it. Argomenti lists the accepted types in order and its size
    // is the largest number of arguments; the first Obbligatori of them are required.
    struct Funzione {
        const char* Nome;
        Op Operazione;
        TipoXBase Risultato;
        std::vector<TipoXBase> Argomenti;
        size_t Obbligatori;
    };

    const Simbolo& Corrente() const { return Simboli[Indice]; }

    // Each nesting (brackets, function arguments, unary signs) takes a level of the stack;
    // a typed expression deeper than any real one is refused before it exhausts it.
    static constexpr int ProfonditaMassima = 200;
    struct Livello {
        // Counts while the object lives, so every way out of a parsing method, failures included,
        // gives its level back.
        explicit Livello(int& profondita) : Profondita(++profondita) {}
        ~Livello() { --Profondita; }
        bool Troppo() const { return Profondita > ProfonditaMassima; }
        int& Profondita;
    };

    int TroppoAnnidata() {
        // Just the first 60 characters are quoted, since a text nested this deeply can be very
        // long.
        return Fallisce(
            QStringLiteral("Espressione troppo annidata: \"%1\"").arg(Testo.left(60) + "..."));
    }

    // Consumes the current symbol if it is this operator. `segno` must be the canonical spelling
    // given by LeggiSegno: ".NOT." also takes a typed "!", while asking for "!" would never match.
    bool Prendi(const char* segno) {
        if (Corrente().Tipo != Simbolo::Genere::Segno || Corrente().Segno != QLatin1String(segno))
            return false;
        ++Indice;
        return true;
    }

    // Every failure passes through here. The -1 travels up through the callers, which stop without
    // writing another message, so the reason kept is that of the place where parsing stopped.
    int Fallisce(const QString& messaggio) {
        Espressione.UltimoErrore = messaggio;
        return -1;
    }

    int Sintassi(int posizione) {
        return Fallisce(
            QStringLiteral("Errore di sintassi nell'espressione \"%1\" alla posizione %2")
                .arg(Testo)
                .arg(posizione));
    }

    int TipiErrati(const QString& segno) {
        return Fallisce(
            QStringLiteral("Tipi non compatibili per l'operatore %1 nell'espressione \"%2\"")
                .arg(segno, Testo));
    }

    // Nodes refer to their operands by index and not by pointer, because the list moves in memory
    // as it grows.
    int Aggiungi(EspressioneXBase::Nodo nodo) {
        Espressione.Nodi.push_back(std::move(nodo));
        return static_cast<int>(Espressione.Nodi.size()) - 1;
    }

    TipoXBase TipoDi(int nodo) const { return Espressione.Nodi[nodo].Tipo; }

    // Makes the node of an operator, provided its operands were parsed and their types suit it. A
    // negative operand means that a message is already set, so only -1 is passed on. At least one
    // operand is required, as the first one gives the type to compare with.
    int CreaNodo(Op op, const QString& segno, std::vector<int> argomenti) {
        for (int a : argomenti)
            if (a < 0)
                return -1;
        const TipoXBase tipo = TipoDi(argomenti.front());
        // No conversion is made between types: "A" + 1 is refused, and STR() must be written out.
        bool uguali = true;
        for (int a : argomenti)
            uguali = uguali && TipoDi(a) == tipo;
        TipoXBase risultato = TipoXBase::Logico;
        bool valido = uguali;
        switch (op) {
        case Op::Somma:
        case Op::Differenza:
            // Dates are excluded, so neither a date plus a number nor a difference of dates is
            // accepted.
            valido = uguali && (tipo == TipoXBase::Testo || tipo == TipoXBase::Numero);
            risultato = tipo;
            break;
        case Op::Prodotto:
        case Op::Quoziente:
        case Op::Opposto:
            valido = uguali && tipo == TipoXBase::Numero;
            risultato = TipoXBase::Numero;
            break;
        case Op::E:
        case Op::O:
        case Op::Non:
            valido = uguali && tipo == TipoXBase::Logico;
            break;
        // The comparisons: two operands of the same type, whichever it is, with a logical result.
        default:
            break;
        }
        if (!valido)
            return TipiErrati(segno);
        EspressioneXBase::Nodo nodo;
        nodo.Op = op;
        nodo.Tipo = risultato;
        nodo.Argomenti = std::move(argomenti);
        return Aggiungi(std::move(nodo));
    }

    // Entry point for the whole expression and for whatever stands in brackets or as an argument.
    // One bracket costs three levels, here, in Negazione and in Unario: 65 nested brackets reach 3
    // * 66 = 198 and pass, 66 reach 201 and are refused.
    int Disgiunzione() {
        const Livello livello(Profondita);
        if (livello.Troppo())
            return TroppoAnnidata();
        int sinistra = Congiunzione();
        while (sinistra >= 0 && Prendi(".OR."))
            sinistra = CreaNodo(Op::O, QStringLiteral(".OR."), {sinistra, Congiunzione()});
        return sinistra;
    }

    // Called for both sides of .OR., so .AND. binds tighter: A .OR. B .AND. C is read as A .OR. (B
    // .AND. C).
    int Congiunzione() {
        int sinistra = Negazione();
        while (sinistra >= 0 && Prendi(".AND."))
            sinistra = CreaNodo(Op::E, QStringLiteral(".AND."), {sinistra, Negazione()});
        return sinistra;
    }

    // Stands above the comparisons, so .NOT. A = B negates the whole comparison and not A alone.
    // It calls itself to accept repeated negations, hence the level.
    int Negazione() {
        const Livello livello(Profondita);
        if (livello.Troppo())
            return TroppoAnnidata();
        if (Prendi(".NOT."))
            return CreaNodo(Op::Non, QStringLiteral(".NOT."), {Negazione()});
        return Confronto();
    }

    int Confronto() {
        static const std::array<std::pair<const char*, Op>, 7> confronti = {{
            {"==", Op::Identico},
            {"=", Op::Uguale},
            {"<>", Op::Diverso},
            {"<=", Op::MinoreUguale},
            {">=", Op::MaggioreUguale},
            {"<", Op::Minore},
            {">", Op::Maggiore},
        }};
        int sinistra = Somma();
        // Comparisons chain from the left: 1 < 2 = .T. compares the result of 1 < 2 with .T. and
        // is valid, whereas 1 < 2 < 3 is refused because it sets a logical value against a number.
        for (bool trovato = true; sinistra >= 0 && trovato;) {
            trovato = false;
            for (const auto& [segno, op] : confronti)
                if (!trovato && Prendi(segno)) {
                    trovato = true;
                    sinistra = CreaNodo(op, QLatin1String(segno), {sinistra, Somma()});
                }
        }
        return sinistra;
    }

    // The loop makes the operators group from the left: 10 - 3 - 2 becomes (10 - 3) - 2, which is
    // 5; recursion on the right side would give 9.
    int Somma() {
        int sinistra = Prodotto();
        while (sinistra >= 0) {
            if (Prendi("+"))
                sinistra = CreaNodo(Op::Somma, QStringLiteral("+"), {sinistra, Prodotto()});
            else if (Prendi("-"))
                sinistra = CreaNodo(Op::Differenza, QStringLiteral("-"), {sinistra, Prodotto()});
            else
                break;
        }
        return sinistra;
    }

    // Same scheme as Somma, one step tighter: in 2 + 3 * 4 the product is complete before the sum
    // gets its right operand.
    int Prodotto() {
        int sinistra = Unario();
        while (sinistra >= 0) {
            if (Prendi("*"))
                sinistra = CreaNodo(Op::Prodotto, QStringLiteral("*"), {sinistra, Unario()});
            else if (Prendi("/"))
                sinistra = CreaNodo(Op::Quoziente, QStringLiteral("/"), {sinistra, Unario()});
            else
                break;
        }
        return sinistra;
    }

    // A sign binds tighter than a product, so -2 * 3 is (-2) * 3. The minus makes a node; the plus
    // changes nothing, so it leaves none and just checks that its operand is a number.
    int Unario() {
        const Livello livello(Profondita);
        if (livello.Troppo())
            return TroppoAnnidata();
        if (Prendi("-"))
            return CreaNodo(Op::Opposto, QStringLiteral("-"), {Unario()});
        if (Prendi("+")) {
            const int operando = Unario();
            if (operando >= 0 && TipoDi(operando) != TipoXBase::Numero)
                return TipiErrati(QStringLiteral("+"));
            return operando;
        }
        return Primario();
    }

    // Adds a leaf and consumes its symbol. The node's Op is left as it is constructed, which must
    // therefore be Costante.
    int Costante(ValoreXBase valore) {
        EspressioneXBase::Nodo nodo;
        nodo.Tipo = valore.Tipo;
        nodo.Costante = std::move(valore);
        ++Indice;
        return Aggiungi(std::move(nodo));
    }

    // The innermost level: a constant, a name or a bracketed expression. Whatever else is found
    // here, the end of the text included, is a syntax error at that symbol, so "1 +" is reported
    // at its end.
    int Primario() {
        const Simbolo& s = Corrente();
        switch (s.Tipo) {
        case Simbolo::Genere::Numero:
            return Costante(ValoreNumero(s.Numero));
        case Simbolo::Genere::Testo:
            return Costante(ValoreTesto(s.Testo));
        case Simbolo::Genere::Nome:
            return Nome();
        case Simbolo::Genere::Segno:
            if (s.Segno == QLatin1String(".T.") || s.Segno == QLatin1String(".F."))
                return Costante(ValoreLogico(s.Segno == QLatin1String(".T.")));
            if (Prendi("(")) {
                // Starts again from the loosest operator; the brackets leave no node, as the shape
                // of the tree already holds the grouping.
                const int dentro = Disgiunzione();
                if (dentro >= 0 && !Prendi(")"))
                    return Sintassi(Corrente().Posizione);
                return dentro;
            }
            break;
        case Simbolo::Genere::Fine:
            break;
        }
        return Sintassi(s.Posizione);
    }

    int Nome() {
        const QString nome = Corrente().Segno;
        ++Indice;
        // An opening bracket after the name makes it a function, even if a field has the same
        // name.
        if (Prendi("("))
            return Chiamata(nome);
        // Looked up once, while parsing; the evaluation uses the stored position for each row.
        const int posizione = Fonte.PosizioneCampo(nome);
        if (posizione < 0)
            return Fallisce(
                QStringLiteral("Il campo %1 dell'espressione \"%2\" non esiste").arg(nome, Testo));
        EspressioneXBase::Nodo nodo;
        nodo.Op = Op::Campo;
        nodo.Tipo = TipoDelCampo(Fonte.Struttura()[posizione].Tipo);
        nodo.PosizioneCampo = posizione;
        return Aggiungi(std::move(nodo));
    }

    // Finds a function by its full name in upper case; an abbreviation is not recognised. The
    // result points into a table built once, so it stays valid after the call, and is null for an
    // unknown name.
    static const Funzione* CercaFunzione(const QString& nome) {
        using T = TipoXBase;
        // Name, operation, type of the result, types of the arguments and how many are required. A
        // new entry also needs its case in CalcolaFunzione, which otherwise answers a default
        // value.
        static const std::vector<Funzione> funzioni = {
            {"ALLTRIM", Op::AllTrim, T::Testo, {T::Testo}, 1},
            {"TRIM", Op::RTrim, T::Testo, {T::Testo}, 1},
            {"RTRIM", Op::RTrim, T::Testo, {T::Testo}, 1},
            {"LTRIM", Op::LTrim, T::Testo, {T::Testo}, 1},
            {"UPPER", Op::Upper, T::Testo, {T::Testo}, 1},
            {"LOWER", Op::Lower, T::Testo, {T::Testo}, 1},
            {"STR", Op::Str, T::Testo, {T::Numero, T::Numero, T::Numero}, 1},
            {"STRZERO", Op::StrZero, T::Testo, {T::Numero, T::Numero, T::Numero}, 1},
            {"VAL", Op::Val, T::Numero, {T::Testo}, 1},
            {"SUBSTR", Op::SubStr, T::Testo, {T::Testo, T::Numero, T::Numero}, 2},
            {"LEFT", Op::Left, T::Testo, {T::Testo, T::Numero}, 2},
            {"RIGHT", Op::Right, T::Testo, {T::Testo, T::Numero}, 2},
            {"DTOS", Op::Dtos, T::Testo, {T::Data}, 1},
            {"RECNO", Op::Recno, T::Numero, {}, 0},
            {"DELETED", Op::Cancellato, T::Logico, {}, 0},
        };
        for (const Funzione& f : funzioni)
            if (nome == QLatin1String(f.Nome))
                return &f;
        return nullptr;
    }

    int Chiamata(const QString& nome) {
        const Funzione* funzione = CercaFunzione(nome);
        if (funzione == nullptr)
            return Fallisce(QStringLiteral("La funzione %1 dell'espressione \"%2\" non esiste")
                                .arg(nome, Testo));
        std::vector<int> argomenti;
        // An empty list is settled first, because Disgiunzione would take the closing bracket for
        // a syntax error.
        if (!Prendi(")")) {
            do {
                argomenti.push_back(Disgiunzione());
                if (argomenti.back() < 0)
                    return -1;
            } while (Prendi(","));
            if (!Prendi(")"))
                return Sintassi(Corrente().Posizione);
        }
        // The count is checked before the types, and a failure stops the loop below, so Argomenti
        // is not read past its end. STR(5, 8) passes with two of its three arguments; SUBSTR("A")
        // fails for want of the second.
        bool validi = argomenti.size() >= funzione->Obbligatori &&
                      argomenti.size() <= funzione->Argomenti.size();
        for (size_t i = 0; validi && i < argomenti.size(); ++i)
            validi = TipoDi(argomenti[i]) == funzione->Argomenti[i];
        if (!validi)
            return Fallisce(
                QStringLiteral("Argomenti errati per la funzione %1 nell'espressione \"%2\"")
                    .arg(nome, Testo));
        EspressioneXBase::Nodo nodo;
        nodo.Op = funzione->Operazione;
        nodo.Tipo = funzione->Risultato;
        nodo.Argomenti = std::move(argomenti);
        return Aggiungi(std::move(nodo));
    }

    EspressioneXBase& Espressione;
    const QString& Testo;
    const Tabella& Fonte;
    std::vector<Simbolo> Simboli;
    size_t Indice = 0;
    // Shared by the Livello objects alive at the moment; it is back to 0 when the parsing ends.
    int Profondita = 0;
};

// The nodes of an earlier expression go first. After a failure the partial ones are dropped too,
// so a later evaluation finds an empty expression and not half a tree. UltimoErrore is written on
// failure and not cleared on success, so it has a meaning only after a false.
bool EspressioneXBase::Analizza(const QString& testo, const Tabella& tabella) {
    Nodi.clear();
    if (AnalizzatoreXBase(*this, testo, tabella).Esegui())
        return true;
    Nodi.clear();
    return false;
}

// As Analizza, but the result must be logical, as a filter needs: "1 + 1" is well formed and yet
// refused. The nodes are dropped in that case as well, since Vera must not find a usable
// expression.
bool EspressioneXBase::AnalizzaCondizione(const QString& testo, const Tabella& tabella) {
    if (!Analizza(testo, tabella))
        return false;
    if (Tipo() == TipoXBase::Logico)
        return true;
    Nodi.clear();
    UltimoErrore = QStringLiteral("L'espressione \"%1\" non è una condizione").arg(testo);
    return false;
}

// The root is the last node. An empty expression is called logical, in line with the default value
// that Valuta gives for it.
TipoXBase EspressioneXBase::Tipo() const {
    return Nodi.empty() ? TipoXBase::Logico : Nodi.back().Tipo;
}

ValoreXBase EspressioneXBase::Valuta(const Tabella& tabella, int riga) const {
    if (Nodi.empty())
        return ValoreXBase();
    return Calcola(static_cast<int>(Nodi.size()) - 1, tabella, riga);
}

// An expression of another type counts as false and is not even computed.
bool EspressioneXBase::Vera(const Tabella& tabella, int riga) const {
    return Tipo() == TipoXBase::Logico && Valuta(tabella, riga).Logico;
}

// Computes a node from its operands, recursively down to constants and fields. The type of an
// operand is known from the parsing, so just the matching member of its value is read.
ValoreXBase EspressioneXBase::Calcola(int indice, const Tabella& tabella, int riga) const {
    const Nodo& nodo = Nodi[indice];
    // A function and not a value, so that each case decides which operands are computed, and when.
    const auto argomento = [&](int i) { return Calcola(nodo.Argomenti[i], tabella, riga); };
    switch (nodo.Op) {
    case Operazione::Costante:
        return nodo.Costante;
    case Operazione::Campo:
        switch (nodo.Tipo) {
        case TipoXBase::Testo:
            return ValoreTesto(tabella.LeggiGrezzo(riga, nodo.PosizioneCampo));
        case TipoXBase::Numero:
            return ValoreNumero(tabella.LeggiReale(riga, nodo.PosizioneCampo));
        case TipoXBase::Data:
            return ValoreData(tabella.LeggiData(riga, nodo.PosizioneCampo));
        case TipoXBase::Logico:
            return ValoreLogico(tabella.LeggiLogico(riga, nodo.PosizioneCampo));
        }
        break;
    case Operazione::Somma: {
        const ValoreXBase a = argomento(0);
        const ValoreXBase b = argomento(1);
        return a.Tipo == TipoXBase::Testo ? ValoreTesto(a.Testo + b.Testo)
                                          : ValoreNumero(a.Numero + b.Numero);
    }
    // Between texts the minus joins them and moves the trailing blanks of the left one to the end:
    // "AB  " - "C" gives "ABC  ", five characters as with the plus.
    case Operazione::Differenza: {
        const ValoreXBase a = argomento(0);
        const ValoreXBase b = argomento(1);
        if (a.Tipo == TipoXBase::Numero)
            return ValoreNumero(a.Numero - b.Numero);
        const QByteArray sinistra = SenzaBianchiADestra(a.Testo);
        return ValoreTesto(sinistra + b.Testo + QByteArray(a.Testo.size() - sinistra.size(), ' '));
    }
    case Operazione::Prodotto:
        return ValoreNumero(argomento(0).Numero * argomento(1).Numero);
    case Operazione::Quoziente: {
        const double divisore = argomento(1).Numero;
        // Division by zero gives 0 and not an infinity, so one such row does not spoil the
        // calculation; the dividend is then not computed.
        return ValoreNumero(divisore == 0 ? 0 : argomento(0).Numero / divisore);
    }
    case Operazione::Opposto:
        return ValoreNumero(-argomento(0).Numero);
    case Operazione::E:
        // The right operand is computed only if the left one is true; .OR. below skips it when the
        // left one is true.
        return ValoreLogico(argomento(0).Logico && argomento(1).Logico);
    case Operazione::O:
        return ValoreLogico(argomento(0).Logico || argomento(1).Logico);
    case Operazione::Non:
        return ValoreLogico(!argomento(0).Logico);
    case Operazione::Uguale:
    case Operazione::Identico:
    case Operazione::Diverso:
    case Operazione::Minore:
    case Operazione::MinoreUguale:
    case Operazione::Maggiore:
    case Operazione::MaggioreUguale:
        return ValoreLogico(Confronta(nodo, tabella, riga));
    // The operations left over are the functions.
    default:
        return CalcolaFunzione(nodo, tabella, riga);
    }
    return ValoreXBase();
}

// Computes both sides and applies the operator; CreaNodo has made sure that they have the same
// type.
bool EspressioneXBase::Confronta(const Nodo& nodo, const Tabella& tabella, int riga) const {
    const ValoreXBase a = Calcola(nodo.Argomenti[0], tabella, riga);
    const ValoreXBase b = Calcola(nodo.Argomenti[1], tabella, riga);
    // For texts == wants the same bytes and the same length, so "AB " == "AB" is false, while "AB
    // " = "AB" is true because only two characters are compared.
    if (nodo.Op == Operazione::Identico)
        return a.Tipo == TipoXBase::Testo ? a.Testo == b.Testo : ConfrontaValoriXBase(a, b) == 0;
    const int c = a.Tipo == TipoXBase::Testo ? ConfrontoNonEsatto(a.Testo, b.Testo)
                                             : ConfrontaValoriXBase(a, b);
    switch (nodo.Op) {
    case Operazione::Uguale:
        return c == 0;
    case Operazione::Diverso:
        return c != 0;
    case Operazione::Minore:
        return c < 0;
    case Operazione::MinoreUguale:
        return c <= 0;
    case Operazione::Maggiore:
        return c > 0;
    // MaggioreUguale, the one comparison left.
    default:
        return c >= 0;
    }
}

ValoreXBase EspressioneXBase::CalcolaFunzione(const Nodo& nodo, const Tabella& tabella,
                                              int riga) const {
    // All the arguments are computed before the function is chosen. Chiamata has checked their
    // number and types, so the cases below read a[0] without testing; optional ones go through
    // `intero`.
    std::vector<ValoreXBase> a;
    for (int argomento : nodo.Argomenti)
        a.push_back(Calcola(argomento, tabella, riga));
    // A count or position: numbers past the range of a text are brought within it.
    const auto intero = [&](size_t i, qint64 predefinito) -> qint64 {
        if (i >= a.size())
            return predefinito;
        // The fraction is cut towards zero: 3.9 gives 3 and -3.9 gives -3.
        const double numero = std::trunc(a[i].Numero);
        // Must come before the clamp, which lets a NaN through, and converting that to an integer
        // is undefined.
        if (std::isnan(numero))
            return 0;
        // The limits are those of int, so the casts to int in the cases below lose nothing.
        return static_cast<qint64>(std::clamp(numero, double(std::numeric_limits<int>::min()),
                                              double(std::numeric_limits<int>::max())));
    };
    switch (nodo.Op) {
    case Operazione::Recno:
        return ValoreNumero(Tabella::Recno(riga));
    case Operazione::Cancellato:
        return ValoreLogico(tabella.Cancellato(riga));
    case Operazione::AllTrim:
        return ValoreTesto(SenzaBianchiASinistra(SenzaBianchiADestra(a[0].Testo)));
    case Operazione::RTrim:
        return ValoreTesto(SenzaBianchiADestra(a[0].Testo));
    case Operazione::LTrim:
        return ValoreTesto(SenzaBianchiASinistra(a[0].Testo));
    case Operazione::Upper:
    case Operazione::Lower:
        return ValoreTesto(CambiaMaiuscole(a[0].Testo, nodo.Op == Operazione::Upper));
    case Operazione::Str:
        // Without further arguments the width is 10 and there are no decimals.
        return ValoreTesto(
            Str(a[0].Numero, static_cast<int>(intero(1, 10)), static_cast<int>(intero(2, 0))));
    case Operazione::StrZero:
        return ValoreTesto(
            StrZero(a[0].Numero, static_cast<int>(intero(1, 10)), static_cast<int>(intero(2, 0))));
    case Operazione::Val:
        return ValoreNumero(NumeroIniziale(a[0].Testo));
    case Operazione::SubStr:
        // The presence of the third argument is tested here because its value alone cannot tell a
        // missing count, up to the end, from a written 0, which gives an empty text.
        return ValoreTesto(
            Sottostringa(a[0].Testo, intero(1, 1),
                         a.size() > 2 ? std::optional<qint64>(intero(2, 0)) : std::nullopt));
    case Operazione::Left:
        // A negative count is raised to 0 and gives an empty text; one beyond the length gives the
        // whole text. RIGHT() below follows the same rule from the other end.
        return ValoreTesto(a[0].Testo.left(std::max<qint64>(intero(1, 0), 0)));
    case Operazione::Right:
        return ValoreTesto(a[0].Testo.right(std::max<qint64>(intero(1, 0), 0)));
    case Operazione::Dtos:
        return ValoreTesto(Dtos(a[0].Data));
    default:
        return ValoreXBase();
    }
}
