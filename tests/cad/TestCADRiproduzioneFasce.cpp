// The display list replayed onto bands of the drawing image side by side paints the image one
// replay paints, byte for byte: texts in an installed font at many angles crossing the bands'
// edges, texts in the shape font, patterned and dotted lines, wide polylines, circles, arcs,
// ellipses, inserts with attributes, point symbols, solid fills, selected entities with their
// grips and highlights, at several views and image heights, in as many bands as rows and fewer.
#include "foundation/CADGlobali.h"
#include "foundation/CADRigenera.h"
#include "foundation/CADRisposteTipo.h"
#include "support/DisegnoCompleto.h"
#include "support/DisegnoVuoto.h"
#include "support/RegistrazioneLista.h"

#include <map>
#include <numbers>
#include <random>

namespace {

constexpr double Larghezza = 400, Altezza = 300; // the drawing's world box from (0, 0)

// The display list recorded below and above the row count from which several threads record
// it, then replayed in bands.
class RiproduzioneFasceTest : public TestConDisegno,
                              public ::testing::WithParamInterface<LatoSoglia> {
  protected:
    const SogliaRegistrazione Soglia{GetParam()};

    void TearDown() override {
        ImpostaFasceRiproduzione(0);
        TestConDisegno::TearDown();
    }

    // The image of a replay of the list in `fasce` bands, and the bands it was painted in.
    static QImage Riprodotta(int fasce, int& dipinte) {
        ImpostaFasceRiproduzione(fasce);
        RigeneraDisegno(false);
        dipinte = FasceUltimaRiproduzione();
        return StatoCAD.ImmagineDisegno.copy();
    }

    // The list recorded at the view, then replayed in one band and in several.
    static void ConfrontaFasce(int larghezza, int altezza, double scala, double x, double y,
                               bool inFasce) {
        PreparaVista(larghezza, altezza, scala, x, y);
        StatoCAD.ModoVisualizzazione = 1;
        ImpostaFasceRiproduzione(1);
        RigeneraDisegno(true);
        ASSERT_FALSE(StatoCAD.ListaRigenera.empty());
        int dipinte = 0;
        const QImage una = Riprodotta(1, dipinte);
        EXPECT_EQ(dipinte, 1);
        for (const int fasce : {2, 3, 5, 8, 13}) {
            const QImage molte = Riprodotta(fasce, dipinte);
            EXPECT_EQ(dipinte, inFasce ? std::min(fasce, altezza) : 1) << fasce;
            EXPECT_TRUE(molte == una)
                << fasce << " bands, image " << larghezza << "x" << altezza << " at " << scala;
        }
    }
};

InfoEntita& Record(char ruolo, char tipo, qint64 layer, qint64 colore, double x, double y) {
    static qint64 handle = 0x100;
    InfoEntita& r = AggiungiRecord(StatoCAD.ListaEntita, ruolo, tipo, layer, colore, handle++);
    r.X1 = x;
    r.Y1 = y;
    if (ruolo == 'E')
        ++StatoCAD.ContatoreEntita;
    return r;
}

// A block of a line, a circle and an attribute definition, and the layer with a patterned line
// type; the installed-font style 1 and the shape-font style 0 of a new drawing.
void PreparaTabelle() {
    if (StatoCAD.FontiSistema.isEmpty())
        StatoCAD.FontiSistema.append(QStringLiteral("DejaVu Sans"));
    AggiungiStileTesto(QStringLiteral("QUOTE"), -1, StatoCAD.ListaStili, 0, 1);
    auto tipo = std::make_unique<InfoTipoLinea>();
    tipo->Nome = QStringLiteral("TRATTEGGIATA");
    tipo->Elementi = {{2, 3.0, {}}, {1, 1.5, {}}, {0, 0, {}}, {1, 1.5, {}}};
    StatoCAD.ListaTipiLinea.push_back(std::move(tipo));
    AggiungiLayer(QStringLiteral("MURI"), 0x4080FF,
                  static_cast<int>(StatoCAD.ListaTipiLinea.size()) - 1, StatoCAD.ListaLayer, 0);
    ListaInfoEntita& b = StatoCAD.ListaBlocchi;
    AggiungiRecord(b, 'E', 'K', 0, 0, 0).Testo = QStringLiteral("PICCHETTO");
    InfoEntita& linea = AggiungiRecord(b, 'E', 'L', 0, -2, 0x10);
    linea.X1 = -2;
    linea.X2 = 2;
    InfoEntita& cerchio = AggiungiRecord(b, 'E', 'C', 0, -2, 0x11);
    cerchio.Misura = 1.5;
    InfoEntita& definizione = AggiungiRecord(b, 'E', 'T', 0, -1, 0x12);
    definizione.Sottotipo = 6;
    definizione.Etichetta = QStringLiteral("NUM");
    definizione.Testo = QStringLiteral("0");
    definizione.Misura = 1;
    definizione.Fattore = 1;
    definizione.TipoLinea = 1;
}

// Some hundred entities of every kind that may be replayed in bands, scattered over the
// drawing with their own angles and sizes; every tenth selected.
void PreparaEntita() {
    std::mt19937 caso(7);
    std::uniform_real_distribution<double> x(0, Larghezza), y(0, Altezza), passo(-30, 30),
        angolo(0, 2 * std::numbers::pi), misura(0.5, 12);
    const int muri = CercaLayer(QStringLiteral("MURI"), StatoCAD.ListaLayer);
    int selezionati = 0;
    for (int n = 0; n < 420; ++n) {
        const double px = x(caso), py = y(caso);
        InfoEntita* testa = nullptr;
        switch (n % 10) {
        case 0:
        case 1: { // a text in the installed font at its own angle, one in three on two lines
            InfoEntita& t = Record('E', 'T', 0, 0x20 + n * 0x10203, px, py);
            t.Testo = n % 3 == 0 ? QStringLiteral("P%1\nq=%2").arg(n).arg(py, 0, 'f', 2)
                                 : QStringLiteral("Picchetto %1").arg(n);
            t.Misura = misura(caso);
            t.X2 = px + t.Misura, t.Y2 = py;
            t.Angolo1 = angolo(caso);
            t.Fattore = n % 4 == 0 ? 0.7 : 1;
            t.TipoLinea = 1;
            testa = &t;
            break;
        }
        case 2: { // a text in the shape font
            InfoEntita& t = Record('E', 'T', 0, 0xFFFF00, px, py);
            t.Testo = QStringLiteral("S%1 forma").arg(n);
            t.Misura = misura(caso);
            t.X2 = px + t.Misura, t.Y2 = py;
            t.Angolo1 = angolo(caso);
            t.Fattore = 1;
            t.TipoLinea = 0;
            testa = &t;
            break;
        }
        case 3: { // a line, on the patterned layer one in two
            InfoEntita& l = Record('E', 'L', n % 20 == 3 ? muri : 0, -1, px, py);
            l.X2 = px + 3 * passo(caso), l.Y2 = py + 3 * passo(caso);
            l.TipoLinea = TipoLineaDaLayer;
            testa = &l;
            break;
        }
        case 4: { // a polyline, wide one in two, closed one in three
            InfoEntita& o = Record('E', 'O', 0, 0xFF8000, px, py);
            o.Fattore = n % 20 == 4 ? 1.5 : 0;
            o.Misura = n % 3 == 0 ? 1 : 0;
            double vx = px, vy = py;
            for (int v = 0; v < 7; ++v) {
                InfoEntita& vertice = Record('C', 'O', 0, -1, vx, vy);
                vertice.Misura = v % 3 == 1 ? 0.4 : 0;
                vx += passo(caso), vy += passo(caso);
            }
            testa = &o;
            break;
        }
        case 5: {
            InfoEntita& c = Record('E', 'C', 0, 0x00FF00, px, py);
            c.Misura = misura(caso) * 2;
            testa = &c;
            break;
        }
        case 6: {
            InfoEntita& a = Record('E', 'A', 0, 0x0080FF, px, py);
            a.Misura = misura(caso) * 2;
            a.Angolo1 = angolo(caso);
            a.Angolo2 = angolo(caso);
            testa = &a;
            break;
        }
        case 7: {
            InfoEntita& e = Record('E', 'E', 0, 0x808080, px, py);
            e.X2 = px + misura(caso) * 2, e.Y2 = py + misura(caso);
            e.Misura = 0.5;
            e.Angolo2 = 2 * std::numbers::pi;
            testa = &e;
            break;
        }
        case 8: { // an insert with its attribute, turned and scaled
            InfoEntita& k = Record('E', 'K', 0, -2, px, py);
            k.Testo = QStringLiteral("PICCHETTO");
            k.X2 = k.Y2 = k.Z2 = 1 + misura(caso) / 4;
            k.Angolo1 = angolo(caso);
            InfoEntita& a = Record('C', 'T', 0, -1, px + 2, py + 2);
            a.Sottotipo = -5;
            a.Etichetta = QStringLiteral("NUM");
            a.Testo = QString::number(n);
            a.Misura = 1.2;
            a.X2 = px + 3.2, a.Y2 = py + 2;
            a.Angolo1 = angolo(caso);
            a.Fattore = 1;
            a.TipoLinea = 1;
            testa = &k;
            break;
        }
        default:
            testa = &Record('E', 'P', 0, 0x563412, px, py);
            break;
        }
        if (n % 10 == 9 || n % 37 == 0) {
            testa->MarcaSelezione = 1;
            ++selezionati;
        }
        if (n % 25 == 0) { // a solid fill of four sides, selected one in two
            InfoEntita& h = Record('E', 'H', 0, 0x3060A0 + n, px, py);
            h.TipoLinea = -2;
            h.Misura = 1;
            h.MarcaSelezione = n % 50 == 0 ? 1 : 0;
            selezionati += h.MarcaSelezione;
            const double lati[][2] = {
                {0, 0}, {passo(caso), 2}, {passo(caso), passo(caso)}, {-5, 20}};
            for (int v = 0; v < 4; ++v) {
                InfoEntita& lato = Record('C', 'H', 0, -1, px + lati[v][0], py + lati[v][1]);
                lato.X2 = px + lati[(v + 1) % 4][0], lato.Y2 = py + lati[(v + 1) % 4][1];
            }
        }
    }
    StatoCAD.ContatoreSelezionati = selezionati;
    // Points as plus signs in a dotted square frame: dotted pen drawing across the bands; the
    // texts' points shown as well.
    StatoCAD.TipoPunto = -(2 + 64);
    StatoCAD.ScalaPunto = 4;
    StatoCAD.DisegnaTestiPunti = true;
}

// A definition of block `nome` with its base at the origin; its parts are the records appended
// to the block list after it.
void Definizione(const QString& nome) {
    AggiungiRecord(StatoCAD.ListaBlocchi, 'E', 'K', 0, 0, 0).Testo = nome;
}

// An insert of block `nome` in `lista`: the drawing's, or the block list's, where it is a
// nested part of the definition before it.
InfoEntita& Inserimento(ListaInfoEntita& lista, const QString& nome, double x, double y,
                        double scala, double angolo) {
    static qint64 handle = 0x8000;
    const char ruolo = &lista == &StatoCAD.ListaBlocchi ? 'C' : 'E';
    InfoEntita& k = AggiungiRecord(lista, ruolo, 'K', 0, -2, handle++);
    k.Testo = nome;
    k.X1 = x, k.Y1 = y;
    k.X2 = k.Y2 = k.Z2 = scala;
    k.Angolo1 = angolo;
    if (&lista == &StatoCAD.ListaEntita)
        ++StatoCAD.ContatoreEntita;
    return k;
}

// An attribute after the insert just added to the drawing. A visible one is recorded as a
// text; an invisible one leaves the insert kept whole in the display list, drawn again by the
// replay, which walks over the attribute's row.
void Attributo(const InfoEntita& k, const QString& testo, double dy, bool visibile) {
    InfoEntita& a = Record('C', 'T', 0, 0xE0E0A0, k.X1 + 1, k.Y1 + dy);
    a.Sottotipo = -5;
    a.Flag = visibile ? 0 : 1;
    a.Etichetta = QStringLiteral("NUM");
    a.Testo = testo;
    a.Misura = 1.5;
    a.X2 = a.X1 + 1.5, a.Y2 = a.Y1;
    a.Angolo1 = k.Angolo1;
    a.Fattore = 1;
    a.TipoLinea = 0;
}

// Blocks nested in one another besides PICCHETTO: ANELLO (a circle, an arc, a closed polyline,
// PICCHETTO and RAMO), RAMO (an ellipse, PICCHETTO, and ANELLO, which is left out inside
// itself), STESSO (nested in itself), L0 to L19 (each nested in the one before, deeper than an
// insert places, and L12 holding LUNGA) and LUNGA (a polyline of forty vertices and ANELLO): an
// insert of L0 lends the drawing list most records at once.
void PreparaBlocchiAnnidati() {
    ListaInfoEntita& b = StatoCAD.ListaBlocchi;
    Definizione(QStringLiteral("ANELLO"));
    AggiungiRecord(b, 'E', 'C', 0, 0x40C0FF).Misura = 3;
    InfoEntita& arco = AggiungiRecord(b, 'E', 'A', 0, -2);
    arco.Misura = 4;
    arco.Angolo1 = 0.3, arco.Angolo2 = 2.5;
    InfoEntita& poligono = AggiungiRecord(b, 'E', 'O', 0, -1);
    poligono.Misura = 1;
    for (int v = 0; v < 6; ++v) {
        InfoEntita& vertice = AggiungiRecord(b, 'C', 'O', 0, -1);
        vertice.X1 = 2.5 * std::cos(v * std::numbers::pi / 3);
        vertice.Y1 = 2.5 * std::sin(v * std::numbers::pi / 3);
    }
    Inserimento(b, QStringLiteral("PICCHETTO"), 4, 0, 0.5, 0);
    Inserimento(b, QStringLiteral("RAMO"), -3, 2, 0.7, 0.4);
    Definizione(QStringLiteral("RAMO"));
    InfoEntita& ellisse = AggiungiRecord(b, 'E', 'E', 0, 0xFF60C0);
    ellisse.X2 = 3, ellisse.Y2 = 1;
    ellisse.Misura = 0.4;
    ellisse.Angolo2 = 2 * std::numbers::pi;
    Inserimento(b, QStringLiteral("PICCHETTO"), 1, 1, 0.8, 1.1);
    Inserimento(b, QStringLiteral("ANELLO"), 0, -2, 0.5, 0);
    Definizione(QStringLiteral("STESSO"));
    AggiungiRecord(b, 'E', 'C', 0, 0xA0FFA0).Misura = 2;
    Inserimento(b, QStringLiteral("STESSO"), 2, 2, 0.8, 0.2);
    for (int livello = 0; livello < 20; ++livello) {
        Definizione(QStringLiteral("L%1").arg(livello));
        AggiungiRecord(b, 'E', 'C', 0, 0x204080 + livello * 0x0A0A00).Misura = 4 - 0.15 * livello;
        if (livello < 19)
            Inserimento(b, QStringLiteral("L%1").arg(livello + 1), 0.3, 0, 0.97, 0.1);
        if (livello == 12)
            Inserimento(b, QStringLiteral("LUNGA"), 0, 1, 0.5, 0.3);
    }
    Definizione(QStringLiteral("LUNGA"));
    InfoEntita& lunga = AggiungiRecord(b, 'E', 'O', 0, -2);
    lunga.Fattore = 0;
    for (int v = 0; v < 40; ++v) {
        InfoEntita& vertice = AggiungiRecord(b, 'C', 'O', 0, -1);
        vertice.X1 = v * 0.25 - 5, vertice.Y1 = (v % 2) * 1.5;
    }
    Inserimento(b, QStringLiteral("ANELLO"), 0, 3, 0.6, 0);
}

// `quante` inserts of every block over the drawing at their own scales and angles, one in four
// with an attribute (visible in one of two), one in seven selected; the last one with two
// invisible attributes, the list's last records.
void PreparaInserimenti(int quante) {
    const QString nomi[] = {QStringLiteral("PICCHETTO"), QStringLiteral("ANELLO"),
                            QStringLiteral("RAMO"),      QStringLiteral("STESSO"),
                            QStringLiteral("L0"),        QStringLiteral("LUNGA")};
    std::mt19937 caso(11);
    std::uniform_real_distribution<double> x(0, Larghezza), y(0, Altezza), scala(0.6, 2.5),
        angolo(0, 2 * std::numbers::pi);
    int selezionati = 0;
    for (int n = 0; n < quante; ++n) {
        InfoEntita& k = Inserimento(StatoCAD.ListaEntita, nomi[n % 6], x(caso), y(caso),
                                    scala(caso), angolo(caso));
        k.Colore = n % 3 == 0 ? 0x30A0F0 + n : -2;
        if (n % 4 == 0 || n == quante - 1)
            Attributo(k, QString::number(n), 2, n % 8 == 0);
        if (n == quante - 1)
            Attributo(k, QStringLiteral("ULTIMO"), -2, false);
        if (n % 7 == 0) {
            k.MarcaSelezione = 1;
            ++selezionati;
        }
    }
    StatoCAD.ContatoreSelezionati = selezionati;
}

// The drawing list's records, one per row.
std::vector<const InfoEntita*> Righe() {
    std::vector<const InfoEntita*> righe;
    for (const auto& record : StatoCAD.ListaEntita)
        righe.push_back(record.get());
    return righe;
}

} // namespace

