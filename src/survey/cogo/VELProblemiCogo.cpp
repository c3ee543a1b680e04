/*
 * Computes new survey points from given ones, adds them to the drawing and shows the construction
 * that led to them. Each Calcola function passes its given points and a lambda to
 * RisolviProblemaCogo, which resolves the points, calls the lambda and, if it returns a
 * SoluzioneCogo, carries out the rest from that alone. The lambdas therefore only check, compute
 * and describe: they never touch the drawing, so a refusal leaves no point behind. The order
 * inside the frame matters, since points are added before the view is zoomed, and marks are drawn
 * only after the zoom. View scale, current layer and drawing image are shared through StatoCAD.
 */
#include "survey/cogo/VELProblemiCogo.h"

#include "cad/input/CADInputPunti.h"
#include "cad/input/CADSelezione.h"
#include "cad/kinds/CADFunzioniCerchio.h"
#include "cad/kinds/CADFunzioniPunto.h"
#include "cad/kinds/CADFunzioniTesto.h"
#include "foundation/CADColori.h"
#include "foundation/CADGeometria.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADRigenera.h"
#include "foundation/CADTela.h"
#include "foundation/CADTipoLinea.h"
#include "foundation/CADZoom.h"
#include "foundation/Costanti.h"
#include "foundation/Messaggi.h"
#include "platform/Traduzione.h"
#include "survey/cogo/VELNuoviPunti.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELModelli.h"
#include "survey/jobs/VELRicerche.h"

#include <QVariant>

#include <algorithm>
#include <cmath>

