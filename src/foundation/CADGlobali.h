#pragma once
// The whole state of the drawing engine: one drawing at a time, held in plain global
// records that every CAD and survey unit reads and writes directly, on the GUI thread.
#include "foundation/CADEntita.h"

#include <QImage>
#include <QPainterPath>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>

// Engine-wide comparison tolerance of the geometry.
constexpr double TolleranzaGeometrica = 1e-7;

// Object-snap modes are the bits 1, 2, 4 ... 1024 of ModiOsnap.
constexpr int BitOsnap = 11;

// Line-type values of the records (`CodiceTipoLinea`) and colour values (`CodiceColore`).
constexpr int TipoLineaDaLayer = -1;
constexpr int TipoLineaDaBlocco = -2;
constexpr int ColoreDaLayer = -1;
constexpr int ColoreDaBlocco = -2;

struct InfoLayer {
    QString Nome;
    int Colore = 0;    // RGB; a layer has no by-layer colour
    int TipoLinea = 2; // row in ListaTipiLinea, at least 2 (CONTINUA)
    int Congelato = 0; // non-zero: its entities are hidden
    // The line weight of a drawing file (group 370), hundredths of a millimetre, -3 the
    // default; kept and written back, not drawn.
    int Spessore = -3;
};

struct InfoStile {
    QString Nome;
    int Fonte = 0;      // -(n + 1): row n of FontiSistema; k > 0: shape font k of ListaFonti
    double Altezza = 0; // 0 = not fixed
    double FattoreLarghezza = 1;
    // The font as the drawing's file named it ("arial.ttf", "simplex.shx"), written back as
    // it came whatever font stands in for it here; empty for a font chosen here, which is
    // written as Fonte names it.
    QString NomeFonte;
};

struct ElementoTipoLinea {
    int Tipo = 0;         // 0 dot, 1 gap, 2 dash, 3 cross mark, 5 embedded text
    double Lunghezza = 0; // drawing units before the line-type scale
    QString Testo;
};

struct InfoTipoLinea {
    QString Nome;
    QString Descrizione;
    std::vector<ElementoTipoLinea> Elementi;
};

struct ElementoTratteggio {
    int Tipo = 0; // 0 dot, 1 gap, 2 dash
    double Lunghezza = 0;
};

struct LineaTratteggio {
    double OrigineX = 0, OrigineY = 0, Dx = 0, Dy = 0, Angolo = 0, LunghezzaTotale = 0;
    std::vector<ElementoTratteggio> Elementi;
};

struct InfoModelloTratteggio {
    QString Nome;
    std::vector<LineaTratteggio> Linee;
    // Taken from a drawing file, not from the pattern file: the hatches that use it carry its
    // lines in the files they are saved to.
    bool DalDisegno = false;
};

// One stroke of a shape. Its run along x and y (the length times the cosine and the sine of
// the direction) is worked out once, when the stroke is made: every text drawn walks every
// stroke of its characters.
struct TrattoFonte {
    TrattoFonte() = default;
    TrattoFonte(int pennaGiu, double lunghezza, double direzione);

    int PennaGiu = 0;
    double Lunghezza = 0;
    double Direzione = 0;
    double PassoX = 0;
    double PassoY = 0;
};

struct InfoFonte {
    QString Nome;
    int Sopra = 0;                                   // height of a capital letter in shape units
    std::array<std::vector<TrattoFonte>, 256> Forme; // index = character code 1..255
};

// A dimension style of a drawing file, kept for the dimensions and leaders read from it: its
// name and its settings, the groups of its table record as the file gave them (one code and
// one value a line), written back with them.
struct InfoStileQuota {
    QString Nome;
    QString Gruppi;
};

struct InfoVista {
    double Scala = 0, OrigineX = 0, OrigineY = 0, QuotaBase = 0;
};

// One primitive of the display list, kept by value: a drawing of a million segments holds a
// million of them. The elevations of the points are always 0 and are not kept.
struct RFRigen {
    // 1 segment, 2 text, 3 point symbol, 4 filled area, 5 an entity drawn again by its kind's
    // drawer (row in Valore, world box X1..Y2), 10 marker square
    qint16 Tipo = 0;
    qint16 StilePenna = 0;
    qint32 Handle = 0;
    qint32 Colore = 0;
    qint32 Valore = 0;
    double X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
    TestoFacoltativo Testo;
    // Kind 4 of a block part: the fill's world region, kept whole, as no row of the drawing
    // holds the placed part when the list is replayed.
    std::unique_ptr<const QPainterPath> Regione;
};

