/*
 * Brings the rows of one cross section into agreement after the user has edited one of their
 * representations: named points, coordinates, distances or expressions. ControllaSezioni drives
 * it: ApplicaModo first turns the edited input into the other columns, then the rows are sorted by
 * DPROG, merged if asked, and measured again. The steps work in place on the same open table, so
 * each one relies on the columns the step before it wrote. Helpers report a refused write by
 * throwing, and the public functions turn that into a result code or false.
 */
#include "survey/jobs/VELControlloSezioni.h"

#include "foundation/CADFunzioni.h"
#include "foundation/CADGlobali.h"
#include "foundation/FinestraAttesa.h"
#include "foundation/Messaggi.h"
#include "platform/Tabella.h"
#include "platform/Traduzione.h"
#include "survey/base/VELFunzioniGeometria.h"
#include "survey/jobs/FunzioniDBase.h"
#include "survey/jobs/VELControlloDati.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELModelli.h"
#include "survey/jobs/VELRicerche.h"

#include <cmath>
#include <exception>
#include <functional>
#include <vector>

namespace {

// The values are the page numbers the caller passes as `modo`, so the order of the names matters.
// TuttiIDati has no case of its own in ApplicaModo and falls to the default.
enum ModoInput {
    TuttiIDati,
    DaPunti,
    Coordinate,
    DistanzeParziali,
    Progressive,
    EspressioniCoordinate,
    EspressioniProgressive
};

// Turns a false result into an exception that carries the table's own error text, so a sequence of
// writes stops at the first one refused.
void Verifica(bool riuscito, const Tabella& tabella) {
    if (!riuscito)
        throw ErroreControllo(tabella.Errore().toStdString());
}

void ScriviTesto(Tabella& t, int riga, const char* campo, const QString& valore) {
    Verifica(t.ScriviTesto(riga, campo, valore), t);
}

// One axis is enough: EST 0 with NORD 250 counts as placed. A row within the tolerance of 0 on
// both axes counts as having no coordinates.
bool HaCoordinate(const Tabella& t, int riga) {
    return std::abs(t.LeggiReale(riga, "EST")) >= TolleranzaGeometrica ||
           std::abs(t.LeggiReale(riga, "NORD")) >= TolleranzaGeometrica;
}

// The row accepted nearest before (passo -1) or after (+1) `riga`, -1 when none.
int Vicina(int righe, int riga, int passo, const std::function<bool(int)>& accettata) {
    // The search starts one step away, so `riga` itself is never tested, and one condition stops
    // it at either end of the table.
    for (int r = riga + passo; r >= 0 && r < righe; r += passo)
        if (accettata(r))
            return r;
    return -1;
}

// The value of the expression in `campo` into `bersaglio`, when there is one and it
// evaluates; otherwise the target keeps its value.
void ValutaEspressione(Tabella& t, int riga, const QString& campo, const QString& bersaglio) {
    const QString testo = t.LeggiTesto(riga, campo).trimmed();
    if (testo.isEmpty())
        return;
    // A failed evaluation leaves the typed expression and the old value side by side; it is not
    // reported in the list.
    int errore = 0;
    const double valore = CalcolaEspressioneSomma(testo, errore, 0);
    if (errore == 0)
        Verifica(t.ScriviReale(riga, bersaglio, valore), t);
}

void ValutaModelli(Tabella& t, int riga, const QStringList& modelli) {
    for (const QString& modello : modelli)
        ValutaEspressione(t, riga, "E_" + modello, modello);
}

// The names of the live points by row, trimmed and upper case; a deleted row has none, so
// that the index finds the first live point of a name, as a walk of the table would.
std::vector<QString> NomiPuntiVivi(const Tabella& punti) {
    std::vector<QString> nomi(size_t(punti.ContaRecord()));
    // Without a NUM column the loop does not run and every name stays empty, so no lookup can
    // succeed.
    const int campo = punti.PosizioneCampo("NUM");
    for (int r = 0; r < punti.ContaRecord() && campo >= 0; ++r)
        if (!punti.Cancellato(r))
            nomi[size_t(r)] = NomeNormalizzato(punti.LeggiTesto(r, campo));
    return nomi;
}

// The marks of an earlier lookup go: a row whose point has since been added is no longer
// in error.
void CancellaMarcheErrore(Tabella& sezione) {
    if (sezione.PosizioneCampo("TMP") < 0)
        return;
    // Only the mark "1" is cleared; other contents of TMP stay.
    for (int r = 0; r < sezione.ContaRecord(); ++r)
        if (sezione.LeggiTesto(r, "TMP").trimmed() == "1")
            ScriviTesto(sezione, r, "TMP", QString());
}

// The archive point each row names: its coordinates and elevations. The count of the
// names not found.
int LeggiPuntiArchivio(Tabella& sezione, const Tabella& punti, const QStringList& modelli,
                       QStringList& errori) {
    CancellaMarcheErrore(sezione);
    const std::vector<QString> nomi = NomiPuntiVivi(punti);
    // The list has one entry per table row, deleted ones included, so the position the lookup
    // returns is also the row to read in `punti`.
    const ElencoPunti elenco(nomi);
    int nonTrovati = 0;
    for (int r = 0; r < sezione.ContaRecord(); ++r) {
        const QString nome = NomeNormalizzato(sezione.LeggiTesto(r, "PUNTOBC"));
        // A row without a name is not an error: it keeps the coordinates and elevations it has.
        if (nome.isEmpty())
            continue;
        const int p = elenco.Cerca(nome);
        if (p < 0) {
            ++nonTrovati;
            errori.append(TraduciFormato("Punto %s non trovato alla riga %s",
                                         {nome, QString::number(Tabella::Recno(r))}));
            // TMP is optional in a section; without it the fault appears only in the list and in
            // the count.
            if (sezione.PosizioneCampo("TMP") >= 0)
                ScriviTesto(sezione, r, "TMP", "1");
            continue;
        }
        ScriviRealeControllo(sezione, r, "EST", punti.LeggiReale(p, "EST"));
        ScriviRealeControllo(sezione, r, "NORD", punti.LeggiReale(p, "NORD"));
        for (const QString& modello : modelli) {
            // The test comes only once a point is found. The exception ends the whole check, and
            // rows already filled keep their new values.
            if (punti.PosizioneCampo(modello) < 0)
                throw ErroreControllo(
                    TraduciFormato("Lo strato/modello %s della sezione non esiste nell'archivio "
                                   "dei punti",
                                   {modello})
                        .toStdString());
            ScriviRealeControllo(sezione, r, modello, punti.LeggiReale(p, modello));
        }
    }
    return nonTrovati;
}

void ProgressiveDaParziali(Tabella& t) {
    double somma = 0;
    for (int r = 0; r < t.ContaRecord(); ++r) {
        // The sum is written before the row's own distance is added, because DPARZ runs from a row
        // to the next: 5, 7, 3 give DPROG 0, 5, 12, and the last 3 reaches no row.
        ScriviRealeControllo(t, r, "DPROG", somma);
        somma += t.LeggiReale(r, "DPARZ");
    }
    // One row other than 0 is enough for an axis to count as used. Clearing both columns makes
    // CalcolaCoordinateSezione find no placed row and lay the section along East.
    bool est = false, nord = false;
    for (int r = 0; r < t.ContaRecord(); ++r) {
        est = est || t.LeggiReale(r, "EST") != 0;
        nord = nord || t.LeggiReale(r, "NORD") != 0;
    }
    // Coordinates along one axis only describe no plan line: the distances lay it out anew.
    if (!est || !nord)
        for (int r = 0; r < t.ContaRecord(); ++r) {
            ScriviRealeControllo(t, r, "EST", 0);
            ScriviRealeControllo(t, r, "NORD", 0);
        }
}

void ParzialiDaProgressive(Tabella& t) {
    // Stops one row short of the end, since the last row has no following one to measure to; its
    // DPARZ is not touched here.
    for (int r = 0; r + 1 < t.ContaRecord(); ++r)
        ScriviRealeControllo(t, r, "DPARZ",
                             t.LeggiReale(r + 1, "DPROG") - t.LeggiReale(r, "DPROG"));
}

// The step of the input mode; the count of archive points not found.
int ApplicaModo(int modo, Tabella& sezione, const Tabella& punti, const QStringList& modelli,
                QStringList& errori) {
    int nonTrovati = 0;
    switch (modo) {
    case DaPunti:
        nonTrovati = LeggiPuntiArchivio(sezione, punti, modelli, errori);
        Verifica(CalcolaDistanzeSezione(sezione), sezione);
        break;
    case Coordinate:
        Verifica(CalcolaDistanzeSezione(sezione), sezione);
        break;
    case DistanzeParziali:
        ProgressiveDaParziali(sezione);
        Verifica(CalcolaCoordinateSezione(sezione), sezione);
        break;
    case Progressive:
        ParzialiDaProgressive(sezione);
        Verifica(CalcolaCoordinateSezione(sezione), sezione);
        break;
    case EspressioniCoordinate:
        // The expressions must all be evaluated before the distances are calculated, which need
        // the coordinates of the whole section.
        for (int r = 0; r < sezione.ContaRecord(); ++r) {
            ValutaEspressione(sezione, r, "EXP_EST", "EST");
            ValutaEspressione(sezione, r, "EXP_NORD", "NORD");
            ValutaModelli(sezione, r, modelli);
        }
        Verifica(CalcolaDistanzeSezione(sezione), sezione);
        break;
    case EspressioniProgressive:
        for (int r = 0; r < sezione.ContaRecord(); ++r) {
            ValutaEspressione(sezione, r, "EXP_D_PROG", "DPROG");
            ValutaModelli(sezione, r, modelli);
        }
        // Only rows without coordinates are placed from the new DPROG; those that have them keep
        // them.
        Verifica(CalcolaCoordinateSezione(sezione), sezione);
        break;
    default:
        break;
    }
    return nonTrovati;
}

} // namespace

