#pragma once
// Thematic classes: closed ranges [MINIMO, MASSIMO] of a measured value, each with a colour,
// kept in a class table of the current job, one file per kind of value and group of models:
// <job>_Q1.CLS / _Q2.CLS elevations of the base model / of the referred models, <job>_P.CLS
// slopes, <job>_S.CLS elevation differences, <job>_R.CLS cut or fill thicknesses. Rows have
// no key: their physical order is the order of the legend and of every scan.
//
// Here live the table's name, the generation of default classes (by range, by step, by
// number of divisions), the legend drawn into the drawing, and the settings of section
// "Legenda" + index of ZOV.ini. The editor (TFinClassi) is reached through ApriClassi.
// Slopes reach these routines as angles in radians.
#include "platform/ImpostazioniIni.h"

#include <QString>

#include <optional>
#include <vector>

// Kinds of value (`tipo`).
enum TipoClassi {
    ClassiQuota = 1,      // terrain elevation
    ClassiPendenza = 2,   // slope of the terrain faces
    ClassiDeltaQuota = 3, // elevation difference between two models
    ClassiSpessore = 4,   // thickness of cut or fill
};

struct ClasseTematica {
    double Minimo = 0, Massimo = 0;
    int Colore = 0;
};

// <jobs folder><job><suffix><index>.CLS of the current job.
QString CreaNomeFileClassi(int tipo, int indice);
// "Quota", "Pendenza", "Delta quota" or "Valore", translated.
QString NomeTipoClassi(int tipo);

// A slope in radians in the unit of index `unita`: 0 per 1, 1 per 10, 2 per 100, 3 per 1000
// (all from its tangent), 4 radians, 5 sexagesimal degrees, 6 centesimal degrees; any other
// index leaves it in radians.
double ConvertiPendenza(int unita, double angolo);

// The colour p per cent of the way from c0 to c1, channel by channel (red in the low byte),
// each rounded half to even. p is held within 0 ... 100 and each channel within 0 ... 255, so
// the result is always a colour and never a by-layer code.
int InterpolaColore(int c0, int c1, double p);
// Black becomes 1 and white 16777214: the editor keeps its ramp colours off the two values
// the drawing reads as "no colour".
int CorreggiColoreEstremo(int colore);

// The parameters the editor proposes for a range: the start of "Per passo", an integer below
// or at the minimum (lowered by 1 when negative or when the integer part lies above the
// minimum, so no value of the range is left out), and its step, a tenth of the range
// rounded down to a whole number, a tenth or a hundredth.
double InizioPredefinitoClassi(double minimo);
double PassoPredefinitoClassi(double minimo, double massimo);

// How the rows are made: kinds 1 to 3 by range, by step or by divisions; kind 4 by step
// or by divisions with the cut, transition and fill colours.
enum SuddivisioneClassi { PerRange = 0, PerPasso = 1, PerDivisioni = 2 };

struct ParametriClassi {
    int Tipo = ClassiQuota;
    int Suddivisione = PerDivisioni;
    double Minimo = 0, Massimo = 0; // the work range, in the unit of the kind
    // By range the two bounds; by step the start and the step; by divisions their number
    // in Parametro1.
    double Parametro1 = 0, Parametro2 = 0;
    // First (inner, initial, cut), transition and second (outer, final, fill) colour.
    int Colore1 = 65535, Colore2 = 16777215, Colore3 = 255;
    // Kind 4 by divisions: the transition zone, either order.
    double Zona1 = 0, Zona2 = 0;
};

// The rows of a generation, ascending, and the parameters as corrected on the way (a start
// above the maximum becomes the minimum, a step below 0.001 becomes 0.001, fewer than two
// divisions become two): the editor shows the corrections in its fields.
struct ClassiGenerate {
    std::vector<ClasseTematica> Righe;
    double Parametro1 = 0, Parametro2 = 0;
    bool TroppeRighe = false; // more than MassimoRigheClassi asked: nothing made
};
// A generation beyond this many rows is refused: a step typed too small for the range would
// otherwise fill memory and the table.
constexpr int MassimoRigheClassi = 100000;
// Nothing for an empty range or an unknown subdivision.
ClassiGenerate GeneraClassi(const ParametriClassi& p);

