/*
 * Gives polylines already in the drawing a new elevation, and sets or clears their smoothing
 * factor. ElevaAssegnaQuoteCurve starts one of two interactive commands, whose mouse and key
 * handlers then collect a selection and keep their progress in StatoComando and StatoCAD. On
 * confirmation both end in QuotaCurveSelezionate, one with a fixed elevation, the other with the
 * next term of a series counted by StatoComando.Passo. Elevations are stored as typed text and
 * read again at each confirmation. The smoothing functions stand apart and share only the
 * selection mark.
 */
#include "survey/contours/VELCurveQuote.h"

#include "cad/input/CADSelezione.h"
#include "foundation/CADAnnulla.h"
#include "foundation/CADColori.h"
#include "foundation/CADFunzioni.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADInputComando.h"
#include "foundation/CADRigenera.h"
#include "foundation/CADTela.h"
#include "foundation/CADUndo.h"
#include "foundation/Clessidra.h"
#include "foundation/Costanti.h"
#include "platform/ImpostazioniIni.h"
#include "platform/Interfaccia.h"
#include "platform/Traduzione.h"
#include "survey/base/VELServiziRichiesti.h"
#include "survey/contours/VELCurveLivello.h"
#include "survey/jobs/VELFunzioni.h"

#include <utility>
#include <vector>

namespace {

// Each key is a constant as well as a row of CampiEleva, because ScriviImpostazioniElevaQuote
// writes them one at a time. The defaults repeat those in ImpostazioniElevaQuote, so change both
// together.
constexpr Impostazione<int> ScalaTesti{FileImpostazioniRilievo, "ELEVA_ASSEGNA_QUOTE", "ScalaTesti",
                                       2000};
constexpr Impostazione<QString> NuovaQuota{FileImpostazioniRilievo, "ELEVA_ASSEGNA_QUOTE",
                                           "NuovaQuota", "0"};
constexpr Impostazione<QString> QuotaPartenza{FileImpostazioniRilievo, "ELEVA_ASSEGNA_QUOTE",
                                              "QuotaPartenza", "0"};
constexpr Impostazione<QString> Equidistanza{FileImpostazioniRilievo, "ELEVA_ASSEGNA_QUOTE",
                                             "Equidistanza", "1"};
using Eleva = ImpostazioniElevaQuote;
constexpr CampoImpostazioni<Eleva> CampiEleva[] = {
    {ScalaTesti, &Eleva::ScalaTesti},
    {NuovaQuota, &Eleva::NuovaQuota},
    {QuotaPartenza, &Eleva::QuotaPartenza},
    {Equidistanza, &Eleva::Equidistanza},
};
constexpr GruppoImpostazioni<Eleva> ImpostazioniEleva{FileImpostazioniRilievo, CampiEleva};

constexpr int Rosso = 255;

// Text that does not read as a number gives 0. The separator is a point: "12.5" gives 12.5, while
// "12,5" gives 0.
double Numero(const QString& testo) {
    return testo.trimmed().toDouble();
}

// Must run while Passo still holds 1, so the handlers call it before they reset the step.
void TogliFinestra() {
    if (StatoComando.Passo == 1 && StatoComando.AnteprimaDisegnata)
        DisegnaFinestraComando(RettangoloSelezione);
    StatoComando.AnteprimaDisegnata = false;
}

void Termina() {
    StatoComando.Comando = 0;
    StatoComando.Passo = 0;
    StatoComando.AnteprimaDisegnata = false;
    UI().ImpostaCursoreDisegno(CursorePiano);
    UI().SvuotaRigaComando();
    TelaSchermo().StilePenna = Qt::SolidLine;
}

// A pick of one polyline at the pixel; true when found (and counted as selected).
bool ScegliPolilinea(int x, int y) {
    if (CercaEntitaInPunto(SelezionePunto, MarcaUtente, MarcaUtente, ConvertiXMondo(x),
                           ConvertiYMondo(y), 0, 0, "O", "", 0) == 0)
        return false;
    ScriviMessaggio(Traduci("Trovato") + ": 1");
    ++StatoCAD.ContatoreSelezionati;
    return true;
}

// Gives every selected polyline the elevation, moves it to "CURVEP2" and labels it, each
// record saved for undo first and marked as made by the operation.
void QuotaCurveSelezionate(double quota, int codice, int id) {
    const ImpostazioniElevaQuote i = LeggiImpostazioniElevaQuote();
    auto& lista = StatoCAD.ListaEntita;
    const int curve = AggiungiLayer(Traduci("CURVEP2"), Rosso, 2, StatoCAD.ListaLayer, 0);
    const int quote = AggiungiLayer(Traduci("QUOTAP2"), Bianco, 2, StatoCAD.ListaLayer, 0);
    AggiornaElencoLayer();
    const double altezza = Numero(i.Testi.QuotaHTesto);
    // A polyline is a head record with Ruolo 'E' followed directly by its vertices with Ruolo 'C'.
    // This loop acts on selected heads of type 'O' and passes over the vertex records, which the
    // inner loop handles.
    for (size_t riga = 0; riga < lista.size(); ++riga) {
        InfoEntita& testa = *lista[riga];
        if (testa.Ruolo != 'E' || testa.Tipo != 'O' || testa.MarcaSelezione != MarcaUtente)
            continue;
        // The record is saved before its layer and operation change, or undo would bring back the
        // new values. The same id on head, vertices and labels lets one undo take back the whole
        // confirmation.
        RegistraEntitaAnnulla(id, codice, int(riga));
        testa.Layer = curve;
        testa.Operazione = id;
        std::vector<std::pair<double, double>> punti;
        for (size_t v = riga + 1; v < lista.size() && lista[v]->Ruolo == 'C'; ++v) {
            RegistraEntitaAnnulla(id, codice, int(v));
            InfoEntita& vertice = *lista[v];
            vertice.Z1 = quota;
            vertice.Layer = curve;
            vertice.Operazione = id;
            punti.emplace_back(vertice.X1, vertice.Y1);
        }
        // A label height of 0, or one that does not read as a number, turns the labels off; the
        // polyline still gets its elevation and layer.
        if (altezza > TolleranzaGeometrica)
            DisegnaQuotaCurva(punti, i.ScalaTesti, i.Testi.QuotaPrecis, quota, altezza,
                              i.Testi.QuotaPosiz, Numero(i.Testi.QuotaDist), quote, codice, id, 0,
                              0, 0, 0);
    }
    SegnalaEntitaModificate();
    StatoCAD.DisegnoModificato = true;
    // Deselecting has to wait until the loop is over, since the loop finds its polylines by the
    // selection mark.
    DeselezionaTutto(false);
    RigeneraDisegno(true);
}

// Writes the factor on heads of type 'O' whatever their layer, so with soloSelezionate false
// polylines that are not contours change too.
void ImpostaFattorePolilinee(double fattore, bool soloSelezionate) {
    {
        Clessidra clessidra;
        for (const auto& e : StatoCAD.ListaEntita)
            if (e->Ruolo == 'E' && e->Tipo == 'O' &&
                (!soloSelezionate || e->MarcaSelezione == MarcaUtente))
                e->Fattore = fattore;
        StatoCAD.DisegnoModificato = true;
    }
    DeselezionaTutto(false);
    RigeneraDisegno(true);
}

} // namespace

