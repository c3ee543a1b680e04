// The digital model drawing: a 10 x 10 m plane of two triangles resampled at step 1 (top
// faces on the plane, walls down to the base, the ring of base faces), the triangular split,
// the exaggeration, layers per model, the sheet's layout and titles, the refusals, Esc, and
// the node search against its plain scan on a jittered terrain.
#include "survey/base/VELServiziRichiesti.h"
#include "survey/dtm/VELDisegnaModelloDigitale.h"

#include "foundation/CADGlobali.h"
#include "platform/FileIni.h"
#include "platform/InterfacciaScriptata.h"
#include "support/Ezdxf.h"
#include "support/TabelleLavoro.h"
#include "survey/jobs/VELControlloTriangoli.h"
#include "survey/jobs/VELModelli.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QSet>

#include <array>
#include <cmath>
#include <map>

namespace {

struct FacciaLetta {
    QString Layer;
    std::vector<std::array<double, 3>> V;
    double CentroX() const {
        double s = 0;
        for (const auto& v : V)
            s += v[0];
        return s / double(V.size());
    }
    double CentroY() const {
        double s = 0;
        for (const auto& v : V)
            s += v[1];
        return s / double(V.size());
    }
    double Area() const {
        double a = 0;
        for (size_t i = 0; i < V.size(); ++i)
            a += V[i][0] * V[(i + 1) % V.size()][1] - V[(i + 1) % V.size()][0] * V[i][1];
        return std::abs(a) / 2;
    }
};

class ModelloDigitaleTest : public TestConTabelleLavoro {
  protected:
    void SetUp() override {
        TestConTabelleLavoro::SetUp();
        IscriviLavoroInArchivio();
        StatoCAD.CartellaDisegni = CartellaProgramma + "Disegni/";
        ASSERT_TRUE(QDir().mkpath(StatoCAD.CartellaDisegni));
        ASSERT_EQ(CreaTabellaDaStruct("INFO", File(".vef")), 0);
        PreparaVista(800, 600, 1);
        Modelli(3);
        Scelta = ImpostazioniModelloDigitale{};
        Scelta.QBase = "100";
        Scelta.Passo = "1";
        Scelta.TipoFacce = 1;
        Scelta.NuovoDisegno = 1;
        Scelta.Modelli = {"QUOTA1"};
        ServiziRilievo.DialogoModelloDigitale.Registra([](bool tavola) {
            ScriviImpostazioniModelloDigitale(tavola, Scelta);
            return std::optional<ImpostazioniModelloDigitale>(Scelta);
        });
    }
    // The square 0..10 x 0..10 of two triangles on z = 100 + 0.1 x (+ `alzata` per model).
    static void Quadrato() {
        Punti({{"P1", 0, 0, {100, 110, 120}},
               {"P2", 10, 0, {101, 111, 121}},
               {"P3", 10, 10, {101, 111, 121}},
               {"P4", 0, 10, {100, 110, 120}}});
        Triangoli({{"P1", "P2", "P3"}, {"P1", "P3", "P4"}});
    }
    static void SecondoModello(const char* modello) {
        Triangoli({{"P1", "P2", "P3", modello}, {"P1", "P3", "P4", modello}});
    }
    static std::vector<FacciaLetta> Facce() {
        std::vector<FacciaLetta> facce;
        for (const auto& e : StatoCAD.ListaEntita) {
            if (e->Tipo != 'F')
                continue;
            if (e->Ruolo == 'E')
                facce.push_back({StatoCAD.ListaLayer[size_t(e->Layer)]->Nome, {}});
            else
                facce.back().V.push_back({e->X1, e->Y1, e->Z1});
        }
        return facce;
    }
    static std::map<QString, int> Conta(const std::vector<FacciaLetta>& facce) {
        std::map<QString, int> n;
        for (const FacciaLetta& f : facce)
            ++n[f.Layer];
        return n;
    }
    static QString FileGR() { return StatoCAD.CartellaDisegni + "GR_CAVA.dxf"; }
    static QString FileTmp() { return StatoCAD.CartellaTemporanea + "ModDig.tmp"; }