namespace {

constexpr int Verde = 0x00FF00;
constexpr int Grigio = 0x969696;
constexpr int GrigioScuro = 0x646464;
// The engine's plain solid line and circle, drawn on the target itself.
constexpr int LineaContinua = -2;
constexpr int SimboloNuovoPuntoStile = 33;
constexpr int MassimoPicchetti = 100;
// The largest count accepted: 99 parts pass and 100 are refused, which is why the message adds one
// to it and says "fewer than 100".
constexpr int MassimoParti = 99;

const char* const NessunLavoro = "Attenzione: Nessun lavoro impostato";

void Avvisa(const QString& testo) {
    MostraMessaggio(testo, MB_OK | MB_ICONWARNING);
}

// Fixed notation with the decimals set for coordinates, so that a value quoted in a warning looks
// the way the user has chosen: with three decimals, 12.5 reads 12.500.
QString Coordinata(double valore) {
    return QString::number(valore, 'f', StatoCAD.PrecisioneCoordinate);
}

// The given point resolved: a named one from the job, with its first model's elevation.
bool RisolviPuntoDato(const PuntoDato& dato, PuntoCogo& risolto) {
    // An unnamed point is taken as it stands, elevation included, and needs no job. This is what
    // lets a problem made only of picked points run with none open.
    if (dato.Nome.trimmed().isEmpty()) {
        risolto = dato.Punto;
        return true;
    }
    QVariant quote;
    if (!CercaPuntoPerNome(GlobaliLavoro.NomeLavoro, dato.Nome, risolto.E, quote, risolto.N)) {
        Avvisa(TraduciFormato("Attenzione: Punto non trovato: %s", {dato.Nome}));
        return false;
    }
    const QVariantList lista = quote.toList();
    // The elevation is read at index 1, so a list with fewer than two entries has no elevation for
    // the model and the point gets QuotaSconosciuta instead of a misleading zero. East and North
    // were already written into `risolto` by the search.
    risolto.Z = lista.size() > 1 ? lista[1].toDouble() : QuotaSconosciuta;
    return true;
}

void ZoomSuPuntiProblema(const std::vector<PuntoCogo>& punti) {
    if (punti.empty())
        return;
    // A tenth of the image width, turned into drawing units at the scale in force before the zoom:
    // 1000 pixels at 0.5 units per pixel give a margin of 50 units on each side. It also keeps the
    // window from having no size when the points share an East or a North.
    const double margine = StatoCAD.ImmagineDisegno.width() / 10.0 * StatoCAD.ScalaVista;
    const auto [minE, maxE] = std::minmax_element(
        punti.begin(), punti.end(), [](const auto& a, const auto& b) { return a.E < b.E; });
    const auto [minN, maxN] = std::minmax_element(
        punti.begin(), punti.end(), [](const auto& a, const auto& b) { return a.N < b.N; });
    EseguiZoomFinestra(minE->E - margine, minN->N - margine, maxE->E + margine, maxN->N + margine);
}

// Three copies of the symbol on the same centre, at sizes 8, 10 and 12, so the green one shows
// between two white ones. The colour is set before each copy because the drawing call takes it
// from the current state.
void DisegnaSegnoNuovoPunto(Tela& tela, double e, double n) {
    for (const auto& [colore, dimensione] : {std::pair{Bianco, 8}, {Verde, 10}, {Bianco, 12}}) {
        ImpostaColoreDisegno(colore, -1);
        DisegnaSimboloPunto(PennaCopia, SimboloNuovoPuntoStile, tela, e, n, dimensione);
    }
}

// A label of about 18 pixels, up and to the right of its point.
void DisegnaEtichettaPunto(Tela& tela, const QString& testo, double e, double n) {
    // Offsets are in pixels times the view scale, so labels keep their size on screen at any zoom.
    // The two positions passed below lie (10, 10) and (0, 25) pixels from the point; they are 10
    // across and 15 up from each other, and the root of 100 + 225 is the 18 pixels of the label.
    const double h = 10 * StatoCAD.ScalaVista, v = 25 * StatoCAD.ScalaVista;
    ImpostaColoreDisegno(Bianco, -1);
    DisegnaTesto(testo, StatoCAD.StileTestoCorrente, false, e + h, n + h, e, n + v, 0, &tela, 0, 0,
                 1, 1);
}

// Turns one mark into drawing calls. Each case sets its own colour first, so marks can come in any
// order without inheriting the colour of the one before. There is no default case: a new TipoSegno
// value draws nothing until it is added here.
void DisegnaSegno(Tela& tela, const SegnoProvvisorio& s) {
    const auto linea = [&](int colore) {
        ImpostaColoreDisegno(colore, -1);
        DisegnaLineaTipo(PennaCopia, LineaContinua, 0, s.E1, s.N1, s.E2, s.N2, 0, tela);
    };
    switch (s.Stile) {
    case SegnoProvvisorio::LineaGrigia:
        linea(Grigio);
        break;
    case SegnoProvvisorio::LineaScura:
        linea(GrigioScuro);
        break;
    case SegnoProvvisorio::LineaBianca:
        linea(Bianco);
        break;
    case SegnoProvvisorio::NuovoPunto:
        DisegnaSegnoNuovoPunto(tela, s.E1, s.N1);
        break;
    case SegnoProvvisorio::Etichetta:
        DisegnaEtichettaPunto(tela, s.Testo, s.E1, s.N1);
        break;
    case SegnoProvvisorio::Cerchio:
        ImpostaColoreDisegno(Grigio, -1);
        DisegnaCerchio(PennaCopia, LineaContinua, 0, s.E1, s.N1, 0, s.E2, s.N2, Grigio, tela, 0);
        break;
    case SegnoProvvisorio::Arco: {
        ImpostaColoreDisegno(Grigio, -1);
        // The arc call wants a radius, while the mark stores the centre and a point on the circle,
        // so the radius is their distance. It is passed twice, once for each axis.
        const double raggio = CalcolaDistanza2D(s.E1, s.N1, s.E2, s.N2);
        DisegnaArcoCanvas(PennaCopia, LineaContinua, 0, s.E1, s.N1, 0, raggio, raggio, 0, s.E3,
                          s.N3, s.E4, s.N4, Grigio, &tela);
        break;
    }
    }
}

// The names the new-points window gets for the given points: a point given without a name
// takes that of the job point at exactly its East and North. False, after telling, when one
// has none.
bool CercaNomiPuntiDati(const std::vector<PuntoDato>& dati, const std::vector<PuntoCogo>& risolti,
                        QStringList& nomi) {
    // Stops at the first point without a name, so one warning at most is shown. `nomi` grows in
    // the order of the given points, and OffriNuoviPunti relies on that to match names with
    // coordinates; after a failure it holds only part of them and must not be used.
    for (size_t i = 0; i < dati.size(); ++i) {
        QString nome = dati[i].Nome.trimmed();
        if (nome.isEmpty() &&
            !CercaPuntoPerCoordinate(GlobaliLavoro.NomeLavoro, nome, risolti[i].E, risolti[i].N)) {
            // The coordinates are printed with the display precision, while the search was given
            // the full values.
            Avvisa(TraduciFormato("Attenzione: impossibile trovare il punto (%s,%s)",
                                  {Coordinata(risolti[i].E), Coordinata(risolti[i].N)}));
            return false;
        }
        nomi.append(nome);
    }
    return true;
}

void OffriNuoviPunti(const std::vector<PuntoCogo>& risolti, const QStringList& nomi,
                     const SoluzioneCogo& s) {
    // Flattens the points into East, North pairs, the given ones first and the new ones after, in
    // the same order as the names. Two given points and one new one make six numbers, the new
    // point being the fifth and sixth. Elevations are not passed on.
    std::vector<double> coordinate;
    for (const auto* gruppo : {&risolti, &s.Nuovi})
        for (const PuntoCogo& p : *gruppo) {
            coordinate.push_back(p.E);
            coordinate.push_back(p.N);
        }
    MostraNuoviPunti(s.Problema, nomi + s.NomiNuovi, coordinate, s.Parametri);
}

// Construction lines, new-point symbols and labels, each group in the order given.
void AggiungiEtichette(SoluzioneCogo& s,
                       std::initializer_list<std::pair<const char*, PuntoCogo>> etichette) {
    // Appends to the marks already there, so the caller must assign `Segni` before calling: a
    // later assignment would drop the labels.
    for (const auto& [testo, punto] : etichette)
        s.Segni.push_back(EtichettaPunto(testo, punto));
}

// The caller passes a number counted from 1, so the point at index 0 of `Nuovi` is labelled "Pr1".
QString NumeroPicchetto(int i) {
    return "Pr" + QString::number(i);
}

// Stakes or division points joined from `primo` on by grey lines, each with its symbol and
// label, in the order symbol, line, label.
void AggiungiSerie(SoluzioneCogo& s, const PuntoCogo& primo, bool lineaAlPrimo) {
    // `precedente` starts at `primo` and moves on to each point once it is drawn. With
    // `lineaAlPrimo` false the first point gets no line, since it need not follow from `primo`;
    // three points then give two lines instead of three.
    PuntoCogo precedente = primo;
    for (size_t i = 0; i < s.Nuovi.size(); ++i) {
        const PuntoCogo& p = s.Nuovi[i];
        s.Segni.push_back(SimboloNuovoPunto(p));
        if (i > 0 || lineaAlPrimo)
            s.Segni.push_back(LineaProvvisoria(SegnoProvvisorio::LineaGrigia, precedente, p));
        s.Segni.push_back(EtichettaPunto(NumeroPicchetto(int(i) + 1), p));
        precedente = p;
    }
}

std::vector<PuntoCogo> QuadratoCerchio(const CerchioCogo& c) {
    // Two opposite corners are enough for the zoom, which only looks at the smallest and largest
    // coordinates. A centre at (100, 200) with radius 10 gives (90, 190) and (110, 210), so the
    // whole circle is in view and not just its stakes.
    return {{c.E - c.Raggio, c.N - c.Raggio, 0}, {c.E + c.Raggio, c.N + c.Raggio, 0}};
}

// The checks of the stakes of a circle or an arc, all told; false when one failed.
std::optional<CerchioCogo> ControllaCerchio(const std::vector<PuntoCogo>& d, int picchetti,
                                            const char* rifiuto) {
    // The result is kept in a flag instead of returning at once, so that every check runs and the
    // user learns of all the problems in one go. A count of 0 together with three points that give
    // no circle shows two warnings.
    bool valido = NumeroPositivo(picchetti);
    if (picchetti > MassimoPicchetti) {
        Avvisa(TraduciFormato("Attenzione: Il numero di picchetti deve essere minore di %s",
                              {QString::number(MassimoPicchetti)}));
        valido = false;
    }
    const std::optional<CerchioCogo> cerchio = CerchioTrePunti(d[0], d[1], d[2]);
    if (!cerchio) {
        Avvisa(Traduci(rifiuto));
        valido = false;
    }
    return valido ? cerchio : std::nullopt;
}

} // namespace