ImpostazioniElevaQuote LeggiImpostazioniElevaQuote() {
    ImpostazioniElevaQuote i = ImpostazioniEleva.Leggi();
    i.Testi = LeggiTestiCurve();
    return i;
}

// Only one of the two elevations is written, so the value kept for the other command survives. The
// label settings are shared with the contour drawing command and change there as well.
void ScriviImpostazioniElevaQuote(int assegna, const ImpostazioniElevaQuote& i) {
    ScalaTesti.Scrivi(i.ScalaTesti);
    ScriviTestiCurve(i.Testi);
    Equidistanza.Scrivi(i.Equidistanza);
    if (assegna == 1)
        QuotaPartenza.Scrivi(i.QuotaPartenza);
    else
        NuovaQuota.Scrivi(i.NuovaQuota);
}

// Cancelling the dialog returns before the running command and the selection are touched here.
// Passo starts at 0, which for command 951 also means the first term of the series.
bool ElevaAssegnaQuoteCurve(int assegna, bool conDialogo) {
    if (conDialogo && !ServiziRilievo.DialogoElevaAssegnaQuote(assegna))
        return true;
    AnnullaComando();
    DeselezionaTutto(false);
    StatoComando.Comando = qint16(assegna == 1 ? ComandoAssegnaQuote : ComandoElevaCurve);
    StatoComando.Passo = 0;
    StatoComando.AnteprimaDisegnata = false;
    UI().ImpostaCursoreDisegno(CursoreSelezione);
    UI().SvuotaRigaComando();
    ScriviMessaggio(Traduci(assegna == 1 ? "ASSEGNA QUOTE: Selezionare le polilinee - INVIO = "
                                           "Conferma - Destro mouse = Annulla"
                                         : "ELEVA CURVE DI LIVELLO: Selezionare le polilinee - "
                                           "Destro mouse = Conferma - ESC = Deseleziona"));
    return false;
}

