/*
 * Carries out operations on a whole group of sections: a register table (.veg) whose SEZIONE
 * column names the section files (.vez) in the jobs folder. SezioniGruppo turns the register into
 * names, and nearly everything else walks that list. Operations that change sections pass a
 * callback to CambiaOgniSezioneGruppo, which gathers the edited sections in one TransazioneLavoro,
 * so they reach the job together when ConfermaGruppo commits. Copy, deletion with files and import
 * build their own transaction, because the register has to change along with the sections. A
 * section that fails is usually reported and skipped, while the rest go on.
 */
#include "survey/sections/group/VELEditaInputGruppoSez.h"

#include "foundation/FinestraAttesa.h"
#include "foundation/Messaggi.h"
#include "platform/Interfaccia.h"
#include "platform/Percorsi.h"
#include "platform/Tabella.h"
#include "platform/Traduzione.h"
#include "survey/base/VELFunzioniGeometria.h"
#include "survey/jobs/FunzioniDBase.h"
#include "survey/jobs/ImpostazioniRilievo.h"
#include "survey/jobs/VELControlloSezioni.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELLavori.h"
#include "survey/jobs/VELModelli.h"
#include "survey/jobs/VELRicerche.h"
#include "survey/jobs/VELTransazioneLavoro.h"
#include "survey/sections/store/VELOpzioniAvanzateSezione.h"
#include "survey/sections/store/VELSezioni.h"
#include "survey/sections/store/VELSezioniNuove.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <cmath>

namespace {

void AvvisoGruppo(const QString& testo) {
    MostraMessaggio(testo, MB_OK | MB_ICONWARNING);
}

// The folder and the name are simply joined, so CartellaLavori must end with a separator. An empty
// name gives the folder itself, which is why callers test the name before they use the path.
QString PercorsoNelleCartellaLavori(const QString& nome) {
    return RisolviPercorso(GlobaliLavoro.CartellaLavori + nome.trimmed());
}

// The job's section files now, as resolved paths.
QStringList SezioniDelLavoro(const QString& nomeLavoro) {
    QStringList sezioni;
    for (const QString& file : FileTabelleLavoro(nomeLavoro))
        if (EstensioneFile(file) == "VEZ")
            sezioni.append(file);
    return sezioni;
}

// The files the register names that are not the job's own sections: the group's delete
// removes them too, so they need a copy of their own.
QStringList AltreSezioniRegistro(const QString& nomeLavoro) {
    Tabella registro;
    // A job without a register that opens has no foreign sections to protect, so the answer is an
    // empty list and no message.
    if (!registro.Apri(GlobaliLavoro.CartellaLavori + nomeLavoro + ".veg"))
        return {};
    QStringList altre;
    for (const QString& sezione : SezioniGruppo(registro)) {
        const QString file = PercorsoNelleCartellaLavori(sezione);
        // Rows with no name and files that are gone are left out, since there is nothing on disk
        // to copy for them.
        if (!sezione.isEmpty() && !SezioneDelLavoro(file, nomeLavoro) && EsisteFile(file))
            altre.append(file);
    }
    return altre;
}

// The column of a model's display name in job `nomeLavoro`, empty when it has none. A model
// column only the sections hold shows its own name, which the job's lookup does not know.
QString ColonnaModelloGruppo(const QString& nomeLavoro, const QString& modello) {
    // The job's lookup goes first, so a display name that happens to look like a column still
    // leads to its own model. Otherwise " quota3 " gives QUOTA3, while "QUOTA" without a number
    // gives an empty result.
    const QString colonna = CercaCampoModello(nullptr, nomeLavoro, modello).toUpper();
    static const QRegularExpression nomeColonna("^QUOTA\\d+$");
    if (colonna.isEmpty() && nomeColonna.match(modello.trimmed().toUpper()).hasMatch())
        return modello.trimmed().toUpper();
    return colonna;
}

// The job whose register this is.
QString LavoroDelRegistro(const Tabella& registro) {
    // Works because the register bears the job's name: LAV1.veg belongs to job LAV1. Only the last
    // extension is dropped, so LAV.1.veg gives LAV.1.
    return QFileInfo(registro.Percorso()).completeBaseName();
}

// The commit's failure is shown here, so callers just pass the result on and must not report it a
// second time.
bool ConfermaGruppo(TransazioneLavoro& transazione) {
    if (transazione.Conferma())
        return true;
    AvvisoGruppo(TraduciFormato("Impossibile salvare le sezioni: %s", {transazione.Errore()}));
    return false;
}

} // namespace

// Must run before the first edit: SezioniIniziali records which sections the job has now, and the
// restore treats whatever is not in that list as created later.
bool PrendiCopiaSicurezzaGruppo(CopiaSicurezzaGruppo& copia) {
    copia.Copia.SoloEstensioni = {"veg"};
    copia.Copia.ConSezioni = true;
    copia.SezioniIniziali = SezioniDelLavoro(GlobaliLavoro.NomeLavoro);
    return PrendiCopiaSicurezzaEditor(copia.Copia, AltreSezioniRegistro(GlobaliLavoro.NomeLavoro));
}

