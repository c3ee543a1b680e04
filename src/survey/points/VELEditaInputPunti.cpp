/*
 * Serves the editing of a job's points table: backups and undo, changes of elevation, models
 * copied or removed, searches, GNSS quality and the look of the grid. PrendiCopiaSicurezzaEditor
 * fills the record that RipristinaCopiaSicurezzaEditor or EliminaCopiaSicurezzaEditor needs later
 * to find the same files. Changed elevations are worked out for all the rows and columns asked
 * for, and written only when every result is acceptable. Inserting a point and changing elevations
 * save the table whole, while duplicating a model goes through a TransazioneLavoro. The TMP column
 * carries the marks of searches and of points without a number.
 */
#include "survey/points/VELEditaInputPunti.h"

#include "foundation/CADGlobali.h"
#include "foundation/Messaggi.h"
#include "foundation/stringhe.h"
#include "platform/FileIni.h"
#include "platform/Interfaccia.h"
#include "platform/Percorsi.h"
#include "platform/SostituzioneFile.h"
#include "platform/Tabella.h"
#include "platform/Traduzione.h"
#include "print/ImpostazioniStampaTesto.h"
#include "survey/jobs/FunzioniDBase.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELLavori.h"
#include "survey/jobs/VELModelli.h"
#include "survey/jobs/VELTransazioneLavoro.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// Of each pair only the first, the table's extension, is used here.
const QList<QPair<QString, QString>>& TabelleCopiate = TabelleCopiaSicurezza();

// Gives the path only; whether the file exists is for the caller to test.
QString Tabella_(const QString& lavoro, const QString& estensione) {
    return GlobaliLavoro.CartellaLavori + lavoro + "." + estensione;
}

// An editor without a folder of its own shares the temporary folder of the tables.
QString CartellaCopie(const CopiaSicurezzaEditor& copia) {
    return copia.Cartella.isEmpty() ? CartellaTemporaneaTabelle() : copia.Cartella;
}

// Every job table that exists now, with the section tables <job>_NNN.vez, and the other
// tables asked for.
QStringList TabelleDaCopiare(const QString& lavoro, const QStringList& altre,
                             const QStringList& solo, bool sezioni) {
    // A `solo` that is not empty limits the copy to those extensions; without `sezioni` the
    // section tables and `altre` are then left out as well. CopieEsistenti applies the same choice
    // and the two must change together: a copy taken here but not listed there would be neither
    // restored nor deleted.
    QStringList tabelle;
    for (const QString& estensione : solo)
        if (EsisteFile(Tabella_(lavoro, estensione)))
            tabelle.append(RisolviPercorso(Tabella_(lavoro, estensione)));
    if (!solo.isEmpty() && !sezioni)
        return tabelle;
    for (const auto& [estensione, copia] : TabelleCopiate)
        if (solo.isEmpty() && EsisteFile(Tabella_(lavoro, estensione)))
            tabelle.append(RisolviPercorso(Tabella_(lavoro, estensione)));
    for (const QString& file : FileTabelleLavoro(lavoro))
        if (EstensioneFile(file) == "VEZ")
            tabelle.append(file);
    // Compared as resolved paths, so that a table already listed is not copied twice.
    for (const QString& altra : altre)
        if (EsisteFile(altra) && !tabelle.contains(RisolviPercorso(altra)))
            tabelle.append(RisolviPercorso(altra));
    return tabelle;
}