class RipristinoEsterno;

struct InfoUndoOper {
    InfoUndoOper();
    ~InfoUndoOper();
    InfoUndoOper(InfoUndoOper&&) noexcept;
    InfoUndoOper& operator=(InfoUndoOper&&) noexcept;

    qint32 IdOperazione = 0;
    qint32 Codice = 0;
    qint32 Ripetizioni = 0;
    qint32 LayerCorrente = 0;
    std::unique_ptr<ListaRecord<InfoLayer>> CopiaLayer;
    qint32 ColoreCorrente = 0;
    int TipoPunto = 0;
    double ScalaPunto = 0;
    qint32 TipoLineaCorrente = 0;
    double ScalaTipoLinea = 0;
    double FattoreAngoli = 0;
    int DirezioneAngoli = 0, SensoAngoli = 0, PrecisioneAngoli = 0;
    double EstensioneMaxX = 0, EstensioneMaxY = 0, EstensioneMinX = 0, EstensioneMinY = 0;
    double OrigineVistaX = 0, OrigineVistaY = 0, ScalaVista = 0;
    qint32 StileTestoCorrente = 0;
    std::unique_ptr<ListaRecord<InfoStile>> CopiaStili;
    qint16 CodiceTratteggio = 0;
    double ScalaTratteggio = 0;
    qint16 ModiOsnap = 0;
    int AperturaOsnap = 0;
    bool OsnapQuotaReale = false;
    // A layer table rewritten with its rows moved: for each row after it, the row the layer
    // held when the operation was logged (-1 a layer it added). Undo moves the records back.
    std::vector<int> RigheLayerOrigine;
    // What the operation changed outside the drawing, taken back with it (CADUndo.h); and
    // whether the records stamped with it leave the drawing then, whatever its code says.
    std::unique_ptr<RipristinoEsterno> Esterno;
    bool TogliCreate = false;
};

struct InfoUndoEnt {
    InfoEntita Entita;
    qint32 IdOperazione = 0;
};

// One entry of the command registry.
struct InfoOper {
    int NumeroListaImmagini = -1;
    int IndiceImmagine = -1;
    int Codice = 0;
    QString Descrizione;
    std::function<void()> Esegui;
    QString Nota;
};

// A control point of an image's calibration: the pixel (column from the left edge, the
// first column 1; rows upwards from the bottom edge, the bottom row 0), its real place and
// its weight (for the three parameter points: 1 once picked on the picture, 0 before).
struct InfoImgPtCal {
    QString Nome;
    double XImmagine = 0, YImmagine = 0;
    double EstReale = 0, NordReale = 0;
    double Peso = 0;
};

// A point of the four-point (projective and bilinear) calibration.
struct InfoCalProi {
    QString Nome;
    double YImmagine = 0, XImmagine = 0;
    double NordReale = 0, EstReale = 0;
};

// The stored rotation of an unrotated picture: its upward edge points North (pi/2 × 10,000).
constexpr double RotazioneImmagineDiritta = 15707.963267948966;
// The most images the manager lets the user place.
constexpr int MaxImmagini = 100;

// One raster image placed under the drawing, placed by the lower-left corner of the
// unrotated picture. The record owns its decoded picture, so drawing never reads the file.
struct InfoImmagini {
    QString NomeFile; // full path as loaded; empty: drawn, printed and counted nowhere
    QString TipoFile;
    QString Compressione;
    double OrigineE = 0, OrigineN = 0; // the insertion corner, drawing units
    double ScalaE = 1, ScalaN = 1;     // drawing units per pixel along width and height
    // Direction of the upward edge, radians counter-clockwise from East, times 10,000.
    double Rotazione = RotazioneImmagineDiritta;
    int ModoInserimento = 0; // compositing mode 0..22
    int TipoBordo = 0;       // 0 none, 1 a frame, 2 two frames
    int ColoreSfondo = 1;    // background fill 0..12 (0 none)
    int Larghezza = 0, Altezza = 0;
    int LivelloTrasparenza = 0; // 0 opaque .. 255 transparent, stored as typed
    int Dimensione = 0;
    int BitPerPixel = 0;
    int Piani = 0;
    int NumeroColori = 0;
    int PaginaTif = 0;
    QImage Bitmap;
    bool Congelata = false;
    std::vector<InfoImgPtCal> PuntiCalNP;
    std::array<InfoImgPtCal, 3> PuntiCalPar{
        {{QStringLiteral("P1")}, {QStringLiteral("P2")}, {QStringLiteral("P3")}}};
    std::vector<InfoCalProi> PuntiCalPB{
        {QStringLiteral("1")}, {QStringLiteral("2")}, {QStringLiteral("3")}, {QStringLiteral("4")}};
    int TipoCalPB = 0;
    bool RitaglioCalPB = false;
    QString ScalaUtenteCalPB = QStringLiteral("1.00");
    bool AntialiasCalPB = true;
};

