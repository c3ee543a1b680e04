#include "cad/kinds/CADTratteggio.h"

#include "cad/kinds/CADFunzioniLinea.h"
#include "cad/kinds/CPolig.h"
#include "foundation/CADColori.h"
#include "foundation/CADFileStili.h"
#include "foundation/CADFunzioni.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADIncroci.h"
#include "foundation/CADRigenera.h"
#include "foundation/CADSospensione.h"
#include "foundation/CADTela.h"
#include "foundation/CADTipoLinea.h"
#include "foundation/Costanti.h"
#include "platform/Interfaccia.h"
#include "platform/Traduzione.h"

#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace {

constexpr double GiroCompleto = 2 * Pi;
constexpr double TolleranzaDirezione = 1e-6;
constexpr int CodiceSolido = -2;
constexpr int ComandoEsplodi = 207;
constexpr int MargineFinestraPixel = 100;
constexpr int LineaPiena = -2;
constexpr int ColoreDaLayer = -1;

struct Lato {
    double X1, Y1, X2, Y2;
};

struct Punto2 {
    double X, Y;
};

// A crossing of a pattern line with a side. On a side's end point it keeps the direction
// from that point into the side, so that a touching vertex can be told from a crossing one.
struct Intersezione {
    double X, Y;
    double Direzione;
};

double Arrotonda5(double valore) {
    return std::round(valore * 1e5) / 1e5;
}

double AngoloGiro(double angolo) {
    double a = std::fmod(angolo, GiroCompleto);
    if (a < 0)
        a += GiroCompleto;
    return a >= GiroCompleto ? a - GiroCompleto : a;
}

// The hourglass for the length of a call, taken back on every way out.
struct CursoreOccupato {
    CursoreOccupato() { UI().CursoreAttesa(true); }
    ~CursoreOccupato() { UI().CursoreAttesa(false); }
    CursoreOccupato(const CursoreOccupato&) = delete;
    CursoreOccupato& operator=(const CursoreOccupato&) = delete;
};

// What the generator needs of the head, copied: the line entities it adds may go into the
// very list the head lives in.
struct DatiTesta {
    char Tipo;
    qint64 Layer;
    qint64 Colore; // pattern lines and solid fill
    qint64 Codice;
    double Scala, Angolo, ScostamentoX, ScostamentoY;
};

DatiTesta LeggiTesta(const InfoEntita& testa, char tipo) {
    const qint64 colore =
        tipo == 'H' ? testa.Colore : static_cast<qint64>(std::trunc(testa.Angolo2));
    return {tipo,         testa.Layer,   colore,   testa.TipoLinea,
            testa.Misura, testa.Angolo1, testa.X1, testa.Y1};
}

std::vector<Lato> LatiEsterni(int indice, char tipo, const ListaInfoEntita& lista) {
    std::vector<Lato> lati;
    for (size_t riga = static_cast<size_t>(indice) + 1;
         riga < lista.size() && lista[riga]->Ruolo == 'C' && lista[riga]->Tipo == tipo; ++riga) {
        const InfoEntita& r = *lista[riga];
        lati.push_back({r.X1, r.Y1, r.X2, r.Y2});
    }
    return lati;
}

// An area's islands, each as its chain of sides; a sub-list of one record holds none.
std::vector<std::vector<Lato>> LatiInterni(const InfoEntita& testa, char tipo) {
    std::vector<std::vector<Lato>> bordi;
    if (tipo != 'R' || !testa.BordiInterni || testa.BordiInterni->size() <= 1)
        return bordi;
    for (const auto& record : *testa.BordiInterni) {
        if (record->Ruolo == 'E')
            bordi.emplace_back();
        else if (record->Ruolo == 'C' && !bordi.empty())
            bordi.back().push_back({record->X1, record->Y1, record->X2, record->Y2});
    }
    return bordi;
}

// ---------------------------------------------------------------- output of one segment

class UscitaSegmenti {
  public:
    UscitaSegmenti(const UscitaTratteggio& uscita, const DatiTesta& testa, int modo)
        : U(uscita), T(testa), Modo(modo) {}

    bool SuTela() const { return U.Destinazione == TratteggioSuTela && U.Superficie; }
    int ModoDisegno() const { return Modo; }

    void PreparaPenna() {
        if (!SuTela())
            return;
        U.Superficie->StilePenna = Qt::SolidLine;
        U.Superficie->ModoPenna = PennaCopia;
    }

    void Linea(double x1, double y1, double x2, double y2) {
        switch (U.Destinazione) {
        case TratteggioSuTela:
            if (U.Superficie)
                DisegnaSegmentoSchermo(1, *U.Superficie, 0, x1, y1, x2, y2);
            break;
        case TratteggioInFile:
            if (U.Scrivi)
                U.Scrivi(T.Layer, T.Colore, x1, y1, x2, y2);
            break;
        case TratteggioInEntita:
            CreaEntitaLinea(x1, y1, 0, x2, y2, 0,
                            {.Layer = static_cast<int>(T.Layer),
                             .Colore = static_cast<int>(T.Colore),
                             .CodiceComando = ComandoEsplodi,
                             .IdOperazione = U.IdOperazione});
            break;
        default:
            break;
        }
    }

