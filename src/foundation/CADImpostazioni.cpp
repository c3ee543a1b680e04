/*
 * Connects the engine state with CAD.INI and CAD_KEY.INI, and builds on those settings to start,
 * open and prepare drawings. Each setting is a constant holding its file, section, key and
 * default; groups tie such settings to members of the state, so that one call reads them all.
 * Loading goes in order: default paths are put in the state first, then the file is read over
 * them, then values that depend on others are derived. Recent files, system fonts and keyboard
 * shortcuts use the same state, and drawings are read through the service hooks, with a fallback
 * when the reading fails.
 */
#include "foundation/CADImpostazioni.h"

#include "foundation/CADDisegnoAccantonato.h"
#include "foundation/CADFunzioni.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADRigenera.h"
#include "foundation/CADServizi.h"
#include "foundation/CADZoom.h"
#include "foundation/Messaggi.h"
#include "foundation/stringhe.h"
#include "platform/FileIni.h"
#include "platform/FontiInstallate.h"
#include "platform/Interfaccia.h"
#include "platform/Percorsi.h"
#include "platform/Traduzione.h"

#include <QColor>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <numbers>

namespace {

// The commands a shortcut may start, by the name the shortcut file gives them.
bool EseguiComandoScorciatoia(const QString& nome) {
    // The names are matched through Traduci, so the shortcut file must hold them as translated, in
    // the same letter case.
    const std::pair<const char*, void (*)()> comandi[] = {
        {"ZoomFinestra", AvviaZoomFinestra},
        {"ZoomEstensione", EseguiZoomEstensione},
        {"ZoomPrecedente", EseguiZoomPrecedente},
        {"Pan", AvviaPan},
        {"Apri", [] { ServiziDisegno.ApriDisegno(); }},
    };
    for (const auto& [chiave, esegui] : comandi) {
        if (nome.trimmed() == Traduci(QString::fromLatin1(chiave))) {
            esegui();
            return true;
        }
    }
    // False is not an error: EseguiScorciatoiaTastiera then offers the name to the caller's own
    // command function.
    return false;
}

// The 3-D view (from, to, up, field, ratio, near, far, light) and its interval in seconds.
constexpr Impostazione<double> Vista3D[] = {
    {FileImpostazioniCAD, "3D", "xFrom3D", 0}, {FileImpostazioniCAD, "3D", "yFrom3D", 0},
    {FileImpostazioniCAD, "3D", "zFrom3D", 0}, {FileImpostazioniCAD, "3D", "xTo3D", 0},
    {FileImpostazioniCAD, "3D", "yTo3D", 0},   {FileImpostazioniCAD, "3D", "zTo3D", 0},
    {FileImpostazioniCAD, "3D", "xUp3D", 0},   {FileImpostazioniCAD, "3D", "yUp3D", 0},
    {FileImpostazioniCAD, "3D", "zUp3D", 0},   {FileImpostazioniCAD, "3D", "Campo3D", 0},
    {FileImpostazioniCAD, "3D", "Rapp3D", 0},  {FileImpostazioniCAD, "3D", "NearZ3D", 0},
    {FileImpostazioniCAD, "3D", "FarZ3D", 0},  {FileImpostazioniCAD, "3D", "xLuce3D", 0},
    {FileImpostazioniCAD, "3D", "yLuce3D", 0}, {FileImpostazioniCAD, "3D", "zLuce3D", 0}};
constexpr Impostazione<int> Intervallo3D{FileImpostazioniCAD, "3D", "Intervallo3D", 1};

// CAD_KEY.INI: the keyboard shortcuts, "K1" to "K<Tot>", each "<command>,<typed text>".
QString FileScorciatoie() {
    // A function and not a constant, because the program folder is known only at run time; the
    // settings below hold the function and not the path.
    return StatoCAD.CartellaProgramma + QStringLiteral("CAD_KEY.INI");
}
constexpr Impostazione<int> ScorciatoieTotali{FileScorciatoie, "Keys", "Tot", 0};
// The %1 stands for the number given to ImpostaParte before each read: part 3 reads key K3.
constexpr Impostazione<QString> Scorciatoia{FileScorciatoie, "Keys", "K%1", ""};

void CaricaVista3D() {
    // The loop pairs table and state by position alone, so a row added to one without the other
    // must stop the build. The order of the rows matters just as much, but is not checked.
    static_assert(std::size(Vista3D) == std::tuple_size_v<decltype(StatoCAD.Vista3D)>);
    const AccessoIni ini(FileImpostazioniCAD());
    for (size_t i = 0; i < StatoCAD.Vista3D.size(); ++i)
        StatoCAD.Vista3D[i] = ini.Leggi(Vista3D[i]);
    // The file holds seconds and the state milliseconds: the default 1 becomes 1000.
    StatoCAD.Intervallo3D = ini.Leggi(Intervallo3D) * 1000;
}

// Letters and digits only, upper-cased: "DejaVu Sans-Bold" and "DEJAVUSANS BOLD" agree.
QString ChiaveFonte(const QString& nome) {
    QString chiave;
    for (const QChar c : nome)
        if (c.isLetterOrNumber())
            chiave += c.toUpper();
    return chiave;
}

// The prototype of a new drawing; empty for none.
QString ScegliPrototipo(int modo) {
    // Modes 3, 4 and 5 stand for the three configured prototypes, at indexes 0, 1 and 2 of the
    // array.
    if (modo >= 3 && modo <= 5)
        return CadIni::Prototipi[modo - 3].Valore();
    // Any other mode, 2 included, starts without a prototype.
    if (modo != 0 && modo != 1)
        return QString();
    // With asking turned off, modes 0 and 1 both take the configured prototype, which may be
    // empty.
    if (!CadIni::ChiedereProtCad.Valore())
        return CadIni::PrototipoCad.Valore();
    // When the user should be asked, mode 0 does not ask and goes without a prototype; only mode 1
    // opens the file dialog.
    if (modo == 0)
        return QString();
    return UI().ScegliFileDaAprire(Traduci("Prototipo CAD"), StatoCAD.CartellaDisegni,
                                   QStringLiteral("DXF (*.dxf)"));
}

// Expects the new drawing to be initialised already, as CreaNuovoDisegno does: the prototype is
// read into it, and on failure the function initialises it again.
void CaricaPrototipo(const QString& prototipo) {
    // A missing file only leaves a message; the empty drawing prepared by the caller stays in use.
    if (!EsisteFile(prototipo)) {
        ScriviMessaggio(TraduciFormato(
            "Impossibile caricare il prototipo \"%s\". File non trovato!", {prototipo}));
        return;
    }
    ScriviMessaggio(TraduciFormato("Caricamento prototipo : %s", {prototipo}));
    QString errore;
    if (!ServiziDisegno.LeggiDisegno(RisolviPercorso(prototipo), errore)) {
        // The caller turned the wait cursor on; it goes off before the error box waits for an
        // answer.
        UI().CursoreAttesa(false);
        MostraErrore(Traduci("Si e' verificato un errore durante il caricamento del prototipo") +
                         "\n(" + errore + ')',
                     MB_OK | MB_ICONERROR);
        ScriviMessaggio(Traduci("Errore durante il caricamento: prototipo scartato") + " (" +
                        errore + ')');
        // Half a prototype is no prototype: the new drawing starts empty instead.
        InizializzaNuovoDisegno();
        return;
    }
    // The file just read may bring its own line types and layers, so both lists are refreshed
    // before the drawing is shown.
    AggiornaElencoTipiLinea();
    AggiornaElencoLayer();
    // The prototype is seen from the lower-left corner of its extents, at a scale that
    // takes it whole, never closer than 1000 units a pixel.
    const double larghezza = std::max(1, StatoCAD.ImmagineDisegno.width());
    // At least 1, like the width, so that an image without a size does not cause a division by
    // zero below.
    const double altezza = std::max(1, StatoCAD.ImmagineDisegno.height());
    // The larger ratio wins, so both directions fit. Extents of 2000000 by 600000 on an image of
    // 1000 by 500 pixels give 2000 and 1200, hence a scale of 2000; a small prototype stops at
    // 1000.
    StatoCAD.ScalaVista =
        std::max({(StatoCAD.EstensioneMaxX - StatoCAD.EstensioneMinX) / larghezza,
                  (StatoCAD.EstensioneMaxY - StatoCAD.EstensioneMinY) / altezza, 1000.0});
    StatoCAD.OrigineVistaX = StatoCAD.EstensioneMinX;
    StatoCAD.OrigineVistaY = StatoCAD.EstensioneMinY;
    RigeneraDisegno(true);
    ScriviMessaggio(Traduci("Prototipo caricato correttamente"));
}

void CaricaFileRecenti() {
    // Emptied first, so that loading again does not add the same names twice.
    StatoCAD.FileRecenti.clear();
    AccessoIni ini(FileImpostazioniCAD());
    for (int i = 1; i <= MassimoFileRecenti; ++i) {
        // The numbers run from 1, matching the keys that ScriviFileRecenti writes.
        ini.ImpostaParte(QString::number(i));
        const QString file = ini.Leggi(CadIni::FileRecente);
        // Blank slots are left out, so the list in memory has no gaps even when the file has.
        if (!file.trimmed().isEmpty())
            StatoCAD.FileRecenti << file;
    }
}

// LastOsnap holds one "1" or "0" field per mode bit, lowest bit first.
qint16 ModiOsnapDaCampi(const QString& campi) {
    // "1,0,1" sets bits 0 and 2 and gives 5.
    const QStringList valori = campi.split(',');
    qint16 modi = 0;
    // Fields beyond the known bits are ignored and missing ones count as off, so an empty setting
    // gives 0.
    for (int bit = 0; bit < valori.size() && bit < BitOsnap; ++bit)
        if (valori[bit].trimmed() == QLatin1String("1"))
            modi |= static_cast<qint16>(1 << bit);
    return modi;
}

void CaricaOsnap() {
    CadIni::MarcatoreOsnap.Leggi(StatoCAD);
    // With DefaultOsnap on, the modes stay at 0; the last modes used are read back only when it is
    // off.
    StatoCAD.ModiOsnap = 0;
    if (!CadIni::OsnapPredefinito.Valore())
        StatoCAD.ModiOsnap = ModiOsnapDaCampi(CadIni::UltimiModiOsnap.Valore());
}

} // namespace

