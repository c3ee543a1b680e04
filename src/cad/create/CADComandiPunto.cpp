/*
 * Adds point entities to the drawing, one at a time from clicks or typed lines, or in bulk on the
 * vertices of marked polylines. In the first way each accepted input becomes a world point that is
 * drawn, stored and followed by a new prompt. The bulk way runs at once when something is
 * selected; otherwise it opens a selection phase, and the handler registered for that command does
 * the work when the phase ends. Both bulk paths find their polylines through the selection marks,
 * so they deselect only after the points are in.
 */
#include "cad/create/CADComandiPunto.h"

#include "cad/input/CADComandiSelezione.h"
#include "cad/input/CADInputPunti.h"
#include "cad/input/CADSelezione.h"
#include "cad/kinds/CADFunzioniPunto.h"
#include "foundation/CADAnnulla.h"
#include "foundation/CADColori.h"
#include "foundation/CADFunzioni.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADRigenera.h"
#include "foundation/CADTela.h"
#include "platform/Interfaccia.h"
#include "platform/Traduzione.h"

namespace {

constexpr int ComandoPuntoCodice = 2;

// Draws, records and adds one point, then asks for the next.
void AggiungiPuntoComando(const PuntoComando3D& p, bool digitato) {
    // The colour is set before the symbol is drawn and before the regeneration record copies
    // tela.ColorePenna. That record is added only when ModoVisualizzazione is 1; the entity itself
    // is added in every mode.
    ImpostaColoreDisegno(StatoCAD.ColoreCorrente, StatoCAD.LayerCorrente);
    Tela& tela = TelaSchermo();
    if (digitato)
        DisegnaSimboloPunto(PennaCopia, StatoCAD.TipoPunto, tela, p.X, p.Y, StatoCAD.ScalaPunto);
    if (StatoCAD.ModoVisualizzazione == 1)
        AggiungiElementoRigenera(3, 0, 0, tela.ColorePenna, StatoCAD.TipoPunto, QString(), p.X, p.Y,
                                 p.Z, StatoCAD.ScalaPunto, 0, 0);
    // A typed point is drawn before its regeneration record is added, a clicked one after it. The
    // two tests of digitato exclude each other, so the symbol is drawn once.
    if (!digitato)
        DisegnaSimboloPunto(PennaCopia, StatoCAD.TipoPunto, tela, p.X, p.Y, StatoCAD.ScalaPunto);
    tela.Rilascia();
    UI().AggiornaAreaDisegno();
    AggiungiPunto(p.X, p.Y, p.Z,
                  {.Layer = StatoCAD.LayerCorrente,
                   .Colore = StatoCAD.ColoreCorrente,
                   .CodiceComando = ComandoPuntoCodice,
                   .IdOperazione = StatoCAD.IdOperazioneAnnulla});
}

void ChiediPunto() {
    ScriviMessaggio(RichiestaPunto("Inserire il punto"));
}

} // namespace

void ComandoPunto() {
    AvviaComandoDisegno(ComandoPuntoCodice,
                        Traduci("PUNTO") + ": " + RichiestaPunto("Inserire il punto"));
}

void ComandoPuntoMouseDown(int x, int y, int pulsante) {
    ClicSvuotaRigaComando(pulsante);
    if (pulsante == 1) {
        ChiudiComandoDisegno();
        return;
    }
    if (pulsante != 0)
        return;
    PuntoComando3D p = PuntoDaPixel(x, y);
    // Snapping can move p, so it comes before the point is stored and echoed, and both then use
    // the same coordinates.
    AgganciaPuntoComando(-1, p);
    AggiungiPuntoComando(p, false);
    ScriviPuntoUtente(p);
    ChiediPunto();
}

