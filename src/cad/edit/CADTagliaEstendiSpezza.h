#pragma once
// TAGLIA, ESTENDI and SPEZZA as the user runs them: the start routines of the registry
// entries 209, 211 and 213, the end of the edge selection (209, 211), and the pick steps
// (210, 212, 213) that run the cores once per clicked or typed pick until Esc or the right
// button.
#include <QString>

constexpr int ComandoTagliaScelta = 210;
constexpr int ComandoEstendiScelta = 212;

// With entities selected they are the edges and the pick begins; without, the edges are
// asked for first (selection phase 209 or 211).
void AvviaComandoTaglia();
void AvviaComandoEstendi();
// The pick begins at once; an existing selection stays selected.
void AvviaComandoSpezza();

// The edge selection of 209 or 211 ended with entities selected: the pick begins.
void ContinuaTagliaEstendi(int faseSelezione);

// Steps of 210, 212, 213: a click (left 0 picks, right 1 cancels), Enter (13) with a typed
// point "e,n" in user coordinates, Esc (27) cancels. A click of SPEZZA is snapped; a typed
// point never is.
void TagliaEstendiSpezzaMouseDown(int x, int y, int pulsante);
void TagliaEstendiSpezzaKeyDown(int tasto, const QString& rigaComando);

// How the edge selection of 209 and 211 ends: the picks begin.
void RegistraFineSelezioneTagliaEstendi();
