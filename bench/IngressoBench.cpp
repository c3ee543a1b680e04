/*
 * Checks benchmark tables through read-only opens, from the cheapest test to the dearest: opening,
 * record count, digest. Difetto turns the first failure into a message, IngressoBench stops the
 * row with it, and SezioniBench applies the same check to a register and then to the tables it
 * names.
 */
#include "IngressoBench.h"

#include "platform/Tabella.h"

#include <QCryptographicHash>
#include <QFileInfo>

#include <benchmark/benchmark.h>

namespace {

// What is wrong with the table, empty when it is as expected.
QString Difetto(const TabellaAttesa& attesa) {
    const QString nome = QFileInfo(attesa.Percorso).fileName();
    Tabella tabella;
    if (!tabella.ApriInLettura(attesa.Percorso))
        return "la tabella " + nome + " non si apre";
    const int righe = tabella.ContaRecord();
    tabella.Abbandona();
    if (righe != attesa.Righe)
        return QStringLiteral("la tabella %1 ha %2 righe invece di %3")
            .arg(nome)
            .arg(righe)
            .arg(attesa.Righe);
    // An empty expected digest skips this second pass over the table. A table that cannot be
    // reopened yields an empty digest, which differs from the expected one and so counts as a
    // mismatch.
    if (!attesa.Impronta.isEmpty() && ImprontaTabella(attesa.Percorso) != attesa.Impronta)
        return "la tabella " + nome + " non ha le righe della tabella da cui viene";
    return {};
}

} // namespace

bool IngressoBench(benchmark::State& stato, const std::vector<TabellaAttesa>& tabelle) {
    for (const TabellaAttesa& attesa : tabelle)
        if (const QString difetto = Difetto(attesa); !difetto.isEmpty()) {
            stato.SkipWithError(difetto.toStdString().c_str());
            return false;
        }
    return true;
}

bool SezioniBench(benchmark::State& stato, const QString& registro, int sezioni, int punti) {
    // The register has to pass first: the open below does not test its result.
    if (!IngressoBench(stato, {{registro, sezioni}}))
        return false;
    Tabella tabella;
    tabella.ApriInLettura(registro);
    const QString cartella = QFileInfo(registro).path() + '/';
    std::vector<TabellaAttesa> sezioniAttese;
    // Trimming keeps blanks around the stored name out of the path.
    for (int r = 0; r < tabella.ContaRecord(); ++r)
        sezioniAttese.push_back({cartella + tabella.LeggiTesto(r, "SEZIONE").trimmed(), punti});
    tabella.Abbandona();
    return IngressoBench(stato, sezioniAttese);
}

QByteArray ImprontaTabella(const QString& percorso) {
    Tabella tabella;
    if (!tabella.ApriInLettura(percorso))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha1);
    const int campi = int(tabella.Struttura().size());
    for (int r = 0; r < tabella.ContaRecord(); ++r) {
        // The flag goes in before the fields, so deleting a record changes the digest even when
        // its values stay.
        hash.addData(QByteArrayView(tabella.Cancellato(r) ? "*" : " "));
        for (int c = 0; c < campi; ++c) {
            const std::string_view valore = tabella.Grezzo(r, c);
            hash.addData(QByteArrayView(valore.data(), qsizetype(valore.size())));
        }
    }
    tabella.Abbandona();
    return hash.result().toHex();
}
