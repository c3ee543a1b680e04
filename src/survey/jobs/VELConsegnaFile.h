#pragma once
// The delivery of a report written to a file: the text viewer for a text file, the
// spreadsheet program, after its question, for a spreadsheet file.
#include <QString>
#include <QStringList>

// Delivers the lines of a report file: written (Windows-1252, CR LF) under a temporary
// name put in place of `file` when complete, then opened read-only in the text viewer, or,
// for a spreadsheet file, offered with the question `domanda` and opened in the
// spreadsheet program on Yes. A file that cannot be written is told and nothing opens.
void ConsegnaFileStampa(const QString& file, const QStringList& righe, bool foglio,
                        const QString& domanda);
