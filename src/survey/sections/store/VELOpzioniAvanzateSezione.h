#pragma once
// The advanced operations on one open section table (menu "O&PZIONI AVANZATE" of
// "SE&ZIONI"): delete points by ranges, amplify / shift / zero elevations, copy a model into
// another, sum another section into this one, import a section file of the previous major
// version. Each works on the table the section editor holds open and saves it; the editor's
// backups let its Annulla undo everything. A refused operation tells the user why and
// leaves the table's rows as they were; only model columns already added for it stay, as
// the editor's Annulla takes them away.
#include <QString>
#include <QStringList>

#include <optional>

class Tabella;

// A closed range of values [Min, Max], or every value.
struct IntervalloValori {
    bool Tutti = true;
    double Min = 0, Max = 0;
    bool Contiene(double valore) const { return Tutti || (Min <= valore && valore <= Max); }
};

// "Cancella": a row goes when every criterion given holds: EST in its range, NORD in its
// range, and each of `Modelli` (the value 999999.999 of an unknown elevation compared as it
// stands) in the elevation range. All bounds are included.
struct CriteriCancellazione {
    std::optional<IntervalloValori> Est, Nord, Quota;
    QStringList Modelli;
};
// The rows deleted, the table packed and saved; DPROG and DPARZ are not measured again.
// -1 when the table could not be packed (it keeps every row).
int CancellaPuntiSezione(Tabella& sezione, const CriteriCancellazione& criteri);

// The change of "Applica" and "Copia": the stored value h times the factor when the factor
// is given and its range holds h, then plus the addend when it is given and its range holds
// h.
struct ModificaQuote {
    std::optional<double> Fattore;
    IntervalloValori IntervalloFattore;
    std::optional<double> Addendo;
    IntervalloValori IntervalloAddendo;
    double Applica(double h) const;
};
// Every known value of the columns changed in place. Every result is checked before any is
// written: one that does not fit its column, or lands on the unknown 999999.999, refuses the
// whole operation with a message naming the row and the column. True when written.
bool AmplificaQuoteSezione(Tabella& sezione, const QStringList& colonne,
                           const ModificaQuote& modifica);
// Column `da` changed into column `a` (which may be `da` itself) on every row whose value in
// `da` is known; the other rows keep their value in `a`. Checked as above.
bool CopiaQuoteSezione(Tabella& sezione, const QString& da, const QString& a,
                       const ModificaQuote& modifica);

// "Somma" of section `aggiunta` (a name of the jobs folder) into the open section `sezione`
// of job `nomeLavoro`, its progressive distances shifted by `scostamento`: the added
// section's models go into as many new model columns of this one, each added row on this
// section's row at its distance (within the geometric tolerance), or on a new row there
// (unknown models, coordinates placed on the line through the nearest rows with coordinates
// as its distance says; with fewer than two such rows, along the section as the distances
// lay it); then sorted and checked in mode 2. The added section is read whole before
// anything changes. The new columns in `nuove`; false when refused (the user was told).
bool SommaSezione(Tabella& sezione, const QString& nomeLavoro, const QString& nomeSezione,
                  const QString& aggiunta, double scostamento, QStringList& nuove);
// The same with the added section's models written into the columns of the same names
// (QUOTAn into QUOTAn, added where this section lacks them), the section file given by its
// path: the sum of a group into another. A known value is never replaced by an unknown one.
bool SommaSezioneStesseColonne(Tabella& sezione, const QString& nomeLavoro,
                               const QString& nomeSezione, const QString& percorso,
                               double scostamento);

// "Importa" of the previous version's section `file`: its rows are appended with PUNTOBC,
// PUNTO, EST, NORD, DW, DPARZ, DPROG, EXP_D_PROG, EXP_EST, EXP_NORD, VL, FS, CODLN, NOTA and
// OP from its fields of those names (missing ones blank), its QUOTA into the column
// `attuale` and its QUOTA_PR into `progetto` (empty: a new model column each; an old file
// without those fields gives unknown elevations), every other model unknown; then sorted and
// checked in mode 2. The file is read whole before anything changes. The two targets may not
// be the same existing model. The columns written in `scritte`; false when refused.
bool ImportaSezioneVelmar8(Tabella& sezione, const QString& nomeLavoro, const QString& nomeSezione,
                           const QString& file, const QString& attuale, const QString& progetto,
                           QStringList& scritte);

// ---- Tools on a whole section file ------------------------------------------------------

// Reverses the open section: the former last point becomes the first at progressive 0.
// With plan coordinates on every point the rows are sorted by DPROG descending and measured
// again from their coordinates; otherwise each DPROG becomes L - DPROG (L the largest), so
// points never merge unless they already shared a progressive. False when the table could
// not be sorted or checked.
bool RovesciaSezioneAperta(Tabella& sezione, const QString& nomeLavoro);
// Whether the section `nome` of the jobs folder holds at least one row.
bool SezioneConDati(const QString& nome);
// Copies section `origine` over section `destinazione` (names of the jobs folder): 0 copied,
// 2 after telling the user it could not be (the destination stays as it was).
int CopiaSezioneSu(const QString& origine, const QString& destinazione);
// Whether job `nomeLavoro`'s register opens and has a row for section `nome`: SEZIONE is
// exactly the name with the extension ".vez" (trimmed, case ignored).
bool SezioneNelGruppo(const QString& nomeLavoro, const QString& nome);
// Every row of the section removed; false after telling the user it could not be opened.
bool SvuotaSezione(const QString& nome);
// The register row of the section removed (none is nothing to do); false after telling the
// user the register could not be opened or packed.
bool TogliSezioneDalGruppo(const QString& nomeLavoro, const QString& nome);
