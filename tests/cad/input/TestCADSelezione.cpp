#include "cad/input/CADComandiSelezione.h"
#include "cad/input/CADSelezione.h"
#include "cad/kinds/CADBlocchi.h"
#include "cad/kinds/CADFunzioniCerchio.h"
#include "cad/kinds/CADFunzioniEllisse.h"
#include "cad/kinds/CADFunzioniLinea.h"
#include "cad/kinds/CADFunzioniPunto.h"
#include "foundation/CADFunzioni.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADRigenera.h"
#include "support/DisegnoVuoto.h"

#include <numbers>

namespace {

constexpr int Testo = 256, Tratteggio = 512;
using std::numbers::pi;

// A 400 x 300 view at 0.5 units per pixel: the pick aperture is 2 units.
class SelezioneTest : public TestConDisegno {
  protected:
    void SetUp() override {
        TestConDisegno::SetUp();
        PreparaVista(400, 300, 0.5);
        StatoCAD.ModoVisualizzazione = 0;
    }

    static int Pick(double x, double y, const QString& tipi = "*", const QString& stati = "",
                    int marca = 1, int gruppo = 0) {
        return CercaEntitaInPunto(SelezionePunto, marca, 1, x, y, 0, 0, tipi, stati, gruppo);
    }

    static int Finestra(double x1, double y1, double x2, double y2, int marca = 1) {
        return CercaEntitaInPunto(SelezioneFinestra, marca, 1, x1, y1, x2, y2, "*", "", 0);
    }

    static InfoEntita& R(int riga) { return *StatoCAD.ListaEntita[static_cast<size_t>(riga)]; }
    static int Ultima() { return static_cast<int>(StatoCAD.ListaEntita.size()) - 1; }
};

int NuovaLinea(double x1, double y1, double x2, double y2, char stato = ' ', int gruppo = 0) {
    CreaEntitaLinea(
        x1, y1, 0, x2, y2, 0,
        {.TipoLinea = 0, .Colore = 255, .Stato = stato, .Gruppo = gruppo, .CodiceComando = 1});
    return static_cast<int>(StatoCAD.ListaEntita.size()) - 1;
}

int NuovaPolilinea(std::initializer_list<std::array<double, 3>> vertici, double arrotondata = 0) {
    CreaTestaPolilinea({});
    const int testa = static_cast<int>(StatoCAD.ListaEntita.size()) - 1;
    StatoCAD.ListaEntita.back()->Fattore = arrotondata;
    for (const auto& v : vertici)
        AggiungiVerticePolilinea(v[0], v[1], 0, v[2], static_cast<int>(StatoCAD.ListaEntita.size()),
                                 {.TipoLinea = 0, .Colore = 255, .CodiceComando = 3});
    return testa;
}

// A closed chain of sides of kind `tipo` after a head of that kind.
int Contorno(char tipo, std::initializer_list<std::array<double, 2>> punti) {
    const int testa = static_cast<int>(StatoCAD.ListaEntita.size());
    if (tipo == 'H') {
        auto h = std::make_unique<InfoEntita>();
        h->Ruolo = 'E', h->Tipo = 'H', h->TipoLinea = -1;
        StatoCAD.ListaEntita.push_back(std::move(h));
    } else {
        CreaTestaEntita(tipo, 0, -1, 0, 0, 0, 0, {.Colore = 255});
    }
    const std::vector<std::array<double, 2>> p(punti);
    for (size_t i = 0; i < p.size(); ++i) {
        const auto& a = p[i];
        const auto& b = p[(i + 1) % p.size()];
        if (tipo == 'H') {
            auto lato = std::make_unique<InfoEntita>();
            lato->Ruolo = 'C', lato->Tipo = 'H';
            lato->X1 = a[0], lato->Y1 = a[1], lato->X2 = b[0], lato->Y2 = b[1];
            StatoCAD.ListaEntita.push_back(std::move(lato));
        } else {
            AggiungiLatoEntita(tipo, a[0], a[1], 0, b[0], b[1], 0,
                               {.Colore = 255, .CodiceComando = 11});
        }
    }
    return testa;
}

int TestoEntita(double x, double y, const QString& testo, double altezza) {
    auto t = std::make_unique<InfoEntita>();
    t->Ruolo = 'E', t->Tipo = 'T';
    t->X1 = x, t->Y1 = y, t->Misura = altezza, t->Testo = testo;
    StatoCAD.ListaEntita.push_back(std::move(t));
    return static_cast<int>(StatoCAD.ListaEntita.size()) - 1;
}

// A block "QUADRO" with two lines far apart: (0,0)-(10,0) and (100,0)-(110,0).
void DefinisciBlocco() {
    CreaDefinizioneBlocco("QUADRO", "", 0, 0, 0, 0, 255);
    for (const double x : {0.0, 100.0}) {
        auto l = std::make_unique<InfoEntita>();
        l->Ruolo = 'E', l->Tipo = 'L';
        l->X1 = x, l->X2 = x + 10;
        StatoCAD.ListaBlocchi.push_back(std::move(l));
    }
}

int NuovoInserimento(const QString& nome, double x, double y) {
    PiazzamentoBlocco p;
    p.X = x, p.Y = y;
    AggiungiInserimentoBlocco(StatoCAD.ListaEntita, nome, "0", p, 0, 7, {.Colore = 255});
    return static_cast<int>(StatoCAD.ListaEntita.size()) - 1;
}

} // namespace

