#include "gnss/NBDatumGlobali.h"

#include "foundation/DivisioneProtetta.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr int32_t EllissoideInternazionale = 1;
constexpr int32_t EllissoideWgs84 = 3;
constexpr int32_t ProiezioneTrasversaMercatore = 4;
constexpr double FattoreScalaUtm = 0.9996;
constexpr double FalsoNordSud = 10000000;
// The zone meridians in radians. π cut to 3.141592654 would move a point by up to 2.6 mm
// East in the zones far from Greenwich.
constexpr double RadiantiGrado = std::numbers::pi / 180;
// cos 67.5°: above that latitude the height is taken along the polar axis.
constexpr double CosenoLimiteAltezza = 0.3826834323650898;

constexpr double Sessagesimali(double gradi, double primi, double secondi) {
    return (gradi + primi / 60 + secondi / 3600) * RadiantiGrado;
}
// The Gauss-Boaga zone meridians counted from Monte Mario, and Monte Mario from Greenwich,
// exact to the tenth of a second they are defined to: the west zone's meridian is then 9° E
// and the east zone's 15° E of Greenwich.
constexpr double MeridianoOvestDaMonteMario = -Sessagesimali(3, 27, 8.4);
constexpr double MeridianoEstDaMonteMario = Sessagesimali(2, 32, 51.6);
constexpr double MonteMarioDaGreenwich = Sessagesimali(12, 27, 8.4);
constexpr double FalsoEstFusoOvest = 1500000;
constexpr double FalsoEstFusoEst = 2520000;

struct Costanti {
    double A, B, F, E2, E2Seconda;
};

// Values as stored for the five ellipsoid codes; Airy's minor semi-axis is a·(1 − f).
Costanti CostantiEllissoide(int32_t codice) {
    switch (codice) {
    case 2:
        return {6377397.155, 6356078.963, 0.003342773182174806, 0.006674372232, 0.006719218799};
    case 3:
        return {6378137, 6356752.314, 0.0033528106654556853, 0.00669437999, 0.006739496742};
    case 4: {
        constexpr double a = 6377563.396, f = 0.00334085069283898;
        return {a, a * (1 - f), f, 0.00667054, 0.00671534};
    }
    default:
        return {6378388, 6356911.946, 0.003367003367003367, 0.006722670022, 0.006768170197};
    }
}

double Dividi(double a, double b) {
    return DividiValori(a, b, 0.0);
}

// A longitude, or a difference of longitudes, brought into [-pi, pi).
double LongitudineNormale(double radianti) {
    if (!std::isfinite(radianti))
        return radianti;
    const double giro = 2 * std::numbers::pi;
    const double l = radianti - giro * std::floor((radianti + std::numbers::pi) / giro);
    return l >= std::numbers::pi ? l - giro : l;
}

// A zone number brought into 1..60: zone 61 is zone 1 and zone 0 is zone 60.
int32_t FusoNormale(int32_t fuso) {
    return static_cast<int32_t>(((static_cast<int64_t>(fuso) - 1) % 60 + 60) % 60 + 1);
}

bool GaussBoaga(int32_t tipo) {
    return tipo == 1 || tipo == 2;
}

bool UtmInFuso(int32_t tipo) {
    return tipo >= 3 && tipo <= 6;
}

} // namespace

void Datum::ImpostaEllissoide() {
    if (Ellissoide < 0) {
        const bool plausibili = SemiasseMaggiore >= 1000 && Schiacciamento >= 0.00001 &&
                                Eccentricita2 >= 0.00001 && Eccentricita2Seconda >= 0.00001;
        if (plausibili)
            return;
        Ellissoide = 0;
    }
    if (Ellissoide > 4)
        return;
    const Costanti c = CostantiEllissoide(Ellissoide);
    SemiasseMaggiore = c.A;
    SemiasseMinore = c.B;
    Schiacciamento = c.F;
    Eccentricita2 = c.E2;
    Eccentricita2Seconda = c.E2Seconda;
}

