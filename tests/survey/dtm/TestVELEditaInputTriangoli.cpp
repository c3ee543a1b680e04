// The computations of the triangle and line editors and of the break-line tools: rows stored
// from picked job points, rows found again from the drawing's faces and lines, the types and
// colours of the lines, the ranges and notes of the tools, and the editors' own backups.
#include "survey/dtm/VELEditaInputContDisc.h"
#include "survey/dtm/VELEditaInputTriangoli.h"
#include "survey/dtm/VELOpzAvanzateContDisc.h"

#include "platform/InterfacciaScriptata.h"
#include "platform/SostituzioneFile.h"
#include "support/TabelleLavoro.h"
#include "survey/jobs/FunzioniDBase.h"
#include "survey/points/VELEditaInputPunti.h"

#include <QFile>

namespace {

// Gives each test a job with two models and four points, whose coordinates the picks must match
// and whose missing elevation makes some searches fail.
class EditaInputTriangoliTest : public TestConTabelleLavoro {
  protected:
    void SetUp() override {
        TestConTabelleLavoro::SetUp();
        Modelli(2);
        // The inner braces hold one elevation for each model. Point 3 has only the first, so it
        // exists in QUOTA1 and cannot be found in QUOTA2.
        Punti({{"1", 100, 200, {10, 20}},
               {"2", 110, 200, {11, 21}},
               {"3", 110, 210, {12}},
               {"4", 100.125, 210.5, {13, 23}}});
    }

    // Reads a saved table back as one text for each row, in row order, with the chosen fields
    // separated by a blank. It opens the file itself, so the tests close their own table before
    // calling it.
    static QStringList Righe(const char* estensione, std::initializer_list<const char*> campi) {
        Tabella t;
        // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot be used in
        // a function that returns one.
        EXPECT_TRUE(t.Apri(File(estensione)));
        QStringList righe;
        for (int r = 0; r < t.ContaRecord(); ++r) {
            QStringList valori;
            for (const char* c : campi)
                valori << t.LeggiTesto(r, c);
            righe << valori.join(' ');
        }
        return righe;
    }
};

PuntoScelto P(double x, double y, double z = 0) {
    return {x, y, z};
}

// A triangle by its named vertices, the rest of its fields empty.
ITri Nominato(const char* a, double xa, double ya, double za, const char* b, double xb, double yb,
              double zb, const char* c, double xc, double yc, double zc) {
    ITri t;
    t.VERTICE_A = a, t.XA = xa, t.YA = ya, t.ZA = za;
    t.VERTICE_B = b, t.XB = xb, t.YB = yb, t.ZB = zb;
    t.VERTICE_C = c, t.XC = xc, t.YC = yc, t.ZC = zc;
    return t;
}

} // namespace

TEST_F(EditaInputTriangoliTest, UnTriangoloDaTrePuntiScelti) {
    Tabella triangoli;
    ASSERT_TRUE(triangoli.Apri(File(".vet")));
    QString messaggio;
    // The picks carry no names: points 1, 2 and 4 are found from X and Y in the model asked for.
    EXPECT_EQ(AggiungiTriangoloScelto(triangoli, "CAVA", "QUOTA1", "Terreno",
                                      {P(100, 200, 5), P(110, 200), P(100.125, 210.5)}, messaggio),
              EsitoScelta::Memorizzato);
    // Point 3 has no elevation in QUOTA2: the third pick is refused, nothing written.
    EXPECT_EQ(AggiungiTriangoloScelto(triangoli, "CAVA", "QUOTA2", "Progetto",
                                      {P(100, 200), P(110, 200), P(110, 210, 7)}, messaggio),
              EsitoScelta::PuntoNonTrovato);
    // The message says which pick failed and gives its coordinates with four decimals, including
    // the picked Z. It names the model by its shown name, Progetto, not by QUOTA2.
    EXPECT_EQ(messaggio.toStdString(), "Attenzione: impossibile trovare il terzo punto\n"
                                       "(110.0000,210.0000,7.0000) sullo Strato/Modello Progetto");
    // A pick a thousandth away from the stored coordinates is no job point.
    EXPECT_EQ(AggiungiTriangoloScelto(triangoli, "CAVA", "QUOTA1", "Terreno",
                                      {P(100.001, 200), P(110, 200), P(110, 210)}, messaggio),
              EsitoScelta::PuntoNonTrovato);
    EXPECT_TRUE(messaggio.startsWith("Attenzione: impossibile trovare il primo punto"));
    ASSERT_TRUE(triangoli.Chiudi());
    // Only the first of the three attempts left a row. Its ZA is the 5 of the pick, not the 10
    // that point 1 has in QUOTA1.
    EXPECT_EQ(Righe(".vet", {"VERTICE_A", "VERTICE_B", "VERTICE_C", "QUOTA", "XC", "YC", "ZA"}),
              QStringList({"1 2 4 QUOTA1 100.125 210.500 5.000"}));
}

