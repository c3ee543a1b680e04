#pragma once
// Triangles of a benchmark written as a job's triangle table, as the run would leave them:
// the model, the three vertex names and coordinates of each row.
#include "survey/jobs/VELFunzioni.h"

#include <QString>

#include <functional>
#include <vector>

// Creates `file` from STRUCT.INF's TRIANGOLI and writes `triangoli` into it.
void ScriviTabellaTriangoli(const QString& file, const std::vector<ITri>& triangoli);
// The same for `conta` triangles made one at a time.
void ScriviTabellaTriangoli(const QString& file, int conta,
                            const std::function<ITri(int)>& triangolo);
