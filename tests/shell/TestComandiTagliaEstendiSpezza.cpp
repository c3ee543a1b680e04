// TAGLIA, ESTENDI and SPEZZA through the real main window: the "&Edita" items, clicked and
// typed picks, the edge selection, one undo per pick; the drawings saved and read back by
// python3-ezdxf, polyline pieces checked against python3-shapely.
#include "cad/files/CADDXF.h"
#include "cad/files/CADSalva.h"
#include "cad/kinds/CADFunzioniCerchio.h"
#include "cad/kinds/CADFunzioniEllisse.h"
#include "cad/kinds/CADFunzioniLinea.h"
#include "cad/kinds/CADFunzioniPunto.h"
#include "foundation/CADAnnulla.h"
#include "foundation/CADGlobali.h"
#include "foundation/Costanti.h"
#include "shell/CADCommandi.h"
#include "support/DisegnoComandi.h"
#include "support/Ezdxf.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QProcess>

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>
#include <vector>

namespace {

// Absolute bound, in drawing units or radians, for results that should match up to rounding;
// checks that need another bound write it out where they use it.
constexpr double Esatto = 1e-9;
// Command number given to EseguiComando to undo. A restored entity is expected at the end of the
// list, not in its old row, so the tests look it up again after an undo instead of reusing the
// saved index.
constexpr int Annulla = 120;

// Each test draws entities, starts a command from its menu item, picks with Clic or Digita, then
// reads the entity list and the message rows. Edges are ordinary selected entities. A row index
// stays usable after a cut or a break because the first remaining piece keeps the row of the
// original.
class TagliaEstendiSpezzaTest : public TestModificaSulDisegno {
  protected:
    // Draws an edge at height 0, selects it and returns its row. Drawn before the menu item, it
    // lets TAGLIA and ESTENDI go straight to the pick. Edges are read again at each pick, so a
    // test can also add one while the command runs.
    static int Bordo(double x1, double y1, double x2, double y2) {
        const int riga = Linea(x1, y1, 0, x2, y2, 0);
        Seleziona(riga);
        return riga;
    }

    // Shapely's substrings of the polyline about the pick, cut by the edge lines.
    QJsonObject Sottotratti(const std::vector<Vertice>& polilinea,
                            const std::vector<std::vector<Vertice>>& bordi, double sceltaX,
                            double sceltaY) {
        // Keeps X and Y only: curved segments would reach the script as straight chords, so this
        // comparison suits polylines without bulges.
        const auto coordinate = [](const std::vector<Vertice>& punti) {
            QJsonArray a;
            for (const Vertice& v : punti)
                a.append(QJsonArray{v.X, v.Y});
            return a;
        };
        QJsonArray linee;
        for (const auto& b : bordi)
            linee.append(coordinate(b));
        const QJsonObject dati{{"polilinea", coordinate(polilinea)},
                               {"bordi", linee},
                               {"scelta", QJsonArray{sceltaX, sceltaY}}};
        const QString file = Cartella + "sottotratti.json";
        QFile f(file);
        // EXPECT and not ASSERT, because ASSERT can be used only in functions that return void.
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QJsonDocument(dati).toJson());
        // Closing flushes the buffer; the script runs in another process and must find the whole
        // text on disk.
        f.close();
        const QByteArray uscita = EseguiScriptDati("pezzi_taglio.py", {"sottotratti", file});
        EXPECT_FALSE(uscita.startsWith("ERRORE")) << uscita.toStdString();
        return QJsonDocument::fromJson(uscita).object();
    }

    // The polylines of layer `layer` read back from the file, in file order.
    static std::vector<QJsonObject> PolilineeSulLayer(const QJsonArray& letto,
                                                      const QString& layer) {
        std::vector<QJsonObject> polilinee;
        for (const auto& e : letto) {
            const QJsonObject o = e.toObject();
            // The suffix match accepts both POLYLINE and LWPOLYLINE, so the tests don't depend on
            // which of the two the writer chooses.
            if (o["tipo"].toString().endsWith("POLYLINE") && o["layer"].toString() == layer)
                polilinee.push_back(o);
        }
        return polilinee;
    }

    // Compares X and Y only, so a height among the points read back is ignored.
    static void StessiPunti(const QJsonArray& letti, const QJsonArray& attesi) {
        // Stops before the loop can index past the shorter array. It leaves only this helper: the
        // calling test goes on, already marked as failed.
        ASSERT_EQ(letti.size(), attesi.size());
        for (qsizetype i = 0; i < letti.size(); ++i)
            for (int c = 0; c < 2; ++c)
                EXPECT_NEAR(letti[i].toArray()[c].toDouble(), attesi[i].toArray()[c].toDouble(),
                            Esatto)
                    << "vertice " << i;
    }
};

} // namespace

// ---- TAGLIA --------------------------------------------------------------------------------

