#include "foundation/CADImpostazioni.h"

#include "foundation/CADDisegnoAccantonato.h"
#include "foundation/CADFunzioni.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADRigenera.h"
#include "foundation/CADServizi.h"
#include "foundation/CADZoom.h"
#include "foundation/FunzioniVarie.h"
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
    return false;
}

void CaricaPuntiETipiLinea(const FileIni& ini) {
    StatoCAD.DivisioneZero = ini.LeggiBooleano("ENVIROMENT", "DivisionBy0", false);
    StatoCAD.ScalaPunto = ini.LeggiReale("PUNTO", "Scala", -1);
    StatoCAD.TipoPunto = ini.LeggiIntero("PUNTO", "Tipo", 1);
    StatoCAD.FileTipiLinea =
        ini.LeggiTesto("TIPOLINEA", "Nome", StatoCAD.CartellaTipi + QStringLiteral("LINEE.LIN"));
    StatoCAD.ScalaTipoLinea = ini.LeggiReale("TIPOLINEA", "Scala", 1);
}

void CaricaUnita(const FileIni& ini) {
    StatoCAD.FattoreAngoli = FattoreDaFormatoAngoli(
        ini.LeggiIntero("UNITAMISURA", "FormatoAngoli", 1), StatoCAD.FattoreAngoli);
    StatoCAD.DirezioneAngoli = ini.LeggiIntero("UNITAMISURA", "DirezioneAngoli", 0);
    StatoCAD.SensoAngoli = ini.LeggiIntero("UNITAMISURA", "SensoAngoli", 0);
    StatoCAD.FormatoCoordinate = CadIni::FormatoCoordinate.ValoreOppure(
        FormatoCoordinatePredefinito(StatoCAD.PrecisioneCoordinate));
}

void CaricaTratteggiEVarie(const FileIni& ini) {
    StatoCAD.FileTratteggi =
        ini.LeggiTesto("TRATTEGGIO", "Nome", StatoCAD.CartellaTipi + QStringLiteral("TRATTI.PAT"));
    StatoCAD.ScalaTratteggio = ini.LeggiReale("TRATTEGGIO", "Scala", 1);
    StatoCAD.FileFonte =
        ini.LeggiTesto("FONTE", "Nome", StatoCAD.CartellaTipi + QStringLiteral("TXT.FNT"));
    StatoCAD.ModalitaBozza = ini.LeggiBooleano("BOZZA", "Attivata", false);
}

void CaricaModiEGriglia(const FileIni& ini) {
    StatoCAD.ModalitaOrto = ini.LeggiBooleano("ORTO", "Attivata", false);
    StatoCAD.GrigliaAttiva = ini.LeggiBooleano("GRIGLIA", "Attivata", false);
    StatoCAD.GrigliaXMin = ini.LeggiReale("GRIGLIA", "xMin", 0);
    StatoCAD.GrigliaYMin = ini.LeggiReale("GRIGLIA", "yMin", 0);
    StatoCAD.GrigliaXMax = ini.LeggiReale("GRIGLIA", "xMax", 0);
    StatoCAD.GrigliaYMax = ini.LeggiReale("GRIGLIA", "yMax", 0);
    StatoCAD.GrigliaPasso = ini.LeggiReale("GRIGLIA", "Passo", 0);
    StatoCAD.SnapGriglia = ini.LeggiBooleano("SNAP", "Attivata", false);
    StatoCAD.UcsAttivo = CadIni::UcsAttivo.Valore();
    StatoCAD.UcsRotazione = ini.LeggiReale("UCS", "Rotazione", 0);
    StatoCAD.UcsOrigineX = ini.LeggiReale("UCS", "xOrigine", 0);
    StatoCAD.UcsOrigineY = ini.LeggiReale("UCS", "yOrigine", 0);
    StatoCAD.UcsOrigineZ = ini.LeggiReale("UCS", "zOrigine", 0);
    StatoCAD.UcsScalaX = ini.LeggiReale("UCS", "xScala", 1);
    StatoCAD.UcsScalaY = ini.LeggiReale("UCS", "yScala", 1);
    StatoCAD.UcsScalaZ = ini.LeggiReale("UCS", "zScala", 1);
}

