#include "survey/dtm/VELCancellaContDiscTri.h"

#include "foundation/FinestraAttesa.h"
#include "foundation/Messaggi.h"
#include "platform/Tabella.h"
#include "platform/Traduzione.h"
#include "survey/base/VELServiziRichiesti.h"
#include "survey/dtm/VELTriangoli.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELModelli.h"

#include <functional>

namespace {

QString Maiuscolo(const Tabella& t, int riga, int campo) {
    return t.LeggiTesto(riga, campo).trimmed().toUpper();
}

// Marks the rows the test picks, with the wait window, then packs the table.
bool CancellaRighe(Tabella& t, const QString& testo, const std::function<bool(int)>& daCancellare) {
    AggiornaFinestraAttesa(AttesaApri, t.ContaRecord(), Traduci(testo));
    for (int r = 0; r < t.ContaRecord(); ++r) {
        if (daCancellare(r))
            t.Cancella(r);
        if ((r + 1) % 4096 == 0 || r + 1 == t.ContaRecord())
            AggiornaFinestraAttesa(AttesaProgresso, r + 1, QString());
    }
    const bool compattata = t.Compatta();
    AggiornaFinestraAttesa(AttesaChiudi, 0, QString());
    return compattata;
}

} // namespace

QString VoceTuttiModelli() {
    return Traduci("< TUTTI >");
}

int CancellaContDiscTriangoli(int tipo, const SceltaCancellaContDiscTri& scelta) {
    const QString lavoro = GlobaliLavoro.NomeLavoro;
    const bool tutti = scelta.Modello == VoceTuttiModelli();
    QString colonna;
    if (!tutti) {
        colonna = CercaCampoModello(nullptr, lavoro, scelta.Modello).trimmed().toUpper();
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
    bool riuscita = true;
    if (tipo == 0) {
        const int tpl = t.PosizioneCampo("TPL");
        auto tipoRiga = [&](int r) { return Maiuscolo(t, r, tpl); };
        const QString testo = QStringLiteral("Cancellazione Contorni Discontinuità...");
        if (tutti && scelta.ElimCont && scelta.ElimDisc)
            riuscita = t.Azzera();
        else if (tutti && scelta.ElimCont)
            riuscita = CancellaRighe(t, testo, [&](int r) { return tipoRiga(r) == LineaContorno; });
        else if (tutti && scelta.ElimDisc)
            riuscita =
                CancellaRighe(t, testo, [&](int r) { return tipoRiga(r) == LineaDiscontinuita; });
        else if (!tutti && (scelta.ElimCont || scelta.ElimDisc))
            riuscita = CancellaRighe(t, testo, [&](int r) {
                if (Maiuscolo(t, r, quota) != colonna)
                    return false;
                const QString tipoLinea = tipoRiga(r);
                return (scelta.ElimCont && tipoLinea == LineaContorno) ||
                       (scelta.ElimDisc && tipoLinea == LineaDiscontinuita);
            });
    } else if (scelta.ElimTri) {
        if (tutti)
            riuscita = t.Azzera();
        else
            riuscita = CancellaRighe(t, QStringLiteral("Cancellazione Triangoli..."),
                                     [&](int r) { return Maiuscolo(t, r, quota) == colonna; });
    }
    if (!riuscita)
        MostraErrore(Traduci("Attenzione: impossibile accedere al lavoro corrente") + "\n(" +
                         t.Errore() + ')',
                     MB_OK | MB_ICONWARNING);
    t.Chiudi();
    RegistraTriangolazioneEseguita(lavoro, false);
    return 0;
}

int CancellaContDiscTriangoliStrato(int tipo) {
    const std::optional<SceltaCancellaContDiscTri> scelta =
        ServiziRilievo.DialogoCancellaContDiscTri(tipo);
    if (!scelta)
        return 1;
    return CancellaContDiscTriangoli(tipo, *scelta);
}