TEST_F(TagliaEstendiSpezzaTest, TagliaUnaLineaTraDueBordiEUnAnnullaLaRimette) {
    const int layer = AggiungiLayer("STRADE", 255, 2, StatoCAD.ListaLayer, 0);
    // The height equals X all along the line, so every cut point shows whether Z was interpolated:
    // a cut at X = 3 must have Z = 3.
    const int linea = Linea(0, 0, 0, 10, 0, 10, layer, 5, 3);
    const int b1 = Bordo(3, -10, 3, 10), b2 = Bordo(7, -10, 7, 10);
    Menu("EditaTaglia");
    EXPECT_EQ(Righe().last(), "TAGLIA: Selezionare l'entita' da tagliare");
    EXPECT_EQ(StatoCAD.StatoComando.Comando, 210);
    const size_t operazioni = Operazioni();
    Clic(5, 0);
    // After a pick the outcome is the last row but one, since the command prints its prompt again
    // to wait for the next pick.
    EXPECT_EQ(Penultima(), "Entita' tagliata");
    EXPECT_EQ(Righe().last(), "TAGLIA: Selezionare l'entita' da tagliare");
    EXPECT_EQ(StatoCAD.StatoComando.Comando, 210);
    // The pick shortens one entity and creates another, yet it must be recorded as one operation,
    // so that one undo takes back both changes.
    EXPECT_EQ(Operazioni(), operazioni + 1);
    ASSERT_EQ(Teste().size(), 4u);
    AttesaLinea(R(linea), 0, 0, 0, 3, 0, 3);
    const InfoEntita& nuova = R(Ultima());
    // The second piece starts from the original P2 and runs back to the cut, so its direction is
    // the reverse of the first. It takes layer, colour and line type from the line that was cut.
    AttesaLinea(nuova, 10, 0, 10, 7, 0, 7);
    EXPECT_EQ(nuova.Layer, layer);
    EXPECT_EQ(nuova.Colore, 5);
    EXPECT_EQ(nuova.TipoLinea, 3);
    // The edges stay selected for the next pick.
    EXPECT_EQ(R(b1).MarcaSelezione, 1);
    EXPECT_EQ(R(b2).MarcaSelezione, 1);
    EXPECT_EQ(R(linea).MarcaSelezione, 0);
    if (EzdxfPresente()) {
        int linee = 0;
        for (const auto& e : SalvatoLetto()) {
            const QJsonArray p = e.toObject()["punti"].toArray();
            if (e.toObject()["layer"].toString() != "STRADE")
                continue;
            ++linee;
            const double x1 = p[0].toArray()[0].toDouble(), x2 = p[1].toArray()[0].toDouble();
            EXPECT_TRUE((x1 == 0 && x2 == 3) || (x1 == 10 && x2 == 7)) << x1 << " " << x2;
            // Height equals X in the file too, so the interpolated Z has survived the saving.
            EXPECT_DOUBLE_EQ(p[1].toArray()[2].toDouble(), x2);
        }
        EXPECT_EQ(linee, 2);
    }
    EseguiComando(Annulla);
    // Four heads go back to three: the added piece is gone and the line is whole again, now last
    // in the list.
    ASSERT_EQ(Teste().size(), 3u);
    AttesaLinea(R(Ultima()), 0, 0, 0, 10, 0, 10);
}

TEST_F(TagliaEstendiSpezzaTest, TagliaAllaPunteggiataDigitataEBordoSoloSullEstremo) {
    const int linea = Linea(0, 0, 0, 10, 0, 10);
    Bordo(3, -10, 3, 10);
    Bordo(7, -10, 7, 10);
    Menu("EditaTaglia");
    // The pick is past the last crossing, at 7, so the stretch from 7 to 10 goes. Only one piece
    // is left: P2 moves and no entity is added.
    Digita("9,0");
    EXPECT_EQ(Penultima(), "Entita' tagliata");
    EXPECT_TRUE(Finestra->Comando->text().isEmpty());
    ASSERT_EQ(Teste().size(), 3u);
    AttesaLinea(R(linea), 0, 0, 0, 7, 0, 7);

    // An edge through an end only cuts nothing, and logs nothing.
    Svuota();
    const int sola = Linea(0, 0, 0, 10, 0, 10);
    Bordo(10, -10, 10, 10);
    Menu("EditaTaglia");
    const size_t operazioni = Operazioni();
    Clic(5, 0);
    EXPECT_EQ(Penultima(), "Impossibile tagliare l'entita' selezionata");
    EXPECT_EQ(Operazioni(), operazioni);
    AttesaLinea(R(sola), 0, 0, 0, 10, 0, 10);
    EXPECT_EQ(R(sola).MarcaSelezione, 0);
}

// Between 45 and 46 degrees the longer extent of the line passes from X to Y. A cut that sorted
// its crossings along the longer axis would change branch here, and the piece removed must stay
// the same.
TEST_F(TagliaEstendiSpezzaTest, A45EA46GradiVaLoStessoPezzo) {
    for (const double gradi : {45.0, 46.0}) {
        const double a = gradi * Pi / 180;
        const double ux = std::cos(a), uy = std::sin(a);
        // Point at distance t from the origin along the line, which is 10 long.
        const auto p = [&](double t) { return std::pair{t * ux, t * uy}; };
        // {pick along the line, the ends that remain}.
        const struct {
            double Scelta;
            std::vector<std::pair<double, double>> Pezzi;
        } casi[] = {{1, {{3, 10}}}, {5, {{0, 3}, {10, 7}}}, {9, {{0, 7}}}};
        // A pick at 1 removes 0 to 3 and moves P1 to 3; at 5 it removes 3 to 7 and leaves two
        // pieces, the second running from 10 back to 7; at 9 it removes 7 to 10 and moves P2 to 7.
        for (const auto& caso : casi) {
            Svuota();
            Linea(0, 0, 0, 10 * ux, 10 * uy, 0);
            // Each edge is perpendicular to the line, 10 long and centred on it, so it crosses at
            // exactly the distance t.
            for (const double t : {3.0, 7.0})
                Bordo(t * ux + 5 * uy, t * uy - 5 * ux, t * ux - 5 * uy, t * uy + 5 * ux);
            Menu("EditaTaglia");
            const auto [sx, sy] = p(caso.Scelta);
            // Seventeen significant digits bring a double back unchanged from its text, so the
            // typed pick is the computed point and not a rounded one.
            Digita(QString("%1,%2").arg(sx, 0, 'g', 17).arg(sy, 0, 'g', 17));
            ASSERT_EQ(Teste().size(), 2 + caso.Pezzi.size()) << gradi << " " << caso.Scelta;
            // Row 0 is the line itself, drawn first after Svuota. The second entry is read only
            // when the case expects two pieces; with one piece it would be the row of an edge.
            const int righe[] = {0, Ultima()};
            for (size_t i = 0; i < caso.Pezzi.size(); ++i) {
                const auto [da, a2] = caso.Pezzi[i];
                const InfoEntita& l = R(righe[i]);
                EXPECT_NEAR(l.X1, p(da).first, 1e-7) << gradi << " " << caso.Scelta;
                EXPECT_NEAR(l.Y1, p(da).second, 1e-7);
                EXPECT_NEAR(l.X2, p(a2).first, 1e-7);
                EXPECT_NEAR(l.Y2, p(a2).second, 1e-7);
            }
        }
    }
}

