/*
 * Runs a two-step command that places points at equal divisions of one picked entity.
 * StatoComando.Passo decides what input means: at 0 a click or typed point goes to Scegli, which
 * marks the entity and moves on to 1; there Enter hands the typed text to Tratti, which calls
 * DividiEntitaSelezionata and closes the command. The picked entity is carried between the steps
 * by its mark alone, not by an index, so the mark must survive until the division.
 */
#include "cad/edit/CADDividi.h"

#include "cad/edit/CADTaglia.h"
#include "cad/input/CADInputPunti.h"
#include "cad/kinds/CADFunzioniPunto.h"
#include "foundation/CADAnnulla.h"
#include "foundation/CADFunzioni.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADRisposteTipo.h"
#include "platform/Interfaccia.h"
#include "platform/Traduzione.h"

#include <vector>

namespace {

void ChiediEntita() {
    ScriviMessaggio(Traduci("DIVIDI: Selezionare l'entita' da dividere"));
    UI().SvuotaRigaComando();
}

void Annulla() {
    AnnullaMarcheScelta();
    ChiudiComandoDisegno();
}

// A pick at step 0: an entity that can be divided asks for the number of parts; any other
// loses its mark and the pick is asked for again.
void Scegli(double x, double y) {
    // The mark of an earlier pick goes first, so that only the new pick is marked when the
    // division looks for its entity.
    TogliMarcheScelta();
    const int testa = ScegliInPunto(x, y, MarcaScelta, "*");
    UI().SvuotaRigaComando();
    if (testa < 0) {
        ScriviMessaggio(Traduci("Entita' non trovata o non valida"));
        return;
    }
    if (!RisposteDelTipo(StatoCAD.ListaEntita[testa]->Tipo).Dividi) {
        AnnullaMarcheScelta();
        ScriviMessaggio(Traduci("Impossibile dividere l'entita' selezionata"));
        ChiediEntita();
        return;
    }
    ScriviMessaggio(Traduci("Inserire il numero di tratti"));
    StatoComando.Passo = 1;
}

// The number typed at step 1: a whole number from 2 up to the limit divides, anything else
// is asked for again.
void Tratti(const QString& testo) {
    bool numero = false;
    // Empty text or text with other characters fails here. Parsing in 64 bits lets 5000000000
    // reach the message about the limit, and after the checks the cast to int loses nothing.
    const qlonglong parti = testo.trimmed().toLongLong(&numero);
    const char* errore = nullptr;
    if (!numero)
        errore = "Punto non valido - Reinserirlo";
    else if (parti < 2)
        errore = "Il numero di tratti deve essere maggiore di 1";
    else if (parti > MassimoTrattiDivisione)
        errore = "Il numero di tratti non puo' superare 100000";
    if (errore) {
        ScriviMessaggio(Traduci(errore));
        UI().SvuotaRigaComando();
        return;
    }
    const int id = ++StatoCAD.IdOperazioneAnnulla;
    // The count is taken before the division so that the difference is the number of points
    // placed: a line cut into 4 parts reports 3.
    const int prima = StatoCAD.ContatoreEntita;
    if (!DividiEntitaSelezionata(static_cast<int>(parti), ComandoDividi, id)) {
        ScriviMessaggio(Traduci("Impossibile dividere l'entita' selezionata"));
    } else {
        ScriviMessaggio(Traduci("Entita' divisa"));
        // With a blank point style the user would see nothing happen.
        ScriviMessaggio(TraduciFormato("Punti inseriti: %s",
                                       {QString::number(StatoCAD.ContatoreEntita - prima)}));
        if (StilePuntoVuoto(StatoCAD.TipoPunto))
            ScriviMessaggio(Traduci("Stile punto vuoto: i punti non sono visibili"));
    }
    // A failed division closes the command as well; only a refused number keeps it open at step 1.
    ConcludiComandoDisegno();
}

} // namespace

bool DividiEntitaSelezionata(int parti, int codice, int id) {
    // The range is checked here too, as the function can be called without going through Tratti.
    if (parti < 2 || parti > MassimoTrattiDivisione)
        return false;
    return LavoraSuEntitaScelta(codice, id, [&](const ModificaEntita& m, const RisposteTipo& tipo) {
               std::vector<InfoIntersezione> punti;
               // Points are added only once the kind has computed them all, so a refusal leaves no
               // partial set in the drawing.
               if (!tipo.Dividi || !tipo.Dividi(m.Testa, m.Fine, parti, punti))
                   return 0;
               for (const InfoIntersezione& p : punti)
                   AggiungiPunto(p.X, p.Y, p.Quota,
                                 {.Layer = StatoCAD.LayerCorrente,
                                  .Colore = StatoCAD.ColoreCorrente,
                                  .CodiceComando = codice,
                                  .IdOperazione = id});
               return 1;
           }) > 0;
}

void AvviaComandoDividi() {
    AvviaComandoScelta(ComandoDividi, "DIVIDI: Selezionare l'entita' da dividere", false);
}

// A left click picks at step 0 only: at step 1 the number is being typed.
void DividiMouseDown(int x, int y, int pulsante) {
    if (pulsante == 1)
        Annulla();
    else if (pulsante == 0 && StatoComando.Passo == 0)
        Scegli(ConvertiXMondo(x), ConvertiYMondo(y));
}

void DividiKeyDown(int tasto, const QString& rigaComando) {
    if (!InvioOTermina(tasto, Annulla))
        return;
    if (StatoComando.Passo != 0) {
        Tratti(rigaComando);
        return;
    }
    PuntoComando3D mondo, digitato;
    if (!LeggiPuntoDigitatoORiprova(rigaComando, mondo, digitato))
        return;
    Scegli(mondo.X, mondo.Y);
}

void RegistraAnnullamentoDividi() {
    RegistraAnnullamentoComando(ComandoDividi, {nullptr, nullptr, AnnullaMarcheScelta});
}