    // A dot: one pixel on a target, a zero-length line elsewhere.
    void Punto(double x, double y) {
        if (SuTela())
            DisegnaSegmentoSchermo(2, *U.Superficie, 0, x, y, x, y);
        else
            Linea(x, y, x, y);
    }

    // The highlighted hatch shows every segment as a plain solid line.
    void LineaEvidenziata(double x1, double y1, double x2, double y2) {
        if (SuTela())
            DisegnaLineaTipo(PennaCopia, LineaPiena, static_cast<int>(T.Layer), x1, y1, x2, y2, 0,
                             *U.Superficie);
    }

  private:
    const UscitaTratteggio& U;
    const DatiTesta& T;
    int Modo;
};

// ---------------------------------------------------------------- dash walk

// One segment of a pattern line between two crossings, showing the part of the line's
// infinite dash pattern that falls on it: from the reference point the elements follow
// one another along the line's direction, and in reverse order against it.
void DisegnaSegmentoTratteggio(UscitaSegmenti& uscita, Punto2 a, Punto2 b, Punto2 riferimento,
                               double scala, double angolo, const LineaTratteggio& linea) {
    if (uscita.ModoDisegno() == TratteggioEvidenziato) {
        uscita.LineaEvidenziata(a.X, a.Y, b.X, b.Y);
        return;
    }
    const double periodo = linea.LunghezzaTotale * scala;
    if (linea.Elementi.empty() || StatoCAD.ModalitaBozza || periodo < TolleranzaGeometrica) {
        uscita.Linea(a.X, a.Y, b.X, b.Y);
        return;
    }
    uscita.PreparaPenna();
    const double ux = std::cos(angolo), uy = std::sin(angolo);
    double ta = (a.X - riferimento.X) * ux + (a.Y - riferimento.Y) * uy;
    double tb = (b.X - riferimento.X) * ux + (b.Y - riferimento.Y) * uy;
    if (ta > tb) {
        std::swap(a, b);
        std::swap(ta, tb);
    }
    // Positions along the line map back onto the segment itself, so that its ends stay the
    // crossings exactly.
    const double lunghezza = tb - ta;
    auto puntoA = [&](double t) -> Punto2 {
        const double f = lunghezza > 0 ? (t - ta) / lunghezza : 0;
        return {a.X + (b.X - a.X) * f, a.Y + (b.Y - a.Y) * f};
    };
    // The pattern repeats itself every period: the walk starts at the period holding the
    // segment's start instead of walking there from the reference point.
    double inizio = std::floor(ta / periodo) * periodo;
    const size_t n = linea.Elementi.size();
    for (int pezzi = 0; inizio <= tb && pezzi < StatoCAD.LimiteTipoLinea; ++pezzi) {
        const ElementoTratteggio& elemento = linea.Elementi[static_cast<size_t>(pezzi) % n];
        const double fine = inizio + elemento.Lunghezza * scala;
        if (elemento.Tipo == 2) {
            const double da = std::max(inizio, ta), a2 = std::min(fine, tb);
            if (a2 > da) {
                const Punto2 p = puntoA(da), q = puntoA(a2);
                uscita.Linea(p.X, p.Y, q.X, q.Y);
            }
        } else if (elemento.Tipo == 0 && inizio >= ta) {
            const Punto2 p = puntoA(inizio);
            uscita.Punto(p.X, p.Y);
        }
        inizio = fine;
    }
}

// ---------------------------------------------------------------- pattern lines

// The scale the pattern is drawn at: the head's, or when below the tolerance the automatic
// one, a tenth of the boundary's smaller size in units of the first line's spacing.
double ScalaEffettiva(const DatiTesta& testa, const std::vector<Lato>& lati,
                      const LineaTratteggio& prima) {
    if (testa.Scala >= TolleranzaGeometrica || lati.empty())
        return testa.Scala;
    double minX = lati[0].X1, maxX = minX, minY = lati[0].Y1, maxY = minY;
    for (const Lato& l : lati) {
        minX = std::min({minX, l.X1, l.X2});
        maxX = std::max({maxX, l.X1, l.X2});
        minY = std::min({minY, l.Y1, l.Y2});
        maxY = std::max({maxY, l.Y1, l.Y2});
    }
    // A first line without spacing would divide by zero: it is taken as spacing 1.
    const double passo = std::abs(prima.Dy) < TolleranzaGeometrica ? 1 : std::abs(prima.Dy);
    const double s = Arrotonda5(std::min(maxX - minX, maxY - minY) / (10 * passo));
    return s == 0 ? 0.00001 : s;
}

// True when `direzione` lies in the half-turn from `angolo` to `angolo` + pi, ends included.
bool NelSemigiro(double direzione, double angolo) {
    const double d = AngoloGiro(direzione - angolo);
    return d <= Pi + TolleranzaDirezione || d >= GiroCompleto - TolleranzaDirezione;
}

