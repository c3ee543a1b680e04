/*
 * Carries the steps shared by the import pages, from the checks of the source to the last
 * messages. An import runs between Prendi and Conferma of the snapshot: in between, the global
 * jobs folder points at copies, so code that builds a path from it reaches the copies without
 * knowing. Points go in through the placing class, which keeps its position index and its name
 * index in step with the table row by row. Lines are chained from marked points into a table
 * opened only when the first line is needed. Row numbers tie the table to these indexes, so
 * packing comes after the placing.
 */
#include "survey/points/VELImportaPunti.h"

#include "foundation/CADGlobali.h"
#include "foundation/FinestraAttesa.h"
#include "foundation/Messaggi.h"
#include "foundation/stringhe.h"
#include "platform/Interfaccia.h"
#include "platform/Percorsi.h"
#include "platform/SostituzioneFile.h"
#include "platform/Tabella.h"
#include "platform/Traduzione.h"
#include "survey/jobs/FunzioniDBase.h"
#include "survey/jobs/VELControlloPunti.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELInfoLavoro.h"
#include "survey/jobs/VELLavori.h"
#include "survey/jobs/VELModelli.h"
#include "survey/jobs/VELTransazioneLavoro.h"
#include "survey/points/VELEditaInputPuntiAscii.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

// ---- Snapshot at Importa ----------------------------------------------------------------

namespace {

// A file that cannot be opened counts as different, so the caller treats it as changed. Sizes are
// compared first, which keeps the two reads in step: files of 150000 bytes are compared in blocks
// of 65536, 65536 and 18928 bytes.
bool ContenutoUguale(const QString& a, const QString& b) {
    QFile fa(a), fb(b);
    if (!fa.open(QIODevice::ReadOnly) || !fb.open(QIODevice::ReadOnly) || fa.size() != fb.size())
        return false;
    while (!fa.atEnd())
        if (fa.read(1 << 16) != fb.read(1 << 16))
            return false;
    return true;
}

// What an import writes of the job, and the settings it may read beside them; the section
// tables are no import's business.
QStringList FileImportazione(const QString& lavoro) {
    QStringList file;
    // The paths follow the jobs folder of the moment: the job's own files before Prendi redirects
    // it and after Conferma puts it back, the copies in between. A table that does not exist is
    // left out of the list.
    for (const char* estensione : {"vew", "vet", "vec", "vef", EstensioneImpostazioniLavoro})
        if (const QString tabella = GlobaliLavoro.CartellaLavori + lavoro + "." + estensione;
            EsisteFile(tabella))
            file.append(RisolviPercorso(tabella));
    return file;
}

void ErroreImportazione(const QString& testo) {
    MostraErrore(testo, MB_OK | MB_ICONERROR);
}

} // namespace

// Defined here and not in the header, as the destructor is, because the header only declares
// TransazioneLavoro and a unique_ptr needs the whole type to destroy it.
IstantaneaImportazione::IstantaneaImportazione() = default;

// Punti is set only between a begun Prendi and the Torna that ends it, so nothing is undone twice.
// The table given to Prendi is reached through this pointer and must outlive the snapshot.
IstantaneaImportazione::~IstantaneaImportazione() {
    if (Punti)
        Torna(*Punti);
}