void ComandoPuntoKeyDown(int tasto, const QString& rigaComando) {
    if (!InvioOTermina(tasto, ChiudiComandoDisegno))
        return;
    // Enter on an empty line ends the points as Esc does.
    if (rigaComando.trimmed().isEmpty()) {
        ChiudiComandoDisegno();
        return;
    }
    PuntoComando3D mondo, digitato;
    // mondo goes into the drawing, digitato only into the echo. A line that can't be read adds
    // nothing and leaves the command waiting for another.
    if (!LeggiPuntoDigitato(rigaComando, mondo, digitato)) {
        ScriviMessaggio(Traduci("Punto non valido - Reinserirlo"));
        return;
    }
    AggiungiPuntoComando(mondo, true);
    ScriviPuntoDigitato(digitato);
    ChiediPunto();
}

int AggiungiPuntiSuVerticiPolilinea() {
    ListaInfoEntita& lista = StatoCAD.ListaEntita;
    int aggiunti = 0;
    // One undo operation for the whole run: an undo takes all of these points away.
    const int idOperazione = ++StatoCAD.IdOperazioneAnnulla;
    // Only the records that were there before: the new points come after them.
    const int righe = static_cast<int>(lista.size());
    for (int riga = 0; riga < righe; ++riga) {
        const InfoEntita& testa = *lista[riga];
        if (testa.Ruolo != 'E' || testa.Tipo != 'O' || testa.MarcaSelezione <= 0)
            continue;
        // The vertices are the unbroken run of C/O records right after their E/O head. With a
        // marked head at row 4, vertices at 5 to 7 and another head at 8, three points are added;
        // the outer loop then passes over 5 to 7 because their role is not E.
        for (int v = riga + 1; v < righe && lista[v]->Ruolo == 'C' && lista[v]->Tipo == 'O'; ++v) {
            const InfoEntita& vertice = *lista[v];
            AggiungiPunto(vertice.X1, vertice.Y1, vertice.Z1,
                          {.Layer = StatoCAD.LayerCorrente,
                           .Colore = StatoCAD.ColoreCorrente,
                           .CodiceComando = ComandoPuntiVertici,
                           .IdOperazione = idOperazione});
            ++aggiunti;
        }
    }
    return aggiunti;
}

void ComandoPuntiSuVerticiPolilinea() {
    if (StatoCAD.ContatoreSelezionati <= 0) {
        // The running command is cancelled first, because AvviaFaseSelezione then writes the new
        // command code and step.
        AnnullaComando();
        ScriviMessaggio(Traduci("PUNTI SU VERTICE DI POLILINEA: Selezionare le polilinee"));
        AvviaFaseSelezione(ComandoPuntiVertici);
        return;
    }
    UI().CursoreAttesa(true);
    const int aggiunti = AggiungiPuntiSuVerticiPolilinea();
    UI().CursoreAttesa(false);
    DeselezionaTutto(false);
    RigeneraDisegno(true);
    ScriviMessaggio(
        TraduciFormato("PUNTI SU POLILINEA: %s punti aggiunti", {QString::number(aggiunti)}));
    StatoCAD.ContatoreSelezionati = 0;
    StatoComando.Comando = 0;
    StatoComando.Passo = 0;
}

namespace {

void ConcludiPuntiSuPolilinea(int selezionati) {
    ScriviMessaggio(TraduciFormato("PUNTI SU POLILINEA: %s entita' selezionate",
                                   {QString::number(selezionati)}));
    UI().CursoreAttesa(true);
    const int aggiunti = AggiungiPuntiSuVerticiPolilinea();
    UI().CursoreAttesa(false);
    ScriviMessaggio(
        TraduciFormato("PUNTI SU POLILINEA: %s punti aggiunti", {QString::number(aggiunti)}));
    StatoCAD.ContatoreSelezionati = 0;
    DeselezionaTutto(false);
    RigeneraDisegno(false);
}

} // namespace

void RegistraFineSelezionePuntiVertici() {
    RegistraFineSelezione(ComandoPuntiVertici,
                          FineSelezione{ConcludiPuntiSuPolilinea, [](int selezionati, bool conEsc) {
                                            return !conEsc || selezionati > 0;
                                        }});
}
