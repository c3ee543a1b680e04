#include "survey/contours/VELScarpate.h"

#include "cad/input/CADSelezione.h"
#include "cad/kinds/CADFunzioniLinea.h"
#include "cad/kinds/CADPolilineaArrotondata.h"
#include "foundation/CADAnnulla.h"
#include "foundation/CADColori.h"
#include "foundation/CADFunzioni.h"
#include "foundation/CADGeometria.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADInputComando.h"
#include "foundation/CADRigenera.h"
#include "foundation/CADTela.h"
#include "foundation/Clessidra.h"
#include "foundation/Costanti.h"
#include "platform/Interfaccia.h"
#include "platform/Traduzione.h"
#include "survey/base/IndiciVolumi.h"
#include "survey/base/VELServiziRichiesti.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace {

// The settings of the run in progress, from the dialog's OK to the last pick.
ImpostazioniScarpata ImpostazioniCorrenti;

constexpr double Infinito = 999999999999.0;
constexpr int MarcaPrima = 1;
constexpr int MarcaSeconda = 2;

double Riduci2Pi(double angolo) {
    if (angolo < 0)
        angolo += 2 * Pi;
    if (angolo >= 2 * Pi)
        angolo -= 2 * Pi;
    return angolo;
}

// A direction as an undirected line, in [0, pi).
double RiduciPi(double angolo) {
    angolo = Riduci2Pi(angolo);
    return angolo >= Pi ? angolo - Pi : angolo;
}

// How far apart two undirected directions are: 0 ... pi/2, so that lines just above 0 and
// just below pi count as nearly parallel.
double ScartoDirezioni(double a, double b) {
    const double scarto = std::abs(RiduciPi(a) - RiduciPi(b));
    return std::min(scarto, Pi - scarto);
}

// The vertex list of the polyline whose head carries the mark: its vertices, or its smoothed
// chain when it is drawn rounded. False when there is no such polyline.
bool VerticiPolilinea(int marca, std::vector<PuntoScarpata>& punti) {
    const auto& lista = StatoCAD.ListaEntita;
    for (size_t riga = 0; riga < lista.size(); ++riga) {
        const InfoEntita& testa = *lista[riga];
        if (testa.Ruolo != 'E' || testa.Tipo != 'O' || testa.MarcaSelezione != marca)
            continue;
        if (std::lround(testa.Fattore) != 0) {
            std::vector<PuntoXYZ> catena;
            CalcolaPolilineaArrotondata(int(riga), lista, catena);
            for (const PuntoXYZ& p : catena)
                punti.push_back({p.X, p.Y, p.Z});
            return true;
        }
        for (size_t v = riga + 1; v < lista.size(); ++v) {
            const InfoEntita& vertice = *lista[v];
            if (vertice.Ruolo != 'C' || vertice.Tipo != 'O' || vertice.MarcaSelezione != marca)
                break;
            punti.push_back({vertice.X1, vertice.Y1, vertice.Z1});
        }
        return true;
    }
    return false;
}

// Stores a tick from its base P to its free end E with x1 <= x2.
void AggiungiTick(std::vector<LineaScarpata>& ticks, double px, double py, double zBase, double ex,
                  double ey, double zLibero) {
    LineaScarpata t;
    if (px <= ex) {
        t = {px, py, zBase, ex, ey, zLibero, 1};
    } else {
        t = {ex, ey, zLibero, px, py, zBase, 2};
    }
    ticks.push_back(t);
}

