/*
 * Builds a spherical or conical surface over the points of a reference model and adds it to the
 * current job as a new model; it can also find and delete the surfaces made so. A support triangle
 * is picked among the points, the circle through its corners gives the centre and radius, and each
 * point gets its elevation from these and the signed sagitta. The new column, copied lines and
 * triangles are prepared in temporary tables, shifted to the mean elevation of the base model, and
 * committed in one transaction. Refusals come before anything is written, and deletion likewise
 * goes through a single transaction.
 */
#include "survey/volumes/VELFiguraGeometrica.h"

#include "foundation/CADGlobali.h"
#include "foundation/Clessidra.h"
#include "foundation/FinestraAttesa.h"
#include "foundation/Messaggi.h"
#include "platform/ImpostazioniIni.h"
#include "platform/Interfaccia.h"
#include "platform/Percorsi.h"
#include "platform/Tabella.h"
#include "platform/Traduzione.h"
#include "survey/base/VELServiziRichiesti.h"
#include "survey/dtm/VELDisegnaTriangoli.h"
#include "survey/dtm/VELElaboraTriangoli.h"
#include "survey/dtm/VELTriangoli.h"
#include "survey/jobs/FunzioniDBase.h"
#include "survey/jobs/VELInfoLavoro.h"
#include "survey/jobs/VELModelli.h"
#include "survey/jobs/VELRicerche.h"
#include "survey/jobs/VELTransazioneLavoro.h"
#include "survey/volumes/VELVolumiRicerca.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The figure's name ("Sfera", "Cono") is the part.
constexpr CampoImpostazioni<SceltaFigura> CampiFigura[] = {
    {"VOLUMI", "Figura_Curva%1", &SceltaFigura::Curva, 0},
    {"VOLUMI", "Figura_Saetta%1", &SceltaFigura::Saetta, 5},
    {"VOLUMI", "Figura_Quota_Iniziale%1", &SceltaFigura::Base, ""},
    {"VOLUMI", "Figura_Quota_Progetto%1", &SceltaFigura::Riferimento, ""},
};
constexpr GruppoImpostazioni<SceltaFigura> ImpostazioniFigura{FileImpostazioniRilievo, CampiFigura};

// The extension carries its own dot, so FileFigura(".vew") is the points table of the current job;
// .vec holds the lines, .vet the triangles and .vef the model rows.
QString FileFigura(const char* estensione) {
    return GlobaliLavoro.CartellaLavori + GlobaliLavoro.NomeLavoro + estensione;
}

// Hands `esito` back unchanged so a caller can warn and leave in one return statement. The wait
// cursor goes off first because the message box waits for the user.
int RifiutaFigura(const QString& testo, int esito) {
    UI().CursoreAttesa(false);
    MostraMessaggio(testo, MB_OK | MB_ICONWARNING);
    return esito;
}

// Smallest east, smallest north, largest east, largest north: the first of equals.
std::array<int, 4> Estremi(const std::vector<PuntoFigura>& punti) {
    // Starts from point 0, so the list must not be empty. The strict comparisons below are what
    // keep the first of equal points, and one point may fill several of the four places.
    std::array<int, 4> e{0, 0, 0, 0};
    for (int i = 1; i < int(punti.size()); ++i) {
        const PuntoFigura& p = punti[size_t(i)];
        if (p.E < punti[size_t(e[0])].E)
            e[0] = i;
        if (p.N < punti[size_t(e[1])].N)
            e[1] = i;
        if (p.E > punti[size_t(e[2])].E)
            e[2] = i;
        if (p.N > punti[size_t(e[3])].N)
            e[3] = i;
    }
    return e;
}

// Left squared, elevation included: comparing distances needs no root, and AreaDaLati works on
// squares directly.
double Quadrato(const PuntoFigura& a, const PuntoFigura& b) {
    const double de = b.E - a.E, dn = b.N - a.N, dz = b.Z - a.Z;
    return de * de + dn * dn + dz * dz;
}

// The 3D area from the squared sides, 0 where rounding leaves no triangle.
double AreaDaLati(const PuntoFigura& e, const PuntoFigura& a, const PuntoFigura& b) {
    // Heron's formula on squares: sixteen times the squared area is 4pq - (p + q - r)^2. With
    // sides 3, 4 and 5, p = 9, q = 16, r = 25 gives 576, whose root 24 divided by 4 is an area of
    // 6.
    const double p = Quadrato(e, a), q = Quadrato(e, b), r = Quadrato(a, b);
    const double radicando = 4 * p * q - (p + q - r) * (p + q - r);
    return radicando > 0 ? std::sqrt(radicando) / 4 : 0;
}

