// The cores of TAGLIA, ESTENDI and SPEZZA on the kinds and cases the main window cannot
// reach by a click, and the crossings of the curves they ask the kinds for.
#include "cad/edit/CADEstendi.h"
#include "cad/edit/CADSpezza.h"
#include "cad/edit/CADTaglia.h"
#include "cad/kinds/CADFunzioniCerchio.h"
#include "cad/kinds/CADFunzioniEllisse.h"
#include "cad/kinds/CADFunzioniLinea.h"
#include "cad/kinds/CADFunzioniTesto.h"
#include "foundation/CADFunzioni.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADIncroci.h"
#include "foundation/CADUndo.h"
#include "foundation/Costanti.h"
#include "support/DisegnoVuoto.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace {

// Tolerance for coordinates and angles that can be worked out by hand.
constexpr double Esatto = 1e-9;

// Bulge comes before Z here, while AggiungiVerticePolilinea takes Z first. So {10, 0, 0, 10} is a
// straight vertex at elevation 10, and {5, -5, 1} one with bulge 1 at elevation 0.
struct Vertice {
    double X = 0, Y = 0, Bulge = 0, Z = 0;
};

// A test draws boundaries marked MarcaBordi, marks one target with Scegli and calls a core with a
// fresh operation number and the pick point. The core returns 1 when it changed the target and 0
// when it left it alone; the rows are then read back through the helpers.
class TagliaEstendiSpezzaCoreTest : public TestConDisegno {
  protected:
    void SetUp() override {
        TestConDisegno::SetUp();
        // One unit per pixel: the pick aperture is four units.
        PreparaVista(200, 200, 1, -100, -100);
    }

    // Looks the row up anew at each call, so it follows the list as commands insert and remove
    // rows. An index kept from before stays good only while nothing is inserted or removed ahead
    // of it.
    static InfoEntita& R(int riga) { return *StatoCAD.ListaEntita[static_cast<size_t>(riga)]; }
    static int Ultima() { return static_cast<int>(StatoCAD.ListaEntita.size()) - 1; }
    static int Nuovo() { return ++StatoCAD.IdOperazioneAnnulla; }
    // The same count before and after a command shows that it saved nothing for undo, as a refused
    // command should.
    static size_t Copie() { return StatoCAD.ListaCopieAnnulla.size(); }

    static int Linea(double x1, double y1, double x2, double y2, int marca = 0) {
        CreaEntitaLinea(x1, y1, 0, x2, y2, 0, {.Marca = static_cast<qint16>(marca)});
        return Ultima();
    }

    // Head and vertices get the same mark, so a polyline can serve whole as a boundary. The result
    // is the head's row; its vertices follow from the next row on.
    static int Polilinea(const std::vector<Vertice>& vertici, int marca = 0) {
        CreaTestaPolilinea({.Marca = static_cast<qint16>(marca)});
        const int testa = Ultima();
        for (const Vertice& v : vertici)
            AggiungiVerticePolilinea(v.X, v.Y, v.Z, v.Bulge, Ultima() + 1,
                                     {.Marca = static_cast<qint16>(marca)});
        return testa;
    }

    // Marks the head and the 'C' rows under it, stopping at the next head or the end of the list.
    static void Scegli(int testa) {
        R(testa).MarcaSelezione = MarcaScelta;
        for (int r = testa + 1; r <= Ultima() && R(r).Ruolo == 'C'; ++r)
            R(r).MarcaSelezione = MarcaScelta;
    }

    // Gathers pointers to the rows as they are now. Call it again after a command or an undo,
    // which may replace or remove them.
    static std::vector<const InfoEntita*> Vertici(int testa) {
        std::vector<const InfoEntita*> v;
        for (int r = testa + 1; r <= Ultima() && R(r).Ruolo == 'C'; ++r)
            v.push_back(&R(r));
        return v;
    }

