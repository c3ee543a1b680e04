/*
 * Answers which plan rectangles meet a given one by filing each under the cells it covers, so that
 * a search reads only the cells it reaches. The constructor builds the whole index once: it
 * chooses the cell side, lists the pairs of cell and rectangle, sorts them and packs them into
 * Chiavi, Inizi and Voci. Both searches then go through PercorriCelle, which turns the rectangle
 * sought into cell ranges and visits the filled ones. Rectangles with a bound that is not finite,
 * or over too many cells, stay in Grandi and are tested one by one. Cerca writes the shared marks
 * Visti and Giro even though it is const, so two Cerca calls on one grid must not overlap.
 */
#include "survey/jobs/VELGrigliaPiana.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <tuple>

namespace {

// A rectangle that would fill more cells than this is kept apart.
constexpr qint64 CelleMassimePerRettangolo = 4096;

// One NaN or infinite bound is enough to keep a rectangle out of the cells, since it would spoil
// the extent and the mean side.
bool Finito(const RettangoloPiano& r) {
    return std::isfinite(r.MinX) && std::isfinite(r.MinY) && std::isfinite(r.MaxX) &&
           std::isfinite(r.MaxY);
}

// The cell of a coordinate, clipped to 0 .. celle - 1. Any rule that never gives a smaller
// cell to a larger coordinate finds every rectangle a search meets: a multiplication by the
// inverse of the side, cheaper than a division, will do.
qint64 Cella(double v, double origine, double inverso, qint64 celle) {
    // With origin 10, side 5 and 4 cells, 22 gives 2.4 and so cell 2, while 40 gives 6 and is
    // clipped to cell 3.
    const double c = (v - origine) * inverso;
    // Written as a negation so that NaN also ends in cell 0.
    if (!(c > 0))
        return 0;
    // The comparison is made in double before the cast, because casting a huge or infinite value
    // to an integer is undefined.
    return c < static_cast<double>(celle - 1) ? static_cast<qint64>(c) : celle - 1;
}

// A cell a rectangle covers.
struct Coppia {
    quint32 X, Y;
    int Rettangolo;
};

// `da` into `a` in the order of `valore` (0 .. valori - 1), stable: a counting sort.
template <typename Valore>
void Distribuisci(const std::vector<Coppia>& da, std::vector<Coppia>& a, qint64 valori,
                  Valore valore) {
    // Counts are stored one place up, so the running sum turns them into starts. Values 0, 2, 0
    // with valori 3 give 0 2 0 1 and then 0 2 2 3: value 0 starts at 0 and value 2 at 2.
    std::vector<int> inizi(size_t(valori) + 1, 0);
    for (const Coppia& c : da)
        ++inizi[size_t(valore(c)) + 1];
    for (size_t v = 1; v < inizi.size(); ++v)
        inizi[v] += inizi[v - 1];
    a.resize(da.size());
    // Reading `da` in order and advancing each start by one is what keeps equal values in their
    // earlier order.
    for (const Coppia& c : da)
        a[size_t(inizi[size_t(valore(c))]++)] = c;
}

} // namespace

RettangoloPiano RettangoloPiano::DaPunti(double x1, double y1, double x2, double y2,
                                         double margine) {
    return RettangoloPiano{std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)}
        .Allargato(margine);
}

RettangoloPiano RettangoloPiano::Allargato(double margine) const {
    return {MinX - margine, MinY - margine, MaxX + margine, MaxY + margine};
}

bool RettangoloPiano::Incontra(const RettangoloPiano& altro) const {
    return MinX <= altro.MaxX && altro.MinX <= MaxX && MinY <= altro.MaxY && altro.MinY <= MaxY;
}

void RettangoloPiano::Includi(double x, double y) {
    MinX = std::min(MinX, x), MinY = std::min(MinY, y);
    MaxX = std::max(MaxX, x), MaxY = std::max(MaxY, y);
}

