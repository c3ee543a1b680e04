#pragma once
// The one write of the section creators (sections from section lines on the TIN, grids, 3D
// polylines, lines on drawing entities, the profile of the points archive): new sections of
// the current job, each a table <job>_NNN.vez with the first free name and a row of the
// register <job>.veg, written all together or not at all.
//
// The register is held open (exclusive) from Apri to Concludi. Sections the user asked to
// replace are moved to the temporary folder and their rows marked, and the rows of the new
// sections are added in memory; only Concludi writes the register, whole, under a temporary
// name renamed over it, and then drops the moved files. A run that fails or is abandoned
// (Annulla, or the object going away) deletes the new section files, puts the moved ones back
// and leaves the register as it was.
#include "platform/Tabella.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

// A row of a new section: PUNTOBC, EST, NORD and the elevations, one per model column of the
// writer's list (999999.999 unknown).
struct RigaSezioneNuova {
    QString Punto;
    double Est = 0, Nord = 0;
    std::vector<double> Quote;
};

class ScritturaSezioniNuove {
  public:
    ScritturaSezioniNuove() = default;
    ~ScritturaSezioniNuove();
    ScritturaSezioniNuove(const ScritturaSezioniNuove&) = delete;
    ScritturaSezioniNuove& operator=(const ScritturaSezioniNuove&) = delete;

    // Opens the register of job `nomeLavoro` and prepares the empty section of the job's models
    // `modelli` (the model columns of its points table, as LeggiModelliPunti gives them). False
    // when the register does not open, after "Attenzione: impossibile aprire il lavoro"; false
    // too, the services having said why, when the empty section cannot be made.
    bool Apri(const QString& nomeLavoro, const QStringList& modelli);

    // "Cancella le sezioni esistenti": the file of every register row goes to the temporary
    // folder and the row is marked, so that the new sections are numbered from <job>_001. False
    // when a file cannot be moved (those moved so far come back).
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
    const QStringList& Create() const { return Nuove; }

    // The register written whole and closed, the moved files dropped. False (after telling
    // the user) when the register could not be written: the run is then undone.
    bool Concludi();
    // Undoes the run: new files deleted, moved files back, the register as it was.
    void Annulla();

  private:
    QString NomeLavoro;
    QStringList Modelli;
    QString Modello; // the empty section of the job, in the temporary folder
    Tabella Registro;
    QStringList Nuove;                              // names of the sections made
    std::vector<std::pair<QString, QString>> Tolte; // moved files: jobs folder -> temporary
    bool SenzaNomi = false;
    bool Cancellate = false;
};
