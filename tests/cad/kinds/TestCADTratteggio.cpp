#include "cad/kinds/CADTratteggio.h"

#include "cad/kinds/CADFunzioniLinea.h"
#include "foundation/CADFunzioni.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADRigenera.h"
#include "foundation/CADTela.h"
#include "support/DisegnoVuoto.h"
#include "support/RegistrazioneLista.h"

#include <QColor>
#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace {

struct Segmento {
    double X1, Y1, X2, Y2;
};

struct Vertice {
    double X, Y;
};

constexpr double Gradi = std::numbers::pi / 180;

class TratteggioTest : public TestConDisegno {
  protected:
    void SetUp() override {
        TestConDisegno::SetUp();
        PreparaVista(100, 100, 1);
    }

    // A pattern of one line family; `elementi` as in the pattern file (dash > 0, gap < 0,
    // dot 0).
    static int Modello(double angoloGradi, double dy, std::vector<double> elementi = {},
                       double dx = 0) {
        auto modello = std::make_unique<InfoModelloTratteggio>();
        modello->Nome = "PROVA";
        LineaTratteggio linea;
        linea.Angolo = angoloGradi * Gradi;
        linea.Dx = dx;
        linea.Dy = dy;
        for (double e : elementi) {
            const ElementoTratteggio elemento{e == 0 ? 0 : (e > 0 ? 2 : 1), std::abs(e)};
            linea.Elementi.push_back(elemento);
            linea.LunghezzaTotale += elemento.Lunghezza;
        }
        modello->Linee.push_back(linea);
        StatoCAD.ListaTratteggi.push_back(std::move(modello));
        return static_cast<int>(StatoCAD.ListaTratteggi.size()) - 1;
    }

    // A hatch head followed by the sides of the closed chain through `vertici`.
    static int Tratteggio(const std::vector<Vertice>& vertici, qint64 codice, double scala = 1,
                          double angolo = 0, int colore = 0x0000FF) {
        auto testa = std::make_unique<InfoEntita>();
        testa->Ruolo = 'E';
        testa->Tipo = 'H';
        testa->Layer = 0;
        testa->Colore = colore;
        testa->TipoLinea = codice;
        testa->Misura = scala;
        testa->Angolo1 = angolo;
        StatoCAD.ListaEntita.push_back(std::move(testa));
        const int riga = static_cast<int>(StatoCAD.ListaEntita.size()) - 1;
        Lati('H', vertici);
        return riga;
    }

    static void Lati(char tipo, const std::vector<Vertice>& vertici) {
        for (size_t i = 0; i < vertici.size(); ++i) {
            const Vertice a = vertici[i], b = vertici[(i + 1) % vertici.size()];
            auto lato = std::make_unique<InfoEntita>();
            lato->Ruolo = 'C';
            lato->Tipo = tipo;
            lato->X1 = a.X;
            lato->Y1 = a.Y;
            lato->X2 = b.X;
            lato->Y2 = b.Y;
            StatoCAD.ListaEntita.push_back(std::move(lato));
        }
    }

    // An area over `esterno` with the islands given, filled with pattern `codice`.
    static int Area(const std::vector<Vertice>& esterno,
                    const std::vector<std::vector<Vertice>>& isole, qint64 codice,
                    int riempimento = 0x00FF00) {
        CreaTestaEntita('R', riempimento, -1, 1, 0, 0, 0,
                        {.TipoLinea = static_cast<int>(codice), .Colore = 0xFFFFFF});
        const int riga = StatoCAD.UltimaTestaCreata;
        Lati('R', esterno);
        for (const auto& isola : isole) {
            CreaBordoInterno(-1, riga, {});
            for (size_t i = 0; i < isola.size(); ++i) {
                const Vertice a = isola[i], b = isola[(i + 1) % isola.size()];
                AggiungiLatoBordoInterno(a.X, a.Y, 0, b.X, b.Y, 0, riga, {});
            }
        }
        return riga;
    }

