#include "survey/volumes/VELCellaVolumi.h"

#include "foundation/CADGeometria.h"
#include "foundation/DivisioneProtetta.h"
#include "survey/volumes/VELGeometriaVolumi.h"

#include <algorithm>
#include <array>
#include <bit>
#include <climits>
#include <cmath>
#include <limits>
#include <new>
#include <optional>
#include <tuple>

namespace {

constexpr double Tol = TolleranzaGeometrica;
// A cell fails once the search ring is wider than this without a vertex.
constexpr double RaggioMassimo = 1e8;
// Names of a cell's points whose edges share a stretch of the table of name pairs.
constexpr size_t NomiPerBlocco = 64;
// A front edge that comes no nearer than this to a candidate triangle cannot refuse it.
constexpr double MargineLati = 10 * Tol;
// The front's edges are filed in cells of about this many points: a long thin candidate
// triangle then meets few cells, and a cell few edges.
constexpr int PuntiPerCella = 64;
// Cells of up to this many points are searched by walking the list, as the indexes would
// cost more than they save.
constexpr int PuntiSenzaIndici = 24;
// Rings holding more points than this are searched near the edge's middle first, in a square
// of about this many points, then four times as many, and so on.
constexpr double PuntiSenzaSquadra = 256;
constexpr double PuntiNelQuadrato = 64;

// The exchange sort: each position takes, in turn, every later element strictly smaller
// than the one it holds.
template <class T, class Chiave> void OrdinaPerScambio(std::vector<T>& v, Chiave chiave) {
    for (size_t i = 0; i < v.size(); ++i)
        for (size_t j = i + 1; j < v.size(); ++j)
            if (chiave(v[j]) < chiave(v[i]))
                std::swap(v[i], v[j]);
}

// Lists up to this long are put in order by the exchange sort itself: a copy to sort would
// cost more.
constexpr size_t ScambiSenzaCopia = 16;

// The exchange sort's result, by a stable sort when no two keys are equal (the order is
// then the only one) and by the exchange sort itself otherwise.
template <class T, class Chiave> void OrdinaComeScambio(std::vector<T>& v, Chiave chiave) {
    if (v.size() <= ScambiSenzaCopia)
        return OrdinaPerScambio(v, chiave);
    std::vector<T> ordinati = v;
    std::stable_sort(ordinati.begin(), ordinati.end(),
                     [&](const T& a, const T& b) { return chiave(a) < chiave(b); });
    for (size_t i = 1; i < ordinati.size(); ++i)
        if (!(chiave(ordinati[i - 1]) < chiave(ordinati[i]))) {
            OrdinaPerScambio(v, chiave);
            return;
        }
    v = std::move(ordinati);
}

bool StessoPunto(const TriangolazioneCella::Punto& a, const TriangolazioneCella::Punto& b) {
    return std::abs(a.X - b.X) < Tol && std::abs(a.Y - b.Y) < Tol && std::abs(a.Z - b.Z) < Tol;
}

// The positions of the triangle on the edge from A to B and its third vertex G, clockwise:
// G or B, whichever lies east (P1), against the line from A to it.
std::array<int, 3> InSensoOrario(double xa, double ya, double xb, double yb, double xg, double yg,
                                 int a, int b, int g) {
    const bool estB = xb > xg;
    const double x1 = estB ? xb : xg, y1 = estB ? yb : yg;
    const double x2 = estB ? xg : xb, y2 = estB ? yg : yb;
    const double y = ya + (y1 - ya) * DividiValori(x2 - xa, x1 - xa, 0.0);
    bool gPrima = estB;
    if (y > y2)
        gPrima = !gPrima;
    return gPrima ? std::array{a, g, b} : std::array{a, b, g};
}

// The doubled signed plan area of the triangle of the three points.
double DoppiaArea(const TriangolazioneCella::Punto& a, const TriangolazioneCella::Punto& b,
                  const TriangolazioneCella::Punto& c) {
    return (b.X - a.X) * (c.Y - a.Y) - (c.X - a.X) * (b.Y - a.Y);
}

// Whether every vertex of the triangle lies farther than `margine` from the line of the
// opposite side and every angle's sine exceeds `seno`: the doubled area is above the longest
// side times the one and its square times the other.
bool BenAperto(const TriangolazioneCella::Punto& a, const TriangolazioneCella::Punto& b,
               const TriangolazioneCella::Punto& c, double margine, double seno) {
    const auto quadro = [](const TriangolazioneCella::Punto& p,
                           const TriangolazioneCella::Punto& q) {
        return (q.X - p.X) * (q.X - p.X) + (q.Y - p.Y) * (q.Y - p.Y);
    };
    const double lato2 = std::max({quadro(a, b), quadro(b, c), quadro(c, a)});
    const double area = std::abs(DoppiaArea(a, b, c));
    return area > margine * std::sqrt(lato2) && area > seno * lato2;
}

} // namespace

// --- name pairs ---------------------------------------------------------------------------------

quint64 TriangolazioneCella::Coppie::ChiaveCoppia(int a, int b) {
    const auto [p, q] = std::minmax(a, b);
    return (quint64(quint32(p)) << 32) | quint32(q);
}

