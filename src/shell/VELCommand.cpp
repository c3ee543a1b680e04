#include "shell/VELCommand.h"

#include "cad/edit/CADCancella.h"
#include "cad/input/CADComandiSelezione.h"
#include "foundation/CADGlobali.h"
#include "platform/Traduzione.h"
#include "shell/CADEventi.h"
#include "shell/VELMenu.h"
#include "shell/VociComando.h"
#include "survey/cogo/TFinPianoQuotAllinSquadro.h"
#include "survey/cogo/TFinPianoQuotNuoviPunti.h"
#include "survey/cogo/VELCalibrazioneNPunti.h"
#include "survey/cogo/VELComandiCogo.h"
#include "survey/cogo/VELListaRiferimenti.h"
#include "survey/cogo/VELNuoviPunti.h"
#include "survey/contours/TFinCambiaLayer.h"
#include "survey/contours/TFinDisegnaCurveLivello.h"
#include "survey/contours/TFinDisegnaScarpate.h"
#include "survey/contours/TFinElevaAssegnaQuote.h"
#include "survey/contours/TFinProgettaScarpata.h"
#include "survey/contours/TFinProiettaPuntiTraModelli.h"
#include "survey/contours/VELDividiArea.h"
#include "survey/contours/VELProiettaPolDTM.h"
#include "survey/contours/VELProiettaPuntiDTM.h"
#include "survey/jobs/BrowseDB.h"
#include "survey/jobs/TFinBrowse.h"
#include "survey/jobs/VELCancellaRilievo.h"
#include "survey/points/TFinStampaPunti.h"
#include "survey/points/TFinStampaTriangoli.h"
#include "survey/points/VELPunto.h"
#include "survey/points/VELStampaContDisc.h"
#include "survey/sections/drawing/VELSezioniAreaDisegno.h"
#include "survey/sections/drawing/VELSezioniEditorGrafico.h"
#include "survey/sections/forms/TFinEditaInputSezioni.h"
#include "survey/sections/forms/TFinGruppoSezCalcAreaVolume.h"
#include "survey/sections/forms/TFinImportaProfiloMultiplo.h"
#include "survey/sections/forms/TFinSezioni1Calcola.h"
#include "survey/sections/forms/TFinSezioniArea.h"
#include "survey/sections/forms/TFinSezioniCompensa.h"
#include "survey/sections/forms/TFinSezioniOpzAvUgualePendenza.h"
#include "survey/sections/forms/TFinSezioniStampa.h"
#include "survey/sections/group/VELGruppoSezRelazioni.h"
#include "survey/sections/group/VELGruppoSezStampa.h"

