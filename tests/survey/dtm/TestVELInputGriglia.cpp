// Grid levelling: the grid table rebuilt to new sizes, the prints, the export of the nodes as
// points, the grid built from another job's terrain model and the conversion into the job's
// points and lines, read back by python3-dbfread.
#include "survey/dtm/VELInputGriglia.h"

#include "platform/InterfacciaScriptata.h"
#include "support/Ambiente.h"
#include "support/TabelleLavoro.h"

#include <QFile>

namespace {

// The tests share one open grid table, T, which Griglia resizes and fills. The conversions and
// prints take it as an argument, while checks from outside read the files on disk, so changes must
// be saved or closed first.
class InputGrigliaTest : public TestConTabelleLavoro {
  protected:
    void SetUp() override {
        TestConTabelleLavoro::SetUp();
        IscriviLavoroInArchivio();
        ASSERT_TRUE(ScriviDefinizioneGriglia("CAVA", Definizione));
    }
    // A grid of the size with the readings given row by row (missing ones unread).
    void Griglia(int righe, int colonne, const std::vector<std::vector<double>>& letture = {}) {
        // Resizing keeps the readings already there, so a second call in the same test overwrites
        // the cells it is given and leaves the others as they were.
        ASSERT_EQ(RidefinisciTabellaGriglia(T, "CAVA", righe, colonne), 0);
        for (size_t r = 0; r < letture.size(); ++r)
            for (size_t c = 0; c < letture[r].size(); ++c)
                ASSERT_TRUE(T.ScriviReale(int(r), int(c), letture[r][c]));
        // Saved but left open: the functions under test go on working on T.
        ASSERT_TRUE(T.Salva());
    }
    // The values follow the map's key order, which is alphabetical: A1, A2, A3 come as in the
    // table, but from ten columns on A10 would come before A2.
    static QStringList Righe(const QString& file) {
        QStringList righe;
        for (const auto& r : RecordDaFuori(file)) {
            QStringList valori;
            for (auto it = r.begin(); it != r.end(); ++it)
                valori << it.value();
            righe << valori.join(' ');
        }
        return righe;
    }
    // A missing point gives an empty map, so the field comparisons in the test fail with a
    // readable message instead of stopping the run.
    static QMap<QString, QString> Punto(const QString& num, const QString& lavoro = "CAVA") {
        for (const auto& r : RecordDaFuori(GlobaliLavoro.CartellaLavori + lavoro + ".vew"))
            if (r["NUM"] == num)
                return r;
        return {};
    }

    // Steps of 10 east and 5 north, a sight height of 100, and the first node at (1000, 2000).
    // Columns go east, rows go south, and a node's height is 100 less its reading.
    DefinizioneGriglia Definizione{10, 5, 100, 1000, 2000};
    Tabella T;
    // The mark of a node not read, stored in the tables as 999999.999.
    const double X = QuotaSconosciuta;
};

} // namespace

TEST_F(InputGrigliaTest, RidefinireTieneLeLettureEAggiungeNodiNonLetti) {
    Griglia(3, 4, {{11, 12, 13, 14}, {21, 22, 23, 24}, {31, 32, 33, 34}});
    // Fewer columns and more rows at once: the fourth column is dropped with its readings, and the
    // two new rows start unread.
    ASSERT_EQ(RidefinisciTabellaGriglia(T, "CAVA", 5, 3), 0);
    T.Chiudi();
    EXPECT_EQ(
        Righe(FileGriglia("CAVA")),
        QStringList({"11.0 12.0 13.0", "21.0 22.0 23.0", "31.0 32.0 33.0",
                     "999999.999 999999.999 999999.999", "999999.999 999999.999 999999.999"}));
    // The structure must shrink with the data: three numeric fields, 13 wide with 3 decimals,
    // enough for the unread mark.
    EXPECT_EQ(LettoDaFuori({FileGriglia("CAVA")}).value(FileGriglia("CAVA")).value(0),
              "CAMPI A1,N,13,3;A2,N,13,3;A3,N,13,3");
    Griglia(3, 4, {{11, 12, 13, 14}, {21, 22, 23, 24}, {31, 32, 33, 34}});
    ASSERT_EQ(RidefinisciTabellaGriglia(T, "CAVA", 2, 6), 0);
    T.Chiudi();
    EXPECT_EQ(Righe(FileGriglia("CAVA")),
              QStringList({"11.0 12.0 13.0 14.0 999999.999 999999.999",
                           "21.0 22.0 23.0 24.0 999999.999 999999.999"}));
    EXPECT_FALSE(QFile::exists(StatoCAD.CartellaTemporanea + "CAVA.grd"));
}

