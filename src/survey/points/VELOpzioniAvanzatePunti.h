#pragma once
// The computing side of the advanced point tools: the sum of another job's models into the
// current job, the split and the copy of the points into new jobs, the elevation transforms,
// the shift and stretch in East and North, the deletion by criteria and the calibration of
// the elevations on a repeated reference point.
//
// Every tool works on the records of the open tables it is given and writes no file, except
// the split and the copy, whose new jobs are written whole: the window commits the current
// job's tables together once the tool succeeded, and reopens them as they are on file when
// it failed, so that a tool either lands whole or leaves the job as it was at its start.
// Every value is checked before the first one is written; a failure is told to the user.
#include <QString>
#include <QStringList>

#include <vector>

class IndicePosizioniPunti;
class Tabella;

// A closed range: `Min` <= v <= `Max`.
struct IntervalloPunti {
    double Min = 0, Max = 0;
    bool Contiene(double v) const { return Min <= v && v <= Max; }
};

// ---- Elevation transforms ---------------------------------------------------------------

// "Fattore moltiplicativo" and "Quota da sommare alla base", each with its range when the
// range is asked for; both ranges are tested on the value read, not on the multiplied one.
struct AmplificaModificaQuote {
    bool Fattore = false;
    double F = 1;
    bool FattoreNelIntervallo = false;
    IntervalloPunti IntervalloFattore;
    bool Addendo = false;
    double Q = 0;
    bool AddendoNelIntervallo = false;
    IntervalloPunti IntervalloAddendo;

    double Applica(double v) const;
};
// Every known elevation of the columns changed by `a`; a result that does not fit or lands on
// the unknown elevation stops the tool before any value is written (the user is told which
// point). True when written.
bool ApplicaAmplificaModifica(Tabella& punti, const QStringList& colonne,
                              const AmplificaModificaQuote& a);
// With `sorgente` and `destinazione` set, every point's target takes the source's value
// (unknown included) and, with `azzeraSorgente`, the source becomes unknown; then every
// column of `zeri` holding exactly 0 becomes unknown. False when a value was refused.
bool CopiaAzzeraQuote(Tabella& punti, const QString& sorgente, const QString& destinazione,
                      bool azzeraSorgente, const QStringList& zeri);

// ---- Shift and stretch ------------------------------------------------------------------

struct EstensionePiano {
    double MinEst = 0, MaxEst = 0, MinNord = 0, MaxNord = 0;
};

// The plan move of the survey, fixed before any point moves: the shift first, then the
// stretch of each axis about the centre of the extent before the shift.
struct SpostaStiraPiano {
    bool Sposta = false;
    double SpostaEst = 0, SpostaNord = 0;
    bool Stira = false;
    EstensionePiano Nuova;

    // The refusal of the stretch, empty when it may run: an axis the points spread along
    // cannot be squeezed to a single value.
    QString ControllaStiramento(const EstensionePiano& attuale) const;
    void Applica(const EstensionePiano& attuale, double& est, double& nord) const;
};
// Moves the points, and the ends of the lines and the vertices of the triangles with them
// (`linee` and `triangoli` may be null), recomputing the triangles' plan and inclined areas.
// A coordinate that does not fit its field stops the tool before anything is written. True
// when moved.
bool ApplicaSpostaStira(Tabella& punti, Tabella* linee, Tabella* triangoli,
                        const EstensionePiano& attuale, const SpostaStiraPiano& mossa);

// ---- Points chosen by ranges ------------------------------------------------------------

// The ranges the copy and the deletion choose points by: a point is inside when it lies in
// every ticked range, the elevation range holding for every model of `Confronto` (the unknown
// elevation is compared as the value it is stored as).
struct IntervalliPunti {
    bool Nord = false, Est = false, Quota = false;
    IntervalloPunti IntervalloNord, IntervalloEst, IntervalloQuota;
    QStringList Confronto; // model columns compared with the elevation range

    // Whether record `riga`, at (`est`, `nord`), is inside.
    bool Contiene(const Tabella& punti, int riga, double est, double nord) const;
};
// For every record of the table, whether it is inside (all of them when no range is ticked).
std::vector<bool> PuntiNegliIntervalli(const Tabella& punti, const IntervalliPunti& intervalli);

// The split into two jobs: `Selezionati` the records with at least one model of `confronto` in
// the range, `Rimanenti` the others.
struct DivisionePunti {
    std::vector<bool> Selezionati, Rimanenti;
};
DivisionePunti DividiPuntiPerQuota(const Tabella& punti, const QStringList& confronto,
                                   const IntervalloPunti& intervallo);

// ---- Deletion by criteria ---------------------------------------------------------------

struct CriteriCancellazionePunti : IntervalliPunti {
    bool Alternati = false;
    bool Vicini = false;
    double Distanza = 0;
};
// The rows to delete. The near points first (those EliminaPuntiEntroTolleranza would take),
// then among the others: with ranges, those inside every ticked range (an elevation range
// holds every compared model, unknown included), every second of them when alternate points
// are asked; alternate points alone, every second row. False when the table lacks EST/NORD.
bool SelezionaPuntiDaCancellare(const Tabella& punti, const CriteriCancellazionePunti& c,
                                std::vector<bool>& elimina);
// The names of the rows to delete as the question lists them: the first 30, then "......".
QString ElencoPuntiDaCancellare(const Tabella& punti, const std::vector<bool>& elimina);

// ---- Split and copy to new jobs ---------------------------------------------------------

// Writes over `percorso` (a points table no one holds open) the rows of `punti` that `tieni`
// marks, with every column of `punti`. False, with the reason in `errore`, when the file
// could not be written whole; it is then left as it was.
bool ScriviPuntiScelti(const Tabella& punti, const std::vector<bool>& tieni,
                       const QString& percorso, QString& errore);

// ---- Calibration ------------------------------------------------------------------------

// The correction of each row for one model: the control points are the rows whose
// description (trimmed, upper case) is the first non-empty one of the table and whose value
// is known; at each the mean less its value, linear between them by row number and carried on
// beyond the first and the last. Empty when fewer than two control points.
std::vector<double> CorrezioniCalibrazione(const Tabella& punti, const QString& colonna);
// Adds its corrections to the known values of every column. False when a result was refused
// (the user is told; nothing is written).
bool CalibraPunti(Tabella& punti, const QStringList& colonne);

// ---- Sum of models ----------------------------------------------------------------------

// One merged model: the source job's model and note columns and the current job's.
struct RigaSomma {
    QString Sorgente, NotaSorgente, Destinazione, NotaDestinazione;
};
struct EsitoSommaLinee {
    int Copiate = 0;
    QStringList Saltate; // lines left out: an end at no point, in the words of the list
};
// Every point of `altra` matched by its position (the first current point there, looked up
// in `indice`, an index of `punti`) or appended (unknown in every model, with the source's
// name), and every row's values and notes written into it, under the wait window. False when
// a value was refused (told) or the user stopped it with Esc: the records are then to be read
// back from the file.
bool SommaPunti(Tabella& punti, const Tabella& altra, const std::vector<RigaSomma>& righe,
                IndicePosizioniPunti& indice);
// The lines of each row's source model appended to `linee`, their ends named after the
// current job's points at their positions (`indice`, of `punti` as SommaPunti left it) and
// tagged with the target model; a line an end of which is at no point is skipped and listed.
EsitoSommaLinee SommaLinee(Tabella& linee, const Tabella& punti, const Tabella& altreLinee,
                           const std::vector<RigaSomma>& righe, const IndicePosizioniPunti& indice);