TEST_F(SelezioneTest, ProveDiSelezionePerTipoEModo) {
    // Window (10,10)-(30,30) for modes 2 and 3; picks with aperture 1.
    enum Tipo { L, C, A, E };
    struct Caso {
        Tipo T;
        int Modo;
        // line: x1 y1 x2 y2; circle: cx cy r; arc: cx cy r start end; ellipse: cx cy a start
        // end with its axis along east and ratio 0.5
        double E[5];
        double P[2]; // pick (mode 1)
        bool Atteso;
    };
    const Caso casi[] = {
        {L, 1, {0, 0, 100, 0}, {50, 0.9}, true},
        {L, 1, {0, 0, 100, 0}, {50, 1.1}, false},
        {L, 1, {0, 0, 100, 0}, {101, 0}, true},  // within the box widened by the aperture
        {L, 1, {0, 0, 100, 0}, {102, 0}, false}, // on the line but beyond the end
        {L, 2, {12, 12, 28, 28}, {}, true},
        {L, 2, {12, 12, 40, 28}, {}, false},
        {L, 3, {12, 12, 40, 28}, {}, true}, // crosses the right edge
        {L, 3, {0, 0, 40, 5}, {}, false},   // passes below the window
        {L, 3, {0, 0, 40, 40}, {}, true},   // through the window, both ends outside
        {C, 1, {0, 0, 10}, {0, 10.9}, true},
        {C, 1, {0, 0, 10}, {0, 0}, false}, // the centre is not on the circle
        {C, 2, {20, 20, 9}, {}, true},
        {C, 2, {20, 20, 11}, {}, false},
        {C, 3, {20, 20, 11}, {}, true},
        {C, 3, {20, 20, 100}, {}, false}, // the window inside the circle
        {A, 1, {0, 0, 10, 0, pi / 2}, {7.07, 7.07}, true},
        {A, 1, {0, 0, 10, 0, pi / 2}, {-7.07, 7.07}, false}, // off the sweep
        // An arc through angle 0 stored with its end above a turn.
        {A, 1, {0, 0, 10, 3 * pi / 2, 5 * pi / 2}, {10, 0}, true},
        {A, 2, {20, 10, 9, 0.1, pi - 0.1}, {}, true},
        {A, 2, {20, 2, 9, pi, 2 * pi}, {}, false},   // the lower half lies below the window
        {A, 3, {20, 2, 9, pi, 2 * pi}, {}, false},   // its circle cuts the edge, the arc not
        {A, 3, {20, 5, 9, 0.1, pi - 0.1}, {}, true}, // cuts the bottom edge
        {E, 1, {0, 0, 10, 0, 2 * pi}, {0, 5.9}, true},
        {E, 1, {0, 0, 10, 0, 2 * pi}, {0, 6.1}, false},
        {E, 1, {0, 0, 10, 0, pi}, {0, -5}, false},             // half an ellipse
        {E, 1, {0, 0, 10, 3 * pi / 2, pi / 2}, {10, 0}, true}, // through parameter 0
        {E, 2, {20, 20, 9, 0, 2 * pi}, {}, true},
        {E, 2, {20, 20, 11, 0, 2 * pi}, {}, false},
        {E, 3, {20, 20, 11, 0, 2 * pi}, {}, true}, // cuts the side edges
        {E, 3, {20, 33, 9, 0, pi}, {}, false},     // only its lower half cuts the top edge
        {E, 3, {20, 33, 9, pi, 2 * pi}, {}, true},
        // The right half, through parameter 0: its middle is on the right.
        {E, 2, {13, 15, 9, 3 * pi / 2, pi / 2}, {}, true},
        {E, 2, {5, 15, 9, 3 * pi / 2, pi / 2}, {}, false},
    };
    for (const Caso& c : casi) {
        const double x1 = c.Modo == 1 ? c.P[0] : 10, y1 = c.Modo == 1 ? c.P[1] : 10;
        const double x2 = c.Modo == 1 ? 0 : 30, y2 = c.Modo == 1 ? 0 : 30;
        bool esito = false;
        switch (c.T) {
        case L:
            esito =
                ControllaSelezioneLinea(c.Modo, c.E[0], c.E[1], c.E[2], c.E[3], x1, y1, x2, y2, 1);
            break;
        case C:
            esito = ControllaSelezioneCerchio(c.Modo, c.E[0], c.E[1], c.E[2], x1, y1, x2, y2, 1);
            break;
        case A:
            esito = ControllaSelezioneArco(c.Modo, c.E[0], c.E[1], c.E[3], c.E[4], c.E[2], x1, y1,
                                           x2, y2, 1);
            break;
        case E:
            esito = ControllaSelezioneEllisse(c.Modo, c.E[0], c.E[1], c.E[2], 0, 0.5, c.E[3],
                                              c.E[4], x1, y1, x2, y2, 1);
            break;
        }
        EXPECT_EQ(esito, c.Atteso) << "tipo " << c.T << " modo " << c.Modo << " " << c.E[0] << ","
                                   << c.E[1] << "," << c.E[2];
    }
}

