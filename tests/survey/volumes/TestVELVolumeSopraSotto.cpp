// The volume of a model against the nearest model above or below it: the layers of a job
// with their exact volumes, the trace, the register row, the failures, and the indexed
// lookups held against the plain walks.
#include "survey/volumes/VELVolumeSopraSotto.h"

#include "RiferimentoVolumi.h"
#include "foundation/CADGlobali.h"
#include "support/TabelleLavoro.h"
#include "survey/base/VELFunzioniGeometria.h"

#include <QFile>
#include <QRegularExpression>

#include <cmath>
#include <random>

namespace {

class VolumeSopraSotto : public TestConTabelleLavoro {
  protected:
    void SetUp() override {
        TestConTabelleLavoro::SetUp();
        StatoCAD.CartellaTesti = CartellaProgramma + "OutTxt/";
        ASSERT_TRUE(QDir().mkpath(StatoCAD.CartellaTesti));
        ASSERT_EQ(CreaTabellaDaStruct("PIANI", File(".vep")), 0);
        ASSERT_TRUE(Registro.Apri(File(".vep")));
        Registro.Aggiungi();
        ASSERT_TRUE(Registro.ScriviTesto(0, "QUOTA_A", "QUOTA1"));
        ASSERT_TRUE(Registro.ScriviTesto(0, "QUOTA_B", "SOPRA"));
        ASSERT_TRUE(Registro.ScriviReale(0, "A2D_RIP", 7));
        ASSERT_TRUE(Registro.Salva());
    }
    void TearDown() override {
        Registro.Chiudi();
        TestConTabelleLavoro::TearDown();
    }

    // The job's triangles, with `modelli` model columns in its points table.
    static void ScriviTriangoli(int modelli, const std::vector<ITri>& triangoli) {
        Modelli(modelli);
        TriangoliCompleti(triangoli);
    }

    int Calcola(const QString& modello, bool sopra) {
        return CalcolaVolumeSopraSotto(modello, sopra, "CAVA", Triangoli, Punti, {&Registro, 0},
                                       nullptr);
    }
    double Campo(const char* nome) const { return Registro.LeggiReale(0, nome); }
    double Somma(double ITri::*campo) const {
        double s = 0;
        for (const ITri& t : Triangoli)
            s += t.*campo;
        return s;
    }
    static QByteArray Traccia() {
        QFile file(FileTracciaSopraSotto());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("mancante");
    }

    Tabella Registro;
    std::vector<ITri> Triangoli;
    std::vector<Volumi::IPunti> Punti;
};

const auto QuotaCostante = [](double z) { return [z](double, double) { return z; }; };

} // namespace

TEST_F(VolumeSopraSotto, SopraSceglieIlModelloPiuVicinoSottoNonTrovaNulla) {
    std::vector<ITri> lista;
    QuadratoDiProva(lista, "QUOTA1", 0, 0, 10, false, QuotaCostante(100));
    QuadratoDiProva(lista, "QUOTA2", 0, 0, 10, true, QuotaCostante(105));
    QuadratoDiProva(lista, "QUOTA3", 0, 0, 10, false, QuotaCostante(102));
    ScriviTriangoli(3, lista);

    ASSERT_EQ(Calcola("quota1 ", true), 0);
    EXPECT_TRUE(Ui.Messaggi.isEmpty());
    EXPECT_NEAR(Campo("RIPORTO"), 200, 1e-9);
    EXPECT_EQ(Campo("STERRO"), 0);
    EXPECT_NEAR(Campo("SCARTO"), 200, 1e-9);
    EXPECT_EQ(Campo("AREA_B"), 0);
    EXPECT_EQ(Campo("TRIANG_B"), 0);
    EXPECT_NEAR(Campo("AREA_A"), 100, 1e-9);
    EXPECT_EQ(Campo("TRIANG_A"), double(Triangoli.size()));
    EXPECT_EQ(Campo("A2D_RIP"), 7); // the area fields keep what they held
    EXPECT_NEAR(Somma(&ITri::RIPORTO), 200, 1e-9);
    EXPECT_NEAR(Somma(&ITri::AREA), 100, 1e-9);
    for (const ITri& t : Triangoli) {
        EXPECT_EQ((std::vector<double>{t.ZA, t.ZB, t.ZC, t.ZR1, t.ZR2, t.ZR3}),
                  (std::vector<double>{100, 100, 100, 102, 102, 102}));
        EXPECT_EQ(t.NZA, 2);
    }
    // The four corners and the crossing of the diagonals, shared by the four pieces and
    // named by a running number with gaps.
    EXPECT_EQ(Punti.size(), 5u);
    EXPECT_EQ(Punti.front().Nome, "1");
    EXPECT_EQ(Punti.back().Nome.toInt(), 3 * 2 + 3); // first met in the third piece

    // Four lines per piece, CR LF, 15 significant digits.
    const QByteArray traccia = Traccia();
    const QList<QByteArray> righe = traccia.split('\n');
    EXPECT_TRUE(traccia.endsWith("\r\n"));
    ASSERT_EQ(righe.size() - 1, 4 * qsizetype(Triangoli.size()));
    const QRegularExpression vertice("^-?[0-9.e+-]+,-?[0-9.e+-]+,100/102\r$");
    for (qsizetype i = 0; i + 1 < righe.size(); ++i) {
        if (i % 4 < 3)
            EXPECT_TRUE(vertice.match(QString::fromLatin1(righe[i])).hasMatch()) << righe[i].data();
        else
            EXPECT_EQ(righe[i], "25 = 50\r");
    }

    ASSERT_EQ(Calcola("QUOTA1", false), 0);
    EXPECT_EQ(Campo("RIPORTO"), 0);
    EXPECT_EQ(Campo("STERRO"), 0);
    EXPECT_EQ(Campo("SCARTO"), 0);
    EXPECT_EQ(Traccia(), "");
    for (const ITri& t : Triangoli)
        EXPECT_EQ(t.ZR1, QuotaSconosciuta);
}