TEST_F(EditaInputTriangoliTest, ArchivioPuntiBloccato) {
    Tabella triangoli, occupata;
    ASSERT_TRUE(triangoli.Apri(File(".vet")));
    // Holding the points table open here keeps the functions under test from opening it, and they
    // report this with a result of its own rather than as a point not found.
    ASSERT_TRUE(occupata.Apri(File(".vew")));
    QString messaggio;
    EXPECT_EQ(AggiungiTriangoloScelto(triangoli, "CAVA", "QUOTA1", "T",
                                      {P(100, 200), P(110, 200), P(110, 210)}, messaggio),
              EsitoScelta::ArchivioPunti);
    EXPECT_EQ(messaggio, "Attenzione: impossibile accedere all'archivio dei punti");
    Tabella linee;
    ASSERT_TRUE(linee.Apri(File(".vec")));
    EXPECT_EQ(
        AggiungiLineaScelta(linee, "CAVA", "QUOTA1", "T", "C", P(100, 200), P(110, 200), messaggio),
        EsitoScelta::ArchivioPunti);
    // Neither table may gain a row, not even an empty one, when the points cannot be read.
    EXPECT_EQ(triangoli.ContaRecord(), 0);
    EXPECT_EQ(linee.ContaRecord(), 0);
}

TEST_F(EditaInputTriangoliTest, ColoriDeiNuoviTriangoli) {
    const int verde = 0x00FF00;
    // Each channel grows by 15, and one that is already full stays at 255.
    EXPECT_EQ(SchiarisciColore(verde, verde), 0x0FFF0F);
    // 0A + 0F = 19 and 0B + 0F = 1A, while F5 + 0F would pass 255 and stops at FF.
    EXPECT_EQ(SchiarisciColore(0x0A0BF5, verde), 0x191AFF);
    // From green, sixteen triangles grow lighter, the seventeenth is green again.
    int colore = verde;
    for (int k = 1; k <= 16; ++k) {
        colore = SchiarisciColore(colore, verde);
        EXPECT_EQ(colore & 0xFF, 15 * k);
    }
    // After sixteen steps the low channel is 240. One more would bring all three to 255, which is
    // white, so the starting colour comes back instead.
    EXPECT_EQ(SchiarisciColore(colore, verde), verde);
}

