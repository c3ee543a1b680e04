#include "cad/raster/CADImmagineCalibra3P.h"

#include "foundation/CADFunzioni.h"
#include "foundation/CADGlobali.h"
#include "foundation/FunzioniVarie.h"

#include <cmath>
#include <numbers>

namespace {

constexpr double GonPerRadiante = 200 / std::numbers::pi;

// Brought into [0, 400) by one turn at most, as a bearing sum needs.
double GiroUnico(double gon) {
    if (gon >= 400)
        return gon - 400;
    return gon < 0 ? gon + 400 : gon;
}

double AzimutGon(double x1, double y1, double x2, double y2) {
    return CalcolaAzimut(x1, y1, x2, y2) * GonPerRadiante;
}

} // namespace

RisultatoTrePunti CalcolaParametriTrePunti(const std::array<InfoImgPtCal, 3>& punti, double n1,
                                           double e1, double n3, double e3) {
    RisultatoTrePunti r;
    if (n1 == 0 && e1 == 0 && n3 == 0 && e3 == 0)
        return r;
    r.Esito = EsitoTrePunti::AssiNonDistinti;
    if (e3 == e1 || n3 == n1)
        return r;
    const InfoImgPtCal &p1 = punti[0], &p2 = punti[1], &p3 = punti[2];
    r.Esito = EsitoTrePunti::RasterCoincidenti;
    const double d13 = std::hypot(p3.XImmagine - p1.XImmagine, p3.YImmagine - p1.YImmagine);
    if (d13 == 0)
        return r;
    const double beta13 = AzimutGon(p1.XImmagine, p1.YImmagine, p3.XImmagine, p3.YImmagine);
    const double beta12 = AzimutGon(p1.XImmagine, p1.YImmagine, p2.XImmagine, p2.YImmagine);
    const double alfa = GiroUnico(100 - beta12);
    const double theta = (alfa + beta13) / GonPerRadiante;
    // P1 -> P3 measured along the picture's East axis and across it.
    const double sE = d13 * std::sin(theta), sN = d13 * std::cos(theta);
    r.ScalaE = std::abs(DividiValori(1.0, sE / (e3 - e1), 0.0));
    r.ScalaN = std::abs(DividiValori(1.0, sN / (n3 - n1), 0.0));
    r.Esito = EsitoTrePunti::RettangoloDegenere;
    if (r.ScalaE == 0 || r.ScalaN == 0)
        return r;
    // P1 -> the lower-left corner in drawing units along the picture's axes, each axis in its
    // own scale: its bearing is that of the scaled vector, which the pixels' bearing is not
    // when the scales differ.
    const double xScalato = p1.XImmagine * r.ScalaE, yScalato = p1.YImmagine * r.ScalaN;
    const double gamma = GiroUnico(AzimutGon(xScalato, yScalato, 0, 0) + alfa);
    const double rho = std::hypot(xScalato, yScalato);
    r.OrigineE = e1 + rho * std::sin(gamma / GonPerRadiante);
    r.OrigineN = n1 + rho * std::cos(gamma / GonPerRadiante);
    r.AlfaGon = alfa;
    r.Esito = EsitoTrePunti::Calcolata;
    return r;
}

double RotazioneDaAlfa(double alfaGon) {
    return std::numbers::pi / 2 - alfaGon / GonPerRadiante;
}