// The segments of a vertex list filed in a grid by the cells they cross: the segments near a
// shape come in list order, as a walk of the whole list meets them, so that every answer
// below is the walk's own.
class SegmentiIndicizzati {
  public:
    explicit SegmentiIndicizzati(const std::vector<PuntoScarpata>& punti) {
        const int n = std::max(int(punti.size()) - 1, 0);
        if (n == 0)
            return;
        Griglia.Prepara(n, MargineIndice, [&](int i, double x[3], double y[3]) {
            Forma(punti[size_t(i)].x, punti[size_t(i)].y, punti[size_t(i) + 1].x,
                  punti[size_t(i) + 1].y, x, y);
        });
        double lunghezza = 0;
        for (size_t i = 0; i < punti.size(); ++i) {
            const PuntoScarpata& p = punti[i];
            X0 = std::min(X0, p.x), X1 = std::max(X1, p.x);
            Y0 = std::min(Y0, p.y), Y1 = std::max(Y1, p.y);
            if (i > 0)
                lunghezza += CalcolaDistanza2D(punti[i - 1].x, punti[i - 1].y, p.x, p.y);
        }
        Passo = lunghezza / n;
    }
    // The rows j (segment Punti[j - 1] -> Punti[j]) of the segments within `margine` of the
    // segment (x1, y1) - (x2, y2), ascending.
    const std::vector<int>& Vicini(double x1, double y1, double x2, double y2, double margine) {
        double x[3], y[3];
        Forma(x1, y1, x2, y2, x, y);
        Griglia.Cerca(x, y, margine, Trovati);
        for (int& j : Trovati)
            ++j;
        return Trovati;
    }
    // The distance at which the last search along a tick found B.
    double UltimaDistanza = 0;
    // A first search radius: the mean length of the segments.
    double PassoIniziale() const { return std::max(Passo, 1e-3); }
    // Beyond this distance from (x, y) there is no segment.
    double Portata(double x, double y) const {
        return std::hypot(std::max(std::abs(x - X0), std::abs(x - X1)),
                          std::max(std::abs(y - Y0), std::abs(y - Y1))) +
               1;
    }

  private:
    static void Forma(double x1, double y1, double x2, double y2, double x[3], double y[3]) {
        x[0] = x1, y[0] = y1, x[1] = x[2] = x2, y[1] = y[2] = y2;
    }
    static constexpr double MargineIndice = 1e-6;

    GrigliaForme Griglia;
    std::vector<int> Trovati;
    double X0 = 1e300, Y0 = 1e300, X1 = -1e300, Y1 = -1e300, Passo = 0;
};

// Pairs within this much of the best distance so far are the ones the pair search can still
// take: a pair takes the place of the best when it is nearer, or as near within the
// tolerance and more parallel.
constexpr double MargineCoppie = 1e-6;

// The first nearly parallel pair of segments at the smallest positive distance (ties to the
// smaller angle between them): the rows of their end vertices in A and B, -1 when none.
// Only the segments of B within reach of the best distance so far can change the answer;
// while there is none, the reach grows until it holds a pair or all of B.
std::pair<int, int> CoppiaParallela(const std::vector<PuntoScarpata>& a,
                                    const std::vector<PuntoScarpata>& b,
                                    SegmentiIndicizzati& indice, void (*avanzamento)(int)) {
    double migliore = Infinito, migliorScarto = Infinito;
    int iA = -1, iB = -1;
    for (size_t i = 1; i < a.size(); ++i) {
        const double alfaA = CalcolaAngoloDirezione(a[i - 1].x, a[i - 1].y, a[i].x, a[i].y);
        const auto esamina = [&](double margine) {
            for (const int j : indice.Vicini(a[i - 1].x, a[i - 1].y, a[i].x, a[i].y, margine)) {
                const size_t k = size_t(j);
                const double d = CalcolaDistanzaSegmenti(a[i - 1].x, a[i - 1].y, a[i].x, a[i].y,
                                                         b[k - 1].x, b[k - 1].y, b[k].x, b[k].y);
                if (!(d - migliore < TolleranzaGeometrica && d > 0))
                    continue;
                const double scarto = ScartoDirezioni(
                    alfaA, CalcolaAngoloDirezione(b[k - 1].x, b[k - 1].y, b[k].x, b[k].y));
                if (scarto >= Pi / 4)
                    continue;
                if (d < migliore ||
                    (std::abs(d - migliore) < TolleranzaGeometrica && scarto < migliorScarto)) {
                    migliore = d;
                    migliorScarto = scarto;
                    iA = int(i);
                    iB = j;
                }
            }
        };
        if (migliore < Infinito) {
            esamina(migliore + MargineCoppie);
        } else {
            const double portata = indice.Portata(a[i].x, a[i].y) +
                                   CalcolaDistanza2D(a[i - 1].x, a[i - 1].y, a[i].x, a[i].y);
            for (double r = indice.PassoIniziale();; r *= 2) {
                esamina(r);
                if (migliore <= r - MargineCoppie || r > portata)
                    break;
                migliore = migliorScarto = Infinito;
                iA = iB = -1;
            }
        }
        if (avanzamento)
            avanzamento(int(i) + 1);
    }
    return {iA, iB};
}