TEST_F(TagliaEstendiSpezzaTest, UnCerchioDiventaArcoConDueIncrociEResta) {
    AggiungiCerchio(0, 0, 0, 5, {});
    const int cerchio = Ultima();
    // A circle met once, far away, stays whole.
    AggiungiCerchio(40, 0, 0, 5, {});
    const int intero = Ultima();
    Bordo(3, -10, 3, 10);
    // This edge starts at Y = 0, so it meets the circle at (43, 4) but not at (43, -4). A single
    // crossing doesn't bound a piece, and an edge isn't prolonged to find the other one.
    Bordo(43, 0, 43, 10);
    Menu("EditaTaglia");
    Clic(5, 0);
    EXPECT_EQ(Penultima(), "Entita' tagliata");
    const InfoEntita& arco = R(cerchio);
    // The circle becomes an arc in its own row, with no new entity.
    EXPECT_EQ(arco.Tipo, 'A');
    // The edge at X = 3 meets the radius 5 where the cosine is 3/5, at 0.9273 and 5.3559 radians.
    // The click at angle 0 lies in the stretch across zero, so the arc that stays runs from 0.9273
    // to 5.3559.
    EXPECT_NEAR(arco.Angolo1, std::acos(0.6), Esatto);
    EXPECT_NEAR(arco.Angolo2, 2 * Pi - std::acos(0.6), Esatto);
    EXPECT_NEAR(arco.Misura, 5, Esatto);
    Clic(45, 0);
    EXPECT_EQ(Penultima(), "Impossibile tagliare l'entita' selezionata");
    EXPECT_EQ(R(intero).Tipo, 'C');
    if (!EzdxfPresente())
        return;
    // Without this flag a file holding no ARC would pass, because the checks in the loop would
    // never run.
    bool trovato = false;
    for (const auto& e : SalvatoLetto()) {
        const QJsonObject o = e.toObject();
        if (o["tipo"] != "ARC")
            continue;
        trovato = true;
        EXPECT_NEAR(o["inizio"].toDouble(), std::acos(0.6), 1e-8);
        EXPECT_NEAR(o["fine"].toDouble(), 2 * Pi - std::acos(0.6), 1e-8);
    }
    EXPECT_TRUE(trovato);
}

TEST_F(TagliaEstendiSpezzaTest, UnEllisseInteraTieneLArcoLontanoDalClic) {
    AggiungiEllisse(0, 0, 0, 10, 0, 0, 0.5, 0, 2 * Pi, {});
    const int ellisse = Ultima();
    Bordo(6, -10, 6, 10);
    Bordo(-6, -10, -6, 10);
    Menu("EditaTaglia");
    Clic(10, 0);
    EXPECT_EQ(Penultima(), "Entita' tagliata");
    // These are ellipse parameters, not angles seen from the centre. X = 6 on a half axis of 10
    // gives cos t = 0.6 and t = 0.9273, while the point (6, 4) is seen at about 0.588 radians.
    EXPECT_NEAR(R(ellisse).Angolo1, std::acos(0.6), Esatto);
    EXPECT_NEAR(R(ellisse).Angolo2, 2 * Pi - std::acos(0.6), Esatto);
    // The edge at X = -6 crosses the ellipse too, but only the two crossings next to the pick
    // count. What remains is one arc running through the others, so no entity is added.
    ASSERT_EQ(Teste().size(), 3u);
    if (!EzdxfPresente())
        return;
    for (const auto& e : SalvatoLetto())
        if (e.toObject()["tipo"] == "ELLIPSE") {
            EXPECT_NEAR(e.toObject()["inizio"].toDouble(), std::acos(0.6), 1e-8);
            EXPECT_NEAR(e.toObject()["fine"].toDouble(), 2 * Pi - std::acos(0.6), 1e-8);
        }
}

TEST_F(TagliaEstendiSpezzaTest, UnaPolilineaChiusaTagliataNonEPiuChiusa) {
    // The last vertex repeats the first, and the final argument marks the polyline as closed.
    const int p = Polilinea({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}, 0, 1);
    Bordo(5, -5, 5, 15);
    Menu("EditaTaglia");
    Digita("8,0");
    EXPECT_EQ(Penultima(), "Entita' tagliata");
    const std::vector<int> teste = Teste();
    ASSERT_EQ(teste.size(), 3u);
    // The piece from (5, 0) round to (5, 10) that held the pick is gone.
    const auto primo = Vertici(p);
    ASSERT_EQ(primo.size(), 2u);
    EXPECT_NEAR(primo[1]->X1, 5, Esatto);
    // On a polyline head Misura is the closed mark. It has to be cleared on both pieces, or each
    // would be closed again across its cut.
    EXPECT_EQ(R(p).Misura, 0);
    // Vertices follow their head in the list: head at p, two vertices at p + 1 and p + 2, so the
    // next head is at p + 3.
    const int seconda = p + 3;
    ASSERT_EQ(R(seconda).Ruolo, 'E');
    EXPECT_EQ(R(seconda).Misura, 0);
    const auto altro = Vertici(seconda);
    ASSERT_EQ(altro.size(), 3u);
    EXPECT_NEAR(altro[0]->X1, 5, Esatto);
    EXPECT_NEAR(altro[0]->Y1, 10, Esatto);
}

