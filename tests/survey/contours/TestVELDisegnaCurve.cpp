/*
 * Runs the contour drawing command from its settings to the saved DXF, with cones as terrain
 * because their contours are easy to predict. Settings come from the ini file in the silent calls
 * and from a fake dialog when the first argument is -1. The command then replaces the entities in
 * StatoCAD and writes the file; the cases check its result code, the messages, the entities and
 * the file together. Result 0 means the command ran through, 1 that the dialog gave no settings, 2
 * that it was refused or stopped. Refusals must come before the old drawing is touched, which a
 * sentinel entity reveals.
 */
#include "survey/base/VELServiziRichiesti.h"
#include "survey/contours/VELDisegnaCurve.h"

#include "TabelleCurve.h"
#include "platform/FileIni.h"
#include "support/Ezdxf.h"
#include "survey/jobs/VELFunzioni.h"

#include <QDir>
#include <QFile>

#include <map>

namespace {

// What the fake dialog will answer; empty stands for a cancelled dialog. It is read at each call,
// so a case can change it between two runs.
std::optional<ImpostazioniCurve> Scelte;
std::optional<ImpostazioniCurve> DialogoFinto(int) {
    return Scelte;
}

class DisegnaCurveTest : public TestConCurve {
  protected:
    void SetUp() override {
        TestConCurve::SetUp();
        // The job with its record in the jobs archive, where the models are looked up.
        for (const char* estensione : {".vew", ".vet", ".vec"})
            ASSERT_TRUE(QFile::remove(File(estensione)));
        CreaLavoroCorrente("CAVA");
        PreparaVista(800, 600, 0.1);
        StatoCAD.CartellaDisegni = CartellaProgramma + "Disegni/";
        ASSERT_TRUE(QDir().mkpath(StatoCAD.CartellaDisegni));
        // Scelte outlives the single test, so the choices of the previous case are dropped here.
        Scelte.reset();
        ServiziRilievo.DialogoCurveLivello.Registra(DialogoFinto);
    }

    static void Ini(const QString& sezione, const QString& chiave, const QString& valore) {
        ASSERT_TRUE(FileIni(FileImpostazioniRilievo()).ScriviTesto(sezione, chiave, valore));
    }

    // The prefix tells the two modes apart: "CL_" gives CL_CAVA.dxf for a plain drawing, "TAV_CL"
    // gives TAV_CLCAVA.dxf for a table.
    static QString Dxf(const QString& prefisso) {
        return StatoCAD.CartellaDisegni + prefisso + "CAVA.dxf";
    }

    // A sentinel entity of the drawing that each case starts from.
    static void EntitaEsistente() {
        auto punto = std::make_unique<InfoEntita>();
        // An X of one million lies far from the cones, so type and X together are enough to
        // recognise this point later.
        punto->Ruolo = 'E', punto->Tipo = 'P', punto->X1 = 1e6;
        StatoCAD.ListaEntita.push_back(std::move(punto));
    }
    static bool EntitaEsistenteCE() {
        for (const auto& e : StatoCAD.ListaEntita)
            if (e->Tipo == 'P' && e->X1 == 1e6)
                return true;
        return false;
    }

    // Three cones side by side, one per model: QUOTA1 at x 0, QUOTA2 at 100 ...
    static void Coni(int quanti) {
        Modelli(quanti);
        for (int m = 0; m < quanti; ++m) {
            std::vector<TriangoloCurve> cono = Cono(16);
            // Both loops work by reference, so the cone is shifted in place. Steps of 100 keep the
            // 40 m squares apart: the third cone starts at x 200.
            for (TriangoloCurve& t : cono)
                for (double& x : t.X)
                    x += 100 * m;
            TriangoliXYZ(cono, "QUOTA" + QString::number(m + 1));
        }
    }
};

} // namespace