// Direction from P to I in [0, 2pi], raised by a turn when below theta; 1 when it lies in
// the half-plane left of theta.
int LatoDirezione(double theta, double px, double py, double ix, double iy) {
    double delta = CalcolaAngoloDirezione(px, py, ix, iy);
    if (delta < theta)
        delta += 2 * Pi;
    return theta <= delta && delta < theta + Pi ? 1 : 0;
}

// The tick of a row between two curves: towards the nearest crossing of its line with B on
// the side of B; nothing when its line meets B only on the other side or not at all. The
// crossings on that side lie on one ray from P (unless the row runs along the polyline):
// the segments along a growing stretch of the ray are searched until the nearest crossing
// lies within the stretch, which the walk of all of B would find first too.
void TickVersoSeconda(SegmentiIndicizzati& indice, const std::vector<PuntoScarpata>& b, int latoB,
                      double px, double py, double theta, double zA, const TrattoScarpata& riga,
                      std::vector<LineaScarpata>& ticks) {
    double vicino = Infinito, ix = 0, iy = 0, zB = 0;
    const auto esamina = [&](auto&& righe) {
        for (const int j : righe) {
            const size_t k = size_t(j);
            double x = 0, y = 0;
            if (!CalcolaIntersezioneRettaSegmento(px, py, theta + riga.angolo, b[k - 1].x,
                                                  b[k - 1].y, b[k].x, b[k].y, x, y))
                continue;
            const double d = CalcolaDistanza2D(px, py, x, y);
            if (LatoDirezione(theta, px, py, x, y) == latoB && d < vicino) {
                vicino = d;
                ix = x;
                iy = y;
                zB = b[k - 1].z;
            }
        }
    };
    const double seno = std::sin(riga.angolo);
    if (std::abs(seno) < 1e-9) {
        std::vector<int> tutte(b.size() > 1 ? b.size() - 1 : 0);
        std::iota(tutte.begin(), tutte.end(), 1);
        esamina(tutte);
    } else {
        // The ray of the left side runs at theta + angolo when that turns left.
        const double verso = theta + riga.angolo + ((seno > 0) == (latoB == 1) ? 0 : Pi);
        const double ux = std::cos(verso), uy = std::sin(verso);
        // Neighbouring ticks reach B at about the same distance: start a little beyond the
        // last one's.
        const double portata = indice.Portata(px, py);
        for (double r = std::max(indice.PassoIniziale(), 1.25 * indice.UltimaDistanza);; r *= 2) {
            esamina(indice.Vicini(px, py, px + r * ux, py + r * uy, MargineCoppie));
            if (vicino <= r || r > portata)
                break;
            vicino = Infinito;
        }
        if (vicino < Infinito)
            indice.UltimaDistanza = vicino;
    }
    if (vicino >= Infinito)
        return;
    const double verso =
        LatoDirezione(theta, px, py, ix, iy) == 1 ? theta + riga.angolo : theta - riga.angolo;
    const double l = riga.lunghezza * vicino;
    AggiungiTick(ticks, px, py, zA, px + l * std::cos(verso), py + l * std::sin(verso), zB);
}

