/*
 * Turns a pair of GNSS recordings, base and rover, into points and places them in the current
 * job's points table. ElaboraFileGPS brings both recordings to RINEX, fixes the base position,
 * runs the processing once per elevation mask and hands the points of the best run to
 * ImportaPuntiGPSLavoro. That either adds them to the existing table or builds a new one aside and
 * swaps it in as one transaction. The job is the one named in GlobaliLavoro throughout, and the
 * columns for height and note come in by name, as PreparaModelloCaricamentoGPS returns them.
 */
#include "survey/points/PuntiGNSSLavoro.h"

#include "foundation/FileTesto.h"
#include "foundation/FinestraAttesa.h"
#include "foundation/Messaggi.h"
#include "foundation/stringhe.h"
#include "gnss/NBDatumGlobali.h"
#include "gnss/NBGrafNavProgetto.h"
#include "gnss/NBImpElabGrafNav.h"
#include "platform/Interfaccia.h"
#include "platform/Percorsi.h"
#include "platform/Tabella.h"
#include "platform/Traduzione.h"
#include "survey/jobs/FunzioniDBase.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELModelli.h"
#include "survey/jobs/VELRicerche.h"
#include "survey/jobs/VELTransazioneLavoro.h"
#include "survey/points/VELImportaPunti.h"
#include "survey/points/VELIndicizzaGeneraAsciiPunti.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <optional>

namespace {

QString FilePuntiLavoro() {
    return RisolviPercorso(GlobaliLavoro.CartellaLavori + GlobaliLavoro.NomeLavoro + ".vew");
}

// The current job's points held, or the user told why not.
bool ApriPuntiLavoro(Tabella& punti) {
    return ApriTabellaSpiegando(punti, FilePuntiLavoro(),
                                Traduci("Errore durante l'apertura del lavoro"));
}

AvvisoCalcolo Messaggio(const QString& testo) {
    return {testo, MB_OK | MB_ICONQUESTION};
}

} // namespace

// Opens the table directly and not through ApriPuntiLavoro, so a job that cannot be opened counts
// as one without points and no message appears.
bool LavoroConPunti() {
    Tabella punti;
    return punti.Apri(FilePuntiLavoro()) && punti.ContaRecord() > 0;
}

ModelloCaricamentoGPS PreparaModelloCaricamentoGPS(const QString& nome, bool nuovo) {
    Tabella punti;
    ModelloCaricamentoGPS destinazione;
    if (!nuovo) {
        // If the table does not open, Modello stays empty and the result carries no Avviso, since
        // ApriPuntiLavoro has already told the user.
        if (ApriPuntiLavoro(punti))
            destinazione.Modello = CercaCampoModello(&punti, GlobaliLavoro.NomeLavoro, nome);
        destinazione.Nota = ColonnaNotaModello(destinazione.Modello);
        return destinazione;
    }
    // A positive answer is a failure, anything else is minus the number of the new model. A table
    // that did not open is given 1 so that it takes the failure path too. An answer of -3 leads to
    // QUOTA3 and NOTA3.
    const int esito = ApriPuntiLavoro(punti) ? AggiungiModelloPunti(punti, GlobaliLavoro.NomeLavoro,
                                                                    true, 0, QuotaSconosciuta)
                                             : 1;
    if (esito > 0) {
        destinazione.Avviso = Messaggio(Traduci("Errore nella creazione della nuova quota!"));
        return destinazione;
    }
    destinazione.Modello = "QUOTA" + QString::number(-esito);
    destinazione.Nota = "NOTA" + QString::number(-esito);
    destinazione.Nuovo = true;
    return destinazione;
}

// Nothing here checks that the model is empty: the caller must know that no point was imported
// into it. The notice comes back only when the model was removed; a failure gives an empty one.
AvvisoCalcolo EliminaModelloCaricamentoVuoto(const QString& modello) {
    Tabella punti;
    if (!ApriPuntiLavoro(punti) ||
        EliminaModelloPunti(punti, GlobaliLavoro.NomeLavoro, modello) > 0)
        return {};
    return Messaggio(
        TraduciFormato("Nessun punto importato: il nuovo modello %s è stato eliminato", {modello}));
}

