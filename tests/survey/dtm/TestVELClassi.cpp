// Thematic classes: the tables' names, the colour ramp, the slope units, the generation by
// range, step and divisions (kind 4 with cut, transition and fill colours), the default
// classes written to the table (read back by python3-dbfread) and the legend's entities.
#include "survey/dtm/VELClassi.h"

#include "foundation/CADGlobali.h"
#include "platform/FileIni.h"
#include "platform/InterfacciaScriptata.h"
#include "support/TabelleLavoro.h"

#include <QFile>

#include <cmath>
#include <numbers>

namespace {

// Follows the thematic classes from the table name and the colour ramp, through the generated
// rows, to the table on disk and the legend drawn from it. The plain calculations are checked by
// value. The rest works through shared state: the job's class tables and the survey settings file
// must be written before the call that reads them, and drawn entities pile up in StatoCAD, where
// the tests look for them.
class ClassiTest : public TestConTabelleLavoro {
  protected:
    static void Legenda(std::initializer_list<std::pair<const char*, const char*>> valori,
                        const char* sezione = "Legenda") {
        FileIni zov(FileImpostazioniRilievo());
        for (const auto& [chiave, valore] : valori)
            zov.ScriviTesto(sezione, chiave, valore);
    }
    // Role 'E' is the entity itself and 'C' one of its parts, such as the side of a face. The
    // pointers belong to ListaEntita and are valid only until that list is cleared.
    static std::vector<const InfoEntita*> Entita(char tipo, char ruolo = 'E') {
        std::vector<const InfoEntita*> trovate;
        for (const auto& e : StatoCAD.ListaEntita)
            if (e->Tipo == tipo && e->Ruolo == ruolo)
                trovate.push_back(e.get());
        return trovate;
    }
    // Layer is an index into ListaLayer and must be a valid one, as nothing checks it here.
    static QString NomeLayer(const InfoEntita* e) {
        return StatoCAD.ListaLayer[size_t(e->Layer)]->Nome;
    }
};

// The last two values change meaning with the subdivision: the number of classes for PerDivisioni,
// start and step for PerPasso, the two inner bounds for PerRange.
ParametriClassi Parametri(int tipo, int suddivisione, double minimo, double massimo, double p1,
                          double p2) {
    ParametriClassi p;
    p.Tipo = tipo;
    p.Suddivisione = suddivisione;
    p.Minimo = minimo;
    p.Massimo = massimo;
    p.Parametro1 = p1;
    p.Parametro2 = p2;
    return p;
}

} // namespace

TEST_F(ClassiTest, NomiDelleTabelle) {
    GlobaliLavoro.NomeLavoro = "SCAVO";
    const QString cartella = GlobaliLavoro.CartellaLavori;
    // Only kind 1 has the second number in its file name, one table for each index; kind 7 gets
    // the job name with no suffix.
    const std::pair<std::pair<int, int>, const char*> casi[] = {
        {{1, 1}, "SCAVO_Q1.CLS"}, {{1, 2}, "SCAVO_Q2.CLS"}, {{2, 0}, "SCAVO_P.CLS"},
        {{3, 0}, "SCAVO_S.CLS"},  {{4, 0}, "SCAVO_R.CLS"},  {{7, 0}, "SCAVO.CLS"}};
    for (const auto& [argomenti, nome] : casi)
        EXPECT_EQ(CreaNomeFileClassi(argomenti.first, argomenti.second), cartella + nome);
}

TEST_F(ClassiTest, RampaDiColori) {
    // Colours hold red in the low byte, then green, then blue. From green to white, red and blue
    // climb from 0 to 128 while green stays 255: 128 * 65536 + 255 * 256 + 128 = 8454016.
    EXPECT_EQ(InterpolaColore(65280, 16777215, 50), 8454016); // 127.5 goes to 128
    EXPECT_EQ(InterpolaColore(65535, 255, 0), 65535);
    EXPECT_EQ(InterpolaColore(65535, 255, 100), 255);
    // Beyond the ends the ramp stops at them: never a channel outside 0...255.
    EXPECT_EQ(InterpolaColore(16777215, 65535, 133.3), 65535);
    EXPECT_EQ(InterpolaColore(16777215, 65535, -50), 16777215);
    // Only the two ends of the colour range move, by one unit inwards; a colour between them, such
    // as 255, is returned as it is.
    EXPECT_EQ(CorreggiColoreEstremo(0), 1);
    EXPECT_EQ(CorreggiColoreEstremo(16777215), 16777214);
    EXPECT_EQ(CorreggiColoreEstremo(255), 255);
}

