#pragma once
// A pause that lets the user watch a drawing being built step by step (the sections drawn one
// after the other): the window keeps repainting while it lasts, and nothing else the user does
// is taken from the queue but what the wait window lets through.
#include <QtGlobal>

// Waits `millisecondi`, processing pending events (paints) all along. Nothing for 0 or less.
void Pausa(int millisecondi);

// The longest pause made from now on: the tests and the benchmarks set 0, so that a drawing
// of many sections runs at full speed. The program keeps the default, no limit.
void ImpostaPausaMassima(int millisecondi);
// False once the pauses are off: a drawing shown step by step for the user to watch may then
// leave out the showing of its steps, which nobody would see.
bool PauseAttive();
