// The step handlers shared by LINEA, POLILINEA, AREA and FACCIA 3D.
#include "cad/create/CADComandiLinea.h"

#include "cad/input/CADInputPunti.h"
#include "cad/input/CADOrto.h"
#include "cad/kinds/CADFunzioniCerchio.h"
#include "cad/kinds/CADFunzioniLinea.h"
#include "cad/kinds/CADTratteggio.h"
#include "foundation/CADAnnulla.h"
#include "foundation/CADColori.h"
#include "foundation/CADFunzioni.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADIncroci.h"
#include "foundation/CADRigenera.h"
#include "foundation/CADTela.h"
#include "foundation/CADTipoLinea.h"
#include "foundation/CADUcs.h"
#include "foundation/Costanti.h"
#include "platform/Interfaccia.h"
#include "platform/Traduzione.h"

#include <cmath>

namespace {

// Command codes as found in StatoComando.Comando. The handlers are shared, so they branch on these
// wherever the four commands differ.
constexpr int Linea = 1;
constexpr int Polilinea = 3;
constexpr int Area = 11;
constexpr int Faccia = 16;
constexpr int Pieno = -2;
// How the next polyline segment is made. ModoDirezione waits for a click that gives a direction
// and then turns into ModoArco.
constexpr int ModoRetto = 0;
constexpr int ModoArco = 1;
constexpr int ModoDirezione = 2;

// Areas and faces are left out, so their pointer stays free even with the ortho setting on.
bool ConOrto() {
    const int c = StatoComando.Comando;
    return StatoCAD.ModalitaOrto && (c == Linea || c == Polilinea);
}

// The rubber band P1-P2, drawn as the cancellation erases it: exclusive-or, so a second
// drawing takes it away.
void ElasticoLinea() {
    const PuntoComando3D p1 = LeggiSlot(1), p2 = LeggiSlot(2);
    const int c = StatoComando.Comando;
    // Colour and line type are chosen again at each call: exclusive-or removes the band only when
    // the second drawing uses the same values as the first.
    ImpostaColoreDisegno(StatoCAD.ColoreCorrente, StatoCAD.LayerCorrente);
    DisegnaLineaTipo(PennaXor, (c == Area || c == Faccia) ? TipoLineaComando() : Pieno,
                     StatoCAD.LayerCorrente, p1.X, p1.Y, p2.X, p2.Y, 0, TelaSchermo());
    MostraDisegno();
}

// The tangent arc from P1 along the direction to P2.
void DisegnaArcoTangente(int modoPenna, int tipoLinea, const PuntoComando3D& da,
                         const PuntoComando3D& a, double direzione) {
    double bulge = 0, cx = 0, cy = 0, raggio = 0, fine = 0;
    CalcolaArcoTangente(bulge, cx, cy, direzione, da.X, da.Y, a.X, a.Y, raggio, fine);
    // A bulge of 0 is a straight segment, which has no centre or radius to draw with.
    if (bulge == 0) {
        DisegnaLineaTipo(modoPenna, tipoLinea, StatoCAD.LayerCorrente, da.X, da.Y, a.X, a.Y, 0,
                         TelaSchermo());
        return;
    }
    // Counter-clockwise from the start for a positive bulge, from the end otherwise.
    const PuntoComando3D& inizio = bulge > 0 ? da : a;
    // An arc from (0,0) to (10,10) with a negative bulge is therefore drawn from (10,10) to (0,0):
    // the same curve, with its ends swapped.
    const PuntoComando3D& termine = bulge > 0 ? a : da;
    DisegnaArcoCanvas(modoPenna, tipoLinea, StatoCAD.LayerCorrente, cx, cy, 0, raggio, raggio, 0,
                      inizio.X, inizio.Y, termine.X, termine.Y, StatoCAD.ColoreCorrente,
                      &TelaSchermo());
}

// The direction the next arc leaves with, from the last segment when none is set yet.
void DirezioneIniziale() {
    if (StatoComando.DirezioneArco != -1.0)
        return;
    const PuntoComando3D p1 = LeggiSlot(1);
    const ListaInfoEntita& lista = StatoCAD.ListaEntita;
    const int ultimo = static_cast<int>(lista.size()) - 1;
    const int testa = StatoCAD.UltimaTestaCreata;
    // The record before the last one must lie after the head to be a vertex. With the head at row
    // 10 and vertices at 11 and 12, 11 > 10 holds and the direction runs from vertex 11 to slot 1.
    // With a single vertex at 11 the test is 10 > 10, so the direction is taken from the point to
    // itself.
    if (ultimo - 1 > testa && ultimo >= 1)
        StatoComando.DirezioneArco =
            CalcolaAngoloDirezione(lista[ultimo - 1]->X1, lista[ultimo - 1]->Y1, p1.X, p1.Y);
    else
        StatoComando.DirezioneArco = CalcolaAngoloDirezione(p1.X, p1.Y, p1.X, p1.Y);
}

// Depends on slots 1 and 2 and on DirezioneArco: none of them may change between the drawing of
// the arc and its erasing.
void ElasticoArco() {
    ImpostaColoreDisegno(StatoCAD.ColoreCorrente, StatoCAD.LayerCorrente);
    DisegnaArcoTangente(PennaXor, Pieno, LeggiSlot(1), LeggiSlot(2), StatoComando.DirezioneArco);
    MostraDisegno();
}

// Must run before the slots, the segment mode or the arc direction change. AnteprimaDisegnata is
// left as it was: AccettaPunto sets it afterwards and ChiudiPolilinea clears it.
void CancellaAnteprime() {
    if (StatoComando.AnteprimaDisegnata)
        ElasticoLinea();
    if (StatoComando.ModoSegmento == ModoArco && StatoComando.AnteprimaPolilinea)
        ElasticoArco();
    StatoComando.AnteprimaPolilinea = false;
}

// The options apart by a blank: the line keeps its 76 characters.
QString RigaOpzioni() {
    return QStringLiteral("  ") + Traduci("oppure digitare:  \"A\"=Arco(Auto) \"AD\"=Direzione "
                                          "arco \"L\"=Linea \"CH\"=Chiude");
}

// An arc is drawn from the current DirezioneArco, so this has to come before SegmentoPolilinea,
// which replaces it with the direction at the end of the segment.
void DisegnaSegmento(const PuntoComando3D& da, const PuntoComando3D& a, bool arco) {
    ImpostaColoreDisegno(StatoCAD.ColoreCorrente, StatoCAD.LayerCorrente);
    DisegnaDefinitivo([&] {
        if (arco)
            DisegnaArcoTangente(PennaCopia, TipoLineaComando(), da, a, StatoComando.DirezioneArco);
        else
            DisegnaLineaTipo(PennaCopia, TipoLineaComando(), StatoCAD.LayerCorrente, da.X, da.Y,
                             a.X, a.Y, 0, TelaSchermo());
    });
}

void AggiungiVertice(const PuntoComando3D& p) {
    AggiungiVerticePolilinea(p.X, p.Y, p.Z, 0, static_cast<int>(StatoCAD.ListaEntita.size()),
                             {.Layer = StatoCAD.LayerCorrente,
                              .TipoLinea = StatoCAD.TipoLineaCorrente,
                              .Colore = StatoCAD.ColoreCorrente,
                              .CodiceComando = Polilinea,
                              .IdOperazione = StatoCAD.IdOperazioneAnnulla});
}

// A polyline segment to p: straight, or the tangent arc whose bulge goes on the vertex it
// leaves from.
void SegmentoPolilinea(const PuntoComando3D& da, const PuntoComando3D& p) {
    if (StatoComando.ModoSegmento == ModoArco) {
        double bulge = 0, cx = 0, cy = 0, raggio = 0, fine = 0;
        CalcolaArcoTangente(bulge, cx, cy, StatoComando.DirezioneArco, da.X, da.Y, p.X, p.Y, raggio,
                            fine);
        // The last record is still the vertex the arc leaves from. Once AggiungiVertice has run,
        // back() would be the new vertex and the bulge would land on the wrong segment.
        StatoCAD.ListaEntita.back()->Misura = bulge;
        // The direction at the end of this arc is the one the next arc leaves with, which keeps a
        // chain of arcs tangent.
        StatoComando.DirezioneArco = fine;
    } else {
        // A straight segment records its direction as well, so an arc that follows it starts
        // tangent to it.
        StatoComando.DirezioneArco = CalcolaAngoloDirezione(da.X, da.Y, p.X, p.Y);
    }
    AggiungiVertice(p);
}

// Makes the record that the later points are attached to. A polyline gets its head and first
// vertex at once; areas and faces get the head alone, because their records are sides and a side
// needs two points. A line creates nothing here, as its segments are separate entities.
void CreaTesta(const PuntoComando3D& p) {
    const int c = StatoComando.Comando;
    const int id = StatoCAD.IdOperazioneAnnulla;
    if (c == Polilinea) {
        CreaTestaPolilinea({.IdOperazione = id});
        AggiungiVertice(p);
    } else if (c == Area || c == Faccia) {
        CreaTestaEntita(c == Area ? 'R' : 'F', StatoCAD.ColoreCorrente, StatoCAD.TipoLineaCorrente,
                        StatoCAD.ScalaTratteggio, TrasformaAngoloRadiantiUcs(UcsAMondo, 0), 0, 0,
                        {.Layer = StatoCAD.LayerCorrente,
                         .TipoLinea = StatoCAD.CodiceTratteggio,
                         .Colore = StatoCAD.ColoreCorrente,
                         .IdOperazione = id});
    }
}

// The next point's prompt: an area's third point and the ones after it are no second point.
void ChiediSecondo() {
    // The step has already moved on when this is asked after an accepted point: the second point
    // of an area leaves it at 2, so the wording changes from there.
    const bool successivo = StatoComando.Comando == Area && StatoComando.Passo >= 2;
    AccodaMessaggio("- " + RichiestaPunto(successivo ? "Inserire il punto successivo"
                                                     : "Inserire il secondo punto"));
    if (StatoComando.Comando == Polilinea)
        ScriviMessaggio(RigaOpzioni());
}

// Adds the side that closes the face, from the fourth point in slot 1 to the first point in slot
// 3, then resets the command state itself.
void FineFaccia(bool click) {
    const PuntoComando3D p1 = LeggiSlot(1), p3 = LeggiSlot(3);
    const int testa = StatoCAD.UltimaTestaCreata;
    UI().CursoreAttesa(true);
    AggiungiLatoEntita('F', p1.X, p1.Y, p1.Z, p3.X, p3.Y, p3.Z,
                       {.CodiceComando = Faccia, .IdOperazione = StatoCAD.IdOperazioneAnnulla});
    DisegnaSegmento(p1, p3, false);
    // The extents and the filling come after the closing side has been added, since both concern
    // the completed face.
    AggiornaEstensionePolilinea(testa, StatoCAD.ContatoreEntita, 'F', StatoCAD.ListaEntita);
    RiempiEntitaCompletata(testa);
    UI().CursoreAttesa(false);
    StatoComando.Comando = 0;
    StatoComando.Passo = 0;
    StatoComando.AnteprimaDisegnata = false;
    StatoComando.AnteprimaPolilinea = false;
    UI().ImpostaCursoreDisegno(1);
    // Only a point given by click has the drawing redone from here.
    if (click)
        ComandoRidisegna();
}

// One accepted point; `eco` prints it.
template <class Eco> void AccettaPunto(const PuntoComando3D& p, bool click, Eco eco) {
    // The path shared by clicks and typed points. The first point opens the entity; a later one
    // draws and stores the segment from slot 1, then becomes the new slot 1. Callers erase the
    // previews beforehand, because the slots are overwritten here.
    const int c = StatoComando.Comando;
    SegnaPunto(p);
    if (StatoComando.Passo == 0) {
        eco();
        ChiediSecondo();
        CreaTesta(p);
        // Slot 1 will move on with each point and slot 2 is the free end of the band. Slot 3 keeps
        // the first point, which the closing side or segment needs at the end.
        ScriviSlot(1, p);
        ScriviSlot(2, p);
        ScriviSlot(3, p);
        StatoComando.Passo = 1;
        StatoComando.AnteprimaDisegnata = true;
        return;
    }
    const PuntoComando3D da = LeggiSlot(1);
    const bool arco = c == Polilinea && StatoComando.ModoSegmento == ModoArco;
    // The direction must be settled before the segment is drawn, otherwise the arc would be
    // computed from the -1.0 marker.
    if (arco)
        DirezioneIniziale();
    DisegnaSegmento(da, p, arco);
    const int id = StatoCAD.IdOperazioneAnnulla;
    switch (c) {
    case Linea:
        // Each line segment is an entity of its own, complete as soon as it is added, so a
        // cancelled command has no half-built line to finish.
        CreaEntitaLinea(da.X, da.Y, da.Z, p.X, p.Y, p.Z,
                        {.Layer = StatoCAD.LayerCorrente,
                         .TipoLinea = StatoCAD.TipoLineaCorrente,
                         .Colore = StatoCAD.ColoreCorrente,
                         .CodiceComando = Linea,
                         .IdOperazione = id});
        break;
    case Polilinea:
        // Comes after the drawing above, which still needed the direction the segment starts with.
        SegmentoPolilinea(da, p);
        break;
    case Area:
        AggiungiLatoEntita(
            'R', da.X, da.Y, da.Z, p.X, p.Y, p.Z,
            {.Colore = StatoCAD.ColoreCorrente, .CodiceComando = Area, .IdOperazione = id});
        break;
    default:
        AggiungiLatoEntita('F', da.X, da.Y, da.Z, p.X, p.Y, p.Z,
                           {.CodiceComando = Faccia, .IdOperazione = id});
        // The fourth point closes the face and ends the command: nothing more is asked.
        if (StatoComando.Passo == 3) {
            // FineFaccia closes from slot 1 to slot 3, so the fourth point has to be in slot 1
            // first. The step is 3 here because it counts the points taken before this one.
            ScriviSlot(1, p);
            FineFaccia(click);
            return;
        }
        break;
    }
    // From here on the step equals the number of points accepted, which the cancellation uses to
    // decide what to keep.
    ++StatoComando.Passo;
    StatoComando.AnteprimaDisegnata = true;
    eco();
    ChiediSecondo();
    ImpostaColoreDisegno(Bianco, StatoCAD.LayerCorrente);
    // Both ends of the band start on the accepted point, ready for the next segment.
    ScriviSlot(1, p);
    ScriviSlot(2, p);
}

// "CH": the last vertex back on the first point, the closed flag, a new polyline next.
void ChiudiPolilinea() {
    // Erased first, while slot 1, slot 2 and the direction are still those of the preview.
    CancellaAnteprime();
    StatoComando.AnteprimaDisegnata = false;
    const int testa = StatoCAD.UltimaTestaCreata;
    const PuntoComando3D primo = LeggiSlot(3);
    // On the head Misura holds the closed flag, whereas on a vertex it holds the bulge of the
    // segment that leaves it.
    StatoCAD.ListaEntita[testa]->Misura = 1.0;
    const bool arco = StatoComando.ModoSegmento == ModoArco;
    if (arco)
        DirezioneIniziale();
    DisegnaSegmento(LeggiSlot(1), primo, arco);
    // Stores one more vertex on the first point, and in arc mode writes the bulge on the vertex
    // before it. The segment has to be drawn first, as this call changes the direction.
    SegmentoPolilinea(LeggiSlot(1), primo);
    // The closing vertex widens the extents like any other.
    AggiornaEstensionePolilinea(testa, StatoCAD.ContatoreEntita, 'O', StatoCAD.ListaEntita);
    ScriviPuntoUtente(primo);
    AccodaMessaggio("- " + RichiestaPunto("Inserire il primo punto"));
    // Step 0 makes the next point create a new head. The direction is forgotten so that the next
    // polyline does not inherit it, while the segment mode is kept.
    StatoComando.Passo = 0;
    StatoComando.DirezioneArco = -1.0;
}

// True means the text was an option and must not be read as a point. Before the first point there
// is no segment to apply an option to, so the words are not recognised. Blanks and case do not
// matter: " ad " is taken as AD.
bool ParolaPolilinea(const QString& testo) {
    if (StatoComando.Comando != Polilinea || StatoComando.Passo == 0)
        return false;
    const QString parola = testo.trimmed().toUpper();
    if (parola == "A") {
        StatoComando.ModoSegmento = ModoArco;
        StatoComando.AnteprimaDisegnata = true;
        StatoComando.AnteprimaPolilinea = false;
        ScriviMessaggio(Traduci("Polilinea in arco automatico"));
    } else if (parola == "AD" || parola == "L") {
        // The arc preview is erased before the mode changes, because CancellaAnteprime looks for
        // it only in arc mode.
        if (StatoComando.ModoSegmento == ModoArco && StatoComando.AnteprimaPolilinea)
            ElasticoArco();
        StatoComando.AnteprimaPolilinea = false;
        StatoComando.ModoSegmento = parola == "AD" ? ModoDirezione : ModoRetto;
        ScriviMessaggio(Traduci(parola == "AD" ? "Specificare la direzione per l'arco di polilinea"
                                               : "Polilinea in linea"));
    } else if (parola == "CH") {
        ChiudiPolilinea();
    } else {
        return false;
    }
    return true;
}

void Annulla(bool destro) {
    UI().SvuotaRigaComando();
    // The arc preview is removed while the mode still says arc; the two lines below then clear
    // what this test depends on.
    if (StatoComando.ModoSegmento == ModoArco && StatoComando.AnteprimaPolilinea)
        ElasticoArco();
    StatoComando.AnteprimaPolilinea = false;
    StatoComando.ModoSegmento = ModoRetto;
    // The crosses of the points taken stay on the image until it is drawn again; Esc
    // redraws on its own when the key is released.
    const bool puntiSegnati = StatoComando.Passo > 0;
    // The step was read just above, while the command was still running, to know whether any point
    // had been marked.
    AnnullaComando();
    UI().ImpostaCursoreDisegno(1);
    if (destro && puntiSegnati)
        ComandoRidisegna();
}

PuntoComando3D PuntatoreCorretto(int x, int y) {
    PuntoComando3D p = PuntoDaPixel(x, y);
    // The correction is relative to the previous point in slot 1, so it cannot apply to the first
    // point.
    if (ConOrto() && StatoComando.Passo > 0) {
        const PuntoComando3D da = LeggiSlot(1);
        CorreggiOrto(p.X, p.Y, da.X, da.Y);
    }
    return p;
}

// ---- Cancellation ----------------------------------------------------------------------

void TogliUltimiRecord(int quanti) {
    for (int i = 0; i < quanti && !StatoCAD.ListaEntita.empty(); ++i)
        StatoCAD.ListaEntita.pop_back();
    --StatoCAD.ContatoreEntita;
}

// A polyline with a single vertex is no polyline: it goes. From two vertices on it stays
// as drawn so far, closed only when the last point given is the first one.
void ConcludiPolilinea(int passo) {
    if (passo == 1) {
        // The two records are the head and its only vertex.
        TogliUltimiRecord(2);
        return;
    }
    const int testa = StatoCAD.UltimaTestaCreata;
    const PuntoComando3D p1 = LeggiSlot(1), p3 = LeggiSlot(3);
    // Slot 1 is the last point accepted and slot 3 the first, the two that are compared to decide
    // whether the polyline is closed.
    ImpostaChiusuraPolilinea(testa, p1.X, p1.Y, p1.Z, p3.X, p3.Y, p3.Z);
    AggiornaEstensionePolilinea(testa, StatoCAD.ContatoreEntita, 'O', StatoCAD.ListaEntita);
}

// The first side is already on the screen: paint it over before removing it.
void TogliAreaConPrimoLato() {
    // A reference into the last record, so the side has to be painted over before that record is
    // removed.
    const InfoEntita& lato = *StatoCAD.ListaEntita.back();
    const PuntoComando3D p1 = LeggiSlot(1);
    // The same line is drawn again in the background colour, from the start of the side to slot 1,
    // where it ended.
    ImpostaColoreDisegno(StatoCAD.ColoreSfondo, -1);
    DisegnaLineaTipo(PennaCopia, TipoLineaComando(), StatoCAD.LayerCorrente, lato.X1, lato.Y1, p1.X,
                     p1.Y, 0, TelaSchermo());
    // One record for the head and one for the single side.
    TogliUltimiRecord(2);
}

// For three or more points: adds the missing side from the last point to the first and completes
// the entity. With points A, B and C the sides A-B and B-C are already stored, and this one is
// C-A.
void ChiudiArea(int comando) {
    const char tipo = comando == Area ? 'R' : 'F';
    // The side of an area takes the current colour, that of a face the layer's colour code.
    const int colore = comando == Area ? StatoCAD.ColoreCorrente : ColoreDaLayer;
    const PuntoComando3D p1 = LeggiSlot(1), p3 = LeggiSlot(3);
    const int testa = StatoCAD.UltimaTestaCreata;
    UI().CursoreAttesa(true);
    AggiungiLatoEntita(
        tipo, p1.X, p1.Y, p1.Z, p3.X, p3.Y, p3.Z,
        {.Colore = colore, .CodiceComando = comando, .IdOperazione = StatoCAD.IdOperazioneAnnulla});
    ImpostaColoreDisegno(StatoCAD.ColoreCorrente, StatoCAD.LayerCorrente);
    // With the display list in use the side goes into it too, so that a replay keeps it.
    const auto lato = [&] {
        DisegnaLineaTipo(PennaCopia, TipoLineaComando(), StatoCAD.LayerCorrente, p1.X, p1.Y, p3.X,
                         p3.Y, static_cast<qint32>(StatoCAD.ListaEntita[testa]->Handle),
                         TelaSchermo());
    };
    if (StatoCAD.ModoVisualizzazione == 1) {
        // Mode 2 lasts for this one call. It must be back to 1 before the drawing below, which is
        // made in the user's own mode.
        StatoCAD.ModoVisualizzazione = 2;
        lato();
        StatoCAD.ModoVisualizzazione = 1;
    }
    lato();
    // Needs the closing side in the list, so that the extents and the filling work on the whole
    // outline.
    AggiornaEstensionePolilinea(testa, StatoCAD.ContatoreEntita, tipo, StatoCAD.ListaEntita);
    RiempiEntitaCompletata(testa);
    UI().CursoreAttesa(false);
}

// Returns true when it drew on the screen.
bool ConcludiAreaOFaccia(int comando, int passo) {
    // With one point only the head exists, and nothing but the point mark was drawn, so no side
    // has to be painted over.
    if (passo == 1) {
        TogliUltimiRecord(1);
        return false;
    }
    // Two points give a single side, which encloses nothing: it is removed. From the third point
    // on the outline is closed instead.
    if (passo == 2)
        TogliAreaConPrimoLato();
    else
        ChiudiArea(comando);
    return true;
}

// The head the command started: nothing to finish when it is not there any more.
bool TestaInCostruzione(char tipo) {
    const int riga = StatoCAD.UltimaTestaCreata;
    const auto& lista = StatoCAD.ListaEntita;
    // The remembered row may lie outside the list or on a different record by now, so the range is
    // tested before the record is read, then its role and type.
    return riga >= 0 && riga < static_cast<int>(lista.size()) && lista[riga]->Ruolo == 'E' &&
           lista[riga]->Tipo == tipo;
}

// The band is exclusive-or, so drawing it once more takes it away; the argument is not needed for
// that.
bool CancellaElasticoAreaOFaccia(int) {
    ElasticoLinea();
    return true;
}

// What the command was building is finished or dropped; true when it drew on the screen.
bool ConcludiPolilineaAnnullata(int passo) {
    if (TestaInCostruzione('O'))
        ConcludiPolilinea(passo);
    // Finishing a polyline changes its records without drawing, so the answer is false whether or
    // not a head was found.
    return false;
}

bool ConcludiAreaAnnullata(int passo) {
    // When the head is gone the second call is skipped: no record is touched and the result is
    // false.
    return TestaInCostruzione('R') && ConcludiAreaOFaccia(Area, passo);
}

bool ConcludiFacciaAnnullata(int passo) {
    return TestaInCostruzione('F') && ConcludiAreaOFaccia(Faccia, passo);
}

} // namespace

