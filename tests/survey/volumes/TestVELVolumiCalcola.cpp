// The volume register without its window: the models by display name, the first rows, the
// computation of a row and its failures, the new job of the two surfaces, the removal of
// the triangles without plan area and the backup.
#include "survey/volumes/VELVolumiCalcola.h"

#include "RiferimentoVolumi.h"
#include "foundation/CADGlobali.h"
#include "platform/Percorsi.h"
#include "support/Ambiente.h"
#include "support/TabelleLavoro.h"
#include "survey/jobs/VELLavori.h"

#include <QDir>
#include <QFile>

namespace {

class VolumiCalcola : public TestConTabelleLavoro {
  protected:
    void SetUp() override {
        TestConTabelleLavoro::SetUp();
        IscriviLavoroInArchivio();
        StatoCAD.CartellaTesti = CartellaProgramma + "OutTxt/";
        ASSERT_TRUE(QDir().mkpath(StatoCAD.CartellaTesti));
        Ui.Messaggi.clear();
    }
    void TearDown() override {
        Registro.Chiudi();
        TestConTabelleLavoro::TearDown();
    }

    // The square job: model A at z = x, model B at 5, over [0, 10]^2.
    void LavoroQuadrato() {
        std::vector<ITri> lista;
        QuadratoDiProva(lista, "QUOTA1", 0, 0, 10, false, [](double x, double) { return x; });
        QuadratoDiProva(lista, "QUOTA2", 0, 0, 10, true, [](double, double) { return 5.0; });
        Modelli(2);
        TriangoliCompleti(lista);
    }
    // The register with one row per pair of columns.
    void Righe(std::initializer_list<std::pair<const char*, const char*>> righe) {
        ASSERT_TRUE(Registro.Apri(File(".vep")));
        for (const auto& [a, b] : righe) {
            const int r = Registro.Aggiungi();
            Registro.ScriviTesto(r, "QUOTA_A", a);
            Registro.ScriviTesto(r, "QUOTA_B", b);
        }
        ASSERT_TRUE(Registro.Salva());
    }
    // As the dialog's buttons do: the computation, then its message shown.
    bool Calcola(int riga, int tag = TagCalcola, bool nuovo = false) {
        const EsitoVolumi esito = CalcolaRigaVolumi(Registro, riga, tag, nuovo, 0, 0);
        MostraAvvisiCalcolo(esito.Avvisi);
        return esito.Fatto;
    }
    double Campo(int riga, const char* nome) const { return Registro.LeggiReale(riga, nome); }

    Tabella Registro;
};

} // namespace

TEST_F(VolumiCalcola, IlLavoroQuadratoDaSterroERiportoUguali) {
    LavoroQuadrato();
    Righe({{"QUOTA1", "QUOTA2"}, {"QUOTA2", "QUOTA1"}});
    ASSERT_TRUE(Calcola(0));
    EXPECT_TRUE(Testi().isEmpty());
    EXPECT_DOUBLE_EQ(Campo(0, "STERRO"), -125);
    EXPECT_DOUBLE_EQ(Campo(0, "RIPORTO"), 125);
    EXPECT_DOUBLE_EQ(Campo(0, "SCARTO"), 0);
    EXPECT_DOUBLE_EQ(Campo(0, "A2D_STER"), -50);
    EXPECT_DOUBLE_EQ(Campo(0, "A2D_RIP"), 50);
    EXPECT_DOUBLE_EQ(Campo(0, "AREA_A"), 100);
    // The other row is untouched: its numbers stay blank.
    EXPECT_EQ(Campo(1, "STERRO"), 0);
    EXPECT_EQ(Campo(1, "AREA_A"), 0);
    // The results reach the file.
    Registro.Chiudi();
    EXPECT_EQ(ColonnaDaFuori(File(".vep"), "STERRO"), (QStringList{"-125.0", "None"}));
    EXPECT_EQ(ColonnaDaFuori(File(".vep"), "RIPORTO"), (QStringList{"125.0", "None"}));
}

TEST_F(VolumiCalcola, UnaRigaSenzaModelloOConUnModelloTolto) {
    LavoroQuadrato();
    Righe({{"QUOTA1", ""}, {"", "QUOTA2"}, {"QUOTA7", "QUOTA2"}});
    for (int riga : {0, 1, 5}) {
        Ui.Messaggi.clear();
        EXPECT_FALSE(Calcola(riga));
        EXPECT_EQ(Testi(), QStringList{"Attenzione: impossibile accedere ad uno degli "
                                       "strati/modelli specificato"});
    }
    Ui.Messaggi.clear();
    EXPECT_FALSE(Calcola(2));
    EXPECT_EQ(Testi(), QStringList{"Attenzione: lo strato/modello QUOTA7 non contiene triangoli"});
    EXPECT_EQ(Campo(2, "AREA_B"), 0);
}

