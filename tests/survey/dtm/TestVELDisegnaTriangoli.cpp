// The TIN drawing: the entities two triangles sharing a side become, their layers and
// numbers, the file saved and read by ezdxf, the overwrite question, and the sheet's rows.
#include "survey/base/VELServiziRichiesti.h"
#include "survey/dtm/VELDisegnaTriangoli.h"

#include "foundation/CADGlobali.h"
#include "platform/FileIni.h"
#include "platform/InterfacciaScriptata.h"
#include "support/Ezdxf.h"
#include "support/TabelleLavoro.h"
#include "survey/jobs/VELFoglio.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

#include <array>
#include <cmath>

namespace {

// One row of the triangle table: three named vertices, each with its coordinates, and the model
// name that goes into the QUOTA field.
struct TriangoloPosto {
    const char* A;
    double XA, YA, ZA;
    const char* B;
    double XB, YB, ZB;
    const char* C;
    double XC, YC, ZC;
    const char* Modello;
};

class DisegnaTriangoliTest : public TestConTabelleLavoro {
  protected:
    // The base SetUp runs first, then the job is entered in the archive and the drawings folder is
    // made under the program folder, because the tests look there for the saved DXF.
    void SetUp() override {
        TestConTabelleLavoro::SetUp();
        IscriviLavoroInArchivio();
        StatoCAD.CartellaDisegni = CartellaProgramma + "Disegni/";
        ASSERT_TRUE(QDir().mkpath(StatoCAD.CartellaDisegni));
        PreparaVista(800, 600, 1);
        Modelli(3);
        // These settings give lines in elevation ('L' entities) on layers named after the model,
        // such as F_QUOTA1. A test that needs other entities or the common layers writes its own
        // values afterwards.
        Impostazioni({{"NuovoDisegno", "1"}, {"Entita", "0"}, {"Layer", "1"}});
    }
    // Only the listed keys are written, so a later call overrides part of what SetUp chose and
    // leaves the rest. The section can be changed because the text heights are kept apart from the
    // drawing options.
    static void Impostazioni(std::initializer_list<std::pair<const char*, const char*>> valori,
                             const char* sezione = "DISEGNATRIANGOLI") {
        FileIni zov(FileImpostazioniRilievo());
        for (const auto& [chiave, valore] : valori)
            zov.ScriviTesto(sezione, chiave, valore);
    }
    // A failed ASSERT here returns from this helper alone, not from the test that called it, so
    // the test goes on with whatever rows were written. The same holds for the other void helpers.
    static void Posti(std::initializer_list<TriangoloPosto> triangoli) {
        Tabella t;
        ASSERT_TRUE(t.Apri(File(".vet")));
        for (const TriangoloPosto& p : triangoli) {
            const int r = t.Aggiungi();
            const char* nomi[3] = {p.A, p.B, p.C};
            const double c[3][3] = {{p.XA, p.YA, p.ZA}, {p.XB, p.YB, p.ZB}, {p.XC, p.YC, p.ZC}};
            for (int v = 0; v < 3; ++v) {
                // The vertex letter completes the field names: v = 1 gives B, hence VERTICE_B, XB,
                // YB and ZB.
                const QString s = QString(QChar('A' + v));
                t.ScriviTesto(r, "VERTICE_" + s, nomi[v]);
                t.ScriviReale(r, "X" + s, c[v][0]);
                t.ScriviReale(r, "Y" + s, c[v][1]);
                t.ScriviReale(r, "Z" + s, c[v][2]);
            }
            t.ScriviTesto(r, "QUOTA", p.Modello);
        }
        ASSERT_TRUE(t.Chiudi());
    }
    // Two triangles of QUOTA1 sharing the side P2-P3.
    static void DueTriangoli() {
        // The four points are the corners of a 10 x 10 square cut along P1-P3. The two rows bring
        // six sides, but that diagonal is in both, as C-A of the first and A-B of the second, so
        // five lines are expected.
        Posti({{"P1", 0, 0, 10, "P2", 10, 0, 11, "P3", 10, 10, 12, "QUOTA1"},
               {"P1", 0, 0, 10, "P3", 10, 10, 12, "P4", 0, 10, 13, "QUOTA1"}});
    }
    // Picks entities by type and role, keeping the order of the drawing. The default role 'E'
    // leaves out the 'C' entries that accompany a polyline. The pointers belong to
    // StatoCAD.ListaEntita and must not be used once that list is cleared.
    static std::vector<const InfoEntita*> Entita(char tipo, char ruolo = 'E') {
        std::vector<const InfoEntita*> trovate;
        for (const auto& e : StatoCAD.ListaEntita)
            if (e->Tipo == tipo && e->Ruolo == ruolo)
                trovate.push_back(e.get());
        return trovate;
    }
    // An entity holds its layer as an index into ListaLayer, not as a name. The index is not
    // checked here.
    static QString NomeLayer(const InfoEntita* e) {
        return StatoCAD.ListaLayer[size_t(e->Layer)]->Nome;
    }
    // Returns -1 when no layer has this name, which the tests use to show that a layer was not
    // created.
    static int ColoreLayer(const QString& nome) {
        for (const auto& l : StatoCAD.ListaLayer)
            if (l->Nome == nome)
                return l->Colore;
        return -1;
    }
    // The default is an empty text, so a key that was never written differs from both expected
    // values, "0" for lines and "1" for polylines.
    static QString LineaPolilinea() {
        return FileIni(File(".VEN")).LeggiTesto("DISEGNA_TRIANGOLI", "Linea/Polilinea", "");
    }
    static QString FileFT() { return StatoCAD.CartellaDisegni + "FT_CAVA.dxf"; }
    static void OgniLatoUnaVolta(int righe, int colonne);
};

} // namespace