// The best triangle with a vertex at each extreme, over the pairs of `candidati` (indices
// ascending), the first found kept.
std::optional<std::array<int, 3>> MiglioreSu(const std::vector<PuntoFigura>& punti,
                                             const std::vector<int>& candidati) {
    // Starting at zero with a strict comparison drops flat triangles, including the pairs where a
    // candidate is the extreme itself. When no triangle has an area the result stays empty.
    double migliore = 0;
    std::optional<std::array<int, 3>> scelto;
    for (int e : Estremi(punti))
        for (size_t i = 0; i < candidati.size(); ++i)
            for (size_t j = i + 1; j < candidati.size(); ++j) {
                const double area = AreaDaLati(punti[size_t(e)], punti[size_t(candidati[i])],
                                               punti[size_t(candidati[j])]);
                if (area > migliore) {
                    migliore = area;
                    scelto = std::array<int, 3>{e, candidati[i], candidati[j]};
                }
            }
    return scelto;
}

// Whether every point lies within a millimetre of one plane that is not vertical: the plane
// through the first point, the point farthest from it and the point farthest from their line.
bool Complanari(const std::vector<PuntoFigura>& punti) {
    // Needs at least one point; both public searches turn away fewer than three before coming
    // here.
    const PuntoFigura& a = punti[0];
    size_t lontano = 0;
    for (size_t i = 1; i < punti.size(); ++i)
        if (Quadrato(a, punti[i]) > Quadrato(a, punti[lontano]))
            lontano = i;
    const PuntoFigura& b = punti[lontano];
    // (nx, ny, nz) is the cross product of a-b and a-c, whose length is twice the triangle's area.
    // With a and b fixed, the longest one belongs to the point farthest from their line, which
    // gives the steadiest normal.
    double nx = 0, ny = 0, nz = 0, norma = 0;
    for (const PuntoFigura& c : punti) {
        const double x = (b.N - a.N) * (c.Z - a.Z) - (c.N - a.N) * (b.Z - a.Z);
        const double y = (c.E - a.E) * (b.Z - a.Z) - (b.E - a.E) * (c.Z - a.Z);
        const double z = (b.E - a.E) * (c.N - a.N) - (c.E - a.E) * (b.N - a.N);
        if (const double n = std::sqrt(x * x + y * y + z * z); n > norma)
            nx = x, ny = y, nz = z, norma = n;
    }
    if (norma < 1e-9)
        return true; // all in a line: no triangle has an area anyway
    // A vertical plane has no single elevation over the plan: every pair is scanned.
    if (std::abs(nz) < 1e-9 * norma)
        return false;
    // Dividing by the normal's length turns the dot product into a true distance from the plane,
    // so the limit is in coordinate units whatever the size of the triangle.
    for (const PuntoFigura& p : punti)
        if (std::abs(nx * (p.E - a.E) + ny * (p.N - a.N) + nz * (p.Z - a.Z)) / norma > 1e-3)
            return false;
    return true;
}

// Plan cross product of o-a and o-b: positive when b lies to the left of the direction from o to
// a, negative to the right, zero when aligned. For o (0,0), a (1,0), b (0,1) it is 1.
double Incrocio(const PuntoFigura& o, const PuntoFigura& a, const PuntoFigura& b) {
    return (a.E - o.E) * (b.N - o.N) - (a.N - o.N) * (b.E - o.E);
}

// The points on the boundary of the plan hull (corners and points on its sides), ascending.
std::vector<int> BordoInvolucro(const std::vector<PuntoFigura>& punti) {
    std::vector<int> ordine(punti.size());
    for (size_t i = 0; i < ordine.size(); ++i)
        ordine[i] = int(i);
    // The chain needs the points by east, then by north. Indices are sorted rather than points, so
    // the result still refers to the caller's list.
    std::sort(ordine.begin(), ordine.end(), [&](int a, int b) {
        const PuntoFigura &p = punti[size_t(a)], &q = punti[size_t(b)];
        return p.E < q.E || (p.E == q.E && p.N < q.N);
    });
    // Monotone chain keeping collinear points: a turn to the right only is dropped.
    std::vector<int> involucro;
    // `base` marks where this pass begins, so the return pass along the upper side cannot pop
    // points that the first pass settled on the lower side.
    const auto catena = [&](auto inizio, auto fine) {
        const size_t base = involucro.size();
        for (auto it = inizio; it != fine; ++it) {
            while (involucro.size() >= base + 2 &&
                   Incrocio(punti[size_t(involucro[involucro.size() - 2])],
                            punti[size_t(involucro.back())], punti[size_t(*it)]) < 0)
                involucro.pop_back();
            involucro.push_back(*it);
        }
    };
    catena(ordine.begin(), ordine.end());
    catena(ordine.rbegin(), ordine.rend());
    // The two passes share their end points, and with aligned points they share more, so
    // duplicates are removed. Ascending indices also make MiglioreSu meet the pairs in the same
    // relative order as the full scan, which matters because the first of equal areas wins.
    std::sort(involucro.begin(), involucro.end());
    involucro.erase(std::unique(involucro.begin(), involucro.end()), involucro.end());
    return involucro;
}

