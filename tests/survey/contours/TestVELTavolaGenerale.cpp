// The general sheet: the order and places of its tiles grouped by model and by kind, titles,
// the overlaid sheet with its frame, a digital model tile refused while the others go on,
// the save that always asks, and the marks of the kinds kept in their initial order.
#include "survey/contours/VELTavolaGenerale.h"

#include "foundation/CADGlobali.h"
#include "platform/FileIni.h"
#include "platform/InterfacciaScriptata.h"
#include "support/Ezdxf.h"
#include "support/TabelleLavoro.h"
#include "survey/jobs/VELControlloTriangoli.h"
#include "survey/jobs/VELModelli.h"

#include <QDir>
#include <QFile>

#include <limits>

namespace {

// What lies between two titles: the tile's title (the model's column, none of the models
// having a description), whether it holds triangle sides, and the
// extremes of its records.
struct Tessera {
    QString Titolo;
    double TitoloX = 0, TitoloY = 0;
    bool Triangoli = false;
    double MaxX = -std::numeric_limits<double>::infinity();
    double MinY = std::numeric_limits<double>::infinity();
};

class TavolaGeneraleTest : public TestConTabelleLavoro {
  protected:
    void SetUp() override {
        TestConTabelleLavoro::SetUp();
        IscriviLavoroInArchivio();
        StatoCAD.CartellaDisegni = CartellaProgramma + "Disegni/";
        ASSERT_TRUE(QDir().mkpath(StatoCAD.CartellaDisegni));
        ASSERT_EQ(CreaTabellaDaStruct("INFO", File(".vef")), 0);
        PreparaVista(800, 600, 1);
        Modelli(2);
        ASSERT_TRUE(ScriviNomeModello("CAVA", "M1", "QUOTA1"));
        ASSERT_TRUE(ScriviNomeModello("CAVA", "M2", "QUOTA2"));
        Punti({{"P1", 0, 0, {100, 110}},
               {"P2", 10, 0, {101, 111}},
               {"P3", 10, 10, {101, 111}},
               {"P4", 0, 10, {100, 110}}});
        Triangoli({{"P1", "P2", "P3"}, {"P1", "P3", "P4"}});
        Triangoli({{"P1", "P2", "P3", "QUOTA2"}, {"P1", "P3", "P4", "QUOTA2"}});
        // The triangles' coordinates and areas from their points, as a triangulation leaves
        // them.
        Tabella t;
        ASSERT_TRUE(t.Apri(File(".vet")));
        QStringList errori;
        ASSERT_EQ(ControllaTriangoli("CAVA", t, false, errori), 0);
        ASSERT_TRUE(t.Chiudi());
        Scelta = ImpostazioniTavolaGenerale{};
        Scelta.NuovoDisegno = 1;
        Scelta.DistRighe = 20;
        Scelta.NumRighe = 3;
        Scelta.Modelli = {"M1", "M2"};
        Scelta.Tipi = {"Piano Quotato [PQ]", "Triangoli [TR]"};
    }
    static std::vector<Tessera> Tessere() {
        std::vector<Tessera> tessere(1);
        for (const auto& e : StatoCAD.ListaEntita) {
            const QString layer = StatoCAD.ListaLayer[size_t(e->Layer)]->Nome;
            Tessera& t = tessere.back();
            if (layer == "TITOLI") {
                t.Titolo = e->Testo, t.TitoloX = e->X1, t.TitoloY = e->Y1;
                tessere.emplace_back();
                continue;
            }
            t.Triangoli = t.Triangoli || layer.startsWith("F_");
            t.MaxX = std::max({t.MaxX, e->X1, e->X2});
            t.MinY = std::min({t.MinY, e->Y1, e->Y2});
        }
        tessere.pop_back();
        return tessere;
    }
    static QStringList Ordine(const std::vector<Tessera>& tessere) {
        QStringList ordine;
        for (const Tessera& t : tessere)
            ordine << "M" + t.Titolo.right(1) + (t.Triangoli ? "-TR" : "-PQ");
        return ordine;
    }
    static QString FileTavola() { return StatoCAD.CartellaDisegni + "TAV_GEN_CAVA.dxf"; }

    static inline ImpostazioniTavolaGenerale Scelta;
};

} // namespace

// Tag 1, three tiles a row: M1-PQ, M1-TR, M2-PQ, then M2-TR on a second row; each tile
// DistRighe east of the previous one's east edge, its title DistRighe / 2 above its corner.
TEST_F(TavolaGeneraleTest, PerModello) {
    EXPECT_EQ(DisegnaTavolaGenerale(1, Scelta), 0);
    const std::vector<Tessera> t = Tessere();
    ASSERT_EQ(t.size(), 4u);
    EXPECT_EQ(Ordine(t), (QStringList{"M1-PQ", "M1-TR", "M2-PQ", "M2-TR"}));
    EXPECT_EQ(t[0].TitoloX, 20);
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(t[size_t(k)].TitoloY, 10);
    EXPECT_GT(t[1].TitoloX, t[0].TitoloX + 10);
    // A triangles tile ends on the model's east side, 10 from its corner.
    EXPECT_NEAR(t[1].MaxX, t[1].TitoloX + 10, 1e-9);
    EXPECT_NEAR(t[2].TitoloX, t[1].MaxX + 20, 1e-9);
    EXPECT_EQ(t[3].TitoloX, 20);
    EXPECT_LE(t[3].TitoloY, -10 - 20 + 10 + 1e-9);
    EXPECT_NEAR(t[3].MaxX, 30, 1e-9);
    ASSERT_TRUE(QFile::exists(FileTavola()));
    if (!EzdxfPresente())
        GTEST_SKIP() << "python3-ezdxf non installato";
    const QByteArray verifica = EseguiScriptDati("valida_dxf.py", {FileTavola()});
    EXPECT_TRUE(verifica.startsWith((FileTavola() + "\t0\t").toUtf8())) << verifica.toStdString();
}

