/*
 * Reads the stored groups of a spline into control points, knots, weights, fit points and end
 * tangents, then makes from them the points of its polyline or a completed set of groups. Both
 * ways go through Leggi and then Curva, which interpolates only when there are no control points.
 * Moving a spline changes the group values directly and builds no curve. A coordinate that cannot
 * be read travels on as NaN instead of stopping the reading.
 */
#include "cad/files/CADDXFSpline.h"

#include "foundation/CADGlobali.h"

#include <algorithm>
#include <cmath>

namespace {

// Tangenti[0] belongs to the start and [1] to the end; each counts only where ConTangente is true.
struct SplineLetta {
    CurvaBSpline Curva;
    std::vector<PuntoXYZ> Passaggio;
    PuntoXYZ Tangenti[2];
    bool ConTangente[2] = {false, false};
};

double Numero(const GruppoConservato& g) {
    bool ok = false;
    const double valore = g.Valore.trimmed().toDouble(&ok);
    return ok ? valore : std::nan("");
}

SplineLetta Leggi(const std::vector<GruppoConservato>& gruppi) {
    SplineLetta s;
    for (const GruppoConservato& g : gruppi) {
        const int c = g.Codice;
        // An 11 opens a new fit point and the 21 and 31 after it fill that last point; one met
        // before any 11 is dropped.
        if (c == 11 || c == 21 || c == 31) {
            if (c == 11)
                s.Passaggio.push_back({Numero(g), 0, 0});
            else if (!s.Passaggio.empty())
                (c == 21 ? s.Passaggio.back().Y : s.Passaggio.back().Z) = Numero(g);
        } else if (c >= 12 && c <= 33 && c % 10 >= 2 && c % 10 <= 3) {
            // The last digit picks the end and the tens the axis: 23 gives fine = 1 and asse[1],
            // the Y of the end tangent.
            const int fine = c % 10 - 2;
            s.ConTangente[fine] = true;
            double* asse[3] = {&s.Tangenti[fine].X, &s.Tangenti[fine].Y, &s.Tangenti[fine].Z};
            *asse[c / 10 - 1] = Numero(g);
        } else if (c == 71) {
            s.Curva.Grado = static_cast<int>(std::clamp(Numero(g), 0.0, 64.0));
        } else if (c == 40) {
            s.Curva.Nodi.push_back(Numero(g));
        } else if (c == 41) {
            s.Curva.Pesi.push_back(Numero(g));
        } else if (c == 10) {
            s.Curva.Controllo.push_back({Numero(g), 0, 0});
        } else if ((c == 20 || c == 30) && !s.Curva.Controllo.empty()) {
            (c == 20 ? s.Curva.Controllo.back().Y : s.Curva.Controllo.back().Z) = Numero(g);
        }
    }
    // Weights all 1 make no rational curve, whatever the flag says.
    if (std::all_of(s.Curva.Pesi.begin(), s.Curva.Pesi.end(), [](double w) { return w == 1; }))
        s.Curva.Pesi.clear();
    return s;
}

// The curve of the groups: its control points, or the cubic through its fit points.
CurvaBSpline Curva(const SplineLetta& s) {
    // Control points win: fit points beside them do not shape the curve.
    if (!s.Curva.Controllo.empty())
        return s.Curva;
    return InterpolaPuntiPassaggio(s.Passaggio, s.ConTangente[0] ? &s.Tangenti[0] : nullptr,
                                   s.ConTangente[1] ? &s.Tangenti[1] : nullptr);
}

// The open uniform knots a curve without its own has.
std::vector<double> NodiUniformi(size_t punti, int grado) {
    std::vector<double> nodi;
    const size_t p = static_cast<size_t>(grado);
    // Clamping repeats the first and last knots grado + 1 times, so the curve reaches its end
    // points: 5 points of degree 3 give 0 0 0 0 1 2 2 2 2.
    for (size_t i = 0; i < punti + p + 1; ++i)
        nodi.push_back(static_cast<double>(std::clamp(i, p, punti) - p));
    return nodi;
}

// Seventeen significant digits bring a double back unchanged when Numero reads it again.
QString Testo(double valore) {
    return QString::number(valore, 'g', 17);
}

} // namespace