namespace {

// One survey entry: as a command row, and whether it is refused while no job is current.
struct ComandoRilievo {
    int Codice;
    const char* Descrizione; // caption before translation
    int Lista;               // image list and icon
    int Indice;
    InoltroRilievo Esegui;
    bool ServeLavoro = true;
};

// The entries that set up a job, or work on the drawing alone.
constexpr bool SenzaLavoro = false;

// Registration order is the order of the survey image lists (8 to 14) and of the toolbars
// built from them: keep it. Group 14 repeats the most used features with its own icons.
// The survey erases start the CAD erase with their own code, which reaches the erase hook;
// every other entry shares its forwarder with the menu item that makes the same call.
const ComandoRilievo ComandiRilievo[] = {
    {2000, "Imposta lavoro", 8, 0, LavoriImpostaLavoroClick, SenzaLavoro},
    {2001, "Edita - input manuale", 8, 1, LavoriEditaInputManualeClick},
    {2002, "Input da norBa Catasto", 8, 2, LavoriInputNorbaCatastoClick},
    {2003, "Input da file Ascii", 8, 3, LavoriInputAsciiEstNordQuotaNotaClick},
    {2004, "Input da file Dxf", 8, 4, LavoriInputDxfPuntiClick},
    {2005, "Input a griglia", 8, 5, LavoriInputGrigliaClick},
    {2006, "Disegna planimetria", 8, 6, PianoQuotatoDisegnaPlanimetriaClick},
    {2007, "Input a griglia", 8, 5, INPUTAGRIGLIARizeClick},
    {2010, "Cancella Topografico punto", 8, 0, [] { AvviaComandoCancella(2010); }, SenzaLavoro},
    {2011, "Cancella Topografico Punto_ContDisc_Triangolo", 8, 0,
     [] { AvviaComandoCancella(2011); }, SenzaLavoro},
    {2012, "Cancella topografico Triangolo", 8, 0, [] { AvviaComandoCancella(2012); }, SenzaLavoro},
    {2013, "Cancella topografico ContDisc Raccorda", 8, 0, [] { AvviaComandoCancella(2013); },
     SenzaLavoro},
    {2014, "Inverti triangoli", 8, 0, [] { AvviaComandoCancella(2014); }, SenzaLavoro},
    {2100, "Edit grafico Contorni-Discontinuità", 9, 0, EditGraficoContDiscPosizionato},
    {2101, "Disegna Contorni-Discontinuità-Punti", 9, 1, TriangoliElabAutoDisegnaContDiscClick},
    {2102, "Elabora triangoli", 9, 2, TriangoliElabAutoElaboraTriangoliClick},
    {2103, "Disegna modello a facce", 9, 3, TriangoliDisegnaFacceClick},
    {2104, "Disegna modello digitale", 9, 4, TriangoliDisegnaModDigitClick},
    {2200, "Ricerca quota di compenso", 10, 0, RicercaQuotaCompenso},
    {2201, "Ricerca inclinazione media", 10, 1, RicercaInclinazioneMedia},
    {2202, "Crea piano di progetto orizzontale", 10, 2, VolumiCreaPianoOrizClick},
    {2203, "Crea piano di progetto inclinato passante per il baricentro", 10, 3,
     VolumiCreaPianoInclBaricentroClick},
    {2204, "Crea piano di progetto inclinato passante per un punto", 10, 4,
     VolumiCreaPianoInclPuntoClick},
    {2205, "Crea piano di progetto passante per tre punti", 10, 5, VolumiCreaPiano3PuntiClick},
    {2206, "Calcola volumi tra piani", 10, 6, VolumiCalcolaClick},
    {2300, "Disegna curve di livello", 11, 0, CurLivDisegnaCurveLivelloClick},
    {2301, "Arrotonda tutte le curve di livello", 11, 1, CurLivArrotondaTutteClick, SenzaLavoro},
    {2302, "Annulla arrotondamento", 11, 2, CurLivAnnullaArrotondamentoClick, SenzaLavoro},
    {2303, "Eleva curve di livello", 11, 3, CurLivElevaClick, SenzaLavoro},
    {2304, "Assegna quote", 11, 4, CurLivAssegnaQuoteClick, SenzaLavoro},
    {2305, "Disegna scarpate", 11, 5, CurLivDisegnaScarpateClick, SenzaLavoro},
    {2306, "Seleziona scarpate", 11, 6, CurLivSelezionaScarpateClick, SenzaLavoro},
    {2400, "Crea sezioni dall'archivio dei punti", 12, 0, SezioniCreaDaPuntiClick},
    {2401, "Crea sezioni da polilinee 3D", 12, 1, SezioniCreaDaPoly3DClick},
    {2402, "Crea sezioni da linee polilinee su entità", 12, 2, SezioniCreaDaLineeSuEntitaClick},
    {2403, "Crea sezioni dall'archivio dei triangoli", 12, 3, SezioniCreaDaTriangoliClick},
    {2404, "Edita singola sezione", 12, 4, SezioniEditaSingolaClick},
    {2405, "Disegna sezione 2D", 12, 5, Sezioni1Disegna2DClick},
    {2406, "Disegna sezione contabile", 12, 6, Sezioni1DisegnaContClick},
    {2500, "Edita gruppo di sezioni", 13, 0, GruppoSezEditManualeClick},
    {2501, "Calcola aree", 13, 1, GruppoSezCalcolaAreaClick},
    {2502, "Calcola volumi", 13, 2, GruppoSezCalcolaVolumeClick},
    {2503, "Disegna sezioni 2D", 13, 3, GruppoSezDisegna2DClick},
    {2504, "Disegna planimetria sezioni", 13, 4, GruppoSezDisegnaPlanimetriaClick},
    {2600, "Imposta lavoro", 14, 0, LavoriImpostaLavoroClick, SenzaLavoro},
    {2601, "Input a griglia", 14, 1, INPUTAGRIGLIARizeClick},
    {2602, "Input da nbGps", 14, 2, LavoriInputNbGpsClick},
    {2603, "Edita - input manuale", 14, 3, LavoriEditaInputManualeClick},
    {2604, "Disegna planimetria", 14, 4, PianoQuotatoDisegnaPlanimetriaClick},
    {2605, "Edit grafico Contorni-Discontinuità", 14, 5, EditGraficoContDiscPosizionato},
    {2606, "Elabora triangoli", 14, 6, ElaboraTriangoliTuttiModelli},
    {2607, "Disegna modello a facce", 14, 7, TriangoliDisegnaFacceClick},
    {2608, "Ricerca quota di compenso e inclinazione media", 14, 8,
     VolumiRicercaQuotaCompensoInclClick},
    {2609, "Crea piano di progetto inclinato passante per il baricentro", 14, 9,
     VolumiCreaPianoInclBaricentroClick},
    {2610, "Calcola volumi tra piani", 14, 10, VolumiCalcolaClick},
    {2611, "Planimetria sterri e riporti per classi", 14, 11,
     PLANIMETRIASTERRIERIPORTIPERCLASSI1Click},
    {2612, "Planimetria quotata di sterri e riporti", 14, 12,
     PLANIMETRIAQUOTATADISTERRIERIPORTI1Click},
    {2613, "Planimetria sterri e riporti per spessori", 14, 13,
     PLANIMETRIASTERRIERIPORTIPERSPESSORI1Click},
    {2614, "Momento di trasporto", 14, 14, MOMENTODITRASPORTO1Click},
};

} // namespace

