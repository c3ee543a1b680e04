#pragma once
// Message list, view transform, angle conventions and the typed points of the drawing engine.
#include <QColor>
#include <QString>
#include <QStringList>
#include <stdexcept>

// Adds the text as a new last line of the message list; texts arrive translated.
void ScriviMessaggio(const QString& testo);
// Replaces the last line by (last line trimmed) + " " + (text trimmed).
void AccodaMessaggio(const QString& testo);

// World to pixel of the current target: rounded once, halves to the even neighbour; rows
// grow downwards and world Y = view origin Y falls on the bottom row. Values beyond the
// 32-bit range saturate.
int ConvertiXSchermo(double x);
int ConvertiYSchermo(double y);
// The pointer's coordinates as the status bar shows them: CAD.INI [COORDINATE] Formato
// (two real conversions) filled with east and north, or north and east with Tipo 1. A
// format that is not two real conversions is not used: the default of the precision is.
QString TestoCoordinate(double est, double nord);
// The two values in a coordinate format of that kind, or in the default of `decimali` when
// the format is not two real conversions.
QString TestoCoppiaCoordinate(const QString& formato, int decimali, double primo, double secondo);

// World X of a pixel column and world Y of a pixel row of the current target.
double ConvertiXMondo(int colonna);
double ConvertiYMondo(int riga);

// A colour of the engine (Windows RGB: red in the low byte) as a Qt colour, and as an opaque
// pixel value, which costs no QColor where pixels are written one by one.
QColor ColoreQt(int rgb);
QRgb PixelQt(int rgb);

// Internal angle of the direction from point 1 to point 2: radians in [0, 2*pi],
// counter-clockwise from east; coincident points give 0.
double CalcolaAngoloDirezione(double x1, double y1, double x2, double y2);
// Bearing of point 2 seen from point 1: radians in [0, 2*pi), clockwise from north.
double CalcolaAzimut(double x1, double y1, double x2, double y2);

// Angle conversions by the unit, zero direction and sense settings: modo 0 turns a user
// angle into an internal one, modo 1 an internal angle into a user one; any other modo
// returns the value unchanged.
constexpr int AngoloUtenteAInterno = 0;
constexpr int AngoloInternoAUtente = 1;
double ConvertiAngolo(int modo, double valore);
// The sign that follows an angle in the user's unit: " g." for gon, "°" for degrees, " rad"
// for radians; empty for a unit that is none of them.
QString SiglaUnitaAngoli();
// The rotation of a text that reads across the sheet, in the user's angle unit and convention,
// as a rotation box proposes it where the settings hold none: "0" in radians counter-clockwise
// from East, "100" in grads clockwise from North.
QString TestoRotazioneOrizzontale();

// Prints a point as "(E,N,Q)", or "(N,E,Q)" when the coordinate order is north first.
void ScriviCoordinate(double e, double n, double q);

// The largest coordinate, in absolute value, that a drawing holds: beyond it the view and
// the drawing file lose the precision a survey needs.
constexpr double CoordinataMassima = 1e10;

// A typed point is "e,n[,q]" or "n,e[,q]" by the coordinate order, "." as decimal
// separator. An empty or non-numeric field, or one beyond CoordinataMassima, throws
// ErroreConversione; callers catch it and print their own message.
class ErroreConversione : public std::runtime_error {
  public:
    explicit ErroreConversione(const QString& campo);
};
double LeggiEstDaTesto(const QString& testo);
double LeggiNordDaTesto(const QString& testo);
// The default elevation when the third field is empty.
double LeggiQuotaDaTesto(const QString& testo);
// All three at once; false, with the outputs untouched, when a field does not convert or
// a fourth value follows. The caller prints the message ("Punto non valido - Reinserirlo").
bool LeggiPuntoDaTesto(const QString& testo, double& e, double& n, double& q);
