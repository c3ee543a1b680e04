#pragma once
// Geodetic conversions between geocentric coordinates (X, Y, Z), geodetic coordinates
// (latitude, longitude, ellipsoidal height) and UTM plane coordinates (East, North). A
// caller fills the public fields of a Datum, sets the conversion kind and calls one
// conversion, then reads the results. Angles are radians, lengths metres. No conversion
// reports an error: a division by a value near zero yields 0, and a kind a conversion does
// not serve leaves its outputs as they were.
//
// Kinds built: 100 geocentric to geodetic on WGS84; 4, 5 and 6 geodetic to UTM on WGS84
// in the zone given in Fuso (callers use 4 north of the equator, 5 south of it). Within
// 3° of a zone's central meridian the results agree with PROJ to a millimetre.
#include <cstdint>

class Datum {
  public:
    // Every numeric field 0, Fuso -1.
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
    int32_t Fuso = -1;            // UTM zone
    int32_t ProiezionePronta = 0; // 1 once projection constants are set (never reset)
    int32_t EmisferoSud = 0;      // 1: false northing 10 000 000
    double Latitudine = 0, Longitudine = 0;
    double Est = 0, Nord = 0;
    double Quota = 0; // ellipsoidal height
    double X = 0, Y = 0, Z = 0;

    // Loads the constants of the ellipsoid code: 0 and 1 International 1924, 2 Bessel 1841,
    // 3 WGS84, 4 Airy 1830. A negative code keeps the constants already in the fields while
    // they are plausible (a >= 1000 and f, e², e'² >= 0.00001), otherwise it becomes 0 and
    // International 1924 is loaded. Codes above 4 change nothing.
    void ImpostaEllissoide();
    // Kind 100: X, Y, Z to Latitudine, Longitudine, Quota.
    void ConvertiGeocentricheInGeografiche();
    // Kinds 4 to 6: Latitudine, Longitudine to Est, Nord in zone Fuso (EmisferoSud 1 adds
    // the southern false northing).
    void ConvertiGeograficheInPiane();
    // The transverse Mercator series with the ellipsoid and projection constants in force.
    void ProiettaTrasversaMercatore();

    // The UTM zone of a longitude: zones count 6° wide eastward from 180° W; a longitude on
    // a zone's western meridian west of Greenwich belongs to the zone west of it.
    static int32_t CalcolaFusoUTM(double longitudine);
};

// The central meridian of a UTM zone, |6·zone − 183|°, in radians: always positive, whatever
// the side of Greenwich.
double MeridianoCentraleFuso(int32_t fuso);
