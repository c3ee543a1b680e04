/*
 * Reads points from two kinds of GNSS text file into the open points table. Both imports split the
 * text into lines, find the data between a start and an end marker, take a snapshot of the table,
 * settle the model column that receives the elevations, and then run the data lines through the
 * coordinate and name checks before placing them. A line that fails is entered in the account and
 * skipped, while a failure after the snapshot is taken restores the table. The log import also
 * carries state from line to line: the base point, the zone, the last elevation and the shift
 * between zones.
 */
#include "survey/points/VELEditaInputPuntiGnss.h"

#include "foundation/FinestraAttesa.h"
#include "foundation/Messaggi.h"
#include "foundation/stringhe.h"
#include "platform/Codifica.h"
#include "platform/Interfaccia.h"
#include "platform/Percorsi.h"
#include "platform/Tabella.h"
#include "platform/Traduzione.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELModelli.h"
#include "survey/points/VELEditaInputPunti.h"
#include "survey/points/VELImportaPunti.h"
#include "survey/points/VELResocontoImportazione.h"

#include <QFile>
#include <QRegularExpression>

#include <cmath>

#include <optional>

namespace {

// Separates the attributes inside a log line and also the fields of a result-file line.
const QChar Paragrafo(0x00A7);
const char* const TitoloRigheGnss = "Righe del file non importate: %s";

// A name the name column cannot hold refuses its line.
bool NomeAccettato(const QString& nome, int larghezza, int riga, const QString& testo,
                   ResocontoImportazione& resoconto) {
    // An empty reason means acceptance, so one string both decides and tells the account why.
    const QString motivo = MotivoNomeRifiutato(nome, larghezza);
    if (!motivo.isEmpty())
        resoconto.Rifiuta({riga, testo, motivo});
    return motivo.isEmpty();
}

int LarghezzaNome(const Tabella& punti) {
    // Without a NUM column the width is 0; the index -1 must not reach Struttura().
    const int num = punti.PosizioneCampo("NUM");
    return num < 0 ? 0 : punti.Struttura()[num].Larghezza;
}

// The file's lines, decoded as the field programs write them (UTF-8 or Windows-1252); false
// when unreadable.
bool LeggiRighe(const QString& percorso, QStringList& righe) {
    QFile file(percorso);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray byte = file.readAll();
    // readAll returns what it got without signalling a failure, so only the error state tells a
    // partly read file from a whole one.
    if (file.error() != QFileDevice::NoError)
        return false;
    // "\r\n" stands before "\r" so that a Windows line end counts as one break; otherwise it would
    // add an empty line and shift the line numbers in the account. An empty file splits into one
    // empty string, which the next step removes, leaving no lines at all.
    righe = DaTestoFile(byte).split(QRegularExpression("\r\n|\n|\r"));
    // The line break that ends the last line opens no line.
    if (!righe.isEmpty() && righe.last().isEmpty())
        righe.removeLast();
    return true;
}

// The text from the first `chiave` of the attributes up to the next "§"; empty when the key is
// missing.
QString Voce(const QString& attributi, const QString& chiave) {
    // The key stays in the result: "Zone:" in "A:1§Zone:32§B:2" gives "Zone:32".
    const qsizetype inizio = attributi.indexOf(chiave);
    if (inizio < 0)
        return {};
    return attributi.mid(inizio).section(Paragrafo, 0, 0);
}

// East, North and elevation of a line, each field through the import's rule, an elevation
// left empty the unknown one; false, with the line refused, when one cannot be read.
bool Coordinate(const QStringList& campi, int est, int riga, const QString& testo,
                ResocontoImportazione& resoconto, double valori[3]) {
    const QString nomi[3] = {QStringLiteral("Est"), QStringLiteral("Nord"), QString()};
    for (int i = 0; i < 3; ++i) {
        const NumeroImportato numero = LeggiNumeroImportato(campi.value(est + i), nomi[i]);
        // The test for a blank elevation comes before the validity test, so it yields
        // QuotaSconosciuta whatever numero says, while East and North have to be valid.
        if (i == 2 && campi.value(est + i).trimmed().isEmpty()) {
            valori[i] = QuotaSconosciuta;
        } else if (!numero.Valido) {
            // valori may be partly filled here, so callers may use it only after a true result.
            resoconto.Rifiuta({riga, testo, numero.Motivo});
            return false;
        } else {
            valori[i] = numero.Valore;
        }
    }
    return true;
}

// The point of row `riga` took `quota` and, into the note column `colonnaNota` (empty: none),
// `nota`, for line `linea`: what the account tells of them.
void SegnalaQuotaENota(const Tabella& punti, int riga, double quota, const QString& colonnaNota,
                       const QString& nota, int linea, ResocontoImportazione& resoconto) {
    // The name is read back from the table, so the row must already be named when this is called.
    if (!QuotaNota(quota))
        resoconto.SenzaQuota(linea, punti.LeggiTesto(riga, "NUM").trimmed());
    if (!colonnaNota.isEmpty())
        SegnalaNotaTroncata(punti, riga, punti.PosizioneCampo(colonnaNota), nota, linea, resoconto);
}

using Scelte = ScelteInputGpsLog;
// The key strings name the entries in the settings file; changing one would lose the choice saved
// under the old key.
constexpr CampoImpostazioni<Scelte> CampiInputGpsLog[] = {
    {"INPUTNBGPS", "DirNbGps", &Scelte::Cartella, ""},
    {"INPUTNBGPS", "ImportaCD", &Scelte::ImportaCD, false},
    {"INPUTNBGPS", "ImportaLocali", &Scelte::ImportaLocali, false},
    {"INPUTNBGPS", "CBCaposaldo", &Scelte::CBCaposaldo, false},
    {"INPUTNBGPS", "Caposaldo", &Scelte::Caposaldo, 0.0},
    {"INPUTNBGPS", "EliminarePuntiDoppi", &Scelte::EliminaDoppi, true},
};

} // namespace