TEST_F(SelezioneTest, SimboliDelPuntoPerStileEDimensione) {
    // Point at (0,0), aperture 0.5, size 4 units (negative size: drawing units).
    struct Caso {
        int Stile;
        double Scala;
        double Px, Py;
        bool Atteso;
    };
    const Caso casi[] = {
        {0, -4, 0.4, 0.4, true},
        {0, -4, 3, 0, false},
        {1, -4, 0.4, 0, true},
        {7, -4, 3, 0, false}, // unknown codes are a dot
        {2, -4, 4.4, 0, true},
        {2, -4, 3, 3, false}, // plus: on an arm, not between
        {3, -4, 2, 2, true},
        {3, -4, 2.8, 0, false},
        {4, -4, 0, 4.4, true},
        {4, -4, 0, -1, false}, // tick: upwards only
        // 34: a circle of half the size and a plus of the full size.
        {34, -4, 0, 2.3, true},
        {34, -4, 1.4, 1.4, true},
        {34, -4, 3.9, 0.1, true},
        {34, -4, 2.8, 2.8, false},
        {33, -4, 0, 0, false},
        {32, -4, 0, 0, true}, // 33 has no dot in the circle
        {65, -4, 4, 2, true},
        {65, -4, 2, 2, false}, // square: on its side only
        {66, -4, 2, 1, true},  // half-size square of 66
        // A positive size is in pixels: 8 pixels at 0.5 units are 4 units.
        {2, 8, 4.4, 0, true},
        {2, 8, 5, 0, false},
    };
    for (const Caso& c : casi) {
        StatoCAD.TipoPunto = c.Stile;
        StatoCAD.ScalaPunto = c.Scala;
        EXPECT_EQ(ControllaSelezionePunto(1, 0, 0, c.Px, c.Py, 0, 0, 0.5), c.Atteso)
            << c.Stile << " " << c.Scala << " (" << c.Px << "," << c.Py << ")";
    }
    // Windows: the symbol wholly inside, or an arm across an edge when crossing.
    StatoCAD.TipoPunto = 2;
    StatoCAD.ScalaPunto = -4;
    EXPECT_TRUE(ControllaSelezionePunto(2, 0, 0, -5, -5, 5, 5, 0));
    EXPECT_FALSE(ControllaSelezionePunto(2, 0, 0, -3, -5, 5, 5, 0));
    EXPECT_TRUE(ControllaSelezionePunto(3, 0, 0, -3, -5, 5, 5, 0));
    EXPECT_FALSE(ControllaSelezionePunto(3, 0, 0, 1, 1, 5, 5, 0)); // between the arms
}