// A 45 degree slope in each unit: sexagesimal degrees give 45 and centesimal 50.
TEST_F(ClassiTest, UnitaDellePendenze) {
    const double a = std::numbers::pi / 4;
    // The tangent of 45 degrees is 1, so units 0 to 3 show their bare factors. Units 4 and 7 both
    // leave the angle in radians.
    const double attesi[] = {1, 10, 100, 1000, a, 45, 50, a};
    for (int u = 0; u < 8; ++u)
        EXPECT_NEAR(ConvertiPendenza(u, a), attesi[u], 1e-9) << u;
}

TEST_F(ClassiTest, ParametriProposti) {
    // A minimum below zero starts at a whole number strictly under it, so -3 gives -4, while 100
    // stays 100. The step is a tenth of the range cut to its first significant digit: 35.6 gives
    // 3.56 and then 3, 0.25 gives 0.025 and then 0.02.
    const struct {
        double Min, Max, Inizio, Passo;
    } casi[] = {{12.3, 47.9, 12, 3}, {-2.5, 0.4, -3, 0.2}, {-0.5, 3.0, -1, 0.3},
                {-3, 2, -4, 0.5},    {100, 125, 100, 2},   {0.05, 0.3, 0, 0.02}};
    for (const auto& c : casi) {
        EXPECT_EQ(InizioPredefinitoClassi(c.Min), c.Inizio) << c.Min;
        EXPECT_NEAR(PassoPredefinitoClassi(c.Min, c.Max), c.Passo, 1e-12) << c.Min;
    }
}

TEST_F(ClassiTest, PerDivisioniDaGialloARosso) {
    // Ten classes over 25 are 2.5 wide. Both end colours are met exactly, yellow on the first
    // class and red on the last.
    const ClassiGenerate g = GeneraClassi(Parametri(1, PerDivisioni, 100, 125, 10, 0));
    ASSERT_EQ(g.Righe.size(), 10u);
    for (size_t k = 0; k < 10; ++k) {
        EXPECT_DOUBLE_EQ(g.Righe[k].Minimo, 100 + 2.5 * double(k));
        EXPECT_DOUBLE_EQ(g.Righe[k].Massimo, 102.5 + 2.5 * double(k));
    }
    EXPECT_EQ(g.Righe.front().Colore, 65535);
    EXPECT_EQ(g.Righe.back().Colore, 255);
    // Fewer than two divisions become two.
    const ClassiGenerate due = GeneraClassi(Parametri(1, PerDivisioni, 100, 125, 0, 0));
    EXPECT_EQ(due.Righe.size(), 2u);
    // The result carries the parameters as corrected, so the caller can see what was really used.
    EXPECT_EQ(due.Parametro1, 2);
}

