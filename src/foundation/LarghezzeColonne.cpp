/*
 * Finds by bisection the scale factor at which the columns, each the larger of its needed width
 * and its scaled share, fill the room.
 */
#include "foundation/LarghezzeColonne.h"

#include <algorithm>
#include <numeric>

std::vector<double> LarghezzeColonne(const std::vector<double>& quote,
                                     const std::vector<double>& necessarie, double spazio) {
    const auto larghezze = [&](double k) {
        std::vector<double> l(quote.size());
        for (size_t c = 0; c < quote.size(); ++c)
            l[c] = std::max(necessarie[c], k * quote[c]);
        return l;
    };
    const auto totale = [&](double k) {
        const std::vector<double> l = larghezze(k);
        return std::accumulate(l.begin(), l.end(), 0.0);
    };
    if (totale(1) <= spazio)
        return larghezze(1);
    double basso = 0, alto = 1;
    for (int passo = 0; passo < 60; ++passo) {
        const double k = (basso + alto) / 2;
        (totale(k) > spazio ? alto : basso) = k;
    }
    // The low end is the one that still fits, unless the needs alone overflow. Shares 50 and 50,
    // needs 70 and 10, room 100: the factor nears 0.6, giving 70 and 30.
    return larghezze(basso);
}