bool RigheRiferimentoSezione(int righe, int riga, const std::function<bool(int)>& conCoordinate,
                             int& s, int& t) {
    const int prima = Vicina(righe, riga, -1, conCoordinate);
    const int dopo = Vicina(righe, riga, 1, conCoordinate);
    s = prima;
    t = dopo;
    // The inner assignment moves `s` to the first row found, and the search for `t` goes on from
    // there: with rows 3 and 5 accepted, row 1 gets s = 3 and t = 5. The other branch mirrors it,
    // so s always comes before t.
    if (prima < 0 && dopo >= 0)
        t = Vicina(righe, s = dopo, 1, conCoordinate);
    else if (prima >= 0 && dopo < 0)
        s = Vicina(righe, t = prima, -1, conCoordinate);
    return s >= 0 && t >= 0;
}

bool CalcolaCoordinateSezione(Tabella& sezione) {
    const int n = sezione.ContaRecord();
    // The number of rows placed at the start chooses the method: none, one, or at least two, which
    // are needed to give a direction.
    std::vector<int> conCoordinate;
    for (int r = 0; r < n; ++r)
        if (HaCoordinate(sezione, r))
            conCoordinate.push_back(r);
    const auto scrivi = [&](int r, double est, double nord) {
        return sezione.ScriviReale(r, "EST", est) && sezione.ScriviReale(r, "NORD", nord);
    };
    if (conCoordinate.empty()) {
        for (int r = 0; r < n; ++r)
            if (!scrivi(r, sezione.LeggiReale(r, "DPROG"), 0))
                return false;
        return true;
    }
    if (conCoordinate.size() == 1) {
        // The single placed row fixes the offset: at East 100 with DPROG 20, a row with DPROG 35
        // goes to East 115 and the same North.
        const int k = conCoordinate.front();
        const double e = sezione.LeggiReale(k, "EST"), no = sezione.LeggiReale(k, "NORD");
        const double d = sezione.LeggiReale(k, "DPROG");
        for (int r = 0; r < n; ++r)
            if (r != k && !scrivi(r, e + sezione.LeggiReale(r, "DPROG") - d, no))
                return false;
        return true;
    }
    // A row placed here counts as placed for the rows after it.
    const auto posta = [&](int r) { return HaCoordinate(sezione, r); };
    for (int r = 0; r < n; ++r) {
        int s = -1, t = -1;
        if (HaCoordinate(sezione, r) || !RigheRiferimentoSezione(n, r, posta, s, t))
            continue;
        const double es = sezione.LeggiReale(s, "EST"), ns = sezione.LeggiReale(s, "NORD");
        const double a = CalcolaAngoloDirezione(es, ns, sezione.LeggiReale(t, "EST"),
                                                sezione.LeggiReale(t, "NORD"));
        // The distance is signed, so a row before `s` is extended backwards along the line. Only
        // the direction of `t` counts, not its DPROG: from s at (10, 10) with DPROG 10 towards t
        // at (13, 14), a row with DPROG 12.5 lands at (11.5, 12).
        const double d = sezione.LeggiReale(r, "DPROG") - sezione.LeggiReale(s, "DPROG");
        if (!scrivi(r, es + std::cos(a) * d, ns + std::sin(a) * d))
            return false;
    }
    return true;
}