TEST_F(ClassiTest, PerPasso) {
    // From 12 in steps of 3 it takes twelve classes to pass 47.9. The last one keeps its full
    // width and ends at 48, not at the maximum.
    const ClassiGenerate g = GeneraClassi(Parametri(1, PerPasso, 12.3, 47.9, 12, 3));
    ASSERT_EQ(g.Righe.size(), 12u);
    EXPECT_EQ(g.Righe.front().Minimo, 12);
    EXPECT_EQ(g.Righe.front().Massimo, 15);
    EXPECT_EQ(g.Righe.back().Minimo, 45);
    EXPECT_EQ(g.Righe.back().Massimo, 48);
    // With the proposed start no value of the range falls outside the classes.
    const ClassiGenerate negativi = GeneraClassi(Parametri(
        1, PerPasso, -0.5, 3.0, InizioPredefinitoClassi(-0.5), PassoPredefinitoClassi(-0.5, 3)));
    // front() and back() need a row to exist. From -1 in steps of 0.3, thirteen classes end at
    // 2.9, so a fourteenth, up to 3.2, is needed to cover 3.0.
    ASSERT_FALSE(negativi.Righe.empty());
    EXPECT_EQ(negativi.Righe.front().Minimo, -1);
    EXPECT_GE(negativi.Righe.back().Massimo, 3.0);
    // A start above the maximum starts at the minimum, a step below 0.001 becomes 0.001.
    const ClassiGenerate corretto = GeneraClassi(Parametri(1, PerPasso, -0.4, -0.1, 0, 0.03));
    EXPECT_EQ(corretto.Parametro1, -0.4);
    EXPECT_EQ(corretto.Righe.front().Minimo, -0.4);
    EXPECT_EQ(GeneraClassi(Parametri(1, PerPasso, 0, 1, 0, 0)).Parametro2, 0.001);
    // A start on the maximum makes nothing; a step too small for the range is refused.
    EXPECT_TRUE(GeneraClassi(Parametri(1, PerPasso, 0, 5, 5, 1)).Righe.empty());
    // This would take a million classes. TroppeRighe tells the refusal apart from a list that is
    // empty because the start lies on the maximum.
    const ClassiGenerate troppe = GeneraClassi(Parametri(1, PerPasso, 0, 1000, 0, 0.001));
    EXPECT_TRUE(troppe.TroppeRighe);
    EXPECT_TRUE(troppe.Righe.empty());
}

TEST_F(ClassiTest, PerRange) {
    // The inner bounds 12 and 15 split 10 to 20 into three classes: 10 to 12, 12 to 15 and 15 to
    // 20.
    const ClassiGenerate g = GeneraClassi(Parametri(1, PerRange, 10, 20, 12, 15));
    ASSERT_EQ(g.Righe.size(), 3u);
    EXPECT_EQ(g.Righe[0].Colore, 255);
    EXPECT_EQ(g.Righe[1].Minimo, 12);
    EXPECT_EQ(g.Righe[1].Colore, 65535);
    EXPECT_EQ(g.Righe[2].Massimo, 20);
}

TEST_F(ClassiTest, SpessoriPerPasso) {
    // Start -3 and step 1 typed.
    ClassiGenerate g = GeneraClassi(Parametri(4, PerPasso, -3, 2, -3, 1));
    ASSERT_EQ(g.Righe.size(), 5u);
    EXPECT_EQ(g.Righe[0].Colore, 65535); // full cut
    // By step, a class below 0 is placed on the ramp by its lower bound over the minimum: -2 / -3
    // is 66.7 percent of the way from white to the cut colour.
    EXPECT_EQ(g.Righe[1].Colore, InterpolaColore(16777215, 65535, 200.0 / 3));
    EXPECT_EQ(g.Righe[2].Colore, 16777215); // touches 0
    EXPECT_EQ(g.Righe[3].Colore, 16777215);
    // Above 0 it is the lower bound over the maximum: 1 / 2 is 50 percent.
    EXPECT_EQ(g.Righe[4].Colore, InterpolaColore(16777215, 255, 50)); // halfway to fill
    // The proposed parameters: the first class below the minimum, still the cut colour.
    g = GeneraClassi(
        Parametri(4, PerPasso, -3, 2, InizioPredefinitoClassi(-3), PassoPredefinitoClassi(-3, 2)));
    ASSERT_FALSE(g.Righe.empty());
    EXPECT_EQ(g.Righe[0].Minimo, -4);
    EXPECT_EQ(g.Righe[0].Massimo, -3.5);
    // The bound -4 over the minimum -3 gives 133 percent, which the ramp holds at its end colour.
    EXPECT_EQ(g.Righe[0].Colore, 65535);
    for (const ClasseTematica& c : g.Righe) {
        EXPECT_GE(c.Colore, 0);
        EXPECT_LE(c.Colore, 16777215);
    }
}

