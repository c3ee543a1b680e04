// Haul moments: the subdivision, the pairing, the report and the whole run on small jobs
// whose volumes, distances and moments are worked out by hand; tables read back by
// python3-dbfread, the report as the file holds it.
#include "survey/earthworks/VELMomentoTrasporto.h"

#include "foundation/CADGeometria.h"
#include "foundation/CADGlobali.h"
#include "platform/FileIni.h"
#include "platform/Percorsi.h"
#include "support/Ambiente.h"
#include "survey/volumes/ModelliGriglia.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>

#include <cmath>

namespace {

// dbfread gives None for a blank number.
bool Vuoto(const QString& valore) {
    return valore.isEmpty() || valore == "None";
}

// One row of the split-triangle table as the pairing needs it: the barycentre in plan, the cut
// volume as a negative number and the fill volume as a positive one. Zero means that the row has
// none of that kind.
struct RigaVem {
    double X, Y, Sterro, Riporto;
};

// Fixture for the haul-moment computation without its dialog. Its helpers enter the chain at
// different points: VemTriangoli feeds the subdivision, VemVolumi and LineeVec feed the pairing,
// and CoppiaSimmetrica with Scelta feeds the complete run. Temporary tables go to the temporary
// folder under the job name, because the report finds its .vem and .vel through a common base
// path. Results are read back from the files and not from memory, so rounding to the stored
// decimals is part of what is tested.
class Momento : public ConModelliGriglia {
  protected:
    void SetUp() override {
        ConModelliGriglia::SetUp();
        StatoCAD.CartellaTesti = CartellaProgramma + "Testi/";
        ASSERT_TRUE(QDir().mkpath(StatoCAD.CartellaTesti));
    }

    static QString Tmp(const QString& nome) { return StatoCAD.CartellaTemporanea + nome; }

    // A split-triangle table of one row per triangle given by its three vertices.
    static void VemTriangoli(const QString& vem,
                             std::initializer_list<std::array<double, 6>> triangoli) {
        // Creating the table again on the same path starts it empty; tests call this several times
        // on one file and count only the new rows.
        ASSERT_EQ(CreaTabellaDaStruct("TRIANGOLISCOMP", vem), 0);
        Tabella t;
        ASSERT_TRUE(t.Apri(vem));
        // Numbering starts at 7 and not at 1, so a test can tell a name inherited from the
        // original triangle from a plain row number.
        int nome = 7;
        for (const auto& v : triangoli) {
            const int r = t.Aggiungi();
            ASSERT_TRUE(t.ScriviIntero(r, "NOME", nome++));
            ASSERT_TRUE(t.ScriviTesto(r, "QUOTA", "QUOTA1"));
            const char* campi[6] = {"XA", "YA", "XB", "YB", "XC", "YC"};
            for (int k = 0; k < 6; ++k)
                ASSERT_TRUE(t.ScriviReale(r, campi[k], v[size_t(k)]));
        }
        ASSERT_TRUE(t.Chiudi());
    }

    // A split-triangle table as phase 3 leaves it: barycentres and volumes, NOME from 1.
    static void VemVolumi(const QString& vem, std::initializer_list<RigaVem> righe) {
        ASSERT_EQ(CreaTabellaDaStruct("TRIANGOLISCOMP", vem), 0);
        Tabella t;
        ASSERT_TRUE(t.Apri(vem));
        for (const RigaVem& v : righe) {
            const int r = t.Aggiungi();
            // Row indexes start at 0 and NOME at 1, so the first row in the list is triangle "1"
            // in the moves table.
            ASSERT_TRUE(t.ScriviIntero(r, "NOME", r + 1));
            ASSERT_TRUE(t.ScriviReale(r, "XBA", v.X));
            ASSERT_TRUE(t.ScriviReale(r, "YBA", v.Y));
            ASSERT_TRUE(t.ScriviReale(r, "STERRO", v.Sterro));
            ASSERT_TRUE(t.ScriviReale(r, "RIPORTO", v.Riporto));
        }
        ASSERT_TRUE(t.Chiudi());
    }

    // Appends lines to the job's .vec table: two end points, the type ("C" for a boundary, "D" for
    // a break line) and the model the line belongs to. Earlier lines stay, unlike the .vem
    // helpers, which start a new table.
    static void LineeVec(
        std::initializer_list<std::tuple<double, double, double, double, const char*, const char*>>
            linee) {
        Tabella t;
        ASSERT_TRUE(t.Apri(File(".vec")));
        for (const auto& [xa, ya, xb, yb, tipo, modello] : linee) {
            const int r = t.Aggiungi();
            ASSERT_TRUE(t.ScriviReale(r, "XA", xa));
            ASSERT_TRUE(t.ScriviReale(r, "YA", ya));
            ASSERT_TRUE(t.ScriviReale(r, "XB", xb));
            ASSERT_TRUE(t.ScriviReale(r, "YB", yb));
            ASSERT_TRUE(t.ScriviTesto(r, "TPL", tipo));
            ASSERT_TRUE(t.ScriviTesto(r, "QUOTA", modello));
        }
        ASSERT_TRUE(t.Chiudi());
    }

    // Returns the report as lines, or an empty list if the file cannot be opened, so a missing
    // report fails the checks on its content. The text is stored as Windows-1252, which matters
    // for the accented letters and the dot in "mc•m"; CRLF is turned into LF before the split.
    static QStringList Rapporto() {
        QFile f(StatoCAD.CartellaTesti + "CAVA_Momento.txt");
        if (!f.open(QIODevice::ReadOnly))
            return {};
        QStringDecoder cp1252("Windows-1252");
        return QString(cp1252(f.readAll())).split("\r\n").join('\n').split('\n');
    }

    // Each row that took part in a move: the volume of its moves and what is left make up
    // its own volume.
    static void BilancioRighe(const QString& vem, const QString& vel, double tolleranza) {
        const auto triangoli = RecordDaFuori(vem);
        const auto movimenti = RecordDaFuori(vel);
        for (const auto& t : triangoli) {
            // A blank RESIDUO marks a row that no move has touched, so there is nothing to
            // balance.
            if (Vuoto(t.value("RESIDUO")))
                continue;
            // Passing through a number gives the plain digits that NOMEORIG and NOMEDEST hold as
            // text.
            const QString nome = QString::number(t.value("NOME").toLongLong());
            double spostato = 0;
            for (const auto& m : movimenti)
                if (m.value("NOMEORIG") == nome || m.value("NOMEDEST") == nome)
                    spostato += m.value("VOLUME").toDouble();
            // Cut is stored as a negative number, hence the absolute value. A cut of -8 that took
            // 6 and keeps a RESIDUO of -2 balances as 6 + 2 = 8.
            const double proprio =
                std::abs(t.value("STERRO").toDouble()) + t.value("RIPORTO").toDouble();
            EXPECT_NEAR(spostato + std::abs(t.value("RESIDUO").toDouble()), proprio, tolleranza)
                << nome.toStdString();
        }
    }

