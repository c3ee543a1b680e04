#pragma once
// Design planes: a new elevation model of the current job over the plan of a base model,
// every point known in the base model, every triangle of it and its boundary and break lines
// repeated at the elevation of a plane. Four planes: horizontal at an elevation; inclined
// through the base model's barycentre, through a named point raised by a height difference,
// each with two slopes (metres per metre, positive rising towards East or North); through
// three named points. The volume engine then measures cut and fill against the base model.
//
// Everything is checked and computed before any table changes; the points table with the new
// column, the triangles, the lines and the model-info row are then written together
// (TransazioneLavoro), so a refusal or a failure leaves the job as it was.
#include <QString>

// Results of CreaPianoOrizzontale and CreaPianoInclinato.
enum EsitoPianoProgetto {
    PianoCreato = 0,
    PianoAnnullato = 1,                   // the dialog was cancelled
    PianoSenzaTriangoli = 2,              // the triangle table did not open
    PianoTriangoliVuoti = 3,              // no triangle at all; horizontal: the lines did not open
    PianoInfoInaccessibile = 4,           // horizontal: the model-info table did not open
    PianoQuotaSconosciuta = 5,            // a base triangle has a vertex at 999999.999
    PianoNonScritto = 6,                  // the new model could not be added or written
    PianoPuntiInaccessibili = 7,          // the points table did not open
    PianoPuntoNonTrovato = 8,             // through a point: no point of that name
    PianoPuntoANonTrovato = 9,            // through three points: A, B, C not found
    PianoPuntoBNonTrovato = 10,           //
    PianoPuntoCNonTrovato = 11,           //
    PianoLineeInaccessibili = 12,         // inclined: the lines table did not open
    PianoPuntiAllineati = 13,             // the three points give no plane
    PianoInfoInclinatoInaccessibile = 15, // inclined: the model-info table did not open
    PianoSenzaModelloBase = 16,           // the base model is not a column of the points table
};

// numero below 1: the dialog, then the plane at "QuotaProg" over the model "Quota" of ZOV.ini
// [VOLUMI], as a new model at the first free number. numero 1 or more (the automatic plane of
// the design surfaces): no dialog, the job's first model at "QuotaPunto" (the balancing
// elevation), with the description "Compenso orizzontale"; it takes the place of model
// QUOTA<numero> only when an earlier automatic plane made it, otherwise it is added at the
// first free number and the message list says so.
int CreaPianoOrizzontale(int numero);
// tipo 1 barycentre ("QuotaPunto", "PendEst", "PendNord"), 2 point ("NomePunto",
// "Dislivello", "PendEst", "PendNord"), 3 three points ("PuntoA", "PuntoB", "PuntoC"). Points
// are found by their exact name and must have an elevation in the base model. numero as
// above; the automatic plane is kind 1 over the job's first model, "Minor lavoro".
int CreaPianoInclinato(int numero, int tipo);

// Gives the design-surface commands the two standard design models: when the job has fewer
// than `modelliNecessari` models (always with 0), triangulates all models if the job has no
// triangles, computes the balancing elevation and inclination silently and, when the job's
// first model got them, adds the automatic horizontal plane (`orizzontale`) and the automatic
// inclined plane of kind `tipoInclinato` (`inclinato`).
void PreparaModelliProgetto(int orizzontale, int inclinato, int tipoInclinato,
                            int modelliNecessari);
