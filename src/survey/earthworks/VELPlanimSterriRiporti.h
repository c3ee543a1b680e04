#pragma once
// Cut/fill plans: where, and how deep, the earth between two models of the current job must
// be cut or filled, drawn into the CAD drawing from the overlay of the two models (the
// difference is model 2 minus model 1: fill positive, cut negative). Modes:
//   1 by triangles: each overlay triangle a face coloured by its mean difference, numbered;
//   2 by classes: the triangles cut into the classes of the difference class table;
//   3 spot heights: the zero line, and at every point markers and texts of both elevations
//     and of their difference (section "TESTI-PLAN-DISLIVELLI" of ZOV.ini);
//   4 by thickness: as 2 with the thickness class table.
// Modes 1, 2 and 4 also write the difference at every overlay point. Every plan ends with
// the sheet frame, the configured layer colours and the drawing saved as
// <drawings folder>SRM_|SRC_|SRP_|SRS_<job>.dxf. Entities carry the survey owner code.
#include <QString>

#include <array>
#include <optional>
#include <vector>

// What the dialog "Planimetria sterri e riporti" chose. Colours are RGB integers, red in the
// low byte.
struct ScelteSterriRiporti {
    QString Strato1, Strato2; // display names
    int ColSterro = 65535, ColPassaggio = 16777215, ColRiporto = 255;
    int Scala = 2000; // text scale denominator
    QString HTesto = QStringLiteral("1.8");
    QString Rotazione; // the user's angle unit
    int Unita = 0;     // 0 metres ... 3 millimetres
    QString Decimali = QStringLiteral("3");
    int NuovoDisegno = 0; // 0 new drawing, 1 over the drawing, 2 survey entities removed
};

// The scales of the dialog's list, denominators.
inline constexpr std::array<int, 13> ScaleTestiSterriRiporti = {
    50, 100, 200, 250, 500, 1000, 1440, 1500, 2000, 2880, 4000, 5000, 10000};

// ZOV.ini [VOLUMI] and [Legenda] as the dialog shows them.
ScelteSterriRiporti LeggiScelteSterriRiporti();

// The smallest and largest vertex difference over the overlay triangles of the two models
// (display names) with all elevations known; both 0 when none. 0 done, 1 a model not found,
// 2 the same model twice, 3 the overlay failed; each failure after its message.
int CalcolaIntervalloDislivelli(const QString& strato1, const QString& strato2, double& minimo,
                                double& massimo);

// OK of the dialog of the mode: the choice checked (positions of the models in the lists, -1
// none; HTesto, Rotazione and Decimali as numbers) and stored; modes 2 and 4 prepare the class
// table for the range. The message that refused it, translated, or nothing.
std::optional<QString> AccettaSterriRiporti(int modo, const ScelteSterriRiporti& s, int indice1,
                                            int indice2);

// Results: 0 drawn, 1 cancelled, 2 model 1 not found, 3 model 2 not found or (mode 2) no
// class table, 4 (mode 4) no class table, or the overlay failed, 5 the new drawing refused,
// 6 a text parameter that is no number (nothing drawn).
int EseguiPlanimSterriRiporti(int modo, const ScelteSterriRiporti& s);
// The dialog, then the plan. Menu "PLANIMETRIA ..." items, commands 2611 to 2613.
int DisegnaPlanimSterriRiporti(int modo);

// The mode-1 colour of a triangle of mean difference `media`, between the zero-line colour
// and the cut (or fill) colour in proportion to the deepest cut `minimo` (highest fill
// `massimo`).
int ColoreMediaTriangolo(double media, double minimo, double massimo, int sterro, int passaggio,
                         int riporto);