// On a grid of `righe` x `colonne` cells of two triangles each side is drawn once, when first
// met in the order of the rows and of the sides A-B, B-C, C-A, whatever the case and blanks
// of the names that bring it.
void DisegnaTriangoliTest::OgniLatoUnaVolta(int righe, int colonne) {
    Tabella t;
    ASSERT_TRUE(t.Apri(File(".vet")));
    // Nodes are numbered row by row and written in two forms by the parity of i + j. With 3
    // columns, node (1,2) is 1 * 4 + 2 = 6 and gives "G6", while node (1,1) gives " g5" with a
    // leading blank.
    const auto nome = [&](int i, int j) {
        const QString n = QStringLiteral("G%1").arg(i * (colonne + 1) + j);
        return (i + j) % 2 ? n : ' ' + n.toLower();
    };
    std::vector<std::array<std::pair<int, int>, 3>> triangoli;
    for (int i = 0; i < righe; ++i)
        for (int j = 0; j < colonne; ++j) {
            // Each cell is cut along the diagonal from (i,j) to (i+1,j+1). The first triangle
            // meets it as its side C-A, the second as its A-B in the opposite direction.
            triangoli.push_back({{{i, j}, {i + 1, j}, {i + 1, j + 1}}});
            triangoli.push_back({{{i, j}, {i + 1, j + 1}, {i, j + 1}}});
        }
    for (const auto& v : triangoli) {
        const int r = t.Aggiungi();
        for (int k = 0; k < 3; ++k) {
            const QString s = QString(QChar('A' + k));
            t.ScriviTesto(r, "VERTICE_" + s, nome(v[k].first, v[k].second));
            // X takes the grid row and Y the column, so the ends of a drawn line read back
            // directly as the nodes they join.
            t.ScriviReale(r, "X" + s, v[k].first);
            t.ScriviReale(r, "Y" + s, v[k].second);
            t.ScriviReale(r, "Z" + s, 100);
        }
        t.ScriviTesto(r, "QUOTA", "QUOTA1");
    }
    ASSERT_TRUE(t.Chiudi());
    QStringList attese;
    QSet<std::pair<int, int>> visti;
    for (const auto& v : triangoli)
        for (int k = 0; k < 3; ++k) {
            // The remainder closes the triangle: k = 2 pairs vertex C with vertex A.
            const auto [a, b] = std::pair{v[k], v[(k + 1) % 3]};
            const int na = a.first * (colonne + 1) + a.second;
            const int nb = b.first * (colonne + 1) + b.second;
            // The smaller node number goes first in the key, so a side is the same in both
            // directions, while the expected text keeps the direction of its first meeting. With 3
            // columns the first diagonal is listed as "1,1-0,0"; the second triangle brings it as
            // 0 to 5 and finds the key (0,5) already there.
            if (!visti.contains({std::min(na, nb), std::max(na, nb)})) {
                visti.insert({std::min(na, nb), std::max(na, nb)});
                attese << QStringLiteral("%1,%2-%3,%4")
                              .arg(a.first)
                              .arg(a.second)
                              .arg(b.first)
                              .arg(b.second);
            }
        }
    ASSERT_EQ(DisegnaTriangoliStrati(255, 0, -2), 0);
    // The lists are compared in order, so a side drawn late or turned round fails as surely as one
    // drawn twice. Whole coordinates print without decimals, which makes the two texts comparable.
    QStringList disegnate;
    for (const auto& e : StatoCAD.ListaEntita)
        if (e->Tipo == 'L' && e->Ruolo == 'E')
            disegnate << QStringLiteral("%1,%2-%3,%4").arg(e->X1).arg(e->Y1).arg(e->X2).arg(e->Y2);
    EXPECT_EQ(disegnate, attese);
    // Sides along the columns, along the rows, and one diagonal a cell.
    EXPECT_EQ(attese.size(), colonne * (righe + 1) + righe * (colonne + 1) + righe * colonne);
}

