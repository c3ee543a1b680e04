/*
 * Prepares one base-rover pair for the post-processor as far as its project file, and finds the
 * program's folder, version and profiles. ElaboraConGrafNav drives the work: it looks up the
 * program, checks the profile files and both recordings, settles the master's position, fills a
 * DatiProgettoGrafNav and hands it to ScriviProgettoGrafNav, which writes the lines made by
 * RigheProgettoGrafNav. Every look into the program's folder goes through
 * FileInCartellaSenzaMaiuscole, and an empty folder stands for a program not found. The wait
 * window and cursor are shared by these steps, so an early way out has to put them back before a
 * message appears. The project is named after the current job, so a new pair of the same job takes
 * the place of the earlier one.
 */
#include "gnss/NBGrafNavProgetto.h"

#include "foundation/CADGlobali.h"
#include "foundation/Clessidra.h"
#include "foundation/FinestraAttesa.h"
#include "foundation/Messaggi.h"
#include "foundation/stringhe.h"
#include "gnss/NBAngleConv.h"
#include "gnss/NBDatumGlobali.h"
#include "gnss/NBGpb.h"
#include "platform/ImpostazioniIni.h"
#include "platform/SostituzioneFile.h"
#include "platform/Traduzione.h"
#include "survey/jobs/FunzioniDBase.h"
#include "survey/jobs/VELFunzioni.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <numbers>

namespace {

// Turns radians into degrees: the angle reader and the datum conversion both give radians, while
// the project data hold degrees.
constexpr double Gradi = 180 / std::numbers::pi;

// Ends with a bar, so callers can append a file name directly.
QString CartellaTemporanea() {
    return AggiungiBarraFinale(CartellaTemporaneaTabelle());
}

// The text after the first ":" up to the next one, trimmed.
QString ValoreDopoDuePunti(const QString& riga) {
    // Field 1 is the text between the first and second colon, whatever word stands before it:
    // "Version: 8.10" gives "8.10", and "Date: 10:25" gives just "10". Trimming also drops the CR
    // left when a CR LF file is split at LF.
    return riga.section(u':', 1, 1).trimmed();
}

// Works on a copy because replace changes the string in place; the caller's path must keep its
// blanks to open the file. Only the blank character is replaced, not tabs.
QString SenzaSpazi(const QString& percorso) {
    QString p = percorso;
    return p.replace(u' ', u'*');
}

// The width in the format has no effect on the result, since padding is trimmed: "%6.1f" with 10
// gives "  10.0" and then "10.0". The precision is what counts.
QString Numero(const char* formato, double valore) {
    return QString::asprintf(formato, valore).trimmed();
}

// Blanks separate the parts, so one angle takes up several blank-separated fields of its project
// line.
QString Angolo(double gradi) {
    return FormattaAngoloDMS(QStringLiteral(" "), QStringLiteral(" "), QStringLiteral(" "), "%7.5f",
                             gradi);
}

// The export profile and the extension of its result by the processing mode.
const char* ProfiloEsportazione(int modo) {
    // Modes 1 and 4, and 2 and 5, share a profile. The name comes without extension;
    // ElaboraConGrafNav adds ".PRF". Any other mode gives an empty name, which makes that check
    // look for a file called ".PRF".
    switch (modo) {
    case 1:
    case 4:
        return "NB_LOCAL";
    case 2:
    case 5:
        return "NB_UTM";
    case 3:
        return "NB_PREGEO";
    default:
        return "";
    }
}

// Reads with a decimal point whatever the user's locale: "1.5" reads, "1,5" does not. Text that
// does not parse sets `valore` to 0 and gives false, which callers that ignore the result rely on
// for blank fields. Infinity and not-a-number parse but are refused too.
bool TestoNumero(const QString& testo, double& valore) {
    bool ok = false;
    valore = testo.trimmed().toDouble(&ok);
    return ok && std::isfinite(valore);
}

// Each array element becomes one project line. Adjacent literals without a comma between them are
// joined by the compiler, which is how long lines are split in the source; a comma lost between
// two settings would silently merge them into one line.
QStringList RigheFisse(std::initializer_list<const char*> righe) {
    QStringList r;
    for (const char* riga : righe)
        r << QLatin1String(riga);
    return r;
}

} // namespace

