// The processing run of the system's own GNSS path: settings files, the two outside programs,
// the rewrite of the post-processor's solution and the navigation files shared by base and
// rover.
#include "gnss/NBDatumGlobali.h"
#include "gnss/NBImpElabGrafNav.h"
#include "gnss/NBImpElabNBPP.h"

#include "foundation/CADGlobali.h"
#include "foundation/FinestraAttesa.h"
#include "foundation/stringhe.h"
#include "platform/Codifica.h"
#include "platform/DecodificaSZDD.h"
#include "platform/FileIni.h"
#include "platform/ImpostazioniIni.h"
#include "platform/Interfaccia.h"
#include "platform/Percorsi.h"
#include "platform/SostituzioneFile.h"
#include "platform/Traduzione.h"
#include "survey/jobs/FunzioniDBase.h"
#include "survey/jobs/VELFunzioni.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <numbers>

namespace {

// Key in the [Programmi] section naming the program to run; the default covers a missing key,
// while a key present but left blank is handled in ProgrammaConvertitoreGNSS, so other code should
// ask that function and not this constant.
constexpr Impostazione<QString> ConvertitoreGNSS{FileImpostazioniRilievo, "Programmi",
                                                 "ConvertitoreGNSS", "convbin"};
constexpr Impostazione<QString> ElaboratoreGNSS{FileImpostazioniRilievo, "Programmi",
                                                "ElaboratoreGNSS", "rnx2rtkp"};

// The settings files written below, the converter's (NBRAW2RNX.INI) and the
// post-processor's (".SET"), read back through these: each processing names its file.
constexpr Impostazione<int> FormatoRegistrazione{FileDatoAllaChiamata, "SET", "format", 6};
// Empty default: the converter takes its input from this key after ScriviImpostazioniConversione
// has written it, so the key name here and the one in the written lines must stay the same.
constexpr Impostazione<QString> FileRegistrazione{FileDatoAllaChiamata, "SET", "infile", ""};
// The three outputs asked of the converter, in the order observations, GPS navigation, GLONASS
// navigation. The order is the one of `nomi` in ScriviImpostazioniConversione, and
// ConvertiRegistrazioneInRinex maps them by index to the switches -o, -n and -g.
constexpr Impostazione<QString> FileConvertiti[] = {{FileDatoAllaChiamata, "SET", "outfile1", ""},
                                                    {FileDatoAllaChiamata, "SET", "outfile2", ""},
                                                    {FileDatoAllaChiamata, "SET", "outfile3", ""}};
constexpr Impostazione<QString> FileRover{FileDatoAllaChiamata, "SET", "inputfile1", ""};
constexpr Impostazione<QString> FileBase{FileDatoAllaChiamata, "SET", "inputfile2", ""};
constexpr Impostazione<QString> FileSoluzione{FileDatoAllaChiamata, "SET", "outputfile", ""};
// Position mode with the post-processor's own numbering, passed on as it is: 0 is single point,
// and then no base observations are given to the program; 3 is static.
constexpr Impostazione<int> ModoPosizione{FileDatoAllaChiamata, "OPT", "posmode", 2};
constexpr Impostazione<double> AngoloMinimo{FileDatoAllaChiamata, "OPT", "elmask", 10};
// Counted from 0 in the file but from 1 on the command line: a stored 0 becomes "-f 1", a stored 1
// becomes "-f 2".
constexpr Impostazione<int> Frequenze{FileDatoAllaChiamata, "OPT", "freq", 0};
// The value 2 means that refpos1 to refpos3 hold a geocentric reference position. With another
// value those keys are neither passed to the post-processor nor used to shift the solution.
constexpr Impostazione<int> TipoRiferimento{FileDatoAllaChiamata, "OPT", "refpostype", 3};
// Passed on as written, and read as numbers for the solution's shift.
constexpr Impostazione<QString> Riferimento[] = {{FileDatoAllaChiamata, "OPT", "refpos1", ""},
                                                 {FileDatoAllaChiamata, "OPT", "refpos2", ""},
                                                 {FileDatoAllaChiamata, "OPT", "refpos3", ""}};
// Sum of the constellation bits RTKLIB uses: 1 GPS, 2 SBAS, 4 GLONASS, so 7 asks for all three and
// 3 leaves GLONASS out. The same key is read from both the converter's and the post-processor's
// settings file.
constexpr Impostazione<int> Costellazioni{FileDatoAllaChiamata, "OPT", "navsys", 7};
constexpr Impostazione<int> Ionosfera{FileDatoAllaChiamata, "OPT", "ionoopt", 1};
constexpr Impostazione<int> Troposfera{FileDatoAllaChiamata, "OPT", "tropopt", 1};
constexpr Impostazione<int> Ambiguita{FileDatoAllaChiamata, "OPT", "ambres", 3};
constexpr Impostazione<int> AmbiguitaGlonass{FileDatoAllaChiamata, "OPT", "gloambres", 1};
constexpr Impostazione<QString> SogliaAmbiguita{FileDatoAllaChiamata, "OPT", "validthresar", "2"};
// Any value other than 0 selects heights above the geoid ("geodetic"), 0 the ellipsoidal ones.
constexpr Impostazione<int> QuoteGeodetiche{FileDatoAllaChiamata, "OPT", "outputheight", 0};
constexpr Impostazione<double> SegnaleMinimo{FileDatoAllaChiamata, "OPT", "snrmask", 0};
// Compared with 2 when the solution is rewritten: with a reference position at hand, 2 turns the
// coordinates into differences from it.
constexpr Impostazione<int> FormatoSoluzione{FileDatoAllaChiamata, "OPT", "solformat", 1};

// The files this processing wrote, deleted by the clean-up when the user asks for it.
QStringList FileScritti;

// Call this after a file has really been created, never for one found already there, since
// everything listed may be deleted by PulisciFileElaborazione. A file written twice in one
// processing is listed once.
void Registra(const QString& file) {
    if (!FileScritti.contains(file))
        FileScritti << file;
}

QString CartellaProgramma() {
    return AggiungiBarraFinale(StatoCAD.CartellaProgramma);
}

QString CartellaTemporanea() {
    return AggiungiBarraFinale(CartellaTemporaneaTabelle());
}

// The program to start: a path as it stands, a bare name looked up on PATH; empty when not
// found.
QString TrovaProgramma(const QString& programma) {
    // A name with a slash is never looked up on PATH, so a wrong path gives an empty result
    // instead of silently starting another program with the same name.
    if (programma.contains('/'))
        return QFileInfo(programma).isExecutable() ? programma : QString();
    return QStandardPaths::findExecutable(programma);
}

bool ControllaProgramma(const QString& programma, const char* chiave, const char* modulo,
                        AvvisiCalcolo& avvisi) {
    // The message carries both the program and the key to set in ZOV.ini, so `chiave` must be the
    // key name used in the constants above.
    if (!TrovaProgramma(programma).isEmpty())
        return true;
    avvisi.push_back({Traduci(modulo) + TraduciFormato("Programma %s non trovato: installare "
                                                       "rtklib o indicarlo in ZOV.ini "
                                                       "[Programmi] %s",
                                                       {programma, chiave}),
                      MB_OK | MB_ICONERROR});
    return false;
}

constexpr const char* ModuloConversione = "Impossibile richiamare il modulo di conversione dati!\n";
constexpr const char* ModuloElaborazione =
    "Impossibile richiamare il modulo di elaborazione dati!\n";

// How a run of `programma` failed; nothing for a run the user stopped.
void SpiegaEsito(EsitoProgramma esito, const QString& programma, const char* chiave,
                 const char* modulo, AvvisiCalcolo& avvisi) {
    // Going through ControllaProgramma again gives the message with the installation hint for a
    // program that can't be found. The outcomes Concluso and Interrotto fall through both tests
    // and add nothing to the list.
    if (esito == EsitoProgramma::NonAvviato)
        ControllaProgramma(programma, chiave, modulo, avvisi);
    else if (esito == EsitoProgramma::Fallito)
        avvisi.push_back({TraduciFormato("Il programma %s è terminato con un errore.", {programma}),
                          MB_OK | MB_ICONERROR});
}

// A settings file: lines of Windows-1252 text ended by CR LF, replacing the old one whole.
bool ScriviRighe(const QString& percorso, const QStringList& righe, AvvisiCalcolo& avvisi) {
    // The whole text is built in memory first, so the replacement file receives it in a single
    // write.
    QByteArray dati;
    for (const QString& riga : righe)
        dati += AWindows1252(riga) + "\r\n";
    QString errore;
    FileSostitutivo file(percorso);
    // The three steps stop at the first that fails, and `errore` then holds the reason shown in
    // brackets after the file name.
    if (!file.Apri(errore) || !file.Scrivi(dati, errore) || !file.Conferma(errore)) {
        avvisi.push_back(
            {TraduciFormato("Impossibile scrivere il file %s", {percorso}) + "\n(" + errore + ")",
             MB_OK | MB_ICONERROR});
        return false;
    }
    // Registered once the replacement has succeeded, so a failed write doesn't put a previous file
    // of the same name on the list of those to delete.
    Registra(percorso);
    return true;
}

// QString::asprintf formats with a decimal point whatever the user's locale, as the settings files
// and command lines need. The trim removes the padding of formats with a width: 10 with "%7.2f"
// gives "  10.00" and then "10.00".
QString Reale(const char* formato, double valore) {
    return QString::asprintf(formato, valore).trimmed();
}

// Replaces the last suffix alone: "dir/A.raw.obs" with ".Nav" gives "dir/A.raw.Nav". This matches
// the names the converter's outputs get, which keep the recording's own suffix. An empty path
// yields a name made of the extension alone, so callers test for it.
QString ConEstensione(const QString& percorso, const QString& estensione) {
    const QFileInfo info(percorso);
    return info.path() + "/" + info.completeBaseName() + estensione;
}

// A missing ".Nav" (".GNav") beside an observation file is copied from its ".NavX"
// (".GNavX"); false when it stays missing.
bool PreparaNavigazione(const QString& osservazioni, const QString& estensione) {
    // A navigation file already in place wins over the spare copy and isn't registered, because
    // this processing didn't write it and the clean-up must leave it alone.
    const QString navigazione = RisolviPercorso(ConEstensione(osservazioni, estensione));
    if (QFileInfo::exists(navigazione))
        return true;
    const QString riserva = RisolviPercorso(ConEstensione(osservazioni, estensione + "X"));
    if (!QFileInfo::exists(riserva) || !CopiaFileLZ(riserva, navigazione))
        return false;
    Registra(navigazione);
    return true;
}

// Checks an observation file and its navigation files: 2 when it is missing, 1 when its GPS
// navigation is, else 0.
int ControllaOsservazioni(const QString& osservazioni, const char* mancante,
                          const char* senzaNavigazione, AvvisiCalcolo& avvisi) {
    // Without observations there is nothing to compute, so this stops before touching the
    // navigation files; callers treat 2 as the end of the work and 1 as a warning to carry on
    // with.
    if (osservazioni.isEmpty() || !QFileInfo::exists(RisolviPercorso(osservazioni))) {
        avvisi.push_back({TraduciFormato(mancante, {osservazioni})});
        return 2;
    }
    int esito = 0;
    if (!PreparaNavigazione(osservazioni, ".Nav")) {
        avvisi.push_back({TraduciFormato(senzaNavigazione, {ConEstensione(osservazioni, ".Nav")})});
        esito = 1;
    }
    // The result is ignored on purpose of the return value: a missing GLONASS navigation file
    // gives neither a warning nor a different outcome.
    PreparaNavigazione(osservazioni, ".GNav");
    return esito;
}

// The work `lavoro` does, given a list of what to tell, then that list told: the entry points
// the other GNSS units and the import call keep telling the user, the work only returns it.
template <typename Lavoro> auto Mostrando(Lavoro lavoro) {
    // The list is shown after the work has returned, whatever its outcome, so warnings of a run
    // that went well reach the user too. The return type follows that of `lavoro`, which lets the
    // same wrapper serve bool and int functions.
    AvvisiCalcolo avvisi;
    const auto esito = lavoro(avvisi);
    MostraAvvisiCalcolo(avvisi);
    return esito;
}

// QFileInfo gives size 0 for a file that doesn't exist, so this answers false for a missing file
// as well as for an empty one.
bool NonVuoto(const QString& percorso) {
    return QFileInfo(percorso).size() > 0;
}

// ---- Rewrite of the solution ----------------------------------------------------------------

// The fields of a line (at most 24 are kept), views into it.
struct CampiRiga {
    // The views point into the text passed to Campi, which must outlive them; nothing is copied.
    // Fields past Quanti are empty views.
    std::array<QByteArrayView, 24> Campo;
    qsizetype Quanti = 0;
    // No check against Quanti: callers test size() first, as NumeriCampi and RigheDop do, before
    // they use a fixed position.
    QByteArrayView operator[](qsizetype i) const { return Campo[static_cast<std::size_t>(i)]; }
    qsizetype size() const { return Quanti; }
};

// Fields split at `separatore`; blank-separated fields may be any run of blanks and tabs.
CampiRiga Campi(QByteArrayView riga, char separatore) {
    CampiRiga campi;
    qsizetype inizio = 0;
    // The loop runs one step past the last character so that the end of the line closes the last
    // field. Once 24 fields are stored the rest of the line is dropped, which keeps the array
    // index in range.
    for (qsizetype i = 0; i <= riga.size() && campi.Quanti < 24; ++i) {
        if (i == riga.size() || riga[i] == separatore ||
            (separatore == ' ' && (riga[i] == '\t' || riga[i] == '\r'))) {
            // With a blank separator empty fields are skipped, so "a  b" gives two. With any other
            // separator they are kept, so "a,,b" gives three and the later columns don't move:
            // positions such as the tenth of a "$SAT" line stay right even when a column is empty.
            if (i > inizio || separatore != ' ')
                campi.Campo[static_cast<std::size_t>(campi.Quanti++)] =
                    riga.sliced(inizio, i - inizio);
            inizio = i + 1;
        }
    }
    return campi;
}

// The numbers of fields `primo` (counted from 0) on.
template <std::size_t N>
bool NumeriCampi(const CampiRiga& campi, qsizetype primo, double (&valori)[N]) {
    // The number of values comes from the size of the array passed, so its declaration decides how
    // many columns a line must have: `double n[13]` from field 0 refuses a line with twelve.
    if (campi.size() < primo + static_cast<qsizetype>(N))
        return false;
    for (std::size_t i = 0; i < N; ++i) {
        const QByteArrayView campo = campi[primo + static_cast<qsizetype>(i)];
        // std::from_chars ignores the locale and reads a decimal point, as the programs write it.
        const auto [fine, errore] =
            std::from_chars(campo.data(), campo.data() + campo.size(), valori[i]);
        // The whole field must be used up, so "12a" is refused, and the test for finite values is
        // needed because from_chars accepts "nan" and "inf". On false the array may be partly
        // filled and must not be used.
        if (errore != std::errc() || fine != campo.data() + campo.size() ||
            !std::isfinite(valori[i]))
            return false;
    }
    return true;
}

// Calls `riga` with each line of `dati`, trimmed.
template <class F> void PerOgniRiga(QByteArrayView dati, F riga) {
    while (!dati.isEmpty()) {
        // A last line without a newline is still delivered: `fine` becomes the size, and the
        // std::min below keeps the next slice from starting past the end. Blank lines are passed
        // on too, as empty views.
        qsizetype fine = dati.indexOf('\n');
        if (fine < 0)
            fine = dati.size();
        // Trimming also removes the CR of a CR LF ending, so comparisons with the last field of a
        // line work for either kind of file.
        riga(dati.first(fine).trimmed());
        dati = dati.sliced(std::min(fine + 1, dati.size()));
    }
}

// The East, North and Up axes at a geocentric position, rows of the rotation.
void AssiLocali(double x, double y, double z, double (&r)[3][3]) {
    // Datum does the conversion from X, Y, Z; the latitude and longitude it leaves are in radians,
    // since they go straight into the sines and cosines.
    Datum d;
    d.Tipo = 100;
    d.X = x;
    d.Y = y;
    d.Z = z;
    d.ConvertiGeocentricheInGeografiche();
    const double sf = std::sin(d.Latitudine), cf = std::cos(d.Latitudine);
    const double sl = std::sin(d.Longitudine), cl = std::cos(d.Longitudine);
    // Check at latitude 0 and longitude 0: East is (0, 1, 0), North (0, 0, 1) and Up (1, 0, 0).
    // Row order matters, as DeviazioniLocali returns its results in the order of these rows.
    const double assi[3][3] = {{-sl, cl, 0}, {-sf * cl, -sf * sl, cf}, {cf * cl, cf * sl, sf}};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            r[i][j] = assi[i][j];
}

// The post-processor gives the covariance as the roots of its terms, each with the term's sign.
double Termine(double radice) {
    // Squares the value while keeping its sign: -0.02 gives -0.0004, where a plain square would
    // turn a negative covariance into a positive one.
    return radice * std::abs(radice);
}

// The East, North and Up standard deviations of a geocentric covariance.
void DeviazioniLocali(double x, double y, double z, const double (&sd)[6], double (&enu)[3]) {
    // `sd` follows the columns of the solution, xx, yy, zz, xy, yz, zx, so the xz element is sd[5]
    // and the yz one sd[4]. The matrix is filled symmetrically from these six.
    const double q[3][3] = {{Termine(sd[0]), Termine(sd[3]), Termine(sd[5])},
                            {Termine(sd[3]), Termine(sd[1]), Termine(sd[4])},
                            {Termine(sd[5]), Termine(sd[4]), Termine(sd[2])}};
    double r[3][3];
    AssiLocali(x, y, z, r);
    for (int k = 0; k < 3; ++k) {
        double varianza = 0;
        // Row k of the axes times the covariance times the same row: the k-th diagonal term of R Q
        // Rᵀ. The terms between different local axes aren't needed, so they aren't computed.
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                varianza += r[k][i] * q[i][j] * r[k][j];
        // The terms come from rounded figures, and the rotated variance can end up slightly below
        // zero; the limit at 0 avoids a NaN in the solution file.
        enu[k] = std::sqrt(std::max(varianza, 0.0));
    }
}

// Inverse of a symmetric 4x4 matrix by Gauss-Jordan; false when it is singular.
bool Inverti4(double (&a)[4][4], double (&inv)[4][4]) {
    // `inv` starts as the identity and undergoes each row operation done on `a`; when `a` has
    // become the identity, `inv` is the inverse. The contents of `a` are destroyed, so the caller
    // must not reuse its matrix.
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            inv[i][j] = i == j ? 1 : 0;
    for (int c = 0; c < 4; ++c) {
        // The row with the largest value in the column becomes the pivot, which avoids dividing by
        // a zero or tiny diagonal element while a better row exists below.
        int perno = c;
        for (int r = c + 1; r < 4; ++r)
            if (std::abs(a[r][c]) > std::abs(a[perno][c]))
                perno = r;
        // An absolute limit suits the matrix built in RigaDop, whose rows add up products of
        // numbers no larger than 1. Satellites whose directions don't separate the four unknowns
        // end here.
        if (std::abs(a[perno][c]) < 1e-12)
            return false;
        std::swap(a[c], a[perno]);
        std::swap(inv[c], inv[perno]);
        // Copied before the loop, because the division at j == c overwrites a[c][c] with 1 and the
        // remaining columns would then be divided by the wrong number.
        const double d = a[c][c];
        for (int j = 0; j < 4; ++j) {
            a[c][j] /= d;
            inv[c][j] /= d;
        }
        for (int r = 0; r < 4; ++r) {
            if (r == c)
                continue;
            // Copied for the same reason as the pivot: the subtraction at j == c clears a[r][c],
            // and the columns after it still need the factor.
            const double f = a[r][c];
            for (int j = 0; j < 4; ++j) {
                a[r][j] -= f * a[c][j];
                inv[r][j] -= f * inv[c][j];
            }
        }
    }
    return true;
}

// One satellite as seen from the receiver at an epoch. The name is a view into the status text, so
// these entries must not outlive it.
struct Direzione {
    QByteArrayView Satellite;
    double Azimut, Elevazione; // degrees
};

QByteArray Numero(double valore, int decimali) {
    return QByteArray::number(valore, 'f', decimali);
}

// "$DOP,week,time,ns,GDOP,PDOP,HDOP,VDOP" of the satellites seen at one epoch; empty with
// fewer than four or a singular geometry.
QByteArray RigaDop(QByteArrayView settimana, QByteArrayView tempo,
                   const std::vector<Direzione>& satelliti) {
    // Four unknowns, the three position components and the receiver clock, need at least four
    // satellites.
    if (satelliti.size() < 4)
        return {};
    // Sum over the satellites of each direction row times itself, the normal matrix of the
    // position fix with equal weights. The diagonal of its inverse holds the cofactors of East,
    // North, Up and clock, in that order.
    double n[4][4] = {};
    for (const Direzione& d : satelliti) {
        const double az = d.Azimut * std::numbers::pi / 180,
                     el = d.Elevazione * std::numbers::pi / 180;
        // Azimuth is counted from North towards East, hence the sine for the East component and
        // the cosine for North; the final 1 is the clock's column.
        const double g[4] = {std::cos(el) * std::sin(az), std::cos(el) * std::cos(az), std::sin(el),
                             1};
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j)
                n[i][j] += g[i] * g[j];
    }
    double q[4][4];
    if (!Inverti4(n, q))
        return {};
    QByteArray riga = "$DOP,";
    riga += settimana;
    riga += ',';
    riga += tempo;
    riga += ',' + QByteArray::number(satelliti.size());
    // Example: one satellite at the zenith and three on the horizon at azimuths 0, 120 and 240
    // give the diagonal 2/3, 2/3, 4/3, 1/3. GDOP is then the root of 3, 1.732051, PDOP 1.632993,
    // HDOP 1.154701 and VDOP 1.154701.
    for (const double dop : {q[0][0] + q[1][1] + q[2][2] + q[3][3], q[0][0] + q[1][1] + q[2][2],
                             q[0][0] + q[1][1], q[2][2]})
        riga += ',' + Numero(std::sqrt(dop), 6);
    return riga;
}

