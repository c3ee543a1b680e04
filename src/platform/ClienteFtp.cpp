/*
 * Lists, creates, deletes, downloads, uploads and measures files on an FTP server through libcurl,
 * loaded at run time. Each operation first sets its own options on the session's handle, then
 * calls Esegui, which adds address, account and time limits, runs the transfer, resets the handle
 * and turns a failure into an Italian text in UltimoErrore. Because of that reset no option
 * outlives its operation, so each one sets all it needs again. Aperto records whether the session
 * is believed to be logged in, and DimensioneLetta the size learnt by the last transfer.
 */
#include "platform/ClienteFtp.h"

#include <QFile>
#include <QLibrary>
#include <QUrl>

#include <curl/curl.h>

namespace {

// The longest a server may take to answer one command, and to accept the connection: a
// server that stops answering fails the operation instead of holding the program forever.
constexpr long LimiteRispostaS = 60;
constexpr long LimiteConnessioneS = 20;

// libcurl is loaded by the first session, not linked: it brings some thirty libraries of its
// own (TLS, Kerberos, LDAP ...), whose loading took half of every start-up of the program
// and of its tools, where most runs never exchange a job.
struct FunzioniCurl {
    // decltype takes only the types from curl.h and calls nothing, so no symbol of the library has
    // to be linked.
    decltype(&curl_global_init) GlobalInit = nullptr;
    decltype(&curl_easy_init) Init = nullptr;
    decltype(&curl_easy_cleanup) Cleanup = nullptr;
    decltype(&curl_easy_reset) Reset = nullptr;
    decltype(&curl_easy_setopt) Setopt = nullptr;
    decltype(&curl_easy_perform) Perform = nullptr;
    decltype(&curl_easy_getinfo) Getinfo = nullptr;
    decltype(&curl_easy_strerror) Strerror = nullptr;
    decltype(&curl_slist_append) SlistAppend = nullptr;
    decltype(&curl_slist_free_all) SlistFreeAll = nullptr;
};

// Stores the address even when it is null and reports whether it was found, so that the chain in
// Curl() stops at the first missing name.
template <class Funzione> bool Risolvi(QLibrary& libreria, const char* nome, Funzione& funzione) {
    funzione = reinterpret_cast<Funzione>(libreria.resolve(nome));
    return funzione != nullptr;
}

// libcurl's functions, the library loaded and initialised once; null when it is not installed.
const FunzioniCurl* Curl() {
    // The static is initialised once, even with several threads calling, and a failure is kept
    // too: a library missing at the first call stays unavailable until the program ends.
    static const FunzioniCurl* const funzioni = []() -> const FunzioniCurl* {
        static QLibrary libreria(QStringLiteral("curl"), 4);
        static FunzioniCurl f;
        if (!libreria.load())
            return nullptr;
        const bool risolte = Risolvi(libreria, "curl_global_init", f.GlobalInit) &&
                             Risolvi(libreria, "curl_easy_init", f.Init) &&
                             Risolvi(libreria, "curl_easy_cleanup", f.Cleanup) &&
                             Risolvi(libreria, "curl_easy_reset", f.Reset) &&
                             Risolvi(libreria, "curl_easy_setopt", f.Setopt) &&
                             Risolvi(libreria, "curl_easy_perform", f.Perform) &&
                             Risolvi(libreria, "curl_easy_getinfo", f.Getinfo) &&
                             Risolvi(libreria, "curl_easy_strerror", f.Strerror) &&
                             Risolvi(libreria, "curl_slist_append", f.SlistAppend) &&
                             Risolvi(libreria, "curl_slist_free_all", f.SlistFreeAll);
        // Global initialisation must come before any handle is made; it runs only when every
        // function was found.
        if (!risolte || f.GlobalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK)
            return nullptr;
        return &f;
    }();
    return funzioni;
}

// libcurl calls this once per piece received, so the bytes are appended. Returning the full count
// tells it to go on.
size_t RiceviInMemoria(char* dati, size_t misura, size_t quanti, void* destinazione) {
    static_cast<QByteArray*>(destinazione)->append(dati, qsizetype(misura * quanti));
    return misura * quanti;
}

size_t RiceviInFile(char* dati, size_t misura, size_t quanti, void* destinazione) {
    const qint64 scritti = static_cast<QFile*>(destinazione)->write(dati, qint64(misura * quanti));
    return scritti < 0 ? 0 : size_t(scritti); // a short count makes libcurl fail the transfer
}

// A return of 0 at the end of the file ends the upload. A read error, -1 in Qt, must become the
// abort code, or as a size_t it would pass for a huge count.
size_t LeggiDaFile(char* dati, size_t misura, size_t quanti, void* sorgente) {
    const qint64 letti = static_cast<QFile*>(sorgente)->read(dati, qint64(misura * quanti));
    return letti < 0 ? CURL_READFUNC_ABORT : size_t(letti);
}

// Each segment of the path percent-encoded; "%2F" first makes it absolute from the server's
// root rather than from the account's log-in folder.
QByteArray UrlPercorso(const QString& percorso) {
    // "/lavori/a b.txt" becomes "/%2Flavori/a%20b.txt", and a closing "/" is kept, which marks a
    // folder. Encoding by segment leaves the separators alone while spaces, "#" or "?" inside a
    // name cannot break the URL.
    QByteArray url = "/%2F";
    const QStringList parti = percorso.split('/');
    for (qsizetype i = 0; i < parti.size(); ++i) {
        // The leading "/" gives an empty first segment, already represented by "%2F".
        if (i == 0 && parti[i].isEmpty())
            continue;
        url += QUrl::toPercentEncoding(parti[i]);
        if (i + 1 < parti.size())
            url += '/';
    }
    return url;
}

// MKD and RMD take the folder without its closing "/".
QString SenzaBarraFinale(QString percorso) {
    // Stops at one character so that the root "/" does not become an empty path.
    while (percorso.size() > 1 && percorso.endsWith('/'))
        percorso.chop(1);
    return percorso;
}

} // namespace