// The extern declaration in the header gives this const object external linkage; without it the
// object would be private to this source.
const GruppoImpostazioni<ScelteInputGpsLog> ImpostazioniInputGpsLog{FileImpostazioniRilievo,
                                                                    CampiInputGpsLog};

QString QualitaPuntoGnss(const QString& attributi) {
    const QString tipo = EstraiValoreChiave(attributi, "NAVTYPE:", "0");
    const QString satelliti = EstraiValoreChiave(attributi, "NSAT:", "0");
    const QString precisione = EstraiValoreChiave(attributi, "RNAV:", "0.00");
    const QString gdop = EstraiValoreChiave(attributi, "GDOP:", "0.00");
    // STATXYZ: alone decides the class: it gives 1 whatever NAVTYPE: and RNAV: hold. With 9
    // satellites, precision 0.02 and GDOP 1.8 such a point reads "1;9;0.02;1.8". Trimming serves
    // only the conversion to numbers; the text keeps the values as extracted.
    const int classe =
        attributi.contains("STATXYZ:")
            ? 1
            : ClasseQualitaGnss(tipo.trimmed().toInt(), precisione.trimmed().toDouble());
    return QString::number(classe) + ';' + satelliti + ';' + precisione + ';' + gdop;
}

RisultatoInputGnss ImportaGpsLog(Tabella& punti, const RichiestaInputGpsLog& richiesta) {
    RisultatoInputGnss risultato;
    QString modello;
    const QString percorso =
        ControllaImportazione(punti, richiesta.Cartella, richiesta.File, richiesta.Strato,
                              richiesta.CancellaDati, modello);
    // An empty path means the checks ended the import. No wait window is open and no snapshot
    // taken yet, so a plain return is enough.
    if (percorso.isEmpty())
        return risultato;
    const std::optional<double> caposaldo = LeggiNumeroReale(richiesta.Caposaldo);
    // The benchmark text matters only when CBCaposaldo is on; otherwise unreadable text passes and
    // is saved as 0. Beyond this test caposaldo holds a value whenever CBCaposaldo is true, which
    // the loop relies on when it dereferences it.
    if (richiesta.CBCaposaldo && !caposaldo) {
        MostraMessaggio(Traduci("Attenzione: il valore inserito non è corretto"),
                        MB_OK | MB_ICONWARNING);
        return risultato;
    }
    ApriAttesaImportazione();
    // The values are matched to ScelteInputGpsLog by position, so their order must follow its
    // members. They are saved before the file is read and stay saved if the import fails later.
    ImpostazioniInputGpsLog.Scrivi({richiesta.Cartella, richiesta.ImportaCD,
                                    richiesta.ImportaLocali, richiesta.CBCaposaldo,
                                    caposaldo.value_or(0), richiesta.EliminaDoppi});
    QStringList righe;
    if (!LeggiRighe(percorso, righe)) {
        ChiudiAttesaImportazione();
        MostraErrore(TraduciFormato("Impossibile aprire il file %s", {percorso}),
                     MB_OK | MB_ICONERROR);
        return risultato;
    }
    // The data lie between the line of "[#<POINT]" and that of "[#POINT>]".
    qsizetype inizio = 0, fine = righe.size();
    // For each marker the first match counts, in any letter case and with other text around it. A
    // missing start marker leaves the reading to begin at index 0, a missing end marker lets it
    // run to the end of the file.
    for (qsizetype i = 0; i < righe.size(); ++i)
        if (righe[i].trimmed().toUpper().contains("[#<POINT]")) {
            inizio = i + 1;
            break;
        }
    for (qsizetype i = 0; i < righe.size(); ++i)
        if (righe[i].trimmed().toUpper().contains("[#POINT>]")) {
            fine = i;
            break;
        }
    const QString separatore = richiesta.Separatore;
    // The range test must come first: it keeps righe[inizio] valid for an empty file or a start
    // marker on the last line. The separator is looked for in the first data line only.
    if (inizio >= fine || !righe[inizio].contains(separatore)) {
        ChiudiAttesaImportazione();
        MostraMessaggio(Traduci("ATTENZIONE: Separatore non valido"), MB_OK | MB_ICONWARNING);
        return risultato;
    }
    // Taken after the file checks and before the first change to the table, so the failures below
    // can put the points back.
    IstantaneaImportazione istantanea;
    if (!istantanea.Prendi(punti)) {
        ChiudiAttesaImportazione();
        return risultato;
    }
    AggiornaFinestraAttesa(AttesaMessaggio, 0, Traduci("Caricamento file di NBgps..."));
    if (richiesta.CancellaDati && !CancellaDatiPunti(punti, modello, false)) {
        ChiudiAttesaImportazione();
        istantanea.Ripristina(punti);
        return risultato;
    }
    // Settled after the deletion, so the column is chosen in the table as the deletion left it.
    modello = ModelloImportazione(punti, modello);
    if (modello.isEmpty()) {
        ChiudiAttesaImportazione();
        istantanea.Ripristina(punti);
        return risultato;
    }
    const QString nota = ColonnaNotaDi(punti, modello);
    const bool descrizione = punti.PosizioneCampo("DESCRIZION") >= 0;
    AggiornaFinestraAttesa(AttesaMassimo, int(fine - inizio), QString());
    AggiornaFinestraAttesa(AttesaMessaggio, 0, Traduci("Input punti..."));
    ResocontoImportazione& resoconto = risultato.Resoconto;
    // The lines up to the data's end marker (or the file's end) are read.
    resoconto.Lette = int(std::min<qsizetype>(fine + 1, righe.size()));
    const int larghezzaNome = LarghezzaNome(punti);
    PosaPuntiTabella posa(punti, richiesta.EliminaDoppi, resoconto, int(fine - inizio));
    std::optional<CatenaLinee> linee;
    if (richiesta.ImportaCD)
        linee.emplace(GlobaliLavoro.NomeLavoro, modello);
    // A line refused ends the chain: no boundary joins over a point the file gave.
    const auto fineCatena = [&linee] {
        // An empty name with code 0 is what breaks the chain.
        if (linee)
            linee->Punto(QString(), 0, 0, 0, 0);
    };
    // Zero bases leave the coordinates as read until a base line is met. scarto is the running
    // shift that changes of zone add to the elevations.
    double baseE = 0, baseN = 0, baseZ = 0, scarto = 0, quotaPrecedente = 0;
    QString zonaPrecedente;
    bool prima = true;
    for (qsizetype i = inizio; i < fine; ++i) {
        const QString& riga = righe[i];
        const int linea = int(i + 1);
        AggiornaFinestraAttesa(AttesaProgresso, int(i - inizio + 1), QString());
        if (riga.trimmed().isEmpty())
            continue;
        const QStringList campi = riga.split(separatore);
        // Counts fields from 1: 1 is the base mark, 2 the name, 3 to 5 the coordinates, 7 the
        // note, 8 the attributes. Coordinate takes the zero-based index, so its 2 is field 3.
        // value() gives an empty string for a field the line lacks, so a short line cannot read
        // past the list.
        const auto campo = [&campi](int n) { return campi.value(n - 1); };
        double letti[3];
        if (!Coordinate(campi, 2, linea, riga, resoconto, letti)) {
            fineCatena();
            continue;
        }
        // The shift is added only to a known elevation; added to QuotaSconosciuta it could turn
        // the marker into an ordinary number.
        const bool conQuota = QuotaNota(letti[2]);
        double est = letti[0], nord = letti[1], quota = conQuota ? letti[2] + scarto : letti[2];
        // The base is set before the subtraction, so the base line itself comes out at East 0 and
        // North 0. A further line marked 1 replaces the base for the lines after it.
        if (richiesta.ImportaLocali && campo(1).trimmed() == "1") {
            baseE = est;
            baseN = nord;
            baseZ = quota;
        }
        est -= baseE;
        nord -= baseN;
        // An elevation measured from a base of unknown elevation is unknown too.
        quota = conQuota && QuotaNota(baseZ) ? quota - baseZ : QuotaSconosciuta;
        // With a base at 12, a reading of 15 and a benchmark of 50, the difference is 3 and the
        // elevation stored is 50 - 3 = 47.
        if (richiesta.CBCaposaldo && QuotaNota(quota))
            quota = *caposaldo - quota;
        const QString attributi = campo(8);
        // A line without "Zone:" is taken to lie in the zone of the line before, so it cannot
        // count as a change.
        const QString zona =
            attributi.contains("Zone:") ? Voce(attributi, "Zone:") : zonaPrecedente;
        // The first readable line only sets the zone. Later, with no base or benchmark, a last
        // elevation of 105 and a reading of 100 in the new zone make scarto 5, so a following 102
        // is stored as 107.
        if (zona != zonaPrecedente && !prima) {
            // A change of zone: the line is not a point, and the elevations after it follow on
            // from the one before.
            if (QuotaNota(quotaPrecedente) && QuotaNota(quota))
                scarto += quotaPrecedente - quota;
            resoconto.Rifiuta({linea, riga, Traduci("cambio di zona, punto non importato")});
            fineCatena();
        } else if (!NomeAccettato(campo(2).trimmed(), larghezzaNome, linea, riga, resoconto)) {
            fineCatena();
        } else {
            bool trovato = false;
            // When trovato comes back true the row keeps its name, but this line still overwrites
            // its elevation, note and quality.
            const int r = posa.Posa(est, nord, linea, trovato);
            if (!trovato)
                posa.Nomina(r, campo(2).trimmed(), linea);
            // Read back after Nomina, so the account and the chain use the name the table holds,
            // which may not be the one in the line.
            const QString nome = punti.LeggiTesto(r, "NUM").trimmed();
            punti.ScriviReale(r, modello, quota);
            if (!nota.isEmpty())
                punti.ScriviTesto(r, nota, campo(7));
            SegnalaQuotaENota(punti, r, quota, nota, campo(7), linea, resoconto);
            if (descrizione)
                punti.ScriviTesto(r, "DESCRIZION", QualitaPuntoGnss(attributi));
            if (linee) {
                // "T:c5" is cut and raised to "T:C" and passes on 'C'; a missing or different code
                // passes 0. The third character is read only after a match, so it exists.
                const QString codice = Voce(attributi, "T:").left(3).toUpper();
                linee->Punto(nome, est, nord, quota,
                             codice == "T:C" || codice == "T:D" ? codice[2].toLatin1() : 0);
            }
        }
        // Also reached by a line dropped for its name or zone, so the next line is compared with
        // the last one whose coordinates could be read.
        quotaPrecedente = quota;
        zonaPrecedente = zona;
        prima = false;
    }
    // The chained lines are written once all points are placed; a failure here takes the points
    // back too, so the import does not stay half done.
    if (linee && !linee->Scrivi()) {
        ChiudiAttesaImportazione();
        MostraErrore(Traduci("Attenzione: impossibile aprire l'archivio dei contorni"),
                     MB_OK | MB_ICONERROR);
        istantanea.Ripristina(punti);
        return risultato;
    }
    ConcludiImportazione(punti, &resoconto, TitoloRigheGnss, richiesta.AggDBInfo, {modello},
                         TraduciFormato("Input dal file %s di NBgps", {percorso}), "NB");
    // Modello is filled only on this path; the earlier returns leave it empty.
    risultato.Modificato = istantanea.Conferma(punti);
    risultato.Modello = modello;
    return risultato;
}