// The "$DOP" lines of the "$SAT" lines of a status file, one per epoch; a satellite listed on
// several frequencies counts once.
QByteArray RigheDop(const QByteArray& stato) {
    QByteArray uscita;
    // Both start empty, so the first accepted satellite always looks like a new epoch; the closing
    // it triggers finds no satellites and writes nothing.
    QByteArrayView settimana, tempo;
    std::vector<Direzione> satelliti;
    // Ends the current epoch. The list is emptied even when no line came out, otherwise satellites
    // of an epoch with poor geometry would be counted in the next one.
    const auto chiudi = [&] {
        const QByteArray riga = RigaDop(settimana, tempo, satelliti);
        if (!riga.isEmpty())
            uscita += riga + "\r\n";
        satelliti.clear();
    };
    PerOgniRiga(stato, [&](QByteArrayView riga) {
        if (!riga.startsWith("$SAT,"))
            return;
        const CampiRiga campi = Campi(riga, ',');
        // $SAT,week,tow,sat,frq,az,el,resp,resc,vsat,...
        double tempoEpoca[2], numeri[2];
        // Ten columns are required because the tenth, the flag of a valid satellite, is read here;
        // rows with another flag are left out of the geometry. Week and time are parsed merely to
        // refuse broken lines, and are then compared and written as text.
        if (campi.size() < 10 || !NumeriCampi(campi, 1, tempoEpoca) ||
            !NumeriCampi(campi, 5, numeri) || campi[9] != "1")
            return;
        // Comparing the text as written avoids any rounding of the time. It relies on the rows of
        // an epoch standing together: an epoch coming back later in the file would get a second
        // line.
        if (campi[1] != settimana || campi[2] != tempo) {
            chiudi();
            settimana = campi[1];
            tempo = campi[2];
        }
        // The first valid row of a satellite supplies its direction. Counting it again for a
        // second frequency would add its row twice to the normal matrix and make the DOP look
        // better than the geometry is.
        if (std::none_of(satelliti.begin(), satelliti.end(),
                         [&](const Direzione& d) { return d.Satellite == campi[3]; }))
            satelliti.push_back({campi[3], numeri[0], numeri[1]});
    });
    // No further row announces a new epoch at the end of the file, so the last one has to be
    // closed here.
    chiudi();
    return uscita;
}