// Also the start of circle and arc marks, where `da` is the centre and `a` a point on the circle.
// An arc still needs its two ends, E3 to N4, from the caller; here they stay at zero.
SegnoProvvisorio LineaProvvisoria(SegnoProvvisorio::TipoSegno tipo, const PuntoCogo& da,
                                  const PuntoCogo& a) {
    SegnoProvvisorio s;
    s.Stile = tipo;
    s.E1 = da.E, s.N1 = da.N, s.E2 = a.E, s.N2 = a.N;
    return s;
}

SegnoProvvisorio SimboloNuovoPunto(const PuntoCogo& p) {
    SegnoProvvisorio s;
    s.Stile = SegnoProvvisorio::NuovoPunto;
    s.E1 = p.E, s.N1 = p.N;
    return s;
}

SegnoProvvisorio EtichettaPunto(const QString& testo, const PuntoCogo& p) {
    SegnoProvvisorio s;
    s.Stile = SegnoProvvisorio::Etichetta;
    s.E1 = p.E, s.N1 = p.N;
    s.Testo = testo;
    return s;
}

// True means the construction may go on; the warning has already been shown when it is false, so
// callers just return an empty solution. What counts as coincident is left to PuntiCoincidenti.
bool PuntiDistinti(const PuntoCogo& a, const PuntoCogo& b) {
    if (!PuntiCoincidenti(a, b))
        return true;
    Avvisa(Traduci("Attenzione: i 2 punti coincidono"));
    return false;
}

