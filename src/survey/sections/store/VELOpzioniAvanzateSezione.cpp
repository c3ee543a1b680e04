/*
 * Carries out the operations that change a section as a whole: deleting points, rescaling or
 * copying elevations, adding another section, importing an old one, reversing, copying, emptying,
 * and leaving the group. Elevation changes are all computed and checked before the first is
 * written. Their writes, like the rows of sums and imports, run under a guard that reopens the
 * saved table unless they are confirmed. Sums and imports read their source first, then add the
 * model columns they need, write the rows, and finally sort and check the section. Many failures
 * are shown to the user where they are met, and the caller just gets false.
 */
#include "survey/sections/store/VELOpzioniAvanzateSezione.h"

#include "foundation/Messaggi.h"
#include "platform/Interfaccia.h"
#include "platform/Percorsi.h"
#include "platform/Tabella.h"
#include "platform/Traduzione.h"
#include "survey/base/VELFunzioniGeometria.h"
#include "survey/jobs/FunzioniDBase.h"
#include "survey/jobs/VELControlloSezioni.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELLavori.h"
#include "survey/jobs/VELModelli.h"
#include "survey/jobs/VELRicerche.h"
#include "survey/sections/store/VELEditaInputSezioni.h"
#include "survey/sections/store/VELSezioni.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Returns false so that a failing function can show its message and give up in one return
// statement.
bool Avvisa(const QString& testo) {
    MostraMessaggio(testo, MB_OK | MB_ICONWARNING);
    return false;
}

// Rows changed in memory that reach the file all together or not at all: unless confirmed,
// the table goes back to what its file held when the change began.
class ModificaRighe {
  public:
    // Saving first makes the file the point to go back to: changes pending from before the guard
    // are in it and survive an undo. The table must outlive the guard, which keeps only a
    // reference.
    explicit ModificaRighe(Tabella& tabella) : T(tabella) { T.Salva(); }
    ~ModificaRighe() {
        if (Confermata)
            return;
        // The path is read while the table is still open, because reopening needs it after the
        // changes are dropped.
        const QString percorso = T.Percorso();
        T.Abbandona();
        T.Apri(percorso);
    }
    // A copy would carry its own flag and could undo rows that the first guard had confirmed.
    ModificaRighe(const ModificaRighe&) = delete;
    ModificaRighe& operator=(const ModificaRighe&) = delete;
    // The flag takes the result of the save, so a failed save leaves the guard unconfirmed and the
    // destructor undoes the rows.
    bool Conferma() { return Confermata = T.Salva(); }

  private:
    Tabella& T;
    bool Confermata = false;
};

// A cell write held back until all the others have been computed and accepted.
struct Scrittura {
    int Riga;
    QString Colonna;
    double Valore;
};

