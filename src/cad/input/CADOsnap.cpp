/*
 * Finds the snap point near a pick and draws its marker. Entities are broken into plain curves, a
 * grid index narrows the list to the heads near the pick, and each mode's finder offers points, of
 * which the strictly nearest stays. CercaPuntoOsnap carries one best distance from mode to mode,
 * while CercaContrassegnoOsnap gives each mode a fresh one and reports the code of the winner. The
 * walks poll a shared interruption flag, so a marker search stops when the pointer moves; without
 * a custom movement test, IniziaRicercaContrassegno has to record the pointer position first.
 */
#include "cad/input/CADOsnap.h"

#include "cad/input/CADSelezione.h"
#include "foundation/CADFunzioni.h"
#include "foundation/CADGeometria.h"
#include "foundation/CADGeometriaEllisse.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADIncroci.h"
#include "foundation/CADIntersezioneEllissi.h"
#include "foundation/CADRigenera.h"
#include "foundation/CADTela.h"
#include "foundation/CADUcs.h"
#include "foundation/Costanti.h"
#include "foundation/DivisioneProtetta.h"
#include "platform/Interfaccia.h"
#include "platform/Traduzione.h"

#include <QCursor>
#include <QHash>
#include <algorithm>
#include <cmath>
#include <cstring>

// Shared by the walks, which poll it between records, and by the marker search, which skips the
// remaining modes once the interruption is set.
TStatoOsnap StatoOsnap;

namespace {

// Compared with ==, so callers must pass exactly this value; a distance is not negative and cannot
// be mistaken for it.
constexpr double NessunCandidato = -1;
// Starting distance of each mode in the marker search. As it is not NessunCandidato, a finder
// takes it for a point already held and returns true even when it found nothing; a real hit shows
// as a smaller distance.
constexpr double DistanzaMarcatore = 99999999.0;

// ---- Elements: the single curves an entity is made of ---------------------------------

// A shape of its own is one more value here, an entry in the builders of its entity kind, and
// its row in the tables of the pick test, the box, the near point and the intersections.
enum class FormaElemento { Segmento, Arco, Cerchio, Ellisse };
// Where an element comes from: it decides the elevation rules.
enum class OrigineElemento { Linea, SegmentoPolilinea, Lato, Curva };

// One record serves all shapes and Forma tells which fields count. A bulged polyline segment fills
// both groups, chord and arc, because its end points and elevations come from the vertices and its
// curve from the arc.
struct Elemento {
    FormaElemento Forma = FormaElemento::Segmento;
    OrigineElemento Origine = OrigineElemento::Linea;
    // Segment ends; for a bulged polyline segment its two vertices (the chord).
    double X1 = 0, Y1 = 0, Z1 = 0, X2 = 0, Y2 = 0, Z2 = 0;
    // Arc or circle: centre, elevation, radius, angles (fine >= inizio). Ellipse: centre,
    // elevation, parameters as stored.
    double Cx = 0, Cy = 0, Cz = 0, Raggio = 0, Inizio = 0, Fine = 0;
    // Ellipse: first semi-axis from the centre and the ratio of the second to it.
    double AsseX = 0, AsseY = 0, Rapporto = 0;
};

using Elementi = std::vector<Elemento>;

Elemento Segmento(OrigineElemento origine, double x1, double y1, double z1, double x2, double y2,
                  double z2) {
    Elemento e;
    e.Origine = origine;
    e.X1 = x1, e.Y1 = y1, e.Z1 = z1, e.X2 = x2, e.Y2 = y2, e.Z2 = z2;
    return e;
}

// Each builder appends the elements of the entity whose head is at `riga` and returns the
// row of its last record. Adding a kind of entity to the snap is one entry of this table.
using CostruttoreElementi = int (*)(int riga, Elementi& elementi);

// The builders append to `elementi` without clearing it, so the caller empties it first.
int ElementiLinea(int riga, Elementi& elementi) {
    const InfoEntita& l = *StatoCAD.ListaEntita[riga];
    elementi.push_back(Segmento(OrigineElemento::Linea, l.X1, l.Y1, l.Z1, l.X2, l.Y2, l.Z2));
    return riga;
}

int ElementiPolilinea(int riga, Elementi& elementi) {
    const ListaInfoEntita& lista = StatoCAD.ListaEntita;
    const int ultima = UltimaContinuazione(riga);
    // The vertices fill the rows after the head, and each segment joins a row to the next. With
    // the head at 10 and the last record at 14, the vertices are 11 to 14 and the segments 11-12,
    // 12-13 and 13-14.
    for (int v = riga + 1; v < ultima; ++v) {
        const InfoEntita& da = *lista[v];
        const InfoEntita& a = *lista[v + 1];
        Elemento e =
            Segmento(OrigineElemento::SegmentoPolilinea, da.X1, da.Y1, da.Z1, a.X1, a.Y1, a.Z1);
        // The bulge is stored on the vertex where the segment starts; zero leaves the element a
        // straight segment.
        if (da.Misura != 0) {
            e.Forma = FormaElemento::Arco;
            CalcolaArcoDaBulge(da.X1, da.Y1, a.X1, a.Y1, da.Misura, e.Cx, e.Cy, e.Raggio, e.Inizio,
                               e.Fine);
            // Keeps the end angle from falling below the start one, as AngoloMedio needs.
            if (e.Fine < e.Inizio)
                e.Fine += DuePi;
            // The arc lies flat at the elevation of its start vertex, while the chord keeps both
            // elevations.
            e.Cz = da.Z1;
        }
        elementi.push_back(e);
    }
    return ultima;
}

int ElementiContorno(int riga, Elementi& elementi) {
    const ListaInfoEntita& lista = StatoCAD.ListaEntita;
    const int ultima = UltimaContinuazione(riga);
    // Here each record after the head holds a whole side with both ends, so the loop includes the
    // last row, unlike the one for polylines.
    for (int s = riga + 1; s <= ultima; ++s) {
        const InfoEntita& l = *lista[s];
        elementi.push_back(Segmento(OrigineElemento::Lato, l.X1, l.Y1, l.Z1, l.X2, l.Y2, l.Z2));
    }
    return ultima;
}

// Circles and arcs: centre, elevation and radius of the record; a circle runs a full turn.
int ElementoCurva(int riga, Elementi& elementi, FormaElemento forma) {
    const InfoEntita& r = *StatoCAD.ListaEntita[riga];
    Elemento e;
    e.Forma = forma;
    e.Origine = OrigineElemento::Curva;
    e.Cx = r.X1, e.Cy = r.Y1, e.Cz = r.Z1, e.Raggio = r.Misura;
    // Inizio stays at its default of 0, so the circle runs from 0 to a full turn.
    if (forma == FormaElemento::Cerchio) {
        e.Fine = DuePi;
    } else {
        e.Inizio = r.Angolo1;
        // An arc across the zero direction is unwrapped: from 350 to 10 degrees it becomes 350 to
        // 370, whose mean, 360, lies on the arc. Without the added turn the mean would be 180, on
        // the opposite side.
        e.Fine = r.Angolo2 < r.Angolo1 ? r.Angolo2 + DuePi : r.Angolo2;
    }
    elementi.push_back(e);
    return riga;
}

int ElementiCerchio(int riga, Elementi& elementi) {
    return ElementoCurva(riga, elementi, FormaElemento::Cerchio);
}

int ElementiArco(int riga, Elementi& elementi) {
    return ElementoCurva(riga, elementi, FormaElemento::Arco);
}

int ElementiEllisse(int riga, Elementi& elementi) {
    const InfoEntita& r = *StatoCAD.ListaEntita[riga];
    Elemento e;
    e.Forma = FormaElemento::Ellisse;
    e.Origine = OrigineElemento::Curva;
    e.Cx = r.X1, e.Cy = r.Y1, e.Cz = r.Z1;
    e.AsseX = r.X2, e.AsseY = r.Y2, e.Rapporto = r.Misura;
    // Passed on as stored, without the unwrapping done for arcs: nothing here averages the
    // parameters of an ellipse.
    e.Inizio = r.Angolo1, e.Fine = r.Angolo2;
    elementi.push_back(e);
    return riga;
}

// The table is built at the first call. A kind that is not in it, such as points and texts, yields
// a null pointer from value(), which the users of the table test before calling.
const QHash<char, CostruttoreElementi>& Costruttori() {
    static const QHash<char, CostruttoreElementi> costruttori = {
        {'L', ElementiLinea},    {'O', ElementiPolilinea}, {'R', ElementiContorno},
        {'F', ElementiContorno}, {'C', ElementiCerchio},   {'A', ElementiArco},
        {'E', ElementiEllisse},
    };
    return costruttori;
}

// The exact test, made after the index has narrowed the heads by their boxes. It is applied to one
// element at a time, so a long polyline contributes just the segments that the pick touches.
bool SuperaSelezione(const Elemento& e, double px, double py, double apertura) {
    switch (e.Forma) {
    case FormaElemento::Segmento:
        return ControllaSelezioneLinea(1, e.X1, e.Y1, e.X2, e.Y2, px, py, 0, 0, apertura);
    case FormaElemento::Arco:
        return ControllaSelezioneArco(1, e.Cx, e.Cy, e.Inizio, e.Fine, e.Raggio, px, py, 0, 0,
                                      apertura);
    case FormaElemento::Cerchio:
        return ControllaSelezioneCerchio(1, e.Cx, e.Cy, e.Raggio, px, py, 0, 0, apertura);
    case FormaElemento::Ellisse:
        return ControllaPuntoSuEllisse(e.Cx, e.Cy, e.AsseX, e.AsseY, e.Rapporto, e.Inizio, e.Fine,
                                       px, py, apertura);
    }
    return false;
}

// The box of an element, for the index: a curve counts with its whole circle, an ellipse with
// the circle of its longer semi-axis.
void Scatola(const Elemento& e, double& minX, double& minY, double& maxX, double& maxY) {
    // The box may be larger than the curve, which costs an extra pick test, but must not be
    // smaller, or the index would hide an entity that can be picked.
    if (e.Forma == FormaElemento::Segmento) {
        minX = std::min(e.X1, e.X2), maxX = std::max(e.X1, e.X2);
        minY = std::min(e.Y1, e.Y2), maxY = std::max(e.Y1, e.Y2);
        return;
    }
    // The stored axis is a vector: (3, 4) has length 5, and with a ratio of 2 the other semi-axis
    // is 10, so the box reaches 10 from the centre on each side.
    const double asse = std::hypot(e.AsseX, e.AsseY);
    const double r = e.Forma == FormaElemento::Ellisse ? std::max(asse, asse * std::abs(e.Rapporto))
                                                       : std::abs(e.Raggio);
    minX = e.Cx - r, maxX = e.Cx + r, minY = e.Cy - r, maxY = e.Cy + r;
}

// Elevation along an element's chord; a chord of no length gives its start elevation.
double QuotaLungo(const Elemento& e, double x, double y) {
    const double lunghezza = CalcolaDistanza2D(e.X1, e.Y1, e.X2, e.Y2);
    // The elevation goes with the distance from the first end: from 10 to 20 over a length of 4, a
    // point 1 away from the start gets 12.5.
    return e.Z1 + (e.Z2 - e.Z1) * DividiValori(CalcolaDistanza2D(e.X1, e.Y1, x, y), lunghezza, 0.0);
}

// ---- Spatial index ------------------------------------------------------------------------

// The heads whose box, widened by the query margin, holds the pick: every entity whose pick
// test can pass is among them, in list order, so the finders walking them give exactly
// what a walk of the whole list gives.
class IndiceOsnap {
  public:
    // The returned reference is to a member that the next query refills, so a caller that needs
    // the rows for longer has to copy them.
    const std::vector<int>& Candidati(double px, double py, double margine) {
        Aggiorna();
        Risultato.clear();
        // A NaN would pass through the clamp and make the cast to int undefined, so it is stopped
        // before the cells are computed.
        if (Teste == 0 || !std::isfinite(px) || !std::isfinite(py) || !std::isfinite(margine))
            return Risultato;
        // A window outside the grid is clamped to its border cells; the box test below then
        // rejects what is too far.
        const int c1 = Colonna(px - margine), c2 = Colonna(px + margine);
        const int r1 = Riga(py - margine), r2 = Riga(py + margine);
        for (int r = r1; r <= r2; ++r)
            for (int c = c1; c <= c2; ++c)
                for (int riga : Celle[static_cast<size_t>(r) * Lato + c])
                    if (Contiene(riga, px, py, margine))
                        Risultato.push_back(riga);
        // The large entities are in no cell, so they are tested one by one at each query.
        for (int riga : Grandi)
            if (Contiene(riga, px, py, margine))
                Risultato.push_back(riga);
        // An entity lying over several cells is collected more than once. Sorting brings back the
        // list order and lets unique drop the repeats; the order matters because, at equal
        // distance, the candidate offered first is kept.
        std::sort(Risultato.begin(), Risultato.end());
        Risultato.erase(std::unique(Risultato.begin(), Risultato.end()), Risultato.end());
        return Risultato;
    }

