#include "survey/volumes/VELFunzioniVolumi.h"

#include "RiferimentoVolumi.h"
#include "platform/Percorsi.h"
#include "platform/Tabella.h"
#include "support/Ambiente.h"
#include "support/LavoroVuoto.h"
#include "support/LettoreDbf.h"
#include "survey/base/VELFunzioniGeometria.h"
#include "survey/jobs/FunzioniDBase.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/volumes/PezziVolume.h"
#include "survey/volumes/VELVolumiCalcola.h"

#include <QDir>
#include <QFile>
#include <QSet>

#include <array>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <new>
#include <numbers>
#include <random>
#include <set>
#include <utility>

namespace {

// What the sums of the register row come to, from the volume pieces.
struct Totali {
    double Sterro = 0, Riporto = 0, Area2DSterro = 0, Area2DRiporto = 0;
    double Area1Sterro = 0, Area1Riporto = 0, Area2Sterro = 0, Area2Riporto = 0;
};

Totali TotaliPezzi(const std::vector<ITri>& volume) {
    Totali s;
    for (const ITri& t : volume) {
        const double sterri[4] = {t.STERRO, t.STERRO1, t.STERRO2, t.STERRO3};
        const double riporti[4] = {t.RIPORTO, t.RIPORTO1, t.RIPORTO2, t.RIPORTO3};
        const double aree[4] = {t.AREA, t.AREA1, t.AREA2, t.AREA3};
        for (int k = 0; k < 4; ++k) {
            s.Sterro += sterri[k], s.Riporto += riporti[k];
            (sterri[k] == 0 ? s.Area2DRiporto : s.Area2DSterro) +=
                sterri[k] == 0 ? aree[k] : -aree[k];
        }
    }
    return s;
}

double AreaPianaPezzo(const ITri& t) {
    return std::abs((t.XB - t.XA) * (t.YC - t.YA) - (t.XC - t.XA) * (t.YB - t.YA)) / 2;
}

ITri Triangolo(const char* quota, const char* a, double xa, double ya, double za, const char* b,
               double xb, double yb, double zb, const char* c, double xc, double yc, double zc) {
    ITri t;
    t.QUOTA = quota;
    t.VERTICE_A = a, t.XA = xa, t.YA = ya, t.ZA = za;
    t.VERTICE_B = b, t.XB = xb, t.YB = yb, t.ZB = zb;
    t.VERTICE_C = c, t.XC = xc, t.YC = yc, t.ZC = zc;
    return t;
}

// The triangles of one model, a row of x, y, z for each vertex, or, with a plane, of x, y
// with the elevations on the plane; the vertices named by their row and place in it.
std::vector<ITri> TriangoliDaRighe(const char* quota, const std::vector<std::vector<double>>& righe,
                                   const std::function<double(double, double)>& piano = {}) {
    std::vector<ITri> lista;
    const size_t passo = piano ? 2 : 3;
    for (const std::vector<double>& r : righe) {
        double v[3][3];
        for (size_t k = 0; k < 3; ++k) {
            v[k][0] = r[k * passo], v[k][1] = r[k * passo + 1];
            v[k][2] = piano ? piano(v[k][0], v[k][1]) : r[k * passo + 2];
        }
        const QString n = QString::number(lista.size());
        lista.push_back(Triangolo(quota, qPrintable(n + "a"), v[0][0], v[0][1], v[0][2],
                                  qPrintable(n + "b"), v[1][0], v[1][1], v[1][2],
                                  qPrintable(n + "c"), v[2][0], v[2][1], v[2][2]));
    }
    return lista;
}

// The plane less the model, over the model's triangles: exact, both being linear on each.
double PianoMenoModello(const std::vector<ITri>& modello,
                        const std::function<double(double, double)>& piano) {
    double volume = 0;
    for (const ITri& t : modello)
        volume += AreaPianaPezzo(t) * (piano((t.XA + t.XB + t.XC) / 3, (t.YA + t.YB + t.YC) / 3) -
                                       (t.ZA + t.ZB + t.ZC) / 3);
    return volume;
}

// The square [x0, x0 + lato]^2 as two triangles, elevations by the function.
template <class Quota>
void QuadratoDiLato(std::vector<ITri>& lista, const char* quota, double x0, double y0, double lato,
                    bool altraDiagonale, Quota z) {
    const double x1 = x0 + lato, y1 = y0 + lato;
    if (altraDiagonale) {
        lista.push_back(Triangolo(quota, "1", x0, y0, z(x0, y0), "2", x1, y0, z(x1, y0), "4", x0,
                                  y1, z(x0, y1)));
        lista.push_back(Triangolo(quota, "2", x1, y0, z(x1, y0), "3", x1, y1, z(x1, y1), "4", x0,
                                  y1, z(x0, y1)));
    } else {
        lista.push_back(Triangolo(quota, "1", x0, y0, z(x0, y0), "2", x1, y0, z(x1, y0), "3", x1,
                                  y1, z(x1, y1)));
        lista.push_back(Triangolo(quota, "1", x0, y0, z(x0, y0), "3", x1, y1, z(x1, y1), "4", x0,
                                  y1, z(x0, y1)));
    }
}

class MotoreVolumi : public TestConLavori {
  protected:
    void SetUp() override {
        TestConLavori::SetUp();
        ASSERT_TRUE(QFile::copy(CartellaDefaultProgramma() + "STRUCT.INF",
                                CartellaProgramma + "STRUCT.INF"));
        QDir().mkpath(GlobaliLavoro.CartellaLavori);
        GlobaliLavoro.NomeLavoro = "PROVA";
        ASSERT_EQ(CreaTabellaDaStruct("PIANI", Lavori("PROVA.vep")), 0);
        ASSERT_TRUE(Registro.Apri(Lavori("PROVA.vep")));
        Riga = Registro.Aggiungi();
        Registro.ScriviTesto(Riga, "QUOTA_A", "QUOTA1");
        Registro.ScriviTesto(Riga, "QUOTA_B", "QUOTA2");
        Registro.ScriviReale(Riga, "STERRO", -1.5);
        ASSERT_TRUE(Registro.Salva());
    }
    void TearDown() override {
        Registro.Chiudi();
        TestConLavori::TearDown();
    }

    int Calcola(const std::vector<ITri>& triangoli, const QString& a = "QUOTA1",
                const QString& b = "QUOTA2") {
        return Leggi(
            CalcolaVolumiTraModelli(a, b, "PROVA", &triangoli, {}, {&Registro, Riga}, Pezzi));
    }

    // The code, with the pieces and points of the store read into Volume and Punti.
    int Leggi(int codice) {
        LeggiPezziVolume(Pezzi, Punti, Volume);
        return codice;
    }

    double Campo(const char* nome) const { return Registro.LeggiReale(Riga, nome); }
    void Confronta(const std::vector<ITri>& triangoli, int seme);

    // The register's one row as an outside reader (dbfread) sees it: field name -> text.
    QMap<QString, QString> RigaDaFuori() {
        Registro.Chiudi();
        const QList<QMap<QString, QString>> righe = RecordDaFuori(Lavori("PROVA.vep"));
        EXPECT_EQ(righe.size(), 1);
        EXPECT_TRUE(Registro.Apri(Lavori("PROVA.vep")));
        return righe.value(0);
    }

    Tabella Registro;
    int Riga = 0;
    PezziVolume Pezzi;
    std::vector<Volumi::IPunti> Punti;
    std::vector<ITri> Volume;
};

// A plan point of the independent clip, in coordinates near the origin.
struct Piano2D {
    double X, Y;
};
using Poligono2D = std::vector<Piano2D>;

// The part of the convex polygon where a x + b y + c >= 0.
Poligono2D Taglia(const Poligono2D& p, double a, double b, double c) {
    Poligono2D fuori;
    for (size_t k = 0; k < p.size(); ++k) {
        const Piano2D& s = p[k];
        const Piano2D& e = p[(k + 1) % p.size()];
        const double fs = a * s.X + b * s.Y + c, fe = a * e.X + b * e.Y + c;
        if (fs >= 0)
            fuori.push_back(s);
        if ((fs >= 0) != (fe >= 0)) {
            const double t = fs / (fs - fe);
            fuori.push_back({s.X + t * (e.X - s.X), s.Y + t * (e.Y - s.Y)});
        }
    }
    return fuori;
}

// A triangle of a model near the origin: its corners counter-clockwise and its plane
// z = A x + B y + C.
struct TriangoloPiano {
    Poligono2D V;
    double A, B, C;
};

TriangoloPiano PianoDi(const ITri& t, double e0, double n0) {
    Piano2D v[3] = {{t.XA - e0, t.YA - n0}, {t.XB - e0, t.YB - n0}, {t.XC - e0, t.YC - n0}};
    double z[3] = {t.ZA, t.ZB, t.ZC};
    const double d = (v[1].X - v[0].X) * (v[2].Y - v[0].Y) - (v[2].X - v[0].X) * (v[1].Y - v[0].Y);
    if (d < 0)
        std::swap(v[1], v[2]), std::swap(z[1], z[2]);
    const double ux = v[1].X - v[0].X, uy = v[1].Y - v[0].Y, uz = z[1] - z[0];
    const double wx = v[2].X - v[0].X, wy = v[2].Y - v[0].Y, wz = z[2] - z[0];
    const double nx = uy * wz - uz * wy, ny = uz * wx - ux * wz, nz = ux * wy - uy * wx;
    return {{v[0], v[1], v[2]}, -nx / nz, -ny / nz, z[0] + (nx * v[0].X + ny * v[0].Y) / nz};
}

// The cut (negative) and fill of the model `b` over the model `a` by an independent clip of
// every pair of their triangles: each common polygon split at the line where the planes meet
// and the difference b - a integrated over each part exactly (over a triangle of the fan, its
// area times the difference at its centroid). Coordinates less (e0, n0), which is exact
// for the points given at national grid.
std::pair<double, double> SterroRiportoPerRitaglio(const std::vector<ITri>& triangoli, double e0,
                                                   double n0) {
    std::vector<TriangoloPiano> a, b;
    for (const ITri& t : triangoli)
        (t.QUOTA == "QUOTA1" ? a : b).push_back(PianoDi(t, e0, n0));
    double sterro = 0, riporto = 0;
    for (const TriangoloPiano& ta : a)
        for (const TriangoloPiano& tb : b) {
            Poligono2D comune = ta.V;
            for (int k = 0; k < 3 && comune.size() >= 3; ++k) {
                const Piano2D& s = tb.V[size_t(k)];
                const Piano2D& e = tb.V[size_t((k + 1) % 3)];
                comune =
                    Taglia(comune, -(e.Y - s.Y), e.X - s.X, (e.Y - s.Y) * s.X - (e.X - s.X) * s.Y);
            }
            if (comune.size() < 3)
                continue;
            const double da = tb.A - ta.A, db = tb.B - ta.B, dc = tb.C - ta.C;
            for (const double segno : {1.0, -1.0}) {
                const Poligono2D parte = Taglia(comune, segno * da, segno * db, segno * dc);
                for (size_t k = 1; k + 1 < parte.size(); ++k) {
                    const Piano2D &p = parte[0], &q = parte[k], &r = parte[k + 1];
                    const double area = ((q.X - p.X) * (r.Y - p.Y) - (r.X - p.X) * (q.Y - p.Y)) / 2;
                    const double x = (p.X + q.X + r.X) / 3, y = (p.Y + q.Y + r.Y) / 3;
                    (segno > 0 ? riporto : sterro) += area * (da * x + db * y + dc);
                }
            }
        }
    return {sterro, riporto};
}

// A model's triangles from corners near the origin, at (e0, n0), elevations by the function.
std::vector<ITri> ModelloNazionale(const char* quota,
                                   const std::vector<std::array<Piano2D, 3>>& triangoli, double e0,
                                   double n0, const std::function<double(double, double)>& z) {
    std::vector<std::vector<double>> righe;
    for (const std::array<Piano2D, 3>& t : triangoli) {
        std::vector<double> r;
        for (const Piano2D& p : t)
            r.insert(r.end(), {e0 + p.X, n0 + p.Y, z(p.X, p.Y)});
        righe.push_back(r);
    }
    return TriangoliDaRighe(quota, righe);
}

} // namespace