    // Two triangles of both models: model 1 flat at 0, model 2 one metre above on the west
    // one (fill 18 m³) and one metre below on the east one (cut 18 m³); barycentres 16 m
    // apart.
    void CoppiaSimmetrica() {
        Punti({{"P1", 0, 0, {0, 1}},
               {"P2", 6, 0, {0, 1}},
               {"P3", 0, 6, {0, 1}},
               {"P4", 16, 0, {0, -1}},
               {"P5", 22, 0, {0, -1}},
               {"P6", 16, 6, {0, -1}}});
        std::vector<ITri> lista;
        // Builds a right triangle with legs of 6 m from (x0, 0) at the constant elevation z. Its
        // area is 18 m², so one metre between the models is worth 18 m³.
        const auto triangolo = [&](const char* m, const char* a, const char* b, const char* c,
                                   double x0, double z) {
            ITri t;
            t.QUOTA = m;
            t.VERTICE_A = a, t.VERTICE_B = b, t.VERTICE_C = c;
            t.XA = x0, t.YA = 0, t.ZA = z;
            t.XB = x0 + 6, t.YB = 0, t.ZB = z;
            t.XC = x0, t.YC = 6, t.ZC = z;
            lista.push_back(t);
        };
        triangolo("QUOTA1", "P1", "P2", "P3", 0, 0);
        triangolo("QUOTA1", "P4", "P5", "P6", 16, 0);
        triangolo("QUOTA2", "P1", "P2", "P3", 0, 1);
        triangolo("QUOTA2", "P4", "P5", "P6", 16, -1);
        TriangoliCompleti(lista);
    }

    // The plainest selection: nearest destination, no constraint lines, no animation. Side and
    // smallest moved volume are text, as typed in the dialog; tests change single fields on the
    // returned copy.
    static SceltaMomento Scelta(const QString& lato) {
        SceltaMomento s;
        s.Strato1 = "QUOTA1";
        s.Strato2 = "QUOTA2";
        s.LatoTri = lato;
        s.VolSpost = "0.000001";
        s.Grafica = false;
        s.Metodo = 0;
        s.Vincoli = 0;
        return s;
    }
};

// Half the cross product of AB and AC; the absolute value makes the result independent of the
// direction in which the vertices run.
double AreaRiga(const QMap<QString, QString>& r) {
    const double xa = r.value("XA").toDouble(), ya = r.value("YA").toDouble();
    const double xb = r.value("XB").toDouble(), yb = r.value("YB").toDouble();
    const double xc = r.value("XC").toDouble(), yc = r.value("YC").toDouble();
    return std::abs((xb - xa) * (yc - ya) - (xc - xa) * (yb - ya)) / 2;
}

double LatoMassimo(const QMap<QString, QString>& r) {
    const auto d = [&](const char* p, const char* q) {
        return std::hypot(r.value(QStringLiteral("X") + p).toDouble() -
                              r.value(QStringLiteral("X") + q).toDouble(),
                          r.value(QStringLiteral("Y") + p).toDouble() -
                              r.value(QStringLiteral("Y") + q).toDouble());
    };
    return std::max({d("A", "B"), d("A", "C"), d("B", "C")});
}

} // namespace

TEST_F(Momento, LaScomposizioneDimezzaIlLatoPiuLungoFinoAlLimite) {
    const QString vem = Tmp("S.vem");
    VemTriangoli(vem, {{0, 0, 4, 0, 0, 4}});
    // Area 8 and longest side 4·√2, about 5.66. Halving it leaves two triangles with longest side
    // 4, then four with 2.83, then eight with 2, which is within the limit.
    ASSERT_EQ(ScomponiTriangoliLato(vem, 2), 0);
    const auto righe = RecordDaFuori(vem);
    ASSERT_EQ(righe.size(), 8);
    double area = 0;
    for (const auto& r : righe) {
        EXPECT_LE(LatoMassimo(r), 2 + 1e-9);
        // Each piece keeps the number and model of the triangle it comes from.
        EXPECT_EQ(r.value("NOME"), "7");
        EXPECT_EQ(r.value("QUOTA"), "QUOTA1");
        // No model-2 triangle: its elevations stay empty in every half.
        EXPECT_TRUE(Vuoto(r.value("NZA")));
        area += AreaRiga(r);
    }
    // Halving a side must neither lose nor duplicate surface, so the eight areas of 1 add up to
    // the original 8.
    EXPECT_NEAR(area, 8, 1e-9);

    // Equal longest sides AB and AC: AB is halved first (at (2, 0.5)); its second half M, B,
    // C is short enough and comes first once the first half has been split in the next pass.
    VemTriangoli(vem, {{0, 0, 4, 1, 4, -1}});
    // AB and AC measure √17, about 4.123, just above the limit, and BC measures 2. Two cuts are
    // needed, one on AB and one on AC, which gives three rows.
    ASSERT_EQ(ScomponiTriangoliLato(vem, 4.1), 0);
    const auto due = RecordDaFuori(vem);
    ASSERT_EQ(due.size(), 3);
    EXPECT_EQ(due[0].value("XA").toDouble(), 2);
    EXPECT_EQ(due[0].value("YA").toDouble(), 0.5);
    EXPECT_EQ(due[0].value("XB").toDouble(), 4);
    EXPECT_EQ(due[0].value("YB").toDouble(), 1);

    // A side exactly at the limit stays.
    VemTriangoli(vem, {{0, 0, 2, 0, 1, 1}});
    // Side AB is exactly 2, so this fails if the limit is compared with "greater or equal".
    ASSERT_EQ(ScomponiTriangoliLato(vem, 2), 0);
    EXPECT_EQ(RecordDaFuori(vem).size(), 1);

    // A limit finer than the stored coordinates ends instead of halving for ever.
    VemTriangoli(vem, {{0, 0, 0.004, 0, 0, 0.004}});
    ASSERT_EQ(ScomponiTriangoliLato(vem, 0.0001), 0);
    EXPECT_GT(RecordDaFuori(vem).size(), 1);

    // An empty table, a missing one.
    ASSERT_EQ(CreaTabellaDaStruct("TRIANGOLISCOMP", vem), 0);
    Ui.Messaggi.clear();
    // An empty table gives 2 and a message, a missing file gives 1. The messages are cleared first
    // so that the exact comparison sees only this call.
    EXPECT_EQ(ScomponiTriangoliLato(vem, 2), 2);
    EXPECT_EQ(Testi(), QStringList{"Attenzione: non sono stati elaborati i triangoli"});
    EXPECT_EQ(ScomponiTriangoliLato(Tmp("NESSUNO.vem"), 2), 1);
}