    // Counts entities rather than rows, so a polyline counts once however many vertices it has.
    static int Teste() {
        return static_cast<int>(std::count_if(StatoCAD.ListaEntita.begin(),
                                              StatoCAD.ListaEntita.end(),
                                              [](const auto& r) { return r->Ruolo == 'E'; }));
    }
};

} // namespace

TEST_F(TagliaEstendiSpezzaCoreTest, IncrociDelleCurveComeAMano) {
    // Two unit circles with centres one apart cross at x = 0.5, where y is the root of 1 - 0.25.
    const double r = std::sqrt(0.75);
    const struct {
        const char* Caso;
        Curva A, B;
        std::vector<PuntoPiano> Attesi;
    } casi[] = {
        {"segmenti", Curva::DaSegmento(0, 0, 10, 10), Curva::DaSegmento(0, 10, 10, 0), {{5, 5}}},
        {"segmenti lontani", Curva::DaSegmento(0, 0, 1, 0), Curva::DaSegmento(5, -1, 5, 1), {}},
        {"semiretta avanti",
         Curva::DaSemiretta(0, 0, 1, 0),
         Curva::DaSegmento(5, -1, 5, 1),
         {{5, 0}}},
        {"semiretta dietro", Curva::DaSemiretta(0, 0, 1, 0), Curva::DaSegmento(-5, -1, -5, 1), {}},
        {"tangente una volta",
         Curva::DaSegmento(-10, 5, 10, 5),
         Curva::DaCerchio(0, 0, 5),
         {{0, 5}}},
        {"segmento e cerchio",
         Curva::DaSegmento(3, -10, 3, 10),
         Curva::DaCerchio(0, 0, 5),
         {{3, 4}, {3, -4}}},
        {"cerchio e arco",
         Curva::DaCerchio(0, 0, 1),
         Curva::DaArco(1, 0, 1, Pi / 2, 3 * Pi / 2),
         {{0.5, std::sqrt(0.75)}, {0.5, -std::sqrt(0.75)}}},
        {"archi",
         Curva::DaArco(0, 0, 1, 0, Pi / 2),
         Curva::DaArco(1, 0, 1, Pi / 2, Pi),
         {{0.5, r}}},
        {"semiretta ed ellisse",
         Curva::DaSemiretta(-20, 0, -19, 0),
         Curva::DaEllisse(0, 0, 10, 0, 0.5, 0, 2 * Pi),
         {{-10, 0}, {10, 0}}},
        {"ellisse e cerchio",
         Curva::DaEllisse(0, 0, 10, 0, 0.5, 0, Pi),
         Curva::DaCerchio(0, 0, 5),
         {{0, 5}}},
    };
    // Each pair is crossed in both orders, since the answer must not depend on which curve comes
    // first. The points may come in any order, but their number must match, so a tangent point
    // reported twice fails.
    for (const auto& caso : casi) {
        std::vector<PuntoPiano> punti;
        IncrociCurve(caso.A, caso.B, punti);
        std::vector<PuntoPiano> rovescio;
        IncrociCurve(caso.B, caso.A, rovescio);
        ASSERT_EQ(punti.size(), caso.Attesi.size()) << caso.Caso;
        ASSERT_EQ(rovescio.size(), caso.Attesi.size()) << caso.Caso;
        for (const PuntoPiano& atteso : caso.Attesi) {
            const auto vicino = [&atteso](const PuntoPiano& p) {
                return std::hypot(p.X - atteso.X, p.Y - atteso.Y) < 1e-7;
            };
            EXPECT_TRUE(std::any_of(punti.begin(), punti.end(), vicino)) << caso.Caso;
            EXPECT_TRUE(std::any_of(rovescio.begin(), rovescio.end(), vicino)) << caso.Caso;
        }
    }
}

