// The faces drawing: the band cutter against hand geometry and plan areas, each colouring's
// faces and layers, numbers and borders, the legends and titles of the sheet, the saved DXF
// read by ezdxf, and the refusals (missing classes, missing model, new drawing refused,
// overwrite cancelled).
#include "survey/base/VELServiziRichiesti.h"
#include "survey/dtm/VELDisegnaFacce.h"

#include "foundation/CADGlobali.h"
#include "platform/FileIni.h"
#include "platform/InterfacciaScriptata.h"
#include "support/Ezdxf.h"
#include "support/TabelleLavoro.h"
#include "survey/dtm/VELClassi.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>

#include <cmath>
#include <numbers>

namespace {

struct Faccia {
    double X[3], Y[3], Z[3];
    const char* Modello = "QUOTA1";
};

class DisegnaFacceTest : public TestConTabelleLavoro {
  protected:
    void SetUp() override {
        TestConTabelleLavoro::SetUp();
        IscriviLavoroInArchivio();
        StatoCAD.CartellaDisegni = CartellaProgramma + "Disegni/";
        ASSERT_TRUE(QDir().mkpath(StatoCAD.CartellaDisegni));
        PreparaVista(800, 600, 1);
        Modelli(3);
        Scelta = ImpostazioniDisegnoFacce{};
        Scelta.NuovoDisegno = 1;
        Scelta.NumHTesto = "0";
        Scelta.Bordo = false;
        ServiziRilievo.DialogoDisegnaFacce.Registra([](bool) {
            ScriviImpostazioniDisegnoFacce(false, Scelta);
            return std::optional<ImpostazioniDisegnoFacce>(Scelta);
        });
    }
    static void Facce(std::initializer_list<Faccia> facce) {
        Tabella t;
        ASSERT_TRUE(t.Apri(File(".vet")));
        int n = 0;
        for (const Faccia& f : facce) {
            const int r = t.Aggiungi();
            for (int v = 0; v < 3; ++v) {
                const QString s = QString(QChar('A' + v));
                t.ScriviTesto(r, "VERTICE_" + s, QStringLiteral("P%1").arg(++n));
                t.ScriviReale(r, "X" + s, f.X[v]);
                t.ScriviReale(r, "Y" + s, f.Y[v]);
                t.ScriviReale(r, "Z" + s, f.Z[v]);
            }
            t.ScriviTesto(r, "QUOTA", f.Modello);
        }
        ASSERT_TRUE(t.Chiudi());
    }
    static std::vector<const InfoEntita*> Entita(char tipo, char ruolo = 'E') {
        std::vector<const InfoEntita*> trovate;
        for (const auto& e : StatoCAD.ListaEntita)
            if (e->Tipo == tipo && e->Ruolo == ruolo)
                trovate.push_back(e.get());
        return trovate;
    }
    // The corners of each face, in order, as "x,y" texts.
    static std::vector<QStringList> AngoliFacce() {
        std::vector<QStringList> facce;
        for (const auto& e : StatoCAD.ListaEntita) {
            if (e->Tipo != 'F')
                continue;
            if (e->Ruolo == 'E')
                facce.emplace_back();
            else
                facce.back() << QStringLiteral("%1,%2").arg(e->X1).arg(e->Y1);
        }
        return facce;
    }
    static QString NomeLayer(const InfoEntita* e) {
        return StatoCAD.ListaLayer[size_t(e->Layer)]->Nome;
    }
    static int ColoreLayer(const QString& nome) {
        for (const auto& l : StatoCAD.ListaLayer)
            if (l->Nome == nome)
                return l->Colore;
        return -99;
    }
    static double Disegna(int colorazione, const QStringList& colonne, int c1 = 65280,
                          int c2 = 16777215, int c3 = 0, int c4 = 0, bool scomponi = true,
                          int unita = 2) {
        double x = 0, y = 0;
        DisegnaFacceModelli(2000, 1, colorazione, c1, c2, c3, c4, unita, false, scomponi, 0, 0,
                            colonne, colonne, false, x, y);
        return x;
    }
    // A triangle on (0,0), (10,0), (0,10) at the given elevations, in QUOTA1.
    static Faccia Triangolo(double za, double zb, double zc, const char* modello = "QUOTA1",
                            double dx = 0) {
        return {{dx, dx + 10, dx}, {0, 0, 10}, {za, zb, zc}, modello};
    }
    static QString FileFC() { return StatoCAD.CartellaDisegni + "FC_CAVA.dxf"; }