// A table whose vertex fields differ from position to position: each vertex is written with
// the decimals of the field it lands in, the elevations stay on the plane of the triangle and
// the model-2 ones are there only in the halves of the row that had them.
TEST_F(Momento, LaScomposizioneScriveOgniVerticeCoiDecimaliDelSuoCampo) {
    const QString vem = Tmp("S.vem");
    QList<DefinizioneCampo> campi = {
        {"NOME", 'N', 10, 0}, {"QUOTA", 'C', 10, 0}, {"TMP", 'C', 1, 0}};
    for (const char* v : {"A", "B", "C"})
        for (const char* f : {"X", "Y", "Z", "NZ"}) {
            // Vertex A gets three decimals, B and C four. A vertex that moves from one position to
            // another during a split then shows whether its text was formatted for the new field
            // or carried over from the old one.
            const int decimali = QLatin1String(v) == QLatin1String("A") ? 3 : 4;
            campi.append({QStringLiteral("%1%2").arg(f, v), 'N', 17, decimali});
        }
    {
        Tabella t;
        ASSERT_TRUE(t.Crea(vem, campi));
        for (int n = 0; n < 2; ++n) {
            const int r = t.Aggiungi();
            ASSERT_TRUE(t.ScriviIntero(r, "NOME", r + 1) && t.ScriviTesto(r, "QUOTA", "QUOTA1"));
            const double vertici[3][2] = {{0, 0}, {4, 0}, {0, 4}};
            for (int k = 0; k < 3; ++k) {
                const QString v = QString(QChar('A' + k));
                // The second triangle is the first one shifted 10 m east. Its elevation is still
                // computed from the unshifted x, which is why the check further down subtracts 10
                // again.
                const double x = vertici[k][0] + 10 * n, y = vertici[k][1];
                ASSERT_TRUE(t.ScriviReale(r, "X" + v, x) && t.ScriviReale(r, "Y" + v, y) &&
                            t.ScriviReale(r, "Z" + v, 1 + vertici[k][0] / 4 + y / 2));
                // Only the first row receives model-2 elevations, so the pieces of the second must
                // keep theirs blank.
                if (n == 0) {
                    ASSERT_TRUE(t.ScriviReale(r, "NZ" + v, 5));
                }
            }
        }
        ASSERT_TRUE(t.Chiudi());
    }
    ASSERT_EQ(ScomponiTriangoliLato(vem, 2), 0);
    Tabella t;
    ASSERT_TRUE(t.Apri(vem));
    // Both triangles have legs of 4, and each splits into eight pieces at a limit of 2.
    ASSERT_EQ(t.ContaRecord(), 16);
    const QRegularExpression tre("^-?\\d+\\.\\d{3}$"), quattro("^-?\\d+\\.\\d{4}$");
    for (int r = 0; r < 16; ++r) {
        const bool primo = t.LeggiIntero(r, "NOME") == 1;
        for (const char* v : {"A", "B", "C"}) {
            const QRegularExpression& decimali =
                QLatin1String(v) == QLatin1String("A") ? tre : quattro;
            for (const char* f : {"X", "Y", "Z"})
                EXPECT_TRUE(decimali.match(t.LeggiTesto(r, QString(f) + v).trimmed()).hasMatch())
                    << r << f << v;
            const double x = t.LeggiReale(r, QStringLiteral("X") + v) - (primo ? 0 : 10);
            const double y = t.LeggiReale(r, QStringLiteral("Y") + v);
            // The midpoints fall on whole metres, so elevations on this plane are multiples of
            // 0.25 and fit in three decimals: at (1, 1) the value is 1 + 0.25 + 0.5 = 1.75.
            // Equality can therefore be asked without a rounding allowance.
            EXPECT_DOUBLE_EQ(t.LeggiReale(r, QStringLiteral("Z") + v), 1 + x / 4 + y / 2) << r << v;
            const QString nz = t.LeggiTesto(r, QStringLiteral("NZ") + v);
            // The text differs by position: "5.000" under vertex A, "5.0000" under B and C, and
            // blank in the pieces of the second triangle.
            EXPECT_EQ(nz, primo ? "5.000" + QString(v == QLatin1String("A") ? "" : "0") : "")
                << r << v;
        }
    }
    t.Abbandona();
}

TEST_F(Momento, IlRiportoVaAlloSterroPiuVicinoFinoAEsaurirsi) {
    const QString vem = Tmp("CAVA.vem"), vel = Tmp("CAVA.vel");
    // Triangle 1 offers 10 m³ of fill at the origin; triangle 2 is a cut of 4 at 10 m and triangle
    // 3 a cut of 8 at 20 m.
    VemVolumi(vem, {{0, 0, 0, 10}, {10, 0, -4, 0}, {0, 20, -8, 0}});
    ASSERT_EQ(AssegnaMovimenti(vel, vem, File(".vec"), "QUOTA1", 0, 0, 1e-6, false, 0), 0);
    const auto movimenti = RecordDaFuori(vel);
    ASSERT_EQ(movimenti.size(), 2);
    // The nearer cut takes 4 over 10 m, moment 40; the remaining 6 go over 20 m, moment 120.
    // Together they make the 160 expected in the report.
    const double attesi[2][3] = {{4, 10, 40}, {6, 20, 120}};
    for (int k = 0; k < 2; ++k) {
        EXPECT_EQ(movimenti[k].value("NOMEORIG"), "1");
        EXPECT_DOUBLE_EQ(movimenti[k].value("VOLUME").toDouble(), attesi[k][0]);
        EXPECT_DOUBLE_EQ(movimenti[k].value("DISTANZA").toDouble(), attesi[k][1]);
        EXPECT_DOUBLE_EQ(movimenti[k].value("MOMENTO").toDouble(), attesi[k][2]);
    }
    EXPECT_EQ(movimenti[0].value("NOMEDEST"), "2");
    EXPECT_EQ(movimenti[1].value("NOMEDEST"), "3");
    const auto triangoli = RecordDaFuori(vem);
    // 6 - 8 leaves -2 on the far cut. It keeps its sign as cut and, not being exhausted, carries
    // no asterisk, while the other two rows do.
    EXPECT_DOUBLE_EQ(triangoli[2].value("RESIDUO").toDouble(), -2);
    EXPECT_EQ(triangoli[2].value("TMP"), "");
    EXPECT_EQ(triangoli[1].value("TMP"), "*");
    EXPECT_EQ(triangoli[0].value("TMP"), "*");
    BilancioRighe(vem, vel, 1e-6);

    ScriviRapportoMomento(Tmp("CAVA"), 0, 0, 0, 0, false);
    const QStringList rapporto = Rapporto();
    EXPECT_TRUE(rapporto.contains("Il momento totale del progetto è di mc•m. 160.000"));
    EXPECT_TRUE(rapporto.contains("Il numero degli spostamenti è di 2"));
    // The initial imbalance is signed, 10 - 4 - 8 = -2, but what is left at the end is reported as
    // a positive 2.
    EXPECT_TRUE(rapporto.contains("Lo sbilancio iniziale del progetto è di mc. -2.000000"));
    EXPECT_TRUE(rapporto.contains("Il valore residuo finale del progetto è di mc. 2.000000"));
    EXPECT_TRUE(rapporto.contains("Il volume minimo spostato è di mc. 4.000000"));
    ASSERT_EQ(Ui.Editor.size(), 1);
    EXPECT_EQ(Ui.Editor[0].Fonte, "Courier New");
    EXPECT_FALSE(Ui.Editor[0].Editabile);

    // A break line of model 1 between the fill and the near cut: the far one takes it all;
    // a line of another model across the other path blocks nothing.
    LineeVec({{5, -10, 5, 10, "D", "QUOTA1"}, {-5, 10, 5, 10, "D", "QUOTA2"}});
    // The table is written again before each pairing because the pairing leaves RESIDUO and TMP in
    // its rows, and a second run would start from exhausted triangles.
    VemVolumi(vem, {{0, 0, 0, 10}, {10, 0, -4, 0}, {0, 20, -8, 0}});
    ASSERT_EQ(AssegnaMovimenti(vel, vem, File(".vec"), "QUOTA1", 2, 0, 1e-6, false, 0), 0);
    const auto vincolati = RecordDaFuori(vel);
    ASSERT_EQ(vincolati.size(), 1);
    // The move is limited by the cut of 8, so 2 m³ of the fill stay where they are; the line hides
    // the only other destination.
    EXPECT_DOUBLE_EQ(vincolati[0].value("VOLUME").toDouble(), 8);
    EXPECT_DOUBLE_EQ(vincolati[0].value("DISTANZA").toDouble(), 20);
    EXPECT_DOUBLE_EQ(vincolati[0].value("MOMENTO").toDouble(), 160);
    BilancioRighe(vem, vel, 1e-6);
    // Only boundaries: the break line does not count.
    VemVolumi(vem, {{0, 0, 0, 10}, {10, 0, -4, 0}, {0, 20, -8, 0}});
    ASSERT_EQ(AssegnaMovimenti(vel, vem, File(".vec"), "QUOTA1", 1, 0, 1e-6, false, 0), 0);
    // Constraint 1 considers type "C" only. The line between fill and near cut has type "D", so
    // both moves are back.
    EXPECT_EQ(RecordDaFuori(vel).size(), 2);
}