// The copies that exist in the temporary folder, paired with the table they restore.
QList<QPair<QString, QString>> CopieEsistenti(const CopiaSicurezzaEditor& copiaEditor) {
    // Looks for the files themselves rather than for a list kept from the backup, so it also finds
    // what an earlier session left behind. In each pair the first is the copy and the second the
    // table it goes back to.
    const QString& lavoro = copiaEditor.Lavoro;
    QList<QPair<QString, QString>> copie;
    QStringList estensioni = copiaEditor.SoloEstensioni;
    if (estensioni.isEmpty())
        for (const auto& [estensione, copia] : TabelleCopiate)
            estensioni.append(estensione);
    for (const QString& estensione : estensioni) {
        const QString tabella = Tabella_(lavoro, estensione);
        if (QFile::exists(FileCopiaSicurezza(tabella, copiaEditor.Cartella)))
            copie.append(
                {FileCopiaSicurezza(tabella, copiaEditor.Cartella), RisolviPercorso(tabella)});
    }
    if (!copiaEditor.SoloEstensioni.isEmpty() && !copiaEditor.ConSezioni)
        return copie;
    const QDir temporanea(CartellaCopie(copiaEditor));
    // The job name is escaped because it may hold characters that mean something in a pattern. For
    // a job LAV the file LAV_012.olz matches and, with its last three letters replaced, restores
    // LAV_012.vez; LAV_12.olz and LAV2_012.olz do not match.
    const QRegularExpression sezione("^" + QRegularExpression::escape(lavoro) + "_\\d{3}\\.olz$",
                                     QRegularExpression::CaseInsensitiveOption);
    for (const QString& voce : temporanea.entryList(QDir::Files, QDir::Name))
        if (sezione.match(voce).hasMatch())
            copie.append(
                {temporanea.filePath(voce), RisolviPercorso(GlobaliLavoro.CartellaLavori +
                                                            voce.left(voce.size() - 3) + "vez")});
    for (const QString& altra : copiaEditor.AltreTabelle) {
        const QPair<QString, QString> voce{FileCopiaSicurezza(altra, copiaEditor.Cartella),
                                           RisolviPercorso(altra)};
        if (QFile::exists(voce.first) && !copie.contains(voce))
            copie.append(voce);
    }
    return copie;
}

// The backups are let go; an editor's own folder of them, left empty, goes too.
void LasciaCartellaCopie(const CopiaSicurezzaEditor& copia) {
    SegnaCopieSicurezzaInUso(CartellaCopie(copia), copia.Lavoro, false);
    // rmdir removes nothing but an empty folder, so a copy that could not be deleted keeps its
    // folder too.
    if (!copia.Cartella.isEmpty())
        QDir().rmdir(copia.Cartella);
}

// Drops the five letters of QUOTA and keeps what follows: QUOTA3 gives NOTA3. That the name begins
// with QUOTA is taken for granted.
QString NotaDi(const QString& modello) {
    return "NOTA" + modello.trimmed().toUpper().mid(5);
}

// An empty result means that the table has no such column; ColonnaNotaDi and ColonnaModelloDi pass
// it on to their callers.
QString CampoOVuoto(const Tabella& punti, const QString& nome) {
    return punti.PosizioneCampo(nome) >= 0 ? nome : QString();
}

// Four decimals whatever the field holds, filled with blanks to 30 characters: 12.5 becomes
// 12.5000 and 23 blanks.
QString Quattro(double valore) {
    return RiempiADestra(QString::number(valore, 'f', 4), 30, ' ');
}

// Minimum and maximum of the known elevations; empty when there is none.
struct Intervallo {
    // Either both are empty or both are set: the first elevation added becomes minimum and maximum
    // alike.
    std::optional<double> Min, Max;
    void Aggiungi(double z) {
        Min = Min ? std::min(*Min, z) : z;
        Max = Max ? std::max(*Max, z) : z;
    }
};

QString TestoEstremo(const std::optional<double>& valore) {
    return valore ? Quattro(*valore) : Traduci("nessuna quota nota");
}

} // namespace

bool PrendiCopiaSicurezzaEditor(CopiaSicurezzaEditor& copia, const QStringList& altre) {
    copia.Lavoro = GlobaliLavoro.NomeLavoro;
    // The model names are kept in the record itself and written back by the restore. A backup
    // limited to some extensions leaves them alone at both ends.
    if (copia.SoloEstensioni.isEmpty())
        copia.NomiModelli = LeggiNomiModelliArchivio(copia.Lavoro);
    // Set before the deletion that follows, which finds the old copies through this record.
    copia.AltreTabelle = altre;
    // Copies left by an editor that did not close are not this opening's backups.
    EliminaCopiaSicurezzaEditor(copia);
    // The folder is made and marked only after the deletion above, because that one releases the
    // mark and removes the editor's own folder.
    QDir().mkpath(CartellaCopie(copia));
    // Neither this program opening the job nor, while this program's mark is in the temporary
    // folder, another one takes these copies for abandoned ones.
    SegnaCopieSicurezzaInUso(CartellaCopie(copia), copia.Lavoro, true);
    SegnaProgrammaNellaCartella(CartellaTemporaneaTabelle());
    // Each copy is whole on disk before the editor changes anything of its table: what a
    // power cut leaves of a job half edited, its copy can still put back by hand.
    for (const QString& tabella :
         TabelleDaCopiare(copia.Lavoro, altre, copia.SoloEstensioni, copia.ConSezioni)) {
        if (CopiaFileSovrascrivi(tabella, FileCopiaSicurezza(tabella, copia.Cartella)))
            continue;
        // With one copy missing the tables could not all go back, so the copies already made are
        // dropped and the caller gets false.
        EliminaCopiaSicurezzaEditor(copia);
        MostraErrore(
            TraduciFormato("Impossibile fare la copia di sicurezza del file %s", {tabella}),
            MB_OK | MB_ICONERROR);
        return false;
    }
    return true;
}

