/*
 * Sends mouse and key events to the handlers of the command step in progress. A hash table maps
 * each step's code to up to three function pointers; RegistraGestoriCAD fills it, and the Inoltra
 * functions look up StatoCAD.StatoComando.Comando at every event. Changing that code is therefore
 * enough to change which handlers answer. The codes are those of steps, so one command may use
 * several: move, for instance, has two. An event does nothing when its step has no handler for it
 * or its code is not in the table.
 */
#include "shell/CADEventi.h"

#include "cad/blocks/CADGestioneBlocchi.h"
#include "cad/create/CADComandiArco.h"
#include "cad/create/CADComandiCerchio.h"
#include "cad/create/CADComandiEllisse.h"
#include "cad/create/CADComandiLinea.h"
#include "cad/create/CADComandiPunto.h"
#include "cad/create/CADComandiTesto.h"
#include "cad/create/CADInterroga.h"
#include "cad/create/CADTestoPredefinito.h"
#include "cad/edit/CADArrotonda.h"
#include "cad/edit/CADCancella.h"
#include "cad/edit/CADCongela.h"
#include "cad/edit/CADDividi.h"
#include "cad/edit/CADEsplodi.h"
#include "cad/edit/CADEstendi.h"
#include "cad/edit/CADLista.h"
#include "cad/edit/CADOffset.h"
#include "cad/edit/CADProprietaMultiplo.h"
#include "cad/edit/CADRaccorda.h"
#include "cad/edit/CADSpezza.h"
#include "cad/edit/CADSpostaDuplicaRuota.h"
#include "cad/edit/CADStira.h"
#include "cad/edit/CADTaglia.h"
#include "cad/edit/CADTagliaEstendiSpezza.h"
#include "cad/edit/CADUnisci.h"
#include "cad/edit/TFinUcs.h"
#include "cad/input/CADComandiSelezione.h"
#include "cad/raster/CADGestioneImmagini.h"
#include "foundation/CADAnnulla.h"
#include "foundation/CADFunzioni.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADGriglia.h"
#include "foundation/CADImpostazioni.h"
#include "foundation/CADZoom.h"
#include "print/TFinStampa.h"
#include "shell/CADCommandi.h"
#include "survey/dtm/FinestraDTMQt.h"
#include "survey/dtm/TFinEditaInputContDisc.h"
#include "survey/dtm/TFinEditaInputTriangoli.h"
#include "survey/dtm/TFinOpzAvanzateContDisc.h"

#include <QHash>

namespace {

// A local static is built at the first call, so the table exists even for a module that registers
// handlers during static initialisation. It is returned by reference because registration writes
// to it.
QHash<int, GestoriComando>& Gestori() {
    static QHash<int, GestoriComando> gestori;
    return gestori;
}

// For a code without an entry, QHash::value gives a default GestoriComando with three null
// pointers, which the callers test, and adds nothing to the table, as operator[] would. Being a
// copy, the result stays valid if a handler registers others.
GestoriComando GestoriCorrenti() {
    return Gestori().value(StatoCAD.StatoComando.Comando);
}

// "SELCOLORENABLE 1" / "0": the transparent selection rectangle on or off, kept in CAD.INI
// where the start-up reads it.
bool SelezioneColorata(const QString& rigaComando) {
    // Length of the keyword: characters 0 to 13 are the word, 14 is the blank, and mid(15, 1)
    // below reads the switch.
    constexpr int LunghezzaParola = 14;
    // Only the first 14 characters are compared, in capitals, so "selcolorenable 0" is recognised
    // too.
    if (rigaComando.trimmed().toUpper().left(LunghezzaParola) != "SELCOLORENABLE")
        return false;
    // The switch is the sixteenth character as typed ("SELCOLORENABLE 1"); a shorter text
    // has none and leaves the setting as it is.
    const QString valore = rigaComando.mid(LunghezzaParola + 1, 1).trimmed();
    // Values other than 1 and 0 change nothing, so the bare word works as a query: the message
    // below reports the present setting.
    if (valore == "1")
        StatoCAD.SelezioneTrasparente = true;
    else if (valore == "0")
        StatoCAD.SelezioneTrasparente = false;
    ScriviMessaggio(QStringLiteral("SELCOLORENABLE status: ") +
                    (StatoCAD.SelezioneTrasparente ? "ON" : "OFF"));
    // Comes after the switch is applied, so CAD.INI gets the value the message shows; an unchanged
    // setting is written again.
    CadIni::SelezioneTrasparente.Scrivi(StatoCAD.SelezioneTrasparente);
    return true;
}

} // namespace

// Each code gets its own copy of the handlers. QHash::insert replaces an entry already there, so a
// code listed under two sets keeps only the last one, without any notice.
void RegistraGestoriComando(std::initializer_list<int> codici, const GestoriComando& gestori) {
    for (int codice : codici)
        Gestori().insert(codice, gestori);
}

// A null handler is skipped, so a step may leave out any of the three. The pointer is fetched
// before the call: a handler that switches to another step affects only the events that follow.
void InoltraMouseDown(int x, int y, int pulsante) {
    if (const auto gestore = GestoriCorrenti().MouseDown)
        gestore(x, y, pulsante);
}