    static inline ImpostazioniDisegnoFacce Scelta;
};

// Twice the signed plan area of a polygon.
double AreaDoppia(const std::vector<PuntoFascia>& p) {
    double a = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        const PuntoFascia& u = p[i];
        const PuntoFascia& v = p[(i + 1) % p.size()];
        a += u.X * v.Y - v.X * u.Y;
    }
    return a;
}

QString TestoFascia(const std::vector<PuntoFascia>& fascia) {
    QStringList p;
    for (const PuntoFascia& f : fascia)
        p << QStringLiteral("%1,%2,%3").arg(f.X).arg(f.Y).arg(f.Z);
    return p.join(' ');
}

} // namespace

// The triangle 102, 107, 108 and the classes [100, 105], [105, 110]: a triangle from vertex
// 102 to the two crossings at 105, then a quadrilateral; both counter-clockwise, their plan
// areas 15 and 35 adding up to the triangle's 50.
TEST_F(DisegnaFacceTest, FasceDiUnTriangolo) {
    std::vector<PuntoFascia> f;
    TagliaTriangoloFascia(f, 0, 0, 102, 10, 0, 107, 0, 10, 108, 100, 105);
    EXPECT_EQ(TestoFascia(f), "0,5,105 0,0,102 6,0,105");
    EXPECT_NEAR(AreaDoppia(f) / 2, 15, 1e-9);
    TagliaTriangoloFascia(f, 0, 0, 102, 10, 0, 107, 0, 10, 108, 105, 110);
    EXPECT_EQ(TestoFascia(f), "0,10,108 0,5,105 6,0,105 10,0,107");
    EXPECT_NEAR(AreaDoppia(f) / 2, 35, 1e-9);
    // Inside one class: the triangle itself; touching a class at a vertex: one point.
    TagliaTriangoloFascia(f, 0, 0, 102, 10, 0, 107, 0, 10, 108, 100, 110);
    EXPECT_EQ(f.size(), 3u);
    EXPECT_NEAR(AreaDoppia(f) / 2, 50, 1e-9);
    TagliaTriangoloFascia(f, 0, 0, 102, 10, 0, 107, 0, 10, 108, 108, 120);
    EXPECT_EQ(f.size(), 1u);
}

// On a random TIN of a hundred triangles and ten classes over its range the bands cover the
// triangles exactly: their plan areas add up to the triangles' to 1e-9.
TEST_F(DisegnaFacceTest, LeFasceCopronoITriangoli) {
    QRandomGenerator caso(68);
    double triangoli = 0, fasce = 0;
    std::vector<PuntoFascia> f;
    for (int t = 0; t < 100; ++t) {
        double x[3], y[3], z[3];
        for (int v = 0; v < 3; ++v) {
            x[v] = caso.bounded(100.0);
            y[v] = caso.bounded(100.0);
            z[v] = 100 + caso.bounded(50.0);
        }
        const double area = std::abs((x[1] - x[0]) * (y[2] - y[0]) - (x[2] - x[0]) * (y[1] - y[0]));
        triangoli += area;
        for (int c = 0; c < 10; ++c) {
            TagliaTriangoloFascia(f, x[0], y[0], z[0], x[1], y[1], z[1], x[2], y[2], z[2],
                                  100 + 5 * c, 105 + 5 * c);
            if (f.size() >= 3) {
                EXPECT_GE(AreaDoppia(f), -1e-9); // counter-clockwise
                fasce += AreaDoppia(f);
            }
        }
    }
    EXPECT_NEAR(fasce / triangoli, 1, 1e-9);
}

