/*
 * Carries a selection phase from its opening to the command that follows it. `AvviaFaseSelezione`
 * puts the command's code in `StatoComando`, clicks and typed points reach `PuntoSelezione`, and
 * the right button or Esc closes the phase and looks up, by that code, the end registered for it.
 * Between events the state lives in `StatoComando.Passo` (0 waiting, 1 window open), in the
 * corners in `PuntiComando` and in `AnteprimaDisegnata`, which tells whether the rubber rectangle
 * is on the image. A command's end has to be registered before its phase closes, otherwise the
 * phase counts as cancelled.
 */
#include "cad/input/CADComandiSelezione.h"

#include "cad/input/CADSelezione.h"
#include "cad/kinds/CADEliminaEntita.h"
#include "cad/kinds/CADModifica.h"
#include "foundation/CADAnnulla.h"
#include "foundation/CADColore.h"
#include "foundation/CADColori.h"
#include "foundation/CADFunzioni.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADInputComando.h"
#include "foundation/CADRigenera.h"
#include "foundation/CADTela.h"
#include "foundation/CADTipoLinea.h"
#include "foundation/CADUcs.h"
#include "platform/Interfaccia.h"
#include "platform/Traduzione.h"

#include <QHash>

namespace {

constexpr int ComandoFinestraSelezione = 111;

// The phase is over: idle drawing, the marks stay.
void TerminaFase() {
    // The marks and `ContatoreSelezionati` are left alone, so the command that runs next still
    // finds its selection.
    StatoComando.Passo = 0;
    StatoComando.Comando = 0;
    StatoComando.AnteprimaDisegnata = false;
    UI().ImpostaCursoreDisegno(CursorePiano);
}

// The table is built on the first call, so a registration made during static initialisation
// already finds it ready.
QHash<int, FineSelezione>& FiniRegistrate() {
    static QHash<int, FineSelezione> fini;
    return fini;
}

// The pointer leads into the table itself: use it at once, because a later registration can move
// the entries. Null means the code registered no end.
const FineSelezione* CercaFineSelezione(int comando) {
    const auto riga = FiniRegistrate().constFind(comando);
    return riga != FiniRegistrate().constEnd() ? &*riga : nullptr;
}

// Esc does not cancel by itself: `conEsc` is only handed to the condition. With 3 entities
// selected and no condition registered, `ConSelezione` holds and the action runs with 3, even
// after Esc.
void EseguiFineSelezione(int comando, bool conEsc) {
    const int selezionati = StatoCAD.ContatoreSelezionati;
    const FineSelezione* fine = CercaFineSelezione(comando);
    if (fine && (fine->Condizione ? fine->Condizione(selezionati, conEsc)
                                  : ConSelezione(selezionati, conEsc))) {
        fine->Azione(selezionati);
        return;
    }
    // A cancelled erase forgets the code it was started with.
    StatoCAD.CodiceCancellazione = ComandoCancella;
    ScriviMessaggio(Traduci("- Annullato -"));
}

// Marks a toolbar list whose position has not been saved yet; it differs from -1, which is a real
// state of a list showing no item.
constexpr int NessunaPosizione = -100;
constexpr int NessunValore = -1000;
constexpr int NessunaVoce = -1;

// Whether the values read from the selected records were all the same.
struct ValoreComune {
    qint64 Valore = NessunValore;
    int Letti = 0;
    bool Uguali = true;

