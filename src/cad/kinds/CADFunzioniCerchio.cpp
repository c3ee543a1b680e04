#include "cad/kinds/CADFunzioniCerchio.h"

#include "cad/kinds/CADControlloTipi.h"
#include "cad/kinds/CADEvidenzia.h"
#include "cad/kinds/CADFunzioniLinea.h"
#include "cad/kinds/CADModificaCerchio.h"
#include "foundation/CADFunzioni.h"
#include "foundation/CADGeometria.h"
#include "foundation/CADGeometriaEllisse.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADRigenera.h"
#include "foundation/CADRisposteTipo.h"
#include "foundation/CADSospensione.h"
#include "foundation/CADTela.h"
#include "foundation/CADTipoLinea.h"
#include "foundation/Costanti.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>
#include <utility>
#include <vector>

namespace {

constexpr int Pieno = -2;
constexpr int PuntinatoDiretto = -5;
constexpr int CordePuntinate = -3;
constexpr int CordePiene = -4;

// ---- Drawing ----------------------------------------------------------------------------

void DisegnaDiretto(int modoPenna, bool punteggiato, double cx, double cy, double raggio,
                    double inizio, double ampiezza, Tela& tela) {
    tela.ModoPenna = modoPenna;
    tela.StilePenna = punteggiato ? Qt::DotLine : Qt::SolidLine;
    tela.PennelloVuoto = true;
    const int px = ConvertiXSchermo(cx), py = ConvertiYSchermo(cy);
    const int r = static_cast<int>(std::lround(raggio / StatoCAD.ScalaVista));
    const QRect scatola(px - r, py - r, 2 * r, 2 * r);
    QPainter& p = tela.Pittore();
    if (ampiezza >= DuePi)
        p.drawEllipse(scatola);
    else
        p.drawArc(scatola, static_cast<int>(std::lround(inizio * 180 / std::numbers::pi * 16)),
                  static_cast<int>(std::lround(ampiezza * 180 / std::numbers::pi * 16)));
}

// ---- Registration ------------------------------------------------------------------------

int DisegnaCerchioEntita(Tela& tela, int riga) {
    const InfoEntita& c = *StatoCAD.ListaEntita[riga];
    const int layer = static_cast<int>(c.Layer);
    DisegnaCerchio(PennaCopia, CalcolaTipoLineaEffettivo(c.TipoLinea, layer), layer, c.X1, c.Y1,
                   c.Z1, c.X2, c.Y2, static_cast<int>(c.Colore), tela, 0);
    return riga;
}

int EstensioneCerchio(int riga, int contatore) {
    AggiornaEstensioneCerchio(riga, contatore, StatoCAD.ListaEntita);
    return riga;
}

// Arcs: the stored angles straight to the chords, without going through end points.
// The end angle of an arc's chords, above its start.
double FineArco(const InfoEntita& a) {
    return a.Angolo2 > a.Angolo1 ? a.Angolo2 : a.Angolo2 + DuePi;
}

int DisegnaArcoEntita(Tela& tela, int riga) {
    const InfoEntita& a = *StatoCAD.ListaEntita[riga];
    const int layer = static_cast<int>(a.Layer);
    DisegnaCordeCurva(PennaCopia, CodiceCorde(CalcolaTipoLineaEffettivo(a.TipoLinea, layer)), layer,
                      a.X1, a.Y1, a.Z1, a.Misura, a.Misura, 0, a.Angolo1, FineArco(a),
                      static_cast<int>(a.Colore), &tela, riga, 0, 0);
    return riga;
}

int EstensioneArco(int riga, int contatore) {
    AggiornaEstensioneArco(riga, contatore, StatoCAD.ListaEntita);
    return riga;
}

// Whether each chord of a curve of at most that length goes to the target as one plain
// segment: dotted chords, solid ones, and a pattern of one dash longer than the curve.
bool CordaUnSegmento(int codice, int layer, double lunghezzaMassima) {
    return codice == CordePuntinate || StatoCAD.ModalitaBozza || codice < -1 ||
           LunghezzaTrattoUnico(codice, layer) > lunghezzaMassima;
}

// The chords of a curve from parameter `inizio` to `fine` (at most one turn).
int NumeroCorde(int codice, double inizio, double fine) {
    const double passo = PassoCorde(codice == CordePuntinate);
    return std::max(1, static_cast<int>(std::ceil((fine - inizio) / passo - 1e-9)));
}

// The box of the display list for a circle or arc of centre (X1, Y1) of `e` and radius r
// drawn in chords from `inizio` to `fine`: the whole circle's, widened by a hair for the
// rounding of the chords' ends. False unless more than four chords are sure to be recorded,
// one segment each: a chord of no length records nothing on a pattern, and the last chord of
// an arc may be one, as may all of a circle too small to tell its points apart from its
// centre at its distance from the origin; false too when the figure is no number.
bool RiquadroCorde(const InfoEntita& e, double r, double inizio, double fine, double& minX,
                   double& minY, double& maxX, double& maxY) {
    constexpr double RaggioDistinto = 1e-9;
    const int layer = static_cast<int>(e.Layer);
    const int codice = CodiceCorde(CalcolaTipoLineaEffettivo(e.TipoLinea, layer));
    r = std::abs(r);
    const double lontananza = std::abs(e.X1) + std::abs(e.Y1);
    if (!std::isfinite(lontananza + r + inizio + fine) || !(fine > inizio) ||
        !(r > RaggioDistinto * lontananza) || r == 0)
        return false;
    fine = std::min(fine, inizio + DuePi);
    if (NumeroCorde(codice, inizio, fine) <= 5 ||
        !CordaUnSegmento(codice, layer, r * (fine - inizio)))
        return false;
    const double margine = (r + lontananza) * 1e-14;
    minX = e.X1 - r - margine, maxX = e.X1 + r + margine;
    minY = e.Y1 - r - margine, maxY = e.Y1 + r + margine;
    return true;
}

// The point of parameter t of the curve being walked.
struct CurvaCorde {
    double Cx, Cy, Rx, Ry, Coseno, Seno;