    // The pattern lines of the entity at `riga` as line entities, taken back out of the list.
    static std::vector<Segmento> Linee(int riga, char tipo = 'H') {
        const size_t prima = StatoCAD.ListaEntita.size();
        UscitaTratteggio uscita;
        uscita.Destinazione = TratteggioInEntita;
        uscita.IdOperazione = 9;
        DisegnaTratteggio(riga, TratteggioNormale, tipo, uscita, StatoCAD.ListaEntita);
        std::vector<Segmento> linee;
        for (size_t r = prima; r < StatoCAD.ListaEntita.size(); ++r) {
            const InfoEntita& l = *StatoCAD.ListaEntita[r];
            EXPECT_EQ(l.Tipo, 'L');
            EXPECT_EQ(l.Operazione, 9);
            linee.push_back(Ordinato({l.X1, l.Y1, l.X2, l.Y2}));
        }
        StatoCAD.ListaEntita.resize(prima);
        std::sort(linee.begin(), linee.end(), [](const Segmento& a, const Segmento& b) {
            return std::tie(a.Y1, a.X1) < std::tie(b.Y1, b.X1);
        });
        return linee;
    }

    static Segmento Ordinato(Segmento s) {
        auto r = [](double v) { return std::round(v * 1e6) / 1e6 + 0.0; };
        s = {r(s.X1), r(s.Y1), r(s.X2), r(s.Y2)};
        if (std::tie(s.X1, s.Y1) > std::tie(s.X2, s.Y2))
            s = {s.X2, s.Y2, s.X1, s.Y1};
        return s;
    }

    static QColor Pixel(double x, double y) {
        return StatoCAD.ImmagineDisegno.pixelColor(ConvertiXSchermo(x), ConvertiYSchermo(y));
    }
};

bool operator==(const Segmento& a, const Segmento& b) {
    return a.X1 == b.X1 && a.Y1 == b.Y1 && a.X2 == b.X2 && a.Y2 == b.Y2;
}

void PrintTo(const Segmento& s, std::ostream* os) {
    *os << "(" << s.X1 << "," << s.Y1 << ")-(" << s.X2 << "," << s.Y2 << ")";
}

std::vector<Segmento> Orizzontali(double x1, double x2, int daY, int aY) {
    std::vector<Segmento> linee;
    for (int y = daY; y <= aY; ++y)
        linee.push_back({x1, double(y), x2, double(y)});
    return linee;
}

const std::vector<Vertice> QuadratoDieci{{0, 0}, {10, 0}, {10, 10}, {0, 10}};

} // namespace

TEST_F(TratteggioTest, QuadratoConScalaAutomaticaLineeAUnaUnita) {
    const int codice = Modello(0, 1);
    // Automatic scale: 10 / (10 x 1) = 1, one line every unit, the sides included.
    EXPECT_EQ(Linee(Tratteggio(QuadratoDieci, codice, -1)), Orizzontali(0, 10, 0, 10));
    // Each line added is a line entity of the hatch's layer and colour, logged for undo.
    const int riga = Tratteggio(QuadratoDieci, codice, 2, 0, 0x123456);
    UscitaTratteggio uscita;
    uscita.Destinazione = TratteggioInEntita;
    uscita.IdOperazione = 4;
    const size_t prima = StatoCAD.ListaEntita.size();
    DisegnaTratteggio(riga, TratteggioNormale, 'H', uscita, StatoCAD.ListaEntita);
    ASSERT_EQ(StatoCAD.ListaEntita.size(), prima + 6);
    const InfoEntita& linea = *StatoCAD.ListaEntita.back();
    EXPECT_EQ(linea.Colore, 0x123456);
    EXPECT_EQ(linea.TipoLinea, -1);
    EXPECT_EQ(linea.Z1, 0);
    EXPECT_FALSE(Ui.Attesa);
}

TEST_F(TratteggioTest, AngoloOltreIlGiroComeDentroIlGiro) {
    const int verticale = Modello(90, 1);
    const int riga = Tratteggio(QuadratoDieci, verticale, 1, 2 * std::numbers::pi);
    const std::vector<Segmento> attese = Linee(Tratteggio(QuadratoDieci, verticale, 1, 0));
    ASSERT_EQ(attese.size(), 11u);
    EXPECT_EQ(attese.front(), (Segmento{0, 0, 0, 10}));
    EXPECT_EQ(Linee(riga), attese);
}