// A table for twice the edges a front of `punti` points makes (three for each): a large cell
// does not build it up by doublings, and the next small cell does not clear it whole.
void TriangolazioneCella::Coppie::Svuota(int punti, bool inLista) {
    InLista = inLista;
    Lista.clear();
    if (InLista)
        return;
    // Prossimo is written for each edge as it is added, before it is read: it keeps its size.
    const size_t nomi = size_t(std::max(punti, 0)) + 1;
    Blocchi = std::bit_ceil((nomi + NomiPerBlocco - 1) / NomiPerBlocco);
    const size_t posti = std::bit_ceil(std::max<size_t>(32, 6 * nomi));
    if (Chiavi.size() != posti || Usati > 0) {
        Chiavi.assign(posti, ~quint64(0));
        Primi.assign(posti, -1), Ultimi.assign(posti, -1);
    }
    Tratto = std::max<size_t>(1, posti / Blocchi);
    Usati = 0;
}

size_t TriangolazioneCella::Coppie::Posto(quint64 chiave) const {
    const size_t maschera = Chiavi.size() - 1;
    // The stretch of the first name's block, and a mixed place within it (the stretch is a
    // power of two: a mask takes the place of a division).
    const size_t blocco = size_t(chiave >> 32) / NomiPerBlocco;
    const size_t misto = size_t((chiave * 0x9E3779B97F4A7C15ULL) >> 23);
    size_t s = (blocco * Tratto + (misto & (Tratto - 1))) & maschera;
    while (Chiavi[s] != chiave && Chiavi[s] != ~quint64(0))
        s = (s + 1) & maschera;
    return s;
}

// Room for `posti` slots, the pairs moving with their chains.
void TriangolazioneCella::Coppie::Dimensiona(size_t posti) {
    std::vector<quint64> chiavi;
    std::vector<int> primi, ultimi;
    chiavi.swap(Chiavi), primi.swap(Primi), ultimi.swap(Ultimi);
    Chiavi.assign(posti, ~quint64(0));
    Primi.assign(posti, -1), Ultimi.assign(posti, -1);
    Tratto = std::max<size_t>(1, posti / Blocchi);
    for (size_t s = 0; s < chiavi.size(); ++s)
        if (chiavi[s] != ~quint64(0)) {
            const size_t n = Posto(chiavi[s]);
            Chiavi[n] = chiavi[s], Primi[n] = primi[s], Ultimi[n] = ultimi[s];
        }
}

void TriangolazioneCella::Coppie::Aggiungi(int a, int b, int id) {
    if (InLista) {
        Lista.push_back({ChiaveCoppia(a, b), id});
        return;
    }
    if (Prossimo.size() <= size_t(id))
        Prossimo.resize(size_t(id) + 1, -1);
    Prossimo[size_t(id)] = -1;
    if (2 * (Usati + 1) > Chiavi.size())
        Dimensiona(Chiavi.size() * 2);
    const quint64 chiave = ChiaveCoppia(a, b);
    const size_t s = Posto(chiave);
    if (Chiavi[s] == ~quint64(0)) {
        Chiavi[s] = chiave, Primi[s] = id, ++Usati;
    } else {
        Prossimo[size_t(Ultimi[s])] = id;
    }
    Ultimi[s] = id;
}

template <class Visita>
void TriangolazioneCella::Coppie::Percorri(int a, int b, Visita visita) const {
    if (InLista) {
        const quint64 chiave = ChiaveCoppia(a, b);
        for (const Voce& v : Lista)
            if (v.Chiave == chiave)
                visita(v.Id);
        return;
    }
    const size_t s = Posto(ChiaveCoppia(a, b));
    if (Chiavi[s] == ~quint64(0))
        return;
    for (int id = Primi[s]; id >= 0; id = Prossimo[size_t(id)])
        visita(id);
}

// --- the front's nodes ---------------------------------------------------------------------------

void* TriangolazioneCella::MemoriaNodi::do_allocate(size_t byte, size_t allineamento) {
    if (byte > sizeof(Nodo) || allineamento > alignof(Nodo))
        return ::operator new(byte, std::align_val_t(allineamento));
    if (!Liberi) {
        // Blocks twice as large each time: a large cell's front takes few of them.
        Misura = std::max<size_t>(64, 2 * Misura);
        Blocchi.push_back(std::make_unique<Nodo[]>(Misura));
        Nodo* blocco = Blocchi.back().get();
        for (size_t i = 0; i < Misura; ++i)
            blocco[i].Prossimo = i + 1 < Misura ? &blocco[i + 1] : nullptr;
        Liberi = blocco;
    }
    Nodo* nodo = Liberi;
    Liberi = nodo->Prossimo;
    return nodo;
}

void TriangolazioneCella::MemoriaNodi::do_deallocate(void* p, size_t byte, size_t allineamento) {
    if (byte > sizeof(Nodo) || allineamento > alignof(Nodo)) {
        ::operator delete(p, std::align_val_t(allineamento));
        return;
    }
    Nodo* nodo = static_cast<Nodo*>(p);
    nodo->Prossimo = Liberi;
    Liberi = nodo;
}

// --- rows of North ------------------------------------------------------------------------------

void TriangolazioneCella::Righe::Prepara(double y0, double y1, int righe) {
    Quante = std::max(righe, 1);
    Y0 = y0;
    Passo = y1 > y0 ? (y1 - y0) / Quante : 1.0;
    if (Voci.size() < size_t(Quante))
        Voci.resize(size_t(Quante));
    for (int r = 0; r < Quante; ++r)
        Voci[size_t(r)].clear();
    // Visto keeps its size and the stamps go on from the last cell's: every mark left is
    // below the next stamp.
}