void RegistraComandiRilievo() {
    StatoCAD.GancioCancella = CancellaElementiRilievo;
    // The steps of the two contour elevation commands.
    RegistraGestoriComando({ComandoElevaCurve},
                           {ElevaCurveMouseDown, SelezioneFinestraMouseMove, nullptr});
    RegistraGestoriComando({ComandoAssegnaQuote},
                           {AssegnaQuoteCurveMouseDown, nullptr,
                            [](int tasto, const QString&) { AssegnaQuoteCurveKeyDown(tasto); }});
    // Slope hatching: the steps of drawing and of selecting the ticks.
    RegistraGestoriComando({ComandoDisegnaScarpate},
                           {DisegnaScarpateMouseDown, nullptr, DisegnaScarpateKeyDown});
    RegistraGestoriComando({ComandoSelezionaScarpate},
                           {SelezionaScarpateMouseDown, nullptr, SelezionaScarpateKeyDown});
    // Slope design: the steps that pick the polyline and the side.
    RegistraGestoriComando({ComandoProgettaScarpata},
                           {ProgettaScarpataEntitaMouseDown, nullptr, nullptr});
    RegistraGestoriComando({ComandoLatoScarpata},
                           {ProgettaScarpataLatoMouseDown, nullptr, nullptr});
    // Draping polylines on a TIN: its selection phase reads no keys; the right button runs it.
    RegistraGestoriComando({ComandoProiettaPolDTM},
                           {SelezioneMouseDown, SelezioneFinestraMouseMove, nullptr});
    RegistraFineSelezione(ComandoProiettaPolDTM, ConcludiProiettaPolDTM);
    RegistraGestoriComando({ComandoProiettaPuntiDTM},
                           {SelezioneMouseDown, SelezioneFinestraMouseMove, nullptr});
    RegistraFineSelezione(ComandoProiettaPuntiDTM, ConcludiProiettaPuntiDTM);
    RegistraGestoriComando({ComandoDividiArea},
                           {SelezioneMouseDown, SelezioneFinestraMouseMove, nullptr});
    RegistraFineSelezione(ComandoDividiArea, ConcludiDividiArea);
    // Job points from the drawing: the clicks and keys of 501, the selection phase of 502.
    RegistraGestoriComando({ComandoCreaPunto}, {CreaPuntoMouseDown, nullptr, CreaPuntoKeyDown});
    RegistraGestoriComando({ComandoPuntiSuPolilinea},
                           {SelezioneMouseDown, SelezioneFinestraMouseMove, nullptr});
    RegistraFineSelezione(ComandoPuntiSuPolilinea, ConcludiCreaPuntiSuPolilinee);
    // The drawing's calibration: the picking of its origin points.
    RegistraGestoriComando({ComandoCalibrazioneNPunti},
                           {CalibrazioneNPuntiMouseDown, nullptr, CalibrazioneNPuntiKeyDown});
    // The clicks that add job points to the open list of benchmarks or stations.
    RegistraGestoriComando({ComandoListaRiferimenti},
                           {ListaRiferimentiMouseDown, nullptr, nullptr});
    // The two points of the plan rotations.
    RegistraGestoriComando({ComandoRuotaOrizzontale, ComandoRuotaVerticale},
                           {RuotaPianoMouseDown, nullptr, RuotaPianoKeyDown});
    // The placing of a section's area report in the drawing.
    RegistraGestoriComando({ComandoAreaSezione},
                           {AreaSezioneMouseDown, nullptr, AreaSezioneKeyDown});
    // The job points picked for the section that the input-from-points window holds.
    RegistraGestoriComando({ComandoInputSezioneDaPunti},
                           {InputSezioneDaPuntiMouseDown, nullptr, InputSezioneDaPuntiKeyDown});
    // The two points of the design planes through two points.
    RegistraGestoriComando({ComandoPuntiDuePiani}, {SelezionaPuntoDuePiani, nullptr, nullptr});
    // The axis of a multiple profile; the placing of the group's areas and volumes reports.
    RegistraGestoriComando({ComandoProfiloMultiplo},
                           {ImportaProfiloMultiploMouseDown, SelezioneFinestraMouseMove,
                            ImportaProfiloMultiploKeyDown});
    RegistraGestoriComando({ComandoVolumiGruppoSez, ComandoAreeGruppoSez},
                           {AreaVolumeGruppoSezMouseDown, nullptr, AreaVolumeGruppoSezKeyDown});
    // The origin of the graphic section editor's grid.
    RegistraGestoriComando({ComandoOrigineGriglia}, {EditorGraficoOrigineGrigliaMouseDown, nullptr,
                                                     EditorGraficoOrigineGrigliaKeyDown});
    // The steps of the coordinate-geometry problems.
    RegistraGestoriComando({301, 302, 303, 304, 305, 306, 307, 308, 309, 310, 311, 312, 313},
                           {ProblemiCogoMouseDown, nullptr, ProblemiCogoKeyDown});
    for (const ComandoRilievo& c : ComandiRilievo)
        AggiungiComando(
            {c.Codice, c.Descrizione, c.Lista, c.Indice},
            AvvioRilievo{c.Esegui, Traduci(QString::fromUtf8(c.Descrizione)), c.ServeLavoro});
}

void AvvioRilievo::operator()() const {
    AvviaVoceRilievo(Esegui, Voce, ServeLavoro);
}
