/*
 * Makes empty section tables and enters finished sections in a job's register. An empty table is
 * built in a temporary file, given the model columns of the job's points table, and copied to its
 * destination only after every step has succeeded. Registration appends a register row and then
 * confirms section and register in one transaction, so neither reaches the job alone.
 */
#include "survey/sections/store/VELSezioni.h"

#include "platform/Tabella.h"
#include "platform/Traduzione.h"
#include "survey/jobs/FunzioniDBase.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELModelli.h"
#include "survey/jobs/VELTransazioneLavoro.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

QString SezioneCorrente;

namespace {

// The models of the job's points table given to the empty table `nuova`, open in the temporary
// folder; false when the points table does not open or a service refused (each told the user).
bool ImpostaModelliSezione(Tabella& nuova, const QString& nomeLavoro, const QString& nome) {
    QStringList modelli;
    {
        // The points table serves only to read the model names; the block destroys it before the
        // section's columns are changed.
        Tabella punti;
        if (ApriTabella(punti, GlobaliLavoro.CartellaLavori + nomeLavoro + ".vew") != 0)
            return false;
        modelli = LeggiModelliPunti(&punti, nomeLavoro);
    }
    if (!modelli.contains("QUOTA1", Qt::CaseInsensitive) && nuova.PosizioneCampo("QUOTA1") >= 0 &&
        EliminaModelloSezione(nuova, nome, "QUOTA1") > 0)
        return false;
    for (const QString& modello : modelli) {
        // The unnumbered QUOTA (0) has no section column.
        const int numero = NumeroModello(modello);
        // The services signal failure differently: a result above 0 from EliminaModelloSezione
        // stops the work, while here 0 or more does and a negative one means success. With points
        // columns QUOTA2 and QUOTA3, QUOTA1 is dropped and the other two are added, filled with
        // the unknown elevation.
        if (numero > 0 &&
            AggiungiModelloSezione(nuova, nomeLavoro, numero, nome, QuotaSconosciuta) >= 0)
            return false;
    }
    return true;
}

} // namespace

QString FileSezione(const QString& nome) {
    // The parts are joined as they stand, so CartellaLavori must end with a separator.
    return GlobaliLavoro.CartellaLavori + nome + ".vez";
}

bool CreaSezioneVuota(const QString& percorso, const QString& nomeLavoro) {
    const QString temporaneo = CartellaTemporaneaTabelle() + AppoggioSezioneInCostruzione;
    const QString nome = QFileInfo(temporaneo).completeBaseName();
    QDir().mkpath(CartellaTemporaneaTabelle());
    // A leftover of an interrupted construction must not get into the new table.
    QFile::remove(temporaneo);
    if (CreaTabellaDaStruct("SINGOLA_SEZ", temporaneo) != 0)
        return false;
    Tabella nuova;
    const bool creata = nuova.Apri(temporaneo) && ImpostaModelliSezione(nuova, nomeLavoro, nome) &&
                        nuova.CopiaIn(percorso);
    nuova.Chiudi();
    QFile::remove(temporaneo);
    return creata;
}

SezioneRegistrata RegistraSezione(Tabella& sezione, const QString& nomeLavoro, const QString& nome,
                                  const QString& origine, std::optional<double> distanza) {
    Tabella registro;
    if (ApriTabella(registro, GlobaliLavoro.CartellaLavori + nomeLavoro + ".veg") != 0)
        return {};
    const int riga = registro.Aggiungi();
    // The test is on whether a distance was given, not on its value: a distance of 0 is written,
    // an absent one leaves DISTANZA empty.
    const bool scritta = riga >= 0 && registro.ScriviTesto(riga, "SEZIONE", nome + ".vez") &&
                         registro.ScriviTesto(riga, "ORIGINE", origine) &&
                         (!distanza || registro.ScriviReale(riga, "DISTANZA", *distanza));
    if (!scritta) {
        registro.Abbandona();
        return {};
    }
    // A section on file without its row, or a row without its section, is a broken job.
    TransazioneLavoro transazione(nomeLavoro, Traduci("Registrazione della sezione"));
    transazione.Aggiungi(sezione);
    transazione.Aggiungi(registro);
    const bool fatta = transazione.Conferma();
    registro.Abbandona();
    if (fatta)
        return {true, {}};
    // Decisa() separates the two failures: once the change was decided, the section counts as
    // registered although a reason is returned with it.
    return {transazione.Decisa(),
            ErroreCalcolo(TraduciFormato("Impossibile salvare la sezione %s: %s",
                                         {nome, transazione.Errore()}))};
}