// What one client keeps between operations. `Dettaglio` lives here because libcurl writes its
// error text into the buffer during the transfer, through a pointer set as an option.
struct ClienteFtp::Sessione {
    const FunzioniCurl* Curl = nullptr;
    CURL* Maniglia = nullptr;
    char Dettaglio[CURL_ERROR_SIZE] = {};

    // An option of the next operation; nothing without a handle, which that operation reports.
    template <class Valore> void Opzione(CURLoption opzione, Valore valore) {
        // Setopt is variadic and cannot convert its argument: numbers must arrive as long, or as
        // curl_off_t for the options that want it, which is why callers write 1L and cast.
        if (Maniglia)
            Curl->Setopt(Maniglia, opzione, valore);
    }
};

// Does not contact the server. With no library or no handle the object is still valid, and its
// operations fail in Esegui with a message.
ClienteFtp::ClienteFtp(const ParametriFtp& parametri)
    : Parametri(parametri), S(std::make_unique<Sessione>()) {
    S->Curl = Curl();
    if (S->Curl)
        S->Maniglia = S->Curl->Init();
}

// Cleanup also closes the connection cached in the handle. Without the library the handle is null,
// so the function table is not touched.
ClienteFtp::~ClienteFtp() {
    if (S->Maniglia)
        S->Curl->Cleanup(S->Maniglia);
}

