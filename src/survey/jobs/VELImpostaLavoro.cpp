/*
 * Runs the job list of the survey workbench: it reads the jobs archive into a table of cells,
 * makes the chosen job current with its drawing, and creates, duplicates and deletes jobs. The
 * list, its order and a Tag flag live in StatoImpostaLavoro, which the functions share.
 * PreparaImpostaLavoro has to come first, since it lays out the title row and reads the order;
 * LavoroDellElenco then decides which job to show and ApriElencoLavori applies that and fills the
 * rows. ImpostaLavoroSelezionato raises Tag while the job changes, and CaricaElencoLavori loads
 * the job's drawing only when it finds Tag raised. Changes to the archive are followed by a refill
 * of the list, once the archive is closed.
 */
#include "survey/jobs/VELImpostaLavoro.h"

#include "cad/files/CADFunzioniInternet.h"
#include "cad/files/CADSalva.h"
#include "foundation/CADFunzioni.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADImpostazioni.h"
#include "foundation/CADRigenera.h"
#include "foundation/CADServizi.h"
#include "foundation/Clessidra.h"
#include "foundation/Messaggi.h"
#include "foundation/stringhe.h"
#include "platform/Interfaccia.h"
#include "platform/Percorsi.h"
#include "platform/Tabella.h"
#include "platform/Traduzione.h"
#include "print/ImpostazioniStampaTesto.h"
#include "survey/jobs/FunzioniDBase.h"
#include "survey/jobs/ImpostazioniRilievo.h"
#include "survey/jobs/VARFinG.h"
#include "survey/jobs/VELColoriLayer.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELLavori.h"
#include "survey/jobs/VELModelli.h"
#include "survey/jobs/VELTransazioneLavoro.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <numeric>

TStatoImpostaLavoro StatoImpostaLavoro;