TEST_F(TagliaEstendiSpezzaCoreTest, ArchiEdEllissiTagliatiNelMezzoDiventanoDue) {
    AggiungiArco(0, 0, 0, 5, 0, Pi, {});
    const int arco = Ultima();
    AggiungiEllisse(0, 0, 0, 10, 0, 0, 0.5, 0, Pi, {});
    const int ellisse = Ultima();
    Linea(3, -20, 3, 20, MarcaBordi);
    Linea(-3, -20, -3, 20, MarcaBordi);
    Scegli(arco);
    // The edges meet the arc where cos t is 0.6 and -0.6, at about 0.927 and 2.214, and the pick
    // at the top lies between them. The original keeps the first piece; the last one is appended
    // as a new row, so the ellipse's row number still holds.
    ASSERT_EQ(TagliaEntitaSelezionata(ComandoTaglia, Nuovo(), 0, 5), 1);
    EXPECT_NEAR(R(arco).Angolo1, 0, Esatto);
    EXPECT_NEAR(R(arco).Angolo2, std::acos(0.6), Esatto);
    const InfoEntita& secondoArco = R(Ultima());
    EXPECT_EQ(secondoArco.Tipo, 'A');
    EXPECT_NEAR(secondoArco.Angolo1, Pi - std::acos(0.6), Esatto);
    EXPECT_NEAR(secondoArco.Angolo2, Pi, Esatto);

    // x = 3 meets the ellipse at cos t = 0.3.
    Scegli(ellisse);
    ASSERT_EQ(TagliaEntitaSelezionata(ComandoTaglia, Nuovo(), 0, 5), 1);
    EXPECT_NEAR(R(ellisse).Angolo1, 0, Esatto);
    EXPECT_NEAR(R(ellisse).Angolo2, std::acos(0.3), Esatto);
    const InfoEntita& secondaEllisse = R(Ultima());
    EXPECT_EQ(secondaEllisse.Tipo, 'E');
    EXPECT_NEAR(secondaEllisse.Angolo1, Pi - std::acos(0.3), Esatto);
    EXPECT_NEAR(secondaEllisse.Angolo2, Pi, Esatto);
    // Picked in its end piece, the elliptical arc is only shortened; x = 3 now meets it at
    // its end, which is no crossing.
    Linea(8, -20, 8, 20, MarcaBordi);
    Scegli(ellisse);
    ASSERT_EQ(TagliaEntitaSelezionata(ComandoTaglia, Nuovo(), 10, 0), 1);
    // x = 8 meets the ellipse at cos t = 0.8. The pick at (10, 0) is at parameter 0, before that
    // crossing, so the start moves up to about 0.644 and no second entity appears.
    EXPECT_NEAR(R(ellisse).Angolo1, std::acos(0.8), Esatto);
    EXPECT_NEAR(R(ellisse).Angolo2, std::acos(0.3), Esatto);
    // Two arcs, two elliptical arcs and three edges.
    EXPECT_EQ(Teste(), 7);
}

TEST_F(TagliaEstendiSpezzaCoreTest, TestiEFacceNonSiTaglianoEPerdonoIlSegno) {
    AggiungiTesto("A", 0, {0, 0, 0}, {0, 1, 0}, 0, 1, {});
    const int testo = Ultima();
    CreaTestaEntita('F', 7, 0, 1, 0, 0, 0, {.TipoLinea = -2, .Colore = 5});
    const int faccia = Ultima();
    AggiungiLatoEntita('F', -5, 0, 0, 5, 0, 0, {.Colore = 5});
    // The edge runs through the text's insertion point and across the face's side, so the refusal
    // comes from the kind and not from a lack of crossings.
    Linea(0, -5, 0, 5, MarcaBordi);
    const size_t copie = Copie();
    for (const int riga : {testo, faccia}) {
        Scegli(riga);
        EXPECT_EQ(TagliaEntitaSelezionata(ComandoTaglia, Nuovo(), 0, 0), 0);
        EXPECT_EQ(EstendiEntitaSelezionata(211, Nuovo(), 0, 0), 0);
        EXPECT_EQ(R(riga).MarcaSelezione, 0);
    }
    EXPECT_EQ(Copie(), copie);
}