// Evaluated at each call, so the settings follow the program folder even if it is set after they
// were built.
QString FileImpostazioniCAD() {
    return StatoCAD.CartellaProgramma + QStringLiteral("CAD.INI");
}

namespace CadIni {
// Functions above and the grid command already use constants of this namespace, so a setting used
// outside this block also needs its declaration in the header.
constexpr Impostazione<int> PrecisioneCoordinate{FileImpostazioniCAD, "COORDINATE", "Precisione",
                                                 4};
constexpr Impostazione<int> ColoreSfondo{FileImpostazioniCAD, "SFONDO", "Colore", 0};
constexpr Impostazione<int> Rigenera{FileImpostazioniCAD, "VARIE", "Rigenera", 1};
constexpr Impostazione<bool> SelezioneTrasparente{FileImpostazioniCAD, "VARIE", "TraspSel", true};
constexpr Impostazione<bool> UcsAttivo{FileImpostazioniCAD, "UCS", "Attivata", false};
constexpr Impostazione<bool> OsnapPredefinito{FileImpostazioniCAD, "OSNAP", "DefaultOsnap", false};
constexpr Impostazione<QString> FontePredefinita{FileImpostazioniCAD, "TESTO", "Default", "ARIAL"};
constexpr Impostazione<QString> PrototipoPlanimetrie{FileImpostazioniCAD, "PROTOTIPI",
                                                     "Planimetrie", ""};
constexpr Impostazione<int> ColoreEvidenziazione{FileImpostazioniCAD, "PUNTO_CONTROLLO", "Colore",
                                                 16711680};
constexpr Impostazione<bool> CursoreACAD{FileImpostazioniCAD, "CURSOREACAD", "Attivare", false};
// The empty default is not the one used: CaricaImpostazioniDisegno supplies a format built from
// the number of decimals.
constexpr Impostazione<QString> FormatoCoordinate{FileImpostazioniCAD, "COORDINATE", "Formato", "",
                                                  PredefinitoDalRecord};
constexpr Impostazione<int> OrdineCoordinate{FileImpostazioniCAD, "COORDINATE", "Tipo", 0};
constexpr Impostazione<bool> AutosalvataggioAttivo{FileImpostazioniCAD, "AUTOSAVE", "Abilitato",
                                                   false};
constexpr Impostazione<int> MinutiAutosalvataggio{FileImpostazioniCAD, "AUTOSAVE", "Intervallo", 1};
constexpr Impostazione<bool> AutosalvataggioProgressivo{FileImpostazioniCAD, "AUTOSAVE",
                                                        "Progressivo", false};
constexpr Impostazione<double> IncrementoZoom{FileImpostazioniCAD, "ZOOM", "Incremento", 2};
constexpr Impostazione<int> LimiteTratteggio{FileImpostazioniCAD, "TRATTEGGIO", "Limite", 1000};
constexpr Impostazione<int> LimiteTipoLinea{FileImpostazioniCAD, "TIPOLINEA", "Limite", 50000};
constexpr Impostazione<double> QuotaDefault{FileImpostazioniCAD, "QUOTA", "Default", 0};
constexpr Impostazione<int> PrecisioneAngoli{FileImpostazioniCAD, "ANGOLI", "Precisione", 3};
constexpr Impostazione<double> PrecisioneCerchio{FileImpostazioniCAD, "CERCHIO", "Precisione", 100};
constexpr Impostazione<bool> DisegnaTestiPunti{FileImpostazioniCAD, "PUNTOTESTI", "Disegnare",
                                               true};
constexpr Impostazione<int> PrecisionePolilinea{FileImpostazioniCAD, "ARROTONDAPOLY", "PolyPrecis",
                                                4};
constexpr Impostazione<double> ArrotondamentoPolilinea{FileImpostazioniCAD, "ARROTONDAPOLY",
                                                       "PolyArrotond", 0.5};
constexpr Impostazione<int> ColoreSfondo3D{FileImpostazioniCAD, "3D", "ColSfondo3D", 16777215};
constexpr Impostazione<int> OttimizzazioneImmagini{FileImpostazioniCAD, "IMAGE", "ImageOptimizer",
                                                   1};
// The order matters: ScegliPrototipo picks an entry as mode minus 3.
constexpr Impostazione<QString> Prototipi[3] = {
    {FileImpostazioniCAD, "PROTOTIPI", "Prototipo1", ""},
    {FileImpostazioniCAD, "PROTOTIPI", "Prototipo2", ""},
    {FileImpostazioniCAD, "PROTOTIPI", "Prototipo3", ""}};
constexpr Impostazione<QString> PrototipoCad{FileImpostazioniCAD, "PROTOTIPI", "Cad", ""};
constexpr Impostazione<bool> ChiedereProtCad{FileImpostazioniCAD, "PROTOTIPI", "ChiedereProtCad",
                                             true};
constexpr Impostazione<int> Lingua{FileImpostazioniCAD, "INTERNAZIONALE", "Lingua", 0};
constexpr Impostazione<int> TipoEditor{FileImpostazioniCAD, "Editor", "Tipo", 0};
constexpr Impostazione<QString> AltroEditor{FileImpostazioniCAD, "Editor", "AltroEdit",
                                            "WordPad.exe"};

using S = StatoGeneraleCAD;
constexpr CampoImpostazioni<S> CampiStilePunto[] = {
    {"PUNTO", "Scala", &S::ScalaPunto, -1, CifreSignificative(6)},
    {"PUNTO", "Tipo", &S::TipoPunto, 1},
};
constexpr GruppoImpostazioni<S> StilePunto{FileImpostazioniCAD, CampiStilePunto};
// The file name falls back on what the state already holds, so FileTratteggi must be set before
// this group is read.
constexpr CampoImpostazioni<S> CampiStileTratteggio[] = {
    {"TRATTEGGIO", "Nome", &S::FileTratteggi, "", PredefinitoDalRecord},
    {"TRATTEGGIO", "Scala", &S::ScalaTratteggio, 1, CifreSignificative(6)},
};
constexpr GruppoImpostazioni<S> StileTratteggio{FileImpostazioniCAD, CampiStileTratteggio};
// Read as part of the drawing settings, with the path already in the state as its default.
constexpr Impostazione<QString> FileTipiLinea{FileImpostazioniCAD, "TIPOLINEA", "Nome", "",
                                              PredefinitoDalRecord};
// Kept as text and turned into a number by ConvertiRealeIni when it is loaded, with 1 as the
// fallback.
constexpr Impostazione<QString> ScalaTipoLinea{FileImpostazioniCAD, "TIPOLINEA", "Scala", "1"};
// The code is not stored in the state: it is turned into a factor by FattoreDaFormatoAngoli, and
// the default 1 gives a factor of 1.
constexpr Impostazione<int> FormatoAngoli{FileImpostazioniCAD, "UNITAMISURA", "FormatoAngoli", 1};
constexpr Impostazione<int> DirezioneAngoli{FileImpostazioniCAD, "UNITAMISURA", "DirezioneAngoli",
                                            0};
constexpr Impostazione<int> SensoAngoli{FileImpostazioniCAD, "UNITAMISURA", "SensoAngoli", 0};
constexpr Impostazione<bool> ModalitaBozza{FileImpostazioniCAD, "BOZZA", "Attivata", false};
constexpr Impostazione<bool> ModalitaOrto{FileImpostazioniCAD, "ORTO", "Attivata", false};
constexpr Impostazione<bool> GrigliaAttiva{FileImpostazioniCAD, "GRIGLIA", "Attivata", false};
constexpr Impostazione<bool> SnapGriglia{FileImpostazioniCAD, "SNAP", "Attivata", false};
// The default step of 0 means no grid: GrigliaUsabile rejects it, so nothing is drawn or snapped
// until a step is set.
constexpr CampoImpostazioni<S> CampiGriglia[] = {
    {"GRIGLIA", "xMin", &S::GrigliaXMin, 0},   {"GRIGLIA", "yMin", &S::GrigliaYMin, 0},
    {"GRIGLIA", "xMax", &S::GrigliaXMax, 0},   {"GRIGLIA", "yMax", &S::GrigliaYMax, 0},
    {"GRIGLIA", "Passo", &S::GrigliaPasso, 0},
};
// Besides being read with the drawing settings, this group is written back whole when the grid
// command receives its step.
constexpr GruppoImpostazioni<S> Griglia{FileImpostazioniCAD, CampiGriglia};
// The defaults describe a user system equal to the world one: no rotation, origin at zero and
// scales of 1.
constexpr CampoImpostazioni<S> CampiUcs[] = {
    {"UCS", "Rotazione", &S::UcsRotazione, 0}, {"UCS", "xOrigine", &S::UcsOrigineX, 0},
    {"UCS", "yOrigine", &S::UcsOrigineY, 0},   {"UCS", "zOrigine", &S::UcsOrigineZ, 0},
    {"UCS", "xScala", &S::UcsScalaX, 1},       {"UCS", "yScala", &S::UcsScalaY, 1},
    {"UCS", "zScala", &S::UcsScalaZ, 1},
};
constexpr GruppoImpostazioni<S> Ucs{FileImpostazioniCAD, CampiUcs};
constexpr CampoImpostazioni<S> CampiMarcatoreOsnap[] = {
    {"OSNAP", "ConPointer", &S::MarcatoreOsnap, true},
    {"OSNAP", "ColorPointer", &S::ColoreMarcatoreOsnap, 65280},
    {"OSNAP", "DimPointer", &S::DimensioneMarcatoreOsnap, 23},
    {"OSNAP", "CoordPointer", &S::CoordinateMarcatoreOsnap, true},
    {"OSNAP", "DescrPointer", &S::DescrizioneMarcatoreOsnap, false},
};
constexpr GruppoImpostazioni<S> MarcatoreOsnap{FileImpostazioniCAD, CampiMarcatoreOsnap};
// One key per slot, R1 up to MassimoFileRecenti, chosen with ImpostaParte.
constexpr Impostazione<QString> FileRecente{FileImpostazioniCAD, "FILE", "R%1", ""};
constexpr Impostazione<QString> UltimiModiOsnap{FileImpostazioniCAD, "OSNAP", "LastOsnap", ""};
} // namespace CadIni