TEST_F(EditaInputTriangoliTest, FacceTrovateInOgniOrdineDeiVertici) {
    // The second and third rows name the same vertices in the same order and differ only in the X
    // of B, 2.5 against 2. A search by names would confuse them.
    TriangoliCompleti({
        Nominato("A", 1, 1, 1, "B", 2, 2, 2, "C", 3, 3, 3),
        Nominato("C", 3, 3, 3, "A", 1, 1, 1, "B", 2.5, 2, 2), // not the face below
        Nominato("C", 3, 3, 3, "A", 1, 1, 1, "B", 2, 2, 2),
        Nominato("D", 7, 7, 7, "E", 8, 8, 8, "F", 9, 9, 9),
    });
    Tabella triangoli;
    ASSERT_TRUE(triangoli.Apri(File(".vet")));
    bool scritta = false;
    // A face taken from the drawing is nine coordinates without names, so its row has to be found
    // by position, whichever vertex comes first.
    const FacciaTriangolo abc{1, 1, 1, 2, 2, 2, 3, 3, 3};
    const FacciaTriangolo estranea{1, 1, 1, 2, 2, 2, 4, 4, 4};
    // The first face takes the first row; the same face again finds the third, stored C, A, B.
    EXPECT_EQ(EliminaTriangoliFacce(triangoli, {abc, estranea, abc}, scritta),
              std::vector<bool>({true, false, true}));
    EXPECT_TRUE(scritta);
    EXPECT_EQ(TestoTriangoloNonTrovato(estranea).toStdString(),
              "Attenzione: Triangolo non trovato\n(1.0000,1.0000,1.0000)-(2.0000,2.0000,2.0000)-"
              "(4.0000,4.0000,4.0000)");
    ASSERT_TRUE(triangoli.Chiudi());
    // The C,A,B still here is the second row, with B at X 2.5: the first and third were deleted.
    EXPECT_EQ(TriangoliDaFuori(File(".vet")), QStringList({"C,A,B", "D,E,F"}));
}

TEST_F(EditaInputTriangoliTest, LineeScelteEliminateERitipizzate) {
    Tabella linee;
    ASSERT_TRUE(linee.Apri(File(".vec")));
    QString messaggio;
    // The elevations 1 and 2 of the picks are stored with the line, and the segments below must
    // repeat them to find its row.
    EXPECT_EQ(AggiungiLineaScelta(linee, "CAVA", "QUOTA1", "T", "C", P(100, 200, 1), P(110, 200, 2),
                                  messaggio),
              EsitoScelta::Memorizzato);
    // Point 3 has no elevation in QUOTA2, so the second end is refused and no row is added.
    EXPECT_EQ(
        AggiungiLineaScelta(linee, "CAVA", "QUOTA2", "P", "D", P(110, 200), P(110, 210), messaggio),
        EsitoScelta::PuntoNonTrovato);
    EXPECT_TRUE(messaggio.startsWith("Attenzione: impossibile trovare il secondo punto"));
    EXPECT_EQ(AggiungiLineaScelta(linee, "CAVA", "QUOTA1", "T", "D", P(110, 200, 2), P(110, 210, 3),
                                  messaggio),
              EsitoScelta::Memorizzato);
    bool scritta = false;
    // The line drawn from 2 to 1 finds the row stored 1 -> 2.
    const SegmentoLinea rovescia{110, 200, 2, 100, 200, 1};
    const SegmentoLinea seconda{110, 200, 2, 110, 210, 3};
    // Looked for in a model whose name begins the row's (QUOTA, the row QUOTA1): not found.
    EXPECT_EQ(CambiaTipoLineeSegmenti(linee, {seconda}, "QUOTA", "C", scritta),
              std::vector<bool>({false}));
    EXPECT_EQ(TestoLineaNonTrovata(seconda, "QUOTA").toStdString(),
              "Attenzione: Contorno/Discontinuità non trovato\n(110.0000,200.0000,2.0000)-"
              "(110.0000,210.0000,3.0000)\n sullo Strato/Modello QUOTA");
    // The model is compared whole, but without regard to case or to the blank at the end, so
    // "quota1 " finds QUOTA1. The row's type goes from D to C.
    EXPECT_EQ(CambiaTipoLineeSegmenti(linee, {seconda}, "quota1 ", "C", scritta),
              std::vector<bool>({true}));
    // The same segment is asked for twice: the first time deletes the only row that fits, the
    // second finds none.
    EXPECT_EQ(EliminaLineeSegmenti(linee, {rovescia, rovescia}, scritta),
              std::vector<bool>({true, false}));
    EXPECT_TRUE(scritta);
    ASSERT_TRUE(linee.Chiudi());
    EXPECT_EQ(Righe(".vec", {"PA", "PB", "TPL", "QUOTA", "ZB"}),
              QStringList({"2 3 C QUOTA1 3.000"}));
}

