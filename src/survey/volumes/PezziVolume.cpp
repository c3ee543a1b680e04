#include "survey/volumes/PezziVolume.h"

#include "foundation/CADGlobali.h"
#include "survey/base/IndiciVolumi.h"
#include "survey/jobs/VELModelli.h"
#include "survey/volumes/VELGeometriaVolumi.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>
#include <system_error>
#include <thread>
#include <utility>

using Volumi::IPunti;

void TotaliVolumi::Aggiungi(const PrismaPezzo& t) {
    // Most pieces are their own only part, their three parts all 0. Adding those would leave
    // every total as it is: adding 0 changes only -0, and neither a total that starts at 0 and
    // only has numbers added nor the whole's cut or fill (0 where there is none) is ever -0.
    if (t.Intero) {
        Sterro += t.Sterro[0];
        Riporto += t.Riporto[0];
        if (t.Sterro[0] == 0) {
            Area2DRiporto += t.Area[0];
            Area1Riporto += t.Area1[0];
            Area2Riporto += t.Area2[0];
        } else {
            Area2DSterro -= t.Area[0];
            Area1Sterro -= t.Area1[0];
            Area2Sterro -= t.Area2[0];
        }
        return;
    }
    Sterro += t.Sterro[0] + t.Sterro[1] + t.Sterro[2] + t.Sterro[3];
    Riporto += t.Riporto[0] + t.Riporto[1] + t.Riporto[2] + t.Riporto[3];
    for (int k = 0; k < 4; ++k) {
        // A part without cut counts on the fill side, also when it has no volume.
        if (t.Sterro[k] == 0) {
            Area2DRiporto += t.Area[k];
            Area1Riporto += t.Area1[k];
            Area2Riporto += t.Area2[k];
        } else {
            Area2DSterro -= t.Area[k];
            Area1Sterro -= t.Area1[k];
            Area2Sterro -= t.Area2[k];
        }
    }
}

void TotaliVolumi::Aggiungi(const ITri& t) {
    Aggiungi(PrismaPezzo{{t.NZA, t.NZB, t.NZC},
                         {t.AREA, t.AREA1, t.AREA2, t.AREA3},
                         {t.A3DQ1, t.A3DQ1_1, t.A3DQ1_2, t.A3DQ1_3},
                         {t.A3DQ2, t.A3DQ2_1, t.A3DQ2_2, t.A3DQ2_3},
                         {t.STERRO, t.STERRO1, t.STERRO2, t.STERRO3},
                         {t.RIPORTO, t.RIPORTO1, t.RIPORTO2, t.RIPORTO3}});
}