TEST_F(TratteggioTest, VerticiCheToccanoOAttraversano) {
    const int codice = Modello(0, 1);
    // A diamond: the lines through its top and bottom corners only touch it and draw
    // nothing; the line through its left and right corners crosses it whole.
    const int rombo = Tratteggio({{5, 0}, {10, 5}, {5, 10}, {0, 5}}, codice);
    const std::vector<Segmento> linee = Linee(rombo);
    ASSERT_EQ(linee.size(), 9u);
    EXPECT_EQ(linee.front(), (Segmento{4, 1, 6, 1}));
    EXPECT_EQ(linee[4], (Segmento{0, 5, 10, 5}));
    EXPECT_EQ(linee.back(), (Segmento{4, 9, 6, 9}));
}

// The line found at the boundary's far edge may only touch a corner there, and the sweep
// that starts on it may be the one heading inwards: the hatch is still drawn whole.
TEST_F(TratteggioTest, PrimaLineaSoloSuUnoSpigolo) {
    const int verticale = Modello(90, 1);
    std::vector<Segmento> attese;
    for (int x = 1; x <= 9; ++x)
        attese.push_back({double(x), 0, double(x), (x <= 5 ? x : 10 - x) * 8 / 5.0});
    EXPECT_EQ(Linee(Tratteggio({{0, 0}, {10, 0}, {5, 8}}, verticale)), attese);
    const std::vector<Segmento> rombo =
        Linee(Tratteggio({{5, 0}, {10, 5}, {5, 10}, {0, 5}}, verticale));
    ASSERT_EQ(rombo.size(), 9u);
    EXPECT_NE(std::find(rombo.begin(), rombo.end(), Segmento{5, 0, 5, 10}), rombo.end());
    // At 30 degrees the far corner is (10, 0), 9.43 across from the apex: the line found
    // there ends up a rounding outside it, and nine lines cross the triangle.
    const std::vector<Segmento> inclinate =
        Linee(Tratteggio({{0, 0}, {10, 0}, {5, 8}}, Modello(30, 1)));
    EXPECT_EQ(inclinate.size(), 9u);
    for (const Segmento& s : inclinate)
        EXPECT_GT(std::hypot(s.X2 - s.X1, s.Y2 - s.Y1), 0.5);
}

TEST_F(TratteggioTest, AreaConIsola) {
    const int codice = Modello(0, 1);
    const int area = Area(QuadratoDieci, {{{3, 3.5}, {7, 3.5}, {7, 6.5}, {3, 6.5}}}, codice);
    std::vector<Segmento> attese = Orizzontali(0, 10, 0, 3);
    for (int y = 4; y <= 6; ++y) {
        attese.push_back({0, double(y), 3, double(y)});
        attese.push_back({7, double(y), 10, double(y)});
    }
    for (const Segmento& s : Orizzontali(0, 10, 7, 10))
        attese.push_back(s);
    EXPECT_EQ(Linee(area, 'R'), attese);
}

TEST_F(TratteggioTest, DueContorniSeparatiEntrambiTratteggiati) {
    // Two rectangles one above the other, 5 units apart: the lines sweep the hatch's whole
    // extent, so the gap between them does not end the hatching.
    const int codice = Modello(0, 1);
    const int riga = Tratteggio({{0, 0}, {10, 0}, {10, 2}, {0, 2}}, codice);
    Lati('H', {{0, 7}, {10, 7}, {10, 9}, {0, 9}});
    std::vector<Segmento> attese = Orizzontali(0, 10, 0, 2);
    for (const Segmento& s : Orizzontali(0, 10, 7, 9))
        attese.push_back(s);
    EXPECT_EQ(Linee(riga), attese);
    // The same with the two squares side by side and vertical lines.
    const int verticali = Tratteggio({{0, 0}, {5, 0}, {5, 5}, {0, 5}}, Modello(90, 0.5));
    Lati('H', {{10, 0}, {15, 0}, {15, 5}, {10, 5}});
    const std::vector<Segmento> linee = Linee(verticali);
    EXPECT_EQ(std::count_if(linee.begin(), linee.end(), [](const Segmento& s) { return s.X1 < 7; }),
              11);
    EXPECT_EQ(std::count_if(linee.begin(), linee.end(), [](const Segmento& s) { return s.X1 > 7; }),
              11);
}