RisultatoInputGnss ImportaRisultatiGnss(Tabella& punti,
                                        const RichiestaInputRisultatiGnss& richiesta) {
    RisultatoInputGnss risultato;
    if (!punti.Aperta())
        return risultato;
    if (richiesta.Cartella.trimmed().isEmpty()) {
        MostraMessaggio(Traduci("ATTENZIONE: Nessun file selezionato per l' importazione dei dati"),
                        MB_OK | MB_ICONINFORMATION);
        return risultato;
    }
    const QString percorso = RisolviPercorso(richiesta.Cartella + richiesta.File);
    QStringList righe;
    if (!LeggiRighe(percorso, righe)) {
        MostraErrore(TraduciFormato("Impossibile aprire il file %s", {percorso}),
                     MB_OK | MB_ICONERROR);
        return risultato;
    }
    // The last start and the last end line count; the two profiles are read alike.
    qsizetype inizio = -1, fine = righe.size();
    for (qsizetype i = 0; i < righe.size(); ++i) {
        // These markers must equal the whole line, case and blanks included, unlike those of the
        // log. An end line standing before the last start line leaves an empty range and no
        // points.
        if (righe[i] == "START NORBA FORMAT: NB_UTM" || righe[i] == "START NORBA FORMAT: NB_LOCAL")
            inizio = i;
        else if (righe[i] == "END NORBA FORMAT")
            fine = i;
    }
    // A file without its start line is no result file: its first line is no point.
    if (inizio < 0) {
        MostraMessaggio(Traduci("ATTENZIONE: Il file selezionato non contiene punti nel formato "
                                "\"START NORBA FORMAT\""),
                        MB_OK | MB_ICONWARNING);
        return risultato;
    }
    IstantaneaImportazione istantanea;
    if (!istantanea.Prendi(punti))
        return risultato;
    // Each return from here on has to switch the wait cursor off again.
    UI().CursoreAttesa(true);
    QString modello;
    if (richiesta.CancellaDati) {
        // value(0) is an empty string when the list holds no model; modello then stays empty and
        // ModelloImportazione chooses further down.
        const QStringList modelli = LeggiModelliPunti(&punti, GlobaliLavoro.NomeLavoro);
        // Every model but the first goes; the points go into the one kept.
        if (!CancellaDatiPunti(punti, modelli.value(0), true)) {
            UI().CursoreAttesa(false);
            istantanea.Ripristina(punti);
            return risultato;
        }
        modello = modelli.value(0);
    } else {
        // The number after the highest, read whole (QUOTA12 is model 12).
        const int numero = CalcolaNuovoCampoModello(punti).mid(5).toInt();
        const int aggiunto =
            AggiungiModelloPunti(punti, GlobaliLavoro.NomeLavoro, true, numero, QuotaSconosciuta);
        // A negative result carries the column's number: -12 gives "QUOTA12". Any other result
        // leaves modello empty for the fallback below.
        if (aggiunto < 0)
            modello = "QUOTA" + QString::number(-aggiunto);
    }
    if (modello.isEmpty())
        modello = ModelloImportazione(punti, QString());
    if (modello.isEmpty()) {
        UI().CursoreAttesa(false);
        istantanea.Ripristina(punti);
        return risultato;
    }
    const QString nota = ColonnaNotaDi(punti, modello);
    ResocontoImportazione& resoconto = risultato.Resoconto;
    resoconto.Lette = int(std::min<qsizetype>(fine + 1, righe.size()));
    const int larghezzaNome = LarghezzaNome(punti);
    PosaPuntiTabella posa(punti, false, resoconto, int(fine - inizio));
    // The start line and the two lines after it are passed over: with the start at index 4, the
    // first point is looked for at index 7.
    for (qsizetype i = inizio + 3; i < fine; ++i) {
        const int linea = int(i + 1);
        if (righe[i].trimmed().isEmpty())
            continue;
        // Fields count from 0 here: 1 is the name, 2 to 4 the coordinates, 5 the note.
        const QStringList campi = righe[i].split(Paragrafo);
        double letti[3];
        // The test stops at the first failure, so a line with both bad coordinates and a bad name
        // is listed once.
        if (!Coordinate(campi, 2, linea, righe[i], resoconto, letti) ||
            !NomeAccettato(campi.value(1).trimmed(), larghezzaNome, linea, righe[i], resoconto))
            continue;
        bool trovato = false;
        const int r = posa.Posa(letti[0], letti[1], linea, trovato);
        // Unlike in the log import, the line's name is given whatever trovato says.
        posa.Nomina(r, campi.value(1).trimmed(), linea);
        punti.ScriviReale(r, modello, letti[2]);
        if (!nota.isEmpty())
            punti.ScriviTesto(r, nota, campi.value(5).trimmed());
        SegnalaQuotaENota(punti, r, letti[2], nota, campi.value(5).trimmed(), linea, resoconto);
    }
    UI().CursoreAttesa(false);
    ControllaEMostraImportazione(punti, &resoconto, TitoloRigheGnss);
    risultato.Modificato = istantanea.Conferma(punti);
    risultato.Modello = modello;
    return risultato;
}