namespace {

// Hands out the shared list itself, not a copy, so writing through it changes what the dialog
// shows. Row 0 holds the titles, jobs start at row 1, and a selected row of 0 means that no job is
// selected.
TElencoLavori& Elenco() {
    return StatoImpostaLavoro.Elenco;
}

const QString NessunLavoro = QStringLiteral("?");

// Job names are compared in this form, so " scavo" and "SCAVO" are the same job.
QString Maiuscolo(const QString& testo) {
    return testo.trimmed().toUpper();
}

// The job list window: maximised or not, and each column's width (-1 when not saved).
constexpr Impostazione<bool> ElencoMassimizzato{FileImpostazioniRilievo, "SetWork", "WindMax",
                                                false};
// The column number takes the place of %1, giving Col0, Col1 and so on; PreparaImpostaLavoro reads
// the same keys that SalvaImpostazioniElenco writes.
constexpr Impostazione<int> LarghezzaColonna{FileImpostazioniRilievo, "SetWork", "Col%1", -1};

QString FiltroLavori() {
    return Traduci("Lavori Velmar") + " (*.vew *.VEW);;" + Traduci("Tutti i files") + " (*)";
}

// The file name of a path without its folder and its extension, upper case.
QString NomeLavoroDa(const QString& percorso) {
    const QString nome = QFileInfo(percorso.trimmed()).fileName();
    // Only the last dot starts the extension: "scavo.2.vew" gives SCAVO.2, and a name without a
    // dot is kept whole.
    const int punto = nome.lastIndexOf('.');
    return Maiuscolo(punto < 0 ? nome : nome.left(punto));
}

// A job named: "?" is no job at all, there is nothing to look for.
bool LavoroImpostato(const QString& lavoro) {
    // Expects a trimmed name: "? " with a blank would pass as a job.
    return !lavoro.isEmpty() && lavoro != NessunLavoro;
}

// The jobs archive opened for an action of the dialog; when it does not open the user is
// told which file and why, under `messaggio`.
bool ApriArchivioLavori(Tabella& archivio,
                        const QString& messaggio = Traduci("Errore: Impossibile continuare")) {
    return ApriTabellaSpiegando(archivio, ArchivioLavori(), messaggio);
}

// The list's order: the archive's column of each order code 1..6.
const char* const ColonneOrdine[] = {"NOME",      "CODICE",    "DATA_COMM",
                                     "NOMIN_TEC", "NOMIN_CLI", "DESCRIZION"};

// A date of commission as written by this program or by the older editions ("/" between
// its parts); an invalid date sorts before every date.
QDate DataDiOrdine(const QString& testo) {
    QString data = testo.trimmed();
    // "12/03/1998" and "12.03.1998" both become "12-03-1998" before the conversion.
    data.replace('/', '-').replace('.', '-');
    return ConvertiTestoData(data);
}

// The live records of the archive in the order of the list: as they stand, or by the
// order column (a date for the date of commission), equal keys keeping archive order.
std::vector<int> RecordInOrdine(const Tabella& archivio) {
    std::vector<int> record;
    for (int r = 0; r < archivio.ContaRecord(); ++r)
        if (!archivio.Cancellato(r))
            record.push_back(r);
    // The order comes from a setting and may hold another number; outside 1..6 the archive order
    // stands, which also keeps the index into ColonneOrdine within its six entries.
    const int ordine = StatoImpostaLavoro.Ordine;
    if (ordine < 1 || ordine > 6)
        return record;
    const QString colonna = QString::fromLatin1(ColonneOrdine[ordine - 1]);
    if (archivio.PosizioneCampo(colonna) < 0)
        return record;
    const bool discendente = StatoImpostaLavoro.Discendente;
    // Descending order swaps the operands instead of negating the result: equal keys then compare
    // false both ways, as stable_sort requires, and keep their archive order.
    const auto prima = [&](int a, int b) {
        if (colonna == QLatin1String("DATA_COMM")) {
            const QDate da = DataDiOrdine(archivio.LeggiTesto(a, colonna));
            const QDate db = DataDiOrdine(archivio.LeggiTesto(b, colonna));
            return discendente ? db < da : da < db;
        }
        // The other columns compare byte by byte, so case counts: "a" comes after "Z".
        const QByteArray ta = archivio.LeggiGrezzo(a, colonna);
        const QByteArray tb = archivio.LeggiGrezzo(b, colonna);
        return discendente ? tb < ta : ta < tb;
    };
    std::stable_sort(record.begin(), record.end(), prima);
    return record;
}

void RiempiElenco(const Tabella& archivio) {
    const std::vector<int> ordinati = RecordInOrdine(archivio);
    TElencoLavori& elenco = Elenco();
    // Keeps the title row and drops the jobs, so the columns must have been set up before. Riga
    // stays 0 when the current job is not in the archive.
    elenco.Celle.resize(1);
    elenco.Riga = 0;
    const QString corrente = Maiuscolo(GlobaliLavoro.NomeLavoro);
    for (const int record : ordinati) {
        const int riga = int(elenco.Celle.size());
        // The empty row has to exist first, because ScriviRigaElencoLavori ignores a row outside
        // the list.
        elenco.Celle.append(QStringList());
        ScriviRigaElencoLavori(archivio, record, riga);
        // The test on row 0 keeps the first match if the archive holds the name twice.
        if (elenco.Riga == 0 && Maiuscolo(archivio.LeggiTesto(record, "NOME")) == corrente)
            elenco.Riga = riga;
    }
    // Up to row 6 the list starts at its first job; further down, four rows stay visible above the
    // current one: row 10 gives a top row of 6.
    elenco.RigaSuperiore = elenco.Riga > 6 ? elenco.Riga - 4 : 1;
}

bool CaricamentoDisegnoAttivo() {
    return ZovIni::AggDis.Valore();
}

// Two empty names count as the same drawing, an empty and a filled one as different. Otherwise the
// resolved absolute paths are compared, so a relative and a full path to one file agree.
bool StessoDisegno(const QString& a, const QString& b) {
    if (a.trimmed().isEmpty() || b.trimmed().isEmpty())
        return a.trimmed().isEmpty() && b.trimmed().isEmpty();
    return QFileInfo(RisolviPercorso(a)).absoluteFilePath() ==
           QFileInfo(RisolviPercorso(b)).absoluteFilePath();
}

// Making this job current would put its drawing in place of the one open.
bool DisegnoDaSostituire(const QString& disegnoLavoro) {
    // With drawing loading switched off in the settings this is false, and the user is not asked
    // about the open drawing either.
    return CaricamentoDisegnoAttivo() && !StessoDisegno(disegnoLavoro, StatoCAD.FileDisegno);
}

// The user has already agreed to lose the changes of the open drawing.
bool AbbandonoConfermato = false;

void CaricaPrototipoPlanimetrie(const QString& prototipo) {
    ScriviMessaggio(TraduciFormato("Caricamento prototipo standard: %s", {prototipo}));
    QString errore;
    if (!ServiziDisegno.LeggiDisegno(RisolviPercorso(prototipo), errore)) {
        // Half a prototype is no prototype: the drawing stays empty.
        InizializzaNuovoDisegno();
        MostraErrore(Traduci("Si è verificato un errore durante il caricamento del prototipo "
                             "standard") +
                         "\n(" + errore + ')',
                     MB_OK | MB_ICONERROR);
        ScriviMessaggio(Traduci("Errore durante il caricamento: prototipo scartato"));
        return;
    }
    AggiornaElencoTipiLinea();
    AggiornaElencoLayer();
    // The view is reset to a square of 100 by 100 units with its origin at 0,0.
    StatoCAD.EstensioneMinX = StatoCAD.EstensioneMinY = 0;
    StatoCAD.EstensioneMaxX = StatoCAD.EstensioneMaxY = 100;
    // At least 1 pixel, so that an image not yet sized does not cause a division by zero.
    const double larghezza = std::max(1, StatoCAD.ImmagineDisegno.width());
    const double altezza = std::max(1, StatoCAD.ImmagineDisegno.height());
    // Units per pixel, the larger of the two so that the whole square fits: an 800 by 400 image
    // gives 0.125 and 0.25, and 0.25 is used.
    StatoCAD.ScalaVista = std::max(100 / larghezza, 100 / altezza);
    StatoCAD.OrigineVistaX = StatoCAD.OrigineVistaY = 0;
    RigeneraDisegno(true);
    ScriviMessaggio(Traduci("Prototipo caricato correttamente"));
}

// The current job's drawing in place of the open one; a job without a drawing starts an
// empty one from the plans prototype of CAD.INI. False when the open drawing stayed (the
// user kept it, or the job's drawing could not be read).
bool CaricaDisegno() {
    // The user has answered in ImpostaLavoroSelezionato; the open drawing no longer counts as
    // modified when it is replaced.
    if (AbbandonoConfermato)
        StatoCAD.DisegnoModificato = false;
    const QString disegno = GlobaliLavoro.FileDisegnoLavoro;
    if (!disegno.isEmpty() && EsisteFile(disegno)) {
        CaricaFileDisegno(disegno, true);
        // Success is judged by the drawing now open: if it is not the job's file, the previous one
        // stayed or the reading failed.
        return StessoDisegno(StatoCAD.FileDisegno, disegno);
    }
    const QString prototipo = CadIni::PrototipoPlanimetrie.Valore();
    UI().SvuotaMessaggi();
    ScriviMessaggio(Traduci("Nuovo"));
    // A true result here means that no new drawing was started, so the caller must leave the layer
    // colours alone.
    if (CreaNuovoDisegno(2))
        return false;
    if (!prototipo.isEmpty())
        CaricaPrototipoPlanimetrie(prototipo);
    // Loading the prototype is not a change by the user, so the new drawing starts as unmodified.
    // This point is reached even when the prototype was discarded.
    StatoCAD.DisegnoModificato = false;
    UI().AggiornaAreaDisegno();
    return true;
}

// The job's drawing, its layers in the colour scheme of its kind (told by the start of its
// file name). A drawing kept in its place keeps its colours.
void CaricaDisegnoLavoro() {
    if (CaricaDisegno())
        ImpostaColoriLayer(ColoriDaNomeFile);
}

// Returns 0, the title row, when the job is not listed; LavoroSelezionato reads that as no
// selection.
int RigaDelLavoro(const QString& nome) {
    const TElencoLavori& elenco = Elenco();
    for (int r = 1; r < elenco.Celle.size(); ++r)
        if (Maiuscolo(elenco.Celle[r].value(1)) == Maiuscolo(nome))
            return r;
    return 0;
}

// The part of a section's name after its job: the sections of job SCAVO_2 are named
// SCAVO_2_001, whose second "_" field would be "2".
QString SezioneSenzaLavoro(const QString& sezione, const QString& lavoro) {
    const QString nome = Maiuscolo(sezione);
    const QString prefisso = Maiuscolo(lavoro) + '_';
    // With job SCAVO_2, "SCAVO_2_001" gives "001".
    if (nome.startsWith(prefisso))
        return nome.mid(prefisso.size());
    // A section that does not begin with the job's name falls back to its second field:
    // "ALTRO_003" gives "003".
    return EstraiCampo(nome, 2, QStringLiteral("_")).trimmed();
}

// Copies the job's archive record into a new record of job `nuovo`; the reason in `errore`.
bool CopiaRecordLavoro(Tabella& archivio, int riga, const QString& nuovo, QString& errore) {
    // Positions count from zero, so the old count is also the position of the appended record:
    // with 12 records the copy lands at 12 and the count must become 13. Any other count means
    // that the filter did not add exactly one record.
    const int prima = archivio.ContaRecord();
    if (!archivio.AggiungiDa(archivio, "RECNO() == " + QString::number(Tabella::Recno(riga))) ||
        archivio.ContaRecord() != prima + 1 || !archivio.ScriviTesto(prima, "NOME", nuovo) ||
        !archivio.Salva()) {
        errore = archivio.Errore();
        return false;
    }
    return true;
}

// Serves both the deletion of a job and the clean-up of a duplicate that failed halfway. The
// results of the removals are not looked at, so a file that is not there does not stop the others.
void EliminaFileDi(const QString& nome) {
    for (const QString& file : FileDelLavoro(nome))
        QFile::remove(file);
    // The job's restructured register kept its previous file beside the job: it goes with it.
    QFile::remove(
        RisolviPercorso(FileCopiaRicostruzione(GlobaliLavoro.CartellaLavori + nome + ".veg")));
    EliminaResiduiLavoro(nome);
}

} // namespace