TEST_F(VolumiCalcola, UnArchivioTriangoliOccupatoLoDice) {
    LavoroQuadrato();
    Righe({{"QUOTA1", "QUOTA2"}});
    Tabella occupata;
    ASSERT_TRUE(occupata.Apri(File(".vet")));
    EXPECT_FALSE(Calcola(0));
    EXPECT_EQ(Testi(), QStringList{"Attenzione: impossibile accedere al lavoro"});
    EXPECT_EQ(Campo(0, "STERRO"), 0);
}

TEST_F(VolumiCalcola, SopraESottoPassanoDalVolumeDegliStrati) {
    std::vector<ITri> lista;
    QuadratoDiProva(lista, "QUOTA1", 0, 0, 10, false, [](double, double) { return 100.0; });
    QuadratoDiProva(lista, "QUOTA2", 0, 0, 10, true, [](double, double) { return 102.0; });
    Modelli(2);
    TriangoliCompleti(lista);
    Righe({{"QUOTA1", "SOPRA"}, {"QUOTA1", "SOTTO"}});
    ASSERT_TRUE(Calcola(0));
    ASSERT_TRUE(Calcola(1));
    EXPECT_DOUBLE_EQ(Campo(0, "RIPORTO"), 200);
    EXPECT_EQ(Campo(1, "RIPORTO"), 0);
    EXPECT_TRUE(QFile::exists(StatoCAD.CartellaTesti + "VolumeSopraSotto.txt"));
}

TEST_F(VolumiCalcola, NomiMostratiEDigitati) {
    const ModelliVolumi m{{"Terreno", "Progetto"}, {"QUOTA1", "QUOTA2"}};
    const struct {
        const char* Valore;
        const char* Mostrato;
    } mostrati[] = {{"QUOTA1", "Terreno"}, {" quota2 ", "Progetto"}, {"sopra", "SOPRA"},
                    {"SOTTO", "SOTTO"},    {"QUOTA3", ""},           {"", ""}};
    for (const auto& c : mostrati)
        EXPECT_EQ(ModelloMostrato(m, c.Valore), c.Mostrato) << c.Valore;
    const struct {
        const char* Testo;
        std::optional<QString> Salvato;
    } digitati[] = {{"sopra", "SOPRA"},     {" Sotto ", "SOTTO"},     {"terreno", "QUOTA1"},
                    {"PROGETTO", "QUOTA2"}, {"QUOTA1", std::nullopt}, {"altro", std::nullopt}};
    for (const auto& c : digitati)
        EXPECT_EQ(ModelloDigitato(m, c.Testo), c.Salvato) << c.Testo;
}

TEST_F(VolumiCalcola, UnRegistroVuotoPrendeLeCoppieColPrimoModello) {
    Righe({});
    EXPECT_FALSE(PrecompilaRegistroVolumi(Registro, {{"A"}, {"QUOTA1"}}));
    EXPECT_EQ(Registro.ContaRecord(), 0);
    EXPECT_TRUE(
        PrecompilaRegistroVolumi(Registro, {{"A", "B", "C"}, {"QUOTA1", "QUOTA2", "QUOTA3"}}));
    Registro.Chiudi();
    EXPECT_EQ(ColonnaDaFuori(File(".vep"), "QUOTA_A"), (QStringList{"QUOTA1", "QUOTA1"}));
    EXPECT_EQ(ColonnaDaFuori(File(".vep"), "QUOTA_B"), (QStringList{"QUOTA2", "QUOTA3"}));
    ASSERT_TRUE(Registro.Apri(File(".vep")));
    EXPECT_FALSE(PrecompilaRegistroVolumi(Registro, {{"A", "B"}, {"QUOTA1", "QUOTA2"}}));
    EXPECT_EQ(Registro.ContaRecord(), 2);
}

TEST_F(VolumiCalcola, LaCopiaDiSicurezzaRimetteIlRegistroComEra) {
    LavoroQuadrato();
    Righe({{"QUOTA1", "QUOTA2"}});
    Registro.Chiudi();
    const QByteArray prima = ContenutoFile(File(".vep"));
    ASSERT_TRUE(CopiaSicurezzaRegistroVolumi().Fatto);
    ASSERT_TRUE(Registro.Apri(File(".vep")));
    ASSERT_TRUE(Calcola(0));
    Registro.Chiudi();
    EXPECT_NE(ContenutoFile(File(".vep")), prima);
    EXPECT_TRUE(RipristinaRegistroVolumi().Fatto);
    EXPECT_EQ(ContenutoFile(File(".vep")), prima);
    EXPECT_FALSE(QFile::exists(FileCopiaRegistroVolumi()));
}