bool RipristinaCopiaSicurezzaEditor(const CopiaSicurezzaEditor& copia) {
    // The tables go back together: a job half restored would mix names that no longer match.
    const QList<QPair<QString, QString>> copie = CopieEsistenti(copia);
    TransazioneLavoro transazione(copia.Lavoro, Traduci("Annullamento delle modifiche"));
    for (const auto& [file, tabella] : copie)
        transazione.AggiungiCopiaFile(file, tabella);
    bool riuscito = transazione.Conferma();
    if (riuscito) {
        // The copies go only once the commit has succeeded; after a failed one they and their
        // in-use mark stay, and the restore can be tried again.
        for (const auto& voce : copie)
            QFile::remove(voce.first);
        LasciaCartellaCopie(copia);
    } else {
        MostraErrore(TraduciFormato("Impossibile ripristinare le tabelle del lavoro %s: %s",
                                    {copia.Lavoro, transazione.Errore()}),
                     MB_OK | MB_ICONERROR);
    }
    // The same condition as when the names were read: a limited backup holds no names, and writing
    // its empty list would replace those of the job.
    if (copia.SoloEstensioni.isEmpty() &&
        !ScriviNomiModelliArchivio(copia.Lavoro, copia.NomiModelli)) {
        riuscito = false;
        MostraErrore(Traduci("Impossibile ripristinare i nomi degli strati/modelli"),
                     MB_OK | MB_ICONERROR);
    }
    return riuscito;
}

// Works from the record alone, so it clears the leftovers of an earlier session as well as the
// copies of this one. Afterwards RipristinaCopiaSicurezzaEditor finds no file to put back.
void EliminaCopiaSicurezzaEditor(const CopiaSicurezzaEditor& copia) {
    for (const auto& voce : CopieEsistenti(copia))
        QFile::remove(voce.first);
    LasciaCartellaCopie(copia);
}

// False for QuotaSconosciuta, the number that stands for an unknown elevation. Use this rather
// than ==, since a value may have been rounded on its way through the table.
bool QuotaNota(double valore) {
    return std::abs(valore - QuotaSconosciuta) > 1e-7;
}

QString ColonnaNotaDi(const Tabella& punti, const QString& modello) {
    return CampoOVuoto(punti, NotaDi(modello));
}

// The reverse of NotaDi: four letters are dropped, so NOTA3 gives QUOTA3.
QString ColonnaModelloDi(const Tabella& punti, const QString& nota) {
    return CampoOVuoto(punti, "QUOTA" + nota.trimmed().toUpper().mid(4));
}

// False when either the insertion or the save fails; the save is not tried after a failed
// insertion.
bool InserisciPunto(Tabella& punti, int riga) {
    if (!punti.Inserisci(riga))
        return false;
    // Every model gets the unknown value, so that the new point does not pass QuotaNota before an
    // elevation is entered.
    for (const QString& modello : LeggiModelliPunti(&punti, GlobaliLavoro.NomeLavoro))
        punti.ScriviReale(riga, modello, QuotaSconosciuta);
    // Every row after it moves: written in place, a stop half-way would leave a point twice
    // and the last one lost. The table is replaced whole instead.
    return ScritturaAnnunciata(GlobaliLavoro.NomeLavoro, Traduci("Inserimento di un punto"),
                               [&] { return punti.SalvaIntera(); });
}

// TMP holds "1" while the point has no number and a blank once it has one. The save is left to the
// caller, and a table without TMP is not touched.
void SegnaPuntoScritto(Tabella& punti, int riga) {
    if (punti.PosizioneCampo("TMP") < 0)
        return;
    punti.ScriviTesto(riga, "TMP", punti.LeggiTesto(riga, "NUM").trimmed().isEmpty() ? "1" : " ");
}