// Works on the job stored in the copy, not on the current one, which may have changed in the
// meantime.
bool RipristinaCopiaSicurezzaGruppo(const CopiaSicurezzaGruppo& copia) {
    if (!RipristinaCopiaSicurezzaEditor(copia.Copia))
        return false;
    // Putting the old files back does not take away sections added since the copy, so those
    // missing from the initial list are removed here. This comes after a successful restore; when
    // that fails, the new sections stay on disk.
    for (const QString& sezione : SezioniDelLavoro(copia.Copia.Lavoro))
        if (!copia.SezioniIniziali.contains(sezione))
            QFile::remove(sezione);
    return true;
}

void EliminaCopiaSicurezzaGruppo(const CopiaSicurezzaGruppo& copia) {
    EliminaCopiaSicurezzaEditor(copia.Copia);
}

// Keeps the register's order and leaves out deleted rows, but blank names and repeated ones stay
// in the list. Each caller has to deal with both.
QStringList SezioniGruppo(const Tabella& registro) {
    QStringList sezioni;
    for (int r = 0; r < registro.ContaRecord(); ++r)
        if (!registro.Cancellato(r))
            sezioni.append(registro.LeggiTesto(r, "SEZIONE").trimmed());
    return sezioni;
}

// Joins the models of the sections in order of first appearance: sections with A, B and then B, C
// give A, B, C. Sections that do not open are passed over without a message, as this only fills a
// list.
QStringList ModelliGruppoSez(const Tabella& registro, const QString& nomeLavoro) {
    QStringList modelli;
    for (const QString& sezione : SezioniGruppo(registro)) {
        Tabella t;
        if (sezione.isEmpty() || !t.Apri(PercorsoNelleCartellaLavori(sezione)))
            continue;
        for (const QString& nome : LeggiNomiModelliSezione(&t, QString(), nomeLavoro))
            if (!modelli.contains(nome))
                modelli.append(nome);
    }
    return modelli;
}

// True for the job's numbered sections: for LAV1, "lav1_012.vez" matches, while "LAV1_12.vez" does
// not because three digits are required. The job name is escaped since it may hold characters such
// as "." or "+" that mean something in a pattern.
bool SezioneDelLavoro(const QString& file, const QString& nomeLavoro) {
    const QFileInfo info(file);
    const QRegularExpression nome("^" + QRegularExpression::escape(nomeLavoro.trimmed()) +
                                      "_\\d{3}\\.vez$",
                                  QRegularExpression::CaseInsensitiveOption);
    // The name alone is not enough, as a register can point to a file of the same name in another
    // folder. QFileInfo::absolutePath gives the jobs folder itself only because CartellaLavori
    // ends with a separator; without it the parent would be compared.
    return nome.match(info.fileName()).hasMatch() &&
           QDir(info.absolutePath()) ==
               QDir(QFileInfo(GlobaliLavoro.CartellaLavori).absolutePath());
}

// Returns the message of the first check that fails, or an empty string when the file can be used.
// `estensione` must be in capitals and include the dot, such as ".VEG", because it is compared
// with the capitalised suffix.
QString ControllaFileLavoro(const QString& file, const QString& estensione,
                            const QString& nomeLavoro, const QString& messaggioInesistente,
                            const QString& messaggioErrato, const QString& messaggioCorrente) {
    const QFileInfo info(file.trimmed());
    if (file.trimmed().isEmpty() || !info.exists())
        return messaggioInesistente;
    if ("." + info.suffix().toUpper() != estensione)
        return messaggioErrato;
    if (QDir(info.absolutePath()) != QDir(QFileInfo(GlobaliLavoro.CartellaLavori).absolutePath()))
        return Traduci("Attenzione: il lavoro selezionato non è nella directory dei lavori");
    // Upper and lower case count as the same job, so lav1.veg is refused as the current one while
    // LAV1 is open.
    if (info.completeBaseName().trimmed().compare(nomeLavoro.trimmed(), Qt::CaseInsensitive) == 0)
        return messaggioCorrente;
    return {};
}

// A missing register counts as one without rows. Existence is tested first, so the emptiness check
// is not asked about an absent file.
bool RegistroConRighe(const QString& registro) {
    return EsisteFile(registro) && !ControllaTabellaVuota(nullptr, registro);
}

