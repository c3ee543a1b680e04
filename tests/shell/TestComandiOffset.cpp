// OFFSET through the real main window: the distance typed or given by two points, the pick,
// the side clicked or typed, one undo per copy; polyline copies checked against shapely's own
// offsets with mitre joins, the drawing read back by python3-ezdxf's strict reader.
#include "cad/kinds/CADFunzioniCerchio.h"
#include "cad/kinds/CADFunzioniEllisse.h"
#include "cad/kinds/CADFunzioniPunto.h"
#include "foundation/CADGlobali.h"
#include "shell/CADCommandi.h"
#include "support/DisegnoComandi.h"
#include "support/Ezdxf.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QTest>

#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace {

constexpr double Esatto = 1e-9;
// The number of the undo command.
constexpr int Annulla = 120;

// OFFSET passes through three command numbers: 216 asks for the distance, 217 for the entity and
// 218 for the side. After a copy or a refusal it goes back to 217 with the same distance, so one
// start can serve several picks.
class OffsetTest : public TestModificaSulDisegno {
  protected:
    // OFFSET started with the distance typed.
    void Avvia(const QString& distanza) {
        // A valid distance leaves the command at 217, ready for the pick.
        Menu("EditaOffset");
        Digita(distanza);
    }

    // Shapely's offset of the polyline beside the copy made of it (tests/data/offset_shapely.py).
    QJsonObject Shapely(const std::vector<Vertice>& polilinea, double distanza, const char* lato,
                        const std::vector<const InfoEntita*>& copia) {
        // Only plan coordinates are sent: elevations and bulges are left out, so this comparison
        // suits polylines with straight sides.
        QJsonArray originale, copiata;
        for (const Vertice& v : polilinea)
            originale.append(QJsonArray{v.X, v.Y});
        for (const InfoEntita* v : copia)
            copiata.append(QJsonArray{v->X1, v->Y1});
        const QString file = Cartella + "offset.json";
        QFile f(file);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QJsonDocument(QJsonObject{{"polilinea", originale},
                                          {"distanza", distanza},
                                          {"lato", lato},
                                          {"copia", copiata}})
                    .toJson());
        // The file is closed before the script starts, so that nothing is left in the buffer when
        // the script reads it.
        f.close();
        const QByteArray uscita = EseguiScriptDati("offset_shapely.py", {file});
        EXPECT_FALSE(uscita.startsWith("ERRORE")) << uscita.toStdString();
        return QJsonDocument::fromJson(uscita).object();
    }

    static void AttesiVertici(const std::vector<const InfoEntita*>& v,
                              const std::vector<Vertice>& attesi) {
        // The assertion keeps the loop from indexing past a short copy. It leaves this helper
        // only; the calling test goes on.
        ASSERT_EQ(v.size(), attesi.size());
        for (size_t i = 0; i < attesi.size(); ++i) {
            EXPECT_NEAR(v[i]->X1, attesi[i].X, Esatto) << "vertice " << i;
            EXPECT_NEAR(v[i]->Y1, attesi[i].Y, Esatto) << "vertice " << i;
            EXPECT_NEAR(v[i]->Z1, attesi[i].Z, Esatto) << "vertice " << i;
            // On a vertex record Misura holds the bulge, and 0 means that a straight side follows.
            // Copies with arcs need their own check.
            EXPECT_EQ(v[i]->Misura, 0) << "vertice " << i;
        }
    }

    // Neither mark may outlive the step that set it. Mark 2 is present while the side is being
    // asked for, as the Esc test checks before it looks for its absence.
    static void NessunaScelta() {
        EXPECT_EQ(Marcati(2), 0);
        EXPECT_EQ(Marcati(3), 0);
    }
};

} // namespace