// Guards the counts of stakes and parts. Constructions that later take the first or last new point
// rely on it, because a count of zero would leave them an empty list.
bool NumeroPositivo(int numero) {
    if (numero >= 1)
        return true;
    Avvisa(Traduci("Attenzione: il numero deve essere maggiore di zero"));
    return false;
}

void RisolviProblemaCogo(const std::vector<PuntoDato>& dati, const QString& nessunLavoro,
                         const CostruzioneCogo& costruisci) {
    // Read once, so the refusal of named points and the offer of new points at the end go by the
    // same answer.
    const bool lavoro = LavoroImpostato();
    if (!lavoro && std::any_of(dati.begin(), dati.end(),
                               [](const PuntoDato& d) { return !d.Nome.trimmed().isEmpty(); })) {
        // Leaves before any point is looked up, because the search needs the name of a job. A name
        // made only of spaces counts as no name here, as it does when the point is resolved.
        Avvisa(nessunLavoro);
        return;
    }
    std::vector<PuntoCogo> risolti(dati.size());
    bool trovati = true;
    // The call stands on the left of && on purpose: the other way round, the first missing point
    // would stop the later ones from being looked up, and their warnings would never appear.
    for (size_t i = 0; i < dati.size(); ++i)
        trovati = RisolviPuntoDato(dati[i], risolti[i]) && trovati;
    // The problem's checks run only on points that all exist.
    const std::optional<SoluzioneCogo> soluzione =
        trovati ? costruisci(risolti) : std::optional<SoluzioneCogo>();
    // Reached both when a given point is missing and when the construction refuses. Nothing has
    // been added yet, so clearing the selection and regenerating is all there is to undo.
    if (!soluzione) {
        DeselezionaTutto(false);
        RigeneraDisegno(true);
        return;
    }
    // New points take the current layer and colour, and the elevation the construction gave them.
    // They enter the drawing in the order of `Nuovi`, the same order in which they are later
    // offered for storing.
    for (const PuntoCogo& p : soluzione->Nuovi)
        AggiungiPunto(p.E, p.N, p.Z,
                      {.Layer = StatoCAD.LayerCorrente, .Colore = StatoCAD.ColoreCorrente});
    DeselezionaTutto(false);
    // A solution may hold no new point, as a division that yields none does; the drawing is then
    // not marked as modified. Otherwise the entity counter is computed again after the additions,
    // and the number of selected entities it also hands back is not needed.
    if (!soluzione->Nuovi.empty()) {
        StatoCAD.DisegnoModificato = true;
        int selezionati = 0;
        StatoCAD.ContatoreEntita = AggiornaContatoreOggetti(selezionati);
    }
    // The view must be settled before the marks are drawn, because the labels are sized and placed
    // from the view scale.
    ZoomSuPuntiProblema(soluzione->Zoom);
    Tela& tela = TelaSchermo();
    for (const SegnoProvvisorio& segno : soluzione->Segni)
        DisegnaSegno(tela, segno);
    MostraDisegno();
    if (lavoro) {
        QStringList nomi;
        if (!CercaNomiPuntiDati(dati, risolti, nomi))
            return;
        OffriNuoviPunti(risolti, nomi, *soluzione);
    }
    DeselezionaTutto(false);
    RigeneraDisegno(true);
}

