#pragma once
// The thirteen problems of "&CALCOLI VARI" as interactive commands (operation codes 301 to
// 313): each gathers its given points A, B (and P, Q) and its numbers one step at a time,
// prompting in the message list, then runs the problem's solver and ends.
//
// A point is a click on a point entity (object snap off), a snapped click (snap on), typed
// coordinates "e,n[,q]" ("n,e[,q]" with North first; a missing elevation is [QUOTA]
// Default) in the job's coordinates, or a job point's name typed without a comma. A number
// is typed with "." as decimal separator. Anything else, an empty line included, is refused
// with "Non valido - Reinserirlo" and the step waits again. Esc or the right button cancel.
// The given points live in the command's point slots 1 to 4 (A, B, P, Q).
#include <QString>

constexpr int PrimoProblemaCogo = 301;
constexpr int UltimoProblemaCogo = 313;

// What the steps have gathered, kept from one run to the next: each step writes its own
// field before the solver reads it.
struct TDatiProblemaCogo {
    QString NomeA, NomeB, NomeP, NomeQ;  // as typed, upper case and trimmed; empty otherwise
    double Lunghezza = 0;                // 302, 303 extension; 307 offset
    double Raggio = 0;                   // 308
    qint32 Numero = 0;                   // 308, 310, 311 stakes; 309 parts
    double DistanzaA = 0, DistanzaB = 0; // 312
    QString Scelta;                      // 310 "O" or "P"; 312 "D" or "S"
};
extern TDatiProblemaCogo DatiProblemaCogo;

// Starts problem `codice` (301..313), ending any command in progress.
void AvviaProblemaCogo(int codice);
// Step handlers: a press on the drawing (pixel, button 0 left, 1 right, 2 middle) and a key
// of the command line (13 Enter with the line's text, 27 Esc).
void ProblemiCogoMouseDown(int x, int y, int pulsante);
void ProblemiCogoKeyDown(int tasto, const QString& rigaComando);
