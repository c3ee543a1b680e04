/*
 * Holds the table of CAD commands and the functions that register, find and run them.
 * RegistraComandiCAD turns the table into entries of StatoCAD.ElencoComandi, and lookups and runs
 * then work on that list. EseguiComando is the full path: it records the code, fires the command
 * hook, runs the start procedure, then updates the repeat caption and the modified mark. Shortcut
 * names are matched to a caption and sent down the same path. A start procedure may rebuild the
 * list while its own entry is running, so nothing in the list is used by reference after such a
 * call.
 */
#include "shell/CADCommandi.h"

#include "cad/blocks/TFBlocchi.h"
#include "cad/create/CADArea.h"
#include "cad/create/CADComandiArco.h"
#include "cad/create/CADComandiCerchio.h"
#include "cad/create/CADComandiEllisse.h"
#include "cad/create/CADComandiLinea.h"
#include "cad/create/CADComandiPunto.h"
#include "cad/create/CADComandiTesto.h"
#include "cad/create/CADComandiTratteggio.h"
#include "cad/create/CADInterroga.h"
#include "cad/create/TFinTestoPredefinito.h"
#include "cad/edit/CADArrotonda.h"
#include "cad/edit/CADCancella.h"
#include "cad/edit/CADDividi.h"
#include "cad/edit/CADEsplodi.h"
#include "cad/edit/CADLayer.h"
#include "cad/edit/CADLista.h"
#include "cad/edit/CADOffset.h"
#include "cad/edit/CADProprietaMultiplo.h"
#include "cad/edit/CADRaccorda.h"
#include "cad/edit/CADSpostaDuplicaRuota.h"
#include "cad/edit/CADStira.h"
#include "cad/edit/CADTagliaEstendiSpezza.h"
#include "cad/edit/CADUnisci.h"
#include "cad/edit/TFinColore.h"
#include "cad/edit/TFinImpostaLayer.h"
#include "cad/edit/TFinImpostaOsnap.h"
#include "cad/edit/TFinImpostaStileFonte.h"
#include "cad/edit/TFinStilePunto.h"
#include "cad/edit/TFinStileTratteggio.h"
#include "cad/edit/TFinTipoLinea.h"
#include "cad/edit/TFinUcs.h"
#include "cad/edit/TFinUnitaMisura.h"
#include "cad/files/CADSalva.h"
#include "cad/input/CADComandiSelezione.h"
#include "cad/raster/CADGestioneImmagini.h"
#include "foundation/CADFunzioni.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADGriglia.h"
#include "foundation/CADImpostazioni.h"
#include "foundation/CADRigenera.h"
#include "foundation/CADSospensione.h"
#include "foundation/CADUndo.h"
#include "foundation/CADZoom.h"
#include "platform/Interfaccia.h"
#include "platform/Traduzione.h"
#include "print/TFinStampa.h"
#include "shell/CADEventi.h"
#include "shell/TFinPreferenze.h"
#include "shell/VociComando.h"

#include <algorithm>
#include <iterator>