TEST_F(Momento, IMetodiScelgonoLaDestinazioneComeDescritto) {
    const QString vem = Tmp("CAVA.vem"), vel = Tmp("CAVA.vel");
    // Fill 1 at (10, 0); cuts ahead at (12, 0) and behind at (5, 0) and (0, 0).
    struct Caso {
        int Metodo;
        const char* Destinazione;
    } casi[] = {{0, "2"}, {1, "4"}, {3, "4"}};
    for (const Caso& c : casi) {
        // Seen from the fill at x = 10, row 2 lies 2 m ahead, row 3 lies 10 m behind and row 4
        // lies 5 m behind. Method 0 takes the nearest, row 2. Methods 1 and 3 prefer what lies
        // behind even though row 2 is closer: row 3 as the farthest, row 4 as the last one met.
        VemVolumi(vem, {{10, 0, 0, 1}, {12, 0, -5, 0}, {0, 0, -5, 0}, {5, 0, -5, 0}});
        ASSERT_EQ(AssegnaMovimenti(vel, vem, File(".vec"), "QUOTA1", 0, c.Metodo, 1e-6, false, 0),
                  0);
        const auto m = RecordDaFuori(vel);
        // The fill is 1 and each cut is 5, so one move uses up the fill and the only row shows the
        // chosen destination.
        ASSERT_EQ(m.size(), 1) << c.Metodo;
        // Method 1: the farthest behind; method 3: the last behind in table order.
        const char* atteso = c.Metodo == 1 ? "3" : c.Destinazione;
        EXPECT_EQ(m[0].value("NOMEDEST"), atteso) << c.Metodo;
    }
    // Only fill: no move, every RESIDUO empty.
    VemVolumi(vem, {{0, 0, 0, 3}, {5, 0, 0, 4}});
    ASSERT_EQ(AssegnaMovimenti(vel, vem, File(".vec"), "QUOTA1", 0, 0, 1e-6, false, 0), 0);
    EXPECT_TRUE(RecordDaFuori(vel).isEmpty());
    for (const auto& r : RecordDaFuori(vem))
        EXPECT_TRUE(Vuoto(r.value("RESIDUO")));
    // The report of a fill-only job: minima 0, the whole fill left over.
    ScriviRapportoMomento(Tmp("CAVA"), 0, 0, 0, 0, false);
    const QStringList rapporto = Rapporto();
    // With no moves the minima must be printed as 0 and not as the start value of a search for the
    // smallest.
    EXPECT_TRUE(rapporto.contains("Il momento minimo del progetto è di mc•m. 0.000000"));
    EXPECT_TRUE(rapporto.contains("La distanza minima del progetto percorsa è di mt. 0.000000"));
    EXPECT_TRUE(rapporto.contains("Il numero degli spostamenti è di 0"));
    EXPECT_TRUE(rapporto.contains("Il valore residuo finale del progetto è di mc. 7.000000"));
    EXPECT_TRUE(rapporto.contains("Lo sbilancio iniziale del progetto è di mc. 7.000000"));
}

TEST_F(Momento, LeClassiDelleStatisticheContanoIMovimenti) {
    const QString vem = Tmp("CAVA.vem"), vel = Tmp("CAVA.vel");
    // The triangle table may be empty but is created anyway, since the report is made from both
    // tables under the same base path.
    VemVolumi(vem, {});
    ASSERT_EQ(CreaTabellaDaStruct("MOVIMENTI", vel), 0);
    {
        Tabella t;
        ASSERT_TRUE(t.Apri(vel));
        // The first value is the distance and the second the volume. The distance of 100 lies
        // exactly on a class border, to settle which side it belongs to.
        for (const auto& [d, v] : {std::pair{250.0, 4.0}, {100.0, 6.0}, {50.0, 2.0}}) {
            const int r = t.Aggiungi();
            ASSERT_TRUE(t.ScriviReale(r, "DISTANZA", d));
            ASSERT_TRUE(t.ScriviReale(r, "VOLUME", v));
            ASSERT_TRUE(t.ScriviReale(r, "MOMENTO", d * v));
        }
        ASSERT_TRUE(t.Chiudi());
    }
    // The class widths are 100 m and 5 m³. Next come the method and then the constraint, the
    // opposite order to AssegnaMovimenti: 1 and 3 give the heading "Maggior Est - Contorni e
    // Discontinuità" checked below.
    ScriviRapportoMomento(Tmp("CAVA"), 100, 5, 1, 3, true);
    const QStringList r = Rapporto();
    ASSERT_GE(r.size(), 3);
    EXPECT_EQ(r[0].trimmed(), "Lavoro CAVA");
    // The title is centred on 80 columns: "Lavoro CAVA" has 11 characters, so it starts at column
    // 34.
    EXPECT_EQ(r[0].indexOf("Lavoro"), (80 - 11) / 2);
    EXPECT_EQ(r[2].trimmed(), "Maggior Est - Contorni e Discontinuità");
    // The lower border belongs to the class and the upper one does not: 50 falls in 0 - 100, 100
    // in 100 - 200 and 250 in 200 - 300.
    const int i = int(r.indexOf("Il numero dei movimenti compreso tra 0 - 100 mt. è di: 1"));
    ASSERT_GE(i, 0) << r.join('\n').toStdString();
    EXPECT_EQ(r[i + 1], "      per un volume medio spostato di mc. 2.000");
    EXPECT_EQ(r[i + 2], "Il numero dei movimenti compreso tra 100 - 200 mt. è di: 1");
    EXPECT_EQ(r[i + 3], "      per un volume medio spostato di mc. 6.000");
    EXPECT_EQ(r[i + 4], "Il numero dei movimenti compreso tra 200 - 300 mt. è di: 1");
    EXPECT_EQ(r[i + 6], "   ");
    // The volumes 4 and 2 fall below 5, and the mean of their distances is (250 + 50) / 2 = 150.
    // The volume of 6 is alone in the next class.
    EXPECT_EQ(r[i + 7], "Il numero dei movimenti compreso tra 0 - 5 mc. è di: 2");
    EXPECT_EQ(r[i + 8], "      per una distanza media di mt. 150.000");
    EXPECT_EQ(r[i + 9], "Il numero dei movimenti compreso tra 5 - 10 mc. è di: 1");
}