  private:
    // A box with MaxX below MinX means that the row has none: continuation rows and entities with
    // coordinates that are not finite. Distribuisci leaves such rows out.
    struct Riquadro {
        double MinX, MinY, MaxX, MaxY;
    };

    bool Contiene(int riga, double px, double py, double margine) const {
        const Riquadro& q = Riquadri[riga];
        return px >= q.MinX - margine && px <= q.MaxX + margine && py >= q.MinY - margine &&
               py <= q.MaxY + margine;
    }

    // Clamped while still a real number: a far-away coordinate never overflows the cast.
    int Cella1D(double v, double origine) const {
        // The far edge belongs to the last cell: with Lato 4 and Cella 10, an offset of 40 gives
        // 4, brought back to 3.
        return static_cast<int>(std::clamp(std::floor((v - origine) / Cella), 0.0, Lato - 1.0));
    }
    int Colonna(double x) const { return Cella1D(x, OrigineX); }
    int Riga(double y) const { return Cella1D(y, OrigineY); }

    // Four cheap signs stand for the state of the list, so that a query does not have to walk it:
    // the drawing identity, the row count, the handle counter and the address of the last record.
    // One that differs is enough to rebuild.
    bool Attuale() const {
        const ListaInfoEntita& lista = StatoCAD.ListaEntita;
        return Identita == StatoCAD.IdentitaDisegno && Righe == lista.size() &&
               Handle == StatoCAD.ContatoreHandle &&
               Ultimo == (lista.empty() ? nullptr : lista.back().get());
    }

    void Aggiorna() {
        if (Attuale())
            return;
        const ListaInfoEntita& lista = StatoCAD.ListaEntita;
        Identita = StatoCAD.IdentitaDisegno;
        Righe = lista.size();
        Handle = StatoCAD.ContatoreHandle;
        Ultimo = lista.empty() ? nullptr : lista.back().get();
        // The order is fixed: Distribuisci reads the boxes and the head count that CalcolaRiquadri
        // leaves.
        CalcolaRiquadri();
        Distribuisci();
    }