bool IstantaneaImportazione::Prendi(Tabella& punti) {
    FilePunti = punti.Percorso();
    Lavoro = GlobaliLavoro.NomeLavoro;
    CartellaLavori = GlobaliLavoro.CartellaLavori;
    // What was typed in the editor goes to the job's file first, so that the copy holds it and
    // undoing the import does not lose it. A failure here returns before Punti is set, with
    // nothing to undo.
    if (punti.Aperta() && !punti.Salva()) {
        ErroreImportazione(TraduciFormato("Impossibile scrivere la tabella %s", {FilePunti}));
        return false;
    }
    Punti = &punti;
    // The text is shown before Torna, which destroys the folder and the transaction that it may
    // have been taken from.
    const auto fallita = [&](const QString& testo) {
        ErroreImportazione(testo);
        Torna(punti);
        return false;
    };
    Appoggio = std::make_unique<QTemporaryDir>(CartellaTemporaneaTabelle() +
                                               QString::fromLatin1(AppoggioImportazione));
    if (!Appoggio->isValid())
        return fallita(TraduciFormato("Impossibile creare la cartella %s", {Appoggio->path()}) +
                       "\n(" + Appoggio->errorString() + ")");
    SegnaAppoggioInUso(Appoggio->path(), true);
    Transazione = std::make_unique<TransazioneLavoro>(Lavoro, Traduci("Importazione punti"));
    // A false result without an error text does not stop the import; only a failure that has
    // something to tell does.
    if (!Transazione->Annuncia() && !Transazione->Errore().isEmpty())
        return fallita(Transazione->Errore());
    const QString copie = Appoggio->path() + '/';
    QStringList daCopiare = FileImportazione(Lavoro);
    if (EsisteFile(ArchivioLavori()))
        daCopiare.append(ArchivioLavori());
    // The points table is copied without asking whether it is held, since the editor itself may
    // still have it open at this point. The list was made before the jobs folder is redirected
    // below, so it names the originals.
    for (const QString& file : daCopiare)
        // A table held open elsewhere is left out: the import finds it missing as it would
        // find it held, and stops there with its own message, before its commit.
        if ((file == RisolviPercorso(FilePunti) || !FileBloccato(file)) &&
            !CopiaFileSovrascrivi(file, copie + QFileInfo(file).fileName()))
            return fallita(
                TraduciFormato("Impossibile fare la copia di sicurezza del file %s", {file}));
    // From here on every table of the job the import opens is its copy.
    GlobaliLavoro.CartellaLavori = copie;
    if (ApriTabella(punti, copie + QFileInfo(FilePunti).fileName()) == 0)
        return true;
    Torna(punti);
    return false;
}

// The one way back for a failure, a cancel and a commit alike. Changes not yet saved in the open
// copy are dropped, the jobs folder is restored before the table is reopened, and the transaction
// goes before the folder holding the files queued in it. Destroying the QTemporaryDir removes the
// copies.
bool IstantaneaImportazione::Torna(Tabella& punti) {
    punti.Abbandona();
    GlobaliLavoro.CartellaLavori = CartellaLavori;
    Punti = nullptr;
    Transazione.reset();
    if (Appoggio)
        SegnaAppoggioInUso(Appoggio->path(), false);
    Appoggio.reset();
    return ApriTabella(punti, FilePunti) == 0;
}

bool IstantaneaImportazione::Ripristina(Tabella& punti) {
    return Punti && Torna(punti);
}

bool IstantaneaImportazione::Conferma(Tabella& punti) {
    if (!Punti)
        return false;
    // Closing writes the last changes into the copy; the comparison of files below would miss them
    // otherwise.
    if (!punti.Chiudi()) {
        ErroreImportazione(TraduciFormato("Impossibile scrivere la tabella %s", {FilePunti}) +
                           "\n(" + punti.Errore() + ")");
        Torna(punti);
        return false;
    }
    // Read while the jobs folder still points at the copies; the same call further down, after the
    // folder is restored, gives the names to compare with.
    const QMap<QString, QString> nomi = LeggiNomiModelliArchivio(Lavoro);
    const QString copie = GlobaliLavoro.CartellaLavori;
    GlobaliLavoro.CartellaLavori = CartellaLavori;
    // The tables the import changed, each as a whole; the archive only for the job's names,
    // so that what another change wrote there of other jobs meanwhile stays.
    for (const QString& file : FileImportazione(Lavoro)) {
        // The list now names the job's own files, and each is paired with its copy by file name. A
        // table left out by Prendi because it was held has no copy and is passed over.
        const QString copia = copie + QFileInfo(file).fileName();
        if (QFileInfo::exists(copia) && !ContenutoUguale(copia, file))
            Transazione->AggiungiFileSpostato(copia, file);
    }
    if (nomi != LeggiNomiModelliArchivio(Lavoro))
        ScriviNomiModelliArchivio(*Transazione, Lavoro, nomi);
    const bool confermata = Transazione->Conferma();
    if (!confermata)
        ErroreImportazione(TraduciFormato("Impossibile importare nel lavoro %s: %s",
                                          {Lavoro, Transazione->Errore()}));
    // Runs whatever the commit gave, so the editor gets its table back in both cases; the result
    // is true only when the commit and the reopening both succeeded.
    const bool tornata = Torna(punti);
    return confermata && tornata;
}

