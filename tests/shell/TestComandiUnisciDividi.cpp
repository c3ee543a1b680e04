// UNISCI and DIVIDI through the real main window: the "&Edita" items, the selection, clicked
// and typed picks, the number of parts typed, one undo; the drawings saved and read back by
// python3-ezdxf's strict reader.
#include "cad/kinds/CADFunzioniCerchio.h"
#include "cad/kinds/CADFunzioniEllisse.h"
#include "cad/kinds/CADFunzioniPunto.h"
#include "cad/kinds/CADFunzioniTesto.h"
#include "foundation/CADGlobali.h"
#include "foundation/Costanti.h"
#include "shell/CADCommandi.h"
#include "support/DisegnoComandi.h"
#include "support/Ezdxf.h"

#include <QJsonObject>
#include <QLineEdit>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <numbers>
#include <vector>

namespace {

// Tolerance for coordinates that should match to within double rounding. The checks on bulges, on
// saved files and on the ellipse state wider ones of their own.
constexpr double Esatto = 1e-9;
// Command number given to EseguiComando to take back the last step. The tests run it after the
// command under test and expect the drawing as it was before.
constexpr int Annulla = 120;

struct Punto3 {
    double X = 0, Y = 0, Z = 0;
};

// Shared helpers for both commands. A test draws with fixed coordinates, drives the command
// through the menu, clicks or typed text, then reads the result from the records (Teste, R,
// Vertici) or from the saved file (SalvatoLetto). The number of undo steps is compared through
// Operazioni before and after.
class UnisciDividiTest : public TestModificaSulDisegno {
  protected:
    // The text sits at (30, 30), clear of the lines drawn near the origin, so a pick there finds
    // nothing else. Ultima must be asked straight after the insertion, before another entity is
    // added.
    static int Testo() {
        AggiungiTesto("A", 0, {30, 30, 0}, {30, 31, 0}, 0, 1, {});
        return Ultima();
    }

    // The heads of polylines, in list order.
    static std::vector<int> Polilinee() {
        std::vector<int> p;
        for (int r : Teste())
            if (R(r).Tipo == 'O')
                p.push_back(r);
        return p;
    }

    // The point entities, in list order.
    static std::vector<Punto3> Punti() {
        // Coordinates are copied out, not record positions, so the result stays usable after a
        // later command changes the list.
        std::vector<Punto3> p;
        for (int r : Teste())
            if (R(r).Tipo == 'P')
                p.push_back({R(r).X1, R(r).Y1, R(r).Z1});
        return p;
    }

    // Order counts: point i is compared with expected point i. A failed ASSERT leaves just this
    // helper, before the loop could index past the shorter list, and the calling test goes on.
    static void StessiPunti(const std::vector<Punto3>& letti, const std::vector<Punto3>& attesi,
                            double tolleranza = Esatto) {
        ASSERT_EQ(letti.size(), attesi.size());
        for (size_t i = 0; i < attesi.size(); ++i) {
            EXPECT_NEAR(letti[i].X, attesi[i].X, tolleranza) << "punto " << i;
            EXPECT_NEAR(letti[i].Y, attesi[i].Y, tolleranza) << "punto " << i;
            EXPECT_NEAR(letti[i].Z, attesi[i].Z, tolleranza) << "punto " << i;
        }
    }

    // The points of the saved drawing as ezdxf reads them.
    std::vector<Punto3> PuntiLetti() {
        // Needs python3-ezdxf, so callers ask EzdxfPresente first. Entities of other kinds in the
        // file, such as the divided circle, are passed over.
        std::vector<Punto3> p;
        for (const auto& e : SalvatoLetto()) {
            const QJsonObject o = e.toObject();
            if (o["tipo"] != "POINT")
                continue;
            const QJsonArray q = o["punto"].toArray();
            p.push_back({q[0].toDouble(), q[1].toDouble(), q[2].toDouble()});
        }
        return p;
    }

    // DIVIDI on the entity under (x, y), typed, into `parti`.
    void Dividi(double x, double y, const QString& parti) {
        Menu("EditaDividi");
        // The comma separates the coordinates: 2.0 and 0.0 are typed as "2,0". The pick must come
        // before the number of parts, because the same input line serves both steps.
        Digita(QString("%1,%2").arg(x).arg(y));
        Digita(parti);
    }
};

} // namespace

