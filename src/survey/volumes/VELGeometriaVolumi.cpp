#include "survey/volumes/VELGeometriaVolumi.h"

#include "foundation/CADGeometria.h"
#include "survey/base/VELFunzioni.h"
#include "survey/jobs/VELModelli.h"

namespace {

constexpr double Tol = TolleranzaGeometrica;
// Margins of the quick answers: far beyond the tolerance and the rounding of the kernel.
constexpr double MargineInterno = 100 * Tol;
constexpr double MargineRiquadri = 10 * Tol;

} // namespace

bool QuotaIgnota(double z) {
    return std::abs(z - QuotaSconosciuta) <= Tol;
}

double AreaPianaTriangolo(double xa, double ya, double xb, double yb, double xc, double yc) {
    return std::abs((xb - xa) * (yc - ya) - (xc - xa) * (yb - ya)) / 2;
}

double AreaSpazioTriangolo(double xa, double ya, double za, double xb, double yb, double zb,
                           double xc, double yc, double zc) {
    const double ux = xb - xa, uy = yb - ya, uz = zb - za;
    const double vx = xc - xa, vy = yc - ya, vz = zc - za;
    const double nx = uy * vz - uz * vy, ny = uz * vx - ux * vz, nz = ux * vy - uy * vx;
    return std::sqrt(nx * nx + ny * ny + nz * nz) / 2;
}

bool TriangoloDegenere(double xa, double ya, double xb, double yb, double xc, double yc) {
    const double lato =
        std::max({CalcolaDistanza2D(xa, ya, xb, yb), CalcolaDistanza2D(xb, yb, xc, yc),
                  CalcolaDistanza2D(xc, yc, xa, ya)});
    return !(2 * AreaPianaTriangolo(xa, ya, xb, yb, xc, yc) > Tol * std::max(lato, 1.0));
}

LatiTriangolo::LatiTriangolo(const double x[3], const double y[3]) {
    double lunghezze[3];
    for (int k = 0; k < 3; ++k) {
        const int j = (k + 1) % 3, o = (k + 2) % 3;
        const double nx = y[k] - y[j], ny = x[j] - x[k];
        const double interno = nx * (x[o] - x[k]) + ny * (y[o] - y[k]);
        lunghezze[k] = std::sqrt(nx * nx + ny * ny);
        const double verso = interno > 0 ? 1 : interno < 0 ? -1 : 0;
        NX[k] = lunghezze[k] > 0 ? verso * nx / lunghezze[k] : 0;
        NY[k] = lunghezze[k] > 0 ? verso * ny / lunghezze[k] : 0;
    }
    const double doppia = (x[1] - x[0]) * (y[2] - y[0]) - (y[1] - y[0]) * (x[2] - x[0]);
    Largo = lunghezze[0] > 0 && lunghezze[1] > 0 && lunghezze[2] > 0 &&
            std::abs(doppia) / std::max({lunghezze[0], lunghezze[1], lunghezze[2]}) > 1e-4;
}

bool PuntoInTriangolo(double xp, double yp, const double x[3], const double y[3],
                      const LatiTriangolo& lati, const double distanze[3]) {
    // The quick answers come first: a point within the tolerance of a corner lies within
    // 1.5e-7 of the corner's two side lines, never 1e-5 outside one.
    if (lati.Largo) {
        const double minima = std::min({distanze[0], distanze[1], distanze[2]});
        if (minima > MargineInterno)
            return true;
        if (minima < -MargineInterno)
            return false;
    }
    for (int k = 0; k < 3; ++k)
        if (std::abs(xp - x[k]) < Tol && std::abs(yp - y[k]) < Tol)
            return true;
    return ControllaPuntoInTriangolo(xp, yp, 0, x[0], y[0], 0, x[1], y[1], 0, x[2], y[2], 0);
}

bool PuntoInTriangolo(double xp, double yp, const double x[3], const double y[3],
                      const LatiTriangolo& lati) {
    const double distanze[3] = {lati.Distanza(x, y, 0, xp, yp), lati.Distanza(x, y, 1, xp, yp),
                                lati.Distanza(x, y, 2, xp, yp)};
    return PuntoInTriangolo(xp, yp, x, y, lati, distanze);
}

