#pragma once
// The connection to the job-exchange server: one FTP session for one series of operations of
// the exchange, each answering only true or false. The server, the account and the exchange's
// root folder come from ZOV.ini [FTP]; nothing of them is compiled in.
//
// A folder listing is bounded in time (a server that never answers the name list fails the
// listing and the next operation logs in again); transfers and commands are not. A download
// is received under a temporary name beside the local file and takes its place only once
// complete, so a failed one leaves the local file as it was.
#include "platform/ImpostazioniIni.h"
#include "survey/jobs/VELFunzioni.h"

#include <QString>
#include <QStringList>

#include <memory>

class ClienteFtp;

namespace ZovIni {
inline constexpr Impostazione<QString> HostFtp{FileImpostazioniRilievo, "FTP", "Host", ""};
inline constexpr Impostazione<int> PortaFtp{FileImpostazioniRilievo, "FTP", "Porta", 21};
inline constexpr Impostazione<QString> UtenteFtp{FileImpostazioniRilievo, "FTP", "Utente", ""};
inline constexpr Impostazione<QString> PasswordFtp{FileImpostazioniRilievo, "FTP", "Password", ""};
// The exchange's root folder on the server, ending with "/".
inline constexpr Impostazione<QString> RadiceFtp{FileImpostazioniRilievo, "FTP", "Radice", "/"};
} // namespace ZovIni

// The longest a listing may take, in milliseconds (read at each listing).
inline constexpr int LimiteElencoServerPredefinito = 20000;
extern int LimiteElencoServerMs;

// The root folder as set, with a closing "/".
QString RadiceServer();

class TConnServer {
  public:
    TConnServer(); // not connected yet
    ~TConnServer();
    TConnServer(const TConnServer&) = delete;
    TConnServer& operator=(const TConnServer&) = delete;

    // Every operation below logs in first when the session is not up.
    bool Connetti();
    bool Chiudi();
    // The names in the server folder.
    bool ElencaCartella(const QString& cartella, QStringList& nomi);
    // Whether the name (after the last "/") is listed in its folder, letter case ignored.
    bool Esiste(const QString& percorso);
    bool CreaCartella(const QString& cartella);
    bool EliminaCartella(const QString& cartella); // it must be empty
    bool EliminaFile(const QString& file);
    // False when the server lacks the file, or when the local file exists and `sovrascrivi`
    // is not set (it is then left untouched).
    bool Scarica(const QString& remoto, const QString& locale, bool sovrascrivi);
    // False when the server has the file and `sovrascrivi` is not set.
    bool Invia(const QString& locale, const QString& remoto, bool sovrascrivi);

    // Why the last operation failed, in Italian.
    const QString& Errore() const { return UltimoErrore; }

  private:
    bool Esito(bool riuscito);
    std::unique_ptr<ClienteFtp> FTP;
    QString UltimoErrore;
};
