/*
 * Obtains a base station's recording for a survey, from an FTP server of hourly files or from a
 * datalogger's folder, and joins the pieces into one file. The server routes first fetch the base
 * list and look the base up in it, then download hour by hour through ScaricaOreDueTentativi. When
 * a rover recording is given, its header supplies the time span that the base must cover. The
 * caller's row or cell is changed only after the joined file is in place. The wait window is
 * shared by the whole program, so a path that opens it must close it before it returns or shows a
 * message.
 */
#include "gnss/NBBasiServer.h"

#include "foundation/CADGlobali.h"
#include "foundation/FinestraAttesa.h"
#include "foundation/MascheraTesto.h"
#include "foundation/Messaggi.h"
#include "gnss/NBDatumGlobali.h"
#include "gnss/NBImpElabGrafNav.h"
#include "platform/ClienteFtp.h"
#include "platform/Codifica.h"
#include "platform/ImpostazioniIni.h"
#include "platform/Interfaccia.h"
#include "platform/Percorsi.h"
#include "platform/SostituzioneFile.h"
#include "platform/Traduzione.h"
#include "survey/jobs/VARFinG.h"
#include "survey/jobs/VELConnServer.h"
#include "survey/jobs/VELLavori.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimeZone>

#include <cmath>
#include <cstdint>
#include <optional>