// The values `modifica` gives the known values of the `da` columns, to be written into the
// `a` columns, each checked against its column; empty after telling the user of the first
// refusal.
std::optional<std::vector<Scrittura>> CalcolaModifiche(const Tabella& sezione,
                                                       const QList<QPair<QString, QString>>& coppie,
                                                       const ModificaQuote& modifica) {
    std::vector<Scrittura> scritture;
    for (const auto& [da, a] : coppie) {
        const int sorgente = sezione.PosizioneCampo(da), destinazione = sezione.PosizioneCampo(a);
        // A pair naming a column the section lacks is skipped without a message. If that leaves no
        // pair, the list is empty and the change succeeds with nothing written.
        if (sorgente < 0 || destinazione < 0)
            continue;
        const DefinizioneCampo& campo = sezione.Struttura()[destinazione];
        for (int r = 0; r < sezione.ContaRecord(); ++r) {
            const double h = sezione.LeggiReale(r, sorgente);
            // An unknown elevation stays unknown: scaling or shifting its marker value would turn
            // it into a number that looks real.
            if (!QuotaConosciuta(h))
                continue;
            const QString riga = QString::number(Tabella::Recno(r));
            // Formatted with the width and decimals of the destination, not of the source, since
            // that is the column the result has to fit.
            const auto testo =
                FormattaNumeroXBase(modifica.Applica(h), campo.Larghezza, campo.Decimali);
            if (!testo) {
                Avvisa(TraduciFormato("Attenzione: il risultato della riga %s non entra nella "
                                      "colonna %s! Nessuna quota è stata modificata",
                                      {riga, a}));
                return std::nullopt;
            }
            // The value kept is the one read back from the text, already rounded as the column
            // will hold it. The order matters for the next test: with 3 decimals a result of
            // 999999.9991 becomes 999999.999, the unknown marker, and is refused only because the
            // rounding came first.
            const double valore = testo->trimmed().toDouble();
            if (!QuotaConosciuta(valore)) {
                Avvisa(TraduciFormato("Attenzione: il risultato della riga %s nella colonna %s "
                                      "coinciderebbe con la quota sconosciuta 999999.999! "
                                      "Nessuna quota è stata modificata",
                                      {riga, a}));
                return std::nullopt;
            }
            scritture.push_back({r, a, valore});
        }
    }
    return scritture;
}

bool ModificaColonne(Tabella& sezione, const QList<QPair<QString, QString>>& coppie,
                     const ModificaQuote& modifica) {
    // All values are read and computed before the first write, so no pair sees the result of
    // another and a refusal leaves the table untouched.
    const auto scritture = CalcolaModifiche(sezione, coppie, modifica);
    if (!scritture)
        return false;
    ModificaRighe modifiche(sezione);
    // On a failed write the message is built and shown before the guard's destructor runs, so it
    // still carries the error of that write and not of the reopening.
    for (const Scrittura& s : *scritture)
        if (!sezione.ScriviReale(s.Riga, s.Colonna, s.Valore))
            return Avvisa(sezione.Errore());
    return modifiche.Conferma();
}

// Plan coordinates of the rows where EST or NORD is the unknown 999999.999: proportionally
// to DPROG on the line through the two rows with known coordinates that place the row;
// with one such row along East through it, with none along East from the origin. Only the
// unknown fields are written.
bool PosizionaRigheSenzaCoordinate(Tabella& t) {
    const int n = t.ContaRecord();
    const auto posta = [&](int r) {
        return QuotaConosciuta(t.LeggiReale(r, "EST")) && QuotaConosciuta(t.LeggiReale(r, "NORD"));
    };
    // Collected before the loop, so the count that picks the rule does not grow as rows are filled
    // in. `posta` itself reads the table live, so a row placed earlier in the loop counts as
    // placed when the reference rows of a later one are sought.
    std::vector<int> note;
    for (int r = 0; r < n; ++r)
        if (posta(r))
            note.push_back(r);
    for (int r = 0; r < n; ++r) {
        if (posta(r))
            continue;
        const double d = t.LeggiReale(r, "DPROG");
        // The fallback, along East from the origin: a row at distance 25 gets EST 25 and NORD 0.
        // It also holds when no pair of reference rows is found.
        double est = d, nord = 0;
        int s = -1, u = -1;
        if (note.size() == 1) {
            const int k = note.front();
            // With the known row at DPROG 10, EST 500, NORD 200, a row at DPROG 25 gets EST 515
            // and the same NORD 200.
            est = d + t.LeggiReale(k, "EST") - t.LeggiReale(k, "DPROG");
            nord = t.LeggiReale(k, "NORD");
        } else if (note.size() > 1 && RigheRiferimentoSezione(n, r, posta, s, u)) {
            const double ds = t.LeggiReale(s, "DPROG"), du = t.LeggiReale(u, "DPROG");
            // With the reference rows at 10 and 30, a row at 15 has f = 0.25, so between EST 100
            // and 140 it gets 110. Outside the two rows f is below 0 or above 1 and the line is
            // extended. Two references at the same distance would divide by zero, so f is 0 and
            // the row takes the position of `s`.
            const double f = std::abs(du - ds) < TolleranzaGeometrica ? 0 : (d - ds) / (du - ds);
            const double es = t.LeggiReale(s, "EST"), ns = t.LeggiReale(s, "NORD");
            est = es + (t.LeggiReale(u, "EST") - es) * f;
            nord = ns + (t.LeggiReale(u, "NORD") - ns) * f;
        }
        if ((!QuotaConosciuta(t.LeggiReale(r, "EST")) && !t.ScriviReale(r, "EST", est)) ||
            (!QuotaConosciuta(t.LeggiReale(r, "NORD")) && !t.ScriviReale(r, "NORD", nord)))
            return false;
    }
    return true;
}