    // Comparing with the previous value is enough, since `Uguali` never returns to true. Reading
    // 5, 5, 7, 7 ends with `Letti` 4, `Valore` 7 and `Uguali` false. The first value is not
    // compared, because `Valore` still holds the marker then.
    void Aggiungi(qint64 valore) {
        if (valore == NessunValore)
            return;
        if (Letti++ > 0 && valore != Valore)
            Uguali = false;
        Valore = valore;
    }
};

// The colour among the list's items, added when the list lacks it: shown, applied to nothing.
void MostraColoreElenco(int colore) {
    UI().MostraPosizioneElencoBarra(ElencoBarraColori, VoceColoreElenco(colore));
}

// A pick at a world point, as the user's selection; true when an entity was found.
bool ScegliEntita(double x, double y, const ModoSelezione& modo) {
    return CercaEntitaInPunto(SelezionePunto, MarcaUtente, MarcaUtente, x, y, 0, 0, modo.Tipi, "",
                              0) > 0;
}

// Both corners start on the same point, so when the first mouse move takes away the "drawn"
// rectangle it redraws one of zero size.
void PrimoAngolo(double x, double y) {
    auto& p = StatoCAD.PuntiComando;
    p[P1X] = p[P2X] = x;
    p[P1Y] = p[P2Y] = y;
    StatoComando.Passo = 1;
    StatoComando.AnteprimaDisegnata = true;
    ScriviMessaggio(Traduci("Inserire il secondo punto"));
}

// The second corner closes the window: crossing when it lies left of the first.
void SecondoAngolo(double x, double y, const ModoSelezione& modo) {
    // This must come before anything changes P2: the rectangle is removed by drawing it again with
    // the corner of the last mouse move. The closing point therefore travels in `x`, `y` and is
    // not stored in P2.
    TogliRettangoloFinestra();
    const auto& p = StatoCAD.PuntiComando;
    // The corners are passed unsorted, first then second, because their order carries the
    // direction of the drag.
    const int trovati = CercaEntitaInPunto(SelezioneFinestra, MarcaUtente, modo.MarcaParte, p[P1X],
                                           p[P1Y], x, y, modo.Tipi, "", 0);
    ScriviMessaggio(TraduciFormato("Trovati: %s", {QString::number(trovati)}));
    StatoCAD.ContatoreSelezionati += trovati;
    StatoComando.Passo = 0;
    StatoComando.AnteprimaDisegnata = false;
}

} // namespace

void TogliRettangoloFinestra() {
    // Drawing the same rectangle a second time removes it. Clearing the flag afterwards makes a
    // repeated call harmless to the image.
    if (StatoComando.AnteprimaDisegnata)
        DisegnaFinestraComando(RettangoloSelezione);
    StatoComando.AnteprimaDisegnata = false;
}

void PuntoSelezione(double x, double y, bool clic, const ModoSelezione& modo) {
    if (StatoComando.Passo == 0) {
        // `ScegliEntita` marks what it finds, so `ConScelta` has to be tested first; otherwise a
        // command that wants windows only would still mark the entity under the point.
        if (modo.ConScelta && ScegliEntita(x, y, modo)) {
            ScriviMessaggio(TraduciFormato("Trovato: %s", {QStringLiteral("1")}));
            if (clic)
                AggiornaElenchiDaSelezione();
            ++StatoCAD.ContatoreSelezionati;
            StatoComando.Passo = 0;
            StatoComando.AnteprimaDisegnata = false;
            RigeneraDisegno(false);
        } else {
            PrimoAngolo(x, y);
        }
    } else {
        SecondoAngolo(x, y, modo);
        if (clic)
            AggiornaElenchiDaSelezione();
        TelaSchermo().StilePenna = Qt::SolidLine;
    }
    UI().SvuotaRigaComando();
}

// Zero done is tested first, so it gives `nessuna` even when nothing was selected. With 5 selected
// and 3 done, `inParte` receives 3 and 2.
void ScriviEsitoSelezione(int fatte, int selezionate, const char* nessuna, const char* inParte,
                          const char* tutte) {
    if (fatte == 0)
        ScriviMessaggio(Traduci(nessuna));
    else if (fatte < selezionate)
        ScriviMessaggio(TraduciFormato(
            inParte, {QString::number(fatte), QString::number(selezionate - fatte)}));
    else
        ScriviMessaggio(TraduciFormato(tutte, {QString::number(fatte)}));
}