// The end of the tick on the first polyline.
std::pair<double, double> Base(const LineaScarpata& t) {
    return t.base == 1 ? std::pair{t.x1, t.y1} : std::pair{t.x2, t.y2};
}

bool EstremoTick(const LineaScarpata& t, double x, double y) {
    return (std::abs(t.x1 - x) <= TolleranzaGeometrica &&
            std::abs(t.y1 - y) <= TolleranzaGeometrica) ||
           (std::abs(t.x2 - x) <= TolleranzaGeometrica &&
            std::abs(t.y2 - y) <= TolleranzaGeometrica);
}

// A crossing of the tick: counted, and kept as its cut when farther from its base.
void ContaIncrocio(LineaScarpata& t, double x, double y) {
    ++t.incroci;
    const auto [bx, by] = Base(t);
    const double d = CalcolaDistanza2D(bx, by, x, y);
    if (d > t.distanzaTaglio) {
        t.distanzaTaglio = d;
        t.xTaglio = x;
        t.yTaglio = y;
    }
}

void PosizioneBarra(int posizione) {
    UI().PosizioneBarraStato(posizione);
}

// What the user reads for a run that drew nothing.
QString MessaggioEsito(int esito) {
    switch (esito) {
    case ScarpataSenzaPrimaPolilinea:
        return "Attenzione: la prima polilinea non è stata trovata";
    case ScarpataPrimaPolilineaCorta:
        return "Attenzione: la prima polilinea ha meno di 2 punti";
    case ScarpataSenzaSecondaPolilinea:
        return "Attenzione: la seconda polilinea non è stata trovata";
    case ScarpataSecondaPolilineaCorta:
        return "Attenzione: la seconda polilinea ha meno di 2 punti";
    case ScarpataSenzaTrattiParalleli:
        return "Attenzione: le due polilinee non hanno tratti quasi paralleli";
    default:
        return "Attenzione: il fattore moltiplicativo della distanza non è corretto";
    }
}

int GruppoNuovo() {
    int gruppo = 0;
    for (const auto& e : StatoCAD.ListaEntita)
        gruppo = std::max(gruppo, int(e->Gruppo));
    return gruppo + 1;
}

void ChiudiCreazione() {
    UI().NascondiBarraStato();
    DeselezionaTutto(false);
    AggiornaStatoEntitaDaLayer();
    AggiornaElencoLayer();
    RigeneraDisegno(true);
}

void TerminaDisegno() {
    StatoComando.Comando = 0;
    StatoComando.Passo = 0;
    UI().ImpostaCursoreDisegno(CursorePiano);
    UI().SvuotaRigaComando();
    TelaSchermo().StilePenna = Qt::SolidLine;
}

// A pick of the polyline of the current step at a world point.
void ScegliPolilineaScarpata(double x, double y) {
    const bool seconda = StatoComando.Passo == 1;
    const int marca = seconda ? MarcaSeconda : MarcaPrima;
    if (CercaEntitaInPunto(SelezionePunto, marca, marca, x, y, 0, 0, "O", "", 0) == 0) {
        ScriviMessaggio(Traduci(seconda ? "Entita non trovata o non valida - Reinserirla"
                                        : "Entità non trovata o non valida - Reinserirla"));
        return;
    }
    ScriviMessaggio(Traduci("Trovato") + ": 1");
    ++StatoCAD.ContatoreSelezionati;
    if (!seconda && ImpostazioniCorrenti.tipo == 1) {
        StatoComando.Passo = 1;
        ScriviMessaggio(Traduci("Inserire la seconda polilinea"));
        UI().SvuotaRigaComando();
        return;
    }
    CreaScarpata(ImpostazioniCorrenti.tipo, MarcaPrima, MarcaSeconda, ImpostazioniCorrenti,
                 ComandoDisegnaScarpate, ++StatoCAD.IdOperazioneAnnulla);
    TerminaDisegno();
}