TEST_F(ClassiTest, SpessoriPerDivisioni) {
    const ClassiGenerate g = GeneraClassi(Parametri(4, PerDivisioni, -2, 2, 4, 0));
    ASSERT_EQ(g.Righe.size(), 4u);
    EXPECT_EQ(g.Righe[0].Colore, InterpolaColore(16777215, 65535, 100)); // [-2,-1] from white
    EXPECT_EQ(g.Righe[1].Colore, 16777215);                              // [-1,0] touches 0
    EXPECT_EQ(g.Righe[2].Colore, 16777215);
    // The same bounds gave 50 percent by step. By divisions the only class on its side that does
    // not touch 0 takes the full colour.
    EXPECT_EQ(g.Righe[3].Colore, InterpolaColore(16777215, 255, 100)); // [1,2]
}

TEST_F(ClassiTest, ClassiPredefiniteSoloSuTabellaVuota) {
    QString nome;
    // The bounds are passed with the larger first, and the rows still run from 100 up to 125.
    PreparaClassi(1, 2, nome, 125, 100);
    const QString file = CreaNomeFileClassi(1, 2);
    EXPECT_EQ(nome, file);
    const QList<QMap<QString, QString>> righe = RecordDaFuori(file);
    ASSERT_EQ(righe.size(), 10);
    EXPECT_EQ(righe.first().value("MINIMO").toDouble(), 100);
    EXPECT_EQ(righe.first().value("COLORE").toInt(), 65535);
    EXPECT_EQ(righe.last().value("MASSIMO").toDouble(), 125);
    EXPECT_EQ(righe.last().value("COLORE").toInt(), 255);
    // Two rows or more: left as they are.
    ScriviClassiProva(CreaNomeFileClassi(2, 0), {{0, 1, 255}, {1, 2, 65535}});
    const QByteArray prima = ContenutoFile(CreaNomeFileClassi(2, 0));
    // Cleared so that the check below can tell whether the call sets the name; it does so when it
    // writes the default classes, not when it leaves a table alone.
    nome.clear();
    PreparaClassi(2, 0, nome, 0, 1);
    EXPECT_TRUE(nome.isEmpty());
    EXPECT_EQ(ContenutoFile(CreaNomeFileClassi(2, 0)), prima);
    // An empty range does nothing.
    PreparaClassi(3, 0, nome, 5, 5);
    EXPECT_FALSE(QFile::exists(CreaNomeFileClassi(3, 0)));
}

// The slope classes by step in the stored unit (degrees) from the ranges in radians.
TEST_F(ClassiTest, ClassiPredefiniteDiPendenzaNellUnita) {
    // Both keys must be in the file before PreparaClassi runs. Unit 5 turns pi / 4 into 45, a
    // tenth of it is 4.5, cut to a step of 4, and the classes must go on to 48 to cover 45.
    Legenda({{"UnitaPendenze", "5"}, {"DivisionType", "1"}});
    QString nome;
    PreparaClassi(2, 0, nome, 0, std::numbers::pi / 4);
    const std::optional<std::vector<ClasseTematica>> classi = LeggiClassi(CreaNomeFileClassi(2, 0));
    ASSERT_TRUE(classi);
    ASSERT_FALSE(classi->empty());
    EXPECT_EQ(classi->front().Minimo, 0);
    EXPECT_EQ(classi->front().Massimo, 4); // a step of 4 degrees
    EXPECT_GE(classi->back().Massimo, 45);
}

