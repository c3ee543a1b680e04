#include "cad/create/CADTratteggio.h"

#include "cad/create/CADFunzioniLinea.h"
#include "foundation/CADColori.h"
#include "foundation/CADFunzioni.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADRigenera.h"
#include "foundation/CADSospensione.h"
#include "foundation/CADTela.h"
#include "foundation/CADTipoLinea.h"
#include "platform/Interfaccia.h"
#include "platform/Traduzione.h"

#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double Pi = std::numbers::pi;
constexpr double GiroCompleto = 2 * Pi;
constexpr double TolleranzaDirezione = 1e-6;
constexpr int MassimoPuntiRiempimento = 2000;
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
            CreaEntitaLinea(static_cast<int>(T.Layer), static_cast<int>(T.Colore), -1, x1, y1, 0,
                            x2, y2, 0, 0, 0, ' ', 0, ComandoEsplodi, U.IdOperazione);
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

// True when `direzione` lies in the half-turn from `angolo` to `angolo` + pi, ends included.
bool NelSemigiro(double direzione, double angolo) {
    const double d = AngoloGiro(direzione - angolo);
    return d <= Pi + TolleranzaDirezione || d >= GiroCompleto - TolleranzaDirezione;
}

class GeneratoreLinee {
  public:
    GeneratoreLinee(const DatiTesta& testa, std::vector<Lato> lati, UscitaSegmenti& uscita)
        : Testa(testa), Lati(std::move(lati)), Uscita(uscita) {}

    void Genera(const InfoModelloTratteggio& modello) {
        if (Lati.empty() || modello.Linee.empty())
            return;
        const double scala = Scala(modello.Linee.front());
        for (const LineaTratteggio& linea : modello.Linee) {
            if (LineeDisegnate >= StatoCAD.LimiteTratteggio)
                return;
            GeneraLinea(linea, scala);
        }
    }

