/*
 * Keeps named polygonals of GPS bases in an INI store, edits their rows, computes them and prints
 * or hands on the result. A polygonal is a list of rows of 13 text cells: the first row is the
 * principal station, and the later rows are measured from it. A calculation checks the rows,
 * averages a position for the first, then processes each further recording against it, picks the
 * best solution from the output file and writes it back as text into the row. Rows are saved only
 * when the run was not broken off. The report and the transfer to the rover grid read those same
 * cells, so they show whatever was last loaded or computed.
 */
#include "gnss/NBPoligonali.h"

#include "foundation/CADGlobali.h"
#include "foundation/FileTesto.h"
#include "foundation/FinestraAttesa.h"
#include "foundation/Messaggi.h"
#include "gnss/NBDatumGlobali.h"
#include "gnss/NBImpElabGrafNav.h"
#include "gnss/NBImpElabNBPP.h"
#include "platform/Codifica.h"
#include "platform/FileIni.h"
#include "platform/Interfaccia.h"
#include "platform/Percorsi.h"
#include "platform/Traduzione.h"
#include "print/REMain.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELLavori.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace {

// Joins the cells of a stored row and the parts of a rover grid cell, and is also the field
// separator expected in the solution file, so changing it affects all three formats.
const QString Separatore = QStringLiteral("§");

void Avvisa(const QString& testo) {
    MostraMessaggio(testo, MB_OK | MB_ICONWARNING);
}

QString Numero(double valore) {
    return QString::asprintf("%15.3f", valore).trimmed();
}

QString Maiuscolo(const QString& testo) {
    return testo.trimmed().toUpper();
}

// A row of exactly 13 cells, whatever the stored text held.
QStringList Completa(QStringList celle) {
    // Short rows are padded and long ones cut, so code that has called this may index the columns
    // directly with [] instead of value().
    while (celle.size() < ColonnePoligonale)
        celle.append(QString());
    return celle.mid(0, ColonnePoligonale);
}

// A lone row without a name is what CaricaPoligonale returns when nothing is stored, so it counts
// as empty just like a list with no rows.
bool NomeVuoto(const RighePoligonale& righe) {
    return righe.isEmpty() || (righe.size() == 1 && righe[0].value(PolNome).trimmed().isEmpty());
}

// The same name with another extension, in the same folder.
QString ConEstensione(const QString& percorso, const QString& estensione) {
    // Only the last extension is replaced: "a.b.OBS" with ".NAV" gives "a.b.NAV".
    const QFileInfo info(percorso);
    return info.path() + '/' + info.completeBaseName() + estensione;
}

// The checks made before anything is computed: every row has a name and an existing recording.
bool ControllaRighe(const RighePoligonale& righe) {
    // Stops at the first bad row, so the user gets one message at a time; row numbers in the
    // messages start from 1.
    for (qsizetype r = 0; r < righe.size(); ++r) {
        const QString nome = Maiuscolo(righe[r].value(PolNome));
        if (nome.isEmpty()) {
            Avvisa(TraduciFormato(
                "Nome della base non specificato in riga %s.\n\nImpossibile continuare!",
                {QString::number(r + 1)}));
            return false;
        }
        const QString file = righe[r].value(PolFile).trimmed();
        if (file.isEmpty() || !EsisteFile(file)) {
            Avvisa(TraduciFormato(
                "File di registrazione della base %s non trovato: %s.\n\nImpossibile continuare!",
                {nome, QString::number(r + 1)}));
            return false;
        }
    }
    return true;
}

// The RINEX files of a station's recording: used as they are, or converted from a raw
// recording. 0 ready, 1 a kind that cannot be processed (told), 2 a failed conversion.
int RinexStazione(const QString& registrazione, int riga, bool soloGPS, FileRinex& rinex) {
    const int tipo = TipoRegistrazioneGPS(registrazione);
    if (tipo == RegistrazioneRinex) {
        rinex.Osservazioni = registrazione;
        // These paths are only derived from the recording's name and may point to files that do
        // not exist; CondividiNavigazione tries to fill such gaps before processing.
        rinex.NavigazioneGPS = ConEstensione(registrazione, ".NAV");
        rinex.NavigazioneGlonass = ConEstensione(registrazione, ".GNAV");
        return 0;
    }
    if (tipo == RegistrazioneSuperStar || tipo == RegistrazioneOEM)
        return ConvertiRegistrazioneInRinex(registrazione, soloGPS, rinex) == 0 ? 0 : 2;
    Avvisa(riga == 1 ? Traduci("Formato base in riga 1 non corretto: ") + registrazione
                     : TraduciFormato("Formato base in riga %s non corretto: %s",
                                      {QString::number(riga), registrazione}));
    return 1;
}