    static inline ImpostazioniModelloDigitale Scelta;
};

QString Cella(double x, double y) {
    return QStringLiteral("%1,%2").arg(std::lround(x * 10)).arg(std::lround(y * 10));
}

} // namespace

// Square faces at step 1 from the grid's corner (-1.2, -0.2): 81 top faces over the 9 x 9
// complete cells, on the plane; a wall of 9 faces on each side from the surface down to 100;
// base faces over the one-cell ring and the leading row south of it, never under the top.
TEST_F(ModelloDigitaleTest, FacceQuadrate) {
    Quadrato();
    double x = 0, y = 0;
    ASSERT_EQ(DisegnaModelloDigitaleStrati(false, 0, 1, 1, 100, 1, {"QUOTA1"}, {"QUOTA1"}, x, y),
              0);
    const std::vector<FacciaLetta> facce = Facce();
    const std::map<QString, int> conta = Conta(facce);
    EXPECT_EQ(conta, (std::map<QString, int>{
                         {"FA", 81}, {"FB", 51}, {"FE", 9}, {"FN", 9}, {"FO", 9}, {"FS", 9}}));
    double area = 0;
    QSet<QString> alte, basse;
    for (const FacciaLetta& f : facce) {
        ASSERT_EQ(f.V.size(), 4u);
        if (f.Layer == "FA") {
            area += f.Area();
            alte.insert(Cella(f.CentroX(), f.CentroY()));
            for (const auto& v : f.V)
                EXPECT_NEAR(v[2], 100 + 0.1 * v[0], 1e-9);
        } else if (f.Layer == "FB") {
            basse.insert(Cella(f.CentroX(), f.CentroY()));
            for (const auto& v : f.V)
                EXPECT_EQ(v[2], 100);
        } else {
            int aBase = 0;
            for (const auto& v : f.V)
                aBase += v[2] == 100;
            EXPECT_EQ(aBase, 2) << f.Layer.toStdString();
        }
    }
    EXPECT_NEAR(area, 81, 1e-9);
    // Cell (c, r) has its centre at (c + 0.3, r + 0.3); the patch is c, r = 1 .. 9.
    QSet<QString> attese;
    for (int c = 0; c <= 10; ++c)
        for (int r = -1; r <= 10; ++r)
            if (r == -1 || c == 0 || c == 10 || r == 0 || r == 10)
                attese.insert(Cella(c + 0.3, r + 0.3));
    EXPECT_EQ(basse, attese);
    EXPECT_EQ(basse.size(), 51);
    EXPECT_FALSE(basse.intersects(alte));
    EXPECT_NEAR(x, 10.8, 1e-9);
    EXPECT_NEAR(y, -1.2, 1e-9);
    EXPECT_FALSE(QFile::exists(FileTmp()));
}

// Triangular top faces: each cell split along P1-P3 as the quadrilateral faces split; the
// walls and the base stay four-cornered. Exaggeration 2 about 100 doubles every height above
// the base and leaves the walls' feet on it.
TEST_F(ModelloDigitaleTest, TriangoliEAmplificazione) {
    Quadrato();
    double x = 0, y = 0;
    ASSERT_EQ(DisegnaModelloDigitaleStrati(false, 0, 0, 2, 100, 1, {"QUOTA1"}, {"QUOTA1"}, x, y),
              0);
    const std::vector<FacciaLetta> facce = Facce();
    EXPECT_EQ(Conta(facce)["FA"], 162);
    bool trovato = false;
    for (const FacciaLetta& f : facce) {
        EXPECT_EQ(f.V.size(), f.Layer == "FA" ? 3u : 4u);
        for (const auto& v : f.V) {
            if (f.Layer == "FA") {
                EXPECT_NEAR(v[2], 100 + 0.2 * v[0], 1e-9);
                if (std::abs(v[0] - 3.8) < 1e-9) {
                    EXPECT_NEAR(v[2], 100.76, 1e-9);
                    trovato = true;
                }
            } else if (f.Layer == "FB") {
                EXPECT_EQ(v[2], 100);
            }
        }
    }
    EXPECT_TRUE(trovato);
    // The first triangle of a cell is (P1, P2, P3): P1 at its south-east corner.
    const FacciaLetta& prima = *std::find_if(facce.begin(), facce.end(),
                                             [](const FacciaLetta& f) { return f.Layer == "FA"; });
    EXPECT_GT(prima.V[0][0], prima.V[2][0]);
    EXPECT_LT(prima.V[0][1], prima.V[1][1]);
}

