/*
 * Loads a tab-separated dictionary into a hash keyed by the Italian text and answers look-ups from
 * it, falling back on the Italian when a translation is missing. The free functions share the one
 * dictionary held by Dizionario(), so what is loaded and set there applies to all of them.
 * Patterns are translated first and filled afterwards, so the values themselves are not looked up.
 */
#include "platform/Traduzione.h"

#include <QFile>
#include <QVarLengthArray>

namespace {

QString TogliEscape(const QString& campo) {
    QString testo;
    testo.reserve(campo.size());
    for (qsizetype i = 0; i < campo.size(); ++i) {
        if (campo[i] == '\\' && i + 1 < campo.size()) {
            const QChar dopo = campo[i + 1];
            if (dopo == 'n' || dopo == 't' || dopo == '\\') {
                testo += dopo == 'n' ? QChar('\n') : dopo == 't' ? QChar('\t') : QChar('\\');
                ++i;
                continue;
            }
        }
        testo += campo[i];
    }
    return testo;
}

} // namespace

bool Traduzione::Carica(const QString& percorso) {
    // Emptied before the file is opened: after a failed load the look-ups give the Italian text,
    // not the old entries.
    Voci.clear();
    QFile file(percorso);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    while (!file.atEnd()) {
        const QString riga = QString::fromUtf8(file.readLine()).remove('\n').remove('\r');
        if (riga.isEmpty() || riga.startsWith('#'))
            continue;
        // Split before the escapes are undone, so a "\t" written inside a text is not taken for a
        // separator.
        QStringList campi = riga.split('\t');
        for (QString& campo : campi)
            campo = TogliEscape(campo);
        const QString italiano = campi.takeFirst();
        // Of two lines with the same Italian text the first wins.
        if (!Voci.contains(italiano))
            Voci.insert(italiano, campi);
    }
    return true;
}

void Traduzione::Svuota() {
    Voci.clear();
}

QString Traduzione::Traduci(const QString& testo) const {
    if (Lingua <= 1)
        return testo;
    const auto voce = Voci.constFind(testo);
    if (voce == Voci.constEnd())
        return testo;
    // The Italian text was taken off the list on loading, so language 2 is at index 0.
    const qsizetype colonna = Lingua - 2;
    if (colonna >= voce->size() || voce->at(colonna).isEmpty())
        return testo;
    return voce->at(colonna);
}

Traduzione& Dizionario() {
    static Traduzione dizionario;
    return dizionario;
}

QString Traduci(const QString& testo) {
    return Dizionario().Traduci(testo);
}

QString TraduciFormato(const QString& modello, const QStringList& valori) {
    const QString tradotto = Traduci(modello);
    const QVarLengthArray<QStringView, 4> viste(valori.cbegin(), valori.cend());
    QString testo;
    testo.reserve(tradotto.size() + 16);
    AccodaFormato(testo, tradotto, viste);
    return testo;
}

void AccodaFormato(QString& testo, QStringView modello, std::span<const QStringView> valori) {
    size_t prossimo = 0;
    qsizetype copiato = 0; // the pattern before this has gone into `testo`
    // The text between the markers goes in whole.
    for (qsizetype i = modello.indexOf(u'%'); i >= 0 && i + 1 < modello.size();
         i = modello.indexOf(u'%', i + 1)) {
        const QChar dopo = modello[i + 1];
        // Other pairs, such as "%d", stay in the text as they are.
        if (dopo != u's' && dopo != u'%')
            continue;
        testo += modello.sliced(copiato, i - copiato);
        if (dopo == u's') {
            if (prossimo < valori.size())
                testo += valori[prossimo];
            // Counted even past the last value: a surplus "%s" becomes nothing.
            ++prossimo;
        } else {
            testo += u'%';
        }
        // Both characters of the marker are passed, so "%%s" gives a plain "%s".
        copiato = ++i + 1;
    }
    testo += modello.sliced(copiato);
}