TEST_F(InputGrigliaTest, OltreLe255ColonneRifiutaELasciaLaGriglia) {
    Griglia(2, 3);
    // Closed first, so that the bytes kept for the comparison are the finished file.
    T.Chiudi();
    const QByteArray prima = ContenutoFile(FileGriglia("CAVA"));
    EXPECT_EQ(RidefinisciTabellaGriglia(T, "CAVA", 2, 256), 1);
    EXPECT_EQ(Testi().last(), "Attenzione: errore durante la definizione della griglia (1)");
    EXPECT_EQ(ContenutoFile(FileGriglia("CAVA")), prima);
}

TEST_F(InputGrigliaTest, StampeDelleLettureEDelleMedie) {
    // With 10 m between rows the slope is easy to follow: the heights are 98.8, unread, 98.8 in
    // the north row and 98.6, 98.7, 98.5 in the south one.
    Definizione.PassoNord = 10;
    Griglia(2, 3, {{1.2, X, 1.2}, {1.4, 1.3, 1.5}});
    const QStringList letture = RigheStampaLetture(T, "CAVA", Definizione);
    EXPECT_EQ(letture.first(), "STAMPA LETTURE ALLA STADIA");
    EXPECT_EQ(letture.at(7), "       1.200                   1.200");
    const QStringList numeri = RigheStampaGrigliaQuote(T, "CAVA", Definizione);
    // Unread nodes take no number and print as blanks: the first row holds 1 and 2 with a gap
    // between them, and the second goes on from 3.
    EXPECT_EQ(numeri.at(8), "         1  " + QString(12, ' ') + "         2  ");
    EXPECT_EQ(numeri.at(11), "         3           4           5  ");
    const QStringList pendenze = RigheStampaPendenzeMedie(T, "CAVA", Definizione);
    // The row means are 98.8 and 98.6, so the slope is 0.2 / 10 = 0.02, positive because the north
    // row is higher. The line is looked up by its text, and the next checks count from it.
    const int riga = int(pendenze.indexOf("Pendenza media righe 1 - 2: 0.02000"));
    ASSERT_GE(riga, 0) << pendenze.join('\n').toStdString();
    EXPECT_EQ(pendenze.at(riga + 2), "Pendenza media totale asse Nord: 0.02000");
    EXPECT_EQ(pendenze.at(riga + 3), "N.B.: Positiva se in salita verso Nord");
    const QStringList medie = RigheStampaQuoteMedie(T, "CAVA", Definizione);
    // (98.8 * 2 + 98.6 + 98.7 + 98.5) / 5
    EXPECT_TRUE(medie.contains("Quota media generale: 98.680")) << medie.join('\n').toStdString();
    EXPECT_TRUE(medie.contains("Riga 1 quota media: 98.800"));
    // One node of this column was read, so the mean is that node's height: the unread mark must
    // not enter it.
    EXPECT_TRUE(medie.contains("Colonna 2 quota media: 98.700"));
}