// Two models with long display names, a layer set each: the names are kept whole.
TEST_F(ModelloDigitaleTest, LayerPerModello) {
    Quadrato();
    SecondoModello("QUOTA2");
    ASSERT_TRUE(ScriviNomeModello("CAVA", "Terreno naturale rilievo A", "QUOTA1"));
    ASSERT_TRUE(ScriviNomeModello("CAVA", "Terreno naturale rilievo B", "QUOTA2"));
    Scelta.TipoLayer = 1;
    Scelta.Modelli = {"Terreno naturale rilievo A", "Terreno naturale rilievo B"};
    EXPECT_EQ(DisegnaModelloDigitale(255, 0), 0);
    const std::map<QString, int> conta = Conta(Facce());
    for (const char* modello : {"A", "B"}) {
        const QString nome = QStringLiteral("_Terreno naturale rilievo ") + modello;
        EXPECT_EQ(conta.at("FA" + nome), 81);
        EXPECT_EQ(conta.at("FB" + nome), 51);
        for (const char* muro : {"FN", "FS", "FO", "FE"})
            EXPECT_EQ(conta.at(muro + nome), 9);
    }
    EXPECT_EQ(conta.size(), 12u);
    ASSERT_TRUE(QFile::exists(FileGR()));
    if (!EzdxfPresente())
        GTEST_SKIP() << "python3-ezdxf non installato";
    const QByteArray verifica = EseguiScriptDati("valida_dxf.py", {FileGR()});
    EXPECT_TRUE(verifica.startsWith((FileGR() + "\t0\t").toUtf8())) << verifica.toStdString();
}

// Parameters and choices refused before the drawing changes, each with its message.
TEST_F(ModelloDigitaleTest, Rifiuti) {
    Quadrato();
    struct Caso {
        QString QBase, Passo, Deforma;
        QStringList Modelli;
        int Esito;
        const char* Messaggio;
    };
    const Caso casi[] = {
        {"100",
         "0",
         "1",
         {"QUOTA1"},
         4,
         "Attenzione: il passo della griglia deve essere maggiore di zero"},
        {"100",
         "-2",
         "1",
         {"QUOTA1"},
         4,
         "Attenzione: il passo della griglia deve essere maggiore di zero"},
        {"100", "x", "1", {"QUOTA1"}, 4, "Attenzione: il passo della griglia non è corretto"},
        {"100",
         "0.000001",
         "1",
         {"QUOTA1"},
         4,
         "Attenzione: il passo della griglia è troppo piccolo per l'estensione del lavoro"},
        {"a", "1", "1", {"QUOTA1"}, 4, "Attenzione: la quota base di riferimento non è corretta"},
        {"100", "1", "z", {"QUOTA1"}, 4, "Attenzione: la deformazione non è corretta"},
        {"100", "1", "1", {}, 2, "ATTENZIONE: Nessuno strato/modello selezionato!"},
        {"100",
         "1",
         "1",
         {"SPARITO"},
         3,
         "ATTENZIONE: Impossibile trovare lo strato/modello SPARITO!"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.Messaggio);
        Ui.Messaggi.clear();
        Scelta.QBase = c.QBase, Scelta.Passo = c.Passo, Scelta.Deforma = c.Deforma;
        Scelta.Modelli = c.Modelli;
        Scelta.NuovoDisegno = 0; // a new drawing would be asked for if the run went that far
        EXPECT_EQ(DisegnaModelloDigitale(255, 0), c.Esito);
        EXPECT_EQ(Testi().last(), QString::fromUtf8(c.Messaggio));
        EXPECT_TRUE(StatoCAD.ListaEntita.empty());
        EXPECT_FALSE(QFile::exists(FileGR()));
    }
}