TEST_F(TratteggioTest, TrattiContinuiAttraversoLIsola) {
    // Dash 1, gap 1: both pieces of a line cut by the island keep the phase of one
    // infinite pattern, so every dash starts on an even abscissa.
    const int codice = Modello(0, 1, {1, -1});
    const int area =
        Area(QuadratoDieci, {{{3.5, 3.5}, {6.5, 3.5}, {6.5, 6.5}, {3.5, 6.5}}}, codice);
    const std::vector<Segmento> linee = Linee(area, 'R');
    ASSERT_FALSE(linee.empty());
    for (const Segmento& s : linee) {
        EXPECT_LE(s.X2 - s.X1, 1 + 1e-9);
        const bool inizioPari = std::fmod(s.X1, 2) == 0;
        const bool tagliatoDallIsola = s.X1 == 6.5;
        EXPECT_TRUE(inizioPari || tagliatoDallIsola) << s.X1 << "," << s.Y1;
    }
    // Line y = 5 holds dashes [0,1] [2,3] [6.5,7] [8,9] around the island.
    std::vector<Segmento> riga5;
    std::copy_if(linee.begin(), linee.end(), std::back_inserter(riga5),
                 [](const Segmento& s) { return s.Y1 == 5; });
    EXPECT_EQ(riga5,
              (std::vector<Segmento>{{0, 5, 1, 5}, {2, 5, 3, 5}, {6.5, 5, 7, 5}, {8, 5, 9, 5}}));
}

TEST_F(TratteggioTest, LimiteDiLineeEContorniDegeneri) {
    const int codice = Modello(0, 1);
    // Past the limit the hatch is drawn in part, and the user is told once.
    StatoCAD.LimiteTratteggio = 3;
    Ui.Righe.clear();
    EXPECT_EQ(Linee(Tratteggio(QuadratoDieci, codice)).size(), 3u);
    const QString avviso = "Attenzione: tratteggio disegnato in parte, oltre il limite di 3 linee";
    EXPECT_EQ(Ui.Righe, QStringList{avviso});
    // Drawn and then highlighted, it says so once.
    Ui.Righe.clear();
    const int riga = Tratteggio(QuadratoDieci, codice);
    DisegnaTratteggio(riga, TratteggioNormale, 'H', TelaSchermo(), StatoCAD.ListaEntita);
    DisegnaTratteggio(riga, TratteggioEvidenziato, 'H', TelaSchermo(), StatoCAD.ListaEntita);
    EXPECT_EQ(Ui.Righe, QStringList{avviso});
    StatoCAD.LimiteTratteggio = 1000;

    const int senzaPasso = Modello(30, 0);
    const int puntini = Modello(0, 1, {0});
    const struct {
        const char* Caso;
        std::vector<Vertice> Vertici;
        int Codice;
        double Scala;
    } casi[] = {
        {"area nulla", {{0, 0}, {5, 0}, {10, 0}}, codice, -1},
        {"due lati", {{0, 0}, {5, 5}}, codice, 1},
        {"un punto", {{3, 3}}, codice, 1},
        {"passo nullo", QuadratoDieci, senzaPasso, -1},
        {"scala minima", QuadratoDieci, codice, 2e-7},
        {"solo punti", QuadratoDieci, puntini, 1},
        {"modello inesistente", QuadratoDieci, 99, 1},
    };
    for (const auto& caso : casi) {
        const std::vector<Segmento> linee =
            Linee(Tratteggio(caso.Vertici, caso.Codice, caso.Scala));
        EXPECT_LE(linee.size(), 50000u) << caso.Caso;
        EXPECT_FALSE(Ui.Attesa) << caso.Caso;
    }
    // Without heads or sides nothing happens.
    const int sola = Tratteggio({}, codice);
    StatoCAD.ListaEntita.resize(static_cast<size_t>(sola) + 1);
    EXPECT_TRUE(Linee(sola).empty());
    EXPECT_TRUE(Linee(-1).empty());
    EXPECT_TRUE(Linee(100000).empty());
}