INSTANTIATE_TEST_SUITE_P(Soglia, RiproduzioneFasceTest, ::testing::ValuesIn(LatiSoglia),
                         NomeLatoSoglia);

struct VistaFasce {
    const char* Nome;
    int Larghezza, Altezza;
    double Scala, X, Y;
};

TEST_P(RiproduzioneFasceTest, LeFasceDipingonoLaStessaImmagineDiUnaSola) {
    PreparaTabelle();
    PreparaEntita();
    const VistaFasce viste[] = {
        {"tutto", 400, 300, 1.05, -5, -5},
        {"tutto, altezza dispari", 401, 301, 1.05, -5, -5},
        {"ingrandita sui testi", 320, 257, 0.12, 150, 120},
        {"ingrandita molto", 200, 127, 0.02, 200, 150},
        {"rimpicciolita", 120, 97, 4.3, -10, -10},
        {"una riga", 300, 1, 1.4, 0, 150},
        {"due righe", 300, 2, 1.4, 0, 150},
    };
    for (const VistaFasce& v : viste) {
        SCOPED_TRACE(v.Nome);
        ConfrontaFasce(v.Larghezza, v.Altezza, v.Scala, v.X, v.Y, true);
    }
    // The list at the whole view holds what the bands must agree on: texts kept whole,
    // entities drawn again, segments solid and dotted, grips.
    ConfrontaFasce(400, 300, 1.05, -5, -5, true);
    std::map<int, int> tipi;
    int punteggiati = 0;
    for (const RFRigen& e : StatoCAD.ListaRigenera) {
        ++tipi[e.Tipo];
        punteggiati += e.Tipo == 1 && e.StilePenna != Qt::SolidLine ? 1 : 0;
    }
    EXPECT_GT(tipi[1], 100);
    EXPECT_GT(tipi[2], 50);
    EXPECT_GT(tipi[5], 100);
    EXPECT_GT(tipi[10], 10);
    EXPECT_GT(tipi[4], 10);
    EXPECT_GT(punteggiati, 10);
}