// Replaces the whole list with its title row, so rows and selection are lost and a fill must
// follow. Column 0, the mark of the current job, has no title, which is why the titles are shifted
// by one.
void ImpostaColonneElencoLavori() {
    TElencoLavori& elenco = Elenco();
    QStringList titoli(TElencoLavori::Colonne);
    const char* const intestazioni[] = {"NOME",    "CODICE",      "DATA",
                                        "TECNICO", "COMMITTENTE", "DESCRIZIONE"};
    for (int c = 0; c < 6; ++c)
        titoli[c + 1] = Traduci(QString::fromLatin1(intestazioni[c]));
    elenco.Celle = {titoli};
    // 64 is the starting width of every column; the pairs below replace it except for column 2,
    // the code, which keeps it.
    elenco.Larghezze = QList<int>(TElencoLavori::Colonne, 64);
    elenco.Scelte = QList<bool>(TElencoLavori::Colonne, false);
    const std::pair<int, int> larghezze[] = {{0, 10}, {1, 70}, {3, 60}, {4, 90}, {5, 80}, {6, 108}};
    for (const auto& [colonna, larghezza] : larghezze)
        elenco.Larghezze[colonna] = larghezza;
    elenco.Riga = 0;
    elenco.RigaSuperiore = 1;
}

void ScriviRigaElencoLavori(const Tabella& archivio, int record, int riga) {
    TElencoLavori& elenco = Elenco();
    if (riga < 1 || riga >= elenco.Celle.size())
        return;
    const QString nome = Maiuscolo(archivio.LeggiTesto(record, "NOME"));
    // A column the archive does not have gives an empty cell, so the job is still listed.
    const auto campo = [&](const char* colonna) {
        return archivio.PosizioneCampo(colonna) < 0
                   ? QString()
                   : archivio.LeggiTesto(record, colonna).trimmed();
    };
    QStringList celle(TElencoLavori::Colonne);
    celle[0] = nome == Maiuscolo(GlobaliLavoro.NomeLavoro) ? ">" : " ";
    celle[1] = nome;
    celle[2] = campo("CODICE");
    celle[3] = campo("DATA_COMM");
    celle[4] = campo("NOMIN_TEC");
    celle[5] = campo("NOMIN_CLI");
    celle[6] = campo("DESCRIZION");
    elenco.Celle[riga] = celle;
}