TEST_F(SelezioneTest, LineeSovrappostePrimaLaPrimaPoiLAltra) {
    const int prima = NuovaLinea(0, 0, 100, 0);
    const int seconda = NuovaLinea(0, 0, 100, 0);
    EXPECT_EQ(Pick(50, 1), 1);
    EXPECT_EQ(R(prima).MarcaSelezione, 1);
    EXPECT_EQ(R(seconda).MarcaSelezione, 0);
    EXPECT_EQ(Pick(50, 1), 1);
    EXPECT_EQ(R(seconda).MarcaSelezione, 1);
    EXPECT_EQ(Pick(50, 1), 0); // both selected: nothing new
}

TEST_F(SelezioneTest, FinestraOIncrocioSecondoIlVersoDelTrascinamento) {
    const int dentro = NuovaLinea(10, 10, 20, 20);
    const int sporgente = NuovaLinea(15, 15, 80, 15);
    // Left to right, and upwards: wholly inside only.
    EXPECT_EQ(Finestra(0, 30, 50, 0), 1);
    EXPECT_EQ(R(dentro).MarcaSelezione, 1);
    EXPECT_EQ(R(sporgente).MarcaSelezione, 0);
    // Right to left: crossing; the inside end gets the flag 1, the other 0.
    EXPECT_EQ(Finestra(50, 0, 0, 30, 2), 1);
    EXPECT_EQ(R(sporgente).MarcaSelezione, 2);
    EXPECT_EQ(R(sporgente).Misura, 1.0);
    EXPECT_EQ(R(sporgente).Fattore, 0.0);
    EXPECT_EQ(R(dentro).MarcaSelezione, 1); // kept its first mark
}

TEST_F(SelezioneTest, TratteggioSoloAllInternoConIlModo512) {
    const int h = Contorno('H', {{0, 0}, {50, 0}, {50, 50}, {0, 50}});
    StatoCAD.ModiOsnap = 0;
    EXPECT_EQ(Pick(25, 0), 0); // its boundary never
    EXPECT_EQ(Pick(25, 25), 0);
    StatoCAD.ModiOsnap = Tratteggio;
    EXPECT_EQ(Pick(25, -0.5), 0);
    EXPECT_EQ(Pick(25, 25), 1);
    EXPECT_EQ(R(h).MarcaSelezione, 1);
    EXPECT_EQ(R(h + 1).MarcaSelezione, 1); // the highlight marks the sides
    // A crossing holding one corner: that side's flags tell which end is inside.
    EXPECT_EQ(Finestra(60, 40, 40, 60), 0); // already selected: nothing new
    EXPECT_EQ(R(h + 2).Misura, 0.0);        // (50,0)-(50,50)
    EXPECT_EQ(R(h + 2).Fattore, 1.0);
    EXPECT_EQ(R(h + 3).Misura, 1.0); // (50,50)-(0,50)
    // A window missing it clears every flag.
    EXPECT_EQ(Finestra(200, 200, 300, 300), 0);
    EXPECT_EQ(R(h + 2).Fattore, 0.0);
    EXPECT_EQ(R(h + 3).Misura, 0.0);
}

TEST_F(SelezioneTest, AreaConForoEContorno) {
    const int area = Contorno('R', {{0, 0}, {100, 0}, {100, 100}, {0, 100}});
    CreaBordoInterno(0, area, {.Colore = 255});
    const double foro[][2] = {{40, 40}, {60, 40}, {60, 60}, {40, 60}};
    for (int i = 0; i < 4; ++i)
        AggiungiLatoBordoInterno(foro[i][0], foro[i][1], 0, foro[(i + 1) % 4][0],
                                 foro[(i + 1) % 4][1], 0, area, {.Colore = 255});
    StatoCAD.ModiOsnap = Tratteggio;
    EXPECT_EQ(Pick(50, 50), 0); // in the hole
    EXPECT_EQ(Pick(20, 40), 1); // inside, the ray running along a side of the hole
    DeselezionaTutto(false);
    StatoCAD.ModiOsnap = 0;
    EXPECT_EQ(Pick(20, 20), 0);
    EXPECT_EQ(Pick(100.5, 30), 1); // the outline, whatever the snap modes
}

