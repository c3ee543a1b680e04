#include "platform/ClienteFtp.h"

#include <QFile>
#include <QUrl>

#include <curl/curl.h>

#include <mutex>

namespace {

// The longest a server may take to answer one command, and to accept the connection: a
// server that stops answering fails the operation instead of holding the program forever.
constexpr long LimiteRispostaS = 60;
constexpr long LimiteConnessioneS = 20;

void InizializzaCurl() {
    static std::once_flag fatto;
    std::call_once(fatto, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

size_t RiceviInMemoria(char* dati, size_t misura, size_t quanti, void* destinazione) {
    static_cast<QByteArray*>(destinazione)->append(dati, qsizetype(misura * quanti));
    return misura * quanti;
}

size_t RiceviInFile(char* dati, size_t misura, size_t quanti, void* destinazione) {
    const qint64 scritti = static_cast<QFile*>(destinazione)->write(dati, qint64(misura * quanti));
    return scritti < 0 ? 0 : size_t(scritti); // a short count makes libcurl fail the transfer
}

size_t LeggiDaFile(char* dati, size_t misura, size_t quanti, void* sorgente) {
    const qint64 letti = static_cast<QFile*>(sorgente)->read(dati, qint64(misura * quanti));
    return letti < 0 ? CURL_READFUNC_ABORT : size_t(letti);
}

// Each segment of the path percent-encoded; "%2F" first makes it absolute from the server's
// root rather than from the account's log-in folder.
QByteArray UrlPercorso(const QString& percorso) {
    QByteArray url = "/%2F";
    const QStringList parti = percorso.split('/');
    for (qsizetype i = 0; i < parti.size(); ++i) {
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
    while (percorso.size() > 1 && percorso.endsWith('/'))
        percorso.chop(1);
    return percorso;
}

} // namespace

struct ClienteFtp::Sessione {
    CURL* Maniglia = nullptr;
    char Dettaglio[CURL_ERROR_SIZE] = {};
};

ClienteFtp::ClienteFtp(const ParametriFtp& parametri)
    : Parametri(parametri), S(std::make_unique<Sessione>()) {
    InizializzaCurl();
    S->Maniglia = curl_easy_init();
}

ClienteFtp::~ClienteFtp() {
    if (S->Maniglia)
        curl_easy_cleanup(S->Maniglia);
}

bool ClienteFtp::Esegui(const QString& percorso, const QString& comando, int limiteMs) {
    CURL* c = S->Maniglia;
    UltimoErrore.clear();
    if (!c) {
        UltimoErrore = QStringLiteral("Client FTP non disponibile");
        return false;
    }
    if (Parametri.Host.isEmpty()) {
        curl_easy_reset(c);
        UltimoErrore = QStringLiteral("Server FTP non impostato (ZOV.ini [FTP] Host)");
        return false;
    }
    const QByteArray url = "ftp://" + QUrl::toAce(Parametri.Host) + ':' +
                           QByteArray::number(Parametri.Porta) + UrlPercorso(percorso);
    const QByteArray utente = Parametri.Utente.toUtf8(), password = Parametri.Password.toUtf8();
    curl_easy_setopt(c, CURLOPT_URL, url.constData());
    curl_easy_setopt(c, CURLOPT_USERNAME, utente.constData());
    curl_easy_setopt(c, CURLOPT_PASSWORD, password.constData());
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, S->Dettaglio);
    curl_easy_setopt(c, CURLOPT_FTP_FILEMETHOD, long(CURLFTPMETHOD_SINGLECWD));
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, LimiteConnessioneS);
    curl_easy_setopt(c, CURLOPT_SERVER_RESPONSE_TIMEOUT, LimiteRispostaS);
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, long(limiteMs));
    curl_slist* comandi = nullptr;
    const QByteArray testoComando = comando.toUtf8();
    if (!comando.isEmpty()) {
        comandi = curl_slist_append(nullptr, testoComando.constData());
        curl_easy_setopt(c, CURLOPT_QUOTE, comandi);
    }
    S->Dettaglio[0] = 0;
    const CURLcode esito = curl_easy_perform(c);
    curl_slist_free_all(comandi);
    curl_off_t dimensione = -1;
    if (curl_easy_getinfo(c, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &dimensione) != CURLE_OK)
        dimensione = -1;
    DimensioneLetta = esito == CURLE_OK ? qint64(dimensione) : -1;
    // The next operation starts from a clean handle; the connection stays in its cache.
    curl_easy_reset(c);
    if (esito == CURLE_OK) {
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
        UltimoErrore =
            QStringLiteral("Errore FTP su %1: %2")
                .arg(percorso, S->Dettaglio[0] ? QString::fromUtf8(S->Dettaglio)
                                               : QString::fromUtf8(curl_easy_strerror(esito)));
    }
    // Refused commands and missing files leave the session as it was; anything else may have
    // dropped it, and the next operation logs in again.
    if (esito != CURLE_QUOTE_ERROR && esito != CURLE_REMOTE_FILE_NOT_FOUND &&
        esito != CURLE_REMOTE_ACCESS_DENIED)
        Aperto = false;
    return false;
}

