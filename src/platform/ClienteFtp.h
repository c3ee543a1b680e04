#pragma once
// An FTP client for one server and account, on libcurl: one session whose commands share one
// control connection, set up again by the next command whenever it dropped. Data connections
// are passive (an active one fails behind the routers users have), transfers binary. Every
// operation answers true or false and keeps an Italian reason for its last failure; none
// raises or shows anything.
//
// Server paths are absolute, with "/" as separator; a folder path ends with "/".
#include <QString>
#include <QStringList>

#include <memory>

struct ParametriFtp {
    QString Host;
    int Porta = 21;
    QString Utente;
    QString Password;
};

class ClienteFtp {
  public:
    explicit ClienteFtp(const ParametriFtp& parametri);
    ~ClienteFtp();
    ClienteFtp(const ClienteFtp&) = delete;
    ClienteFtp& operator=(const ClienteFtp&) = delete;

    // Logs in when not connected; true when the session is up.
    bool Connetti();
    // Drops the session (a transfer under way ends with it).
    void Chiudi();

    // The names the server lists in the folder (the name list, one entry a line), within
    // `limiteMs` milliseconds: a server that never answers fails the listing then, and the
    // next command logs in again.
    bool Elenca(const QString& cartella, QStringList& nomi, int limiteMs);
    // MKD, RMD and DELE of the path.
    bool CreaCartella(const QString& cartella);
    bool EliminaCartella(const QString& cartella);
    bool EliminaFile(const QString& file);
    // The server file's bytes into the open-for-writing local file `locale`, which the caller
    // put in place once this answered true.
    bool Scarica(const QString& remoto, const QString& locale);
    // The local file onto the server path, replacing a file of that name.
    bool Invia(const QString& locale, const QString& remoto);
    // The server file's size as SIZE answers it (code 213); -1 when the server has no such
    // file or cannot be reached.
    qint64 Dimensione(const QString& remoto);

    // The reason of the last failure, in Italian: unreachable server, refused log-in, missing
    // folder or file, refused command, interrupted transfer.
    const QString& Errore() const { return UltimoErrore; }

  private:
    struct Sessione;
    bool Esegui(const QString& percorso, const QString& comando, int limiteMs);
    ParametriFtp Parametri;
    std::unique_ptr<Sessione> S;
    bool Aperto = false;
    qint64 DimensioneLetta = -1; // the size the last command learnt, -1 when none
    QString UltimoErrore;
};
