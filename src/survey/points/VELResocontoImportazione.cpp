#include "survey/points/VELResocontoImportazione.h"

#include "foundation/stringhe.h"
#include "platform/Codifica.h"
#include "platform/Traduzione.h"

#include <algorithm>

namespace {

// The characters of a refused line the list shows: a line of ten thousand characters would
// fill the window and tell no more.
constexpr qsizetype TestoMostrato = 200;

QString TestoLeggibile(QStringView testo) {
    QString leggibile;
    for (const QChar c : testo.first(std::min(testo.size(), TestoMostrato)))
        leggibile += c.category() == QChar::Other_Control
                         ? "\\x" + QString::number(c.unicode(), 16).rightJustified(2, '0').toUpper()
                         : QString(c);
    if (testo.size() > TestoMostrato)
        leggibile += QStringLiteral("...");
    return leggibile;
}

QString Numero(qsizetype n) {
    return QString::number(n);
}

// A point to look at: "Riga <n>: <name>: <reason>", without the line for an item of no line.
QString DescriviPunto(const RigaScartata& punto) {
    if (punto.Riga <= 0)
        return punto.Testo + ": " + punto.Motivo;
    return TraduciFormato("Riga %s: %s: %s", {Numero(punto.Riga), punto.Testo, punto.Motivo});
}

} // namespace

QString DescriviRigaScartata(const RigaScartata& riga) {
    if (riga.Riga <= 0)
        return TestoLeggibile(riga.Testo) + ": " + riga.Motivo;
    return TraduciFormato("Riga %s: %s: %s",
                          {Numero(riga.Riga), riga.Motivo, TestoLeggibile(riga.Testo)});
}

// ---- Reasons ----------------------------------------------------------------------------

QString MotivoNomeRifiutato(const QString& nome, int larghezza) {
    // The column is named with its width, so that the width does not read as the line number
    // that heads the message.
    if (nome.size() > larghezza)
        return TraduciFormato("nome più lungo del campo NUM (%s caratteri)", {Numero(larghezza)});
    // One walk: ASCII, what names mostly are, is told apart without the character tables.
    bool fuoriArchivio = false;
    for (const QChar c : nome) {
        const char16_t u = c.unicode();
        if (u < 0x80 ? u < 0x20 || u == 0x7F : c.category() == QChar::Other_Control)
            return Traduci("nome con caratteri di controllo");
        fuoriArchivio = fuoriArchivio || (u >= 0x80 && CarattereWindows1252(u) == '?');
    }
    if (fuoriArchivio)
        return Traduci("nome con caratteri che l'archivio dei punti non può contenere");
    return {};
}

QString MotivoNumeroMancante(const QString& campo) {
    return campo.isEmpty() ? Traduci("manca la quota")
                           : TraduciFormato("manca la coordinata %s", {campo});
}

QString MotivoNumeroNonValido(QStringView testo, const QString& campo) {
    const QStringView t = testo.trimmed();
    QString punto = t.toString();
    punto.replace(',', '.');
    const bool virgola = t.count(',') == 1 && !t.contains('.') && LeggiNumeroReale(punto);
    if (campo.isEmpty())
        return Traduci(virgola ? "quota con la virgola decimale: usare il punto"
                               : "quota non valida");
    return TraduciFormato(virgola ? "coordinata %s con la virgola decimale: usare il punto"
                                  : "coordinata %s non valida",
                          {campo});
}

NumeroImportato LeggiNumeroImportato(QStringView testo, const QString& campo) {
    const QStringView t = testo.trimmed();
    if (t.isEmpty())
        return {false, 0, MotivoNumeroMancante(campo)};
    if (const std::optional<double> valore = LeggiNumeroReale(t))
        return {true, *valore, {}};
    return {false, 0, MotivoNumeroNonValido(t, campo)};
}

// ---- The account of one import ----------------------------------------------------------

void ResocontoImportazione::NomeDoppio(int riga, const QString& nome, int altra) {
    NomiDoppi.append({riga, nome,
                      altra > 0
                          ? TraduciFormato("nome già dato al punto della riga %s", {Numero(altra)})
                          : Traduci("nome già dato a un punto del lavoro")});
}

void ResocontoImportazione::Interrompi(int nonLette, const QString& motivo) {
    NonLette = nonLette;
    MotivoArresto = motivo;
}

QString ResocontoImportazione::Messaggio() const {
    const bool righe = Fonte == Unita::Righe;
    // A stop leaves the job as it was: what was read before it is no import.
    if (Interrotto() && NonLette == 0)
        return TraduciFormato(righe ? "Importazione interrotta (%s) dopo la lettura di tutte le "
                                      "%s righe: punti non modificati"
                                    : "Importazione interrotta (%s) dopo la lettura di tutti "
                                      "gli %s elementi: punti non modificati",
                              {MotivoArresto, Numero(Lette)});
    if (Interrotto())
        return TraduciFormato("Importazione interrotta (%s) alla riga %s: %s righe non lette; "
                              "punti non modificati",
                              {MotivoArresto, Numero(Lette + 1), Numero(NonLette)});
    QString testo = TraduciFormato(
        righe ? "Righe lette: %s; punti importati: %s (nuovi %s, aggiornati %s); righe "
                "rifiutate: %s"
              : "Elementi letti: %s; punti importati: %s (nuovi %s, aggiornati %s); elementi "
                "rifiutati: %s",
        {Numero(Lette), Numero(Importati()), Numero(Nuovi), Numero(Aggiornati),
         Numero(Scartate.size())});
    if (!NomiDoppi.isEmpty())
        testo += TraduciFormato("; nomi doppi: %s (punti importati con il nome ripetuto)",
                                {Numero(NomiDoppi.size())});
    return testo;
}

QStringList ResocontoImportazione::Elenco(const QString& titoloScartate) const {
    QStringList righe;
    if (Scartate.isEmpty() && NomiDoppi.isEmpty() && Avvisi.isEmpty())
        return righe;
    righe << Messaggio() << QString();
    if (!Scartate.isEmpty()) {
        righe << TraduciFormato(titoloScartate, {Numero(Scartate.size())}) << QString();
        for (const RigaScartata& r : Scartate)
            righe << DescriviRigaScartata(r);
        righe << QString();
    }
    if (!NomiDoppi.isEmpty()) {
        righe << TraduciFormato("Punti importati con un nome già usato: %s (da rinominare)",
                                {Numero(NomiDoppi.size())})
              << QString();
        for (const RigaScartata& r : NomiDoppi)
            righe << DescriviPunto(r);
        righe << QString();
    }
    if (!Avvisi.isEmpty()) {
        righe << TitoloAvvisi + ": " + Numero(Avvisi.size()) << QString();
        for (const RigaScartata& r : Avvisi)
            righe << DescriviPunto(r);
        righe << QString();
    }
    return righe;
}