// Principal station and station share their navigation files: a missing one of the principal
// is taken from the station (and from its ".NAVX" form when there), then a missing one of the
// station from the principal.
void CondividiNavigazione(const QString& principale, const QString& stazione) {
    if (!EsisteFile(principale) && EsisteFile(stazione))
        CopiaFileSovrascrivi(stazione, principale, false);
    // This step does not ask whether the principal's plain file is already there. It must come
    // before the last copy, so that a station without navigation receives the file in its final
    // form.
    if (EsisteFile(principale + 'X'))
        CopiaFileSovrascrivi(principale + 'X', principale, false);
    if (!EsisteFile(stazione) && EsisteFile(principale))
        CopiaFileSovrascrivi(principale, stazione, false);
}

// The name depends only on the job and the extension, so every station of a run uses the same work
// files, one after the other.
QString FileLavoro(const QString& estensione) {
    return QDir(StatoCAD.CartellaTemporanea).filePath(GlobaliLavoro.NomeLavoro + estensione);
}

} // namespace

QStringList RigaPoligonaleVuota() {
    return Completa({});
}

QString FileStorePoligonali() {
    return QDir(GlobaliLavoro.CartellaLavori).filePath(QStringLiteral("GPSPOL.STA"));
}

QStringList ElencaPoligonali() {
    return FileIni(FileStorePoligonali()).LeggiSezioni();
}

bool SalvaPoligonale(const QString& nome, const RighePoligonale& righe) {
    // A polygonal without a name has nowhere to be stored; this counts as success, so choosing a
    // file or computing still works on unnamed rows.
    if (nome.isEmpty())
        return true;
    FileIni store(FileStorePoligonali());
    store.Raggruppa();
    // The old section goes first because loading reads R1, R2 and so on until a key is missing.
    // Saving 3 rows over 5 would otherwise leave R4 and R5 to be read back as part of the
    // polygonal.
    store.EliminaSezione(nome);
    for (qsizetype r = 0; r < righe.size(); ++r)
        store.ScriviTesto(nome, 'R' + QString::number(r + 1), Completa(righe[r]).join(Separatore));
    if (store.Conferma())
        return true;
    Avvisa(TraduciFormato("Impossibile scrivere il file %s", {FileStorePoligonali()}));
    return false;
}

// The result has at least one row: an unknown name, an empty name or an empty first key gives a
// single blank row. Reading ends at the first missing number, so the keys must stay consecutive.
RighePoligonale CaricaPoligonale(const QString& nome) {
    RighePoligonale righe;
    if (!nome.trimmed().isEmpty()) {
        const FileIni store(FileStorePoligonali());
        for (int r = 1; store.EsisteChiave(nome, 'R' + QString::number(r)); ++r) {
            const QString valore = store.LeggiTesto(nome, 'R' + QString::number(r));
            if (r == 1 && valore.isEmpty())
                break;
            righe.append(Completa(valore.split(Separatore)));
        }
    }
    if (righe.isEmpty())
        righe.append(RigaPoligonaleVuota());
    return righe;
}

// On success both arguments are replaced with the first polygonal left in the store, or with an
// empty name and one blank row when none is left. If the user declines or the write fails, they
// stay as they were.
bool CancellaPoligonale(QString& nome, RighePoligonale& righe) {
    if (nome.isEmpty())
        return false;
    if (MostraMessaggio(TraduciFormato("Eliminare la poligonale %s?", {nome}),
                        MB_YESNO | MB_ICONQUESTION) != IDYES)
        return false;
    FileIni store(FileStorePoligonali());
    if (!store.EliminaSezione(nome)) {
        Avvisa(TraduciFormato("Impossibile scrivere il file %s", {FileStorePoligonali()}));
        return false;
    }
    const QStringList rimaste = store.LeggiSezioni();
    nome = rimaste.isEmpty() ? QString() : rimaste.first();
    righe = CaricaPoligonale(nome);
    return true;
}