// The silent run reads the stored step, 0 by default: refused, nothing drawn or saved.
TEST_F(ModelloDigitaleTest, PassoZeroSenzaDialogo) {
    Quadrato();
    QFile::remove(FileImpostazioniRilievo());
    EXPECT_EQ(DisegnaModelloDigitale(1, 0), 4);
    EXPECT_EQ(Testi().last(), "Attenzione: il passo della griglia deve essere maggiore di zero");
    EXPECT_TRUE(StatoCAD.ListaEntita.empty());
    EXPECT_FALSE(QFile::exists(FileGR()));
}

// A drawing reads the job's triangles from its work copy: the job's table keeps its bytes
// even though its areas were never computed, and the copy is gone afterwards.
TEST_F(ModelloDigitaleTest, TabellaDelLavoroIntatta) {
    Quadrato();
    const QByteArray prima = ContenutoFile(File(".vet"));
    EXPECT_EQ(DisegnaModelloDigitale(255, 0), 0);
    EXPECT_EQ(Conta(Facce())["FA"], 81);
    EXPECT_EQ(ContenutoFile(File(".vet")), prima);
    EXPECT_FALSE(QFile::exists(FileTmp()));
    EXPECT_TRUE(QFile::exists(FileGR()));
}

// Missing tables stop the worker with their message; nothing is saved and no copy stays.
TEST_F(ModelloDigitaleTest, TabelleMancanti) {
    const struct {
        const char* Estensione;
        int Esito;
        const char* Messaggio;
    } casi[] = {{".vew", 5, "Impossibile accedere al lavoro"},
                {".vet", 6, "Attenzione: impossibile accedere ai triangoli del lavoro"}};
    for (const auto& c : casi) {
        SCOPED_TRACE(c.Estensione);
        Ricomincia();
        Quadrato();
        ASSERT_TRUE(QFile::remove(File(c.Estensione)));
        double x = 0, y = 0;
        EXPECT_EQ(
            DisegnaModelloDigitaleStrati(false, 0, 1, 1, 100, 1, {"QUOTA1"}, {"QUOTA1"}, x, y),
            c.Esito);
        EXPECT_EQ(Testi().last(), c.Messaggio);
        EXPECT_EQ(x, 0);
        if (c.Esito == 6) {
            EXPECT_EQ(DisegnaModelloDigitale(255, 0), 6);
        }
        EXPECT_FALSE(QFile::exists(FileGR()));
        EXPECT_FALSE(QFile::exists(FileTmp()));
    }
}

// Esc between column steps, confirmed: the faces drawn so far stay, nothing is saved, the
// work copy is removed.
TEST_F(ModelloDigitaleTest, InterrottoConEsc) {
    Quadrato();
    // Areas already computed: the check of the work copy, which polls Esc too, is skipped.
    {
        Tabella t;
        ASSERT_TRUE(t.Apri(File(".vet")));
        QStringList errori;
        ASSERT_EQ(ControllaTriangoli("CAVA", t, false, errori), 0);
        ASSERT_TRUE(t.Chiudi());
    }
    for (int i = 0; i < 5; ++i)
        Ui.TastiEsc.enqueue(false);
    Ui.TastiEsc.enqueue(true);
    Ui.Risposte.enqueue(IDYES);
    EXPECT_EQ(DisegnaModelloDigitale(255, 0), 255);
    const int fatte = Conta(Facce())["FA"];
    EXPECT_GT(fatte, 0);
    EXPECT_LT(fatte, 81);
    EXPECT_FALSE(QFile::exists(FileGR()));
    EXPECT_FALSE(QFile::exists(FileTmp()));
    EXPECT_FALSE(Ui.FinestraAttesa.has_value());
}

// Esc in the check of the work copy's areas, confirmed: the triangles not reached would pass
// for triangles without area, so nothing is drawn or saved.
TEST_F(ModelloDigitaleTest, InterrottoNelControlloDelleAree) {
    Quadrato();
    Ui.TastiEsc.enqueue(false); // the check forgets an Esc typed before it starts
    Ui.TastiEsc.enqueue(true);
    Ui.Risposte.enqueue(IDYES);
    EXPECT_EQ(DisegnaModelloDigitale(255, 0), 255);
    EXPECT_TRUE(Testi().contains("Terminare l'operazione?"));
    EXPECT_TRUE(Facce().empty());
    EXPECT_FALSE(QFile::exists(FileGR()));
    EXPECT_FALSE(QFile::exists(FileTmp()));
}