// Nine cells give 18 triangles and 54 sides, of which 12 + 12 + 9 = 33 are distinct.
TEST_F(DisegnaTriangoliTest, OgniLatoUnaVoltaNellOrdineInCuiSiIncontra) {
    OgniLatoUnaVolta(3, 3);
}

// A strip has two sides a triangle, more than a model's triangles usually bring: 320
// triangles fill a table of drawn sides sized for 1,024 past its half, so it grows on the way.
TEST_F(DisegnaTriangoliTest, OgniLatoUnaVoltaAncheSuUnaStriscia) {
    // One row of 160 cells has 320 + 161 + 160 = 641 distinct sides, above the 512 that are half
    // of 1,024.
    OgniLatoUnaVolta(1, 160);
}

TEST_F(DisegnaTriangoliTest, LineeInQuotaUnaPerLatoConINumeri) {
    DueTriangoli();
    EXPECT_EQ(DisegnaTriangoliStrati(255, 0, -2), 0);
    const auto linee = Entita('L');
    ASSERT_EQ(linee.size(), 5u);
    for (const InfoEntita* l : linee) {
        EXPECT_EQ(l->Stato, '*');
        EXPECT_EQ(NomeLayer(l), "F_QUOTA1");
        EXPECT_EQ(l->Colore, ColoreDaLayer);
    }
    // The first line starts at P1 and keeps its elevation of 10, unlike the closed polylines,
    // which lie at zero.
    EXPECT_EQ(linee[0]->Z1, 10);
    const auto numeri = Entita('T');
    ASSERT_EQ(numeri.size(), 2u);
    EXPECT_EQ(numeri[0]->Testo, "1");
    EXPECT_EQ(numeri[1]->Testo, "2");
    for (const InfoEntita* t : numeri) {
        EXPECT_EQ(NomeLayer(t), "NF_QUOTA1");
        EXPECT_NEAR(t->Y2 - t->Y1, 3.6, 1e-9); // 1 : 2000 and 1.8 mm
        EXPECT_EQ(t->Stato, '*');
    }
    // Centred on the centroid (20/3, 10/3): one character of 3.6 wide.
    EXPECT_NEAR(numeri[0]->X1, 20.0 / 3 - 1.8, 1e-9);
    EXPECT_NEAR(numeri[0]->Y1, 10.0 / 3 - 1.8, 1e-9);
    EXPECT_EQ(LineaPolilinea(), "0");
    // What needs only the memory and the file's presence is checked before this point, since the
    // skip below ends the test where ezdxf is not installed.
    ASSERT_TRUE(QFile::exists(FileFT()));
    if (!EzdxfPresente())
        GTEST_SKIP() << "python3-ezdxf non installato";
    const QByteArray verifica = EseguiScriptDati("valida_dxf.py", {FileFT()});
    EXPECT_TRUE(verifica.startsWith((FileFT() + "\t0\t7\t").toUtf8())) << verifica.toStdString();
    const QJsonObject vista =
        QJsonDocument::fromJson(EseguiScriptDati("vista_ezdxf.py", {FileFT()})).object();
    // Each comparison adds 0 or 1, so the sum counts the entities that are both LINE and on the
    // model's layer.
    int lineeLette = 0;
    for (const QJsonValue& v : vista.value("entita").toArray())
        lineeLette += v.toObject().value("tipo").toString() == "LINE" &&
                      v.toObject().value("layer").toString() == "F_QUOTA1";
    EXPECT_EQ(lineeLette, 5);
}