ProgrammaGrafNav CercaProgrammaGrafNav() {
    ProgrammaGrafNav p;
    const QString cartella = CartellaGrafNavIni.Valore().trimmed();
    if (cartella.isEmpty())
        return p;
    // The full program comes first, so the Lite one is taken only when the full one is absent. The
    // folder is filled in together with the executable: a DirGN that exists but holds neither
    // leaves both empty, and callers need test only the folder.
    for (const char* nome : {"WGRAFNAV.EXE", "WGRAFLIT.EXE"}) {
        const QString trovato = FileInCartellaSenzaMaiuscole(cartella, QLatin1String(nome));
        if (!trovato.isEmpty()) {
            p.Cartella = AggiungiBarraFinale(cartella);
            // The name as spelt on the disk, not as searched for, so it also opens on a file
            // system that tells upper from lower case.
            p.Eseguibile = QFileInfo(trovato).fileName();
            return p;
        }
    }
    return p;
}

// Goes through the folder's listing instead of asking for the name, because a file system may tell
// "verinfo.dat" from "VERINFO.DAT". A folder that does not exist lists nothing and so gives an
// empty path. When two names differ only in case, the first listed wins.
QString FileInCartellaSenzaMaiuscole(const QString& cartella, const QString& nome) {
    // QDir takes an empty path as the working directory, so without this test a program not found
    // would have its files searched for there.
    if (cartella.trimmed().isEmpty() || nome.isEmpty())
        return {};
    const QDir dir(cartella);
    for (const QString& voce : dir.entryList(QDir::Files | QDir::Hidden | QDir::System))
        if (voce.compare(nome, Qt::CaseInsensitive) == 0)
            return dir.filePath(voce);
    return {};
}

bool LeggiVersioneGrafNav(VersioneGrafNav& versione) {
    // Cleared first, so a failed read cannot leave the values of an earlier call.
    versione = {};
    const QString percorso = FileInCartellaSenzaMaiuscole(CercaProgrammaGrafNav().Cartella,
                                                          QStringLiteral("VERINFO.DAT"));
    QFile file(percorso);
    if (percorso.isEmpty() || !file.open(QIODevice::ReadOnly))
        return false;
    // The upper-case copy serves only to find the keys; the value is cut from the line as written.
    // The three tests are independent and a later line overwrites an earlier one.
    for (const QString& riga : QString::fromLatin1(file.readAll()).split(u'\n')) {
        const QString maiuscola = riga.toUpper();
        if (maiuscola.contains(QLatin1String("VERSION:")))
            versione.Versione = ValoreDopoDuePunti(riga);
        if (maiuscola.contains(QLatin1String("DATE:")))
            versione.Data = ValoreDopoDuePunti(riga);
        if (maiuscola.contains(QLatin1String("NAME:")))
            versione.Nome = ValoreDopoDuePunti(riga);
    }
    return true;
}

QStringList CaricaProfiliGrafNav() {
    // The empty item is there even when no program is found, so the list always has a first entry
    // meaning no profile.
    QStringList profili{QString()};
    const QString cartella = CercaProgrammaGrafNav().Cartella;
    if (cartella.isEmpty())
        return profili;
    const QDir dir(cartella);
    // Only the last extension is tested and removed: "Rete.2.DefOpt" is listed as "Rete.2".
    // ElaboraConGrafNav puts the extension back and searches without regard to case.
    for (const QFileInfo& f : dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System,
                                                QDir::Name | QDir::IgnoreCase))
        if (f.suffix().compare(QLatin1String("DefOpt"), Qt::CaseInsensitive) == 0)
            profili << f.completeBaseName();
    return profili;
}

