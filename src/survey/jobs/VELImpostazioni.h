#pragma once
// The job manager's settings without their window: the order of the job list, the
// automatic loading of a job's drawing, the save prompt, the bitmap in print headers, the
// copy of general data to new jobs (ZOV.ini [Varie]) and the number of decimals of areas,
// which lives in the table definitions of STRUCT.INF and reaches the current job's
// model-info and triangles tables at once.
#include <QString>

struct ImpostazioniGestioneLavori {
    bool AggDis = true;               // [Varie] Aggdis
    int ModoOrdinaLav = 0;            // [Varie] ModoOrdinaLav, 0..6
    int TipoOrd = 0;                  // [Varie] TipoOrd, 0 ascending, 1 descending
    bool CarBmpStampe = false;        // [Varie] CarBmpStampe
    bool CopiaDatiGen = false;        // [Varie] CopiaDatiGen
    bool SalvataggiAutomatici = true; // [Varie] SalvataggiAutomatici
    // The decimals of the area fields as STRUCT.INF [INFO] C8 gives them ("0".."9"), empty
    // when that part is not one digit.
    QString DecimaliAree;
};

// What the settings dialog shows.
ImpostazioniGestioneLavori LeggiImpostazioniGestioneLavori();
// Writes the six [Varie] keys and sets the job globals they drive; with decimals "0".."9"
// rewrites the seven area keys of STRUCT.INF ([INFO] C8 C9, [TRIANGOLI] C14..C18), each
// as its first three comma-separated parts as read followed by "," and the decimals. Any
// other choice leaves STRUCT.INF untouched: a blank fourth part would break every table
// made afterwards. Then the current job's two tables follow the definitions.
void SalvaImpostazioni(const ImpostazioniGestioneLavori& impostazioni);

// The area keys of STRUCT.INF the decimals choice rewrites, with the value each is read as
// when missing.
struct ChiaveAree {
    const char* Sezione;
    const char* Chiave;
    const char* Predefinito;
};
inline constexpr ChiaveAree ChiaviAree[] = {
    {"INFO", "C8", "A_PIANA, N, 20, 6"},     {"INFO", "C9", "A_INCL, N, 20, 6"},
    {"TRIANGOLI", "C14", "AREA, N, 20, 6"},  {"TRIANGOLI", "C15", "AREA_INCL, N, 20, 6"},
    {"TRIANGOLI", "C16", "AREA1, N, 20, 6"}, {"TRIANGOLI", "C17", "AREA2, N, 20, 6"},
    {"TRIANGOLI", "C18", "AREA3, N, 20, 6"},
};

// Bring the current job's model-info table <job>.vef to STRUCT.INF [INFO], and its
// triangles table <job>.vet to [TRIANGOLI], keeping the records. A table whose fields
// already match its definition is not touched at all. The work table is made in the
// temporary folder; the job's table is replaced only by a complete copy, and a failure
// keeps it as it was and tells the user. Nothing when there is no current job or its
// points table is missing.
void AggiornaTabellaInfoLavoro();
void AggiornaTabellaTriangoliLavoro();