namespace {

// One write held back until all the results have been checked.
struct QuotaTrasformata {
    int Riga;
    int Colonna;
    double Valore;
};

// The new value of every known elevation of one column, `leggi(riga)` giving its value, as the
// field will hold it, into `scritture`; false, the user told, at the first one refused.
template <typename Lettura>
bool ControllaQuoteTrasformate(const Tabella& punti, const QString& colonna, int posizione,
                               Lettura leggi,
                               const std::function<double(int riga, double z)>& trasforma,
                               std::vector<QuotaTrasformata>& scritture) {
    // `scritture` is added to and not cleared, so several columns can share one list. After false
    // it still holds the results accepted so far, which must not be written.
    const DefinizioneCampo& campo = punti.Struttura()[posizione];
    for (int r = 0; r < punti.ContaRecord(); ++r) {
        // The value comes through `leggi` so that it can be the table's own or one the caller has
        // kept.
        const double z = leggi(r);
        // An unknown elevation must stay unknown: with 10 added, its number would pass for a known
        // one.
        if (!QuotaNota(z))
            continue;
        // The value the field will hold, without building its text: that is done once, when
        // it is written.
        const auto nuovo = ArrotondaNumeroXBase(trasforma(r, z), campo.Larghezza, campo.Decimali);
        // The test follows the rounding to the field: with three decimals 999999.9994 becomes
        // 999999.999, the unknown value, and is refused although the exact result differs. An
        // empty `nuovo` means a number too wide for the field, as 1500000.000 is for one of ten
        // characters.
        if (nuovo && QuotaNota(*nuovo)) {
            scritture.push_back({r, posizione, *nuovo});
            continue;
        }
        const QString punto = punti.LeggiTesto(r, "NUM").trimmed();
        if (!nuovo) {
            MostraErrore(TraduciFormato("Attenzione: il risultato del punto %s non entra "
                                        "nella colonna %s! Nessuna quota è stata modificata",
                                        {punto, colonna}),
                         MB_OK | MB_ICONWARNING);
            return false;
        }
        MostraErrore(TraduciFormato("Attenzione: il risultato del punto %s nella colonna "
                                    "%s coinciderebbe con la quota sconosciuta "
                                    "999999.999! Nessuna quota è stata modificata",
                                    {punto, colonna}),
                     MB_OK | MB_ICONWARNING);
        return false;
    }
    return true;
}

void ScriviQuoteTrasformate(Tabella& punti, const std::vector<QuotaTrasformata>& scritture) {
    for (const QuotaTrasformata& s : scritture)
        punti.ScriviReale(s.Riga, s.Colonna, s.Valore);
}

} // namespace

// Works in two phases: all the columns are checked before the first value is written, so a refusal
// in the last column leaves the others untouched too. Columns the table lacks are passed over.
// Saving is left to the caller, as in ModificaQuoteModelli.
bool TrasformaQuoteModelli(Tabella& punti, const QStringList& colonne,
                           const std::function<double(int riga, double z)>& trasforma) {
    std::vector<QuotaTrasformata> scritture;
    for (const QString& colonna : colonne) {
        const int posizione = punti.PosizioneCampo(colonna);
        if (posizione >= 0 &&
            !ControllaQuoteTrasformate(
                punti, colonna, posizione,
                [&](int riga) { return punti.LeggiReale(riga, posizione); }, trasforma, scritture))
            return false;
    }
    ScriviQuoteTrasformate(punti, scritture);
    return true;
}

// `valori` takes the place of the column's contents as the starting point, indexed by row number,
// so it needs at least ContaRecord() entries; the results still go to the column. A missing column
// counts as success with nothing to do.
bool TrasformaQuoteColonna(Tabella& punti, const QString& colonna,
                           const std::vector<double>& valori,
                           const std::function<double(int riga, double z)>& trasforma) {
    std::vector<QuotaTrasformata> scritture;
    const int posizione = punti.PosizioneCampo(colonna);
    if (posizione < 0)
        return true;
    if (!ControllaQuoteTrasformate(
            punti, colonna, posizione, [&](int riga) { return valori[size_t(riga)]; }, trasforma,
            scritture))
        return false;
    ScriviQuoteTrasformate(punti, scritture);
    return true;
}