// With `soloMarca` the rows and the selection stay and just the ">" moves to the current job;
// otherwise the rows are rebuilt from the archive. If the archive does not open, nothing changes
// and Tag stays as it was.
void CaricaElencoLavori(bool soloMarca) {
    Tabella archivio;
    if (ApriTabella(archivio, ArchivioLavori()) != 0)
        return;
    UI().ImpostaEtichettaLavoro(GlobaliLavoro.NomeLavoro);
    if (soloMarca) {
        const QString corrente = Maiuscolo(GlobaliLavoro.NomeLavoro);
        TElencoLavori& elenco = Elenco();
        for (int r = 1; r < elenco.Celle.size(); ++r)
            elenco.Celle[r][0] = Maiuscolo(elenco.Celle[r].value(1)) == corrente ? ">" : " ";
    } else {
        RiempiElenco(archivio);
    }
    ChiudiTabella(archivio);
    // Tag is read and lowered before the drawing is loaded, so one raising leads to one load at
    // most, even if the loading refreshes the list again.
    const bool lavoroImpostato = StatoImpostaLavoro.Tag == 1;
    if (lavoroImpostato)
        StatoImpostaLavoro.Tag = 0;
    // Has to run before FileDisegnoLavoro is read just below.
    CercaDisegnoLavoro();
    if (lavoroImpostato && DisegnoDaSostituire(GlobaliLavoro.FileDisegnoLavoro))
        CaricaDisegnoLavoro();
    if (GlobaliLavoro.CaricaBitmapStampe)
        ImmagineIntestazione.ScriviIn(StatoCAD.CartellaProgramma + "STAMPA.INI",
                                      StatoCAD.CartellaDisegni + GlobaliLavoro.NomeLavoro + ".bmp");
}