// The settings file read back into the post-processor's options.
QStringList OpzioniElaboratore(const AccessoIni& set, const QString& configurazione,
                               const QString& uscita) {
    // "-e" asks for geocentric coordinates and "-y 2" for the status file with the "$SAT" rows.
    // RiscriviSoluzioneElaborazione depends on both: it reads columns 2 to 4 as X, Y, Z and
    // derives the DOP values from that status file.
    QStringList argomenti{"-k", configurazione, "-o", uscita, "-e", "-y", "2"};
    argomenti << "-p" << QString::number(set.Leggi(ModoPosizione));
    argomenti << "-m" << Reale("%.2f", set.Leggi(AngoloMinimo));
    argomenti << "-f" << QString::number(set.Leggi(Frequenze) + 1);
    // The three coordinates are passed as the text found in the settings file, without going
    // through a number, so no digit is lost.
    if (set.Leggi(TipoRiferimento) == 2)
        argomenti << "-r" << set.Leggi(Riferimento[0]) << set.Leggi(Riferimento[1])
                  << set.Leggi(Riferimento[2]);
    const QString rover = set.Leggi(FileRover);
    const QString base = set.Leggi(FileBase);
    // Order matters: the post-processor takes the first observation file as the rover and the
    // second as the base, so the rover must come before the base and the navigation files after
    // both.
    argomenti << rover;
    // In single-point mode a base named in the settings is left out, since there is no baseline to
    // compute.
    if (set.Leggi(ModoPosizione) != 0 && !base.isEmpty())
        argomenti << base;
    // Navigation files of rover and base are both offered where they exist. The `contains` test
    // stops one file from being passed twice, as happens when the two stations share the same
    // observation name.
    for (const QString& osservazioni : {rover, base})
        for (const char* estensione : {".Nav", ".GNav"}) {
            const QString nav = RisolviPercorso(ConEstensione(osservazioni, estensione));
            if (!osservazioni.isEmpty() && QFileInfo::exists(nav) && !argomenti.contains(nav))
                argomenti << nav;
        }
    return argomenti;
}