// After rows were added: sorted by distance, placed, checked in mode 2 as the editor does.
bool Normalizza(Tabella& sezione, const QString& nomeLavoro, bool posiziona) {
    // Sorting comes before placing, because the reference rows of a point are looked for by row
    // position. The placed coordinates are saved before the check reads the section.
    if (OrdinaTabella(sezione, "DPROG", false) != 0 ||
        (posiziona && (!PosizionaRigheSenzaCoordinate(sezione) || !sezione.Salva())))
        return Avvisa(
            TraduciFormato("Errore durante l'ordinamento della sezione: %s", {sezione.Errore()}));
    // The result is not passed on: errors the check finds go to the message list, and the
    // operation still counts as done.
    ControllaPaginaSezione(2, nomeLavoro, sezione);
    return true;
}

// New model columns of the section (first free numbers), one for each name given; false
// after the message when one could not be added (those added before stay).
bool AggiungiColonne(Tabella& sezione, const QString& nomeLavoro, const QString& nomeSezione,
                     int quante, QStringList& nuove) {
    for (int i = 0; i < quante; ++i) {
        const int esito =
            AggiungiModelloSezione(sezione, nomeLavoro, 0, nomeSezione, QuotaSconosciuta);
        // A negative result is success and carries the number of the new column with its sign
        // changed: -4 means QUOTA4. Zero or more is a failure.
        if (esito >= 0)
            return Avvisa(Traduci("Attenzione: impossibile aggiungere le nuove quote (2)"));
        nuove.append("QUOTA" + QString::number(-esito));
    }
    return true;
}

// A row of the added section.
struct RigaSomma {
    double Dprog = 0;
    std::vector<double> Quote;
};

// The whole section is copied into memory and closed before the open one is touched, so later
// writes cannot alter the values being added.
bool LeggiSezioneSomma(const QString& percorso, QStringList& modelli,
                       std::vector<RigaSomma>& righe) {
    Tabella aggiunta;
    if (!aggiunta.Apri(percorso))
        return false;
    modelli = LeggiModelliSezione(&aggiunta, QString());
    for (int r = 0; r < aggiunta.ContaRecord(); ++r) {
        if (aggiunta.Cancellato(r))
            continue;
        RigaSomma riga{aggiunta.LeggiReale(r, "DPROG"), {}};
        // The values follow the order of `modelli`. ScriviSomma relies on it, writing value m into
        // column m of its own list.
        for (const QString& modello : modelli)
            riga.Quote.push_back(aggiunta.LeggiReale(r, modello));
        righe.push_back(std::move(riga));
    }
    aggiunta.Chiudi();
    return true;
}