TEST_F(MotoreVolumi, QuadratoInclinatoControPianoOrizzontale) {
    std::vector<ITri> triangoli;
    QuadratoDiLato(triangoli, "QUOTA1", 0, 0, 10, false, [](double x, double) { return x; });
    QuadratoDiLato(triangoli, "quota2 ", 0, 0, 10, true, [](double, double) { return 5.0; });
    ASSERT_EQ(Calcola(triangoli), 0);
    const Totali s = TotaliPezzi(Volume);
    EXPECT_NEAR(s.Riporto, 125, 125e-9);
    EXPECT_NEAR(s.Sterro, -125, 125e-9);
    EXPECT_NEAR(s.Area2DRiporto, 50, 50e-9);
    EXPECT_NEAR(s.Area2DSterro, -50, 50e-9);
    const QMap<QString, QString> riga = RigaDaFuori();
    EXPECT_EQ(riga["QUOTA_A"], "QUOTA1");
    EXPECT_EQ(riga["RIPORTO"], "125.0");
    EXPECT_EQ(riga["STERRO"], "-125.0");
    EXPECT_EQ(riga["SCARTO"], "0.0");
    EXPECT_EQ(riga["A2D_RIP"], "50.0");
    EXPECT_EQ(riga["A2D_STER"], "-50.0");
    EXPECT_EQ(riga["AREA_A"], "100.0");
    EXPECT_EQ(riga["AREA_B"], "100.0");
    EXPECT_EQ(riga["TRIANG_A"], "2");
    EXPECT_EQ(riga["TRIANG_B"], "2");
    // The 3D area of the inclined surface: sqrt(2) per square metre.
    EXPECT_NEAR(Campo("A3DQ1_RI") - Campo("A3DQ1_ST"), 100 * std::sqrt(2.0), 1e-5);
    EXPECT_NEAR(Campo("A3DQ2_RI") - Campo("A3DQ2_ST"), 100, 1e-5);
    // The wait window went through its phases and is closed; the vertices are named from 1.
    QStringList fasi;
    for (const DatiFinestraAttesa& d : Ui.StoriaAttesa)
        if (fasi.isEmpty() || fasi.back() != d.Messaggio)
            fasi << d.Messaggio;
    EXPECT_EQ(fasi, QStringList({"Caricamento dati...", "Ordinamento triangoli in corso...",
                                 "Elaborazione in corso...", "Ordinamento triangoli in corso..."}));
    EXPECT_FALSE(Ui.FinestraAttesa.has_value());
    EXPECT_EQ(Punti.front().Nome, "1");
}

TEST_F(MotoreVolumi, PianoRialzatoSuUnPoligonoConcavo) {
    const std::vector<std::pair<double, double>> poligono{{0, 0},   {30, 0},  {30, 10},
                                                          {12, 10}, {12, 25}, {0, 25}};
    auto piano = [](double x, double y) { return 100 + 0.02 * x - 0.01 * y; };
    OpzioniModello a{poligono, 4, 40, piano, {}, 0, 11};
    OpzioniModello b{poligono, 3, 60, [&](double x, double y) { return piano(x, y) + 2.5; },
                     {},       0, 12};
    std::vector<ITri> triangoli = ModelloDiProva("QUOTA1", a);
    const std::vector<ITri> secondo = ModelloDiProva("QUOTA2", b);
    triangoli.insert(triangoli.end(), secondo.begin(), secondo.end());
    ASSERT_EQ(Calcola(triangoli), 0);
    const double area = AreaPoligono(poligono);
    const Totali s = TotaliPezzi(Volume);
    EXPECT_NEAR(s.Riporto, 2.5 * area, 2.5 * area * 1e-9);
    EXPECT_EQ(s.Sterro, 0);
    EXPECT_NEAR(s.Area2DRiporto, area, area * 1e-9);
    EXPECT_NEAR(Campo("AREA_A"), area, 1e-6);
    EXPECT_NEAR(Campo("AREA_B"), area, 1e-6);
}

TEST_F(MotoreVolumi, PianoInclinatoSuDueTriangolazioni) {
    const std::vector<std::pair<double, double>> quadrato{{0, 0}, {20, 0}, {20, 20}, {0, 20}};
    OpzioniModello a{quadrato, 3, 50, [](double, double) { return 100.0; }, {}, 0, 21};
    OpzioniModello b{quadrato, 2.5, 70, [](double x, double) { return 100 + 0.1 * (x - 8); },
                     {},       0,   22};
    std::vector<ITri> triangoli = ModelloDiProva("QUOTA1", a);
    const std::vector<ITri> secondo = ModelloDiProva("QUOTA2", b);
    triangoli.insert(triangoli.end(), secondo.begin(), secondo.end());
    ASSERT_EQ(Calcola(triangoli), 0);
    const Totali s = TotaliPezzi(Volume);
    EXPECT_NEAR(s.Riporto, 144, 144e-9);
    EXPECT_NEAR(s.Sterro, -64, 64e-9);
    EXPECT_NEAR(s.Area2DRiporto, 240, 240e-9);
    EXPECT_NEAR(s.Area2DSterro, -160, 160e-9);
    const QMap<QString, QString> riga = RigaDaFuori();
    EXPECT_EQ(riga["RIPORTO"], "144.0");
    EXPECT_EQ(riga["STERRO"], "-64.0");
    EXPECT_EQ(riga["SCARTO"], "80.0");
    EXPECT_EQ(riga["A2D_RIP"], "240.0");
    EXPECT_EQ(riga["A2D_STER"], "-160.0");
}

TEST_F(MotoreVolumi, PiramideControLaSuaBase) {
    const double h = 7.5;
    auto piramide = [h](double x, double y) {
        return h * (1 - std::max(std::abs(x - 10), std::abs(y - 10)) / 10);
    };
    const std::vector<std::pair<double, double>> quadrato{{0, 0}, {20, 0}, {20, 20}, {0, 20}};
    OpzioniModello a{quadrato, 4, 40, piramide, {}, 0, 31};
    for (const auto& angolo : quadrato)
        a.Linee.push_back({{10, 10}, angolo});
    OpzioniModello b{quadrato, 3, 60, [](double, double) { return 0.0; }, {}, 0, 32};
    std::vector<ITri> triangoli = ModelloDiProva("QUOTA1", a);
    const std::vector<ITri> base = ModelloDiProva("QUOTA2", b);
    triangoli.insert(triangoli.end(), base.begin(), base.end());
    ASSERT_EQ(Calcola(triangoli), 0);
    const Totali s = TotaliPezzi(Volume);
    EXPECT_NEAR(s.Sterro, -400 * h / 3, 400 * h / 3 * 1e-9);
    EXPECT_EQ(s.Riporto, 0);
}

TEST_F(MotoreVolumi, ConoAVentaglioControLaSuaBase) {
    const double h = 12, r = 30;
    double precedente = 0;
    for (int n : {16, 64, 256}) {
        std::vector<std::pair<double, double>> poligono;
        OpzioniModello a;
        for (int k = 0; k < n; ++k) {
            // The rim as a table stores it, to the millimetre.
            const double x = std::round(r * std::cos(2 * std::numbers::pi * k / n) * 1000) / 1000;
            const double y = std::round(r * std::sin(2 * std::numbers::pi * k / n) * 1000) / 1000;
            poligono.push_back({x, y});
            a.Linee.push_back({{0, 0}, {x, y}});
        }
        a.Poligono = poligono, a.Passo = 1e9, a.Interni = 0;
        a.Quota = [h](double x, double y) { return x == 0 && y == 0 ? h : 0.0; };
        OpzioniModello b{poligono, 1e9, 80, [](double, double) { return 0.0; }, {}, 0, 41};
        std::vector<ITri> triangoli = ModelloDiProva("QUOTA1", a);
        ASSERT_EQ(triangoli.size(), size_t(n));
        const std::vector<ITri> base = ModelloDiProva("QUOTA2", b);
        triangoli.insert(triangoli.end(), base.begin(), base.end());
        ASSERT_EQ(Calcola(triangoli), 0) << n;
        const double an = AreaPoligono(poligono);
        const Totali s = TotaliPezzi(Volume);
        EXPECT_NEAR(s.Sterro, -an * h / 3, an * h / 3 * 1e-9) << n;
        // Nearer the cone at every step.
        const double cono = std::numbers::pi * r * r * h / 3;
        EXPECT_LT(std::abs(-s.Sterro - cono), std::abs(precedente - cono)) << n;
        precedente = -s.Sterro;
    }
    EXPECT_NEAR(precedente, std::numbers::pi * r * r * 12 / 3, 2);
}

TEST_F(MotoreVolumi, ModelliUgualiUnPezzoComunePerTriangolo) {
    const std::vector<std::pair<double, double>> quadrato{{0, 0}, {25, 0}, {25, 25}, {0, 25}};
    OpzioniModello a{quadrato, 4, 60, [](double x, double y) { return 50 + std::sin(x) + y / 7; },
                     {},       0, 51};
    std::vector<ITri> triangoli = ModelloDiProva("QUOTA1", a);
    const size_t n = triangoli.size();
    for (size_t k = 0; k < n; ++k) {
        ITri copia = triangoli[k];
        copia.QUOTA = "QUOTA2";
        triangoli.push_back(copia);
    }
    ASSERT_EQ(Calcola(triangoli), 0);
    EXPECT_EQ(Volume.size(), n);
    for (const ITri& t : Volume) {
        EXPECT_NEAR(t.NZA, 0, 1e-9);
        EXPECT_NEAR(t.NZB, 0, 1e-9);
        EXPECT_NEAR(t.NZC, 0, 1e-9);
        EXPECT_NE(t.ZR1, 999999.999);
        EXPECT_NE(t.ZA, 999999.999);
    }
    EXPECT_EQ(Campo("TRIANG_A"), double(n));
}