// Each editor stores only the subdivision it shows, so the kinds sharing "Legenda" keep
// theirs; "Scomponi" always goes to "Legenda".
TEST_F(ClassiTest, ImpostazioniSoloDelGruppoMostrato) {
    // The last argument chooses between the title proper to the kind and the plain "Legenda".
    ImpostazioniLegenda i = LeggiImpostazioniLegenda(4, 0, true);
    EXPECT_EQ(i.Titolo, "Legenda delta quota");
    EXPECT_EQ(LeggiImpostazioniLegenda(4, 0, false).Titolo, "Legenda");
    // A subdivision of -1 means that the editor does not show that group, and its key is then not
    // written. Here DivisionSpess is stored and DivisionType is skipped; the second write does the
    // opposite.
    i.DivisionType = -1;
    i.DivisionSpess = 0;
    i.Scomponi = false;
    ASSERT_TRUE(ScriviImpostazioniLegenda(4, 0, i));
    i = LeggiImpostazioniLegenda(1, 1, true);
    i.DivisionType = PerPasso;
    i.DivisionSpess = -1;
    ASSERT_TRUE(ScriviImpostazioniLegenda(1, 1, i));
    const FileIni zov(FileImpostazioniRilievo());
    EXPECT_FALSE(zov.EsisteChiave("Legenda", "DivisionType"));
    // The default 9 differs from the stored 0, so a missing key could not pass for a written one.
    EXPECT_EQ(zov.LeggiIntero("Legenda", "DivisionSpess", 9), 0);
    EXPECT_FALSE(zov.EsisteChiave("Legenda1", "DivisionSpess"));
    EXPECT_EQ(zov.LeggiIntero("Legenda1", "DivisionType", 9), PerPasso);
    EXPECT_FALSE(zov.EsisteChiave("Legenda1", "Scomponi"));
    EXPECT_EQ(zov.LeggiTesto("Legenda", "Titolo4", ""), "Legenda delta quota");
    // Kind 3 reads the false that was set through kind 4, because "Scomponi" is shared.
    EXPECT_FALSE(LeggiImpostazioniLegenda(3, 0, false).Scomponi);
}

TEST_F(ClassiTest, LegendaDiQuattroClassi) {
    ScriviClassiProva(CreaNomeFileClassi(1, 1),
                      {{100, 101, 255}, {101, 102, 65280}, {102, 103, 255}, {103, 104, 16711680}});
    DisegnaLegendaClassi(1, 500, 1, 0, 0, "");
    // The text height follows the scale: 500 * 1.8 / 1000 = 0.9. The other sizes of the legend are
    // multiples of it.
    const double h = 0.9;
    const double x = 2 * h;
    const auto facce = Entita('F');
    ASSERT_EQ(facce.size(), 4u);
    // Layers are named after the class colour, so the first and third classes, both 255, share
    // one.
    EXPECT_EQ(NomeLayer(facce[0]), "255");
    EXPECT_EQ(NomeLayer(facce[1]), "65280");
    EXPECT_EQ(NomeLayer(facce[2]), "255");
    for (size_t k = 0; k < 4; ++k) {
        EXPECT_EQ(facce[k]->Colore, ColoreDaLayer);
        EXPECT_EQ(facce[k]->Stato, '*');
    }
    std::vector<const InfoEntita*> lati = Entita('F', 'C');
    // Four sides for each of the four boxes, so index 4 is the first side of the second box.
    ASSERT_EQ(lati.size(), 16u);
    EXPECT_NEAR(lati[0]->X1, x, 1e-12);
    EXPECT_NEAR(lati[0]->X2 - lati[0]->X1, 2 * h, 1e-12); // boxes 1.8 wide
    EXPECT_NEAR(lati[4]->X1, x + 2 * h, 1e-12);
    const auto testi = Entita('T');
    // Neighbouring classes share a bound, so four classes need five labels: each lower bound and
    // the last upper one.
    ASSERT_EQ(testi.size(), 6u); // the title and five labels
    EXPECT_EQ(testi[0]->Testo, "Legenda");
    EXPECT_NEAR(testi[0]->Y2 - testi[0]->Y1, h, 1e-12);
    const QStringList etichette = {"100.000", "101.000", "102.000", "103.000", "104.000"};
    for (int k = 1; k <= 5; ++k) {
        EXPECT_EQ(testi[size_t(k)]->Testo, etichette[k - 1]);
        // The labels are turned by 270 degrees, so their height is measured as a distance and not
        // along Y.
        EXPECT_NEAR(std::hypot(testi[size_t(k)]->X2 - testi[size_t(k)]->X1,
                               testi[size_t(k)]->Y2 - testi[size_t(k)]->Y1),
                    h / 2, 1e-12);
        EXPECT_NEAR(testi[size_t(k)]->Angolo1, 3 * std::numbers::pi / 2, 1e-12);
        EXPECT_EQ(NomeLayer(testi[size_t(k)]), "LEGENDA");
    }
    // The frame: W = (2n + 1) h = 8.1 right of X, from X - h.
    double destra = -1e300;
    for (const InfoEntita* l : Entita('L'))
        destra = std::max({destra, l->X1, l->X2});
    EXPECT_NEAR(destra - x, 8.1, 1e-12);
}