class GeneratoreLinee {
  public:
    GeneratoreLinee(const DatiTesta& testa, std::vector<Lato> lati, UscitaSegmenti& uscita)
        : Testa(testa), Lati(std::move(lati)), Uscita(uscita) {}

    // Draws every pattern line of the model; false when the line limit cut the hatch short.
    bool Genera(const InfoModelloTratteggio& modello) {
        if (Lati.empty() || modello.Linee.empty())
            return true;
        const double scala = Scala(modello.Linee.front());
        for (const LineaTratteggio& linea : modello.Linee)
            if (!GeneraLinea(linea, scala))
                return false;
        return true;
    }

  private:
    double Scala(const LineaTratteggio& prima) const { return ScalaEffettiva(Testa, Lati, prima); }

    std::vector<Intersezione> Intersezioni(Punto2 o, double angolo) const {
        std::vector<Intersezione> punti;
        const double dx = std::cos(angolo), dy = std::sin(angolo);
        for (const Lato& l : Lati) {
            const double ex = l.X2 - l.X1, ey = l.Y2 - l.Y1;
            const double denominatore = dx * ey - dy * ex;
            const double lunghezza = std::hypot(ex, ey);
            if (std::abs(denominatore) < 1e-12 || lunghezza < TolleranzaGeometrica)
                continue;
            const double t = (dx * (o.Y - l.Y1) - dy * (o.X - l.X1)) / denominatore;
            const double margine = TolleranzaGeometrica / lunghezza;
            if (t < -margine || t > 1 + margine)
                continue;
            Intersezione i{l.X1 + t * ex, l.Y1 + t * ey, 0};
            if (std::abs(i.X - l.X1) < TolleranzaGeometrica &&
                std::abs(i.Y - l.Y1) < TolleranzaGeometrica)
                i = {l.X1, l.Y1, std::atan2(ey, ex)};
            else if (std::abs(i.X - l.X2) < TolleranzaGeometrica &&
                     std::abs(i.Y - l.Y2) < TolleranzaGeometrica)
                i = {l.X2, l.Y2, std::atan2(-ey, -ex)};
            punti.push_back(i);
        }
        return punti;
    }

    static void OrdinaIntersezioni(std::vector<Intersezione>& punti, double angolo) {
        const bool perY = (angolo > Pi / 4 && angolo < 3 * Pi / 4) ||
                          (angolo > 5 * Pi / 4 && angolo < 7 * Pi / 4);
        std::sort(punti.begin(), punti.end(), [perY](const Intersezione& a, const Intersezione& b) {
            return perY ? a.Y < b.Y : a.X < b.X;
        });
    }

    // A vertex met twice: where the boundary only touches the line both go, where it passes
    // from one side of the line to the other one stays.
    static void RiduciIntersezioniVertice(std::vector<Intersezione>& punti, double angolo) {
        for (size_t i = 0; i + 1 < punti.size();) {
            const Intersezione &a = punti[i], &b = punti[i + 1];
            if (std::abs(a.X - b.X) >= TolleranzaGeometrica ||
                std::abs(a.Y - b.Y) >= TolleranzaGeometrica) {
                ++i;
                continue;
            }
            const bool tocca = NelSemigiro(a.Direzione, angolo) == NelSemigiro(b.Direzione, angolo);
            punti.erase(punti.begin() + static_cast<std::ptrdiff_t>(i),
                        punti.begin() + static_cast<std::ptrdiff_t>(tocca ? i + 2 : i + 1));
        }
    }

    // The pattern lines that can meet the boundary: line k runs through the reference point
    // origine + k (passoLungo along the line + passoTrasversale across it), and it meets a
    // side only when k lies between the values of the side's two ends. The ranges of every
    // side, joined, are the lines to draw: separate boundaries are all swept, and the gaps
    // between them cost nothing.
    std::vector<std::pair<qint64, qint64>> LineeUtili(Punto2 origine, double angolo,
                                                      double passoTrasversale) const {
        const double nx = -std::sin(angolo), ny = std::cos(angolo);
        const double margine = TolleranzaGeometrica / std::abs(passoTrasversale);
        // Beyond this many lines the limit ends the hatch anyway.
        const double tetto = 4.0 * StatoCAD.LimiteTratteggio + 4;
        std::vector<std::pair<double, double>> valori;
        valori.reserve(Lati.size());
        for (const Lato& l : Lati) {
            const double k1 =
                ((l.X1 - origine.X) * nx + (l.Y1 - origine.Y) * ny) / passoTrasversale;
            const double k2 =
                ((l.X2 - origine.X) * nx + (l.Y2 - origine.Y) * ny) / passoTrasversale;
            valori.push_back({std::min(k1, k2) - margine, std::max(k1, k2) + margine});
        }
        std::sort(valori.begin(), valori.end());
        std::vector<std::pair<qint64, qint64>> intervalli;
        double contate = 0;
        // Line numbers beyond this are no drawing's: they would not fit the counter.
        constexpr double NumeroMassimo = 1e15;
        for (const auto& [basso, alto] : valori) {
            if (!(std::abs(basso) < NumeroMassimo && std::abs(alto) < NumeroMassimo))
                continue;
            double primo = std::ceil(basso), ultimo = std::floor(alto);
            if (!intervalli.empty())
                primo = std::max(primo, static_cast<double>(intervalli.back().second) + 1);
            if (ultimo < primo)
                continue;
            ultimo = std::min(ultimo, primo + tetto - contate);
            contate += ultimo - primo + 1;
            const auto a = static_cast<qint64>(primo), b = static_cast<qint64>(ultimo);
            if (!intervalli.empty() && a == intervalli.back().second + 1)
                intervalli.back().second = b;
            else
                intervalli.push_back({a, b});
            if (contate >= tetto)
                break;
        }
        return intervalli;
    }