TEST_F(TagliaEstendiSpezzaTest, UnAreaPrendeLeAreeSelezionateComeForiLaLineaResta) {
    // Builds a square area as a head and four sides. The head's row is taken before the sides are
    // added, and the modulo joins the last side to the first corner.
    const auto area = [](double x0, double y0, double lato) {
        CreaTestaEntita('R', 7, 0, 1, 0, 0, 0, {.TipoLinea = -2, .Colore = 5});
        const int testa = Ultima();
        const double q[][2] = {{x0, y0}, {x0 + lato, y0}, {x0 + lato, y0 + lato}, {x0, y0 + lato}};
        for (int i = 0; i < 4; ++i)
            AggiungiLatoEntita('R', q[i][0], q[i][1], 0, q[(i + 1) % 4][0], q[(i + 1) % 4][1], 0,
                               {.Colore = 5});
        return testa;
    };
    const int grande = area(0, 0, 20);
    // For an area the selected areas aren't cutting edges: they become inner boundaries of the one
    // picked, which is itself not selected.
    Seleziona(area(2, 2, 2));
    Seleziona(area(6, 2, 2));
    const int linea = Bordo(2, 18, 8, 18);
    const int oggetti = StatoCAD.ContatoreEntita;
    Menu("EditaTaglia");
    // An area is picked on its outline.
    Clic(20, 10);
    EXPECT_EQ(Penultima(), "Entita' tagliata");
    ASSERT_EQ(Teste().size(), 2u);
    const InfoEntita& a = R(grande);
    // ASSERT is needed here because the loop below dereferences the pointer.
    ASSERT_TRUE(a.BordiInterni);
    int bordi = 0, lati = 0;
    // Each absorbed area brings its head, with role 'E', and its four sides: two heads and eight
    // sides in one flat list.
    for (const auto& b : *a.BordiInterni)
        (b->Ruolo == 'E' ? bordi : lati) += 1;
    EXPECT_EQ(bordi, 2);
    EXPECT_EQ(lati, 8);
    // The line was selected but is no area: it stays, still selected.
    EXPECT_EQ(R(Teste()[1]).Tipo, 'L');
    EXPECT_EQ(R(Teste()[1]).MarcaSelezione, 1);
    // The two absorbed areas no longer count as entities of the drawing, since they now belong to
    // the large one.
    EXPECT_EQ(StatoCAD.ContatoreEntita, oggetti - 2);
    EXPECT_EQ(StatoCAD.ContatoreSelezionati, 1);
    (void)linea;
    EseguiComando(Annulla);
    int aree = 0, conFori = 0;
    for (int t : Teste()) {
        aree += R(t).Tipo == 'R';
        // An inner list of one element or none isn't counted as holes, so the check doesn't
        // require the undo to leave the pointer null.
        conFori += R(t).BordiInterni && R(t).BordiInterni->size() > 1;
    }
    EXPECT_EQ(aree, 3);
    EXPECT_EQ(conFori, 0);
    EXPECT_EQ(Teste().size(), 4u);
}

TEST_F(TagliaEstendiSpezzaTest, PolilineaTraDueIncrociComeSubstringDiShapely) {
    // The expected points come from the script, so there is nothing to check without Python and
    // the whole test is skipped. Tests with checks in memory run those first and leave out only
    // the file part.
    if (!EzdxfPresente() || !ShapelyPresente())
        GTEST_SKIP() << "python3-ezdxf o python3-shapely non installati: ./zov li installa";
    // The edges are polylines too. Their own layer lets PolilineeSulLayer pick out just the
    // pieces, which stay on layer "0".
    const int bordiLayer = AggiungiLayer("BORDI", 255, 2, StatoCAD.ListaLayer, 0);
    const std::vector<Vertice> polilinea = {{0, 0},  {4, 3},  {8, 0}, {12, 4},
                                            {16, 1}, {20, 5}, {24, 0}};
    const std::vector<std::vector<Vertice>> bordi = {{{5, -5}, {7, 10}, {7, 12}},
                                                     {{17, -5}, {15, 10}}};
    // Between the crossings: two parts; in the first piece: one, from the first crossing.
    const struct {
        double X, Y;
        size_t Parti;
    } scelte[] = {{14, 2.5, 2}, {2, 1.5, 1}};
    for (const auto& scelta : scelte) {
        Svuota();
        const int p = Polilinea(polilinea);
        for (const auto& b : bordi)
            Seleziona(Polilinea(b, bordiLayer));
        Menu("EditaTaglia");
        Digita(QString("%1,%2").arg(scelta.X).arg(scelta.Y));
        EXPECT_EQ(Penultima(), "Entita' tagliata");
        const QJsonObject attesi = Sottotratti(polilinea, bordi, scelta.X, scelta.Y);
        const std::vector<QJsonObject> pezzi = PolilineeSulLayer(SalvatoLetto(), "0");
        std::vector<QJsonArray> attese;
        // The script gives null for a part that doesn't exist. "prima" comes before "dopo" because
        // the pieces are read in file order, the first in the place of the original.
        for (const char* chiave : {"prima", "dopo"})
            if (!attesi[chiave].isNull())
                attese.push_back(attesi[chiave].toArray());
        // Checks the reference itself against the count written in the table, so that the two
        // sides can't agree on a wrong number of parts.
        ASSERT_EQ(attese.size(), scelta.Parti) << scelta.X;
        ASSERT_EQ(pezzi.size(), attese.size()) << scelta.X;
        for (size_t i = 0; i < pezzi.size(); ++i)
            StessiPunti(pezzi[i]["punti"].toArray(), attese[i]);
        // The second part is a new head right after the first.
        if (pezzi.size() == 2) {
            const int dopo = p + 1 + static_cast<int>(Vertici(p).size());
            EXPECT_EQ(R(dopo).Ruolo, 'E');
            EXPECT_EQ(R(dopo).Tipo, 'O');
        }
    }
}