int TriangolazioneCella::Righe::Riga(double y) const {
    if (Quante == 1)
        return 0;
    const double r = std::floor((y - Y0) / Passo);
    if (!(r > 0))
        return 0;
    return r >= Quante ? Quante - 1 : int(r);
}

void TriangolazioneCella::Righe::Aggiungi(int id, double ya, double yb) {
    if (Visto.size() <= size_t(id))
        Visto.resize(size_t(id) + 1, 0);
    for (int r = Riga(std::min(ya, yb)), ultima = Riga(std::max(ya, yb)); r <= ultima; ++r)
        Voci[size_t(r)].push_back(id);
}

template <class Vivo, class Visita>
void TriangolazioneCella::Righe::Percorri(double yMin, double yMax, Vivo vivo, Visita visita) {
    if (++Timbro == 0) {
        std::fill(Visto.begin(), Visto.end(), 0);
        Timbro = 1;
    }
    for (int r = Riga(yMin), ultima = Riga(yMax); r <= ultima; ++r)
        PercorriVivi(Voci[size_t(r)], vivo, [&](int id) {
            if (Visto[size_t(id)] != Timbro) {
                Visto[size_t(id)] = Timbro;
                visita(id);
            }
            return true;
        });
}

// --- the triangulation --------------------------------------------------------------------------

int TriangolazioneCella::Esegui(const std::vector<Punto>& punti, bool scorciatoia) {
    Dati = &punti;
    Fatti.clear();
    if (scorciatoia && UnPuntoBenDentro(punti))
        return 0;
    ConIndici = int(punti.size()) > PuntiSenzaIndici;
    Nomina(punti);
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    for (size_t i = 0; i < punti.size(); ++i) {
        x0 = i == 0 ? punti[i].X : std::min(x0, punti[i].X);
        x1 = i == 0 ? punti[i].X : std::max(x1, punti[i].X);
        y0 = i == 0 ? punti[i].Y : std::min(y0, punti[i].Y);
        y1 = i == 0 ? punti[i].Y : std::max(y1, punti[i].Y);
    }
    // A small cell's front is walked whole, and its boundary too, without rows.
    GrigliaFronte.Prepara(ConIndici ? std::max(2, int(punti.size()) / PuntiPerCella) : 1, x0, y0,
                          x1, y1);
    if (ConIndici)
        RigheContorno.Prepara(y0, y1, int(std::sqrt(double(punti.size()))) * 2 + 1);
    AreaNodi = (x1 - x0) * (y1 - y0);
    CreaContorno(punti);
    Prepara(punti);
    Spazzata = 0;
    // A triangulation of n points has fewer than 2n triangles. On a sliver with the other
    // model's points along it the front can keep closing and reopening the same three
    // edges, each round walking longer lists: the cell fails instead.
    const size_t massimoTriangoli = 2 * punti.size();
    while (!OrdineVuoto()) {
        const int id = PrimoLato();
        const Lato lato = LatiFronte[size_t(id)];
        const int terzo = CercaTerzoVertice(lato);
        if (terzo < 0 || Fatti.size() >= massimoTriangoli)
            return 2;
        RegistraTriangolo(lato, terzo);
        if (Controllo && Fatti.size() % 1024 == 0)
            Controllo();
        ChiudiLato(id);
        NuovoLato(lato.IA, terzo);
        NuovoLato(lato.IB, terzo);
    }
    return 0;
}