using Gancio = void (*)();
void ProceduraVuota();
// The erase hook is told which command started the erase (122 for the plain erase), so
// that what it does never depends on whichever command ran last.
using GancioCancellazione = void (*)(int codiceCancella);
void CancellazioneVuota(int codiceCancella);

// A number never given before: every drawing state gets its own, so that caches of the
// drawing list (the snap index) never mistake a new drawing for the one they were built on.
quint64 NuovaIdentitaDisegno();
// Records were moved in place or rows of the drawing list shifted: the drawing state gets a
// new identity, so that every cache built over the list (the snap index) is rebuilt.
void SegnalaEntitaModificate();

// One installed font file: its name (without folder), the key of its family and style
// (letters and digits upper-cased: "DEJAVUSANSBOLD") and the row of its family in
// FontiSistema.
struct FacciaFonteSistema {
    QString File;
    QString FamigliaStile;
    int Riga = 0;
};

// The drawing's tables, created once at start and emptied and refilled by a reset.
struct TabelleDisegno {
    ListaRecord<InfoTipoLinea> ListaTipiLinea;
    ListaRecord<InfoTipoLinea> ListaTipiLineaFile;
    ListaRecord<InfoLayer> ListaLayer;
    ListaRecord<InfoModelloTratteggio> ListaTratteggi;
    ListaRecord<InfoStileQuota> ListaStiliQuota;
    ListaRecord<InfoVista> ListaViste;
    ListaInfoEntita ListaEntita;
    ListaInfoEntita ListaBlocchi;
    // The entities of a drawing file's paper space (its title block, its frames), kept as the
    // file held them so that a save gives them back where other readers look for them; never
    // drawn, measured, picked nor snapped to, which are the model space's.
    ListaInfoEntita ListaSpazioCarta;
    ListaRecord<InfoFonte> ListaFonti;
    QStringList FontiSistema;
    QStringList FileFontiSistema;
    QList<FacciaFonteSistema> FacceFontiSistema;
    ListaRecord<InfoStile> ListaStili;
    ListaRecord<InfoUndoEnt> ListaCopieAnnulla;
    ListaRecord<InfoUndoOper> ListaOperazioniAnnulla;
    ListaRecord<InfoOper> ElencoComandi;
    std::vector<RFRigen> ListaRigenera;
    ListaRecord<InfoImmagini> ListaImmagini;
};

// The view: world units per pixel and the world point of the lower-left pixel.
struct StatoVisualizzazione {
    double ScalaVista = 0.1;
    int AltezzaVista = 0;
    double OrigineVistaX = 0, OrigineVistaY = 0;
    double QuotaBaseVista = 0;
    bool operator==(const StatoVisualizzazione&) const = default;
};

struct TStatoComando {
    qint16 Comando = 0; // 0 idle
    qint32 Passo = 0;
    bool AnteprimaDisegnata = false;
    bool AnteprimaPolilinea = false;
    qint32 ModoSegmento = 0;
    double DirezioneArco = -1;
    // A drawing command's undo operation, while that command runs: its records are what the
    // command made.
    qint16 ComandoDisegno = 0;
    qint32 OperazioneDisegno = 0;
};

struct TComandoSospeso {
    qint32 Comando = 0;
    qint32 Passo = 0;
    std::array<double, 12> Punti{};
};

// Everything of the engine state that is not a table: settings, the current drawing's plain
// values, the command in progress, the drawing image. Plain copyable values, so that the
// drawing as it stands can be set aside whole while another is read (DisegnoAccantonato).
struct StatoGeneraleCAD {
    // Folders (ending in "/"), files and titles.
    QString FileDisegno;
    QString CartellaProgramma;
    QString CartellaTemporanea;
    QString CartellaDisegni;
    QString CartellaSupporto;
    QString CartellaTipi;
    QString CartellaTesti;
    int ColoreSfondo = 0;
    qint64 ContatoreHandle = 1;
    // The bitmap of the drawing image: the engine paints it, the main window shows it.
    QImage ImmagineDisegno;