// The sheet side by side, two models a row: model 2 starts DistRighe east of model 1's east
// edge, model 3 starts row 2 at X = DistRighe, DistRighe below row 1's lowest point; each
// is titled DistRighe / 2 above its north edge; no sheet frame. Overlaid: true coordinates
// and the frame.
TEST_F(ModelloDigitaleTest, Tavola) {
    Quadrato();
    SecondoModello("QUOTA2");
    SecondoModello("QUOTA3");
    Scelta.TipoLayer = 1;
    Scelta.Gestione = 0;
    Scelta.DistRighe = 20;
    Scelta.NumRighe = 2;
    Scelta.HTitolo = 1.5;
    Scelta.Modelli = {"QUOTA1", "QUOTA2", "QUOTA3"};
    FileIni(FileImpostazioniRilievo()).ScriviBooleano("FOGLIO", "Squad", true);
    EXPECT_EQ(DisegnaModelloDigitale(255, 1), 0);
    std::map<QString, std::array<double, 4>> estesi; // min X, max X, min Y, max Y by model
    for (const FacciaLetta& f : Facce()) {
        auto [i, nuovo] =
            estesi.try_emplace(f.Layer.mid(3), std::array<double, 4>{1e9, -1e9, 1e9, -1e9});
        for (const auto& v : f.V) {
            i->second[0] = std::min(i->second[0], v[0]);
            i->second[1] = std::max(i->second[1], v[0]);
            i->second[2] = std::min(i->second[2], v[1]);
            i->second[3] = std::max(i->second[3], v[1]);
        }
    }
    ASSERT_EQ(estesi.size(), 3u);
    // The model's west edge 0 and north edge 10 land on the tile's corner; the faces reach
    // 0.2 beyond them west and 0.8 north.
    EXPECT_NEAR(estesi["QUOTA1"][0], 20 - 0.2, 1e-9);
    EXPECT_NEAR(estesi["QUOTA1"][3], 0.8, 1e-9);
    EXPECT_NEAR(estesi["QUOTA2"][0], estesi["QUOTA1"][1] + 20 - 0.2, 1e-9);
    const double fondo = std::min(estesi["QUOTA1"][2], estesi["QUOTA2"][2]);
    EXPECT_NEAR(estesi["QUOTA3"][0], 20 - 0.2, 1e-9);
    EXPECT_NEAR(estesi["QUOTA3"][3], fondo - 20 + 0.8, 1e-9);
    std::vector<std::array<double, 3>> titoli;
    int altre = 0;
    for (const auto& e : StatoCAD.ListaEntita) {
        const QString layer = StatoCAD.ListaLayer[size_t(e->Layer)]->Nome;
        if (layer == "TITOLI" && e->Tipo == 'T')
            titoli.push_back({e->X1, e->Y1, e->Y2 - e->Y1});
        else if (e->Tipo != 'F')
            ++altre;
    }
    ASSERT_EQ(titoli.size(), 3u);
    const double h = 2000 * 1.5 / 1000;
    EXPECT_NEAR(titoli[0][0], 20, 1e-9);
    EXPECT_NEAR(titoli[0][1], 10, 1e-9);
    EXPECT_NEAR(titoli[1][0], estesi["QUOTA1"][1] + 20, 1e-9);
    EXPECT_NEAR(titoli[2][1], fondo - 20 + 10, 1e-9);
    for (const auto& t : titoli)
        EXPECT_NEAR(t[2], h, 1e-9);
    EXPECT_EQ(altre, 0); // no sheet frame
    EXPECT_TRUE(QFile::exists(StatoCAD.CartellaDisegni + "TAV_GR_CAVA.dxf"));

    StatoCAD.ListaEntita.clear();
    Scelta.Gestione = 1;
    Ui.Risposte.enqueue(IDYES);
    EXPECT_EQ(DisegnaModelloDigitale(255, 1), 0);
    int facce = 0, cornice = 0;
    for (const FacciaLetta& f : Facce()) {
        ++facce;
        for (const auto& v : f.V) {
            EXPECT_GE(v[0], -0.2 - 1e-9);
            EXPECT_LE(v[0], 10.8 + 1e-9);
        }
    }
    for (const auto& e : StatoCAD.ListaEntita)
        cornice += StatoCAD.ListaLayer[size_t(e->Layer)]->Nome == "SQUADRATURA";
    EXPECT_EQ(facce, 3 * (81 + 51 + 36));
    EXPECT_GT(cornice, 0);
}