// Step 0 waits for a polyline or a first corner, step 1 for the opposite corner. A click that hits
// a polyline stays at step 0, so single picks and windows can be mixed until the right button
// confirms.
void ElevaCurveMouseDown(int x, int y, int pulsante) {
    if (pulsante == PulsanteSinistro && StatoComando.Passo == 0) {
        if (!ScegliPolilinea(x, y)) {
            auto& p = StatoCAD.PuntiComando;
            p[P1X] = p[P2X] = ConvertiXMondo(x);
            p[P1Y] = p[P2Y] = ConvertiYMondo(y);
            StatoComando.Passo = 1;
            StatoComando.AnteprimaDisegnata = false;
            ImpostaColoreDisegno(Bianco, -1);
            ScriviMessaggio(Traduci("Inserire il secondo punto"));
        }
        UI().SvuotaRigaComando();
    } else if (pulsante == PulsanteSinistro) {
        TogliFinestra();
        const auto& p = StatoCAD.PuntiComando;
        const int trovati =
            CercaEntitaInPunto(SelezioneFinestra, MarcaUtente, MarcaUtente, p[P1X], p[P1Y],
                               ConvertiXMondo(x), ConvertiYMondo(y), "O", "", 0);
        ScriviMessaggio(Traduci("Trovati") + ": " + QString::number(trovati));
        StatoCAD.ContatoreSelezionati += trovati;
        StatoComando.Passo = 0;
        UI().SvuotaRigaComando();
        TelaSchermo().StilePenna = Qt::SolidLine;
    } else if (pulsante == PulsanteDestro) {
        TogliFinestra();
        // The undo number advances only when something is selected, so an empty confirmation just
        // ends the command.
        if (StatoCAD.ContatoreSelezionati > 0)
            ElevaCurveSelezionate(ComandoElevaCurve, ++StatoCAD.IdOperazioneAnnulla);
        Termina();
    }
}

void AssegnaQuoteCurveMouseDown(int x, int y, int pulsante) {
    if (pulsante == PulsanteSinistro) {
        if (!ScegliPolilinea(x, y))
            ScriviMessaggio(Traduci("Entità non trovata o non valida"));
        UI().SvuotaRigaComando();
    } else if (pulsante == PulsanteDestro) {
        // Groups already confirmed keep their elevations; the current picks get none.
        Termina();
        ScriviMessaggio(Traduci("- Annullato -"));
    }
}

// Passo is the index in the series here. With start 100 and interval 5, three confirmations give
// 100, 105 and 110; Enter with nothing selected leaves the index alone, so no elevation is
// skipped.
void AssegnaQuoteCurveKeyDown(int tasto) {
    // The space bar ends the selection as Enter does.
    if ((InvioOTermina(tasto, Termina) || tasto == 32) && StatoCAD.ContatoreSelezionati > 0) {
        AssegnaQuoteCurveSelezionate(StatoComando.Passo, ComandoAssegnaQuote,
                                     ++StatoCAD.IdOperazioneAnnulla);
        ++StatoComando.Passo;
    }
}

void ElevaCurveSelezionate(int codice, int idOperazione) {
    QuotaCurveSelezionate(Numero(LeggiImpostazioniElevaQuote().NuovaQuota), codice, idOperazione);
}

void AssegnaQuoteCurveSelezionate(int k, int codice, int idOperazione) {
    // The assignment reads a missing interval as 0: every group then takes the start.
    const double equidistanza = Numero(Equidistanza.ValoreOppure(QStringLiteral("0")));
    const double partenza = Numero(LeggiImpostazioniElevaQuote().QuotaPartenza);
    QuotaCurveSelezionate(k * equidistanza + partenza, codice, idOperazione);
    ScriviMessaggio(
        Traduci("Selezionare le polilinee - INVIO = Conferma - Destro mouse = Annulla"));
}

void ArrotondaCurveLivello(bool soloSelezionate) {
    ImpostaFattorePolilinee(1.0, soloSelezionate);
}

void AnnullaArrotondamentoCurve() {
    // The false makes this act on the whole drawing, whatever is selected.
    ImpostaFattorePolilinee(0, false);
}