void SelezionaScarpataInPunto(double x, double y) {
    const int trovati =
        CercaEntitaInPunto(SelezionePunto, MarcaPrima, MarcaPrima, x, y, 0, 0, "L", "S", 1);
    if (trovati == 0) {
        ScriviMessaggio(Traduci("Entità non trovata o non valida"));
    } else {
        StatoCAD.ContatoreSelezionati += trovati;
        ScriviMessaggio(Traduci("Trovati") + ": " + QString::number(trovati));
        RigeneraDisegno(true);
    }
    ImpostaColoreDisegno(Bianco, -1);
    UI().SvuotaRigaComando();
}

void TerminaSelezione() {
    ScriviMessaggio(Traduci("- Annullato -"));
    UI().SvuotaRigaComando();
    StatoComando.Comando = 0;
    StatoComando.Passo = 0;
    UI().ImpostaCursoreDisegno(CursorePiano);
}

// The point typed in the command line; false, after the message, when it does not read.
bool PuntoDigitato(const QString& riga, double& x, double& y) {
    try {
        x = LeggiEstDaTesto(riga);
        y = LeggiNordDaTesto(riga);
        return true;
    } catch (const ErroreConversione&) {
        ScriviMessaggio(Traduci("Punto non valido - Reinserirlo"));
        UI().SvuotaRigaComando();
        return false;
    }
}

} // namespace

int GeneraTicksScarpata(const std::vector<PuntoScarpata>& a, const std::vector<PuntoScarpata>& b,
                        const ImpostazioniScarpata& imp, std::vector<LineaScarpata>& ticks,
                        void (*avanzamento)(int)) {
    if (imp.tratti.empty())
        return ScarpataFatta;
    for (const TrattoScarpata& riga : imp.tratti)
        if (riga.distanza * imp.fattoreDistanza < FattoreMinimoScarpata)
            return ScarpataPassoNullo;
    const bool traCurve = !b.empty();
    SegmentiIndicizzati indiceB(b);
    int latoB = 0;
    if (traCurve) {
        const auto [iA, iB] = CoppiaParallela(a, b, indiceB, avanzamento);
        if (iA < 0 || iB < 0)
            return ScarpataSenzaTrattiParalleli;
        const PuntoScarpata& inizio = a[size_t(iA) - 1];
        const double beta =
            Riduci2Pi(CalcolaAngoloDirezione(inizio.x, inizio.y, a[size_t(iA)].x, a[size_t(iA)].y));
        double gamma =
            Riduci2Pi(CalcolaAngoloDirezione(inizio.x, inizio.y, b[size_t(iB)].x, b[size_t(iB)].y));
        if (gamma < beta)
            gamma += 2 * Pi;
        latoB = beta <= gamma && gamma < beta + Pi ? 1 : 0;
    }
    // The spacing runs on across vertices: what is left of a segment carries into the next.
    double o = 0;
    size_t k = 0;
    for (size_t i = 1; i < a.size(); ++i) {
        const PuntoScarpata& prec = a[i - 1];
        const double theta = Riduci2Pi(CalcolaAngoloDirezione(prec.x, prec.y, a[i].x, a[i].y));
        const double l = CalcolaDistanza2D(prec.x, prec.y, a[i].x, a[i].y);
        const double c = std::cos(theta), s = std::sin(theta);
        double px = prec.x + o * c, py = prec.y + o * s;
        // A tick that would fall on the segment's end, within the tolerance, belongs to the next
        // segment (or to none after the last one).
        while (o < l - TolleranzaGeometrica) {
            const TrattoScarpata& riga = imp.tratti[k];
            if (traCurve) {
                TickVersoSeconda(indiceB, b, latoB, px, py, theta, prec.z, riga, ticks);
            } else {
                const double lunghezza = riga.lunghezza * imp.fattoreLunghezza;
                AggiungiTick(ticks, px, py, prec.z, px + lunghezza * std::cos(theta + riga.angolo),
                             py + lunghezza * std::sin(theta + riga.angolo), prec.z);
            }
            const double passo = riga.distanza * imp.fattoreDistanza;
            px += passo * c;
            py += passo * s;
            o += passo;
            k = (k + 1) % imp.tratti.size();
        }
        o -= l;
        if (avanzamento)
            avanzamento(int(i) + 1 + (traCurve ? int(a.size()) : 0));
    }
    return ScarpataFatta;
}

