#include "cad/raster/CADImmagineCalibraProsp.h"

#include <QFileInfo>
#include <QImage>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace {

constexpr double TolleranzaPivot = 1e-11;
// How far, relative to the points' spread, a fitted map may miss a control point.
constexpr double TolleranzaAppoggio = 1e-6;
constexpr double LatoMassimo = 1e9;
// Twice the area of a triangle of normalised points (mean distance 1 from their centre) below
// which the three count as on one line.
constexpr double TolleranzaAllineati = 1e-9;
constexpr QRgb BiancoOpaco = 0xFFFFFFFF;

// std::lrint under the default rounding (to nearest, ties to even) for |x| below 2^51, without
// the library call: adding and taking away 1.5 * 2^52 leaves x rounded to an integer.
inline long ArrotondaPari(double x) {
    constexpr double magico = 6755399441055744.0;
    return static_cast<long>((x + magico) - magico);
}

// CampionaBilineare's work, inlined into the resampling loop.
[[gnu::always_inline]] inline QRgb Miscela(const uchar* bits, qsizetype bytesPerRiga, int w, int h,
                                           double x, double y) {
    x = std::clamp(x, 0.0, static_cast<double>(w - 1));
    y = std::clamp(y, 0.0, static_cast<double>(h - 1));
    const long X = ArrotondaPari(16 * x), Y = ArrotondaPari(16 * y);
    const int x0 = static_cast<int>(X >> 4), y0 = static_cast<int>(Y >> 4);
    const unsigned fx = static_cast<unsigned>(X & 15), fy = static_cast<unsigned>(Y & 15);
    const int x1 = std::min(x0 + 1, w - 1), y1 = std::min(y0 + 1, h - 1);
    const auto* alto = reinterpret_cast<const QRgb*>(bits + y0 * bytesPerRiga);
    const auto* basso = reinterpret_cast<const QRgb*>(bits + y1 * bytesPerRiga);
    const QRgb p[4] = {alto[x0], alto[x1], basso[x0], basso[x1]};
    const unsigned peso[4] = {(16 - fx) * (16 - fy), fx * (16 - fy), (16 - fx) * fy, fx * fy};
    // The weights sum to 256, so each channel's sum stays below 65536: red and blue blend
    // side by side in one word, each in its own 16 bits, green in another.
    unsigned rb = 0x00800080, g = 0x00008000;
    for (int i = 0; i < 4; ++i) {
        rb += peso[i] * (p[i] & 0x00FF00FF);
        g += peso[i] * (p[i] & 0x0000FF00);
    }
    return 0xFF000000 | ((rb >> 8) & 0x00FF00FF) | ((g >> 8) & 0x0000FF00);
}

// A similarity bringing four points around the origin at a mean distance of about 1: the
// system then holds numbers of one size, and its pivots say whether it is singular.
struct Normalizzazione {
    double Mx = 0, My = 0, S = 1;
};

bool Normalizza(const QuattroPunti& p, Normalizzazione& n, QuattroPunti& normalizzati) {
    n.Mx = n.My = 0;
    for (const RecordPt& q : p) {
        n.Mx += q.X / 4;
        n.My += q.Y / 4;
    }
    double distanza = 0;
    for (const RecordPt& q : p)
        distanza += std::hypot(q.X - n.Mx, q.Y - n.My) / 4;
    if (!(distanza > 0) || !std::isfinite(distanza))
        return false;
    n.S = distanza;
    for (size_t i = 0; i < p.size(); ++i)
        normalizzati[i] = {(p[i].X - n.Mx) / n.S, (p[i].Y - n.My) / n.S, p[i].Nome};
    // Three points on one line (or two alike) leave no quadrilateral to map: the bilinear
    // system may still be solvable, folding the picture.
    const auto& q = normalizzati;
    for (size_t a = 0; a < 4; ++a)
        for (size_t b = a + 1; b < 4; ++b)
            for (size_t c = b + 1; c < 4; ++c)
                if (std::abs((q[b].X - q[a].X) * (q[c].Y - q[a].Y) -
                             (q[b].Y - q[a].Y) * (q[c].X - q[a].X)) < TolleranzaAllineati)
                    return false;
    return true;
}

using Modello = void (*)(const double c[8], double x, double y, double& X, double& Y);

