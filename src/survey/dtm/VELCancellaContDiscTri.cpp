/*
 * Deletes boundary lines, break lines or triangles of one model, or of all of them, from the
 * current job's tables. Rows are first only marked in the open table; a job transaction then
 * writes the table without them, together with the settings change. The last function asks the
 * user for the choice and passes it to the one that does the work.
 */
#include "survey/dtm/VELCancellaContDiscTri.h"

#include "foundation/FinestraAttesa.h"
#include "foundation/Messaggi.h"
#include "platform/Tabella.h"
#include "platform/Traduzione.h"
#include "survey/base/VELServiziRichiesti.h"
#include "survey/dtm/VELElaboraTriangoli.h"
#include "survey/dtm/VELTriangoli.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELModelli.h"
#include "survey/jobs/VELTransazioneLavoro.h"

#include <functional>

namespace {

// Trimming and upper case make stored values comparable with the column name, which is prepared
// the same way: " q1 " matches "Q1".
QString Maiuscolo(const Tabella& t, int riga, int campo) {
    return t.LeggiTesto(riga, campo).trimmed().toUpper();
}

// Marks the rows the test picks, with the wait window; the table is written with the change.
void CancellaRighe(Tabella& t, const QString& testo, const std::function<bool(int)>& daCancellare) {
    AggiornaFinestraAttesa(AttesaApri, t.ContaRecord(), Traduci(testo));
    for (int r = 0; r < t.ContaRecord(); ++r) {
        if (daCancellare(r))
            t.Cancella(r);
        // Progress is shown every 4096 rows and at the last one: for 10000 rows at 4096, 8192 and
        // 10000.
        if ((r + 1) % 4096 == 0 || r + 1 == t.ContaRecord())
            AggiornaFinestraAttesa(AttesaProgresso, r + 1, QString());
    }
    AggiornaFinestraAttesa(AttesaChiudi, 0, QString());
}

bool Tutte(int) {
    return true;
}

} // namespace

QString VoceTuttiModelli() {
    return Traduci("< TUTTI >");
}

int CancellaContDiscTriangoli(int tipo, const SceltaCancellaContDiscTri& scelta) {
    const QString lavoro = GlobaliLavoro.NomeLavoro;
    // The entry for all models is recognised by its translated text, so the choice must carry
    // exactly what VoceTuttiModelli() returns.
    const bool tutti = scelta.Modello == VoceTuttiModelli();
    QString colonna;
    if (!tutti) {
        colonna = CercaCampoModello(nullptr, lavoro, scelta.Modello).trimmed().toUpper();
        // An empty column means the model was not found; it stops here, before any table is
        // opened.
        if (colonna.isEmpty()) {
            MostraErrore(Traduci("Attenzione: impossibile accedere allo strato/modello"),
                         MB_OK | MB_ICONWARNING);
            return 2;
        }
    }
    Tabella t;
    if (!t.Apri(GlobaliLavoro.CartellaLavori + lavoro + (tipo == 0 ? ".VEC" : ".VET"))) {
        MostraErrore(Traduci("Attenzione: impossibile accedere al lavoro corrente"),
                     MB_OK | MB_ICONWARNING);
        return 3;
    }
    const int quota = t.PosizioneCampo("QUOTA");
    if (tipo == 0) {
        const int tpl = t.PosizioneCampo("TPL");
        auto tipoRiga = [&](int r) { return Maiuscolo(t, r, tpl); };
        const QString testo = QStringLiteral("Cancellazione Contorni Discontinuità...");
        // For all models with both types, every row goes, whatever its TPL holds. For one model
        // both QUOTA and TPL must match: with only ElimCont and column Q1, a boundary line of Q1
        // goes, while a break line of Q1 and a boundary line of Q2 stay. With neither type chosen
        // no row is marked.
        if (tutti && scelta.ElimCont && scelta.ElimDisc)
            CancellaRighe(t, testo, Tutte);
        else if (tutti && scelta.ElimCont)
            CancellaRighe(t, testo, [&](int r) { return tipoRiga(r) == LineaContorno; });
        else if (tutti && scelta.ElimDisc)
            CancellaRighe(t, testo, [&](int r) { return tipoRiga(r) == LineaDiscontinuita; });
        else if (!tutti && (scelta.ElimCont || scelta.ElimDisc))
            CancellaRighe(t, testo, [&](int r) {
                if (Maiuscolo(t, r, quota) != colonna)
                    return false;
                const QString tipoLinea = tipoRiga(r);
                return (scelta.ElimCont && tipoLinea == LineaContorno) ||
                       (scelta.ElimDisc && tipoLinea == LineaDiscontinuita);
            });
    } else if (scelta.ElimTri) {
        CancellaRighe(t, QStringLiteral("Cancellazione Triangoli..."),
                      [&](int r) { return tutti || Maiuscolo(t, r, quota) == colonna; });
    }
    // The table without its deleted rows and the record that the model is to be triangulated
    // again land together.
    TransazioneLavoro transazione(lavoro,
                                  Traduci(tipo == 0 ? "Cancellazione di contorni/discontinuità"
                                                    : "Cancellazione di triangoli"));
    // The filter leaves out the rows marked above, and the copy takes the place of the table at
    // its own path.
    transazione.AggiungiCopia(t, t.Percorso(), QStringLiteral(".NOT. DELETED()"));
    AggiungiImpostazioniLavoro(transazione, [](const QString& file) {
        return RegistraTriangolazioneEseguitaIn(file, false);
    });
    // The table stands on its old file: what it holds is in the change.
    const bool riuscita = transazione.Conferma();
    t.Abbandona();
    if (!riuscita)
        MostraErrore(Traduci("Attenzione: impossibile accedere al lavoro corrente") + "\n(" +
                         transazione.Errore() + ')',
                     MB_OK | MB_ICONWARNING);
    return 0;
}

// Returns 1 when the dialog gives no choice; otherwise the result of the deletion, where 2 stands
// for a model not found and 3 for a table that did not open.
int CancellaContDiscTriangoliStrato(int tipo) {
    const std::optional<SceltaCancellaContDiscTri> scelta =
        ServiziRilievo.DialogoCancellaContDiscTri(tipo);
    if (!scelta)
        return 1;
    return CancellaContDiscTriangoli(tipo, *scelta);
}