TEST_F(DisegnaCurveTest, SilenziosoSenzaIlModelloChiestoNonCambiaNulla) {
    Coni(1);
    Ini("DISEGNACURVE", "TuttiStrati", "1");
    EntitaEsistente();
    // Only QUOTA1 exists, so model 4 cannot be found, and the silent call must not fall back on
    // the model that is there.
    EXPECT_EQ(DisegnaCurveLivello(4, CurveDisegno, 0), 2);
    EXPECT_EQ(Testi(), QStringList{"ATTENZIONE: Impossibile trovare lo strato/modello QUOTA4!"});
    EXPECT_TRUE(EntitaEsistenteCE());
    EXPECT_EQ(StatoCAD.ListaEntita.size(), 1u);
    EXPECT_FALSE(QFile::exists(Dxf("CL_")));
}

TEST_F(DisegnaCurveTest, SenzaLavoroCorrenteNonSiCancellaIlDisegno) {
    // The name "?" stands for no current job. The dialog would accept, so the refusal can come
    // only from the missing job.
    GlobaliLavoro.NomeLavoro = "?";
    EntitaEsistente();
    Scelte = ImpostazioniCurve{};
    EXPECT_EQ(DisegnaCurveLivello(-1, CurveDisegno, -1), 2);
    ASSERT_EQ(Testi().size(), 1);
    EXPECT_TRUE(Testi()[0].startsWith("Attenzione: nessun lavoro corrente."));
    EXPECT_TRUE(EntitaEsistenteCE());
}

TEST_F(DisegnaCurveTest, UnEquidistanzaNonPositivaNelFileERifiutataPrimaDiTutto) {
    Coni(1);
    // Zero and negative values share one message; text that is no number has its own.
    const struct {
        const char* Valore;
        const char* Messaggio;
    } casi[] = {
        {"0", "Attenzione: l'equidistanza deve essere maggiore di zero"},
        {"-2", "Attenzione: l'equidistanza deve essere maggiore di zero"},
        {"uno", "Attenzione: l'equidistanza non è corretta"},
    };
    for (const auto& caso : casi) {
        Ui.Messaggi.clear();
        Ini("DISEGNACURVE", "Equidistanza", caso.Valore);
        // Each value starts from the sentinel alone, so a size of 1 afterwards shows that nothing
        // was added or removed.
        StatoCAD.ListaEntita.clear();
        EntitaEsistente();
        EXPECT_EQ(DisegnaCurveLivello(1, CurveDisegno, 0), 2) << caso.Valore;
        EXPECT_EQ(Testi(), QStringList{QString::fromUtf8(caso.Messaggio)}) << caso.Valore;
        EXPECT_EQ(StatoCAD.ListaEntita.size(), 1u) << caso.Valore;
        EXPECT_FALSE(QFile::exists(Dxf("CL_")));
    }
}

TEST_F(DisegnaCurveTest, IlDisegnoSilenziosoSalvaUnDxfConLeStesseEntita) {
    Coni(2);
    Ini("DISEGNACURVE", "Entita", "1");
    // Model 0 asks for every model.
    EXPECT_EQ(DisegnaCurveLivello(0, CurveDisegno, -2), 0);
    // Every model, each on its own layers.
    std::map<QString, int> perLayer;
    for (int r : Teste('O'))
        ++perLayer[NomeLayer(*StatoCAD.ListaEntita[size_t(r)])];
    // Each cone gives 10 polylines spread over two layers; only their sum is checked, not how they
    // are divided.
    EXPECT_EQ(perLayer["CL_QUOTA1"] + perLayer["CL2_QUOTA1"], 10);
    EXPECT_EQ(perLayer["CL_QUOTA2"] + perLayer["CL2_QUOTA2"], 10);
    ASSERT_TRUE(QFile::exists(Dxf("CL_")));
    EXPECT_EQ(StatoCAD.FileDisegno, Dxf("CL_"));
    // Skipping ends the test here, but the checks above have already run and still count.
    if (!EzdxfPresente())
        GTEST_SKIP() << "python3-ezdxf assente";
    // A strict reader takes the file whole, with as many entities as the drawing has heads.
    const size_t teste = Teste('O').size() + Teste('L').size() + Teste('T').size();
    // Heads of the three known types must add up to all rows with role 'E'; an entity of another
    // type would make the count compared with the DXF reader wrong.
    EXPECT_EQ(teste, Righe([](const InfoEntita& e) { return e.Ruolo == 'E'; }).size());
    const QByteArray verifica = EseguiScriptDati("valida_dxf.py", {Dxf("CL_")});
    EXPECT_EQ(QString::fromUtf8(verifica).trimmed(), Dxf("CL_") + "\t0\t" + QString::number(teste));
}