// The model-info row, added when missing, of the new surface.
void ScriviInfoFigura(Tabella& info, const QString& campo, int tipo) {
    // A negative row means the model has no entry yet. The DESCR value written at the end is the
    // mark by which ModelliFigura later recognises the surface, so the two must change together.
    int r = RigaInfoModello(info, campo);
    if (r < 0) {
        r = info.Aggiungi();
        info.ScriviTesto(r, "CAMPO", campo);
        info.ScriviTesto(r, "NOME", LeggiNomeModello(GlobaliLavoro.NomeLavoro, campo));
    }
    info.ScriviTesto(r, "DESCR", tipo == 0 ? "Geom_S" : "Geom_C");
}

// Raises the new model by b: its points, lines and triangles, all in the change's tables.
void Compensa(Tabella& punti, Tabella& linee, Tabella& triangoli, const QString& campo, double b) {
    // Points with an unknown elevation are skipped, since adding b would turn the marker into a
    // plausible number. Lines and triangles store their own copies of the elevations, so they need
    // the same shift or they would part from the points.
    FaseAttesa attesa(Traduci("Compensazione in corso"), 3, 1);
    for (int r = 0; r < punti.ContaRecord(); ++r)
        if (const double z = punti.LeggiReale(r, campo); QuotaConosciuta(z))
            punti.ScriviReale(r, campo, z + b);
    const auto alza = [&](Tabella& t, std::initializer_list<const char*> campi) {
        for (int r = 0; r < t.ContaRecord(); ++r)
            if (!t.Cancellato(r) && t.LeggiTesto(r, "QUOTA").trimmed().toUpper() == campo)
                for (const char* c : campi)
                    t.ScriviReale(r, c, t.LeggiReale(r, c) + b);
    };
    alza(linee, {"ZA", "ZB"});
    alza(triangoli, {"ZA", "ZB", "ZC"});
}

// Only tells whether a live triangle row exists; its area is not looked at, so QuotaMediaModello
// can still come back empty for a model that passes here.
bool HaTriangoli(const Tabella& triangoli, const QString& modello) {
    for (int r = 0; r < triangoli.ContaRecord(); ++r)
        if (!triangoli.Cancellato(r) &&
            triangoli.LeggiTesto(r, "QUOTA").trimmed().toUpper() == modello)
            return true;
    return false;
}

} // namespace

// The exhaustive search: for each of the four extremes it tries every pair of points, so the cost
// grows with the square of their number. 1000 points mean 4 x 499500, nearly two million areas.
std::optional<std::array<int, 3>>
CercaTriangoloSupportoTuttiICoppie(const std::vector<PuntoFigura>& punti) {
    if (punti.size() < 3)
        return std::nullopt;
    std::vector<int> tutti(punti.size());
    for (size_t i = 0; i < tutti.size(); ++i)
        tutti[i] = int(i);
    return MiglioreSu(punti, tutti);
}

// Same search with a short cut: when the points are coplanar only those on the hull's border are
// paired. Otherwise a point inside the plan hull may stand high enough to give the largest
// triangle, so all pairs are tried.
std::optional<std::array<int, 3>> CercaTriangoloSupporto(const std::vector<PuntoFigura>& punti) {
    if (punti.size() < 3)
        return std::nullopt;
    if (!Complanari(punti))
        return CercaTriangoloSupportoTuttiICoppie(punti);
    // In one plane the area of a triangle is its plan area times a constant, and a largest
    // one with a vertex fixed has its other two on the boundary of the plan hull.
    return MiglioreSu(punti, BordoInvolucro(punti));
}