    // Style files and current drawing settings.
    QString FileTipiLinea;
    QString FileTratteggi;
    QString FileFonte;
    int TipoLineaCorrente = TipoLineaDaLayer;
    int LayerCorrente = 0;
    int TipoPunto = 1;
    double ScalaPunto = -1;
    double ScalaTipoLinea = 1;
    int ColoreCorrente = ColoreDaLayer;

    // Command state and command data.
    TStatoComando StatoComando;
    std::array<double, 21> PuntiComando{};
    double PrecisioneCerchio = 100;
    int OttimizzazioneImmagini = 1; // [IMAGE] ImageOptimizer
    double FattoreAngoli = 1;
    int DirezioneAngoli = 0;
    int SensoAngoli = 0;
    QString FormatoCoordinate = QStringLiteral("%.4f , %.4f");
    int PrecisioneCoordinate = 4;
    int OrdineCoordinate = 0;
    int PrecisioneAngoli = 3;
    int StileTestoCorrente = 0;
    double UltimoTestoX = 0, UltimoTestoY = 0, UltimaAltezzaTesto = 0, UltimaRotazioneTesto = 0;
    double QuotaDefault = 0;
    qint16 CodiceTratteggio = -2; // -1 none, -2 solid, else row in ListaTratteggi
    double ScalaTratteggio = 1;   // -1 automatic
    int LimiteTratteggio = 1000;
    int LimiteTipoLinea = 50000;
    int UltimaTestaCreata = -1;
    bool AutosalvataggioAttivo = false;
    int MinutiAutosalvataggio = 1;
    bool AutosalvataggioProgressivo = false;
    double EstensioneMinX = 0, EstensioneMinY = 0, EstensioneMinZ = 0;
    double EstensioneMaxX = 0, EstensioneMaxY = 0, EstensioneMaxZ = 0;
    double IncrementoZoom = 2;
    int ContatoreEntita = 0;
    int ContatoreSelezionati = 0;
    int ColoreEvidenziazione = 16711680;
    TComandoSospeso ComandoSospeso;
    bool DisegnaTestiPunti = true;
    bool ModalitaBozza = false;
    bool CursoreACAD = false;
    std::array<int, 8> Mirino{-1, -1, -1, -1, -1, -1, -1, -1};
    // The snap marker (pixel column, row, kind) and the grid sight (column, row) on the
    // drawing image, -1 when none: drawn again they vanish.
    std::array<int, 3> ContrassegnoOsnap{-1, -1, -1};
    std::array<int, 2> MirinoGriglia{-1, -1};
    // While a block insert is drawn, its placed parts stand in the drawing list from this row
    // on (-1 otherwise).
    int PrimaRigaCopieBlocco = -1;
    int IndiceLingua = 0;
    int IdOperazioneAnnulla = 0;
    int UltimoComando = 0;
    // The code the running erase was started with (122, or the code of a survey erase): it
    // travels with the erase to the erase hook, whatever command ran last.
    int CodiceCancellazione = 122;
    // The positions the toolbar lists of layers, line types and colours showed before they
    // showed a selection's values; -100 when none is kept.
    std::array<int, 3> PosizioniElenchiSalvate{-100, -100, -100};
    // Caption of the popup item that repeats the last command; empty until one ran.
    QString TitoloRipetiComando;
    int PrecisionePolilinea = 4;
    double ArrotondamentoPolilinea = 0.5;
    QString IntestazioneProgramma;
    std::array<QString, 3> NomiPrototipi;
    QString FileImpostazioniRilievo = QStringLiteral("ZOV.ini");
    bool ConservaHandle = false;
    int ModoVisualizzazione = 1;
    Gancio GancioRigenera = ProceduraVuota;
    Gancio GancioFineRigenera = ProceduraVuota;
    GancioCancellazione GancioCancella = CancellazioneVuota;
    Gancio GancioStira = ProceduraVuota;
    Gancio GancioSposta = ProceduraVuota;
    Gancio GancioLetturaDXF = ProceduraVuota;
    Gancio GancioComando = ProceduraVuota;
    Gancio GancioSelezione = ProceduraVuota;
    bool DivisioneZero = false;
    bool DisegnoModificato = false;
    // The main window's transparent selection rectangle ([VARIE] TraspSel) and its
    // dimension text ([VARIE] TraspSelTxtDim): the plain rubber window is not drawn then.
    bool SelezioneTrasparente = true;
    bool SelezioneTrasparenteDimensioni = true;
    qint16 ModiOsnap = 0;
    // The object-snap marker: shown, colour, size, with coordinates, with the mode's name.
    bool MarcatoreOsnap = true;
    int ColoreMarcatoreOsnap = 65280;
    int DimensioneMarcatoreOsnap = 23;
    bool CoordinateMarcatoreOsnap = true;
    bool DescrizioneMarcatoreOsnap = false;
    // Recent drawings, most recent first, at most MassimoFileRecenti.
    QStringList FileRecenti;
    int AperturaOsnap = 1;
    bool OsnapQuotaReale = true;
    bool ModalitaOrto = false;
    bool GrigliaAttiva = false;
    double GrigliaXMin = 0, GrigliaYMin = 0, GrigliaXMax = 0, GrigliaYMax = 0, GrigliaPasso = 0;
    bool SnapGriglia = false;
    bool UcsAttivo = false;
    double UcsRotazione = 0, UcsOrigineX = 0, UcsOrigineY = 0, UcsOrigineZ = 0;
    double UcsScalaX = 1, UcsScalaY = 1, UcsScalaZ = 1;
    // 3-D view: from, to, up, field, ratio, near, far, light; background; interval in ms.
    std::array<double, 16> Vista3D{};
    int ColoreSfondo3D = 16777215;
    int Intervallo3D = 1000;
    quint64 IdentitaDisegno = NuovaIdentitaDisegno();
};