// Grey runs from A to the middle and dark grey from B, so the two halves can be told apart.
// `Parametri` is not set and goes to the new-points window as its default, a single zero.
void CalcolaPuntoMedio(const PuntoDato& a, const PuntoDato& b) {
    RisolviProblemaCogo({a, b}, Traduci(NessunLavoro), [](const std::vector<PuntoCogo>& d) {
        SoluzioneCogo s;
        s.Problema = 1;
        const PuntoCogo m = PuntoMedio(d[0], d[1]);
        s.Nuovi = {m};
        s.Zoom = {d[0], d[1]};
        s.Segni = {LineaProvvisoria(SegnoProvvisorio::LineaGrigia, d[0], m),
                   LineaProvvisoria(SegnoProvvisorio::LineaScura, d[1], m), SimboloNuovoPunto(m)};
        AggiungiEtichette(s, {{"Pa", d[0]}, {"Pb", d[1]}, {"Pm", m}});
        return std::optional(s);
    });
}

void CalcolaAllungamento(const PuntoDato& a, const PuntoDato& b, int modo, double lunghezza) {
    // Capturing by reference is fine here because the frame calls the construction before it
    // returns, while the arguments are still alive. A construction stored for later would need
    // copies.
    RisolviProblemaCogo({a, b}, Traduci(NessunLavoro), [&](const std::vector<PuntoCogo>& d) {
        if (!PuntiDistinti(d[0], d[1]))
            return std::optional<SoluzioneCogo>();
        SoluzioneCogo s;
        s.Problema = 2;
        // The mode and the typed length become a single distance, which both places the point and
        // goes to the new-points window. Changing one use without the other would make the window
        // disagree with the drawing. The check above comes first because two coincident points
        // give no direction to extend.
        const double t = DistanzaAllungamento(d[0], d[1], modo, lunghezza);
        const PuntoCogo r = PuntoAllungamento(d[0], d[1], t);
        s.Nuovi = {r};
        s.Zoom = {d[0], d[1], r};
        s.Segni = {LineaProvvisoria(SegnoProvvisorio::LineaGrigia, d[0], r),
                   LineaProvvisoria(SegnoProvvisorio::LineaScura, d[1], r), SimboloNuovoPunto(r)};
        AggiungiEtichette(s, {{"Pa", d[0]}, {"Pb", d[1]}, {"Pr", r}});
        s.Parametri = {t};
        return std::optional(s);
    });
}

void CalcolaIntersezioneAllineamenti(const PuntoDato& a, const PuntoDato& b, const PuntoDato& p,
                                     const PuntoDato& q) {
    RisolviProblemaCogo({a, b, p, q}, Traduci(NessunLavoro), [](const std::vector<PuntoCogo>& d) {
        // Each pair must define a direction. The || stops at the first coincident pair, so only
        // one warning appears even if both pairs fail.
        if (!PuntiDistinti(d[0], d[1]) || !PuntiDistinti(d[2], d[3]))
            return std::optional<SoluzioneCogo>();
        const std::optional<PuntoCogo> i = IntersezioneAllineamenti(d[0], d[1], d[2], d[3]);
        if (!i) {
            Avvisa(Traduci("I due segmenti sono paralleli: impossibile trovare l'intersezione"));
            return std::optional<SoluzioneCogo>();
        }
        SoluzioneCogo s;
        s.Problema = 3;
        s.Nuovi = {*i};
        // The intersection is part of the zoom along with the four given points, so it is in view
        // wherever it falls. Lines of the first alignment are grey and those of the second dark.
        s.Zoom = {d[0], d[1], d[2], d[3], *i};
        s.Segni = {LineaProvvisoria(SegnoProvvisorio::LineaGrigia, d[0], *i),
                   LineaProvvisoria(SegnoProvvisorio::LineaGrigia, d[1], *i),
                   LineaProvvisoria(SegnoProvvisorio::LineaScura, d[2], *i),
                   LineaProvvisoria(SegnoProvvisorio::LineaScura, d[3], *i), SimboloNuovoPunto(*i)};
        AggiungiEtichette(s, {{"Pa", d[0]}, {"Pb", d[1]}, {"Pp", d[2]}, {"Pq", d[3]}, {"Pr", *i}});
        return std::optional(s);
    });
}

