// Reshaping by dividing lines ("Lineare", "Raccordata") on [0,40]x[0,20], a 5 m grid whose
// boundary rises on z = 100 + (x + y)/15 from (0,0) to (40,20) and whose inner points lie at
// 100: the dividing lines x + y = 60j/N, every point between the first and the last on that
// plane, the new points along each line joined by break lines and the boundary split at their
// ends; a break line across a dividing line, the rise of "Raccordata", an open boundary, a list
// of new points past ten thousand, the removal of what the runs made and a full disk.
#include "survey/volumes/VELRisagomatura.h"

#include "foundation/CADGlobali.h"
#include "platform/InterfacciaScriptata.h"
#include "platform/Traduzione.h"
#include "support/Ambiente.h"
#include "support/LimiteFile.h"
#include "support/TabelleLavoro.h"
#include "survey/dtm/VELElaboraTriangoli.h"
#include "survey/jobs/VELModelli.h"

#include <QFileInfo>
#include <QSet>

#include <cmath>

using Progetto::CalcolaQuotaCompensoModello;
using Progetto::IndicePiano;
using Progetto::TArrayLinea;
using Progetto::TArrayPunto;
using Progetto::TArrayTriangolo;
using Progetto::TLinea;
using Progetto::TPunto;

namespace {

constexpr int ColonneLinee = 9; // i = 0 .. 8, x = 5i
constexpr int RigheLinee = 5;   // j = 0 .. 4, y = 5j

QString NomeGriglia(int i, int j) {
    return QString::number(j * ColonneLinee + i + 1);
}

double Rampa(double x, double y) {
    return 100 + (x + y) / 15;
}

// A point of the boundary walk: name and plan position.
TPunto VerticeLinee(int i, int j, double quota) {
    TPunto p;
    p.Nome = NomeGriglia(i, j);
    p.Numero = p.Nome.toInt();
    p.Est = 5.0 * i;
    p.Nord = 5.0 * j;
    p.Quota = quota;
    return p;
}

// The boundary counter-clockwise from (0,0), 5 m lines, elevations from `quota`.
template <typename Quota> TArrayLinea ContornoLinee(Quota quota) {
    std::vector<std::pair<int, int>> giro;
    for (int i = 0; i < ColonneLinee - 1; ++i)
        giro.push_back({i, 0});
    for (int j = 0; j < RigheLinee - 1; ++j)
        giro.push_back({ColonneLinee - 1, j});
    for (int i = ColonneLinee - 1; i > 0; --i)
        giro.push_back({i, RigheLinee - 1});
    for (int j = RigheLinee - 1; j > 0; --j)
        giro.push_back({0, j});
    TArrayLinea linee;
    for (size_t k = 0; k < giro.size(); ++k) {
        const auto [i1, j1] = giro[k];
        const auto [i2, j2] = giro[(k + 1) % giro.size()];
        TLinea l;
        l.A = VerticeLinee(i1, j1, quota(5.0 * i1, 5.0 * j1));
        l.B = VerticeLinee(i2, j2, quota(5.0 * i2, 5.0 * j2));
        linee.push_back(l);
    }
    return linee;
}

class RisagLineeTest : public TestConTabelleLavoro {
  protected:
    void SetUp() override {
        TestConTabelleLavoro::SetUp();
        IscriviLavoroInArchivio();
    }