// Model B covers the western half of model A: the new job holds both surfaces, the eastern
// pieces only under QUOTA1, and computes to the same totals.
TEST_F(VolumiCalcola, IlNuovoLavoroHaLeDueSuperficiEDaGliStessiVolumi) {
    std::vector<ITri> lista;
    QuadratoDiProva(lista, "QUOTA1", 0, 0, 10, false,
                    [](double x, double y) { return 100 + 0.1 * x + 0.05 * y; });
    QuadratoDiProva(lista, "QUOTA2", 0, 0, 5, true,
                    [](double, double y) { return 100.5 + 0.01 * y; });
    QuadratoDiProva(lista, "QUOTA2", 0, 5, 5, false,
                    [](double, double y) { return 100.5 + 0.01 * y; });
    Modelli(2);
    TriangoliCompleti(lista);
    Righe({{"QUOTA1", "QUOTA2"}});
    Ui.FileScelti.enqueue(Lavori("NUOVO.vew"));
    ASSERT_TRUE(Calcola(0, TagCalcola, true));
    EXPECT_TRUE(Testi().isEmpty()) << Testi().join('\n').toStdString();
    const double sterro = Campo(0, "STERRO"), riporto = Campo(0, "RIPORTO");
    EXPECT_LT(sterro, 0);
    EXPECT_GT(riporto, 0);

    EXPECT_EQ(LeggiNomeModello("NUOVO", "QUOTA1"), "QUOTA1");
    const TabellaLetta punti = LeggiDaFuori(Lavori("NUOVO.vew"));
    EXPECT_TRUE(punti.Campi.contains("QUOTA2"));
    const QStringList secondi = punti.Colonna("QUOTA2");
    EXPECT_TRUE(secondi.contains("999999.999"));
    EXPECT_EQ(punti.Colonna("QUOTA1").filter("999999.999"), QStringList{});
    const QStringList quote = ColonnaDaFuori(Lavori("NUOVO.vet"), "QUOTA");
    const qsizetype primi = quote.count("QUOTA1"), altri = quote.count("QUOTA2");
    EXPECT_GT(primi, altri);
    EXPECT_GT(altri, 0);
    EXPECT_EQ(quote, QStringList(primi, "QUOTA1") + QStringList(altri, "QUOTA2"));

    // The new job computes to the same volumes.
    Registro.Chiudi();
    GlobaliLavoro.NomeLavoro = "NUOVO";
    Righe({{"QUOTA1", "QUOTA2"}});
    ASSERT_TRUE(Calcola(0));
    EXPECT_NEAR(Campo(0, "STERRO"), sterro, 1e-3);
    EXPECT_NEAR(Campo(0, "RIPORTO"), riporto, 1e-3);
}

TEST_F(VolumiCalcola, UnNuovoLavoroCheNonSiCompletaVieneTolto) {
    LavoroQuadrato();
    Righe({{"QUOTA1", "QUOTA2"}});
    // The work file of the new model column cannot be made: a folder holds its name.
    ASSERT_TRUE(QDir().mkpath(StatoCAD.CartellaTemporanea + "AGGQUO__.TMP/x"));
    Ui.FileScelti.enqueue(Lavori("NUOVO.vew"));
    ASSERT_TRUE(Calcola(0, TagCalcola, true));
    ASSERT_GE(Testi().size(), 2);
    EXPECT_EQ(Testi()[Testi().size() - 2],
              "Attenzione: errore durante l'accesso all'archivio dei punti");
    EXPECT_EQ(Testi().last(), "Il lavoro NUOVO non è stato creato");
    EXPECT_TRUE(FileDelLavoro("NUOVO").isEmpty());
    EXPECT_FALSE(ColonnaDaFuori(ArchivioLavori(), "NOME").contains("NUOVO"));
    // The computation itself stands.
    EXPECT_DOUBLE_EQ(Campo(0, "RIPORTO"), 125);
}

