#include "survey/volumes/VELFunzioniVolumi.h"

#include "foundation/CADFunzioni.h"
#include "foundation/CADGeometria.h"
#include "foundation/CADGlobali.h"
#include "foundation/DivisioneProtetta.h"
#include "platform/Interfaccia.h"
#include "platform/Tabella.h"
#include "survey/base/IndiciVolumi.h"
#include "survey/base/VELFunzioniGeometria.h"
#include "survey/jobs/VELModelli.h"
#include "survey/volumes/PezziVolume.h"
#include "survey/volumes/VELGeometriaVolumi.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <type_traits>

using Volumi::IPunti;

namespace {

constexpr double Tol = TolleranzaGeometrica;
// Differences between -1e-5 and 1e-5 never split a prism.
constexpr double SogliaTaglio = 100 * Tol;

struct Vertice {
    double X, Y, Z1, Z2, D;
};

// The point where the difference is zero on the edge from `s` to `f`, by linear
// interpolation of the differences, with both surfaces' elevations there. Where the
// difference does not change sign along the edge the point is `s` itself.
struct PuntoZero {
    double Distanza = 0; // from `s`, in plan
    Vertice P{};
};

bool CambiaSegno(double a, double b) {
    return (a <= 0 && b >= 0) || (a >= 0 && b <= 0);
}

PuntoZero ZeroSulLato(const Vertice& s, const Vertice& f) {
    PuntoZero z;
    const double lunghezza = CalcolaDistanza2D(s.X, s.Y, f.X, f.Y);
    z.Distanza = CambiaSegno(s.D, f.D) ? DividiValori(lunghezza * s.D, s.D - f.D, 0.0) : 0.0;
    const double k = DividiValori(z.Distanza, lunghezza, 0.0);
    const double x = s.X + k * (f.X - s.X), y = s.Y + k * (f.Y - s.Y);
    z.P = {x, y, CalcolaQuotaSuSegmento(s.X, s.Y, s.Z1, f.X, f.Y, f.Z1, x, y),
           CalcolaQuotaSuSegmento(s.X, s.Y, s.Z2, f.X, f.Y, f.Z2, x, y), 0.0};
    return z;
}

// One piece of a split prism: its three points and the sum of their differences.
void ScriviPezzo(PrismaPezzo& t, int k, const Vertice& p, const Vertice& q, const Vertice& r,
                 double sommaDifferenze) {
    const double area = AreaPianaTriangolo(p.X, p.Y, q.X, q.Y, r.X, r.Y);
    t.Area[k] = area;
    t.Area1[k] = AreaSpazioTriangolo(p.X, p.Y, p.Z1, q.X, q.Y, q.Z1, r.X, r.Y, r.Z1);
    t.Area2[k] = AreaSpazioTriangolo(p.X, p.Y, p.Z2, q.X, q.Y, q.Z2, r.X, r.Y, r.Z2);
    t.Sterro[k] = t.Riporto[k] = 0;
    const double volume = sommaDifferenze / 3 * area;
    if (volume > 0)
        t.Riporto[k] = volume;
    else if (volume < 0)
        t.Sterro[k] = volume;
}

// --- volume triangles ---

void AggiungiPuntoSeNuovo(std::vector<IPunti>& lista, const QString& nome, double x, double y,
                          double z1, double z2, double angolo) {
    for (const IPunti& p : lista)
        if (std::abs(p.X - x) < Tol && std::abs(p.Y - y) < Tol)
            return;
    lista.push_back({nome, x, y, z1, z2, angolo});
}

// The number a point name is, when it is one that the numbering of new points could give
// ("7", not "07" nor "7A"); 0 when it is none.
int NumeroDelNome(const QString& nome) {
    const QString n = nome.trimmed();
    if (n.isEmpty() || n.size() > 9 || n.front() == u'0')
        return 0;
    int numero = 0;
    for (const QChar c : n) {
        if (c < u'0' || c > u'9')
            return 0;
        numero = numero * 10 + (c.unicode() - u'0');
    }
    return numero;
}

} // namespace