// Returns the number of sections copied, or -1 when the destination could not be opened, written
// or committed. With `aggiungi` the destination's rows stay and the copies follow them; otherwise
// the copies take their place. Sources that are missing are reported and skipped, so 0 is a valid
// result.
int DuplicaGruppoSez(const Tabella& registro, const QString& destinazione, bool aggiungi) {
    const QString fileRegistro = GlobaliLavoro.CartellaLavori + destinazione + ".veg";
    Tabella altro;
    if (EsisteFile(fileRegistro)) {
        if (!altro.Apri(fileRegistro)) {
            AvvisoGruppo(Traduci("Attenzione: impossibile aprire il lavoro di destinazione (3)"));
            return -1;
        }
    } else {
        // The empty register is created right away, outside the transaction, because the table
        // needs a file to open. Its rows arrive with the commit.
        if (CreaTabellaDaStruct("GRUPPO_SEZ", fileRegistro) != 0) {
            AvvisoGruppo(Traduci("Attenzione: impossibile aprire il lavoro di destinazione (1)"));
            return -1;
        }
        if (!altro.Apri(fileRegistro)) {
            AvvisoGruppo(Traduci("Attenzione: impossibile aprire il lavoro di destinazione (2)"));
            return -1;
        }
    }
    // The copies, the destination's register and the removal of the sections they replace
    // land together.
    TransazioneLavoro transazione(destinazione, Traduci("Copia del gruppo di sezioni"));
    NomiSezioniLibere nomi(GlobaliLavoro.CartellaLavori, destinazione, &altro);
    QStringList tolte;
    // Runs only when the group is replaced. Nothing is removed from disk here: rows are marked
    // deleted in the open table and the files are noted in `tolte` for later.
    for (int r = 0; r < altro.ContaRecord() && !aggiungi; ++r) {
        if (altro.Cancellato(r))
            continue;
        const QString sezione = altro.LeggiTesto(r, "SEZIONE").trimmed();
        const QString file = PercorsoNelleCartellaLavori(sezione);
        if (!sezione.isEmpty() && QFileInfo(file).isFile() && !tolte.contains(file))
            tolte.append(file);
        // Gives the name back, so that a copy can take the number of a section being replaced
        // instead of going on after it.
        nomi.Libera(NomeSezioneRegistro(sezione));
        altro.Cancella(r);
    }
    int copiate = 0;
    for (const QString& sezione : SezioniGruppo(registro)) {
        const QString sorgente = PercorsoNelleCartellaLavori(sezione);
        if (sezione.isEmpty() || !QFileInfo(sorgente).isFile()) {
            AvvisoGruppo(
                TraduciFormato("Attenzione: impossibile copiare la sezione %s", {sezione}));
            continue;
        }
        const QString nuovo = nomi.Prossimo();
        // With no free name left the loop ends, but the copies already made still go to the commit
        // and the returned count tells how many there are.
        if (nuovo.isEmpty())
            break;
        const QString file = PercorsoNelleCartellaLavori(nuovo + ".vez");
        const int r = altro.Aggiungi();
        if (r < 0 || !altro.ScriviTesto(r, "SEZIONE", nuovo + ".vez")) {
            AvvisoGruppo(altro.Errore());
            altro.Abbandona();
            return -1; // the copies made go with the commit never confirmed
        }
        if (!transazione.AggiungiCopiaFile(sorgente, file))
            break; // the commit fails, and tells why
        // The copy may have taken the very path of a replaced section, for instance LAV2_001.vez.
        // Without this line the loop below would queue the deletion of the file just copied.
        tolte.removeAll(file);
        ++copiate;
    }
    for (const QString& file : tolte)
        transazione.Elimina(file);
    // The register is added after the last row is written. The filter leaves out the rows marked
    // deleted above, so the committed file holds live rows only.
    transazione.AggiungiCopia(altro, altro.Percorso(), QStringLiteral("!DELETED()"));
    const bool fatto = ConfermaGruppo(transazione);
    // The transaction has its own copy of the register, so the edits pending in this table are
    // dropped whether the commit succeeded or not.
    altro.Abbandona();
    return fatto ? copiate : -1;
}

// Type 1 empties the sections but keeps their files and rows, type 2 deletes the files together
// with the rows, and any other value clears the register and leaves the section files on disk.
bool CancellaGruppoSez(Tabella& registro, int tipo) {
    if (tipo == 1)
        return CambiaOgniSezioneGruppo(registro, Traduci("Svuotamento delle sezioni del gruppo"),
                                       [](Tabella& sezione, const QString&) {
                                           if (!sezione.Azzera())
                                               AvvisoGruppo(sezione.Errore());
                                           // Going on after a failure lets the other sections be
                                           // emptied; returning false would stop the walk at this
                                           // one.
                                           return true;
                                       });
    if (tipo != 2)
        return registro.Azzera();
    TransazioneLavoro transazione(LavoroDelRegistro(registro),
                                  Traduci("Cancellazione delle sezioni del gruppo"));
    QStringList file;
    for (const QString& sezione : SezioniGruppo(registro)) {
        const QString percorso = PercorsoNelleCartellaLavori(sezione);
        // The same section may stand in several rows, so the path is checked against the list and
        // its deletion is queued once.
        if (!sezione.isEmpty() && QFileInfo(percorso).isFile() && !file.contains(percorso)) {
            file.append(percorso);
            transazione.Elimina(percorso);
        }
    }
    // Marking every row deleted makes the filtered copy below an empty register.
    for (int r = 0; r < registro.ContaRecord(); ++r)
        registro.Cancella(r);
    transazione.AggiungiCopia(registro, registro.Percorso(), QStringLiteral("!DELETED()"));
    const bool fatto = ConfermaGruppo(transazione);
    // The table still stands on the file it was opened on: it goes on with what the file
    // holds now, emptied or, when the commit failed, as it was.
    const QString percorso = registro.Percorso();
    registro.Abbandona();
    // Apri stands before `fatto` so that it runs even after a failed commit. With the order
    // swapped, the caller would be left with a table that is not open.
    return registro.Apri(percorso) && fatto;
}

