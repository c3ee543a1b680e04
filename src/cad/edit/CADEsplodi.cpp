/*
 * Breaks selected entities into simpler ones, choosing the method by kind in EsplodiEntita.
 * EsplodiEntitaSelezionate walks the rows that exist at the start; each method copies records of
 * the original to the undo log and appends its pieces to StatoCAD.ListaEntita, under the code and
 * operation id carried in Esplosione. Originals stay in place, marked, until the walk is over, and
 * are then removed together, because row indices are in use throughout. EsplodiSelezione wraps
 * this with a new operation number, the redraw, the report and the counters, both for the direct
 * start and for the end of a selection phase.
 */
#include "cad/edit/CADEsplodi.h"

#include "cad/input/CADComandiSelezione.h"
#include "cad/kinds/CADBlocchi.h"
#include "cad/kinds/CADCodiciTesto.h"
#include "cad/kinds/CADEliminaEntita.h"
#include "cad/kinds/CADFunzioniCerchio.h"
#include "cad/kinds/CADFunzioniLinea.h"
#include "cad/kinds/CADFunzioniTesto.h"
#include "cad/kinds/CADPolilineaArrotondata.h"
#include "cad/kinds/CADTratteggio.h"
#include "foundation/CADGeometria.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADIncroci.h"
#include "foundation/CADInputComando.h"
#include "foundation/CADRigenera.h"
#include "foundation/CADRisposteTipo.h"
#include "foundation/CADUndo.h"
#include "platform/Interfaccia.h"

#include <cmath>
#include <vector>

