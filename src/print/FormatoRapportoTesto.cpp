#include "print/FormatoRapportoTesto.h"

#include "platform/Traduzione.h"

#include <cmath>

namespace {

std::optional<int> Intero(const QString& testo) {
    bool ok = false;
    const int valore = testo.trimmed().toInt(&ok);
    return ok ? std::optional<int>(valore) : std::nullopt;
}

// "." is the decimal separator of the markup whatever the locale (toDouble is C-locale).
std::optional<double> Reale(const QString& testo) {
    bool ok = false;
    const double valore = testo.trimmed().toDouble(&ok);
    return ok && std::isfinite(valore) ? std::optional<double>(valore) : std::nullopt;
}

QString Errore(const char* modello, int riga, const QString& valore) {
    return TraduciFormato(QString::fromUtf8(modello), {QString::number(riga), valore});
}

// Only the exact text "1" sets a flag; a field past the end of the line counts as not set.
bool Vero(const QStringList& campi, int n) {
    return n <= campi.size() && campi[n - 1] == u'1';
}

QString Campo(const QStringList& campi, int n) {
    return n <= campi.size() ? campi[n - 1] : QString();
}

} // namespace

// Walks the separators without splitting the line. For field 3 of "§X§3§Quota" the start moves
// from 0 to 1 to 3, the next separator is at 4, and the result is "3". Field 1 is empty there, as
// the line opens with a separator.
QString CampoRapporto(const QString& riga, int n) {
    if (n < 1)
        return {};
    qsizetype inizio = 0;
    for (int campo = 1; campo < n; ++campo) {
        const qsizetype separatore = riga.indexOf(SeparatoreRapporto, inizio);
        if (separatore < 0)
            return {};
        inizio = separatore + 1;
    }
    const qsizetype fine = riga.indexOf(SeparatoreRapporto, inizio);
    return riga.mid(inizio, fine < 0 ? -1 : fine - inizio);
}

// The list has at least one element even for an empty line, and LeggiRigaTesto relies on this when
// it takes the first one.
QStringList CampiRapporto(const QString& riga) {
    return riga.split(SeparatoreRapporto);
}

int NumeroColonneRapporto(const QStringList& righe) {
    if (righe.isEmpty() || !righe[0].startsWith(SeparatoreRapporto))
        return 0;
    // A negative count is treated as 0, so the report prints as plain lines.
    return std::max(0, Intero(CampoRapporto(righe[0], 3)).value_or(0));
}

bool RigaFiletto(const QString& riga) {
    return riga.size() >= 2 && riga[1] == SeparatoreRapporto && riga[0] != SeparatoreRapporto;
}

bool RigaDati(const QString& riga) {
    return riga.startsWith(SeparatoreRapporto);
}

AllineamentoRapporto Colonna::Posizione() const {
    // Case matters: the small "r" is set by LeggiColonna for a column with decimals, while "R"
    // alone only aligns to the right. Letters not listed fall to the left.
    switch (Allineamento.unicode()) {
    case u'r':
        return AllineamentoRapporto::Numerico;
    case u'C':
        return AllineamentoRapporto::Centro;
    case u'D':
    case u'I':
    case u'R':
        return AllineamentoRapporto::Destra;
    default:
        return AllineamentoRapporto::Sinistra;
    }
}

QStringList Colonna::RigheIntestazione() const {
    QStringList righe;
    for (const QString& pezzo : Intestazione.split(u';')) {
        // The first empty piece ends the caption: "Quota;m;;x" gives "Quota" and "m", and a
        // caption that starts with ";" gives no lines.
        if (pezzo.isEmpty())
            break;
        righe.append(pezzo);
    }
    return righe;
}

std::optional<Colonna> LeggiColonna(const QString& riga, int indice, QString& errore) {
    const QStringList campi = CampiRapporto(riga);
    Colonna colonna;
    const QString stato = Campo(campi, 2);
    colonna.Nascosta = stato == u'X';
    // A state other than "X" or "C" leaves both flags false.
    colonna.Stampata = stato == u'C';
    const std::optional<int> numero = Intero(Campo(campi, 3));
    if (!numero) {
        errore = Errore("riga %s: il numero di colonna \"%s\" non e' un numero", indice,
                        Campo(campi, 3));
        return std::nullopt;
    }
    // Keeps the low byte only, so the number is within 0 to 255: 257 becomes 1.
    colonna.NumeroColonna = *numero & 0xFF;
    colonna.Intestazione = Campo(campi, 4);
    const std::optional<double> larghezza = Reale(Campo(campi, 5));
    if (!larghezza) {
        errore = Errore("riga %s: la larghezza \"%s\" non e' un numero", indice, Campo(campi, 5));
        return std::nullopt;
    }
    colonna.Larghezza = *larghezza;
    // Writers never leave the alignment empty; such a column is read as left-aligned.
    const QString allineamento = Campo(campi, 6).trimmed();
    // Two or more characters mean a letter followed by decimals: "R2" becomes a numeric column
    // with 2 decimals. The letter itself is not examined, and decimals above 255 are cut to 255.
    if (allineamento.size() >= 2) {
        const std::optional<int> decimali = Intero(allineamento.mid(1));
        if (!decimali || *decimali < 0) {
            errore = Errore("riga %s: i decimali \"%s\" non sono un numero", indice,
                            allineamento.mid(1).trimmed());
            return std::nullopt;
        }
        colonna.Allineamento = u'r';
        colonna.Decimali = std::min(*decimali, 255);
    } else if (allineamento.size() == 1) {
        colonna.Allineamento = allineamento[0].toUpper();
    }
    colonna.Grassetto = Vero(campi, 7);
    colonna.Corsivo = Vero(campi, 8);
    colonna.Sottolineato = Vero(campi, 9);
    colonna.Barrato = Vero(campi, 10);
    return colonna;
}