TEST_F(VolumeSopraSotto, TraccaDiUnPezzoInNumeriGenerali) {
    std::vector<ITri> lista;
    ITri t;
    t.QUOTA = "QUOTA1";
    t.VERTICE_A = "A", t.XA = 0, t.YA = 0, t.ZA = 3.25;
    t.VERTICE_B = "B", t.XB = 4, t.YB = 0, t.ZB = 3.25;
    t.VERTICE_C = "C", t.XC = 0, t.YC = 1.5, t.ZC = 3.25;
    lista.push_back(t);
    t.QUOTA = "QUOTA2", t.ZA = t.ZB = t.ZC = 4.5;
    lista.push_back(t);
    ScriviTriangoli(2, lista);
    ASSERT_EQ(Calcola("QUOTA1", true), 0);
    // The vertices by X, the two at X 0 in the order the cut left them.
    EXPECT_EQ(Traccia(), "0,1.5,3.25/4.5\r\n0,0,3.25/4.5\r\n4,0,3.25/4.5\r\n3 = 3.75\r\n");
}

// Ground, the top of a layer and a design surface over [0, 20]^2, each triangulated on its
// own points: the layer over the ground and the layer under the design, exactly.
TEST_F(VolumeSopraSotto, TreTriangolazioniDiverseDannoIVolumiEsatti) {
    const std::vector<std::pair<double, double>> quadrato = {{0, 0}, {20, 0}, {20, 20}, {0, 20}};
    auto modello = [&](const char* quota, unsigned seme, std::function<double(double, double)> z) {
        OpzioniModello o;
        o.Poligono = quadrato, o.Passo = 3, o.Interni = 25, o.Quota = std::move(z);
        // Coordinates on 0.1 m keep the elevations exact at the table's three decimals.
        o.Arrotonda = 0.1, o.Seme = seme;
        return ModelloDiProva(quota, o);
    };
    std::vector<ITri> lista = modello("QUOTA1", 3, [](double x, double) { return 100 + 0.05 * x; });
    for (const ITri& t : modello("QUOTA2", 17, [](double, double y) { return 103 + 0.02 * y; }))
        lista.push_back(t);
    for (const ITri& t : modello("QUOTA3", 29, [](double, double) { return 106.0; }))
        lista.push_back(t);
    ScriviTriangoli(3, lista);

    ASSERT_EQ(Calcola("QUOTA1", true), 0);
    EXPECT_NEAR(Campo("RIPORTO"), 1080, 1080e-9);
    EXPECT_NEAR(Somma(&ITri::RIPORTO), 1080, 1080e-9);
    EXPECT_EQ(Somma(&ITri::STERRO), 0);
    EXPECT_NEAR(Somma(&ITri::AREA), 400, 400e-9);

    ASSERT_EQ(Calcola("QUOTA3", false), 0);
    EXPECT_NEAR(Somma(&ITri::STERRO), -1120, 1120e-9);
    EXPECT_NEAR(Campo("STERRO"), -1120, 1e-3);
    EXPECT_EQ(Somma(&ITri::RIPORTO), 0);
    EXPECT_TRUE(Ui.Messaggi.isEmpty());
}