namespace {

constexpr double Tol = TolleranzaGeometrica;

// A list that grows by blocks of a fixed size: it never moves what it holds, so it never
// needs twice its size while growing, as a vector that doubles would at the moment it
// outgrows itself.
template <class T> class Blocchi {
  public:
    void Aggiungi(const T& v) {
        // The list of blocks never moves either: a thread may read the items already there
        // while more are added.
        if (Parti.empty())
            Parti.reserve(MassimoParti);
        if ((N & Maschera) == 0 && (N >> Bit) == Parti.size())
            Parti.push_back(std::make_unique_for_overwrite<T[]>(Misura));
        Parti[N >> Bit][N & Maschera] = v;
        ++N;
    }
    const T& operator[](size_t i) const { return Parti[i >> Bit][i & Maschera]; }
    T& operator[](size_t i) { return Parti[i >> Bit][i & Maschera]; }
    size_t Conta() const { return N; }
    size_t Byte() const { return Parti.size() * Misura * sizeof(T); }
    void Svuota() {
        std::vector<std::unique_ptr<T[]>>().swap(Parti);
        N = 0;
    }
    // Empty, its blocks kept to be filled again.
    void Ricomincia() { N = 0; }

  private:
    static constexpr int Bit = 16;
    static constexpr size_t Misura = size_t(1) << Bit, Maschera = Misura - 1;
    // Items are counted by 32-bit numbers.
    static constexpr size_t MassimoParti = size_t(1) << (32 - Bit);
    std::vector<std::unique_ptr<T[]>> Parti;
    // On a cache line of its own: the overlay's thread counts an item at every piece or
    // point, while the summing thread reads the list of blocks beside it.
    alignas(64) size_t N = 0;
};

struct PuntoPezzi {
    double X, Y, Z1, Z2;
};

// A piece vertex that keeps values of its own beside the point it was merged with: its
// position, and, in a piece of one model, its elevation on that model (Z; the common
// pieces take both of the point's).
struct Variante {
    double X, Y, Z;
    qint32 Punto;
};
// A vertex of the common pieces a hair off its point, of which the overlay makes millions:
// its position as the steps from the bits of the point's to its own, in 8 bytes. A hair is
// a few hundred steps at national grid; where the steps do not fit, as near the origin, where
// a hair is millions of them, the whole position is kept in a list of its own (VarianteIntera),
// which Punto then numbers.
struct VarianteComune {
    qint32 Punto;
    qint16 PassiX, PassiY;
};
static_assert(sizeof(VarianteComune) == 8);
// PassiX of a variant kept whole.
constexpr qint16 Intera = std::numeric_limits<qint16>::min();
constexpr qint64 MassimiPassi = std::numeric_limits<qint16>::max();
// Packed: 20 bytes rather than 24.
struct [[gnu::packed]] VarianteIntera {
    double X, Y;
    qint32 Punto;
};
static_assert(sizeof(VarianteIntera) == 20);

// The steps from the bits of `da` to those of `a`, counted round: any two numbers, -0 and 0
// too, are a count of steps apart, and Sposta gives `a` back from `da` bit for bit.
qint64 Passi(double da, double a) {
    return qint64(std::bit_cast<quint64>(a) - std::bit_cast<quint64>(da));
}
double Sposta(double da, qint64 passi) {
    return std::bit_cast<double>(std::bit_cast<quint64>(da) + quint64(passi));
}

// The same bits: -0 is not 0 for a record that must come back as it was made.
bool Stessi(double a, double b) {
    return std::bit_cast<quint64>(a) == std::bit_cast<quint64>(b);
}

// The variants made lately, by their values: neighbouring polygons share the crossings
// their sides make, computed the same way, and one variant serves them all.
class RicordoVarianti {
  public:
    // The variant with these values, -1 when none is remembered.
    qint32 Cerca(const Variante& v) const {
        if (Voci.empty())
            return -1;
        const Voce& r = Voci[Posto(v)];
        return r.Indice >= 0 && r.V.Punto == v.Punto && Stessi(r.V.X, v.X) && Stessi(r.V.Y, v.Y) &&
                       Stessi(r.V.Z, v.Z)
                   ? r.Indice
                   : -1;
    }
    void Ricorda(const Variante& v, qint32 indice) {
        if (Voci.empty())
            Voci.resize(Misura);
        Voci[Posto(v)] = {v, indice};
    }
    void Svuota() { std::vector<Voce>().swap(Voci); }

  private:
    struct Voce {
        Variante V{};
        qint32 Indice = -1;
    };
    static constexpr size_t Misura = size_t(1) << 12;
    static size_t Posto(const Variante& v) {
        const quint64 k = std::bit_cast<quint64>(v.X) * 0x9E3779B97F4A7C15ULL ^
                          std::bit_cast<quint64>(v.Y) * 0xC2B2AE3D27D4EB4FULL ^ quint64(v.Punto);
        return size_t(k >> 52);
    }
    std::vector<Voce> Voci;
};

struct Terna {
    qint32 V[3];
};

// The triangle each piece lies in, held by runs: the pieces of a polygon, and the polygons
// of a triangle, come one after the other with the same one. For every group of pieces,
// the run in force at its first piece: a piece's run is found a few steps from there.
class FaldePezzi {
  public:
    // The falda of the next piece, `pezzo`, counted from 0.
    void Aggiungi(size_t pezzo, qint32 falda) {
        if (Cambi.Conta() == 0 || Cambi[Cambi.Conta() - 1].Falda != falda)
            Cambi.Aggiungi({quint32(pezzo), falda});
        if (pezzo % Gruppo == 0)
            Gruppi.Aggiungi(quint32(Cambi.Conta() - 1));
    }
    qint32 operator[](size_t pezzo) const {
        size_t r = Gruppi[pezzo / Gruppo];
        while (r + 1 < Cambi.Conta() && Cambi[r + 1].Da <= pezzo)
            ++r;
        return Cambi[r].Falda;
    }
    size_t Byte() const { return Cambi.Byte() + Gruppi.Byte(); }
    void Svuota() { Cambi.Svuota(), Gruppi.Svuota(); }
    void Ricomincia() { Cambi.Ricomincia(), Gruppi.Ricomincia(); }