// ---- Checks -----------------------------------------------------------------------------

namespace {

void AvvisoImportazione(const QString& testo) {
    MostraMessaggio(testo, MB_OK | MB_ICONWARNING);
}

} // namespace

QString ControllaFileImportazione(const QString& cartella, const QString& file) {
    if (!QFileInfo(RisolviPercorso(cartella.trimmed())).isDir()) {
        AvvisoImportazione(Traduci("ATTENZIONE: La directory specificata non esiste"));
        return {};
    }
    // The two parts are joined without a separator, so the folder must bring its own: "/dati/" and
    // "a.txt" give "/dati/a.txt".
    const QString percorso = RisolviPercorso(cartella.trimmed() + file.trimmed());
    if (file.trimmed().isEmpty() || !QFileInfo(percorso).isFile()) {
        AvvisoImportazione(Traduci("ATTENZIONE: Il lavoro specificato non esiste"));
        return {};
    }
    return percorso;
}

QString ControllaImportazione(const Tabella& punti, const QString& cartella, const QString& file,
                              const QString& strato, bool cancellaDati, QString& modello) {
    if (!punti.Aperta())
        return {};
    // The source comes before the model, so the question about overwriting is not put to the user
    // for a file that does not exist. The closed table above gives an empty path without a
    // message.
    const QString percorso = ControllaFileImportazione(cartella, file);
    if (percorso.isEmpty() || !ControllaModelloImportazione(punti, strato, cancellaDati, modello))
        return {};
    return percorso;
}

bool ControllaModelloImportazione(const Tabella& punti, const QString& strato, bool cancellaDati,
                                  QString& modello) {
    modello.clear();
    // No layer is a valid choice: the column stays empty, which ModelloImportazione later turns
    // into a new model.
    if (strato.trimmed().isEmpty())
        return true;
    modello = CercaCampoModello(&punti, GlobaliLavoro.NomeLavoro, strato);
    if (modello.isEmpty()) {
        AvvisoImportazione(
            TraduciFormato("ATTENZIONE: Lo strato %s non esiste", {strato.trimmed()}));
        return false;
    }
    // Any point holding a value in the model may be overwritten, whatever the others hold.
    const bool sovrascrive = !cancellaDati && ModelloConQuote(punti, modello);
    return !sovrascrive ||
           MostraMessaggio(Traduci("ATTENZIONE: Lo strato indicato contiene dei dati che "
                                   "potrebbero essere sovrascritti! Continuare?"),
                           MB_YESNO | MB_ICONQUESTION) == IDYES;
}

// ---- Steps ------------------------------------------------------------------------------

void ApriAttesaImportazione() {
    // ChiudiAttesaImportazione undoes both of these, so each way out of an import that came
    // through here has to call it, or the hourglass stays.
    UI().CursoreAttesa(true);
    AggiornaFinestraAttesa(AttesaApri, 100, Traduci("Caricamento archivi..."));
}

void ChiudiAttesaImportazione() {
    AggiornaFinestraAttesa(AttesaChiudi, 0, QString());
    UI().CursoreAttesa(false);
}

