/*
 * Builds, measures and draws lines ('L'), polylines ('O'), areas ('R') and faces ('F') kept as
 * records in the drawing list. A line is one record; the others are a head of role 'E' followed
 * directly by continuation records of role 'C' and the same type, so the head must be added first
 * and nothing may come between. Extents, pieces and drawers walk forward from the head along that
 * run. An area's inner borders live apart, in a list owned by its head. Registration at the end
 * ties each type to its drawer, extents and answers.
 */
#include "cad/kinds/CADFunzioniLinea.h"

#include "cad/kinds/CADControlloTipi.h"
#include "cad/kinds/CADEvidenzia.h"
#include "cad/kinds/CADFunzioniCerchio.h"
#include "cad/kinds/CADModificaLinea.h"
#include "cad/kinds/CADModificaPolilinea.h"
#include "cad/kinds/CADPolilineaArrotondata.h"
#include "cad/kinds/CADTratteggio.h"
#include "foundation/CADColori.h"
#include "foundation/CADGeometria.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADIncroci.h"
#include "foundation/CADRigenera.h"
#include "foundation/CADRisposteTipo.h"
#include "foundation/CADTela.h"
#include "foundation/CADTipoLinea.h"
#include "foundation/CADUndo.h"
#include "foundation/Costanti.h"

#include <algorithm>
#include <cmath>

namespace {

// Steps along an arc; the loop includes both ends, so 17 points are measured.
constexpr int PuntiSuArco = 16;

// A bare record with a handle of its own and no attributes: the polyline vertex copies by hand the
// ones it needs.
std::unique_ptr<InfoEntita> NuovoRecord(char ruolo, char tipo) {
    auto record = std::make_unique<InfoEntita>();
    record->Ruolo = ruolo;
    record->Tipo = tipo;
    record->Handle = CreaHandle(0);
    return record;
}

// A side takes its colour, status, group and operation; its layer is its head's.
AttributiEntita AttributiLato(const AttributiEntita& a) {
    // Fields not named here keep their defaults. The command code and line type are among them, so
    // callers log with the full attributes and set the side's line type themselves.
    return {
        .Colore = a.Colore, .Stato = a.Stato, .Gruppo = a.Gruppo, .IdOperazione = a.IdOperazione};
}

// The list takes ownership, and the row returned is the new last one. Records are held by pointer,
// so a reference to a record stays good when the list grows.
int Accoda(std::unique_ptr<InfoEntita> record) {
    StatoCAD.ListaEntita.push_back(std::move(record));
    return static_cast<int>(StatoCAD.ListaEntita.size()) - 1;
}

// The head of a multi-record entity; its continuation records follow as they are added. A
// temporary head (negative mark) is not counted.
void AccodaTesta(std::unique_ptr<InfoEntita> testa) {
    // The mark must be read before the move, which leaves `testa` empty. A temporary head still
    // becomes the last head created.
    const bool contata = testa->MarcaSelezione >= 0;
    StatoCAD.UltimaTestaCreata = Accoda(std::move(testa));
    if (contata)
        ++StatoCAD.ContatoreEntita;
}

// Operation id 0 means that nothing is logged.
void RegistraSeRichiesto(int idOperazione, int codiceComando) {
    if (idOperazione != 0)
        RegistraOperazioneAnnulla(idOperazione, codiceComando, 0, false, false);
}

// Widens the box in X and Y and leaves the elevation alone. It can't start a box, so a vertex must
// have set or widened the extents first.
void EstendiEstensionePiano(double x, double y) {
    StatoCAD.EstensioneMinX = std::min(StatoCAD.EstensioneMinX, x);
    StatoCAD.EstensioneMaxX = std::max(StatoCAD.EstensioneMaxX, x);
    StatoCAD.EstensioneMinY = std::min(StatoCAD.EstensioneMinY, y);
    StatoCAD.EstensioneMaxY = std::max(StatoCAD.EstensioneMaxY, y);
}

void EstendiConArco(const InfoEntita& da, const InfoEntita& a) {
    double cx = 0, cy = 0, raggio = 0, inizio = 0, fine = 0;
    CalcolaArcoDaBulge(da.X1, da.Y1, a.X1, a.Y1, da.Misura, cx, cy, raggio, inizio, fine);
    double ampiezza = fine - inizio;
    // An arc that passes angle 0 ends below its start: from 3*pi/2 to pi/2 the difference is -pi,
    // and one turn more gives the true span, pi.
    if (ampiezza < 0)
        ampiezza += DuePi;
    for (int k = 0; k <= PuntiSuArco; ++k) {
        const double angolo = inizio + ampiezza * k / PuntiSuArco;
        EstendiEstensionePiano(cx + raggio * std::cos(angolo), cy + raggio * std::sin(angolo));
    }
}

} // namespace