int32_t Datum::CalcolaFusoUTM(double longitudine) {
    // A longitude no position has (not a number, infinite) gives the zone east of Greenwich;
    // any other is first brought into [-180°, 180°), where 180° E is 180° W, in zone 1.
    const double l = std::isfinite(longitudine) ? LongitudineNormale(longitudine) : 0;
    const double sesti = l * 180 / std::numbers::pi / 6;
    const int32_t fuso = static_cast<int32_t>(std::trunc(sesti)) + (l >= 0 ? 31 : 30);
    return std::clamp(fuso, 1, 60);
}

double MeridianoCentraleFuso(int32_t fuso) {
    return (6.0 * FusoNormale(fuso) - 183) * RadiantiGrado;
}

void Datum::ConvertiGeocentricheInGeografiche() {
    if (Tipo < 100 || Tipo > 102)
        return;
    Ellissoide = Tipo == 100 ? EllissoideWgs84 : EllissoideInternazionale;
    ImpostaEllissoide();
    const double a = SemiasseMaggiore, b = SemiasseMinore;
    const double p = std::hypot(X, Y);
    // Bowring's parametric latitude from tan β = (a/b)·Z/p. A fixed 1.0026 in place of a/b
    // misplaces points at mid latitudes by up to 5 mm in North.
    const double t = Dividi(a, b) * Z;
    const double r = std::hypot(t, p);
    const double senoBeta = Dividi(t, r), cosenoBeta = Dividi(p, r);
    const double u = Z + b * Eccentricita2Seconda * std::pow(senoBeta, 3);
    const double v = p - a * Eccentricita2 * std::pow(cosenoBeta, 3);
    const double s = std::hypot(u, v);
    const double senoFi = Dividi(u, s), cosenoFi = Dividi(v, s);
    // The full circle, west of Greenwich negative: the quadrant from the signs of X and Y.
    Longitudine = LongitudineNormale(std::atan2(Y, X));
    // Near a pole the cosine is tiny but the latitude is not 0: no guarded division here.
    Latitudine = std::atan2(senoFi, cosenoFi);
    const double n = a / std::sqrt(1 - Eccentricita2 * senoFi * senoFi);
    Quota = cosenoFi >= CosenoLimiteAltezza ? Dividi(p, cosenoFi) - n
                                            : Dividi(Z, senoFi) - n * (1 - Eccentricita2);
}

void Datum::ConvertiGeograficheInGeocentriche() {
    if (Tipo < 200 || Tipo > 202)
        return;
    Ellissoide = Tipo == 200 ? EllissoideWgs84 : EllissoideInternazionale;
    ImpostaEllissoide();
    const double senoFi = std::sin(Latitudine), cosenoFi = std::cos(Latitudine);
    const double n = SemiasseMaggiore / std::sqrt(1 - Eccentricita2 * senoFi * senoFi);
    X = (n + Quota) * cosenoFi * std::cos(Longitudine);
    Y = (n + Quota) * cosenoFi * std::sin(Longitudine);
    Z = (n * (1 - Eccentricita2) + Quota) * senoFi;
}

void Datum::ConvertiGeograficheInPiane() {
    const auto trasversaMercatore = [this](int32_t ellissoide, double falsoEst, double meridiano) {
        Ellissoide = ellissoide;
        TipoProiezione = ProiezioneTrasversaMercatore;
        FalsoEst = falsoEst;
        FalsoNord = 0;
        FattoreScala = FattoreScalaUtm;
        LatitudineOrigine = 0;
        MeridianoCentrale = meridiano;
        ProiezionePronta = 1;
    };
    if (Tipo == 0 && PrimoUso) {
        // The zone of the first point holds for every later point of the series.
        Fuso = CalcolaFusoUTM(Longitudine);
        trasversaMercatore(EllissoideWgs84, 500000, MeridianoCentraleFuso(Fuso));
    } else if (GaussBoaga(Tipo)) {
        const bool ovest = Fuso == 1;
        const double meridiano = (ovest ? MeridianoOvestDaMonteMario : MeridianoEstDaMonteMario) +
                                 (Tipo == 2 ? MonteMarioDaGreenwich : 0);
        trasversaMercatore(Tipo == 1 ? EllissoideInternazionale : EllissoideWgs84,
                           ovest ? FalsoEstFusoOvest : FalsoEstFusoEst, meridiano);
    } else if (UtmInFuso(Tipo)) {
        trasversaMercatore(Tipo == 3 ? EllissoideInternazionale : EllissoideWgs84, 500000,
                           MeridianoCentraleFuso(Fuso));
    }
    ImpostaEllissoide();
    if (Tipo == 0 && TipoProiezione == 0) {
        // PrimoUso cleared before any zone was fixed: a transverse Mercator about Greenwich.
        FalsoEst = 0;
        FalsoNord = 0;
        FattoreScala = FattoreScalaUtm;
        LatitudineOrigine = 0;
        MeridianoCentrale = 0;
        Fuso = 0;
        ProiezionePronta = 1;
    }
    if (ProiezionePronta == 1)
        ProiettaTrasversaMercatore();
    if (Tipo >= 4 && Tipo <= 6 && EmisferoSud == 1)
        Nord += FalsoNordSud;
    if (Tipo == 0) {
        PrimoUso = false;
        Est -= OrigineEst;
        Nord -= OrigineNord;
    }
}