bool RinumeraPuntiLavoro(int numerazione) {
    // Zero asks for no renumbering and counts as done, without opening the table.
    if (numerazione == 0)
        return true;
    Tabella punti;
    if (!ApriPuntiLavoro(punti))
        return false;
    const bool fatto = RinumeraPunti(punti, GlobaliLavoro.NomeLavoro, QString(), QString());
    punti.Chiudi();
    return fatto;
}

namespace {

// The points posed into `tabella`: East, North, the height in `modello`, name, description
// and note; undetermined points named in `scartati`.
void PosaPuntiGPS(Tabella& tabella, const std::vector<RPtGPS>& punti, const QString& modello,
                  const QString& nota, bool locali, QStringList& scartati) {
    // Either column may be missing: the points are still placed by their coordinates, and just the
    // height or the note is left out.
    const int colonnaModello = tabella.PosizioneCampo(modello);
    const bool conNota = !nota.isEmpty() && tabella.PosizioneCampo(nota) >= 0;
    // The processing tells its own outcome: the account of the placing is not shown.
    ResocontoImportazione resoconto;
    PosaPuntiTabella posa(tabella, true, resoconto, static_cast<int>(punti.size()));
    // The first point's zone and hemisphere hold for every point: one import, one plane.
    int32_t fuso = -1, emisferoSud = -1;
    std::optional<std::array<double, 3>> origine;
    for (const RPtGPS& p : punti) {
        // Skipped before the conversion, so an undetermined point sets neither the zone nor the
        // local origin.
        if (!p.Determinato) {
            scartati << p.Nome;
            continue;
        }
        double est = 0, nord = 0, quota = 0;
        GeocentricheInUTM(p.X, p.Y, p.Z, fuso, emisferoSud, est, nord, quota);
        // Local coordinates start at the first determined point, which becomes 0, 0, 0. A point
        // 12.5 east, 3 north and 0.8 below it becomes 12.5, 3, -0.8. The origin lasts for this
        // call, so a second import starts from its own first point.
        if (locali) {
            if (!origine)
                origine = std::array<double, 3>{est, nord, quota};
            est -= (*origine)[0];
            nord -= (*origine)[1];
            quota -= (*origine)[2];
        }
        bool trovato = false;
        const int riga = posa.Posa(est, nord, 0, trovato, colonnaModello);
        // Where Posa finds a point already in place, the name in that row wins over the incoming
        // one, unless it is blank.
        QString nome = p.Nome;
        if (trovato && !tabella.LeggiTesto(riga, "NUM").trimmed().isEmpty())
            nome = tabella.LeggiTesto(riga, "NUM").trimmed();
        // Rows count from 0 and these names from 1: a nameless point in row 41 becomes X42.
        if (nome.trimmed().isEmpty())
            nome = "X" + QString::number(riga + 1);
        // In a new row, a name that another row already carries gives way to the X name. The
        // search may also return this very row, which is no clash.
        if (!trovato) {
            const int altra = CercaRigaPuntoNormalizzato(tabella, nome);
            if (altra >= 0 && altra != riga)
                nome = "X" + QString::number(riga + 1);
        }
        // Rounded once, so that the class and the corrected precision below start from the same
        // whole number.
        const int qualita = static_cast<int>(std::lround(p.Qualita));
        tabella.ScriviTesto(riga, "NUM", nome);
        if (colonnaModello >= 0)
            tabella.ScriviReale(riga, colonnaModello, quota);
        // Four values joined by semicolons: class, satellites, corrected precision and GDOP. Class
        // 1, 9 satellites, 0.012 and 1.84 give "1;9;0.012;1.8"; trimming removes the padding of
        // the fixed-width formats.
        tabella.ScriviTesto(
            riga, "DESCRIZION",
            QString::number(ClasseQualita(qualita, p.PrecisioneSpaziale)) + ";" +
                QString::number(p.Satelliti) + ";" +
                QString::asprintf("%6.3f", PrecisioneCorretta(qualita, p.PrecisioneSpaziale))
                    .trimmed() +
                ";" + QString::asprintf("%3.1f", p.GDOP).trimmed());
        if (conNota)
            tabella.ScriviTesto(riga, nota, p.Nota);
    }
}

// The points alone in a new points table, the triangles emptied: one change of the job.
bool SostituisciPuntiGPS(Tabella& tabella, const std::vector<RPtGPS>& punti, const QString& modello,
                         const QString& nota, bool locali, QStringList& scartati) {
    // Read now because the table is given up further down, while the path is still needed for the
    // transaction and the message.
    const QString filePunti = tabella.Percorso();
    const QString fileTriangoli =
        RisolviPercorso(GlobaliLavoro.CartellaLavori + GlobaliLavoro.NomeLavoro + ".vet");
    // Built in the temporary folder: a stop leaves nothing of it beside the job.
    QDir().mkpath(CartellaTemporaneaTabelle());
    const QString nuova = FileAppoggio(GlobaliLavoro.NomeLavoro + SuffissoPuntiGps);
    Tabella sostituta, triangoli;
    QString errore;
    bool fatto = sostituta.Crea(nuova, tabella.Struttura(), false);
    // The structure has been copied by now, and the job's table is used no more after this point.
    tabella.Abbandona();
    if (fatto) {
        PosaPuntiGPS(sostituta, punti, modello, nota, locali, scartati);
        TransazioneLavoro transazione(GlobaliLavoro.NomeLavoro, Traduci("Importazione punti GPS"));
        // Both copies go into one transaction, so the job is not left with old triangles over new
        // points.
        transazione.AggiungiCopia(sostituta, filePunti);
        // The condition .F. is false for every record, so none is copied. A job whose triangles
        // table does not open goes on with the points alone.
        if (triangoli.Apri(fileTriangoli))
            transazione.AggiungiCopia(triangoli, fileTriangoli, ".F.");
        fatto = transazione.Conferma();
        // Copied out because the transaction ends with this block, while the message is shown
        // after it.
        errore = transazione.Errore();
        triangoli.Abbandona();
    } else {
        errore = sostituta.Errore();
    }
    // Reached on success and on failure alike; the table lets go of the temporary file before the
    // file is removed.
    sostituta.Abbandona();
    QFile::remove(nuova);
    if (!fatto)
        MostraMessaggio(TraduciFormato("Impossibile scrivere il file %s", {filePunti}) + "\n(" +
                            errore + ")",
                        MB_OK | MB_ICONERROR);
    return fatto;
}

} // namespace