  private:
    // A group's runs are walked one by one: at most this many.
    static constexpr size_t Gruppo = 16;
    // The first piece of a run, and its falda.
    struct Cambio {
        quint32 Da;
        qint32 Falda;
    };
    Blocchi<Cambio> Cambi;
    Blocchi<quint32> Gruppi;
};

// The decimal text of a positive number written into `s`, whose buffer a reused record
// already holds: the name of a point costs no allocation when blocks are read.
void ScriviNumero(QString& s, qint64 n) {
    char16_t cifre[20];
    int k = 20;
    do {
        cifre[--k] = char16_t(u'0' + n % 10);
        n /= 10;
    } while (n > 0);
    s.resize(20 - k);
    std::copy(cifre + k, cifre + 20, reinterpret_cast<char16_t*>(s.data()));
}

} // namespace

// The points' search by position while the overlay registers them: a grid over the extent,
// the first point of each cell and, for each point, the next one of its cell (newest
// first). The positions themselves are the points' own: nothing is held twice. Cells are
// numbered column by column, so that the points of a strip of the plane, which the overlay
// meets together, share a few pages.
class PosizioniPunti {
  public:
    void Dimensiona(size_t n, double x0, double y0, double x1, double y1) {
        ReticoloCelle reticolo;
        reticolo.Dimensiona(int(std::min<size_t>(std::max<size_t>(n / 2, 1), 1 << 28)), x0, y0, x1,
                            y1);
        Colonne = {reticolo.OrigineX(), 1 / reticolo.Lato(), reticolo.ContaColonne()};
        Righe = {reticolo.OrigineY(), 1 / reticolo.Lato(), reticolo.ContaRighe()};
        Testa.assign(reticolo.Celle(), -1);
        // Room for the points expected, in one piece: every step of a search reads it.
        Prossimo.clear();
        Prossimo.reserve(n);
    }
    void Aggiungi(double x, double y) {
        const size_t cella = Cella(Colonne.Cella(x), Righe.Cella(y));
        Prossimo.push_back(Testa[cella]);
        Testa[cella] = int(Prossimo.size()) - 1;
    }
    // The smallest number among the points within the tolerance.
    int Cerca(double x, double y, const Blocchi<PuntoPezzi>& punti) const {
        const int c0 = Colonne.Cella(x - Tol), c1 = Colonne.Cella(x + Tol);
        const int r0 = Righe.Cella(y - Tol), r1 = Righe.Cella(y + Tol);
        int primo = -1;
        // The tolerance nearly always lies within one cell, whose list runs from its newest
        // point down: the last point found there is the smallest.
        if (c0 == c1 && r0 == r1) {
            for (int i = Testa[Cella(c0, r0)]; i >= 0; i = Prossimo[size_t(i)]) {
                const PuntoPezzi& p = punti[size_t(i)];
                if (std::abs(p.X - x) < Tol && std::abs(p.Y - y) < Tol)
                    primo = i;
            }
            return primo;
        }
        for (int c = c0; c <= c1; ++c)
            for (int r = r0; r <= r1; ++r)
                for (int i = Testa[Cella(c, r)]; i >= 0; i = Prossimo[size_t(i)]) {
                    const PuntoPezzi& p = punti[size_t(i)];
                    if (std::abs(p.X - x) < Tol && std::abs(p.Y - y) < Tol &&
                        (primo < 0 || i < primo))
                        primo = i;
                }
        return primo;
    }
    void Libera() {
        std::vector<int>().swap(Testa);
        std::vector<int>().swap(Prossimo);
    }

