#pragma once
// The commands the floating return button enters again once the user has drawn or selected
// what they wait for: a small integer code each, which the command that waits registers at
// start-up beside its code (the section creators 1 to 5, the design surfaces 6 to 9). A code
// with no command only hides the button.
#include <functional>

using ComandoRitorno = std::function<void()>;

// Codes up to this one show a caption on the button; above it the requesting dialog's glyph.
constexpr int UltimoRitornoConDidascalia = 5;

// Sets (or, with an empty command, removes) the command of a code.
void RegistraComandoRitorno(int codice, ComandoRitorno comando);
// Enters the command of the code; false when the code has none.
bool EseguiComandoRitorno(int codice);