int ConvertiRegistrazioneGpb(const QString&, const QString& registrazione, bool) {
    // Tested before the extension, so a missing GPB also gives 1 rather than passing as ready. The
    // wait window stays open here; ElaboraConGrafNav closes it on any result other than 0.
    if (!QFileInfo(registrazione).isFile()) {
        UI().CursoreAttesa(false);
        MostraMessaggio(TraduciFormato("Impossibile importare ed elaborare i file!\nFile %s non "
                                       "trovato",
                                       {registrazione}),
                        MB_OK | MB_ICONERROR);
        return 1;
    }
    if (QFileInfo(registrazione).suffix().compare(QLatin1String("GPB"), Qt::CaseInsensitive) == 0)
        return 0;
    // The window is closed here before the message and again by the caller, so closing must go on
    // tolerating a repeated call.
    AggiornaFinestraAttesa(AttesaChiudi, 0, {});
    UI().CursoreAttesa(false);
    MostraMessaggio(Traduci("Impossibile richiamare il modulo di conversione dati!\n") +
                        Traduci("Programma non disponibile su questo sistema"),
                    MB_OK | MB_ICONERROR);
    return 2;
}

// The root drops only the last extension, so a job name with dots stays whole: "lotto.3.CFG" gives
// "lotto.3". Files that are not there just make the removal fail, which is ignored. GPB recordings
// are not in the list and must stay out of it, being the input.
void EliminaFileProgettoGrafNav(const QString& progetto) {
    const QFileInfo info(progetto);
    const QString radice = info.dir().filePath(info.completeBaseName());
    for (const char* estensione : {".CFG", ".FML", ".FSS", ".FWD", ".HIS", ".REV", ".RML", ".RSS",
                                   ".PPP", ".PPU", ".PPL", ".STA", ".NST"})
        QFile::remove(radice + QLatin1String(estensione));
}

