/*
 * Binds the survey clicks to their feature calls as compile-time function pointers. Control passes
 * from a menu item or registry entry into AvviaVoceRilievo, which checks for a job and then calls
 * the pointer it was given. Most forwarders are lambdas without captures, because such a lambda
 * converts to a plain void (*)(); whatever they pass is therefore a constant or a global read when
 * the command runs. The constants hold no state between runs. Being inline, they can be included
 * from several source files and still have one definition.
 */
#pragma once
// What the survey menus and the survey entries of the command registry start: one forwarder
// per distinct call of a survey feature, with the call's fixed arguments, named after the menu
// item's click handler. A menu item and a registry entry that make the same call share the
// forwarder (the codes are named beside it), so the feature is wired to both in one place.
//
// A forwarder left null belongs to a feature that is not built yet: whoever starts it says
// "Comando non ancora disponibile: <caption>" in the message list and touches nothing else.
// The menu items do not go through the registry: they neither become the command to repeat
// nor mark the drawing modified; the feature itself does what it needs.
#include "cad/files/CADFunzioniInternet.h"
#include "gnss/TFGooMapSearch.h"
#include "shell/CADMain.h"
#include "survey/cogo/TFinCalVettNP.h"
#include "survey/cogo/TFinListaRiferimenti.h"
#include "survey/cogo/VELComandiCogo.h"
#include "survey/cogo/VELListaRiferimenti.h"
#include "survey/contours/TFinDividiArea.h"
#include "survey/contours/TFinProiettaPolDTM.h"
#include "survey/contours/TFinProiettaPuntiDTM.h"
#include "survey/contours/TFinTavolaGenerale.h"
#include "survey/contours/TFinZoom.h"
#include "survey/contours/VELCambiaLayer.h"
#include "survey/contours/VELCurveQuote.h"
#include "survey/contours/VELDisegnaCurve.h"
#include "survey/contours/VELProgettaScarpata.h"
#include "survey/contours/VELProiettaPuntiTraModelli.h"
#include "survey/contours/VELRuotaPiano.h"
#include "survey/contours/VELScarpate.h"
#include "survey/dtm/TFinEditaInputContDisc.h"
#include "survey/dtm/TFinEditaInputTriangoli.h"
#include "survey/dtm/TFinInputGriglia.h"
#include "survey/dtm/VELCancellaContDiscTri.h"
#include "survey/dtm/VELDTMCopiaCont.h"
#include "survey/dtm/VELDisegnaFacce.h"
#include "survey/dtm/VELDisegnaModelloDigitale.h"
#include "survey/dtm/VELDisegnaTriangoli.h"
#include "survey/dtm/VELElaboraTriangoli.h"
#include "survey/dtm/VELImportaDTMdaCurveLiv.h"
#include "survey/earthworks/TFinVolOpzAvaScomponi.h"
#include "survey/earthworks/VELMomentoTrasporto.h"
#include "survey/earthworks/VELPlanimSterriRiporti.h"
#include "survey/jobs/ImpostazioniRilievo.h"
#include "survey/jobs/TFinGestioneColori.h"
#include "survey/jobs/TFinImpostaLavoro.h"
#include "survey/jobs/VELControlloContDisc.h"
#include "survey/jobs/VELEsportaPalmare.h"
#include "survey/points/TFinEditaInputPunti.h"
#include "survey/points/TFinImpElabGrafNav.h"
#include "survey/points/TFinIndicizzaGeneraAsciiPunti.h"
#include "survey/points/TFinOpzioniAvanzatePunti.h"
#include "survey/points/TFinPunto.h"
#include "survey/points/VELDisegnaPianoQuotato.h"
#include "survey/points/VELStampaContDisc.h"
#include "survey/points/VELStampaPunti.h"
#include "survey/points/VELStampaTriangoli.h"
#include "survey/sections/computations/VELGruppoSezCalcAreaVolume.h"
#include "survey/sections/computations/VELSezioniArea.h"
#include "survey/sections/computations/VELSezioniCalcola.h"
#include "survey/sections/computations/VELSezioniCompensa.h"
#include "survey/sections/computations/VELSezioniOpzAvUgualePendenza.h"
#include "survey/sections/creators/VELImportaProfiloMultiplo.h"
#include "survey/sections/creators/VELSezioniCreaDaLineePoly.h"
#include "survey/sections/creators/VELSezioniCreaDaPoly3D.h"
#include "survey/sections/creators/VELSezioniCreaDaTriangoli.h"
#include "survey/sections/creators/VELSezioniCreaGriglia.h"
#include "survey/sections/creators/VELSezioniDaPunti.h"
#include "survey/sections/creators/VELSezioniImportaDxf.h"
#include "survey/sections/drawing/VELDisegnaPlanimetriaSezioni.h"
#include "survey/sections/drawing/VELSezioniAreaDisegno.h"
#include "survey/sections/drawing/VELSezioniDisegna2D.h"
#include "survey/sections/drawing/VELSezioniDisegna3D.h"
#include "survey/sections/forms/TFinEditaInputGruppoSez.h"
#include "survey/sections/forms/TFinEditaInputSezioni.h"
#include "survey/sections/forms/TFinGruppoSezExpNuovoLav.h"
#include "survey/sections/forms/TFinSezioniCancella.h"
#include "survey/sections/forms/TFinSezioniDuplica.h"
#include "survey/sections/forms/TFinSezioniEditorGrafico.h"
#include "survey/sections/group/VELGruppoSezRelazioni.h"
#include "survey/sections/group/VELGruppoSezStampa.h"
#include "survey/sections/store/VELSezioniStampa.h"
#include "survey/volumes/TFinPianoPerimetro.h"
#include "survey/volumes/TFinVolOpzRicomponi.h"
#include "survey/volumes/TFinVolumiCalcola.h"
#include "survey/volumes/TFinVolumiCrea2PI.h"
#include "survey/volumes/VELCalcoloFalde.h"
#include "survey/volumes/VELDividiAreaMultiplo.h"
#include "survey/volumes/VELFiguraGeometrica.h"
#include "survey/volumes/VELRisagomatura.h"
#include "survey/volumes/VELVolumiCancTriang.h"
#include "survey/volumes/VELVolumiCrea.h"
#include "survey/volumes/VELVolumiOpzAvRigenModelli.h"
#include "survey/volumes/VELVolumiOpzAvScomponiTri.h"
#include "survey/volumes/VELVolumiRicerca.h"

#include <QString>

using InoltroRilievo = void (*)();

// Runs the forwarder, the one door of every survey menu item and registry entry. A command
// that needs a current job, started without one, says "Nessun lavoro corrente: aprire o
// creare un lavoro" once and does nothing else; a null forwarder prints that the command
// `voce` (caption without "&") is not available yet.
void AvviaVoceRilievo(InoltroRilievo esegui, const QString& voce, bool serveLavoro);

