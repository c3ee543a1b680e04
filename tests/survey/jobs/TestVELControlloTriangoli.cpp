// The triangles check on small tables read back by python3-dbfread.
#include "survey/jobs/VELControlloTriangoli.h"

#include "support/TabelleLavoro.h"

#include <QDir>

namespace {

// Eight blanks, the line that follows the heading in Errori before the check's own messages.
const QString RigaSeparatrice(8, ' ');
const QString Intestazione = QStringLiteral("Triangoli controllati: %1");

// Each test fills the point table (.vew) and the triangle table (.vet), then runs Controlla.
// Results come back three ways: the returned number, the lines in Errori, and the fields written
// in .vet, which Colonna and Letti read from the closed file.
class ControlloTriangoliTest : public TestConTabelleLavoro {
  protected:
    // With lati true, the triangles are also compared with each other after the vertices. The
    // table is closed before returning, so what the check wrote is in the file when Colonna or
    // Letti reads it.
    int Controlla(bool lati) {
        Tabella triangoli;
        EXPECT_TRUE(triangoli.Apri(File(".vet")));
        const int risultato = ControllaTriangoli("CAVA", triangoli, lati, Errori);
        EXPECT_TRUE(triangoli.Chiudi());
        return risultato;
    }

    QStringList Colonna(const char* campo) const { return ColonnaDaFuori(File(".vet"), campo); }
    TabellaLetta Letti() const { return LeggiDaFuori(File(".vet")); }
};

} // namespace

TEST_F(ControlloTriangoliTest, CoordinateEAreeDaiPunti) {
    // The triangle below names its vertices as "p1" and " P2": letter case and leading blanks must
    // not keep a name from matching its point.
    Punti({{"P1", 0, 0, {0}}, {"P2", 3, 0, {0}}, {"P3", 0, 4, {12}}});
    Triangoli({{"p1", " P2", "P3"}});
    EXPECT_EQ(Controlla(false), 0);
    EXPECT_EQ(Errori, (QStringList{Intestazione.arg(1), RigaSeparatrice}));
    // Half of |(3,0,0) x (0,4,12)| = sqrt(1440) / 2.
    const TabellaLetta letti = Letti();
    // AREA is the area in plan, 3 x 4 / 2 = 6, while AREA_INCL follows the slope up to P3 at 12.
    // An empty TMP marks a triangle without errors.
    for (const auto& [campo, valore] : {std::pair{"AREA", "6.0"},
                                        {"AREA_INCL", "18.973666"},
                                        {"XB", "3.0"},
                                        {"YC", "4.0"},
                                        {"ZC", "12.0"},
                                        {"TMP", ""}})
        EXPECT_EQ(letti.Colonna(campo), QStringList{valore}) << campo;
    EXPECT_FALSE(Ui.FinestraAttesa);
}

TEST_F(ControlloTriangoliTest, ErroriDeiVertici) {
    Modelli(2);
    // TMP takes 1 for an unknown vertex, 2 for an unknown model, 3 for repeated names and 4 for no
    // area. An unknown vertex leaves X and Y at 0; an unknown model still gives them, since they
    // don't depend on it. In both cases Z is 999999.999.
    const struct {
        TriangoloProva Triangolo;
        QStringList Righe;
        const char* Codice;
        const char *Xc, *Yc, *Zc;
    } casi[] = {
        // Equal names: no area test (the area is zero too).
        {{"P1", "P2", "P1"},
         {"Triangolo logicamente errato alla linea 1"},
         "3",
         "0.0",
         "0.0",
         "0.0"},
        {{"P1", "P2", "PX"},
         {"Triangolo con Vertice C (PX) sconosciuto alla linea 1"},
         "1",
         "0.0",
         "0.0",
         "999999.999"},
        {{"P1", "P2", "P3", "quota7"},
         {"Triangolo riferito ad uno Strato/Modello (QUOTA7) inesistente alla linea 1"},
         "2",
         "0.0",
         "4.0",
         "999999.999"},
        // The last code set stays: model, then vertex.
        {{"P1", "PY", "P3", "QUOTA7"},
         {"Triangolo riferito ad uno Strato/Modello (QUOTA7) inesistente alla linea 1",
          "Triangolo con Vertice B (PY) sconosciuto alla linea 1"},
         "1",
         "0.0",
         "4.0",
         "999999.999"},
        {{"P1", "P2", "P4"},
         {"Triangolo con area uguale a zero alla linea 1"},
         "4",
         "6.0",
         "0.0",
         "1.0"},
        // The same points level in another model.
        {{"P1", "P2", "P3", "QUOTA2"}, {}, "", "0.0", "4.0", "20.0"},
    };
    for (const auto& caso : casi) {
        Ricomincia();
        Modelli(2);
        // P1, P2 and P4 are aligned in plan, but P4 is 1 higher, so the sloping area isn't zero.
        // Code 4 for that triangle therefore depends on the area in plan.
        Punti({{"P1", 0, 0, {0, 20}},
               {"P2", 3, 0, {0, 20}},
               {"P3", 0, 4, {12, 20}},
               {"P4", 6, 0, {1, 20}}});
        Triangoli({caso.Triangolo});
        AttendiControllo(
            [&] { return Controlla(true); }, caso.Righe, File(".vet"),
            {{"TMP", {caso.Codice}}, {"XC", {caso.Xc}}, {"YC", {caso.Yc}}, {"ZC", {caso.Zc}}});
    }
}