// Visti is sized from the member Rettangoli, not from the parameter already moved from; this
// relies on Rettangoli being declared before Visti.
GrigliaPiana::GrigliaPiana(std::vector<RettangoloPiano> rettangoli, double lato)
    : Rettangoli(std::move(rettangoli)), Visti(Rettangoli.size(), 0) {
    constexpr double infinito = std::numeric_limits<double>::infinity();
    // An inside-out box, so that the first point included sets all four bounds.
    RettangoloPiano estensione{infinito, infinito, -infinito, -infinito};
    double somma = 0;
    int finiti = 0;
    for (int i = 0; i < int(Rettangoli.size()); ++i) {
        const RettangoloPiano& r = Rettangoli[i];
        if (!Finito(r)) {
            Grandi.push_back(i);
            continue;
        }
        estensione.Includi(r.MinX, r.MinY);
        estensione.Includi(r.MaxX, r.MaxY);
        somma += std::max(r.MaxX - r.MinX, r.MaxY - r.MinY);
        ++finiti;
    }
    // With no finite rectangle CelleX stays 0, Intervallo refuses every search and only Grandi is
    // tested.
    if (finiti == 0)
        return;
    const double ampiezza =
        std::max(estensione.MaxX - estensione.MinX, estensione.MaxY - estensione.MinY);
    // The mean of the longer sides: rectangles 2, 4 and 6 long give cells of 4. NaN also takes
    // this branch.
    if (!(lato > 0))
        lato = somma / finiti;
    // The floor keeps each axis to about a million cells, so a column and a row each fit in the 32
    // bits Chiave gives them. When all the rectangles are one same point, side and extent are both
    // 0 and the side becomes 1, for a single cell.
    Lato = std::max(lato, ampiezza / 1e6);
    if (!(Lato > 0) || !std::isfinite(Lato) || !std::isfinite(1 / Lato))
        Lato = 1;
    Inverso = 1 / Lato;
    OrigineX = estensione.MinX, OrigineY = estensione.MinY;
    // The extra cell takes what lies exactly on the far edge: an extent of 10 with side 5 gives 3
    // cells, and coordinate 10 falls in the last.
    CelleX = static_cast<qint64>(std::floor((estensione.MaxX - OrigineX) / Lato)) + 1;
    CelleY = static_cast<qint64>(std::floor((estensione.MaxY - OrigineY) / Lato)) + 1;

    std::vector<Coppia> coppie; // the cells of each rectangle, rectangles ascending
    for (int i = 0; i < int(Rettangoli.size()); ++i) {
        qint64 x0, y0, x1, y1;
        if (!Finito(Rettangoli[i]) || !Intervallo(Rettangoli[i], x0, y0, x1, y1))
            continue;
        // A block of 64 by 64 cells is still filed; 65 by 64 goes to Grandi.
        if ((x1 - x0 + 1) * (y1 - y0 + 1) > CelleMassimePerRettangolo) {
            Grandi.push_back(i);
            continue;
        }
        for (qint64 cx = x0; cx <= x1; ++cx)
            for (qint64 cy = y0; cy <= y1; ++cy)
                coppie.push_back({quint32(cx), quint32(cy), i});
    }
    // The rectangles that are not finite were added in the first loop and the large ones in the
    // second, so the two runs have to be merged.
    std::sort(Grandi.begin(), Grandi.end());
    // Counting needs arrays as long as the grid's sides: where those are far more than the
    // cells filled, a sort gives the same order.
    const bool contati = CelleX + CelleY <= 4 * qint64(coppie.size()) + 4096;
    // Sorting by row first and by column second works because each pass is stable: the pairs end
    // up by column, then row, then rectangle.
    if (contati) {
        std::vector<Coppia> perRiga;
        Distribuisci(coppie, perRiga, CelleY, [](const Coppia& c) { return c.Y; });
        Distribuisci(perRiga, coppie, CelleX, [](const Coppia& c) { return c.X; });
    } else {
        std::sort(coppie.begin(), coppie.end(), [](const Coppia& a, const Coppia& b) {
            return std::tie(a.X, a.Y, a.Rettangolo) < std::tie(b.X, b.Y, b.Rettangolo);
        });
    }
    Voci.reserve(coppie.size());
    // Equal keys are now adjacent, so a new cell opens wherever the key changes. Keys A, A, B give
    // Chiavi A B and, with the closing entry added below, Inizi 0 2 3.
    for (size_t k = 0; k < coppie.size(); ++k) {
        const quint64 chiave = Chiave(coppie[k].X, coppie[k].Y);
        if (k == 0 || chiave != Chiavi.back()) {
            Chiavi.push_back(chiave);
            Inizi.push_back(int(Voci.size()));
        }
        Voci.push_back(coppie[k].Rettangolo);
    }
    Inizi.push_back(int(Voci.size()));
    if (contati) {
        // Filled cells in columns 0, 0 and 2 of three give 0 2 2 3: column 1 is the empty range
        // from 2 to 2.
        Colonne.assign(size_t(CelleX) + 1, 0);
        for (const quint64 chiave : Chiavi)
            ++Colonne[size_t(chiave >> 32) + 1];
        for (size_t c = 1; c < Colonne.size(); ++c)
            Colonne[c] += Colonne[c - 1];
    }
}

