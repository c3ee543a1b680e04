#pragma once
// What the survey layer fills at start-up, after the CAD layer's services
// (RegistraServiziCAD): the entries of the commands that the floating return button enters
// again. The program, the survey and shell test programs and the benchmarks call it once.
void RegistraServiziRilievo();