TEST_F(ControlloTriangoliTest, CoppieDiTriangoliDiUnoStessoModello) {
    // A pair found wrong gets its code on both rows: 6 for coincident, 7 for intersecting, 8 for
    // one inside the other. The messages list the vertices in an order of their own, so P1, P2, P3
    // appears as P1,P3,P2.
    const struct {
        std::vector<TriangoloProva> Triangoli;
        QStringList Righe;
        QStringList Codici;
    } casi[] = {
        {{{"P1", "P2", "P3"}, {"P2", "P3", "P1"}},
         {"Triangoli coincidenti alle linee 1 e 2 (P1,P3,P2 - P3,P1,P2)"},
         {"6", "6"}},
        // The same three points in two models are two surfaces.
        {{{"P1", "P2", "P3"}, {"P2", "P3", "P1", "QUOTA2"}}, {}, {"", ""}},
        {{{"P1", "P2", "P3"}, {"Q1", "Q2", "Q3"}},
         {"Triangoli intersecanti alle linee 1 e 2 (P1,P3,P2 - Q1,Q3,Q2)"},
         {"7", "7"}},
        // A small triangle on a corner of a large one: its centroid, tested first, lies inside.
        {{{"P1", "P2", "P3"}, {"A", "R1", "R2"}},
         {"Triangoli interni alle linee 2 e 1 (A,R2,R1 - P1,P3,P2)"},
         {"8", "8"}},
        // Wholly inside, but the large one comes first and its centroid is outside the small.
        {{{"P1", "P2", "P3"}, {"S1", "S2", "S3"}}, {}, {"", ""}},
        // Sharing a side only.
        {{{"P1", "P2", "P3"}, {"P2", "P3", "T1"}}, {}, {"", ""}},
    };
    for (const auto& caso : casi) {
        Ricomincia();
        Modelli(2);
        // The centroid of A, R1, R2 is (0.4, 0.4), inside the large triangle. That of the large
        // one is about (1.33, 1.33), beyond the side x + y = 2.5 of S1, S2, S3, so that pair
        // passes unreported.
        Punti({{"P1", 0, 0, {1, 2}},
               {"P2", 4, 0, {1, 2}},
               {"P3", 0, 4, {1, 2}},
               {"Q1", 1, 1, {1, 2}},
               {"Q2", 5, 1, {1, 2}},
               {"Q3", 1, 5, {1, 2}},
               {"A", 0, 0, {1, 2}},
               {"R1", 1, 0.2, {1, 2}},
               {"R2", 0.2, 1, {1, 2}},
               {"S1", 1, 1, {1, 2}},
               {"S2", 1.5, 1, {1, 2}},
               {"S3", 1, 1.5, {1, 2}},
               {"T1", 4, 4, {1, 2}}});
        for (const TriangoloProva& tri : caso.Triangoli)
            Triangoli({tri});
        AttendiControllo([&] { return Controlla(true); }, caso.Righe, File(".vet"),
                         {{"TMP", caso.Codici}});
        // Without the sides pass nothing of this is seen.
        Errori = {};
        EXPECT_EQ(Controlla(false), 0);
    }
}

TEST_F(ControlloTriangoliTest, DopoUnErroreDeiVerticiNonSiConfrontanoILati) {
    Punti({{"P1", 0, 0, {1}}, {"P2", 4, 0, {1}}, {"P3", 0, 4, {1}}});
    // The first two rows coincide and would get code 6 if the sides were compared. The unknown PX
    // in the third stops the check before that, so their TMP stays empty.
    Triangoli({{"P1", "P2", "P3"}, {"P2", "P3", "P1"}, {"P1", "P2", "PX"}});
    EXPECT_EQ(Controlla(true), 1);
    EXPECT_EQ(Segnalazioni(), QStringList{"Triangolo con Vertice C (PX) sconosciuto alla linea 3"});
    EXPECT_EQ(Colonna("TMP"), (QStringList{"", "", "1"}));
}

TEST_F(ControlloTriangoliTest, ArchivioDeiPuntiMancanteOBloccato) {
    Triangoli({{"P1", "P2", "P3"}});
    const QStringList righe{"Attenzione: impossibile aprire l'archivio dei punti!",
                            "Impossibile controllare i vertici e ricalcolare l'area e l'area "
                            "inclinata!"};
    {
        // Holding .vew open here makes the check's own opening fail. The block must end before the
        // file is removed below, so that the second half meets a missing file and not a locked
        // one.
        Tabella bloccata;
        ASSERT_TRUE(bloccata.Apri(File(".vew")));
        EXPECT_EQ(Controlla(false), -1);
        EXPECT_EQ(Errori, righe);
        EXPECT_TRUE(Ui.Messaggi.isEmpty());
    }
    ASSERT_TRUE(QFile::remove(File(".vew")));
    Errori = {};
    EXPECT_EQ(Controlla(false), -1);
    EXPECT_EQ(Errori, righe);
    ASSERT_EQ(Ui.Messaggi.size(), 1);
    EXPECT_EQ(Ui.Messaggi[0].Testo, "File " + File(".vew") + " non trovato !");
    // The wait window was never shown: the points are opened before any progress starts, and the
    // triangle's TMP is left as it was.
    EXPECT_TRUE(Ui.StoriaAttesa.isEmpty());
    EXPECT_EQ(Colonna("TMP"), QStringList{""});
}