namespace {

// The right button (at pixel x, y) or Esc ends the phase.
void ConcludiFaseSelezione(int x, int y, bool conEsc) {
    if (StatoComando.Passo > 0)
        TogliRettangoloFinestra();
    // Tested before the state is reset: only a right click with no command and no open window
    // brings up the menu. With a window open and `Comando` 0, the right click closes the window
    // and goes on to the end of the phase.
    if (!conEsc && StatoComando.Comando == 0 && StatoComando.Passo == 0) {
        UI().MostraMenuRapido(x, y, StatoCAD.ContatoreSelezionati > 0);
        return;
    }
    // The phase is over before its command goes on: a command that continues with steps
    // of its own sets them.
    const int comando = StatoComando.Comando;
    TerminaFase();
    UI().SvuotaRigaComando();
    EseguiFineSelezione(comando, conEsc);
    TelaSchermo().StilePenna = Qt::SolidLine;
}

} // namespace

void AggiornaElenchiDaSelezione() {
    // Looked up by the running command, so this has to be called while the phase is still open.
    if (const FineSelezione* fine = CercaFineSelezione(StatoComando.Comando);
        fine && fine->ElenchiBarraFermi)
        return;
    for (int elenco : {ElencoBarraLayer, ElencoBarraTipoLinea, ElencoBarraColori}) {
        // Saved once only: after the first pick the list shows the selection's value, and saving
        // again at the second pick would lose the position to be restored.
        int& salvata = StatoCAD.PosizioniElenchiSalvate[elenco];
        if (salvata == NessunaPosizione)
            salvata = UI().PosizioneElencoBarra(elenco);
    }
    ValoreComune layer, colore, tipoLinea;
    const ListaInfoEntita& lista = StatoCAD.ListaEntita;
    for (int riga = 0; riga < static_cast<int>(lista.size()); ++riga) {
        // Zero is unmarked and negative marks are inert records; neither counts towards the common
        // values.
        if (lista[riga]->MarcaSelezione <= 0)
            continue;
        layer.Aggiungi(LeggiLayerEntita(lista, riga, NessunValore));
        colore.Aggiungi(LeggiColoreEntita(lista, riga, NessunValore));
        tipoLinea.Aggiungi(LeggiTipoLineaEntita(lista, riga, NessunValore));
    }
    // With nothing read the list stays as it is. Two entities on layers 3 and 5 show no item, two
    // on layer 3 show position 3.
    if (layer.Letti > 0)
        UI().MostraPosizioneElencoBarra(
            ElencoBarraLayer, layer.Uguali ? static_cast<int>(layer.Valore) : NessunaVoce);
    if (colore.Letti > 0) {
        if (colore.Uguali)
            MostraColoreElenco(static_cast<int>(colore.Valore));
        else
            UI().MostraPosizioneElencoBarra(ElencoBarraColori, NessunaVoce);
    }
    if (tipoLinea.Letti > 0)
        UI().MostraPosizioneElencoBarra(
            ElencoBarraTipoLinea,
            tipoLinea.Uguali ? ConvertiTipoLineaInPosizione(tipoLinea.Valore) : NessunaVoce);
}

// `suSelezione` is not kept for later: when the phase opens, only `codice` is remembered, so the
// end registered under that code must lead to the same work.
void AvviaSuSelezione(int codice, const char* richiesta, void (*suSelezione)()) {
    AnnullaComando();
    if (StatoCAD.ContatoreSelezionati > 0) {
        suSelezione();
        return;
    }
    ScriviMessaggio(Traduci(richiesta));
    AvviaFaseSelezione(codice);
}

bool ConSelezione(int selezionati, bool) {
    return selezionati > 0;
}

bool SempreFineSelezione(int, bool) {
    return true;
}

// A second registration under the same code replaces the first.
void RegistraFineSelezione(int codice, const FineSelezione& fine) {
    FiniRegistrate().insert(codice, fine);
}

// The action must cope with 0, which it receives when the phase ends with nothing selected.
void RegistraFineSelezione(int codice, void (*azione)(int selezionati)) {
    RegistraFineSelezione(codice, FineSelezione{azione, SempreFineSelezione});
}