// Undetermined points do not make the import fail: they are listed in scartati and the others are
// placed.
bool ImportaPuntiGPSLavoro(const std::vector<RPtGPS>& punti, const QString& modello,
                           const QString& nota, bool locali, QStringList& scartati, bool svuota) {
    Tabella tabella;
    const QString percorso = FilePuntiLavoro();
    if (!tabella.Apri(percorso)) {
        MostraMessaggio(TraduciFormato("Impossibile aprire il file %s", {percorso}),
                        MB_OK | MB_ICONERROR);
        return false;
    }
    // The replacing path shows its own error message, so its result is passed on as it is.
    if (svuota)
        return SostituisciPuntiGPS(tabella, punti, modello, nota, locali, scartati);
    PosaPuntiGPS(tabella, punti, modello, nota, locali, scartati);
    // One save covers all the points, after the last of them is placed. On failure the table's
    // error text is read for the message before the table is abandoned.
    if (!ScritturaAnnunciata(GlobaliLavoro.NomeLavoro, Traduci("Importazione punti GPS"),
                             [&] { return tabella.SalvaIntera(); })) {
        MostraMessaggio(TraduciFormato("Impossibile scrivere il file %s", {percorso}) + "\n(" +
                            tabella.Errore() + ")",
                        MB_OK | MB_ICONERROR);
        tabella.Abbandona();
        return false;
    }
    return true;
}