// Finds the centre as the point equidistant from a, b and c that lies in their plane, solving
// three linear equations by Cramer's rule. For (2,0,0), (0,0,0) and (0,2,0) it gives centre
// (1,1,0) and a radius of about 1.414. Aligned or coincident points give no circle.
std::optional<CerchioFigura> CerchioPerTrePunti(const PuntoFigura& a, const PuntoFigura& b,
                                                const PuntoFigura& c) {
    const double nx = (b.N - a.N) * (c.Z - a.Z) - (c.N - a.N) * (b.Z - a.Z);
    const double ny = (c.E - a.E) * (b.Z - a.Z) - (b.E - a.E) * (c.Z - a.Z);
    const double nz = (b.E - a.E) * (c.N - a.N) - (c.E - a.E) * (b.N - a.N);
    const auto norma2 = [](const PuntoFigura& p) { return p.E * p.E + p.N * p.N + p.Z * p.Z; };
    // (A - B) . X = (|A|^2 - |B|^2) / 2, (A - C) . X = (|A|^2 - |C|^2) / 2, n . X = n . A.
    const double m[3][3] = {
        {a.E - b.E, a.N - b.N, a.Z - b.Z}, {a.E - c.E, a.N - c.N, a.Z - c.Z}, {nx, ny, nz}};
    const double t[3] = {(norma2(a) - norma2(b)) / 2, (norma2(a) - norma2(c)) / 2,
                         nx * a.E + ny * a.N + nz * a.Z};
    const auto det = [](const double(&k)[3][3]) {
        return k[0][0] * (k[1][1] * k[2][2] - k[1][2] * k[2][1]) -
               k[0][1] * (k[1][0] * k[2][2] - k[1][2] * k[2][0]) +
               k[0][2] * (k[1][0] * k[2][1] - k[1][1] * k[2][0]);
    };
    // This determinant equals the squared length of the normal, four times the squared area. It
    // grows with the fourth power of lengths, so it is compared with the square of a squared side
    // and the test does not depend on scale. Writing the test negated also rejects a result that
    // is not a number.
    const double d = det(m);
    const double scala = std::max({Quadrato(a, b), Quadrato(a, c), 1e-300});
    if (!(std::abs(d) > 1e-12 * scala * scala))
        return std::nullopt;
    double x[3];
    // Cramer's rule: coordinate `col` is the determinant with that column replaced by the known
    // terms, divided by d.
    for (int col = 0; col < 3; ++col) {
        double k[3][3];
        for (int r = 0; r < 3; ++r)
            for (int q = 0; q < 3; ++q)
                k[r][q] = q == col ? t[r] : m[r][q];
        x[col] = det(k) / d;
    }
    CerchioFigura cerchio{x[0], x[1], x[2], 0};
    cerchio.R = std::sqrt(Quadrato({cerchio.Xc, cerchio.Yc, cerchio.Zc}, a));
    return cerchio;
}

// The sagitta is s ten-thousandths of half the span, the span being the larger plan distance
// between the opposite extremes. A span of 100 with s = 5 gives 100 x 5 / 20000 = 0.025. A
// negative s gives a negative sagitta, and no points give 0.
double SaettaFigura(const std::vector<PuntoFigura>& punti, int s) {
    if (punti.empty())
        return 0;
    const std::array<int, 4> e = Estremi(punti);
    const auto piana = [&](int i, int j) {
        return std::hypot(punti[size_t(i)].E - punti[size_t(j)].E,
                          punti[size_t(i)].N - punti[size_t(j)].N);
    };
    return std::max(piana(e[2], e[0]), piana(e[3], e[1])) * s / 20000;
}

std::optional<double> QuotaFigura(int tipo, const PuntoFigura& p, const CerchioFigura& c, double h,
                                  int s) {
    // The cone uses s and the point's own elevation; the sphere uses h and takes only the plan
    // position of the point.
    const double rho = std::hypot(p.E - c.Xc, p.N - c.Yc);
    if (tipo == 1) {
        // The cone lowers the point in proportion to its 3D distance from the centre: at 50 with s
        // = 5 it drops 0.025, and a negative s raises it instead.
        const double delta = std::sqrt(rho * rho + (p.Z - c.Zc) * (p.Z - c.Zc));
        return p.Z - delta * s / 10000;
    }
    // A zero sagitta would divide by zero in the radius below; its limit is a flat surface at the
    // centre's elevation.
    if (h == 0)
        return c.Zc;
    // Radius of the sphere whose cap has base radius R and height |h|. With R = 4 and h = 2 it is
    // (16 + 4) / 4 = 5, and at rho = 4 the drop is 5 - 3 = 2, exactly h. The surface stands at Zc
    // over the centre.
    const double raggio = (c.R * c.R + h * h) / (2 * std::abs(h));
    // At or beyond the sphere's radius there is no usable elevation, and the caller must refuse
    // the whole surface.
    if (!(rho < raggio))
        return std::nullopt;
    const double caduta = raggio - std::sqrt(raggio * raggio - rho * rho);
    // A positive h makes a dome that falls away from the centre, a negative one a bowl that rises.
    return h > 0 ? c.Zc - caduta : c.Zc + caduta;
}