void Datum::ProiettaTrasversaMercatore() {
    const double a = SemiasseMaggiore, e2 = Eccentricita2, e4 = e2 * e2, e6 = e4 * e2;
    const double ep2 = Eccentricita2Seconda;
    const auto arco = [&](double fi) {
        return a * ((1 - e2 / 4 - 3 * e4 / 64 - 5 * e6 / 256) * fi -
                    (3 * e2 / 8 + 3 * e4 / 32 + 45 * e6 / 1024) * std::sin(2 * fi) +
                    (15 * e4 / 256 + 45 * e6 / 1024) * std::sin(4 * fi) -
                    (35 * e6 / 3072) * std::sin(6 * fi));
    };
    const double fi = Latitudine;
    const double t = std::pow(std::tan(fi), 2);
    const double c = ep2 * std::pow(std::cos(fi), 2);
    const double aa = LongitudineNormale(Longitudine - MeridianoCentrale) * std::cos(fi);
    const double n = a / std::sqrt(1 - e2 * std::pow(std::sin(fi), 2));
    Est = FalsoEst + FattoreScala * n *
                         (aa + (1 - t + c) * std::pow(aa, 3) / 6 +
                          (5 - 18 * t + t * t + 72 * c - 58 * ep2) * std::pow(aa, 5) / 120);
    Nord =
        FalsoNord +
        FattoreScala * (arco(fi) - arco(LatitudineOrigine) +
                        n * std::tan(fi) *
                            (aa * aa / 2 + (5 - t + 9 * c + 4 * c * c) * std::pow(aa, 4) / 24 +
                             (61 - 58 * t + t * t + 600 * c - 330 * ep2) * std::pow(aa, 6) / 720));
}

namespace {

// The closed inverse of the transverse Mercator on International 1924 with the scale factor
// 0.9996 built into its constants: latitude and longitude difference from the central
// meridian, from the northing and the distance from the central meridian. Good to about 2 cm:
// a start for InvertiSerie.
void InversaChiusaInternazionale(double nord, double est, double& latitudine,
                                 double& differenzaLongitudine) {
    const double sigma = nord / 111092.0821; // degrees of meridian arc
    const auto seno = [](double gradi) { return std::sin(gradi * RadiantiGrado); };
    const double fi1 = (sigma + 0.1449300705 * seno(2 * sigma) + 0.0002138508 * seno(4 * sigma) +
                        4.322e-07 * seno(6 * sigma)) *
                       RadiantiGrado;
    const double v = std::sqrt(1 + 0.0067681702 * std::pow(std::cos(fi1), 2));
    differenzaLongitudine = std::atan(Dividi(v * std::sinh(est / 6397376.633), std::cos(fi1)));
    latitudine = std::atan(std::tan(fi1) * std::cos(v * differenzaLongitudine));
}

} // namespace