    PuntoXYZ Punto(double t) const {
        PuntoXYZ p;
        PuntoEllisseRuotata(p.X, p.Y, Rx, Ry, Coseno, Seno, Cx, Cy, t);
        return p;
    }
    PuntoXYZ Punto(const std::pair<double, double>& cosSen) const {
        PuntoXYZ p;
        PuntoEllisseRuotataCS(p.X, p.Y, Rx, Ry, Coseno, Seno, Cx, Cy, cosSen.first, cosSen.second);
        return p;
    }
};

// The cosine and sine of the parameters inizio + k * passo of a walk, kept for the next walks
// from the same start with the same step: the circles of a drawing mostly start at angle 0,
// and a regeneration walks tens of thousands of them, each a hundred chords. A few starts are
// kept, the one used longest ago giving way, so that the arcs drawn between the circles (and
// between the circles of a block's inserts) do not throw the circles' values away. The values
// are the very ones each walk would take.
class ParametriCorde {
  public:
    const std::pair<double, double>* Valori(double inizio, double passo, int quanti) {
        ++Orologio;
        Cammino* scelto = &Cammini.front();
        for (Cammino& cammino : Cammini) {
            if (cammino.Inizio == inizio && cammino.Passo == passo) {
                scelto = &cammino;
                break;
            }
            if (cammino.Uso < scelto->Uso)
                scelto = &cammino;
        }
        if (scelto->Inizio != inizio || scelto->Passo != passo) {
            scelto->Inizio = inizio;
            scelto->Passo = passo;
            scelto->CosSen.clear();
        }
        scelto->Uso = Orologio;
        auto& cosSen = scelto->CosSen;
        for (auto k = static_cast<int>(cosSen.size()); k < quanti; ++k) {
            const double t = k == 0 ? inizio : inizio + k * passo;
            cosSen.emplace_back(std::cos(t), std::sin(t));
        }
        return cosSen.data();
    }

  private:
    struct Cammino {
        double Inizio = std::numeric_limits<double>::quiet_NaN();
        double Passo = 0;
        quint64 Uso = 0;
        std::vector<std::pair<double, double>> CosSen;
    };
    std::array<Cammino, 8> Cammini;
    quint64 Orologio = 0;
};

// Where the chords go: the target with the code's pen, or the vertices of a new polyline.
// Solid chords of a curve wholly within the screen's band are drawn from pixel to pixel
// straight away, passing over the chords that start and end in one pixel: the segment step
// would draw nothing for those and the same line for the others.
class DestinazioneCorde {
  public:
    DestinazioneCorde(int modoPenna, int codice, int layer, double quota, int colore, Tela* tela,
                      bool dentroSchermo, double lunghezzaMassima, int indiceEntita,
                      int codiceAnnulla, int idOperazione)
        : ModoPenna(modoPenna), Codice(codice), Layer(layer), Quota(quota), Colore(colore), T(tela),
          CodiceAnnulla(codiceAnnulla), IdOperazione(idOperazione) {
        if (indiceEntita >= 0 && indiceEntita < static_cast<int>(StatoCAD.ListaEntita.size())) {
            const InfoEntita& record = *StatoCAD.ListaEntita[indiceEntita];
            Stato = record.Stato;
            Nascosto = record.Nascosto;
        }
        const bool continua =
            codice != CordePuntinate && CordaUnSegmento(codice, layer, lunghezzaMassima);
        Diretta = T && dentroSchermo && StatoCAD.ModoVisualizzazione != 2 && continua;
        IniziaTrattoTipoLinea(Rimanente, Elemento, codice, layer);
    }