// Copies the current job's points table to the text output folder as <job>.dbf, a dBase IV
// table a spreadsheet opens, then offers to open it in the spreadsheet program. The copy is
// made under a temporary name beside the old one and takes its place only when complete, so
// a failure leaves the earlier file as it was; every refusal (no current job, no points
// table, no output folder, a failed copy) is told to the user before any question.
void EsportaPuntiExcel();

// "&LAVORI"
// MostraImpostaLavoro; 2000, 2600
inline constexpr InoltroRilievo LavoriImpostaLavoroClick = [] { MostraImpostaLavoro(); };
// ApriEditaInputPunti (0); 2001, 2603
inline constexpr InoltroRilievo LavoriEditaInputManualeClick = [] { ApriEditaInputPunti(0); };
// ApriImportaPostElaborazione
inline constexpr InoltroRilievo INPUTDAM630POSTPROCESSING1Click = [] {
    // The lambda is useful even without arguments: it discards any return value and lets default
    // arguments apply, so the called function can change in those ways without breaking the
    // pointer type.
    ApriImportaPostElaborazione();
};
// ApriInputGriglia (10); 2007, 2601
inline constexpr InoltroRilievo INPUTAGRIGLIARizeClick = [] { ApriInputGriglia(10); };
// ApriInputPuntiCatasto (1); 2002
inline constexpr InoltroRilievo LavoriInputNorbaCatastoClick = [] { ApriInputPuntiCatasto(1); };
inline constexpr InoltroRilievo LavoriInputVelmarClick = [] { ApriInputPuntiVersionePrec(0); };
// ApriInputGriglia (0); 2005
inline constexpr InoltroRilievo LavoriInputGrigliaClick = [] { ApriInputGriglia(0); };
inline constexpr InoltroRilievo LavoriInputExcelClick = [] { ApriInputPuntiExcel(0); };
// ApriInputPuntiGpsLog (0); 2602
inline constexpr InoltroRilievo LavoriInputNbGpsClick = [] { ApriInputPuntiGpsLog(0); };
// The two reference lists share one function, and the enumerator is all that separates them:
// ListaCaposaldi here, ListaStazioni in the next forwarder.
inline constexpr InoltroRilievo LavoriListaCaposaldiClick = [] {
    MostraListaRiferimenti(ListaCaposaldi);
};
inline constexpr InoltroRilievo LavoriListaStazioniClick = [] {
    MostraListaRiferimenti(ListaStazioni);
};

// "INPUT DA FILE &ASCII": ApriInputPuntiAscii (format code). Format 0 also serves code 2003
// and the hidden "INPUT DA norBA Kimora 1.x &Win...".
inline constexpr InoltroRilievo LavoriInputAsciiEstNordQuotaNotaClick = [] {
    // Codes 0 to 7 go in pairs, going by the forwarders' names: the even code has Est before Nord,
    // the odd one Nord before Est, and the other fields keep their places. For example, 0 is Est,
    // Nord, Quota, Nota and 1 is Nord, Est, Quota, Nota.
    ApriInputPuntiAscii(0);
};
inline constexpr InoltroRilievo LavoriInputAsciiNordEstQuotaNotaClick = [] {
    ApriInputPuntiAscii(1);
};
inline constexpr InoltroRilievo LavoriInputAsciiNumEstNordQuotaNotaClick = [] {
    ApriInputPuntiAscii(2);
};
inline constexpr InoltroRilievo LavoriInputAsciiNumNordEstQuotaNotaClick = [] {
    ApriInputPuntiAscii(3);
};
// Codes 4 and 5 place Num after Quota, while 2 and 3 place it before the coordinates. The number
// passed selects the format, not the name, so two swapped numbers would still compile and read the
// columns in the wrong order.
inline constexpr InoltroRilievo LavoriInputAsciiEstNordQuotaXNumNotaClick = [] {
    ApriInputPuntiAscii(4);
};
inline constexpr InoltroRilievo LavoriInputAsciiNordEstQuotaXNumNotaClick = [] {
    ApriInputPuntiAscii(5);
};
inline constexpr InoltroRilievo LavoriInputAsciiXNumEstNordQuotaXNotaClick = [] {
    ApriInputPuntiAscii(6);
};
inline constexpr InoltroRilievo LavoriInputAsciiXNumNordEstQuotaXNotaClick = [] {
    ApriInputPuntiAscii(7);
};
// The numbering jumps from 7 to 15 here, and the forwarders that follow pass 16, 10, 11, 19, 17,
// 18, 20 and 21. The order of declaration is therefore no guide to the next free code; look for
// the number itself before adding a format.
inline constexpr InoltroRilievo LavoriInputAsciiGenericoNumEstNordQuotaNotaClick = [] {
    ApriInputPuntiAscii(15);
};
inline constexpr InoltroRilievo LavoriInputAsciiGenericoNumNordEstQuotaNotaClick = [] {
    ApriInputPuntiAscii(16);
};
inline constexpr InoltroRilievo LavoriInputAsciiWildClick = [] { ApriInputPuntiAscii(10); };
// The digits in the name are not passed on; the format code is 11.
inline constexpr InoltroRilievo LEICACodici818283711Click = [] { ApriInputPuntiAscii(11); };
inline constexpr InoltroRilievo LavoriInputAsciiGenericoGeotronicsClick = [] {
    ApriInputPuntiAscii(19);
};
inline constexpr InoltroRilievo LavoriInputAsciiGenericoProgColonneClick = [] {
    ApriInputPuntiAscii(17);
};
inline constexpr InoltroRilievo LavoriInputAsciiGenericoProgSeparatoriClick = [] {
    ApriInputPuntiAscii(18);
};
// The names of codes 20 and 21 give the same field order, Num, X, Y, Z, Nota, so the code is what
// keeps the two imports apart.
inline constexpr InoltroRilievo LavoriInputAsciiNumXYZNotaClick = [] { ApriInputPuntiAscii(20); };
inline constexpr InoltroRilievo NUMXYZNOTALOCALI1Click = [] { ApriInputPuntiAscii(21); };