TEST_F(TagliaEstendiSpezzaTest, IncrocioSulSegmentoGiustoDiUnaPolilineaCheTornaIndietro) {
    // The way back runs one unit (two pixels) from the way out: each crossing stays on the
    // segment it was found on.
    const int p = Polilinea({{0, 0}, {10, 0}, {10, 1}, {0, 1}});
    Bordo(3, -10, 3, 10);
    Bordo(7, -10, 7, 10);
    Menu("EditaTaglia");
    // Measured along the polyline the edges cross at 3, 7, 14 and 18, and the pick is at 16. The
    // stretch from (7, 1) to (3, 1) goes. Crossings placed by nearness alone could land on the way
    // out, at Y = 0.
    Digita("5,1");
    EXPECT_EQ(Penultima(), "Entita' tagliata");
    const auto primo = Vertici(p);
    ASSERT_EQ(primo.size(), 4u);
    const double attesi[][2] = {{0, 0}, {10, 0}, {10, 1}, {7, 1}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(primo[i]->X1, attesi[i][0], Esatto) << i;
        EXPECT_NEAR(primo[i]->Y1, attesi[i][1], Esatto) << i;
    }
    // Head at p and four vertices after it put the second head at p + 5.
    const auto secondo = Vertici(p + 5);
    ASSERT_EQ(secondo.size(), 2u);
    EXPECT_NEAR(secondo[0]->X1, 3, Esatto);
    EXPECT_NEAR(secondo[0]->Y1, 1, Esatto);
    EXPECT_NEAR(secondo[1]->X1, 0, Esatto);
}

TEST_F(TagliaEstendiSpezzaTest, UnSegmentoCurvoTagliatoTieneIlSuoArco) {
    // The third value is the bulge of the segment that starts at that vertex. A bulge of 1 is a
    // half circle: here centre (5, 0) and radius 5, below the chord.
    const int p = Polilinea({{0, 0, 1}, {10, 0}});
    Bordo(5, -10, 5, 10);
    Menu("EditaTaglia");
    Clic(8, -4);
    EXPECT_EQ(Penultima(), "Entita' tagliata");
    const auto v = Vertici(p);
    ASSERT_EQ(v.size(), 2u);
    // A bulge is the tangent of a quarter of the arc's angle. The edge leaves 90 of the 180
    // degrees, so it becomes tan(22.5 degrees) = 0.41421; keeping 1 would draw another half circle
    // on the shorter chord.
    EXPECT_NEAR(v[0]->Misura, std::tan(Pi / 8), Esatto);
    EXPECT_NEAR(v[0]->Misura, 0.41421, 1e-5);
    EXPECT_NEAR(v[1]->X1, 5, Esatto);
    EXPECT_NEAR(v[1]->Y1, -5, Esatto);
}

TEST_F(TagliaEstendiSpezzaTest, SenzaSelezioneChiedePrimaIBordi) {
    const int linea = Linea(0, 0, 0, 10, 0, 0);
    Linea(3, -10, 0, 3, 10, 0);
    Menu("EditaTaglia");
    EXPECT_EQ(Righe().last(), "TAGLIA: Selezionare le entita' di riferimento");
    EXPECT_EQ(StatoCAD.StatoComando.Comando, 209);
    Clic(3, 5);
    // In the reference phase the right button confirms the edges and moves the command from 209 to
    // 210; in the pick phase the same button cancels it.
    Clic(50, 50, Qt::RightButton);
    // This first prompt has a small "s" and the one repeated after a pick has a capital. The
    // comparison is exact, so the two texts aren't interchangeable.
    EXPECT_EQ(Righe().last(), "TAGLIA: selezionare l'entita' da tagliare");
    EXPECT_EQ(StatoCAD.StatoComando.Comando, 210);
    Clic(1, 0);
    EXPECT_EQ(Penultima(), "Entita' tagliata");
    AttesaLinea(R(linea), 3, 0, 0, 10, 0, 0);
    // Nothing there: the message, the prompt, the command still on.
    Clic(60, 60);
    EXPECT_EQ(Penultima(), "Entita' non trovata o non valida");
    EXPECT_EQ(Righe().last(), "TAGLIA: Selezionare l'entita' da tagliare");
    EXPECT_EQ(StatoCAD.StatoComando.Comando, 210);
    // A typed pick that does not read.
    Digita("abc");
    EXPECT_EQ(Righe().last(), "Punto non valido - Reinserirlo");
    EXPECT_TRUE(Finestra->Comando->text().isEmpty());
    EXPECT_EQ(StatoCAD.StatoComando.Comando, 210);
    Clic(60, 60, Qt::RightButton);
    EXPECT_EQ(Righe().last(), "- Annullato -");
    EXPECT_EQ(StatoCAD.StatoComando.Comando, 0);
}

TEST_F(TagliaEstendiSpezzaTest, UnSegnoLasciatoDaUnComandoAnnullatoNonConta) {
    // A line higher in the list still carries the pick mark of a command that was cancelled.
    const int vecchia = Linea(0, 20, 0, 10, 20, 0);
    // Mark 2 is the pick mark, distinct from the 1 of a selected entity. The next pick must clear
    // it and not take this line for the one to cut.
    R(vecchia).MarcaSelezione = 2;
    const int linea = Linea(0, 0, 0, 10, 0, 0);
    // Long enough to cross both lines, so a cut made on the wrong one would succeed and show in
    // the coordinates.
    Bordo(3, -10, 3, 30);
    Menu("EditaTaglia");
    Digita("1,0");
    EXPECT_EQ(Penultima(), "Entita' tagliata");
    AttesaLinea(R(linea), 3, 0, 0, 10, 0, 0);
    AttesaLinea(R(vecchia), 0, 20, 0, 10, 20, 0);
    EXPECT_EQ(R(vecchia).MarcaSelezione, 0);
}