TEST_F(MotoreVolumi, SovrapposizioneParziale) {
    const std::vector<std::pair<double, double>> qa{{100, 100}, {130, 100}, {130, 130}, {100, 130}};
    const std::vector<std::pair<double, double>> qb{{112, 92}, {145, 92}, {145, 122}, {112, 122}};
    OpzioniModello a{qa, 4, 50, [](double x, double) { return 10 + x / 10; }, {}, 0, 61};
    OpzioniModello b{qb, 3, 60, [](double, double y) { return 11 + y / 20; }, {}, 0, 62};
    std::vector<ITri> triangoli = ModelloDiProva("QUOTA1", a);
    const std::vector<ITri> secondo = ModelloDiProva("QUOTA2", b);
    triangoli.insert(triangoli.end(), secondo.begin(), secondo.end());
    ASSERT_EQ(Calcola(triangoli), 0);
    double comune = 0, soloA = 0, soloB = 0;
    for (const ITri& t : Volume) {
        const bool senzaA = t.ZA == 999999.999 && t.ZB == 999999.999 && t.ZC == 999999.999;
        const bool senzaB = t.ZR1 == 999999.999 && t.ZR2 == 999999.999 && t.ZR3 == 999999.999;
        ASSERT_FALSE(senzaA && senzaB);
        (senzaA ? soloB : senzaB ? soloA : comune) += AreaPianaPezzo(t);
        if (senzaA || senzaB) {
            EXPECT_EQ(t.STERRO + t.RIPORTO + t.STERRO1 + t.RIPORTO1 + t.STERRO2 + t.RIPORTO2 +
                          t.STERRO3 + t.RIPORTO3,
                      0);
        }
        for (const auto& [x, y] :
             {std::pair(t.XA, t.YA), std::pair(t.XB, t.YB), std::pair(t.XC, t.YC)})
            EXPECT_FALSE((x == 0 && y == 0) || (x == 1 && y == 1));
    }
    EXPECT_NEAR(comune, 18 * 22, 1e-6);
    EXPECT_NEAR(comune + soloA, Campo("AREA_A"), 1e-5);
    EXPECT_NEAR(comune + soloB, Campo("AREA_B"), 1e-5);
    EXPECT_NEAR(Campo("AREA_A"), 900, 1e-6);
    // Every vertex named once, the missing surface at 999999.999.
    QSet<QString> nomi;
    for (const Volumi::IPunti& p : Punti) {
        EXPECT_FALSE(nomi.contains(p.Nome));
        nomi << p.Nome;
        EXPECT_FALSE(p.Z1 == 999999.999 && p.Z2 == 999999.999);
    }
}

// Each piece carries the triangle it lies in: of the first model, counted among that model's
// triangles as given (one left out counts too), or, outside it, of the second model.
TEST_F(MotoreVolumi, OgniPezzoPortaIlSuoTriangolo) {
    auto a = [](double x, double) { return x / 10; };
    auto b = [](double, double) { return 0.5; };
    const std::vector<ITri> triangoli{
        Triangolo("QUOTA2", "B1", 5, 0, b(5, 0), "B2", 15, 0, b(15, 0), "B3", 15, 10, b(15, 10)),
        Triangolo("QUOTA1", "A1", 0, 0, 0, "A3", 5, 5, 0.5, "A4", 10, 10, 1),
        Triangolo("QUOTA1", "A1", 0, 0, a(0, 0), "A2", 10, 0, a(10, 0), "A3", 10, 10, a(10, 10)),
        Triangolo("QUOTA2", "B1", 5, 0, b(5, 0), "B3", 15, 10, b(15, 10), "B4", 5, 10, b(5, 10)),
        Triangolo("QUOTA1", "A1", 0, 0, a(0, 0), "A3", 10, 10, a(10, 10), "A4", 0, 10, a(0, 10))};
    ASSERT_EQ(Calcola(triangoli), 0);
    // The input triangle of each Falda: A's second and third, B's first and second.
    const std::map<int, const ITri*> diA{{2, &triangoli[2]}, {3, &triangoli[4]}};
    const std::map<int, const ITri*> diB{{1, &triangoli[0]}, {2, &triangoli[3]}};
    auto dentro = [](const ITri& t, double x, double y) {
        auto lato = [&](double xa, double ya, double xb, double yb) {
            return (xb - xa) * (y - ya) - (yb - ya) * (x - xa);
        };
        const double l[3] = {lato(t.XA, t.YA, t.XB, t.YB), lato(t.XB, t.YB, t.XC, t.YC),
                             lato(t.XC, t.YC, t.XA, t.YA)};
        return (l[0] > 0 && l[1] > 0 && l[2] > 0) || (l[0] < 0 && l[1] < 0 && l[2] < 0);
    };
    std::set<std::pair<bool, int>> viste;
    for (const ITri& t : Volume) {
        const bool soloB = t.ZA == 999999.999;
        const std::map<int, const ITri*>& di = soloB ? diB : diA;
        ASSERT_TRUE(di.contains(t.Falda)) << t.Falda;
        EXPECT_TRUE(dentro(*di.at(t.Falda), (t.XA + t.XB + t.XC) / 3, (t.YA + t.YB + t.YC) / 3));
        viste.insert({soloB, t.Falda});
    }
    EXPECT_EQ(viste,
              (std::set<std::pair<bool, int>>{{false, 2}, {false, 3}, {true, 1}, {true, 2}}));
}

TEST_F(MotoreVolumi, ModelliSenzaTriangoli) {
    std::vector<ITri> triangoli;
    QuadratoDiLato(triangoli, "QUOTA1", 0, 0, 10, false, [](double, double) { return 1.0; });
    // The same model twice, written two ways: everything goes to A, B has nothing.
    Pezzi = PezziVolume({}, {{"X", 1, 1, 1, 1, 0}});
    EXPECT_EQ(Leggi(CalcolaVolumiTraModelli("quota1 ", "QUOTA1", "PROVA", &triangoli, {},
                                            {&Registro, Riga}, Pezzi)),
              3);
    EXPECT_EQ(Testi(), QStringList{"Attenzione: lo strato/modello QUOTA1 non contiene triangoli"});
    EXPECT_TRUE(Punti.empty());
    EXPECT_TRUE(Volume.empty());
    EXPECT_EQ(Campo("STERRO"), -1.5);
    EXPECT_FALSE(Ui.FinestraAttesa.has_value());
    // No triangle of A: 2, also when B has none either.
    EXPECT_EQ(Calcola(triangoli, "QUOTA3", "QUOTA1"), 2);
    EXPECT_EQ(Calcola(triangoli, "QUOTA3", "QUOTA4"), 2);
    EXPECT_EQ(Ui.Messaggi.back().Testo,
              "Attenzione: lo strato/modello QUOTA3 non contiene triangoli");
    EXPECT_EQ(Campo("STERRO"), -1.5);
}

TEST_F(MotoreVolumi, CellaSenzaTerzoVerticeCalcolataComunque) {
    // A's second triangle, a sliver 3e-7 m thick, comes first once sorted by X; B's vertex
    // (2, 6e-8) lies in it, on its side by the tolerance, and the front finds no third vertex
    // in the sliver's cell: the cell is triangulated by insertion, and the volumes are an
    // independent clip's, whichever model the sliver is in.
    std::vector<ITri> triangoli{
        Triangolo("QUOTA1", "E1", 20, 0, 1, "E2", 30, 0, 1, "E3", 25, 8, 1),
        Triangolo("QUOTA1", "S1", 0, 0, 1, "S2", 10, 0, 1, "S3", 5, 3e-7, 1),
        Triangolo("QUOTA2", "B1", 2, 6e-8, 2, "B2", 3, -5, 2, "B3", 1, -5, 2)};
    const auto [sterro, riporto] = SterroRiportoPerRitaglio(triangoli, 0, 0);
    EXPECT_EQ(Calcola(triangoli), 0);
    EXPECT_TRUE(Testi().filter("errore").isEmpty()) << Testi().join('\n').toStdString();
    EXPECT_NEAR(TotaliPezzi(Volume).Sterro, sterro, 1e-9);
    EXPECT_NEAR(TotaliPezzi(Volume).Riporto, riporto, 1e-9);
    // The register keeps the area to the square millimetre.
    EXPECT_NEAR(Campo("AREA_A"), 40 + 1.5e-6, 1e-6);
    EXPECT_EQ(Calcola(triangoli, "QUOTA2", "QUOTA1"), 0);
    EXPECT_NEAR(TotaliPezzi(Volume).Sterro, -riporto, 1e-9);
    EXPECT_NEAR(TotaliPezzi(Volume).Riporto, -sterro, 1e-9);
    // From the job's own table (with room for the sliver's decimals), which the engine lets go
    // once the triangles are loaded.
    QList<DefinizioneCampo> campi;
    for (const char* nome : {"VERTICE_A", "VERTICE_B", "VERTICE_C", "QUOTA"})
        campi.append({nome, 'C', 10, 0});
    for (const char* nome : {"XA", "YA", "ZA", "XB", "YB", "ZB", "XC", "YC", "ZC"})
        campi.append({nome, 'N', 20, 9});
    {
        Tabella vet;
        ASSERT_TRUE(vet.Crea(Lavori("PROVA.vet"), campi));
        for (const ITri& t : triangoli)
            ASSERT_TRUE(ScriviTriangolo(vet, t, {t.ZA, t.ZB, t.ZC}, t.QUOTA));
        ASSERT_TRUE(vet.Chiudi());
    }
    EXPECT_EQ(Leggi(CalcolaVolumiTraModelli("QUOTA1", "QUOTA2", "PROVA", nullptr, {},
                                            {&Registro, Riga}, Pezzi)),
              0);
    EXPECT_NEAR(TotaliPezzi(Volume).Riporto, riporto, 1e-9);
    Tabella libera;
    EXPECT_TRUE(libera.Apri(Lavori("PROVA.vet")));
}