// ---- UNISCI ----------------------------------------------------------------------------------

TEST_F(UnisciDividiTest, DueLineeEntroIlMillimetroDiventanoUnaPolilineaEUnTestoResta) {
    Seleziona(Linea(0, 0, 0, 10, 0, 1));
    // The gap is 0.0009 on each axis, so about 0.00156 in a straight line. The lines still join,
    // which shows that the millimetre (0.001) is measured axis by axis and not as a distance.
    Seleziona(Linea(10.0009, 0.0009, 1.0009, 20, 5, 2));
    const int testo = Testo();
    Seleziona(testo);
    // Counted after drawing and selecting, so that the difference below is the command's own undo
    // step.
    const size_t operazioni = Operazioni();
    Menu("EditaUnisci");
    // Three entities were selected, but the text is not counted among those joined.
    EXPECT_EQ(Righe().last(), "UNISCI: 2 entita' unite");
    EXPECT_EQ(Operazioni(), operazioni + 1);
    EXPECT_EQ(StatoCAD.ContatoreSelezionati, 0);
    EXPECT_EQ(StatoCAD.ContatoreEntita, 2);
    EXPECT_EQ(StatoCAD.StatoComando.Comando, 0);
    ASSERT_EQ(Teste().size(), 2u);
    // The text stays in the list ahead of the new polyline, and its selection mark is cleared
    // although the command did not use it.
    EXPECT_EQ(R(Teste()[0]).Tipo, 'T');
    EXPECT_EQ(R(Teste()[0]).MarcaSelezione, 0);
    const auto v = Vertici(Polilinee().at(0));
    ASSERT_EQ(v.size(), 3u);
    // The common vertex is the end of the first line, 10, and not 10.0009 from the second: the
    // tolerance of 1e-9 tells them apart.
    EXPECT_NEAR(v[1]->X1, 10, Esatto);
    EXPECT_NEAR(v[2]->X1, 20, Esatto);
    EXPECT_NEAR(v[2]->Z1, 2, Esatto);
    if (EzdxfPresente()) {
        int polilinee = 0;
        // The suffix matches both LWPOLYLINE and POLYLINE, so the check does not depend on which
        // of the two the writer picks.
        for (const auto& e : SalvatoLetto())
            if (e.toObject()["tipo"].toString().endsWith("POLYLINE")) {
                ++polilinee;
                EXPECT_EQ(e.toObject()["punti"].toArray().size(), 3);
            }
        EXPECT_EQ(polilinee, 1);
    }
    EseguiComando(Annulla);
    ASSERT_EQ(Teste().size(), 3u);
    std::vector<int> linee;
    for (int r : Teste())
        if (R(r).Tipo == 'L')
            linee.push_back(r);
    ASSERT_EQ(linee.size(), 2u);
    // The order in which undo puts the lines back is not part of the test, so they are sorted by
    // their starting X first.
    if (R(linee[0]).X1 > R(linee[1]).X1)
        std::swap(linee[0], linee[1]);
    AttesaLinea(R(linee[0]), 0, 0, 0, 10, 0, 1);
    AttesaLinea(R(linee[1]), 10.0009, 0.0009, 1.0009, 20, 5, 2);
}

TEST_F(UnisciDividiTest, UnMillimetroInEInNOInQuotaSeparaLeLinee) {
    // One axis at a time is off by 0.001. The limit itself already separates, and Z counts just as
    // X and Y do.
    for (const Punto3 scarto : {Punto3{0.001, 0, 0}, Punto3{0, 0.001, 0}, Punto3{0, 0, 0.001}}) {
        Svuota();
        Seleziona(Linea(0, 0, 0, 10, 0, 0));
        Seleziona(Linea(10 + scarto.X, scarto.Y, scarto.Z, 20, 5, 0));
        Menu("EditaUnisci");
        // The message counts the entities taken in, not the polylines made: it says 2 here too,
        // while two separate polylines of two vertices come out.
        EXPECT_EQ(Righe().last(), "UNISCI: 2 entita' unite");
        ASSERT_EQ(Polilinee().size(), 2u) << scarto.X << " " << scarto.Y << " " << scarto.Z;
        for (int p : Polilinee())
            EXPECT_EQ(Vertici(p).size(), 2u);
    }
}