TEST_F(Momento, LaCoppiaSimmetricaSpostaDiciottoMetriCubiSuSediciMetri) {
    CoppiaSimmetrica();
    // The run works on copies, so the job's tables are compared with this picture after each run.
    const auto tabelle = ContenutoTabellePunti(File(""));
    ASSERT_EQ(EseguiMomentiTrasporto(Scelta("1000")), 0) << Testi().join('\n').toStdString();
    EXPECT_EQ(ContenutoTabellePunti(File("")), tabelle);
    // The work tables are gone after a successful run, so this test can check results only through
    // the report and the drawing.
    EXPECT_FALSE(QFile::exists(Tmp("CAVA.vem")));
    EXPECT_FALSE(QFile::exists(Tmp("CAVA.vel")));
    QStringList r = Rapporto();
    // 18 m³ over the 16 m between the barycentres make 288.
    EXPECT_TRUE(r.contains("Il momento totale del progetto è di mc•m. 288.000"))
        << r.join('\n').toStdString();
    EXPECT_TRUE(r.contains("Il numero degli spostamenti è di 1"));
    EXPECT_TRUE(r.contains("Il volume totale spostato è di mc. 18.00"));
    EXPECT_TRUE(r.contains("La distanza totale del progetto percorsa è di mt. 16.0"));
    EXPECT_TRUE(r.contains("Il valore residuo finale del progetto è di mc. 0.000000"));
    EXPECT_TRUE(r.contains("Lo sbilancio iniziale del progetto è di mc. 0.000000"));
    // The drawing: the two triangles' sides on "Triangoli".
    int lati = 0;
    for (const auto& e : StatoCAD.ListaEntita)
        if (e->Tipo == 'L' && e->Layer == CercaLayer("Triangoli", StatoCAD.ListaLayer))
            ++lati;
    EXPECT_EQ(lati, 6);

    // Split at 2 m: the moves still carry the whole 18 m³, and nothing is left.
    StatoCAD.DisegnoModificato = false;
    // The flag is cleared beforehand because the first run has drawn something, and a drawing
    // marked as modified would bring up the save question.
    ASSERT_EQ(EseguiMomentiTrasporto(Scelta("2")), 0) << Testi().join('\n').toStdString();
    EXPECT_EQ(ContenutoTabellePunti(File("")), tabelle);
    r = Rapporto();
    EXPECT_TRUE(r.contains("Il volume totale spostato è di mc. 18.00"))
        << r.join('\n').toStdString();
    EXPECT_TRUE(r.contains("Il valore residuo finale del progetto è di mc. 0.000000"));
}

TEST_F(Momento, IVolumiDelleTriangolazioniFiniSommanoQuelliDeiModelli) {
    CoppiaSimmetrica();
    const QString vem = Tmp("CAVA.vem");
    // The order is that of the run: copy the triangles of model 1 with the elevations of model 2,
    // split them, then compute barycentres and volumes. The four triangles of the job become two
    // rows.
    ASSERT_EQ(CopiaTriangoliMomento("TRIANGOLISCOMP", vem, File(".vet"), "QUOTA1", "QUOTA2"), 0);
    ASSERT_EQ(RecordDaFuori(vem).size(), 2);
    ASSERT_EQ(ScomponiTriangoliLato(vem, 2), 0);
    double maxE = 0, minE = 0, maxN = 0, minN = 0;
    // This function reports trouble with true, unlike the others here, which return 0 for success.
    // The four extents come back through the references.
    ASSERT_FALSE(CalcolaBaricentriVolumi(vem, maxE, minE, maxN, minN));
    double sterro = 0, riporto = 0, area = 0;
    const auto righe = RecordDaFuori(vem);
    for (const auto& t : righe) {
        sterro += t.value("STERRO").toDouble();
        riporto += t.value("RIPORTO").toDouble();
        area += t.value("AREA").toDouble();
        EXPECT_LE(LatoMassimo(t), 2 + 1e-9);
    }
    // The allowance is one part in 10⁹ of the volume, so the many small volumes must be stored
    // finely enough for their rounding not to add up.
    EXPECT_NEAR(riporto, 18, 18e-9);
    EXPECT_NEAR(sterro, -18, 18e-9);
    EXPECT_NEAR(area, 36, 1e-6);
    EXPECT_GT(maxE, 16);
    EXPECT_LT(minE, 6);

    // A model-1 triangle without its model-2 twin has no volume, and the user is told.
    Punti({{"Q1", 30, 0, {0}}, {"Q2", 36, 0, {0}}, {"Q3", 30, 6, {0}}});
    Triangoli({{"Q1", "Q2", "Q3", "QUOTA1"}});
    {
        Tabella t;
        ASSERT_TRUE(t.Apri(File(".vet")));
        // The row just added is the last one. Its coordinates are filled in here because the line
        // above passes only the vertex names and the model.
        const int r = t.ContaRecord() - 1;
        ASSERT_TRUE(t.ScriviReale(r, "XA", 30) && t.ScriviReale(r, "XB", 36) &&
                    t.ScriviReale(r, "YC", 6) && t.ScriviReale(r, "XC", 30));
        ASSERT_TRUE(t.Chiudi());
    }
    ASSERT_EQ(CopiaTriangoliMomento("TRIANGOLISCOMP", vem, File(".vet"), "QUOTA1", "QUOTA2"), 0);
    ASSERT_FALSE(CalcolaBaricentriVolumi(vem, maxE, minE, maxN, minN));
    const auto con = RecordDaFuori(vem);
    ASSERT_EQ(con.size(), 3);
    // The third row is the triangle without a twin: it stays in the table and contributes neither
    // cut nor fill.
    EXPECT_EQ(con[2].value("STERRO").toDouble(), 0);
    EXPECT_EQ(con[2].value("RIPORTO").toDouble(), 0);
    EXPECT_TRUE(Ui.Righe.join('\n').contains("esclusi dal calcolo dei volumi: 1"))
        << Ui.Righe.join('\n').toStdString();

    // A table-definition file of before the remaining volume: phase 1 says so and stops.
    ASSERT_TRUE(
        FileIni(CartellaProgramma + "STRUCT.INF").ScriviIntero("TRIANGOLISCOMP", "Lenght", 21));
    Ui.Messaggi.clear();
    // The lower field count written above cuts the definition short of RESIDUO. Without that field
    // the pairing could not record what is left, so the copy is refused before the later phases.
    EXPECT_EQ(CopiaTriangoliMomento("TRIANGOLISCOMP", vem, File(".vet"), "QUOTA1", "QUOTA2"), 1);
    EXPECT_EQ(Testi(), QStringList{"Attenzione: la struttura TRIANGOLISCOMP di STRUCT.INF non ha "
                                   "il campo RESIDUO"});
}