// Each control point lands on its target: what a singular system solved anyway would miss.
bool Appoggia(Modello modello, const double c[8], const QuattroPunti& sorgente,
              const QuattroPunti& destinazione, double spread) {
    for (size_t i = 0; i < sorgente.size(); ++i) {
        double X = 0, Y = 0;
        modello(c, sorgente[i].X, sorgente[i].Y, X, Y);
        if (!(std::hypot(X - destinazione[i].X, Y - destinazione[i].Y) <=
              TolleranzaAppoggio * spread))
            return false;
    }
    return true;
}

// The system of the model solved on normalised points, `d` the normalised coefficients.
bool RisolviNormalizzato(bool proiettivo, const QuattroPunti& s, const QuattroPunti& t,
                         double d[8]) {
    double a[8][8] = {};
    for (int i = 0; i < 4; ++i) {
        const double x = s[i].X, y = s[i].Y, X = t[i].X, Y = t[i].Y;
        double* rx = a[2 * i];
        double* ry = a[2 * i + 1];
        if (proiettivo) {
            const double righeX[8] = {x, y, 1, 0, 0, 0, -X * x, -X * y};
            const double righeY[8] = {0, 0, 0, x, y, 1, -Y * x, -Y * y};
            std::copy(righeX, righeX + 8, rx);
            std::copy(righeY, righeY + 8, ry);
        } else {
            const double righeX[8] = {x, y, x * y, 1, 0, 0, 0, 0};
            const double righeY[8] = {0, 0, 0, 0, x, y, x * y, 1};
            std::copy(righeX, righeX + 8, rx);
            std::copy(righeY, righeY + 8, ry);
        }
        d[2 * i] = X;
        d[2 * i + 1] = Y;
    }
    return RisolviSistemaLineare(a, d, 8) == 0;
}

} // namespace

int RisolviSistemaLineare(double a[][8], double b[], int n) {
    int righeScambio[8], colonneScambio[8];
    bool usata[8] = {};
    double massimo = 0;
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c)
            massimo = std::max(massimo, std::abs(a[r][c]));
    const double soglia = TolleranzaPivot * massimo;
    for (int passo = 0; passo < n; ++passo) {
        double grande = -1;
        int riga = -1, colonna = -1;
        for (int r = 0; r < n; ++r) {
            if (usata[r])
                continue;
            for (int c = 0; c < n; ++c)
                if (!usata[c] && std::abs(a[r][c]) >= grande) {
                    grande = std::abs(a[r][c]);
                    riga = r;
                    colonna = c;
                }
        }
        if (colonna < 0 || !(grande > soglia))
            return -1;
        usata[colonna] = true;
        if (riga != colonna) {
            for (int c = 0; c < n; ++c)
                std::swap(a[riga][c], a[colonna][c]);
            std::swap(b[riga], b[colonna]);
        }
        righeScambio[passo] = riga;
        colonneScambio[passo] = colonna;
        const double inverso = 1 / a[colonna][colonna];
        a[colonna][colonna] = 1;
        for (int c = 0; c < n; ++c)
            a[colonna][c] *= inverso;
        b[colonna] *= inverso;
        for (int r = 0; r < n; ++r) {
            if (r == colonna)
                continue;
            const double fattore = a[r][colonna];
            a[r][colonna] = 0;
            for (int c = 0; c < n; ++c)
                a[r][c] -= a[colonna][c] * fattore;
            b[r] -= b[colonna] * fattore;
        }
    }
    // The matrix now holds the inverse with its columns swapped as the rows were: undone in
    // reverse order. The solution in `b` needs no reordering.
    for (int passo = n - 1; passo >= 0; --passo)
        if (righeScambio[passo] != colonneScambio[passo])
            for (int r = 0; r < n; ++r)
                std::swap(a[r][righeScambio[passo]], a[r][colonneScambio[passo]]);
    return 0;
}