bool CancellaDatiPunti(Tabella& punti, const QString& modelloTenuto, bool togliModelli) {
    if (!punti.Azzera()) {
        MostraErrore(TraduciFormato("Impossibile svuotare la tabella %s", {punti.Percorso()}),
                     MB_OK | MB_ICONERROR);
        return false;
    }
    if (!togliModelli)
        return true;
    // The list is taken once, before any model is removed, and the first model is skipped by
    // position. With QUOTA, QUOTA1 and QUOTA2 and QUOTA2 kept, only QUOTA1 goes. An empty
    // modelloTenuto matches none, so all but the first go. A result above 0 is a failure and stops
    // the loop.
    const QStringList modelli = LeggiModelliPunti(&punti, GlobaliLavoro.NomeLavoro);
    for (const QString& m : modelli.mid(1))
        if (m.compare(modelloTenuto, Qt::CaseInsensitive) != 0 &&
            EliminaModelloPunti(punti, GlobaliLavoro.NomeLavoro, m) > 0)
            return false;
    return true;
}

QString ModelloImportazione(Tabella& punti, const QString& modello) {
    if (!modello.isEmpty())
        return modello;
    const int numero =
        AggiungiModelloPunti(punti, GlobaliLavoro.NomeLavoro, true, 0, QuotaSconosciuta);
    // Success comes back as the negated number of the model: -3 gives "QUOTA3". Zero or more gives
    // an empty column.
    return numero < 0 ? "QUOTA" + QString::number(-numero) : QString();
}

bool AggiornaDescrizioniModelli(const Tabella& punti, const QStringList& modelli,
                                const QString& descrizione, const QString& origine,
                                TransazioneLavoro& transazione) {
    // AggiornaInfoModelli writes what it changes: the work goes on a copy.
    const QString copia = FileAppoggio(AppoggioInfoImportazione);
    Tabella info;
    if (!EsisteFile(FileInfoLavoro()) ||
        !CopiaFileSovrascrivi(RisolviPercorso(FileInfoLavoro()), copia) || !info.Apri(copia)) {
        QFile::remove(copia);
        MostraErrore(Traduci("Attenzione: impossibile aprire il lavoro"), MB_OK | MB_ICONERROR);
        return false;
    }
    // The rows are aligned with the points table before the search, so that the description,
    // origin and date written below are not touched by the alignment. A model that still has no
    // row is passed over without a message.
    AggiornaInfoModelli(&info, &punti);
    for (const QString& modello : modelli)
        for (int r = 0; r < info.ContaRecord(); ++r) {
            // The column name is compared trimmed but with regard to case, and only the first live
            // row that matches is written.
            if (info.Cancellato(r) || info.LeggiTesto(r, "CAMPO").trimmed() != modello.trimmed())
                continue;
            info.ScriviTesto(r, "DESCR", descrizione);
            info.ScriviTesto(r, "ORIGINE", origine);
            info.ScriviTesto(r, "DATA", TestoData(QDate::currentDate()));
            break;
        }
    // The working table is abandoned and its file removed right after this, well before the caller
    // commits, so the transaction must take the content here.
    transazione.AggiungiCopia(info, RisolviPercorso(FileInfoLavoro()));
    info.Abbandona();
    QFile::remove(copia);
    return true;
}

bool ScriviDescrizioniModelli(const Tabella& punti, const QStringList& modelli,
                              const QString& descrizione, const QString& origine) {
    TransazioneLavoro transazione(GlobaliLavoro.NomeLavoro, Traduci("Importazione punti"));
    if (!AggiornaDescrizioniModelli(punti, modelli, descrizione, origine, transazione))
        return false;
    if (transazione.Conferma())
        return true;
    MostraErrore(Traduci("Attenzione: impossibile aprire il lavoro") + "\n(" +
                     transazione.Errore() + ")",
                 MB_OK | MB_ICONERROR);
    return false;
}

void MostraErroriImportazione(const ResocontoImportazione* resoconto, const QString& titoloScartate,
                              int esito, const QStringList& controllo) {
    QStringList righe;
    if (resoconto) {
        UI().AggiungiRigaMessaggio(resoconto->Messaggio());
        righe = resoconto->Elenco(titoloScartate);
    }
    if (esito != 0)
        righe << controllo;
    if (!righe.isEmpty())
        UI().MostraFinestraTesto(Traduci("Attenzione: sono stati rilevati i seguenti errori"),
                                 righe, false, "PTERRORS_" + GlobaliLavoro.NomeLavoro, false);
}