TEST_F(MotoreVolumi, SchegginaConIVerticiDellAltroLungoIlLatoCalcolata) {
    // A's triangle is a sliver 3e-7 m thick; B's vertices lie along it, each side of B's fan
    // from one of them to the next. The sliver's cell went round in circles until Esc, then
    // stopped the computation: it is triangulated by insertion, and the volumes are an
    // independent clip's.
    const double lungoIlLato[11][3] = {
        {33.046646801903982, 104.8832913805586, 100.26995319268424},
        {33.130413795449421, 104.99441748118272, 100.70508199525641},
        {33.214180683077416, 105.10554355216648, 100.19436581389937},
        {33.381714723127011, 105.32779576823491, 100.91995924474156},
        {33.465481875548612, 105.43892191331956, 100.86315523031135},
        {33.633016074474376, 105.66117417384851, 100.97731792500596},
        {33.716783173937266, 105.77230030411299, 100.00789570122159},
        {34.135618353499339, 106.32793086651429, 100.69215360155877},
        {34.303152287631491, 106.55018305294236, 100.53943724294029},
        {34.638220208854513, 106.99468744061863, 100.70898692529724},
        {34.889521136532096, 107.32806572767083, 100.60557306856106},
    };
    // Where the job has them, and at national-grid coordinates.
    for (const auto& [est, nord] : {std::pair{0.0, 0.0}, std::pair{1500000.0, 5000000.0}}) {
        SCOPED_TRACE(est);
        std::vector<ITri> triangoli{Triangolo(
            "QUOTA1", "S1", est + 32.376510482829431, nord + 103.99428247182441, 108.85793752428255,
            "S2", est + 34.051851412912626, nord + 106.21680478071036, 100.27454784326497, "S3",
            est + 35.727191283821355, nord + 108.43932679319272, 101.86689236319565)};
        for (int k = 0; k + 1 < 11; ++k) {
            const double* p = lungoIlLato[k];
            const double* q = lungoIlLato[k + 1];
            triangoli.push_back(Triangolo("QUOTA2", qPrintable(QString("B%1").arg(k + 1)),
                                          est + p[0], nord + p[1], p[2],
                                          qPrintable(QString("B%1").arg(k + 2)), est + q[0],
                                          nord + q[1], q[2], "Q", est + 40, nord + 100, 100));
        }
        Ui.Messaggi.clear();
        const auto [sterro, riporto] = SterroRiportoPerRitaglio(triangoli, est, nord);
        EXPECT_EQ(Calcola(triangoli), 0);
        EXPECT_TRUE(Testi().filter("errore").isEmpty()) << Testi().join('\n').toStdString();
        EXPECT_NEAR(TotaliPezzi(Volume).Sterro, sterro, 1e-6);
        EXPECT_NEAR(TotaliPezzi(Volume).Riporto, riporto, 1e-6);
        EXPECT_FALSE(Volume.empty());
    }
}

TEST_F(MotoreVolumi, TriangoliSenzaAreaOQuotaRestanoFuori) {
    std::vector<ITri> triangoli;
    QuadratoDiLato(triangoli, "QUOTA1", 0, 0, 10, false, [](double, double) { return 1.0; });
    QuadratoDiLato(triangoli, "QUOTA2", 0, 0, 10, true, [](double, double) { return 3.0; });
    // A triangle of B over A's whole square with an unknown vertex, and a flat one.
    triangoli.push_back(
        Triangolo("QUOTA2", "U1", 0, 0, 999999.999, "U2", 10, 0, 3, "U3", 0, 10, 3));
    triangoli.push_back(Triangolo("QUOTA1", "Z1", 0, 0, 1, "Z2", 5, 5, 1, "Z3", 10, 10, 1));
    // Flat at the tolerance: 5e-8 m high over its 10 m side.
    triangoli.push_back(Triangolo("QUOTA1", "Z4", 0, 0, 1, "Z5", 10, 0, 1, "Z6", 5, 5e-8, 1));
    ASSERT_EQ(Calcola(triangoli), 0);
    EXPECT_NEAR(TotaliPezzi(Volume).Riporto, 200, 1e-9);
    EXPECT_EQ(Campo("TRIANG_A"), 2);
    EXPECT_EQ(Campo("AREA_B"), 100);
    EXPECT_EQ(Ui.Righe.filter("Attenzione"),
              QStringList({"Attenzione: triangolo con quota sconosciuta non considerato (QUOTA2: "
                           "U1 - U2 - U3)",
                           "Attenzione: triangolo di area nulla non considerato (QUOTA1: Z1 - Z2 - "
                           "Z3)",
                           "Attenzione: triangolo di area nulla non considerato (QUOTA1: Z4 - Z5 - "
                           "Z6)"}));
}

TEST_F(MotoreVolumi, TriangoloSottileConservaIlSuoVolume) {
    // Four triangles of a terrain of a million triangles around a sliver of 3.2e-4 m2 (its
    // middle vertex 0.2 mm off the line of the other two, 1.44 m apart), and the twelve
    // triangles of the other model over them, laid on a plane: the fill is the plane less
    // the terrain over each of the four. The sliver is a surface like its neighbours.
    auto piano = [](double x, double y) { return 120 + 0.01 * x - 0.02 * y; };
    std::vector<ITri> triangoli =
        TriangoliDaRighe("QUOTA1", {{572.6394186153126, 329.0917192708835, 113.30970796026294,
                                     572.6571532035159, 330.5360644339259, 113.35359398172893,
                                     572.6506944949856, 330.0456376424359, 113.33915380091354},
                                    {572.2595467276996, 330.467588171928, 113.36603855390746,
                                     572.6394186153126, 329.0917192708835, 113.30970796026294,
                                     572.6506944949856, 330.0456376424359, 113.33915380091354},
                                    {572.2595467276996, 330.467588171928, 113.36603855390746,
                                     572.6506944949856, 330.0456376424359, 113.33915380091354,
                                     572.6571532035159, 330.5360644339259, 113.35359398172893},
                                    {572.6394186153126, 329.0917192708835, 113.30970796026294,
                                     573.7531339933942, 329.8898945413784, 113.29302027404279,
                                     572.6571532035159, 330.5360644339259, 113.35359398172893}});
    const double atteso = PianoMenoModello(triangoli, piano);
    EXPECT_NEAR(AreaPianaPezzo(triangoli.front()), 3.155e-4, 1e-7);
    // Heron's formula measures the sliver as nothing; the model's area in the register
    // counts it with the others.
    const ITri& sottile = triangoli.front();
    EXPECT_EQ(CalcolaAreaTriangolo3D(sottile.XA, sottile.YA, 0, sottile.XB, sottile.YB, 0,
                                     sottile.XC, sottile.YC, 0),
              0);
    double areaModello = 0;
    for (const ITri& t : triangoli)
        areaModello += AreaPianaPezzo(t);
    const std::vector<ITri> sopra =
        TriangoliDaRighe("QUOTA2",
                         {{571.3564235598596, 330.3039235189181, 572.70497346721, 330.4164258138327,
                           572.1540024689327, 331.0116960723135},
                          {571.3564235598596, 330.3039235189181, 571.5332076465289,
                           329.5420730272804, 572.6586883355967, 330.02690139089066},
                          {571.3564235598596, 330.3039235189181, 572.7003443783086,
                           330.23083027306524, 572.70497346721, 330.4164258138327},
                          {571.3564235598596, 330.3039235189181, 572.6586883355967,
                           330.02690139089066, 572.7003443783086, 330.23083027306524},
                          {571.5332076465289, 329.5420730272804, 571.954891207937,
                           328.44853808294556, 572.6586883355967, 330.02690139089066},
                          {571.954891207937, 328.44853808294556, 573.3158154134501, 328.22353540862,
                           572.6586883355967, 330.02690139089066},
                          {572.1540024689327, 331.0116960723135, 572.70497346721, 330.4164258138327,
                           572.9740260580679, 331.88358220051146},
                          {572.6586883355967, 330.02690139089066, 574.5462314074691,
                           330.7020822086546, 572.7003443783086, 330.23083027306524},
                          {572.6586883355967, 330.02690139089066, 573.3158154134501,
                           328.22353540862, 574.5462314074691, 330.7020822086546},
                          {572.7003443783086, 330.23083027306524, 572.9740260580679,
                           331.88358220051146, 572.70497346721, 330.4164258138327},
                          {572.7003443783086, 330.23083027306524, 574.5462314074691,
                           330.7020822086546, 572.9740260580679, 331.88358220051146},
                          {573.3158154134501, 328.22353540862, 575.432031393051, 328.8279923438789,
                           574.5462314074691, 330.7020822086546}},
                         piano);
    triangoli.insert(triangoli.end(), sopra.begin(), sopra.end());
    Confronta(triangoli, 0);
    EXPECT_NEAR(Campo("AREA_A"), areaModello, 1e-6);
    const Totali s = TotaliPezzi(Volume);
    EXPECT_NEAR(s.Riporto, atteso, atteso * 1e-9);
    EXPECT_EQ(s.Sterro, 0);
    EXPECT_TRUE(Ui.Righe.filter("Attenzione").isEmpty()) << Ui.Righe.join('\n').toStdString();
}

TEST_F(MotoreVolumi, TriangoloSottilissimoLasciatoFuoriENominato) {
    // A sliver of the second model of 4e-8 m2, 1.4e-7 m thick over a 0.58 m side, with the
    // three triangles around it, and the four of the first model under them, laid on a
    // plane. The plane through the sliver's corners cannot be had (it would put its corners
    // up to 0.8 m off): the sliver is left out and named, and the other three keep exactly
    // their volume.
    auto piano = [](double x, double y) { return 100 + 0.01 * x - 0.02 * y; };
    std::vector<ITri> triangoli =
        TriangoliDaRighe("QUOTA1",
                         {{126.80522367923999, 89.53773563049599, 130.4035600655147,
                           93.41171866728013, 128.19216688724893, 94.41223552720463},
                          {126.80522367923999, 89.53773563049599, 130.70169382343605,
                           90.36014035167535, 130.4035600655147, 93.41171866728013},
                          {126.80522367923999, 89.53773563049599, 131.54207488807856,
                           87.9198719750211, 130.70169382343605, 90.36014035167535},
                          {130.4035600655147, 93.41171866728013, 130.70169382343605,
                           90.36014035167535, 132.11447903179013, 91.98453865769329}},
                         piano);
    const std::vector<ITri> sopra =
        TriangoliDaRighe("QUOTA2", {{129.83150470459964, 89.89436142604369, 104.47147374626047,
                                     130.090581984938, 90.4176432279396, 104.43758093361019,
                                     130.087386431567, 90.41118919055813, 104.43800043844757},
                                    {128.21419117930245, 90.76020076653668, 104.49422013683555,
                                     129.83150470459964, 89.89436142604369, 104.47147374626047,
                                     130.087386431567, 90.41118919055813, 104.43800043844757},
                                    {128.21419117930245, 90.76020076653668, 104.49422013683555,
                                     130.087386431567, 90.41118919055813, 104.43800043844757,
                                     130.090581984938, 90.4176432279396, 104.43758093361019},
                                    {129.83150470459964, 89.89436142604369, 104.47147374626047,
                                     130.69811927213328, 90.55417557569614, 104.40765126800046,
                                     130.090581984938, 90.4176432279396, 104.43758093361019}});
    const double atteso = -PianoMenoModello({sopra.begin() + 1, sopra.end()}, piano);
    EXPECT_NEAR(AreaPianaPezzo(sopra.front()), 4.02e-8, 1e-10);
    triangoli.insert(triangoli.end(), sopra.begin(), sopra.end());
    Confronta(triangoli, 0);
    const Totali s = TotaliPezzi(Volume);
    EXPECT_NEAR(s.Riporto, atteso, atteso * 1e-9);
    EXPECT_EQ(s.Sterro, 0);
    EXPECT_EQ(Ui.Righe.filter("Attenzione"),
              QStringList({"Attenzione: triangolo di area nulla non considerato (QUOTA2: 0A - 0B - "
                           "0C)"}));
}

