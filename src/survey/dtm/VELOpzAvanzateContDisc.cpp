/*
 * Edits a table of lines between survey points that the caller has already opened, either from a
 * range of point numbers or from the notes written on the points. Both range operations have their
 * ends checked by LeggiIntervalloPunti before they touch a row. For notes, NoteModello supplies
 * the distinct texts and InserisciContDiscDaNote turns the texts it is handed into rings. Rows are
 * changed one at a time in the open table, and Salva or Compatta is called once at the end.
 */
#include "survey/dtm/VELOpzAvanzateContDisc.h"

#include "platform/Tabella.h"
#include "platform/Traduzione.h"

#include <QSet>

#include <algorithm>
#include <optional>
#include <vector>

namespace {

// Surrounding blanks are ignored, so " 12 " gives 12; "12A", an empty text or a number too large
// for an int gives nothing.
std::optional<int> Intero(const QString& testo) {
    bool ok = false;
    const int valore = testo.trimmed().toInt(&ok);
    return ok ? std::optional<int>(valore) : std::nullopt;
}

struct EstremoNota {
    QString Nome;
    double X, Y, Z;
};

// The column names are parameters so that the same code fills end A and end B; writing stops at
// the first field refused.
bool ScriviEstremo(Tabella& linee, int riga, const char* nome, const char* x, const char* y,
                   const char* z, const EstremoNota& e) {
    return linee.ScriviTesto(riga, nome, e.Nome) && linee.ScriviReale(riga, x, e.X) &&
           linee.ScriviReale(riga, y, e.Y) && linee.ScriviReale(riga, z, e.Z);
}

} // namespace

bool LeggiIntervalloPunti(const QString& da, const QString& a, int& minimo, int& massimo,
                          QString& messaggio) {
    // Tested before the conversion because Intero gives the same empty result for a blank and for
    // a wrong text, and each has its own message.
    if (da.trimmed().isEmpty() || a.trimmed().isEmpty()) {
        messaggio = Traduci("Attenzione: Campo del numero iniziale o finale vuoto");
        return false;
    }
    const auto inizio = Intero(da), fine = Intero(a);
    if (!inizio || !fine) {
        messaggio = Traduci("Attenzione: il numero iniziale o finale non è corretto");
        return false;
    }
    // The ends may be typed in either order: 9 and 5 give 5 and 9. The outputs are set only on
    // success.
    minimo = std::min(*inizio, *fine);
    massimo = std::max(*inizio, *fine);
    return true;
}

int InserisciContDiscSequenza(Tabella& linee, const QString& da, const QString& a,
                              const QString& colonna, const QString& tipo, QString& messaggio) {
    int i = 0, m = 0;
    if (!LeggiIntervalloPunti(da, a, i, m, messaggio))
        return -1;
    // Stops one short of the end because each row also names n + 1: 5 to 8 gives 5-6, 6-7 and 7-8,
    // which is the m - i = 3 returned.
    for (int n = i; n < m; ++n) {
        const int riga = linee.Aggiungi();
        // The name is rebuilt from the integer, so a start typed as "007" is written as "7".
        if (riga < 0 || !linee.ScriviTesto(riga, "PA", QString::number(n)) ||
            !linee.ScriviTesto(riga, "PB", QString::number(n + 1)) ||
            !linee.ScriviTesto(riga, "TPL", tipo) || !linee.ScriviTesto(riga, "QUOTA", colonna)) {
            messaggio = linee.Errore();
            return -1;
        }
    }
    if (!linee.Salva()) {
        messaggio = linee.Errore();
        return -1;
    }
    return m - i;
}

int EliminaContDiscIntervallo(Tabella& linee, const QString& da, const QString& a,
                              const QString& colonna, const std::function<bool(int riga)>& conferma,
                              QString& messaggio) {
    int c = 0, b = 0;
    if (!LeggiIntervalloPunti(da, a, c, b, messaggio))
        return -1;
    const QString modello = colonna.trimmed().toUpper();
    int tolte = 0;
    // Going downwards, removing a row cannot shift the numbers of the rows still to be visited.
    for (int r = linee.ContaRecord() - 1; r >= 0; --r) {
        if (linee.Cancellato(r) || linee.LeggiTesto(r, "QUOTA").trimmed().toUpper() != modello)
            continue;
        const auto pa = Intero(linee.LeggiTesto(r, "PA")), pb = Intero(linee.LeggiTesto(r, "PB"));
        if (!pa || !pb || std::min(*pa, *pb) < c || std::max(*pa, *pb) > b)
            continue;
        if (conferma && !conferma(r))
            continue;
        linee.Cancella(r);
        ++tolte;
    }
    if (tolte > 0 && !linee.Compatta()) {
        messaggio = linee.Errore();
        return -1;
    }
    return tolte;
}

QStringList NoteModello(const Tabella& punti, const QString& colonnaNota) {
    QStringList note;
    QSet<QString> viste;
    if (punti.PosizioneCampo(colonnaNota) < 0)
        return note;
    for (int r = 0; r < punti.ContaRecord(); ++r) {
        if (punti.Cancellato(r))
            continue;
        const QString nota = punti.LeggiTesto(r, colonnaNota);
        // The upper-case form serves only to spot repeats; the list keeps the text untrimmed, as
        // read, because InserisciContDiscDaNote looks for exactly that text.
        if (nota.trimmed().isEmpty() || viste.contains(nota.toUpper()))
            continue;
        viste.insert(nota.toUpper());
        note.append(nota);
    }
    return note;
}

int InserisciContDiscDaNote(Tabella& linee, const Tabella& punti, const QString& colonna,
                            const QString& colonnaNota, const QStringList& note,
                            const QString& tipo, QString& messaggio) {
    if (punti.PosizioneCampo(colonnaNota) < 0 || punti.PosizioneCampo(colonna) < 0)
        return 0;
    int aggiunte = 0;
    for (const QString& nota : note) {
        std::vector<EstremoNota> anello;
        // Table order decides which points become neighbours in the ring, so reordering the points
        // changes its shape.
        for (int r = 0; r < punti.ContaRecord(); ++r)
            if (!punti.Cancellato(r) && punti.LeggiTesto(r, colonnaNota) == nota)
                anello.push_back({punti.LeggiTesto(r, "NUM"), punti.LeggiReale(r, "EST"),
                                  punti.LeggiReale(r, "NORD"), punti.LeggiReale(r, colonna)});
        // One point makes no line; two make one, not the same side twice in both directions.
        const size_t lati = anello.size() < 2 ? 0 : anello.size() == 2 ? 1 : anello.size();
        for (size_t k = 0; k < lati; ++k) {
            const int riga = linee.Aggiungi();
            if (riga < 0 || !ScriviEstremo(linee, riga, "PA", "XA", "YA", "ZA", anello[k]) ||
                !ScriviEstremo(linee, riga, "PB", "XB", "YB", "ZB",
                               anello[(k + 1) % anello.size()]) ||
                !linee.ScriviTesto(riga, "TPL", tipo) ||
                !linee.ScriviTesto(riga, "QUOTA", colonna)) {
                messaggio = linee.Errore();
                return -1;
            }
            ++aggiunte;
        }
    }
    if (aggiunte > 0 && !linee.Salva()) {
        messaggio = linee.Errore();
        return -1;
    }
    return aggiunte;
}