    // The grid, its boundary and the break lines, triangulated.
    void Lavoro(std::initializer_list<std::pair<QString, QString>> discontinuita = {}) {
        {
            Tabella punti;
            ASSERT_TRUE(punti.Apri(File(".vew")));
            for (int j = 0; j < RigheLinee; ++j)
                for (int i = 0; i < ColonneLinee; ++i) {
                    const bool bordo =
                        i == 0 || j == 0 || i == ColonneLinee - 1 || j == RigheLinee - 1;
                    const int r = punti.Aggiungi();
                    punti.ScriviTesto(r, "NUM", NomeGriglia(i, j));
                    punti.ScriviReale(r, "EST", 5.0 * i);
                    punti.ScriviReale(r, "NORD", 5.0 * j);
                    punti.ScriviReale(r, "QUOTA1", bordo ? Rampa(5.0 * i, 5.0 * j) : 100);
                    punti.ScriviTesto(r, "DESCRIZION", "picchetto " + NomeGriglia(i, j));
                }
            ASSERT_TRUE(punti.Chiudi());
        }
        Tabella linee;
        ASSERT_TRUE(linee.Apri(File(".vec")));
        const auto riga = [&](const QString& a, const QString& b, const char* tipo) {
            const int r = linee.Aggiungi();
            linee.ScriviTesto(r, "PA", a);
            linee.ScriviTesto(r, "PB", b);
            linee.ScriviTesto(r, "TPL", tipo);
            linee.ScriviTesto(r, "QUOTA", "QUOTA1");
        };
        const TArrayLinea contorno = ContornoLinee(Rampa);
        for (const TLinea& l : contorno)
            riga(l.A.Nome, l.B.Nome, "C");
        for (const auto& [a, b] : discontinuita)
            riga(a, b, "D");
        ASSERT_TRUE(linee.Chiudi());
        Ui.Risposte.enqueue(IDYES);
        ASSERT_EQ(EseguiTriangolazione(-2), ElaborazioneFinita);
        Ui.Messaggi.clear();
    }

    static QList<QMap<QString, QString>> Righe(const char* estensione) {
        return RecordDaFuori(File(estensione));
    }
    static QString DescrizioneModello(const QString& campo) {
        for (const QMap<QString, QString>& r : Righe(".vef"))
            if (r.value("CAMPO") == campo)
                return r.value("DESCR");
        return {};
    }
    static double Num(const QMap<QString, QString>& r, const char* campo) {
        return r.value(campo).toDouble();
    }
};

// For "Lineare" with N divisions on the grid: the job's points between the first and the last
// dividing line lie on the plane; each new point on a dividing line at its level; the break
// lines of the new model cover each dividing line from end to end; the boundary of the new
// model keeps its perimeter and has a vertex at every dividing line's end.
class RisagLineeDivisioni : public RisagLineeTest, public ::testing::WithParamInterface<int> {};

} // namespace