// The file tests' drawing (every kind, solid fills of a hatch and of an area with a hole, a
// face, texts' points shown) paints the same in bands; with a patterned hatch, whose drawer
// talks to the user while it draws, it is replayed in one band whatever is asked, and paints
// what one replay paints.
TEST_P(RiproduzioneFasceTest, IlDisegnoDiOgniTipoInFasceEConUnTratteggioInUna) {
    PreparaDisegnoCompleto();
    StatoCAD.DisegnaTestiPunti = true;
    ConfrontaFasce(200, 150, 0.4, -10, -10, true);
    InfoEntita& tratteggio = Record('E', 'H', 0, 0x00FF00, 0, 0);
    tratteggio.TipoLinea = 0; // the pattern of the fixture's first hatch
    tratteggio.Misura = 1;
    const double lati[][2] = {{60, 20}, {75, 20}, {70, 35}};
    for (int v = 0; v < 3; ++v) {
        InfoEntita& lato = Record('C', 'H', 0, -1, lati[v][0], lati[v][1]);
        lato.X2 = lati[(v + 1) % 3][0], lato.Y2 = lati[(v + 1) % 3][1];
    }
    ConfrontaFasce(200, 150, 0.4, -10, -10, false);
}

// The plus of a text's point, replayed from the list, is painted in the text's colour as the
// text's drawer paints it, not in the pen the primitive before it left (here a grey circle's).
TEST_P(RiproduzioneFasceTest, IlPuntoDiUnTestoDallaListaComeDisegnatoDirettamente) {
    PreparaTabelle();
    StatoCAD.DisegnaTestiPunti = true;
    Record('E', 'C', 0, 0x808080, 30, 30).Misura = 10;
    InfoEntita& t = Record('E', 'T', 0, 0x00FF00, 50, 40);
    t.Testo = QStringLiteral("Q1");
    t.Misura = 5;
    t.X2 = 55, t.Y2 = 40;
    t.Fattore = 1;
    t.TipoLinea = 1;
    PreparaVista(100, 80, 1, 0, 0);
    StatoCAD.ModoVisualizzazione = 0;
    RigeneraDisegno(true);
    const QImage diretta = StatoCAD.ImmagineDisegno.copy();
    EXPECT_EQ(diretta.pixel(50, 80 - 40 - 1 + 2), qRgb(0, 0xFF, 0)); // the lower arm
    StatoCAD.ModoVisualizzazione = 1;
    ImpostaFasceRiproduzione(1);
    RigeneraDisegno(true);
    RigeneraDisegno(false);
    EXPECT_TRUE(StatoCAD.ImmagineDisegno == diretta);
}