void AzzeraRisultati(ITri& t) {
    t.NZA = t.NZB = t.NZC = 0;
    t.AREA = t.AREA1 = t.AREA2 = t.AREA3 = 0;
    t.A3DQ1 = t.A3DQ1_1 = t.A3DQ1_2 = t.A3DQ1_3 = 0;
    t.A3DQ2 = t.A3DQ2_1 = t.A3DQ2_2 = t.A3DQ2_3 = 0;
    t.STERRO = t.STERRO1 = t.STERRO2 = t.STERRO3 = 0;
    t.RIPORTO = t.RIPORTO1 = t.RIPORTO2 = t.RIPORTO3 = 0;
}

bool ScriviRigaRegistroVolumi(RigaTabella riga,
                              std::initializer_list<std::pair<const char*, double>> valori) {
    Tabella& tabella = *riga.Tab;
    if (riga.Riga < 0 || riga.Riga >= tabella.ContaRecord())
        return false;
    std::vector<double> prima;
    for (const auto& [campo, valore] : valori) {
        const int posizione = tabella.PosizioneCampo(campo);
        if (posizione < 0)
            return false;
        const DefinizioneCampo& d = tabella.Struttura()[posizione];
        if (!FormattaNumeroXBase(valore, d.Larghezza, d.Decimali))
            return false;
        prima.push_back(tabella.LeggiReale(riga.Riga, posizione));
    }
    const auto ripristina = [&] {
        size_t k = 0;
        for (const auto& voce : valori)
            tabella.ScriviReale(riga.Riga, voce.first, prima[k++]);
    };
    bool riuscito = true;
    try {
        for (const auto& [campo, valore] : valori) {
            const bool intero = QByteArray(campo).startsWith("TRIANG");
            riuscito = (intero ? tabella.ScriviIntero(riga.Riga, campo, qint64(valore))
                               : tabella.ScriviReale(riga.Riga, campo, valore)) &&
                       riuscito;
        }
        if (riuscito && tabella.Salva())
            return true;
    } catch (...) {
        ripristina();
        throw;
    }
    ripristina();
    return false;
}

void CalcolaVolumiPrismi(std::vector<ITri>& triangoli) {
    for (ITri& t : triangoli)
        CalcolaPrisma(t);
}

void CalcolaPrisma(ITri& t) {
    const double x[3] = {t.XA, t.XB, t.XC}, y[3] = {t.YA, t.YB, t.YC};
    const double z1[3] = {t.ZA, t.ZB, t.ZC}, z2[3] = {t.ZR1, t.ZR2, t.ZR3};
    PrismaPezzo p;
    CalcolaPrisma(x, y, z1, z2, p);
    t.NZA = p.NZ[0], t.NZB = p.NZ[1], t.NZC = p.NZ[2];
    double* aree[4] = {&t.AREA, &t.AREA1, &t.AREA2, &t.AREA3};
    double* aree1[4] = {&t.A3DQ1, &t.A3DQ1_1, &t.A3DQ1_2, &t.A3DQ1_3};
    double* aree2[4] = {&t.A3DQ2, &t.A3DQ2_1, &t.A3DQ2_2, &t.A3DQ2_3};
    double* sterri[4] = {&t.STERRO, &t.STERRO1, &t.STERRO2, &t.STERRO3};
    double* riporti[4] = {&t.RIPORTO, &t.RIPORTO1, &t.RIPORTO2, &t.RIPORTO3};
    for (int k = 0; k < 4; ++k) {
        *aree[k] = p.Area[k], *aree1[k] = p.Area1[k], *aree2[k] = p.Area2[k];
        *sterri[k] = p.Sterro[k], *riporti[k] = p.Riporto[k];
    }
}