TEST_F(MotoreVolumi, ParteSenzaIncrociTralasciataENominata) {
    // B's edge runs along y = 100 + 0.1 (x - 100), B below it. A's lowest vertex V3 lies
    // 5e-8 above that edge, on it by the tolerance, and half a millimetre from B's vertex
    // there, so the refinement does not insert it; A's sides leave V3 along the edge and
    // cross none of B's. The part of A outside B then has no crossing to bound it: it is
    // left out and counted, never built on made-up points.
    const double z = 100 + 5e-8;
    std::vector<ITri> triangoli{
        Triangolo("QUOTA1", "V1", 95, z - 0.49, 1, "V2", 105, z + 0.51, 1, "V3", 100, z, 1),
        Triangolo("QUOTA2", "B1", 90, 99, 2, "B2", 100.0005, 100.00005, 2, "B3", 100, 80, 2),
        Triangolo("QUOTA2", "B2", 100.0005, 100.00005, 2, "B4", 110, 101, 2, "B3", 100, 80, 2),
    };
    Confronta(triangoli, 0);
    ASSERT_FALSE(Ui.Righe.filter("Attenzione").isEmpty());
    EXPECT_EQ(Ui.Righe.filter("Attenzione").back(),
              "Attenzione: 1 parti esterne all'altro modello non calcolate: nessun incrocio le "
              "delimita");
    for (const Volumi::IPunti& p : Punti)
        EXPECT_TRUE(p.X > 80 && p.Y > 70) << p.X << " " << p.Y;
    // The part of B is all there, and nothing of A.
    double soloB = 0;
    for (const ITri& t : Volume) {
        EXPECT_EQ(t.ZA, 999999.999);
        soloB += AreaPianaPezzo(t);
    }
    EXPECT_NEAR(soloB, 200, 1e-6);
}

TEST_F(MotoreVolumi, OrdineDeiVertici) {
    EXPECT_EQ(OrdineVerticiPerX(5, 2, 2), (std::array<int, 3>{1, 2, 0}));
    EXPECT_EQ(OrdineVerticiPerX(2, 3, 3), (std::array<int, 3>{0, 2, 1}));
    EXPECT_EQ(OrdineVerticiPerX(2, 2, 5), (std::array<int, 3>{0, 1, 2}));
    EXPECT_EQ(OrdineVerticiPerX(3, 1, 2), (std::array<int, 3>{1, 2, 0}));
}

TEST_F(MotoreVolumi, VerticeVicinoAUnoSpigoloNonInserito) {
    for (const auto& [scarto, triangoliA] : {std::pair(0.0005, 1), std::pair(0.002, 3)}) {
        std::vector<ITri> triangoli{
            Triangolo("QUOTA1", "A", 0, 0, 1, "B", 10, 0, 1, "C", 0, 10, 1)};
        // B's vertex near A's corner (0, 0), inside A's triangle.
        triangoli.push_back(
            Triangolo("QUOTA2", "P", scarto, scarto, 2, "Q", 10, 0, 2, "R", 0, 10, 2));
        ASSERT_EQ(Calcola(triangoli), 0);
        EXPECT_EQ(Campo("TRIANG_A"), triangoliA) << scarto;
    }
}

// Models whose corners lie less than the refinement's millimetre apart, so that the other
// model's corner stays inside a triangle and its border turns there. The areas and volumes
// are shapely's (intersection, difference, split at the zero line, linear integrals).
TEST_F(MotoreVolumi, ScheggeSottoIlMillimetroConservate) {
    const auto pianoA = [](double x, double y) { return 100 + 0.02 * x + 0.01 * y; };
    const auto pianoB = [](double x, double y) { return 101 - 0.01 * x + 0.03 * y; };
    const auto pianoP = [](double x, double y) { return 102.5 + 0.05 * x - 0.03 * y; };
    // A pyramid of apex (17, 12, 110) over [0, 40] x [0, 30].
    const auto piramide = [](double x, double y) { return x == 17 && y == 12 ? 110.0 : 100.0; };
    struct Caso {
        const char* Nome;
        std::vector<ITri> A, B;
        double AreaA, AreaB, Sterro, Riporto;
    };
    const Caso casi[] = {
        {"vertice a mezzo millimetro dall'angolo",
         TriangoliDaRighe("QUOTA1", {{0, 0, 10, 0, 0, 10}}, pianoA),
         TriangoliDaRighe("QUOTA2", {{0.0005, 0.0005, 10, 0, 0, 10}}, pianoB), 50, 49.995, 0,
         48.328416675000305},
        {"rettangolo spostato di 0.5 e 0.3 mm",
         TriangoliDaRighe("QUOTA1", {{0, 0, 40, 0, 40, 30}, {0, 0, 40, 30, 0, 30}}, pianoA),
         TriangoliDaRighe("QUOTA2",
                          {{0.0005, 0.0003, 40.0005, 0.0003, 40.0005, 30.0003},
                           {0.0005, 0.0003, 40.0005, 30.0003, 0.0005, 30.0003}},
                          pianoB),
         1200, 1200, -2.2220222282217406, 842.1977224547139},
        {"piramide contro un piano spostato di 0.7 e 0.4 mm",
         TriangoliDaRighe("QUOTA1",
                          {{0, 0, 40, 0, 17, 12},
                           {40, 0, 40, 30, 17, 12},
                           {40, 30, 0, 30, 17, 12},
                           {0, 30, 0, 0, 17, 12}},
                          piramide),
         TriangoliDaRighe("QUOTA2",
                          {{0.0007, 0.0004, 40.0007, 0.0004, 40.0007, 30.0004},
                           {0.0007, 0.0004, 40.0007, 30.0004, 0.0007, 30.0004}},
                          pianoP),
         1200, 1200, -1386.2375222700803, 1046.1384796886584},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.Nome);
        std::vector<ITri> triangoli = c.A;
        triangoli.insert(triangoli.end(), c.B.begin(), c.B.end());
        Confronta(triangoli, 0);
        double areaA = 0, areaB = 0;
        for (const ITri& t : Volume) {
            if (t.ZA != 999999.999)
                areaA += AreaPianaPezzo(t);
            if (t.ZR1 != 999999.999)
                areaB += AreaPianaPezzo(t);
        }
        EXPECT_NEAR(areaA, c.AreaA, 1e-6 * c.AreaA);
        EXPECT_NEAR(areaB, c.AreaB, 1e-6 * c.AreaB);
        EXPECT_NEAR(Pezzi.Totali().Sterro, c.Sterro, 1e-6 * (c.Riporto - c.Sterro));
        EXPECT_NEAR(Pezzi.Totali().Riporto, c.Riporto, 1e-6 * (c.Riporto - c.Sterro));
        EXPECT_TRUE(Ui.Righe.filter("Attenzione").isEmpty()) << Ui.Righe.join('\n').toStdString();
    }
}

// A's fan meets B's border a hair (below the tolerance) East or West of its centre V, so the
// crossings of V's sides lie a hair off V: in some cases V is registered first and the
// crossings are merged with it, in others a crossing comes first and V is merged with it.
// Near the origin and at national-grid coordinates the pieces, points and names are the
// plain reference's, and pieces keep vertices a hair off the points they were merged with,
// bit for bit as the overlay made them (at each origin in some cases: in others the crossings
// of V's sides, each found from its side's ends, come out the same to the bit, and V itself
// gives way to them in every polygon).
TEST_F(MotoreVolumi, IncrociAUnSoffioDaUnVerticeComeIlRiferimento) {
    const auto pianoA = [](double x, double y) { return 100 + 0.02 * x + 0.01 * y; };
    const auto pianoB = [](double x, double y) { return 101 - 0.01 * x + 0.03 * y; };
    int caso = 0, primoV = 0, primoIncrocio = 0;
    std::map<double, int> conScostati;
    for (const auto& [est, nord] : {std::pair{0.0, 0.0}, std::pair{1500000.0, 5000000.0}})
        for (const double specchio : {1.0, -1.0})
            for (const double scarto : {3e-8, -6e-8, 9e-8}) {
                ++caso;
                SCOPED_TRACE(QString("est %1, specchio %2, scarto %3")
                                 .arg(est)
                                 .arg(specchio)
                                 .arg(scarto)
                                 .toStdString());
                const auto x = [&](double v) { return est + specchio * v; };
                const double vx = x(10), vy = nord + 10, bordo = x(10 + scarto);
                std::vector<ITri> triangoli =
                    TriangoliDaRighe("QUOTA1",
                                     {{x(0), nord, x(20), nord, vx, vy},
                                      {x(20), nord, x(20), nord + 20, vx, vy},
                                      {x(20), nord + 20, x(0), nord + 20, vx, vy},
                                      {x(0), nord + 20, x(0), nord, vx, vy}},
                                     pianoA);
                const std::vector<ITri> b =
                    TriangoliDaRighe("QUOTA2",
                                     {{x(-1), nord - 1, bordo, nord - 1, bordo, nord + 21},
                                      {x(-1), nord - 1, bordo, nord + 21, x(-1), nord + 21},
                                      {bordo, nord - 1, x(21), nord - 1, x(21), nord + 21},
                                      {bordo, nord - 1, x(21), nord + 21, bordo, nord + 21}},
                                     pianoB);
                triangoli.insert(triangoli.end(), b.begin(), b.end());
                Confronta(triangoli, caso);
                int scostati = 0;
                for (const ITri& t : Volume)
                    for (const auto& [nome, px, py] :
                         {std::tuple(t.VERTICE_A, t.XA, t.YA), std::tuple(t.VERTICE_B, t.XB, t.YB),
                          std::tuple(t.VERTICE_C, t.XC, t.YC)}) {
                        const Volumi::IPunti& p = Punti[size_t(nome.toInt() - 1)];
                        EXPECT_LT(std::abs(p.X - px), 1e-7);
                        EXPECT_LT(std::abs(p.Y - py), 1e-7);
                        scostati += p.X != px || p.Y != py;
                    }
                conScostati[est] += scostati > 0;
                const bool vPunto = std::any_of(Punti.begin(), Punti.end(), [&](const auto& p) {
                    return p.X == vx && p.Y == vy;
                });
                ++(vPunto ? primoV : primoIncrocio);
            }
    EXPECT_GT(primoV, 0);
    EXPECT_GT(primoIncrocio, 0);
    EXPECT_GT(conScostati[0.0], 0);
    EXPECT_GT(conScostati[1500000.0], 0);
}

