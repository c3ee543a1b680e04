#pragma once
// The colour scheme of the survey drawings. Every survey drawing puts its entities on named
// layers with the colour by layer, so the colour of a kind of element is the colour of its
// layer: the scheme gives each of them a colour, kept in ZOV.ini twice, for a dark drawing
// background ([COLORE_LAYER_NERO]) and for a light one ([COLORE_LAYER_BIANCO]).
//
// The 108 keys are a group ("PQ" plan of points, "DTM" terrain model, "V" volumes, "SP" plan
// of sections, "S" sections, "F" sheet), two underscores, the element and a suffix n: 1
// colours the element's base layer and model 1, 2 to 4 the layers of the following models
// (named a prefix and the model's display name), which cycle through them. Colours are RGB
// integers in the Windows order (red in the low byte), written in decimal.
//
// Nothing is cached: every call reads ZOV.ini again. A missing file, section or key, or a
// value that is not a colour (not an integer from 0 to FFFFFF), reads as the key's default.
#include <QList>
#include <QString>

// The drawing kinds of ImpostaColoriLayer: which groups a drawing recolours. The sheet
// group is recoloured by every kind.
enum TipoDisegnoColori {
    ColoriDaNomeFile = -1, // the kind of the current drawing's file name
    ColoriTutti = 0,
    ColoriPianoQuotato = 1,       // plan of points
    ColoriModelloTerreno = 2,     // plan of points and terrain model
    ColoriVolumi = 3,             // plan of points and volumes
    ColoriPlanimetriaSezioni = 4, // plan of sections
    ColoriSezioni = 5,            // plan of sections and sections
    ColoriFoglio = 6,             // the sheet alone
};

// One element of the scheme, with its place in the dialog and its layers.
struct ElementoColore {
    int Pagina;                  // 0 "Piano quotato" ... 5 "Foglio"
    const char* Gruppo;          // key prefix: "PQ", "DTM", "V", "SP", "S", "F"
    const char* Nome;            // "PUNTO": the key is PQ__PUNTO1
    const char* Bottone;         // the button's name between group and suffix: BitBtnPQpunto1
    const char* Etichetta;       // the dialog's label
    int Suffissi;                // 1, or 4 when following models have colours of their own
    const char* LayerBase;       // the layer suffix 1 colours
    bool BaseSpuntata;           // only the first layer of that name, blanks around it ignored
    const char* PrefissoModello; // the per-model layers: prefix + display name; null: none
    // Defaults of suffix 1: what the dialog shows on a dark and on a light background, and
    // what the drawings get while ZOV.ini lacks the key.
    int DialogoScuro, DialogoChiaro, DisegnoScuro, DisegnoChiaro;
};

// The 42 elements in dialog order (pages, then elements), 108 keys in all.
const QList<ElementoColore>& ElementiColore();
// "PQ__PUNTO1"; "BitBtnPQpunto1".
QString ChiaveColore(const ElementoColore& elemento, int suffisso);
QString BottoneColore(const ElementoColore& elemento, int suffisso);
// The default of a key: for the dialog (`dialogo`) or for the drawings, on a dark or a
// light background.
int ColorePredefinito(const ElementoColore& elemento, int suffisso, bool dialogo, bool scuro);

// Whether a background colour counts as dark: black is, grey and white are not, and any
// other colour goes with the nearer of black and white.
bool SfondoScuro(int sfondo);
// The ZOV.ini section of the scheme for a background.
QString SezioneColori(int sfondo);
// The saved background preference, CAD.INI [SFONDO] Colore (0 when missing).
int SfondoPreferito();

// The 108 colours of the background's section in ElementiColore order (suffixes 1 to 4 of
// each element), a missing or invalid value giving the dialog's default.
QList<int> LeggiColoriDialogo(int sfondo);
// Writes the 108 colours (same order) into the background's section; the other section
// stays as it was. False when ZOV.ini could not be written (the user is told).
bool ScriviColoriDialogo(int sfondo, const QList<int>& colori);

// The colour of a per-model layer for model number k: 1 gives c1; from 2 to 70, 2, 5, 8 ...
// give c2, 3, 6, 9 ... c3 and 4, 7, 10 ... c4; any other k gives FFFF00 (aqua).
int ScegliColoreModello(int k, int c1, int c2, int c3, int c4);
// The drawing kind of a drawing file, by the start of its name (the folder never counts):
// "ND", "CT" 1; "TAV_CT", "TAV_ND", "FT", "FC", "GR", "TAV_FT", "TAV_GR" 2; "SRM", "SRC",
// "SRP", "SRS" 3; "SA" 4; "PS" 5; any other name 1. Letters count with their case.
int TipoDisegnoDaNomeFile(const QString& file);

// Applies the scheme to the layers of the current drawing for a drawing kind
// (TipoDisegnoColori), with the section of the current background (StatoCAD.ColoreSfondo)
// and the recolouring defaults, then regenerates the drawing with its display list rebuilt.
// The model number k of the per-model layers is ZOV.ini [DISEGNAPLANIMETRIA] UltimoStrato
// without its first five characters (0 when that is no integer); the models are those of
// the current job (none without a job). Only layers that exist change colour: none is
// created, no entity's own colour is touched, no message is shown, the drawing is not
// marked modified. Names shared by two groups end with the colour of the group applied
// later (points, terrain model, plan of sections, volumes, sections, sheet). Survey drawings
// call it after they have drawn; the job dialog with ColoriDaNomeFile after loading a job's
// drawing; the colour dialog after OK.
void ImpostaColoriLayer(int tipo);