QStringList RigheProgettoGrafNav(const DatiProgettoGrafNav& d, const QString& progetto) {
    // Strictly above: version 7.61 itself gets the shorter project, and so does a version that is
    // unknown or does not read as a number, since it counts as 0.
    const bool recente = d.Versione > 7.61;
    // Made once for both ELEV_MASK and the PPP mask, which therefore cannot differ; 10 is written
    // as "10.0".
    const QString maschera = Numero("%6.1f", d.MascheraElevazione);
    // The clock is read once, so the date and time lines agree even when midnight passes between
    // them.
    const QDateTime adesso = QDateTime::currentDateTime();
    QStringList r;
    // "+" binds tighter than "<<", so each "<<" adds one whole line however many pieces it is
    // built from. The version is written from its number, not its text: "8.10" becomes 8.1 and is
    // written "8.1". The project's own path keeps its blanks, unlike the master and rover paths.
    r << ";   PROJECT:    " + progetto
      << ";   DATE:       " + QLocale().toString(adesso.date(), QStringLiteral("MMMM dd/yy")) +
             " (date/time of processing)"
      << ";   TIME:       " + adesso.toString(QStringLiteral("hh:mm:ss"))
      << ";   CREATED BY: " + StatoCAD.IntestazioneProgramma << ";"
      << "VERSION  = " + QString::number(d.Versione, 'g', 15) << "PROCUSER = Unknown"
      << "; Master station # 1 information"
      << "MB_MASTER_INDEX = 0"
      << "MB_MASTER_NAME  = " + d.NomeMaster << "MB_MASTER_FILE  = " + SenzaSpazi(d.Master)
      << "MB_MASTER_POS   = " + Angolo(d.Latitudine) + ' ' + Angolo(d.Longitudine) + ' ' +
             Numero("%15.5f", d.Quota)
      << "MB_MASTER_ANT   = " + Numero("%6.3f", d.AntennaMaster) << "MB_MASTER_DISABLE = OFF"
      << "; Remote station information"
      << "REMOTE_FILE  = " + SenzaSpazi(d.Rover)
      << "REMOTE_ANT   = " + Numero("%6.3f", d.AntennaRover) << "; General settings"
      << (d.ProgrammaCompleto
              ? QStringLiteral("PROCESS_MODE = 103 108 113 126  ; Processing modes (GrafNav only)")
              : QStringLiteral(
                    "PROCESS_MODE = 104 108 112 126  ; Processing modes (GrafNav Lite only)"))
      << QString() << "DATUM = WGS84 AUTO         ;  Processing Datum"
      << "INPDATUM = ON WGS84 AUTO   ;  Input Datum (ON=Use processing datum)"
      << "ELEV_MASK   = " + maschera + "          ; Elevation mask (deg)";
    // Settings that are the same for every pair. The GRID line too is fixed: the export mode is
    // not part of the project data and does not change it.
    r << RigheFisse({
        "GRID        = UTM 10 0     ; Grid info",
        "CYCLE_TEST  = BOTH           ; Cycle slip test method",
        "STATIC_SLIP_TOL = 0.40      ; slip tolerance in static mode (cycles)",
        "USE_DOPPLER = OFF OFF        ; Use doppler meas. for phase, for code-only",
        "BASE_SAT    = 99             ; Base satellite (99-default)",
        "INTERVAL    = 1.00           ; Processing time interval (seconds)",
        "PROCESS_DIR = FORWARD        ; Process direction (FORWARD/REVERSE)",
        "BOTH_DIR = ON                ; True for processing both directions",
        "WRITE_BAD_EPOCHS = OFF       ; Save bad data to .fwd/rev file (ON/OFF)",
        "NOWRITE_HIGH = OFF 6 20.000  ; Don't write epoch with high statistics (q, stdev-m)",
        "OUTPUT_MODE = EXTENDED       ; Format for .fwd/rev file",
        "DETAILED_SUM = ON            ; Detailed Static/KAR Summary header",
        "WRITE_SLIP_MSG = OFF         ; Print cycle slips to message log",
        "SAVE_AMB = ON                ; Should ambiguities be saved",
        "; KAR settings--second values for dual frequency/widelane",
        "KAR_MIN_TIME = 8.00 1.00    ; Min. time for KAR, L1 and L2 (minutes)",
        "KAR_MIN_ADD = 1.50            ; minutes/10-km added to KAR_MIN_TIME",
        "KAR_MAX_TIME = 30         ; Time before Float KAR soln used (minutes)",
        "KAR_CUBE    = 1.00   4.00    ; KAR cube size (m)",
        "KAR_COV_L2  = ON 3.000 0.2     ; Use covariance for L2 KAR, StdDev factor, offset(m)",
        "KAR_MAX_DOP =   9.0      ; Cutoff DD_DOP value for KAR to work",
        "KAR_L2_NOISE = AUTO      ; L2 noise model: AUTO, IONO, HIGH MEDIUM or LOW",
        "KAR_IONO_DIST = 5.0000   ; Distance for choosing between HIGH and IONO noise (AUTO "
        "noise only) - km",
        "KAR_STATIC    = ON      ; Engage KAR while in static mode",
        "KAR_USE_FAR   = OFF      ; Allow KAR to go back in time past max. distances",
        "KAR_EPOCH_SIZE =   30.0   15.0 AUTO ; Computation interval for KAR",
        "KAR_EPOCH_FILTER =    5.0         ; KAR data storage interval",
        "KAR_DISTANCE = 7.500 30.000      ; KAR cutoff distance (km)",
        "KAR_EXACT_INTERVAL = OFF            ; ON if KAR to restrict data to KAR_EPOCH_FILTER",
        "ISSUE_KAR_DOP = OFF  25.0        ; Issue KAR when DOP drops below value",
        "ISSUE_KAR_TIME = OFF   15.000     ; Issue KAR when DOP drops below value",
        "KAR_DIST_WEIGHT = ON      ; ON if distance weighting to be used            ",
        "KAR_STRICT_TOL = OFF ON    ; RMS(ON/OFF), REL(ON/OFF) -- ON if stricter tolerances to "
        "be used",
        "KAR_FAST = OFF OFF            ; Fast KAR search, second param for 5 satellites",
        "KAR_REFINE = ON            ; Refine L1/L2 KAR search",
        "KAR_MB_NEAREST = OFF   ; ON if only nearest b/l to be searched (MB mode only)",
        "ISSUE_KAR_DIST = ON  5.0 60.0   ; Engage KAR if <dist1, reset if >dist2 (km)",
        ";Fixed static solution options",
        "FIX_CUBE = AUTOREDUCE 0.500 1.500 -1   ; Fixed solution search area options",
        "FIX_L2_NOISE = IONO -1        ; Fixed solution L2 noise model",
        "FIX_IONO_DIST = 5.000 -1    ; Distance for switching to Iono model for AUTO L2 noise",
        "FIX_REFINE  = OFF            ; Refine L1/L2 fixed solution",
        "FIX_STRICT  = OFF ON         ; Stricter RMS and reliability tolerances",
        "FIX_CORRECT_SLIP = ON        ; Correct integer cycle slips",
        "FIX_INTERVAL = 15.0        ; Fixed static interval (s)",
        "SPLIT_SS = OFF 120.0         ; Break static sessions if gap larger than value (s)",
        "FIX_AUTO = 180.0 40.000 600.0 15.000 OFF ; DFMinT(s), DFMaxD(km) SFMinT(s) SFMaxD(km) "
        "ON/OFF",
        "; use PCODE, L2 for amb. res., L2 for iono.(OFF/RELATIVE/FREE), correct C/A for iono.",
        "DUAL_FREQUENCY = OFF ON FREE OFF",
        "IONO_DIST   = 4.0            ; Engage Relative iono. after this dist. (km)",
        "L2_SLIP_TOL = 0.400          ; Small cycle slip tolerance on L2 (cycles)",
        "L2_LOCKTIME = OFF            ; ON if L2 locktime variable to be used",
        "USE_PCODE = OFF OFF          ; Use P1 and use P2 flags (ON/OFF)",
        "SF_IONO_MODE = OFF           ; ON if IONEX or ICD iono model to be used fo SF",
        "L2MAIN = OFF                  ; Enable L2 as primary frequency",
    });
    if (recente)
        r << RigheFisse({"CORR_L2C = OFF               ; ALL, OFF to correct for L2C",
                         "CORR_L2C_VALUE = FILE        ; FILE or correction value in L2 cycles"});
    r << QString();
    r << RigheFisse({
        "; Differential measurement standard deviation (weighting) settings",
        "STD_MODE    = ELEV           ; Measurement weighting mode (ELEV/CN0/STANDARD/ADAPTIVE)",
        "STD_CODE    = 10.0000        ; Code measurement standard deviation (m)",
        "STD_PHASE   = 0.0200   ON    ; Carrier meas SD (m) (ON/OFF refers to adjustment for L3)",
        "STD_DOPPLER = 1.0000   ON    ; Doppler meas stddev (m/s) (ON/OFF referes to "
        "auto-doppler setting)",
        "STD_REJECT  = LOOSECODE 3.7 3.0 3.0 7.0 4.5 ; LevelStr CodeRej PhaseRej DopplerRej "
        "CodeReset PhaseReset",
        "STD_SKIP    = 15.0  5  1     ; dMaxRejSec, nSkipCodeEpochs, nSkipPhaseEpochs",
        "STD_DIST    = LOW    1.00 7.50 ; Distance effects (OFF/HIGH/MEDIUM/LOW/MANUAL) ManHzPPM "
        "ManVtPPM",
    });
    // Kept out of the fixed blocks because it repeats the master's name; it takes the same field
    // as MB_MASTER_NAME, so the two lines refer to the same station.
    r << "STD_BL      = " + d.NomeMaster + " ON        ; BLName UseMain(ON/OFF)";
    r << RigheFisse({
        "STD_RELTOL  = 4.00           ; Reliability tolerance for rejecting outliers",
        ";Miscellaneous options",
        "WRITE_RESIDUALS = OFF        ; Create binary value file (.fbv,.rbv)",
        "LOCKTIME_CUTOFF = 4.0     ; Carrier Locktime cutoff (seconds)",
        "DYNAMICS = OFF HIGH           ; constraint on vehicle dynamics",
    });
    // Built apart from the fixed lines because its mask follows the pair's own elevation mask.
    if (recente) {
        r << "; Single poing/PPP settings"
          << "PPP_SP3_DATUM = WGS84 AUTOMATIC"
          << "PPP_ELEV_MASK = " + maschera;
        r << RigheFisse({
            "PPP_PROCDESC = PPP*(1)",
            "PPP_PROCESS_MODE = AUTO          ; PPP, SFCA, DFCA, AUTO processing modes",
            "PPP_USEP1OVERCA = ON             ; Use P1 instad of c/a (on/off)",
            "PPP_USESOLVEDCLOCK = ON          ; ON-use receiver time corrected by clock, off-use "
            "corr_time directly",
            "PPP_SEPARATECLKS = OFF           ; ON-use separate code and carrier clock (needed for "
            "some Trimble receivers), OFF-disables",
            "PPP_PRECISEONLY = ON             ; ON-only satellite with precise eph+clock to be "
            "used, OFF use all including broadcast",
            "PPP_PROCESS_DIR = FORWARD BOTH   ; Direction (FORWARD/REVERSE), Directions to process "
            "(SINGLE/BOTH)",
            "PPP_SLIP_TOL =    20.00    0.500 ; Coarse and fine carrier cycle slip tolerances "
            "(cycles)",
            "PPP_LOCKTIME = ON       OFF      ; Use L1 and L2 locktime counters to detecting slips",
            "PPP_USE_DOPPLER = OFF            ; ON if doppler to be used for velocity computation",
            "PPP_DYN_MODE = MEDIUM            ; Dynamics mode: AUTO, OFF, LOW, MEDIUM, HIGH",
            "PPP_OUTPUT = NORMAL   OFF        ; Output modes(first: Normal/extended, second: "
            "ON-output even if bad)",
            "PPP_TROPO = ON       5.0000e-010 ; Enable Tropo state (ON/OFF) and tropo state spe"
            "ctral density",
            "PPP_SAT_RESID = OFF              ; Output binary satellite residuals to .FBP/RBP "
            "(ON/OFF)",
            "; Single point/PPP measurement standard deviation (weighting) settings",
            "PPP_STD_MODE    = ELEV           ; Measurement weighting mode "
            "(ELEV/CN0/STANDARD/ADAPTIVE)",
            "PPP_STD_CODE    = 7.0000         ; Code measurement standard deviation (m)",
            "PPP_STD_PHASE   = 0.0200   ON    ; Carrier meas SD (m) (ON/OFF refers to adjustment "
            "for L3)",
            "PPP_STD_DOPPLER = 1.0000   ON    ; Doppler meas stddev (m/s) (ON/OFF referes to "
            "auto-doppler setting)",
            "PPP_STD_REJECT  = NORMAL 3.0 2.5 3.0 6.0 4.5 ; LevelStr CodeRej PhaseRej DopplerRej "
            "CodeReset PhaseReset",
            "PPP_STD_SKIP    = 15.0  5  1     ; dMaxRejSec, nSkipCodeEpochs, nSkipPhaseEpochs",
            "PPP_STD_RELTOL  = 4.00           ; Reliability tolerance for rejecting outliers",
        });
    }
    r << "; Combine settings (only used in API)" << QString();
    if (recente)
        r << "; Glonass Options"
          << "GLN_TOFF = ON 0.0000 1000.0000 0.000000"
          << "GLN_SOLVE_INT =  ON OFF OFF     ; GLN-Base, Use-GLN-in-KAR, Do-GPSONLY-if-kar-fails"
          << QString();
    r << "; List of static summaries" << QString() << "; The following are Additional (user) items"
      << QString() << "; End-of-file";
    return r;
}

