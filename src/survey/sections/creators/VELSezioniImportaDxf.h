#pragma once
// Section import from DXF: the polylines of the layers SZ_... of a DXF file, or those selected
// in the drawing, become the profiles of one existing section, polyline t in the t-th model
// column (columns are added when the section has fewer). In 2D a vertex is (progressive
// distance, elevation); in 3D (east, north, elevation), its distance the plan length along its
// polyline. Vertices of different polylines closer than the tolerance share a row.
#include <QString>

struct ScelteImportaSezione {
    int Dimensione = 2; // 2 or 3
    QString Sezione;    // name without extension, in the jobs folder
    bool DaDisegno = false;
    QString NomeDxf;
    double MaxDistPunti = 0.01;
};

// [SEZIONI_IMPORTA] NomeSez, NomeDxf, TipoEntita; [DISTANZE] MaxDistPunti.
ScelteImportaSezione LeggiScelteImportaSezione(int dimensione);
void ScriviScelteImportaSezione(const ScelteImportaSezione& scelte);

// 0 done, 1 cancelled, 2 waiting, 3 section not openable, 4 DXF not readable or no
// polylines, 5 no model column could be added. Empty names show the dialog. The section is
// rewritten only once the polylines are read and its columns made: every failure leaves it
// as it was.
int ImportaSezioneDxf(int dimensione, const QString& sezione, const QString& fileDxf);
// The return button's codes that enter the 2D and the 3D import again; their entries are
// registered at start-up.
constexpr int RitornoImportaSezione2D = 4;
constexpr int RitornoImportaSezione3D = 5;
void RegistraRitornoImportaSezione();
int EseguiImportaSezioneDxf(const ScelteImportaSezione& scelte);
