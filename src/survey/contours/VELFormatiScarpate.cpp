/*
 * Keeps the hatching formats and the dialog's last values in an ini file that each call opens
 * afresh, so nothing is held in memory between calls. Formats are sections numbered from 1 to Tot,
 * and loading and storing both find theirs through CercaFormato by name. A row travels as three
 * texts; only the angle is converted, from the user's unit to radians on storing and back on
 * loading. RegistraFormatoScarpata checks nothing itself, so ControllaDatiFormato has to come
 * first.
 */
#include "survey/contours/VELFormatiScarpate.h"

#include "foundation/CADGlobali.h"
#include "foundation/stringhe.h"
#include "platform/FileIni.h"
#include "platform/Traduzione.h"
#include "survey/contours/VELScarpate.h"

#include <cmath>

namespace {

const QString Formati = QStringLiteral("FORMATI");
const QString Ottimizzazione = QStringLiteral("OTTIMIZZAZIONE");
// The separator of a stored row: "§", the byte 0xA7 in the file.
const QString Separatore = QStringLiteral("\u00A7");
// Passed as the fallback for an angle that cannot be read. It lies below AngoloMinimo, so the test
// in ControllaDatiFormato catches it, while 0 and ordinary negative angles pass.
constexpr double AngoloMancante = -999;
constexpr double AngoloMinimo = -998;

QString SezioneFormato(int n) {
    return QStringLiteral("FORMATO%1").arg(n);
}

QString Normalizzato(const QString& nome) {
    return nome.trimmed().toUpper();
}

// Sections are numbered from 1, which leaves 0 free to mean not found. With two equal names the
// lower number wins.
int CercaFormato(const FileIni& ini, const QString& nome) {
    const int totale = ini.LeggiIntero(Formati, "Tot", 0);
    for (int n = 1; n <= totale; ++n)
        if (Normalizzato(ini.LeggiTesto(SezioneFormato(n), "Nome")) == Normalizzato(nome))
            return n;
    return 0;
}

QString ErroreFattore(const QString& testo, const char* messaggio) {
    bool ok = false;
    const double valore = testo.trimmed().toDouble(&ok);
    return ok && valore >= FattoreMinimoScarpata ? QString() : Traduci(messaggio);
}

} // namespace

QString FileScarpate() {
    return StatoCAD.CartellaProgramma + "Scarpate.ini";
}

QStringList NomiFormatiScarpata() {
    const FileIni ini(FileScarpate());
    QStringList nomi;
    const int totale = ini.LeggiIntero(Formati, "Tot", 0);
    for (int n = 1; n <= totale; ++n) {
        const QString nome = ini.LeggiTesto(SezioneFormato(n), "Nome").trimmed();
        if (!nome.isEmpty())
            nomi << nome;
    }
    return nomi;
}

int CaricaFormatoScarpata(const QString& nome, std::vector<RigaFormatoScarpata>& righe) {
    righe.clear();
    const FileIni ini(FileScarpate());
    const int n = CercaFormato(ini, nome);
    if (n == 0)
        return 0;
    // Skipped empty rows close up, so an index in righe need not match the number in the Tratto
    // key.
    const int tratti = ini.LeggiIntero(SezioneFormato(n), "TotTratti", 0);
    for (int r = 1; r <= tratti; ++r) {
        const QString testo =
            ini.LeggiTesto(SezioneFormato(n), QStringLiteral("Tratto%1").arg(r)).trimmed();
        if (testo.isEmpty())
            continue;
        // value() gives an empty text for a missing field instead of failing, so a row with only
        // two fields loads with angle 0.
        const QStringList campi = testo.split(Separatore);
        const double radianti = campi.value(2).trimmed().toDouble();
        righe.push_back(
            {campi.value(0).trimmed(), campi.value(1).trimmed(),
             QString::number(radianti / StatoCAD.FattoreAngoli, 'f', StatoCAD.PrecisioneAngoli)});
    }
    return n;
}

