#include "survey/dtm/VELTriangolazione.h"

#include "RiferimentoTriangolazione.h"
#include "foundation/CADGeometria.h"
#include "support/Ambiente.h"
#include "survey/dtm/VELFunzioni.h"

#include <QSet>

#include <gtest/gtest.h>

namespace {

IPunti P(const char* nome, double x, double y, double z = 0) {
    return {nome, x, y, z, "QUOTA1"};
}

ICont L(const IPunti& a, const IPunti& b, const char* tipo) {
    return {a.Nome, a.X, a.Y, a.Z, b.Nome, b.X, b.Y, b.Z, "QUOTA1", tipo};
}

QString Descrivi(const ITri& t) {
    return QStringLiteral("%1 %2 %3").arg(t.VERTICE_A, t.VERTICE_B, t.VERTICE_C);
}

QString Descrivi(const TriangoloFronte& t) {
    return QStringLiteral("%1 %2 %3").arg(t.NomeA, t.NomeB, t.NomeC);
}

template <class T> QStringList Descrivi(const std::vector<T>& lista) {
    QStringList testi;
    for (const T& t : lista)
        testi << Descrivi(t);
    return testi;
}

template <class T> double AreaConSegno(const T& t) {
    return ((t.XB - t.XA) * (t.YC - t.YA) - (t.YB - t.YA) * (t.XC - t.XA)) / 2;
}

// Every side of every triangle against every line: a crossing other than at a shared
// end point is a fault.
bool AttraversaLinee(const std::vector<TriangoloFronte>& triangoli, const std::vector<ICont>& linee,
                     QString& dove) {
    for (const TriangoloFronte& t : triangoli) {
        const double x[4] = {t.XA, t.XB, t.XC, t.XA}, y[4] = {t.YA, t.YB, t.YC, t.YA};
        for (int s = 0; s < 3; ++s)
            for (const ICont& l : linee) {
                if (SegmentiConEstremoComune(x[s], y[s], x[s + 1], y[s + 1], l.XA, l.YA, l.XB,
                                             l.YB))
                    continue;
                if (ControllaIntersezioneSegmenti(x[s], y[s], x[s + 1], y[s + 1], l.XA, l.YA, l.XB,
                                                  l.YB)) {
                    dove = Descrivi(t) + " / " + l.NomeA + "-" + l.NomeB;
                    return true;
                }
            }
    }
    return false;
}

// The points of the model that are no vertex of any triangle.
QStringList PuntiEsclusi(const std::vector<IPunti>& punti,
                         const std::vector<TriangoloFronte>& triangoli) {
    QSet<QString> vertici;
    for (const TriangoloFronte& t : triangoli)
        vertici << t.NomeA << t.NomeB << t.NomeC;
    QStringList esclusi;
    for (const IPunti& p : punti)
        if (p.Quota == "QUOTA1" && !vertici.contains(p.Nome))
            esclusi << p.Nome;
    return esclusi;
}

// The lists in the order the run loads them: western end first, sorted by East.
void OrdinaListe(std::vector<IPunti>& punti, std::vector<ICont>& lati) {
    for (ICont& l : lati)
        if (l.XB < l.XA)
            std::swap(l.NomeA, l.NomeB), std::swap(l.XA, l.XB), std::swap(l.YA, l.YB);
    OrdinaPuntiTriangolazione(punti);
    OrdinaLineeTriangolazione(lati);
}

// The ten-metre square: south-west 1, south-east 2, north-east 3, north-west 4.
struct Quadrato {
    std::vector<IPunti> Punti{P("1", 0, 0, 1), P("2", 10, 0, 2), P("3", 10, 10, 3),
                              P("4", 0, 10, 4)};
    std::vector<ICont> Contorno() const {
        return {L(Punti[0], Punti[1], "C"), L(Punti[1], Punti[2], "C"), L(Punti[2], Punti[3], "C"),
                L(Punti[3], Punti[0], "C")};
    }
};

} // namespace