    // One family of pattern lines; false when the line limit stopped it.
    bool GeneraLinea(const LineaTratteggio& linea, double scala) {
        const double angolo = AngoloGiro(linea.Angolo + Testa.Angolo);
        const double passoLungo = linea.Dx * scala, passoTrasversale = linea.Dy * scala;
        const Punto2 origine{linea.OrigineX * scala + Testa.ScostamentoX + Lati[0].X1,
                             linea.OrigineY * scala + Testa.ScostamentoY + Lati[0].Y1};
        // Lines without spacing all coincide: the one through the origin is enough.
        if (std::abs(passoTrasversale) < TolleranzaGeometrica)
            return DisegnaLinea(origine, angolo, scala, linea);
        const double normale = angolo + Pi / 2;
        const double sx = passoLungo * std::cos(angolo) + passoTrasversale * std::cos(normale);
        const double sy = passoLungo * std::sin(angolo) + passoTrasversale * std::sin(normale);
        for (const auto& [primo, ultimo] : LineeUtili(origine, angolo, passoTrasversale))
            for (qint64 k = primo; k <= ultimo; ++k) {
                const double passi = static_cast<double>(k);
                if (!DisegnaLinea({origine.X + passi * sx, origine.Y + passi * sy}, angolo, scala,
                                  linea))
                    return false;
            }
        return true;
    }

    // The segments of the line through `o` inside the boundary; false when the line limit is
    // reached before a line that has some.
    bool DisegnaLinea(Punto2 o, double angolo, double scala, const LineaTratteggio& linea) {
        std::vector<Intersezione> punti = Intersezioni(o, angolo);
        OrdinaIntersezioni(punti, angolo);
        RiduciIntersezioniVertice(punti, angolo);
        if (punti.size() < 2)
            return true;
        if (LineeDisegnate >= StatoCAD.LimiteTratteggio)
            return false;
        ++LineeDisegnate;
        for (size_t i = 0; i + 1 < punti.size(); i += 2)
            DisegnaSegmentoTratteggio(Uscita, {punti[i].X, punti[i].Y},
                                      {punti[i + 1].X, punti[i + 1].Y}, o, scala, angolo, linea);
        return true;
    }

    const DatiTesta& Testa;
    std::vector<Lato> Lati;
    UscitaSegmenti& Uscita;
    int LineeDisegnate = 0;
};

// ---------------------------------------------------------------- solid fill

int ColoreRiempimento(const DatiTesta& testa) {
    const auto& layers = StatoCAD.ListaLayer;
    if (testa.Colore == ColoreDaLayer && testa.Layer >= 0 &&
        testa.Layer < static_cast<qint64>(layers.size()))
        return layers[static_cast<size_t>(testa.Layer)]->Colore;
    return static_cast<int>(testa.Colore);
}

// The boundary as the fill takes it: an area's outer border with its inner borders as
// holes; for a hatch or a face the chain of its sides, a side's start kept where it moves
// away from the last point, then its end. A chain that has come back to its first point and
// goes on elsewhere starts a ring of its own: the largest ring is the outline, the others
// its holes, and the fill takes every ring as a boundary (islands stay empty, an island's
// island is filled). Each ring closed from its last point back to its first.
CPolig ContornoRiempimento(int indice, char tipo, const std::vector<Lato>& lati,
                           const ListaInfoEntita& lista) {
    CPolig contorno;
    if (tipo == 'R') {
        contorno.CaricaDaArea(lista, indice);
        contorno.Normalizza(0);
        return contorno;
    }
    const auto vicini = [](double x1, double y1, double x2, double y2) {
        return std::abs(x1 - x2) <= TolleranzaGeometrica &&
               std::abs(y1 - y2) <= TolleranzaGeometrica;
    };
    std::vector<CPolig> anelli;
    for (const Lato& l : lati) {
        const bool nuovo =
            anelli.empty() ||
            (anelli.back().Vertici.size() > 2 &&
             vicini(anelli.back().Vertici.front().X, anelli.back().Vertici.front().Y,
                    anelli.back().Vertici.back().X, anelli.back().Vertici.back().Y) &&
             !vicini(l.X1, l.Y1, anelli.back().Vertici.back().X, anelli.back().Vertici.back().Y));
        if (nuovo)
            anelli.emplace_back();
        CPolig& anello = anelli.back();
        if (anello.Vertici.empty() ||
            !vicini(l.X1, l.Y1, anello.Vertici.back().X, anello.Vertici.back().Y))
            anello.AggiungiVertice(l.X1, l.Y1, 0);
        anello.AggiungiVertice(l.X2, l.Y2, 0);
    }
    if (anelli.empty())
        return contorno;
    const auto area = [](CPolig& anello) { return std::abs(anello.CalcolaArea(false)); };
    size_t esterno = 0;
    for (size_t i = 1; i < anelli.size(); ++i)
        if (area(anelli[i]) > area(anelli[esterno]))
            esterno = i;
    contorno = std::move(anelli[esterno]);
    for (size_t i = 0; i < anelli.size(); ++i)
        if (i != esterno)
            contorno.Buchi.push_back(std::move(anelli[i]));
    contorno.Normalizza(0);
    return contorno;
}