// The row of the section at a distance (within the tolerance): the first row, in table
// order, at that distance or beyond, when it is at it; -1 otherwise. The running maximum of
// DPROG along the rows finds that first row by bisection, the same row a walk from the first
// row finds, so that summing a long section costs no more than sorting it.
class ProgressiveSezione {
  public:
    explicit ProgressiveSezione(const Tabella& sezione) : Sezione(sezione) {
        for (int r = 0; r < sezione.ContaRecord(); ++r)
            Aggiunta(sezione.LeggiReale(r, "DPROG"));
    }
    // The bisection needs values that never decrease, which the maxima guarantee even where DPROG
    // does not. With DPROG 0, 10, 5, 20 they are 0, 10, 10, 20, so a search for 5 stops at the row
    // of 10 and gives -1, as a walk would.
    int Riga(double progressiva) const {
        // Lowering the target by the tolerance lets a row just short of the distance be the first
        // one found; the comparison below then decides whether it is close enough.
        const auto primo =
            std::lower_bound(Massimi.begin(), Massimi.end(), progressiva - TolleranzaGeometrica);
        if (primo == Massimi.end())
            return -1;
        const int r = int(primo - Massimi.begin());
        return std::abs(Sezione.LeggiReale(r, "DPROG") - progressiva) <= TolleranzaGeometrica ? r
                                                                                              : -1;
    }
    // A row appended at the end with this distance.
    void Aggiunta(double progressiva) {
        Massimi.push_back(Massimi.empty() ? progressiva : std::max(Massimi.back(), progressiva));
    }

  private:
    const Tabella& Sezione;
    // One entry for each table row, so an index here is a row number. Every row appended to the
    // table needs its call to Aggiunta, or the later searches point to the wrong rows.
    std::vector<double> Massimi;
};

// Each added row's models into the columns `nuove` of this section's row at its distance, or
// of a new row (every model of `prima` unknown); an unknown added value never takes the
// place of a known one.
bool ScriviSomma(Tabella& sezione, const std::vector<RigaSomma>& righe, double scostamento,
                 const QStringList& prima, const QStringList& nuove) {
    ProgressiveSezione progressive(sezione);
    for (const RigaSomma& aggiunta : righe) {
        // The offset moves the added section along this one: with an offset of 100 its row at 12
        // is matched with, or added at, 112.
        const double progressiva = aggiunta.Dprog + scostamento;
        int r = progressive.Riga(progressiva);
        const bool nuova = r < 0;
        if (nuova) {
            r = sezione.Aggiungi();
            // The coordinates are written as unknown, not left at zero, because that is what makes
            // PosizionaRigheSenzaCoordinate fill them in afterwards.
            bool scritta = r >= 0 && sezione.ScriviReale(r, "DPROG", progressiva) &&
                           sezione.ScriviReale(r, "EST", QuotaSconosciuta) &&
                           sezione.ScriviReale(r, "NORD", QuotaSconosciuta);
            for (const QString& modello : prima)
                scritta = scritta && sezione.ScriviReale(r, modello, QuotaSconosciuta);
            // The half-written row is not removed here: the guard held by the caller undoes it.
            if (!scritta)
                return false;
            // As stored, the value the later rows are compared with.
            progressive.Aggiunta(sezione.LeggiReale(r, "DPROG"));
        }
        for (int m = 0; m < nuove.size(); ++m)
            if ((nuova || QuotaConosciuta(aggiunta.Quote[size_t(m)])) &&
                !sezione.ScriviReale(r, nuove[m], aggiunta.Quote[size_t(m)]))
                return false;
    }
    return true;
}

// A row of the previous version's section, as text by field.
using RigaVecchia = QMap<QString, QString>;

const char* const CampiTestoVecchi[] = {"PUNTOBC", "EXP_D_PROG", "EXP_EST", "EXP_NORD", "VL",
                                        "FS",      "CODLN",      "NOTA",    "OP"};
// QUOTA and QUOTA_PR are in neither list, because their destination columns vary with each import
// and ScriviRigaVecchia receives them as parameters.
const char* const CampiNumeriVecchi[] = {"PUNTO", "EST", "NORD", "DW", "DPARZ", "DPROG"};