int ControllaEMostraImportazione(Tabella& punti, const ResocontoImportazione* resoconto,
                                 const QString& titoloScartate) {
    QStringList controllo;
    const int esito = ControllaPunti(punti, controllo);
    punti.Salva();
    MostraErroriImportazione(resoconto, titoloScartate, esito, controllo);
    return esito;
}

void ConcludiImportazione(Tabella& punti, const ResocontoImportazione* resoconto,
                          const QString& titoloScartate, bool aggDBInfo, const QStringList& modelli,
                          const QString& descrizione, const QString& origine) {
    // Packing can move rows, so row numbers kept from the placing no longer hold after this. The
    // wait window closes before the check, whose list would otherwise open under the hourglass.
    punti.Compatta();
    ChiudiAttesaImportazione();
    ControllaEMostraImportazione(punti, resoconto, titoloScartate);
    if (aggDBInfo && !modelli.isEmpty())
        ScriviDescrizioniModelli(punti, modelli, descrizione, origine);
}

// ---- Placing ----------------------------------------------------------------------------

namespace {

QString ChiaveNome(const QString& nome) {
    // A name of ASCII capitals, digits and signs without blanks at its ends, what names mostly
    // are, is its own key, without a copy.
    const bool proprio =
        !nome.isEmpty() && !nome.front().isSpace() && !nome.back().isSpace() &&
        std::ranges::none_of(nome, [](QChar c) { return c.unicode() >= 0x80 || c.isLower(); });
    // Both " p12 " and "P12" give "P12", the second without a copy. The empty name takes the
    // slower way, since front() and back() need at least one character.
    return proprio ? nome : nome.trimmed().toUpper();
}

// The text without the blanks at its end, which a text column drops all the same.
QStringView SenzaBianchiAllaFine(QStringView testo) {
    while (!testo.isEmpty() && testo.back().isSpace())
        testo.chop(1);
    return testo;
}

} // namespace

void SegnalaNotaTroncata(const Tabella& punti, int riga, int campo, const QString& nota, int linea,
                         ResocontoImportazione& resoconto) {
    if (campo < 0)
        return;
    // With a column of 10, a note of 12 characters ending in 3 blanks counts as 9 and is not
    // reported; ending in 1 blank it counts as 11 and is.
    const int larghezza = punti.Struttura()[campo].Larghezza;
    // Most notes are short: only a longer one is looked at again.
    if (nota.size() <= larghezza || SenzaBianchiAllaFine(nota).size() <= larghezza)
        return;
    // The name is read back from the table, so the row must have been named before its note is
    // checked.
    resoconto.NotaTroncata(linea, punti.LeggiTesto(riga, "NUM").trimmed(),
                           SenzaBianchiAllaFine(nota).toString(), larghezza);
}

NomiPuntiImportazione::NomiPuntiImportazione(const Tabella& punti, int attesi) {
    const int righe = punti.ContaRecord();
    Righe.Riserva(righe + attesi);
    const int num = punti.PosizioneCampo("NUM");
    // Deleted rows, and all rows when there is no NUM column, are entered with an empty key: row
    // numbers stay aligned with the table and those rows match no name.
    for (int r = 0; r < righe; ++r)
        Righe.Imposta(r, num < 0 || punti.Cancellato(r) ? QString()
                                                        : ChiaveNome(punti.LeggiTesto(r, num)));
}

NomiPuntiImportazione::Chiave NomiPuntiImportazione::ChiaveDi(const QString& nome) {
    Chiave chiave{ChiaveNome(nome)};
    chiave.Hash = PrimaRigaPerChiave<QString>::Hash(chiave.Testo);
    return chiave;
}

int NomiPuntiImportazione::Nomina(int riga, const Chiave& chiave) {
    // The row may bear the name already (a point found at its place, named again): that is
    // no other row.
    const int prima = Righe.Imposta(riga, chiave.Testo, chiave.Hash);
    // An empty name is recorded for the row, replacing the one it had, but is not reported, or
    // points without a name would count as doubles of each other.
    return chiave.Testo.isEmpty() ? -1 : prima;
}