namespace {

// CellaBase joins a cell's fields with this character and CampiCellaRegistrazione splits them at
// it, so a field that contained it would shift those after it.
const QString Separatore = QStringLiteral("§");
const QString NomeElencoBasi = QStringLiteral("BASI_Kto15.DAT");

void Avvisa(const QString& testo) {
    MostraMessaggio(testo, MB_OK | MB_ICONWARNING);
}
void Informa(const QString& testo) {
    MostraMessaggio(testo, MB_OK | MB_ICONINFORMATION);
}

// The Gregorian rule for February: 2000 has 29 days, 1900 has 28. The month is expected to be 1 to
// 12; another number gets 31.
int GiorniDelMese(int anno, int mese) {
    switch (mese) {
    case 4:
    case 6:
    case 9:
    case 11:
        return 30;
    case 2:
        return (anno % 4 == 0 && anno % 100 != 0) || anno % 400 == 0 ? 29 : 28;
    default:
        return 31;
    }
}

// One hour of the server's hourly files.
struct Ora {
    int Anno = 0, Mese = 0, Giorno = 0, Ore = 0;
    // The date and hour as one number that sorts by time, also across midnight and year ends: 5
    // March 2009 at 8 gives 2009030508. It fits a 32-bit int up to the year 2147.
    int Chiave() const { return ((Anno * 100 + Mese) * 100 + Giorno) * 100 + Ore; }
    void Avanza() { AvanzaDataOra(Anno, Mese, Giorno, Ore); }
    QString Data() const {
        return QStringLiteral("%1%2%3")
            .arg(Anno, 4, 10, QChar('0'))
            .arg(Mese, 2, 10, QChar('0'))
            .arg(Giorno, 2, 10, QChar('0'));
    }
    QString Testo() const {
        return Data() + '_' + QStringLiteral("%1").arg(Ore, 2, 10, QChar('0'));
    }
};

// Base ROMA, 5 March 2009 at 8, part 2 and ".OEM" give ROMA_20090305_08_2.OEM. The same name
// serves on the server and in the local folder.
QString FileOrario(const QString& base, const Ora& ora, int parte, const QString& estensione) {
    return base + '_' + ora.Testo() + '_' + QString::number(parte) + estensione;
}

// What the base list says of a base.
struct BaseElenco {
    double Latitudine = 0, Longitudine = 0, Quota = 0;
    QString Estensione; // ".LOG" for a SuperStar II base, else ".OEM"
    QString Password;   // plain text; empty when the line has fewer than ten fields
};

// The first line naming the base gives its position and kind; the last one its password.
std::optional<BaseElenco> CercaBaseElenco(const QString& elenco, const QString& nome) {
    QFile file(elenco);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // Lines end in CR LF: with the LF removed, the CR alone is left to split at.
    const QString testo = DaWindows1252(file.readAll()).remove('\n');
    std::optional<BaseElenco> trovata;
    for (const QString& riga : testo.split('\r')) {
        const QStringList campi = riga.split('#');
        // The name is compared with the list's in capitals, so callers must pass it already
        // trimmed and in upper case.
        if (campi.size() < 2 || campi[1].trimmed().toUpper() != nome)
            continue;
        const QString password = campi.size() >= 10 ? MascheraTesto(campi[9], 0) : QString();
        if (trovata) {
            trovata->Password = password;
            continue;
        }
        BaseElenco base;
        // value() gives an empty text for a field the line lacks, and that converts to 0: a short
        // line yields a zero coordinate, not an error. The numbers need a point as decimal
        // separator.
        base.Latitudine = campi.value(2).trimmed().toDouble();
        base.Longitudine = campi.value(3).trimmed().toDouble();
        base.Quota = campi.value(4).trimmed().toDouble();
        base.Estensione = campi.value(8).toUpper().contains(QLatin1String("SS2"))
                              ? QStringLiteral(".LOG")
                              : QStringLiteral(".OEM");
        base.Password = password;
        trovata = base;
    }
    return trovata;
}

// The local copy of the base list goes whatever the outcome.
struct ElencoLocale {
    QString Percorso;
    // An empty path means that the download failed and there is nothing to remove. The struct is
    // meant to stay a local variable: a copy of it would remove the file as soon as the first of
    // the two went out of scope.
    ~ElencoLocale() {
        if (!Percorso.isEmpty())
            QFile::remove(Percorso);
    }
};

// True means refused, with the user already told. The name becomes a folder, both under the
// download folder and on the server, so it must not lead to another one.
bool RifiutaNome(const QString& nome) {
    if (NomeSenzaCartelle(nome))
        return false;
    Avvisa(TraduciFormato("Nome della base non valido: %s", {nome}));
    return true;
}

// The hourly files of `base` from `inizio`: the first hour's part `primaParte`, then part 1
// of every next hour while `continua` accepts it; joined into `unito` in the base's download
// folder. With `riporta` a missing or failed file is told.
bool ScaricaOre(ServerBasi& server, const QString& base, const QString& estensioneParti,
                const QString& estensioneUnito, Ora inizio, bool ultimaParte, bool riporta,
                const std::function<bool(const Ora&, int)>& continua, QString& unito) {
    const QString cartella = CartellaScaricoBasi() + base + '/';
    QDir().mkpath(cartella);
    const QString remota = server.CartellaRemotaBase(base);
    const QString primo = FileOrario(base, inizio, 1, estensioneParti);
    // Part 1 of the first hour must exist even when a later part of that hour is the one to be
    // downloaded.
    if (!server.EsisteFileServer(remota + primo)) {
        if (riporta)
            Avvisa(Traduci("Registrazione non trovata sul server : ") + primo);
        return false;
    }
    // With `ultimaParte` the first hour is taken from its highest part in an unbroken run: if
    // parts 1, 2 and 3 are on the server, part 3 is downloaded. Without it, part 1 is.
    int parte = 1;
    while (ultimaParte &&
           server.EsisteFileServer(remota + FileOrario(base, inizio, parte + 1, estensioneParti)))
        ++parte;
    AggiornaFinestraAttesa(AttesaMessaggio, 0, Traduci("Download dei file"));
    QStringList locali;
    Ora ora = inizio;
    // n counts the hours already downloaded, and `ora` has already moved on to the next one when
    // `continua` is asked. The first hour is taken without asking, so at least one file is joined.
    for (int n = 0; n == 0 || continua(ora, n); ++n) {
        const QString nome = FileOrario(base, ora, n == 0 ? parte : 1, estensioneParti);
        AggiornaFinestraAttesa(AttesaMessaggio, 0, Traduci("Download ") + nome);
        if (!server.TrasferisciFileServer(remota + nome, cartella + nome)) {
            if (riporta)
                Avvisa(Traduci("Errore nel download del file : ") + nome);
            return false;
        }
        locali.append(cartella + nome);
        ora.Avanza();
    }
    AggiornaFinestraAttesa(AttesaMessaggio, 0, Traduci("Ricostruzione del file"));
    // The name carries the start and the number of hours: three files of ROMA from 8 o'clock on 5
    // March 2009 give ROMA_20090305_08_3H plus the extension.
    unito = cartella + base + '_' + inizio.Testo() + '_' + QString::number(locali.size()) + 'H' +
            estensioneUnito;
    // A failed local write is told even when `riporta` is false, since it has nothing to do with
    // what the server holds.
    if (!UnisciFileBinari(unito, locali)) {
        Avvisa(TraduciFormato("Impossibile scrivere il file %s", {unito}));
        return false;
    }
    return true;
}

// First silently with the base's own parts, then with ".LOG" parts, telling what fails.
bool ScaricaOreDueTentativi(ServerBasi& server, const QString& base, const QString& estensione,
                            const Ora& inizio, bool ultimaParte,
                            const std::function<bool(const Ora&, int)>& continua, QString& unito) {
    // The joined file keeps the base's own extension even if its parts were found as ".LOG". For a
    // base that already uses ".LOG" the second attempt repeats the first, this time with messages.
    return ScaricaOre(server, base, estensione, estensione, inizio, ultimaParte, false, continua,
                      unito) ||
           ScaricaOre(server, base, QStringLiteral(".LOG"), estensione, inizio, ultimaParte, true,
                      continua, unito);
}

// Drops the folder and the last extension: /dati/ROMA_20090305_08_3H.OEM gives
// ROMA_20090305_08_3H.
QString SenzaEstensione(const QString& percorso) {
    return QFileInfo(percorso).completeBaseName();
}

// The first two fields are replaced and the other four carried over from the old cell. `campi`
// must hold six entries, as CampiCellaRegistrazione returns them.
QString CellaBase(const QString& nome, const QString& file, const QStringList& campi) {
    return QStringList{nome, file, campi[2], campi[3], campi[4], campi[5]}.join(Separatore) +
           Separatore;
}

// The rover cell's recording, checked: empty when missing (told).
QString FileRover(const QString& cellaRover) {
    if (cellaRover.trimmed().isEmpty()) {
        Avvisa(Traduci("E' necessario specificare il file della rover"));
        return QString();
    }
    // Field 1 is the path of the recording. The split pads to six fields, so the index is valid
    // even for a cell with a name alone.
    const QString file = CampiCellaRegistrazione(cellaRover)[1];
    if (!EsisteFile(file)) {
        Avvisa(TraduciFormato("Il file della rover %s non esiste!", {file}));
        return QString();
    }
    return file;
}

// True only when none of the seven texts could be read; a header with some of them filled in
// passes.
bool TestataVuota(const TestataRegistrazione& t) {
    return t.PrimaData.isEmpty() && t.PrimaOra.isEmpty() && t.UltimaData.isEmpty() &&
           t.UltimaOra.isEmpty() && t.Latitudine.isEmpty() && t.Longitudine.isEmpty() &&
           t.Quota.isEmpty();
}

// Takes yyyymmdd and an hour text, dropping minutes and seconds: "20090305" and "084000" give the
// hour 8, which names the hourly file that contains that moment.
Ora OraDaTesti(const QString& data, const QString& ora) {
    return {data.left(4).toInt(), data.mid(4, 2).toInt(), data.mid(6, 2).toInt(),
            ora.left(2).toInt()};
}

// The password remembered for this base is tried first, and the user is asked only if it is
// missing or does not match. The answer is stored before it is compared, so a wrong one is stored
// too; it fails the comparison next time and the question returns. Case and outer spaces do not
// count. An empty answer gives up without a message.
bool PasswordAccettata(const QString& base, const QString& attesa) {
    const QString memorizzata = ZovIni::PasswordBase.Valore(ParteIni(base));
    if (!memorizzata.isEmpty() && memorizzata.trimmed().toUpper() == attesa.trimmed().toUpper())
        return true;
    QString risposta;
    ChiediValoreTipizzato(QStringLiteral("S"), QString(), Traduci("Password"),
                          Traduci("Inserire password della base:"),
                          Traduci("Password della base ") + base, risposta);
    if (risposta.isEmpty())
        return false;
    ZovIni::PasswordBase.Scrivi(risposta, ParteIni(base));
    if (risposta.trimmed().toUpper() == attesa.trimmed().toUpper())
        return true;
    Avvisa(Traduci("La password inserita non è corretta!\n\nReinsere o richiedere alla Kto la "
                   "password per accedere alla base"));
    return false;
}

// The recording of a datalogger description: its own name with the extension; an ".OEM"
// recording missing beside its ".LOG" twin is first copied from it.
QString RegistrazioneDatalogger(const QString& nome, bool oem) {
    if (!oem)
        return nome + ".LOG";
    // The outcome of the copy is not reported, so the name returned may still belong to no file;
    // CompletaInfoDatalogger tests for it before use.
    if (!EsisteFile(nome + ".OEM") && EsisteFile(nome + ".LOG"))
        CopiaFileSovrascrivi(nome + ".LOG", nome + ".OEM");
    return nome + ".OEM";
}

// A datalogger's descriptor (an INI file beside its recordings): the receiver, whether it
// records hour by hour, and the span and parts that the program completes from the recording.
struct DescrittoreDatalogger {
    // Any value other than 1, the default included, means ".LOG" recordings.
    int ModelloGPS = -1; // 1: OEM recordings
    QString Reg;         // "REGORA": one recording an hour
    QString InizioData, InizioOra, FineData, FineOra;
    int Parti = 1;