bool LeggiSezioneVecchia(const QString& file, std::vector<RigaVecchia>& righe) {
    Tabella vecchia;
    if (!vecchia.Apri(file))
        return false;
    // Names are put in upper case so that the rows can be looked up with the upper-case constants
    // above.
    QStringList campi;
    for (const DefinizioneCampo& campo : vecchia.Struttura())
        campi.append(campo.Nome.trimmed().toUpper());
    for (int r = 0; r < vecchia.ContaRecord(); ++r) {
        if (vecchia.Cancellato(r))
            continue;
        RigaVecchia riga;
        for (const QString& campo : campi)
            riga[campo] = vecchia.LeggiTesto(r, campo);
        righe.push_back(std::move(riga));
    }
    vecchia.Chiudi();
    return true;
}

// An elevation of the old file: unknown when the field is missing or holds no number.
double QuotaVecchia(const RigaVecchia& riga, const QString& campo) {
    if (!riga.contains(campo))
        return QuotaSconosciuta;
    const auto numero = LeggiNumeroXBase(riga.value(campo).trimmed().toStdString());
    return numero ? *numero : QuotaSconosciuta;
}

bool ScriviRigaVecchia(Tabella& sezione, const RigaVecchia& vecchia, const QStringList& prima,
                       const QString& attuale, const QString& progetto) {
    const int r = sezione.Aggiungi();
    bool scritta = r >= 0;
    // After the first failure `scritta` stays false and the && skips the remaining writes, so a
    // row number of -1 is never used.
    for (const char* campo : CampiTestoVecchi)
        scritta = scritta && sezione.ScriviTesto(r, campo, vecchia.value(campo));
    for (const char* campo : CampiNumeriVecchi) {
        // A missing or unreadable number becomes 0 here, while an elevation in the same state
        // becomes unknown through QuotaVecchia.
        const auto numero = LeggiNumeroXBase(vecchia.value(campo).trimmed().toStdString());
        scritta = scritta && sezione.ScriviReale(r, campo, numero ? *numero : 0);
    }
    // The two destination columns must not be in `prima`; the caller takes them out, as they get
    // their values just below.
    for (const QString& modello : prima)
        scritta = scritta && sezione.ScriviReale(r, modello, QuotaSconosciuta);
    return scritta && sezione.ScriviReale(r, attuale, QuotaVecchia(vecchia, "QUOTA")) &&
           sezione.ScriviReale(r, progetto, QuotaVecchia(vecchia, "QUOTA_PR"));
}

} // namespace

// A row goes only when it meets all the criteria that are set. With EST limited to 100..200 and
// elevations to 0..50 on two models, a row at EST 150 with elevations 40 and 60 stays. An interval
// that is not set excludes nothing, so with none set every row matches.
int CancellaPuntiSezione(Tabella& sezione, const CriteriCancellazione& criteri) {
    const auto fuori = [&](const std::optional<IntervalloValori>& intervallo, int r,
                           const QString& campo) {
        return intervallo && !intervallo->Contiene(sezione.LeggiReale(r, campo));
    };
    int cancellate = 0;
    for (int r = 0; r < sezione.ContaRecord(); ++r) {
        bool cancella = !fuori(criteri.Est, r, "EST") && !fuori(criteri.Nord, r, "NORD");
        for (const QString& modello : criteri.Modelli)
            cancella = cancella && !fuori(criteri.Quota, r, modello);
        // Rows already marked as deleted are left out of the count, which covers only those marked
        // by this call.
        if (cancella && !sezione.Cancellato(r) && sezione.Cancella(r))
            ++cancellate;
    }
    // The rows are only marked until the table is compacted. If that fails the marks are taken off
    // again, and -1 tells the failure from 0, which means that no row matched.
    if (!sezione.Compatta()) {
        for (int r = 0; r < sezione.ContaRecord(); ++r)
            sezione.Ripristina(r);
        return -1;
    }
    return cancellate;
}