void CalcolaPrisma(const double x[3], const double y[3], const double z1[3], const double z2[3],
                   PrismaPezzo& t) {
    double d[3] = {z2[0] - z1[0], z2[1] - z1[1], z2[2] - z1[2]};
    for (double& v : d)
        if (std::abs(v) < Tol)
            v = 0;
    if (QuotaIgnota(z1[0]) || QuotaIgnota(z1[1]) || QuotaIgnota(z1[2]) || QuotaIgnota(z2[0]) ||
        QuotaIgnota(z2[1]) || QuotaIgnota(z2[2])) {
        t = {};
        return;
    }
    const Vertice a{x[0], y[0], z1[0], z2[0], d[0]};
    const Vertice b{x[1], y[1], z1[1], z2[1], d[1]};
    const Vertice c{x[2], y[2], z1[2], z2[2], d[2]};
    const bool sotto = std::min({d[0], d[1], d[2]}) < -SogliaTaglio;
    const bool sopra = std::max({d[0], d[1], d[2]}) > SogliaTaglio;
    if (!(sotto && sopra)) {
        // The piece is its own only part. Every field is written here, parts 1 to 3 with 0,
        // rather than after clearing the whole record: the summing of millions of pieces
        // into one record would spend a good part of its time clearing it.
        const auto soloIntero = [](double(&v)[4], double intero) {
            v[0] = intero, v[1] = 0, v[2] = 0, v[3] = 0;
        };
        t.NZ[0] = d[0], t.NZ[1] = d[1], t.NZ[2] = d[2];
        const double area = AreaPianaTriangolo(a.X, a.Y, b.X, b.Y, c.X, c.Y);
        soloIntero(t.Area, area);
        soloIntero(t.Area1, AreaSpazioTriangolo(a.X, a.Y, a.Z1, b.X, b.Y, b.Z1, c.X, c.Y, c.Z1));
        soloIntero(t.Area2, AreaSpazioTriangolo(a.X, a.Y, a.Z2, b.X, b.Y, b.Z2, c.X, c.Y, c.Z2));
        const double volume = (d[0] + d[1] + d[2]) / 3 * area;
        soloIntero(t.Riporto, volume > 0 ? volume : 0.0);
        soloIntero(t.Sterro, volume < 0 ? volume : 0.0);
        t.Intero = true;
        return;
    }
    t = {};
    t.NZ[0] = d[0], t.NZ[1] = d[1], t.NZ[2] = d[2];
    const PuntoZero ab = ZeroSulLato(a, b), bc = ZeroSulLato(b, c), ca = ZeroSulLato(c, a);
    // The edge whose differences keep their sign isolates the opposite vertex; the
    // zero points count 0 in the mean difference of a piece.
    if (std::abs(ab.Distanza) < Tol) {
        ScriviPezzo(t, 1, c, bc.P, ca.P, c.D);
        ScriviPezzo(t, 2, a, bc.P, ca.P, a.D);
        ScriviPezzo(t, 3, a, b, bc.P, a.D + b.D);
    }
    if (std::abs(bc.Distanza) < Tol) {
        ScriviPezzo(t, 1, a, ab.P, ca.P, a.D);
        ScriviPezzo(t, 2, b, ab.P, ca.P, b.D);
        ScriviPezzo(t, 3, b, c, ca.P, b.D + c.D);
    }
    if (std::abs(ca.Distanza) < Tol) {
        ScriviPezzo(t, 1, b, ab.P, bc.P, b.D);
        ScriviPezzo(t, 2, c, ab.P, bc.P, c.D);
        ScriviPezzo(t, 3, a, c, ab.P, c.D + a.D);
    }
}

void OrdinaPuntiPerAngolo(std::vector<IPunti>& punti, int primo, int ultimo) {
    Quicksort(punti, primo, ultimo,
              [](const IPunti& p, const IPunti& q) { return p.Angolo < q.Angolo; });
}

TriangoliDaPezzi::TriangoliDaPezzi(std::vector<IPunti>& punti, size_t pezzi)
    : Punti(punti), Indice(Tol) {
    UI().CursoreAttesa(true);
    Indice.Riserva(punti.size() + 2 * pezzi);
    for (const IPunti& p : punti)
        Indice.Aggiungi(p.X, p.Y);
    AnnotaNomi();
}

TriangoliDaPezzi::TriangoliDaPezzi(std::vector<IPunti>& punti, size_t pezzi, double x0, double y0,
                                   double x1, double y1)
    : Punti(punti), Indice(Tol) {
    UI().CursoreAttesa(true);
    Indice.Dimensiona(punti.size() + 2 * pezzi, x0, y0, x1, y1);
    for (const IPunti& p : punti)
        Indice.Aggiungi(p.X, p.Y);
    AnnotaNomi();
}

void TriangoliDaPezzi::AnnotaNomi() {
    for (const IPunti& p : Punti)
        if (const int n = NumeroDelNome(p.Nome); n > 0)
            NumeriPresi.push_back(n);
    std::sort(NumeriPresi.begin(), NumeriPresi.end());
}

