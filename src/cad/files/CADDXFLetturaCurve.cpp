// Circles, arcs and ellipses, in the plan or in a plane of their own, and splines.
#include "cad/files/CADDXFLettura.h"

#include "cad/files/CADDXFSpline.h"
#include "cad/kinds/CADFunzioniCerchio.h"
#include "cad/kinds/CADFunzioniLinea.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADSospensione.h"
#include "foundation/Costanti.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace LetturaDXF {

// A circle, arc or ellipse in a plane that the plan does not hold: the 3-D polyline of
// its chords, from parameter t1 to t2 of centre + u cos t + v sin t (world vectors).
void LettoreDXF::AccodaCurvaInclinata(std::unique_ptr<InfoEntita> testa, const double c[3],
                                      const double u[3], const double v[3], double t1, double t2) {
    const double ampiezza = std::min(t2 - t1, DuePi);
    const bool chiusa = ampiezza >= DuePi - TolleranzaGeometrica;
    const int corde =
        std::max(8, static_cast<int>(std::ceil(StatoCAD.PrecisioneCerchio * ampiezza / DuePi)));
    ListaInfoEntita& records = NuoveParti();
    testa->Tipo = 'O';
    testa->Misura = chiusa ? 1 : 0;
    testa->Fattore = 0;
    testa->Angolo1 = testa->Angolo2 = 0;
    testa->X1 = testa->Y1 = testa->Z1 = 0;
    testa->X2 = testa->Y2 = testa->Z2 = 0;
    const InfoEntita& modello = *testa;
    records.push_back(std::move(testa));
    for (int k = 0; k <= corde; ++k) {
        const double a = chiusa && k == corde ? t1 : t1 + ampiezza * k / corde;
        auto vertice = NuovoRecord('C', 'O');
        CopiaAspetto(modello, *vertice);
        vertice->X1 = c[0] + u[0] * std::cos(a) + v[0] * std::sin(a);
        vertice->Y1 = c[1] + u[1] * std::cos(a) + v[1] * std::sin(a);
        vertice->Z1 = c[2] + u[2] * std::cos(a) + v[2] * std::sin(a);
        records.push_back(std::move(vertice));
    }
    Accoda(records);
}

// A circle or arc of the object system whose plane is not the plan.
void LettoreDXF::AccodaArcoInclinato(std::unique_ptr<InfoEntita> r,
                                     const SistemaOggettoDXF& sistema, double t1, double t2) {
    double c[3] = {r->X1, r->Y1, std::isnan(r->Z1) ? 0 : r->Z1};
    sistema.InMondo(c[0], c[1], c[2]);
    double u[3], v[3];
    for (int i = 0; i < 3; ++i) {
        u[i] = sistema.Ax[i] * r->Misura;
        v[i] = sistema.Ay[i] * r->Misura;
    }
    AccodaCurvaInclinata(std::move(r), c, u, v, t1, t2);
}

void LettoreDXF::LeggiCerchioDXF(int) {
    RaccogliGruppi();
    auto r = NuovoRecord('E', 'C');
    r->Z1 = std::numeric_limits<double>::quiet_NaN();
    for (const Gruppo& g : Gruppi)
        if (!GruppoComune(*r, g, true) && !Coordinata(g, 0, r->X1, r->Y1, r->Z1) && g.Codice == 40)
            r->Misura = Reale(g);
    const SistemaOggettoDXF sistema = SistemaOggetto();
    if (!sistema.Mondo() && !sistema.InPianta()) {
        AccodaArcoInclinato(std::move(r), sistema, 0, DuePi);
        return;
    }
    PuntoInMondo(sistema, r->X1, r->Y1, r->Z1);
    r->X2 = r->X1 + r->Misura;
    r->Y2 = r->Y1;
    r->Z2 = r->Z1;
    AccodaUno(std::move(r));
}

void LettoreDXF::LeggiArcoDXF(int) {
    RaccogliGruppi();
    auto r = NuovoRecord('E', 'A');
    r->Z1 = std::numeric_limits<double>::quiet_NaN();
    for (const Gruppo& g : Gruppi) {
        if (GruppoComune(*r, g, true) || Coordinata(g, 0, r->X1, r->Y1, r->Z1))
            continue;
        if (g.Codice == 40)
            r->Misura = Reale(g);
        else if (g.Codice == 50)
            r->Angolo1 = Reale(g) * GradiInRadianti;
        else if (g.Codice == 51)
            r->Angolo2 = Reale(g) * GradiInRadianti;
    }
    NormalizzaAngoliArco(r->Angolo1, r->Angolo2);
    const SistemaOggettoDXF sistema = SistemaOggetto();
    if (!sistema.Mondo() && !sistema.InPianta()) {
        const double a1 = r->Angolo1, a2 = r->Angolo2;
        AccodaArcoInclinato(std::move(r), sistema, a1, a2);
        return;
    }
    PuntoInMondo(sistema, r->X1, r->Y1, r->Z1);
    if (!sistema.Mondo()) {
        // Seen from below the arc runs clockwise in plan: its ends swap.
        double inizio = sistema.AngoloInMondo(r->Angolo1);
        double fine = sistema.AngoloInMondo(r->Angolo2);
        if (sistema.Rovesciato())
            std::swap(inizio, fine);
        NormalizzaAngoliArco(inizio, fine);
        r->Angolo1 = inizio;
        r->Angolo2 = fine;
    }
    AccodaUno(std::move(r));
}