// The front on three corners and one point well inside them: the first edge is the corners'
// side from the westmost corner to the middle one; its third vertex is the point, unless
// the eastmost corner scores lower, which closes the cell in one triangle and leaves the
// point out. Otherwise every later choice is forced: the eastmost corner closes the edge from
// the westmost corner to the point, then the edge between the point and the middle corner.
// The margins keep every test the front would make on the way far from its tolerances: the
// four apart in X, no triangle of them thin or with a narrow angle, and the rays of the
// parity tests clear of the four in Y (two sides of a narrow angle meet such a ray in points
// that the test takes for one).
bool TriangolazioneCella::UnPuntoBenDentro(const std::vector<Punto>& punti) {
    constexpr double Margine = 100 * Tol, Seno = 0.01, MargineRaggi = 1000 * Tol;
    if (punti.size() != 4)
        return false;
    std::array<int, 4> perX{0, 1, 2, 3};
    std::sort(perX.begin(), perX.end(),
              [&](int i, int j) { return punti[size_t(i)].X < punti[size_t(j)].X; });
    for (size_t k = 0; k + 1 < perX.size(); ++k)
        if (!(punti[size_t(perX[k + 1])].X - punti[size_t(perX[k])].X > Margine))
            return false;
    if (perX[0] == 3 || perX[3] == 3)
        return false;
    const int a = perX[0], c = perX[3], b = perX[1] == 3 ? perX[2] : perX[1];
    const Punto &pa = punti[size_t(a)], &pb = punti[size_t(b)], &pc = punti[size_t(c)];
    const Punto& p = punti[3];
    // Inside: on the side of each side where the corner facing it lies.
    const double verso = DoppiaArea(pa, pb, pc);
    if (!(DoppiaArea(pa, pb, p) * verso > 0 && DoppiaArea(pb, pc, p) * verso > 0 &&
          DoppiaArea(pc, pa, p) * verso > 0))
        return false;
    if (!BenAperto(pa, pb, pc, Margine, Seno) || !BenAperto(pa, pb, p, Margine, Seno) ||
        !BenAperto(pb, pc, p, Margine, Seno) || !BenAperto(pc, pa, p, Margine, Seno))
        return false;
    const auto medio = [](const Punto& u, const Punto& v) {
        return Punto{(u.X + v.X) / 2, (u.Y + v.Y) / 2, 0};
    };
    const auto lontano = [&](const Punto& q) {
        return std::all_of(punti.begin(), punti.end(), [&](const Punto& v) {
            return &v == &q || std::abs(q.Y - v.Y) > MargineRaggi;
        });
    };
    const Punto centro = medio(pa, pb);
    const double punto = Fronte::Punteggio(p.X, p.Y, centro.X, centro.Y, pa.X, pa.Y, pb.X, pb.Y);
    const double angolo = Fronte::Punteggio(pc.X, pc.Y, centro.X, centro.Y, pa.X, pa.Y, pb.X, pb.Y);
    const bool chiusa = angolo < punto;
    // The middle points the inside tests cast their rays from, and the middle corner, whose
    // rays test whether it lies in the triangle of the point's edge from the westmost corner.
    if (chiusa ? !lontano(medio(centro, pc))
               : !lontano(medio(centro, p)) || !lontano(medio(medio(pa, p), pb)) ||
                     !lontano(medio(medio(pa, p), pc)) || !lontano(medio(medio(p, pb), pc)) ||
                     !lontano(pb))
        return false;
    Nome = {1, 2, 3, 4};
    Ordinati.assign(perX.begin(), perX.end());
    if (chiusa) {
        Fatti.push_back(InSensoOrario(pa.X, pa.Y, pb.X, pb.Y, pc.X, pc.Y, a, b, c));
        return true;
    }
    Fatti.push_back(InSensoOrario(pa.X, pa.Y, pb.X, pb.Y, p.X, p.Y, a, b, 3));
    Fatti.push_back(InSensoOrario(pa.X, pa.Y, p.X, p.Y, pc.X, pc.Y, a, 3, c));
    Fatti.push_back(p.X < pb.X ? InSensoOrario(p.X, p.Y, pb.X, pb.Y, pc.X, pc.Y, 3, b, c)
                               : InSensoOrario(pb.X, pb.Y, p.X, p.Y, pc.X, pc.Y, b, 3, c));
    return true;
}

void TriangolazioneCella::Nomina(const std::vector<Punto>& punti) {
    Nome.assign(punti.size(), 0);
    if (ConIndici)
        Vicini.Svuota();
    int conta = 0;
    for (size_t i = 0; i < punti.size(); ++i) {
        // The nearest earlier point with the same position and elevation lends its name.
        int uguale = -1;
        if (ConIndici)
            Vicini.PercorriVicini(punti[i].X, punti[i].Y, [&](int j) {
                if (j > uguale && std::abs(punti[size_t(j)].Z - punti[i].Z) < Tol)
                    uguale = j;
            });
        else
            for (int j = int(i) - 1; j >= 0 && uguale < 0; --j)
                if (StessoPunto(punti[size_t(j)], punti[i]))
                    uguale = j;
        Nome[i] = uguale >= 0 ? Nome[size_t(uguale)] : ++conta;
        if (ConIndici)
            Vicini.Aggiungi(punti[i].X, punti[i].Y);
    }
}

TriangolazioneCella::Lato TriangolazioneCella::LatoTra(int a, int b) const {
    const Punto& p = (*Dati)[size_t(a)];
    const Punto& q = (*Dati)[size_t(b)];
    Lato lato;
    lato.C = {Nome[size_t(a)], p.X, p.Y, p.Z, Nome[size_t(b)], q.X, q.Y, q.Z, 'S'};
    lato.IA = a, lato.IB = b;
    return lato;
}

void TriangolazioneCella::CreaContorno(const std::vector<Punto>& punti) {
    LatiFronte.clear();
    CorniciFronte.clear();
    OrdineFronte.clear();
    ListaFronte.clear();
    CoppieFronte.Svuota(int(punti.size()), !ConIndici);
    Contorno.clear();
    CoppieContorno.Svuota(int(punti.size()), !ConIndici);
    if (punti.size() <= 2)
        return;
    // About three edges per point pass through the front in all.
    LatiFronte.reserve(3 * punti.size() + 8);
    CorniciFronte.reserve(3 * punti.size() + 8);
    Contorno.reserve(3 * punti.size() + 8);
    // The sides of the cell, each from its western end (on equal X the later corner).
    auto lato = [&](int i, int j) {
        return punti[size_t(i)].X < punti[size_t(j)].X ? std::pair(i, j) : std::pair(j, i);
    };
    const std::pair<int, int> lati[3] = {lato(0, 1), lato(1, 2), lato(0, 2)};
    const int quanti = StessoPunto(punti[0], punti[2]) ? 2 : 3;
    std::vector<Tappa>& tappe = Tappe;
    for (int l = 0; l < quanti; ++l) {
        const auto [a, b] = lati[l];
        const Punto& pa = punti[size_t(a)];
        const Punto& pb = punti[size_t(b)];
        tappe = {{a, 0.0}, {b, CalcolaDistanza2D(pa.X, pa.Y, pb.X, pb.Y)}};
        auto fuori = [](const Punto& p, const Punto& e) {
            return std::abs(p.X - e.X) > Tol || std::abs(p.Y - e.Y) > Tol;
        };
        for (size_t k = 0; k < punti.size(); ++k) {
            const Punto& p = punti[k];
            if (fuori(p, pa) && fuori(p, pb) && PuntoSulSegmento(p.X, p.Y, pa.X, pa.Y, pb.X, pb.Y))
                tappe.push_back({int(k), CalcolaDistanza2D(pa.X, pa.Y, p.X, p.Y)});
        }
        OrdinaComeScambio(tappe, [](const Tappa& t) { return t.Distanza; });
        for (size_t k = 0; k + 1 < tappe.size(); ++k) {
            // On equal X the end farther from the side's start comes first.
            const int i = tappe[k].Indice, j = tappe[k + 1].Indice;
            Lato pezzo = punti[size_t(i)].X < punti[size_t(j)].X ? LatoTra(i, j) : LatoTra(j, i);
            pezzo.C.TPL = 'C';
            AggiungiFronte(pezzo);
        }
    }
    for (const Lato& l : LatiFronte)
        AggiungiContorno(l);
}