// A line is complete in one record, so it goes through AccodaEntita with its extents function and
// undo data. Heads of several records are only appended and counted, since their geometry is still
// to come.
void CreaEntitaLinea(double x1, double y1, double z1, double x2, double y2, double z2,
                     const AttributiEntita& attributi) {
    const AttributiEntita& a = attributi;
    auto linea = NuovoRecordConAttributi('E', 'L', a);
    linea->TipoLinea = a.TipoLinea;
    linea->X1 = x1;
    linea->Y1 = y1;
    linea->Z1 = z1;
    linea->X2 = x2;
    linea->Y2 = y2;
    linea->Z2 = z2;
    AccodaEntita(std::move(linea), AggiornaEstensioneLinea, a.CodiceComando, a.IdOperazione);
}

// Some fields carry other things than their names say: Angolo2 holds the fill colour, and for
// areas and faces the drawer reads Fattore as the line type of the border. Neither extents nor
// undo are touched here; the sides log themselves as they are added.
void CreaTestaEntita(char tipo, int coloreRiempimento, int fattore, double misura, double angolo,
                     double x, double y, const AttributiEntita& attributi) {
    const AttributiEntita& a = attributi;
    auto testa = NuovoRecordConAttributi('E', tipo, a);
    testa->Angolo2 = coloreRiempimento;
    testa->Fattore = fattore;
    testa->TipoLinea = a.TipoLinea;
    testa->Misura = misura;
    testa->Angolo1 = angolo;
    testa->X1 = x;
    testa->Y1 = y;
    AccodaTesta(std::move(testa));
}

// Call it after the head and before any other entity is added, since a side belongs to the head it
// follows in the list. The append comes before the logging, so the side is already in the list
// when the operation is recorded. The row returned is the side's own.
int AggiungiLatoEntita(char tipo, double x1, double y1, double z1, double x2, double y2, double z2,
                       const AttributiEntita& attributi) {
    const AttributiEntita& a = attributi;
    auto lato = NuovoRecordConAttributi('C', tipo, AttributiLato(a));
    lato->TipoLinea = TipoLineaDaLayer;
    lato->X1 = x1;
    lato->Y1 = y1;
    lato->Z1 = z1;
    lato->X2 = x2;
    lato->Y2 = y2;
    lato->Z2 = z2;
    const int riga = Accoda(std::move(lato));
    RegistraSeRichiesto(a.IdOperazione, a.CodiceComando);
    return riga;
}

// Starts an inner border of the area at `rigaArea`. The list is made for the first border and
// shared by later ones, each opened by its own 'E' record. These records never enter the drawing
// list, so they are not counted as entities and take no row there.
void CreaBordoInterno(int fattore, int rigaArea, const AttributiEntita& attributi) {
    const AttributiEntita& a = attributi;
    InfoEntita& area = *StatoCAD.ListaEntita[rigaArea];
    if (!area.BordiInterni)
        area.BordiInterni = std::make_unique<ListaInfoEntita>();
    auto bordo = NuovoRecordConAttributi('E', 'I', a);
    bordo->Fattore = fattore;
    bordo->TipoLinea = a.TipoLinea;
    area.BordiInterni->push_back(std::move(bordo));
}

// Needs a border begun by CreaBordoInterno: before that the area has no list to dereference. The
// result is an index in the area's inner list, not a row of the drawing list, and nothing is
// logged for undo here.
int AggiungiLatoBordoInterno(double x1, double y1, double z1, double x2, double y2, double z2,
                             int rigaArea, const AttributiEntita& attributi) {
    const AttributiEntita& a = attributi;
    ListaInfoEntita& bordi = *StatoCAD.ListaEntita[rigaArea]->BordiInterni;
    auto lato = NuovoRecordConAttributi('C', 'I', AttributiLato(a));
    lato->TipoLinea = TipoLineaDaLayer;
    lato->X1 = x1;
    lato->Y1 = y1;
    lato->Z1 = z1;
    lato->X2 = x2;
    lato->Y2 = y2;
    lato->Z2 = z2;
    bordi.push_back(std::move(lato));
    return static_cast<int>(bordi.size()) - 1;
}

