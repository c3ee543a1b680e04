#pragma once
// The user coordinate system: conversions between world and user coordinates. Direction 0
// goes from world to user, 1 from user to world; any other direction, or the system off,
// returns the input unchanged.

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

// The elevation of a picked point: [QUOTA] Default, plus the origin elevation of the user
// system while it is on.
double QuotaPredefinitaPunto();