TEST_F(SelezioneTest, TestoDalPuntoDInserimentoODalleLettere) {
    TestoEntita(0, 0, "ABCDE\nseconda riga lunga", 10); // box 40 x 10
    StatoCAD.ModiOsnap = 0;
    EXPECT_EQ(Pick(20, 5), 0);
    EXPECT_EQ(Pick(1.5, -1.5), 1);
    DeselezionaTutto(false);
    StatoCAD.ModiOsnap = Testo;
    EXPECT_EQ(Pick(45, 5), 0); // beyond the first line's box
    EXPECT_EQ(Pick(20, 5), 1);
    DeselezionaTutto(false);
    EXPECT_EQ(Finestra(-1, -1, 41, 11), 1);
    DeselezionaTutto(false);
    EXPECT_EQ(Finestra(30, 5, 50, 20), 0);
    EXPECT_EQ(Finestra(50, 20, 30, 5), 1); // crossing its right side
    // Turned by a quarter: the box stands upwards.
    DeselezionaTutto(false);
    StatoCAD.ListaEntita.clear();
    TestoEntita(0, 0, "ABCDE", 10);
    StatoCAD.ListaEntita.back()->Angolo1 = pi / 2;
    EXPECT_EQ(Pick(-5, 20), 1);
}

TEST_F(SelezioneTest, PolilineaApertaEArrotondata) {
    NuovaPolilinea({{0, 0, 0}, {100, 0, 0}, {100, 100, 0}});
    EXPECT_EQ(Pick(50, 50), 0); // no closing segment
    EXPECT_EQ(Pick(100, 50), 1);
    DeselezionaTutto(false);
    EXPECT_EQ(R(1).MarcaSelezione, 0);

    StatoCAD.ListaEntita.clear();
    StatoCAD.ArrotondamentoPolilinea = 0.5;
    StatoCAD.PrecisionePolilinea = 4;
    NuovaPolilinea({{0, 0, 0}, {50, 50, 0}, {100, 0, 0}}, 1);
    EXPECT_EQ(Pick(50, 50), 0); // the corner is cut off by the curve
    EXPECT_EQ(Pick(50, 37.5), 1);

    // A bulged segment: the half circle above the chord (0,0)-(100,0).
    StatoCAD.ListaEntita.clear();
    NuovaPolilinea({{100, 0, 1}, {0, 0, 0}});
    EXPECT_EQ(Pick(50, 0), 0);
    EXPECT_EQ(Pick(50, 50), 1);
    // A window is judged by the vertices: the bulge's top outside does not matter.
    DeselezionaTutto(false);
    EXPECT_EQ(Finestra(-1, -1, 101, 10), 1);
}

TEST_F(SelezioneTest, PolilineaSenzaVerticiNonPrendeIPuntiDelleEntitaSeguenti) {
    // A polyline left with no vertex, or with one, is no curve: the entities after it in the
    // list are found themselves, rounded polyline or not.
    StatoCAD.ArrotondamentoPolilinea = 0.5;
    StatoCAD.PrecisionePolilinea = 4;
    const struct {
        std::initializer_list<std::array<double, 3>> Vertici;
        double Arrotondata;
    } casi[] = {{{}, 1}, {{{0, 100, 0}}, 1}, {{}, 0}, {{{0, 100, 0}}, 0}};
    for (const auto& caso : casi) {
        StatoCAD.ListaEntita.clear();
        const int poli = NuovaPolilinea(caso.Vertici, caso.Arrotondata);
        const int prima = NuovaLinea(0, 0, 0, 100);
        NuovaLinea(0, 100, 100, 100);
        EXPECT_EQ(Pick(0, 50), 1);
        EXPECT_EQ(R(poli).MarcaSelezione, 0) << caso.Arrotondata;
        EXPECT_EQ(R(prima).MarcaSelezione, 1) << caso.Arrotondata;
        DeselezionaTutto(false);
        EXPECT_EQ(Finestra(-10, -10, 5, 110), 1) << caso.Arrotondata;
        EXPECT_EQ(R(poli).MarcaSelezione, 0) << caso.Arrotondata;
        DeselezionaTutto(false);
    }
}

TEST_F(SelezioneTest, PolilineaAreaNellaFinestraMarcanoLeParti) {
    const int poli = NuovaPolilinea({{0, 0, 0}, {100, 0, 0}, {100, 100, 0}});
    EXPECT_EQ(Finestra(150, -10, 50, 50, 1), 1); // crossing holding the second vertex
    EXPECT_EQ(R(poli + 1).MarcaSelezione, 1);    // the highlight marks every vertex
    EXPECT_EQ(R(poli + 2).MarcaSelezione, 1);
    const int faccia = Contorno('F', {{200, 0}, {300, 0}, {300, 100}});
    EXPECT_EQ(CercaEntitaInPunto(2, 1, 5, 350, -10, 250, 50, "F", "", 0), 1);
    EXPECT_EQ(R(faccia + 2).MarcaSelezione, 5); // side from (300,0): inside
    EXPECT_EQ(R(faccia + 1).MarcaSelezione, 1); // side from (200,0): outside
}