// The node search finds a node on a triangle's westmost X in that triangle.
TEST(NodoGriglia, SulLatoOvest) {
    std::vector<ITri> lista(1);
    ITri& t = lista[0];
    t.XA = 0, t.YA = 0, t.ZA = 0, t.XB = 10, t.YB = 0, t.ZB = 10, t.XC = 0, t.YC = 10, t.ZC = 0;
    const struct {
        double X, Y;
        std::optional<double> Z;
    } casi[] = {{0, 5, 0}, {0, 0, 0}, {5, 2, 5}, {-0.1, 5, std::nullopt}, {6, 6, std::nullopt}};
    for (const auto& c : casi) {
        const std::optional<double> z = CalcolaQuotaNodoGriglia(0, lista, c.X, c.Y);
        ASSERT_EQ(z.has_value(), c.Z.has_value()) << c.X << "," << c.Y;
        if (z) {
            EXPECT_NEAR(*z, *c.Z, 1e-9);
        }
    }
}

// A jittered 100 x 100 m terrain: every top face the worker draws, and only those, is a cell
// whose four nodes the plain scan finds, at the scan's elevations.
TEST_F(ModelloDigitaleTest, RicercaComeLaScansione) {
    QRandomGenerator caso(69);
    const int n = 11;
    std::vector<std::array<double, 3>> p;
    {
        Tabella punti;
        ASSERT_TRUE(punti.Apri(File(".vew")));
        for (int i = 0; i < n; ++i)
            for (int k = 0; k < n; ++k) {
                const double dx = (i > 0 && i < n - 1) ? caso.bounded(6.0) - 3 : 0;
                const double dy = (k > 0 && k < n - 1) ? caso.bounded(6.0) - 3 : 0;
                // As the table keeps them: millimetres.
                const auto mm = [](double v) { return std::round(v * 1000) / 1000; };
                p.push_back({mm(i * 10 + dx), mm(k * 10 + dy), mm(100 + caso.bounded(20.0))});
                ScriviPuntiProva(punti, {{QStringLiteral("N%1").arg(p.size()),
                                          p.back()[0],
                                          p.back()[1],
                                          {p.back()[2]}}});
            }
        ASSERT_TRUE(punti.Chiudi());
    }
    std::vector<ITri> lista;
    {
        Tabella t;
        ASSERT_TRUE(t.Apri(File(".vet")));
        const auto nome = [](int i, int k) { return QStringLiteral("N%1").arg(i * n + k + 1); };
        for (int i = 0; i + 1 < n; ++i)
            for (int k = 0; k + 1 < n; ++k) {
                const int a = i * n + k, b = (i + 1) * n + k, c = (i + 1) * n + k + 1,
                          d = i * n + k + 1;
                for (const std::array<int, 3>& v :
                     {std::array<int, 3>{a, b, c}, std::array<int, 3>{a, c, d}}) {
                    const int r = t.Aggiungi();
                    const QString nomi[3] = {nome(v[0] / n, v[0] % n), nome(v[1] / n, v[1] % n),
                                             nome(v[2] / n, v[2] % n)};
                    t.ScriviTesto(r, "VERTICE_A", nomi[0]);
                    t.ScriviTesto(r, "VERTICE_B", nomi[1]);
                    t.ScriviTesto(r, "VERTICE_C", nomi[2]);
                    t.ScriviTesto(r, "QUOTA", "QUOTA1");
                    // The scan's list, westmost vertex first as the worker orders it.
                    std::array<int, 3> o = v;
                    std::stable_sort(o.begin(), o.end(), [&](int u, int w) {
                        return p[size_t(u)][0] < p[size_t(w)][0];
                    });
                    ITri tri;
                    tri.XA = p[size_t(o[0])][0], tri.YA = p[size_t(o[0])][1];
                    tri.ZA = p[size_t(o[0])][2];
                    tri.XB = p[size_t(o[1])][0], tri.YB = p[size_t(o[1])][1];
                    tri.ZB = p[size_t(o[1])][2];
                    tri.XC = p[size_t(o[2])][0], tri.YC = p[size_t(o[2])][1];
                    tri.ZC = p[size_t(o[2])][2];
                    lista.push_back(tri);
                }
            }
        ASSERT_TRUE(t.Chiudi());
    }
    OrdinaTriangoliX(0, int(lista.size()) - 1, lista);
    double x = 0, y = 0;
    ASSERT_EQ(DisegnaModelloDigitaleStrati(false, 0, 1, 1, 100, 1, {"QUOTA1"}, {"QUOTA1"}, x, y),
              0);
    // Grid of the points' extent 0..100 widened by 1.2: 102 columns and rows.
    const double e0 = -1.2, n0 = -1.2;
    const int colonne = 102, righe = 102;
    std::vector<std::vector<std::optional<double>>> z(size_t(colonne + 3));
    for (int i = 0; i < colonne + 3; ++i)
        for (int k = 0; k < righe; ++k)
            z[size_t(i)].push_back(CalcolaQuotaNodoGriglia(0, lista, e0 + i, n0 + k + 1));
    std::map<QString, std::array<double, 4>> attese;
    for (int c = 0; c < colonne; ++c)
        for (int r = 0; r <= righe - 3; ++r) {
            const auto& a = z[size_t(c + 1)][size_t(r)];
            const auto& b = z[size_t(c + 1)][size_t(r + 1)];
            const auto& d = z[size_t(c + 2)][size_t(r)];
            const auto& e = z[size_t(c + 2)][size_t(r + 1)];
            if (a && b && d && e)
                attese[Cella(e0 + c + 1.5, n0 + r + 1.5)] = {*d, *e, *b, *a};
        }
    int alte = 0;
    for (const FacciaLetta& f : Facce()) {
        if (f.Layer != "FA")
            continue;
        ++alte;
        const auto trovata = attese.find(Cella(f.CentroX(), f.CentroY()));
        ASSERT_NE(trovata, attese.end());
        for (size_t v = 0; v < 4; ++v)
            EXPECT_NEAR(f.V[v][2], trovata->second[v], 1e-9);
    }
    EXPECT_EQ(alte, int(attese.size()));
    EXPECT_GT(alte, 9000);
}

