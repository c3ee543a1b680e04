#pragma once

// The program: one instance per user, the main window, the message loop.
int EseguiProgramma(int argc, char* argv[]);