bool UnisciPuntiCoincidentiSezione(Tabella& sezione, const QStringList& modelli) {
    const int n = sezione.ContaRecord();
    // Row 0 is read below before the loop, so an empty section must leave here.
    if (n == 0)
        return true;
    const auto quote = [&](int r) {
        std::vector<double> q;
        for (const QString& modello : modelli)
            q.push_back(sezione.LeggiReale(r, modello));
        return q;
    };
    const auto testo = [&](int r, const char* campo) {
        return NomeNormalizzato(sezione.LeggiTesto(r, campo));
    };
    double dPrima = sezione.LeggiReale(0, "DPROG");
    std::vector<double> qPrima = quote(0);
    try {
        for (int r = 1; r < n; ++r) {
            const double d = sezione.LeggiReale(r, "DPROG");
            const std::vector<double> q = quote(r);
            // Each row is compared with the one just before it, and a difference equal to the
            // tolerance still merges. Elevations 12.50 and unknown can merge; 12.50 and 13.00
            // cannot, if they differ by more than the tolerance.
            bool unibile = std::abs(d - dPrima) <= TolleranzaGeometrica;
            for (size_t m = 0; m < q.size() && unibile; ++m)
                unibile = std::abs(q[m] - qPrima[m]) <= TolleranzaGeometrica ||
                          !QuotaConosciuta(q[m]) || !QuotaConosciuta(qPrima[m]);
            if (unibile) {
                const int p = r - 1;
                ScriviTesto(sezione, p, "TMP", "*");
                // The name is tested trimmed but copied as typed, whereas the codes below are
                // copied in their normalized form.
                if (const QString nome = sezione.LeggiTesto(p, "PUNTOBC");
                    !nome.trimmed().isEmpty())
                    ScriviTesto(sezione, r, "PUNTOBC", nome);
                // Each axis is taken on its own, and a value near 0 does not replace what the
                // later row holds.
                for (const char* campo : {"EST", "NORD"})
                    if (const double v = sezione.LeggiReale(p, campo);
                        std::abs(v) > TolleranzaGeometrica)
                        ScriviRealeControllo(sezione, r, campo, v);
                // An unknown elevation is skipped so that it cannot overwrite a known one in the
                // row that stays.
                for (int m = 0; m < modelli.size(); ++m)
                    if (QuotaConosciuta(qPrima[m]))
                        Verifica(sezione.ScriviReale(r, modelli[m], qPrima[m]), sezione);
                for (const char* campo : {"VL", "CODLN"})
                    if (const QString v = testo(p, campo); !v.isEmpty())
                        ScriviTesto(sezione, r, campo, v);
                // Any other FS value is not carried over, and the later row keeps its own.
                if (const QString fs = testo(p, "FS"); fs == "I" || fs == "F" || fs == "G")
                    ScriviTesto(sezione, r, "FS", fs);
            }
            dPrima = d;
            qPrima = q;
        }
    } catch (const ErroreControllo&) {
        return false;
    }
    // Deletion waits until all rows are compared, so row numbers hold during the loop. Unmarked
    // rows are recalled, otherwise packing would also remove those deleted earlier.
    for (int r = 0; r < n; ++r)
        sezione.LeggiTesto(r, "TMP") == "*" ? sezione.Cancella(r) : sezione.Ripristina(r);
    return sezione.Compatta();
}