namespace {

// The settings of the engine state that a new drawing takes from CAD.INI, read in one pass.
const CampoImpostazioni<StatoGeneraleCAD> CampiDisegno[] = {
    {CadIni::LimiteTipoLinea, &StatoGeneraleCAD::LimiteTipoLinea},
    {CadIni::PrecisioneCerchio, &StatoGeneraleCAD::PrecisioneCerchio},
    {CadIni::OttimizzazioneImmagini, &StatoGeneraleCAD::OttimizzazioneImmagini},
    {CadIni::PrecisioneAngoli, &StatoGeneraleCAD::PrecisioneAngoli},
    {CadIni::PrecisioneCoordinate, &StatoGeneraleCAD::PrecisioneCoordinate},
    {CadIni::OrdineCoordinate, &StatoGeneraleCAD::OrdineCoordinate},
    {CadIni::QuotaDefault, &StatoGeneraleCAD::QuotaDefault},
    {CadIni::LimiteTratteggio, &StatoGeneraleCAD::LimiteTratteggio},
    {CadIni::AutosalvataggioAttivo, &StatoGeneraleCAD::AutosalvataggioAttivo},
    {CadIni::MinutiAutosalvataggio, &StatoGeneraleCAD::MinutiAutosalvataggio},
    {CadIni::AutosalvataggioProgressivo, &StatoGeneraleCAD::AutosalvataggioProgressivo},
    {CadIni::IncrementoZoom, &StatoGeneraleCAD::IncrementoZoom},
    {CadIni::ColoreSfondo, &StatoGeneraleCAD::ColoreSfondo},
    {CadIni::ColoreEvidenziazione, &StatoGeneraleCAD::ColoreEvidenziazione},
    {CadIni::DisegnaTestiPunti, &StatoGeneraleCAD::DisegnaTestiPunti},
    {CadIni::Rigenera, &StatoGeneraleCAD::ModoVisualizzazione},
    {CadIni::CursoreACAD, &StatoGeneraleCAD::CursoreACAD},
    {CadIni::PrecisionePolilinea, &StatoGeneraleCAD::PrecisionePolilinea},
    {CadIni::ArrotondamentoPolilinea, &StatoGeneraleCAD::ArrotondamentoPolilinea},
    {CadIni::ColoreSfondo3D, &StatoGeneraleCAD::ColoreSfondo3D},
    {CadIni::FileTipiLinea, &StatoGeneraleCAD::FileTipiLinea},
    {CadIni::DirezioneAngoli, &StatoGeneraleCAD::DirezioneAngoli},
    {CadIni::SensoAngoli, &StatoGeneraleCAD::SensoAngoli},
    {CadIni::ModalitaBozza, &StatoGeneraleCAD::ModalitaBozza},
    {CadIni::ModalitaOrto, &StatoGeneraleCAD::ModalitaOrto},
    {CadIni::GrigliaAttiva, &StatoGeneraleCAD::GrigliaAttiva},
    {CadIni::SnapGriglia, &StatoGeneraleCAD::SnapGriglia},
    {CadIni::UcsAttivo, &StatoGeneraleCAD::UcsAttivo},
    {"ENVIROMENT", "DivisionBy0", &StatoGeneraleCAD::DivisioneZero, false},
    {"FONTE", "Nome", &StatoGeneraleCAD::FileFonte, "", PredefinitoDalRecord},
};
// For entries marked PredefinitoDalRecord a missing key keeps the value in the state, so the style
// file paths must be in place before this group is read.
const GruppoImpostazioni<StatoGeneraleCAD> ImpostazioniDisegno{FileImpostazioniCAD, CampiDisegno};

} // namespace

