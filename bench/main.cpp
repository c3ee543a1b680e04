/*
 * Hands the command line to EseguiBenchmark and returns its exit status.
 */
#include "EsecuzioneBench.h"

int main(int argc, char** argv) {
    return EseguiBenchmark(argc, argv);
}