// "INPUT DA FILE &DXF": ApriInputPuntiDxf (variant); variant 0 also serves code 2004.
inline constexpr InoltroRilievo LavoriInputDxfPuntiClick = [] { ApriInputPuntiDxf(0); };
// These forwarders use the variants 0 to 15 without a gap, but not in numeric order: 11 to 13 come
// right after 3, and 4 comes after 5. A new variant must avoid this whole range, whatever the last
// line of the list shows.
inline constexpr InoltroRilievo LavoriInputDxfLineeClick = [] { ApriInputPuntiDxf(1); };
inline constexpr InoltroRilievo LavoriInputDxfPolilineeClick = [] { ApriInputPuntiDxf(2); };
inline constexpr InoltroRilievo LavoriInputDxfPuntiLineePolilineeClick = [] {
    ApriInputPuntiDxf(3);
};
// The block variants 11, 12 and 13 stand for number with elevation, number alone and elevation
// alone. From 11 upwards the DXF codes no longer match those of ApriInputPuntiGrafica, where 11 is
// the point with number, note and elevation.
inline constexpr InoltroRilievo LavoriInputDxfBloccoNumQuotaClick = [] { ApriInputPuntiDxf(11); };
inline constexpr InoltroRilievo LavoriInputDxfBloccoNumClick = [] { ApriInputPuntiDxf(12); };
inline constexpr InoltroRilievo LavoriInputDxfBloccoQuotaClick = [] { ApriInputPuntiDxf(13); };
inline constexpr InoltroRilievo LavoriInputDxfPuntiNumDiscClick = [] { ApriInputPuntiDxf(7); };
inline constexpr InoltroRilievo LavoriInputDxfPuntiNumContDiscClick = [] { ApriInputPuntiDxf(8); };
inline constexpr InoltroRilievo LavoriInputDxfCurveLivelloClick = [] { ApriInputPuntiDxf(5); };
inline constexpr InoltroRilievo LavoriInputDxfTestoQuotaClick = [] { ApriInputPuntiDxf(4); };
inline constexpr InoltroRilievo LavoriInputDXFPunto2DTestoQuotaClick = [] { ApriInputPuntiDxf(6); };
inline constexpr InoltroRilievo LavoriInputDxfCroceClick = [] { ApriInputPuntiDxf(9); };
inline constexpr InoltroRilievo LavoriInputDxfCroceNumeroClick = [] { ApriInputPuntiDxf(10); };
inline constexpr InoltroRilievo LavoriInputDxfPuntoNumNotaQuotaClick = [] {
    ApriInputPuntiDxf(14);
};
inline constexpr InoltroRilievo LavoriInputDxfFacce3DClick = [] { ApriInputPuntiDxf(15); };

// "AGGIORNA DA G&RAFICA": ApriInputPuntiGrafica (variant).
inline constexpr InoltroRilievo LavoriInputGraficaPuntiClick = [] { ApriInputPuntiGrafica(0); };
// Variants 0 to 10 name the same kind of object here as in ApriInputPuntiDxf: 1 is lines, 5
// contour lines and 9 the cross in both families. Within that range a number can be carried from
// one family to the other; above it, it can't.
inline constexpr InoltroRilievo LavoriInputGraficaLineeClick = [] { ApriInputPuntiGrafica(1); };
inline constexpr InoltroRilievo LavoriInputGraficaPolilineeClick = [] { ApriInputPuntiGrafica(2); };
inline constexpr InoltroRilievo LavoriInputGraficaPuntiLineePolilineeClick = [] {
    ApriInputPuntiGrafica(3);
};
inline constexpr InoltroRilievo LavoriInputGraficaPuntiNumDiscClick = [] {
    ApriInputPuntiGrafica(7);
};
inline constexpr InoltroRilievo LavoriInputGraficaPuntiNumContDiscClick = [] {
    ApriInputPuntiGrafica(8);
};
inline constexpr InoltroRilievo LavoriInputGraficaCurveLivelloClick = [] {
    ApriInputPuntiGrafica(5);
};
inline constexpr InoltroRilievo LavoriInputGraficaTestoQuotaClick = [] {
    ApriInputPuntiGrafica(4);
};
inline constexpr InoltroRilievo LavoriInputGraficaPunto2DTestoQuotaClick = [] {
    ApriInputPuntiGrafica(6);
};
inline constexpr InoltroRilievo LavoriInputGraficaCroceClick = [] { ApriInputPuntiGrafica(9); };
inline constexpr InoltroRilievo LavoriInputGraficaCruceNumClick = [] { ApriInputPuntiGrafica(10); };
// There are no block variants in this family, so the later codes move down by three: this item
// passes 11 where its DXF counterpart passes 14, and the 3D faces pass 12 instead of 15.
inline constexpr InoltroRilievo LavoriInputGraficaPuntoNumNotaQuotaClick = [] {
    ApriInputPuntiGrafica(11);
};
inline constexpr InoltroRilievo LavoriInputGraficaFacce3DClick = [] { ApriInputPuntiGrafica(12); };