void InserisciRigaPoligonale(RighePoligonale& righe, int corrente) {
    // The new row goes before the current one. The index is clamped, so a negative value inserts
    // at the top and one equal to or beyond the size appends.
    righe.insert(qBound(0, corrente, int(righe.size())), RigaPoligonaleVuota());
}

void CancellaRigaPoligonale(RighePoligonale& righe, int& corrente) {
    if (corrente < 0 || corrente >= righe.size())
        return;
    // The last remaining row is blanked rather than removed, so the list keeps at least one row to
    // edit.
    if (righe.size() == 1) {
        righe[0] = RigaPoligonaleVuota();
        return;
    }
    righe.removeAt(corrente);
    // Removing the last row moves the selection up: with 3 rows and corrente 2, two rows remain
    // and corrente becomes 1. Elsewhere the index stays and points to the row that followed.
    if (corrente >= righe.size())
        corrente = int(righe.size()) - 1;
}

bool ScegliFilePoligonale(const QString& nome, RighePoligonale& righe, int riga) {
    if (riga < 0 || riga >= righe.size())
        return false;
    const QString attuale = righe[riga].value(PolFile).trimmed();
    const QString scelto = UI().ScegliFileDaAprire(
        Traduci("Registrazione"), EsisteFile(attuale) ? attuale : QString(),
        Traduci("File GPB,LOG,OEM,OBS") +
            QStringLiteral(" (*.GPB *.LOG *.OEM *.OBS *.gpb *.log *.oem *.obs);;") +
            Traduci("File NBgps") + QStringLiteral(" (*.OEM *.oem);;") + Traduci("File NBgps") +
            QStringLiteral(" (*.LOG *.log);;") + Traduci("File GPB") +
            QStringLiteral(" (*.GPB *.gpb);;") + Traduci("File Rinex OBS") +
            QStringLiteral(" (*.OBS *.obs);;") + Traduci("Tutti i file") + QStringLiteral(" (*)"));
    if (scelto.isEmpty())
        return false;
    // A row shorter than 13 cells would make the indexed assignment below go out of range.
    righe[riga] = Completa(righe[riga]);
    righe[riga][PolFile] = scelto;
    // The choice is stored at once. If the write fails the result is false, but the row in memory
    // already holds the new file.
    return SalvaPoligonale(nome, righe);
}

// Turns one rover row of the grid into one row per station, all with the same rover and each with
// its own base in cell 0. The checks come before the first change, so a refused request leaves the
// grid untouched.
bool AggiungiPoligonaleARover(QList<QStringList>& griglia, int riga, int colonna,
                              const RighePoligonale& poligonale) {
    if (colonna != 1 || riga < 0 || riga >= griglia.size()) {
        Avvisa(Traduci("Operazione fallita!\nE' necessario selezionare una rover"));
        return false;
    }
    const QString rover = griglia[riga].value(1);
    if (rover.trimmed().isEmpty()) {
        Avvisa(Traduci("Operazione fallita!\nNessn dato trovato della rover selezionata"));
        return false;
    }
    // The rover cell is a list joined with Separatore, and its second part is the path of the
    // recording.
    const QString file = rover.split(Separatore).value(1);
    if (!EsisteFile(file)) {
        Avvisa(TraduciFormato("Operazione fallita!\nFile della rover non trovato: %s", {file}));
        return false;
    }
    if (NomeVuoto(poligonale)) {
        Avvisa(Traduci("Operazione fallita!\nPoligonale vuota o non valida"));
        return false;
    }
    // A copy, not a reference, because the loop overwrites this row and then inserts others, which
    // may move the grid's elements.
    const QStringList modello = griglia[riga];
    for (qsizetype i = 0; i < poligonale.size(); ++i) {
        const QStringList& stazione = poligonale[i];
        // The principal station gets AUTO, while the others carry their offsets from it, for
        // example "#12.500#-3.200#8.000".
        const QString posizione = i == 0 ? QStringLiteral("AUTO")
                                         : '#' + stazione.value(PolDeltaX) + '#' +
                                               stazione.value(PolDeltaX + 1) + '#' +
                                               stazione.value(PolDeltaX + 2);
        QStringList nuova = modello;
        nuova[0] =
            QStringList{stazione.value(PolNome), QString(), posizione, "AUTO", "0.0", "0"}.join(
                Separatore) +
            Separatore;
        // The first station replaces the selected row and the rest follow below it in order. With
        // row 2 selected and 3 stations, rows 2 to 4 are filled and the old row 3 becomes row 5.
        if (i == 0)
            griglia[riga] = nuova;
        else
            griglia.insert(riga + i, nuova);
    }
    return true;
}