void CaricaVista3D(const FileIni& ini) {
    static const char* const Chiavi[] = {
        "xFrom3D", "yFrom3D", "zFrom3D", "xTo3D",   "yTo3D",  "zTo3D",   "xUp3D",   "yUp3D",
        "zUp3D",   "Campo3D", "Rapp3D",  "NearZ3D", "FarZ3D", "xLuce3D", "yLuce3D", "zLuce3D"};
    for (size_t i = 0; i < StatoCAD.Vista3D.size(); ++i)
        StatoCAD.Vista3D[i] = ini.LeggiReale("3D", Chiavi[i], 0);
    StatoCAD.Intervallo3D = ini.LeggiIntero("3D", "Intervallo3D", 1) * 1000;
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
    if (modo >= 3 && modo <= 5)
        return CadIni::Prototipi[modo - 3].Valore();
    if (modo != 0 && modo != 1)
        return QString();
    if (!CadIni::ChiedereProtCad.Valore())
        return CadIni::PrototipoCad.Valore();
    if (modo == 0)
        return QString();
    return UI().ScegliFileDaAprire(Traduci("Prototipo CAD"), StatoCAD.CartellaDisegni,
                                   QStringLiteral("DXF (*.dxf)"));
}

void CaricaPrototipo(const QString& prototipo) {
    if (!EsisteFile(prototipo)) {
        ScriviMessaggio(TraduciFormato(
            "Impossibile caricare il prototipo \"%s\". File non trovato!", {prototipo}));
        return;
    }
    ScriviMessaggio(TraduciFormato("Caricamento prototipo : %s", {prototipo}));
    QString errore;
    if (!ServiziDisegno.LeggiDisegno(RisolviPercorso(prototipo), errore)) {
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
    AggiornaElencoTipiLinea();
    AggiornaElencoLayer();
    // The prototype is seen from the lower-left corner of its extents, at a scale that
    // takes it whole, never closer than 1000 units a pixel.
    const double larghezza = std::max(1, StatoCAD.ImmagineDisegno.width());
    const double altezza = std::max(1, StatoCAD.ImmagineDisegno.height());
    StatoCAD.ScalaVista =
        std::max({(StatoCAD.EstensioneMaxX - StatoCAD.EstensioneMinX) / larghezza,
                  (StatoCAD.EstensioneMaxY - StatoCAD.EstensioneMinY) / altezza, 1000.0});
    StatoCAD.OrigineVistaX = StatoCAD.EstensioneMinX;
    StatoCAD.OrigineVistaY = StatoCAD.EstensioneMinY;
    RigeneraDisegno(true);
    ScriviMessaggio(Traduci("Prototipo caricato correttamente"));
}

void CaricaFileRecenti(const FileIni& ini) {
    StatoCAD.FileRecenti.clear();
    for (int i = 1; i <= MassimoFileRecenti; ++i) {
        const QString file = ini.LeggiTesto("FILE", "R" + QString::number(i), QString());
        if (!file.trimmed().isEmpty())
            StatoCAD.FileRecenti << file;
    }
}

// LastOsnap holds one "1" or "0" field per mode bit, lowest bit first.
qint16 ModiOsnapDaCampi(const QString& campi) {
    const QStringList valori = campi.split(',');
    qint16 modi = 0;
    for (int bit = 0; bit < valori.size() && bit < BitOsnap; ++bit)
        if (valori[bit].trimmed() == QLatin1String("1"))
            modi |= static_cast<qint16>(1 << bit);
    return modi;
}

void CaricaOsnap(const FileIni& ini) {
    TStatoCAD& s = StatoCAD;
    s.MarcatoreOsnap = ini.LeggiBooleano("OSNAP", "ConPointer", true);
    s.ColoreMarcatoreOsnap = ini.LeggiIntero("OSNAP", "ColorPointer", 65280);
    s.DimensioneMarcatoreOsnap = ini.LeggiIntero("OSNAP", "DimPointer", 23);
    s.CoordinateMarcatoreOsnap = ini.LeggiBooleano("OSNAP", "CoordPointer", true);
    s.DescrizioneMarcatoreOsnap = ini.LeggiBooleano("OSNAP", "DescrPointer", false);
    s.ModiOsnap = 0;
    if (!CadIni::OsnapPredefinito.Valore())
        s.ModiOsnap = ModiOsnapDaCampi(ini.LeggiTesto("OSNAP", "LastOsnap", QString()));
}

} // namespace