TEST_F(SelezioneTest, BloccoDaUnMembroNellaFinestraEInserimentoGiaSelezionato) {
    DefinisciBlocco();
    const int ins = NuovoInserimento("quadro", 1000, 0);
    // A window around the second member only selects the insert.
    EXPECT_EQ(Finestra(1090, -5, 1120, 5), 1);
    EXPECT_EQ(R(ins).MarcaSelezione, 1);
    DeselezionaTutto(false);
    // A crossing that cuts the first member without holding any: the window rule.
    EXPECT_EQ(Finestra(1005, -5, 1003, 5), 0);
    // A pick on a member line, and on the insertion point.
    EXPECT_EQ(Pick(1105, 1), 1);
    DeselezionaTutto(false);
    EXPECT_EQ(Pick(1000, 1.5), 1);
    // Already selected: a click finds nothing, not even a line further down the list.
    NuovaLinea(1005, -50, 1005, 50);
    EXPECT_EQ(Pick(1005, 0), 0);
    EXPECT_EQ(R(Ultima()).MarcaSelezione, 0);
    // A missing definition: only windows find it, by its insertion point.
    const int orfano = NuovoInserimento("NESSUNO", 5000, 0);
    EXPECT_EQ(Pick(5000, 0), 1); // as a point
    EXPECT_EQ(R(orfano).MarcaSelezione, 1);
    DeselezionaTutto(false);
    EXPECT_EQ(Finestra(4990, -10, 5010, 10), 1);
    // Turned by a quarter and doubled: the second member stands at x 0, y 700 to 720.
    PiazzamentoBlocco p;
    p.Y = 500, p.ScalaX = p.ScalaY = 2, p.Rotazione = pi / 2;
    AggiungiInserimentoBlocco(StatoCAD.ListaEntita, "QUADRO", "0", p, 0, 8, {.Colore = 255});
    EXPECT_EQ(Pick(1, 690), 0);
    EXPECT_EQ(Pick(1, 710), 1);
    EXPECT_EQ(R(Ultima()).MarcaSelezione, 1);
}

TEST_F(SelezioneTest, AttributiDellInserimento) {
    DefinisciBlocco();
    const int ins = NuovoInserimento("QUADRO", 0, 0);
    auto attributo = std::make_unique<InfoEntita>();
    attributo->Ruolo = 'C', attributo->Tipo = 'T', attributo->X1 = 50, attributo->Y1 = 50;
    attributo->Misura = 2, attributo->Testo = "A";
    StatoCAD.ListaEntita.push_back(std::move(attributo));
    EXPECT_EQ(CercaEntitaInPunto(1, 1, 7, 50, 50, 0, 0, "*", "", 0), 1);
    EXPECT_EQ(R(ins).MarcaSelezione, 1);
    EXPECT_EQ(R(ins + 1).MarcaSelezione, 7);
    // While stretching, an attribute alone is counted and leaves the insert free.
    DeselezionaTutto(false);
    StatoComando.Comando = 219;
    EXPECT_EQ(Finestra(40, 40, 60, 60), 1);
    EXPECT_EQ(R(ins).MarcaSelezione, 0);
    EXPECT_EQ(R(ins + 1).MarcaSelezione, 1);
}

TEST_F(SelezioneTest, NascostiStatiTipiEGruppi) {
    const int congelata = NuovaLinea(0, 0, 100, 0);
    R(congelata).Nascosto = 1;
    EXPECT_EQ(Pick(50, 0), 0);
    EXPECT_EQ(Finestra(-1, -1, 101, 1), 0);

    const int rilievo = NuovaLinea(0, 10, 100, 10, '*');
    const int altra = NuovaLinea(0, 10, 100, 10, 'X');
    EXPECT_EQ(Pick(50, 10, "*", "X"), 1);
    EXPECT_EQ(R(rilievo).MarcaSelezione, 0);
    EXPECT_EQ(R(altra).MarcaSelezione, 1);
    EXPECT_EQ(Pick(50, 10, "C"), 0); // only circles asked for

    const int g1 = NuovaLinea(0, 20, 100, 20, ' ', 9);
    const int g2 = NuovaLinea(500, 500, 600, 600, ' ', 9);
    R(g2).Nascosto = 1; // a group member is marked wherever it is
    const int g3 = NuovaLinea(0, 30, 100, 30, ' ', 9);
    R(g3).MarcaSelezione = -1; // inert
    EXPECT_EQ(Pick(50, 20, "*", "", 3, 1), 2);
    EXPECT_EQ(R(g1).MarcaSelezione, 3);
    EXPECT_EQ(R(g2).MarcaSelezione, 3);
    EXPECT_EQ(R(g3).MarcaSelezione, -1);
    // Without the group flag only the picked entity.
    DeselezionaTutto(false);
    EXPECT_EQ(Pick(50, 20), 1);
    EXPECT_EQ(R(g2).MarcaSelezione, 0);
}