    bool Oem() const { return ModelloGPS == 1; }
    bool Orario() const { return Reg.trimmed().toUpper() == QLatin1String("REGORA"); }
    QDateTime Inizio() const { return DataOraDaTesto(InizioData, InizioOra); }
    QDateTime Fine() const { return DataOraDaTesto(FineData, FineOra); }
};
using DD = DescrittoreDatalogger;
// These fields are only read. They are kept apart from the span below so that writing the span
// back leaves them alone.
const CampoImpostazioni<DD> CampiRicevitore[] = {
    {ModelloRicevitore, &DD::ModelloGPS},
    {"SEZIONE", "Reg", &DD::Reg, ""},
};
// The fields CompletaInfoDatalogger fills in and writes back to the descriptor. The same table
// reads and writes them, so the two cannot drift apart.
constexpr CampoImpostazioni<DD> CampiIntervallo[] = {
    {"INFO", "StartDate", &DD::InizioData, ""},
    {"INFO", "StartHour", &DD::InizioOra, ""},
    {"INFO", "EndDate", &DD::FineData, ""},
    {"INFO", "EndHour", &DD::FineOra, ""},
    {"INFO", "Part", &DD::Parti, 1},
};

DescrittoreDatalogger LeggiDescrittore(const AccessoIni& ini) {
    DescrittoreDatalogger descrittore;
    LeggiCampi(ini, CampiRicevitore, descrittore);
    LeggiCampi(ini, CampiIntervallo, descrittore);
    return descrittore;
}

bool InfoLeggibile(const DescrittoreDatalogger& descrittore) {
    // Emptiness is tested on its own because DataOraDaTesto reads an empty hour as midnight, which
    // would pass as a valid time.
    for (const QString* testo : {&descrittore.InizioData, &descrittore.InizioOra,
                                 &descrittore.FineData, &descrittore.FineOra})
        if (testo->isEmpty())
            return false;
    return descrittore.Inizio().isValid() && descrittore.Fine().isValid();
}

} // namespace

