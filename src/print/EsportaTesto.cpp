/*
 * Turns a report's marked-up lines into delimited text and saves it. DecodificaSeparatore is a
 * step for the caller, since the options must hold a separator already decoded.
 * EsportaRapportoTesto gets its lines from RigheEsportazione, then encodes them and replaces the
 * file in one go.
 */
#include "print/EsportaTesto.h"

#include "platform/Codifica.h"
#include "platform/Traduzione.h"
#include "print/FormatoRapportoTesto.h"

#include <QSaveFile>

#include <algorithm>

std::optional<QString> DecodificaSeparatore(const QString& testo, QString& errore) {
    QString risultato;
    for (qsizetype i = 0; i < testo.size(); ++i) {
        if (testo[i] != u'#') {
            risultato += testo[i];
            continue;
        }
        // Near the end of the text mid() returns fewer than three characters, which the size test
        // refuses.
        const QString cifre = testo.mid(i + 1, 3);
        bool ok = cifre.size() == 3 &&
                  std::all_of(cifre.begin(), cifre.end(), [](QChar c) { return c.isDigit(); });
        const int codice = ok ? cifre.toInt() : -1;
        if (!ok || codice > 255) {
            errore = TraduciFormato(QStringLiteral("Separatore non corretto: %s\n\"#\" deve "
                                                   "essere seguito da un codice di tre cifre "
                                                   "(da 000 a 255)"),
                                    {testo});
            return std::nullopt;
        }
        risultato += DaWindows1252(QByteArray(1, char(codice)));
        // Skips the three digits, and the loop's own step skips the "#". In "#009;" i goes from 0
        // to 3 and then to 4, the ";".
        i += 3;
    }
    return risultato;
}

QStringList RigheEsportazione(const QStringList& righe, const OpzioniEsportazione& opzioni) {
    const int n = NumeroColonneRapporto(righe);
    if (n == 0)
        return righe;
    QStringList uscita;
    if (opzioni.Titoli && righe.size() > n) {
        QString titoli;
        for (int k = 1; k <= n; ++k) {
            // A ";" parts the caption lines in the markup; here the title must stay on one line,
            // so it becomes a blank.
            const QString titolo = CampoRapporto(righe[k], 4).replace(u';', u' ');
            bool ok = false;
            const int larghezza = CampoRapporto(righe[k], 5).trimmed().toInt(&ok);
            const int riempita = std::clamp(ok ? larghezza : 0, 0, LarghezzaMassimaTitolo);
            // Padding never cuts a title: with width 10 "Nome" takes 10 characters, with width 2
            // "Quota" keeps its 5. A width that is not a whole number counts as 0.
            titoli += titolo.leftJustified(std::max(riempita, int(titolo.size())), u' ') +
                      opzioni.Separatore;
        }
        uscita.append(titoli);
    }
    // Whether a column's cells take the decimal character, by position of the column line.
    QList<bool> decimali;
    // Matches both "R" and "R2". When fewer column lines exist than announced, the absent ones get
    // false, so the list still has N entries for the cell loop.
    for (int k = 1; k <= n; ++k)
        decimali.append(k < righe.size() && CampoRapporto(righe[k], 6).toUpper().contains(u'R'));
    for (qsizetype i = n + 1; i < righe.size(); ++i) {
        const QString& riga = righe[i];
        if (RigaDati(riga)) {
            const QStringList campi = CampiRapporto(riga);
            QString linea;
            for (int k = 1; k <= n; ++k) {
                // A data row starts with the section sign, so its index 0 is empty and the first
                // cell is at 1. A short row yields empty cells, and each line keeps N separators.
                QString cella = campi.value(k);
                if (decimali[k - 1]) {
                    cella.replace(u'.', opzioni.CarDec);
                } else if (opzioni.TogliSpaziFinali) {
                    qsizetype fine = cella.size();
                    while (fine > 0 && cella[fine - 1] == u' ')
                        --fine;
                    cella.truncate(fine);
                }
                linea += cella + opzioni.Separatore;
            }
            uscita.append(linea);
        } else if (opzioni.TestiGenerali) {
            // Only the text of the line goes out, without its format fields; a rule line leaves
            // just its first character.
            uscita.append(CampoRapporto(riga, 1));
        }
    }
    return uscita;
}

bool EsportaRapportoTesto(const QStringList& righe, const QString& file,
                          const OpzioniEsportazione& opzioni, QString& errore) {
    QByteArray contenuto;
    for (const QString& riga : RigheEsportazione(righe, opzioni))
        contenuto += AWindows1252(riga) + "\r\n";
    QSaveFile uscita(file);
    if (!uscita.open(QIODevice::WriteOnly) || uscita.write(contenuto) != contenuto.size() ||
        !uscita.commit()) {
        errore = TraduciFormato(QStringLiteral("Impossibile scrivere il file %s\n(%s)"),
                                {file, uscita.errorString()});
        return false;
    }
    return true;
}