// An empty result means no selection: the title row or a row beyond the end of the list.
QString LavoroSelezionato() {
    const TElencoLavori& elenco = Elenco();
    if (elenco.Riga < 1 || elenco.Riga >= elenco.Celle.size())
        return QString();
    return Maiuscolo(elenco.Celle[elenco.Riga].value(1));
}

bool PreparaImpostaLavoro(AvvisiCalcolo& avvisi) {
    StatoImpostaLavoro.Tag = 0;
    ImpostaColonneElencoLavori();
    // An empty key leaves the drawings folder as it is.
    const QString disegni = ZovIni::Cartella.Valore("DirDisegni");
    if (!disegni.isEmpty())
        StatoCAD.CartellaDisegni = AggiungiBarraFinale(disegni);
    StatoImpostaLavoro.Discendente = ZovIni::TipoOrd.Valore() != 0;
    StatoImpostaLavoro.Ordine = ZovIni::ModoOrdinaLav.Valore();
    for (int c = 0; c < TElencoLavori::Colonne; ++c) {
        const int larghezza = LarghezzaColonna.Valore(QString::number(c));
        if (larghezza != -1) {
            Elenco().Larghezze[c] = larghezza;
            // Marks the width as taken from the settings, unlike the defaults set with the
            // columns.
            Elenco().Scelte[c] = true;
        }
    }
    const QString cartella = GlobaliLavoro.CartellaLavori.trimmed();
    // A lone "/" counts as not set, like an empty folder. This is the one case that returns false;
    // a missing .vew file below just adds a warning.
    if (cartella.isEmpty() || cartella == "/") {
        avvisi.push_back(ErroreCalcolo(Traduci("Directory dei lavori non impostata")));
        return false;
    }
    const QString lavoro = GlobaliLavoro.NomeLavoro.trimmed();
    if (LavoroImpostato(lavoro) && !EsisteFile(cartella + lavoro + ".vew"))
        avvisi.push_back(
            {TraduciFormato("Lavoro %s non trovato nella  directory %s", {lavoro, cartella}),
             MB_OK | MB_ICONWARNING, true});
    return true;
}

// Decides without changing the current job: ApriElencoLavori applies the result. Archivio stays
// false if the archive did not open, and Ripiego is set only when the current job is not in it.
LavoroElenco LavoroDellElenco() {
    LavoroElenco risultato;
    // A damaged archive would show an empty list as if there were no jobs.
    Tabella archivio;
    if (!ApriArchivioLavori(archivio, Traduci("Impossibile leggere l'elenco dei lavori")))
        return risultato;
    risultato.Archivio = true;
    const QString lavoro = GlobaliLavoro.NomeLavoro.trimmed();
    if (RigaLavoroInArchivio(archivio, lavoro) >= 0)
        return risultato;
    // With no job set the fallback is chosen silently; the warning is for a named job that the
    // archive does not list.
    if (LavoroImpostato(lavoro))
        risultato.Avviso = {
            TraduciFormato("Lavoro %s non trovato nella tabella dei lavori!", {lavoro}) + '\n' +
                Traduci("Impostazione del lavoro di default"),
            MB_OK | MB_ICONWARNING, true};
    // The fallback is the first record not deleted: with records 0 and 1 deleted it is record 2.
    // An archive with no live record gives "?".
    int primo = 0;
    while (primo < archivio.ContaRecord() && archivio.Cancellato(primo))
        ++primo;
    risultato.Ripiego = primo < archivio.ContaRecord()
                            ? Maiuscolo(archivio.LeggiTesto(primo, "NOME"))
                            : NessunLavoro;
    return risultato;
}

void ApriElencoLavori(const LavoroElenco& lavoro) {
    if (!lavoro.Archivio)
        return;
    if (lavoro.Ripiego) {
        GlobaliLavoro.NomeLavoro = *lavoro.Ripiego;
        // A fallback job that cannot be recovered is not made current; the list then opens with no
        // job set.
        if (!RecuperaLavoro(GlobaliLavoro.NomeLavoro))
            GlobaliLavoro.NomeLavoro = NessunLavoro;
    }
    CaricaElencoLavori(false);
}