// Moves on by one hour. The carries must run from hour to day to month, as each may cause the
// next: 31 December 2009 at 23 becomes 1 January 2010 at 0. The length of the month is taken
// before the month changes.
void AvanzaDataOra(int& anno, int& mese, int& giorno, int& ora) {
    ++ora;
    if (ora >= 24) {
        ora = 0;
        ++giorno;
    }
    if (giorno > GiorniDelMese(anno, mese)) {
        giorno = 1;
        ++mese;
    }
    if (mese > 12) {
        mese = 1;
        ++anno;
    }
}

// Reads yyyymmdd and hhmmss as UTC, so that times from different recordings compare directly. Hour
// 24 is accepted as midnight of the next day: "20090305" with "240000" is 6 March at 0:00. A later
// hour, an impossible date or a date not eight characters long gives an invalid QDateTime, which
// callers can test with isValid.
QDateTime DataOraDaTesto(const QString& data, const QString& ora) {
    const QDate giorno(data.left(4).toInt(), data.mid(4, 2).toInt(), data.mid(6, 2).toInt());
    const int ore = ora.left(2).toInt();
    const QTime tempo(ore % 24, ora.mid(2, 2).toInt(), ora.mid(4, 2).toInt());
    if (!giorno.isValid() || !tempo.isValid() || ore > 24 || data.size() != 8)
        return {};
    return QDateTime(giorno.addDays(ore / 24), tempo, QTimeZone::utc());
}

// Two dots are refused wherever they stand, so a name such as A..B does not pass either.
bool NomeSenzaCartelle(const QString& nome) {
    return !nome.contains('/') && !nome.contains('\\') && !nome.contains(QLatin1String(".."));
}

QStringList CampiCellaRegistrazione(const QString& cella) {
    // CellaBase ends its text with a separator, which makes a seventh, empty piece here; mid drops
    // it. Shorter cells are padded, so callers may index 0 to 5 freely, even for an empty cell.
    QStringList campi = cella.split(Separatore).mid(0, 6);
    while (campi.size() < 6)
        campi.append(QString());
    if (campi[3].isEmpty())
        campi[3] = QStringLiteral("AUTO");
    if (campi[4].isEmpty())
        campi[4] = QStringLiteral("0.00");
    return campi;
}

// Ends with a slash because callers append names to it directly.
QString CartellaScaricoBasi() {
    return QDir(StatoCAD.CartellaTemporanea).filePath(QStringLiteral("BasiServer")) + '/';
}

ServerBasi::ServerBasi() {
    ParametriFtp parametri;
    // The bases may have a host of their own; when none is set, the general FTP host is used.
    // Port, user and password are the general ones in both cases.
    parametri.Host = ZovIni::HostBasi.Valore();
    if (parametri.Host.isEmpty())
        parametri.Host = ZovIni::HostFtp.Valore();
    parametri.Porta = ZovIni::PortaFtp.Valore();
    parametri.Utente = ZovIni::UtenteFtp.Valore();
    parametri.Password = ZovIni::PasswordFtp.Valore();
    Ftp = std::make_unique<ClienteFtp>(parametri);
}

// Defined where ClienteFtp is a complete type, which the unique_ptr needs in order to delete it.
ServerBasi::~ServerBasi() = default;

qint64 ServerBasi::DimensioneFileServer(const QString& remoto) {
    return Ftp->Dimensione(remoto);
}