QString ScriviProgettoGrafNav(const DatiProgettoGrafNav& dati) {
    const QString progetto = CartellaTemporanea() + GlobaliLavoro.NomeLavoro + ".CFG";
    // Must come before the writing, as the list includes ".CFG" itself. It also clears results of
    // an earlier run under the same job name, which would otherwise lie beside the new project as
    // if they belonged to it.
    EliminaFileProgettoGrafNav(progetto);
    QByteArray testo;
    // Every line, the last included, gets CR LF, and the text is in the system's local 8-bit
    // encoding.
    for (const QString& riga : RigheProgettoGrafNav(dati, progetto))
        testo += riga.toLocal8Bit() + "\r\n";
    FileSostitutivo file(progetto);
    QString errore;
    // The steps must run in this order, and "&&" stops at the first that fails, so `errore` is
    // shown as that step left it.
    if (!(file.Apri(errore) && file.Scrivi(testo, errore) && file.Conferma(errore))) {
        MostraMessaggio(Traduci("Elaborazione interrotta!\n\n") + errore, MB_OK | MB_ICONERROR);
        return {};
    }
    return progetto;
}

// The separator chooses the form, and the comma is tested first: a geocentric text with decimal
// commas would be taken as angles. The outputs may already be changed when the result is false, so
// use them only after true.
bool LeggiPosizioneBase(const QString& testo, double& latitudine, double& longitudine,
                        double& quota, QString* motivo) {
    if (testo.contains(u',')) {
        const QString lat = EstraiCampo(testo, 1, QStringLiteral(","));
        const QString lon = EstraiCampo(testo, 2, QStringLiteral(","));
        QString unita;
        const std::optional<double> fi = ConvertiTestoAngolo(lat, UnitaDaTesto, unita);
        const std::optional<double> lambda = ConvertiTestoAngolo(lon, UnitaDaTesto, unita);
        // With both angles unreadable the latitude is the one named. A bad height or an angle out
        // of range leaves `motivo` untouched, and the caller then shows the general message alone.
        if (motivo && (!fi || !lambda))
            *motivo = AngoloNonValido(fi ? lon : lat);
        if (!fi || !lambda || !TestoNumero(EstraiCampo(testo, 3, QStringLiteral(",")), quota))
            return false;
        latitudine = *fi * Gradi;
        longitudine = *lambda * Gradi;
        // Longitudes may be given either from -180 to 180 or from 0 to 360; the value is passed on
        // without being brought into one range.
        return std::abs(latitudine) <= 90 && std::abs(longitudine) <= 360;
    }
    if (!testo.contains(u';'))
        return false;
    Datum d;
    // The distance from the earth's centre tells real geocentric metres, about 6.37 million near
    // the ground, from other numbers typed with semicolons: "45.1;7.6;250" is only some 254 from
    // the origin and is refused, as is "0;0;0".
    if (!TestoNumero(EstraiCampo(testo, 1, QStringLiteral(";")), d.X) ||
        !TestoNumero(EstraiCampo(testo, 2, QStringLiteral(";")), d.Y) ||
        !TestoNumero(EstraiCampo(testo, 3, QStringLiteral(";")), d.Z) ||
        std::hypot(d.X, d.Y, d.Z) < 1e6)
        return false;
    d.Tipo = 100;
    d.Fuso = -1;
    d.ConvertiGeocentricheInGeografiche();
    // The conversion leaves the angles in radians in the datum; the height needs no factor.
    latitudine = d.Latitudine * Gradi;
    longitudine = d.Longitudine * Gradi;
    quota = d.Quota;
    return true;
}