    void CalcolaRiquadri() {
        const ListaInfoEntita& lista = StatoCAD.ListaEntita;
        // There is one box per row, so that a row number indexes it directly; rows that are not
        // heads keep this inverted box.
        Riquadri.assign(lista.size(), Riquadro{0, 0, -1, -1});
        Teste = 0;
        Elementi elementi;
        for (int riga = 0; riga < static_cast<int>(lista.size()); ++riga) {
            const InfoEntita& r = *lista[riga];
            if (r.Ruolo != 'E')
                continue;
            // A kind without a builder keeps this box of a single point, which is how points and
            // texts get into the index.
            Riquadro q{r.X1, r.Y1, r.X1, r.Y1};
            elementi.clear();
            const auto costruttore = Costruttori().value(r.Tipo);
            int ultima = riga;
            if (costruttore)
                ultima = costruttore(riga, elementi);
            for (size_t i = 0; i < elementi.size(); ++i) {
                double a, b, c, d;
                Scatola(elementi[i], a, b, c, d);
                // The first element replaces the starting box instead of widening it, so the
                // coordinates in the head record do not stretch the box of an entity that has
                // elements.
                if (i == 0)
                    q = {a, b, c, d};
                q = {std::min(q.MinX, a), std::min(q.MinY, b), std::max(q.MaxX, c),
                     std::max(q.MaxY, d)};
            }
            // One test covers four values, since a NaN or an infinity in any of them makes the sum
            // not finite. The entity then gets no box and is not indexed.
            if (!std::isfinite(q.MinX + q.MinY + q.MaxX + q.MaxY))
                q = {0, 0, -1, -1};
            Riquadri[riga] = q;
            ++Teste;
            // Jumps over the continuation rows; the loop increment then moves to the next entity.
            riga = ultima;
        }
    }

    void Distribuisci() {
        Celle.clear();
        Grandi.clear();
        // First pass: the extent of all valid boxes, which sets the origin and the cell size
        // needed before anything can be placed.
        double minX = 0, minY = 0, maxX = 0, maxY = 0;
        bool primo = true;
        for (size_t riga = 0; riga < Riquadri.size(); ++riga) {
            const Riquadro& q = Riquadri[riga];
            if (q.MaxX < q.MinX)
                continue;
            minX = primo ? q.MinX : std::min(minX, q.MinX);
            minY = primo ? q.MinY : std::min(minY, q.MinY);
            maxX = primo ? q.MaxX : std::max(maxX, q.MaxX);
            maxY = primo ? q.MaxY : std::max(maxY, q.MaxY);
            primo = false;
        }
        // Aims at about two heads per cell: 800 heads give a side of 20, hence 400 cells. The
        // upper bound of 1024 limits the memory, the lower one keeps at least one cell.
        Lato = std::clamp(static_cast<int>(std::sqrt(Teste / 2.0)), 1, 1024);
        OrigineX = minX, OrigineY = minY;
        // The cells are square and sized on the longer side of the extent. The floor of 1e-9
        // avoids a division by zero when the whole drawing lies in one point.
        Cella = std::max({maxX - minX, maxY - minY, 1e-9}) / Lato;
        Celle.assign(static_cast<size_t>(Lato) * Lato, {});
        constexpr int MassimoCelle = 16;
        for (size_t riga = 0; riga < Riquadri.size(); ++riga) {
            const Riquadro& q = Riquadri[riga];
            if (q.MaxX < q.MinX)
                continue;
            const int c1 = Colonna(q.MinX), c2 = Colonna(q.MaxX);
            const int r1 = Riga(q.MinY), r2 = Riga(q.MaxY);
            // An entity over 4 by 4 cells is still filed in the grid; one over 5 by 4 goes to the
            // separate list, so that a few huge entities do not fill thousands of cells.
            if ((c2 - c1 + 1) * (r2 - r1 + 1) > MassimoCelle) {
                Grandi.push_back(static_cast<int>(riga));
                continue;
            }
            for (int r = r1; r <= r2; ++r)
                for (int c = c1; c <= c2; ++c)
                    Celle[static_cast<size_t>(r) * Lato + c].push_back(static_cast<int>(riga));
        }
    }

    // Identities start at 1: a fresh index is never current.
    quint64 Identita = 0;
    size_t Righe = 0;
    qint64 Handle = 0;
    // Compared as an address and not dereferenced, since the record may have been deleted in the
    // meantime.
    const InfoEntita* Ultimo = nullptr;
    // Counts the heads, including those left without a valid box; zero ends a query at once.
    int Teste = 0;
    std::vector<Riquadro> Riquadri;
    int Lato = 1;
    double OrigineX = 0, OrigineY = 0, Cella = 1;
    // Lato * Lato cells stored row after row, each with the list rows whose box touches it.
    std::vector<std::vector<int>> Celle;
    std::vector<int> Grandi;
    // Kept between queries so that its memory is reused.
    std::vector<int> Risultato;
};

// One index for all the finders: the modes of one search query the same drawing, so just the first
// of them may have to rebuild it.
IndiceOsnap& Indice() {
    static IndiceOsnap indice;
    return indice;
}

// ---- Walk and candidate rule ----------------------------------------------------------------

struct Ricerca {
    // References to the variables of the finder's caller: accepting a candidate writes the point
    // and its distance there at once, with no copy at the end.
    double& X;
    double& Y;
    double& Z;
    double PickX, PickY, Apertura;
    double& Migliore;
    bool Trovato = false;

    Ricerca(double& x, double& y, double& z, double px, double py, double apertura,
            double& migliore)
        : X(x), Y(y), Z(z), PickX(px), PickY(py), Apertura(apertura), Migliore(migliore) {
        // -1: nothing held yet; any other value is the distance of an earlier finder's point.
        if (Migliore == NessunCandidato) {
            // A placeholder that Offri ignores while Trovato is false. If the finder ends without
            // a point the 0 stays behind, so the caller has to restore the sentinel before the
            // next finder.
            Migliore = 0;
            Trovato = false;
        } else {
            Trovato = true;
        }
    }

    // The candidate is taken when nothing is held or it is strictly nearer.
    bool Offri(double qx, double qy, double qz, double distanza) {
        // Written as a negation so that a NaN distance is also refused once something is held. On
        // a tie the earlier candidate stays.
        if (Trovato && !(distanza < Migliore))
            return false;
        Migliore = distanza;
        X = qx, Y = qy;
        // The elevation of the entity is used if the option asks for it; otherwise the point goes
        // to the default one, whatever the finder computed.
        Z = StatoCAD.OsnapQuotaReale ? qz : QuotaPredefinitaPunto();
        Trovato = true;
        return true;
    }

    // The distance is measured in plan: two points one above the other tie, and the first offered
    // stays.
    bool OffriPunto(double qx, double qy, double qz) {
        return Offri(qx, qy, qz, CalcolaDistanza2D(qx, qy, PickX, PickY));
    }