// Returns false only when the file cannot be opened. A file without a usable line returns true and
// leaves the solution at its defaults, which is why the caller also tests the quality.
bool LeggiMiglioreSoluzione(const QString& pos, SoluzionePoligonale& soluzione) {
    soluzione = {};
    QFile file(pos);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    // In Windows-1252 the separator is a single byte; decoding the file as UTF-8 would not yield
    // the character searched for below.
    const QStringList righe = DaWindows1252(file.readAll()).split('\n');
    double migliorSigma = 1000.0;
    // Lines are read from the last to the first and replaced only by a strictly better one, so
    // between equal solutions the later line of the file wins.
    for (qsizetype i = righe.size() - 1; i >= 0; --i) {
        const QString& riga = righe[i];
        if (riga.startsWith('%') || !riga.contains(Separatore))
            continue;
        const QStringList campi = riga.split(Separatore);
        bool ok = campi.size() >= 16;
        // Takes field numbers counted from 1 and clears ok if the text is not a number, so one
        // unreadable field discards the whole line.
        const auto numero = [&](int campo) {
            bool letto = false;
            const double valore = campi.value(campo - 1).trimmed().toDouble(&letto);
            ok = ok && letto;
            return valore;
        };
        const double x = numero(3), y = numero(4), z = numero(5);
        const int qualita = int(numero(6));
        const double s[3] = {numero(14), numero(15), numero(16)};
        if (!ok || qualita == 0)
            continue;
        // Counts the epochs of quality 1 or 2 in the whole file, whichever line is finally chosen.
        if (qualita == 1 || qualita == 2)
            ++soluzione.Epoche;
        // Overall deviation from the three components: 0.003, 0.004 and 0.012 give 0.013. It only
        // decides between lines of equal quality, since a lower quality number wins first: quality
        // 1 with 0.050 beats quality 2 with 0.010.
        const double sigma = std::sqrt(s[0] * s[0] + s[1] * s[1] + s[2] * s[2]);
        if (qualita < soluzione.Qualita || (qualita == soluzione.Qualita && sigma < migliorSigma)) {
            soluzione.Qualita = qualita;
            migliorSigma = sigma;
            soluzione.X = x;
            soluzione.Y = y;
            soluzione.Z = z;
            std::copy(std::begin(s), std::end(s), soluzione.Sqm);
        }
    }
    return true;
}

void CompilaRigaPoligonale(QStringList& riga, const double (&principale)[3],
                           const SoluzionePoligonale& soluzione) {
    riga = Completa(riga);
    const double delta[3] = {soluzione.X - principale[0], soluzione.Y - principale[1],
                             soluzione.Z - principale[2]};
    double e0 = 0, n0 = 0, q0 = 0, e = 0, n = 0, q = 0;
    // The zero offset gives the local components of the principal station itself. They are
    // subtracted below, so only the difference between the two stations remains.
    CalcolaComponentiLocali(principale[0], principale[1], principale[2], 0, 0, 0, e0, n0, q0);
    CalcolaComponentiLocali(principale[0], principale[1], principale[2], delta[0], delta[1],
                            delta[2], e, n, q);
    for (int k = 0; k < 3; ++k)
        riga[PolDeltaX + k] = Numero(delta[k]);
    // Horizontal distance and height difference share one cell. Differences of 30, 40 and -1.5
    // give "50.000/-1.500", which the report splits again at the slash.
    riga[PolDistDisl] = Numero(std::hypot(e - e0, n - n0)) + '/' + Numero(q - q0);
    riga[PolX] = Numero(soluzione.X);
    riga[PolX + 1] = Numero(soluzione.Y);
    riga[PolX + 2] = Numero(soluzione.Z);
    for (int k = 0; k < 3; ++k)
        riga[PolSqmE + k] = QString::asprintf("%.4f", soluzione.Sqm[k]);
    riga[PolEpoche] = QString::number(soluzione.Epoche);
}

