/*
 * Starts survey features through one gate and exports the current job's points table to the text
 * folder. The gate tests for a job, then for a forwarder, and calls it if both tests pass. The
 * export checks the job name, the output folder and the source table in that order, and each
 * refusal returns before anything is copied.
 */
#include "shell/VELMenu.h"

#include "foundation/CADFunzioni.h"
#include "foundation/CADGlobali.h"
#include "foundation/FoglioCalcolo.h"
#include "foundation/Messaggi.h"
#include "platform/Interfaccia.h"
#include "platform/Percorsi.h"
#include "platform/Traduzione.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELLavori.h"

#include <QFileInfo>

void AvviaVoceRilievo(InoltroRilievo esegui, const QString& voce, bool serveLavoro) {
    // The job test comes before the null test, so an unbuilt feature that needs a job reports the
    // missing job first.
    if (serveLavoro && !LavoroImpostato())
        MostraMessaggio(Traduci("Nessun lavoro corrente: aprire o creare un lavoro"),
                        MB_OK | MB_ICONWARNING);
    else if (esegui)
        esegui();
    else
        ScriviMessaggio(TraduciFormato("Comando non ancora disponibile: %s", {voce}));
}

namespace {

void Avvisa(const QString& testo) {
    MostraMessaggio(testo, MB_OK | MB_ICONWARNING);
}

} // namespace

void EsportaPuntiExcel() {
    const QString lavoro = GlobaliLavoro.NomeLavoro.trimmed();
    // A blank name and the placeholder "?" both count as no job.
    if (lavoro.isEmpty() || lavoro == "?")
        return Avvisa(Traduci("Attenzione: nessun lavoro corrente.\nImpostare un lavoro prima di "
                              "esportarne i punti."));
    const QString cartella = StatoCAD.CartellaTesti;
    if (cartella.isEmpty() || !QFileInfo(cartella).isDir())
        return Avvisa(TraduciFormato("Attenzione: la cartella dei file di testo \"%s\" non "
                                     "esiste.\nControllare la directory DirOutTxt delle "
                                     "impostazioni.",
                                     {cartella}));
    // Folder and name are joined without a separator, so CartellaLavori must already end in one:
    // "lav/" and "A1" give "lav/A1.vew".
    const QString punti = RisolviPercorso(GlobaliLavoro.CartellaLavori + lavoro + ".vew");
    if (!QFileInfo(punti).isFile())
        return Avvisa(TraduciFormato(
            "Attenzione: archivio dei punti %s non trovato.\nNessun file esportato.", {punti}));
    // An earlier export whose name differs only in case is the one replaced.
    const QString copia = RisolviPercorso(cartella + lavoro + ".dbf");
    UI().CursoreAttesa(true);
    if (!CopiaFileSovrascrivi(punti, copia)) {
        // This exit returns before the call at the end, so it has to restore the cursor itself.
        UI().CursoreAttesa(false);
        return Avvisa(TraduciFormato("Attenzione: impossibile scrivere il file %s.\nL'eventuale "
                                     "file precedente non è stato modificato.",
                                     {copia}));
    }
    if (MostraMessaggio(TraduciFormato("Editare il file %s.dbf?", {cartella + lavoro}),
                        MB_YESNO | MB_ICONQUESTION) == IDYES)
        ApriFoglioCalcolo(copia);
    UI().CursoreAttesa(false);
}