// "PIANO &QUOTATO"
// DisegnaPianoQuotato (0, 0, 0); 2006, 2604
inline constexpr InoltroRilievo PianoQuotatoDisegnaPlanimetriaClick = [] {
    // The second and third arguments tell four forwarders apart. (0, 0) is this plan, (1, 0) its
    // TAVOLA item, (0, 1) the ContDisc drawing under "D&TM" and (1, 1) the TAVOLA item of that
    // group. They are plain numbers, so exchanging them compiles and starts another drawing.
    DisegnaPianoQuotato(0, 0, 0);
};
// DisegnaPianoQuotato (0, 1, 0)
inline constexpr InoltroRilievo DISEGNATAVOLAPLANIMETRIE1Click = [] {
    DisegnaPianoQuotato(0, 1, 0);
};
// StampaArchivioPunti (0, job, none, 1); also "&STAMPA ARCHIVIO PUNTI...".
inline constexpr InoltroRilievo PianoQuotatoStampaTutteQuoteClick = [] {
    // The lambda body reads the job name when the command runs, not when the constant is
    // initialised, so the printout follows a change of current job.
    StampaArchivioPunti(0, GlobaliLavoro.NomeLavoro, nullptr, 1);
};
// StampaArchivioPunti (1, job, none, 0)
inline constexpr InoltroRilievo PianoQuotatoStampaSingolaQuotaClick = [] {
    // The first and last arguments are the reverse of those for printing all the points: 1 and 0
    // here, 0 and 1 there. Both have to change together when one forwarder is derived from the
    // other.
    StampaArchivioPunti(1, GlobaliLavoro.NomeLavoro, nullptr, 0);
};
// ApriGeneraFileAsciiPunti (0)
inline constexpr InoltroRilievo PianoQuotatoGeneraFileAsciiClick = [] {
    ApriGeneraFileAsciiPunti(0);
};
// ApriIndicizzaRinumeraPunti (0)
inline constexpr InoltroRilievo PianoQuotatoIndicizzaRinumeraPuntiClick = [] {
    ApriIndicizzaRinumeraPunti(0);
};
// ApriOpzioniAvanzatePunti (7); also the page "COMPENSAZIONE..." of "&OPZIONI AVANZATE".
inline constexpr InoltroRilievo PianoQuotOpzAvCompensaCLClick = [] { ApriOpzioniAvanzatePunti(7); };
// Naming the function directly compiles as long as it takes no parameters and returns void. A
// parameter added to it, even one with a default value, changes its type and breaks this line; the
// call would then need a lambda like its neighbours.
inline constexpr InoltroRilievo GoogleMapClick = MostraRicercaLuoghi;
// "&OPZIONI AVANZATE": ApriOpzioniAvanzatePunti (page).
inline constexpr InoltroRilievo PianoQuotOpzAvSommaPianiQClick = [] {
    // Pages count from 0 and follow the order of declaration up to 6. Page 7 is bound above, by
    // PianoQuotOpzAvCompensaCLClick. A page inserted in the middle would shift the later ones, and
    // these forwarders would have to be renumbered with it.
    ApriOpzioniAvanzatePunti(0);
};
inline constexpr InoltroRilievo PianoQuotOpzAvDivisionePianiQClick = [] {
    ApriOpzioniAvanzatePunti(1);
};
inline constexpr InoltroRilievo PianoQuotOpzAvAmplModifAzzQuoteClick = [] {
    ApriOpzioniAvanzatePunti(2);
};
inline constexpr InoltroRilievo PianoQuotOpzAvSpostaStiraEstNordClick = [] {
    ApriOpzioniAvanzatePunti(3);
};
inline constexpr InoltroRilievo PianoQuotOpzAvCopiaPuntiClick = [] { ApriOpzioniAvanzatePunti(4); };
inline constexpr InoltroRilievo PianoQuotOpzAvCancellaPuntiClick = [] {
    ApriOpzioniAvanzatePunti(5);
};
inline constexpr InoltroRilievo PianoQuotOpzAvCopiaAzzeraQuoteClick = [] {
    ApriOpzioniAvanzatePunti(6);
};
// Unlike its neighbours this opens no options page but goes straight to the export. The export
// makes its own check of the job name, so it also refuses correctly when it is started without
// passing through AvviaVoceRilievo.
inline constexpr InoltroRilievo PianoQuotOpzAvEsportaExcelClick = EsportaPuntiExcel;
// "&CALCOLI VARI": the point problems, each started with its operation code.
inline constexpr InoltroRilievo PianoQuotNPPuntoMedioClick = [] { AvviaProblemaCogo(301); };
// The problem codes run from 301 to 313 in the order of declaration. The B variant comes before
// the A variant, so 302 belongs to AllungB and 303 to AllungA; sorting the names alphabetically
// and renumbering would swap them.
inline constexpr InoltroRilievo PianoQuotNPAllungBClick = [] { AvviaProblemaCogo(302); };
inline constexpr InoltroRilievo PianoQuotNPAllungAClick = [] { AvviaProblemaCogo(303); };
inline constexpr InoltroRilievo PianoQuotNPIntersezAllinClick = [] { AvviaProblemaCogo(304); };
inline constexpr InoltroRilievo PianoQuotNPParallelogrammoClick = [] { AvviaProblemaCogo(305); };
inline constexpr InoltroRilievo PianoQuotNPIntersezPerpendClick = [] { AvviaProblemaCogo(306); };
inline constexpr InoltroRilievo PianoQuotNPSegmParallClick = [] { AvviaProblemaCogo(307); };
inline constexpr InoltroRilievo PianoQuotNPPicchettCurvaClick = [] { AvviaProblemaCogo(308); };
inline constexpr InoltroRilievo PianoQuotNPDivisioneSegmClick = [] { AvviaProblemaCogo(309); };
inline constexpr InoltroRilievo PianoQuotNPCerchio3PClick = [] { AvviaProblemaCogo(310); };
inline constexpr InoltroRilievo PianoQuotNPArco3PClick = [] { AvviaProblemaCogo(311); };
inline constexpr InoltroRilievo PianoQuotNPTrilaterazioneClick = [] { AvviaProblemaCogo(312); };
inline constexpr InoltroRilievo PianoQuotNPAllinSquadroClick = [] { AvviaProblemaCogo(313); };

// "D&TM"
// ApriEditGraficoContDisc (0)
inline constexpr InoltroRilievo TriangoliElabAutoContDiscEditGraficoClick = [] {
    // The menu item opens the editor through this function, while registry codes 2100 and 2605 go
    // through ApriEditGraficoContDiscPosizionato, bound at the end of the header. A change meant
    // for both routes has to be made in both forwarders.
    ApriEditGraficoContDisc(0);
};
// EseguiTriangolazione (-1): models chosen in the dialog; 2102
inline constexpr InoltroRilievo TriangoliElabAutoElaboraTriangoliClick = [] {
    // The argument selects a mode, not a model. The menu item passes -1, and
    // ElaboraTriangoliTuttiModelli, the registry's other call, passes -2 to take all the models.
    EseguiTriangolazione(-1);
};
// ApriEditaInputContDisc (0)
inline constexpr InoltroRilievo TriangoliElabAutoContDiscEditaInputManualeClick = [] {
    ApriEditaInputContDisc(0);
};
// ApriEditaInputTriangoli (0)
inline constexpr InoltroRilievo TriangoliEditaInputManualeClick = [] {
    ApriEditaInputTriangoli(0);
};
// ApriEditGraficoTriangoli (0)
inline constexpr InoltroRilievo TriangoliEditGraficoClick = [] { ApriEditGraficoTriangoli(0); };
// StampaArchivioContDisc (1, job, none, 1)
inline constexpr InoltroRilievo TriangoliElabAutoStampaContDiscClick = [] {
    // Here the first and last arguments are both 1, a pairing that neither StampaArchivioPunti
    // forwarder uses, although the argument lists look alike. Don't copy the numbers from one
    // archive print to another.
    StampaArchivioContDisc(1, GlobaliLavoro.NomeLavoro, nullptr, 1);
};
// DisegnaTriangoliStrati (255, 0, -1)
inline constexpr InoltroRilievo TriangoliDisegnaTriangoliClick = [] {
    // The 0 in the middle marks the plain drawing; DISEGNATAVOLATRIANGOLI1Click passes 1 there and
    // keeps 255 and -1. The face model follows the same pattern, so a change to the outer values
    // should be made in both forwarders of a pair.
    DisegnaTriangoliStrati(255, 0, -1);
};
// DisegnaModelloFacce (255, 0, -1); 2103, 2607
inline constexpr InoltroRilievo TriangoliDisegnaFacceClick = [] {
    DisegnaModelloFacce(255, 0, -1);
};
// DisegnaModelloDigitale (255, 0); 2104
inline constexpr InoltroRilievo TriangoliDisegnaModDigitClick = [] {
    DisegnaModelloDigitale(255, 0);
};
// DisegnaPianoQuotato (0, 1, 1)
inline constexpr InoltroRilievo DISEGNATAVOLAPLANIMETRIE2Click = [] {
    DisegnaPianoQuotato(0, 1, 1);
};
// DisegnaTriangoliStrati (255, 1, -1)
inline constexpr InoltroRilievo DISEGNATAVOLATRIANGOLI1Click = [] {
    DisegnaTriangoliStrati(255, 1, -1);
};
// DisegnaModelloFacce (255, 1, -1)
inline constexpr InoltroRilievo DISEGNATAVOLAFACCE1Click = [] { DisegnaModelloFacce(255, 1, -1); };
// DisegnaModelloDigitale (255, 1)
inline constexpr InoltroRilievo DISEGNATAVOLAMODELLIDIGITALI1Click = [] {
    // This call has no trailing -1, so the value that tells the TAVOLA item from the plain drawing
    // is the last argument, not the middle one as for triangles and faces.
    DisegnaModelloDigitale(255, 1);
};
// DisegnaPianoQuotato (0, 0, 1); 2101
inline constexpr InoltroRilievo TriangoliElabAutoDisegnaContDiscClick = [] {
    DisegnaPianoQuotato(0, 0, 1);
};
// StampaArchivioTriangoli (1, job, none, 1, 1)
inline constexpr InoltroRilievo TriangoliStampaArchivioClick = [] {
    // The fourth argument separates the two triangle prints: 1 here, 2 for the item whose name
    // says STAMPACOMPLETA. The job name is again looked up at the time of the click.
    StampaArchivioTriangoli(1, GlobaliLavoro.NomeLavoro, nullptr, 1, 1);
};
// StampaArchivioTriangoli (1, job, none, 2, 1)
inline constexpr InoltroRilievo STAMPACOMPLETAARCHIVIOTRIANGOLI1Click = [] {
    StampaArchivioTriangoli(1, GlobaliLavoro.NomeLavoro, nullptr, 2, 1);
};
// "&OPZIONI AVANZATE"
inline constexpr InoltroRilievo COPIACONTORNITRASTRATI1Click = [] { CopiaContorniTraStrati(0); };
// One function serves four items through the operations 0 to 3. That includes CreaContornoClick,
// operation 2, whose name doesn't suggest a copy, so a change to CopiaContorniTraStrati reaches
// that item as well.
inline constexpr InoltroRilievo CopiacontornoClick = [] { CopiaContorniTraStrati(1); };
inline constexpr InoltroRilievo CreaContornoClick = [] { CopiaContorniTraStrati(2); };
inline constexpr InoltroRilievo CopiaNuovoStratoClick = [] { CopiaContorniTraStrati(3); };
inline constexpr InoltroRilievo ImportaDTMCurveLivClick = [] { CreaDTMDaCurveLivello(0); };
// Differs from ImportaDTMCurveLivClick by the argument alone, 1 instead of 0, so both items depend
// on the same import function.
inline constexpr InoltroRilievo IMPORTADTMDACURVE2Click = [] { CreaDTMDaCurveLivello(1); };
// CancellaContDiscTriangoliStrato (0)
inline constexpr InoltroRilievo CancellaContDiscClick = [] { CancellaContDiscTriangoliStrato(0); };
// CancellaContDiscTriangoliStrato (1)
inline constexpr InoltroRilievo CancellaTriangoliClick = [] { CancellaContDiscTriangoliStrato(1); };
// Asks, then EliminaContDiscPuntiUguali on the job's .vec.
inline constexpr InoltroRilievo CANCELLACONTDISCCONPUNTIUGUALI1Click = CancellaContDiscPuntiUguali;
inline constexpr InoltroRilievo ESPORTAFILEVCEPERVELMARCE1Click = EsportaLavoroPalmare;