// The silent sheet takes its rows from the plan of points' sheet; a ticked model that is gone
// stops the sheet with its message, the models drawn before it stay and nothing is saved.
TEST_F(ModelloDigitaleTest, TavolaSilenziosaEModelloMancante) {
    Quadrato();
    {
        FileIni ini(FileImpostazioniRilievo());
        ini.ScriviTesto("TAVOLAMODELLO_DIGITALE", "Passo", "1");
        ini.ScriviTesto("TAVOLAMODELLO_DIGITALE", "QBase", "100");
        ini.ScriviIntero("TAVOLAMODELLO_DIGITALE", "NuovoDisegno", 1);
        ini.ScriviReale("TAVOLAPLANIMETRIE", "DistRighe", 30);
    }
    EXPECT_EQ(DisegnaModelloDigitale(1, 1), 0);
    double titolo = -1;
    for (const auto& e : StatoCAD.ListaEntita)
        if (e->Tipo == 'T' && StatoCAD.ListaLayer[size_t(e->Layer)]->Nome == "TITOLI")
            titolo = e->X1;
    EXPECT_EQ(titolo, 30);
    EXPECT_EQ(Conta(Facce())["FA"], 162); // the stored face kind: triangular by default
    const QString tavola = StatoCAD.CartellaDisegni + "TAV_GR_CAVA.dxf";
    ASSERT_TRUE(QFile::remove(tavola));

    StatoCAD.ListaEntita.clear();
    Scelta.Modelli = {"QUOTA1", "SPARITO"};
    EXPECT_EQ(DisegnaModelloDigitale(255, 1), 2);
    EXPECT_EQ(Testi().last(), "ATTENZIONE: Impossibile trovare lo strato/modello SPARITO!");
    EXPECT_EQ(Conta(Facce())["FA"], 81);
    EXPECT_FALSE(QFile::exists(tavola));
}