// The layers take their colours when created (the scheme of the survey drawings may
// recolour them afterwards).
TEST_F(DisegnaTriangoliTest, LayerDelPassaggio) {
    DueTriangoli();
    double x = 0, y = 0;
    // The layers are named after "Terreno", the name shown for the model, not after QUOTA1. On
    // return x is 10, the square's greatest X, and y is 0, its least Y.
    DisegnaTriangoliModelli(false, 2000, 1, 0, 1.8, LineeInQuota, {"QUOTA1"}, {"Terreno"}, x, y);
    EXPECT_EQ(ColoreLayer("F_Terreno"), 255 << 8); // green
    EXPECT_EQ(ColoreLayer("NF_Terreno"), 0xFFFFFF);
    EXPECT_EQ(x, 10);
    EXPECT_EQ(y, 0);
    // Only the entities are cleared; the layer list is left as it is. The second call turns off
    // the layers by model and sets the text height to 0, so Falde appears and no number layer
    // does.
    StatoCAD.ListaEntita.clear();
    DisegnaTriangoliModelli(false, 2000, 0, 0, 0, LineeInQuota, {"QUOTA1"}, {"Terreno"}, x, y);
    EXPECT_EQ(ColoreLayer("Falde"), 255 << 8);
    EXPECT_EQ(ColoreLayer("Num_Falde"), -1);
}

TEST_F(DisegnaTriangoliTest, PolilineeChiuseAQuotaZeroSenzaNumeri) {
    DueTriangoli();
    Impostazioni({{"Entita", "3"}, {"Layer", "0"}});
    // The height of the numbers is in a section of its own; a height of 0 means that no numbers
    // are drawn.
    Impostazioni({{"NumHTesto", "0"}}, "TESTI-TRIANGOLI");
    EXPECT_EQ(DisegnaTriangoliStrati(255, 0, -2), 0);
    const auto teste = Entita('O');
    ASSERT_EQ(teste.size(), 2u);
    EXPECT_EQ(Entita('O', 'C').size(), 8u);
    for (const InfoEntita* o : teste)
        EXPECT_EQ(NomeLayer(o), "Falde");
    // This covers the 'C' entries as well as the heads: none keeps the elevations 10 to 13 of the
    // rows.
    for (const auto& e : StatoCAD.ListaEntita)
        EXPECT_EQ(e->Z1, 0);
    EXPECT_TRUE(Entita('T').empty());
    EXPECT_EQ(ColoreLayer("Num_Falde"), -1); // no number layer
    EXPECT_EQ(LineaPolilinea(), "1");
}