// A section that cannot be reversed is named in a message and the others are still reversed, all
// within one commit.
void RovesciaGruppoSez(const Tabella& registro, const QString& nomeLavoro) {
    CambiaOgniSezioneGruppo(
        registro, Traduci("Inversione delle sezioni del gruppo"),
        [&](Tabella& sezione, const QString& nome) {
            if (!RovesciaSezioneAperta(sezione, nomeLavoro))
                AvvisoGruppo(
                    TraduciFormato("Attenzione: impossibile accedere alla sezione %s", {nome}));
            return true;
        });
}

// Gives every row the same distance. The first write refused returns before Salva, so this
// function does not save a register changed only in part.
bool ImpostaDistanzaGruppoSez(Tabella& registro, double distanza) {
    for (int r = 0; r < registro.ContaRecord(); ++r)
        if (!registro.ScriviReale(r, "DISTANZA", distanza))
            return false;
    return registro.Salva();
}

// Opens each section directly, outside any transaction, which suits callbacks that only read, such
// as the elevation search. A callback that returns false ends the walk. Unlike
// CambiaOgniSezioneGruppo, it visits a section twice if two rows name it.
void PerOgniSezioneGruppo(
    const Tabella& registro,
    const std::function<bool(Tabella& sezione, const QString& nome)>& operazione) {
    int fatte = 0;
    for (const QString& nome : SezioniGruppo(registro)) {
        AggiornaFinestraAttesa(AttesaProgresso, ++fatte, QString());
        Tabella sezione;
        if (nome.isEmpty() || !sezione.Apri(PercorsoNelleCartellaLavori(nome))) {
            AvvisoGruppo(TraduciFormato("Attenzione: impossibile aprire la sezione %s", {nome}));
            continue;
        }
        const bool avanti = operazione(sezione, nome);
        // The section is closed before `avanti` is looked at, so the one that stops the walk is
        // closed as well.
        if (!sezione.Chiudi())
            AvvisoGruppo(sezione.Errore());
        if (!avanti)
            return;
    }
}

// `cambia` gets each section as a table set aside from the job's file and returns false to stop
// the walk. A section that fails is reported and left out, and the rest are still committed. The
// result is that of the commit alone, so true does not mean that each section was changed.
bool CambiaOgniSezioneGruppo(
    const Tabella& registro, const QString& operazione,
    const std::function<bool(Tabella& sezione, const QString& nome)>& cambia) {
    TransazioneLavoro transazione(LavoroDelRegistro(registro), operazione);
    QStringList fatte;
    bool avanti = true;
    for (const QString& nome : SezioniGruppo(registro)) {
        AggiornaFinestraAttesa(AttesaProgresso, int(fatte.size()) + 1, QString());
        const QString file = PercorsoNelleCartellaLavori(nome);
        // Each file is changed once even if several rows name it. A second pass would turn a
        // reversed section back again, or add the other group's values twice.
        if (fatte.contains(file))
            continue;
        fatte.append(file);
        QString errore;
        // `avanti` is set inside the callback. If the section fails before `cambia` is reached, it
        // keeps its earlier value of true and the walk continues.
        if (!CambiaSezioneInDisparte(
                file, transazione, [&](Tabella& sezione) { avanti = cambia(sezione, nome); },
                errore))
            AvvisoGruppo(errore);
        // Stopping is not cancelling: the sections changed before this point still go to the
        // commit below.
        if (!avanti)
            break;
    }
    return ConfermaGruppo(transazione);
}

bool CancellaPuntiGruppoSez(const Tabella& registro, const CriteriGruppo& criteri,
                            const QString& nomeLavoro) {
    QString colonna;
    // The model is resolved once, before any section is touched, so an unknown one ends the
    // operation with nothing changed. An empty Modello means all the models of each section, and
    // the column then stays empty.
    if (criteri.Quota && !criteri.Modello.isEmpty()) {
        colonna = ColonnaModelloGruppo(nomeLavoro, criteri.Modello);
        if (colonna.isEmpty()) {
            AvvisoGruppo(
                Traduci("ATTENZIONE: Impossibile accedere allo strato/modello specificato"));
            return false;
        }
    }
    return CambiaOgniSezioneGruppo(
        registro, Traduci("Cancellazione di punti delle sezioni del gruppo"),
        [&](Tabella& sezione, const QString&) {
            // The criteria are built anew for each section, because with no model chosen the list
            // of columns depends on which ones that section holds.
            CriteriCancellazione perSezione{criteri.Est, criteri.Nord, criteri.Quota, {}};
            if (criteri.Quota) {
                perSezione.Modelli = colonna.isEmpty() ? LeggiModelliSezione(&sezione, QString())
                                                       : QStringList{colonna};
                // A model the section lacks holds no value within the range.
                if (!colonna.isEmpty() && sezione.PosizioneCampo(colonna) < 0)
                    return true;
            }
            CancellaPuntiSezione(sezione, perSezione);
            return true;
        });
}