bool ImpostaLavoroMassimizzata() {
    return ElencoMassimizzato.Valore();
}

void SalvaImpostazioniElenco(bool massimizzata, const QList<int>& larghezze) {
    ElencoMassimizzato.Scrivi(massimizzata);
    // The widths are saved by position, so the order of `larghezze` must be that of the list's
    // columns.
    for (int c = 0; c < larghezze.size(); ++c)
        LarghezzaColonna.Scrivi(larghezze[c], QString::number(c));
}

bool ImpostaLavoroSelezionato() {
    const QString lavoro = LavoroSelezionato();
    if (lavoro.isEmpty())
        return false;
    // Changing the job may refill the list and move the selection; the row is put back after a
    // success.
    const int riga = Elenco().Riga;
    // As "Apri" does: a modified drawing the job's drawing would replace is offered for
    // saving, and Annulla (or a failed save) leaves both drawing and current job alone.
    if (DisegnoDaSostituire(DisegnoDelLavoro(lavoro))) {
        if (!ConfermaAbbandonoDisegno(true))
            return false;
        AbbandonoConfermato = true;
    }
    // Tag and the user's consent hold for this one change and are lowered whatever its outcome:
    // consent left raised would let a later load drop changes without asking.
    StatoImpostaLavoro.Tag = 1;
    const bool impostato = ImpostaLavoroCorrente(lavoro);
    StatoImpostaLavoro.Tag = 0;
    AbbandonoConfermato = false;
    if (!impostato)
        return false;
    Elenco().Riga = riga;
    UI().ImpostaEtichettaLavoro(GlobaliLavoro.NomeLavoro);
    AggiornaStrutturaArchivi();
    return true;
}

bool NuovoLavoro() {
    // Kept because making the new job current changes NomeLavoro, and the general data are copied
    // from the job that was current before.
    const QString precedente = GlobaliLavoro.NomeLavoro;
    QString percorso = UI().ScegliFileDaSalvare(Traduci("Nuovo lavoro"),
                                                GlobaliLavoro.CartellaLavori, FiltroLavori());
    if (percorso.trimmed().isEmpty())
        return false;
    {
        // The block ends the archive's life before the list is refilled, which opens it again.
        Tabella archivio;
        if (!ApriArchivioLavori(archivio))
            return false;
        if (CreaLavoro(&archivio, percorso) != 0)
            return false;
    }
    const QString nuovo = NomeLavoroDa(percorso);
    CaricaElencoLavori(false);
    // If the new job is not in the list, the row is 0 and the next call returns false without
    // changing anything.
    Elenco().Riga = RigaDelLavoro(nuovo);
    // False also when the user keeps a modified drawing: the job has been created but is not
    // current. The steps below go by name and are done in either case.
    const bool corrente = ImpostaLavoroSelezionato();
    ScriviNomeModello(nuovo, Traduci("QUOTA1"), "QUOTA1");
    if (ZovIni::CopiaDatiGen.Valore())
        CopiaDatiLavoro(precedente, nuovo);
    return corrente;
}

// Returns the job that may be deleted, or an empty name with the reason in `rifiuto`. The current
// job is tested before ESEMPIO, so a current ESEMPIO gets the message about the current job.
QString LavoroDaEliminare(AvvisoCalcolo& rifiuto) {
    const QString lavoro = LavoroSelezionato();
    if (lavoro.isEmpty())
        rifiuto = {Traduci("Nessun lavoro selezionùato!"), MB_OK};
    else if (lavoro == Maiuscolo(GlobaliLavoro.NomeLavoro))
        rifiuto = {TraduciFormato("%s è impostato come lavoro corrente. Sceglierne un'altro "
                                  "prima di eliminarlo",
                                  {lavoro}),
                   MB_OK | MB_ICONWARNING};
    else if (lavoro == QLatin1String("ESEMPIO"))
        rifiuto = {Traduci("Impossibile eliminare il lavoro ESEMPIO"), MB_OK | MB_ICONWARNING};
    else
        return lavoro;
    return QString();
}

QString DomandaEliminaLavoro(const QString& lavoro) {
    return TraduciFormato("Eliminare il lavoro %s?", {lavoro});
}

