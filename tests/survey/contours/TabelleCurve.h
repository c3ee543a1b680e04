#pragma once
// A job "CAVA" whose triangle table the contour tests fill with triangles given by their
// vertex coordinates, and what the drawing holds afterwards, by layer.
#include "foundation/CADGlobali.h"
#include "support/TabelleLavoro.h"
#include "survey/contours/VELCurveLivello.h"

#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

class TestConCurve : public TestConTabelleLavoro {
  protected:
    // Appends the triangles to CAVA.vet as rows of `modello`.
    static void TriangoliXYZ(const std::vector<TriangoloCurve>& nuovi,
                             const QString& modello = QStringLiteral("QUOTA1")) {
        Tabella t;
        ASSERT_TRUE(t.Apri(File(".vet")));
        for (const TriangoloCurve& n : nuovi) {
            const int r = t.Aggiungi();
            ASSERT_TRUE(t.ScriviTesto(r, "QUOTA", modello));
            for (int k = 0; k < 3; ++k) {
                const QString lettera(QChar(u'A' + k));
                ASSERT_TRUE(t.ScriviReale(r, "X" + lettera, n.X[k]));
                ASSERT_TRUE(t.ScriviReale(r, "Y" + lettera, n.Y[k]));
                ASSERT_TRUE(t.ScriviReale(r, "Z" + lettera, n.Z[k]));
            }
        }
        ASSERT_TRUE(t.Chiudi());
    }

    // The plane z = 0.5x + 0.25y + 100.1 over a square of `lato` cells of 1 m from (0, 0),
    // each cell split along its rising diagonal.
    static double Piano(double x, double y) { return 0.5 * x + 0.25 * y + 100.1; }
    static std::vector<TriangoloCurve> GrigliaPiano(int lato) {
        std::vector<TriangoloCurve> tri;
        auto v = [](double x, double y) { return std::array<double, 3>{x, y, Piano(x, y)}; };
        for (int i = 0; i < lato; ++i)
            for (int j = 0; j < lato; ++j) {
                const auto a = v(i, j), b = v(i + 1, j), c = v(i + 1, j + 1), d = v(i, j + 1);
                tri.push_back({{a[0], b[0], c[0]}, {a[1], b[1], c[1]}, {a[2], b[2], c[2]}});
                tri.push_back({{a[0], c[0], d[0]}, {a[1], c[1], d[1]}, {a[2], c[2], d[2]}});
            }
        return tri;
    }

    // A cone: apex (0, 0, 110) and `n` ring points at radius 20, elevation 100, as a fan.
    static std::vector<TriangoloCurve> Cono(int n) {
        std::vector<TriangoloCurve> tri;
        for (int i = 0; i < n; ++i) {
            const double a = 2 * std::numbers::pi * i / n, b = 2 * std::numbers::pi * (i + 1) / n;
            tri.push_back({{0, 20 * std::cos(a), 20 * std::cos(b)},
                           {0, 20 * std::sin(a), 20 * std::sin(b)},
                           {110, 100, 100}});
        }
        return tri;
    }

    // Rows of the drawing list whose record passes the test.
    static std::vector<int> Righe(const std::function<bool(const InfoEntita&)>& scelta) {
        std::vector<int> righe;
        for (size_t r = 0; r < StatoCAD.ListaEntita.size(); ++r)
            if (scelta(*StatoCAD.ListaEntita[r]))
                righe.push_back(int(r));
        return righe;
    }

    static QString NomeLayer(const InfoEntita& e) {
        return StatoCAD.ListaLayer[size_t(e.Layer)]->Nome;
    }

    static std::vector<int> Teste(char tipo) {
        return Righe([tipo](const InfoEntita& e) { return e.Ruolo == 'E' && e.Tipo == tipo; });
    }

    // The vertices of the polyline whose head is at `testa`.
    static std::vector<const InfoEntita*> Vertici(int testa) {
        std::vector<const InfoEntita*> vertici;
        for (size_t r = size_t(testa) + 1;
             r < StatoCAD.ListaEntita.size() && StatoCAD.ListaEntita[r]->Ruolo == 'C'; ++r)
            vertici.push_back(StatoCAD.ListaEntita[r].get());
        return vertici;
    }

    static int Calcola(const ParametriCurve& p, const QStringList& modelli = {"QUOTA1"}) {
        double x = 0, y = 0;
        return CalcolaCurveLivello(p, modelli, modelli, x, y);
    }
};