// The options the command line has no switch for, in the post-processor's own file.
QStringList ConfigurazioneElaboratore(const AccessoIni& set) {
    // "out-timeform =tow" makes the solution begin with the week and the seconds of the week as
    // plain numbers. With calendar dates NumeriCampi would refuse every solution line in
    // RiscriviSoluzioneElaborazione.
    QStringList righe{
        "pos1-navsys       =" + QString::number(set.Leggi(Costellazioni)),
        "pos1-ionoopt      =" + QString::number(set.Leggi(Ionosfera)),
        "pos1-tropopt      =" + QString::number(set.Leggi(Troposfera)),
        "pos2-armode       =" + QString::number(set.Leggi(Ambiguita)),
        "pos2-gloarmode    =" + QString::number(set.Leggi(AmbiguitaGlonass)),
        "pos2-arthres      =" + set.Leggi(SogliaAmbiguita),
        "out-timeform      =tow",
        "out-height        =" + QString(set.Leggi(QuoteGeodetiche) ? "geodetic" : "ellipsoidal"),
    };
    // 0 means no mask, and the lines are then left out so that the program's own default holds.
    const double snr = set.Leggi(SegnaleMinimo);
    if (snr > 0) {
        // RTKLIB expects nine thresholds, one for each elevation step; the same value is repeated
        // for all, without decimals: 35 gives "35,35,35,35,35,35,35,35,35".
        const QString valori = QStringList(9, Reale("%.0f", snr)).join(',');
        righe << "pos1-snrmask_r    =on"
              << "pos1-snrmask_b    =on"
              << "pos1-snrmask_L1   =" + valori << "pos1-snrmask_L2   =" + valori;
    }
    return righe;
}

// An average of numbers as first value plus the mean of the differences from it.
struct Media {
    // Adding up small differences keeps the digits that a sum of many geocentric coordinates of
    // millions of metres would lose. Example: 4500000.10, 4500000.30 and 4500000.20 give a first
    // value of 4500000.10 and differences of 0.30, so the mean is 4500000.10 + 0.30 / 3 =
    // 4500000.20.
    double Primo = 0, Differenze = 0;
    int Quanti = 0;
    void Aggiungi(double v) {
        if (Quanti++ == 0)
            Primo = v;
        else
            Differenze += v - Primo;
    }
    // 0 for an empty average is no usable position, so callers look at Quanti first.
    double Valore() const { return Quanti ? Primo + Differenze / Quanti : 0; }
};

// The usable fixes a raw recording holds, averaged; only those away from 0, 0 count.
bool MediaFixRegistrazione(const QString& registrazione, int tipo, PosizioneMedia& media) {
    MediaPosizioni posizioni;
    const int scartati =
        PosizioniRegistrazione(registrazione, tipo, [&](const std::array<double, 3>& p) {
            // One coordinate away from zero is enough: a fix at 0.5, 10 counts, one at 0.5, 0.5 is
            // dropped as an unset position.
            if (std::abs(p[0]) > 1 || std::abs(p[1]) > 1)
                posizioni.Aggiungi(p[0], p[1], p[2]);
        });
    if (posizioni.Quante() == 0)
        return false;
    const auto [latitudine, longitudine, quota] = posizioni.Valore();
    // The fourth value is the number of fixes that PosizioniRegistrazione itself reports as
    // discarded; those dropped by the test above aren't in it.
    media = {latitudine, longitudine, quota, scartati};
    return true;
}

} // namespace

QString ProgrammaConvertitoreGNSS() {
    // A key left blank or holding just spaces falls back to the usual name, which is then searched
    // on PATH.
    const QString p = ConvertitoreGNSS.Valore().trimmed();
    return p.isEmpty() ? QStringLiteral("convbin") : p;
}

QString ProgrammaElaboratoreGNSS() {
    const QString p = ElaboratoreGNSS.Valore().trimmed();
    return p.isEmpty() ? QStringLiteral("rnx2rtkp") : p;
}