void InoltraMouseMove(int x, int y) {
    if (const auto gestore = GestoriCorrenti().MouseMove)
        gestore(x, y);
}

// Handlers return nothing, so the caller cannot learn from here whether the key was used.
void InoltraKeyDown(int tasto, const QString& rigaComando) {
    if (const auto gestore = GestoriCorrenti().KeyDown)
        gestore(tasto, rigaComando);
}

void RegistraGestoriCAD() {
    // Idle, a click picks entities; typed letters are the keyboard shortcuts.
    RegistraGestoriComando(
        {0}, {SelezioneMouseDown, SelezioneFinestraMouseMove,
              [](int tasto, const QString& riga) { EseguiScorciatoiaComandi(tasto, riga); }});
    // One set of pick handlers serves the selecting step of many commands. The call passes no
    // command code, so a handler that must tell them apart has to read the current command itself.
    // For move, duplicate and rotate the selecting step is the base code plus 1.
    RegistraGestoriComando({12, 111, ComandoCancella, ComandoPuntiVertici, ComandoSposta + 1,
                            ComandoDuplica + 1, ComandoRuota + 1, ComandoEsplodi, ComandoTaglia,
                            ComandoEstendi, ComandoUnisci, ComandoLista, ComandoProprieta,
                            ComandoColoreLayer, ComandoCambiaLayer, ComandoCongelaLayer},
                           {SelezioneMouseDown, SelezioneFinestraMouseMove, SelezioneKeyDown});
    // The base codes, without the plus 1, get handlers of their own, so the same command answers a
    // click differently in its two steps. Mixing up the two codes would send clicks to the wrong
    // step.
    RegistraGestoriComando(
        {ComandoSposta, ComandoDuplica, ComandoRuota},
        {SpostaDuplicaRuotaMouseDown, SpostaDuplicaRuotaMouseMove, SpostaDuplicaRuotaKeyDown});
    // Trim and extend come here under a second code, their first being among the selecting steps
    // above; break is registered only here.
    RegistraGestoriComando({ComandoTagliaScelta, ComandoEstendiScelta, ComandoSpezza},
                           {TagliaEstendiSpezzaMouseDown, nullptr, TagliaEstendiSpezzaKeyDown});
    RegistraGestoriComando({ComandoColoreLayerRiferimento, ComandoCambiaLayerRiferimento},
                           {LayerRiferimentoMouseDown, nullptr, LayerRiferimentoKeyDown});
    RegistraGestoriComando({ComandoDividi}, {DividiMouseDown, nullptr, DividiKeyDown});
    // The corners P1 and P3 of the raster calibration by three points, picked on the drawing.
    RegistraGestoriComando({ComandoCalibrazioneTrePunti},
                           {SelezionaPuntoCalibrazione3P, nullptr, CalibrazioneTrePuntiKeyDown});
    // The real points of the raster calibration by N points, picked on the drawing.
    RegistraGestoriComando({ComandoCalibrazioneNPuntiRaster},
                           {SelezionaPuntoCalibrazioneN, nullptr, CalibrazioneNPuntiRasterKeyDown});
    // The real points of the four-point raster calibration, picked on the drawing.
    RegistraGestoriComando(
        {ComandoCalibrazioneProiettiva},
        {SelezionaPuntoCalibrazioneProiettiva, nullptr, CalibrazioneProiettivaKeyDown});
    // Offset is split into three codes with separate click and key handlers; only this one follows
    // the mouse.
    RegistraGestoriComando(
        {ComandoOffset}, {OffsetDistanzaMouseDown, OffsetDistanzaMouseMove, OffsetDistanzaKeyDown});
    RegistraGestoriComando({ComandoOffsetEntita},
                           {OffsetEntitaMouseDown, nullptr, OffsetEntitaKeyDown});
    RegistraGestoriComando({ComandoOffsetLato}, {OffsetLatoMouseDown, nullptr, OffsetLatoKeyDown});
    // The window step borrows the mouse-move handler of the selection, while the displacement step
    // below has its own.
    RegistraGestoriComando(
        {ComandoStira}, {StiraFinestraMouseDown, SelezioneFinestraMouseMove, StiraFinestraKeyDown});
    RegistraGestoriComando(
        {ComandoStiraSpostamento},
        {StiraSpostamentoMouseDown, StiraSpostamentoMouseMove, StiraSpostamentoKeyDown});
    RegistraGestoriComando({ComandoRaccorda}, {RaccordaMouseDown, nullptr, RaccordaKeyDown});
    RegistraGestoriComando({ComandoArrotonda},
                           {ArrotondaMouseDown, SelezioneFinestraMouseMove, ArrotondaKeyDown});
    RegistraGestoriComando(
        {ComandoZoomFinestra},
        {GestisciMouseZoomFinestra, DisegnaElasticoZoomFinestra, GestisciTastiZoomFinestra});
    RegistraGestoriComando({ComandoPan}, {GestisciMousePan, DisegnaElasticoPan, GestisciTastiPan});
    // Line, polyline, area and 3D face share these handlers, so a change in them touches all four
    // commands.
    RegistraGestoriComando(
        {1, 3, 11, 16},
        {GestisciMouseLineaPolilinea, DisegnaElasticoLineaPolilinea, GestisciTastoLineaPolilinea});
    RegistraGestoriComando({2}, {ComandoPuntoMouseDown, nullptr, ComandoPuntoKeyDown});
    RegistraGestoriComando({ComandoInserisciBlocco},
                           {InserimentoBloccoMouseDown, nullptr, InserimentoBloccoKeyDown});
    // Circles 4 and 5 share one set, while the three-point circle, 6, has its own. The arcs are
    // split the same way: 7 and 8 together, 9 apart.
    RegistraGestoriComando(
        {4, 5}, {ComandoCerchioMouseDown, ComandoCerchioMouseMove, ComandoCerchioKeyDown});
    RegistraGestoriComando({ComandoGrigliaPrimoAngolo, ComandoGrigliaSecondoAngolo},
                           {GestisciMouseGriglia, nullptr, GestisciTastiGriglia});
    // Clicks and moves do nothing in this step; it answers only to the keyboard, through the key
    // handler of the two corner steps.
    RegistraGestoriComando({ComandoGrigliaPasso}, {nullptr, nullptr, GestisciTastiGriglia});
    RegistraGestoriComando({6}, {ComandoCerchio3PuntiMouseDown, ComandoCerchio3PuntiMouseMove,
                                 ComandoCerchio3PuntiKeyDown});
    RegistraGestoriComando({7, 8},
                           {ComandoArcoMouseDown, ComandoArcoMouseMove, ComandoArcoKeyDown});
    RegistraGestoriComando(
        {9}, {ComandoArco3PuntiMouseDown, ComandoArco3PuntiMouseMove, ComandoArco3PuntiKeyDown});
    RegistraGestoriComando(
        {30}, {ComandoEllisseMouseDown, ComandoEllisseMouseMove, ComandoEllisseKeyDown});
    // Code 25, the attribute definition, goes through the same handlers as plain text, code 10.
    RegistraGestoriComando({10, 25}, {ComandoTestoMouseDown, nullptr, ComandoTestoKeyDown});
    RegistraGestoriComando({ComandoTestoPredefinito}, {ComandoTestoPredefinitoMouseDown, nullptr,
                                                       ComandoTestoPredefinitoKeyDown});
    RegistraGestoriComando({ComandoRotazioneUcs},
                           {GestisciMouseRotazioneUcs, nullptr, GestisciTastiSceltaUcs});
    RegistraGestoriComando({ComandoOrigineUcs},
                           {GestisciMouseOrigineUcs, nullptr, GestisciTastiSceltaUcs});
    RegistraGestoriComando({ComandoInterrogaCoordinate}, {GestisciMouseInterrogaCoordinate, nullptr,
                                                          GestisciTastoInterrogaCoordinate});
    RegistraGestoriComando({ComandoInterrogaDistanza}, {GestisciMouseInterrogaDistanza, nullptr,
                                                        GestisciTastoInterrogaDistanza});
    RegistraGestoriComando({ComandoInterrogaArea},
                           {GestisciMouseInterrogaArea, nullptr, GestisciTastoInterrogaArea});
    RegistraGestoriComando({ComandoInterrogaAngolo},
                           {GestisciMouseInterrogaAngolo, nullptr, GestisciTastoInterrogaAngolo});
    // The commands of the graphic triangle and line editors.
    RegistraGestoriComando({800}, {InserisciTriangoloGrafico, DisegnaElasticoTriangolo, nullptr});
    // The steps from 800 to 813 register no key handler, so typed keys reach no routine while one
    // of them is current.
    RegistraGestoriComando({801}, {EliminaTriangoliSelezionati, FinestraEditorDTM, nullptr});
    RegistraGestoriComando({810}, {InserisciLineaGrafico, DisegnaElasticoLinea, nullptr});
    RegistraGestoriComando({811}, {EliminaLineeSelezionate, FinestraEditorDTM, nullptr});
    RegistraGestoriComando({812}, {SpostaLineeSelezionate, FinestraEditorDTM, nullptr});
    RegistraGestoriComando({813}, {SelezionaPuntoOpzioniContDisc, nullptr, nullptr});
    // The window of the drawing print.
    RegistraGestoriComando(
        {ComandoFinestraStampa},
        {SelezionaFinestraStampaMouse, DisegnaRettangoloStampa, SelezionaFinestraStampaTastiera});
    // The one step here that also registers a cancelling routine: its mouse-move handler draws a
    // rectangle that has to be cleared if the command is given up.
    RegistraAnnullamentoComando(ComandoFinestraStampa,
                                {CancellaRettangoloStampa, nullptr, nullptr});
}

// True means that the word was recognised, not that a setting changed: "SELCOLORENABLE 5" gives
// true as well.
bool EseguiParolaChiave(const QString& rigaComando) {
    return SelezioneColorata(rigaComando);
}
