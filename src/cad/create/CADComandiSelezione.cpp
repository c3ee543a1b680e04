#include "cad/create/CADComandiSelezione.h"

#include "cad/create/CADFunzioniPunto.h"
#include "cad/create/CADSelezione.h"
#include "cad/edit/CADCancella.h"
#include "foundation/CADAnnulla.h"
#include "foundation/CADFunzioni.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADRigenera.h"
#include "foundation/CADTela.h"
#include "foundation/CADUcs.h"
#include "platform/Interfaccia.h"
#include "platform/Traduzione.h"

#include <iterator>

namespace {

constexpr int TastoInvio = 13;
constexpr int TastoEsc = 27;
constexpr int PulsanteSinistro = 0;
constexpr int PulsanteDestro = 1;
constexpr int MarcaUtente = 1;
constexpr int CursorePiano = 1;
constexpr int CursoreSelezione = 4;
constexpr int ComandoFinestraSelezione = 111;
constexpr int RettangoloSelezione = 2;
// The first window corner is P1, the pointer's last position P2.
constexpr size_t P1X = 0, P1Y = 1, P2X = 3, P2Y = 4;

// The rubber rectangle from the first corner to the pointer: drawn again, it disappears.
void RettangoloFinestra() {
    const auto& p = StatoCAD.PuntiComando;
    DisegnaRettangoloSelezione(ConvertiXSchermo(p[P1X]), ConvertiYSchermo(p[P1Y]),
                               ConvertiXSchermo(p[P2X]), ConvertiYSchermo(p[P2Y]),
                               RettangoloSelezione);
}

// The phase is over: idle drawing, the marks stay.
void TerminaFase() {
    StatoComando.Passo = 0;
    StatoComando.Comando = 0;
    StatoComando.AnteprimaDisegnata = false;
    UI().ImpostaCursoreDisegno(CursorePiano);
}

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

// What ending the selection phase of each command does, and when: a row whose condition
// fails, and every code without a row, cancels.
struct FineSelezione {
    int Codice;
    bool (*Condizione)(int selezionati, bool conEsc);
    void (*Azione)(int selezionati);
};

bool ConSelezione(int selezionati, bool) {
    return selezionati > 0;
}

const FineSelezione FiniSelezione[] = {
    {ComandoCancella, ConSelezione, [](int) { CancellaEntitaSelezionate(); }},
    // The right button adds points even to nothing; Esc with nothing selected cancels.
    {ComandoPuntiVertici, [](int selezionati, bool conEsc) { return !conEsc || selezionati > 0; },
     ConcludiPuntiSuPolilinea},
};

void EseguiFineSelezione(int comando, bool conEsc) {
    const int selezionati = StatoCAD.ContatoreSelezionati;
    const auto riga =
        std::find_if(std::begin(FiniSelezione), std::end(FiniSelezione),
                     [comando](const FineSelezione& f) { return f.Codice == comando; });
    if (riga != std::end(FiniSelezione) && riga->Condizione(selezionati, conEsc)) {
        riga->Azione(selezionati);
        return;
    }
    // A cancelled erase forgets the code it was started with.
    StatoCAD.CodiceCancellazione = ComandoCancella;
    ScriviMessaggio(Traduci("- Annullato -"));
}

// The right button (at pixel x, y) or Esc ends the phase.
void ConcludiFaseSelezione(int x, int y, bool conEsc) {
    if (StatoComando.Passo > 0)
        RettangoloFinestra();
    if (!conEsc && StatoComando.Comando == 0 && StatoComando.Passo == 0) {
        UI().MostraMenuRapido(x, y);
        return;
    }
    EseguiFineSelezione(StatoComando.Comando, conEsc);
    TerminaFase();
    UI().SvuotaRigaComando();
    TelaSchermo().StilePenna = Qt::SolidLine;
}

} // namespace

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
    StatoCAD.GancioSelezione();
}

void ComandoDeselezionaTutto() {
    DeselezionaTutto(true);
    RigeneraDisegno(true);
}

void SelezioneFinestraMouseMove(int x, int y) {
    if (StatoComando.Passo != 1)
        return;
    if (StatoComando.AnteprimaDisegnata)
        RettangoloFinestra();
    else
        StatoComando.AnteprimaDisegnata = true;
    StatoCAD.PuntiComando[P2X] = ConvertiXMondo(x);
    StatoCAD.PuntiComando[P2Y] = ConvertiYMondo(y);
    RettangoloFinestra();
}

void SelezioneMouseDown(int x, int y, int pulsante) {
    if (pulsante == PulsanteDestro)
        ConcludiFaseSelezione(x, y, false);
}

void SelezioneKeyDown(int tasto, const QString& rigaComando) {
    if (tasto == TastoEsc) {
        ConcludiFaseSelezione(0, 0, true);
        return;
    }
    if (tasto != TastoInvio)
        return;
    double e = 0, n = 0, q = 0;
    if (!LeggiPuntoDaTesto(rigaComando.trimmed(), e, n, q)) {
        ScriviMessaggio(Traduci("Punto non valido - Reinserirlo"));
        return;
    }
}