// "V&OLUMI"
// CalcolaVolumiPianoVariabile
inline constexpr InoltroRilievo VolumiRicercaPianoOrizzVarClick = CalcolaVolumiPianoVariabile;
// CalcolaQuotaCompenso (1, 1); 2608
inline constexpr InoltroRilievo VolumiRicercaQuotaCompensoInclClick = [] {
    // The first argument is 1 here and 0 in RicercaQuotaCompenso, with the second at 1 in both.
    // Codes 2608 and 2200 therefore start the same function in two different modes and can't share
    // a forwarder.
    CalcolaQuotaCompenso(1, 1);
};
// PreparaModelliProgetto (2, 3, 1, 0)
inline constexpr InoltroRilievo VolumiCreaPianoOrizInclClick = [] {
    // This item stops at the preparation, with 0 as the last argument. The forwarders that go on
    // to a design keep 2, 3, 1 and change that value: 2 before the sphere, cone, slopes and
    // reshaping, 1 before the perimeter plane and the multiple area division.
    PreparaModelliProgetto(2, 3, 1, 0);
};
// CreaPianoOrizzontale (0); 2202
inline constexpr InoltroRilievo VolumiCreaPianoOrizClick = [] { CreaPianoOrizzontale(0); };
// CreaPianoInclinato (0, 1); 2203, 2609
inline constexpr InoltroRilievo VolumiCreaPianoInclBaricentroClick = [] {
    // The second argument tells how the inclined plane is fixed: 1 by the barycentre, 2 by a
    // point, 3 by three points. The first argument is 0 in these three forwarders.
    CreaPianoInclinato(0, 1);
};
// CreaPianoInclinato (0, 2); 2204
inline constexpr InoltroRilievo VolumiCreaPianoInclPuntoClick = [] { CreaPianoInclinato(0, 2); };
// CreaPianoInclinato (0, 3); 2205
inline constexpr InoltroRilievo VolumiCreaPiano3PuntiClick = [] { CreaPianoInclinato(0, 3); };
// PreparaModelliProgetto (2, 3, 1, 2), then the design of each.
// CalcolaFiguraGeometrica (0)
inline constexpr InoltroRilievo VolumiCreaPianoSfericoClick = [] {
    // The preparation must stay first, since the design that follows works on its models. Nothing
    // is handed from one call to the other and no result is tested here, so what the preparation
    // settles can reach the design only through state the two functions share.
    PreparaModelliProgetto(2, 3, 1, 2);
    CalcolaFiguraGeometrica(0);
};
// CalcolaFiguraGeometrica (1)
inline constexpr InoltroRilievo VolumiCreaPianoConicoClick = [] {
    // The preparation is the same as for the sphere; the difference is the shape number in the
    // next call, 0 for the sphere and 1 for the cone.
    PreparaModelliProgetto(2, 3, 1, 2);
    CalcolaFiguraGeometrica(1);
};
inline constexpr InoltroRilievo VolumiCreaPiano2FaldeClick = [] {
    PreparaModelliProgetto(2, 3, 1, 2);
    // The argument is an index, not the number of slopes: 0 stands for two slopes and 1 for four.
    CalcolaFalde(0);
};
inline constexpr InoltroRilievo VolumiCreaPiano4FaldeClick = [] {
    PreparaModelliProgetto(2, 3, 1, 2);
    CalcolaFalde(1);
};
inline constexpr InoltroRilievo VolumiCreaPianoRisagomaturaClick = [] {
    PreparaModelliProgetto(2, 3, 1, 2);
    // Reshaping takes no shape number, but it relies on the same preparation, ending in 2, as the
    // sphere, cone and slope forwarders above.
    EseguiRisagomatura();
};
// ApriCreaDuePianiInclinati (0)
inline constexpr InoltroRilievo VolumiCrea2PianiInclClick = [] { ApriCreaDuePianiInclinati(0); };
// PreparaModelliProgetto (2, 3, 1, 1), then ApriPianoPerimetro
inline constexpr InoltroRilievo VolumiPianoPerimetroClick = [] {
    // The last argument is 1 here, not the 2 used before the shapes. DividiAreaMultiploClick makes
    // the identical preparation call, so a change in what mode 1 does affects both commands.
    PreparaModelliProgetto(2, 3, 1, 1);
    ApriPianoPerimetro();
};
// ApriVolumiCalcola; 2206, 2610
inline constexpr InoltroRilievo VolumiCalcolaClick = [] { ApriVolumiCalcola(); };
// DisegnaPlanimSterriRiporti (kind)
inline constexpr InoltroRilievo VolumiPlanimSterriRiportiClick = [] {
    // The kinds run from 1 to 4, and for the three with a registry code the kind is the code minus
    // 2609: 2611 gives 2 and 2613 gives 4. The rule doesn't extend to kind 1, because 2610 already
    // belongs to VolumiCalcolaClick.
    DisegnaPlanimSterriRiporti(1);
};
// 2611
inline constexpr InoltroRilievo PLANIMETRIASTERRIERIPORTIPERCLASSI1Click = [] {
    DisegnaPlanimSterriRiporti(2);
};
// 2612
inline constexpr InoltroRilievo PLANIMETRIAQUOTATADISTERRIERIPORTI1Click = [] {
    DisegnaPlanimSterriRiporti(3);
};
// 2613
inline constexpr InoltroRilievo PLANIMETRIASTERRIERIPORTIPERSPESSORI1Click = [] {
    DisegnaPlanimSterriRiporti(4);
};
// "OPZIONI &AVANZATE"
inline constexpr InoltroRilievo VolumiOpzAvScomponiTriClick = [] { ProiettaModelli("", "", 0); };
// Splitting and merging are one function here: the last argument is 1 for this merge and 0 for
// VolumiOpzAvScomponiTriClick, with the other arguments equal.
inline constexpr InoltroRilievo Fusionedeimodelli1Click = [] { ProiettaModelli("", "", 1); };
// In spite of the similar name this is not mode 0 of ProiettaModelli, which
// VolumiOpzAvScomponiTriClick starts; it calls a separate function.
inline constexpr InoltroRilievo ScomponiModelli1Click = [] { MostraScomponiModelli(); };
inline constexpr InoltroRilievo RicomposizioneClick = ApriRicomponiModelli;
// The sign chooses what is deleted: -1 the cut triangles here, 1 the fill triangles in the next
// forwarder. Losing the minus sign would still compile and delete the opposite kind.
inline constexpr InoltroRilievo VolumiOpzAvCancTriangSterroClick = [] {
    CancellaTriangoliSterroRiporto(-1);
};
inline constexpr InoltroRilievo VolumiOpzAvCancTriangRiportoClick = [] {
    CancellaTriangoliSterroRiporto(1);
};
inline constexpr InoltroRilievo VolumiOpzAvRigenModelliClick = [] { RigeneraNuoviModelli(); };
// CalcolaMomentiTrasporto; the item of "OPZIONI &AVANZATE" and the top-level one; 2614.
inline constexpr InoltroRilievo MOMENTODITRASPORTO1Click = [] { CalcolaMomentiTrasporto(); };