// The download goes to a temporary file that replaces `locale` only once it is complete, so a
// broken transfer leaves an existing file as it was. The temporary is removed on failure. The
// error text is not passed on: the caller gets false and words its own message.
bool ServerBasi::TrasferisciFileServer(const QString& remoto, const QString& locale) {
    QString errore;
    const QString temporaneo = CreaFileTemporaneo(locale, errore);
    if (temporaneo.isEmpty())
        return false;
    if (Ftp->Scarica(remoto, temporaneo) && SostituisciFile(temporaneo, locale, errore, false))
        return true;
    QFile::remove(temporaneo);
    return false;
}

// Returns the path of the local copy, which the caller must remove (ElencoLocale does), or an
// empty text on failure. A failed connection is not told here; a failed transfer is.
QString ServerBasi::ScaricaElencoBasi() {
    const QString locale = CartellaScaricoBasi() + NomeElencoBasi;
    QDir().mkpath(CartellaScaricoBasi());
    if (!Ftp->Connetti())
        return QString();
    // An older copy goes before the transfer, so that a failure cannot leave a stale list behind.
    QFile::remove(locale);
    QString cartella = ZovIni::CartellaBasi.Valore();
    if (!cartella.endsWith('/'))
        cartella += '/';
    if (TrasferisciFileServer(cartella + NomeElencoBasi, locale))
        return locale;
    Avvisa(Traduci("Si sono riscontrati problemi di collegamento al server"));
    return QString();
}

QString ServerBasi::CartellaRemotaBase(const QString& base) const {
    QString cartella = ZovIni::CartellaBasi.Valore();
    // The setting may be written with or without its final slash.
    if (!cartella.endsWith('/'))
        cartella += '/';
    return cartella + base + '/';
}

bool ScaricaBaseStazione(ServerBasi& server, const QString& poligonale, RighePoligonale& righe,
                         int riga, const ChiediOreBase& chiediOre) {
    if (riga < 0 || riga >= righe.size())
        return false;
    const QString cella = righe[riga].value(PolNome).trimmed();
    QString base = cella.toUpper();
    // A cell may name a point and its base as "P1@ROMA": the base is what follows the first "@".
    // Without one the whole cell is the base's name.
    if (base.contains('@'))
        base = base.mid(base.indexOf('@') + 1).trimmed();
    if (base.isEmpty()) {
        Avvisa(Traduci("La base deve avere un nome!"));
        return false;
    }
    if (RifiutaNome(base))
        return false;
    // The list stays on disk until the function ends, on whichever return.
    ElencoLocale elenco{server.ScaricaElencoBasi()};
    if (elenco.Percorso.isEmpty()) {
        Avvisa(Traduci("Nessuna informazione trovata sul server!"));
        return false;
    }
    const std::optional<BaseElenco> trovata = CercaBaseElenco(elenco.Percorso, base);
    if (!trovata) {
        Avvisa(TraduciFormato("Base %s non trovata sul server!", {base}));
        return false;
    }
    Ora inizio;
    int ore = 0;
    // The hours are asked for only after the base is known to exist. A refusal, or fewer than one
    // hour, ends without a message.
    if (!chiediOre(inizio.Anno, inizio.Mese, inizio.Giorno, inizio.Ore, ore) || ore < 1)
        return false;
    AggiornaFinestraAttesa(AttesaApri, 0, Traduci("Download dei file"));
    QString unito;
    // Counts hours: with `ore` 3 the test accepts n 1 and 2 after the first file, which makes
    // three. The first hour is taken from its part 1.
    const bool scaricata = ScaricaOreDueTentativi(
        server, base, trovata->Estensione, inizio, false,
        [ore](const Ora&, int n) { return n < ore; }, unito);
    AggiornaFinestraAttesa(AttesaChiudi, 0, QString());
    if (!scaricata)
        return false;
    QStringList& celle = righe[riga];
    // The base is added after the point's name, so "roma" becomes "roma@ROMA" and a later download
    // reads the base from behind the "@".
    if (!cella.contains('@'))
        celle[PolNome] = cella + '@' + base;
    celle[PolFile] = unito;
    SalvaPoligonale(poligonale, righe);
    Informa(
        TraduciFormato("Scarico della registrazione terminato!\n\nCreato il file: %s", {unito}));
    return true;
}

