#pragma once
// Projection and fusion of two elevation models, from "V&OLUMI" > "OPZIONI &AVANZATE":
//   0 "&PROIEZIONE DI MODELLI": a new job, copy of the current one with only the two models,
//     where each model's triangles are cut along the other's, so that both lie on one plan
//     triangulation wherever they cover the same ground, every triangle carrying its cut and
//     fill;
//   1 "&FUSIONE DI MODELLI": a new job holding only the ground both models cover, its points
//     and triangles made of the plan intersections of the two models' triangles;
//   2 the projection of 0 in a job itself (the current one unless named), for the earthwork
//     analyses: no dialog, no question, no new job.
// The difference is the second model less the first: fill ("RIPORTO") positive, cut
// ("STERRO") negative. A job's points and triangles change together (TransazioneLavoro); a new
// job is filled in the scratch folder and put in place whole, listed in the jobs archive, by
// one commit (LavoriNuovi), so that a failure or a stop leaves it absent or whole.
#include <QString>

#include <optional>

class LavoriNuovi;

// What the dialog of the projection, the fusion or the regeneration of models chose: the
// destination job's name as typed, the display names of the two models and, for the
// regeneration only, the solution (0 to 3).
struct SceltaModelliLavoro {
    QString NomeLavoro;
    QString Strato1, Strato2;
    int Soluzione = 0;
};

enum EsitoProiezione {
    ProiezioneFatta = 0,
    ProiezioneAnnullata = 1,
    ProiezioneSenzaModello1 = 2, // "Attenzione: impossibile accedere al primo strato/modello"
    ProiezioneSenzaModello2 = 3, // "... secondo ...", or the jobs archive cannot be opened
    ProiezioneFallita = 4,       // the job not created, or the overlay failed
    ProiezioneSenzaTabelle = 5,  // the job's tables cannot be opened or written
};

// The operation of the mode with the dialog's choice; `scelta.NomeLavoro` names the new job
// (modes 0 and 1). Mode 2 works on the job `lavoro` of `cartella` (the current job and the
// jobs folder when empty; a job outside the jobs archive, such as a scratch copy, will do),
// whose points table must have the two model columns given as Strato1 and Strato2.
int ProiettaModelliScelti(const SceltaModelliLavoro& scelta, int modo,
                          const QString& lavoro = QString(), const QString& cartella = QString());

// The entry of the menu (two empty models, mode 0 or 1: the dialog asks) and of the earthwork
// analyses (two model columns, mode 2, on the job named or the current one).
int ProiettaModelli(const QString& modello1, const QString& modello2, int modo,
                    const QString& lavoro = QString(), const QString& cartella = QString());

// What the operations that build a new job from the current one share. The new job named as
// typed in their dialogs (file name without extension, upper case), prepared in `nuovi` with
// its first model named QUOTA1: its name, with `percorso` its points table in the jobs folder
// as LavoriNuovi::Prepara gives it back; empty when it could not be (the user told why).
QString PreparaLavoroDaScelta(LavoriNuovi& nuovi, const QString& nomeLavoro, QString& percorso);
// "Il lavoro %s non è stato creato", after the reason of a failure.
void LavoroNonCreato(const QString& nome);
// The prepared job put in place (LavoriNuovi::Conferma); false after telling why, and that the
// job was not created unless the change was decided (it is then finished at the next opening
// of the current job).
bool ConfermaLavoroNuovo(LavoriNuovi& nuovi, const QString& nome);
// "Impostare come corrente il lavoro: %s?"; Yes makes it the current job.
void ProponiLavoroCorrente(const QString& nome);