void CreaTestaPolilinea(const AttributiEntita& attributi) {
    // The first vertex gives the head its layer, line type and colour.
    auto testa = NuovoRecordConAttributi('E', 'O', attributi);
    testa->TipoLinea = TipoLineaDaLayer;
    testa->Colore = ColoreDaLayer;
    AccodaTesta(std::move(testa));
}

// `riga` must be the row the new vertex gets, directly after the head or the previous vertex. The
// vertex is appended first because the loop below then writes to that row.
void AggiungiVerticePolilinea(double x, double y, double z, double bulge, int riga,
                              const AttributiEntita& attributi) {
    const AttributiEntita& a = attributi;
    auto vertice = NuovoRecord('C', 'O');
    vertice->X1 = x;
    vertice->Y1 = y;
    vertice->Z1 = z;
    // The bulge belongs to the segment that starts at this vertex, not to the one that arrives.
    vertice->Misura = bulge;
    vertice->Nascosto = a.Nascosto;
    vertice->MarcaSelezione = a.Marca;
    vertice->Stato = a.Stato;
    vertice->Gruppo = a.Gruppo;
    vertice->Operazione = a.IdOperazione;
    Accoda(std::move(vertice));
    // The first vertex gives the head its layer, line type and colour.
    for (int r : {riga - 1, riga}) {
        // Layer, line type and colour also go to the record before. With the head at row 10, the
        // vertex at 11 writes 10 and 11, and the vertex at 12 writes 11 and 12. As a segment is
        // drawn with its start vertex's attributes, those given with a vertex style the segment
        // that ends there.
        InfoEntita& record = *StatoCAD.ListaEntita[r];
        record.Layer = a.Layer;
        record.TipoLinea = a.TipoLinea;
        record.Colore = a.Colore;
    }
    RegistraSeRichiesto(a.IdOperazione, a.CodiceComando);
}

// On the head Misura is the closed flag, while on a vertex it is the bulge. The comparison is
// exact, so ends that differ by a rounding error count as open. No segment is added: the drawer
// stops at the last vertex, which must therefore repeat the first for the outline to meet.
void ImpostaChiusuraPolilinea(int rigaTesta, double x1, double y1, double z1, double x2, double y2,
                              double z2) {
    const bool chiusa = x1 == x2 && y1 == y2 && z1 == z2;
    StatoCAD.ListaEntita[rigaTesta]->Misura = chiusa ? 1.0 : 0.0;
}

void AggiornaEstensioneLinea(int riga, int contatore, const ListaInfoEntita& lista) {
    const InfoEntita& linea = *lista[riga];
    // Count 1 starts the box afresh from the first end; the second end always widens it.
    if (contatore == 1)
        ImpostaEstensione(linea.X1, linea.Y1, linea.Z1);
    else
        EstendiEstensione(linea.X1, linea.Y1, linea.Z1);
    EstendiEstensione(linea.X2, linea.Y2, linea.Z2);
}

// Returns the last row of the entity, or the head's own row with the extents unchanged when no
// continuation follows. Only the first point of each record is read, so the box fits an outline
// whose sides each start where another ends.
int AggiornaEstensionePolilinea(int rigaTesta, int contatore, char tipo,
                                const ListaInfoEntita& lista) {
    int ultima = rigaTesta;
    for (size_t r = rigaTesta + 1; r < lista.size(); ++r) {
        const InfoEntita& record = *lista[r];
        if (record.Ruolo != 'C' || record.Tipo != tipo)
            break;
        // `ultima` still at the head means that no vertex has been taken yet, so only the first
        // one can start the box.
        if (ultima == rigaTesta && contatore == 1)
            ImpostaEstensione(record.X1, record.Y1, record.Z1);
        else
            EstendiEstensione(record.X1, record.Y1, record.Z1);
        // Faces have no arcs; elsewhere the segment is an arc when its start has a bulge.
        if (ultima != rigaTesta && tipo != 'F' &&
            std::abs(lista[ultima]->Misura) > TolleranzaGeometrica)
            EstendiConArco(*lista[ultima], record);
        // Moved on only after the arc test, which needs the previous vertex as the start of the
        // segment.
        ultima = static_cast<int>(r);
    }
    return ultima;
}