TEST(TriangolazioneFronte, QuadratoDivisoSullaDiagonaleDaNordOvestASudEst) {
    Quadrato q;
    std::vector<ICont> aperto = q.Contorno(), lati = q.Contorno();
    std::vector<ITri> triangoli;
    ASSERT_EQ(TriangolaPuntiStrato(q.Punti, aperto, lati, "QUOTA1", triangoli), 0);
    // The west side comes first; of its two equal candidates the south-east corner is the
    // earlier in the point list.
    EXPECT_EQ(Descrivi(triangoli), QStringList({"1 2 4", "4 2 3"}));
    for (const ITri& t : triangoli) {
        EXPECT_GT(AreaConSegno(t), 0);
        EXPECT_EQ(t.QUOTA, "QUOTA1");
    }
    EXPECT_EQ(triangoli[1].ZA, 4);
    EXPECT_TRUE(lati.empty());
    EXPECT_TRUE(aperto.empty());
}

TEST(TriangolazioneFronte, DiscontinuitaInternaLatoDiDueTriangoli) {
    Quadrato q;
    q.Punti.push_back(P("5", 3, 5, 7));
    q.Punti.push_back(P("6", 7, 5.5, 8));
    std::vector<ICont> aperto = q.Contorno(), lati = q.Contorno();
    lati.push_back(L(q.Punti[4], q.Punti[5], "D"));
    std::vector<ITri> triangoli;
    ASSERT_EQ(TriangolaPuntiStrato(q.Punti, aperto, lati, "QUOTA1", triangoli), 0);
    int conLinea = 0;
    for (const ITri& t : triangoli) {
        const QSet<QString> vertici{t.VERTICE_A, t.VERTICE_B, t.VERTICE_C};
        conLinea += vertici.contains("5") && vertici.contains("6");
        EXPECT_GT(AreaConSegno(t), 0);
    }
    EXPECT_EQ(conLinea, 2);
    EXPECT_EQ(triangoli.size(), size_t(2 * 6 - 4 - 2));
}

TEST(TriangolazioneFronte, SenzaPuntiEsclusiGliStessiTriangoliDiPrima) {
    // Where the front as first written left no point out, the refusal of candidates that
    // cover a point changes nothing: the square, with and without a break line.
    Quadrato q;
    std::vector<IPunti> conLinea = q.Punti;
    conLinea.push_back(P("5", 3, 5, 7));
    conLinea.push_back(P("6", 7, 5.5, 8));
    for (const std::vector<IPunti>& elenco : {q.Punti, conLinea}) {
        std::vector<IPunti> punti = elenco;
        std::vector<ICont> contorno = q.Contorno(), lati = q.Contorno();
        if (punti.size() > 4)
            lati.push_back(L(punti[4], punti[5], "D"));
        OrdinaListe(punti, lati);
        std::vector<TriangoloFronte> prima, ottenuti;
        QString a, b;
        ASSERT_EQ(TriangolaRiferimento(punti, contorno, lati, "QUOTA1", prima, a, b, true), 0);
        ASSERT_TRUE(PuntiEsclusi(punti, prima).isEmpty());
        ASSERT_EQ(TriangolaModello(punti, contorno, lati, "QUOTA1", ottenuti, {}, a, b), 0);
        EXPECT_EQ(Descrivi(ottenuti), Descrivi(prima)) << punti.size();
    }
}

class TriangolazioneMessaggi : public TestConCartella {};

