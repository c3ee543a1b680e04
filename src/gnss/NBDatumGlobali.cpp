#include "gnss/NBDatumGlobali.h"

#include "foundation/FunzioniVarie.h"

#include <cmath>
#include <numbers>

namespace {

constexpr int32_t EllissoideWgs84 = 3;
constexpr int32_t ProiezioneTrasversaMercatore = 4;
// The zone meridians in radians. π cut to 3.141592654 would move a point by up to 2.6 mm
// East in the zones far from Greenwich.
constexpr double RadiantiGrado = std::numbers::pi / 180;
// cos 67.5°: above that latitude the height is taken along the polar axis.
constexpr double CosenoLimiteAltezza = 0.3826834323650898;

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
    const double sesti = longitudine * 180 / std::numbers::pi / 6;
    return static_cast<int32_t>(std::trunc(sesti)) + (longitudine >= 0 ? 31 : 30);
}

double MeridianoCentraleFuso(int32_t fuso) {
    return std::abs(6.0 * fuso - 183) * RadiantiGrado;
}

void Datum::ConvertiGeocentricheInGeografiche() {
    if (Tipo != 100)
        return;
    Ellissoide = EllissoideWgs84;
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
    Longitudine = std::atan2(Y, X);
    Latitudine = std::atan(Dividi(senoFi, cosenoFi));
    const double n = a / std::sqrt(1 - Eccentricita2 * senoFi * senoFi);
    Quota = cosenoFi >= CosenoLimiteAltezza ? Dividi(p, cosenoFi) - n
                                            : Dividi(Z, senoFi) - n * (1 - Eccentricita2);
}

void Datum::ConvertiGeograficheInPiane() {
    const bool utm = Tipo >= 4 && Tipo <= 6;
    if (utm) {
        Ellissoide = EllissoideWgs84;
        TipoProiezione = ProiezioneTrasversaMercatore;
        FalsoEst = 500000;
        FalsoNord = 0;
        FattoreScala = 0.9996;
        LatitudineOrigine = 0;
        // Zones 1 to 30 lie west of Greenwich.
        MeridianoCentrale = MeridianoCentraleFuso(Fuso) * (Fuso <= 30 ? -1 : 1);
        ProiezionePronta = 1;
    }
    ImpostaEllissoide();
    if (ProiezionePronta == 1)
        ProiettaTrasversaMercatore();
    if (utm && EmisferoSud == 1)
        Nord += 10000000;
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
    const double aa = (Longitudine - MeridianoCentrale) * std::cos(fi);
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