// Inserts of nested blocks (one nested in itself, a chain deeper than an insert places, parts of
// many vertices, attributes, the list's last records an insert's attributes), selected few or
// all, each drawn by the band it reaches beside the others: the image is one replay's, and the
// drawing list ends as it was, every record in its row.
TEST_P(RiproduzioneFasceTest, InserimentiAnnidatiInFasceComeInUna) {
    PreparaTabelle();
    PreparaBlocchiAnnidati();
    PreparaInserimenti(1101);
    const std::vector<const InfoEntita*> righe = Righe();
    auto confronta = [&] {
        for (const VistaFasce& v : {VistaFasce{"tutto", 400, 300, 1.05, -5, -5},
                                    VistaFasce{"ingrandita", 240, 181, 0.15, 150, 120}}) {
            SCOPED_TRACE(v.Nome);
            ConfrontaFasce(v.Larghezza, v.Altezza, v.Scala, v.X, v.Y, true);
            EXPECT_TRUE(Righe() == righe);
            EXPECT_EQ(StatoCAD.PrimaRigaCopieBlocco, -1);
            // The replay drew inserts again, at the whole view the last one with its
            // attributes' rows the list's last.
            int interi = 0;
            bool ultimo = false;
            for (const RFRigen& e : StatoCAD.ListaRigenera)
                if (e.Tipo == 5 && StatoCAD.ListaEntita[e.Valore]->Tipo == 'K') {
                    ++interi;
                    ultimo = ultimo || e.Valore + 3 == static_cast<int>(righe.size());
                }
            EXPECT_GT(interi, v.Scala > 1 ? 300 : 20);
            EXPECT_TRUE(ultimo || v.Scala < 1);
        }
    };
    {
        SCOPED_TRACE("uno su sette selezionato");
        confronta();
    }
    // More than a thousand selected: each is kept whole and drawn with its highlight.
    for (const auto& record : StatoCAD.ListaEntita)
        if (record->Ruolo == 'E')
            record->MarcaSelezione = 1;
    StatoCAD.ContatoreSelezionati = 1101;
    SCOPED_TRACE("tutti selezionati");
    confronta();
}