// The visible area widened by a margin, in world units.
QRectF FinestraRiempimento(const Tela& tela) {
    const double x0 = ConvertiXMondo(-MargineFinestraPixel);
    const double x1 = ConvertiXMondo(tela.Larghezza() + MargineFinestraPixel);
    const double y0 = ConvertiYMondo(tela.Altezza() + MargineFinestraPixel);
    const double y1 = ConvertiYMondo(-MargineFinestraPixel);
    return QRectF(QPointF(std::min(x0, x1), std::min(y0, y1)),
                  QPointF(std::max(x0, x1), std::max(y0, y1)));
}

// The pieces to fill, each handed to `disegna`. A boundary that crosses itself or repeats a
// point is split into simple rings first, each taking the holes that lie in it, so that a
// region the boundary runs round twice is filled too; each piece is then cut to the window,
// so that no far-away coordinate reaches the graphics layer. A piece wholly in the window
// goes as it is.
template <class Disegna>
void PerPezziRiempimento(CPolig contorno, const Tela& tela, Disegna disegna) {
    const QRectF f = FinestraRiempimento(tela);
    auto taglia = [&](const CPolig& semplice) {
        double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        semplice.CalcolaIngombro(x0, y0, x1, y1);
        if (x0 >= f.left() && x1 <= f.right() && y0 >= f.top() && y1 <= f.bottom()) {
            disegna(semplice);
            return;
        }
        CPolig finestra;
        for (const QPointF p : {f.bottomLeft(), f.bottomRight(), f.topRight(), f.topLeft()})
            finestra.AggiungiVertice(p.x(), p.y(), 0);
        for (const CPolig& pezzo : semplice.Intersezione(finestra))
            disegna(pezzo);
    };
    if (!contorno.AutoIntersecante()) {
        taglia(contorno);
        return;
    }
    for (CPolig& semplice : contorno.DividiAutoIntersecante()) {
        for (const CPolig& buco : contorno.Buchi)
            if (!buco.Vertici.empty() && semplice.PuntoInPoligono(false, buco.Vertici[0].X,
                                                                  buco.Vertici[0].Y) == PuntoDentro)
                semplice.Buchi.push_back(buco);
        taglia(semplice);
    }
}

// A ring in pixels of the target; one of fewer than three vertices is none.
void AnelloInPixel(const std::vector<RPVertex>& vertici, QPolygon& anello) {
    anello.resize(0);
    if (vertici.size() < 3)
        return;
    anello.reserve(static_cast<qsizetype>(vertici.size()));
    for (const RPVertex& v : vertici)
        anello << QPoint(ConvertiXSchermo(v.X), ConvertiYSchermo(v.Y));
}

QPolygonF AnelloInPixel(const std::vector<RPVertex>& vertici) {
    QPolygon anello;
    AnelloInPixel(vertici, anello);
    return QPolygonF(anello);
}

// One piece with its holes, in pixels of the target.
QPainterPath PezzoInPixel(const CPolig& pezzo) {
    QPainterPath percorso;
    percorso.setFillRule(Qt::OddEvenFill);
    percorso.addPolygon(AnelloInPixel(pezzo.Vertici));
    for (const CPolig& buco : pezzo.Buchi)
        percorso.addPolygon(AnelloInPixel(buco.Vertici));
    return percorso;
}

