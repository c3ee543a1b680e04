/*
 * Rounds the selected polylines, either at once when a selection exists or after a selection phase
 * fed by mouse and keyboard. Both ways meet in Arrotonda, which opens one undo operation, changes
 * the entities, redraws and reports. The command's progress is held in the shared StatoComando,
 * and the selection in the marks of the entity list together with ContatoreSelezionati, which must
 * change in step.
 */
#include "cad/edit/CADArrotonda.h"

#include "cad/input/CADComandiSelezione.h"
#include "cad/input/CADInputPunti.h"
#include "foundation/CADAnnulla.h"
#include "foundation/CADFunzioni.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADInputComando.h"
#include "foundation/CADRigenera.h"
#include "foundation/CADRisposteTipo.h"
#include "foundation/CADTela.h"
#include "platform/Interfaccia.h"
#include "platform/Traduzione.h"

namespace {

const ModoSelezione SoloPolilinee{QStringLiteral("O"), MarcaUtente, true};

// What was selected is rounded and the outcome told; those not rounded stay selected.
void Arrotonda() {
    // Taken before the rounding, since the report needs the number selected at the start.
    const int selezionati = StatoCAD.ContatoreSelezionati;
    // One new number for the whole run, so a single undo takes back every polyline rounded by it.
    const int id = ++StatoCAD.IdOperazioneAnnulla;
    const int arrotondate = ArrotondaPolilineeSelezionate(ComandoArrotonda, id);
    RigeneraDisegno(true);
    ScriviEsitoSelezione(arrotondate, selezionati,
                         "Impossibile arrotondare le entita' selezionate!",
                         "%s entita' arrotondate - %s entita' ignorate", "%s entita' arrotondate");
    // The entities passed over keep their marks and must stay counted: 5 selected and 3 rounded
    // leave 2.
    StatoCAD.ContatoreSelezionati -= arrotondate;
}

// Shared end of the selection phase for mouse and keyboard. The window rectangle is taken away
// before the rounding redraws the drawing, and the pen goes back to solid for whatever is drawn
// next.
void Concludi() {
    if (StatoComando.Passo > 0)
        TogliRettangoloFinestra();
    Arrotonda();
    ConcludiComandoDisegno();
    TelaSchermo().StilePenna = Qt::SolidLine;
}

} // namespace

// An entity is a run of records from its head to FineEntita. The loop tests the head alone and
// then jumps to the end of the run: with a head at 4 and its end at 6, the next head looked at is
// 7.
int ArrotondaPolilineeSelezionate(int codice, int id) {
    UI().CursoreAttesa(true);
    ListaInfoEntita& lista = StatoCAD.ListaEntita;
    int arrotondate = 0;
    for (int testa = 0; testa < static_cast<int>(lista.size()); ++testa) {
        const InfoEntita& h = *lista[testa];
        const int fine = FineEntita(testa);
        const auto arrotonda = RisposteDelTipo(h.Tipo).Arrotonda;
        if (h.Ruolo == 'E' && h.MarcaSelezione == MarcaUtente && h.Nascosto == 0 && arrotonda) {
            // The undo copy must be taken before the change, or undo would bring back the rounded
            // form. `fine` is used again afterwards, so the kind's rounding routine must not add
            // or remove records.
            RegistraEntitaModificata(codice, id, testa, fine);
            arrotonda(testa, fine);
            for (int r = testa; r <= fine; ++r)
                lista[r]->MarcaSelezione = 0;
            ++arrotondate;
        }
        testa = fine;
    }
    UI().CursoreAttesa(false);
    return arrotondate;
}

// The command in progress is ended first, so its state cannot mix with this one. With a selection
// present no phase is opened, and command and step go back to 0.
void AvviaComandoArrotonda() {
    AnnullaComando();
    if (StatoCAD.ContatoreSelezionati > 0) {
        ScriviMessaggio(TraduciFormato("ARROTONDA: Trovati %s",
                                       {QString::number(StatoCAD.ContatoreSelezionati)}));
        Arrotonda();
        StatoComando.Comando = 0;
        StatoComando.Passo = 0;
        return;
    }
    ScriviMessaggio(Traduci("ARROTONDA: Selezionare le polilinee"));
    StatoComando.Comando = ComandoArrotonda;
    StatoComando.Passo = 0;
    // No window is drawn yet; the cancel routine reads this flag to tell whether one was open.
    StatoComando.AnteprimaDisegnata = false;
    UI().ImpostaCursoreDisegno(CursoreSelezione);
    UI().SvuotaRigaComando();
}

// Button 1 ends the selection and rounds, button 0 picks at the point converted to drawing
// coordinates; other buttons do nothing.
void ArrotondaMouseDown(int x, int y, int pulsante) {
    if (pulsante == 1)
        Concludi();
    else if (pulsante == 0)
        PuntoSelezione(ConvertiXMondo(x), ConvertiYMondo(y), true, SoloPolilinee);
}

// InvioOTermina is given Concludi, so ending from the keyboard rounds just as the right button
// does. A line that cannot be read as a point leaves the selection as it was.
void ArrotondaKeyDown(int tasto, const QString& rigaComando) {
    if (!InvioOTermina(tasto, Concludi))
        return;
    PuntoComando3D mondo, digitato;
    if (!LeggiPuntoDigitatoORiprova(rigaComando, mondo, digitato))
        return;
    PuntoSelezione(mondo.X, mondo.Y, false, SoloPolilinee);
}

// The flag is read before the rectangle is removed, so the value returned tells whether a window
// was open when the cancel came.
void RegistraAnnullamentoArrotonda() {
    RegistraAnnullamentoComando(ComandoArrotonda, {[](int) {
                                                       const bool aperta =
                                                           StatoComando.AnteprimaDisegnata;
                                                       TogliRettangoloFinestra();
                                                       return aperta;
                                                   },
                                                   nullptr, nullptr});
}
