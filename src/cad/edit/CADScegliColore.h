#pragma once
// The colour picker every colour button of the program opens: the user's choice of a
// drawing colour, through the interface's colour chooser. Colours are RGB integers in the
// Windows order (red in the low byte); -1 is by layer and -2 by block.

// Opens the chooser on `iniziale`, offering by layer and by block when asked. True when the
// user confirmed a colour, which `scelto` then holds; false when the user cancelled,
// `scelto` then holding `iniziale`. A by-layer or by-block answer that was not offered
// counts as cancelled.
bool ScegliColore(int iniziale, int& scelto, bool daLayer, bool daBlocco);