TEST_F(SelezioneTest, LaRicercaChiamaIlGancioEAggiornaLaListaDiVisualizzazione) {
    static int chiamate = 0;
    chiamate = 0;
    StatoCAD.GancioSelezione = [] { ++chiamate; };
    StatoCAD.ModoVisualizzazione = 1;
    NuovaLinea(0, 0, 100, 0);
    RigeneraDisegno(true);
    const auto maniglie = [] {
        int n = 0;
        for (const auto& r : StatoCAD.ListaRigenera)
            n += r.Tipo == 10;
        return n;
    };
    EXPECT_EQ(maniglie(), 0);
    EXPECT_EQ(Pick(300, 300), 0);
    EXPECT_EQ(chiamate, 1);
    EXPECT_EQ(Pick(50, 0), 1);
    EXPECT_EQ(chiamate, 2);
    EXPECT_EQ(maniglie(), 3); // both ends and the middle, kept for the replays
}

TEST_F(SelezioneTest, LaRigenerazioneMostraLaSelezioneTratteggiataConLeManiglie) {
    // One unit per pixel: the line runs along row 149 from column 20 to column 180.
    PreparaVista(200, 150, 1);
    StatoCAD.ColoreEvidenziazione = 0xFF0000;
    const int riga = NuovaLinea(20, 0, 180, 0);
    const int pixelRiga = ConvertiYSchermo(0);
    const auto pixel = [](int x, int y) { return QColor(StatoCAD.ImmagineDisegno.pixel(x, y)); };
    for (const int modo : {0, 1}) {
        StatoCAD.ModoVisualizzazione = modo;
        R(riga).MarcaSelezione = 0;
        RigeneraDisegno(true);
        int spenti = 0;
        for (int x = 30; x < 170; ++x)
            spenti += pixel(x, pixelRiga) == QColor(Qt::black);
        EXPECT_EQ(spenti, 0) << modo;
        EXPECT_EQ(pixel(23, pixelRiga - 2), QColor(Qt::black)) << modo;

        R(riga).MarcaSelezione = 1;
        RigeneraDisegno(true);
        spenti = 0;
        for (int x = 30; x < 170; ++x)
            spenti += pixel(x, pixelRiga) == QColor(Qt::black);
        EXPECT_GT(spenti, 20) << modo; // dashed by the dotted background pen
        // A grip square of half side 3 around each end and the middle.
        for (const int x : {20, 100, 180})
            EXPECT_EQ(pixel(x + 3, pixelRiga - 2), ColoreQt(0xFF0000)) << modo << " " << x;
    }
}

TEST_F(SelezioneTest, UnaSelezioneGrandeTieneUnRecordPerEntitaEDisegnaLoStesso) {
    PreparaVista(200, 150, 1);
    StatoCAD.ColoreEvidenziazione = 0xFF0000;
    const int riga = NuovaLinea(20, 0, 180, 0);
    R(riga).MarcaSelezione = 1;
    StatoCAD.ModoVisualizzazione = 0;
    RigeneraDisegno(true);
    const QImage diretta = StatoCAD.ImmagineDisegno.copy();
    // Small selection: the line and its grips stay primitives. Large one: the line is one
    // record, drawn again with its highlight, which shows what direct drawing shows.
    StatoCAD.ModoVisualizzazione = 1;
    StatoCAD.ContatoreSelezionati = 1;
    RigeneraDisegno(true);
    EXPECT_EQ(StatoCAD.ListaRigenera.size(), 8u);
    StatoCAD.ContatoreSelezionati = 1001;
    RigeneraDisegno(true);
    ASSERT_EQ(StatoCAD.ListaRigenera.size(), 1u);
    EXPECT_EQ(StatoCAD.ListaRigenera[0].Tipo, 5);
    EXPECT_EQ(StatoCAD.ImmagineDisegno, diretta);
}