TEST_F(EditaInputTriangoliTest, TipoDigitatoNellaGriglia) {
    const std::pair<const char*, const char*> casi[] = {
        {"c", "C"}, {" Contorno ", "C"},    {"CONTORNO", "C"}, {"d", "D"}, {"discontinuità", "D"},
        {"x", "*"}, {"DISCONTINUITÀ", "*"}, // only a to z change case: À is not à
    };
    // The second argument is what comes back when the text is not recognised. An asterisk, which
    // is no line type, makes that case easy to tell from C and D.
    for (const auto& [testo, atteso] : casi)
        EXPECT_EQ(TipoLineaDaTesto(QString::fromUtf8(testo), "*"), atteso) << testo;
}

TEST_F(EditaInputTriangoliTest, ColoriDeiModelliNellaVistaTotale) {
    // Colours keep red in the low byte, so 255 is red and 65280, which is 255 * 256, is green.
    const int rosso = 255, verde = 65280;
    EXPECT_EQ(ColoreModelloContDisc(0, rosso, verde), 0x00FF00); // red is the boundary colour
    EXPECT_EQ(ColoreModelloContDisc(1, rosso, verde), 0x00FFFF); // yellow
    EXPECT_EQ(ColoreModelloContDisc(2, rosso, verde), 0xFF00FF); // green is the break lines'
    // Index 7 gives the same colour as index 0, so a colour alone does not identify a model when
    // there are many.
    EXPECT_EQ(ColoreModelloContDisc(7, rosso, verde), 0x00FF00);
}

TEST_F(EditaInputTriangoliTest, InserimentoSequenziale) {
    // Risultato is the number of lines added, or -1 when the limits are refused; only in that case
    // is a message expected.
    struct Caso {
        const char *Da, *A, *Tipo;
        int Risultato;
        QStringList Righe;
        const char* Messaggio;
    };
    // The limits may come in either order: 12 and 9 give the lines from 9 up to 12, three in all.
    // Equal limits are valid and give no line. The names are stored although the fixture writes
    // only points 1 to 4.
    const Caso casi[] = {
        {"12", "9", "C", 3, {"9 10 C QUOTA2", "10 11 C QUOTA2", "11 12 C QUOTA2"}, ""},
        {"4", "4", "D", 0, {}, ""},
        {"4", "", "D", -1, {}, "Attenzione: Campo del numero iniziale o finale vuoto"},
        {"4", "7a", "D", -1, {}, "Attenzione: il numero iniziale o finale non è corretto"},
    };
    for (const Caso& caso : casi) {
        // Starts each case from a fresh job, since the rows are compared whole and those of the
        // case before would be counted too.
        Ricomincia();
        Tabella linee;
        ASSERT_TRUE(linee.Apri(File(".vec")));
        QString messaggio;
        EXPECT_EQ(InserisciContDiscSequenza(linee, caso.Da, caso.A, "QUOTA2", caso.Tipo, messaggio),
                  caso.Risultato);
        EXPECT_EQ(messaggio, QString::fromUtf8(caso.Messaggio));
        ASSERT_TRUE(linee.Chiudi());
        EXPECT_EQ(Righe(".vec", {"PA", "PB", "TPL", "QUOTA"}), caso.Righe) << caso.Da << caso.A;
    }
}