bool ClienteFtp::Connetti() {
    if (Aperto)
        return true;
    curl_easy_setopt(S->Maniglia, CURLOPT_NOBODY, 1L);
    return Esegui(QStringLiteral("/"), QString(), 0);
}

void ClienteFtp::Chiudi() {
    if (S->Maniglia)
        curl_easy_cleanup(S->Maniglia);
    S->Maniglia = curl_easy_init();
    Aperto = false;
}

bool ClienteFtp::Elenca(const QString& cartella, QStringList& nomi, int limiteMs) {
    nomi.clear();
    QByteArray ricevuti;
    QString percorso = cartella;
    if (!percorso.endsWith('/'))
        percorso += '/';
    curl_easy_setopt(S->Maniglia, CURLOPT_DIRLISTONLY, 1L);
    curl_easy_setopt(S->Maniglia, CURLOPT_WRITEFUNCTION, RiceviInMemoria);
    curl_easy_setopt(S->Maniglia, CURLOPT_WRITEDATA, &ricevuti);
    if (!Esegui(percorso, QString(), limiteMs))
        return false;
    for (const QByteArray& riga : ricevuti.split('\n')) {
        const QString nome = QString::fromUtf8(riga.trimmed());
        if (!nome.isEmpty())
            nomi.append(nome);
    }
    return true;
}

bool ClienteFtp::CreaCartella(const QString& cartella) {
    curl_easy_setopt(S->Maniglia, CURLOPT_NOBODY, 1L);
    return Esegui(QStringLiteral("/"), "MKD " + SenzaBarraFinale(cartella), 0);
}

bool ClienteFtp::EliminaCartella(const QString& cartella) {
    curl_easy_setopt(S->Maniglia, CURLOPT_NOBODY, 1L);
    return Esegui(QStringLiteral("/"), "RMD " + SenzaBarraFinale(cartella), 0);
}

bool ClienteFtp::EliminaFile(const QString& file) {
    curl_easy_setopt(S->Maniglia, CURLOPT_NOBODY, 1L);
    return Esegui(QStringLiteral("/"), "DELE " + file, 0);
}

bool ClienteFtp::Scarica(const QString& remoto, const QString& locale) {
    QFile uscita(locale);
    if (!uscita.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        UltimoErrore = QStringLiteral("Impossibile scrivere il file %1").arg(locale);
        return false;
    }
    curl_easy_setopt(S->Maniglia, CURLOPT_WRITEFUNCTION, RiceviInFile);
    curl_easy_setopt(S->Maniglia, CURLOPT_WRITEDATA, &uscita);
    if (!Esegui(remoto, QString(), 0))
        return false;
    if (!uscita.flush()) {
        UltimoErrore = QStringLiteral("Impossibile scrivere il file %1").arg(locale);
        return false;
    }
    return true;
}

bool ClienteFtp::Invia(const QString& locale, const QString& remoto) {
    QFile ingresso(locale);
    if (!ingresso.open(QIODevice::ReadOnly)) {
        UltimoErrore = QStringLiteral("Impossibile leggere il file %1").arg(locale);
        return false;
    }
    curl_easy_setopt(S->Maniglia, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(S->Maniglia, CURLOPT_READFUNCTION, LeggiDaFile);
    curl_easy_setopt(S->Maniglia, CURLOPT_READDATA, &ingresso);
    curl_easy_setopt(S->Maniglia, CURLOPT_INFILESIZE_LARGE, curl_off_t(ingresso.size()));
    return Esegui(remoto, QString(), 0);
}

qint64 ClienteFtp::Dimensione(const QString& remoto) {
    // Without a body libcurl asks SIZE (and MDTM) of the file and transfers nothing; what it
    // learns it hands on as header lines, which nobody reads.
    QByteArray intestazioni;
    curl_easy_setopt(S->Maniglia, CURLOPT_NOBODY, 1L);
    curl_easy_setopt(S->Maniglia, CURLOPT_WRITEFUNCTION, RiceviInMemoria);
    curl_easy_setopt(S->Maniglia, CURLOPT_WRITEDATA, &intestazioni);
    return Esegui(remoto, QString(), 0) ? DimensioneLetta : -1;
}
