#pragma once
// The drawing engine's settings file CAD.INI, the installed fonts and the new drawing.
#include "platform/ImpostazioniIni.h"

#include <QString>

#include <functional>

struct StatoGeneraleCAD;

constexpr int MassimoFileRecenti = 9;

// CAD.INI of the program folder.
QString FileImpostazioniCAD();

// The settings of CAD.INI that several units read or write, each declared once.
namespace CadIni {
extern const Impostazione<int> PrecisioneCoordinate; // [COORDINATE] Precisione, decimals
extern const Impostazione<int> ColoreSfondo;         // [SFONDO] Colore
// [VARIE] Rigenera: 1 the quick display that regenerates only on request.
extern const Impostazione<int> Rigenera;
extern const Impostazione<bool> SelezioneTrasparente; // [VARIE] TraspSel
extern const Impostazione<bool> UcsAttivo;            // [UCS] Attivata
// [OSNAP] DefaultOsnap: start without the last session's object snap modes.
extern const Impostazione<bool> OsnapPredefinito;
extern const Impostazione<QString> FontePredefinita; // [TESTO] Default, the standard style's
// The drawing the plans of a job start from when it has none, [PROTOTIPI] Planimetrie.
extern const Impostazione<QString> PrototipoPlanimetrie;

// What the preferences edit, read again at every new drawing (the engine state's fields of
// the same names) and written by the preferences' Ok.
extern const Impostazione<int> ColoreEvidenziazione;        // [PUNTO_CONTROLLO] Colore
extern const Impostazione<bool> CursoreACAD;                // [CURSOREACAD] Attivare
extern const Impostazione<QString> FormatoCoordinate;       // [COORDINATE] Formato
extern const Impostazione<int> OrdineCoordinate;            // [COORDINATE] Tipo, 1 north first
extern const Impostazione<bool> AutosalvataggioAttivo;      // [AUTOSAVE] Abilitato
extern const Impostazione<int> MinutiAutosalvataggio;       // [AUTOSAVE] Intervallo
extern const Impostazione<bool> AutosalvataggioProgressivo; // [AUTOSAVE] Progressivo
extern const Impostazione<double> IncrementoZoom;           // [ZOOM] Incremento
extern const Impostazione<int> LimiteTratteggio;            // [TRATTEGGIO] Limite
extern const Impostazione<int> LimiteTipoLinea;             // [TIPOLINEA] Limite
extern const Impostazione<double> QuotaDefault;             // [QUOTA] Default
extern const Impostazione<int> PrecisioneAngoli;            // [ANGOLI] Precisione
extern const Impostazione<double> PrecisioneCerchio;        // [CERCHIO] Precisione, 1 to 100
extern const Impostazione<bool> DisegnaTestiPunti;          // [PUNTOTESTI] Disegnare
extern const Impostazione<int> PrecisionePolilinea;         // [ARROTONDAPOLY] PolyPrecis
extern const Impostazione<double> ArrotondamentoPolilinea;  // [ARROTONDAPOLY] PolyArrotond
extern const Impostazione<int> ColoreSfondo3D;              // [3D] ColSfondo3D
// [IMAGE] ImageOptimizer: below which on-screen area a raster image is smoothed (1 50,000
// square pixels, 2 5,000,000, 3 always, any other value never).
extern const Impostazione<int> OttimizzazioneImmagini;
// The prototypes of a new drawing: the three slots ([PROTOTIPI] Prototipo1..3), the CAD one
// and whether a new drawing asks for it instead.
extern const Impostazione<QString> Prototipi[3];
extern const Impostazione<QString> PrototipoCad;
extern const Impostazione<bool> ChiedereProtCad;
// [INTERNAZIONALE] Lingua: the interface language's index, the dictionary's language + 1.
extern const Impostazione<int> Lingua;
// [Editor] Tipo (0 the program's own text editor, 1 another program) and AltroEdit, that
// program.
extern const Impostazione<int> TipoEditor;
extern const Impostazione<QString> AltroEditor;

// What the drawing's style and mode commands set, taken again by every new drawing: the
// groups are read into and written from the engine state's fields of the same names.
// [PUNTO] Scala and Tipo: the points' look.
extern const GruppoImpostazioni<StatoGeneraleCAD> StilePunto;
// [TRATTEGGIO] Nome and Scala: the hatch patterns' file (the types folder's TRATTI.PAT when
// missing) and the hatch scale.
extern const GruppoImpostazioni<StatoGeneraleCAD> StileTratteggio;
// [TIPOLINEA] Nome, the line types' file (LINEE.LIN of the types folder when missing), and
// Scala, the line type scale as the user typed it.
extern const Impostazione<QString> FileTipiLinea;
extern const Impostazione<QString> ScalaTipoLinea;
// [UNITAMISURA]: the angle unit (0 gon, 1 radian, 2 degree), where angles start and their
// sense.
extern const Impostazione<int> FormatoAngoli;
extern const Impostazione<int> DirezioneAngoli;
extern const Impostazione<int> SensoAngoli;
// The switches of draft, ortho, grid and grid snap, [BOZZA] (...) Attivata, as UcsAttivo.
extern const Impostazione<bool> ModalitaBozza;
extern const Impostazione<bool> ModalitaOrto;
extern const Impostazione<bool> GrigliaAttiva;
extern const Impostazione<bool> SnapGriglia;
// [GRIGLIA] xMin, yMin, xMax, yMax and Passo: the grid's corners and step.
extern const GruppoImpostazioni<StatoGeneraleCAD> Griglia;
// [UCS] Rotazione, x/y/zOrigine and x/y/zScala: the user coordinate system.
extern const GruppoImpostazioni<StatoGeneraleCAD> Ucs;
// [OSNAP] ConPointer, ColorPointer, DimPointer, CoordPointer and DescrPointer: the object
// snap's marker.
extern const GruppoImpostazioni<StatoGeneraleCAD> MarcatoreOsnap;

// Kept when the program ends: [FILE] R1 ... R9, the recent drawings by slot, and [OSNAP]
// LastOsnap, the object snap modes.
extern const Impostazione<QString> FileRecente;
extern const Impostazione<QString> UltimiModiOsnap;
} // namespace CadIni