TEST_F(DisegnaCurveTest, UnDxfEsistenteSiSovrascriveSoloSeConfermato) {
    Coni(1);
    const struct {
        const char* Salvataggi;
        int Risposta;
        // With the setting at "1" the user is asked and the answer decides; with "0" the file is
        // overwritten without a question.
        bool Domanda, Scritto;
    } casi[] = {{"1", IDCANCEL, true, false}, {"1", IDYES, true, true}, {"0", 0, false, true}};
    for (const auto& caso : casi) {
        QFile vecchio(Dxf("CL_"));
        ASSERT_TRUE(vecchio.open(QIODevice::WriteOnly | QIODevice::Truncate));
        vecchio.write("vecchio");
        vecchio.close();
        Ini("Varie", "SalvataggiAutomatici", caso.Salvataggi);
        Ui.Messaggi.clear();
        StatoCAD.DisegnoModificato = false; // no question before the new drawing
        // Risposta 0 means that no question is expected, so no answer is queued that a later
        // question could pick up.
        if (caso.Risposta)
            Ui.Risposte.enqueue(caso.Risposta);
        // Declining the overwrite is no failure: the drawing is made, the old file stays and the
        // result is still 0.
        EXPECT_EQ(DisegnaCurveLivello(0, CurveDisegno, -2), 0);
        EXPECT_EQ(
            Testi().contains("Attenzione: Il dxf " + Dxf("CL_") + " esiste già! Sovrascriverlo?"),
            caso.Domanda);
        QFile letto(Dxf("CL_"));
        ASSERT_TRUE(letto.open(QIODevice::ReadOnly));
        // The old content is the marker: as long as the file reads "vecchio", nothing was written
        // over it.
        EXPECT_EQ(letto.readAll() != "vecchio", caso.Scritto) << caso.Salvataggi;
    }
}

TEST_F(DisegnaCurveTest, DopoUnArrestoNonSiSalva) {
    // Unknown elevations (result 3) and Esc confirmed (255) leave the last good file.
    Coni(1);
    QFile vecchio(Dxf("CL_"));
    ASSERT_TRUE(vecchio.open(QIODevice::WriteOnly));
    vecchio.write("vecchio");
    vecchio.close();
    // With "0" an existing file is overwritten without asking, so if it survives, the stop itself
    // prevented the save and not a refused question.
    Ini("Varie", "SalvataggiAutomatici", "0");
    Esc({false, true});
    // Answers the question that Esc raises; without a yes the drawing would not count as stopped.
    Ui.Risposte.enqueue(IDYES);
    EXPECT_EQ(DisegnaCurveLivello(0, CurveDisegno, -2), 2);
    // One triangle with corners (0, 0), (1, 0) and (0, 1), the first of them without a known
    // elevation.
    TriangoliXYZ({{{0, 1, 0}, {0, 0, 1}, {QuotaSconosciuta, 1, 1}}});
    Ui.Messaggi.clear();
    StatoCAD.DisegnoModificato = false;
    EXPECT_EQ(DisegnaCurveLivello(0, CurveDisegno, -2), 2);
    // value(0) gives an empty string when there is no message, so the check fails cleanly instead
    // of reading past the end of the list.
    EXPECT_TRUE(Testi().value(0).startsWith(
        "Attenzione: sono presenti dei triangoli con quota sconosciuta"));
    QFile letto(Dxf("CL_"));
    ASSERT_TRUE(letto.open(QIODevice::ReadOnly));
    EXPECT_EQ(letto.readAll(), "vecchio");
}