// Builds a printf pattern for two coordinates: 3 decimals give "%.3f , %.3f".
QString FormatoCoordinatePredefinito(int decimali) {
    const QString d = QString::number(decimali);
    return "%." + d + "f , %." + d + "f";
}

// Gives the radians in one unit of the chosen format: 0 for gons, 1 for radians, 2 for degrees.
// With format 0, 100 units times pi / 200 make a right angle. An unknown code keeps the factor
// passed in.
double FattoreDaFormatoAngoli(int formato, double precedente) {
    switch (formato) {
    case 0:
        return std::numbers::pi / 200;
    case 1:
        return 1;
    case 2:
        return std::numbers::pi / 180;
    default:
        return precedente;
    }
}

// Reads only what does not depend on a drawing; the rest comes from CaricaImpostazioniDisegno.
void CaricaImpostazioniAvvio() {
    CaricaFileRecenti();
    CaricaOsnap();
    StatoCAD.DisegnoModificato = false;
}

// Puts a new name at the head of the list. A name already there keeps its place, so the order is
// that of first entry and not of last use.
void AggiornaFileRecenti(const QString& nomeFile) {
    auto& recenti = StatoCAD.FileRecenti;
    const QString nome = nomeFile.trimmed();
    // Names are compared without outer spaces but with their letter case, so two spellings of one
    // path count as two files.
    const bool presente = std::any_of(recenti.begin(), recenti.end(), [&nome](const QString& file) {
        return file.trimmed() == nome;
    });
    if (nome.isEmpty() || presente)
        return;
    recenti.prepend(nomeFile);
    // The oldest names fall off the end once the limit is passed.
    while (recenti.size() > MassimoFileRecenti)
        recenti.removeLast();
}

