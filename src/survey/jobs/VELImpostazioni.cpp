/*
 * Reads and saves the job manager's settings, which live in two places: a group of ini keys
 * described by a field table, and a decimals digit held inside the area entries of STRUCT.INF.
 * Saving writes both, copies three values into the job globals, then brings two tables of the
 * current job to the definitions as they now stand. Both tables pass through one shared routine,
 * which rebuilds a table only when it is missing or its fields differ.
 */
#include "survey/jobs/VELImpostazioni.h"

#include "foundation/CADGlobali.h"
#include "foundation/Messaggi.h"
#include "platform/FileIni.h"
#include "platform/Interfaccia.h"
#include "platform/Percorsi.h"
#include "platform/Traduzione.h"
#include "survey/jobs/FunzioniDBase.h"
#include "survey/jobs/ImpostazioniRilievo.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELImpostaLavoro.h"

namespace {

FileIni Struttura() {
    return FileIni(StatoCAD.CartellaProgramma + "STRUCT.INF");
}

// Exactly one ASCII digit: an empty text, "12" or "-1" is refused, so none of them can reach a
// table definition.
bool CifraDecimali(const QString& testo) {
    return testo.size() == 1 && testo[0] >= '0' && testo[0] <= '9';
}

void AggiornaTabellaLavoro(const char* sezione, const char* estensione, const char* lavoro) {
    const QString nome = GlobaliLavoro.NomeLavoro.trimmed();
    if (nome.isEmpty() || nome == QLatin1String("?") ||
        !EsisteFile(GlobaliLavoro.CartellaLavori + nome + ".vew"))
        return;
    const QString tabella = GlobaliLavoro.CartellaLavori + nome + estensione;
    // Only an existing table that already matches stops here; a missing one goes on to the
    // rebuild.
    if (EsisteFile(tabella) && StrutturaComeDefinizione(tabella, sezione))
        return;
    const QString temporaneo =
        CartellaTemporaneaTabelle() + nome + QString::fromLatin1(lavoro) + estensione;
    QString errore;
    if (RicostruisciTabella(tabella, sezione, temporaneo, QString(), errore) !=
        EsitoRicostruzione::Ricostruita)
        MostraErrore(TraduciFormato("Impossibile aggiornare la tabella %s", {tabella}) + "\n(" +
                         errore + ')',
                     MB_OK | MB_ICONERROR);
}

using G = ImpostazioniGestioneLavori;
constexpr CampoImpostazioni<G> CampiGestioneLavori[] = {
    {ZovIni::AggDis, &G::AggDis},
    {ZovIni::ModoOrdinaLav, &G::ModoOrdinaLav},
    {ZovIni::TipoOrd, &G::TipoOrd},
    {ZovIni::CarBmpStampe, &G::CarBmpStampe},
    {ZovIni::CopiaDatiGen, &G::CopiaDatiGen},
    {ZovIni::SalvataggiAutomatici, &G::SalvataggiAutomatici},
};
constexpr GruppoImpostazioni<G> GruppoGestioneLavori{FileImpostazioniRilievo, CampiGestioneLavori};

} // namespace

ImpostazioniGestioneLavori LeggiImpostazioniGestioneLavori() {
    ImpostazioniGestioneLavori i = GruppoGestioneLavori.Leggi();
    const ChiaveAree& info = ChiaviAree[0];
    // The first area key speaks for all of them: part 3, counted from 0, of "A_PIANA, N, 20, 6" is
    // " 6", trimmed to "6".
    const QString decimali =
        Struttura().LeggiTesto(info.Sezione, info.Chiave, info.Predefinito).section(',', 3, 3);
    i.DecimaliAree = CifraDecimali(decimali.trimmed()) ? decimali.trimmed() : QString();
    return i;
}

void SalvaImpostazioni(const ImpostazioniGestioneLavori& i) {
    GruppoGestioneLavori.Scrivi(i);
    StatoImpostaLavoro.Ordine = i.ModoOrdinaLav;
    StatoImpostaLavoro.Discendente = i.TipoOrd == 1;
    GlobaliLavoro.CaricaBitmapStampe = i.CarBmpStampe;
    if (CifraDecimali(i.DecimaliAree)) {
        FileIni struttura = Struttura();
        for (const ChiaveAree& chiave : ChiaviAree) {
            // With decimals "3", "A_PIANA, N, 20, 6" becomes "A_PIANA, N, 20,3".
            const QString valore =
                struttura.LeggiTesto(chiave.Sezione, chiave.Chiave, chiave.Predefinito);
            struttura.ScriviTesto(chiave.Sezione, chiave.Chiave,
                                  valore.section(',', 0, 2) + ',' + i.DecimaliAree);
        }
    }
    // These follow the loop because they compare the tables with STRUCT.INF, so the new
    // definitions must already be written.
    AggiornaTabellaInfoLavoro();
    AggiornaTabellaTriangoliLavoro();
}

void AggiornaTabellaInfoLavoro() {
    AggiornaTabellaLavoro("INFO", ".vef", "_DW_$_$_");
}

void AggiornaTabellaTriangoliLavoro() {
    AggiornaTabellaLavoro("TRIANGOLI", ".vet", "_TR_$_$_");
}
