#pragma once
// The general data of a job: the descriptive columns of its record in the jobs archive
// (description, code, three dates, the site's, the client's and the technician's data), and
// the list of technicians kept in Personal.ini [TECNICI] so that a technician's data can be
// filled in by choosing a name.
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// One control of the general data dialog: its name, the archive column it shows, the
// STRUCT.INF [GENERALE] key whose width is its maximum length, and the length without one.
struct CampoDatiGenerali {
    const char* Controllo;
    const char* Colonna;
    const char* Chiave;
    int Lunghezza;
};
// The 33 controls in dialog order: 13 of the job, 9 of the client, 11 of the technician.
extern const QList<CampoDatiGenerali> CampiDatiGenerali;
// Where the technician's eleven controls start in CampiDatiGenerali.
constexpr int PrimoCampoTecnico = 22;

// The maximum length of each control: the width of its STRUCT.INF key, or its own default
// when the key or its width is missing or not a number.
QList<int> LunghezzeDatiGenerali();
// The 33 texts of the job's record (trimmed); nothing when the job is not in the archive.
std::optional<QStringList> LeggiDatiGenerali(const QString& nomeLavoro);
// Writes the 33 texts (trimmed) into the job's record; false, the user told, when the
// archive or the job is missing or refused them.
bool ScriviDatiGenerali(const QString& nomeLavoro, const QStringList& valori);

// Whether the text is a date of the program's format; today's date in that format.
bool DataValida(const QString& testo);
QString DataOdierna();

// The technician list's items: each entry's name, qualification and register province
// joined by ",".
QStringList ElencoTecnici();
// The eleven fields of the first entry whose name (upper case) equals the part of `testo`
// before its first comma; nothing when `testo` has no comma (a name typed by hand) or no
// entry has that name. Fields missing from a short entry come back empty.
std::optional<QStringList> CercaTecnico(const QString& testo);
// Stores the technician's eleven fields: over the entry of that name, or as a new entry.
// False, with the reason shown, when a field holds the separator "§".
bool SalvaTecnico(const QStringList& campi);