// Both intervals are tested against the original elevation, and the factor comes before the
// addend. With factor 2 and addend 1, both on 0..10, an elevation of 8 becomes 17, although 16 is
// outside the second interval.
double ModificaQuote::Applica(double h) const {
    double r = h;
    if (Fattore && IntervalloFattore.Contiene(h))
        r = *Fattore * h;
    if (Addendo && IntervalloAddendo.Contiene(h))
        r += *Addendo;
    return r;
}

bool AmplificaQuoteSezione(Tabella& sezione, const QStringList& colonne,
                           const ModificaQuote& modifica) {
    // Each column is both source and destination. A column listed twice is not scaled twice, since
    // both results come from the values held before any write.
    QList<QPair<QString, QString>> coppie;
    for (const QString& colonna : colonne)
        coppie.append({colonna, colonna});
    return ModificaColonne(sezione, coppie, modifica);
}

// Rows whose source elevation is unknown are skipped, so the destination keeps what it had there.
bool CopiaQuoteSezione(Tabella& sezione, const QString& da, const QString& a,
                       const ModificaQuote& modifica) {
    return ModificaColonne(sezione, {{da, a}}, modifica);
}

namespace {

// The sum of the section at `percorso` into the open section: into new model columns, or
// into the columns of the same names (added where this section lacks them).
bool SommaInColonne(Tabella& sezione, const QString& nomeLavoro, const QString& nomeSezione,
                    const QString& percorso, double scostamento, bool stesseColonne,
                    QStringList& scritte) {
    QStringList modelliAggiunta;
    std::vector<RigaSomma> righe;
    // Read before any column is added, so a file that cannot be opened leaves the section as it
    // was.
    if (!LeggiSezioneSomma(percorso, modelliAggiunta, righe))
        return Avvisa(Traduci("Errore durante la somma della sezione (1)"));
    if (!stesseColonne &&
        !AggiungiColonne(sezione, nomeLavoro, nomeSezione, int(modelliAggiunta.size()), scritte))
        return false;
    if (stesseColonne) {
        // mid(5) drops the "QUOTA", so a missing QUOTA7 is added under the same number 7 and the
        // values land in the column of their own name.
        for (const QString& modello : modelliAggiunta)
            if (sezione.PosizioneCampo(modello) < 0 &&
                AggiungiModelloSezione(sezione, nomeLavoro, modello.mid(5).toInt(), nomeSezione,
                                       QuotaSconosciuta) >= 0)
                return Avvisa(Traduci("Attenzione: impossibile aggiungere le nuove quote (2)"));
        scritte = modelliAggiunta;
    }
    // Read after the columns were added, so a new row starts with the unknown value in the new
    // columns too.
    const QStringList tutte = LeggiModelliSezione(&sezione, QString());
    {
        // Created after the columns exist: undoing the rows leaves the added columns in place.
        ModificaRighe modifiche(sezione);
        if (!ScriviSomma(sezione, righe, scostamento, tutte, scritte))
            return Avvisa(TraduciFormato("Errore durante la somma della sezione (2): %s",
                                         {sezione.Errore()}));
        if (!modifiche.Conferma())
            return Avvisa(Traduci("Errore durante la somma della sezione (3)"));
    }
    return Normalizza(sezione, nomeLavoro, true);
}

} // namespace

bool SommaSezione(Tabella& sezione, const QString& nomeLavoro, const QString& nomeSezione,
                  const QString& aggiunta, double scostamento, QStringList& nuove) {
    // Emptied first, then filled as columns are added, so after a later failure it still names the
    // columns this call left in the section.
    nuove.clear();
    const QString percorso = FileSezione(aggiunta);
    if (!EsisteFile(percorso))
        return Avvisa(Traduci("ATTENZIONE: La sezione specificata non esiste"));
    return SommaInColonne(sezione, nomeLavoro, nomeSezione, percorso, scostamento, false, nuove);
}

