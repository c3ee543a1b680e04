/*
 * Reads and edits a Windows-1252 INI file held in memory as a list of lines, each keeping its raw
 * text beside what was parsed from it, so comments and unrecognised lines survive a rewrite.
 * Public reads and edits first call AggiornaSeCambiato, then find their place with CercaSezione,
 * FineSezione and CercaVoce. Edits change the list and end in Cambiato, which rewrites the whole
 * file at once or, between Raggruppa and Conferma, leaves that to Conferma. Line indexes hold only
 * until the next reload or edit.
 */
#include "platform/FileIni.h"

#include "platform/Codifica.h"
#include "platform/Percorsi.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

FileIni::FileIni(const QString& percorso) : Percorso(percorso) {}

FileIni::Riga FileIni::AnalizzaRiga(const QString& testo) {
    Riga r;
    r.Testo = testo;
    const QString t = testo.trimmed();
    if (t.startsWith('[')) {
        const qsizetype fine = t.indexOf(']');
        // The bracket opening the line is at index 0, so a closing one is at 1 or later. Without
        // it the line is neither heading nor entry and survives only as text.
        if (fine > 0) {
            r.IntestazioneSezione = true;
            r.Sezione = t.mid(1, fine - 1).trimmed();
        }
        return r;
    }
    if (t.isEmpty() || t.startsWith(';'))
        return r;
    const qsizetype uguale = t.indexOf('=');
    // A line starting with the equals sign has no key and stays plain text. Only the first sign
    // splits: "a=b=c" gives key "a" and value "b=c".
    if (uguale <= 0)
        return r;
    r.Voce = true;
    r.Chiave = t.left(uguale).trimmed();
    r.Valore = t.mid(uguale + 1).trimmed();
    return r;
}

void FileIni::AggiornaSeCambiato() const {
    // Other programs and other FileIni objects may change the file: reread it when
    // its time or size moved, as the profile functions read the disk each time. Writes still
    // to go out are newer than what the disk holds.
    if (InSospeso)
        return;
    const QString reale = RisolviPercorso(Percorso);
    const QFileInfo info(reale);
    if (!info.exists()) {
        // Size -1 records that the file was absent. No real size equals it, so the file is read as
        // soon as it appears.
        if (Caricato && UltimaDimensione < 0)
            return;
        Righe.clear();
        Caricato = true;
        UltimaDimensione = -1;
        return;
    }
    if (Caricato && info.lastModified() == UltimaModifica && info.size() == UltimaDimensione)
        return;
    Righe.clear();
    QFile file(reale);
    if (file.open(QIODevice::ReadOnly)) {
        QByteArray contenuto = file.readAll();
        if (contenuto.startsWith("\xEF\xBB\xBF"))
            contenuto.remove(0, 3);
        const QString testo = DaWindows1252(contenuto);
        for (QString riga : testo.split('\n')) {
            if (riga.endsWith('\r'))
                riga.chop(1);
            Righe.append(AnalizzaRiga(riga));
        }
        // Splitting "a=1\r\n" leaves an empty piece after the last newline. Since Salva ends each
        // line with CRLF, keeping that piece would add a blank line at every load and save.
        if (!Righe.isEmpty() && Righe.last().Testo.isEmpty())
            Righe.removeLast();
    }
    Caricato = true;
    UltimaModifica = info.lastModified();
    UltimaDimensione = info.size();
}