bool PreparaModuliElaborazione() {
    // Starts a new processing with an empty list, so files of an earlier run can't be deleted by
    // the next clean-up. Call this before the first conversion, since a later call would forget
    // the files written until then.
    FileScritti.clear();
    return Mostrando([](AvvisiCalcolo& avvisi) {
        // The second check runs when the first has succeeded, so with both programs missing the
        // user is told about the converter alone.
        return ControllaProgramma(ProgrammaConvertitoreGNSS(), "ConvertitoreGNSS",
                                  ModuloConversione, avvisi) &&
               ControllaProgramma(ProgrammaElaboratoreGNSS(), "ElaboratoreGNSS", ModuloElaborazione,
                                  avvisi);
    });
}

void PulisciFileElaborazione(bool eliminaTemporanei) {
    // The list also contains the rewritten solution and its ".STAT", so anything needed from them
    // has to be read before calling this with true. With false the files stay and are simply
    // forgotten.
    if (eliminaTemporanei)
        for (const QString& file : std::as_const(FileScritti))
            QFile::remove(file);
    FileScritti.clear();
}

// Runs an outside program to its end while the window stays responsive. Since events are processed
// during the wait, other code of the application may run before this returns.
EsitoProgramma EseguiProgrammaAttendi(const QString& programma, const QStringList& argomenti) {
    const QString eseguibile = TrovaProgramma(programma);
    if (eseguibile.isEmpty())
        return EsitoProgramma::NonAvviato;
    QProcess processo;
    processo.setProcessChannelMode(QProcess::MergedChannels);
    // The programs' progress output isn't used; sending it to the null device keeps it from piling
    // up in memory during long runs.
    processo.setStandardOutputFile(QProcess::nullDevice());
    processo.start(eseguibile, argomenti);
    if (!processo.waitForStarted())
        return EsitoProgramma::NonAvviato;
    // Waits in steps of 50 ms, so that events and the user's request to stop are looked at about
    // twenty times a second.
    while (!processo.waitForFinished(50)) {
        // The end of the program may be taken by processEvents; waitForFinished then
        // answers false at once for ever.
        if (processo.state() == QProcess::NotRunning)
            break;
        QCoreApplication::processEvents();
        if (InterruzioneConfermata()) {
            processo.kill();
            // Waiting after the kill makes sure the process has gone before the caller deletes the
            // files it was writing.
            processo.waitForFinished();
            return EsitoProgramma::Interrotto;
        }
    }
    // A crash and a non-zero exit code both count as failure. A good exit doesn't prove that there
    // is a result, hence the callers' check with NonVuoto.
    return processo.exitStatus() == QProcess::NormalExit && processo.exitCode() == 0
               ? EsitoProgramma::Concluso
               : EsitoProgramma::Fallito;
}

bool ScriviImpostazioniConversione(const QString& registrazione, int formato, int sistemi,
                                   const double (&posizione)[3], FileRinex& uscita,
                                   AvvisiCalcolo& avvisi) {
    if (!QFileInfo::exists(registrazione)) {
        avvisi.push_back({TraduciFormato("Attenzione! File della registrazione %s non trovato!",
                                         {registrazione})});
        return false;
    }
    // The recording's whole file name is kept, suffix included: "A.raw" gives "A.raw.obs", so two
    // recordings that differ in suffix alone don't overwrite each other's files.
    const QString base = CartellaTemporanea() + QFileInfo(registrazione).fileName();
    const QString nomi[5] = {base + ".obs", base + ".nav", base + ".gnav", base + ".hnav",
                             base + ".sbs"};
    // Old outputs go first, so whatever is found under these names later comes from this
    // conversion. The renaming in ConvertiRegistrazioneInRinex needs it too, because QFile::rename
    // doesn't replace an existing file.
    for (const QString& nome : nomi)
        QFile::remove(nome);
    // Set before the settings are written, so the names are filled in even when the write fails;
    // the return value tells whether they can be used.
    uscita = {nomi[0], nomi[1], nomi[2]};
    QStringList righe{"[SET]",
                      "timestartf=0",
                      "timeendf=0",
                      "timeintf=0",
                      "timey1=2010/01/01",
                      "timeh1=00:00:00",
                      "timey2=2010/01/01",
                      "timeh2=00:00:00",
                      "timeint=1",
                      "infile=" + registrazione};
    // outfile and outfileena count from 1, while the apppos keys below count from 0.
    for (int i = 0; i < 5; ++i)
        righe << QString("outfile%1=").arg(i + 1) + nomi[i];
    for (int i = 1; i <= 5; ++i)
        righe << QString("outfileena%1=1").arg(i);
    righe << "format=" + QString::number(formato);
    righe << "[OPT]"
          << "rnxver=0"
          << "runby=" + StatoCAD.IntestazioneProgramma << "marker="
          << "markerno="
          << "markertype="
          << "name0="
          << "name1="
          << "rec0="
          << "rec1="
          << "rec2="
          << "ant0="
          << "ant1="
          << "ant2=";
    // Three zeros stand for an unknown position and are written as a plain "0"; as soon as one
    // component differs, all three are written with three decimals.
    const bool conPosizione = posizione[0] != 0 || posizione[1] != 0 || posizione[2] != 0;
    for (int i = 0; i < 3; ++i)
        righe << QString("apppos%1=").arg(i) +
                     (conPosizione ? Reale("%15.3f", posizione[i]) : QStringLiteral("0"));
    righe << "antdel0=0"
          << "antdel1=0"
          << "antdel2=0"
          << "comment0="
          << "comment1="
          << "rcvoption="
          << "navsys=" + QString::number(sistemi) << "obstype=15"
          << "freqtype=3"
          << "exsats="
          << "tracelevel=0";
    righe << "[VIEWER]"
          << "color1=0"
          << "color2=16777215"
          << "fontname=Courier New"
          << "fontsize=9";
    righe << "[VERSION]"
          << "Prog=NBRaw2Rnx"
          << "Version=1.0 (1)";
    return ScriviRighe(CartellaProgramma() + "NBRAW2RNX.INI", righe, avvisi);
}

bool ScriviImpostazioniConversione(const QString& registrazione, int formato, int sistemi,
                                   const double (&posizione)[3], FileRinex& uscita) {
    return Mostrando([&](AvvisiCalcolo& avvisi) {
        return ScriviImpostazioniConversione(registrazione, formato, sistemi, posizione, uscita,
                                             avvisi);
    });
}

