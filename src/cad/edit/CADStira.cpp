/*
 * Stretches the drawing in two phases that share StatoComando and the selection marks. The window
 * steps call PuntoSelezione until the right button or Esc, when FineFinestre either closes the
 * command or hands over to the displacement steps. Those take a base point and a second point, and
 * Applica passes the difference to StiraEntitaSelezionate, which lets each entity's kind move its
 * own points. The marks left by the windows are the only record of what was taken, so they must
 * last until the core has run.
 */
#include "cad/edit/CADStira.h"

#include "cad/edit/CADTaglia.h"
#include "cad/input/CADComandiSelezione.h"
#include "cad/input/CADInputPunti.h"
#include "cad/input/CADSelezione.h"
#include "foundation/CADAnnulla.h"
#include "foundation/CADColori.h"
#include "foundation/CADFunzioni.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADRigenera.h"
#include "foundation/CADRisposteTipo.h"
#include "foundation/CADSospensione.h"
#include "foundation/CADTela.h"
#include "foundation/Costanti.h"
#include "platform/Interfaccia.h"
#include "platform/Traduzione.h"

namespace {

// A window's point at op 219: the first corner, or the second that closes the window.
const ModoSelezione FinestraStira{QStringLiteral("*"), MarcaStira, false};

// Taken by a window: its head, or one of its parts (an insert's attribute).
bool Presa(int testa, int fine) {
    const ListaInfoEntita& lista = StatoCAD.ListaEntita;
    // The head decides for the whole entity: when it is hidden, marks on its other records do not
    // count.
    if (lista[testa]->Nascosto != 0)
        return false;
    for (int r = testa; r <= fine; ++r)
        if (lista[r]->MarcaSelezione > 0)
            return true;
    return false;
}

// The windows are over: with something taken the displacement is asked for.
void FineFinestre() {
    // A step above 0 means a first corner is waiting for its opposite one, with a rectangle to
    // take off the screen before the phase changes.
    if (StatoComando.Passo > 0)
        TogliRettangoloFinestra();
    TelaSchermo().StilePenna = Qt::SolidLine;
    if (StatoCAD.ContatoreSelezionati <= 0) {
        ChiudiComandoDisegno();
        return;
    }
    ScriviMessaggio(Traduci("STIRA") + ": " + Traduci("Inserire il punto base"));
    UI().SvuotaRigaComando();
    // From here Passo counts for the displacement: 0 waits for the base point, above 0 for the
    // second point.
    StatoComando.Comando = ComandoStiraSpostamento;
    StatoComando.Passo = 0;
    StatoComando.AnteprimaDisegnata = false;
    ImpostaCursoreDisegno();
}

// Cancelled in op 220: the entities stay selected, the window marks of their parts go.
void Annulla() {
    TogliElasticoPrimoSecondo(StatoComando.Passo);
    AnnullaMarcheScelta();
    ChiudiComandoDisegno();
}

void PuntoBase(const PuntoComando3D& p) {
    ImpostaColoreDisegno(Bianco, StatoCAD.LayerCorrente);
    PrimoPuntoComando(p);
}

// One id is drawn for the whole stretch, so a single undo takes back every entity. The selection
// is dropped only after the core, which reads the marks to know what to move, and the regeneration
// then shows the new geometry without highlight.
void Applica(const PuntoComando3D& secondo) {
    const PuntoComando3D base = LeggiSlot(1);
    const int id = ++StatoCAD.IdOperazioneAnnulla;
    StiraEntitaSelezionate(MarcaStira, ComandoStira, id, base.X, base.Y, secondo.X, secondo.Y);
    DeselezionaTutto(false);
    RigeneraDisegno(false);
    ConcludiComandoDisegno();
}

} // namespace

// Walks the list entity by entity, not record by record. A head at row 4 whose records end at row
// 6 is handled as 4 to 6, then the loop goes on at row 7. The displacement has 0 in elevation,
// whatever the two points carry.
int StiraEntitaSelezionate(int marca, int codice, int id, double baseX, double baseY,
                           double secondoX, double secondoY) {
    UI().CursoreAttesa(true);
    const Spostamento d{secondoX - baseX, secondoY - baseY, 0};
    for (int testa = 0; testa < static_cast<int>(StatoCAD.ListaEntita.size()); ++testa) {
        const int fine = FineEntita(testa);
        if (Presa(testa, fine)) {
            // The copy for the undo log must be taken before the kind moves anything, or undo
            // would bring back the stretched coordinates.
            RegistraEntitaModificata(codice, id, testa, fine);
            if (const auto stira = RisposteDelTipo(StatoCAD.ListaEntita[testa]->Tipo).Stira)
                stira(testa, fine, marca, d);
        }
        testa = fine;
    }
    SegnalaEntitaModificate();
    UI().CursoreAttesa(false);
    return 0;
}

void AvviaComandoStira() {
    AvviaComandoScelta(ComandoStira, "STIRA: Selezionare le entita'", true);
}

void StiraFinestraMouseDown(int x, int y, int pulsante) {
    if (pulsante == 1)
        FineFinestre();
    else if (pulsante == 0)
        PuntoSelezione(ConvertiXMondo(x), ConvertiYMondo(y), true, FinestraStira);
}

void StiraFinestraKeyDown(int tasto, const QString& rigaComando) {
    if (!InvioOTermina(tasto, FineFinestre))
        return;
    PuntoComando3D mondo, digitato;
    if (!LeggiPuntoDigitatoORiprova(rigaComando, mondo, digitato))
        return;
    PuntoSelezione(mondo.X, mondo.Y, false, FinestraStira);
}

void StiraSpostamentoMouseDown(int x, int y, int pulsante) {
    if (!ClicSinistroOTermina(pulsante, Annulla))
        return;
    if (StatoComando.Passo == 0) {
        const PuntoComando3D p = PuntoCliccato(x, y, 0);
        PuntoBase(p);
        ScriviPuntoUtente(p);
        ChiediSecondoPunto("Inserire il secondo punto");
        return;
    }
    // The rubber band is taken off before the second point is used, since Applica changes and
    // redraws the drawing under it.
    TogliElasticoPrimoSecondo(1);
    const PuntoComando3D p = PuntoCliccato(x, y, 1);
    ScriviPuntoUtente(p);
    Applica(p);
}

void StiraSpostamentoKeyDown(int tasto, const QString& rigaComando) {
    if (!InvioOTermina(tasto, Annulla))
        return;
    PuntoComando3D mondo, digitato;
    if (!LeggiPuntoDigitatoORiprova(rigaComando, mondo, digitato))
        return;
    ScriviPuntoDigitato(digitato);
    // The same two steps as with the mouse, but the point comes in two forms: `digitato` is echoed
    // to the user, `mondo` is what the command works with.
    if (StatoComando.Passo == 0) {
        PuntoBase(mondo);
        ChiediSecondoPunto("Inserire il secondo punto");
        return;
    }
    TogliElasticoPrimoSecondo(1);
    Applica(mondo);
}

void StiraSpostamentoMouseMove(int x, int y) {
    if (StatoComando.Passo > 0)
        ElasticoSuPuntatore(2, x, y, ElasticoPrimoSecondo);
}

// Both phases drop the window marks; the displacement phase also has a rubber band to remove.
void RegistraAnnullamentoStira() {
    RegistraAnnullamentoComando(ComandoStira, {nullptr, nullptr, AnnullaMarcheScelta});
    RegistraAnnullamentoComando(ComandoStiraSpostamento,
                                {TogliElasticoPrimoSecondo, nullptr, AnnullaMarcheScelta});
}