bool PassoPuliziaScarpata(const std::vector<PuntoScarpata>& a, std::vector<LineaScarpata>& ticks,
                          void (*avanzamento)(int)) {
    // By their smaller x, so that a tick meets only the ticks after it up to its larger x.
    std::stable_sort(ticks.begin(), ticks.end(),
                     [](const LineaScarpata& p, const LineaScarpata& q) { return p.x1 < q.x1; });
    SegmentiIndicizzati indiceA(a);
    for (size_t n = 0; n < ticks.size(); ++n) {
        LineaScarpata& t = ticks[n];
        for (const int i : indiceA.Vicini(t.x1, t.y1, t.x2, t.y2, MargineCoppie)) {
            const size_t k = size_t(i);
            double x = 0, y = 0;
            if (CalcolaIntersezioneSegmenti(t.x1, t.y1, t.x2, t.y2, a[k - 1].x, a[k - 1].y, a[k].x,
                                            a[k].y, x, y) &&
                !EstremoTick(t, x, y))
                ContaIncrocio(t, x, y);
        }
        for (size_t m = n + 1; m < ticks.size() && ticks[m].x1 <= t.x2; ++m) {
            LineaScarpata& u = ticks[m];
            double x = 0, y = 0;
            if (CalcolaIntersezioneSegmenti(t.x1, t.y1, t.x2, t.y2, u.x1, u.y1, u.x2, u.y2, x, y) &&
                !EstremoTick(t, x, y) && !EstremoTick(u, x, y)) {
                ContaIncrocio(t, x, y);
                ContaIncrocio(u, x, y);
            }
        }
        if (avanzamento)
            avanzamento(int(n) + 1);
    }
    std::stable_sort(
        ticks.begin(), ticks.end(),
        [](const LineaScarpata& p, const LineaScarpata& q) { return p.incroci > q.incroci; });
    const bool ultimo = ticks.size() < 2 || ticks.front().incroci == 0;
    if (!ultimo) {
        // Every tick with the most crossings ends at its crossing farthest from its base.
        const int massimo = ticks.front().incroci;
        for (LineaScarpata& t : ticks) {
            if (t.incroci != massimo)
                continue;
            if (t.base == 1) {
                t.x2 = t.xTaglio;
                t.y2 = t.yTaglio;
            } else {
                t.x1 = t.xTaglio;
                t.y1 = t.yTaglio;
            }
        }
    }
    for (LineaScarpata& t : ticks) {
        t.incroci = 0;
        t.distanzaTaglio = 0;
    }
    return !ultimo;
}