QString TriangoliDaPezzi::NomeLibero() {
    // The numbers only grow, so a number once skipped or given is never looked at again.
    auto preso = std::lower_bound(NumeriPresi.begin(), NumeriPresi.end(), Contatore);
    while (preso != NumeriPresi.end() && *preso == Contatore) {
        ++Contatore;
        preso = std::lower_bound(preso, NumeriPresi.end(), Contatore);
    }
    return QString::number(Contatore++);
}

void TriangoliDaPezzi::Aggiungi(const ITri& pezzo, std::vector<ITri>& triangoli) {
    W.clear();
    const QString* nomi[3] = {&pezzo.VERTICE_A, &pezzo.VERTICE_B, &pezzo.VERTICE_C};
    const Vertice v[3] = {{pezzo.XA, pezzo.YA, pezzo.ZA, pezzo.ZR1, pezzo.ZR1 - pezzo.ZA},
                          {pezzo.XB, pezzo.YB, pezzo.ZB, pezzo.ZR2, pezzo.ZR2 - pezzo.ZB},
                          {pezzo.XC, pezzo.YC, pezzo.ZC, pezzo.ZR3, pezzo.ZR3 - pezzo.ZC}};
    const bool ignota = std::any_of(
        v, v + 3, [](const Vertice& p) { return QuotaIgnota(p.Z1) || QuotaIgnota(p.Z2); });
    if (ignota) {
        // Kept as it is: its own vertices and elevations, in their order.
        for (int k = 0; k < 3; ++k)
            AggiungiPuntoSeNuovo(W, *nomi[k], v[k].X, v[k].Y, v[k].Z1, v[k].Z2, 0);
    } else {
        const double dMin = std::min({v[0].D, v[1].D, v[2].D});
        const double dMax = std::max({v[0].D, v[1].D, v[2].D});
        if (dMin < -Tol && dMax > Tol)
            for (int k = 0; k < 3; ++k) {
                const PuntoZero z = ZeroSulLato(v[k], v[(k + 1) % 3]);
                if (std::abs(z.Distanza) > Tol)
                    AggiungiPuntoSeNuovo(W, QString(), z.P.X, z.P.Y, 0, 0, 0);
            }
        for (int k = 0; k < 3; ++k)
            AggiungiPuntoSeNuovo(W, *nomi[k], v[k].X, v[k].Y, 0, 0, 0);
        if (W.size() < 3)
            return;
        // Round the centre; a split piece then starts at its first zero point, so that
        // the fan's triangles keep to one side of the zero line.
        OrdinaAttornoAlCentro(W);
        if (W.size() > 3)
            for (size_t giri = 0; giri <= W.size() && !W.front().Nome.trimmed().isEmpty(); ++giri)
                std::rotate(W.begin(), W.begin() + 1, W.end());
    }
    for (IPunti& p : W) {
        const int trovato = Indice.Cerca(p.X, p.Y);
        if (trovato >= 0) {
            const IPunti& q = Punti[size_t(trovato)];
            p.Nome = q.Nome, p.Z1 = q.Z1, p.Z2 = q.Z2;
            continue;
        }
        if (!ignota) {
            p.Z1 = CalcolaQuotaPianoTrePunti(p.X, p.Y, v[0].X, v[0].Y, v[0].Z1, v[1].X, v[1].Y,
                                             v[1].Z1, v[2].X, v[2].Y, v[2].Z1);
            p.Z2 = CalcolaQuotaPianoTrePunti(p.X, p.Y, v[0].X, v[0].Y, v[0].Z2, v[1].X, v[1].Y,
                                             v[1].Z2, v[2].X, v[2].Y, v[2].Z2);
        }
        p.Nome = NomeLibero();
        Punti.push_back({p.Nome, p.X, p.Y, p.Z1, p.Z2, 0});
        Indice.Aggiungi(p.X, p.Y);
    }
    for (size_t k = 0; W.size() >= 3 && k + 2 < W.size(); ++k)
        triangoli.push_back(TriangoloVolume(W[0], W[k + 1], W[k + 2]));
}

void CreaTriangoliVolume(const std::vector<ITri>& pezzi, std::vector<IPunti>& punti,
                         std::vector<ITri>& triangoli) {
    TriangoliDaPezzi volume(punti, pezzi.size());
    for (const ITri& pezzo : pezzi)
        volume.Aggiungi(pezzo, triangoli);
}