// An empty result means that nothing is left to tell: the job was deleted, or the opening failed
// and was already explained.
AvvisoCalcolo EliminaLavoro(const QString& lavoro) {
    {
        Tabella archivio;
        if (!ApriArchivioLavori(archivio))
            return {};
        const int riga = RigaLavoroInArchivio(archivio, lavoro);
        if (riga < 0)
            return {TraduciFormato("Lavoro %s non trovato nella tabella dei lavori!", {lavoro}),
                    MB_OK | MB_ICONWARNING};
        Clessidra clessidra;
        // The record is marked, packed away and the archive closed before any file goes. If one of
        // these steps fails the job's files are still all there.
        if (!archivio.Cancella(riga) || !archivio.Compatta() || ChiudiTabella(archivio) != 0)
            return ErroreCalcolo(TraduciFormato("Impossibile eliminare il lavoro %s dalla tabella "
                                                "dei lavori",
                                                {lavoro}) +
                                 "\n(" + archivio.Errore() + ')');
        EliminaFileDi(lavoro);
    }
    CaricaElencoLavori(false);
    return {};
}

// Works without messages and, unlike EliminaLavoro, removes the files even when the archive could
// not be changed. The result speaks of the archive alone: a job with no record in it counts as
// removed, provided that the archive opens and closes properly.
bool RimuoviLavoro(const QString& nome) {
    bool tolto = false;
    {
        Tabella archivio;
        if (archivio.Apri(ArchivioLavori())) {
            const int riga = RigaLavoroInArchivio(archivio, nome);
            tolto =
                (riga < 0 || (archivio.Cancella(riga) && archivio.Compatta())) && archivio.Chiudi();
        }
    }
    EliminaFileDi(nome);
    return tolto;
}

// Files come first and the archive record last, so the archive does not list a job whose tables
// are incomplete. An empty result stands for success, for a cancelled choice and for a refusal
// without a further message.
AvvisoCalcolo DuplicaLavoroSelezionato() {
    const QString sorgente = LavoroSelezionato();
    // A change of the job left unfinished is put right before its tables are copied.
    if (sorgente.isEmpty() || !RecuperaLavoro(sorgente))
        return {};
    const QString percorso =
        UI().ScegliFileDaSalvare(TraduciFormato("Duplica lavoro: %s", {sorgente}),
                                 GlobaliLavoro.CartellaLavori, FiltroLavori())
            .trimmed();
    if (percorso.isEmpty() || !ControllaNomeLavoro(percorso))
        return {};
    const QString nuovo = NomeLavoroDa(percorso);
    Clessidra clessidra;
    const QStringList file = FileDelLavoro(sorgente);
    // The six tables every job has must be there to be copied.
    bool completa = CopiaFileLavoroConNome(file, sorgente, nuovo, GlobaliLavoro.CartellaLavori);
    for (const char* estensione : {".vew", ".vec", ".vet", ".vep", ".veg", ".vef"})
        completa = completa && EsisteFile(GlobaliLavoro.CartellaLavori + nuovo + estensione);
    const QString registro = RisolviPercorso(GlobaliLavoro.CartellaLavori + nuovo + ".veg");
    // The copied register still names its sections after the old job; they must carry the new name
    // to match the copied section files.
    completa = completa && RinominaSezioniRegistro(registro, sorgente, nuovo);
    // The failures from here on remove what was copied under the new name before reporting.
    const auto fallita = [&](const QString& messaggio) {
        EliminaFileDi(nuovo);
        return ErroreCalcolo(messaggio);
    };
    if (!completa)
        return fallita(Traduci("Errore durante la creazione dei files del nuovo lavoro"));
    Tabella archivio;
    if (!ApriArchivioLavori(archivio)) {
        EliminaFileDi(nuovo);
        return {};
    }
    const int riga = RigaLavoroInArchivio(archivio, sorgente);
    if (riga < 0)
        return fallita(TraduciFormato("Lavoro non trovato: %s", {sorgente}));
    // The reason is copied out before the archive is closed and the files are removed.
    QString errore;
    if (!CopiaRecordLavoro(archivio, riga, nuovo, errore)) {
        archivio.Chiudi();
        return fallita(Traduci("Errore non previsto durante la duplicazione del lavoro") + "\n(" +
                       errore + ')');
    }
    if (ChiudiTabella(archivio) != 0)
        return fallita(Traduci("Errore non previsto durante la duplicazione del lavoro") + "\n(" +
                       archivio.Errore() + ')');
    // The duplicate appears in the list, but the current job stays as it was.
    CaricaElencoLavori(false);
    return {};
}