TEST_F(DisegnaTriangoliTest, VerticeSenzaQuotaNonDisegnato) {
    Posti({{"P1", 0, 0, 10, "P2", 10, 0, QuotaSconosciuta, "P3", 10, 10, 12, "QUOTA1"},
           {"P1", 0, 0, 10, "P3", 10, 10, 12, "P4", 0, 10, 13, "QUOTA1"}});
    EXPECT_EQ(DisegnaTriangoliStrati(255, 0, -2), 0);
    // The three sides left are those of the second triangle alone. Its number stays "2" because it
    // follows the row in the table, not the count of triangles drawn.
    EXPECT_EQ(Entita('L').size(), 3u);
    ASSERT_EQ(Entita('T').size(), 1u);
    EXPECT_EQ(Entita('T')[0]->Testo, "2");
}

TEST_F(DisegnaTriangoliTest, FileEsistenteAnnullaNonScrive) {
    DueTriangoli();
    QFile vecchio(FileFT());
    ASSERT_TRUE(vecchio.open(QIODevice::WriteOnly));
    vecchio.write("vecchio");
    vecchio.close();
    // The answer is queued before the call, because the question is asked while the drawing is
    // being saved. Cancel still returns 0: it gives up the file, not the drawing.
    Ui.Risposte.enqueue(IDCANCEL);
    EXPECT_EQ(DisegnaTriangoliStrati(255, 0, -2), 0);
    EXPECT_EQ(Testi(),
              QStringList{"Attenzione: Il dxf " + FileFT() + " esiste già! Sovrascriverlo?"});
    ASSERT_TRUE(vecchio.open(QIODevice::ReadOnly));
    EXPECT_EQ(vecchio.readAll(), "vecchio");
    EXPECT_EQ(Entita('L').size(), 5u); // the drawing stays in memory
}

TEST_F(DisegnaTriangoliTest, ModelloSconosciutoPrimaDiTutto) {
    DueTriangoli();
    Impostazioni({{"TuttiStrati", "1"}});
    // The first argument 9 asks for QUOTA9, while the fixture has three models. The result is 2
    // with nothing drawn; asking for 1 then draws QUOTA1 alone, although TuttiStrati is still on.
    EXPECT_EQ(DisegnaTriangoliStrati(9, 0, 0), 2);
    EXPECT_EQ(Testi().last(), "ATTENZIONE: Impossibile trovare lo strato/modello QUOTA9!");
    EXPECT_TRUE(StatoCAD.ListaEntita.empty());
    EXPECT_EQ(DisegnaTriangoliStrati(1, 0, 0), 0);
    EXPECT_EQ(Entita('L').size(), 5u);
}