namespace {

// Some whole numbers are kept in double fields such as Fattore. Rounding makes 2.9999999 into 3,
// where a plain cast would give 2.
int InteroDi(double valore) {
    return static_cast<int>(std::lround(valore));
}

void Registra(int codice, int id, int testa, int fine) {
    for (int riga = testa; riga <= fine; ++riga)
        RegistraEntitaAnnulla(id, codice, riga);
}

struct Esplosione {
    int Codice = 0;
    int Id = 0;
};

// An area with holes: one area for the outer border, one for each hole, none with holes.
void EsplodiAreaConFori(int testa, int fine, const Esplosione& e) {
    // Logged before anything else, because the last step drops the head's BordiInterni and the
    // undo copy must be taken while the holes are still there.
    Registra(e.Codice, e.Id, testa, fine);
    // The list holds pointers to its records, so this reference stays good while new rows are
    // appended.
    const InfoEntita& a = RecordEntita(testa);
    auto nuovaArea = [&](const InfoEntita& t) {
        CreaTestaEntita('R', InteroDi(t.Angolo2), InteroDi(t.Fattore), t.Misura, t.Angolo1, t.X1,
                        t.Y1,
                        {.Layer = ValoreIntero(t.Layer),
                         .TipoLinea = ValoreIntero(t.TipoLinea),
                         .Colore = ValoreIntero(t.Colore),
                         .Gruppo = t.Gruppo,
                         .IdOperazione = e.Id});
        return static_cast<int>(StatoCAD.ListaEntita.size()) - 1;
    };
    auto lato = [&](const InfoEntita& l) {
        AggiungiLatoEntita('R', l.X1, l.Y1, l.Z1, l.X2, l.Y2, l.Z2,
                           {.Colore = ValoreIntero(l.Colore),
                            .Gruppo = l.Gruppo,
                            .CodiceComando = e.Codice,
                            .IdOperazione = e.Id});
    };
    int area = nuovaArea(a);
    for (int r = testa + 1; r <= fine; ++r)
        if (RecordEntita(r).Tipo == 'R')
            lato(RecordEntita(r));
    AggiornaEstensionePolilinea(area, StatoCAD.ContatoreEntita, 'R', StatoCAD.ListaEntita);
    // BordiInterni is one flat run: a record with role 'E' opens a hole and those after it are its
    // sides. A head, 3 sides, a head and 4 sides give two areas. Nothing marks a hole's last side,
    // so the extent is refreshed after each one. EsplodiEntita calls this only when the pointer is
    // set.
    for (const auto& bordo : *RecordEntita(testa).BordiInterni) {
        if (bordo->Ruolo == 'E') {
            area = nuovaArea(*bordo);
            continue;
        }
        lato(*bordo);
        AggiornaEstensionePolilinea(area, StatoCAD.ContatoreEntita, 'R', StatoCAD.ListaEntita);
    }
    RecordEntita(testa).BordiInterni.reset();
}

UscitaTratteggio InEntita(int id) {
    UscitaTratteggio uscita;
    uscita.Destinazione = TratteggioInEntita;
    uscita.IdOperazione = id;
    return uscita;
}

// An area without holes or a face: its fill as lines, its outline as a closed polyline in
// the head's layer and colour, with the border line type.
void EsplodiAreaFaccia(int testa, int fine, const Esplosione& e) {
    const char tipo = RecordEntita(testa).Tipo;
    DisegnaTratteggio(testa, TratteggioNormale, tipo, InEntita(e.Id), StatoCAD.ListaEntita);
    Registra(e.Codice, e.Id, testa, testa);
    const InfoEntita& a = RecordEntita(testa);
    const int layer = ValoreIntero(a.Layer), colore = ValoreIntero(a.Colore),
              tipoLinea = InteroDi(a.Fattore);
    CreaTestaPolilinea({.Gruppo = a.Gruppo, .IdOperazione = e.Id});
    const int polilinea = static_cast<int>(StatoCAD.ListaEntita.size()) - 1;
    const auto vertice = [&](double x, double y, double z, int gruppo) {
        AggiungiVerticePolilinea(x, y, z, 0, static_cast<int>(StatoCAD.ListaEntita.size()),
                                 {.Layer = layer,
                                  .TipoLinea = tipoLinea,
                                  .Colore = colore,
                                  .Gruppo = gruppo,
                                  .CodiceComando = e.Codice,
                                  .IdOperazione = e.Id});
    };
    // Each side gives its start point, and the last one also its end. Sides A-B, B-C and C-A give
    // the vertices A, B, C, A. With no sides, ultimo stays -1 and no vertex is added.
    int ultimo = -1;
    for (int r = testa + 1; r <= fine; ++r) {
        if (RecordEntita(r).Tipo != tipo)
            continue;
        Registra(e.Codice, e.Id, r, r);
        const InfoEntita& l = RecordEntita(r);
        vertice(l.X1, l.Y1, l.Z1, l.Gruppo);
        ultimo = r;
    }
    if (ultimo >= 0) {
        const InfoEntita& l = RecordEntita(ultimo);
        vertice(l.X2, l.Y2, l.Z2, l.Gruppo);
    }
    RecordEntita(polilinea).Misura = 1.0;
    AggiornaEstensionePolilinea(polilinea, StatoCAD.ContatoreEntita, 'O', StatoCAD.ListaEntita);
}

void EsplodiTratteggio(int testa, int fine, const Esplosione& e) {
    DisegnaTratteggio(testa, TratteggioNormale, 'H', InEntita(e.Id), StatoCAD.ListaEntita);
    Registra(e.Codice, e.Id, testa, fine);
}

void EsplodiInserimento(int testa, int fine, const Esplosione& e) {
    Registra(e.Codice, e.Id, testa, testa);
    const InfoEntita& k = RecordEntita(testa);
    DisegnaBlocco(k.Testo, ValoreIntero(k.Layer), ValoreIntero(k.Colore), PiazzamentoDi(k), 0, ' ',
                  e.Codice, e.Id, nullptr, k.Handle);
    for (int r = testa + 1; r <= fine; ++r) {
        // Each row of kind 'T' behind the head becomes a text of its own, with its own layer and
        // colour and not the insert's. dati is a copy, so setting Sottotipo does not alter the row
        // being exploded.
        if (RecordEntita(r).Tipo != 'T')
            continue;
        Registra(e.Codice, e.Id, r, r);
        const InfoEntita& a = RecordEntita(r);
        DatiTesto dati = DatiDiTesto(a);
        dati.Sottotipo = 5;
        AggiungiTestoAttributo(dati, {.Layer = ValoreIntero(a.Layer),
                                      .Colore = ValoreIntero(a.Colore),
                                      .Gruppo = a.Gruppo,
                                      .CodiceComando = e.Codice,
                                      .IdOperazione = e.Id});
    }
}

// The rounded curve as it is drawn, one line per chord, in the head's layer, colour and
// line type.
void EsplodiPolilineaArrotondata(int testa, int fine, const Esplosione& e) {
    Registra(e.Codice, e.Id, testa, fine);
    std::vector<PuntoXYZ> punti;
    CalcolaPolilineaArrotondata(testa, StatoCAD.ListaEntita, punti);
    const InfoEntita& o = RecordEntita(testa);
    const AttributiEntita attributi = AttributiDi(o, e.Codice, e.Id, o.Gruppo);
    // Starting at 1 pairs each point with the one before it: 5 points give 4 lines, and none or a
    // single point gives no line.
    for (size_t i = 1; i < punti.size(); ++i) {
        const PuntoXYZ& a = punti[i - 1];
        const PuntoXYZ& b = punti[i];
        CreaEntitaLinea(a.X, a.Y, a.Z, b.X, b.Y, b.Z, attributi);
    }
}

// Each segment becomes a line, or the arc of its bulge, with the properties of the vertex
// it starts from.
void EsplodiPolilinea(int testa, int fine, const Esplosione& e) {
    Registra(e.Codice, e.Id, testa, fine);
    // Rows after the head are vertices and each step joins r to r + 1, so the loop stops one short
    // of fine; 4 vertices give 3 segments. The last vertex's own properties and bulge are not
    // used.
    for (int r = testa + 1; r < fine; ++r) {
        const InfoEntita& da = RecordEntita(r);
        const InfoEntita& a = RecordEntita(r + 1);
        const int layer = ValoreIntero(da.Layer), colore = ValoreIntero(da.Colore);
        const int tipo = ValoreIntero(da.TipoLinea);
        // Misura is the bulge of the segment, zero for a straight one. By the usual convention it
        // is the tangent of a quarter of the arc's angle, so 1 between (0,0) and (10,0) is a half
        // circle of radius 5 about (5,0).
        if (da.Misura != 0) {
            double cx = 0, cy = 0, raggio = 0, inizio = 0, termine = 0;
            CalcolaArcoDaBulge(da.X1, da.Y1, a.X1, a.Y1, da.Misura, cx, cy, raggio, inizio,
                               termine);
            // The arc is given one elevation, the mean of its ends: 2 and 4 put it at 3.
            AggiungiArco(cx, cy, (da.Z1 + a.Z1) / 2, raggio, inizio, termine,
                         {.Layer = layer,
                          .TipoLinea = tipo,
                          .Colore = colore,
                          .Gruppo = da.Gruppo,
                          .CodiceComando = e.Codice,
                          .IdOperazione = e.Id});
        } else {
            CreaEntitaLinea(da.X1, da.Y1, da.Z1, a.X1, a.Y1, a.Z1,
                            {.Layer = layer,
                             .TipoLinea = tipo,
                             .Colore = colore,
                             .Gruppo = da.Gruppo,
                             .CodiceComando = e.Codice,
                             .IdOperazione = e.Id});
        }
    }
}

// True when the text gave entities; one that gives nothing stays as it is.
bool EsplodiTesto(int testa, const Esplosione& e) {
    const InfoEntita t = RecordEntita(testa);
    // The result of the drawing call is not used; growth of the list tells whether strokes were
    // made.
    const size_t prima = StatoCAD.ListaEntita.size();
    DisegnaTestoMostrato(TestoMostrato(t), ValoreIntero(t.TipoLinea), false, t.X1, t.Y1, t.X2, t.Y2,
                         t.Angolo1, nullptr, e.Codice, e.Id, 1, 1, InterlineaTesto(t));
    if (StatoCAD.ListaEntita.size() == prima)
        return false;
    // Logged only now: a text kept needs no copy, and the copy goes back on undo.
    Registra(e.Codice, e.Id, testa, testa);
    return true;
}

// True when the entity was exploded (and is to be removed).
bool EsplodiEntita(int testa, int fine, const Esplosione& e) {
    const InfoEntita& h = RecordEntita(testa);
    switch (h.Tipo) {
    case 'R':
    case 'F':
        // An area whose inner border list is missing or has fewer than two records counts as
        // having no holes.
        if (h.Tipo == 'R' && h.BordiInterni && h.BordiInterni->size() > 1)
            EsplodiAreaConFori(testa, fine, e);
        else
            EsplodiAreaFaccia(testa, fine, e);
        return true;
    case 'H':
        EsplodiTratteggio(testa, fine, e);
        return true;
    case 'K':
        EsplodiInserimento(testa, fine, e);
        return true;
    case 'O':
        // Fattore is rounded before the test, so 0.4 counts as 0 and the polyline is split into
        // its plain segments and arcs.
        if (InteroDi(h.Fattore) != 0)
            EsplodiPolilineaArrotondata(testa, fine, e);
        else
            EsplodiPolilinea(testa, fine, e);
        return true;
    case 'T':
        return EsplodiTesto(testa, e);
    default:
        return false;
    }
}

} // namespace