void TriangolazioneCella::Prepara(const std::vector<Punto>& punti) {
    std::vector<int>& ordine = OrdinePunti;
    ordine.resize(punti.size());
    for (size_t i = 0; i < ordine.size(); ++i)
        ordine[i] = int(i);
    OrdinaPerXeY(
        ordine, [&](int i) { return punti[size_t(i)].X; },
        [&](int i) { return punti[size_t(i)].Y; });
    Ordinati.clear();
    Nodi.clear();
    for (size_t k = 0; k < ordine.size(); ++k) {
        // Only a repeat that the sorting put right after its twin goes.
        if (k > 0 && StessoPunto(punti[size_t(ordine[k])], punti[size_t(ordine[k - 1])]))
            continue;
        const int i = ordine[k];
        Ordinati.push_back(i);
        Nodi.push_back({punti[size_t(i)].X, punti[size_t(i)].Y, Nome[size_t(i)], i});
    }
    if (!ConIndici)
        return;
    XNodi.resize(Nodi.size());
    for (size_t k = 0; k < Nodi.size(); ++k)
        XNodi[k] = Nodi[k].X;
    AlberoX.Prepara(XNodi);
    Griglia.Prepara(int(Nodi.size()), 0, [&](int k, double* x, double* y) {
        x[0] = x[1] = x[2] = Nodi[size_t(k)].X;
        y[0] = y[1] = y[2] = Nodi[size_t(k)].Y;
    });
}

// The first edge of the front once sorted by XA, the runs of XA within the tolerance by XB.
int TriangolazioneCella::PrimoLato() const {
    if (!ConIndici) {
        // The order's first edge has the least XA; of those within the tolerance of it, the
        // walk below takes the least (XB, XA), the first in the order among equals.
        double minimo = ListaFronte.front().XA;
        for (const Chiave& k : ListaFronte)
            minimo = std::min(minimo, k.XA);
        const Chiave* primo = nullptr;
        for (const Chiave& k : ListaFronte)
            if (k.XA < minimo + Tol &&
                (!primo || std::tie(k.XB, k.XA, k.Id) < std::tie(primo->XB, primo->XA, primo->Id)))
                primo = &k;
        return primo->Id;
    }
    auto primo = OrdineFronte.begin();
    const double minimo = primo->XA;
    for (auto it = std::next(primo); it != OrdineFronte.end() && it->XA < minimo + Tol; ++it)
        if (it->XB < primo->XB || (it->XB == primo->XB && it->XA < primo->XA))
            primo = it;
    return primo->Id;
}

void TriangolazioneCella::InserisciInOrdine(const Chiave& k) {
    if (ConIndici)
        OrdineFronte.insert(k);
    else
        ListaFronte.push_back(k);
}

void TriangolazioneCella::TogliDallOrdine(const Chiave& k) {
    if (ConIndici) {
        OrdineFronte.erase(k);
        return;
    }
    for (Chiave& voce : ListaFronte)
        if (!(voce < k) && !(k < voce)) {
            voce = ListaFronte.back();
            ListaFronte.pop_back();
            return;
        }
}

int TriangolazioneCella::PrimoDopo(const Chiave& k) const {
    if (ConIndici) {
        const auto it = OrdineFronte.upper_bound(k);
        return it == OrdineFronte.end() ? -1 : it->Id;
    }
    const Chiave* primo = nullptr;
    for (const Chiave& voce : ListaFronte)
        if (k < voce && (!primo || voce < *primo))
            primo = &voce;
    return primo ? primo->Id : -1;
}

int TriangolazioneCella::CercaTerzoVertice(const Lato& lato) {
    const Volumi::ICont& c = lato.C;
    const double lunghezza = CalcolaDistanza2D(c.XA, c.YA, c.XB, c.YB);
    // An edge of zero length would search rings of radius 0 for ever.
    if (lunghezza == 0)
        return -1;
    const double base = lunghezza < 0.5 ? 6 : 4;
    const double xm = (c.XA + c.XB) / 2, ym = (c.YA + c.YB) / 2;
    while (Spazzata < int(Nodi.size()) && Nodi[size_t(Spazzata)].X < c.XA)
        ++Spazzata;
    double minimo = -0.001, potenza = 1;
    while (true) {
        potenza *= base;
        const double r = potenza * lunghezza;
        const Anello anello = MisuraAnello(lunghezza, xm, ym, r, minimo);
        int terzo = CercaPressoIlCentro(lato, anello);
        if (terzo == Indeciso)
            terzo = CercaNellAnello(lato, anello);
        if (terzo >= 0)
            return terzo;
        minimo = r - 0.000001;
        if (r > RaggioMassimo)
            return -1;
    }
}