  private:
    double Scala(const LineaTratteggio& prima) const {
        if (Testa.Scala >= TolleranzaGeometrica)
            return Testa.Scala;
        double minX = Lati[0].X1, maxX = minX, minY = Lati[0].Y1, maxY = minY;
        for (const Lato& l : Lati) {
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

    static double Distanza(double x, double y, Punto2 origine, double angolo) {
        return std::abs((x - origine.X) * -std::sin(angolo) + (y - origine.Y) * std::cos(angolo));
    }

    Punto2 PuntoPiuLontano(Punto2 origine, double angolo) const {
        Punto2 migliore{Lati[0].X1, Lati[0].Y1};
        double massima = Distanza(migliore.X, migliore.Y, origine, angolo);
        for (const Lato& l : Lati)
            for (const Punto2 p : {Punto2{l.X1, l.Y1}, Punto2{l.X2, l.Y2}}) {
                const double d = Distanza(p.X, p.Y, origine, angolo);
                if (d > massima) {
                    massima = d;
                    migliore = p;
                }
            }
        return migliore;
    }

    static void Sposta(Punto2& p, double lunghezza, double direzione) {
        p.X = Arrotonda5(p.X + lunghezza * std::cos(direzione));
        p.Y = Arrotonda5(p.Y + lunghezza * std::sin(direzione));
    }

    // The line nearest the boundary's far edge, reached from the pattern origin in whole
    // steps so that every line keeps the pattern's phase.
    Punto2 PrimaLinea(Punto2 origine, double angolo, double passoLungo, double passoTrasversale) {
        if (std::abs(passoTrasversale) < TolleranzaGeometrica)
            return origine;
        const Punto2 lontano = PuntoPiuLontano(origine, angolo);
        const double normale = angolo + Pi / 2;
        const double proiezione = (lontano.X - origine.X) * std::cos(normale) +
                                  (lontano.Y - origine.Y) * std::sin(normale);
        const Punto2 piede{Arrotonda5(origine.X + proiezione * std::cos(normale)),
                           Arrotonda5(origine.Y + proiezione * std::sin(normale))};
        const double d = std::hypot(piede.X - origine.X, piede.Y - origine.Y);
        const double s = std::atan2(piede.Y - origine.Y, piede.X - origine.X);
        const double distanzaIniziale = Distanza(lontano.X, lontano.Y, origine, angolo);
        Punto2 p = origine;
        double verso = 1, percorso = 0;
        auto passo = [&] {
            Sposta(p, verso * passoTrasversale, s);
            Sposta(p, verso * passoLungo, s - Pi / 2);
        };
        for (int n = 0; std::abs(percorso) < d && n < StatoCAD.LimiteTratteggio; ++n) {
            percorso += verso * passoTrasversale;
            passo();
            if (n == 0 && Distanza(lontano.X, lontano.Y, p, angolo) > distanzaIniziale)
                verso = -1;
        }
        if (Intersezioni(p, angolo).empty()) {
            verso = -verso;
            passo();
        }
        return p;
    }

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

    // One sweep from `partenza`, one step at a time; false when the line limit ended it.
    bool Spazzata(Punto2 partenza, double segno, double angolo, double passoLungo,
                  double passoTrasversale, double scala, const LineaTratteggio& linea) {
        const double normale = angolo + Pi / 2;
        const double sx =
            segno * (passoLungo * std::cos(angolo) + passoTrasversale * std::cos(normale));
        const double sy =
            segno * (passoLungo * std::sin(angolo) + passoTrasversale * std::sin(normale));
        Punto2 o = partenza;
        // The first line may miss: the search leaves it on the boundary's far corner, which
        // it may only touch, or a rounding beside it, and the boundary may lie ahead.
        for (bool prima = true;; prima = false) {
            std::vector<Intersezione> punti = Intersezioni(o, angolo);
            OrdinaIntersezioni(punti, angolo);
            RiduciIntersezioniVertice(punti, angolo);
            if (punti.empty() && !prima)
                return true;
            if (!punti.empty() && LineeDisegnate >= StatoCAD.LimiteTratteggio)
                return false;
            if (!punti.empty())
                ++LineeDisegnate;
            for (size_t i = 0; i + 1 < punti.size(); i += 2)
                DisegnaSegmentoTratteggio(Uscita, {punti[i].X, punti[i].Y},
                                          {punti[i + 1].X, punti[i + 1].Y}, o, scala, angolo,
                                          linea);
            // Lines without spacing all coincide: one is enough.
            if (std::abs(passoTrasversale) < TolleranzaGeometrica)
                return true;
            o = {o.X + sx, o.Y + sy};
        }
    }

    void GeneraLinea(const LineaTratteggio& linea, double scala) {
        const double angolo = AngoloGiro(linea.Angolo + Testa.Angolo);
        const double passoLungo = linea.Dx * scala, passoTrasversale = linea.Dy * scala;
        const Punto2 origine{linea.OrigineX * scala + Testa.ScostamentoX + Lati[0].X1,
                             linea.OrigineY * scala + Testa.ScostamentoY + Lati[0].Y1};
        const Punto2 primo = PrimaLinea(origine, angolo, passoLungo, passoTrasversale);
        if (!Spazzata(primo, 1, angolo, passoLungo, passoTrasversale, scala, linea))
            return;
        if (std::abs(passoTrasversale) < TolleranzaGeometrica)
            return;
        const double normale = angolo + Pi / 2;
        const Punto2 indietro{
            primo.X - passoLungo * std::cos(angolo) - passoTrasversale * std::cos(normale),
            primo.Y - passoLungo * std::sin(angolo) - passoTrasversale * std::sin(normale)};
        Spazzata(indietro, -1, angolo, passoLungo, passoTrasversale, scala, linea);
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

// The outer ring as the fill buffer holds it: at most MassimoPuntiRiempimento points, the
// user told when the boundary had more.
std::vector<Punto2> AnelloEsterno(const std::vector<Lato>& lati, char tipo) {
    std::vector<Punto2> punti;
    auto aggiungi = [&](double x, double y) {
        if (static_cast<int>(punti.size()) < MassimoPuntiRiempimento)
            punti.push_back({x, y});
    };
    for (const Lato& l : lati) {
        if (punti.empty() || std::abs(l.X1 - punti.back().X) > TolleranzaGeometrica ||
            std::abs(l.Y1 - punti.back().Y) > TolleranzaGeometrica)
            aggiungi(l.X1, l.Y1);
        if (tipo != 'R')
            aggiungi(l.X2, l.Y2);
        if (static_cast<int>(punti.size()) >= MassimoPuntiRiempimento) {
            ScriviMessaggio(
                Traduci("Attenzione: e' stato raggiunto il limite massimo di punti per un "
                        "tratteggio"));
            break;
        }
    }
    if (!punti.empty() && static_cast<int>(punti.size()) < MassimoPuntiRiempimento)
        punti.push_back(punti.front());
    return punti;
}

QPolygonF PoligonoDa(const std::vector<Punto2>& punti) {
    QPolygonF poligono;
    poligono.reserve(static_cast<qsizetype>(punti.size()));
    for (const Punto2& p : punti)
        poligono << QPointF(p.X, p.Y);
    return poligono;
}

// The boundary with its islands as one region: a point is inside when it lies within an
// odd number of rings, which also fills each loop of a boundary that crosses itself.
QPainterPath RegioneRiempimento(const std::vector<Lato>& lati,
                                const std::vector<std::vector<Lato>>& isole, char tipo) {
    QPainterPath regione;
    regione.setFillRule(Qt::OddEvenFill);
    const std::vector<Punto2> esterno = AnelloEsterno(lati, tipo);
    if (esterno.size() < 3)
        return regione;
    regione.addPolygon(PoligonoDa(esterno));
    regione.closeSubpath();
    size_t totale = esterno.size();
    for (const std::vector<Lato>& isola : isole) {
        if (isola.empty() || totale + isola.size() + 1 > MassimoPuntiRiempimento)
            break;
        std::vector<Punto2> anello{{isola.front().X1, isola.front().Y1}};
        for (const Lato& l : isola)
            anello.push_back({l.X2, l.Y2});
        totale += anello.size();
        regione.addPolygon(PoligonoDa(anello));
        regione.closeSubpath();
    }
    return regione;
}

// The visible area widened by a margin, in world units: fills are cut to it before they
// are turned into pixels, so that no far-away coordinate reaches the graphics layer.
QPainterPath FinestraRiempimento(const Tela& tela) {
    const double x0 = ConvertiXMondo(-MargineFinestraPixel);
    const double x1 = ConvertiXMondo(tela.Larghezza() + MargineFinestraPixel);
    const double y0 = ConvertiYMondo(tela.Altezza() + MargineFinestraPixel);
    const double y1 = ConvertiYMondo(-MargineFinestraPixel);
    QPainterPath finestra;
    finestra.addRect(QRectF(QPointF(std::min(x0, x1), std::min(y0, y1)),
                            QPointF(std::max(x0, x1), std::max(y0, y1))));
    return finestra;
}

QPainterPath InPixel(const QPainterPath& mondo) {
    QPainterPath pixel;
    pixel.setFillRule(mondo.fillRule());
    for (int i = 0; i < mondo.elementCount(); ++i) {
        const QPainterPath::Element e = mondo.elementAt(i);
        const QPointF p(ConvertiXSchermo(e.x), ConvertiYSchermo(e.y));
        if (e.isMoveTo())
            pixel.moveTo(p);
        else
            pixel.lineTo(p);
    }
    return pixel;
}

// Fills a world region on the target, cut to the view first so that a site far larger than
// the screen does not overflow the pixel conversion.
void RiempiRegione(Tela& tela, int modo, int colore, const QPainterPath& regione) {
    if (regione.isEmpty())
        return;
    const QPainterPath pezzi = regione.intersected(FinestraRiempimento(tela));
    if (pezzi.isEmpty())
        return;
    const QPainterPath pixel = InPixel(pezzi);
    if (tela.Stampa()) {
        tela.Pittore().drawPath(pixel);
        return;
    }
    tela.ColorePenna = colore;
    tela.StilePenna = Qt::SolidLine;
    tela.ModoPenna = PennaCopia;
    tela.PennelloVuoto = modo == TratteggioEvidenziato;
    QPainter& pittore = tela.Pittore();
    if (modo == TratteggioEvidenziato)
        pittore.setBrush(QBrush(ColoreQt(StatoCAD.ColoreSfondo), Qt::BDiagPattern));
    pittore.drawPath(pixel);
    // The brush goes back to clear for the drawers that follow.
    pittore.setBrush(Qt::NoBrush);
    tela.PennelloVuoto = true;
}

void RiempiSolido(Tela& tela, int modo, const DatiTesta& testa, const std::vector<Lato>& lati,
                  const std::vector<std::vector<Lato>>& isole) {
    RiempiRegione(tela, modo, ColoreRiempimento(testa),
                  RegioneRiempimento(lati, isole, testa.Tipo));
}

// While the display list records, a solid fill of the drawing is kept as one record that
// the replay draws again by index; the placed part of a block has no row of its own by then,
// so its record keeps the region itself.
bool RegistraRiempimento(int indice, int modo, char tipo, const Tela& tela,
                         const ListaInfoEntita& lista, const DatiTesta& testa,
                         const std::vector<Lato>& lati,
                         const std::vector<std::vector<Lato>>& isole) {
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
    AggiungiElementoRigenera(4, Qt::SolidLine, 0, ColoreRiempimento(testa), -1, QString(tipo), modo,
                             0, 0, 0, 0, 0);
    StatoCAD.ListaRigenera.back().Regione =
        std::make_unique<const QPainterPath>(RegioneRiempimento(lati, isole, testa.Tipo));
    return true;
}

} // namespace

void DisegnaTratteggio(int indice, int modo, char tipo, const UscitaTratteggio& uscita,
                       const ListaInfoEntita& lista) {
    if (indice < 0 || indice >= static_cast<int>(lista.size()))
        return;
    const CursoreOccupato cursore;
    const InfoEntita& record = *lista[static_cast<size_t>(indice)];
    const DatiTesta testa = LeggiTesta(record, tipo);
    std::vector<Lato> lati = LatiEsterni(indice, tipo, lista);
    const std::vector<std::vector<Lato>> isole = LatiInterni(record, tipo);
    if (testa.Codice == CodiceSolido) {
        if (uscita.Destinazione != TratteggioSuTela || !uscita.Superficie)
            return;
        if (!RegistraRiempimento(indice, modo, tipo, *uscita.Superficie, lista, testa, lati, isole))
            RiempiSolido(*uscita.Superficie, modo, testa, lati, isole);
        return;
    }
    if (testa.Codice < 0 || testa.Codice >= static_cast<qint64>(StatoCAD.ListaTratteggi.size()))
        return;
    for (const std::vector<Lato>& isola : isole)
        lati.insert(lati.end(), isola.begin(), isola.end());
    UscitaSegmenti segmenti(uscita, testa, modo);
    GeneratoreLinee generatore(testa, std::move(lati), segmenti);
    generatore.Genera(*StatoCAD.ListaTratteggi[static_cast<size_t>(testa.Codice)]);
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
        RiempiRegione(tela, static_cast<int>(std::lround(elemento.X1)), elemento.Colore,
                      *elemento.Regione);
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