double TolleranzaCordeDXF() {
    // Precision 3 gives 0.001; the limits keep the result between 1 and 1e-8.
    return std::pow(10.0, -std::clamp(StatoCAD.PrecisioneCoordinate, 0, 8));
}

bool GruppoDiSpline(int codice) {
    return (codice >= 10 && codice <= 13) || (codice >= 20 && codice <= 23) ||
           (codice >= 30 && codice <= 33) || (codice >= 40 && codice <= 44) ||
           (codice >= 70 && codice <= 74) || (codice >= 210 && codice <= 230 && codice % 10 == 0);
}

std::vector<PuntoXYZ> PuntiSpline(const std::vector<GruppoConservato>& gruppi, double tolleranza) {
    CurvaBSpline curva = Curva(Leggi(gruppi));
    if (curva.Nodi.empty() && curva.Grado >= 1)
        curva.Nodi = NodiUniformi(curva.Controllo.size(), curva.Grado);
    return AppiattisciBSpline(curva, tolleranza);
}

std::vector<GruppoConservato> SplineConControllo(const std::vector<GruppoConservato>& gruppi) {
    const SplineLetta s = Leggi(gruppi);
    if (!s.Curva.Controllo.empty())
        return gruppi;
    const CurvaBSpline curva = Curva(s);
    if (curva.Controllo.empty())
        return gruppi;
    // The groups in the order of their subclass: flags and counts, tolerances and tangents,
    // the knots, the control points, then the fit points.
    std::vector<GruppoConservato> completi, passaggio;
    int conteggiFatti = 0;
    for (const GruppoConservato& g : gruppi) {
        // Replaced by the degree and counts of the computed curve.
        if (g.Codice == 71 || g.Codice == 72 || g.Codice == 73)
            continue;
        if (g.Codice == 11 || g.Codice == 21 || g.Codice == 31) {
            passaggio.push_back(g);
            continue;
        }
        // Only a 74 raises the counter, so the three counts go in once, just ahead of the first
        // one; without any 74 they follow the loop.
        if (g.Codice == 74 && !conteggiFatti++) {
            completi.push_back({71, QString::number(curva.Grado)});
            completi.push_back({72, QString::number(curva.Nodi.size())});
            completi.push_back({73, QString::number(curva.Controllo.size())});
        }
        completi.push_back(g);
    }
    if (!conteggiFatti) {
        completi.push_back({71, QString::number(curva.Grado)});
        completi.push_back({72, QString::number(curva.Nodi.size())});
        completi.push_back({73, QString::number(curva.Controllo.size())});
    }
    for (const double nodo : curva.Nodi)
        completi.push_back({40, Testo(nodo)});
    for (const PuntoXYZ& p : curva.Controllo) {
        completi.push_back({10, Testo(p.X)});
        completi.push_back({20, Testo(p.Y)});
        completi.push_back({30, Testo(p.Z)});
    }
    completi.insert(completi.end(), passaggio.begin(), passaggio.end());
    return completi;
}

void SpostaGruppiSpline(std::vector<GruppoConservato>& gruppi, double dx, double dy, double dz) {
    for (GruppoConservato& g : gruppi) {
        const int c = g.Codice;
        // Tangents, knots and weights do not change when a curve is shifted, so their groups are
        // left alone.
        if (c != 10 && c != 20 && c != 30 && c != 11 && c != 21 && c != 31)
            continue;
        const double d = c % 100 < 20 ? dx : c < 30 ? dy : dz;
        g.Valore = Testo(Numero(g) + d);
    }
}