// Besides opening the command, it resets the arc state that an earlier polyline may have left: no
// arc preview, straight segments, no direction.
void AvviaComandoLineaPolilinea(int comando, const char* nome) {
    AvviaComandoDisegno(comando, Traduci(nome) + ": " + RichiestaPunto("Inserire il primo punto"));
    StatoComando.AnteprimaPolilinea = false;
    StatoComando.ModoSegmento = ModoRetto;
    StatoComando.DirezioneArco = -1.0;
}

void AvviaComandoLinea() {
    AvviaComandoLineaPolilinea(Linea, "LINEA");
}

void AvviaComandoPolilinea() {
    AvviaComandoLineaPolilinea(Polilinea, "POLILINEA");
}

void GestisciMouseLineaPolilinea(int x, int y, int pulsante) {
    ClicSvuotaRigaComando(pulsante);
    if (pulsante == 1) {
        Annulla(true);
        return;
    }
    if (pulsante != 0)
        return;
    // The first point has no preview to erase and no previous point for the ortho correction, so
    // it goes straight to the snap.
    if (StatoComando.Passo == 0) {
        PuntoComando3D p = PuntoDaPixel(x, y);
        AgganciaPuntoComando(0, p);
        AccettaPunto(p, true, [&] { ScriviPuntoUtente(p); });
        return;
    }
    // This click gives a direction and no vertex: the angle from the last point to the pointer
    // becomes the tangent of the next arc. The step does not change, and the following click
    // places the end of the arc.
    if (StatoComando.Comando == Polilinea && StatoComando.ModoSegmento == ModoDirezione) {
        const PuntoComando3D da = LeggiSlot(1);
        ScriviMessaggio(Traduci("Direzione inserita"));
        StatoComando.DirezioneArco =
            CalcolaAngoloDirezione(da.X, da.Y, ConvertiXMondo(x), ConvertiYMondo(y));
        StatoComando.ModoSegmento = ModoArco;
        return;
    }
    // The previews go before the point is accepted, because AccettaPunto moves slots 1 and 2.
    CancellaAnteprime();
    PuntoComando3D p = PuntatoreCorretto(x, y);
    // The snap runs after the ortho correction, so a point it changes is accepted as the snap
    // leaves it.
    AgganciaPuntoComando(StatoComando.Passo, p);
    AccettaPunto(p, true, [&] { ScriviPuntoUtente(p); });
}

