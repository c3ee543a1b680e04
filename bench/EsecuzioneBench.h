#pragma once
// A benchmark program's run: the services the program's start-up registers, on an offscreen
// drawing surface (the open through the main window needs the widgets), then the rows the
// options select, shown as the options ask (--benchmark_format: console or json).
// A row that stopped on an error, and a row during which a table was dropped with changes it
// never saved, fail the run: the status is then 1, so that a script or a test that runs the
// program sees it; 0 otherwise.
int EseguiBenchmark(int argc, char** argv);