    void Primo(const PuntoXYZ& p) {
        if (Diretta) {
            T->PennelloVuoto = true;
            T->ModoPenna = ModoPenna;
            T->StilePenna = Qt::SolidLine;
            Ultimo = Pixel(p);
        }
        if (T)
            return;
        CreaTestaPolilinea({.Nascosto = Nascosto, .Stato = Stato, .IdOperazione = IdOperazione});
        Vertice(p);
    }

    // Drawn from pixel to pixel with every point of the curve, whatever its rounding, inside
    // one pixel: each chord would start and end in it, so none is drawn.
    bool NullaDaDisegnare(double minX, double minY, double maxX, double maxY) const {
        return Diretta && ConvertiXSchermo(minX) == ConvertiXSchermo(maxX) &&
               ConvertiYSchermo(minY) == ConvertiYSchermo(maxY);
    }

    void Corda(const PuntoXYZ& da, const PuntoXYZ& a) {
        if (Diretta) {
            const QPoint pixel = Pixel(a);
            if (pixel != Ultimo) {
                T->MuoviA(Ultimo.x(), Ultimo.y());
                T->LineaA(pixel.x(), pixel.y());
                Ultimo = pixel;
            }
        } else if (!T) {
            Vertice(a);
        } else if (Codice == CordePuntinate) {
            DisegnaLineaTipo(ModoPenna, CordePuntinate, Layer, da.X, da.Y, a.X, a.Y, 0, *T);
        } else if (StatoCAD.ModalitaBozza || Codice < -1) {
            DisegnaLineaTipo(ModoPenna, Pieno, Layer, da.X, da.Y, a.X, a.Y, 0, *T);
        } else {
            DisegnaTrattoTipoLinea(Rimanente, Elemento, ModoPenna, *T, Layer, Codice, da.X, da.Y,
                                   a.X, a.Y, &Pezzi);
        }
    }

  private:
    static QPoint Pixel(const PuntoXYZ& p) {
        return {ConvertiXSchermo(p.X), ConvertiYSchermo(p.Y)};
    }

    void Vertice(const PuntoXYZ& p) {
        AggiungiVerticePolilinea(p.X, p.Y, Quota, 0, static_cast<int>(StatoCAD.ListaEntita.size()),
                                 {.Layer = Layer,
                                  .TipoLinea = Codice,
                                  .Colore = Colore,
                                  .Nascosto = Nascosto,
                                  .Stato = Stato,
                                  .CodiceComando = CodiceAnnulla,
                                  .IdOperazione = IdOperazione});
    }

    int ModoPenna, Codice, Layer;
    double Quota;
    int Colore;
    Tela* T;
    int CodiceAnnulla, IdOperazione;
    char Stato = ' ';
    qint16 Nascosto = 0;
    double Rimanente = 0;
    int Elemento = 1;
    int Pezzi = 0; // of the whole curve, against the line-type limit
    bool Diretta = false;
    QPoint Ultimo;
};

} // namespace

void RegistraTipoCerchio() {
    RegistraTipoEntita('C', DisegnaCerchioEntita, EstensioneCerchio);
    RisposteTipo risposte = RisposteCerchio();
    risposte.Evidenzia = [](Tela& tela, int riga) {
        const InfoEntita& c = *StatoCAD.ListaEntita[riga];
        EvidenziaEntitaCerchio(tela, static_cast<int>(c.Layer), c.X1, c.Y1, c.Misura, true);
    };
    risposte.Controlla = ControllaCerchio;
    risposte.RiquadroRegistrato = [](int riga, double& minX, double& minY, double& maxX,
                                     double& maxY) {
        const InfoEntita& c = *StatoCAD.ListaEntita[riga];
        // As the drawer goes: from the circumference point round to it.
        const double inizio = CalcolaAngoloDirezione(c.X1, c.Y1, c.X2, c.Y2) -
                              ConvertiAngolo(AngoloUtenteAInterno, StatoCAD.UcsRotazione);
        return RiquadroCorde(c, CalcolaDistanza2D(c.X1, c.Y1, c.X2, c.Y2), inizio, inizio + DuePi,
                             minX, minY, maxX, maxY);
    };
    risposte.Elenco = CampiDuePunti;
    risposte.Parallelo = DisegnoInParallelo::Insieme;
    RegistraRisposteTipo('C', risposte);
}