// Mean elevation weighted by triangle area, empty when there are no triangles or their total area
// is practically nil.
std::optional<double> QuotaMediaModello(const Tabella& triangoli, const QString& modello) {
    const std::vector<ITri> lista = LeggiTriangoliModello(triangoli, modello);
    if (lista.empty())
        return std::nullopt;
    double minima = QuotaSconosciuta;
    for (const ITri& x : lista)
        minima = std::min({minima, x.ZA, x.ZB, x.ZC});
    // Heights are summed above the lowest vertex to keep the products small and lose fewer digits.
    // A flat triangle of area 10 at 100 and one of area 30 at 104 give 0 + 120 over 40, so 100 + 3
    // = 103.
    double somma = 0, area = 0;
    for (const ITri& x : lista) {
        somma += x.AREA * ((x.ZA + x.ZB + x.ZC) / 3 - minima);
        area += x.AREA;
    }
    if (!(area > 1e-10))
        return std::nullopt;
    return minima + somma / area;
}

// The name completes the settings keys, so changing either word would leave the values already
// stored under the old keys unread.
QString NomeFigura(int tipo) {
    return tipo == 1 ? QStringLiteral("Cono") : QStringLiteral("Sfera");
}

// Stored values are brought back into range: a curve other than 1 counts as 0, the sagitta is held
// between 1 and 100, and model names are put in upper case to match the column names.
SceltaFigura LeggiSceltaFigura(int tipo) {
    SceltaFigura s = ImpostazioniFigura.Leggi(NomeFigura(tipo));
    s.Curva = s.Curva == 1 ? 1 : 0;
    s.Saetta = std::clamp(s.Saetta, 1, 100);
    s.Base = s.Base.toUpper();
    s.Riferimento = s.Riferimento.toUpper();
    return s;
}

void ScriviSceltaFigura(int tipo, const SceltaFigura& scelta) {
    ImpostazioniFigura.Scrivi(scelta, NomeFigura(tipo));
}

// Gathers the surfaces from the model rows and from the marks on the points, without repeats. A
// mark counts only if its column is still among the job's point models.
QStringList ModelliFigura() {
    QStringList trovati;
    const QStringList modelli = LeggiModelliPunti(nullptr, GlobaliLavoro.NomeLavoro);
    Tabella info;
    if (QFile::exists(RisolviPercorso(FileFigura(".vef"))) && info.Apri(FileFigura(".vef")))
        for (int r = 0; r < info.ContaRecord(); ++r) {
            const QString d = info.LeggiTesto(r, "DESCR").trimmed();
            const QString campo = info.LeggiTesto(r, "CAMPO").trimmed().toUpper();
            if (!info.Cancellato(r) && (d == "Geom_S" || d == "Geom_C") &&
                modelli.contains(campo) && !trovati.contains(campo))
                trovati << campo;
        }
    // The earlier edition marked the points instead: "Geom_S QUOTA4".
    Tabella punti;
    if (ApriTabella(punti, FileFigura(".vew")) == 0)
        for (int r = 0; r < punti.ContaRecord(); ++r) {
            const QString d = punti.LeggiTesto(r, "DESCRIZION");
            if (d.contains("Geom_") && d.contains("QUOTA")) {
                // The second word is the column: "Geom_S QUOTA4" yields "QUOTA4". Empty parts are
                // skipped, so extra spaces do no harm.
                const QString campo = d.section(' ', 1, 1, QString::SectionSkipEmpty).toUpper();
                if (modelli.contains(campo) && !trovati.contains(campo))
                    trovati << campo;
            }
        }
    return trovati;
}