void Datum::InvertiSerie(double est, double nord) {
    // Newton's steps on the forward series, its derivatives taken by differences: a step of
    // 1e-7 rad moves a point by about 0.6 m, on which the series is linear to far below the
    // 0.01 mm the steps stop at.
    constexpr double Passo = 1e-7, Tolleranza = 1e-5;
    Datum d = *this;
    const auto proietta = [&d](double fi, double lambda) {
        d.Latitudine = fi;
        d.Longitudine = lambda;
        d.ProiettaTrasversaMercatore();
        return std::pair{d.Est, d.Nord};
    };
    for (int i = 0; i < 10; ++i) {
        const auto [e, n] = proietta(Latitudine, Longitudine);
        const double dE = est - e, dN = nord - n;
        if (!std::isfinite(dE) || !std::isfinite(dN) || std::hypot(dE, dN) < Tolleranza)
            return;
        const auto [eFi, nFi] = proietta(Latitudine + Passo, Longitudine);
        const auto [eLambda, nLambda] = proietta(Latitudine, Longitudine + Passo);
        const double a = (eFi - e) / Passo, b = (eLambda - e) / Passo;
        const double c = (nFi - n) / Passo, dd = (nLambda - n) / Passo;
        const double det = a * dd - b * c;
        if (det == 0)
            return;
        Latitudine += (dd * dE - b * dN) / det;
        Longitudine += (a * dN - c * dE) / det;
    }
}

void Datum::ConvertiPianeInGeografiche() {
    if (Tipo < 300 || Tipo > 302)
        return;
    double y = Nord;
    bool sud = false;
    if (Tipo == 300) {
        FalsoEst = Fuso == 1 ? FalsoEstFusoOvest : FalsoEstFusoEst;
    } else {
        FalsoEst = 500000;
        if (LongitudineOvest == -1)
            LongitudineOvest = FusoNormale(Fuso) <= 30 ? 1 : 0;
        MeridianoCentrale =
            std::abs(MeridianoCentraleFuso(Fuso)) * (LongitudineOvest == 1 ? -1 : 1);
        // Only the hemisphere flag counts the northing from the south false origin.
        if (EmisferoSud == 1) {
            y = FalsoNordSud - Nord;
            sud = true;
        }
    }
    const double x = Est - FalsoEst;
    if (Tipo == 302) {
        Ellissoide = EllissoideWgs84;
        ImpostaEllissoide();
        // Krueger's series to the fourth order in n: the position to a few nanometres within
        // a zone. The minor semi-axis as stored is rounded to the millimetre, which would move
        // every latitude by 0.17 mm: the ellipsoid comes from its defining flattening.
        constexpr double f = 1 / 298.257223563;
        constexpr double n = f / (2 - f), n2 = n * n, n3 = n2 * n, n4 = n3 * n;
        const double raggio = SemiasseMaggiore / (1 + n) * (1 + n2 / 4 + n4 / 64);
        constexpr double beta[] = {n / 2 - 2 * n2 / 3 + 37 * n3 / 96 - n4 / 360,
                                   n2 / 48 + n3 / 15 - 437 * n4 / 1440,
                                   17 * n3 / 480 - 37 * n4 / 840, 4397 * n4 / 161280};
        constexpr double delta[] = {2 * n - 2 * n2 / 3 - 2 * n3 + 116 * n4 / 45,
                                    7 * n2 / 3 - 8 * n3 / 5 - 227 * n4 / 45,
                                    56 * n3 / 15 - 136 * n4 / 35, 4279 * n4 / 630};
        const double xi = y / (FattoreScalaUtm * raggio), eta = x / (FattoreScalaUtm * raggio);
        double xi1 = xi, eta1 = eta;
        for (int j = 1; j <= 4; ++j) {
            xi1 -= beta[j - 1] * std::sin(2 * j * xi) * std::cosh(2 * j * eta);
            eta1 -= beta[j - 1] * std::cos(2 * j * xi) * std::sinh(2 * j * eta);
        }
        const double chi = std::asin(std::sin(xi1) / std::cosh(eta1));
        Latitudine = chi;
        for (int j = 1; j <= 4; ++j)
            Latitudine += delta[j - 1] * std::sin(2 * j * chi);
        Longitudine = MeridianoCentrale + std::atan2(std::sinh(eta1), std::cos(xi1));
    } else {
        // The closed formulas are 1 to 2 cm off the forward series of kinds 1 and 3, from
        // which they start: a forward and back trip has to return the point.
        Datum serie = *this;
        serie.Ellissoide = EllissoideInternazionale;
        serie.ImpostaEllissoide();
        serie.FalsoNord = 0;
        serie.FattoreScala = FattoreScalaUtm;
        serie.LatitudineOrigine = 0;
        double differenza = 0;
        InversaChiusaInternazionale(y, x, serie.Latitudine, differenza);
        serie.Longitudine = MeridianoCentrale + differenza;
        serie.InvertiSerie(Est, y);
        Latitudine = serie.Latitudine;
        Longitudine = serie.Longitudine;
    }
    if (sud)
        Latitudine = -Latitudine;
    Longitudine = LongitudineNormale(Longitudine);
}

