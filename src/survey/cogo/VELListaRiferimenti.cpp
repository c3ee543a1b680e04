/*
 * Keeps at most one reference list open, in a module-level table shared by the window and the
 * drawing click. Opening closes the previous list, then opens or creates the file. A click snaps
 * to the drawing, looks the snapped position up in the job's points table and appends the match,
 * after which the registered callback runs. Appended, inserted and deleted rows are each saved on
 * the spot, and a failed save is told to the user.
 */
#include "survey/cogo/VELListaRiferimenti.h"

#include "cad/input/CADOsnap.h"
#include "foundation/CADFunzioni.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADInputComando.h"
#include "foundation/Messaggi.h"
#include "platform/Interfaccia.h"
#include "platform/Tabella.h"
#include "platform/Traduzione.h"
#include "survey/jobs/FunzioniDBase.h"
#include "survey/jobs/VELFunzioni.h"

#include <QFileInfo>

namespace {

Tabella Lista;
void (*Avviso)() = nullptr;

const QList<DefinizioneCampo> CampiLista = {
    {QStringLiteral("NUM"), 'C', 15, 0},
    {QStringLiteral("EST"), 'N', 13, 3},
    {QStringLiteral("NORD"), 'N', 13, 3},
    {QStringLiteral("QUOTA"), 'N', 10, 3},
};

// The first job point at exactly (e, n), as the point's fields read; -1 when none.
int PuntoDelLavoro(const Tabella& punti, double e, double n) {
    const int est = punti.PosizioneCampo(QStringLiteral("EST"));
    const int nord = punti.PosizioneCampo(QStringLiteral("NORD"));
    if (est < 0 || nord < 0)
        return -1;
    // The comparison is exact, so a position 0.001 away is no match; when two points share a
    // position, the lower row wins.
    for (int r = 0; r < punti.ContaRecord(); ++r)
        if (punti.LeggiReale(r, est) == e && punti.LeggiReale(r, nord) == n)
            return r;
    return -1;
}

} // namespace

QString FileListaRiferimenti(const QString& lavoro, int tipo) {
    return GlobaliLavoro.CartellaLavori + lavoro + QStringLiteral("_%1.REF").arg(tipo + 1);
}

bool ApriListaRiferimenti(int tipo) {
    // Closed before the job is checked, so that a refusal below leaves no list open and later
    // clicks do nothing.
    ChiudiListaRiferimenti();
    if (!LavoroImpostato()) {
        MostraMessaggio(Traduci("Attenzione: Nessun lavoro impostato"), MB_OK | MB_ICONWARNING);
        return false;
    }
    const QString percorso = FileListaRiferimenti(GlobaliLavoro.NomeLavoro, tipo);
    const bool aperta =
        QFileInfo::exists(percorso) ? Lista.Apri(percorso) : Lista.Crea(percorso, CampiLista);
    if (!aperta) {
        SpiegaErroreTabella(Lista, TraduciFormato("Impossibile aprire la lista %s", {percorso}));
        return false;
    }
    return true;
}

void ChiudiListaRiferimenti() {
    if (Lista.Aperta() && !Lista.Chiudi())
        SpiegaErroreTabella(Lista, Traduci("Attenzione: lista non salvata"));
}

Tabella& TabellaListaRiferimenti() {
    return Lista;
}

void ListaRiferimentiMouseDown(int x, int y, int pulsante) {
    if (pulsante != PulsanteSinistro || !Lista.Aperta())
        return;
    double e = ConvertiXMondo(x);
    double n = ConvertiYMondo(y);
    double q = 0;
    // The pixel position is only where the search starts: e and n are passed a second time to
    // receive the snapped point.
    CercaPuntoOsnap(StatoComando.Passo, e, n, q, e, n);
    Tabella punti;
    if (ApriTabella(punti, GlobaliLavoro.CartellaLavori + GlobaliLavoro.NomeLavoro + ".vew") != 0)
        return;
    const int punto = PuntoDelLavoro(punti, e, n);
    if (punto >= 0) {
        const int riga = Lista.Aggiungi();
        Lista.ScriviTesto(riga, "NUM", punti.LeggiTesto(punto, "NUM"));
        Lista.ScriviReale(riga, "EST", e);
        Lista.ScriviReale(riga, "NORD", n);
        Lista.ScriviReale(riga, "QUOTA", q);
        if (!Lista.Salva())
            SpiegaErroreTabella(Lista, Traduci("Attenzione: lista non salvata"));
    }
    if (punto >= 0 && Avviso)
        Avviso();
}

// False after Inserisci has succeeded means that the save failed; nothing here takes the new row
// out of the open table again.
bool InserisciRigaRiferimenti(int riga) {
    if (!Lista.Inserisci(riga))
        return false;
    if (!Lista.SalvaIntera()) {
        SpiegaErroreTabella(Lista, Traduci("Attenzione: lista non salvata"));
        return false;
    }
    return true;
}

bool EliminaRigaRiferimenti(int riga) {
    // A refused deletion returns false without a message; only a failed packing is told.
    if (!Lista.Cancella(riga))
        return false;
    if (!Lista.Compatta()) {
        SpiegaErroreTabella(Lista, Traduci("Attenzione: lista non salvata"));
        return false;
    }
    return true;
}

void ImpostaAvvisoRigaRiferimenti(void (*avviso)()) {
    Avviso = avviso;
}