void RegistraTipoArco() {
    RegistraTipoEntita('A', DisegnaArcoEntita, EstensioneArco);
    RisposteTipo risposte = RisposteArco();
    risposte.Evidenzia = [](Tela& tela, int riga) {
        const InfoEntita& a = *StatoCAD.ListaEntita[riga];
        EvidenziaEntitaArco(tela, static_cast<int>(a.Layer), a.X1, a.Y1, a.Misura, a.Angolo1,
                            a.Angolo2, true);
    };
    risposte.Controlla = ControllaArco;
    risposte.RiquadroRegistrato = [](int riga, double& minX, double& minY, double& maxX,
                                     double& maxY) {
        const InfoEntita& a = *StatoCAD.ListaEntita[riga];
        return RiquadroCorde(a, a.Misura, a.Angolo1, FineArco(a), minX, minY, maxX, maxY);
    };
    risposte.Elenco = {&InfoEntita::X1, &InfoEntita::Y1, &InfoEntita::Angolo1,
                       &InfoEntita::Angolo2};
    risposte.Parallelo = DisegnoInParallelo::Insieme;
    RegistraRisposteTipo('A', risposte);
}

// ---- Drawers ----------------------------------------------------------------------------------

int CodiceCorde(int codice) {
    if (codice == PuntinatoDiretto)
        return CordePuntinate;
    return codice == Pieno ? CordePiene : codice;
}

void DisegnaCordeCurva(int modoPenna, int codice, int layer, double cx, double cy, double quota,
                       double rx, double ry, double rotazione, double inizio, double fine,
                       int colore, Tela* tela, int indiceEntita, int codiceAnnulla,
                       int idOperazione) {
    if (!std::isfinite(inizio) || !std::isfinite(fine) || !(fine > inizio))
        return;
    const double r = std::max(std::abs(rx), std::abs(ry));
    if (tela && StatoCAD.ModoVisualizzazione != 2 &&
        RiquadroFuoriSchermo(*tela, cx - r, cy - r, cx + r, cy + r))
        return;
    // A curve of no size is drawn by the segment step, which makes a dot of it.
    const bool dentroSchermo =
        tela && r > 0 && RiquadroDentroSchermo(*tela, cx - r, cy - r, cx + r, cy + r);
    // More than one turn draws nothing more.
    fine = std::min(fine, inizio + DuePi);
    const double passo = PassoCorde(codice == CordePuntinate);
    const int corde = NumeroCorde(codice, inizio, fine);
    const CurvaCorde curva{cx, cy, rx, ry, std::cos(rotazione), std::sin(rotazione)};
    // The chords are not longer than the arc, at most the larger radius times the sweep.
    DestinazioneCorde destinazione(modoPenna, codice, layer, quota, colore, tela, dentroSchermo,
                                   r * (fine - inizio), indiceEntita, codiceAnnulla, idOperazione);
    thread_local ParametriCorde parametri;
    const std::pair<double, double>* cosSen = parametri.Valori(inizio, passo, corde);
    PuntoXYZ precedente = curva.Punto(cosSen[0]);
    destinazione.Primo(precedente);
    // No point of the curve is farther than r from its centre; the hair covers the rounding of
    // the points' coordinates. Most circles and arcs of a whole survey are that small at zoom
    // all, each a hundred chords.
    const double margine = (r + std::abs(cx) + std::abs(cy)) * 1e-14;
    if (destinazione.NullaDaDisegnare(cx - r - margine, cy - r - margine, cx + r + margine,
                                      cy + r + margine))
        return;
    for (int k = 1; k <= corde; ++k) {
        const PuntoXYZ punto = k == corde ? curva.Punto(fine) : curva.Punto(cosSen[k]);
        destinazione.Corda(precedente, punto);
        precedente = punto;
    }
}