TEST_F(InputGrigliaTest, EsportaNuovoModelloEPoiAggiorna) {
    // One reading, in row 2 and column 3 counting from 0: the point falls at 1000 + 3 x 10 = 1030
    // east and 2000 - 2 x 5 = 1990 north, at 100 - 1.25 = 98.75.
    Griglia(3, 4, {{X, X, X, X}, {X, X, X, X}, {X, X, X, 1.25}});
    Punti({{"P1", 5, 5, {90}}});
    RichiestaGriglia r{"CAVA", VoceNuovoModello()};
    r.SenzaNumero = true;
    ASSERT_TRUE(EsportaGriglia(T, Definizione, r));
    const auto p = Punto("X2");
    EXPECT_EQ(p["EST"], "1030.0");
    EXPECT_EQ(p["NORD"], "1990.0");
    EXPECT_EQ(p["QUOTA2"], "98.75");
    // The new point has a height in the new model alone; in the model that was there before it
    // stays unknown.
    EXPECT_EQ(p["QUOTA1"], "999999.999");
    // Again into the same model: the point at the node is updated, none added.
    r.Modello = "QUOTA2";
    ASSERT_TRUE(T.ScriviReale(2, 3, 2.5));
    ASSERT_TRUE(T.Salva());
    ASSERT_TRUE(EsportaGriglia(T, Definizione, r));
    // P1 and the node's point: a second export that added instead of updating would make three.
    EXPECT_EQ(RecordDaFuori(File(".vew")).size(), 2);
    EXPECT_EQ(Punto("X2")["QUOTA2"], "97.5");
    const auto info = RecordDaFuori(File(".vef"));
    const auto riga = std::find_if(info.begin(), info.end(),
                                   [](const auto& i) { return i["CAMPO"] == "QUOTA2"; });
    // Fatal, since the lines below dereference the iterator.
    ASSERT_NE(riga, info.end());
    EXPECT_EQ((*riga)["DESCR"], "Input a griglia");
    EXPECT_EQ((*riga)["ORIGINE"], "GR");
}

TEST_F(InputGrigliaTest, ImportaDalModelloDiUnAltroLavoro) {
    CreaLavoroCorrente("ALTRO");
    Tabella punti;
    ASSERT_TRUE(punti.Apri(Lavori("ALTRO.vew")));
    ScriviPuntiProva(
        punti,
        {{"A", 0, 0, {100}}, {"B", 100, 0, {105}}, {"C", 100, 100, {105}}, {"D", 0, 100, {100}}});
    ASSERT_TRUE(punti.Chiudi());
    // Only the south-east half is covered: z = 100 + 0.05 x.
    TriangoliCompleti({});
    Tabella tri;
    ASSERT_TRUE(tri.Apri(Lavori("ALTRO.vet")));
    const int t = tri.Aggiungi();
    const std::pair<const char*, double> v[] = {{"XA", 0},   {"YA", 0},   {"ZA", 100},
                                                {"XB", 100}, {"YB", 100}, {"ZB", 105},
                                                {"XC", 100}, {"YC", 0},   {"ZC", 105}};
    for (const auto& [campo, valore] : v)
        ASSERT_TRUE(tri.ScriviReale(t, campo, valore));
    ASSERT_TRUE(tri.ScriviTesto(t, "QUOTA", "QUOTA1"));
    ASSERT_TRUE(tri.Chiudi());
    // Back to the grid's own job: the other one has to be read by its name, without being the
    // current job.
    GlobaliLavoro.NomeLavoro = "CAVA";
    double e = 0, n = 0;
    // The start is the north-west corner of the model's extent, (0, 100), even though no triangle
    // covers it.
    ASSERT_TRUE(PrimoPuntoImportazione("ALTRO", "QUOTA1", e, n));
    EXPECT_EQ(e, 0);
    EXPECT_EQ(n, 100);
    Definizione = {25, 25, 100, e, n};
    // A single node with a reading that must go: the import enlarges the grid to 100 / 25 + 1 = 5
    // nodes a side, and this corner, outside the triangle, ends up unread.
    Griglia(1, 1, {{7}});
    RichiestaGriglia r{"ALTRO", "QUOTA1"};
    r.Sovrascrivi = true;
    ASSERT_TRUE(ImportaGriglia(T, "CAVA", Definizione, r));
    ASSERT_EQ(T.ContaRecord(), 5);
    ASSERT_EQ(T.Struttura().size(), 5);
    for (int riga = 0; riga < 5; ++riga)
        for (int c = 0; c < 5; ++c) {
            const double x = 25.0 * c, y = 100 - 25.0 * riga;
            // The triangle covers y <= x, its long side included: at (50, 50) the height is 102.5
            // and the reading 100 - 102.5 = -2.5. Beyond it the nodes are unread.
            const double atteso = y <= x ? 100 - (100 + 0.05 * x) : QuotaSconosciuta;
            EXPECT_NEAR(T.LeggiReale(riga, c), atteso, 0.0005) << riga << ' ' << c;
        }
}