TEST_F(TriangolazioneMessaggi, ContornoApertoFallisceNominandoIlLato) {
    Quadrato q;
    q.Punti.push_back(P("5", 5, 5));
    std::vector<ICont> contorno = q.Contorno();
    contorno.erase(contorno.begin() + 1); // the east side is missing
    std::vector<ICont> aperto = contorno, lati = contorno;
    std::vector<ITri> triangoli;
    EXPECT_EQ(TriangolaPuntiStrato(q.Punti, aperto, lati, "QUOTA1", triangoli), 1);

    std::vector<IPunti> punti = q.Punti;
    OrdinaPuntiTriangolazione(punti);
    std::vector<ICont> ordinati = contorno;
    for (ICont& l : ordinati)
        if (l.XB < l.XA)
            std::swap(l.NomeA, l.NomeB), std::swap(l.XA, l.XB), std::swap(l.YA, l.YB);
    OrdinaLineeTriangolazione(ordinati);
    QString a, b, ra, rb;
    std::vector<TriangoloFronte> ottenuti, riferimento;
    aperto = contorno, lati = ordinati;
    ASSERT_EQ(TriangolaModello(punti, aperto, lati, "QUOTA1", ottenuti, {}, a, b),
              TriangolazioneFallita);
    ASSERT_EQ(TriangolaRiferimento(punti, contorno, ordinati, "QUOTA1", riferimento, ra, rb), 1);
    EXPECT_FALSE(a.isEmpty());
    EXPECT_EQ(QStringList({a, b}), QStringList({ra, rb}));
    EXPECT_EQ(Descrivi(ottenuti), Descrivi(riferimento));

    MostraTriangolazioneFallita(a, b);
    ASSERT_EQ(Ui.Messaggi.size(), 1);
    const QStringList righe = Ui.Messaggi[0].Testo.split('\n');
    ASSERT_EQ(righe.size(), 6);
    EXPECT_EQ(righe[0], "Attenzione: Non è possibile continuare la triangolazione!!");
    EXPECT_EQ(righe[1], QString("Soluzione non trovata tra i punti %1 e %2").arg(a, b));
    EXPECT_EQ(righe[2], "- Verificare che i contorni siano chiusi");
    EXPECT_EQ(righe[3], "- Verificare che non ci siano intersezioni tra le varie linee");
    EXPECT_EQ(righe[4], "- Verificare che non ci siano contorni/discont. uguali a 0");
    EXPECT_EQ(righe[5], "Consultare il manuale per ulteriori informazioni");
}

TEST(TriangolazioneFronte, LatoDiLunghezzaNullaFallisceSenzaBloccarsi) {
    Quadrato q;
    q.Punti.push_back(P("5", 0, 0)); // a second name on the south-west corner
    std::vector<ICont> aperto = q.Contorno(), lati = q.Contorno();
    lati.push_back(L(q.Punti[0], q.Punti[4], "D"));
    std::vector<ITri> triangoli;
    EXPECT_EQ(TriangolaPuntiStrato(q.Punti, aperto, lati, "QUOTA1", triangoli), 1);
}

TEST(TriangolazioneFronte, VerticeTrovatoNellAnelloOltreIlLimiteVieneAccettato) {
    // The only vertex of the short south edge lies 40,000 km away: its ring has a radius
    // above 1e8, and the triangle is taken rather than the model failing.
    std::vector<IPunti> punti{P("A", 0, 0), P("B", 1, 0), P("C", 2, 4e7)};
    std::vector<ICont> contorno{L(punti[0], punti[1], "C"), L(punti[1], punti[2], "C"),
                                L(punti[2], punti[0], "C")};
    std::vector<ICont> aperto = contorno, lati = contorno;
    std::vector<ITri> triangoli;
    ASSERT_EQ(TriangolaPuntiStrato(punti, aperto, lati, "QUOTA1", triangoli), 0);
    EXPECT_EQ(Descrivi(triangoli), QStringList({"A B C"}));
}

TEST(TriangolazioneFronte, ScambioDiOrdinamentoUsatoSoloConChiaviUguali) {
    // Equal Easts: the exchange sort's own order, not a stable one.
    std::vector<IPunti> punti{P("1", 5, 0), P("2", 5, 1), P("3", 1, 0), P("4", 5, 2)};
    std::vector<ICont> vuoto, lati;
    std::vector<ITri> triangoli;
    TriangolaPuntiStrato(punti, vuoto, lati, "QUOTA1", triangoli);
    QStringList nomi;
    for (const IPunti& p : punti)
        nomi << p.Nome;
    // j=0: 3 < 1 swaps (3,2,1,4); j=1: nothing smaller than 5; j=2, j=3 likewise.
    EXPECT_EQ(nomi, QStringList({"3", "2", "1", "4"}));
}