void ScriviFileRecenti() {
    // The drawing open now heads the list a later session finds, as after a clean close.
    const QStringList inMemoria = StatoCAD.FileRecenti;
    // Changes the list in memory only for the time of writing; the copy taken above is put back at
    // the end.
    AggiornaFileRecenti(StatoCAD.FileDisegno);
    AccessoIni ini(FileImpostazioniCAD());
    // Every slot is written, not just the filled ones: beyond the end of the list value(i) is an
    // empty string, which clears names left by a longer list.
    for (int i = 0; i < MassimoFileRecenti; ++i) {
        ini.ImpostaParte(QString::number(i + 1));
        ini.Scrivi(CadIni::FileRecente, StatoCAD.FileRecenti.value(i));
    }
    // Called once after the loop, so that all the slots are confirmed together.
    ini.Conferma();
    StatoCAD.FileRecenti = inMemoria;
}

// Fills the state in an order that matters: default paths, then the groups from the file, then the
// values worked out from those just read.
void CaricaImpostazioniDisegno() {
    // Missing files of styles are those of the program's types folder, known only now.
    StatoCAD.FileTipiLinea = StatoCAD.CartellaTipi + QStringLiteral("LINEE.LIN");
    StatoCAD.FileTratteggi = StatoCAD.CartellaTipi + QStringLiteral("TRATTI.PAT");
    StatoCAD.FileFonte = StatoCAD.CartellaTipi + QStringLiteral("TXT.FNT");
    // Must follow the three paths above, which serve as defaults, and precede the coordinate
    // format below, which needs the precision read here.
    ImpostazioniDisegno.Leggi(StatoCAD);
    CadIni::StilePunto.Leggi(StatoCAD);
    CadIni::StileTratteggio.Leggi(StatoCAD);
    CadIni::Griglia.Leggi(StatoCAD);
    CadIni::Ucs.Leggi(StatoCAD);
    // Goes through text, unlike the other scales, so that ConvertiRealeIni can fall back on 1.
    StatoCAD.ScalaTipoLinea = ConvertiRealeIni(CadIni::ScalaTipoLinea.Valore(), 1);
    // The current factor is passed in, so an unknown format code leaves it unchanged.
    StatoCAD.FattoreAngoli =
        FattoreDaFormatoAngoli(CadIni::FormatoAngoli.Valore(), StatoCAD.FattoreAngoli);
    // Without a format in the file, the default precision of 4 gives "%.4f , %.4f".
    StatoCAD.FormatoCoordinate = CadIni::FormatoCoordinate.ValoreOppure(
        FormatoCoordinatePredefinito(StatoCAD.PrecisioneCoordinate));
    CaricaVista3D();
}