TEST_F(TagliaEstendiSpezzaCoreTest, UnaSceltaLontanaDaOgniSegmentoPrendeIlPiuVicino) {
    // The pick lies twenty units (pixels) off the polyline: no segment within the aperture.
    const int p = Polilinea({{0, 0}, {10, 0}, {20, 0}});
    Linea(5, -5, 5, 5, MarcaBordi);
    Linea(15, -5, 15, 5, MarcaBordi);
    Scegli(p);
    // The nearest segment is the one from (10, 0) to (20, 0). On it the pick falls at x = 18, past
    // the edge at 15, so only the tail goes and the last vertex moves from 20 to 15.
    ASSERT_EQ(TagliaEntitaSelezionata(ComandoTaglia, Nuovo(), 18, 20), 1);
    const auto v = Vertici(p);
    ASSERT_EQ(v.size(), 3u);
    EXPECT_NEAR(v[2]->X1, 15, Esatto);
}

TEST_F(TagliaEstendiSpezzaCoreTest, UnIncrocioSulVerticeInternoNonRaddoppiaIlVertice) {
    // The edge passes through the vertex (10, 0): it is found on both segments beside it.
    const int p = Polilinea({{0, 0, 0, 0}, {10, 0, 0, 10}, {10, 10, 0, 20}});
    Linea(5, 5, 15, -5, MarcaBordi);
    Scegli(p);
    // The pick at (2, 0) removes the piece from the start up to the crossing. What remains begins
    // at the vertex itself with its elevation of 10; taking the crossing twice would leave a third
    // vertex on top of it.
    ASSERT_EQ(TagliaEntitaSelezionata(ComandoTaglia, Nuovo(), 2, 0), 1);
    const auto v = Vertici(p);
    ASSERT_EQ(v.size(), 2u);
    EXPECT_NEAR(v[0]->X1, 10, Esatto);
    EXPECT_NEAR(v[0]->Y1, 0, Esatto);
    EXPECT_NEAR(v[0]->Z1, 10, Esatto);
    EXPECT_NEAR(v[1]->Y1, 10, Esatto);
}

TEST_F(TagliaEstendiSpezzaCoreTest, UnaPolilineaDiUnVerticeNonSiEstende) {
    const int p = Polilinea({{0, 0}});
    Linea(-5, -5, -5, 5, MarcaBordi);
    Scegli(p);
    const size_t copie = Copie();
    // A single vertex has no segment, hence no direction in which to go on. The refusal clears the
    // mark and saves nothing for undo.
    EXPECT_EQ(EstendiEntitaSelezionata(211, Nuovo(), 0, 0), 0);
    EXPECT_EQ(Copie(), copie);
    EXPECT_EQ(R(p).MarcaSelezione, 0);
}

TEST_F(TagliaEstendiSpezzaCoreTest, UnPuntoSulCentroNonSpezzaNessunaCurva) {
    AggiungiCerchio(0, 0, 0, 5, {});
    AggiungiArco(0, 0, 0, 5, 0, Pi, {});
    AggiungiEllisse(0, 0, 0, 10, 0, 0, 0.5, 0, 2 * Pi, {});
    const size_t copie = Copie();
    // The drawing starts empty, so the circle, the arc and the ellipse are rows 0, 1 and 2. A
    // point on the centre has no direction from it, so it gives no angle at which to split.
    for (int riga = 0; riga < 3; ++riga) {
        Scegli(riga);
        EXPECT_EQ(SpezzaEntitaSelezionata(ComandoSpezza, Nuovo(), 0, 0), 0) << riga;
        EXPECT_EQ(R(riga).MarcaSelezione, 0);
    }
    EXPECT_EQ(Copie(), copie);
    EXPECT_EQ(R(0).Tipo, 'C');
    EXPECT_EQ(Teste(), 3);
}