bool ScaricaBaseRover(ServerBasi& server, QString& cellaBase, const QString& cellaRover) {
    const QString rover = FileRover(cellaRover);
    if (rover.isEmpty())
        return false;
    // Split before the cell is rewritten: its last four fields go into the new cell at the end.
    const QStringList campi = CampiCellaRegistrazione(cellaBase);
    // A joined recording's name begins with its base's: "ROMA_20090305_08_3H@ROMA".
    QString proposta = campi[0];
    // The underscore is tested first because a joined recording's name holds both marks, and the
    // text before "_" is already the base. The result is only the value proposed to the user.
    if (proposta.contains('_'))
        proposta = proposta.left(proposta.indexOf('_'));
    else if (proposta.contains('@'))
        proposta = proposta.mid(proposta.indexOf('@') + 1);
    QString base;
    ChiediValoreTipizzato(QStringLiteral("S"), proposta, Traduci("Download base"),
                          Traduci("Scarica dati della base:"),
                          Traduci("Base da scaricare dal server Kto"), base);
    base = base.trimmed().toUpper();
    if (base.isEmpty() || RifiutaNome(base))
        return false;
    std::optional<BaseElenco> trovata;
    {
        // The block ends the life of this copy before the list is fetched again below. Both use
        // the same local path, so a longer-lived one would later remove a file that is not its
        // own.
        ElencoLocale elenco{server.ScaricaElencoBasi()};
        if (elenco.Percorso.isEmpty()) {
            Avvisa(Traduci("Nessuna informazione trovata sul server!"));
            return false;
        }
        trovata = CercaBaseElenco(elenco.Percorso, base);
    }
    if (!trovata) {
        Avvisa(Traduci("Base non trovata: ") + base +
               Traduci("\n\nContattare la Kto per la creazione di una nuova base"));
        return false;
    }
    // Checked before any recording is downloaded.
    if (!PasswordAccettata(base, trovata->Password))
        return false;
    // The wait window is open from here on: each return below closes it first.
    AggiornaFinestraAttesa(AttesaApri, 0, Traduci("Controllo dei file"));
    AggiornaFinestraAttesa(AttesaMassimo, 100, QString());
    const TestataRegistrazione testata = LeggiTestataRegistrazione(rover, false);
    if (TestataVuota(testata)) {
        AggiornaFinestraAttesa(AttesaChiudi, 0, QString());
        Avvisa(Traduci("Non è possibile ricavare informazioni dal file della rover ") + rover);
        return false;
    }
    constexpr double Radianti = 3.141592653589793 / 180.0;
    // The base goes into the rover's zone and hemisphere: their distance is taken on one plane.
    int32_t fuso = Datum::CalcolaFusoUTM(testata.Longitudine.toDouble() * Radianti);
    int32_t emisferoSud = -1;
    double estRover = 0, nordRover = 0, estBase = 0, nordBase = 0;
    GeograficheInUTM(testata.Latitudine.toDouble() * Radianti,
                     testata.Longitudine.toDouble() * Radianti, fuso, emisferoSud, estRover,
                     nordRover);
    AggiornaFinestraAttesa(AttesaProgresso, 10, QString());
    {
        // The list is read afresh: the base's position and kind as they stand now.
        ElencoLocale elenco{server.ScaricaElencoBasi()};
        if (elenco.Percorso.isEmpty()) {
            AggiornaFinestraAttesa(AttesaChiudi, 0, QString());
            Avvisa(Traduci("Nessuna informazione trovata sul server!"));
            return false;
        }
        // Replaces what the first reading found, so the base may be missing this time and has to
        // be tested again.
        trovata = CercaBaseElenco(elenco.Percorso, base);
    }
    if (!trovata) {
        AggiornaFinestraAttesa(AttesaChiudi, 0, QString());
        Avvisa(TraduciFormato("Base %s non trovata sul server!", {base}));
        return false;
    }
    GeograficheInUTM(trovata->Latitudine * Radianti, trovata->Longitudine * Radianti, fuso,
                     emisferoSud, estBase, nordBase);
    AggiornaFinestraAttesa(AttesaProgresso, 20, QString());
    // The hours run from the one holding the rover's first moment to the one holding its last: a
    // rover recorded from 8:40 to 10:05 needs the files of 8, 9 and 10. Comparing keys instead of
    // counting hours makes this work across midnight too.
    const Ora inizio = OraDaTesti(testata.PrimaData, testata.PrimaOra);
    const int fine = OraDaTesti(testata.UltimaData, testata.UltimaOra).Chiave();
    QString unito;
    // Unlike the download for a station, this one takes the first hour from its highest part.
    const bool scaricata = ScaricaOreDueTentativi(
        server, base, trovata->Estensione, inizio, true,
        [fine](const Ora& ora, int) { return ora.Chiave() <= fine; }, unito);
    if (!scaricata) {
        AggiornaFinestraAttesa(AttesaChiudi, 0, QString());
        return false;
    }
    // The cell points to a copy beside the rover's recording, not to the joined file in the
    // temporary folder.
    const QString copia = QFileInfo(rover).dir().filePath(QFileInfo(unito).fileName());
    const bool copiata = CopiaFileSovrascrivi(unito, copia);
    AggiornaFinestraAttesa(AttesaChiudi, 0, QString());
    if (!copiata) {
        Avvisa(TraduciFormato("Impossibile scrivere il file %s", {copia}));
        return false;
    }
    // The name before "@" is that of the joined file, and it begins with the base's name: the next
    // call takes its proposal from there.
    cellaBase = CellaBase(SenzaEstensione(unito) + '@' + base, copia, campi);
    // Both points are on the same UTM plane, so the distance is the hypotenuse of the east and
    // north differences, in metres. The height difference is base minus rover, positive when the
    // base is higher.
    const double distanza = std::hypot(estBase - estRover, nordBase - nordRover);
    const double dislivello = trovata->Quota - testata.Quota.toDouble();
    Informa(TraduciFormato("Scarico e creazione della base terminato!\n\nCreato il file: "
                           "%s\n\nDistanza approssimativa base-rover: %s m.\nDislivello "
                           "approssimativo base-rover: %s m.",
                           {copia, QString::asprintf("%10.0f", distanza).trimmed(),
                            QString::asprintf("%10.0f", dislivello).trimmed()}) +
            TestoFixScartati(testata.FixScartati));
    return true;
}