TEST_F(Momento, IControlliDelDriverEIFallimentiLascianoIlLavoroComEra) {
    CoppiaSimmetrica();
    const auto tabelle = ContenutoTabellePunti(File(""));
    struct Caso {
        const char* Lato;
        const char* Distanza;
        int Esito;
        const char* Messaggio;
    } casi[] = {
        {"0.00000005", "", 1,
         "Attenzione: è necessario specificare una lunghezza maggiore di zero!"},
        {"", "", 2, "Attenzione: è necessario specificare la lunghezza del lato del triangolo"},
        {"10", "100.5", 14, "Distanza non regolare!"},
        {"10", "0", 5, "La distanza deve essere maggiore di 0!"},
    };
    for (const Caso& c : casi) {
        Ui.Messaggi.clear();
        SceltaMomento s = Scelta(c.Lato);
        // Looks at the first character of the text, not at its numeric value: an empty distance
        // turns the statistics off, while "0" turns them on and reaches the check that the
        // distance is greater than 0.
        s.Statistiche = *c.Distanza != 0;
        s.Distanza = c.Distanza;
        s.Volume = "10";
        EXPECT_EQ(EseguiMomentiTrasporto(s), c.Esito) << c.Lato;
        EXPECT_EQ(Testi(), QStringList{QString::fromUtf8(c.Messaggio)}) << c.Lato;
    }
    // The dialog lets 100.5 through; its settings are stored.
    SceltaMomento s = Scelta("10");
    s.Statistiche = true;
    s.Distanza = "100.5";
    s.Volume = "10";
    // The two numbers are the positions of the chosen models in the lists. No value means
    // accepted; otherwise the text of the refusal is returned.
    EXPECT_EQ(AccettaSceltaMomento(s, 0, 1), std::nullopt);
    EXPECT_TRUE(QFile::exists(Tmp("CAVA.olt")));
    EXPECT_EQ(ContenutoFile(Tmp("CAVA.olw")), ContenutoFile(File(".vew")));
    EXPECT_EQ(FileIni(FileImpostazioniRilievo()).LeggiTesto("Momento", "StatDist"), "100.5");
    s.Distanza = "x";
    EXPECT_EQ(AccettaSceltaMomento(s, 0, 1), "Attenzione: la distanza non è corretta");
    // The distance is still "x" here, so the answer also shows that equal models are refused
    // before the distance is looked at.
    EXPECT_EQ(AccettaSceltaMomento(s, 1, 1),
              "Attenzione: è necessario specificare due strati/modelli diversi");

    // Phase 1 cannot create its table: held open elsewhere.
    StatoCAD.DisegnoModificato = false;
    {
        // The table must exist before it can be held open; the inner scope then releases it in
        // time for the next case.
        ASSERT_EQ(CreaTabellaDaStruct("TRIANGOLISCOMP", Tmp("CAVA.vem")), 0);
        Tabella occupata;
        ASSERT_TRUE(occupata.Apri(Tmp("CAVA.vem")));
        Ui.Messaggi.clear();
        EXPECT_EQ(EseguiMomentiTrasporto(Scelta("10")), 8);
        EXPECT_EQ(Testi().last(), "Errore nella creazione del DB dei Movimenti (8)");
    }
    EXPECT_EQ(ContenutoTabellePunti(File("")), tabelle);
    // Phase 4 cannot create the moves table.
    StatoCAD.DisegnoModificato = false;
    {
        // Same arrangement for the moves table. The earlier phases now succeed, so the failure
        // comes later and carries code 12 instead of 8.
        ASSERT_EQ(CreaTabellaDaStruct("MOVIMENTI", Tmp("CAVA.vel")), 0);
        Tabella occupata;
        ASSERT_TRUE(occupata.Apri(Tmp("CAVA.vel")));
        Ui.Messaggi.clear();
        EXPECT_EQ(EseguiMomentiTrasporto(Scelta("10")), 12);
        EXPECT_EQ(Testi().mid(Testi().size() - 2),
                  (QStringList{"Database non creato", "Errore nel calcolo del momento (12)!"}));
    }
    EXPECT_EQ(ContenutoTabellePunti(File("")), tabelle);
    // The user keeps the drawing at the save question of the new one: nothing happens.
    StatoCAD.DisegnoModificato = true;
    Ui.Messaggi.clear();
    // Cancel is queued as the answer to the save question. The number of entities is taken before
    // the run to show that the drawing has not been cleared.
    Ui.Risposte.enqueue(IDCANCEL);
    const qsizetype entita = StatoCAD.ListaEntita.size();
    EXPECT_EQ(EseguiMomentiTrasporto(Scelta("10")), 16);
    EXPECT_EQ(StatoCAD.ListaEntita.size(), entita);
    EXPECT_EQ(ContenutoTabellePunti(File("")), tabelle);
    // A model that is not there.
    SceltaMomento persa = Scelta("10");
    persa.Strato2 = "NESSUNO";
    Ui.Messaggi.clear();
    // A missing second model has its own code and its own message, and the exact comparison rules
    // out a second one.
    EXPECT_EQ(EseguiMomentiTrasporto(persa), 7);
    EXPECT_EQ(Testi(), QStringList{"Attenzione: impossibile accedere al secondo strato"});
}

TEST_F(Momento, NessunMovimentoAttraversaUnaLineaDelPrimoModello) {
    // 300 short lines scattered over 100 m x 100 m, some vertical or horizontal; fills on
    // the west, cuts on the east.
    quint32 seme = 7;
    // A small pseudo-random generator with a fixed seed, so the layout is the same on every run.
    // The product wraps at 32 bits, and the upper 24 bits divided by 2²⁴ give a value from 0 up to
    // but not including 1.
    const auto caso = [&] {
        seme = seme * 1664525u + 1013904223u;
        return double(seme >> 8) / double(1u << 24);
    };
    std::vector<std::array<double, 4>> linee;
    Tabella vec;
    ASSERT_TRUE(vec.Apri(File(".vec")));
    for (int n = 0; n < 300; ++n) {
        // The angle runs to 6.3, slightly over a full turn, so the lines point in all directions;
        // for one line in ten it is 0.
        const double x = caso() * 100, y = caso() * 100, a = n % 10 == 0 ? 0 : caso() * 6.3;
        const std::array<double, 4> l{x, y, x + 6 * std::cos(a),
                                      y + (n % 7 == 0 ? 6 : 6 * std::sin(a))};
        const int r = vec.Aggiungi();
        // Types alternate between "C" and "D". The pairing below uses constraint 3, which counts
        // both, so each line is an obstacle.
        ASSERT_TRUE(vec.ScriviReale(r, "XA", l[0]) && vec.ScriviReale(r, "YA", l[1]) &&
                    vec.ScriviReale(r, "XB", l[2]) && vec.ScriviReale(r, "YB", l[3]) &&
                    vec.ScriviTesto(r, "TPL", n % 2 ? "C" : "D") &&
                    vec.ScriviTesto(r, "QUOTA", "QUOTA1"));
        // Read back as stored.
        linee.push_back({vec.LeggiReale(r, "XA"), vec.LeggiReale(r, "YA"), vec.LeggiReale(r, "XB"),
                         vec.LeggiReale(r, "YB")});
    }
    ASSERT_TRUE(vec.Chiudi());
    const QString vem = Tmp("CAVA.vem"), vel = Tmp("CAVA.vel");
    ASSERT_EQ(CreaTabellaDaStruct("TRIANGOLISCOMP", vem), 0);
    {
        Tabella t;
        ASSERT_TRUE(t.Apri(vem));
        for (int n = 0; n < 400; ++n) {
            const int r = t.Aggiungi();
            const double x = caso() * 100, y = caso() * 100;
            ASSERT_TRUE(t.ScriviIntero(r, "NOME", r + 1) && t.ScriviReale(r, "XBA", x) &&
                        t.ScriviReale(r, "YBA", y));
            // Rows west of x = 50 get a fill between 1 and 2, the others a cut between -1 and -2,
            // so a row is either origin or destination.
            ASSERT_TRUE(x < 50 ? t.ScriviReale(r, "RIPORTO", 1 + caso())
                               : t.ScriviReale(r, "STERRO", -1 - caso()));
        }
        ASSERT_TRUE(t.Chiudi());
    }
    for (int metodo : {0, 3}) {
        const QString copia = Tmp("copia.vem");
        // The pairing writes into the table it is given, so each method works on a fresh copy. The
        // old copy has to go first because QFile::copy does not overwrite.
        QFile::remove(copia);
        ASSERT_TRUE(QFile::copy(vem, copia));
        ASSERT_EQ(AssegnaMovimenti(vel, copia, File(".vec"), "QUOTA1", 3, metodo, 1e-6, false, 0),
                  0);
        const auto movimenti = RecordDaFuori(vel);
        // Makes sure that the loop below has something to check; with no moves it would pass
        // without testing anything.
        EXPECT_GT(movimenti.size(), 20);
        for (const auto& m : movimenti) {
            const double xo = m.value("XBO").toDouble(), yo = m.value("YBO").toDouble();
            const double xd = m.value("XBD").toDouble(), yd = m.value("YBD").toDouble();
            for (const auto& l : linee)
                ASSERT_FALSE(ControllaIntersezioneSegmenti(xo, yo, xd, yd, l[0], l[1], l[2], l[3]))
                    << metodo;
        }
        BilancioRighe(copia, vel, 1e-6);
    }
}