TEST_F(EditaInputTriangoliTest, EliminazioneDiUnIntervallo) {
    // For the range 3 to 6 in QUOTA1 both ends of a line must lie inside. Row 0 is left out
    // because of point 2, row 3 because of X7 and row 7 because of its model, while 6-3 counts
    // although it runs backwards.
    Linee({{"2", "3", "C", "QUOTA1"},
           {"3", "4", "C", "QUOTA1"},
           {"4", "5", "D", "QUOTA1"},
           {"X7", "4", "C", "QUOTA1"}, // a name that is no number is passed over
           {"5", "6", "C", "QUOTA1"},
           {"6", "3", "C", "QUOTA1"},
           {"4", "6", "D", "QUOTA1"},
           {"3", "4", "C", "QUOTA2"}});
    Tabella linee;
    ASSERT_TRUE(linee.Apri(File(".vec")));
    QString messaggio;
    // Asked row by row from the last: No keeps 5-6 (row 4), and it is asked only once.
    QList<int> chieste;
    // Going from the last row to the first, a deletion moves only rows already asked about, so the
    // numbers still to come stay right.
    const auto conferma = [&](int riga) {
        chieste << riga;
        return riga != 4;
    };
    EXPECT_EQ(EliminaContDiscIntervallo(linee, "6", "3", "QUOTA1", conferma, messaggio), 4);
    // Five rows are in range and one is refused, hence the four deletions counted above.
    EXPECT_EQ(chieste, QList<int>({6, 5, 4, 2, 1}));
    EXPECT_EQ(EliminaContDiscIntervallo(linee, "", "3", "QUOTA1", {}, messaggio), -1);
    EXPECT_EQ(messaggio, "Attenzione: Campo del numero iniziale o finale vuoto");
    ASSERT_TRUE(linee.Chiudi());
    EXPECT_EQ(Righe(".vec", {"PA", "PB", "QUOTA"}),
              QStringList({"2 3 QUOTA1", "X7 4 QUOTA1", "5 6 QUOTA1", "3 4 QUOTA2"}));
}

TEST_F(EditaInputTriangoliTest, AnelliDalleNote) {
    Tabella punti;
    ASSERT_TRUE(punti.Apri(File(".vew")));
    // The elevations are in the first model only, so the lines made from these points are looked
    // for in QUOTA1.
    ScriviPunti(punti, {{"101", 1, 1, {1}},
                        {"102", 2, 1, {2}},
                        {"103", 2, 2, {3}},
                        {"201", 5, 5, {5}},
                        {"301", 6, 6, {6}},
                        {"302", 7, 7, {7}}});
    const std::pair<const char*, const char*> note[] = {
        {"101", "ciglio"}, {"102", "ciglio"}, {"103", "ciglio"}, {"201", "solo"},
        {"301", "Muro"},   {"302", "Muro"},   {"1", "CIGLIO"}};
    for (const auto& [num, nota] : note)
        ASSERT_TRUE(punti.ScriviTesto(CercaRigaPuntoPerNome(punti, num), "NOTA1", nota));
    // Point 1 comes first: its form of the note is the one listed.
    EXPECT_EQ(NoteModello(punti, "NOTA1"), QStringList({"CIGLIO", "solo", "Muro"}));
    Tabella linee;
    ASSERT_TRUE(linee.Apri(File(".vec")));
    QString messaggio;
    // Three points with one note make a closed ring of three lines, a single point makes none, and
    // two points make one line, not one each way: 3 + 0 + 1 = 4. Point 1, noted CIGLIO, takes no
    // part in the ring asked for as ciglio.
    EXPECT_EQ(InserisciContDiscDaNote(linee, punti, "QUOTA1", "NOTA1", {"ciglio", "solo", "Muro"},
                                      "D", messaggio),
              4);
    ASSERT_TRUE(linee.Chiudi());
    // XB and ZB belong to the second end of each line. The row that closes the ring ends at 101
    // and so has that point's X 1 and elevation 1.
    EXPECT_EQ(Righe(".vec", {"PA", "PB", "TPL", "QUOTA", "XB", "ZB"}),
              QStringList({"101 102 D QUOTA1 2.000 2.000", "102 103 D QUOTA1 2.000 3.000",
                           "103 101 D QUOTA1 1.000 1.000", "301 302 D QUOTA1 7.000 7.000"}));
    punti.Abbandona(); // changed for the test's reading alone
}