// A vertex of B a hair off the box of a triangle of A, beyond a side on the border or
// beside an inner triangle's corner (on the line of the box's side, inside the next
// triangle), on either side of the box's margin and within the tolerance of the side: the
// refinement passes over the vertices off the grown box without the point test, and the
// pieces, points and names are still the plain reference's, near the origin and at
// national-grid coordinates.
TEST_F(MotoreVolumi, VerticiAUnSoffioDalRiquadroComeIlRiferimento) {
    const auto pianoA = [](double x, double y) { return 100 + 0.02 * x + 0.01 * y; };
    const auto pianoB = [](double x, double y) { return 101 - 0.01 * x + 0.03 * y; };
    int caso = 0;
    for (const auto& [est, nord] : {std::pair{0.0, 0.0}, std::pair{1500000.0, 5000000.0}})
        for (const double scarto : {5e-8, 5e-7, 9.9e-7, 1.01e-6, 2e-6})
            for (const auto& [px, py] :
                 {std::pair{7.0, -scarto}, std::pair{-scarto, 7.0}, std::pair{10 - scarto, 13.0},
                  std::pair{13.0, 10 - scarto}}) {
                ++caso;
                SCOPED_TRACE(QString("est %1, scarto %2, punto %3 %4")
                                 .arg(est)
                                 .arg(scarto)
                                 .arg(px)
                                 .arg(py)
                                 .toStdString());
                const double cx = est + 10, cy = nord + 10;
                std::vector<ITri> triangoli =
                    TriangoliDaRighe("QUOTA1",
                                     {{est, nord, est + 20, nord, cx, cy},
                                      {est + 20, nord, est + 20, nord + 20, cx, cy},
                                      {est + 20, nord + 20, est, nord + 20, cx, cy},
                                      {est, nord + 20, est, nord, cx, cy}},
                                     pianoA);
                const double vx = est + px, vy = nord + py;
                const double o = est - 1, s = nord - 1, e = est + 21, n = nord + 21;
                const std::vector<ITri> b = TriangoliDaRighe("QUOTA2",
                                                             {{o, s, e, s, vx, vy},
                                                              {e, s, e, n, vx, vy},
                                                              {e, n, o, n, vx, vy},
                                                              {o, n, o, s, vx, vy}},
                                                             pianoB);
                triangoli.insert(triangoli.end(), b.begin(), b.end());
                Confronta(triangoli, caso);
            }
}

TEST_F(MotoreVolumi, TabellaDelLavoro) {
    std::vector<ITri> triangoli;
    QuadratoDiLato(triangoli, "QUOTA5", 0, 0, 10, false, [](double, double) { return 0.0; });
    QuadratoDiLato(triangoli, "QUOTA1", 0, 0, 10, false, [](double x, double) { return x; });
    QuadratoDiLato(triangoli, "QUOTA2", 0, 0, 10, true, [](double, double) { return 5.0; });
    ASSERT_EQ(CreaTabellaDaStruct("TRIANGOLI", Lavori("PROVA.vet")), 0);
    {
        Tabella vet;
        ASSERT_TRUE(vet.Apri(Lavori("PROVA.vet")));
        for (const ITri& t : triangoli)
            ASSERT_TRUE(ScriviTriangolo(vet, t, {t.ZA, t.ZB, t.ZC}, t.QUOTA));
        // A deleted row of A counts no more.
        const int cancellata = vet.Aggiungi();
        vet.ScriviTesto(cancellata, "QUOTA", "QUOTA1");
        vet.ScriviReale(cancellata, "XB", 10), vet.ScriviReale(cancellata, "YC", 10);
        vet.Cancella(cancellata);
        ASSERT_TRUE(vet.Chiudi());
    }
    EXPECT_EQ(Leggi(CalcolaVolumiTraModelli("QUOTA1", "QUOTA2", "PROVA", nullptr, {},
                                            {&Registro, Riga}, Pezzi)),
              0);
    EXPECT_NEAR(TotaliPezzi(Volume).Riporto, 125, 1e-9);
    EXPECT_EQ(Campo("AREA_A"), 100);
    // An open table is read from its row on: the second triangle of A and both of B.
    Tabella vet;
    ASSERT_TRUE(vet.Apri(Lavori("PROVA.vet")));
    EXPECT_EQ(Leggi(CalcolaVolumiTraModelli("QUOTA1", "QUOTA2", "PROVA", nullptr, {&vet, 3},
                                            {&Registro, Riga}, Pezzi)),
              0);
    EXPECT_EQ(Campo("AREA_A"), 50);
    EXPECT_EQ(Campo("AREA_B"), 100);
    // Locked by that table, the job's own file cannot be opened: nothing changes.
    Registro.ScriviReale(Riga, "RIPORTO", 9);
    EXPECT_EQ(Leggi(CalcolaVolumiTraModelli("QUOTA1", "QUOTA2", "PROVA", nullptr, {},
                                            {&Registro, Riga}, Pezzi)),
              1);
    EXPECT_EQ(Ui.Messaggi.back().Testo, "Attenzione: impossibile accedere al lavoro");
    EXPECT_TRUE(Punti.empty() && Volume.empty());
    EXPECT_EQ(Campo("RIPORTO"), 9);
    vet.Chiudi();
    QFile::remove(Lavori("PROVA.vet"));
    EXPECT_EQ(Leggi(CalcolaVolumiTraModelli("QUOTA1", "QUOTA2", "PROVA", nullptr, {},
                                            {&Registro, Riga}, Pezzi)),
              1);
    EXPECT_TRUE(Ui.Messaggi[Ui.Messaggi.size() - 2].Testo.startsWith("File "));
}

// Scattered triangles of model B, each a few metres wide and apart from the others: they
// poke into the triangles of A from every side.
std::vector<ITri> TriangoliSparsi(unsigned seme, int quanti, double x0, double x1) {
    std::mt19937 g(seme);
    std::uniform_real_distribution<double> u(0, 1);
    std::vector<ITri> sparsi;
    std::vector<std::pair<double, double>> centri;
    for (int tentativi = 0; int(sparsi.size()) < quanti && tentativi < 50 * quanti; ++tentativi) {
        const double cx = x0 + (x1 - x0) * u(g), cy = x0 + (x1 - x0) * u(g);
        if (std::any_of(centri.begin(), centri.end(),
                        [&](const auto& c) { return std::hypot(c.first - cx, c.second - cy) < 9; }))
            continue;
        centri.push_back({cx, cy});
        double x[3], y[3];
        for (int k = 0; k < 3; ++k) {
            const double a = 2 * std::numbers::pi * (k + 0.6 * u(g)) / 3, r = 1 + 3 * u(g);
            x[k] = cx + r * std::cos(a), y[k] = cy + r * std::sin(a);
        }
        const QString n = QString::number(3 * sparsi.size());
        sparsi.push_back(Triangolo("QUOTA2", qPrintable(n + "a"), x[0], y[0], 30 + u(g),
                                   qPrintable(n + "b"), x[1], y[1], 30 + u(g), qPrintable(n + "c"),
                                   x[2], y[2], 30 + u(g)));
    }
    return sparsi;
}

// The engine and the plain reference on the same triangles: the same pieces in the same
// order, the same points with the same names, the same counts.
void MotoreVolumi::Confronta(const std::vector<ITri>& triangoli, int seme) {
    const EsitoRiferimento atteso = VolumiRiferimento("QUOTA1", "QUOTA2", triangoli);
    const int righe = int(Ui.Righe.size());
    ASSERT_EQ(Calcola(triangoli), atteso.Codice) << seme;
    ASSERT_EQ(Volume.size(), atteso.Volume.size()) << seme;
    for (size_t k = 0; k < Volume.size(); ++k) {
        const ITri& p = Volume[k];
        const ITri& q = atteso.Volume[k];
        ASSERT_EQ(QStringList({p.VERTICE_A, p.VERTICE_B, p.VERTICE_C}),
                  QStringList({q.VERTICE_A, q.VERTICE_B, q.VERTICE_C}))
            << seme << " pezzo " << k;
        ASSERT_TRUE(p.XA == q.XA && p.YA == q.YA && p.XB == q.XB && p.YB == q.YB && p.XC == q.XC &&
                    p.YC == q.YC && p.ZA == q.ZA && p.ZB == q.ZB && p.ZC == q.ZC &&
                    p.ZR1 == q.ZR1 && p.ZR2 == q.ZR2 && p.ZR3 == q.ZR3 && p.NZA == q.NZA &&
                    p.NZB == q.NZB && p.NZC == q.NZC && p.STERRO1 == q.STERRO1 &&
                    p.RIPORTO == q.RIPORTO)
            << seme << " pezzo " << k;
    }
    ASSERT_EQ(Punti.size(), atteso.Punti.size()) << seme;
    for (size_t k = 0; k < Punti.size(); ++k)
        ASSERT_TRUE(Punti[k].Nome == atteso.Punti[k].Nome && Punti[k].X == atteso.Punti[k].X &&
                    Punti[k].Y == atteso.Punti[k].Y && Punti[k].Z1 == atteso.Punti[k].Z1 &&
                    Punti[k].Z2 == atteso.Punti[k].Z2)
            << seme << " punto " << k;
    EXPECT_EQ(Campo("TRIANG_A"), atteso.TriangoliA);
    EXPECT_EQ(Campo("TRIANG_B"), atteso.TriangoliB);
    EXPECT_NEAR(Campo("AREA_A"), atteso.AreaA, 1e-6);
    const QStringList nuove = Ui.Righe.mid(righe);
    EXPECT_EQ(nuove.size(), atteso.Scartati + (atteso.Tralasciati > 0 ? 1 : 0)) << seme;
}

TEST_F(MotoreVolumi, ModelliCasualiComeIlRiferimento) {
    struct Coppia {
        std::vector<std::pair<double, double>> PoligonoA, PoligonoB;
        double Passo;
        int Interni;
        double Arrotonda;
    };
    const std::vector<std::pair<double, double>> quadrato{{0, 0}, {30, 0}, {30, 30}, {0, 30}};
    const std::vector<std::pair<double, double>> spostato{{12, -8}, {45, -8}, {45, 22}, {12, 22}};
    const std::vector<std::pair<double, double>> concavo{{0, 0},   {30, 0},  {30, 10},
                                                         {12, 10}, {12, 25}, {0, 25}};
    const std::vector<std::pair<double, double>> interno{{8, 5}, {20, 7}, {14, 21}};
    const Coppia coppie[] = {
        {quadrato, quadrato, 4, 40, 0},   {quadrato, spostato, 4, 40, 0},
        {concavo, spostato, 3, 50, 0},    {quadrato, interno, 5, 30, 0},
        {quadrato, spostato, 3, 60, 0.5}, {concavo, quadrato, 2.5, 80, 0.25},
    };
    int seme = 100;
    for (const Coppia& c : coppie)
        for (int ripeti = 0; ripeti < 3; ++ripeti) {
            ++seme;
            OpzioniModello a{c.PoligonoA,
                             c.Passo,
                             c.Interni,
                             [](double x, double y) { return 20 + std::sin(x / 3) + y / 9; },
                             {},
                             c.Arrotonda,
                             unsigned(seme)};
            OpzioniModello b{c.PoligonoB,
                             c.Passo * 0.8,
                             c.Interni,
                             [](double x, double y) { return 20.5 + std::cos(y / 4) - x / 17; },
                             {},
                             c.Arrotonda,
                             unsigned(seme * 7)};
            std::vector<ITri> triangoli = ModelloDiProva("QUOTA1", a);
            const std::vector<ITri> secondo = ModelloDiProva("QUOTA2", b);
            triangoli.insert(triangoli.end(), secondo.begin(), secondo.end());
            Confronta(triangoli, seme);
        }
}