// Rebuilds three linked lists: names and files share the same row per family, while each face
// carries the number of its family's row. They must be cleared and filled together, or the rows
// found by CercaFonteSistema point to the wrong font.
void CaricaFontiSistema() {
    StatoCAD.FontiSistema.clear();
    StatoCAD.FileFontiSistema.clear();
    StatoCAD.FacceFontiSistema.clear();
    std::vector<FonteInstallata> trovate = ElencaFontiInstallate();
    // Within a family the plain face comes first: it is the file a style of that family is
    // written with.
    const auto variante = [](const FonteInstallata& fonte) {
        static const QStringList normali{"Regular", "Book", "Normal", "Roman"};
        return normali.contains(fonte.Stile, Qt::CaseInsensitive) ? 0 : 1;
    };
    // Sorting by family first brings its faces together, which the loop below needs. Being stable,
    // it keeps faces of equal rank in the order in which they were found.
    std::stable_sort(trovate.begin(), trovate.end(), [&variante](const auto& a, const auto& b) {
        const int famiglia = a.Famiglia.compare(b.Famiglia, Qt::CaseInsensitive);
        return famiglia != 0 ? famiglia < 0 : variante(a) < variante(b);
    });
    // Comparing with the last row alone is enough to spot a new family, because the list is sorted
    // without regard to case.
    for (const FonteInstallata& fonte : trovate) {
        // One row per family: its plain file stands for it; every file of the family leads
        // to that row.
        if (StatoCAD.FontiSistema.isEmpty() ||
            StatoCAD.FontiSistema.last().compare(fonte.Famiglia, Qt::CaseInsensitive) != 0) {
            StatoCAD.FontiSistema.append(fonte.Famiglia);
            StatoCAD.FileFontiSistema.append(fonte.File);
        }
        // The row is that of the last family added, so this must come after the append above. A
        // bold face of "DejaVu Sans" gets the key DEJAVUSANSBOLD and the row of the plain one.
        StatoCAD.FacceFontiSistema.append({QFileInfo(fonte.File).fileName(),
                                           ChiaveFonte(fonte.Famiglia + fonte.Stile),
                                           static_cast<int>(StatoCAD.FontiSistema.size() - 1)});
    }
    if (StatoCAD.FontiSistema.isEmpty())
        ScriviMessaggio(Traduci("Impossibile trovare le fonti di Windows"));
}