// "&CURVE LIVELLO"
// 2300
inline constexpr InoltroRilievo CurLivDisegnaCurveLivelloClick = [] {
    DisegnaCurveLivello(-1, CurveDisegno, -1);
};
inline constexpr InoltroRilievo DISEGNATAVOLACURVELIVELLO1Click = [] {
    // CurveTavola replaces the CurveDisegno of code 2300, while the two -1 arguments stay equal,
    // so both items draw from the same starting values.
    DisegnaCurveLivello(-1, CurveTavola, -1);
};
// 2301
inline constexpr InoltroRilievo CurLivArrotondaTutteClick = [] { ArrotondaCurveLivello(false); };
// The flag means selection: true rounds the selected curves, and false, used by code 2301, rounds
// them all.
inline constexpr InoltroRilievo CurLivArrotondaSelezClick = [] { ArrotondaCurveLivello(true); };
// 2302
inline constexpr InoltroRilievo CurLivAnnullaArrotondamentoClick = AnnullaArrotondamentoCurve;
// 2303
inline constexpr InoltroRilievo CurLivElevaClick = [] { ElevaAssegnaQuoteCurve(0, true); };
// 2304
inline constexpr InoltroRilievo CurLivAssegnaQuoteClick = [] { ElevaAssegnaQuoteCurve(1, true); };
// 2305
inline constexpr InoltroRilievo CurLivDisegnaScarpateClick = DisegnaScarpate;
// 2306
inline constexpr InoltroRilievo CurLivSelezionaScarpateClick = SelezionaScarpate;