TEST_F(TratteggioTest, RiempimentoPienoConIsolaEFuoriVista) {
    const int area = Area({{10, 10}, {90, 10}, {90, 90}, {10, 90}},
                          {{{40, 40}, {60, 40}, {60, 60}, {40, 60}}}, -2, 0x00FF00);
    DisegnaTratteggio(area, TratteggioNormale, 'R', TelaSchermo(), StatoCAD.ListaEntita);
    TelaSchermo().Rilascia();
    EXPECT_EQ(Pixel(20, 20), QColor(0, 255, 0));
    EXPECT_EQ(Pixel(80, 70), QColor(0, 255, 0));
    EXPECT_EQ(Pixel(50, 50), QColor(Qt::black));
    EXPECT_EQ(Pixel(5, 5), QColor(Qt::black));

    // A boundary that crosses itself fills both of its loops.
    StatoCAD.ImmagineDisegno.fill(Qt::black);
    const int farfalla = Tratteggio({{10, 10}, {90, 90}, {90, 10}, {10, 90}}, -2, 1, 0, 0xFF0000);
    DisegnaTratteggio(farfalla, TratteggioNormale, 'H', TelaSchermo(), StatoCAD.ListaEntita);
    TelaSchermo().Rilascia();
    EXPECT_EQ(Pixel(20, 50), QColor(0, 0, 255));
    EXPECT_EQ(Pixel(80, 50), QColor(0, 0, 255));
    EXPECT_EQ(Pixel(50, 20), QColor(Qt::black));

    // A pentagram runs round its middle twice: filled there too, not left empty as an
    // odd-even fill would.
    StatoCAD.ImmagineDisegno.fill(Qt::black);
    std::vector<Vertice> stella;
    for (int k = 0; k < 5; ++k) {
        const double a = std::numbers::pi / 2 + 4 * std::numbers::pi * k / 5;
        stella.push_back({50 + 40 * std::cos(a), 50 + 40 * std::sin(a)});
    }
    const int pentagramma = Tratteggio(stella, -2, 1, 0, 0xFF0000);
    DisegnaTratteggio(pentagramma, TratteggioNormale, 'H', TelaSchermo(), StatoCAD.ListaEntita);
    TelaSchermo().Rilascia();
    EXPECT_EQ(Pixel(50, 50), QColor(0, 0, 255));
    EXPECT_EQ(Pixel(50, 85), QColor(0, 0, 255));
    EXPECT_EQ(Pixel(50, 15), QColor(Qt::black));

    // Far outside the view: nothing drawn, the cursor back to the default.
    StatoCAD.ImmagineDisegno.fill(Qt::black);
    const QImage vuota = StatoCAD.ImmagineDisegno.copy();
    const int lontano = Tratteggio({{1e6, 1e6}, {1e6 + 10, 1e6}, {1e6 + 10, 1e6 + 10}}, -2);
    DisegnaTratteggio(lontano, TratteggioNormale, 'H', TelaSchermo(), StatoCAD.ListaEntita);
    TelaSchermo().Rilascia();
    EXPECT_EQ(StatoCAD.ImmagineDisegno, vuota);
    EXPECT_FALSE(Ui.Attesa);

    // A solid hatch is no output for files and line entities.
    EXPECT_TRUE(Linee(lontano).empty());
}

