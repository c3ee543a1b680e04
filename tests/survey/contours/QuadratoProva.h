#pragma once
// The model the drape tests lay things on: A(0,0,100), B(10,0,100), C(10,10,110),
// D(0,10,100), triangles ABD and BCD (BCD is the plane z = x + y + 90), written into a
// job's triangle table as rows of one model.
#include "platform/Tabella.h"

#include <QString>
#include <gtest/gtest.h>

inline void ScriviQuadratoProva(const QString& file, const QString& modello) {
    Tabella t;
    ASSERT_TRUE(t.Apri(file));
    const double tri[2][3][3] = {{{0, 0, 100}, {10, 0, 100}, {0, 10, 100}},
                                 {{10, 0, 100}, {10, 10, 110}, {0, 10, 100}}};
    for (const auto& v : tri) {
        const int r = t.Aggiungi();
        ASSERT_TRUE(t.ScriviTesto(r, "QUOTA", modello));
        for (int k = 0; k < 3; ++k) {
            const QString l(QChar(u'A' + k));
            ASSERT_TRUE(t.ScriviReale(r, "X" + l, v[k][0]));
            ASSERT_TRUE(t.ScriviReale(r, "Y" + l, v[k][1]));
            ASSERT_TRUE(t.ScriviReale(r, "Z" + l, v[k][2]));
        }
    }
    ASSERT_TRUE(t.Chiudi());
}