bool NomiPuntiImportazione::NomiDistinti(int righe) const {
    // The count catches rows appended to the table without passing through Nomina: with 5 rows in
    // the table and 4 entered here the answer is false, however distinct the names are.
    return Righe.ContaRighe() == righe && Righe.ChiaviDistinte() && Righe.Cerca(QString()) < 0;
}

// Column positions are looked up once, here. The model imported into must therefore already be in
// the table, and columns must not be added or removed while this object is in use.
PosaPuntiTabella::PosaPuntiTabella(Tabella& punti, bool doppi, ResocontoImportazione& resoconto,
                                   int attesi)
    : Punti(punti), Resoconto(resoconto), Est(punti.PosizioneCampo("EST")),
      Nord(punti.PosizioneCampo("NORD")), Num(punti.PosizioneCampo("NUM")), Nomi(punti, attesi) {
    for (const QString& m : LeggiModelliPunti(&punti, GlobaliLavoro.NomeLavoro))
        Modelli.append(punti.PosizioneCampo(m));
    if (doppi)
        Indice = std::make_unique<IndicePosizioniPunti>(punti, attesi);
    Punti.Riserva(Punti.ContaRecord() + attesi);
}

// Defined where IndicePosizioniPunti is a whole type, as the unique_ptr to it requires.
PosaPuntiTabella::~PosaPuntiTabella() = default;

// Without the index nothing is searched and each call appends a row. When `scritta` is given, that
// column is left unset in a new row, and the caller has to write it.
int PosaPuntiTabella::Posa(double est, double nord, int linea, bool& trovato, int scritta) {
    int riga = Indice ? Indice->Cerca(est, nord) : -1;
    trovato = riga >= 0;
    if (!trovato) {
        riga = Punti.Aggiungi();
        for (const int m : Modelli)
            if (m != scritta)
                Punti.ScriviReale(riga, m, QuotaSconosciuta);
        // A new row bears no name until it is given one.
        Nomi.Nomina(riga, QString());
    }
    // A point found takes the new coordinates too. The index is told only by row number, so it
    // must be refreshed after both values are in the table.
    Punti.ScriviReale(riga, Est, est);
    Punti.ScriviReale(riga, Nord, nord);
    if (Indice)
        Indice->Aggiorna(riga);
    ++(trovato ? Resoconto.Aggiornati : Resoconto.Nuovi);
    // With 100 rows in the table, the first one appended is row 100 and the list grows to 101
    // entries, rows 0 to 99 holding 0 because no source line placed them. A row found again keeps
    // the latest line.
    if (size_t(riga) >= Linee.size())
        Linee.resize(size_t(riga) + 1, 0);
    Linee[size_t(riga)] = linea;
    return riga;
}

void PosaPuntiTabella::Nomina(int riga, const QString& nome, int linea) {
    Punti.ScriviTesto(riga, Num, nome);
    // The line of the other point is reported as 0 when that point was in the table before and no
    // source line has placed it.
    if (const int altra = Nomi.Nomina(riga, nome); altra >= 0)
        Resoconto.NomeDoppio(linea, nome.trimmed(),
                             size_t(altra) < Linee.size() ? Linee[size_t(altra)] : 0);
}

void PosaPuntiTabella::Aggiorna(int riga) {
    if (Indice)
        Indice->Aggiorna(riga);
}

// ---- Lines from markers -----------------------------------------------------------------

namespace {

// The line break keeps the parts apart: "A" with "1B" and "A1" with "B" would otherwise give one
// key. Case is kept, unlike in the keys of point names.
QString ChiaveLinea(const QString& a, const QString& b, const QString& modello) {
    return a.trimmed() + '\n' + b.trimmed() + '\n' + modello.trimmed();
}

} // namespace

CatenaLinee::CatenaLinee(const QString& lavoro, const QString& modello)
    : Lavoro(lavoro), Modello(modello) {}