void GestisciTastoLineaPolilinea(int tasto, const QString& rigaComando) {
    // The options are tried before the point reader, otherwise "A" or "CH" would be refused as
    // invalid points.
    if (!InvioOTermina(tasto, [] { Annulla(false); }) || ParolaPolilinea(rigaComando))
        return;
    // Enter on an empty line ends the command as Esc does, what was drawn kept.
    if (rigaComando.trimmed().isEmpty()) {
        Annulla(false);
        return;
    }
    PuntoComando3D mondo, digitato;
    // A refused text returns before the previews are erased, so the band and the step stay as they
    // were.
    if (!LeggiPuntoDigitato(rigaComando, mondo, digitato)) {
        ScriviMessaggio(Traduci("Punto non valido - Reinserirlo"));
        return;
    }
    if (StatoComando.Passo > 0)
        CancellaAnteprime();
    // A point typed while a direction is awaited goes in straight; the wait goes on.
    const int modo = StatoComando.ModoSegmento;
    if (modo == ModoDirezione)
        StatoComando.ModoSegmento = ModoRetto;
    AccettaPunto(mondo, false, [&] { ScriviPuntoDigitato(digitato); });
    // The mode was changed just for the one segment; without this the next click would place a
    // vertex instead of giving the direction.
    if (modo == ModoDirezione)
        StatoComando.ModoSegmento = ModoDirezione;
}

