#pragma once
// Operation 955 builds one section (a profile) from polylines of the drawing: the vertices
// of the axis polylines selected first become the section's points with their elevations as
// model 1; each later pass over selected "lateral" polylines adds a model column whose value
// at every point is the elevation of the nearest selected lateral vertex in space (the first
// in drawing order among equally near ones), optionally only within a maximum distance. The
// axis polylines go to layer "ASSE", the lateral ones to "LATERALI". The section is a new
// free section of the job or an existing one, rebuilt; the register is not changed. A pass
// with no lateral vertex selected leaves the new model unknown.
#include <QString>

constexpr int ComandoProfiloMultiplo = 955;

// ZOV.ini [PAR_PROFILO_MULTIPLO] and the dialog's choice.
struct SceltaProfiloMultiplo {
    QString Sezione; // the section's name (without folder and extension)
    bool ControllaDist = false;
    double MaxDist = 0;
    int TipoSez = 0; // 0 new section, 1 existing section
};
SceltaProfiloMultiplo LeggiImpostazioniProfiloMultiplo();
void ScriviImpostazioniProfiloMultiplo(const SceltaProfiloMultiplo& scelta);

// "&IMPORTA PROFILO MULTIPLO...": the dialog, then operation 955 waiting for the axis
// polyline. True when the dialog was cancelled.
bool ImportaProfiloMultiplo();
// One pass on the current selection: the first builds the section from the axis, the later
// ones add a model each. True when the section table could not be opened ("Attenzione!
// Impossibile accedere all'archivio delle sezioni").
bool GeneraProfiloMultiplo();

// Operation 955's steps: picks and windows select polylines; Enter or Space runs a pass on
// the selection and goes on; the right button runs a pass and ends; Esc ends.
void ImportaProfiloMultiploMouseDown(int x, int y, int pulsante);
void ImportaProfiloMultiploKeyDown(int tasto, const QString& rigaComando);
