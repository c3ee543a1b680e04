#pragma once
// Jobs of two or three models on grids, for the projection of models and the operations on
// its results, and what their tables hold as python3-dbfread reads them.
#include "support/TabelleLavoro.h"
#include "survey/volumes/VELVolumiOpzAvScomponiTri.h"

#include <cmath>
#include <functional>

using QuotaDi = std::function<double(double, double)>;

class ConModelliGriglia : public TestConTabelleLavoro {
  protected:
    void SetUp() override {
        TestConTabelleLavoro::SetUp();
        IscriviLavoroInArchivio();
        Modelli(3);
        Ui.Messaggi.clear();
    }

    // A model on a square grid of its own points "<prefix><i>_<j>" over the rectangle, each
    // cell two triangles; the points have no elevation in the other models.
    static void Griglia(const QString& prefisso, int modello, double x0, double y0, double x1,
                        double y1, double passo, const QuotaDi& quota, std::vector<ITri>& lista) {
        Tabella punti;
        ASSERT_TRUE(punti.Apri(File(".vew")));
        const int ni = int(std::lround((x1 - x0) / passo)),
                  nj = int(std::lround((y1 - y0) / passo));
        const QString colonna = QStringLiteral("QUOTA%1").arg(modello);
        const auto nome = [&](int i, int j) {
            return prefisso + QStringLiteral("%1_%2").arg(i).arg(j);
        };
        for (int i = 0; i <= ni; ++i)
            for (int j = 0; j <= nj; ++j) {
                const double x = x0 + i * passo, y = y0 + j * passo;
                const int r = punti.Aggiungi();
                ASSERT_TRUE(punti.ScriviTesto(r, "NUM", nome(i, j)));
                ASSERT_TRUE(punti.ScriviReale(r, "EST", x));
                ASSERT_TRUE(punti.ScriviReale(r, "NORD", y));
                for (int m = 1; m <= 3; ++m)
                    ASSERT_TRUE(punti.ScriviReale(r, QStringLiteral("QUOTA%1").arg(m),
                                                  m == modello ? quota(x, y) : QuotaSconosciuta));
            }
        ASSERT_TRUE(punti.Chiudi());
        const auto vertice = [&](ITri& t, int k, int i, int j) {
            const double x = x0 + i * passo, y = y0 + j * passo;
            (k == 0 ? t.VERTICE_A : k == 1 ? t.VERTICE_B : t.VERTICE_C) = nome(i, j);
            (k == 0 ? t.XA : k == 1 ? t.XB : t.XC) = x;
            (k == 0 ? t.YA : k == 1 ? t.YB : t.YC) = y;
            (k == 0 ? t.ZA : k == 1 ? t.ZB : t.ZC) = quota(x, y);
        };
        for (int i = 0; i < ni; ++i)
            for (int j = 0; j < nj; ++j) {
                ITri t1, t2;
                t1.QUOTA = t2.QUOTA = colonna;
                vertice(t1, 0, i, j), vertice(t1, 1, i + 1, j), vertice(t1, 2, i + 1, j + 1);
                vertice(t2, 0, i, j), vertice(t2, 1, i + 1, j + 1), vertice(t2, 2, i, j + 1);
                lista.push_back(t1);
                lista.push_back(t2);
            }
    }

    // QUOTA1 z = 100 + 0.1x on a 5 m grid over [0, 20]^2, QUOTA2 z = 101 on a 4 m grid of other
    // points, QUOTA3 flat at 90 over the same square on the 5 m grid.
    static void LavoroInclinato() {
        std::vector<ITri> lista;
        Griglia(
            "A", 1, 0, 0, 20, 20, 5, [](double x, double) { return 100 + 0.1 * x; }, lista);
        Griglia(
            "B", 2, 0, 0, 20, 20, 4, [](double, double) { return 101.0; }, lista);
        Griglia(
            "C", 3, 0, 0, 20, 20, 10, [](double, double) { return 90.0; }, lista);
        TriangoliCompleti(lista);
    }

    static double Somma(const QList<QMap<QString, QString>>& righe, const QString& modello,
                        const char* campo) {
        double somma = 0;
        for (const auto& r : righe)
            if (r.value("QUOTA") == modello)
                somma += r.value(campo).toDouble();
        return somma;
    }

    static double AreaPiana(const QMap<QString, QString>& r) {
        const double xa = r.value("XA").toDouble(), ya = r.value("YA").toDouble();
        const double xb = r.value("XB").toDouble(), yb = r.value("YB").toDouble();
        const double xc = r.value("XC").toDouble(), yc = r.value("YC").toDouble();
        return std::abs((xb - xa) * (yc - ya) - (xc - xa) * (yb - ya)) / 2;
    }

    static double AreaModello(const QList<QMap<QString, QString>>& righe, const QString& modello) {
        double area = 0;
        for (const auto& r : righe)
            if (r.value("QUOTA") == modello)
                area += AreaPiana(r);
        return area;
    }

    // Every vertex of every triangle is a point of the job at its position, with both
    // elevations on the given surfaces (999999.999 where told); no two points share a name.
    static void VerticiSonoPunti(const QString& lavoro, const QuotaDi& q1, const QuotaDi& q2) {
        QMap<QString, QMap<QString, QString>> punti;
        for (const auto& p : RecordDaFuori(Lavori(lavoro + ".vew"))) {
            EXPECT_FALSE(punti.contains(p.value("NUM"))) << p.value("NUM").toStdString();
            punti.insert(p.value("NUM"), p);
        }
        for (const auto& t : RecordDaFuori(Lavori(lavoro + ".vet")))
            for (const char* v : {"A", "B", "C"}) {
                const QString nome = t.value(QStringLiteral("VERTICE_") + v);
                ASSERT_TRUE(punti.contains(nome))
                    << nome.toStdString() << " " << QStringList(t.values()).join(",").toStdString();
                const auto& p = punti[nome];
                const double x = p.value("EST").toDouble(), y = p.value("NORD").toDouble();
                EXPECT_NEAR(x, t.value(QStringLiteral("X") + v).toDouble(), 1e-3);
                EXPECT_NEAR(y, t.value(QStringLiteral("Y") + v).toDouble(), 1e-3);
                EXPECT_NEAR(p.value("QUOTA1").toDouble(), q1(x, y), 1e-3) << nome.toStdString();
                EXPECT_NEAR(p.value("QUOTA2").toDouble(), q2(x, y), 1e-3) << nome.toStdString();
            }
    }

    static QString Lavori(const QString& nome) { return GlobaliLavoro.CartellaLavori + nome; }

    // The job PROG, projection of the sloping job's QUOTA1 and QUOTA2, made current.
    void LavoroProiettato() {
        LavoroInclinato();
        Ui.Risposte.enqueue(IDYES);
        ASSERT_EQ(ProiettaModelliScelti({"PROG", "QUOTA1", "QUOTA2"}, 0), ProiezioneFatta);
        ASSERT_EQ(GlobaliLavoro.NomeLavoro, "PROG");
        Ui.Messaggi.clear();
    }
};

inline const QuotaDi Inclinato = [](double x, double) { return 100 + 0.1 * x; };
inline const QuotaDi Piano100 = [](double, double) { return 100.0; };
inline const QuotaDi Piano101 = [](double, double) { return 101.0; };
