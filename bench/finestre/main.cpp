// The benchmarks of the forms: a program of their own, as they need the widgets.
#include "EsecuzioneBench.h"

int main(int argc, char** argv) {
    return EseguiBenchmark(argc, argv);
}