void DisegnaArcoCanvas(int modoPenna, int codice, int layer, double cx, double cy, double quota,
                       double raggioX, double raggioY, double rotazione, double xi, double yi,
                       double xf, double yf, int colore, Tela* tela, int indiceEntita,
                       int codiceAnnulla, int idOperazione) {
    const bool diretto = codice == Pieno || codice == PuntinatoDiretto;
    if (tela)
        tela->PennelloVuoto = true;
    else if (diretto)
        return;
    // Angles of the ends in the ellipse's own frame.
    auto angolo = [&](double x, double y) {
        const double dx = x - cx, dy = y - cy;
        const double ex = dx * std::cos(rotazione) + dy * std::sin(rotazione);
        const double ey = -dx * std::sin(rotazione) + dy * std::cos(rotazione);
        return std::atan2(ey / (raggioY == 0 ? 1 : raggioY), ex / (raggioX == 0 ? 1 : raggioX));
    };
    const double inizio = angolo(xi, yi);
    double ampiezza = angolo(xf, yf) - inizio;
    if (ampiezza <= 0)
        ampiezza += DuePi;
    if (diretto && raggioX == raggioY && StatoCAD.ModoVisualizzazione != 2) {
        if (!RiquadroFuoriSchermo(*tela, cx - raggioX, cy - raggioX, cx + raggioX, cy + raggioX))
            DisegnaDiretto(modoPenna, codice == PuntinatoDiretto, cx, cy, raggioX,
                           inizio + rotazione, ampiezza, *tela);
        return;
    }
    DisegnaCordeCurva(modoPenna, CodiceCorde(codice), layer, cx, cy, quota, raggioX, raggioY,
                      rotazione, inizio, inizio + ampiezza, colore, tela, indiceEntita,
                      codiceAnnulla, idOperazione);
}

void DisegnaCerchio(int modoPenna, int codice, int layer, double cx, double cy, double quota,
                    double px, double py, int colore, Tela& tela, int) {
    const double raggio = CalcolaDistanza2D(cx, cy, px, py);
    const double rotazione = ConvertiAngolo(AngoloUtenteAInterno, StatoCAD.UcsRotazione);
    tela.PennelloVuoto = true;
    if ((codice == Pieno || codice == PuntinatoDiretto) && StatoCAD.ModoVisualizzazione != 2) {
        if (!RiquadroFuoriSchermo(tela, cx - raggio, cy - raggio, cx + raggio, cy + raggio))
            DisegnaDiretto(modoPenna, codice == PuntinatoDiretto, cx, cy, raggio, 0, DuePi, tela);
        return;
    }
    // The chords run from the circumference point round to it.
    const double inizio = CalcolaAngoloDirezione(cx, cy, px, py) - rotazione;
    DisegnaCordeCurva(modoPenna, CodiceCorde(codice), layer, cx, cy, quota, raggio, raggio,
                      rotazione, inizio, inizio + DuePi, colore, &tela, -1, 0, 0);
}

bool CalcolaCentroCerchio3Punti(double x1, double y1, double x2, double y2, double x3, double y3,
                                double& cx, double& cy) {
    const double ax = x2 - x1, ay = y2 - y1, bx = x3 - x1, by = y3 - y1;
    const double d = bx * ay - by * ax;
    if (d == 0)
        return false;
    // The circumcentre relative to the first point, with no division by a coordinate
    // difference: points sharing an x or a y still give their circle.
    const double a2 = ax * ax + ay * ay, b2 = bx * bx + by * by;
    const double den = 2 * (ax * by - ay * bx);
    cx = x1 + (by * a2 - ay * b2) / den;
    cy = y1 + (ax * b2 - bx * a2) / den;
    return true;
}

void DisegnaCerchio3Punti(int modoPenna, int codice, int layer, double x1, double y1, double quota,
                          double x2, double y2, double x3, double y3, Tela& tela, int extra) {
    double cx = 0, cy = 0;
    if (!CalcolaCentroCerchio3Punti(x1, y1, x2, y2, x3, y3, cx, cy))
        return;
    DisegnaCerchio(modoPenna, codice, layer, cx, cy, quota, x2, y2, StatoCAD.ColoreCorrente, tela,
                   extra);
}

// ---- Extents and adders --------------------------------------------------------------------

