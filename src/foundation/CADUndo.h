#pragma once
// The undo log: each command records itself (a snapshot of the drawing settings, copies
// of the tables it may change, the entity records it removes or changes) under the
// operation id it gives to the entities it creates.
#include <QString>
#include <memory>
#include <vector>

// What an operation changed outside the drawing (a job's tables that a survey erase
// rewrote), taken back by its undo. The log owns it: it goes with the operation.
class RipristinoEsterno {
  public:
    virtual ~RipristinoEsterno() = default;
    // Runs before the drawing is restored. False when it cannot be done, the user told why:
    // the operation then leaves the log and the drawing stays as it is, so that undo never
    // gives back the drawing without what went with it.
    virtual bool Ripristina() = 0;
};

// Entrusts operation (`id`, `codice`), logged now when it is not yet, with `ripristino`; with
// `togliCreate` its undo also takes away the records stamped with `id` (those the work outside
// the drawing added to it), whatever the code's own switches.
void AffidaRipristinoAnnulla(int id, int codice, std::unique_ptr<RipristinoEsterno> ripristino,
                             bool togliCreate);

// Logs operation `id` for command `codice`. A pair already logged only counts one more
// repetition. `riservato` is accepted and ignored. Always 0.
int RegistraOperazioneAnnulla(int id, int codice, int riservato, bool copiaLayer, bool copiaStili);

// Saves a copy of the record at `riga` of ListaEntita under operation `id`, before the
// command changes or removes it, and logs the operation. Always 0.
int RegistraEntitaAnnulla(int id, int codice, int riga);

// The layer table that operation (`id`, `codice`) copied was rewritten with its rows moved:
// `rigaOrigine[r]` is the row in that copy of the layer now at row r (-1 for a layer added
// since). Undo moves every record back to its row before it restores the copy. Nothing when
// the operation is not logged.
void RegistraRigheLayerAnnulla(int id, int codice, std::vector<int> rigaOrigine);

// The caption of the Undo item for an operation of command `codice`, named in Undo.ini.
QString TitoloVoceAnnulla(int codice);

// The Undo item of the newest logged operation; disabled while the log is empty.
void MostraVoceAnnulla();

// Undo: takes back the newest logged operation; nothing when the log is empty.
void AnnullaUltimaOperazione();
// Takes back logged operation `id` as Undo would, wherever it stands in the log (a command
// that takes back its own work names it, whatever was logged after); nothing when it is not
// logged.
void AnnullaOperazione(int id);