// The && fixes the order: the save runs only when every result was accepted, and false can come
// from either step. Any `operazione` other than SommaQuote multiplies: 12.5 with the value 2 gives
// 14.5 as a sum and 25 as a product.
bool ModificaQuoteModelli(Tabella& punti, const QStringList& colonne, int operazione,
                          double valore) {
    return TrasformaQuoteModelli(
               punti, colonne,
               [&](int, double z) { return operazione == SommaQuote ? z + valore : z * valore; }) &&
           // A column of every row: replaced whole, so that a stop never leaves some
           // elevations changed and the others not.
           ScritturaAnnunciata(GlobaliLavoro.NomeLavoro,
                               Traduci(operazione == SommaQuote ? "Somma alle quote"
                                                                : "Moltiplicazione delle quote"),
                               [&] { return punti.SalvaIntera(); });
}

QStringList RigheDislivello(const Tabella& punti, const QString& lavoro) {
    QStringList righe = {"   ",
                         CentraTitolo(TraduciFormato("Lavoro %s", {lavoro}), 80),
                         CentraTitolo(Traduci("Ricerca della quota Min/Max"), 80),
                         "   ",
                         "   ",
                         "   "};
    const QStringList modelli = LeggiModelliPunti(&punti, lavoro);
    // One reading of the table feeds both the overall range and those of the models; they are
    // collected first because the overall lines come before the others in the text.
    Intervallo tutti;
    std::vector<Intervallo> perModello(modelli.size());
    for (int m = 0; m < modelli.size(); ++m) {
        const int posizione = punti.PosizioneCampo(modelli[m]);
        for (int r = 0; r < punti.ContaRecord(); ++r) {
            const double z = punti.LeggiReale(r, posizione);
            if (QuotaNota(z)) {
                tutti.Aggiungi(z);
                perModello[m].Aggiungi(z);
            }
        }
    }
    righe << Traduci("Quota Min tra tutti gli strati =   ") + TestoEstremo(tutti.Min)
          << Traduci("Quota Max tra tutti gli strati =   ") + TestoEstremo(tutti.Max) << "   ";
    for (int m = 0; m < modelli.size(); ++m)
        righe << TraduciFormato("Quota Max dello strato %s =   %s",
                                {modelli[m], TestoEstremo(perModello[m].Max)})
              << TraduciFormato("Quota Min dello strato %s =   %s",
                                {modelli[m], TestoEstremo(perModello[m].Min)});
    return righe;
}

// With `colonna` given only that model counts, and a point goes even if another model knows its
// elevation; with it empty, one known elevation in any model keeps the point. The table is
// compacted at the end, so row numbers held from before no longer apply. The result leaves out
// rows that were already deleted.
int EliminaPuntiSenzaQuote(Tabella& punti, const QString& colonna) {
    const QStringList colonne = colonna.isEmpty()
                                    ? LeggiModelliPunti(&punti, GlobaliLavoro.NomeLavoro)
                                    : QStringList{colonna};
    int eliminati = 0;
    for (int r = 0; r < punti.ContaRecord(); ++r) {
        bool quotato = false;
        for (const QString& c : colonne)
            quotato = quotato || QuotaNota(punti.LeggiReale(r, c));
        if (!quotato && !punti.Cancellato(r)) {
            punti.Cancella(r);
            ++eliminati;
        }
    }
    ScritturaAnnunciata(GlobaliLavoro.NomeLavoro, Traduci("Eliminazione dei punti senza quota"),
                        [&] { return punti.Compatta(); });
    return eliminati;
}

// Gives the name of the new column, or an empty text when the model was not added. `punti` is
// closed and opened again on the way, so field positions looked up before the call must be looked
// up afresh.
QString DuplicaModello(Tabella& punti, const QString& lavoro, const QString& sorgente,
                       bool conNota) {
    // The new column is built apart and lands with its values and its name in one commit: a
    // stop never leaves a model of unknown elevations behind.
    QDir().mkpath(CartellaTemporaneaTabelle());
    const QString temporaneo = FileAppoggio(AppoggioDuplicaModello);
    Tabella nuova;
    // A negative result is success and carries the number of the new model: -3 stands for QUOTA3.
    // Zero or more is failure; the job's table has not been let go at that point, so only the
    // temporary file has to be removed.
    const int esito = PreparaModelloPunti(punti, conNota, 0, QuotaSconosciuta, temporaneo, nuova);
    if (esito >= 0) {
        QFile::remove(temporaneo);
        return {};
    }
    const QString nuovo = "QUOTA" + QString::number(-esito);
    // Notes are copied only when both the source and the new model have a note column; otherwise
    // the elevations go alone.
    const QString notaSorgente = conNota ? ColonnaNotaDi(punti, sorgente) : QString();
    const QString notaNuova = ColonnaNotaDi(nuova, nuovo);
    // Relies on the new table having the same rows in the same order, so that one row number
    // serves both.
    for (int r = 0; r < punti.ContaRecord(); ++r) {
        nuova.ScriviReale(r, nuovo, punti.LeggiReale(r, sorgente));
        if (!notaSorgente.isEmpty() && !notaNuova.isEmpty())
            nuova.ScriviTesto(r, notaNuova, punti.LeggiTesto(r, notaSorgente));
    }
    // The job's table is let go for the commit to replace it, and taken up again after.
    const QString percorso = punti.Percorso();
    punti.Abbandona();
    TransazioneLavoro transazione(lavoro, Traduci("Duplica lo strato/modello selezionato"));
    transazione.AggiungiCopia(nuova, percorso);
    NominaNuovoModello(transazione, lavoro, -esito);
    const bool scritto = transazione.Conferma();
    nuova.Abbandona();
    QFile::remove(temporaneo);
    if (!scritto)
        MostraErrore(transazione.Errore(), MB_OK | MB_ICONERROR);
    // Opened again whether or not the commit went through, because the caller goes on using
    // `punti`; after a failed commit this is the table as it was.
    if (!punti.Apri(percorso))
        MostraErrore(punti.Errore(), MB_OK | MB_ICONERROR);
    return scritto ? nuovo : QString();
}