void CalcolaQuartoPuntoParallelogrammo(const PuntoDato& a, const PuntoDato& b, const PuntoDato& p) {
    RisolviProblemaCogo({a, b, p}, Traduci(NessunLavoro), [](const std::vector<PuntoCogo>& d) {
        SoluzioneCogo s;
        s.Problema = 4;
        // The order of the points matters: B is the corner between A and P, and the new vertex
        // lies opposite it. With A (0, 0), B (10, 0) and P (10, 5) it is (0, 5). The marks follow
        // the outline A, B, P, new vertex and back to A, the given sides in grey and the found
        // ones dark.
        const PuntoCogo v = QuartoVerticeParallelogrammo(d[0], d[1], d[2]);
        s.Nuovi = {v};
        s.Zoom = {d[0], d[1], d[2], v};
        s.Segni = {LineaProvvisoria(SegnoProvvisorio::LineaGrigia, d[0], d[1]),
                   LineaProvvisoria(SegnoProvvisorio::LineaGrigia, d[1], d[2]),
                   LineaProvvisoria(SegnoProvvisorio::LineaScura, d[2], v),
                   LineaProvvisoria(SegnoProvvisorio::LineaScura, v, d[0]), SimboloNuovoPunto(v)};
        AggiungiEtichette(s, {{"Pa", d[0]}, {"Pb", d[1]}, {"Pp", d[2]}, {"Pr", v}});
        return std::optional(s);
    });
}

void CalcolaIntersezionePerpendicolare(const PuntoDato& a, const PuntoDato& b, const PuntoDato& p) {
    // The text for a missing job differs from the shared one used by the other problems, hence the
    // literal.
    RisolviProblemaCogo(
        {a, b, p}, Traduci("Nessun lavoro impostato"), [](const std::vector<PuntoCogo>& d) {
            if (!PuntiDistinti(d[0], d[1]))
                return std::optional<SoluzioneCogo>();
            SoluzioneCogo s;
            s.Problema = 5;
            // Only A and B have to differ, since they give the direction. P may lie anywhere, and
            // the foot may fall beyond either end of the segment, so it is added to the zoom.
            const PuntoCogo f = PiedePerpendicolare(d[0], d[1], d[2]);
            s.Nuovi = {f};
            s.Zoom = {d[0], d[1], d[2], f};
            s.Segni = {LineaProvvisoria(SegnoProvvisorio::LineaGrigia, d[0], d[1]),
                       LineaProvvisoria(SegnoProvvisorio::LineaScura, d[2], f),
                       SimboloNuovoPunto(f)};
            AggiungiEtichette(s, {{"Pa", d[0]}, {"Pb", d[1]}, {"Pp", d[2]}, {"Pr", f}});
            return std::optional(s);
        });
}

void CalcolaSegmentoParallelo(const PuntoDato& a, const PuntoDato& b, double spostamento) {
    RisolviProblemaCogo({a, b}, Traduci(NessunLavoro), [&](const std::vector<PuntoCogo>& d) {
        SoluzioneCogo s;
        s.Problema = 6;
        // The first new point belongs to A and the second to B, as the dark connecting lines show.
        // `a1` and `b1` below are references into `Nuovi`, so nothing may be added to that list
        // while they are in use.
        s.Nuovi = SegmentoParallelo(d[0], d[1], spostamento);
        const PuntoCogo &a1 = s.Nuovi[0], &b1 = s.Nuovi[1];
        s.Zoom = {d[0], d[1], a1, b1};
        s.Segni = {LineaProvvisoria(SegnoProvvisorio::LineaGrigia, d[0], d[1]),
                   LineaProvvisoria(SegnoProvvisorio::LineaGrigia, a1, b1),
                   LineaProvvisoria(SegnoProvvisorio::LineaScura, d[0], a1),
                   LineaProvvisoria(SegnoProvvisorio::LineaScura, d[1], b1),
                   SimboloNuovoPunto(a1),
                   SimboloNuovoPunto(b1)};
        AggiungiEtichette(s, {{"Pa", d[0]}, {"Pb", d[1]}, {"Pr1", a1}, {"Pr2", b1}});
        // The sign of the offset has done its work in placing the segment, and the window gets
        // only its size: an offset of -2.5 is passed on as 2.5.
        s.Parametri = {std::abs(spostamento)};
        return std::optional(s);
    });
}

