#pragma once
// The tests of the forms and of the shell: the widgets the forms build on besides what every
// test reads (PrecompilateProve.h).
#include "PrecompilateForms.h"
#include "PrecompilateProve.h"