TEST_F(ControlloTriangoliTest, UnValoreRifiutatoDallaTabellaFermaIlControllo) {
    // A vertex too far East for XA's 17 characters.
    Punti({{"P1", 0, 0, {1}}, {"P2", 4, 0, {1}}, {"P3", 0, 4, {1}}});
    Triangoli({{"P1", "P2", "P3"}});
    {
        Tabella punti;
        ASSERT_TRUE(punti.Apri(File(".vew")));
        // Written straight into the field, bypassing Punti. With three decimals the value takes 17
        // characters.
        ASSERT_TRUE(punti.ScriviReale(0, "EST", 9999999999999.0));
        ASSERT_TRUE(punti.Chiudi());
    }
    {
        Tabella triangoli;
        // XA is only 8 wide with 3 decimals, which leaves four digits before the point, so the
        // East of P1 can't be stored. The rows are then copied from the job's .vet.
        ASSERT_TRUE(triangoli.Crea(Lavori("CORTO.vet"), {{"VERTICE_A", 'C', 10, 0},
                                                         {"VERTICE_B", 'C', 10, 0},
                                                         {"VERTICE_C", 'C', 10, 0},
                                                         {"QUOTA", 'C', 10, 0},
                                                         {"XA", 'N', 8, 3}}));
        ASSERT_TRUE(triangoli.AggiungiDa(File(".vet")));
        EXPECT_EQ(ControllaTriangoli("CAVA", triangoli, true, Errori), -2);
        triangoli.Abbandona(); // changed for the check alone
    }
    // The last three lines are the failure: a general notice, the detail in brackets, and the
    // statement that the check can't be completed. The detail's wording is left free.
    ASSERT_EQ(Errori.size(), 5);
    EXPECT_EQ(Errori[2], "Attenzione: errore non previsto durante il controllo dei triangoli");
    EXPECT_TRUE(Errori[3].startsWith("(") && Errori[3].endsWith(")")) << Errori[3].toStdString();
    EXPECT_EQ(Errori[4], "Non è possibile completare il controllo dei vertici");
    EXPECT_FALSE(Ui.FinestraAttesa);
}

TEST_F(ControlloTriangoliTest, EscConfermatoNeiLati) {
    Punti({{"P1", 0, 0, {1}}, {"P2", 4, 0, {1}}, {"P3", 0, 4, {1}}, {"P4", 4, 4, {1}}});
    Triangoli({{"P1", "P2", "P3"}, {"P2", "P4", "P3"}});
    // The press before the start, four points, two triangles, then Esc on the sides.
    Esc({true, false, false, false, false, false, false, true});
    // Answers the confirmation that Esc raises. The check then returns 255, a value apart from the
    // error counts and the negative failures.
    Ui.Risposte.enqueue(IDYES);
    EXPECT_EQ(Controlla(true), 255);
    EXPECT_EQ(Errori.last(), "Operazione interrotta dall'utente");
    EXPECT_EQ(Colonna("VERTICE_A").size(), 2);
    // An interruption must still clean up: the temporary index is removed, the wait window closed,
    // and both triangles remain in the table.
    EXPECT_FALSE(QFile::exists(StatoCAD.CartellaTemporanea + "IND_CHK.TMP"));
    EXPECT_FALSE(Ui.FinestraAttesa);
}

TEST_F(ControlloTriangoliTest, EliminaITriangoliSenzaArea) {
    Punti({{"P1", 0, 0, {1}}, {"P2", 4, 0, {1}}, {"P3", 0, 4, {1}}, {"P4", 8, 0, {1}}});
    // The first triangle is aligned along North 0 and is the one error counted. The third has the
    // same points as the second, which goes unreported because the sides aren't compared.
    Triangoli({{"P1", "P2", "P4"}, {"P1", "P2", "P3"}, {"P3", "P2", "P1"}});
    EXPECT_EQ(Controlla(false), 1);
    Tabella triangoli;
    ASSERT_TRUE(triangoli.Apri(File(".vet")));
    // Records count from 0, so this deletes the third triangle beforehand. The return of 1 below
    // shows that only the one without area is counted, and P3 alone in VERTICE_C that neither
    // comes back.
    triangoli.Cancella(2);
    EXPECT_EQ(EliminaTriangoliAreaNulla(triangoli), 1);
    ASSERT_TRUE(triangoli.Chiudi());
    EXPECT_EQ(Colonna("VERTICE_C"), QStringList{"P3"});
    EXPECT_FALSE(Ui.FinestraAttesa);
}