QString FileImpostazioniCAD() {
    return StatoCAD.CartellaProgramma + QStringLiteral("CAD.INI");
}

FileIni ImpostazioniCAD() {
    return FileIni(FileImpostazioniCAD());
}

namespace CadIni {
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
};
const GruppoImpostazioni<StatoGeneraleCAD> ImpostazioniDisegno{FileImpostazioniCAD, CampiDisegno};

} // namespace

QString FormatoCoordinatePredefinito(int decimali) {
    const QString d = QString::number(decimali);
    return "%." + d + "f , %." + d + "f";
}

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

void CaricaImpostazioniAvvio() {
    const FileIni ini = ImpostazioniCAD();
    CaricaFileRecenti(ini);
    CaricaOsnap(ini);
    StatoCAD.DisegnoModificato = false;
}

void AggiornaFileRecenti(const QString& nomeFile) {
    auto& recenti = StatoCAD.FileRecenti;
    const QString nome = nomeFile.trimmed();
    const bool presente = std::any_of(recenti.begin(), recenti.end(), [&nome](const QString& file) {
        return file.trimmed() == nome;
    });
    if (nome.isEmpty() || presente)
        return;
    recenti.prepend(nomeFile);
    while (recenti.size() > MassimoFileRecenti)
        recenti.removeLast();
}

void CaricaImpostazioniDisegno() {
    const FileIni ini = ImpostazioniCAD();
    ImpostazioniDisegno.Leggi(StatoCAD);
    CaricaPuntiETipiLinea(ini);
    CaricaUnita(ini);
    CaricaTratteggiEVarie(ini);
    CaricaModiEGriglia(ini);
    CaricaVista3D(ini);
}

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
    std::stable_sort(trovate.begin(), trovate.end(), [&variante](const auto& a, const auto& b) {
        const int famiglia = a.Famiglia.compare(b.Famiglia, Qt::CaseInsensitive);
        return famiglia != 0 ? famiglia < 0 : variante(a) < variante(b);
    });
    for (const FonteInstallata& fonte : trovate) {
        // One row per family: its plain file stands for it; every file of the family leads
        // to that row.
        if (StatoCAD.FontiSistema.isEmpty() ||
            StatoCAD.FontiSistema.last().compare(fonte.Famiglia, Qt::CaseInsensitive) != 0) {
            StatoCAD.FontiSistema.append(fonte.Famiglia);
            StatoCAD.FileFontiSistema.append(fonte.File);
        }
        StatoCAD.FacceFontiSistema.append({QFileInfo(fonte.File).fileName(),
                                           ChiaveFonte(fonte.Famiglia + fonte.Stile),
                                           static_cast<int>(StatoCAD.FontiSistema.size() - 1)});
    }
    if (StatoCAD.FontiSistema.isEmpty())
        ScriviMessaggio(Traduci("Impossibile trovare le fonti di Windows"));
}

