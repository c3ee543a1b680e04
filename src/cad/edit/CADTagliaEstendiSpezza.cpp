/*
 * Runs the trim, extend and break commands as a repeated pick. The first two need edges: an
 * existing selection serves at once, otherwise a selection phase runs first and its registered end
 * opens the pick step. Each click or typed point then goes through Scegli, which marks the entity,
 * calls the command's core from the table `Scelte` and prompts again. StatoComando.Comando is what
 * links a pick to its row in the table, so ApriScelta must set it before any pick arrives.
 */
#include "cad/edit/CADTagliaEstendiSpezza.h"

#include "cad/edit/CADEstendi.h"
#include "cad/edit/CADSpezza.h"
#include "cad/edit/CADTaglia.h"
#include "cad/input/CADComandiSelezione.h"
#include "cad/input/CADInputPunti.h"
#include "cad/input/CADOsnap.h"
#include "foundation/CADAnnulla.h"
#include "foundation/CADColori.h"
#include "foundation/CADFunzioni.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADInputComando.h"
#include "foundation/Costanti.h"
#include "platform/Interfaccia.h"
#include "platform/Traduzione.h"

namespace {

// What each pick command says and does.
struct Scelta {
    // The command active during the pick, by which SceltaDi finds the row.
    int Comando;
    const char* Richiesta;
    const char* Riuscita;
    const char* Fallita;
    // The code written to the undo log. It may differ from Comando: the trim pick runs as 210 but
    // logs as 209.
    int Codice;
    // Returns above 0 when the entity was changed, which selects Riuscita rather than Fallita.
    int (*Nucleo)(int codice, int id, double x, double y);
};

const Scelta Scelte[] = {
    {ComandoTagliaScelta, "TAGLIA: Selezionare l'entita' da tagliare", "Entita' tagliata",
     "Impossibile tagliare l'entita' selezionata", ComandoTaglia, TagliaEntitaSelezionata},
    {ComandoEstendiScelta, "ESTENDI: Selezionare l'entita' da estendere", "Entita' estesa",
     "Impossibile estendere l'entita' selezionata", ComandoEstendi, EstendiEntitaSelezionata},
    {ComandoSpezza, "SPEZZA: Selezionare l'entita' da spezzare", "Entita' spezzata",
     "Impossibile spezzare l'entita' selezionata", ComandoSpezza, SpezzaEntitaSelezionata},
};

const Scelta& SceltaDi(int comando) {
    for (const Scelta& s : Scelte)
        if (s.Comando == comando)
            return s;
    // An unknown command falls back on the first row, so callers have a valid reference in every
    // case.
    return Scelte[0];
}

// SPEZZA snaps its click: the snap crosshair while a snap mode is on, else the pick cursor.
int CursoreDi(int comando) {
    const int apertura = StatoCAD.AperturaOsnap;
    // Aperture values 0, 1 and 2 give cursors 1, 2 and 3; a value outside that range falls back on
    // the pick cursor.
    if (comando == ComandoSpezza && StatoCAD.ModiOsnap != 0 && apertura >= 0 && apertura <= 2)
        return apertura + 1;
    return CursoreSelezione;
}

// After the prompt: the pen white for the current layer, the command line emptied.
void AttendiScelta() {
    ImpostaColoreDisegno(Bianco, StatoCAD.LayerCorrente);
    UI().SvuotaRigaComando();
}

void Richiedi(int comando) {
    ScriviMessaggio(Traduci(SceltaDi(comando).Richiesta));
    AttendiScelta();
}

// The pick step `comando` begins, its prompt already printed.
void ApriScelta(int comando) {
    // The command is set before the cursor and the pen. The prompt is left to the caller, since
    // the end of an edge selection prints a text of its own.
    StatoComando.Comando = static_cast<qint16>(comando);
    StatoComando.Passo = 0;
    StatoComando.AnteprimaDisegnata = false;
    UI().ImpostaCursoreDisegno(CursoreDi(comando));
    AttendiScelta();
}

void AvviaScelta(int comando) {
    ScriviMessaggio(Traduci(SceltaDi(comando).Richiesta));
    ApriScelta(comando);
}

// One pick at a world point: the entity under it takes mark 2 and the core runs under a new
// operation id; the prompt comes again whatever happened.
void Scegli(double x, double y, bool cliccato) {
    const Scelta& s = SceltaDi(StatoComando.Comando);
    // A leftover pick mark higher in the list would be taken for the new pick, so both kinds are
    // cleared first.
    TogliMarcheScelta();
    if (ScegliInPunto(x, y, MarcaScelta, "*") >= 0) {
        // The entity is sought at the raw click, and the point is snapped only afterwards:
        // snapping first could carry it away from the entity meant.
        if (cliccato && s.Comando == ComandoSpezza) {
            double z = 0;
            CercaPuntoOsnap(StatoComando.Passo, x, y, z, x, y);
        }
        // Each pick that finds an entity gets its own id, so undo takes back one pick at a time.
        const int id = ++StatoCAD.IdOperazioneAnnulla;
        ScriviMessaggio(Traduci(s.Nucleo(s.Codice, id, x, y) > 0 ? s.Riuscita : s.Fallita));
    } else {
        ScriviMessaggio(Traduci("Entita' non trovata o non valida"));
    }
    Richiedi(s.Comando);
}

// The pick step is numbered one above its edge phase: 209 leads to 210 and 211 to 212. With a
// selection present the edge phase is skipped.
void AvviaConBordi(int fase, const char* selezionaBordi) {
    AnnullaComando();
    if (StatoCAD.ContatoreSelezionati > 0) {
        AvviaScelta(fase + 1);
        return;
    }
    ScriviMessaggio(Traduci(selezionaBordi));
    AvviaFaseSelezione(fase);
}

} // namespace

void AvviaComandoTaglia() {
    AvviaConBordi(ComandoTaglia, "TAGLIA: Selezionare le entita' di riferimento");
}

void AvviaComandoEstendi() {
    AvviaConBordi(ComandoEstendi, "ESTENDI: Selezionare le entita' di riferimento");
}

void AvviaComandoSpezza() {
    AnnullaComando();
    AvviaScelta(ComandoSpezza);
}

void ContinuaTagliaEstendi(int faseSelezione) {
    ScriviMessaggio(Traduci(faseSelezione == ComandoTaglia
                                ? "TAGLIA: selezionare l'entita' da tagliare"
                                : "ESTENDI: selezionare l'entita' da estendere"));
    ApriScelta(faseSelezione + 1);
}

void TagliaEstendiSpezzaMouseDown(int x, int y, int pulsante) {
    if (ClicSinistroOTermina(pulsante, ChiudiComandoDisegno))
        Scegli(ConvertiXMondo(x), ConvertiYMondo(y), true);
}

void TagliaEstendiSpezzaKeyDown(int tasto, const QString& rigaComando) {
    if (!InvioOTermina(tasto, ChiudiComandoDisegno))
        return;
    PuntoComando3D mondo, digitato;
    if (!LeggiPuntoDigitatoORiprova(rigaComando, mondo, digitato))
        return;
    // The false flag keeps a typed point as entered, with no snap.
    Scegli(mondo.X, mondo.Y, false);
}

void RegistraFineSelezioneTagliaEstendi() {
    // The callback ignores its argument and passes on the phase it was registered for.
    RegistraFineSelezione(ComandoTaglia,
                          FineSelezione{[](int) { ContinuaTagliaEstendi(ComandoTaglia); }});
    RegistraFineSelezione(ComandoEstendi,
                          FineSelezione{[](int) { ContinuaTagliaEstendi(ComandoEstendi); }});
}
