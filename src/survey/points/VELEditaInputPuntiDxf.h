#pragma once
// The imports of points from a DXF file (Tags 60 to 75) and from the drawing in memory
// (Tags 80 to 92, and 108 for the hidden import after a plan was rotated): the DXF and
// drawing pages of the points editor without their widgets.
//
// The DXF import reads the file's entities of the variant's kinds, cuts their coordinates to
// three decimals and places the points into one model, chosen or new. The drawing import
// rebuilds the job's points from the drawing: every point and model is dropped and one model
// is made for each layer that carries entities of the variant. Either import takes a
// snapshot of the job when it starts; when it fails, the job is put back as it was then (the
// edits made in the editor before stay). A text that is no number, or an element of the file
// with a value that is no number or a point without its X or Y, is skipped and listed, and the
// reading goes on (VELResocontoImportazione.h). A point left without elevation (a 2D point
// with no elevation text) and a note longer than the note column (a block's name) are counted
// and listed.
#include "platform/ImpostazioniIni.h"
#include "survey/points/VELResocontoImportazione.h"

#include <QString>
#include <QStringList>

class Tabella;

struct RichiestaInputEntita {
    int Tag = 60;
    QString Cartella;          // DXF: the folder, ending with "/"
    QString File;              // DXF: the file name in it
    bool CancellaDati = false; // DXF: "Cancella i dati esistenti"
    QString Strato;            // DXF: the display name of an existing model; empty: new
    bool ImportaLayer = false; // "Importa layer in descrizione"
    QString MaxDistTesto = QStringLiteral("1");
    QString MaxDistCont = QStringLiteral("0.001"); // the points' tolerance for the faces
    bool Sovrascrivi = false;                      // DXF: lines or triangles "Sovrascrivi"
    bool PuntoSenzaNum = false;
    bool EliminaDoppi = true; // DXF
    int Ambito = 1;           // drawing: 0 every entity, 1 thawed, 2 selected
    bool AggDBInfo = true;
};

// The choices an import keeps for the next one: ZOV.ini [INPUTDXF] for a file, [INPUTGRAFICA]
// for the drawing. The distances live in [DISTANZE], shared with the other imports: the lines'
// distance is the points' one for the faces.
extern const GruppoImpostazioni<RichiestaInputEntita> ImpostazioniInputDxf;
extern const GruppoImpostazioni<RichiestaInputEntita> ImpostazioniInputGrafica;
void LeggiDistanzeInput(bool facce, RichiestaInputEntita& richiesta);

struct RisultatoInputEntita {
    bool Modificato = false; // the job's tables changed (and stayed changed)
    // The elements read, the points placed, the elements refused.
    ResocontoImportazione Resoconto{ResocontoImportazione::Unita::Elementi};
    int Linee = 0, Triangoli = 0;
};

// The DXF import into the open points table, with its checks, questions, wait window,
// settings written to [INPUTDXF] and [DISTANZE], the points check and its list, and the
// model-info row.
RisultatoInputEntita ImportaFileDxf(Tabella& punti, const RichiestaInputEntita& richiesta);
// The drawing import. For Tags 80 to 92 the question that all points, triangles and lines
// will be lost comes first (No: nothing changes, no setting written); Tag 108 asks nothing
// and takes its settings from [INPUTGRAFICANASC].
RisultatoInputEntita ImportaGrafica(Tabella& punti, const RichiestaInputEntita& richiesta);

// The drawing import with Tag 80 + `variante` on the current job without any window: the
// points table is opened for it and closed after. True on failure.
bool ImportaPuntiGraficaDiretto(int variante);

// The settings of the hidden import, [INPUTGRAFICANASC] of ZOV.ini.
RichiestaInputEntita LeggiRichiestaGraficaNascosta();
