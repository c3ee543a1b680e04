#pragma once
// The user coordinate system: conversions between world and user coordinates. Direction 0
// goes from world to user, 1 from user to world; any other direction, or the system off,
// returns the input unchanged. Also its icon on the drawing image and the values its
// dialog takes.
#include <QString>
#include <QStringList>

class Tela;

constexpr int UcsDaMondo = 0;
constexpr int UcsAMondo = 1;

double TrasformaXUcs(int direzione, double x, double y);
double TrasformaYUcs(int direzione, double x, double y);
double TrasformaQuotaUcs(int direzione, double z);
// An angle in the user's unit, zero direction and sense, from world to user system or back,
// in [0, one turn) of that unit: through internal radians, so that the typed and the shown
// angles agree whatever the angle settings.
double TrasformaAngoloUcs(int direzione, double angolo);
double TrasformaAngoloRadiantiUcs(int direzione, double angolo);
double ScalaLunghezzaXUcs(int direzione, double lunghezza);
double ScalaLunghezzaYUcs(int direzione, double lunghezza);
// The plan distance between two world points as the user system measures it.
double DistanzaPianaUcs(double x1, double y1, double x2, double y2);

// The elevation of a picked point: [QUOTA] Default, plus the origin elevation of the user
// system while it is on.
double QuotaPredefinitaPunto();

// Writes `testo` with its top-left corner at pixel (x, y), turned `angolo` whole degrees
// counter-clockwise about that corner, in Arial of 10 points and the target's font colour.
void ScriviTestoRuotato(Tela& tela, int angolo, int x, int y, const QString& testo);

// The icon of the user system at its origin: its X and Y axes, ten user units long, labelled
// "x" and "y". Drawn in the inverse of the background while the system is on, in the
// background itself while it is off, which takes an icon drawn before away. Nothing on a
// view without a positive scale.
void DisegnaIconaUcs();

// The direction that a picked reference gives the user system's X axis, in the user's angle
// unit and convention: of the first selected head (mark 1) of a line, the line from its first
// point to its second; of a polyline, its segment nearest the pick (x, y) (world units),
// from its first vertex to its second, the closing side of a closed polyline included.
// -1 when the selection holds neither.
double AngoloRiferimentoUcs(double x, double y);

// The seven values of the user system as the dialog gives them.
struct ValoriUcs {
    double OrigineX = 0, OrigineY = 0, OrigineZ = 0, Rotazione = 0;
    double ScalaX = 1, ScalaY = 1, ScalaZ = 1;
};
// The fields in the order the dialog checks them.
enum CampoUcs {
    CampoOrigineX,
    CampoOrigineY,
    CampoOrigineZ,
    CampoRotazione,
    CampoScalaX,
    CampoScalaY,
    CampoScalaZ,
    NumeroCampiUcs
};
// Reads the dialog's texts (one per field, in CampoUcs order). A rotation of exactly 400
// is rewritten "0" in `testi`. False at the first field that fails, with that field and
// the message to show ("Valore non valido", "Inserire un valore compreso tra 0 e 400",
// "Inserire un valore maggiore di 0"); `valori` is then left as it was.
bool LeggiValoriUcs(QStringList& testi, ValoriUcs& valori, int& campo, QString& messaggio);
// The current values, and the values made current and written to CAD.INI [UCS].
ValoriUcs ValoriUcsCorrenti();
void ImpostaValoriUcs(const ValoriUcs& valori);