// Makes sure a descriptor holds the span of its recordings. One that already does is accepted
// without opening them; otherwise the span is read from the recordings and written to the INI
// file, where callers must read it again.
bool CompletaInfoDatalogger(const QString& percorsoIni) {
    AccessoIni ini(percorsoIni);
    DescrittoreDatalogger descrittore = LeggiDescrittore(ini);
    if (InfoLeggibile(descrittore))
        return true;
    const bool oem = descrittore.Oem();
    const bool orario = descrittore.Orario();
    const QFileInfo info(percorsoIni);
    const QString nome = info.path() + '/' + info.completeBaseName();
    QStringList parti;
    if (orario) {
        // Parts are numbered from 1 and the count stops at the first gap: with _1, _2 and _4
        // present, only two are found.
        for (int n = 1;; ++n) {
            const QString parte = RegistrazioneDatalogger(nome + '_' + QString::number(n), oem);
            if (!EsisteFile(parte))
                break;
            parti.append(parte);
        }
    } else if (EsisteFile(RegistrazioneDatalogger(nome, oem))) {
        parti.append(RegistrazioneDatalogger(nome, oem));
    }
    if (parti.isEmpty()) {
        // The message names the file that was looked for first.
        Avvisa(Traduci("Attenzione! File mancante nella cartella di NBDataLogger: ") +
               (orario ? RegistrazioneDatalogger(nome + "_1", oem)
                       : RegistrazioneDatalogger(nome, oem)));
        return false;
    }
    const TestataRegistrazione prima = LeggiTestataRegistrazione(parti.first(), true);
    if (prima.PrimaData.isEmpty() || prima.UltimaData.isEmpty()) {
        Avvisa(Traduci("Non è possibile ricavare informazioni dal file ") + parti.first());
        return false;
    }
    // The start comes from the first part and the end from the last; those between are not opened.
    // If the last one gives no end date, the end of the first part stands.
    QString dataFine = prima.UltimaData, oraFine = prima.UltimaOra;
    if (parti.size() > 1) {
        const TestataRegistrazione ultima = LeggiTestataRegistrazione(parti.last(), true);
        if (!ultima.UltimaData.isEmpty()) {
            dataFine = ultima.UltimaData;
            oraFine = ultima.UltimaOra;
        }
    }
    descrittore.InizioData = prima.PrimaData;
    descrittore.InizioOra = prima.PrimaOra;
    descrittore.FineData = dataFine;
    descrittore.FineOra = oraFine;
    descrittore.Parti = int(parti.size());
    // Writes the span and the number of parts into `ini`; Conferma then tells whether the file
    // could be written.
    ScriviCampi(ini, CampiIntervallo, descrittore);
    if (!ini.Conferma()) {
        Avvisa(TraduciFormato("Impossibile scrivere il file %s", {percorsoIni}));
        return false;
    }
    return true;
}

