/*
 * Thins a section by dropping known points that lie between two steps of nearly equal slope. The
 * command turns the chosen model names into columns and hands them to the thinning, which keeps
 * one table open for the whole run. For each column it gathers the surviving rows, lets a slope
 * test that knows nothing of tables pick positions, and marks or blanks those rows. Compaction,
 * new distances and the save come once, after the last column. Deletion marks are shared by the
 * columns, so when whole rows are removed the order of the models can change the result.
 */
#include "survey/sections/computations/VELSezioniOpzAvUgualePendenza.h"

#include "foundation/CADGlobali.h"
#include "foundation/Clessidra.h"
#include "foundation/Messaggi.h"
#include "foundation/stringhe.h"
#include "platform/ImpostazioniIni.h"
#include "platform/Interfaccia.h"
#include "platform/Tabella.h"
#include "platform/Traduzione.h"
#include "survey/base/VELServiziRichiesti.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELModelli.h"
#include "survey/jobs/VELRicerche.h"
#include "survey/sections/store/VELSezioni.h"

#include <cmath>

namespace {

constexpr Impostazione<QString> NomeSez{FileImpostazioniRilievo, "ELIMINAPENDENZA", "NomeSez", ""};
constexpr Impostazione<QString> ElencoQuote{FileImpostazioniRilievo, "ELIMINAPENDENZA",
                                            "ElencoQuote", ""};
constexpr Impostazione<int> Tipo{FileImpostazioniRilievo, "ELIMINAPENDENZA", "Tipo", 1};
// As written, a number of six significant digits.
constexpr Impostazione<QString> Scarto{FileImpostazioniRilievo, "ELIMINAPENDENZA", "Scarto",
                                       "0.01"};

// Every row at one plan position: the progressive distances are all the section has.
bool SenzaCoordinate(const Tabella& t) {
    const int righe = t.ContaRecord();
    // A section of fewer than two rows proves nothing about its coordinates, so it takes the
    // ordinary re-measure.
    if (righe < 2)
        return false;
    // Row 0 serves as reference for all the others, and a single row farther than the tolerance is
    // enough to make the coordinates usable.
    const double est = t.LeggiReale(0, "EST"), nord = t.LeggiReale(0, "NORD");
    for (int r = 1; r < righe; ++r)
        if (std::hypot(t.LeggiReale(r, "EST") - est, t.LeggiReale(r, "NORD") - nord) >
            TolleranzaGeometrica)
            return false;
    return true;
}

// DPARZ and PUNTO from the progressive distances as they stand.
bool NumeraDaProgressive(Tabella& t) {
    bool scritta = true;
    for (int r = 0; r < t.ContaRecord(); ++r) {
        // Each row holds the distance to the next one and the last holds 0: DPROG 0, 4, 10 gives
        // DPARZ 4, 6, 0.
        const double dparz =
            r + 1 < t.ContaRecord() ? t.LeggiReale(r + 1, "DPROG") - t.LeggiReale(r, "DPROG") : 0;
        // `scritta` stands last in the condition so that a failure on one row does not stop the
        // writes on the following ones, while the failure is still remembered.
        scritta = t.ScriviReale(r, "DPARZ", dparz) && t.ScriviIntero(r, "PUNTO", r + 1) && scritta;
    }
    return scritta;
}

} // namespace

ImpostazioniUgualePendenza LeggiImpostazioniUgualePendenza() {
    ImpostazioniUgualePendenza i;
    i.NomeSez = NomeSez.Valore();
    i.ElencoQuote = ElencoQuote.Valore();
    i.Tipo = Tipo.Valore();
    i.Scarto = LeggiRealeDaTesto(Scarto.Valore(), i.Scarto);
    return i;
}

void ScriviImpostazioniUgualePendenza(const ImpostazioniUgualePendenza& i) {
    NomeSez.Scrivi(i.NomeSez);
    ElencoQuote.Scrivi(i.ElencoQuote);
    Tipo.Scrivi(i.Tipo);
    Scarto.Scrivi(QString::number(i.Scarto));
}