bool SommaSezioneStesseColonne(Tabella& sezione, const QString& nomeLavoro,
                               const QString& nomeSezione, const QString& percorso,
                               double scostamento) {
    // Known values of the added section replace those this one holds in the same column at the
    // same distance. The list of columns is dropped, as no new names come out of it.
    QStringList scritte;
    return SommaInColonne(sezione, nomeLavoro, nomeSezione, percorso, scostamento, true, scritte);
}

bool ImportaSezioneVelmar8(Tabella& sezione, const QString& nomeLavoro, const QString& nomeSezione,
                           const QString& file, const QString& attuale, const QString& progetto,
                           QStringList& scritte) {
    scritte.clear();
    if (!EsisteFile(file))
        return Avvisa(Traduci("ATTENZIONE: La sezione specificata non esiste"));
    // One column for both would let the design elevation overwrite the current one. Two empty
    // names are accepted, because each then gets a new column of its own.
    if (!attuale.isEmpty() && attuale.compare(progetto, Qt::CaseInsensitive) == 0)
        return Avvisa(Traduci("ATTENZIONE: Non è possibile importare la quota attuale e di "
                              "progetto sullo stesso strato/modello"));
    std::vector<RigaVecchia> righe;
    if (!LeggiSezioneVecchia(RisolviPercorso(file), righe))
        return Avvisa(Traduci("Errore durante l'import della sezione (1)"));
    const QStringList prima = LeggiModelliSezione(&sezione, QString());
    QStringList nuove;
    if (!AggiungiColonne(sezione, nomeLavoro, nomeSezione,
                         int(attuale.isEmpty()) + int(progetto.isEmpty()), nuove))
        return false;
    // With both names empty and new columns QUOTA4 and QUOTA5, the current elevation takes the
    // first and the design one the last. With one name empty, the only new column is both first
    // and last, so either expression finds it.
    const QString colonnaAttuale = attuale.isEmpty() ? nuove.value(0) : attuale.toUpper();
    const QString colonnaProgetto =
        progetto.isEmpty() ? nuove.value(nuove.size() - 1) : progetto.toUpper();
    // What remains are the models the import does not fill, written as unknown in each imported
    // row.
    QStringList altre = prima;
    altre.removeAll(colonnaAttuale);
    altre.removeAll(colonnaProgetto);
    {
        ModificaRighe modifiche(sezione);
        for (const RigaVecchia& riga : righe)
            if (!ScriviRigaVecchia(sezione, riga, altre, colonnaAttuale, colonnaProgetto))
                return Avvisa(TraduciFormato("Errore durante l'import della sezione (2): %s",
                                             {sezione.Errore()}));
        if (!modifiche.Conferma())
            return Avvisa(Traduci("Errore durante l'import della sezione (3)"));
    }
    // Set only once the rows are saved, so the list stays empty when the import fails earlier.
    scritte = {colonnaAttuale, colonnaProgetto};
    // No placing here: EST and NORD were written from the old rows.
    return Normalizza(sezione, nomeLavoro, false);
}

bool RovesciaSezioneAperta(Tabella& sezione, const QString& nomeLavoro) {
    const int n = sezione.ContaRecord();
    // A row at the origin counts as having no coordinates, since 0, 0 is also what fields never
    // filled in hold.
    const auto conCoordinate = [&](int r) {
        const double est = sezione.LeggiReale(r, "EST"), nord = sezione.LeggiReale(r, "NORD");
        return QuotaConosciuta(est) && QuotaConosciuta(nord) &&
               (std::abs(est) > TolleranzaGeometrica || std::abs(nord) > TolleranzaGeometrica);
    };
    // An empty section counts as lacking coordinates and takes the second path, where the loop has
    // nothing to do.
    bool tutteConCoordinate = n > 0;
    double lunghezza = 0;
    for (int r = 0; r < n; ++r) {
        tutteConCoordinate = tutteConCoordinate && conCoordinate(r);
        lunghezza = std::max(lunghezza, sezione.LeggiReale(r, "DPROG"));
    }
    QStringList errori;
    // One row without coordinates is enough to send the whole section to the mirrored distances.
    // Otherwise the order is simply turned round and the check runs in mode 2, the page of EST and
    // NORD.
    if (tutteConCoordinate)
        return OrdinaTabella(sezione, "DPROG", true) == 0 &&
               ControllaSezioni(2, nomeLavoro, sezione, errori, true) >= 0;
    // Without plan coordinates the distances are all there is to keep: measured from the
    // other end, then checked as typed progressives.
    for (int r = 0; r < n; ++r)
        if (!sezione.ScriviReale(r, "DPROG", lunghezza - sezione.LeggiReale(r, "DPROG")))
            return false;
    // Distances 0, 10, 30 have become 30, 20, 0 by now, so the rows must be sorted upwards again
    // before the check in mode 4, the page of DPROG.
    return sezione.Salva() && OrdinaTabella(sezione, "DPROG", false) == 0 &&
           ControllaSezioni(4, nomeLavoro, sezione, errori, true) >= 0;
}