// The new job failing at each of its file steps in the jobs folder in turn, CAVA opened again
// after each: its tables and its record in the jobs archive are all there or none, CAVA byte
// for byte as it was.
TEST_F(VolumiCalcola, UnGuastoAOgniPassoLasciaIlNuovoLavoroAssenteOIntero) {
    LavoroQuadrato();
    Righe({{"QUOTA1", "QUOTA2"}});
    // The row's results are in the register already: each run writes them again alike.
    ASSERT_TRUE(Calcola(0));
    const QMap<QString, QByteArray> prima = ContenutoCartella(GlobaliLavoro.CartellaLavori);
    const QMap<QString, QByteArray> dopo = GuastoAOgniPasso("CAVA", [this] {
        Ui.FileScelti.enqueue(Lavori("NUOVO.vew"));
        Calcola(0, TagCalcola, true);
        return QFile::exists(RisolviPercorso(Lavori("NUOVO.vew")));
    });
    EXPECT_EQ(DifferenzeCartella(prima, dopo),
              (QStringList{"DTMWORK.DBW", "NUOVO.VEW", "NUOVO.vec", "NUOVO.vef", "NUOVO.veg",
                           "NUOVO.vep", "NUOVO.vet"}));
    // Model B over all of model A: each piece on both surfaces, every point at 5 on the second.
    const QStringList quote = ColonnaDaFuori(Lavori("NUOVO.vet"), "QUOTA");
    EXPECT_GT(quote.count("QUOTA1"), 0);
    EXPECT_EQ(quote.count("QUOTA2"), quote.count("QUOTA1"));
    const QStringList secondi = ColonnaDaFuori(Lavori("NUOVO.vew"), "QUOTA2");
    EXPECT_FALSE(secondi.isEmpty());
    EXPECT_EQ(secondi.count("5.0"), secondi.size());
    EXPECT_EQ(LeggiNomiModelliArchivio("NUOVO").value("QUOTA1"), "QUOTA1");
    EXPECT_EQ(LeggiNomiModelliArchivio("NUOVO").value("QUOTA2"), "QUOTA2");
}

TEST_F(VolumiCalcola, UnTastoSconosciutoLoDice) {
    LavoroQuadrato();
    Righe({{"QUOTA1", "QUOTA2"}});
    EXPECT_TRUE(Calcola(0, 9));
    EXPECT_EQ(Testi(), QStringList{"Attenzione: operazione sconosciuta"});
}

// Four triangles: the second and the fourth on three points in a line.
TEST_F(VolumiCalcola, ITriangoliDiAreaZeroSiTolgonoSoloDopoUnControlloCompleto) {
    Punti({{"1", 0, 0, {10}},
           {"2", 10, 0, {10}},
           {"3", 0, 10, {10}},
           {"4", 5, 0, {10}},
           {"5", 10, 10, {10}}});
    Triangoli({{"1", "2", "3"}, {"1", "4", "2"}, {"2", "5", "3"}, {"4", "2", "1"}});
    const QByteArray prima = ContenutoFile(File(".vet"));

    // Stopped by Esc: the table as it was, and said so.
    Ui.Risposte.enqueue(IDYES); // "Terminare l'operazione?"
    Esc({false, true});
    TriangoliEliminati esito = EliminaTriangoliAreaZero();
    EXPECT_EQ(esito.Numero, -1);
    EXPECT_EQ(ContenutoFile(File(".vet")), prima);
    EXPECT_TRUE(esito.Avviso.Testo.endsWith("Nessun triangolo è stato eliminato"));

    // The points held by another: the check fails, the table stays.
    Esc({});
    {
        Tabella punti;
        ASSERT_TRUE(punti.Apri(File(".vew")));
        esito = EliminaTriangoliAreaZero();
        EXPECT_EQ(esito.Numero, -1);
    }
    EXPECT_EQ(ContenutoFile(File(".vet")), prima);
    EXPECT_TRUE(esito.Avviso.Testo.endsWith("Nessun triangolo è stato eliminato"));

    // The two flat ones go, the others stay with their areas measured.
    esito = EliminaTriangoliAreaZero();
    EXPECT_EQ(esito.Numero, 2);
    EXPECT_EQ(esito.Avviso.Testo, "Operazione terminata!\n\nSono stato eliminati 2 triangoli");
    EXPECT_EQ(esito.Avviso.Flag & MB_MASCHERA_ICONA, MB_ICONINFORMATION);
    EXPECT_EQ(ColonnaDaFuori(File(".vet"), "VERTICE_B"), (QStringList{"2", "5"}));
    EXPECT_EQ(ColonnaDaFuori(File(".vet"), "AREA"), (QStringList{"50.0", "50.0"}));
    EXPECT_TRUE(QDir(CartellaTemporaneaTabelle()).entryList({"*_A0.TMP"}).isEmpty());
}