TEST_P(RisagLineeDivisioni, OgniPuntoFraLeLineeSulPianoDelContorno) {
    Lavoro();
    const int n = std::abs(GetParam());
    ASSERT_EQ(CreaRisagomatura({RisagLineare, false, false, GetParam(), "", "QUOTA1"}, {}),
              RisagomaturaCreata)
        << Testi().join("|").toStdString();
    EXPECT_EQ(DescrizioneModello("QUOTA2"), "Risag1");
    const double passo = 60.0 / n; // of x + y between two dividing lines
    int delLavoro = 0, nuovi = 0, interni = 0;
    for (const QMap<QString, QString>& r : Righe(".vew")) {
        const double s = Num(r, "EST") + Num(r, "NORD");
        const double z = Num(r, "QUOTA2");
        if (r.value("NUM").toInt() <= ColonneLinee * RigheLinee) {
            ++delLavoro;
            EXPECT_EQ(r.value("DESCRIZION"), "picchetto " + r.value("NUM"));
            if (s > passo && s < 60 - passo) {
                ++interni;
                EXPECT_NEAR(z, Rampa(Num(r, "EST"), Num(r, "NORD")), 1e-3)
                    << r.value("NUM").toStdString();
            }
            continue;
        }
        ++nuovi;
        EXPECT_EQ(r.value("DESCRIZION"), "Risag1 QUOTA2");
        const double linea = std::round(s / passo);
        EXPECT_GE(linea, 1);
        EXPECT_LE(linea, n - 1);
        EXPECT_NEAR(s, linea * passo, 1e-3) << r.value("NUM").toStdString();
        EXPECT_NEAR(z, 100 + linea * 4 / n, 1e-3);
        // Known in the reference model, where it falls in its triangles.
        EXPECT_LT(Num(r, "QUOTA1"), 105);
    }
    EXPECT_EQ(delLavoro, ColonneLinee * RigheLinee);
    EXPECT_GT(nuovi, 0);
    EXPECT_GT(interni, 10);

    std::map<int, double> coperto; // dividing line -> length of its break lines
    double perimetro = 0;
    QSet<QString> vertici;
    for (const QMap<QString, QString>& r : Righe(".vec")) {
        if (r.value("QUOTA") != "QUOTA2")
            continue;
        const double xa = Num(r, "XA"), ya = Num(r, "YA"), xb = Num(r, "XB"), yb = Num(r, "YB");
        const double lunghezza = std::hypot(xb - xa, yb - ya);
        if (r.value("TPL") == "C") {
            perimetro += lunghezza;
            vertici << QString("%1,%2").arg(xa, 0, 'f', 3).arg(ya, 0, 'f', 3);
            continue;
        }
        ASSERT_EQ(r.value("TPL"), "D");
        const double linea = std::round((xa + ya) / passo);
        EXPECT_NEAR(xa + ya, linea * passo, 1e-3);
        EXPECT_NEAR(xb + yb, linea * passo, 1e-3);
        EXPECT_NEAR(Num(r, "ZA"), 100 + linea * 4 / n, 1e-3);
        coperto[int(linea)] += lunghezza;
    }
    EXPECT_NEAR(perimetro, 120, 1e-3);
    ASSERT_EQ(int(coperto.size()), n - 1);
    for (int j = 1; j < n; ++j) {
        // The ends on the two ways round: along the bottom and up the right side, and up the
        // left side and along the top.
        const double d = j * passo;
        const double a[2] = {std::min(d, 40.0), std::max(d - 40, 0.0)};
        const double b[2] = {std::max(d - 20, 0.0), std::min(d, 20.0)};
        EXPECT_NEAR(coperto[j], std::hypot(a[0] - b[0], a[1] - b[1]), 1e-3) << j;
        EXPECT_TRUE(vertici.contains(QString("%1,%2").arg(a[0], 0, 'f', 3).arg(a[1], 0, 'f', 3)))
            << j;
        EXPECT_TRUE(vertici.contains(QString("%1,%2").arg(b[0], 0, 'f', 3).arg(b[1], 0, 'f', 3)))
            << j;
    }
    EXPECT_FALSE(Testi().join("|").contains("Errore")) << Testi().join("|").toStdString();
}

// 4 as the example, 8 with ends inside boundary lines, -4 as 4.
INSTANTIATE_TEST_SUITE_P(Divisioni, RisagLineeDivisioni, ::testing::Values(4, 8, -4));

TEST_F(RisagLineeTest, UnaDiscontinuitaAttraversoUnaLineaNeFondeLaFascia) {
    // From (5,5) to (10,10), across x + y = 15.
    Lavoro({{NomeGriglia(1, 1), NomeGriglia(2, 2)}});
    ASSERT_EQ(CreaRisagomatura({RisagLineare, false, false, 4, "", "QUOTA1"}, {}),
              RisagomaturaCreata);
    for (const QMap<QString, QString>& r : Righe(".vew")) {
        const double x = Num(r, "EST"), y = Num(r, "NORD"), z = Num(r, "QUOTA2");
        const double s = x + y;
        if (r.value("NUM").toInt() > ColonneLinee * RigheLinee) {
            EXPECT_NEAR(std::remainder(s, 15.0), 0, 1e-3);
            EXPECT_GT(s, 20) << "no point along the unusable line";
        } else if (s < 30) {
            // One band from the lowest vertex to x + y = 30.
            const double a = std::hypot(x, y), b = (30 - s) / std::sqrt(2.0);
            EXPECT_NEAR(z, 100 + 2 * a / (a + b), 1e-3) << r.value("NUM").toStdString();
        } else if (s < 45) {
            EXPECT_NEAR(z, Rampa(x, y), 1e-3);
        }
    }
    for (const QMap<QString, QString>& r : Righe(".vec"))
        if (r.value("QUOTA") == "QUOTA2" && r.value("TPL") == "D") {
            EXPECT_GT(Num(r, "XA") + Num(r, "YA"), 20);
        }
}

