#pragma once
// The settings of CAD.INI that only the program's windows read and write, each declared once.
#include "foundation/CADImpostazioni.h"

namespace ProgrammaIni {
// [STRUMENTI] Barra: 1 shows the main toolbar, any other value hides it.
inline constexpr Impostazione<int> BarraStrumenti{FileImpostazioniCAD, "STRUMENTI", "Barra", 1};
// [STRUMENTI] Scroll: 1 shows the drawing's scroll bars, any other value hides them.
inline constexpr Impostazione<int> BarreScorrimento{FileImpostazioniCAD, "STRUMENTI", "Scroll", 1};
// [VARIE] TraspSelTxtDim: the transparent selection rectangle shows its dimensions.
inline constexpr Impostazione<bool> SelezioneTrasparenteDimensioni{FileImpostazioniCAD, "VARIE",
                                                                   "TraspSelTxtDim", true};
} // namespace ProgrammaIni