namespace {

// Replaces only the last extension: base.01.obs with ".NAV" gives base.01.NAV in the same folder.
QString ConEstensione(const QString& percorso, const QString& estensione) {
    const QFileInfo info(percorso);
    return RisolviPercorso(info.path() + "/" + info.completeBaseName() + estensione);
}

bool TipoElaborabile(int tipo) {
    return tipo == RegistrazioneSuperStar || tipo == RegistrazioneOEM || tipo == RegistrazioneRinex;
}

// The RINEX files of a recording: a RINEX one with its neighbours, a raw one converted.
bool FileRinexRegistrazione(const QString& registrazione, bool soloGPS, FileRinex& rinex) {
    // A RINEX recording is used as it is, with navigation files expected beside it under the same
    // base name; their presence is not tested here.
    if (TipoRegistrazioneGPS(registrazione) == RegistrazioneRinex) {
        rinex = {registrazione, ConEstensione(registrazione, ".NAV"),
                 ConEstensione(registrazione, ".GNAV")};
        return true;
    }
    return ConvertiRegistrazioneInRinex(registrazione, soloGPS, rinex) == 0;
}

// Latitude and longitude are in radians: callers multiply their degrees by Radianti first.
std::optional<std::array<double, 3>> Geocentriche(double latitudine, double longitudine,
                                                  double quota) {
    Datum d;
    d.Tipo = 200;
    d.Latitudine = latitudine;
    d.Longitudine = longitudine;
    d.Quota = quota;
    d.ConvertiGeograficheInGeocentriche();
    return std::array<double, 3>{d.X, d.Y, d.Z};
}

// The text "nan" or "inf" converts without error, so finiteness is tested separately.
std::optional<double> Numero(const QString& testo) {
    bool ok = false;
    const double valore = testo.trimmed().toDouble(&ok);
    return ok && std::isfinite(valore) ? std::optional<double>(valore) : std::nullopt;
}

constexpr double Radianti = std::numbers::pi / 180;

// The base position: "lat,lon,height" (angle texts), "X;Y;Z", or the recording's mean;
// `motivo` names an angle that is no angle.
std::optional<std::array<double, 3>> PosizioneBase(const CoppiaRegistrazioniGPS& coppia,
                                                   const OpzioniElaborazioneGPS& opzioni,
                                                   QString& motivo) {
    const QString testo = coppia.PosizioneBase.trimmed();
    // The comma is looked for first, so a decimal comma inside "X;Y;Z" would send the text down
    // this branch: numbers there need a decimal point. A wrong count of commas fails with motivo
    // left empty.
    if (testo.contains(',')) {
        double latitudine = 0, longitudine = 0, quota = 0;
        if (testo.count(',') != 2 ||
            !LeggiPosizioneBase(testo, latitudine, longitudine, quota, &motivo))
            return std::nullopt;
        return Geocentriche(latitudine * Radianti, longitudine * Radianti, quota);
    }
    // These are geocentric coordinates already and need no conversion, but all three must be
    // finite numbers.
    if (testo.contains(';')) {
        const QStringList campi = testo.split(';');
        if (campi.size() != 3)
            return std::nullopt;
        const auto x = Numero(campi[0]), y = Numero(campi[1]), z = Numero(campi[2]);
        if (!x || !y || !z)
            return std::nullopt;
        return std::array<double, 3>{*x, *y, *z};
    }
    // Any text without a comma or semicolon, an empty one included, ends here and takes the
    // position from the base recording itself.
    PosizioneMedia media;
    if (!CalcolaPosizioneMediaRegistrazione(coppia.Base, false, opzioni, media))
        return std::nullopt;
    return Geocentriche(media.Latitudine * Radianti, media.Longitudine * Radianti, media.Quota);
}

// Each mask costs one full processing run. With a minimum of 5, PrecisioneTempo 1 gives 5, 10, 20
// and 2 gives 5, 19, 28; other values give one run at 5. The list is never empty, which
// ElaboraFileGPS needs when it takes the first result.
std::vector<double> MaschereElevazione(const OpzioniElaborazioneGPS& opzioni) {
    switch (opzioni.PrecisioneTempo) {
    case 1:
        return {opzioni.ElevazioneMinima, 10, 20};
    case 2:
        return {opzioni.ElevazioneMinima, 19, 28};
    default:
        return {opzioni.ElevazioneMinima};
    }
}

// Warns without stopping the processing. Qt reports size 0 for a file that does not exist, so that
// case warns as well.
void AvvisaVuoto(const QString& registrazione, const char* messaggio) {
    if (QFileInfo(registrazione).size() == 0)
        MostraMessaggio(Traduci(messaggio) + registrazione, MB_OK | MB_ICONWARNING);
}

} // namespace