bool SezioneConDati(const QString& nome) {
    return EsisteFile(FileSezione(nome)) && !ControllaTabellaVuota(nullptr, FileSezione(nome));
}

// Gives 0 when copied and 2 after the warning; a missing origin and a failed copy are not told
// apart. An existing destination is overwritten.
int CopiaSezioneSu(const QString& origine, const QString& destinazione) {
    if (EsisteFile(FileSezione(origine)) &&
        CopiaFileSovrascrivi(RisolviPercorso(FileSezione(origine)), FileSezione(destinazione)))
        return 0;
    Avvisa(TraduciFormato("Attenzione: impossibile copiare la sezione %s sulla sezione %s",
                          {origine, destinazione}));
    return 2;
}

namespace {

QString FileRegistroDi(const QString& nomeLavoro) {
    return GlobaliLavoro.CartellaLavori + nomeLavoro + ".veg";
}

// The first register row of the section, -1 when none.
int RigaSezioneNelGruppo(const Tabella& registro, const QString& nome) {
    // The register holds names with their extension, so " sez1 " is looked for as "SEZ1.VEZ",
    // whatever the case in the register.
    const QString cercato = nome.trimmed().toUpper() + ".VEZ";
    for (int r = 0; r < registro.ContaRecord(); ++r)
        if (!registro.Cancellato(r) &&
            registro.LeggiTesto(r, "SEZIONE").trimmed().toUpper() == cercato)
            return r;
    return -1;
}

} // namespace

bool SezioneNelGruppo(const QString& nomeLavoro, const QString& nome) {
    Tabella registro;
    // A register that cannot be opened also gives false, the same answer as a section outside the
    // group.
    return registro.Apri(FileRegistroDi(nomeLavoro)) && RigaSezioneNelGruppo(registro, nome) >= 0;
}

bool SvuotaSezione(const QString& nome) {
    Tabella sezione;
    if (!sezione.Apri(FileSezione(nome)))
        return Avvisa(Traduci("Attenzione: impossibile aprire la sezione"));
    if (!sezione.Azzera())
        return Avvisa(sezione.Errore());
    // A failure to close gives false without a message, unlike the two failures above.
    return sezione.Chiudi();
}

bool TogliSezioneDalGruppo(const QString& nomeLavoro, const QString& nome) {
    Tabella registro;
    if (!registro.Apri(FileRegistroDi(nomeLavoro)))
        return Avvisa(Traduci("Attenzione: impossibile aprire il gruppo di sezioni"));
    const int riga = RigaSezioneNelGruppo(registro, nome);
    // A section not in the register is no error: nothing is deleted and the result is that of
    // closing. Otherwise one row is removed, the first that matches, and the section's own file is
    // not touched.
    if (riga >= 0 && (!registro.Cancella(riga) || !registro.Compatta()))
        return Avvisa(registro.Errore());
    return registro.Chiudi();
}
