#pragma once
// A real FTP server (python3-pyftpdlib) on 127.0.0.1 at a free port, serving a folder of the
// test's to one account, for as long as the object lives; it is killed and waited for at the
// end. With `bloccaElenco` the first name list it is asked for never gets an answer.
#include <QProcess>
#include <QString>

class ServerFtp {
  public:
    explicit ServerFtp(const QString& cartella, bool bloccaElenco = false);
    ~ServerFtp();
    ServerFtp(const ServerFtp&) = delete;
    ServerFtp& operator=(const ServerFtp&) = delete;

    // 0 when the server did not start.
    int Porta() const { return PortaServer; }

    static constexpr const char* Utente = "rilievo";
    static constexpr const char* Password = "tr4wk7e";

  private:
    QProcess Processo;
    int PortaServer = 0;
};
