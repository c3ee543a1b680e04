#pragma once
// The sheet of a survey plan: a frame at a margin around the drawn area, two title blocks
// with the job's technical and client data in its lower right corner, coordinate labels
// along the frame, a pattern of crosses and a grid of lines. Its settings are ZOV.ini
// [FOGLIO], edited in the dialog "Impostazioni foglio" (TFinFoglio) and read again by every
// drawing of a sheet. Coordinates are East and North in metres.
#include <QString>

#include <optional>

// ZOV.ini [FOGLIO]; a missing or unreadable key gives false or 0.
struct ImpostazioniFoglio {
    bool DatTec = false;  // the technical-data block
    bool DatStat = false; // the client-data block
    bool Squad = false;   // the frame
    double DistBordo = 0; // margin between the drawn extents and the frame
    double HTxPar = 0;    // label height and tick length; 0 none, below 0 automatic
    double EstPar = 0;    // spacing of the coordinate labels; 0 or below none
    double CrocePar = 0;  // spacing of the crosses
    double LineaPar = 0;  // spacing of the grid lines
};
ImpostazioniFoglio LeggiImpostazioniFoglio();

// A spacing that would add more entities than this to one part of the sheet (labels with
// their ticks, crosses, grid lines) adds nothing to it, and the user is told which.
constexpr int MassimoEntitaFoglio = 100000;

// Adds the sheet for the drawn extents to the current drawing, as the settings ask, then
// refreshes the layer list, zooms to all and regenerates. Every part goes on a layer of its
// own ("SQUADRATURA", "DATI_TEC", "DATI_STAT", "EST_PAR", "CROCE_PAR", "LINEA_PAR"),
// created white when missing, with colour and line type by layer and the survey status "*";
// nothing is recorded for undo. Labels, ticks, crosses and lines lie strictly inside the
// frame: every multiple of a spacing between its sides gets one, none lies on a side. The
// blocks show the current job's record of the jobs archive, with empty fields when the job
// has none. A job whose points table or jobs archive does not open is reported ("Attenzione:
// impossibile aprire il lavoro %s") and stops the sheet; what was added before stays. The
// view is refreshed on every path. The plan drawings call it after drawing, with the
// extents of their entities on visible layers.
void DisegnaFoglio(double maxE, double minE, double maxN, double minN);

// The texts of the dialog's controls, as the user typed them or picked them.
struct TestiFoglio {
    bool DatTec = false, DatStat = false, Squad = false;
    QString DistBordo, HTxPar, EstPar, CrocePar, LineaPar;
};
// The stored settings as the dialog shows them (numbers as stored, "0" when missing).
TestiFoglio LeggiTestiFoglio();
// The number a label-height text holds: its first word ("-1 (Automatica)" gives "-1").
QString TestoAltezzaTesti(const QString& testo);
// A spacing text without " (No)" and " m." (any case): "50 m." gives "50".
QString TestoParametro(const QString& testo);

// The fields of the dialog, in its order.
enum CampoFoglio { CampoDistBordo, CampoHTxPar, CampoEstPar, CampoCrocePar, CampoLineaPar };
// What OK stores: the label height and the spacings reduced to their numbers (written back
// into `testi`, so the dialog shows what is stored), then every setting into [FOGLIO]. True
// when stored. A text that is no number stores nothing at all: the user is told which
// field holds it, `errato` names it and the result is false; false too, after a message,
// when ZOV.ini could not be written.
bool SalvaTestiFoglio(TestiFoglio& testi, std::optional<CampoFoglio>& errato);

// What a survey drawing first does with the current drawing, as its dialog's "Nuovo disegno:"
// says: 0 a new drawing from the prototype mode `prototipo` (CreaNuovoDisegno), 1 kept as it
// is, 2 the job's survey drawings (owner code 42) removed. False when the user kept the old
// drawing at the save question of the new one: nothing changed.
bool PreparaDisegnoRilievo(int nuovoDisegno, int prototipo);
// After a survey drawing: frozen states copied to the entities, layer list and object counter
// refreshed, the drawing marked modified, the display list rebuilt and everything in view.
void MostraDisegnoRilievo();

// When the save of a survey drawing asks before overwriting an existing file.
enum class DomandaSovrascrittura {
    SeImpostata, // while ZOV.ini [Varie] SalvataggiAutomatici is on (the default)
    Sempre,
    Mai
};

// The survey drawings' automatic save: the drawing becomes <drawings folder><prefisso><nome>.dxf
// (`nome` empty: the job's name) and is saved. An existing file of that name is first asked
// about, as `domanda` says ("Il dxf %s esiste già! Sovrascriverlo?"): Yes overwrites it, No
// clears the drawing's name so that the save asks for one, Cancel saves nothing and leaves the
// drawing as it was in memory (false, the only case).
bool SalvaDisegnoRilievo(const QString& prefisso, const QString& nome = QString(),
                         DomandaSovrascrittura domanda = DomandaSovrascrittura::SeImpostata);

// Models laid side by side on a sheet ("Affianca"), in rows of `perRiga` (a value below 1
// counts as 1): each model's upper-left corner goes `distanza` right of the right-most side
// of the model before it; a new row starts at X = distanza, `distanza` below the lowest side
// of the row above. The first model's corner is (distanza, 0).
class AffiancaModelli {
  public:
    AffiancaModelli(double distanza, int perRiga);
    // Moves to the next model's place and returns its upper-left corner in `x`, `y`: the
    // in/out values the drawing passes take.
    void Prossimo(double& x, double& y);
    // The drawing pass returned `x` (right-most) and `y` (lowest) for the model just placed.
    void Disegnato(double x, double y);
    // The title of the model just placed, `altezza` high on the layer "TITOLI" (white), its
    // base half the spacing above the model's corner; survey owner code.
    void Titolo(const QString& testo, double altezza) const;

  private:
    double Distanza;
    int PerRiga;
    double X = 0, Y = 0;   // where the next model is measured from
    double X0 = 0, Y0 = 0; // the corner of the model just placed
    double Minimo = 0;     // the lowest Y of the row so far
    int NellaRiga = 0;
};
