#pragma once
// A piece of a test run in a child process, for what ends the process: a stop at a file step
// (the failpoint's ModoGuasto::Uscita), as a kill would stop it. The child is a fork of the
// test: it starts with all the test has set up (folders, globals, the scripted interface and
// its answers) and leaves with _exit, never returning into the test. A fork costs about a
// millisecond where starting a test program anew costs a tenth of a second, and a test stops
// an operation at each of its dozens of steps; it is safe while the test process has a single
// thread, which is checked.
#include <functional>

// The child's exit code: 0 when `corpo` returned, CodiceUscitaGuasto when the failpoint
// stopped it, -1 when it ended any other way (or could not start).
int EseguiInFiglio(const std::function<void()>& corpo);