TEST_F(TagliaEstendiSpezzaCoreTest, EstendiUnArcoDiEllisseAllaFine) {
    // The arc from parameter 0 to pi/2 goes on past (0, 5) down to the line x = -6.
    AggiungiEllisse(0, 0, 0, 10, 0, 0, 0.5, 0, Pi / 2, {});
    const int ellisse = Ultima();
    Linea(-6, -20, -6, 20, MarcaBordi);
    Scegli(ellisse);
    // The pick is near the end at (0, 5), not the start at (10, 0). Going on from there, the
    // ellipse meets the line first at (-6, 4), where cos t is -0.6, and only later at (-6, -4).
    ASSERT_EQ(EstendiEntitaSelezionata(211, Nuovo(), 1, 5), 1);
    EXPECT_NEAR(R(ellisse).Angolo1, 0, Esatto);
    EXPECT_NEAR(R(ellisse).Angolo2, Pi - std::acos(0.6), Esatto);
    // A whole ellipse has no end to lengthen.
    AggiungiEllisse(50, 0, 0, 10, 0, 0, 0.5, 0, 2 * Pi, {});
    Scegli(Ultima());
    EXPECT_EQ(EstendiEntitaSelezionata(211, Nuovo(), 60, 0), 0);
}

TEST_F(TagliaEstendiSpezzaCoreTest, SpezzaSulSegmentoInterpolaLaQuota) {
    const int p = Polilinea({{0, 0, 0, 0}, {10, 0, 0, 10}, {10, 10, 0, 20}});
    Scegli(p);
    const int id = Nuovo();
    // The split at x = 4 is four tenths along a segment that climbs from 0 to 10, so the new
    // vertex has elevation 4. It ends the first polyline and also begins the second.
    ASSERT_EQ(SpezzaEntitaSelezionata(ComandoSpezza, id, 4, 0), 1);
    const auto primo = Vertici(p);
    ASSERT_EQ(primo.size(), 2u);
    EXPECT_NEAR(primo[1]->X1, 4, Esatto);
    EXPECT_NEAR(primo[1]->Z1, 4, Esatto);
    // The first polyline now takes a head and two vertices, rows p to p + 2, and the second
    // follows directly, ahead of anything else in the list.
    const int seconda = p + 3;
    ASSERT_EQ(R(seconda).Ruolo, 'E');
    const auto secondo = Vertici(seconda);
    ASSERT_EQ(secondo.size(), 3u);
    EXPECT_NEAR(secondo[0]->X1, 4, Esatto);
    EXPECT_NEAR(secondo[0]->Z1, 4, Esatto);
    for (int r = p; r <= Ultima(); ++r)
        EXPECT_EQ(R(r).Operazione, id) << r;
    // One undo puts the polyline back whole, head first.
    AnnullaUltimaOperazione();
    EXPECT_EQ(Teste(), 1);
    const auto intera = Vertici(0);
    ASSERT_EQ(intera.size(), 3u);
    EXPECT_EQ(intera[1]->X1, 10);
}

TEST_F(TagliaEstendiSpezzaCoreTest, EstendiVersoEstAttraversoLoZeroDegliAngoli) {
    // At a northing of five million the line falls by one unit of rounding over ten metres: its
    // direction lies just below a whole turn, while the crossing one metre on rounds onto
    // the line's own northing, due east of the end. Compared as plain angles the two would
    // be a turn apart.
    const double nord = 5e6, sopra = std::nextafter(nord, 6e6);
    const int linea = Linea(990, sopra, 1000, nord);
    Linea(1001, nord - 1, 1001, nord + 1, MarcaBordi);
    Scegli(linea);
    ASSERT_EQ(EstendiEntitaSelezionata(211, Nuovo(), 999, nord), 1);
    EXPECT_EQ(R(linea).X2, 1001);
    // These two checks confirm that the case is the intended one: the line's direction lies just
    // under a whole turn, and the direction from its old end to the new one is at or just above
    // zero.
    EXPECT_GT(CalcolaAngoloDirezione(990, sopra, 1000, nord), Pi);
    EXPECT_LT(CalcolaAngoloDirezione(1000, nord, R(linea).X2, R(linea).Y2), Pi);
}