// The candidates of the whole ring in the order of the exchange sort, sorted only as far as
// tried: the first taken, or Nessuno.
int TriangolazioneCella::CercaNellAnello(const Lato& lato, const Anello& a) {
    CercaCandidati(lato, a);
    if (Candidati.size() <= ScambiSenzaCopia) {
        OrdinaPerScambio(Candidati, [](const Volumi::IDist& c) { return c.Distanza; });
        for (const Volumi::IDist& c : Candidati)
            if (Accetta(lato, a, c.Indice))
                return c.Indice;
        return Nessuno;
    }
    Distanze.resize(Candidati.size());
    for (size_t i = 0; i < Candidati.size(); ++i)
        Distanze[i] = Candidati[i].Distanza;
    Scambio.Prepara(Distanze);
    for (int i = Scambio.Prossimo(); i >= 0; i = Scambio.Prossimo())
        if (Accetta(lato, a, Candidati[size_t(i)].Indice))
            return Candidati[size_t(i)].Indice;
    return Nessuno;
}

TriangolazioneCella::Anello TriangolazioneCella::MisuraAnello(double lunghezza, double xm,
                                                              double ym, double r,
                                                              double minimo) const {
    Anello a;
    a.XM = xm, a.YM = ym, a.R = r, a.Minimo = minimo, a.Lunghezza = lunghezza;
    const double limite = r + 0.001;
    const int n = int(Nodi.size());
    a.Camminato = !ConIndici || (Spazzata < n && std::abs(xm - Nodi[size_t(Spazzata)].X) > limite);
    if (a.Camminato)
        return a;
    // The walk would stop after the first point east of the ring; a candidate scores below
    // r, so it lies within (r + |AB|) / 3 of the midpoint.
    const int stop = AlberoX.Primo(Spazzata, xm + limite, false);
    a.Ultimo = stop < 0 ? n - 1 : stop;
    a.H = (r + a.Lunghezza) / 3 * (1 + 1e-9) + 1e-6;
    return a;
}

// The score of the point at position k as a candidate of the ring; false where it is none.
bool TriangolazioneCella::Valuta(const Lato& lato, const Anello& a, int k, double& d) const {
    const Volumi::ICont& c = lato.C;
    const Nodo& p = Nodi[size_t(k)];
    if (!(std::abs(a.YM - p.Y) < a.R) || p.Nome == c.PA || p.Nome == c.PB)
        return false;
    d = Fronte::Punteggio(p.X, p.Y, a.XM, a.YM, c.XA, c.YA, c.XB, c.YB);
    // Out of the ring already: the penalty below only raises the score.
    if (!(d < a.R))
        return false;
    // A point in line with the edge makes no triangle: it comes last.
    if (PuntoSulSegmento(p.X, p.Y, c.XA, c.YA, c.XB, c.YB) ||
        PuntoSulSegmento(c.XA, c.YA, c.XB, c.YB, p.X, p.Y) ||
        PuntoSulSegmento(c.XB, c.YB, c.XA, c.YA, p.X, p.Y))
        d += 10000;
    return d < a.R && d >= a.Minimo;
}

void TriangolazioneCella::CercaCandidati(const Lato& lato, const Anello& a) {
    Candidati.clear();
    double d = 0;
    if (a.Camminato) {
        const double limite = a.R + 0.001;
        for (int k = Spazzata; k < int(Nodi.size()); ++k) {
            if (Valuta(lato, a, k, d))
                Candidati.push_back({k, d});
            if (std::abs(a.XM - Nodi[size_t(k)].X) > limite)
                break;
        }
        return;
    }
    // Each point lies in one cell; the points are scored in the grid's order and the few
    // candidates then put in the walk's.
    Griglia.PercorriRiquadro(a.XM - a.H, a.YM - a.H, a.XM + a.H, a.YM + a.H, [&](int k) {
        if (k >= Spazzata && k <= a.Ultimo && Valuta(lato, a, k, d))
            Candidati.push_back({k, d});
    });
    std::sort(Candidati.begin(), Candidati.end(),
              [](const Volumi::IDist& x, const Volumi::IDist& y) { return x.Indice < y.Indice; });
}

