/*
 * Words the outcome of a points import for the user: why a name or a number is refused, a one-line
 * summary and the full list of items to look at. The reason functions stand alone and return a
 * translated text. The account gathers duplicate names, shortened notes and a stop as the import
 * reports them, and `PrendiPunti` takes over the results of a pass. `Messaggio` then condenses the
 * account, and `Elenco` puts that same sentence above the details.
 */
#include "survey/points/VELResocontoImportazione.h"

#include "foundation/stringhe.h"
#include "platform/Codifica.h"
#include "platform/Traduzione.h"

#include <algorithm>

namespace {

// The characters of a refused line the list shows: a line of ten thousand characters would
// fill the window and tell no more.
constexpr qsizetype TestoMostrato = 200;

// Control characters are shown by their code, a tab as \x09, so that they can be seen in the list.
// The cut is made on the source text before this, so the result can be longer than 200 characters.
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

// A point to look at: "Riga <n>: <name>: <reason>", without the line for an item of no line
// and without the reason when its heading says it all.
QString DescriviPunto(const RigaScartata& punto) {
    const QString voce = punto.Motivo.isEmpty() ? punto.Testo : punto.Testo + ": " + punto.Motivo;
    if (punto.Riga <= 0)
        return voce;
    return TraduciFormato("Riga %s: %s", {Numero(punto.Riga), voce});
}

// The points of a list under their heading, and a blank line after them.
void ElencaPunti(QStringList& righe, const QString& titolo, const QList<RigaScartata>& punti) {
    // An empty list adds nothing, not even its heading, so callers need not test for it.
    if (punti.isEmpty())
        return;
    righe << titolo << QString();
    for (const RigaScartata& r : punti)
        righe << DescriviPunto(r);
    righe << QString();
}

} // namespace

// With a line number the reason comes before the text, as in "Riga 12: quota non valida: ..."; an
// item of no line starts with its text, which is then all that identifies it.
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
    // A control character ends the walk at once, while one the archive cannot hold is only
    // remembered. A name with both is therefore refused for the control character, wherever it
    // stands.
    for (const QChar c : nome) {
        const char16_t u = c.unicode();
        if (u < 0x80 ? u < 0x20 || u == 0x7F : c.category() == QChar::Other_Control)
            return Traduci("nome con caratteri di controllo");
        // '?' is the answer for a character with no place in Windows-1252, such as "Ω". The test
        // on 0x80 keeps a real '?' in a name from being taken for one.
        fuoriArchivio = fuoriArchivio || (u >= 0x80 && CarattereWindows1252(u) == '?');
    }
    if (fuoriArchivio)
        return Traduci("nome con caratteri che l'archivio dei punti non può contenere");
    // An empty reason means that the name is accepted.
    return {};
}

// Here and in the two functions below, an empty `campo` stands for the elevation; otherwise it is
// the name of the coordinate to show.
QString MotivoNumeroMancante(const QString& campo) {
    return campo.isEmpty() ? Traduci("manca la quota")
                           : TraduciFormato("manca la coordinata %s", {campo});
}

QString MotivoNumeroNonValido(QStringView testo, const QString& campo) {
    const QStringView t = testo.trimmed();
    QString punto = t.toString();
    punto.replace(',', '.');
    // The advice on the decimal comma is given only when changing it would be enough: one comma,
    // no point, and a number once replaced. "12,5" qualifies, while "1.234,5" and "1,2,3" are
    // plainly not valid. What is tested is whether a number was read, not its value, so "0,0"
    // qualifies too.
    const bool virgola = t.count(',') == 1 && !t.contains('.') && LeggiNumeroReale(punto);
    if (campo.isEmpty())
        return Traduci(virgola ? "quota con la virgola decimale: usare il punto"
                               : "quota non valida");
    return TraduciFormato(virgola ? "coordinata %s con la virgola decimale: usare il punto"
                                  : "coordinata %s non valida",
                          {campo});
}

// A blank field and an unreadable one get different reasons. On failure the value is 0, which is
// also a legitimate reading, so the flag must be tested before the value is used.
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
    // A positive `altra` is the line of the file that already gave the name; otherwise the name
    // belongs to a point of the job.
    NomiDoppi.append({riga, nome,
                      altra > 0
                          ? TraduciFormato("nome già dato al punto della riga %s", {Numero(altra)})
                          : Traduci("nome già dato a un punto del lavoro")});
}

// `nonLette` may be 0, for a stop that came after everything had been read; `Messaggio` has its
// own wording for that.
void ResocontoImportazione::Interrompi(int nonLette, const QString& motivo) {
    NonLette = nonLette;
    MotivoArresto = motivo;
}

void ResocontoImportazione::NotaTroncata(int riga, const QString& nome, const QString& nota,
                                         int larghezza) {
    NoteTroncate.append(
        {riga, nome,
         TraduciFormato("\"%s\" salvata come \"%s\"",
                        {TestoLeggibile(nota), TestoLeggibile(nota.left(larghezza))})});
    // Holds 0 before the first shortened note, the width while all notes share it, and -1 once
    // they differ. Widths 30, 30, 50 give 30, 30, -1, and a further 30 leaves it at -1, since -1
    // matches no width.
    LarghezzaNote = LarghezzaNote == 0 || LarghezzaNote == larghezza ? larghezza : -1;
}