TEST(TriangolazioneFronte, ProvaNelContornoConVerticeSulRaggio) {
    // A diamond: the ray to the West from (0, 0) meets the vertex (-5, 0), where the
    // boundary passes through; from (-5, 5)... the top vertex (0, 5) only touches.
    std::vector<IPunti> v{P("1", -5, 0), P("2", 0, -5), P("3", 5, 0), P("4", 0, 5)};
    std::vector<ICont> rombo{L(v[0], v[1], "C"), L(v[1], v[2], "C"), L(v[2], v[3], "C"),
                             L(v[3], v[0], "C")};
    EXPECT_TRUE(ControllaPuntoInContorno(0, 0, "QUOTA1", rombo));
    EXPECT_TRUE(ControllaPuntoInContorno(4, 0, "QUOTA1", rombo));
    EXPECT_FALSE(ControllaPuntoInContorno(6, 0, "QUOTA1", rombo));
    EXPECT_FALSE(ControllaPuntoInContorno(3, 5, "QUOTA1", rombo)); // touches the top vertex
    EXPECT_FALSE(ControllaPuntoInContorno(0, 0, "QUOTA2", rombo));
    std::vector<const IPunti*> dentro, fuori;
    std::vector<IPunti> prove{P("a", 0, 0), P("b", 6, 0), {"c", 1, 1, 0, "QUOTA2"}};
    SeparaPuntiInterni(prove, rombo, dentro, "QUOTA1", fuori);
    ASSERT_EQ(dentro.size(), 1u);
    ASSERT_EQ(fuori.size(), 1u);
    EXPECT_EQ(dentro[0], &prove[0]);
    EXPECT_EQ(fuori[0], &prove[1]);
}

TEST(TriangolazioneFronte, TriangoloCandidatoRifiutato) {
    const std::vector<ICont> linee{{"P", 4, -1, 0, "Q", 4, 9, 0, "QUOTA1", "D"}};
    // A side crosses the line.
    EXPECT_TRUE(ControllaIntersezioniTriangolo("A", 0, 0, "B", 10, 0, "C", 0, 5, "QUOTA1", linee));
    // The same line in another model does not count.
    EXPECT_FALSE(ControllaIntersezioniTriangolo("A", 0, 0, "B", 10, 0, "C", 0, 5, "QUOTA2", linee));
    // An end of a line inside the triangle.
    const std::vector<ICont> dentro{{"P", 2, 1, 0, "Q", 2, 1.5, 0, "QUOTA1", "D"}};
    EXPECT_TRUE(ControllaIntersezioniTriangolo("A", 0, 0, "B", 10, 0, "C", 0, 5, "QUOTA1", dentro));
    // A line sharing the triangle's vertices.
    const std::vector<ICont> lato{{"A", 0, 0, 0, "B", 10, 0, 0, "QUOTA1", "C"}};
    EXPECT_FALSE(ControllaIntersezioniTriangolo("A", 0, 0, "B", 10, 0, "C", 0, 5, "QUOTA1", lato));
    // A candidate collinear with the edge: two sides overlap.
    EXPECT_TRUE(ControllaIntersezioniTriangolo("A", 0, 0, "B", 10, 0, "C", 20, 0, "QUOTA1", {}));
}

TEST(TriangolazioneFronte, PuntoCopertoDalTriangolo) {
    // A(0,0), B(10,0), C(0,10): counter-clockwise, and the same triangle clockwise.
    const double antiorario[6] = {0, 0, 10, 0, 0, 10}, orario[6] = {0, 0, 0, 10, 10, 0};
    struct Caso {
        double X, Y;
        bool Coperto;    // in the counter-clockwise triangle
        bool CopertoBis; // in the clockwise one, where the edge A-B is the west side
    } casi[] = {
        {2, 2, true, true},         // inside
        {0, 5, true, false},        // on A-C; on the edge of the clockwise one
        {5, 5, true, true},         // on B-C
        {5, 0, false, true},        // on the edge A-B; on A-C of the clockwise one
        {5, 1e-8, false, true},     // within the tolerance of A-B
        {5, 5 + 5e-8, true, true},  // within the tolerance of B-C, outside
        {1e-8, 1e-8, false, false}, // on a vertex
        {10, 5e-8, false, false},   // on a vertex, within the tolerance
        {6, 6, false, false},       // outside
        {-1, 0, false, false},      // beyond A on the line of A-B
        {0, 11, false, false},      // beyond C on the line of A-C
    };
    for (const Caso& c : casi) {
        EXPECT_EQ(Fronte::PuntoCoperto(antiorario, c.X, c.Y), c.Coperto) << c.X << " " << c.Y;
        EXPECT_EQ(Fronte::PuntoCoperto(orario, c.X, c.Y), c.CopertoBis) << c.X << " " << c.Y;
    }
    // A triangle of three collinear points covers nothing but its sides.
    const double piatto[6] = {0, 0, 10, 0, 5, 0};
    EXPECT_FALSE(Fronte::PuntoCoperto(piatto, 2, 1));
}