  private:
    size_t Cella(int colonna, int riga) const {
        return size_t(colonna) * size_t(Righe.Conta) + size_t(riga);
    }
    AsseGriglia Colonne, Righe;
    std::vector<int> Testa, Prossimo;
};

struct PezziVolume::Dati {
    // The engine's pieces.
    Blocchi<PuntoPezzi> Punti;
    Blocchi<VarianteComune> VariantiComuni;
    Blocchi<VarianteIntera> VariantiIntere;
    Blocchi<Variante> VariantiProprie;
    RicordoVarianti Ricordo;
    Blocchi<Terna> Terne;
    FaldePezzi FaldeMotore;
    // Where the pieces of one model begin, then those of the other (read by the summing
    // thread too).
    std::atomic<size_t> InizioSoloA = SIZE_MAX, InizioSoloB = SIZE_MAX;
    Passo Corrente = Passo::Comune;
    // What the summing thread writes at every piece, on cache lines of their own (see
    // Somma); the overlay's thread reads and writes the fields around them as often.
    alignas(64) TotaliVolumi Totali;
    size_t Sommati = 0;
    // The prisms of the pieces being summed: two records for them all, which CalcolaPrisma
    // fills whole, so that they are not cleared at every piece.
    PrismaPezzo Prismi[2];
    alignas(64) PosizioniPunti Posizioni;

    // The totals are summed by a thread of their own that follows the pieces as the overlay
    // makes them, in their order: the prisms cost the overlay's thread nothing. Pubblicati
    // is how many pieces it may read, with the flags of the end (sum them all, then stop) or
    // of giving up (stop now). Without that thread the pieces are summed as they come.
    static constexpr size_t Fine = size_t(1) << 62, Abbandona = size_t(1) << 63;
    std::atomic<size_t> Pubblicati = 0;
    std::thread Sommatore;

    ~Dati() { FermaSomma(Abbandona); }

    void AvviaSomma() {
        Sommati = 0;
        Pubblicati = 0;
        try {
            Sommatore = std::thread([this] { Somma(); });
        } catch (const std::system_error&) {
        }
    }
    // `segno` Fine or Abbandona; the totals are whole only after Fine.
    void FermaSomma(size_t segno) {
        if (!Sommatore.joinable())
            return;
        Pubblicati.store(Terne.Conta() | segno, std::memory_order_release);
        Pubblicati.notify_one();
        Sommatore.join();
    }
    void Pubblica() {
        Pubblicati.store(Terne.Conta(), std::memory_order_release);
        Pubblicati.notify_one();
    }
    void Somma() {
        for (;;) {
            const size_t stato = Pubblicati.load(std::memory_order_acquire);
            if (stato & Abbandona)
                return;
            const size_t fino = stato & (Fine - 1);
            // The prisms of each piece are summed after those of the next are worked out:
            // read at once, a record the compiler wrote in halves and reads whole would wait
            // for the writes to reach the cache. The order of the sums is the same.
            for (; Sommati < fino; ++Sommati) {
                CalcolaPrismaPezzo(Sommati, Prismi[Sommati & 1]);
                if (Sommati >= 1)
                    Totali.Aggiungi(Prismi[(Sommati - 1) & 1]);
            }
            if (stato & Fine) {
                if (Sommati >= 1)
                    Totali.Aggiungi(Prismi[(Sommati - 1) & 1]);
                return;
            }
            Pubblicati.wait(stato, std::memory_order_acquire);
        }
    }
    // The prisms of piece k.
    void CalcolaPrismaPezzo(size_t k, PrismaPezzo& prisma) const {
        const Passo passo = PassoDi(k);
        double x[3], y[3], z1[3], z2[3];
        for (int i = 0; i < 3; ++i) {
            int punto = 0;
            ValoriVertice(Terne[k].V[i], passo, punto, x[i], y[i], z1[i], z2[i]);
        }
        CalcolaPrisma(x, y, z1, z2, prisma);
    }

    // Records made elsewhere.
    bool DaRecord = false;
    std::vector<ITri> Record;
    std::vector<IPunti> PuntiRecord;

