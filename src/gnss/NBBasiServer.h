#pragma once
// Base recordings fetched for a traverse station or a rover: from the permanent bases' FTP
// server (hourly files joined into one) or from a datalogger folder of the customer's own
// base (the recording, or its hourly parts, covering the rover's time). Joined files are
// written under a temporary name and take their place only once whole.
//
// The server is the exchange's (ZOV.ini [FTP]) unless HostBasi names another; its datalogger
// folder is CartellaBasi. The passwords typed for a base stay in ZOV.ini [DLBASEACCESS] and
// are never written to a message.
#include "gnss/NBImpElabGrafNav.h"
#include "gnss/NBPoligonali.h"
#include "platform/ImpostazioniIni.h"
#include "survey/jobs/VELFunzioni.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class ClienteFtp;

namespace ZovIni {
// The bases' FTP server; empty: the exchange's host.
inline constexpr Impostazione<QString> HostBasi{FileImpostazioniRilievo, "FTP", "HostBasi", ""};
// The server's datalogger folder, ending with "/".
inline constexpr Impostazione<QString> CartellaBasi{FileImpostazioniRilievo, "FTP", "CartellaBasi",
                                                    "/DataLogger/"};
// The password last typed for a base (key: the base name in upper case).
inline constexpr Impostazione<QString> PasswordBase{FileImpostazioniRilievo, "DLBASEACCESS", "%1",
                                                    ""};
// The datalogger folder last chosen.
inline constexpr Impostazione<QString> CartellaDatalogger{FileImpostazioniRilievo, "DIR",
                                                          "DirNBDataLog", ""};
} // namespace ZovIni

// One hour on: hour 24 becomes 0 of the next day, a day past the month's length day 1 of the
// next month, month 13 January of the next year.
void AvanzaDataOra(int& anno, int& mese, int& giorno, int& ora);
// The moment of a date yyyymmdd and a time hhmmss (an hour of 24 is the next day's 0).
QDateTime DataOraDaTesto(const QString& data, const QString& ora);

// Whether a name that becomes part of a local path holds no folder: no "/", "\" or "..".
bool NomeSenzaCartelle(const QString& nome);

// The six "§"-separated fields of a base or rover cell of the multiple-recordings grid: name,
// file, position, station name ("AUTO" when missing), antenna height ("0.00"), flag.
QStringList CampiCellaRegistrazione(const QString& cella);

// The folder where the bases' files are downloaded: the base list and one folder per base.
QString CartellaScaricoBasi();

// The bases' server: one connection kept open between downloads.
class ServerBasi {
  public:
    ServerBasi();
    ~ServerBasi();
    ServerBasi(const ServerBasi&) = delete;
    ServerBasi& operator=(const ServerBasi&) = delete;

    // The file's size on the server (SIZE answered 213), else -1.
    qint64 DimensioneFileServer(const QString& remoto);
    bool EsisteFileServer(const QString& remoto) { return DimensioneFileServer(remoto) != -1; }
    // Downloads into a temporary beside `locale`, which it replaces when complete.
    bool TrasferisciFileServer(const QString& remoto, const QString& locale);
    // The base list copied into the download folder; empty (told when the transfer failed).
    QString ScaricaElencoBasi();
    // The server folder of a base, ending with "/".
    QString CartellaRemotaBase(const QString& base) const;

  private:
    std::unique_ptr<ClienteFtp> Ftp;
};

// The date and hours of a station's download, asked of the user (ChiediDataRegistrazione's
// signature): true on confirmation.
using ChiediOreBase = std::function<bool(int& anno, int& mese, int& giorno, int& ora, int& ore)>;

// "Carica file dal server registrazione di una base" for the traverse row `riga`: the base
// named in column 0 (after "@" when there is one) is fetched for the hours asked, joined,
// written to column 5 (the name becomes "NAME@BASE" when it had no "@") and the traverse
// saved. False (told, rows unchanged) on any failure.
bool ScaricaBaseStazione(ServerBasi& server, const QString& poligonale, RighePoligonale& righe,
                         int riga, const ChiediOreBase& chiediOre);

// "Scarica automaticamente dal server la base riferita alla rover": the base proposed by the
// base cell (or typed), its password checked, its hourly files for the rover's recording time
// joined and copied beside the rover; the base cell is rewritten. False (told, cells
// unchanged) on failure or cancel.
bool ScaricaBaseRover(ServerBasi& server, QString& cellaBase, const QString& cellaRover);

// Fills in the [INFO] of a datalogger description from its recordings when missing. False
// (told) when the recording is missing or holds no time records.
bool CompletaInfoDatalogger(const QString& ini);

// "Carica automaticamente da NBDatalogger la base riferita alla rover": the folder asked (from
// [DIR] DirNBDataLog), the first recording covering the rover joined beside it and written
// into the base cell. False (told, cell unchanged) on failure or cancel.
bool CaricaBaseDatalogger(QString& cellaBase, const QString& cellaRover);
