#pragma once
// Slope hatching: the tick marks of an embankment or a cut, drawn as lines along a first
// polyline by a repeating pattern of rows (relative length, spacing, angle from the
// polyline), either of constant length or reaching towards a second polyline, then
// optionally shortened where they cross each other or the first polyline.
// - "&DISEGNA SCARPATE..." (command 900): the dialog, then one pick (constant length) or two
//   (between two curves);
// - "&SELEZIONA SCARPATE" (command 910): one pick selects every tick of the slope it hits.
// The ticks of one run are lines with status 'S' sharing one new group number.
#include <QString>
#include <vector>

constexpr int ComandoDisegnaScarpate = 900;
constexpr int ComandoSelezionaScarpate = 910;

// One row of a pattern: relative length, relative spacing to the next tick, angle in
// radians counter-clockwise from the direction of the segment that carries the tick.
struct TrattoScarpata {
    double lunghezza = 0;
    double distanza = 0;
    double angolo = 0;
};

// What the dialog hands to the command for one run.
struct ImpostazioniScarpata {
    std::vector<TrattoScarpata> tratti;
    int tipo = 0;                // 0 constant length, 1 between two curves
    double fattoreLunghezza = 1; // metres per unit of length (constant length only)
    double fattoreDistanza = 1;  // metres per unit of spacing
    QString layer = QStringLiteral("SCARPATE");
    bool ottimizza = true;
};

// The smallest factor or spacing accepted: a walk along the polyline must advance.
constexpr double FattoreMinimoScarpata = 1e-7;

// Results of CreaScarpata.
enum EsitoScarpata {
    ScarpataFatta = 0,
    ScarpataSenzaPrimaPolilinea = 1,
    ScarpataPrimaPolilineaCorta = 2,
    ScarpataSenzaSecondaPolilinea = 3,
    ScarpataSecondaPolilineaCorta = 4,
    ScarpataSenzaTrattiParalleli = 5,
    ScarpataPassoNullo = 6, // a spacing times its factor below FattoreMinimoScarpata
};

// Starts command 900 after the dialog; nothing changes when the dialog is cancelled.
void DisegnaScarpate();
// Steps of 900: clicks (pixel; 0 left, 1 right) and keys (13 Enter with a typed point, 27 Esc).
void DisegnaScarpateMouseDown(int x, int y, int pulsante);
void DisegnaScarpateKeyDown(int tasto, const QString& rigaComando);

// Draws the ticks along the polyline whose head carries selection mark `marcaA` (tipo 0),
// or between it and the one marked `marcaB` (tipo 1), on the settings' layer, logged for
// undo under `idOperazione` and `codice`. Every result other than ScarpataFatta is told in
// the message list and adds nothing. The pattern rows are consumed on success. The
// selection is cleared and the drawing regenerated whatever the result.
int CreaScarpata(int tipo, int marcaA, int marcaB, ImpostazioniScarpata& impostazioni, int codice,
                 int idOperazione);

// Command 910 and its steps.
void SelezionaScarpate();
void SelezionaScarpateMouseDown(int x, int y, int pulsante);
void SelezionaScarpateKeyDown(int tasto, const QString& rigaComando);

// One tick while it is made and cleaned: x1 <= x2; `base` 1 or 2 names the end on the first
// polyline.
struct LineaScarpata {
    double x1 = 0, y1 = 0, z1 = 0, x2 = 0, y2 = 0, z2 = 0;
    int base = 1;
    int incroci = 0;
    double xTaglio = 0, yTaglio = 0;
    double distanzaTaglio = 0;
};

struct PuntoScarpata {
    double x = 0, y = 0, z = 0;
};

// The widget-free steps of CreaScarpata, on plain vertex lists: the ticks along A, of
// constant length or towards B (B empty for constant length), and one clean-up pass, which
// returns false when it found no crossing left (the last pass). ScarpataSenzaTrattiParalleli
// when A and B have no nearly parallel pair of segments. `avanzamento`, when given, is told
// the progress positions.
int GeneraTicksScarpata(const std::vector<PuntoScarpata>& a, const std::vector<PuntoScarpata>& b,
                        const ImpostazioniScarpata& impostazioni, std::vector<LineaScarpata>& ticks,
                        void (*avanzamento)(int) = nullptr);
bool PassoPuliziaScarpata(const std::vector<PuntoScarpata>& a, std::vector<LineaScarpata>& ticks,
                          void (*avanzamento)(int) = nullptr);