// Lines neither queued with Accoda nor written with Scrivi are dropped here and do not reach the
// file.
CatenaLinee::~CatenaLinee() {
    Linee.Abbandona();
}

void CatenaLinee::Accoda(TransazioneLavoro& transazione) {
    if (Linee.Aperta())
        transazione.AggiungiCopia(Linee, Linee.Percorso());
}

bool CatenaLinee::Scrivi() {
    // A table never opened is a success when no line was needed and a failure when opening it
    // failed.
    if (!Linee.Aperta())
        return !Errore;
    Linee.Compatta();
    // Chiudi comes first in the condition, so the lines are written even when a value was refused
    // earlier; the result is still false.
    return Linee.Chiudi() && !Errore;
}

void CatenaLinee::Punto(const QString& nome, double est, double nord, double quota,
                        char marcatore) {
    if (!marcatore) {
        Precedente.reset();
        return;
    }
    const Estremo attuale{nome, est, nord, quota};
    // The line takes the marker of its second point. P1 'C', P2 'C', P3 'D', P4 0, P5 'C' give a
    // boundary P1-P2 and a break line P2-P3; P4 ends the chain and P5 only starts another. A point
    // without a name draws no line but still becomes the previous one, so the next point is not
    // joined across it.
    if (Precedente && !nome.trimmed().isEmpty() && !Precedente->Nome.trimmed().isEmpty() &&
        Precedente->Nome.trimmed() != nome.trimmed())
        Linea(*Precedente, attuale, marcatore);
    Precedente = attuale;
}

bool CatenaLinee::Apri() {
    if (Linee.Aperta())
        return true;
    // One failure is final: later lines are dropped without trying to open the table again, which
    // would repeat the message for each of them.
    if (Errore || ApriTabella(Linee, GlobaliLavoro.CartellaLavori + Lavoro + ".vec") != 0) {
        Errore = true;
        return false;
    }
    Righe.Riserva(Linee.ContaRecord());
    for (int r = 0; r < Linee.ContaRecord(); ++r)
        Righe.Imposta(r, ChiaveLinea(Linee.LeggiTesto(r, "PA"), Linee.LeggiTesto(r, "PB"),
                                     Linee.LeggiTesto(r, "QUOTA")));
    return true;
}

void CatenaLinee::Linea(const Estremo& a, const Estremo& b, char tipo) {
    if (!Apri())
        return;
    const int diretta = Righe.Cerca(ChiaveLinea(a.Nome, b.Nome, Modello));
    const int inversa = Righe.Cerca(ChiaveLinea(b.Nome, a.Nome, Modello));
    // Takes the earlier row when both directions are there: direct 8 and inverse 3 give 3, a
    // single match gives itself, and none leaves -1, which appends a row.
    int riga = diretta < 0 ? inversa : inversa < 0 ? diretta : std::min(diretta, inversa);
    if (riga < 0)
        riga = Linee.Aggiungi();
    // The chain stops at the first value refused, leaving the rest of the row unwritten; Errore
    // then stays set for Scrivi and Fallita to tell.
    const bool scritto =
        Linee.ScriviTesto(riga, "PA", a.Nome) && Linee.ScriviReale(riga, "XA", a.Est) &&
        Linee.ScriviReale(riga, "YA", a.Nord) && Linee.ScriviReale(riga, "ZA", a.Quota) &&
        Linee.ScriviTesto(riga, "PB", b.Nome) && Linee.ScriviReale(riga, "XB", b.Est) &&
        Linee.ScriviReale(riga, "YB", b.Nord) && Linee.ScriviReale(riga, "ZB", b.Quota) &&
        Linee.ScriviTesto(riga, "TPL", QString(QChar(tipo))) &&
        Linee.ScriviTesto(riga, "QUOTA", Modello);
    Errore = Errore || !scritto;
    // The row may have held the two names the other way round, or be new, so its key is entered
    // again for the next search to find it.
    Righe.Imposta(riga, ChiaveLinea(a.Nome, b.Nome, Modello));
}