TEST_F(RisagLineeTest, LeLineeDividentiNelleDueMisure) {
    // The boundary flat up to x + y = 30, then rising 1 in 10 of x + y.
    const auto metaPiatta = [](double x, double y) { return 100 + std::max(0.0, x + y - 30) / 10; };
    const struct {
        int Modo;
        double Livelli[3], Somme[3];
    } casi[] = {
        {RisagLineare, {100.75, 101.5, 102.25}, {15, 30, 45}},
        {RisagRaccordata, {100.75, 101.5, 102.25}, {37.5, 45, 52.5}},
    };
    for (const auto& c : casi) {
        TArrayLinea dividenti;
        ASSERT_TRUE(LineeDividenti(4, c.Modo, ContornoLinee(metaPiatta), dividenti));
        ASSERT_EQ(dividenti.size(), 4u);
        EXPECT_EQ(dividenti[0].A.Nome, NomeGriglia(0, 0));
        EXPECT_EQ(dividenti[0].B.Nome, NomeGriglia(8, 4));
        for (int j = 1; j < 4; ++j) {
            const TLinea& d = dividenti[size_t(j)];
            EXPECT_EQ(d.Tag, "");
            for (const TPunto& e : {d.A, d.B}) {
                EXPECT_NEAR(e.Est + e.Nord, c.Somme[j - 1], 1e-9) << c.Modo << " " << j;
                EXPECT_DOUBLE_EQ(e.Quota, c.Livelli[j - 1]);
            }
            // A on the way along the bottom, B on the way up the left side.
            EXPECT_TRUE(d.A.Nord < 1e-9 || d.A.Est > 40 - 1e-9);
            EXPECT_TRUE(d.B.Est < 1e-9 || d.B.Nord > 20 - 1e-9);
        }
    }
}

TEST_F(RisagLineeTest, UnContornoApertoSiFermaColNomeDelModello) {
    Lavoro();
    {
        // A side of the right edge lost after the triangulation.
        Tabella t;
        ASSERT_TRUE(t.Apri(File(".vec")));
        int tolta = -1;
        for (int r = 0; r < t.ContaRecord() && tolta < 0; ++r)
            if (t.LeggiTesto(r, "PA").trimmed() == NomeGriglia(8, 1))
                tolta = r;
        ASSERT_GE(tolta, 0);
        ASSERT_TRUE(t.Cancella(tolta));
        ASSERT_TRUE(t.Chiudi());
    }
    const auto prima = ContenutoTabellePunti(File(""));
    for (int modo : {RisagLineare, RisagRaccordata}) {
        Ui.Messaggi.clear();
        EXPECT_EQ(CreaRisagomatura({modo, false, false, 4, "", "QUOTA1"}, {}),
                  RisagomaturaContornoAperto);
        EXPECT_EQ(Testi(), QStringList{TraduciFormato(
                               "Il contorno del modello %s non è chiuso: dal suo vertice più "
                               "basso non si raggiunge il più alto",
                               {LeggiNomeModello("CAVA", "QUOTA1")})});
        EXPECT_EQ(ContenutoTabellePunti(File("")), prima);
    }
}

TEST_F(RisagLineeTest, UnaSolaDivisioneNonFaNulla) {
    Lavoro();
    const auto prima = ContenutoTabellePunti(File(""));
    for (int modo : {RisagLineare, RisagRaccordata})
        for (int n : {1, -1, 0}) {
            Ui.Messaggi.clear();
            EXPECT_EQ(CreaRisagomatura({modo, true, true, n, "", "QUOTA1"}, {}),
                      RisagomaturaAnnullata);
            EXPECT_TRUE(Testi().isEmpty());
            EXPECT_EQ(ContenutoTabellePunti(File("")), prima);
        }
}

