/*
 * Turns a column layout text into column records, checks typed cells against them, and carries
 * rows of cells to and from "§"-separated text. LeggiColonneNBGrid upper-cases the type once,
 * which is what lets AllineataADestra and ValidaCellaNBGrid compare it with plain capitals.
 * Nothing is kept between calls.
 */
#include "gnss/NBGrid.h"

#include "foundation/stringhe.h"

#include <algorithm>

bool ColonnaNBGrid::AllineataADestra() const {
    return Tipo == u'R' || Tipo == u'I' || Tipo == u'D';
}

std::vector<ColonnaNBGrid> LeggiColonneNBGrid(const QString& specifica) {
    std::vector<ColonnaNBGrid> colonne;
    // n separators make n + 1 entries, counted from 1. "1,Nome,-80,T§2,Quota,20,r;3" gives two;
    // the second has Indice 2, Larghezza 20, Tipo "R" and Decimali 3.
    const int voci = ContaCarattere(specifica, SeparatoreNBGrid) + 1;
    for (int v = 1; v <= voci; ++v) {
        const QString voce = EstraiCampo(specifica, v, SeparatoreNBGrid);
        const QString indice = TogliSpazi(EstraiCampo(voce, 1, ","));
        if (!ControllaIntero(indice))
            continue;
        ColonnaNBGrid c;
        c.Indice = ConvertiTestoIntero(indice);
        c.Titolo = EstraiCampo(voce, 2, ",");
        c.Larghezza = ConvertiTestoIntero(TogliSpazi(EstraiCampo(voce, 3, ",")));
        const QString tipo = ConvertiMaiuscolo(TogliSpazi(EstraiCampo(voce, 4, ",")));
        c.Tipo = EstraiCampo(tipo, 1, ";");
        const QString decimali = EstraiCampo(tipo, 2, ";");
        // No decimals given: one; more than a double holds make no sense.
        c.Decimali =
            ControllaIntero(decimali) ? std::clamp(ConvertiTestoIntero(decimali), 0, 15) : 1;
        colonne.push_back(c);
    }
    return colonne;
}

QString ValidaCellaNBGrid(const ColonnaNBGrid& colonna, const QString& testo, bool& rifiutato) {
    rifiutato = false;
    const QString t = TogliSpazi(testo);
    if (colonna.Tipo == u'R') {
        const QString zero = QStringLiteral("0.") + RipetiTesto("0", colonna.Decimali);
        if (t.isEmpty())
            return zero;
        if (!ControllaReale(t)) {
            rifiutato = true;
            return zero;
        }
        // Extra digits are rounded, not cut: "12.3456" in a column with 2 decimals becomes
        // "12.35".
        return QString::number(ConvertiTestoReale(t), 'f', colonna.Decimali);
    }
    if (colonna.Tipo == u'I') {
        if (t.isEmpty())
            return QStringLiteral("0");
        if (!ControllaIntero(t)) {
            rifiutato = true;
            return QStringLiteral("0");
        }
        return t;
    }
    // The text goes back as typed, with its outer spaces; only numeric columns use the trimmed
    // copy.
    return testo;
}

QString TestoCopiaNBGrid(const std::vector<QStringList>& righe) {
    QString testo;
    for (const QStringList& celle : righe)
        for (const QString& cella : celle)
            testo += cella + SeparatoreNBGrid;
    return testo;
}

QStringList VociIncollaNBGrid(const QString& testo) {
    // The split yields at least one part, so there is one to remove: "a§b§" gives "a", "b" and "",
    // while a text without "§" ends as an empty list.
    QStringList voci = testo.split(SeparatoreNBGrid);
    voci.removeLast(); // the text after the last "§" is no cell
    return voci;
}