TEST_F(TagliaEstendiSpezzaTest, LeEntitaCongelateNonSonoBordiNeSceglibili) {
    const int linea = Linea(0, 0, 0, 10, 0, 0);
    const int congelato = Bordo(3, -10, 3, 10);
    // The edge stays selected but hidden, so it gives no crossing: the line is found and the cut
    // refused.
    R(congelato).Nascosto = 1;
    Menu("EditaTaglia");
    Digita("1,0");
    EXPECT_EQ(Penultima(), "Impossibile tagliare l'entita' selezionata");
    R(linea).Nascosto = 1;
    // With a visible edge across the line, the only reason left for the failure is that the hidden
    // line can't be picked; hence the different message.
    Bordo(5, -10, 5, 10);
    Digita("1,0");
    EXPECT_EQ(Penultima(), "Entita' non trovata o non valida");
}

// ---- ESTENDI -------------------------------------------------------------------------------

TEST_F(TagliaEstendiSpezzaTest, EstendiUnaLineaVersoIlBordoConLaSuaQuota) {
    // The height rises by 1 for each unit of X, so carrying the line on to X = -5 must bring Z
    // from 10 down to 5.
    const int linea = Linea(0, 0, 10, 10, 0, 20);
    Bordo(-5, -10, -5, 10);
    // A boundary between the ends is no place to go.
    Bordo(5, -10, 5, 10);
    Menu("EditaEstendi");
    EXPECT_EQ(Righe().last(), "ESTENDI: Selezionare l'entita' da estendere");
    EXPECT_EQ(StatoCAD.StatoComando.Comando, 212);
    Clic(1, 0);
    EXPECT_EQ(Penultima(), "Entita' estesa");
    AttesaLinea(R(linea), -5, 0, 5, 10, 0, 20);
    EseguiComando(Annulla);
    AttesaLinea(R(Ultima()), 0, 0, 10, 10, 0, 20);
    // Half-way lengthens P1.
    Menu("EditaEstendi");
    Digita("5,0");
    EXPECT_EQ(Penultima(), "Entita' estesa");
    AttesaLinea(R(Ultima()), -5, 0, 5, 10, 0, 20);
    // Beyond P2 nothing waits.
    Digita("9,0");
    // The line's only edges are at -5 and 5, and none lies past P2 at 10. The pick chooses the end
    // first, and the command doesn't fall back on the other end.
    EXPECT_EQ(Penultima(), "Impossibile estendere l'entita' selezionata");
}

TEST_F(TagliaEstendiSpezzaTest, EstendiVersoUnCerchioSiFermaAlPrimoIncrocio) {
    const int linea = Linea(0, 0, 0, 10, 0, 0);
    // The circle meets the line's prolongation at 17 and 23; the nearer crossing is the one to
    // reach.
    AggiungiCerchio(20, 0, 0, 3, {});
    Seleziona(Ultima());
    Menu("EditaEstendi");
    Clic(9, 0);
    EXPECT_EQ(Penultima(), "Entita' estesa");
    AttesaLinea(R(linea), 0, 0, 0, 17, 0, 0);
}

TEST_F(TagliaEstendiSpezzaTest, EstendiUnArcoSoloFuoriDaSe) {
    AggiungiArco(0, 0, 0, 5, 0, Pi, {});
    const int arco = Ultima();
    // Its circle meets this boundary only inside the arc.
    const int dentro = Bordo(3, 0, 3, 10);
    Menu("EditaEstendi");
    Clic(5, 0.5);
    EXPECT_EQ(Penultima(), "Impossibile estendere l'entita' selezionata");
    EXPECT_NEAR(R(arco).Angolo1, 0, Esatto);
    // Clearing the mark by hand drops this edge while the command is still on; the next pick reads
    // the new set of edges.
    R(dentro).MarcaSelezione = 0;
    Bordo(-10, -3, 10, -3);
    Clic(5, 0.5);
    EXPECT_EQ(Penultima(), "Entita' estesa");
    // Going back from angle 0 the circle first meets Y = -3 at (4, -3), at -0.6435 radians. The
    // start is kept as 5.6397, so the end goes from Pi to 3 * Pi to stay after it: a sweep of
    // 3.785, the old half turn plus 0.6435.
    EXPECT_NEAR(R(arco).Angolo1, std::atan2(-3, 4) + 2 * Pi, Esatto);
    EXPECT_NEAR(R(arco).Angolo2, 3 * Pi, Esatto);
}

TEST_F(TagliaEstendiSpezzaTest, EstendiUnaPolilineaAperta) {
    const int p = Polilinea({{0, 0}, {10, 0}, {10, 10}, {20, 10}});
    Bordo(-5, -10, -5, 10);
    Bordo(25, 0, 25, 20);
    Menu("EditaEstendi");
    // Within four pixels of the first segment: the first vertex.
    Clic(5, 1.5);
    EXPECT_EQ(Penultima(), "Entita' estesa");
    EXPECT_NEAR(Vertici(p)[0]->X1, -5, Esatto);
    Clic(15, 10);
    EXPECT_EQ(Penultima(), "Entita' estesa");
    // The last segment is horizontal, so its end slides along Y = 10 to the edge at 25 and the
    // other vertices don't move.
    EXPECT_NEAR(Vertici(p)[3]->X1, 25, Esatto);
    EXPECT_NEAR(Vertici(p)[3]->Y1, 10, Esatto);
}