// Gives the polyline as separate straight and arc pieces in vertex order. A head with fewer than
// two vertices gives an empty list, unless it is rounded, when the pieces join the points of the
// computed curve.
std::vector<PezzoPolilinea> PezziPolilinea(int riga, char tipo, const ListaInfoEntita& lista) {
    std::vector<PezzoPolilinea> pezzi;
    if (std::lround(lista[riga]->Fattore) != 0) {
        std::vector<PuntoXYZ> punti;
        CalcolaPolilineaArrotondata(riga, lista, punti);
        // Starting from 1 pairs each point with the one before it, so n points give n - 1 pieces
        // and an empty curve gives none.
        for (size_t i = 1; i < punti.size(); ++i)
            pezzi.push_back({punti[i - 1].X, punti[i - 1].Y, punti[i].X, punti[i].Y});
        return pezzi;
    }
    const int righe = static_cast<int>(lista.size());
    // Both v and v + 1 must be continuations of this type. With vertices at rows 11, 12 and 13 the
    // pieces are 11-12 and 12-13, and the walk ends there.
    for (int v = riga + 1;
         v + 1 < righe && lista[v + 1]->Ruolo == 'C' && lista[v + 1]->Tipo == tipo &&
         lista[v]->Ruolo == 'C' && lista[v]->Tipo == tipo;
         ++v) {
        const InfoEntita& da = *lista[v];
        const InfoEntita& a = *lista[v + 1];
        PezzoPolilinea pezzo{da.X1, da.Y1, a.X1, a.Y1};
        if (std::abs(da.Misura) >= TolleranzaGeometrica) {
            pezzo.Arco = true;
            CalcolaArcoDaBulge(da.X1, da.Y1, a.X1, a.Y1, da.Misura, pezzo.Cx, pezzo.Cy,
                               pezzo.Raggio, pezzo.Inizio, pezzo.Fine);
            // Keeps the end angle from lying below the start, so the piece can be walked upwards:
            // 3*pi/2 to pi/2 becomes 3*pi/2 to 5*pi/2.
            if (pezzo.Fine < pezzo.Inizio)
                pezzo.Fine += DuePi;
        }
        pezzi.push_back(pezzo);
    }
    return pezzi;
}

// ---- Drawers and registration ------------------------------------------------------------