TEST_F(DisegnaCurveTest, LaTavolaAffiancaDueCellePerRigaConITitoli) {
    Coni(5);
    ImpostazioniCurve i;
    i.Equidistanza = "5";
    i.Gestione = 0;
    // Despite its name this is the number of cells in a row: five models fill rows of 2, 2 and 1.
    i.NumRighe = 2;
    i.DistRighe = 50;
    i.Layer = 1;
    i.ModelliTavola = {"QUOTA1", "QUOTA2", "QUOTA3", "QUOTA4", "QUOTA5"};
    Scelte = i;
    EXPECT_EQ(DisegnaCurveLivello(-1, CurveTavola, -1), 0);
    EXPECT_TRUE(QFile::exists(Dxf("TAV_CL")));
    // Each cone's level 105 is a circle of radius 10 round the middle of its 40 m square.
    struct Estensione {
        // The limits start reversed, so the first line of a layer replaces all four.
        double MinX = 1e9, MaxX = -1e9, MinY = 1e9, MaxY = -1e9;
    };
    // Each model draws on a layer of its own, so grouping by layer gives the extent of each cell.
    std::map<QString, Estensione> estensioni;
    for (int r : Teste('L')) {
        const InfoEntita& l = *StatoCAD.ListaEntita[size_t(r)];
        Estensione& e = estensioni[NomeLayer(l)];
        e.MinX = std::min({e.MinX, l.X1, l.X2}), e.MaxX = std::max({e.MaxX, l.X1, l.X2});
        e.MinY = std::min({e.MinY, l.Y1, l.Y2}), e.MaxY = std::max({e.MaxY, l.Y1, l.Y2});
    }
    const std::vector<int> titoli = Teste('T');
    ASSERT_EQ(titoli.size(), 5u);
    // Cells of a row follow one another 50 to the right of the last one's largest X; a new
    // row starts at X 50, 50 below the lowest point of the row above.
    double x = 0, y = 0, basso = 0;
    // Follows the layout by hand. The first cell starts at x 50 and its circle spans 60 to 80, so
    // the second starts at 80 + 50 = 130. The circles of that row reach down to -30, so the next
    // row starts at y -30 - 50 = -80.
    for (int m = 0; m < 5; ++m) {
        x += 50;
        const double x0 = x, y0 = y;
        const Estensione& e = estensioni["CL_QUOTA" + QString::number(m + 1)];
        // The middle of the square is 20 from the cell's corner and the radius is 10, so the
        // circle begins 10 to the right of the corner and 10 below it.
        EXPECT_NEAR(e.MinX, x0 + 10, 1e-3) << m;
        EXPECT_NEAR(e.MaxY, y0 - 10, 1e-3) << m;
        const InfoEntita& t = *StatoCAD.ListaEntita[size_t(titoli[size_t(m)])];
        EXPECT_EQ(NomeLayer(t), "TITOLI");
        EXPECT_EQ(t.Testo, "QUOTA" + QString::number(m + 1));
        EXPECT_DOUBLE_EQ(t.X1, x0) << m;
        EXPECT_DOUBLE_EQ(t.Y1, y0 + 25) << m;
        // The title's two Y values are 2000 * 1.8 / 1000 = 3.6 apart.
        EXPECT_NEAR(t.Y2 - t.Y1, 2000 * 1.8 / 1000, 1e-9);
        x = e.MaxX, y = e.MinY;
        // Keeps the lowest point of the row over both its cells, since the next row must clear the
        // deeper one.
        basso = std::min({basso, y, y0});
        if (m % 2 == 0) {
            // The second cell stays level with the first, so y goes back from the bottom of the
            // circle to the top of the row.
            y = y0;
        } else {
            // Resetting basso to 0 is enough because later rows lie below zero, so their own
            // values always win the minimum.
            x = 0, y = basso - 50, basso = 0;
        }
    }
    // The third title opens the second row: the row starts at -80 and the title sits 25 above it,
    // at -55.
    EXPECT_NEAR(StatoCAD.ListaEntita[size_t(titoli[2])]->Y1, -30 - 50 + 25, 1e-3);
}

TEST_F(DisegnaCurveTest, LaTavolaSenzaModelliSalvaComunque) {
    Coni(1);
    // Default settings name no models for the table: that gives an empty drawing which is still
    // saved, unlike the cancelled dialog below.
    Scelte = ImpostazioniCurve{};
    EXPECT_EQ(DisegnaCurveLivello(-1, CurveTavola, -1), 0);
    EXPECT_TRUE(Teste('L').empty());
    EXPECT_TRUE(QFile::exists(Dxf("TAV_CL")));
    Scelte.reset();
    EXPECT_EQ(DisegnaCurveLivello(-1, CurveTavola, -1), 1);
}