TEST_F(MotoreVolumi, TriangoliSparsiComeIlRiferimento) {
    const std::vector<std::pair<double, double>> quadrato{{0, 0}, {40, 0}, {40, 40}, {0, 40}};
    for (unsigned seme = 1; seme <= 12; ++seme) {
        OpzioniModello a{quadrato, 5,
                         30,       [](double x, double y) { return 29 + x / 40 - y / 50; },
                         {},       seme % 3 == 0 ? 0.5 : 0.0,
                         seme};
        std::vector<ITri> triangoli = ModelloDiProva("QUOTA1", a);
        const std::vector<ITri> sparsi = TriangoliSparsi(seme * 31, 14, -3, 43);
        triangoli.insert(triangoli.end(), sparsi.begin(), sparsi.end());
        Confronta(triangoli, int(seme));
    }
}

// Models of a thousand triangles and more, whose common pieces several threads cut at once,
// each finding vertices of B inside triangles of A: the parts of B outside A are those of
// the reference, near the origin and at national-grid coordinates alike, whichever thread
// met each vertex.
TEST_F(MotoreVolumi, ModelliTagliatiDaPiuFiliComeIlRiferimento) {
    for (const auto& [x0, y0] : {std::pair(0.0, 0.0), std::pair(1512345.0, 5034567.0)}) {
        auto poligono = [&](std::vector<std::pair<double, double>> p) {
            for (auto& [x, y] : p)
                x += x0, y += y0;
            return p;
        };
        OpzioniModello a{
            poligono({{0, 0}, {40, 0}, {40, 30}, {0, 30}}),
            2,
            550,
            [&](double x, double y) { return 20 + std::sin((x - x0) / 3) + (y - y0) / 9; },
            {},
            0,
            17};
        OpzioniModello b{
            poligono({{10, -8}, {50, -8}, {50, 20}, {10, 20}}),
            1.6,
            450,
            [&](double x, double y) { return 20.5 + std::cos((y - y0) / 4) - (x - x0) / 17; },
            {},
            0,
            29};
        std::vector<ITri> triangoli = ModelloDiProva("QUOTA1", a);
        const std::vector<ITri> secondo = ModelloDiProva("QUOTA2", b);
        // Several blocks of the cut, each of a few hundred triangles of A.
        ASSERT_GT(triangoli.size(), 1000u);
        triangoli.insert(triangoli.end(), secondo.begin(), secondo.end());
        Confronta(triangoli, int(x0));
    }
}

namespace {

// The n-th allocation through operator new from the moment it is armed fails once, with
// std::bad_alloc, as when memory runs out: the computation meets it wherever it then is.
std::atomic<long> AllocazioniPrimaDelGuasto{-1};

struct GuastoMemoria {
    explicit GuastoMemoria(long dopo) { AllocazioniPrimaDelGuasto = dopo; }
    ~GuastoMemoria() { AllocazioniPrimaDelGuasto = -1; }
};

// A terrain of a few thousand triangles partly covered by a second one, and the same
// terrain under one design triangle over it all (a cell of a thousand points).
std::vector<ITri> DueTerreni() {
    const std::vector<std::pair<double, double>> quadrato{{0, 0}, {30, 0}, {30, 30}, {0, 30}};
    const std::vector<std::pair<double, double>> spostato{{12, -8}, {45, -8}, {45, 22}, {12, 22}};
    std::vector<ITri> triangoli =
        ModelloDiProva("QUOTA1", {quadrato, 1.5, 900,
                                  [](double x, double y) { return 20 + std::sin(x / 3) + y / 9; }});
    const std::vector<ITri> secondo = ModelloDiProva(
        "QUOTA2",
        {spostato, 2, 400, [](double x, double y) { return 20.5 + std::cos(y / 4) - x / 17; }});
    triangoli.insert(triangoli.end(), secondo.begin(), secondo.end());
    return triangoli;
}

std::vector<ITri> TerrenoSottoUnPiano() {
    std::vector<ITri> triangoli = ModelloDiProva(
        "QUOTA1", {{{0, 0}, {30, 0}, {30, 30}, {0, 30}}, 1.5, 1200, [](double x, double y) {
                       return 20 + std::sin(x / 3) + y / 9;
                   }});
    triangoli.push_back(Triangolo("QUOTA2", "P1", -1, -1, 21, "P2", 70, -1, 22, "P3", -1, 70, 23));
    return triangoli;
}

} // namespace

void* operator new(std::size_t byte) {
    // One decrement per allocation even when the engine's threads allocate together, so
    // exactly one allocation fails.
    long n = AllocazioniPrimaDelGuasto.load(std::memory_order_relaxed);
    while (n >= 0 && !AllocazioniPrimaDelGuasto.compare_exchange_weak(n, n - 1))
        ;
    if (n == 0)
        throw std::bad_alloc();
    if (void* p = std::malloc(byte > 0 ? byte : 1))
        return p;
    throw std::bad_alloc();
}