TEST_F(RisagLineeTest, ConCompensoLaNuovaSuperficieSiBilanciaSullaBase) {
    Lavoro();
    Ui.Risposte.enqueue(IDYES);
    ASSERT_EQ(CreaRisagomatura({RisagRaccordata, false, true, 4, "", "QUOTA1"}, {}),
              RisagomaturaCreata);
    EXPECT_EQ(DescrizioneModello("QUOTA2"), "Risag2");
    EXPECT_NEAR(*CalcolaQuotaCompensoModello("QUOTA1", "QUOTA2"), 0, 2e-3);
}

// More new points than the ten thousand the list once held.
TEST_F(RisagLineeTest, LElencoDeiNuoviPuntiCresce) {
    constexpr int lato = 150;
    TArrayTriangolo triangoli;
    TArrayLinea contorno;
    const auto punto = [](int i, int j) {
        TPunto p;
        p.Numero = j * (lato + 1) + i + 1;
        p.Nome = QString::number(p.Numero);
        p.Est = i, p.Nord = j, p.Quota = 100 + 0.01 * (i + j);
        return p;
    };
    for (int i = 0; i < lato; ++i)
        for (int j = 0; j < lato; ++j) {
            triangoli.push_back({punto(i, j), punto(i + 1, j), punto(i + 1, j + 1), {}});
            triangoli.push_back({punto(i, j), punto(i + 1, j + 1), punto(i, j + 1), {}});
        }
    const auto lato1 = [&](TPunto a, TPunto b) { contorno.push_back({a, b, false, {}}); };
    for (int k = 0; k < lato; ++k) {
        lato1(punto(k, 0), punto(k + 1, 0));
        lato1(punto(lato, k), punto(lato, k + 1));
        lato1(punto(lato - k, lato), punto(lato - k - 1, lato));
        lato1(punto(0, lato - k), punto(0, lato - k - 1));
    }
    TArrayLinea dividenti;
    ASSERT_TRUE(LineeDividenti(100, RisagLineare, contorno, dividenti));
    const IndicePiano indice(triangoli);
    const int ultimo = (lato + 1) * (lato + 1);
    int numero = ultimo;
    TArrayPunto nuovi = PuntiNuoviDividenti(numero, dividenti, indice);
    ASSERT_GT(nuovi.size(), 10000u);
    EXPECT_EQ(numero, ultimo + int(nuovi.size()));
    for (size_t k = 0; k < nuovi.size(); ++k)
        ASSERT_EQ(nuovi[k].Numero, ultimo + 1 + int(k));
    MarcaEstremiDividenti(contorno, nuovi);
    int estremi = 0;
    for (const TPunto& p : nuovi)
        estremi += p.Tag.section('_', 1, 1) == "C";
    EXPECT_EQ(estremi, 2 * 99);
}

TEST_F(RisagLineeTest, EliminaPrecedentiTogliIPuntiNuoviETieneQuelliDelLavoro) {
    Lavoro();
    ASSERT_EQ(CreaRisagomatura({RisagLineare, false, false, 4, "", "QUOTA1"}, {}),
              RisagomaturaCreata);
    Ui.Risposte.enqueue(IDYES);
    ASSERT_EQ(CreaRisagomatura({RisagProporzionale, false, false, 50, "QUOTA1", "QUOTA1"}, {}),
              RisagomaturaCreata);
    ASSERT_GT(Righe(".vew").size(), ColonneLinee * RigheLinee);
    EXPECT_TRUE(CercaEliminaRisagomature(false));
    Ui.Risposte.enqueue(IDYES);
    EXPECT_TRUE(CercaEliminaRisagomature(true));
    EXPECT_FALSE(CercaEliminaRisagomature(false));
    EXPECT_EQ(LeggiModelliPunti(nullptr, "CAVA"), QStringList{"QUOTA1"});
    const auto righe = Righe(".vew");
    ASSERT_EQ(righe.size(), ColonneLinee * RigheLinee);
    for (const QMap<QString, QString>& r : righe)
        EXPECT_EQ(r.value("DESCRIZION"), "picchetto " + r.value("NUM"));
    for (const QMap<QString, QString>& r : Righe(".vec"))
        EXPECT_EQ(r.value("QUOTA"), "QUOTA1");
}