// A long edge's ring holds much of the cell, though its third vertex mostly lies near its
// middle: a point p scores at least |AB| + |pM| (|pA| + |pB| >= |AB|), so every point outside
// a square of half side h about the midpoint M scores at least |AB| + h. The candidates inside
// the square, best first, are those the whole ring would try first, as long as they score
// below that and no two score the same (the exchange sort alone orders equal scores). The
// square grows until a candidate is taken or it holds the whole ring, whose candidates are
// then tried in the same order; those already refused are not tried again.
int TriangolazioneCella::CercaPressoIlCentro(const Lato& lato, const Anello& a) {
    if (a.Camminato)
        return Indeciso;
    const double densita = double(Nodi.size()) / std::max(AreaNodi, Tol * Tol);
    // Rings expected to hold a few dozen points are searched whole at once.
    if (4 * a.H * a.H * densita < PuntiSenzaSquadra)
        return Indeciso;
    double provato = -std::numeric_limits<double>::infinity();
    std::vector<Volumi::IDist>& v = PressoIlCentro;
    for (double h = std::sqrt(PuntiNelQuadrato / densita) / 2;; h = std::min(2 * h, a.H)) {
        const bool anello = h >= a.H;
        // Rounding of the scores is far below a micrometre at any coordinates.
        const double soglia =
            anello ? std::numeric_limits<double>::infinity() : a.Lunghezza + h - 0.000001;
        v.clear();
        double d = 0;
        Griglia.PercorriRiquadro(a.XM - h, a.YM - h, a.XM + h, a.YM + h, [&](int k) {
            if (k >= Spazzata && k <= a.Ultimo && Valuta(lato, a, k, d) && d > provato)
                v.push_back({k, d});
        });
        std::sort(v.begin(), v.end(), [](const Volumi::IDist& x, const Volumi::IDist& y) {
            return x.Distanza < y.Distanza;
        });
        for (size_t i = 0; i < v.size() && v[i].Distanza < soglia; ++i) {
            if (i + 1 < v.size() && v[i + 1].Distanza == v[i].Distanza)
                return Indeciso;
            if (Accetta(lato, a, v[i].Indice))
                return v[i].Indice;
            provato = v[i].Distanza;
        }
        if (anello)
            return Nessuno;
    }
}

// Whether the point at position k closes a triangle on the edge.
bool TriangolazioneCella::Accetta(const Lato& lato, const Anello& a, int k) {
    const Nodo& g = Nodi[size_t(k)];
    return DentroContorno((a.XM + g.X) / 2, (a.YM + g.Y) / 2) && !Rifiuta(lato, k);
}

bool TriangolazioneCella::DentroContorno(double x, double y) {
    Parita.X = x, Parita.Y = y;
    Parita.Punti.clear();
    // Edges wholly east of the point cannot meet the ray cast to the west.
    const auto incontra = [&](const Volumi::ICont& l) {
        return std::min(l.YA, l.YB) <= y && y <= std::max(l.YA, l.YB) &&
               std::min(l.XA, l.XB) <= x + 1e-6;
    };
    // A small cell's boundary, a few edges, is walked whole in its order.
    if (!ConIndici) {
        for (const Lato& l : Contorno)
            if (l.Vivo && incontra(l.C))
                Parita.Aggiungi(l.C.XA, l.C.YA, l.C.XB, l.C.YB);
        return Parita.Conta() % 2 == 1;
    }
    Trovati.clear();
    RigheContorno.Percorri(
        y, y, [&](int id) { return Contorno[size_t(id)].Vivo; },
        [&](int id) {
            if (incontra(Contorno[size_t(id)].C))
                Trovati.push_back(id);
        });
    // The crossings are merged in the order the edges joined the boundary.
    std::sort(Trovati.begin(), Trovati.end());
    for (int id : Trovati) {
        const Volumi::ICont& l = Contorno[size_t(id)].C;
        Parita.Aggiungi(l.XA, l.YA, l.XB, l.YB);
    }
    return Parita.Conta() % 2 == 1;
}

bool TriangolazioneCella::Rifiuta(const Lato& lato, int terzo) {
    const Volumi::ICont& c = lato.C;
    const Nodo& g = Nodi[size_t(terzo)];
    const double t[6] = {c.XA, c.YA, c.XB, c.YB, g.X, g.Y};
    const double minY = std::min({c.YA, c.YB, g.Y}), maxY = std::max({c.YA, c.YB, g.Y});
    const double maxX = std::max({c.XA, c.XB, g.X});
    if (Fronte::LatiSovrapposti(t))
        return true;
    // The walk of the front ends with the first edge whose XA exceeds maxX, examined too:
    // looked for once an edge east of maxX is met.
    std::optional<int> ultimo;
    const auto oltre = [&](int id) {
        if (!ultimo)
            ultimo = PrimoDopo(
                {maxX, std::numeric_limits<double>::infinity(), std::numeric_limits<int>::max()});
        return id != *ultimo;
    };
    bool rifiutato = false;
    std::optional<TriangoloSegmenti> lati; // made for the first edge that needs it
    const double xt[3] = {t[0], t[2], t[4]}, yt[3] = {t[1], t[3], t[5]};
    GrigliaFronte.Percorri(
        xt, yt, MargineLati, [&](int id) { return CorniciFronte[size_t(id)].Vivo; },
        [&](int id) {
            const CorniceLato& k = CorniciFronte[size_t(id)];
            if ((k.XA > maxX && oltre(id)) || k.YMax < minY || k.YMin > maxY)
                return true;
            const Volumi::ICont& l = LatiFronte[size_t(id)].C;
            const int a = c.PA, b = c.PB, z = g.Nome;
            const bool provaInizio = l.PA != a && l.PA != b && l.PA != z;
            const bool provaFine = l.PB != a && l.PB != b && l.PB != z;
            const bool condivide[3] = {l.PA == a || l.PA == b || l.PB == a || l.PB == b,
                                       l.PA == a || l.PA == z || l.PB == a || l.PB == z,
                                       l.PA == b || l.PA == z || l.PB == b || l.PB == z};
            // An edge between two of the triangle's own vertices (the edge itself, at every
            // candidate) refuses nothing, as the refusal's own first test answers.
            if (condivide[0] && condivide[1] && condivide[2] && !provaInizio && !provaFine)
                return true;
            if (!lati)
                lati.emplace(t);
            // An edge wholly outside the triangle can refuse it in no way.
            if (lati->Fuori(l.XA, l.YA, l.XB, l.YB))
                return true;
            rifiutato =
                Fronte::LatoRifiuta(t, l.XA, l.YA, l.XB, l.YB, condivide, provaInizio, provaFine);
            // One edge that refuses is enough: the walk along a long candidate stops there.
            return !rifiutato;
        });
    return rifiutato;
}

