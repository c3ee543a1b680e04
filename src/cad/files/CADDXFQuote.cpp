/*
 * Turns the stored text of a foreign dimension into code and value pairs and back, and moves those
 * pairs along with the insert that draws it. Values stay strings throughout: a number is parsed
 * only to be transformed, and a group that needs no change keeps its exact text. Order matters,
 * since a point is recognised by its coordinates standing next to each other.
 */
#include "cad/files/CADDXFQuote.h"

#include <QStringList>
#include <cmath>
#include <numbers>

namespace {

constexpr double GradiPerRadiante = 180.0 / std::numbers::pi;

QString Numero(double valore) {
    // Seventeen significant digits bring a double back exactly when it is read again.
    return QString::number(valore, 'g', 17);
}

bool Reale(const GruppoConservato& g, double& valore) {
    bool ok = false;
    // The parser accepts "inf" and "nan" as numbers, hence the finite check as well.
    valore = g.Valore.trimmed().toDouble(&ok);
    return ok && std::isfinite(valore);
}

// The vector (x, y) turned by the insert's rotation and, for an offset, scaled with it.
void Gira(double& x, double& y, double rotazione, double scala) {
    const double c = std::cos(rotazione), s = std::sin(rotazione);
    // Both results are computed before either is stored, since y needs the old x.
    const double gx = (x * c - y * s) * scala, gy = (x * s + y * c) * scala;
    x = gx;
    y = gy;
}

// A point or vector of three groups (code, code + 10, code + 20) from `i`: its place in the
// groups and its coordinates; false when the groups there are no such triple.
bool Terna(const std::vector<GruppoConservato>& gruppi, size_t i, double v[3], size_t idx[3]) {
    const int codice = gruppi[i].Codice;
    if (!Reale(gruppi[i], v[0]))
        return false;
    idx[0] = i;
    v[1] = v[2] = 0;
    // An index equal to the size marks a missing coordinate. Y is required; a missing Z counts as
    // 0 and is not written back.
    idx[1] = idx[2] = gruppi.size();
    for (int k = 1; k <= 2 && i + static_cast<size_t>(k) < gruppi.size(); ++k)
        if (gruppi[i + k].Codice == codice + 10 * k && Reale(gruppi[i + k], v[k]))
            idx[k] = i + static_cast<size_t>(k);
    return idx[1] < gruppi.size();
}

} // namespace

QString ComponiGruppiConservati(const std::vector<GruppoConservato>& gruppi) {
    QString testo;
    for (const GruppoConservato& g : gruppi)
        testo += QString::number(g.Codice) + u'\n' + g.Valore + u'\n';
    return testo;
}

std::vector<GruppoConservato> ScomponiGruppiConservati(const QString& testo) {
    std::vector<GruppoConservato> gruppi;
    // "40\n2.5\n" splits into three pieces, the last one empty; the loop bound drops such an
    // unpaired piece. A value must therefore hold no line break, or later pairs would shift.
    const QStringList righe = testo.split(u'\n');
    for (qsizetype i = 0; i + 1 < righe.size(); i += 2) {
        bool ok = false;
        const int codice = righe[i].toInt(&ok);
        if (ok)
            gruppi.push_back({codice, righe[i + 1]});
    }
    return gruppi;
}

bool GruppoDaConservare(int codice) {
    switch (codice) {
    case 2:
    case 5:
    case 6:
    case 7:
    case 8:
    case 62:
    case 67:
        return false;
    default:
        // Code 0, which starts a new record, falls outside these ranges.
        return (codice >= 1 && codice < 100) || (codice >= 140 && codice < 180) ||
               (codice >= 210 && codice < 240) || (codice >= 270 && codice < 290);
    }
}

bool NomeFrecciaStile(int codice) {
    return codice >= 5 && codice <= 7;
}

void PiazzaGruppiConservati(std::vector<GruppoConservato>& gruppi, const PiazzamentoBlocco& p,
                            bool direttrice) {
    // Absolute, so that a mirrored insert does not make lengths negative.
    const double scala = std::abs(p.ScalaX);
    for (size_t i = 0; i < gruppi.size(); ++i) {
        GruppoConservato& g = gruppi[i];
        double v[3];
        size_t idx[3];
        const int c = g.Codice;
        if (((c >= 10 && c <= 18) || (c >= 211 && c <= 213)) && Terna(gruppi, i, v, idx)) {
            // Points take the whole placement. 211 is a direction and only turns; 212 and 213 are
            // offsets, turned and scaled but not shifted.
            if (c < 100)
                TrasformaPuntoBlocco(v[0], v[1], v[2], p);
            else
                Gira(v[0], v[1], p.Rotazione, c == 211 ? 1.0 : scala);
            for (int k = 0; k < 3; ++k)
                if (idx[k] < gruppi.size())
                    gruppi[idx[k]].Valore = Numero(v[k]);
            // Stops on the triple's last group; the loop's increment then steps past it.
            i = idx[2] < gruppi.size() ? idx[2] : idx[1];
            continue;
        }
        double valore = 0;
        if (!Reale(g, valore))
            continue;
        // Angles are stored in degrees, the rotation in radians: with a quarter turn, 30 becomes
        // 120.
        if (c == 50 || c == 51 || c == 53)
            g.Valore = Numero(valore + p.Rotazione * GradiPerRadiante);
        else if (c == 40 || c == 42 || (direttrice && c == 41))
            g.Valore = Numero(valore * scala);
    }
}