// Returns the family row for a font name, or -1. It goes from the strictest match to the loosest:
// file name, then family with style, then family alone.
int CercaFonteSistema(const QString& nome) {
    // Drawings written on Windows may name the font with its folder there.
    static const QRegularExpression separatori(QStringLiteral("[\\\\/]"));
    // Takes what follows the last slash of either kind, since QFileInfo does not split on
    // backslashes on every platform: "Fonts\arial.ttf" becomes "arial.ttf".
    const QFileInfo info(nome.trimmed().section(separatori, -1));
    QStringList files{info.fileName()};
    // A name without an extension is tried as it is and then as a TrueType file: "arial" also
    // looks for "arial.ttf".
    if (info.suffix().isEmpty())
        files.append(info.fileName() + QStringLiteral(".ttf"));
    for (const QString& file : files) {
        // The files that stand for a family are tried before the other faces.
        for (qsizetype i = 0; i < StatoCAD.FileFontiSistema.size(); ++i)
            if (QFileInfo(StatoCAD.FileFontiSistema[i])
                    .fileName()
                    .compare(file, Qt::CaseInsensitive) == 0)
                return static_cast<int>(i);
        // A bold or italic file is not in the list above, so it is found here and leads to its
        // family's row.
        for (const FacciaFonteSistema& faccia : StatoCAD.FacceFontiSistema)
            if (faccia.File.compare(file, Qt::CaseInsensitive) == 0)
                return faccia.Riga;
    }
    // Only a ttf ending is cut off. Any other dot is taken as part of the name, so "Font 2.0"
    // gives FONT20 and does not lose its last digit.
    const QString chiave =
        ChiaveFonte(info.suffix().compare("ttf", Qt::CaseInsensitive) == 0 ? info.completeBaseName()
                                                                           : info.fileName());
    // A name without letters or digits has no key and must not match a font whose key is empty
    // too.
    if (chiave.isEmpty())
        return -1;
    for (const FacciaFonteSistema& faccia : StatoCAD.FacceFontiSistema)
        if (faccia.FamigliaStile == chiave)
            return faccia.Riga;
    // Catches a bare family name: "Arial" gives ARIAL, which differs from the face key
    // ARIALREGULAR but equals the family's own key.
    for (qsizetype i = 0; i < StatoCAD.FontiSistema.size(); ++i)
        if (ChiaveFonte(StatoCAD.FontiSistema[i]) == chiave)
            return static_cast<int>(i);
    return -1;
}