// EliminaModelloLavoro gives a number above zero on failure, which becomes false here.
bool RimuoviModello(Tabella& punti, const QString& lavoro, const QString& campo) {
    return EliminaModelloLavoro(punti, lavoro, campo) <= 0;
}

// Names that differ only in capitals or in blanks at the ends count as the same.
bool NomeModelloEsistente(const Tabella& punti, const QString& lavoro, const QString& nome) {
    const QString cercato = nome.trimmed();
    for (const QString& esistente : LeggiNomiModelliPunti(&punti, lavoro))
        if (esistente.trimmed().compare(cercato, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// Empties TMP whatever mark it holds, not just that of a search, and writes only the records that
// have one.
void CancellaMarcheRicerca(Tabella& punti) {
    if (punti.PosizioneCampo("TMP") < 0)
        return;
    for (int r = 0; r < punti.ContaRecord(); ++r)
        if (!punti.LeggiTesto(r, "TMP").trimmed().isEmpty())
            punti.ScriviTesto(r, "TMP", QString());
    punti.Salva();
}

// Gives the number of records found and marks each with "R" in TMP. The marks of the previous
// search go first, so they are lost even when the field does not exist or the value is not a
// number and the result is 0.
int RicercaPunti(Tabella& punti, const QString& campo, const QString& valore) {
    CancellaMarcheRicerca(punti);
    const int posizione = punti.PosizioneCampo(campo);
    if (posizione < 0 || punti.PosizioneCampo("TMP") < 0)
        return 0;
    const DefinizioneCampo& definizione = punti.Struttura()[posizione];
    // Text matches from its start, with capitals as typed: 12 finds 12, 120 and 12A. Since
    // `valore` is not trimmed and the stored text is filled up with blanks, 12 followed by a blank
    // finds 12 but not 120.
    const bool testo = definizione.Tipo == 'C';
    bool numero = false;
    const double cercato = valore.trimmed().toDouble(&numero);
    if (!testo && !numero)
        return 0;
    // Numbers match within half a unit of the third decimal beyond the field's own: for a field of
    // 3 decimals the difference must be below 0.0000005.
    int trovati = 0;
    for (int r = 0; r < punti.ContaRecord(); ++r) {
        // The stored text keeps its padding, as the xBase "=" sees it.
        const bool uguale = testo ? punti.LeggiTesto(r, posizione)
                                        .leftJustified(definizione.Larghezza, ' ')
                                        .startsWith(valore)
                                  : std::abs(punti.LeggiReale(r, posizione) - cercato) <
                                        0.5 * std::pow(10.0, -definizione.Decimali - 3);
        if (uguale) {
            punti.ScriviTesto(r, "TMP", "R");
            ++trovati;
        }
    }
    punti.Salva();
    return trovati;
}

// The code chooses the group and the precision then splits it, a value on the limit falling in the
// poorer class: code 50 gives 1 with 0.049 and 2 with 0.05, code 34 gives 4 with 0.5. The third
// group is 5 at any precision and an unlisted code gives 0. Class 6, which TestoQualitaGnss and
// ColoreQualitaGnss also know, does not come from here.
int ClasseQualitaGnss(int codice, double precisione) {
    switch (codice) {
    case 48:
    case 50:
    case 51:
        return precisione < 0.05 ? 1 : 2;
    case 32:
    case 34:
    case 49:
        return precisione < 0.5 ? 3 : 4;
    case 16:
    case 17:
    case 18:
        return 5;
    default:
        return 0;
    }
}

// The record is a row of key:value pieces parted by the character 0x00A7. In A:4§B:1.8 the key B
// starts at position 4, the piece is B:1.8 and the result 1.8. The first occurrence of the key
// counts, wherever it lies, and a value ends at the next colon.
QString EstraiValoreChiave(const QString& record, const QString& chiave,
                           const QString& predefinito) {
    const qsizetype inizio = record.indexOf(chiave);
    if (inizio < 0)
        return predefinito;
    QString resto = record.mid(inizio).section(QChar(0x00A7), 0, 0);
    resto = resto.mid(resto.indexOf(':') + 1).section(':', 0, 0);
    // In UTF-8 the separator is the two bytes C2 A7; read as single characters they leave a 0x00C2
    // at the end of the value, which is removed here.
    return resto.remove(QChar(0x00C2));
}

// Three semicolons make the four fields TestoQualitaGnss shows, class, satellites, mean error and
// GDOP, as in 1;12;0.015;1.8.
bool DescrizioneGnss(const QString& descrizione) {
    return descrizione.count(';') > 2;
}

// Missing fields come out empty, and a class outside the table is shown as it is, without a word
// after it.
QString TestoQualitaGnss(const QString& numero, const QString& descrizione) {
    const QStringList campi = descrizione.split(';');
    static const QMap<QString, const char*> Parole = {{"1", " (ottima)"},
                                                      {"2", " (buona)"},
                                                      {"3", " (scarsa)"},
                                                      {"4", " (molto scarsa)"},
                                                      {"5", " (pessima)"},
                                                      {"6", " (pessima - senza correzioni)"},
                                                      {"0", " (errore nel calcolo)"}};
    const QString classe = campi.value(0).trimmed();
    const QString parola = Parole.contains(classe) ? Traduci(Parole.value(classe)) : QString();
    return TraduciFormato("Punto: %s\nQualità: %s\nNumero satelliti usati: %s\nErrore medio "
                          "(sqm): %s m.\nGDOP (qualità disposizione satelliti): %s",
                          {numero.trimmed(), classe + parola, campi.value(1).trimmed(),
                           campi.value(2).trimmed(), campi.value(3).trimmed()});
}

// The colour is invalid, to be tested with isValid(), for a description without GNSS data and for
// a class outside the table, 0 among them.
QColor ColoreQualitaGnss(const QString& descrizione) {
    static const QMap<QString, QColor> Colori = {
        {"1", QColor(0, 255, 0)},   {"2", QColor(0, 128, 0)},   {"3", QColor(255, 255, 0)},
        {"4", QColor(255, 128, 0)}, {"5", QColor(255, 0, 255)}, {"6", QColor(255, 0, 0)}};
    if (!DescrizioneGnss(descrizione))
        return {};
    return Colori.value(descrizione.section(';', 0, 0).trimmed());
}

namespace {

using Opzioni = OpzioniEditaInputPunti;
// CampiGrigliaEditaInput picks entries from this table by index, so a new field belongs at the
// end.
constexpr CampoImpostazioni<Opzioni> CampiOpzioniEditaInputPunti[] = {
    {"EDITAINPUTMANUALE", "AggDBInfo", &Opzioni::AggDBInfo, true},
    {"EDITAINPUTMANUALE", "ConfCanc", &Opzioni::ConfCanc, true},
    {"EDITAINPUTMANUALE", "NascDesc", &Opzioni::NascDesc, true},
    {"EDITAINPUTMANUALE", "NascNote", &Opzioni::NascNote, true},
    {"EDITAINPUTMANUALE", "NomeFont", &Opzioni::NomeFont, "Courier New"},
    {"EDITAINPUTMANUALE", "DimFont", &Opzioni::DimFont, 10},
    {"EDITAINPUTMANUALE", "StileFont", &Opzioni::StileFont, 0},
};
constexpr GruppoImpostazioni<Opzioni> ImpostazioniOpzioniEditaInputPunti{
    FileImpostazioniRilievo, CampiOpzioniEditaInputPunti};
// The confirmation of deletions and the three font fields: a group of their own lets them be
// stored without the other options.
constexpr CampoImpostazioni<Opzioni> CampiGrigliaEditaInput[] = {
    CampiOpzioniEditaInputPunti[1], CampiOpzioniEditaInputPunti[4], CampiOpzioniEditaInputPunti[5],
    CampiOpzioniEditaInputPunti[6]};

} // namespace

const GruppoImpostazioni<OpzioniEditaInputPunti> ImpostazioniGrigliaEditaInput{
    FileImpostazioniRilievo, CampiGrigliaEditaInput};

OpzioniEditaInputPunti LeggiOpzioniEditaInputPunti() {
    return ImpostazioniOpzioniEditaInputPunti.Leggi();
}

void ScriviOpzioniEditaInputPunti(const OpzioniEditaInputPunti& o) {
    ImpostazioniOpzioniEditaInputPunti.Scrivi(o);
}

// StileFont is a sum of bits, 1 bold and 2 italic, so 3 is both; a value outside 0 to 3 leaves the
// font plain.
QFont FontGrigliaPunti(const OpzioniEditaInputPunti& opzioni) {
    QFont font(opzioni.NomeFont, opzioni.DimFont);
    if (opzioni.StileFont >= 0 && opzioni.StileFont <= 3) {
        font.setBold(opzioni.StileFont & 1);
        font.setItalic(opzioni.StileFont & 2);
    }
    return font;
}

// The reverse of FontGrigliaPunti: a bold italic font gives 1 + 2 = 3. Only the record changes;
// ScriviOpzioniEditaInputPunti stores it.
void ImpostaFontGrigliaPunti(OpzioniEditaInputPunti& opzioni, const QFont& font) {
    opzioni.NomeFont = font.family();
    opzioni.DimFont = font.pointSize();
    opzioni.StileFont = (font.bold() ? 1 : 0) + (font.italic() ? 2 : 0);
}

// `riga` counts from 0, so the first of 25 rows reads 1/25.
QString TestoStatoLavoro(int riga, int righe) {
    return " " + TraduciFormato("Lavoro corrente: %s", {GlobaliLavoro.NomeLavoro}) + " - " +
           TraduciFormato("Linea corrente: %s/%s",
                          {QString::number(riga + 1), QString::number(righe)});
}

// The colour is held in a signed integer, where the high bit makes the value negative; hence the
// test against 0.
QColor ColoreCellaDaWindows(int valore) {
    // System colours (high bit set) stand for the button face of the interface.
    return valore < 0 ? QColor(240, 240, 240) : ColoreDaWindows(valore);
}

namespace {

// The column name fills %1: for NORD the keys are NORD, COLORE_NORD, DA_NORD and A_NORD. The two
// limits are kept as text and become numbers in LeggiColoraColonna.
constexpr CampoImpostazioni<ColoraColonna> CampiColoraColonna[] = {
    {"COLORA_INPUT_PUNTI", "%1", &ColoraColonna::Attiva, false},
    {"COLORA_INPUT_PUNTI", "COLORE_%1", &ColoraColonna::Colore, ColoreFacciaPulsante},
    {"COLORA_INPUT_PUNTI", "DA_%1", &ColoraColonna::Da, "0"},
    {"COLORA_INPUT_PUNTI", "A_%1", &ColoraColonna::A, "0"},
};

void LeggiColoraColonna(const QString& colonna, bool& attiva, QColor& colore, double& da,
                        double& a) {
    const ColoraColonna c = ImpostazioniColoraColonna.Leggi(colonna);
    attiva = c.Attiva;
    colore = ColoreCellaDaWindows(c.Colore);
    da = ConvertiRealeIni(c.Da, 0);
    a = ConvertiRealeIni(c.A, 0);
}

} // namespace

const GruppoImpostazioni<ColoraColonna> ImpostazioniColoraColonna{FileImpostazioniRilievo,
                                                                  CampiColoraColonna};

// The names passed here are the ones that form the ini keys; QUOTA goes without a model number, so
// there is one elevation setting and not one per model.
ColorazioneCelle CaricaColorazioneCelle() {
    ColorazioneCelle c;
    LeggiColoraColonna("NORD", c.Nord, c.ColoreNord, c.DaNord, c.ANord);
    LeggiColoraColonna("EST", c.Est, c.ColoreEst, c.DaEst, c.AEst);
    LeggiColoraColonna("QUOTA", c.Quota, c.ColoreQuota, c.DaQuota, c.AQuota);
    return c;
}