TEST(TriangolazioneFronte, PuntoVicinoAlLatoNonVieneEscluso) {
    // The west side's best candidate C makes a thin triangle over the point Q close to
    // the side: taken, it would leave Q out of the model. Q itself closes the side instead.
    std::vector<IPunti> punti{P("A", 0, 0, 10),    P("B", 0, 10, 11), P("C", 0.5, 5, 12),
                              P("Q", 0.05, 1, 30), P("D", 10, 0, 13), P("E", 10, 10, 14)};
    std::vector<ICont> contorno{L(punti[0], punti[4], "C"), L(punti[4], punti[5], "C"),
                                L(punti[5], punti[1], "C"), L(punti[1], punti[0], "C")};
    std::vector<ICont> lati = contorno;
    OrdinaListe(punti, lati);
    std::vector<TriangoloFronte> prima, attesi, ottenuti;
    QString a, b;
    ASSERT_EQ(TriangolaRiferimento(punti, contorno, lati, "QUOTA1", prima, a, b, true), 0);
    ASSERT_EQ(PuntiEsclusi(punti, prima), QStringList{"Q"}); // the fault being mended
    ASSERT_EQ(TriangolaRiferimento(punti, contorno, lati, "QUOTA1", attesi, a, b), 0);
    std::vector<ICont> aperto = contorno;
    ASSERT_EQ(TriangolaModello(punti, aperto, lati, "QUOTA1", ottenuti, {}, a, b), 0);
    EXPECT_EQ(Descrivi(ottenuti), Descrivi(attesi));
    EXPECT_TRUE(PuntiEsclusi(punti, ottenuti).isEmpty());
    double area = 0;
    for (const TriangoloFronte& t : ottenuti)
        area += AreaConSegno(t);
    EXPECT_NEAR(area, 100, 1e-9);
    EXPECT_EQ(ottenuti.size(), size_t(2 * 6 - 4 - 2));
}

TEST(TriangolazioneFronte, PuntoCoincidenteConUnVerticeNonRifiuta) {
    // A second name on the place of a vertex (exactly or within the tolerance) cannot be
    // a vertex of its own: it refuses nothing, and the triangles are those of the front
    // as first written.
    for (double scarto : {0.0, 5e-8}) {
        Quadrato q;
        std::vector<IPunti> punti = q.Punti;
        punti.push_back(P("5", 4, 6, 5));
        punti.push_back(P("6", 4 + scarto, 6, 9));
        std::vector<ICont> contorno = q.Contorno(), lati = q.Contorno();
        OrdinaListe(punti, lati);
        std::vector<TriangoloFronte> prima, ottenuti;
        QString a, b;
        ASSERT_EQ(TriangolaRiferimento(punti, contorno, lati, "QUOTA1", prima, a, b, true), 0);
        ASSERT_EQ(TriangolaModello(punti, contorno, lati, "QUOTA1", ottenuti, {}, a, b), 0);
        EXPECT_EQ(Descrivi(ottenuti), Descrivi(prima)) << scarto;
        EXPECT_EQ(PuntiEsclusi(punti, ottenuti), QStringList{"6"}) << scarto;
    }
}

TEST(TriangolazioneFronte, LatiDelFronte) {
    std::vector<ICont> lista;
    AggiungiLatoFronte("1", "2", "QUOTA1", 0, 0, 0, 1, 0, 0, true, lista);
    AggiungiLatoFronte("2", "1", "QUOTA1", 1, 0, 0, 0, 0, 0, true, lista);
    AggiungiLatoFronte("2", "1", "QUOTA2", 1, 0, 0, 0, 0, 0, true, lista);
    AggiungiLatoFronte("2", "1", "QUOTA1", 1, 0, 0, 0, 0, 0, false, lista);
    ASSERT_EQ(lista.size(), 3u);
    EXPECT_EQ(lista[0].Tipo, "S");
    RimuoviLatoFronte("1", "2", "QUOTA2", lista);
    RimuoviLatoFronte("1", "2", "QUOTA1", lista);
    ASSERT_EQ(lista.size(), 1u);
    EXPECT_EQ(lista[0].NomeA, "2");
    EXPECT_EQ(lista[0].Quota, "QUOTA1");
}