void AmplificaQuoteGruppoSez(const Tabella& registro, const QString& modello,
                             const ModificaQuote& modifica, const QString& nomeLavoro) {
    const QString colonna =
        modello.isEmpty() ? QString() : ColonnaModelloGruppo(nomeLavoro, modello);
    CambiaOgniSezioneGruppo(registro, Traduci("Modifica delle quote delle sezioni del gruppo"),
                            [&](Tabella& sezione, const QString&) {
                                // With no model chosen, each section supplies its own columns, as
                                // the sections of a group need not share the same models.
                                const QStringList colonne =
                                    modello.isEmpty() ? LeggiModelliSezione(&sezione, QString())
                                                      : QStringList{colonna};
                                AmplificaQuoteSezione(sezione, colonne, modifica);
                                return true;
                            });
}

// One more than the highest QUOTA number in the group: QUOTA1 and QUOTA3 in one section and QUOTA7
// in another give 8. Gaps are not filled, and a group without models gives 1. A suffix that is not
// a number reads as 0 and has no effect. Reading the table structures is enough, so no section is
// opened for its rows.
int NumeroModelloLiberoGruppoSez(const Tabella& registro) {
    int massimo = 0;
    const auto conta = [&](const QList<DefinizioneCampo>& campi) {
        for (const DefinizioneCampo& campo : campi)
            if (campo.Nome.startsWith("QUOTA"))
                massimo = std::max(massimo, campo.Nome.mid(5).toInt());
    };
    for (const QString& nome : SezioniGruppo(registro)) {
        QList<DefinizioneCampo> campi;
        QString errore;
        if (!nome.isEmpty() &&
            LeggiStrutturaTabella(PercorsoNelleCartellaLavori(nome), campi, errore))
            conta(campi);
    }
    return massimo + 1;
}

// An empty `a` asks for a new model, created in each section that holds the source. Otherwise both
// columns must already exist, and sections lacking either are reported and left as they are.
void CopiaStratoGruppoSez(const Tabella& registro, const QString& da, const QString& a,
                          const ModificaQuote& modifica, const QString& nomeLavoro) {
    const QString sorgente = ColonnaModelloGruppo(nomeLavoro, da);
    // "< Nuovo >": one number, free in every section, so that the copy is one model.
    const int nuovo = a.isEmpty() ? NumeroModelloLiberoGruppoSez(registro) : 0;
    const QString destinazione =
        a.isEmpty() ? "QUOTA" + QString::number(nuovo) : ColonnaModelloGruppo(nomeLavoro, a);
    CambiaOgniSezioneGruppo(
        registro, Traduci("Copia di un modello nelle sezioni del gruppo"),
        [&](Tabella& sezione, const QString& nome) {
            // For a new model the missing destination is no error, since it is added just below;
            // only the source is required then.
            if (sorgente.isEmpty() || sezione.PosizioneCampo(sorgente) < 0 ||
                (!a.isEmpty() &&
                 (destinazione.isEmpty() || sezione.PosizioneCampo(destinazione) < 0))) {
                AvvisoGruppo(
                    TraduciFormato("ATTENZIONE: Strato/modello mancante nella sezione %s", {nome}));
                return true;
            }
            const QString nomeSezione = NomeSezioneRegistro(nome);
            // A result of 0 or more means the column was not added, so there is nowhere to copy to
            // and the section is passed over.
            if (a.isEmpty() && AggiungiModelloSezione(sezione, nomeLavoro, nuovo, nomeSezione,
                                                      QuotaSconosciuta) >= 0)
                return true;
            // A refused copy takes its new column away again: the section stays as it was.
            if (!CopiaQuoteSezione(sezione, sorgente, destinazione, modifica) && a.isEmpty())
                EliminaModelloSezione(sezione, nomeSezione, destinazione);
            return true;
        });
}