// The rows are checked first, so a missing name or file is reported before the notice that the
// program is unavailable. The result is false in both cases and no row changes.
bool CalcolaPoligonaleGrafNav(const RighePoligonale& righe) {
    if (ControllaRighe(righe))
        Avvisa(Traduci("Elaborazione interrotta!\n\nIl programma di post-processing non è "
                       "disponibile su questo sistema."));
    return false;
}

bool CalcolaPoligonaleInterna(const QString& nome, RighePoligonale& righe, bool soloGPS,
                              double mascheraElevazione) {
    // Both checks come before the wait window opens, so this early return has nothing to close or
    // clean up.
    if (!ControllaRighe(righe) || !PreparaModuliElaborazione())
        return false;
    OpzioniElaborazioneGPS opzioni;
    opzioni.SoloGPS = soloGPS;
    opzioni.ElevazioneMinima = mascheraElevazione;
    AggiornaFinestraAttesa(AttesaApri, 0, Traduci("Calcolo della poligonale"));
    AggiornaFinestraAttesa(AttesaMassimo, int(righe.size()), QString());
    double principale[3] = {0, 0, 0};
    FileRinex base;
    bool completato = true;
    for (qsizetype r = 0; r < righe.size() && completato; ++r) {
        AggiornaFinestraAttesa(AttesaProgresso, int(r + 1), QString());
        QStringList& riga = righe[r];
        riga = Completa(riga);
        const QString registrazione = riga[PolFile].trimmed();
        FileRinex rinex;
        const int pronto = RinexStazione(registrazione, int(r + 1), soloGPS, rinex);
        // A failed conversion ends the whole run at any row, whereas a recording of an unsupported
        // kind is merely skipped when it is not the first.
        if (pronto == 2) {
            completato = false;
            break;
        }
        if (r == 0) {
            PosizioneMedia media;
            if (pronto != 0 ||
                !CalcolaPosizioneMediaRegistrazione(registrazione, false, opzioni, media)) {
                completato = false; // without the principal station nothing can follow
                break;
            }
            // The averaged position is in degrees and is turned into radians before the geocentric
            // conversion: 45 becomes about 0.785398.
            constexpr double Radianti = 3.141592653589793 / 180.0;
            Datum datum;
            datum.Tipo = 200;
            datum.Latitudine = media.Latitudine * Radianti;
            datum.Longitudine = media.Longitudine * Radianti;
            datum.Quota = media.Quota;
            datum.ConvertiGeograficheInGeocentriche();
            principale[0] = datum.X;
            principale[1] = datum.Y;
            principale[2] = datum.Z;
            riga[PolX] = Numero(datum.X);
            riga[PolX + 1] = Numero(datum.Y);
            riga[PolX + 2] = Numero(datum.Z);
            // The principal station is averaged, not measured from another, so the values an
            // earlier calculation left in these columns are emptied.
            for (int c = PolSqmE; c <= PolEpoche; ++c)
                riga[c].clear();
            // Kept for the following rows, which use these observations as their base and share
            // these navigation files. A file copied to the principal from one station can thus
            // serve the next ones too.
            base = rinex;
            continue;
        }
        if (pronto != 0)
            continue;
        CondividiNavigazione(base.NavigazioneGPS, rinex.NavigazioneGPS);
        CondividiNavigazione(base.NavigazioneGlonass, rinex.NavigazioneGlonass);
        ImpostazioniElaborazione dati;
        dati.Base = base.Osservazioni;
        dati.Rover = rinex.Osservazioni;
        dati.Uscita = FileLavoro(".POS");
        dati.Modo = 3;
        dati.FormatoSoluzione = 1;
        dati.TipoRiferimento = 2;
        std::copy(std::begin(principale), std::end(principale), dati.Riferimento);
        dati.Sistemi = soloGPS ? 1 : 7;
        dati.MascheraElevazione = mascheraElevazione;
        dati.MascheraSNR = 0;
        const QString impostazioni = FileLavoro(".SET");
        // The output path is the same for every station. Without this removal, a run that writes
        // nothing would leave the previous station's solution to be read as this one's.
        QFile::remove(dati.Uscita);
        // Only code 2 counts as a failure here; if another outcome leaves no output file, the
        // reading below notices it. The row is skipped and the run goes on.
        if (ScriviImpostazioniElaborazione(impostazioni, dati) == 2 ||
            EseguiElaborazione(impostazioni) == 2) {
            Avvisa(Traduci("Impossibile richiamare il modulo di elaborazione dati!"));
            continue;
        }
        SoluzionePoligonale soluzione;
        if (!LeggiMiglioreSoluzione(dati.Uscita, soluzione) || soluzione.Qualita == 1000) {
            // No usable solution: the row keeps what it had rather than a station at 0, 0, 0.
            Avvisa(Traduci("Qualità scadente della soluzione in linea ") + QString::number(r + 1));
            continue;
        }
        // A solution of lower quality is reported but still written into the row.
        if (soluzione.Qualita != 1)
            Avvisa(Traduci("Qualità scadente della soluzione in linea ") + QString::number(r + 1));
        CompilaRigaPoligonale(riga, principale, soluzione);
    }
    // Reached after a break as well, so the window is closed and the work files cleaned up however
    // the loop ended.
    AggiornaFinestraAttesa(AttesaChiudi, 0, QString());
    PulisciFileElaborazione(true);
    // After a break nothing is stored, although rows already computed keep their new values in
    // memory.
    return completato && SalvaPoligonale(nome, righe);
}

