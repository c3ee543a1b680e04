#pragma once
// Geodetic conversions between geocentric coordinates (X, Y, Z), geodetic coordinates
// (latitude, longitude, ellipsoidal height) and plane grid coordinates (East, North). A
// caller fills the public fields of a Datum, sets the conversion kind and calls one
// conversion, then reads the results. Angles are radians, lengths metres. No conversion
// reports an error: a division by a value near zero yields 0, and a kind a conversion does
// not serve leaves its outputs as they were.
//
// Conversion kinds (Tipo):
//   0        geodetic to UTM on WGS84, the zone of the first point converted by this object,
//            relative to (OrigineEst, OrigineNord); the object is meant for a series of points
//   1        geodetic to Gauss-Boaga on International 1924, longitudes from Monte Mario
//   2        the same on WGS84, longitudes from Greenwich
//   3        geodetic to UTM on International 1924 in the zone given in Fuso
//   4, 5, 6  geodetic to UTM on WGS84 in zone Fuso (callers use 4 north of the equator, 5
//            south of it), false northing 10 000 000 when EmisferoSud is 1
//   100      geocentric to geodetic on WGS84; 101, 102 on International 1924
//   200      geodetic to geocentric on WGS84; 201, 202 on International 1924
//   300      Gauss-Boaga to geodetic on International 1924 about MeridianoCentrale
//   301      UTM to geodetic on International 1924; 302 on WGS84
// For the Gauss-Boaga kinds Fuso 1 is the west zone (central meridian 9° E, false easting
// 1 500 000) and any other value the east zone (15° E, 2 520 000).
//
// Within 3° of a zone's central meridian the projections agree with PROJ to a millimetre;
// kinds 300 and 301 return the point their forward series (kinds 1 and 3) projects onto
// (East and North within 0.01 mm). Longitudes come out in [-180°, 180°) and zone numbers
// count round the globe (zone 61 is zone 1, 0 is 60); a pole is at ±90°.
#include <array>
#include <cstdint>

class Datum {
  public:
    // Every numeric field 0, PrimoUso true, Fuso -1.
    Datum() = default;

    int32_t Tipo = 0; // conversion kind
    // The ellipsoid: its code (3 WGS84) and its constants, loaded by ImpostaEllissoide.
    int32_t Ellissoide = 0;
    double SemiasseMaggiore = 0;
    double SemiasseMinore = 0;
    double Schiacciamento = 0;
    double Eccentricita2 = 0;        // e²
    double Eccentricita2Seconda = 0; // e'²
    // The projection constants, fixed by the kind of each plane conversion.
    int32_t TipoProiezione = 0; // 0 none yet, 4 transverse Mercator
    double FalsoEst = 0;
    double FalsoNord = 0;
    double FattoreScala = 0;
    double LatitudineOrigine = 0;
    double MeridianoCentrale = 0;
    bool PrimoUso = true;                   // kind 0 has not fixed its zone yet
    int32_t Fuso = -1;                      // UTM zone; Gauss-Boaga: 1 west zone, else east zone
    int32_t ProiezionePronta = 0;           // 1 once projection constants are set (never reset)
    double OrigineEst = 0, OrigineNord = 0; // local origin taken off the results of kind 0
    int32_t EmisferoSud = 0;                // 1: southern hemisphere (false northing 10 000 000)
    // Side of Greenwich of the zone's meridian for the grid reading: 1 west, 0 east, -1 from
    // the zone number (west for zones 1 to 30).
    int32_t LongitudineOvest = 0;
    double Latitudine = 0, Longitudine = 0;
    double Est = 0, Nord = 0;
    double Quota = 0; // ellipsoidal height
    double X = 0, Y = 0, Z = 0;