TEST_F(UnisciDividiTest, QuattroLineeInAnelloScelteAClicDannoCinqueVertici) {
    // Drawn in no order and in both senses.
    Linea(10, 10, 0, 10, 0, 0);
    Linea(0, 0, 0, 10, 0, 0);
    Linea(0, 10, 0, 0, 0, 0);
    Linea(10, 10, 0, 0, 10, 0);
    // Nothing is selected yet, so the command starts by asking for the entities, unlike the tests
    // above where it runs at once.
    Menu("EditaUnisci");
    EXPECT_EQ(Righe().last(), "UNISCI: Selezionare le entita'");
    EXPECT_EQ(StatoCAD.StatoComando.Comando, 214);
    // Clicks fall on the middle of each side, away from the corners, where two lines meet and the
    // pick would be ambiguous.
    for (const auto& [x, y] : {std::pair{10.0, 5.0}, {5.0, 0.0}, {0.0, 5.0}, {5.0, 10.0}})
        Clic(x, y);
    EXPECT_EQ(StatoCAD.ContatoreSelezionati, 4);
    // The right button closes the selection and starts the joining. The position is empty ground
    // and picks nothing.
    Clic(50, 50, Qt::RightButton);
    EXPECT_EQ(Righe().last(), "UNISCI: 4 entita' unite");
    ASSERT_EQ(Teste().size(), 1u);
    const int p = Polilinee().at(0);
    EXPECT_EQ(R(p).Misura, 0);
    const auto v = Vertici(p);
    // A ring of four sides has five vertices: the last repeats the position of the first.
    ASSERT_EQ(v.size(), 5u);
    EXPECT_NEAR(v[4]->X1, v[0]->X1, Esatto);
    EXPECT_NEAR(v[4]->Y1, v[0]->Y1, Esatto);
    // The pieces run eastwards and the westernmost starts the ring: the first one drawn there.
    EXPECT_NEAR(v[0]->X1, 0, Esatto);
    EXPECT_NEAR(v[0]->Y1, 0, Esatto);
    EXPECT_NEAR(v[1]->X1, 10, Esatto);
    EXPECT_NEAR(v[1]->Y1, 0, Esatto);
}

TEST_F(UnisciDividiTest, UnArcoDopoUnaLineaTieneLaSuaCurva) {
    Seleziona(Linea(0, 0, 0, 10, 0, 0));
    // Centre (15, 0), radius 5, from Pi to 2 Pi: the arc starts at (10, 0) where the line ends,
    // passes (15, -5) and ends at (20, 0).
    AggiungiArco(15, 0, 0, 5, Pi, 2 * Pi, {});
    Seleziona(Ultima());
    Menu("EditaUnisci");
    EXPECT_EQ(Righe().last(), "UNISCI: 2 entita' unite");
    ASSERT_EQ(Polilinee().size(), 1u);
    const auto v = Vertici(Polilinee()[0]);
    ASSERT_EQ(v.size(), 3u);
    EXPECT_NEAR(v[1]->X1, 10, Esatto);
    // The bulge is the tangent of a quarter of the sweep: tan(Pi / 4) = 1 for this half circle. It
    // is kept on the vertex where the curved piece begins, the second one.
    EXPECT_NEAR(v[1]->Misura, 1, 1e-6);
    EXPECT_NEAR(v[2]->X1, 20, Esatto);
    if (!EzdxfPresente())
        return;
    for (const auto& e : SalvatoLetto()) {
        const QJsonObject o = e.toObject();
        if (!o["tipo"].toString().endsWith("POLYLINE"))
            continue;
        const QJsonArray punti = o["punti"].toArray();
        const double b = o["bulge"].toArray()[1].toDouble();
        const double x1 = punti[1].toArray()[0].toDouble(), x2 = punti[2].toArray()[0].toDouble();
        // The middle of the arc lies the sagitta (bulge times half the chord) right of it.
        EXPECT_NEAR((x1 + x2) / 2, 15, 1e-6);
        // With bulge 1 and a chord from 10 to 20 this gives -1 * 10 / 2 = -5, the height of the
        // arc's lowest point. A bulge of the wrong sign would give +5.
        EXPECT_NEAR(-b * (x2 - x1) / 2, -5, 1e-5);
    }
}

// ---- DIVIDI ----------------------------------------------------------------------------------