bool ElaboraConGrafNav(const CoppiaGrafNav& c) {
    const QString profilo = QLatin1String(ProfiloEsportazione(c.Modo));
    Clessidra clessidra;
    AggiornaFinestraAttesa(AttesaApri, 0, {});
    AggiornaFinestraAttesa(AttesaMassimo, 100, {});
    AggiornaFinestraAttesa(AttesaTitolo, 0,
                           c.Titolo.isEmpty() ? Traduci("Elaborazione file di GPS") : c.Titolo);
    // Every way out after this point has to call it, or the wait window stays on the screen. It
    // comes before the messages shown here, so that they do not appear under the wait cursor.
    const auto chiudi = [] {
        AggiornaFinestraAttesa(AttesaChiudi, 0, {});
        UI().CursoreAttesa(false);
    };
    const ProgrammaGrafNav programma = CercaProgrammaGrafNav();
    VersioneGrafNav versione;
    // The result is not needed: without VERINFO.DAT the version stays empty, its number is 0 and
    // the project takes the shorter form.
    LeggiVersioneGrafNav(versione);
    const QString filePrf = profilo + ".PRF";
    // Also the stop for a program not found: its folder is then empty and the search gives
    // nothing. Past this point the folder is known to hold the program.
    if (FileInCartellaSenzaMaiuscole(programma.Cartella, filePrf).isEmpty()) {
        chiudi();
        MostraMessaggio(
            Traduci("Elaborazione interrotta!\n\n Per caricare questo tipo di dati "
                    "bisogna installare il profilo PRF adatto.\n") +
                TraduciFormato("File %s non trovato in %s", {filePrf, programma.Cartella}),
            MB_OK | MB_ICONERROR);
        return false;
    }
    // The profile's contents are not read and do not enter the project; the check decides only
    // whether to warn. A blank choice makes the name ".DEFOPT".
    const QString fileDefopt = c.Profilo.trimmed() + ".DEFOPT";
    if (FileInCartellaSenzaMaiuscole(programma.Cartella, fileDefopt).isEmpty()) {
        // Only the cursor is put back, not the window, because the work goes on after the message;
        // it is turned on again below.
        UI().CursoreAttesa(false);
        MostraMessaggio(
            Traduci("Elaborazione prosegue con i parametri di default.\n\nPer caricare "
                    "questo tipo di dati bisogna installare il profilo DEFOPT "
                    "adatto.\n") +
                TraduciFormato("File %s non trovato in %s", {fileDefopt, programma.Cartella}),
            MB_OK | MB_ICONWARNING);
        UI().CursoreAttesa(true);
    }
    // "||" leaves the rover unchecked when the base fails, so the user gets one message and not
    // two.
    if (ConvertiRegistrazioneGpb(programma.Cartella, c.Base, false) != 0 ||
        ConvertiRegistrazioneGpb(programma.Cartella, c.Rover, false) != 0) {
        chiudi();
        return false;
    }
    AggiornaFinestraAttesa(AttesaProgresso, 30, {});
    DatiProgettoGrafNav d;
    d.Master = c.Base;
    d.Rover = c.Rover;
    const QString posizione = c.PosizioneBase.trimmed();
    // Any text without a comma or semicolon, not just "AUTO" or a blank, leads to the mean of the
    // base's recording.
    if (posizione.contains(u',') || posizione.contains(u';')) {
        QString motivo;
        if (!LeggiPosizioneBase(posizione, d.Latitudine, d.Longitudine, d.Quota, &motivo)) {
            chiudi();
            MostraMessaggio(TraduciFormato("Posizione della base non valida: %s", {posizione}) +
                                (motivo.isEmpty() ? QString() : '\n' + motivo),
                            MB_OK | MB_ICONERROR);
            return false;
        }
    } else {
        MediaGpb media;
        // A failure has already been told by the mean itself, so nothing is added here.
        if (!CalcolaPosizioneMediaGpb(c.Base, media)) {
            chiudi();
            return false;
        }
        d.Latitudine = media.Latitudine;
        d.Longitudine = media.Longitudine;
        d.Quota = media.Quota;
    }
    AggiornaFinestraAttesa(AttesaProgresso, 40, {});
    // A blank or "AUTO" station takes the recording's name: "PILA01.GPB" gives "PILA01".
    d.NomeMaster = c.StazioneBase.trimmed();
    if (d.NomeMaster.isEmpty() ||
        d.NomeMaster.compare(QLatin1String("AUTO"), Qt::CaseInsensitive) == 0)
        d.NomeMaster = QFileInfo(c.Base).completeBaseName();
    // Results are ignored on purpose of the default: a blank antenna height or mask becomes 0 and
    // the pair goes on.
    TestoNumero(c.AntennaBase, d.AntennaMaster);
    TestoNumero(c.AntennaRover, d.AntennaRover);
    TestoNumero(c.MascheraElevazione, d.MascheraElevazione);
    d.ProgrammaCompleto = !programma.Lite();
    d.Versione = versione.Numero();
    const QString progetto = ScriviProgettoGrafNav(d);
    chiudi();
    // ScriviProgettoGrafNav has already told why it could not write.
    if (progetto.isEmpty())
        return false;
    MostraMessaggio(
        TraduciFormato("Elaborazione interrotta!\n\nIl programma di post-processing non "
                       "è disponibile su questo sistema.\nProgetto preparato: %s",
                       {progetto}),
        MB_OK | MB_ICONWARNING);
    // True says that the project exists, not that the pair was processed, although the message
    // speaks of an interrupted run.
    return true;
}