void AggiornaEstensioneCerchio(int indice, int conteggio, const ListaInfoEntita& lista) {
    const InfoEntita& c = *lista[indice];
    const double r = c.Misura;
    if (conteggio == 1)
        ImpostaEstensione(c.X1 - r, c.Y1 - r, c.Z1);
    else
        EstendiEstensione(c.X1 - r, c.Y1 - r, c.Z1);
    EstendiEstensione(c.X1 + r, c.Y1 + r, c.Z1);
}

void AggiornaEstensioneArco(int indice, int conteggio, const ListaInfoEntita& lista) {
    const InfoEntita& a = *lista[indice];
    const double s = a.Angolo1, e = a.Angolo2, m = (s + e) / 2;
    const auto punto = [&](double angolo, bool imposta) {
        const double x = a.X1 + a.Misura * std::cos(angolo), y = a.Y1 + a.Misura * std::sin(angolo);
        if (imposta)
            ImpostaEstensione(x, y, a.Z1);
        else
            EstendiEstensione(x, y, a.Z1);
    };
    punto(s, conteggio == 1);
    for (const double angolo : {e, m, (s + m) / 2, (e + m) / 2})
        punto(angolo, false);
}

void NormalizzaAngoliArco(double& inizio, double& fine) {
    const auto inUnGiro = [](double angolo) {
        angolo = std::fmod(angolo, DuePi);
        if (angolo < 0)
            angolo += DuePi;
        // A tiny negative angle comes back as a whole turn.
        return angolo >= DuePi ? angolo - DuePi : angolo;
    };
    inizio = inUnGiro(inizio);
    fine = inUnGiro(fine);
    if (fine <= inizio)
        fine += DuePi;
}

namespace {

void AccodaArco(double cx, double cy, double cz, double raggio, double inizio, double fine,
                const AttributiEntita& a) {
    auto arco = NuovoRecordConAttributi('E', 'A', a);
    arco->TipoLinea = a.TipoLinea;
    arco->X1 = cx, arco->Y1 = cy, arco->Z1 = cz;
    arco->Angolo1 = inizio;
    arco->Angolo2 = fine;
    arco->Misura = raggio;
    AccodaEntita(std::move(arco), AggiornaEstensioneArco, a.CodiceComando, a.IdOperazione);
}

} // namespace

void AggiungiArco(double cx, double cy, double cz, double raggio, double inizio, double fine,
                  const AttributiEntita& attributi) {
    NormalizzaAngoliArco(inizio, fine);
    AccodaArco(cx, cy, cz, raggio, inizio, fine, attributi);
}

void AggiungiArcoCentroPunti(const PuntoXYZ& centro, const PuntoXYZ& puntoRaggio,
                             const PuntoXYZ& puntoInizio, const PuntoXYZ& puntoFine,
                             const AttributiEntita& attributi) {
    const double cx = centro.X, cy = centro.Y;
    const double inizio = CalcolaAngoloDirezione(cx, cy, puntoInizio.X, puntoInizio.Y);
    double fine = CalcolaAngoloDirezione(cx, cy, puntoFine.X, puntoFine.Y);
    if (fine <= inizio)
        fine += DuePi;
    AccodaArco(cx, cy, centro.Z, CalcolaDistanza2D(cx, cy, puntoRaggio.X, puntoRaggio.Y), inizio,
               fine, attributi);
}

void AggiungiCerchioDaPunto(double cx, double cy, double cz, double px, double py, double pz,
                            const AttributiEntita& attributi) {
    const AttributiEntita& a = attributi;
    auto c = NuovoRecordConAttributi('E', 'C', a);
    c->TipoLinea = a.TipoLinea;
    c->X1 = cx, c->Y1 = cy, c->Z1 = cz;
    c->X2 = px, c->Y2 = py, c->Z2 = pz;
    c->Misura = CalcolaDistanza2D(cx, cy, px, py);
    AccodaEntita(std::move(c), AggiornaEstensioneCerchio, a.CodiceComando, a.IdOperazione);
}

void AggiungiCerchio(double cx, double cy, double cz, double raggio,
                     const AttributiEntita& attributi) {
    AggiungiCerchioDaPunto(cx, cy, cz, cx, cy + raggio, cz, attributi);
}

void AggiungiCerchio3Punti(double x1, double y1, double z1, double x2, double y2, double z2,
                           double x3, double y3, double, const AttributiEntita& attributi) {
    double cx = 0, cy = 0;
    if (!CalcolaCentroCerchio3Punti(x1, y1, x2, y2, x3, y3, cx, cy))
        return;
    AggiungiCerchioDaPunto(cx, cy, z1, x2, y2, z2, attributi);
}