TEST_F(OffsetTest, UnaLineaVersoUnPuntoConUnaDistanzaNegativaEUnAnnulla) {
    const int layer = AggiungiLayer("BORDI", 255, 2, StatoCAD.ListaLayer, 0);
    // The ends have different elevations, and layer, colour and line type are given explicitly, so
    // the copy can be seen to take each of them from the original.
    const int linea = Linea(0, 0, 1, 10, 0, 2, layer, 5, 3);
    Menu("EditaOffset");
    EXPECT_EQ(Righe().last(), "OFFSET: Inserire la distanza");
    EXPECT_EQ(StatoCAD.StatoComando.Comando, 216);
    Digita("due");
    EXPECT_EQ(Righe().last(), "Distanza non valida - Reinserirla");
    // Zero is a number but no usable distance, so it is refused with the same message as text.
    Digita("0");
    EXPECT_EQ(Righe().last(), "Distanza non valida - Reinserirla");
    EXPECT_EQ(StatoCAD.StatoComando.Comando, 216);
    // A negative distance is taken by its size and echoed as 2.0000. The side comes only from the
    // third step.
    Digita("-2");
    EXPECT_TRUE(Righe().last().startsWith("2.0000"));
    EXPECT_TRUE(Righe().last().endsWith("- Selezionare l'entita'"));
    EXPECT_EQ(StatoCAD.StatoComando.Comando, 217);
    Clic(5, 0);
    EXPECT_EQ(Righe().last(), "Selezionare il lato");
    EXPECT_EQ(StatoCAD.StatoComando.Comando, 218);
    // Text without a comma is read as a side and text with one as a point, so each gets its own
    // message. Both leave the command at 218.
    for (const auto& [testo, messaggio] : {std::pair{"xyz", "Lato non valido - Reinserirlo"},
                                           {"a,b", "Punto non valido - Reinserirlo"}}) {
        Digita(testo);
        EXPECT_EQ(Righe().last(), messaggio);
        EXPECT_EQ(StatoCAD.StatoComando.Comando, 218);
        EXPECT_TRUE(Finestra->Comando->text().isEmpty());
    }
    const size_t operazioni = Operazioni();
    // The click chooses the side only: at (5, 3) it is 3 away from the line, yet the copy lies at
    // the distance given, Y = 2.
    Clic(5, 3);
    EXPECT_EQ(Righe().last(), "Selezionare l'entita'");
    EXPECT_EQ(StatoCAD.StatoComando.Comando, 217);
    EXPECT_EQ(Operazioni(), operazioni + 1);
    ASSERT_EQ(Teste().size(), 2u);
    const InfoEntita& copia = R(Ultima());
    AttesaLinea(copia, 0, 2, 1, 10, 2, 2);
    EXPECT_EQ(copia.Layer, layer);
    EXPECT_EQ(copia.Colore, 5);
    EXPECT_EQ(copia.TipoLinea, 3);
    AttesaLinea(R(linea), 0, 0, 1, 10, 0, 2);
    NessunaScelta();
    // The distance stays: a typed side 0 is the left one.
    Digita("5,0");
    // Left and right follow the direction of the line. From (0, 0) to (10, 0) the left is above,
    // so 0 gives Y = 2 and -1 gives Y = -2.
    Digita("0");
    AttesaLinea(R(Ultima()), 0, 2, 1, 10, 2, 2);
    Digita("5,0");
    Digita("-1");
    AttesaLinea(R(Ultima()), 0, -2, 1, 10, -2, 2);
    EseguiComando(Annulla);
    // The original and three copies make four heads; one undo removes the last copy only and
    // leaves three.
    EXPECT_EQ(Teste().size(), 3u);
}

TEST_F(OffsetTest, LaDistanzaDaDuePuntiCliccati) {
    Linea(0, 20, 0, 10, 20, 0);
    Menu("EditaOffset");
    Clic(0, 0);
    EXPECT_TRUE(Righe().last().endsWith("- Inserire il secondo punto"));
    QTest::mouseMove(Finestra->Disegno, Pixel(2, 2));
    // The distance is the length between the two points: from (0, 0) to (3, 4) it is 5. The line
    // at Y = 20 then gets its copy at 25.
    Clic(3, 4);
    EXPECT_TRUE(Righe().last().startsWith("5.0000"));
    EXPECT_EQ(StatoCAD.StatoComando.Comando, 217);
    Digita("5,20");
    Digita("5,30");
    AttesaLinea(R(Ultima()), 0, 25, 0, 10, 25, 0);
}