void CalcolaPicchettamentoCurva(const PuntoDato& a, const PuntoDato& b, int picchetti,
                                double raggio) {
    RisolviProblemaCogo({a, b}, Traduci(NessunLavoro), [&](const std::vector<PuntoCogo>& d) {
        if (!PuntiDistinti(d[0], d[1]))
            return std::optional<SoluzioneCogo>();
        bool valido = NumeroPositivo(picchetti);
        // Half the chord is the smallest radius that can join the two points: a chord of 10 needs
        // at least 5. Since the points are known to differ by now, this also refuses a zero or
        // negative radius.
        const double mezzaCorda = CalcolaDistanza2D(d[0].E, d[0].N, d[1].E, d[1].N) / 2;
        if (mezzaCorda > raggio) {
            Avvisa(TraduciFormato("Attenzione: Il raggio deve essere maggiore di %s",
                                  {Coordinata(mezzaCorda)}));
            valido = false;
        }
        if (picchetti > MassimoPicchetti) {
            Avvisa(TraduciFormato("Attenzione: Il numero dei picchetti deve essere minore di %s",
                                  {QString::number(MassimoPicchetti)}));
            valido = false;
        }
        // The checks above share one flag, so a bad radius and a bad count are both told before
        // giving up.
        if (!valido)
            return std::optional<SoluzioneCogo>();
        SoluzioneCogo s;
        s.Problema = 7;
        s.Nuovi = PicchettiCurva(d[0], d[1], raggio, picchetti).Picchetti;
        s.Zoom = s.Nuovi;
        // A and B join the stakes for the zoom only; `Nuovi` keeps just the points to add. Their
        // place at the front has no effect on the box.
        s.Zoom.insert(s.Zoom.begin(), {d[0], d[1]});
        s.Segni.push_back(EtichettaPunto("Pa", d[0]));
        AggiungiSerie(s, d[0], true);
        // AggiungiSerie has joined A to the first stake and each stake to the next, so this line
        // closes the chain at B. Taking the last stake is possible because the count was checked
        // to be at least one. The dark line after it is the chord.
        s.Segni.push_back(LineaProvvisoria(SegnoProvvisorio::LineaGrigia, s.Nuovi.back(), d[1]));
        s.Segni.push_back(LineaProvvisoria(SegnoProvvisorio::LineaScura, d[0], d[1]));
        s.Segni.push_back(EtichettaPunto("Pb", d[1]));
        s.Parametri = {double(picchetti), raggio};
        return std::optional(s);
    });
}

void CalcolaDivisioneSegmento(int parti, const PuntoDato& a, const PuntoDato& b) {
    RisolviProblemaCogo({a, b}, Traduci(NessunLavoro), [&](const std::vector<PuntoCogo>& d) {
        if (!NumeroPositivo(parti))
            return std::optional<SoluzioneCogo>();
        if (parti > MassimoParti) {
            Avvisa(TraduciFormato("Attenzione: Il numero di parti deve essere minore di %s",
                                  {QString::number(MassimoParti + 1)}));
            return std::optional<SoluzioneCogo>();
        }
        SoluzioneCogo s;
        s.Problema = 8;
        s.Nuovi = PuntiDivisione(d[0], d[1], parti);
        // The two ends suffice, as the division points lie between them.
        s.Zoom = {d[0], d[1]};
        AggiungiSerie(s, d[0], true);
        // With no division point the last line starts from A itself, because taking the last
        // element of an empty list is not allowed.
        s.Segni.push_back(LineaProvvisoria(SegnoProvvisorio::LineaGrigia,
                                           s.Nuovi.empty() ? d[0] : s.Nuovi.back(), d[1]));
        s.Segni.push_back(LineaProvvisoria(SegnoProvvisorio::LineaScura, d[0], d[1]));
        s.Parametri = {double(parti)};
        return std::optional(s);
    });
}

void CalcolaCerchioTrePunti(const PuntoDato& a, const PuntoDato& b, const PuntoDato& p,
                            int picchetti, const QString& scelta) {
    RisolviProblemaCogo({a, b, p}, Traduci(NessunLavoro), [&](const std::vector<PuntoCogo>& d) {
        const std::optional<CerchioCogo> c = ControllaCerchio(
            d, picchetti, "Attenzione: Impossibile costruire un cerchio con i tre punti indicati");
        if (!c)
            return std::optional<SoluzioneCogo>();
        SoluzioneCogo s;
        s.Problema = 9;
        // The choice becomes a yes or no: true for any text but "O", which has to match exactly,
        // capital letter included.
        s.Nuovi = PicchettiCerchio(*c, d[0], d[1], d[2], picchetti, scelta != "O");
        s.Zoom = QuadratoCerchio(*c);
        SegnoProvvisorio cerchio =
            LineaProvvisoria(SegnoProvvisorio::Cerchio, {c->E, c->N, 0}, d[0]);
        s.Segni.push_back(cerchio);
        // The first stake is not joined to A, because with choice "O" the series does not begin
        // there. The line added next joins the last stake to the first and closes the polygon;
        // with a single stake it has no length.
        AggiungiSerie(s, d[0], false);
        s.Segni.push_back(
            LineaProvvisoria(SegnoProvvisorio::LineaGrigia, s.Nuovi.back(), s.Nuovi.front()));
        s.Parametri = {double(picchetti)};
        return std::optional(s);
    });
}