TEST(TriangolazioneFronte, OrdinamentiDeiTratti) {
    std::vector<IPunti> punti{P("a", 2, 9), P("b", 1, 5), P("c", 2 + 5e-8, 1), P("d", 1, 3)};
    OrdinaPuntiTriangolazione(punti);
    QStringList nomi;
    for (const IPunti& p : punti)
        nomi << p.Nome;
    EXPECT_EQ(nomi, QStringList({"d", "b", "c", "a"}));
    std::vector<ICont> lati{{"a", 1, 0, 0, "b", 9, 0, 0, "Q", "C"},
                            {"c", 1, 0, 0, "d", 3, 0, 0, "Q", "C"},
                            {"e", 0, 0, 0, "f", 7, 0, 0, "Q", "C"}};
    OrdinaLineeTriangolazione(lati);
    EXPECT_EQ(lati[0].NomeA, "e");
    EXPECT_EQ(lati[1].NomeA, "c");
    EXPECT_EQ(lati[2].NomeA, "a");
}

// --- the indexed front against the plain steps on random jobs ---------------------------

struct CasoCasuale {
    const char* Nome;
    OpzioniLavoro Opzioni;
};

class ConfrontoRiferimento : public ::testing::TestWithParam<CasoCasuale> {};

TEST_P(ConfrontoRiferimento, StessiTriangoliNelloStessoOrdine) {
    const CasoCasuale caso = GetParam();
    for (unsigned seme = 1; seme <= 3; ++seme) {
        LavoroCasuale lavoro = CreaLavoroCasuale(seme * 7919 + caso.Opzioni.Punti, caso.Opzioni);
        std::vector<TriangoloFronte> atteso, ottenuto;
        QString ra, rb, a, b;
        const int esitoAtteso = TriangolaRiferimento(lavoro.Punti, lavoro.Aperto, lavoro.Lati,
                                                     "QUOTA1", atteso, ra, rb);
        std::vector<ICont> aperto = lavoro.Aperto, lati = lavoro.Lati;
        int passi = 0;
        const int esito = TriangolaModello(
            lavoro.Punti, aperto, lati, "QUOTA1", ottenuto, [&](int) { return ++passi > 0; }, a, b);
        ASSERT_EQ(esito, esitoAtteso) << caso.Nome << " seme " << seme;
        ASSERT_EQ(esitoAtteso, 0) << caso.Nome << " seme " << seme << " " << ra.toStdString() << "-"
                                  << rb.toStdString();
        const QStringList testiOttenuti = Descrivi(ottenuto), testiAttesi = Descrivi(atteso);
        qsizetype primo = 0;
        while (primo < testiOttenuti.size() && primo < testiAttesi.size() &&
               testiOttenuti[primo] == testiAttesi[primo])
            ++primo;
        ASSERT_EQ(testiOttenuti, testiAttesi)
            << caso.Nome << " seme " << seme << ": first difference at " << primo << " of "
            << testiAttesi.size() << ": " << testiOttenuti.mid(primo, 3).join(", ").toStdString()
            << " / " << testiAttesi.mid(primo, 3).join(", ").toStdString();

        QString dove;
        EXPECT_FALSE(AttraversaLinee(ottenuto, lavoro.Lati, dove))
            << caso.Nome << " seme " << seme << ": " << dove.toStdString();
        double area = 0;
        for (const TriangoloFronte& t : ottenuto) {
            ASSERT_GT(AreaConSegno(t), 0) << caso.Nome << " " << Descrivi(t).toStdString();
            area += AreaConSegno(t);
        }
        EXPECT_NEAR(area, lavoro.AreaContorno, 0.01) << caso.Nome << " seme " << seme;
        // Every point lies inside the boundary, off the lines: each one is a vertex.
        EXPECT_EQ(PuntiEsclusi(lavoro.Punti, ottenuto), QStringList())
            << caso.Nome << " seme " << seme;
        // Where the front as first written left no point out, the triangles are its own.
        std::vector<TriangoloFronte> prima;
        if (TriangolaRiferimento(lavoro.Punti, lavoro.Aperto, lavoro.Lati, "QUOTA1", prima, ra, rb,
                                 true) == 0 &&
            PuntiEsclusi(lavoro.Punti, prima).isEmpty())
            EXPECT_EQ(testiOttenuti, Descrivi(prima)) << caso.Nome << " seme " << seme;
        // Every step closes one triangle; slivers below the area tolerance are not kept.
        const int n = int(lavoro.Punti.size());
        if (!caso.Opzioni.Concavo && caso.Opzioni.Discontinuita == 0 && !caso.Opzioni.Allineati)
            EXPECT_EQ(passi, 2 * n - lavoro.PuntiContorno - 2) << caso.Nome << " seme " << seme;
        EXPECT_LE(passi - int(ottenuto.size()), 2) << caso.Nome << " seme " << seme;
    }
}

