#pragma once
// The one write of the section creators (sections from section lines on the TIN, grids, 3D
// polylines, lines on drawing entities, the profile of the points archive): new sections of
// the current job, each a table <job>_NNN.vez with the first free name and a row of the
// register <job>.veg, written all together or not at all.
//
// The register is held open (exclusive) from Apri to Concludi. Every file of the job changes
// through the job's commit (survey/jobs/VELTransazioneLavoro.h), at Concludi and together: each
// new section is made in the temporary folder and written complete under a temporary name
// beside its file; sections the user asked to replace only have their register rows marked;
// Concludi adds the register and the removal of the replaced files that no new section took
// the name of, and confirms. A stop at any moment leaves the job as it was or as the run made
// it, and the next opening finishes or undoes it. A run that fails or is abandoned (Annulla, or
// the object going away) leaves the job's files as they were and nothing behind.
#include "platform/Tabella.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class NomiSezioniLibere;
class TransazioneLavoro;

// A row of a new section: PUNTOBC, EST, NORD and the elevations, one per model column of the
// writer's list (999999.999 unknown).
struct RigaSezioneNuova {
    QString Punto;
    double Est = 0, Nord = 0;
    std::vector<double> Quote;
};

// A change of the job's existing section `file` made on a copy in the temporary folder, where
// the job does not see it; the changed copy joins `transazione`, so that it replaces the
// section only at that commit, with its other files. False, with the reason in `errore`, when
// the copy could not be made or opened (`cambia` not run) or written after `cambia`: nothing
// joins the commit then.
bool CambiaSezioneInDisparte(const QString& file, TransazioneLavoro& transazione,
                             const std::function<void(Tabella&)>& cambia, QString& errore);

class ScritturaSezioniNuove {
  public:
    ScritturaSezioniNuove();
    ~ScritturaSezioniNuove();
    ScritturaSezioniNuove(const ScritturaSezioniNuove&) = delete;
    ScritturaSezioniNuove& operator=(const ScritturaSezioniNuove&) = delete;

    // Opens the register of job `nomeLavoro` and prepares the empty section of the job's models
    // `modelli` (the model columns of its points table, as LeggiModelliPunti gives them). False
    // when the register does not open, after "Attenzione: impossibile aprire il lavoro"; false
    // too, the services having said why, when the empty section cannot be made.
    bool Apri(const QString& nomeLavoro, const QStringList& modelli);

    // "Cancella le sezioni esistenti": every register row is marked and its file is to go at
    // Concludi, so that the new sections are numbered from <job>_001. Nothing changes on file
    // before Concludi. Always true.
    bool TogliSezioniEsistenti();

    // A new section: the empty section under the first free name, the rows appended in order
    // (PUNTO the row number), `prima` run on the open table (a creator's own measures), the
    // table sorted by DPROG, checked by ControllaSezioni in input mode `modo` merging the rows
    // of one distance, `dopo` run, the table closed and the register row SEZIONE, ORIGINE,
    // DISTANZA added. Its name; empty when it could not be made: its file is then removed, no
    // row is added and "Attenzione: impossibile creare la sezione %s" names it in the message
    // list. When no name is free (the user was told) NomiFiniti() turns true.
    QString Aggiungi(const std::vector<RigaSezioneNuova>& righe, const QString& origine,
                     double distanza, int modo,
                     const std::function<bool(Tabella&)>& prima = nullptr,
                     const std::function<bool(Tabella&)>& dopo = nullptr);
    bool NomiFiniti() const { return SenzaNomi; }
    // A hook for the tests, which read the sections made through it.
    const QStringList& Create() const { return Nuove; }

    // The new sections, the register and the removals made in one commit of the job, the
    // register closed. False (after telling the user) when the commit could not be made: the
    // job is then as it was, or, when the stop came after the commit was decided, is
    // completed at its next opening.
    bool Concludi();
    // Drops the run: the job's files stay as they were, the temporaries are removed.
    void Annulla();

  private:
    QString NomeLavoro;
    QStringList Modelli;
    QString Modello; // the empty section of the job, in the temporary folder
    Tabella Registro;
    std::unique_ptr<TransazioneLavoro> Transazione;
    std::unique_ptr<NomiSezioniLibere> Nomi;
    QStringList Nuove; // names of the sections made
    QStringList Tolte; // files of the replaced sections that are to go
    bool SenzaNomi = false;
    bool Cancellate = false;
};
