#pragma once
// Readers of the three style files of the drawing engine: line types (.LIN), hatch
// patterns (.PAT) and stroke fonts (.FNT). They report only through the message list:
// a loading line, then "Ok" or the error that stopped the reading.
#include "foundation/CADGlobali.h"

#include <memory>

// The built-in continuous line type: one dash long enough to never break.
std::unique_ptr<InfoTipoLinea> CreaTipoLineaContinua();

// Appends the file's line types to `lista`; a name already in the list keeps its first
// definition. On a bad file the list goes back to what it held, CONTINUA assured, and the
// result is false.
bool CaricaFileTipiLinea(const QString& nomeFile, ListaRecord<InfoTipoLinea>& lista);
// Appends the file's patterns to `lista`; a bad pattern stops the reading and is dropped, the
// ones before it stay.
void CaricaFileTratteggi(const QString& nomeFile,
                         ListaRecord<InfoModelloTratteggio>& lista = StatoCAD.ListaTratteggi);
// The most lines a pattern keeps, and the most elements a line of it.
constexpr size_t MassimoLineeTratteggio = 150;
constexpr size_t MassimoElementiTratteggio = 150;
// One line of a pattern as a pattern file gives it: its angle in degrees, its origin, its
// offset along the line and across it, then its elements (dash above 0, gap below, dot 0),
// those past the most a line keeps left out.
LineaTratteggio CreaLineaTratteggio(double gradi, double origineX, double origineY, double dx,
                                    double dy, const std::vector<double>& elementi);

// Appends one font, named `nomeFile` as given, to StatoCAD.ListaFonti; a bad file adds none.
void CaricaFileFonte(const QString& nomeFile);

// A table name made of A-Z, a-z, 0-9, '$', '_' and '-' only: trimmed, every other
// character replaced by '_' one for one, "_" for an empty name.
QString ConvertiNomeValido(const QString& nome);