void operator delete(void* p) noexcept {
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

// Memory that runs out anywhere in the computation is told, gives back what was made and
// leaves the register row, in memory and on disk, as it was; the program goes on, and the
// same computation then gives the same answers.
TEST_F(MotoreVolumi, LaMemoriaCheFiniscePerdeIlCalcoloENonIlRegistro) {
    for (const std::vector<ITri>& triangoli : {DueTerreni(), TerrenoSottoUnPiano()}) {
        ASSERT_EQ(Calcola(triangoli), 0);
        const std::vector<ITri> attesi = Volume;
        const auto comeAttesi = [&] {
            if (Volume.size() != attesi.size())
                return false;
            for (size_t k = 0; k < Volume.size(); ++k)
                if (!(Volume[k].XA == attesi[k].XA && Volume[k].ZR3 == attesi[k].ZR3 &&
                      Volume[k].RIPORTO1 == attesi[k].RIPORTO1 &&
                      Volume[k].VERTICE_C == attesi[k].VERTICE_C))
                    return false;
            return true;
        };
        // How many allocations the computation makes; the failure then comes at the first,
        // the last (the row's writing) and ten places between.
        long allocazioni = 0;
        {
            constexpr long molte = 1L << 40;
            GuastoMemoria conta(molte);
            ASSERT_EQ(Calcola(triangoli), 0);
            allocazioni = molte - AllocazioniPrimaDelGuasto;
        }
        ASSERT_GT(allocazioni, 20);
        Registro.ScriviReale(Riga, "STERRO", -1.5);
        ASSERT_TRUE(Registro.Salva());
        QByteArray vep = ContenutoFile(Lavori("PROVA.vep"));
        int guasti = 0;
        std::vector<long> posti;
        for (long dopo = 0; dopo < allocazioni; dopo += allocazioni / 11)
            posti.push_back(dopo);
        posti.push_back(allocazioni - 1);
        for (long dopo : posti) {
            Ui.Messaggi.clear();
            int esito = 0;
            {
                GuastoMemoria guasto(dopo);
                esito = Calcola(triangoli);
            }
            // The wait window's own failures are let pass, the work going on: then the
            // computation gives its answers.
            if (esito == 0) {
                EXPECT_TRUE(comeAttesi()) << dopo;
                Registro.ScriviReale(Riga, "STERRO", -1.5);
                ASSERT_TRUE(Registro.Salva());
                vep = ContenutoFile(Lavori("PROVA.vep"));
                continue;
            }
            ++guasti;
            ASSERT_EQ(esito, VolumiSenzaMemoria) << dopo;
            EXPECT_EQ(Testi(), QStringList{"Memoria insufficiente per il calcolo dei volumi"});
            EXPECT_TRUE(Pezzi.Vuoto() && Volume.empty() && Punti.empty());
            EXPECT_EQ(Campo("STERRO"), -1.5);
            EXPECT_EQ(ContenutoFile(Lavori("PROVA.vep")), vep);
            EXPECT_FALSE(Ui.FinestraAttesa.has_value());
        }
        EXPECT_GE(guasti, 9);
        ASSERT_EQ(Calcola(triangoli), 0);
        EXPECT_TRUE(comeAttesi());
    }
}

// Esc, once confirmed, stops the computation at whichever of its polls it comes (loading,
// refinement, inside a large cell, the overlay's passes): nothing is kept, the register row
// stays as it was and nothing more is said. Not confirmed, the computation goes on to the
// same answers.
TEST_F(MotoreVolumi, EscConfermatoFermaIlCalcoloDovunqueSia) {
    for (const std::vector<ITri>& triangoli : {DueTerreni(), TerrenoSottoUnPiano()}) {
        ASSERT_EQ(Calcola(triangoli), 0);
        const size_t pezzi = Volume.size();
        const double sterro = Campo("STERRO");
        // How many times the computation polls.
        for (int k = 0; k < 100000; ++k)
            Ui.TastiEsc.enqueue(false);
        ASSERT_EQ(Calcola(triangoli), 0);
        const int controlli = 100000 - int(Ui.TastiEsc.size());
        Ui.TastiEsc.clear();
        ASSERT_GE(controlli, 5);
        Registro.ScriviReale(Riga, "STERRO", -1.5);
        ASSERT_TRUE(Registro.Salva());
        const QByteArray vep = ContenutoFile(Lavori("PROVA.vep"));
        for (int k = 0; k < controlli; k += std::max(1, controlli / 12)) {
            Ui.Messaggi.clear();
            for (int i = 0; i < k; ++i)
                Ui.TastiEsc.enqueue(false);
            Ui.TastiEsc.enqueue(true);
            Ui.Risposte.enqueue(IDYES);
            EXPECT_EQ(Calcola(triangoli), VolumiInterrotti) << k;
            EXPECT_EQ(Testi(), QStringList{"Terminare l'operazione?"}) << k;
            EXPECT_TRUE(Pezzi.Vuoto() && Volume.empty());
            EXPECT_EQ(Campo("STERRO"), -1.5);
            EXPECT_EQ(ContenutoFile(Lavori("PROVA.vep")), vep);
            EXPECT_FALSE(Ui.FinestraAttesa.has_value());
            EXPECT_TRUE(Ui.TastiEsc.isEmpty());
        }
        Ui.TastiEsc.enqueue(true);
        Ui.Risposte.enqueue(IDNO);
        ASSERT_EQ(Calcola(triangoli), 0);
        EXPECT_EQ(Volume.size(), pezzi);
        EXPECT_EQ(Campo("STERRO"), sterro);
    }
}

// A triangle under two models is written as two rows, the second a copy of the first with its
// own elevations and model: in a table held in memory and in one written front to back (over
// more than one of its blocks) the file is, byte for byte, the one the rows written field by
// field make.
TEST_F(MotoreVolumi, RigheGemelleComeScritteCampoPerCampo) {
    std::vector<ITri> triangoli;
    for (int i = 0; i < 2500; ++i) {
        ITri t;
        t.VERTICE_A = QString::number(i), t.VERTICE_B = QString::number(i + 1);
        t.VERTICE_C = QStringLiteral("XX%1").arg(i);
        t.XA = 1000 + i * 0.125, t.YA = 2000.5, t.ZA = 100 + i * 0.001;
        t.XB = t.XA + 3.25, t.YB = 2001.75, t.ZB = 101;
        t.XC = t.XA, t.YC = 2004, t.ZC = 99.5;
        t.ZR1 = t.ZA + 1, t.ZR2 = t.ZB - 2, t.ZR3 = t.ZC + 0.25;
        t.STERRO = -i * 0.5, t.STERRO2 = -1.25, t.RIPORTO = i * 0.75, t.RIPORTO3 = 2.5;
        triangoli.push_back(t);
    }
    const auto crea = [&](const char* nome) {
        return CreaTabellaDaStruct("TRIANGOLI", Lavori(nome)) == 0;
    };
    ASSERT_TRUE(crea("CAMPI.vet") && crea("GEMELLE.vet"));
    Tabella campoPerCampo, gemelle;
    ASSERT_TRUE(campoPerCampo.Apri(Lavori("CAMPI.vet")) && gemelle.Apri(Lavori("GEMELLE.vet")));
    const CampiTriangoloVolumi campi(campoPerCampo);
    ScritturaTabella inBlocchi;
    ASSERT_TRUE(inBlocchi.Crea(Lavori("BLOCCHI.vet"), campoPerCampo.Struttura()));
    EXPECT_FALSE(inBlocchi.AggiungiCopia()); // no record to copy yet
    const CampiTriangoloVolumi campiBlocchi(inBlocchi);
    for (const ITri& t : triangoli) {
        const std::array<double, 3> sopra{t.ZA, t.ZB, t.ZC}, sotto{t.ZR1, t.ZR2, t.ZR3};
        ASSERT_TRUE(ScriviTriangolo(campoPerCampo, campi, t, sopra, "QUOTA1", true));
        ASSERT_TRUE(ScriviTriangolo(campoPerCampo, campi, t, sotto, "QUOTA2", true));
        ASSERT_TRUE(ScriviTriangolo(gemelle, campi, t, sopra, "QUOTA1", true));
        ASSERT_TRUE(
            ScriviTriangolo(gemelle, campi, t, sotto, "QUOTA2", true, gemelle.ContaRecord() - 1));
        ASSERT_TRUE(ScriviTriangolo(inBlocchi, campiBlocchi, t, sopra, "QUOTA1", true));
        ASSERT_TRUE(ScriviTriangolo(inBlocchi, campiBlocchi, t, sotto, "QUOTA2", true, true));
    }
    ASSERT_TRUE(campoPerCampo.Chiudi() && gemelle.Chiudi());
    ASSERT_TRUE(inBlocchi.Concludi()) << inBlocchi.Errore().toStdString();
    const QByteArray attesi = ContenutoFile(Lavori("CAMPI.vet"));
    ASSERT_GT(attesi.size(), 2 << 20); // more than one block of the writer
    EXPECT_TRUE(ContenutoFile(Lavori("GEMELLE.vet")) == attesi);
    EXPECT_TRUE(ContenutoFile(Lavori("BLOCCHI.vet")) == attesi);
    Tabella letta;
    ASSERT_TRUE(letta.Apri(Lavori("BLOCCHI.vet")));
    ASSERT_EQ(letta.ContaRecord(), 5000);
    EXPECT_EQ(letta.LeggiTesto(4999, "QUOTA").trimmed(), "QUOTA2");
    EXPECT_EQ(letta.LeggiReale(4999, "ZB"), 99);
    EXPECT_EQ(letta.LeggiReale(4999, "RIPORTO"), 2499 * 0.75);
}

// Pairs of models at national-grid coordinates whose points lie a hair off the other's edges
// and corners, in line with a corner, on an edge, on a vertex: each computes, both ways
// round, and its cut and fill are those of an independent clip of the triangles within
// 1e-6 m3 (the register rounds them to the millimetre). The first is the pair of a terrain of
// 20,000 points whose cell found no third vertex: the square (265, 68)-(285, 82) with two points
// inside, nearly in line with the western corner of the other model's one triangle.
TEST_F(MotoreVolumi, QuasiCoincidenzeCalcolateComeIlRitaglio) {
    constexpr double E0 = 1521000, N0 = 5041000;
    const Piano2D so{265, 68}, se{285, 68}, ne{285, 82}, no{265, 82};
    const Piano2D p1{273.102, 74.264}, p2{277.404, 74.256};
    const std::vector<std::array<Piano2D, 3>> quadrato{{so, se, p1}, {p1, se, p2}, {se, ne, p2},
                                                       {p2, ne, p1}, {ne, no, p1}, {no, so, p1}};
    const auto terreno = [](double x, double y) {
        return 100 + 0.3 * std::sin(x / 3) + 0.2 * std::cos(y / 2);
    };
    const auto progetto = [](double x, double y) {
        return 100.1 + 0.01 * (x - 270) - 0.02 * (y - 74);
    };
    struct Caso {
        QString Nome;
        std::vector<std::array<Piano2D, 3>> B;
    };
    const auto tri = [](Piano2D a, Piano2D b, Piano2D c) {
        return std::array<Piano2D, 3>{a, b, c};
    };
    std::vector<Caso> casi{
        {"otto punti", {tri({272.237, 74.272}, {277.514, 73.708}, {277.692, 75.866})}}};
    for (const double d : {1e-9, 1e-8, 1e-7, 1e-6, 1e-5, 1e-4, 1e-3, 1e-2}) {
        const QString s = QString::number(d);
        // The western corner in line with the two points, a hair off the line.
        const Piano2D inLinea{p1.X - 0.865, p1.Y + (p1.Y - p2.Y) / (p2.X - p1.X) * 0.865 + d};
        casi.push_back({"in linea " + s, {tri(inLinea, {277.514, 73.708}, {277.692, 75.866})}});
        // A corner a hair off the inner edge p1-se, on either side, and off p1 itself.
        const double mx = (p1.X + se.X) / 2, my = (p1.Y + se.Y) / 2;
        const double lx = se.X - p1.X, ly = se.Y - p1.Y, l = std::hypot(lx, ly);
        for (const double verso : {1.0, -1.0})
            casi.push_back(
                {"lato " + s,
                 {tri({mx - verso * d * ly / l, my + verso * d * lx / l}, {284, 60}, {290, 75})}});
        casi.push_back({"vertice " + s, {tri({p1.X + d, p1.Y - d / 2}, {270, 60}, {276, 60})}});
        // A whole model of two triangles, a hair off the square's border and its corners.
        casi.push_back({"bordo " + s,
                        {tri({so.X + d, so.Y - d}, {se.X - d, se.Y + d}, {ne.X + d, ne.Y - d}),
                         tri({so.X + d, so.Y - d}, {ne.X + d, ne.Y - d}, {no.X - d, no.Y + d})}});
    }
    // On an edge of the square's border and of the other model's, and on a vertex.
    casi.push_back({"sul lato", {tri({270, 68}, {280, 60}, {283, 74.256})}});
    casi.push_back({"sul vertice", {tri(p1, {270, 60}, p2), tri(p2, {270, 60}, se)}});
    casi.push_back({"sul vertice e sul lato", {tri(so, {275, 68}, p1), tri(so, p1, {265, 75})}});
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.Nome.toStdString());
        std::vector<ITri> triangoli = ModelloNazionale("QUOTA1", quadrato, E0, N0, terreno);
        const std::vector<ITri> b = ModelloNazionale("QUOTA2", c.B, E0, N0, progetto);
        triangoli.insert(triangoli.end(), b.begin(), b.end());
        const auto [sterro, riporto] = SterroRiportoPerRitaglio(triangoli, E0, N0);
        EXPECT_GT(riporto - sterro, 0.01);
        for (const bool scambia : {false, true}) {
            Ui.Messaggi.clear();
            ASSERT_EQ(scambia ? Calcola(triangoli, "QUOTA2", "QUOTA1") : Calcola(triangoli), 0)
                << (Ui.Messaggi.empty() ? QString() : Ui.Messaggi.back().Testo).toStdString();
            const Totali t = TotaliPezzi(Volume);
            // With the model of two triangles as the reference, its corners 1e-5 and 1e-2
            // off the square's, the overlay's totals lie 5e-6 and 1.1e-5 m3 off the clip's
            // (as they did before cells that failed were triangulated by insertion).
            const double scarto = scambia && c.Nome.startsWith("bordo") ? 2e-5 : 1e-6;
            EXPECT_NEAR(t.Sterro, scambia ? -riporto : sterro, scarto) << scambia;
            EXPECT_NEAR(t.Riporto, scambia ? -sterro : riporto, scarto) << scambia;
            // The register keeps them to the millimetre.
            EXPECT_NEAR(Campo("STERRO"), t.Sterro, 0.0005 + 1e-9);
            EXPECT_NEAR(Campo("RIPORTO"), t.Riporto, 0.0005 + 1e-9);
        }
    }
}

// Pairs of models the volume engine's fuzz target made at national grid, whose refinement
// leaves slivers a micrometre wide along a side of the other model (its point a hair inside
// the side): the crossings of their steep sides, once taken through the lines' intercepts,
// lay millimetres off, and the fill lost 1.2e-3 m3 on 14.9 and 1.28 m3 on 7,746. The
// triangles are in the files (tests/data), the cut and fill are volumi_esatti.py's (an exact
// clip in rational numbers, which a shapely overlay confirms to 1e-11 m3). Merges within the
// tolerance of 1e-7 m along borders some hundred metres long move them by about 1e-6 m3: one
// part in 1e8 of the volumes allows for them. Both ways round.
TEST_F(MotoreVolumi, LatiRipidiAlReticoloNazionaleComeIlCalcoloEsatto) {
    struct Caso {
        const char* File;
        double Sterro, Riporto;
    };
    const Caso casi[] = {
        {"volumi_lati_ripidi_15m3.txt", -12.461064266696624, 14.895568892738517},
        {"volumi_lati_ripidi_7746m3.txt", -1016.984038286142, 7746.655884998341},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.File);
        QFile file(FileDatiTest(c.File));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
        std::vector<std::vector<double>> righe[2];
        while (!file.atEnd()) {
            const QStringList campi = QString::fromLatin1(file.readLine().trimmed()).split(' ');
            if (campi[0].startsWith('#'))
                continue;
            ASSERT_EQ(campi.size(), 10);
            std::vector<double> r;
            for (qsizetype k = 1; k < 10; ++k)
                r.push_back(campi[k].toDouble());
            righe[campi[0] == "QUOTA1" ? 0 : 1].push_back(r);
        }
        std::vector<ITri> triangoli = TriangoliDaRighe("QUOTA1", righe[0]);
        const std::vector<ITri> b = TriangoliDaRighe("QUOTA2", righe[1]);
        triangoli.insert(triangoli.end(), b.begin(), b.end());
        const double margine = 1e-8 * (c.Riporto - c.Sterro);
        for (const bool scambia : {false, true}) {
            ASSERT_EQ(scambia ? Calcola(triangoli, "QUOTA2", "QUOTA1") : Calcola(triangoli), 0);
            EXPECT_NEAR(Pezzi.Totali().Sterro, scambia ? -c.Riporto : c.Sterro, margine) << scambia;
            EXPECT_NEAR(Pezzi.Totali().Riporto, scambia ? -c.Sterro : c.Riporto, margine)
                << scambia;
        }
    }
}
