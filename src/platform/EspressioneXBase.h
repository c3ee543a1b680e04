#pragma once
// xBase expressions as Clipper reads them, over the records of a Tabella: sort keys
// ("DPROG", "STR(EST,10,2)") and conditions ("ALLTRIM(UPPER(NOME)) == \"CAVA\"").
//
// - Literals: text between "..." or '...', numbers with "." as decimal separator, .T. .F.
// - Field names, without regard to case, read from the record being evaluated. A
//   character field keeps the blanks that pad it to its width, as in Clipper: a
//   condition on its bare value needs TRIM or ALLTRIM.
// - + joins texts and adds numbers; - subtracts numbers and joins texts moving the blanks
//   at the end of the left one to the end of the result; * and / on numbers (a division
//   by zero gives 0, the value Clipper's default error handler puts in its place).
// - Comparisons = == <> != # < <= > >=. On texts every one but == is Clipper's non-exact
//   comparison: only as many characters as the right operand has count, so "QUOTA10" =
//   "QUOTA1" holds and anything = "" holds; == compares whole texts. Texts are compared
//   byte by byte in Windows-1252, Clipper's default order: "Z" comes before "a" and
//   accented letters after every ASCII letter.
// - .AND. .OR. .NOT. (also !), lowest of all, .NOT. binding tightest and .OR. loosest.
// - ALLTRIM TRIM RTRIM LTRIM UPPER LOWER STR(n[,len[,dec]]) (length 10 and no decimals
//   unless given, 65535 at most, Clipper's longest text; asterisks when the number does
//   not fit) STRZERO (the same with zeros in
//   place of the leading blanks, a minus sign first) VAL SUBSTR(s,start[,len]) LEFT
//   RIGHT DTOS RECNO() DELETED().
//
// Types are checked when the expression is analysed, so an expression that analyses
// evaluates on every record; unknown fields, type mismatches and syntax errors make
// the analysis fail with an Italian message.
#include <QByteArray>
#include <QDate>
#include <QString>

#include <vector>

class Tabella;

enum class TipoXBase { Testo, Numero, Data, Logico };

struct ValoreXBase {
    TipoXBase Tipo = TipoXBase::Logico;
    QByteArray Testo; // Windows-1252
    double Numero = 0;
    QDate Data; // invalid for a blank date
    bool Logico = false;
};

// Order of two values of the same type, as sort keys: negative, 0 or positive. Texts byte
// by byte and, when one begins the other, the shorter first; blank dates before all others;
// .F. before .T.
int ConfrontaValoriXBase(const ValoreXBase& a, const ValoreXBase& b);

class EspressioneXBase {
  public:
    // Field names are resolved against the structure of `tabella`; the expression is then
    // evaluated on records of that table or of a table of the same structure.
    bool Analizza(const QString& testo, const Tabella& tabella);
    // As Analizza, and the expression must be a condition (logical).
    bool AnalizzaCondizione(const QString& testo, const Tabella& tabella);
    const QString& Errore() const { return UltimoErrore; }
    TipoXBase Tipo() const;

    ValoreXBase Valuta(const Tabella& tabella, int riga) const;
    // A condition on the record; false when the expression is not a condition.
    bool Vera(const Tabella& tabella, int riga) const;

  private:
    friend class AnalizzatoreXBase;

    enum class Operazione {
        Costante,
        Campo,
        Recno,
        Cancellato,
        Somma,
        Differenza,
        Prodotto,
        Quoziente,
        Opposto,
        Uguale,
        Identico,
        Diverso,
        Minore,
        MinoreUguale,
        Maggiore,
        MaggioreUguale,
        E,
        O,
        Non,
        AllTrim,
        RTrim,
        LTrim,
        Upper,
        Lower,
        Str,
        StrZero,
        Val,
        SubStr,
        Left,
        Right,
        Dtos
    };

    struct Nodo {
        Operazione Op = Operazione::Costante;
        TipoXBase Tipo = TipoXBase::Logico;
        std::vector<int> Argomenti; // nodes
        int PosizioneCampo = -1;
        ValoreXBase Costante;
    };

    ValoreXBase Calcola(int nodo, const Tabella& tabella, int riga) const;
    ValoreXBase CalcolaFunzione(const Nodo& nodo, const Tabella& tabella, int riga) const;
    bool Confronta(const Nodo& nodo, const Tabella& tabella, int riga) const;

    std::vector<Nodo> Nodi; // the root is the last
    QString UltimoErrore;
};