// True only when the removal was committed; false covers both no surfaces to delete and a failure.
bool EliminaModelliFigura() {
    const QStringList modelli = ModelliFigura();
    if (modelli.isEmpty())
        return false;
    const QString lavoro = GlobaliLavoro.NomeLavoro;
    Tabella punti, nuova, linee, triangoli, info;
    const QString temporaneo = CartellaTemporaneaTabelle() + AppoggioFiguraPunti;
    // Used on failure and at the end alike: the open tables are dropped without saving and the
    // temporary points file is removed.
    const auto chiudi = [&] {
        for (Tabella* t : {&punti, &nuova, &linee, &triangoli, &info})
            t->Abbandona();
        QFile::remove(temporaneo);
    };
    if (ApriTabella(punti, FileFigura(".vew")) != 0 ||
        ApriTabella(linee, FileFigura(".vec")) != 0 ||
        ApriTabella(triangoli, FileFigura(".vet")) != 0 ||
        ApriTabella(info, FileFigura(".vef")) != 0) {
        MostraMessaggio(Traduci("Errore durante l'apertura del lavoro"), MB_OK);
        chiudi();
        return false;
    }
    bool scritto = false;
    {
        // The gauge over the points, then over the tables written one by one.
        FaseAttesa attesa(Traduci("Elaborazione in corso"), punti.ContaRecord(), 1000);
        for (int r = 0; r < punti.ContaRecord(); ++r) {
            attesa.Avanza(r);
            // Old marks are cleared before the reduced copy is made, because `punti` is abandoned
            // later and only the copy enters the change. A mark left behind would make a later
            // model on the same column count as a surface.
            const QString d = punti.LeggiTesto(r, "DESCRIZION");
            if (d.contains("Geom_") && d.contains("QUOTA"))
                punti.ScriviTesto(r, "DESCRIZION", QString());
        }
        attesa.Fase(Traduci("Scrittura del lavoro..."), 6);
        const auto tabellaScritta = [](int tabelle) {
            AggiornaFinestraAttesa(AttesaProgresso, tabelle, QString());
        };
        QDir().mkpath(CartellaTemporaneaTabelle());
        if (PreparaSenzaModelliPunti(punti, modelli, temporaneo, nuova) == 0) {
            tabellaScritta(1);
            // The models go whole: columns, lines, triangles and rows in one change; the other
            // models' lines and triangles stay as they are.
            QStringList filtri;
            for (const QString& m : modelli)
                filtri << FiltroModello(m);
            // The filter says which rows are kept: live ones belonging to none of the deleted
            // models. The brackets matter, since without them .NOT. would cover only the first
            // model's condition.
            const QString altri = QStringLiteral(".NOT. DELETED() .AND. .NOT. (%1)")
                                      .arg(filtri.join(QStringLiteral(" .OR. ")));
            AllineaInfoModelli(info, LeggiModelliPunti(&nuova, lavoro));
            // The path is read while the table is still open; then `punti` is let go, as its file
            // is the one the copy will replace.
            const QString filePunti = punti.Percorso();
            punti.Abbandona();
            TransazioneLavoro transazione(lavoro, Traduci("Eliminazione della superficie"));
            transazione.AggiungiCopia(nuova, filePunti);
            tabellaScritta(2);
            transazione.AggiungiCopia(linee, linee.Percorso(), altri);
            tabellaScritta(3);
            transazione.AggiungiCopia(triangoli, triangoli.Percorso(), altri);
            tabellaScritta(4);
            transazione.AggiungiCopia(info, info.Percorso(), QStringLiteral(".NOT. DELETED()"));
            tabellaScritta(5);
            scritto = transazione.Conferma();
            if (!scritto)
                MostraErrore(transazione.Errore(), MB_OK | MB_ICONERROR);
        }
    }
    // Only now may the temporary file go: it is the source of the points copy and must last until
    // the commit is over.
    chiudi();
    if (scritto)
        DisegnaTriangoliStrati(255, 0, -1);
    return scritto;
}