bool CoefficientiProiettivi(const QuattroPunti& sorgente, const QuattroPunti& destinazione,
                            double c[8]) {
    Normalizzazione ns, nd;
    QuattroPunti s, t;
    double d[8];
    if (!Normalizza(sorgente, ns, s) || !Normalizza(destinazione, nd, t) ||
        !RisolviNormalizzato(true, s, t, d))
        return false;
    // Back to the given frames: the destination's scaling undone after the map, the source's
    // applied before it.
    const double hn[3][3] = {{d[0], d[1], d[2]}, {d[3], d[4], d[5]}, {d[6], d[7], 1}};
    const double ts[3][3] = {{1 / ns.S, 0, -ns.Mx / ns.S}, {0, 1 / ns.S, -ns.My / ns.S}, {0, 0, 1}};
    const double td[3][3] = {{nd.S, 0, nd.Mx}, {0, nd.S, nd.My}, {0, 0, 1}};
    double m[3][3] = {}, h[3][3] = {};
    for (int r = 0; r < 3; ++r)
        for (int k = 0; k < 3; ++k)
            for (int q = 0; q < 3; ++q)
                m[r][k] += hn[r][q] * ts[q][k];
    double grande = 0;
    for (int r = 0; r < 3; ++r)
        for (int k = 0; k < 3; ++k) {
            for (int q = 0; q < 3; ++q)
                h[r][k] += td[r][q] * m[q][k];
            grande = std::max(grande, std::abs(h[r][k]));
        }
    // The source's origin on the horizon: the model's form cannot hold the map.
    if (!(std::abs(h[2][2]) > TolleranzaPivot * grande))
        return false;
    const double coefficienti[8] = {h[0][0], h[0][1], h[0][2], h[1][0],
                                    h[1][1], h[1][2], h[2][0], h[2][1]};
    for (int i = 0; i < 8; ++i)
        c[i] = coefficienti[i] / h[2][2];
    return Appoggia(TrasformaProiettiva, c, sorgente, destinazione, nd.S);
}

bool CoefficientiBilineari(const QuattroPunti& sorgente, const QuattroPunti& destinazione,
                           double c[8]) {
    Normalizzazione ns, nd;
    QuattroPunti s, t;
    double d[8];
    if (!Normalizza(sorgente, ns, s) || !Normalizza(destinazione, nd, t) ||
        !RisolviNormalizzato(false, s, t, d))
        return false;
    // Xn = d0 xn + d1 yn + d2 xn yn + d3 with xn = (x - mx) / s and X = MX + S Xn, expanded.
    const double mx = ns.Mx, my = ns.My, s2 = ns.S * ns.S;
    const double medie[2] = {nd.Mx, nd.My};
    for (int asse = 0; asse < 2; ++asse) {
        const double* e = d + 4 * asse;
        double* k = c + 4 * asse;
        k[0] = nd.S * (e[0] / ns.S - e[2] * my / s2);
        k[1] = nd.S * (e[1] / ns.S - e[2] * mx / s2);
        k[2] = nd.S * e[2] / s2;
        k[3] =
            medie[asse] + nd.S * (e[3] - e[0] * mx / ns.S - e[1] * my / ns.S + e[2] * mx * my / s2);
    }
    return Appoggia(TrasformaBilineare, c, sorgente, destinazione, nd.S);
}

void TrasformaProiettiva(const double c[8], double x, double y, double& X, double& Y) {
    const double denominatore = c[6] * x + c[7] * y + 1;
    X = (c[0] * x + c[1] * y + c[2]) / denominatore;
    Y = (c[3] * x + c[4] * y + c[5]) / denominatore;
}

void TrasformaBilineare(const double c[8], double x, double y, double& X, double& Y) {
    X = c[0] * x + c[1] * y + c[2] * x * y + c[3];
    Y = c[4] * x + c[5] * y + c[6] * x * y + c[7];
}

void TrasformaPuntoCalibrazione(int tipo, const double c[8], double x, double y, double& X,
                                double& Y) {
    if (tipo == CalibrazioneBilineare)
        TrasformaBilineare(c, x, y, X, Y);
    else
        TrasformaProiettiva(c, x, y, X, Y);
}

void IngombroTrasformato(int tipo, const double c[8], double& minX, double& minY, double& maxX,
                         double& maxY, double x0, double y0, double x1, double y1) {
    const double angoli[4][2] = {{x0, y0}, {x0, y1}, {x1, y0}, {x1, y1}};
    for (int i = 0; i < 4; ++i) {
        double X = 0, Y = 0;
        TrasformaPuntoCalibrazione(tipo, c, angoli[i][0], angoli[i][1], X, Y);
        minX = i == 0 ? X : std::min(minX, X);
        maxX = i == 0 ? X : std::max(maxX, X);
        minY = i == 0 ? Y : std::min(minY, Y);
        maxY = i == 0 ? Y : std::max(maxY, Y);
    }
}

QRgb CampionaBilineare(const uchar* bits, qsizetype bytesPerRiga, int w, int h, double x,
                       double y) {
    return Miscela(bits, bytesPerRiga, w, h, x, y);
}