// Returns 0 when the RINEX files are in place, 1 when the recording is missing or the settings
// can't be written, 2 when the converter isn't found, 3 when it fails, is stopped or gives no
// observations.
int ConvertiRegistrazioneInRinex(const QString& registrazione, bool soloGPS, FileRinex& uscita,
                                 AvvisiCalcolo& avvisi) {
    if (!QFileInfo::exists(registrazione)) {
        avvisi.push_back({TraduciFormato("Impossibile importare ed elaborare i file!\nFile %s non "
                                         "trovato",
                                         {registrazione})});
        return 1;
    }
    // The number goes into the settings file and is read back below, where 3 selects the
    // converter's "nov" format and any other value "ss2".
    const int formato = TipoRegistrazioneGPS(registrazione) == RegistrazioneOEM ? 3 : 6;
    const double nessuna[3] = {0, 0, 0};
    // With `soloGPS` the constellation value is 3, GPS and SBAS without GLONASS, otherwise 7;
    // further down it is the value 3 that adds the switch excluding GLONASS.
    if (!ScriviImpostazioniConversione(registrazione, formato, soloGPS ? 3 : 7, nessuna, uscita,
                                       avvisi))
        return 1;
    const AccessoIni ini(CartellaProgramma() + "NBRAW2RNX.INI");
    const QString programma = ProgrammaConvertitoreGNSS();
    if (TrovaProgramma(programma).isEmpty()) {
        SpiegaEsito(EsitoProgramma::NonAvviato, programma, "ConvertitoreGNSS", ModuloConversione,
                    avvisi);
        return 2;
    }
    // Written under temporary names and renamed once the converter has ended well, so that a
    // failed or stopped conversion leaves no half-written RINEX behind.
    const QString parziale = ".parziale";
    const QString uscite[3] = {ini.Leggi(FileConvertiti[0]), ini.Leggi(FileConvertiti[1]),
                               ini.Leggi(FileConvertiti[2])};
    // The "-r" switch names the receiver format and "-v" the RINEX version to write; the input
    // file has to follow all the switches, which is why it is appended last.
    QStringList argomenti{"-r", ini.Leggi(FormatoRegistrazione) == 3 ? "nov" : "ss2",
                          "-v", "2.11",
                          "-o", uscite[0] + parziale,
                          "-n", uscite[1] + parziale,
                          "-g", uscite[2] + parziale};
    if (ini.Leggi(Costellazioni) == 3)
        argomenti << "-y"
                  << "R";
    argomenti << ini.Leggi(FileRegistrazione);
    const EsitoProgramma esito = EseguiProgrammaAttendi(programma, argomenti);
    SpiegaEsito(esito, programma, "ConvertitoreGNSS", ModuloConversione, avvisi);
    bool riuscita = esito == EsitoProgramma::Concluso;
    // A converter that ends well may still have produced nothing. Just the observations are
    // required here: a recording without navigation data is accepted, and the later check of the
    // navigation files reports it.
    if (riuscita && !NonVuoto(uscite[0] + parziale)) {
        avvisi.push_back({TraduciFormato("Il programma %s non ha scritto osservazioni da %s.",
                                         {programma, registrazione}),
                          MB_OK | MB_ICONERROR});
        riuscita = false;
    }
    for (const QString& nome : uscite) {
        // An output the converter didn't write is skipped without an error, and a file is
        // registered when it has received its final name. After a failure no file is renamed.
        if (riuscita && QFileInfo::exists(nome + parziale) && QFile::rename(nome + parziale, nome))
            Registra(nome);
        // After a successful rename there is nothing left to remove here; in the other cases this
        // deletes the partial file.
        QFile::remove(nome + parziale);
    }
    return riuscita ? 0 : 3;
}

int ConvertiRegistrazioneInRinex(const QString& registrazione, bool soloGPS, FileRinex& uscita) {
    return Mostrando([&](AvvisiCalcolo& avvisi) {
        return ConvertiRegistrazioneInRinex(registrazione, soloGPS, uscita, avvisi);
    });
}

// Returns 0 when all is ready, 1 when a GPS navigation file is missing but the settings were
// written, 2 when observations are missing or the file can't be written. Callers may go on with 1,
// as CalcolaPosizioneMediaRegistrazione does.
int ScriviImpostazioniElaborazione(const QString& file, const ImpostazioniElaborazione& dati,
                                   AvvisiCalcolo& avvisi) {
    int esito = 0;
    // Mode 0 is single point and needs no base, so a missing one isn't reported.
    if (dati.Modo != 0) {
        esito = ControllaOsservazioni(
            dati.Base, "Attenzione! File osservazioni della base %s non trovato!",
            "Attenzione! File navigazione GPS della base %s non trovato!", avvisi);
        if (esito == 2)
            return 2;
    }
    // The one recording of a base's single-point run stands where the rover's does.
    const bool base = dati.Modo == 0 && dati.SingolaDellaBase;
    const int rover =
        ControllaOsservazioni(dati.Rover,
                              base ? "Attenzione! File osservazioni della base %s non trovato!"
                                   : "Attenzione! File osservazioni della rover %s non trovato!",
                              base ? "Attenzione! File navigazione GPS della base %s non trovato!"
                                   : "Attenzione! File navigazione GPS della rover %s non trovato!",
                              avvisi);
    if (rover == 2)
        return 2;
    // The worse of the two outcomes: a warning about the base isn't lost when the rover's files
    // are complete.
    esito = std::max(esito, rover);
    // Done after both checks, so a run refused for missing observations leaves the previous
    // solution in place, while one that goes ahead can't mistake the old solution for a new one.
    QFile::remove(dati.Uscita);
    // EseguiElaborazione takes its options from this text through the keys declared as constants
    // at the top, so a key renamed here must be renamed there, or the constant's default is
    // silently used. Note that static mode (3) writes ambres 1 and the other modes 3.
    QStringList righe{"[SET]",
                      "timestart=0",
                      "timeend=0",
                      "timey1=2000/01/01",
                      "timeh1=00:00:00",
                      "timey2=2000/01/01",
                      "timeh2=00:00:00",
                      "timeintf=0",
                      "timeint=0",
                      "timeunitf=0",
                      "timeunit=24",
                      "inputfile1=" + dati.Rover,
                      "inputfile2=" + dati.Base,
                      "inputfile3=",
                      "inputfile4=",
                      "inputfile5=",
                      "outputfile=" + dati.Uscita,
                      "[OPT]",
                      "posmode=" + QString::number(dati.Modo),
                      "freq=" + QString::number(dati.Frequenze),
                      "solution=" + QString::number(dati.Soluzione),
                      "elmask=" + Reale("%7.2f", dati.MascheraElevazione),
                      "snrmask=" + Reale("%7.2f", dati.MascheraSNR),
                      "ionoopt=1",
                      "tropopt=1",
                      "rcvbiasest=0",
                      "dynamicmodel=0",
                      "tidecorr=0",
                      "satephem=0",
                      "exsats=",
                      "navsys=" + QString::number(dati.Sistemi),
                      QString("ambres=") + (dati.Modo == 3 ? "1" : "3"),
                      "gloambres=1",
                      "validthresar=2",
                      "lockcntfixamb=0",
                      "fixcntholdamb=10",
                      "elmaskar=0",
                      "outcntresetbias=5",
                      "slipthres=0.05",
                      "maxagediff=30",
                      "rejectthres=30",
                      "numiter=1",
                      "codesmooth=0",
                      "baselinelen=0",
                      "baselinesig=0",
                      "baselineconst=0",
                      "solformat=" + QString::number(dati.FormatoSoluzione),
                      "timeformat=0",
                      "timedecimal=3",
                      "latlonformat=1",
                      QString::fromUtf8("fieldsep=§"),
                      "outputhead=1",
                      "outputopt=1",
                      "outputdatum=0",
                      QString("outputheight=") + (dati.AltezzaUscita ? "1" : "0"),
                      "outputgeoid=0",
                      "solstatic=0",
                      "debugtrace=0",
                      QString("debugstatus=") + (dati.Modo == 3 ? "0" : "1"),
                      "measerr1=100",
                      "measerr2=0.003",
                      "measerr3=0.003",
                      "measerr4=0",
                      "measerr5=10",
                      "satclkstab=5E-12",
                      "prnoise1=0.0001",
                      "prnoise2=0.001",
                      "prnoise3=0.0001",
                      "prnoise4=10",
                      "prnoise5=10"};
    // The reference is written to the millimetre: 4500000.1234 becomes "4500000.123". Those
    // rounded figures serve both as the post-processor's base position and for the shift of the
    // solution, so the two agree.
    if (dati.TipoRiferimento == 2)
        righe << "refpostype=2"
              << "refpos1=" + Reale("%7.3f", dati.Riferimento[0])
              << "refpos2=" + Reale("%7.3f", dati.Riferimento[1])
              << "refpos3=" + Reale("%7.3f", dati.Riferimento[2]);
    else
        righe << "refpostype=3"
              << "refpos1=0"
              << "refpos2=0"
              << "refpos3=0";
    righe << "rovpostype=0"
          << "rovpos1=0"
          << "rovpos2=0"
          << "rovpos3=0"
          << "rovantpcv=0"
          << "refantpcv=0"
          << "rovant="
          << "refant="
          << "rovante=0"
          << "rovantn=0"
          << "rovantu=0"
          << "refante=0"
          << "refantn=0"
          << "refantu=0"
          << "antpcvfile="
          << "intprefobs=1"
          << "netrscorr=0"
          << "satclkcorr=0"
          << "sbascorr=0"
          << "sbascorr1=0"
          << "sbascorr2=0"
          << "sbascorr3=0"
          << "sbascorr4=0"
          << "sbascorrfile="
          << "precephfile="
          << "satpcvfile="
          << "staposfile="
          << "geoiddatafile="
          << "dcbfile="
          << "googleearthfile=/opt/google/earth/pro/google-earth-pro"
          << "rovlist="
          << "baselist=";
    righe << "[CONV]"
          << "timespan=0"
          << "timey1=2000/01/01"
          << "timeh1=00:00:00"
          << "timey2=2000/01/01"
          << "timeh2=00:00:00"
          << "timeintf=0"
          << "timeint=0"
          << "trackcolor=5"
          << "pointcolor=5"
          << "outputalt=0"
          << "outputtime=0"
          << "addoffset=0"
          << "offset1=0"
          << "offset2=0"
          << "offset3=0"
          << "compress=0";
    righe << "[VIEWER]"
          << "color1=0"
          << "color2=16777215"
          << "fontname=Courier New"
          << "fontsize=9";
    // A failed write overrides any milder outcome with 2, since the run can't start without the
    // file.
    return ScriviRighe(file, righe, avvisi) ? esito : 2;
}

