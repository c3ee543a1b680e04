#pragma once
// The triangulation run of the current job: checks its points and its boundary and break
// lines, loads the models to process, triangulates each with the advancing front, writes
// the triangles, records the run in the job's settings, optimises when asked and hands over
// to the TIN drawing. Its settings are ZOV.ini [ELABORA_TRIANGOLI], edited in the dialog
// "Elaborazione triangoli" (TFinElaboraTriangoli).
//
// The job changes once, at the end, through its commit (TransazioneLavoro): the triangle table,
// whose rows of the models processed are replaced by the new triangles, the lines turned West
// to East, the marks the points check changed and the record of the run in the job's settings,
// all together. Nothing is written before the user has answered the question on the old
// triangles, so a stop, a failure or a refusal at any step leaves every file of the job byte
// for byte as it was; only a check that found errors writes its marks, for the user to see
// which rows to mend. Rows of the models not processed are kept as they were. Each model's points
// and lines are loaded and triangulated apart from the others': its triangles are the same whatever
// other models the run processes.
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class Tabella;
class TransazioneLavoro;

// ZOV.ini [ELABORA_TRIANGOLI], the texts as stored.
struct ImpostazioniElaboraTriangoli {
    int TuttiStrati = 0; // 0 all models, 1 the models ticked in ElencoQuote
    QString ElencoQuote; // one character per model of the job: "1" chosen
    bool AggiornaGrafica = false;
    bool Optimizer = true;
    QString OptimTriangleFactor = QStringLiteral("2.00");
    QString OptimIteration = QStringLiteral("0");
};
ImpostazioniElaboraTriangoli LeggiImpostazioniElaboraTriangoli();
bool ScriviImpostazioniElaboraTriangoli(const ImpostazioniElaboraTriangoli& impostazioni);

// The number before the first "-" of a combo text ("2 - Triangoli perfetti" gives 2), 0 when
// it is not one; the pass limit likewise as an integer.
double FattoreOttimizzazione(const QString& testo);
int IterazioniOttimizzazione(const QString& testo);

// What a run is asked to do: all models, or those named (display names, in the job's order).
struct SceltaElaborazione {
    bool TuttiStrati = true;
    QStringList Modelli;
    bool AggiornaGrafica = false;
    bool Ottimizza = true;
    double Fattore = 2;
    int Iterazioni = 0;
};
// The same from the stored settings.
SceltaElaborazione SceltaDaImpostazioni(const ImpostazioniElaboraTriangoli& impostazioni,
                                        const QStringList& nomiModelli);

// The model columns that own at least one row of the current job's line table (upper case,
// trimmed); empty when the table does not open.
QSet<QString> ModelliConLinee();

// Stop codes of the run; 0 finished.
enum CodiceElaborazione {
    ElaborazioneFinita = 0,
    ElaborazioneAnnullata = 1,      // dialog cancelled
    ModelloNonTrovato = 2,          // a chosen model has no column
    NuovoDisegnoAnnullato = 3,      // the new drawing was refused
    PuntiInaccessibili = 4,         // points table missing or held
    ErroriPunti = 5,                // the points check found errors or was stopped
    ErroreCaricamentoPunti = 6,     // unexpected error while loading points
    TabellaInaccessibile = 7,       // line or triangle table missing or held; old rows kept
    ErroriLinee = 8,                // the lines check found errors or was stopped; a model failed
    ErroreCaricamentoLinee = 9,     // unexpected error while loading lines
    InterrottaPunti = 12,           // Esc confirmed: loading points
    InterrottaNormalizzazione = 13, // normalising lines
    InterrottaLinee = 14,           // loading lines
    InterrottaTriangoli = 15,       // triangulating, or before the write
    SenzaContorni = 16,             // no model to process has a boundary
};

// modo -1: the dialog chooses; -2: all models with the stored settings, no dialog; n >= 1:
// the model QUOTAn alone with the stored settings, no dialog. The stop code. Every run ends
// told: finished with the report "Elaborazione terminata!", or stopped before the write with
// the triangle table as it was and "Elaborazione interrotta: triangoli non modificati" in the
// message list (the dialog cancelled excepted). A model without a boundary line is not
// processed: the report names it and says how to give it one.
int EseguiTriangolazione(int modo);

// A run within a larger change of the current job (a new model, a model divided), which the
// triangles join so that the job changes all together or not at all: the models `colonne`
// triangulated, with the stored settings and their optimisation, from the change's points and
// lines tables, open and not yet written, which keep what the run leaves in them (the checks'
// marks, the lines turned West to East) as a run of its own writes it in the job. The new
// triangle table (the rows of the other models as the job has them, then the new triangles) is
// written as the scratch file `scratch` and left open in `triangoli`, for the change to add
// with AggiungiTriangolazione; nothing of the job is written. The models' former triangles are
// replaced without asking. The stop code; every stop told as by EseguiTriangolazione, and the
// change then is not to be made. The job's triangles are drawn by the caller once it landed.
int TriangolaNellaModifica(const QStringList& colonne, Tabella& punti, Tabella& linee,
                           const QString& scratch, Tabella& triangoli);
// What a change does to the job's settings file, given the path of the copy that lands with it
// (a FileIni on that file); false when it could not be written.
using ModificaImpostazioni = std::function<bool(const QString& copia)>;
// Adds to the change the triangle table TriangolaNellaModifica left open in `triangoli` and the
// record in the job's settings that its triangles are computed, with the change's own
// `impostazioni` if any; with `condizione` (xBase) only the rows that satisfy it, for a change
// that also drops models the run kept. False when they could not be added (the commit then
// fails too and says why).
bool AggiungiTriangolazione(TransazioneLavoro& transazione, Tabella& triangoli,
                            const QString& condizione = QString(),
                            const ModificaImpostazioni& impostazioni = {});
// Adds to the change the job's settings file as `modifica` leaves it, written on a temporary of
// ours beside it. False when it could not be added (the commit then fails too and says why).
bool AggiungiImpostazioniLavoro(TransazioneLavoro& transazione,
                                const ModificaImpostazioni& modifica);