bool ElaboraFileGPS(const CoppiaRegistrazioniGPS& coppia, const DestinazionePuntiGPS& destinazione,
                    const OpzioniElaborazioneGPS& opzioni, QStringList& rapporto) {
    // The results are read together with this file of the rover's points, so its absence ends the
    // work before any conversion starts.
    const QString sta = ConEstensione(coppia.Rover, ".STA");
    if (!QFileInfo::exists(sta)) {
        MostraMessaggio(
            TraduciFormato("Attenzione! File Info dei punti della rover %s non trovato!", {sta}),
            MB_OK | MB_ICONWARNING);
        return false;
    }
    const FaseAttesa attesa(destinazione.Titolo.isEmpty() ? Traduci("Elaborazione file di GPS")
                                                          : destinazione.Titolo,
                            100, 1);
    // Both recordings are checked before either is converted, the base first.
    for (const auto& [registrazione, messaggio] :
         {std::pair{coppia.Base, "Formato file della base non corretto: "},
          std::pair{coppia.Rover, "Formato file della rover non corretto: "}})
        if (!TipoElaborabile(TipoRegistrazioneGPS(registrazione))) {
            MostraMessaggio(Traduci(messaggio) + registrazione, MB_OK | MB_ICONWARNING);
            return false;
        }
    FileRinex base, rover;
    if (!FileRinexRegistrazione(coppia.Base, opzioni.SoloGPS, base))
        return false;
    attesa.Avanza(15);
    if (!FileRinexRegistrazione(coppia.Rover, opzioni.SoloGPS, rover))
        return false;
    attesa.Avanza(13);
    // Ephemerides are merged only when both sets of navigation files came from a conversion; one
    // RINEX recording in the pair is enough to skip it. The notice that comes back does not stop
    // the processing.
    if (TipoRegistrazioneGPS(coppia.Base) != RegistrazioneRinex &&
        TipoRegistrazioneGPS(coppia.Rover) != RegistrazioneRinex)
        MostraAvvisoCalcolo(UnisciEffemeridi(base.NavigazioneGPS, base.NavigazioneGlonass,
                                             rover.NavigazioneGPS, rover.NavigazioneGlonass));
    attesa.Avanza(17);
    QString motivo;
    const std::optional<std::array<double, 3>> riferimento = PosizioneBase(coppia, opzioni, motivo);
    if (!riferimento) {
        MostraMessaggio(
            TraduciFormato("Posizione della base non valida: %s", {coppia.PosizioneBase}) +
                (motivo.isEmpty() ? QString() : '\n' + motivo),
            MB_OK | MB_ICONWARNING);
        return false;
    }
    attesa.Avanza(22);
    // An empty name, or AUTO in upper or lower case, is replaced by the file name of the base
    // recording.
    QString nomeBase = coppia.NomeBase.trimmed();
    if (nomeBase.isEmpty() || nomeBase.toUpper() == "AUTO")
        nomeBase = QFileInfo(coppia.Base).completeBaseName();
    AvvisaVuoto(coppia.Base, "Il file della base risulta vuoto: \n");
    AvvisaVuoto(coppia.Rover, "Il file della rover risulta vuoto: \n");

    // The settings, the output and the comparison share this root. Each mask therefore writes over
    // the files of the one before, and its results must be read before the next run starts.
    const QString radice =
        AggiungiBarraFinale(CartellaTemporaneaTabelle()) + GlobaliLavoro.NomeLavoro;
    // The same format goes to the processing and to the reader of its output, and the two must
    // stay in step. Modes 2, 3 and 5 take format 1, the others 2.
    const int formato = (destinazione.ModoCoordinate == 2 || destinazione.ModoCoordinate == 3 ||
                         destinazione.ModoCoordinate == 5)
                            ? 1
                            : 2;
    OpzioniRisultati lettura;
    lettura.Rover = QFileInfo(coppia.Rover).completeBaseName();
    lettura.Base = nomeBase;
    // A source above 2 is passed on as 0: 3 becomes 0, while 2 stays 2.
    lettura.Sorgente = opzioni.Sorgente > 2 ? 0 : opzioni.Sorgente;
    lettura.Covarianza = opzioni.Covarianza;
    lettura.PuntiStatici = opzioni.PuntiStatici;
    lettura.AltezzaAntennaBase = coppia.AltezzaBase;
    lettura.FormatoSoluzione = formato;
    const std::vector<double> maschere = MaschereElevazione(opzioni);
    std::vector<ElaborazioneGPS> elaborazioni;
    for (const double maschera : maschere) {
        // Apart from the mask, every run gets the same settings, so that the results can be
        // compared.
        ImpostazioniElaborazione dati;
        dati.Base = base.Osservazioni;
        dati.Rover = rover.Osservazioni;
        dati.Uscita = radice + ".POS";
        dati.Modo = 2;
        dati.MascheraElevazione = maschera;
        dati.Sistemi = opzioni.SoloGPS ? 1 : 7;
        dati.FormatoSoluzione = formato;
        dati.TipoRiferimento = 2;
        std::copy(riferimento->begin(), riferimento->end(), dati.Riferimento);
        // Of the answers of the settings writer only 2 stops the work, while the processing must
        // answer 0. One failed mask ends the whole job with nothing imported, even if earlier
        // masks succeeded.
        if (ScriviImpostazioniElaborazione(radice + ".SET", dati) == 2 ||
            EseguiElaborazione(radice + ".SET") != 0)
            return false;
        int scartate = 0;
        elaborazioni.push_back(
            {maschera, LeggiRisultatiElaborazione(dati.Uscita, sta, lettura, scartate)});
        // The runs share the stretch from 30 to 90: three masks move the progress to 50, 70 and
        // 90, a single one straight to 90.
        attesa.Avanza(
            static_cast<int>(std::lround(30 + 60.0 * static_cast<double>(elaborazioni.size()) /
                                                  static_cast<double>(maschere.size()))));
    }
    attesa.Avanza(99);
    // Must come before the first element is taken below, as that is where the chosen run is
    // expected.
    const QStringList confronto = ScegliMiglioreElaborazione(elaborazioni);
    // The comparison is kept only if temporary files are to stay and there was more than one run
    // to compare.
    if (!opzioni.EliminaTemporanei && elaborazioni.size() > 1)
        SalvaRighe(radice + ".BES", confronto);
    const std::vector<RPtGPS>& punti = elaborazioni.front().Punti;
    // The report lines are added before the import, so they are there even when writing to the job
    // fails.
    rapporto << RigheRapportoElaborazione(punti);
    QStringList scartati;
    const bool fatto =
        ImportaPuntiGPSLavoro(punti, destinazione.ColonnaModello, destinazione.ColonnaNota,
                              opzioni.Locali, scartati, destinazione.SvuotaLavoro);
    attesa.Avanza(100);
    return fatto;
}
