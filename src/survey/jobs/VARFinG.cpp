#include "survey/jobs/VARFinG.h"

#include "foundation/CADDueValori.h"
#include "foundation/FunzioniVarie.h"
#include "foundation/stringhe.h"
#include "platform/Interfaccia.h"
#include "platform/Traduzione.h"

#include <algorithm>
#include <functional>

namespace {

constexpr int ErroreColonne = 2;

// A parcel number for the land registry: what looks like a number must be above 0.
bool AmmessoPregeo(const QString& testo) {
    const QString cifre = EstraiCifre(testo);
    return !ControllaReale(cifre) || ConvertiTestoReale(cifre) > 0;
}

// A macro is named by one letter.
bool AmmessaMacro(const QString& testo) {
    if (testo.size() != 1)
        return false;
    const QChar c = testo.at(0).toUpper();
    return c >= u'A' && c <= u'Z';
}

bool AmmessoValore(const QString& tipo, const QString& testo) {
    const QString codice = tipo.toUpper();
    if (codice == QLatin1String("VERPREGEO"))
        return AmmessoPregeo(testo);
    if (codice == QLatin1String("MACRO"))
        return AmmessaMacro(testo);
    return ValoreTipizzatoAmmesso(codice, testo);
}

QString Chiave(const QString& testo) {
    return testo.trimmed().toUpper();
}

bool InElenco(const QStringList& elenco, const QString& testo) {
    const QString chiave = Chiave(testo);
    return std::any_of(elenco.begin(), elenco.end(),
                       [&chiave](const QString& voce) { return Chiave(voce) == chiave; });
}

int ImpostaVisibili(ColonneGriglia* griglia, bool visibile,
                    const std::function<bool(const ColonnaGriglia&)>& scelta) {
    if (!griglia)
        return ErroreColonne;
    for (ColonnaGriglia& colonna : *griglia)
        if (scelta(colonna))
            colonna.Visibile = visibile;
    return 0;
}

bool Tutte(const ColonnaGriglia&) {
    return true;
}

} // namespace

void ChiediValoreTipizzato(const QString& tipo, const QString& iniziale, const QString& titolo,
                           const QString& richiesta, const QString& nota, QString& valore) {
    for (;;) {
        DatiFinestraValori dati{titolo, {richiesta, nota}, {iniziale}};
        if (!UI().ChiediValori(dati)) {
            valore.clear();
            return;
        }
        if (AmmessoValore(tipo, dati.Valori.value(0))) {
            valore = dati.Valori.value(0);
            return;
        }
        if (!ReinserireValore(QStringLiteral("Il valore inserito in %s non è ammesso!"), titolo)) {
            valore = iniziale;
            return;
        }
    }
}

int ChiediDueValoriTipizzati(const QString& tipo1, QString& valore1, const QString& tipo2,
                             QString& valore2, const QString& titolo, const QString& etichetta1,
                             const QString& etichetta2, const QString& etichetta3) {
    return ChiediDueValori(tipo1, valore1, tipo2, valore2, titolo,
                           {etichetta1, etichetta2, etichetta3},
                           QStringLiteral("Il primo valore inserito in %s non è ammesso!"),
                           QStringLiteral("Il secondo valore inserito in %s non è ammesso!"))
               ? 1
               : 0;
}

int NascondiColonneElenco(ColonneGriglia* griglia, const QStringList& campi) {
    return ImpostaVisibili(griglia, false, [&campi](const ColonnaGriglia& colonna) {
        return InElenco(campi, colonna.NomeCampo);
    });
}

int NascondiColonneGriglia(ColonneGriglia* griglia) {
    return ImpostaVisibili(griglia, false, Tutte);
}

int NascondiColonnePrefisso(ColonneGriglia* griglia, const QString& prefisso) {
    const QString chiave = Chiave(prefisso);
    return ImpostaVisibili(griglia, false, [&chiave](const ColonnaGriglia& colonna) {
        return Chiave(colonna.NomeCampo).startsWith(chiave);
    });
}

int MostraColonneGriglia(ColonneGriglia* griglia) {
    return ImpostaVisibili(griglia, true, Tutte);
}

int MostraColonneTitolo(ColonneGriglia* griglia, const QStringList& titoli) {
    return ImpostaVisibili(griglia, true, [&titoli](const ColonnaGriglia& colonna) {
        return InElenco(titoli, colonna.Titolo);
    });
}

int MostraColonneElenco(ColonneGriglia* griglia, const QStringList& campi) {
    return ImpostaVisibili(griglia, true, [&campi](const ColonnaGriglia& colonna) {
        return InElenco(campi, colonna.NomeCampo);
    });
}

int EliminaColonneGriglia(ColonneGriglia* griglia) {
    if (!griglia)
        return ErroreColonne;
    griglia->clear();
    return 0;
}

int AggiungiColonneGriglia(ColonneGriglia* griglia, const QStringList& campi) {
    if (!griglia)
        return ErroreColonne;
    for (const QString& campo : campi)
        griglia->append({campo, campo, true});
    return 0;
}
