#pragma once
// The command registry: every command that a menu item, a toolbar button or the keyboard
// can start is one entry of StatoCAD.ElencoComandi, found by its code. Running a command
// through here remembers it for repetition and marks the drawing modified when the code
// belongs to a command that changes it.
#include <QString>

// Resets the eight engine hooks to their empty routines, reads whether the UCS is on from
// CAD.INI and appends the CAD commands (codes 0..605) in their fixed order. With the UCS on
// the circle, arc and ellipse commands are left out.
void RegistraComandiCAD();

// Runs every entry with this code, in list order; a code without an entry does nothing.
void EseguiComando(int codice);

// Runs the start procedure of the first entry with this code as a direct call of the main
// window does: neither remembered for repetition nor marking the drawing modified. A code
// without an entry does nothing.
void AvviaComandoDiretto(int codice);

// Row of the first entry with this code; 0 (the row of "Nessun comando") when none has it.
int CercaIndiceComando(int codice);

// Caption of the popup item that repeats the last command ("Ripeti ..." with the caption of
// the entry run last); empty while no command has run, when the item stays hidden.
QString TestoRipetiComando();

// Runs the first registry command whose caption is `nome` once translated, letter case
// aside; false when no command bears it.
bool EseguiComandoPerNome(const QString& nome);

// The keyboard shortcuts of CAD_KEY.INI (key 13 Enter, 0 a change of the command line), the
// registry's commands named by their captions; true when the command line is to be cleared.
bool EseguiScorciatoiaComandi(int tasto, const QString& rigaComando);