struct TStatoCAD : TabelleDisegno, StatoVisualizzazione, StatoGeneraleCAD {};

extern TStatoCAD StatoCAD;
// The command in progress, also reachable on its own as the Parts name it.
inline TStatoComando& StatoComando = StatoCAD.StatoComando;

// Extents of the drawing: `ImpostaEstensione` makes them the single point, `EstendiEstensione`
// widens them to include it.
void ImpostaEstensione(double x, double y, double z);
void EstendiEstensione(double x, double y, double z);

// Table life.
void CreaListeDisegno();
void SalvaImpostazioniChiusura();
void InizializzaNuovoDisegno();

// Frees every record of a table, last first; the table stays, empty.
template <class T> void LiberaElementiLista(ListaRecord<T>& lista) {
    while (!lista.empty())
        lista.pop_back();
}

// Lookups by name: the row of the first record whose name, trimmed and upper-cased,
// equals the name treated the same way; -1 when none does.
int CercaTipoLinea(const QString& nome, const ListaRecord<InfoTipoLinea>& lista);
int CercaLayer(const QString& nome, const ListaRecord<InfoLayer>& lista);
int CercaTratteggio(const QString& nome);
int CercaFonte(const QString& nome);
int CercaStileTesto(const QString& nome, const ListaRecord<InfoStile>& lista);

// Adders: an existing name returns its row unchanged.
int AggiungiLayer(const QString& nome, int colore, int tipoLinea, ListaRecord<InfoLayer>& lista,
                  int congelato);
int AggiungiStileTesto(const QString& nome, int fonte, ListaRecord<InfoStile>& lista,
                       double altezza, double fattoreLarghezza);
// The table as adding its rows one by one to an empty table with the adders above would leave
// it (a name met again left out, a layer's line type raised to CONTINUA), in one pass: an
// undo snapshot of a thousand layers must not compare every name with every other.
ListaRecord<InfoLayer> CopiaTabellaLayer(const ListaRecord<InfoLayer>& origine);
ListaRecord<InfoStile> CopiaTabellaStili(const ListaRecord<InfoStile>& origine);

// The layer rows moved: `nuovaRiga[r]` is the new row of the layer that stood at row r (-1 or
// beyond the map: the layer left the table, its records go to layer 0). Every record of the
// drawing and block lists, an area's inner borders, the current layer and the layer position
// kept for the end of a selection follow, in one pass over each list.
void RinumeraLayer(const std::vector<int>& nuovaRiga);

// The handle of a new record: a positive handle is kept while ConservaHandle is set.
qint64 CreaHandle(qint64 handle);

// Counts the head records (returned) and the selected ones (out) and shows both; temporary
// records (a negative mark) are not counted.
int AggiornaContatoreOggetti(int& selezionati);
void AggiornaElencoLayer();
void AggiornaElencoTipiLinea();
// Copies each layer's frozen flag into the hidden flag of the entities on it.
void AggiornaStatoEntitaDaLayer();

// Appends copies of the records of `origine` whose kind letter is in `tipi` ("*" for all);
// modo 0 every record, 1 the visible ones, 2 those selected by the user (mark 1).
bool CopiaEntitaLista(const ListaInfoEntita& origine, ListaInfoEntita& destinazione,
                      const QString& tipi, QString& errore, int modo);
void ConvertiCerchiInPunti();
