#include "survey/dtm/VELTriangolazione.h"

#include "RiferimentoTriangolazione.h"
#include "foundation/CADGeometria.h"
#include "foundation/CADGlobali.h"
#include "support/Ambiente.h"
#include "survey/base/VELFunzioniGeometria.h"

#include <QSet>

#include <random>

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

QString Descrivi(const TriangoloPiano& t) {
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

// The points of the model that are no vertex of any triangle.
QStringList PuntiEsclusi(const std::vector<IPunti>& punti,
                         const std::vector<TriangoloPiano>& triangoli) {
    QSet<QString> vertici;
    for (const TriangoloPiano& t : triangoli)
        vertici << t.NomeA << t.NomeB << t.NomeC;
    QStringList esclusi;
    for (const IPunti& p : punti)
        if (p.Quota == "QUOTA1" && !vertici.contains(p.Nome))
            esclusi << p.Nome;
    return esclusi;
}

// The front on lists in the order the run loads them, its triangles written out.
int Triangola(const std::vector<IPunti>& punti, std::vector<ICont> aperto, std::vector<ICont> lati,
              std::vector<TriangoloPiano>& triangoli, QStringList& fermi,
              const QString& quota = "QUOTA1") {
    ModelloTriangolato modello;
    const int esito = TriangolaModello(punti, aperto, lati, quota, modello, {}, fermi);
    triangoli = Piani(modello);
    return esito;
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
        std::vector<TriangoloPiano> prima, ottenuti;
        QString a, b;
        QStringList fermi;
        ASSERT_EQ(TriangolaRiferimento(punti, contorno, lati, "QUOTA1", prima, a, b, true), 0);
        ASSERT_TRUE(PuntiEsclusi(punti, prima).isEmpty());
        ASSERT_EQ(Triangola(punti, contorno, lati, ottenuti, fermi), 0);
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
    QString ra, rb;
    QStringList fermi;
    std::vector<TriangoloPiano> ottenuti, riferimento;
    ASSERT_EQ(Triangola(punti, contorno, ordinati, ottenuti, fermi), TriangolazioneFallita);
    ASSERT_EQ(TriangolaRiferimento(punti, contorno, ordinati, "QUOTA1", riferimento, ra, rb), 1);
    ASSERT_EQ(fermi.size(), 2);
    EXPECT_EQ(fermi, QStringList({ra, rb}));
    EXPECT_EQ(Descrivi(ottenuti), Descrivi(riferimento));
    const QString a = fermi[0], b = fermi[1];

    MostraTriangolazioneFallita(TriangolazioneFallita, fermi);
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
    std::vector<TriangoloPiano> prima, attesi, ottenuti;
    QString a, b;
    QStringList fermi;
    ASSERT_EQ(TriangolaRiferimento(punti, contorno, lati, "QUOTA1", prima, a, b, true), 0);
    ASSERT_EQ(PuntiEsclusi(punti, prima), QStringList{"Q"}); // the fault being mended
    ASSERT_EQ(TriangolaRiferimento(punti, contorno, lati, "QUOTA1", attesi, a, b), 0);
    ASSERT_EQ(Triangola(punti, contorno, lati, ottenuti, fermi), 0);
    EXPECT_EQ(Descrivi(ottenuti), Descrivi(attesi));
    EXPECT_EQ(DifettoModello(punti, lati, "QUOTA1", ottenuti), "");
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
        std::vector<TriangoloPiano> prima, ottenuti;
        QString a, b;
        QStringList fermi;
        ASSERT_EQ(TriangolaRiferimento(punti, contorno, lati, "QUOTA1", prima, a, b, true), 0);
        ASSERT_EQ(Triangola(punti, contorno, lati, ottenuti, fermi), 0);
        EXPECT_EQ(Descrivi(ottenuti), Descrivi(prima)) << scarto;
        EXPECT_EQ(PuntiEsclusi(punti, ottenuti), QStringList{"6"}) << scarto;
        EXPECT_EQ(DifettoModello(punti, lati, "QUOTA1", ottenuti), "") << scarto;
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

// The points sorted through their keys come out as the records sorted themselves: a stable
// sort by East, then each run of East equal within the tolerance by North.
TEST(TriangolazioneFronte, OrdineDeiPuntiComeQuelloDeiRecord) {
    std::mt19937 caso(104);
    for (const int quanti : {0, 1, 2, 50, 4000}) {
        std::vector<IPunti> punti;
        for (int i = 0; i < quanti; ++i)
            punti.push_back(P(QString::number(i).toLatin1().constData(),
                              int(caso() % 40) + (caso() % 4 == 0 ? 5e-8 : 0), int(caso() % 9)));
        std::vector<IPunti> attesi = punti;
        std::stable_sort(attesi.begin(), attesi.end(),
                         [](const IPunti& a, const IPunti& b) { return a.X < b.X; });
        for (size_t inizio = 0, fine = 0; inizio < attesi.size(); inizio = fine) {
            for (fine = inizio + 1;
                 fine < attesi.size() &&
                 std::abs(attesi[fine].X - attesi[inizio].X) < TolleranzaGeometrica;
                 ++fine) {
            }
            if (fine - inizio > 1)
                OrdinaPuntiPerNord(attesi, int(inizio), int(fine - 1));
        }
        OrdinaPuntiTriangolazione(punti);
        ASSERT_EQ(punti.size(), attesi.size());
        for (size_t k = 0; k < punti.size(); ++k)
            ASSERT_EQ(punti[k].Nome, attesi[k].Nome) << quanti << " " << k;
    }
}

// --- the indexed front against the plain steps on random jobs ---------------------------

struct CasoCasuale {
    const char* Nome;
    OpzioniLavoro Opzioni;
};

class ConfrontoRiferimento : public ::testing::TestWithParam<CasoCasuale> {};

TEST_P(ConfrontoRiferimento, StessiTriangoliNelloStessoOrdine) {
    // Where the steps as written make a whole model, the front makes the same triangles in
    // the same order; where they lose a triangle or a point, the front's model is whole.
    const CasoCasuale caso = GetParam();
    for (unsigned seme = 1; seme <= 3; ++seme) {
        LavoroCasuale lavoro = CreaLavoroCasuale(seme * 7919 + caso.Opzioni.Punti, caso.Opzioni);
        std::vector<TriangoloPiano> atteso, ottenuto;
        QString ra, rb;
        const int esitoAtteso = TriangolaRiferimento(lavoro.Punti, lavoro.Aperto, lavoro.Lati,
                                                     "QUOTA1", atteso, ra, rb);
        std::vector<ICont> aperto = lavoro.Aperto, lati = lavoro.Lati;
        int passi = 0;
        ModelloTriangolato modello;
        QStringList fermi;
        const int esito = TriangolaModello(
            lavoro.Punti, aperto, lati, "QUOTA1", modello, [&](int) { return ++passi > 0; }, fermi);
        ottenuto = Piani(modello);
        ASSERT_EQ(esito, 0) << caso.Nome << " seme " << seme << " "
                            << fermi.join(' ').toStdString();
        EXPECT_EQ(DifettoModello(lavoro.Punti, lavoro.Lati, "QUOTA1", ottenuto), "")
            << caso.Nome << " seme " << seme;
        // Every step makes one triangle.
        EXPECT_EQ(passi, int(ottenuto.size())) << caso.Nome << " seme " << seme;
        if (esitoAtteso != 0 ||
            !DifettoModello(lavoro.Punti, lavoro.Lati, "QUOTA1", atteso).isEmpty())
            continue;
        const QStringList testiOttenuti = Descrivi(ottenuto), testiAttesi = Descrivi(atteso);
        qsizetype primo = 0;
        while (primo < testiOttenuti.size() && primo < testiAttesi.size() &&
               testiOttenuti[primo] == testiAttesi[primo])
            ++primo;
        ASSERT_EQ(testiOttenuti, testiAttesi)
            << caso.Nome << " seme " << seme << ": first difference at " << primo << " of "
            << testiAttesi.size() << ": " << testiOttenuti.mid(primo, 3).join(", ").toStdString()
            << " / " << testiAttesi.mid(primo, 3).join(", ").toStdString();
        // Where the front as first written left no point out, the triangles are its own.
        std::vector<TriangoloPiano> prima;
        if (TriangolaRiferimento(lavoro.Punti, lavoro.Aperto, lavoro.Lati, "QUOTA1", prima, ra, rb,
                                 true) == 0 &&
            PuntiEsclusi(lavoro.Punti, prima).isEmpty()) {
            EXPECT_EQ(testiOttenuti, Descrivi(prima)) << caso.Nome << " seme " << seme;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    LavoriCasuali, ConfrontoRiferimento,
    ::testing::Values(CasoCasuale{"quadrato", {300}}, CasoCasuale{"quadrato grande", {2000}},
                      CasoCasuale{"concavo", {500, true}},
                      CasoCasuale{"discontinuita", {600, false, 4}},
                      CasoCasuale{"concavo con discontinuita", {800, true, 3}},
                      CasoCasuale{"est uguali", {500, false, 0, true}},
                      CasoCasuale{"allineati", {500, false, 2, false, true}},
                      CasoCasuale{"piccolo", {60, false, 1, true, true, 3}},
                      // In millimetres, equal Easts are equal: the edge
                      // list keeps its XA order throughout.
                      CasoCasuale{"millimetri", {600, false, 3, false, false, 100, 0, 0, 0, true}},
                      CasoCasuale{"concavo in millimetri",
                                  {500, true, 2, true, false, 100, 0, 0, 0, true}}),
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
    QList<int> bucatePrima;
    for (unsigned seme = 1; seme <= 30; ++seme) {
        const LavoroCasuale lavoro = CreaLavoroCasuale(seme, opzioni);
        std::vector<TriangoloPiano> prima, attesi, ottenuti;
        QString a, b;
        QStringList fermi;
        const int esitoPrima = TriangolaRiferimento(lavoro.Punti, lavoro.Aperto, lavoro.Lati,
                                                    "QUOTA1", prima, a, b, true);
        falliteprima += esitoPrima != 0;
        if (seme == 20) {
            EXPECT_EQ(QStringList({a, b}), QStringList({"290", "308"}));
        }
        ASSERT_EQ(
            TriangolaRiferimento(lavoro.Punti, lavoro.Aperto, lavoro.Lati, "QUOTA1", attesi, a, b),
            0)
            << seme << " " << a.toStdString() << "-" << b.toStdString();
        ASSERT_EQ(Triangola(lavoro.Punti, lavoro.Aperto, lavoro.Lati, ottenuti, fermi), 0) << seme;
        EXPECT_EQ(DifettoModello(lavoro.Punti, lavoro.Lati, "QUOTA1", ottenuti), "") << seme;
        // The steps as written lose a sliver on seeds 13 and 27; elsewhere they are whole and
        // the front makes the same triangles.
        const QString difetto = DifettoModello(lavoro.Punti, lavoro.Lati, "QUOTA1", attesi);
        if (difetto.isEmpty()) {
            EXPECT_EQ(Descrivi(ottenuti), Descrivi(attesi)) << seme;
        } else {
            bucatePrima << int(seme);
        }
    }
    EXPECT_GE(falliteprima, 3); // seeds 2, 20 and 28
    EXPECT_EQ(bucatePrima, QList<int>({13, 27}));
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
    ModelloTriangolato primo;
    QStringList fermi;
    ASSERT_EQ(TriangolaModello(punti, aperto, lati, "QUOTA1", primo, {}, fermi), 0);
    EXPECT_EQ(primo.Triangoli.size(), 2u);
    EXPECT_EQ(lati.size(), 4u);
    EXPECT_EQ(aperto.size(), 4u);
    for (const ICont& l : lati)
        EXPECT_EQ(l.Quota, "QUOTA2");

    // Stopped by the caller after the first triangle: the lists hold what is left.
    std::vector<ICont> lati2 = lati, aperto2 = aperto;
    int chiamate = 0;
    ModelloTriangolato fermato;
    EXPECT_EQ(TriangolaModello(
                  punti, aperto2, lati2, "QUOTA2", fermato,
                  [&](int fatti) {
                      ++chiamate;
                      return fatti < 1;
                  },
                  fermi),
              TriangolazioneInterrotta);
    EXPECT_EQ(chiamate, 1);
    EXPECT_EQ(fermato.Triangoli.size(), 1u);
    EXPECT_FALSE(lati2.empty());

    ModelloTriangolato secondo;
    ASSERT_EQ(TriangolaModello(punti, aperto, lati, "QUOTA2", secondo, {}, fermi), 0);
    const std::vector<TriangoloPiano> triangoli = Piani(secondo);
    ASSERT_EQ(triangoli.size(), 4u);
    for (const TriangoloPiano& t : triangoli) {
        EXPECT_EQ(t.Quota, "QUOTA2");
        EXPECT_GT(t.ZA, 100);
    }
    EXPECT_TRUE(lati.empty());
    EXPECT_TRUE(aperto.empty());
}

// A levelling grid of n x n points 5 m apart, the Easts moved by `scosta`(i, j), and its
// boundary through the outer points.
struct Griglia {
    std::vector<IPunti> Punti;
    std::vector<ICont> Contorno;
    IPunti Vertice(int i, int j) const { return Punti[size_t(i * N + j)]; }
    int N;
};

template <class Scosta> Griglia CreaGriglia(int n, Scosta scosta) {
    Griglia g{{}, {}, n};
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            g.Punti.push_back(P(qPrintable(QString("%1_%2").arg(i).arg(j)), i * 5.0 + scosta(i, j),
                                j * 5.0, 100 + i + j * i));
    std::vector<IPunti> anello;
    for (int k = 0; k < n - 1; ++k)
        anello.push_back(g.Vertice(k, 0));
    for (int k = 0; k < n - 1; ++k)
        anello.push_back(g.Vertice(n - 1, k));
    for (int k = n - 1; k > 0; --k)
        anello.push_back(g.Vertice(k, n - 1));
    for (int k = n - 1; k > 0; --k)
        anello.push_back(g.Vertice(0, k));
    for (size_t k = 0; k < anello.size(); ++k)
        g.Contorno.push_back(L(anello[k], anello[(k + 1) % anello.size()], "C"));
    return g;
}

TEST(TriangolazioneFronte, GrigliaRegolare) {
    // Every row and column collinear: each cell becomes two triangles.
    for (int n : {2, 5, 12}) {
        Griglia g = CreaGriglia(n, [](int, int) { return 0.0; });
        std::vector<ICont> aperto = g.Contorno, lati = g.Contorno;
        OrdinaListe(g.Punti, lati);
        std::vector<TriangoloPiano> ottenuti, attesi;
        QString a, b;
        QStringList fermi;
        ASSERT_EQ(TriangolaRiferimento(g.Punti, aperto, lati, "QUOTA1", attesi, a, b), 0) << n;
        ASSERT_EQ(Triangola(g.Punti, aperto, lati, ottenuti, fermi), 0) << n;
        EXPECT_EQ(Descrivi(ottenuti), Descrivi(attesi)) << n;
        EXPECT_EQ(int(ottenuti.size()), 2 * (n - 1) * (n - 1)) << n;
    }
}

TEST(TriangolazioneFronte, GrigliaConEstQuasiUguali) {
    // Easts a few hundredths of a micrometre apart, as computed coordinates may give: the
    // edge list's runs of nearly equal XA, sorted by XB, are out of XA order, and the
    // front keeps the list's own order all the same.
    Griglia g = CreaGriglia(6, [](int i, int j) { return ((i * 7 + j * 3) % 5 - 2) * 2e-8; });
    std::vector<ICont> contorno = g.Contorno, lati = g.Contorno;
    lati.push_back(L(g.Vertice(1, 2), g.Vertice(4, 3), "D"));
    OrdinaListe(g.Punti, lati);
    bool fuoriOrdine = false;
    for (size_t k = 1; k < lati.size(); ++k)
        fuoriOrdine |= lati[k].XA < lati[k - 1].XA;
    ASSERT_TRUE(fuoriOrdine);
    std::vector<TriangoloPiano> ottenuti, attesi;
    QString a, b;
    QStringList fermi;
    ASSERT_EQ(TriangolaRiferimento(g.Punti, contorno, lati, "QUOTA1", attesi, a, b), 0);
    ASSERT_EQ(DifettoModello(g.Punti, lati, "QUOTA1", attesi), "");
    ASSERT_EQ(Triangola(g.Punti, contorno, lati, ottenuti, fermi), 0);
    EXPECT_EQ(Descrivi(ottenuti), Descrivi(attesi));
}

// --- models that the steps as written left with a hole ----------------------------------------

// What the steps as written make of a fixture.
enum class Prima { Intero, Buco, Fallito };

struct Fixture {
    const char* Nome;
    std::vector<IPunti> Punti; // on a square of 10 m (1, 2, 3, 4) or of its own
    std::vector<ICont> Linee;  // boundary and break lines
    Prima Esito;               // a hole reported as success, or a failure
    QStringList Fuori;         // points that are no vertex: on a vertex's place, on the boundary
};

std::vector<Fixture> Fixtures() {
    const Quadrato q;
    auto conPunti = [&](std::vector<IPunti> altri) {
        std::vector<IPunti> punti = q.Punti;
        punti.insert(punti.end(), altri.begin(), altri.end());
        return punti;
    };
    // A 2 cm square of points with its centre, its own boundary.
    const std::vector<IPunti> piccolo{P("a", 0, 0, 1), P("b", 0.02, 0, 2), P("c", 0.02, 0.02, 3),
                                      P("d", 0, 0.02, 4), P("e", 0.01, 0.01, 5)};
    const IPunti rA = P("R1", 2, 4, 8), rB = P("R2", 8, 6, 9);
    // The east side of the square through a vertex 5 at its middle, and a point on it.
    const std::vector<IPunti> lato5{q.Punti[0], q.Punti[1], P("5", 10, 5, 6), q.Punti[2],
                                    q.Punti[3]};
    std::vector<ICont> conLato5;
    for (size_t k = 0; k < lato5.size(); ++k)
        conLato5.push_back(L(lato5[k], lato5[(k + 1) % lato5.size()], "C"));
    // 0.05 mm off the break line R1-R2, on its north side.
    const double passo = 0.00005 / std::hypot(6, 2);
    std::vector<ICont> conRottura = q.Contorno();
    conRottura.push_back(L(rA, rB, "D"));
    return {
        {"due punti a 10 micrometri",
         conPunti({P("5", 4, 6, 5), P("6", 4.00001, 6, 6)}),
         q.Contorno(),
         Prima::Buco,
         {}},
        {"punto a 0,05 mm dal contorno",
         conPunti({P("5", 5, 0.00005, 7)}),
         q.Contorno(),
         Prima::Buco,
         {}},
        {"punto a 0,05 mm dalla discontinuita",
         conPunti({rA, rB, P("6", 5 - 2 * passo, 5 + 6 * passo, 3), P("7", 6, 3, 4)}),
         conRottura,
         Prima::Buco,
         {}},
        {"quadrato di 2 cm con il centro",
         piccolo,
         {L(piccolo[0], piccolo[1], "C"), L(piccolo[1], piccolo[2], "C"),
          L(piccolo[2], piccolo[3], "C"), L(piccolo[3], piccolo[0], "C")},
         Prima::Buco,
         {}},
        {"punto su un lato del contorno",
         conPunti({P("5", 10, 5, 6), P("S", 10, 3.5, 2), P("7", 8, 4.5, 3), P("8", 7, 7, 4)}),
         conLato5,
         Prima::Fallito,
         {"S"}},
        {"punti coincidenti",
         conPunti({P("5", 4, 6, 5), P("6", 4, 6, 9), P("7", 3, 3, 2)}),
         q.Contorno(),
         Prima::Intero,
         {"6"}},
        {"punti entro la tolleranza",
         conPunti({P("5", 4, 6, 5), P("6", 4 + 5e-8, 6 - 5e-8, 9), P("7", 3, 3, 2)}),
         q.Contorno(),
         Prima::Intero,
         {"6"}},
    };
}

class TriangolazioneSenzaBuchi : public ::testing::TestWithParam<std::pair<double, double>> {};

TEST_P(TriangolazioneSenzaBuchi, ModelliPiccoliInteri) {
    // Every fixture triangulated whole, near the origin and at national-grid coordinates:
    // every point a vertex (or merged with the one on its place), T = 2n - b - 2, areas
    // adding up to the boundary's, counter-clockwise, no side across a break line.
    const auto [est, nord] = GetParam();
    for (Fixture f : Fixtures()) {
        for (IPunti& p : f.Punti)
            p.X += est, p.Y += nord;
        for (ICont& l : f.Linee)
            l.XA += est, l.YA += nord, l.XB += est, l.YB += nord;
        std::vector<ICont> contorno;
        for (const ICont& l : f.Linee)
            if (l.Tipo == "C")
                contorno.push_back(l);
        std::vector<ICont> lati = f.Linee;
        OrdinaListe(f.Punti, lati);
        std::vector<TriangoloPiano> ottenuti;
        QStringList fermi;
        ASSERT_EQ(Triangola(f.Punti, contorno, lati, ottenuti, fermi), TriangolazioneRiuscita)
            << f.Nome << ": " << fermi.join(' ').toStdString();
        EXPECT_EQ(DifettoModello(f.Punti, lati, "QUOTA1", ottenuti), "") << f.Nome;
        EXPECT_EQ(PuntiEsclusi(f.Punti, ottenuti), f.Fuori) << f.Nome;
        // The same model through the in-memory entry, from unsorted lists.
        std::vector<IPunti> punti = f.Punti;
        std::reverse(punti.begin(), punti.end());
        std::vector<ICont> aperto = contorno, linee = f.Linee;
        std::vector<ITri> triangoli;
        EXPECT_EQ(TriangolaPuntiStrato(punti, aperto, linee, "QUOTA1", triangoli), 0) << f.Nome;
        EXPECT_EQ(triangoli.size(), ottenuti.size()) << f.Nome;
        // The steps as written: a hole reported as success.
        std::vector<TriangoloPiano> prima;
        QString a, b;
        if (est == 0 && f.Esito != Prima::Intero) {
            const int esito = TriangolaRiferimento(f.Punti, contorno, lati, "QUOTA1", prima, a, b);
            EXPECT_EQ(esito, f.Esito == Prima::Buco ? 0 : 1) << f.Nome;
            if (f.Esito == Prima::Buco) {
                EXPECT_LT(prima.size(), ottenuti.size()) << f.Nome;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Origini, TriangolazioneSenzaBuchi,
                         ::testing::Values(std::pair{0.0, 0.0}, std::pair{1500000.0, 5000000.0}),
                         [](const auto& info) {
                             return info.param.first == 0 ? "vicino_all_origine" : "nazionali";
                         });

class TriangolazioneVerifica : public TestConCartella {};

TEST_F(TriangolazioneVerifica, PuntoSullaLineaFaFallireIlModello) {
    // A point on a break line, or within the tolerance of it, but no end of it, cannot
    // become a vertex: the check of the finished model names it, never a success with a
    // point left out.
    const Quadrato q;
    const IPunti rA = P("R1", 2, 4, 8), rB = P("R2", 8, 6, 9);
    auto linea = [&](std::vector<IPunti> estremi) {
        std::vector<ICont> linee = q.Contorno();
        linee.push_back(L(estremi[0], estremi[1], "D"));
        return linee;
    };
    const std::vector<ICont> conRottura = linea({rA, rB});
    const double passo = 5e-8 / std::hypot(6, 2);
    struct Caso {
        const char* Nome;
        std::vector<IPunti> Altri;
        std::vector<ICont> Linee;
        int Esito;
        QStringList Fermi;
        int EsitoPrima; // of the steps as written
    } casi[] = {
        {"sulla discontinuita, allineato",
         {P("R3", 2, 5, 8), P("R4", 8, 5, 9), P("S", 5, 5, 3)},
         linea({P("R3", 2, 5, 8), P("R4", 8, 5, 9)}),
         TriangolazioneIncompleta,
         {"S"},
         0},
        {"sulla discontinuita",
         {rA, rB, P("S", 5 - 2 * passo, 5 + 6 * passo, 3)},
         conRottura,
         TriangolazioneIncompleta,
         {"S"},
         1},

    };
    for (const Caso& caso : casi) {
        std::vector<IPunti> punti = q.Punti;
        punti.insert(punti.end(), caso.Altri.begin(), caso.Altri.end());
        std::vector<ICont> lati = caso.Linee, contorno = q.Contorno();
        OrdinaListe(punti, lati);
        std::vector<TriangoloPiano> ottenuti;
        QStringList fermi;
        const int esito = Triangola(punti, contorno, lati, ottenuti, fermi);
        EXPECT_EQ(esito, caso.Esito) << caso.Nome;
        EXPECT_EQ(fermi, caso.Fermi) << caso.Nome;
        // The steps as written: success with the point left out, or a failure elsewhere.
        std::vector<TriangoloPiano> prima;
        QString a, b;
        EXPECT_EQ(TriangolaRiferimento(punti, contorno, lati, "QUOTA1", prima, a, b),
                  caso.EsitoPrima)
            << caso.Nome;
        if (caso.EsitoPrima == 0) {
            EXPECT_EQ(PuntiEsclusi(punti, prima), QStringList{"S"}) << caso.Nome;
        }
        std::vector<ICont> aperto = contorno, linee = caso.Linee;
        std::vector<ITri> triangoli;
        EXPECT_EQ(TriangolaPuntiStrato(punti, aperto, linee, "QUOTA1", triangoli), 1) << caso.Nome;
    }

    MostraTriangolazioneFallita(TriangolazioneIncompleta, {"S", "T"});
    ASSERT_EQ(Ui.Messaggi.size(), 1);
    const QStringList righe = Ui.Messaggi[0].Testo.split('\n');
    ASSERT_EQ(righe.size(), 5);
    EXPECT_EQ(righe[0], "Attenzione: La triangolazione non copre tutto il modello!!");
    EXPECT_EQ(righe[1], "Triangoli mancanti vicino ai punti S, T");
    EXPECT_EQ(righe[2],
              "- Verificare che non ci siano punti sulle linee di contorno/discontinuità");
    EXPECT_EQ(righe[3], "- Verificare che non ci siano intersezioni tra le varie linee");
    EXPECT_EQ(righe[4], "Consultare il manuale per ulteriori informazioni");
    // A long list is cut after twenty names.
    QStringList molti;
    for (int i = 1; i <= 25; ++i)
        molti << QString::number(i);
    EXPECT_TRUE(MessaggioTriangolazioneIncompleta(molti).contains("19, 20, ...\n"));
}

TEST(TriangolazioneFronte, TerreniConUnAddensamento) {
    // Seeded terrains of 10,000 points, 3,000 of them in one square metre (points a few
    // micrometres apart among them), at national-grid coordinates, with break lines;
    // then the same in millimetres, where some points fall on one place.
    for (const bool millimetri : {false, true})
        for (unsigned seme : {11u, 12u}) {
            OpzioniLavoro opzioni;
            opzioni.Punti = 7000;
            opzioni.Addensati = 3000;
            opzioni.Discontinuita = 3;
            opzioni.Est = 1500000, opzioni.Nord = 5000000;
            opzioni.Millimetri = millimetri;
            const LavoroCasuale lavoro = CreaLavoroCasuale(seme, opzioni);
            ASSERT_GE(lavoro.Punti.size(), 9900u);
            std::vector<TriangoloPiano> ottenuti;
            QStringList fermi;
            ASSERT_EQ(Triangola(lavoro.Punti, lavoro.Aperto, lavoro.Lati, ottenuti, fermi), 0)
                << seme << " " << millimetri << ": " << fermi.join(' ').toStdString();
            EXPECT_EQ(DifettoModello(lavoro.Punti, lavoro.Lati, "QUOTA1", ottenuti), "")
                << seme << " " << millimetri;
            if (seme != 11 || millimetri)
                continue;
            // Optimised, pass after pass: still whole, every triangle counter-clockwise.
            std::vector<ContDisc> discontinuita;
            for (const ICont& l : lavoro.Lati)
                if (l.Tipo == "D")
                    discontinuita.push_back({l.NomeA, l.NomeB, l.Quota, l.XA, l.YA, l.XB, l.YB});
            ModelloTriangolato modello;
            std::vector<ICont> aperto = lavoro.Aperto, lati = lavoro.Lati;
            ASSERT_EQ(TriangolaModello(lavoro.Punti, aperto, lati, "QUOTA1", modello, {}, fermi),
                      0);
            std::vector<RTrian> triangoli = DaOttimizzare(modello);
            for (int passo = 1; passo <= 3; ++passo) {
                EXPECT_GT(PassaggioLista(triangoli, discontinuita, 2.0), 0);
                EXPECT_EQ(DifettoModello(lavoro.Punti, lavoro.Lati, "QUOTA1", Piani(triangoli)), "")
                    << millimetri << " passo " << passo;
            }
        }
}

TEST(TriangolazioneFronte, OrdineDelloScambioSenzaScambi) {
    // The order of the exchange sort, found without its n^2 exchanges, on keys with many
    // ties, small and large runs; whole-number keys too, negative ones among them, of a
    // narrow range (counted) and of a wide one (sorted), on lists of a thousand and more whose
    // runs of one key are hundreds long.
    const auto scambio = [](const auto& chiavi) {
        std::vector<int> ordine(chiavi.size(), 0);
        for (size_t i = 0; i < ordine.size(); ++i)
            ordine[i] = int(i);
        for (size_t j = 0; j < ordine.size(); ++j)
            for (size_t i = j + 1; i < ordine.size(); ++i)
                if (chiavi[size_t(ordine[i])] < chiavi[size_t(ordine[j])])
                    std::swap(ordine[i], ordine[j]);
        return ordine;
    };
    std::mt19937 caso(5);
    for (int prova = 0; prova < 312; ++prova) {
        const int n = prova < 250   ? int(caso() % 14)
                      : prova < 300 ? 200 + int(caso() % 300)
                                    : 1100 + int(caso() % 1500);
        const int valori = 1 + int(caso() % (prova % 3 == 0 ? 3 : prova < 300 ? 20 : 900));
        std::vector<double> chiavi;
        std::vector<qint32> interi;
        for (int i = 0; i < n; ++i) {
            const int v = int(caso() % unsigned(valori));
            chiavi.push_back(double(v));
            interi.push_back(prova % 2 == 0 ? v - 1 : v * 100000 - 7);
        }
        ASSERT_EQ(Fronte::OrdineScambio(chiavi), scambio(chiavi)) << prova;
        ASSERT_EQ(Fronte::OrdineScambio(interi), scambio(interi)) << prova;
    }
}

TEST(TriangolazioneFronte, LatiLunghiSuMoltiPunti) {
    // A boundary of four long sides round hundreds of points: the rings of the long edges hold
    // more points than are sorted whole, and come out of the tree in order of score. Where
    // the steps as written are whole, the triangles are theirs, in their order.
    int confrontati = 0;
    for (unsigned seme = 1; seme <= 4; ++seme) {
        std::mt19937 caso(seme);
        std::uniform_real_distribution<double> u(1, 99);
        Quadrato q;
        for (IPunti& p : q.Punti)
            p.X *= 10, p.Y *= 10;
        std::vector<IPunti> punti = q.Punti;
        for (int i = 0; i < 400; ++i)
            punti.push_back(P(qPrintable(QString("p%1").arg(i)), u(caso), u(caso), i % 7));
        std::vector<ICont> contorno = q.Contorno(), lati = q.Contorno();
        OrdinaListe(punti, lati);
        std::vector<TriangoloPiano> ottenuti, attesi;
        QStringList fermi;
        QString a, b;
        ASSERT_EQ(Triangola(punti, contorno, lati, ottenuti, fermi), 0) << seme;
        EXPECT_EQ(DifettoModello(punti, lati, "QUOTA1", ottenuti), "") << seme;
        if (TriangolaRiferimento(punti, contorno, lati, "QUOTA1", attesi, a, b) != 0 ||
            !DifettoModello(punti, lati, "QUOTA1", attesi).isEmpty())
            continue;
        EXPECT_EQ(Descrivi(ottenuti), Descrivi(attesi)) << seme;
        ++confrontati;
    }
    EXPECT_GE(confrontati, 2);
}

TEST(TriangolazioneFronte, ScorciatoieComeIConteggiPieni) {
    // The triangle test answers ahead of the crossing counts where they cannot decide:
    // sides at an angle, edges clear of the triangle's extent. Held against the counts in
    // full on random triangles and edges, many of them collinear, touching or hair-thin, at
    // the origin and at national-grid coordinates.
    auto conta = [](double x1, double y1, double x2, double y2, double x3, double y3, double x4,
                    double y4) {
        double xp = 0, yp = 0, xq = 0, yq = 0;
        return CalcolaIncrocioSegmentiDTM(xp, yp, xq, x1, y1, x2, y2, x3, y3, x4, y4, yq);
    };
    auto raggio = [&](double x, double y, double fine, const double t[6]) {
        return conta(x, y, fine, y, t[0], t[1], t[2], t[3]) +
               conta(x, y, fine, y, t[0], t[1], t[4], t[5]) +
               conta(x, y, fine, y, t[2], t[3], t[4], t[5]);
    };
    auto dentro = [&](double x, double y, const double t[6]) {
        const int est = raggio(x, y, x + 1000000, t);
        return est == 1 || (est >= 2 && raggio(x, y, x - 1000000, t) == 1);
    };
    std::mt19937 caso(23);
    std::uniform_real_distribution<double> u(0, 10);
    int sovrapposti = 0, rifiutati = 0;
    for (const double origine : {0.0, 1500000.0})
        for (int prova = 0; prova < 20000; ++prova) {
            // Coordinates on a coarse lattice make collinear and shared places common.
            auto c = [&] { return origine + (prova % 2 ? std::round(u(caso)) : u(caso)); };
            double t[6] = {c(), c(), c(), c(), c(), c()};
            if (prova % 5 == 0) // C on the line A-B, or a hair off it
                t[4] = t[0] + (t[2] - t[0]) * 1.5, t[5] = t[1] + (t[3] - t[1]) * 1.5 + 1e-8;
            const double xa = t[0], ya = t[1], xb = t[2], yb = t[3], xc = t[4], yc = t[5];
            const bool pieno = conta(xc, yc, xb, yb, xc, yc, xa, ya) > 1 ||
                               conta(xb, yb, xc, yc, xb, yb, xa, ya) > 1 ||
                               conta(xa, ya, xb, yb, xa, ya, xc, yc) > 1;
            ASSERT_EQ(Fronte::LatiSovrapposti(t), pieno) << prova;
            sovrapposti += pieno;
            double l[4] = {c(), c(), c(), c()};
            if (prova % 3 == 0) // an edge from a vertex
                l[0] = t[0], l[1] = t[1];
            const bool condivide[3] = {prova % 3 == 0, prova % 3 == 0, false};
            int incroci = 0;
            static constexpr int Lati[3][2] = {{0, 1}, {0, 2}, {1, 2}};
            for (int s = 0; s < 3; ++s)
                if (!condivide[s])
                    incroci +=
                        conta(l[0], l[1], l[2], l[3], t[2 * Lati[s][0]], t[2 * Lati[s][0] + 1],
                              t[2 * Lati[s][1]], t[2 * Lati[s][1] + 1]);
            const bool provaInizio = prova % 3 != 0;
            const bool atteso =
                incroci > 0 || (provaInizio && dentro(l[0], l[1], t)) || dentro(l[2], l[3], t);
            ASSERT_EQ(Fronte::LatoRifiuta(t, l[0], l[1], l[2], l[3], condivide, provaInizio, true),
                      atteso)
                << prova;
            rifiutati += atteso;
        }
    EXPECT_GT(sovrapposti, 1000);
    EXPECT_GT(rifiutati, 5000);
    EXPECT_LT(rifiutati, 35000);
}