void CreaTriangoliVolume(const PezziVolume& pezzi, std::vector<IPunti>& punti,
                         std::vector<ITri>& triangoli) {
    punti.clear();
    punti.reserve(size_t(pezzi.ContaPunti()));
    for (qsizetype i = 0; i < pezzi.ContaPunti(); ++i)
        punti.push_back(pezzi.Punto(i));
    TriangoliDaPezzi volume(punti, size_t(pezzi.ContaPezzi()));
    std::vector<ITri> blocco;
    for (qsizetype da = 0; da < pezzi.ContaPezzi(); da += BloccoPezzi) {
        pezzi.Leggi(da, std::min(da + BloccoPezzi, pezzi.ContaPezzi()), blocco);
        for (const ITri& pezzo : blocco)
            volume.Aggiungi(pezzo, triangoli);
    }
}

namespace {

// The points by Angolo, as the sort of the angles leaves them.
void OrdinaPerAngoli(std::vector<IPunti>& punti, double cx, double cy) {
    for (IPunti& p : punti)
        p.Angolo = CalcolaAngoloDirezione(cx, cy, p.X, p.Y) * 200 / std::numbers::pi;
    OrdinaPuntiPerAngolo(punti, 0, int(punti.size()) - 1);
}

} // namespace

// The arc tangent of every point costs more than the rest of an overlay piece. Where every
// two keys lie well apart the angles can only come in the same order, whatever their
// rounding, and the sort of the angles, with no two equal, has but one result: the order of
// the keys. Near or equal keys are left to the angles and their sort.
template <class Punto>
bool OrdinaPerChiaviDirezione(std::vector<Punto>& punti, double cx, double cy) {
    const size_t n = punti.size();
    std::array<unsigned char, PuntiOrdinePerChiave> ordine;
    // The angles' sort depends on the order it is given: the list stays as it came until
    // the keys are known to decide.
    if (!OrdineChiaviDirezione(
            n, cx, cy, [&](size_t i) { return std::pair(punti[i].X, punti[i].Y); }, ordine))
        return false;
    // Position i takes the point at ordine[i]: the points move along the cycles of that
    // exchange, one held aside per cycle, with no array of points to build and pull down.
    std::array<bool, PuntiOrdinePerChiave> posto{};
    for (size_t inizio = 0; inizio < n; ++inizio) {
        if (posto[inizio] || ordine[inizio] == inizio)
            continue;
        Punto primo = std::move(punti[inizio]);
        size_t i = inizio;
        for (; ordine[i] != inizio; i = ordine[i]) {
            punti[i] = std::move(punti[ordine[i]]);
            posto[i] = true;
        }
        punti[i] = std::move(primo);
        posto[i] = true;
    }
    return true;
}

template bool OrdinaPerChiaviDirezione(std::vector<IPunti>& punti, double cx, double cy);
template bool OrdinaPerChiaviDirezione(std::vector<VerticePoligono>& punti, double cx, double cy);

template <class Punto> void OrdinaAttornoAlCentro(std::vector<Punto>& punti) {
    double cx = 0, cy = 0;
    for (const Punto& p : punti)
        cx += p.X, cy += p.Y;
    cx /= double(punti.size()), cy /= double(punti.size());
    if (OrdinaPerChiaviDirezione(punti, cx, cy))
        return;
    if constexpr (std::is_same_v<Punto, IPunti>) {
        OrdinaPerAngoli(punti, cx, cy);
    } else {
        // The sort of the angles moves whole points by their angles alone: on the points as
        // records it leaves them in the same order.
        std::vector<IPunti> record;
        record.reserve(punti.size());
        for (const Punto& p : punti)
            record.push_back({QString(), p.X, p.Y, p.Z, 0, 0});
        OrdinaPerAngoli(record, cx, cy);
        for (size_t i = 0; i < punti.size(); ++i)
            punti[i] = {record[i].X, record[i].Y, record[i].Z1};
    }
}

template void OrdinaAttornoAlCentro(std::vector<IPunti>& punti);
template void OrdinaAttornoAlCentro(std::vector<VerticePoligono>& punti);