int ControllaSezioni(int modo, const QString& nomeLavoro, Tabella& sezione, QStringList& errori,
                     bool unisci) {
    errori.append(Traduci("Controllo sezioni:"));
    if (sezione.ContaRecord() == 0)
        return 0;
    // Only the lookup of named points needs the job's points.
    Tabella punti;
    // The points table is opened before anything is written, so a failure here leaves the section
    // as it was.
    if (modo == DaPunti &&
        ApriTabella(punti, GlobaliLavoro.CartellaLavori + nomeLavoro + ".vew") != 0) {
        MostraMessaggio(Traduci("Attenzione: impossibile aprire il database della sezione"),
                        MB_OK | MB_ICONWARNING);
        return -1;
    }
    try {
        const QStringList modelli = LeggiModelliSezione(&sezione, QString());
        const int nonTrovati = ApplicaModo(modo, sezione, punti, modelli, errori);
        punti.Chiudi();
        // The merge looks only at neighbouring rows, so it must follow the sort; the sort in turn
        // needs the DPROG values ApplicaModo has just produced.
        Verifica(OrdinaTabella(sezione, "DPROG", false) == 0, sezione);
        if (unisci)
            Verifica(UnisciPuntiCoincidentiSezione(sezione, modelli), sezione);
        // Measured again even without a merge, because sorting changes which rows are neighbours.
        Verifica(CalcolaDistanzeSezione(sezione), sezione);
        return nonTrovati;
    } catch (const std::exception& e) {
        AccodaErroreImprevisto(errori,
                               "Attenzione: errore imprevisto durante il controllo delle "
                               "sezioni",
                               QString::fromStdString(e.what()),
                               "Non è possibile completare il controllo");
        punti.Chiudi();
        AggiornaFinestraAttesa(AttesaChiudi, 0, QString());
        return -2;
    }
}