// Tag 2: grouped by kind, PQ-M1, PQ-M2, TR-M1, then TR-M2.
TEST_F(TavolaGeneraleTest, PerTipo) {
    EXPECT_EQ(DisegnaTavolaGenerale(2, Scelta), 0);
    EXPECT_EQ(Ordine(Tessere()), (QStringList{"M1-PQ", "M2-PQ", "M1-TR", "M2-TR"}));
    EXPECT_EQ(DisegnaTavolaGenerale(3, Scelta), 0); // any other tag draws nothing
}

// Overlaid: no titles, every pass at the true coordinates, then the sheet frame.
TEST_F(TavolaGeneraleTest, Sovrapposta) {
    Scelta.Gestione = 1;
    FileIni(FileImpostazioniRilievo()).ScriviBooleano("FOGLIO", "Squad", true);
    EXPECT_EQ(DisegnaTavolaGenerale(1, Scelta), 0);
    int titoli = 0, cornice = 0;
    for (const auto& e : StatoCAD.ListaEntita) {
        const QString layer = StatoCAD.ListaLayer[size_t(e->Layer)]->Nome;
        titoli += layer == "TITOLI";
        cornice += layer == "SQUADRATURA";
        if (layer.startsWith("F_")) {
            EXPECT_GE(std::min(e->X1, e->X2), -1e-9);
            EXPECT_LE(std::max(e->X1, e->X2), 10 + 1e-9);
        }
    }
    EXPECT_EQ(titoli, 0);
    EXPECT_GT(cornice, 0);
}

// The digital model tile with the stored step 0 is refused with its message; the other tiles
// are drawn and the sheet is saved. A missing model stops the sheet, unsaved.
TEST_F(TavolaGeneraleTest, TesseraRifiutataELeAltreProseguono) {
    Scelta.Modelli = {"M1"};
    Scelta.Tipi = {"Modello Digitale [MD]", "Triangoli [TR]"};
    EXPECT_EQ(DisegnaTavolaGenerale(1, Scelta), 0);
    EXPECT_TRUE(
        Testi().contains("Attenzione: il passo della griglia deve essere maggiore di zero"));
    const std::vector<Tessera> t = Tessere();
    ASSERT_EQ(t.size(), 2u);
    EXPECT_FALSE(t[0].Triangoli);
    EXPECT_TRUE(t[1].Triangoli);
    EXPECT_TRUE(QFile::exists(FileTavola()));

    QFile::remove(FileTavola());
    FileIni(FileImpostazioniRilievo()).ScriviTesto("MODELLO_DIGITALE", "Passo", " 1 ");
    FileIni(FileImpostazioniRilievo()).ScriviTesto("MODELLO_DIGITALE", "QBase", "100");
    Scelta.Modelli = {"M1", "SPARITO"};
    StatoCAD.ListaEntita.clear();
    EXPECT_EQ(DisegnaTavolaGenerale(1, Scelta), 2);
    EXPECT_EQ(Testi().last(), "ATTENZIONE: Impossibile trovare lo strato/modello SPARITO!");
    int facce = 0;
    for (const auto& e : StatoCAD.ListaEntita)
        facce += e->Tipo == 'F' && e->Ruolo == 'E';
    EXPECT_GT(facce, 0); // M1's digital model stays
    EXPECT_FALSE(QFile::exists(FileTavola()));
}

// Nothing ticked: nothing drawn, the sheet still saved. An existing sheet is asked about even
// with automatic saves off, and Cancel leaves it as it was.
TEST_F(TavolaGeneraleTest, SalvataggioChiedeSempre) {
    Scelta.Tipi.clear();
    EXPECT_EQ(DisegnaTavolaGenerale(1, Scelta), 0);
    EXPECT_TRUE(StatoCAD.ListaEntita.empty());
    ASSERT_TRUE(QFile::exists(FileTavola()));
    const QByteArray prima = ContenutoFile(FileTavola());
    FileIni(FileImpostazioniRilievo()).ScriviBooleano("Varie", "SalvataggiAutomatici", false);
    Scelta.Tipi = {"Triangoli [TR]"};
    Ui.Risposte.enqueue(IDCANCEL);
    EXPECT_EQ(DisegnaTavolaGenerale(1, Scelta), 0);
    EXPECT_TRUE(Testi().last().contains("esiste già! Sovrascriverlo?"));
    EXPECT_EQ(ContenutoFile(FileTavola()), prima);
}

// The marks of the kinds are kept in their initial order, whatever order the list was left in.
TEST(SpunteTavolaGenerale, NellOrdineIniziale) {
    EXPECT_EQ(SpunteTavolaGenerale({"Modello Digitale [MD]", "Piano Quotato [PQ]"}), "100001");
    EXPECT_EQ(SpunteTavolaGenerale({}), "000000");
}