namespace {

// The pairing as the table walk makes it, read and written row by row in the tables, every
// path tested against every selected line in list order: what the pairing in memory must
// give byte for byte.
void AbbinaSullaTabella(const QString& vel, const QString& vem, const QString& vec, int vincolo,
                        int metodo, double spostMin) {
    std::vector<std::array<double, 4>> linee;
    {
        Tabella l;
        ASSERT_TRUE(l.Apri(vec));
        for (int r = 0; r < l.ContaRecord(); ++r) {
            const QString tipo = l.LeggiTesto(r, "TPL").trimmed().toUpper();
            // Keeps the lines of model 1 that the constraint selects: 0 none, 1 only "C", 2 only
            // "D", 3 both. The type is compared in capitals because the test below writes a small
            // "d".
            if (l.LeggiTesto(r, "QUOTA") != "QUOTA1" || vincolo == 0 ||
                (vincolo == 1 && tipo != "C") || (vincolo == 2 && tipo != "D"))
                continue;
            linee.push_back({l.LeggiReale(r, "XA"), l.LeggiReale(r, "YA"), l.LeggiReale(r, "XB"),
                             l.LeggiReale(r, "YB")});
        }
        l.Abbandona();
    }
    ASSERT_EQ(CreaTabellaDaStruct("MOVIMENTI", vel), 0);
    Tabella t, m;
    ASSERT_TRUE(t.Apri(vem));
    ASSERT_TRUE(m.Apri(vel));
    const int n = t.ContaRecord();
    // A blank RESIDUO means that the triangle is untouched, so its full volume counts. It cannot
    // be replaced by a test for zero, which would mean that nothing is left.
    const auto vuoto = [&](int r) { return t.LeggiTesto(r, "RESIDUO").trimmed().isEmpty(); };
    const auto x = [&](int r) { return t.LeggiReale(r, "XBA"); };
    const auto y = [&](int r) { return t.LeggiReale(r, "YBA"); };
    // True if at least one selected line crosses the straight path between the two barycentres.
    // The lines are tried one after the other, slow but easy to follow, which is the point of a
    // reference.
    const auto bloccato = [&](int o, int c) {
        const double xo = x(o), yo = y(o), xc = x(c), yc = y(c);
        for (const auto& l : linee)
            if (ControllaIntersezioneSegmenti(xo, yo, xc, yc, l[0], l[1], l[2], l[3]))
                return true;
        return false;
    };
    // Methods 1 and 3 compare eastings, 2 and 4 northings; method 0 looks at distance alone.
    const bool est = metodo == 1 || metodo == 3;
    for (int o = 0; o < n; ++o) {
        if (!(t.LeggiReale(o, "RIPORTO") > 0))
            continue;
        // One round makes one move. The same origin is tried again until its volume is used up or
        // no destination can be reached.
        for (;;) {
            int migliore = -1;
            // The start value is also a limit: a destination at this distance or beyond is not
            // chosen as the nearest.
            double vicina = 999999.999, lontana = 0;
            // Turns false as soon as a cut behind the origin is accepted. From then on cuts ahead
            // are ignored in this round, so one behind wins even if the one ahead is nearer.
            bool avanti = true;
            for (int c = 0; c < n; ++c) {
                // Exhausted rows carry an asterisk and are skipped, as are rows that have no cut.
                if (t.LeggiTesto(c, "TMP").trimmed() == "*" || !(t.LeggiReale(c, "STERRO") < 0))
                    continue;
                const double d = CalcolaDistanza2D(x(o), y(o), x(c), y(c));
                if (metodo == 0) {
                    // The strict comparison keeps the first of two equally distant cuts, so the
                    // row order decides. The crossing test comes last because it goes through the
                    // list of lines.
                    if (d < vicina && !bloccato(o, c))
                        migliore = c, vicina = d;
                } else if ((est ? x(c) >= x(o) : y(c) >= y(o))) {
                    if (d < vicina && avanti && !bloccato(o, c))
                        migliore = c, vicina = d;
                } else if ((metodo >= 3 || d > lontana) && !bloccato(o, c)) {
                    // Methods 1 and 2 get here only with a greater distance than before, so the
                    // farthest remains. From method 3 on the distance plays no part, and the last
                    // reachable cut in table order remains.
                    migliore = c, lontana = d, avanti = false;
                }
            }
            if (migliore < 0)
                break;
            const int c = migliore;
            const double rO = vuoto(o) ? t.LeggiReale(o, "RIPORTO") : t.LeggiReale(o, "RESIDUO");
            const double rC = vuoto(c) ? t.LeggiReale(c, "STERRO") : t.LeggiReale(c, "RESIDUO");
            const double d = CalcolaDistanza2D(x(o), y(o), x(c), y(c));
            // The smaller of the two volumes moves. With 10 of fill and -4 of cut the sum is 6 and
            // 4 move; with 6 and -8 the sum is -2 and 6 move.
            const double volume = rO + rC >= 0 ? std::abs(rC) : std::abs(rO);
            const int r = m.Aggiungi();
            m.ScriviTesto(r, "NOMEORIG", QString::number(t.LeggiIntero(o, "NOME")));
            m.ScriviReale(r, "XBO", x(o));
            m.ScriviReale(r, "YBO", y(o));
            m.ScriviTesto(r, "NOMEDEST", QString::number(t.LeggiIntero(c, "NOME")));
            m.ScriviReale(r, "XBD", x(c));
            m.ScriviReale(r, "YBD", y(c));
            m.ScriviReale(r, "DISTANZA", d);
            m.ScriviReale(r, "VOLUME", volume);
            m.ScriviReale(r, "MOMENTO", volume * d);
            const double s = rO + rC;
            // The sum s says what is left and on which side. For s = 6 the cut gets 0 and an
            // asterisk and the fill keeps 6; for s = -2 the cut keeps -2 and the fill is
            // exhausted. Within plus or minus spostMin both are closed at 0, so tiny remainders
            // start no further moves.
            for (const auto& [riga, residuo, esaurita] :
                 {std::tuple{c,
                             s > spostMin    ? 0
                             : s < -spostMin ? s
                                             : 0,
                             s >= -spostMin},
                  std::tuple{o, s > spostMin ? s : 0, s <= spostMin}}) {
                t.ScriviReale(riga, "RESIDUO", residuo);
                if (esaurita)
                    t.ScriviTesto(riga, "TMP", "*");
            }
            // The value is read back from the table and so has the rounding of the field, as the
            // next round would see it.
            if (t.LeggiReale(o, "RESIDUO") < spostMin)
                break;
        }
    }
    ASSERT_TRUE(t.Chiudi());
    ASSERT_TRUE(m.Chiudi());
}

} // namespace