// Runs one operation on `percorso`, with `comando` as an optional raw FTP command. The caller sets
// its special options just before; whatever they point to must live until this returns. A
// `limiteMs` of 0 sets no limit on the whole operation, while the limits on connecting and on each
// answer still hold.
bool ClienteFtp::Esegui(const QString& percorso, const QString& comando, int limiteMs) {
    CURL* c = S->Maniglia;
    UltimoErrore.clear();
    if (!c) {
        UltimoErrore = QStringLiteral("Client FTP non disponibile");
        return false;
    }
    const FunzioniCurl& curl = *S->Curl;
    if (Parametri.Host.isEmpty()) {
        // The caller has already set options, some pointing to its local variables. Dropping them
        // here keeps them out of the next operation.
        curl.Reset(c);
        UltimoErrore = QStringLiteral("Server FTP non impostato (ZOV.ini [FTP] Host)");
        return false;
    }
    // toAce turns a host name with accented letters into its ASCII form, the one name servers
    // understand.
    const QByteArray url = "ftp://" + QUrl::toAce(Parametri.Host) + ':' +
                           QByteArray::number(Parametri.Porta) + UrlPercorso(percorso);
    const QByteArray utente = Parametri.Utente.toUtf8(), password = Parametri.Password.toUtf8();
    S->Opzione(CURLOPT_URL, url.constData());
    S->Opzione(CURLOPT_USERNAME, utente.constData());
    S->Opzione(CURLOPT_PASSWORD, password.constData());
    // Keeps libcurl from using signals for its timeouts, which would disturb a program with
    // several threads.
    S->Opzione(CURLOPT_NOSIGNAL, 1L);
    S->Opzione(CURLOPT_ERRORBUFFER, S->Dettaglio);
    // One CWD with the whole folder path instead of one for each segment, which saves an exchange
    // per level.
    S->Opzione(CURLOPT_FTP_FILEMETHOD, long(CURLFTPMETHOD_SINGLECWD));
    S->Opzione(CURLOPT_CONNECTTIMEOUT, LimiteConnessioneS);
    S->Opzione(CURLOPT_SERVER_RESPONSE_TIMEOUT, LimiteRispostaS);
    S->Opzione(CURLOPT_TIMEOUT_MS, long(limiteMs));
    curl_slist* comandi = nullptr;
    const QByteArray testoComando = comando.toUtf8();
    if (!comando.isEmpty()) {
        comandi = curl.SlistAppend(nullptr, testoComando.constData());
        // Quoted commands are sent after the log-in and before any transfer. libcurl keeps only
        // the pointer to the list, which is therefore freed after Perform.
        S->Opzione(CURLOPT_QUOTE, comandi);
    }
    // Emptied first, so that the default case below cannot show the text of an earlier failure.
    S->Dettaglio[0] = 0;
    const CURLcode esito = curl.Perform(c);
    curl.SlistFreeAll(comandi);
    curl_off_t dimensione = -1;
    // Asked while the handle still holds the finished transfer, before the Reset. The value is -1
    // when the server gave no size.
    if (curl.Getinfo(c, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &dimensione) != CURLE_OK)
        dimensione = -1;
    DimensioneLetta = esito == CURLE_OK ? qint64(dimensione) : -1;
    // The next operation starts from a clean handle; the connection stays in its cache.
    curl.Reset(c);
    if (esito == CURLE_OK) {
        // Means that the last exchange went well, not that the server still holds the connection;
        // when it has dropped it, libcurl opens a new one by itself.
        Aperto = true;
        return true;
    }
    const QString server = Parametri.Host + ':' + QString::number(Parametri.Porta);
    switch (esito) {
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
        UltimoErrore = QStringLiteral("Server FTP %1 non raggiungibile").arg(server);
        break;
    case CURLE_LOGIN_DENIED:
        UltimoErrore = QStringLiteral("Accesso al server FTP %1 negato: nome utente o "
                                      "password errati")
                           .arg(server);
        break;
    case CURLE_REMOTE_ACCESS_DENIED:
        UltimoErrore = QStringLiteral("Cartella %1 non trovata sul server").arg(percorso);
        break;
    case CURLE_REMOTE_FILE_NOT_FOUND:
        UltimoErrore = QStringLiteral("File %1 non trovato sul server").arg(percorso);
        break;
    // The server refused the quoted command, for instance an RMD on a folder that is not empty;
    // the text shows the command with its path.
    case CURLE_QUOTE_ERROR:
        UltimoErrore = QStringLiteral("Il server ha rifiutato il comando %1").arg(comando);
        break;
    case CURLE_OPERATION_TIMEDOUT:
        UltimoErrore = QStringLiteral("Il server FTP %1 non ha risposto in tempo").arg(server);
        break;
    case CURLE_WRITE_ERROR:
        UltimoErrore =
            QStringLiteral("Errore durante la scrittura del file ricevuto da %1").arg(percorso);
        break;
    case CURLE_UPLOAD_FAILED:
        UltimoErrore = QStringLiteral("Il server ha rifiutato il file %1").arg(percorso);
        break;
    default:
        // The detail written during the transfer is more precise than the general text of the
        // code, which serves only when the detail is empty.
        UltimoErrore =
            QStringLiteral("Errore FTP su %1: %2")
                .arg(percorso, S->Dettaglio[0] ? QString::fromUtf8(S->Dettaglio)
                                               : QString::fromUtf8(curl.Strerror(esito)));
    }
    // Refused commands and missing files leave the session as it was; anything else may have
    // dropped it, and the next operation logs in again.
    if (esito != CURLE_QUOTE_ERROR && esito != CURLE_REMOTE_FILE_NOT_FOUND &&
        esito != CURLE_REMOTE_ACCESS_DENIED)
        Aperto = false;
    return false;
}

// With Aperto set it answers without asking the server. Otherwise a visit to the root without a
// body is enough to connect and log in.
bool ClienteFtp::Connetti() {
    if (Aperto)
        return true;
    S->Opzione(CURLOPT_NOBODY, 1L);
    return Esegui(QStringLiteral("/"), QString(), 0);
}

// Discarding the handle is what closes the cached connection. A new one is made at once, so the
// client stays usable and its next operation logs in again.
void ClienteFtp::Chiudi() {
    Aperto = false;
    if (!S->Curl)
        return;
    if (S->Maniglia)
        S->Curl->Cleanup(S->Maniglia);
    S->Maniglia = S->Curl->Init();
}