    // Loads the constants of the ellipsoid code: 0 and 1 International 1924, 2 Bessel 1841,
    // 3 WGS84, 4 Airy 1830. A negative code keeps the constants already in the fields while
    // they are plausible (a >= 1000 and f, e², e'² >= 0.00001), otherwise it becomes 0 and
    // International 1924 is loaded. Codes above 4 change nothing.
    void ImpostaEllissoide();
    // Kinds 100 to 102: X, Y, Z to Latitudine, Longitudine, Quota.
    void ConvertiGeocentricheInGeografiche();
    // Kinds 200 to 202: Latitudine, Longitudine, Quota to X, Y, Z.
    void ConvertiGeograficheInGeocentriche();
    // Kinds 0 to 6: Latitudine, Longitudine to Est, Nord; the projection constants (and for
    // kind 0 the zone) stay in the object. Another kind projects again with the constants a
    // previous conversion left, and on a fresh object computes nothing.
    void ConvertiGeograficheInPiane();
    // Kinds 300 to 302: Est, Nord to Latitudine, Longitudine (FalsoEst and MeridianoCentrale
    // keep the values used). Kind 300 takes the central meridian already in the object.
    void ConvertiPianeInGeografiche();
    // The transverse Mercator series with the ellipsoid and projection constants in force.
    void ProiettaTrasversaMercatore();
    // Moves Latitudine and Longitudine, a start within a few centimetres, to the point that the
    // series above projects onto (est, nord) within 0.01 mm.
    void InvertiSerie(double est, double nord);

    // The UTM zone (1 to 60) of a longitude: zones count 6° wide eastward from 180° W, 180° E
    // being 180° W; a longitude on a zone's western meridian west of Greenwich belongs to the
    // zone west of it.
    static int32_t CalcolaFusoUTM(double longitudine);
};

// The central meridian of a UTM zone, 6·zone − 183°, in radians: negative west of Greenwich
// (zone 30 is at -3°, zone 1 at -177°), positive from zone 31 on.
double MeridianoCentraleFuso(int32_t fuso);

// WGS84 geocentric coordinates to UTM East, North and ellipsoidal height. A negative `fuso`
// becomes the zone of the point's longitude, a negative `emisferoSud` its hemisphere (0 north
// of the equator, 1 on it or south of it), both written back: a series of points passes the same
// two variables on, so that every point after the first is in the first one's zone and hemisphere
// and points a few metres apart across the equator stay a few metres apart. In the southern
// hemisphere North counts from the false northing 10 000 000. Always true.
bool GeocentricheInUTM(double x, double y, double z, int32_t& fuso, int32_t& emisferoSud,
                       double& est, double& nord, double& quota);
// WGS84 latitude and longitude (radians) to UTM East and North, as GeocentricheInUTM; the
// height is not converted. Always true.
bool GeograficheInUTM(double latitudine, double longitudine, int32_t& fuso, int32_t& emisferoSud,
                      double& est, double& nord);
// UTM East and North of the northern hemisphere in `fuso` to WGS84 latitude and longitude
// (radians). Always true.
bool UTMInGeografiche(int32_t fuso, double est, double nord, double& latitudine,
                      double& longitudine);
// A WGS84 geocentric baseline (dX, dY, dZ) from the base (X0, Y0, Z0): its East and North
// components in the horizon of the base, and the difference of the ellipsoidal heights of its
// ends (not the vertical component).
void CalcolaComponentiLocali(double x0, double y0, double z0, double dx, double dy, double dz,
                             double& dEst, double& dNord, double& dQuota);

// The difference `a` − `da` of two longitudes in degrees, the short way round the globe:
// within [-180, 180), so that two points either side of the 180th meridian are close.
double DifferenzaLongitudini(double a, double da);

// The mean of positions (latitude and longitude in degrees, ellipsoidal height) taken as the
// first one plus the mean of the differences from it, so that positions that differ only in
// their last digits keep them. Longitudes differ the short way round (DifferenzaLongitudini):
// fixes either side of the 180th meridian average beside it, the mean longitude within
// [-180, 180).
class MediaPosizioni {
  public:
    void Aggiungi(double latitudine, double longitudine, double quota);
    long long Quante() const { return Numero; }
    // Latitude, longitude, height; zeros before any position.
    std::array<double, 3> Valore() const;

  private:
    std::array<double, 3> Prima{};
    std::array<double, 3> Differenze{};
    long long Numero = 0;
};