QString NomeImmagineCalibrata(const QString& file) {
    const QFileInfo info(file);
    const QString radice = info.path() + QLatin1Char('/') + info.completeBaseName() + '_';
    for (int n = 1;; ++n) {
        const QString nome = radice + QString::number(n) + QStringLiteral(".Bmp");
        if (!QFileInfo::exists(nome))
            return nome;
    }
}

PianoRettifica PreparaRettifica(int w, int h, const QuattroPunti& pixel, const QuattroPunti& mondo,
                                const OpzioniRettifica& opzioni) {
    PianoRettifica piano;
    const int tipo = opzioni.Tipo;
    double avanti[8];
    const bool adattato = tipo == CalibrazioneBilineare
                              ? CoefficientiBilineari(pixel, mondo, avanti)
                              : CoefficientiProiettivi(pixel, mondo, avanti);
    if (!adattato)
        return piano;
    if (tipo == CalibrazioneProiettiva) {
        // The control points lie on one side of the horizon; a corner of the picture on the
        // other side, or on it, would be carried to infinity.
        const auto denominatore = [&](double x, double y) {
            return avanti[6] * x + avanti[7] * y + 1;
        };
        const double verso = denominatore(pixel[0].X, pixel[0].Y) > 0 ? 1 : -1;
        for (const RecordPt& p : pixel)
            if (!(verso * denominatore(p.X, p.Y) > 0))
                return piano;
        if (!opzioni.Ritaglia)
            for (const auto& [x, y] : {std::pair{0, 0}, {0, h}, {w, 0}, {w, h}})
                if (!(verso * denominatore(x, y) > 1e-9)) {
                    piano.Esito = EsitoRettifica::Orizzonte;
                    return piano;
                }
    }
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    if (opzioni.Ritaglia) {
        minX = maxX = mondo[0].X;
        minY = maxY = mondo[0].Y;
        for (const RecordPt& p : mondo) {
            minX = std::min(minX, p.X);
            maxX = std::max(maxX, p.X);
            minY = std::min(minY, p.Y);
            maxY = std::max(maxY, p.Y);
        }
    } else {
        IngombroTrasformato(tipo, avanti, minX, minY, maxX, maxY, 0, 0, w, h);
    }
    piano.MinE = minX;
    piano.MaxE = maxX;
    piano.MinN = -maxY;
    piano.MaxN = -minY;
    piano.Esito = EsitoRettifica::Vuota;
    const double larghezzaMondo = maxX - minX, altezzaMondo = maxY - minY;
    // Source pixels per world unit, averaged over the two axes, times the density asked.
    const double primaL = std::max(1.0, std::nearbyint(larghezzaMondo));
    const double primaA = std::max(1.0, std::nearbyint(altezzaMondo));
    piano.K = (w / primaL + h / primaA) / 2 * opzioni.Densita;
    const double l = std::nearbyint(larghezzaMondo * piano.K);
    const double a = std::nearbyint(altezzaMondo * piano.K);
    if (!(l >= 1 && a >= 1))
        return piano;
    piano.Larghezza = static_cast<qint64>(std::min(l, LatoMassimo));
    piano.Altezza = static_cast<qint64>(std::min(a, LatoMassimo));
    QuattroPunti destinazione;
    for (size_t i = 0; i < mondo.size(); ++i)
        destinazione[i] = {(mondo[i].X - piano.MinE) * piano.K, (piano.MaxN + mondo[i].Y) * piano.K,
                           mondo[i].Nome};
    const bool indietro = tipo == CalibrazioneBilineare
                              ? CoefficientiBilineari(destinazione, pixel, piano.Indietro)
                              : CoefficientiProiettivi(destinazione, pixel, piano.Indietro);
    piano.Esito = indietro ? EsitoRettifica::Pronta : EsitoRettifica::Singolare;
    return piano;
}

