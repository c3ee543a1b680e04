/*
 * Builds the survey menus of the main window from constant tables, and adds further survey items
 * to the existing CAD menus. Each table is a flat list in display order whose nesting is given
 * only by level numbers, and Costruisci turns it into Qt menus and actions in a single pass.
 * CreaMenuRilievo feeds it the large table together with the menu bar, while AggiungiVociRilievo
 * picks a small table by MenuCAD value and feeds it with an existing menu. When an item is
 * triggered, control goes to AvviaVoceRilievo with the row's forwarder, its caption and whether it
 * needs a current job. Nothing is kept between calls, so calling either function twice on the same
 * target adds the entries twice.
 */
#include "shell/TFinPrincipaleRilievo.h"

#include "platform/Traduzione.h"
#include "shell/CADTraduzioni.h"
#include "shell/VELMenu.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include <span>

namespace {

// One row of a menu table. A row followed by deeper rows is a menu (level 0, on the bar) or
// a submenu holding them; any other row is an item that starts its forwarder.
struct VoceRilievo {
    // Must stay within 0 to 2, because it indexes the three slots in Costruisci. Going down the
    // table it may rise by one at most from a row to the next, though it may drop by any amount: a
    // level 2 row straight after a level 0 row would not land in the menu just opened. A level 2
    // row cannot have deeper rows, since its submenu would need a fourth slot.
    int Livello;       // 0 a menu of the bar, 1 its items, 2 the items of its submenus
    // Read as Latin-1, so keep it plain ASCII. It does not select the handler: what runs is
    // whatever Esegui holds, and some rows borrow the handler of another. For instance
    // "PianoQuotOpzAvCompensa" starts PianoQuotOpzAvCompensaCLClick, the same as the row
    // "PianoQuotOpzAvCompensaCL". Renaming a row therefore changes the object name seen by
    // lookups, but not what the item does.
    const char* Nome;  // object name: the item's name, its handler is the name + "Click"
    // UTF-8 text in which "&" marks the keyboard mnemonic, as Qt expects. The whole string,
    // ampersand and dots included, is what gets handed to Traduci, so moving a mnemonic also
    // changes the text presented for translation.
    const char* Testo; // caption before translation
    InoltroRilievo Esegui = nullptr;
    bool ServeLavoro = true; // refused, with one message, while no job is current
    bool Nascosta = false;   // a legacy import, shown by the keyword "ENABLEOLDIMPORT"
};

// The items that work on the drawing or the settings alone, or set up a job themselves.
constexpr bool SenzaLavoro = false, ConLavoro = true;
// The rows are filled by position, so a hidden row has to spell out the fifth value before it can
// give the sixth, hence the pair "ConLavoro, Nascosta". Writing Nascosta alone after the handler
// would still compile, but its true would land in ServeLavoro and the item would stay visible. In
// the tables this name means the constant, while voce.Nascosta is the field.
constexpr bool Nascosta = true;

// The survey menus, in menu order.
const VoceRilievo MenuRilievo[] = {
    {0, "Lavori", "&LAVORI"},
    {1, "LavoriImpostaLavoro", "IMPOSTA &LAVORO...", LavoriImpostaLavoroClick, SenzaLavoro},
    {1, "LavoriEditaInputManuale", "&EDITA - INPUT MANUALE...", LavoriEditaInputManualeClick},
    {1, "INPUTDAM630POSTPROCESSING1", "INPUT DA M630 - POST PROCESSING",
     INPUTDAM630POSTPROCESSING1Click},
    {1, "INPUTAGRIGLIARize", "INPUT A &GRIGLIA...", INPUTAGRIGLIARizeClick},
    {1, "LavoriInputNorbaCatasto", "INPUT DA norBA &CATASTO...", LavoriInputNorbaCatastoClick},
    {1, "LavoriInputNorbaKimora", "INPUT DA norBA Kimora 1.x &Win...",
     LavoriInputAsciiEstNordQuotaNotaClick, ConLavoro, Nascosta},
    {1, "LavoriInputVelmar", "INPUT DA velMA&R 8.x...", LavoriInputVelmarClick, ConLavoro,
     Nascosta},
    {1, "LavoriInputAscii", "INPUT DA FILE &ASCII"},
    {2, "LavoriInputAsciiEstNordQuotaNota", "&EST,NORD,QUOTA,NOTA...",
     LavoriInputAsciiEstNordQuotaNotaClick},
    {2, "LavoriInputAsciiNordEstQuotaNota", "&NORD,EST,QUOTA,NOTA...",
     LavoriInputAsciiNordEstQuotaNotaClick},
    {2, "LavoriInputAsciiNumEstNordQuotaNota", "N&UM,EST,NORD,QUOTA,NOTA...",
     LavoriInputAsciiNumEstNordQuotaNotaClick},
    {2, "LavoriInputAsciiNumNordEstQuotaNota", "NU&M,NORD,EST,QUOTA,NOTA...",
     LavoriInputAsciiNumNordEstQuotaNotaClick},
    {2, "LavoriInputAsciiEstNordQuotaXNumNota", "E&ST,NORD,QUOTA,x,NUM,NOTA...",
     LavoriInputAsciiEstNordQuotaXNumNotaClick},
    {2, "LavoriInputAsciiNordEstQuotaXNumNota", "NOR&D,EST,QUOTA,x,NUM,NOTA...",
     LavoriInputAsciiNordEstQuotaXNumNotaClick},
    {2, "LavoriInputAsciiXNumEstNordQuotaXNota", "x,NUM,EST,N&ORD,QUOTA,x,NOTA...",
     LavoriInputAsciiXNumEstNordQuotaXNotaClick},
    {2, "LavoriInputAsciiXNumNordEstQuotaXNota", "x,NUM,NO&RD,EST,QUOTA,x,NOTA...",
     LavoriInputAsciiXNumNordEstQuotaXNotaClick},
    {2, "LavoriInputAsciiGenericoNumEstNordQuotaNota", "NUM ES&T NORD QUOTA NOTA...",
     LavoriInputAsciiGenericoNumEstNordQuotaNotaClick},
    {2, "LavoriInputAsciiGenericoNumNordEstQuotaNota", "NUM NORD EST QUOT&A NOTA...",
     LavoriInputAsciiGenericoNumNordEstQuotaNotaClick},
    {2, "LavoriInputAsciiWild", "&LEICA (Codici 81, 82, 83) GSI 8...", LavoriInputAsciiWildClick},
    {2, "LEICACodici818283711", "LEICA (Codici 81, 82, 83, 71) GSI 16...",
     LEICACodici818283711Click},
    {2, "LavoriInputAsciiGenericoGeotronics", "&GEOTRONICS-GEODIMETER...",
     LavoriInputAsciiGenericoGeotronicsClick},
    {2, "LavoriInputAsciiGenericoProgColonne", "&PROGRAMMABILE (A COLONNE)...",
     LavoriInputAsciiGenericoProgColonneClick},
    {2, "LavoriInputAsciiGenericoProgSeparatori", "PROGRAMMA&BILE (SEPARATORI)...",
     LavoriInputAsciiGenericoProgSeparatoriClick},
    {2, "LavoriInputAsciiNumXYZNota", "NUM,X,Y,Z,NOTA(GPS)", LavoriInputAsciiNumXYZNotaClick},
    {2, "NUMXYZNOTALOCALI1", "NUM,X,Y,Z,NOTA(LOCALI)", NUMXYZNOTALOCALI1Click},
    {1, "LavoriInputDxf", "INPUT DA FILE &DXF"},
    {2, "LavoriInputDxfPunti", "DXF CON P&UNTI...", LavoriInputDxfPuntiClick},
    {2, "LavoriInputDxfLinee", "DXF CON &LINEE...", LavoriInputDxfLineeClick},
    {2, "LavoriInputDxfPolilinee", "DXF CON &POLILINEE...", LavoriInputDxfPolilineeClick},
    {2, "LavoriInputDxfPuntiLineePolilinee", "DXF CON PU&NTI, LINEE, POLILINEE...",
     LavoriInputDxfPuntiLineePolilineeClick},
    {2, "LavoriInputDxfBloccoNumQuota", "DXF CON &BLOCCO, TESTO NUM, TESTO QUOTA...",
     LavoriInputDxfBloccoNumQuotaClick},
    {2, "LavoriInputDxfBloccoNum", "DXF CON BLOCCO, &TESTO NUMERO...",
     LavoriInputDxfBloccoNumClick},
    {2, "LavoriInputDxfBloccoQuota", "DXF CON BL&OCCO, TESTO QUOTA...",
     LavoriInputDxfBloccoQuotaClick},
    {2, "LavoriInputDxfPuntiNumDisc", "DXF CON PUNTI, NUM E &DISCONTINUITA'...",
     LavoriInputDxfPuntiNumDiscClick},
    {2, "LavoriInputDxfPuntiNumContDisc", "DXF CON PUNTI, NUM E &CONTORNI-DISC....",
     LavoriInputDxfPuntiNumContDiscClick},
    {2, "LavoriInputDxfCurveLivello", "DXF CON CU&RVE DI LIVELLO/DISCONTINUITA'...",
     LavoriInputDxfCurveLivelloClick},
    {2, "LavoriInputDxfTestoQuota", "D&XF CON TESTO QUOTA...", LavoriInputDxfTestoQuotaClick},
    {2, "LavoriInputDXFPunto2DTestoQuota", "DXF CON PUNTO &2D E TESTO QUOTA...",
     LavoriInputDXFPunto2DTestoQuotaClick},
    {2, "LavoriInputDxfCroce", "DX&F CON CROCE (LINEE) IN QUOTA...", LavoriInputDxfCroceClick},
    {2, "LavoriInputDxfCroceNumero", "DXF CON CROC&E IN QUOTA E NUMERO...",
     LavoriInputDxfCroceNumeroClick},
    {2, "LavoriInputDxfPuntoNumNotaQuota", "DXF CON PUNTO, NU&M, NOTA, QUOTA...",
     LavoriInputDxfPuntoNumNotaQuotaClick},
    {2, "LavoriInputDxfFacce3D", "DXF CON FACCE &3D (TRIANGOLI)...", LavoriInputDxfFacce3DClick},
    {1, "LavoriInputExcel", "INPUT DA FILE DI E&XCEL (DBF IV)...", LavoriInputExcelClick},
    {1, "LavoriInputNbGps", "INPUT DA FILE DI TARVISK CE - NBG&PS...", LavoriInputNbGpsClick},
    {1, "LavoriInputGrafica", "AGGIORNA DA G&RAFICA"},
    {2, "LavoriInputGraficaPunti", "P&UNTI...", LavoriInputGraficaPuntiClick},
    {2, "LavoriInputGraficaLinee", "&LINEE...", LavoriInputGraficaLineeClick},
    {2, "LavoriInputGraficaPolilinee", "&POLILINEE...", LavoriInputGraficaPolilineeClick},
    {2, "LavoriInputGraficaPuntiLineePolilinee", "PU&NTI, LINEE, POLILINEE...",
     LavoriInputGraficaPuntiLineePolilineeClick},
    {2, "LavoriInputGraficaPuntiNumDisc", "PUNTI, NUM E &DISCONTINUITA'...",
     LavoriInputGraficaPuntiNumDiscClick},
    {2, "LavoriInputGraficaPuntiNumContDisc", "PUNTI, NUM E &CONTORNI-DISC....",
     LavoriInputGraficaPuntiNumContDiscClick},
    {2, "LavoriInputGraficaCurveLivello", "CU&RVE DI LIVELLO (DISC.)...",
     LavoriInputGraficaCurveLivelloClick},
    {2, "LavoriInputGraficaTestoQuota", "TESTO QUOTA...", LavoriInputGraficaTestoQuotaClick},
    {2, "LavoriInputGraficaPunto2DTestoQuota", "PUNTO &2D E TESTO QUOTA...",
     LavoriInputGraficaPunto2DTestoQuotaClick},
    {2, "LavoriInputGraficaCroce", "CROCE (LINEE) IN QUOTA...", LavoriInputGraficaCroceClick},
    {2, "LavoriInputGraficaCruceNum", "CROC&E IN QUOTA E NUMERO...",
     LavoriInputGraficaCruceNumClick},
    {2, "LavoriInputGraficaPuntoNumNotaQuota", "PUNTO, NU&M, NOTA, QUOTA...",
     LavoriInputGraficaPuntoNumNotaQuotaClick},
    {2, "LavoriInputGraficaFacce3D", "FACCE &3D (TRIANGOLI)...", LavoriInputGraficaFacce3DClick},
    {1, "LavoriListaCaposaldi", "CREA LISTA CAPOSALDI", LavoriListaCaposaldiClick},
    {1, "LavoriListaStazioni", "CREA LISTA STAZIONI", LavoriListaStazioniClick},

    {0, "PianoQuotato", "PIANO &QUOTATO"},
    {1, "PianoQuotatoDisegnaPlanimetria", "&DISEGNA PLANIMETRIA...",
     PianoQuotatoDisegnaPlanimetriaClick},
    {1, "DISEGNATAVOLAPLANIMETRIE1", "DISEGNA &TAVOLA PLANIMETRIE...",
     DISEGNATAVOLAPLANIMETRIE1Click},
    {1, "PianoQuotatoStampaArchivioPunti", "&STAMPA ARCHIVIO PUNTI"},
    {2, "PianoQuotatoStampaTutteQuote", "STAMPA &TUTTI GLI STRATI/MODELLI...",
     PianoQuotatoStampaTutteQuoteClick},
    {2, "PianoQuotatoStampaSingolaQuota", "STAMPA &SINGOLO STRATO/MODELLO...",
     PianoQuotatoStampaSingolaQuotaClick},
    {1, "PianoQuotatoStampaArchivioPuntiCL", "&STAMPA ARCHIVIO PUNTI...",
     PianoQuotatoStampaTutteQuoteClick},
    {1, "PianoQuotatoGeneraFileAscii", "&GENERA FILE ASCII...", PianoQuotatoGeneraFileAsciiClick},
    {1, "PianoQuotatoIndicizzaRinumeraPunti", "I&NDICIZZA/RINUMERA ARCHIVIO PUNTI...",
     PianoQuotatoIndicizzaRinumeraPuntiClick},
    {1, "PianoQuotOpzAvCompensaCL", "COMPENSAZIONE...", PianoQuotOpzAvCompensaCLClick},
    {1, "PianoQuotOpzAv", "&OPZIONI AVANZATE"},
    {2, "PianoQuotOpzAvSommaPianiQ", "&SOMMA DI PIANI QUOTATI...", PianoQuotOpzAvSommaPianiQClick},
    {2, "PianoQuotOpzAvDivisionePianiQ", "&DIVISIONE PIANO QUOTATO IN 2 PIANI QUOTATI...",
     PianoQuotOpzAvDivisionePianiQClick},
    {2, "PianoQuotOpzAvAmplModifAzzQuote", "AMPLIFICA-&MODIFICA-AZZERA QUOTE...",
     PianoQuotOpzAvAmplModifAzzQuoteClick},
    {2, "PianoQuotOpzAvSpostaStiraEstNord", "SPOSTA &RILIEVO-STIRA VALORI IN EST E NORD...",
     PianoQuotOpzAvSpostaStiraEstNordClick},
    {2, "PianoQuotOpzAvCopiaPunti", "&COPIA PUNTI IN UN NUOVO LAVORO...",
     PianoQuotOpzAvCopiaPuntiClick},
    {2, "PianoQuotOpzAvCancellaPunti", "CA&NCELLA PUNTI...", PianoQuotOpzAvCancellaPuntiClick},
    {2, "PianoQuotOpzAvCopiaAzzeraQuote", "COPIA-&AZZERA QUOTE...",
     PianoQuotOpzAvCopiaAzzeraQuoteClick},
    {2, "PianoQuotOpzAvCompensa", "COMPENSAZIONE...", PianoQuotOpzAvCompensaCLClick},
    {2, "PianoQuotOpzAvEsportaExcel", "ESPORTA SU FILE DI E&XCEL (DBF IV)...",
     PianoQuotOpzAvEsportaExcelClick},
    {1, "GoogleMap", "GOOGLE MAP...", GoogleMapClick, SenzaLavoro},
    {1, "PianoQuotCalcoliVari", "&CALCOLI VARI"},
    {2, "PianoQuotNPPuntoMedio", "PUNTO &MEDIO DI UN SEGMENTO AB", PianoQuotNPPuntoMedioClick,
     SenzaLavoro},
    {2, "PianoQuotNPAllungB", "ALLUNGAMENTO DI UN SEGMENTO AB DA &B", PianoQuotNPAllungBClick,
     SenzaLavoro},
    {2, "PianoQuotNPAllungA", "ALLUNGAMENTO DI UN SEGMENTO AB DA &A", PianoQuotNPAllungAClick,
     SenzaLavoro},
    {2, "PianoQuotNPIntersezAllin", "I&NTERSEZIONE DI DUE ALLINEAMENTI",
     PianoQuotNPIntersezAllinClick, SenzaLavoro},
    {2, "PianoQuotNPParallelogrammo", "&QUARTO PUNTO DI UN PARALLELOGRAMMO",
     PianoQuotNPParallelogrammoClick, SenzaLavoro},
    {2, "PianoQuotNPIntersezPerpend", "IN&TERSEZIONE PERPENDICOLARE AD AB DAL PUNTO P",
     PianoQuotNPIntersezPerpendClick, SenzaLavoro},
    {2, "PianoQuotNPSegmParall", "&SEGMENTO PARALLELO", PianoQuotNPSegmParallClick, SenzaLavoro},
    {2, "PianoQuotNPPicchettCurva", "PICCHETTAMENTO DI UNA &CURVA", PianoQuotNPPicchettCurvaClick,
     SenzaLavoro},
    {2, "PianoQuotNPDivisioneSegm", "&DIVISIONE DI UN SEGMENTO AB IN N PARTI",
     PianoQuotNPDivisioneSegmClick, SenzaLavoro},
    {2, "PianoQuotNPCerchio3P", "C&ERCHIO DA TRE PUNTI", PianoQuotNPCerchio3PClick, SenzaLavoro},
    {2, "PianoQuotNPArco3P", "A&RCO DA TRE PUNTI", PianoQuotNPArco3PClick, SenzaLavoro},
    {2, "PianoQuotNPTrilaterazione", "TRILATERA&ZIONE", PianoQuotNPTrilaterazioneClick,
     SenzaLavoro},
    {2, "PianoQuotNPAllinSquadro", "A&LLINEAMENTO E SQUADRO", PianoQuotNPAllinSquadroClick,
     SenzaLavoro},

    {0, "Triangoli", "D&TM"},
    {1, "TriangoliElabAutoContDiscEditGrafico", "EDIT &GRAFICO CONTORNI-DISCONTINUITA'...",
     TriangoliElabAutoContDiscEditGraficoClick},
    {1, "TriangoliElabAutoElaboraTriangoli", "ELABORA &TRIANGOLI...",
     TriangoliElabAutoElaboraTriangoliClick},
    {1, "TriangoliElabAutoContDiscEditaInputManuale", "&EDIT CONTORNI-DISCONTINUITA'...",
     TriangoliElabAutoContDiscEditaInputManualeClick},
    {1, "TriangoliEditaInputManuale", "&EDIT TRIANGOLI...", TriangoliEditaInputManualeClick},
    {1, "TriangoliEditGrafico", "EDIT &GRAFICO TRIANGOLI...", TriangoliEditGraficoClick},
    {1, "TriangoliElabAutoStampaContDisc", "&STAMPA CONTORNI-DISCONTINUITA'...",
     TriangoliElabAutoStampaContDiscClick},
    {1, "TriangoliDisegnaTriangoli", "DISEGNA &TRIANGOLI...", TriangoliDisegnaTriangoliClick},
    {1, "TriangoliDisegnaFacce", "DISEGNA MODELLO A &FACCE...", TriangoliDisegnaFacceClick},
    {1, "TriangoliDisegnaModDigit", "DISEGNA MODELLO &DIGITALE...", TriangoliDisegnaModDigitClick},
    {1, "DISEGNATAVOLAPLANIMETRIE2", "DISEGNA TAVOLA &CONTORNI-DISCONTINUITA'-PUNTI...",
     DISEGNATAVOLAPLANIMETRIE2Click},
    {1, "DISEGNATAVOLATRIANGOLI1", "DISEGNA TA&VOLA TRIANGOLI...", DISEGNATAVOLATRIANGOLI1Click},
    {1, "DISEGNATAVOLAFACCE1", "DISE&GNA TAVOLA FACCE...", DISEGNATAVOLAFACCE1Click},
    {1, "DISEGNATAVOLAMODELLIDIGITALI1", "DISEGNA TAVOLA &MODELLI DIGITALI...",
     DISEGNATAVOLAMODELLIDIGITALI1Click},
    {1, "TriangoliElabAutoDisegnaContDisc", "&DISEGNA CONTORNI-DISCONTINUITA'-PUNTI...",
     TriangoliElabAutoDisegnaContDiscClick},
    {1, "TriangoliStampaArchivio", "&STAMPA DATI RIDOTTA TRIANGOLI...",
     TriangoliStampaArchivioClick},
    {1, "STAMPACOMPLETAARCHIVIOTRIANGOLI1", "STAMPA DATI &COMPLETA TRIANGOLI...",
     STAMPACOMPLETAARCHIVIOTRIANGOLI1Click},
    {1, "TriangoliOpzAv", "&OPZIONI AVANZATE"},
    {2, "COPIACONTORNITRASTRATI1", "&COPIA CONTORNI TRA STRATI...", COPIACONTORNITRASTRATI1Click},
    {2, "Copiacontorno", "&AGGIORNA CONTORNI COINCIDENTI", CopiacontornoClick},
    {2, "CreaContorno", "C&REA CONTORNO", CreaContornoClick},
    {2, "CopiaNuovoStrato", "C&OPIA CONTORNO SU NUOVO STRATO/MODELLO", CopiaNuovoStratoClick},
    {2, "ImportaDTMCurveLiv", "CR&EA ZOV E PUNTI DA CURVE DI LIVELLO", ImportaDTMCurveLivClick},
    {2, "IMPORTADTMDACURVE2", "CREA ZOV DA CURVE DI LIVELLO", IMPORTADTMDACURVE2Click},
    {2, "CancellaContDisc", "CANCELLA CONTORNI DISCONTINUITA'", CancellaContDiscClick},
    {2, "CancellaTriangoli", "CANCELLA TRIANGOLI", CancellaTriangoliClick},
    {2, "CANCELLACONTDISCCONPUNTIUGUALI1", "CANCELLA CONT/DISC CON PUNTI UGUALI",
     CANCELLACONTDISCCONPUNTIUGUALI1Click},
    {2, "ESPORTAFILEVCEPERVELMARCE1", "ESPORTA FILE (.VCE) PER VELMAR CE",
     ESPORTAFILEVCEPERVELMARCE1Click},

    {0, "Volumi", "V&OLUMI"},
    {1, "VolumiRicercaPianoOrizzVar", "PIANO ORIZZONTALE &VARIABILE - LAMINAZIONE...",
     VolumiRicercaPianoOrizzVarClick},
    {1, "VolumiRicercaQuotaCompensoIncl", "QUOTA DI COMPENSO E INCLINAZIONE MEDIA....",
     VolumiRicercaQuotaCompensoInclClick},
    {1, "VolumiCreaPianoOrizIncl", "PIANO ORIZZONTALE E INCLINATO...",
     VolumiCreaPianoOrizInclClick},
    {1, "VolumiCreaPianoOriz", "PIANO &ORIZZONTALE...", VolumiCreaPianoOrizClick},
    {1, "VolumiCreaPianoInclBaricentro", "PIANO INCLINATO PASSANTE PER IL &BARICENTRO...",
     VolumiCreaPianoInclBaricentroClick},
    {1, "VolumiCreaPianoInclPunto", "PIANO INCLINATO PASSANTE PER UN &PUNTO...",
     VolumiCreaPianoInclPuntoClick},
    {1, "VolumiCreaPiano3Punti", "PIANO PASSANTE PER &3 PUNTI...", VolumiCreaPiano3PuntiClick},
    {1, "VolumiCreaPianoSferico", "PROGETTO CON SUPERFICIE SFERICA...",
     VolumiCreaPianoSfericoClick},
    {1, "VolumiCreaPianoConico", "PROGETTO CON SUPERFICIE CONICA...", VolumiCreaPianoConicoClick},
    {1, "VolumiCreaPiano2Falde", "PROGETTO A 2 FALDE...", VolumiCreaPiano2FaldeClick},
    {1, "VolumiCreaPiano4Falde", "PROGETTO A 4 FALDE...", VolumiCreaPiano4FaldeClick},
    {1, "VolumiCreaPianoRisagomatura", "PROGETTO CON RISAGOMATURA...",
     VolumiCreaPianoRisagomaturaClick},
    {1, "VolumiCrea2PianiIncl", "CREA 2 PIANI DI PROGETTO PASSANTI PER 2 PUNTI",
     VolumiCrea2PianiInclClick},
    {1, "VolumiPianoPerimetro", "PIANO DA PERIMETRO...", VolumiPianoPerimetroClick},
    {1, "VolumiCalcola", "CALCOLA VOLUMI &TRA PIANI...", VolumiCalcolaClick},
    {1, "VolumiPlanimSterriRiporti", "PLANIMETRIA STERRI E &RIPORTI PER TRIANGOLI...",
     VolumiPlanimSterriRiportiClick},
    {1, "PLANIMETRIASTERRIERIPORTIPERCLASSI1", "PLANIMETRIA STERRI E &RIPORTI...",
     PLANIMETRIASTERRIERIPORTIPERCLASSI1Click},
    {1, "PLANIMETRIAQUOTATADISTERRIERIPORTI1", "PLANIMETRIA QUOTATA DI STERRI E &RIPORTI...",
     PLANIMETRIAQUOTATADISTERRIERIPORTI1Click},
    {1, "PLANIMETRIASTERRIERIPORTIPERSPESSORI1", "PLANIMETRIA STERRI E RIPORTI PER SPE&SSORI...",
     PLANIMETRIASTERRIERIPORTIPERSPESSORI1Click},
    {1, "VolumiOpzAv", "OPZIONI &AVANZATE"},
    {2, "VolumiOpzAvScomponiTri", "&PROIEZIONE DI MODELLI", VolumiOpzAvScomponiTriClick},
    {2, "Fusionedeimodelli1", "&FUSIONE DI MODELLI", Fusionedeimodelli1Click},
    {2, "ScomponiModelli1", "&SCOMPONI MODELLI", ScomponiModelli1Click},
    {2, "Ricomposizione", "R&ICOMPOSIZIONE", RicomposizioneClick},
    {2, "VolumiOpzAvCancTriangSterro", "&CANCELLA TRIANGOLI SOLO STERRO...",
     VolumiOpzAvCancTriangSterroClick},
    {2, "VolumiOpzAvCancTriangRiporto", "CA&NCELLA TRIANGOLI SOLO RIPORTO...",
     VolumiOpzAvCancTriangRiportoClick},
    {2, "VolumiOpzAvRigenModelli", "&RIGENERA NUOVI MODELLI...", VolumiOpzAvRigenModelliClick},
    {2, "MOMENTODITRASPORTO1", "&MOMENTO DI TRASPORTO", MOMENTODITRASPORTO1Click},
    {1, "ZUZIVIRUDIVEDODIREDazu", "&MOMENTO DI TRASPORTO", MOMENTODITRASPORTO1Click},

    {0, "CurveLivello", "&CURVE LIVELLO"},
    {1, "CurLivDisegnaCurveLivello", "&DISEGNA CURVE LIVELLO...", CurLivDisegnaCurveLivelloClick},
    {1, "DISEGNATAVOLACURVELIVELLO1", "DISE&GNA TAVOLA CURVE LIVELLO...",
     DISEGNATAVOLACURVELIVELLO1Click},
    {1, "CurLivArrotonda", "A&RROTONDAMENTO"},
    {2, "CurLivArrotondaTutte", "&TUTTE LE CURVE DI LIVELLO", CurLivArrotondaTutteClick,
     SenzaLavoro},
    {2, "CurLivArrotondaSelez", "SOLO CURVE DI LIVELLO &SELEZIONATE", CurLivArrotondaSelezClick,
     SenzaLavoro},
    {1, "CurLivAnnullaArrotondamento", "A&NNULLA ARROTONDAMENTO", CurLivAnnullaArrotondamentoClick,
     SenzaLavoro},
    {1, "CurLivEleva", "&ELEVA CURVE DI LIVELLO...", CurLivElevaClick, SenzaLavoro},
    {1, "CurLivAssegnaQuote", "&ASSEGNA QUOTE..", CurLivAssegnaQuoteClick, SenzaLavoro},
    {1, "CurLivScarpate", "&SCARPATE"},
    {2, "CurLivDisegnaScarpate", "&DISEGNA SCARPATE...", CurLivDisegnaScarpateClick, SenzaLavoro},
    {2, "CurLivSelezionaScarpate", "&SELEZIONA SCARPATE", CurLivSelezionaScarpateClick,
     SenzaLavoro},

    {0, "Sezioni", "SE&ZIONI"},
    {1, "SezioniCreaDaPunti", "CREA SEZIONI DALL'&ARCHIVIO DEI PUNTI...", SezioniCreaDaPuntiClick},
    {1, "SezioniCreaDaGriglia", "CREA SEZIONI A &GRIGLIA...", SezioniCreaDaGrigliaClick},
    {1, "SezioniCreaDaPoly3D", "CREA SEZIONI DA P&OLILINEE 3D...", SezioniCreaDaPoly3DClick},
    {1, "SezioniCreaDaLineeSuEntita", "CREA SEZIONI DA LINEE-POLILINEE SU &ENTITA'...",
     SezioniCreaDaLineeSuEntitaClick},
    {1, "SezioniCreaDaTriangoli", "CREA SEZIONI DALL'ARCHIVIO DEI &TRIANGOLI...",
     SezioniCreaDaTriangoliClick},
    {1, "SezioniEditaSingola", "EDITA &SINGOLA SEZIONE...", SezioniEditaSingolaClick},
    {1, "Sezioni1NuoviPunti", "CALCOLA &NUOVI PUNTI...", Sezioni1NuoviPuntiClick},
    {1, "Sezioni1Area", "CALCOLA AREA PER TRAPE&ZI...", Sezioni1AreaClick},
    {1, "Sezioni1DisegnaCont", "DISEGNA SEZIONE &CONTABILE (TP)...", Sezioni1DisegnaContClick},
    {1, "Sezioni1Disegna2D", "DISEGNA SEZIONE &2D (TP)...", Sezioni1Disegna2DClick},
    {1, "Sezioni1Disegna3D", "DISEGNA SEZIONE &3D (TP)...", Sezioni1Disegna3DClick},
    {1, "Sezioni2Area", "CALCOLA AREA PER &QUOTA DI RIFERIMENTO...", Sezioni2AreaClick},
    {1, "Sezioni2DisegnaCont", "DISEGNA SEZIONE CONTA&BILE (QR)...", Sezioni2DisegnaContClick},
    {1, "Sezioni2Disegna2D", "DISEGNA SEZIONE 2&D (QR)...", Sezioni2Disegna2DClick},
    {1, "Sezioni2Disegna3D", "D&ISEGNA SEZIONE 3D (QR)...", Sezioni2Disegna3DClick},
    {1, "SezioniEditGrafico", "EDITOR G&RAFICO...", SezioniEditGraficoClick},
    {1, "SezioniImportaDxf2D", "IMPORTA SEZIONE 2D DA DX&F...", SezioniImportaDxf2DClick},
    {1, "SezioniImportaDxf3D", "IMPORTA SEZIONE 3D DA D&XF...", SezioniImportaDxf3DClick},
    {1, "SezioniStampaDati", "STA&MPA DATI SEZIONE"},
    {2, "SezioniStampaDatiProgrammabile", "&PROGRAMMABILE...", SezioniStampaDatiProgrammabileClick},
    {2, "SezioniStampaDatiFormato1", "PUNTO, &EST, NORD, QUOTE...", SezioniStampaDatiFormato1Click},
    {2, "SezioniStampaDatiFormato2", "PUNTO, &D. PROG., D. PARZ., QUOTE...",
     SezioniStampaDatiFormato2Click},
    {1, "SezioniStampaLista", "STAMPA &LISTA SEZIONI ESISTENTI"},
    {2, "SezioniStampaListaOrdNome", "ORDINATA PER &NOME...", SezioniStampaListaOrdNomeClick},
    {2, "SezioniStampaListaOrdDimens", "ORDINATA PER DI&MENSIONE...",
     SezioniStampaListaOrdDimensClick},
    {2, "SezioniStampaListaOrdData", "ORDINATA PER &DATA...", SezioniStampaListaOrdDataClick},
    {1, "SezioniOpzAv", "O&PZIONI AVANZATE"},
    {2, "SezioniOpzAvDuplicaSez", "&DUPLICA SEZIONE...", SezioniOpzAvDuplicaSezClick},
    {2, "SezioniOpzAvCancellaSez", "&CANCELLA SEZIONE...", SezioniOpzAvCancellaSezClick},
    {2, "SezioniOpzAvRovesciaSez", "&ROVESCIA SEZIONE...", SezioniOpzAvRovesciaSezClick},
    {2, "SezioniOpzAvCancellaPun", "CANCELLA &PUNTI...", SezioniOpzAvCancellaPunClick},
    {2, "SezioniOpzAvAmplModQuote", "&AMPLIFICA-MODIFICA-AZZERA QUOTE...",
     SezioniOpzAvAmplModQuoteClick},
    {2, "SezioniOpzAvSommaSez", "&SOMMA DI SEZIONI...", SezioniOpzAvSommaSezClick},
    {2, "SezioniOpzAvImportaVelmar8", "IMPORTA DA VELMAR &8.x...", SezioniOpzAvImportaVelmar8Click,
     ConLavoro, Nascosta},
    {2, "COMPENSASEZIONE1", "COMPENSA SEZIONE...", COMPENSASEZIONE1Click},
    {2, "COPIASTRATO", "COPIA STRATO/MODELLO...", COPIASTRATOClick},
    {2, "IMPORTAPROFILOMULTIPLO1", "&IMPORTA PROFILO MULTIPLO...", IMPORTAPROFILOMULTIPLO1Click},
    {2, "ELIMINAPUNTICONUGUALEPENDENZA1", "ELIMINA PUNTI CON UGUALE PENDENZA...",
     ELIMINAPUNTICONUGUALEPENDENZA1Click},
    {2, "CreaSezioneProfiloDallArchivioDeiPunti1",
     "CREA SEZIONE-PROFILO DALL'ARCHIVIO DEI PUNTI...",
     CreaSezioneProfiloDallArchivioDeiPunti1Click},

    {0, "GruppoSezioni", "&GRUPPO SEZIONI"},
    {1, "GruppoSezEditManuale", "&EDIT GRUPPO DI SEZIONI...", GruppoSezEditManualeClick},
    {1, "GruppoSezCalcolaArea", "CALCOLA &AREE...", GruppoSezCalcolaAreaClick},
    {1, "GruppoSezCalcolaVolume", "CALCOLA &VOLUMI...", GruppoSezCalcolaVolumeClick},
    {1, "CALCOLANUOVIPUNTI1", "&CALCOLA NUOVI PUNTI...", CALCOLANUOVIPUNTI1Click},
    {1, "GruppoSezDisegna2D", "DISEGNA SEZIONI &2D...", GruppoSezDisegna2DClick},
    {1, "GruppoSezDisegna3D", "DISEGNA SEZIONI &3D...", GruppoSezDisegna3DClick},
    {1, "GruppoSezDisegnaPlanimetria", "DISEGNA &PLANIMETRIA SEZIONI...",
     GruppoSezDisegnaPlanimetriaClick},
    {1, "GruppoSezEsportaNuovoLavoro", "ESPORTA SEZIONI SU UN &NUOVO LAVORO...",
     GruppoSezEsportaNuovoLavoroClick},
    {1, "GruppoSezStampe", "&STAMPE"},
    {2, "GruppoSezStampeProgrammabile", "&PROGRAMMABILE...", GruppoSezStampeProgrammabileClick},
    {2, "GruppoSezStampeFormato1", "PUNTO, &EST, NORD, QUOTE...", GruppoSezStampeFormato1Click},
    {2, "GruppoSezStampeFormato2", "PUNTO, &D. PROG., D. PARZ., QUOTE...",
     GruppoSezStampeFormato2Click},
    {2, "GruppoSezStampeLista", "&LISTA SEZIONI DEL GRUPPO...", GruppoSezStampeListaClick},
    {1, "GruppoSezOpzAv", "&OPZIONI AVANZATE"},
    {2, "GruppoSezOpzAvDuplicaGruppo", "&DUPLICA GRUPPO DI SEZIONI...",
     GruppoSezOpzAvDuplicaGruppoClick},
    {2, "GruppoSezOpzAvCancellaGruppo", "&CANCELLA GRUPPO DI SEZIONI...",
     GruppoSezOpzAvCancellaGruppoClick},
    {2, "GruppoSezOpzAvRovescia", "&ROVESCIA SEZIONI...", GruppoSezOpzAvRovesciaClick},
    {2, "GruppoSezOpzAvCancellaPunti", "CANCELLA &PUNTI...", GruppoSezOpzAvCancellaPuntiClick},
    {2, "GruppoSezOpzAvAmplModQuote", "&AMPLIFICA-MODIFICA-AZZERA QUOTE...",
     GruppoSezOpzAvAmplModQuoteClick},
    {2, "GruppoSezOpzAvSommaSezioni", "&SOMMA DI SEZIONI...", GruppoSezOpzAvSommaSezioniClick},
    {2, "GruppoSezOpzAvImpVelmar8", "IMPORTA GRUPPO DI SEZIONI DA VELMAR &8.x...",
     GruppoSezOpzAvImpVelmar8Click, ConLavoro, Nascosta},
    {2, "GruppoSezOpzAvRicercaQ", "RICERCA &QUOTE IN AUTOMATICO...", GruppoSezOpzAvRicercaQClick},
    {2, "GruppoSezOpzAvTagliaPunti", "&TAGLIA PUNTI NON QUOTATI AGLI ESTREMI...",
     GruppoSezOpzAvTagliaPuntiClick},
    {2, "GruppoSezOpzAvImpostaDist", "I&MPOSTA DISTANZA TRA SEZIONI...",
     GruppoSezOpzAvImpostaDistClick},
    {2, "GRUPPOCOPIASTRATO", "COPIA STRATO/MODELLO...", GRUPPOCOPIASTRATOClick},
};

// The survey items of the CAD menus, by menu.
const VoceRilievo VociFile[] = {
    {1, "FileAggancioUltimoCAD", "Collega a", FileAggancioUltimoCADClick, SenzaLavoro},
    {1, "InviaDXF1", "Invia D&XF...", InviaDXF1Click, SenzaLavoro},
};
// A table with one row still goes through Costruisci like the others. Its level is 1 and not 0
// because the CAD menu that receives it plays the part of a menu of the bar.
const VoceRilievo VociModifica[] = {
    {1, "CAMBIALAYERCONTDISC1", "CAMBIA LA&YER CONT/DISC", CAMBIALAYERCONTDISC1Click, SenzaLavoro},
};
// These rows leave out the fifth value, so ServeLavoro keeps its default of true and the three
// zooms are refused while no job is current.
const VoceRilievo VociVista[] = {
    {1, "ZOOMPUNTO1", "ZOOM PUNTO", ZOOMPUNTO1Click},
    {1, "ZOOMCONTDISC1", "ZOOM CONT/DISC", ZOOMCONTDISC1Click},
    {1, "ZOOMTRIANGOLO1", "ZOOM TRIANGOLO", ZOOMTRIANGOLO1Click},
};
// The need for a job is set row by row, even between neighbours: "DividiAreaNormale" carries
// SenzaLavoro, while "DividiAreaMultiplo" takes the default and needs a job. A new row without the
// fifth value falls on the strict side.
const VoceRilievo VociDisegna[] = {
    {1, "PROIETTAPOLILINEASUDTM1", "PROIETTA POLILINEA SU ZOV", PROIETTAPOLILINEASUDTM1Click},
    {1, "PROIETTAPUNTISUDTM1", "PROIETTA PUNTI SU ZOV", PROIETTAPUNTISUDTM1Click},
    {1, "PROIETTAPUNTITRAMODELLI1", "PROIETTA PUNTI TRA MODELLI", PROIETTAPUNTITRAMODELLI1Click},
    {1, "PROGETTASCARPATA1", "PROGETTA SCARPATA", PROGETTASCARPATA1Click, SenzaLavoro},
    {1, "DividiAreaNormale", "DIVIDI AREA", DividiAreaNormaleClick, SenzaLavoro},
    {1, "DividiAreaMultiplo", "DIVIDI AREA MULTIPLO", DividiAreaMultiploClick},
    {1, "PUNTO1", "PUNTO DA GRAFICA", PUNTO1Click},
    {1, "PUNTISUPOLILINEA2", "PUNTI SU POLILINEA", PUNTISUPOLILINEA2Click},
};
// Both rotations carry SenzaLavoro, so they can be started with no job current.
const VoceRilievo VociEdita[] = {
    {1, "RUOTAORIZZONTALE1", "RUOTA ORIZZONTALE", RUOTAORIZZONTALE1Click, SenzaLavoro},
    {1, "RUOTAVERTICALE1", "RUOTA VERTICALE", RUOTAVERTICALE1Click, SenzaLavoro},
};
// The two general sheets need a current job, the map calibration and the colour management do not.
// The rows all have level 1, so none of them becomes a submenu; adding level 2 rows below one of
// them would turn it into one.
const VoceRilievo VociUtility[] = {
    {1, "CALIBRAZIONEMAPPACONNPUNTI1", "CALIBRAZIONE MAPPA VETTORIALE CON N PUNTI",
     CALIBRAZIONEMAPPACONNPUNTI1Click, SenzaLavoro},
    {1, "DISEGNATAVOLAGENERALE11", "DISEGNA TAVOLA GENERALE (1)...", DISEGNATAVOLAGENERALE11Click},
    {1, "DISEGNATAVOLAGENERALE21", "DISEGNA TAVOLA GENERALE (2)...", DISEGNATAVOLAGENERALE21Click},
    {1, "Gestionecolori1", "GESTIONE COLORI", Gestionecolori1Click, SenzaLavoro},
};

// Builds the rows into `menu` (level 1 and deeper), or onto the bar from level 0.
void Costruisci(QMenuBar* barra, QMenu* menu, std::span<const VoceRilievo> voci) {
    // Slot L holds the menu that receives the rows of level L. Slot 0 stays null because level 0
    // rows go onto the bar. Slot 1 starts as the caller's menu, which is null when building the
    // bar and is then filled by the first level 0 row. Slot 2 is filled when a level 1 row opens a
    // submenu.
    QMenu* contenitori[3] = {nullptr, menu, nullptr};
    // One forward pass is enough because a parent row comes before its children, so its slot is
    // already filled when they are reached. The order of the rows is also the order on screen.
    for (size_t i = 0; i < voci.size(); ++i) {
        const VoceRilievo& voce = voci[i];
        // The Italian text is kept apart from its translation because both are needed below: the
        // translated one is shown, the Italian one goes to ImpostaTestoTradotto.
        const QString italiano = QString::fromUtf8(voce.Testo);
        const QString testo = Traduci(italiano);
        // A row is a menu only if the very next row is deeper. "LavoriInputAscii" (1) is followed
        // by a level 2 row and becomes a submenu; "LavoriListaStazioni" (1) is followed by
        // "PianoQuotato" (0) and becomes an item. The bound is tested first so that the last row
        // does not read past the end, and that row is always an item. Removing the last child of a
        // menu row thus turns the row into an item with a null forwarder, and at level 0 it would
        // go through the null slot 0.
        if (i + 1 < voci.size() && voci[i + 1].Livello > voce.Livello) {
            // The bar is touched only for level 0 rows, which is why a caller whose table starts
            // at level 1 may pass a null bar. In both cases addMenu creates the menu and leaves
            // its ownership with the bar or the parent menu, so nothing has to be deleted here.
            QMenu* sotto = voce.Livello == 0 ? barra->addMenu(testo)
                                             : contenitori[voce.Livello]->addMenu(testo);
            // The name goes on the menu's action and not on the QMenu itself, so menus and items
            // alike carry their table name on a QAction. A search by name for a QMenu will not
            // find it.
            sotto->menuAction()->setObjectName(QString::fromLatin1(voce.Nome));
            // Gets the Italian caption, not the translated text already shown, and works on the
            // action because that is where Qt keeps a menu's title.
            ImpostaTestoTradotto(sotto->menuAction(), italiano);
            // Replaces the previous menu of that depth, so later rows go into the new one. In the
            // survey table "Lavori" fills slot 1, "LavoriInputAscii" fills slot 2 and
            // "LavoriInputDxf" then takes slot 2 over; "LavoriInputExcel", back at level 1, is
            // added to slot 1, which still holds "Lavori". Opening a level 0 menu does not clear
            // slot 2, which is why levels must not skip from 0 to 2.
            contenitori[voce.Livello + 1] = sotto;
            // A menu row ends here with no trigger connected. Its Esegui, ServeLavoro and Nascosta
            // are never read, so marking a menu row as hidden or free of a job has no effect on it
            // or on its children.
            continue;
        }
        // The slot must be non-null here: level 1 needs the caller's menu or an earlier level 0
        // menu, level 2 an earlier submenu. The new action belongs to the menu it is added to and
        // goes away with it.
        QAction* azione = contenitori[voce.Livello]->addAction(testo);
        // The object name does not depend on the language, unlike the caption, so it is the stable
        // key for finding an item later.
        azione->setObjectName(QString::fromLatin1(voce.Nome));
        ImpostaTestoTradotto(azione, italiano);
        // Hidden items are still created, in their proper place, and still connected below.
        // Showing one later therefore needs no new wiring and does not disturb the order of the
        // menu.
        if (voce.Nascosta) {
            azione->setVisible(false);
            // Disabled as well as invisible, so code that reveals the item has to set both
            // properties again. Making it visible alone would leave a grey entry that cannot be
            // chosen.
            azione->setEnabled(false);
        }
        // The lambda runs long after this loop has ended, so it takes copies and no reference to
        // the locals. The action is also the context object, which ties the connection to its
        // lifetime. The caption is copied before the ampersands are removed because remove()
        // changes the string in place and testo is const: "&LINEE..." becomes "LINEE...", with the
        // dots kept. The name passed on is the one in use when the menu was built. The checked
        // flag of triggered is ignored.
        QObject::connect(azione, &QAction::triggered, azione,
                         [esegui = voce.Esegui, nome = QString(testo).remove('&'),
                          serve = voce.ServeLavoro] { AvviaVoceRilievo(esegui, nome, serve); });
    }
}

} // namespace