INSTANTIATE_TEST_SUITE_P(LavoriCasuali, ConfrontoRiferimento,
                         ::testing::Values(CasoCasuale{"quadrato", {300}},
                                           CasoCasuale{"quadrato grande", {2000}},
                                           CasoCasuale{"concavo", {500, true}},
                                           CasoCasuale{"discontinuita", {600, false, 4}},
                                           CasoCasuale{"concavo con discontinuita", {800, true, 3}},
                                           CasoCasuale{"est uguali", {500, false, 0, true}},
                                           CasoCasuale{"allineati", {500, false, 2, false, true}},
                                           CasoCasuale{"piccolo", {60, false, 1, true, true, 3}}),
                         [](const ::testing::TestParamInfo<CasoCasuale>& info) {
                             QString nome = QString::fromLatin1(info.param.Nome);
                             nome.replace(' ', '_');
                             return nome.toStdString();
                         });

TEST(TriangolazioneFronte, RigheDiPuntiAllineatiSenzaFallimenti) {
    // Rows of collinear points: the front as first written could close a triangle whose new
    // side runs along a row through a point already on the front (seed 20: the side 290-223
    // through 308, over the front's edges 290-308 and 308-223), and then found no vertex
    // for those edges. A side through a point is now refused.
    OpzioniLavoro opzioni;
    opzioni.Punti = 500;
    opzioni.Allineati = true;
    int falliteprima = 0;
    for (unsigned seme = 1; seme <= 30; ++seme) {
        const LavoroCasuale lavoro = CreaLavoroCasuale(seme, opzioni);
        std::vector<TriangoloFronte> prima, attesi, ottenuti;
        QString a, b;
        const int esitoPrima = TriangolaRiferimento(lavoro.Punti, lavoro.Aperto, lavoro.Lati,
                                                    "QUOTA1", prima, a, b, true);
        falliteprima += esitoPrima != 0;
        if (seme == 20)
            EXPECT_EQ(QStringList({a, b}), QStringList({"290", "308"}));
        ASSERT_EQ(
            TriangolaRiferimento(lavoro.Punti, lavoro.Aperto, lavoro.Lati, "QUOTA1", attesi, a, b),
            0)
            << seme << " " << a.toStdString() << "-" << b.toStdString();
        std::vector<ICont> aperto = lavoro.Aperto, lati = lavoro.Lati;
        ASSERT_EQ(TriangolaModello(lavoro.Punti, aperto, lati, "QUOTA1", ottenuti, {}, a, b), 0)
            << seme;
        EXPECT_EQ(Descrivi(ottenuti), Descrivi(attesi)) << seme;
        EXPECT_EQ(PuntiEsclusi(lavoro.Punti, ottenuti), QStringList()) << seme;
        double area = 0;
        for (const TriangoloFronte& t : ottenuti)
            area += AreaConSegno(t);
        EXPECT_NEAR(area, lavoro.AreaContorno, 0.01) << seme;
    }
    EXPECT_GE(falliteprima, 3); // seeds 2, 20 and 28
}