// The rows a replay in bands sets aside for the inserts' parts lengthen the drawing list for
// its length: a list without room for them moves to a larger buffer, and the map of its last
// recording follows it, so that the next command still brings the display list up to date in
// place.
TEST_P(RiproduzioneFasceTest, LaListaSpostataDalleRigheMesseDaParteRestaAggiornabile) {
    PreparaTabelle();
    PreparaBlocchiAnnidati();
    PreparaInserimenti(60);
    // Room for the copies an insert lends while it is recorded, not for the rows of eight
    // bands.
    ListaInfoEntita& lista = StatoCAD.ListaEntita;
    lista.shrink_to_fit();
    lista.reserve(lista.size() + static_cast<size_t>(RisposteDelTipo('K').RigheInPrestito()));
    const void* const prima = lista.data();
    PreparaVista(400, 300, 1.05, -5, -5);
    StatoCAD.ModoVisualizzazione = 1;
    ImpostaFasceRiproduzione(1);
    RigeneraDisegno(true);
    ASSERT_EQ(static_cast<const void*>(lista.data()), prima);
    ASSERT_TRUE(ListaVisualizzazioneAggiornabile());
    ImpostaFasceRiproduzione(8);
    RigeneraDisegno(false);
    EXPECT_EQ(FasceUltimaRiproduzione(), 8);
    EXPECT_NE(static_cast<const void*>(lista.data()), prima);
    EXPECT_TRUE(ListaVisualizzazioneAggiornabile());
}
