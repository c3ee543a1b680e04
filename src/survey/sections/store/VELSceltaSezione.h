#pragma once
// What the section chooser (TFinSceltaSezione, "Scelta sezione") computes: the list of the
// current job's sections, registered and free, and the checks of the files the user picks
// for a new section ("Nuova...") or among the other sections of the jobs folder ("Altre...").
// Every section command asks for its section through the chooser (ScegliSezione).
#include <QList>
#include <QString>

// One item of the chooser: the section's name (the file name without folder and extension),
// the second column (the job of a registered section, "Libera" for a free one) and the third
// (the register's ORIGINE; empty for a free one).
struct VoceSezione {
    QString Nome, Lavoro, Origine;
    bool operator==(const VoceSezione&) const = default;
};

// The sections of job `nomeLavoro`: one item per live row of its register <job>.veg, in table
// order (name: SEZIONE trimmed, upper case, without extension, even when its file is gone),
// then one "Libera" item per file <job>_*.vez of the jobs folder (any case) that no register
// row names, compared as values (trimmed, upper case), in name order, the name upper case.
// False, and no item at all, when the register does not open: the caller tells the user.
bool ElencaSezioniLavoro(const QString& nomeLavoro, QList<VoceSezione>& voci);

// The item of a free section for a file the user chose: its name as the file has it.
VoceSezione VoceSezioneLibera(const QString& file);

// The checks of a file chosen for a new section of job `nomeLavoro`, in this order: its name
// must begin with the job's name and "_" (without regard to case), its folder must be the jobs
// folder, its extension ".vez". `file` first gets ".vez" when it has no extension. The
// message of the first refusal; empty when the file passes.
QString ControllaFileNuovaSezione(QString& file, const QString& nomeLavoro);
// The checks of a section picked among the others: in the jobs folder, extension ".vez", the
// file exists; `file` gets ".vez" when it has no extension. The message, or empty.
QString ControllaFileAltraSezione(QString& file);

// "Nuova...": an empty section at `file` (checked above) for the job's models. A file already
// there is first copied to <temporary folder><name>.bak, and is replaced only by a complete
// new table (CreaSezioneVuota): on failure it stays as it was. The new section is free (not
// registered). False when it could not be made; the caller tells the user.
bool CreaNuovaSezione(const QString& file, const QString& nomeLavoro);