namespace {

// Lines: one segment with the entity's line type, the handle kept in the display list.
int DisegnaLinea(Tela& tela, int riga) {
    const InfoEntita& linea = *StatoCAD.ListaEntita[riga];
    const int layer = static_cast<int>(linea.Layer);
    DisegnaLineaTipo(PennaCopia, CalcolaTipoLineaEffettivo(linea.TipoLinea, layer), layer, linea.X1,
                     linea.Y1, linea.X2, linea.Y2, static_cast<qint32>(linea.Handle), tela);
    return riga;
}

// A line records segments along itself: their box is the ends', widened by what a pattern's
// points may stray from it.
bool RiquadroLinea(int riga, double& minX, double& minY, double& maxX, double& maxY) {
    const InfoEntita& linea = *StatoCAD.ListaEntita[riga];
    const int layer = static_cast<int>(linea.Layer);
    // One sum serves two purposes: a NaN or infinity in any coordinate makes it not finite, and
    // otherwise it measures the size of the numbers for the margin.
    const double grandezza =
        std::abs(linea.X1) + std::abs(linea.Y1) + std::abs(linea.X2) + std::abs(linea.Y2);
    // On false the four outputs are not written, so the caller must not read them.
    if (!std::isfinite(grandezza) ||
        !SegmentiSullaLinea(CalcolaTipoLineaEffettivo(linea.TipoLinea, layer), layer))
        return false;
    // Rounding errors grow with the coordinates, so the margin does too: ends near (1e6, 1e6) sum
    // to about 4e6 and add 4e-8 to the fixed tolerance.
    const double margine = TolleranzaGeometrica + grandezza * 1e-14;
    minX = std::min(linea.X1, linea.X2) - margine, maxX = std::max(linea.X1, linea.X2) + margine;
    minY = std::min(linea.Y1, linea.Y2) - margine, maxY = std::max(linea.Y1, linea.Y2) + margine;
    return true;
}

int EstensioneLinea(int riga, int contatore) {
    AggiornaEstensioneLinea(riga, contatore, StatoCAD.ListaEntita);
    return riga;
}

// A bulged polyline segment: the arc from its start vertex to the next one, drawn
// counter-clockwise from whichever end the bulge's sign makes the start.
void DisegnaSegmentoArco(Tela& tela, const InfoEntita& da, const InfoEntita& a, int tipoLinea,
                         int layer) {
    double cx = 0, cy = 0, raggio = 0, inizio = 0, fine = 0;
    CalcolaArcoDaBulge(da.X1, da.Y1, a.X1, a.Y1, da.Misura, cx, cy, raggio, inizio, fine);
    // The arc drawer only goes counter-clockwise, so a negative bulge swaps the ends. With bulge
    // -1 from (0, 0) to (2, 0) the arc is drawn from (2, 0) over (1, 1) to (0, 0).
    const InfoEntita& primo = da.Misura > 0 ? da : a;
    const InfoEntita& ultimo = da.Misura > 0 ? a : da;
    // Equal radii and no rotation make the elliptical drawer trace a circle. It takes the arc's
    // ends as points, so of the computed values only centre and radius are passed on.
    DisegnaArcoCanvas(PennaCopia, tipoLinea, layer, cx, cy, da.Z1, raggio, raggio, 0, primo.X1,
                      primo.Y1, ultimo.X1, ultimo.Y1, static_cast<int>(da.Colore), &tela);
}

// A rounded polyline: its smooth curve in the head's colour, layer and line type, the
// pattern running on along it.
void DisegnaPolilineaArrotondata(Tela& tela, int riga) {
    const InfoEntita& testa = *StatoCAD.ListaEntita[riga];
    std::vector<PuntoXYZ> punti;
    CalcolaPolilineaArrotondata(riga, StatoCAD.ListaEntita, punti);
    const int layer = static_cast<int>(testa.Layer);
    // The colour is set before the points are drawn, and once is enough because the whole curve
    // has the head's.
    ImpostaColoreDisegno(static_cast<int>(testa.Colore), layer);
    DisegnaListaPuntiTipoLinea(punti, PennaCopia, CalcolaTipoLineaEffettivo(testa.TipoLinea, layer),
                               layer, tela);
}

// Polylines: each pair of consecutive vertices is one segment in the first vertex's colour,
// layer and line type; a bulged one is the arc of its bulge. Rounded polylines are drawn as
// their curve.
int DisegnaPolilinea(Tela& tela, int riga) {
    const ListaInfoEntita& lista = StatoCAD.ListaEntita;
    const int ultima = UltimaContinuazione(riga);
    if (std::lround(lista[riga]->Fattore) == 1) {
        DisegnaPolilineaArrotondata(tela, riga);
        return ultima;
    }
    // The last vertex starts no segment, so the loop stops before it: with the head at 10 and
    // vertices 11 to 14 it draws 11-12, 12-13 and 13-14.
    for (int v = riga + 1; v < ultima; ++v) {
        const InfoEntita& da = *lista[v];
        const InfoEntita& a = *lista[v + 1];
        const int layer = static_cast<int>(da.Layer);
        const int tipoLinea = CalcolaTipoLineaEffettivo(da.TipoLinea, layer);
        // Set again for every segment, since neighbouring vertices may differ in colour and layer.
        ImpostaColoreDisegno(static_cast<int>(da.Colore), layer);
        if (std::abs(da.Misura) >= TolleranzaGeometrica) {
            DisegnaSegmentoArco(tela, da, a, tipoLinea, layer);
            continue;
        }
        // The handle is the head's, not the vertex's, so the straight segments all carry the
        // handle of the polyline as a whole.
        DisegnaLineaTipo(PennaCopia, tipoLinea, layer, da.X1, da.Y1, a.X1, a.Y1,
                         static_cast<qint32>(lista[riga]->Handle), tela);
    }
    return ultima;
}

// The type is read from the head, which lets one adapter serve polylines, areas and faces.
int EstensionePolilinea(int riga, int contatore) {
    return AggiornaEstensionePolilinea(riga, contatore, StatoCAD.ListaEntita[riga]->Tipo,
                                       StatoCAD.ListaEntita);
}

// Areas and 3D faces: the fill, then the outline in the border line type; sides of an area
// keep their own colour, those of a face take the head's.
int DisegnaContorno(Tela& tela, int riga) {
    const ListaInfoEntita& lista = StatoCAD.ListaEntita;
    const InfoEntita& testa = *lista[riga];
    // The fill comes first so that the outline is drawn over it.
    DisegnaRiempimentoArea(tela, riga);
    const int ultima = UltimaContinuazione(riga);
    const int layer = static_cast<int>(testa.Layer);
    // Fattore is a floating-point field, so it is rounded back to the whole line type code it was
    // given as.
    const int tipoLinea =
        CalcolaTipoLineaEffettivo(static_cast<qint64>(std::lround(testa.Fattore)), layer);
    // Sides are drawn on the head's layer and under the head's handle, for they were created
    // without a layer of their own. Their stored line type plays no part here either.
    auto disegnaLato = [&](const InfoEntita& lato) {
        const qint64 colore = testa.Tipo == 'R' ? lato.Colore : testa.Colore;
        ImpostaColoreDisegno(static_cast<int>(colore), layer);
        DisegnaLineaTipo(PennaCopia, tipoLinea, layer, lato.X1, lato.Y1, lato.X2, lato.Y2,
                         static_cast<qint32>(testa.Handle), tela);
    };
    for (int lato = riga + 1; lato <= ultima; ++lato)
        disegnaLato(*lista[lato]);
    // Inner borders are drawn for areas alone, and not while the head's mark is positive. The
    // pointer is tested before the size; a list of one record holds just a border's head and no
    // side. In the loop the heads are passed over, as they have no segment to draw.
    if (testa.Tipo == 'R' && testa.MarcaSelezione <= 0 && testa.BordiInterni &&
        testa.BordiInterni->size() > 1)
        for (const auto& bordo : *testa.BordiInterni)
            if (bordo->Ruolo == 'C')
                disegnaLato(*bordo);
    return ultima;
}

void EvidenziaLinea(Tela& tela, int riga) {
    const InfoEntita& e = *StatoCAD.ListaEntita[riga];
    EvidenziaEntitaLinea(tela, static_cast<int>(e.Layer), e.X1, e.Y1, e.X2, e.Y2, e.Handle, true);
}

void EvidenziaPolilinea(Tela& tela, int riga) {
    EvidenziaEntitaPolilinea(tela, riga, StatoCAD.ListaEntita[riga]->MarcaSelezione, true);
}

void EvidenziaContorno(Tela& tela, int riga) {
    EvidenziaEntitaComposta(tela, riga, StatoCAD.ListaEntita[riga]->MarcaSelezione, true);
}

// `risposte` is a copy, so filling in the highlight, check and listed fields leaves the caller's
// object as it was. These three replace whatever the prepared answers held for them.
void Registra(char tipo, DisegnatoreTipo disegna, EstensioneTipo estensione, RisposteTipo risposte,
              void (*evidenzia)(Tela& tela, int riga),
              int (*controlla)(ControlloDisegno& c, int testa), const CampiElencoRecord& elenco) {
    RegistraTipoEntita(tipo, disegna, estensione);
    risposte.Evidenzia = evidenzia;
    risposte.Controlla = controlla;
    risposte.Elenco = elenco;
    RegistraRisposteTipo(tipo, risposte);
}

} // namespace