// Fills the boundary on the target: in its fill colour, or highlighted with back-diagonal
// lines in the background colour inside an outline in the fill colour. A print target
// keeps the pen its printing code set up; a page of the drawing print is filled with it, as
// the screen is.
void RiempiContorno(Tela& tela, int modo, int colore, CPolig contorno) {
    if (tela.Stampa()) {
        const bool vuoto = tela.PennelloVuoto;
        if (tela.PaginaDisegno())
            tela.PennelloVuoto = false;
        PerPezziRiempimento(std::move(contorno), tela, [&](const CPolig& pezzo) {
            tela.Pittore().drawPath(PezzoInPixel(pezzo));
        });
        tela.PennelloVuoto = vuoto;
        return;
    }
    tela.ColorePenna = colore;
    tela.StilePenna = Qt::SolidLine;
    tela.ModoPenna = PennaCopia;
    // Each piece on its own: pieces of a boundary that runs round a region twice overlap.
    if (modo != TratteggioEvidenziato) {
        // The rings' buffers serve every fill: a regeneration fills thousands of areas, on
        // each of the threads that paint bands of the image.
        thread_local std::vector<QPolygon> anelli;
        PerPezziRiempimento(std::move(contorno), tela, [&](const CPolig& pezzo) {
            anelli.resize(pezzo.Buchi.size() + 1);
            AnelloInPixel(pezzo.Vertici, anelli[0]);
            for (size_t i = 0; i < pezzo.Buchi.size(); ++i)
                AnelloInPixel(pezzo.Buchi[i].Vertici, anelli[i + 1]);
            tela.RiempiAnelli(anelli);
        });
        return;
    }
    tela.PennelloVuoto = false;
    QPainter& pittore = tela.Pittore();
    pittore.setBrush(QBrush(ColoreQt(StatoCAD.ColoreSfondo), Qt::BDiagPattern));
    PerPezziRiempimento(std::move(contorno), tela,
                        [&](const CPolig& pezzo) { pittore.drawPath(PezzoInPixel(pezzo)); });
    // The brush goes back to clear for the drawers that follow.
    pittore.setBrush(Qt::NoBrush);
    tela.PennelloVuoto = true;
}

// The boundary kept whole in a display-list record: the outer ring, then the holes.
QPainterPath RegioneDaContorno(const CPolig& contorno) {
    QPainterPath regione;
    auto anello = [&](const std::vector<RPVertex>& vertici) {
        QPolygonF poligono;
        for (const RPVertex& v : vertici)
            poligono << QPointF(v.X, v.Y);
        regione.addPolygon(poligono);
        regione.closeSubpath();
    };
    anello(contorno.Vertici);
    for (const CPolig& buco : contorno.Buchi)
        anello(buco.Vertici);
    return regione;
}

CPolig ContornoDaRegione(const QPainterPath& regione) {
    CPolig contorno;
    const QList<QPolygonF> anelli = regione.toSubpathPolygons();
    for (qsizetype i = 0; i < anelli.size(); ++i)
        for (const QPointF& p : anelli[i]) {
            if (i == 0)
                contorno.AggiungiVertice(p.x(), p.y(), 0);
            else
                contorno.AggiungiVerticeBuco(static_cast<int>(i) - 1, p.x(), p.y(), 0);
        }
    return contorno;
}

// While the display list records, a solid fill of the drawing is kept as one record that
// the replay draws again by index; the placed part of a block has no row of its own by then,
// so its record keeps the boundary itself.
bool RegistraRiempimento(int indice, int modo, char tipo, const Tela& tela,
                         const ListaInfoEntita& lista, const DatiTesta& testa,
                         const std::vector<Lato>& lati) {
    if (StatoCAD.ModoVisualizzazione != 2)
        return false;
    if (&lista != &StatoCAD.ListaEntita)
        return true;
    const int primaCopia = StatoCAD.PrimaRigaCopieBlocco;
    if (primaCopia < 0 || indice < primaCopia) {
        AggiungiElementoRigenera(4, Qt::SolidLine, 0, tela.ColorePenna, indice, QString(tipo), modo,
                                 0, 0, 0, 0, 0);
        return true;
    }
    RFRigen& riempimento = AggiungiElementoRigenera(4, Qt::SolidLine, 0, ColoreRiempimento(testa),
                                                    -1, QString(tipo), modo, 0, 0, 0, 0, 0);
    riempimento.Regione = std::make_unique<const QPainterPath>(
        RegioneDaContorno(ContornoRiempimento(indice, tipo, lati, lista)));
    return true;
}

// The hatch is drawn in part. A hatch drawn twice in a row (recorded, then shown; drawn,
// then highlighted) says so once.
void AvvisaLimiteLinee() {
    const QString avviso =
        TraduciFormato("Attenzione: tratteggio disegnato in parte, oltre il limite di %s linee",
                       {QString::number(StatoCAD.LimiteTratteggio)});
    if (UI().UltimaRigaMessaggio() != avviso)
        ScriviMessaggio(avviso);
}

} // namespace