TEST_F(InputGrigliaTest, ConversioneMetodoASoloPrimaRiga) {
    Punti({{"S1", 1, 1, {50}}});
    {
        Tabella p;
        ASSERT_TRUE(p.Apri(File(".vew")));
        // The code begins with G like the grid's own marks, so a conversion that looked at the
        // first letter alone would take S1 for one of its points and replace it.
        ASSERT_TRUE(p.ScriviTesto(0, "GR", "GPS"));
        ASSERT_TRUE(p.Chiudi());
    }
    Griglia(2, 3, {{1, 2, 3}, {X, X, X}});
    ASSERT_TRUE(ConvertiGriglia(T, "CAVA", Definizione, true, MetodoA, true));
    EXPECT_EQ(Punto("S1")["GR"], "GPS"); // a survey code is not a grid mark
    const auto g = Punto("GR2");
    EXPECT_EQ(g["GR"], "G_");
    EXPECT_EQ(g["EST"], "1000.0");
    EXPECT_EQ(g["QUOTA1"], "99.0");
    // One row of three nodes gives two lines. The names start from 2 because S1 is already the
    // first point.
    EXPECT_EQ(LineeDaFuori(File(".vec")), QStringList({"GR2-GR3", "GR3-GR4"}));
    for (const auto& l : RecordDaFuori(File(".vec")))
        EXPECT_EQ(l["TPL"], "C");
    // Again: the grid's points and lines are replaced, not added.
    ASSERT_TRUE(ConvertiGriglia(T, "CAVA", Definizione, true, MetodoA, true));
    // S1 and the three grid points: the second run removed its own earlier points and kept the
    // surveyed one.
    EXPECT_EQ(RecordDaFuori(File(".vew")).size(), 4);
    EXPECT_EQ(RecordDaFuori(File(".vec")).size(), 2);
    const auto info = RecordDaFuori(File(".vef"));
    const auto riga = std::find_if(info.begin(), info.end(),
                                   [](const auto& i) { return i["CAMPO"] == "QUOTA1"; });
    ASSERT_NE(riga, info.end());
    EXPECT_EQ((*riga)["DESCR"], "Input a griglia");
    EXPECT_EQ((*riga)["ORIGINE"], "GR");
}

TEST_F(InputGrigliaTest, ConversioneMetodoBUnSoloContornoChiuso) {
    Griglia(2, 2, {{1, 2}, {3, 4}});
    ASSERT_TRUE(ConvertiGriglia(T, "CAVA", Definizione, true, MetodoB, false));
    QStringList contorno, marche;
    for (const auto& l : RecordDaFuori(File(".vec")))
        if (l["TPL"] == "C")
            contorno << l["PA"] + '-' + l["PB"];
    for (const auto& p : RecordDaFuori(File(".vew")))
        marche << p["NUM"] + ':' + p["GR"];
    // Points are numbered row by row, but the marks go round the edge: GR4, the south-east node,
    // is third on the way round and GR3 fourth.
    EXPECT_EQ(marche, QStringList({"GR1:GC1", "GR2:GC2", "GR3:GC4", "GR4:GC3"}));
    // The last line comes back to GR1, so the outline is closed, and each side appears once.
    EXPECT_EQ(contorno, QStringList({"GR1-GR2", "GR2-GR4", "GR4-GR3", "GR3-GR1"}));
}
