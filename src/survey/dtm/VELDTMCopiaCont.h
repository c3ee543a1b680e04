#pragma once
// Giving one model of the current job the boundary (and break) lines of another, from the
// "&OPZIONI AVANZATE" items of the D&TM menu, by Tipo:
//   0 "&COPIA CONTORNI TRA STRATI...": copies model 1's boundary and/or break lines to model 2,
//     optionally deleting model 2's own first;
//   1 "&AGGIORNA CONTORNI COINCIDENTI": keeps only the boundary lines of model 2 that coincide
//     with a boundary of model 1 or a line of another model, or deletes them all;
//   2 "C&REA CONTORNO": gives model 2 the boundary lines of model 1 and their end points'
//     elevations where model 2 has none;
//   3 "C&OPIA CONTORNO SU NUOVO STRATO/MODELLO": the same onto a new model.
// Two lines coincide when their plan ends are exactly equal, in either order. Models are
// compared by their whole column name and points by their whole name, so QUOTA1 never stands
// for QUOTA10 nor point "1" for "10". Every change is made in memory and written at the end,
// the tables together (TransazioneLavoro); a failure leaves the job as it was.
#include <QString>

#include <optional>

// What the dialog "Copia dei contorni tra strati" (TFinCopiaCont) chose: the display names of
// the two models and its four boxes.
struct SceltaCopiaCont {
    QString Strato1, Strato2;
    bool CopiaCont = false, CopiaDisc = false;
    bool ElimC = false, ElimD = false;
};

// Results.
enum EsitoCopiaCont {
    CopiaContFatta = 0,
    CopiaContAnnullata = 1,
    CopiaContSenzaModello1 = 2,     // "Attenzione: impossibile accedere al primo strato/modello"
    CopiaContSenzaModello2 = 3,     // "Attenzione: impossibile accedere al secondo strato/modello"
    CopiaContSenzaTabelle = 4,      // a table did not open or could not be written (the user told)
    CopiaContSenzaNuovoModello = 6, // "Errore nella creazione della nuova quota"
};

// The operation without the dialog; the closing message tells the counts.
int CopiaContorni(int tipo, const SceltaCopiaCont& scelta);

// The dialog, then the operation.
int CopiaContorniTraStrati(int tipo);