    // The heads that may pass a pick test here, in list order.
    const std::vector<int>& Teste() const {
        // The symbol size is added because points and texts are picked through their symbol, which
        // can be hit from farther than the aperture from the insertion point.
        return Indice().Candidati(PickX, PickY, Apertura + DimensioneSimboloPunto());
    }
};

// The plain walk would have looked at every record before `riga`, asking after each one
// whether the pointer moved: the index skips those records, but not that question.
bool InterrottoPrimaDi(int riga) {
    // Row 0 has no record before it, so there is nothing to ask.
    return riga > 0 && OsnapInterrottoDaMouse();
}

bool Visibile(const InfoEntita& r) {
    return r.Ruolo == 'E' && r.Nascosto == 0;
}

// Elements of a visible head of the listed kinds that pass the pick test; false when the
// head is of no listed kind.
bool ElementiSelezionati(int riga, const char* tipi, const Ricerca& r, Elementi& uscita) {
    const InfoEntita& testa = *StatoCAD.ListaEntita[riga];
    uscita.clear();
    if (!Visibile(testa) || !std::strchr(tipi, testa.Tipo))
        return false;
    const auto costruttore = Costruttori().value(testa.Tipo);
    // strchr also finds the terminating zero, so a Tipo of 0 gets past the test above and is
    // stopped here.
    if (!costruttore)
        return false;
    // Reused from call to call: the walks allocate nothing per entity.
    static Elementi tutti;
    // The static list still holds the elements of the previous head, and the builder just appends.
    tutti.clear();
    costruttore(riga, tutti);
    for (const Elemento& e : tutti)
        if (SuperaSelezione(e, r.PickX, r.PickY, r.Apertura))
            uscita.push_back(e);
    // True with an empty `uscita` means that the kind was right but the pick touched none of its
    // elements.
    return true;
}

// Walks the candidate heads giving each one's picked elements to `visita`; stops when the
// pointer moved (marker search). Returns false when interrupted.
template <class Visita> bool Percorri(const Ricerca& r, const char* tipi, Visita visita) {
    // The finders that use this walk ignore its result and keep the best point found up to the
    // interruption.
    Elementi elementi;
    for (int riga : r.Teste()) {
        if (InterrottoPrimaDi(riga))
            return false;
        if (ElementiSelezionati(riga, tipi, r, elementi))
            for (const Elemento& e : elementi)
                visita(e);
        if (OsnapInterrottoDaMouse())
            return false;
    }
    return true;
}

// Point-like kinds (points, texts) picked through their point symbol.
bool CercaPuntiDiTipo(char tipo, double& x, double& y, double& z, double pickX, double pickY,
                      double apertura, double& migliore) {
    // These kinds have no builder, so they are tested here on the record itself instead of through
    // ElementiSelezionati.
    Ricerca r(x, y, z, pickX, pickY, apertura, migliore);
    for (int riga : r.Teste()) {
        if (InterrottoPrimaDi(riga))
            break;
        const InfoEntita& e = *StatoCAD.ListaEntita[riga];
        if (Visibile(e) && e.Tipo == tipo &&
            ControllaSelezionePunto(1, e.X1, e.Y1, pickX, pickY, 0, 0, apertura))
            r.OffriPunto(e.X1, e.Y1, e.Z1);
        if (OsnapInterrottoDaMouse())
            break;
    }
    return r.Trovato;
}

// Right for arcs because the builders keep Fine from being smaller than Inizio.
double AngoloMedio(const Elemento& e) {
    return (e.Inizio + e.Fine) / 2;
}

// ---- Intersections ---------------------------------------------------------------------------

// Up to two points for lines, circles and arcs; up to the room the ellipse routine asks for.
struct Intersezioni {
    // Just the first Numero entries are meaningful; the others stay at zero.
    int Numero = 0;
    double X[MassimoIntersezioniEllissi] = {}, Y[MassimoIntersezioniEllissi] = {};
};

using RoutineIntersezione = Intersezioni (*)(const Elemento& a, const Elemento& b);

Intersezioni SegmentoSegmento(const Elemento& a, const Elemento& b) {
    Intersezioni i;
    // The routine writes into the first slot, which counts only when it reports a crossing.
    if (CalcolaIntersezioneSegmenti(a.X1, a.Y1, a.X2, a.Y2, b.X1, b.Y1, b.X2, b.Y2, i.X[0], i.Y[0]))
        i.Numero = 1;
    return i;
}

Intersezioni SegmentoArco(const Elemento& s, const Elemento& a) {
    Intersezioni i;
    // The routine wants the arc first and the segment after it, the reverse of the parameters of
    // this function.
    i.Numero = CalcolaIntersezioniSegmentoArco(a.Cx, a.Cy, a.Raggio, a.Inizio, a.Fine, s.X1, s.Y1,
                                               s.X2, s.Y2, i.X[0], i.Y[0], i.X[1], i.Y[1]);
    return i;
}

Intersezioni SegmentoCerchio(const Elemento& s, const Elemento& c) {
    Intersezioni i;
    i.Numero = CalcolaIntersezioniSegmentoCerchio(c.Cx, c.Cy, c.Raggio, s.X1, s.Y1, s.X2, s.Y2,
                                                  i.X[0], i.Y[0], i.X[1], i.Y[1]);
    return i;
}

Intersezioni ArcoArco(const Elemento& a, const Elemento& b) {
    Intersezioni i;
    i.Numero = CalcolaIntersezioniArchi(a.Cx, a.Cy, a.Raggio, a.Inizio, a.Fine, b.Cx, b.Cy,
                                        b.Raggio, b.Inizio, b.Fine, i.X[0], i.Y[0], i.X[1], i.Y[1]);
    return i;
}

Intersezioni CerchioArco(const Elemento& c, const Elemento& a) {
    Intersezioni i;
    i.Numero = CalcolaIntersezioniCerchioArco(c.Cx, c.Cy, c.Raggio, a.Cx, a.Cy, a.Raggio, a.Inizio,
                                              a.Fine, i.X[0], i.Y[0], i.X[1], i.Y[1]);
    return i;
}

Intersezioni CerchioCerchio(const Elemento& a, const Elemento& b) {
    Intersezioni i;
    i.Numero = CalcolaIntersezioniCerchi(a.Cx, a.Cy, a.Raggio, b.Cx, b.Cy, b.Raggio, i.X[0], i.Y[0],
                                         i.X[1], i.Y[1]);
    return i;
}

Intersezioni SegmentoEllisse(const Elemento& s, const Elemento& e) {
    Intersezioni i;
    // The Y of the second point comes near the end of this argument list, far from its X. The
    // final true keeps the crossings to the segment, where VicinoEllisse passes false for the
    // whole line.
    i.Numero = CalcolaIntersezioneLineaEllisse(i.X[0], i.Y[0], i.X[1], e.Cx, e.Cy, e.AsseX, e.AsseY,
                                               e.Rapporto, e.Inizio, e.Fine, s.X1, s.Y1, s.X2, s.Y2,
                                               i.Y[1], true);
    return i;
}

// An arc or a circle as an ellipse: axis (radius, 0), ratio 1, its angles as parameters.
Elemento ComeEllisse(const Elemento& e) {
    if (e.Forma == FormaElemento::Ellisse)
        return e;
    Elemento ellisse = e;
    // With the axis along X and a ratio of 1, the ellipse parameter equals the polar angle, so
    // Inizio and Fine need no conversion: radius 5 at 90 degrees is (0, 5) from the centre both
    // ways.
    ellisse.AsseX = e.Raggio, ellisse.AsseY = 0, ellisse.Rapporto = 1;
    return ellisse;
}

// Two curves of which at least one is an ellipse, in the order given.
Intersezioni CurveEllittiche(const Elemento& a, const Elemento& b) {
    const Elemento p = ComeEllisse(a), q = ComeEllisse(b);
    // Same size as the arrays of Intersezioni, so the copy below fits.
    PuntoXYZ punti[MassimoIntersezioniEllissi];
    Intersezioni i;
    i.Numero = CalcolaIntersezioneEllissi(punti, p.Cx, p.Cy, p.AsseX, p.AsseY, p.Rapporto, p.Inizio,
                                          p.Fine, q.Cx, q.Cy, q.AsseX, q.AsseY, q.Rapporto,
                                          q.Inizio, q.Fine);
    for (int k = 0; k < i.Numero; ++k)
        i.X[k] = punti[k].X, i.Y[k] = punti[k].Y;
    return i;
}

// A template on the routine gives a plain function for each swap, which is what the constant table
// can hold. The swap concerns the routine alone: the elevation rule still receives the elements as
// outer and inner.
template <RoutineIntersezione R> Intersezioni Scambiate(const Elemento& a, const Elemento& b) {
    return R(b, a);
}

// The routine of each pair of shapes (rows the outer element, columns the inner one).
// Adding a shape is one row and one column here.
constexpr RoutineIntersezione TabellaIntersezioni[4][4] = {
    {SegmentoSegmento, SegmentoArco, SegmentoCerchio, SegmentoEllisse},
    {Scambiate<SegmentoArco>, ArcoArco, Scambiate<CerchioArco>, CurveEllittiche},
    {Scambiate<SegmentoCerchio>, CerchioArco, CerchioCerchio, CurveEllittiche},
    {Scambiate<SegmentoEllisse>, CurveEllittiche, CurveEllittiche, CurveEllittiche},
};

// Decided by origin and not by shape: a bulged polyline segment counts, a side of a kind R or F
// entity does not.
bool Rettilineo(const Elemento& e) {
    return e.Origine == OrigineElemento::Linea || e.Origine == OrigineElemento::SegmentoPolilinea;
}

// Elevation of a crossing: curves give their centre's, the others interpolate along their
// chord; two lines or polyline segments fall back on the inner one when that gives ~0.
double QuotaIntersezione(const Elemento& esterno, const Elemento& interno, double x, double y) {
    // The outer element belongs to the entity that comes first in the list, so its elevation
    // prevails over that of the inner one.
    if (esterno.Origine == OrigineElemento::Curva)
        return esterno.Cz;
    double z = QuotaLungo(esterno, x, y);
    // If the outer line lies at 0 and the inner one at 5, the crossing takes 5. With a curve or a
    // side involved the 0 stays.
    if (std::abs(z) < TolleranzaGeometrica && Rettilineo(esterno) && Rettilineo(interno))
        z = QuotaLungo(interno, x, y);
    return z;
}

// Searched with strchr as a set, so the order of the letters has no effect.
const char* const TipiIntersezione = "LOCAERF";

// ---- Near point ----------------------------------------------------------------------------

void VicinoSegmento(Ricerca& r, const Elemento& e) {
    // The distance comes first so that an element that cannot win is dropped before the projection
    // is computed.
    const double d = CalcolaDistanzaPuntoSegmento(r.PickX, r.PickY, e.X1, e.Y1, e.X2, e.Y2);
    if (r.Trovato && !(d < r.Migliore))
        return;
    // A segment of no length is its first end, with that end's elevation.
    if (CalcolaDistanza2D(e.X1, e.Y1, e.X2, e.Y2) < 1e-10) {
        r.Offri(e.X1, e.Y1, e.Z1, d);
        return;
    }
    double fx = 0, fy = 0;
    if (CalcolaProiezionePuntoSegmento(r.PickX, r.PickY, e.X1, e.Y1, e.X2, e.Y2, fx, fy)) {
        r.Offri(fx, fy, QuotaLungo(e, fx, fy), d);
        return;
    }
    // The foot falls outside the segment, so its nearest point is one of the two ends, the second
    // on a tie.
    const double d1 = CalcolaDistanza2D(r.PickX, r.PickY, e.X1, e.Y1);
    const double d2 = CalcolaDistanza2D(r.PickX, r.PickY, e.X2, e.Y2);
    if (d1 < d2)
        r.Offri(e.X1, e.Y1, e.Z1, d);
    else
        r.Offri(e.X2, e.Y2, e.Z2, d);
}

// Of two points the nearer to the pick, the second on a tie.
int PiuVicino(const Ricerca& r, const Intersezioni& i) {
    // Zero also for an empty result, so the callers check Numero before using the index.
    if (i.Numero < 2)
        return 0;
    return CalcolaDistanza2D(r.PickX, r.PickY, i.X[0], i.Y[0]) <
                   CalcolaDistanza2D(r.PickX, r.PickY, i.X[1], i.Y[1])
               ? 0
               : 1;
}

void VicinoArco(Ricerca& r, const Elemento& e) {
    const double d =
        CalcolaDistanzaPuntoArco(r.PickX, r.PickY, e.Cx, e.Cy, e.Inizio, e.Fine, e.Raggio);
    if (r.Trovato && !(d < r.Migliore))
        return;
    Intersezioni i;
    if (e.Origine == OrigineElemento::SegmentoPolilinea) {
        // Along the ray from the centre through the pick, as far as twice the radius.
        const double angolo = CalcolaAngoloDirezione(e.Cx, e.Cy, r.PickX, r.PickY);
        // A ray from the centre meets the circle once, on the side of the pick. With radius 5 it
        // is a segment of length 10, long enough to cross the curve.
        i.Numero = CalcolaIntersezioniSegmentoArco(e.Cx, e.Cy, e.Raggio, e.Inizio, e.Fine, e.Cx,
                                                   e.Cy, e.Cx + 2 * e.Raggio * std::cos(angolo),
                                                   e.Cy + 2 * e.Raggio * std::sin(angolo), i.X[0],
                                                   i.Y[0], i.X[1], i.Y[1]);
        if (i.Numero > 0) {
            const int k = PiuVicino(r, i);
            r.Offri(i.X[k], i.Y[k], QuotaLungo(e, i.X[k], i.Y[k]), d);
        } else if (CalcolaDistanza2D(r.PickX, r.PickY, e.X1, e.Y1) <
                   CalcolaDistanza2D(r.PickX, r.PickY, e.X2, e.Y2)) {
            // The ray misses the part of the circle that the arc covers: the nearer vertex of the
            // chord is offered, with its own elevation.
            r.Offri(e.X1, e.Y1, e.Z1, d);
        } else {
            r.Offri(e.X2, e.Y2, e.Z2, d);
        }
        return;
    }
    // A whole line, not a ray: it can meet the arc on both sides of the centre, and PiuVicino then
    // keeps the point on the side of the pick.
    i.Numero = CalcolaIntersezioniRettaArco(e.Cx, e.Cy, e.Raggio, e.Inizio, e.Fine, e.Cx, e.Cy,
                                            r.PickX, r.PickY, i.X[0], i.Y[0], i.X[1], i.Y[1]);
    if (i.Numero > 0) {
        const int k = PiuVicino(r, i);
        r.Offri(i.X[k], i.Y[k], e.Cz, d);
        return;
    }
    // The line misses the arc, so the choice is between its two ends, worked out from the angles
    // because an arc record does not store them as points.
    const double ix = e.Cx + e.Raggio * std::cos(e.Inizio),
                 iy = e.Cy + e.Raggio * std::sin(e.Inizio);
    const double fx = e.Cx + e.Raggio * std::cos(e.Fine), fy = e.Cy + e.Raggio * std::sin(e.Fine);
    if (CalcolaDistanza2D(r.PickX, r.PickY, ix, iy) < CalcolaDistanza2D(r.PickX, r.PickY, fx, fy))
        r.Offri(ix, iy, e.Cz, d);
    else
        r.Offri(fx, fy, e.Cz, d);
}

void VicinoCerchio(Ricerca& r, const Elemento& e) {
    // A pick on the centre has no direction: the circle offers nothing.
    if (std::abs(r.PickX - e.Cx) < TolleranzaGeometrica &&
        std::abs(r.PickY - e.Cy) < TolleranzaGeometrica)
        return;
    const double d = CalcolaDistanzaPuntoCerchio(r.PickX, r.PickY, e.Cx, e.Cy, e.Raggio);
    if (r.Trovato && !(d < r.Migliore))
        return;
    Intersezioni i;
    // The line through the centre meets the circle at two opposite points; the one nearer to the
    // pick is kept.
    i.Numero = CalcolaIntersezioniRettaCerchio(e.Cx, e.Cy, e.Raggio, e.Cx, e.Cy, r.PickX, r.PickY,
                                               i.X[0], i.Y[0], i.X[1], i.Y[1]);
    if (i.Numero == 0)
        return;
    const int k = PiuVicino(r, i);
    r.Offri(i.X[k], i.Y[k], e.Cz, d);
}

// The ellipse competes with its distance along the ray from the centre and offers the point of
// the arc on the line through the centre and the pick, the nearer of two (the second on a
// tie), so that a pick just inside the curve snaps as well as one just outside.
void VicinoEllisse(Ricerca& r, const Elemento& e) {
    const double d = CalcolaDistanzaPuntoEllisse(e.Cx, e.Cy, e.AsseX, e.AsseY, e.Rapporto, e.Inizio,
                                                 e.Fine, r.PickX, r.PickY);
    if (r.Trovato && !(d < r.Migliore))
        return;
    Intersezioni i;
    // The final false extends the line beyond the two points given. From a pick inside the curve,
    // the stretch to the centre alone would not reach the ellipse.
    i.Numero = CalcolaIntersezioneLineaEllisse(i.X[0], i.Y[0], i.X[1], e.Cx, e.Cy, e.AsseX, e.AsseY,
                                               e.Rapporto, e.Inizio, e.Fine, r.PickX, r.PickY, e.Cx,
                                               e.Cy, i.Y[1], false);
    if (i.Numero == 0)
        return;
    const int k = PiuVicino(r, i);
    r.Offri(i.X[k], i.Y[k], e.Cz, d);
}

// The near point of each shape, in the order of FormaElemento.
constexpr void (*VicinoPerForma[])(Ricerca&, const Elemento&) = {VicinoSegmento, VicinoArco,
                                                                 VicinoCerchio, VicinoEllisse};

// ---- Perpendicular ---------------------------------------------------------------------------

void AvvisoPerpendicolare() {
    ScriviMessaggio(Traduci("Impossibile condurre la perpendicolare"));
}

void Perpendicolare(Ricerca& r, const Elemento& e, double lx, double ly) {
    if (e.Forma == FormaElemento::Segmento) {
        double fx = 0, fy = 0;
        // The foot is taken on the line through the two ends, not limited to the segment, so it
        // can fall on the extension. Its distance from the pick decides whether it wins.
        CalcolaProiezionePuntoRetta(lx, ly, e.X1, e.Y1, e.X2, e.Y2, fx, fy);
        r.OffriPunto(fx, fy, QuotaLungo(e, fx, fy));
        return;
    }
    // The radial line through the centre and the last point (the pick when they coincide).
    double ax = lx, ay = ly;
    // From the centre itself there is no radial direction, so the pick supplies one.
    if (std::abs(lx - e.Cx) < TolleranzaGeometrica && std::abs(ly - e.Cy) < TolleranzaGeometrica)
        ax = r.PickX, ay = r.PickY;
    Intersezioni i;
    if (e.Forma == FormaElemento::Arco)
        i.Numero = CalcolaIntersezioniRettaArco(e.Cx, e.Cy, e.Raggio, e.Inizio, e.Fine, e.Cx, e.Cy,
                                                ax, ay, i.X[0], i.Y[0], i.X[1], i.Y[1]);
    else
        i.Numero = CalcolaIntersezioniRettaCerchio(e.Cx, e.Cy, e.Raggio, e.Cx, e.Cy, ax, ay, i.X[0],
                                                   i.Y[0], i.X[1], i.Y[1]);
    // A line through the centre must cut a full circle twice, while an arc may be cut once or
    // twice, depending on the part of the circle it covers.
    if (i.Numero == 0 || (e.Forma == FormaElemento::Cerchio && i.Numero != 2)) {
        AvvisoPerpendicolare();
        return;
    }
    // A bulged polyline segment lends the elevation of its start vertex.
    const double z = e.Origine == OrigineElemento::SegmentoPolilinea ? e.Z1 : e.Cz;
    // Both the near and the far crossing are valid perpendiculars; they are offered in turn and
    // the one closer to the pick stays.
    for (int k = 0; k < i.Numero; ++k)
        r.OffriPunto(i.X[k], i.Y[k], z);
}

// ---- Interrupt test --------------------------------------------------------------------------

std::function<bool()>& VerificaMovimento() {
    // An empty function means that no custom test is installed, and PuntatoreSpostato then
    // compares pointer positions.
    static std::function<bool()> verifica;
    return verifica;
}

QPoint& PosizioneIniziale() {
    static QPoint posizione;
    return posizione;
}

bool PuntatoreSpostato() {
    if (VerificaMovimento())
        return VerificaMovimento()();
    // A move of a single pixel is enough, as the positions are compared exactly.
    return QCursor::pos() != PosizioneIniziale();
}

// ---- The modes in their search order -----------------------------------------------------------

struct ModoOsnap {
    // The flag that switches the mode on in ModiOsnap; Codice is the marker code that the search
    // reports.
    int Bit;
    int Codice;
    CercatoreOsnap Cerca;
};

// The order has effects: on a tie the earlier mode keeps the point, and CercaPuntoOsnap relies on
// OsnapVicino being last when it leaves the distance as it is after that mode.
constexpr ModoOsnap ModiInOrdine[] = {
    {1, OsnapNodo, CercaOsnapNodo},
    {256, OsnapTesto, CercaOsnapTesto},
    {2, OsnapFine, CercaOsnapFine},
    {4, OsnapMedio, CercaOsnapMedio},
    {8, OsnapCentro, CercaOsnapCentro},
    {16, OsnapIntersezione, CercaOsnapIntersezione},
    {32, OsnapPerpendicolare, CercaOsnapPerpendicolare},
    {128, OsnapVicino, CercaOsnapVicino},
};

bool ModoAttivo(const ModoOsnap& modo, int numeroPunti) {
    if ((StatoCAD.ModiOsnap & modo.Bit) == 0)
        return false;
    // A perpendicular starts from the last point of the command, so with no point given yet the
    // mode is skipped.
    return modo.Codice != OsnapPerpendicolare || numeroPunti > 0;
}

// The marker pen: exclusive-or of the marker colour with the background, two pixels wide.
QPainter& PennaContrassegno() {
    // The painter is returned with its state saved: each caller must end with restore() and then
    // release the canvas.
    QPainter& p = TelaSchermo().Pittore();
    p.save();
    // On the background the two exclusive-ors give the marker colour: background FF0000 and marker
    // 00FF00 make a pen of FFFF00, which over FF0000 shows 00FF00. Drawing again brings the
    // background back.
    QPen penna(ColoreQt(StatoCAD.ColoreMarcatoreOsnap ^ StatoCAD.ColoreSfondo));
    penna.setWidth(2);
    p.setPen(penna);
    p.setBrush(Qt::NoBrush);
    // Smoothed edges would blend with what is below, and a second drawing would not cancel them.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    return p;
}

} // namespace