void RegistraTipiLinea() {
    // Lines and polylines record segments and arcs' chords, nothing else.
    RisposteTipo linea = RisposteLinea();
    // Only lines offer a box computed ahead of drawing. Polylines may hold arcs and curves that go
    // beyond their vertices, so the box of the ends would not do for them.
    linea.RiquadroSegmenti = RiquadroLinea;
    linea.Parallelo = DisegnoInParallelo::Insieme;
    RisposteTipo polilinea = RispostePolilinea();
    polilinea.Parallelo = DisegnoInParallelo::Insieme;
    Registra('L', DisegnaLinea, EstensioneLinea, linea, EvidenziaLinea, ControllaLinea,
             CampiDuePunti);
    // Areas and faces are filled through the hatch, which talks to the user: not on bands.
    Registra('O', DisegnaPolilinea, EstensionePolilinea, polilinea, EvidenziaPolilinea,
             ControllaPolilinea, CampiUnPunto);
    // Areas and faces share drawer, extents, highlight and check, which tell them apart by the
    // head's type where it matters; the flag given to RisposteContorno is what differs here. Their
    // sides list two points each, a polyline vertex only one.
    Registra('R', DisegnaContorno, EstensionePolilinea, RisposteContorno(true), EvidenziaContorno,
             ControllaContorno, CampiDuePunti);
    Registra('F', DisegnaContorno, EstensionePolilinea, RisposteContorno(false), EvidenziaContorno,
             ControllaContorno, CampiDuePunti);
}