void LettoreDXF::LeggiEllisseDXF(int) {
    RaccogliGruppi();
    auto r = NuovoRecord('E', 'E');
    r->Z1 = QuotaMancante();
    for (const Gruppo& g : Gruppi) {
        if (GruppoComune(*r, g, true) || Coordinata(g, 0, r->X1, r->Y1, r->Z1) ||
            Coordinata(g, 1, r->X2, r->Y2, r->Z2))
            continue;
        if (g.Codice == 40)
            r->Misura = Reale(g);
        else if (g.Codice == 41)
            r->Angolo1 = NormalizzaAngolo(Reale(g));
        else if (g.Codice == 42)
            r->Angolo2 = NormalizzaAngolo(Reale(g));
    }
    if (std::abs(r->Angolo1) < TolleranzaGeometrica &&
        std::abs(r->Angolo2) < TolleranzaGeometrica) {
        r->Angolo1 = 0;
        r->Angolo2 = DuePi;
    }
    // Centre and axis are world coordinates; the extrusion tells which way the
    // parameter runs, and the plane.
    const SistemaOggettoDXF sistema = SistemaOggetto();
    if (!sistema.Mondo() && !sistema.InPianta()) {
        const double c[3] = {r->X1, r->Y1, r->Z1 == QuotaIgnota ? 0 : r->Z1};
        const double u[3] = {r->X2, r->Y2, r->Z2};
        const double* n = sistema.N;
        const double v[3] = {r->Misura * (n[1] * u[2] - n[2] * u[1]),
                             r->Misura * (n[2] * u[0] - n[0] * u[2]),
                             r->Misura * (n[0] * u[1] - n[1] * u[0])};
        const double t1 = r->Angolo1;
        const double t2 = r->Angolo2 > t1 ? r->Angolo2 : r->Angolo2 + DuePi;
        AccodaCurvaInclinata(std::move(r), c, u, v, t1, t2);
        return;
    }
    if (sistema.Rovesciato()) {
        const double inizio = r->Angolo1, fine = r->Angolo2;
        r->Angolo1 = NormalizzaAngolo(-fine);
        r->Angolo2 = NormalizzaAngolo(-inizio);
        if (r->Angolo2 <= r->Angolo1 && fine - inizio >= DuePi - TolleranzaGeometrica)
            r->Angolo2 = r->Angolo1 + DuePi;
    }
    AccodaUno(std::move(r));
}
// How far a chord of a curve read as points may stray from it: a unit of the last
// decimal the drawing shows its coordinates with.
double LettoreDXF::TolleranzaCorde() {
    return TolleranzaCordeDXF();
}

// The open uniform knots a curve without its own has.
std::vector<double> LettoreDXF::NodiUniformi(size_t punti, int grado) {
    std::vector<double> nodi;
    const size_t p = static_cast<size_t>(grado);
    for (size_t i = 0; i < punti + p + 1; ++i)
        nodi.push_back(static_cast<double>(std::clamp(i, p, punti) - p));
    return nodi;
}

// The points of a B-spline; empty when it is not one.
std::vector<PuntoXYZ> LettoreDXF::PuntiCurva(CurvaBSpline& curva) {
    if (curva.Nodi.empty() && curva.Grado >= 1)
        curva.Nodi = NodiUniformi(curva.Controllo.size(), curva.Grado);
    return AppiattisciBSpline(curva, TolleranzaCorde());
}

// A SPLINE becomes the polyline of points on its curve. One given by its fit points
// alone is the cubic through them, with the end tangents the file gives. Its own groups
// stay with the polyline, which a save writes back as the spline.
void LettoreDXF::LeggiSplineDXF(int) {
    RaccogliGruppi();
    auto testa = NuovoRecord('E', 'O');
    qint64 flag = 0;
    std::vector<GruppoConservato> propri;
    for (const Gruppo& g : Gruppi) {
        if (GruppoComune(*testa, g, true) || !GruppoDiSpline(g.Codice))
            continue;
        // Every group of its own is a number: one that is not stops the reading.
        if (g.Codice == 70)
            flag = Intero(g);
        else
            Reale(g);
        propri.push_back({g.Codice, Testo(Rifilato(g.Valore))});
    }
    const std::vector<PuntoXYZ> punti = PuntiSpline(propri, TolleranzaCorde());
    if (punti.size() < 2) {
        NonLetta("SPLINE");
        return;
    }
    ListaInfoEntita& records = NuoveParti();
    const PuntoXYZ &primo = punti.front(), &ultimo = punti.back();
    const bool chiusa = (flag & 1) && std::abs(primo.X - ultimo.X) <= TolleranzaCorde() &&
                        std::abs(primo.Y - ultimo.Y) <= TolleranzaCorde() &&
                        std::abs(primo.Z - ultimo.Z) <= TolleranzaCorde();
    testa->Misura = chiusa ? 1 : 0;
    if (ModoRecord() != 10) {
        testa->Sottotipo = PolilineaDaSplineDXF;
        testa->Descrizione = ComponiGruppiConservati(propri);
    }
    const InfoEntita& modello = *testa;
    records.push_back(std::move(testa));
    for (size_t i = 0; i < punti.size(); ++i) {
        const PuntoXYZ& p = chiusa && i + 1 == punti.size() ? primo : punti[i];
        auto vertice = NuovoRecord('C', 'O');
        CopiaAspetto(modello, *vertice);
        vertice->X1 = p.X;
        vertice->Y1 = p.Y;
        vertice->Z1 = p.Z;
        records.push_back(std::move(vertice));
    }
    Accoda(records);
}

} // namespace LetturaDXF