// Returns the lines of a report. The first three are headings and are present even when nothing is
// found, so a list of three lines means no match.
QStringList RicercaQuotaGruppoSez(const Tabella& registro, double quota, const QString& testo,
                                  const QString& modello, const QString& nomeLavoro) {
    QStringList righe{
        TraduciFormato("Ricerca quota %s nel gruppo di sezioni %s", {testo, nomeLavoro}),
        QString(8, ' '), Traduci("Sono stati identificati i seguenti punti:")};
    const QString colonna =
        modello.isEmpty() ? QString() : ColonnaModelloGruppo(nomeLavoro, modello);
    PerOgniSezioneGruppo(registro, [&](Tabella& sezione, const QString& nome) {
        // A chosen model that the section lacks leaves an empty list, and the section then adds no
        // lines.
        QStringList colonne = LeggiModelliSezione(&sezione, QString());
        if (!modello.isEmpty())
            colonne = sezione.PosizioneCampo(colonna) >= 0 ? QStringList{colonna} : QStringList{};
        // Names are looked up once per section instead of once per match. `nomi` must keep the
        // order of `colonne`, as both are read with the same index.
        QStringList nomi;
        for (const QString& c : colonne)
            nomi.append(LeggiNomeModello(nomeLavoro, c));
        for (int r = 0; r < sezione.ContaRecord(); ++r) {
            if (sezione.Cancellato(r))
                continue;
            const QString punto = sezione.LeggiTesto(r, "PUNTO").trimmed();
            const QString nomePunto = sezione.LeggiTesto(r, "PUNTOBC").trimmed();
            // Each model is compared separately, so a point that has the wanted elevation in two
            // models gives two lines. The comparison uses a tolerance because the values are
            // floating point.
            for (int c = 0; c < colonne.size(); ++c)
                if (std::abs(sezione.LeggiReale(r, colonne[c]) - quota) < TolleranzaGeometrica)
                    righe.append(TraduciFormato(
                        "Sezione %s => Punto %s %s in %s",
                        {nome, punto, nomePunto.isEmpty() ? QString() : "(" + nomePunto + ")",
                         nomi[c]}));
        }
        return true;
    });
    return righe;
}

// Removes points from both ends until it meets one with a known elevation in at least one model;
// unmeasured points in between stay. With six points of which only 2 and 4 (counting from 0) are
// measured, it deletes 0, 1 and 5, keeps 3 and returns 3.
int TagliaPuntiNonQuotati(Tabella& sezione) {
    const QStringList modelli = LeggiModelliSezione(&sezione, QString());
    const auto quotato = [&](int r) {
        for (const QString& m : modelli)
            if (QuotaConosciuta(sezione.LeggiReale(r, m)))
                return true;
        return false;
    };
    const int n = sezione.ContaRecord();
    int cancellati = 0;
    int r = 0;
    for (; r < n && !quotato(r); ++r)
        cancellati += sezione.Cancella(r) ? 1 : 0;
    // `r` is now the first measured point, or `n` if there is none. The limit s > r keeps a
    // section without any measured point from having its rows deleted and counted a second time.
    for (int s = n - 1; s > r && !quotato(s); --s)
        cancellati += sezione.Cancella(s) ? 1 : 0;
    // Rows are only marked until the table is compacted, so a failure there gives -1 instead of
    // the count.
    return sezione.Compatta() ? cancellati : -1;
}

void TagliaPuntiGruppoSez(const Tabella& registro) {
    CambiaOgniSezioneGruppo(registro,
                            Traduci("Taglio dei punti non quotati delle sezioni del gruppo"),
                            [](Tabella& sezione, const QString&) {
                                TagliaPuntiNonQuotati(sezione);
                                return true;
                            });
}

QStringList TitoliGrigliaGruppoSez() {
    // The position in this array is also the number in the settings key, GruppoSezTitoloC0 to
    // GruppoSezTitoloC8. Moving an entry would pair saved titles with the wrong columns, so the
    // order must match the grid.
    static const char* const predefiniti[] = {"Nome sezione", "Distanza", "Area scavo",
                                              "Area riporto", "Area",     "Scavo",
                                              "Riporto",      "Volume",   "Origine"};
    QStringList titoli;
    for (int c = 0; c < int(std::size(predefiniti)); ++c)
        titoli.append(
            ZovIni::TitoloColonna("GruppoSezTitoloC" + QString::number(c), predefiniti[c]));
    return titoli;
}

// Swaps the job name at the start and keeps the rest: LAV1_003.vez with jobs LAV1 and LAV2 gives
// LAV2_003.vez. A section that does not start with the job's name has no companion, and the result
// is empty.
QString SezioneCompagna(const QString& sezione, const QString& nomeLavoro,
                        const QString& altroLavoro) {
    const QString nome = sezione.trimmed();
    if (!nome.startsWith(nomeLavoro.trimmed(), Qt::CaseInsensitive))
        return {};
    return altroLavoro.trimmed() + nome.mid(nomeLavoro.trimmed().size());
}

