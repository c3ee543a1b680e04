#pragma once
// The cutter of the TIN along section lines: each section line is intersected, model by model,
// with the job's triangles; the crossings with the triangles' sides (at the elevation
// interpolated along the side) and the line's own vertices (at the elevation of the triangle
// they lie in, else unknown) become the points of one new section per line, registered in the
// job's register with the line's ORIGINE and DISTANZA. It has no dialog: the creators from
// section lines and from a grid build the lines and call it.
#include "survey/sections/creators/VELTaglioSezioni.h"

#include <QStringList>

class Tabella;

// The live triangles of the open triangle table whose QUOTA names a model of `modelli`
// (trimmed, without regard to case), in the cutter's order: model by model, table order
// within each.
std::vector<TriangoloTaglio> LeggiTriangoliTaglio(const Tabella& triangoli,
                                                  const QStringList& modelli);

// The points found on the lines (ISez, line numbers from 1), in the order of the plain loop:
// for each triangle in the order above, for each line and each of its segments P-Q, the
// crossings of sides A-B, B-C and C-A with P-Q, then P and Q. Merged with tolerance
// `tolleranza` (PuntiSezione). `avanza` hears the position of the triangle reached. A stop
// asked through `fermati` (polled now and then) ends it with false.
bool TagliaTriangoliConLinee(const std::vector<LineaSezione>& linee,
                             const std::vector<TriangoloTaglio>& triangoli, int modelli,
                             double tolleranza, std::vector<ISez>& punti,
                             const std::function<void(int)>& avanza = nullptr,
                             const std::function<bool()>& fermati = nullptr);

// What a cut ended with.
enum class EsitoTaglio {
    Scritte,           // the new sections written, all of them
    RegistroNonAperto, // "Attenzione: impossibile aprire il lavoro" told; nothing touched
    Interrotto,        // Esc during the cut: nothing written
    NonScritte,        // the register could not be written (told): every table as it was
};
// CreaSezioniDaTriangoliConLinee: job `nomeLavoro`, the section lines, the job's open triangle
// table, the merge tolerance; `mantieni` keeps the sections (else they are written as
// temporary rows, "**" with DISTANZA -1, for the caller to draw in plan and delete: the grid
// without "Crea archivio numerico"); `aggiungi` adds them to those of the register (else those
// go); `vertici` writes the lines' vertices too. The sections are written all together after
// the cut (ScritturaSezioniNuove): Esc during the cut, or a register that cannot be written,
// leaves every table as it was. It draws nothing: the creators' commands show the result
// (ConcludiTaglioSezioni).
EsitoTaglio CreaSezioniDaTriangoliConLinee(const QString& nomeLavoro,
                                           const std::vector<LineaSezione>& linee,
                                           const Tabella& triangoli, double tolleranza,
                                           bool mantieni, bool aggiungi, bool vertici);

// The rows of the register marked temporary ("**" with DISTANZA -1) removed with their files,
// the register packed, in one commit of the job. False when it does not open or the commit
// could not be made (the job then as it was).
bool EliminaSezioniTemporanee(const QString& nomeLavoro);

// Opens the job's triangle table for a cut: 0 open with at least one live triangle; 5 not
// openable ("Attenzione: impossibile aprire il lavoro"), 6 empty ("Attenzione: non sono
// stati elaborati i triangoli"), the user told.
int ApriTriangoliTaglio(const QString& nomeLavoro, Tabella& triangoli);

// The section lines of the polylines read, each with the origin label and the distance.
struct PolilineaLetta;
std::vector<LineaSezione> LineeDaPolilinee(const std::vector<PolilineaLetta>& polilinee,
                                           const QString& origine, double distanza);