// Colouring 0, all three models, a layer set per model: three layers "F_" + name in the single
// colour, one face per triangle.
TEST_F(DisegnaFacceTest, ColoreSingoloUnLayerPerModello) {
    Facce({Triangolo(1, 2, 3, "QUOTA1"), Triangolo(1, 2, 3, "QUOTA2", 20),
           Triangolo(1, 2, 3, "QUOTA3", 40), Triangolo(1, 2, 3, "QUOTA3", 60)});
    Scelta.Colori[ColoreUnico] = 255;
    EXPECT_EQ(DisegnaModelloFacce(255, 0, -1), 0);
    const auto facce = Entita('F');
    ASSERT_EQ(facce.size(), 4u);
    EXPECT_EQ(NomeLayer(facce[0]), "F_QUOTA1");
    EXPECT_EQ(NomeLayer(facce[1]), "F_QUOTA2");
    EXPECT_EQ(NomeLayer(facce[3]), "F_QUOTA3");
    for (const char* layer : {"F_QUOTA1", "F_QUOTA2", "F_QUOTA3"})
        EXPECT_EQ(ColoreLayer(layer), 255);
    for (const InfoEntita* f : facce) {
        EXPECT_EQ(f->Colore, ColoreDaLayer);
        EXPECT_EQ(f->TipoLinea, -2); // filled
        EXPECT_EQ(f->Stato, '*');
    }
    EXPECT_EQ(Entita('F', 'C').size(), 12u);
    EXPECT_TRUE(QFile::exists(FileFC()));
}

// Colouring 6: the palette by the model's position in the pass.
TEST_F(DisegnaFacceTest, ColoreCasualePerPosizione) {
    Facce({Triangolo(1, 2, 3, "QUOTA1"), Triangolo(1, 2, 3, "QUOTA2", 20),
           Triangolo(1, 2, 3, "QUOTA3", 40)});
    Disegna(FacceColoreCasuale, {"QUOTA1", "QUOTA2", "QUOTA3"});
    const auto facce = Entita('F');
    ASSERT_EQ(facce.size(), 3u);
    EXPECT_EQ(facce[0]->Colore, 255);
    EXPECT_EQ(facce[1]->Colore, 65535);
    EXPECT_EQ(facce[2]->Colore, 65280);
    EXPECT_EQ(ColoreLayer("F_QUOTA2"), 65535);
    StatoCAD.ListaEntita.clear();
    Disegna(FacceColoreCasuale, {"QUOTA3"}); // alone in its pass, as the sheet draws it
    EXPECT_EQ(Entita('F')[0]->Colore, 255);
}

// Colouring 1, green to white over the mean elevations 100, 105, 110: the middle face takes
// the colour halfway; all at one mean, the minimum colour.
TEST_F(DisegnaFacceTest, AnalisiOrografica) {
    Facce({Triangolo(100, 100, 100), Triangolo(105, 105, 105, "QUOTA1", 20),
           Triangolo(110, 110, 110, "QUOTA1", 40)});
    Disegna(FacceOrografia, {"QUOTA1"});
    const auto facce = Entita('F');
    ASSERT_EQ(facce.size(), 3u);
    EXPECT_EQ(facce[0]->Colore, 65280);
    EXPECT_EQ(facce[1]->Colore, 8454016);
    EXPECT_EQ(facce[2]->Colore, 16777215);
    EXPECT_EQ(ColoreLayer("F_QUOTA1"), 65280);
    Ricomincia();
    StatoCAD.ListaEntita.clear();
    Facce({Triangolo(100, 101, 102), Triangolo(101, 101, 101, "QUOTA1", 20)});
    Disegna(FacceOrografia, {"QUOTA1"});
    for (const InfoEntita* f : Entita('F'))
        EXPECT_EQ(f->Colore, 65280);
}

// Colouring 5: a face descending towards the East takes exactly the East colour.
TEST_F(DisegnaFacceTest, EsposizioneEst) {
    Facce({Triangolo(100, 90, 100)});
    Disegna(FacceEsposizioni, {"QUOTA1"}, 16776960, 65280, 255, 65535);
    ASSERT_EQ(Entita('F').size(), 1u);
    EXPECT_EQ(Entita('F')[0]->Colore, 65280);
    EXPECT_TRUE(Testi().isEmpty());
}