TEST_F(TagliaEstendiSpezzaTest, CerchiEPolilineeChiuseNonSiEstendono) {
    AggiungiCerchio(0, 0, 0, 5, {});
    const int chiusa = Polilinea({{20, 0}, {30, 0}, {30, 10}, {20, 0}}, 0, 1);
    Bordo(-20, -20, 60, -20);
    // The lower side of the closed polyline, prolonged, would reach this edge at (40, 0). The
    // refusal is therefore due to its being closed, not to the lack of an edge.
    Bordo(40, -20, 40, 20);
    Menu("EditaEstendi");
    const size_t operazioni = Operazioni();
    Clic(5, 0);
    EXPECT_EQ(Penultima(), "Impossibile estendere l'entita' selezionata");
    Clic(29, 0);
    EXPECT_EQ(Penultima(), "Impossibile estendere l'entita' selezionata");
    EXPECT_EQ(Operazioni(), operazioni);
    EXPECT_NEAR(Vertici(chiusa)[1]->X1, 30, Esatto);
}

// ---- SPEZZA --------------------------------------------------------------------------------

TEST_F(TagliaEstendiSpezzaTest, SpezzaUnaLineaAlClicAlPiedeENonOltreLEstremo) {
    // SPEZZA needs no edges: with nothing selected it asks at once for the entity. Both pieces
    // keep the direction of the line, unlike the second piece left by TAGLIA.
    const int linea = Linea(0, 0, 0, 10, 0, 10);
    Menu("EditaSpezza");
    EXPECT_EQ(Righe().last(), "SPEZZA: Selezionare l'entita' da spezzare");
    EXPECT_EQ(StatoCAD.StatoComando.Comando, 213);
    Clic(4, 0);
    EXPECT_EQ(Penultima(), "Entita' spezzata");
    AttesaLinea(R(linea), 0, 0, 0, 4, 0, 4);
    AttesaLinea(R(Ultima()), 4, 0, 4, 10, 0, 10);
    EseguiComando(Annulla);
    ASSERT_EQ(Teste().size(), 1u);
    Menu("EditaSpezza");
    // The point is 0.1 off the line; the break falls at the foot of its perpendicular, (4, 0),
    // with the height taken there.
    Digita("4,0.1");
    EXPECT_EQ(Penultima(), "Entita' spezzata");
    AttesaLinea(R(0), 0, 0, 0, 4, 0, 4);
    AttesaLinea(R(1), 4, 0, 4, 10, 0, 10);
    const size_t operazioni = Operazioni();
    // The foot of this point falls past P2 at 10. The entity is found but isn't broken, and the
    // point isn't pulled back to the end.
    Digita("11,0");
    EXPECT_EQ(Penultima(), "Impossibile spezzare l'entita' selezionata");
    EXPECT_EQ(Operazioni(), operazioni);
}

TEST_F(TagliaEstendiSpezzaTest, SpezzaCerchioEdEllisse) {
    AggiungiCerchio(0, 0, 0, 5, {});
    const int cerchio = Ultima();
    AggiungiEllisse(40, 0, 0, 10, 0, 0, 0.5, 0, 2 * Pi, {});
    const int ellisse = Ultima();
    Menu("EditaSpezza");
    Clic(0, 5);
    EXPECT_EQ(Penultima(), "Entita' spezzata");
    EXPECT_EQ(R(cerchio).Tipo, 'A');
    EXPECT_NEAR(R(cerchio).Angolo1, Pi / 2, Esatto);
    // One point can't divide a circle in two: it becomes an arc of a full turn that starts and
    // ends at the break, still in one row.
    EXPECT_NEAR(R(cerchio).Angolo2, Pi / 2 + 2 * Pi, Esatto);
    EXPECT_EQ(Teste().size(), 2u);
    Clic(40, 5);
    EXPECT_EQ(Penultima(), "Entita' spezzata");
    // The whole ellipse already has ends at parameters 0 and 2 * Pi, so the same kind of pick does
    // give two pieces, joined at Pi / 2.
    ASSERT_EQ(Teste().size(), 3u);
    const InfoEntita& nuova = R(Ultima());
    EXPECT_EQ(nuova.Tipo, 'E');
    EXPECT_NEAR(R(ellisse).Angolo1, 0, Esatto);
    EXPECT_NEAR(R(ellisse).Angolo2, Pi / 2, Esatto);
    EXPECT_NEAR(nuova.Angolo1, Pi / 2, Esatto);
    EXPECT_NEAR(nuova.Angolo2, 2 * Pi, Esatto);
}

TEST_F(TagliaEstendiSpezzaTest, SpezzaUnaPolilineaSulVerticeInternoNonSulPrimo) {
    const int p = Polilinea({{0, 0}, {10, 0}, {10, 10}});
    Menu("EditaSpezza");
    // Nothing comes before the first vertex, so a break there would leave a piece without
    // segments.
    Clic(0, 0);
    EXPECT_EQ(Penultima(), "Impossibile spezzare l'entita' selezionata");
    Clic(10, 0);
    EXPECT_EQ(Penultima(), "Entita' spezzata");
    ASSERT_EQ(Teste().size(), 2u);
    const auto primo = Vertici(p);
    ASSERT_EQ(primo.size(), 2u);
    const auto secondo = Vertici(Teste()[1]);
    ASSERT_EQ(secondo.size(), 2u);
    EXPECT_EQ(primo[1]->X1, 10);
    EXPECT_EQ(secondo[0]->X1, 10);
    EXPECT_EQ(secondo[0]->Y1, 0);
    // The vertex at the break is duplicated, one for each piece, and each copy needs a handle of
    // its own.
    EXPECT_NE(primo[1]->Handle, secondo[0]->Handle);
    EXPECT_EQ(secondo[1]->Y1, 10);
}