// ---- Finders
// -------------------------------------------------------------------------------------

bool CercaOsnapNodo(double& x, double& y, double& z, double pickX, double pickY, double apertura,
                    double& migliore) {
    return CercaPuntiDiTipo('P', x, y, z, pickX, pickY, apertura, migliore);
}

bool CercaOsnapTesto(double& x, double& y, double& z, double pickX, double pickY, double apertura,
                     double& migliore) {
    return CercaPuntiDiTipo('T', x, y, z, pickX, pickY, apertura, migliore);
}

bool CercaOsnapFine(double& x, double& y, double& z, double pickX, double pickY, double apertura,
                    double& migliore) {
    Ricerca r(x, y, z, pickX, pickY, apertura, migliore);
    Percorri(r, "LOARF", [&](const Elemento& e) {
        // With the kinds listed, a Curva element here is an arc; its ends are computed from the
        // angles.
        if (e.Origine == OrigineElemento::Curva) {
            r.OffriPunto(e.Cx + e.Raggio * std::cos(e.Inizio), e.Cy + e.Raggio * std::sin(e.Inizio),
                         e.Cz);
            r.OffriPunto(e.Cx + e.Raggio * std::cos(e.Fine), e.Cy + e.Raggio * std::sin(e.Fine),
                         e.Cz);
            return;
        }
        // A bulged segment also comes here: its ends are the stored vertices, with no need to go
        // through the arc.
        r.OffriPunto(e.X1, e.Y1, e.Z1);
        r.OffriPunto(e.X2, e.Y2, e.Z2);
    });
    return r.Trovato;
}

