/*
 * Holds the settings for the date, hour and length of a recording, and writes two companion text
 * files beside it. ScriviConfigurazioneRicevitore and ScriviInfoStazioniVuoto only supply an
 * extension and lines; both go through ScriviAccanto, which replaces the file, tells the user
 * about a failure and returns false.
 */
#include "gnss/NBImpElabGNData.h"

#include "foundation/Messaggi.h"
#include "platform/Interfaccia.h"
#include "platform/SostituzioneFile.h"
#include "platform/Traduzione.h"
#include "survey/jobs/VELFunzioni.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace {

// The values are texts, so the leading zeros of defaults such as "01" and "00" are kept.
constexpr Impostazione<QString> RegDataYear{FileImpostazioniRilievo, "IMPNBGPSLOG", "RegDataYear",
                                            "2009"};
constexpr Impostazione<QString> RegDataMonth{FileImpostazioniRilievo, "IMPNBGPSLOG", "RegDataMonth",
                                             "01"};
constexpr Impostazione<QString> RegDataDay{FileImpostazioniRilievo, "IMPNBGPSLOG", "RegDataDay",
                                           "01"};
constexpr Impostazione<QString> RegDataHour{FileImpostazioniRilievo, "IMPNBGPSLOG", "RegDataHour",
                                            "00"};
constexpr Impostazione<QString> RegDataLength{FileImpostazioniRilievo, "IMPNBGPSLOG",
                                              "RegDataLength", "1"};
// Ties each setting to its member of DataRegistrazione. A new member needs its own setting and an
// entry here to belong to the group.
constexpr CampoImpostazioni<DataRegistrazione> CampiDataRegistrazione[] = {
    {RegDataYear, &DataRegistrazione::Anno},     {RegDataMonth, &DataRegistrazione::Mese},
    {RegDataDay, &DataRegistrazione::Giorno},    {RegDataHour, &DataRegistrazione::Ora},
    {RegDataLength, &DataRegistrazione::Durata},
};

// The lines, each ended by CR LF, as the file beside the recording with that extension; the
// old file stays until the new one is complete.
bool ScriviAccanto(const QString& registrazione, const char* estensione, const QStringList& righe) {
    const QFileInfo info(registrazione);
    // Only the last extension is replaced, and the new one brings its own dot: "base.01.log" with
    // ".STA" gives "base.01.STA" in the same folder.
    const QString percorso = info.dir().filePath(info.completeBaseName() + estensione);
    QByteArray dati;
    for (const QString& riga : righe)
        dati += riga.toLatin1() + "\r\n";
    FileSostitutivo file(percorso);
    QString errore;
    // The chain stops at the first step that fails: Conferma runs only after all the data is
    // written, and `errore` is left for the message below.
    if (file.Apri(errore) && file.Scrivi(dati, errore) && file.Conferma(errore))
        return true;
    MostraMessaggio(TraduciFormato("Impossibile scrivere il file %s", {percorso}) + "\n" + errore,
                    MB_OK | MB_ICONERROR);
    return false;
}

} // namespace

const GruppoImpostazioni<DataRegistrazione> ImpostazioniDataRegistrazione{FileImpostazioniRilievo,
                                                                          CampiDataRegistrazione};

// The choice of `oem4` changes only the RcvrType line; the rest is fixed text. Each list element
// is one line, so the empty ones give the blank lines between the blocks and at both ends.
bool ScriviConfigurazioneRicevitore(const QString& registrazione, bool oem4) {
    const QString ricevitore =
        oem4 ? QStringLiteral("Novatel OEM4") : QStringLiteral("CMC Allstar/SuperStar");
    return ScriviAccanto(registrazione, ".IN",
                         {"",
                          "Config {\tFileMode: RAW",
                          "\t\tLogFilePrefix: \"\"",
                          "\t\tWaipointFile: \"\"",
                          "\t\tGrid: GEO 1",
                          "\t\tGeoFormat: DMS",
                          "\t\tGridUnits: M",
                          "}",
                          "",
                          "GpsRcvr {\tPortNum: 1",
                          "\t\tPortType: SERIAL",
                          "\t\tBaud: 9600",
                          "\t\tComPort: 1",
                          "\t\tRxPort: 0",
                          "\t\tRcvrType: " + ricevitore,
                          "\t\tDataInterval: 1.00",
                          "}",
                          "",
                          "SurveyMode {\tOccupationMode: 0",
                          "\t\tOccupationTime: 2.00",
                          "\t\tStaticTime: 20.0",
                          "\t\tSurveyMode: 0",
                          "\t\tAutoKinematik: 0",
                          "}",
                          ""});
}

bool ScriviInfoStazioniVuoto(const QString& registrazione) {
    // The header line is the whole content, with no station after it.
    return ScriviAccanto(registrazione, ".STA", {"$STAINFO DoZavuri Version 3.0"});
}