// The bar must not be null. The new menus are appended after those it already holds, so the moment
// of this call relative to the creation of the other menus decides where the survey menus appear.
void CreaMenuRilievo(QMenuBar* barra) {
    // The null menu is fine because MenuRilievo begins with a level 0 row followed by a deeper
    // one, which fills slot 1 before any level 1 row needs it. Putting a level 1 row at the top of
    // the table would break this.
    Costruisci(barra, nullptr, MenuRilievo);
}

// The menu must exist already and must not be null; the items go at its end, so its own entries
// should be in place first if they are to stay above.
void AggiungiVociRilievo(QMenu* menu, MenuCAD quale) {
    // The position in this array is the numeric value of the MenuCAD enumerator, so the order here
    // and in the enum must change together. For example, a value of 2 selects VociVista. The index
    // is used as it comes, so quale has to convert to a number from 0 to 5. The spans only point
    // at the static tables and take their lengths from them, so a row added to a table needs no
    // change here.
    const std::span<const VoceRilievo> voci[] = {VociFile,    VociModifica, VociVista,
                                                 VociDisegna, VociEdita,    VociUtility};
    // Sets the survey items apart from the entries already in the menu. It has to come before
    // Costruisci, which appends its rows at the end.
    menu->addSeparator();
    // No bar is needed because these tables hold level 1 rows only. The given menu goes into slot
    // 1 and receives them directly; a level 0 menu row in one of these tables would call addMenu
    // through the null bar.
    Costruisci(nullptr, menu, voci[static_cast<int>(quale)]);
}