namespace {

void Beep() {
    UI().Beep();
}

void NuovoDisegno() {
    CreaNuovoDisegno(1);
}

void Salva() {
    SalvaDisegno();
}

void SalvaConNome() {
    SalvaDisegnoConNome();
}

// Registration order is the order the floating toolbars list them in: keep it (119 and
// 123 come before 120).
const VoceComando ComandiCAD[] = {
    {0, "Nessun comando", -1, -1, Beep},
    {1, "Disegna linea", 1, 35, AvviaComandoLinea},
    {2, "Disegna punto", 1, 50, ComandoPunto},
    {3, "Disegna polilinea", 1, 36, AvviaComandoPolilinea},
    {4, "Disegna cerchio dato il centro ed il raggio", 1, 40, AvviaCerchioCentroRaggio, true},
    {5, "Disegna cerchio dato il centro e un punto", 1, 41, AvviaCerchioCentroPunto, true},
    {6, "Disegna cerchio passante per 3 punti", 1, 42, AvviaCerchio3Punti, true},
    {7, "Disegna arco dato il centro ed il raggio", 1, 37, [] { ComandoArco(7); }, true},
    {8, "Disegna arco dato il centro e un punto", 1, 38, [] { ComandoArco(8); }, true},
    {9, "Disegna arco passante per 3 punti", 1, 39, [] { ComandoArco(9); }, true},
    {10, "Disegna testo", 1, 55, ComandoTesto},
    {11, "Disegna area", 1, 45, AvviaComandoArea},
    {12, "Disegna tratteggio", 1, 44, ComandoTratteggio},
    {13, "Disegna testo predefinito", 1, 56, AvviaTestoPredefinito},
    {16, "Disegna faccia 3D", 1, 46, AvviaComandoFaccia3D},
    {20, "Disegna blocco", 1, 47, [] { MostraGestioneBlocchi(1); }},
    {21, "Carica blocco", 1, 65, [] { MostraGestioneBlocchi(0); }},
    {25, "Disegna definizione di attributo", 1, 48, ComandoDefinizioneAttributo},
    {30, "Disegna ellisse dato il centro e asse maggiore", 1, 43, ComandoEllisse, true},
    {98, "Apri immagine", 1, 2, InserisciImmagine},
    {99, "Proprieta' immagine", 1, 49, MostraGestioneImmagini},
    {101, "Zoom finestra", 1, 28, AvviaZoomFinestra},
    {102, "Zoom in", 1, 26, EseguiZoomIn},
    {103, "Zoom out", 1, 27, EseguiZoomOut},
    {104, "Zoom estensione", 1, 29, EseguiZoomEstensione},
    {105, "Zoom tutto", 1, 30, EseguiZoomTutto},
    {106, "Zoom precedente", 1, 31, EseguiZoomPrecedente},
    {119, "Ridisegna", 1, 25, ComandoRidisegna},
    {123, "Pan", 1, 32, AvviaPan},
    {120, "Annulla ultima operazione", 1, 10, AnnullaUltimaOperazione},
    {121, "Modifica proprieta' - Edita", 1, 21, AvviaComandoLista},
    {122, "Cancella", 1, 11, [] { AvviaComandoCancella(ComandoCancella); }},
    {124, "Proprieta' multiplo", 1, 22, AvviaComandoProprieta},
    {201, "Sposta", 1, 77, AvviaComandoSposta},
    {203, "Duplica", 1, 75, AvviaComandoDuplica},
    {205, "Ruota", 1, 78, AvviaComandoRuota},
    {207, "Esplodi", 1, 86, AvviaComandoEsplodi},
    {209, "Taglia", 1, 80, AvviaComandoTaglia},
    {211, "Estendi", 1, 81, AvviaComandoEstendi},
    {213, "Spezza", 1, 82, AvviaComandoSpezza},
    {214, "Unisci", 1, 83, AvviaComandoUnisci},
    {215, "Dividi", 1, 53, AvviaComandoDividi},
    {216, "Offset", 1, 76, AvviaComandoOffset},
    {219, "Stira", 1, 79, AvviaComandoStira},
    {221, "Raccorda", 1, 85, AvviaComandoRaccorda},
    {223, "Arrotonda", 1, 84, AvviaComandoArrotonda},
    {230, "Crea punti sui vertici di polilinea", 1, 52, ComandoPuntiSuVerticiPolilinea},
    {296, "Cambia colore", 1, 58, AvviaComandoColoreLayer},
    {298, "Cambia layer", 1, 57, AvviaComandoCambiaLayer},
    {299, "Congela layer", 1, 17, AvviaComandoCongelaLayer},
    {397, "Seleziona finestra", 1, 12, ComandoSelezioneFinestra},
    {398, "Seleziona tutto", 1, 13, SelezionaTutto},
    {399, "Deseleziona tutto", 1, 14, ComandoDeselezionaTutto},
    {400, "Interroga coordinate", 1, 70, AvviaInterrogaCoordinate},
    {401, "Interroga distanza", 1, 71, AvviaInterrogaDistanza},
    {402, "Interroga area", 1, 73, AvviaInterrogaArea},
    {403, "Interroga angolo", 1, 72, AvviaInterrogaAngolo},
    {450, "Finestra imposta Osnap", 5, 13, MostraImpostaOsnap},
    {451, "Imposta Osnap nessuno", 5, 1, nullptr, false, 0},
    {452, "Imposta Osnap punto (nodo)", 5, 2, nullptr, false, 1},
    {453, "Imposta Osnap fine", 5, 3, nullptr, false, 2},
    {454, "Imposta Osnap medio", 5, 4, nullptr, false, 4},
    {455, "Imposta Osnap centro", 5, 5, nullptr, false, 8},
    {456, "Imposta Osnap intersezione", 5, 6, nullptr, false, 16},
    {457, "Imposta Osnap perpendicolare", 5, 7, nullptr, false, 32},
    {458, "Imposta Osnap vicino", 5, 8, nullptr, false, 128},
    {459, "Imposta Osnap testo", 5, 9, nullptr, false, 256},
    {460, "Imposta Osnap tratteggio-area", 5, 10, nullptr, false, 512},
    {461, "Imposta Osnap punto+fine", 5, 11, nullptr, false, 3},
    {462, "Imposta Osnap punto+fine+intersezione", 5, 12, nullptr, false, 19},
    {500, "Imposta layer", 1, 57, MostraGestioneLayer},
    {501, "Imposta colore", 1, 19, ScegliColoreCorrente},
    {502, "Imposta tipolinea", 1, 59, MostraGestioneTipoLinea},
    {503, "Imposta stile punto", 1, 60, MostraStilePunto},
    {504, "Imposta unita'", 1, 61, MostraUnitaMisura},
    {505, "Imposta stile testo", 1, 62, MostraStileTesto},
    {506, "Imposta tratteggio", 1, 63, MostraStileTratteggio},
    {508, "Imposta preferenze CAD", 1, 66, MostraPreferenze},
    {509, "Imposta UCS", 0, 68, MostraDialogoUcs},
    {510, "Imposta griglia", 0, 69, AvviaGriglia},
    {600, "Nuovo disegno", 1, 0, NuovoDisegno},
    {601, "Apri disegno DXF", 1, 1, ApriDisegno},
    {602, "Salva disegno", 1, 4, Salva},
    {603, "Salva disegno con nome...", 1, 5, SalvaConNome},
    {604, "Importa (aggiungi) disegno", 1, 3, ImportaDisegno},
    {605, "Stampa disegno", 1, 9, ComandoStampaDisegno},
};

// Replaces the whole set of snap modes; nothing is added to those already on. The value is a sum
// of bits: 19, for point, end and intersection, is 1 + 2 + 16, and 0 leaves no mode on. It is
// stored in 16 signed bits, so the highest bit a new mode can take is 16384.
void ImpostaModiOsnap(int modi) {
    StatoCAD.ModiOsnap = static_cast<qint16>(modi);
    ImpostaCursoreDisegno();
}

// Every entry runs its routine or, without one, sets the snap modes it names.
std::function<void()> ProceduraAvvio(const VoceComando& voce) {
    // Entries 451 to 462 carry no routine, only a mode value, and go on to the lambda below.
    if (voce.Esegui)
        return voce.Esegui;
    // The mode is captured by value, so the procedure does not depend on the entry passed in
    // staying alive.
    return [modi = voce.ModiOsnap] { ImpostaModiOsnap(modi); };
}

// The hooks get an empty routine rather than null, so EseguiComando can call GancioComando without
// testing it. Whatever was hooked before is dropped.
void AzzeraGanci() {
    for (Gancio* gancio :
         {&StatoCAD.GancioComando, &StatoCAD.GancioRigenera, &StatoCAD.GancioFineRigenera,
          &StatoCAD.GancioStira, &StatoCAD.GancioSposta, &StatoCAD.GancioLetturaDXF,
          &StatoCAD.GancioSelezione})
        *gancio = ProceduraVuota;
    StatoCAD.GancioCancella = CancellazioneVuota;
}

// Must stay equal to the code of "Imposta griglia" in the table: ModificaDisegno recognises the
// command by this number.
constexpr int ComandoImpostaGriglia = 510;

// Commands that mark the drawing themselves, only when they change it: the blocks manager
// (loading, renaming, deleting, inserting), undo (not of a view) and the text styles.
// The grid lives in CAD.INI, never in the drawing: setting it, or giving it up, changes no
// drawing.
constexpr int ComandiCheSegnanoDaSe[] = {20, 21, 120, 505, ComandoImpostaGriglia};

// For the others the mark follows the code, not what the command did: even a cancelled erase
// counts.
bool ModificaDisegno(int codice) {
    // Tested first because 20, 21, 120, 505 and 510 all lie inside the ranges below and would
    // count as changes.
    if (std::find(std::begin(ComandiCheSegnanoDaSe), std::end(ComandiCheSegnanoDaSe), codice) !=
        std::end(ComandiCheSegnanoDaSe))
        return false;
    // The gaps keep out zoom and redraw (101 to 119), pan (123), selection and queries (397 to
    // 403) and the file and print commands (600 to 605): 122 gives true, 123 false, 124 true
    // again. The range from 450 also takes in the snap commands, so choosing a snap mode marks the
    // drawing. A new command gets its answer from its number alone, so pick the number with these
    // ranges in mind.
    return (codice >= 1 && codice <= 99) || (codice >= 120 && codice <= 122) ||
           (codice >= 124 && codice <= 299) || (codice >= 450 && codice <= 599);
}

} // namespace