void DisegnaTratteggio(int indice, int modo, char tipo, const UscitaTratteggio& uscita,
                       const ListaInfoEntita& lista) {
    if (indice < 0 || indice >= static_cast<int>(lista.size()))
        return;
    const InfoEntita& record = *lista[static_cast<size_t>(indice)];
    const DatiTesta testa = LeggiTesta(record, tipo);
    // An area's fill reads its borders from the list itself.
    std::vector<Lato> lati = testa.Codice == CodiceSolido && tipo == 'R'
                                 ? std::vector<Lato>{}
                                 : LatiEsterni(indice, tipo, lista);
    if (testa.Codice == CodiceSolido) {
        if (uscita.Destinazione != TratteggioSuTela || !uscita.Superficie)
            return;
        if (!RegistraRiempimento(indice, modo, tipo, *uscita.Superficie, lista, testa, lati))
            RiempiContorno(*uscita.Superficie, modo, ColoreRiempimento(testa),
                           ContornoRiempimento(indice, tipo, lati, lista));
        return;
    }
    if (testa.Codice < 0 || testa.Codice >= static_cast<qint64>(StatoCAD.ListaTratteggi.size()))
        return;
    // Only a pattern's lines take long; a solid fill is quick and talks to nobody, so that
    // the replay may fill on bands of the image side by side.
    const CursoreOccupato cursore;
    for (const std::vector<Lato>& isola : LatiInterni(record, tipo))
        lati.insert(lati.end(), isola.begin(), isola.end());
    UscitaSegmenti segmenti(uscita, testa, modo);
    GeneratoreLinee generatore(testa, std::move(lati), segmenti);
    if (!generatore.Genera(*StatoCAD.ListaTratteggi[static_cast<size_t>(testa.Codice)]))
        AvvisaLimiteLinee();
}

void DisegnaTratteggio(int indice, int modo, char tipo, Tela& tela, const ListaInfoEntita& lista) {
    UscitaTratteggio uscita;
    uscita.Superficie = &tela;
    DisegnaTratteggio(indice, modo, tipo, uscita, lista);
}

int DisegnaEntitaTratteggio(Tela& tela, int riga) {
    DisegnaTratteggio(riga, TratteggioNormale, 'H', tela, StatoCAD.ListaEntita);
    return UltimaContinuazione(riga);
}

void DisegnaRiempimentoArea(Tela& tela, int riga) {
    const InfoEntita& testa = *StatoCAD.ListaEntita[static_cast<size_t>(riga)];
    // An area or face still being built is filled when its command closes it.
    const int sospeso = StatoCAD.ComandoSospeso.Comando;
    if (testa.TipoLinea == -1 || sospeso == 11 || sospeso == 16)
        return;
    ImpostaColoreDisegno(static_cast<int>(std::trunc(testa.Angolo2)),
                         static_cast<int>(testa.Layer));
    DisegnaTratteggio(riga, TratteggioNormale, testa.Tipo, tela, StatoCAD.ListaEntita);
}

void RiproduciRiempimento(Tela& tela, const RFRigen& elemento) {
    if (elemento.Regione) {
        RiempiContorno(tela, static_cast<int>(std::lround(elemento.X1)), elemento.Colore,
                       ContornoDaRegione(*elemento.Regione));
        return;
    }
    const auto& lista = StatoCAD.ListaEntita;
    const int indice = elemento.Valore;
    const char tipo = elemento.Testo.isEmpty() ? 0 : elemento.Testo.at(0).toLatin1();
    // A record left behind by an edit that did not rebuild the list is passed over.
    if (indice < 0 || indice >= static_cast<int>(lista.size()) ||
        lista[static_cast<size_t>(indice)]->Ruolo != 'E' ||
        lista[static_cast<size_t>(indice)]->Tipo != tipo)
        return;
    tela.ColorePenna = elemento.Colore;
    DisegnaTratteggio(indice, static_cast<int>(std::lround(elemento.X1)), tipo, tela, lista);
}

void RiempiEntitaCompletata(int riga) {
    Tela& tela = TelaSchermo();
    if (StatoCAD.ModoVisualizzazione == 1) {
        StatoCAD.ModoVisualizzazione = 2;
        DisegnaRiempimentoArea(tela, riga);
        StatoCAD.ModoVisualizzazione = 1;
    }
    DisegnaRiempimentoArea(tela, riga);
}

namespace {

const InfoModelloTratteggio* ModelloDellaTesta(const DatiTesta& testa) {
    if (testa.Codice < 0 || testa.Codice >= static_cast<qint64>(StatoCAD.ListaTratteggi.size()))
        return nullptr;
    const InfoModelloTratteggio* modello =
        StatoCAD.ListaTratteggi[static_cast<size_t>(testa.Codice)].get();
    return modello->Linee.empty() ? nullptr : modello;
}

// Pattern values equal but for what files written with few decimals leave out.
bool Vicini(double a, double b) {
    return std::abs(a - b) <= 1e-4 * std::max({1.0, std::abs(a), std::abs(b)});
}

// The same lines, their origins the same up to a shift of all of them.
bool StesseLinee(const InfoModelloTratteggio& a, const InfoModelloTratteggio& b) {
    if (a.Linee.size() != b.Linee.size())
        return false;
    const LineaTratteggio &a0 = a.Linee.front(), &b0 = b.Linee.front();
    for (size_t j = 0; j < a.Linee.size(); ++j) {
        const LineaTratteggio &la = a.Linee[j], &lb = b.Linee[j];
        const double angolo = AngoloGiro(la.Angolo - lb.Angolo);
        if (std::min(angolo, GiroCompleto - angolo) > 1e-6 || !Vicini(la.Dx, lb.Dx) ||
            !Vicini(la.Dy, lb.Dy) ||
            !Vicini(la.OrigineX - a0.OrigineX, lb.OrigineX - b0.OrigineX) ||
            !Vicini(la.OrigineY - a0.OrigineY, lb.OrigineY - b0.OrigineY) ||
            la.Elementi.size() != lb.Elementi.size())
            return false;
        for (size_t e = 0; e < la.Elementi.size(); ++e)
            if (la.Elementi[e].Tipo != lb.Elementi[e].Tipo ||
                !Vicini(la.Elementi[e].Lunghezza, lb.Elementi[e].Lunghezza))
                return false;
    }
    return true;
}

} // namespace