// [COORDINATE] Formato when the file has none: both coordinates with `decimali` decimals.
QString FormatoCoordinatePredefinito(int decimali);

// The interface state of the last session: recent drawings, object-snap marker and modes
// (the last modes come back unless [OSNAP] DefaultOsnap asks to start without any).
void CaricaImpostazioniAvvio();

// Puts a drawing at the top of the recent list, the oldest falling out; a drawing already
// listed keeps its place, so reopening it does not reorder the list.
void AggiornaFileRecenti(const QString& nomeFile);

// Writes the recent list, the drawing open now at its top, to the settings at once: a drawing
// opened or saved is found by the next session however this one ends.
void ScriviFileRecenti();

// The angle unit in radians of [UNITAMISURA] FormatoAngoli: 0 gon, 1 radian, 2 degree;
// `precedente` for any other format.
double FattoreDaFormatoAngoli(int formato, double precedente);

// Reloads the drawing settings of StatoCAD from CAD.INI in the program folder; missing
// keys and values that are not numbers give the defaults.
void CaricaImpostazioniDisegno();

// Fills FontiSistema (sorted without regard to case) and FileFontiSistema (the file of
// each font, same rows) with the installed TrueType families, and FacceFontiSistema with
// every file of them.
void CaricaFontiSistema();

// The row of FontiSistema of the installed font a drawing names: by its file, whichever
// face of the family it is ("DejaVuSans-Bold.ttf"; a name without extension is tried as a
// ".ttf" too), else by family and style ("DejaVu Sans Bold") or by family alone, letter case,
// blanks and punctuation aside. -1 when no installed font answers to it.
int CercaFonteSistema(const QString& nome);

// Empties the drawing and takes its prototype: mode 0 start-up, 1 the new-drawing command,
// 2 no prototype, 3 to 5 the prototype slots 1 to 3. True when the user cancelled at the
// save question (nothing changed).
bool CreaNuovoDisegno(int modo);

// Opens the drawing named at start-up (or by a second start of the program); nothing for
// an empty name. A missing file is reported only when `segnalaMancante`.
void ApriDisegnoAllAvvio(const QString& nomeFile, bool caricare, bool segnalaMancante);

// The keyboard shortcuts of CAD_KEY.INI, checked on Enter (key 13) and on every change of
// the command line (key 0): a shortcut runs as soon as the typed text, upper-cased, equals
// it. An entry names one of the view and file commands ZoomFinestra, ZoomEstensione,
// ZoomPrecedente, Pan and Apri, run here; any other name is handed to `altroComando`, which
// runs the command of that name (true when there is one). True when the command line is to
// be cleared (Enter, or a shortcut ran).
bool EseguiScorciatoiaTastiera(int tasto, const QString& rigaComando,
                               const std::function<bool(const QString&)>& altroComando = {});