void AggiungiComando(const VoceComando& voce) {
    AggiungiComando(voce, ProceduraAvvio(voce));
}

// The list becomes the owner of the new entry. A code already present is not refused:
// EseguiComando would run both entries, while AvviaComandoDiretto and CercaIndiceComando stop at
// the first.
void AggiungiComando(const VoceComando& voce, std::function<void()> avvio) {
    auto oper = std::make_unique<InfoOper>();
    oper->NumeroListaImmagini = voce.Lista;
    oper->IndiceImmagine = voce.Indice;
    oper->Codice = voce.Codice;
    // Translated once, at registration; EseguiComandoPerNome later compares names against this
    // translated text.
    oper->Descrizione = Traduci(QString::fromUtf8(voce.Descrizione));
    oper->Esegui = std::move(avvio);
    StatoCAD.ElencoComandi.push_back(std::move(oper));
}

// Appends without emptying the list, so a rebuild has to clear it first, or each command would be
// there twice and run twice.
void RegistraComandiCAD() {
    AzzeraGanci();
    // Must be read before the loop, which uses it to leave out the seven circle, arc and ellipse
    // entries.
    StatoCAD.UcsAttivo = CadIni::UcsAttivo.Valore();
    for (const VoceComando& voce : ComandiCAD)
        if (!(voce.SoloSenzaUcs && StatoCAD.UcsAttivo))
            AggiungiComando(voce);
    // Repeating this on a rebuild leaves no duplicates, since the handlers are stored by code and
    // a new registration replaces the old one.
    RegistraGestoriCAD();
}