// "SE&ZIONI"
// 2400
inline constexpr InoltroRilievo SezioniCreaDaPuntiClick = [] { CreaSezioneDaPunti(); };
inline constexpr InoltroRilievo SezioniCreaDaGrigliaClick = [] { CreaSezioniGriglia(false); };
// 2401
inline constexpr InoltroRilievo SezioniCreaDaPoly3DClick = [] { CreaSezioniDaPoly3D(); };
// 2402
inline constexpr InoltroRilievo SezioniCreaDaLineeSuEntitaClick = [] {
    CreaSezioniDaLineeSuEntita();
};
// 2403
inline constexpr InoltroRilievo SezioniCreaDaTriangoliClick = [] { CreaSezioniDaTriangoli(); };
// EditaSingolaSezione (0); 2404
inline constexpr InoltroRilievo SezioniEditaSingolaClick = [] { EditaSingolaSezione(0); };
inline constexpr InoltroRilievo Sezioni1NuoviPuntiClick = [] {
    // The braces pass default-constructed values for the first three parameters, because a click
    // brings no section with it. The group version below does the same with its two parameters.
    CalcolaNuoviPuntiSezione({}, {}, {}, true, true);
};
// The area computation, then its report in the drawing when it was chosen and confirmed.
inline constexpr InoltroRilievo Sezioni1AreaClick = [] {
    // The flag starts as false so that a computation that leaves it untouched produces no report.
    bool relazione = false;
    // The order of the two tests matters. The left side runs the computation, which can set the
    // flag through the pointer, and && reads the flag only afterwards and only if the result is
    // AreaEseguita. With the operands reversed, the flag would still be false and the computation
    // would never start.
    if (CalcolaAreaSezioneTrapezi({}, {}, {}, 1, &relazione) == AreaEseguita && relazione)
        AvviaRelazioneAreaSezione();
};
// 2406
inline constexpr InoltroRilievo Sezioni1DisegnaContClick = [] { DisegnaSezione2D(1); };
// 2405
inline constexpr InoltroRilievo Sezioni1Disegna2DClick = [] { DisegnaSezione2D(2); };
// The 3D drawing takes the number of the section family directly, 1 here and 2 for the Sezioni2
// item, unlike the 2D drawing, whose code also carries the type of drawing.
inline constexpr InoltroRilievo Sezioni1Disegna3DClick = [] { DisegnaSezione3D(1); };
inline constexpr InoltroRilievo Sezioni2AreaClick = [] {
    bool relazione = false;
    // This follows the same sequence as Sezioni1AreaClick, with the flag read after the call. The
    // extra 0.0 stands before the flag's address, so the argument lists of the two computations
    // are not interchangeable.
    if (CalcolaAreaSezioneQuotaRif({}, {}, {}, 1, 0.0, &relazione) == AreaEseguita && relazione)
        AvviaRelazioneAreaSezione();
};
// The 2D codes of the second family are those of the first plus 2: the ContClick items pass 1 and
// 3, the 2DClick items 2 and 4.
inline constexpr InoltroRilievo Sezioni2DisegnaContClick = [] { DisegnaSezione2D(3); };
inline constexpr InoltroRilievo Sezioni2Disegna2DClick = [] { DisegnaSezione2D(4); };
inline constexpr InoltroRilievo Sezioni2Disegna3DClick = [] { DisegnaSezione3D(2); };
inline constexpr InoltroRilievo SezioniEditGraficoClick = [] { MostraEditorGraficoSezione(); };
// The first argument is the dimension of the DXF to import, 2 here and 3 in the next forwarder;
// the braces leave the other two parameters at their default-constructed values.
inline constexpr InoltroRilievo SezioniImportaDxf2DClick = [] { ImportaSezioneDxf(2, {}, {}); };
inline constexpr InoltroRilievo SezioniImportaDxf3DClick = [] { ImportaSezioneDxf(3, {}, {}); };
// "STA&MPA DATI SEZIONE": StampaDatiSezione (layout).
inline constexpr InoltroRilievo SezioniStampaDatiProgrammabileClick = [] { StampaDatiSezione(1); };
// The layout number is one higher than the format number in the name, because the programmable
// print takes 1: Formato1 passes 2 and Formato2 passes 3.
inline constexpr InoltroRilievo SezioniStampaDatiFormato1Click = [] { StampaDatiSezione(2); };
inline constexpr InoltroRilievo SezioniStampaDatiFormato2Click = [] { StampaDatiSezione(3); };
// "STAMPA &LISTA SEZIONI ESISTENTI": StampaListaSezioni (order).
inline constexpr InoltroRilievo SezioniStampaListaOrdNomeClick = [] { StampaListaSezioni(1); };
inline constexpr InoltroRilievo SezioniStampaListaOrdDimensClick = [] { StampaListaSezioni(2); };
inline constexpr InoltroRilievo SezioniStampaListaOrdDataClick = [] { StampaListaSezioni(3); };
// "O&PZIONI AVANZATE"
// DuplicaSezione (empty, empty)
inline constexpr InoltroRilievo SezioniOpzAvDuplicaSezClick = [] { DuplicaSezione({}, {}); };
// CancellaSezione (empty, 0)
inline constexpr InoltroRilievo SezioniOpzAvCancellaSezClick = [] { CancellaSezione({}, 0); };
// RovesciaSezione (empty)
inline constexpr InoltroRilievo SezioniOpzAvRovesciaSezClick = [] { RovesciaSezione({}); };
// The codes for a single section count down from 254 to 250, while the group operations count up
// from 1. The same operation therefore has unrelated numbers in the two families: copying a layer
// is 250 here and 11 for a group.
inline constexpr InoltroRilievo SezioniOpzAvCancellaPunClick = [] { OpzioniAvanzateSezione(254); };
inline constexpr InoltroRilievo SezioniOpzAvAmplModQuoteClick = [] { OpzioniAvanzateSezione(253); };
inline constexpr InoltroRilievo SezioniOpzAvSommaSezClick = [] { OpzioniAvanzateSezione(252); };
inline constexpr InoltroRilievo SezioniOpzAvImportaVelmar8Click = [] {
    OpzioniAvanzateSezione(251);
};
inline constexpr InoltroRilievo COMPENSASEZIONE1Click = [] { MostraCompensaSezioni(); };
inline constexpr InoltroRilievo COPIASTRATOClick = [] { OpzioniAvanzateSezione(250); };
inline constexpr InoltroRilievo IMPORTAPROFILOMULTIPLO1Click = [] { ImportaProfiloMultiplo(); };
inline constexpr InoltroRilievo ELIMINAPUNTICONUGUALEPENDENZA1Click = [] {
    EliminaPuntiUgualePendenza();
};
// Asks for the section's first and last point, then CreaSezioneProfiloDaArchivioPunti.
inline constexpr InoltroRilievo CreaSezioneProfiloDallArchivioDeiPunti1Click =
    AvviaSezioneProfiloDaArchivioPunti;

