#pragma once
// Programs nobody here wrote, run on the files the program writes (pdftotext, pdfinfo,
// qpdf, unrtf): their standard output, or empty with `ok` false when they fail.
#include <QString>
#include <QStringList>

QString EseguiEsterno(const QString& programma, const QStringList& argomenti, bool* ok = nullptr);

// The text of a PDF as pdftotext -layout gives it; pages `prima` to `ultima` (0: all).
QString TestoPdf(const QString& file, int prima = 0, int ultima = 0);