bool PuntoInTriangolo(double xp, double yp, double xa, double ya, double xb, double yb, double xc,
                      double yc) {
    const double x[3] = {xa, xb, xc}, y[3] = {ya, yb, yc};
    return PuntoInTriangolo(xp, yp, x, y, LatiTriangolo(x, y));
}

bool LatoSeparante(const double distanze[3][3]) {
    for (int k = 0; k < 3; ++k)
        if (std::max({distanze[k][0], distanze[k][1], distanze[k][2]}) < -MargineRiquadri)
            return true;
    return false;
}

RiquadroSegmento::RiquadroSegmento(double x1, double y1, double x2, double y2)
    : XMin(std::min(x1, x2)), XMax(std::max(x1, x2) + MargineRiquadri), YMin(std::min(y1, y2)),
      YMax(std::max(y1, y2) + MargineRiquadri) {}

int IncrocioSegmenti(double& xp, double& yp, double& xq, double& yq, double x1, double y1,
                     double x2, double y2, double x3, double y3, double x4, double y4) {
    if (RiquadriSeparati(RiquadroSegmento(x1, y1, x2, y2), RiquadroSegmento(x3, y3, x4, y4)))
        return 0;
    return CalcolaIncrocioSegmentiDTM(xp, yp, xq, x1, y1, x2, y2, x3, y3, x4, y4, yq);
}

TriangoloSegmenti::TriangoloSegmenti(const double t[6]) {
    const double doppia = (t[2] - t[0]) * (t[5] - t[1]) - (t[4] - t[0]) * (t[3] - t[1]);
    Verso = doppia > 0 ? 1 : doppia < 0 ? -1 : 0;
    for (int i = 0; i < 3; ++i) {
        const int j = (i + 1) % 3;
        Lati[i].AX = t[2 * i], Lati[i].AY = t[2 * i + 1];
        Lati[i].EX = t[2 * j] - Lati[i].AX, Lati[i].EY = t[2 * j + 1] - Lati[i].AY;
        const double lunghezza = std::sqrt(Lati[i].EX * Lati[i].EX + Lati[i].EY * Lati[i].EY);
        // Outside is where the third vertex is not.
        Lati[i].Soglia = -MargineRiquadri * lunghezza * (doppia > 0 ? 1 : -1);
    }
}

bool TriangoloSegmenti::Fuori(double x1, double y1, double x2, double y2) const {
    if (Verso == 0)
        return false;
    for (const Lato& l : Lati) {
        const double d1 = l.EX * (y1 - l.AY) - l.EY * (x1 - l.AX);
        const double d2 = l.EX * (y2 - l.AY) - l.EY * (x2 - l.AX);
        if (Verso > 0 ? (d1 < l.Soglia && d2 < l.Soglia) : (d1 > l.Soglia && d2 > l.Soglia))
            return true;
    }
    return false;
}

bool PuntoSulSegmento(double px, double py, double x1, double y1, double x2, double y2) {
    if (px + MargineRiquadri < std::min(x1, x2) || px - MargineRiquadri > std::max(x1, x2) ||
        py + MargineRiquadri < std::min(y1, y2) || py - MargineRiquadri > std::max(y1, y2))
        return false;
    const double lunghezza = std::sqrt((x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1));
    if (lunghezza > MargineRiquadri &&
        std::abs((x2 - x1) * (py - y1) - (y2 - y1) * (px - x1)) / lunghezza > MargineRiquadri)
        return false;
    return CalcolaDistanzaPuntoSegmento(px, py, x1, y1, x2, y2) < Tol;
}

ITri TriangoloVolume(const Volumi::IPunti& a, const Volumi::IPunti& b, const Volumi::IPunti& c) {
    ITri t;
    t.VERTICE_A = a.Nome, t.XA = a.X, t.YA = a.Y, t.ZA = a.Z1, t.ZR1 = a.Z2;
    t.VERTICE_B = b.Nome, t.XB = b.X, t.YB = b.Y, t.ZB = b.Z1, t.ZR2 = b.Z2;
    t.VERTICE_C = c.Nome, t.XC = c.X, t.YC = c.Y, t.ZC = c.Z1, t.ZR3 = c.Z2;
    t.NZA = a.Z2 - a.Z1, t.NZB = b.Z2 - b.Z1, t.NZC = c.Z2 - c.Z1;
    return t;
}