bool GeograficheInUTM(double latitudine, double longitudine, int32_t& fuso, int32_t& emisferoSud,
                      double& est, double& nord) {
    if (fuso < 0)
        fuso = Datum::CalcolaFusoUTM(longitudine);
    if (emisferoSud < 0)
        emisferoSud = latitudine > 0 ? 0 : 1;
    Datum d;
    d.Fuso = fuso;
    d.EmisferoSud = emisferoSud == 1 ? 1 : 0;
    d.Tipo = d.EmisferoSud == 1 ? 5 : 4;
    d.Latitudine = latitudine;
    d.Longitudine = longitudine;
    d.ConvertiGeograficheInPiane();
    est = d.Est;
    nord = d.Nord;
    return true;
}

bool GeocentricheInUTM(double x, double y, double z, int32_t& fuso, int32_t& emisferoSud,
                       double& est, double& nord, double& quota) {
    Datum d;
    d.Tipo = 100;
    d.X = x, d.Y = y, d.Z = z;
    d.ConvertiGeocentricheInGeografiche();
    quota = d.Quota;
    return GeograficheInUTM(d.Latitudine, d.Longitudine, fuso, emisferoSud, est, nord);
}

bool UTMInGeografiche(int32_t fuso, double est, double nord, double& latitudine,
                      double& longitudine) {
    Datum d;
    d.LongitudineOvest = -1;
    d.Fuso = fuso;
    d.Tipo = 302;
    d.EmisferoSud = 0;
    d.Est = est;
    d.Nord = nord;
    d.ConvertiPianeInGeografiche();
    latitudine = d.Latitudine;
    longitudine = d.Longitudine;
    return true;
}

void CalcolaComponentiLocali(double x0, double y0, double z0, double dx, double dy, double dz,
                             double& dEst, double& dNord, double& dQuota) {
    const auto geografiche = [](double x, double y, double z) {
        Datum d;
        d.Tipo = 100;
        d.X = x, d.Y = y, d.Z = z;
        d.ConvertiGeocentricheInGeografiche();
        return d;
    };
    const Datum base = geografiche(x0, y0, z0);
    const Datum estremo = geografiche(x0 + dx, y0 + dy, z0 + dz);
    const double senoFi = std::sin(base.Latitudine), cosenoFi = std::cos(base.Latitudine);
    const double senoLambda = std::sin(base.Longitudine), cosenoLambda = std::cos(base.Longitudine);
    dEst = -senoLambda * dx + cosenoLambda * dy;
    dNord = -senoFi * cosenoLambda * dx - senoFi * senoLambda * dy + cosenoFi * dz;
    dQuota = estremo.Quota - base.Quota;
}

namespace {

// A longitude in degrees brought into [-180, 180) by whole turns; one within it stays as it is,
// to the last digit.
double LongitudineGradiNormale(double gradi) {
    if (!std::isfinite(gradi) || (gradi >= -180 && gradi < 180))
        return gradi;
    const double l = gradi - 360 * std::floor((gradi + 180) / 360);
    return l >= 180 ? l - 360 : l;
}

} // namespace

double DifferenzaLongitudini(double a, double da) {
    return LongitudineGradiNormale(a - da);
}

void MediaPosizioni::Aggiungi(double latitudine, double longitudine, double quota) {
    if (Numero++ == 0) {
        Prima = {latitudine, longitudine, quota};
        return;
    }
    Differenze[0] += latitudine - Prima[0];
    Differenze[1] += DifferenzaLongitudini(longitudine, Prima[1]);
    Differenze[2] += quota - Prima[2];
}

std::array<double, 3> MediaPosizioni::Valore() const {
    if (Numero == 0)
        return {};
    const double n = static_cast<double>(Numero);
    return {Prima[0] + Differenze[0] / n, LongitudineGradiNormale(Prima[1] + Differenze[1] / n),
            Prima[2] + Differenze[2] / n};
}