// The current job needs both a live record in the archive and its .vew file. When the archive does
// not open, `rifiuto` stays untouched because the user has already been told.
bool ControllaDatiGeneraliLavoro(AvvisoCalcolo& rifiuto) {
    const QString lavoro = GlobaliLavoro.NomeLavoro.trimmed();
    Tabella archivio;
    if (!ApriArchivioLavori(archivio))
        return false;
    if (RigaLavoroInArchivio(archivio, lavoro) < 0) {
        rifiuto = ErroreCalcolo(
            TraduciFormato("Lavoro %s non trovato nella tabella dei lavori!", {lavoro}));
        return false;
    }
    if (!EsisteFile(GlobaliLavoro.CartellaLavori + lavoro + ".vew")) {
        rifiuto = ErroreCalcolo(TraduciFormato("Lavoro %s non trovato nella directory %s",
                                               {lavoro, GlobaliLavoro.CartellaLavori}));
        return false;
    }
    return true;
}

void InviaMailLavoro() {
    const QString lavoro = GlobaliLavoro.NomeLavoro.trimmed();
    const QString destinatario = ZovIni::EMailAssistenza.Valore();
    const QStringList corpo = {
        Traduci("Spett.le Assistenza Tecnica,"),
        TraduciFormato("  invio files di %s relativi al lavoro %s.",
                       {StatoCAD.IntestazioneProgramma, lavoro}),
        QString(),
        QString(), // the user's identification, none in this edition
        QString(),
        Traduci("Distinti Saluti"),
        QStringLiteral("  ___________________"),
    };
    // The lines are joined with line breaks, so the empty strings above become blank lines in the
    // message.
    InviaEMail(destinatario, Traduci("Richiesta assistenza tecnica"), corpo.join('\n') + "\n\n",
               FileTabelleLavoro(lavoro));
}

bool CopiaFileLavoroConNome(const QStringList& file, const QString& vecchio, const QString& nuovo,
                            const QString& cartella) {
    // The copies are first collected, then carried out together by Conferma.
    TransazioneLavoro transazione(Maiuscolo(nuovo), Traduci("Copia del lavoro"), cartella);
    QStringList destinazioni;
    for (const QString& sorgente : file) {
        const QString nome = QFileInfo(sorgente).fileName();
        // What follows the old job's name: ".vew", or "_001.vez" for a section.
        const QString resto = nome.mid(vecchio.trimmed().size()).left(25);
        destinazioni.append(RisolviPercorso(cartella + Maiuscolo(nuovo) + resto));
        transazione.AggiungiCopiaFile(sorgente, destinazioni.back());
    }
    if (!transazione.Conferma())
        return false;
    bool scrivibili = true;
    for (const QString& destinazione : destinazioni)
        scrivibili = QFile::setPermissions(destinazione,
                                           QFile::permissions(destinazione) | QFile::WriteOwner) &&
                     scrivibili;
    return scrivibili;
}

bool RinominaSezioniRegistro(const QString& registro, const QString& vecchio,
                             const QString& nuovo) {
    Tabella tabella;
    if (!tabella.Apri(registro))
        return false;
    // Deleted records are renamed too. From SCAVO_2 to POZZO, "SCAVO_2_001" becomes "POZZO_001".
    for (int r = 0; r < tabella.ContaRecord(); ++r) {
        const QString sezione =
            Maiuscolo(nuovo) + '_' + SezioneSenzaLavoro(tabella.LeggiTesto(r, "SEZIONE"), vecchio);
        if (!tabella.ScriviTesto(r, "SEZIONE", sezione))
            return false;
    }
    // A failure while closing counts as a failure of the whole renaming.
    return tabella.Chiudi();
}

// For "scavo" this gives ALLTRIM(UPPER(NOME))=="SCAVO", the same match on trimmed upper case that
// RigaLavoroInArchivio makes.
QString FiltroLavoro(const QString& nome) {
    return QStringLiteral("ALLTRIM(UPPER(NOME))==\"%1\"").arg(Maiuscolo(nome));
}

// Gives the position counted from zero of the first live record with that name, which
// Tabella::Recno must convert before use in a RECNO() filter. An empty name, a missing NOME column
// or no match gives -1.
int RigaLavoroInArchivio(const Tabella& archivio, const QString& nome) {
    const QString cercato = Maiuscolo(nome);
    if (cercato.isEmpty() || archivio.PosizioneCampo("NOME") < 0)
        return -1;
    for (int r = 0; r < archivio.ContaRecord(); ++r)
        if (!archivio.Cancellato(r) && Maiuscolo(archivio.LeggiTesto(r, "NOME")) == cercato)
            return r;
    return -1;
}