// The refused lines are added to those already gathered, while the counts and the other lists are
// replaced by the pass's own. Taking the same pass twice would therefore list its refusals twice.
// The number of items read, the stop and the warnings are left alone.
void ResocontoImportazione::PrendiPunti(const ResocontoImportazione& passata) {
    Nuovi = passata.Nuovi;
    Aggiornati = passata.Aggiornati;
    Scartate += passata.Scartate;
    NomiDoppi = passata.NomiDoppi;
    PuntiSenzaQuota = passata.PuntiSenzaQuota;
    NoteTroncate = passata.NoteTroncate;
    LarghezzaNote = passata.LarghezzaNote;
}

QString ResocontoImportazione::ContaNoteTroncate() const {
    const QString numero = Numero(NoteTroncate.size());
    // The width is named only when one holds for every note; after mixed widths (-1) the general
    // wording is used.
    return LarghezzaNote > 0
               ? TraduciFormato("note troncate a %s caratteri: %s", {Numero(LarghezzaNote), numero})
               : TraduciFormato("note troncate alla larghezza della colonna: %s", {numero});
}

// The first case that fits decides the sentence: a stop, then an import the user turned down, and
// only then the full count of what was imported.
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
    // The points read were the job's only on a copy that the user's No threw away.
    if (Annullata)
        return TraduciFormato(righe ? "Importazione annullata dopo la lettura di tutte le %s "
                                      "righe (punti letti: %s; righe rifiutate: %s): punti non "
                                      "modificati"
                                    : "Importazione annullata dopo la lettura di tutti gli %s "
                                      "elementi (punti letti: %s; elementi rifiutati: %s): "
                                      "punti non modificati",
                              {Numero(Lette), Numero(Importati()), Numero(Scartate.size())});
    QString testo = TraduciFormato(
        righe ? "Righe lette: %s; punti importati: %s (nuovi %s, aggiornati %s); righe "
                "rifiutate: %s"
              : "Elementi letti: %s; punti importati: %s (nuovi %s, aggiornati %s); elementi "
                "rifiutati: %s",
        {Numero(Lette), Numero(Importati()), Numero(Nuovi), Numero(Aggiornati),
         Numero(Scartate.size())});
    // These points are already counted among the imported ones; the clauses from here on qualify
    // that number and do not add to it.
    if (!NomiDoppi.isEmpty())
        testo += TraduciFormato("; nomi doppi: %s (punti importati con il nome ripetuto)",
                                {Numero(NomiDoppi.size())});
    if (!PuntiSenzaQuota.isEmpty())
        testo += TraduciFormato("; punti senza quota: %s", {Numero(PuntiSenzaQuota.size())});
    if (!NoteTroncate.isEmpty())
        testo += "; " + ContaNoteTroncate();
    return testo;
}

// An empty result means there is nothing to list. `titoloScartate` is a format whose %s receives
// the number of refused items.
QStringList ResocontoImportazione::Elenco(const QString& titoloScartate) const {
    QStringList righe;
    // The points of an import that did not reach the job have no elevation or note to tell.
    const bool punti = !Fermata() && (!PuntiSenzaQuota.isEmpty() || !NoteTroncate.isEmpty());
    // Refused lines, duplicate names and warnings are worth a list even when the import did not
    // reach the job; missing elevations and shortened notes count only when it did.
    if (Scartate.isEmpty() && NomiDoppi.isEmpty() && Avvisi.isEmpty() && !punti)
        return righe;
    righe << Messaggio() << QString();
    if (!Scartate.isEmpty()) {
        righe << TraduciFormato(titoloScartate, {Numero(Scartate.size())}) << QString();
        for (const RigaScartata& r : Scartate)
            righe << DescriviRigaScartata(r);
        righe << QString();
    }
    ElencaPunti(righe,
                TraduciFormato("Punti importati con un nome già usato: %s (da rinominare)",
                               {Numero(NomiDoppi.size())}),
                NomiDoppi);
    if (punti) {
        ElencaPunti(righe,
                    TraduciFormato("Punti senza quota: %s (importati con la quota sconosciuta "
                                   "999999.999)",
                                   {Numero(PuntiSenzaQuota.size())}),
                    PuntiSenzaQuota);
        // `ContaNoteTroncate` starts in lower case because `Messaggio` joins it in mid-sentence;
        // as a heading it needs a capital. If no note was shortened, `ElencaPunti` drops the
        // heading.
        QString titolo = ContaNoteTroncate();
        titolo[0] = titolo[0].toUpper();
        ElencaPunti(righe, titolo + Traduci(" (la colonna delle note non ne contiene di più)"),
                    NoteTroncate);
    }
    // Kept outside the test on `punti`, so the warnings are also listed for an import that was
    // stopped or turned down.
    ElencaPunti(righe, TitoloAvvisi + ": " + Numero(Avvisi.size()), Avvisi);
    return righe;
}