void CalcolaArcoTrePunti(const PuntoDato& a, const PuntoDato& b, const PuntoDato& p,
                         int picchetti) {
    RisolviProblemaCogo({a, b, p}, Traduci(NessunLavoro), [&](const std::vector<PuntoCogo>& d) {
        const std::optional<CerchioCogo> c = ControllaCerchio(
            d, picchetti, "Attenzione: Impossibile costruire un arco con i tre punti indicati");
        if (!c)
            return std::optional<SoluzioneCogo>();
        SoluzioneCogo s;
        s.Problema = 10;
        s.Nuovi = PicchettiArco(*c, d[0], d[1], d[2], picchetti);
        s.Zoom = QuadratoCerchio(*c);
        // Drawn counter-clockwise: from P back to A when the arc runs clockwise.
        const bool orario = ArcoOrario(d[0], d[1], d[2]);
        SegnoProvvisorio arco = LineaProvvisoria(SegnoProvvisorio::Arco, {c->E, c->N, 0}, d[0]);
        // A clockwise arc is the same curve when its ends are swapped. With A (-1, 0), B (0, 1)
        // and P (1, 0) the path over the top runs clockwise, so the mark starts at P and ends at
        // A. Without the swap the lower half of the circle would be drawn. The stakes keep their
        // own order from the call above.
        const PuntoCogo& inizio = orario ? d[2] : d[0];
        const PuntoCogo& fine = orario ? d[0] : d[2];
        arco.E3 = inizio.E, arco.N3 = inizio.N, arco.E4 = fine.E, arco.N4 = fine.N;
        s.Segni.push_back(arco);
        AggiungiSerie(s, d[0], false);
        s.Parametri = {double(picchetti)};
        return std::optional(s);
    });
}

void CalcolaTrilaterazione(const PuntoDato& a, const PuntoDato& b, const QString& scelta,
                           double distanzaA, double distanzaB) {
    RisolviProblemaCogo({a, b}, Traduci(NessunLavoro), [&](const std::vector<PuntoCogo>& d) {
        PuntoCogo x;
        // `x` is meaningful only for the outcome Risolta; each of the others shows its own warning
        // and leaves. Two circles generally meet in two points, and the choice picks one: with A
        // (0, 0), B (6, 0) and both distances 5 they are (3, 4) and (3, -4), and "D" takes the
        // second, to the right when going from A to B.
        switch (PuntoTrilaterazione(d[0], d[1], distanzaA, distanzaB, scelta == "D", x)) {
        case EsitoTrilaterazione::Inesistente:
            Avvisa(Traduci("Attenzione: Soluzione inesistente"));
            return std::optional<SoluzioneCogo>();
        case EsitoTrilaterazione::SenzaSoluzioni:
            Avvisa(Traduci("Attenzione: Problema senza soluzioni"));
            return std::optional<SoluzioneCogo>();
        case EsitoTrilaterazione::Imprecisa:
            Avvisa(Traduci("Attenzione: Soluzione imprecisa"));
            return std::optional<SoluzioneCogo>();
        case EsitoTrilaterazione::Risolta:
            break;
        }
        SoluzioneCogo s;
        s.Problema = 11;
        s.Nuovi = {x};
        s.Zoom = {d[0], d[1], x};
        s.Segni = {SimboloNuovoPunto(x), LineaProvvisoria(SegnoProvvisorio::LineaGrigia, d[0], x),
                   LineaProvvisoria(SegnoProvvisorio::LineaGrigia, d[1], x),
                   LineaProvvisoria(SegnoProvvisorio::LineaGrigia, d[0], d[1])};
        AggiungiEtichette(s, {{"Pr", x}, {"Pa", d[0]}, {"Pb", d[1]}});
        return std::optional(s);
    });
}