int CreaScarpata(int tipo, int marcaA, int marcaB, ImpostazioniScarpata& imp, int codice,
                 int idOperazione) {
    Clessidra clessidra;
    ScriviMessaggio(Traduci("Creazione della scarpata in corso..."));
    std::vector<PuntoScarpata> a, b;
    int esito = ScarpataFatta;
    if (!VerticiPolilinea(marcaA, a))
        esito = ScarpataSenzaPrimaPolilinea;
    else if (a.size() < 2)
        esito = ScarpataPrimaPolilineaCorta;
    else if (tipo == 1 && !VerticiPolilinea(marcaB, b))
        esito = ScarpataSenzaSecondaPolilinea;
    else if (tipo == 1 && b.size() < 2)
        esito = ScarpataSecondaPolilineaCorta;
    std::vector<LineaScarpata> ticks;
    if (esito == ScarpataFatta) {
        UI().MostraBarraStato(int(a.size()) * (tipo == 1 ? 2 : 1));
        esito = GeneraTicksScarpata(a, b, imp, ticks, PosizioneBarra);
    }
    if (esito != ScarpataFatta) {
        ScriviMessaggio(Traduci(MessaggioEsito(esito)));
        ChiudiCreazione();
        return esito;
    }
    const int gruppo = GruppoNuovo();
    AccodaMessaggio(Traduci("Ok"));
    int passi = 0;
    if (imp.ottimizza) {
        ScriviMessaggio(Traduci("Controllo linee generate: "));
        bool altro = true;
        while (altro) {
            ++passi;
            UI().MostraBarraStato(int(ticks.size()));
            UI().ProponiRigaComando(TraduciFormato("Passo %s", {QString::number(passi)}));
            altro = PassoPuliziaScarpata(a, ticks, PosizioneBarra);
        }
    }
    const int layer = AggiungiLayer(imp.layer, Bianco, 0, StatoCAD.ListaLayer, 0);
    for (const LineaScarpata& t : ticks)
        CreaEntitaLinea(t.x1, t.y1, t.z1, t.x2, t.y2, t.z2,
                        {.Layer = layer,
                         .Stato = 'S',
                         .Gruppo = gruppo,
                         .CodiceComando = codice,
                         .IdOperazione = idOperazione});
    imp.tratti.clear();
    if (passi > 0)
        AccodaMessaggio(TraduciFormato("%s passi: Ok", {QString::number(passi)}));
    StatoCAD.DisegnoModificato = true;
    UI().SvuotaRigaComando();
    ChiudiCreazione();
    return ScarpataFatta;
}

void DisegnaScarpate() {
    ImpostazioniScarpata imp;
    if (!ServiziRilievo.DialogoScarpate(imp))
        return;
    ImpostazioniCorrenti = std::move(imp);
    AnnullaComando();
    if (StatoCAD.ContatoreSelezionati > 0)
        DeselezionaTutto(false);
    ScriviMessaggio(Traduci("SCARPATE: Selezionare la polilinea"));
    StatoComando.Comando = ComandoDisegnaScarpate;
    StatoComando.Passo = 0;
    UI().ImpostaCursoreDisegno(CursoreSelezione);
    UI().SvuotaRigaComando();
}

void DisegnaScarpateMouseDown(int x, int y, int pulsante) {
    if (pulsante == PulsanteSinistro)
        ScegliPolilineaScarpata(ConvertiXMondo(x), ConvertiYMondo(y));
    else if (pulsante == PulsanteDestro)
        TerminaDisegno();
}

void DisegnaScarpateKeyDown(int tasto, const QString& rigaComando) {
    double x = 0, y = 0;
    if (tasto == TastoInvio && PuntoDigitato(rigaComando, x, y))
        ScegliPolilineaScarpata(x, y);
    else if (tasto == TastoEsc)
        TerminaDisegno();
}

void SelezionaScarpate() {
    AnnullaComando();
    ScriviMessaggio(Traduci("SELEZIONE SCARPATE: Selezionare le entità"));
    UI().SvuotaRigaComando();
    UI().ImpostaCursoreDisegno(CursoreSelezione);
    StatoComando.Comando = ComandoSelezionaScarpate;
    StatoComando.Passo = 0;
}

void SelezionaScarpateMouseDown(int x, int y, int pulsante) {
    if (pulsante == PulsanteSinistro)
        SelezionaScarpataInPunto(ConvertiXMondo(x), ConvertiYMondo(y));
    else if (pulsante == PulsanteDestro)
        TerminaSelezione();
}

void SelezionaScarpateKeyDown(int tasto, const QString& rigaComando) {
    double x = 0, y = 0;
    if (tasto == TastoInvio && PuntoDigitato(rigaComando, x, y))
        SelezionaScarpataInPunto(x, y);
    else if (tasto == TastoEsc)
        TerminaSelezione();
}