TEST_F(VolumeSopraSotto, UnModelloSoloDaZeriMaContaArea) {
    std::vector<ITri> lista;
    QuadratoDiProva(lista, "QUOTA1", 0, 0, 10, false, QuotaCostante(100));
    ScriviTriangoli(1, lista);
    ASSERT_EQ(Calcola("QUOTA1", true), 0);
    EXPECT_NEAR(Campo("AREA_A"), 100, 1e-9);
    EXPECT_EQ(Campo("TRIANG_A"), 2);
    EXPECT_EQ(Campo("RIPORTO"), 0);
    EXPECT_EQ(Triangoli.size(), 2u);
    EXPECT_EQ(Triangoli[0].ZR1, QuotaSconosciuta);
}

// A model that covers only part of a piece's vertices is never chosen for it; the model
// that covers the whole piece is, even farther.
TEST_F(VolumeSopraSotto, UnModelloCheCopreInParteNonVieneScelto) {
    std::vector<ITri> lista;
    QuadratoDiProva(lista, "QUOTA1", 0, 0, 10, false, QuotaCostante(100));
    QuadratoDiProva(lista, "QUOTA2", 0, 0, 10, false, QuotaCostante(110));
    QuadratoDiProva(lista, "QUOTA3", 0, 0, 5, false, QuotaCostante(101)); // a corner only
    ScriviTriangoli(3, lista);
    ASSERT_EQ(Calcola("QUOTA1", true), 0);
    double vicino = 0, lontano = 0;
    for (const ITri& t : Triangoli)
        (t.ZR1 == 101 ? vicino : lontano) += t.AREA;
    EXPECT_NEAR(vicino, 25, 1e-9);
    EXPECT_NEAR(lontano, 75, 1e-9);
    EXPECT_NEAR(Campo("RIPORTO"), 25 * 1 + 75 * 10, 1e-6);
}

// A model at the same elevation is a candidate above and below, at distance 0.
TEST_F(VolumeSopraSotto, UnModelloAllaStessaQuotaValeSopraESotto) {
    std::vector<ITri> lista;
    QuadratoDiProva(lista, "QUOTA1", 0, 0, 10, false, QuotaCostante(100));
    QuadratoDiProva(lista, "QUOTA2", 0, 0, 10, true, QuotaCostante(100));
    ScriviTriangoli(2, lista);
    for (bool sopra : {true, false}) {
        ASSERT_EQ(Calcola("QUOTA1", sopra), 0);
        EXPECT_EQ(Campo("STERRO"), 0);
        EXPECT_EQ(Campo("RIPORTO"), 0);
        EXPECT_EQ(Traccia().count('\n'), 4 * qsizetype(Triangoli.size()));
        for (const ITri& t : Triangoli)
            EXPECT_EQ(t.ZR1, 100);
    }
}

TEST_F(VolumeSopraSotto, IFallimentiLoDiconoUnaVoltaENonScrivonoNulla) {
    std::vector<ITri> lista;
    QuadratoDiProva(lista, "QUOTA2", 0, 0, 10, false, QuotaCostante(100));
    ScriviTriangoli(2, lista);
    {
        QFile traccia(FileTracciaSopraSotto());
        ASSERT_TRUE(traccia.open(QIODevice::WriteOnly));
        traccia.write("prima");
    }
    const QByteArray riga = Registro.LeggiGrezzo(0, "RIPORTO");

    // Triangles, none of the model: the engine's message alone.
    EXPECT_EQ(Calcola("QUOTA1", true), 3);
    EXPECT_EQ(Testi(), QStringList{"Attenzione: lo strato/modello QUOTA1 non contiene triangoli"});
    EXPECT_TRUE(Triangoli.empty());
    EXPECT_TRUE(Punti.empty());

    Ui.Messaggi.clear();
    ScriviTriangoli(2, {});
    EXPECT_EQ(Calcola("QUOTA1", true), 2);
    EXPECT_EQ(Testi(), QStringList{"Attenzione: lo strato/modello QUOTA1 non contiene triangoli"});

    Ui.Messaggi.clear();
    Tabella occupata;
    ASSERT_TRUE(occupata.Apri(File(".vet")));
    EXPECT_EQ(Calcola("QUOTA1", true), 1);
    EXPECT_EQ(Testi(), QStringList{"Attenzione: impossibile accedere al lavoro"});
    EXPECT_EQ(Registro.LeggiGrezzo(0, "RIPORTO"), riga);
    EXPECT_EQ(Traccia(), "prima");
    EXPECT_FALSE(Ui.Attesa);
    EXPECT_FALSE(Ui.FinestraAttesa);
}

