#pragma once
// The drawing handed to the external CAD program in one click: written as a DXF with the
// export profile C2 and opened by the program of CAD.INI [AGGANCIO] ProgrammaOLE, or, when
// none is set, by the desktop's opener for DXF files.
#include <QString>

// The whole hand-over. A named drawing whose file exists asks first whether to rewrite it
// ("No" hands over the file as it is, "Annulla" stops); nothing is deleted, and the drawing's
// name and modified flag stay as they were. True when the program was started; failures are
// told to the user ("Impossibile utilizzare tecnologia OLE" for a program that cannot start;
// the desktop's opener, once it has ended, "Nessun programma associato ai file DXF" when no
// program opens them).
bool TrasferisciDisegnoOle();