TEST_F(Momento, IlPercorsoVincolatoSceglieComeLaTabellaPercorsaRigaPerRiga) {
    // 400 rows over 40 m x 40 m, fill on the west, cut on the east, and 300 lines dense enough
    // to hide most cuts from most fills: short ones at random, some horizontal or vertical,
    // some ending on a barycentre or passing through one, a few long ones, some of model 2.
    quint32 seme = 11;
    const auto caso = [&] {
        seme = seme * 1664525u + 1013904223u;
        return double(seme >> 8) / double(1u << 24);
    };
    const QString vem = Tmp("CAVA.vem");
    std::vector<std::array<double, 2>> baricentri;
    ASSERT_EQ(CreaTabellaDaStruct("TRIANGOLISCOMP", vem), 0);
    {
        Tabella t;
        ASSERT_TRUE(t.Apri(vem));
        for (int n = 0; n < 400; ++n) {
            const int r = t.Aggiungi();
            const double x = caso() * 40, y = caso() * 40;
            ASSERT_TRUE(t.ScriviIntero(r, "NOME", r + 1) && t.ScriviReale(r, "XBA", x) &&
                        t.ScriviReale(r, "YBA", y));
            ASSERT_TRUE(x < 20 ? t.ScriviReale(r, "RIPORTO", 0.5 + caso())
                               : t.ScriviReale(r, "STERRO", -0.5 - caso()));
            // The coordinates are read back as stored, so that lines built on a barycentre below
            // touch the very point the pairing uses.
            baricentri.push_back({t.LeggiReale(r, "XBA"), t.LeggiReale(r, "YBA")});
        }
        ASSERT_TRUE(t.Chiudi());
    }
    {
        Tabella vec;
        ASSERT_TRUE(vec.Apri(File(".vec")));
        for (int n = 0; n < 300; ++n) {
            const auto& b = baricentri[size_t(caso() * 399)];
            double x = caso() * 40, y = caso() * 40, a = caso() * 6.3, l = 1 + caso() * 2;
            // The special cases follow from the line number and can coincide: one line in 19 is 30
            // m long, one in 13 starts on a barycentre, one in 17 has its middle on one.
            if (n % 19 == 0)
                l = 30;
            if (n % 13 == 0)
                x = b[0], y = b[1];
            if (n % 17 == 0)
                x = b[0] - l / 2 * std::cos(a), y = b[1] - l / 2 * std::sin(a);
            double xb = x + l * std::cos(a), yb = y + l * std::sin(a);
            // One line in ten is made horizontal and one in seven vertical. For multiples of 70
            // both apply, and the line shrinks to a point, a case in which the two pairings must
            // agree as well.
            if (n % 10 == 0)
                yb = y;
            if (n % 7 == 0)
                xb = x;
            const int r = vec.Aggiungi();
            ASSERT_TRUE(vec.ScriviReale(r, "XA", x) && vec.ScriviReale(r, "YA", y) &&
                        vec.ScriviReale(r, "XB", xb) && vec.ScriviReale(r, "YB", yb) &&
                        vec.ScriviTesto(r, "TPL", n % 2 ? "C" : "d") &&
                        vec.ScriviTesto(r, "QUOTA", n % 11 == 0 ? "QUOTA2" : "QUOTA1"));
        }
        ASSERT_TRUE(vec.Chiudi());
    }
    const QString originale = Tmp("originale.vem");
    QFile::remove(originale);
    // Kept apart from the working tables, because both pairings write into theirs and each case
    // must start from untouched rows.
    ASSERT_TRUE(QFile::copy(vem, originale));
    const auto rifai = [&](const QString& copia) {
        QFile::remove(copia);
        return QFile::copy(originale, copia);
    };
    // Pairs of constraint and method: the five methods with both kinds of line, then boundaries
    // alone, break lines alone with two methods, and no constraint.
    const std::pair<int, int> casi[] = {{3, 0}, {3, 1}, {3, 2}, {3, 3}, {3, 4},
                                        {1, 0}, {2, 0}, {2, 2}, {0, 0}};
    for (const auto& [vincolo, metodo] : casi) {
        const QString velAtteso = Tmp("atteso.vel"), vemAtteso = Tmp("atteso.vem");
        const QString vel = Tmp("CAVA.vel");
        ASSERT_TRUE(rifai(vemAtteso) && rifai(vem));
        AbbinaSullaTabella(velAtteso, vemAtteso, File(".vec"), vincolo, metodo, 1e-6);
        ASSERT_EQ(
            AssegnaMovimenti(vel, vem, File(".vec"), "QUOTA1", vincolo, metodo, 1e-6, false, 0), 0);
        const QByteArray attesi = ContenutoFile(velAtteso);
        // Guards against an empty comparison: two tables without moves would be equal too.
        EXPECT_GT(attesi.size(), 1000) << vincolo << metodo;
        EXPECT_EQ(ContenutoFile(vel), attesi) << vincolo << metodo;
        // The triangle tables are compared as well, since a difference in RESIDUO or TMP could
        // leave the list of moves unchanged.
        EXPECT_EQ(ContenutoFile(vem), ContenutoFile(vemAtteso)) << vincolo << metodo;
    }
}

// A plane z = 100 + 0.04x + 0.03y over 40 m x 30 m against the horizontal plane at its mean
// elevation 101.25: the crossing line runs through the centre, so fill and cut are equal, each
// half of the integral of |0.04u + 0.03v| over the centred rectangle:
// 0.5 * 0.04 * (400 * 30 + 0.5625 * 2 * 15^3 / 3) = 265.3125 m³. However finely the pieces
// are split, the run starts balanced and moves all of it.
TEST_F(Momento, IlPianoBilanciatoRestaBilanciatoComunqueSiScomponga) {
    std::vector<ITri> lista;
    Griglia(
        "A", 1, 0, 0, 40, 30, 10, [](double x, double y) { return 100 + 0.04 * x + 0.03 * y; },
        lista);
    Griglia(
        "B", 2, 0, 0, 40, 30, 10, [](double, double) { return 101.25; }, lista);
    TriangoliCompleti(lista);
    constexpr double Volume = 265.3125;
    // Reads the number after the given beginning of a line. If no line begins that way the result
    // is NaN, which fails the comparisons below, so a changed wording cannot pass unnoticed.
    const auto valore = [](const QStringList& righe, const QString& inizio) {
        for (const QString& r : righe)
            if (r.startsWith(inizio))
                return r.mid(inizio.size()).toDouble();
        return std::nan("");
    };
    // 100 exceeds the 50 m diagonal of the rectangle, so nothing is split for length; 3 and 1.3
    // give more and more pieces, and with them more rounding to add up.
    for (const char* lato : {"100", "3", "1.3"}) {
        ASSERT_EQ(EseguiMomentiTrasporto(Scelta(lato)), 0) << Testi().join('\n').toStdString();
        const QStringList r = Rapporto();
        const double sbilancio =
            valore(r, QString::fromUtf8("Lo sbilancio iniziale del progetto è di mc. "));
        EXPECT_LT(std::abs(sbilancio), 1e-6 * Volume) << lato << r.join('\n').toStdString();
        // The report prints this volume with two decimals, so 265.3125 may differ by up to half a
        // hundredth.
        EXPECT_NEAR(valore(r, QString::fromUtf8("Il volume totale spostato è di mc. ")), Volume,
                    0.005)
            << lato;
        EXPECT_LT(valore(r, QString::fromUtf8("Il valore residuo finale del progetto è di mc. ")),
                  1e-6 * Volume)
            << lato;
        // The run leaves a new drawing behind; clearing the flag keeps the save question away from
        // the next side length.
        StatoCAD.DisegnoModificato = false;
    }
}