int EsplodiEntitaSelezionate(int codice, int id) {
    UI().CursoreAttesa(true);
    const Esplosione e{codice, id};
    int esplose = 0;
    // Fixed before the loop: pieces are appended from this index on, so they are neither visited
    // nor exploded in turn. With 100 rows the first piece is row 100.
    const int righe = static_cast<int>(StatoCAD.ListaEntita.size());
    for (int riga = 0; riga < righe; ++riga) {
        InfoEntita& h = RecordEntita(riga);
        if (h.Ruolo != 'E' || h.MarcaSelezione <= 0)
            continue;
        const int fine = FineEntita(riga);
        // A frozen entity is never exploded: it loses its mark, or the removal of the
        // exploded ones would take it too.
        if (h.Nascosto == 0 && EsplodiEntita(riga, fine, e)) {
            ++esplose;
            // Whatever mark it had, it goes with the others at the end.
            RecordEntita(riga).MarcaSelezione = MarcaUtente;
        } else {
            RecordEntita(riga).MarcaSelezione = 0;
        }
        riga = fine;
    }
    UI().CursoreAttesa(false);
    // Removal waits for the end of the walk, since taking rows out earlier would shift the indices
    // still to be visited.
    EliminaEntitaMarcate(MarcaUtente, 0, codice);
    return esplose;
}

void EsplodiSelezione() {
    // Read before the explosion, so the report can set it against the number exploded: 5 selected
    // and 3 exploded leave 2 ignored.
    const int selezionati = StatoCAD.ContatoreSelezionati;
    const int id = ++StatoCAD.IdOperazioneAnnulla;
    const int esplose = EsplodiEntitaSelezionate(ComandoEsplodi, id);
    RigeneraDisegno(true);
    ScriviEsitoSelezione(esplose, selezionati, "Impossibile esplodere le entita' selezionate!",
                         "%s entita' esplose - %s entita' ignorate", "%s entita' esplose");
    StatoCAD.ContatoreEntita -= esplose;
    StatoCAD.ContatoreSelezionati = 0;
    StatoComando.Comando = 0;
    StatoComando.Passo = 0;
}

void AvviaComandoEsplodi() {
    AvviaSuSelezione(ComandoEsplodi, "ESPLODI: Selezionare le entita'", EsplodiSelezione);
}

void RegistraFineSelezioneEsplodi() {
    RegistraFineSelezione(ComandoEsplodi, FineSelezione{[](int) { EsplodiSelezione(); }});
}