TEST_F(UnisciDividiTest, DividiUnCerchioInQuattroAClicEUnAnnullaToglieIPunti) {
    AggiungiCerchio(0, 0, 2, 5, {});
    const int layer = AggiungiLayer("PUNTI", 255, 2, StatoCAD.ListaLayer, 0);
    // Set after the circle is drawn: the points must land on the layer current when DIVIDI runs.
    StatoCAD.LayerCorrente = layer;
    Menu("EditaDividi");
    EXPECT_EQ(Righe().last(), "DIVIDI: Selezionare l'entita' da dividere");
    EXPECT_EQ(StatoCAD.StatoComando.Comando, 215);
    // A pick on empty ground is refused without ending the command, so the next click can still
    // choose the circle.
    Clic(40, 40);
    EXPECT_EQ(Righe().last(), "Entita' non trovata o non valida");
    Clic(5, 0);
    EXPECT_EQ(Righe().last(), "Inserire il numero di tratti");
    const size_t operazioni = Operazioni();
    Digita("4");
    // The default blank point style: the user is told the points are there.
    EXPECT_EQ(Righe().mid(Righe().size() - 3),
              (QStringList{"Entita' divisa", "Punti inseriti: 4",
                           "Stile punto vuoto: i punti non sono visibili"}));
    EXPECT_EQ(StatoCAD.StatoComando.Comando, 0);
    EXPECT_EQ(Operazioni(), operazioni + 1);
    // A closed curve cut into n parts gets n points. The first is at angle 0, the others follow
    // every 90 degrees, at the circle's own height 2.
    const std::vector<Punto3> attesi{{5, 0, 2}, {0, 5, 2}, {-5, 0, 2}, {0, -5, 2}};
    StessiPunti(Punti(), attesi);
    for (int r : Teste())
        if (R(r).Tipo == 'P') {
            EXPECT_EQ(R(r).Layer, layer);
        }
    EXPECT_EQ(Marcati(2), 0);
    // The tolerance is wider because the coordinates have gone through the file and back.
    if (EzdxfPresente())
        StessiPunti(PuntiLetti(), attesi, 1e-8);
    // One undo takes away all four points together and leaves the circle.
    EseguiComando(Annulla);
    EXPECT_TRUE(Punti().empty());
    EXPECT_EQ(Teste().size(), 1u);
}