// Sheet, "Affianca", two models a row: model 2 starts DistRighe right of model 1, model 3 at
// the left of row 2, DistRighe below the lowest side of row 1; titles DistRighe / 2 above.
TEST_F(DisegnaTriangoliTest, TavolaAffiancataInRighe) {
    // The triangles measure 20 x 30, 10 x 40 and 5 x 5 and lie far apart, so their places on the
    // sheet cannot come from their own coordinates. The second is the taller of row 1 and decides
    // where row 2 begins.
    Posti({{"A1", 100, 100, 1, "A2", 120, 100, 1, "A3", 120, 130, 1, "QUOTA1"},
           {"B1", 500, 500, 1, "B2", 510, 500, 1, "B3", 510, 540, 1, "QUOTA2"},
           {"C1", 0, 0, 1, "C2", 5, 0, 1, "C3", 5, 5, 1, "QUOTA3"}});
    ASSERT_EQ(CreaTabellaDaStruct("INFO", File(".vef")), 0);
    // Being static, it can be used by the lambda without a capture and stays valid after this
    // function returns.
    static ImpostazioniDisegnoTriangoli scelta;
    scelta.NuovoDisegno = 1;
    scelta.Gestione = 0;
    scelta.DistRighe = 10;
    scelta.NumRighe = 2;
    scelta.HTitolo = 1;
    // With the numbers off, the only texts in the drawing are the titles, so exactly three 'T'
    // entities are expected.
    scelta.NumHTesto = "0";
    scelta.ModelliTavola = {"QUOTA1", "QUOTA2", "QUOTA3"};
    ServiziRilievo.DialogoDisegnaTriangoli.Registra([](bool tavola) {
        EXPECT_TRUE(tavola);
        return std::optional<ImpostazioniDisegnoTriangoli>(scelta);
    });
    EXPECT_EQ(DisegnaTriangoliStrati(255, 1, -1), 0);
    // Finds the box of a layer's lines from both ends of each. The starting values of 1e300 and
    // -1e300 give way to the first end met; a layer without lines would leave them as they are.
    auto estremi = [](const QString& layer, double& minX, double& maxX, double& minY,
                      double& maxY) {
        minX = minY = 1e300, maxX = maxY = -1e300;
        for (const InfoEntita* l : Entita('L'))
            if (NomeLayer(l) == layer)
                for (auto [x, y] : {std::pair{l->X1, l->Y1}, {l->X2, l->Y2}}) {
                    minX = std::min(minX, x), maxX = std::max(maxX, x);
                    minY = std::min(minY, y), maxY = std::max(maxY, y);
                }
    };
    // Each array holds least X, greatest X, least Y and greatest Y, so [0] is the left edge and
    // [3] the top.
    double a[4], b[4], c[4];
    estremi("F_QUOTA1", a[0], a[1], a[2], a[3]);
    estremi("F_QUOTA2", b[0], b[1], b[2], b[3]);
    estremi("F_QUOTA3", c[0], c[1], c[2], c[3]);
    // With the sizes kept, model 1 covers X 10 to 30 and Y -30 to 0, and model 2 X 40 to 50 and Y
    // -40 to 0. Model 3 then has its top at -40 - 10 = -50.
    EXPECT_EQ(a[0], 10);        // first model at X = DistRighe
    EXPECT_EQ(a[3], 0);         // its top on Y = 0
    EXPECT_EQ(b[0], a[1] + 10); // model 2 DistRighe right of model 1
    EXPECT_EQ(b[3], 0);
    EXPECT_EQ(c[0], 10);                        // row 2 from the left
    EXPECT_EQ(c[3], std::min(a[2], b[2]) - 10); // DistRighe below row 1's lowest side
    const auto titoli = Entita('T');
    ASSERT_EQ(titoli.size(), 3u);
    for (const InfoEntita* t : titoli)
        EXPECT_EQ(NomeLayer(t), "TITOLI");
    EXPECT_EQ(titoli[0]->Testo, "QUOTA1");
    EXPECT_EQ(titoli[0]->X1, 10);
    EXPECT_EQ(titoli[0]->Y1, 5);
    EXPECT_NEAR(titoli[0]->Y2 - titoli[0]->Y1, 2, 1e-9); // 1 : 2000, 1 mm
    // Half of the distance 10 is 5, so the title of row 2 stands at -50 + 5 = -45.
    EXPECT_EQ(titoli[2]->Y1, c[3] + 5);
    EXPECT_TRUE(QFile::exists(StatoCAD.CartellaDisegni + "TAV_FTCAVA.dxf"));
}

TEST_F(DisegnaTriangoliTest, NumRigheSottoUnoValeUno) {
    FileIni(FileImpostazioniRilievo()).ScriviTesto("TAVOLATRIANGOLI", "NumRighe", "0");
    EXPECT_EQ(LeggiImpostazioniDisegnoTriangoli(true, false).NumRighe, 1);
    // The class is given 0 directly, past the reading of the settings, and must treat it as one
    // model a row too.
    AffiancaModelli affianca(10, 0);
    double x = 0, y = 0;
    affianca.Prossimo(x, y);
    EXPECT_EQ(x, 10);
    EXPECT_EQ(y, 0);
    // Tells the layout the greatest X and the lowest Y just drawn. As the row is already full, 40
    // is not used and the next Y is -20 - 10 = -30.
    affianca.Disegnato(40, -20);
    affianca.Prossimo(x, y);
    EXPECT_EQ(x, 10);  // a new row at once
    EXPECT_EQ(y, -30); // below the lowest side
}