std::vector<LineaModelloNelDisegno> LineeModelloNelDisegno(int indice,
                                                           const ListaInfoEntita& lista) {
    std::vector<LineaModelloNelDisegno> linee;
    const DatiTesta testa = LeggiTesta(*lista[static_cast<size_t>(indice)], 'H');
    const InfoModelloTratteggio* modello = ModelloDellaTesta(testa);
    const std::vector<Lato> lati = LatiEsterni(indice, 'H', lista);
    if (!modello || lati.empty())
        return linee;
    const double s = ScalaEffettiva(testa, lati, modello->Linee.front());
    for (const LineaTratteggio& l : modello->Linee) {
        LineaModelloNelDisegno m;
        m.Angolo = AngoloGiro(l.Angolo + testa.Angolo);
        const double ux = std::cos(m.Angolo), uy = std::sin(m.Angolo);
        m.BaseX = l.OrigineX * s + testa.ScostamentoX + lati[0].X1;
        m.BaseY = l.OrigineY * s + testa.ScostamentoY + lati[0].Y1;
        m.PassoX = (l.Dx * ux - l.Dy * uy) * s;
        m.PassoY = (l.Dx * uy + l.Dy * ux) * s;
        for (const ElementoTratteggio& e : l.Elementi)
            m.Trattini.push_back(e.Tipo == 2   ? e.Lunghezza * s
                                 : e.Tipo == 1 ? -e.Lunghezza * s
                                               : 0);
        linee.push_back(std::move(m));
    }
    return linee;
}

double ScalaModelloNelDisegno(int indice, const ListaInfoEntita& lista) {
    const DatiTesta testa = LeggiTesta(*lista[static_cast<size_t>(indice)], 'H');
    const InfoModelloTratteggio* modello = ModelloDellaTesta(testa);
    if (!modello)
        return testa.Scala;
    return ScalaEffettiva(testa, LatiEsterni(indice, 'H', lista), modello->Linee.front());
}

qint64 ModelloDaLineeNelDisegno(const QString& nome,
                                const std::vector<LineaModelloNelDisegno>& linee, double scala,
                                double angolo, double x0, double y0, double& scostamentoX,
                                double& scostamentoY) {
    if (linee.empty())
        return -1;
    const double s = scala >= TolleranzaGeometrica ? scala : 1;
    // The lines in the pattern's own units, their origins from the first line's, unturned as
    // the generator takes them.
    auto nuovo = std::make_unique<InfoModelloTratteggio>();
    nuovo->Nome = nome;
    nuovo->DalDisegno = true;
    const LineaModelloNelDisegno& prima = linee.front();
    for (size_t j = 0; j < linee.size() && j < MassimoLineeTratteggio; ++j) {
        const LineaModelloNelDisegno& l = linee[j];
        const double ux = std::cos(l.Angolo), uy = std::sin(l.Angolo);
        std::vector<double> elementi;
        for (const double trattino : l.Trattini)
            elementi.push_back(trattino / s);
        nuovo->Linee.push_back(CreaLineaTratteggio(
            AngoloGiro(l.Angolo - angolo) * 180 / Pi, (l.BaseX - prima.BaseX) / s,
            (l.BaseY - prima.BaseY) / s, (l.PassoX * ux + l.PassoY * uy) / s,
            (l.PassoY * ux - l.PassoX * uy) / s, elementi));
    }
    auto& modelli = StatoCAD.ListaTratteggi;
    for (size_t i = 0; i < modelli.size(); ++i) {
        const InfoModelloTratteggio& esistente = *modelli[i];
        if (esistente.Nome.compare(nome, Qt::CaseInsensitive) != 0 ||
            !StesseLinee(esistente, *nuovo))
            continue;
        scostamentoX = prima.BaseX - x0 - s * esistente.Linee.front().OrigineX;
        scostamentoY = prima.BaseY - y0 - s * esistente.Linee.front().OrigineY;
        return static_cast<qint64>(i);
    }
    scostamentoX = prima.BaseX - x0;
    scostamentoY = prima.BaseY - y0;
    modelli.push_back(std::move(nuovo));
    return static_cast<qint64>(modelli.size()) - 1;
}