int ScriviImpostazioniElaborazione(const QString& file, const ImpostazioniElaborazione& dati) {
    return Mostrando(
        [&](AvvisiCalcolo& avvisi) { return ScriviImpostazioniElaborazione(file, dati, avvisi); });
}

// Returns 0 when the rewritten solution is in place, 2 when the post-processor isn't found, 3 for
// any later failure or a stop by the user. The settings must have been written by
// ScriviImpostazioniElaborazione beforehand.
int EseguiElaborazione(const QString& fileImpostazioni, AvvisiCalcolo& avvisi) {
    const AccessoIni set(fileImpostazioni);
    const QString programma = ProgrammaElaboratoreGNSS();
    if (TrovaProgramma(programma).isEmpty()) {
        SpiegaEsito(EsitoProgramma::NonAvviato, programma, "ElaboratoreGNSS", ModuloElaborazione,
                    avvisi);
        return 2;
    }
    const QString uscita = set.Leggi(FileSoluzione);
    // The post-processor writes to a name of its own, for example "JOB.POS.rtk", and adds ".stat"
    // to it for the status file. The final name is touched by the rewrite alone, so a failed run
    // never leaves raw output there.
    const QString grezza = uscita + ".rtk";
    const QString configurazione = fileImpostazioni + ".conf";
    // Without this a leftover of an earlier run could pass the NonVuoto test and be taken for this
    // run's result.
    QFile::remove(grezza);
    QFile::remove(grezza + ".stat");
    if (!ScriviRighe(configurazione, ConfigurazioneElaboratore(set), avvisi))
        return 3;
    const EsitoProgramma esito =
        EseguiProgrammaAttendi(programma, OpzioniElaboratore(set, configurazione, grezza));
    SpiegaEsito(esito, programma, "ElaboratoreGNSS", ModuloElaborazione, avvisi);
    int risultato = esito == EsitoProgramma::Concluso ? 0 : 3;
    if (risultato == 0 && !NonVuoto(grezza)) {
        avvisi.push_back(
            {TraduciFormato("Il programma %s non ha scritto la soluzione %s.", {programma, grezza}),
             MB_OK | MB_ICONERROR});
        risultato = 3;
    }
    if (risultato == 0) {
        const double riferimento[3] = {ConvertiRealeIni(set.Leggi(Riferimento[0]), 0),
                                       ConvertiRealeIni(set.Leggi(Riferimento[1]), 0),
                                       ConvertiRealeIni(set.Leggi(Riferimento[2]), 0)};
        // The reference goes to the rewrite when its type is 2; otherwise a null pointer tells it
        // to write no reference line and make no shift.
        const bool conRiferimento = set.Leggi(TipoRiferimento) == 2;
        QString errore;
        if (RiscriviSoluzioneElaborazione(grezza, grezza + ".stat", uscita,
                                          conRiferimento ? riferimento : nullptr,
                                          set.Leggi(FormatoSoluzione), errore)) {
            Registra(uscita);
            Registra(uscita + ".STAT");
        } else {
            avvisi.push_back({errore, MB_OK | MB_ICONERROR});
            risultato = 3;
        }
    }
    // The raw files are removed after success and failure alike; the ".conf" file stays until the
    // clean-up, as ScriviRighe has registered it.
    QFile::remove(grezza);
    QFile::remove(grezza + ".stat");
    return risultato;
}

int EseguiElaborazione(const QString& fileImpostazioni) {
    return Mostrando(
        [&](AvvisiCalcolo& avvisi) { return EseguiElaborazione(fileImpostazioni, avvisi); });
}

bool RiscriviSoluzioneElaborazione(const QString& solRtklib, const QString& statoRtklib,
                                   const QString& pos, const double* riferimento, int formato,
                                   QString& errore) {
    QFile sol(solRtklib);
    if (!sol.open(QIODevice::ReadOnly)) {
        errore = TraduciFormato("Impossibile aprire il file %s", {solRtklib});
        return false;
    }
    // The byte is written and searched as a single char, which fits Windows-1252; in UTF-8 the
    // same sign takes two bytes and the readers that split at it would fail.
    constexpr char Sep = '\xA7'; // "§" in Windows-1252
    QByteArray dati;
    if (riferimento)
        dati += "% REF POS:" + Numero(riferimento[0], 4) + Sep + Numero(riferimento[1], 4) + Sep +
                Numero(riferimento[2], 4) + "\r\n";
    const QByteArray soluzione = sol.readAll();
    dati.reserve(soluzione.size());
    PerOgniRiga(soluzione, [&](QByteArrayView riga) {
        if (riga.isEmpty() || riga.startsWith('%'))
            return;
        const CampiRiga campi = Campi(riga, ' ');
        // week, time, x, y, z, Q, ns, sdx, sdy, sdz, sdxy, sdyz, sdzx
        double n[13];
        // Thirteen numeric columns are needed; a shorter or damaged line is left out without
        // stopping the rewrite.
        if (!NumeriCampi(campi, 0, n))
            return;
        double sd[6] = {n[7], n[8], n[9], n[10], n[11], n[12]};
        double enu[3];
        // Must come before the shift below: the local axes depend on the absolute geocentric
        // position, and differences from the reference would give a meaningless latitude and
        // longitude.
        DeviazioniLocali(n[2], n[3], n[4], sd, enu);
        // Format 2 gives coordinates relative to the reference: an X of 4500010.5 with a reference
        // of 4500000 is written as 10.5000. The axes stay geocentric.
        if (formato == 2 && riferimento)
            for (int i = 0; i < 3; ++i)
                n[2 + i] -= riferimento[i];
        dati += campi[0];
        dati += Sep;
        dati += campi[1];
        for (int i = 2; i < 5; ++i)
            dati += Sep + Numero(n[i], 4);
        // Quality, satellite count and the six deviations are copied as text, keeping the digits
        // of the source. With the three local deviations added, a line has 2 + 3 + 8 + 3 = 16
        // fields; later columns of the source aren't carried over.
        for (int i = 5; i < 13; ++i) {
            dati += Sep;
            dati += campi[i];
        }
        for (const double s : enu)
            dati += Sep + Numero(s, 6);
        dati += "\r\n";
    });
    QByteArray dop;
    QFile stato(statoRtklib);
    // A status file that can't be opened isn't an error: the ".STAT" is then written empty.
    if (stato.open(QIODevice::ReadOnly))
        dop = RigheDop(stato.readAll());
    FileSostitutivo filePos(pos), fileStato(pos + ".STAT");
    // Both files are written and concluded before either one replaces its old version, so an error
    // while writing leaves the previous solution and its status as a matching pair.
    return filePos.Apri(errore) && filePos.Scrivi(dati, errore) && fileStato.Apri(errore) &&
           fileStato.Scrivi(dop, errore) && filePos.Concludi(errore) &&
           fileStato.Concludi(errore) && filePos.Sostituisci(errore) &&
           fileStato.Sostituisci(errore);
}