// On failure `nomi` is left empty, even when part of the list had arrived.
bool ClienteFtp::Elenca(const QString& cartella, QStringList& nomi, int limiteMs) {
    nomi.clear();
    QByteArray ricevuti;
    QString percorso = cartella;
    // The closing "/" makes libcurl list the folder; without it the last segment would be
    // requested as a file.
    if (!percorso.endsWith('/'))
        percorso += '/';
    // Asks for bare names instead of the long listing, whose layout differs between servers.
    S->Opzione(CURLOPT_DIRLISTONLY, 1L);
    S->Opzione(CURLOPT_WRITEFUNCTION, RiceviInMemoria);
    S->Opzione(CURLOPT_WRITEDATA, &ricevuti);
    if (!Esegui(percorso, QString(), limiteMs))
        return false;
    // FTP lines end with CR LF: "a.txt\r\nb.txt\r\n" splits into "a.txt\r", "b.txt\r" and an empty
    // piece. Trimming removes the CR, and the empty piece is skipped.
    for (const QByteArray& riga : ricevuti.split('\n')) {
        const QString nome = QString::fromUtf8(riga.trimmed());
        if (!nome.isEmpty())
            nomi.append(nome);
    }
    return true;
}

// The URL is only the root, and the work is done by the quoted command. Its path goes out as plain
// UTF-8, not percent-encoded, and should be absolute so as not to depend on the session's current
// folder. Where the server refuses MKD for a folder that exists, the result is false.
bool ClienteFtp::CreaCartella(const QString& cartella) {
    S->Opzione(CURLOPT_NOBODY, 1L);
    return Esegui(QStringLiteral("/"), "MKD " + SenzaBarraFinale(cartella), 0);
}

// Works as CreaCartella does. Nothing here empties the folder first, and servers normally refuse
// RMD on one that has contents.
bool ClienteFtp::EliminaCartella(const QString& cartella) {
    S->Opzione(CURLOPT_NOBODY, 1L);
    return Esegui(QStringLiteral("/"), "RMD " + SenzaBarraFinale(cartella), 0);
}

// The path goes to DELE unchanged, without the trimming folders get.
bool ClienteFtp::EliminaFile(const QString& file) {
    S->Opzione(CURLOPT_NOBODY, 1L);
    return Esegui(QStringLiteral("/"), "DELE " + file, 0);
}

bool ClienteFtp::Scarica(const QString& remoto, const QString& locale) {
    // Opened before the transfer, so a local path that cannot be written fails without contacting
    // the server.
    QFile uscita(locale);
    if (!uscita.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        UltimoErrore = QStringLiteral("Impossibile scrivere il file %1").arg(locale);
        return false;
    }
    S->Opzione(CURLOPT_WRITEFUNCTION, RiceviInFile);
    S->Opzione(CURLOPT_WRITEDATA, &uscita);
    if (!Esegui(remoto, QString(), 0))
        return false;
    // QFile buffers its writes, so a full disk may show only when the last bytes are flushed,
    // after libcurl has already reported success.
    if (!uscita.flush()) {
        UltimoErrore = QStringLiteral("Impossibile scrivere il file %1").arg(locale);
        return false;
    }
    return true;
}

// `ingresso` can be a local variable because the transfer is over, and the handle reset, when
// Esegui returns.
bool ClienteFtp::Invia(const QString& locale, const QString& remoto) {
    QFile ingresso(locale);
    if (!ingresso.open(QIODevice::ReadOnly)) {
        UltimoErrore = QStringLiteral("Impossibile leggere il file %1").arg(locale);
        return false;
    }
    S->Opzione(CURLOPT_UPLOAD, 1L);
    S->Opzione(CURLOPT_READFUNCTION, LeggiDaFile);
    S->Opzione(CURLOPT_READDATA, &ingresso);
    // The size given beforehand lets libcurl notice an upload that ends short; curl_off_t also
    // holds sizes beyond 2 GB.
    S->Opzione(CURLOPT_INFILESIZE_LARGE, curl_off_t(ingresso.size()));
    return Esegui(remoto, QString(), 0);
}

// An empty file gives 0. A result of -1 covers both a failed request and a server that tells no
// size, so by itself it does not prove that the file is missing.
qint64 ClienteFtp::Dimensione(const QString& remoto) {
    // Without a body libcurl asks SIZE (and MDTM) of the file and transfers nothing; what it
    // learns it hands on as header lines, which nobody reads.
    QByteArray intestazioni;
    S->Opzione(CURLOPT_NOBODY, 1L);
    // Without a receiver of its own libcurl would print these lines on the standard output.
    S->Opzione(CURLOPT_WRITEFUNCTION, RiceviInMemoria);
    S->Opzione(CURLOPT_WRITEDATA, &intestazioni);
    return Esegui(remoto, QString(), 0) ? DimensioneLetta : -1;
}
