#pragma once
// The files that accompany a recording for the field and processing software (the receiver
// configuration ".IN", the empty station information ".STA"), and the recording date and
// hours last asked for a download from the server.
#include "platform/ImpostazioniIni.h"

#include <QString>

// The last recording date, start hour and length chosen, as the lists showed them.
struct DataRegistrazione {
    QString Anno, Mese, Giorno, Ora, Durata;
};
extern const GruppoImpostazioni<DataRegistrazione> ImpostazioniDataRegistrazione;

// Writes the receiver configuration beside the recording (its name with the extension ".IN"):
// an OEM4 receiver with `oem4`, else a SuperStar II. False, with the reason told, when the
// file cannot be written; an old file is then kept.
bool ScriviConfigurazioneRicevitore(const QString& registrazione, bool oem4);
// Writes the station information beside the recording (".STA") with no station in it.
bool ScriviInfoStazioniVuoto(const QString& registrazione);