int CercaFonteSistema(const QString& nome) {
    // Drawings written on Windows may name the font with its folder there.
    static const QRegularExpression separatori(QStringLiteral("[\\\\/]"));
    const QFileInfo info(nome.trimmed().section(separatori, -1));
    QStringList files{info.fileName()};
    if (info.suffix().isEmpty())
        files.append(info.fileName() + QStringLiteral(".ttf"));
    for (const QString& file : files) {
        for (qsizetype i = 0; i < StatoCAD.FileFontiSistema.size(); ++i)
            if (QFileInfo(StatoCAD.FileFontiSistema[i])
                    .fileName()
                    .compare(file, Qt::CaseInsensitive) == 0)
                return static_cast<int>(i);
        for (const FacciaFonteSistema& faccia : StatoCAD.FacceFontiSistema)
            if (faccia.File.compare(file, Qt::CaseInsensitive) == 0)
                return faccia.Riga;
    }
    const QString chiave =
        ChiaveFonte(info.suffix().compare("ttf", Qt::CaseInsensitive) == 0 ? info.completeBaseName()
                                                                           : info.fileName());
    if (chiave.isEmpty())
        return -1;
    for (const FacciaFonteSistema& faccia : StatoCAD.FacceFontiSistema)
        if (faccia.FamigliaStile == chiave)
            return faccia.Riga;
    for (qsizetype i = 0; i < StatoCAD.FontiSistema.size(); ++i)
        if (ChiaveFonte(StatoCAD.FontiSistema[i]) == chiave)
            return static_cast<int>(i);
    return -1;
}

bool CreaNuovoDisegno(int modo) {
    // A save that fails counts as a cancel: the drawing stays as it is.
    if (!ServiziDisegno.ConfermaAbbandono())
        return true;
    const QString prototipo = ScegliPrototipo(modo).trimmed();
    UI().CursoreAttesa(true);
    if (modo == 1) {
        UI().SvuotaMessaggi();
        ScriviMessaggio(Traduci("Nuovo"));
    }
    StatoCAD.FileDisegno.clear();
    UI().ImpostaTitoloPrincipale(StatoCAD.IntestazioneProgramma);
    InizializzaNuovoDisegno();
    StatoCAD.ScalaVista = 0.1;
    StatoCAD.StatoComando.Comando = 0;
    // The screen shows the new drawing at once, whatever a prototype adds to it: the one before
    // must not stay in view until the next zoom.
    RigeneraDisegno(true);
    if (!prototipo.isEmpty())
        CaricaPrototipo(prototipo);
    StatoCAD.DisegnoModificato = false;
    UI().CursoreAttesa(false);
    return false;
}

void ApriDisegnoAllAvvio(const QString& nomeFile, bool caricare, bool segnalaMancante) {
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
        precedente.Ripristina();
        UI().CursoreAttesa(false);
        MostraErrore(Traduci("Si e' verificato un errore durante la lettura del file DXF") + "\n(" +
                         errore + ')',
                     MB_OK | MB_ICONERROR);
        ScriviMessaggio(Traduci("Errore durante il caricamento: disegno scartato") + " (" + errore +
                        ')');
        return;
    }
    StatoCAD.FileDisegno = nomeFile;
    UI().ImpostaTitoloPrincipale(StatoCAD.IntestazioneProgramma + " - [" + nomeFile + ']');
    StatoCAD.DisegnoModificato = false;
    MostraDisegnoCaricato(true);
    UI().CursoreAttesa(false);
}

bool EseguiScorciatoiaTastiera(int tasto, const QString& rigaComando,
                               const std::function<bool(const QString&)>& altroComando) {
    const QString testo = rigaComando.trimmed().toUpper();
    if ((tasto == 13 && testo.isEmpty()) || (tasto != 13 && tasto != 0))
        return false;
    const FileIni scorciatoie(StatoCAD.CartellaProgramma + QStringLiteral("CAD_KEY.INI"));
    const int totale = scorciatoie.LeggiIntero("Keys", "Tot", 0);
    bool eseguita = false;
    for (int n = 1; n <= totale && !eseguita; ++n) {
        const QString voce = scorciatoie.LeggiTesto("Keys", "K" + QString::number(n));
        if (EstraiCampoSeparatore(voce, ",", 2) != testo)
            continue;
        const QString nome = EstraiCampoSeparatore(voce, ",", 1);
        eseguita = EseguiComandoScorciatoia(nome) || (altroComando && altroComando(nome));
    }
    if (!eseguita && tasto == 13)
        ScriviMessaggio(TraduciFormato("Comando %s non definito!!", {testo}));
    return tasto == 13 || eseguita;
}