TEST_F(TagliaEstendiSpezzaTest, LAperturaDelloSnapDecideQuantoLontanoSiProietta) {
    // A node ten pixels (five units) off the segment: the snap takes the click onto it.
    for (const int apertura : {2, 3}) {
        Svuota();
        Polilinea({{0, 0}, {20, 0}});
        AggiungiPunto(10, 5, 0, {});
        StatoCAD.ModiOsnap = 1;
        StatoCAD.AperturaOsnap = apertura;
        Menu("EditaSpezza");
        // The snap moves this click from (10, 0.5) to the node at (10, 5). With aperture 2 that
        // point is projected back onto the segment, giving (10, 0); with 3 it stays too far off.
        Clic(10, 0.5);
        if (apertura == 2) {
            EXPECT_EQ(Penultima(), "Entita' spezzata");
            EXPECT_NEAR(Vertici(0)[1]->X1, 10, Esatto);
            EXPECT_NEAR(Vertici(0)[1]->Y1, 0, Esatto);
            continue;
        }
        // No aperture: only a point on the polyline breaks it.
        EXPECT_EQ(Penultima(), "Impossibile spezzare l'entita' selezionata");
        Digita("10,0");
        EXPECT_EQ(Penultima(), "Entita' spezzata");
    }
}

TEST_F(TagliaEstendiSpezzaTest, UnSegmentoCurvoSpezzatoAlMezzoRestaSulSuoCerchio) {
    // Bulge 0.5 over a chord of 10: radius 6.25 about (5, 3.75), the arc's middle (5, -2.5).
    const int p = Polilinea({{0, 0, 0.5}, {10, 0}});
    Menu("EditaSpezza");
    Digita("5,-2.5");
    EXPECT_EQ(Penultima(), "Entita' spezzata");
    ASSERT_EQ(Teste().size(), 2u);
    // Middle point of the arc between two vertices, worked out from the bulge alone. For the first
    // piece, (0, 0) to (5, -2.5), the bulge is 0.23607 and the point about (2.205, -1.840), which
    // is 6.25 from the centre.
    const auto mezzo = [](const InfoEntita& da, const InfoEntita& a) {
        // The sagitta of a bulge b over chord c is b * c / 2, right of the chord for b > 0.
        const double c = std::hypot(a.X1 - da.X1, a.Y1 - da.Y1);
        const double nx = (a.Y1 - da.Y1) / c, ny = -(a.X1 - da.X1) / c;
        const double s = da.Misura * c / 2;
        return std::pair{(da.X1 + a.X1) / 2 + s * nx, (da.Y1 + a.Y1) / 2 + s * ny};
    };
    for (const int testa : Teste()) {
        const auto v = Vertici(testa);
        ASSERT_EQ(v.size(), 2u);
        const auto [mx, my] = mezzo(*v[0], *v[1]);
        // The ends of a piece lie on the circle whatever its bulge is; only the middle shows
        // whether the bulge was recomputed properly.
        EXPECT_NEAR(std::hypot(mx - 5, my - 3.75), 6.25, Esatto) << testa;
    }
    (void)p;
}

TEST_F(TagliaEstendiSpezzaTest, IlSalvataggioTieneAngoliRidottiECoordinateIntere) {
    // An arc that runs over 0 degrees (from 300 to 420) and a line of computed coordinates on
    // a national grid, saved as the drawing's file with four display decimals.
    AggiungiArco(1512300.5, 5012300.25, 0, 7.5, 300 * Pi / 180, 420 * Pi / 180, {});
    Linea(1512345.678912345, 5012345.123456789, 0, 1512350.111111111, 5012349.999999999, 0);
    const int precisione = StatoCAD.PrecisioneCoordinate;
    const QString file = StatoCAD.FileDisegno;
    // Display precision must not reach the file: rounding to four decimals would shift the first X
    // by about 1.2e-5, far over the 1e-8 allowed below.
    StatoCAD.PrecisioneCoordinate = 4;
    StatoCAD.FileDisegno = Cartella + "griglia.dxf";
    const bool salvato = SalvaDisegno();
    // The globals are put back before the ASSERT, which would leave the test at once on failure
    // and hand the changed values on.
    StatoCAD.PrecisioneCoordinate = precisione;
    StatoCAD.FileDisegno = file;
    ASSERT_TRUE(salvato);
    if (!EzdxfPresente())
        return;
    const QByteArray uscita =
        EseguiScriptDati("pezzi_taglio.py", {"entita", Cartella + "griglia.dxf"});
    ASSERT_FALSE(uscita.startsWith("ERRORE")) << uscita.toStdString();
    int trovati = 0;
    for (const auto& e : QJsonDocument::fromJson(uscita).array()) {
        const QJsonObject o = e.toObject();
        if (o["tipo"] == "ARC") {
            ++trovati;
            EXPECT_NEAR(o["inizio"].toDouble(), 300 * Pi / 180, 1e-10);
            // In memory the end stays beyond the start, at 420 degrees; in the file it is reduced
            // to one turn, 420 - 360 = 60.
            EXPECT_NEAR(o["fine"].toDouble(), 60 * Pi / 180, 1e-10);
        } else if (o["tipo"] == "LINE") {
            ++trovati;
            const QJsonArray punti = o["punti"].toArray();
            // Near five million neighbouring doubles are about 9.3e-10 apart, so the bound of 1e-8
            // allows some ten steps; Esatto would allow barely one.
            const double attesi[2][2] = {{1512345.678912345, 5012345.123456789},
                                         {1512350.111111111, 5012349.999999999}};
            for (int p = 0; p < 2; ++p)
                for (int c = 0; c < 2; ++c)
                    EXPECT_NEAR(punti[p].toArray()[c].toDouble(), attesi[p][c], 1e-8);
        }
    }
    EXPECT_EQ(trovati, 2);
}