// The code is stored in 16 bits, so it must not exceed 32767, or the lookup at the end of the
// phase would use another number. The selected count is not reset: picks add to what is already
// selected.
void AvviaFaseSelezione(int codice) {
    StatoComando.Comando = static_cast<qint16>(codice);
    StatoComando.Passo = 0;
    StatoComando.AnteprimaDisegnata = false;
    UI().ImpostaCursoreDisegno(CursoreSelezione);
    UI().SvuotaRigaComando();
}

void ComandoSelezioneFinestra() {
    AnnullaComando();
    ScriviMessaggio(Traduci(StatoCAD.OrdineCoordinate == 1
                                ? "SELEZIONE FINESTRA: Inserire il primo punto (n,e)"
                                : "SELEZIONE FINESTRA: Inserire il primo punto (e,n)"));
    AvviaFaseSelezione(ComandoFinestraSelezione);
}

void SelezionaTutto() {
    AnnullaComando();
    ScriviMessaggio(Traduci("Seleziona tutto:"));
    UI().CursoreAttesa(true);
    // Inert records (negative marks) and those marked by a tool keep their mark.
    for (const auto& entita : StatoCAD.ListaEntita)
        if (entita->MarcaSelezione == 0)
            entita->MarcaSelezione = MarcaUtente;
    UI().CursoreAttesa(false);
    ScriviMessaggio(TraduciFormato("trovati %s", {QString::number(StatoCAD.ContatoreEntita)}));
    StatoCAD.ContatoreSelezionati = StatoCAD.ContatoreEntita;
    RigeneraDisegno(true);
    // Called last, once the marks and the count are set and the drawing regenerated.
    StatoCAD.GancioSelezione();
}

void ComandoDeselezionaTutto() {
    DeselezionaTutto(true);
    RigeneraDisegno(true);
}

// The order matters: the old rectangle is drawn again to remove it while P2 still holds its
// corner, then P2 moves, then the new one is drawn. When the flag is off there is nothing to
// remove, so the rectangle is drawn just once.
void SelezioneFinestraMouseMove(int x, int y) {
    if (StatoComando.Passo != 1)
        return;
    if (StatoComando.AnteprimaDisegnata)
        DisegnaFinestraComando(RettangoloSelezione);
    else
        StatoComando.AnteprimaDisegnata = true;
    StatoCAD.PuntiComando[P2X] = ConvertiXMondo(x);
    StatoCAD.PuntiComando[P2Y] = ConvertiYMondo(y);
    DisegnaFinestraComando(RettangoloSelezione);
}

// The left button needs world coordinates for the search, while the right one passes pixels on,
// because the menu opens at a place on the screen.
void SelezioneMouseDown(int x, int y, int pulsante) {
    if (pulsante == PulsanteSinistro)
        PuntoSelezione(ConvertiXMondo(x), ConvertiYMondo(y), true);
    else if (pulsante == PulsanteDestro)
        ConcludiFaseSelezione(x, y, false);
}

void SelezioneKeyDown(int tasto, const QString& rigaComando) {
    if (tasto == TastoEsc) {
        // The zeros are not used: the position only serves the menu, which Esc does not open.
        ConcludiFaseSelezione(0, 0, true);
        return;
    }
    if (tasto != TastoInvio)
        return;
    // Only east and north are read: a third field is no concern of a selection.
    double e = 0, n = 0;
    // Both coordinates are read before anything is selected, so a bad north leaves the step and
    // the marks as they were. The typed text is not cleared here on failure.
    try {
        e = LeggiEstDaTesto(rigaComando.trimmed());
        n = LeggiNordDaTesto(rigaComando.trimmed());
    } catch (const ErroreConversione&) {
        ScriviMessaggio(Traduci("Punto non valido - Reinserirlo"));
        return;
    }
    // Typed in the user coordinate system, searched in the world.
    PuntoSelezione(TrasformaXUcs(UcsAMondo, e, n), TrasformaYUcs(UcsAMondo, e, n), false);
}