QStringList RigheRapportoPoligonale(const QString& nome, const RighePoligonale& righe) {
    const auto tre = [](const QStringList& riga, int prima) {
        // The three values are substituted in one pass, so a percent sign inside a cell is not
        // taken as a placeholder.
        return QStringLiteral("%1 , %2 , %3")
            .arg(riga.value(prima), riga.value(prima + 1), riga.value(prima + 2));
    };
    QStringList testo{QString(), "POLIGONALE DI BASI GPS " + nome, QString(), QString()};
    // With an empty list this gives a blank row, so the heading is still built, with empty values.
    const QStringList principale = Completa(righe.value(0));
    testo << "Base di riferimento : " + principale[PolNome] << "File : " + principale[PolFile]
          << "  Coordinate geocentriche WGS84 (X,Y,Z) : ...... " + tre(principale, PolX);
    for (qsizetype r = 1; r < righe.size(); ++r) {
        const QStringList riga = Completa(righe[r]);
        const QString distDisl = riga[PolDistDisl];
        // Without a slash, as in a row not yet computed, the whole cell is printed as the distance
        // and the height difference stays blank.
        const qsizetype barra = distDisl.indexOf('/');
        testo << QString() << "Base : " + riga[PolNome] << "File : " + riga[PolFile]
              << "  Coordinate geocentriche WGS84 (X,Y,Z) : ...... " + tre(riga, PolX)
              << "  Delta X,Y,Z da base di riferimento : ......... " + tre(riga, PolDeltaX)
              << "  Scarti elaborazione in est,Nord,Quota: ....... " + tre(riga, PolSqmE)
              << "  Distanza da base di riferimento : ............ " +
                     (barra < 0 ? distDisl : distDisl.left(barra))
              << "  Dislivello da base di riferimento : .......... " +
                     (barra < 0 ? QString() : distDisl.mid(barra + 1))
              << "  Epoche di elaborazione valide : .............. " + riga[PolEpoche];
    }
    return testo;
}

bool StampaPoligonale(const QString& nome, const RighePoligonale& righe) {
    if (righe.isEmpty()) {
        Avvisa(Traduci("Non ci sono dati validi su poligonali di basi GPS!"));
        return false;
    }
    // The name is fixed, so each report takes the place of the previous one. The editor is opened
    // only after the file has been written.
    const QString file = QDir(StatoCAD.CartellaTesti).filePath(QStringLiteral("GPSBasePolyg.TXT"));
    if (!SalvaRighe(file, RigheRapportoPoligonale(nome, righe))) {
        Avvisa(TraduciFormato("Impossibile scrivere il file %s", {file}));
        return false;
    }
    ApriFileEditor(file, QString(), true, true);
    return true;
}