bool CalcolaPosizioneMediaRegistrazione(const QString& registrazione, bool altezza,
                                        const OpzioniElaborazioneGPS& opzioni,
                                        PosizioneMedia& media, bool base, AvvisiCalcolo& avvisi) {
    const int tipo = TipoRegistrazioneGPS(registrazione);
    // In this case the fixes already stored in the recording are averaged, without starting either
    // outside program.
    if (opzioni.GrafNav && (tipo == RegistrazioneSuperStar || tipo == RegistrazioneOEM))
        return MediaFixRegistrazione(registrazione, tipo, media);
    QString osservazioni = registrazione;
    // Raw recordings are converted first and RINEX observations used directly; any other type is
    // refused.
    if (tipo == RegistrazioneSuperStar || tipo == RegistrazioneOEM) {
        FileRinex rinex;
        if (ConvertiRegistrazioneInRinex(registrazione, opzioni.SoloGPS, rinex, avvisi) != 0)
            return false;
        osservazioni = rinex.Osservazioni;
    } else if (tipo != RegistrazioneRinex) {
        return false;
    }
    // The settings and the solution are named after the job in the temporary folder, so each call
    // replaces those of the call before.
    const QString radice = CartellaTemporanea() + GlobaliLavoro.NomeLavoro;
    ImpostazioniElaborazione dati;
    dati.Rover = osservazioni;
    dati.Uscita = radice + ".POS";
    dati.Modo = 0;
    dati.MascheraElevazione = opzioni.ElevazioneMinima;
    // 1 is GPS alone, 7 adds SBAS and GLONASS.
    dati.Sistemi = opzioni.SoloGPS ? 1 : 7;
    dati.AltezzaUscita = altezza;
    dati.SingolaDellaBase = base;
    // The outcome 1, a missing GPS navigation file, doesn't stop the run here; the warning is
    // already in the list.
    if (ScriviImpostazioniElaborazione(radice + ".SET", dati, avvisi) == 2 ||
        EseguiElaborazione(radice + ".SET", avvisi) != 0)
        return false;
    QFile uscita(dati.Uscita);
    if (!uscita.open(QIODevice::ReadOnly))
        return false;
    Media x, y, z;
    // The fields are views into the text returned by readAll, which lives until this call ends;
    // keep nothing but numbers from them afterwards. Columns 2 to 4 are X, Y and Z.
    PerOgniRiga(uscita.readAll(), [&](QByteArrayView riga) {
        double xyz[3];
        if (riga.startsWith('%') || !riga.contains('\xA7') ||
            !NumeriCampi(Campi(riga, '\xA7'), 2, xyz))
            return;
        x.Aggiungi(xyz[0]);
        y.Aggiungi(xyz[1]);
        z.Aggiungi(xyz[2]);
    });
    // A solution without a single readable position is a failure, not a position at 0, 0, 0.
    if (x.Quanti == 0)
        return false;
    Datum d;
    // The average is taken on the geocentric coordinates and converted once, which avoids
    // averaging angles across the 180° meridian.
    d.Tipo = 100;
    d.X = x.Valore();
    d.Y = y.Valore();
    d.Z = z.Valore();
    d.ConvertiGeocentricheInGeografiche();
    media = {d.Latitudine * 180 / std::numbers::pi, d.Longitudine * 180 / std::numbers::pi,
             d.Quota};
    return true;
}

bool CalcolaPosizioneMediaRegistrazione(const QString& registrazione, bool altezza,
                                        const OpzioniElaborazioneGPS& opzioni,
                                        PosizioneMedia& media, bool base) {
    return Mostrando([&](AvvisiCalcolo& avvisi) {
        return CalcolaPosizioneMediaRegistrazione(registrazione, altezza, opzioni, media, base,
                                                  avvisi);
    });
}

// Brings the records of one navigation file into another. True means that `destinazione` has
// received the data, either as a full copy or by appending.
bool AccodaEffemeridi(const QString& sorgente, const QString& destinazione) {
    if (sorgente.trimmed().isEmpty() || destinazione.trimmed().isEmpty())
        return false;
    const bool esisteSorgente = QFileInfo::exists(sorgente);
    const bool esisteDestinazione = QFileInfo::exists(destinazione);
    if (!esisteDestinazione) {
        if (!esisteSorgente || !CopiaFileLZ(sorgente, destinazione))
            return false;
        Registra(destinazione);
        return true;
    }
    // The copy goes the opposite way here, giving the missing source the contents of the
    // destination; false still, as the destination has gained nothing.
    if (!esisteSorgente) {
        if (CopiaFileLZ(destinazione, sorgente))
            Registra(sorgente);
        return false;
    }
    QFile da(sorgente), a(destinazione);
    if (!da.open(QIODevice::ReadOnly) || !a.open(QIODevice::ReadOnly))
        return false;
    QByteArray aggiunta;
    bool dopoTestata = false;
    while (!da.atEnd()) {
        const QByteArray riga = da.readLine();
        // The flag is tested before the header's last line is looked for, so that line itself
        // isn't copied and the records start right after it. A source without "END OF HEADER"
        // contributes nothing.
        if (dopoTestata)
            aggiunta += riga;
        else if (riga.contains("END OF HEADER"))
            dopoTestata = true;
    }
    QByteArray dati = a.readAll();
    // Closed before the replacement, since its contents are already in memory and an open handle
    // could block replacing the file on some systems.
    a.close();
    // Without a final newline the first appended record would be joined to the last line of the
    // destination and spoil both.
    if (!dati.isEmpty() && !dati.endsWith('\n'))
        dati += "\n";
    QString errore;
    FileSostitutivo uscita(destinazione);
    return uscita.Apri(errore) && uscita.Scrivi(dati + aggiunta, errore) && uscita.Conferma(errore);
}

AvvisoCalcolo UnisciEffemeridi(const QString& baseGPS, const QString& baseGlonass,
                               const QString& roverGPS, const QString& roverGlonass) {
    AvvisoCalcolo avviso;
    // The warning is given when neither station has GPS navigation; one file is enough, as
    // AccodaEffemeridi copies it to the station without one.
    if (!QFileInfo::exists(baseGPS) && !QFileInfo::exists(roverGPS)) {
        avviso = {Traduci("ATTENZIONE! File delle effemeridi di base e rover non trovato!")};
    } else {
        // The rover is served first, then the base from the rover. The return values aren't
        // needed: one call of the pair answers false when a file is missing even though the copy
        // was made.
        AccodaEffemeridi(baseGPS, roverGPS);
        AccodaEffemeridi(roverGPS, baseGPS);
    }
    // GLONASS files are optional, so their absence on both sides gives no warning, and they are
    // handled even when the GPS ones are missing.
    if (QFileInfo::exists(baseGlonass) || QFileInfo::exists(roverGlonass)) {
        AccodaEffemeridi(baseGlonass, roverGlonass);
        AccodaEffemeridi(roverGlonass, baseGlonass);
    }
    return avviso;
}