TEST(TriangolazioneFronte, DueModelliNelleStesseListeEInterruzione) {
    // The run keeps every model in one point list and one edge list: each model takes only
    // its own records and leaves the others'.
    Quadrato q;
    std::vector<IPunti> punti = q.Punti;
    std::vector<ICont> lati = q.Contorno();
    for (IPunti p : q.Punti) {
        p.Quota = "QUOTA2", p.Z += 100;
        punti.push_back(p);
    }
    punti.push_back({"5", 5, 4, 107, "QUOTA2"});
    for (ICont l : q.Contorno()) {
        l.Quota = "QUOTA2", l.ZA += 100, l.ZB += 100;
        lati.push_back(l);
    }
    OrdinaPuntiTriangolazione(punti);
    for (ICont& l : lati)
        if (l.XB < l.XA)
            std::swap(l.NomeA, l.NomeB), std::swap(l.XA, l.XB), std::swap(l.YA, l.YB);
    OrdinaLineeTriangolazione(lati);
    std::vector<ICont> aperto;
    for (const ICont& l : lati)
        aperto.push_back(l);
    std::vector<TriangoloFronte> triangoli;
    QString a, b;
    ASSERT_EQ(TriangolaModello(punti, aperto, lati, "QUOTA1", triangoli, {}, a, b), 0);
    EXPECT_EQ(triangoli.size(), 2u);
    EXPECT_EQ(lati.size(), 4u);
    EXPECT_EQ(aperto.size(), 4u);
    for (const ICont& l : lati)
        EXPECT_EQ(l.Quota, "QUOTA2");

    // Stopped by the caller after the first triangle: the lists hold what is left.
    std::vector<ICont> lati2 = lati, aperto2 = aperto;
    int chiamate = 0;
    EXPECT_EQ(TriangolaModello(
                  punti, aperto2, lati2, "QUOTA2", triangoli,
                  [&](int fatti) {
                      ++chiamate;
                      return fatti < 1;
                  },
                  a, b),
              TriangolazioneInterrotta);
    EXPECT_EQ(chiamate, 1);
    EXPECT_EQ(triangoli.size(), 3u);
    EXPECT_FALSE(lati2.empty());

    ASSERT_EQ(TriangolaModello(punti, aperto, lati, "QUOTA2", triangoli, {}, a, b), 0);
    ASSERT_EQ(triangoli.size(), 3u + 4u);
    for (size_t i = 3; i < triangoli.size(); ++i) {
        EXPECT_EQ(triangoli[i].Quota, "QUOTA2");
        EXPECT_GT(triangoli[i].ZA, 100);
    }
    EXPECT_TRUE(lati.empty());
    EXPECT_TRUE(aperto.empty());
}

TEST(TriangolazioneFronte, GrigliaRegolare) {
    // A levelling grid: every row and column collinear, the boundary through the outer
    // points. Each cell becomes two triangles.
    for (int n : {2, 5, 12}) {
        std::vector<IPunti> punti;
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j)
                punti.push_back(
                    P(qPrintable(QString("%1_%2").arg(i).arg(j)), i * 5.0, j * 5.0, 100 + i + j));
        auto vertice = [&](int i, int j) { return punti[size_t(i * n + j)]; };
        std::vector<IPunti> anello;
        for (int k = 0; k < n - 1; ++k)
            anello.push_back(vertice(k, 0));
        for (int k = 0; k < n - 1; ++k)
            anello.push_back(vertice(n - 1, k));
        for (int k = n - 1; k > 0; --k)
            anello.push_back(vertice(k, n - 1));
        for (int k = n - 1; k > 0; --k)
            anello.push_back(vertice(0, k));
        std::vector<ICont> lati;
        for (size_t k = 0; k < anello.size(); ++k) {
            const IPunti& a = anello[k];
            const IPunti& b = anello[(k + 1) % anello.size()];
            lati.push_back(a.X <= b.X ? L(a, b, "C") : L(b, a, "C"));
        }
        OrdinaPuntiTriangolazione(punti);
        std::vector<ICont> aperto = lati;
        OrdinaLineeTriangolazione(lati);
        std::vector<TriangoloFronte> ottenuti, attesi;
        QString a, b;
        ASSERT_EQ(TriangolaRiferimento(punti, aperto, lati, "QUOTA1", attesi, a, b), 0) << n;
        ASSERT_EQ(TriangolaModello(punti, aperto, lati, "QUOTA1", ottenuti, {}, a, b), 0) << n;
        EXPECT_EQ(Descrivi(ottenuti), Descrivi(attesi)) << n;
        EXPECT_EQ(int(ottenuti.size()), 2 * (n - 1) * (n - 1)) << n;
    }
}