TEST_F(ClassiTest, LegendaSenzaClassi) {
    // No class table has been written for kind 2, so the call gives the message and draws nothing,
    // not even the title.
    DisegnaLegendaClassi(2, 500, 0, 0, 0, "QUOTA1");
    EXPECT_EQ(Testi(), QStringList{"ATTENZIONE: E' necessario impostare le classi!"});
    EXPECT_TRUE(StatoCAD.ListaEntita.empty());
}

TEST_F(ClassiTest, CopiaSoloTabelleDiClassi) {
    ScriviClassiProva(CreaNomeFileClassi(1, 1), {{1, 2, 255}});
    const QByteArray prima = ContenutoFile(CreaNomeFileClassi(1, 1));
    // The triangle table is a table, but not of classes.
    EXPECT_FALSE(CopiaClassi(File(".vet"), CreaNomeFileClassi(1, 1), true));
    // The refused copy must leave the existing target as it was, byte for byte.
    EXPECT_EQ(ContenutoFile(CreaNomeFileClassi(1, 1)), prima);
    EXPECT_TRUE(Testi().last().contains("non è una tabella di classi"));
    ScriviClassiProva(CreaNomeFileClassi(1, 2), {{5, 6, 65535}, {6, 7, 255}});
    EXPECT_TRUE(CopiaClassi(CreaNomeFileClassi(1, 2), CreaNomeFileClassi(1, 1), true));
    // The target held one row before; two rows show that the copy replaces them and does not
    // append.
    EXPECT_EQ(LeggiClassi(CreaNomeFileClassi(1, 1))->size(), 2u);
}

// The slope legend of a model made by an inclined design plane adds the graph of its two
// slopes; any other model has none.
TEST_F(ClassiTest, GraficoDellePendenzeDelPiano) {
    ScriviClassiProva(CreaNomeFileClassi(2, 0), {{0, 5, 255}});
    ASSERT_EQ(CreaTabellaDaStruct("INFO", File(".vef")), 0);
    {
        // The inner block ends the table's use before the legend needs the same file.
        Tabella info;
        ASSERT_TRUE(info.Apri(File(".vef")));
        for (const char* campo : {"QUOTA1", "QUOTA2"}) {
            const int r = info.Aggiungi();
            info.ScriviTesto(r, "CAMPO", campo);
            // Both models get the same slopes and differ only in ORIGINE, so that field alone
            // decides whether the graph is drawn.
            info.ScriviTesto(r, "ORIGINE", QString(campo) == "QUOTA1" ? "I2" : "");
            info.ScriviReale(r, "INCL_X", 0.02);
            info.ScriviReale(r, "INCL_Y", -0.01);
        }
        ASSERT_TRUE(info.Chiudi());
    }
    // Counts the lines and gathers the texts on layer "PENDENZE" at the moment of the call, so it
    // can be used again after the second drawing.
    const auto pendenze = [] {
        QStringList testi;
        int linee = 0;
        for (const auto& e : StatoCAD.ListaEntita)
            if (e->Ruolo == 'E' && StatoCAD.ListaLayer[size_t(e->Layer)]->Nome == "PENDENZE") {
                linee += e->Tipo == 'L';
                if (e->Tipo == 'T')
                    testi << e->Testo;
            }
        return std::pair{linee, testi};
    };
    DisegnaLegendaClassi(2, 500, 0, 0, 0, "QUOTA1");
    const auto [linee, testi] = pendenze();
    EXPECT_EQ(linee, 8);
    // A slope of 0.02 over 100 m is 2 m, written as 200 cm; the sign is kept for the falling
    // slope.
    EXPECT_EQ(testi, (QStringList{"Pendenze", "0.020 - cm. 200.000 / mt. 100",
                                  "-0.010 - cm. -100.000 / mt. 100"}));
    // Without this the eight lines of the first graph would still be counted for QUOTA2.
    StatoCAD.ListaEntita.clear();
    DisegnaLegendaClassi(2, 500, 0, 0, 0, "QUOTA2");
    EXPECT_EQ(pendenze().first, 0);
}