TEST_F(OffsetTest, CerchiArchiEdEllissi) {
    AggiungiCerchio(20, 20, 1, 3, {});
    AggiungiArco(60, 20, 1, 5, 0, 3, {});
    // The larger half axis is the vector (10, 0) and the ratio is 0.5, so the smaller half axis is
    // 5.
    AggiungiEllisse(40, 40, 2, 10, 0, 0, 0.5, 0, 6.283185307179586, {});
    Avvia("2");
    // {pick, side typed, kind and size of the copy}.
    const struct {
        const char* Scelta;
        const char* Lato;
        char Tipo;
        double Misura;
    } casi[] = {
        {"23,20", "0", 'C', 5},     {"23,20", "20,21", 'C', 1},  {"65,20", "-1", 'A', 3},
        {"65,20", "70,20", 'A', 7}, {"50,40", "55,40", 'E', 12}, {"50,40", "0", 'E', 8},
        {"50,40", "45,40", 'E', 8},
    };
    // A typed 0 has no single meaning across the kinds: it enlarges the circle from 3 to 5 but
    // shrinks the ellipse from 10 to 8. A point given as the side works alike for all three:
    // inside shrinks, outside enlarges. Copies pile up during the loop, so each pick lies on the
    // original, and a copy made from another copy would show a wrong size.
    for (const auto& caso : casi) {
        Digita(caso.Scelta);
        Digita(caso.Lato);
        const InfoEntita& copia = R(Ultima());
        EXPECT_EQ(copia.Tipo, caso.Tipo) << caso.Scelta << " " << caso.Lato;
        // An ellipse keeps its larger half axis as a vector in X2 and Y2, so its size is that
        // vector's length. A circle or an arc has its radius in Misura.
        const double misura = copia.Tipo == 'E' ? std::hypot(copia.X2, copia.Y2) : copia.Misura;
        EXPECT_NEAR(misura, caso.Misura, Esatto) << caso.Scelta << " " << caso.Lato;
        EXPECT_NEAR(copia.Z1, caso.Tipo == 'E' ? 2 : 1, Esatto);
    }
    const InfoEntita& ellisse = R(Ultima());
    // The ratio stays the same, so the copy is a scaled ellipse: 10 becomes 8 and the smaller half
    // axis goes from 5 to 4, not to 3.
    EXPECT_NEAR(ellisse.Misura, 0.5, Esatto);
    // Down to nothing: refused, nothing added, the pick goes on.
    Svuota();
    AggiungiCerchio(20, 20, 0, 3, {});
    AggiungiPunto(30, 30, 0, {});
    Avvia("3");
    const size_t operazioni = Operazioni();
    Digita("23,20");
    // The centre lies inside, so the radius would become 3 - 3 = 0.
    Digita("20,20");
    EXPECT_EQ(Penultima(), "Impossibile effettuare l'offset");
    EXPECT_EQ(Righe().last(), "Selezionare l'entita'");
    EXPECT_EQ(StatoCAD.StatoComando.Comando, 217);
    // A point is refused at the pick itself, so the side is never asked for.
    Digita("30,30");
    EXPECT_EQ(Penultima(), "Impossibile effettuare l'offset dell'entita' selezionata");
    EXPECT_EQ(StatoCAD.StatoComando.Comando, 217);
    EXPECT_EQ(Teste().size(), 2u);
    // A refusal must not be recorded, or a later undo would be spent on a step that changed
    // nothing.
    EXPECT_EQ(Operazioni(), operazioni);
    NessunaScelta();
}