TEST_F(EditaInputTriangoliTest, CopiaDiUnaSolaTabella) {
    Triangoli({{"1", "2", "3"}});
    Linee({{"1", "2"}});
    // The bytes are kept before the copies are taken, so that the restored file can be compared
    // whole and not just by its rows.
    const QByteArray prima = ContenutoFile(File(".vet"));
    CopiaSicurezzaEditor linee, triangoli;
    // Limits the copy to one table. The points table is in neither list, and the check on .vew
    // below shows that it is not copied.
    linee.SoloEstensioni = {"vec"};
    triangoli.SoloEstensioni = {"vet"};
    ASSERT_TRUE(PrendiCopiaSicurezzaEditor(linee));
    ASSERT_TRUE(PrendiCopiaSicurezzaEditor(triangoli));
    // Each editor's copy is its own: the second did not take the first's away.
    EXPECT_TRUE(QFile::exists(FileCopiaSicurezza(File(".vec"))));
    EXPECT_TRUE(QFile::exists(FileCopiaSicurezza(File(".vet"))));
    EXPECT_FALSE(QFile::exists(FileCopiaSicurezza(File(".vew"))));
    Triangoli({{"4", "5", "6"}});
    // Restoring puts the old bytes back and uses up the copy of the triangles, while that of the
    // lines stays until its own editor removes it.
    ASSERT_TRUE(RipristinaCopiaSicurezzaEditor(triangoli));
    EXPECT_EQ(ContenutoFile(File(".vet")), prima);
    EXPECT_FALSE(QFile::exists(FileCopiaSicurezza(File(".vet"))));
    EXPECT_TRUE(QFile::exists(FileCopiaSicurezza(File(".vec"))));
    EliminaCopiaSicurezzaEditor(linee);
    EXPECT_FALSE(QFile::exists(FileCopiaSicurezza(File(".vec"))));
}

TEST_F(EditaInputTriangoliTest, RigaDiStato) {
    // The row is counted from 0 and shown from 1, so index 2 reads 3/5. The words before the name
    // shrink as the name grows: 4 letters keep the whole phrase, 11 shorten it and 21 drop it.
    // With no rows, -1 reads as 0/0.
    EXPECT_EQ(TestoStatoEditorDTM("CAVA", 2, 5), " Lavoro corrente: CAVA - Linea corrente: 3/5");
    EXPECT_EQ(TestoStatoEditorDTM("CAVA_NORD_2", 0, 1),
              " Lavoro: CAVA_NORD_2 - Linea corrente: 1/1");
    EXPECT_EQ(TestoStatoEditorDTM("CAVA_NORD_AMPLIAMENTO", -1, 0),
              "CAVA_NORD_AMPLIAMENTO - Linea corrente: 0/0");
}

TEST_F(EditaInputTriangoliTest, SalvataggioNonRiuscito) {
    Tabella triangoli, linee;
    ASSERT_TRUE(triangoli.Apri(File(".vet")));
    ASSERT_TRUE(linee.Apri(File(".vec")));
    QString messaggio;
    // The failure is set after the tables are open and the picks are all good points, so only the
    // saving can go wrong.
    ProgrammaGuasto(1, ModoGuasto::Errore, GlobaliLavoro.CartellaLavori);
    EXPECT_EQ(AggiungiTriangoloScelto(triangoli, "CAVA", "QUOTA1", "T",
                                      {P(100, 200), P(110, 200), P(100.125, 210.5)}, messaggio),
              EsitoScelta::ErroreSalvataggio);
    EXPECT_TRUE(messaggio.startsWith("Attenzione: si è verificato un errore durante il "
                                     "salvataggio del triangolo\n("))
        << messaggio.toStdString();
    // The row prepared for the triangle must be gone after the failure, or the open table would
    // show a triangle that the file does not have.
    EXPECT_EQ(triangoli.ContaRecord(), 0);
    // The failure is set again for the line, which must behave in the same way with a message of
    // its own.
    ProgrammaGuasto(1, ModoGuasto::Errore, GlobaliLavoro.CartellaLavori);
    EXPECT_EQ(
        AggiungiLineaScelta(linee, "CAVA", "QUOTA1", "T", "C", P(100, 200), P(110, 200), messaggio),
        EsitoScelta::ErroreSalvataggio);
    EXPECT_TRUE(messaggio.startsWith("Attenzione: si è verificato un errore durante il "
                                     "salvataggio del contorno/discontinuità\n("));
    EXPECT_EQ(linee.ContaRecord(), 0);
    // Takes the failure away at the end, so that it does not reach the writes that follow.
    ProgrammaGuasto(0);
}