    std::vector<qint32> Falde, Ordine;

    // Empty, the blocks kept to be filled again: a second computation in a session needs
    // no memory the process has not already had.
    void Ricomincia() {
        FermaSomma(Abbandona);
        Punti.Ricomincia(), VariantiComuni.Ricomincia(), VariantiIntere.Ricomincia();
        VariantiProprie.Ricomincia();
        Terne.Ricomincia(), FaldeMotore.Ricomincia();
        InizioSoloA = InizioSoloB = SIZE_MAX;
        Corrente = Passo::Comune;
        Totali = {};
        DaRecord = false;
        std::vector<ITri>().swap(Record);
        std::vector<IPunti>().swap(PuntiRecord);
        std::vector<qint32>().swap(Falde);
        std::vector<qint32>().swap(Ordine);
    }

    // Everything given back, with no allocation on the way: it runs where memory ran out.
    void Svuota() {
        FermaSomma(Abbandona);
        Punti.Svuota(), VariantiComuni.Svuota(), VariantiIntere.Svuota();
        VariantiProprie.Svuota(), Terne.Svuota();
        FaldeMotore.Svuota();
        InizioSoloA = InizioSoloB = SIZE_MAX;
        Corrente = Passo::Comune;
        Totali = {};
        Posizioni.Libera();
        Ricordo.Svuota();
        DaRecord = false;
        std::vector<ITri>().swap(Record);
        std::vector<IPunti>().swap(PuntiRecord);
        std::vector<qint32>().swap(Falde);
        std::vector<qint32>().swap(Ordine);
    }

    // A vertex of the common pieces at (x, y), a hair off point `punto`.
    void AggiungiVarianteComune(int punto, double x, double y) {
        const PuntoPezzi& p = Punti[size_t(punto)];
        const qint64 dx = Passi(p.X, x), dy = Passi(p.Y, y);
        if (dx >= -MassimiPassi && dx <= MassimiPassi && dy >= -MassimiPassi &&
            dy <= MassimiPassi) {
            VariantiComuni.Aggiungi({punto, qint16(dx), qint16(dy)});
            return;
        }
        VariantiIntere.Aggiungi({x, y, punto});
        VariantiComuni.Aggiungi({qint32(VariantiIntere.Conta() - 1), Intera, 0});
    }

    // The values of a vertex: its point, position and elevations as the piece has them.
    void ValoriVertice(qint32 v, Passo passo, int& punto, double& x, double& y, double& z1,
                       double& z2) const {
        if (v >= 0) {
            const PuntoPezzi& p = Punti[size_t(v)];
            punto = v, x = p.X, y = p.Y, z1 = p.Z1, z2 = p.Z2;
        } else if (passo == Passo::Comune) {
            const VarianteComune& w = VariantiComuni[size_t(~v)];
            if (w.PassiX == Intera) {
                const VarianteIntera& i = VariantiIntere[size_t(w.Punto)];
                punto = i.Punto, x = i.X, y = i.Y;
            } else {
                const PuntoPezzi& p = Punti[size_t(w.Punto)];
                punto = w.Punto, x = Sposta(p.X, w.PassiX), y = Sposta(p.Y, w.PassiY);
            }
            const PuntoPezzi& p = Punti[size_t(punto)];
            z1 = p.Z1, z2 = p.Z2;
        } else {
            const Variante& w = VariantiProprie[size_t(~v)];
            punto = w.Punto, x = w.X, y = w.Y;
            (passo == Passo::SoloA ? z1 : z2) = w.Z;
        }
        if (passo == Passo::SoloA)
            z2 = QuotaSconosciuta;
        else if (passo == Passo::SoloB)
            z1 = QuotaSconosciuta;
    }

    Passo PassoDi(size_t k) const {
        return k >= InizioSoloB ? Passo::SoloB : k >= InizioSoloA ? Passo::SoloA : Passo::Comune;
    }