TEST_F(TagliaEstendiSpezzaCoreTest, UnBordoCurvoTagliaSulSuoArcoNonSullaCorda) {
    // The edge is the half circle from (5, -5) round through (10, 0) to (5, 5); its chord
    // would cut at (5, 0).
    Polilinea({{5, -5, 1}, {5, 5}}, MarcaBordi);
    const int linea = Linea(0, 0, 20, 0);
    Scegli(linea);
    ASSERT_EQ(TagliaEntitaSelezionata(ComandoTaglia, Nuovo(), 15, 0), 1);
    EXPECT_NEAR(R(linea).X2, 10, Esatto);
}

TEST_F(TagliaEstendiSpezzaCoreTest, UnBordoRettilineoNonSiAllungaPerUnEllisse) {
    // Only the line through this boundary would meet the ellipse, at (-6, 4).
    AggiungiEllisse(0, 0, 0, 10, 0, 0, 0.5, 0, Pi / 2, {});
    const int ellisse = Ultima();
    // Unlike an edge that spans the whole height, this one covers only y from 10 to 20, so the
    // lengthened ellipse passes below it.
    Linea(-6, 10, -6, 20, MarcaBordi);
    Scegli(ellisse);
    const size_t copie = Copie();
    EXPECT_EQ(EstendiEntitaSelezionata(211, Nuovo(), 1, 5), 0);
    EXPECT_NEAR(R(ellisse).Angolo2, Pi / 2, Esatto);
    EXPECT_EQ(Copie(), copie);
}

TEST_F(TagliaEstendiSpezzaCoreTest, UnEllisseInteraIncontrataUnaVoltaResta) {
    AggiungiEllisse(0, 0, 0, 10, 0, 0, 0.5, 0, 2 * Pi, {});
    const int ellisse = Ultima();
    // The edge starts on the major axis and reaches only the crossing at (6, 4), not the one at
    // (6, -4). A closed curve needs two crossings to bound a piece, so nothing is cut.
    Linea(6, 0, 6, 10, MarcaBordi);
    Scegli(ellisse);
    EXPECT_EQ(TagliaEntitaSelezionata(ComandoTaglia, Nuovo(), -10, 0), 0);
    EXPECT_NEAR(R(ellisse).Angolo1, 0, Esatto);
    EXPECT_NEAR(R(ellisse).Angolo2, 2 * Pi, Esatto);
}

TEST_F(TagliaEstendiSpezzaCoreTest, OltreTrentaduemilaIncrociRestanoInOrdine) {
    // More crossings than a 16-bit count holds: the cut still falls between the last two.
    constexpr int Bordi = 33000;
    const int linea = Linea(0, 0, 0, Bordi + 1);
    for (int y = 1; y <= Bordi; ++y)
        Linea(-1, y, 1, y, MarcaBordi);
    Scegli(linea);
    // The pick at 32999.5 lies between the edges at 32999 and 33000. If the count wrapped beyond
    // 32767, or the crossings were out of order, the cut would fall elsewhere.
    ASSERT_EQ(TagliaEntitaSelezionata(ComandoTaglia, Nuovo(), 0, Bordi - 0.5), 1);
    EXPECT_NEAR(R(linea).Y2, Bordi - 1, Esatto);
    // The second piece runs backwards, from the line's old end at 33001 to the crossing at 33000.
    EXPECT_NEAR(R(Ultima()).Y1, Bordi + 1, Esatto);
    EXPECT_NEAR(R(Ultima()).Y2, Bordi, Esatto);
}