// "&GRUPPO SEZIONI"
// MostraEditaInputGruppoSez (0); 2500
inline constexpr InoltroRilievo GruppoSezEditManualeClick = [] { MostraEditaInputGruppoSez(0); };
// 2501
inline constexpr InoltroRilievo GruppoSezCalcolaAreaClick = [] { CalcolaAreaVolumeGruppoSez(2); };
// 2502
inline constexpr InoltroRilievo GruppoSezCalcolaVolumeClick = [] { CalcolaAreaVolumeGruppoSez(1); };
inline constexpr InoltroRilievo CALCOLANUOVIPUNTI1Click = [] {
    CalcolaNuoviPuntiGruppoSez({}, {});
};
// 2503
inline constexpr InoltroRilievo GruppoSezDisegna2DClick = [] { DisegnaGruppoSezioni2D(0); };
inline constexpr InoltroRilievo GruppoSezDisegna3DClick = [] { DisegnaGruppoSezioni3D(0); };
// 2504
inline constexpr InoltroRilievo GruppoSezDisegnaPlanimetriaClick = [] {
    DisegnaPlanimetriaSezioni(0, false, true);
};
// EsportaGruppoSezNuovoLavoro
inline constexpr InoltroRilievo GruppoSezEsportaNuovoLavoroClick = [] {
    EsportaGruppoSezNuovoLavoro();
};
// "&STAMPE": StampaDatiGruppoSez (a variant list: empty, or PUNTO, EST, NORD and the group's
// models, or PUNTO, DPROG, DPARZ and the models), StampaListaGruppoSez (0).
inline constexpr InoltroRilievo GruppoSezStampeProgrammabileClick = [] { StampaDatiGruppoSez({}); };
inline constexpr InoltroRilievo GruppoSezStampeFormato1Click = [] {
    // The format number matches the name here, so Formato1 passes 1, whereas the single-section
    // print passes 2 for its Formato1. CampiFormatoGruppoSez turns the number into the list of
    // fields to print.
    StampaDatiGruppoSez(CampiFormatoGruppoSez(1));
};
inline constexpr InoltroRilievo GruppoSezStampeFormato2Click = [] {
    StampaDatiGruppoSez(CampiFormatoGruppoSez(2));
};
// The call is written without the 0 mentioned above, so that value depends on the function's own
// declaration, not on this line.
inline constexpr InoltroRilievo GruppoSezStampeListaClick = [] { StampaListaGruppoSez(); };
// "&OPZIONI AVANZATE": OpzioniAvanzateGruppoSez (operation).
inline constexpr InoltroRilievo GruppoSezOpzAvDuplicaGruppoClick = [] {
    // Operations 1 to 3 duplicate, delete and reverse a group. For a single section the same three
    // actions have functions of their own, DuplicaSezione, CancellaSezione and RovesciaSezione, so
    // a change to one family doesn't carry over to the other.
    OpzioniAvanzateGruppoSez(1);
};
inline constexpr InoltroRilievo GruppoSezOpzAvCancellaGruppoClick = [] {
    OpzioniAvanzateGruppoSez(2);
};
inline constexpr InoltroRilievo GruppoSezOpzAvRovesciaClick = [] { OpzioniAvanzateGruppoSez(3); };
inline constexpr InoltroRilievo GruppoSezOpzAvCancellaPuntiClick = [] {
    OpzioniAvanzateGruppoSez(4);
};
inline constexpr InoltroRilievo GruppoSezOpzAvAmplModQuoteClick = [] {
    OpzioniAvanzateGruppoSez(5);
};
inline constexpr InoltroRilievo GruppoSezOpzAvSommaSezioniClick = [] {
    OpzioniAvanzateGruppoSez(6);
};
inline constexpr InoltroRilievo GruppoSezOpzAvImpVelmar8Click = [] { OpzioniAvanzateGruppoSez(7); };
// Operations 8, 9 and 10 have no counterpart among the OpzioniAvanzateSezione forwarders; they are
// offered here for groups alone.
inline constexpr InoltroRilievo GruppoSezOpzAvRicercaQClick = [] { OpzioniAvanzateGruppoSez(8); };
inline constexpr InoltroRilievo GruppoSezOpzAvTagliaPuntiClick = [] {
    OpzioniAvanzateGruppoSez(9);
};
inline constexpr InoltroRilievo GruppoSezOpzAvImpostaDistClick = [] {
    OpzioniAvanzateGruppoSez(10);
};
inline constexpr InoltroRilievo GRUPPOCOPIASTRATOClick = [] { OpzioniAvanzateGruppoSez(11); };

// "&UTILITY"
inline constexpr InoltroRilievo CALIBRAZIONEMAPPACONNPUNTI1Click = MostraCalibrazioneNPunti;
// form TFinTavolaGenerale with Tag 1
inline constexpr InoltroRilievo DISEGNATAVOLAGENERALE11Click = [] { MostraTavolaGenerale(1); };
// form TFinTavolaGenerale with Tag 2
inline constexpr InoltroRilievo DISEGNATAVOLAGENERALE21Click = [] { MostraTavolaGenerale(2); };
// MostraGestioneColori
inline constexpr InoltroRilievo Gestionecolori1Click = [] { MostraGestioneColori(); };

// Survey items of the CAD menus.
// CollegaUltimoCAD, then the item's caption names the program again.
void CollegaUltimoCADDalMenu();
// Points to the helper declared above and not to CollegaUltimoCAD itself, because the item's
// caption has to be brought up to date after the link is made.
inline constexpr InoltroRilievo FileAggancioUltimoCADClick = CollegaUltimoCADDalMenu;
inline constexpr InoltroRilievo InviaDXF1Click = [] {
    // The recipient is taken from the setting when the command runs, not when the constant is
    // initialised.
    InviaDisegnoEMail(ZovIni::EMailAssistenza.Valore(), TitoloApplicazione);
};
inline constexpr InoltroRilievo CAMBIALAYERCONTDISC1Click = MostraCambiaLayer;
// Three zoom items share one window function, and the enumerator tells it whether to look for a
// point, a ContDisc or a triangle.
inline constexpr InoltroRilievo ZOOMPUNTO1Click = [] { MostraZoom(ZoomPunto); };
inline constexpr InoltroRilievo ZOOMCONTDISC1Click = [] { MostraZoom(ZoomContDisc); };
inline constexpr InoltroRilievo ZOOMTRIANGOLO1Click = [] { MostraZoom(ZoomTriangolo); };
inline constexpr InoltroRilievo PROIETTAPOLILINEASUDTM1Click = MostraFinestraProiettaPol;
inline constexpr InoltroRilievo PROIETTAPUNTISUDTM1Click = MostraFinestraProiettaPunti;
inline constexpr InoltroRilievo PROIETTAPUNTITRAMODELLI1Click = ProiettaPuntiTraModelli;
inline constexpr InoltroRilievo PROGETTASCARPATA1Click = ProgettaScarpataMenu;
inline constexpr InoltroRilievo DividiAreaNormaleClick = MostraFinestraDividiArea;
// The multiple division prepares the models first and then divides, so the two calls must keep
// this order. DividiAreaNormaleClick has no such step and opens its window directly.
inline constexpr InoltroRilievo DividiAreaMultiploClick = [] {
    PreparaModelliProgetto(2, 3, 1, 1);
    DividiAreaMultiplo();
};
// The same function serves both point commands: 1 creates a point, 2 creates points on a polyline.
inline constexpr InoltroRilievo PUNTO1Click = [] { MostraCreaPunto(1); };
inline constexpr InoltroRilievo PUNTISUPOLILINEA2Click = [] { MostraCreaPunto(2); };
inline constexpr InoltroRilievo RUOTAORIZZONTALE1Click = RuotaPianoOrizzontale;
inline constexpr InoltroRilievo RUOTAVERTICALE1Click = RuotaPianoVerticale;

// Calls only the registry makes.
// ApriEditGraficoContDiscPosizionato (0); 2100, 2605
inline constexpr InoltroRilievo EditGraficoContDiscPosizionato = [] {
    // The menu's counterpart is TriangoliElabAutoContDiscEditGraficoClick, which calls
    // ApriEditGraficoContDisc with the same 0. The two can't be merged without changing what one
    // of the routes opens.
    ApriEditGraficoContDiscPosizionato(0);
};
// CalcolaQuotaCompenso (0, 1); 2200
inline constexpr InoltroRilievo RicercaQuotaCompenso = [] { CalcolaQuotaCompenso(0, 1); };
// CalcolaInclinazioneMedia (a new empty text list, 1); 2201.
inline constexpr InoltroRilievo RicercaInclinazioneMedia = [] { CalcolaInclinazioneMedia({}, 1); };
// EseguiTriangolazione (-2): all models; 2606
inline constexpr InoltroRilievo ElaboraTriangoliTuttiModelli = [] { EseguiTriangolazione(-2); };