    // The piece k as the overlay made it: names (when asked), positions and elevations, its
    // prisms worked out.
    void Componi(size_t k, ITri& t, bool nomi) const {
        const Terna& terna = Terne[k];
        const Passo passo = PassoDi(k);
        QString* n[3] = {&t.VERTICE_A, &t.VERTICE_B, &t.VERTICE_C};
        double* x[3] = {&t.XA, &t.XB, &t.XC};
        double* y[3] = {&t.YA, &t.YB, &t.YC};
        double* z1[3] = {&t.ZA, &t.ZB, &t.ZC};
        double* z2[3] = {&t.ZR1, &t.ZR2, &t.ZR3};
        for (int i = 0; i < 3; ++i) {
            int punto = 0;
            ValoriVertice(terna.V[i], passo, punto, *x[i], *y[i], *z1[i], *z2[i]);
            if (nomi)
                ScriviNumero(*n[i], qint64(punto) + 1);
        }
        t.MascheraVertici = 0;
        t.Falda = FaldeMotore[k];
        t.XBA = t.YBA = 0;
        if (nomi && !t.QUOTA.isNull())
            t.QUOTA = QString();
        CalcolaPrisma(t);
    }
};

PezziVolume::PezziVolume() : D(std::make_unique<Dati>()) {}

PezziVolume::PezziVolume(std::vector<ITri> pezzi, std::vector<IPunti> punti)
    : D(std::make_unique<Dati>()) {
    D->DaRecord = true;
    D->Record = std::move(pezzi);
    D->PuntiRecord = std::move(punti);
}

PezziVolume::~PezziVolume() = default;

PezziVolume& PezziVolume::operator=(PezziVolume&& altro) noexcept {
    std::swap(D, altro.D);
    return *this;
}

void PezziVolume::Svuota() {
    D->Svuota();
}

qsizetype PezziVolume::ContaPezzi() const {
    return D->DaRecord ? qsizetype(D->Record.size()) : qsizetype(D->Terne.Conta());
}

qsizetype PezziVolume::ContaPunti() const {
    return D->DaRecord ? qsizetype(D->PuntiRecord.size()) : qsizetype(D->Punti.Conta());
}

void PezziVolume::Leggi(qsizetype da, qsizetype a, std::vector<ITri>& blocco) const {
    blocco.resize(size_t(std::max<qsizetype>(a - da, 0)));
    for (qsizetype posizione = da; posizione < a; ++posizione) {
        const size_t k =
            D->Ordine.empty() ? size_t(posizione) : size_t(D->Ordine[size_t(posizione)]);
        ITri& t = blocco[size_t(posizione - da)];
        if (D->DaRecord)
            t = D->Record[k];
        else
            D->Componi(k, t, true);
        if (!D->Falde.empty())
            t.Falda = D->Falde[k];
    }
}

void PezziVolume::LeggiPiante(qsizetype da, qsizetype a,
                              std::vector<std::array<double, 6>>& piante) const {
    piante.resize(size_t(std::max<qsizetype>(a - da, 0)));
    for (qsizetype k = da; k < a; ++k) {
        std::array<double, 6>& v = piante[size_t(k - da)];
        if (D->DaRecord) {
            const ITri& t = D->Record[size_t(k)];
            v = {t.XA, t.YA, t.XB, t.YB, t.XC, t.YC};
            continue;
        }
        const Passo passo = D->PassoDi(size_t(k));
        for (int i = 0; i < 3; ++i) {
            int punto = 0;
            double z1 = 0, z2 = 0;
            D->ValoriVertice(D->Terne[size_t(k)].V[i], passo, punto, v[size_t(2 * i)],
                             v[size_t(2 * i + 1)], z1, z2);
        }
    }
}

ITri PezziVolume::Pezzo(qsizetype posizione) const {
    std::vector<ITri> uno;
    Leggi(posizione, posizione + 1, uno);
    return std::move(uno.front());
}

IPunti PezziVolume::Punto(qsizetype i) const {
    if (D->DaRecord)
        return D->PuntiRecord[size_t(i)];
    const PuntoPezzi& p = D->Punti[size_t(i)];
    IPunti punto{QString(), p.X, p.Y, p.Z1, p.Z2, 0};
    ScriviNumero(punto.Nome, qint64(i) + 1);
    return punto;
}

