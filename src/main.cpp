/*
 * Hands the command line to EseguiProgramma, whose result becomes the exit code.
 */
#include "shell/CADMainQt.h"

int main(int argc, char* argv[]) {
    return EseguiProgramma(argc, argv);
}