namespace {

// The source places of one row of new pixels, each computed as TrasformaPuntoCalibrazione
// would (the same operations in the same order, so the same bits), the row's constant terms
// once: a loop without calls, which the compiler vectorises.
void PostiRiga(int tipo, const double c[8], int j, int larghezza, double* u, double* v) {
    const double y = j;
    if (tipo == CalibrazioneBilineare) {
        const double uy = c[1] * y, vy = c[5] * y;
        for (int i = 0; i < larghezza; ++i) {
            const double x = i;
            u[i] = c[0] * x + uy + c[2] * x * y + c[3];
            v[i] = c[4] * x + vy + c[6] * x * y + c[7];
        }
        return;
    }
    // East and North side by side: one division serves both, lane by lane as two would.
    using Coppia = double __attribute__((vector_size(16)));
    const Coppia a = {c[0], c[3]}, b = {c[1] * y, c[4] * y}, t = {c[2], c[5]};
    const double dy = c[7] * y;
    for (int i = 0; i < larghezza; ++i) {
        const double x = i;
        const double denominatore = c[6] * x + dy + 1;
        const Coppia posto = (a * x + b + t) / denominatore;
        u[i] = posto[0];
        v[i] = posto[1];
    }
}

} // namespace

namespace {

// One row of new pixels into `uscita`; `u` and `v` hold the room for a row's source places.
void RigaRettificata(const QImage& sorgente, const PianoRettifica& piano,
                     const OpzioniRettifica& opzioni, int j, QRgb* uscita, int larghezza, double* u,
                     double* v) {
    const int w = sorgente.width(), h = sorgente.height();
    const uchar* bits = sorgente.constBits();
    const qsizetype passo = sorgente.bytesPerLine();
    PostiRiga(opzioni.Tipo, piano.Indietro, j, larghezza, u, v);
    for (int i = 0; i < larghezza; ++i) {
        QRgb colore = BiancoOpaco;
        // Compared before rounding: a place beyond the horizon is no number at all.
        if (u[i] > -1 && u[i] < w && v[i] > -1 && v[i] < h) {
            const long su = ArrotondaPari(u[i]), sv = ArrotondaPari(v[i]);
            if (su >= 0 && su < w && sv >= 0 && sv < h)
                colore = opzioni.Antialias ? Miscela(bits, passo, w, h, u[i], v[i])
                                           : reinterpret_cast<const QRgb*>(bits + sv * passo)[su];
        }
        uscita[i] = colore;
    }
}

// Below this many new pixels the work is too short to share among threads.
constexpr qint64 PixelPerFilo = 1 << 18;
constexpr unsigned FiliMassimi = 8;

} // namespace

bool Rettifica(const QImage& sorgente, const PianoRettifica& piano, const OpzioniRettifica& opzioni,
               QImage& destinazione, const std::function<bool(int riga)>& riga) {
    const int larghezza = destinazione.width(), altezza = destinazione.height();
    if (larghezza <= 0 || altezza <= 0)
        return true;
    // Rows are independent: threads take them in turn and each row comes out as it would
    // alone. This thread works too and tells `riga` the rows done, in order, as they are.
    uchar* const bitsUscita = destinazione.bits();
    const qsizetype passoUscita = destinazione.bytesPerLine();
    std::vector<std::atomic<bool>> fatte(static_cast<size_t>(altezza));
    std::atomic<int> prossima{0};
    std::atomic<bool> ferma{false};
    auto lavora = [&](const std::function<void()>& dopoRiga) {
        std::vector<double> posti(2 * static_cast<size_t>(larghezza));
        for (int j = prossima++; j < altezza && !ferma; j = prossima++) {
            RigaRettificata(sorgente, piano, opzioni, j,
                            reinterpret_cast<QRgb*>(bitsUscita + j * passoUscita), larghezza,
                            posti.data(), posti.data() + larghezza);
            fatte[static_cast<size_t>(j)].store(true, std::memory_order_release);
            if (dopoRiga)
                dopoRiga();
        }
    };
    int riferite = 0;
    auto riferisci = [&] {
        while (riferite < altezza && !ferma &&
               fatte[static_cast<size_t>(riferite)].load(std::memory_order_acquire)) {
            if (riga && !riga(riferite))
                ferma = true;
            ++riferite;
        }
    };
    const qint64 pixel = static_cast<qint64>(larghezza) * altezza;
    const unsigned fili = static_cast<unsigned>(std::clamp<qint64>(
        std::min<qint64>(std::thread::hardware_concurrency(), pixel / PixelPerFilo), 1,
        FiliMassimi));
    std::vector<std::jthread> aiuti;
    for (unsigned k = 1; k < fili; ++k) {
        try {
            aiuti.emplace_back(lavora, std::function<void()>{});
        } catch (const std::system_error&) {
            break; // fewer threads: the work is the same
        }
    }
    lavora(riferisci);
    for (std::jthread& t : aiuti)
        t.join();
    riferisci();
    return !ferma;
}