// Returns true when the user keeps the current drawing and false when a new one was started, even
// if its prototype could not be loaded.
bool CreaNuovoDisegno(int modo) {
    // A save that fails counts as a cancel: the drawing stays as it is.
    if (!ServiziDisegno.ConfermaAbbandono())
        return true;
    // Chosen before anything is cleared and before the wait cursor, since this may open a dialog.
    const QString prototipo = ScegliPrototipo(modo).trimmed();
    UI().CursoreAttesa(true);
    if (modo == 1) {
        UI().SvuotaMessaggi();
        ScriviMessaggio(Traduci("Nuovo"));
    }
    // The new drawing has no file yet, so the name goes and the title shows only the program's
    // heading.
    StatoCAD.FileDisegno.clear();
    UI().ImpostaTitoloPrincipale(StatoCAD.IntestazioneProgramma);
    InizializzaNuovoDisegno();
    // A starting scale of 0.1 units per pixel; a prototype that loads replaces it with one fitted
    // to its extents.
    StatoCAD.ScalaVista = 0.1;
    StatoCAD.StatoComando.Comando = 0;
    // The screen shows the new drawing at once, whatever a prototype adds to it: the one before
    // must not stay in view until the next zoom.
    RigeneraDisegno(true);
    if (!prototipo.isEmpty())
        CaricaPrototipo(prototipo);
    // Cleared only at the end, so that neither the preparation nor the prototype counts as a
    // change by the user.
    StatoCAD.DisegnoModificato = false;
    UI().CursoreAttesa(false);
    return false;
}

// Loads a drawing in place of the current one, changing its name and title only after a successful
// read.
void ApriDisegnoAllAvvio(const QString& nomeFile, bool caricare, bool segnalaMancante) {
    // A blank name means there is nothing to open, so it passes without a message.
    if (nomeFile.trimmed().isEmpty())
        return;
    if (!EsisteFile(nomeFile) || !caricare) {
        if (segnalaMancante)
            MostraMessaggio(TraduciFormato("Attenzione!! File %s non trovato", {nomeFile}), MB_OK);
        return;
    }
    UI().CursoreAttesa(true);
    ScriviMessaggio(TraduciFormato("Apri %s ...", {nomeFile}));
    QString errore;
    // The drawing shown stays until the file is read whole: a file that cannot be read
    // leaves it, with its name and picture, as it was.
    DisegnoAccantonato precedente;
    if (!ServiziDisegno.LeggiDisegno(RisolviPercorso(nomeFile), errore)) {
        // Comes before the error box, so the earlier drawing is already back while the message is
        // open.
        precedente.Ripristina();
        UI().CursoreAttesa(false);
        MostraErrore(Traduci("Si e' verificato un errore durante la lettura del file DXF") + "\n(" +
                         errore + ')',
                     MB_OK | MB_ICONERROR);
        ScriviMessaggio(Traduci("Errore durante il caricamento: disegno scartato") + " (" + errore +
                        ')');
        return;
    }
    // Keeps the name as given, while the reading above used the resolved path.
    StatoCAD.FileDisegno = nomeFile;
    UI().ImpostaTitoloPrincipale(StatoCAD.IntestazioneProgramma + " - [" + nomeFile + ']');
    StatoCAD.DisegnoModificato = false;
    MostraDisegnoCaricato(true);
    UI().CursoreAttesa(false);
}

// Looks up the typed text among the shortcuts and runs the first one that works. Only Enter with
// some text, or key 0, gets through; the result tells the caller whether the key has been dealt
// with.
bool EseguiScorciatoiaTastiera(int tasto, const QString& rigaComando,
                               const std::function<bool(const QString&)>& altroComando) {
    const QString testo = rigaComando.trimmed().toUpper();
    if ((tasto == 13 && testo.isEmpty()) || (tasto != 13 && tasto != 0))
        return false;
    AccessoIni scorciatoie(FileScorciatoie());
    // Without a total the count is 0, the loop does not run and no shortcut exists, whatever other
    // keys the file has.
    const int totale = scorciatoie.Leggi(ScorciatoieTotali);
    bool eseguita = false;
    // An entry whose text matches but whose command nobody runs does not end the search: a later
    // entry with the same text still gets its turn.
    for (int n = 1; n <= totale && !eseguita; ++n) {
        scorciatoie.ImpostaParte(QString::number(n));
        const QString voce = scorciatoie.Leggi(Scorciatoia);
        // In "Pan,P" the second field is the text to type and the first the command to start.
        if (EstraiCampoSeparatore(voce, ",", 2) != testo)
            continue;
        const QString nome = EstraiCampoSeparatore(voce, ",", 1);
        // The built-in commands come first, then the caller's function. It is tested before the
        // call because calling an empty std::function throws an exception.
        eseguita = EseguiComandoScorciatoia(nome) || (altroComando && altroComando(nome));
    }
    if (!eseguita && tasto == 13)
        ScriviMessaggio(TraduciFormato("Comando %s non definito!!", {testo}));
    // Enter counts as handled even when no command was found, since the user has had the message;
    // key 0 counts only if a command ran.
    return tasto == 13 || eseguita;
}