// Colouring 2: the two bands on the layers of their classes, by layer; with "Scomponi" the
// quadrilateral becomes two faces, without it one face of four sides.
TEST_F(DisegnaFacceTest, ClassiDiQuotaInFasce) {
    Facce({Triangolo(102, 107, 108)});
    ScriviClassiProva(CreaNomeFileClassi(1, 1), {{100, 105, 65535}, {105, 110, 255}});
    Disegna(FacceClassiQuota, {"QUOTA1"}, 0, 0, 0, 0, false);
    std::vector<QStringList> angoli = AngoliFacce();
    ASSERT_EQ(angoli.size(), 4u); // and the legend's two boxes
    EXPECT_EQ(angoli[0], (QStringList{"0,5", "0,0", "6,0"}));
    EXPECT_EQ(angoli[1], (QStringList{"0,10", "0,5", "6,0", "10,0"}));
    const auto facce = Entita('F');
    EXPECT_EQ(NomeLayer(facce[0]), "65535");
    EXPECT_EQ(NomeLayer(facce[1]), "255");
    EXPECT_EQ(ColoreLayer("65535"), 65535);
    EXPECT_EQ(ColoreLayer("255"), 255);
    for (const InfoEntita* f : facce) {
        EXPECT_EQ(f->Colore, ColoreDaLayer);
        EXPECT_EQ(f->Fattore, TipoLineaDaLayer);
    }
    StatoCAD.ListaEntita.clear();
    Disegna(FacceClassiQuota, {"QUOTA1"}, 0, 0, 0, 0, true);
    angoli = AngoliFacce();
    ASSERT_EQ(angoli.size(), 5u);
    EXPECT_EQ(angoli[1], (QStringList{"0,10", "0,5", "6,0"}));
    EXPECT_EQ(angoli[2], (QStringList{"0,10", "6,0", "10,0"}));
}

// A class colouring without its table draws nothing.
TEST_F(DisegnaFacceTest, ClassiMancanti) {
    Facce({Triangolo(102, 107, 108)});
    for (int colorazione : {FacceClassiQuota, FacceClassiPendenza}) {
        Ui.Messaggi.clear();
        const double x = Disegna(colorazione, {"QUOTA1"});
        EXPECT_EQ(x, 0);
        EXPECT_EQ(Testi(), QStringList{"ATTENZIONE: E' necessario impostare le classi!"});
        EXPECT_TRUE(StatoCAD.ListaEntita.empty());
    }
}

// Colouring 4 with the slope unit "Gradi Sessagesimali": a 45 degree face is classified as
// 45; a slope in no class goes to layer "-1", white; the first class in physical order wins
// on a shared bound.
TEST_F(DisegnaFacceTest, ClassiDiPendenza) {
    Facce({{{0, 10, 0}, {0, 0, 10}, {100, 110, 100}},                           // 45 degrees
           {{20, 30, 20}, {0, 0, 10}, {100, 100, 100}},                         // flat
           {{40, 50, 40}, {0, 0, 10}, {100, 100 + 10 * std::sqrt(3.0), 100}}}); // 60
    ScriviClassiProva(CreaNomeFileClassi(2, 0), {{40, 45, 65535}, {45, 50, 255}, {0, 1, 65280}});
    Disegna(FacceClassiPendenza, {"QUOTA1"}, 0, 0, 0, 0, true, 5);
    const auto facce = Entita('F');
    ASSERT_EQ(facce.size(), 6u); // and the legend's three boxes
    EXPECT_EQ(NomeLayer(facce[0]), "65535");
    EXPECT_EQ(NomeLayer(facce[1]), "65280");
    EXPECT_EQ(NomeLayer(facce[2]), "-1");
    EXPECT_EQ(ColoreLayer("-1"), 16777215);
    // A legend of the slope classes under the faces, once.
    int legende = 0;
    for (const auto& l : StatoCAD.ListaLayer)
        legende += l->Nome == "LEGENDA";
    EXPECT_EQ(legende, 1);
}