QString ControllaDatiFormato(const QString& nome, const std::vector<RigaFormatoScarpata>& righe) {
    if (nome.trimmed().isEmpty())
        return Traduci("Attenzione: il nome del formato non è corretto");
    for (size_t r = 0; r < righe.size(); ++r) {
        const QString numero = QString::number(r + 1);
        // Only a zero or unreadable length is refused, a negative one passes; the spacing below
        // must be positive. Row numbers in the messages start at 1.
        if (std::abs(LeggiRealeDaTesto(righe[r][0].trimmed(), 0)) < TolleranzaGeometrica)
            return TraduciFormato("Attenzione: la lunghezza del tratto %s non è corretta",
                                  {numero});
        if (LeggiRealeDaTesto(righe[r][1].trimmed(), 0) < TolleranzaGeometrica)
            return TraduciFormato("Attenzione: la distanza del tratto %s non è corretta", {numero});
        if (LeggiRealeDaTesto(righe[r][2].trimmed(), AngoloMancante) < AngoloMinimo)
            return TraduciFormato("Attenzione: l'angolo del tratto %s non è corretto", {numero});
    }
    return QString();
}

double AngoloRigaFormato(const RigaFormatoScarpata& riga) {
    return riga[2].trimmed().toDouble() * StatoCAD.FattoreAngoli;
}

// With degrees as the user unit, an angle typed as 45 is stored as 0.7853981634, and
// CaricaFormatoScarpata divides it by the same factor to show 45 again.
QString TestoRigaFormato(const RigaFormatoScarpata& riga) {
    return riga[0].trimmed() + Separatore + riga[1].trimmed() + Separatore +
           QString::number(AngoloRigaFormato(riga), 'f', 10).trimmed();
}

int RegistraFormatoScarpata(const QString& nome, const std::vector<RigaFormatoScarpata>& righe) {
    FileIni ini(FileScarpate());
    int n = CercaFormato(ini, nome);
    // A new name takes the next number and raises Tot; a known one is rewritten in its own
    // section, so the numbers of the other formats stay put.
    if (n == 0) {
        n = ini.LeggiIntero(Formati, "Tot", 0) + 1;
        ini.ScriviIntero(Formati, "Tot", n);
    }
    const QString sezione = SezioneFormato(n);
    ini.ScriviTesto(sezione, "Nome", nome.trimmed());
    // TotTratti limits what is read back: when 5 rows are replaced by 3, Tratto4 and Tratto5 may
    // remain in the file but are ignored.
    ini.ScriviIntero(sezione, "TotTratti", int(righe.size()));
    for (size_t r = 0; r < righe.size(); ++r)
        ini.ScriviTesto(sezione, QStringLiteral("Tratto%1").arg(r + 1), TestoRigaFormato(righe[r]));
    return n;
}

UltimiValoriScarpate LeggiUltimiValoriScarpate() {
    const FileIni ini(FileScarpate());
    UltimiValoriScarpate v;
    v.Ultimo = ini.LeggiTesto(Formati, "Ultimo").trimmed();
    v.Tipo = ini.LeggiIntero(Formati, "Tipo", 0);
    // The struct's initial values serve as defaults for missing keys, so they are set in one
    // place.
    v.Lungh = ini.LeggiTesto(Formati, "Lungh", v.Lungh).trimmed();
    v.Dist = ini.LeggiTesto(Formati, "Dist", v.Dist).trimmed();
    const QString layer = ini.LeggiTesto(Formati, "Layer").trimmed();
    // A layer stored as blank also keeps the default name, not only a missing one.
    if (!layer.isEmpty())
        v.Layer = layer;
    v.Ottimizza = ini.LeggiBooleano(Ottimizzazione, "Ottimizza", true);
    return v;
}

void ScriviUltimiValoriScarpate(const UltimiValoriScarpate& v) {
    FileIni ini(FileScarpate());
    ini.ScriviTesto(Formati, "Ultimo", v.Ultimo.trimmed());
    ini.ScriviIntero(Formati, "Tipo", v.Tipo);
    ini.ScriviTesto(Formati, "Lungh", v.Lungh.trimmed());
    ini.ScriviTesto(Formati, "Dist", v.Dist.trimmed());
    ini.ScriviTesto(Formati, "Layer", v.Layer.trimmed());
    ini.ScriviBooleano(Ottimizzazione, "Ottimizza", v.Ottimizza);
}

QString ErroreFattoreLunghezza(const QString& testo) {
    return ErroreFattore(testo,
                         "Attenzione: il fattore moltiplicativo della lunghezza non è coretto");
}

QString ErroreFattoreDistanza(const QString& testo) {
    return ErroreFattore(testo,
                         "Attenzione: il fattore moltiplicativo della distanza non è corretto");
}