// All slopes are fixed before any comparison, so a removal never alters a later test. With dprog
// 0, 10, 20, 30, elevations 100, 101, 102, 105 and scarto 0.01 the slopes are 0.1, 0.1, 0.3 and
// only index 1 is returned.
std::vector<int> PuntiUgualePendenza(const std::vector<double>& dprog,
                                     const std::vector<double>& quote, double scarto) {
    std::vector<int> noti;
    for (size_t r = 0; r < quote.size(); ++r)
        if (QuotaConosciuta(quote[r]))
            noti.push_back(int(r));
    // Slope of the step from known point k - 1 to k; none across a vertical step.
    std::vector<std::optional<double>> pendenze(noti.size());
    for (size_t k = 1; k < noti.size(); ++k) {
        const double dd = dprog[size_t(noti[k])] - dprog[size_t(noti[k - 1])];
        if (std::abs(dd) > TolleranzaGeometrica)
            pendenze[k] = (quote[size_t(noti[k])] - quote[size_t(noti[k - 1])]) / dd;
    }
    std::vector<int> togliere;
    // Starts at 2 because slot 0 never holds a slope; with fewer than three known points the
    // result is empty.
    for (size_t k = 2; k < noti.size(); ++k)
        if (pendenze[k] && pendenze[k - 1] && std::abs(*pendenze[k] - *pendenze[k - 1]) <= scarto)
            togliere.push_back(noti[k - 1]);
    return togliere;
}

QString EliminaPuntiSezione(const QString& nome, const QStringList& colonne, int tipo,
                            double scarto) {
    Clessidra clessidra;
    Tabella t;
    if (!t.Apri(FileSezione(nome)))
        return Traduci("Attenzione: impossibile aprire la sezione");
    for (const QString& colonna : colonne) {
        if (t.PosizioneCampo(colonna) < 0)
            continue;
        // Rows deleted by an earlier model's walk are no longer points of the profile.
        std::vector<int> righe;
        std::vector<double> dprog, quote;
        for (int r = 0; r < t.ContaRecord(); ++r)
            if (!t.Cancellato(r)) {
                // `righe` leads from a position in the gathered vectors back to the table row:
                // with row 1 of four already deleted it holds 0, 2, 3, and position 1 means row 2.
                righe.push_back(r);
                dprog.push_back(t.LeggiReale(r, "DPROG"));
                quote.push_back(t.LeggiReale(r, colonna));
            }
        for (int i : PuntiUgualePendenza(dprog, quote, scarto)) {
            if (tipo == 0)
                t.Cancella(righe[size_t(i)]);
            else
                t.ScriviReale(righe[size_t(i)], colonna, QuotaSconosciuta);
        }
    }
    // Judged before compaction, so the rows marked as deleted still count.
    const bool senzaCoordinate = SenzaCoordinate(t);
    // Each step runs only if the one before succeeded, so a table whose distances could not be
    // rebuilt is not saved.
    const bool scritta = t.Compatta() &&
                         (senzaCoordinate ? NumeraDaProgressive(t) : CalcolaDistanzeSezione(t)) &&
                         t.SalvaIntera();
    t.Abbandona();
    return scritta ? QString() : Traduci("Attenzione: impossibile aprire la sezione");
}

bool EliminaPuntiUgualePendenza() {
    SceltaUgualePendenza scelta;
    if (!ServiziRilievo.DialogoUgualePendenza(scelta))
        return true;
    const QString nome = scelta.Sezione.trimmed();
    QStringList colonne;
    for (const QString& modello : scelta.Modelli)
        colonne.append(CercaCampoModello(nullptr, GlobaliLavoro.NomeLavoro, modello));
    // Answering no leaves the section untouched but returns false like a finished run, because
    // true is kept for the cancelled dialog.
    if (MostraMessaggio(Traduci("Procedere con l'operazione?"), MB_YESNO | MB_ICONQUESTION) !=
        IDYES)
        return false;
    if (const QString errore = EliminaPuntiSezione(nome, colonne, scelta.Tipo, scelta.Scarto);
        !errore.isEmpty())
        MostraMessaggio(errore, MB_OK | MB_ICONWARNING);
    return false;
}
