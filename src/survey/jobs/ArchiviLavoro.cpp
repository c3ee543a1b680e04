/*
 * Keeps hash indexes beside two open tables, one of points and one of lines, so that lookups and
 * additions need no scan of the records. Each constructor reads the live rows once; after that,
 * the additions made here write the table and the hashes together. A row added to the table by
 * other means while an archive is held is therefore not found by it.
 */
#include "survey/jobs/ArchiviLavoro.h"

#include "platform/Tabella.h"
#include "survey/jobs/VELModelli.h"

#include <algorithm>

namespace {

// A position as the xBase search "EST == x .AND. NORD == y" compares it: three decimals.
QString ChiavePosizione(double x, double y) {
    // Rounding to text makes nearby coordinates meet: x = 10.0004 and x = 10 both give "10.000",
    // while 10.0006 gives "10.001".
    return QString::number(x, 'f', 3) + QLatin1Char('|') + QString::number(y, 'f', 3);
}

// The two names are put in string order, so the pair 7, 12 and the pair 12, 7 both begin with 12.
// The newline between the parts keeps 1 and 23 apart from 12 and 3.
QString ChiaveLinea(const QString& a, const QString& b, const QString& q) {
    const bool ordinati = a <= b;
    return (ordinati ? a : b) + QLatin1Char('\n') + (ordinati ? b : a) + QLatin1Char('\n') + q;
}

} // namespace

ArchivioPunti::ArchivioPunti(Tabella& punti, const QStringList& modelli)
    : Punti(punti), Modelli(modelli) {
    const int num = punti.PosizioneCampo("NUM");
    const int est = punti.PosizioneCampo("EST"), nord = punti.PosizioneCampo("NORD");
    for (int r = 0; r < punti.ContaRecord(); ++r) {
        if (punti.Cancellato(r))
            continue;
        if (const QString nome = punti.LeggiTesto(r, num).trimmed(); !Nomi.contains(nome))
            Nomi.insert(nome, r);
        Posizioni.insert(ChiavePosizione(punti.LeggiReale(r, est), punti.LeggiReale(r, nord)), r);
    }
}

QString ArchivioPunti::NomeLibero(const QString& prefisso, const QString& suffisso) {
    // The reference points into the hash, so the search resumes where the last one stopped. With
    // points 1, 2 and 4 the result is 3; once 3 is added, the next is 5. The name is not reserved:
    // until a point takes it, a second call returns it again.
    int& n = ProssimoLibero[prefisso + QLatin1Char('\n') + suffisso];
    n = std::max(n, 1);
    while (Nomi.contains(prefisso + QString::number(n) + suffisso))
        ++n;
    return prefisso + QString::number(n) + suffisso;
}

int ArchivioPunti::Cerca(double x, double y) const {
    return Posizioni.value(ChiavePosizione(x, y), -1);
}

int ArchivioPunti::CercaNome(const QString& nome) const {
    return Nomi.value(nome.trimmed(), -1);
}

QString ArchivioPunti::Nome(int riga) const {
    return Punti.LeggiTesto(riga, "NUM").trimmed();
}

int AggiungiPuntoSenzaQuote(Tabella& punti, const QStringList& modelli, const QString& nome,
                            double x, double y) {
    const int r = punti.Aggiungi();
    punti.ScriviTesto(r, "NUM", nome);
    punti.ScriviReale(r, "EST", x);
    punti.ScriviReale(r, "NORD", y);
    for (const QString& modello : modelli)
        punti.ScriviReale(r, modello, QuotaSconosciuta);
    return r;
}

int ArchivioPunti::Aggiungi(const QString& nome, double x, double y) {
    const int r = AggiungiPuntoSenzaQuote(Punti, Modelli, nome, x, y);
    // A repeated name still gets its own row in the table, but lookups by name keep leading to the
    // earlier one.
    if (!Nomi.contains(nome.trimmed()))
        Nomi.insert(nome.trimmed(), r);
    // A position already held keeps its first point.
    Posizioni.insert(ChiavePosizione(Punti.LeggiReale(r, "EST"), Punti.LeggiReale(r, "NORD")),
                     Posizioni.value(ChiavePosizione(x, y), r));
    return r;
}

void ArchivioPunti::ScriviQuota(double x, double y, double z, const QString& colonna) {
    int r = Cerca(x, y);
    if (r < 0)
        r = Aggiungi(NomeLibero(), x, y);
    Punti.ScriviReale(r, colonna, z);
}

ArchivioLinee::ArchivioLinee(Tabella& linee) : Linee(linee) {
    for (int r = 0; r < linee.ContaRecord(); ++r)
        if (!linee.Cancellato(r)) {
            const QString chiave = ChiaveLinea(linee.LeggiTesto(r, "PA").trimmed(),
                                               linee.LeggiTesto(r, "PB").trimmed(),
                                               linee.LeggiTesto(r, "QUOTA").trimmed());
            if (!Righe.contains(chiave))
                Righe.insert(chiave, r);
        }
}

// Names and model are hashed as passed, whereas the constructor trims those it reads, so callers
// must pass them already trimmed.
int ArchivioLinee::Cerca(const QString& a, const QString& b, const QString& q) const {
    return Righe.value(ChiaveLinea(a, b, q), -1);
}

int ArchivioLinee::Scrivi(const QString& a, const QString& b, const QString& q,
                          const QString& tipo) {
    int r = Cerca(a, b, q);
    if (r < 0) {
        r = Linee.Aggiungi();
        Righe.insert(ChiaveLinea(a, b, q), r);
    }
    // An updated row also takes the names in the order given now; the key ignores that order, so
    // the hash needs no change.
    Linee.ScriviTesto(r, "PA", a);
    Linee.ScriviTesto(r, "PB", b);
    Linee.ScriviTesto(r, "TPL", tipo);
    Linee.ScriviTesto(r, "QUOTA", q);
    return r;
}