// Adds to each section the one with the same number in the other job. A section without a
// companion is normal and stays unchanged without a message; a companion that exists but does not
// open is reported.
void SommaGruppoSez(const Tabella& registro, const QString& altroLavoro, double scostamento,
                    const QString& nomeLavoro) {
    CambiaOgniSezioneGruppo(
        registro, Traduci("Somma di un altro gruppo di sezioni"),
        [&](Tabella& sezione, const QString& nome) {
            const QString compagna = SezioneCompagna(nome, nomeLavoro, altroLavoro);
            if (compagna.isEmpty() || !EsisteFile(GlobaliLavoro.CartellaLavori + compagna))
                return true;
            Tabella prova;
            if (!prova.Apri(PercorsoNelleCartellaLavori(compagna))) {
                AvvisoGruppo(TraduciFormato("Attenzione: impossibile accedere alla sezione %s "
                                            "del lavoro %s",
                                            {compagna, altroLavoro}));
                return true;
            }
            // Only a test that it opens: the sum opens it again.
            prova.Abbandona();
            SommaSezioneStesseColonne(sezione, nomeLavoro, NomeSezioneRegistro(nome),
                                      PercorsoNelleCartellaLavori(compagna), scostamento);
            return true;
        });
}

namespace {

// Register columns that bear the same name in the old group and hold numbers. The origin is not
// among them because its column is called ORIG there and it is copied as text.
const char* const CampiRegistroVelmar8[] = {"DISTANZA", "AR_SCAVO", "AR_RIPORTO", "AREA",
                                            "SCAVO",    "RIPORTO",  "VOLUME"};

// The column of a model chosen for the import in a new section: the chosen model's own, or
// QUOTA<libero> for "< Nuovo >", added to the section when it lacks it (the new model is named
// by the import's commit). Empty when it could not be added (told by the service).
QString ColonnaImportazione(Tabella& sezione, const QString& nomeSezione, const QString& modello,
                            int libero, const QString& nomeLavoro) {
    const QString colonna = modello.isEmpty() ? "QUOTA" + QString::number(libero)
                                              : ColonnaModelloGruppo(nomeLavoro, modello);
    // The number is what follows "QUOTA", so QUOTA12 gives 12. A result of 0 or more means the
    // column was refused.
    if (colonna.isEmpty() || AggiungiColonnaModelloSezione(sezione, colonna.mid(5).toInt(),
                                                           nomeSezione, QuotaSconosciuta) >= 0)
        return {};
    return colonna;
}

// One old section made, in the temporary folder where the job does not see it, into the new
// section `nome`, which joins `transazione`. False after its message: nothing joins then, and
// `transazione` is spoilt too when the section could not be added to it (Conferma then fails
// and tells why).
bool ImportaSezioneGruppoVelmar8(const QString& vecchia, const QString& fileGruppo,
                                 const QString& nome, const QString& attuale,
                                 const QString& progetto, int libero, const QString& nomeLavoro,
                                 TransazioneLavoro& transazione) {
    const QString gruppo = QFileInfo(fileGruppo).fileName();
    if (!EsisteFile(vecchia)) {
        AvvisoGruppo(TraduciFormato("Attenzione: la sezione %s del gruppo %s non esiste",
                                    {QFileInfo(vecchia).fileName(), gruppo}));
        return false;
    }
    {
        // The inner block ends the life of this table before the import opens the same file again.
        Tabella prova;
        if (!prova.Apri(vecchia)) {
            AvvisoGruppo(TraduciFormato("Attenzione: impossibile aprire la sezione %s del "
                                        "gruppo %s",
                                        {QFileInfo(vecchia).fileName(), gruppo}));
            return false;
        }
    }
    QDir().mkpath(CartellaTemporaneaTabelle());
    // Every section of the import goes through this one scratch file, so it is cleared before use,
    // in case an earlier run left it, and again at the end.
    const QString inDisparte = FileAppoggio(AppoggioSezioniImportate);
    QFile::remove(inDisparte);
    Tabella sezione;
    if (CreaTabellaDaStruct("SINGOLA_SEZ", inDisparte) != 0 || !sezione.Apri(inDisparte)) {
        AvvisoGruppo(TraduciFormato("Attenzione: errore durante l'import della sezione %s del "
                                    "gruppo %s",
                                    {nome + ".vez", nomeLavoro}));
        QFile::remove(inDisparte);
        return false;
    }
    const QString colonnaAttuale = ColonnaImportazione(sezione, nome, attuale, libero, nomeLavoro);
    const QString colonnaProgetto =
        ColonnaImportazione(sezione, nome, progetto, libero, nomeLavoro);
    QStringList scritte;
    // The order matters: both columns must exist before the import writes to them, and Chiudi must
    // succeed before the file is handed to the transaction, which takes it from disk.
    bool fatta = !colonnaAttuale.isEmpty() && !colonnaProgetto.isEmpty() &&
                 ImportaSezioneVelmar8(sezione, nomeLavoro, nome, vecchia, colonnaAttuale,
                                       colonnaProgetto, scritte) &&
                 sezione.Chiudi();
    if (!fatta)
        sezione.Abbandona();
    else
        fatta = transazione.AggiungiCopiaFile(inDisparte, FileSezione(nome));
    // The scratch file goes as soon as it has been added, so AggiungiCopiaFile must be finished
    // with it when it returns and cannot put off reading it until the commit.
    QFile::remove(inDisparte);
    return fatta;
}

} // namespace

