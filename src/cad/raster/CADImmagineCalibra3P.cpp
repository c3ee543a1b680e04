#include "cad/raster/CADImmagineCalibra3P.h"

#include "foundation/CADFunzioni.h"
#include "foundation/CADGlobali.h"
#include "foundation/DivisioneProtetta.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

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

// A pick is a whole pixel: points closer than half a pixel are one.
constexpr double MezzoPixel = 0.5;

double Distanza(const InfoImgPtCal& a, const InfoImgPtCal& b) {
    return std::hypot(b.XImmagine - a.XImmagine, b.YImmagine - a.YImmagine);
}

// What fixes no rectangle on the picture: two points on one pixel, or the three on one line
// (the triangle's least height, twice its area over its longest side, below half a pixel); and
// what fixes one only mirrored: the three clockwise.
std::optional<EsitoTrePunti> FiguraSulRaster(const InfoImgPtCal& p1, const InfoImgPtCal& p2,
                                             const InfoImgPtCal& p3) {
    const double d12 = Distanza(p1, p2), d13 = Distanza(p1, p3), d23 = Distanza(p2, p3);
    if (d12 < MezzoPixel)
        return EsitoTrePunti::P1P2Coincidenti;
    if (d13 < MezzoPixel)
        return EsitoTrePunti::P1P3Coincidenti;
    if (d23 < MezzoPixel)
        return EsitoTrePunti::P2P3Coincidenti;
    // Twice the signed area: positive for P1, P2, P3 counter-clockwise (picture Y upward).
    const double doppiaArea = (p2.XImmagine - p1.XImmagine) * (p3.YImmagine - p1.YImmagine) -
                              (p2.YImmagine - p1.YImmagine) * (p3.XImmagine - p1.XImmagine);
    if (std::abs(doppiaArea) / std::max({d12, d13, d23}) < MezzoPixel)
        return EsitoTrePunti::Allineati;
    if (doppiaArea < 0)
        return EsitoTrePunti::Orari;
    return std::nullopt;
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
    r.Esito = EsitoTrePunti::P3NonANordEst;
    if (e3 < e1 || n3 < n1)
        return r;
    const InfoImgPtCal &p1 = punti[0], &p2 = punti[1], &p3 = punti[2];
    if (const std::optional<EsitoTrePunti> figura = FiguraSulRaster(p1, p2, p3)) {
        r.Esito = *figura;
        return r;
    }
    const double d13 = Distanza(p1, p3);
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