// Section "Legenda", "Legenda1" or "Legenda2" of ZOV.ini: the legend's options and the
// editor's last generation. Keys marked (k) in the file carry the kind's number.
struct ImpostazioniLegenda {
    bool UsaLegenda = true;
    bool DisPendenze = true;
    QString HTesti = QStringLiteral("1.8"); // millimetres at the drawing scale
    QString Titolo;                         // (k)
    int UnitaPendenze = 2;
    int Decimali = 3; // (k)
    bool Scomponi = true;
    QString TitPend;         // (k)
    QString Minimo, Massimo; // the transition zone, as typed
    int Divisioni = 10;
    int DivisionType = PerDivisioni;
    int DivisionSpess = 1; // 0 by step, 1 by divisions
    int ColSterro = 65535, ColPassaggio = 16777215, ColRiporto = 255;
};
QString SezioneLegenda(int indice);
// Whether a legend's classes are drawn each on a layer of its own, [Legenda] Scomponi.
extern const Impostazione<bool> ScomponiLegenda;
// The cut, transition and fill colours of the legend whose section is the part.
extern const Impostazione<int> ColoreSterroLegenda;
extern const Impostazione<int> ColorePassaggioLegenda;
extern const Impostazione<int> ColoreRiportoLegenda;
// `perEditore`: the editor's default title is "Legenda " + the kind's name, the legend's
// "Legenda". "Scomponi" is always read from section "Legenda", where the faces read it.
ImpostazioniLegenda LeggiImpostazioniLegenda(int tipo, int indice, bool perEditore);
// Writes every key but "DivisionType" for kind 4 and "DivisionSpess" for the others: only
// the subdivision the editor shows is stored, so a hidden group never overwrites the choice
// another kind sharing the section made. "Scomponi" goes to section "Legenda".
bool ScriviImpostazioniLegenda(int tipo, int indice, const ImpostazioniLegenda& i);

// The rows of a class table in physical order (deleted rows left out); nothing when the file
// is missing or does not open.
std::optional<std::vector<ClasseTematica>> LeggiClassi(const QString& file);
// The table's file exists or is created from STRUCT.INF [CLASSI]; false when it could not be
// (the user is told).
bool PreparaFileClassi(const QString& file);

// Copies a class table over `destinazione` through a temporary file beside it, so a failure
// leaves it as it was. With `controlla` only a table holding MINIMO, MASSIMO and COLORE is
// taken; anything else is refused and told. False when nothing was copied (the user told why).
bool CopiaClassi(const QString& sorgente, const QString& destinazione, bool controlla);

// Runs the class editor modally on the table of the kind and index, created when missing,
// with the range of valore1 and valore2 (slopes in radians); `nome` receives the table's
// file. An empty range is told ("Attenzione! Non è stata trovata nessuna diversità di ...")
// and the editor opens anyway.
void ApriClassi(int tipo, int indice, QString& nome, double valore1, double valore2);
// Fills the table with default classes, from the last settings of the editor, when it holds
// fewer than two rows; nothing for an empty range. `nome` receives the file name only when
// the table was filled.
void PreparaClassi(int tipo, int indice, QString& nome, double valore1, double valore2);

// A filled 3D face with the survey owner code and its sides P0-P1, ..., Pn-1-P0. Colour -1 puts
// everything by layer (head, fill, sides and their line type); any other colour is the face's
// own, with the sides' line type -2.
struct PuntoFaccia {
    double X, Y, Z;
};
void AggiungiFacciaRilievo(int layer, int colore, const PuntoFaccia* punti, int n);

// Draws the legend of the kind's classes with its top-left reference at (x0, y0): a framed
// strip of coloured boxes with the class bounds under them; for slopes also the graph of the
// two slopes of the inclined design plane that made model `campo` (none when it is not one).
// `scala` is the denominator of the text scale. Every entity carries the survey owner code.
// Without a class table: "ATTENZIONE: E' necessario impostare le classi!" and nothing drawn.
void DisegnaLegendaClassi(int tipo, int scala, int indice, double x0, double y0,
                          const QString& campo);