TEST_F(OffsetTest, PolilineeComeShapely) {
    // The arms of the V below moved 3 inwards: A and B their moved top ends, C where they
    // cross.
    const double n = 3 / std::sqrt(116.0);
    // Vertice takes X, Y, bulge and elevation. An arm goes 4 across and 10 up, with length
    // sqrt(116), so moving it 3 sideways shifts it by (10n, 4n), about (2.785, 1.114). That puts a
    // near (2.785, 11.114), with b its mirror image about X = 5.
    const Vertice a{10 * n, 10 + 4 * n, 0, 1}, b{10 - 10 * n, 10 + 4 * n, 0, 4};
    // By symmetry the arms cross at X = 5. Going down from a, 10 for every 4 across, gives Y =
    // 11.114 - 5.536 = 5.578.
    const Vertice c{5, a.Y - 10 * (5 - a.X) / 4, 0, 2};
    // Lato is the side named to the shapely script, Verso the point typed as the side in OFFSET.
    // The two must mean the same side, or the comparison fails.
    const struct {
        const char* Caso;
        std::vector<Vertice> Polilinea;
        double Chiusa;
        double Distanza;
        const char* Lato;
        const char* Scelta;
        const char* Verso;
        std::vector<Vertice> Attesi;
    } casi[] = {
        {"angolo retto",
         {{0, 0, 0, 1}, {10, 0, 0, 2}, {10, 10, 0, 3}},
         0,
         2,
         "left",
         "5,0",
         "5,5",
         {{0, 2, 0, 1}, {8, 2, 0, 2}, {8, 10, 0, 3}}},
        {"quadrato chiuso verso dentro",
         {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}},
         1,
         2,
         "dentro",
         "5,0",
         "5,5",
         {{2, 2}, {8, 2}, {8, 8}, {2, 8}, {2, 2}}},
        // The moved arms cross above the short bottom: the loop goes, and the far end keeps
        // the elevation of the vertex it comes from, not that of the vertex at its place.
        {"anello tagliato",
         {{0, 10, 0, 1}, {4, 0, 0, 2}, {6, 0, 0, 3}, {10, 10, 0, 4}},
         0,
         3,
         "left",
         "5,0",
         "5,6",
         {a, c, b}},
        // A repeated vertex starts no segment and makes no spike.
        {"vertice ripetuto",
         {{0, 0, 0, 1}, {10, 0, 0, 2}, {10, 0, 0, 5}, {10, 10, 0, 3}},
         0,
         2,
         "left",
         "5,0",
         "5,5",
         {{0, 2, 0, 1}, {8, 2, 0, 2}, {8, 10, 0, 3}}},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.Caso);
        // Each case starts from an empty drawing, so the heads are exactly the original and its
        // copy, in that order.
        Svuota();
        const int originale = Polilinea(caso.Polilinea, 0, caso.Chiusa);
        Avvia(QString::number(caso.Distanza));
        Digita(caso.Scelta);
        EXPECT_EQ(Righe().last(), "Selezionare il lato");
        Digita(caso.Verso);
        ASSERT_EQ(Teste().size(), 2u);
        const int copia = Teste()[1];
        // On a polyline head Misura is the closed flag, and the copy must carry it over.
        EXPECT_EQ(R(copia).Misura, caso.Chiusa);
        const auto v = Vertici(copia);
        AttesiVertici(v, caso.Attesi);
        // The copy may lose vertices, but the original keeps all of its own, the repeated one
        // included.
        EXPECT_EQ(Vertici(originale).size(), caso.Polilinea.size());
        // The hand-computed vertices above are checked on every machine; shapely is a second
        // opinion where it is installed.
        if (!ShapelyPresente())
            continue;
        const QJsonObject shapely = Shapely(caso.Polilinea, caso.Distanza, caso.Lato, v);
        EXPECT_LT(shapely["scarto"].toDouble(), 1e-9);
        // If the script returned no usable JSON, the object would be empty and the missing
        // deviation would read as 0. This flag would then read as false and make the test fail.
        EXPECT_TRUE(shapely["semplice"].toBool());
        EXPECT_EQ(shapely["chiusa"].toBool(), caso.Chiusa == 1);
    }
    if (!EzdxfPresente())
        return;
    // The last copy as a program nobody here wrote reads it.
    int polilinee = 0;
    for (const auto& e : SalvatoLetto()) {
        const QJsonObject o = e.toObject();
        // The suffix accepts both LWPOLYLINE and POLYLINE.
        if (!o["tipo"].toString().endsWith("POLYLINE"))
            continue;
        ++polilinee;
        EXPECT_FALSE(o["chiusa"].toBool());
        // The last case is the repeated vertex: the original is read first with its 4 points, then
        // the copy with 3, because the repeated vertex gives none.
        EXPECT_EQ(o["punti"].toArray().size(), polilinee == 1 ? 4 : 3);
    }
    // Without this count the loop would also pass when no polyline was read at all.
    EXPECT_EQ(polilinee, 2);
}