// The indexed lookups give what the plain walks give, on models whose triangles meet
// along edges and at vertices everywhere.
TEST_F(VolumeSopraSotto, LeRicercheIndicizzateDannoLeRisposteDelleScansioni) {
    const std::vector<std::pair<double, double>> poligono = {{0, 0}, {30, 0}, {30, 20}, {0, 20}};
    std::vector<ITri> ordinati;
    for (const auto& [quota, seme] : {std::pair{"QUOTA1", 5u}, {"QUOTA2", 8u}}) {
        OpzioniModello o;
        o.Poligono = poligono, o.Passo = 2, o.Interni = 60, o.Arrotonda = 0.5, o.Seme = seme;
        o.Quota = [seme](double x, double y) { return 100 + 0.01 * seme * x - 0.03 * y; };
        for (ITri t : ModelloDiProva(quota, o)) {
            const std::array<int, 3> v = OrdineVerticiPerX(t.XA, t.XB, t.XC);
            const double x[3] = {t.XA, t.XB, t.XC}, y[3] = {t.YA, t.YB, t.YC},
                         z[3] = {t.ZA, t.ZB, t.ZC};
            t.XA = x[v[0]], t.YA = y[v[0]], t.ZA = z[v[0]];
            t.XB = x[v[1]], t.YB = y[v[1]], t.ZB = z[v[1]];
            t.XC = x[v[2]], t.YC = y[v[2]], t.ZC = z[v[2]];
            ordinati.push_back(t);
        }
    }
    std::stable_sort(ordinati.begin(), ordinati.end(),
                     [](const ITri& a, const ITri& b) { return a.XA < b.XA; });
    // Pieces: the first model's triangles, each twice, so that coinciding pieces abound.
    std::vector<ITri> pezzi;
    for (const ITri& t : ordinati)
        if (t.QUOTA == "QUOTA1")
            pezzi.push_back(t), pezzi.push_back(t);

    const auto quote = CercaQuoteModelloSuPezzi(ordinati, "QUOTA2", pezzi);
    const auto coincidenti = CercaPezziCoincidenti(pezzi);
    const auto InPiano = [](const ITri& t) {
        return TriangoloXYZ{{{t.XA, t.YA, 0}, {t.XB, t.YB, 0}, {t.XC, t.YC, 0}}};
    };
    ASSERT_EQ(quote.size(), pezzi.size());
    int trovate = 0;
    for (size_t i = 0; i < pezzi.size(); ++i) {
        const ITri& p = pezzi[i];
        const double maxX = std::max({p.XA, p.XB, p.XC});
        const double x[3] = {p.XA, p.XB, p.XC}, y[3] = {p.YA, p.YB, p.YC};
        for (int k = 0; k < 3; ++k) {
            double attesa = QuotaSconosciuta;
            for (const ITri& t : ordinati) {
                if (t.XA > maxX)
                    break;
                if (t.QUOTA == "QUOTA2" && ControllaPuntoInTriangolo(x[k], y[k], 0, t.XA, t.YA, 0,
                                                                     t.XB, t.YB, 0, t.XC, t.YC, 0))
                    attesa = CalcolaQuotaPianoTrePunti(x[k], y[k], t.XA, t.YA, t.ZA, t.XB, t.YB,
                                                       t.ZB, t.XC, t.YC, t.ZC);
            }
            ASSERT_EQ(quote[i][size_t(k)], attesa) << i << " " << k;
            trovate += attesa != QuotaSconosciuta;
        }
        std::vector<int> attesi;
        for (size_t j = 0; j < pezzi.size(); ++j) {
            const ITri& q = pezzi[j];
            if (ConfrontaTriangoliCoordinate(InPiano(p), InPiano(q)))
                attesi.push_back(int(j));
        }
        ASSERT_EQ(coincidenti[i], attesi) << i;
        ASSERT_EQ(attesi.size(), 2u);
    }
    EXPECT_EQ(trovate, 3 * int(pezzi.size()));
}
