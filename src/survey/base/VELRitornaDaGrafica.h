#pragma once
// The commands the floating return button enters again once the user has drawn or selected
// what they wait for: a small integer code each. Codes 1 to 5 are the section commands (1 from
// section lines on the TIN, 2 from 3D polylines, 3 from lines on drawing entities, 4 and 5 the
// 2D and 3D import of profiles); the design-surface commands register theirs (6 to 9) when
// they are built. A code with no command only hides the button.
#include <functional>

using ComandoRitorno = std::function<void()>;

constexpr int RitornoSezioniDaTriangoli = 1;
constexpr int RitornoSezioniDaPoly3D = 2;
constexpr int RitornoSezioniDaLineePoly = 3;
constexpr int RitornoImportaSezione2D = 4;
constexpr int RitornoImportaSezione3D = 5;
// Above this the button shows the requesting dialog's glyph instead of a caption.
constexpr int UltimoRitornoConDidascalia = 5;

// Sets (or, with an empty command, removes) the command of a code.
void RegistraComandoRitorno(int codice, ComandoRitorno comando);
// Enters the command of the code; false when the code has none.
bool EseguiComandoRitorno(int codice);