TEST_F(OffsetTest, EscANessunPassoLasciaSegni) {
    Polilinea({{0, 0}, {10, 0}, {10, 10}});
    // passi is the number of steps completed before Esc: none leaves 216, the distance 217, the
    // distance and the pick 218.
    for (int passi = 0; passi < 3; ++passi) {
        Menu("EditaOffset");
        if (passi > 0)
            Digita("1");
        if (passi > 1)
            Clic(5, 0);
        EXPECT_EQ(StatoCAD.StatoComando.Comando, 216 + passi);
        QTest::keyClick(Finestra->Comando, Qt::Key_Escape);
        // Esc writes one more row after the cancellation, so the message is the last but one.
        EXPECT_EQ(Penultima(), "- Annullato -");
        EXPECT_EQ(StatoCAD.StatoComando.Comando, 0);
        NessunaScelta();
    }
    // Another command started at the side step takes the mark away too.
    Menu("EditaOffset");
    Digita("1");
    Clic(5, 0);
    EXPECT_GT(Marcati(2), 0);
    Menu("EditaSposta");
    // SPOSTA opens its selection phase, 202, which shows that the entity picked for OFFSET does
    // not count as selected.
    EXPECT_EQ(StatoCAD.StatoComando.Comando, 202);
    NessunaScelta();
}

TEST_F(OffsetTest, UnaUConMezzoCerchioTieneLArco) {
    // A U whose bottom is a half circle of radius 5 about (5, 0): moved 2 out, the half circle
    // is one of radius 7 about the same centre; moved 2 in, one of radius 3. Hand geometry,
    // then the copy as ezdxf reads it.
    const std::vector<Vertice> u{{0, 10}, {0, 0, 1}, {10, 0}, {10, 10}};
    const struct {
        const char* Verso;
        double Raggio;
    } casi[] = {{"5,-8", 7}, {"5,5", 3}};
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.Verso);
        Svuota();
        Polilinea(u);
        Avvia("2");
        Digita("0,5");
        // The half circle reaches down to (5, -5), so (5, -8) lies outside the U and (5, 5) inside
        // it.
        Digita(caso.Verso);
        ASSERT_EQ(Teste().size(), 2u);
        const auto v = Vertici(Teste()[1]);
        const double r = caso.Raggio;
        // Bulge 1 is a half circle whatever its size, so it stays 1 while the chord changes.
        // Radius 7 puts the arms at X = -2 and 12, radius 3 at X = 2 and 8.
        const std::vector<Vertice> attesi{{5 - r, 10}, {5 - r, 0, 1}, {5 + r, 0}, {5 + r, 10}};
        ASSERT_EQ(v.size(), attesi.size());
        for (size_t i = 0; i < attesi.size(); ++i) {
            EXPECT_NEAR(v[i]->X1, attesi[i].X, Esatto) << "vertice " << i;
            EXPECT_NEAR(v[i]->Y1, attesi[i].Y, Esatto) << "vertice " << i;
            EXPECT_NEAR(v[i]->Misura, attesi[i].Bulge, Esatto) << "vertice " << i;
        }
        if (!EzdxfPresente())
            continue;
        // The copy's arc passes through (5, -r): below the original's, or above it.
        for (const auto& e : SalvatoLetto()) {
            const QJsonObject o = e.toObject();
            const QJsonArray punti = o["punti"].toArray();
            // The drawing holds the original as well. The copy is recognised by its first X, -2 or
            // 2, where the original has 0.
            if (!o["tipo"].toString().endsWith("POLYLINE") ||
                std::abs(punti[0].toArray()[0].toDouble() - (5 - r)) > 1e-6)
                continue;
            EXPECT_NEAR(o["bulge"].toArray()[1].toDouble(), 1, 1e-9);
            EXPECT_NEAR(punti[2].toArray()[0].toDouble(), 5 + r, 1e-8);
        }
    }
}

TEST_F(OffsetTest, LEllisseDiceCheLaCopiaEApprossimata) {
    AggiungiEllisse(40, 40, 2, 10, 0, 0, 0.5, 0, 6.283185307179586, {});
    Avvia("2");
    Digita("50,40");
    Digita("55,40");
    // The notice comes before the next request for an entity, hence the last row but one. Outwards
    // the half axes go from 10 and 5 to 12 and 6; a true offset would be 7 away from the centre on
    // the short side.
    EXPECT_EQ(Penultima(), "Offset approssimato: l'ellisse e' scalata");
    EXPECT_EQ(Teste().size(), 2u);
}