// Refuses early with a distinct result for each missing condition, computes all elevations in
// memory, then prepares and commits the new model. An empty base or reference name returns without
// a message, a name not in the job with one.
int CreaFiguraGeometrica(int tipo, const SceltaFigura& scelta) {
    const QString lavoro = GlobaliLavoro.NomeLavoro;
    const QString base = scelta.Base.trimmed().toUpper();
    const QString rif = scelta.Riferimento.trimmed().toUpper();
    const QStringList modelli = LeggiModelliPunti(nullptr, lavoro);
    if (base.isEmpty() || rif.isEmpty())
        return FiguraSenzaModelli;
    if (!modelli.contains(base) || !modelli.contains(rif))
        return RifiutaFigura(Traduci("Attenzione: è necessario specificare lo strato/modello"),
                             FiguraSenzaModelli);
    // The curve choice becomes the sign of s, and the later formulas rely on it: 0 makes the
    // surface fall away from the centre, 1 makes it rise.
    const int s = scelta.Curva == 1 ? -scelta.Saetta : scelta.Saetta;
    Clessidra clessidra;
    Tabella punti, linee, triangoli, info, nuova;
    const auto chiudi = [&] {
        for (Tabella* t : {&punti, &linee, &triangoli, &info, &nuova})
            t->Abbandona();
    };
    const QString errore = Traduci("Errore durante l'apertura del lavoro");
    if (ApriTabella(punti, FileFigura(".vew")) != 0 || punti.ContaRecord() == 0)
        return RifiutaFigura(errore, FiguraPuntiInaccessibili);
    // The points of the reference model, each with its row.
    std::vector<PuntoFigura> lista;
    std::vector<int> righe;
    {
        FaseAttesa attesa(Traduci("Calcolo nuova quota"), punti.ContaRecord(), 1000);
        for (int r = 0; r < punti.ContaRecord(); ++r) {
            if (punti.Cancellato(r))
                continue;
            // One unknown elevation among the live points stops the run, as the support triangle
            // and the shape would be worked out from a meaningless number.
            const double z = punti.LeggiReale(r, rif);
            if (!QuotaConosciuta(z))
                return RifiutaFigura(Traduci("Eliminare i punti con quota sconosciuta dal "
                                             "libretto prima di proseguire"),
                                     FiguraQuotaSconosciuta);
            lista.push_back({punti.LeggiReale(r, "EST"), punti.LeggiReale(r, "NORD"), z});
            righe.push_back(r);
        }
    }
    if (ApriTabella(linee, FileFigura(".vec")) != 0 ||
        ApriTabella(triangoli, FileFigura(".vet")) != 0 ||
        ApriTabella(info, FileFigura(".vef")) != 0)
        return RifiutaFigura(errore, FiguraPuntiInaccessibili);
    // Row numbers are collected now, before copies are added to the same table, so the copying
    // loop further down works on the reference model's own lines alone.
    std::vector<int> contorni;
    for (int r = 0; r < linee.ContaRecord(); ++r)
        if (!linee.Cancellato(r) && linee.LeggiTesto(r, "QUOTA").trimmed().toUpper() == rif)
            contorni.push_back(r);
    if (contorni.empty())
        return RifiutaFigura(TraduciFormato("Contorni in %s non presenti", {rif}),
                             FiguraSenzaContorni);
    // Without triangles of either model the balance would have no mean to match.
    for (const QString& m : {base, rif})
        if (!HaTriangoli(triangoli, m))
            return RifiutaFigura(
                TraduciFormato("Attenzione: lo strato/modello %s non contiene triangoli",
                               {LeggiNomeModello(lavoro, m)}),
                FiguraSenzaTriangoli);
    const std::optional<std::array<int, 3>> supporto = CercaTriangoloSupporto(lista);
    const std::optional<CerchioFigura> cerchio =
        supporto ? CerchioPerTrePunti(lista[size_t((*supporto)[0])], lista[size_t((*supporto)[1])],
                                      lista[size_t((*supporto)[2])])
                 : std::nullopt;
    if (!cerchio)
        return RifiutaFigura(TraduciFormato("Attenzione: i punti dello strato/modello %s sono "
                                            "allineati: impossibile definire la superficie",
                                            {LeggiNomeModello(lavoro, rif)}),
                             FiguraSenzaSupporto);
    const double h = SaettaFigura(lista, s);
    // All elevations are worked out before any table is touched, so a sagitta too large for even
    // one point leaves nothing to undo.
    std::vector<double> nuove(lista.size());
    for (size_t k = 0; k < lista.size(); ++k) {
        const std::optional<double> z = QuotaFigura(tipo, lista[k], *cerchio, h, s);
        if (!z)
            return RifiutaFigura(Traduci("Attenzione: la saetta è troppo grande per la "
                                         "superficie sferica"),
                                 FiguraFuoriSfera);
        nuove[k] = *z;
    }
    // The base model's triangles are kept as they are: its mean is taken before the job changes.
    const std::optional<double> mediaBase = QuotaMediaModello(triangoli, base);
    triangoli.Abbandona();
    // The new model: its column, its lines, its description and its triangles, written
    // together.
    QDir().mkpath(CartellaTemporaneaTabelle());
    const QString temporaneo = CartellaTemporaneaTabelle() + AppoggioFiguraPunti;
    const QString fileTriangoli = CartellaTemporaneaTabelle() + AppoggioFiguraTriangoli;
    Tabella nuoviTriangoli;
    // From here on every failure leaves through this helper: it abandons the tables, with their
    // unsaved edits, deletes both temporary files and passes the result on.
    const auto lascia = [&](int esito) {
        chiudi();
        nuoviTriangoli.Abbandona();
        for (const QString& f : {temporaneo, fileTriangoli})
            QFile::remove(f);
        return esito;
    };
    // A negative return is the success case and its opposite is the new column's number: -5 means
    // QUOTA5. Zero or more is a failure.
    const int aggiunto = PreparaModelloPunti(punti, true, 0, QuotaSconosciuta, temporaneo, nuova);
    if (aggiunto >= 0)
        return lascia(FiguraNonScritta);
    const QString campo = QStringLiteral("QUOTA") + QString::number(-aggiunto);
    // `righe` holds row numbers taken from `punti`, so this relies on the copy keeping the same
    // row order.
    for (size_t k = 0; k < lista.size(); ++k)
        nuova.ScriviReale(righe[k], campo, nuove[k]);
    // The reference lines are copied, not moved, so that model keeps its own. Those with TPL "D"
    // are left out and the copies are all written as "C".
    for (int r : contorni)
        if (linee.LeggiTesto(r, "TPL").trimmed().toUpper() != "D") {
            const int copia = linee.Duplica(r);
            linee.ScriviTesto(copia, "TPL", "C");
            linee.ScriviTesto(copia, "QUOTA", campo);
        }
    ScriviInfoFigura(info, campo, tipo);
    AllineaInfoModelli(info, LeggiModelliPunti(&nuova, lavoro));
    const QString filePunti = punti.Percorso();
    punti.Abbandona();
    // Only the new model is triangulated, and its points and lines must already be in the tables.
    // Failure abandons them before any transaction has begun.
    if (TriangolaNellaModifica({campo}, nuova, linee, fileTriangoli, nuoviTriangoli) !=
        ElaborazioneFinita) {
        UI().AggiungiRigaMessaggio(Traduci("Superficie non creata: il lavoro non è cambiato"));
        return lascia(FiguraNonScritta);
    }
    // The surface raised or lowered whole onto the terrain's mean elevation; without triangles
    // of its own it is written as made, and the user told.
    const std::optional<double> mediaNuova = QuotaMediaModello(nuoviTriangoli, campo);
    // Adding a constant to the whole surface moves its mean by that same amount: a base mean of
    // 103 against 101.5 raises it by 1.5. It must precede the transaction, which takes in the
    // shifted tables.
    if (mediaBase && mediaNuova && *mediaBase != *mediaNuova)
        Compensa(nuova, linee, nuoviTriangoli, campo, *mediaBase - *mediaNuova);
    TransazioneLavoro transazione(lavoro, Traduci("Creazione della superficie"));
    transazione.AggiungiCopia(nuova, filePunti);
    // A failure to join is told by the commit.
    NominaNuovoModello(transazione, lavoro, -aggiunto);
    transazione.Aggiungi(linee);
    transazione.AggiungiCopia(info, info.Percorso(), QStringLiteral(".NOT. DELETED()"));
    AggiungiTriangolazione(transazione, nuoviTriangoli);
    if (!transazione.Conferma()) {
        MostraErrore(transazione.Errore(), MB_OK | MB_ICONERROR);
        return lascia(FiguraNonScritta);
    }
    // Called for its cleaning up, with the result ignored: tables are closed and temporary files
    // removed before the triangles are redrawn.
    lascia(FiguraCreata);
    DisegnaTriangoliStrati(255, 0, -1);
    // The model has already been written here, so this result means created but not levelled, not
    // a failed run. The message names the model that gave no mean: the new one if the base had a
    // mean, otherwise the base.
    if (!mediaBase || !mediaNuova)
        return RifiutaFigura(
            TraduciFormato("Attenzione: lo strato/modello %s non contiene triangoli: "
                           "superficie non compensata",
                           {LeggiNomeModello(lavoro, mediaBase ? campo : base)}),
            FiguraNonCompensata);
    return FiguraCreata;
}

// The dialog only answers whether to go on; the choice itself is read back from the stored
// settings, so it must have been saved there before the dialog closes.
void CalcolaFiguraGeometrica(int tipo) {
    if (!ServiziRilievo.DialogoFigura(tipo))
        return;
    CreaFiguraGeometrica(tipo, LeggiSceltaFigura(tipo));
}