void EseguiComando(int codice) {
    // Goes by row number and reads the size again at each pass, because a rebuild during the run
    // would invalidate iterators.
    for (size_t riga = 0; riga < StatoCAD.ElencoComandi.size(); ++riga) {
        if (StatoCAD.ElencoComandi[riga]->Codice != codice)
            continue;
        // Recorded before the hook and the start procedure, so both can already read which command
        // is starting.
        StatoCAD.UltimoComando = codice;
        StatoCAD.GancioComando();
        // Copies: a start procedure may rebuild the registry (UCS switch) under our feet.
        const InfoOper voce = *StatoCAD.ElencoComandi[riga];
        voce.Esegui();
        // Uses the copied caption, as the entry in the list may be gone by now. It is already
        // translated; only the pattern around it still has to be.
        StatoCAD.TitoloRipetiComando = TraduciFormato("Ripeti %s", {voce.Descrizione});
        if (ModificaDisegno(codice))
            StatoCAD.DisegnoModificato = true;
    }
}

void AvviaComandoDiretto(int codice) {
    for (const auto& voce : StatoCAD.ElencoComandi) {
        if (voce->Codice == codice) {
            // A copy: a start procedure may rebuild the registry.
            const InfoOper copia = *voce;
            copia.Esegui();
            // Returning at once matters: after a rebuild the iterators of this loop would no
            // longer be valid.
            return;
        }
    }
}

// Rows are not codes, and they shift with the UCS. In a list built from empty, code 10 is in row
// 10 with the UCS off and in row 4 with it on, because codes 4 to 9 are left out. Keep the code
// and ask for the row again after a rebuild.
int CercaIndiceComando(int codice) {
    const auto& elenco = StatoCAD.ElencoComandi;
    for (size_t riga = 0; riga < elenco.size(); ++riga)
        if (elenco[riga]->Codice == codice)
            return static_cast<int>(riga);
    // The same answer as for code 0 itself, so the caller cannot tell a missing code from "Nessun
    // comando".
    return 0;
}

QString TestoRipetiComando() {
    return StatoCAD.TitoloRipetiComando;
}

bool EseguiComandoPerNome(const QString& nome) {
    // The captions in the list are translated, so the name needs the same translation before the
    // comparison.
    const QString cercato = Traduci(nome.trimmed());
    for (const auto& voce : StatoCAD.ElencoComandi) {
        // Code 0 is skipped, so typing its caption counts as an unknown name and returns false
        // instead of beeping.
        if (voce->Codice == 0 || voce->Descrizione.compare(cercato, Qt::CaseInsensitive) != 0)
            continue;
        // Going through the code gives the run its repeat caption and modified mark. The entry is
        // not touched afterwards, since the run may have rebuilt the list.
        EseguiComando(voce->Codice);
        return true;
    }
    return false;
}

// EseguiComandoPerNome is the callback that runs a shortcut's command. Shortcuts are therefore
// tied to captions: changing a caption in the table breaks those that name it.
bool EseguiScorciatoiaComandi(int tasto, const QString& rigaComando) {
    return EseguiScorciatoiaTastiera(tasto, rigaComando, EseguiComandoPerNome);
}