bool CercaOsnapMedio(double& x, double& y, double& z, double pickX, double pickY, double apertura,
                     double& migliore) {
    Ricerca r(x, y, z, pickX, pickY, apertura, migliore);
    Percorri(r, "LOARF", [&](const Elemento& e) {
        if (e.Forma == FormaElemento::Segmento) {
            r.OffriPunto((e.X1 + e.X2) / 2, (e.Y1 + e.Y2) / 2, (e.Z1 + e.Z2) / 2);
            return;
        }
        // The middle of an arc is on the curve, at half the sweep, not on the chord.
        const double angolo = AngoloMedio(e);
        // An arc entity has one elevation, while a bulged segment takes the mean of its two
        // vertices.
        const double quota = e.Origine == OrigineElemento::Curva ? e.Cz : (e.Z1 + e.Z2) / 2;
        r.OffriPunto(e.Cx + e.Raggio * std::cos(angolo), e.Cy + e.Raggio * std::sin(angolo), quota);
    });
    return r.Trovato;
}

bool CercaOsnapCentro(double& x, double& y, double& z, double pickX, double pickY, double apertura,
                      double& migliore) {
    Ricerca r(x, y, z, pickX, pickY, apertura, migliore);
    // The pick has to touch the curve, but what competes is its distance from the centre: of two
    // concentric circles both within the aperture, the first in the list wins. Polylines are
    // listed for their bulged segments.
    Percorri(r, "ACEO", [&](const Elemento& e) {
        if (e.Forma != FormaElemento::Segmento)
            r.OffriPunto(e.Cx, e.Cy, e.Cz);
    });
    return r.Trovato;
}