TEST_F(DisegnaFacceTest, NumeriEBordi) {
    Facce({Triangolo(1, 2, 3), Triangolo(1, 2, QuotaSconosciuta, "QUOTA1", 20),
           Triangolo(1, 2, 3, "QUOTA1", 40)});
    double x = 0, y = 0;
    DisegnaFacceModelli(2000, 0, FacceColoreSingolo, 255, 0, 0, 0, 2, true, true, 1.8, 0,
                        {"QUOTA1"}, {"QUOTA1"}, false, x, y);
    EXPECT_EQ(Entita('F').size(), 2u); // the unknown elevation is skipped
    const auto bordi = Entita('O');
    ASSERT_EQ(bordi.size(), 2u);
    EXPECT_EQ(NomeLayer(bordi[0]), "Bordo");
    EXPECT_EQ(Entita('O', 'C')[0]->Colore, 4342338);
    const auto numeri = Entita('T');
    ASSERT_EQ(numeri.size(), 2u);
    EXPECT_EQ(numeri[0]->Testo, "1");
    EXPECT_EQ(numeri[1]->Testo, "3"); // the record number
    EXPECT_EQ(NomeLayer(numeri[0]), "NUM_FALDE");
    EXPECT_NEAR(numeri[0]->Y2 - numeri[0]->Y1, 3.6, 1e-9);
    EXPECT_NEAR(numeri[0]->X1, 10.0 / 3 - 1.8, 1e-9);
    EXPECT_EQ(x, 50);
    EXPECT_EQ(y, 0);
    // Number height 0: no numbers, no number layer.
    StatoCAD.ListaEntita.clear();
    StatoCAD.ListaLayer.resize(1);
    DisegnaFacceModelli(2000, 0, FacceColoreSingolo, 255, 0, 0, 0, 2, false, true, 0, 0, {"QUOTA1"},
                        {"QUOTA1"}, false, x, y);
    EXPECT_TRUE(Entita('T').empty());
    EXPECT_EQ(ColoreLayer("NUM_FALDE"), -99);
}

TEST_F(DisegnaFacceTest, ModelloMancante) {
    Facce({Triangolo(1, 2, 3)});
    Scelta.TuttiStrati = 1;
    Scelta.UltimoStrato = "NESSUNO";
    EXPECT_EQ(DisegnaModelloFacce(255, 0, -1), 2);
    EXPECT_EQ(Testi().last(), "ATTENZIONE: Impossibile trovare lo strato/modello NESSUNO!");
    EXPECT_TRUE(StatoCAD.ListaEntita.empty());
    EXPECT_FALSE(QFile::exists(FileFC()));
}

TEST_F(DisegnaFacceTest, NuovoDisegnoRifiutato) {
    Facce({Triangolo(1, 2, 3)});
    Scelta.NuovoDisegno = 0;
    StatoCAD.DisegnoModificato = true;
    Ui.Risposte.enqueue(IDCANCEL);
    EXPECT_EQ(DisegnaModelloFacce(255, 0, -1), 3);
    EXPECT_TRUE(Entita('F').empty());
    ServiziRilievo.DialogoDisegnaFacce.Registra([](bool) {
        ScriviImpostazioniDisegnoFacce(true, Scelta);
        return std::optional<ImpostazioniDisegnoFacce>(Scelta);
    });
    Ui.Risposte.enqueue(IDCANCEL);
    EXPECT_EQ(DisegnaModelloFacce(255, 1, -1), 2);
}

TEST_F(DisegnaFacceTest, SovrascritturaAnnullata) {
    Facce({Triangolo(1, 2, 3)});
    QFile vecchio(FileFC());
    ASSERT_TRUE(vecchio.open(QIODevice::WriteOnly));
    vecchio.write("vecchio");
    vecchio.close();
    Ui.Risposte.enqueue(IDCANCEL);
    EXPECT_EQ(DisegnaModelloFacce(255, 0, -1), 1);
    ASSERT_TRUE(vecchio.open(QIODevice::ReadOnly));
    EXPECT_EQ(vecchio.readAll(), "vecchio");
    EXPECT_EQ(Entita('F').size(), 1u); // the drawing stays in memory
}