bool GrigliaPiana::Intervallo(const RettangoloPiano& r, qint64& x0, qint64& y0, qint64& x1,
                              qint64& y1) const {
    // The negated comparisons make a rectangle with a NaN bound miss the grid. Infinite bounds
    // pass and are clipped to the outer cells by Cella.
    if (CelleX == 0 || !(r.MaxX >= OrigineX) || !(r.MaxY >= OrigineY) ||
        !(r.MinX <= OrigineX + CelleX * Lato) || !(r.MinY <= OrigineY + CelleY * Lato))
        return false;
    x0 = Cella(r.MinX, OrigineX, Inverso, CelleX), x1 = Cella(r.MaxX, OrigineX, Inverso, CelleX);
    y0 = Cella(r.MinY, OrigineY, Inverso, CelleY), y1 = Cella(r.MaxY, OrigineY, Inverso, CelleY);
    return true;
}

void GrigliaPiana::Raccogli(int cella, const RettangoloPiano& cercato,
                            std::vector<int>& trovati) const {
    // A rectangle is marked at its first cell whether or not it meets the search, so it is tested
    // once however many cells it shares with it.
    for (int k = Inizi[cella]; k < Inizi[cella + 1]; ++k) {
        const int i = Voci[k];
        if (Visti[i] == Giro)
            continue;
        Visti[i] = Giro;
        if (Rettangoli[i].Incontra(cercato))
            trovati.push_back(i);
    }
}

void GrigliaPiana::CelleColonna(qint64 cx, qint64 cy, int& inizio, int& fine) const {
    const auto primaChiave = Chiavi.begin();
    if (Colonne.empty()) {
        // Here `fine` is the end of all the cells, so the caller has to stop by key when the
        // column ends.
        inizio = int(std::lower_bound(primaChiave, Chiavi.end(), Chiave(cx, cy)) - primaChiave);
        fine = int(Chiavi.size());
        return;
    }
    fine = Colonne[size_t(cx) + 1];
    inizio = int(
        std::lower_bound(primaChiave + Colonne[size_t(cx)], primaChiave + fine, Chiave(cx, cy)) -
        primaChiave);
}

template <class Visita>
void GrigliaPiana::PercorriCelle(const RettangoloPiano& cercato, Visita visita) const {
    qint64 x0, y0, x1, y1;
    if (!Intervallo(cercato, x0, y0, x1, y1))
        return;
    // A search over 1000 columns in a grid with 50 filled cells checks 50 keys instead of making
    // 1000 lookups.
    if (double(x1 - x0 + 1) > double(Chiavi.size())) {
        // Fewer cells hold rectangles than the search covers columns: walk those.
        for (int k = 0; k < int(Chiavi.size()); ++k) {
            const auto cx = static_cast<qint64>(Chiavi[k] >> 32);
            const auto cy = static_cast<qint64>(Chiavi[k] & 0xFFFFFFFFu);
            if (cx >= x0 && cx <= x1 && cy >= y0 && cy <= y1)
                visita(k);
        }
    } else {
        for (qint64 cx = x0; cx <= x1; ++cx) {
            int k, fine;
            CelleColonna(cx, y0, k, fine);
            // Keys ascend by row within a column, so the first one beyond row y1 ends the column,
            // and ends it too when `fine` lies further on.
            for (const quint64 ultima = Chiave(cx, y1); k < fine && Chiavi[k] <= ultima; ++k)
                visita(k);
        }
    }
}

void GrigliaPiana::Cerca(const RettangoloPiano& cercato, std::vector<int>& trovati) const {
    trovati.clear();
    // When the counter wraps, marks left by old searches could equal a number used again, so they
    // are cleared; 0 stays the value of a rectangle not yet met.
    if (++Giro == 0) {
        std::fill(Visti.begin(), Visti.end(), 0);
        Giro = 1;
    }
    PercorriCelle(cercato, [&](int cella) { Raccogli(cella, cercato, trovati); });
    for (int i : Grandi)
        if (Visti[i] != Giro && Rettangoli[i].Incontra(cercato))
            trovati.push_back(i);
    std::sort(trovati.begin(), trovati.end());
}

// Writes nothing but `trovati`, so each thread must pass its own vector.
void GrigliaPiana::CercaInParallelo(const RettangoloPiano& cercato,
                                    std::vector<int>& trovati) const {
    trovati.clear();
    PercorriCelle(cercato, [&](int cella) {
        for (int k = Inizi[cella]; k < Inizi[cella + 1]; ++k)
            if (Rettangoli[Voci[k]].Incontra(cercato))
                trovati.push_back(Voci[k]);
    });
    for (int i : Grandi)
        if (Rettangoli[i].Incontra(cercato))
            trovati.push_back(i);
    // A rectangle filed in several of the cells met comes as often.
    std::sort(trovati.begin(), trovati.end());
    trovati.erase(std::unique(trovati.begin(), trovati.end()), trovati.end());
}
