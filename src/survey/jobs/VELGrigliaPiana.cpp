#include "survey/jobs/VELGrigliaPiana.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// A rectangle that would fill more cells than this is kept apart.
constexpr qint64 CelleMassimePerRettangolo = 4096;

bool Finito(const RettangoloPiano& r) {
    return std::isfinite(r.MinX) && std::isfinite(r.MinY) && std::isfinite(r.MaxX) &&
           std::isfinite(r.MaxY);
}

// The cell of a coordinate, clipped to 0 .. celle - 1.
qint64 Cella(double v, double origine, double lato, qint64 celle) {
    const double c = std::floor((v - origine) / lato);
    return static_cast<qint64>(std::clamp(c, 0.0, static_cast<double>(celle - 1)));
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

GrigliaPiana::GrigliaPiana(std::vector<RettangoloPiano> rettangoli, double lato)
    : Rettangoli(std::move(rettangoli)), Visti(Rettangoli.size(), 0) {
    constexpr double infinito = std::numeric_limits<double>::infinity();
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
    if (finiti == 0)
        return;
    const double ampiezza =
        std::max(estensione.MaxX - estensione.MinX, estensione.MaxY - estensione.MinY);
    if (!(lato > 0))
        lato = somma / finiti;
    Lato = std::max(lato, ampiezza / 1e6);
    if (!(Lato > 0) || !std::isfinite(Lato))
        Lato = 1;
    OrigineX = estensione.MinX, OrigineY = estensione.MinY;
    CelleX = static_cast<qint64>(std::floor((estensione.MaxX - OrigineX) / Lato)) + 1;
    CelleY = static_cast<qint64>(std::floor((estensione.MaxY - OrigineY) / Lato)) + 1;

    std::vector<std::pair<quint64, int>> coppie; // cell, rectangle: rectangles ascending
    for (int i = 0; i < int(Rettangoli.size()); ++i) {
        qint64 x0, y0, x1, y1;
        if (!Finito(Rettangoli[i]) || !Intervallo(Rettangoli[i], x0, y0, x1, y1))
            continue;
        if ((x1 - x0 + 1) * (y1 - y0 + 1) > CelleMassimePerRettangolo) {
            Grandi.push_back(i);
            continue;
        }
        for (qint64 cx = x0; cx <= x1; ++cx)
            for (qint64 cy = y0; cy <= y1; ++cy)
                coppie.emplace_back(Chiave(cx, cy), i);
    }
    std::sort(Grandi.begin(), Grandi.end());
    std::stable_sort(coppie.begin(), coppie.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    Voci.reserve(coppie.size());
    for (size_t k = 0; k < coppie.size(); ++k) {
        if (k == 0 || coppie[k].first != coppie[k - 1].first) {
            Celle.emplace(coppie[k].first, int(Inizi.size()));
            Inizi.push_back(int(Voci.size()));
        }
        Voci.push_back(coppie[k].second);
    }
    Inizi.push_back(int(Voci.size()));
}

bool GrigliaPiana::Intervallo(const RettangoloPiano& r, qint64& x0, qint64& y0, qint64& x1,
                              qint64& y1) const {
    if (CelleX == 0 || !(r.MaxX >= OrigineX) || !(r.MaxY >= OrigineY) ||
        !(r.MinX <= OrigineX + CelleX * Lato) || !(r.MinY <= OrigineY + CelleY * Lato))
        return false;
    x0 = Cella(r.MinX, OrigineX, Lato, CelleX), x1 = Cella(r.MaxX, OrigineX, Lato, CelleX);
    y0 = Cella(r.MinY, OrigineY, Lato, CelleY), y1 = Cella(r.MaxY, OrigineY, Lato, CelleY);
    return true;
}

void GrigliaPiana::Raccogli(int cella, const RettangoloPiano& cercato,
                            std::vector<int>& trovati) const {
    for (int k = Inizi[cella]; k < Inizi[cella + 1]; ++k) {
        const int i = Voci[k];
        if (Visti[i] == Giro)
            continue;
        Visti[i] = Giro;
        if (Rettangoli[i].Incontra(cercato))
            trovati.push_back(i);
    }
}

template <class Visita>
void GrigliaPiana::PercorriCelle(const RettangoloPiano& cercato, Visita visita) const {
    qint64 x0, y0, x1, y1;
    if (!Intervallo(cercato, x0, y0, x1, y1))
        return;
    const double celle = double(x1 - x0 + 1) * double(y1 - y0 + 1);
    if (celle > double(Celle.size())) {
        // Fewer cells hold rectangles than the search covers: walk those.
        for (const auto& [chiave, cella] : Celle) {
            const auto cx = static_cast<qint64>(chiave >> 32);
            const auto cy = static_cast<qint64>(chiave & 0xFFFFFFFFu);
            if (cx >= x0 && cx <= x1 && cy >= y0 && cy <= y1)
                visita(cella);
        }
    } else {
        for (qint64 cx = x0; cx <= x1; ++cx)
            for (qint64 cy = y0; cy <= y1; ++cy)
                if (const auto trovata = Celle.find(Chiave(cx, cy)); trovata != Celle.end())
                    visita(trovata->second);
    }
}

void GrigliaPiana::Cerca(const RettangoloPiano& cercato, std::vector<int>& trovati) const {
    trovati.clear();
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