// When a section name occurs twice the first one wins, so entries under the second are not found
// by key.
qsizetype FileIni::CercaSezione(const QString& sezione) const {
    for (qsizetype i = 0; i < Righe.size(); ++i)
        if (Righe[i].IntestazioneSezione &&
            Righe[i].Sezione.compare(sezione.trimmed(), Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// Returns the index just past the section's last line, which is Righe.size() for the final
// section.
qsizetype FileIni::FineSezione(qsizetype intestazione) const {
    qsizetype i = intestazione + 1;
    while (i < Righe.size() && !Righe[i].IntestazioneSezione)
        ++i;
    return i;
}

qsizetype FileIni::CercaVoce(const QString& sezione, const QString& chiave) const {
    const qsizetype inizio = CercaSezione(sezione);
    if (inizio < 0)
        return -1;
    const qsizetype fine = FineSezione(inizio);
    for (qsizetype i = inizio + 1; i < fine; ++i)
        if (Righe[i].Voce && Righe[i].Chiave.compare(chiave.trimmed(), Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QString FileIni::LeggiTesto(const QString& sezione, const QString& chiave,
                            const QString& predefinito) const {
    AggiornaSeCambiato();
    const qsizetype i = CercaVoce(sezione, chiave);
    return i < 0 ? predefinito : Righe[i].Valore;
}

// Accepts decimal and hexadecimal: "$1F" and "0x1F" give 31, "-$10" gives -16. When it returns
// false, valore is not meaningful.
bool ConvertiInteroIni(const QString& testo, qint64& valore) {
    const QString t = testo.trimmed();
    bool ok = false;
    if (t.startsWith('$'))
        valore = t.mid(1).toLongLong(&ok, 16);
    else if (t.startsWith("0x", Qt::CaseInsensitive))
        valore = t.mid(2).toLongLong(&ok, 16);
    else if (t.startsWith("-$"))
        valore = -t.mid(2).toLongLong(&ok, 16);
    else
        valore = t.toLongLong(&ok, 10);
    return ok;
}

int FileIni::LeggiIntero(const QString& sezione, const QString& chiave, int predefinito) const {
    AggiornaSeCambiato();
    const qsizetype i = CercaVoce(sezione, chiave);
    qint64 valore = 0;
    // Values up to UINT32_MAX are let through so that 32-bit patterns written unsigned can be
    // read: "$FFFFFFFF" is 4294967295 and becomes -1 in the cast. 4294967296 is out of range and
    // gives predefinito.
    if (i < 0 || !ConvertiInteroIni(Righe[i].Valore, valore) || valore < INT32_MIN ||
        valore > UINT32_MAX)
        return predefinito;
    return static_cast<int>(valore);
}

bool FileIni::LeggiBooleano(const QString& sezione, const QString& chiave, bool predefinito) const {
    // Any non-zero integer is true. A word such as "true" does not convert, so it gives
    // predefinito.
    return LeggiIntero(sezione, chiave, predefinito ? 1 : 0) != 0;
}

double FileIni::LeggiReale(const QString& sezione, const QString& chiave,
                           double predefinito) const {
    AggiornaSeCambiato();
    const qsizetype i = CercaVoce(sezione, chiave);
    return i < 0 ? predefinito : ConvertiRealeIni(Righe[i].Valore, predefinito);
}

double ConvertiRealeIni(const QString& testo, double predefinito) {
    bool ok = false;
    const double valore = testo.toDouble(&ok);
    return ok ? valore : predefinito;
}

bool FileIni::Salva() {
    QString testo;
    for (const Riga& r : Righe) {
        testo += r.Testo;
        testo += QStringLiteral("\r\n");
    }
    const QString reale = RisolviPercorso(Percorso);
    // QSaveFile writes to a temporary file and replaces the real one only in commit, which also
    // reports earlier write errors, so a failed save leaves the old contents in place.
    QSaveFile file(reale);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(AWindows1252(testo));
    if (!file.commit())
        return false;
    const QFileInfo info(reale);
    // Recording the new time and size keeps the next access from taking this write for an outside
    // change.
    UltimaModifica = info.lastModified();
    UltimaDimensione = info.size();
    return true;
}

bool FileIni::Cambiato() {
    if (!Raggruppato)
        return Salva();
    // While grouped, true means only that the change is in memory; the result of writing comes
    // from Conferma.
    InSospeso = true;
    return true;
}

void FileIni::Raggruppa() {
    Raggruppato = true;
}

bool FileIni::Conferma() {
    // Grouping is a flag, not a count: one Conferma ends it however many times Raggruppa was
    // called.
    Raggruppato = false;
    if (!InSospeso)
        return true;
    InSospeso = false;
    return Salva();
}

bool FileIni::ScriviTesto(const QString& sezione, const QString& chiave, const QString& valore) {
    AggiornaSeCambiato();
    const QString riga = chiave.trimmed() + '=' + valore;
    const qsizetype voce = CercaVoce(sezione, chiave);
    if (voce >= 0) {
        // The line keeps its position but takes the caller's spelling of the key. Parsing it again
        // trims the value for readers, though blanks around it stay in the text saved.
        Righe[voce] = AnalizzaRiga(riga);
        return Cambiato();
    }
    qsizetype inizio = CercaSezione(sezione);
    if (inizio < 0) {
        if (!Righe.isEmpty() && !Righe.last().Testo.trimmed().isEmpty())
            Righe.append(AnalizzaRiga(QString()));
        Righe.append(AnalizzaRiga('[' + sezione.trimmed() + ']'));
        Righe.append(AnalizzaRiga(riga));
        return Cambiato();
    }
    // New keys go after the last non-empty line of their section.
    qsizetype dopo = FineSezione(inizio);
    // With the heading at 4, an entry at 5, a blank at 6 and the next heading at 7, dopo goes from
    // 7 to 6, keeping the blank as separator. The bound stops it right after the heading in an
    // empty section.
    while (dopo - 1 > inizio && Righe[dopo - 1].Testo.trimmed().isEmpty())
        --dopo;
    Righe.insert(dopo, AnalizzaRiga(riga));
    return Cambiato();
}

bool FileIni::ScriviIntero(const QString& sezione, const QString& chiave, int valore) {
    return ScriviTesto(sezione, chiave, QString::number(valore));
}

bool FileIni::ScriviBooleano(const QString& sezione, const QString& chiave, bool valore) {
    return ScriviTesto(sezione, chiave, valore ? QStringLiteral("1") : QStringLiteral("0"));
}

bool FileIni::ScriviReale(const QString& sezione, const QString& chiave, double valore) {
    // Fifteen significant digits hide binary rounding noise: 0.1 + 0.2 is written as 0.3, so the
    // value read back can differ in its last bits.
    return ScriviTesto(sezione, chiave, QString::number(valore, 'g', 15));
}

bool FileIni::EsisteSezione(const QString& sezione) const {
    AggiornaSeCambiato();
    return CercaSezione(sezione) >= 0;
}

bool FileIni::EsisteChiave(const QString& sezione, const QString& chiave) const {
    AggiornaSeCambiato();
    return CercaVoce(sezione, chiave) >= 0;
}

QStringList FileIni::LeggiSezioni() const {
    AggiornaSeCambiato();
    QStringList sezioni;
    for (const Riga& r : Righe)
        if (r.IntestazioneSezione)
            sezioni.append(r.Sezione);
    return sezioni;
}

QStringList FileIni::LeggiChiavi(const QString& sezione) const {
    AggiornaSeCambiato();
    QStringList chiavi;
    const qsizetype inizio = CercaSezione(sezione);
    if (inizio < 0)
        return chiavi;
    const qsizetype fine = FineSezione(inizio);
    for (qsizetype i = inizio + 1; i < fine; ++i)
        if (Righe[i].Voce)
            chiavi.append(Righe[i].Chiave);
    return chiavi;
}

bool FileIni::EliminaChiave(const QString& sezione, const QString& chiave) {
    AggiornaSeCambiato();
    const qsizetype voce = CercaVoce(sezione, chiave);
    // A key already absent counts as success and the file is not rewritten.
    if (voce < 0)
        return true;
    Righe.removeAt(voce);
    return Cambiato();
}

bool FileIni::EliminaSezione(const QString& sezione) {
    AggiornaSeCambiato();
    const qsizetype inizio = CercaSezione(sezione);
    if (inizio < 0)
        return true;
    // Comments and blank lines up to the next heading go too: with headings at 4 and 9, five lines
    // are removed.
    Righe.remove(inizio, FineSezione(inizio) - inizio);
    return Cambiato();
}
