#pragma once
// The one rule every point import follows with what its source holds. A line (a row of a
// sheet, an element of a drawing) that cannot be read is skipped, named by its line, the field
// and the reason, and the import goes on with the next. The end tells, in one line of the
// message list and at the head of the list of errors, the lines read, the points imported
// (new and updated), the lines refused and the names that another point bears too (those
// points are imported under their name and listed, for the user to rename). A point whose
// elevation the source leaves empty or does not hold is imported with the unknown elevation,
// and a note longer than the points table's note column is cut to its width, as the jobs'
// tables keep it: both are counted in the closing line and listed by line. Only what leaves
// the rest unreadable stops an import early (the file cannot be read on, the user presses
// Esc), and the end then says how many lines were not read and why.
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <utility>

// A line of the source that gave no point, or a point the user should look at.
struct RigaScartata {
    int Riga = 0;   // line of the file (row of the sheet), from 1
    QString Testo;  // the line as read
    QString Motivo; // the field and the reason: "coordinata Est non valida"
};
// "Riga <n>: <reason>: <text>" ("<text>: <reason>" for an item of no line, Riga 0), a control
// character of the text shown as \xNN; a text longer than a line of the list is cut, with "..."
// after it.
QString DescriviRigaScartata(const RigaScartata& riga);

// ---- Reasons ----------------------------------------------------------------------------

// Why a name cannot be written into a name column `larghezza` characters wide, empty when it
// can: longer than the column, holding a control character (a NUL among them), or a character
// the tables' Windows-1252 cannot hold. Any of these would give the point another name than
// the one in the source.
QString MotivoNomeRifiutato(const QString& nome, int larghezza);

// A number of the source as the points take it: the decimal point, no thousands separators.
// `campo` names the value in the reasons: "Est", "Nord", "X"... for a coordinate, empty for
// the elevation.
struct NumeroImportato {
    bool Valido = false;
    double Valore = 0;
    QString Motivo; // why not valid: "manca la coordinata Est", "quota non valida"...
};
// The text (trimmed) read as a number; an empty text is missing.
NumeroImportato LeggiNumeroImportato(QStringView testo, const QString& campo);
// The reasons by themselves, for a reader that tells a missing or unreadable value otherwise.
QString MotivoNumeroMancante(const QString& campo);
// "coordinata Est non valida", or "... con la virgola decimale: usare il punto" when the text
// would read as a number with a decimal comma.
QString MotivoNumeroNonValido(QStringView testo, const QString& campo);

// ---- The account of one import ----------------------------------------------------------

class ResocontoImportazione {
  public:
    // What the source is made of, for the closing line.
    enum class Unita { Righe, Elementi };
    explicit ResocontoImportazione(Unita unita = Unita::Righe) : Fonte(unita) {}

    void Rifiuta(RigaScartata riga) { Scartate.append(std::move(riga)); }
    // The point of `riga` was imported under `nome`, which another point bears: `altra` is
    // the line of the file that gave that point, 0 for a point of the job.
    void NomeDoppio(int riga, const QString& nome, int altra);
    // The reading of a text stopped after `Lette` lines, `nonLette` left unread (none: stopped
    // once the whole source was read, before the job had the points), for `motivo` (the
    // user's Esc): the job stays as it was.
    void Interrompi(int nonLette, const QString& motivo);
    // The point of line `riga` (0: an item of no line), named `nome`, was imported with the
    // unknown elevation: its source gave none (in `modelli`, when it gives several).
    void SenzaQuota(int riga, const QString& nome, const QString& modelli = {}) {
        PuntiSenzaQuota.append({riga, nome, modelli});
    }
    // The note `nota` of the point of line `riga`, named `nome`, was cut to the `larghezza`
    // characters of its column.
    void NotaTroncata(int riga, const QString& nome, const QString& nota, int larghezza);
    // The whole source was read and the user would not have its points replace the job's:
    // nothing was imported.
    void Annulla() { Annullata = true; }
    // What the account of a pass over the items this one read tells of the points it placed:
    // their counts, the repeated names, the points without elevation and the notes cut; the
    // items it refused after this one's.
    void PrendiPunti(const ResocontoImportazione& passata);

    int Importati() const { return Nuovi + Aggiornati; }
    bool Interrotto() const { return !MotivoArresto.isEmpty(); }
    // The closing line: lines read, points imported, lines refused, repeated names, points
    // without elevation, notes cut; or, when it stopped early, where, how many lines were not
    // read, why, and that the points did not change; or, annulled, the points read and the
    // lines refused, and that the points did not change.
    QString Messaggio() const;
    // The part of the error list: the closing line, the refused lines under `titoloScartate`
    // (a pattern whose %s is their number), the repeated names, the points without elevation,
    // the notes cut and the points to look at under their headings (an import annulled or
    // stopped lists only the lines refused). Empty when there is none of these.
    QStringList Elenco(const QString& titoloScartate) const;

    int Lette = 0; // lines (rows, elements) of the source read, blank ones included
    int Nuovi = 0, Aggiornati = 0;
    QList<RigaScartata> Scartate;
    QList<RigaScartata> NomiDoppi;
    QList<RigaScartata> PuntiSenzaQuota; // Testo: the name; Motivo: the models, when several
    // Testo: the name; Motivo: the note as read and as kept.
    QList<RigaScartata> NoteTroncate;
    // Points imported that the user should look at (Testo: the name; Riga 0 for something
    // of the source that is no line, such as a column), under a heading of the import's own.
    QList<RigaScartata> Avvisi;
    QString TitoloAvvisi;
    int NonLette = 0;
    QString MotivoArresto; // empty when the whole source was read

  private:
    bool Fermata() const { return Interrotto() || Annullata; }
    // "note troncate a 15 caratteri: 3"
    QString ContaNoteTroncate() const;

    Unita Fonte;
    bool Annullata = false;
    int LarghezzaNote = 0; // the width the notes were cut to; -1 when they were cut to several
};
