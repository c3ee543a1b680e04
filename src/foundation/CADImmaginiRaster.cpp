/*
 * Computes where each picture of the image list lies in the world from its insertion corner,
 * direction, scales and pixel size. The same direction convention runs through the corners, the
 * box and the pixel transform, so a change to one must be made in all three. The box feeds the
 * drawing extents, while the drawing itself is left to a registered function pointer.
 */
#include "foundation/CADImmaginiRaster.h"

#include "foundation/CADGlobali.h"

#include <cmath>
#include <numbers>

namespace {

DisegnatoreImmagini Disegnatore = nullptr;

// The stored rotation is radians times 10000: 15708 gives 1.5708, a picture standing upright.
constexpr double FattoreRotazione = 10000.0;

double RadiantiImmagine(const InfoImmagini& immagine) {
    return immagine.Rotazione / FattoreRotazione;
}

double LarghezzaMondo(const InfoImmagini& immagine) {
    return immagine.Larghezza * immagine.ScalaE;
}

double AltezzaMondo(const InfoImmagini& immagine) {
    return immagine.Altezza * immagine.ScalaN;
}

bool ImmaginePosata(const InfoImmagini& immagine) {
    return !immagine.NomeFile.isEmpty();
}

} // namespace

void CalcolaVerticiImmagine(int indice, double vertici[8], double margine) {
    // Zeroed first, so the early return below leaves eight zeros and not the caller's old values.
    std::fill(vertici, vertici + 8, 0.0);
    const auto& lista = StatoCAD.ListaImmagini;
    if (indice < 0 || indice >= static_cast<int>(lista.size()) || !ImmaginePosata(*lista[indice]))
        return;
    const InfoImmagini& immagine = *lista[indice];
    const double t = RadiantiImmagine(immagine);
    const double w = LarghezzaMondo(immagine), h = AltezzaMondo(immagine);
    // The angle is that of the upward edge, not of the base: at pi/2 `su` is (0, 1) and `destra`
    // is (1, 0).
    const double su[2] = {std::cos(t), std::sin(t)};
    const double destra[2] = {std::sin(t), -std::cos(t)};
    const double e1 = immagine.OrigineE, n1 = immagine.OrigineN;
    const double angoli[4][2] = {{e1, n1},
                                 {e1 + h * su[0], n1 + h * su[1]},
                                 {e1 + h * su[0] + w * destra[0], n1 + h * su[1] + w * destra[1]},
                                 {e1 + w * destra[0], n1 + w * destra[1]}};
    // Each corner moves outward along both edges that meet there.
    const double verso[4][2] = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
    for (int k = 0; k < 4; ++k) {
        vertici[2 * k] = angoli[k][0] + margine * (verso[k][0] * destra[0] + verso[k][1] * su[0]);
        vertici[2 * k + 1] =
            angoli[k][1] + margine * (verso[k][0] * destra[1] + verso[k][1] * su[1]);
    }
}

void CalcolaScostamentoImmagineRuotata(double& dE, double& dN, double larghezza, double altezza,
                                       double rotazione) {
    constexpr double pi = std::numbers::pi;
    const double t = rotazione;
    const double l = larghezza, a = altezza;
    // Each quadrant has another corner as its leftmost or lowest point. At t = pi the upward edge
    // points west, so the offset is (-a, 0). Neighbouring branches agree at the shared angles, so
    // their order does not matter there.
    if (t >= 0 && t <= pi / 2) {
        dE = 0;
        dN = -l * std::cos(t);
    } else if (t >= 3 * pi / 2 && t <= 2 * pi) {
        dE = l * std::sin(t);
        dN = a * std::sin(t) - l * std::cos(t);
    } else if (t > pi && t <= 3 * pi / 2) {
        dE = l * std::sin(t) + a * std::cos(t);
        dN = a * std::sin(t);
    } else if (t > pi / 2 && t <= pi) {
        dE = a * std::cos(t);
        dN = 0;
    }
}

void RiquadroImmagine(const InfoImmagini& immagine, double riquadro[4]) {
    // The direction brought into 0 .. 2 pi, where the offset is defined.
    double t = std::fmod(RadiantiImmagine(immagine), 2 * std::numbers::pi);
    // fmod keeps the sign of its dividend, so a negative rotation still needs a full turn added.
    if (t < 0)
        t += 2 * std::numbers::pi;
    const double l = LarghezzaMondo(immagine), a = AltezzaMondo(immagine);
    double dE = 0, dN = 0;
    CalcolaScostamentoImmagineRuotata(dE, dN, l, a, t);
    // The absolute values give the box size in any quadrant: with l = 4, a = 2 and t = pi/2 it is
    // 4 wide and 2 high.
    const double c = std::abs(std::cos(t)), s = std::abs(std::sin(t));
    riquadro[0] = immagine.OrigineE + dE;
    riquadro[1] = immagine.OrigineN + dN;
    riquadro[2] = riquadro[0] + l * s + a * c;
    riquadro[3] = riquadro[1] + l * c + a * s;
}

QTransform PixelImmagineAMondo(const InfoImmagini& immagine) {
    const double t = RadiantiImmagine(immagine);
    const double c = std::cos(t), s = std::sin(t);
    const double se = immagine.ScalaE, sn = immagine.ScalaN;
    // The translation starts from the top-left corner, `h` along the upward edge; row `Altezza`
    // therefore lands back on the insertion corner.
    const double h = AltezzaMondo(immagine);
    // Column x runs along the right-pointing edge, row y down the upward edge from the top.
    return QTransform(se * s, -se * c, -sn * c, -sn * s, immagine.OrigineE + h * c,
                      immagine.OrigineN + h * s);
}

QTransform MondoASchermo() {
    // The scale is world units per pixel: at 2, with the view origin at x = 100, world x 110 falls
    // on pixel 5. The y terms are negated because screen rows grow downwards.
    const double s = StatoCAD.ScalaVista;
    return QTransform(1 / s, 0, 0, -1 / s, -StatoCAD.OrigineVistaX / s,
                      StatoCAD.AltezzaVista + StatoCAD.OrigineVistaY / s);
}

void EstendiConImmagini(bool tutto, int contatore) {
    // Stays true over skipped images, so the first one that counts replaces the old extents
    // instead of widening them.
    bool prima = contatore == 0;
    for (const auto& voce : StatoCAD.ListaImmagini) {
        if (!ImmaginePosata(*voce) || (!tutto && voce->Congelata))
            continue;
        double r[4];
        RiquadroImmagine(*voce, r);
        if (prima)
            ImpostaEstensione(r[0], r[1], 0);
        else
            EstendiEstensione(r[0], r[1], 0);
        EstendiEstensione(r[2], r[3], 0);
        prima = false;
    }
}

void RegistraDisegnoImmagini(DisegnatoreImmagini disegna) {
    Disegnatore = disegna;
}

void DisegnaImmaginiRegistrate(Tela& tela) {
    if (Disegnatore && !StatoCAD.ListaImmagini.empty())
        Disegnatore(tela);
}