// Looks in a datalogger's folder for the first base whose span covers the rover's, then joins the
// parts that overlap it into a file beside the rover's recording. The base cell is left untouched
// unless that file is written.
bool CaricaBaseDatalogger(QString& cellaBase, const QString& cellaRover) {
    const QString rover = FileRover(cellaRover);
    if (rover.isEmpty())
        return false;
    const QStringList campi = CampiCellaRegistrazione(cellaBase);
    AggiornaFinestraAttesa(AttesaApri, 50, Traduci("Ricerca info rover"));
    const TestataRegistrazione testata = LeggiTestataRegistrazione(rover, true);
    AggiornaFinestraAttesa(AttesaChiudi, 0, QString());
    if (TestataVuota(testata)) {
        Avvisa(Traduci("Non è possibile ricavare informazioni dal file della rover ") + rover);
        return false;
    }
    const QString cartella = UI().ScegliCartella(Traduci("Cartella di NBDataLogger"),
                                                 ZovIni::CartellaDatalogger.Valore());
    if (cartella.isEmpty())
        return false;
    // Remembered before it is checked, and proposed the next time the folder is asked for.
    ZovIni::CartellaDatalogger.Scrivi(cartella);
    const QDir dir(cartella);
    if (cartella.trimmed().isEmpty() || !dir.exists()) {
        Avvisa(Traduci("Directory non valida o inesistente: ") + cartella);
        return false;
    }
    // Sorted by name, so when several bases cover the rover the first by name is taken. QDir's
    // name filters ignore case unless told otherwise, so ".ini" files are found as well.
    const QStringList descrizioni = dir.entryList({"*.INI"}, QDir::Files, QDir::Name);
    if (descrizioni.isEmpty() || dir.entryList({"*.LOG", "*.OEM"}, QDir::Files).isEmpty()) {
        Avvisa(Traduci("Formato dei file non compatibili in ") + cartella);
        return false;
    }
    AggiornaFinestraAttesa(AttesaApri, 10, Traduci("Ricerca tra file delle basi"));
    const QDateTime s = DataOraDaTesto(testata.PrimaData, testata.PrimaOra);
    const QDateTime e = DataOraDaTesto(testata.UltimaData, testata.UltimaOra);
    QString unito;
    QStringList sorgenti;
    for (const QString& descrizione : descrizioni) {
        const QString percorso = dir.filePath(descrizione);
        // A descriptor that cannot be completed is passed over, after its own message, and the
        // search goes on with the next.
        if (!CompletaInfoDatalogger(percorso))
            continue;
        // Read again from the file, because CompletaInfoDatalogger leaves its result there and
        // returns only whether it succeeded.
        const DescrittoreDatalogger descrittore = LeggiDescrittore(AccessoIni(percorso));
        const QString estensione = descrittore.Oem() ? ".OEM" : ".LOG";
        const QDateTime bs = descrittore.Inizio();
        const QDateTime be = descrittore.Fine();
        // The base may start up to a minute after the rover, or end up to a minute before it,
        // limits excluded: a base starting at 8:01:00 still covers a rover starting at 8:00:30.
        if (!(bs.addSecs(-60) < s && be.addSecs(60) > e))
            continue;
        const QString nome = QFileInfo(percorso).completeBaseName();
        const QString cartellaRover = QFileInfo(rover).path() + '/';
        if (descrittore.Orario()) {
            // Parts follow the clock's hours, not the moment the base was started: if it began at
            // 8:20, part 1 stands for 8:00 to 9:00 and part 2 for 9:00 to 10:00.
            const QDateTime bh(bs.date(), QTime(bs.time().hour(), 0), QTimeZone::utc());
            const int parti = descrittore.Parti;
            int primaParte = 0, ultimaParte = 0;
            for (int n = 1; n <= parti; ++n) {
                const QDateTime da = bh.addSecs(3600LL * (n - 1)), a = bh.addSecs(3600LL * n);
                // Drops the parts that lie wholly before or after the rover. With part 1 starting
                // at 8:00 and a rover from 9:10 to 10:30, parts 2 and 3 remain. A part that merely
                // touches the rover's start or end is kept.
                if (da > e || a < s)
                    continue;
                if (primaParte == 0)
                    primaParte = n;
                ultimaParte = n;
                sorgenti.append(dir.filePath(nome + '_' + QString::number(n) + estensione));
            }
            // The name tells which parts were joined: _2TO3 for parts 2 and 3, _2 for part 2
            // alone.
            unito = cartellaRover + nome + '_' + QString::number(primaParte) +
                    (ultimaParte > primaParte ? "TO" + QString::number(ultimaParte) : QString()) +
                    estensione;
        } else {
            sorgenti.append(dir.filePath(nome + estensione));
            // The suffix keeps the new file's name apart from the recording's own, which matters
            // when the rover lies in the datalogger's folder.
            unito = cartellaRover + nome + "_BASE" + estensione;
        }
        break;
    }
    // Without sources `unito` may still be empty, so the join is not attempted. The two failures
    // are told apart below, after the wait window is closed.
    const bool unita = !sorgenti.isEmpty() && UnisciFileBinari(unito, sorgenti);
    AggiornaFinestraAttesa(AttesaChiudi, 0, QString());
    if (sorgenti.isEmpty()) {
        Avvisa(Traduci("Nessuna registrazione della base è compatibile con la rover!"));
        return false;
    }
    if (!unita) {
        Avvisa(TraduciFormato("Impossibile scrivere il file %s", {unito}));
        return false;
    }
    // No "@" and base name here, unlike a base downloaded from the server: the name is just that
    // of the joined file.
    cellaBase = CellaBase(SenzaEstensione(unito), unito, campi);
    Informa(
        TraduciFormato("Creazione della base terminata!\n\nCreato il file: %s\n\nFile uniti: %s",
                       {unito, QString::number(sorgenti.size())}) +
        TestoFixScartati(testata.FixScartati));
    return true;
}