TEST_F(TratteggioTest, RiempimentoGrandeSenzaLimiteDiPunti) {
    // A 2500-sided polygon approximating a circle of radius 40 around (50, 50), with an
    // island of 2500 sides too: no fixed buffer cuts either.
    std::vector<Vertice> cerchio, isola;
    for (int i = 0; i < 2500; ++i) {
        const double a = 2 * std::numbers::pi * i / 2500;
        cerchio.push_back({50 + 40 * std::cos(a), 50 + 40 * std::sin(a)});
        isola.push_back({50 + 10 * std::cos(a), 50 + 10 * std::sin(a)});
    }
    const int riga = Tratteggio(cerchio, -2, 1, 0, 0x0000FF);
    DisegnaTratteggio(riga, TratteggioNormale, 'H', TelaSchermo(), StatoCAD.ListaEntita);
    TelaSchermo().Rilascia();
    EXPECT_TRUE(Ui.Righe.filter("Attenzione").empty());
    // The whole circle, past the 2000th point too.
    for (const double gradi : {0, 90, 180, 288, 300, 330, 350})
        EXPECT_EQ(Pixel(50 + 35 * std::cos(gradi * Gradi), 50 + 35 * std::sin(gradi * Gradi)),
                  QColor(255, 0, 0))
            << gradi;
    StatoCAD.ImmagineDisegno.fill(Qt::black);
    const int area = Area(cerchio, {isola}, -2, 0x00FF00);
    DisegnaTratteggio(area, TratteggioNormale, 'R', TelaSchermo(), StatoCAD.ListaEntita);
    TelaSchermo().Rilascia();
    EXPECT_EQ(Pixel(50, 80), QColor(0, 255, 0));
    EXPECT_EQ(Pixel(50 + 35 * std::cos(330 * Gradi), 50 + 35 * std::sin(330 * Gradi)),
              QColor(0, 255, 0));
    EXPECT_EQ(Pixel(50, 50), QColor(Qt::black));
    EXPECT_EQ(Pixel(55, 52), QColor(Qt::black));
}

TEST_F(TratteggioTest, RigenerazioneDisegnaRiempimentiEDallaLista) {
    const int codice = Modello(0, 4);
    Tratteggio({{10, 10}, {40, 10}, {40, 40}, {10, 40}}, -2, 1, 0, 0x0000FF);
    Tratteggio({{50, 50}, {90, 50}, {90, 90}, {50, 90}}, codice, 1, 0, 0x00FF00);
    Area({{10, 50}, {40, 50}, {40, 90}, {10, 90}}, {}, -2, 0xFF0000);
    StatoCAD.ModoVisualizzazione = 0;
    RigeneraDisegno(true);
    const QImage diretta = StatoCAD.ImmagineDisegno.copy();
    EXPECT_EQ(Pixel(25, 25), QColor(255, 0, 0));
    EXPECT_EQ(Pixel(25, 70), QColor(0, 0, 255));
    EXPECT_EQ(Pixel(70, 54), QColor(0, 255, 0));
    EXPECT_EQ(Pixel(70, 56), QColor(Qt::black));

    // Recorded by one thread and by several, each fill is one record.
    for (const LatoSoglia lato : LatiSoglia) {
        const SogliaRegistrazione soglia(lato);
        StatoCAD.ModoVisualizzazione = 1;
        RigeneraDisegno(true);
        EXPECT_EQ(StatoCAD.ImmagineDisegno, diretta);
        const auto& lista = StatoCAD.ListaRigenera;
        EXPECT_EQ(
            std::count_if(lista.begin(), lista.end(), [](const auto& e) { return e.Tipo == 4; }),
            2);
    }
    // An area being drawn while its command is suspended is not filled yet.
    StatoCAD.ModoVisualizzazione = 0;
    StatoCAD.ComandoSospeso.Comando = 11;
    RigeneraDisegno(true);
    EXPECT_EQ(Pixel(25, 70), QColor(Qt::black));
}

TEST_F(TratteggioTest, EvidenziatoSoloLineeNelColoreDelloSfondo) {
    // Highlighted, a solid fill leaves its inside visible through back-diagonal lines in the
    // background colour, with the border in the fill colour.
    StatoCAD.ImmagineDisegno.fill(Qt::white);
    const int riga = Tratteggio({{10, 10}, {90, 10}, {90, 90}, {10, 90}}, -2, 1, 0, 0x0000FF);
    DisegnaTratteggio(riga, TratteggioEvidenziato, 'H', TelaSchermo(), StatoCAD.ListaEntita);
    TelaSchermo().Rilascia();
    EXPECT_EQ(Pixel(10, 50), QColor(255, 0, 0));
    int nere = 0, bianche = 0;
    for (int x = 40; x < 60; ++x) {
        const QColor c = Pixel(x, 50);
        nere += c == QColor(Qt::black);
        bianche += c == QColor(Qt::white);
    }
    EXPECT_GT(nere, 0);
    EXPECT_GT(bianche, 0);
    EXPECT_EQ(nere + bianche, 20);
}