// FC_<job>.dxf with elevation classes split into triangles: one 3DFACE per face drawn.
TEST_F(DisegnaFacceTest, DxfDelleFasce) {
    Facce({Triangolo(102, 107, 108), Triangolo(100, 109, 104, "QUOTA1", 20)});
    ScriviClassiProva(CreaNomeFileClassi(1, 1), {{100, 105, 65535}, {105, 110, 255}});
    Scelta.Colorazione = FacceClassiQuota;
    Scelta.TuttiStrati = 1;
    Scelta.UltimoStrato = "QUOTA1";
    EXPECT_EQ(DisegnaModelloFacce(255, 0, -1), 0);
    const size_t facce = Entita('F').size();
    EXPECT_GE(facce, 7u); // four bands with the legend's two boxes
    ASSERT_TRUE(QFile::exists(FileFC()));
    if (!EzdxfPresente())
        GTEST_SKIP() << "python3-ezdxf non installato";
    const QByteArray verifica = EseguiScriptDati("valida_dxf.py", {FileFC()});
    EXPECT_TRUE(verifica.startsWith((FileFC() + "\t0\t").toUtf8())) << verifica.toStdString();
    const QJsonObject vista =
        QJsonDocument::fromJson(EseguiScriptDati("vista_ezdxf.py", {FileFC()})).object();
    size_t lette = 0;
    for (const QJsonValue& v : vista.value("entita").toArray())
        lette += v.toObject().value("tipo").toString() == "3DFACE";
    EXPECT_EQ(lette, facce);
}

// Sheet, side by side, elevation classes, two models: each its legend (index 1 for the
// reference model QUOTA1, 2 for QUOTA2) 10 left and 10 below its faces, and its title on
// "TITOLI" DistRighe / 2 above its row.
TEST_F(DisegnaFacceTest, TavolaAffiancataConLegende) {
    Facce({Triangolo(101, 102, 104), Triangolo(101, 103, 104, "QUOTA2", 500)});
    ScriviClassiProva(CreaNomeFileClassi(1, 1), {{100, 105, 65535}});
    ScriviClassiProva(CreaNomeFileClassi(1, 2), {{100, 102, 255}, {102, 105, 65280}});
    ASSERT_EQ(CreaTabellaDaStruct("INFO", File(".vef")), 0);
    Scelta.Colorazione = FacceClassiQuota;
    Scelta.Gestione = 0;
    Scelta.DistRighe = 20;
    Scelta.NumRighe = 5;
    Scelta.HTitolo = 1;
    Scelta.ModelliTavola = {"QUOTA1", "QUOTA2"};
    ServiziRilievo.DialogoDisegnaFacce.Registra([](bool tavola) {
        EXPECT_TRUE(tavola);
        ScriviImpostazioniDisegnoFacce(true, Scelta);
        return std::optional<ImpostazioniDisegnoFacce>(Scelta);
    });
    EXPECT_EQ(DisegnaModelloFacce(255, 1, -1), 0);
    // Faces: model 1 from X = 20, its top on Y = 0; model 2 DistRighe right of model 1.
    double xLegenda[2] = {0, 0}, yLegenda[2] = {0, 0};
    int n = 0;
    for (const auto& e : StatoCAD.ListaEntita)
        if (e->Tipo == 'T' && NomeLayer(e.get()) == "LEGENDA" && n < 2 && e->Testo == "Legenda") {
            xLegenda[n] = e->X1;
            yLegenda[n] = e->Y1;
            ++n;
        }
    ASSERT_EQ(n, 2);
    const double h = 2000 * 1.8 / 1000;
    // The legend's title lies at (X0 - 10 + 2h, lowest - 10 - 2h - 1.5h).
    EXPECT_NEAR(xLegenda[0], 20 - 10 + 2 * h, 1e-9);
    EXPECT_NEAR(yLegenda[0], -10 - 10 - 3.5 * h, 1e-9);
    EXPECT_NEAR(xLegenda[1], 20 + 10 + 20 - 10 + 2 * h, 1e-9);
    const auto titoli = Entita('T');
    QStringList testiTitoli;
    for (const InfoEntita* t : titoli)
        if (NomeLayer(t) == "TITOLI") {
            testiTitoli << t->Testo;
            EXPECT_EQ(t->Y1, 10); // DistRighe / 2 above the row's top
            EXPECT_NEAR(t->Y2 - t->Y1, 2, 1e-9);
        }
    EXPECT_EQ(testiTitoli, (QStringList{"QUOTA1", "QUOTA2"}));
    // Each legend shows its own table: one box for the base model, two for the other.
    QStringList layerFacce;
    for (const InfoEntita* f : Entita('F'))
        layerFacce << NomeLayer(f);
    EXPECT_TRUE(layerFacce.contains("255"));
    EXPECT_TRUE(layerFacce.contains("65280"));
    EXPECT_TRUE(QFile::exists(StatoCAD.CartellaDisegni + "TAV_FC_CAVA.dxf"));
}