// Imports each live row of an old group as a new section plus a row in `registro`. Rows that fail
// are reported and skipped. Returns false when the old group cannot be read, a register row cannot
// be written or the commit fails.
bool ImportaGruppoSezVelmar8(Tabella& registro, const QString& fileGruppo, const QString& attuale,
                             const QString& progetto, const QString& nomeLavoro) {
    Tabella vecchio;
    if (!vecchio.Apri(fileGruppo) || vecchio.PosizioneCampo("SEZIONE") < 0) {
        AvvisoGruppo(Traduci("Errore durante l'import del gruppo (1)"));
        return false;
    }
    const QString cartella = QFileInfo(RisolviPercorso(fileGruppo)).absolutePath() + "/";
    // "< Nuovo >" is one model: the number no section of the group, nor a new section as
    // made, holds yet.
    QList<DefinizioneCampo> nuova;
    LeggiDefinizioneStruct("SINGOLA_SEZ", FileSezione(nomeLavoro + "_000"), nuova);
    int libero = NumeroModelloLiberoGruppoSez(registro);
    // The number must also be above those a new section starts with. If the group's highest is
    // QUOTA2 but a new section already has QUOTA4, `libero` goes from 3 to 5.
    for (const DefinizioneCampo& campo : nuova)
        if (campo.Nome.startsWith("QUOTA"))
            libero = std::max(libero, campo.Nome.mid(5).toInt() + 1);
    // The new sections, their register rows and the name of a new model land together.
    TransazioneLavoro transazione(nomeLavoro, Traduci("Import del gruppo di sezioni"));
    NomiSezioniLibere nomi(GlobaliLavoro.CartellaLavori, nomeLavoro, &registro);
    const int righe = vecchio.ContaRecord();
    AggiornaFinestraAttesa(AttesaApri, 0, Traduci("Import in corso..."));
    AggiornaFinestraAttesa(AttesaMassimo, righe, QString());
    bool avanti = true;
    int importate = 0;
    // The loop is left with break or through `avanti`, not with return, so the progress window
    // opened above is closed on each path.
    for (int r = 0; r < righe && avanti; ++r) {
        AggiornaFinestraAttesa(AttesaProgresso, r + 1, QString());
        if (vecchio.Cancellato(r))
            continue;
        const QString nome = nomi.Prossimo();
        if (nome.isEmpty())
            break;
        // The old SEZIONE is a file of the group's folder, whatever path it may hold.
        const QString vecchia =
            cartella +
            QFileInfo(vecchio.LeggiTesto(r, "SEZIONE").trimmed().replace('\\', '/')).fileName();
        if (!ImportaSezioneGruppoVelmar8(vecchia, fileGruppo, nome, attuale, progetto, libero,
                                         nomeLavoro, transazione)) {
            // The name was reserved for a section that did not come about, so it is given back for
            // a later row.
            nomi.Libera(nome);
            continue;
        }
        const int riga = registro.Aggiungi();
        // `scritta` stands first in each of the later conditions, so once a step fails, or no row
        // could be added, nothing more is written to that row.
        bool scritta = riga >= 0 && registro.ScriviTesto(riga, "SEZIONE", nome + ".vez");
        if (vecchio.PosizioneCampo("ORIG") >= 0)
            scritta =
                scritta && registro.ScriviTesto(riga, "ORIGINE", vecchio.LeggiTesto(r, "ORIG"));
        // Columns the old table lacks and empty fields are skipped, so the new register keeps them
        // unset instead of showing a number nobody entered.
        for (const char* campo : CampiRegistroVelmar8)
            if (vecchio.PosizioneCampo(campo) >= 0 && !vecchio.LeggiTesto(r, campo).isEmpty())
                scritta =
                    scritta && registro.ScriviReale(riga, campo, vecchio.LeggiReale(r, campo));
        // A section without its row would not belong to the group, so this failure ends the
        // import. With `avanti` false the commit is skipped, and the sections already gathered are
        // not written either.
        if (!scritta) {
            AvvisoGruppo(registro.Errore());
            avanti = false;
        }
        ++importate;
    }
    AggiornaFinestraAttesa(AttesaChiudi, 0, QString());
    // The path is taken while the table is still open, as it is needed to open it again at the
    // end.
    const QString percorso = registro.Percorso();
    // Nothing was imported, so there is nothing to commit and the register has no new rows. This
    // counts as success because the reasons were already shown row by row.
    if (avanti && importate == 0)
        return true;
    if (avanti) {
        // A failure to join is told by the commit.
        if (importate > 0 && (attuale.isEmpty() || progetto.isEmpty()))
            NominaNuovoModello(transazione, nomeLavoro, libero);
        // The register is added after the loop, so that what joins the transaction contains the
        // rows of all the imported sections.
        transazione.Aggiungi(registro);
        if (ConfermaGruppo(transazione))
            return true;
    }
    // The register goes on with what its file holds: the rows of sections never written go.
    registro.Abbandona();
    // The register is opened again so that the caller can keep using its table after a failed
    // import, but the result is still false.
    registro.Apri(percorso);
    return false;
}