std::optional<FormatoRigaTesto> LeggiRigaTesto(const QString& riga, QString& errore) {
    const QStringList campi = CampiRapporto(riga);
    FormatoRigaTesto formato;
    formato.Testo = campi[0];
    // Only the first letter counts, in either case; other than "C" or "D" the text stays on the
    // left.
    const QString allineamento = Campo(campi, 2).trimmed().left(1).toUpper();
    if (allineamento == u'C')
        formato.Allineamento = AllineamentoRapporto::Centro;
    else if (allineamento == u'D')
        formato.Allineamento = AllineamentoRapporto::Destra;
    formato.Grassetto = Vero(campi, 3);
    formato.Corsivo = Vero(campi, 4);
    formato.Sottolineato = Vero(campi, 5);
    formato.Barrato = Vero(campi, 6);
    const QString fattore = Campo(campi, 7);
    // A blank or absent factor is no fault: the default of 1 stays.
    if (!fattore.trimmed().isEmpty()) {
        const std::optional<double> valore = Reale(fattore);
        if (!valore) {
            // Only the quoted value is given back, because this function does not know the line
            // number; AnalizzaRapporto builds the full message around it.
            errore = QStringLiteral("\"%1\"").arg(fattore);
            return std::nullopt;
        }
        formato.Fattore = *valore;
    }
    return formato;
}

// Rounds or pads to the fixed number of decimals: "3.14159" with 2 gives "3.14", and "5" gives
// "5.00".
std::optional<QString> CellaNumerica(const QString& cella, int decimali) {
    const std::optional<double> valore = Reale(cella);
    if (!valore)
        return std::nullopt;
    return QString::number(*valore, 'f', decimali);
}

std::optional<RapportoAnalizzato> AnalizzaRapporto(const QStringList& righe, QString& errore) {
    RapportoAnalizzato rapporto;
    rapporto.NumeroColonne = NumeroColonneRapporto(righe);
    const int n = rapporto.NumeroColonne;
    if (n == 0)
        return rapporto; // plain: every line prints as it stands
    if (righe.size() <= n) {
        errore = TraduciFormato(
            QStringLiteral("la riga 0 annuncia %s righe di colonna, ma ce ne sono solo %s"),
            {QString::number(n), QString::number(righe.size() - 1)});
        return std::nullopt;
    }
    for (int i = 1; i <= n; ++i) {
        std::optional<Colonna> colonna = LeggiColonna(righe[i], i, errore);
        if (!colonna)
            return std::nullopt;
        rapporto.Colonne.append(*colonna);
    }
    rapporto.PrimaRigaCorpo = n + 1;
    for (qsizetype i = rapporto.PrimaRigaCorpo; i < righe.size(); ++i) {
        const QString& riga = righe[i];
        if (RigaDati(riga)) {
            const QStringList campi = CampiRapporto(riga);
            for (const Colonna& colonna : std::as_const(rapporto.Colonne)) {
                // Hidden columns and those without decimals may hold whatever text they like, so
                // they are not tested.
                if (colonna.Nascosta || colonna.Allineamento != u'r')
                    continue;
                // A blank cell holds no value (a triangle's height on a side of no length):
                // it prints blank in its column.
                const QString cella = Campo(campi, colonna.NumeroColonna + 1);
                if (!cella.trimmed().isEmpty() && !CellaNumerica(cella, colonna.Decimali)) {
                    errore = TraduciFormato(
                        QStringLiteral("riga %s: la cella %s \"%s\" non e' un numero"),
                        {QString::number(i), QString::number(colonna.NumeroColonna), cella});
                    return std::nullopt;
                }
            }
        } else if (!RigaFiletto(riga)) {
            QString valore;
            if (!LeggiRigaTesto(riga, valore)) {
                errore = TraduciFormato(
                    QStringLiteral("riga %s: il fattore di dimensione %s non e' un numero"),
                    {QString::number(i), valore});
                return std::nullopt;
            }
        }
    }
    return rapporto;
}

QStringList PreparaRigheRapporto(const QStringList& righe) {
    QStringList copia = righe;
    if (copia.isEmpty())
        copia.append(QString());
    copia[0] += QStringLiteral("    ");
    return copia;
}

void SpostaColonnaRapporto(QStringList& righe, int da, int su) {
    const int n = std::min<int>(NumeroColonneRapporto(righe), int(righe.size()) - 1);
    if (da < 0 || da >= n || su == da || su >= n)
        return;
    const QString riga = righe.takeAt(da + 1);
    // Without the moved line, the target stands one place higher when it came after it.
    const int destinazione = su < 0 ? n - 1 : (su > da ? su - 1 : su);
    righe.insert(destinazione + 1, riga);
}

void ImpostaStampaColonna(QStringList& righe, int indice, bool stampata) {
    if (indice < 0 || indice + 1 >= righe.size())
        return;
    const QString stato =
        stampata ? QStringLiteral("\u00A7C\u00A7") : QStringLiteral("\u00A7X\u00A7");
    // Overwrites the first three characters, the state between its two separators, and so relies
    // on a state one character long: "§C§1§Quota" becomes "§X§1§Quota".
    righe[indice + 1].replace(0, 3, stato);
}
