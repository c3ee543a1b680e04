/*
 * Checks the loaders of line type, hatch pattern and font files, and the function that cleans
 * names. Most tests write a small file with ScriviFile, load it, and compare the resulting
 * StatoCAD list with the message left as the last entry of Ui.Righe. Parameterised suites cover
 * the line schema, the hatch angle, the shape commands, the font errors and the names, while
 * single tests cover what happens across a whole file. The three loaders treat a bad file
 * differently: line types roll the list back, hatches keep the patterns already finished, and a
 * font is dropped whole. The last tests load the program's own files and follow the font's strokes
 * to see where the pen ends.
 */
#include "foundation/CADFileStili.h"
#include "platform/Codifica.h"
#include "platform/Percorsi.h"
#include "support/DisegnoVuoto.h"

#include <cmath>
#include <numbers>

namespace {

using FileStiliTest = TestConDisegno;

using std::numbers::pi;

// An expected schema element. As the cases show, a positive number gives type 2, a negative one
// type 1 with its length made positive, zero type 0, an x prefix type 3 and a bracketed block type
// 5 with length 0.
struct Elemento {
    int Tipo;
    double Lunghezza;
};

struct CasoTipoLinea {
    const char* Riga;
    std::vector<Elemento> Attesi;
};

// Needs both the drawing fixture, which supplies StatoCAD and ScriviFile, and a parameter, hence
// the two bases.
class SchemaTipoLinea : public TestConDisegno,
                        public ::testing::WithParamInterface<CasoTipoLinea> {};

TEST_P(SchemaTipoLinea, LaRigaDelloSchemaDaGliElementi) {
    const QString file =
        ScriviFile("PROVA.LIN", QString("*PROVA,prova\n") + GetParam().Riga + "\n");
    auto& lista = StatoCAD.ListaTipiLineaFile;
    CaricaFileTipiLinea(file, lista);
    // A load that succeeds adds no CONTINUA to this list, unlike the failed loads tested below.
    ASSERT_EQ(Nomi(lista), QStringList({"PROVA"}));
    const auto& elementi = lista[0]->Elementi;
    // Stops the test on a different size, since the loop indexes both lists with the same counter.
    ASSERT_EQ(elementi.size(), GetParam().Attesi.size());
    for (size_t i = 0; i < elementi.size(); ++i) {
        EXPECT_EQ(elementi[i].Tipo, GetParam().Attesi[i].Tipo) << i;
        EXPECT_DOUBLE_EQ(elementi[i].Lunghezza, GetParam().Attesi[i].Lunghezza) << i;
    }
}

// A schema without a dash or gap of some length, such as "A", "A,0" or a lone bracketed block,
// becomes a single type 2 element of 1.7e308; so does a comment standing in the schema's place.
// Commas inside brackets do not split the block. An unclosed bracket swallows the rest of the row,
// so "A,1,[APERTA,-.5" loses its gap, and an empty field ends the reading: "A,1,,-.5" keeps just
// the 1.
INSTANTIATE_TEST_SUITE_P(
    Schemi, SchemaTipoLinea,
    ::testing::Values(CasoTipoLinea{"A,.5,-.25,0,-.25", {{2, .5}, {1, .25}, {0, 0}, {1, .25}}},
                      CasoTipoLinea{"A,0", {{2, 1.7e308}}}, CasoTipoLinea{"A,0,0", {{2, 1.7e308}}},
                      CasoTipoLinea{"A", {{2, 1.7e308}}},
                      CasoTipoLinea{"A,[TESTO,S=.1]", {{2, 1.7e308}}},
                      CasoTipoLinea{"A, 1.25 ,-.5,x.3,-.5", {{2, 1.25}, {1, .5}, {3, .3}, {1, .5}}},
                      CasoTipoLinea{"A,1,[\"GAS\",STANDARD,S=.1],-.5", {{2, 1}, {5, 0}, {1, .5}}},
                      CasoTipoLinea{"A,1,[APERTA,-.5", {{2, 1}, {5, 0}}},
                      CasoTipoLinea{"A,1,,-.5", {{2, 1}}},
                      CasoTipoLinea{"; commento senza virgole", {{2, 1.7e308}}}));

// Names are compared in capitals, so TRATTO repeats Tratto and is dropped. The 26-letter name is
// cut to 25 characters and the 33-digit description to 30; a description also ends at the next
// comma, so "prima,dopo" leaves "prima". A header with no schema row after it, like ULTIMA, adds
// nothing.
TEST_F(FileStiliTest, IlPrimoNomeVinceEContinuaResta) {
    ScriviFile("linee.lin", "; tipi di prova\n"
                            "\n"
                            "*Tratto,Primo\n"
                            "A,.5,-.25\n"
                            "*CONTINUA,Finta\n"
                            "A,1,-1\n"
                            "*TRATTO,Secondo\n"
                            "A,2,-2\n"
                            "*UNNOMEDIVENTISEICARATTERIX,1234567890123456789012345"
                            "67890123,x\n"
                            "A,1,-1\n"
                            "*VIRGOLA,prima,dopo\n"
                            "A,1,-1\n"
                            "*ULTIMA,senza schema\n");
    // The file was written as linee.lin and is asked for in capitals: the load must find it all
    // the same.
    CaricaFileTipiLinea(CartellaProgramma + "LINEE.LIN", StatoCAD.ListaTipiLinea);
    const auto& lista = StatoCAD.ListaTipiLinea;
    EXPECT_EQ(Nomi(lista), QStringList({"DaLayer", "DaBlocco", "CONTINUA", "TRATTO",
                                        "UNNOMEDIVENTISEICARATTERI", "VIRGOLA"}));
    // The file's CONTINUA would have length 1. Finding 10000000 shows that the entry not taken
    // from the file was kept.
    EXPECT_DOUBLE_EQ(lista[2]->Elementi.at(0).Lunghezza, 10000000);
    EXPECT_EQ(lista[3]->Descrizione, "Primo");
    EXPECT_DOUBLE_EQ(lista[3]->Elementi.at(0).Lunghezza, .5);
    EXPECT_EQ(lista[4]->Descrizione, "123456789012345678901234567890");
    EXPECT_EQ(lista[5]->Descrizione, "prima");
    EXPECT_EQ(Ui.Righe.last(),
              "Caricamento file tipolinea: " + CartellaProgramma + "LINEE.LIN ... Ok");
}

// The bad number undoes the whole file: BUONA was read correctly but goes too. Then CONTINUA is
// added to what was there before.
TEST_F(FileStiliTest, UnNumeroErratoRipristinaLaListaDeiTipi) {
    const QString file = ScriviFile("ERR.LIN", "*BUONA,b\nA,1,-1\n*CATTIVA,c\nA,1,-z\n");
    auto& lista = StatoCAD.ListaTipiLineaFile;
    // An entry present before the load tells a rollback, which keeps GIA, from a plain clearing of
    // the list.
    lista.push_back(std::make_unique<InfoTipoLinea>(InfoTipoLinea{"GIA", "", {}}));
    CaricaFileTipiLinea(file, lista);
    EXPECT_EQ(Nomi(lista), QStringList({"GIA", "CONTINUA"}));
    EXPECT_EQ(Ui.Righe.last(),
              "Caricamento file tipolinea: " + file + " ... Errore ('-z' non è un numero valido)");
}

TEST_F(FileStiliTest, UnFileMancanteLoDiceEAssicuraContinua) {
    const QString file = CartellaProgramma + "NESSUNO.LIN";
    CaricaFileTipiLinea(file, StatoCAD.ListaTipiLineaFile);
    EXPECT_EQ(Nomi(StatoCAD.ListaTipiLineaFile), QStringList({"CONTINUA"}));
    CaricaFileTratteggi(file);
    CaricaFileFonte(file);
    const QString riga = "File non trovato: \"" + file + "\"";
    // The three loaders report a missing file with the same line, one after the other.
    EXPECT_EQ(Ui.Righe.mid(Ui.Righe.size() - 3), QStringList({riga, riga, riga}));
    EXPECT_TRUE(StatoCAD.ListaTratteggi.empty());
    EXPECT_TRUE(StatoCAD.ListaFonti.empty());
}

// The angle as written in the file, in degrees, and the value expected in memory, in radians.
struct CasoAngolo {
    const char* Gradi;
    double Radianti;
};

class AngoloTratteggioTest : public TestConDisegno,
                             public ::testing::WithParamInterface<CasoAngolo> {};

// At most one turn is added or taken away: 450 becomes 90 and -90 becomes 270, but 720 stops at
// 360 and -450 at -90. The value 359.99999999 must come out as 0; it is about 1.7e-10 radians
// short of a turn, far more than the 1e-12 tolerance, so the loader has to snap it.
TEST_P(AngoloTratteggioTest, UnaSolaCorrezioneDiUnGiro) {
    CaricaFileTratteggi(ScriviFile("A.PAT", QString("*A\n") + GetParam().Gradi + ",0,0,0,1\n"));
    ASSERT_EQ(StatoCAD.ListaTratteggi.size(), 1u);
    EXPECT_NEAR(StatoCAD.ListaTratteggi[0]->Linee.at(0).Angolo, GetParam().Radianti, 1e-12);
}

INSTANTIATE_TEST_SUITE_P(Angoli, AngoloTratteggioTest,
                         ::testing::Values(CasoAngolo{"360", 0}, CasoAngolo{"-90", 3 * pi / 2},
                                           CasoAngolo{"450", pi / 2}, CasoAngolo{"720", 2 * pi},
                                           CasoAngolo{"-450", -pi / 2}, CasoAngolo{"45", pi / 4},
                                           CasoAngolo{"359.99999999", 0}));

// Blank lines and comments between pattern lines do not close a pattern, so MISTO has two lines. A
// header directly followed by another gives an empty pattern that is still kept, and the last line
// counts without a newline.
TEST_F(FileStiliTest, IModelliFinisconoAllIntestazioneOAllaFineDelFile) {
    CaricaFileTratteggi(ScriviFile("T.PAT", "; modelli\n"
                                            "*vuoto,nessuna linea\n"
                                            "*Misto,dettagli\n"
                                            "0, 1,2, 3,4, .5,-.25,0\n"
                                            "; commento tra le linee\n"
                                            "\n"
                                            "90, 0,0, 0,1\n"
                                            "*ULTIMO\n"
                                            "45,0,0,0,.1"));
    const auto& modelli = StatoCAD.ListaTratteggi;
    EXPECT_EQ(Nomi(modelli), QStringList({"VUOTO", "MISTO", "ULTIMO"}));
    EXPECT_TRUE(modelli[0]->Linee.empty());
    ASSERT_EQ(modelli[1]->Linee.size(), 2u);
    const LineaTratteggio& linea = modelli[1]->Linee[0];
    // After the angle come the origin and then the offset; whatever follows is the dash list.
    EXPECT_EQ(std::vector<double>({linea.OrigineX, linea.OrigineY, linea.Dx, linea.Dy}),
              std::vector<double>({1, 2, 3, 4}));
    ASSERT_EQ(linea.Elementi.size(), 3u);
    EXPECT_EQ(linea.Elementi[0].Tipo, 2);
    EXPECT_EQ(linea.Elementi[1].Tipo, 1);
    EXPECT_DOUBLE_EQ(linea.Elementi[1].Lunghezza, .25);
    EXPECT_EQ(linea.Elementi[2].Tipo, 0);
    // The total adds lengths without their sign: .5 + .25 + 0.
    EXPECT_DOUBLE_EQ(linea.LunghezzaTotale, .75);
    EXPECT_EQ(modelli[2]->Linee.size(), 1u);
    EXPECT_TRUE(Ui.Righe.last().endsWith("T.PAT ... Ok"));
}

// The row right after a header, unless it is another header, is read as a pattern line, so a
// comment there fails as a number. BUONO was complete before the error and stays; CATTIVO is not
// added.
TEST_F(FileStiliTest, UnCommentoDopoLIntestazioneFermaITratteggi) {
    const QString file = ScriviFile("C.PAT", "*BUONO\n0,0,0,0,1\n*CATTIVO\n; note\n0,0,0,0,1\n");
    CaricaFileTratteggi(file);
    EXPECT_EQ(Nomi(StatoCAD.ListaTratteggi), QStringList({"BUONO"}));
    EXPECT_EQ(Ui.Righe.last(), "Caricamento file tratteggio: " + file +
                                   " ... Errore ('; note' non è un numero valido)");
}

// A shape's command bytes and the strokes they must give, each as pen state, length and direction
// in radians.
struct CasoForma {
    const char* Definizione;
    std::vector<TrattoFonte> Tratti;
};

class FormaTest : public TestConDisegno, public ::testing::WithParamInterface<CasoForma> {};

// The leading zero makes the shape number hexadecimal: *065 is stored at 0x65, which is 101, and
// not at 65.
TEST_P(FormaTest, ComandiETrattiDellaForma) {
    const QString file =
        ScriviFile("F.FNT", QString("*0,4,prova\n6,2\n*065,1,A\n") + GetParam().Definizione + "\n");
    CaricaFileFonte(file);
    // The last loader message is printed on failure, since it says why no font was added.
    ASSERT_EQ(StatoCAD.ListaFonti.size(), 1u) << Ui.Righe.last().toStdString();
    const auto& tratti = StatoCAD.ListaFonti[0]->Forme[0x65];
    ASSERT_EQ(tratti.size(), GetParam().Tratti.size());
    for (size_t i = 0; i < tratti.size(); ++i) {
        EXPECT_EQ(tratti[i].PennaGiu, GetParam().Tratti[i].PennaGiu) << i;
        EXPECT_NEAR(tratti[i].Lunghezza, GetParam().Tratti[i].Lunghezza, 1e-12) << i;
        EXPECT_NEAR(tratti[i].Direzione, GetParam().Tratti[i].Direzione, 1e-12) << i;
    }
}

// In 0LD, L is the length and D the direction in steps of pi/8: 014 is 1 long at pi/2. Diagonals
// stretch, so 02E is 2√2 long at 7pi/4. The pen starts up; 1 lowers it and 2 lifts it. 4
// multiplies and 3 divides the scale: 4,6,3,4,040 gives 4 * 6 / 4 = 6. 8 takes one displacement, 9
// takes pairs up to (0,0), and 14 skips the next command with its arguments. A 0 at a row's end
// does not stop the reading, while 10 leaves the shape without strokes.
INSTANTIATE_TEST_SUITE_P(
    Forme, FormaTest,
    ::testing::Values(CasoForma{"014,0", {{0, 1, pi / 2}}}, CasoForma{"1,018,0", {{1, 1, pi}}},
                      CasoForma{"021", {{0, std::sqrt(5.0), pi / 8}}},
                      CasoForma{"1,02E,4,3,010", {{1, 2 * std::sqrt(2.0), 7 * pi / 4}, {1, 3, 0}}},
                      CasoForma{"4,6,3,4,040,0", {{0, 6, 0}}},
                      CasoForma{
                          "1,8,(-3,4),2,9,(0,2),(3,0),(0,0),010",
                          {{1, 5, pi - std::atan(4.0 / 3)}, {0, 2, pi / 2}, {0, 3, 0}, {0, 1, 0}}},
                      CasoForma{"14,8,(1,2),14,3,2,014,0", {{0, 1, pi / 2}}},
                      CasoForma{"1,010,\n; nota\n020,0", {{1, 1, 0}, {1, 2, 0}}},
                      CasoForma{"1,010,0\n\n020,0", {{1, 1, 0}, {1, 2, 0}}},
                      CasoForma{"1,010,10,(2,-3),020,0", {}}));

// Pen and scale are not reset between shapes. Shape 49 lowers the pen and doubles the scale, so
// the bare 010 of shape 51 is drawn with length 2. Shape 50, which uses command 12, has no
// strokes. A later *0 header ends the reading, so shape 52 stays empty.
TEST_F(FileStiliTest, LaFonteConservaPennaEScalaTraLeForme) {
    const QString file = ScriviFile("S.FNT", "; fonte\n"
                                             "*UNIFONT,6,prova\n"
                                             " 9 ,2\n"
                                             "*49,4,uno\n"
                                             "1,4,2,010,0\n"
                                             "*50,4,due\n"
                                             "12,(1,1,1),010,0\n"
                                             "*51,2,tre\n"
                                             "010,0\n"
                                             "*0,1,fine\n"
                                             "*52,2,non letta\n"
                                             "010,0\n");
    CaricaFileFonte(file);
    ASSERT_EQ(StatoCAD.ListaFonti.size(), 1u);
    const InfoFonte& fonte = *StatoCAD.ListaFonti[0];
    // The font's name is the full path it was loaded from, not the text in its header.
    EXPECT_EQ(fonte.Nome, file);
    // The first number of the row under the header, read despite the spaces around it.
    EXPECT_EQ(fonte.Sopra, 9);
    EXPECT_TRUE(fonte.Forme[50].empty());
    ASSERT_EQ(fonte.Forme[51].size(), 1u);
    EXPECT_EQ(fonte.Forme[51][0].PennaGiu, 1);
    EXPECT_DOUBLE_EQ(fonte.Forme[51][0].Lunghezza, 2);
    EXPECT_TRUE(fonte.Forme[52].empty());
    EXPECT_EQ(Ui.Righe.last(), "Caricamento fonte: " + file + " ... OK");
    // The status bar must be hidden again after a load; the error test asks the same after a
    // failure.
    EXPECT_FALSE(Ui.BarraStatoVisibile);
}

// Messaggio is just the text between the brackets of the error line; the test builds the rest
// around it.
struct CasoErroreFonte {
    const char* Definizione;
    const char* Messaggio;
};

class ErroreFonteTest : public TestConDisegno,
                        public ::testing::WithParamInterface<CasoErroreFonte> {};

// The font joins the list only if the whole file can be read, so one bad byte in shape 65 leaves
// ListaFonti empty.
TEST_P(ErroreFonteTest, LaFonteErrataNonVieneAggiunta) {
    const QString file =
        ScriviFile("E.FNT", QString("*0,4,prova\n6,2\n*65,1,A\n") + GetParam().Definizione + "\n");
    CaricaFileFonte(file);
    EXPECT_TRUE(StatoCAD.ListaFonti.empty());
    EXPECT_EQ(Ui.Righe.last(),
              "Caricamento fonte: " + file + " ... Errore (" + GetParam().Messaggio + ")");
    EXPECT_FALSE(Ui.BarraStatoVisibile);
}

// A vector has two digits after its zero, so 0144 is refused. In "3,0" the zero divisor is
// reported as such instead of reaching the scale.
INSTANTIATE_TEST_SUITE_P(
    Errori, ErroreFonteTest,
    ::testing::Values(CasoErroreFonte{"1,20,0", "'20' non è un numero valido"},
                      CasoErroreFonte{"1,0144,0", "'0144' non è un numero valido"},
                      CasoErroreFonte{"3,0,010", "Divisione per zero"},
                      CasoErroreFonte{"8,(a,1)", "'a' non è un numero valido"}));

struct CasoNome {
    const char* Nome;
    const char* Valido;
};

// Needs no drawing, since the function is tested from its argument and result alone.
class NomeValidoTest : public ::testing::TestWithParam<CasoNome> {};

TEST_P(NomeValidoTest, SoloCaratteriAmmessi) {
    EXPECT_EQ(ConvertiNomeValido(QString::fromUtf8(GetParam().Nome)), GetParam().Valido);
}

// Outer blanks are trimmed first, then each character not allowed becomes one underscore. A name
// of blanks alone still gives "_", not an empty name. The accented letter counts once although it
// takes two bytes in UTF-8; hyphen, dollar and the case of letters are kept.
INSTANTIATE_TEST_SUITE_P(Nomi, NomeValidoTest,
                         ::testing::Values(CasoNome{"Strada 1/2", "Strada_1_2"},
                                           CasoNome{"  \t ", "_"},
                                           CasoNome{" Città-$x_Y ", "Citt_-$x_Y"},
                                           CasoNome{"a.b,c", "a_b_c"}));

TEST_F(FileStiliTest, IFilePredefinitiSiCaricanoSenzaErrori) {
    const QString tipi = CartellaDefaultProgramma() + "Tipi/";
    auto& lista = StatoCAD.ListaTipiLineaFile;
    CaricaFileTipiLinea(tipi + "LINEE.LIN", lista);
    CaricaFileTratteggi(tipi + "TRATTI.PAT");
    CaricaFileFonte(tipi + "TXT.FNT");
    EXPECT_EQ(Ui.Righe.filter("Errore"), QStringList());
    // Line types and hatches end with "Ok" and fonts with "OK", so the search ignores case. Three
    // matches mean that each load finished.
    EXPECT_EQ(Ui.Righe.filter(" ... O", Qt::CaseInsensitive).size(), 3);
    for (const char* nome : {"TRATTEGGIATA", "TRATTEGGIATA2", "TRATTEGGIATAX2", "PUNTEGGIATA",
                             "TRATTOPUNTO", "ASSE", "NASCOSTA", "CONFINE"})
        EXPECT_GE(CercaTipoLinea(nome, lista), 0) << nome;
    // A first element this long would mean a schema that fell back to 1.7e308, a line without
    // gaps.
    for (const auto& tipo : lista)
        EXPECT_LT(tipo->Elementi[0].Lunghezza, 1e6) << tipo->Nome.toStdString();
    for (const char* nome : {"LINEE45", "GRIGLIA", "MATTONI", "TERRENO", "GHIAIA", "CALCESTRUZZO"})
        EXPECT_GE(CercaTratteggio(nome), 0) << nome;
    ASSERT_EQ(StatoCAD.ListaFonti.size(), 1u);
    const InfoFonte& fonte = *StatoCAD.ListaFonti[0];
    // Every character ends on the base line, to the right of where it started.
    for (const char c : QByteArray("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
                                   "0123456789.,-+/:()=%'\" ")) {
        const auto& tratti = fonte.Forme[static_cast<unsigned char>(c)];
        // Adding up the strokes from (0, 0) gives the pen's final position.
        double x = 0, y = 0;
        for (const TrattoFonte& tratto : tratti) {
            x += tratto.Lunghezza * std::cos(tratto.Direzione);
            y += tratto.Lunghezza * std::sin(tratto.Direzione);
        }
        EXPECT_FALSE(tratti.empty()) << c;
        EXPECT_NEAR(y, 0, 1e-9) << c;
        EXPECT_GT(x, 2) << c;
    }
    // The line feed only moves the pen down, by more than a capital letter is high.
    double x = 0, y = 0;
    for (const TrattoFonte& tratto : fonte.Forme['\n']) {
        // A stroke with the pen down would draw a visible mark at each line break.
        EXPECT_EQ(tratto.PennaGiu, 0);
        x += tratto.Lunghezza * std::cos(tratto.Direzione);
        y += tratto.Lunghezza * std::sin(tratto.Direzione);
    }
    EXPECT_NEAR(x, 0, 1e-9);
    EXPECT_LT(y, -fonte.Sopra);
}

// The Italian letters and the signs of survey texts (the diameter's, which a text's "%%c"
// shows, among them), at the Windows-1252 codes the character
// picker shows: each draws in the picker's cell (70 pixels, the base line's start at 15, 50,
// 40 pixels to the capital height) and ends on the base line; an accented letter is its
// letter's own strokes after an accent above the letter.
TEST_F(FileStiliTest, LettereAccentateESegniNellaFonteDelProgramma) {
    CaricaFileFonte(CartellaDefaultProgramma() + "Tipi/TXT.FNT");
    ASSERT_EQ(StatoCAD.ListaFonti.size(), 1u);
    const InfoFonte& fonte = *StatoCAD.ListaFonti[0];
    // Checked first because the next line divides by it.
    ASSERT_GT(fonte.Sopra, 0);
    const double f = 40.0 / fonte.Sopra;
    const QString segni = QString::fromUtf8("àèéìòùÀÈÉÌÒÙ°#@±²³€Øø");
    const QByteArray codici = AWindows1252(segni);
    // The loop uses one index for both strings, so each character must have turned into exactly
    // one byte.
    ASSERT_EQ(codici.size(), segni.size());
    // Two samples pin the encoding: à is 224, and the euro sign at position 18 is 128, a code that
    // Latin-1 does not give it.
    EXPECT_EQ(static_cast<unsigned char>(codici[0]), 224);
    EXPECT_EQ(static_cast<unsigned char>(codici[18]), 128);
    for (qsizetype i = 0; i < segni.size(); ++i) {
        // These codes exceed 127; where char is signed, an unconverted one would be a negative
        // index.
        const auto codice = static_cast<unsigned char>(codici[i]);
        const std::string nome = QString(segni[i]).toStdString();
        const auto& tratti = fonte.Forme[codice];
        double x = 0, y = 0, sopra = 0;
        int disegnati = 0;
        for (const TrattoFonte& tratto : tratti) {
            x += tratto.Lunghezza * std::cos(tratto.Direzione);
            y += tratto.Lunghezza * std::sin(tratto.Direzione);
            // Pixel rows grow downwards, so y is subtracted: a point at capital height falls at 50
            // - 40 = 10.
            const double px = 15 + f * x, py = 50 - f * y;
            EXPECT_TRUE(px >= 0 && px <= 70 && py >= 0 && py <= 70)
                << nome << " " << px << " " << py;
            if (tratto.PennaGiu) {
                ++disegnati;
                // Only strokes with the pen down count, so a move above the letter cannot pass for
                // an accent.
                sopra = std::max(sopra, y);
            }
        }
        EXPECT_GT(disegnati, 0) << nome;
        EXPECT_NEAR(y, 0, 1e-9) << nome;
        EXPECT_GT(x, 2) << nome;
        // An accented letter splits canonically into its base letter and a mark. Signs such as ²
        // or Ø have no such split, leave base empty and skip the comparison.
        const QString base = segni[i].decompositionTag() == QChar::Canonical
                                 ? QString(segni[i].decomposition()[0])
                                 : QString();
        if (base.isEmpty())
            continue;
        const auto& lettera = fonte.Forme[static_cast<unsigned char>(AWindows1252(base)[0])];
        // Also protects the subtraction below, which is unsigned and would wrap if the plain
        // letter had more strokes.
        ASSERT_GT(tratti.size(), lettera.size()) << nome;
        // Index of the first stroke of the letter itself: with 8 strokes against 5, the accent
        // takes 0 to 2 and stroke 3 is compared with the letter's stroke 0.
        const size_t accento = tratti.size() - lettera.size();
        for (size_t k = 0; k < lettera.size(); ++k) {
            EXPECT_EQ(tratti[accento + k].PennaGiu, lettera[k].PennaGiu) << nome;
            EXPECT_NEAR(tratti[accento + k].Lunghezza, lettera[k].Lunghezza, 1e-9) << nome;
            EXPECT_NEAR(tratti[accento + k].Direzione, lettera[k].Direzione, 1e-9) << nome;
        }
        // The accent rises above the letter: a small letter is three quarters of a capital.
        EXPECT_GT(sopra, (base[0].isUpper() ? 1.0 : 0.75) * fonte.Sopra) << nome;
    }
}

} // namespace
