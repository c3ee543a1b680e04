#pragma once
// Compensation of a section: its progressive and partial distances (DPROG, DPARZ) recomputed
// from the points' plan coordinates so that between two consecutive anchors they grow by
// exactly the straight plan distance between them. Anchors are the first row, every control
// row (VL "S") and the last row. Three methods:
// - "Non compensata": a plain re-measure, DPROG the running plan distance along the points;
// - "Proporzionale": in each segment the partial distances keep their proportions and add up
//   to the chord (a segment whose points all coincide keeps its partial distances);
// - "Ortogonale (proiezione)": each point takes the signed length of its orthogonal
//   projection on the chord, so a point projected before its anchor goes backwards.
// A section whose points all share one plan position has no plan coordinates to measure:
// it is refused, never zeroed.
#include <QString>

#include <vector>

// One row of a section as the compensation sees it.
struct PuntoCompensa {
    double Est = 0, Nord = 0;
    bool Controllo = false; // VL "S"
    double Dprog = 0, Dparz = 0;
};

// In place on the rows; false, rows unchanged, when there are fewer than two control rows
// (only the methods that need them: 0 orthogonal, 1 proportional; 2 always succeeds).
void RimisuraCompensa(std::vector<PuntoCompensa>& righe);
bool CompensaOrtogonale(std::vector<PuntoCompensa>& righe);
bool CompensaProporzionale(std::vector<PuntoCompensa>& righe);

// What a method did to a section. `Errore`: the section could not be opened or written
// ("Attenzione: impossibile aprire la sezione") or has no plan coordinates ("Attenzione: la
// sezione non ha coordinate planimetriche"), and is as it was. Otherwise a `Messaggio` says
// "Non è possibile eseguire la compensazione" when there are fewer than two control rows (the
// section is left re-measured). The caller tells the user.
struct EsitoCompensa {
    bool Errore = false;
    QString Messaggio;
};

// The three methods on <jobs folder><nome>.vez, without a word to the user.
EsitoCompensa CompensaSezioneOrtogonale(const QString& nome);
EsitoCompensa CompensaSezioneProporzionale(const QString& nome);
EsitoCompensa CompensaSezioneNonCompensata(const QString& nome);

// What "Ok" of the dialog "Compensa sezioni" does with the section named and the method
// chosen (0, 1, 2): the checks, the re-measure, the method, and each message they gave.
void EseguiCompensazione(const QString& nome, int metodo);

// "COMPENSA SEZIONE...": the dialog; always 0.
int MostraCompensaSezioni();