TEST_F(UnisciDividiTest, DividiLineePolilineeEdEllissi) {
    const struct {
        const char* Caso;
        void (*Crea)();
        double SceltaX, SceltaY;
        int Parti;
        std::vector<Punto3> Attesi;
    } casi[] = {
        {"linea in salita",
         [] { Linea(0, 0, 0, 8, 0, 4); },
         2,
         0,
         4,
         {{2, 0, 1}, {4, 0, 2}, {6, 0, 3}}},
        {"quadrato chiuso",
         [] {
             // Perimeter 40 in 4 parts gives steps of 10, which fall on the corners. The start
             // comes last here, whereas on the circle it comes first.
             Polilinea({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}, 0, 1);
         },
         5,
         0,
         4,
         {{10, 0, 0}, {10, 10, 0}, {0, 10, 0}, {0, 0, 0}}},
        {"polilinea in spazio",
         [] {
             // The segment rises 4 over 3, so it is 5 long. Five parts are 1 long each and advance
             // by (0.6, 0, 0.8).
             Polilinea({{0, 0, 0, 0}, {3, 0, 0, 4}});
         },
         1,
         0,
         5,
         {{0.6, 0, 0.8}, {1.2, 0, 1.6}, {1.8, 0, 2.4}, {2.4, 0, 3.2}}},
        {"semicerchio di polilinea",
         [] {
             // The third value is the bulge of the first segment. With 1 it is a half circle below
             // the chord, whose midpoint (5, -5) is both the pick and the only dividing point.
             Polilinea({{0, 0, 1}, {10, 0}});
         },
         5,
         -5,
         2,
         {{5, -5, 0}}},
        {"arco", [] { AggiungiArco(0, 0, 1, 5, 0, Pi, {}); }, 5, 0, 2, {{0, 5, 1}}},
    };
    // A visible point style (a cross): no warning.
    const int stile = StatoCAD.TipoPunto;
    // With the blank default style a warning would follow as a third line and shift the two
    // messages compared in the loop.
    StatoCAD.TipoPunto = 3;
    for (const auto& caso : casi) {
        Svuota();
        caso.Crea();
        Dividi(caso.SceltaX, caso.SceltaY, QString::number(caso.Parti));
        EXPECT_EQ(
            Righe().mid(Righe().size() - 2),
            (QStringList{"Entita' divisa", QString("Punti inseriti: %1").arg(caso.Attesi.size())}))
            << caso.Caso;
        SCOPED_TRACE(caso.Caso);
        StessiPunti(Punti(), caso.Attesi, 1e-9);
    }
    // Back to the blank style before the ellipses, which expect the warning as the last line and
    // the count just above it.
    StatoCAD.TipoPunto = stile;
    // A whole ellipse has its start among the points, an elliptical arc neither end.
    for (const double fine : {2 * Pi, Pi}) {
        Svuota();
        AggiungiEllisse(0, 0, 0, 10, 0, 0, 0.5, 0, fine, {});
        Dividi(10, 0, "6");
        EXPECT_EQ(Righe().last(), "Stile punto vuoto: i punti non sono visibili");
        // Six parts need 6 points on the closed ellipse and 5 on the open half.
        EXPECT_EQ(Righe().at(Righe().size() - 2),
                  QString("Punti inseriti: %1").arg(fine == Pi ? 5 : 6));
        const std::vector<Punto3> p = Punti();
        ASSERT_EQ(p.size(), fine == Pi ? 5u : 6u);
        // The half axes are 10 and 5 (ratio 0.5), so points on the curve satisfy x²/100 + y²/25 =
        // 1.
        for (const Punto3& q : p)
            EXPECT_NEAR(q.X * q.X / 100 + q.Y * q.Y / 25, 1, 0.01);
        // The half ellipse ends at (10, 0) and (-10, 0), so a point with Y near zero would be one
        // of its ends.
        if (fine == Pi)
            EXPECT_TRUE(std::none_of(p.begin(), p.end(),
                                     [](const Punto3& q) { return std::abs(q.Y) < 1e-6; }));
        else
            EXPECT_NEAR(p.front().X, 10, Esatto);
    }
}

TEST_F(UnisciDividiTest, NumeriNonValidiEUnTestoNonSiDividono) {
    Linea(0, 0, 0, 10, 0, 0);
    Testo();
    Menu("EditaDividi");
    Digita("30,30");
    EXPECT_EQ(Righe().last(), "DIVIDI: Selezionare l'entita' da dividere");
    // The prompt is printed again after the refusal, which makes the refusal the last line but
    // one. The step stays 0 and the text keeps no pick mark.
    EXPECT_EQ(Penultima(), "Impossibile dividere l'entita' selezionata");
    EXPECT_EQ(StatoCAD.StatoComando.Passo, 0);
    EXPECT_EQ(Marcati(2), 0);
    Digita("5,0");
    const size_t operazioni = Operazioni();
    // 1 and 100001 lie just outside the accepted range. 99999999999 does not fit in 32 bits and
    // must get the same answer as 100001, not wrap to some other number.
    for (const auto& [testo, messaggio] :
         {std::pair{"1", "Il numero di tratti deve essere maggiore di 1"},
          {"-3", "Il numero di tratti deve essere maggiore di 1"},
          {"100001", "Il numero di tratti non puo' superare 100000"},
          {"99999999999", "Il numero di tratti non puo' superare 100000"},
          {"2.5", "Punto non valido - Reinserirlo"}}) {
        Digita(testo);
        EXPECT_EQ(Righe().last(), messaggio) << testo;
        EXPECT_EQ(StatoCAD.StatoComando.Passo, 1);
        // The input line is emptied after a refusal, otherwise the next number would be added to
        // the rejected one.
        EXPECT_TRUE(Finestra->Comando->text().isEmpty());
    }
    // The refused numbers leave no undo step and no points behind.
    EXPECT_EQ(Operazioni(), operazioni);
    EXPECT_TRUE(Punti().empty());
    // Esc at the number: the pick mark goes with the command.
    QTest::keyClick(Finestra->Comando, Qt::Key_Escape);
    EXPECT_EQ(Penultima(), "- Annullato -");
    EXPECT_EQ(StatoCAD.StatoComando.Comando, 0);
    EXPECT_EQ(Marcati(2), 0);
    EXPECT_EQ(Marcati(3), 0);
}