TEST_F(DisegnaFacceTest, IntervalliDeiModelli) {
    Facce({Triangolo(100, 110, 120), Triangolo(50, 50, 50, "QUOTA2", -5),
           Triangolo(1, 2, QuotaSconosciuta, "QUOTA2", -50)});
    IntervalliFacce i = CalcolaIntervalliFacce({"QUOTA1", "QUOTA2"}, 0);
    EXPECT_EQ(i.QuotaMin, 50);
    EXPECT_EQ(i.QuotaMax, 120);
    EXPECT_EQ(i.MinX, -5);
    EXPECT_EQ(i.PendenzaMin, 0);
    i = CalcolaIntervalliFacce({"QUOTA1", "QUOTA2"}, 1); // the reference model alone
    EXPECT_EQ(i.QuotaMin, 100);
    i = CalcolaIntervalliFacce({"QUOTA1", "QUOTA2"}, 2); // without it
    EXPECT_EQ(i.QuotaMax, 50);
    i = CalcolaIntervalliFacce({"QUOTA3"}, 0);
    EXPECT_EQ(i.QuotaMax, 0);
}

// Sheet: a ticked model that is gone stops the sheet with its message; the models drawn
// before it stay and nothing is saved.
TEST_F(DisegnaFacceTest, TavolaConModelloMancante) {
    Facce({Triangolo(1, 2, 3)});
    Scelta.ModelliTavola = {"QUOTA1", "SPARITO"};
    ServiziRilievo.DialogoDisegnaFacce.Registra([](bool) {
        ScriviImpostazioniDisegnoFacce(true, Scelta);
        return std::optional<ImpostazioniDisegnoFacce>(Scelta);
    });
    EXPECT_EQ(DisegnaModelloFacce(255, 1, -1), 2);
    EXPECT_EQ(Testi().last(), "ATTENZIONE: Impossibile trovare lo strato/modello SPARITO!");
    EXPECT_EQ(Entita('F').size(), 1u);
    EXPECT_FALSE(QFile::exists(StatoCAD.CartellaDisegni + "TAV_FC_CAVA.dxf"));
}

// The sheet's title of a model with a display name is its label, found by its column in the
// model-info table.
TEST_F(DisegnaFacceTest, TitoloDalleInformazioniDelModello) {
    Facce({Triangolo(1, 2, 3)});
    ASSERT_TRUE(ScriviNomeModello("CAVA", "Terreno", "QUOTA1"));
    ASSERT_EQ(CreaTabellaDaStruct("INFO", File(".vef")), 0);
    {
        Tabella info;
        ASSERT_TRUE(info.Apri(File(".vef")));
        const int r = info.Aggiungi();
        info.ScriviTesto(r, "CAMPO", "QUOTA1");
        info.ScriviTesto(r, "DESCR", "rilievo");
        ASSERT_TRUE(info.Chiudi());
    }
    Scelta.ModelliTavola = {"Terreno"};
    ServiziRilievo.DialogoDisegnaFacce.Registra([](bool) {
        ScriviImpostazioniDisegnoFacce(true, Scelta);
        return std::optional<ImpostazioniDisegnoFacce>(Scelta);
    });
    EXPECT_EQ(DisegnaModelloFacce(255, 1, -1), 0);
    QStringList titoli;
    for (const InfoEntita* t : Entita('T'))
        if (NomeLayer(t) == "TITOLI")
            titoli << t->Testo;
    EXPECT_EQ(titoli, QStringList{"Terreno  rilievo"});
}