bool CercaOsnapVicino(double& x, double& y, double& z, double pickX, double pickY, double apertura,
                      double& migliore) {
    Ricerca r(x, y, z, pickX, pickY, apertura, migliore);
    Elementi elementi;
    for (int riga : r.Teste()) {
        if (InterrottoPrimaDi(riga))
            break;
        const InfoEntita& p = *StatoCAD.ListaEntita[riga];
        // Points have no elements, so they are tested here and compete with the curves in the same
        // walk.
        if (Visibile(p) && p.Tipo == 'P' &&
            ControllaSelezionePunto(1, p.X1, p.Y1, pickX, pickY, 0, 0, apertura))
            r.OffriPunto(p.X1, p.Y1, p.Z1);
        // `elementi` is emptied at each call, so nothing from the previous head remains.
        if (ElementiSelezionati(riga, "LOACERF", r, elementi))
            for (const Elemento& e : elementi)
                VicinoPerForma[static_cast<int>(e.Forma)](r, e);
        if (OsnapInterrottoDaMouse())
            break;
    }
    return r.Trovato;
}

bool CercaOsnapIntersezione(double& x, double& y, double& z, double pickX, double pickY,
                            double apertura, double& migliore) {
    Ricerca r(x, y, z, pickX, pickY, apertura, migliore);
    // A copy, because the list is walked by two nested loops and the reference belongs to the
    // shared index.
    const std::vector<int> teste = r.Teste();
    Elementi esterni, interni;
    for (size_t i = 0; i < teste.size(); ++i) {
        if (InterrottoPrimaDi(teste[i]))
            return false;
        // The result can be ignored: for a hidden head or one of another kind the list comes back
        // empty and the loop does nothing.
        ElementiSelezionati(teste[i], TipiIntersezione, r, esterni);
        for (const Elemento& esterno : esterni)
            // Later entities only: a pair is seen once, and never two parts of one entity.
            for (size_t j = i + 1; j < teste.size(); ++j) {
                ElementiSelezionati(teste[j], TipiIntersezione, r, interni);
                for (const Elemento& interno : interni) {
                    const auto routine = TabellaIntersezioni[static_cast<int>(esterno.Forma)]
                                                            [static_cast<int>(interno.Forma)];
                    const Intersezioni punti = routine(esterno, interno);
                    // The pick test applies to the two elements, not to their crossing; of all the
                    // crossings found, the nearest to the pick stays.
                    for (int k = 0; k < punti.Numero; ++k)
                        r.OffriPunto(punti.X[k], punti.Y[k],
                                     QuotaIntersezione(esterno, interno, punti.X[k], punti.Y[k]));
                }
            }
        // Unlike the other finders, an interrupted intersection search returns false whatever it
        // has found, since the pairs not yet examined could hold a nearer crossing.
        if (OsnapInterrottoDaMouse())
            return false;
    }
    return r.Trovato;
}

bool CercaOsnapPerpendicolare(double& x, double& y, double& z, double pickX, double pickY,
                              double apertura, double& migliore) {
    Ricerca r(x, y, z, pickX, pickY, apertura, migliore);
    // X and Y of the last point of the command, from which the perpendicular is drawn; ModoAttivo
    // lets this mode run when there is one.
    const double lx = StatoCAD.PuntiComando[0], ly = StatoCAD.PuntiComando[1];
    Percorri(r, "LOACRF", [&](const Elemento& e) { Perpendicolare(r, e, lx, ly); });
    return r.Trovato;
}

// ---- Searches
// ------------------------------------------------------------------------------------

double CalcolaAperturaOsnap() {
    // The aperture follows the view scale: with ScalaVista 0.5, setting 1 gives 3 drawing units. A
    // setting outside 0 to 2 gives an aperture of zero.
    switch (StatoCAD.AperturaOsnap) {
    case 0:
        return StatoCAD.ScalaVista * 4;
    case 1:
        return StatoCAD.ScalaVista * 6;
    case 2:
        return StatoCAD.ScalaVista * 11;
    default:
        return 0;
    }
}