TEST_F(RisagLineeTest, IlDiscoPienoLasciaLeTabelleComeErano) {
    Lavoro();
    const QMap<QString, QByteArray> prima = ContenutoTabelleModelli(File(""));
    const qint64 limite = QFileInfo(RisolviPercorso(File(".vew"))).size() + 16;
    {
        LimiteFile pieno{rlim_t(limite)};
        ASSERT_TRUE(pieno.Attivo);
        EXPECT_EQ(CreaRisagomatura({RisagLineare, false, false, 4, "", "QUOTA1"}, {}),
                  RisagomaturaNonScritta);
    }
    EXPECT_FALSE(Testi().isEmpty());
    EXPECT_EQ(ContenutoTabelleModelli(File("")), prima);
    EXPECT_EQ(LeggiModelliPunti(nullptr, "CAVA"), QStringList{"QUOTA1"});
}

// The ways round follow the boundary: a break line from a boundary vertex into the area, even
// first in the list and lower than every vertex, neither leads them inside nor gives the
// lowest vertex; a flat boundary gives one band and no dividing line.
TEST_F(RisagLineeTest, IGiriSeguonoIlContornoSoltanto) {
    TArrayLinea linee = ContornoLinee(Rampa);
    TLinea discontinuita;
    discontinuita.A = VerticeLinee(1, 0, Rampa(5, 0));
    discontinuita.B = VerticeLinee(1, 1, 90);
    discontinuita.Discontinuita = true;
    linee.insert(linee.begin(), discontinuita);
    TArrayLinea dividenti;
    ASSERT_TRUE(LineeDividenti(4, RisagLineare, linee, dividenti));
    EXPECT_EQ(dividenti[0].A.Nome, NomeGriglia(0, 0));
    for (int j = 1; j < 4; ++j) {
        EXPECT_EQ(dividenti[size_t(j)].Tag, "");
        EXPECT_NEAR(dividenti[size_t(j)].A.Est + dividenti[size_t(j)].A.Nord, 15 * j, 1e-9);
        EXPECT_NEAR(dividenti[size_t(j)].B.Est + dividenti[size_t(j)].B.Nord, 15 * j, 1e-9);
    }
    ASSERT_TRUE(LineeDividenti(4, RisagRaccordata,
                               ContornoLinee([](double, double) { return 100.0; }), dividenti));
    ASSERT_EQ(dividenti.size(), 4u);
    for (int j = 1; j < 4; ++j)
        EXPECT_EQ(dividenti[size_t(j)].Tag, "NO");
    TArrayPunto punti = {VerticeLinee(3, 2, 97)};
    QuoteFasce(punti, dividenti);
    EXPECT_DOUBLE_EQ(punti[0].Quota, 100);
}

TEST_F(RisagLineeTest, SoltantoDiscontinuitaNessunContorno) {
    Lavoro();
    {
        Tabella t; // every line of the model made a break line after the triangulation
        ASSERT_TRUE(t.Apri(File(".vec")));
        for (int r = 0; r < t.ContaRecord(); ++r)
            ASSERT_TRUE(t.ScriviTesto(r, "TPL", "D"));
        ASSERT_TRUE(t.Chiudi());
    }
    const auto prima = ContenutoTabellePunti(File(""));
    EXPECT_EQ(CreaRisagomatura({RisagLineare, false, false, 4, "", "QUOTA1"}, {}),
              RisagomaturaContornoAperto);
    EXPECT_EQ(Testi(), QStringList{"Contorni in QUOTA1 non presenti"});
    EXPECT_EQ(ContenutoTabellePunti(File("")), prima);
}