void TriangolazioneCella::RegistraTriangolo(const Lato& lato, int terzo) {
    const Nodo& g = Nodi[size_t(terzo)];
    Fatti.push_back(InSensoOrario(lato.C.XA, lato.C.YA, lato.C.XB, lato.C.YB, g.X, g.Y, lato.IA,
                                  lato.IB, g.Indice));
}

void TriangolazioneCella::ChiudiLato(int id) {
    Lato& lato = LatiFronte[size_t(id)];
    lato.Vivo = false;
    CorniciFronte[size_t(id)].Vivo = false;
    TogliDallOrdine({lato.C.XA, lato.C.XB, id});
    TogliContorno(lato.C.PA, lato.C.PB);
}

void TriangolazioneCella::NuovoLato(int vertice, int terzo) {
    const Nodo& g = Nodi[size_t(terzo)];
    const int esistente = CercaFronte(Nome[size_t(vertice)], g.Nome);
    if (esistente >= 0) {
        ChiudiLato(esistente);
        return;
    }
    // On equal X the triangle's vertex is end A.
    const Punto& v = (*Dati)[size_t(vertice)];
    const Lato nuovo = g.X < v.X ? LatoTra(g.Indice, vertice) : LatoTra(vertice, g.Indice);
    AggiungiFronte(nuovo);
    bool presente = false;
    CoppieContorno.Percorri(nuovo.C.PA, nuovo.C.PB,
                            [&](int id) { presente = presente || Contorno[size_t(id)].Vivo; });
    if (!presente)
        AggiungiContorno(nuovo);
}

void TriangolazioneCella::AggiungiFronte(const Lato& lato) {
    const int id = int(LatiFronte.size());
    LatiFronte.push_back(lato);
    CorniciFronte.push_back(
        {lato.C.XA, std::min(lato.C.YA, lato.C.YB), std::max(lato.C.YA, lato.C.YB), true});
    InserisciInOrdine({lato.C.XA, lato.C.XB, id});
    CoppieFronte.Aggiungi(lato.C.PA, lato.C.PB, id);
    const double x[3] = {lato.C.XA, lato.C.XB, lato.C.XB}, y[3] = {lato.C.YA, lato.C.YB, lato.C.YB};
    GrigliaFronte.Aggiungi(id, x, y, MargineLati);
}

void TriangolazioneCella::AggiungiContorno(const Lato& lato) {
    const int id = int(Contorno.size());
    Contorno.push_back(lato);
    CoppieContorno.Aggiungi(lato.C.PA, lato.C.PB, id);
    if (ConIndici)
        RigheContorno.Aggiungi(id, lato.C.YA, lato.C.YB);
}

void TriangolazioneCella::TogliContorno(int a, int b) {
    int primo = -1;
    CoppieContorno.Percorri(a, b, [&](int id) {
        if (primo < 0 && Contorno[size_t(id)].Vivo)
            primo = id;
    });
    if (primo >= 0)
        Contorno[size_t(primo)].Vivo = false;
}

int TriangolazioneCella::CercaFronte(int a, int b) const {
    int primo = -1;
    CoppieFronte.Percorri(a, b, [&](int id) {
        const Lato& l = LatiFronte[size_t(id)];
        if (!l.Vivo)
            return;
        if (primo < 0 || Chiave{l.C.XA, l.C.XB, id} < Chiave{LatiFronte[size_t(primo)].C.XA,
                                                             LatiFronte[size_t(primo)].C.XB, primo})
            primo = id;
    });
    return primo;
}

// --- the routine on the point records -----------------------------------------------------------

int CreaContornoDaPunti(std::vector<Volumi::IPunti>& punti, std::vector<ITri>& triangoli) {
    // One work memory per thread, reused from cell to cell.
    static thread_local TriangolazioneCella cella;
    std::vector<TriangolazioneCella::Punto> dati;
    dati.reserve(punti.size());
    for (const Volumi::IPunti& p : punti)
        dati.push_back({p.X, p.Y, p.Z1});
    const int esito = cella.Esegui(dati);
    for (size_t i = 0; i < punti.size(); ++i)
        punti[i].Nome = QString::number(cella.Nomi()[i]);
    for (const std::array<int, 3>& v : cella.Triangoli()) {
        const Volumi::IPunti& a = punti[size_t(v[0])];
        const Volumi::IPunti& b = punti[size_t(v[1])];
        const Volumi::IPunti& c = punti[size_t(v[2])];
        ITri t;
        t.VERTICE_A = a.Nome, t.XA = a.X, t.YA = a.Y, t.ZA = a.Z1;
        t.VERTICE_B = b.Nome, t.XB = b.X, t.YB = b.Y, t.ZB = b.Z1;
        t.VERTICE_C = c.Nome, t.XC = c.X, t.YC = c.Y, t.ZC = c.Z1;
        triangoli.push_back(std::move(t));
    }
    std::vector<Volumi::IPunti> ordinati;
    ordinati.reserve(cella.Ordine().size());
    for (int i : cella.Ordine())
        ordinati.push_back(punti[size_t(i)]);
    punti = std::move(ordinati);
    return esito;
}