void DisegnaElasticoLineaPolilinea(int x, int y) {
    if (StatoComando.Passo <= 0)
        return;
    const PuntoComando3D p = PuntatoreCorretto(x, y);
    // Arc mode shows two bands at once, the tangent arc and the straight line to the pointer. Both
    // old ones are erased before slot 2 is written and both new ones drawn after it.
    if (StatoComando.Comando == Polilinea && StatoComando.ModoSegmento == ModoArco) {
        if (StatoComando.AnteprimaPolilinea)
            ElasticoArco();
        StatoComando.AnteprimaPolilinea = true;
        // Sets the direction before the first arc preview; on later moves it finds one already set
        // and leaves it, so the erasing matches.
        DirezioneIniziale();
        PuntoComando3D p2 = LeggiSlot(2);
        if (StatoComando.AnteprimaDisegnata)
            ElasticoLinea();
        // Only X and Y follow the pointer; the height stored in slot 2 is kept.
        ScriviSlot(2, {p.X, p.Y, p2.Z});
        ElasticoArco();
        ElasticoLinea();
        StatoComando.AnteprimaDisegnata = true;
        return;
    }
    // The old band goes while slot 2 still holds its end, then the slot moves and the band is
    // drawn again.
    if (StatoComando.AnteprimaDisegnata)
        ElasticoLinea();
    StatoComando.AnteprimaDisegnata = true;
    ScriviSlot(2, {p.X, p.Y, LeggiSlot(2).Z});
    ElasticoLinea();
}

// Gives the cancellation, for each code, a function that erases the band and one that finishes or
// drops the entity under construction. The polyline has no erasing function here, and its arc
// preview is removed in Annulla.
void RegistraAnnullamentoLineaPolilinea() {
    RegistraAnnullamentoComando(Polilinea, {nullptr, ConcludiPolilineaAnnullata});
    RegistraAnnullamentoComando(Area, {CancellaElasticoAreaOFaccia, ConcludiAreaAnnullata});
    RegistraAnnullamentoComando(Faccia, {CancellaElasticoAreaOFaccia, ConcludiFacciaAnnullata});
}
