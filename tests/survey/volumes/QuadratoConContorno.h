#pragma once
// The square job of the design-surface tests: a grid of points over [0, celle x passo]^2
// whose sides are the boundary of QUOTA1.
#include "platform/Tabella.h"

#include <QString>

#include <gtest/gtest.h>

#include <functional>

// Points named 1, 2 ... row by row from the south-west corner, each with quota(x, y) in
// QUOTA1 and, when given, descrizione(name) as its description; the boundary lines of
// QUOTA1 round the sides, counter-clockwise from the origin. The tables are the job's
// `punti` and `linee` files; the caller triangulates.
inline void QuadratoConContorno(const QString& punti, const QString& linee, int celle, double passo,
                                const std::function<double(double, double)>& quota,
                                const std::function<QString(const QString&)>& descrizione = {}) {
    const auto nome = [&](int i, int j) { return QString::number(j * (celle + 1) + i + 1); };
    Tabella t;
    ASSERT_TRUE(t.Apri(punti));
    for (int j = 0; j <= celle; ++j)
        for (int i = 0; i <= celle; ++i) {
            const int r = t.Aggiungi();
            t.ScriviTesto(r, "NUM", nome(i, j));
            t.ScriviReale(r, "EST", passo * i);
            t.ScriviReale(r, "NORD", passo * j);
            t.ScriviReale(r, "QUOTA1", quota(passo * i, passo * j));
            if (descrizione)
                t.ScriviTesto(r, "DESCRIZION", descrizione(nome(i, j)));
        }
    ASSERT_TRUE(t.Chiudi());
    ASSERT_TRUE(t.Apri(linee));
    const auto lato = [&](const QString& a, const QString& b) {
        const int r = t.Aggiungi();
        t.ScriviTesto(r, "PA", a);
        t.ScriviTesto(r, "PB", b);
        t.ScriviTesto(r, "TPL", "C");
        t.ScriviTesto(r, "QUOTA", "QUOTA1");
    };
    const int n = celle;
    for (int i = 0; i < n; ++i) {
        lato(nome(i, 0), nome(i + 1, 0));
        lato(nome(n, i), nome(n, i + 1));
        lato(nome(n - i, n), nome(n - 1 - i, n));
        lato(nome(0, n - i), nome(0, n - 1 - i));
    }
    ASSERT_TRUE(t.Chiudi());
}
