#pragma once
// The tabular report of the text report benches: `righe` points in 6 columns (number,
// east, north, elevation, code, note), a title, as the points listing writes them.
#include <QStringList>

QStringList RapportoBench(int righe);