bool CercaPuntoOsnap(int numeroPunti, double& x, double& y, double& z, double pickX, double pickY) {
    UI().CursoreAttesa(true);
    const double apertura = CalcolaAperturaOsnap();
    // One distance for the whole search, so each mode has to beat the point left by the earlier
    // ones.
    double migliore = NessunCandidato;
    bool trovato = false;
    for (const ModoOsnap& modo : ModiInOrdine) {
        if (!ModoAttivo(modo, numeroPunti))
            continue;
        // A mode that adds nothing still returns true while an earlier point is held. With an end
        // at distance 3, a midpoint at 5 is refused but the answer stays true, and a near point at
        // 1 then replaces the end.
        trovato = modo.Cerca(x, y, z, pickX, pickY, apertura, migliore);
        // A finder that held nothing leaves 0 in the distance, which the next would take for a
        // point that cannot be beaten. After OsnapVicino no other mode follows, so there is
        // nothing to restore.
        if (!trovato && modo.Codice != OsnapVicino)
            migliore = NessunCandidato;
    }
    // The caller gets a usable point in any case: the pick itself at the default elevation.
    if (!trovato) {
        x = pickX;
        y = pickY;
        z = QuotaPredefinitaPunto();
    }
    UI().CursoreAttesa(false);
    return trovato;
}

int CercaContrassegnoOsnap(int numeroPunti, double& x, double& y, double& z, double pickX,
                           double pickY) {
    // Read once, so that the wait cursor is switched off exactly when it was switched on.
    const bool attesa = StatoOsnap.OsnapNonInterrompibile;
    if (attesa)
        UI().CursoreAttesa(true);
    int codice = OsnapNessuno;
    double minimo = DistanzaMarcatore;
    const double apertura = CalcolaAperturaOsnap();
    // Working copies: each mode may write a point worse than the best so far. With a node at 4 and
    // then an end at 6, these change while x, y and z stay on the node.
    double lx = x, ly = y, lz = z;
    bool ultimo = false;
    bool eseguito = false;
    for (const ModoOsnap& modo : ModiInOrdine) {
        // Once the pointer has moved, the remaining modes are skipped.
        if (!ModoAttivo(modo, numeroPunti) || StatoOsnap.OsnapInterrotto)
            continue;
        // Each mode starts again from the large distance, so its own best point is known and can
        // be compared with those of the others.
        double migliore = DistanzaMarcatore;
        ultimo = modo.Cerca(lx, ly, lz, pickX, pickY, apertura, migliore);
        eseguito = true;
        // The return value alone does not prove a find, as the finder starts from a distance that
        // counts as held; the comparison does. On a tie the earlier mode keeps the marker.
        if (ultimo && migliore < minimo) {
            minimo = migliore;
            codice = modo.Codice;
            x = lx, y = ly, z = lz;
        }
    }
    // If modes ran and completed without a find, x, y and z keep what the caller passed; the code
    // OsnapNessuno tells that there is no snap.
    if (!eseguito || !ultimo) {
        x = pickX;
        y = pickY;
        z = QuotaPredefinitaPunto();
    }
    if (attesa)
        UI().CursoreAttesa(false);
    return codice;
}

bool OsnapInterrottoDaMouse() {
    // Such a search does not look at the pointer and leaves the flag as it is.
    if (StatoOsnap.OsnapNonInterrompibile)
        return false;
    // Once set, the flag stays set and the pointer is not checked again, so one movement stops
    // both the current walk and the following modes.
    if (!StatoOsnap.OsnapInterrotto && PuntatoreSpostato())
        StatoOsnap.OsnapInterrotto = true;
    return StatoOsnap.OsnapInterrotto;
}

void ImpostaVerificaMovimentoOsnap(std::function<bool()> verifica) {
    // An empty function brings back the comparison of pointer positions.
    VerificaMovimento() = std::move(verifica);
}

void IniziaRicercaContrassegno() {
    // To be called before a marker search: without it the pointer is compared with an older
    // position and the search stops at the first check.
    PosizioneIniziale() = QCursor::pos();
}

QString NomeContrassegnoOsnap(int tipo) {
    // Indexed by the marker code, so the order of the names must follow the codes.
    static const char* const nomi[] = {"Nodo",         "Fine",           "Medio",    "Centro",
                                       "Intersezione", "Perpendicolare", "Tangente", "Vicino",
                                       "Testo",        "Tratteggio",     "Nessuno"};
    // Keeps the index inside the table; a code out of range gives an empty string.
    if (tipo < 0 || tipo > OsnapNessuno)
        return {};
    return Traduci(QString::fromLatin1(nomi[tipo]));
}

void DisegnaContrassegnoOsnap(int px, int py, int tipo) {
    // Returns before the painter is taken, so there is no state to restore for the codes that have
    // no symbol.
    if (tipo == OsnapTangente || tipo == OsnapTratteggio || tipo < 0 || tipo >= OsnapNessuno)
        return;
    // Half and quarter of the size in whole pixels: 10 gives 5 and 2, and 11 gives the same.
    const int h = StatoCAD.DimensioneMarcatoreOsnap / 2;
    const int q = StatoCAD.DimensioneMarcatoreOsnap / 4;
    QPainter& p = PennaContrassegno();
    const QRect quadrato(px - h, py - h, 2 * h, 2 * h);
    auto diagonali = [&] {
        p.drawLine(px - h, py - h, px + h, py + h);
        p.drawLine(px + h, py - h, px - h, py + h);
    };
    switch (tipo) {
    case OsnapNodo:
        p.drawEllipse(quadrato);
        diagonali();
        break;
    case OsnapFine:
        p.drawPolygon(QPolygon({QPoint(px - h, py - h), QPoint(px + h, py - h),
                                QPoint(px + h, py + h), QPoint(px - h, py + h)}));
        break;
    case OsnapMedio:
        // Pixel rows grow downwards, so py - h is the top and the triangle points up.
        p.drawPolygon(
            QPolygon({QPoint(px, py - h), QPoint(px + h, py + h), QPoint(px - h, py + h)}));
        break;
    case OsnapCentro:
        p.drawEllipse(quadrato);
        break;
    case OsnapIntersezione:
        diagonali();
        break;
    case OsnapPerpendicolare:
        // The two long strokes make a corner at the lower left; the two short ones from the centre
        // close a small square inside it.
        p.drawLine(px - h, py - h, px - h, py + h);
        p.drawLine(px + h, py + h, px - h, py + h);
        p.drawLine(px, py, px, py + h);
        p.drawLine(px, py, px - h, py);
        break;
    case OsnapVicino:
        // The corners are joined top left, top right, bottom left, bottom right, so two sides
        // cross and the outline is an hourglass.
        p.drawPolygon(QPolygon({QPoint(px - h, py - h), QPoint(px + h, py - h),
                                QPoint(px - h, py + h), QPoint(px + h, py + h)}));
        break;
    case OsnapTesto:
        p.drawLine(px - h, py + h, px, py - h);
        p.drawLine(px, py - h, px + h, py + h);
        // The short bar between the two slanted strokes completes a capital A.
        p.drawLine(px - q, py + q, px + q, py + q);
        break;
    default:
        break;
    }
    // Matches the save() in PennaContrassegno; without it the exclusive-or pen would stay on for
    // later drawing.
    p.restore();
    TelaSchermo().Rilascia();
}

void DisegnaMirinoPuntatore(int px, int py) {
    const int h = StatoCAD.DimensioneMarcatoreOsnap / 2;
    const int q = StatoCAD.DimensioneMarcatoreOsnap / 4;
    // The same exclusive-or pen as the markers: a second call at the same position with the same
    // size and colours takes the crosshair away.
    QPainter& p = PennaContrassegno();
    p.drawRect(QRect(px - q, py - q, 2 * q, 2 * q));
    p.drawLine(px, py - h, px, py + h);
    p.drawLine(px - h, py, px + h, py);
    p.restore();
    TelaSchermo().Rilascia();
}
