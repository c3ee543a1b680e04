#pragma once
// "PROGETTA SCARPATA": a slope built from a polyline of the drawing (the top edge of an
// embankment, say). The polyline is offset sideways by H and downwards by V, on the side the
// user picks, into a new 3D polyline; optionally the two edges go into the current job as
// points of a model, with the edges as boundary lines and the cross lines between the pairs
// of vertices as break lines, ready for the triangulation of that model.
// Steps: command 511 picks the polyline, 512 the side, then back to 511 for the next one.
// Settings: ZOV.ini [PROGETTA_SCARPATA].
#include <QString>
#include <vector>

constexpr int ComandoProgettaScarpata = 511;
constexpr int ComandoLatoScarpata = 512;

struct ImpostazioniProgettaScarpata {
    double Orizz = 0, Vert = 0, Pend = 0, Pend2 = 0;
    int Tipo = 0;       // 0 H and V, 1 slope and H, 2 slope and V
    int TipoPend = 0;   // 0 grads, 1 degrees, 2 ratio p/q, 3 percent, 4 pure number
    QString ComboQuota; // model column of the new points; empty none; "< Nuovo >" a new model
    int SalvaLinee = 0; // 0 none, 1 boundaries and break lines, 2 all break lines
};
ImpostazioniProgettaScarpata LeggiImpostazioniProgettaScarpata();
void ScriviImpostazioniProgettaScarpata(const ImpostazioniProgettaScarpata& impostazioni);

// H and V of the settings, the one the option derives taken from the slope. False when the
// slope makes the offset infinite or undefined (a tangent of 0, infinite or unknown).
bool CalcolaSpostamentiScarpata(const ImpostazioniProgettaScarpata& impostazioni, double& h,
                                double& v);

// The menu item: the dialog, then the steps with its H and V.
void ProgettaScarpataMenu();
// The steps after a confirmed dialog: the side step at once when entities are selected.
void AvviaProgettaScarpata(double h, double v);
void ProgettaScarpataEntitaMouseDown(int x, int y, int pulsante);
void ProgettaScarpataLatoMouseDown(int x, int y, int pulsante);

// Builds the slope of the first selected polyline towards the side point (world units).
void ProgettaScarpata(double x, double y);

// One vertex of the offset edge: its plan position and the source vertices it stands for
// (from `primo` to `ultimo`: more than one where a loop was cut away).
struct VerticeParallelo {
    double x = 0, y = 0;
    int primo = 0, ultimo = 0;
};
struct PuntoBordo {
    double x = 0, y = 0;
};
// The edge offset by h towards the side of the point (xl, yl) seen from the segment nearest
// to it, its joins on the meeting points of the offset lines and its loops cut away.
std::vector<VerticeParallelo> CalcolaVerticiParalleli(const std::vector<PuntoBordo>& sorgente,
                                                      double h, double xl, double yl);
// Its two steps: the offset segments joined, one vertex per source vertex; then the loops
// cut away (where a segment crosses a later one not next to it, its end moves to the
// crossing, the vertices up to the later segment's start go, and the scan starts again).
std::vector<VerticeParallelo> UnisciSegmentiParalleli(const std::vector<PuntoBordo>& sorgente,
                                                      double h, double xl, double yl);
void TagliaCappi(std::vector<VerticeParallelo>& q);