const TotaliVolumi& PezziVolume::Totali() const {
    return D->Totali;
}

size_t PezziVolume::Byte() const {
    return D->Punti.Byte() + D->VariantiComuni.Byte() + D->VariantiIntere.Byte() +
           D->VariantiProprie.Byte() + D->Terne.Byte() + D->FaldeMotore.Byte() +
           D->Record.capacity() * sizeof(ITri) + D->PuntiRecord.capacity() * sizeof(IPunti) +
           (D->Falde.capacity() + D->Ordine.capacity()) * sizeof(qint32);
}

void PezziVolume::Numera(std::vector<qint32> falde, std::vector<qint32> ordine) {
    D->Falde = std::move(falde);
    D->Ordine = std::move(ordine);
}

void PezziVolume::Ricomincia() {
    D->Ricomincia();
}

void PezziVolume::Inizia(size_t punti, double x0, double y0, double x1, double y1) {
    D->Ricomincia();
    D->Posizioni.Dimensiona(punti, x0, y0, x1, y1);
    D->AvviaSomma();
}

int PezziVolume::CercaPunto(double x, double y) const {
    return D->Posizioni.Cerca(x, y, D->Punti);
}

int PezziVolume::NuovoPunto(double x, double y, double z1, double z2) {
    D->Punti.Aggiungi({x, y, z1, z2});
    D->Posizioni.Aggiungi(x, y);
    return int(D->Punti.Conta()) - 1;
}

bool PezziVolume::PuntoEsatto(int i, double x, double y) const {
    const PuntoPezzi& p = D->Punti[size_t(i)];
    return Stessi(x, p.X) && Stessi(y, p.Y);
}

qint32 PezziVolume::Vertice(int punto, double x, double y, double quota) {
    const PuntoPezzi& p = D->Punti[size_t(punto)];
    const bool propria = D->Corrente == Passo::SoloA   ? Stessi(quota, p.Z1)
                         : D->Corrente == Passo::SoloB ? Stessi(quota, p.Z2)
                                                       : true;
    if (Stessi(x, p.X) && Stessi(y, p.Y) && propria)
        return punto;
    return VerticeScostato(punto, x, y, quota);
}

qint32 PezziVolume::VerticeScostato(int punto, double x, double y, double quota) {
    const bool comune = D->Corrente == Passo::Comune;
    const Variante v{x, y, comune ? 0.0 : quota, punto};
    if (const qint32 ricordata = D->Ricordo.Cerca(v); ricordata >= 0)
        return ~ricordata;
    qint32 indice = 0;
    if (comune) {
        D->AggiungiVarianteComune(punto, x, y);
        indice = qint32(D->VariantiComuni.Conta() - 1);
    } else {
        D->VariantiProprie.Aggiungi(v);
        indice = qint32(D->VariantiProprie.Conta() - 1);
    }
    D->Ricordo.Ricorda(v, indice);
    return ~indice;
}

void PezziVolume::IniziaPasso(Passo passo) {
    // A pass's variants are its own.
    D->Ricordo.Svuota();
    D->Corrente = passo;
    if (passo == Passo::SoloA)
        D->InizioSoloA = D->Terne.Conta();
    if (passo == Passo::SoloB)
        D->InizioSoloB = D->Terne.Conta(),
        D->InizioSoloA = std::min(D->InizioSoloA.load(), D->InizioSoloB.load());
}

void PezziVolume::AggiungiPezzo(qint32 a, qint32 b, qint32 c, qint32 falda) {
    D->FaldeMotore.Aggiungi(D->Terne.Conta(), falda);
    D->Terne.Aggiungi({{a, b, c}});
    const size_t n = D->Terne.Conta();
    if (!D->Sommatore.joinable()) {
        D->CalcolaPrismaPezzo(n - 1, D->Prismi[0]);
        D->Totali.Aggiungi(D->Prismi[0]);
    } else if (n % PezziPerSomma == 0)
        D->Pubblica();
}

void PezziVolume::Concludi() {
    D->Posizioni.Libera();
    D->Ricordo.Svuota();
    D->FermaSomma(Dati::Fine);
}