TEST_F(DisegnaCurveTest, MenoDiUnaCellaPerRigaValeUna) {
    Coni(2);
    ImpostazioniCurve i;
    // Zero cells per row would never place anything, so it counts as 1 and every model opens a new
    // row.
    i.NumRighe = 0;
    i.ModelliTavola = {"QUOTA1", "QUOTA2"};
    Scelte = i;
    EXPECT_EQ(DisegnaCurveLivello(-1, CurveTavola, -1), 0);
    const std::vector<int> titoli = Teste('T');
    ASSERT_EQ(titoli.size(), 2u);
    // Each cell on a row of its own, at X 50, the second below the first.
    EXPECT_EQ(StatoCAD.ListaEntita[size_t(titoli[0])]->X1, 50);
    EXPECT_EQ(StatoCAD.ListaEntita[size_t(titoli[1])]->X1, 50);
    EXPECT_LT(StatoCAD.ListaEntita[size_t(titoli[1])]->Y1,
              StatoCAD.ListaEntita[size_t(titoli[0])]->Y1 - 50);
}

// Contours of models without triangles are refused as the volume register refuses them,
// before the drawing is touched: one message names the models, no DXF is written, the
// drawing stays though a new one was asked for. Among models with triangles, one without is
// passed over and named in the message list.
TEST_F(DisegnaCurveTest, ModelliSenzaTriangoliRifiutatiSenzaScrivereNulla) {
    // Creates the two models but no triangles; the names are then read back from the job, since
    // the messages must quote them.
    Modelli(2);
    const QStringList nomi = LeggiNomiModelliPunti(nullptr, "CAVA");
    ASSERT_EQ(nomi.size(), 2);
    ImpostazioniCurve uno;
    // Value 1 restricts the drawing to Modello; the default settings used in the second case take
    // all models.
    uno.TuttiStrati = 1;
    uno.Modello = nomi[1];
    ImpostazioniCurve tavola;
    tavola.ModelliTavola = nomi;
    const struct {
        const char* Caso;
        ImpostazioniCurve Scelte;
        int Modo;
        QString Nomi, Prefisso;
    } casi[] = {
        {"un modello", uno, CurveDisegno, nomi[1], "CL_"},
        {"tutti i modelli", ImpostazioniCurve{}, CurveDisegno, nomi.join(", "), "CL_"},
        {"tavola", tavola, CurveTavola, nomi.join(", "), "TAV_CL"},
    };
    for (const auto& caso : casi) {
        Ui.Messaggi.clear();
        StatoCAD.ListaEntita.clear();
        EntitaEsistente();
        Scelte = caso.Scelte;
        // The three requests differ in mode and in the models named, yet all must end with result
        // 2 and a single message.
        EXPECT_EQ(DisegnaCurveLivello(-1, caso.Modo, -1), 2) << caso.Caso;
        EXPECT_EQ(Testi(), QStringList{"Attenzione: lo strato/modello " + caso.Nomi +
                                       " non contiene triangoli"})
            << caso.Caso;
        EXPECT_TRUE(EntitaEsistenteCE()) << caso.Caso;
        EXPECT_EQ(StatoCAD.ListaEntita.size(), 1u) << caso.Caso;
        EXPECT_FALSE(QFile::exists(Dxf(caso.Prefisso))) << caso.Caso;
    }

    // Now only the first model has triangles, so the same request for all models succeeds.
    TriangoliXYZ(Cono(16), "QUOTA1");
    Ui.Messaggi.clear();
    Scelte = ImpostazioniCurve{};
    EXPECT_EQ(DisegnaCurveLivello(-1, CurveDisegno, -1), 0);
    // A model passed over must not open a message box; the warning goes to the message list in
    // Ui.Righe, and the drawing is saved.
    EXPECT_TRUE(Testi().isEmpty());
    EXPECT_TRUE(
        Ui.Righe.contains("Attenzione: lo strato/modello " + nomi[1] + " non contiene triangoli"));
    EXPECT_FALSE(Teste('L').empty());
    EXPECT_TRUE(QFile::exists(Dxf("CL_")));
}