TEST_F(SelezioneTest, InternoDelContornoQuandoIlRaggioPassaPerUnVertice) {
    // A diamond: rays from inside and outside run through its east and west corners.
    const int rombo = Contorno('H', {{0, 50}, {50, 0}, {100, 50}, {50, 100}});
    const std::pair<std::array<double, 2>, bool> casi[] = {
        {{20, 50}, true}, {{-20, 50}, false}, {{50, 99}, true},  {{50, 0}, false},
        {{50, 50}, true}, {{101, 50}, false}, {{90, 90}, false},
    };
    for (const auto& [p, dentro] : casi)
        EXPECT_EQ(ControllaInternoContorno(1, rombo, 'H', p[0], p[1], 0, 0, 0), dentro)
            << p[0] << "," << p[1];
}

TEST_F(SelezioneTest, EllisseEArcoPresiETratteggiatiQuandoSelezionati) {
    PreparaVista(200, 150, 1);
    StatoCAD.ColoreEvidenziazione = 0xFF0000;
    AggiungiEllisse(60, 75, 0, 40, 0, 0, 0.5, 0, 2 * pi, {.Colore = 0xFFFFFF, .CodiceComando = 30});
    const int ellisse = Ultima();
    AggiungiArco(150, 75, 0, 30, pi / 2, 3 * pi / 2, {.Colore = 0xFFFFFF, .CodiceComando = 7});
    const int arco = Ultima();
    // Lit pixels at points of the two curves away from their grips.
    const auto accesi = [] {
        int n = 0;
        const auto acceso = [&](double x, double y) {
            n += QColor(StatoCAD.ImmagineDisegno.pixel(ConvertiXSchermo(x), ConvertiYSchermo(y))) !=
                 QColor(Qt::black);
        };
        for (int quarto = 0; quarto < 4; ++quarto)
            for (double t = 0.3; t < pi / 2 - 0.3; t += 0.02)
                acceso(60 + 40 * std::cos(quarto * pi / 2 + t),
                       75 + 20 * std::sin(quarto * pi / 2 + t));
        for (double t = pi / 2 + 0.3; t < 3 * pi / 2 - 0.3; t += 0.02)
            if (std::abs(t - pi) > 0.3)
                acceso(150 + 30 * std::cos(t), 75 + 30 * std::sin(t));
        return n;
    };
    RigeneraDisegno(true);
    const int pieni = accesi();
    EXPECT_GT(pieni, 150);
    // Picked on the curve, within the aperture.
    EXPECT_EQ(Pick(60, 96), 1);
    EXPECT_EQ(R(ellisse).MarcaSelezione, 1);
    EXPECT_EQ(Pick(121, 75), 1);
    EXPECT_EQ(R(arco).MarcaSelezione, 1);
    RigeneraDisegno(true);
    EXPECT_LT(accesi(), pieni * 3 / 4); // dashed by the dotted background pen
    // Grips: the axis ends of the whole ellipse.
    for (const auto& [x, y] : {std::pair{100, 75}, {60, 95}, {20, 75}})
        EXPECT_EQ(QColor(StatoCAD.ImmagineDisegno.pixel(ConvertiXSchermo(x) + 3,
                                                        ConvertiYSchermo(y) - 2)),
                  ColoreQt(0xFF0000))
            << x << "," << y;
}

TEST_F(SelezioneTest, DestroInattivoApreIlMenuConProprietaSoloConUnaSelezione) {
    const int linea = NuovaLinea(10, 10, 30, 10);
    SelezioneMouseDown(100, 100, 1);
    ASSERT_TRUE(Ui.MenuRapido.has_value());
    EXPECT_EQ(*Ui.MenuRapido, QPoint(100, 100));
    EXPECT_FALSE(Ui.MenuRapidoProprieta);
    SelezioneMouseDown(ConvertiXSchermo(20), ConvertiYSchermo(10), 0);
    ASSERT_EQ(StatoCAD.ContatoreSelezionati, 1);
    Ui.MenuRapido.reset();
    SelezioneMouseDown(100, 100, 1);
    ASSERT_TRUE(Ui.MenuRapido.has_value());
    EXPECT_TRUE(Ui.MenuRapidoProprieta);
    // The popup never deselects.
    EXPECT_EQ(R(linea).MarcaSelezione, 1);
    EXPECT_EQ(StatoCAD.ContatoreSelezionati, 1);
}
